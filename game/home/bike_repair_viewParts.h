#pragma once
// What the motorbike's source files share: its places, sounds and opacity marks, and its moves.
#include "home/HomeKit.h"
#include "home/bike_repair_view.h"

namespace bike {

using namespace home;

// A pour at ring k: the patch it grows, where the bottle tilts, where the drop falls from and to.
struct PourRow {
  int patch;  // 0-based
  Vec2 bottleAt, dropFrom, dropTo;
};
inline const PourRow kPours[4] = {
    {0, {463, 439}, {525, 486}, {532, 413}},
    {1, {523, 254}, {577, 295}, {587, 254}},
    {3, {194, 417}, {256, 461}, {265, 376.8f}},
    {2, {208, 237}, {264, 282}, {277, 205}},
};
inline const Vec2 kPatchAt[4] = {{532, 410}, {586.5f, 257}, {285.5f, 204.5f}, {262.5f, 378}};
inline const Vec2 kMudAt[3] = {{343, 270}, {613, 242}, {596, 323}};
inline const Vec2 kDirtAt[3] = {{511, 215}, {515, 417}, {512, 557}};
inline const Vec2 kPanelSlot[3] = {{32, 172.5f}, {79, 174.5f}, {72.5f, 152}};
inline const Vec2 kRoundHintAt[bike_repair_view::kStitchPoints] = {
    {522.5f, 274.5f}, {421.5f, 343.5f}, {575.5f, 418.5f}, {383, 463.5f},
    {564, 528.5f},    {388, 594.5f},    {567.5f, 651.5f}, {477, 698}};

// Opacity marks (the node dumps show them): a bottle, ring, bubble, cap or drone load at full
// opacity rests untouched; one step down it is taken, poured or done, and a panel one step down
// is ready for its touch.
inline constexpr int kResting = 255;
inline constexpr int kTaken = 254;
// Foam patches faded away and dirt brushed off.
inline constexpr int kGone = 0;
// The shampoo's four pours; the count one past them closes the task.
inline constexpr int kPourCount = 4;
inline constexpr int kShampooClosed = kPourCount + 1;
inline constexpr int kLastStitch = bike_repair_view::kStitchPoints - 1;

inline const Vec2 kBottleInTray{55, 222};
inline const Vec2 kTrayIn{31, 167}, kTrayOut{-200, 167};
inline const Vec2 kBarIn{955, 317}, kBarOut{1500, 317};
inline const Vec2 kPetrolBarIn{48.5f, 374.5f}, kPetrolBarOut{-200, 374.5f};
inline const Vec2 kOilBottleIn{796, 357.5f}, kOilCapIn{787, 462};
inline const engine::Color4F kThread{0.082f, 0.913f, 0.937f, 1.0f};
inline constexpr float kThreadRadius = 3.0f;

inline constexpr const char* kPress = "button_press.mp3";
inline constexpr const char* kToolReturn = "tool_return.mp3";
inline constexpr const char* kDrop = "drop_new.mp3";
inline constexpr const char* kChange = "Change_Sound_new.mp3";

// The bubbles' pulse: a 0.2 s wait, 1.1 in 0.5 s, back to 1 in 0.5 s, forever.
inline ActionPtr bubblePulse() {
  return repeatForever(sequence(delay(0.2f), scaleTo(0.5f, 1.1f), scaleTo(0.5f, 1.0f)));
}
inline ActionPtr turnAndJump(float turnSeconds, float jumpSeconds, Vec2 to) {
  return spawn(rotateBy(turnSeconds, 360.0f), jumpTo(jumpSeconds, to, 50.0f, 1));
}
inline ActionPtr slideIn(Vec2 to) { return easeBackOut(moveTo(1.0f, to)); }
inline ActionPtr slideOut(Vec2 to) { return easeBackIn(moveTo(1.0f, to)); }

}  // namespace bike
