/*
 * Gives close-up scenes their way back to the room, their frame settings and a closed oven.
 */
#include "wisperlane/KitchenCloseUp.h"

#include "common/Nodes.h"

namespace wisperlane {

void CloseUp::change_scene(float) { engine::Director::instance().popScene(); }

void CloseUp::armKeyBack() { after("EnabledKeyBack", kKeyBackAfter, [this] { EnabledKeyBack(0); }); }

void CloseUp::mark(int& state, engine::Node* node, int value) {
  // The state is written even when there is no node to tag.
  state = value;
  if (node) node->setTag(value);
}

SceneRow closeUpRow(const char* logLine) {
  SceneRow row;
  row.startLog = logLine;
  row.opensStory = false;
  row.iconFrameAt = {75.0f, 672.0f};
  row.iconAdAt = {75.0f, 682.0f};
  return row;
}

Oven addClosedOven(engine::Node* parent) {
  Oven oven;
  oven.body = common::addSprite(parent, "KV_CM_oven.png", kOvenAt);
  // Door and button are children of the body, so without it all three stay null.
  if (!oven.body) return oven;
  oven.door = common::addSprite(oven.body, "KV_CM_oven_door_Close.png", kOvenDoorAt, 2);
  oven.button = common::addSprite(oven.body, "KV_CM_oven_off_btn.png", kOvenButtonAt, 2);
  return oven;
}

}  // namespace wisperlane
