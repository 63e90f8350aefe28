// The dinner table: building every node of the scene (the two skeleton characters, the panel,
// seven table families, the serving and the wish bubbles), and its busiest frame: a plate carried
// over the table, tested against both plate places, while both seated characters animate and the
// candles' sparkles run.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "tollivan/dinner_time.h"

namespace {

using engine::Vec2;
using D = dinner_time;

void BM_DinnerSceneConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &D::createScene);
}
BENCHMARK(BM_DinnerSceneConstruction)->Unit(benchmark::kMicrosecond);

// Chairs, both characters seated, a cloth chosen, both candles placed: the plates are open.
bool playToPlates(engine::testing::Driver& d) {
  engine::Director::instance().runWithScene(D::createScene());
  d.frames(1);
  for (Vec2 chair : D::kChairAt) {
    d.tap(chair);
    d.seconds(0.6f);
  }
  d.seconds(1.6f);
  d.tap(benchsupport::centerOf(d, "dinner-time-boy-standup_.png"));
  d.tap(benchsupport::centerOf(d, "dinner-time-dad-standup_.png"));
  d.seconds(2.2f);
  d.tap({D::kClothX, D::kClothY[0]});
  d.seconds(1.2f);
  d.tap(D::kDoneButton);
  d.seconds(2.7f);
  d.drag(D::kSlotA, D::kPlaceAt[D::Candles][0], 1);
  d.seconds(0.7f);
  d.drag(D::kSlotB, D::kPlaceAt[D::Candles][1], 1);
  d.seconds(2.7f);
  auto* dinner = dynamic_cast<D*>(d.layer());
  return dinner && dinner->familyState(D::Plates) == D::Open;
}

void BM_DinnerPlateCarryFrame(benchmark::State& state) {
  engine::testing::Driver d;
  if (!playToPlates(d)) {
    state.SkipWithError("the plates did not open");
    return;
  }
  d.touchBegan({D::kClothX, D::kClothY[0]});
  int i = 0;
  for (auto _ : state) {
    d.touchMoved(Vec2(500.0f + float(i++ % 2), 450.0f));  // over the table, away from the places
    d.frames(1);
  }
  d.touchEnded({500, 450});
}
BENCHMARK(BM_DinnerPlateCarryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
