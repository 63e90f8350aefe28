/*
 * Sets up the car repair level and steers its play from tables. init creates the sprites,
 * particles and touch targets up front, with parts for later stages parked off screen, hidden or
 * transparent, so that a stage has only to move, show or fade them. The shared step_ ties it
 * together: kTouchRows names the methods that answer a touch at a step, kHints holds the hand's
 * path for it, and setStepLater moves it on after a wait. The builders have to run before
 * bindTools, which hands their sprites to the tools. Delayed work goes through later as actions on
 * the layer.
 */
#include "home/Car_Repairing.h"

#include <span>

#include "base/globals.h"
#include "home/Car_RepairingParts.h"

using namespace car;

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
// The dots stand in tracing order round a closed outline: the last, (425.46, 445.20), lies about
// 38 from the first, (387.61, 447.60), where the trace closes. Reordering them changes the route
// the nib has to follow. The list must hold kShape2Dots points, since any left out would silently
// become (0, 0).
const Vec2 Car_Repairing::kShape2[kShape2Dots] = {
    {387.61f, 447.60f}, {386.70f, 486.00f}, {387.61f, 529.20f}, {393.92f, 584.40f},
    {433.58f, 592.80f}, {471.44f, 592.80f}, {509.30f, 591.60f}, {548.06f, 590.40f},
    {585.01f, 582.00f}, {606.65f, 544.80f}, {621.97f, 502.80f}, {636.39f, 452.40f},
    {593.13f, 446.40f}, {549.86f, 445.20f}, {509.30f, 445.20f}, {466.93f, 445.20f},
    {425.46f, 445.20f},
};
// Left, top, right and bottom of a small ring centred near (286, 143); wheel_hit is placed inside
// the same ring.
const Vec2 Car_Repairing::kScrewAt[4] = {
    {258.30f, 142.60f}, {286.24f, 168.00f}, {313.28f, 142.60f}, {286.24f, 121.00f}};
// Ends 1 and 4, 2 and 5, 3 and 6 are the three pairs.
const Vec2 Car_Repairing::kWireHome[6] = {
    {540.85f, 463.20f}, {470.54f, 462.00f}, {426.37f, 501.60f},
    {513.80f, 270.00f}, {411.04f, 235.20f}, {480.45f, 265.20f}};
// Spaced 200 apart and centred on x = 512. buildFinishStages takes only the x from here and parks
// each can far below its place.
const Vec2 Car_Repairing::kCanAt[5] = {
    {112.0f, 124.8f}, {312.0f, 124.8f}, {512.0f, 124.8f}, {712.0f, 124.8f}, {912.0f, 124.8f}};

namespace {

// Loaded in init so that the first play of a sound doesn't have to wait for its file. The names
// are passed on unchanged, so their spelling has to match the sound files exactly.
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


// Bob: 0.5 s by the offset of the hand's turn and back; drag: 1 s to the target, hidden, 0.5 s back.
HintRow bob(int step, Vec2 from, float rotation) {
  // A turn of 180 bobs down, a negative one left and any other right: the DrillWaits hand goes
  // from y 242.40 to 232.40 and back. The test for 180 comes first and is exact, so -180 would
  // count as negative and bob left.
  const Vec2 by = rotation == 180.0f ? Vec2(0, -10) : rotation < 0 ? Vec2(-10, 0) : Vec2(10, 0);
  return {step, HintKind::Bob, from, from + by, {.move = 0.5f, .back = 0.5f}, rotation};
}
// Here rotation only turns the hand and has no say in its path, so rows with 180 and -180 both run
// straight between the two given points.
HintRow drag(int step, Vec2 from, Vec2 to, float rotation) {
  return {step, HintKind::Drag, from, to, {.move = 1.0f, .back = 0.5f}, rotation};
}

using C = Car_Repairing;
// Rows are keyed by step, with no step listed twice; steps such as Tracing1 and PipeWaits have
// none. The Wiring row shows just the first pair: its path runs from near wire end 1 at (540.85,
// 463.20) to near end 4 at (513.80, 270.00).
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

}  // namespace

// ---- the step table: each row acts at its step, in this order ----

// clang-format off
const Car_Repairing::TouchRow Car_Repairing::kTouchRows[] = {
    on(kAnyStep, Began, &Car_Repairing::touchTopBar),
    // wheel and nail
    toolPick(&Car_Repairing::drill_),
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
    toolPick(&Car_Repairing::crackedGlass_),
    toolPick(&Car_Repairing::newGlass_),
    on(Turn1Waits, Began, &Car_Repairing::turnHandle),
    on(Turn2Waits, Began, &Car_Repairing::turnHandle),
    on(Turn3Waits, Began, &Car_Repairing::lastHandleTurn),
    on(LightWaits, Began, &Car_Repairing::openLight),
    on(Wiring, Began, &Car_Repairing::pickWireEnd),
    on(DoorWaits, Began, &Car_Repairing::openDoor),
    // tracing
    toolPick(&Car_Repairing::marker_),
    // cutting, spraying, colour, fuel
    toolPick(&Car_Repairing::cutter_),
    on(Cut2Waits, Began, &Car_Repairing::tapCutter),
    on(Cut3Waits, Began, &Car_Repairing::tapCutter),
    on(Cut5Waits, Began, &Car_Repairing::tapCutter),
    toolPick(&Car_Repairing::spray_),
    on(ColourWaits, Began, &Car_Repairing::colourCar),
    on(ColourWaits, Began, &Car_Repairing::pressDone),
    toolPick(&Car_Repairing::pipe_),

    toolCarry(&Car_Repairing::marker_),
    on(Tracing2, Moved, &Car_Repairing::traceShape2),
    on(Tracing1, Moved, &Car_Repairing::traceShape1),
    toolCarry(&Car_Repairing::drill_),
    on(DrillHeld, Moved, &Car_Repairing::drillScrew),
    toolCarry(&Car_Repairing::pliers_),
    toolCarry(&Car_Repairing::reamer_),
    toolCarry(&Car_Repairing::strip_),
    toolCarry(&Car_Repairing::knife_),
    toolCarry(&Car_Repairing::crackedGlass_),
    toolCarry(&Car_Repairing::newGlass_),
    on(Wiring, Moved, &Car_Repairing::dragWireEnds),
    toolCarry(&Car_Repairing::cutter_),
    toolCarry(&Car_Repairing::spray_),
    on(Spraying, Moved, &Car_Repairing::sprayCar),
    toolCarry(&Car_Repairing::pipe_),

    toolRelease(&Car_Repairing::drill_),
    toolRelease(&Car_Repairing::pliers_),
    toolRelease(&Car_Repairing::reamer_),
    toolRelease(&Car_Repairing::strip_),
    toolRelease(&Car_Repairing::knife_),
    toolRelease(&Car_Repairing::crackedGlass_),
    toolRelease(&Car_Repairing::newGlass_),
    on(Wiring, Ended, &Car_Repairing::releaseWireEnds),
    on(Wiring, Ended, &Car_Repairing::testWiringDone),
    toolRelease(&Car_Repairing::cutter_),
    toolRelease(&Car_Repairing::spray_),
    toolRelease(&Car_Repairing::pipe_),
};
// clang-format on

std::span<const common::HintRow> Car_Repairing::hintTable() { return kHints; }

// ---- building ----

engine::Scene* Car_Repairing::createScene() { return common::makeActivityScene<Car_Repairing>(); }

// Gives false only when the base layer fails to start. The frame settings are filled in before the
// builders because buildGarageAndCar lays out the top bar and the icon corner, the latter straight
// from frame_.
bool Car_Repairing::init() {
  if (!Layer::init()) return false;
  // Starts from the shared home layout and then replaces the positions that differ on this screen.
  frame_ = common::frames::kHome;
  frame_.topBar.home = {875.0f, 709.0f};
  frame_.topBar.more = {975.0f, 709.0f};
  frame_.topBar.nextParked = {1500.0f, 608.0f};
  frame_.iconAd.frameAt = {75.0f, 661.0f};
  frame_.iconAd.adAt = {75.0f, 671.0f};
  next_ = {&Which_Level_Home, 6};
  hintRows_ = kHints;
  // Row order matters where rows share a step. A tool's carry row stands before the row that uses
  // it, as with drill_ and drillScrew, so the tool has followed the finger before its contact is
  // tested. Likewise releaseWireEnds comes before testWiringDone, which then judges the ends as
  // the release left them.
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
  // The hand is created at the very point where the DrillWaits row starts.
  hint_.build(this, {.image = kHintHand, .at = {927.55f, 242.40f}, .rotation = 0.0f, .z = 20});
  buildParticles();
  // Must follow all the builders, buildParticles included: the tools and the wire group receive
  // plain pointers, which stay null until the sprites and sparks exist.
  bindTools();
  // One second is also the time the drill takes to slide in, so the hand doesn't point at an empty
  // place.
  hintLater(1.0f);
  playOnce(kPopUpOpen);
  // Input is switched on last, when the tools already have their sprites and callbacks.
  listenToTouchesAndKeys();
  return true;
}

// Broken and repaired versions of the wheel and of the window share one position each, so a repair
// can swap them without a jump. The two lights don't: the cracked one stands at x = 847.32 and the
// other at 774.31, so moving one is no guide for the other.
void Car_Repairing::buildGarageAndCar() {
  garage_skeleton =
      engine::SkeletonNode::createWithJsonFile("Garage_Background.json", "Garage_Background.atlas");
  // If the skeleton can't be loaded the level is still built, just without its animated backdrop.
  if (garage_skeleton) {
    garage_skeleton->setPosition({506.0f, -1.999841f});
    addChild(garage_skeleton, 0);
    garage_skeleton->setAnimation(0, "animation", true);
    // The looping backdrop runs at a fifth of its normal speed.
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
  // Transparent rather than hidden: such a sprite is revealed by raising its opacity, here up to
  // kFullCoat as the spray covers the car. A hidden sprite needs to be shown instead, so the two
  // kinds can't be revealed the same way.
  white_body = transparent(addSprite(this, "white_spray_car.png", {539.04f, 302.40f}));
  steel_door = transparent(addSprite(this, "steel_door.png", {557.97f, 318.00f}));
}

void Car_Repairing::buildWheelStage() {
  for (size_t k = 0; k < screw.size(); ++k)
    screw[k] = addSprite(this, "screw.png", kScrewAt[k], 0, 0.8f);
  popup_panel = addSprite(this, "popup.png", {512.0f, 384.0f});
  // Zero scale keeps the panel out of sight until it is scaled up. The pointer is tested first
  // because a sprite may be missing.
  if (popup_panel) popup_panel->setScale(0.0f);
  // An x of 1400 lies beyond the right edge of a screen centred on (512, 384); the later tools
  // wait out there too.
  tool_panel = addSprite(this, "car_Panel.png", {1400.0f, 54.00f});
  drill_thumb = addSprite(this, "drill_thumb.png", {1400.0f, 91.20f});
  // The drill is the only tool sent in during setup, since it serves the first step. The easing
  // carries it slightly past x = 910 before it settles.
  run(drill_thumb, easeBackOut(moveTo(1.0f, {910.0f, 91.20f})));
  // Placed where the thumb comes to rest, so changing from one picture to the other shows no jump.
  drill_use = hidden(addSprite(this, "drill_use_ani_1.png", {910.13f, 91.20f}));
  // The image files count from 1 while the array counts from 0, so tyre_nail[0] holds picture 1.
  for (int k = 0; k < 2; ++k)
    tyre_nail[size_t(k)] =
        transparent(addSprite(this, numbered("tyer_in_khilli_%d.png", k + 1), {512.41f, 374.40f}));
  soy_co = transparent(addSprite(this, "soy-co.png", {357.86f, 513.60f}));
  tyre_up = transparent(addSprite(this, "tyer_up.png", {512.41f, 374.40f}));
  nail[0] = transparent(addSprite(this, "khilli_1.png", {480.45f, 400.80f}));
  nail[1] = transparent(addSprite(this, "khilli_2.png", {467.83f, 412.80f}));
  target_ring = hidden(addSprite(this, "circle_2.png", {493.07f, 378.00f}));
  // A one-second cycle: two full turns while growing to 1.1, then two more while shrinking to 0.9.
  // It is started while the ring is hidden, so the ring only needs showing to appear in motion.
  run(target_ring, repeatForever(sequence(spawn(rotateBy(0.5f, 720), scaleTo(0.5f, 1.1f)),
                                          spawn(rotateBy(0.5f, 720), scaleTo(0.5f, 0.9f)))));
  pliers_thumb = addSprite(this, "pakkad_thumb.png", {1386.90f, 57.60f});
  pliers_use[0] = hidden(addSprite(this, "pakkad_use_ani_1.png", {896.90f, 57.60f}));
  // Unlike the first pliers picture, which lies at the tool's resting place, this one already
  // stands at the nail.
  pliers_use[1] = hidden(addSprite(this, "pakkad_use_ani_2.png", {497.58f, 372.00f}));
}

// The thumbs wait at x = 1400 and their in-use pictures at x = 900, so a thumb slid 500 to the
// left meets its counterpart. The knife is the exception in height: 68.4 for the thumb, 139.2 in
// use.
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
  // Waits off the left side, the opposite side from the hand tools.
  air_pump = addSprite(this, "air_pump_ani_2.png", {-500.0f, 195.6f});
}

void Car_Repairing::buildWindowAndWires() {
  cracked_glass = transparent(addSprite(this, "mirror_crack_use.png", {500.3f, 560.4f}));
  // Created 500 to the right of its resting place; bindTools gives the tool (885.1, 129.6) as
  // home, so a change to one needs the same change to the other.
  new_glass = addSprite(this, "mirror_fix_use.png", {1385.1f, 129.6f}, 0, 0.7f);
  door_inside = transparent(addSprite(this, "door.png", {531.8f, 376.8f}));
  window_handle = transparent(addSprite(this, "handle.png", {552.6f, 367.2f}, 0, {0.5f, 0.7f}));
  wire_loose = transparent(addSprite(this, "wire_un_connect.png", {477.7f, 364.8f}));
  const Vec2 joints[3] = {{516.5f, 364.8f}, {439.9f, 374.4f}, {458.6f, 372.0f}};
  // These are only the pictures of the joints. The ends that the finger drags are separate hit
  // sprites, placed from kWireHome.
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
  // The layer owns each node once it is added, so the returned pointer is only borrowed. At z 2
  // the drawing stays below the marker, which sits at z 3.
  auto drawNode = [this] {
    engine::DrawNode* node = engine::DrawNode::create();
    addChild(node, 2);
    return node;
  };
  trace_lines_1 = drawNode();
  trace_band_1 = drawNode();
  // Sprite k stands on point k of the outline, so one index serves both the picture and the
  // tracing order.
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
  // Global order is compared before local order, so the cutter draws over nodes left at global 0.
  // The top of the bar panel uses 2 and therefore still covers it.
  if (cutter_use) cutter_use->setGlobalZOrder(1);
  // Begins beside the first dot of shape 1, at (362.37, 133.20), and stays hidden until there is
  // cutting to show.
  scissor_particle = common::spawnParticle(this, "Pobbet_Scissorparticle.plist", {364.17f, 133.2f}, 1.0f, 0);
  if (scissor_particle) scissor_particle->setVisible(false);
  white_spray_thumb = addSprite(this, "white_spray_thumb.png", {1400.0f, 96.0f});
  white_spray_use = hidden(addSprite(this, "white_spary_use.png", {900.0f, 96.0f}, 0, 0.5f));
  car_color = hidden(addSprite(this, "car_1.png", {539.04f, 302.4f}));
  car_color_open = hidden(addSprite(this, "car_1_Open.png", {278.5f, 285.0f}));
  car_color_close = hidden(addSprite(this, "car_1_Close.png", {278.5f, 285.5f}));
  // The pulse is already running while the button is parked far to the right, so bringing it in
  // takes only a move.
  car_done_button = addSprite(this, "Car_Done_Button.png", {1956.39f, 685.2f});
  common::pulseForever(car_done_button);
  // Each can already has its final x, so only its y has to change, from -500 to 124.8, to bring it
  // to its place in kCanAt.
  for (int k = 0; k < 5; ++k)
    color_sprays[size_t(k)] = addSprite(this, numbered("color_spray_%d.png", k + 1),
                                        {kCanAt[k].x, -500.0f});
  petrol_pipe = addSprite(this, "petrol_pipe.png", {-300.0f, 70.8f});
}

void Car_Repairing::buildBars() {
  // The panel is parked at x = 1200, right of its working place at 975.32. Bar 1 is the one
  // whiteSprayBar reads, so the order of the bars can't be changed freely.
  bars_.build(this, 4,
              {.at = {975.32f, 408.80f},
               .framePark = {1200.0f, 478.80f},
               .z = 0,
               .frameImage = kBarPanelBack,
               .barImage = kBarFill,
               .topImage = kBarPanelTop,
               .topAt = {45.0f, 150.0f},
               .topGlobalZ = 2.0f});
}

void Car_Repairing::buildHitSprites() {
  // One scale is used for both width and height; together with the image it settles how large the
  // contact area is.
  auto hit = [this](Vec2 at, float scale, const char* image = "Next_Button.png") {
    return addHitSprite(this, at, scale, scale, 0, 0.0f, image);
  };
  // The order of adding fixes the pairing: index k belongs with k + 3, so end 0 joins end 3. The
  // home is passed as well as the sprite because the sprite itself gets dragged away.
  for (const Vec2& home : kWireHome) wire_ends_.add(hit(home, 0.5f), home);
  // For the tip sprites this is just a starting point, as they work at a fixed offset from the
  // finger: with kKnifeTip, a finger at (400, 300) puts the knife's tip at (375, 165).
  knife_tip = hit({493.07f, 378.00f}, 0.4f);
  spray_tip = hit({493.07f, 378.00f}, 0.4f);
  // Both nibs use the dots' own image at full scale, so a nib is as large as the dot it has to
  // meet.
  trace_tip_1 = hit({493.07f, 378.00f}, 1.0f, "Dote_2.png");
  trace_tip_2 = hit({493.07f, 378.00f}, 1.0f, "Dote_2.png");
  reamer_tip = hit({896.90f, 57.60f}, 0.45f);
  // A fixed target on the tyre, not a tip; strip_target is another.
  puncture = hit({494.87f, 376.80f}, 0.45f);
  strip_target = hit({482.25f, 388.80f}, 0.5f);
  strip_tip = hit({494.87f, 376.80f}, 0.5f);
  pliers_tip = hit({774.31f, 261.60f}, 1.0f);
  drill_tip = hit({774.31f, 261.60f}, 0.3f);
  wheel_hit = hit({286.65f, 139.20f}, 1.5f);
}

void Car_Repairing::buildParticles() {
  // Each effect is made once and kept hidden, to be shown when needed. A particle that fails to
  // load is passed back as null and leaves the rest of the setup untouched.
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
  // Only the first three wire ends get a spark, one for each pair.
  for (size_t k = 0; k < wire_spark.size(); ++k)
    wire_spark[k] = particle("Wire_Spark.plist", kWireHome[k], 90);
}

// The tools bound to their nodes, stage by stage.
void Car_Repairing::bindTools() {
  // Relies on buildParticles having filled wire_spark; the spark's index is the pair's index.
  for (size_t pair = 0; pair < 3; ++pair) wire_ends_.carriesBesidePair(pair, wire_spark[pair]);
  bindWheelTools();
  bindPatchTools();
  // The cracked glass has no wrong place: any release throws it away.
  crackedGlass_.bind({.waits = CrackedGlassWaits, .back = ToolReturn::Stays,
                      .pickSound = kPickSound, .backSound = kBackSound},
                     cracked_glass);
  crackedGlass_.onPick([this] {
    playOnce("carefull.mp3");
    // Lifts the glass above the car parts, the trace drawings at z 2 and the marker at z 3 while
    // it is carried.
    cracked_glass->setLocalZOrder(5);
  });
  crackedGlass_.onRelease([this] { throwCrackedGlass(); });
  // The position is where a glass let go flies back to, not where the sprite was created.
  newGlass_.bind(carTool(NewGlassWaits, {885.1f, 129.6f}, common::ToolReturn::Fly), new_glass);
  // With a single target, the index passed to the callback tells nothing and is ignored.
  newGlass_.arrivesAt({door_inside}, [this](int) { fitNewGlass(); });
  newGlass_.onPick([this] { new_glass->setLocalZOrder(5); });
  newGlass_.onRelease([this] { hintAfterReturn(); });
  bindPaintTools();
}

// A tool let go: the hint hidden, and shown again once the tool is home.
void Car_Repairing::hintAfterReturn() {
  hideHint();
  hintLater(0.5f);
}

// ---- timing helpers ----

void Car_Repairing::later(float seconds, std::function<void()> fn) {
  // Only one branch of the choice runs, so fn is moved once. Zero or negative seconds leave out
  // the delay. The action runs on the layer, not on a sprite, so stopping a sprite's actions
  // doesn't cancel it.
  runAction(seconds > 0.0f ? delayed(seconds, call(std::move(fn))) : sequence(call(std::move(fn))));
}
// The pointer is captured, not the text, so file has to outlive the wait. A string literal does;
// the buffer of a temporary string would not.
void Car_Repairing::soundLater(float seconds, const char* file) {
  later(seconds, [file] { playOnce(file); });
}
// The hint is chosen when the wait ends, not when this is called, so a step change in between
// decides which one appears.
void Car_Repairing::hintLater(float seconds) {
  later(seconds, [this] { hand_tool_effect(); });
}
// Until the wait is over the old step stays in force, and its touch rows go on answering.
void Car_Repairing::setStepLater(float seconds, int value, bool hint) {
  later(seconds, [this, value, hint] {
    // Set before the hint is asked for, otherwise the hand would show the previous step's row.
    step_ = value;
    if (hint) hand_tool_effect();
  });
}
// Leaves the node hidden at the end, whatever it was before. With wait 0.5 and seconds 2 it
// appears at 0.5 s and vanishes at 2.5 s.
void Car_Repairing::showFor(engine::Node* node, float wait, float seconds) {
  if (wait > 0.0f)
    run(node, sequence(delay(wait), show(), delay(seconds), hide()));
  else
    run(node, sequence(show(), delay(seconds), hide()));
}

// Takes no step number, so step_ has to be up to date before the call.
void Car_Repairing::hand_tool_effect() { showHint(); }

