// The rooms' shared parts: the stage bar comes in once and empties on its way out; the change
// thumbs fan out of their item to their targets with the category's pictures and fold back.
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
  bar.build(layer, wisperlane::roomBarPanel({-200, 384}, {60, 384}, 200));
  ASSERT_NE(bar.bar(), nullptr);
  EXPECT_FALSE(bar.inView());
  bar.enter("Entry_SFX.mp3");
  d.seconds(0.5f);
  bar.bar()->setPercentage(40.0f);
  bar.enter("Entry_SFX.mp3");  // a second pick: no second entrance
  d.seconds(0.6f);
  EXPECT_TRUE(bar.inView());
  EXPECT_EQ(bar.panel()->getPosition(), Vec2(60, 384));
  EXPECT_EQ(shelltest::countSound("Entry_SFX.mp3"), 1u);
  bar.exit("Entry_SFX.mp3");
  d.seconds(1.1f);
  EXPECT_FALSE(bar.inView());
  EXPECT_EQ(bar.panel()->getPosition(), Vec2(-200, 384));
  EXPECT_EQ(bar.bar()->getPercentage(), 0.0f);
}

TEST_F(RoomPartsTest, ChangeThumbsFanOutOfTheirItemAndFoldBack) {
  std::array<engine::Sprite*, 3> thumbs{};
  for (auto& th : thumbs) {
    th = engine::Sprite::create("AR_Change_Thumb_4_1.png");
    layer->addChild(th);
    th->setScale(0.4f);
  }
  const Vec2 targets[] = {{100, 100}, {200, 100}, {300, 100}};
  const Vec2 parked{2000, 2000};
  wisperlane::fanOutThumbs(thumbs, "AR_Change_Thumb_%d_%d.png", 2, {500, 500}, targets, parked);
  EXPECT_EQ(thumbs[0]->getScale(), 1.0f);
  EXPECT_EQ(thumbs[2]->getPosition(), parked);
  d.seconds(0.3f);
  EXPECT_EQ(thumbs[2]->getPosition(), parked);  // the third waits 0.6 s
  d.seconds(0.6f);
  for (size_t i = 0; i < thumbs.size(); ++i) EXPECT_EQ(thumbs[i]->getPosition(), targets[i]) << i;
  EXPECT_EQ(shelltest::countSound("Entry_SFX.mp3"), 3u);
  int closed = 0;
  wisperlane::foldThumbs(thumbs, 0.5f, parked, [&] { ++closed; });
  d.seconds(0.6f);
  for (engine::Sprite* th : thumbs) EXPECT_EQ(th->getPosition(), parked);
  EXPECT_EQ(closed, 3);
}

}  // namespace
