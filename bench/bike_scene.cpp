// The motorbike scene: building every node of the activity, and one frame of its busiest stage (the
// shower moving over the bike tests both spray points against all 45 bubbles on every move).
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "home/bike_repair_view.h"

namespace {

using engine::Vec2;

void BM_BikeSceneConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &bike_repair_view::createScene);
}
BENCHMARK(BM_BikeSceneConstruction)->Unit(benchmark::kMicrosecond);

// Plays the shampoo and the foam, takes the shower, then times one touch-move frame.
void BM_BikeRinseFrame(benchmark::State& state) {
  engine::testing::Driver driver;
  engine::Director::instance().runWithScene(bike_repair_view::createScene());
  driver.frames(1);
  auto* bike = dynamic_cast<bike_repair_view*>(driver.layer());
  driver.seconds(1.1f);
  for (const Vec2& ring : bike_repair_view::kRings) {
    driver.touchBegan({55, 222});
    driver.touchMoved(ring);
    driver.touchEnded(ring);
    driver.seconds(5.1f);
  }
  driver.seconds(4.0f);
  driver.touchBegan({57, 182});
  for (const Vec2& at : bike_repair_view::kBubbleAt) driver.touchMoved(at);
  driver.touchEnded({500, 400});
  driver.seconds(3.6f);
  driver.touchBegan({62, 174});
  if (!bike || bike->shower_state != bike_repair_view::Held) {
    state.SkipWithError("the shower is not held for rinsing");
    return;
  }
  // Back and forth below the bike, where the spray meets no bubble, so the stage never ends.
  int i = 0;
  for (auto _ : state) driver.touchMoved(Vec2(600.0f + float(i++ % 2) * 20.0f, 720.0f));
}
BENCHMARK(BM_BikeRinseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
