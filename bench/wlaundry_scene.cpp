// The Wisperlane laundry: building every node of the room (its two overlays and the opening story,
// the washing machine with its clothes, the four sets of six clothes, the line, the pop-up, the
// change panel), and its busiest frame: a mopping move, which places the mop, its dot and its
// splash, tests the dot against all four water patches and rubs the one it meets.
#include <benchmark/benchmark.h>

#include "app/globals.h"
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

bool skipStory(engine::testing::Driver& d) {
  auto* story = dynamic_cast<story_view*>(d.findByClass("story_view"));
  if (!story || !d.runUntil([&] { return story->skipButton()->getOpacity() == 255; }, 12.0f))
    return false;
  d.tap(d.worldCenter(story->skipButton()));
  d.frames(1);
  return true;
}

// The six floor clothes in the small basket, the mop in and picked.
L* playToTheMop(engine::testing::Driver& d) {
  Which_Level_Wisperlane = 5;
  engine::Director::instance().runWithScene(L::createScene());
  d.frames(1);
  if (!skipStory(d)) return nullptr;
  d.seconds(1.6f);
  auto* room = dynamic_cast<L*>(d.layer());
  if (!room) return nullptr;
  const engine::Rect mouth = L::kSmallBasketMouth;
  for (const Vec2 at : L::kFloorClothPoints) {
    d.drag(at, {mouth.getMidX(), mouth.getMidY()}, 1);
    if (!d.runUntil([&] { return !room->busy(); }, 6.0f)) return nullptr;
  }
  d.touchBegan(L::kToolHomes[1]);
  return room->toolState() == L::Mopping ? room : nullptr;
}

void BM_WisperlaneLaundryMoppingFrame(benchmark::State& state) {
  engine::testing::Driver d;
  L* room = playToTheMop(d);
  if (!room) {
    state.SkipWithError("the mop is not held");
    return;
  }
  // Back and forth over the first patch: fainter each move, then finished and rubbed on, so the
  // stage never ends.
  const Vec2 onFirst = L::kWaterPoints[0] - L::kMopDotFromFinger;
  int i = 0;
  for (auto _ : state) {
    d.touchMoved(onFirst + Vec2(float(i++ % 2), 0.0f));
    d.frames(1);
  }
  if (room->toolState() != L::Mopping) state.SkipWithError("the mopping ended");
}
BENCHMARK(BM_WisperlaneLaundryMoppingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
