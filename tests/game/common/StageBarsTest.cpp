// The stage bars in both styles.
#include <gtest/gtest.h>

#include <span>
#include <utility>
#include <vector>

#include "game/common/LayerFixture.h"
#include "common/StageBars.h"
#include "common/StageEnd.h"

namespace {

using commontest::LayerTest;
using engine::Vec2;

// Stages that end on exactly 100 rely on the float sum reaching it on the last increment only.
TEST_F(LayerTest, BarSumsReachTheirEndOnTheLastIncrement) {
  common::StageBars bars;
  bars.build(layer, 1);
  engine::ProgressTimer* bar = bars.bar(1);
  for (int i = 1; i <= 335; ++i) {
    common::StageBars::add(bar, 0.298507462686567);
    if (i == 334) {
      EXPECT_NEAR(bar->getPercentage(), 99.70f, 0.01f);
      EXPECT_NE(bar->getPercentage(), 100.0f);
    }
  }
  EXPECT_EQ(bar->getPercentage(), 100.0f);
  common::StageBars::add(bar, 0.3);
  EXPECT_EQ(bar->getPercentage(), 100.0f);  // clamped
  EXPECT_EQ(bars.bar(0), nullptr);
  EXPECT_EQ(bars.bar(2), nullptr);
}

// The car's frame: a top picture over the bars as the frame's child, drawn above them; it comes in
// over the stage's own time.
TEST_F(LayerTest, FrameCarriesItsTopAndComesInOverItsOwnTime) {
  common::StageBars bars;
  bars.build(layer, 1, {.at = {975.32f, 408.8f}, .framePark = {1200.0f, 478.8f}, .z = 0,
                        .topImage = "progress_framek.png", .topAt = {45, 150}, .topGlobalZ = 2});
  ASSERT_EQ(bars.frame()->getChildren().size(), 1u);
  engine::Node* top = bars.frame()->getChildren()[0];
  EXPECT_EQ(top->getPosition(), Vec2(45, 150));
  EXPECT_EQ(top->getGlobalZOrder(), 2.0f);
  bars.frameIn(0.0f, true, 0.5f);
  d.seconds(0.55f);
  EXPECT_EQ(bars.frame()->getPosition(), Vec2(975.32f, 408.8f));
}

TEST_F(LayerTest, FrameComesInAndGoesOutAndBack) {
  common::StageBars bars;
  bars.build(layer, 2);
  EXPECT_EQ(bars.frame()->getPosition(), Vec2(1992.45f, 318.0f));
  EXPECT_EQ(bars.bar(2)->getPosition(), Vec2(992.45f, 318.0f));
  bars.frameIn();
  d.seconds(1.1f);
  EXPECT_EQ(bars.frame()->getPosition(), Vec2(992.45f, 318.0f));
  bars.frameOut(true);
  bars.barOut(1);
  d.seconds(1.5f);
  EXPECT_GT(bars.frame()->getPosition().x, 1100.0f);  // out to the right
  d.seconds(1.7f);
  EXPECT_EQ(bars.bar(1)->getPosition(), Vec2(1492.45f, 318.0f));  // the bar stays out
  EXPECT_NEAR(bars.frame()->getPosition().x, 992.45f, 0.01f);      // the frame is back
}

TEST_F(LayerTest, APanelSlidesInAndOutAndIsEmptiedForTheNextStage) {
  common::StageBarPanel panel;
  panel.build(layer, {.panel = "progress_framek.png", .bar = "progress_bar_ink.png",
                      .top = "Pointerk.png", .parked = {-100, 400}, .shown = {40, 400},
                      .barAt = {5, 0}, .barZ = 10, .ease = common::BarEase::BackInOut});
  ASSERT_NE(panel.bar(), nullptr);
  EXPECT_EQ(panel.bar()->getParent(), panel.panel());
  EXPECT_EQ(panel.bar()->getLocalZOrder(), 10);
  EXPECT_EQ(panel.panel()->getChildren().size(), 2u);  // the bar and its top picture
  panel.slideIn(0.5f);
  d.seconds(0.4f);
  EXPECT_EQ(panel.panel()->getPosition(), Vec2(-100, 400));
  d.seconds(1.2f);
  EXPECT_NEAR(panel.panel()->getPositionX(), 40.0f, 0.01f);
  common::StageBars::add(panel.bar(), 60.0);
  panel.slideOut();
  panel.empty();
  d.seconds(1.1f);
  EXPECT_NEAR(panel.panel()->getPositionX(), -100.0f, 0.01f);
  EXPECT_EQ(panel.bar()->getPercentage(), 0.0f);
}

// A panel that comes in with one ease and leaves with another, emptied once it is parked.
TEST_F(LayerTest, APanelLeavesWithItsOwnEaseAndIsEmptiedWhenParked) {
  common::StageBarPanel panel;
  panel.build(layer, {.panel = "progress_framek.png", .bar = "progress_bar_ink.png",
                      .parked = {-100, 424}, .shown = {40, 424}, .outSeconds = 0.5f,
                      .ease = common::BarEase::BackInOut, .outEase = common::BarEase::None});
  panel.panel()->setPosition({40, 424});
  common::StageBars::add(panel.bar(), 100.0);
  panel.slideOutAndEmpty(0.5f);
  d.seconds(0.75f);
  EXPECT_NEAR(panel.panel()->getPositionX(), -30.0f, 6.0f);  // about half way: no ease
  EXPECT_EQ(panel.bar()->getPercentage(), 100.0f);
  d.seconds(0.3f);
  EXPECT_NEAR(panel.panel()->getPositionX(), -100.0f, 0.01f);
  EXPECT_EQ(panel.bar()->getPercentage(), 0.0f);
}

// Leaving: the sound as the slide starts, the bar emptied only once the panel is out.
TEST_F(LayerTest, APanelLeavesWithItsSoundAndEmptiesItsBarWhenOut) {
  common::StageBarPanel panel;
  panel.build(layer, common::tollivanBarPanel(400.0f));
  ASSERT_NE(panel.bar(), nullptr);
  EXPECT_EQ(panel.bar()->getLocalZOrder(), 10);
  EXPECT_EQ(panel.panel()->getPosition(), Vec2(-100, 400));
  panel.panel()->setPosition({23.44f, 400});
  panel.bar()->setPercentage(100.0f);
  panel.slideOutAndEmpty(1.0f, "tool_fly_back.mp3");
  d.seconds(0.95f);
  EXPECT_EQ(plays("tool_fly_back.mp3"), 0u);
  d.seconds(0.1f);
  EXPECT_EQ(plays("tool_fly_back.mp3"), 1u);
  EXPECT_EQ(panel.bar()->getPercentage(), 100.0f);
  d.seconds(0.5f);
  EXPECT_NEAR(panel.panel()->getPositionX(), -100.0f, 0.01f);
  EXPECT_EQ(panel.bar()->getPercentage(), 0.0f);
}

// The top picture may stand under the bar and never be seen (the garden's panel).
TEST_F(LayerTest, APanelsTopMayStandUnderTheBarUnseen) {
  common::StageBarPanel panel;
  panel.build(layer, {.panel = "progress_framek.png", .bar = "progress_bar_ink.png",
                      .top = "Pointerk.png", .parked = {-100, 400}, .shown = {40, 400},
                      .topZ = -1, .topScale = 0.0f});
  engine::Node* top = nullptr;
  for (engine::Node* child : panel.panel()->getChildren())
    if (child != panel.bar()) top = child;
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->getLocalZOrder(), -1);
  EXPECT_EQ(top->getScale(), 0.0f);
}

// The living room's panel: the bar and its top at their own local z, eased in, a plain move out
// (an eased way out would overshoot past the parking place first).
TEST_F(LayerTest, APanelCanEaseOnlyItsWayInAndLayerItsParts) {
  common::StageBarPanel panel;
  panel.build(layer, {.panel = "progress_framek.png", .bar = "progress_bar_ink.png",
                      .top = "Pointerk.png", .parked = {-100, 400}, .shown = {40, 400}, .barZ = 1,
                      .inSeconds = 0.7f, .outSeconds = 0.8f, .ease = common::BarEase::BackOut,
                      .outEase = common::BarEase::None, .topZ = 10});
  ASSERT_NE(panel.bar(), nullptr);
  EXPECT_EQ(panel.bar()->getLocalZOrder(), 1);
  EXPECT_EQ(panel.panel()->getChildren().back()->getLocalZOrder(), 10);
  panel.slideIn();
  d.seconds(0.5f);
  EXPECT_GT(panel.panel()->getPositionX(), 40.0f);  // back-out: past its place first
  d.seconds(0.3f);
  EXPECT_NEAR(panel.panel()->getPositionX(), 40.0f, 0.01f);
  panel.slideOut();
  d.seconds(0.4f);
  EXPECT_NEAR(panel.panel()->getPositionX(), -30.0f, 3.0f);  // half way, plainly
  d.seconds(0.5f);
  EXPECT_EQ(panel.panel()->getPosition(), Vec2(-100, 400));
}

// A panel that comes in only from out of view (a second entrance plays nothing, moves nothing),
// its sound with the move, its bar built at its own fill in the panel's middle, the in-view tag
// shown on the bar; out, emptied once parked.
TEST_F(LayerTest, APanelEntersOnceFromOutOfViewAndShowsItOnItsBar) {
  common::StageBarPanel panel;
  panel.build(layer, {.panel = "progress_framek.png", .bar = "progress_bar_ink.png",
                      .parked = {-100, 400}, .shown = {40, 400}, .ease = common::BarEase::BackOut,
                      .startPercent = 30.0f, .barCentred = true, .inViewTag = 10});
  ASSERT_NE(panel.bar(), nullptr);
  const engine::Size size = panel.panel()->getContentSize();
  EXPECT_EQ(panel.bar()->getPosition(), Vec2(size.width / 2, size.height / 2));
  EXPECT_EQ(panel.bar()->getPercentage(), 30.0f);
  EXPECT_FALSE(panel.inView());
  EXPECT_EQ(panel.bar()->getTag(), -1);
  panel.enter("tool_fly_back.mp3");
  d.seconds(0.5f);
  panel.enter("tool_fly_back.mp3");
  EXPECT_EQ(plays("tool_fly_back.mp3"), 1u);
  EXPECT_TRUE(panel.inView());
  EXPECT_EQ(panel.bar()->getTag(), 10);
  d.seconds(0.6f);
  EXPECT_NEAR(panel.panel()->getPositionX(), 40.0f, 0.01f);
  panel.exit("tool_fly_back.mp3");
  EXPECT_FALSE(panel.inView());
  EXPECT_EQ(panel.bar()->getTag(), -1);
  d.seconds(0.5f);
  EXPECT_EQ(panel.bar()->getPercentage(), 30.0f);  // full until parked
  d.seconds(0.6f);
  EXPECT_EQ(panel.panel()->getPosition(), Vec2(-100, 400));
  EXPECT_EQ(panel.bar()->getPercentage(), 0.0f);
  EXPECT_EQ(plays("tool_fly_back.mp3"), 2u);
  panel.enter("tool_fly_back.mp3");  // out again: it comes in again
  EXPECT_TRUE(panel.inView());
}

// The tool tray's slides: to the room's places, whatever ran stopped; emptied as it starts in,
// keeping its value on the way out; "in view" is the rooms' way only.
TEST_F(LayerTest, APanelSlidesToPlacesOfTheCallersOwn) {
  common::StageBarPanel panel;
  panel.build(layer, {.panel = "progress_framek.png", .bar = "progress_bar_ink.png",
                      .parked = {-900, 400}, .shown = {-900, 400}, .inSeconds = 0.5f,
                      .outSeconds = 0.5f, .startPercent = 100.0f});
  EXPECT_EQ(panel.bar()->getPercentage(), 100.0f);
  panel.slideInTo({60, 400});
  EXPECT_EQ(panel.bar()->getPercentage(), 0.0f);
  d.seconds(0.3f);
  panel.slideInTo({200, 400});  // the first slide stops where it stands
  d.seconds(0.55f);
  EXPECT_NEAR(panel.panel()->getPositionX(), 200.0f, 0.01f);
  panel.bar()->setPercentage(70.0f);
  panel.slideOutTo({-400, 400});
  d.seconds(0.55f);
  EXPECT_NEAR(panel.panel()->getPositionX(), -400.0f, 0.01f);
  EXPECT_EQ(panel.bar()->getPercentage(), 70.0f);
  EXPECT_FALSE(panel.inView());
}

// A panel whose back picture lies under the bar, built away from its parking place, its slides run
// as a stage end's moves: in, then out with a back-in ease and the row's next step once parked.
TEST_F(LayerTest, APanelsSlidesRunAsMovesAndTheWayOutEndsWithTheRowsNextStep) {
  common::StageBarPanel panel;
  panel.build(layer, {.panel = "progress_framek.png", .bar = "progress_bar_ink.png",
                      .top = "Pointerk.png", .parked = {-100, 400}, .shown = {40, 400},
                      .outSeconds = 0.5f, .outEase = common::BarEase::BackIn, .topZ = 0,
                      .topUnder = true, .builtAt = Vec2(-400, 400)});
  ASSERT_EQ(panel.panel()->getChildren().size(), 2u);
  EXPECT_NE(panel.panel()->getChildren()[0], panel.bar());  // the back picture first
  EXPECT_EQ(panel.panel()->getPosition(), Vec2(-400, 400));
  auto run = [](const common::NodeMove& move) {
    for (engine::Node* node : move.nodes) node->runAction(move.action);
  };
  run(panel.comeIn());
  d.seconds(1.05f);
  EXPECT_NEAR(panel.panel()->getPositionX(), 40.0f, 0.01f);
  float parkedAt = 0.0f;
  run(panel.goOut(engine::actions::call([&] { parkedAt = panel.panel()->getPositionX(); })));
  d.seconds(0.1f);
  EXPECT_GT(panel.panel()->getPositionX(), 40.0f);  // backing off first
  EXPECT_EQ(parkedAt, 0.0f);
  d.seconds(0.45f);
  EXPECT_NEAR(parkedAt, -100.0f, 0.01f);
}

}  // namespace
