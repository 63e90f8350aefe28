#include "rumplebee/BedroomFrame.h"

#include "rumplebee/RumplebeeNames.h"

void BedroomScene::pickThing(Vec2 point, const CarryRow& row) {
  if (object_index != 0 || touch_lock) return;
  for (int k = 1; k <= kObjects; ++k) {
    Sprite* object = room_objects[k];
    if (!hits(object, point) || thing_state[k] != ThingWaits || thingsDone()) continue;
    if (placed_count == kNothingPicked) {
      placed_count = 0;
      boy->runAction(repeatForever(
          sequence(changeTo(boy, "boy_standing_normal", true), delay(row.boyPause),
                   changeTo(boy, "boy_standing_happy(thinking_elephant_view)", true),
                   delay(3.0f))));
    }
    object_index = k;
    held = true;
    playOnce(rumplebee::kPickClick);
    start_point = object->getPosition();
    stopHand();
    return;
  }
}

bool BedroomScene::carryThing(Vec2 point, Sprite* target, const CarryRow& row) {
  if (!held || thingsDone()) return false;
  Sprite* object = room_objects[object_index];
  object->setLocalZOrder(row.carriedZ);
  object->setPosition(point);
  return meets(object, target);
}

// Its pulse stopped and its size put back; the next pick answers once it has landed.
void BedroomScene::landThing(Vec2 at, const CarryRow& row) {
  Sprite* object = room_objects[object_index];
  held = false;
  object->setScale(1.0f);
  object->setLocalZOrder(1);
  mark(object, thing_state[object_index], ThingPlaced);
  endStage({.writes = {{&placed_count, placed_count + 1}},
            .out = {{{object}, jumpTo(row.landIn, at, 50.0f, 1), 0.0f, true}},
            .own =
                [this, &row] {
                  playOnce(rumplebee::kToolPicked);  // before the praise
                  runAction(delayed(row.freeAfter, call([this] { object_index = 0; })));
                  rendomsound();
                }});
}

void BedroomScene::letGoThing(Vec2 home) {
  if (!held || thingsDone()) return;
  held = false;
  playOnce(rumplebee::kDroppedBack);
  room_objects[object_index]->runAction(moveTo(0.1f, home));
  object_index = 0;
}
