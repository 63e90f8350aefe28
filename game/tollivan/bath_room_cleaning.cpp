// The bathroom's build, its frame, its zoom pop-ups and the shelf. The tub, basin, tap and floor
// work is in bath_room_cleaning_areas.cpp.
#include "tollivan/bath_room_cleaning.h"

#include "app/globals.h"
#include "tollivan/TollivanNames.h"

using B = bath_room_cleaning;

namespace {

constexpr Vec2 kCentre{512.0f, 384.0f};
constexpr Vec2 kFirstHintFrom{756.28f, 129.60f};
constexpr Vec2 kFirstHintTo{251.49f, 567.60f};
constexpr Vec2 kTubRingAt[3] = {{483.15f, 243.60f}, {497.58f, 536.40f}, {198.31f, 388.80f}};
constexpr Vec2 kBasinRingAt[4] = {
    {444.39f, 508.80f}, {286.65f, 373.20f}, {507.49f, 278.40f}, {757.18f, 409.20f}};
constexpr Vec2 kDirtyWaterAt{756.28f, 285.60f};
constexpr Vec2 kBasinTapAt{507.49f, 529.20f};
constexpr Vec2 kPipeSpotAt{865.35f, 367.20f};
constexpr Vec2 kPlateAt{862.65f, 66.00f};
constexpr float kBarY = 398.80f;  // 418.80, 20 points lower

constexpr const char* kPreloads[] = {
    "amazing.mp3", "awesome.mp3", "perfect.mp3", "fantastic.mp3", "great.mp3", "welldone.mp3",
    "wonderful.mp3", "you_are_very_telented.mp3", "you_have_got_skills.mp3", "excellent.mp3",
    "button_touch.mp3", "cheer.mp3", "Claping.mp3", "pop_up_open.mp3", "close_popup_2.mp3",
    "panel_come.mp3", "germs_out_1.mp3", "germs_out_2.mp3", "germs_out_3.mp3", "germs_out_4.mp3",
    "button_touch.mp3", "water_suck.mp3", "brush.mp3", "shower_new_1.mp3", "sponge.mp3",
    "cotton.mp3", "coloring_selected.mp3", "rubbing_cream.mp3", "tool_fly_back.mp3", "cream.mp3",
    "return_tool.mp3", "Quorvin_drop.mp3",
};

// A germ's wander: moves (to, seconds) with a pause before (pauseFirst) or after each.
struct Wander {
  Vec2 to[3];
  int moves;
  float seconds;
  bool pauseFirst;
};
constexpr Wander kGermWander[4] = {
    {{{416.45f, 477.60f}, {535.44f, 267.60f}, {325.41f, 414.00f}}, 3, 0.5f, false},
    {{{722.93f, 474.00f}, {511.10f, 463.20f}}, 2, 1.0f, false},
    {{{485.86f, 240.00f}, {260.51f, 352.80f}, {553.46f, 307.20f}}, 3, 0.5f, false},
    {{{554.37f, 391.20f}, {414.65f, 270.00f}}, 2, 1.0f, true},
};

// Germ 2's wander has no pause after its last move; germ 4 pauses before each move.
engine::ActionPtr wanderOf(int germ) {
  const Wander& w = kGermWander[germ];
  std::vector<engine::ActionPtr> steps;
  for (int k = 0; k < w.moves; ++k) {
    if (w.pauseFirst) steps.push_back(delay(0.3f));
    steps.push_back(moveTo(w.seconds, w.to[k]));
    if (!w.pauseFirst && (w.moves == 3 || k == 0)) steps.push_back(delay(0.3f));
  }
  return repeatForever(sequence(std::move(steps)));
}

}  // namespace

// ---- the step table, in the order the touch handlers test their blocks ----
const B::TouchRow B::kTouchRows[] = {
    on(kAnyStep, Began, &B::touchTopBar),
    on(kAnyStep, Began, &B::stopWhileLocked),
    on(kAnyStep, Began, &B::pickShelfThing),
    on(kAnyStep, Began, &B::touchTub),
    on(kAnyStep, Began, &B::touchBasin),
    on(kAnyStep, Began, &B::touchTap),
    on(kAnyStep, Began, &B::touchFloor),
    on(kAnyStep, Moved, &B::dragShelfThing),
    on(kAnyStep, Moved, &B::useTubTool),
    on(kAnyStep, Moved, &B::useFilterTool),
    on(kAnyStep, Moved, &B::useTapTool),
    on(kAnyStep, Moved, &B::useFloorTool),
    on(kAnyStep, Ended, &B::releaseShelfThing),
    on(kAnyStep, Ended, &B::returnTubTool),
    on(kAnyStep, Ended, &B::returnFilterTool),
    on(kAnyStep, Ended, &B::returnTapTool),
    on(kAnyStep, Ended, &B::returnFloorTool),
};

engine::Scene* B::createScene() { return common::makeActivityScene<B>(); }

bool B::init() {
  if (!Layer::init()) return false;
  frame_ = common::frames::tollivanAt(kHome, kMore, &kNext, {75.0f, 685.0f});
  frame_.iconAd.z = 100;
  next_ = {&Which_Level_Tollivan, kNextLevel};
  touchRows_ = kTouchRows;
  finishBurst_ = common::kTollivanFinishBurst;
  for (const char* clip : kPreloads) engine::AudioEngine::preload(clip);
  beginActivity(kTag);

  buildRoom();
  buildShelf();
  scheduleOnce(ENGINE_SEL(B::table_object_scalling), 0.6f);
  buildTubPopUp();
  buildTubTools();
  buildBasinPopUp();
  buildFilterAndBasinTools();
  buildPipe();
  buildTapTools();
  buildFloor();
  buildBar();
  buildFrame();
  listenToTouchesAndKeys();
  return true;
}

// ---- building ----

Sprite* B::add(const std::string& image, Vec2 at, int z, bool visible, int opacity, float scale) {
  Sprite* sprite = common::addSprite(this, image, at, z, scale);
  if (!sprite) return nullptr;
  sprite->setVisible(visible);
  sprite->setOpacity(uint8_t(opacity));
  return sprite;
}

// A red ring turns once every 2 s for the scene's life, hidden or not.
Sprite* B::addRing(Vec2 at, float scale) {
  Sprite* ring = add("redRing.png", at, 0, false, 255, scale);
  if (ring) ring->runAction(repeatForever(rotateTo(2.0f, 720.0f)));
  return ring;
}

// A tool's endless particle, a hidden child of the tool.
engine::ParticleSystem* B::addBubbles(engine::Node* tool, const char* plist, Vec2 at, int z) {
  if (!tool) return nullptr;
  engine::ParticleSystem* p = common::spawnParticle(tool, plist, at, 1.0f, z);
  if (p) {
    p->setDuration(engine::ParticleSystem::kDurationInfinity);
    p->setVisible(false);
  }
  return p;
}

void B::buildRoom() {
  room_bg = add("bathroom_bg.png", kCentre);
  dirty_basin = add("basin_dirty.png", kDirtyBasinAt);
  room_tub = add("bath_tub_cleaning.png", kRoomTubAt);
  tub_water = add("bath_tub_dirty_water.png", {349.75f, 312.00f});
  for (int i = 1; i <= 2; ++i) puddles[i] = add(numbered("floor_water_%d.png", i), kPuddleAt[i - 1]);
  soap_box = add("soap_box.png", {210.03f, 597.60f});
}

void B::buildShelf() {
  for (int i = 1; i <= 7; ++i)
    shelf_shadows[i] = add(numbered("plate_shadow_%d.png", i), kShelfAt[i - 1], 0, i == 1);
  for (int i = 1; i <= 7; ++i)
    placed_objects[i] = add(numbered("plate_object_%d.png", i), kShelfAt[i - 1], 0, false);
  for (int i = 1; i <= 7; ++i)
    shelf_objects[i] = add(numbered("floore_object_%d.png", i), kFloorThingAt[i - 1]);
}

void B::buildTubPopUp() {
  tub_bg = add("tub_clean_part_bg.png", kRoomTubAt, 0, true, 255, 0.0f);
  big_tub = add("bath_tub_big.png", kRoomTubAt, 0, true, 255, 0.0f);
  for (int i = 1; i <= 3; ++i)
    tub_dirts[i] = add(numbered("tub_dirt_%d.png", i), kRoomTubAt, 0, true, 255, 0.0f);
  for (int i = 1; i <= 3; ++i) tub_rings[i] = addRing(kTubRingAt[i - 1], 1.0f);
  old_plug = add("tub_plug_1.png", kRoomTubAt, 0, true, 255, 0.0f);
  for (int i = 1; i <= 4; ++i)
    germs[i] = add(numbered("grrm_%d.png", i), kRoomTubAt, 0, true, 255, 0.0f);
  for (int i = 1; i <= 2; ++i)
    tub_cracks[i] = add(numbered("tub_crack_%d.png", i), kRoomTubAt, 0, true, 255, 0.0f);
  dirty_water = add("big_bath_tub_dirty_water.png", kRoomTubAt, 0, true, 255, 0.0f);
  if (dirty_water) dirty_water->setAnchorPoint({0.85f, 0.25f});
}

void B::buildTubTools() {
  tool_plate = add("thum_tool_plate.png", {1500.0f, 66.00f});
  tool_tip = common::addToolTip(this, {905.92f, 66.00f});
  for (int i = 1; i <= 3; ++i) liquid_patches[i] = add("applied_liquid.png", kTubPatchAt[i - 1], 0, true, 0);
  liquid_thumb = add("liquid_thum.png", {1500.0f, 157.20f});
  liquid_bottle = add("liquid_animation_0.png", {1500.0f, 108.00f}, 0, false);
  brush_thumb = add("bath_room_brush_thum.png", {1500.0f, 96.00f});
  brush = add("bath_room_brush_use.png", {1500.0f, 157.20f}, 3, false);
  brush_bubbles = addBubbles(brush, "soap_particles_bubble.plist", {76.62f, 20.40f}, 2);
  const Vec2 creamAt[2] = {{822.08f, 460.80f}, {687.77f, 535.20f}};
  for (int i = 1; i <= 2; ++i) {
    cream_patches[i] =
        add(numbered("solution_tube_aplay_%d.png", i), creamAt[i - 1], 0, true, 255, 0.0f);
    if (cream_patches[i]) cream_patches[i]->setAnchorPoint({0.1f, 0.5f});
  }
  tube_thumb = add("solution_tube_thum.png", {1500.0f, 73.20f});
  tube = add("solution_tube_use.png", {1500.0f, 73.20f}, 0, false);
  new_plug = add("tub_plug_2.png", {1500.0f, 73.20f});
  clean_water = add("big_bath_tub_clean_water.png", {502.08f, 387.60f}, 0, true, 255, 0.0f);
  pipe_thumb = add("pipe_thum.png", {1500.0f, 73.20f});
  water_pipe = add("pipe_use.png", {896.00f, 15.60f}, 0, false);
  if (water_pipe) {
    water_pipe->setAnchorPoint({0.2f, 0.8f});
    water_stream = common::addSprite(water_pipe, "pipe_use_water.png", {-300.0f, 402.00f}, 0,
                                     {0.5f, 0.5f}, false);
  }
}

void B::buildBasinPopUp() {
  basin_bg = add("basin_clean_part_bg.png", kDirtyBasinAt, 0, true, 255, 0.0f);
  big_basin = add("bath_room_basin.png", kDirtyBasinAt, 0, true, 255, 0.0f);
  for (int i = 1; i <= 4; ++i)
    basin_dirts[i] = add(numbered("bath_room_basin_dirt_%d.png", i), kDirtyBasinAt, 0, true, 255, 0.0f);
  for (int i = 1; i <= 4; ++i) basin_rings[i] = addRing(kBasinRingAt[i - 1], 0.8f);
  basin_tap = add("basin_tap.png", kDirtyBasinAt, 0, true, 255, 0.0f);
  tap_body = add("cock_back_part.png", kDirtyBasinAt, 0, true, 255, 0.0f);
  tap_handle = add("cock_up_part.png", kDirtyBasinAt, 0, true, 255, 0.0f);
  small_filter_dirt = add("basin_small_fitter_dirt.png", kDirtyBasinAt, 0, true, 255, 0.0f);
}

void B::buildFilterAndBasinTools() {
  dark_backdrop = add("black_bg.png", kCentre, 0, false);
  const Vec2 from = kDirtyBasinAt;  // the small filter dirt, where the close-up grows from
  filter_panel = add("XV_panel.png", from, 0, true, 255, 0.0f);
  sink_filter = add("sink_filter.png", from, 0, true, 255, 0.0f);
  for (int i = 1; i <= 3; ++i)
    filter_dirts[i] = add(numbered("filter_dirt_%d.png", i), from, 0, true, 255, 0.0f);
  for (int i = 1; i <= 4; ++i)
    filter_holes[i] = add(numbered("filter_hole_dirt_%d.png", i), from, 0, true, 255, 0.0f);
  sponge_thumb = add("sponge_thum.png", {1500.0f, 86.40f}, 3);
  sponge = add("bath_room_sponge.png", {1500.0f, 94.80f}, 3, false);
  sponge_bubbles = addBubbles(sponge, "soap_particles_bubble.plist", {39.66f, 25.20f}, 2);
  remover_thumb = add("hole_dust_remover_thum.png", {1500.0f, 70.80f}, 3);
  hole_remover = add("hole_dust_remover.png", {1500.0f, 76.80f}, 3, false);
  remover_dust = addBubbles(hole_remover, "defective_parti.plist", {2.70f, 148.80f}, 10);
  for (int i = 1; i <= 4; ++i) hole_rings[i] = add("circle_ring.png", from, 3, false);
}

// The pipe clean-up's nodes: built with the close-up, never offered (see the header).
void B::buildPipe() {
  pipe_spot = common::addToolTip(this, kPipeSpotAt, 0);
  pipe_back = add("pipe_back_part.png", kPipeSpotAt, 0, true, 255, 0.0f);
  for (int i = 1; i <= 3; ++i) pipe_dirts[i] = add("pipe_dirt.png", kPipeSpotAt, 0, true, 255, 0.0f);
  pipe_front = add("pipe_up_part.png", kPipeSpotAt, 3, true, 255, 0.0f);
  pipe_cleaner_thumb = add("pipe_cleaner_thum.png", {1500.0f, 76.80f}, 3);
  pipe_cleaner = add("pipe_cleaner.png", {1500.0f, 106.80f}, 3, false);
}

void B::buildTapTools() {
  oil_thumb = add("oil_bottle_thum.png", {1500.0f, 76.80f}, 3);
  oil_bottle = add("oil_bottle_use_1.png", {1500.0f, 76.80f}, 3, false);
  if (oil_bottle) {
    oil_bottle->setRotation(95.0f);
    oil_drop = common::addSprite(oil_bottle, "oil_bottle.png", kOilDropAt, 0);
    if (oil_drop) oil_drop->setOpacity(0);
  }
  for (int i = 1; i <= 4; ++i) basin_spots[i] = add("applied_liquid.png", kBasinSpotAt[i - 1], 0, true, 0, 0.7f);
}

void B::buildFloor() {
  sweeper_thumb = add("sweeper_thum.png", {1500.0f, 73.20f}, 3);
  sweeper = add("sweeper_use.png", {1500.0f, 73.20f}, 3, false);
  floor_liquid_thumb = add("floore_liquid_thum.png", {1500.0f, 157.20f}, 3);
  floor_liquid_bottle = add("floore_liquid_animation.png", {1500.0f, 157.20f}, 3);
  if (floor_liquid_bottle) {
    floor_liquid_bottle->setRotation(75.0f);
    floor_liquid_drop =
        common::addSprite(floor_liquid_bottle, "floore_liquid_drope.png", kFloorDropAt, 0);
    if (floor_liquid_drop) floor_liquid_drop->setOpacity(0);
  }
  for (int i = 1; i <= 2; ++i) floor_spots[i] = add("floore_liquid.png", kFloorSpotAt[i - 1], 0, true, 0);
  for (int i = 1; i <= 2; ++i) floor_rings[i] = addRing(kFloorSpotAt[i - 1], 1.0f);
  mop_thumb = add("mop_thum.png", {1500.0f, 86.40f}, 3);
  mop = add("mop_use.png", {1500.0f, 172.80f}, 3, false);
}

void B::buildBar() {
  stage_bar_.build(this, common::tollivanBarPanel(kBarY));
}

void B::buildFrame() {
  buildTopBar();
  placeIconAdCorner();
  hint_.build(this, {.image = "Handpuppy.png",
                     .at = {768.00f, 132.00f},
                     .rotation = 90.0f,
                     .z = 50,
                     .visible = true});
  hintFrom_ = kFirstHintFrom;
  hintTo_ = kFirstHintTo;
  handPointerAfter(0.1f);
}

// ---- frame members ----

void B::table_object_scalling(float) {
  common::pulseCue(std::span(shelf_objects).subspan(1));
}

void B::random_sound(float) {
  playOnce(numbered("germs_out_%d.mp3", int(engine::platformRandom32() % 4) + 1));
}

// ---- shared parts ----

void B::pointHint(Vec2 from, Vec2 to, float wait) {
  hideHint();
  hintFrom_ = from;
  hintTo_ = to;
  handPointerAfter(wait);
}

bool B::pickAt(Vec2 p, Sprite* thumb, Sprite* tool, int* state, int held, common::LoopSound* loop,
               const char* clip, bool lock) {
  if (!hits(thumb, p)) return false;
  hideHint();
  playOnce("button_touch.mp3");
  tool_plate->setVisible(false);
  thumb->setVisible(false);
  tool->setVisible(true);
  if (loop) loop->start(clip, true);
  if (lock) lockTouches();
  *state = held;
  return true;
}

// The picked tool's red rings: shown on each patch that is still dry.
void B::showDryRings(std::span<Sprite* const> patches, std::span<Sprite* const> rings, int n) {
  for (int i = 1; i <= n; ++i)
    if (patches[i]->getOpacity() == 0) rings[i]->setVisible(true);
}

void B::giveBack(Sprite* tool, Vec2 home, Sprite* thumb, Vec2 from, Vec2 to, bool rearm) {
  hideHint();
  hintFrom_ = from;
  hintTo_ = to;
  if (rearm) handPointerAfter(0.5f);
  common::returnToPlate(tool_plate, tool, home, thumb);
  touchManageAfter(0.6f);
}

// The bar frame out in 0.5 s with its sound after `wait`, the bar emptied once it is out.
void B::barOut(float wait) {
  Sprite* frame = stage_bar_.panel();
  if (!frame) return;
  frame->runAction(delayed(wait, plateSlide({-100.0f, kBarY}, 0.5f, common::kPlateOutSound),
                           call([this] { stage_bar_.empty(); })));
}

void B::finishScrub(Sprite* tool, Vec2 home, Sprite* thumb, float plateY, float toolY,
                    float thumbY) {
  if (engine::ProgressTimer* b = bar()) b->setPercentage(100.0f);
  barOut(1.0f);
  tool_plate->setVisible(true);
  tool_plate->runAction(delayed(2.0f, plateSlide({1500.0f, plateY}, 0.5f, common::kPlateOutSound)));
  tool->runAction(sequence(delay(0.5f), plateSlide(home, 0.5f), hide(),
                           moveTo(0.5f, {1500.0f, toolY})));
  thumb->runAction(sequence(delay(1.0f), show(), delay(1.0f),
                            plateSlide({1500.0f, thumbY}, 0.5f)));
}

// Two writes of one state with the same delay land in the order they were made.
void B::setLater(int* state, int value, float wait) {
  runAction(delayed(wait, call([state, value] { *state = value; })));
}

void B::zoom(Sprite* node, Vec2 to, float scale) {
  if (node) node->runAction(spawn(moveTo(1.0f, to), scaleTo(1.0f, scale)));
}

void B::sparkle(const char* plist, Vec2 at, float scale, float duration) {
  if (auto* p = addSparkle(plist, at, scale, 10)) p->setDuration(duration);
}

// A finished patch: its sparkle, the chime, the praise after 0.1 s.
void B::praiseDone(Vec2 at, const char* plist, float scale) {
  sparkle(plist, at, scale, 0.5f);
  playOnce("coloring_selected.mp3");
  appreciateAfter(0.1f);
}

// A loop that plays after `wait` and ends with every sound `length` s later.
void B::stopAllLater(float wait, const char* loop, float length) {
  runAction(sequence(delay(wait), call([loop] { engine::AudioEngine::play2d(loop, true, 1.0f); }),
                     delay(length), call([] { engine::AudioEngine::stopAll(); })));
}

// ---- the zoom pop-ups ----

void B::bath_popup_open(float) {
  swayHint({678.76f, 285.60f}, {664.34f, 284.40f}, 1.0f);
  playOnce("pop_up_open.mp3");
  zoom(tub_bg, kCentre, 1.0f);
  zoom(big_tub, kCentre, 1.0f);
  for (int i = 1; i <= 3; ++i) zoom(tub_dirts[i], kTubRingAt[i - 1], 1.0f);
  zoom(old_plug, kOldPlugAt, 1.0f);
  zoom(dirty_water, kDirtyWaterAt, 1.0f);
  for (int i = 1; i <= 4; ++i) {
    zoom(germs[i], kGermAt[i - 1], 1.0f);
    Sprite* germ = germs[i];
    germ->runAction(delayed(1.0f, call([germ, i] { germ->runAction(wanderOf(i - 1)); })));
  }
  for (int i = 1; i <= 2; ++i) zoom(tub_cracks[i], kCrackAt[i - 1], 1.0f);
  touchManageAfter(1.1f);
}

void B::bath_popup_close(float) {
  swayHint({502.99f, 414.00f}, {486.76f, 412.80f}, 1.0f);
  playOnce("close_popup_2.mp3");
  for (Sprite* node : {tub_bg, big_tub, clean_water, new_plug}) zoom(node, kRoomTubAt, 0.0f);
  tub_water->setTexture("bath_tub_clean_water.png");
  touchManageAfter(1.5f);
}

void B::basin_popup_open(float) {
  swayHint({454.31f, 385.20f}, {439.89f, 385.20f}, 0.3f);
  playOnce("pop_up_open.mp3");
  zoom(basin_bg, kCentre, 1.0f);
  zoom(big_basin, kCentre, 1.0f);
  for (int i = 1; i <= 4; ++i) zoom(basin_dirts[i], kBasinRingAt[i - 1], 1.0f);
  zoom(basin_tap, kBasinTapAt, 1.0f);
  zoom(tap_body, kTapBodyAt, 1.0f);
  zoom(tap_handle, kHandleAt, 1.0f);
  zoom(small_filter_dirt, kFilterDirtAt, 1.0f);
  touchManageAfter(1.1f);
}

void B::small_dirt_open_popup(float) {
  pointHint(kSpongeHintFrom, kSpongeHintTo, 2.5f);
  tool_plate->setLocalZOrder(2);
  playOnce("pop_up_open.mp3");
  stage_bar_.slideIn(1.5f);
  dark_backdrop->setVisible(true);
  zoom(filter_panel, kCentre, 1.0f);
  zoom(sink_filter, kCentre, 1.0f);
  for (int i = 1; i <= 3; ++i) zoom(filter_dirts[i], kFilterPatchAt[i - 1], 1.0f);
  for (int i = 1; i <= 4; ++i) zoom(filter_holes[i], kFilterHoleAt[i - 1], 1.0f);
  for (int i = 1; i <= 4; ++i) zoom(hole_rings[i], kFilterHoleAt[i - 1], 1.0f);
  tool_plate->runAction(plateSlide(kPlateAt, 1.0f, common::kPlateInSound, 1.5f));
  sponge_thumb->runAction(plateSlide({859.94f, 86.40f}, 1.0f, nullptr, 1.5f));
  sponge->runAction(plateSlide(kSpongeHome, 1.0f, nullptr, 1.5f));
  touchManageAfter(2.6f);
}

void B::small_dirt_close_popup(float) {
  swayHint({548.06f, 571.20f}, {537.24f, 571.20f}, 1.0f);
  small_filter_dirt->setVisible(false);
  playOnce("close_popup_2.mp3");
  dark_backdrop->setVisible(false);
  const Vec2 into = small_filter_dirt->getPosition();
  zoom(filter_panel, into, 0.0f);
  zoom(sink_filter, into, 0.0f);
  touchManageAfter(1.1f);
  tap_state = HandleWaits;
  basin_state = BasinDone;
}

void B::basin_popup_close(float) {
  playOnce("close_popup_2.mp3");
  for (Sprite* node : {basin_bg, big_basin, basin_tap, tap_body, tap_handle, small_filter_dirt})
    zoom(node, kDirtyBasinAt, 0.0f);
  dirty_basin->setTexture("basin_clean.png");
  pointHint(kSweeperHintFrom, kSweeperHintTo, 3.5f);
  tool_plate->runAction(plateSlide(kPlateAt, 1.0f, common::kPlateInSound, 2.5f));
  stage_bar_.slideIn(2.5f);
  sweeper_thumb->runAction(plateSlide({876.17f, 73.20f}, 1.0f, nullptr, 2.5f));
  sweeper->runAction(plateSlide({876.17f, 73.20f}, 1.0f, nullptr, 2.5f));
  floor_state = SweeperWaits;
  touchManageAfter(3.6f);
}

// ---- the shelf ----

void B::pickShelfThing(Vec2 p) {
  if (shelf_state != ShelfOpen) return;
  for (int i = 1; i <= 7; ++i) {
    Sprite* thing = shelf_objects[i];
    if (!hits(thing, p) || thing->getOpacity() != 255) continue;
    hideHint();
    playOnce("button_touch.mp3");
    unschedule(ENGINE_SEL(B::table_object_scalling));
    common::stopPulseCue(std::span(shelf_objects).subspan(1));
    held_home = thing->getPosition();
    held_object = i;
    shelf_shadows[i]->setVisible(true);
    thing->setOpacity(254);
    lockTouches();
    shelf_state = ShelfHeld;
    return;
  }
}

void B::dragShelfThing(Vec2 p) {
  if (shelf_state != ShelfHeld) return;
  Sprite* thing = shelf_objects[held_object];
  thing->setPosition(p);
  thing->setLocalZOrder(5);
  if (common::meets(thing, shelf_shadows[held_object]) && thing->getOpacity() == 254)
    placeShelfThing(held_object);
  if (shelf_count == 7) closeShelf();
}

void B::placeShelfThing(int i) {
  Sprite* thing = shelf_objects[i];
  const Vec2 at = shelf_shadows[i]->getPosition();
  ++shelf_count;
  playOnce("pop_up_open.mp3");
  thing->setOpacity(253);
  thing->runAction(sequence(spawn(jumpTo(0.5f, at, 100.0f, 1), scaleTo(0.5f, 0.0f)), hide()));
  placed_objects[i]->runAction(delayed(0.5f, show()));
  shelf_shadows[i]->runAction(delayed(0.5f, hide()));
  shelf_state = ShelfBusy;
  setLater(&shelf_state, ShelfOpen, 1.0f);
  touchManageAfter(0.6f);
  if (auto* shelfSparkle = addSparkle("okicon.plist", at, 1.0f, 10)) {
    shelfSparkle->setDuration(0.5f);
    shelfSparkle->setVisible(false);
    shelfSparkle->runAction(delayed(0.5f, show()));
  }
  runAction(delayed(0.5f, call([] { playOnce("coloring_selected.mp3"); })));
  appreciateAfter(0.5f);
  if (held_object != 7) scheduleOnce(ENGINE_SEL(B::table_object_scalling), 3.0f);
}

// The closing's write of 2 is queued after the placement's return to 0, so the shelf stays shut.
void B::closeShelf() {
  shelf_count = 8;
  swayHint({137.01f, 194.40f}, {94.65f, 192.00f}, 1.5f);
  setLater(&shelf_state, ShelfBusy, 1.0f);
  tub_state = TubWaits;
  touchManageAfter(1.6f);
}

void B::releaseShelfThing(Vec2) {
  if (shelf_state != ShelfHeld) return;
  Sprite* thing = shelf_objects[held_object];
  hideHint();
  hintFrom_ = kFirstHintFrom;
  hintTo_ = kFirstHintTo;
  if (shelf_count == 0) handPointerAfter(0.5f);
  playOnce(common::kReturnToolSound);
  thing->runAction(delayed(0.5f, callN([](engine::Node* n) { n->setLocalZOrder(0); })));
  thing->setOpacity(255);
  shelf_shadows[held_object]->setVisible(false);
  thing->runAction(plateSlide(held_home, 0.5f));
  touchManageAfter(0.6f);
  scheduleOnce(ENGINE_SEL(B::table_object_scalling), 3.0f);
  shelf_state = ShelfOpen;
}
