// The canteen scene: building every node of the activity (hall, tray, pot close-up, washbasin with
// its forty bubbles), and one frame of its busiest stage: mopping, where each move of the mop tests
// the mop head against the ten floor dusts, rubs, and runs every completion test of the scene.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "school/Canteen_View.h"

namespace {

using benchsupport::centerOf;
using engine::Vec2;

void BM_CanteenSceneConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &Canteen_View::createScene);
}
BENCHMARK(BM_CanteenSceneConstruction)->Unit(benchmark::kMicrosecond);

// Plays the hall up to the mop in the hand, as a child would.
bool playToMopping(engine::testing::Driver& d) {
  engine::Director::instance().runWithScene(Canteen_View::createScene());
  d.seconds(1.1f);
  const Vec2 tub{510.2f, 225.6f}, bucket{94.65f, 166.8f};
  for (int k = 1; k <= 10; ++k)
    d.drag(centerOf(d, ("durty_dish_" + std::to_string(k) + "k.png").c_str()), tub, 2);
  d.seconds(3.1f);
  std::vector<engine::Node*> linen = d.findAllByImage("durty_tissuek.png");
  for (engine::Node* cloth : d.findAllByImage("Dirty_clothsk.png")) linen.push_back(cloth);
  for (engine::Node* item : linen) d.drag(d.worldCenter(item), tub, 2);
  d.seconds(2.2f);
  d.tap(centerOf(d, "canteen_table_laft1k.png"));
  d.seconds(1.2f);
  d.tap(centerOf(d, "canteen_table_laft2k.png"));
  d.seconds(2.2f);
  d.drag(centerOf(d, "Drop_Bottle_usek.png"), bucket, 2);
  d.seconds(6.6f);
  d.drag(centerOf(d, "sponge_thumb01k.png"), bucket, 2);
  d.seconds(1.1f);
  d.touchBegan(centerOf(d, "sponge_thumb02k.png"));
  auto* canteen = dynamic_cast<Canteen_View*>(d.layer());
  return canteen && canteen->stepNumber() == 7;
}

// The mop head between dust 1 and dust 9 rubs both on every move; every 100 moves the two dusts
// and the bar are set back (untimed) so the floor never finishes.
void BM_CanteenMoppingFrame(benchmark::State& state) {
  engine::testing::Driver driver;
  if (!playToMopping(driver)) {
    state.SkipWithError("the mop is not in the hand");
    return;
  }
  auto* canteen = dynamic_cast<Canteen_View*>(driver.layer());
  engine::Node* dust1 = driver.findByImage("floor_dust_1k.png");
  engine::Node* dust9 = driver.findByImage("floor_dust_9k.png");
  const Vec2 finger{592.0f, 481.6f};  // mop head at (542, 291.6)
  int i = 0;
  for (auto _ : state) {
    driver.touchMoved(finger + Vec2(float(i % 2), 0.0f));
    if (++i % 100 == 0) {
      state.PauseTiming();
      dust1->setOpacity(255);
      dust9->setOpacity(255);
      canteen->stageBar(6)->setPercentage(0.0f);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_CanteenMoppingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
