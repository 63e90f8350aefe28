#include "home/Car_Repairing.h"

#include <initializer_list>
#include <span>

#include "base/globals.h"
#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"

using namespace engine::actions;
using common::addHitSprite;
using common::addSprite;
using common::delayed;
using common::hits;
using common::meets;
using common::numbered;
using common::playOnce;
using engine::ActionPtr;
using engine::Sprite;
using engine::Vec2;

// ---- tables ----

const Vec2 Car_Repairing::kShape1[kShape1Dots] = {
    {362.37f, 133.20f}, {356.96f, 181.20f}, {351.55f, 230.40f}, {347.04f, 278.40f},
    {347.04f, 321.60f}, {352.45f, 360.00f}, {358.76f, 396.00f}, {364.17f, 433.20f},
    {365.07f, 507.60f}, {365.07f, 550.80f}, {365.97f, 590.40f}, {366.87f, 626.40f},
    {408.34f, 638.40f}, {448.90f, 639.60f}, {488.56f, 639.60f}, {527.32f, 637.20f},
    {566.08f, 631.20f}, {603.94f, 616.80f}, {629.18f, 580.80f}, {648.11f, 546.00f},
    {666.14f, 506.40f}, {683.27f, 465.60f}, {703.10f, 424.80f}, {693.18f, 399.60f},
    {701.30f, 355.20f}, {708.51f, 313.20f}, {710.31f, 273.60f}, {697.69f, 217.20f},
    {688.68f, 176.40f}, {674.25f, 134.40f}, {637.30f, 132.00f}, {599.44f, 130.80f},
    {564.28f, 130.80f}, {526.42f, 132.00f}, {483.15f, 132.00f}, {446.20f, 132.00f},
    {402.93f, 132.00f},
};
const Vec2 Car_Repairing::kShape2[kShape2Dots] = {
    {387.61f, 447.60f}, {386.70f, 486.00f}, {387.61f, 529.20f}, {393.92f, 584.40f},
    {433.58f, 592.80f}, {471.44f, 592.80f}, {509.30f, 591.60f}, {548.06f, 590.40f},
    {585.01f, 582.00f}, {606.65f, 544.80f}, {621.97f, 502.80f}, {636.39f, 452.40f},
    {593.13f, 446.40f}, {549.86f, 445.20f}, {509.30f, 445.20f}, {466.93f, 445.20f},
    {425.46f, 445.20f},
};
const Vec2 Car_Repairing::kScrewAt[4] = {
    {258.30f, 142.60f}, {286.24f, 168.00f}, {313.28f, 142.60f}, {286.24f, 121.00f}};
// Ends 1 and 4, 2 and 5, 3 and 6 are the three pairs.
const Vec2 Car_Repairing::kWireHome[6] = {
    {540.85f, 463.20f}, {470.54f, 462.00f}, {426.37f, 501.60f},
    {513.80f, 270.00f}, {411.04f, 235.20f}, {480.45f, 265.20f}};
const Vec2 Car_Repairing::kCanAt[5] = {
    {112.0f, 124.8f}, {312.0f, 124.8f}, {512.0f, 124.8f}, {712.0f, 124.8f}, {912.0f, 124.8f}};

namespace {

constexpr const char* kPickSound = "item_pick_up.mp3";
constexpr const char* kBackSound = "item_back_to_place.mp3";
constexpr const char* kPanelCome = "panel_come.mp3";
constexpr const char* kPopUpOpen = "pop_up_open.mp3";
constexpr const char* kParticleSound = "particle.mp3";
constexpr const char* kDropSound = "Button_Drop_Sound.mp3";
constexpr const char* kTalented = "you are very telented.mp3";
constexpr const char* kSparkLoop = "mini_game_electricity2.mp3";
constexpr Vec2 kOffRight{500.0f, 0.0f};
constexpr Vec2 kOnPanel{-500.0f, 0.0f};

constexpr const char* kPreloads[] = {
    "fuel.mp3", "Pobbet_spray.mp3", "glassdrop.mp3", "A_Scissor_Loop.mp3", "particle.mp3",
    "mini_game_electricity2.mp3", "restart_short.mp3", "air-pump.mp3", "cheer.mp3",
    "maker_knife_cut.mp3", "Rubber_Squez.mp3", "squeak-rubber.mp3", "rubber-stretch.mp3",
    "pliersopening.mp3", "nail_clipper.mp3", "drill.mp3", "P043_screw_putdown.mp3",
    "button_touch_Wood.mp3", "Button_Drop_Sound.mp3", "button_press.mp3", "button_sound.mp3",
    "category_selection_1.mp3", "item_back_to_place.mp3", "item_dust.mp3", "item_pick_up.mp3",
    "NFF-clock-tick.mp3", "panel_come.mp3", "pop_up_close.mp3", "pop_up_open.mp3",
    "amezing.mp3", "beautiful.mp3", "carefull.mp3", "cool.mp3", "fantastic.mp3", "good.mp3",
    "gorgeous.mp3", "great.mp3", "Nice.mp3", "no.mp3", "oh_no.mp3", "oo try again.mp3",
    "perfect.mp3", "pretty.mp3", "thank_you.mp3", "Thats_Lovely.mp3", "welldone.mp3",
    "wonderful.mp3", "wow.mp3", "you are very telented.mp3", "you_have_got_skills.mp3",
    "Change_Sound.mp3",
};

using common::HintKind;
using common::HintRow;

// Bob: 0.5 s by the offset of the hand's turn and back; drag: 1 s to the target, hidden, 0.5 s back.
HintRow bob(int step, Vec2 from, float rotation) {
  const Vec2 by = rotation == 180.0f ? Vec2(0, -10) : rotation < 0 ? Vec2(-10, 0) : Vec2(10, 0);
  return {step, HintKind::Bob, from, from + by, {.move = 0.5f, .back = 0.5f}, rotation};
}
HintRow drag(int step, Vec2 from, Vec2 to, float rotation) {
  return {step, HintKind::Drag, from, to, {.move = 1.0f, .back = 0.5f}, rotation};
}

using C = Car_Repairing;
const HintRow kHints[] = {
    bob(C::DrillWaits, {927.55f, 242.40f}, 180),
    bob(C::DrillHeld, {272.23f, 256.80f}, 180),
    bob(C::WheelWaits, {272.23f, 256.80f}, 180),
    bob(C::PliersWaits, {910.00f, 222.40f}, 180),
    bob(C::PliersHeld, {479.55f, 505.20f}, 180),
    bob(C::Tug1Waits, {598.54f, 216.00f}, -90),
    bob(C::Tug2Waits, {598.54f, 216.00f}, -90),
    bob(C::Tug3Waits, {598.54f, 216.00f}, -90),
    bob(C::ReamerWaits, {910.00f, 222.40f}, 180),
    bob(C::ReamerHeld, {479.55f, 505.20f}, 180),
    bob(C::StripWaits, {910.00f, 222.40f}, 180),
    bob(C::StripHeld, {457.92f, 510.00f}, 180),
    bob(C::GlueWaits, {197.41f, 637.20f}, 90),
    bob(C::KnifeWaits, {910.00f, 222.40f}, 180),
    bob(C::KnifeHeld, {475.94f, 552.00f}, 180),
    bob(C::Pump1Waits, {129.80f, 502.80f}, 180),
    bob(C::Pump2Waits, {129.80f, 502.80f}, 180),
    bob(C::Pump3Waits, {129.80f, 502.80f}, 180),
    bob(C::WindowWaits, {359.66f, 496.80f}, 180),
    drag(C::CrackedGlassWaits, {502.99f, 729.60f}, {813.97f, 626.40f}, 180),
    drag(C::NewGlassWaits, {899.61f, 151.20f}, {475.94f, 727.20f}, 180),
    bob(C::Turn1Waits, {461.52f, 366.00f}, 90),
    bob(C::Turn2Waits, {461.52f, 366.00f}, 90),
    bob(C::Turn3Waits, {461.52f, 366.00f}, 90),
    bob(C::LightWaits, {930.25f, 264.40f}, -90),
    drag(C::Wiring, {575.18f, 465.60f}, {551.75f, 264.00f}, -90),
    bob(C::DoorWaits, {703.10f, 264.40f}, -90),
    bob(C::Marker1Waits, {910.00f, 222.40f}, 180),
    bob(C::Marker2Waits, {910.00f, 222.40f}, 180),
    drag(C::CutterWaits, {905.92f, 217.20f}, {347.94f, 207.60f}, -180),
    bob(C::Cut2Waits, {357.86f, 708.00f}, 180),
    bob(C::Cut3Waits, {679.66f, 579.60f}, 180),
    drag(C::Cutter2Waits, {905.92f, 217.20f}, {375.89f, 531.60f}, -180),
    bob(C::Cut5Waits, {580.51f, 664.80f}, 180),
    drag(C::SprayWaits, {905.92f, 217.20f}, {452.51f, 548.40f}, -180),
    bob(C::ColourWaits, {100.00f, 332.40f}, 180),
};

// One drilled screw: where the drill jumps, where the screw leaves, the praise.
struct ScrewRow {
  Vec2 drillAt;
  float exitX;
  const char* praise;
};
const ScrewRow kScrews[4] = {
    {{348.44f, 191.80f}, 258.30f, "great.mp3"},
    {{377.28f, 218.40f}, 286.24f, "amezing.mp3"},
    {{407.03f, 193.00f}, 313.28f, "wonderful.mp3"},
    {{377.28f, 170.20f}, 286.24f, "welldone.mp3"},
};

constexpr const char* kPairVoice[3] = {"good.mp3", "welldone.mp3", "you are very telented.mp3"};
constexpr const char* kCanPraise[5] = {"beautiful.mp3", "wow.mp3", "amezing.mp3", "fantastic.mp3",
                                       "pretty.mp3"};
struct DotPraise {
  int dot;
  const char* clip;
};
constexpr DotPraise kShape1Praise[] = {{5, "great.mp3"},  {10, "perfect.mp3"}, {15, "Nice.mp3"},
                                       {20, "fantastic.mp3"}, {25, "amezing.mp3"}, {30, "cool.mp3"},
                                       {35, "you_have_got_skills.mp3"}};
constexpr DotPraise kShape2Praise[] = {{5, "good.mp3"}, {10, "Nice.mp3"}, {15, "wonderful.mp3"}};
constexpr engine::Color4F kTraceColour{0.894f, 0.227f, 0.843f, 1.0f};
constexpr float kTraceRadius = 2.0f;

Sprite* transparent(Sprite* sprite) {
  if (sprite) sprite->setOpacity(0);
  return sprite;
}
Sprite* hidden(Sprite* sprite) {
  if (sprite) sprite->setVisible(false);
  return sprite;
}

// A frame animation played once, `each` seconds a frame.
ActionPtr frames(std::initializer_list<const char*> images, float each) {
  engine::Animation* animation = engine::Animation::create();
  for (const char* image : images) animation->addSpriteFrameWithFile(image);
  animation->setDelayPerUnit(each);
  return animate(animation);
}

ActionPtr tugRock() {
  return sequence(rotateTo(0.2f, -25), rotateTo(0.2f, 25), rotateTo(0.2f, -25), rotateTo(0.2f, 25),
                  rotateTo(0.2f, 0));
}
ActionPtr scaleIn() { return easeBackOut(scaleTo(0.5f, 1.0f)); }
ActionPtr fadeInAfterHalf() { return delayed(0.5f, fadeIn(0.5f)); }
ActionPtr slideOnto(float wait) { return delayed(wait, easeBackOut(moveBy(1.0f, kOnPanel))); }
ActionPtr showAndLeave(float wait) {
  return delayed(wait, show(), delay(0.1f), easeBackIn(moveBy(1.0f, kOffRight)));
}

void run(engine::Node* node, ActionPtr action) {
  if (node) node->runAction(std::move(action));
}

}  // namespace

// ---- the step table: each row acts at its step, in this order ----

// clang-format off
const Car_Repairing::TouchRow Car_Repairing::kTouchRows[] = {
    on(kAnyStep, Began, &Car_Repairing::touchTopBar),
    // wheel and nail
    on(DrillWaits, Began, &Car_Repairing::pickDrill),
    on(WheelWaits, Began, &Car_Repairing::openTyre),
    toolPick(&Car_Repairing::pliers_),
    on(Tug1Waits, Began, &Car_Repairing::tugNail),
    on(Tug2Waits, Began, &Car_Repairing::tugNail),
    on(Tug3Waits, Began, &Car_Repairing::pullNailOut),
    // tyre patch and pump
    toolPick(&Car_Repairing::reamer_),
    toolPick(&Car_Repairing::strip_),
    on(GlueWaits, Began, &Car_Repairing::spreadGlue),
    toolPick(&Car_Repairing::knife_),
    on(Pump1Waits, Began, &Car_Repairing::pumpStroke),
    on(Pump2Waits, Began, &Car_Repairing::pumpStroke),
    on(Pump3Waits, Began, &Car_Repairing::lastPumpStroke),
    // window, handle, light, wires, door
    on(WindowWaits, Began, &Car_Repairing::openWindow),
    on(CrackedGlassWaits, Began, &Car_Repairing::takeCrackedGlass),
    toolPick(&Car_Repairing::newGlass_),
    on(Turn1Waits, Began, &Car_Repairing::turnHandle),
    on(Turn2Waits, Began, &Car_Repairing::turnHandle),
    on(Turn3Waits, Began, &Car_Repairing::lastHandleTurn),
    on(LightWaits, Began, &Car_Repairing::openLight),
    on(Wiring, Began, &Car_Repairing::pickWireEnd),
    on(DoorWaits, Began, &Car_Repairing::openDoor),
    // tracing
    on(Marker1Waits, Began, &Car_Repairing::pickMarker),
    on(Marker2Waits, Began, &Car_Repairing::pickMarker),
    // cutting, spraying, colour, fuel
    toolPick(&Car_Repairing::cutter_),
    on(Cut2Waits, Began, &Car_Repairing::tapCutter),
    on(Cut3Waits, Began, &Car_Repairing::tapCutter),
    on(Cut5Waits, Began, &Car_Repairing::tapCutter),
    toolPick(&Car_Repairing::spray_),
    on(ColourWaits, Began, &Car_Repairing::colourCar),
    on(ColourWaits, Began, &Car_Repairing::pressDone),
    toolPick(&Car_Repairing::pipe_),

    on(kAnyStep, Moved, &Car_Repairing::storeTouchPoint),
    on(kAnyStep, Moved, &Car_Repairing::traceShape2),
    on(kAnyStep, Moved, &Car_Repairing::traceShape1),
    toolCarry(&Car_Repairing::drill_),
    on(DrillHeld, Moved, &Car_Repairing::drillScrew),
    toolCarry(&Car_Repairing::pliers_),
    toolCarry(&Car_Repairing::reamer_),
    toolCarry(&Car_Repairing::strip_),
    toolCarry(&Car_Repairing::knife_),
    on(CrackedGlassHeld, Moved, &Car_Repairing::dragCrackedGlass),
    toolCarry(&Car_Repairing::newGlass_),
    on(kAnyStep, Moved, &Car_Repairing::dragWireEnds),
    toolCarry(&Car_Repairing::cutter_),
    toolCarry(&Car_Repairing::spray_),
    on(Spraying, Moved, &Car_Repairing::sprayCar),
    toolCarry(&Car_Repairing::pipe_),

    on(kAnyStep, Ended, &Car_Repairing::storeTouchPoint),
    toolRelease(&Car_Repairing::drill_),
    toolRelease(&Car_Repairing::pliers_),
    toolRelease(&Car_Repairing::reamer_),
    toolRelease(&Car_Repairing::strip_),
    toolRelease(&Car_Repairing::knife_),
    on(CrackedGlassHeld, Ended, &Car_Repairing::throwCrackedGlass),
    toolRelease(&Car_Repairing::newGlass_),
    on(kAnyStep, Ended, &Car_Repairing::releaseWireEnds),
    on(kAnyStep, Ended, &Car_Repairing::testWiringDone),
    toolRelease(&Car_Repairing::cutter_),
    toolRelease(&Car_Repairing::spray_),
    toolRelease(&Car_Repairing::pipe_),
};
// clang-format on

std::span<const common::HintRow> Car_Repairing::hintTable() { return kHints; }

// ---- building ----

engine::Scene* Car_Repairing::createScene() { return common::makeActivityScene<Car_Repairing>(); }

bool Car_Repairing::init() {
  if (!Layer::init()) return false;
  frame_ = common::frames::kHome;
  frame_.topBar.home = {875.0f, 709.0f};
  frame_.topBar.more = {975.0f, 709.0f};
  frame_.topBar.nextParked = {1500.0f, 608.0f};
  frame_.iconAd.frameAt = {75.0f, 661.0f};
  frame_.iconAd.adAt = {75.0f, 671.0f};
  next_ = {&Which_Level_Home, 6};
  hintRows_ = kHints;
  touchRows_ = kTouchRows;
  beginActivity(kTag);
  for (const char* sound : kPreloads) engine::AudioEngine::preload(sound);
  buildGarageAndCar();
  buildWheelStage();
  buildTyrePatch();
  buildWindowAndWires();
  buildTracing();
  buildFinishStages();
  buildBars();
  buildHitSprites();
  hint_.build(this, {.image = "Indicator.png", .at = {927.55f, 242.40f}, .rotation = 0.0f, .z = 20});
  buildParticles();
  bindTools();
  hintLater(1.0f);
  playOnce(kPopUpOpen);
  listenToTouchesAndKeys();
  return true;
}

void Car_Repairing::buildGarageAndCar() {
  garage_skeleton =
      engine::SkeletonNode::createWithJsonFile("Garage_Background.json", "Garage_Background.atlas");
  if (garage_skeleton) {
    garage_skeleton->setPosition({506.0f, -1.999841f});
    addChild(garage_skeleton, 0);
    garage_skeleton->setAnimation(0, "animation", true);
    garage_skeleton->setTimeScale(0.2f);
  }
  buildTopBar();
  icon_frame = common::placeIconAdCorner(this, frame_.iconAd);
  wheel_flat = addSprite(this, "wheeel_puncher.png", {517.41f, 138.00f});
  wheel_fixed = hidden(addSprite(this, "wheel.png", {517.41f, 138.00f}));
  car_body = addSprite(this, "damage_car.png", {506.59f, 322.80f});
  door_damaged = addSprite(this, "door_damge.png", {553.46f, 300.00f});
  window_cracked = addSprite(this, "mirror_creck.png", {350.65f, 408.00f});
  window_fixed = hidden(addSprite(this, "mirror.png", {350.65f, 408.00f}));
  tank_open = addSprite(this, "petrol_tank_opem.png", {283.94f, 285.60f});
  tank_lid = addSprite(this, "patrol_dhakkan.png", {283.94f, 285.60f});
  light_cracked = addSprite(this, "light_creck.png", {847.32f, 261.60f});
  light_fixed = hidden(addSprite(this, "light_open.png", {774.31f, 261.60f}));
  white_body = transparent(addSprite(this, "white_spray_car.png", {539.04f, 302.40f}));
  steel_door = transparent(addSprite(this, "steel_door.png", {557.97f, 318.00f}));
}

void Car_Repairing::buildWheelStage() {
  for (size_t k = 0; k < screw.size(); ++k)
    screw[k] = addSprite(this, "screw.png", kScrewAt[k], 0, 0.8f);
  popup_panel = addSprite(this, "popup.png", {512.0f, 384.0f});
  if (popup_panel) popup_panel->setScale(0.0f);
  tool_panel = addSprite(this, "car_Panel.png", {1400.0f, 54.00f});
  drill_thumb = addSprite(this, "drill_thumb.png", {1400.0f, 91.20f});
  run(drill_thumb, easeBackOut(moveTo(1.0f, {910.0f, 91.20f})));
  drill_use = hidden(addSprite(this, "drill_use_ani_1.png", {910.13f, 91.20f}));
  for (int k = 0; k < 2; ++k)
    tyre_nail[size_t(k)] =
        transparent(addSprite(this, numbered("tyer_in_khilli_%d.png", k + 1), {512.41f, 374.40f}));
  soy_co = transparent(addSprite(this, "soy-co.png", {357.86f, 513.60f}));
  tyre_up = transparent(addSprite(this, "tyer_up.png", {512.41f, 374.40f}));
  nail[0] = transparent(addSprite(this, "khilli_1.png", {480.45f, 400.80f}));
  nail[1] = transparent(addSprite(this, "khilli_2.png", {467.83f, 412.80f}));
  target_ring = hidden(addSprite(this, "circle_2.png", {493.07f, 378.00f}));
  run(target_ring, repeatForever(sequence(spawn(rotateBy(0.5f, 720), scaleTo(0.5f, 1.1f)),
                                          spawn(rotateBy(0.5f, 720), scaleTo(0.5f, 0.9f)))));
  pliers_thumb = addSprite(this, "pakkad_thumb.png", {1386.90f, 57.60f});
  pliers_use[0] = hidden(addSprite(this, "pakkad_use_ani_1.png", {896.90f, 57.60f}));
  pliers_use[1] = hidden(addSprite(this, "pakkad_use_ani_2.png", {497.58f, 372.00f}));
}

void Car_Repairing::buildTyrePatch() {
  reamer_thumb = addSprite(this, "reamer_thumb.png", {1400.0f, 60.0f});
  reamer_use = hidden(addSprite(this, "reamer_use.png", {900.0f, 60.0f}));
  needle_use = hidden(addSprite(this, "needel_use.png", {333.5f, 541.2f}));
  needle_top = hidden(addSprite(this, "needel_use_psrt_up.png", {333.5f, 541.2f}));
  strip_packet = addSprite(this, "strip_packet.png", {1400.0f, 139.2f});
  strip_use = hidden(addSprite(this, "strip_use.png", {900.0f, 139.2f}));
  strip_piece[0] = transparent(addSprite(this, "strip_un_cut_1.png", {494.0f, 414.0f}));
  strip_piece[1] = transparent(addSprite(this, "strip_un_cut_2.png", {494.9f, 415.2f}));
  knife_thumb = addSprite(this, "knife_thumb.png", {1400.0f, 68.4f});
  knife_use = hidden(addSprite(this, "knife_use.png", {900.0f, 139.2f}));
  if (knife_use) knife_use->setFlippedX(true);
  air_pump = addSprite(this, "air_pump_ani_2.png", {-500.0f, 195.6f});
}

void Car_Repairing::buildWindowAndWires() {
  cracked_glass = transparent(addSprite(this, "mirror_crack_use.png", {500.3f, 560.4f}));
  new_glass = addSprite(this, "mirror_fix_use.png", {1385.1f, 129.6f}, 0, 0.7f);
  door_inside = transparent(addSprite(this, "door.png", {531.8f, 376.8f}));
  window_handle = transparent(addSprite(this, "handle.png", {552.6f, 367.2f}, 0, {0.5f, 0.7f}));
  wire_loose = transparent(addSprite(this, "wire_un_connect.png", {477.7f, 364.8f}));
  const Vec2 joints[3] = {{516.5f, 364.8f}, {439.9f, 374.4f}, {458.6f, 372.0f}};
  for (int k = 0; k < 3; ++k)
    wire_joint[size_t(k)] =
        transparent(addSprite(this, numbered("blue_wire_joint_%d.png", k + 1), joints[k]));
  wire_cover = transparent(addSprite(this, "wire_up_part.png", {491.3f, 374.4f}));
  steel_plate = transparent(addSprite(this, "steel.png", {509.3f, 374.4f}));
  door_piece = transparent(addSprite(this, "door51.png", {530.0f, 380.4f}));
}

void Car_Repairing::buildTracing() {
  shape_picture_1 = transparent(addSprite(this, "mareker_shap_1.png", {529.13f, 385.20f}));
  shape_picture_2 = transparent(addSprite(this, "mareker_shap_2.png", {512.0f, 519.60f}));
  auto drawNode = [this] {
    engine::DrawNode* node = engine::DrawNode::create();
    addChild(node, 2);
    return node;
  };
  trace_lines_1 = drawNode();
  trace_band_1 = drawNode();
  for (size_t k = 0; k < shape_dots_1.size(); ++k)
    shape_dots_1[k] = hidden(addSprite(this, "Dote_2.png", kShape1[k]));
  trace_lines_2 = drawNode();
  trace_band_2 = drawNode();
  for (size_t k = 0; k < shape_dots_2.size(); ++k)
    shape_dots_2[k] = hidden(addSprite(this, "Dote_2.png", kShape2[k]));
  marker_thumb = addSprite(this, "marker_thumb.png", {1400.0f, 60.0f});
  marker_use = hidden(addSprite(this, "marker_use.png", {900.41f, 60.00f}, 3, 0.5f));
  if (marker_use) marker_use->setFlippedX(true);
}

void Car_Repairing::buildFinishStages() {
  cutter_thumb = addSprite(this, "cutter_thumb.png", {1390.0f, 64.8f}, 3);
  cutter_use = hidden(addSprite(this, "cutter_use_ani_1.png", {890.39f, 64.8f}, 0, 0.5f));
  if (cutter_use) cutter_use->setGlobalZOrder(1);
  scissor_particle = common::spawnParticle(this, "Pobbet_Scissorparticle.plist", {364.17f, 133.2f}, 1.0f, 0);
  if (scissor_particle) scissor_particle->setVisible(false);
  white_spray_thumb = addSprite(this, "white_spray_thumb.png", {1400.0f, 96.0f});
  white_spray_use = hidden(addSprite(this, "white_spary_use.png", {900.0f, 96.0f}, 0, 0.5f));
  car_color = hidden(addSprite(this, "car_1.png", {539.04f, 302.4f}));
  car_color_open = hidden(addSprite(this, "car_1_Open.png", {278.5f, 285.0f}));
  car_color_close = hidden(addSprite(this, "car_1_Close.png", {278.5f, 285.5f}));
  car_done_button = addSprite(this, "Car_Done_Button.png", {1956.39f, 685.2f});
  common::pulseForever(car_done_button);
  for (int k = 0; k < 5; ++k)
    color_sprays[size_t(k)] = addSprite(this, numbered("color_spray_%d.png", k + 1),
                                        {kCanAt[k].x, -500.0f});
  petrol_pipe = addSprite(this, "petrol_pipe.png", {-300.0f, 70.8f});
}

void Car_Repairing::buildBars() {
  bars_.build(this, 4,
              {.at = {975.32f, 408.80f},
               .framePark = {1200.0f, 478.80f},
               .z = 0,
               .frameImage = "Progress_Bar_panel_back.png",
               .barImage = "New_Progress_Bar.png",
               .topImage = "Progress_Bar_panel_up.png",
               .topAt = {45.0f, 150.0f},
               .topGlobalZ = 2.0f});
}

void Car_Repairing::buildHitSprites() {
  auto hit = [this](Vec2 at, float scale, const char* image = "Next_Button.png") {
    return addHitSprite(this, at, scale, scale, 0, 0.0f, image);
  };
  for (size_t k = 0; k < wire_end.size(); ++k) wire_end[k] = hit(kWireHome[k], 0.5f);
  knife_tip = hit({493.07f, 378.00f}, 0.4f);
  spray_tip = hit({493.07f, 378.00f}, 0.4f);
  trace_tip_1 = hit({493.07f, 378.00f}, 1.0f, "Dote_2.png");
  trace_tip_2 = hit({493.07f, 378.00f}, 1.0f, "Dote_2.png");
  reamer_tip = hit({896.90f, 57.60f}, 0.45f);
  puncture = hit({494.87f, 376.80f}, 0.45f);
  strip_target = hit({482.25f, 388.80f}, 0.5f);
  strip_tip = hit({494.87f, 376.80f}, 0.5f);
  pliers_tip = hit({774.31f, 261.60f}, 1.0f);
  drill_tip = hit({774.31f, 261.60f}, 0.3f);
  wheel_hit = hit({286.65f, 139.20f}, 1.5f);
}

void Car_Repairing::buildParticles() {
  auto particle = [this](const char* plist, Vec2 at, int z) {
    engine::ParticleSystem* p = common::spawnParticle(this, plist, at, 1.0f, z);
    if (p) p->setVisible(false);
    return p;
  };
  sparkle_particle = particle("Dressup_Back_5 2.plist", {512.0f, 384.0f}, 100);
  window_sparkle = particle("Pobbet_Tyre_Particle.plist", {361.46f, 400.80f}, 100);
  light_sparkle = particle("Pobbet_Tyre_Particle.plist", {849.13f, 261.60f}, 100);
  wheel_sparkle = particle("Pobbet_Tyre_Particle.plist", {286.65f, 140.40f}, 100);
  nail_sparkle = particle("Pobbet_Tyre_Particle.plist", {496.68f, 373.20f}, 100);
  spray_particle = particle("Car_Spray.plist", {839.0f, 88.0f}, 0);
  for (size_t k = 0; k < wire_spark.size(); ++k)
    wire_spark[k] = particle("Wire_Spark.plist", kWireHome[k], 90);
}

void Car_Repairing::bindTools() {
  using common::ToolReturn;
  auto row = [](int waits, Vec2 home, ToolReturn back, Vec2 tip = {}, bool tipArrives = false) {
    // A re-pick while the tool flies home keeps it in the hand (its pending hide is stopped).
    return common::ToolRow{.waits = waits, .home = home, .back = back,
                           .pickStopsReturn = back == ToolReturn::FlyAndHide, .headOffset = tip,
                           .headArrives = tipArrives, .pickSound = kPickSound,
                           .backSound = kBackSound};
  };
  auto hintAtNextFrame = [this] { hintLater(0.0f); };
  auto hintAfterReturn = [this] {
    hideHint();
    hintLater(0.5f);
  };

  drill_.bind(row(DrillWaits, {913.13f, 91.20f}, ToolReturn::FlyAndHide, kDrillTip), drill_use,
              drill_thumb, drill_tip);
  drill_.onPick(hintAtNextFrame);
  drill_.onRelease([this] { hintLater(0.5f); });

  pliers_.bind(row(PliersWaits, {896.90f, 57.60f}, ToolReturn::FlyAndHide, kPliersTip, true),
               pliers_use[0], pliers_thumb, pliers_tip);
  pliers_.arrivesAt({nail[0]}, [this](int) { pliersOnNail(); });
  pliers_.onPick([this] {
    target_ring->setVisible(true);
    hintLater(0.0f);
  });
  pliers_.onRelease(hintAfterReturn);

  reamer_.bind(row(ReamerWaits, {900.0f, 60.0f}, ToolReturn::FlyAndHide, kReamerTip, true),
               reamer_use, reamer_thumb, reamer_tip);
  reamer_.arrivesAt({puncture}, [this](int) { reamPuncture(); });
  reamer_.onPick([this] {
    target_ring->setVisible(true);
    playOnce("carefull.mp3");
    hintLater(0.0f);
  });
  reamer_.onRelease(hintAfterReturn);

  strip_.bind(row(StripWaits, {900.0f, 139.2f}, ToolReturn::FlyAndHide, kStripTip, true), strip_use,
              strip_packet, strip_tip);
  strip_.arrivesAt({strip_target}, [this](int) { threadStrip(); });
  strip_.onPick([this] {
    target_ring->stopAllActions();
    target_ring->setPosition({475.9f, 399.6f});
    target_ring->setScale(0.5f);
    target_ring->setVisible(true);
    hintLater(0.0f);
    reamer_use->setVisible(false);
    needle_use->setVisible(true);
    needle_top->setVisible(true);
    tyre_up->setLocalZOrder(0);
    needle_use->setLocalZOrder(1);
    strip_use->setLocalZOrder(2);
    needle_top->setLocalZOrder(3);
  });
  strip_.onRelease(hintAfterReturn);

  knife_.bind(row(KnifeWaits, {900.0f, 139.2f}, ToolReturn::FlyAndHide, kKnifeTip, true), knife_use,
              knife_thumb, knife_tip);
  knife_.arrivesAt({strip_piece[0]}, [this](int) { trimStrip(); });
  knife_.onRelease(hintAfterReturn);

  newGlass_.bind(row(NewGlassWaits, {885.1f, 129.6f}, ToolReturn::Fly), new_glass);
  newGlass_.arrivesAt({door_inside}, [this](int) { fitNewGlass(); });
  newGlass_.onPick([this] { new_glass->setLocalZOrder(5); });
  newGlass_.onRelease(hintAfterReturn);

  common::ToolRow cutterRow = row(CutterWaits, {890.39f, 64.8f}, ToolReturn::FlyAndHide);
  cutterRow.stride = Cutter2Waits - CutterWaits;
  cutterRow.count = 2;
  cutter_.bind(cutterRow, cutter_use, cutter_thumb);
  cutter_.arrivesAt({shape_picture_1, shape_picture_2}, [this](int stage) { cut(stage == 0 ? 1 : 4); });
  cutter_.onRelease(hintAfterReturn);

  spray_.bind(row(SprayWaits, {900.0f, 96.0f}, ToolReturn::FlyAndHide, kSprayNozzle),
              white_spray_use, white_spray_thumb, spray_tip);
  // A new paused loop at each pick (the earlier one is stopped first), paused again on release.
  spray_.onPick([this] {
    spray_particle->setVisible(true);
    spray_sound_id.start("Pobbet_spray.mp3", true);
  });
  spray_.onRelease([this, hintAfterReturn] {
    run(spray_particle, sequence(moveTo(0.5f, {839.0f, 88.0f}), hide()));
    spray_sound_id.pause();
    hintAfterReturn();
  });

  pipe_.bind(row(PipeWaits, {71.21f, 70.8f}, ToolReturn::Fly), petrol_pipe);
  pipe_.arrivesAt({tank_lid}, [this](int) { refuel(); });
  pipe_.onRelease(hintAfterReturn);
}

// ---- timing helpers ----

void Car_Repairing::later(float seconds, std::function<void()> fn) {
  runAction(seconds > 0.0f ? delayed(seconds, call(std::move(fn))) : sequence(call(std::move(fn))));
}
void Car_Repairing::soundLater(float seconds, const char* file) {
  later(seconds, [file] { playOnce(file); });
}
void Car_Repairing::hintLater(float seconds) {
  later(seconds, [this] { hand_tool_effect(); });
}
void Car_Repairing::setStepLater(float seconds, int value, bool hint) {
  later(seconds, [this, value, hint] {
    step_ = value;
    if (hint) hand_tool_effect();
  });
}
void Car_Repairing::showFor(engine::Node* node, float wait, float seconds) {
  if (wait > 0.0f)
    run(node, sequence(delay(wait), show(), delay(seconds), hide()));
  else
    run(node, sequence(show(), delay(seconds), hide()));
}

void Car_Repairing::hand_tool_effect() { showHint(); }

void Car_Repairing::storeTouchPoint(Vec2 p) { touch_point = p; }

// ---- wheel screws, tyre and nail ----

void Car_Repairing::pickDrill(Vec2 p) {
  if (screws_out != 0) return;  // the drill's last return shows its thumb after the fourth screw
  if (drill_.pick(step_, p)) hideHint();
}

void Car_Repairing::drillScrew(Vec2) {
  for (size_t k = 0; k < screw.size(); ++k) {
    Sprite* s = screw[k];
    if (s->getOpacity() != 255 || !meets(drill_tip, s)) continue;
    s->setOpacity(254);
    step_ = ScrewDrilling;
    hideHint();
    const ScrewRow& row = kScrews[k];
    run(drill_use, sequence(jumpTo(0.5f, row.drillAt, 50, 1),
                            frames({"drill_use_ani_2.png", "drill_use_ani_1.png", "drill_use_ani_2.png",
                                    "drill_use_ani_1.png"}, 0.25f),
                            moveTo(0.5f, {913.13f, 91.20f}), hide()));
    run(drill_thumb, delayed(2.0f, show()));
    later(0.5f, [praise = row.praise] { playOnce({"drill.mp3", praise}); });
    later(2.0f, [this] {
      playOnce(kBackSound);
      step_ = DrillWaits;
      hand_tool_effect();
    });
    run(s, delayed(0.5f, spawn(rotateBy(1.0f, -1440), scaleTo(1.0f, 1.0f)),
                   jumpTo(1.0f, {row.exitX, -100.0f}, 140, 1)));
    soundLater(2.5f, "P043_screw_putdown.mp3");
    Screw_Out();
    return;
  }
}

void Car_Repairing::Screw_Out() {
  for (Sprite* s : screw)
    if (s->getOpacity() != 254) return;
  screws_out = 1;
  step_ = ScrewsOut;
  showFor(wheel_sparkle, 2.3f, 1.0f);
  soundLater(2.3f, kParticleSound);
  run(drill_thumb, delayed(2.3f, easeBackIn(moveBy(1.0f, {300.0f, 0.0f}))));
  soundLater(2.3f, kPanelCome);
  setStepLater(3.3f, WheelWaits);
}

void Car_Repairing::openTyre(Vec2 p) {
  endThisTouch();  // one case per touch: the pliers thumb is not tested by the same touch
  if (!hits(wheel_hit, p)) return;
  step_ = PliersWaits;
  hideHint();
  playOnce("button_press.mp3");
  run(popup_panel, scaleIn());
  for (Sprite* s : {tyre_nail[0], tyre_up, nail[0]}) run(s, fadeInAfterHalf());
  soundLater(0.5f, kPopUpOpen);
  run(pliers_thumb, delayed(0.5f, easeBackOut(moveTo(1.0f, {896.90f, 57.60f}))));
  playOnce(kPopUpOpen);
  hintLater(1.0f);
  run(target_ring, delayed(1.0f, show()));
}

void Car_Repairing::Pakkad_Anchourpoint_UP() { pliers_use[1]->setAnchorPoint({0.5f, 0.85f}); }

void Car_Repairing::pliersOnNail() {
  step_ = PliersJumping;
  run(pliers_use[0], sequence(jumpTo(0.5f, {497.58f, 223.20f}, 100, 1), hide()));
  later(0.5f, [this] { Pakkad_Anchourpoint_UP(); });
  run(pliers_use[1], delayed(0.5f, show()));
  target_ring->setVisible(false);
  bars_.frameIn(0.0f, true, 0.5f);
  later(0.5f, [this] {
    playOnce("pliersopening.mp3");
    step_ = Tug1Waits;
    hand_tool_effect();
  });
}

void Car_Repairing::tugNail(Vec2 p) {
  if (!hits(pliers_use[1], p)) return;
  const bool first = step_ == Tug1Waits;
  step_ = first ? Tugging1 : Tugging2;
  hideHint();
  run(pliers_use[1], tugRock());
  playOnce("rubber-stretch.mp3");
  bars_.bar(2)->setPercentage(first ? 30.0f : 60.0f);
  soundLater(0.0f, "no.mp3");
  setStepLater(1.0f, first ? Tug2Waits : Tug3Waits);
}

void Car_Repairing::pullNailOut(Vec2 p) {
  if (!hits(pliers_use[1], p)) return;
  step_ = NailComingOut;
  hideHint();
  run(pliers_use[1], sequence(tugRock(), moveTo(0.1f, {459.72f, 430.80f}), delay(0.5f), hide()));
  run(pliers_use[0], sequence(moveTo(0.6f, {461.52f, 277.20f}), delay(1.0f), show(), delay(0.5f),
                              moveTo(0.5f, {896.90f, 57.60f}), hide()));
  run(nail[0], delayed(1.09f, fadeOut(0.01f)));
  run(nail[1], delayed(1.09f, fadeIn(0.01f), delay(0.5f), moveBy(0.5f, {0.0f, -700.0f})));
  showFor(nail_sparkle, 2.0f, 1.0f);
  bars_.frameOut(false, 1.1f);
  bars_.barOut(2, 1.1f);
  run(pliers_thumb, showAndLeave(2.6f));
  run(reamer_thumb, slideOnto(3.7f));
  later(0.0f, [this] {
    playOnce("rubber-stretch.mp3");
    bars_.bar(2)->setPercentage(100.0f);
    step_ = ReamerWaits;
    hintLater(4.7f);
  });
  soundLater(1.0f, "button_sound.mp3");
  soundLater(1.0f, kTalented);
  soundLater(2.0f, kParticleSound);
  soundLater(2.0f, "P043_screw_putdown.mp3");
  soundLater(2.7f, kPanelCome);
  soundLater(3.7f, kPopUpOpen);
}

// ---- tyre patch and pump ----

void Car_Repairing::reamPuncture() {
  step_ = Reaming;
  hideHint();
  run(reamer_use, sequence(jumpTo(0.5f, {333.5f, 541.2f}, 100, 1), delay(0.1f),
                           moveTo(0.25f, {377.7f, 494.4f}), moveTo(1.0f, {348.8f, 524.4f}),
                           moveTo(0.25f, {422.8f, 441.6f}), moveTo(1.0f, {348.8f, 490.8f}),
                           moveTo(0.25f, {438.1f, 424.8f}), moveTo(1.0f, {333.5f, 541.2f})));
  later(0.6f, [this] {
    reamer_use->setLocalZOrder(2);
    tyre_up->setLocalZOrder(5);  // the tyre top now covers the reamer's point
    playOnce("Rubber_Squez.mp3");
  });
  soundLater(1.85f, "Rubber_Squez.mp3");
  soundLater(3.1f, "Rubber_Squez.mp3");
  soundLater(3.1f, "great.mp3");
  target_ring->setVisible(false);
  soundLater(0.0f, kPanelCome);
  soundLater(2.1f, kPopUpOpen);
  run(strip_packet, slideOnto(3.1f));
  setStepLater(4.1f, StripWaits);
}

void Car_Repairing::threadStrip() {
  step_ = StripPulling;
  target_ring->stopAllActions();
  target_ring->setVisible(false);
  hideHint();
  soundLater(0.2f, "Rubber_Squez.mp3");
  soundLater(0.2f, "cool.mp3");
  run(strip_use, sequence(moveTo(0.2f, {403.8f, 330.0f}), moveTo(1.0f, {466.9f, 393.6f}), fadeOut(1.0f)));
  run(needle_use, delayed(1.2f, fadeOut(1.0f)));
  run(needle_top, delayed(1.2f, fadeOut(1.0f)));
  run(soy_co, delayed(1.2f, fadeIn(1.0f)));
  setStepLater(2.2f, GlueWaits);
  knife_use->setLocalZOrder(5);
}

void Car_Repairing::spreadGlue(Vec2 p) {
  if (!hits(soy_co, p)) return;
  step_ = Gluing;
  run(soy_co, sequence(moveTo(1.0f, {404.7f, 456.0f}), fadeOut(1.0f)));
  run(strip_piece[0], delayed(1.0f, fadeIn(1.0f)));
  run(reamer_thumb, showAndLeave(2.5f));
  run(knife_thumb, slideOnto(3.6f));
  soundLater(2.6f, kPopUpOpen);
  soundLater(3.6f, kPanelCome);
  playOnce({kPickSound, "rubber-stretch.mp3"});
  soundLater(0.0f, "perfect.mp3");
  hideHint();
  setStepLater(4.6f, KnifeWaits);
}

void Car_Repairing::trimStrip() {
  step_ = Trimming;
  run(knife_use, sequence(jumpTo(0.5f, {524.6f, 537.6f}, 100, 1), moveTo(0.5f, {643.6f, 530.4f}),
                          delay(0.1f), moveTo(0.5f, {900.0f, 139.2f}), hide()));
  soundLater(0.5f, "maker_knife_cut.mp3");
  soundLater(1.0f, "welldone.mp3");
  run(strip_piece[0], delayed(1.0f, fadeOut(0.1f)));
  run(strip_piece[1], delayed(1.0f, fadeIn(0.1f), delay(0.5f), fadeOut(1.0f)));
  run(tyre_nail[0], delayed(1.6f, fadeOut(1.0f)));
  run(tyre_up, delayed(1.6f, fadeOut(0.01f)));
  run(tyre_nail[1], delayed(1.6f, fadeIn(1.0f), delay(0.5f), fadeOut(0.01f)));
  showFor(sparkle_particle, 1.6f, 1.0f);
  soundLater(1.6f, "Change_Sound.mp3");
  run(knife_thumb, showAndLeave(1.6f));
  soundLater(1.7f, kPanelCome);
  soundLater(1.7f, kPopUpOpen);
  run(popup_panel, delayed(3.1f, easeBackIn(scaleTo(1.0f, 0.0f))));
  run(air_pump, delayed(4.1f, easeBackOut(moveTo(1.0f, {165.9f, 195.6f}))));
  bars_.frameIn(4.1f, true, 1.0f);
  soundLater(4.1f, kPanelCome);
  soundLater(4.1f, kPopUpOpen);
  setStepLater(5.1f, Pump1Waits);
}

namespace {
ActionPtr pumpFrames() { return frames({"air_pump_ani_1.png", "air_pump_ani_2.png"}, 0.5f); }
}  // namespace

void Car_Repairing::pumpStroke(Vec2 p) {
  if (!hits(air_pump, p)) return;
  const bool first = step_ == Pump1Waits;
  step_ = first ? Pumping1 : Pumping2;
  hideHint();
  playOnce(kPickSound);
  run(air_pump, pumpFrames());
  bars_.bar(3)->setPercentage(first ? 30.0f : 60.0f);
  later(0.0f, [this, first] {
    playOnce("air-pump.mp3");
    step_ = first ? Pump2Waits : Pump3Waits;
    hand_tool_effect();
  });
}

void Car_Repairing::lastPumpStroke(Vec2 p) {
  if (!hits(air_pump, p)) return;
  step_ = Pumping3;
  hideHint();
  playOnce(kPickSound);
  run(air_pump, sequence(pumpFrames(), delay(0.5f), easeBackIn(moveBy(1.0f, {-500.0f, 0.0f}))));
  showFor(wheel_sparkle, 1.0f, 1.0f);
  soundLater(1.0f, kParticleSound);
  run(wheel_flat, delayed(1.0f, hide()));
  run(wheel_fixed, delayed(1.0f, show()));
  soundLater(1.5f, kPanelCome);
  soundLater(1.5f, "you_have_got_skills.mp3");
  bars_.frameOut(false, 1.5f);
  bars_.barOut(3, 1.5f);
  later(0.0f, [this] {
    playOnce("air-pump.mp3");
    bars_.bar(3)->setPercentage(100.0f);
    step_ = WindowWaits;
    hintLater(1.5f);
  });
}

// ---- window, handle, light, wires and door ----

// A tap on a part of the car opens its close-up: the panel scales in, its pictures fade in.
bool Car_Repairing::openCloseUp(Vec2 p, Sprite* part, int opening,
                                std::initializer_list<Sprite*> inside) {
  if (!hits(part, p)) return false;
  step_ = opening;
  hideHint();
  playOnce(kPickSound);
  run(popup_panel, scaleIn());
  for (Sprite* s : inside) run(s, fadeInAfterHalf());
  return true;
}

void Car_Repairing::openWindow(Vec2 p) {
  if (!openCloseUp(p, window_cracked, WindowOpening, {door_inside, window_handle, cracked_glass}))
    return;
  setStepLater(1.5f, CrackedGlassWaits);
  playOnce(kPopUpOpen);
}

void Car_Repairing::takeCrackedGlass(Vec2 p) {
  if (!hits(cracked_glass, p)) return;
  step_ = CrackedGlassHeld;
  hideHint();
  playOnce({kPickSound, "carefull.mp3"});
  cracked_glass->setLocalZOrder(5);
}

void Car_Repairing::dragCrackedGlass(Vec2 p) { cracked_glass->setPosition(p); }

// The cracked glass has no wrong place: any release throws it away.
void Car_Repairing::throwCrackedGlass(Vec2) {
  step_ = NewGlassWaits;
  hideHint();
  playOnce(kBackSound);
  run(cracked_glass, jumpTo(1.0f, {519.2f, -300.0f}, 300, 1));
  run(tool_panel, slideOnto(2.0f));
  run(new_glass, slideOnto(2.0f));
  soundLater(0.5f, "glassdrop.mp3");
  soundLater(1.0f, "amezing.mp3");
  soundLater(2.0f, kPanelCome);
  hintLater(3.0f);
}

void Car_Repairing::Newwindow_Zorderdecrease() {
  new_glass->setLocalZOrder(0);
  door_inside->setLocalZOrder(2);
  window_handle->setLocalZOrder(3);
}

void Car_Repairing::fitNewGlass() {
  step_ = Turn1Waits;
  hideHint();
  run(new_glass, sequence(spawn(jumpTo(1.0f, {545.0f, 366.4f}, 100, 1), scaleTo(1.0f, 1.0f)),
                          call([this] { Newwindow_Zorderdecrease(); })));
  run(tool_panel, delayed(1.0f, easeBackIn(moveBy(1.0f, kOffRight))));
  soundLater(1.0f, kPopUpOpen);
  soundLater(1.0f, "thank_you.mp3");
  bars_.frameIn(2.0f, true, 0.5f);
  hintLater(1.0f);
}

void Car_Repairing::turnHandle(Vec2 p) {
  if (!hits(window_handle, p)) return;
  const bool first = step_ == Turn1Waits;
  step_ = first ? Turning1 : Turning2;
  hideHint();
  playOnce(kPickSound);
  run(window_handle, rotateBy(1.0f, 110));
  bars_.bar(4)->setPercentage(first ? 30.0f : 60.0f);
  run(new_glass, moveTo(1.0f, first ? Vec2(554.0f, 418.0f) : Vec2(537.0f, 492.0f)));
  if (first) {
    setStepLater(1.0f, Turn2Waits);
    return;
  }
  later(0.0f, [this] {
    playOnce("rubber-stretch.mp3");
    step_ = Turn3Waits;
    hand_tool_effect();
  });
}

void Car_Repairing::lastHandleTurn(Vec2 p) {
  if (!hits(window_handle, p)) return;
  step_ = Turning3;
  hideHint();
  playOnce(kPickSound);
  run(window_handle, sequence(rotateBy(1.0f, 110), delay(1.0f), fadeOut(1.0f)));
  bars_.bar(4)->setPercentage(100.0f);
  run(new_glass, sequence(moveTo(1.0f, {505.0f, 557.0f}), delay(1.0f), fadeOut(1.0f)));
  run(door_inside, delayed(2.0f, fadeOut(1.0f)));
  run(popup_panel, delayed(3.0f, easeBackIn(scaleTo(1.0f, 0.0f))));
  soundLater(3.0f, "pop_up_close.mp3");
  window_cracked->setVisible(false);
  window_fixed->setVisible(true);
  soundLater(1.0f, kTalented);
  bars_.frameOut(false, 1.5f);
  bars_.barOut(4, 1.5f);
  showFor(window_sparkle, 4.0f, 1.0f);
  soundLater(4.0f, kParticleSound);
  setStepLater(4.0f, LightWaits);
}

void Car_Repairing::openLight(Vec2 p) {
  if (!openCloseUp(p, light_cracked, LightOpening, {wire_loose, wire_cover})) return;
  setStepLater(1.0f, Wiring);
  playOnce(kPopUpOpen);
}

// Wire-end states: 0 free, 1 held, 2 joined, 3 closed (ends 1 to 3 after the completion).
void Car_Repairing::pickWireEnd(Vec2 p) {
  for (size_t end = 0; end < wire_end.size(); ++end) {
    if (wire_end_state[end] != 0 || !hits(wire_end[end], p)) continue;
    wire_end_state[end] = 1;
    hideHint();
    playOnce({kPickSound, "carefull.mp3"});
    const size_t pair = end % 3;
    wire_spark[pair]->setVisible(true);
    // A new loop for the pair; an earlier one, paused at its release, is stopped first so that
    // the go-home pop-up's resume-all cannot wake it for good.
    spark_sound_id[pair].start(kSparkLoop, false);
    return;
  }
}

void Car_Repairing::dragWireEnds(Vec2 p) {
  for (size_t pair = 0; pair < 3; ++pair) {
    int& first = wire_end_state[pair];
    int& second = wire_end_state[pair + 3];
    if (first != 1 && second != 1) continue;
    if (second == 0)
      wire_end[pair]->setPosition(p);
    else if (first == 0)
      wire_end[pair + 3]->setPosition(p);
    wire_spark[pair]->setPosition(p);
    if (!meets(wire_end[pair], wire_end[pair + 3])) continue;
    first = second = 2;
    hideHint();
    wire_end[pair]->stopAllActions();
    wire_end[pair]->setPosition({2000.0f, 2000.0f});
    playOnce(kPairVoice[pair]);
    run(wire_joint[pair], fadeIn(1.0f));
    wire_spark[pair]->stopAllActions();
    wire_spark[pair]->setVisible(false);
    spark_sound_id[pair].stop();
  }
}

void Car_Repairing::releaseWireEnds(Vec2) {
  for (size_t end = 0; end < wire_end.size(); ++end) {
    if (wire_end_state[end] != 1) continue;
    wire_end_state[end] = 0;
    hideHint();
    run(wire_end[end], moveTo(0.1f, kWireHome[end]));
    const size_t pair = end % 3;
    wire_spark[pair]->setVisible(false);
    run(wire_spark[pair], moveTo(0.1f, kWireHome[end]));
    playOnce(kBackSound);
    spark_sound_id[pair].pause();
  }
}

void Car_Repairing::testWiringDone(Vec2) {
  for (int state : wire_end_state)
    if (state != 2) return;
  for (common::LoopSound& spark : spark_sound_id) spark.stop();
  for (size_t end = 0; end < 3; ++end) wire_end_state[end] = 3;
  step_ = WiringDone;
  soundLater(2.0f, "Change_Sound.mp3");
  showFor(light_sparkle, 2.0f, 1.0f);
  run(popup_panel, delayed(1.5f, easeBackIn(scaleTo(0.5f, 0.0f))));
  soundLater(1.5f, "pop_up_close.mp3");
  for (Sprite* s : {wire_loose, wire_joint[0], wire_joint[1], wire_joint[2], wire_cover})
    run(s, delayed(1.0f, fadeOut(0.5f)));
  for (engine::ParticleSystem* spark : wire_spark) spark->setVisible(false);
  light_cracked->setVisible(false);
  light_fixed->setVisible(true);
  setStepLater(2.5f, DoorWaits);
}

void Car_Repairing::openDoor(Vec2 p) {
  if (!openCloseUp(p, door_damaged, DoorOpening, {steel_plate})) return;
  soundLater(0.0f, kPopUpOpen);
  run(marker_thumb, slideOnto(1.0f));
  setStepLater(2.0f, Marker1Waits);
}

// ---- shape tracing ----

struct Car_Repairing::Trace {
  int tracing;  // the step at which the marker draws this shape
  std::span<Sprite* const> dots;
  Sprite* tip;
  engine::DrawNode* lines;
  engine::DrawNode* band;
  int& started;
  int& counter;
  int& done;
  std::span<const DotPraise> praise;
  void (Car_Repairing::*cue)(float);
};

void Car_Repairing::pickMarker(Vec2 p) {
  if (!hits(marker_thumb, p)) return;
  const bool first = step_ == Marker1Waits;
  step_ = first ? Tracing1 : Tracing2;
  hideHint();
  playOnce(kPickSound);
  marker_thumb->setVisible(false);
  marker_use->setVisible(true);
  (first ? shape_dots_1[0] : shape_dots_2[0])->setVisible(true);
}

void Car_Repairing::traceShape2(Vec2) {
  trace({Tracing2, shape_dots_2, trace_tip_2, trace_lines_2, trace_band_2, trace_started_2,
         trace_counter_2, trace_done_2, kShape2Praise, &Car_Repairing::circle_texture_2});
  if (trace_counter_2 == kShape2Dots + 1 && trace_done_2 == 1) finishShape2();
}

void Car_Repairing::traceShape1(Vec2) {
  trace({Tracing1, shape_dots_1, trace_tip_1, trace_lines_1, trace_band_1, trace_started_1,
         trace_counter_1, trace_done_1, kShape1Praise, &Car_Repairing::circle_texture});
  if (trace_counter_1 == kShape1Dots + 1 && trace_done_1 == 1) finishShape1();
}

// The nib must reach the dots in order; the lines join the reached dots, the band runs from the
// last one to the nib. Only the current target counts, one per move.
void Car_Repairing::trace(const Trace& shape) {
  const int n = int(shape.dots.size());
  if (step_ == shape.tracing) {
    marker_use->setPosition(touch_point);
    shape.tip->setPosition(touch_point + kMarkerNib);
  }
  if (shape.started == 0 && meets(shape.tip, shape.dots[0])) {
    playOnce(kDropSound);
    shape.started = 1;
    shape.counter = 0;
    (this->*shape.cue)(0.0f);
    shape.counter = 1;
  }
  if (shape.started != 1 || shape.counter < 1 || shape.counter > n) return;
  const int last = shape.counter - 1;
  const int target = shape.counter < n ? shape.counter : 0;
  shape.band->clear();
  shape.band->drawSegment(shape.dots[size_t(last)]->getPosition(), shape.tip->getPosition(),
                          kTraceRadius, kTraceColour);
  if (!meets(shape.tip, shape.dots[size_t(target)])) return;
  playOnce(kDropSound);
  shape.counter += 1;
  shape.lines->drawSegment(shape.dots[size_t(last)]->getPosition(),
                           shape.dots[size_t(target)]->getPosition(), kTraceRadius, kTraceColour);
  (this->*shape.cue)(0.0f);
  for (const DotPraise& praise : shape.praise)
    if (praise.dot == target) playOnce(praise.clip);
  if (target == 0) {
    shape.band->clear();
    shape.done += 1;
  }
}

namespace {
// Every dot stops (the last target keeps the scale its pulse had); then the next target shows:
// dot 1 still, later ones pulsing, dot 0 pulsing again as the closing target.
void cueDots(std::span<Sprite* const> dots, int counter) {
  const int n = int(dots.size());
  for (Sprite* dot : dots) dot->stopAllActions();
  auto pulse = [](Sprite* dot) {
    dot->runAction(repeatForever(sequence(scaleTo(0.5f, 1.1f), scaleTo(0.5f, 0.9f))));
  };
  if (counter == 0) {
    dots[1]->setVisible(true);
  } else if (counter < n) {
    dots[size_t(counter)]->setVisible(true);
    pulse(dots[size_t(counter)]);
  } else if (counter == n) {
    pulse(dots[0]);
  }
}
}  // namespace

void Car_Repairing::circle_texture(float) { cueDots(shape_dots_1, trace_counter_1); }
void Car_Repairing::circle_texture_2(float) { cueDots(shape_dots_2, trace_counter_2); }

void Car_Repairing::finishShape1() {
  playOnce(kTalented);
  step_ = Shape1Done;
  run(shape_picture_1, fadeIn(1.0f));
  for (Sprite* dot : shape_dots_1) dot->runAction(fadeOut(1.0f));
  trace_lines_1->clear();
  run(marker_use, sequence(moveTo(0.5f, {900.41f, 60.00f}), hide()));
  run(marker_thumb, delayed(0.5f, show()));
  trace_counter_1 = kShape1Dots + 2;
  setStepLater(0.5f, Marker2Waits);
  showFor(sparkle_particle, 0.0f, 1.0f);
  playOnce(kParticleSound);
}

void Car_Repairing::finishShape2() {
  playOnce(kTalented);
  step_ = Shape2Done;
  run(shape_picture_2, fadeIn(1.0f));
  for (Sprite* dot : shape_dots_2) dot->runAction(fadeOut(1.0f));
  run(marker_use, sequence(moveTo(0.5f, {900.41f, 60.00f}), hide()));
  run(marker_thumb, showAndLeave(0.5f));
  soundLater(0.6f, kPopUpOpen);
  soundLater(1.6f, kPanelCome);
  run(cutter_thumb, slideOnto(1.6f));
  trace_counter_2 = kShape2Dots + 2;
  trace_lines_2->clear();
  setStepLater(2.6f, CutterWaits);
  showFor(sparkle_particle, 0.0f, 1.0f);
  playOnce(kParticleSound);
}

// ---- cutting ----

namespace {
ActionPtr snips() {
  return frames({"cutter_use_ani_2.png", "cutter_use_ani_1.png", "cutter_use_ani_2.png",
                 "cutter_use_ani_1.png", "cutter_use_ani_2.png", "cutter_use_ani_1.png",
                 "cutter_use_ani_2.png", "cutter_use_ani_1.png"},
                0.25f);
}
constexpr Vec2 kCutterHome{890.39f, 64.8f};
}  // namespace

void Car_Repairing::Scissor_1(float) {
  run(cutter_use, snips());
  playOnce("A_Scissor_Loop.mp3");
}
void Car_Repairing::Scissor_2(float dt) { Scissor_1(dt); }
void Car_Repairing::Scissor_3(float dt) { Scissor_1(dt); }
void Car_Repairing::Scissor_4(float dt) { Scissor_1(dt); }
void Car_Repairing::Scissor_5(float dt) { Scissor_1(dt); }

// The five scripted cuts along the traced shapes.
void Car_Repairing::cut(int number) {
  ActionPtr cutter, particle;
  switch (number) {
    case 1:
      step_ = Cutting1;
      cutter = sequence(spawn(jumpTo(0.5f, {365.97f, 105.6f}, 80, 1), rotateTo(0.5f, -15)),
                        moveTo(1.0f, {348.45f, 312.0f}), rotateTo(0.01f, 15),
                        moveTo(0.4f, {359.17f, 386.4f}), rotateTo(0.01f, 0),
                        moveTo(0.6f, {363.68f, 598.8f}));
      particle = sequence(delay(0.5f), show(), moveTo(1.0f, {354.25f, 361.2f}),
                          moveTo(0.4f, {365.97f, 411.6f}), moveTo(0.6f, {369.58f, 625.2f}), hide());
      scheduleOnce(ENGINE_SEL(Car_Repairing::Scissor_1), 0.5f);
      soundLater(1.5f, "fantastic.mp3");
      setStepLater(2.0f, Cut2Waits);
      break;
    case 2:
      step_ = Cutting2;
      cutter = sequence(rotateTo(0.1f, 90), moveTo(1.0f, {580.87f, 637.0f}), rotateTo(0.01f, 140),
                        moveTo(1.0f, {699.49f, 432.0f}));
      particle = sequence(delay(0.1f), show(), moveTo(1.0f, {606.65f, 613.2f}),
                          moveTo(1.0f, {704.0f, 420.0f}), hide());
      scheduleOnce(ENGINE_SEL(Car_Repairing::Scissor_2), 0.1f);
      soundLater(1.5f, "Nice.mp3");
      setStepLater(2.0f, Cut3Waits);
      break;
    case 3:
      step_ = Cutting3;
      cutter = sequence(rotateTo(0.1f, 170), moveTo(0.5f, {707.61f, 289.2f}), rotateTo(0.01f, 190),
                        moveTo(0.5f, {681.46f, 154.8f}), rotateTo(0.01f, -90),
                        moveTo(1.0f, {377.69f, 135.6f}), moveTo(0.5f, kCutterHome), hide());
      particle = sequence(delay(0.1f), show(), moveTo(0.5f, {707.61f, 289.2f}),
                          moveTo(0.5f, {679.66f, 132.0f}), moveTo(1.0f, {366.87f, 134.4f}), hide(),
                          moveTo(0.5f, {402.93f, 426.0f}));
      scheduleOnce(ENGINE_SEL(Car_Repairing::Scissor_3), 0.1f);
      soundLater(1.5f, "thank_you.mp3");
      run(cutter_thumb, delayed(2.6f, show()));
      setStepLater(2.6f, Cutter2Waits);
      break;
    case 4:
      step_ = Cutting4;
      cutter = sequence(spawn(jumpTo(0.5f, {380.39f, 417.6f}, 80, 1), rotateTo(0.5f, 0)),
                        moveTo(1.0f, {387.61f, 571.2f}), rotateTo(0.01f, 90),
                        moveTo(1.0f, {585.92f, 574.8f}));
      particle = sequence(delay(0.5f), show(), moveTo(1.0f, {399.32f, 586.8f}),
                          moveTo(1.0f, {591.32f, 576.0f}), hide());
      scheduleOnce(ENGINE_SEL(Car_Repairing::Scissor_4), 0.5f);
      soundLater(1.5f, "amezing.mp3");
      setStepLater(2.5f, Cut5Waits);
      break;
    default:
      step_ = Cutting5;
      cutter = sequence(rotateTo(0.1f, 170), moveTo(1.0f, {635.49f, 458.4f}), rotateTo(0.01f, -90),
                        moveTo(1.0f, {398.42f, 446.4f}), moveTo(0.5f, kCutterHome), hide());
      particle = sequence(delay(0.1f), show(), moveTo(1.0f, {638.2f, 447.6f}), rotateTo(0.01f, -90),
                          moveTo(1.0f, {390.31f, 448.8f}), hide());
      scheduleOnce(ENGINE_SEL(Car_Repairing::Scissor_5), 0.1f);
      soundLater(1.5f, "perfect.mp3");
      endCutting();
      setStepLater(4.8f, SprayWaits);
      break;
  }
  run(cutter_use, cutter);
  run(scissor_particle, particle);
}

void Car_Repairing::tapCutter(Vec2 p) {
  if (!hits(cutter_use, p)) return;
  hideHint();
  playOnce(kPickSound);
  cut(step_ == Cut2Waits ? 2 : step_ == Cut3Waits ? 3 : 5);
}

void Car_Repairing::endCutting() {
  for (Sprite* s : {shape_picture_1, shape_picture_2, door_damaged}) run(s, delayed(2.1f, fadeOut(1.0f)));
  run(steel_door, delayed(2.1f, fadeIn(1.0f)));
  run(door_piece, delayed(2.1f, fadeIn(1.0f), delay(0.5f), scaleTo(1.0f, 0.0f)));
  run(cutter_thumb, showAndLeave(2.6f));
  soundLater(2.7f, kPopUpOpen);
  run(steel_plate, delayed(3.6f, scaleTo(1.0f, 0.0f)));
  run(popup_panel, delayed(3.6f, scaleTo(1.0f, 0.0f)));
  soundLater(3.8f, kPanelCome);
  run(white_spray_thumb, slideOnto(3.8f));
  bars_.frameIn(3.8f, true, 1.0f);
}

// ---- white spray ----

void Car_Repairing::sprayCar(Vec2 p) {
  spray_particle->setPosition(p + Vec2(-58, -10));
  engine::ProgressTimer* bar = bars_.bar(1);
  if (meets(spray_tip, white_body) && white_body->getOpacity() <= 249) {
    white_body->setOpacity(uint8_t(white_body->getOpacity() + 1));
    common::StageBars::add(bar, 0.39);
    spray_sound_id.resume();
  }
  if (bar->getPercentage() >= 97.0f) endSpray();
}

void Car_Repairing::endSpray() {
  bars_.bar(1)->setPercentage(100.0f);
  step_ = SprayDone;
  playOnce("thank_you.mp3");
  showFor(sparkle_particle, 0.0f, 1.0f);
  white_body->setOpacity(255);
  spray_sound_id.stop();
  spray_tip->setPosition({2845.52f, 444.0f});
  spray_particle->setPosition({5845.52f, 444.0f});
  spray_particle->setVisible(false);
  run(white_spray_use, sequence(moveTo(0.5f, {900.0f, 96.0f}), hide(), delay(0.1f),
                                easeBackIn(moveBy(1.0f, kOffRight))));
  hideHint();
  soundLater(0.6f, kPanelCome);
  run(white_spray_thumb, delayed(0.6f, show(), easeBackIn(moveBy(1.0f, kOffRight))));
  bars_.frameOut(false, 0.6f);
  bars_.barOut(1, 0.6f);
  soundLater(1.0f, kParticleSound);
  for (size_t k = 0; k < color_sprays.size(); ++k)
    run(color_sprays[k], delayed(1.5f + 0.25f * float(k), easeBackOut(moveTo(1.0f, kCanAt[k]))));
  setStepLater(3.5f, ColourWaits);
}

// ---- colour and fuel ----

void Car_Repairing::colourCar(Vec2 p) {
  for (size_t k = 0; k < color_sprays.size(); ++k) {
    if (!hits(color_sprays[k], p)) continue;
    step_ = Colouring;
    hideHint();
    const int can = int(k) + 1;
    car_color->setVisible(true);
    car_color_open->setVisible(true);
    car_color_close->setVisible(true);
    car_color->setTexture(numbered("car_%d.png", can));
    car_color_open->setTexture(numbered("car_%d_Open.png", can));
    car_color_close->setTexture(numbered("car_%d_Close.png", can));
    color_sprays[k]->runAction(jumpBy(1.0f, {0.0f, 0.0f}, 100, 1));
    showFor(sparkle_particle, 0.0f, 1.0f);
    playOnce({kParticleSound, kCanPraise[k]});
    car_done_button->setPosition(kDoneAt);
    setStepLater(1.0f, ColourWaits, false);
    return;
  }
}

void Car_Repairing::pressDone(Vec2 p) {
  if (!hits(car_done_button, p)) return;
  step_ = ColoursDone;
  car_done_button->setPosition({2956.39f, 685.2f});
  for (size_t k = 0; k < color_sprays.size(); ++k)
    run(color_sprays[k], delayed(0.25f * float(k),
                                 easeBackIn(moveTo(1.0f, {kCanAt[k].x, -500.0f}))));
  showFor(sparkle_particle, 0.0f, 2.0f);
  playOnce({"welldone.mp3", kParticleSound});
  later(2.0f, [this] {
    step_ = PipeWaits;
    run(petrol_pipe, moveTo(1.0f, {71.21f, 70.8f}));
    car_color_close->setVisible(false);
  });
}

void Car_Repairing::refuel() {
  step_ = Refuelling;
  hideHint();
  run(petrol_pipe, sequence(jumpTo(1.0f, {132.51f, 88.8f}, 80, 1), delay(3.0f),
                            moveBy(0.5f, {-700.0f, 0.0f})));
  soundLater(1.0f, "fuel.mp3");
  run(car_color_close, delayed(4.0f, show()));
  showFor(sparkle_particle, 4.0f, 2.0f);
  soundLater(4.0f, "Change_Sound_new.mp3");
  soundLater(4.2f, "amezing.mp3");
  scheduleOnce(ENGINE_SEL(Car_Repairing::View_Cmplt_Method), 6.0f);
}

void Car_Repairing::View_Cmplt_Method(float) {
  playOnce("Quorvin_cheer.mp3");
  finish_particle = common::spawnParticle(this, "Car_ViewEnd_Particle.plist", {-200.0f, 384.0f}, 1.0f, 100);
  topBar_.bringNextIn(kNextAt, 0.0f, 0.5f, true);
}
