/*
 * Builds the garden scene and wires its touch control. The sprites are made up front, many of them
 * hidden or parked off to the right, and the held tools are then bound to them and to the state
 * values in which they may be picked. A touch is matched against one table of rows, each tied to a
 * state and a touch phase, which hands it to a tool or to a method of the view. Separate states
 * for garbage, stones, roller and fork, seeds and plants decide what responds, and the last four
 * start locked. Building must come before binding, because the tools take sprite pointers.
 */
#include "tollivan/garden_view.h"

#include "tollivan/TollivanNames.h"
#include "tollivan/garden_parts.h"

using namespace garden;
using G = garden_view;

namespace {

// After the frame's ten praise clips.
constexpr const char* kPreloads[] = {
    "button_touch.mp3", "cheer.mp3", "Claping.mp3", "panel_come.mp3", "tool_fly_back.mp3",
    "return_tool.mp3", "whoosh.mp3", "NFF-clock-tick.mp3", "coloring_selected.mp3",
    "button_touch.mp3", "brellan_farming.mp3", "brellan_pour_seeds.mp3",
    "brellan_shower_farming.mp3", "item_dust.mp3", "hitting_mud1.mp3", "Change_Sound.mp3",
    "stone.mp3", "garden_shovel_hit_after_covering_sand.mp3", "brellan_particle.mp3",
    "return_tool.mp3", "cotton.mp3",
};

}  // namespace

// The states chain from row to row: the fourth of one row is the first of the next, and the last
// row ends in FurrowsDone. The fork's bindings count through the same states in steps of three, so
// a furrow added here needs its states spaced alike and both bindings' counts raised.
const garden_view::Furrow garden_view::kFurrows[3] = {
    {ForkWaits1, ForkToStart1, Furrowing1, ForkWaits2, {{5.41f, 326.4f}, {13.52f, 355.2f}},
     {57.69f, 360.0f}, 360.0f, 361.0f, 350.0f, 93.0f, {522.82f, 354.0f}, {866.25f, 260.4f},
     {9.92f, 186.0f}, 1.0f, 0.0f},
    {ForkWaits2, ForkToStart2, Furrowing2, ForkWaits3, {{5.41f, 240.0f}, {13.52f, 190.8f}},
     {57.69f, 256.0f}, 256.0f, 257.0f, 200.0f, 95.0f, {510.20f, 216.0f}, {866.25f, 260.4f},
     {5.41f, 66.0f}, 1.0f, 93.75f},
    {ForkWaits3, ForkToStart3, Furrowing3, FurrowsDone, {{5.41f, 117.6f}, {13.52f, 60.0f}},
     {57.69f, 148.0f}, 148.0f, 149.0f, 100.0f, 95.0f, {462.42f, 84.0f}, {849.13f, 105.6f},
     {377.69f, 196.8f}, 3.0f, 93.75f},
};

// ---- the step table: the top bar, the lock, then the five phases' rows in each touch phase,
// each over its own phase's state ----
const garden_view::TouchRow garden_view::kTouchRows[] = {
    on(kAnyStep, Began, &G::touchTopBar),
    on(&G::touchLock_, TouchesLocked, Began, &G::stopWhileLocked),
    on(&G::garbage_state_, GarbageWaits, Began, &G::pickGarbage),
    toolPick(&G::stone_trowel_, &G::stone_state_),
    on(&G::stone_state_, StoneWaits, Began, &G::pickStone),
    toolPick(&G::shovel_, &G::stone_state_),
    toolPick(&G::loaded_shovel_, &G::stone_state_),
    toolPick(&G::roller_, &G::roller_state_),
    toolPick(&G::fork_, &G::roller_state_),
    toolPick(&G::seed_bag_, &G::seed_state_),
    toolPick(&G::sprinkler1_, &G::seed_state_),
    toolPick(&G::sprinkler2_, &G::seed_state_),
    on(&G::seed_state_, Handle1Waits, Began, &G::openHandle1),
    on(&G::seed_state_, Handle2Waits, Began, &G::openHandle2),
    toolPick(&G::plant_trowel_, &G::plant_state_),
    on(&G::plant_state_, PlantWaits, Began, &G::pickPlant),
    on(&G::plant_state_, BrokenPart1Waits, Began, &G::tapBrokenPart1),
    on(&G::plant_state_, BrokenPart2Waits, Began, &G::tapBrokenPart2),
    toolPick(&G::fence_piece1_, &G::plant_state_),
    toolPick(&G::fence_piece2_, &G::plant_state_),

    on(&G::garbage_state_, GarbageHeld, Moved, &G::carryGarbage),
    toolCarry(&G::stone_trowel_, &G::stone_state_),
    on(&G::stone_state_, TrowelHeld, Moved, &G::trowelAtStones),
    on(&G::stone_state_, StoneHeld, Moved, &G::carryStone),
    toolCarry(&G::shovel_, &G::stone_state_),
    on(&G::stone_state_, EmptyShovelHeld, Moved, &G::shovelAtTrolley),
    toolCarry(&G::loaded_shovel_, &G::stone_state_),
    on(&G::stone_state_, LoadedShovelHeld, Moved, &G::shovelAtPits),
    toolCarry(&G::roller_, &G::roller_state_),
    on(&G::roller_state_, RollerHeld, Moved, &G::rollPits),
    toolCarry(&G::fork_, &G::roller_state_),
    on(&G::roller_state_, {ForkToStart1, ForkToStart2, ForkToStart3}, Moved, &G::forkToStart),
    toolCarry(&G::fork_on_rail_, &G::roller_state_),
    on(&G::roller_state_, {Furrowing1, Furrowing2, Furrowing3}, Moved, &G::furrow),
    toolCarry(&G::seed_bag_, &G::seed_state_),
    on(&G::seed_state_, Sowing, Moved, &G::sow),
    toolCarry(&G::sprinkler1_, &G::seed_state_),
    toolCarry(&G::sprinkler2_, &G::seed_state_),
    toolCarry(&G::plant_trowel_, &G::plant_state_),
    on(&G::plant_state_, Digging, Moved, &G::trowelAtHoles),
    on(&G::plant_state_, PlantHeld, Moved, &G::carryPlant),
    toolCarry(&G::fence_piece1_, &G::plant_state_),
    on(&G::plant_state_, Piece1Held, Moved, &G::piece1AtFence),
    toolCarry(&G::fence_piece2_, &G::plant_state_),
    on(&G::plant_state_, Piece2Held, Moved, &G::piece2AtFence),

    on(&G::garbage_state_, GarbageHeld, Ended, &G::releaseGarbage),
    toolRelease(&G::stone_trowel_, &G::stone_state_),
    on(&G::stone_state_, StoneHeld, Ended, &G::releaseStone),
    toolRelease(&G::shovel_, &G::stone_state_),
    toolRelease(&G::loaded_shovel_, &G::stone_state_),
    toolRelease(&G::roller_, &G::roller_state_),
    toolRelease(&G::fork_, &G::roller_state_),
    toolRelease(&G::seed_bag_, &G::seed_state_),
    toolRelease(&G::sprinkler1_, &G::seed_state_),
    toolRelease(&G::sprinkler2_, &G::seed_state_),
    toolRelease(&G::plant_trowel_, &G::plant_state_),
    on(&G::plant_state_, PlantHeld, Ended, &G::releasePlant),
    toolRelease(&G::fence_piece1_, &G::plant_state_),
    toolRelease(&G::fence_piece2_, &G::plant_state_),
};

engine::Scene* garden_view::createScene() { return common::makeActivityScene<garden_view>(); }

// Puts the scene together in a fixed order: the frame and touch table, the locks, the sprites, the
// tool bindings, and only then the listening. The order of the building calls is also the order in
// which nodes of equal z are added, so moving a call can change what lies over what.
bool garden_view::init() {
  if (!Layer::init()) return false;
  beginTollivan({.frame = common::frames::tollivanAt(kHome, kMore, nullptr, kIconAd),
                 .rows = kTouchRows,
                 .preloads = kPreloads,
                 .preloadsPraise = true,
                 .tag = kTag});
  // No row of the touch table waits for kLocked, so the stones, roller, seeds and plants stay deaf
  // to touches until their state is changed. The garbage state is not locked here, which makes the
  // garbage the first work.
  stone_state_ = roller_state_ = seed_state_ = plant_state_ = kLocked;

  background = add("garden_bg.png", kCentre);
  buildFence();
  grass_strip = add("garden_grass.png", {577.80f, 459.6f});
  buildStones();
  fork_mark = add("Handpuppy.png", {93.75f, 275.4f}, 5, false);
  buildGarbage();
  tool_plate = add("thum_tool_plate.png", kPlateHighOut);
  // Both plate entries hold the same sprite and differ only in the point beside the screen where
  // it is parked, so the two can't be on show at once.
  upper_plate_ = {tool_plate, kPlateHighOut};
  lower_plate_ = {tool_plate, kPlateLowOut};
  buildTools();
  buildRollerAndFork();
  buildSowing();
  buildPlanting();
  // Never made visible here: this sprite serves as the working head of the stone trowel, the
  // roller, the fork and the seed bag. It is shared, so a change to its scale for one tool carries
  // over to the next.
  hit_sprite = add("CloseNormal.png", {526.42f, 96.0f}, 50, false, 0.7f);
  buildFrame();
  // The bindings store the sprites made above, so this has to stay after all the build calls, and
  // before touches are listened to.
  bindTools();
  listenToTouchesAndKeys();
  // Starts the pulsing 0.6 s in; stopPulses takes this same selector off the schedule.
  scheduleOnce(ENGINE_SEL(garden_view::table_object_scalling), 0.6f);
  return true;
}

// The tools, each bound over its phase's state. The plate's tools leave their thumbs on it and go
// back to it; the loaded shovel, the sprinklers and the fence pieces wait as themselves. A pick
// takes the lock; a release re-arms its path hint and frees the lock.
namespace {
using common::ToolReturn;
constexpr const char* kClick = "button_touch.mp3";
}  // namespace

void garden_view::bindTools() {
  bindClearingTools();
  bindRollerAndFork();
  bindSowingTools();
  bindPlantingTools();
}

// Binds the trowel, the shovel and the loaded shovel, all over the stone phase's state. The two
// shovel tools share one sprite and are told apart only by the state they wait in. The patches
// that the trowel loosens and the shovel fills are bound in array order, so an index means the
// same stone or pit everywhere.
void garden_view::bindClearingTools() {
  stone_trowel_.bindOnPlate({.waits = TrowelWaits, .home = kTrowelAt, .back = ToolReturn::ToPlate,
                             .headOffset = {-80.0f, -50.0f}, .pickSound = kClick},
                            trowel, trowel_thumb, tool_plate, hit_sprite);
  stone_trowel_.onPick([this] {
    // A stone is Closed until it has been loosened, so the rings mark only the stones that still
    // need the trowel.
    for (int k = 0; k < 5; ++k)
      if (stones_[k].state == common::DragGroup::Closed) stone_rings[k]->setVisible(true);
    lockTouches();
  });
  stone_trowel_.onRelease([this] {
    releaseHint({826.59f, 206.4f}, {137.01f, 364.8f}, stones_loosened == 0);
    // All five go, not just those shown at the pick, because stones may have been loosened in
    // between and the Closed test would then miss their rings.
    for (Sprite* ring : stone_rings) ring->setVisible(false);
    touchManageAfter(0.6f);
  });
  loosening_.bind({}, {stones.begin(), stones.end()}, nullptr, trowel, nullptr);  // its picture
  shovel_.bindOnPlate({.waits = ShovelWaits, .home = kShovelAt, .back = ToolReturn::ToPlate,
                       .pickSound = kClick},
                      shovel, shovel_thumb, tool_plate);
  shovel_.onPick([this] { lockTouches(); });
  shovel_.onRelease([this] {
    releaseHint({824.79f, 195.6f}, {489.46f, 482.4f}, !shovel_scooped);
    touchManageAfter(0.6f);
  });
  // There is no thumb or plate to come back to here: the shovel picture itself waits at its home
  // point.
  loaded_shovel_.bindOnPlate({.waits = LoadedShovelWaits, .home = kLoadedShovelAt,
                              .back = ToolReturn::ToPlate, .pickSound = kClick},
                             shovel, nullptr, nullptr);
  loaded_shovel_.onPick([this] {
    // The patches were bound in the order of pits, so taken(k) answers for the same pit that ring
    // k surrounds.
    for (int k = 0; k < 5; ++k)
      if (!filling_.taken(k)) pit_rings[k]->setVisible(true);
    lockTouches();
  });
  loaded_shovel_.onRelease([this] {
    releaseHint({504.79f, 518.4f}, {125.30f, 345.6f}, pits_filled == 0);
    for (Sprite* ring : pit_rings) ring->setVisible(false);
    touchManageAfter(0.6f);
  });
  filling_.bind({}, {pits.begin(), pits.end()}, nullptr, &loaded_shovel_);
}

// The roller waits as its still picture and is carried as its rolling one, its loop first, the
// still one along; let go, both swap back at once and glide home together (where a plate tool
// glides home and swaps at the end). The fork waits on its thumb for each furrow and is
// held until it reaches the furrow's start; a release before it stops its paused loop too (the
// next pick starts another, and the go-home pop-up's resume-all would otherwise play the old one).
// On its rail it is held again, from the state its start hands over, x kept in [56, 1005] and y
// between the furrow's two values (a point past one jumps to the other), its dust at the finger as
// its working head.
void garden_view::bindRollerAndFork() {
  roller_.bind({.waits = RollerWaits, .home = kRollerBack, .loop = "cotton.mp3",
                .headOffset = kRollerTip, .pickSound = kClick,
                .pickOrder = common::PickOrder::LoopClickExtras, .backSound = "return_tool.mp3",
                .backEases = true, .loopStopsFirst = true},
               roller_rolling, roller, hit_sprite);
  roller_.carriesAlong(roller);
  roller_.onPick([this] {
    hideHint();
    lockTouches();
  });
  roller_.onRelease([this] {
    releaseHint({760.79f, 205.2f}, {117.18f, 349.2f}, barPercent() == 0.0f);
    roller->setVisible(true);
    roller_rolling->setVisible(false);
    touchManageAfter(0.6f);
  });
  // The fork's stage counts from 0 and stage n waits in ForkWaits1 + 3n, so the three waiting
  // states must stay exactly three apart. Stage 2, for example, is ForkWaits1 + 6, the third
  // furrow.
  fork_.bindOnPlate({.waits = ForkWaits1, .stride = 3, .count = 3, .home = kForkAt,
                     .back = ToolReturn::ToPlate, .loop = "brellan_farming.mp3",
                     .headOffset = kForkTip, .pickSound = kClick},
                    fork, fork_thumb, nullptr, hit_sprite);
  fork_.onPick([this] {
    hideHint();
    // The third furrow puts the mark back at the point where init first placed it.
    if (fork_.stage() == 2) fork_mark->setPosition({93.75f, 275.4f});
    furrow_lines[fork_.stage()]->setVisible(true);
    lockTouches();
  });
  fork_.onRelease([this] {
    // The path hint's end for each furrow, by stage. The second and third points also stand in the
    // first and second rows of kFurrows, so change them together.
    static constexpr Vec2 kReturnTo[3] = {{14.42f, 354.0f}, {9.92f, 186.0f}, {5.41f, 66.0f}};
    releaseHint({866.25f, 260.4f}, kReturnTo[fork_.stage()], true);
    touchManageAfter(0.6f);
  });
  // The same fork sprite under a second tool, whose waiting state is the one fork_ is held in. The
  // touch table gives this tool a carry row but no pick or release row: it is entered through the
  // state, not by a new touch.
  fork_on_rail_.bind(
      {.waits = ForkToStart1, .stride = 3, .count = 3, .headOffset = {-140.0f, -80.0f}}, fork,
      nullptr, fork_dust);
  // The x tests sit one unit beyond the values they set: 56.5 becomes 56, 1006.5 becomes 1005, and
  // 1005.5 stays as it is. For y, a point moved to railHigh by the first test is not past the
  // second, so it is not thrown back again.
  fork_on_rail_.keepsTo([this](Vec2 at) {
    const Furrow& furrow = kFurrows[furrowWaiting()];
    if (at.x < 57.0f) at.x = 56.0f;
    if (at.x > 1006.0f) at.x = 1005.0f;
    if (at.y < furrow.railLow) at.y = furrow.railHigh;
    if (at.y > furrow.railHigh) at.y = furrow.railLow;
    return at;
  });
}

// The seed bag's loop starts before its click; it is carried with its pouring picture along (shown
// once seeds fall); its release stops every sound first and shows the bag again.
void garden_view::bindSowingTools() {
  seed_bag_.bindOnPlate({.waits = SeedBagWaits, .home = kSeedBagHome, .back = ToolReturn::ToPlate,
                         .releaseStopsAll = true, .loop = "brellan_pour_seeds.mp3",
                         .headOffset = kSeedTip, .pickSound = kClick,
                         .pickOrder = common::PickOrder::ExtrasLoopClick},
                        seed_bag, seed_bag_thumb, tool_plate, hit_sprite);
  seed_bag_.carriesAlong(seed_bag_pouring);
  seed_bag_.onPick([this] {
    // The shared head was built at 0.7; the bag works with it at full size, and its release does
    // not set it back.
    hit_sprite->setScale(1.0f);
    lockTouches();
  });
  seed_bag_.onRelease([this] {
    releaseHint({849.127f, 105.6f}, {377.69f, 196.8f}, barPercent() == 0.0f);
    seed_bag->setVisible(true);
    seed_bag_pouring->setVisible(false);
    // The release has just stopped every sound, so the flag that says the pouring is heard has to
    // fall with it.
    seed_pour_playing = false;
    touchManageAfter(0.6f);
  });
  // One share of the bar for each of the 21 spots. The shares add up to 21 x 4.7619 = 99.9999,
  // just under 100, so don't test the bar for exactly 100.
  sowing_.bind({.share = 4.7619}, {seed_spots.begin(), seed_spots.end()}, stage_bar.bar(), &seed_bag_);
  common::HeldTool* sprinklerTools[2] = {&sprinkler1_, &sprinkler2_};
  static constexpr int kWaits[2] = {Sprinkler1Waits, Sprinkler2Waits};
  // Static, so the release handlers can read it without capturing it, long after this method has
  // returned.
  static constexpr Vec2 kHintTo[2] = {{429.07f, 274.8f}, {407.437f, 134.4f}};
  for (int n = 0; n < 2; ++n) {
    common::HeldTool& tool = *sprinklerTools[n];
    tool.bindOnPlate({.waits = kWaits[n],
                      .home = kSprinklerThumbAt, .back = ToolReturn::ToPlate, .pickSound = kClick},
                     sprinkler_thumbs[n], nullptr, tool_plate);
    // The target is the hidden sprinkler already standing in its place; when the carried thumb
    // reaches it, placeSprinkler takes over. The loop index is captured by value, so each handler
    // keeps its own sprinkler.
    tool.arrivesAt({sprinklers[n]}, [this, n](int) { placeSprinkler(n); });
    tool.onPick([this] { lockTouches(); });
    tool.onRelease([this, n] {
      releaseHint({827.493f, 57.6f}, kHintTo[n], true);
      touchManageAfter(0.6f);
    });
  }
}

// Binds the trowel again, now over the plant phase's state, with the digging of the four holes,
// and then the two new fence pieces. The trowel's sprites are those the stone phase used, and only
// the state decides which of the two tools answers a touch.
void garden_view::bindPlantingTools() {
  plant_trowel_.bindOnPlate({.waits = PlantTrowelWaits, .home = kPlantTrowelAt,
                             .back = ToolReturn::ToPlate, .pickSound = kClick},
                            trowel, trowel_thumb, tool_plate);
  plant_trowel_.onPick([this] {
    // plant_holes_dug is also the index of the next hole to dig. With all four dug it would point
    // past the array, hence the test here and in the release.
    if (plant_holes_dug < 4) plant_hole_rings[plant_holes_dug]->setVisible(true);
    lockTouches();
  });
  plant_trowel_.onRelease([this] {
    swayHint(kTrowelTapHint[0], kTrowelTapHint[1], 0.5f);
    if (plant_holes_dug < 4) plant_hole_rings[plant_holes_dug]->setVisible(false);
    touchManageAfter(0.6f);
  });
  digging_.bind({.onePatch = true}, {plant_holes.begin(), plant_holes.end()}, nullptr, &plant_trowel_);
  // A hole can be dug only once the one before it has been: hole 2 needs hole 1, and hole 0 is
  // open from the start. The ring shown at the pick follows the same order.
  digging_.takesInTurn([this](size_t hole) { return hole == 0 || digging_.taken(hole - 1); });
  common::HeldTool* pieces[2] = {&fence_piece1_, &fence_piece2_};
  static constexpr int kWaits[2] = {Piece1Waits, Piece2Waits};
  for (int n = 0; n < 2; ++n) {
    common::HeldTool& tool = *pieces[n];
    // Both pieces share one home point, and their waiting states keep them from being picked
    // together.
    tool.bindOnPlate({.waits = kWaits[n], .home = kNewPieceAt,
                      .back = ToolReturn::ToPlate, .pickSound = kClick},
                     fence_new_pieces[n], nullptr, nullptr);
    tool.onPick([this] { lockTouches(); });
    tool.onRelease([this, n] {
      releaseHint(kPieceHint[n][0], kPieceHint[n][1], true);
      touchManageAfter(0.6f);
    });
  }
}

// ---- building ----

Sprite* garden_view::add(const std::string& image, Vec2 at, int z, bool visible, float scale) {
  Sprite* sprite = common::addSprite(this, image, at, z, scale);
  // A null from addSprite is handed back as it is, with no visibility set.
  if (sprite) sprite->setVisible(visible);
  return sprite;
}

// The broken parts stand in their places from the start, while the new pieces are parked at x
// 1500, beyond the right edge. Array index n goes with picture n + 1.
void garden_view::buildFence() {
  fence_damaged = add("damage_fence.png", {512.901f, 490.8f});
  for (int n = 0; n < 2; ++n)
    fence_broken_parts[n] = add(numbered("broken_fence_%d.png", n + 1), kBrokenPartAt[n]);
  for (int n = 0; n < 2; ++n)
    fence_new_pieces[n] = add(numbered("add_fence_%d.png", n + 1), {1500.0f, 165.6f}, 5);
}

void garden_view::buildStones() {
  // The spin is started once, on a hidden ring, and repeats for good, so picks and releases only
  // have to switch the visibility.
  auto spinning = [this](Vec2 at, int z) {
    Sprite* ring = add("redRing.png", at, z, false);
    ring->runAction(repeatForever(rotateTo(2.0f, 720.0f)));
    return ring;
  };
  for (int k = 0; k < 5; ++k) pits[k] = add("garden_hole.png", kPitAt[k], 0, false);
  for (int k = 0; k < 5; ++k) pit_rings[k] = spinning(kPitAt[k], 0);
  for (int k = 0; k < 5; ++k) pit_clay[k] = add("garden_clay_in_pit.png", kPitAt[k], 0, false);
  for (int k = 0; k < 5; ++k) {
    // Spawned once and kept hidden until needed. A particle may come back null, which flashSparkle
    // also accepts.
    pit_sparkles[k] = common::spawnParticle(this, "okicon.plist", kPitAt[k], 1.0f, 5);
    if (pit_sparkles[k]) pit_sparkles[k]->setVisible(false);
  }
  for (int k = 0; k < 5; ++k) {
    stones[k] = add(numbered("stone_%d.png", k + 1), kStoneAt[k], 3);
    // The stones join the drag group in array order, so stones_[k], stones[k] and stone_rings[k]
    // all speak of the same stone.
    stones_.addCarried(stones[k], {});
    stones_[k].state = common::DragGroup::Closed;  // fast until the trowel loosens it
  }
  for (int k = 0; k < 5; ++k) stone_rings[k] = spinning(kStoneAt[k], 3);
}

// The bin is split in two so that garbage can lie between its halves: the back and the pieces have
// z 3, the front z 5.
void garden_view::buildGarbage() {
  bin_back = add("dustbin_1_back.png", kBinAt, 3);
  for (int k = 0; k < 14; ++k) {
    garbage_pieces[k] = add(numbered("GV_garbage_%d.png", k + 1), kGarbageAt[k], 3);
    garbage_.addCarried(garbage_pieces[k], {});
  }
  bin_front = add("dustbin_1_front.png", kBinAt, 5);
}

// Everything waits at x 1500, off the right edge. The thumbs are visible there, while the pictures
// used in the hand stay hidden until a tool is taken.
void garden_view::buildTools() {
  trowel_thumb = add("trowel_thum.png", {1500.0f, 235.2f});
  trowel = add("trowel_use.png", {1500.0f, 247.2f}, 0, false);
  trolley = add("trauly.png", {1500.0f, 274.8f});
  trolley_clay = add("trauly_clay_1.png", {1500.0f, 486.0f});
  shovel_thumb = add("showel_thum.png", {1500.0f, 216.0f});
  shovel = add("showel_use.png", {1500.0f, 246.0f}, 0, false);
  // A child of the shovel, so its point is in the shovel's own coordinates and it travels along;
  // showing or hiding it is all that loading and emptying need.
  shovel_clay = common::addSprite(shovel, "showel_clay.png", {36.96f, 37.2f});
  shovel_clay->setVisible(false);
}

void garden_view::buildRollerAndFork() {
  stage_bar.build(this, common::tollivanBarPanel(418.8f));
  for (int k = 0; k < 5; ++k) {
    roller_clay[k] = add("after_roller_clay.png", kPitAt[k] + Vec2(50.0f, 0.0f));
    // Hidden by opacity and not by the visible flag, so it has to be faded in rather than shown.
    roller_clay[k]->setOpacity(0);
  }
  roller = add("roller_1.png", {1500.0f, 277.2f});
  // The still and the rolling roller each get a shadow of their own, since only one of the two
  // pictures is on show at a time.
  common::addSprite(roller, "roller_shadow.png", {66.70f, -5.0f});
  roller_rolling = add("roller_1.png", {1500.0f, 277.2f}, 0, false);
  common::addSprite(roller_rolling, "roller_shadow.png", {66.70f, -5.0f});
  // Two frames of 0.25 s each, so the picture repeats every half second. It runs from the start,
  // hidden or not.
  engine::Animation* rolling = engine::Animation::create();
  rolling->addSpriteFrameWithFile("roller_1.png");
  rolling->addSpriteFrameWithFile("roller_2.png");
  rolling->setDelayPerUnit(0.25f);
  roller_rolling->runAction(repeatForever(animate(rolling)));
  constexpr float kLineY[3] = {315.6f, 199.2f, 91.2f};
  constexpr float kBarY[3] = {396.8f, 291.2f, 186.8f};
  for (int j = 0; j < 3; ++j) furrow_lines[j] = add("line-indicaor.png", {512.0f, kLineY[j]}, 0, false);
  // The bar uncovers the ploughed land from its left edge at full height: the midpoint is at x 0
  // and only the width changes. At 40 percent, the left 40 percent of the picture shows.
  for (int j = 0; j < 3; ++j) {
    engine::ProgressTimer* bar = engine::ProgressTimer::create(engine::Sprite::create("plow_land.png"));
    bar->setType(engine::ProgressTimer::Type::BAR);
    bar->setAnchorPoint({0.0f, 1.0f});
    bar->setMidpoint({0.0f, 1.0f});
    bar->setBarChangeRate({1.0f, 0.0f});
    bar->setPercentage(0.0f);
    bar->setPosition({-5.0f, kBarY[j]});
    addChild(bar, 0);
    furrow_bars[j] = bar;
  }
  fork_thumb = add("fork_2.png", {1500.0f, 303.6f});
  fork = add("fork.png", {1500.0f, 226.8f}, 0, false);
  fork_dust = common::spawnParticle(this, "brellan_dust_part.plist", kFarAway, 1.0f, 0);
  if (fork_dust) fork_dust->setVisible(false);
}

void garden_view::buildSowing() {
  seed_bag_thumb = add("seed_thum.png", {1500.0f, 122.4f}, 3);
  seed_bag = add("seed_animation_0.png", {1500.0f, 132.0f}, 3, false);
  seed_bag_pouring = add("seed_animation_1.png", {1500.0f, 132.0f}, 3, false);
  engine::Animation* pouring = engine::Animation::create();
  pouring->addSpriteFrameWithFile("seed_animation_1.png");
  pouring->addSpriteFrameWithFile("seed_animation_2.png");
  pouring->setDelayPerUnit(0.25f);
  seed_bag_pouring->runAction(repeatForever(animate(pouring)));
  // The spots are visible but wholly transparent. Their number is tied to the share of the bar
  // that each is worth in bindSowingTools.
  for (int i = 0; i < 21; ++i) {
    seed_spots[i] = add("soil_seed.png", kSeedSpots[i]);
    seed_spots[i]->setOpacity(0);
  }
  for (int n = 0; n < 2; ++n) sprinkler_thumbs[n] = add("sprinkler_thum.png", {1500.0f, 85.2f}, 3);
  for (int n = 0; n < 2; ++n)
    sprinklers[n] = add(numbered("sprinkler_%d.png", n + 1), kSprinklerAt[n], 3, false);
  for (int n = 0; n < 2; ++n) sprinkler_handles[n] = add("handle.png", kHandleAt[n], 3, false);
  for (int k = 0; k < 12; ++k) {
    shower_particles[k] = common::spawnParticle(this, kWater[k].plist, kFarAway, 1.0f, 3);
    if (!shower_particles[k]) continue;
    // A duration of -1 keeps the emitter running without end, so the water flows until it is
    // hidden or stopped.
    shower_particles[k]->setDuration(-1.0f);
    shower_particles[k]->setPosition(kWater[k].at);
    shower_particles[k]->setVisible(false);
  }
  time_lapse_shade = add("black_bg.png", kCentre, 4, false);
  clock_layer = engine::Layer::create();
  // The clock's parts have their on-screen points inside a layer pushed 1000 to the left: the face
  // at x 512 stands at -488. Moving the layer to x 0 brings in the whole clock at once.
  clock_layer->setPosition({-1000.0f, 0.0f});
  addChild(clock_layer, 0);
  clock_face = common::addSprite(clock_layer, "clock.png", {512.0f, 561.6f}, 4);
  clock_hour_hand = common::addSprite(clock_layer, "clock_small_kato.png", {508.394f, 571.2f}, 4);
  // A hand turns about its anchor, so the hour hand is anchored at its foot and the minute hand
  // near its left end. Changing an anchor also shifts the picture against its position.
  clock_hour_hand->setAnchorPoint({0.5f, 0.0f});
  clock_minute_hand = common::addSprite(clock_layer, "clock_big_kato.png", {521.014f, 566.4f}, 4);
  clock_minute_hand->setAnchorPoint({0.1f, 0.5f});
  clock_cap = common::addSprite(clock_layer, "clock_round.png", {517.408f, 564.0f}, 4);
  clock_cap->setAnchorPoint({0.5f, 0.1f});
}

void garden_view::buildPlanting() {
  // Holes, rings and plants share one index, and holes are dug in that order.
  for (int k = 0; k < 4; ++k) plant_holes[k] = add("soil_hole.png", kPlantHoleAt[k], 0, false);
  for (int k = 0; k < 4; ++k) plant_hole_rings[k] = add("white_ring.png", kPlantHoleAt[k], 0, false);
  for (int k = 0; k < 4; ++k) {
    plants[k] = add(numbered("plant_%d_use.png", k + 1), {1500.0f, 148.8f}, 5);
    plants_.add(plants[k], kPlantArrivesAt);  // where the plate brings it, and a let-go sends it
  }
}

void garden_view::buildFrame() {
  buildTopBar();
  placeIconAdCorner();
  hint_.build(this, {.image = "Handpuppy.png", .at = {118.08f, 331.2f}, .z = 50});
  // The first hint's two ends must be set before the hand is scheduled, so that it has a path to
  // follow.
  hintFrom_ = kGarbageHintFrom;
  hintTo_ = kGarbageHintTo;
  handPointerAfter(0.5f);
}

// ---- shared pieces ----

void garden_view::flashSparkle(Node* sparkle, float wait, float shown) {
  // A null sparkle is skipped. With a wait of 0.7 and 0.3 shown, it is seen from 0.7 s to 1.0 s.
  if (sparkle) sparkle->runAction(delayed(wait, show(), delay(shown), hide()));
}

// The trowel's dig: the swing at the working point, back home and hidden.
void garden_view::trowelSwing(Vec2 at) {
  // The trowel jumps to the point, waits 0.2 s, turns to 50 degrees in 0.5 s, holds for 0.2 s,
  // then turns back while moving home in 0.5 s. It is hidden 1.4 s after the call, and the hit
  // sounds as the turn begins.
  trowel->setPosition(at);
  playLater("hitting_mud1.mp3", 0.2f);
  trowel->runAction(sequence(delay(0.2f), rotateTo(0.5f, 50.0f), delay(0.2f),
                             spawn(rotateTo(0.5f, 0.0f), moveTo(0.5f, kTrowelAt)), hide()));
}

// A dig with the trowel at `at`: the swing, the dust at the hole, its sparkle and the chime.
void garden_view::digWithTrowel(Vec2 at, Vec2 hole, Node* sparkle) {
  // The sparkle and the chime both come at 0.7 s, when the swing has reached its full turn (0.2 +
  // 0.5). The dust starts at once, and the trowel is still on its way home after the sparkle has
  // gone.
  trowelSwing(at);
  dustAt(hole);
  flashSparkle(sparkle, 0.7f, 0.3f);
  playLater("Change_Sound.mp3", 0.7f);
}

void garden_view::dustAt(Vec2 at) {
  // The member holds just the latest dust; an earlier one is left to run out by its short
  // duration.
  trowel_dust = common::spawnParticle(this, "trowel.plist", at, 1.0f, 50);
  if (trowel_dust) trowel_dust->setDuration(0.3f);
}

void garden_view::stopPulses() {
  // The schedule goes first, so no new pulse can start after the pieces are stilled. Stopping an
  // action midway leaves a piece at the size it had then, so each is set back to full scale.
  unschedule(ENGINE_SEL(garden_view::table_object_scalling));
  for (Sprite* piece : garbage_pieces) {
    piece->stopAllActions();
    piece->setScale(1.0f);
  }
}

