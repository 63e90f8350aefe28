// The canteen activity played through the engine's test driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "base/globals.h"
#include "common/SceneFrame.h"
#include "game/common/StageEnds.h"
#include "game/school/CanteenStages.h"
#include "school/Canteen_View.h"
#include "shell/Level_ScreenSchool.h"

namespace {

using engine::Node;
using engine::Vec2;
using Canteen = Canteen_View;

using canteentest::CanteenTest;

// Each stage's end as its sounds, sparkles, praise and tools' sounds give it, from the touch that
// finished it.
const std::span<const char* const> kPraise = common::frames::kSchoolPraise.clips;
const playtest::StageEnd kStageEnds[] = {
    {"dishes: the throw", "sound", "\"throwk.mp3\"", 0.5},
    {"dishes: the tub", "sound", "\"metaldropk.mp3\"", 1.0},
    {"dishes: the tub's sparkle", "sound", "\"particles_soundk.mp3\"", 1.0},
    {"dishes: praise", "sound", "play", 1.25, kPraise},
    {"dishes: the tub goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"dishes: the tub comes back", "sound", "\"tool_aayuk.mp3\"", 3.0},
    {"tissues and cloths: the throw", "sound", "\"throwk.mp3\"", 0.5},
    {"tissues and cloths: the tub", "sound", "\"metaldropk.mp3\"", 1.0},
    {"tissues and cloths: the tub's sparkle", "sound", "\"particles_soundk.mp3\"", 1.0},
    {"table 1 aside: praise", "sound", "play", 1.05, kPraise},
    {"table 2 aside: praise", "sound", "play", 1.25, kPraise},
    {"tables aside: the bucket comes", "sound", "\"tool_aayuk.mp3\"", 3.0},
    {"detergent: first drop", "sound", "\"dropk.mp3\"", 0.5},
    {"detergent: second drop", "sound", "\"dropk.mp3\"", 1.5},
    {"detergent: third drop", "sound", "\"dropk.mp3\"", 2.5},
    {"detergent: praise", "sound", "play", 3.75, kPraise},
    {"mop in the bucket", "sound", "\"splash_on_waterk.mp3\"", 1.0},
    {"mop in the bucket: praise", "sound", "play", 1.25, kPraise},
    {"floor: dust 1 wiped", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"floor: dust 1's praise", "sound", "play", 0.01, kPraise},
    {"floor: dust 2 wiped", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"floor: dust 2's praise", "sound", "play", 0.01, kPraise},
    {"floor: dust 3 wiped", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"floor: dust 3's praise", "sound", "play", 0.01, kPraise},
    {"floor: dust 4 wiped", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"floor: dust 4's praise", "sound", "play", 0.01, kPraise},
    {"floor: dust 5 wiped", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"floor: dust 5's praise", "sound", "play", 0.01, kPraise},
    {"floor: dust 6 wiped", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"floor: dust 6's praise", "sound", "play", 0.01, kPraise},
    {"floor: dust 7 wiped", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"floor: dust 7's praise", "sound", "play", 0.01, kPraise},
    {"floor: dust 8 wiped", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"floor: dust 8's praise", "sound", "play", 0.01, kPraise},
    {"floor: dust 9 wiped", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"floor: dust 9's praise", "sound", "play", 0.01, kPraise},
    {"floor (the bar is full before the last dust is wiped)", "sound", "stop-all", 0.0},
    {"floor: its sparkle", "sound", "\"particles_soundk.mp3\"", 1.0},
    {"floor: praise", "sound", "play", 1.25, kPraise},
    {"floor: the mop goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"table 1 back: praise", "sound", "play", 1.05, kPraise},
    {"table 1 back: the tool-back sound", "sound", "\"Pachhu_gayuk.mp3\"", 1.8},
    {"table 2 back: praise", "sound", "play", 1.05, kPraise},
    {"table 2 back: the tool-back sound", "sound", "\"Pachhu_gayuk.mp3\"", 1.8},
    {"cloth 1 laid: praise", "sound", "play", 1.25, kPraise},
    {"cloth 1 laid: the tool-back sound", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"cloth 2 laid: praise", "sound", "play", 1.25, kPraise},
    {"cloth 2 laid: the tool-back sound", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"cloth 3 laid: praise", "sound", "play", 1.25, kPraise},
    {"cloth 3 laid: the tool-back sound", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"cloth 4 laid: praise", "sound", "play", 1.25, kPraise},
    {"cloth 4 laid: the tool-back sound", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"pattern chosen: its sparkle", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"pattern chosen: praise", "sound", "play", 0.5, kPraise},
    {"dish 1 set: its sparkle", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"dish 1 set: praise", "sound", "play", 0.01, kPraise},
    {"dish 1 set: its wood sound", "sound", "\"button_touch_Woodk.mp3\"", 0.4},
    {"dish 2 set: its sparkle", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"dish 2 set: praise", "sound", "play", 0.01, kPraise},
    {"dish 2 set: its wood sound", "sound", "\"button_touch_Woodk.mp3\"", 0.4},
    {"dish 3 set: its sparkle", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"dish 3 set: praise", "sound", "play", 0.01, kPraise},
    {"dish 3 set: its wood sound", "sound", "\"button_touch_Woodk.mp3\"", 0.4},
    {"dish 4 set: its sparkle", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"dish 4 set: praise", "sound", "play", 0.01, kPraise},
    {"dish 4 set: its wood sound", "sound", "\"button_touch_Woodk.mp3\"", 0.4},
    {"tissue 1 set: its sparkle", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"tissue 1 set: praise", "sound", "play", 0.01, kPraise},
    {"tissue 1 set: its wood sound", "sound", "\"button_touch_Woodk.mp3\"", 0.4},
    {"tissue 2 set: its sparkle", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"tissue 2 set: praise", "sound", "play", 0.01, kPraise},
    {"tissue 2 set: its wood sound", "sound", "\"button_touch_Woodk.mp3\"", 0.4},
    {"table set", "sound", "\"Clapingk.mp3\"", 1.0},
    {"table set: praise", "sound", "play", 1.25, kPraise},
    {"pot opened", "sound", "\"button_touch_Woodk.mp3\"", 0.0},
    {"pot mended: praise", "sound", "play", 1.0, kPraise},
    {"pot mended: the last piece", "sound", "\"metaldropk.mp3\"", 1.0},
    {"pot mended: the burst", "sound", "\"particles_soundk.mp3\"", 1.0},
    {"washbasin opened", "sound", "\"button_touch_Woodk.mp3\"", 0.0},
    {"washbasin opened: its sound", "sound", "\"tool_aayuk.mp3\"", 0.0},
    {"washbasin opened: the bottle comes", "sound", "\"tool_aayuk.mp3\"", 1.0},
    {"plate 1 poured: the drop", "sound", "\"dropk.mp3\"", 0.5},
    {"plate 1 poured: praise", "sound", "play", 1.75, kPraise},
    {"plate 1 washed", "sound", "stop-all", 0.0},
    {"plate 1 washed: praise", "sound", "play", 1.25, kPraise},
    {"plate 2 poured: the drop", "sound", "\"dropk.mp3\"", 0.5},
    {"plate 2 poured: praise", "sound", "play", 1.75, kPraise},
    {"plate 2 washed", "sound", "stop-all", 0.0},
    {"plate 2 washed: praise", "sound", "play", 1.25, kPraise},
    {"plate 3 poured: the drop", "sound", "\"dropk.mp3\"", 0.5},
    {"plate 3 poured: praise", "sound", "play", 1.75, kPraise},
    {"plate 3 washed", "sound", "stop-all", 0.0},
    {"plate 3 washed: praise", "sound", "play", 1.25, kPraise},
    {"plate 4 poured: the drop", "sound", "\"dropk.mp3\"", 0.5},
    {"plate 4 poured: praise", "sound", "play", 1.75, kPraise},
    {"plate 4 washed", "sound", "stop-all", 0.0},
    {"plate 4 washed: praise", "sound", "play", 1.25, kPraise},
    {"plate 5 poured: the drop", "sound", "\"dropk.mp3\"", 0.5},
    {"plate 5 poured: praise", "sound", "play", 1.75, kPraise},
    {"plate 5 washed", "sound", "stop-all", 0.0},
    {"tap opened", "sound", "\"Effect_waterk.mp3\"", 0.0},
    {"tap closed", "sound", "stop-all", 0.0},
    {"plate 5 racked: praise", "sound", "play", 0.2, kPraise},
    {"plate 5 racked", "sound", "\"metaldropk.mp3\"", 0.5},
    {"plate 4 racked: praise", "sound", "play", 0.2, kPraise},
    {"plate 4 racked", "sound", "\"metaldropk.mp3\"", 0.5},
    {"plate 3 racked: praise", "sound", "play", 0.2, kPraise},
    {"plate 3 racked", "sound", "\"metaldropk.mp3\"", 0.5},
    {"plate 2 racked: praise", "sound", "play", 0.2, kPraise},
    {"plate 2 racked", "sound", "\"metaldropk.mp3\"", 0.5},
    {"plate 1 racked", "sound", "\"metaldropk.mp3\"", 0.5},
    {"washbasin done: its sparkle", "sound", "\"particles_soundk.mp3\"", 0.5},
    {"washbasin done: praise", "sound", "play", 0.75, kPraise},
    {"washbasin closed, then Next: the finish burst", "sound", "\"cheerk.mp3\"", 1.0},
    {"the finish burst: praise", "sound", "play", 1.25, kPraise},
};

TEST_F(CanteenTest, PlaysFromTheSchoolScreenToTheNextTap) {
  Which_Game = 1;  // as the world map leaves it
  openFrom<Level_ScreenSchool>("0005k.png");  // from here on every asset named is the canteen's
  ASSERT_EQ(d.sceneClass(), "Canteen_View");
  EXPECT_EQ(Which_Level_School, 5);
  ASSERT_EQ(d.events("scene").size(), 1u);
  EXPECT_EQ(d.events("scene")[0].text.find("transition"), std::string::npos);

  d.seconds(1.1f);
  EXPECT_EQ(countSound("tool_aayuk.mp3"), 1u);
  EXPECT_TRUE(hintHand()->getNumberOfRunningActions() > 0);  // the dish drag hint runs at once

  clearDishes();
  clearTissuesAndCloths();
  moveTablesAside();
  d.seconds(0.9f);  // the bucket's sound, before the detergent is taken
  pourDetergentAndDipMop();
  mopWholeFloor();
  bringTablesBack(0.8f);  // each table's tool-back sound ends its move
  layCloths(2.1f);        // each cloth's praise and tool-back sound play before the next
  d.tap(onTray(Canteen::kPatternThumbX[2]));
  d.seconds(0.6f);
  tapDone();
  EXPECT_EQ(visible("clouth_use_3k.png").size(), 4u);
  setTable(0.5f);  // each dish's and tissue's wood sound plays before the next
  openPot();
  mendPot();
  EXPECT_TRUE(image("clean_flower_pot_bgk.png")->isVisible());
  EXPECT_FALSE(image("damage_flower_pot_bgk.png")->isVisible());
  openWashbasin();
  for (int plate = 0; plate < Canteen::kPlates; ++plate) washPlate(plate);
  rinse();
  rackPlates(0.6f);  // each plate's praise and rack sound before the next
  d.seconds(0.8f);
  ASSERT_TRUE(innerNext()->isVisible());
  d.tap(centre(innerNext()));
  ASSERT_EQ(step(), Canteen::Finished);
  Node* next = imageAt("Next_Button.png", Canteen::kNextOnScreen);
  ASSERT_NE(next, nullptr);
  d.seconds(1.3f);
  EXPECT_EQ(particles("View_Endk.plist").size(), 1u);
  EXPECT_GE(countSound("cheerk.mp3"), 1u);

  for (const auto& e : d.events("asset")) ADD_FAILURE() << e.text;
  playtest::expectStageEnds(d, kStageEnds);
  // The hall again: the chosen cloths, the dishes and tissues laid, the mended pot.
  playtest::expectEndPicture(
      d, {"clean_flower_pot_bgk.png", "clouth_use_3k.png", "dishk.png", "tissuek.png"},
      {"damage_flower_pot_bgk.png", "HandIndicatork.png", "clouth_use_1k.png"});
  EXPECT_TRUE(playtest::seen(next));
  EXPECT_FALSE(playtest::seen(innerNext()));
}

TEST_F(CanteenTest, BuildsItsTablesAsideOnScreen) {
  open();
  d.seconds(2.0f);
  EXPECT_EQ(view()->getTag(), Canteen::kTag);
  // The tables aside must still show on screen, so the child can tap them back.
  for (const char* table : {"canteen_table_laft1k.png", "canteen_table_laft2k.png"})
    EXPECT_GT(image(table)->getContentSize().width, 360.0f) << table;
}

// The floor: 123 rubs wipe a dust (255 down to 9); the bar, 100/1225 a rub in single precision,
// shows exactly 100 on rub 1225, five rubs before the last dust would go.
TEST_F(CanteenTest, FloorFillsOnRub1225AndClearsTheLastFaintDust) {
  playToMopping();
  const size_t sparklesBefore = particles("Gen_Park.plist").size();
  takeMop();
  mopAt(Canteen::kFloorDustAt[0], 122);
  EXPECT_EQ(dust(1)->getOpacity(), 11);
  EXPECT_TRUE(near(dust(1)->getPosition(), {557.07f, 249.6f}));
  mopAt(Canteen::kFloorDustAt[0], 1);  // rub 123: wiped at the end of that move
  EXPECT_TRUE(near(dust(1)->getPosition(), {2000, 2000}));
  EXPECT_EQ(particles("Gen_Park.plist").size(), sparklesBefore + 1);
  mopAt(Canteen::kFloorDustAt[0], 3);  // nothing left there: no rub, no second wipe
  EXPECT_EQ(dust(1)->getOpacity(), 11);
  EXPECT_EQ(particles("Gen_Park.plist").size(), sparklesBefore + 1);

  for (int k = 1; k < 9; ++k) mopAt(Canteen::kFloorDustAt[k], 123);
  ASSERT_EQ(step(), Canteen::MopHeld);
  mopAt(Canteen::kFloorDustAt[9], 117);  // rub 1224
  EXPECT_EQ(step(), Canteen::MopHeld);
  EXPECT_LT(bar(6), 100.0f);
  mopAt(Canteen::kFloorDustAt[9], 1);  // rub 1225
  EXPECT_EQ(step(), Canteen::FloorDone);
  EXPECT_EQ(bar(6), 99.0f);
  Node* last = dust(10);
  EXPECT_EQ(last->getOpacity(), 19);
  EXPECT_EQ(last->getScale(), 1.0f);

  d.touchEnded({500, 500});
  d.seconds(1.1f);  // the faint dust fades with the tools and is parked; it does not grow
  EXPECT_EQ(last->getScale(), 1.0f);
  EXPECT_TRUE(near(last->getPosition(), {2000, 2000}));
  EXPECT_EQ(last->getOpacity(), 11);
  const size_t sparkles = particles("Gen_Park.plist").size();
  d.drag({500, 500}, {520, 520}, 3);  // later moves wipe nothing more
  EXPECT_EQ(particles("Gen_Park.plist").size(), sparkles);
}

TEST_F(CanteenTest, MopOverTwoDustsRubsBothAndALetGoKeepsTheFloor) {
  playToMopping();
  takeMop();
  // Between dust 1 and dust 9.
  mopAt((Canteen::kFloorDustAt[0] + Canteen::kFloorDustAt[8]) * 0.5f, 1);
  EXPECT_EQ(dust(1)->getOpacity(), 253);
  EXPECT_EQ(dust(9)->getOpacity(), 253);
  EXPECT_FLOAT_EQ(bar(6), 2 * 100.0f / 1225.0f);
  mopAt(Canteen::kFloorDustAt[1], 10);
  const float barBefore = bar(6);

  d.touchEnded({500, 500});
  EXPECT_EQ(step(), Canteen::MopWaits);
  EXPECT_EQ(d.count("sound", "stop-all"), 1u);
  d.seconds(0.6f);
  EXPECT_EQ(dust(2)->getOpacity(), 235);
  EXPECT_EQ(bar(6), barBefore);

  takeMop();  // a new paused rub sound; the floor goes on from where it was
  mopAt(Canteen::kFloorDustAt[1], 1);
  EXPECT_EQ(dust(2)->getOpacity(), 233);
  EXPECT_EQ(countSound("ointment_rubbingk.mp3"), 2u);
}

// The mop let go short of the bucket flies home and hides, its thumb shown 0.5 s later. Picked
// again on that way it stays in the hand, its thumb hidden; let go again it goes home as before,
// and a pick after the way home takes it as the first did.
TEST_F(CanteenTest, AMopPickedAgainOnItsWayHomeStaysInTheHand) {
  open();
  clearDishes();
  clearTissuesAndCloths();
  moveTablesAside();
  dragTo(centre("Drop_Bottle_usek.png"), Canteen::kMopBucketMouth);
  d.seconds(6.6f);  // the mop comes in after the pour
  Node* thumb = image("sponge_thumb01k.png");
  Node* mop = image("sponge_thumb02k.png");
  const Vec2 thumbAt = centre(thumb);
  dragTo(thumbAt, {600, 400});
  d.seconds(0.2f);
  holdOffItsThumb(thumb, thumbAt, mop, Canteen::MopThumbHeld, {610, 400}, 0.6f);  // past 0.5 s
  d.touchEnded({610, 400});
  d.seconds(0.6f);
  EXPECT_EQ(step(), Canteen::MopThumbWaits);
  EXPECT_FALSE(mop->isVisible());
  EXPECT_TRUE(thumb->isVisible());
  holdOffItsThumb(thumb, thumbAt, mop, Canteen::MopThumbHeld, {620, 400}, 0.6f);
}

TEST_F(CanteenTest, DirtyDishLetGoFliesHomeAndPulsesAgain) {
  open();
  d.seconds(1.1f);
  Node* dish = dirtyDish(1);
  const Vec2 home = dish->getPosition();
  d.touchBegan(centre(dish));
  EXPECT_EQ(dish->getLocalZOrder(), 21);
  EXPECT_EQ(dirtyDish(2)->getLocalZOrder(), 10);
  d.touchMoved({600, 600});
  d.touchEnded({600, 600});
  EXPECT_EQ(countSound("general_tools_back_to_place123k.mp3"), 1u);
  d.seconds(0.6f);
  EXPECT_TRUE(near(dish->getPosition(), home));
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(dirtyDish(k)->getLocalZOrder(), 9 + k);
  EXPECT_GT(dish->getNumberOfRunningActions(), 0u);  // pulsing again
  EXPECT_EQ(step(), Canteen::DishesWait);
}

// A laid cloth or tissue let go flies back for 0.1 s; while it flies it cannot be taken again, so
// the pile or thumb gives the next free one.
TEST_F(CanteenTest, PileAndThumbsGiveTheNextItemWhileOneFliesBack) {
  playToMopping();
  mopWholeFloor();
  bringTablesBack();
  auto shownAt = [this](const char* image, Vec2 at) {
    size_t n = 0;
    for (Node* c : visible(image))
      if (near(c->getPosition(), at)) ++n;
    return n;
  };
  d.tap(Canteen::kClothPileUp);
  d.tap(Canteen::kClothPileUp);  // the first is still flying back: the second cloth comes
  EXPECT_EQ(shownAt("clouth_use_1k.png", Canteen::kClothPileUp), 2u);
  d.seconds(0.2f);
  EXPECT_EQ(shownAt("clouth_use_1k.png", Canteen::kClothPileUp), 0u);
  layCloths();
  tapDone();  // no pattern chosen: the cloths keep the picture they were made with
  EXPECT_EQ(visible("clouth_use_1k.png").size(), 4u);

  d.touchBegan(Canteen::kTissueThumbUp);  // a tissue first shows over the dish thumb ...
  EXPECT_EQ(shownAt("tissuek.png", Canteen::kDishThumbUp), 1u);
  d.touchEnded(Canteen::kTissueThumbUp);
  d.seconds(0.2f);
  d.touchBegan(Canteen::kTissueThumbUp);  // ... and, once let go, at its own thumb
  EXPECT_EQ(shownAt("tissuek.png", Canteen::kTissueThumbUp), 1u);
  d.touchEnded(Canteen::kTissueThumbUp);
  d.seconds(0.2f);
  setTable();
}

// Thumbs 1-4 with the right arrow, or 5-8 with the left arrow; taps during the slide choose
// nothing.
TEST_F(CanteenTest, PatternTrayPagesAndDressesAllFourCloths) {
  playToMopping();
  mopWholeFloor();
  bringTablesBack();
  layCloths();

  d.tap(onTray(Canteen::kRightArrowX));
  EXPECT_EQ(step(), Canteen::TrayPaging);
  d.tap(onTray(Canteen::kPatternThumbX[1]));  // mid-slide
  EXPECT_EQ(view()->tableClothPatterns()[0], 0);
  d.seconds(1.1f);
  ASSERT_EQ(step(), Canteen::PatternTrayWaits);
  struct Shown {
    const char* image;
    bool up;
  };
  for (Shown s : {Shown{"cloth_thumb_1k.png", false}, Shown{"cloth_thumb_5k.png", true},
                  Shown{"panel_laft_buttonk.png", true}, Shown{"panel_right_buttonk.png", false}}) {
    // the pile, also "cloth_thumb_1k.png", has left downwards; the thumb is the one on the tray's x
    Node* n = nullptr;
    for (Node* c : images(s.image))
      if (std::abs(c->getPositionX() - Canteen::kClothPileUp.x) > 1.0f) n = c;
    ASSERT_NE(n, nullptr) << s.image;
    EXPECT_FLOAT_EQ(n->getPositionY(), s.up ? 49.2f : -549.2f) << s.image;
  }

  d.tap(onTray(Canteen::kPatternThumbX[5]));  // thumb 6 on the second page
  for (int pattern : view()->tableClothPatterns()) EXPECT_EQ(pattern, 6);
  EXPECT_EQ(visible("clouth_use_6k.png").size(), 4u);
  d.tap(onTray(Canteen::kPatternThumbX[6]));  // choosing again replaces it
  EXPECT_EQ(visible("clouth_use_7k.png").size(), 4u);
  EXPECT_EQ(step(), Canteen::PatternTrayWaits);

  d.tap(onTray(Canteen::kLeftArrowX));
  d.seconds(1.1f);
  d.tap(onTray(Canteen::kPatternThumbX[0]));
  EXPECT_EQ(visible("clouth_use_1k.png").size(), 4u);
  EXPECT_EQ(d.count("asset"), 0u);
}

TEST_F(CanteenTest, PotPiecesFitOnlyTheirOwnPlace) {
  playToPot();
  d.clearEvents();
  Node* piece1 = image("pot_use_cut_1k.png");
  Node* thumb1 = image("pot_thumb_cut_1k.png");
  d.drag(Canteen::kPotThumbAt[0], Canteen::kPotTargetAt[1], 3);  // piece 1 onto piece 2's place
  EXPECT_EQ(step(), Canteen::PotPiecesWait);
  d.seconds(0.6f);
  EXPECT_FALSE(piece1->isVisible());
  EXPECT_TRUE(thumb1->isVisible());
  EXPECT_TRUE(near(piece1->getPosition(), {333.52f, 189.6f}));

  d.drag(Canteen::kPotThumbAt[0], Canteen::kPotTargetAt[0], 3);
  d.seconds(1.1f);
  EXPECT_TRUE(near(piece1->getPosition(), {492.17f, 535.2f}));
  EXPECT_EQ(countSound("metaldropk.mp3"), 0u);  // piece 1 lands without the drop sound
  for (int k = 1; k < 4; ++k) {
    d.drag(Canteen::kPotThumbAt[k], Canteen::kPotTargetAt[k], 3);
    d.seconds(1.1f);
  }
  EXPECT_EQ(countSound("metaldropk.mp3"), 3u);
  EXPECT_EQ(step(), Canteen::PotPiecesWait);
  d.drag(Canteen::kPotThumbAt[4], Canteen::kPotTargetAt[4], 3);
  EXPECT_EQ(step(), Canteen::PotMended);
  EXPECT_FALSE(innerNext()->isVisible());
  d.seconds(3.1f);
  EXPECT_EQ(step(), Canteen::WashbasinWaits);
  EXPECT_TRUE(innerNext()->isVisible());
  EXPECT_EQ(image("seat_popup_black_pagek.png")->getParent()->getScale(), 0.0f);
  d.tap(Canteen::kPotThumbAt[0]);  // nothing of the pot reacts any more
  EXPECT_EQ(step(), Canteen::WashbasinWaits);
}

// Eight distinct bubbles make exactly 100 on the plate's own bar; a bubble rubbed twice counts
// once.
TEST_F(CanteenTest, EachPlateNeedsAllEightOfItsBubbles) {
  playToWashbasin();
  pourLiquid(0);
  d.clearEvents();
  const Canteen::PlateRow& first = Canteen::kPlateRows[0];
  Node* sponge = image("sponge_usek.png");
  d.touchBegan(centre(sponge));
  ASSERT_EQ(step(), Canteen::PlateSpongeHeld);
  d.touchMoved({600, 600});  // over no bubble: no rub sound yet
  EXPECT_EQ(countSound("ointment_rubbingk.mp3"), 0u);
  // The sponge (110 x 80) covers a bubble's point; the far-left one first, alone.
  const Vec2 farLeft = first.bubbles[7] - Vec2(50, 0);
  d.touchMoved(farLeft);
  EXPECT_EQ(countSound("ointment_rubbingk.mp3"), 1u);
  EXPECT_EQ(bar(first.bar), 12.5f);
  d.touchMoved(farLeft);
  EXPECT_EQ(bar(first.bar), 12.5f);
  d.touchEnded({600, 600});  // let go halfway: the shown bubble and the bar stay
  EXPECT_EQ(step(), Canteen::PlateSpongeWaits);
  d.seconds(0.6f);
  EXPECT_EQ(bar(first.bar), 12.5f);

  // Each move adds 12.5 for every bubble it shows; the move that shows the eighth completes the
  // plate with the finger still down.
  auto shown = [this] {
    int n = 0;
    for (Node* b : images("bubbalk.png"))
      if (b->getScale() == 1.0f) ++n;
    return n;
  };
  d.touchBegan(centre(sponge));
  for (int b = 0; b < Canteen::kBubblesPerPlate && step() == Canteen::PlateSpongeHeld; ++b) {
    d.touchMoved(first.bubbles[b]);
    if (step() == Canteen::PlateSpongeHeld) {
      EXPECT_EQ(bar(first.bar), 12.5f * float(shown())) << b;
    }
  }
  EXPECT_EQ(step(), Canteen::PlateWashed);
  EXPECT_EQ(shown(), Canteen::kBubblesPerPlate);
  EXPECT_EQ(bar(first.bar), 99.0f);
  EXPECT_EQ(bar(Canteen::kPlateRows[1].bar), 0.0f);
  EXPECT_TRUE(washedPlate(0)->isVisible());
  d.touchEnded(first.bubbles[6]);
  d.seconds(3.2f);
  ASSERT_EQ(step(), plateStep(1, Canteen::PlateBottleWaits));
  // plate 2 slid in
  EXPECT_NE(imageAt("washbasin_dish_durty1k.png", Canteen::kPlateRows[1].basin), nullptr);

  for (int plate = 1; plate < Canteen::kPlates; ++plate) {
    washPlate(plate);
    EXPECT_EQ(bar(Canteen::kPlateRows[plate].bar), 99.0f) << plate;
  }
  EXPECT_EQ(step(), Canteen::TapWaits);
}

TEST_F(CanteenTest, RackTakesOnlyThePlateInTurn) {
  playToWashbasin();
  for (int plate = 0; plate < Canteen::kPlates; ++plate) washPlate(plate);
  d.tap(Canteen::kTapAt);
  d.tap(Canteen::kTapAt);  // while it runs the tap does nothing
  EXPECT_EQ(step(), Canteen::TapRunning);
  d.seconds(2.2f);
  d.tap(Canteen::kTapAt);
  ASSERT_EQ(step(), Canteen::RackWaits);

  // On plate 1 but not plate 5: plate 1 is not in turn yet.
  Node* plate5 = washedPlate(4);
  const engine::Rect plate1Box = washedPlate(0)->getBoundingBox();
  const engine::Rect plate5Box = plate5->getBoundingBox();
  const Vec2 onPlate1Only{(plate1Box.getMinX() + plate5Box.getMinX()) / 2, plate1Box.getMidY()};
  ASSERT_TRUE(plate1Box.containsPoint(onPlate1Only));
  ASSERT_FALSE(plate5Box.containsPoint(onPlate1Only));
  d.drag(onPlate1Only, Canteen::kRackHitAt, 3);
  EXPECT_EQ(step(), Canteen::RackWaits);
  d.touchBegan(centre(plate5));
  EXPECT_EQ(step(), Canteen::RackHeld);
  EXPECT_EQ(plate5->getLocalZOrder(), 21);
  d.touchMoved({600, 600});
  d.touchEnded({600, 600});  // let go before the rack: back to the basin, z-orders restored
  EXPECT_EQ(step(), Canteen::RackWaits);
  d.seconds(0.6f);
  EXPECT_TRUE(near(plate5->getPosition(), {403.83f, 177.6f}));
  EXPECT_EQ(plate5->getLocalZOrder(), 19);
  EXPECT_EQ(image("canteen_washbasin_waterk.png")->getLocalZOrder(), 20);

  rackPlates();
  d.tap({20, 20});  // before the inner Next button shows, only its place counts
  EXPECT_EQ(step(), Canteen::WashbasinCloseWaits);
}

}  // namespace
