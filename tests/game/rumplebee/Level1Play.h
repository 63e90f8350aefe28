#pragma once
// Level 1 of the Rumplebee world played as a child would, scene by scene: the stages the tests of
// the three scenes share. Places come from the scenes' tables and nodes.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/testing.h"
#include "rumplebee/Boy_BedRoom_View_last.h"
#include "rumplebee/Boy_BedRoom_view.h"
#include "rumplebee/Breakfast_View.h"

namespace level1 {

using engine::Vec2;

template <class Scene>
Scene* layer(engine::testing::Driver& d) {
  return dynamic_cast<Scene*>(d.layer());
}

inline void drag(engine::testing::Driver& d, Vec2 from, std::initializer_list<Vec2> moves) {
  d.touchBegan(from);
  Vec2 last = from;
  for (Vec2 to : moves) d.touchMoved(last = to);
  d.touchEnded(last);
}

inline Vec2 centreOf(const engine::Node* n) {
  const engine::Rect box = n->getBoundingBox();
  return {box.getMidX(), box.getMidY()};
}

// The bedroom after the hand-over: each thing from the floor onto the bed, one at a time.
inline void tidyBedroom(engine::testing::Driver& d) {
  auto* room = layer<Boy_BedRoom_view>(d);
  for (int k = 1; k <= Boy_BedRoom_view::kObjects; ++k) {
    ASSERT_EQ(room->roomObject(k)->getOpacity(), 255) << k;
    drag(d, Boy_BedRoom_view::kObjectAt[k], {Boy_BedRoom_view::kBedHitAt});
    d.seconds(0.6f);
  }
  ASSERT_EQ(room->stepNumber(), Boy_BedRoom_view::BedToMake);
}

inline void makeBed(engine::testing::Driver& d) {
  d.tap({560.0f, 300.0f});
  ASSERT_EQ(layer<Boy_BedRoom_view>(d)->stepNumber(), Boy_BedRoom_view::Praise12);
}

// Breakfast from its build: the milk, the cup, three spoonfuls.
inline void eatBreakfast(engine::testing::Driver& d) {
  using B = Breakfast_View;
  d.seconds(1.6f);
  drag(d, B::kMilkAt, {{560.0f, 190.0f}});
  ASSERT_EQ(layer<B>(d)->milkSprite()->getOpacity(), B::Done);
  d.seconds(5.1f);
  drag(d, B::kCupAt, {{580.0f, 300.0f}});
  ASSERT_EQ(layer<B>(d)->cupFront()->getOpacity(), B::Done);
  d.seconds(7.6f);
  for (int spoonful = 1; spoonful <= B::kSpoonfuls; ++spoonful) {
    drag(d, B::kSpoonAt, {{586.0f, 144.0f}, {578.0f, 315.0f}});
    ASSERT_EQ(layer<B>(d)->feedingCount(), spoonful);
    if (spoonful < B::kSpoonfuls) d.seconds(2.3f);
  }
}

// Bedtime from its build up to the night: the sheet, the story, the fifteen things, the boy, the
// sheet again and the lamp.
inline void putToBed(engine::testing::Driver& d) {
  using L = Boy_BedRoom_View_last;
  d.seconds(0.6f);
  d.tap({600.0f, 300.0f});
  d.seconds(6.4f);
  auto* room = layer<L>(d);
  for (int k = 1; k <= L::kObjects; ++k) {
    drag(d, L::kOnBed, {L::kFloorHitAt});
    ASSERT_EQ(room->roomObject(k)->getOpacity(), 254) << k;
    d.seconds(0.3f);
  }
  ASSERT_EQ(room->placedCount(), L::AllOnFloor);
  d.seconds(1.1f);
  drag(d, centreOf(room->boySkeleton()), {{920.0f, 340.0f}});
  ASSERT_EQ(room->placedCount(), L::BoyInBed);
  d.seconds(1.0f);
  d.tap({600.0f, 300.0f});
  ASSERT_EQ(room->placedCount(), L::BoyCovered);
  d.seconds(0.6f);
  d.tap(L::kLampAt);
  ASSERT_EQ(room->placedCount(), L::Night);
}

}  // namespace level1
