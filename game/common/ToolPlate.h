#pragma once
// The Tollivan tool plate and its tools: the plate slides in and out with its sound, a picked tool
// leaves its thumb on the plate, and a released tool goes back to it. The working end of a held
// tool is the hidden tool tip, one "CloseNormal.png" that every scene places at its tool's offset.
// The pulse cue of the things a scene waits for (the shelf objects, the table objects) lives here
// too: the same 0.9 pulse in every Tollivan scene.
#include <span>

#include "common/HeldTool.h"
#include "engine/engine.h"

namespace common {

constexpr const char* kToolTipImage = "CloseNormal.png";
constexpr const char* kReturnToolSound = "return_tool.mp3";
constexpr const char* kPlateInSound = "panel_come.mp3";
constexpr const char* kPlateOutSound = "tool_fly_back.mp3";

// The tool plate itself: where it is parked off screen; it slides in to its place with
// "panel_come.mp3" (eased back in and out, over 1 s) and out to where it is parked with
// "tool_fly_back.mp3" (over 0.5 s), each after its wait.
struct ToolPlate {
  engine::Node* node = nullptr;
  engine::Vec2 parked{};
  void slideIn(float wait, engine::Vec2 at, float seconds = 1.0f) const;
  void slideOut(float wait, float seconds = 0.5f) const;
  // Shown at once, or after `wait` by an action of its own.
  void show() const;
  void showAfter(float wait) const;
};

// The hand-off of a stage end, in three moves a tool and its thumb make:
// the used tool, after `wait`, eased to its spot on the plate in 0.5 s, hidden and parked off
// screen (`eased` false: a plain move to the plate);
void toolLeavesPlate(engine::Node* tool, engine::Vec2 spot, float wait, engine::Vec2 parked,
                     bool eased = true);
// its thumb, shown after `wait` and eased off screen `then` later in 0.5 s;
void thumbLeavesPlate(engine::Node* thumb, float wait, float then, engine::Vec2 parked);
// the next tool or thumb, eased to its place on the plate in 1 s after `wait`.
void slideOntoPlate(engine::Node* node, engine::Vec2 to, float wait);

// The same moves as actions, for a stage end's rows (which run each after its delay): the plate in
// to `at` and out to where it is parked, a used tool to its spot and off, its thumb shown and off
// `then` later, the next tool or thumb onto its place.
engine::ActionPtr plateIn(engine::Vec2 at, float seconds = 1.0f);
engine::ActionPtr plateOut(engine::Vec2 parked, float seconds = 0.5f);
engine::ActionPtr toolOffPlate(engine::Vec2 spot, engine::Vec2 parked, bool eased = true);
engine::ActionPtr thumbOffPlate(float then, engine::Vec2 parked);
engine::ActionPtr ontoPlate(engine::Vec2 to);

// A tool or plate slide: after `wait`, a move to `to` over `seconds` with back-in-out easing, the
// sound (when given) played once as the move starts.
engine::ActionPtr plateSlide(engine::Vec2 to, float seconds, const char* sound = nullptr,
                             float wait = 0.0f);

// The hidden tool tip at a point and z.
engine::Sprite* addToolTip(engine::Node* layer, engine::Vec2 at, int z = 50);

// A released tool back on the plate: "return_tool.mp3", the plate shown, the tool slides home in
// 0.5 s and hides, its thumb shows after 0.5 s. Without a thumb the tool itself stays in sight
// (a tool that waits on the plate as it is).
void returnToPlate(engine::Node* plate, engine::Node* tool, engine::Vec2 home,
                   engine::Node* thumb);

// The pulse cue: every item scales to 0.9 and back, 0.5 s each way, for ever (hidden ones too).
void pulseCue(std::span<engine::Sprite* const> items);
// A pick ends it: every item's actions stopped and its scale back to 1.
void stopPulseCue(std::span<engine::Sprite* const> items);

// ---- the rows of the tools a Tollivan scene takes off its plate ----
constexpr const char* kPlateToolClick = "button_touch.mp3";
// Picked with the world's click and put back on the plate at `home` (its rub loop started paused
// at the pick, its working tip that far from the finger).
constexpr ToolRow plateToolRow(int waits, engine::Vec2 home, const char* loop = nullptr,
                               engine::Vec2 tip = {}) {
  return {.waits = waits, .home = home, .back = ToolReturn::ToPlate, .loop = loop,
          .headOffset = tip, .pickSound = kPlateToolClick};
}
// The same, put back to where its thumb stands by then.
constexpr ToolRow thumbToolRow(int waits, const char* loop = nullptr, engine::Vec2 tip = {}) {
  ToolRow row = plateToolRow(waits, {}, loop, tip);
  row.homeAtThumb = true;
  return row;
}

}  // namespace common
