// The Tollivan tool plate's helpers: the eased slide with its sound, the return to the plate and
// the pulse cue.
#include "common/ToolPlate.h"

#include <gtest/gtest.h>

#include "game/common/LayerFixture.h"

namespace {

using commontest::LayerTest;
using engine::Vec2;

TEST_F(LayerTest, APlateSlideWaitsThenPlaysItsSoundAsItMoves) {
  engine::Sprite* plate = box({1500, 66}, 100);
  plate->runAction(common::plateSlide({862.65f, 66}, 1.0f, common::kPlateInSound, 0.5f));
  d.seconds(0.45f);
  EXPECT_EQ(plays("panel_come.mp3"), 0u);
  EXPECT_EQ(plate->getPosition(), Vec2(1500, 66));
  d.seconds(0.1f);
  EXPECT_EQ(plays("panel_come.mp3"), 1u);
  d.seconds(1.0f);
  EXPECT_NEAR(plate->getPositionX(), 862.65f, 0.01f);
}

// A tool with a thumb hides on the plate and the thumb shows; one without stays in sight.
TEST_F(LayerTest, ReturnToPlateHidesTheToolAndShowsItsThumb) {
  engine::Sprite* plate = box({862, 66}, 100);
  engine::Sprite* tool = box({300, 300}, 40);
  engine::Sprite* thumb = box({860, 80}, 40);
  engine::Sprite* plug = box({400, 300}, 40);
  plate->setVisible(false);
  thumb->setVisible(false);
  tool->setVisible(true);
  plug->setVisible(true);
  common::returnToPlate(plate, tool, {860, 80}, thumb);
  common::returnToPlate(plate, plug, {865, 75}, nullptr);
  EXPECT_EQ(plays("return_tool.mp3"), 2u);
  EXPECT_TRUE(plate->isVisible());
  d.seconds(0.45f);
  EXPECT_TRUE(tool->isVisible());
  EXPECT_FALSE(thumb->isVisible());
  d.seconds(0.1f);
  EXPECT_FALSE(tool->isVisible());
  EXPECT_TRUE(thumb->isVisible());
  EXPECT_TRUE(plug->isVisible());
  EXPECT_EQ(plug->getPosition(), Vec2(865, 75));
  common::returnToPlate(plate, nullptr, {}, nullptr);  // a missing tool: only the sound
  EXPECT_EQ(plays("return_tool.mp3"), 3u);
}

TEST_F(LayerTest, ThePulseCueRunsOnEveryItemAndAPickStopsItAtScaleOne) {
  engine::Sprite* items[] = {box({100, 100}, 40), box({200, 100}, 40), nullptr};
  items[1]->setVisible(false);  // hidden ones pulse too
  common::pulseCue(items);
  d.seconds(0.5f);
  for (int k = 0; k < 2; ++k) EXPECT_NEAR(items[k]->getScale(), 0.9f, 0.01f) << k;
  common::stopPulseCue(items);
  d.seconds(0.3f);
  for (int k = 0; k < 2; ++k) EXPECT_EQ(items[k]->getScale(), 1.0f) << k;
}

}  // namespace
