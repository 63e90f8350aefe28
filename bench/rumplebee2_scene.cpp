// The dream and the room arrangement: building the scene, and one frame of its busiest moment,
// the finish (three particle systems, one without end, over the 23 arranged things, the boy and
// the pulsing Next), with the finger still moving over the room.
#include <benchmark/benchmark.h>

#include "../tests/game/rumplebee/Level2Play.h"
#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "rumplebee/arrangment_view.h"

namespace {

void BM_ArrangementSceneConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &arrangment_view::createScene);
}
BENCHMARK(BM_ArrangementSceneConstruction)->Unit(benchmark::kMicrosecond);

void BM_ArrangementFinishFrame(benchmark::State& state) {
  engine::testing::Driver driver;
  engine::Director::instance().runWithScene(arrangment_view::createScene());
  driver.frames(1);
  if (!level2::arrangeRoom(driver)) {
    state.SkipWithError("the room was not arranged");
    return;
  }
  driver.seconds(1.0f);
  if (benchsupport::particleSystems(driver) < 3) {
    state.SkipWithError("the finish burst is not there");
    return;
  }
  benchsupport::timeCarriedFrames(state, driver, {600.0f, 300.0f}, {620.0f, 320.0f});
}
BENCHMARK(BM_ArrangementFinishFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
