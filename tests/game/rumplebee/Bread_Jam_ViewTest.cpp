// The messy table: its step sequencer (stage counts, 25 per stain, 120 rubbing moves), the dishes'
// wait for the basket, objects flying home ignored by moves and releases, and the rub loop that
// ends with each release.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "game/rumplebee/Level3Play.h"

namespace {

using engine::Vec2;
using T = Bread_Jam_View;

struct TableTest : playtest::ActivityPlay<T> {};

TEST_F(TableTest, TheSequencerCountsEachStageAndMovesOnAtItsEnd) {
  open();
  d.seconds(1.1f);
  for (int k = 0; k < T::kDusts - 1; ++k) {
    level3::drag(d, T::kDustAt[k], {T::kHitAt});
    d.seconds(0.8f);
  }
  EXPECT_EQ(view()->stageCount(), T::kDusts - 1);
  EXPECT_EQ(step(), T::DustsWaiting);
  level3::drag(d, T::kDustAt[4], {T::kHitAt});
  d.seconds(0.8f);
  EXPECT_EQ(step(), T::DishesWaiting);
  EXPECT_EQ(view()->stageCount(), 0);
  // The basket is not there yet: no dish answers.
  level3::drag(d, T::kDishAt[0], {T::kHitAt});
  EXPECT_EQ(view()->dish(0)->getOpacity(), T::Waiting);
  d.seconds(2.2f);
  EXPECT_EQ(view()->basketSprite()->getOpacity(), T::Done);

  ASSERT_TRUE(level3::stackDishes(d));
  EXPECT_EQ(view()->basketCount(), T::kDishes);
  for (int k = 0; k < T::kStains; ++k) {
    level3::drag(d, T::kToolWaits, {T::kStainAt[k] - T::kSprayTip});
    EXPECT_FLOAT_EQ(view()->barPercent(), T::kBarPerStain * float(k + 1)) << k;
    // A sweep over a stain already sprayed adds nothing.
    if (k == 1) {
      d.seconds(1.2f);
      level3::drag(d, T::kToolWaits, {T::kStainAt[0] - T::kSprayTip});
      EXPECT_FLOAT_EQ(view()->barPercent(), 50.0f);
      EXPECT_EQ(step(), T::SprayWaiting);
    }
    d.seconds(1.2f);
  }
  d.seconds(1.2f);
  ASSERT_EQ(step(), T::SpongeWaiting);
  EXPECT_FLOAT_EQ(view()->barPercent(), 0.0f);

  level3::rubAt(d, T::kToolWaits, T::kSpongeStainAt, T::kSpongeFace, 111, false);
  EXPECT_LT(view()->barPercent(), 100.0f);
  d.touchMoved(T::kSpongeStainAt - T::kSpongeFace);
  EXPECT_FLOAT_EQ(view()->barPercent(), 100.0f);  // from the 112th move
  for (int i = 0; i < 7; ++i) d.touchMoved(T::kSpongeStainAt - T::kSpongeFace);
  EXPECT_EQ(step(), T::SpongeHeld);
  d.touchMoved(T::kSpongeStainAt - T::kSpongeFace);  // the 120th
  EXPECT_EQ(step(), T::SpongeLeaving);
  EXPECT_EQ(view()->spongeStain()->getOpacity(), 0);
  d.touchEnded(T::kSpongeStainAt - T::kSpongeFace);
  EXPECT_EQ(step(), T::SpongeLeaving);
}

// A dust let go away from the bin flies home in 0.5 s; moves and a release meanwhile leave it be,
// so it cannot be binned in flight (whose return would then reset the step), and it is picked
// again once it has landed.
TEST_F(TableTest, ADustFlyingHomeIgnoresMovesAndReleases) {
  open();
  d.seconds(1.1f);
  level3::drag(d, T::kDustAt[0], {{400.0f, 500.0f}});
  d.seconds(0.1f);
  d.touchBegan({400.0f, 500.0f});
  d.touchMoved(T::kHitAt);
  d.touchEnded(T::kHitAt);
  EXPECT_EQ(view()->dust(0)->getOpacity(), T::Waiting);
  EXPECT_EQ(step(), T::DustHeld);
  d.seconds(0.5f);
  EXPECT_EQ(step(), T::DustsWaiting);
  EXPECT_EQ(view()->dust(0)->getPosition(), Vec2(618.37f, 318.0f));
  level3::drag(d, T::kDustAt[0], {T::kHitAt});
  d.seconds(0.8f);
  EXPECT_EQ(view()->stageCount(), 1);
}

// Each release stops the rub loop: none is left paused for the pop-up's No to wake, and the next
// pick starts one loop.
TEST_F(TableTest, TheRubLoopEndsWithEachRelease) {
  open();
  ASSERT_TRUE(level3::binDusts(d));
  ASSERT_TRUE(level3::stackDishes(d));
  ASSERT_TRUE(level3::sprayStains(d));
  ASSERT_EQ(step(), T::SpongeWaiting);
  level3::rubAt(d, T::kToolWaits, T::kSpongeStainAt, T::kSpongeFace, 3, false);
  EXPECT_EQ(liveLoops().size(), 1u);
  d.touchEnded(T::kSpongeStainAt - T::kSpongeFace);
  EXPECT_TRUE(liveLoops().empty());
  EXPECT_EQ(step(), T::SpongeWaiting);
  EXPECT_EQ(view()->spongeStain()->getOpacity(), 255 - 3 * T::kRubStep);
  level3::rubAt(d, T::kToolWaits, T::kSpongeStainAt, T::kSpongeFace, 1, false);
  EXPECT_EQ(liveLoops().size(), 1u);
}

// A pick stops a tool's wiggle and sets its turn in the plane back to 0, but keeps the tilt the
// wiggle left (the spray bottle and the new cloth alike); a stain hand bobs on from where the pick
// finds it, not from its first place.
TEST_F(TableTest, PicksKeepTheWiggleTiltAndTheStainHandsBobFromWhereTheyStand) {
  open();
  ASSERT_TRUE(level3::binDusts(d));
  ASSERT_TRUE(level3::stackDishes(d));
  ASSERT_EQ(step(), T::SprayWaiting);
  d.seconds(0.1f);
  const float tilt = view()->sprayBottle()->getRotationX3D();
  ASSERT_NE(tilt, 0.0f);
  d.touchBegan(T::kToolWaits);
  ASSERT_EQ(step(), T::SprayHeld);
  EXPECT_FLOAT_EQ(view()->sprayBottle()->getRotationX3D(), tilt);
  d.seconds(0.25f);  // the hands on their way down
  d.touchEnded(T::kToolWaits);
  d.seconds(0.6f);
  const Vec2 standing = view()->stainHand(0)->getPosition();
  ASSERT_GT(std::abs(standing.y - 379.2f), 1.0f);
  d.touchBegan(T::kToolWaits);
  EXPECT_EQ(view()->stainHand(0)->getPosition(), standing);
  d.seconds(0.5f);
  EXPECT_NEAR(view()->stainHand(0)->getPositionY(), standing.y - 10.0f, 0.01f);
  d.touchEnded(T::kToolWaits);

  d.seconds(0.6f);
  ASSERT_TRUE(level3::sprayStains(d));
  ASSERT_TRUE(level3::cleanUpToTheNewCloth(d));
  d.seconds(0.1f);
  const float clothTilt = view()->newCloth()->getRotationX3D();
  ASSERT_NE(clothTilt, 0.0f);
  d.tap(view()->newCloth()->getPosition());
  ASSERT_EQ(step(), T::NewClothSpreading);
  EXPECT_FLOAT_EQ(view()->newCloth()->getRotationX3D(), clothTilt);
  EXPECT_EQ(view()->newCloth()->getRotation(), 0.0f);
}

}  // namespace
