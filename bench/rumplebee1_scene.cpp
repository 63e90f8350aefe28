// Rumplebee level 1: building each of its three scenes (the bedroom with its three skeletons and
// fifteen things, breakfast, bedtime with the night's nodes), and the busiest frame, bedtime's
// night: the moon, Next, four hearts and three z marks cycling, the endless star sparkle and the
// sleeping boy.
#include <benchmark/benchmark.h>

#include "../tests/game/rumplebee/Level1Play.h"
#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"

namespace {

void BM_BedroomSceneConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &Boy_BedRoom_view::createScene);
}
BENCHMARK(BM_BedroomSceneConstruction)->Unit(benchmark::kMicrosecond);

void BM_BreakfastSceneConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &Breakfast_View::createScene);
}
BENCHMARK(BM_BreakfastSceneConstruction)->Unit(benchmark::kMicrosecond);

void BM_BedtimeSceneConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &Boy_BedRoom_View_last::createScene);
}
BENCHMARK(BM_BedtimeSceneConstruction)->Unit(benchmark::kMicrosecond);

// Bedtime played to the lamp, 2 s into the night, then one frame an iteration.
void BM_BedtimeNightFrame(benchmark::State& state) {
  engine::testing::Driver d;
  engine::Director::instance().runWithScene(Boy_BedRoom_View_last::createScene());
  d.frames(1);
  if (!level1::putToBed(d)) {
    state.SkipWithError("the night has not begun");
    return;
  }
  d.seconds(2.0f);
  for (auto _ : state) d.frames(1);
}
BENCHMARK(BM_BedtimeNightFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
