/*
 * Pins down when actions run and where they leave a node, by stepping whole frames and reading the
 * node afterwards. Most tests start actions on a node in a running scene, let the driver advance
 * frames or seconds, then check the end value, the calls made and how many actions are still
 * running. The frame counts rest on one rule: the first step of an action counts no time, so a
 * one-second action needs 61 frames to end. The last test checks the easing curves as plain
 * functions, without a scene.
 */
#include "engine/actions.h"

#include <gtest/gtest.h>

#include "engine/easing.h"
#include "engine/sprite.h"
#include "engine/testing.h"
#include "engine/support/probe.h"

using namespace engine::actions;
using engine::Vec2;

namespace {

// The members are initialised in the order declared, and make() adds its node to `layer`, so
// `layer` must stay above `node`. Each test gets a fixture of its own, hence a fresh scene.
struct ActionsTest : ::testing::Test {
  engine::testing::Driver d;
  enginetest::Probe* layer = enginetest::runProbeScene();
  engine::Node* node = make();

  engine::Node* make() {
    auto* n = engine::Node::create();
    layer->addChild(n);
    return n;
  }
};

TEST_F(ActionsTest, TheFirstStepCountsNoTimeAndTheActionLandsExactlyAndLeavesAtOnce) {
  // Frame 1 leaves the node at the start, frames 2 to 60 bring 59/60 of the second, and frame 61
  // completes it. The odd target values show that the end is set exactly and not reached by adding
  // up steps.
  node->runAction(moveTo(1.0f, {100.3f, -7.1f}));
  d.frames(1);
  EXPECT_EQ(node->getPosition(), Vec2(0, 0));
  d.frames(59);
  EXPECT_LT(node->getPositionX(), 100.3f);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  d.frames(1);
  EXPECT_EQ(node->getPosition(), Vec2(100.3f, -7.1f));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The checks use == on floats on purpose: a value that is merely close to the target fails. The
// rotation cases also check that turning about one axis leaves the other angles they read at 0.
TEST_F(ActionsTest, EndValuesAreExact) {
  struct Case {
    const char* name;
    std::function<void(engine::Node*)> setup;
    engine::ActionPtr action;
    std::function<bool(engine::Node*)> check;
  };
  std::vector<Case> cases = {
      {"pulse back to scale 1", [](engine::Node* n) { n->setScale(1.0f); },
       repeat(sequence(scaleTo(0.2f, 1.1f), scaleTo(0.2f, 1.0f)), 3),
       [](engine::Node* n) { return n->getScale() == 1.0f && n->getScaleY() == 1.0f; }},
      {"eased back-out scale", [](engine::Node* n) { n->setScale(0.0f); },
       easeBackOut(scaleTo(0.3f, 0.7f)), [](engine::Node* n) { return n->getScale() == 0.7f; }},
      {"opacity 254", [](engine::Node*) {}, fadeTo(0.5f, 254),
       [](engine::Node* n) { return n->getOpacity() == 254; }},
      {"fade out", [](engine::Node*) {}, fadeOut(0.3f),
       [](engine::Node* n) { return n->getOpacity() == 0; }},
      {"rotation 720", [](engine::Node*) {}, sequence(rotateBy(0.5f, 360), rotateBy(0.5f, 360)),
       [](engine::Node* n) { return n->getRotation() == 720.0f; }},
      {"jump lands on its end", [](engine::Node*) {}, jumpTo(0.5f, {91.94f, 275.4f}, 20, 1),
       [](engine::Node* n) { return n->getPosition() == Vec2(91.94f, 275.4f); }},
      {"tilt", [](engine::Node*) {}, rotateXTo(0.4f, 60),
       [](engine::Node* n) { return n->getRotationX3D() == 60.0f && n->getRotation() == 0.0f; }},
      {"tilt by, twice", [](engine::Node*) {}, sequence(rotateXBy(0.2f, 30), rotateXBy(0.2f, 30)),
       [](engine::Node* n) { return n->getRotationX3D() == 60.0f && n->getRotation() == 0.0f; }},
      {"turn about the vertical axis, by", [](engine::Node*) {}, rotateYBy(0.5f, 360),
       [](engine::Node* n) {
         return n->getRotationY3D() == 360.0f && n->getRotation() == 0.0f &&
                n->getRotationX3D() == 0.0f;
       }},
      {"turn back by, then to", [](engine::Node* n) { n->setRotationY3D(360.0f); },
       sequence(rotateYBy(0.5f, -360), rotateYTo(0.2f, 45)),
       [](engine::Node* n) { return n->getRotationY3D() == 45.0f && n->getRotation() == 0.0f; }},
      {"curve lands on its end", [](engine::Node*) {}, bezierTo(0.5f, {40, 90}, {80, 90}, {120, 0}),
       [](engine::Node* n) { return n->getPosition() == Vec2(120, 0); }},
  };
  // Each case has its own node, so no scale or angle carries over from the one before. Two seconds
  // outlast the longest action here, the pulse of 3 times 0.4 s.
  for (auto& c : cases) {
    engine::Node* n = make();
    c.setup(n);
    n->runAction(c.action);
    d.seconds(2.0f);
    EXPECT_TRUE(c.check(n)) << c.name;
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << c.name;
  }
}

TEST_F(ActionsTest, OpacityTruncatesFractions) {
  node->runAction(fadeTo(1.0f, 0));
  d.frames(2);  // one frame of time: 255 - 255/60 = 250.75
  // Rounding to the nearest would give 251.
  EXPECT_EQ(node->getOpacity(), 250);
}

// Each action must add its own share to what the node has now. If one wrote its starting value
// plus its progress, it would wipe out what the others had done, and the two turns of 90 would end
// at 90 instead of 180.
TEST_F(ActionsTest, ByActionsOnOneNodeCompose) {
  node->runAction(moveBy(1.0f, {100, 0}));
  node->runAction(moveBy(0.5f, {0, 50}));
  node->runAction(rotateBy(1.0f, 90));
  node->runAction(rotateBy(1.0f, 90));
  d.seconds(1.1f);
  EXPECT_EQ(node->getPosition(), Vec2(100, 50));
  EXPECT_EQ(node->getRotation(), 180.0f);
}

// The expected ends follow from reducing the start modulo 360 and then, when the difference is
// more than half a turn, taking one turn off it. From 350 to 10 the difference is -340, which
// becomes +20 and ends at 370. From 0 to 720 one turn off still leaves 360.
TEST_F(ActionsTest, RotateToTakesTheShorterWayFromTheAngleModulo360) {
  struct Case { float from, to, end; };
  const Case cases[] = {
      {0, 720, 360},      // a cut of one turn leaves one full turn, as a spinner repeats it
      {360, 720, 360},    // the next repeat starts again from 0
      {0, 360, 0},        // no visible turn
      {350, 10, 370},     // +20 through 360
      {-90, 180, -180},   // -90 the other way
      {730, 0, 0},        // 10 modulo 360, back by 10
  };
  for (const Case& c : cases) {
    engine::Node* n = make();
    n->setRotation(c.from);
    n->runAction(rotateTo(0.5f, c.to));
    d.seconds(0.6f);
    EXPECT_FLOAT_EQ(n->getRotation(), c.end) << c.from << " -> " << c.to;
  }
}

// Each repeat turns 360 degrees in 2 s, which is 3 degrees a frame, so a slip of a single frame
// would already miss the tolerance of 0.5. After 61 frames one second has counted, which is half a
// turn; 120 more frames are exactly one repeat.
TEST_F(ActionsTest, ASpinnerRepeatedForeverTurnsOnceEveryRepeat) {
  node->runAction(repeatForever(rotateTo(2.0f, 720)));
  d.frames(61);  // the first frame counts no time
  EXPECT_NEAR(node->getRotation(), 180.0f, 0.5f);
  d.frames(120);
  EXPECT_NEAR(node->getRotation(), 180.0f, 0.5f);  // 360 modulo, one turn per repeat
}

// The count is the largest 32-bit unsigned value; at 0.4 s a pulse it would take over 50 years.
// The scale must stay within its two ends after some 250 pulses, and the finished move must keep
// its end position.
TEST_F(ActionsTest, RepeatOfTheLargestCountRunsAsAnEndlessPulseThatLandsOnEveryBeat) {
  node->runAction(sequence(moveTo(0.5f, {10, 10}),
                           repeat(sequence(scaleTo(0.2f, 1.1f), scaleTo(0.2f, 1.0f)), 4294967295u)));
  d.seconds(100.0f);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  EXPECT_GE(node->getScale(), 1.0f);
  EXPECT_LE(node->getScale(), 1.1f);
  EXPECT_EQ(node->getPosition(), Vec2(10, 10));
}

// Repeats and sequences take a short way through the frames within a step or an iteration; the
// frames where one ends must still land it and start the next, also when nested or eased.
TEST_F(ActionsTest, RepeatsAndSequencesRunEachPartOnTheFramesItsTimeFallsOn) {
  using Tick = std::function<void()>;
  struct Case {
    const char* name;
    std::function<engine::ActionPtr(Tick)> action;  // given the counting call
    int frames;  // the first counts no time
    int calls;
    size_t running;
  };
  // Makes a repeat that calls `tick` every 0.1 s, which is every 6 frames.
  auto pulses = [](unsigned times) {
    return [times](Tick tick) { return repeat(sequence(delay(0.1f), call(tick)), times); };
  };
  // One frame of each count brings no time: 21 frames are 20/60 s, or 0.33 s, so a pulse every 0.1
  // s has called 3 times and is still running. With 15 frames only 0.23 s have passed, and a delay
  // of 3 times 0.1 s is not over. The instants take one step for each repeat instead of running
  // all at once.
  const Case cases[] = {
      {"repeat of a sequence, mid-way", pulses(5), 21, 3, 1},
      {"repeat of a sequence, to its end", pulses(5), 60, 5, 0},
      {"repeat forever of a sequence",
       [](Tick tick) { return repeatForever(sequence(delay(0.1f), call(tick))); }, 63, 10, 1},
      {"repeat of a delay, then a call",
       [](Tick tick) { return sequence(repeat(delay(0.1f), 3), call(tick)); }, 15, 0, 1},
      {"repeat of a delay, past it",
       [](Tick tick) { return sequence(repeat(delay(0.1f), 3), call(tick)); }, 21, 1, 0},
      {"repeat of an instant", [](Tick tick) { return repeat(call(tick), 3); }, 3, 3, 0},
      {"repeat forever of an instant: once a step",
       [](Tick tick) { return repeatForever(call(tick)); }, 10, 10, 1},
      {"nested repeats", [pulses](Tick tick) { return repeat(pulses(2)(tick), 3); }, 39, 6, 0},
      {"sequences in a spawn",
       [](Tick tick) {
         // Both branches last 0.3 s and call twice each, at 0.1 and 0.3 s and at 0.15 and 0.3 s,
         // so all 4 calls are due by 0.33 s.
         return spawn(sequence(delay(0.1f), call(tick), delay(0.2f), call(tick)),
                      repeat(sequence(delay(0.15f), call(tick)), 2));
       },
       21, 4, 0},
      {"an eased sequence passing its end and back",
       [](Tick tick) {
         // The back curve dips below 0 early and rises above 1 before it settles, so the inner
         // sequence is driven past its end and back again. Each call must still come once.
         return easeBackInOut(sequence(delay(0.5f), call(tick), delay(0.5f), call(tick)));
       },
       66, 2, 0},
  };
  for (const Case& c : cases) {
    engine::Node* n = make();
    int calls = 0;
    n->runAction(c.action([&calls] { ++calls; }));
    d.frames(c.frames);
    EXPECT_EQ(calls, c.calls) << c.name;
    EXPECT_EQ(n->getNumberOfRunningActions(), c.running) << c.name;
    n->stopAllActions();  // its counter goes out of scope
  }
}

// One action is stopped in the middle of a timed repeat, the other in a repeat of instants.
// Without the stop, one second would bring several more pulses and all 5 instants.
TEST_F(ActionsTest, ARepeatStoppedByItsOwnCallRunsNoFurther) {
  int pulses = 0, instants = 0;
  node->runAction(repeatForever(sequence(delay(0.1f), call([&] {
    if (++pulses == 2) node->stopAllActions();
  }))));
  engine::Node* other = make();
  other->runAction(repeat(call([&] {
    ++instants;
    other->stopAllActions();
  }), 5));
  d.seconds(1.0f);
  EXPECT_EQ(pulses, 2);
  EXPECT_EQ(instants, 1);
  EXPECT_EQ(node->getNumberOfRunningActions() + other->getNumberOfRunningActions(), 0u);
}

// The middle action belongs to another node, which tells start order from order by node: going
// node by node would put "third" next to "first".
TEST_F(ActionsTest, ActionsEndingInOneFrameCompleteInTheOrderStarted) {
  std::vector<std::string> order;
  node->runAction(sequence(delay(0.5f), call([&] { order.push_back("first"); })));
  layer->runAction(sequence(delay(0.5f), call([&] { order.push_back("second"); })));
  node->runAction(sequence(delay(0.5f), call([&] { order.push_back("third"); })));
  d.seconds(0.6f);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(ActionsTest, ASequenceOfOnlyACallRunsInTheNextActionStep) {
  int calls = 0;
  node->runAction(sequence(call([&] { ++calls; })));
  // Starting the action must not make the call itself; it waits for the next frame.
  EXPECT_EQ(calls, 0);
  d.frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The call in the spawn sees 0 although the move is listed before it, because the move's first
// step counts no time. The call after the spawn waits for its longest part and sees the finished
// 100.
TEST_F(ActionsTest, AnInstantInASpawnRunsAsTheSpawnStartsAndACallAfterAMoveWhenItEnds) {
  std::vector<float> seenAt;
  node->runAction(sequence(spawn(moveBy(0.5f, {100, 0}), call([&] { seenAt.push_back(node->getPositionX()); })),
                           call([&] { seenAt.push_back(node->getPositionX()); })));
  d.seconds(1.0f);
  EXPECT_EQ(seenAt, (std::vector<float>{0.0f, 100.0f}));
}

// The stop must reach both the rest of the sequence it is called from and the other action on the
// node. The move covers 100 units a second, so it is near 10 when stopped; left running it would
// be near 50 and miss the limit of 20.
TEST_F(ActionsTest, StoppingAllActionsFromInsideOneOfThemIsSafeAndEndsTheRest) {
  int after = 0;
  node->runAction(sequence(delay(0.1f), call([&] { node->stopAllActions(); }), call([&] { ++after; })));
  node->runAction(moveBy(1.0f, {100, 0}));
  d.seconds(0.5f);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  EXPECT_LT(node->getPositionX(), 20.0f);
}

// The node goes away while its own sequence is being stepped and a second action is still under
// way. Neither the call after the removal nor the rest of the move may run on it.
TEST_F(ActionsTest, ANodeRemovedByItsOwnActionIsReleasedSafely) {
  node->runAction(sequence(delay(0.1f), removeSelf(), call([] { FAIL() << "runs after removal"; })));
  node->runAction(moveBy(1.0f, {100, 0}));
  d.seconds(0.5f);
  EXPECT_TRUE(layer->getChildren().empty());
}

TEST_F(ActionsTest, ActionsOnANodeOutsideTheRunningSceneWaitUntilItEnters) {
  auto* loose = engine::Node::create();
  // The test holds its own reference while the node has no parent, and gives it back only after
  // the layer has taken the node in.
  loose->retain();
  loose->runAction(moveBy(0.5f, {10, 0}));
  d.seconds(1.0f);
  // A full second has passed, twice the length of the move, and none of it counted.
  EXPECT_EQ(loose->getPositionX(), 0.0f);
  layer->addChild(loose);
  loose->release();
  d.seconds(1.0f);
  EXPECT_EQ(loose->getPositionX(), 10.0f);
}

// One action object is started on two nodes. Each must cover the whole distance, so progress and
// target cannot be shared between them.
TEST_F(ActionsTest, RunningTheSameActionTwiceRunsAFreshCopy) {
  auto move = moveBy(0.5f, {10, 0});
  engine::Node* other = make();
  node->runAction(move);
  other->runAction(move);
  d.seconds(1.0f);
  EXPECT_EQ(node->getPositionX(), 10.0f);
  EXPECT_EQ(other->getPositionX(), 10.0f);
}

// No frame is run here: finding and stopping by tag take effect at once. The untagged scale action
// must be the one left.
TEST_F(ActionsTest, TaggedActionsCanBeFoundAndStopped) {
  auto a = moveBy(1.0f, {10, 0});
  a->setTag(7);
  node->runAction(a);
  node->runAction(scaleTo(1.0f, 2.0f));
  EXPECT_NE(node->getActionByTag(7), nullptr);
  node->stopActionByTag(7);
  EXPECT_EQ(node->getActionByTag(7), nullptr);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST(Easing, CurvesStartAtZeroAndEndAtOne) {
  // elasticInOut takes a second argument and does not fit this array of one-argument functions, so
  // it is checked separately below.
  float (*curves[])(float) = {engine::easing::linear,        engine::easing::sineIn,
                              engine::easing::sineOut,       engine::easing::sineInOut,
                              engine::easing::backIn,        engine::easing::backOut,
                              engine::easing::backInOut,     engine::easing::bounceIn,
                              engine::easing::bounceOut,     engine::easing::bounceInOut,
                              engine::easing::exponentialIn, engine::easing::exponentialOut,
                              engine::easing::exponentialInOut, engine::easing::circularIn,
                              engine::easing::circularOut,   engine::easing::circularInOut,
                              engine::easing::quadIn,        engine::easing::quadOut,
                              engine::easing::quadInOut};
  for (auto curve : curves) {
    EXPECT_NEAR(curve(0.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(curve(1.0f), 1.0f, 1e-3f);
  }
  EXPECT_NEAR(engine::easing::elasticInOut(0.0f, 0.3f), 0.0f, 1e-6f);
  EXPECT_NEAR(engine::easing::elasticInOut(1.0f, 0.3f), 1.0f, 1e-6f);
  EXPECT_GT(engine::easing::backOut(0.7f), 1.0f);  // overshoots on the way
}

}  // namespace
