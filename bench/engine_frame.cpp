// The engine's frame, scene building and touch dispatch at the size of a busy activity scene.
#include <benchmark/benchmark.h>

#include "bench_main.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/sprite.h"
#include "engine/testing.h"

namespace {

using namespace engine::actions;

constexpr int kSprites = 500;
constexpr int kTimers = 100;

// Where the sprites stand: on a grid over three z levels, or as the peer engine's frame benchmark
// places its 440 (shared/peers/godot-engine-frame), all at one z.
enum class Layout { Grid, Peer };

// A scene of pulsing sprites and pending timers, as the activity scenes are at their busiest.
engine::Scene* pulsingScene(int sprites = kSprites, Layout layout = Layout::Grid) {
  auto* scene = engine::Scene::create();
  auto* layer = engine::Layer::create();
  scene->addChild(layer);
  for (int i = 0; i < sprites; ++i) {
    auto* sprite = engine::Sprite::create("bench-placeholder.png");
    if (layout == Layout::Grid) {
      sprite->setPosition(float(i % 32) * 32.0f, float(i / 32) * 48.0f);
      layer->addChild(sprite, i % 3);
    } else {
      sprite->setPosition(float((i * 37) % 1024), float((i * 53) % 768));
      layer->addChild(sprite);
    }
    sprite->runAction(repeatForever(sequence(scaleTo(0.5f, 1.1f), scaleTo(0.5f, 1.0f))));
  }
  for (int i = 0; i < kTimers; ++i)
    layer->schedule([](float) {}, 0.0f, 0, 1000.0f + float(i), "timer" + std::to_string(i));
  return scene;
}

void BM_FrameOfPulsingSpritesAndPendingTimers(benchmark::State& state) {
  engine::testing::Driver driver;
  engine::Director::instance().runWithScene(pulsingScene());
  driver.frames(2);
  for (auto _ : state) engine::Director::instance().mainLoop();
}
BENCHMARK(BM_FrameOfPulsingSpritesAndPendingTimers);

// The peer's scene, like with like: its 440 sprites where it puts them, pulsing as its tweens do
// (1 to 1.1 and back, half a second each way, linear), and its 100 one-shot timers far off. Compare
// with its microseconds per frame (shared/peers/godot-engine-frame/run.sh), run back to back.
void BM_FrameOfPeersPulsingSpritesAndPendingTimers(benchmark::State& state) {
  constexpr int kPeerSprites = 440;
  engine::testing::Driver driver;
  engine::Director::instance().runWithScene(pulsingScene(kPeerSprites, Layout::Peer));
  driver.frames(2);
  for (auto _ : state) engine::Director::instance().mainLoop();
  state.counters["sprites"] = kPeerSprites;
}
BENCHMARK(BM_FrameOfPeersPulsingSpritesAndPendingTimers);

void BM_BuildShowAndReleaseScene(benchmark::State& state) {
  engine::testing::Driver driver;
  engine::Director::instance().runWithScene(pulsingScene());
  driver.frames(1);
  for (auto _ : state) {
    // The replaced scene is released in the same frame.
    engine::Director::instance().replaceScene(pulsingScene());
    engine::Director::instance().mainLoop();
  }
}
BENCHMARK(BM_BuildShowAndReleaseScene)->Unit(benchmark::kMicrosecond);

void BM_TouchAmongManyNodesAndListeners(benchmark::State& state) {
  engine::testing::Driver driver;
  auto* scene = engine::Scene::create();
  auto* layer = engine::Layer::create();
  scene->addChild(layer);
  auto& dispatcher = engine::Director::instance().getEventDispatcher();
  int claimed = 0;
  for (int i = 0; i < kSprites; ++i) {
    auto* node = engine::Node::create();
    node->setContentSize(engine::Size(40, 40));
    node->setPosition(float(i % 25) * 40.0f, float(i / 25) * 38.0f);
    layer->addChild(node, i % 5);
    if (i % 25 == 0) {
      auto* listener = engine::TouchListener::create();
      listener->onTouchBegan = [node, &claimed](engine::Touch* t, engine::Event*) {
        bool hit = node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(t->getLocation()));
        claimed += hit;
        return hit;
      };
      listener->onTouchEnded = [](engine::Touch*, engine::Event*) {};
      dispatcher.addEventListenerWithSceneGraphPriority(listener, node);
    }
  }
  engine::Director::instance().runWithScene(scene);
  driver.frames(1);
  const engine::Vec2 at = driver.toView(engine::Vec2(20, 400));
  for (auto _ : state) {
    dispatcher.queueTouch(engine::TouchPhase::BEGAN, 0, at);
    dispatcher.deliverQueued();
    dispatcher.queueTouch(engine::TouchPhase::ENDED, 0, at);
    dispatcher.deliverQueued();
  }
  benchmark::DoNotOptimize(claimed);
}
BENCHMARK(BM_TouchAmongManyNodesAndListeners);

}  // namespace

KIDSGAME_BENCHMARK_MAIN();
