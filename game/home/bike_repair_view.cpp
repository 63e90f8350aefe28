/*
 * Builds the bike repair scene and wires its input: sprites, draggable tools, rub-and-count tasks,
 * hints, sounds and frame animations. init creates the nodes up front, many of them hidden or
 * placed off screen until their task comes, and then binds tools and tasks to them. After that the
 * touch table routes a touch, by its phase and the current task state, to a tool or a handler.
 * Hints, effects and frame animations are requested by case number and looked up in constant
 * tables. The tasks that show progress share one bar, so it has to be emptied between them.
 */
#include "home/bike_repair_view.h"

#include <string>

#include "base/globals.h"
#include "home/bike_repair_viewParts.h"

using namespace bike;

// ---- tables ----

const Vec2 bike_repair_view::kRings[4] = {{534, 413.5f}, {586.5f, 258}, {266, 377}, {280.5f, 205}};

// Entry k places bubbles[k], and the same bubbles serve both foaming and rinsing. Entries 10 and
// 11 are the same point, so those two bubbles lie on top of each other yet still count as two of
// the 45.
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

// The points alternate right and left while y climbs from 276.5 to 698.4, which gives the seam its
// zigzag. Table order is the index order of stitch_points, so reordering entries changes which
// point each index stands for.
const Vec2 bike_repair_view::kStitchAt[kStitchPoints] = {
    {526.50f, 276.50f}, {420.96f, 339.60f}, {576.90f, 416.40f}, {384.90f, 463.20f},
    {565.00f, 532.50f}, {387.61f, 591.60f}, {568.79f, 650.40f}, {477.75f, 698.40f}};

const Vec2 bike_repair_view::kPickUpAt[3] = {{486.5f, 296}, {529.5f, 307.5f}, {498, 336.5f}};


namespace {

using Self = bike_repair_view;

// Loaded in init so that the first play of a clip need not wait for its file. A new sound used by
// the scene belongs here too.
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
constexpr HintTiming kBob{.move = 1.0f, .back = 1.0f};
// The return takes 0.01 s, so the hidden hand is practically at its start again at once; one round
// is 1.5 + 0.2 + 0.01 = 1.71 s.
constexpr HintTiming kSweep{.move = 1.5f, .pause = 0.2f, .back = 0.01f};
// Unlike the sweep, the hand stays visible on its way back, so the return is given a full second
// and a round lasts 1.5 + 0.2 + 1.0 = 2.7 s.
constexpr HintTiming kDip{.move = 1.5f, .pause = 0.2f, .back = 1.0f, .hidesOnBack = false};
// Short names for the table below. Kind and timing are separate columns and may be mixed: the
// HintEngine row pairs the Sweep kind with the kDip timing.
constexpr HintKind Bob = HintKind::Bob, Sweep = HintKind::Drag;

// clang-format off
const HintRow kHints[] = {
    {Self::HintTank,      Bob,   {529, 492},      {529, 482},      kBob},
    {Self::HintShampoo,   Sweep, {54, 345},       {548, 446},      kSweep},
    {Self::HintEngine,    Sweep, {504, 278},      {504, 268},      kDip},
    {Self::HintPipe,      Bob,   {220, 515.5f},   {210, 515.5f},   kBob, -90.0f, 1.0f},
    {Self::HintDrone,     Bob,   {383, 441.5f},   {383, 431.5f},   kBob, 0.0f, 1.0f},
    {Self::HintSeat,      Bob,   {385.5f, 413},   {385.5f, 413},   kBob, 0.0f, 1.0f, {}, 0.0f, Vec2{385.5f, 403}},
    {Self::HintRub,       Sweep, {61, 259},       {548, 446},      kSweep},
    {Self::HintWeld,      Sweep, {61, 259},       {426, 244},      kSweep},
    {Self::HintBrush,     Sweep, {75, 245},       {511, 423},      kSweep, {}, 1.0f},
    {Self::HintOilPanel,  Bob,   {41, 324},       {41, 314},       kBob, {}, 1.0f},
    {Self::HintOilCap,    Bob,   {798, 536},      {798, 526},      kBob, {}, 1.0f},
    {Self::HintOilPour,   Sweep, {794, 520},      {524, 241},      kSweep, {}, 1.0f},
    {Self::HintPlug,      Sweep, {70, 235},       {511, 645},      kSweep, {}, 1.0f},
    {Self::HintPetrolCap, Bob,   {250, 201},      {260, 201},      kBob, -90.0f, 1.0f},
    {Self::HintKnob,      Sweep, {493, 484},      {493, 474},      kSweep, 0.0f, 1.0f},
    {Self::HintDeliver,   Sweep, {47, 302},       {47, 292},       kSweep, 0.0f, 1.0f},
    {Self::HintJoystick,  Bob,   {689, 137},      {699, 137},      kBob, -90.0f, 1.0f},
};

// sd_method's played effects (the oil and fuel loops are the scene's own): each particle
// is new, at z 50, emitting for 1 s.
const common::EffectRow kEffects[] = {
    {.step = Self::FxWhoosh, .sounds = {"woosh-02_new.mp3"}, .praise = false},
    {.step = Self::FxDrop, .sounds = {kDrop}, .praise = false},
    {.step = Self::FxDropAgain, .sounds = {kDrop}, .praise = false},
    {.step = Self::FxPartDone, .particle = "bike_part.plist", .at = {471, 283.5f},
     .sounds = {kChange}, .praise = false, .z = 50, .emission = 1.0f},
    {.step = Self::FxPopUpOpens, .sounds = {kPopUpOpen}, .praise = false},
    {.step = Self::FxEngineDone, .particle = "popup_engine.plist", .at = {509, 403},
     .sounds = {kChange}, .praise = false, .z = 50, .emission = 1.0f},
    {.step = Self::FxDust, .sounds = {"item_dust.mp3"}, .praise = false},
    {.step = Self::FxPopUpCloses, .sounds = {kPopUpClose}, .praise = false},
    {.step = Self::FxOilPours, .sounds = {"pour_oil_to_car_new.mp3"}, .praise = false},
    {.step = Self::FxLoadTaken, .particle = "tray_part.plist", .at = {502.5f, 324.5f},
     .sounds = {kChange}, .praise = false, .z = 50, .emission = 1.0f},
    {.step = Self::FxLoadDelivered, .particle = "tray_part.plist", .at = {58, 176},
     .sounds = {kChange}, .praise = false, .z = 50, .emission = 1.0f},
};
// clang-format on

// The frames of the animation() cases, AnimShower to AnimPetrol: pictures, how often over, time per frame.
struct FrameRun {
  // File names in the order they are shown.
  std::vector<const char*> frames;
  // How often the whole list is appended to one animation, not a count after which playing stops:
  // animation() loops the result forever.
  unsigned times;
  // Seconds each picture stays up.
  float perFrame;
};
// Indexed by case number minus AnimShower, so the rows must keep the order of the cases. One round
// lasts pictures x times x perFrame: shower 2 x 1 x 0.2 = 0.4 s, oil 3 x 3 x 0.5 = 4.5 s, petrol 4
// x 2 x 0.5 = 4 s.
const FrameRun kFrameRuns[3] = {
    {{"Shower_Use_Ani_1.png", "Shower_Use_Ani_2.png"}, 1, 0.2f},
    {{"Oil_Bottle_Use_Ani_1.png", "Oil_Bottle_Use_Ani_2.png", "Oil_Bottle_Use_Ani_3.png"}, 3, 0.5f},
    {{"Petrol_Animation_1.png", "Petrol_Animation_2.png", "Petrol_Animation_3.png",
      "Petrol_Animation_4.png"}, 2, 0.5f},
};

// A tool taken with the press, put back at once with its own sound, leaving the hint as it is; one
// with a thumb is carried as its tool (swapped at the first move), parked when let go.
common::ToolRow bikeTool(int waits, const char* loop = nullptr) {
  // waits is the task state in which the tool may be picked up, and a null loop means that it
  // makes no sound while working. Tools that differ in one field can copy this row and change it,
  // as the needle does in bindTools.
  return {.waits = waits, .home = kParked, .back = common::ToolReturn::PutBack, .loop = loop,
          .pickSound = kPress, .backSound = kToolReturn, .swapsOnCarry = true,
          .pickHidesHint = false};
}

}  // namespace

// ---- the touch handlers, block by block ----

// clang-format off
const bike_repair_view::TouchRow bike_repair_view::kTouchRows[] = {
    on(kAnyStep, Began, &Self::touchTopBar),
    // a tool is taken by a touch on it (one not yet due waits off screen); a task waiting for a
    // tap claims the touch
    toolPick(&Self::bottle_, &Self::shampoo_state),
    toolPick(&Self::sponge_, &Self::sponge_state),
    toolPick(&Self::shower_, &Self::shower_state),
    toolPick(&Self::torch_, &Self::weld_state),
    on(&Self::weld_state, Done, Began, &Self::openEngine),
    toolPick(&Self::brush_, &Self::brush_state),
    on(&Self::oil_state, OilPanelWaits, Began, &Self::bringOil),
    on(&Self::oil_state, CapOn, Began, &Self::takeOilCap),
    toolPick(&Self::oil_, &Self::oil_state),
    toolPick(&Self::plug_, &Self::plug_state),
    on(&Self::plug_state, Done, Began, &Self::openPetrol),
    on(&Self::petrol_state, PetrolCapOn, Began, &Self::takePetrolCap),
    on(&Self::petrol_state, PetrolCapOff, Began, &Self::connectPipe),
    on(&Self::drone_task, TaskClosed, Began, &Self::startDrone),
    toolPick(&Self::knob_, &Self::knob_state),
    on(&Self::knob_state, Done, Began, &Self::openSeat),
    toolPick(&Self::needle_, &Self::needle_state),
    // the first held tool works
    on(kAnyStep, Moved, &Self::keepTouchPoint),
    toolCarry(&Self::bottle_, &Self::shampoo_state),
    on(&Self::shampoo_state, BottleHeld, Moved, &Self::dragBottle),
    toolCarry(&Self::sponge_, &Self::sponge_state),
    on(&Self::sponge_state, Held, Moved, &Self::foam),
    toolCarry(&Self::shower_, &Self::shower_state),
    on(&Self::shower_state, Held, Moved, &Self::rinse),
    toolCarry(&Self::torch_, &Self::weld_state),
    on(&Self::weld_state, Held, Moved, &Self::weld),
    toolCarry(&Self::brush_, &Self::brush_state),
    on(&Self::brush_state, Held, Moved, &Self::brushEngine),
    toolCarry(&Self::oil_, &Self::oil_state),
    on(&Self::oil_state, OilHeld, Moved, &Self::carryOil),
    toolCarry(&Self::plug_, &Self::plug_state),
    on(&Self::plug_state, Held, Moved, &Self::carryPlug),
    toolCarry(&Self::knob_, &Self::knob_state),
    on(&Self::knob_state, Held, Moved, &Self::steerDrone),
    toolCarry(&Self::needle_, &Self::needle_state),
    on(&Self::needle_state, Held, Moved, &Self::sew),
    // every held tool returns
    on(kAnyStep, Ended, &Self::keepTouchPoint),
    toolRelease(&Self::bottle_, &Self::shampoo_state),
    toolRelease(&Self::sponge_, &Self::sponge_state),
    toolRelease(&Self::shower_, &Self::shower_state),
    toolRelease(&Self::torch_, &Self::weld_state),
    toolRelease(&Self::brush_, &Self::brush_state),
    toolRelease(&Self::oil_, &Self::oil_state),
    toolRelease(&Self::plug_, &Self::plug_state),
    toolRelease(&Self::knob_, &Self::knob_state),
    toolRelease(&Self::needle_, &Self::needle_state),
};
// clang-format on

// ---- construction ----

engine::Scene* bike_repair_view::createScene() {
  return common::makeActivityScene<bike_repair_view>();
}

// The build order matters, because later steps bind nodes that earlier ones create: the sprites
// come first, then the bar and its tasks, then the tools, and startScene moves the tray and bottle
// last. Returns false without building anything if the base layer fails.
bool bike_repair_view::init() {
  if (!Layer::init()) return false;
  frame_ = common::frames::kHome;
  frame_.topBar.home = {46, 673};
  frame_.topBar.more = {137, 673};
  frame_.topBar.nextParked = {2280, 673};
  frame_.topBar.z = 30;
  frame_.topBar.homeClick = kButtonSound;
  frame_.topBar.moreClick = kButtonSound;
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
  // Queued as an action instead of called directly, because the hint hand it shows is built only
  // further down. The shampoo hint follows when the bottle reaches the tray.
  runAction(call([this] { pointing_hand_hint(HintTank); }));
  tool_tray = addSprite(this, "Panel.png", kTrayOut);
  buildWash();
  buildEngine();
  buildPetrol();
  hint_.build(this, {.image = kHintHand, .at = {529, 492}, .rotation = 0.0f, .z = 0,
                     .flippedY = true, .visible = true});
  // Has to follow buildWash and buildEngine: the tasks bound in it take the rings, bubbles, spray
  // points, dirt pictures, brush and torch tip by pointer.
  buildBar();
  buildDrone();
  buildSeat();
  // Has to follow buildDrone and buildSeat as well, since it binds the joystick knob, the needle
  // and the needle's tip.
  bindTools();
  startScene();
  buildTopBar();
  placeIconAdCorner();
  listenToTouchesAndKeys();
  return true;
}

// Lays down the background, the bike's parts and the three mud patches.
void bike_repair_view::buildBike() {
  garage_skeleton = engine::SkeletonNode::createWithJsonFile("Garage_Background.json",
                                                             "Garage_Background.atlas", 1.0f);
  // If the skeleton files cannot be loaded the scene simply goes on without the animated
  // background.
  if (garage_skeleton) {
    garage_skeleton->setPosition(506.0f, 0.000159f - 2.0f);
    addChild(garage_skeleton, 0);
    garage_skeleton->setAnimation(0, "animation", true);
    // Plays the looping background at a fifth of its normal speed.
    garage_skeleton->setTimeScale(0.2f);
  }
  bike_part_2 = addSprite(this, "Bike_Part_Use_2.png", {512, 383});
  silencer = addSprite(this, "Band_Silencer.png", {506, 384});
  bike_part_1 = addSprite(this, "Bike_Part_Use_1.png", {512, 383});
  bike_light = addSprite(this, "Sport_Bike_Light.png", {512, 383});
  // The loop counter is a member, not a local, so it is left at 4 afterwards. It counts from 1 to
  // match the picture names, hence the minus 1 on each array index: Mud_Dirt_use_1.png goes to
  // mud[0] at kMudAt[0].
  for (scan_index = 1; scan_index <= 3; ++scan_index) {
    const std::string image = "Mud_Dirt_use_" + std::to_string(scan_index) + ".png";
    auto* m = addSprite(this, image, {1200, 2000});
    if (m) m->setPosition(kMudAt[scan_index - 1]);
    mud[size_t(scan_index - 1)] = m;
  }
}

// Creates what the shampoo, sponge and shower steps need. The tools and panels start at negative
// x, beyond the left edge, while rings, foam patches and bubbles are put at their table positions
// at once.
void bike_repair_view::buildWash() {
  for (size_t k = 0; k < 4; ++k) {
    auto* ring = addSprite(this, "indicator_round.png", {-200, 95}, 0, 0.7f);
    ring->setPosition(kRings[k]);
    // One full turn a second, without end; the rotation belongs to the ring, so no other code has
    // to drive it.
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
  // The anchor is at the left edge, nine tenths of the way up, so the position given to the shower
  // head is that of this point and not of its centre. Changing it would shift the head against the
  // water and spray points carried with it.
  shower_head = addSprite(this, "Shower_Use.png", {-500, 182}, 0, {0.0f, 0.9f});
  // The two spray points are what rinses the bubbles, not the shower picture itself. They are
  // parked until the shower carries them.
  spray_point_a = addHitSprite(this, kParked, 0.7f, 0.7f, 0, 0.0f, kHintHand);
  spray_point_b = addHitSprite(this, kParked, 0.7f, 0.7f, 0, 0.0f, kHintHand);
  shower_water = addSprite(this, "Shower_Use_Ani_1.png", {-200, 182});
}

// Creates the welding tools and everything in the engine pop-up. Depth keeps the pop-up in order:
// the backdrop at 20, the panel at 21, the dirt at 22, the panels and oil parts at 23, and the
// brush at 24 so that it passes over the dirt.
void bike_repair_view::buildEngine() {
  welding_panel = addSprite(this, "Welding_Panel.png", {-200, 169.2f});
  weld_target_ring = addSprite(this, "indicator_round.png", {411.9f, 163.2f}, 0, 0.7f);
  // Hidden but already turning, so making it visible is all that is needed later.
  weld_target_ring->setVisible(false);
  weld_target_ring->runAction(repeatForever(rotateBy(1.0f, 360.0f)));
  welding_torch = addSprite(this, "Welding_Use.png", kParked, 0, {0.15f, 0.3f});
  torch_tip_hit = addHitSprite(this, kParked, 0.5f, 0.5f, 0, 0.0f, kHintHand);
  welding_particle = common::spawnParticle(this, "welding_particle.plist", kParked, 1.0f, 0);
  engine_hit = addHitSprite(this, {501, 222}, 0.5f, 0.5f, 0, 0.0f, kHintHand);
  popup_backdrop = addSprite(this, "Pop_Engine_bg.png", {512, 384}, 20, 0.0f);
  engine_popup = addSprite(this, "Engine_Pop_Panel.png", {512, 384}, 21, 0.0f);
  for (size_t k = 0; k < 3; ++k) {
    const std::string image = "Dirt_Step_" + std::to_string(k + 1) + ".png";
    dirt_steps[k] = addSprite(this, image, kDirtAt[k], 22, {0.5f, 0.5f}, false);
  }
  brush_panel = addSprite(this, "Engine_Clean_Brush_Panel.png", {-200, 181}, 23);
  brush_tool = addSprite(this, "Engine_Clean_Brush_Use.png", kParked, 24);
  dust_particle = common::spawnParticle(this, "dust_part.plist", kParked, 1.0f, 23);
  // With an endless duration the dust never runs out between strokes; it is taken out of view by
  // parking it, not by stopping it. The particle is null if its file failed to load, hence the
  // checks wherever it is used.
  if (dust_particle) dust_particle->setDuration(engine::ParticleSystem::kDurationInfinity);
  oil_panel = addSprite(this, "Oil_Bottle_Panel.png", {-200, 181}, 23);
  // Anchored at the middle of its bottom edge, so a change of height leaves the base at y 68 and
  // moves only the surface. It starts fully transparent.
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

// Creates the fuel step: the touch area on the bike, the pop-up, and the pipe, stream, bottle and
// covers shown over it.
void bike_repair_view::buildPetrol() {
  petrol_hit = addHitSprite(this, {522.5f, 391}, 1.0f, 1.0f, 0, 0.0f, kHintHand);
  petrol_popup = addSprite(this, "Petrol_Tank_Pop_Panel.png", {522, 402}, 20, 0.0f);
  // A child of the pop-up, unlike its neighbours: the position is in the pop-up's own coordinates,
  // it moves and scales with the pop-up, and its depth of 24 ranks it only among the pop-up's
  // children.
  pipe_panel = addSprite(petrol_popup, "Pipe_Panel.png", {242.5f, 511}, 24);
  // Anchored at its top right corner and scaled to nothing below, so enlarging it makes the pipe
  // grow down and to the left from that corner.
  filler_pipe = addSprite(this, "Petrol_Pipe_Use.png", {393.5f, 600.5f}, 24, {1.0f, 1.0f});
  filler_pipe->setScale(0.0f);
  petrol_stream = addSprite(this, "Petrol_Animation_1.png", {315, 443}, 24, {0.5f, 0.5f}, false);
  tank_top = addSprite(this, "Petrol_Tank_top_part.png", {513, 383}, 26, {0.5f, 0.5f}, false);
  petrol_bottle = addSprite(this, "Petrol_Bottle_Use.png", {1500, 187}, 21);
  bottle_cut_part = addSprite(this, "Petrol_Bottle_Cut_Part.png", {425, 187}, 30, {0.5f, 0.5f}, false);
  tank_cover = addSprite(this, "Petrol_Tank_Cover_1.png", {1500, 297.5f}, 22);
  drone_popup = addSprite(this, "Petrol_Tank_Pop_Panel_8.png", {512, 384}, 22, 0.0f);
}

// Builds the one progress bar and binds the rub tasks to it. Foaming, rinsing, brushing and
// welding all write to the same bar, so each relies on zero_pg having emptied it beforehand.
void bike_repair_view::buildBar() {
  barPanel_.build(this, {.panel = kBarPanelBack,
                         .bar = kBarFill,
                         .top = kBarPanelTop,
                         .parked = kBarOut,
                         .shown = kBarIn,
                         .z = 20,
                         .barAt = {8, 0},
                         .barAnchor = {0.1f, 0.0f},
                         .midpoint = {1.0f, 0.0f},
                         .changeRate = {0.0f, 1.0f},
                         .topAt = {43, 156},
                         .ease = common::BarEase::BackOut});
  // Pouring shows no progress, so it gets no bar.
  pouring_.bind({.onePatch = true}, {pour_rings.begin(), pour_rings.end()}, nullptr, &bottle_);
  // The task is full at 95 and the bar is then set to 100, so the player need not hunt for the
  // last few spots.
  brushing_.bind({.share = 2.0 / 15.0, .floor = 4, .fullAt = 95.0f, .latchTo = 100.0f,
                  .wakes = common::LoopWake::EachPatch},
                 {dirt_steps.begin(), dirt_steps.end()}, stage_bar(), brush_tool, &brush_.loop());
  brushing_.placesAtHead(dust_particle);
  // Each bubble foamed once (40 fill the bar), then each rinsed once by either spray point (all 45
  // make 90).
  const std::vector<engine::Node*> bubbleNodes(bubbles.begin(), bubbles.end());
  // Foaming can finish with five bubbles untouched, because 40 x 2.5 already makes 100.
  foaming_.bind({.share = 2.5, .latchTo = 100.0f, .wakes = common::LoopWake::EachPatch},
                bubbleNodes, stage_bar(), &sponge_);
  // Full at 90 because that is the most the bubbles can give: 45 x 2. A limit of 100 could not be
  // reached, so a change in the number of bubbles needs a new share or limit here.
  rinsing_.bind({.share = 2.0, .fullAt = 90.0f, .latchTo = 90.0f, .wakes = common::LoopWake::EachPatch},
                bubbleNodes, stage_bar(), &shower_);
  rinsing_.meetBy({spray_point_a, spray_point_b});
  // Each move of the torch's tip over the seam adds half a percent to the bar.
  welding_.bind({.kind = common::RubKind::Count, .share = 0.5, .latchTo = 100.0f}, {weld_target_ring},
                stage_bar(), torch_tip_hit, nullptr);
}

// Creates the drone, its joystick, the three loads and the boxes used for contact. The loads exist
// three times over: once as free objects and once for each side of the drone.
void bike_repair_view::buildDrone() {
  drone_panel = addSprite(this, "Panel.png", kTrayOut, 22);
  for (size_t k = 0; k < 3; ++k) {
    const std::string image = "Obj_Use_" + std::to_string(k + 1) + ".png";
    drone_objects[k] = addSprite(this, image, {1200, 2000}, 22);
  }
  joystick_base = addSprite(this, "Drone_Control_Use.png", {1500, 190}, 22);
  joystick_knob = addSprite(this, "Drone_Control_Button.png", {1500, 133.5f}, 22);
  drone = addSprite(this, "Drone_Use.png", {1500, 490.5f}, 23);
  claw_box_left = addHitSprite(this, {115.5f, 11}, 1.0f, 1.0f, 25, 0.0f, kHitBox);
  claw_box_right = addHitSprite(this, {115.5f, 11}, 1.0f, 1.0f, 25, 0.0f, kHitBox);
  for (size_t k = 0; k < 3; ++k) {
    const std::string image = "Obj_Use_" + std::to_string(k + 1) + ".png";
    // Children of the drone, so they fly along with it, and their positions are in its own
    // coordinates. They start hidden; showing the one with the load's index makes the drone appear
    // to hold it.
    carried_left[k] = addSprite(drone, image, {109, 6.5f}, 0, {0.5f, 0.5f}, false);
  }
  for (size_t k = 0; k < 3; ++k) {
    const std::string image = "Obj_Use_" + std::to_string(k + 1) + ".png";
    carried_right[k] = addSprite(drone, image, {198, 12}, 0, {0.5f, 0.5f}, false);
  }
  drone_start_box = addHitSprite(this, {0, 0}, 524.0f, 395.5f, 0, 0.0f, kHitBox);
  pickup_zone = addHitSprite(this, {507, 317.5f}, 1.0f, 1.0f, 25, 0.0f, kHitBox);
  // Neither a bar nor a tool nor a loop sound belongs to this task; contact comes from the two
  // claw boxes set next, either of which may meet a load.
  loads_.bind({.onePatch = true}, {drone_objects.begin(), drone_objects.end()}, nullptr, nullptr, nullptr);
  loads_.meetBy({claw_box_left, claw_box_right});
}

// Creates the seat pop-up, the needle and the stitching aids, most of them hidden or off screen
// for now.
void bike_repair_view::buildSeat() {
  seat_start_box = addHitSprite(this, {383, 381}, 0.5f, 0.5f, 0, 0.0f, kHintHand);
  seat_popup = addSprite(this, "Seat_Stiches_Pop_Panel.png", {383, 381}, 22, 0.0f);
  seat_closeup = addSprite(this, "Seat_Use.png", {473, 493.5f}, 22, {0.5f, 0.5f}, false);
  needle_panel = addSprite(this, "Stich_panel.png", {1500, 219}, 22);
  needle = addSprite(this, "Stich_Use.png", kParked, 22);
  // Hint 0 is placed at the origin and the first entry of kRoundHintAt is not read; the others
  // take the entry with their own index.
  for (size_t k = 0; k < size_t(kStitchPoints); ++k)
    stitch_hints[k] = addSprite(this, "Round_Hint_1.png", k == 0 ? Vec2{} : kRoundHintAt[k], 22,
                                {0.5f, 0.5f}, false);
  // Two drawing nodes, so that either can be cleared and redrawn without wiping the other. Both
  // lie at 25, above the seat picture at 22.
  stitch_lines = engine::DrawNode::create();
  addChild(stitch_lines, 25);
  stitch_band = engine::DrawNode::create();
  addChild(stitch_band, 25);
  for (size_t k = 0; k < size_t(kStitchPoints); ++k)
    stitch_points[k] = addHitSprite(this, kStitchAt[k], 0.2f, 0.2f, 25, 0.0f, kHitBox);
  needle_tip = addHitSprite(this, kParked, 1.0f, 1.0f, 50, 0.0f, kHitBox);
  // Must hold this value before the needle is used: releaseIf in bindTools lets the needle go back
  // only in this phase.
  stitch_phase = BeforeFirstPoint;
}

// Ties each tool to its sprites and adds what is special about it: extra conditions for picking it
// up, nodes carried beside it, and actions on pick and release. The pulsing tools stop pulsing
// while held and start again when let go.
void bike_repair_view::bindTools() {
  bottle_.bind(bikeTool(BottleReady), shampoo_bottle);
  // Checked in addition to the waiting state: once shampoo_count reaches kShampooClosed the bottle
  // can no longer be taken.
  bottle_.pickIf([this] { return shampoo_count < kShampooClosed; });
  bottle_.onPick([this] {
    // Ends everything running on the bottle, not just the pulse; a slide-in still under way would
    // stop too, along with the hint call queued behind it.
    shampoo_bottle->stopAllActions();
    shampoo_bottle->setOpacity(kTaken);
  });
  bottle_.onRelease([this] {
    shampoo_bottle->setOpacity(kResting);
    common::pulseForever(shampoo_bottle);
  });
  sponge_.bind(bikeTool(Free, "soap_rubbing_new.mp3"), sponge);
  sponge_.onPick([this] { sponge->stopAllActions(); });
  sponge_.onRelease([this] { common::pulseForever(sponge); });
  shower_.bind(bikeTool(Free, "shower_new_1.mp3"), shower_head, shower_panel);
  // The offsets keep water and spray points fixed against the carried head. With the head at (300,
  // 500) the water is at (840, 245) and the spray points are at (500, 510) and (600, 450).
  shower_.carriesBeside(shower_water, {540, -255});
  shower_.carriesBeside(spray_point_a, {200, 10});
  shower_.carriesBeside(spray_point_b, {300, -50});
  shower_.onPick([this] { runAction(call([this] { animation(AnimShower); })); });
  shower_.onRelease([this] { shower_water->setPosition(kParked); });
  torch_.bind(bikeTool(Free, "fire_burning_new.mp3"), welding_torch, welding_panel);
  torch_.carriesBeside(torch_tip_hit, {-130, 100});
  torch_.carriesBeside(welding_particle, {-150, 130});
  // Parked on the pick as well as on release, so the flame appears only once the torch is carried.
  torch_.onPick([this] { if (welding_particle) welding_particle->setPosition(kParked); });
  torch_.onRelease([this] { if (welding_particle) welding_particle->setPosition(kParked); });
  brush_.bind(bikeTool(Free, "brush_new.mp3"), brush_tool, brush_panel);
  brush_.onRelease([this] { if (dust_particle) dust_particle->setPosition(kParked); });
  oil_.bind(bikeTool(CapOff), oil_bottle);
  // The state alone is not enough: the bottle also stays put until oil_uncapped is set.
  oil_.pickIf([this] { return oil_uncapped; });
  plug_.bind(bikeTool(Free), plug_tool, plug_panel);
  plug_.onPick([this] {
    // The outline fades down to 150 and back to 255, 0.3 s each way, to show where the plug
    // belongs. It goes on until the outline's actions are stopped.
    plug_outline->runAction(repeatForever(sequence(fadeTo(0.3f, 150), fadeTo(0.3f, 255))));
  });
  plug_.onRelease([this] { plug_tool->setVisible(false); });
  common::ToolRow needleRow = bikeTool(Free);
  needleRow.headOffset = kNeedleTipOffset;
  needle_.bind(needleRow, needle, needle_panel, needle_tip);
  // The needle waits for the pop-up at its full scale; once sewing, a release keeps it held.
  needle_.pickIf([this] { return seat_open; });
  needle_.releaseIf([this] { return stitch_phase == BeforeFirstPoint; });
  // Does not use bikeTool, because the knob has no panel picture: it is moved itself and snaps
  // back to kKnobRest without a return sound.
  knob_.bind({.home = kKnobRest, .back = common::ToolReturn::Snap, .pickSound = "general_click.mp3",
              .backSound = nullptr, .pickHidesHint = false},
             joystick_knob);
  // A point out of reach gives back the knob's present position, so the knob stays where it is
  // instead of sliding along the rim.
  knob_.keepsTo([this](Vec2 p) { return knobInReach(p) ? p : joystick_knob->getPosition(); });
  knob_.onPick([this] {
    joystick_knob->stopAllActions();
    drone_sound.resume();
    // With carrying at 1 no new hint is asked for, and the one on display is left as it is.
    if (carrying != 1) pointing_hand_hint(HintKnob);
  });
}

// The tray and the shampoo bottle come in; the bottle's arrival starts the drag hint.
void bike_repair_view::startScene() {
  tool_tray->runAction(spawn(delay(0.2f), slideIn(kTrayIn), call([this] { sd_method(FxWhoosh); })));
  shampoo_bottle->runAction(sequence(slideIn(kBottleInTray), call([this] { pointing_hand_hint(HintShampoo); })));
  common::pulseForever(shampoo_bottle);
}

// ---- hints, effects, frame animations, praise ----

// Shown at once, also for a sweep, whose motion would show it only at its first frame.
void bike_repair_view::pointing_hand_hint(int hintCase) {
  if (hint_.showFor(hintCase, kHints)) hint_.reveal();
}

// Plays the effect with the given code. Pour codes start or stop a loop sound and return early;
// other codes are looked up in kEffects, and a code with no row does nothing.
void bike_repair_view::sd_method(int effect) {
  // The oil's and the fuel's pour loops: started and stopped by their own codes.
  struct PourLoop {
    int starts, stops;
    common::LoopSound* loop;
    const char* file;
  };
  // The loop members do not follow the names of the codes: the oil codes drive liquid_sound, while
  // the fuel codes drive oil_sound. Keep start and stop of a pair in one row, or a loop would be
  // left running.
  const PourLoop pours[] = {{FxOilStarts, FxOilStops, &liquid_sound, "pour_liquid_new.mp3"},
                            {FxFuelStarts, FxFuelStops, &oil_sound, "pour_oil_to_car_new.mp3"}};
  for (const PourLoop& pour : pours) {
    if (effect == pour.stops) return pour.loop->stop();
    if (effect != pour.starts) continue;
    pour.loop->start(pour.file, false);
    return pour.loop->resume();
  }
  // The effects whose new particle the scene keeps, and where.
  const std::pair<int, engine::ParticleSystem**> keeps[] = {{FxPartDone, &effect_particle},
                                                            {FxEngineDone, &effect_particle},
                                                            {FxLoadTaken, &tray_particle},
                                                            {FxLoadDelivered, &tray_particle}};
  for (const common::EffectRow& row : kEffects) {
    if (row.step != effect) continue;
    // Comparing sparkle_ before and after the call tells whether the row made a particle. FxDrop
    // has only a sound, so the pointer is unchanged and the kept particles are not overwritten;
    // FxLoadTaken makes one, which is stored in tray_particle.
    engine::ParticleSystem* before = sparkle_;
    playEffectRow(row);
    if (sparkle_ == before) return;
    for (const auto& [code, keeper] : keeps)
      if (code == effect) *keeper = sparkle_;
    return;
  }
}

// Loops the frames of a case on that case's node. The range check guards both array accesses,
// which share one index: AnimPetrol gives 2, hence the third run and petrol_stream. This needs the
// case numbers to be consecutive.
void bike_repair_view::animation(int animationCase) {
  if (animationCase < AnimShower || animationCase > AnimPetrol) return;
  const FrameRun& run = kFrameRuns[animationCase - AnimShower];
  engine::Sprite* const nodes[] = {shower_water, oil_pour, petrol_stream};  // by case, as the runs
  engine::Sprite* node = nodes[animationCase - AnimShower];
  if (!node) return;
  engine::Animation* frames = engine::Animation::create();
  // Repeats the list inside a single animation: petrol's 4 pictures added twice give 8 frames.
  for (unsigned t = 0; t < run.times; ++t)
    for (const char* frame : run.frames) frames->addSpriteFrameWithFile(frame);
  frames->setDelayPerUnit(run.perFrame);
  // show() comes first because petrol_stream is created hidden. The loop has no end of its own, so
  // whoever wants it to stop must stop the node's actions.
  node->runAction(repeatForever(sequence(show(), animate(frames))));
}

// Nothing here is drawn by chance in this method itself: it hands over to the praise player. The
// unused float is required by the scheduler, which passes the elapsed time.
void bike_repair_view::random(float) { common::playPraise(frame_.praise); }

void bike_repair_view::praiseAfterDelay(float seconds) {
  scheduleOnce(ENGINE_SEL(bike_repair_view::random), seconds);
}

// Clears the bar and the welding flag together, so that a full bar from one task is not taken for
// progress in the next. Does nothing to the bar if there is none yet.
void bike_repair_view::zero_pg() {
  if (stage_bar()) stage_bar()->setPercentage(0.0f);
  weldBarFull_ = false;
}

// Halts a slide where it stands, so that a following move does not compete with it for the tray's
// position.
void bike_repair_view::tray_method() { tool_tray->stopAllActions(); }

// Only builds the action; the caller runs it on the node it wants moved. With whoosh the sound
// starts together with the slide, because spawn runs both at once.
engine::ActionPtr bike_repair_view::trayMove(Vec2 to, bool out, bool whoosh) {
  engine::ActionPtr move = out ? slideOut(to) : slideIn(to);
  if (!whoosh) return move;
  return spawn(move, call([this] { sd_method(FxWhoosh); }));
}

// The bar frame slides out (then the bar is emptied) or in.
engine::ActionPtr bike_repair_view::barMove(Vec2 to, bool out) {
  if (!out) return slideIn(to);
  // Emptied only after the slide has ended, so the bar is not seen dropping to zero while still on
  // screen.
  return sequence(slideOut(to), call([this] { zero_pg(); }));
}

