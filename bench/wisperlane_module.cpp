// The Wisperlane module: building the payment counter and the item shop (each with its two
// overlays and the girl), and the frame in which an awarded coin lands on the counter, which
// writes the coin total to the store and flushes it.
#include <benchmark/benchmark.h>

#include "base/globals.h"
#include "bench_support.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "wisperlane/Money_Give.h"
#include "wisperlane/Purchase_Screen.h"
#include "wisperlane/coin_panal.h"

namespace {

// The shop screens start their visit in their initialiser; each build drops that, untimed.
void timeShopConstruction(benchmark::State& state, int room, engine::Scene* (*createScene)()) {
  benchsupport::timeDroppedConstruction(state, createScene, [room] { Which_Level_Wisperlane = room; });
}

void BM_MoneyGiveConstruction(benchmark::State& state) {
  timeShopConstruction(state, 4, &Money_Give::createScene);
}
BENCHMARK(BM_MoneyGiveConstruction)->Unit(benchmark::kMicrosecond);

void BM_PurchaseScreenConstruction(benchmark::State& state) {
  timeShopConstruction(state, 6, &Purchase_Screen::createScene);
}
BENCHMARK(BM_PurchaseScreenConstruction)->Unit(benchmark::kMicrosecond);

// One award of a single coin per iteration, timed over the frame in which it lands.
void BM_CoinLandingFrame(benchmark::State& state) {
  engine::testing::Driver d;
  Which_Level_Wisperlane = 3;
  engine::Director::instance().runWithScene(Money_Give::createScene());
  d.frames(1);
  auto* coins = dynamic_cast<coin_panal*>(d.findByClass("coin_panal"));
  if (!coins) {
    state.SkipWithError("no coin overlay");
    return;
  }
  How_Many_Coin_Give = 10;
  for (auto _ : state) {
    state.PauseTiming();
    const int before = Total_Coin;
    coins->Coin_Add({300, 300});
    d.frames(34);  // it lands 0.6 s (36 frames) after the award
    state.ResumeTiming();
    while (Total_Coin == before) d.frames(1);
  }
}
BENCHMARK(BM_CoinLandingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
