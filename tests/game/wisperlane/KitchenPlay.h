#pragma once
// The kitchen and its close-ups played as a child plays them, for their own tests, the kitchen's
// playthrough and the world's road: each close-up helper starts with the close-up on top and ends
// when it has left.
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/shell/ShellTestKit.h"
#include "game/wisperlane/WisperlanePlay.h"
#include "wisperlane/Kitchen_Cake_Decoration.h"
#include "wisperlane/Kitchen_Cake_Making.h"
#include "wisperlane/Kitchen_Cleaning_wisperlane.h"
#include "wisperlane/Kitchen_Fruit_Collect.h"
#include "wisperlane/Kitchen_Niddle_Repair.h"

namespace kitchenplay {

using engine::Vec2;

inline void dragTo(engine::testing::Driver& d, Vec2 from, Vec2 to, float wait) {
  d.touchBegan(from);
  d.touchMoved(to);
  d.touchEnded(to);
  d.seconds(wait);
}

// A close-up pushed over a stand-in kitchen, as the kitchen pushes it.
template <class Scene>
void pushOverStandIn(engine::testing::Driver& d) {
  shelltest::run(engine::Scene::create());
  d.frames(1);
  engine::Director::instance().pushScene(Scene::createScene());
  d.frames(1);
}

template <class T>
T* onTop(engine::testing::Driver& d) {
  return dynamic_cast<T*>(d.layer());
}

// Every item into its basket; ends once the close-up has popped.
inline void collectFruit(engine::testing::Driver& d) {
  using F = Kitchen_Fruit_Collect;
  d.seconds(1.6f);  // both baskets in
  for (const F::Item& item : F::kItemRows) {
    const engine::Rect& zone = item.kind == F::Vegetable ? F::kVegetableZone : F::kFruitZone;
    dragTo(d, item.start, {zone.getMidX(), zone.getMidY() - F::kHeldAbove}, 1.05f);
  }
  d.seconds(5.0f);
}

// The needle carried until its tip marker lies on the tear.
inline Vec2 needleOnTheTear() {
  return Kitchen_Niddle_Repair::kClothAt - Kitchen_Niddle_Repair::kTipOffset;
}
inline void sewStitch(engine::testing::Driver& d) {
  dragTo(d, Kitchen_Niddle_Repair::kNeedleRest, needleOnTheTear(), 1.9f);
}
// Seven stitches; ends once the close-up has popped.
inline void sewCloth(engine::testing::Driver& d) {
  d.seconds(1.1f);  // the needle has come in
  for (int k = 0; k < Kitchen_Niddle_Repair::kStitches; ++k) sewStitch(d);
  d.seconds(2.1f);
}

// The bake, up to the cake on the plate (the scene still on top).
inline void bake(engine::testing::Driver& d) {
  using M = Kitchen_Cake_Making;
  auto home = [](int tool) { return M::kToolHomes[size_t(tool - 1)]; };
  M* scene = onTop<M>(d);
  d.seconds(5.1f);
  dragTo(d, home(M::Flour), {600, 160}, 5.0f);
  dragTo(d, home(M::Sugar), {600, 160}, 5.0f);
  dragTo(d, home(M::Milk), {600, 120}, 6.5f);
  dragTo(d, home(M::Whisk), {670, 490}, 5.5f);  // stirred, then the bowl moves aside
  dragTo(d, M::kBowlAside, {470, 115}, 5.0f);    // poured into the dish
  d.tap(d.worldCenter(scene->ovenDoor()));
  d.seconds(0.6f);
  dragTo(d, home(M::Dish), {200, 410}, 1.5f);  // into the oven, the door shuts
  d.tap(d.worldCenter(scene->ovenButton()));
  d.seconds(1.0f + 1.5f + M::kClockSeconds + 0.5f);
  d.tap(d.worldCenter(scene->ovenDoor()));
  d.seconds(1.1f);
  dragTo(d, home(M::Cake), {609, 100}, 0.1f);
}

// A choice in each category, then Next (the dressing on top; ends once it has popped).
inline void dressCake(engine::testing::Driver& d) {
  using C = Kitchen_Cake_Decoration;
  d.seconds(1.3f);  // the category buttons are in
  for (int c = 1; c <= C::kCategories; ++c) {
    d.tap(C::kCategoryAt[size_t(c - 1)]);
    d.seconds(1.55f);
    d.tap(C::kThumbTargets[c - 1][0]);
    d.seconds(0.55f);
  }
  d.seconds(0.6f);
  d.tap(C::kNextAt);
  d.seconds(0.5f);
}

using K = Kitchen_Cleaning_wisperlane;

// The kitchen's own moves, task by task, from its level-screen picture to its Next.
struct KitchenMoves : wisperplay::Moves {
  using Moves::Moves;
  K* kitchen() const { return dynamic_cast<K*>(d.findByClass("Kitchen_Cleaning_wisperlane")); }
  static Vec2 home(int tool) { return K::kToolHomes[size_t(tool - 1)]; }
  static bool near(Vec2 a, Vec2 b) { return a.distance(b) < 0.01f; }
  bool kitchenOnTop() const { return top<K>() != nullptr && depth() == 1; }

  void openFromLevelScreen() { openAtPicture<K>(1); }
  void fruitTable() {
    d.tap(home(K::FruitTable));
    d.frames(1);
    ASSERT_NE(top<Kitchen_Fruit_Collect>(), nullptr);
    kitchenplay::collectFruit(d);
    ASSERT_TRUE(kitchenOnTop());
    d.seconds(2.2f);  // the follow-up, then thumb 2 comes in
  }
  void wipe() {
    d.touchBegan(home(K::Wiper));
    for (int i = 0; i < 125; ++i) d.touchMoved(K::kDirtAt - K::kWiperAbove + Vec2(i % 2 ? 1 : -1, 0));
    d.touchEnded(K::kDirtAt);
    d.seconds(4.0f);  // home, out, and thumb 3 in
  }
  void screw() {
    const Vec2 tip{K::kTapZone.getMidX(), K::kTapZone.getMidY()};
    kitchenplay::dragTo(d, home(K::Screwer), tip - K::kScrewTipFrom - K::kScrewerFrom, 1.8f);
  }
  void fridge() {
    d.tap(home(K::FridgeSwitch));
    d.seconds(1.1f);
    d.tap(centre(kitchen()->fridgeDoor()));
    d.seconds(5.1f);  // the panel in, the pick guard over
    for (int n = 1; n <= K::kFoods; ++n)
      kitchenplay::dragTo(d, K::kPanelSlotsAt[0], K::kFridgePlaces[size_t(n - 1)] - K::kFoodAbove,
                          0.55f);
    d.seconds(0.6f);
    d.tap(centre(kitchen()->fridgeDoor()));
    d.seconds(0.6f);
  }
  void cloth() {
    d.tap(K::kItemPlaces[0] - Vec2(0, 3));
    d.seconds(0.3f);
    ASSERT_NE(top<Kitchen_Niddle_Repair>(), nullptr);
    kitchenplay::sewCloth(d);
    ASSERT_TRUE(kitchenOnTop());
  }
  void buyOven() {
    skipStory();  // the purchase story, then the counter
    payAtCounter();
    ASSERT_TRUE(d.runUntil([&] { return kitchenOnTop() && !kitchen()->pollsPayment(); }, 6.0f));
  }
  void cake() {
    d.tap(home(K::Oven));
    d.frames(1);
    ASSERT_NE(top<Kitchen_Cake_Making>(), nullptr);
    kitchenplay::bake(d);
    d.seconds(4.0f);
    d.tap(Kitchen_Cake_Making::kNextAt);
    d.seconds(0.5f);
    ASSERT_NE(top<Kitchen_Cake_Decoration>(), nullptr);
    kitchenplay::dressCake(d);
    ASSERT_TRUE(kitchenOnTop());
    d.seconds(0.6f);  // the oven tap's pick guard runs out (it stood still under the close-ups)
  }
  void restyle(int c, int option) {
    d.tap(K::kChangeHints[size_t(c - 1)]);
    d.seconds(1.55f);
    d.tap(K::kThumbTargets[c - 1][option - 1]);
    d.seconds(0.6f);
  }
  // Every task and a new look in each category; ends with the coins landed and Next to tap.
  void playEveryTask() {
    fruitTable();
    wipe();
    screw();
    fridge();
    cloth();
    buyOven();
    cake();
    for (int c = 1; c <= K::kChangeItems; ++c) restyle(c, 3);
    d.seconds(1.1f);
    ASSERT_TRUE(d.runUntil([&] { return coin_panal::coinsInFlight() == 0; }, 5.0f));
  }
};

}  // namespace kitchenplay
