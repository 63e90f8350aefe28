// The Tollivan tool plate's helpers: the eased slide with its sound, the return to the plate and
// the pulse cue.
#include "common/ToolPlate.h"

#include "common/HeldTool.h"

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

// The thumb-on-plate tool: picked off its thumb (the plate hidden), back on the plate at a release
// (the plate shown, eased home and hidden, the thumb shown as it lands), its loop stopped first.
TEST_F(LayerTest, AThumbOnPlateToolIsPickedOffThePlateAndGoesBackToIt) {
  engine::Sprite* plate = box({862, 66}, 100);
  engine::Sprite* thumb = box({860, 80}, 40);
  engine::Sprite* tool = box({860, 80}, 40);
  tool->setVisible(false);
  common::HeldTool held;
  held.bindOnPlate({.waits = 1, .home = {870, 90}, .back = common::ToolReturn::ToPlate,
                    .loop = "towel_use.mp3", .pickSound = "button_touch.mp3"},
                   tool, thumb, plate);
  int state = 1;
  ASSERT_TRUE(held.pick(state, {860, 80}));
  EXPECT_EQ(state, 2);
  EXPECT_FALSE(plate->isVisible());
  EXPECT_FALSE(thumb->isVisible());
  EXPECT_TRUE(tool->isVisible());
  EXPECT_EQ(plays("button_touch.mp3"), 1u);
  held.carry(state, {400, 300});
  held.release(state);
  EXPECT_EQ(state, 1);
  EXPECT_EQ(d.count("sound", "stop"), 1u);
  EXPECT_EQ(plays("return_tool.mp3"), 1u);
  EXPECT_EQ(plays(common::kToolBackSound), 0u);  // the plate's own sound, not the tool-back one
  EXPECT_TRUE(plate->isVisible());
  d.seconds(0.45f);
  EXPECT_TRUE(tool->isVisible());
  EXPECT_FALSE(thumb->isVisible());
  d.seconds(0.1f);
  EXPECT_EQ(tool->getPosition(), Vec2(870, 90));
  EXPECT_FALSE(tool->isVisible());
  EXPECT_TRUE(thumb->isVisible());
}

// A tool that waits as itself and goes back to where its thumb stands by the release; with no
// plate its pick leaves the plate alone.
TEST_F(LayerTest, AThumbOnPlateToolGoesBackToItsThumbOrStaysInSight) {
  engine::Sprite* plate = box({862, 66}, 100);
  engine::Sprite* thumb = box({1500, 80}, 40);
  engine::Sprite* tool = box({860, 80}, 40);
  engine::Sprite* tub = box({700, 80}, 40);
  tub->setVisible(true);
  common::HeldTool atThumb, itself;
  atThumb.bindOnPlate({.waits = 3, .back = common::ToolReturn::ToPlate, .homeAtThumb = true},
                      tool, thumb, plate);
  itself.bindOnPlate({.waits = 3, .home = {710, 85}, .back = common::ToolReturn::ToPlate}, tub,
                     nullptr, nullptr);
  thumb->setPosition({880, 70});  // it came onto the plate after the binding
  int state = 3;
  ASSERT_TRUE(atThumb.pick(state, {880, 70}));
  atThumb.release(state);
  d.seconds(0.6f);
  EXPECT_EQ(tool->getPosition(), Vec2(880, 70));
  ASSERT_TRUE(itself.pick(state, {700, 80}));
  plate->setVisible(true);
  EXPECT_TRUE(tub->isVisible());
  itself.release(state);
  d.seconds(0.6f);
  EXPECT_EQ(tub->getPosition(), Vec2(710, 85));
  EXPECT_TRUE(tub->isVisible());
  EXPECT_TRUE(plate->isVisible());
}

// The rows of a plate tool: the world's click, the rub loop waiting for the first rub, the working
// tip at its offset, and back to its place on the plate or to where its thumb stands.
TEST_F(LayerTest, ThePlateToolRowsClickAndGoBackToThePlateOrToTheThumb) {
  engine::Sprite* thumb = box({880, 70}, 40);
  engine::Sprite* tool = box({880, 70}, 40);
  engine::Sprite* tip = box({0, 0}, 10);
  common::HeldTool onPlate, toThumb;
  onPlate.bindOnPlate(common::plateToolRow(2, {870, 90}, "towel_use.mp3", {0, -50}), tool, thumb,
                      nullptr, tip);
  toThumb.bindOnPlate(common::thumbToolRow(2), tool, thumb, nullptr);
  int state = 2;
  ASSERT_TRUE(onPlate.pick(state, {880, 70}));
  EXPECT_EQ(plays("button_touch.mp3"), 1u);
  EXPECT_EQ(d.count("sound", "pause"), 1u);
  onPlate.carry(state, {400, 300});
  EXPECT_EQ(tip->getPosition(), Vec2(400, 250));
  onPlate.release(state);
  d.seconds(0.6f);
  EXPECT_EQ(tool->getPosition(), Vec2(870, 90));
  thumb->setPosition({820, 60});
  ASSERT_TRUE(toThumb.pick(state, {820, 60}));
  toThumb.release(state);
  d.seconds(0.6f);
  EXPECT_EQ(tool->getPosition(), Vec2(820, 60));
}

// A stage end's hand-off: the used pair leaves the plate, the next pair comes onto it, the plate
// slides out and in with its sounds.
TEST_F(LayerTest, AStageEndHandsThePlateToTheNextTool) {
  engine::Sprite* plate = box({900, 66}, 100);
  engine::Sprite* thumb = box({900, 80}, 40);
  engine::Sprite* tool = box({500, 300}, 40);
  engine::Sprite* nextThumb = box({1500, 80}, 40);
  engine::Sprite* nextTool = box({1500, 90}, 40);
  thumb->setVisible(false);
  tool->setVisible(true);
  common::HeldTool used, next;
  used.bindOnPlate({.waits = 1, .back = common::ToolReturn::ToPlate}, tool, thumb, plate);
  next.bindOnPlate({.waits = 3, .back = common::ToolReturn::ToPlate}, nextTool, nextThumb, plate);
  const common::ToolPlate toolPlate{plate, {1500, 66}};
  used.leavePlate(0.5f, {905, 90}, {1500, 57}, 1.0f, 0.5f, {1500, 80});
  toolPlate.slideOut(2.0f);
  toolPlate.slideIn(3.0f, {909, 66});
  next.comeOntoPlate(3.0f, {905, 80}, {910, 90});
  d.seconds(0.7f);
  EXPECT_TRUE(tool->isVisible());  // on its way to its spot on the plate
  d.seconds(0.5f);
  EXPECT_FALSE(tool->isVisible());
  EXPECT_TRUE(thumb->isVisible());
  d.seconds(0.85f);
  EXPECT_EQ(plays(common::kPlateOutSound), 1u);  // the plate leaves 2 s in
  EXPECT_EQ(tool->getPosition(), Vec2(1500, 57));
  EXPECT_EQ(thumb->getPosition(), Vec2(1500, 80));
  d.seconds(1.0f);
  EXPECT_EQ(plays(common::kPlateInSound), 1u);
  d.seconds(1.1f);
  EXPECT_NEAR(plate->getPositionX(), 909.0f, 0.01f);
  EXPECT_NEAR(nextThumb->getPositionX(), 905.0f, 0.01f);
  EXPECT_NEAR(nextTool->getPositionX(), 910.0f, 0.01f);
}

}  // namespace
