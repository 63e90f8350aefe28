// The Wisperlane living room: building every node of the room (its two overlays and the opening
// story, the tools, the litter, the patches, the pot's pop-up with its eighteen pieces, the change
// panel), and its Done frame: an option picked in an open fan, the choice that checks for Next,
// with the item's squash, the sparkle and the thumbs' park scheduled.
#include <benchmark/benchmark.h>

#include "base/globals.h"
#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "wisperlane/LivingRoom.h"
#include "wisperlane/story_view.h"

namespace {

using engine::Vec2;
using L = LivingRoom;

void BM_WisperlaneLivingRoomConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &L::createScene);
}
BENCHMARK(BM_WisperlaneLivingRoomConstruction)->Unit(benchmark::kMicrosecond);

bool skipStory(engine::testing::Driver& d) {
  auto* story = dynamic_cast<story_view*>(d.findByClass("story_view"));
  if (!story || !d.runUntil([&] { return story->skipButton()->getOpacity() == 255; }, 12.0f))
    return false;
  d.tap(d.worldCenter(story->skipButton()));
  d.frames(1);
  return true;
}

void rubPatches(engine::testing::Driver& d, int tool, const std::array<Vec2, 2>& points,
                Vec2 offset) {
  d.touchBegan(L::kToolHomes[size_t(tool - 1)]);
  for (const Vec2 p : points)
    for (int m = 0; m < 125; ++m) d.touchMoved(p - offset + Vec2(float(m % 2), 0.0f));
  d.touchEnded(points[1]);
  d.seconds(3.0f);
}

// Every task played, the counter's payment stood in for by its flag, the TV switched on.
L* playToTheChangePanel(engine::testing::Driver& d) {
  Which_Level_Wisperlane = 3;
  engine::Director::instance().runWithScene(L::createScene());
  d.frames(1);
  if (!skipStory(d)) return nullptr;
  d.seconds(1.6f);
  for (const Vec2 home : L::kGarbageHomes) {
    d.drag(home, Vec2(97.0f, 123.0f) - L::kLitterAbove, 1);
    d.seconds(1.05f);
  }
  d.seconds(3.5f);
  rubPatches(d, L::Dust, L::kDustPoints, L::kDusterFrom + L::kDustCollider);
  rubPatches(d, L::Cobwebs, L::kWebPoints, L::kBroomFrom + L::kWebCollider);
  d.tap(L::kPotAt);
  d.seconds(0.7f);
  for (int i = 0; i < L::kPieces; ++i) {
    d.drag(L::kTrayPoints[size_t(i)], L::kShadowPoints[size_t(i)], 1);
    d.seconds(0.35f);
  }
  d.seconds(2.2f);
  d.tap(L::kTvAt);
  d.seconds(0.6f);
  if (!skipStory(d)) return nullptr;
  engine::Director::instance().popScene();
  is_payment_done = true;
  d.seconds(1.5f);
  d.tap(L::kTvAt);
  d.seconds(0.2f);
  auto* room = dynamic_cast<L*>(d.layer());
  return room && room->cat()->isVisible() ? room : nullptr;
}

void BM_WisperlaneLivingRoomDoneFrame(benchmark::State& state) {
  engine::testing::Driver d;
  L* room = playToTheChangePanel(d);
  if (!room) {
    state.SkipWithError("the change panel did not open");
    return;
  }
  int c = 0;
  for (auto _ : state) {
    state.PauseTiming();
    c = c % L::kChangeItems + 1;
    d.tap(L::kChangeItemPoints[size_t(c - 1)]);
    d.seconds(2.05f);
    state.ResumeTiming();
    d.tap(L::kThumbSpots[c - 1][2]);
    d.frames(1);
    state.PauseTiming();
    d.seconds(1.1f);
    state.ResumeTiming();
  }
  if (!room->changeDone(c)) state.SkipWithError("the option was not taken");
}
// Each Done tap leaves its spent sparkle on the hand overlay, so a tap costs a little more than the
// one before: a fixed count keeps the figure comparable between runs.
BENCHMARK(BM_WisperlaneLivingRoomDoneFrame)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
