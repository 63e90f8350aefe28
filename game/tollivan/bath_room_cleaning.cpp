// The bathroom's build, its frame, its tools, its zoom pop-ups and the shelf. The tub, the basin
// and tap, and the floor are in files of their own.
#include "tollivan/bath_room_cleaning.h"

#include <algorithm>

#include "base/globals.h"
#include "common/RubStage.h"
#include "tollivan/TollivanNames.h"
#include "tollivan/bath_parts.h"

using namespace bath;
using B = bath_room_cleaning;

namespace {

constexpr Vec2 kCentre{512.0f, 384.0f};
// The first hint's path. releaseShelfThing gives the same two points again while nothing has been
// shelved yet.
constexpr Vec2 kFirstHintFrom{756.28f, 129.60f};
constexpr Vec2 kFirstHintTo{251.49f, 567.60f};
// Used twice: for the red rings, and in bath_popup_open as the places the three tub dirts grow to.
// Moving one moves both.
constexpr Vec2 kTubRingAt[3] = {{483.15f, 243.60f}, {497.58f, 536.40f}, {198.31f, 388.80f}};
// Shared in the same way by the basin's four rings and the four basin dirts in basin_popup_open.
constexpr Vec2 kBasinRingAt[4] = {
    {444.39f, 508.80f}, {286.65f, 373.20f}, {507.49f, 278.40f}, {757.18f, 409.20f}};
constexpr Vec2 kDirtyWaterAt{756.28f, 285.60f};
constexpr Vec2 kBasinTapAt{507.49f, 529.20f};
constexpr Vec2 kPipeSpotAt{865.35f, 367.20f};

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
  // Only the first `moves` entries are read. The rest are zero, so a count that is too high would
  // send the germ to the corner (0, 0).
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
  // `germ` counts from 0 here, while the germs array and the pictures count from 1;
  // bath_popup_open passes i - 1.
  const Wander& w = kGermWander[germ];
  std::vector<engine::ActionPtr> steps;
  for (int k = 0; k < w.moves; ++k) {
    if (w.pauseFirst) steps.push_back(delay(0.3f));
    steps.push_back(moveTo(w.seconds, w.to[k]));
    // With three moves a pause follows each one, so a round takes 3 x (0.5 + 0.3) = 2.4 s. With
    // two it follows just the first: 1.0 + 0.3 + 1.0 = 2.3 s. Germ 4 skips this line and takes 2 x
    // (0.3 + 1.0) = 2.6 s.
    if (!w.pauseFirst && (w.moves == 3 || k == 0)) steps.push_back(delay(0.3f));
  }
  return repeatForever(sequence(std::move(steps)));
}

}  // namespace

// ---- the step table, in the order the touch handlers test their blocks ----
// ---- the step table: the top bar, the lock, then the areas' rows in each touch phase, each over
// its own area's state ----
const B::TouchRow B::kTouchRows[] = {
    on(kAnyStep, Began, &B::touchTopBar),
    on(&B::touchLock_, TouchesLocked, Began, &B::stopWhileLocked),
    on(&B::shelf_state_, ShelfOpen, Began, &B::pickShelfThing),
    on(&B::tub_state_, TubWaits, Began, &B::tapRoomTub),
    on(&B::tub_state_, PlugWaits, Began, &B::pullOldPlug),
    on(&B::tub_state_, Germs, Began, &B::tapGerms),
    toolPick(&B::tub_liquid_, &B::tub_state_),
    toolPick(&B::tub_brush_, &B::tub_state_),
    toolPick(&B::tube_, &B::tub_state_),
    toolPick(&B::new_plug_, &B::tub_state_),
    toolPick(&B::pipe_, &B::tub_state_),
    on(&B::basin_state_, BasinWaits, Began, &B::openBasin),
    on(&B::basin_state_, FilterWaits, Began, &B::openFilter),
    toolPick(&B::sponge_, &B::basin_state_),
    toolPick(&B::remover_, &B::basin_state_),
    on(&B::tap_state_, HandleWaits, Began, &B::takeHandleOff),
    toolPick(&B::oil_, &B::tap_state_),
    on(&B::tap_state_, HandleBackWaits, Began, &B::putHandleBack),
    toolPick(&B::tap_liquid_, &B::tap_state_),
    toolPick(&B::tap_brush_, &B::tap_state_),
    toolPick(&B::sweeper_, &B::floor_state_),
    toolPick(&B::floor_liquid_, &B::floor_state_),
    toolPick(&B::mop_, &B::floor_state_),

    on(&B::shelf_state_, ShelfHeld, Moved, &B::dragShelfThing),
    toolCarry(&B::tub_liquid_, &B::tub_state_),
    on(&B::tub_state_, LiquidHeld, Moved, &B::liquidOnTub),
    toolCarry(&B::tub_brush_, &B::tub_state_),
    on(&B::tub_state_, BrushHeld, Moved, &B::scrubTubPatches),
    toolCarry(&B::tube_, &B::tub_state_),
    on(&B::tub_state_, TubeHeld, Moved, &B::tubeAtCracks),
    toolCarry(&B::new_plug_, &B::tub_state_),
    on(&B::tub_state_, NewPlugHeld, Moved, &B::plugAtDrain),
    toolCarry(&B::pipe_, &B::tub_state_),
    on(&B::tub_state_, PipeHeld, Moved, &B::fillTub),
    toolCarry(&B::sponge_, &B::basin_state_),
    on(&B::basin_state_, SpongeHeld, Moved, &B::wipeFilterDirts),
    toolCarry(&B::remover_, &B::basin_state_),
    on(&B::basin_state_, RemoverHeld, Moved, &B::clearFilterHoles),
    toolCarry(&B::oil_, &B::tap_state_),
    on(&B::tap_state_, OilHeld, Moved, &B::oilAtTap),
    toolCarry(&B::tap_liquid_, &B::tap_state_),
    on(&B::tap_state_, TapLiquidHeld, Moved, &B::liquidOnBasin),
    toolCarry(&B::tap_brush_, &B::tap_state_),
    on(&B::tap_state_, TapBrushHeld, Moved, &B::scrubBasinSpots),
    toolCarry(&B::sweeper_, &B::floor_state_),
    on(&B::floor_state_, SweeperHeld, Moved, &B::sweepPuddles),
    toolCarry(&B::floor_liquid_, &B::floor_state_),
    on(&B::floor_state_, FloorLiquidHeld, Moved, &B::liquidOnFloor),
    toolCarry(&B::mop_, &B::floor_state_),
    on(&B::floor_state_, MopHeld, Moved, &B::mopFloorSpots),

    on(&B::shelf_state_, ShelfHeld, Ended, &B::releaseShelfThing),
    toolRelease(&B::tub_liquid_, &B::tub_state_),
    toolRelease(&B::tub_brush_, &B::tub_state_),
    toolRelease(&B::tube_, &B::tub_state_),
    toolRelease(&B::new_plug_, &B::tub_state_),
    toolRelease(&B::pipe_, &B::tub_state_),
    toolRelease(&B::sponge_, &B::basin_state_),
    toolRelease(&B::remover_, &B::basin_state_),
    toolRelease(&B::oil_, &B::tap_state_),
    toolRelease(&B::tap_liquid_, &B::tap_state_),
    toolRelease(&B::tap_brush_, &B::tap_state_),
    toolRelease(&B::sweeper_, &B::floor_state_),
    on(&B::floor_state_, FloorLiquidHeld, Ended, &B::returnFloorLiquid),
    toolRelease(&B::mop_, &B::floor_state_),
};

engine::Scene* B::createScene() { return common::makeActivityScene<B>(); }

bool B::init() {
  if (!Layer::init()) return false;
  common::FrameRow frame = common::frames::tollivanAt(kHome, kMore, &kNext, {75.0f, 685.0f});
  frame.iconAd.z = 100;
  beginTollivan(
      {.frame = frame, .nextLevel = kNextLevel, .rows = kTouchRows, .preloads = kPreloads, .tag = kTag});

  // Many of these nodes share z 0, where a later one is drawn over an earlier one. The order of
  // the build calls is therefore also the layering: the room, then the pop-ups and their tools,
  // then the bar and the frame.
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
  // Has to follow the builders, because it hands the tools and stages the sprite pointers that
  // those calls fill in.
  bindTools();
  listenToTouchesAndKeys();
  return true;
}

// ---- the tools ----

void B::bindPlateTool(common::HeldTool& tool, const common::ToolRow& row, Sprite* picture,
                      Sprite* thumb, Vec2 hintFrom, Vec2 hintTo, std::function<bool()> rearm,
                      std::function<void()> picked, std::function<void()> released, bool locks,
                      Sprite* tip) {
  tool.bindOnPlate(row, picture, thumb, tool_plate, tip);
  // The lock comes before the tool's own pick handler. That handler may be empty, as it is for the
  // brush.
  tool.onPick([this, picked = std::move(picked), locks] {
    if (locks) lockTouches();
    if (picked) picked();
  });
  // `rearm` is asked at each release, not at binding, so it sees the progress made by then. It is
  // called without a test and so has to be a real function, whereas `released` may be empty.
  tool.onRelease([this, hintFrom, hintTo, rearm = std::move(rearm), released = std::move(released)] {
    releaseHint(hintFrom, hintTo, rearm());
    touchManageAfter(0.6f);
    if (released) released();
  });
}

using common::plateToolRow;
using common::thumbToolRow;

// All tools are bound once, while the scene is built. Some share their pictures: liquid_bottle
// serves both tub_liquid_ and tap_liquid_, and brush serves both tub_brush_ and tap_brush_. What
// keeps such a pair apart is the waiting state in each tool's row and the area state that its
// touch rows watch.
void B::bindTools() {
  bindTubTools();
  bindBasinTools();
  bindFloorTools();
}

void B::bindTubTools() {
  auto always = [] { return true; };
  // The hint comes back only while the bar stands at 0, so the first rub that adds a share ends it
  // for this tool.
  auto untouched = [this] { return bar()->getPercentage() == 0.0f; };
  // Picking rings the patches that are still dry. Release hides all three rings, whatever was
  // poured, and the next pick works out anew which ones to show.
  bindPlateTool(tub_liquid_, plateToolRow(LiquidWaits, kLiquidHome), liquid_bottle, liquid_thumb,
                {831.10f, 105.60f}, {448.90f, 225.60f}, [this] { return liquid_count == 0; },
                [this] { showDryRings(tub_pours_, tub_rings); },
                [this] { for (int i = 1; i <= 3; ++i) tub_rings[i]->setVisible(false); }, true,
                tool_tip);
  bindPlateTool(tub_brush_, thumbToolRow(BrushWaits, "brush.mp3", kBrushTip), brush, brush_thumb,
                {805.86f, 84.00f}, {433.58f, 242.40f}, untouched, {},
                [this] { brush_bubbles->setVisible(false); }, true, tool_tip);
  // Here crack_count decides on the hint instead of the bar: it returns as long as no crack has
  // been counted.
  bindPlateTool(tube_, thumbToolRow(TubeWaits, nullptr, kTubeTip), tube, tube_thumb,
                {779.72f, 58.80f}, {782.42f, 440.40f}, [this] { return crack_count == 0; }, {},
                {}, true, tool_tip);
  // The new plug has no thumb. Its own picture lies on the plate, which is why buildTubTools
  // leaves it visible while it hides the other tools' large pictures.
  bindPlateTool(new_plug_, plateToolRow(NewPlugWaits, kPlugOnPlate), new_plug, nullptr,
                {812.17f, 56.40f}, {680.56f, 285.60f}, always);
  bindPlateTool(pipe_, plateToolRow(PipeWaits, kPipeHome, "shower_new_1.mp3", kShowerTip),
                water_pipe, pipe_thumb, {783.32f, 62.40f}, {437.18f, 364.80f}, untouched, {},
                [this] { water_stream->setVisible(false); }, true, tool_tip);
  // Slot 0 of these arrays is not used, so the ranges start one later and the stage numbers its
  // patches from 0: its patch k is liquid_patches[k + 1].
  tub_pours_.bind({}, {liquid_patches.begin() + 1, liquid_patches.end()}, nullptr, &tub_liquid_);
  crack_fills_.bind({}, {tub_cracks.begin() + 1, tub_cracks.end()}, nullptr, &tube_);
  tub_filling_.bind({.kind = common::RubKind::Rise, .share = 1.0, .loopWakes = true,
                     .riseStep = 0.01f}, {clean_water}, bar(), &pipe_);
  tub_filling_.meetThrough({tub_bg});  // wherever the pipe meets the tub
  // Each coordinate is limited on its own: (600, 500) comes out as (630, 458). There is no limit
  // to the right, where the pipe comes from.
  pipe_.keepsTo([](Vec2 p) {  // to the tub's sides
    if (p.y > 459.0f) p.y = 458.0f;
    if (p.y < 157.0f) p.y = 158.0f;
    if (p.x < 631.0f) p.x = 630.0f;
    return p;
  });
}

// The basin's filter (the sponge leaves the touch lock as it is) and the tap.
void B::bindBasinTools() {
  auto always = [] { return true; };
  auto untouched = [this] { return bar()->getPercentage() == 0.0f; };
  bindPlateTool(sponge_, plateToolRow(SpongeWaits, kSpongeHome, "sponge.mp3"), sponge, sponge_thumb,
                kSpongeHintFrom, kSpongeHintTo, untouched, {},
                [this] { sponge_bubbles->setVisible(false); }, false);
  // The remover's rings follow the liquid's pattern: the open holes are ringed on picking and the
  // rings hidden on release.
  bindPlateTool(remover_, plateToolRow(RemoverWaits, kRemoverHome, "cotton.mp3", kRemoverTip),
                hole_remover, remover_thumb, kRemoverHintFrom, kRemoverHintTo, untouched,
                [this] { ringOpenHoles(); }, [this] { hideHoleRings(); }, true, tool_tip);
  bindPlateTool(oil_, thumbToolRow(OilWaits), oil_bottle, oil_thumb, {801.35f, 111.60f},
                {545.35f, 572.40f}, always);
  // The bottle and thumb of the tub stage again, now with the basin's spots and rings and with
  // spot_count deciding on the hint.
  bindPlateTool(tap_liquid_, plateToolRow(TapLiquidWaits, kLiquidHome), liquid_bottle, liquid_thumb,
                {847.32f, 135.60f}, {442.59f, 241.20f}, [this] { return spot_count == 0; },
                [this] { showDryRings(basin_pours_, basin_rings); },
                [this] { for (int i = 1; i <= 4; ++i) basin_rings[i]->setVisible(false); }, true,
                tool_tip);
  bindPlateTool(tap_brush_, thumbToolRow(TapBrushWaits, "brush.mp3", kBrushTip), brush, brush_thumb,
                {817.58f, 80.40f}, {443.49f, 243.60f}, untouched, {},
                [this] { brush_bubbles->setVisible(false); }, true, tool_tip);
  basin_pours_.bind({}, {basin_spots.begin() + 1, basin_spots.end()}, nullptr, &tap_liquid_);
}

// The floor: the sweeper's and the liquid's picks end the touch.
void B::bindFloorTools() {
  auto untouched = [this] { return bar()->getPercentage() == 0.0f; };
  // Without a `locks` argument or a tip, the sweeper takes the defaults declared in the header.
  bindPlateTool(sweeper_, thumbToolRow(SweeperWaits, "brush.mp3"), sweeper, sweeper_thumb,
                kSweeperHintFrom, kSweeperHintTo, untouched, [this] { endThisTouch(); });
  bindPlateTool(floor_liquid_, thumbToolRow(FloorLiquidWaits, nullptr, kFloorLiquidTip),
                floor_liquid_bottle, floor_liquid_thumb, {806.76f, 123.60f}, {269.52f, 64.80f},
                [this] { return floor_spot_count == 0; },
                [this] {
                  showDryRings(floor_pours_, floor_rings);
                  endThisTouch();
                },
                {}, true, tool_tip);
  bindPlateTool(mop_, plateToolRow(MopWaits, kMopHome, "brush.mp3", kMopTip), mop, mop_thumb,
                {769.80f, 75.60f}, {268.62f, 52.80f}, untouched, {}, {}, true, tool_tip);
  floor_pours_.bind({}, {floor_spots.begin() + 1, floor_spots.end()}, nullptr, &floor_liquid_);
}

// ---- building ----

Sprite* B::add(const std::string& image, Vec2 at, int z, bool visible, int opacity, float scale) {
  Sprite* sprite = common::addSprite(this, image, at, z, scale);
  // A null is passed on to the caller, so one that uses the sprite straight away has to test it
  // first, as addRing does.
  if (!sprite) return nullptr;
  sprite->setVisible(visible);
  // The cast keeps the low byte only, so `opacity` has to lie within 0 to 255; 256 would turn into
  // 0.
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
    // Endless and hidden: the emitter is built once and then shown or hidden with the tool's use,
    // as the release handlers in the bind methods do.
    p->setDuration(engine::ParticleSystem::kDurationInfinity);
    p->setVisible(false);
  }
  return p;
}

void B::buildRoom() {
  add("bathroom_bg.png", kCentre);
  // The node outlives its name: basin_popup_close gives it the clean basin's texture instead of
  // replacing it.
  dirty_basin = add("basin_dirty.png", kDirtyBasinAt);
  room_tub = add("bath_tub_cleaning.png", kRoomTubAt);
  // Kept for the whole scene; bath_popup_close swaps its texture for the clean water.
  tub_water = add("bath_tub_dirty_water.png", {349.75f, 312.00f});
  for (int i = 1; i <= 2; ++i) puddles[i] = add(numbered("floor_water_%d.png", i), kPuddleAt[i - 1]);
  add("soap_box.png", {210.03f, 597.60f});
}

void B::buildShelf() {
  // Only the first shadow shows at the start. The others appear when their thing is picked and go
  // again when it is dropped short.
  for (int i = 1; i <= 7; ++i)
    shelf_shadows[i] = add(numbered("plate_shadow_%d.png", i), kShelfAt[i - 1], 0, i == 1);
  for (int i = 1; i <= 7; ++i)
    placed_objects[i] = add(numbered("plate_object_%d.png", i), kShelfAt[i - 1], 0, false);
  for (int i = 1; i <= 7; ++i) {
    shelf_objects[i] = add(numbered("floore_object_%d.png", i), kFloorThingAt[i - 1]);
    // Added in order from 1 to 7, so the index that shelf_things_ reports, counted from 0, always
    // belongs to shelf_objects[k + 1]. The shelf's handlers rely on this.
    shelf_things_.addCarried(shelf_objects[i], {});
  }
}

void B::buildTubPopUp() {
  // The pop-up's pictures start at scale 0 on the room's tub, so that bath_popup_open can make
  // them grow out of it by moving and scaling at once. The rings are the exception: they are built
  // in their final places and hidden.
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
  // Scaling works about the anchor, so the dirty water grows and shrinks around a point near its
  // lower right corner.
  if (dirty_water) dirty_water->setAnchorPoint({0.85f, 0.25f});
}

void B::buildTubTools() {
  tool_plate = add("thum_tool_plate.png", kPlateParked);
  plate_ = {tool_plate, kPlateParked};
  tool_tip = common::addToolTip(this, {905.92f, 66.00f});
  // Patches are visible but at opacity 0, which is kGone: nothing on them yet. Opacity is what the
  // pouring and rubbing read, so hiding them by visibility would not say the same.
  for (int i = 1; i <= 3; ++i) liquid_patches[i] = add("applied_liquid.png", kTubPatchAt[i - 1], 0, true, 0);
  // Tools wait at x 1500, beyond the right edge, until a stage brings them onto the plate. The
  // thumb is visible there and the large picture hidden.
  liquid_thumb = add("liquid_thum.png", {1500.0f, 157.20f});
  liquid_bottle = add("liquid_animation_0.png", {1500.0f, 108.00f}, 0, false);
  brush_thumb = add("bath_room_brush_thum.png", {1500.0f, 96.00f});
  brush = add("bath_room_brush_use.png", {1500.0f, 157.20f}, 3, false);
  brush_bubbles = addBubbles(brush, "soap_particles_bubble.plist", {76.62f, 20.40f}, 2);
  const Vec2 creamAt[2] = {{822.08f, 460.80f}, {687.77f, 535.20f}};
  for (int i = 1; i <= 2; ++i) {
    cream_patches[i] =
        add(numbered("solution_tube_aplay_%d.png", i), creamAt[i - 1], 0, true, 255, 0.0f);
    // The cream starts at scale 0, and the anchor near its left edge makes it spread from there to
    // the right as it is scaled up.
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
    // The stream is a child of the pipe, so it follows every move of the pipe, and its position is
    // in the pipe's own space.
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
  common::addToolTip(this, kPipeSpotAt, 0);
  add("pipe_back_part.png", kPipeSpotAt, 0, true, 255, 0.0f);
  for (int i = 1; i <= 3; ++i) add("pipe_dirt.png", kPipeSpotAt, 0, true, 255, 0.0f);
  add("pipe_up_part.png", kPipeSpotAt, 3, true, 255, 0.0f);
  add("pipe_cleaner_thum.png", {1500.0f, 76.80f}, 3);
  add("pipe_cleaner.png", {1500.0f, 106.80f}, 3, false);
}

void B::buildTapTools() {
  oil_thumb = add("oil_bottle_thum.png", {1500.0f, 76.80f}, 3);
  oil_bottle = add("oil_bottle_use_1.png", {1500.0f, 76.80f}, 3, false);
  if (oil_bottle) {
    oil_bottle->setRotation(95.0f);
    // The drop rides on the bottle as its child, with kOilDropAt in the bottle's space. Opacity 0
    // hides it until drip() fades it in.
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
  // Slot 0 holds no thing, so the cue starts at the second entry. pickShelfThing has to stop it
  // over the same range.
  common::pulseCue(std::span(shelf_objects).subspan(1));
}

void B::random_sound(float) {
  // The remainder is 0 to 3 and the files are numbered 1 to 4: a random value of 10 gives 2 and
  // plays germs_out_3.mp3.
  playOnce(numbered("germs_out_%d.mp3", int(engine::platformRandom32() % 4) + 1));
}

// ---- shared parts ----

// The picked tool's red rings: shown on each patch that is still dry.
void B::showDryRings(const common::RubStage& pours, std::span<Sprite* const> rings) {
  // Patches count from 0 and rings from 1, so `rings` needs one entry more than there are patches.
  for (size_t k = 0; k < pours.patches().size(); ++k)
    if (!pours.taken(k)) rings[k + 1]->setVisible(true);
}

// The gap begins when the plate has finished its way out, so the time away is the gap itself plus
// both slides.
engine::ActionPtr B::plateOutAndBack(Vec2 parked, float gap, Vec2 at) {
  return sequence(common::plateOut(parked), delayed(gap, common::plateIn(at)));
}

// One move of a tool's rub on its patches (bath::PatchRub), each rubbed one adding the row's share
// to the bar; `rubbed` and `done` add what the stage shows of each, patch by patch.
void B::rubPatches(const engine::Node* tester, std::span<Sprite* const> patches,
                   const PatchRub& row, common::HeldTool& tool, int& count,
                   const std::function<void(size_t)>& rubbed,
                   const std::function<void(size_t)>& done) {
  // A full patch at 255 needs 245 steps to reach the default cleanAt of 10. Two such patches take
  // 490, so a share of about 100 / 490 = 0.204 fills the bar. The finished patch keeps its opacity
  // here because the code below writes leftAt itself.
  const common::SpotRub lowered{.step = -1, .share = row.share, .lowerOpenAbove = row.cleanAt,
                                .lowerDoneAt = row.cleanAt, .keepsDoneOpacity = true};
  const common::SpotRubResult rub = common::rubSpots(tester, patches, lowered, bar());
  // Without a list of its own, the sparkle goes to the patch. Given lists, here and in `fading`,
  // are read with the patch's index and have to be at least as long as `patches`.
  const std::span<Sprite* const> praisedOn = row.praisedOn.empty() ? patches : row.praisedOn;
  common::forEachRubbed(
      rub,
      [&](size_t i) {
        // With fadingBelow 55, a patch at 120 leaves its dirt at 65 and a patch at 40 leaves it at
        // 0. The limit is applied before the cast, since -15 as a byte would show as 241.
        if (!row.fading.empty())
          row.fading[i]->setOpacity(
              uint8_t(std::max(0, patches[i]->getOpacity() - row.fadingBelow)));
        if (rubbed) rubbed(i);
        tool.loop().resume();
      },
      [&](size_t i) {
        ++count;
        // Finishing a patch pauses the tool's loop; the next rub on an open patch resumes it
        // above.
        tool.loop().pause();
        praiseDone(praisedOn[i]->getPosition(), row.plist, row.scale);
        // leftAt must not be above cleanAt, or the patch would count as open again and be finished
        // twice. kFaint, 1, stays just visible and is still closed to further rubs.
        patches[i]->setOpacity(row.leftAt);
        if (done) done(i);
      });
}

// The shared end of a rubbing stage (the brush, the remover, the sweeper, the mop): the tool's
// loop stopped, the plate out, the tool back to its spot and off the plate with its thumb, the bar
// full and out.
common::StageEnd B::scrubEnd(common::HeldTool& tool, Sprite* thumb, Vec2 spot, float plateY,
                             float toolY, float thumbY) {
  // This only describes the ending. The caller can add its next state, sounds and later calls
  // before the description is carried out, which is why it is returned and not run.
  return {.tool = &tool,
          .out = {{{tool_plate}, common::plateOut({1500.0f, plateY}), 2.0f},
                  {{tool.node()}, common::toolOffPlate(spot, {1500.0f, toolY}), 0.5f},
                  {{thumb}, common::thumbOffPlate(1.0f, {1500.0f, thumbY}), 1.0f}},
          .own = [this] {
            // The shares are fractions whose sum need not come to exactly 100, so the bar is set
            // full before it slides out.
            bar()->setPercentage(100.0f);
            stage_bar_.slideOutAndEmpty(1.0f, common::kPlateOutSound);
            tool_plate->setVisible(true);
          }};
}

engine::ActionPtr B::zoomTo(Vec2 to, float scale) {
  // Both parts last 1 s and end together. Methods that follow the zoom with a delay count from
  // this second: 1.1 s leaves a tenth to spare.
  return spawn(moveTo(1.0f, to), scaleTo(1.0f, scale));
}

void B::zoom(Sprite* node, Vec2 to, float scale) {
  if (node) node->runAction(zoomTo(to, scale));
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
  // stopAll silences everything, not just this loop. With a wait of 0.5 and a length of 2, the
  // loop starts at 0.5 s and any sound still playing at 2.5 s is cut off with it.
  runAction(sequence(delay(wait), call([loop] { engine::AudioEngine::play2d(loop, true, 1.0f); }),
                     delay(length), call([] { engine::AudioEngine::stopAll(); })));
}

// ---- the zoom pop-ups ----

// A tap that opens a pop-up 0.1 s later: the hand hidden, the lock taken, the touch ended.
void B::openPopUp(int* state, int next, engine::Selector popUp) {
  hideHint();
  // The area's state moves on with the tap itself, so the row that caught it no longer matches in
  // the 0.1 s before the pop-up opens.
  endStage({.next = next,
            .state = state,
            .own = [this] { lockTouches(); },
            .later = {{popUp, 0.1f}}});
  endThisTouch();
}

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
    // The wander waits for the zoom's 1 s to end, since both move the germ and would pull it two
    // ways at once. It is endless, so it is started by a call after the delay and not placed in
    // the sequence.
    germ->runAction(delayed(1.0f, call([germ, i] { germ->runAction(wanderOf(i - 1)); })));
  }
  for (int i = 1; i <= 2; ++i) zoom(tub_cracks[i], kCrackAt[i - 1], 1.0f);
  touchManageAfter(1.1f);
}

// The tub clean: its pop-up shrinks back into the room's tub, now with clean water.
void B::bath_popup_close(float) {
  swayHint({502.99f, 414.00f}, {486.76f, 412.80f}, 1.0f);
  // Swapped before the pop-up shrinks, so what it uncovers is already the clean tub. The node and
  // its place stay as they were.
  tub_water->setTexture("bath_tub_clean_water.png");
  // The new plug and the clean water shrink along with the tub, as they are separate nodes on the
  // layer and not children of big_tub.
  endStage({.out = {{{tub_bg, big_tub, clean_water, new_plug}, zoomTo(kRoomTubAt, 0.0f)}},
            .sounds = {"close_popup_2.mp3"},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 1.5f}}});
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
  // The dirt's place after this move matters later: small_dirt_close_popup reads it as the point
  // the filter's close-up shrinks into.
  zoom(small_filter_dirt, kFilterDirtAt, 1.0f);
  touchManageAfter(1.1f);
}

// The filter's close-up opens over the dark backdrop; the plate brings the sponge, the bar comes in.
void B::small_dirt_open_popup(float) {
  // The times build on each other: the close-up grows until 1.0 s, the plate, the sponge and the
  // bar set out at 1.5 s, the hint follows at 2.5 s and touch_manage at 2.6 s. Changing one means
  // moving those after it.
  pathHintAfter(kSpongeHintFrom, kSpongeHintTo, 2.5f);
  // Lifts the plate over the backdrop and the close-up, which lie at z 0, and keeps it under the
  // sponge and its thumb at z 3.
  tool_plate->setLocalZOrder(2);
  endStage({.own = [this] {
              stage_bar_.slideIn(1.5f);
              dark_backdrop->setVisible(true);
              zoomInFilter();
            },
            .sounds = {"pop_up_open.mp3"},
            .in = {{{tool_plate}, common::plateIn(kPlateAt), 1.5f},
                   {{sponge_thumb}, common::ontoPlate({859.94f, 86.40f}), 1.5f},
                   {{sponge}, common::ontoPlate(kSpongeHome), 1.5f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 2.6f}}});
}

void B::zoomInFilter() {
  zoom(filter_panel, kCentre, 1.0f);
  zoom(sink_filter, kCentre, 1.0f);
  for (int i = 1; i <= 3; ++i) zoom(filter_dirts[i], kFilterPatchAt[i - 1], 1.0f);
  for (int i = 1; i <= 4; ++i) zoom(filter_holes[i], kFilterHoleAt[i - 1], 1.0f);
  // The rings are still hidden here. They travel with the holes so that they are in place when the
  // remover is picked and they are first shown.
  for (int i = 1; i <= 4; ++i) zoom(hole_rings[i], kFilterHoleAt[i - 1], 1.0f);
}

// The filter clean: the close-up shrinks into the small dirt, which goes; the tap waits.
void B::small_dirt_close_popup(float) {
  swayHint({548.06f, 571.20f}, {537.24f, 571.20f}, 1.0f);
  // One step closes the basin's state and opens the tap's, so the filter's tools stop answering as
  // the handle starts to. The small dirt is hidden but keeps its position, which the shrinking
  // close-up aims at.
  endStage({.next = BasinDone,
            .state = &basin_state_,
            .writes = {{&tap_state_, HandleWaits}},
            .hide = {small_filter_dirt, dark_backdrop},
            .out = {{{filter_panel, sink_filter}, zoomTo(small_filter_dirt->getPosition(), 0.0f)}},
            .sounds = {"close_popup_2.mp3"},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 1.1f}}});
}

// The tap clean: the basin's pop-up closes on the clean basin; the plate brings the sweeper, the
// bar comes in.
void B::basin_popup_close(float) {
  // The clean picture is in place before the pop-up shrinks onto it, as with the tub.
  dirty_basin->setTexture("basin_clean.png");
  pathHintAfter(kSweeperHintFrom, kSweeperHintTo, 3.5f);
  // The pop-up is gone after 1 s; the plate, the sweeper and the bar set out at 2.5 s, the hint
  // comes at 3.5 s and touch_manage at 3.6 s. The thumb and the sweeper share one spot on the
  // plate.
  endStage({.next = SweeperWaits,
            .state = &floor_state_,
            .out = {{{basin_bg, big_basin, basin_tap, tap_body, tap_handle, small_filter_dirt},
                     zoomTo(kDirtyBasinAt, 0.0f)}},
            .own = [this] { stage_bar_.slideIn(2.5f); },
            .sounds = {"close_popup_2.mp3"},
            .in = {{{tool_plate}, common::plateIn(kPlateAt), 2.5f},
                   {{sweeper_thumb, sweeper}, common::ontoPlate({876.17f, 73.20f}), 2.5f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 3.6f}}});
}

// ---- the shelf ----

void B::pickShelfThing(Vec2 p) {
  const int k = shelf_things_.pickCarried(p);
  // A negative index means that no thing was picked; nothing has been changed by then, so the hint
  // and the cue carry on.
  if (k < 0) return;
  hideHint();
  playOnce("button_touch.mp3");
  // Both halves are needed: this drops a cue that is still due, and the next call ends one already
  // running, which would go on scaling the thing in the hand.
  unschedule(ENGINE_SEL(B::table_object_scalling));
  common::stopPulseCue(std::span(shelf_objects).subspan(1));
  shelf_shadows[k + 1]->setVisible(true);
  shelf_objects[k + 1]->setOpacity(kTaken);
  lockTouches();
  shelf_state_ = ShelfHeld;
}

void B::dragShelfThing(Vec2 p) {
  // Raised over the things at z 0 while it is carried. A release puts it back to 0 half a second
  // later.
  shelf_objects[shelf_things_.held() + 1]->setLocalZOrder(5);
  // Each thing is tested against its own shadow only, so carrying it over another one's place does
  // nothing. On a match placeShelfThing takes the state out of ShelfHeld, which also ends the
  // drag.
  shelf_things_.followToOwnTarget(p, [this](size_t k) { return shelf_shadows[k + 1]; },
                                  [this](size_t k) { placeShelfThing(int(k) + 1); });
  // Seen in the same move that placed the seventh thing. closeShelf writes 8, so the test does not
  // hold a second time.
  if (shelf_count == 7) closeShelf();
}

// A thing put on the shelf: it jumps into its shadow, which gives way to the placed picture, with
// a sparkle and the praise; the shelf is open again 1 s later.
void B::placeShelfThing(int i) {
  const Vec2 at = shelf_shadows[i]->getPosition();
  ++shelf_count;
  std::vector<common::LaterMember> later{{ENGINE_SEL(TollivanFrame::touch_manage), 0.6f},
                                         {ENGINE_SEL(FramedActivity::appreciate_sound), 0.5f}};
  if (i != 7) later.push_back({ENGINE_SEL(B::table_object_scalling), 3.0f});
  // The jump lasts 0.5 s, and at its end the placed picture appears, the shadow goes and the
  // sparkle and chime start. The shelf stays in ShelfBusy until 1.0 s, so no other thing can be
  // picked during the change.
  endStage({.next = ShelfBusy,
            .state = &shelf_state_,
            .marks = {{{shelf_objects[i]}, kShelved}},
            .out = {{{shelf_objects[i]},
                     sequence(spawn(jumpTo(0.5f, at, 100.0f, 1), scaleTo(0.5f, 0.0f)), hide())},
                    {{placed_objects[i]}, show(), 0.5f},
                    {{shelf_shadows[i]}, hide(), 0.5f}},
            .own = [this, at] {
              writeLater(&shelf_state_, ShelfOpen, 1.0f);
              shelfSparkle(at);
              playLater("coloring_selected.mp3", 0.5f);
            },
            .sounds = {"pop_up_open.mp3"},
            .later = std::move(later)});
}

void B::shelfSparkle(Vec2 at) {
  engine::ParticleSystem* shelved = addSparkle("okicon.plist", at, 1.0f, 10);
  if (!shelved) return;
  shelved->setDuration(0.5f);
  // Created at once but kept hidden until the thing lands at 0.5 s.
  shelved->setVisible(false);
  shelved->runAction(delayed(0.5f, show()));
}

// The seventh thing shelved: the tub waits. The closing's write of ShelfBusy is queued after the
// placement's return to ShelfOpen, so the shelf stays shut.
void B::closeShelf() {
  swayHint({137.01f, 194.40f}, {94.65f, 192.00f}, 1.5f);
  writeLater(&shelf_state_, ShelfBusy, 1.0f);
  endStage({.next = TubWaits,
            .state = &tub_state_,
            .writes = {{&shelf_count, 8}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 1.6f}}});
}

void B::releaseShelfThing(Vec2) {
  // The opening hint returns only until the first thing is on the shelf.
  releaseHint(kFirstHintFrom, kFirstHintTo, shelf_count == 0);
  playOnce(common::kReturnToolSound);
  shelf_things_.returnCarried([this](size_t k) {
    Sprite* thing = shelf_objects[k + 1];
    // Held back for 0.5 s so that the thing stays above the others as it returns, then lowered to
    // the z it was built with.
    thing->runAction(delayed(0.5f, callN([](engine::Node* n) { n->setLocalZOrder(0); })));
    // Back to 255, the value of a thing that may be picked; left at 254 it would still count as
    // held.
    thing->setOpacity(kWaiting);
    shelf_shadows[k + 1]->setVisible(false);
  });
  touchManageAfter(0.6f);
  scheduleOnce(ENGINE_SEL(B::table_object_scalling), 3.0f);
  // Written at once and not later: a thing that reached its shadow has already left ShelfHeld, so
  // this handler runs just for one that was dropped short.
  shelf_state_ = ShelfOpen;
}

// ---- the pours' shared parts ----

void B::pourFrames(Sprite* bottle, Vec2 rest) {
  engine::Animation* animation = engine::Animation::create();
  for (const char* frame : kPourFrames) animation->addSpriteFrameWithFile(frame);
  // Ten frames of 0.25 s make 2.5 s. With the 0.3 s rest and the 0.5 s move, the bottle is hidden
  // after 3.3 s. The last frame is the picture the bottle was built with, so it is ready for its
  // next use.
  animation->setDelayPerUnit(0.25f);
  bottle->runAction(sequence(animate(animation), delay(0.3f), moveTo(0.5f, rest), hide()));
}

// A bottle tipped upright at `at`, pulsing while its drop drips `times`.
void B::tipAndDrip(Sprite* bottle, Vec2 at, Sprite* drop, Vec2 dropHome, int times) {
  // The drop is a child of the bottle, so its fall of 70 along y points down the screen only when
  // the bottle is upright.
  bottle->setRotation(0.0f);
  bottle->setPosition(at);
  // Pulse and drip both start at 0.3 s and repeat every 1.8 s (0.5 + 0.5 + 0.8 here, 0.5 + 1.0 +
  // 0.3 there), which keeps them in step. Three times end at 5.7 s. A change to one needs the same
  // change in the other.
  bottle->runAction(bottlePulse(times));
  drip(drop, dropHome, times);
}

// A drop drips `times` from 0.3 s: shown, faded in, 70 down while it fades out with its sound,
// then back in the bottle.
void B::drip(Sprite* drop, Vec2 home, int times) {
  if (!drop) return;
  // moveBy is relative, so without place(home) each drip would start 70 lower than the one before.
  // The drop is hidden first, so its jump back is not seen. `times` must not be negative, since
  // the cast to unsigned would make it a huge count.
  drop->runAction(delayed(
      0.3f, repeat(sequence(show(), fadeTo(0.5f, 255),
                            spawn(moveBy(1.0f, {0.0f, -70.0f}), fadeTo(1.0f, 0),
                                  soundNow("Quorvin_drop.mp3")),
                            hide(), place(home), delay(0.3f)),
                   unsigned(times))));
}
