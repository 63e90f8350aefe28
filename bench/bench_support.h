#pragma once
// What the scene benchmarks share: timing a scene's construction and finding a node's centre.
#include <benchmark/benchmark.h>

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

}  // namespace benchsupport
