// The toilets scene: building every node of the activity (the room, the litter and the five
// close-ups with their tools, fills and hit sprites), and its busiest frames: the litter stage once
// all 160 indication particle systems (eight items, twenty runs each) stand in the scene, with an
// item carried over them; and a urinal scrub, which rubs both urinal dirts in one table of touch
// rows that also runs every completion test of the scene, with the four fills' timers running.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "school/Toilet_ViewSchool.h"

namespace {

using benchsupport::centerOf;
using engine::Vec2;
using T = Toilet_ViewSchool;

void BM_ToiletsSceneConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &T::createScene);
}
BENCHMARK(BM_ToiletsSceneConstruction)->Unit(benchmark::kMicrosecond);

int stepOf(const engine::testing::Driver& d) { return benchsupport::stepOf<T>(d); }

// One frame of the litter stage with every indication cue run out: item 1 follows the finger
// (away from the bin) and the frame advances the 160 particle systems.
void BM_ToiletsLitterFrame(benchmark::State& state) {
  benchsupport::timeLitterFrame(state, &T::createScene, 160, [](const engine::testing::Driver& d) {
    return centerOf(d, "obj_1k.png");
  });
}
BENCHMARK(BM_ToiletsLitterFrame)->Unit(benchmark::kMicrosecond);

engine::Node* atRest(engine::testing::Driver& d, const char* image) {
  for (engine::Node* n : d.findAllByImage(image))
    if (n->getPosition().distance(T::kToolRest) < 0.5f) return n;
  return nullptr;
}

// Picks the brush waiting at the corner and rubs the dirt until the step comes.
void scrub(engine::testing::Driver& d, engine::Node* dirt, int done) {
  d.touchBegan(d.worldCenter(atRest(d, "brushk.png")));
  const Vec2 at = dirt->getPosition() - T::kBrushOffset;
  for (int m = 0; m < 400 && stepOf(d) != done; ++m) d.touchMoved(at + Vec2(float(m % 2), 0.0f));
  d.touchEnded({600, 100});
}

// Opens an area, drops the bottle on its target, scrubs the dirt when the brush is in, then taps
// the spot that rinses it and waits for the next area.
void cleanArea(engine::testing::Driver& d, const char* area, Vec2 drop, const char* dirt, int done,
               Vec2 rinse, float rinseSeconds) {
  d.tap(centerOf(d, area));
  d.seconds(2.1f);
  d.drag(d.worldCenter(atRest(d, "liqit_bottlek.png")), drop, 1);
  d.seconds(6.6f);
  scrub(d, d.findByImage(dirt), done);
  d.seconds(2.1f);
  d.tap(rinse);
  d.seconds(rinseSeconds);
}

// Plays up to the urinal brush in the hand: litter, toilet, washbasin and both pours.
bool playToUrinalBrush(engine::testing::Driver& d) {
  engine::Director::instance().runWithScene(T::createScene());
  d.frames(1);
  const Vec2 lid = centerOf(d, "dust_bin_upk.png");
  for (int k = 1; k <= T::kTrashCount; ++k)
    d.drag(centerOf(d, ("obj_" + std::to_string(k) + "k.png").c_str()), lid, 1);
  d.seconds(1.6f);
  cleanArea(d, "laft_side_toilet_bgk.png", {522.82f, 303.6f}, "laft_side_toilet_popup_dustk.png",
            T::ToiletRubbed, {517.41f, 604.8f}, 7.1f);
  cleanArea(d, "bg_washbasink.png", {525.52f, 381.6f}, "washbasin_popup_dustk.png",
            T::BasinRubbed, {521.92f, 502.8f}, 5.1f);
  d.tap(centerOf(d, "right_toilet_bgk.png"));
  d.seconds(2.1f);
  d.drag(d.worldCenter(atRest(d, "liqit_bottlek.png")), {291.15f, 303.6f}, 1);
  d.seconds(4.6f);
  d.drag(d.worldCenter(atRest(d, "liqit_bottlek.png")), {741.86f, 292.8f}, 1);
  d.seconds(6.6f);
  d.touchBegan(d.worldCenter(atRest(d, "brushk.png")));
  return stepOf(d) == T::UrinalBrushHeld;
}

// The brush over the left urinal, with a frame each move; every 100 moves the dirt and the bar
// are set back (untimed) so the urinals never come clean.
void BM_ToiletsUrinalScrubFrame(benchmark::State& state) {
  engine::testing::Driver d;
  if (!playToUrinalBrush(d)) {
    state.SkipWithError("the urinal brush is not in the hand");
    return;
  }
  auto* room = dynamic_cast<T*>(d.layer());
  engine::Node* dirt = d.findByImage("right_toilet_popup_dustk.png");
  const Vec2 finger = dirt->getPosition() - T::kBrushOffset;
  int i = 0;
  for (auto _ : state) {
    d.touchMoved(finger + Vec2(float(i % 2), 0.0f));
    d.frames(1);
    if (++i % 100 == 0) {
      state.PauseTiming();
      dirt->setOpacity(255);
      room->stageBar(T::UrinalBar)->setPercentage(0.0f);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_ToiletsUrinalScrubFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
