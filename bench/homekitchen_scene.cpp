// The wrecked kitchen: building every node of the room and its three close-ups, and one frame of the
// opening once the fires and the dirt are out (five fires, their dust, the smoke and the stove
// flame emitting, the dust patches fading in and the bucket sliding home).
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "home/Kitchen_CleaningHome.h"

namespace {

void BM_KitchenSceneConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &Kitchen_CleaningHome::createScene);
}
BENCHMARK(BM_KitchenSceneConstruction)->Unit(benchmark::kMicrosecond);

// Runs the opening to 4.7 s (the fires burn, the bucket slides in), then times one frame.
void BM_KitchenOpeningFrame(benchmark::State& state) {
  engine::testing::Driver driver;
  engine::Director::instance().runWithScene(Kitchen_CleaningHome::createScene());
  driver.frames(1);
  driver.seconds(4.7f);
  if (benchsupport::particleSystems(driver) < 12) {
    state.SkipWithError("the opening's particles are not all there");
    return;
  }
  for (auto _ : state) driver.frames(1);
}
BENCHMARK(BM_KitchenOpeningFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
