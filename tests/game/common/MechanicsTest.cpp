// The shared mechanisms of the scene frame, on small fixtures.
#include <gtest/gtest.h>

#include <span>
#include <utility>
#include <vector>

#include "common/HintHand.h"
#include "common/DragGroup.h"
#include "common/HeldTool.h"
#include "common/Kit.h"
#include "common/RubStage.h"
#include "common/StageBars.h"
#include "engine/engine.h"
#include "engine/testing.h"

namespace {

using engine::Vec2;

// Gives each test a new driver and a running scene with one empty layer, with one frame stepped
// before the test body begins. The tests put their bars, boxes and hands on that layer. Motions
// advance only when a test steps the driver, while rubbing, picking and placing take effect within
// the call itself, so those tests step no time.
struct CommonTest : ::testing::Test {
  engine::testing::Driver d;
  engine::Layer* layer = nullptr;

  void SetUp() override {
    engine::Scene* scene = engine::Scene::create();
    layer = engine::Layer::create();
    scene->addChild(layer);
    engine::Director::instance().runWithScene(scene);
    d.frames(1);
  }
  // The wanted size becomes a scale on both axes: 20 gives 0.5 and 40 gives 1.
  engine::Sprite* box(Vec2 at, float size) {
    auto* s = common::addHitSprite(layer, at, size / 40.0f, size / 40.0f, 0);  // 40-unit image
    return s;
  }
};

// Stages that end on exactly 100 rely on the float sum reaching it on the last increment only.
TEST_F(CommonTest, BarSumsReachTheirEndOnTheLastIncrement) {
  common::StageBars bars;
  bars.build(layer, 1);
  engine::ProgressTimer* bar = bars.bar(1);
  // The increment is 100 / 335 cut to fifteen decimals, so the exact product stays a hair under
  // 100. The end check is an exact comparison because the stage end depends on the rounded sum
  // landing on 100. After 334 steps the bar must still read about 99.70, or a stage would end one
  // step early.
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
  // Bars count from 1, so with one bar built both 0 and 2 are out of range and give null.
  EXPECT_EQ(bars.bar(0), nullptr);
  EXPECT_EQ(bars.bar(2), nullptr);
}

TEST_F(CommonTest, FrameComesInAndGoesOutAndBack) {
  common::StageBars bars;
  bars.build(layer, 2);
  // The frame is built 1000 to the right of its resting x of 992.45, while the bars already stand
  // at rest.
  EXPECT_EQ(bars.frame()->getPosition(), Vec2(1992.45f, 318.0f));
  EXPECT_EQ(bars.bar(2)->getPosition(), Vec2(992.45f, 318.0f));
  bars.frameIn();
  d.seconds(1.1f);
  EXPECT_EQ(bars.frame()->getPosition(), Vec2(992.45f, 318.0f));
  bars.frameOut(true);
  // Started in the same moment as the frame's trip, yet the two end differently: the frame returns
  // to 992.45, the bar stops 500 further right at 1492.45.
  bars.barOut(1);
  d.seconds(1.5f);
  EXPECT_GT(bars.frame()->getPosition().x, 1100.0f);  // out to the right
  d.seconds(1.7f);
  EXPECT_EQ(bars.bar(1)->getPosition(), Vec2(1492.45f, 318.0f));  // the bar stays out
  EXPECT_NEAR(bars.frame()->getPosition().x, 992.45f, 0.01f);      // the frame is back
}

TEST_F(CommonTest, RubLowersEveryMetPatchDownToTheFloor) {
  common::StageBars bars;
  bars.build(layer, 1);
  auto* head = box({100, 100}, 20);
  engine::Node* near = box({110, 100}, 40);
  engine::Node* alsoNear = box({90, 105}, 40);
  engine::Node* far = box({400, 400}, 40);
  // One step above the floor of 10, so the first rub brings this patch to the floor and the second
  // finds nothing left to lower.
  alsoNear->setOpacity(11);
  common::HeldTool tool;
  tool.bind({}, head);
  common::RubStage stage;
  stage.bind({.kind = common::RubKind::Fade, .bar = 1, .share = 2.0, .floor = 10, .stepDown = 1},
             {near, alsoNear, far}, bars.bar(1), &tool);
  // The result counts the patches lowered, not those bound. Each one adds the share of 2.0 to the
  // bar, hence 4.0 for two.
  EXPECT_EQ(stage.rub(), 2);
  EXPECT_EQ(near->getOpacity(), 254);
  EXPECT_EQ(alsoNear->getOpacity(), 10);
  EXPECT_EQ(far->getOpacity(), 255);
  EXPECT_FLOAT_EQ(bars.bar(1)->getPercentage(), 4.0f);
  EXPECT_EQ(stage.rub(), 1);  // 10 is the floor
  // Wiped patches are reported by their index in the bound list, where alsoNear is 1.
  EXPECT_EQ(stage.takeWiped(), (std::vector<size_t>{1}));
  EXPECT_EQ(alsoNear->getOpacity(), 11);  // parked just above the floor, so it goes once
  EXPECT_EQ(alsoNear->getPosition(), common::RubStage::kParked);
  EXPECT_TRUE(stage.takeWiped().empty());
}

TEST_F(CommonTest, OverlappingItemsAreTakenTogetherAndPlacedOnTheirOwn) {
  common::DragGroup group;
  auto* a = box({100, 100}, 40);
  auto* b = box({110, 100}, 40);
  auto* c = box({300, 300}, 40);
  group.add(a, a->getPosition());
  group.add(b, b->getPosition());
  group.add(c, c->getPosition());
  auto* target = box({600, 100}, 40);
  std::vector<size_t> picked, placed, returned;
  // The boxes of a and b overlap around x 105, so one touch takes both, and the callback hears
  // them in the order they were added.
  EXPECT_EQ(group.pickAt({105, 100}, [&](size_t i) { picked.push_back(i); }), 2);
  EXPECT_EQ(picked, (std::vector<size_t>{0, 1}));
  // Held items go to the finger's point itself, so a and b lose the 10 units that lay between
  // them.
  group.follow({400, 400}, target, [&](size_t i) { placed.push_back(i); });
  EXPECT_EQ(a->getPosition(), Vec2(400, 400));
  EXPECT_EQ(b->getPosition(), Vec2(400, 400));
  EXPECT_TRUE(placed.empty());
  // The finger is 20 short of the target's centre, which is near enough: both held items are
  // placed by this one call.
  group.follow({580, 100}, target, [&](size_t i) { placed.push_back(i); });
  EXPECT_EQ(placed, (std::vector<size_t>{0, 1}));
  // c is still waiting, so nothing is closed yet.
  EXPECT_FALSE(group.closeIfAllPlaced());
  group.pickAt({300, 300}, [](size_t) {});
  // Only held items are released: a and b are already placed and are not reported. c goes back to
  // Waiting, which is what lets it be picked again below.
  group.releaseHeld([&](size_t i) { returned.push_back(i); });
  EXPECT_EQ(returned, (std::vector<size_t>{2}));
  EXPECT_EQ(group[2].state, common::DragGroup::Waiting);
  group.pickAt({300, 300}, [](size_t) {});
  group.follow({600, 100}, target, [](size_t) {});
  EXPECT_TRUE(group.closeIfAllPlaced());
  EXPECT_FALSE(group.closeIfAllPlaced());  // closed items never pass again
  EXPECT_EQ(group[0].state, common::DragGroup::Closed);
}

// Items picked one at a time and dropped on the first free spot of their own list; the first
// landing ends the move, so the items after it stay where they were.
TEST_F(CommonTest, FirstPickAndFirstFreeSpot) {
  common::DragGroup group;
  EXPECT_FALSE(group.allIn(common::DragGroup::Waiting));  // an empty group is never complete
  auto* a = box({100, 100}, 40);
  auto* b = box({110, 100}, 40);
  group.add(a, a->getPosition());
  group.add(b, b->getPosition());
  EXPECT_TRUE(group.allIn(common::DragGroup::Waiting));
  EXPECT_EQ(group.pickFirstAt({105, 100}), 0);  // only the first of two under the finger
  EXPECT_EQ(group[1].state, common::DragGroup::Waiting);
  // a is held by now and no longer waiting, so the same point yields b; after that nothing is left
  // to pick and the result is -1.
  EXPECT_EQ(group.pickFirstAt({105, 100}), 1);
  EXPECT_EQ(group.pickFirstAt({105, 100}), -1);

  engine::Node* spotsOfA[] = {box({300, 300}, 40), box({500, 300}, 40)};
  // A box of its own at the same place as the second spot of a. One finger position thus meets
  // both lists, as index 1 for a and index 0 for b.
  engine::Node* spotsOfB[] = {box({500, 300}, 40)};
  auto spotsOf = [&](size_t i) {
    // The spans only view the local arrays, which must outlive each call that uses them.
    return i == 0 ? std::span<engine::Node* const>(spotsOfA) : std::span<engine::Node* const>(spotsOfB);
  };
  std::vector<std::pair<size_t, size_t>> landed;
  auto onPlace = [&](size_t i, size_t spot) { landed.emplace_back(i, spot); };
  // No spot is met here, so both held items simply follow the finger and the result is false.
  EXPECT_FALSE(group.followToFirstSpot({200, 200}, spotsOf, onPlace));
  EXPECT_EQ(b->getPosition(), Vec2(200, 200));
  EXPECT_TRUE(group.followToFirstSpot({500, 300}, spotsOf, onPlace));
  EXPECT_EQ(landed, (std::vector<std::pair<size_t, size_t>>{{0, 1}}));
  EXPECT_EQ(b->getPosition(), Vec2(200, 200));  // not moved on the landing move
  // The same point again: a is placed and out of the way, so b now gets its turn and lands on spot
  // 0 of its own list.
  EXPECT_TRUE(group.followToFirstSpot({500, 300}, spotsOf, onPlace));
  EXPECT_EQ(landed.back(), (std::pair<size_t, size_t>{1, 0}));
  EXPECT_TRUE(group.allIn(common::DragGroup::Placed));
}

TEST_F(CommonTest, HintHandRunsItsRowAndIgnoresStepsWithoutOne) {
  common::HintHand hand;
  hand.build(layer);
  // Rows are looked up by their first field, the step, not by their place in the array; step 4 has
  // none, so the hand stays hidden.
  const common::HintRow rows[] = {
      {3, common::HintKind::Drag, {100, 100}, {300, 100}},
      {5, common::HintKind::Tap, {500, 500}},
      {6, common::HintKind::PressAndSlide, {100, 600}, {100, 400}},
  };
  EXPECT_FALSE(hand.showFor(4, rows));
  EXPECT_FALSE(hand.node()->isVisible());
  EXPECT_TRUE(hand.showFor(3, rows));
  d.frames(2);
  EXPECT_TRUE(hand.node()->isVisible());
  d.seconds(0.5f);
  // The drag covers 200 units in a second, so the tolerance of 10 is 0.05 s of travel, which
  // leaves room for the two frames stepped before.
  EXPECT_NEAR(hand.node()->getPositionX(), 200.0f, 10.0f);  // half way in 1 s
  hand.showFor(5, rows);
  // 0.7 s falls 0.2 s into the hidden half of the blink. The exact position below also shows that
  // the drag no longer moves the hand.
  d.seconds(0.7f);
  EXPECT_FALSE(hand.node()->isVisible());  // the tap blinks: shown 0.5 s, hidden 0.5 s
  EXPECT_EQ(hand.node()->getPosition(), Vec2(500, 500));
  EXPECT_FLOAT_EQ(hand.node()->getRotation(), 90.0f);
  hand.showFor(6, rows);
  d.seconds(0.5f);
  EXPECT_LT(hand.node()->getScale(), 0.95f);  // pressing, in place
  EXPECT_EQ(hand.node()->getPosition(), Vec2(100, 600));
  // 1.6 s into the row the press is over and the slide from y 600 to 400 has ended, but the hand
  // has not yet been hidden for another loop.
  d.seconds(1.1f);
  EXPECT_NEAR(hand.node()->getPositionY(), 400.0f, 0.5f);  // slid, still shown
  EXPECT_TRUE(hand.node()->isVisible());
  hand.hide();
  // A full second is stepped so that a motion still running after hide would have time to show the
  // hand again.
  d.seconds(1.0f);
  EXPECT_FALSE(hand.node()->isVisible());
}

}  // namespace
