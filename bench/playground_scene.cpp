// The playground scene: building every node of the activity (the park, the two bins, the litter,
// the flies, the lawn and ride close-ups and all the ride's tools), and its busiest frame: the
// litter stage once all 220 indication particle systems (eleven items, twenty runs each) stand in
// the scene, with an item carried over them and tested against both lids.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "school/Play_View.h"

namespace {

using engine::Vec2;
using P = Play_View;

void BM_PlaygroundSceneConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &P::createScene);
}
BENCHMARK(BM_PlaygroundSceneConstruction)->Unit(benchmark::kMicrosecond);

// One frame of the litter stage with every indication cue run out: item 1 follows the finger
// (away from the lids) and the frame advances the 220 particle systems.
void BM_PlaygroundLitterFrame(benchmark::State& state) {
  benchsupport::timeLitterFrame(state, &P::createScene, 220, [](const engine::testing::Driver& d) {
    return d.worldCenter(dynamic_cast<P*>(d.layer())->trash()[0].node);
  });
}
BENCHMARK(BM_PlaygroundLitterFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
