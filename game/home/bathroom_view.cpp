// The bathroom: construction, the frame, the timed methods and the floor.
#include "home/bathroom_view.h"

#include "base/globals.h"
#include "home/HomeKit.h"

using namespace home;
using namespace common;
using Self = bathroom_view;

namespace {

// init preloads each of these before it builds a node, so their first play need not wait for
// loading.
constexpr const char* kPreloads[] = {
    "amazing.mp3", "awesome.mp3", "perfect.mp3", "fantastic.mp3", "great.mp3", "perfect.mp3",
    "wonderful.mp3", "you_are_very_telented.mp3", "you_have_got_skills.mp3", "excellent.mp3",
    "wow.mp3", "pw_welldone.mp3", "beautiful.mp3", "Change_Sound.mp3", "popup_open.mp3",
    "toilet_flush.mp3", "spray.mp3", "kill_green.mp3", "kill_blue.mp3", "Geams_Kill.mp3",
    "Screw Fitting.mp3", "water-dripping-1.mp3", "Button_Drop_Sound.mp3", "pop_up_close.mp3",
    "soap_rubbing.mp3", "cheer.mp3", "Claping.mp3", "pouring.mp3", "pawder.mp3", "shower.mp3",
    "bee.mp3",
};

constexpr common::FinishParticle kFinishParticles[] = {
    {"Quorvin_Zudaz_Fullscreen.plist", {512, 384}, 0.0f, 10, true},
};
constexpr const char* kFinishSounds[] = {"Claping.mp3", "cheer.mp3"};

// ---- the flies: a leg is a 0.3 s move to a corner (the flip set as it starts; -1 keeps it),
// then a hop there and back, 0.1 s each ----
struct FlyLeg {
  Vec2 to;
  Vec2 hop;
  // Used as three cases: 1 mirrors the sprite, 0 turns it back, and a negative value leaves the
  // flip as the previous leg set it.
  int flip;
};
constexpr Vec2 kK1{249, 422}, kK2{274, 368}, kK3{323, 427};
constexpr Vec2 kSmallFlyStart[3] = {kK1, kK2, kK3};
// Row i belongs to the fly that starts at kSmallFlyStart[i], and its last leg ends at that same
// corner, so repeating the row shows no jump. Fly 0 goes kK1, kK2, kK3, kK1. The three flies start
// one corner apart and share the leg times, so they never head for the same corner together. A lap
// takes 3 x (0.3 + 0.1 + 0.1) = 1.5 s.
constexpr FlyLeg kSmallFlyLoops[3][3] = {
    {{kK2, {275, 380}, 1}, {kK3, {322, 442}, -1}, {kK1, {249, 432}, 0}},
    {{kK3, {322, 442}, 1}, {kK1, {249, 432}, 1}, {kK2, {275, 380}, 0}},
    {{kK1, {249, 432}, 1}, {kK2, {275, 380}, 0}, {kK3, {322, 442}, 1}},
};
// These are the points of kFlyCorner in the header, where big_fly_animation puts the flies before
// starting their loops. Change both together, or the first leg of a loop will start away from its
// corner.
constexpr Vec2 kM1{530, 370}, kM2{428, 228}, kM3{661, 241};
constexpr FlyLeg kBigFlyLoops[3][3] = {
    {{kM2, {428, 247}, 1}, {kM3, {661, 256}, -1}, {kM1, {530, 380}, 0}},
    {{kM3, {661, 256}, 1}, {kM1, {530, 380}, 1}, {kM2, {428, 240}, 0}},
    {{kM1, {530, 380}, 1}, {kM2, {428, 240}, 1}, {kM3, {661, 255}, 0}},
};

// Runs two endless actions side by side on one sprite: the path, built leg by leg, and the wing
// beat, which swaps two pictures every 0.1 s. They are kept apart because the wing beat's period
// has nothing to do with the length of a leg.
void flyAround(Sprite* fly, const FlyLeg (&legs)[3]) {
  std::vector<engine::ActionPtr> loop;
  for (const FlyLeg& leg : legs) {
    if (leg.flip < 0)
      loop.push_back(moveTo(0.3f, leg.to));
    else
      loop.push_back(spawn(moveTo(0.3f, leg.to), flipX(leg.flip == 1)));
    loop.push_back(moveTo(0.1f, leg.hop));
    loop.push_back(moveTo(0.1f, leg.to));
  }
  fly->runAction(repeatForever(sequence(std::move(loop))));
  fly->runAction(repeatForever(animate(frameAnimation({"fly_ani_1.png", "fly_ani_2.png"}, 0.1f))));
}

}  // namespace

// ---- the step table, in the order the touch handlers test their blocks ----
// The three areas keep a state each; their rows read it. No pick or move hands a touch to a later
// row of its own area: each moves its state to one no row of that phase reads.
// clang-format off
const bathroom_view::TouchRow bathroom_view::kTouchRows[] = {
    on(kAnyStep, Began, &Self::touchTopBar),
    on(&Self::floor_state, TubTopWaits, Began, &Self::tapTubTop),
    toolPick(&Self::mop_, &Self::floor_state),
    on(&Self::floor_state, ToysWait, Began, &Self::pickFloatingToy),
    on(&Self::toilet_state, ToiletWaits, Began, &Self::tapToilet),
    on(&Self::toilet_state, ChainWaits, Began, &Self::tapChain),
    toolPick(&Self::spray_, &Self::toilet_state),
    toolPick(&Self::screwdriver_, &Self::toilet_state),
    on(&Self::toilet_state, TankWaits, Began, &Self::tapClosedTank),
    on(&Self::toilet_state, OpenTankWaits, Began, &Self::tapOpenTank),
    on(&Self::toilet_state, LidWaits, Began, &Self::tapLidDown),
    on(&Self::toilet_state, LidUpWaits, Began, &Self::tapLidUp),
    toolPick(&Self::pipe_part_, &Self::toilet_state),
    toolPick(&Self::oil_can_, &Self::toilet_state),
    on(&Self::toilet_state, SinkDoneWaits, Began, &Self::tapSinkDone),
    toolPick(&Self::tank_thumb_, &Self::toilet_state),
    on(&Self::tub_state, TubWaits, Began, &Self::tapTub),
    on(&Self::tub_state, PlugWaits, Began, &Self::tapPlug),
    toolPick(&Self::liquid_bottle_, &Self::tub_state),
    toolPick(&Self::sponge_, &Self::tub_state),
    on(&Self::tub_state, GrimeWaits, Began, &Self::tapGrime),
    toolPick(&Self::jug_, &Self::tub_state),
    toolPick(&Self::powder_, &Self::tub_state),
    on(&Self::tub_state, BowlDoneWaits, Began, &Self::tapBowlDone),
    toolPick(&Self::bubble_bowl_, &Self::tub_state),
    toolPick(&Self::shower_, &Self::tub_state),
    on(&Self::tub_state, PlugInWaits, Began, &Self::tapPlugIn),
    on(&Self::tub_state, FillWaits, Began, &Self::tapShowerToFill),
    on(&Self::tub_state, ToysReturn, Began, &Self::pickTrayToy),

    toolCarry(&Self::mop_, &Self::floor_state),
    on(&Self::floor_state, Mopping, Moved, &Self::rubPuddles),
    on(&Self::floor_state, ToysWait, Moved, &Self::carryToys),
    toolCarry(&Self::spray_, &Self::toilet_state),
    on(&Self::toilet_state, Spraying, Moved, &Self::sprayFlies),
    toolCarry(&Self::screwdriver_, &Self::toilet_state),
    on(&Self::toilet_state, Unscrewing, Moved, &Self::undoScrews),
    toolCarry(&Self::pipe_part_, &Self::toilet_state),
    on(&Self::toilet_state, PipeHeld, Moved, &Self::fitPipePart),
    toolCarry(&Self::oil_can_, &Self::toilet_state),
    on(&Self::toilet_state, {FirstOilHeld, SecondOilHeld}, Moved, &Self::oilPoint),
    toolCarry(&Self::tank_thumb_, &Self::toilet_state),
    on(&Self::toilet_state, Screwing, Moved, &Self::driveScrewsIn),
    toolCarry(&Self::liquid_bottle_, &Self::tub_state),
    on(&Self::tub_state, BottleHeld, Moved, &Self::placeDrops),
    toolCarry(&Self::sponge_, &Self::tub_state),
    on(&Self::tub_state, Scrubbing, Moved, &Self::scrubPatches),
    toolCarry(&Self::jug_, &Self::tub_state),
    toolCarry(&Self::powder_, &Self::tub_state),
    toolCarry(&Self::bubble_bowl_, &Self::tub_state),
    on(&Self::tub_state, PouringBowlHeld, Moved, &Self::pourBubbleBath),
    toolCarry(&Self::shower_, &Self::tub_state),
    on(&Self::tub_state, Rinsing, Moved, &Self::rinse),
    on(&Self::tub_state, ToysReturn, Moved, &Self::returnToysToWater),

    toolRelease(&Self::mop_, &Self::floor_state),
    on(&Self::floor_state, ToysWait, Ended, &Self::returnToys),
    toolRelease(&Self::spray_, &Self::toilet_state),
    toolRelease(&Self::screwdriver_, &Self::toilet_state),
    toolRelease(&Self::pipe_part_, &Self::toilet_state),
    toolRelease(&Self::oil_can_, &Self::toilet_state),
    toolRelease(&Self::tank_thumb_, &Self::toilet_state),
    toolRelease(&Self::liquid_bottle_, &Self::tub_state),
    toolRelease(&Self::sponge_, &Self::tub_state),
    toolRelease(&Self::jug_, &Self::tub_state),
    toolRelease(&Self::powder_, &Self::tub_state),
    toolRelease(&Self::bubble_bowl_, &Self::tub_state),
    toolRelease(&Self::shower_, &Self::tub_state),
    on(&Self::tub_state, ToysReturn, Ended, &Self::returnToysToTray),
};
// clang-format on

engine::Scene* bathroom_view::createScene() { return common::makeActivityScene<bathroom_view>(); }

// Sets up in a fixed order: the frame's settings, the three states, the nodes, and the touch
// listener last, so no touch can arrive before the sprites it tests exist. If the base layer
// fails, it returns before anything is built.
bool bathroom_view::init() {
  if (!Layer::init()) return false;
  // The preset is copied whole, so it has to come before the lines that replace single fields;
  // after them it would wipe them out.
  frame_ = common::frames::kHome;
  frame_.topBar.home = kHomeButton;
  frame_.topBar.more = kMoreGames;
  frame_.topBar.nextParked = kNextParked;
  frame_.topBar.homeClick = kButtonSound;
  frame_.topBar.moreClick = kButtonSound;
  frame_.iconAd.frameAt = kIconFrame;
  frame_.iconAd.adAt = kIconAd;
  frame_.praise = common::frames::kHomeBathPraise;
  next_ = {&Which_Level_Home, kNextLevel};
  touchRows_ = kTouchRows;
  handPointerTiming_ = common::kBathHandPointerTiming;
  finishBurst_ = {kFinishParticles, kFinishSounds};
  nextDrops_ = true;
  nextDropTo_ = kNextShown;
  beginActivity(kTag);
  for (const char* clip : kPreloads) engine::AudioEngine::preload(clip);
  // Only the floor is open at the start. The other two areas hold 50, which is no value of their
  // enums; finishFloor later moves the toilet on from it.
  floor_state = TubTopWaits;
  tub_state = kLocked;
  toilet_state = kLocked;

  // The order of the build calls matters: buildFloorTools binds the puddle sprites that
  // buildMainView creates, so it cannot run first.
  buildMainView();
  buildFrame();
  buildFloorTools();
  buildToiletPopUp();
  buildToiletTools();
  buildTubPopUp();
  buildBathMaking();
  buildHintAndSplash();
  scheduleOnce(ENGINE_SEL(bathroom_view::Sound_Start), 1.0f);
  listenToTouchesAndKeys();
  return true;
}

// ---- building ----

Sprite* bathroom_view::add(const std::string& image, Vec2 at, int z, bool visible, float scale,
                           engine::Node* parent) {
  // A null parent means the scene itself. The result can be null, which is why the visibility is
  // set only behind a check.
  Sprite* sprite = common::addSprite(parent ? parent : this, image, at, z, scale);
  if (sprite) sprite->setVisible(visible);
  return sprite;
}

void bathroom_view::buildMainView() {
  background = add("bg.png", {512, 384});
  toilet = add("toilet.png", {280, 384});
  toilet_smell = add("smok_ani_1.png", {283, 465});
  toilet_smell->runAction(repeatForever(animate(frameAnimation("smok_ani_%d.png", 1, 6, 0.2f))));
  for (int i = 0; i < 3; ++i) {
    small_flies[i] = add("fly_ani_1.png", kSmallFlyStart[i]);
    // The third fly's last leg leaves it mirrored, while the last legs of the other two leave them
    // unmirrored. Starting it mirrored makes the first lap look like all later ones.
    if (i == 2) small_flies[i]->setFlippedX(true);
    flyAround(small_flies[i], kSmallFlyLoops[i]);
  }
  bath_tub = add("bath_tub.png", {733, 330});
  tub_top = add("bath_tub_top.png", {566, 423});
  tap_stream = add("top_fall_ani_1.png", {600, 400});
  tap_stream->runAction(repeatForever(animate(frameAnimation("top_fall_ani_%d.png", 1, 6, 0.1f))));
  // The array counts from 0 and the picture names from 1, so i = 0 loads water_on_floor_1.png.
  for (int i = 0; i < 3; ++i)
    floor_waters[i] = add(common::numbered("water_on_floor_%d.png", i + 1), kPuddleAt[i]);
  floor_stream = add("water_fall_ani_1.png", {732, 270});
  floor_stream->runAction(
      repeatForever(animate(frameAnimation("water_fall_ani_%d.png", 1, 6, 0.1f))));
  for (int i = 0; i < 3; ++i) {
    floating_toys[i] = add(common::numbered("toys_on_water_%d.png", i + 1), kWaterPoint[i]);
    floatToy(i);
  }
}

// Toy 1 bobs, toys 2 and 3 rock (opposite ways), 0.5 s a step, forever.
void bathroom_view::floatToy(int toy) {
  Sprite* node = floating_toys[toy];
  if (toy == 0) {
    // This toy really changes place, between (642, 410) and (645, 420), so code that needs its
    // position must ask the sprite and not use kWaterPoint[0]. returnToys does so.
    node->runAction(repeatForever(sequence(moveTo(0.5f, {645, 420}), moveTo(0.5f, kWaterPoint[0]))));
    return;
  }
  // Index 1 leans to -5, 0, 5, 0 degrees and index 2 to 5, 0, -5, 0. Both start and end a 2 s
  // cycle upright, so the repeat is smooth.
  const float tilt = toy == 1 ? -5.0f : 5.0f;
  node->runAction(repeatForever(sequence(rotateTo(0.5f, tilt), rotateTo(0.5f, 0.0f),
                                         rotateTo(0.5f, -tilt), rotateTo(0.5f, 0.0f))));
}

void bathroom_view::buildFrame() {
  buildTopBar();
  placeIconAdCorner();
}

void bathroom_view::buildFloorTools() {
  // The mop is created beyond the right edge at x = 1500 and stays there until stopTheWater slides
  // it to kMopRest.
  mop = add("mop_use.png", {1500, 134});
  // An invisible box that stands for the mop's head. It is bound both to mop_, with the tip
  // offset, and to puddles_ as the thing that rubs, so the puddles react to the head and not to
  // the finger.
  mop_tip = add(kHitBox, kMopRest, 0, false);
  // Must be built before puddles_.bind below, which takes the bar out of it. The panel waits at x
  // = -100 and shows at x = 40; the change rate of 0 across and 1 up makes the bar grow in height
  // only.
  barPanel_.build(this, {.panel = kBarPanelBack,
                         .bar = kBarFill,
                         .top = kBarPanelTop,
                         .parked = {-100, 424},
                         .shown = {40, 424},
                         .z = 10,
                         .barAt = {42, 0},
                         .barAnchor = {0.5f, 0.0f},
                         .midpoint = {1.0f, 0.0f},
                         .changeRate = {0.0f, 1.0f},
                         .topAt = {43, 140},
                         .inSeconds = 1.0f,
                         .outSeconds = 0.5f,
                         .ease = common::BarEase::BackInOut,
                         .outEase = common::BarEase::BackOut});
  toy_tray = add("toy_tray.png", {1500, 93});
  for (int i = 0; i < 3; ++i) {
    // Each tray toy starts hidden at the point of its floating twin, so the swap on picking it up
    // happens in place.
    tray_toys[i] = add(common::numbered("toys_on_tray_%d.png", i + 1), kWaterPoint[i], 0, false);
    // The same three sprites join both groups with opposite points: the water for the trip to the
    // tray, the tray slot for the trip back.
    toys_to_tray_.add(tray_toys[i], kWaterPoint[i]);
    toys_to_water_.add(tray_toys[i], kTraySlot[i]);
  }
  mop_.bind(bathTool(MopWaits, kMopRest, {.loop = "cream.mp3", .headOffset = kMopTipOffset,
                                          .pickOrder = PickOrder::LoopClickExtras}),
            mop, nullptr, mop_tip);
  mop_.onPick([this] { hint_.hide(); });
  // The hint from mop to puddle is played again only while no puddle has been rubbed; once the
  // child has shown the idea, letting go just hides the hand.
  mop_.onRelease([this] { rehint(false, {986, 159}, {756, 184}, !puddles_rubbed); });
  // puddles_ receives the address of the mop's own loop sound, so mop_ has to stay in place as a
  // member for as long as the puddles are in use.
  puddles_.bind({.kind = common::RubKind::Fade, .share = kBarStep, .floor = kRubFloor, .stepDown = 2,
                 .wipedOpacity = 0, .parkAt = {20000, 29999}},
                {floor_waters.begin(), floor_waters.end()}, barPanel_.bar(), mop_tip, &mop_.loop());
}

void bathroom_view::buildHintAndSplash() {
  constexpr Vec2 kHandAt{529, 481};
  hint_.build(this, {.image = "Tuvrey_Indicator.png", .at = kHandAt, .rotation = -70.0f, .z = 50,
                     .visible = true});
  hint_.show(common::bobRow(kHandAt, 0.0f));
  water_flash = common::spawnParticle(this, "tuvrey_waterFlash.plist", {732, 372}, 1.0f, 10);
  if (water_flash) {
    // The effect is set to run without end and is hidden at once, so that showing it later is only
    // a change of visibility.
    water_flash->setDuration(engine::ParticleSystem::kDurationInfinity);
    water_flash->setVisible(false);
  }
}

// ---- small shared steps ----

void bathroom_view::handOff(bool turned) {
  hint_.hide();
  // Puts back the -70 degree tilt the hand was built with, after a stage such as stopTheWater has
  // set it to 0.
  if (turned) hint_.turnTo(-70.0f);
}

void bathroom_view::hintRoute(Vec2 from, Vec2 to, float delay) {
  hintFrom_ = from;
  hintTo_ = to;
  handPointerAfter(delay);
}

void bathroom_view::bobHand(Vec2 at, float showAfter) { hint_.show(common::bobRow(at, showAfter)); }

void bathroom_view::sparkleAfter(Vec2 at, float delay) {
  // The point is captured by value because the callback runs after this call has returned.
  runAction(delayed(delay, call([this, at] { setParticlesPos(at.x, at.y); })));
}

void bathroom_view::praiseWithSparkle(Vec2 at, float delay) {
  appreciateAfter(delay);
  sparkleAfter(at, delay);
}

// Fills in what the bathroom's tools share and overwrites any waits, home or back the row came
// with. The back sound is replaced only if it is still the default, so a row can keep its own. For
// the mop, waits becomes MopWaits (2) and home (929, 134), while its loop, offset and pick order
// pass through.
common::ToolRow bathroom_view::bathTool(int waits, Vec2 home, common::ToolRow row) {
  row.waits = waits;
  row.home = home;
  row.back = ToolReturn::Snap;
  if (row.pickClicks) row.pickSound = "button_touch.mp3";
  if (row.backSound == kToolBackSound) row.backSound = "woosh.mp3";
  return row;
}

void bathroom_view::rehint(bool turned, Vec2 from, Vec2 to, bool replay) {
  handOff(turned);
  // The route is stored even when it is not replayed now.
  hintFrom_ = from;
  hintTo_ = to;
  if (replay) handPointerAfter(0.1f);
}

void bathroom_view::barFullAndOut(float wait) {
  barPanel_.bar()->setPercentage(100.0f);
  barPanel_.slideOutAndEmpty(wait);
}

// The state is held by reference until the delay is over, so pass a member of the scene and never
// a local. With busy 6 and waiting 5, a state that has become 7 by then stays 7.
void bathroom_view::restoreAfter(int& state, int busy, int waiting, float delay) {
  runAction(delayed(delay, call([&state, busy, waiting] {
    if (state == busy) state = waiting;
  })));
}

// A rubbed patch finished: the tick burst over it and a praise.
void bathroom_view::patchDone(Vec2 at) {
  playOnce("coloring_selected.mp3");
  patch_done_effect = common::spawnParticle(this, "okicon.plist", at, 1.0f, 10);
  if (patch_done_effect) patch_done_effect->setDuration(0.3f);
  appreciateAfter(0.1f);
}

engine::ActionPtr bathroom_view::zoomTo(Vec2 to, float seconds, float scale) {
  return spawn(moveTo(seconds, to), scaleTo(seconds, scale));
}

// A tray or tool comes in (back-in-out, "panel_come.mp3" as the move starts).
engine::ActionPtr bathroom_view::slideIn(Vec2 to, float wait, float seconds) {
  return delayed(wait, spawn(easeBackInOut(moveTo(seconds, to)),
                             call([] { playOnce(kPanelCome); })));
}

// A tray brings the next tool: the tray in after `wait` (with its sound), the state handed on once
// it is in, the tool's thumb and picture easing to their rests with it.
std::vector<NodeMove> bathroom_view::trayIn(engine::Node* tray, int& state, int waiting, float wait,
                                            Sprite* thumb, Vec2 thumbRest, Sprite* tool,
                                            Vec2 toolRest) {
  // The state is written after the slide, at wait + 1 s, which is also when the thumb and the tool
  // reach their rests. If one of these times changes, the others must follow, or the tool could be
  // picked while still moving.
  return {{{tray}, sequence(slideIn(kTrayIn, wait), call([&state, waiting] { state = waiting; }))},
          {{thumb}, delayed(wait, easeBackInOut(moveTo(1.0f, thumbRest)))},
          {{tool}, delayed(wait, easeBackInOut(moveTo(1.0f, toolRest)))}};
}

std::vector<NodeMove> bathroom_view::zoomedIn(
    std::initializer_list<std::pair<engine::Node*, Vec2>> parts) {
  std::vector<NodeMove> moves;
  for (const auto& [node, at] : parts) moves.push_back({{node}, zoomTo(at, 1.0f, 1.0f)});
  return moves;
}

std::vector<NodeMove> bathroom_view::joined(std::vector<NodeMove> first,
                                            std::vector<NodeMove> then) {
  for (NodeMove& move : then) first.push_back(std::move(move));
  return first;
}

// The new tool can be used wait + 1.6 s after the start: 0.5 s out, a 0.1 s pause, then 1 s in.
engine::ActionPtr bathroom_view::trayChange(int& state, int waiting, float wait) {
  return sequence(slideOut(kTrayOut, wait), slideIn(kTrayIn, 0.1f),
                  call([&state, waiting] { state = waiting; }));
}

// A tray or tool flies off to the right, eased ("tool_fly_back.mp3" as it starts).
engine::ActionPtr bathroom_view::flyOff(Vec2 to) {
  return spawn(easeBackOut(moveTo(0.5f, to)), call([] { playOnce("tool_fly_back.mp3"); }));
}

// A tray or tool leaves ("tool_fly_back.mp3" as the move starts).
engine::ActionPtr bathroom_view::slideOut(Vec2 to, float wait, float seconds) {
  return delayed(wait, spawn(moveTo(seconds, to), call([] { playOnce("tool_fly_back.mp3"); })));
}

// ---- the timed methods ----

// The running water is left out when the tub top was tapped in the first second: its stop found
// no loop yet, and a loop started now would run over a floor with the water turned off.
void bathroom_view::Sound_Start(float) {
  bee_sound_id = engine::AudioEngine::play2d("bee.mp3", true);
  if (floor_state == TubTopWaits)
    water_sound_id = engine::AudioEngine::play2d("waternalshower.mp3", true);
}

void bathroom_view::water_drop_method(float) {
  drip_sound_.start("water-dripping-1.mp3", false);
  // The drop falls for 0.5 s, is flattened to no height so that it vanishes, jumps back to the top
  // at y = 529 and grows to full size in 0.5 s. The flattening must come before the jump, or the
  // full drop would flash at the top.
  water_drop->runAction(repeatForever(sequence(
      moveTo(0.5f, {447, 294}), call([this] { water_drop->setScaleY(0.0f); }),
      call([this] { water_drop->setScaleX(1.0f); }), call([this] { water_drop->setPosition({447, 529}); }),
      scaleTo(0.5f, 1.0f, 1.0f))));
}

// Needs the big flies to exist. It adds endless actions without stopping earlier ones, so a second
// call would run two loops on each fly.
void bathroom_view::big_fly_animation(float) {
  for (int i = 0; i < 3; ++i) {
    big_flies[i]->setPosition(kFlyCorner[i]);
    flyAround(big_flies[i], kBigFlyLoops[i]);
  }
}

void bathroom_view::setParticlesPos(float x, float y) {
  // The lowest two bits give 0 to 3, and adding 1 gives 1 to 4, matching the numbered particle
  // files; a 2 loads newParticles_3.plist and is kept in sparkle_3. A mask other than 3 would need
  // as many files and slots.
  const int k = int(engine::platformRandom32() & 3u) + 1;
  engine::ParticleSystem* sparkle =
      common::spawnParticle(this, common::numbered("newParticles_%d.plist", k), {x, y}, 1.0f, 5);
  if (sparkle) sparkle->setDuration(0.9f);
  engine::ParticleSystem** slots[] = {&sparkle_1, &sparkle_2, &sparkle_3, &sparkle_4};
  *slots[k - 1] = sparkle;
  playOnce("Change_Sound.mp3");
}

// ---- the floor ----

void bathroom_view::tapTubTop(Vec2 p) {
  if (hits(tub_top, p)) stopTheWater();
}

void bathroom_view::stopTheWater() {
  // Moving on to MopComing closes the row for the tub top at once, so a second tap cannot stop the
  // water twice.
  endStage({.next = MopComing,
            .state = &floor_state,
            .hide = {tap_stream, floor_stream},
            .own =
                [this] {
                  hint_.hide();
                  hint_.turnTo(0.0f);
                  // The hand is due after 1.5 s, just as the mop arrives: 0.5 s of waiting and 1 s
                  // of sliding.
                  hintRoute({986, 159}, {756, 184}, 1.5f);
                  engine::AudioEngine::stop(water_sound_id);
                  barPanel_.slideIn(0.5f);
                },
            .sounds = {"button_touch.mp3"},
            .in = {{{mop}, sequence(slideIn(kMopRest, 0.5f), call([this] { floor_state = MopWaits; }))}},
            .later = {{ENGINE_SEL(FramedActivity::appreciate_sound), 0.1f}}});
}

void bathroom_view::pickFloatingToy(Vec2 p) {
  for (size_t i = 0; i < 3; ++i) {
    // The group is asked only about a toy under the finger, and if it refuses, the search goes on
    // to the next toy. The return at the end of the body limits a touch to one toy.
    if (!hits(floating_toys[i], p) || !toys_to_tray_.take(i)) continue;
    hint_.hide();
    playOnce("button_touch.mp3");
    floating_toys[i]->setVisible(false);
    tray_toys[i]->setVisible(true);
    // The floating twin is hidden by now, so this opacity is not seen; it only records that the
    // toy is held.
    floating_toys[i]->setOpacity(kHeld);
    return;
  }
}

// The touch point is not used, since the rubbing is measured from the mop's tip, which puddles_
// was bound to.
void bathroom_view::rubPuddles(Vec2) {
  if (puddles_.rub() > 0) puddles_rubbed = true;
  for (size_t i : puddles_.takeWiped()) {
    mop_.loop().pause();
    patchDone(puddles_.home(i));
  }
  // endMopping hides the first puddle, so the visibility test lets the stage end only once even if
  // further moves arrive.
  if (puddles_.spent() && floor_waters[0]->isVisible()) endMopping();
}

void bathroom_view::endMopping() {
  endStage({.next = TrayComing,
            .state = &floor_state,
            .hide = {floor_waters[0]},
            .loop = &mop_.loop(),
            .out = {{{mop}, flyOff({1500, 134}), 0.5f}},
            .own =
                [this] {
                  handOff(true);
                  // The 2 s match the tray's arrival, a 1 s wait and a 1 s slide, which is also
                  // when floor_state becomes ToysWait.
                  hintRoute({638, 514}, {689, 166}, 2.0f);
                  // The last puddle can go while the mop is still away from its place, so it is
                  // put back at its rest here.
                  mop->setPosition(kMopRest);
                  barFullAndOut(0.5f);
                },
            .in = {{{toy_tray}, sequence(slideIn({717, 93}, 1.0f), call([this] { floor_state = ToysWait; }))}}});
}

void bathroom_view::carryToys(Vec2 p) {
  toys_to_tray_.follow(p, toy_tray, [this](size_t toy) { placeToyOnTray(int(toy)); });
  // Asked after the toys have followed the finger, so the floor can finish in the same move that
  // places the last toy.
  if (toys_to_tray_.closeIfAllPlaced()) finishFloor();
}

void bathroom_view::placeToyOnTray(int toy) {
  // returnToys reads this count to decide whether the child still needs the hint.
  ++toys_placed;
  // No next state is given, because floor_state has to stay at ToysWait while other toys are still
  // in the water.
  endStage({.marks = {{{floating_toys[toy]}, kPlaced}},
            .out = {{{tray_toys[toy]}, jumpTo(0.5f, kTraySlot[toy], 50.0f, 1)}},
            .own = [this, toy] { sparkleAfter(kTraySlot[toy], 0.3f); },
            .later = {{ENGINE_SEL(FramedActivity::appreciate_sound), 0.1f}}});
}

void bathroom_view::finishFloor() {
  // Hands over to the toilet: its state is written 1.6 s later, shortly after the hand starts
  // bobbing over it at 1.5 s. The toys leave at the height of their slots, for example from (645,
  // 109) to (1500, 109). The mark for all placed goes on the third toy, whichever toy came last.
  endStage({.next = FloorDone,
            .state = &floor_state,
            .laterWrites = {{&toilet_state, ToiletWaits, 1.6f}},
            .marks = {{{floating_toys[2]}, kAllPlaced}},
            .out = {{{toy_tray}, flyOff({1500, 93}), 1.0f},
                    {{tray_toys[0]}, easeBackOut(moveTo(0.5f, kToyParked[0])), 1.0f},
                    {{tray_toys[1]}, easeBackOut(moveTo(0.5f, kToyParked[1])), 1.0f},
                    {{tray_toys[2]}, easeBackOut(moveTo(0.5f, kToyParked[2])), 1.0f}},
            .own =
                [this] {
                  hint_.hide();
                  bobHand({333, 423}, 1.5f);
                }});
}

void bathroom_view::returnToys(Vec2) {
  toys_to_tray_.releaseHeld([this](size_t i) {
    rehint(true, {638, 514}, {689, 166}, toys_placed == 0);
    playOnce("woosh.mp3");
    floating_toys[i]->setVisible(true);
    tray_toys[i]->setVisible(false);
    // Copies the twin's present position and not its fixed point, because the first toy keeps
    // bobbing; the next pick then swaps the pictures without a large jump.
    tray_toys[i]->setPosition(floating_toys[i]->getPosition());
    floating_toys[i]->setOpacity(kUntouched);
  });
}
