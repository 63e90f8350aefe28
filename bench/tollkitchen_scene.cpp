// The Tollivan kitchen: building every node of the activity, and one frame of its busiest stage
// (the fridge close-up open: eight germs walking, nineteen red rings spinning, the close-up's
// sprites and the hidden ones of the later stages all visited).
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <span>

#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "tollivan/kitchen_cleaning.h"

namespace {

using engine::Vec2;
using K = kitchen_cleaning;

void BM_TollKitchenSceneConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &K::createScene);
}
BENCHMARK(BM_TollKitchenSceneConstruction)->Unit(benchmark::kMicrosecond);

// A tool picked at `from` and rubbed `moves` times at each point less the tool's tip.
void rub(engine::testing::Driver& d, Vec2 from, std::span<const Vec2> points, int moves,
         Vec2 tip = {}) {
  d.touchBegan(from);
  for (Vec2 p : points)
    for (int i = 0; i < moves; ++i) d.touchMoved(p - tip + Vec2(i % 2 ? 1.0f : -1.0f, 0));
  d.touchEnded(from);
  d.seconds(4.2f);
}

void tap(engine::testing::Driver& d, Vec2 at, float wait) {
  d.tap(at);
  d.seconds(wait);
}

// The table, the main cleaning and the basin, then the fridge opened.
void playToTheGerms(engine::testing::Driver& d) {
  for (int i = 0; i < 6; ++i) {
    d.drag(K::kTablePoints[i], K::kShelfPoints[i], 1);
    d.seconds(1.1f);
  }
  d.seconds(0.6f);
  rub(d, K::kSprayOnPlate, K::kPlatformDropPoints, 245, K::kSprayTip);
  rub(d, K::kSpongeOnPlate, K::kPlatformFoamPoints, 245);
  rub(d, K::kSprayOnPlate, K::kPlatformFoamPoints, 245, K::kSprayTip);
  rub(d, K::kTowelOnPlate, K::kPlatformPoints, 245);
  rub(d, K::kSprayOnPlate, K::kWallDropPoints, 245, K::kSprayTip);
  rub(d, K::kSpongeOnPlate, K::kWallDropPoints, 245);
  rub(d, K::kBrushOnPlate, K::kWallPoints, 245, K::kBrushTip);
  tap(d, K::kBasin, 1.4f);
  tap(d, K::kCockOpen, 3.6f);
  tap(d, K::kCockOpen, 1.7f);
  d.drag(K::kGelOnPlate, K::kGelPoints[0], 1);
  d.seconds(6.7f);
  for (int n = 0; n < 5; ++n) {
    d.drag(K::kDishOpen[n], {566.99f, 238.8f}, 1);
    d.seconds(0.7f);
    tap(d, K::kDishInBasin[n], 2.2f);
    const Vec2 counter[] = {K::kDishCounter[n]};
    rub(d, K::kDishSpongeOnPlate, counter, 95);
    tap(d, K::kDishCounter[n], 1.7f);
    tap(d, K::kDishInBasin[n], 2.2f);
  }
  d.seconds(2.0f);
  tap(d, K::kFridge, 3.0f);  // the germs are walking
}

void BM_TollKitchenFridgeGermsFrame(benchmark::State& state) {
  engine::testing::Driver driver;
  engine::Director::instance().runWithScene(K::createScene());
  driver.frames(1);
  playToTheGerms(driver);
  auto* kitchen = dynamic_cast<K*>(driver.layer());
  if (!kitchen || kitchen->fridgeState() != K::GermsWalk) {
    state.SkipWithError("the fridge's germs are not walking");
    return;
  }
  for (auto _ : state) driver.frames(1);
}
BENCHMARK(BM_TollKitchenFridgeGermsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
