/*
 * Builds the closed oven as one sprite carrying its door and button, and the timed action that
 * brings a Next button in.
 */
#include "wisperlane/KitchenOven.h"

#include "common/Kit.h"

namespace act = engine::actions;

namespace wisperlane {

engine::Sprite* addClosedOven(engine::Node* parent) {
  engine::Sprite* oven = common::addSprite(parent, "KV_CM_oven.png", kOvenAt);
  // The door and button are placed in the oven's space, so without it neither is made.
  if (!oven) return nullptr;
  common::addSprite(oven, "KV_CM_oven_door_Close.png", kOvenDoorAt, 2);
  common::addSprite(oven, "KV_CM_oven_off_btn.png", kOvenButtonAt, 2);
  return oven;
}

engine::ActionPtr nextSlidesIn(engine::Vec2 to, float delay) {
  return common::delayed(
      delay,
      act::spawn(act::easeBackOut(act::moveTo(0.5f, to)),
                 act::call([] { common::playOnce("Entry_SFX.mp3"); })),
      act::repeatForever(act::sequence(act::scaleTo(0.2f, 1.1f), act::scaleTo(0.2f, 1.0f))));
}

}  // namespace wisperlane
