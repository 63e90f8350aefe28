// Breakfast played through the engine's test driver: the order of the three drags, the returns,
// and the go-home pop-up that the scene's own hand-over takes away.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "game/rumplebee/Level1Play.h"

namespace {

using engine::Vec2;
using B = Breakfast_View;

struct BreakfastTest : playtest::ActivityPlay<B> {
  size_t picks() const { return countSound("tools_picked.mp3"); }
};

// Nothing before 1.5 s; the cup waits for the milk, the spoon for the cup; a milk dropped beside
// the cup flies back in 0.1 s and the hint stays hidden.
TEST_F(BreakfastTest, TheMealKeepsItsOrderAndDropsElsewhereGoBack) {
  open();
  d.seconds(1.3f);
  d.tap(B::kMilkAt);
  EXPECT_EQ(picks(), 0u);
  d.seconds(0.3f);
  d.tap(B::kCupAt);
  EXPECT_EQ(picks(), 0u);
  level1::drag(d, B::kMilkAt, {{720.0f, 400.0f}});
  EXPECT_EQ(picks(), 1u);
  EXPECT_FALSE(view()->hintHand()->isVisible());
  d.seconds(0.15f);
  EXPECT_EQ(view()->milkSprite()->getPosition(), Vec2(720, 220));
  EXPECT_EQ(view()->milkSprite()->getOpacity(), B::Waiting);
  d.seconds(2.0f);
  EXPECT_FALSE(view()->hintHand()->isVisible());

  level1::drag(d, B::kMilkAt, {{560.0f, 190.0f}});
  EXPECT_TRUE(view()->touchLocked());
  d.seconds(4.05f);
  EXPECT_EQ(particles("hair_pa.plist").size(), 1u);
  d.seconds(1.0f);
  EXPECT_FALSE(view()->touchLocked());
  d.tap(view()->spoonSprite()->getPosition());  // still off screen, and the cup comes first
  EXPECT_EQ(picks(), 2u);
}

// A loaded spoon let go away from the mouth rests beside the dish, still loaded, and the next move
// anywhere brings it under the finger; the pasta shrinks by a tenth a scoop.
TEST_F(BreakfastTest, ALoadedSpoonFollowsAnyDragAndThePastaShrinks) {
  open();
  d.seconds(1.6f);
  level1::drag(d, B::kMilkAt, {{560.0f, 190.0f}});
  d.seconds(5.1f);
  level1::drag(d, B::kCupAt, {{580.0f, 300.0f}});
  d.seconds(7.6f);
  level1::drag(d, B::kSpoonAt, {{586.0f, 144.0f}, {700.0f, 100.0f}});
  EXPECT_EQ(view()->spoonSprite()->getOpacity(), B::Done);
  d.seconds(0.15f);
  EXPECT_EQ(view()->spoonSprite()->getPosition(), Vec2(515.0f, 145.0f));
  level1::drag(d, {100.0f, 600.0f}, {{578.0f, 315.0f}});
  EXPECT_EQ(view()->feedingCount(), 1);
  d.seconds(2.1f);
  d.tap(B::kSpoonAt);  // 2.1 s after the bite: still locked
  EXPECT_EQ(picks(), 3u);
  d.seconds(0.2f);
  for (int scoop = 2; scoop <= B::kSpoonfuls; ++scoop) {
    level1::drag(d, B::kSpoonAt, {{586.0f, 144.0f}, {578.0f, 315.0f}});
    if (scoop < B::kSpoonfuls) d.seconds(2.3f);
  }
  ASSERT_NE(view(), nullptr);
  EXPECT_NEAR(view()->pastaSprite()->getScale(), 0.7f, 1e-5f);
}

// Home opens the pop-up without pausing the director, so the meal goes on and 2.1 s after the third
// spoonful the scene replaces itself with bedtime, taking the open pop-up with it. The pop-up's
// leaving clears open_check (and resumes what it paused), so bedtime's back key still opens one.
TEST_F(BreakfastTest, TheCutToBedtimeUnderAnOpenPopUpLeavesHomeWorking) {
  open();
  ASSERT_TRUE(level1::eatBreakfast(d));
  d.clearEvents();
  d.tap(view()->frame().topBar.home);
  EXPECT_EQ(open_check, 1);
  EXPECT_FALSE(engine::Director::instance().isPaused());
  EXPECT_EQ(countSound("button_touch.mp3"), 1u);
  EXPECT_EQ(d.count("sound", "pause-all"), 1u);
  d.key();
  EXPECT_FALSE(engine::Director::instance().isPaused());  // a second pop-up is never added
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "Boy_BedRoom_View_last"; }, 2.5f));
  EXPECT_EQ(open_check, 0);
  d.key();
  EXPECT_EQ(open_check, 1);
  EXPECT_TRUE(engine::Director::instance().isPaused());  // the back key pauses it
}

}  // namespace
