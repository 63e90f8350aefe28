// The kitchen's construction, frame, timed members and pop-ups. The picks are in
// kitchen_cleaning_picks.cpp, the moves and releases in kitchen_cleaning_work.cpp (the stove's in
// kitchen_cleaning_stove.cpp).
#include "tollivan/kitchen_cleaning.h"

#include "base/globals.h"
#include "tollivan/TollivanNames.h"
#include "tollivan/kitchen_parts.h"

using namespace kitchen;
using K = kitchen_cleaning;

namespace {

// Handed to beginTollivan as .preloads. Each sound that this file's members play by name is in the
// list, so a member given a new sound needs its name added here too.
constexpr const char* kPreloads[] = {
    "amazing.mp3", "awesome.mp3", "perfect.mp3", "fantastic.mp3", "great.mp3", "welldone.mp3",
    "wonderful.mp3", "you_are_very_telented.mp3", "you_have_got_skills.mp3", "excellent.mp3",
    "button_touch.mp3", "cheer.mp3", "Claping.mp3", "tool_fly_back.mp3", "panel_come.mp3",
    "close_popup_2.mp3", "kill_blue.mp3", "kill_green.mp3", "germs_out_3.mp3", "pop_up_open.mp3",
    "button_touch.mp3", "sponge.mp3", "cleaningSpray.mp3", "towel_use.mp3", "brush.mp3",
    "Screw_Fitting.mp3", "cotton.mp3", "coloring_selected.mp3", "return_tool.mp3",
    "Quorvin_drop.mp3", "water_splash.mp3", "item_dust.mp3",
};

// random_sound draws an index with a plain "% 3", so the length of this list and that number must
// change together.
constexpr const char* kGermVoices[] = {"kill_blue.mp3", "kill_green.mp3", "germs_out_3.mp3"};

// The places from here to kButtonBackOpen are where close-up parts stand at full size. Their
// closed places are kBasin, kFridge and kStove, where most of them are built at scale 0 and to
// which they shrink again. kFoam and kTapWater differ: their sprites are built on the spot, with
// opacity 0.
constexpr Vec2 kBasinOpen{562.48f, 253.2f};
constexpr Vec2 kTapWater{547.15f, 261.6f};
constexpr Vec2 kTapOpen{564.28f, 444.0f};
constexpr Vec2 kPlugOpen{549.86f, 219.6f};
constexpr Vec2 kFoam{557.97f, 228.0f};
constexpr Vec2 kFridgeOpenAt{647.21f, 273.6f};
constexpr Vec2 kStoveBodyOpen{416.45f, 224.4f};
constexpr Vec2 kButtonBackOpen{603.04f, 168.0f};
// In the dish's own coordinates, as is kDishDirtPoints: the shadow and the dirt are children of
// their dish, so they move and scale with it and need no action of their own.
constexpr Vec2 kDishShadowPoints[5] = {
    {148.732f, 81.6f}, {152.338f, 79.2f}, {104.563f, 6.0f}, {64.901f, 56.4f}, {210.929f, 39.6f}};
constexpr Vec2 kDishDirtPoints[5] = {
    {155.944f, 88.8f}, {159.549f, 90.0f}, {89.239f, 68.4f}, {59.493f, 57.6f}, {208.225f, 87.6f}};
// Indexed by germ number, so slot 0 is unused. A germ's entry must be the opposite of its
// firstMirrored in kGermWalks, because each loop ends on that flip. Germ 1 starts mirrored and its
// loop ends with turn(!false), so the first pass looks like the later ones.
constexpr bool kGermFlipped[9] = {false, true, false, false, true, false, true, true, false};

// One germ's walk (the germ's open point is A).
struct GermWalk {
  // True: the loop opens with the walk to b and hops there. False: it opens with a hop at A and
  // walks afterwards.
  bool patternA;
  // Seconds counted from open_freeze_popup. None is below the 1 second that grow takes; a shorter
  // wait would set two moves against each other on the same germ.
  float startAfter;
  // The height the hop at A goes to, as an absolute y. It may lie below the point: germ 7 hops at
  // A from 151.2 up to 165, and at b from 114 up to 130, while germ 1 hops at b from 597.6 down to
  // 579.6.
  float yA;
  Vec2 b;
  float yB;
  // The flip set by the loop's first turn; the second turn sets the opposite. In pattern A the
  // first turn comes before the walk back, in the other before the walk out.
  bool firstMirrored;
};
// Counted from 0 while the germs count from 1, so germ g walks by entry g - 1 and its point A is
// kGermsOpen[g - 1].
constexpr GermWalk kGermWalks[8] = {
    {true, 1.0f, 600.0f, {491.27f, 597.6f}, 579.6f, false},
    {false, 1.2f, 460.0f, {375.89f, 478.8f}, 490.0f, true},
    {false, 1.0f, 475.0f, {443.49f, 466.8f}, 480.0f, true},
    {true, 1.4f, 277.0f, {330.82f, 302.4f}, 315.0f, false},
    {false, 1.6f, 245.0f, {401.13f, 265.2f}, 280.0f, true},
    {true, 1.0f, 305.0f, {548.06f, 274.8f}, 290.0f, false},
    {true, 1.0f, 165.0f, {358.76f, 114.0f}, 130.0f, false},
    {false, 1.0f, 117.0f, {509.30f, 142.8f}, 157.0f, true},
};

// A close-up's part going back into what it opened from.
engine::ActionPtr shrinkTo(Vec2 to) { return spawn(moveTo(1.0f, to), scaleTo(1.0f, 0.0f)); }

// A duration of -1 keeps the system emitting without end, so from here on it is switched by
// visibility alone. The position is in the parent's coordinates. The result is null when the plist
// can't be loaded, which leaves the member holding it null as well.
engine::ParticleSystem* endlessHidden(engine::Node* parent, const char* plist, Vec2 at, int z) {
  engine::ParticleSystem* p = engine::ParticleSystem::create(plist);
  if (!p) return nullptr;
  p->setPosition(at);
  p->setDuration(-1.0f);
  p->setVisible(false);
  parent->addChild(p, z);
  return p;
}

}  // namespace

// ---- the touch rows over the tasks' and objects' states, in the order they are tried ----
const K::TouchRow K::kTouchRows[] = {
    on(kAnyStep, Began, &K::touchTopBar),
    on(&K::touchLock_, TouchesLocked, Began, &K::stopWhileLocked),
    on(&K::table_state, TableWaits, Began, &K::pickTableObject),
    toolPick(&K::spray_, &K::cleaning_state),  // at RinseWaits too, on the foam
    toolPick(&K::sponge_, &K::cleaning_state),
    toolPick(&K::towel_, &K::cleaning_state),
    toolPick(&K::brush_, &K::cleaning_state),
    on(&K::basin_state, BasinWaits, Began, &K::tapBasin),
    on(&K::basin_state, TapOnWaits, Began, &K::turnTapOn),
    on(&K::basin_state, TapOffWaits, Began, &K::turnTapOff),
    toolPick(&K::gel_, &K::basin_state),
    on(&K::basin_state, DishWaits, Began, &K::pickDish),
    on(&K::basin_state, DishInWater, Began, &K::tapDishInWater),
    toolPick(&K::dish_sponge_, &K::basin_state),
    on(&K::basin_state, RinseDishWaits, Began, &K::tapDishToRinse),
    on(&K::basin_state, SendDishWaits, Began, &K::sendDish),
    on(&K::fridge_state, FridgeWaits, Began, &K::tapFridge),
    on(&K::fridge_state, GermsWalk, Began, &K::tapGerm),
    on(&K::fridge_state, OldItemWaits, Began, &K::pickOldItem),
    toolPick(&K::fridge_spray_, &K::fridge_clean_state),
    toolPick(&K::fridge_sponge_, &K::fridge_clean_state),
    on(&K::fridge_clean_state, FruitWaits, Began, &K::pickFruit),
    on(&K::stove_state, StoveWaits, Began, &K::tapStove),
    toolPick(&K::stove_towel_, &K::stove_state),  // for the burner too
    toolPick(&K::crack_pipe_, &K::stove_state),  // the pipe pop-up or the release clears the lock
    on(&K::stove_state, PipeChoiceWaits, Began, &K::choosePipe),
    on(&K::stove_state, KnobOffWaits, Began, &K::takeKnobOff),
    toolPick(&K::screwdriver_, &K::stove_state),
    on(&K::stove_state, KnobBackWaits, Began, &K::putKnobBack),
    on(&K::stove_state, BurnerWaits, Began, &K::tapBurner),
    toolPick(&K::remover_, &K::stove_state),
    on(&K::table_state, TableHeld, Moved, &K::dragTableObject),
    toolCarry(&K::spray_, &K::cleaning_state),
    toolCarry(&K::sponge_, &K::cleaning_state),
    toolCarry(&K::towel_, &K::cleaning_state),
    toolCarry(&K::brush_, &K::cleaning_state),
    on(&K::cleaning_state, Spraying, Moved, &K::workSpray),
    on(&K::cleaning_state, Sponging, Moved, &K::workSponge),
    on(&K::cleaning_state, Rinsing, Moved, &K::workSpray),
    on(&K::cleaning_state, Wiping, Moved, &K::workTowel),
    on(&K::cleaning_state, WallSpraying, Moved, &K::workSpray),
    on(&K::cleaning_state, WallSponging, Moved, &K::workSponge),
    on(&K::cleaning_state, Brushing, Moved, &K::workBrush),
    toolCarry(&K::gel_, &K::basin_state),
    toolCarry(&K::dish_sponge_, &K::basin_state),
    on(&K::basin_state, GelHeld, Moved, &K::pourGel),
    on(&K::basin_state, DishHeld, Moved, &K::dropDish),
    on(&K::basin_state, Scrubbing, Moved, &K::scrubDish),
    on(&K::fridge_state, OldItemHeld, Moved, &K::binOldItem),
    toolCarry(&K::fridge_spray_, &K::fridge_clean_state),
    toolCarry(&K::fridge_sponge_, &K::fridge_clean_state),
    on(&K::fridge_clean_state, FridgeSpraying, Moved, &K::sprayFridge),
    on(&K::fridge_clean_state, FridgeSponging, Moved, &K::spongeFridge),
    on(&K::fridge_clean_state, FruitHeld, Moved, &K::placeFruit),
    toolCarry(&K::stove_towel_, &K::stove_state),
    toolCarry(&K::screwdriver_, &K::stove_state),
    toolCarry(&K::remover_, &K::stove_state),
    toolCarry(&K::crack_pipe_, &K::stove_state),
    on(&K::stove_state, StoveWiping, Moved, &K::wipeStove),
    on(&K::stove_state, PipeHeld, Moved, &K::carryPipe),
    on(&K::stove_state, Screwing, Moved, &K::screwPipe),
    on(&K::stove_state, BurnerWiping, Moved, &K::wipeBurner),
    on(&K::stove_state, HolesCleaning, Moved, &K::cleanHoles),
    on(&K::table_state, TableHeld, Ended, &K::releaseTableObject),
    toolRelease(&K::spray_, &K::cleaning_state),
    toolRelease(&K::sponge_, &K::cleaning_state),
    toolRelease(&K::towel_, &K::cleaning_state),
    toolRelease(&K::brush_, &K::cleaning_state),
    toolRelease(&K::gel_, &K::basin_state),
    on(&K::basin_state, DishHeld, Ended, &K::releaseDish),
    toolRelease(&K::dish_sponge_, &K::basin_state),
    on(&K::fridge_state, OldItemHeld, Ended, &K::releaseOldItem),
    toolRelease(&K::fridge_sponge_, &K::fridge_clean_state),
    toolRelease(&K::fridge_spray_, &K::fridge_clean_state),
    on(&K::fridge_clean_state, FruitHeld, Ended, &K::releaseFruit),
    toolRelease(&K::stove_towel_, &K::stove_state),  // for the burner too
    toolRelease(&K::crack_pipe_, &K::stove_state),
    toolRelease(&K::screwdriver_, &K::stove_state),
    toolRelease(&K::remover_, &K::stove_state),
};

engine::Scene* K::createScene() { return common::makeActivityScene<kitchen_cleaning>(); }

// The states are set first, then the nodes are built, then the tools are bound to the pictures the
// builders made, and touches are listened to last, so no touch can meet a half-built kitchen.
bool K::init() {
  if (!Layer::init()) return false;
  beginTollivan({.frame = common::frames::tollivanAt(kHome, kMore, &kNext, kIconAd),
                 .nextLevel = kNextLevel, .rows = kTouchRows, .preloads = kPreloads, .tag = kTag});
  // Only the table is open at the start. The other five states get their Locked values, which no
  // on(...) row in kTouchRows names, so those taps do nothing until an earlier stage writes the
  // state's 0 value, as basin_popup_close does with FridgeWaits.
  table_state = TableWaits;
  cleaning_state = CleaningLocked;
  basin_state = BasinLocked;
  fridge_state = FridgeLocked;
  fridge_clean_state = FridgeCleanLocked;
  stove_state = StoveLocked;

  // Many sprites share z 0, so the order of these calls, and of the lines inside them, also
  // settles what lies over what. Moving a builder can put a close-up behind the room.
  buildRoom();
  buildTable();
  buildPlatform();
  buildTools();
  buildBasin();
  buildFridge();
  buildStove();
  buildFrame();
  bindTools();
  listenToTouchesAndKeys();
  return true;
}

// ---- building ----

Sprite* K::add(const std::string& image, Vec2 at, int z, float scale, bool visible, int opacity) {
  // The opacity is narrowed to 8 bits, so it must stay within 0 to 255; 256 would wrap to 0. A
  // sprite can be kept unseen in two ways: visible false needs setVisible(true) later, while
  // opacity 0 leaves it visible, ready for a change of opacity alone.
  Sprite* sprite = common::addSprite(this, image, at, z, scale);
  if (!sprite) return nullptr;
  sprite->setVisible(visible);
  sprite->setOpacity(uint8_t(opacity));
  return sprite;
}

// The particle becomes a child of the tool, so "at" is measured on the tool's picture and the
// particle follows it and is hidden with it. No tool gives no particle.
engine::ParticleSystem* K::addToolParticle(engine::Node* tool, const char* plist, Vec2 at, int z) {
  return tool ? endlessHidden(tool, plist, at, z) : nullptr;
}

// The sprite arrays count from 1 and leave slot 0 null, while the point tables count from 0:
// wall_dirts[1] stands at kWallPoints[0]. A loop or span over such an array must skip slot 0, as
// freeze_popup_close does with subspan(1, kFruits).
void K::buildRoom() {
  add("kitchen_bgXV.png", {512.0f, 384.0f});
  add("tableXV.png", {512.0f, 114.0f});
  // Stays in the room for the whole level; stove_popup_close swaps its texture for the clean one
  // instead of replacing the sprite.
  stove = add("small_dirty_stove.png", kStove);
  for (int k = 1; k <= 5; ++k) wall_dirts[k] = add(numbered("cupboard_wall_durt_%d.png", k), {});
  for (int k = 1; k <= 5; ++k) wall_dirts[k]->setPosition(kWallPoints[k - 1]);
  for (int k = 1; k <= 5; ++k) wall_drops[k] = add("water_drops.png", {}, 0, 0.7f, true, 0);
  for (int k = 1; k <= 5; ++k) wall_drops[k]->setPosition(kWallDropPoints[k - 1]);
  for (int k = 1; k <= 5; ++k)
    wall_bubbles[k] = add("bubble.png", kWallDropPoints[k - 1], 0, 0.7f, true, 0);
  // The rings spin from the start although hidden, so showing one later takes nothing but
  // setVisible(true). The platform's and the fridge's rings work the same way.
  for (int k = 1; k <= 5; ++k) {
    wall_rings[k] = add("redRing.png", kWallPoints[k - 1], 0, 1.0f, false);
    wall_rings[k]->runAction(spinForever());
  }
}

// Shadows and shelf objects share kShelfPoints, so an object shown on the shelf stands exactly
// where its shadow marks the place. Only the first shadow is visible at the start, and none of the
// shelf objects.
void K::buildTable() {
  for (int i = 1; i <= 6; ++i) shelf_shadows[i] = add(numbered("plateform_shadow_%d.png", i), {});
  for (int i = 1; i <= 6; ++i) shelf_shadows[i]->setVisible(i == 1);
  for (int i = 1; i <= 6; ++i) shelf_shadows[i]->setPosition(kShelfPoints[i - 1]);
  for (int i = 1; i <= 6; ++i)
    shelf_objects[i] = add(numbered("plateform_object_%d.png", i), {}, 0, 1.0f, false);
  for (int i = 1; i <= 6; ++i) shelf_objects[i]->setPosition(kShelfPoints[i - 1]);
}

// Dirt, water drops and bubbles of one spot have three separate point tables, so moving a spot
// means changing all three. The ring uses the dirt's table and moves with it.
void K::buildPlatform() {
  for (int k = 1; k <= 6; ++k) platform_dirts[k] = add(numbered("platform_dirt_%d.png", k), {});
  for (int k = 1; k <= 6; ++k) platform_dirts[k]->setPosition(kPlatformPoints[k - 1]);
  for (int k = 1; k <= 6; ++k) platform_drops[k] = add("water_drops.png", {}, 0, 1.0f, true, 0);
  for (int k = 1; k <= 6; ++k) platform_drops[k]->setPosition(kPlatformDropPoints[k - 1]);
  for (int k = 1; k <= 6; ++k) platform_bubbles[k] = add("bubble.png", {}, 0, 1.0f, true, 0);
  for (int k = 1; k <= 6; ++k) platform_bubbles[k]->setPosition(kPlatformFoamPoints[k - 1]);
  for (int k = 1; k <= 6; ++k) {
    platform_rings[k] = add("redRing.png", kPlatformPoints[k - 1], 0, 1.0f, false);
    platform_rings[k]->runAction(spinForever());
  }
  for (int i = 1; i <= 6; ++i)
    table_objects[i] = add(numbered("table_object_%d.png", i), {2000.0f, 2000.0f});
  for (int i = 1; i <= 6; ++i) table_objects[i]->setPosition(kTablePoints[i - 1]);
  // The group counts from 0 in the order of adding, so table_objects[i] is entry i - 1. Adding in
  // another order would pair objects with the wrong numbers.
  for (int i = 1; i <= 6; ++i) table_.addCarried(table_objects[i], {});
  scheduleOnce(ENGINE_SEL(K::table_object_scalling), 0.6f);
}

// The spray, towel and brush each have two sprites: one at rest and a hidden one for use. The
// sponge has a single sprite for both, so its particle hangs on that one.
void K::buildTools() {
  tool_plate = add("thum_tool_plate.png", {1500.0f, 123.6f});
  plate_ = {tool_plate, kPlateParked};
  // A changeRate of {0, 1} makes the bar grow in height only, and the midpoint's y of 0 keeps its
  // lower edge in place, so it fills from the bottom up.
  bar_.build(this, {.panel = "progress_bar.png",
                    .bar = "progress_bar_top.png",
                    .parked = kBarParked,
                    .shown = kBarShown,
                    .z = 10,
                    .barAt = {5.408f, 0.0f},
                    .barAnchor = {0.1f, 0.0f},
                    .midpoint = {1.0f, 0.0f},
                    .changeRate = {0.0f, 1.0f},
                    .ease = common::BarEase::BackInOut});
  // bar() can be null, which barPercent in the header also allows for by returning -1.
  if (bar_.bar()) bar_.bar()->setLocalZOrder(10);
  spray_tool = add("spray_1.png", kSprayParked);
  spray_in_use = add("spray_1.png", kSprayParked, 0, 1.0f, false);
  // Two frames of 0.25 s make a loop of half a second. It runs from here on, also while the sprite
  // is hidden, so picking the spray up has no animation to start.
  spray_in_use->runAction(
      repeatForever(animate(common::frameAnimation({"spray_1.png", "spray_2.png"}, 0.25f))));
  spray_particle = addToolParticle(spray_in_use, "spray.plist", {27.042f, 192.0f}, 0);
  sponge_tool = add("sponge.png", kSpongeParked, 3);
  sponge_particle = addToolParticle(sponge_tool, "soap_particles_bubble.plist", {39.662f, 25.2f}, 2);
  towel_thumb = add("towel_thum.png", kTowelParked);
  towel_in_use = add("towel.png", kTowelParked, 0, 1.0f, false);
  brush_thumb = add("brush_thum.png", kBrushParked);
  brush_in_use = add("brush.png", kBrushParked, 3, 1.0f, false);
  brush_particle = addToolParticle(brush_in_use, "soap_particles_bubble.plist", {15.324f, 144.0f}, 2);
}

// Most close-up parts are built at kBasin with scale 0: visible to the engine but with no size.
// basin_popup_open can then grow them out of the basin, and basin_popup_close sends them back to
// the same point.
void K::buildBasin() {
  basin_hit = add("CloseNormal.png", kBasin, 0, 1.5f, false);
  basin_popup_bg = add("dish_wash_bg.png", kBasin, 0, 0.0f);
  basin_popup = add("basin.png", kBasin, 0, 0.0f);
  basin_plug = add("basin_plug.png", kBasin, 0, 0.0f);
  basin_water = add("basin_water.png", kBasin, 2, 0.0f);
  basin_foam = add("basin_bubble.png", kFoam, 2, 1.0f, true, 0);
  // Both scale and opacity are 0. basin_popup_open brings the scale to 1, yet the water stays
  // unseen until its opacity is raised, so the tap opens dry.
  tap_water = add("tap_water_animation_1.png", kTapWater, 2, 0.0f, true, 0);
  basin_tap = add("tapXV.png", kBasin, 2, 0.0f);
  basin_cock = add("cock_1.png", kBasin, 0, 0.0f);
  for (int n = 1; n <= 5; ++n) dishes[n] = add(numbered("basin_object_%d.png", n), kBasin, 5, 0.0f);
  for (int n = 1; n <= 5; ++n) basin_dishes_.addCarried(dishes[n], {});
  // The shadow lies under its dish at z -1 and the dirt over it at z 11. As children they take on
  // the dish's scale of 0 and appear with it.
  for (int n = 1; n <= 5; ++n) {
    dish_shadows[n] = common::addSprite(dishes[n], numbered("basin_shadow_%d.png", n), {}, -1);
  }
  for (int n = 1; n <= 5; ++n) dish_shadows[n]->setPosition(kDishShadowPoints[n - 1]);
  for (int n = 1; n <= 5; ++n)
    dish_dirts[n] = common::addSprite(dishes[n], numbered("basin_dirt_%d.png", n), {}, 11);
  for (int n = 1; n <= 5; ++n) dish_dirts[n]->setPosition(kDishDirtPoints[n - 1]);
  basin_tool_plate = add("thum_tool_plate.png", {1500.0f, 426.0f});
  basin_plate_ = {basin_tool_plate, {1500.0f, 376.0f}};
  gel_bottle = add("gel_bottle_1.png", {1500.0f, 514.8f});
  gel_stream = common::addSprite(gel_bottle, "animation_gel.png", kGelStreamAt, 0, 0.0f);
  // With the anchor at the top edge, near the right side, a change of the stream's scale stretches
  // it downward and leaves its upper end where it is.
  if (gel_stream) gel_stream->setAnchorPoint({0.9f, 1.0f});
  basin_sponge = add("sponge.png", {1500.0f, 447.6f});
  basin_sponge_particle =
      addToolParticle(basin_sponge, "soap_particles_bubble.plist", {39.662f, 25.2f}, -1);
  // These two belong to the layer and not to a tool, so they stay at kSplashAt. Their z of 12 puts
  // them over the dishes, which are at 5.
  water_splash = endlessHidden(this, "water_splash.plist", kSplashAt, 12);
  basin_bubble_particle = endlessHidden(this, "Bubble_SmallToBig.plist", kSplashAt, 12);
}

void K::buildFridge() {
  fridge_hit = add("CloseNormal.png", kFridge, 0, 3.5f, false);
  fridge_popup_bg = add("freeze_clean_part_bg.png", kFridge, 0, 0.0f);
  fridge_open = add("open_freeze.png", kFridge, 0, 0.0f);
  for (int k = 1; k <= 8; ++k) fridge_dusts[k] = add(numbered("freeze_dust_%d.png", k), kFridge, 0, 0.0f);
  for (int k = 1; k <= 8; ++k) {
    fridge_rings[k] = add("redRing.png", {}, 0, 1.0f, false);
    fridge_rings[k]->runAction(spinForever());
  }
  for (int k = 1; k <= 8; ++k) fridge_rings[k]->setPosition(kFridgeDustOpen[k - 1]);
  // The backs are added before the old items and the fronts after them at z 2, so an item dropped
  // at a bin lies between its two halves and looks as if it were inside.
  bin1_back = add("dustbin_1_back.png", kBinParked);
  bin2_back = add("dustbib_2_back.png", kBinParked);
  for (int j = 1; j <= 5; ++j)
    bin1_items[j] = add(numbered("dustbin_1_west_%d.png", j), kFridge, 0, 0.0f);
  for (int j = 1; j <= 5; ++j)
    bin2_items[j] = add(numbered("dustbib_2_west_%d.png", j), kFridge, 0, 0.0f);
  for (int g = 1; g <= 8; ++g) germs[g] = add("germ.png", kFridge, 0, 0.0f);
  for (int g = 1; g <= 8; ++g) germs[g]->setFlippedX(kGermFlipped[g]);
  // The two bins' items are added in turn, and binOf relies on it: even entries belong to bin 1,
  // odd ones to bin 2. Entry 5, for example, is bin2_items[3], and 5 % 2 + 1 gives bin 2. Adding
  // all of one bin first would break that.
  for (int j = 1; j <= 5; ++j)
    for (Sprite* item : {bin1_items[j], bin2_items[j]}) old_items_.addCarried(item, {});
  bin1_front = add("dustbin_1_front.png", kBinParked, 2);
  bin2_front = add("dustbib_2_front.png", kBinParked, 2);
  for (int k = 1; k <= 8; ++k) fridge_drops[k] = add("water_drops.png", {}, 0, 0.8f, true, 0);
  for (int k = 1; k <= 8; ++k) fridge_drops[k]->setPosition(kFridgeSpotPoints[k - 1]);
  for (int m = 1; m <= 9; ++m)
    fruit_shadows[m] = add(numbered("new_freeze_items_%d_shadow.png", m), {}, 0, 1.0f, false);
  for (int m = 1; m <= 9; ++m) fruit_shadows[m]->setPosition(kFruitPoints[m - 1]);
  for (int m = 1; m <= 9; ++m)
    fruit_items[m] = add(numbered("new_freeze_items_%d.png", m), kFruitParked, 6);
  // The home set here doubles as a mark: while it equals kFruitParked, random_come_fruit_item
  // takes the item as not drawn yet.
  for (int m = 1; m <= 9; ++m) fruits_.add(fruit_items[m], kFruitParked);
}

// Built like the other close-ups, at kStove with scale 0. The burner's parts start at kBurner
// instead, since stove_popup_open leaves them alone.
void K::buildStove() {
  stove_popup_bg = add("stove_fixxing_bg.png", kStove, 0, 0.0f);
  crack_pipe = add("stove_crack_pipe.png", kStove, 0, 0.0f);
  new_pipe = add("pipe_1.png", kStove, 0, 0.0f, false);
  stove_body = add("stove_body.png", kStove, 0, 0.0f);
  stove_button_back = add("button_back_part.png", kStove, 0, 0.0f);
  stove_plug = add("plug_1.png", kStove, 0, 0.0f);
  stove_button = add("stobe_button_1.png", kStove, 0, 0.0f);
  for (int k = 1; k <= 5; ++k) stove_dirts[k] = add(numbered("stove_dirt_%d.png", k), kStove, 0, 0.0f);
  crack_pipe_thumb = add("stove_crack_pipe_thum.png", {1500.0f, 127.2f}, 0, 1.0f, false);
  crack_pipe_thumb->setLocalZOrder(10);
  // Added after the stove's parts and before the panel and the pipe choices, so at the same z it
  // darkens the close-up but not the pipes to choose from.
  dim_bg = add("black_bg.png", {512.0f, 384.0f}, 0, 1.0f, false);
  pipe_panel = add("XV_panel.png", kStove, 0, 0.0f);
  for (int j = 1; j <= 5; ++j) pipe_choices[j] = add(numbered("pipe_%d.png", j), kStove, 0, 0.0f);
  screwdriver_thumb = add("screw_driver_thum.png", {1500.0f, 129.6f}, 6);
  screwdriver_in_use = add("screw_driver_1_use.png", {1500.0f, 147.6f}, 6, 1.0f, false);
  burner_hit = add("CloseNormal.png", kBurner, 0, 1.5f, false);
  burner = add("burner.png", kBurner, 0, 0.0f);
  for (int k = 1; k <= 2; ++k) burner_dusts[k] = add(numbered("burner_dust_%d.png", k), kBurner, 0, 0.0f);
  for (int k = 1; k <= 5; ++k) burner_hole_dusts[k] = add("burner_hole_dust.png", kBurner, 0, 0.0f);
  for (int k = 1; k <= 5; ++k) burner_rings[k] = add("circle_ring.png", kBurner, 6, 0.0f, false);
  remover_thumb = add("hole_dust_remover_thum.png", {1500.0f, 128.4f}, 6);
  remover_in_use = add("hole_dust_remover.png", {1500.0f, 146.4f}, 6, 1.0f, false);
  remover_particle = addToolParticle(remover_in_use, "defective_parti.plist", {2.704f, 148.8f}, 10);
}

void K::buildFrame() {
  tool_tip = add("CloseNormal.png", {526.423f, 96.0f}, 0, 1.0f, false);
  buildTopBar();
  placeIconAdCorner();
  hint_.build(this, {.image = "Handpuppy.png",
                     .at = {328.113f, 192.0f},
                     .rotation = 90.0f,
                     .z = 50,
                     .visible = true});
  // The same point as .at above, so the hand's first movement begins where it already stands. Both
  // ends are set before the pointer is started.
  hintFrom_ = {328.113f, 192.0f};
  hintTo_ = {255.098f, 439.2f};
  handPointerAfter(0.1f);
}

// ---- timed members ----

void K::table_object_scalling(float) {
  // Each object gets its own pulse, all starting together, 0.6 s after the scene is built.
  for (int i = 1; i <= 6; ++i) table_objects[i]->runAction(common::pulse(0.9f, 1.0f));
}

void K::random_sound(float) { playOnce(kGermVoices[engine::platformRandom32() % 3]); }

// ---- the basin close-up ----

void K::basin_popup_open(float) {
  // The hint, the sound and the growing parts all start at once; the parts take 1 second to reach
  // their places.
  swayHint({591.32f, 447.6f}, {574.20f, 446.4f}, 1.0f);
  playOnce("pop_up_open.mp3");
  grow(basin_popup_bg, {512.0f, 384.0f});
  grow(basin_popup, kBasinOpen);
  grow(tap_water, kTapWater);
  grow(basin_tap, kTapOpen);
  grow(basin_cock, kCockOpen);
  grow(basin_plug, kPlugOpen);
  for (int n = 1; n <= 5; ++n) grow(dishes[n], kDishOpen[n - 1]);
  // shrink is used here to move, not to close: the water already has scale 0 and travels unseen to
  // its open place, so it can rise there later without coming from kBasin.
  shrink(basin_water, kBasinWaterOpen);
}

// The last dish gone: the close-up shrinks back into the basin and the fridge waits.
void K::basin_popup_close(float) {
  // Runs just when the count is exactly 5. The stage end then writes kBasinClosed, which is 6, so
  // a second call returns here and can't close the basin or open the fridge again.
  if (dishes_done != kDishes) return;
  swayHint({772.51f, 392.4f}, {754.48f, 392.4f}, 1.0f);
  // The timings lean on the 1 second shrink: touches return at 1.5 s, when the close-up is gone,
  // and basin_state turns to BasinDone at 2 s.
  endStage({.next = FridgeWaits,
            .state = &fridge_state,
            .writes = {{&dishes_done, kBasinClosed}},
            .hide = {basin_bubble_particle},
            .out = {{{basin_popup_bg, basin_popup, basin_water, basin_tap, basin_cock, basin_foam,
                      basin_plug},
                     shrinkTo(kBasin)}},
            .own = [this] { writeLater(&basin_state, BasinDone, 2.0f); },
            .sounds = {"close_popup_2.mp3"},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 1.5f}}});
}

// ---- the stove close-ups ----

void K::stove_popup_open(float) {
  // The new pipe, still hidden, grows to the same point as the cracked one. Once shown it sits
  // exactly in the old pipe's place. The knob's two parts likewise share kKnob.
  pathHintAfter({841.01f, 135.6f}, {392.11f, 273.6f}, 2.5f);
  playOnce("pop_up_open.mp3");
  grow(stove_popup_bg, {512.0f, 384.0f});
  grow(crack_pipe, kCrackPipeOpen);
  grow(new_pipe, kCrackPipeOpen);
  grow(stove_body, kStoveBodyOpen);
  grow(stove_button_back, kButtonBackOpen);
  grow(stove_plug, kKnob);
  grow(stove_button, kKnob);
  for (int k = 1; k <= 5; ++k) grow(stove_dirts[k], kStoveDirtsOpen[k - 1]);
  bringStoveTowel();
}

// The choices need 1 second to grow, and the touch lock is cleared at 1.5 s, so a pipe can't be
// chosen while it is still moving.
void K::select_pipe_popup_open(float) {
  playOnce("pop_up_open.mp3");
  dim_bg->setVisible(true);
  grow(pipe_panel, {512.0f, 384.0f});
  for (int j = 1; j <= 5; ++j) grow(pipe_choices[j], kPipeChoicesOpen[j - 1]);
  touchManageAfter(1.5f);
}

void K::select_pipe_popup_close(float) {
  // The panel and all five choices shrink into the new pipe's place, wherever it stands at this
  // moment, so the chosen pipe seems to go there.
  const Vec2 at = new_pipe->getPosition();
  // The sparkle waits 1 second, the length of the shrink, then shows for half a second. Without
  // the null check a missing plist would crash here.
  if (auto* sparkle = endlessHidden(this, "Back_Level_Button.plist", at, 10))
    sparkle->runAction(sequence(delay(1.0f), show(), delay(0.5f), hide()));
  playLater("coloring_selected.mp3", 1.0f);
  playOnce("close_popup_2.mp3");
  dim_bg->setVisible(false);
  shrink(pipe_panel, at);
  for (int j = 1; j <= 5; ++j) shrink(pipe_choices[j], at);
  touchManageAfter(1.5f);
}

// The stove repaired: its close-up shrinks back into the clean stove; the finish follows.
void K::stove_popup_close(float) {
  // No .next or .state is given because no phase comes after the stove. end_particle starts at 1.5
  // s, half a second after the close-up has shrunk away.
  endStage({.out = {{{stove_popup_bg, new_pipe, stove_body, stove_button_back, stove_plug,
                      stove_button},
                     shrinkTo(kStove)}},
            .own = [this] { stove->setTexture("small_clean_stove.png"); },
            .sounds = {"pop_up_open.mp3"},
            .later = {{ENGINE_SEL(TollivanFrame::end_particle), 1.5f}}});
}

// ---- the fridge close-up ----

void K::open_freeze_popup(float) {
  playOnce("pop_up_open.mp3");
  // The sound waits for the second in which the germs grow to their places.
  runAction(delayed(1.0f, call([this] { bee_sound.resume(); })));
  grow(fridge_popup_bg, {512.0f, 384.0f});
  grow(fridge_open, kFridgeOpenAt);
  for (int k = 1; k <= 8; ++k) grow(fridge_dusts[k], kFridgeDustOpen[k - 1]);
  for (int j = 1; j <= 5; ++j) grow(bin1_items[j], kBin1ItemsOpen[j - 1]);
  for (int j = 1; j <= 5; ++j) grow(bin2_items[j], kBin2ItemsOpen[j - 1]);
  for (int g = 1; g <= 8; ++g) grow(germs[g], kGermsOpen[g - 1]);
  // g is captured by value, as the call runs after this loop has ended. Each germ starts by its
  // own delay, which keeps them from moving in step.
  for (int g = 1; g <= 8; ++g)
    germs[g]->runAction(delayed(kGermWalks[g - 1].startAfter, call([this, g] { startGermWalk(g); })));
  touchManageAfter(1.5f);
}

// A hop to y: up (or down) to that height in 0.2 s and back in 0.2 s.
void K::startGermWalk(int g) {
  // Builds one round trip from A to b and back, then repeats it. Both patterns end at A, so the
  // loop joins up, and since the moves go to absolute points, repeating adds no drift.
  const GermWalk& w = kGermWalks[g - 1];
  Sprite* germ = germs[g];
  const Vec2 a = kGermsOpen[g - 1];
  auto hop = [](Vec2 at, float y) { return sequence(moveTo(0.2f, {at.x, y}), moveTo(0.2f, at)); };
  // Captures the germ and the flag by value, because the action runs long after startGermWalk has
  // returned.
  auto turn = [germ](bool mirrored) { return call([germ, mirrored] { germ->setFlippedX(mirrored); }); };
  const float pause = 0.2f, walk = 0.5f;
  engine::ActionPtr loop;
  if (w.patternA) {
    // One pass takes 2.2 s: two walks of 0.5, two pauses of 0.2 and two hops of 0.4.
    loop = sequence(moveTo(walk, w.b), delay(pause), hop(w.b, w.yB), turn(w.firstMirrored),
                    moveTo(walk, a), delay(pause), hop(a, w.yA), turn(!w.firstMirrored));
  } else {
    // Germ 3's first hop comes down a little below its open point.
    const Vec2 hopBack = g == 3 ? Vec2{a.x, 460.0f} : a;
    // One pass takes 2.6 s, with four pauses instead of two. Germ 3's hop lands at 460, 0.8 below
    // its point, and the walk back at the end brings it to 460.8 again.
    loop = sequence(hop(hopBack, w.yA), delay(pause), turn(w.firstMirrored), moveTo(walk, w.b),
                    delay(pause), hop(w.b, w.yB), delay(pause), turn(!w.firstMirrored),
                    moveTo(walk, a), delay(pause));
  }
  germ->runAction(repeatForever(std::move(loop)));
}

void K::dustbin_go(float) {
  // Goes on only at exactly 10 binned items; the stage end writes kBinsGone, 11, so the bins can't
  // be sent off twice.
  if (items_binned != kOldItems) return;
  pathHintAfter({807.66f, 164.4f}, {350.65f, 308.4f}, 2.5f);
  // The bins leave as the plate does, the first with its sound; the plate brings the spray.
  endStage({.next = FridgeSprayWaits,
            .state = &fridge_clean_state,
            .writes = {{&items_binned, kBinsGone}},
            .out = {{{bin1_back}, common::plateOut(kBinParked), 0.5f},
                    {{bin1_front, bin2_back, bin2_front}, common::plateSlide(kBinParked, 0.5f),
                     0.5f}},
            .own =
                [this] {
                  // The plate and the spray were built before the fridge close-up and would lie
                  // behind it at z 0. At 5 they come in front of it, and the new items, at 6,
                  // still lie over the plate.
                  for (Sprite* part : {tool_plate, spray_tool, spray_in_use})
                    part->setLocalZOrder(5);
                  // The same 1.5 s as the plate and the spray wait below, so all three come in
                  // together.
                  barComes(1.5f);
                },
            .in = {{{tool_plate}, common::plateIn(kPlate), 1.5f},
                   {{spray_tool}, common::ontoPlate(kSprayOnPlate), 1.5f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 2.6f}}});
}

// Draws a number from 1 to 9 and brings that item if it hasn't come yet, otherwise tries again. It
// needs at least one item still parked. With eight already drawn, a try succeeds one time in nine,
// so the last item may take several frames.
void K::random_come_fruit_item(float) {
  const int m = int(engine::platformRandom32() % 9) + 1;
  touchManageAfter(1.1f);
  Sprite* fruit = fruit_items[m];
  // An exact comparison works here because home is a copy of the constant, not a computed
  // position.
  if (fruits_[size_t(m - 1)].home != kFruitParked) {
    scheduleOnce(ENGINE_SEL(K::random_come_fruit_item), 0.00001f);  // draws again next frame
    return;
  }
  tool_plate->runAction(common::slideWithSound(kPlate, 1.0f, "panel_come.mp3", 0.0f, true));
  fruit->runAction(easeBackInOut(moveTo(1.0f, kFruitOnPlate)));
  // Drops the repeat that an earlier unlucky draw may have left scheduled, so one call brings one
  // item.
  unschedule(ENGINE_SEL(K::random_come_fruit_item));
  // Marks the item as drawn, so no later draw picks it. The sprite itself is still on its way for
  // 1 second.
  fruits_[size_t(m - 1)].home = kFruitOnPlate;
  fruit->setOpacity(kFruitReady);
}

void K::freeze_popup_close(float) {
  // Passes only at exactly 9 placed items; kFridgeClosed, 10, written by the stage end, makes a
  // repeated call return here.
  if (fruits_placed != kFruits) return;
  swayHint({536.34f, 428.4f}, {521.01f, 429.6f}, 1.2f);
  // With all the items drawn, a draw still pending would find none parked and reschedule itself
  // frame after frame.
  unschedule(ENGINE_SEL(K::random_come_fruit_item));
  // The close-up shrinks back into the fridge and the stove waits.
  endStage({.next = StoveWaits,
            .state = &stove_state,
            .writes = {{&fruits_placed, kFridgeClosed}},
            .out = {{common::nodes(fridge_popup_bg, fridge_open,
                                   Sprites{fruit_items}.subspan(1, kFruits)),
                     shrinkTo(kFridge)}},
            .own = [this] { fridge_hit->setPosition(kFridge); },
            .sounds = {"close_popup_2.mp3"},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 2.0f}}});
}

// ---- the parts ----

void K::grow(engine::Node* node, Vec2 to) {
  // Ends at scale 1 whatever the scale was before, so it suits parts whose full size is the
  // picture's own. Move and scale run side by side for 1 second, the length that the waits in the
  // pop-up members are set against.
  node->runAction(spawn(moveTo(1.0f, to), scaleTo(1.0f, 1.0f)));
}

// Leaves the node in the scene at scale 0, not removed or hidden, so a later grow can bring it
// back.
void K::shrink(engine::Node* node, Vec2 to) { node->runAction(shrinkTo(to)); }

void K::barComes(float wait) { bar_.slideIn(wait); }

K::BinParts K::binParts(int bin) {
  // Any number but 1 gives the second bin. items views the whole member array, so items[0] is null
  // and the old items are at 1 to 5.
  if (bin == 1)
    return {bin1_items, bin1_front, bin1_back, {689.58f, 196.8f}, {763.49f, 114.0f}};
  return {bin2_items, bin2_front, bin2_back, {871.66f, 186.0f}, {937.46f, 97.2f}};
}

void K::wobbleBin(int bin) {
  const float fx = 1.0f, fy = 1.0f;
  auto step = [](float sx, float sy, float angle) {
    return spawn(scaleTo(0.2f, sx, sy), rotateTo(0.2f, angle));
  };
  const BinParts parts = binParts(bin);
  // Front and back each get a sequence of their own and stay in step. The bin stretches to 1.1,
  // 1.2 and 1.1 of its height while tilting by -2, 0 and 2 degrees, and the fourth step returns it
  // to scale 1 and angle 0, 0.8 s in all, so repeated wobbles don't add up.
  for (Sprite* part : {parts.front, parts.back})
    part->runAction(sequence(step(fx, 1.1f * fy, -2.0f), step(fx, 1.2f * fy, 0.0f),
                             step(fx, 1.1f * fy, 2.0f), step(fx, fy, 0.0f)));
}
