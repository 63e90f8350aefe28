// The classroom scene: building every node of the activity (room, blackboard, floor, litter and
// the three close-ups), and its busiest frames: the litter stage once all 160 indication particle
// systems (eight items, twenty runs each) stand in the scene, with an item carried over them; and
// a sponge scrub, which tests the sponge against the three board areas and six drops and runs
// every completion test of the scene.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "school/Classroom_Cleaning.h"

namespace {

using benchsupport::centerOf;
using engine::Vec2;
using C = Classroom_Cleaning;

void BM_ClassroomSceneConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &C::createScene);
}
BENCHMARK(BM_ClassroomSceneConstruction)->Unit(benchmark::kMicrosecond);

int stepOf(const engine::testing::Driver& d) { return benchsupport::stepOf<C>(d); }

// One frame of the litter stage with every indication cue run out: item 1 follows the finger
// (away from the bin) and the frame advances the 160 particle systems.
void BM_ClassroomLitterFrame(benchmark::State& state) {
  benchsupport::timeLitterFrame(state, &C::createScene, 160, [](const engine::testing::Driver& d) {
    return centerOf(d, "Dust1k.png");
  });
}
BENCHMARK(BM_ClassroomLitterFrame)->Unit(benchmark::kMicrosecond);

// Plays up to the sponge in the hand: litter, vacuum, floor machine, duster and spray.
bool playToSponge(engine::testing::Driver& d) {
  engine::Director::instance().runWithScene(C::createScene());
  d.seconds(1.1f);
  for (int k = 1; k <= C::kTrashCount; ++k)
    d.drag(centerOf(d, ("Dust" + std::to_string(k) + "k.png").c_str()), {150, 150}, 1);
  d.seconds(3.1f);
  auto rubTo = [&](Vec2 pick, Vec2 at, int done) {
    d.touchBegan(pick);
    for (int m = 0; m < 2000 && stepOf(d) != done; ++m) d.touchMoved(at + Vec2(float(m % 2), 0.0f));
    d.touchEnded(at);
  };
  // Each tool rubs its patches in turn; a patch that is clean leaves, so the next move finds none.
  d.touchBegan(centerOf(d, "Gun1k.png"));
  for (Vec2 patch : C::kVacuumPatchAt)
    for (int m = 0; m < 40 && stepOf(d) == C::VacuumHeld; ++m)
      d.touchMoved(patch - C::kNozzleOffset);
  d.touchEnded({500, 400});
  d.seconds(2.6f);
  d.touchBegan(centerOf(d, "vroom1k.png"));
  for (Vec2 patch : C::kFloorPatchAt)
    for (int m = 0; m < 30 && stepOf(d) == C::MachineHeld; ++m)
      d.touchMoved(patch - C::kMachineOffset);
  d.touchEnded({500, 400});
  d.seconds(1.6f);
  rubTo(centerOf(d, "Duster1k.png"), {650, 480}, C::SprayWaits);
  d.seconds(3.1f);
  d.touchBegan(centerOf(d, "board_sprayk.png"));
  for (Vec2 area : C::kBoardAreaAt)
    for (int m = 0; m < 90 && stepOf(d) == C::SprayHeld; ++m) d.touchMoved(area - C::kSprayOffset);
  d.touchEnded({500, 400});
  d.seconds(3.1f);
  d.touchBegan(centerOf(d, "spongek.png"));
  return stepOf(d) == C::SpongeHeld;
}

// The sponge over area 1; every 200 moves the area, its drops and the bar are set back (untimed)
// so the board never comes clean.
void BM_ClassroomSpongeFrame(benchmark::State& state) {
  engine::testing::Driver d;
  if (!playToSponge(d)) {
    state.SkipWithError("the sponge is not in the hand");
    return;
  }
  auto* room = dynamic_cast<C*>(d.layer());
  engine::Node* area = d.findByImage("darkdust1k.png");
  const Vec2 finger = C::kBoardAreaAt[0] - Vec2(45.0f, 40.0f);
  int i = 0;
  for (auto _ : state) {
    d.touchMoved(finger + Vec2(float(i % 2), 0.0f));
    if (++i % 200 == 0) {
      state.PauseTiming();
      area->setOpacity(255);
      for (engine::Node* drop : d.findAllByImage("spray_dropk.png")) drop->setOpacity(255);
      room->stageBar(C::SpongeBar)->setPercentage(0.0f);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_ClassroomSpongeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
