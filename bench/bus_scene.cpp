// The bus scene: building every node of the activity, and one frame of its busiest stage (the
// sponge moving over the bus tests its box against all 335 foam sprites on every move).
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "school/Bus_View.h"

namespace {

using benchsupport::centerOf;
using engine::Vec2;

void BM_BusSceneConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &Bus_View::createScene);
}
BENCHMARK(BM_BusSceneConstruction)->Unit(benchmark::kMicrosecond);

// Plays up to the foam stage with the sponge held, then times one touch-move frame.
void BM_BusFoamingFrame(benchmark::State& state) {
  engine::testing::Driver driver;
  engine::Director::instance().runWithScene(Bus_View::createScene());
  driver.frames(1);
  auto* bus = dynamic_cast<Bus_View*>(driver.layer());
  driver.drag(centerOf(driver, "liqud_bottlek.png"), {94, 250}, 1);
  driver.seconds(6.7f);
  driver.drag(centerOf(driver, "sponge_thumb1k.png"), {90, 160}, 1);
  driver.seconds(1.2f);
  driver.touchBegan(centerOf(driver, "sponge_thumb2k.png"));
  if (!bus || bus->stepNumber() != 6) {
    state.SkipWithError("the sponge is not held for foaming");
    return;
  }
  // Back and forth over a patch of bus that is already foamed, so the stage never ends.
  int i = 0;
  for (auto _ : state) driver.touchMoved(Vec2(400.0f + float(i++ % 2) * 20.0f, 400.0f));
}
BENCHMARK(BM_BusFoamingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
