// The science lab scene: building every node of the activity (the lab, its fires and flames, the
// trash, the stains and the electric box's close-up), and its busiest frames: the extinguisher's
// jet over a fire while the seven flames burn, which runs every completion test of the scene; and
// the trash stage once all 120 indication particle systems (six items, twenty runs each) stand in
// the scene, with an item carried over them.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "school/ScienceLab_View.h"

namespace {

using benchsupport::centerOf;
using engine::Vec2;
using S = ScienceLab_View;

void BM_ScienceLabSceneConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &S::createScene);
}
BENCHMARK(BM_ScienceLabSceneConstruction)->Unit(benchmark::kMicrosecond);

int stepOf(const engine::testing::Driver& d) { return benchsupport::stepOf<S>(d); }

// The jet over fire 1 and a frame of the flames; every 10 moves the fire and the bar are set back
// (untimed) so that the fire never goes out.
void BM_ScienceLabFireFrame(benchmark::State& state) {
  engine::testing::Driver d;
  engine::Director::instance().runWithScene(S::createScene());
  d.seconds(1.1f);
  d.touchBegan(centerOf(d, "fire_bottlek.png"));
  auto* lab = dynamic_cast<S*>(d.layer());
  if (stepOf(d) != S::ExtinguisherHeld) {
    state.SkipWithError("the extinguisher is not in the hand");
    return;
  }
  engine::Node* fire = nullptr;
  for (engine::Node* n : d.findAllByImage("Gen_efaultk.png"))
    if (n->getPosition() == S::kFireAt[0]) fire = n;
  const Vec2 finger = S::kFireAt[0] - S::kNozzleOffset;
  int i = 0;
  for (auto _ : state) {
    d.touchMoved(finger + Vec2(float(i % 2), 0.0f));
    d.frames(1);
    if (++i % 10 == 0) {
      state.PauseTiming();
      fire->setOpacity(255);
      lab->stageBar(S::FireBar)->setPercentage(0.0f);
      state.ResumeTiming();
    }
  }
  d.touchEnded(finger);
}
BENCHMARK(BM_ScienceLabFireFrame)->Unit(benchmark::kMicrosecond);

// Puts the fires out (each in turn under the jet until the bar is full).
bool playToTrash(engine::testing::Driver& d) {
  engine::Director::instance().runWithScene(S::createScene());
  d.seconds(1.1f);
  d.touchBegan(centerOf(d, "fire_bottlek.png"));
  for (Vec2 fire : S::kFireAt)
    for (int m = 0; m < 16 && stepOf(d) == S::ExtinguisherHeld; ++m)
      d.touchMoved(fire - S::kNozzleOffset + Vec2(float(m % 2), 0.0f));
  d.touchEnded({500, 400});
  return stepOf(d) == S::FiresOut;
}

// One frame of the trash stage with every indication cue run out: item 1 follows the finger
// (away from the bin) and the frame advances the particle systems.
void BM_ScienceLabTrashFrame(benchmark::State& state) {
  engine::testing::Driver d;
  if (!playToTrash(d)) {
    state.SkipWithError("the fires are not out");
    return;
  }
  d.seconds(198.5f);  // 8 s, then 19 more runs every 10 s
  const size_t particles = benchsupport::particleSystems(d);
  if (particles < 120 || stepOf(d) != S::TrashWaits) {
    state.SkipWithError("the indication particles are not all there");
    return;
  }
  benchsupport::timeCarriedFrames(state, d, centerOf(d, "dustbin_obj_1k.png"), {600, 500});
  state.counters["particle_systems"] = double(particles);
}
BENCHMARK(BM_ScienceLabTrashFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
