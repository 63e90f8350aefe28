// Level 3: building each of its three scenes, and one frame of its busiest moment, the sandwich's
// sauce rubbing (two skeletons, the endless sparkles, every burst the stages left on the layer),
// each timed iteration one rubbing move off the dish so the step never ends.
#include <benchmark/benchmark.h>

#include "../tests/game/rumplebee/Level3Play.h"
#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "rumplebee/bread_jam_story.h"

namespace {

using S = bread_jam_view2;

void BM_BreadJamStoryConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &bread_jam_story::createScene);
}
BENCHMARK(BM_BreadJamStoryConstruction)->Unit(benchmark::kMicrosecond);

void BM_MessyTableConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &Bread_Jam_View::createScene);
}
BENCHMARK(BM_MessyTableConstruction)->Unit(benchmark::kMicrosecond);

void BM_SandwichConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &S::createScene);
}
BENCHMARK(BM_SandwichConstruction)->Unit(benchmark::kMicrosecond);

void BM_SandwichSauceFrame(benchmark::State& state) {
  engine::testing::Driver driver;
  engine::Director::instance().runWithScene(S::createScene());
  driver.frames(1);
  if (!level3::makeSandwichUpToTheSauce(driver)) {
    state.SkipWithError("the sauce bottle is not waiting");
    return;
  }
  benchsupport::timeCarriedFrames(state, driver, S::kSauceAt, {150.0f, 650.0f});
}
BENCHMARK(BM_SandwichSauceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
