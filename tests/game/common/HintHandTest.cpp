// The hint hand and its motions.
#include <gtest/gtest.h>

#include <span>
#include <utility>
#include <vector>

#include "game/common/LayerFixture.h"
#include "common/HintHand.h"

namespace {

using commontest::LayerTest;
using engine::Vec2;

TEST_F(LayerTest, HintHandRunsItsRowAndIgnoresStepsWithoutOne) {
  common::HintHand hand;
  hand.build(layer);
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
  EXPECT_NEAR(hand.node()->getPositionX(), 200.0f, 10.0f);  // half way in 1 s
  hand.showFor(5, rows);
  d.seconds(0.7f);
  EXPECT_FALSE(hand.node()->isVisible());  // the tap blinks: shown 0.5 s, hidden 0.5 s
  EXPECT_EQ(hand.node()->getPosition(), Vec2(500, 500));
  EXPECT_FLOAT_EQ(hand.node()->getRotation(), 90.0f);
  hand.showFor(6, rows);
  d.seconds(0.5f);
  EXPECT_LT(hand.node()->getScale(), 0.95f);  // pressing, in place
  EXPECT_EQ(hand.node()->getPosition(), Vec2(100, 600));
  d.seconds(1.1f);
  EXPECT_NEAR(hand.node()->getPositionY(), 400.0f, 0.5f);  // slid, still shown
  EXPECT_TRUE(hand.node()->isVisible());
  hand.hide();
  d.seconds(1.0f);
  EXPECT_FALSE(hand.node()->isVisible());
}

// The other worlds' motions: a bob never hides, a drag may wait before and after its move, a row's
// turn and global z stay for the rows after it, a path goes through its points.
TEST_F(LayerTest, BobDragWithPausesPathAndStickyTurn) {
  common::HintHand hand;
  hand.build(layer, {.image = "Pointerk.png", .at = {0, 0}, .rotation = 0, .z = 20, .flippedY = true});
  EXPECT_TRUE(hand.node()->isFlippedY());
  const Vec2 path[] = {{200, 100}, {200, 300}};
  const common::HintRow rows[] = {
      {1, common::HintKind::Bob, {100, 100}, {100, 110}, {.move = 0.5f, .back = 0.5f}, 180.0f, 1.0f},
      {2, common::HintKind::Drag, {100, 100}, {300, 100},
       {.lead = 0.5f, .move = 1.0f, .pause = 0.5f, .back = 0.1f, .tail = 0.5f}},
      {3, common::HintKind::Path, {100, 100}, {}, {.move = 0.5f, .back = 0.5f}, {}, {}, path},
  };
  hand.showFor(1, rows);
  EXPECT_TRUE(hand.node()->isVisible());
  d.seconds(0.5f);
  EXPECT_NEAR(hand.node()->getPositionY(), 110.0f, 0.5f);
  EXPECT_FLOAT_EQ(hand.node()->getRotation(), 180.0f);
  EXPECT_FLOAT_EQ(hand.node()->getGlobalZOrder(), 1.0f);
  d.seconds(0.5f);
  EXPECT_TRUE(hand.node()->isVisible());

  hand.showFor(2, rows);
  d.seconds(0.4f);
  EXPECT_EQ(hand.node()->getPosition(), Vec2(100, 100));  // still waiting before the move
  d.seconds(1.3f);
  EXPECT_NEAR(hand.node()->getPositionX(), 300.0f, 0.5f);  // there, pausing, shown
  EXPECT_TRUE(hand.node()->isVisible());
  d.seconds(0.5f);
  EXPECT_FALSE(hand.node()->isVisible());  // hidden on the way back
  EXPECT_FLOAT_EQ(hand.node()->getRotation(), 180.0f);  // the earlier turn stays

  hand.showFor(3, rows);
  d.seconds(0.55f);
  EXPECT_NEAR(hand.node()->getPositionX(), 200.0f, 0.5f);  // at the first point, on to the next
  EXPECT_LT(hand.node()->getPositionY(), 120.0f);
  d.seconds(0.4f);
  EXPECT_GT(hand.node()->getPositionY(), 250.0f);
  EXPECT_TRUE(hand.node()->isVisible());
  d.seconds(0.1f);
  EXPECT_FALSE(hand.node()->isVisible());  // past the last point: hidden on the way back
}

}  // namespace

namespace {

// A path whose legs have times of their own: the first leg in 1 s, the second in 0.2 s; the legs
// without a time take the row's move.
TEST_F(LayerTest, PathLegsMayHaveTimesOfTheirOwn) {
  common::HintHand hand;
  hand.build(layer, {.image = "Pointerk.png", .at = {0, 0}, .rotation = 0, .z = 0});
  const Vec2 path[] = {{300, 100}, {300, 200}, {100, 200}};
  const float seconds[] = {1.0f, 0.2f};
  hand.show({1, common::HintKind::Path, {100, 100}, {}, {.move = 0.5f, .back = 0.3f}, {}, {}, path,
             0.0f, {}, seconds});
  d.seconds(0.5f);
  EXPECT_NEAR(hand.node()->getPositionX(), 200.0f, 5.0f);  // half way along the 1 s leg
  d.seconds(0.75f);
  EXPECT_NEAR(hand.node()->getPositionY(), 200.0f, 0.5f);  // the 0.2 s leg is done
  d.seconds(0.2f);
  EXPECT_NEAR(hand.node()->getPositionX(), 200.0f, 10.0f);  // half way along the 0.5 s leg
}

// Legs run from where the hand stands, forever, never hidden by the motion; a late show leaves
// the hand as it was until then, a show at 0 shows it at once.
TEST_F(LayerTest, LegsRunFromWhereTheHandStandsAndShowWhenAsked) {
  common::HintHand hand;
  hand.build(layer, {.image = "Pointerk.png", .at = {100, 100}, .rotation = 0, .z = 0});
  const Vec2 legs[] = {{300, 100}, {100, 100}};
  hand.show({.step = 0, .kind = common::HintKind::Legs, .from = {900, 900},
             .timing = {.showAfter = 1.5f}, .path = legs, .keepsPlace = true});
  d.seconds(0.5f);
  EXPECT_NEAR(hand.node()->getPositionX(), 200.0f, 10.0f);  // from where it stood, 1 s a leg
  EXPECT_FALSE(hand.node()->isVisible());
  d.seconds(1.1f);
  EXPECT_TRUE(hand.node()->isVisible());
  d.seconds(0.4f);
  EXPECT_NEAR(hand.node()->getPositionX(), 100.0f, 10.0f);  // the last leg ends the loop
  d.seconds(0.5f);
  EXPECT_TRUE(hand.node()->isVisible());  // and the next begins, still shown
  EXPECT_NEAR(hand.node()->getPositionX(), 200.0f, 10.0f);
  hand.hide();
  hand.show({.step = 0, .kind = common::HintKind::Legs, .from = {500, 500},
             .timing = {.move = 0.2f}, .path = legs});
  EXPECT_TRUE(hand.node()->isVisible());  // shown at once, at its start
  EXPECT_EQ(hand.node()->getPosition(), Vec2(500, 500));
}

// A hand the scene made itself runs rows as it is; Legs hidden on the last leg: shown on the way
// out, hidden on the way back, shown again as the next loop starts.
TEST_F(LayerTest, AnAdoptedHandsLegsMayHideOnTheWayBack) {
  engine::Sprite* own = engine::Sprite::create("Pointerk.png");
  layer->addChild(own, 7);
  own->setScale(0.5f);
  common::HintHand hand;
  hand.adopt(own);
  const Vec2 legs[] = {{300, 100}, {100, 100}};
  const float seconds[] = {0.7f, 0.3f};
  hand.show({.step = 1, .kind = common::HintKind::Legs, .from = {100, 100}, .rotation = -90.0f,
             .path = legs, .pathSeconds = seconds, .hiddenOnLastLeg = true});
  EXPECT_EQ(hand.node(), own);
  EXPECT_TRUE(own->isVisible());
  EXPECT_FLOAT_EQ(own->getRotation(), -90.0f);
  EXPECT_FLOAT_EQ(own->getScale(), 0.5f);
  d.seconds(0.5f);
  EXPECT_TRUE(own->isVisible());
  d.seconds(0.35f);  // on the way back
  EXPECT_FALSE(own->isVisible());
  EXPECT_LT(own->getPositionX(), 300.0f);
  d.seconds(0.3f);  // the next loop
  EXPECT_TRUE(own->isVisible());
  EXPECT_GT(own->getPositionX(), 100.0f);
  hand.hide();
  EXPECT_FALSE(own->isVisible());
  EXPECT_EQ(own->getNumberOfRunningActions(), 0u);
}

// The opacity-shown kinds run their passes after the lead, then fade out and park: a faded drag
// (upright, its flourish at the target, shown at its own opacity) beside a hint already running,
// a blink in place, a press that stays shown; park stops them all.
TEST_F(LayerTest, FadedPassesRunTheirCountThenParkAndAPressStaysShown) {
  engine::Sprite* own = engine::Sprite::create("Pointerk.png");
  layer->addChild(own);
  common::HintHand hand;
  hand.adopt(own);
  const Vec2 parked{5000, 5000};
  hand.show({.step = 0, .kind = common::HintKind::FadedDrag, .from = {100, 100}, .to = {300, 100},
             .timing = {.lead = 0.5f}, .rotation = 45.0f, .passes = 2u, .parkAt = parked,
             .scale = 0.5f, .shownOpacity = 150, .upright = true,
             .flourish = common::HintFlourish::Rock});
  EXPECT_FLOAT_EQ(own->getScale(), 0.5f);
  d.seconds(0.4f);
  EXPECT_FLOAT_EQ(own->getRotation(), 45.0f);  // the lead: as it was placed
  d.seconds(0.6f);
  EXPECT_EQ(own->getOpacity(), 150);
  EXPECT_FLOAT_EQ(own->getRotation(), 0.0f);
  EXPECT_GT(own->getPositionX(), 150.0f);
  d.seconds(1.1f);  // rocking at the target
  EXPECT_NE(own->getRotation(), 0.0f);
  EXPECT_EQ(own->getPosition(), Vec2(300, 100));
  hand.show({.step = 0, .kind = common::HintKind::FadedBlink, .from = {700, 700},
             .timing = {.move = 0.5f}, .passes = 1u, .keepsRunning = true});
  EXPECT_GT(own->getNumberOfRunningActions(), 1u);  // the drag runs on beside it
  d.seconds(6.0f);  // both counts done
  EXPECT_EQ(own->getPosition(), parked);
  EXPECT_EQ(own->getOpacity(), 0);
  EXPECT_EQ(own->getNumberOfRunningActions(), 0u);

  hand.show({.step = 0, .kind = common::HintKind::Press, .from = {400, 400},
             .timing = {.lead = 0.3f}, .amount = 1.0f, .passes = 3u});
  EXPECT_EQ(own->getOpacity(), 0);  // hidden through the lead
  d.seconds(0.5f);
  EXPECT_EQ(own->getOpacity(), 255);
  EXPECT_LT(own->getScale(), 1.0f);  // pressing
  d.seconds(2.0f);
  EXPECT_EQ(own->getOpacity(), 255);  // left shown, in place
  EXPECT_EQ(own->getPosition(), Vec2(400, 400));
  hand.park(parked);
  EXPECT_EQ(own->getOpacity(), 0);
  EXPECT_EQ(own->getPosition(), parked);
}

// A bob whose second move goes elsewhere than its start: the first cycle rests, the later ones
// rise back and dip again.
TEST_F(LayerTest, BobMayComeBackToAPointOfItsOwn) {
  common::HintHand hand;
  hand.build(layer, {.image = "Pointerk.png", .at = {0, 0}, .rotation = 0, .z = 0});
  const common::HintRow row{1, common::HintKind::Bob, {100, 100}, {100, 100},
                            {.move = 1.0f, .back = 1.0f}, {}, {}, {}, 0.0f, Vec2{100, 80}};
  hand.show(row);
  d.seconds(0.5f);
  EXPECT_EQ(hand.node()->getPosition(), Vec2(100, 100));  // the first second rests
  d.seconds(1.0f);
  EXPECT_NEAR(hand.node()->getPositionY(), 90.0f, 1.0f);  // half way down
  d.seconds(1.0f);
  EXPECT_NEAR(hand.node()->getPositionY(), 90.0f, 1.0f);  // the next first move rises back
}

// A pulse that stays where the hand was left, and a drag whose loop starts late: the hand waits
// hidden, and stopping it in the meantime stops the start as well.
TEST_F(LayerTest, HintHandPulsesInPlaceAndStartsADragLate) {
  common::HintHand hand;
  hand.build(layer);
  const common::HintRow rows[] = {
      {.step = 1, .kind = common::HintKind::Pulse, .from = {},
       .timing = {.move = 0.3f, .back = 0.3f}, .amount = 0.95f, .keepsPlace = true},
      {2, common::HintKind::Drag, {100, 100}, {300, 100},
       {.move = 0.6f, .pause = 0.2f, .back = 0.6f, .startAfter = 0.1f}},
  };
  hand.node()->setPosition(640, 480);
  hand.showFor(1, rows);
  d.seconds(0.3f);
  EXPECT_EQ(hand.node()->getPosition(), Vec2(640, 480));
  EXPECT_TRUE(hand.node()->isVisible());
  EXPECT_NEAR(hand.node()->getScale(), 0.95f, 0.01f);
  hand.showFor(2, rows);
  EXPECT_FALSE(hand.node()->isVisible());
  EXPECT_EQ(hand.node()->getPosition(), Vec2(100, 100));
  d.seconds(0.4f);
  EXPECT_TRUE(hand.node()->isVisible());
  EXPECT_GT(hand.node()->getPositionX(), 100.0f);
  hand.showFor(2, rows);
  hand.hide();
  d.seconds(0.5f);
  EXPECT_FALSE(hand.node()->isVisible());  // the pending start went with the stop
  EXPECT_EQ(hand.node()->getPosition(), Vec2(100, 100));
}

}  // namespace

// The bathroom's path: out, a wait, hidden back, a wait, then shown again before the next run; the
// bob row sways 10 above and below its point once shown.
TEST_F(LayerTest, BathroomPathShowsTheHandAgainAtTheEndAndTheBobSwaysBothWays) {
  common::HintHand hand;
  hand.build(layer);
  hand.show({0, common::HintKind::Drag, {100, 100}, {300, 100}, common::kBathHandPointerTiming});
  d.seconds(1.2f);  // 0.5 out, 0.5 there, 0.1 back, into the 0.5 wait
  EXPECT_FALSE(hand.node()->isVisible());
  EXPECT_EQ(hand.node()->getPosition(), Vec2(100, 100));
  d.seconds(0.5f);  // shown again for the last 0.5 s of the 2.1 s cycle
  EXPECT_TRUE(hand.node()->isVisible());
  EXPECT_EQ(hand.node()->getPosition(), Vec2(100, 100));

  hand.show(common::bobRow({200, 200}, 1.0f));
  d.seconds(0.5f);
  EXPECT_FALSE(hand.node()->isVisible());
  EXPECT_NEAR(hand.node()->getPositionY(), 210.0f, 1.0f);  // the first 0.5 s move, up
  d.seconds(0.5f);
  EXPECT_NEAR(hand.node()->getPositionY(), 190.0f, 1.0f);  // then down
  d.frames(2);
  EXPECT_TRUE(hand.node()->isVisible());
}

namespace {

// The kitchen's one-pass drags: each pass is an action of its own started every few seconds, so a
// new pass begins while the one before still runs; the hand hides before each wait (or not).
TEST_F(LayerTest, RestartedOnePassDragsOverlap) {
  common::HintHand hand;
  hand.build(layer);
  const common::HintTiming passes{.move = 0.7f, .pause = 0.5f, .back = 0.1f, .tail = 0.5f,
                                  .reshownTail = 0.3f, .restartEvery = 1.3f};
  hand.show({0, common::HintKind::Drag, {100, 100}, {300, 100}, passes});
  d.frames(1);
  EXPECT_FALSE(hand.node()->isVisible());  // hidden for the first 1.3 s
  d.seconds(1.2f);
  EXPECT_FALSE(hand.node()->isVisible());
  EXPECT_EQ(hand.node()->getPosition(), Vec2(100, 100));
  d.seconds(0.5f);
  EXPECT_TRUE(hand.node()->isVisible());  // the first pass runs
  EXPECT_GT(hand.node()->getPositionX(), 150.0f);
  d.seconds(1.0f);  // 2.7 s: the second pass has started beside the first
  EXPECT_GT(hand.node()->getNumberOfRunningActions(), 2u);

  const common::HintTiming shown{.move = 0.7f, .restartEvery = 1.0f, .restartHides = false};
  hand.node()->setVisible(true);
  hand.show({0, common::HintKind::Drag, {100, 100}, {300, 100}, shown});
  d.seconds(0.5f);
  EXPECT_TRUE(hand.node()->isVisible());  // not hidden while it waits
}

// One pass beside the running hint (the kitchen's bin hint every few seconds): the pass starts from
// its own point at once, the motion already running keeps going, and the hand ends hidden at its
// start.
TEST_F(LayerTest, OnePassRunsBesideTheRunningHint) {
  common::HintHand hand;
  hand.build(layer);
  hand.show({.step = 0, .kind = common::HintKind::Pulse, .from = {500, 500},
             .timing = {.move = 0.5f, .back = 0.5f}, .amount = 1.2f});
  d.frames(2);
  const size_t running = hand.node()->getNumberOfRunningActions();
  ASSERT_GT(running, 0u);
  hand.showOnce({.step = 0, .kind = common::HintKind::Drag, .from = {100, 100}, .to = {300, 100},
                 .timing = {.lead = 0.3f, .move = 0.7f, .pause = 0.2f, .back = 0.1f}});
  EXPECT_EQ(hand.node()->getPosition(), Vec2(100, 100));
  EXPECT_EQ(hand.node()->getNumberOfRunningActions(), running + 1);
  d.seconds(0.65f);
  EXPECT_TRUE(hand.node()->isVisible());
  EXPECT_NEAR(hand.node()->getPositionX(), 200.0f, 15.0f);  // half way, after its 0.3 s lead
  d.seconds(0.7f);
  EXPECT_FALSE(hand.node()->isVisible());
  EXPECT_EQ(hand.node()->getPosition(), Vec2(100, 100));
  EXPECT_EQ(hand.node()->getNumberOfRunningActions(), running);
}

// The Wisperlane tap hand pulses from the moment it is built: pointing, hiding and pointing again
// only move and show it, so its pulse never restarts (the scale runs on through them).
TEST_F(LayerTest, PulsingHandKeepsItsPulseThroughPointAndConceal) {
  common::HintHand hand;
  hand.buildPulsing(layer, {.image = "Pointerk.png", .at = {50, 50}, .rotation = 0, .z = 10});
  EXPECT_FALSE(hand.node()->isVisible());
  EXPECT_FLOAT_EQ(hand.node()->getScale(), 0.5f);
  d.seconds(0.3f);
  const float grown = hand.node()->getScale();
  EXPECT_GT(grown, 0.58f);  // pulsing while hidden
  hand.pointAt({200, 300});
  EXPECT_TRUE(hand.node()->isVisible());
  EXPECT_EQ(hand.node()->getPosition(), Vec2(200, 300));
  EXPECT_FLOAT_EQ(hand.node()->getScale(), grown);  // not set back to its rest
  d.seconds(0.15f);
  EXPECT_LT(hand.node()->getScale(), grown);  // on its way back, the pulse not restarted
  hand.conceal();
  EXPECT_FALSE(hand.node()->isVisible());
  hand.reveal();
  EXPECT_TRUE(hand.node()->isVisible());
  EXPECT_EQ(hand.node()->getPosition(), Vec2(200, 300));
  EXPECT_EQ(hand.node()->getNumberOfRunningActions(), 1u);
}

// A hand stopped where the scene wants it keeps its look: shown, at its opacity, only still (where
// park also fades it out); without a hand nothing happens.
TEST_F(LayerTest, AStoppedHandKeepsItsLookWhereParkFadesIt) {
  common::HintHand hand;
  hand.stop();
  hand.stopAt({1, 1});
  hand.build(layer);
  hand.show({0, common::HintKind::Drag, {100, 100}, {300, 100}});
  d.seconds(0.5f);
  hand.node()->setOpacity(200);
  hand.stop();
  const Vec2 stoppedAt = hand.node()->getPosition();
  d.seconds(0.3f);
  EXPECT_EQ(hand.node()->getPosition(), stoppedAt);
  hand.stopAt({400, 200});
  EXPECT_EQ(hand.node()->getPosition(), Vec2(400, 200));
  EXPECT_EQ(hand.node()->getNumberOfRunningActions(), 0u);
  EXPECT_TRUE(hand.node()->isVisible());
  EXPECT_EQ(hand.node()->getOpacity(), 200);
  hand.park({10, 10});
  EXPECT_EQ(hand.node()->getOpacity(), 0);
}

// A hand shown or hidden on a timer of its own keeps its motion (the kitchen's wobbles): shown
// after a delay, hidden as the timer starts and shown again after one, hidden after one; without
// a hand nothing happens.
TEST_F(LayerTest, AHandShownAndHiddenOnItsOwnTimerKeepsItsMotion) {
  common::HintHand hand;
  hand.showAfter(0.5f);
  hand.hideAfter(0.5f);
  hand.build(layer);
  hand.show({.step = 0, .kind = common::HintKind::Wobble, .from = {300, 300},
             .timing = {.move = 0.3f, .back = 0.3f, .showAfter = -1.0f}, .amount = 30.0f});
  hand.showAfter(0.5f);
  d.seconds(0.4f);
  EXPECT_FALSE(hand.node()->isVisible());
  d.seconds(0.2f);
  EXPECT_TRUE(hand.node()->isVisible());
  hand.hideFor(0.5f);
  d.frames(1);
  EXPECT_FALSE(hand.node()->isVisible());
  d.seconds(0.6f);
  EXPECT_TRUE(hand.node()->isVisible());
  hand.hideAfter(0.5f);
  d.seconds(0.4f);
  EXPECT_TRUE(hand.node()->isVisible());
  d.seconds(0.2f);
  EXPECT_FALSE(hand.node()->isVisible());
  EXPECT_EQ(hand.node()->getNumberOfRunningActions(), 1u);  // the wobble runs on
  EXPECT_EQ(hand.node()->getPosition(), Vec2(300, 300));
}

// Hidden for a while beside its running bob, then shown again where the bob has taken it; without a
// hand nothing happens.
TEST_F(LayerTest, AHandHiddenForAWhileKeepsItsMotion) {
  common::HintHand hand;
  hand.hideFor(0.5f);
  hand.build(layer);
  hand.show(common::bobRow({100, 100}, 0.0f));
  d.frames(2);
  hand.hideFor(0.5f);
  d.seconds(0.3f);
  EXPECT_FALSE(hand.node()->isVisible());
  EXPECT_GT(hand.node()->getPositionY(), 100.0f);  // still bobbing
  d.seconds(0.3f);
  EXPECT_TRUE(hand.node()->isVisible());
  EXPECT_EQ(hand.node()->getNumberOfRunningActions(), 1u);
}

// A row's flip stays for the rows after it; a hand placed or raised keeps its motion (placed
// mid-bob, the bob takes it on from there); without a hand nothing happens.
TEST_F(LayerTest, AFlipStaysAndAPlacedOrRaisedHandKeepsItsMotion) {
  common::HintHand hand;
  hand.placeAt({1, 1});
  hand.revealOver(3);
  hand.build(layer);
  hand.show({.step = 0, .kind = common::HintKind::Tap, .from = {100, 100}, .flippedY = true});
  hand.show({.step = 0, .kind = common::HintKind::Tap, .from = {200, 100}});
  EXPECT_TRUE(hand.node()->isFlippedY());
  hand.show({.step = 0, .kind = common::HintKind::Tap, .from = {200, 100}, .flippedY = false});
  EXPECT_FALSE(hand.node()->isFlippedY());
  hand.show(common::bobRow({100, 100}, -1.0f));
  d.seconds(0.25f);
  hand.placeAt({400, 400});
  EXPECT_EQ(hand.node()->getPosition(), Vec2(400, 400));
  hand.revealOver(7);
  EXPECT_TRUE(hand.node()->isVisible());
  EXPECT_EQ(hand.node()->getLocalZOrder(), 7);
  d.seconds(0.5f);
  EXPECT_NE(hand.node()->getPosition(), Vec2(400, 400));  // the bob runs on
  EXPECT_EQ(hand.node()->getNumberOfRunningActions(), 1u);
}

// The Home bathroom's hand: turned as it is put away, for the bob shown next; its second hand
// raised over the tub by its row.
TEST_F(LayerTest, ATurnAndARowsDepthStayForTheRowsAfterThem) {
  common::HintHand hand;
  hand.turnTo(10.0f);  // no hand yet: nothing to turn
  hand.build(layer);
  hand.show(common::bobRow({100, 100}, 0.0f));
  d.seconds(0.25f);
  hand.turnTo(-70.0f);
  EXPECT_FLOAT_EQ(hand.node()->getRotation(), -70.0f);
  d.seconds(0.25f);
  EXPECT_NE(hand.node()->getPosition(), Vec2(100, 100));  // the bob runs on
  common::HintRow raised = common::bobRow({200, 200}, 1.0f);
  raised.localZ = 12;
  hand.show(raised);
  EXPECT_EQ(hand.node()->getLocalZOrder(), 12);
  EXPECT_FALSE(hand.node()->isVisible());  // still shown only after its delay
  hand.show(common::bobRow({300, 300}, 0.0f));
  EXPECT_EQ(hand.node()->getLocalZOrder(), 12);
  EXPECT_FLOAT_EQ(hand.node()->getRotation(), -70.0f);
}

// A hand's opacity set while it bobs: the bob runs on and its visibility stays; without a hand
// nothing happens.
TEST_F(LayerTest, AHandsOpacitySetKeepsItsMotionAndVisibility) {
  common::HintHand hand;
  hand.setOpacity(10);
  hand.build(layer);
  hand.show(common::bobRow({100, 100}, -1.0f));
  d.seconds(0.25f);
  hand.setOpacity(254);
  EXPECT_EQ(hand.node()->getOpacity(), 254);
  EXPECT_FALSE(hand.node()->isVisible());
  const Vec2 at = hand.node()->getPosition();
  d.seconds(0.2f);
  EXPECT_NE(hand.node()->getPosition(), at);  // the bob runs on
  EXPECT_EQ(hand.node()->getNumberOfRunningActions(), 1u);
}

}  // namespace
