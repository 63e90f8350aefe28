// The Wisperlane swimming pool: building the room (its two overlays, the opening story and its
// few hundred nodes), and the move that catches the seventh leaf: the catch, its sequences and the
// loaded-net callbacks it schedules, with the frame drawn after it.
#include <benchmark/benchmark.h>

#include "base/globals.h"
#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "wisperlane/SwimmingPool.h"
#include "wisperlane/story_view.h"

namespace {

using P = SwimmingPool;
using engine::Vec2;

// The room starts its visit in its initialiser; each build drops that, untimed.
void BM_SwimmingPoolConstruction(benchmark::State& state) {
  Which_Game = 5;
  Which_Level_Wisperlane = P::kRoom;
  benchsupport::timeDroppedConstruction(state, &P::createScene);
}
BENCHMARK(BM_SwimmingPoolConstruction)->Unit(benchmark::kMicrosecond);

// Brings the net in and catches six leaves (untimed), then times the move that catches the
// seventh and the frame after it.
void BM_SwimmingPoolSeventhLeaf(benchmark::State& state) {
  engine::testing::Driver d;
  Which_Game = 5;
  Which_Level_Wisperlane = P::kRoom;
  for (auto _ : state) {
    state.PauseTiming();
    if (!benchsupport::runPastStory<story_view>(state, d, P::createScene())) return;
    auto* room = dynamic_cast<P*>(d.findByClass("SwimmingPool"));
    room->toolsComes(P::Net);
    d.seconds(1.2f);
    d.touchBegan(room->nodes().netThumb->getPosition());
    for (int i = 0; i < P::kLeaves; ++i) {
      const Vec2 under = P::kLeafPlaces[size_t(i)] - P::kNetTip;
      d.touchMoved(under);
      if (i == P::kLeaves - 1) {
        state.ResumeTiming();
        d.touchMoved(under);
        d.frames(1);
        state.PauseTiming();
        break;
      }
      d.touchMoved(under);
      d.seconds(1.0f);
    }
    if (room->leavesCaught() != P::kLeaves) {
      state.SkipWithError("the seventh leaf was not caught");
      return;
    }
    d.touchEnded(P::kLeafPlaces[P::kLeaves - 1]);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SwimmingPoolSeventhLeaf)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
