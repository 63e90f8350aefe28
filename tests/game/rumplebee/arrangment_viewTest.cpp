// The dream and the room arrangement played through the engine's test driver: the story gate, the
// toys' flight home and the basket, the flower pot's opening, and level 2 from the level screen to
// Next and the loading screen.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "game/common/StageEnds.h"
#include "game/rumplebee/Level2Play.h"
#include "shell/LevelScene.h"

namespace {

using engine::Vec2;
using A = arrangment_view;

struct ArrangementTest : playtest::ActivityPlay<A> {
  void drag(Vec2 from, std::initializer_list<Vec2> moves) { level2::drag(d, from, moves); }
  static Vec2 at(const engine::Node* n) { return n->getPosition(); }
};

// The stage ends of level 2: the dream's times from the level screen's tap (its squash opens the
// scene 0.6 s later), then every placement's sparkle (a toy's 0.1 s after it lands in the basket,
// the others' at once) and the finish burst 0.5 s after the last wall object.
std::vector<playtest::StageEnd> arrangementEnds() {
  constexpr float kSquash = 0.6f;
  std::vector<playtest::StageEnd> rows = {
      {"level screen", "scene", "replace arrangment_view", kSquash},
      {"thought clouds", "sound", "\"pop_up_open.mp3\"", kSquash + 1.0},
      {"dream opens", "sound", "\"pop_up_open.mp3\"", kSquash + 4.2},
      {"dream closes", "sound", "\"pop_up_close.mp3\"", kSquash + 13.0},
      {"story line", "sound", "\"arrangementview.mp3\"", kSquash + 16.1},
  };
  const playtest::StageEnd toy{"toy in the basket", "sound", "\"coloring_selected.mp3\"", 0.1};
  const playtest::StageEnd placed{"thing in its place", "sound", "\"coloring_selected.mp3\"",
                                  0.0};
  rows.insert(rows.end(), A::kToys, toy);
  // Books, buntings, the t-shirt and the pants, the flower pot, the lamp, two wall objects.
  rows.insert(rows.end(), A::kBooks + A::kBuntings + 2 + 1 + 1 + A::kWallObjects, placed);
  rows.push_back({"finish burst", "sound", "\"Claping.mp3\"", 0.5});
  rows.push_back({"finish cheer", "sound", "\"cheer.mp3\"", 0.5});
  return rows;
}

TEST_F(ArrangementTest, PlaysLevelTwoFromTheLevelScreenToNextAndTheLoadingScreen) {
  Which_Game = 4;
  const size_t missingBefore = engine::AssetCatalogue::instance().missing().size();
  openFrom<LevelScene>("RB_Level_2.png");
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "arrangment_view"; }, 3.0f));

  // The story gate: nothing but the top bar answers until 23.7 s.
  d.seconds(23.5f);
  drag(A::kToyAt[1], {A::kBasketHitAt});
  EXPECT_EQ(view()->toy(1)->getOpacity(), A::Waiting);
  EXPECT_EQ(countSound("arrangementview.mp3"), 1u);
  d.seconds(0.3f);
  ASSERT_EQ(view()->toyLock(), A::PlayOpen);

  ASSERT_TRUE(level2::toysIntoTheBasket(d));
  EXPECT_EQ(view()->toyCount(), A::kToys + 1);
  ASSERT_TRUE(level2::booksAndBuntings(d));
  ASSERT_TRUE(level2::clothesIntoTheWardrobe(d));
  d.seconds(1.7f);
  ASSERT_TRUE(level2::potLampAndWall(d));
  d.seconds(0.6f);
  EXPECT_EQ(particles("okicon.plist").size(), 1u);
  playtest::expectStageEnds(d, arrangementEnds());
  playtest::expectEndPicture(
      d,
      {"book_use_1.png", "book_use_4.png", "bounting_use_1.png", "bounting_use_3.png",
       "bunting_on_bg.png", "flwer_pot.png", "newlemp.png", "wall_ob_1_on_wall.png",
       "wall_ob_2_on_wall.png", "Next_Button.png", "bad.png"},
      {"book_on_floor_1.png", "book_shadow_1.png", "book_on_floor_4.png", "book_shadow_4.png",
       "bounting_on_floor_1.png", "bounting_shadow_1.png", "bounting_on_floor_3.png",
       "bounting_shadow_3.png", "t_shirt_on_bg.png", "pant_on_bg.png", "flwer_on_flore.png",
       "flwer_pot_af.png", "lemp_on_flore.png", "lemp_alpha.png", "wall_ob_1_on_flor.png",
       "wall_ob_1_on_wall_af.png", "wall_ob_2_on_flor.png", "wall_ob_2_on_wall_af.png",
       "trans-bg.png", "bedsheet_3_after_boy_sleeping_bad.png"});
  for (size_t i = missingBefore; i < engine::AssetCatalogue::instance().missing().size(); ++i)
    ADD_FAILURE() << "missing: " << engine::AssetCatalogue::instance().missing()[i];
}

// Home answers once it has grown (13.1 s on): the pop-up opens with "button_touch.mp3" and
// nothing paused but the sounds, so the line and the opening of play go on under it.
TEST_F(ArrangementTest, HomeDuringTheStoryLeavesTheTimelineRunning) {
  open();
  d.seconds(12.9f);
  d.tap({860.0f, 696.0f});
  EXPECT_EQ(open_check, 0);  // no width yet
  d.seconds(0.8f);
  d.clearEvents();
  d.tap({860.0f, 696.0f});
  EXPECT_EQ(open_check, 1);
  EXPECT_FALSE(engine::Director::instance().isPaused());
  EXPECT_EQ(countSound("button_touch.mp3"), 1u);
  EXPECT_EQ(d.count("sound", "stop-all"), 0u);
  d.tap({860.0f, 696.0f});
  EXPECT_EQ(countSound("button_touch.mp3"), 1u);
  d.seconds(10.2f);
  EXPECT_EQ(view()->toyLock(), A::PlayOpen);
}

// A toy dropped short flies home with mark 251 all the way and becomes pickable (255) only when it
// lands; a pick of another toy meanwhile stops only the pulses, so the flight still ends at 255.
TEST_F(ArrangementTest, AToyFlyingHomeLandsPickableEvenWhenAnotherIsPicked) {
  open();
  d.seconds(23.8f);
  drag(A::kToyAt[1], {A::kBasketHitAt});
  d.seconds(7.0f);  // the waiting toys pulse
  drag(A::kToyAt[2], {{500.0f, 400.0f}});
  d.seconds(0.15f);
  EXPECT_EQ(view()->toy(2)->getOpacity(), A::FlyingBack);
  d.touchBegan(A::kToyAt[4]);
  EXPECT_EQ(view()->toy(4)->getOpacity(), A::Held);
  EXPECT_EQ(view()->toy(2)->getOpacity(), A::FlyingBack);
  d.touchEnded(A::kToyAt[4]);
  d.seconds(0.3f);
  EXPECT_EQ(view()->toy(2)->getOpacity(), A::Waiting);
  EXPECT_EQ(at(view()->toy(2)), Vec2(82, 150));
}

// Only the held toy is tested against the basket: a toy resting in it or dragged over a placed one
// counts once, and the group closes once the count reaches ten.
TEST_F(ArrangementTest, TheBasketCountsOnlyTheHeldToyAndClosesOnce) {
  open();
  d.seconds(23.8f);
  drag(A::kToyAt[1], {A::kBasketHitAt});
  d.seconds(0.2f);  // toy 1 is still over the basket's mouth
  d.seconds(1.0f);
  drag(A::kToyAt[2], {A::kBasketHitAt, A::kBasketHitAt});
  EXPECT_EQ(view()->toyCount(), 2);
  for (int k = 3; k <= A::kToys; ++k) {
    d.seconds(1.05f);
    drag(A::kToyAt[k], {A::kBasketHitAt});
  }
  EXPECT_EQ(view()->toyCount(), A::kToys + 1);
  d.seconds(1.2f);
  EXPECT_EQ(view()->bookLock(), A::PlayOpen);
}

// The flower pot opens when its 1.6 s would end, and not before: a touch during it carries nothing.
TEST_F(ArrangementTest, TheFlowerPotOpensOnlyAtTheEndOfItsFade) {
  open();
  d.seconds(23.8f);
  ASSERT_TRUE(level2::toysIntoTheBasket(d));
  ASSERT_TRUE(level2::booksAndBuntings(d));
  ASSERT_TRUE(level2::clothesIntoTheWardrobe(d));
  d.seconds(1.0f);
  EXPECT_EQ(view()->flowerPot().floor->getOpacity(), A::Locked);
  drag(A::kPotAt, {A::kPotOutline});
  EXPECT_FALSE(view()->flowerPot().carried->isVisible());
  EXPECT_TRUE(view()->flowerPot().outline->isVisible());
  d.seconds(0.7f);
  EXPECT_EQ(view()->flowerPot().floor->getOpacity(), A::Waiting);
  drag(A::kPotAt, {A::kPotOutline});
  EXPECT_EQ(view()->flowerPot().floor->getOpacity(), A::Placed);
  EXPECT_EQ(view()->lampSet().floor->getOpacity(), A::Waiting);
}

// The t-shirt and the pants count as soon as their box, dropped onto their folded copies' places in
// the wardrobe, holds one of their two wardrobe points (the finger still down).
TEST_F(ArrangementTest, ClothesDroppedOnTheWardrobeHoldTheirPoints) {
  open();
  d.seconds(23.8f);
  ASSERT_TRUE(level2::toysIntoTheBasket(d));
  ASSERT_TRUE(level2::booksAndBuntings(d));
  ASSERT_EQ(view()->clothesLock(), A::PlayOpen);
  struct Case {
    engine::Sprite* cloth;
    Vec2 from, folded;
  };
  for (const Case& c : {Case{view()->shirt(), A::kShirtAt, A::kFoldedShirtIn},
                        Case{view()->pants(), A::kPantsAt, A::kFoldedPantsIn}}) {
    d.touchBegan(c.from);
    d.touchMoved(c.folded);
    EXPECT_EQ(c.cloth->getOpacity(), A::Placed);
    EXPECT_FALSE(c.cloth->isVisible());
    d.touchEnded(c.folded);
  }
  EXPECT_EQ(view()->shirt()->getOpacity(), A::Closed);
}

// A book dropped short comes back at once with "woosh.mp3", shown on the floor and pickable.
TEST_F(ArrangementTest, AShortDropPutsTheThingBackAtOnce) {
  open();
  d.seconds(23.8f);
  ASSERT_TRUE(level2::toysIntoTheBasket(d));
  drag(A::kBookAt[0], {{300.0f, 700.0f}});
  EXPECT_EQ(at(view()->book(0).carried), Vec2(398, 211));
  EXPECT_TRUE(view()->book(0).floor->isVisible());
  EXPECT_EQ(view()->book(0).floor->getOpacity(), A::Waiting);
  EXPECT_EQ(countSound("woosh.mp3"), 1u);
}

}  // namespace
