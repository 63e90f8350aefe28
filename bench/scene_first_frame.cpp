// The first frame of a scene: a screen drawn whole by a renderer that has drawn none of its
// placeholder cards yet, against the same screen drawn whole again (its steady frame). The two in
// turn, so that their ratio comes from the same moments of a busy machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/engine.h"
#include "engine/testing.h"
#include "home/Kitchen_CleaningHome.h"
#include "render/software_renderer.h"
#include "school/Bus_View.h"
#include "shell/Level_Screen_Five.h"
#include "wisperlane/LivingRoom.h"

namespace {

void timeFirstFrame(benchmark::State& state, engine::Scene* (*createScene)()) {
  using Clock = std::chrono::steady_clock;
  engine::testing::Driver driver;
  engine::Director::instance().runWithScene(createScene());
  driver.frames(1);  // the scene comes on; no view is attached, so nothing draws
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  engine::Image frame;
  double first = 0, steady = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto renderer = std::make_unique<engine::render::SoftwareRenderer>();
    renderer->forgetCards();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    renderer->drawScene(scene, frame);
    const auto t1 = Clock::now();
    renderer->drawScene(scene, frame);
    const auto t2 = Clock::now();
    first += std::chrono::duration<double, std::milli>(t1 - t0).count();
    steady += std::chrono::duration<double, std::milli>(t2 - t1).count();
    benchmark::DoNotOptimize(frame.rgba.data());
  }
  const double n = double(state.iterations());
  state.counters["first_ms"] = first / n;
  state.counters["steady_ms"] = steady / n;
  state.counters["first_of_steady"] = first / steady;
}

void BM_FirstFrameWorldMap(benchmark::State& state) {
  timeFirstFrame(state, &Level_Screen_Five::createScene);
}
BENCHMARK(BM_FirstFrameWorldMap)->Unit(benchmark::kMillisecond);

void BM_FirstFrameBus(benchmark::State& state) { timeFirstFrame(state, &Bus_View::createScene); }
BENCHMARK(BM_FirstFrameBus)->Unit(benchmark::kMillisecond);

void BM_FirstFrameHomeKitchen(benchmark::State& state) {
  timeFirstFrame(state, &Kitchen_CleaningHome::createScene);
}
BENCHMARK(BM_FirstFrameHomeKitchen)->Unit(benchmark::kMillisecond);

void BM_FirstFrameWisperlaneLivingRoom(benchmark::State& state) {
  timeFirstFrame(state, &LivingRoom::createScene);
}
BENCHMARK(BM_FirstFrameWisperlaneLivingRoom)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
