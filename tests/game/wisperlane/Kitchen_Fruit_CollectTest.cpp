// The kitchen's fruit-table close-up, pushed over a stand-in kitchen and played as a child would.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "game/common/StageEnds.h"
#include "game/wisperlane/KitchenPlay.h"
#include "game/shell/ShellTestKit.h"
#include "wisperlane/Kitchen_Fruit_Collect.h"

namespace {

using engine::Vec2;
using F = Kitchen_Fruit_Collect;

struct FruitTest : playtest::ActivityPlay<F> {
  void SetUp() override {
    kitchenplay::pushOverStandIn<F>(d);
  }
  // Where the finger holds an item over a basket's drop zone.
  static Vec2 over(F::ItemState kind) {
    const engine::Rect& zone = kind == F::Vegetable ? F::kVegetableZone : F::kFruitZone;
    return {zone.getMidX(), zone.getMidY() - F::kHeldAbove};
  }
  static Vec2 start(int n) { return F::kItemRows[size_t(n - 1)].start; }
  static F::ItemState kind(int n) { return F::kItemRows[size_t(n - 1)].kind; }
  void put(int n, F::ItemState into) {
    dragTo(start(n), over(into));
    d.seconds(1.05f);  // the drop guard
  }
};

using wisperplay::kFrame;
// From the last drop: the cheer and the full burst after 1 s, the pop after 5 s.
const playtest::StageEnd kFruitEnds[] = {
    {"collected", "log", "\"Collection Complete\"", 0.0},
    {"collected: the cheer", "sound", "\"cheer.mp3\"", 1.0 - kFrame},
    {"collected: back to the kitchen", "scene", "pop", 5.0 - kFrame},
};

TEST_F(FruitTest, EveryItemInItsBasketPaysEachBasketOnceAndPops) {
  EXPECT_EQ(d.count("log", "\"A1111111\""), 1u);  // its start line, not its class name
  EXPECT_EQ(d.count("log", "\"Kitchen_Fruit_Collect\""), 0u);
  d.clearEvents();  // the stage ends from the first drop
  d.seconds(1.6f);  // both baskets in
  for (int n = 1; n <= F::kItems; ++n) {
    put(n, kind(n));
    EXPECT_EQ(view()->item(n)->getTag(), F::Placed) << n;
    EXPECT_EQ(view()->item(n)->getParent(), view()->basket(kind(n))) << n;
  }
  EXPECT_EQ(view()->placedCount(), F::kItems);
  EXPECT_EQ(d.count("log", "\"Collection Complete"), 1u);
  d.seconds(1.0f);
  EXPECT_EQ(countSound("cheer.mp3"), 1u);
  EXPECT_EQ(engine::Director::instance().sceneStackDepth(), 2u);
  playtest::expectEndPicture(
      d, {"KV_Basket_Main.png", "KV_Basket_Up_1.png", "KV_Basket_Up_2.png"}, {});
  d.seconds(3.0f);  // 5 s after the last drop
  EXPECT_EQ(engine::Director::instance().sceneStackDepth(), 1u);
  playtest::expectStageEnds(d, kFruitEnds);
}

TEST_F(FruitTest, AnItemOverTheOtherBasketFliesBackAndCountsNothing) {
  d.seconds(1.6f);
  dragTo(start(1), over(F::Fruit));
  EXPECT_EQ(view()->item(1)->getTag(), F::Vegetable);
  d.seconds(0.25f);
  EXPECT_TRUE(near(view()->item(1)->getPosition(), start(1)));
  EXPECT_EQ(view()->placedCount(), 0);
}

// Caught again during its way back, an item stays with the finger: the pick stops the flight.
TEST_F(FruitTest, APickDuringTheReturnFlightStopsIt) {
  d.seconds(1.6f);
  dragTo(start(2), start(2) + Vec2(0, -200));
  d.frames(2);
  const Vec2 caught = view()->item(2)->getPosition();
  d.touchBegan(caught);
  d.touchMoved(Vec2(300, 600));
  d.seconds(0.3f);
  EXPECT_TRUE(near(view()->item(2)->getPosition(), Vec2(300, 710)));  // 110 above the finger
  d.touchEnded(Vec2(300, 600));
}

// A placed item lies in its basket for good: a touch on it takes nothing.
TEST_F(FruitTest, APlacedItemCannotBePickedAgain) {
  d.seconds(1.6f);
  put(1, F::Vegetable);
  d.seconds(1.0f);
  engine::Node* placed = view()->item(1);
  const Vec2 where = placed->getPosition();
  d.touchBegan(where);
  d.touchMoved(where + Vec2(40, 40));
  d.touchEnded(where + Vec2(40, 40));
  d.seconds(0.3f);
  EXPECT_TRUE(near(placed->getPosition(), Vec2(167.84f, 89.15f)));
  EXPECT_EQ(placed->getParent(), view()->basket(F::Vegetable));
}

TEST_F(FruitTest, NoPickForASecondAfterADrop) {
  d.seconds(1.6f);
  dragTo(start(1), over(F::Vegetable));
  d.seconds(0.5f);
  dragTo(start(2), over(F::Vegetable));
  EXPECT_EQ(view()->item(2)->getTag(), F::Vegetable);
}

}  // namespace
