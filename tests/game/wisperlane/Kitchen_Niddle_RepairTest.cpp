// The kitchen's sewing close-up, pushed over a stand-in kitchen and played as a child would.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "game/shell/ShellTestKit.h"
#include "game/common/StageEnds.h"
#include "game/wisperlane/KitchenPlay.h"
#include "wisperlane/Kitchen_Niddle_Repair.h"

namespace {

using engine::Vec2;
using S = Kitchen_Niddle_Repair;

struct SewingTest : playtest::ActivityPlay<S> {
  void SetUp() override {
    kitchenplay::pushOverStandIn<S>(d);
  }
  engine::Node* needle() const { return image("KV_Niddle.png"); }
  static Vec2 onTheTear() { return kitchenplay::needleOnTheTear(); }
  void stitch() { kitchenplay::sewStitch(d); }
};

using wisperplay::kFrame;
// The last stitch: its 1.8 s, the sparkle 0.1 s later, the pop 2 s after its return.
const playtest::StageEnd kSewingEnds[] = {
    {"sewn: the sparkle", "sound", "\"tool_complete.mp3\"", 1.9 - kFrame},
    {"sewn: back to the kitchen", "scene", "pop", 3.8 - kFrame},
};

TEST_F(SewingTest, SevenStitchesCloseTheTearAndPopBackToTheKitchen) {
  EXPECT_EQ(d.count("log", "\"Kitchen_Niddle_Repair\""), 0u);  // no start line
  d.clearEvents();  // the stage ends from the first stitch
  d.seconds(1.1f);  // the needle has come in
  EXPECT_TRUE(near(needle()->getPosition(), Vec2(721, 249)));
  for (int k = 1; k <= S::kStitches; ++k) {
    stitch();
    EXPECT_EQ(view()->stepNumber(), k < S::kStitches ? S::NeedleReady : S::NeedleFinished);
    EXPECT_NE(image("KV_Stich_Anim_" + std::to_string(k + 1) + ".png"), nullptr);
  }
  EXPECT_EQ(countSound("DT_Stich_Sound.mp3"), 4u * S::kStitches);
  EXPECT_EQ(engine::Director::instance().sceneStackDepth(), 2u);
  playtest::expectEndPicture(d, {"KV_Stich_Anim_8.png", "KV_Niddle.png"}, {"KV_Stich_Anim_1.png"});
  d.seconds(2.1f);
  EXPECT_EQ(engine::Director::instance().sceneStackDepth(), 1u);
  EXPECT_EQ(d.findByClass("Kitchen_Niddle_Repair"), nullptr);
  playtest::expectStageEnds(d, kSewingEnds);
}

TEST_F(SewingTest, ANeedleLetGoShortOfTheTearRestsAtOnceAndABusyNeedleIsNotPicked) {
  d.seconds(1.1f);
  dragTo(S::kNeedleRest, S::kNeedleRest + Vec2(-20, 0));
  EXPECT_TRUE(near(needle()->getPosition(), Vec2(721, 249)));
  EXPECT_EQ(view()->stitchNumber(), 1);
  // A stitch ends the drag: later moves of the same finger are ignored.
  d.touchBegan(S::kNeedleRest);
  d.touchMoved(onTheTear());
  d.touchMoved(onTheTear() + Vec2(200, 0));
  d.touchEnded(onTheTear());
  EXPECT_EQ(view()->stitchNumber(), 2);
  d.seconds(0.5f);
  d.touchBegan(needle()->getPosition());
  d.touchMoved(onTheTear());
  EXPECT_EQ(view()->stitchNumber(), 2);
}

TEST_F(SewingTest, TheBackKeyDoesNothing) {
  d.seconds(2.0f);
  d.key();
  d.frames(2);
  EXPECT_EQ(d.sceneClass(), "Kitchen_Niddle_Repair");
  EXPECT_EQ(engine::Director::instance().sceneStackDepth(), 2u);
}

}  // namespace
