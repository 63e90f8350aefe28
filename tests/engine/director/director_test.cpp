/*
 * Checks how the director changes, stacks, pauses and ends scenes, using a driver that advances
 * simulated frames and sends touches. Scene changes are requested first and take effect at the end
 * of a frame, so the tests step at least one frame, or send a touch, before looking at the result.
 * Probe layers supply the evidence: their timer calls, update counts, positions and destructor
 * counts show which scenes are running and which have been released.
 */
#include "engine/director.h"

#include <gtest/gtest.h>

#include "engine/actions.h"
#include "engine/events.h"
#include "engine/scheduler.h"
#include "engine/testing.h"
#include "engine/support/probe.h"

using namespace engine::actions;
using engine::Director;
using engine::Vec2;
using enginetest::Probe;

namespace {

// The layer subclasses differ mainly in their class names, which are what the scene trace and
// sceneClass() report.
class Bus_View : public Probe {};
class Map_Layer : public Probe {
 public:
  ~Map_Layer() override { ++destroyed; }
  // Static, so the count outlives the layers and also the tests; each test that reads it sets it
  // to 0 first.
  static inline int destroyed = 0;
};
class Shop_Layer : public Probe {};

// A scene holding one layer of class T (not yet shown).
template <class T>
engine::Scene* sceneOf(T** layer = nullptr) {
  auto* scene = engine::Scene::create();
  T* l = enginetest::makeLayer<T>();
  scene->addChild(l);
  if (layer) *layer = l;
  return scene;
}

// A layer that claims every touch and counts what it sees.
void listenForTouches(engine::Node* layer, int& began) {
  auto* l = engine::TouchListener::create();
  // The comma expression counts the touch and then returns true, which claims it.
  l->onTouchBegan = [&began](engine::Touch*, engine::Event*) { return ++began, true; };
  Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, layer);
}

TEST(Director, SceneChangesAreTracedWithTheLayerClassAndTransition) {
  engine::testing::Driver d;
  Director::instance().runWithScene(sceneOf<Bus_View>());
  d.frames(1);
  Director::instance().replaceScene(sceneOf<Map_Layer>(), engine::Transition::fade(0.8f));
  // One second outlasts the 0.8 second fade, so the push below starts from a settled scene.
  d.seconds(1.0f);
  Director::instance().pushScene(sceneOf<Shop_Layer>());
  d.frames(1);
  Director::instance().popScene();
  d.frames(1);
  std::vector<std::string> texts;
  for (const auto& e : d.events("scene")) texts.push_back(e.text);
  // The pop entry names the layer that is uncovered, Map_Layer, not the Shop_Layer that goes away.
  EXPECT_EQ(texts, (std::vector<std::string>{"run Bus_View", "replace Map_Layer transition=fade 0.8",
                                             "push Shop_Layer", "pop Map_Layer"}));
  EXPECT_EQ(d.sceneClass(), "Map_Layer");
}

TEST(Director, AReplaceAskedForInATouchHandlerLeavesTheOldSceneWholeUntilTheFrameEnds) {
  engine::testing::Driver d;
  Map_Layer::destroyed = 0;
  Map_Layer* old = nullptr;
  Director::instance().runWithScene(sceneOf<Map_Layer>(&old));
  d.frames(1);
  auto* sprite = engine::Node::create();
  old->addChild(sprite);
  bool stillWhole = false;
  auto* l = engine::TouchListener::create();
  l->onTouchBegan = [&](engine::Touch*, engine::Event*) {
    Director::instance().replaceScene(sceneOf<Bus_View>());
    sprite->setPosition(10, 10);  // the old scene's nodes are live until the end of the frame
    old->scheduleOnce(ENGINE_SEL(Probe::a), 0.0f);
    // Taken inside the handler, after the replace was requested, because the old layer is gone by
    // the time touchBegan returns.
    stillWhole = sprite->getParent() == old && old->getScene() == d.scene();
    return true;
  };
  Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, old);
  // Sending the touch also completes a frame: the new scene is in place and the old layer
  // destroyed with no further step.
  d.touchBegan({100, 100});
  EXPECT_TRUE(stillWhole);
  EXPECT_EQ(d.sceneClass(), "Bus_View");
  EXPECT_EQ(Map_Layer::destroyed, 1);  // released at the end of that frame
  d.touchEnded({100, 100});
}

TEST(Director, APushedSceneFreezesTheCoveredOneWhichGoesOnWhereItStopped) {
  engine::testing::Driver d;
  Probe* room = nullptr;
  Director::instance().runWithScene(sceneOf<Probe>(&room));
  d.frames(1);
  int roomTouches = 0;
  listenForTouches(room, roomTouches);
  // Half of this one second move runs before the push and the rest after the pop, so the final
  // position shows whether time stood still in between.
  room->runAction(moveBy(1.0f, {60, 0}));
  room->schedule(ENGINE_SEL(Probe::a), 0.1f);
  room->scheduleUpdate();
  d.seconds(0.5f);
  const float x = room->getPositionX();
  const size_t runs = room->calls.size();

  Director::instance().pushScene(sceneOf<Shop_Layer>());
  d.frames(1);
  // The baseline is read one frame after the push because the covered scene still runs during that
  // frame; this is why xAtPush is greater than x below.
  const float xAtPush = room->getPositionX();
  const int updatesAtPush = room->updates;
  d.seconds(2.0f);
  d.tap({500, 400});
  EXPECT_EQ(room->getPositionX(), xAtPush);
  // The 0.1 second timer may fire once in the frame that carries out the push, but not in the two
  // seconds that follow.
  EXPECT_LE(room->calls.size(), runs + 1);
  EXPECT_EQ(roomTouches, 0);
  EXPECT_EQ(room->updates, updatesAtPush);
  EXPECT_EQ(Director::instance().sceneStackDepth(), 2u);

  Director::instance().popScene();
  d.frames(1);
  d.seconds(1.0f);
  // About half a second of the move was left, so one second finishes it at exactly 60; a restarted
  // move would have overshot.
  EXPECT_FLOAT_EQ(room->getPositionX(), 60.0f);
  EXPECT_GT(room->calls.size(), runs + 5);
  EXPECT_GT(room->updates, updatesAtPush + 50);
  EXPECT_GT(xAtPush, x);
  d.tap({500, 400});
  EXPECT_EQ(roomTouches, 1);
}

TEST(Director, AStackReplaceLeavesOnlyTheNewSceneAndReleasesTheCoveredOnesForGood) {
  engine::testing::Driver d;
  Map_Layer::destroyed = 0;
  Map_Layer* room = nullptr;
  Director::instance().runWithScene(sceneOf<Map_Layer>(&room));
  d.frames(1);
  // A repeating timer on the covered layer must not keep that layer alive once the stack is
  // replaced.
  room->schedule(ENGINE_SEL(Probe::a), 0.1f);
  Director::instance().pushScene(sceneOf<Shop_Layer>());
  d.frames(1);

  Director::instance().replaceSceneStack(sceneOf<Bus_View>(), engine::Transition::fade(0.5f));
  EXPECT_EQ(Map_Layer::destroyed, 0);  // whole until the frame ends
  d.frames(1);
  EXPECT_EQ(Director::instance().sceneStackDepth(), 1u);
  EXPECT_EQ(Map_Layer::destroyed, 1);
  d.seconds(1.0f);
  EXPECT_EQ(d.sceneClass(), "Bus_View");
  // emptied=1 counts the one covered scene that was released along with the top one.
  EXPECT_EQ(d.count("scene", "replace Bus_View emptied=1 transition=fade"), 1u);

  // On a stack of one it is a plain replace; popping then ends the director.
  Director::instance().replaceSceneStack(sceneOf<Shop_Layer>());
  d.frames(1);
  EXPECT_EQ(d.count("scene", "replace Shop_Layer"), 1u);
  // count() matches by prefix, so the check above would also accept a line with an emptied part;
  // this one rules that out.
  EXPECT_EQ(d.count("scene", "replace Shop_Layer emptied"), 0u);
  Director::instance().popScene();
  d.frames(1);
  EXPECT_TRUE(Director::instance().hasEnded());
}

TEST(Director, PauseStopsActionsTimersAndUpdatesButInputStillArrives) {
  engine::testing::Driver d;
  Probe* p = enginetest::runProbeScene();
  int touches = 0;
  listenForTouches(p, touches);
  p->runAction(moveBy(1.0f, {60, 0}));
  p->scheduleOnce(ENGINE_SEL(Probe::a), 0.5f);
  p->scheduleUpdate();
  Director::instance().pause();
  // Two seconds is longer than both the one second move and the half second timer, so either would
  // have finished had paused time counted.
  d.seconds(2.0f);
  d.tap({10, 10});
  EXPECT_EQ(touches, 1);
  EXPECT_EQ(p->getPositionX(), 0.0f);
  EXPECT_TRUE(p->calls.empty());
  EXPECT_EQ(p->updates, 0);
  Director::instance().resume();
  d.seconds(2.0f);
  EXPECT_EQ(p->getPositionX(), 60.0f);
  // The delay starts to run only after resume, and the one-shot timer then fires a single time.
  EXPECT_EQ(p->calls.size(), 1u);
  EXPECT_EQ(d.count("director", "pause"), 1u);
  EXPECT_EQ(d.count("director", "resume"), 1u);
}

TEST(Director, DuringATransitionInputIsOffBothScenesRunAndTheOutgoingOneIsReleasedAtItsEnd) {
  engine::testing::Driver d;
  Map_Layer::destroyed = 0;
  Map_Layer* outgoing = nullptr;
  Director::instance().runWithScene(sceneOf<Map_Layer>(&outgoing));
  d.frames(1);
  // Both moves last 10 seconds, far longer than the transition, so neither layer can reach its end
  // while being checked.
  outgoing->runAction(moveBy(10.0f, {600, 0}));
  Probe* incoming = nullptr;
  auto* next = sceneOf<Probe>(&incoming);
  int touches = 0;
  // The listener is attached before the incoming scene is shown, so silence during the transition
  // comes from input being off and not from a missing listener.
  listenForTouches(incoming, touches);
  incoming->runAction(moveBy(10.0f, {600, 0}));
  Director::instance().replaceScene(next, engine::Transition::crossFade(1.0f));
  d.frames(1);
  EXPECT_TRUE(Director::instance().isInTransition());
  d.seconds(0.5f);
  d.tap({10, 10});
  EXPECT_EQ(touches, 0);
  EXPECT_GT(outgoing->getPositionX(), 0.0f);
  EXPECT_GT(incoming->getPositionX(), 0.0f);
  EXPECT_EQ(Map_Layer::destroyed, 0);
  // Together with the earlier 0.5 seconds this passes the one second cross-fade, which ends the
  // transition and lets the outgoing scene go.
  d.seconds(0.6f);
  EXPECT_FALSE(Director::instance().isInTransition());
  EXPECT_EQ(Map_Layer::destroyed, 1);
  d.tap({10, 10});
  EXPECT_EQ(touches, 1);
}

TEST(Director, WindowSizeIsTheFrameUntilTheDesignResolutionIsSetAndTouchesConvert) {
  engine::testing::Driver d(engine::Size(2048, 1536));
  EXPECT_EQ(Director::instance().getWinSize(), engine::Size(2048, 1536));
  Director::instance().setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::EXACT_FIT);
  EXPECT_EQ(Director::instance().getWinSize(), engine::Size(1024, 768));
  // Frame coordinates start at the top left with y downwards, design coordinates at the bottom
  // left with y upwards, so the frame's origin maps to y = 768.
  EXPECT_EQ(Director::instance().convertToGL({0, 0}), Vec2(0, 768));
  EXPECT_EQ(Director::instance().convertToGL({2048, 1536}), Vec2(1024, 0));
  // The inverse at a scale of 2: x is 256 * 2 = 512 and y is (768 - 192) * 2 = 1152.
  EXPECT_EQ(d.toView({256, 192}), Vec2(512, 1152));
}

TEST(Director, PoppingTheLastSceneEndsTheDirector) {
  engine::testing::Driver d;
  enginetest::runProbeScene();
  Director::instance().popScene();
  d.frames(1);
  EXPECT_TRUE(Director::instance().hasEnded());
  EXPECT_EQ(d.count("director", "end"), 1u);
  EXPECT_EQ(d.scene(), nullptr);
}

}  // namespace
