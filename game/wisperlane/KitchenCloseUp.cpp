#include "wisperlane/KitchenCloseUp.h"

#include "common/Kit.h"

namespace wisperlane {

SceneRow closeUpRow(const char* className) {
  SceneRow row;
  row.className = className;
  row.opensStory = false;
  row.iconFrameAt = {75.0f, 672.0f};
  row.iconAdAt = {75.0f, 682.0f};
  return row;
}

engine::Sprite* addClosedOven(engine::Node* parent) {
  engine::Sprite* oven = common::addSprite(parent, "KV_CM_oven.png", kOvenAt);
  if (!oven) return nullptr;
  common::addSprite(oven, "KV_CM_oven_door_Close.png", kOvenDoorAt, 2);
  common::addSprite(oven, "KV_CM_oven_off_btn.png", kOvenButtonAt, 2);
  return oven;
}

}  // namespace wisperlane
