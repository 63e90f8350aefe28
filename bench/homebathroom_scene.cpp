// The flooded bathroom: building every node of the activity, and one frame of its busiest stage:
// the spray held in the toilet close-up while the big and the small flies circle, the water
// streams and the floating toys animate and the hint hand runs its path, the nozzle tested
// against every fly on each move.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "home/bathroom_view.h"

namespace {

using engine::Vec2;

void BM_BathroomSceneConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &bathroom_view::createScene);
}
BENCHMARK(BM_BathroomSceneConstruction)->Unit(benchmark::kMicrosecond);

// Opens the toilet with the water still running (the floor handed over at once), flushes, takes
// the spray, then times one move and one frame away from the flies.
void BM_BathroomSprayFrame(benchmark::State& state) {
  engine::testing::Driver d;
  engine::Director::instance().runWithScene(bathroom_view::createScene());
  d.frames(1);
  auto* bath = dynamic_cast<bathroom_view*>(d.layer());
  if (!bath) {
    state.SkipWithError("the bathroom did not open");
    return;
  }
  bath->floor_state = bathroom_view::FloorDone;
  bath->toilet_state = bathroom_view::ToiletWaits;
  d.tap({333, 423});
  d.seconds(1.3f);
  d.tap({953, 459});
  d.seconds(4.3f);
  if (bath->toilet_state != bathroom_view::SprayWaits) {
    state.SkipWithError("the spray is not on the tray");
    return;
  }
  // Far from the flies, so no kill ends the stage.
  benchsupport::timeCarriedFrames(state, d, {85, 232}, {900, 60});
  state.counters["particle_systems"] = double(benchsupport::particleSystems(d));
}
BENCHMARK(BM_BathroomSprayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
