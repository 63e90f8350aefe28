#pragma once
// What the kitchen's source files share: its move shorthands, sounds and far-away points, and the
// close-ups' tool moves.
#include <span>

#include "common/HeldTool.h"
#include "home/HomeKit.h"

namespace kitchen {

using namespace home;

inline constexpr const char* kPickSound = "Quorvin_general_button3.mp3";
inline constexpr const char* kReturnSound = "Quorvin_as_woosh_item_back_to_place.mp3";
inline constexpr const char* kBubblePop = "Quorvin_bubble_pop.mp3";
// Where a finished target's ring is parked, out of every box test.
inline constexpr engine::Vec2 kFar{200000.0f, 20000.0f};
inline constexpr engine::Vec2 kPanelIn{50.5f, 340.0f};
inline constexpr engine::Vec2 kPanelOut{-200.0f, 340.0f};
inline constexpr engine::Vec2 kBroomHome{922.141f, 157.2f};

// A tool of the room: picked with its click, a touch at its waiting state going no further; let
// go, it eases home with the woosh, its rub loop stopped first.
inline common::ToolRow kitchenTool(engine::Vec2 home, const char* loop = nullptr,
                                   engine::Vec2 headOffset = {}) {
  return {.home = home, .loop = loop, .headOffset = headOffset, .pickSound = kPickSound,
          .backSound = kReturnSound, .pickEndsTouch = true, .backEases = true, .loopStopsFirst = true};
}

// The scene's usual move: ease-back-in-out.
inline engine::ActionPtr eased(float seconds, engine::Vec2 to) {
  return engine::actions::easeBackInOut(engine::actions::moveTo(seconds, to));
}
inline engine::ActionPtr jump(float seconds, engine::Vec2 to, float height = 100.0f) {
  return engine::actions::jumpTo(seconds, to, height, 1);
}
// The frames format with 1..count for its %d, played once.
inline engine::ActionPtr numberedFrames(const char* format, int count, float each) {
  return animate(common::frameAnimation(format, 1, count, each));
}
inline void markOpacity(engine::Node* node, int value) { node->setOpacity(uint8_t(value)); }
// The marks the node dumps show: a bracket's first screw at 254 once the bracket has fallen, a
// new screw at 254 once the hole of its number is filled, the water tray once its water is
// poured; a screw turned to 1 once out or fitted, back to 0 when the holes wait again.
inline constexpr int kBracketFallen = 254;
inline constexpr int kHoleFilled = 254;
inline constexpr int kTrayPoured = 254;
inline void setMarked(bool& mark, engine::Node* node, int opacity) {
  mark = true;
  markOpacity(node, opacity);
}

// ---- what the stages share ----
// The rings over a stage's targets: hidden, turning 360 every 0.5 s and pulsing to 1.1, forever.
inline void spinAndPulse(engine::Node* ring) {
  ring->runAction(repeatForever(rotateBy(0.5f, 360.0f)));
  common::pulseForever(ring);
}

// ---- what the close-ups share ----

inline constexpr const char* kZoomIn = "Quorvin_zoom_in_sfx.mp3";
inline constexpr const char* kZoomOut = "Quorvin_zoom_out_sfx.mp3";
inline constexpr const char* kFitting = "Quorvin_Screw_Fitting.mp3";
inline const Vec2 kRingsAway{20000.0f, 20000.0f};

// The screwdriver's press and the screw turning out or in.
inline ActionPtr driverTurns() {
  return playFrames({"popup_screw_driwer_animation_2.png", "popup_screw_driwer_animation_1.png",
                 "popup_screw_driwer_animation_2.png"},
                0.2f);
}
// A tool that comes back as the next one: off to the right edge, then in to where it waits.
inline ActionPtr comesBack(Vec2 waits, float wait = 0.7f) {
  return sequence(hide(), eased(0.1f, {1200.0f, waits.y}), delay(wait), show(), eased(0.5f, waits));
}
inline ActionPtr dropsAway(engine::Node* node, float wait) {
  return delayed(wait, delay(0.3f), jump(0.3f, {node->getPositionX(), -200.0f}));
}
inline void showAfterHalf(std::initializer_list<engine::Node*> nodes) {
  for (engine::Node* node : nodes)
    if (node) node->runAction(sequence(hide(), delay(0.5f), show()));
}
// Rings 1 and 2 of a 1-based pair.
inline std::span<engine::Sprite* const> bothOf(const std::array<engine::Sprite*, 3>& rings) {
  return {rings.data() + 1, 2};
}
inline void sendHome(engine::Node* node, Vec2 home) {
  if (node) node->runAction(eased(0.5f, home));
}

}  // namespace kitchen
