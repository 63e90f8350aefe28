// The Wisperlane laundry: building every node of the room (its two overlays and the opening story,
// the washing machine with its clothes, the four sets of six clothes, the line, the pop-up, the
// change panel), and its busiest frame: a mopping move, which places the mop, its dot and its
// splash, tests the dot against all four water patches and rubs the one it meets.
#include <benchmark/benchmark.h>

#include "base/globals.h"
#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "wisperlane/LaundryRoomCleaning.h"
#include "wisperlane/story_view.h"

namespace {

using engine::Vec2;
using L = LaundryRoomCleaning;

void BM_WisperlaneLaundryConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &L::createScene);
}
BENCHMARK(BM_WisperlaneLaundryConstruction)->Unit(benchmark::kMicrosecond);

// The six floor clothes in the small basket, the mop in.
L* playToTheMop(benchmark::State& state, engine::testing::Driver& d) {
  Which_Game = 5;
  Which_Level_Wisperlane = 5;
  if (!benchsupport::runPastStory<story_view>(state, d, L::createScene())) return nullptr;
  d.frames(1);
  d.seconds(1.6f);
  auto* room = dynamic_cast<L*>(d.layer());
  if (!room) return nullptr;
  const engine::Rect mouth = L::kSmallBasketMouth;
  for (const Vec2 at : L::kFloorClothPoints) {
    d.drag(at, {mouth.getMidX(), mouth.getMidY()}, 1);
    if (!d.runUntil([&] { return !room->busy(); }, 6.0f)) return nullptr;
  }
  return room;
}

// Back and forth over the first patch: fainter each move, then finished and rubbed on, so the
// stage never ends.
void BM_WisperlaneLaundryMoppingFrame(benchmark::State& state) {
  engine::testing::Driver d;
  L* room = playToTheMop(state, d);
  if (!room) {
    state.SkipWithError("the mop did not come in");
    return;
  }
  benchsupport::timeCarriedFrames(state, d, L::kToolHomes[1],
                                  L::kWaterPoints[0] - L::kMopDotFromFinger);
  if (room->toolState() != L::MopWaits) state.SkipWithError("the mop was not held to the end");
}
BENCHMARK(BM_WisperlaneLaundryMoppingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
