#pragma once
// Level 1 of the Rumplebee world played as a child would, scene by scene: the stages the tests of
// the three scenes and the benchmark share. Places come from the scenes' tables and nodes. Free of
// the test framework: each stage returns whether it ended where it should.
#include <initializer_list>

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
inline bool tidyBedroom(engine::testing::Driver& d) {
  auto* room = layer<Boy_BedRoom_view>(d);
  if (!room) return false;
  for (int k = 1; k <= Boy_BedRoom_view::kObjects; ++k) {
    if (room->roomObject(k)->getOpacity() != 255) return false;
    drag(d, Boy_BedRoom_view::kObjectAt[k], {Boy_BedRoom_view::kBedHitAt});
    d.seconds(0.6f);
  }
  return room->stepNumber() == Boy_BedRoom_view::BedToMake;
}

inline bool makeBed(engine::testing::Driver& d) {
  d.tap({560.0f, 300.0f});
  auto* room = layer<Boy_BedRoom_view>(d);
  return room && room->stepNumber() == Boy_BedRoom_view::Praise12;
}

// Breakfast from its build: the milk, the cup, three spoonfuls.
inline bool eatBreakfast(engine::testing::Driver& d) {
  using B = Breakfast_View;
  auto* meal = layer<B>(d);
  if (!meal) return false;
  d.seconds(1.6f);
  drag(d, B::kMilkAt, {{560.0f, 190.0f}});
  if (meal->milkSprite()->getOpacity() != B::Done) return false;
  d.seconds(5.1f);
  drag(d, B::kCupAt, {{580.0f, 300.0f}});
  if (meal->cupFront()->getOpacity() != B::Done) return false;
  d.seconds(7.6f);
  for (int spoonful = 1; spoonful <= B::kSpoonfuls; ++spoonful) {
    drag(d, B::kSpoonAt, {{586.0f, 144.0f}, {578.0f, 315.0f}});
    if (meal->feedingCount() != spoonful) return false;
    if (spoonful < B::kSpoonfuls) d.seconds(2.3f);
  }
  return true;
}

// Bedtime from its build until the boy can be picked: the sheet, the story, the fifteen things.
inline bool clearTheBed(engine::testing::Driver& d) {
  using L = Boy_BedRoom_View_last;
  d.seconds(0.6f);
  d.tap({600.0f, 300.0f});
  d.seconds(6.4f);
  auto* room = layer<L>(d);
  if (!room) return false;
  for (int k = 1; k <= L::kObjects; ++k) {
    drag(d, L::kOnBed, {L::kFloorHitAt});
    if (room->roomObject(k)->getOpacity() != 254) return false;
    d.seconds(0.3f);
  }
  if (room->placedCount() != L::AllOnFloor) return false;
  d.seconds(1.1f);
  return true;
}

// Then the boy to bed and the sheet over him, until the lamp can be switched off.
inline bool coverTheBoy(engine::testing::Driver& d) {
  using L = Boy_BedRoom_View_last;
  auto* room = layer<L>(d);
  if (!room) return false;
  drag(d, centreOf(room->boySkeleton()), {{920.0f, 340.0f}});
  if (room->placedCount() != L::BoyInBed) return false;
  d.seconds(1.0f);
  d.tap({600.0f, 300.0f});
  if (room->placedCount() != L::BoyCovered) return false;
  d.seconds(0.6f);
  return true;
}

// Bedtime from its build to the night.
inline bool putToBed(engine::testing::Driver& d) {
  if (!clearTheBed(d) || !coverTheBoy(d)) return false;
  d.tap(Boy_BedRoom_View_last::kLampAt);
  return layer<Boy_BedRoom_View_last>(d)->placedCount() == Boy_BedRoom_View_last::Night;
}

}  // namespace level1
