// The locker-room scene: building every node of the activity (the room, the jigsaw and locker
// close-ups, 24 cards with their faces, the toys and stickers), and its busiest frames: the memory
// game, where two cards turn about their vertical axis, are compared and turn back while the other
// 22 wait, and the sponge's scrubbing, where each move rubs the dust and runs every completion
// test.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "school/Locker_View.h"

namespace {

using benchsupport::centerOf;
using engine::Vec2;
using Locker = Locker_View;

void BM_LockerSceneConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &Locker::createScene);
}
BENCHMARK(BM_LockerSceneConstruction)->Unit(benchmark::kMicrosecond);

Locker* locker(engine::testing::Driver& d) { return dynamic_cast<Locker*>(d.layer()); }

bool runTo(engine::testing::Driver& d, int step, float seconds = 10.0f) {
  return d.runUntil([&] { return locker(d) && locker(d)->stepNumber() == step; }, seconds);
}

void rub(engine::testing::Driver& d, Vec2 at, int moves) {
  for (int i = 0; i < moves; ++i) d.touchMoved(at + Vec2(i % 2 ? 1.0f : -1.0f, 0));
}

// Plays the room up to the memory game, as a child would.
bool playToMemoryGame(engine::testing::Driver& d) {
  engine::Director::instance().runWithScene(Locker::createScene());
  d.frames(1);
  for (int i = 0; i < Locker::kBooks; ++i)
    d.drag(Locker::kBookFloorAt[i], Locker::kBookShadowAt[i], 1);
  if (!runTo(d, Locker::GarbageWaits)) return false;
  for (int k = 1; k <= Locker::kGarbage; ++k)
    d.drag(centerOf(d, ("Food_Garbage_obj_" + std::to_string(k) + "k.png").c_str()),
           Locker::kDustbinHome + Vec2(0, 100), 1);
  if (!runTo(d, Locker::VacuumWaits)) return false;
  d.touchBegan(centerOf(d, "Vacuem_yousk.png"));
  rub(d, Locker::kVacuumPatchAt[0] - Locker::kNozzleOffset, 123);
  rub(d, Locker::kVacuumPatchAt[1] - Locker::kNozzleOffset, 122);
  d.touchEnded({600, 600});
  d.seconds(3.1f);
  d.drag(centerOf(d, "Liquid_bottelk.png"), Locker::kBucketHitAt, 1);
  d.seconds(6.6f);
  d.drag(centerOf(d, "Mop_yous00k.png"), Locker::kBucketHitAt, 1);
  d.seconds(1.1f);
  d.touchBegan(centerOf(d, "Mop_yous00k.png"));
  rub(d, Locker::kFloorDustAt - Locker::kMopHeadOffset, 245);
  d.touchEnded({600, 600});
  if (!runTo(d, Locker::TornPageWaits)) return false;
  d.tap(Locker::kTornPageAt);
  d.seconds(2.1f);
  for (int k = 0; k < Locker::kOutlines; ++k) {
    d.drag(centerOf(d, "Glue_bottlek.png"), Locker::kOutlineAt[k], 1);
    d.seconds(k < 3 ? 2.2f : 4.2f);
  }
  for (int k = 0; k < Locker::kOutlines; ++k)
    d.drag(Locker::kPieceHome[k], Locker::kOutlineAt[k], 1);
  if (!runTo(d, Locker::LockerWaits)) return false;
  d.tap(Locker::kLockerHitAt);
  if (!runTo(d, Locker::DoorWaits)) return false;
  d.tap(Locker::kDoorHitAt);
  return runTo(d, Locker::MemoryGame);
}

// One try of the memory game, frame by frame: two different cards turn, Compare turns them back,
// and their backs return (1.6 s of frames an iteration).
void BM_LockerMemoryGameTry(benchmark::State& state) {
  engine::testing::Driver driver;
  if (!playToMemoryGame(driver)) {
    state.SkipWithError("the memory game did not begin");
    return;
  }
  for (auto _ : state) {
    driver.tap(Locker::kCardAt[1]);
    driver.tap(Locker::kCardAt[2]);
    driver.seconds(1.6f);
  }
  state.SetItemsProcessed(state.iterations() * 96);  // frames
}
BENCHMARK(BM_LockerMemoryGameTry)->Unit(benchmark::kMillisecond);

// Each move of the held sponge rubs the dust overlay and runs every completion test of the scene;
// the overlay and the bar are set back every 200 moves (untimed) so it never finishes.
void BM_LockerScrubbingFrame(benchmark::State& state) {
  engine::testing::Driver driver;
  if (!playToMemoryGame(driver)) {
    state.SkipWithError("the memory game did not begin");
    return;
  }
  for (int picture = 1; picture <= Locker::kPairs; ++picture) {
    driver.tap(Locker::kCardAt[picture]);
    driver.tap(Locker::kCardAt[picture + Locker::kPairs]);
    driver.seconds(1.05f);
  }
  driver.seconds(3.1f);
  driver.touchBegan(centerOf(driver, "locker_room_spry_yousk.png"));
  rub(driver, Locker::kDustOverlayAt - Locker::kSprayHitOffset, 100);
  driver.touchEnded({600, 600});
  driver.seconds(3.1f);
  driver.touchBegan(centerOf(driver, "locker_room_spong_yousk.png"));
  if (locker(driver)->stepNumber() != Locker::SpongeHeld) {
    state.SkipWithError("the sponge is not in the hand");
    return;
  }
  engine::Node* overlay = driver.findByImage("locker_room_spong_dustk.png");
  int i = 0;
  for (auto _ : state) {
    driver.touchMoved(Locker::kDustOverlayAt + Vec2(float(i % 2), 0.0f));
    if (++i % 200 == 0) {
      state.PauseTiming();
      overlay->setOpacity(255);
      locker(driver)->stageBar(4)->setPercentage(0.0f);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_LockerScrubbingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
