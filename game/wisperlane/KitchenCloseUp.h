#pragma once
// What the kitchen's close-ups share: their frame row (no story, the kitchen's coins, the icon-ad
// corner top left) and the oven of the two cake scenes, with its closed door and its off button.
#include "engine/engine.h"
#include "wisperlane/WisperlaneRoom.h"

namespace wisperlane {

constexpr engine::Vec2 kOvenAt{252.55f, 513.02f};
constexpr engine::Vec2 kOvenDoorAt{260.0f, 183.0f};    // in the oven's space
constexpr engine::Vec2 kOvenButtonAt{428.0f, 215.0f};  // in the oven's space

// `logLine` is the close-up's own line at its start (the class name, or another), empty for none.
SceneRow closeUpRow(const char* logLine);

struct Oven {
  engine::Sprite* body = nullptr;
  engine::Sprite* door = nullptr;
  engine::Sprite* button = nullptr;
};
// The oven at z 0 with its door and button (children at z 2).
Oven addClosedOven(engine::Node* parent);

}  // namespace wisperlane
