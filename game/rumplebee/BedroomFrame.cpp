/*
 * Moves one room thing at a time from pick to landing for the bedroom scenes. object_index links
 * the steps: it is 0 when a pick may start, holds the thing's number while it is carried and
 * lands, and returns to 0 after a landing's pause or a release. A scene calls carryThing on each
 * move and, when that returns true, landThing.
 */
#include "rumplebee/BedroomFrame.h"

#include "rumplebee/RumplebeeNames.h"

void BedroomScene::addThings() {
  // The group counts from 0 and room_objects from 1, so item i is room_objects[i + 1]. Homes are
  // read here, so the sprites must already be in place.
  for (int k = 1; k <= kObjects; ++k) things_.add(room_objects[k], room_objects[k]->getPosition());
}

void BedroomScene::pickThing(Vec2 point, const CarryRow& row) {
  if (object_index != 0 || touch_lock) return;
  const int i = things_.pickFirstAt(point);
  if (i < 0) return;
  if (placed_count == kNothingPicked) {
    placed_count = 0;
    boy->runAction(repeatForever(
        sequence(changeTo(boy, "boy_standing_normal", true), delay(row.boyPause),
                 changeTo(boy, "boy_standing_happy(thinking_elephant_view)", true),
                 delay(3.0f))));
  }
  object_index = i + 1;
  playOnce(rumplebee::kPickClick);
  if (row.backWherePicked) things_[i].home = room_objects[object_index]->getPosition();
  stopHand();
}

bool BedroomScene::carryThing(Vec2 point, Sprite* target, const CarryRow& row) {
  if (!things_.anyIn(common::DragGroup::Held)) return false;
  room_objects[object_index]->setLocalZOrder(row.carriedZ);
  bool met = false;
  things_.follow(point, target, [&met](size_t) { met = true; });
  return met;
}

// Its pulse stopped and its size put back; the next pick answers once it has landed.
void BedroomScene::landThing(Vec2 at, const CarryRow& row) {
  Sprite* object = room_objects[object_index];
  object->setScale(1.0f);
  object->setLocalZOrder(1);
  object->setOpacity(kPlacedOpacity);
  endStage({.writes = {{&placed_count, placed_count + 1}},
            .out = {{{object}, jumpTo(row.landIn, at, 50.0f, 1), 0.0f, true}},
            .own =
                [this, &row] {
                  // row is captured by reference, so a scene should pass one that outlives the
                  // landing.
                  playOnce(rumplebee::kToolPicked);  // before the praise
                  runAction(delayed(row.freeAfter, call([this] { object_index = 0; })));
                  rendomsound();
                }});
}

void BedroomScene::letGoThing() {
  things_.releaseHeld([this](size_t i) {
    playOnce(rumplebee::kDroppedBack);
    room_objects[i + 1]->runAction(moveTo(0.1f, things_[i].home));
    object_index = 0;
  });
}
