#pragma once
// What the two bedroom scenes share: the fifteen room things, a drag group carried one at a time
// from where they lie to a target (the bed in the morning, the floor at bedtime), each answering
// while it waits and placed once it lands; and the boy, whose happy cycle starts with the first
// pick.
#include "common/DragGroup.h"
#include "rumplebee/RumplebeeStory.h"

class BedroomScene : public RumplebeeStory {
 public:
  static constexpr int kObjects = 15;
  static constexpr uint8_t kPlacedOpacity = 254;  // how a placed thing shows
  static constexpr int kNothingPicked = -1;  // the placed count until the first pick
  // Where the things lie on the floor (1 to 15).
  static constexpr engine::Vec2 kFloorSpot[kObjects + 1] = {
      {},         {100, 250}, {838, 120}, {245, 210}, {158, 60}, {263, 105},
      {498, 59},  {735, 50},  {390, 192}, {200, 307}, {332, 34}, {398, 262},
      {385, 110}, {610, 130}, {93, 145},  {920, 40}};

  // How a scene carries its things.
  struct CarryRow {
    int carriedZ;          // a carried thing's z
    float landIn;          // its jump to its place
    float freeAfter;       // the next pick answers this long after a landing
    float boyPause;        // the boy's cycle: normal, this pause, happy, 3 s
    bool backWherePicked;  // a let-go thing goes back where it was picked (else where it lay)
  };

  int objectIndex() const { return object_index; }
  int placedCount() const { return placed_count; }
  engine::Sprite* roomObject(int k) const { return room_objects[k]; }
  engine::SkeletonNode* boySkeleton() const { return boy; }

 protected:
  BedroomScene() = default;

  // The things, once made where they lie, as the group's items 0 to 14.
  void addThings();
  // A waiting thing at the point is picked, while none is held or landing and the touches are
  // free (none waits once all are placed): the first pick starts the boy's cycle.
  void pickThing(engine::Vec2 point, const CarryRow& row);
  // The held thing follows the touch; true when it meets the target.
  bool carryThing(engine::Vec2 point, engine::Sprite* target, const CarryRow& row);
  // The held thing lands at `at` (a jump of 50), Placed, counted and praised.
  void landThing(engine::Vec2 at, const CarryRow& row);
  // The held thing let go flies back home in 0.1 s.
  void letGoThing();

  int object_index = 1;
  int placed_count = kNothingPicked;
  engine::Sprite* room_objects[kObjects + 1] = {};
  common::DragGroup things_;
  engine::SkeletonNode* boy = nullptr;
};
