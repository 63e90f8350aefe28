// The garden scene: building every node of the activity, and one frame of its busiest time, the
// night (the clock parts pulsing and turning, the dark overlay and the green garden fading, nine
// sprinkler jets and the sown seeds fading out under them).
#include <benchmark/benchmark.h>

#include "../tests/game/home/GardenPlay.h"
#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "home/Garden_Cleaning.h"

namespace {

void BM_GardenSceneConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &Garden_Cleaning::createScene);
}
BENCHMARK(BM_GardenSceneConstruction)->Unit(benchmark::kMicrosecond);

// Plays every stage up to the watering's last tap, waits for the clock to run, then times frames
// of the night: 3 s in, 200 frames (3.3 s) end before the morning call stops the jets.
void BM_GardenNightFrame(benchmark::State& state) {
  engine::testing::Driver driver;
  gardentest::GardenPlay play(driver);
  bool stuck = false;
  play.onStuck = [&stuck](int, int) { stuck = true; };
  engine::Director::instance().runWithScene(Garden_Cleaning::createScene());
  driver.frames(1);
  if (!play.playToTheNight() || !play.waitUntil(Garden_Cleaning::ClockRunning, 5.0f) || stuck) {
    state.SkipWithError("the night has not begun");
    return;
  }
  driver.seconds(3.0f);  // the overlay half dark, the jets running
  for (auto _ : state) driver.frames(1);
}
BENCHMARK(BM_GardenNightFrame)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
