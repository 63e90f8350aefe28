#pragma once
// Places, rows and small actions the dinner table's three source files share.
#include <cstdint>

#include "common/Actions.h"
#include "common/Sounds.h"
#include "tollivan/dinner_time.h"

namespace dinner {

using engine::Vec2;
using namespace engine::actions;

// ---- marks: what a chair, a character or a thumb's opacity says of it ----
constexpr uint8_t kWaiting = 255;  // it may still be picked
constexpr uint8_t kTaken = 254;    // picked (a chair pulled, a character seated, a cloth chosen)
constexpr uint8_t kSetDown = 253;  // a table thing's thumb whose thing stands in its place

// ---- places and timings ----
constexpr float kOff = 300.0f;  // a thumb waits this far left of its panel slot
constexpr Vec2 kPanelIn{70.31f, 392.40f};
constexpr Vec2 kPanelOut{70.31f - kOff, 392.40f};
constexpr Vec2 kParked{2000.0f, 2000.0f};
constexpr Vec2 kChairPulledAt[4] = {
    {155.94f, 140.40f}, {337.13f, 271.20f}, {630.99f, 272.40f}, {883.38f, 139.20f}};
constexpr Vec2 kBoyStandsAt{169.46f, 452.40f};
constexpr Vec2 kDadStandsAt{677.49f, 396.00f};
constexpr Vec2 kBoyHand{87.44f, 396.00f};
constexpr Vec2 kDadHand{697.69f, 531.60f};
constexpr Vec2 kTableClothAt{512.0f, 121.20f};
constexpr Vec2 kPotHome{414.65f, 39.60f};
constexpr Vec2 kPotAtBowl[2] = {{314.59f, 206.40f}, {565.18f, 194.40f}};
constexpr Vec2 kJugPourHome{283.94f, 42.00f};
constexpr Vec2 kJugAtGlass[2] = {{271.32f, 265.20f}, {623.77f, 249.60f}};
constexpr Vec2 kPizzaSway[2] = {{710.31f, 56.40f}, {691.38f, 56.40f}};
constexpr Vec2 kBoyWishBase{281.24f, 525.60f};
constexpr Vec2 kSliceEatenAt[2] = {{333.52f - 10.0f, 382.80f + 10.0f}, {614.76f, 554.40f}};

// ---- the feeding: the boy's seat is 1 (his bubble, his spoon, slice and glass), the father's 2 ----
constexpr int kBoySeat = 1;
constexpr int kDadSeat = 2;
inline int seatOf(const dinner_time::Turn& t) { return t.boy ? kBoySeat : kDadSeat; }

// ---- the table families ----
enum class Carry { Thumb, Copy };
struct FamilyHint {
  bool path;  // the path hint (callhandpointer), else the sway
  Vec2 from, to;
};
struct FamilyRow {
  const char* thumb;  // "%d" is the thing's number
  int things;
  bool onClothSlots;  // five thumbs on the cloth slots, else two on the panel slots
  const char* place;
  int ghostOpacity;
  Carry carry;
  const char* drag;
  const char* sparkle;
  FamilyHint hint;  // the family's own hint: armed when it opens, again at a release
};
constexpr FamilyRow kFamilyRows[dinner_time::kFamilies] = {
    {"candle_%d.png", 2, false, "candle_%d.png", 120, Carry::Thumb, nullptr, "okicon.plist",
     {false, {161.35f, 478.80f}, {172.17f, 478.80f}}},
    {"dinner_thum_plate_%d.png", 5, true, "dinner_use_plate_1.png", 255, Carry::Copy,
     "dinner_use_plate_1.png", "Back_Level_Button.plist",
     {true, {133.41f, 530.40f}, {395.72f, 180.00f}}},
    {"knife_and_spoon.png", 2, false, "knife_and_spoon.png", 180, Carry::Thumb, nullptr,
     "okicon.plist", {false, {190.20f, 500.40f}, {171.27f, 501.60f}}},
    {"jug_thumb_%d.png", 2, false, "jug_use_%d.png", 180, Carry::Copy, "jug_use_1.png",
     "okicon.plist", {false, {178.48f, 498.00f}, {167.66f, 498.00f}}},
    {"use_glass_1.png", 2, false, "use_glass_1.png", 180, Carry::Thumb, nullptr, "okicon.plist",
     {false, {164.96f, 498.00f}, {155.04f, 498.00f}}},
    {"small_soup_bowl_thum.png", 2, false, "dinner_small_bowl.png", 200, Carry::Thumb, nullptr,
     "okicon.plist", {false, {172.17f, 495.60f}, {161.35f, 494.40f}}},
    {"ready_thumb_%d.png", 2, false, "ready_use_%d.png", 180, Carry::Copy, nullptr,
     "okicon.plist", {false, {175.77f, 498.00f}, {164.06f, 498.00f}}},
};
// The soup pot's hint, armed when the ready food closes.
constexpr FamilyHint kPotHint{true, {469.63f, 45.60f}, {438.08f, 123.60f}};

inline Vec2 slotOf(const FamilyRow& row, int i, bool in) {
  const float x = row.onClothSlots ? dinner_time::kClothX : dinner_time::kSlotA.x;
  const float y = row.onClothSlots ? dinner_time::kClothY[i - 1]
                                   : (i == 1 ? dinner_time::kSlotA.y : dinner_time::kSlotB.y);
  return {in ? x : x - kOff, y};
}

inline engine::ActionPtr easedHome(Vec2 to) { return easeBackInOut(moveTo(0.5f, to)); }

inline engine::ActionPtr soundNow(const char* file) {
  return call([file] { playOnce(file); });
}

// The pot's pour: four frames, the last pour frame six times, then the pot again.
inline engine::Animation* potPour() {
  return common::frameAnimation(
      {"dinner_buwl_animation_1.png", "dinner_buwl_animation_2.png", "dinner_buwl_animation_3.png",
       "dinner_buwl_animation_4.png", "dinner_buwl_animation_5.png", "dinner_buwl_animation_5.png",
       "dinner_buwl_animation_5.png", "dinner_buwl_animation_5.png", "dinner_buwl_animation_5.png",
       "dinner_buwl_animation_5.png", "ready_use_1.png"},
      0.25f);
}
inline engine::Animation* jugPour() {
  return common::frameAnimation(
      {"use_jug_animation_1.png", "use_jug_animation_2.png", "use_jug_animation_3.png",
       "use_jug_animation_4.png", "use_jug_animation_5.png", "use_jug_animation_6.png",
       "use_jug_animation_7.png", "use_jug_animation_7.png", "use_jug_animation_7.png",
       "use_jug_animation_7.png", "use_jug_animation_0.png"},
      0.25f);
}

// A pour's sound: the loop 0.2 s in, every sound stopped 1.8 s later.
inline engine::ActionPtr pourSound() {
  return sequence(delay(0.2f), call([] { engine::AudioEngine::play2d("pour_water.mp3", true); }),
                  delay(1.8f), call([] { engine::AudioEngine::stopAll(); }));
}

}  // namespace dinner
