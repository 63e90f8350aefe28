// The Tollivan bathroom: building every node of the activity (the room, the shelf rows, the tub,
// basin and filter pop-ups at scale 0, the parked tools, the spinning red rings, the bar), and its
// busiest frame: the finish burst's three particle systems with the step sparkles still standing,
// the nine red rings turning and Next pulsing.
#include <benchmark/benchmark.h>

#include "../tests/game/tollivan/BathroomPlay.h"
#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "tollivan/bath_room_cleaning.h"

namespace {

using B = bath_room_cleaning;

void BM_TollivanBathroomSceneConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &B::createScene);
  engine::testing::Driver d;
  bathtest::BathroomPlay(d).open();
  state.counters["nodes"] = double(d.all([](engine::Node*) { return true; }).size());
}
BENCHMARK(BM_TollivanBathroomSceneConstruction)->Unit(benchmark::kMicrosecond);

// Plays every area to the mop's end, then times one frame once the finish burst has begun.
void BM_BathroomFinishBurstFrame(benchmark::State& state) {
  engine::testing::Driver d;
  bathtest::BathroomPlay play(d);
  play.open();
  play.shelf();
  play.tub();
  play.basinAndTap();
  play.floor();
  if (!play.view() || play.view()->floorState() != B::FloorDone ||
      benchsupport::particleSystems(d) < 3) {
    state.SkipWithError("the floor did not finish");
    return;
  }
  state.counters["particle_systems"] = double(benchsupport::particleSystems(d));
  state.counters["nodes"] = double(d.all([](engine::Node*) { return true; }).size());
  for (auto _ : state) d.frames(1);
}
BENCHMARK(BM_BathroomFinishBurstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
