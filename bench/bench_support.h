#pragma once
// What the scene benchmarks share: timing a scene's construction and carried-item frames, finding
// a node's centre, the step number and the particle systems.
#include <benchmark/benchmark.h>

#include <functional>

#include "engine/engine.h"
#include "engine/testing.h"

namespace benchsupport {

// Times building the scene alone: releasing it and draining the pool stay out of the timing.
inline void timeSceneConstruction(benchmark::State& state, engine::Scene* (*createScene)()) {
  engine::testing::Driver driver;
  for (auto _ : state) {
    engine::Scene* scene = createScene();
    benchmark::DoNotOptimize(scene);
    scene->retain();
    state.PauseTiming();
    scene->release();
    engine::drainAutoreleasePool();
    state.ResumeTiming();
  }
}

// The world-space centre of the first node showing the image.
inline engine::Vec2 centerOf(const engine::testing::Driver& d, const char* image) {
  return d.worldCenter(d.findByImage(image));
}

// The step number of the running activity of type Scene (-1 for another screen).
template <class Scene>
int stepOf(const engine::testing::Driver& d) {
  auto* scene = dynamic_cast<Scene*>(d.layer());
  return scene ? scene->stepNumber() : -1;
}

// The particle systems standing in the running scene.
inline size_t particleSystems(const engine::testing::Driver& d) {
  return d.all([](engine::Node* n) { return dynamic_cast<engine::ParticleSystem*>(n); }).size();
}

// Frames of an item carried by the finger: picked at `pick`, then each timed iteration one move
// about `at` (a unit left and right by turns) and one frame.
inline void timeCarriedFrames(benchmark::State& state, engine::testing::Driver& d,
                              engine::Vec2 pick, engine::Vec2 at) {
  d.touchBegan(pick);
  int i = 0;
  for (auto _ : state) {
    d.touchMoved(at + engine::Vec2(float(i++ % 2), 0.0f));
    d.frames(1);
  }
  d.touchEnded(at);
}

// One frame of a litter stage once every indication cue has run out (8 s, then 19 more runs every
// 10 s): the scene is built, its particle systems counted (at least `least`), then the item at
// pick(d) is carried away from the bin, one move and one frame each timed iteration.
inline void timeLitterFrame(benchmark::State& state, engine::Scene* (*createScene)(), size_t least,
                            const std::function<engine::Vec2(const engine::testing::Driver&)>& pick) {
  engine::testing::Driver d;
  engine::Director::instance().runWithScene(createScene());
  d.seconds(198.5f);
  const size_t particles = particleSystems(d);
  if (particles < least) {
    state.SkipWithError("the indication particles are not all there");
    return;
  }
  timeCarriedFrames(state, d, pick(d), {600.0f, 500.0f});
  state.counters["particle_systems"] = double(particles);
}

// Times building a scene that starts its visit in its initialiser (actions, timers, listeners on
// nodes never shown): those are dropped with each scene, untimed, so that they do not pile up.
// `before` runs untimed ahead of each build (a room number to set, ...).
inline void timeDroppedConstruction(benchmark::State& state, engine::Scene* (*createScene)(),
                                    const std::function<void()>& before = {}) {
  engine::testing::Driver driver;
  engine::Director& director = engine::Director::instance();
  for (auto _ : state) {
    if (before) before();
    engine::Scene* scene = createScene();
    benchmark::DoNotOptimize(scene);
    state.PauseTiming();
    director.getActionManager().clear();
    director.getScheduler().clear();
    director.getEventDispatcher().removeAllEventListeners();
    engine::drainAutoreleasePool();
    state.ResumeTiming();
  }
}

// Runs a Wisperlane room and skips its opening story; false (the benchmark marked) when no story
// comes to skip.
template <class Story>
bool runPastStory(benchmark::State& state, engine::testing::Driver& d, engine::Scene* scene) {
  engine::Director::instance().runWithScene(scene);
  d.frames(1);
  auto* story = dynamic_cast<Story*>(d.findByClass("story_view"));
  if (!story || !d.runUntil([&] { return story->skipButton()->getOpacity() == 255; }, 12.0f)) {
    state.SkipWithError("no story to skip");
    return false;
  }
  d.tap(d.worldCenter(story->skipButton()));
  return true;
}

}  // namespace benchsupport
