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
  engine::testing::Driver d;
  engine::Director::instance().runWithScene(P::createScene());
  d.seconds(198.5f);  // 8 s, then 19 more runs every 10 s
  const size_t particles =
      d.all([](engine::Node* n) { return dynamic_cast<engine::ParticleSystem*>(n); }).size();
  if (particles < 220) {
    state.SkipWithError("the indication particles are not all there");
    return;
  }
  auto* park = dynamic_cast<P*>(d.layer());
  d.touchBegan(d.worldCenter(park->trash()[0].node));
  int i = 0;
  for (auto _ : state) {
    d.touchMoved(Vec2(600.0f + float(i++ % 2), 500.0f));
    d.frames(1);
  }
  d.touchEnded({600, 500});
  state.counters["particle_systems"] = double(particles);
}
BENCHMARK(BM_PlaygroundLitterFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
