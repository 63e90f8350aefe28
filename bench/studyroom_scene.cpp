// The study room scene: building every node of the activity (the room, the books and the nine zoom
// pop-ups), and one frame of its busiest stage: a book carried over the floor while the other two
// pulse and the drag hint runs; every touch-moved block of the room is tested on each move.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "home/Roomcleaningview.h"

namespace {

void BM_StudyRoomSceneConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &Roomcleaningview::createScene);
}
BENCHMARK(BM_StudyRoomSceneConstruction)->Unit(benchmark::kMicrosecond);

void BM_StudyRoomBookCarryFrame(benchmark::State& state) {
  engine::testing::Driver driver;
  engine::Director::instance().runWithScene(Roomcleaningview::createScene());
  driver.frames(1);
  if (benchsupport::stepOf<Roomcleaningview>(driver) != Roomcleaningview::BooksWait) {
    state.SkipWithError("the books are not waiting");
    return;
  }
  // Book 2 carried about the middle of the floor, far from its slot, so the stage never ends.
  benchsupport::timeCarriedFrames(state, driver, Roomcleaningview::kBookHome[1], {700.0f, 250.0f});
}
BENCHMARK(BM_StudyRoomBookCarryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
