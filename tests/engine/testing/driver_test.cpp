/*
 * Exercises the test driver itself, each test with a Driver of its own: its clock in whole frames,
 * its searches through the running scene, and the writable directory it makes and removes. The
 * scene is put up only after the Driver exists.
 */
#include "engine/testing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/director.h"
#include "engine/files.h"
#include "engine/sprite.h"
#include "engine/support/probe.h"

using engine::Director;
using engine::Vec2;

namespace {

TEST(Driver, SecondsRoundUpToWholeFrames) {
  engine::testing::Driver d;
  // At 60 frames a second, 0.01 s is 0.6 of a frame and costs 1, while 0.1 s costs exactly 6.
  const std::pair<float, uint64_t> cases[] = {{1.0f, 60}, {0.5f, 30}, {0.1f, 6}, {0.01f, 1}, {0.0f, 0}};
  for (auto [seconds, frames] : cases) {
    const uint64_t before = Director::instance().getTotalFrames();
    d.seconds(seconds);
    EXPECT_EQ(Director::instance().getTotalFrames() - before, frames) << seconds;
  }
  int polls = 0;
  EXPECT_TRUE(d.runUntil([&] { return ++polls == 3; }, 1.0f));
  EXPECT_FALSE(d.runUntil([] { return false; }, 0.1f));
}

TEST(Driver, FindsNodesByImageTagAndClassAndGivesTheirCentreOnScreen) {
  engine::testing::Driver d;
  auto* layer = enginetest::runProbeScene();
  layer->setScale(0.5f);  // about the window's centre
  auto* sprite = engine::Sprite::create("driver-probe.png");
  sprite->setPosition(112, 184);
  layer->addChild(sprite, 0, 42);
  EXPECT_EQ(d.findByImage("driver-probe.png"), sprite);
  EXPECT_EQ(d.findAllByImage("driver-probe.png").size(), 1u);
  EXPECT_EQ(d.findByTag(42), sprite);
  EXPECT_EQ(d.findByClass("Probe"), layer);
  EXPECT_EQ(d.findByImage("other.png"), nullptr);
  // The layer halves distances from the window's centre (512, 384): 512 - 400 / 2 = 312 and 384 -
  // 200 / 2 = 284.
  EXPECT_EQ(d.worldCenter(sprite), Vec2(312, 284));
  EXPECT_EQ(d.sceneClass(), "Probe");
  EXPECT_EQ(d.layer(), layer);
}

TEST(Driver, EachDriverHasAFreshWritableDirectoryRemovedAfterwards) {
  std::string dir;
  {
    engine::testing::Driver d;
    dir = d.writableDir();
    EXPECT_EQ(engine::FileUtils::instance().getWritablePath(), dir);
    EXPECT_TRUE(std::filesystem::is_directory(dir));
  }
  EXPECT_FALSE(std::filesystem::exists(dir));
}

}  // namespace
