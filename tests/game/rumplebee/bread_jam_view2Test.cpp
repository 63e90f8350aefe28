// The sandwich: the rubbing steps done on the 123rd move (bar full from the 112th), stage 19's two
// plays of the code read when they run, the crust cuts in order, and the rub loop ended by each
// release.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "game/rumplebee/Level3Play.h"

namespace {

using engine::Vec2;
using S = bread_jam_view2;

struct SandwichTest : playtest::ActivityPlay<S> {
  void toButter() {
    d.seconds(2.2f);
    level3::drag(d, S::kSliceKnifeAt, {S::kSliceHitAt});
    d.seconds(4.2f);
    for (int cut = 0; cut < S::kCrusts; ++cut) {
      level3::drag(d, S::kCrustKnifeAt, {S::kCrustHitAt[cut]});
      d.seconds(0.8f);
    }
    d.seconds(2.2f);
    ASSERT_EQ(step(), S::ButterKnifeWaiting);
  }
  Vec2 onDish() const { return view()->dish()->getPosition() - S::kKnifeFace; }
};

TEST_F(SandwichTest, ButterIsDoneOnThe123rdMoveAndKeepsItsProgressOverARelease) {
  open();
  toButter();
  level3::rubAt(d, S::kButterKnifeAt, view()->dish()->getPosition(), S::kKnifeFace, 60);
  EXPECT_EQ(view()->butterLayer()->getOpacity(), 120);
  EXPECT_TRUE(liveLoops().empty());  // the release ended the loop
  d.seconds(0.4f);
  level3::rubAt(d, S::kButterKnifeAt, view()->dish()->getPosition(), S::kKnifeFace, 51, false);
  EXPECT_LT(view()->barPercent(), 100.0f);
  d.touchMoved(onDish());  // the 112th
  EXPECT_FLOAT_EQ(view()->barPercent(), 100.0f);
  for (int i = 0; i < 10; ++i) d.touchMoved(onDish());
  EXPECT_EQ(step(), S::ButterKnifeHeld);
  EXPECT_EQ(view()->butterLayer()->getOpacity(), 244);
  d.touchMoved(onDish());  // the 123rd
  EXPECT_EQ(view()->butterLayer()->getOpacity(), 255);
  EXPECT_EQ(step(), S::ButterLeaving);  // stage 16 has run and written its next value
  d.touchEnded(onDish());
}

// Stage 19 sets the code to 6 and runs sound_manage twice (0.5 s and 1 s later): both play
// "return_tool.mp3".
TEST_F(SandwichTest, StageNineteenPlaysTheReturnClipTwice) {
  open();
  toButter();
  level3::rubAt(d, S::kButterKnifeAt, view()->dish()->getPosition(), S::kKnifeFace, 123);
  d.seconds(1.8f);
  ASSERT_EQ(step(), S::ChoicesSwinging);
  d.seconds(1.1f);
  EXPECT_EQ(countSound("return_tool.mp3"), 2u);
  d.seconds(2.0f);
  EXPECT_EQ(countSound("return_tool.mp3"), 2u);
  ASSERT_EQ(step(), S::ChoiceWaiting);
  d.tap({430.0f, 600.0f});  // between the choices: nothing
  EXPECT_EQ(step(), S::ChoiceWaiting);
  d.tap(S::kChoiceAt[2]);
  EXPECT_EQ(view()->chosenSpread(), 3);
}

// The crusts fall in the order 4, 2, 1, 3; the third and fourth cut need the knife turned.
TEST_F(SandwichTest, TheCrustCutsFollowTheCounter) {
  open();
  d.seconds(2.2f);
  level3::drag(d, S::kSliceKnifeAt, {S::kSliceHitAt});
  d.seconds(4.2f);
  // A miss sends the knife home and keeps the counter.
  level3::drag(d, S::kCrustKnifeAt, {{100.0f, 600.0f}});
  EXPECT_EQ(step(), S::CrustKnifeWaiting);
  d.seconds(0.6f);
  for (int cut = 0; cut < S::kCrusts; ++cut) {
    level3::drag(d, S::kCrustKnifeAt, {S::kCrustHitAt[cut]});
    EXPECT_EQ(step(), S::CrustCut) << cut;
    d.seconds(0.8f);
    EXPECT_EQ(view()->cutCounter(), cut + 1 < S::kCrusts ? cut + 1 : 0);
  }
}

}  // namespace
