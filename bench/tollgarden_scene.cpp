// The garden: building every node of its five phases, and its busiest frame: the time-lapse, with
// the twelve water systems of both sprinklers running, the clock jumping and its hands turning,
// and the furrows and the rolled soil fading.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "tollivan/garden_view.h"

namespace {

using engine::Vec2;
using G = garden_view;

void BM_TollivanGardenSceneConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &G::createScene);
}
BENCHMARK(BM_TollivanGardenSceneConstruction)->Unit(benchmark::kMicrosecond);

// A press, one move and a release, then the wait.
void stroke(engine::testing::Driver& d, Vec2 from, Vec2 to, float wait) {
  d.drag(from, to, 1);
  d.seconds(wait);
}

// Every phase before the time-lapse, played straight through; false when a phase did not end.
bool playToTheTimeLapse(engine::testing::Driver& d) {
  engine::Director::instance().runWithScene(G::createScene());
  d.seconds(0.1f);
  auto* garden = dynamic_cast<G*>(d.layer());
  for (Vec2 piece : G::kGarbageAt) stroke(d, piece, G::kBinAt, 1.1f);
  d.seconds(3.1f);
  for (Vec2 stone : G::kStoneAt) stroke(d, G::kTrowelThumbAt, stone, 4.7f);
  for (Vec2 stone : G::kStoneAt) stroke(d, stone - Vec2(80.0f, 0.0f), G::kTrolleyAt, 4.7f);
  for (Vec2 pit : G::kPitAt) {
    stroke(d, G::kShovelThumbAt, G::kScoopPoint, 1.4f);
    stroke(d, G::kLoadedShovelAt, pit, 4.7f);
  }
  if (garden->rollerState() != G::RollerWaits) return false;
  d.touchBegan(G::kRollerAt);
  for (Vec2 pit : G::kPitAt)
    for (int k = 0; k < 250; ++k) d.touchMoved(pit - G::kRollerTip + Vec2(float(k % 2), 0.0f));
  d.touchEnded(G::kRollerAt);
  d.seconds(3.7f);
  for (const G::Furrow& f : G::kFurrows) {
    d.touchBegan(G::kForkThumbAt);
    d.touchMoved(f.entry[0] - G::kForkTip);
    for (int k = 0; k < 50; ++k) d.touchMoved({100.0f + 20.0f * float(k), f.railStart.y});
    d.touchEnded({1000.0f, f.railStart.y});
    d.seconds(3.2f);
  }
  d.touchBegan(G::kSeedBagThumbAt);
  for (Vec2 spot : G::kSeedSpots) d.touchMoved(spot - G::kSeedTip);
  d.touchEnded(G::kSeedBagThumbAt);
  d.seconds(3.7f);
  stroke(d, G::kSprinklerThumbAt, G::kSprinklerAt[0], 3.2f);
  stroke(d, G::kSprinklerThumbAt, G::kSprinklerAt[1], 1.7f);
  d.tap(G::kHandleAt[0]);
  d.seconds(1.2f);
  d.tap(G::kHandleAt[1]);
  return garden->seedState() == G::TimeLapse;
}

// 300 frames (5 s at 60 a second) from 1.8 s into the time-lapse, while all twelve systems run.
void BM_GardenTimeLapseFrame(benchmark::State& state) {
  engine::testing::Driver d;
  if (!playToTheTimeLapse(d)) {
    state.SkipWithError("the garden did not reach its time-lapse");
    return;
  }
  d.seconds(2.4f);
  auto* garden = dynamic_cast<G*>(d.layer());
  int running = 0;
  for (int k = 0; k < 12; ++k) running += garden->water(k) && garden->water(k)->isVisible();
  if (running != 12) {
    state.SkipWithError("the water systems are not all running");
    return;
  }
  for (auto _ : state) d.frames(1);
  state.counters["water_systems"] = running;
  state.counters["particle_systems"] = double(benchsupport::particleSystems(d));
}
BENCHMARK(BM_GardenTimeLapseFrame)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
