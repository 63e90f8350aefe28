#pragma once
// The kitchen's close-ups played as a child plays them, for their own tests and for the kitchen's
// playthrough: each helper starts with the close-up on top and ends when it has left.
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/shell/ShellTestKit.h"
#include "wisperlane/Kitchen_Cake_Decoration.h"
#include "wisperlane/Kitchen_Cake_Making.h"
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

}  // namespace kitchenplay
