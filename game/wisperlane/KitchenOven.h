#pragma once
// What the kitchen's cake close-ups share: the oven with its closed door and its off button, and
// the way their own Next button comes in.
#include "engine/engine.h"

namespace wisperlane {

constexpr engine::Vec2 kOvenAt{252.55f, 513.02f};
constexpr engine::Vec2 kOvenDoorAt{260.0f, 183.0f};     // in the oven's space
constexpr engine::Vec2 kOvenButtonAt{428.0f, 215.0f};   // in the oven's space

// The oven at z 0 with its door and button (children at z 2). Null when it cannot be made.
engine::Sprite* addClosedOven(engine::Node* parent);
// A sub-scene's Next: after delay, 0.5 s to `to` with back-out easing and "Entry_SFX.mp3" as it
// starts, then pulsing to 1.1 and back, 0.2 s each way, without end.
engine::ActionPtr nextSlidesIn(engine::Vec2 to, float delay);

}  // namespace wisperlane
