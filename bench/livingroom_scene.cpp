// The living room: building every node of the activity (three pop-ups, ten termites, ten pieces of
// garbage, the decoration), and one frame of its busiest stage: the kill spray held over the open
// door pop-up, where each move places the spray's hit box and mist and tests all ten termites
// while they crawl, and the endless spray particle and the drip run.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "home/roomCleanning.h"

namespace {

using engine::Vec2;

void BM_LivingRoomSceneConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &roomCleanning::createScene);
}
BENCHMARK(BM_LivingRoomSceneConstruction)->Unit(benchmark::kMicrosecond);

// Opens the door, rubs the damage away, takes the spray, then times one move and one frame.
void BM_LivingRoomSprayFrame(benchmark::State& state) {
  engine::testing::Driver d;
  engine::Director::instance().runWithScene(roomCleanning::createScene());
  d.frames(1);
  auto* room = dynamic_cast<roomCleanning*>(d.layer());
  d.tap({451.61f, 319.20f});
  d.seconds(2.0f);
  d.touchBegan(roomCleanning::kTray);
  for (int i = 0; i < 200 && room && room->termiteRemover->getOpacity() == 254; ++i)
    d.touchMoved(Vec2(404.0f + float(i % 2), 370.0f));
  d.touchEnded({404, 370});
  d.seconds(2.0f);
  if (!room || room->killSpray->getOpacity() != 255) {
    state.SkipWithError("the kill spray is not in the tray");
    return;
  }
  // Sprayed at the top left corner, where no termite crawls, so the stage never ends.
  benchsupport::timeCarriedFrames(state, d, roomCleanning::kTrayHigh, {100.0f, 650.0f});
}
BENCHMARK(BM_LivingRoomSprayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
