#include "home/bike_repair_view.h"

#include <cmath>
#include <string>

#include "base/globals.h"
#include "common/Actions.h"
#include "common/Nodes.h"

using namespace engine::actions;
using common::addHitSprite;
using common::addSprite;
using common::delayed;
using common::hits;
using common::meets;
using common::playOnce;
using engine::Vec2;

// ---- tables ----

const Vec2 bike_repair_view::kRings[4] = {{534, 413.5f}, {586.5f, 258}, {266, 377}, {280.5f, 205}};

const Vec2 bike_repair_view::kBubbleAt[kBubbles] = {
    {523, 403}, {594, 393}, {271, 256}, {242, 390}, {490, 218},   // 1 to 5
    {592, 234}, {739, 272}, {631, 337}, {477, 297}, {462, 372},   // 6 to 10
    {462, 372}, {756, 208}, {739, 137}, {334, 304}, {431, 245},   // 11 to 15
    {668, 383}, {536, 335}, {583, 335}, {217, 267}, {182, 221},   // 16 to 20
    {534, 269}, {600, 288}, {177, 165}, {247, 202}, {669, 462},   // 21 to 25
    {711, 418}, {759, 370}, {409, 322}, {437, 175}, {799, 163},   // 26 to 30
    {317, 220}, {794, 261}, {705, 210}, {312, 364}, {229, 135},   // 31 to 35
    {299, 153}, {372, 262}, {379, 356}, {373, 184}, {545, 193},   // 36 to 40
    {614, 168}, {511, 158}, {618, 440}, {707, 331}, {663, 268},   // 41 to 45
};

const Vec2 bike_repair_view::kStitchAt[kStitchPoints] = {
    {526.50f, 276.50f}, {420.96f, 339.60f}, {576.90f, 416.40f}, {384.90f, 463.20f},
    {565.00f, 532.50f}, {387.61f, 591.60f}, {568.79f, 650.40f}, {477.75f, 698.40f}};

const Vec2 bike_repair_view::kPickUpAt[3] = {{486.5f, 296}, {529.5f, 307.5f}, {498, 336.5f}};

namespace {

using Self = bike_repair_view;

// A pour at ring k: the patch it grows, where the bottle tilts, where the drop falls from and to.
struct PourRow {
  int patch;  // 0-based
  Vec2 bottleAt, dropFrom, dropTo;
};
const PourRow kPours[4] = {
    {0, {463, 439}, {525, 486}, {532, 413}},
    {1, {523, 254}, {577, 295}, {587, 254}},
    {3, {194, 417}, {256, 461}, {265, 376.8f}},
    {2, {208, 237}, {264, 282}, {277, 205}},
};
const Vec2 kPatchAt[4] = {{532, 410}, {586.5f, 257}, {285.5f, 204.5f}, {262.5f, 378}};
const Vec2 kMudAt[3] = {{343, 270}, {613, 242}, {596, 323}};
const Vec2 kDirtAt[3] = {{511, 215}, {515, 417}, {512, 557}};
const Vec2 kPanelSlot[3] = {{32, 172.5f}, {79, 174.5f}, {72.5f, 152}};
const Vec2 kRoundHintAt[Self::kStitchPoints] = {
    {522.5f, 274.5f}, {421.5f, 343.5f}, {575.5f, 418.5f}, {383, 463.5f},
    {564, 528.5f},    {388, 594.5f},    {567.5f, 651.5f}, {477, 698}};

const Vec2 kBottleInTray{55, 222};
const Vec2 kTrayIn{31, 167}, kTrayOut{-200, 167};
const Vec2 kBarIn{955, 317}, kBarOut{1500, 317};
const Vec2 kPetrolBarIn{48.5f, 374.5f}, kPetrolBarOut{-200, 374.5f};
const Vec2 kOilBottleIn{796, 357.5f}, kOilCapIn{787, 462};
const engine::Color4F kThread{0.082f, 0.913f, 0.937f, 1.0f};
constexpr float kThreadRadius = 3.0f;

constexpr const char* kPress = "button_press.mp3";
constexpr const char* kToolReturn = "tool_return.mp3";
constexpr const char* kDrop = "drop_new.mp3";
constexpr const char* kChange = "Change_Sound_new.mp3";

constexpr const char* kPreloads[] = {
    "button_press.mp3", "soap_rubbing_new.mp3", "shower_new_1.mp3", "fire_burning_new.mp3",
    "brush_new.mp3", "dronsound2_new.mp3", "general_click.mp3", "woosh-02_new.mp3",
    "drop_new.mp3", "Change_Sound_new.mp3", "item_dust.mp3", "pop_up_close.mp3",
    "pour_oil_to_car_new.mp3", "Screw Fitting_new.mp3", "amezing.mp3", "cool.mp3",
    "fantastic.mp3", "good.mp3", "Nice.mp3", "perfect.mp3", "welldone.mp3",
    "you are very telented.mp3", "you_have_got_skills.mp3", "wow.mp3", "drop_new.mp3",
    "brush.mp3", "tool_return.mp3"};

// The hint hand's cases, keyed by case number: bob (there in 1 s, back in 1 s), sweep (there in
// 1.5 s, 0.2 s, hidden, back at once), dip (there in 1.5 s, 0.2 s, back in 1 s).
using common::HintKind;
using common::HintRow;
using common::HintTiming;
constexpr HintTiming kBob{.move = 1.0f, .back = 1.0f};
constexpr HintTiming kSweep{.move = 1.5f, .pause = 0.2f, .back = 0.01f};
constexpr HintTiming kDip{.move = 1.5f, .pause = 0.2f, .back = 1.0f, .hidesOnBack = false};
constexpr HintKind Bob = HintKind::Bob, Sweep = HintKind::Drag;

// clang-format off
const HintRow kHints[] = {
    {1,  Bob,   {529, 492},      {529, 482},      kBob},
    {2,  Sweep, {54, 345},       {548, 446},      kSweep},
    {3,  Sweep, {504, 278},      {504, 268},      kDip},
    {4,  Bob,   {220, 515.5f},   {210, 515.5f},   kBob, -90.0f, 1.0f},
    {5,  Bob,   {383, 441.5f},   {383, 431.5f},   kBob, 0.0f, 1.0f},
    {6,  Bob,   {385.5f, 413},   {385.5f, 413},   kBob, 0.0f, 1.0f, {}, 0.0f, Vec2{385.5f, 403}},
    {7,  Sweep, {61, 259},       {548, 446},      kSweep},
    {8,  Sweep, {61, 259},       {426, 244},      kSweep},
    {9,  Sweep, {75, 245},       {511, 423},      kSweep, {}, 1.0f},
    {10, Bob,   {41, 324},       {41, 314},       kBob, {}, 1.0f},
    {11, Bob,   {798, 536},      {798, 526},      kBob, {}, 1.0f},
    {12, Sweep, {794, 520},      {524, 241},      kSweep, {}, 1.0f},
    {13, Sweep, {70, 235},       {511, 645},      kSweep, {}, 1.0f},
    {14, Bob,   {250, 201},      {260, 201},      kBob, -90.0f, 1.0f},
    {15, Sweep, {493, 484},      {493, 474},      kSweep, 0.0f, 1.0f},
    {16, Sweep, {47, 302},       {47, 292},       kSweep, 0.0f, 1.0f},
    {17, Bob,   {689, 137},      {699, 137},      kBob, -90.0f, 1.0f},
};

// sd_method's played effects (the loop controls 7, 8, 12, 13 are the scene's own): each particle
// is new, at z 50, emitting for 1 s.
const common::EffectRow kEffects[] = {
    {1,  nullptr, {}, {"woosh-02_new.mp3"}, false},
    {2,  nullptr, {}, {kDrop}, false},
    {3,  nullptr, {}, {kDrop}, false},
    {4,  "bike_part.plist", {471, 283.5f}, {kChange}, false, 0, 0, 1, 50, 1.0f},
    {5,  nullptr, {}, {"pop_up_open.mp3"}, false},
    {6,  "popup_engine.plist", {509, 403}, {kChange}, false, 0, 0, 1, 50, 1.0f},
    {9,  nullptr, {}, {"item_dust.mp3"}, false},
    {10, nullptr, {}, {"pop_up_close.mp3"}, false},
    {11, nullptr, {}, {"pour_oil_to_car_new.mp3"}, false},
    {15, "tray_part.plist", {502.5f, 324.5f}, {kChange}, false, 0, 0, 1, 50, 1.0f},
    {16, "tray_part.plist", {58, 176}, {kChange}, false, 0, 0, 1, 50, 1.0f},
};
// clang-format on

// The frames of animation() cases 1 to 3: pictures, how often over, time per frame.
struct FrameRun {
  std::vector<const char*> frames;
  unsigned times;
  float perFrame;
};
const FrameRun kFrameRuns[3] = {
    {{"Shower_Use_Ani_1.png", "Shower_Use_Ani_2.png"}, 1, 0.2f},
    {{"Oil_Bottle_Use_Ani_1.png", "Oil_Bottle_Use_Ani_2.png", "Oil_Bottle_Use_Ani_3.png"}, 3, 0.5f},
    {{"Petrol_Animation_1.png", "Petrol_Animation_2.png", "Petrol_Animation_3.png",
      "Petrol_Animation_4.png"}, 2, 0.5f},
};

// The bubbles' pulse: a 0.2 s wait, 1.1 in 0.5 s, back to 1 in 0.5 s, forever.
engine::ActionPtr bubblePulse() {
  return repeatForever(sequence(delay(0.2f), scaleTo(0.5f, 1.1f), scaleTo(0.5f, 1.0f)));
}
engine::ActionPtr turnAndJump(float turnSeconds, float jumpSeconds, Vec2 to) {
  return spawn(rotateBy(turnSeconds, 360.0f), jumpTo(jumpSeconds, to, 50.0f, 1));
}
engine::ActionPtr slideIn(Vec2 to) { return easeBackOut(moveTo(1.0f, to)); }
engine::ActionPtr slideOut(Vec2 to) { return easeBackIn(moveTo(1.0f, to)); }

}  // namespace

// ---- the touch handlers, block by block ----

// clang-format off
const bike_repair_view::TouchRow bike_repair_view::kTouchRows[] = {
    on(kAnyStep, Began, &Self::touchTopBar),
    // exactly one task answers a touch: the first whose state holds claims it
    on(kAnyStep, Began, &Self::pickBottle),
    on(kAnyStep, Began, &Self::pickSponge),
    on(kAnyStep, Began, &Self::pickShower),
    on(kAnyStep, Began, &Self::pickTorch),
    on(kAnyStep, Began, &Self::openEngine),
    on(kAnyStep, Began, &Self::pickBrush),
    on(kAnyStep, Began, &Self::handleOil),
    on(kAnyStep, Began, &Self::pickPlug),
    on(kAnyStep, Began, &Self::openPetrol),
    on(kAnyStep, Began, &Self::takePetrolCap),
    on(kAnyStep, Began, &Self::connectPipe),
    on(kAnyStep, Began, &Self::startDrone),
    on(kAnyStep, Began, &Self::takeKnob),
    on(kAnyStep, Began, &Self::openSeat),
    on(kAnyStep, Began, &Self::takeNeedle),
    // the first held tool works
    on(kAnyStep, Moved, &Self::keepTouchPoint),
    on(kAnyStep, Moved, &Self::dragBottle),
    on(kAnyStep, Moved, &Self::foam),
    on(kAnyStep, Moved, &Self::rinse),
    on(kAnyStep, Moved, &Self::weld),
    on(kAnyStep, Moved, &Self::brushEngine),
    on(kAnyStep, Moved, &Self::carryOil),
    on(kAnyStep, Moved, &Self::carryPlug),
    on(kAnyStep, Moved, &Self::steerDrone),
    on(kAnyStep, Moved, &Self::sew),
    // every held tool returns
    on(kAnyStep, Ended, &Self::keepTouchPoint),
    on(kAnyStep, Ended, &Self::returnBottle),
    on(kAnyStep, Ended, &Self::returnSponge),
    on(kAnyStep, Ended, &Self::returnShower),
    on(kAnyStep, Ended, &Self::returnTorch),
    on(kAnyStep, Ended, &Self::returnBrush),
    on(kAnyStep, Ended, &Self::returnOilBottle),
    on(kAnyStep, Ended, &Self::returnPlug),
    on(kAnyStep, Ended, &Self::releaseKnob),
    on(kAnyStep, Ended, &Self::returnNeedle),
};
// clang-format on

// ---- construction ----

engine::Scene* bike_repair_view::createScene() {
  return common::makeActivityScene<bike_repair_view>();
}

bool bike_repair_view::init() {
  if (!Layer::init()) return false;
  frame_ = common::frames::kHome;
  frame_.topBar.home = {46, 673};
  frame_.topBar.more = {137, 673};
  frame_.topBar.nextParked = {2280, 673};
  frame_.topBar.z = 30;
  frame_.topBar.homeClick = "button_sound.mp3";
  frame_.topBar.moreClick = "button_sound.mp3";
  frame_.iconAd.frameAt = {942, 628};
  frame_.iconAd.adAt = {942, 638};
  frame_.praise = common::frames::kHomeBikePraise;
  next_ = {&Which_Level_Home, 5};
  hintRows_ = kHints;
  effectRows_ = kEffects;
  touchRows_ = kTouchRows;
  beginActivity(kTag);
  for (const char* clip : kPreloads) engine::AudioEngine::preload(clip);

  buildBike();
  runAction(call([this] { pointing_hand_hint(1); }));
  tool_tray = addSprite(this, "Panel.png", kTrayOut);
  buildWash();
  buildEngine();
  buildPetrol();
  hint_.build(this, {.image = "Indicator.png", .at = {529, 492}, .rotation = 0.0f, .z = 0,
                     .flippedY = true, .visible = true});
  buildBar();
  buildDrone();
  buildSeat();
  startScene();
  buildTopBar();
  placeIconAdCorner();
  listenToTouchesAndKeys();
  return true;
}

void bike_repair_view::buildBike() {
  garage_skeleton = engine::SkeletonNode::createWithJsonFile("Garage_Background.json",
                                                             "Garage_Background.atlas", 1.0f);
  if (garage_skeleton) {
    garage_skeleton->setPosition(506.0f, 0.000159f - 2.0f);
    addChild(garage_skeleton, 0);
    garage_skeleton->setAnimation(0, "animation", true);
    garage_skeleton->setTimeScale(0.2f);
  }
  bike_part_2 = addSprite(this, "Bike_Part_Use_2.png", {512, 383});
  silencer = addSprite(this, "Band_Silencer.png", {506, 384});
  bike_part_1 = addSprite(this, "Bike_Part_Use_1.png", {512, 383});
  bike_light = addSprite(this, "Sport_Bike_Light.png", {512, 383});
  for (scan_index = 1; scan_index <= 3; ++scan_index) {
    const std::string image = "Mud_Dirt_use_" + std::to_string(scan_index) + ".png";
    auto* m = addSprite(this, image, {1200, 2000});
    if (m) m->setPosition(kMudAt[scan_index - 1]);
    mud[size_t(scan_index - 1)] = m;
  }
}

void bike_repair_view::buildWash() {
  for (size_t k = 0; k < 4; ++k) {
    auto* ring = addSprite(this, "indicator_round.png", {-200, 95}, 0, 0.7f);
    ring->setPosition(kRings[k]);
    ring->runAction(repeatForever(rotateBy(1.0f, 360.0f)));
    pour_rings[k] = ring;
  }
  shampoo_drop = addSprite(this, "shampoo_drop.png", {-200, 222});
  shampoo_drop->setRotation(-20.0f);
  shampoo_drop->setVisible(false);
  for (size_t k = 0; k < 4; ++k) {
    auto* patch = addSprite(this, "shampoo_spread.png", {-200, 95}, 0, 0.0f);
    patch->setPosition(kPatchAt[k]);
    foam_patches[k] = patch;
  }
  shampoo_bottle = addSprite(this, "shempoo_Panel.png", {-200, 222});
  for (size_t k = 0; k < size_t(kBubbles); ++k) {
    auto* bubble = addSprite(this, "bubble_drop_bike.png", {-200, 95}, 0, 0.0f);
    bubble->setPosition(kBubbleAt[k]);
    bubbles[k] = bubble;
  }
  sponge = addSprite(this, "Sponge_Use.png", {-200, 182});
  shower_panel = addSprite(this, "Shower_Panel.png", {-200, 174});
  shower_head = addSprite(this, "Shower_Use.png", {-500, 182}, 0, {0.0f, 0.9f});
  spray_point_a = addHitSprite(this, kParked, 0.7f, 0.7f, 0, 0.0f, "Indicator.png");
  spray_point_b = addHitSprite(this, kParked, 0.7f, 0.7f, 0, 0.0f, "Indicator.png");
  shower_water = addSprite(this, "Shower_Use_Ani_1.png", {-200, 182});
}

void bike_repair_view::buildEngine() {
  welding_panel = addSprite(this, "Welding_Panel.png", {-200, 169.2f});
  weld_target_ring = addSprite(this, "indicator_round.png", {411.9f, 163.2f}, 0, 0.7f);
  weld_target_ring->setVisible(false);
  weld_target_ring->runAction(repeatForever(rotateBy(1.0f, 360.0f)));
  welding_torch = addSprite(this, "Welding_Use.png", kParked, 0, {0.15f, 0.3f});
  torch_tip_hit = addHitSprite(this, kParked, 0.5f, 0.5f, 0, 0.0f, "Indicator.png");
  welding_particle = common::spawnParticle(this, "welding_particle.plist", kParked, 1.0f, 0);
  engine_hit = addHitSprite(this, {501, 222}, 0.5f, 0.5f, 0, 0.0f, "Indicator.png");
  popup_backdrop = addSprite(this, "Pop_Engine_bg.png", {512, 384}, 20, 0.0f);
  engine_popup = addSprite(this, "Engine_Pop_Panel.png", {512, 384}, 21, 0.0f);
  for (size_t k = 0; k < 3; ++k) {
    const std::string image = "Dirt_Step_" + std::to_string(k + 1) + ".png";
    dirt_steps[k] = addSprite(this, image, kDirtAt[k], 22, {0.5f, 0.5f}, false);
  }
  brush_panel = addSprite(this, "Engine_Clean_Brush_Panel.png", {-200, 181}, 23);
  brush_tool = addSprite(this, "Engine_Clean_Brush_Use.png", kParked, 24);
  dust_particle = common::spawnParticle(this, "dust_part.plist", kParked, 1.0f, 23);
  if (dust_particle) dust_particle->setDuration(engine::ParticleSystem::kDurationInfinity);
  oil_panel = addSprite(this, "Oil_Bottle_Panel.png", {-200, 181}, 23);
  engine_oil = addSprite(this, "Engine_Oil_Use_2.png", {502, 68}, 23, {0.5f, 0.0f});
  engine_oil->setOpacity(0);
  oil_bottle = addSprite(this, "Oil_Bottle_Use.png", {1500, 357.5f}, 23);
  oil_cap = addSprite(this, "Oil_Bottle_Cover.png", {1500, 462}, 23);
  oil_pour = addSprite(this, "Oil_Bottle_Use_Ani_1.png", {-200, 181}, 23);
  plug_panel = addSprite(this, "Engine_Plug_Panel.png", {-200, 168}, 23);
  plug_outline = addSprite(this, "Engine_Plug_Outline.png", {502, 617}, 23);
  plug_outline->setOpacity(0);
  plug_tool = addSprite(this, "Engine_Plug_Use.png", {1500, 357.5f}, 23);
}

void bike_repair_view::buildPetrol() {
  petrol_hit = addHitSprite(this, {522.5f, 391}, 1.0f, 1.0f, 0, 0.0f, "Indicator.png");
  petrol_popup = addSprite(this, "Petrol_Tank_Pop_Panel.png", {522, 402}, 20, 0.0f);
  pipe_panel = addSprite(petrol_popup, "Pipe_Panel.png", {242.5f, 511}, 24);
  filler_pipe = addSprite(this, "Petrol_Pipe_Use.png", {393.5f, 600.5f}, 24, {1.0f, 1.0f});
  filler_pipe->setScale(0.0f);
  petrol_stream = addSprite(this, "Petrol_Animation_1.png", {315, 443}, 24, {0.5f, 0.5f}, false);
  tank_top = addSprite(this, "Petrol_Tank_top_part.png", {513, 383}, 26, {0.5f, 0.5f}, false);
  petrol_bottle = addSprite(this, "Petrol_Bottle_Use.png", {1500, 187}, 21);
  bottle_cut_part = addSprite(this, "Petrol_Bottle_Cut_Part.png", {425, 187}, 30, {0.5f, 0.5f}, false);
  tank_cover = addSprite(this, "Petrol_Tank_Cover_1.png", {1500, 297.5f}, 22);
  drone_popup = addSprite(this, "Petrol_Tank_Pop_Panel_8.png", {512, 384}, 22, 0.0f);
}

void bike_repair_view::buildBar() {
  barPanel_.build(this, {.panel = "Progress_Bar_panel_back.png",
                         .bar = "New_Progress_Bar.png",
                         .top = "Progress_Bar_panel_up.png",
                         .parked = kBarOut,
                         .shown = kBarIn,
                         .z = 20,
                         .barAt = {8, 0},
                         .barAnchor = {0.1f, 0.0f},
                         .midpoint = {1.0f, 0.0f},
                         .changeRate = {0.0f, 1.0f},
                         .topAt = {43, 156},
                         .ease = common::BarEase::BackOut});
}

void bike_repair_view::buildDrone() {
  drone_panel = addSprite(this, "Panel.png", kTrayOut, 22);
  for (size_t k = 0; k < 3; ++k) {
    const std::string image = "Obj_Use_" + std::to_string(k + 1) + ".png";
    drone_objects[k] = addSprite(this, image, {1200, 2000}, 22);
  }
  joystick_base = addSprite(this, "Drone_Control_Use.png", {1500, 190}, 22);
  joystick_knob = addSprite(this, "Drone_Control_Button.png", {1500, 133.5f}, 22);
  drone = addSprite(this, "Drone_Use.png", {1500, 490.5f}, 23);
  claw_box_left = addHitSprite(this, {115.5f, 11}, 1.0f, 1.0f, 25, 0.0f, "CloseNormal.png");
  claw_box_right = addHitSprite(this, {115.5f, 11}, 1.0f, 1.0f, 25, 0.0f, "CloseNormal.png");
  for (size_t k = 0; k < 3; ++k) {
    const std::string image = "Obj_Use_" + std::to_string(k + 1) + ".png";
    carried_left[k] = addSprite(drone, image, {109, 6.5f}, 0, {0.5f, 0.5f}, false);
  }
  for (size_t k = 0; k < 3; ++k) {
    const std::string image = "Obj_Use_" + std::to_string(k + 1) + ".png";
    carried_right[k] = addSprite(drone, image, {198, 12}, 0, {0.5f, 0.5f}, false);
  }
  drone_start_box = addHitSprite(this, {0, 0}, 524.0f, 395.5f, 0, 0.0f, "CloseNormal.png");
  pickup_zone = addHitSprite(this, {507, 317.5f}, 1.0f, 1.0f, 25, 0.0f, "CloseNormal.png");
}

void bike_repair_view::buildSeat() {
  seat_start_box = addHitSprite(this, {383, 381}, 0.5f, 0.5f, 0, 0.0f, "Indicator.png");
  seat_popup = addSprite(this, "Seat_Stiches_Pop_Panel.png", {383, 381}, 22, 0.0f);
  seat_closeup = addSprite(this, "Seat_Use.png", {473, 493.5f}, 22, {0.5f, 0.5f}, false);
  needle_panel = addSprite(this, "Stich_panel.png", {1500, 219}, 22);
  needle = addSprite(this, "Stich_Use.png", kParked, 22);
  for (size_t k = 0; k < size_t(kStitchPoints); ++k)
    stitch_hints[k] = addSprite(this, "Round_Hint_1.png", k == 0 ? Vec2{} : kRoundHintAt[k], 22,
                                {0.5f, 0.5f}, false);
  stitch_lines = engine::DrawNode::create();
  addChild(stitch_lines, 25);
  stitch_band = engine::DrawNode::create();
  addChild(stitch_band, 25);
  for (size_t k = 0; k < size_t(kStitchPoints); ++k)
    stitch_points[k] = addHitSprite(this, kStitchAt[k], 0.2f, 0.2f, 25, 0.0f, "CloseNormal.png");
  needle_tip = addHitSprite(this, kParked, 1.0f, 1.0f, 50, 0.0f, "CloseNormal.png");
  stitch_phase = BeforeFirstPoint;
}

// The tray and the shampoo bottle come in; the bottle's arrival starts the drag hint.
void bike_repair_view::startScene() {
  tool_tray->runAction(spawn(delay(0.2f), slideIn(kTrayIn), call([this] { sd_method(1); })));
  shampoo_bottle->runAction(sequence(slideIn(kBottleInTray), call([this] { pointing_hand_hint(2); })));
  common::pulseForever(shampoo_bottle);
}

// ---- hints, effects, frame animations, praise ----

void bike_repair_view::pointing_hand_hint(int hintCase) {
  engine::Sprite* hand = hint_.node();
  if (!hand) return;
  for (const HintRow& row : kHints) {
    if (row.step != hintCase) continue;
    hand->setVisible(true);
    hint_.show(row);
    return;
  }
}

void bike_repair_view::parkHint() {
  if (engine::Sprite* hand = hint_.node()) {
    hand->stopAllActions();
    hand->setPosition(kParked);
  }
}

void bike_repair_view::sd_method(int effect) {
  switch (effect) {
    case 7:
      liquid_sound.start("pour_liquid_new.mp3", false);
      liquid_sound.resume();
      return;
    case 8:
      liquid_sound.stop();
      return;
    case 12:
      oil_sound.start("pour_oil_to_car_new.mp3", false);
      oil_sound.resume();
      return;
    case 13:
      oil_sound.stop();
      return;
    default:
      break;
  }
  for (const common::EffectRow& row : kEffects) {
    if (row.step != effect) continue;
    engine::ParticleSystem* before = sparkle_;
    playEffectRow(row);
    if (sparkle_ == before) return;
    if (effect == 4 || effect == 6) effect_particle = sparkle_;
    if (effect == 15 || effect == 16) tray_particle = sparkle_;
    return;
  }
}

void bike_repair_view::animation(int animationCase) {
  if (animationCase < 1 || animationCase > 3) return;
  const FrameRun& run = kFrameRuns[animationCase - 1];
  engine::Sprite* node = animationCase == 1 ? shower_water
                         : animationCase == 2 ? oil_pour
                                              : petrol_stream;
  if (!node) return;
  engine::Animation* frames = engine::Animation::create();
  for (unsigned t = 0; t < run.times; ++t)
    for (const char* frame : run.frames) frames->addSpriteFrameWithFile(frame);
  frames->setDelayPerUnit(run.perFrame);
  node->runAction(repeatForever(sequence(show(), animate(frames))));
}

void bike_repair_view::random(float) { common::playPraise(frame_.praise); }

void bike_repair_view::praiseAfterDelay(float seconds) {
  scheduleOnce(ENGINE_SEL(bike_repair_view::random), seconds);
}

void bike_repair_view::zero_pg() {
  if (stage_bar()) stage_bar()->setPercentage(0.0f);
  weldBarFull_ = false;
}

void bike_repair_view::tray_method() { tool_tray->stopAllActions(); }

engine::ActionPtr bike_repair_view::trayMove(Vec2 to, bool out, bool whoosh) {
  engine::ActionPtr move = out ? slideOut(to) : slideIn(to);
  if (!whoosh) return move;
  return spawn(move, call([this] { sd_method(1); }));
}

// The bar frame slides out (then the bar is emptied) or in.
engine::ActionPtr bike_repair_view::barMove(Vec2 to, bool out) {
  if (!out) return slideIn(to);
  return sequence(slideOut(to), call([this] { zero_pg(); }));
}

// ---- shampoo ----

void bike_repair_view::pickBottle(Vec2 p) {
  if (shampoo_state != BottleReady || shampoo_count >= 5) return;
  endThisTouch();  // while the shampoo task is open no other task answers
  if (!hits(shampoo_bottle, p) || shampoo_bottle->getOpacity() != 255 ||
      sponge->getOpacity() != 255)
    return;
  playOnce(kPress);
  shampoo_bottle->stopAllActions();
  shampoo_state = BottleHeld;
  shampoo_bottle->setOpacity(254);
  tool_home_point = shampoo_bottle->getPosition();
}

void bike_repair_view::keepTouchPoint(Vec2 p) { touch_point = p; }

void bike_repair_view::dragBottle(Vec2) {
  if (shampoo_state != BottleHeld) return;
  endThisTouch();
  shampoo_bottle->setPosition(touch_point);
  for (scan_index = 1; scan_index <= 4; ++scan_index) {
    engine::Sprite* ring = pour_rings[size_t(scan_index - 1)];
    if (meets(ring, shampoo_bottle) && ring->getOpacity() == 255) {
      pourAt(scan_index);
      return;
    }
  }
}

void bike_repair_view::pourAt(int ring) {
  const PourRow& pour = kPours[ring - 1];
  engine::Sprite* target = pour_rings[size_t(ring - 1)];
  engine::Sprite* patch = foam_patches[size_t(pour.patch)];
  shampoo_state = Pouring;
  parkHint();
  target->runAction(delayed(0.5f, hide()));
  target->setOpacity(254);
  ++shampoo_count;
  shampoo_bottle->runAction(rotateTo(0.5f, 30.0f));
  common::pulseForever(shampoo_bottle);
  shampoo_bottle->setPosition(pour.bottleAt);
  shampoo_drop->setPosition(pour.dropFrom);
  shampoo_drop->runAction(repeat(sequence(delay(0.5f), show(), moveTo(0.7f, pour.dropTo), hide(),
                                          moveTo(0.01f, pour.dropFrom), show()),
                                 3));
  shampoo_drop->runAction(delayed(4.0f, hide()));
  patch->runAction(sequence(delay(1.2f), call([this] { sd_method(2); }), scaleTo(0.2f, 0.4f),
                            delay(1.2f), scaleTo(0.2f, 0.8f), call([this] { sd_method(3); }),
                            delay(1.2f), scaleTo(0.2f, 1.0f), call([this] { sd_method(4); })));
  shampoo_bottle->runAction(sequence(delay(4.0f), rotateTo(0.5f, 0.0f),
                                     call([this] { sd_method(1); }), moveTo(0.5f, kBottleInTray)));
  after("back_method", 5.0f, [this] { back_method(); });
  scheduleOnce(ENGINE_SEL(bike_repair_view::Shmapoo_Out), 1.0f);
}

// After every pour the bottle counts as held again, wherever the next touch begins.
void bike_repair_view::back_method() {
  shampoo_state = BottleHeld;
  shampoo_bottle->setOpacity(255);
}

void bike_repair_view::Shmapoo_Out(float) {
  if (shampoo_count != 4) return;
  shampoo_count = 5;
  shampoo_state = ShampooFinished;
  shampoo_bottle->stopAllActions();
  shampoo_drop->runAction(delayed(4.0f, hide()));
  shampoo_bottle->runAction(sequence(delay(4.0f), rotateTo(0.01f, 0.0f), moveTo(1.0f, kBottleInTray),
                                     moveTo(1.0f, {-500, 222})));
  sponge->setOpacity(254);
  common::pulseForever(sponge);
  praiseAfterDelay(4.3f);
  tool_tray->runAction(delayed(5.5f, trayMove(kTrayOut, true, true)));
  tool_tray->runAction(delayed(6.5f, trayMove(kTrayIn, false, true)));
  sponge->runAction(sequence(delay(6.5f), call([this] { shampoo_state = ShampooLocked; }),
                             slideIn({57, 182}), call([this] { pointing_hand_hint(7); })));
  bar_back()->runAction(delayed(6.5f, barMove(kBarIn, false)));
  zero_pg();
}

void bike_repair_view::returnBottle(Vec2) {
  if (shampoo_state != BottleHeld) return;
  shampoo_state = BottleReady;
  putBack(shampoo_bottle);
  shampoo_bottle->setOpacity(255);
  common::pulseForever(shampoo_bottle);
}

// ---- sponge foam ----

// A free tool's task claims the touch; a touch on the tool takes it: held, its place kept as the
// one home point every return goes back to, the click.
bool bike_repair_view::takeTool(int& state, engine::Node* tool, Vec2 p) {
  if (state != Free) return false;
  endThisTouch();
  if (!hits(tool, p)) return false;
  state = Held;
  tool_home_point = tool->getPosition();
  playOnce(kPress);
  return true;
}

// A released tool is put back at once where it was taken.
void bike_repair_view::putBack(engine::Node* tool) {
  tool->setPosition(tool_home_point);
  playOnce(kToolReturn);
}

void bike_repair_view::pickSponge(Vec2 p) {
  if (!takeTool(sponge_state, sponge, p)) return;
  sponge->stopAllActions();
  soap_sound.start("soap_rubbing_new.mp3", true);
}

void bike_repair_view::foam(Vec2) {
  if (sponge_state != Held) return;
  endThisTouch();
  sponge->setPosition(touch_point);
  parkHint();
  for (engine::Sprite* bubble : bubbles) {
    if (!meets(sponge, bubble) || bubble->getScale() != 0.0f || bubble->getRotation() != 0.0f)
      continue;
    soap_sound.resume();
    playOnce(kDrop);
    bubble->runAction(scaleTo(0.3f, 1.0f));
    bubble->runAction(bubblePulse());
    bubble->setRotation(1.0f);
    common::StageBars::add(stage_bar(), 2.5);
  }
  if (stage_bar()->getPercentage() == 100.0f) foamDone();
}

void bike_repair_view::foamDone() {
  soap_sound.stop();
  for (engine::Sprite* patch : foam_patches) patch->runAction(fadeTo(0.2f, 0));
  sponge_state = Done;
  sd_method(4);
  praiseAfterDelay(0.2f);
  for (engine::Sprite* bubble : bubbles) {
    bubble->setScale(1.0f);
    if (bubble->getRotation() == 0.0f) bubble->runAction(bubblePulse());
  }
  for (engine::Sprite* m : mud) m->runAction(fadeOut(1.0f));
  stage_bar()->setPercentage(100.0f);
  sponge->runAction(sequence(moveTo(0.5f, {57, 182}), trayMove({-200, 182}, true, true)));
  tool_tray->runAction(delayed(0.5f, slideOut(kTrayOut)));
  tool_tray->runAction(delayed(1.5f, trayMove(kTrayIn, false, true)));
  bar_back()->runAction(delayed(0.5f, barMove(kBarOut, true)));
  bar_back()->runAction(delayed(2.5f, barMove(kBarIn, false)));
  shower_panel->runAction(sequence(delay(1.5f), slideIn({62, 174}),
                                   call([this] { pointing_hand_hint(7); })));
  common::pulseForever(shower_panel);
}

void bike_repair_view::returnSponge(Vec2) {
  if (sponge_state != Held) return;
  sponge_state = Free;
  putBack(sponge);
  common::pulseForever(sponge);
  soap_sound.stop();
}

// ---- shower rinse ----

void bike_repair_view::pickShower(Vec2 p) {
  if (!takeTool(shower_state, shower_panel, p)) return;
  runAction(call([this] { animation(1); }));
  shower_sound.start("shower_new_1.mp3", true);
}

void bike_repair_view::rinse(Vec2) {
  if (shower_state != Held) return;
  endThisTouch();
  shower_head->setPosition(touch_point);
  const Vec2 head = shower_head->getPosition();
  shower_water->setPosition(head + Vec2(540, -255));
  spray_point_a->setPosition(head + Vec2(200, 10));
  spray_point_b->setPosition(head + Vec2(300, -50));
  shower_panel->setVisible(false);
  for (engine::Sprite* bubble : bubbles) {
    if (!(meets(spray_point_a, bubble) || meets(spray_point_b, bubble))) continue;
    if (bubble->getScale() < 0.9f || bubble->getOpacity() != 255) continue;
    bubble->stopAllActions();
    parkHint();
    shower_sound.resume();
    bubble->setRotation(0.0f);
    bubble->setOpacity(254);
    bubble->runAction(scaleTo(0.3f, 0.0f));
    common::StageBars::add(stage_bar(), 2.0);
  }
  if (stage_bar()->getPercentage() >= 90.0f && sponge_state == Done) rinseDone();
}

void bike_repair_view::rinseDone() {
  shower_state = Done;
  sd_method(4);
  praiseAfterDelay(0.2f);
  shower_sound.stop();
  stage_bar()->setPercentage(100.0f);
  bar_back()->runAction(delayed(0.5f, barMove(kBarOut, true)));
  bar_back()->runAction(delayed(2.5f, barMove(kBarIn, false)));
  shower_head->setPosition(kParked);
  shower_water->setPosition(kParked);
  for (engine::Sprite* bubble : bubbles) bubble->setVisible(false);
  shower_panel->setVisible(true);
  shower_panel->runAction(delayed(0.5f, trayMove({-200, 174}, true, true)));
  tool_tray->runAction(delayed(0.5f, trayMove(kTrayOut, true, true)));
  // The group's first frame stops every action of the tray, itself included: the tray stays.
  tool_tray->runAction(spawn(delay(2.0f), call([this] { tray_method(); }), slideIn(kTrayIn),
                             call([this] { sd_method(1); })));
  welding_panel->runAction(sequence(delay(2.0f), slideIn({45.97f, 169.2f}),
                                    call([this] { pointing_hand_hint(8); })));
  weld_target_ring->runAction(delayed(2.5f, show()));
}

void bike_repair_view::returnShower(Vec2) {
  if (shower_state != Held) return;
  shower_state = Free;
  putBack(shower_panel);
  shower_panel->setVisible(true);
  shower_head->setPosition(kParked);
  shower_water->setPosition(kParked);
  shower_sound.stop();
}

// ---- welding ----

void bike_repair_view::pickTorch(Vec2 p) {
  if (!takeTool(weld_state, welding_panel, p)) return;
  fire_sound.start("fire_burning_new.mp3", true);
  if (welding_particle) welding_particle->setPosition(kParked);
}

void bike_repair_view::weld(Vec2) {
  if (weld_state != Held) return;
  endThisTouch();
  welding_torch->setPosition(touch_point);
  welding_panel->setVisible(false);
  const Vec2 torch = welding_torch->getPosition();
  torch_tip_hit->setPosition(torch + Vec2(-130, 100));
  if (welding_particle) welding_particle->setPosition(torch + Vec2(-150, 130));
  fire_sound.resume();
  if (meets(torch_tip_hit, weld_target_ring)) {
    parkHint();
    common::StageBars::add(stage_bar(), 0.5);
  }
  if (stage_bar()->getPercentage() == 100.0f) weldDone();
}

void bike_repair_view::weldDone() {
  weld_state = Done;
  weldBarFull_ = true;
  sd_method(4);
  praiseAfterDelay(0.2f);
  welding_panel->setVisible(true);
  fire_sound.stop();
  weld_target_ring->setPosition(kParked);
  silencer->setTexture("Stret_Silencer.png");
  silencer->setPosition(512.5f, 381.0f);
  if (welding_particle) welding_particle->setVisible(false);
  welding_torch->setPosition(kParked);
  bar_back()->runAction(delayed(0.5f, barMove(kBarOut, true)));
  tool_tray->runAction(delayed(0.5f, slideOut(kTrayOut)));
  welding_panel->runAction(sequence(delay(0.5f), slideIn({-200, 169.2f}),
                                    call([this] { pointing_hand_hint(3); })));
}

void bike_repair_view::returnTorch(Vec2) {
  if (weld_state != Held) return;
  weld_state = Free;
  welding_panel->setVisible(true);
  putBack(welding_panel);
  welding_torch->setPosition(kParked);
  fire_sound.stop();
  if (welding_particle) welding_particle->setPosition(kParked);
}

// ---- the engine close-up ----

void bike_repair_view::openEngine(Vec2 p) {
  if (weld_state != Done || engine_open_state != 0) return;
  endThisTouch();
  if (!hits(engine_hit, p)) return;
  engine_open_state = 1;
  playOnce(kPress);
  engine_hit->setPosition(kParked);
  parkHint();
  engine_popup->runAction(spawn(moveTo(1.0f, {512, 384}), scaleTo(1.0f, kFullScale),
                                call([this] { sd_method(5); })));
  for (engine::Sprite* dirt : dirt_steps) dirt->runAction(delayed(1.0f, show()));
  reorderChild(tool_tray, engine_popup->getLocalZOrder() + 1);
  reorderChild(bar_back(), engine_popup->getLocalZOrder() + 10);
  tool_tray->runAction(delayed(1.0f, trayMove(kTrayIn, false, true)));
  brush_panel->runAction(sequence(delay(1.0f), slideIn({61, 181}),
                                  call([this] { pointing_hand_hint(9); })));
  bar_back()->runAction(delayed(2.5f, barMove(kBarIn, false)));
}

void bike_repair_view::pickBrush(Vec2 p) {
  if (!takeTool(brush_state, brush_panel, p)) return;
  brush_sound.start("brush_new.mp3", true);
}

void bike_repair_view::brushEngine(Vec2) {
  if (brush_state != Held) return;
  endThisTouch();
  for (engine::Sprite* dirt : dirt_steps) {
    brush_tool->setPosition(touch_point);
    brush_panel->setVisible(false);
    if (!meets(brush_tool, dirt) || dirt->getOpacity() < 5) continue;
    parkHint();
    if (dust_particle) dust_particle->setPosition(brush_tool->getPosition());
    brush_sound.resume();
    dirt->setOpacity(uint8_t(dirt->getOpacity() - 1));
    common::StageBars::add(stage_bar(), 2.0 / 15.0);
  }
  // A brush taken before the welding's bar has gone would otherwise end on its first rub.
  if (!weldBarFull_ && stage_bar()->getPercentage() >= 95.0f) brushDone();
}

void bike_repair_view::brushDone() {
  brush_state = Done;
  if (dust_particle) dust_particle->setPosition(kParked);
  sd_method(6);
  praiseAfterDelay(0.2f);
  brush_sound.stop();
  for (engine::Sprite* dirt : dirt_steps) dirt->setOpacity(0);
  stage_bar()->setPercentage(100.0f);
  brush_tool->setPosition(kParked);
  tool_tray->runAction(delayed(0.5f, slideOut(kTrayOut)));
  brush_panel->runAction(delayed(0.5f, spawn(slideIn({-200, 181}), call([this] { sd_method(1); }))));
  bar_back()->runAction(delayed(0.5f, barMove(kBarOut, true)));
  tool_tray->runAction(delayed(1.5f, trayMove(kTrayIn, false, true)));
  oil_panel->runAction(sequence(delay(1.5f), slideIn({59.5f, 200.5f}),
                                call([this] { pointing_hand_hint(10); })));
}

void bike_repair_view::returnBrush(Vec2) {
  if (brush_state != Held) return;
  brush_state = Free;
  putBack(brush_panel);
  brush_sound.stop();
  if (dust_particle) dust_particle->setPosition(kParked);
  brush_tool->setPosition(kParked);
  brush_panel->setVisible(true);
}

// The oil bottle comes in, loses its cap, and is taken (a bottle not yet at 254 lets the touch on).
void bike_repair_view::handleOil(Vec2 p) {
  switch (oil_state) {
    case OilPanelWaits:
      endThisTouch();
      if (!hits(oil_panel, p)) return;
      oil_state = CapOn;
      parkHint();
      oil_panel->setVisible(false);
      playOnce(kPress);
      oil_bottle->runAction(sequence(spawn(slideIn(kOilBottleIn), call([this] { sd_method(1); })),
                                     call([this] { pointing_hand_hint(11); })));
      oil_cap->runAction(slideIn(kOilCapIn));
      return;
    case CapOn:
      endThisTouch();
      if (!hits(oil_bottle, p)) return;
      oil_state = CapOff;
      parkHint();
      oil_bottle->runAction(delayed(1.5f, fadeTo(0.01f, 254)));
      playOnce(kPress);
      oil_cap->runAction(sequence(turnAndJump(0.5f, 1.0f, {738.5f, 151}),
                                  call([this] { pointing_hand_hint(12); })));
      return;
    case CapOff:
      if (oil_bottle->getOpacity() != 254) return;
      endThisTouch();
      if (!hits(oil_bottle, p)) return;
      oil_state = OilHeld;
      tool_home_point = oil_bottle->getPosition();
      playOnce(kPress);
      return;
    default:
      return;
  }
}

void bike_repair_view::carryOil(Vec2) {
  if (oil_state != OilHeld) return;
  endThisTouch();
  oil_bottle->setPosition(touch_point);
  if (!hits(oil_bottle, kOilMouth)) return;
  parkHint();
  oil_state = Poured;
  sd_method(7);
  animation(2);
  pourOil();
}

void bike_repair_view::pourOil() {
  oil_pour->setPosition(631.0f, 311.5f);
  oil_bottle->setVisible(false);
  engine_oil->runAction(sequence(fadeTo(3.0f, 255), call([this] { sd_method(8); })));
  runAction(delayed(3.0f, call([this] { sd_method(4); })));
  praiseAfterDelay(3.0f);
  oil_pour->runAction(sequence(delay(3.1f), hide(), moveTo(0.01f, kParked)));
  oil_bottle->runAction(sequence(delay(3.1f), show(), moveTo(0.5f, kOilBottleIn)));
  oil_cap->runAction(delayed(3.7f, turnAndJump(0.5f, 1.0f, kOilCapIn)));
  oil_bottle->runAction(delayed(4.7f, spawn(slideOut({1500, 357.5f}), call([this] { sd_method(1); }))));
  oil_cap->runAction(delayed(4.7f, slideOut({1500, 462})));
  tool_tray->runAction(delayed(4.7f, slideOut(kTrayOut)));
  tool_tray->runAction(delayed(5.7f, trayMove(kTrayIn, false, true)));
  plug_panel->runAction(sequence(delay(5.7f), slideIn({62, 168}),
                                 call([this] { pointing_hand_hint(13); })));
}

void bike_repair_view::returnOilBottle(Vec2) {
  if (oil_state != OilHeld) return;
  oil_state = CapOff;
  oil_bottle->setOpacity(254);
  putBack(oil_bottle);
}

void bike_repair_view::pickPlug(Vec2 p) {
  if (!takeTool(plug_state, plug_panel, p)) return;
  plug_outline->runAction(repeatForever(sequence(fadeTo(0.3f, 150), fadeTo(0.3f, 255))));
}

void bike_repair_view::carryPlug(Vec2) {
  if (plug_state != Held) return;
  endThisTouch();
  plug_panel->setVisible(false);
  plug_tool->setPosition(touch_point);
  plug_tool->setVisible(true);
  if (hits(plug_tool, kPlugSeat)) fitPlug();
}

void bike_repair_view::fitPlug() {
  plug_state = Done;
  parkHint();
  plug_tool->stopAllActions();
  plug_tool->runAction(spawn(call([this] { sd_method(9); }), rotateBy(0.5f, 360.0f),
                             jumpTo(0.5f, {504.5f, 615.5f}, 50.0f, 1)));
  plug_outline->setVisible(false);
  runAction(delayed(0.5f, call([this] { sd_method(6); })));
  praiseAfterDelay(0.5f);
  tool_tray->runAction(delayed(1.0f, trayMove(kTrayOut, true, true)));
  engine_popup->runAction(delayed(2.0f, spawn(scaleTo(0.5f, 0.0f), moveTo(0.5f, {501, 222}),
                                              call([this] { sd_method(10); }))));
  engine_oil->runAction(delayed(2.0f, hide(), scaleTo(0.5f, 0.0f)));
  plug_tool->runAction(delayed(2.0f, hide(), scaleTo(0.5f, 0.0f),
                               call([this] { pointing_hand_hint(1); })));
  pipe_panel->setOpacity(254);
}

void bike_repair_view::returnPlug(Vec2) {
  if (plug_state != Held) return;
  plug_state = Free;
  plug_tool->setVisible(false);
  plug_panel->setVisible(true);
  putBack(plug_panel);
  plug_tool->setPosition(kParked);
}

// ---- petrol ----

void bike_repair_view::openPetrol(Vec2 p) {
  if (plug_state != Done || petrol_state != PetrolClosed) return;
  endThisTouch();
  if (!hits(petrol_hit, p)) return;
  petrol_state = PetrolCapOn;
  parkHint();
  petrol_popup->runAction(spawn(scaleTo(0.5f, kFullScale), moveTo(0.5f, {512, 384})));
  popup_backdrop->runAction(spawn(scaleTo(0.5f, kFullScale), call([this] { sd_method(5); })));
  tank_top->runAction(delayed(0.5f, show()));
  petrol_bottle->runAction(delayed(1.0f, spawn(slideIn({424.5f, 187}), call([this] { sd_method(1); }))));
  tank_cover->runAction(sequence(delay(1.0f), slideIn({376, 297.5f}),
                                 call([this] { pointing_hand_hint(14); })));
}

void bike_repair_view::takePetrolCap(Vec2 p) {
  if (petrol_state != PetrolCapOn || petrol_bottle->getOpacity() != 255) return;
  endThisTouch();
  if (!hits(petrol_bottle, p)) return;
  petrol_state = PetrolCapOff;
  parkHint();
  petrol_bottle->runAction(delayed(0.7f, fadeTo(0.01f, 254)));
  tank_cover->setTexture("Petrol_Tank_Cover_2.png");
  playOnce(kPress);
  tank_cover->runAction(spawn(jumpTo(0.7f, {233, 112}, 50.0f, 1), rotateBy(0.7f, 360.0f)));
  bottle_cut_part->runAction(sequence(delay(0.7f), show(), call([this] { pointing_hand_hint(4); })));
  bar_back()->setPosition(kPetrolBarOut);
  bar_back()->runAction(delayed(1.0f, barMove(kPetrolBarIn, false)));
}

// The pipe panel is a child of the open pop-up: the touch is tested in the pop-up's own space.
void bike_repair_view::connectPipe(Vec2 p) {
  if (petrol_state != PetrolCapOff || petrol_bottle->getOpacity() != 254) return;
  endThisTouch();
  const Vec2 inPopUp = petrol_popup->convertToNodeSpace(convertToWorldSpace(p));
  if (!hits(pipe_panel, inPopUp) || pipe_panel->getOpacity() != 254) return;
  petrol_state = PipeConnected;
  parkHint();
  pipe_panel->setOpacity(255);
  pipe_panel->setVisible(false);
  filler_pipe->runAction(sequence(spawn(scaleTo(2.0f, 1.0f), call([this] { sd_method(5); })),
                                  call([this] { method_1(); })));
  runAction(delayed(2.0f, call([this] {
    animation(3);
    sd_method(12);
  })));
}

void bike_repair_view::method_1() { schedule(ENGINE_SEL(bike_repair_view::progress_done), 0.1f); }

void bike_repair_view::progress_done(float) {
  const float done = stage_bar()->getPercentage();
  if (done < 100.0f) {
    stage_bar()->setPercentage(done + 2.0f);
    return;
  }
  unschedule(ENGINE_SEL(bike_repair_view::progress_done));
  sd_method(13);
  petrol_stream->stopAllActions();
  petrol_stream->setVisible(false);
  sd_method(6);
  praiseAfterDelay(0.2f);
  filler_pipe->runAction(scaleTo(1.0f, 0.0f));
  bar_back()->runAction(delayed(0.5f, barMove(kPetrolBarOut, true)));
  tank_cover->setTexture("Petrol_Tank_Cover_1.png");
  tank_cover->runAction(delayed(0.5f, jumpTo(0.5f, {376, 297.5f}, 50.0f, 1)));
  tank_cover->runAction(delayed(1.0f, slideOut({1500, 297.5f})));
  tank_cover->runAction(delayed(2.5f, fadeTo(0.01f, 254), call([this] { pointing_hand_hint(5); })));
  petrol_bottle->runAction(delayed(1.0f, slideOut({1500, 187})));
  petrol_popup->runAction(delayed(1.5f, spawn(scaleTo(1.0f, 0.0f), moveTo(1.0f, {529.5f, 409}),
                                              call([this] { sd_method(10); }))));
  popup_backdrop->runAction(delayed(1.5f, spawn(scaleTo(1.0f, 0.0f), moveTo(1.0f, {529.5f, 409}))));
  tank_top->runAction(delayed(1.5f, hide()));
  bottle_cut_part->setVisible(false);
}

// ---- drone ----

void bike_repair_view::startDrone(Vec2 p) {
  if (drone_task != 0 || tank_cover->getOpacity() != 254 || !hits(drone_start_box, p)) return;
  endThisTouch();
  drone_task = 1;
  parkHint();
  playOnce(kPress);
  drone_popup->runAction(spawn(scaleTo(1.0f, kFullScale), call([this] { sd_method(5); })));
  joystick_base->runAction(delayed(1.0f, slideIn({841, 128.5f})));
  joystick_knob->runAction(delayed(1.0f, slideIn(kKnobRest)));
  drone->runAction(delayed(1.3f, slideIn({869, 490.5f})));
  drone_panel->runAction(sequence(delay(1.3f), slideIn(kTrayIn), call([this] { screw_pos(); }),
                                  call([this] { pointing_hand_hint(17); })));
  drone_sound.start("dronsound2_new.mp3", true);
}

void bike_repair_view::screw_pos() {
  for (size_t k = 0; k < 3; ++k) drone_objects[k]->setPosition(kPickUpAt[k]);
}

void bike_repair_view::start_obj() { carry_state = DroneFree; }

void bike_repair_view::takeKnob(Vec2 p) {
  if (knob_state != Free || !hits(joystick_knob, p)) return;
  endThisTouch();
  knob_state = Held;
  joystick_knob->stopAllActions();
  playOnce("general_click.mp3");
  drone_sound.resume();
  if (carrying != 1) pointing_hand_hint(15);
}

// A drone on or past an edge goes back 50 units. The edges themselves count as out of range, so a
// drone that stops exactly on one is pushed back like any other.
bool bike_repair_view::pushDroneBack() {
  const Vec2 at = drone->getPosition();
  if (at.x > 5.0f && at.x < 1000.0f && at.y > 5.0f && at.y < 760.0f) return false;
  drone_sound.pause();
  if (at.x <= 5.0f)
    drone->setPosition(at + Vec2(50, 0));
  else if (at.x >= 1000.0f)
    drone->setPosition(at - Vec2(50, 0));
  else if (at.y >= 760.0f)
    drone->setPosition(at - Vec2(0, 50));
  else
    drone->setPosition(at + Vec2(0, 50));
  return true;
}

void bike_repair_view::steerDrone(Vec2) {
  if (knob_state != Held) return;
  endThisTouch();
  const Vec2 p = touch_point;
  const float reach = 0.46f * joystick_base->getContentSize().width;
  if (std::hypot(p.x - kJoystickCentre.x, p.y - kJoystickCentre.y) >= reach) return;
  joystick_knob->setPosition(p);
  knob_offset = {int(kJoystickCentre.x - p.x), int(kJoystickCentre.y - p.y)};
  if (pushDroneBack()) return;
  const Vec2 at = drone->getPosition();
  const Vec2 to{at.x - float(knob_offset[0] / 5), at.y - float(knob_offset[1] / 5)};
  drone->setPosition(to);
  drone_sound.resume();
  claw_box_left->setPosition(to + Vec2(-35, -110));
  claw_box_right->setPosition(to + Vec2(40, -110));

  if (meets(claw_box_left, pickup_zone) || meets(claw_box_right, pickup_zone)) {
    for (int i = 1; i <= 3; ++i) {
      engine::Sprite* object = drone_objects[size_t(i - 1)];
      const bool free = object->getOpacity() == 255 && carry_state == DroneFree;
      if (free && meets(claw_box_left, object)) return pickUp(i, true);
      if (free && meets(claw_box_right, object)) return pickUp(i, false);
    }
  }
  if ((meets(claw_box_left, drone_panel) || meets(claw_box_right, drone_panel)) &&
      carry_state == Carrying)
    deliver();
  if (delivered_count == 3) droneDone();
}

void bike_repair_view::pickUp(int object, bool leftClaw) {
  carry_state = Carrying;
  carrying = 1;
  carried_index = object;
  engine::Sprite* item = drone_objects[size_t(object - 1)];
  item->setVisible(false);
  item->setOpacity(254);
  item->setPosition(kPanelSlot[object - 1]);
  (leftClaw ? carried_left : carried_right)[size_t(object - 1)]->setVisible(true);
  runAction(sequence(call([this] { sd_method(15); }), call([this] { pointing_hand_hint(16); })));
  praiseAfterDelay(0.2f);
}

void bike_repair_view::deliver() {
  carrying = 0;
  carry_state = JustDelivered;
  ++delivered_count;
  const size_t k = size_t(carried_index - 1);
  carried_left[k]->setVisible(false);
  carried_right[k]->setVisible(false);
  runAction(sequence(call([this] { sd_method(16); }), call([this] { pointing_hand_hint(15); })));
  praiseAfterDelay(0.2f);
  drone_objects[k]->setVisible(true);
  drone_objects[k]->runAction(sequence(jumpTo(0.5f, kPanelSlot[k], 50.0f, 1),
                                       call([this] { start_obj(); })));
}

void bike_repair_view::droneDone() {
  delivered_count = 4;
  knob_state = Done;
  parkHint();
  drone_sound.stop();
  joystick_knob->setPosition(kKnobRest);
  joystick_base->runAction(delayed(0.5f, slideOut({1500, 128.5f})));
  joystick_knob->runAction(delayed(0.5f, slideOut({1500, 133.5f})));
  drone->runAction(easeBackIn(moveBy(1.0f, {1500, 0})));
  drone_panel->runAction(slideOut(kTrayOut));
  for (engine::Sprite* object : drone_objects) object->runAction(easeBackIn(moveBy(1.0f, {-200, 0})));
  drone_popup->runAction(sequence(delay(1.0f), call([this] { sd_method(5); }), scaleTo(0.7f, 0.0f),
                                  call([this] { pointing_hand_hint(6); })));
}

void bike_repair_view::releaseKnob(Vec2) {
  if (knob_state != Held) return;
  joystick_knob->setPosition(kKnobRest);
  knob_state = Free;
}

// ---- seat stitching ----

void bike_repair_view::openSeat(Vec2 p) {
  if (knob_state != Done || seat_task != 0 || !hits(seat_start_box, p)) return;
  endThisTouch();
  seat_task = 1;
  parkHint();
  seat_popup->runAction(spawn(scaleTo(1.0f, kFullScale), call([this] { sd_method(5); }),
                              moveTo(1.0f, {512, 384})));
  needle_panel->runAction(spawn(slideOut({821.5f, 219}), call([this] { sd_method(1); })));
  seat_closeup->runAction(delayed(1.0f, show()));
  stitch_hints[0]->setPosition(kRoundHintAt[0]);
  spinRoundHint(0);
}

void bike_repair_view::spinRoundHint(int k) {
  engine::Sprite* hint = stitch_hints[size_t(k)];
  hint->setVisible(true);
  hint->runAction(repeatForever(rotateBy(1.0f, 360.0f)));
}

// The needle waits for the pop-up at its full scale, whatever the screen's design scale is.
void bike_repair_view::takeNeedle(Vec2 p) {
  if (needle_state != Free || seat_popup->getScale() != kFullScale || !hits(needle_panel, p)) return;
  endThisTouch();
  needle_state = Held;
  tool_home_point = needle_panel->getPosition();
  playOnce(kPress);
}

void bike_repair_view::sew(Vec2) {
  if (needle_state != Held) return;
  endThisTouch();
  const Vec2 p = touch_point;
  needle->setPosition(p);
  needle_panel->setVisible(false);
  needle_tip->setPosition(p + kNeedleTipOffset);
  if (stitch_phase == BeforeFirstPoint && meets(needle_tip, stitch_points[0])) {
    playOnce(kDrop);
    stitch_phase = Sewing;
    stitch_hints[0]->stopAllActions();
    spinRoundHint(1);
    if (stitch_counter == 0) {
      circle_texture(0);
      stitch_counter = 1;
    }
  }
  if (stitch_phase != Sewing || stitch_counter < 1 || stitch_counter > 7) return;
  const int k = stitch_counter;
  stitch_band->clear();
  stitch_band->drawSegment(kStitchAt[k - 1], needle_tip->getPosition(), kThreadRadius, kThread);
  if (meets(needle_tip, stitch_points[size_t(k)])) reachStitch(k);
}

void bike_repair_view::reachStitch(int k) {
  playOnce(kDrop);
  stitch_lines->drawSegment(kStitchAt[k - 1], kStitchAt[k], kThreadRadius, kThread);
  circle_texture(0);
  stitch_hints[size_t(k)]->stopAllActions();
  if (k == 7) return seatDone();
  spinRoundHint(k + 1);
  stitch_counter = k + 1;
  stitch_band->clear();
}

void bike_repair_view::circle_texture(float) {
  for (engine::Sprite* point : stitch_points) point->stopAllActions();
  if (stitch_counter < 0 || stitch_counter > 7) return;
  engine::Sprite* point = stitch_points[size_t(stitch_counter)];
  point->setVisible(true);
  point->setTexture("dote_blue.png");
  point->runAction(repeatForever(sequence(scaleTo(0.5f, 0.3f), scaleTo(0.5f, 0.3f))));
}

void bike_repair_view::seatDone() {
  stitch_counter = 8;
  needle_state = Done;
  runAction(delayed(0.2f, call([this] {
    for (engine::Sprite* hint : stitch_hints) hint->setVisible(false);
    stitch_lines->setVisible(false);
    stitch_band->setVisible(false);
    for (engine::Sprite* point : stitch_points) point->setVisible(false);
  })));
  needle->runAction(delayed(0.2f, hide(), moveTo(0.01f, kParked)));
  seat_closeup->runAction(delayed(0.2f, hide(), moveTo(0.01f, kParked)));
  seat_popup->runAction(sequence(delay(0.2f), scaleTo(0.5f, 0.0f), call([this] { cheer_sd(); })));
}

void bike_repair_view::returnNeedle(Vec2) {
  if (needle_state != Held || stitch_phase != BeforeFirstPoint) return;
  needle_state = Free;
  putBack(needle_panel);
  needle_panel->setVisible(true);
  needle->setPosition(kParked);
}

// ---- the end ----

void bike_repair_view::cheer_sd() {
  playOnce("brush.mp3");
  if (auto* burst = common::spawnParticle(this, "Quorvin_Zudaz_Fullscreen.plist", {512, 384},
                                          0.5f * kFullScale, 50))
    finish_particle = burst;
  topBar_.placeNext({228, 673});
  playOnce("cheer.mp3");
}
