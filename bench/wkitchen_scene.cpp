// The Wisperlane kitchen: building every node of the room (its two overlays and the opening story
// with the girl's skeleton, the tools, the fridge and its eleven things, the change items), and its
// busiest frame: the dirt patch wiped, with the dust restarted, the bar filling, the rub sound's
// guard and the tap's drip running.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "wisperlane/Kitchen_Cleaning_wisperlane.h"
#include "wisperlane/Kitchen_Fruit_Collect.h"
#include "wisperlane/story_view.h"

namespace {

using engine::Vec2;
using K = Kitchen_Cleaning_wisperlane;
using F = Kitchen_Fruit_Collect;

void BM_WisperlaneKitchenConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &K::createScene);
}
BENCHMARK(BM_WisperlaneKitchenConstruction)->Unit(benchmark::kMicrosecond);

// The story skipped, the fruit table's close-up played, back in the kitchen with the wiping tool
// in.
bool playToWiping(engine::testing::Driver& d) {
  engine::Director::instance().runWithScene(K::createScene());
  d.frames(1);
  auto* story = dynamic_cast<story_view*>(d.findByClass("story_view"));
  if (!story || !d.runUntil([&] { return story->skipButton()->getOpacity() == 255; }, 12.0f))
    return false;
  d.tap(d.worldCenter(story->skipButton()));
  d.frames(1);
  d.tap(K::kToolHomes[K::FruitTable - 1]);
  d.seconds(1.6f);
  for (const F::Item& item : F::kItemRows) {
    const engine::Rect& zone = item.kind == F::Vegetable ? F::kVegetableZone : F::kFruitZone;
    d.drag(item.start, {zone.getMidX(), zone.getMidY() - F::kHeldAbove}, 1);
    d.seconds(1.05f);
  }
  d.seconds(5.0f + 2.2f);
  auto* kitchen = dynamic_cast<K*>(d.layer());
  return kitchen && kitchen->toolThumb(K::Wiper)->getPosition().x > 0.0f;
}

void BM_WisperlaneKitchenWipingFrame(benchmark::State& state) {
  engine::testing::Driver d;
  if (!playToWiping(d)) {
    state.SkipWithError("the wiping tool did not come in");
    return;
  }
  auto* kitchen = dynamic_cast<K*>(d.layer());
  d.touchBegan(K::kToolHomes[K::Wiper - 1]);
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (kitchen->dirt()->getOpacity() < 10) kitchen->dirt()->setOpacity(255);  // keep wiping
    state.ResumeTiming();
    d.touchMoved(K::kDirtAt - K::kWiperAbove + Vec2(float(i++ % 2), 0.0f));
    d.frames(1);
  }
  d.touchEnded(K::kDirtAt);
}
BENCHMARK(BM_WisperlaneKitchenWipingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
