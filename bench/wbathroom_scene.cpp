// The Wisperlane bathroom: building the room (its two overlays, the opening story and its 85-entry
// node table), and the Done frame: the move that wipes the last puddle dry, with its sparkle, its
// praise, the mop's finish sequence and the frame drawn after it.
#include <benchmark/benchmark.h>

#include "base/globals.h"
#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "wisperlane/BathRoomVIew.h"
#include "wisperlane/story_view.h"

namespace {

using B = BathRoomVIew;
using engine::Vec2;

// The room starts its visit in its initialiser; each build drops that, untimed.
void BM_BathRoomConstruction(benchmark::State& state) {
  Which_Game = 5;
  Which_Level_Wisperlane = B::kRoom;
  benchsupport::timeDroppedConstruction(state, &B::createScene);
}
BENCHMARK(BM_BathRoomConstruction)->Unit(benchmark::kMicrosecond);

// Plays the room up to one rub before the second puddle is dry (untimed), then times that move
// and the frame after it.
void BM_BathRoomDoneFrame(benchmark::State& state) {
  engine::testing::Driver d;
  Which_Game = 5;
  Which_Level_Wisperlane = B::kRoom;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Director::instance().runWithScene(B::createScene());
    d.frames(1);
    auto* story = dynamic_cast<story_view*>(d.findByClass("story_view"));
    if (!story || !d.runUntil([&] { return story->skipButton()->getOpacity() == 255; }, 12.0f)) {
      state.SkipWithError("no story to skip");
      return;
    }
    d.tap(d.worldCenter(story->skipButton()));
    d.seconds(2.0f);
    auto* room = dynamic_cast<B*>(d.findByClass("BathRoomVIew"));
    for (int k = 1; k <= 5; ++k) {
      d.touchBegan(room->pile(k)->getPosition());
      d.touchMoved(B::kBinMouth - Vec2(0, 30));
      d.touchEnded(B::kBinMouth - Vec2(0, 30));
    }
    d.seconds(5.0f);
    d.touchBegan(B::kMopAt);
    const Vec2 offset{-25.0f, -180.0f};
    for (int k = 1; k <= 2; ++k) {
      const Vec2 at = room->dirt(B::Mop, k)->getPosition() - offset;
      const int moves = k == 1 ? 130 : 123;
      for (int i = 0; i < moves; ++i) d.touchMoved(at + Vec2(i % 2 ? 0.5f : -0.5f, 0));
    }
    const Vec2 last = room->dirt(B::Mop, 2)->getPosition() - offset;
    state.ResumeTiming();
    d.touchMoved(last);
    d.frames(1);
    state.PauseTiming();
    if (room->toolOf(B::Mop)->getOpacity() != B::Finished) {
      state.SkipWithError("the stage did not finish");
      return;
    }
    d.touchEnded(last);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BathRoomDoneFrame)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
