#pragma once
// Places, rows and small actions the dinner table's three source files share.
#include <cstdint>

#include "common/Actions.h"
#include "common/Nodes.h"
#include "common/Sounds.h"
#include "common/StageEnd.h"
#include "tollivan/dinner_time.h"

namespace dinner {

using engine::Vec2;
using namespace engine::actions;

// ---- marks: the opacity a chair, a character or a thumb shows (its state is the scene's) ----
constexpr uint8_t kWaiting = 255;  // it may still be picked
constexpr uint8_t kTaken = 254;    // picked (a chair pulled, a character seated, a cloth chosen)
constexpr uint8_t kSetDown = 253;  // a table thing's thumb whose thing stands in its place
constexpr uint8_t kFull = 255;     // a ghost place (a bowl's spoon, a slice) once its thing is in
constexpr uint8_t kNotPoured = 0;  // a glass's juice before its pour (it fades in to kFull)
// A bowl's soup's scale before its pour.
constexpr float kNotFilled = 0.0f;

// ---- places and timings ----
constexpr float kOff = 300.0f;  // a thumb waits this far left of its panel slot
constexpr Vec2 kPanelIn{70.31f, 392.40f};
constexpr Vec2 kPanelOut{70.31f - kOff, 392.40f};
using common::kParked;
constexpr Vec2 kChairPulledAt[4] = {
    {155.94f, 140.40f}, {337.13f, 271.20f}, {630.99f, 272.40f}, {883.38f, 139.20f}};
constexpr Vec2 kBoyStandsAt{169.46f, 452.40f};
constexpr Vec2 kDadStandsAt{677.49f, 396.00f};
constexpr Vec2 kBoyHand{87.44f, 396.00f};
constexpr Vec2 kDadHand{697.69f, 531.60f};
constexpr Vec2 kTableClothAt{512.0f, 121.20f};
constexpr Vec2 kPotAtBowl[2] = {{314.59f, 206.40f}, {565.18f, 194.40f}};
constexpr Vec2 kJugPourHome{283.94f, 42.00f};
constexpr Vec2 kJugAtGlass[2] = {{271.32f, 265.20f}, {623.77f, 249.60f}};
constexpr Vec2 kPizzaSway[2] = {{710.31f, 56.40f}, {691.38f, 56.40f}};
constexpr Vec2 kBoyWishBase{281.24f, 525.60f};
constexpr Vec2 kSliceEatenAt[2] = {{333.52f - 10.0f, 382.80f + 10.0f}, {614.76f, 554.40f}};

// ---- counts: two characters, two things a family, two bowls and two glasses; a count is written
// past its last once the stage's end is taken ----
constexpr int kChairs = 4;
constexpr int kPair = 2;
constexpr int pastLast(int last) { return last + 1; }

// ---- the feeding: the boy's seat is 1 (his bubble, spoon, slice and glass), the father's 2 ----
constexpr int kBoySeat = 1;
constexpr int kDadSeat = 2;
inline int seatOf(const dinner_time::Turn& t) { return t.boy ? kBoySeat : kDadSeat; }

// ---- the table families ----
// How a thing is set down: the carried thumb stands in its place (its ghost hidden), or the
// carried thing goes and its place (with what comes with it) is shown full.
enum class SetDown { ThumbStands, PlaceFilled };
struct TableHint {
  bool path;  // the path hint (callhandpointer), else the sway
  Vec2 from, to;
};
constexpr float kArmedHidden = -1.0f;
constexpr int kCopyAboveZ = 2;   // a carried copy above the things already placed
constexpr int kClothFlashZ = 2;  // the chosen cloth's flash above the laid cloth
constexpr int kSparkleZ = 10;  // a hint's delay: armed, and left hidden
struct FamilyRow {
  const char* thumb;  // "%d" is the thing's number
  int things = 2;
  bool onClothSlots = false;  // five thumbs on the cloth slots, else two on the panel slots
  const char* place = nullptr;
  int ghostOpacity = 180;
  // The picture ("%d": the thing's number) of the copy carried in the thumb's stead (the thumb
  // hidden meanwhile); none: the thumb itself is carried.
  const char* copy = nullptr;
  bool copyAbove = false;  // the copy above the things already placed
  // Either place takes either thing, showing its picture (no ghost while one is carried).
  bool anyPlace = false;
  SetDown setDown = SetDown::ThumbStands;
  bool copyLands = false;    // the copy left on the place, hidden
  bool thumbSetDown = true;  // the thumb marked kSetDown once its thing is placed
  const char* sparkle = "okicon.plist";
  TableHint hint{};  // the family's own hint: armed when it opens, again at a release
};
constexpr FamilyRow kFamilyRows[dinner_time::kFamilies] = {
    {.thumb = "candle_%d.png",
     .place = "candle_%d.png",
     .ghostOpacity = 120,
     .hint = {false, {161.35f, 478.80f}, {172.17f, 478.80f}}},
    {.thumb = "dinner_thum_plate_%d.png",
     .things = 5,
     .onClothSlots = true,
     .place = "dinner_use_plate_1.png",
     .ghostOpacity = 255,
     .copy = "dinner_use_plate_%d.png",
     .copyAbove = true,
     .anyPlace = true,
     .setDown = SetDown::PlaceFilled,
     .thumbSetDown = false,
     .sparkle = "Back_Level_Button.plist",
     .hint = {true, {133.41f, 530.40f}, {395.72f, 180.00f}}},
    {.thumb = "knife_and_spoon.png",
     .place = "knife_and_spoon.png",
     .hint = {false, {190.20f, 500.40f}, {171.27f, 501.60f}}},
    {.thumb = "jug_thumb_%d.png",
     .place = "jug_use_%d.png",
     .copy = "jug_use_%d.png",
     .setDown = SetDown::PlaceFilled,
     .copyLands = true,
     .hint = {false, {178.48f, 498.00f}, {167.66f, 498.00f}}},
    {.thumb = "use_glass_1.png",
     .place = "use_glass_1.png",
     .hint = {false, {164.96f, 498.00f}, {155.04f, 498.00f}}},
    {.thumb = "small_soup_bowl_thum.png",
     .place = "dinner_small_bowl.png",
     .ghostOpacity = 200,
     .setDown = SetDown::PlaceFilled,
     .hint = {false, {172.17f, 495.60f}, {161.35f, 494.40f}}},
    {.thumb = "ready_thumb_%d.png",
     .place = "ready_use_%d.png",
     .copy = "ready_use_%d.png",
     .setDown = SetDown::PlaceFilled,
     .thumbSetDown = false,
     .hint = {false, {175.77f, 498.00f}, {164.06f, 498.00f}}},
};
// The soup pot's hint, armed when the ready food closes; the jug's, once the pizza is served.
constexpr TableHint kPotHint{true, {469.63f, 45.60f}, {438.08f, 123.60f}};
constexpr TableHint kJugHint{true, {347.04f, 75.60f}, {607.55f, 141.60f}};

// ---- the serving: the pizza's two slices, each taken off it and carried to its plate ----
struct SliceRow {
  dinner_time::ServingState served;
  const char* pizzaLeft;  // the pizza's picture once the slice is off it ...
  const char* pizzaBack;  // ... and once the slice is given back
  TableHint next;         // the hint once it is served, after nextAfter
  float nextAfter;
};
constexpr SliceRow kSlices[2] = {
    {dinner_time::SecondPizzaWaits, "dinner_pizza_piece_2.png", "ready_use_2.png",
     {false, kPizzaSway[0], kPizzaSway[1]}, 0.3f},
    {dinner_time::FoodServed, "dinner_pizza_piece_3.png", "dinner_pizza_piece_2.png", kJugHint,
     0.5f},
};

inline Vec2 slotOf(const FamilyRow& row, int i, bool in) {
  const float x = row.onClothSlots ? dinner_time::kClothX : dinner_time::kSlotA.x;
  const float y = row.onClothSlots ? dinner_time::kClothY[i - 1]
                                   : (i == 1 ? dinner_time::kSlotA.y : dinner_time::kSlotB.y);
  return {in ? x : x - kOff, y};
}

// A stage end's timers: the touch lock freed, the praise.
inline common::LaterMember unlockLater(float delay) {
  return {ENGINE_SEL(common::TollivanFrame::touch_manage), delay};
}
inline common::LaterMember praiseLater(float delay) {
  return {ENGINE_SEL(common::FramedActivity::appreciate_sound), delay};
}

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
