// The rooms' shared parts: the stage bar comes in once and empties on its way out.
#include <gtest/gtest.h>

#include <array>

#include "engine/engine.h"
#include "engine/testing.h"
#include "game/shell/ShellTestKit.h"
#include "wisperlane/RoomParts.h"

namespace {

using engine::Vec2;

struct RoomPartsTest : ::testing::Test {
  engine::testing::Driver d;
  engine::Layer* layer = nullptr;
  void SetUp() override {
    engine::Scene* scene = engine::Scene::create();
    layer = engine::Layer::create();
    scene->addChild(layer);
    shelltest::run(scene);
    d.frames(1);
  }
};

TEST_F(RoomPartsTest, TheStageBarComesInOnceAndEmptiesOnItsWayOut) {
  common::StageBarPanel bar;
  // The first point is where the panel waits out of view, the second where it stands once in; the
  // position checks below rely on both.
  bar.build(layer, wisperlane::roomBarPanel({-200, 384}, {60, 384}, 200));
  ASSERT_NE(bar.bar(), nullptr);
  EXPECT_FALSE(bar.inView());
  bar.enter("Entry_SFX.mp3");
  d.seconds(0.5f);
  // Gives the exit something to clear, so the zero at the end can't come from a bar that was never
  // filled.
  bar.bar()->setPercentage(40.0f);
  bar.enter("Entry_SFX.mp3");  // a second pick: no second entrance
  // 1.1 s after the first enter but only 0.6 s after the second.
  d.seconds(0.6f);
  EXPECT_TRUE(bar.inView());
  EXPECT_EQ(bar.panel()->getPosition(), Vec2(60, 384));
  // Counted before the exit, which is handed the same sound name.
  EXPECT_EQ(shelltest::countSound("Entry_SFX.mp3"), 1u);
  bar.exit("Entry_SFX.mp3");
  d.seconds(1.1f);
  EXPECT_FALSE(bar.inView());
  EXPECT_EQ(bar.panel()->getPosition(), Vec2(-200, 384));
  EXPECT_EQ(bar.bar()->getPercentage(), 0.0f);
}

}  // namespace
