// The canteen activity played through the engine's test driver.
#include <gtest/gtest.h>

#include "canteen_play.h"
#include "shell/ActivityRoutes.h"
#include "shell/Level_ScreenSchool.h"

namespace canteen_test {
namespace {

using engine::ParticleSystem;

std::vector<ParticleSystem*> particles(const engine::testing::Driver& d, const std::string& file) {
  std::vector<ParticleSystem*> out;
  for (Node* n : d.all([](Node* n) { return dynamic_cast<ParticleSystem*>(n) != nullptr; }))
    if (auto* p = static_cast<ParticleSystem*>(n); p->getFile().find(file) != std::string::npos)
      out.push_back(p);
  return out;
}

TEST_F(CanteenPlay, PlaysFromTheSchoolScreenToTheNextTap) {
  Which_Game = 1;  // as the world map leaves it
  engine::Director::instance().runWithScene(Level_ScreenSchool::createScene());
  d.frames(1);
  d.clearEvents();  // from here on every asset named is the canteen's
  d.tap(center(image("0005k.png")));
  d.frames(1);
  ASSERT_EQ(d.sceneClass(), "Canteen_View");
  EXPECT_EQ(Which_Level_School, 5);
  ASSERT_EQ(d.events("scene").size(), 1u);
  EXPECT_EQ(d.events("scene")[0].text.find("transition"), std::string::npos);

  d.seconds(1.1f);
  EXPECT_EQ(countPlays("tool_aayuk.mp3"), 1u);
  Node* hand = image("HandIndicatork.png");
  EXPECT_TRUE(hand->getNumberOfRunningActions() > 0);  // the dish drag hint runs from the start

  clearDishes();
  clearTissuesAndCloths();
  moveTablesAside();
  pourDetergentAndDipMop();
  mopWholeFloor();
  bringTablesBack();
  layCloths();
  tapDone();  // no pattern chosen: the cloths keep the picture they were made with
  EXPECT_EQ(visible("clouth_use_1k.png").size(), 4u);
  setTable();
  openPot();
  mendPot();
  EXPECT_TRUE(image("clean_flower_pot_bgk.png")->isVisible());
  EXPECT_FALSE(image("damage_flower_pot_bgk.png")->isVisible());
  openWashbasin();
  for (int plate = 0; plate < 5; ++plate) washPlate(plate);
  rinse();
  rackPlates();
  d.seconds(0.6f);
  ASSERT_TRUE(innerNext()->isVisible());
  d.tap(center(innerNext()));
  ASSERT_EQ(step(), 74);
  Node* next = imageAt("Next_Button.png", kNextOnScreen);
  ASSERT_NE(next, nullptr);
  d.seconds(1.1f);
  EXPECT_EQ(particles(d, "View_Endk.plist").size(), 1u);
  EXPECT_GE(countPlays("cheerk.mp3"), 1u);

  for (const auto& e : d.events("asset")) ADD_FAILURE() << e.text;

  d.clearEvents();
  d.tap(center(next));
  EXPECT_EQ(Which_Level_School, 6);
  EXPECT_FALSE(next->isVisible());
  EXPECT_EQ(d.count("sound", "stop-all"), 1u);
  ASSERT_EQ(d.events("scene").size(), 1u);
  EXPECT_NE(d.events("scene")[0].text.find("Loading_ADHome"), std::string::npos);
  EXPECT_NE(d.events("scene")[0].text.find("fade 0.8"), std::string::npos);
  d.tap(center(next));  // hidden during the fade: no second chain
  EXPECT_EQ(d.events("scene").size(), 1u);

  d.seconds(0.9f);
  ASSERT_EQ(d.sceneClass(), "Loading_ADHome");
  d.seconds(7.3f);
  if (routes::findRoute(1, 6, true))
    EXPECT_EQ(d.sceneClass(), "Classroom_Cleaning");
  else
    EXPECT_EQ(d.sceneClass(), "Level_ScreenSchool");
}

TEST_F(CanteenPlay, BuildsFromPackagedAssetsOnly) {
  openCanteen();
  d.seconds(2.0f);
  for (const auto& e : d.events("asset")) ADD_FAILURE() << e.text;
  EXPECT_EQ(view()->getTag(), 1200);
  // The tables aside must still show on screen, so the child can tap them back.
  for (const char* table : {"canteen_table_laft1k.png", "canteen_table_laft2k.png"})
    EXPECT_GT(image(table)->getContentSize().width, 360.0f) << table;
}

// The floor: 123 rubs wipe a dust (255 down to 9); the bar, 100/1225 a rub in single precision,
// shows exactly 100 on rub 1225, five rubs before the last dust would go.
TEST_F(CanteenPlay, FloorFillsOnRub1225AndClearsTheLastFaintDust) {
  playToMopping();
  const size_t sparklesBefore = particles(d, "Gen_Park.plist").size();
  takeMop();
  rubWithHeadAt(kFloorDustAt[0], 122);
  EXPECT_EQ(dust(1)->getOpacity(), 11);
  EXPECT_TRUE(near(dust(1)->getPosition(), kFloorDustAt[0]));
  rubWithHeadAt(kFloorDustAt[0], 1);  // rub 123: wiped at the end of that move
  EXPECT_TRUE(near(dust(1)->getPosition(), {2000, 2000}));
  EXPECT_EQ(particles(d, "Gen_Park.plist").size(), sparklesBefore + 1);
  rubWithHeadAt(kFloorDustAt[0], 3);  // nothing left there: no rub, no second wipe
  EXPECT_EQ(dust(1)->getOpacity(), 11);
  EXPECT_EQ(particles(d, "Gen_Park.plist").size(), sparklesBefore + 1);

  for (int k = 1; k < 9; ++k) rubWithHeadAt(kFloorDustAt[k], 123);
  ASSERT_EQ(step(), 7);
  rubWithHeadAt(kFloorDustAt[9], 117);  // rub 1224
  EXPECT_EQ(step(), 7);
  EXPECT_LT(bar(6), 100.0f);
  rubWithHeadAt(kFloorDustAt[9], 1);  // rub 1225
  EXPECT_EQ(step(), 8);
  EXPECT_EQ(bar(6), 99.0f);
  Node* last = dust(10);
  EXPECT_EQ(last->getOpacity(), 19);
  EXPECT_EQ(last->getScale(), 1.0f);

  d.touchEnded({500, 500});
  d.seconds(1.1f);  // the faint dust fades with the tools and is parked; it does not grow
  EXPECT_EQ(last->getScale(), 1.0f);
  EXPECT_TRUE(near(last->getPosition(), {2000, 2000}));
  EXPECT_EQ(last->getOpacity(), 11);
  const size_t sparkles = particles(d, "Gen_Park.plist").size();
  d.drag({500, 500}, {520, 520}, 3);  // later moves wipe nothing more
  EXPECT_EQ(particles(d, "Gen_Park.plist").size(), sparkles);
}

TEST_F(CanteenPlay, MopOverTwoDustsRubsBothAndALetGoKeepsTheFloor) {
  playToMopping();
  takeMop();
  rubWithHeadAt({542.0f, 291.6f}, 1);  // between dust 1 and dust 9
  EXPECT_EQ(dust(1)->getOpacity(), 253);
  EXPECT_EQ(dust(9)->getOpacity(), 253);
  EXPECT_FLOAT_EQ(bar(6), 2 * 100.0f / 1225.0f);
  rubWithHeadAt(kFloorDustAt[1], 10);
  const float barBefore = bar(6);

  d.touchEnded({500, 500});
  EXPECT_EQ(step(), 6);
  EXPECT_EQ(d.count("sound", "stop-all"), 1u);
  d.seconds(0.6f);
  EXPECT_EQ(dust(2)->getOpacity(), 235);
  EXPECT_EQ(bar(6), barBefore);

  takeMop();  // a new paused rub sound; the floor goes on from where it was
  rubWithHeadAt(kFloorDustAt[1], 1);
  EXPECT_EQ(dust(2)->getOpacity(), 233);
  EXPECT_EQ(countPlays("ointment_rubbingk.mp3"), 2u);
}

TEST_F(CanteenPlay, DirtyDishLetGoFliesHomeAndPulsesAgain) {
  openCanteen();
  d.seconds(1.1f);
  Node* dish = dirtyDish(1);
  const Vec2 home = dish->getPosition();
  d.touchBegan(center(dish));
  EXPECT_EQ(dish->getLocalZOrder(), 21);
  EXPECT_EQ(dirtyDish(2)->getLocalZOrder(), 10);
  d.touchMoved({600, 600});
  d.touchEnded({600, 600});
  EXPECT_EQ(countPlays("general_tools_back_to_place123k.mp3"), 1u);
  d.seconds(0.6f);
  EXPECT_TRUE(near(dish->getPosition(), home));
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(dirtyDish(k)->getLocalZOrder(), 9 + k);
  EXPECT_GT(dish->getNumberOfRunningActions(), 0u);  // pulsing again
  EXPECT_EQ(step(), 0);
}

// A laid cloth or tissue let go flies back for 0.1 s; while it flies it cannot be taken again, so
// the pile or thumb gives the next free one.
TEST_F(CanteenPlay, PileAndThumbsGiveTheNextItemWhileOneFliesBack) {
  playToMopping();
  mopWholeFloor();
  bringTablesBack();
  auto shownAt = [this](const char* image, Vec2 at) {
    size_t n = 0;
    for (Node* c : visible(image))
      if (near(c->getPosition(), at)) ++n;
    return n;
  };
  d.tap(kClothPile);
  d.tap(kClothPile);  // the first is still flying back: the second cloth comes
  EXPECT_EQ(shownAt("clouth_use_1k.png", kClothPile), 2u);
  d.seconds(0.2f);
  EXPECT_EQ(shownAt("clouth_use_1k.png", kClothPile), 0u);
  layCloths();
  tapDone();

  d.touchBegan(kTissueThumb);  // a tissue first shows over the dish thumb ...
  EXPECT_EQ(shownAt("tissuek.png", kDishThumb), 1u);
  d.touchEnded(kTissueThumb);
  d.seconds(0.2f);
  d.touchBegan(kTissueThumb);  // ... and, once let go, at its own thumb
  EXPECT_EQ(shownAt("tissuek.png", kTissueThumb), 1u);
  d.touchEnded(kTissueThumb);
  d.seconds(0.2f);
  setTable();
}

// Thumbs 1-4 with the right arrow, or 5-8 with the left arrow; taps during the slide choose
// nothing.
TEST_F(CanteenPlay, PatternTrayPagesAndDressesAllFourCloths) {
  playToMopping();
  mopWholeFloor();
  bringTablesBack();
  layCloths();

  d.tap(kRightArrowUp);
  EXPECT_EQ(step(), 15);
  d.tap(kPatternThumbUp[1]);  // mid-slide
  EXPECT_EQ(view()->tableClothPatterns()[0], 0);
  d.seconds(1.1f);
  ASSERT_EQ(step(), 14);
  struct Shown {
    const char* image;
    bool up;
  };
  for (Shown s : {Shown{"cloth_thumb_1k.png", false}, Shown{"cloth_thumb_5k.png", true},
                  Shown{"panel_laft_buttonk.png", true}, Shown{"panel_right_buttonk.png", false}}) {
    // the pile, also "cloth_thumb_1k.png", has left downwards; the thumb is the one on the tray's x
    Node* n = nullptr;
    for (Node* c : images(s.image))
      if (std::abs(c->getPositionX() - 513.8f) > 1.0f) n = c;
    ASSERT_NE(n, nullptr) << s.image;
    EXPECT_FLOAT_EQ(n->getPositionY(), s.up ? 49.2f : -549.2f) << s.image;
  }

  d.tap(kPatternThumbUp[1]);  // thumb 6 on the second page
  for (int pattern : view()->tableClothPatterns()) EXPECT_EQ(pattern, 6);
  EXPECT_EQ(visible("clouth_use_6k.png").size(), 4u);
  d.tap(kPatternThumbUp[2]);  // choosing again replaces it
  EXPECT_EQ(visible("clouth_use_7k.png").size(), 4u);
  EXPECT_EQ(step(), 14);

  d.tap(kLeftArrowUp);
  d.seconds(1.1f);
  d.tap(kPatternThumbUp[0]);
  EXPECT_EQ(visible("clouth_use_1k.png").size(), 4u);
  EXPECT_EQ(d.count("asset"), 0u);
}

TEST_F(CanteenPlay, PotPiecesFitOnlyTheirOwnPlace) {
  playToPot();
  d.clearEvents();
  Node* piece1 = image("pot_use_cut_1k.png");
  Node* thumb1 = image("pot_thumb_cut_1k.png");
  d.drag(kPotThumbAt[0], kPotTargetAt[1], 3);  // piece 1 onto piece 2's place
  EXPECT_EQ(step(), 25);
  d.seconds(0.6f);
  EXPECT_FALSE(piece1->isVisible());
  EXPECT_TRUE(thumb1->isVisible());
  EXPECT_TRUE(near(piece1->getPosition(), kPotThumbAt[0]));

  d.drag(kPotThumbAt[0], kPotTargetAt[0], 3);
  d.seconds(1.1f);
  EXPECT_TRUE(near(piece1->getPosition(), kPotTargetAt[0]));
  EXPECT_EQ(countPlays("metaldropk.mp3"), 0u);  // piece 1 lands without the drop sound
  for (int k = 1; k < 4; ++k) {
    d.drag(kPotThumbAt[k], kPotTargetAt[k], 3);
    d.seconds(1.1f);
  }
  EXPECT_EQ(countPlays("metaldropk.mp3"), 3u);
  EXPECT_EQ(step(), 25);
  d.drag(kPotThumbAt[4], kPotTargetAt[4], 3);
  EXPECT_EQ(step(), 26);
  EXPECT_FALSE(innerNext()->isVisible());
  d.seconds(3.1f);
  EXPECT_EQ(step(), 27);
  EXPECT_TRUE(innerNext()->isVisible());
  EXPECT_EQ(image("seat_popup_black_pagek.png")->getParent()->getScale(), 0.0f);
  d.tap(kPotThumbAt[0]);  // nothing of the pot reacts any more
  EXPECT_EQ(step(), 27);
}

// Eight distinct bubbles make exactly 100 on the plate's own bar; a bubble rubbed twice counts
// once.
TEST_F(CanteenPlay, EachPlateNeedsAllEightOfItsBubbles) {
  playToWashbasin();
  pourLiquid(0);
  d.clearEvents();
  Node* sponge = image("sponge_usek.png");
  d.touchBegan(center(sponge));
  ASSERT_EQ(step(), 34);
  d.touchMoved({600, 600});  // over no bubble: no rub sound yet
  EXPECT_EQ(countPlays("ointment_rubbingk.mp3"), 0u);
  // The sponge (110 x 80) covers a bubble's point; the far-left one first, alone.
  d.touchMoved({kBubbles[0][7].x - 50, kBubbles[0][7].y});
  EXPECT_EQ(countPlays("ointment_rubbingk.mp3"), 1u);
  EXPECT_EQ(bar(5), 12.5f);
  d.touchMoved({kBubbles[0][7].x - 50, kBubbles[0][7].y});
  EXPECT_EQ(bar(5), 12.5f);
  d.touchEnded({600, 600});  // let go halfway: the shown bubble and the bar stay
  EXPECT_EQ(step(), 33);
  d.seconds(0.6f);
  EXPECT_EQ(bar(5), 12.5f);

  // Each move adds 12.5 for every bubble it shows; the move that shows the eighth completes the
  // plate with the finger still down.
  auto shown = [this] {
    int n = 0;
    for (Node* b : images("bubbalk.png"))
      if (b->getScale() == 1.0f) ++n;
    return n;
  };
  d.touchBegan(center(sponge));
  for (int b = 0; b < 8 && step() == 34; ++b) {
    d.touchMoved(kBubbles[0][b]);
    if (step() == 34) {
      EXPECT_EQ(bar(5), 12.5f * float(shown())) << b;
    }
  }
  EXPECT_EQ(step(), 35);
  EXPECT_EQ(shown(), 8);
  EXPECT_EQ(bar(5), 99.0f);
  EXPECT_EQ(bar(1), 0.0f);
  EXPECT_TRUE(washedPlate(0)->isVisible());
  d.touchEnded(kBubbles[0][6]);
  d.seconds(3.2f);
  ASSERT_EQ(step(), 36);
  EXPECT_NE(imageAt("washbasin_dish_durty1k.png", kBasinAt[1]), nullptr);  // plate 2 slid in

  for (int plate = 1; plate < 5; ++plate) {
    washPlate(plate);
    EXPECT_EQ(bar(kPlateBar[plate]), 99.0f) << plate;
  }
  EXPECT_EQ(step(), 60);
}

TEST_F(CanteenPlay, RackTakesOnlyThePlateInTurn) {
  playToWashbasin();
  for (int plate = 0; plate < 5; ++plate) washPlate(plate);
  d.tap(kTapAt);
  d.tap(kTapAt);  // at 61 the tap does nothing
  EXPECT_EQ(step(), 61);
  d.seconds(2.2f);
  d.tap(kTapAt);
  ASSERT_EQ(step(), 63);

  d.drag({250, 236}, kRackHit, 3);  // on plate 1 but not plate 5: plate 1 is not in turn yet
  EXPECT_EQ(step(), 63);
  Node* plate5 = washedPlate(4);
  d.touchBegan(center(plate5));
  EXPECT_EQ(step(), 64);
  EXPECT_EQ(plate5->getLocalZOrder(), 21);
  d.touchMoved({600, 600});
  d.touchEnded({600, 600});  // let go before the rack: back to the basin, z-orders restored
  EXPECT_EQ(step(), 63);
  d.seconds(0.6f);
  EXPECT_TRUE(near(plate5->getPosition(), kBasinAt[4]));
  EXPECT_EQ(plate5->getLocalZOrder(), 19);
  EXPECT_EQ(image("canteen_washbasin_waterk.png")->getLocalZOrder(), 20);

  rackPlates();
  d.tap({20, 20});  // before the inner Next button shows, only its place counts
  EXPECT_EQ(step(), 73);
}

TEST_F(CanteenPlay, HomeButtonAndBackKeyOpenOneGoHomePopUp) {
  struct Case {
    const char* name;
    bool key;
    int z;
    size_t clicks;
  };
  for (Case c : {Case{"home", false, 10000, 1}, Case{"back key", true, 100, 0}}) {
    openCanteen();
    d.clearEvents();
    if (c.key)
      d.key();
    else
      d.tap(center(image("Level_Screen_Button.png")));
    Node* popUp = d.findByClass("Exit_PopUp_Ad_ViewHome");
    ASSERT_NE(popUp, nullptr) << c.name;
    EXPECT_EQ(popUp->getLocalZOrder(), c.z) << c.name;
    EXPECT_EQ(countPlays("button_touch123k.mp3"), c.clicks) << c.name;
    EXPECT_TRUE(engine::Director::instance().isPaused()) << c.name;
    d.tap(center(image("Level_Screen_Button.png")));  // a second one is never built
    EXPECT_EQ(d.all([](Node* n) { return n->getClassName() == "Exit_PopUp_Ad_ViewHome"; }).size(),
              1u);
    engine::Director::instance().resume();
    open_check = 0;
  }
}

}  // namespace
}  // namespace canteen_test
