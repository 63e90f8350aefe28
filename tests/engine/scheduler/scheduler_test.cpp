/*
 * Checks when timers set on a node run, how often and in what order, with time moved on by hand in
 * frames of 1/60 s. A test builds a Driver, then puts a Probe in a running scene, sets timers on
 * it and lets frames pass; what the Probe recorded shows what ran. A new timer spends its first
 * frame starting its clock, so N frames after the request measure only N - 1 frames of time.
 */
#include "engine/scheduler.h"

#include <gtest/gtest.h>

#include "engine/actions.h"
#include "engine/testing.h"
#include "engine/support/probe.h"

using engine::Selector;
using enginetest::Probe;

namespace {

const Selector A = ENGINE_SEL(Probe::a);
const Selector B = ENGINE_SEL(Probe::b);
const Selector C = ENGINE_SEL(Probe::c);

TEST(Scheduler, RepeatCountNGivesNPlusOneRunsFirstAfterTheDelay) {
  engine::testing::Driver d;
  Probe* p = enginetest::runProbeScene();
  // Interval, repeat count, delay: 30 frames measure 29/60 = 0.483 s, the 31st reaches 0.5 s, and
  // the three repeats follow at 0.6, 0.7 and 0.8 s.
  p->schedule(A, 0.1f, 3, 0.5f);
  d.frames(30);  // the first update only starts the clock
  EXPECT_EQ(p->count("a"), 0u);
  d.frames(1);
  EXPECT_EQ(p->count("a"), 1u);
  d.seconds(2.0f);
  EXPECT_EQ(p->count("a"), 4u);
  EXPECT_FALSE(p->isScheduled(A));
}

TEST(Scheduler, OneShotAfterOneSecondRunsOnTheSixtyFirstFrame) {
  engine::testing::Driver d;
  Probe* p = enginetest::runProbeScene();
  p->scheduleOnce(A, 1.0f);
  d.frames(60);
  EXPECT_EQ(p->count("a"), 0u);
  d.frames(1);
  EXPECT_EQ(p->count("a"), 1u);
}

TEST(Scheduler, SchedulingAPendingMemberRestartsItFromTheNewRequest) {
  engine::testing::Driver d;
  Probe* p = enginetest::runProbeScene();
  p->scheduleOnce(A, 1.0f);
  d.seconds(0.5f);
  p->scheduleOnce(A, 1.0f);  // the earlier request is dropped
  // Now 1.4 s after the first request but 0.9 s after the second: a run here would mean the old
  // clock was kept.
  d.seconds(0.9f);
  EXPECT_EQ(p->count("a"), 0u);
  d.seconds(0.2f);
  EXPECT_EQ(p->count("a"), 1u);
  d.seconds(2.0f);
  EXPECT_EQ(p->count("a"), 1u);
  EXPECT_EQ(d.pendingTimers(p), std::vector<std::string>{});
}

TEST(Scheduler, IntervalsShorterThanAFrameCatchUp) {
  engine::testing::Driver d;
  Probe* p = enginetest::runProbeScene();
  p->schedule(A, 0.005f);
  d.frames(1);  // starts the clock
  d.frames(1);
  EXPECT_EQ(p->count("a"), 3u);  // 0.01667 / 0.005
  d.frames(59);
  // 60 measured frames make 1 s, and 1 / 0.005 = 200. The time left over in each frame has to
  // carry into the next, or 3 runs a frame would give 180.
  EXPECT_NEAR(double(p->count("a")), 200.0, 1.0);
}

TEST(Scheduler, TimersDueInOneFrameRunInTheOrderScheduledAndRestartsKeepTheirPlace) {
  engine::testing::Driver d;
  Probe* p = enginetest::runProbeScene();
  p->scheduleOnce(C, 0.5f);
  p->scheduleOnce(A, 0.5f);
  p->scheduleOnce(B, 0.5f);
  p->scheduleOnce(C, 0.5f);  // restarted, still first
  d.seconds(1.0f);
  EXPECT_EQ(p->calls, (std::vector<std::string>{"c", "a", "b"}));
}

class SelfScheduling : public Probe {
 public:
  int runs = 0;
  void again(float) {
    ++runs;
    // The third run asks for nothing more, so the count stays at 3.
    if (runs < 3) scheduleOnce(ENGINE_SEL(SelfScheduling::again), 0.0f);
  }
  void stopMyself(float) {
    ++runs;
    unschedule(ENGINE_SEL(SelfScheduling::stopMyself));
    schedule(ENGINE_SEL(Probe::b), 0.0f, 0, 0.1f);
  }
  void leave(float) { removeFromParent(); }
};

TEST(Scheduler, AOneShotMayScheduleItselfAgainFromItsOwnRunAndRunsOnALaterFrame) {
  engine::testing::Driver d;
  auto* p = enginetest::runProbeScene<SelfScheduling>();
  p->scheduleOnce(ENGINE_SEL(SelfScheduling::again), 0.0f);
  d.frames(2);
  EXPECT_EQ(p->runs, 1);
  d.frames(1);  // not twice in one frame: the next run comes on the next frame
  EXPECT_EQ(p->runs, 2);
  d.frames(1);
  EXPECT_EQ(p->runs, 3);
  d.frames(10);
  EXPECT_EQ(p->runs, 3);
}

TEST(Scheduler, UnschedulingFromInsideAndRemovingTheNodeFromItsOwnTimerAreSafe) {
  engine::testing::Driver d;
  auto* p = enginetest::runProbeScene<SelfScheduling>();
  p->schedule(ENGINE_SEL(SelfScheduling::stopMyself), 0.05f);
  d.seconds(0.5f);
  EXPECT_EQ(p->runs, 1);
  EXPECT_EQ(p->count("b"), 1u);

  // Fetched while p is still in the scene: once leave has run, p may be freed, so the last check
  // goes through the scene alone.
  engine::Scene* scene = d.scene();
  p->scheduleOnce(ENGINE_SEL(SelfScheduling::leave), 0.1f);
  p->scheduleOnce(A, 0.1f);  // due in the same frame, after the node is gone
  d.seconds(0.5f);
  EXPECT_TRUE(scene->getChildren().empty());  // and the sanitizers saw no use after free
}

TEST(Scheduler, UnscheduleAllCancelsTimersButNotActions) {
  engine::testing::Driver d;
  Probe* p = enginetest::runProbeScene();
  p->schedule(A, 0.1f);
  p->scheduleUpdate();
  p->runAction(engine::actions::moveBy(1.0f, {100, 0}));
  p->unscheduleAllCallbacks();
  d.seconds(1.1f);
  EXPECT_EQ(p->count("a"), 0u);
  EXPECT_FLOAT_EQ(p->getPositionX(), 100.0f);
}

TEST(Scheduler, PendingTimersAreListedByMemberName) {
  engine::testing::Driver d;
  Probe* p = enginetest::runProbeScene();
  p->scheduleOnce(B, 1.0f);
  p->scheduleOnce([](float) {}, 1.0f, "closure");
  p->schedule(A, 0.5f);
  // Listed in the order of the requests, not by due time: a is due first, at 0.5 s, yet comes
  // last.
  EXPECT_EQ(d.pendingTimers(p), (std::vector<std::string>{"b", "closure", "a"}));
}

}  // namespace
