// The Wisperlane bedroom: building every node of the room (its two overlays and the opening story,
// the tools, the litter, panes, stains and filling, the chair's pop-up, the change panel), and its
// Done frame: the option tap that completes the restyling (the thumbs stilled and one pulsing, the
// item retextured, the sparkle, the thumbs' parking, Next checked).
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "wisperlane/BedRoomCleaning.h"
#include "wisperlane/story_view.h"

namespace {

using engine::Vec2;
using B = BedRoomCleaning;

void BM_WisperlaneBedroomConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &B::createScene);
}
BENCHMARK(BM_WisperlaneBedroomConstruction)->Unit(benchmark::kMicrosecond);

void openCategory(engine::testing::Driver& d, int c) {
  d.tap(B::kChangeItemPoints[size_t(c - 1)]);
  d.seconds(2.05f);
}

// The story skipped and the change panel opened at once, three categories chosen and the fourth
// open.
B* playToTheLastChoice(engine::testing::Driver& d) {
  engine::Director::instance().runWithScene(B::createScene());
  d.frames(1);
  auto* story = dynamic_cast<story_view*>(d.findByClass("story_view"));
  if (!story || !d.runUntil([&] { return story->skipButton()->getOpacity() == 255; }, 12.0f))
    return nullptr;
  d.tap(d.worldCenter(story->skipButton()));
  d.frames(1);
  auto* room = dynamic_cast<B*>(d.layer());
  if (!room) return nullptr;
  room->Show_Change_Item_Hint(0);
  for (int c = 1; c <= 3; ++c) {
    openCategory(d, c);
    d.tap(B::kThumbSpots[c - 1][0]);
    d.seconds(1.05f);
  }
  openCategory(d, 4);
  return room;
}

void BM_WisperlaneBedroomDoneFrame(benchmark::State& state) {
  engine::testing::Driver d;
  B* room = playToTheLastChoice(d);
  if (!room) {
    state.SkipWithError("the change panel did not open");
    return;
  }
  for (auto _ : state) {
    d.tap(B::kThumbSpots[3][2]);
    d.frames(1);
    state.PauseTiming();
    if (!room->nextShown()) state.SkipWithError("the last choice brought no Next");
    d.seconds(1.05f);
    openCategory(d, 4);
    state.ResumeTiming();
  }
}
// Each pass waits 3.1 s of frames untimed to reopen the category: a fixed count of passes.
BENCHMARK(BM_WisperlaneBedroomDoneFrame)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
