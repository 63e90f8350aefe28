// The car scene: building every node of the activity (the garage skeleton, 54 tracing dots, eleven
// particle systems), and one frame of its busiest stage: a tracing move, which runs both shapes'
// blocks, redraws the band to the nib and tests the target dot, then the wiring and tool blocks.
#include <benchmark/benchmark.h>

#include "../tests/game/home/CarPlay.h"
#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "home/Car_Repairing.h"

namespace {

using engine::Vec2;

void BM_CarSceneConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &Car_Repairing::createScene);
}
BENCHMARK(BM_CarSceneConstruction)->Unit(benchmark::kMicrosecond);

// Plays up to the tracing with the marker held and shape 1 started, then times one move frame.
void BM_CarTracingFrame(benchmark::State& state) {
  engine::testing::Driver driver;
  cartest::CarPlay play(driver);
  bool stuck = false;
  play.onStuck = [&stuck](int, int) { stuck = true; };
  play.open();
  play.playTo(Car_Repairing::Marker1Waits);
  driver.touchBegan({900.0f, 60.0f});
  driver.touchMoved(Car_Repairing::kShape1[0] - Car_Repairing::kMarkerNib);
  if (stuck || play.step() != Car_Repairing::Tracing1 || play.car()->traceStarted(1) != 1) {
    state.SkipWithError("the marker is not tracing shape 1");
    return;
  }
  // Back and forth beside dot 0, short of the target dot 1, so the shape never closes.
  const Vec2 nib = Car_Repairing::kShape1[0] - Car_Repairing::kMarkerNib + Vec2(40, 0);
  int i = 0;
  for (auto _ : state) driver.touchMoved(nib + Vec2(float(i++ % 2) * 10.0f, 0));
}
BENCHMARK(BM_CarTracingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
