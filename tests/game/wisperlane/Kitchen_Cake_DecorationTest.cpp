// The cake's dressing, over a stand-in kitchen, played as a child would.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "game/common/StageEnds.h"
#include "game/wisperlane/KitchenPlay.h"
#include "game/shell/ShellTestKit.h"
#include "wisperlane/Kitchen_Cake_Decoration.h"

namespace {

using engine::Vec2;
using C = Kitchen_Cake_Decoration;

struct DecorationTest : playtest::ActivityPlay<C> {
  void SetUp() override {
    kitchenplay::pushOverStandIn<C>(d);
    d.seconds(1.3f);  // the category buttons are in
  }
  void openCategory(int c) {
    d.tap(C::kCategoryAt[size_t(c - 1)]);
    d.seconds(1.55f);
  }
  void choose(int c, int o) {
    d.tap(C::kThumbTargets[c - 1][o - 1]);
    d.seconds(0.55f);
  }
  bool nextIn() const { return near(view()->nextButton()->getPosition(), Vec2(950, 126), 0.5f); }
};

using wisperplay::kFrame;
// Each choice's sparkle after 0.5 s; the third category's cheer after 1 s; Next's tap pops.
const playtest::StageEnd kDressingEnds[] = {
    {"first choice", "sound", "\"tool_complete.mp3\"", 0.5 - kFrame},
    {"second choice", "sound", "\"tool_complete.mp3\"", 0.5 - kFrame},
    {"every category", "sound", "\"tool_complete.mp3\"", 0.5 - kFrame},
    {"every category: the cheer", "sound", "\"cheer.mp3\"", 1.0 - kFrame},
    {"Next: back to the kitchen", "scene", "pop", 0.4 - 3 * kFrame},  // tapped twice
};

TEST_F(DecorationTest, AChoiceInEachCategoryBringsNextWhoseTapPopsToTheKitchen) {
  EXPECT_EQ(d.count("log", "\"Kitchen_Cake_Decoration\""), 0u);  // no start line
  d.clearEvents();  // the stage ends from the first category's tap
  for (int c : {2, 3, 1}) {
    EXPECT_FALSE(nextIn());
    openCategory(c);
    choose(c, 4);
    EXPECT_TRUE(view()->cakeLayer(c)->isVisible());
    EXPECT_NE(d.findByImage("CV_Change_Use_" + std::to_string(c) + "_4.png", view()), nullptr);
  }
  d.seconds(1.0f);
  EXPECT_TRUE(nextIn());
  EXPECT_EQ(countSound("cheer.mp3"), 1u);
  choose(1, 2);  // restyling goes on; Next comes once
  EXPECT_EQ(countSound("cheer.mp3"), 1u);
  playtest::expectEndPicture(
      d,
      {"CV_Change_Use_1_2.png", "CV_Change_Use_2_4.png", "CV_Change_Use_3_4.png", "Next_Button.png"},
      {"CV_Change_Use_1_4.png"});
  d.tap(C::kNextAt);
  d.tap(C::kNextAt);
  d.seconds(0.5f);
  EXPECT_EQ(engine::Director::instance().sceneStackDepth(), 1u);
  playtest::expectStageEnds(d, kDressingEnds);
}

TEST_F(DecorationTest, RefusedTaps) {
  // No category open: the thumbs stand parked, nothing is chosen.
  d.tap(C::kThumbTargets[0][0]);
  EXPECT_FALSE(view()->restyled(1));
  openCategory(1);
  // The open category again: nothing re-opens.
  d.tap(C::kCategoryAt[0]);
  choose(1, 1);
  const size_t taps = countSound("tapbutton.mp3");
  choose(1, 1);  // the chosen, pulsing thumb
  EXPECT_EQ(countSound("tapbutton.mp3"), taps);
  d.tap(C::kCategoryAt[1]);  // another category: the thumbs fly out again, refused meanwhile
  d.tap(C::kThumbTargets[1][0]);
  EXPECT_FALSE(view()->restyled(2));
  EXPECT_EQ(view()->changeCategory(), 2);
}

TEST_F(DecorationTest, TheBackKeyDoesNothing) {
  d.seconds(1.0f);
  d.key();
  d.frames(2);
  EXPECT_EQ(d.sceneClass(), "Kitchen_Cake_Decoration");
}

}  // namespace
