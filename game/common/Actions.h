#pragma once
// The actions screens and scenes run on their nodes: a delay before actions, slides, pulses,
// squashes, a tool's way out, a mist's blinking and frame animations.
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/engine.h"

namespace common {

// "After d seconds, this": a sequence of a delay and the actions.
template <class... Actions>
engine::ActionPtr delayed(float seconds, Actions&&... actions) {
  return engine::actions::sequence(engine::actions::delay(seconds),
                                   std::forward<Actions>(actions)...);
}

// A side panel or tool plate sliding to a point: after `wait`, the move over `seconds` with the
// sound played once as the move starts (the Tollivan panels and tool plates: "panel_come.mp3" in,
// "tool_fly_back.mp3" out). The move may ease back in and out (the kitchen's plates and bins).
engine::ActionPtr slideWithSound(engine::Vec2 to, float seconds, const char* sound,
                                 float wait = 0.0f, bool easeBackInOut = false);

// Forever: scale to `to` in `seconds` (0.5 s), back to `back` in as long.
engine::ActionPtr pulse(float to = 1.1f, float back = 1.0f, float seconds = 0.5f);
void pulseForever(engine::Node* node, float up = 1.1f, float back = 1.0f, float seconds = 0.5f);

// A tool's way out: back to its corner in `seconds`, then 500 to the left in 1 s.
engine::ActionPtr homeAndOut(engine::Vec2 home, float seconds = 1.0f);
// A spray's mist while the bottle is held: its actions stopped, then shown and hidden by turns,
// `seconds` each, for ever. Nothing for a missing node.
void blinkForever(engine::Node* node, float seconds = 0.2f);
// The bottle let go: the mist's blinking stopped, hidden, back to `home` in `seconds`.
void stopBlinking(engine::Node* node, engine::Vec2 home, float seconds = 0.5f);

// A frame animation of the images in order, perFrame seconds each; the last frame stays.
engine::Animation* frameAnimation(std::initializer_list<std::string> images, float perFrame);
// The numbered images format(first) .. format(last) (its one %d filled).
engine::Animation* frameAnimation(const char* format, int first, int last, float perFrame);

// Six 0.1 s scale steps: (0.8, 1), (1, 0.8), (1, 1), (1.1, 0.9), (0.9, 1), (1, 1).
engine::ActionPtr squash();

}  // namespace common
