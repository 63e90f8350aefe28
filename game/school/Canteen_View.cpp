/*
 * Runs a canteen chore: dirty items go into a tub, the floor is mopped, tables are laid, a flower
 * pot is mended and plates are washed. init() builds the nodes up front, many of them hidden or
 * off screen, and step_ then decides which rows of kTouchRows answer a touch. A finished stage
 * hands endStage a row that sets the next step, moves nodes and times what follows. Hints are
 * looked up by the step in force when they appear, so steps, delays and table rows have to change
 * together.
 */
#include "school/Canteen_View.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string>

#include "school/SchoolScene.h"

namespace {

// The tables keep one row a line.
// clang-format off
// ---------------------------------------------------------------------------------------------
// Hall: floor dusts, tables, tub, dirty dishes, tissues and cloths
// 123 rubs take a dust from 255 to 9; each adds 100 / 1225 to bar 6.
constexpr common::RubRow kFloorRub{.kind = common::RubKind::Fade, .bar = 6, .share = 0.081632653061224,
                                   .floor = 10, .stepDown = 2,
                                   .wakes = common::LoopWake::EachPatch};

// Each table leaves over its nearer side edge, 100 units higher than it stands. The moves are
// absolute, so coming back to the Home value restores exactly the place used at build time.
constexpr Vec2 kTable1Home{252.39f, 247.20f}, kTable1Aside{-180.0f, 347.20f};
constexpr Vec2 kTable2Home{771.61f, 242.40f}, kTable2Aside{1200.0f, 342.40f};

constexpr Vec2 kDishInTub{444.39f, 205.20f}, kClothInTub{444.39f, 180.20f};
constexpr int kHeldZ = 21;  // between the two tub halves (10 and 22)

// A row's index is also the dish's index in dirtyDishes_, and index + 1 is the number in its image
// name. The pulse name serves both the opening cue and the restart after a dropped dish.
struct DirtyDishRow {
  Vec2 at;
  float peak;         // its pulse
  const char* pulse;  // the pulse cue's name
};
// Row order is the order in which the dishes join their group, so reordering rows changes images,
// cue names and group indices together.
constexpr DirtyDishRow kDirtyDishes[10] = {
    {{146.93f, 393.60f}, 1.05f, "TrashScale_1"}, {{803.16f, 274.80f}, 1.05f, "TrashScale_2"},
    {{777.92f, 289.20f}, 1.05f, "TrashScale_3"}, {{132.51f, 404.40f}, 1.05f, "TrashScale_4"},
    {{742.76f, 388.80f}, 1.05f, "TrashScale_5"}, {{146.93f, 252.00f}, 1.05f, "TrashScale_6"},
    {{581.41f, 415.20f}, 1.05f, "TrashScale_7"}, {{107.27f, 315.60f}, 1.1f, "TrashScale_8"},
    {{100.96f, 279.60f}, 1.2f, "TrashScale_9"},  {{120.79f, 230.40f}, 1.2f, "TrashScale_10"},
};

// In the order the picks test them: tissue 1, 2, cloth 1, 2, 3.
struct DirtyLinenRow {
  const char* image;
  Vec2 at;
  Vec2 anchor;
  bool flipped;
  bool tissue;       // tissues land 25 units higher in the tub
  bool pulsesHeld;   // tissue 2 keeps pulsing in the hand
  int restZ;         // z after TrashZorder_2_Decrease
  const char* pulse;
};
// The row index is the item's index in dirtyTissuesCloths_, which the drag and release code relies
// on to find landing place, pulse name and restZ. The restZ values 10 to 12 for cloths and 13 to
// 14 for tissues repeat the build order as explicit z values.
constexpr DirtyLinenRow kDirtyLinen[5] = {
    {.image = "durty_tissuek.png", .at = {246.99f, 376.80f}, .anchor = {0.0f, 0.5f}, .flipped = false,
     .tissue = true, .pulsesHeld = false, .restZ = 13, .pulse = "DirtyTissueScale_1"},
    {.image = "durty_tissuek.png", .at = {599.44f, 444.00f}, .anchor = {0.0f, 0.5f}, .flipped = false,
     .tissue = true, .pulsesHeld = true, .restZ = 14, .pulse = "DirtyTissueScale_2"},
    {.image = "Dirty_clothsk.png", .at = {146.93f, 352.80f}, .anchor = {0.1f, 0.1f}, .flipped = true,
     .tissue = false, .pulsesHeld = false, .restZ = 10, .pulse = "DirtyClothScale_1"},
    {.image = "Dirty_clothsk.png", .at = {756.28f, 349.20f}, .anchor = {0.1f, 0.1f}, .flipped = false,
     .tissue = false, .pulsesHeld = false, .restZ = 11, .pulse = "DirtyClothScale_2"},
    {.image = "Dirty_clothsk.png", .at = {815.77f, 234.00f}, .anchor = {0.1f, 0.1f}, .flipped = false,
     .tissue = false, .pulsesHeld = false, .restZ = 12, .pulse = "DirtyClothScale_3"},
};
constexpr size_t kLinenBuildOrder[5] = {2, 3, 4, 0, 1};  // the cloths are built before the tissues
constexpr size_t kLinenPulseOrder[5] = {2, 3, 4, 0, 1};  // cloth cues first, then the tissues
constexpr float kLinenPulsePeak = 1.05f;

// Mop bucket, detergent, mop
constexpr Vec2 kDetergentStart{-351.49f, 105.60f}, kDetergentHome{251.49f, 105.60f};
constexpr Vec2 kMop1Start{-234.42f, 250.80f}, kMopHome{334.42f, 250.80f};
// Both mop sprites share this anchor, so mop2_ shown at kMopHome turns and sits about the same
// point as mop1_ resting there.
constexpr Vec2 kMopAnchor{0.7f, 0.5f};
constexpr Vec2 kMopInBucket{152.34f, 382.80f};
constexpr common::PourRow kPour{{191.18f, 312.00f}, kDetergentHome, kMopHome};

// ---------------------------------------------------------------------------------------------
// Table setting
constexpr Vec2 kTrayPanelDown{512.0f, -560.00f}, kTrayPanelUp{512.0f, 60.00f};
// Aliases of the class's public constants, so building, paging and closing the tray work from one
// set of values. Change them in the class, not here.
constexpr float kTrayUpY = Canteen_View::kTrayUpY, kTrayDownY = Canteen_View::kTrayDownY;
constexpr float kLeftArrowX = Canteen_View::kLeftArrowX, kRightArrowX = Canteen_View::kRightArrowX;
constexpr float kDoneX = Canteen_View::kDoneX;
constexpr Vec2 kClothPileDown{513.80f, -551.60f}, kClothPileUp = Canteen_View::kClothPileUp;
constexpr Vec2 kClothAnchor{0.8f, 0.3f};
constexpr Vec2 kClothPointerAt[4] = {
    {223.55f, 501.60f}, {791.44f, 501.60f}, {842.82f, 370.80f}, {164.96f, 339.60f}};
// Indexed by spot, like kClothPointerAt: the pointer that was hit gives the spot number, and that
// number selects the landing place and the flip.
constexpr Vec2 kClothLanding[4] = {
    {256.90f, 369.60f}, {861.75f, 367.20f}, {919.44f, 242.40f}, {205.68f, 240.80f}};
// Spots 0 and 3, on the left of the hall, show the cloth mirrored. kTableClothFlipped has the same
// values, so a cloth keeps its facing when the permanent one replaces it.
constexpr bool kClothFlipsOnLanding[4] = {true, false, false, true};
constexpr Vec2 kTableClothAt[4] = {
    {256.90f, 369.60f}, {861.75f, 367.20f}, {919.44f, 242.40f}, {240.68f, 250.80f}};
constexpr bool kTableClothFlipped[4] = {true, false, false, true};
constexpr Vec2 kPatternSparkleAt[2] = {{269.52f, 327.60f}, {777.92f, 319.20f}};

// Indexed by dish spot, not by dish: whichever dish lands at spot 0 is mirrored.
constexpr bool kDishFlipsOnLanding[4] = {true, false, false, false};
constexpr Vec2 kDishThumbDown{437.18f, -551.60f}, kTissueThumbDown{598.54f, -551.60f};
constexpr Vec2 kDishPointerAt[4] = {
    {223.55f, 501.60f}, {195.61f, 343.20f}, {791.44f, 501.60f}, {842.82f, 370.80f}};
constexpr size_t kCleanDishes = 4;  // tableware items 0..3; 4 and 5 are the tissues
constexpr float kTablewareJump = 0.4f;

// ---------------------------------------------------------------------------------------------
// Flower pot
constexpr float kPotThumbScale[5] = {1.0f, 1.0f, 1.0f, 1.0f, 0.8f};
constexpr Vec2 kPotColliderAt[5] = {
    {2221.75f, 558.00f}, {2217.24f, 387.60f}, {2232.56f, 190.80f}, {2783.32f, 572.40f}, {2837.41f, 423.60f}};

// ---------------------------------------------------------------------------------------------
// Washbasin
constexpr Vec2 kLiquidBottleStart{1765.3f, 380.4f}, kSpongeStart{1775.21f, 188.4f};
constexpr Vec2 kBasinWaterAt{379.49f, 228.0f};
constexpr Vec2 kTapParticleAt{445.3f, 488.4f};

// ---------------------------------------------------------------------------------------------
// Hints (GenRightPointer_Method)
using common::HintKind;
using common::HintRow;
// Kept out of kHints because showHint() shows it directly from the state of the drag groups; its
// step value 0 is not compared there.
constexpr HintRow kTubHint{0, HintKind::Drag, {643.61f, 519.6f}, {498.48f, 352.8f}};
constexpr Vec2 kBottleHintFrom{749.07f, 541.2f}, kSpongeHintFrom{749.97f, 290.4f};
constexpr Vec2 kPlateHintTo{325.41f, 297.6f};
using C = Canteen_View;

// The key is the step in force when the hint appears, often the passing step and not the one that
// takes the touch. Tapping table 1 aside sets Table1Moving, asks for the hint after 1.0 s and
// reaches Table2AsideWaits at 1.1 s, so the hint for tapping table 2 stands under Table1Moving.
// Moving a delay past its thenAfter would make the lookup miss the row.
const HintRow kHints[] = {
    {C::MopThumbWaits, HintKind::Drag, {237.07f, 259.2f}, {77.52f, 267.6f}},
    {C::MopWaits, HintKind::Drag, {79.32f, 319.2f}, {351.55f, 402.0f}},
    {C::FloorDone, HintKind::Tap, {20.73f, 528.0f}},
    {C::Table1Returning, HintKind::Tap, {971.72f, 526.8f}},
    {C::TubLeaving, HintKind::Tap, {437.18f, 321.6f}},
    {C::Table1Moving, HintKind::Tap, {560.68f, 321.6f}},
    {C::Table2Moving, HintKind::Drag, {237.07f, 259.2f}, {77.52f, 267.6f}},
    {C::ClothPileWaits, HintKind::Drag, {486.76f, 141.6f}, {839.21f, 345.6f}},
    {C::TableSet, HintKind::Tap, {490.37f, 640.4f}},
    {C::PotOpening, HintKind::Drag, {324.51f, 270.0f}, {484.06f, 618.0f}},
    {C::WashbasinOpening, HintKind::Drag, kBottleHintFrom, kPlateHintTo},
    {C::washStep(C::PlateWashed, 0), HintKind::Drag, kBottleHintFrom, kPlateHintTo},
    {C::washStep(C::PlateWashed, 1), HintKind::Drag, kBottleHintFrom, kPlateHintTo},
    {C::washStep(C::PlateWashed, 2), HintKind::Drag, kBottleHintFrom, kPlateHintTo},
    {C::washStep(C::PlateWashed, 3), HintKind::Drag, kBottleHintFrom, kPlateHintTo},
    {C::washStep(C::PlatePouring, 0), HintKind::Drag, kSpongeHintFrom, kPlateHintTo},
    {C::washStep(C::PlatePouring, 1), HintKind::Drag, kSpongeHintFrom, kPlateHintTo},
    {C::washStep(C::PlatePouring, 2), HintKind::Drag, kSpongeHintFrom, kPlateHintTo},
    {C::washStep(C::PlatePouring, 3), HintKind::Drag, kSpongeHintFrom, kPlateHintTo},
    {C::washStep(C::PlatePouring, 4), HintKind::Drag, kSpongeHintFrom, kPlateHintTo},
    {C::washStep(C::PlateWashed, 4), HintKind::Tap, {565.18f, 582.0f}},
    {C::TapRunning, HintKind::Tap, {565.18f, 582.0f}},
    {C::RackWaits, HintKind::Drag, {334.42f, 360.0f}, {772.51f, 351.6f}},
};

// ---------------------------------------------------------------------------------------------
// Effects (Etc_Method)
const common::EffectRow kEffects[] = {
    {.step = C::LinenWaits, .toolBack = 1.0f, .toolCome = 2.0f},
    {C::MopThumbWaits},
    {C::MopWaits},
    {C::Table1Moving},
    {.step = C::Table2Moving, .toolCome = 2.0f},
    {.step = C::FloorDone, .particle = kSparkle, .at = {499.38f, 268.8f},
     .sounds = {kParticleSound}, .toolBack = 1.0f},
    {.step = C::Table1Returning, .toolBack = 1.0f},
    {.step = C::ClothPileWaits, .toolBack = 1.0f},
    {.step = C::TableSet, .particle = kSparkle, .at = {512.0f, 384.0f},
     .sounds = {kParticleSound, "Clapingk.mp3"}},
    {C::washStep(C::PlateBottleWaits, 0)},
    {C::washStep(C::PlatePouring, 0)}, {C::washStep(C::PlateWashed, 0)},
    {C::washStep(C::PlatePouring, 1)}, {C::washStep(C::PlateWashed, 1)},
    {C::washStep(C::PlatePouring, 2)}, {C::washStep(C::PlateWashed, 2)},
    {C::washStep(C::PlatePouring, 3)}, {C::washStep(C::PlateWashed, 3)},
    {C::washStep(C::PlatePouring, 4)},
    {.step = C::WashbasinCloseWaits, .particle = kSparkle, .at = {779.72f, 264.0f},
     .sounds = {kParticleSound}},
    {.step = C::Finished, .particle = "View_Endk.plist", .at = {512.9f, 384.0f},
     .sounds = {kParticleSound, "cheerk.mp3"}},
};
// clang-format on

// ---------------------------------------------------------------------------------------------
engine::Sprite* put(engine::Node* parent, const char* image, Vec2 at, int z,
                    Vec2 anchor = {0.5f, 0.5f}) {
  return common::addSprite(parent, image, at, z, anchor);
}

// Built invisible, so whoever hands the sprite to the player has to show it, as tapClothPile and
// tapDishOrTissueThumb do.
engine::Sprite* putHidden(engine::Node* parent, const char* image, Vec2 at, int z,
                          Vec2 anchor = {0.5f, 0.5f}) {
  return common::addSprite(parent, image, at, z, anchor, false);
}

// A pointer over a free spot: turned 45 degrees, hidden until its stage, bobbing for ever.
engine::Sprite* putPointer(engine::Node* parent, Vec2 at) {
  return common::addPointer(parent, at, {.rotation = 45.0f});
}

// A taken spot's pointer (or hit sprite) stops and leaves, so no other item can land there.
void park(engine::Node* node) {
  // The endless bob has to stop before the move; left running, it would go on changing the
  // position of a node that should stay parked.
  node->stopAllActions();
  node->setPosition(kParked);
}

// The delay is part of the node's own action, so stopping the node's actions during the wait
// cancels the slide as well.
void slideTo(engine::Node* node, float wait, Vec2 to) { node->runAction(delayed(wait, moveTo(1.0f, to))); }

}  // namespace

// =============================================================================================
// The step table: each row acts at its step, in this order

// clang-format off
const Canteen_View::TouchRow Canteen_View::kTouchRows[] = {
    on(kAnyStep, Began, &Canteen_View::touchTopBar),
    on(DishesWait, Began, &Canteen_View::pickDirtyDish),
    on(LinenWaits, Began, &Canteen_View::pickDirtyTissueOrCloth),
    on(Table1AsideWaits, Began, &Canteen_View::tapTable1Aside),
    on(Table2AsideWaits, Began, &Canteen_View::tapTable2Aside),
    toolPick(&Canteen_View::detergentTool_),
    toolPick(&Canteen_View::mopThumbTool_),
    toolPick(&Canteen_View::mopTool_),
    on(Table1BackWaits, Began, &Canteen_View::tapTable1Back),
    on(Table2BackWaits, Began, &Canteen_View::tapTable2Back),
    on(ClothPileWaits, Began, &Canteen_View::tapClothPile),
    on(PatternTrayWaits, Began, &Canteen_View::tapTray),
    on(TablewareWaits, Began, &Canteen_View::tapDishOrTissueThumb),
    on(PotWaits, Began, &Canteen_View::tapBrokenPot),
    on(PotPiecesWait, Began, &Canteen_View::pickPotPieces),
    on(WashbasinWaits, Began, &Canteen_View::openWashbasin),
    toolPick(&Canteen_View::bottleTool_),
    toolPick(&Canteen_View::spongeTool_),
    on(TapWaits, Began, &Canteen_View::openTap),
    on(TapCloseWaits, Began, &Canteen_View::closeTap),
    onRun(Rack5Waits, Rack1Waits, kRackStride, Began, &Canteen_View::pickWashedPlate),
    on(WashbasinCloseWaits, Began, &Canteen_View::closeWashbasin),

    on(DishesWait, Moved, &Canteen_View::dragDirtyDishes),
    on(LinenWaits, Moved, &Canteen_View::dragDirtyTissuesAndCloths),
    toolCarry(&Canteen_View::detergentTool_),
    toolCarry(&Canteen_View::mopThumbTool_),
    on(MopHeld, Moved, &Canteen_View::mopFloor),
    on(MopHeld, Moved, &Canteen_View::finishFloorWhenBarFull),
    on(ClothPileWaits, Moved, &Canteen_View::dragLaidCloths),  // a landing cloth ends this move
    on(ClothPileWaits, Moved, &Canteen_View::finishClothsWhenAllLaid),
    on(TablewareWaits, Moved, &Canteen_View::dragTableware),  // so does a landing dish or tissue
    on(TablewareWaits, Moved, &Canteen_View::finishTablewareWhenAllSet),
    on(PotPiecesWait, Moved, &Canteen_View::dragPotPieces),
    on(PotPiecesWait, Moved, &Canteen_View::finishPotWhenMended),
    toolCarry(&Canteen_View::bottleTool_),
    toolCarry(&Canteen_View::spongeTool_),
    onRun(PlateSpongeHeld, kLastSpongeHeld, kWashStride, Moved, &Canteen_View::rubPlate),
    onRun(PlateSpongeHeld, kLastSpongeHeld, kWashStride, Moved,
          &Canteen_View::finishPlateWhenBarFull),
    onRun(Rack5Held, Rack1Held, kRackStride, Moved, &Canteen_View::dragWashedPlate),

    toolRelease(&Canteen_View::detergentTool_),
    toolRelease(&Canteen_View::mopThumbTool_),
    toolRelease(&Canteen_View::mopTool_),
    on({DishesWait, LinenWaits}, Ended, &Canteen_View::sendDirtyItemsHome),
    on({ClothPileWaits, TablewareWaits}, Ended, &Canteen_View::returnTableItems),
    on(PotPiecesWait, Ended, &Canteen_View::returnPotPieces),
    toolRelease(&Canteen_View::bottleTool_),
    toolRelease(&Canteen_View::spongeTool_),
    onRun(Rack5Held, Rack1Held, kRackStride, Ended, &Canteen_View::returnWashedPlate),
};
// clang-format on

// =============================================================================================
// Construction

engine::Scene* Canteen_View::createScene() { return common::makeActivityScene<Canteen_View>(); }

bool Canteen_View::init() {
  if (!Layer::init()) return false;
  // A copy of the shared school frame row, so raising the z below affects this activity alone. 100
  // lies above the pop-up layers at 10 and the tub's front at 22.
  common::FrameRow frame = common::frames::kSchool;
  frame.goHome.keyPopUpZ = 100;
  // tableware_ is not among the praising groups; landTableware asks for its praise itself. The
  // tables handed over have static storage, so they outlive the scene.
  beginSchool({.frame = frame,
               .nextLevel = 6,
               .hints = kHints,
               .effects = kEffects,
               .rows = kTouchRows,
               .praising = {&dirtyDishes_, &dirtyTissuesCloths_, &laidCloths_},
               .preloads = kCheerPreload,
               .tag = kTag});

  buildHall();
  buildFlowerPots();
  buildFloorDusts();
  buildTopBar();
  placeIconAdCorner();
  buildHallClearing();
  buildTableSetting();
  buildPotPopUp();
  // Has to run before buildWashTools, which hangs the basin water on washbasin_.
  buildWashbasin();
  buildWashTools();
  buildInnerNext();
  // Bar 6 is the one kFloorRub names; it has to exist before bindTools passes it to floor_.
  bars_.build(this, 6);
  // Comes after the build calls because the overrides buildHitSprites, bindTools and
  // scheduleOpening work on the nodes and bars made above.
  openScene();
  return true;
}

void Canteen_View::buildHall() { put(this, "canteen_view_bgk.png", {512, 384}, 0); }

void Canteen_View::buildFlowerPots() {
  brokenPot_ = put(this, "damage_flower_pot_bgk.png", kFlowerPotAt, 0);
  // Lies hidden at exactly the broken pot's place, so swapping the two needs no move.
  mendedPot_ = putHidden(this, "clean_flower_pot_bgk.png", kFlowerPotAt, 0);
}

void Canteen_View::buildFloorDusts() {
  for (int k = 0; k < kFloorDusts; ++k)
    dusts_[size_t(k)] = put(this, numbered("floor_dust_%dk.png", k + 1).c_str(), kFloorDustAt[k], 0);
}

void Canteen_View::buildHallClearing() {
  table1_ = put(this, "canteen_table_laft1k.png", kTable1Home, 0);
  table2_ = put(this, "canteen_table_laft2k.png", kTable2Home, 0);

  // The tub is two sprites with the items between them: items rest at z 10 to 19 and a held one
  // goes to 21, so the front at 22 covers whatever is dropped in. It starts 500 units below the
  // screen's origin and rises straight up, as start and home share their x.
  tub_.buildBack(this, {.back = "bucket_backk.png", .front = "bucket_upk.png",
                        .start = {510.20f, -500.0f}, .home = {510.20f, 129.60f},
                        .backZ = 10, .frontZ = 22, .sparkleAt = {515.49f, 247.47f},
                        .dropSoundFirst = true});
  // Collects the sprites by table row while they are created in another order, so that the group
  // below can still be filled in row order.
  engine::Sprite* linen[5] = {};
  for (size_t i : kLinenBuildOrder) {
    const DirtyLinenRow& row = kDirtyLinen[i];
    linen[i] = put(this, row.image, row.at, 10, row.anchor);
    linen[i]->setFlippedX(row.flipped);
  }
  // Added in row order, not build order: group index i has to mean kDirtyLinen[i] in the pick,
  // drag and release code.
  for (size_t i = 0; i < 5; ++i) dirtyTissuesCloths_.add(linen[i], kDirtyLinen[i].at);

  for (int k = 0; k < 10; ++k) {
    auto* dish = put(this, numbered("durty_dish_%dk.png", k + 1).c_str(), kDirtyDishes[k].at, 10,
                     {0.0f, 0.5f});
    dirtyDishes_.add(dish, kDirtyDishes[k].at);
  }
  tub_.buildFront(this);
  tub_.rise(0.0f);

  mopBucket_.build(this, {}, false);
  detergent_ = put(this, "Drop_Bottle_usek.png", kDetergentStart, 0);
  mop1_ = put(this, "sponge_thumb01k.png", kMop1Start, 0, kMopAnchor);
  // Waits hidden at kMopHome, where mop1_ comes to rest after the pour, so the change from one
  // sprite to the other on a pick shows no jump.
  mop2_ = putHidden(this, "sponge_thumb02k.png", kMopHome, 0, kMopAnchor);
}

void Canteen_View::buildTableSetting() {
  trayPanel_ = put(this, "panel51k.png", kTrayPanelDown, 0);
  trayLeft_ = put(this, "panel_laft_buttonk.png", {kLeftArrowX, kTrayDownY}, 0);
  trayRight_ = put(this, "panel_right_buttonk.png", {kRightArrowX, kTrayDownY}, 0);
  done_ = put(this, "Done_Buttonk.png", {kDoneX, kTrayDownY}, 0);
  clothPile_ = put(this, "cloth_thumb_1k.png", kClothPileDown, 0);
  // The cloths wait at the pile's raised place although the pile itself starts below the screen:
  // none can be taken before ClothPileWaits, and this point is also the home they fly back to.
  for (int i = 0; i < 4; ++i)
    laidCloths_.add(putHidden(this, "clouth_use_1k.png", kClothPileUp, 0, kClothAnchor),
                    kClothPileUp);
  for (size_t i = 0; i < 4; ++i) clothPointers_[i] = putPointer(this, kClothPointerAt[i]);
  for (int b = 0; b < 8; ++b)
    patternThumbs_[size_t(b)] = put(this, numbered("cloth_thumb_%dk.png", b + 1).c_str(),
                                    {kPatternThumbX[b], kTrayDownY}, 0);
  // The permanent cloths, separate from the four the player drags. They replace the dragged ones
  // once those have landed, and choosePattern changes the image on these.
  for (size_t i = 0; i < 4; ++i) {
    tableCloths_[i] = putHidden(this, "clouth_use_1k.png", kTableClothAt[i], 0, kClothAnchor);
    tableCloths_[i]->setFlippedX(kTableClothFlipped[i]);
  }
  for (size_t i = 0; i < 4; ++i)
    dishShadows_[i] = putHidden(this, "dish_shadowk.png", kDishSpotAt[i], 0, {0.0f, 0.5f});
  for (size_t i = 0; i < 2; ++i)
    tissueShadows_[i] = putHidden(this, "tissue_shadowk.png", kTissueSpotAt[i], 0);
  dishThumb_ = put(this, "dish_thumbk.png", kDishThumbDown, 0);
  tissueThumb_ = put(this, "tissue_thumbk.png", kTissueThumbDown, 0);
  // The dishes have to join before the tissues, because an index below kCleanDishes is what marks
  // an item as a dish in the tap, drag and landing code.
  for (size_t i = 0; i < kCleanDishes; ++i)
    tableware_.add(putHidden(this, "dishk.png", kDishThumbUp, 0, {0.0f, 0.5f}), kDishThumbUp);
  for (size_t i = 0; i < 4; ++i) dishPointers_[i] = putPointer(this, kDishPointerAt[i]);
  // A tissue first shows over the dish thumb; once released it goes home to its own thumb.
  for (size_t i = 0; i < 2; ++i)
    tableware_.add(putHidden(this, "tissuek.png", kDishThumbUp, 0), kTissueThumbUp);
  // These pointers also serve as the tissues' drop targets in dragTableware, whereas dishes are
  // tested against separate hit sprites.
  for (size_t i = 0; i < 2; ++i) tissuePointers_[i] = putPointer(this, kTissuePointerAt[i]);
}

void Canteen_View::buildPotPopUp() {
  potPopUp_ = engine::Layer::create();
  // Scale 0 keeps the pop-up and everything hung on it out of sight; the children already have
  // their final places inside the layer.
  potPopUp_->setScale(0.0f);
  addChild(potPopUp_, 10);
  put(potPopUp_, "seat_popup_black_pagek.png", {512, 384}, 10);
  put(potPopUp_, "popup51k.png", {512, 384}, 10);
  put(potPopUp_, "pot_blackk.png", {517.41f, 448.80f}, 10);
  put(potPopUp_, "pot_linek.png", {515.61f, 452.40f}, 10);
  for (int k = 0; k < 5; ++k) {
    potThumbs_[size_t(k)] =
        put(potPopUp_, numbered("pot_thumb_cut_%dk.png", k + 1).c_str(), kPotThumbAt[k], 10);
    potThumbs_[size_t(k)]->setScale(kPotThumbScale[k]);
  }
  // Each draggable piece lies hidden on its thumb, and that place is also its home in potPieces_.
  // Piece k, thumb k and image k + 1 belong together.
  for (int k = 0; k < 5; ++k)
    potPieces_.add(
        putHidden(potPopUp_, numbered("pot_use_cut_%dk.png", k + 1).c_str(), kPotThumbAt[k], 10),
        kPotThumbAt[k]);
  wholePot_ = put(potPopUp_, "potk.png", {517.41f, 447.60f}, 10);
  // Transparent instead of invisible, so that raising the opacity is enough to bring the whole pot
  // in over the pieces.
  wholePot_->setOpacity(0);
}

void Canteen_View::buildWashbasin() {
  washbasin_ = engine::Layer::create();
  washbasin_->setScale(0.0f);
  addChild(washbasin_, 10);
  put(washbasin_, "canteen_washbasin_bgk.png", {512, 384}, 10);
  tap_ = put(washbasin_, "canteen_washbasin_nalk.png", kTapAt, 10);
  // Plate k has two sprites: the dirty one at its starting place and the washed one hidden at its
  // place in the basin. washed_ records the basin place as home. All positions for a plate come
  // from kPlateRows[k], so a new plate needs a full row.
  for (size_t k = 0; k < kPlates; ++k) {
    dirtyPlates_[k] = put(washbasin_, "washbasin_dish_durty1k.png", kPlateRows[k].dirtyStart, 10);
    washedPlates_[k] = putHidden(washbasin_, "washbasin_dish_durty2k.png", kPlateRows[k].basin, 10);
    washed_.add(washedPlates_[k], kPlateRows[k].basin);
    for (size_t j = 0; j < kBubblesPerPlate; ++j) {
      bubbles_[k][j] = put(washbasin_, "bubbalk.png", kPlateRows[k].bubbles[j], 10);
      // Bubbles are visible but have no size, so growing the scale is all it takes to make them
      // appear.
      bubbles_[k][j]->setScale(0.0f);
    }
  }
}

// Bottle, drop and sponge are children of this view and do not scale with the washbasin layer;
// bottle and sponge therefore wait beyond the right edge, at x 1765.3 and 1775.21. The water
// belongs to the layer and opens and closes with it.
void Canteen_View::buildWashTools() {
  liquidBottle_ = put(this, "liquid_bottle_usek.png", kLiquidBottleStart, 10);
  liquidDrop_ = putHidden(this, "liquid_dropk.png", kPlateRows[0].dropStart, 10);
  sponge_ = put(this, "sponge_usek.png", kSpongeStart, 10);
  basinWater_ = put(washbasin_, "canteen_washbasin_waterk.png", kBasinWaterAt, 10);
  basinWater_->setScale(0.0f);
  tapParticle_ = engine::ParticleSystem::create("Tap_Particlek.plist");
  // create() can yield null, for instance when the particle file cannot be loaded. The member then
  // stays null and the rest of the scene is still built.
  if (tapParticle_) {
    tapParticle_->setPosition(kTapParticleAt);
    tapParticle_->setVisible(false);
    addChild(tapParticle_, common::kSparkleZ);
  }
}

void Canteen_View::buildInnerNext() {
  innerNext_ = common::addInnerNext(this, kInnerNextAt);
}

void Canteen_View::buildHitSprites() {
  rackHit_ = common::addHitSprite(this, kRackHitAt, 0.5f, 0.5f, 10);
  // A dish is tested against the spot where it will lie, not against the bobbing pointer, which
  // stands elsewhere at kDishPointerAt.
  for (size_t i = 0; i < 4; ++i)
    dishSpots_[i] = common::addHitSprite(this, kDishSpotAt[i], 1.0f, 1.0f, 10);
  for (size_t k = 0; k < 5; ++k)
    potColliders_[k] = common::addHitSprite(this, kPotColliderAt[k], 0.5f, 0.5f, 10);
  for (size_t k = 0; k < 5; ++k)
    potTargets_[k] = common::addHitSprite(this, kPotTargetAt[k], 0.5f, 0.5f, 10);
  mopBucketHit_ = common::addHitSprite(this, kMopBucketMouth, 1.0f, 1.0f, 0);
  // Starts at the bucket's mouth like the sprite above, but this one travels: bindTools gives it
  // to mopTool_, which holds it at kMopHeadOffset from the mop.
  mopHeadHit_ = common::addHitSprite(this, kMopBucketMouth, 1.0f, 1.0f, 0);
}

void Canteen_View::bindTools() {
  using common::ToolReturn;
  // A tool answers a pick only at its `waits` step, so the three tools bound here take turns. The
  // arrival callback ends the stage and thereby moves the step past this tool.
  detergentTool_.bind({.waits = DetergentWaits, .home = kDetergentHome}, detergent_);
  detergentTool_.arrivesAt({mopBucketHit_}, [this](int) { pourDetergent(); });
  // The first of two tools that share mop2_: this one takes the mop from its resting place to the
  // bucket. Let go too early, mop2_ flies back and hides, and mop1_ stands for it again; a pick
  // during that flight has to cancel it, or its end would hide the mop in the player's hand.
  mopThumbTool_.bind({.waits = MopThumbWaits, .home = kMopHome, .back = ToolReturn::FlyAndHide,
                      .pickStopsReturn = true},
                     mop2_, mop1_);
  mopThumbTool_.arrivesAt({mopBucketHit_}, [this](int) { dipMop(); });
  // The same sprite again, now for the floor: its home is the dipped place in the bucket, where
  // dipMop() leaves it. It has no arrival target, as this stage ends when the bar is full.
  mopTool_.bind({.waits = MopWaits, .home = kMopInBucket, .releaseStopsAll = true, .loop = kRubSound,
                 .headOffset = kMopHeadOffset, .pickOrder = PickOrder::ExtrasLoopClick},
                mop2_, nullptr, mopHeadHit_);
  // Passing mopTool_ ties the rubbing to the mop's head, so the dusts are tested against the place
  // the last carry left it.
  floor_.bind(kFloorRub, {dusts_.begin(), dusts_.end()}, bars_.bar(kFloorRub.bar), &mopTool_);
  bindWashbasinTools();
}

void Canteen_View::scheduleOpening() {
  for (size_t k = 0; k < 10; ++k) {
    // The node and its peak are copied into the callback, which runs a second later when the
    // loop's variables are gone. The linen gets no pulse here; it starts once the dishes are
    // cleared.
    engine::Node* dish = dirtyDishes_[k].node;
    float peak = kDirtyDishes[k].peak;
    after(kDirtyDishes[k].pulse, 1.0f, [dish, peak] { common::pulseForever(dish, peak, 1.0f); });
  }
  toolComeAfter(0.1f);
  hintAfter(1.0f);
}

// =============================================================================================
// Frame: hints, effects

void Canteen_View::showHint() {
  // One placed or held dish makes allIn false, and the hint is then chosen by the step.
  if (dirtyDishes_.allIn(DragGroup::Waiting))
    hint_.show(kTubHint);  // whatever the step: nothing has been picked yet
  else if (step_ == LinenWaits) {
    // Once a tissue or cloth has left the waiting state, this step shows no hint at all: the outer
    // branch has already matched, so kHints is not consulted.
    if (dirtyTissuesCloths_.allIn(DragGroup::Waiting)) hint_.show(kTubHint);
  } else
    hint_.showFor(step_, kHints);
}

// =============================================================================================
// Scheduled members

void Canteen_View::TrashZorder_Decrease(float) {
  // Spreads the ten dishes over z 10 to 19 by index, which stays under a held item's 21 and the
  // tub front's 22.
  for (size_t k = 0; k < dirtyDishes_.size(); ++k)
    dirtyDishes_[k].node->setLocalZOrder(10 + int(k));
}

void Canteen_View::TrashZorder_2_Decrease(float) {
  for (size_t i = 0; i < dirtyTissuesCloths_.size(); ++i)
    dirtyTissuesCloths_[i].node->setLocalZOrder(kDirtyLinen[i].restZ);
}

// =============================================================================================
// Hall clearing: dishes, then tissues and cloths, into the tub

void Canteen_View::pickDirtyDish(Vec2 p) {
  // A negative result means the touch hit no dish that can be taken; step, z-orders and sounds
  // then stay as they are.
  const int picked = dirtyDishes_.pickFirstAt(p);
  if (picked < 0) return;
  dirtyDishes_[size_t(picked)].node->stopAllActions();
  // The held dish rises to 21, above its neighbours but still behind the tub's front half. The
  // others drop to a common 10, which also undoes any spread left by TrashZorder_Decrease.
  for (size_t k = 0; k < dirtyDishes_.size(); ++k)
    dirtyDishes_[k].node->setLocalZOrder(int(k) == picked ? kHeldZ : 10);
  acceptPick();
}

void Canteen_View::pickDirtyTissueOrCloth(Vec2 p) {
  const int picked = dirtyTissuesCloths_.pickFirstAt(p);
  if (picked < 0) return;
  if (!kDirtyLinen[picked].pulsesHeld) dirtyTissuesCloths_[size_t(picked)].node->stopAllActions();
  for (size_t i = 0; i < dirtyTissuesCloths_.size(); ++i)
    dirtyTissuesCloths_[i].node->setLocalZOrder(int(i) == picked ? kHeldZ : 10);
  acceptPick();
}

void Canteen_View::dragDirtyDishes(Vec2 p) {
  // follow() moves the held dish with the finger and runs the callback with its index when it
  // meets the tub's front. The pulse is stopped before the tub takes the dish, so the two do not
  // work on the same sprite at once.
  dirtyDishes_.follow(p, tub_.front(), [this](size_t k) {
    engine::Node* dish = dirtyDishes_[k].node;
    dish->stopAllActions();
    tub_.swallow(*this, dish, kDishInTub);
  });
  // Tested after every move, but it lets the stage end once: endStage then sets LinenWaits, and
  // the DishesWait rows no longer match.
  if (!dirtyDishes_.closeIfAllPlaced()) return;
  // The dishes wait a second and then drop 500 units along with the sinking tub. The linen's
  // pulses and the hint come at 2.0 s, when that exit is over (1.0 s wait + 1.0 s move).
  endStage({.next = LinenWaits,
            .out = {{common::itemsOf(dirtyDishes_), easeBackIn(moveBy(1.0f, {0, -500})), 1.0f}},
            .own =
                [this] {
                  tub_.sink(true);  // and comes back empty
                  for (size_t i : kLinenPulseOrder) {
                    engine::Node* item = dirtyTissuesCloths_[i].node;
                    after(kDirtyLinen[i].pulse, 2.0f,
                          [item] { common::pulseForever(item, kLinenPulsePeak, 1.0f); });
                  }
                },
            .effectAfter = 1.0f,
            .hintAfter = 2.0f});
}

void Canteen_View::dragDirtyTissuesAndCloths(Vec2 p) {
  dirtyTissuesCloths_.follow(p, tub_.front(), [this](size_t i) {
    engine::Node* item = dirtyTissuesCloths_[i].node;
    item->stopAllActions();
    // Tissues share the dishes' landing place at y 205.20, while cloths go to 180.20.
    tub_.swallow(*this, item, kDirtyLinen[i].tissue ? kDishInTub : kClothInTub);
  });
  if (!dirtyTissuesCloths_.closeIfAllPlaced()) return;
  // This time the tub sinks for good. TubLeaving has no touch row of its own, so the tables cannot
  // be tapped until 2.1 s, just after the hint lookup at 2.0 s.
  endStage({.next = TubLeaving,
            .out = {{common::itemsOf(dirtyTissuesCloths_), easeBackIn(moveBy(1.0f, {0, -500})),
                     1.0f}},
            .own = [this] { tub_.sink(false); },
            .effectAfter = 2.0f,
            .hintAfter = 2.0f,
            .thenStep = Table1AsideWaits,
            .thenAfter = 2.1f});
}

// A held dish, tissue or cloth let go before the tub: home in 0.5 s, then its pulse again and the
// group's resting z-orders.
void Canteen_View::sendDirtyItemsHome(Vec2) {
  // Called at both tub steps; a group with nothing held has nothing to send back, so both can be
  // asked without testing the step.
  dirtyDishes_.releaseHeld([this](size_t k) {
    engine::Node* dish = dirtyDishes_[k].node;
    common::returnTool(dish, dirtyDishes_[k].home, 0.5f);
    const float peak = kDirtyDishes[k].peak;
    // The 0.5 s delay equals the flight time, so the pulse starts when the dish is home. The
    // z-order is reset at the same moment, which keeps the dish in front while it flies.
    after(kDirtyDishes[k].pulse, 0.5f, [dish, peak] { common::pulseForever(dish, peak, 1.0f); });
    scheduleOnce(ENGINE_SEL(Canteen_View::TrashZorder_Decrease), 0.5f);
  });
  dirtyTissuesCloths_.releaseHeld([this](size_t i) {
    engine::Node* item = dirtyTissuesCloths_[i].node;
    common::returnTool(item, dirtyTissuesCloths_[i].home, 0.5f);
    after(kDirtyLinen[i].pulse, 0.5f,
          [item] { common::pulseForever(item, kLinenPulsePeak, 1.0f); });
    scheduleOnce(ENGINE_SEL(Canteen_View::TrashZorder_2_Decrease), 0.5f);
  });
}

// =============================================================================================
// Tables aside, detergent, mop, floor

void Canteen_View::tapTable1Aside(Vec2 p) {
  if (!hits(table1_, p)) return;
  // The tap moves the step to Table1Moving, which no row but the top bar's any-step one serves, so
  // a second tap cannot restart the slide. The slide takes 1.0 s and the next table can be tapped
  // from 1.1 s.
  endStage({.next = Table1Moving,
            .out = {{{table1_}, moveTo(1.0f, kTable1Aside)}},
            .sounds = {kClick},
            .effectAfter = 0.8f,
            .hintAfter = 1.0f,
            .thenStep = Table2AsideWaits,
            .thenAfter = 1.1f});
}

void Canteen_View::tapTable2Aside(Vec2 p) {
  if (!hits(table2_, p)) return;
  // Bucket and detergent start after the table's 1.0 s slide and need another second, so the
  // bottle can be picked from 2.1 s, when it stands at kDetergentHome.
  endStage({.next = Table2Moving,
            .out = {{{table2_}, moveTo(1.0f, kTable2Aside)}},
            .own = [this] { mopBucket_.slideIn(1.0f); },
            .sounds = {kClick},
            .in = {{{detergent_}, easeBackOut(moveTo(1.0f, kDetergentHome)), 1.0f}},
            .effectAfter = 1.0f,
            .hintAfter = 2.0f,
            .thenStep = DetergentWaits,
            .thenAfter = 2.1f});
}

// It tilts over the bucket, waits, rights itself and leaves to the left; the mop comes in.
void Canteen_View::pourDetergent() {
  // The step changes at once, while mop1_ is still off screen at x -234.42. The long delays, 3.5 s
  // and 6.5 s, keep the effect and the hint back until the pour has played.
  endStage({.next = MopThumbWaits,
            .own = [this] { mopBucket_.pour(*this, detergent_, mop1_, kPour); },
            .effectAfter = 3.5f,
            .hintAfter = 6.5f});
}

void Canteen_View::dipMop() {
  endStage({.next = MopWaits,
            .own =
                [this] {
                  // Leaves mop2_ at kMopInBucket, the home mopTool_ was bound with, so a mop
                  // dropped later returns to the same place.
                  mopBucket_.dip(*this, mop2_, kMopInBucket);
                  bars_.frameIn();
                },
            .effectAfter = 1.0f,
            .hintAfter = 1.0f});
}

void Canteen_View::mopFloor(Vec2 p) {
  // The mop has to be carried first: rub() works from the position of its head, and would
  // otherwise test the place of the previous move. kTouchRows has no toolCarry row for this tool,
  // so the carry happens here.
  mopTool_.carry(step_, p);
  floor_.rub();
  floor_.sparkleWiped(*this, kSparkle, 0.4f);
}

void Canteen_View::finishFloorWhenBarFull(Vec2) {
  // Runs as a separate row after mopFloor, so the rub that fills the bar is noticed in the same
  // move. The latch keeps later moves from ending the stage again.
  if (!floor_.latchFull()) return;
  endStage({.next = FloorDone,
            .own = [this] { clearFloor(); },
            .effectAfter = 1.0f,
            .hintAfter = 2.0f,
            .thenStep = Table1BackWaits,
            .thenAfter = 2.1f});
}

// The mop and its bucket leave, the bar and its frame go after a second. The bar fills after
// 1225 rubs and the ten dusts need 1230, so one or two faint dusts may still lie on the floor:
// they fade out with the tools and are parked like the wiped ones.
void Canteen_View::clearFloor() {
  mopBucket_.leave(mop2_, kMopInBucket, {mop1_});
  bars_.frameOut(false, 1.0f);
  bars_.barOut(kFloorRub.bar, 1.0f);
  // Wiped dusts were set to kParked exactly, so comparing positions tells them apart. Opacity
  // falls 255, 253 and so on to 11, then 9 counts as wiped; the lowest value a remaining dust can
  // have is thus 11, and fading to floor + 1 = 11 never brightens one. The place action then takes
  // it off the screen.
  for (engine::Node* dust : dusts_)
    if (dust->getPosition() != kParked)
      dust->runAction(sequence(fadeTo(1.0f, uint8_t(kFloorRub.floor + 1)), place(kParked)));
}

// =============================================================================================
// Tables back, cloths, pattern tray, dishes and tissues

void Canteen_View::tapTable1Back(Vec2 p) {
  if (!hits(table1_, p)) return;
  endStage({.next = Table1Returning,
            .out = {{{table1_}, moveTo(1.0f, kTable1Home)}},
            .sounds = {kClick},
            .effectAfter = 0.8f,
            .hintAfter = 1.0f,
            .thenStep = Table2BackWaits,
            .thenAfter = 1.1f});
}

void Canteen_View::tapTable2Back(Vec2 p) {
  if (!hits(table2_, p)) return;
  // Goes straight to ClothPileWaits with no passing step, so its hint stands under that step. The
  // pointers appear after 1.0 s, when tray panel and pile have finished rising.
  endStage({.next = ClothPileWaits,
            .out = {{{table2_}, moveTo(1.0f, kTable2Home)}},
            .sounds = {kClick},
            .in = {{{trayPanel_}, moveTo(1.0f, kTrayPanelUp)},
                   {{clothPile_}, moveTo(1.0f, kClothPileUp)}},
            .shown = clothPointers_,
            .shownAfter = 1.0f,
            .effectAfter = 0.8f,
            .hintAfter = 1.0f});
}

void Canteen_View::tapClothPile(Vec2 p) {
  if (!hits(clothPile_, p)) return;
  // A cloth still flying back to the pile cannot be taken; the next free one is.
  for (size_t i = 0; i < laidCloths_.size(); ++i) {
    engine::Node* cloth = laidCloths_[i].node;
    // The order of the two tests matters: take() marks the cloth as held, so a cloth still in
    // flight has to be ruled out first. If no cloth is free, the tap does nothing.
    if (cloth->getNumberOfRunningActions() > 0 || !laidCloths_.take(i)) continue;
    // Needed on each take, not just the first: a cloth dropped off target flies home and is hidden
    // again.
    cloth->setVisible(true);
    acceptPick();
    return;
  }
}

void Canteen_View::dragLaidCloths(Vec2 p) {
  // The held cloth is tested against the pointers themselves, so a pointer is both the visible
  // mark and the drop area. The callback gets the cloth's index and the spot's index, which need
  // not be equal: the first cloth may land at spot 2.
  const bool landed = laidCloths_.followToFirstSpot(
      p, [this](size_t) { return std::span<engine::Node* const>(clothPointers_); },
      [this](size_t i, size_t spot) {
        park(clothPointers_[spot]);
        // One hop, 100 units high, lasting 1.0 s. The mirrored spots flip the cloth during the
        // hop, so it lies the right way round on landing.
        engine::ActionPtr jump = jumpTo(1.0f, kClothLanding[spot], 100, 1);
        laidCloths_[i].node->runAction(kClothFlipsOnLanding[spot] ? spawn(jump, flipX(true))
                                                                  : jump);
        effectAfter(1.0f);
      });
  // The finger is still down after a landing; ending the touch keeps its further moves from acting
  // on the table.
  if (landed) endThisTouch();
}

void Canteen_View::finishClothsWhenAllLaid(Vec2) {
  if (!laidCloths_.closeIfAllPlaced()) return;
  // The 1.0 s delay matches the last cloth's jump: only then are the dragged cloths hidden and the
  // permanent ones shown, in the same moment. The pile starts down at once, and the tray opens to
  // touches at 2.0 s, when its slides have ended.
  endStage({.next = ClothsLaid,
            .out = {{common::itemsOf(laidCloths_), hide(), 1.0f}},
            .own = [this] { bringPatternTrayIn(); },
            .in = {{tableCloths_, show(), 1.0f}, {{clothPile_}, moveBy(1.0f, {0, -500})}},
            .thenStep = PatternTrayWaits,
            .thenAfter = 2.0f});
}

// The tray's right arrow, its Done and its first four patterns slide up after a second.
void Canteen_View::bringPatternTrayIn() {
  // The left arrow is not raised, because the tray opens on its first page. Each slide ends at 2.0
  // s (1.0 s wait + 1.0 s move), the moment PatternTrayWaits is set.
  slideTo(trayRight_, 1.0f, {kRightArrowX, kTrayUpY});
  slideTo(done_, 1.0f, {kDoneX, kTrayUpY});
  for (size_t b = 0; b < 4; ++b) slideTo(patternThumbs_[b], 1.0f, {kPatternThumbX[b], kTrayUpY});
}

void Canteen_View::tapTray(Vec2 p) {
  // Patterns count from 1 to match the image names, so thumb b - 1 belongs to pattern b. Thumbs of
  // the other page are parked at kTrayDownY, out of the finger's reach, and need no page test.
  for (int b = 1; b <= 8; ++b)
    if (hits(patternThumbs_[size_t(b - 1)], p)) {
      choosePattern(b);
      break;
    }
  if (hits(trayRight_, p)) pageTray(true);
  if (hits(trayLeft_, p)) pageTray(false);
  if (hits(done_, p)) tapDone();
}

void Canteen_View::choosePattern(int pattern) {
  const std::string image = numbered("clouth_use_%dk.png", pattern);
  // One choice dresses all four cloths, and clothPatterns_ records it per cloth. The step does not
  // change, so the player can try patterns until Done is tapped.
  for (size_t i = 0; i < tableCloths_.size(); ++i) {
    clothPatterns_[i] = pattern;
    tableCloths_[i]->setTexture(engine::TextureCache::instance().addImage(image));
  }
  playOnce(kClick);
  praiseAfter(0.5f);
  addSparkle(kSparkle, kPatternSparkleAt[0]);
  playOnce(kParticleSound);
  addSparkle(kSparkle, kPatternSparkleAt[1]);
}

// The tray shows thumbs 1 to 4 with the right arrow, or 5 to 8 with the left arrow; it is locked
// for the second of the slide.
void Canteen_View::pageTray(bool toSecondPage) {
  // Set directly because paging ends no stage. No tray row matches TrayPaging, so patterns, arrows
  // and Done ignore touches until setStepAfter restores the step.
  step_ = TrayPaging;
  trayRight_->runAction(moveTo(1.0f, {kRightArrowX, toSecondPage ? kTrayDownY : kTrayUpY}));
  trayLeft_->runAction(moveTo(1.0f, {kLeftArrowX, toSecondPage ? kTrayUpY : kTrayDownY}));
  for (size_t b = 0; b < 8; ++b) {
    const bool onSecondPage = b >= 4;
    // A thumb goes up when its page is the one asked for. With the right arrow, thumb index 5
    // gives true == true and rises, while index 2 gives false == true and sinks; the left arrow
    // reverses both.
    const float y = onSecondPage == toSecondPage ? kTrayUpY : kTrayDownY;
    patternThumbs_[b]->runAction(moveTo(1.0f, {kPatternThumbX[b], y}));
  }
  setStepAfter(PatternTrayWaits, 1.0f);
}

// The tray goes down; the dish and tissue thumbs come up, their shadows and pointers after 2 s.
void Canteen_View::tapDone() {
  // trayPanel_ is not in the list: it stays up behind the dish and tissue thumbs and leaves in
  // finishTablewareWhenAllSet. The thumbs arrive at 2.0 s, together with shadows and pointers, and
  // can be tapped from 2.1 s.
  common::StageEnd row{.next = TrayClosing,
                       .out = {{{trayRight_}, moveTo(1.0f, {kRightArrowX, kTrayDownY})},
                               {{trayLeft_}, moveTo(1.0f, {kLeftArrowX, kTrayDownY})},
                               {{done_}, moveBy(1.0f, {0, kTrayDownY})}},
                       .in = {{{dishThumb_}, moveTo(1.0f, kDishThumbUp), 1.0f},
                              {{tissueThumb_}, moveTo(1.0f, kTissueThumbUp), 1.0f}},
                       .shown = common::nodes(dishShadows_, tissueShadows_, dishPointers_,
                                              tissuePointers_),
                       .shownAfter = 2.0f,
                       .thenStep = TablewareWaits,
                       .thenAfter = 2.1f};
  // All eight thumbs are sent down whichever page is showing; those already at kTrayDownY just
  // stay there, so the page need not be remembered.
  for (size_t b = 0; b < 8; ++b)
    row.out.push_back({{patternThumbs_[b]}, moveTo(1.0f, {kPatternThumbX[b], kTrayDownY})});
  endStage(row);
}

void Canteen_View::tapDishOrTissueThumb(Vec2 p) {
  // A touch that misses both thumbs leaves the range empty, so the loop below does not run.
  // Otherwise the range is 0 to 3 for dishes or 4 to 5 for tissues.
  size_t first = 0, end = 0;
  if (hits(dishThumb_, p)) {
    first = 0;
    end = kCleanDishes;
  } else if (hits(tissueThumb_, p)) {
    first = kCleanDishes;
    end = tableware_.size();
  }
  for (size_t i = first; i < end; ++i) {
    engine::Node* item = tableware_[i].node;
    // Passes over items in flight before trying to take one, as tapClothPile does; items already
    // placed are refused by take().
    if (item->getNumberOfRunningActions() > 0 || !tableware_.take(i)) continue;
    item->setVisible(true);
    playOnce(kClick);
    return;
  }
}

void Canteen_View::dragTableware(Vec2 p) {
  const bool landed = tableware_.followToFirstSpot(
      p,
      [this](size_t i) {
        // The choice of targets also keeps the kinds apart: a dish cannot land on a tissue's place
        // or a tissue on a dish's. Within a kind, any item fits any free spot.
        return i < kCleanDishes ? std::span<engine::Node* const>(dishSpots_)
                                : std::span<engine::Node* const>(tissuePointers_);
      },
      [this](size_t i, size_t spot) { landTableware(i, spot); });
  if (landed) endThisTouch();
}

void Canteen_View::landTableware(size_t item, size_t spot) {
  const bool dish = item < kCleanDishes;
  Vec2 landing;
  engine::ActionPtr jump;
  if (dish) {
    // A dish spot has two nodes, the pointer the player sees and the hit sprite the drag tests.
    // Both have to go; with the hit sprite left in place, a second dish could land on the first.
    park(dishPointers_[spot]);
    park(dishSpots_[spot]);
    landing = kDishSpotAt[spot];
    jump = jumpTo(kTablewareJump, landing, 100, 1);
    if (kDishFlipsOnLanding[spot]) jump = spawn(jump, flipX(true));
  } else {
    // For a tissue the pointer is itself the drop target, so parking this one node closes the
    // spot.
    park(tissuePointers_[spot]);
    landing = kTissueSpotAt[spot];
    jump = jumpTo(kTablewareJump, landing, 100, 1);
  }
  tableware_[item].node->runAction(jump);
  // The knock and the sparkle are timed to touchdown by a literal 0.4 s equal to kTablewareJump; a
  // change to the jump has to be made in these two calls as well.
  soundAfter("Touchwood_Sound", kWoodClick, 0.4f);
  common::spawnParticle(this, kSparkle, landing, 0.4f);
  playOnce(kParticleSound);
  praiseAfter(0.01f);
  effectAfter(1.0f);
}

void Canteen_View::finishTablewareWhenAllSet(Vec2) {
  // Needs all six items placed, four dishes and two tissues. The next step, TableSet, matches no
  // tableware row, so further moves cannot end the stage twice.
  if (!tableware_.closeIfAllPlaced()) return;
  endStage({.next = TableSet,
            .out = {{{dishThumb_, tissueThumb_, trayPanel_}, moveBy(1.0f, {0, -500}), 1.0f, true}},
            .effectAfter = 1.0f,
            .hintAfter = 2.0f,
            .thenStep = PotWaits,
            .thenAfter = 2.1f});
}

void Canteen_View::returnTableItems(Vec2) {
  // Serves both the cloth and the tableware steps, since a group with nothing held is left alone.
  // The item is hidden after its 0.1 s flight because the pile or thumb already stands for the
  // stock, and while it flies its running action keeps the tap handlers from taking it.
  laidCloths_.releaseHeld(
      [this](size_t i) { returnAndHide(laidCloths_[i].node, laidCloths_[i].home, 0.1f); });
  // The home used here is the item's own thumb, so a tissue first shown over the dish thumb still
  // goes back to the tissue thumb.
  tableware_.releaseHeld(
      [this](size_t i) { returnAndHide(tableware_[i].node, tableware_[i].home, 0.1f); });
}
