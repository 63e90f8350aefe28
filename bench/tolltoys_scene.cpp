// The toy repair: building every node of the scene (the boy's skeleton, the table toys, and the
// close-up nodes and tools of the ball, the phone and the teddy, which wait at scale 0 or off
// screen from the start).
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "tollivan/toy_repearing.h"

namespace {

void BM_ToySceneConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &toy_repearing::createScene);
  engine::testing::Driver d;
  engine::Director::instance().runWithScene(toy_repearing::createScene());
  d.frames(1);
  state.counters["nodes"] = double(d.all([](engine::Node*) { return true; }).size());
}
BENCHMARK(BM_ToySceneConstruction)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
