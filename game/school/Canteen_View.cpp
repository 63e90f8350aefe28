#include "school/Canteen_View.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <span>
#include <string>

#include "app/globals.h"
#include "bridges/Velmora.h"
#include "common/Effects.h"

using common::DragGroup;
using common::hits;
using common::meets;
using common::playOnce;
using engine::Vec2;
using namespace engine::actions;

namespace {

// ---------------------------------------------------------------------------------------------
// Sounds, particles and shared places
constexpr const char* kClick = common::kClickSound;
constexpr const char* kWoodClick = common::kWoodClickSound;
constexpr const char* kToolCome = common::kToolComeSound;
constexpr const char* kToolBack = common::kToolBackSound;
constexpr const char* kParticlesSound = "particles_soundk.mp3";
constexpr const char* kRubSound = "ointment_rubbingk.mp3";
constexpr const char* kSparkle = "Gen_Park.plist";
constexpr Vec2 kParked{2000.0f, 2000.0f};  // where used-up targets and wiped dusts wait

// The tables keep one row a line.
// clang-format off
// ---------------------------------------------------------------------------------------------
// Hall: floor dusts, tables, tub, dirty dishes, tissues and cloths
constexpr Vec2 kFloorDustAt[Canteen_View::kFloorDusts] = {
    {557.07f, 249.60f}, {340.73f, 351.60f}, {844.62f, 60.00f},  {394.82f, 160.80f},
    {724.73f, 300.00f}, {539.94f, 412.80f}, {724.73f, 129.60f}, {151.44f, 332.40f},
    {528.23f, 333.60f}, {425.46f, 238.80f},
};
constexpr int kDustWipedAt = 10;   // a dust at this opacity or less is wiped off
constexpr int kDustRubStep = 2;    // opacity lost per rub: 123 rubs from 255 to 9
constexpr double kFloorRubShare = 0.081632653061224;  // 100 / 1225 per rub, on bar 6
constexpr int kFloorBar = 6;
constexpr uint8_t kDustParkedOpacity = 11;  // just above the wipe test, so a dust goes once

constexpr Vec2 kTable1Home{252.39f, 247.20f}, kTable1Aside{-180.0f, 347.20f};
constexpr Vec2 kTable2Home{771.61f, 242.40f}, kTable2Aside{1200.0f, 342.40f};

constexpr Vec2 kTubStart{510.20f, -500.0f}, kTubHome{510.20f, 129.60f}, kTubAnchor{0.5f, 0.1f};
constexpr Vec2 kDishInTub{444.39f, 205.20f}, kClothInTub{444.39f, 180.20f};
constexpr int kHeldZ = 21;  // between the two tub halves (10 and 22)

struct DirtyDishRow {
  Vec2 at;
  float peak;         // its pulse
  const char* pulse;  // the pulse cue's name
};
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
constexpr DirtyLinenRow kDirtyLinen[5] = {
    {"durty_tissuek.png", {246.99f, 376.80f}, {0.0f, 0.5f}, false, true, false, 13, "DirtyTissueScale_1"},
    {"durty_tissuek.png", {599.44f, 444.00f}, {0.0f, 0.5f}, false, true, true, 14, "DirtyTissueScale_2"},
    {"Dirty_clothsk.png", {146.93f, 352.80f}, {0.1f, 0.1f}, true, false, false, 10, "DirtyClothScale_1"},
    {"Dirty_clothsk.png", {756.28f, 349.20f}, {0.1f, 0.1f}, false, false, false, 11, "DirtyClothScale_2"},
    {"Dirty_clothsk.png", {815.77f, 234.00f}, {0.1f, 0.1f}, false, false, false, 12, "DirtyClothScale_3"},
};
constexpr size_t kLinenBuildOrder[5] = {2, 3, 4, 0, 1};  // the cloths are built before the tissues
constexpr size_t kLinenPulseOrder[5] = {2, 3, 4, 0, 1};  // cloth cues first, then the tissues
constexpr float kLinenPulsePeak = 1.05f;

// Mop bucket, detergent, mop
constexpr Vec2 kMopBucketStart{-594.65f, 86.40f}, kMopBucketHome{94.65f, 86.40f};
constexpr Vec2 kBucketParticleAt{84.73f, 183.60f};
constexpr Vec2 kDropTop{91.94f, 288.00f}, kDropBottom{91.94f, 177.60f};
constexpr Vec2 kFoamAt{102.76f, 186.00f};
constexpr Vec2 kDetergentStart{-351.49f, 105.60f}, kDetergentHome{251.49f, 105.60f};
constexpr Vec2 kDetergentPour{191.18f, 312.00f};
constexpr Vec2 kMop1Start{-234.42f, 250.80f}, kMopHome{334.42f, 250.80f};
constexpr Vec2 kMopAnchor{0.7f, 0.5f};
constexpr Vec2 kMopInBucket{152.34f, 382.80f};
constexpr Vec2 kMopHeadOffset{-50.0f, -190.0f};  // the mop head, from the finger
constexpr Vec2 kMopBucketHitAt{94.65f, 166.80f};

// ---------------------------------------------------------------------------------------------
// Table setting
constexpr Vec2 kTrayPanelDown{512.0f, -560.00f}, kTrayPanelUp{512.0f, 60.00f};
constexpr float kTrayUpY = 49.20f, kTrayDownY = -549.20f;
constexpr float kLeftArrowX = 172.17f, kRightArrowX = 850.93f, kDoneX = 923.94f;
constexpr Vec2 kClothPileDown{513.80f, -551.60f}, kClothPileUp{513.80f, 51.60f};
constexpr float kPatternThumbX[8] = {305.58f, 455.79f, 595.25f, 742.17f,
                                     305.58f, 455.79f, 595.25f, 742.17f};
constexpr Vec2 kClothAnchor{0.8f, 0.3f};
constexpr Vec2 kClothPointerAt[4] = {
    {223.55f, 501.60f}, {791.44f, 501.60f}, {842.82f, 370.80f}, {164.96f, 339.60f}};
constexpr Vec2 kClothLanding[4] = {
    {256.90f, 369.60f}, {861.75f, 367.20f}, {919.44f, 242.40f}, {205.68f, 240.80f}};
constexpr bool kClothFlipsOnLanding[4] = {true, false, false, true};
constexpr Vec2 kTableClothAt[4] = {
    {256.90f, 369.60f}, {861.75f, 367.20f}, {919.44f, 242.40f}, {240.68f, 250.80f}};
constexpr bool kTableClothFlipped[4] = {true, false, false, true};
constexpr Vec2 kPatternSparkleAt[2] = {{269.52f, 327.60f}, {777.92f, 319.20f}};

constexpr Vec2 kDishSpotAt[4] = {
    {148.73f, 392.40f}, {108.17f, 261.60f}, {739.15f, 387.60f}, {799.55f, 261.60f}};
constexpr bool kDishFlipsOnLanding[4] = {true, false, false, false};
constexpr Vec2 kTissueSpotAt[2] = {{317.30f, 345.60f}, {695.89f, 345.60f}};
constexpr Vec2 kDishThumbDown{437.18f, -551.60f}, kDishThumbUp{437.18f, 51.60f};
constexpr Vec2 kTissueThumbDown{598.54f, -551.60f}, kTissueThumbUp{598.54f, 51.60f};
constexpr Vec2 kDishPointerAt[4] = {
    {223.55f, 501.60f}, {195.61f, 343.20f}, {791.44f, 501.60f}, {842.82f, 370.80f}};
constexpr Vec2 kTissuePointerAt[2] = {{309.18f, 445.20f}, {687.77f, 439.20f}};
constexpr size_t kCleanDishes = 4;  // tableware items 0..3; 4 and 5 are the tissues
constexpr float kTablewareJump = 0.4f;

// ---------------------------------------------------------------------------------------------
// Flower pot
constexpr Vec2 kFlowerPotAt{500.28f, 563.60f};
constexpr Vec2 kPotThumbAt[5] = {
    {333.52f, 189.60f}, {424.56f, 180.00f}, {518.31f, 181.20f}, {620.17f, 182.40f}, {713.01f, 194.40f}};
constexpr float kPotThumbScale[5] = {1.0f, 1.0f, 1.0f, 1.0f, 0.8f};
constexpr Vec2 kPotColliderAt[5] = {
    {2221.75f, 558.00f}, {2217.24f, 387.60f}, {2232.56f, 190.80f}, {2783.32f, 572.40f}, {2837.41f, 423.60f}};
constexpr Vec2 kPotTargetAt[5] = {
    {492.17f, 535.20f}, {538.14f, 517.20f}, {514.70f, 474.00f}, {539.94f, 399.60f}, {497.58f, 394.80f}};

// ---------------------------------------------------------------------------------------------
// Washbasin
struct PlateRow {
  Vec2 dirtyStart;
  Vec2 basin;
  int bar;
  Vec2 pour;
  Vec2 dropStart;
  Vec2 dropTarget;
  Vec2 rack;
  int pickedZ;
  Vec2 bubbles[Canteen_View::kBubblesPerPlate];
};
constexpr PlateRow kPlateRows[Canteen_View::kPlates] = {
    {{346.14f, 186.0f}, {346.14f, 186.0f}, 5, {442.59f, 450.0f}, {345.24f, 421.2f}, {345.24f, 201.6f},
     {777.92f, 212.8f}, 25,
     {{291.15f, 219.6f}, {336.23f, 224.4f}, {386.7f, 216.0f}, {417.35f, 190.8f},
      {363.27f, 158.4f}, {303.77f, 164.4f}, {342.54f, 200.4f}, {260.51f, 188.4f}}},
    {{-1305.58f, 178.8f}, {305.58f, 178.8f}, 1, {406.54f, 444.0f}, {308.28f, 416.4f}, {306.48f, 195.6f},
     {777.92f, 232.8f}, 24,
     {{230.76f, 186.0f}, {271.32f, 219.6f}, {320.9f, 222.0f}, {374.08f, 212.4f},
      {365.97f, 166.8f}, {309.18f, 154.8f}, {254.2f, 162.0f}, {214.54f, 192.0f}}},
    {{-1347.04f, 214.8f}, {347.04f, 214.8f}, 2, {440.79f, 466.8f}, {343.44f, 439.2f}, {343.44f, 225.6f},
     {777.92f, 252.8f}, 23,
     {{278.54f, 231.6f}, {323.61f, 252.0f}, {372.28f, 250.8f}, {411.04f, 232.8f},
      {403.83f, 188.4f}, {364.17f, 169.2f}, {323.61f, 180.0f}, {274.93f, 214.8f}}},
    {{-1395.72f, 204.0f}, {395.72f, 204.0f}, 3, {502.08f, 448.8f}, {402.93f, 422.4f}, {396.62f, 206.4f},
     {777.92f, 272.8f}, 22,
     {{319.1f, 216.0f}, {352.45f, 236.4f}, {399.32f, 241.2f}, {439.89f, 232.8f},
      {466.93f, 207.6f}, {445.3f, 188.4f}, {390.31f, 178.8f}, {336.23f, 194.4f}}},
    {{-1403.83f, 177.6f}, {403.83f, 177.6f}, 4, {500.28f, 430.8f}, {402.03f, 404.4f}, {400.23f, 192.0f},
     {777.92f, 292.8f}, 21,
     {{328.11f, 186.0f}, {351.55f, 208.8f}, {389.41f, 207.6f}, {424.56f, 208.8f},
      {463.32f, 194.4f}, {453.41f, 154.8f}, {401.13f, 147.6f}, {350.65f, 156.0f}}},
};
constexpr float kBubbleShare = 12.5f;  // eight bubbles fill a plate's bar to exactly 100
constexpr Vec2 kTapAt{515.61f, 469.2f};
constexpr Vec2 kLiquidBottleStart{1765.3f, 380.4f}, kLiquidBottleHome{765.3f, 380.4f};
constexpr Vec2 kSpongeStart{1775.21f, 188.4f}, kSpongeHome{775.21f, 188.4f};
constexpr Vec2 kBasinWaterAt{379.49f, 228.0f};
constexpr Vec2 kTapParticleAt{445.3f, 488.4f};
constexpr Vec2 kRackHitAt{795.04f, 234.0f};
constexpr int kWashStart = 30;   // plate k's cycle starts at 30 + 6k
constexpr int kRackStart = 63;   // the plate in turn waits at 63 + 2i, plates 5, 4, 3, 2, 1

constexpr Vec2 kInnerNextAt{943.77f, 326.4f};
constexpr Vec2 kNextOnScreen{969.92f, 574.0f};

// ---------------------------------------------------------------------------------------------
// Hints (GenRightPointer_Method)
using common::HintKind;
using common::HintRow;
constexpr HintRow kTubHint{0, HintKind::Drag, {643.61f, 519.6f}, {498.48f, 352.8f}};
constexpr Vec2 kBottleHintFrom{749.07f, 541.2f}, kSpongeHintFrom{749.97f, 290.4f};
constexpr Vec2 kPlateHintTo{325.41f, 297.6f};
const HintRow kHints[] = {
    {4, HintKind::Drag, {237.07f, 259.2f}, {77.52f, 267.6f}},
    {6, HintKind::Drag, {79.32f, 319.2f}, {351.55f, 402.0f}},
    {8, HintKind::Tap, {20.73f, 528.0f}},
    {10, HintKind::Tap, {971.72f, 526.8f}},
    {501, HintKind::Tap, {437.18f, 321.6f}},
    {503, HintKind::Tap, {560.68f, 321.6f}},
    {505, HintKind::Drag, {237.07f, 259.2f}, {77.52f, 267.6f}},
    {12, HintKind::Drag, {486.76f, 141.6f}, {839.21f, 345.6f}},
    {18, HintKind::Tap, {490.37f, 640.4f}},
    {20, HintKind::Drag, {324.51f, 270.0f}, {484.06f, 618.0f}},
    {28, HintKind::Drag, kBottleHintFrom, kPlateHintTo},
    {35, HintKind::Drag, kBottleHintFrom, kPlateHintTo},
    {41, HintKind::Drag, kBottleHintFrom, kPlateHintTo},
    {47, HintKind::Drag, kBottleHintFrom, kPlateHintTo},
    {53, HintKind::Drag, kBottleHintFrom, kPlateHintTo},
    {32, HintKind::Drag, kSpongeHintFrom, kPlateHintTo},
    {38, HintKind::Drag, kSpongeHintFrom, kPlateHintTo},
    {44, HintKind::Drag, kSpongeHintFrom, kPlateHintTo},
    {50, HintKind::Drag, kSpongeHintFrom, kPlateHintTo},
    {56, HintKind::Drag, kSpongeHintFrom, kPlateHintTo},
    {59, HintKind::Tap, {565.18f, 582.0f}},
    {61, HintKind::Tap, {565.18f, 582.0f}},
    {63, HintKind::Drag, {334.42f, 360.0f}, {772.51f, 351.6f}},
};

// ---------------------------------------------------------------------------------------------
// Effects (Etc_Method): {step, particle, at, sounds, praise, ToolBack delay, ToolCome delay}
const common::EffectRow kEffects[] = {
    {1, nullptr, {}, {}, true, 1.0f, 2.0f},
    {4},
    {6},
    {503},
    {505, nullptr, {}, {}, true, 0.0f, 2.0f},
    {8, kSparkle, {499.38f, 268.8f}, {kParticlesSound}, true, 1.0f},
    {10, nullptr, {}, {}, true, 1.0f},
    {12, nullptr, {}, {}, true, 1.0f},
    {18, kSparkle, {512.0f, 384.0f}, {kParticlesSound, "Clapingk.mp3"}},
    {30}, {32}, {35}, {38}, {41}, {44}, {47}, {50}, {53}, {56},
    {73, kSparkle, {779.72f, 264.0f}, {kParticlesSound}},
    {74, "View_Endk.plist", {512.9f, 384.0f}, {kParticlesSound, "cheerk.mp3"}},
};
// clang-format on

// ---------------------------------------------------------------------------------------------
engine::Sprite* put(engine::Node* parent, const char* image, Vec2 at, int z,
                    Vec2 anchor = {0.5f, 0.5f}) {
  engine::Sprite* sprite = common::addSprite(parent, image, at, z);
  if (sprite) sprite->setAnchorPoint(anchor);
  return sprite;
}

engine::Sprite* putHidden(engine::Node* parent, const char* image, Vec2 at, int z,
                          Vec2 anchor = {0.5f, 0.5f}) {
  engine::Sprite* sprite = put(parent, image, at, z, anchor);
  if (sprite) sprite->setVisible(false);
  return sprite;
}

std::string numbered(const char* format, int n) {
  char name[64];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

// A pointer over a free spot: turned 45 degrees, hidden until its stage, bobbing for ever.
engine::Sprite* putPointer(engine::Node* parent, Vec2 at) {
  engine::Sprite* pointer = putHidden(parent, "Pointerk.png", at, 0);
  pointer->setRotation(45.0f);
  pointer->runAction(repeatForever(sequence(moveBy(0.5f, {0, 10}), moveBy(0.5f, {0, -10}))));
  return pointer;
}

// A taken spot's pointer (or hit sprite) stops and leaves, so no other item can land there.
void park(engine::Node* node) {
  node->stopAllActions();
  node->setPosition(kParked);
}

// The short return of the table items: the release sound, back to the pile, hidden.
void returnAndHide(engine::Node* item, Vec2 home, float seconds) {
  playOnce(kToolBack);
  item->runAction(sequence(moveTo(seconds, home), hide()));
}

void slideTo(engine::Node* node, float wait, Vec2 to) {
  node->runAction(sequence(delay(wait), moveTo(1.0f, to)));
}

}  // namespace

// =============================================================================================
// Step blocks, in the order the handlers test them

const Canteen_View::StepBlock Canteen_View::kBeganBlocks[] = {
    {502, &Canteen_View::tapTable1Aside}, {504, &Canteen_View::tapTable2Aside},
    {2, &Canteen_View::pickDetergent},    {4, &Canteen_View::pickMop},
    {6, &Canteen_View::pickMopInBucket},  {9, &Canteen_View::tapTable1Back},
    {11, &Canteen_View::tapTable2Back},   {12, &Canteen_View::tapClothPile},
    {14, &Canteen_View::tapTray},         {17, &Canteen_View::tapDishOrTissueThumb},
    {19, &Canteen_View::tapBrokenPot},    {25, &Canteen_View::pickPotPieces},
    {27, &Canteen_View::openWashbasin},   {30, &Canteen_View::pickLiquidBottle},
    {33, &Canteen_View::pickSponge},      {36, &Canteen_View::pickLiquidBottle},
    {39, &Canteen_View::pickSponge},      {42, &Canteen_View::pickLiquidBottle},
    {45, &Canteen_View::pickSponge},      {48, &Canteen_View::pickLiquidBottle},
    {51, &Canteen_View::pickSponge},      {54, &Canteen_View::pickLiquidBottle},
    {57, &Canteen_View::pickSponge},      {60, &Canteen_View::openTap},
    {62, &Canteen_View::closeTap},        {63, &Canteen_View::pickWashedPlate},
    {65, &Canteen_View::pickWashedPlate}, {67, &Canteen_View::pickWashedPlate},
    {69, &Canteen_View::pickWashedPlate}, {71, &Canteen_View::pickWashedPlate},
    {73, &Canteen_View::closeWashbasin},
};

const Canteen_View::StepBlock Canteen_View::kMovedBlocks[] = {
    {3, &Canteen_View::dragDetergent},
    {5, &Canteen_View::dragMopToBucket},
    {7, &Canteen_View::mopFloor},
};

const Canteen_View::StepBlock Canteen_View::kEndedBlocks[] = {
    {3, &Canteen_View::returnDetergent},
    {5, &Canteen_View::returnMop},
    {7, &Canteen_View::releaseMop},
};

void Canteen_View::runBlocks(const StepBlock* blocks, size_t count, Vec2 p) {
  // Each block reads the step again, so one that advances it lets a later block act on this touch.
  for (size_t i = 0; i < count; ++i)
    if (step_ == blocks[i].step) (this->*blocks[i].run)(p);
}

// =============================================================================================
// Construction

engine::Scene* Canteen_View::createScene() { return common::makeActivityScene<Canteen_View>(); }

bool Canteen_View::init() {
  if (!Layer::init()) return false;
  Velmora::removeVelmoraRewardListener();
  common::startBannerSqueeze(this);
  setTag(1200);
  engine::AudioEngine::preload("cheerk.mp3");

  buildHall();
  buildFlowerPots();
  buildFloorDusts();
  topBar_.build(this, common::TopBarLayout{});
  common::placeIconAdCorner(this);
  buildHallClearing();
  buildTableSetting();
  buildPotPopUp();
  buildWashbasin();
  buildWashTools();
  buildInnerNext();
  bars_.build(this, 6);
  buildHitSprites();
  hint_.build(this);
  scheduleOpening();
  listenToTouchesAndKeys();
  return true;
}

void Canteen_View::buildHall() { put(this, "canteen_view_bgk.png", {512, 384}, 0); }

void Canteen_View::buildFlowerPots() {
  brokenPot_ = put(this, "damage_flower_pot_bgk.png", kFlowerPotAt, 0);
  mendedPot_ = putHidden(this, "clean_flower_pot_bgk.png", kFlowerPotAt, 0);
}

void Canteen_View::buildFloorDusts() {
  for (int k = 0; k < kFloorDusts; ++k)
    dusts_[size_t(k)] =
        put(this, numbered("floor_dust_%dk.png", k + 1).c_str(), kFloorDustAt[k], 0);
}

void Canteen_View::buildHallClearing() {
  table1_ = put(this, "canteen_table_laft1k.png", kTable1Home, 0);
  table2_ = put(this, "canteen_table_laft2k.png", kTable2Home, 0);

  tubBack_ = put(this, "bucket_backk.png", kTubStart, 10, kTubAnchor);
  tubBack_->runAction(easeBackOut(moveTo(1.0f, kTubHome)));

  engine::Sprite* linen[5] = {};
  for (size_t i : kLinenBuildOrder) {
    const DirtyLinenRow& row = kDirtyLinen[i];
    linen[i] = put(this, row.image, row.at, 10, row.anchor);
    linen[i]->setFlippedX(row.flipped);
  }
  for (size_t i = 0; i < 5; ++i) dirtyTissuesCloths_.add(linen[i], kDirtyLinen[i].at);

  for (int k = 0; k < 10; ++k) {
    auto* dish = put(this, numbered("durty_dish_%dk.png", k + 1).c_str(), kDirtyDishes[k].at, 10,
                     {0.0f, 0.5f});
    dirtyDishes_.add(dish, kDirtyDishes[k].at);
  }

  tubFront_ = put(this, "bucket_upk.png", kTubStart, 22, kTubAnchor);
  tubFront_->runAction(easeBackOut(moveTo(1.0f, kTubHome)));

  bucketParticle_ = engine::ParticleSystem::create("Bucket_Particlek.plist");
  if (bucketParticle_) {
    bucketParticle_->setPosition(kBucketParticleAt);
    bucketParticle_->setVisible(false);
    addChild(bucketParticle_, 0);
  }
  mopBucket_ = put(this, "bucketk.png", kMopBucketStart, 0);
  drop_ = putHidden(this, "Dropk.png", kDropTop, 0);
  bucketFoam_ = put(this, "bucket_bubblek.png", kFoamAt, 0);
  bucketFoam_->setOpacity(0);
  detergent_ = put(this, "Drop_Bottle_usek.png", kDetergentStart, 0);
  mop1_ = put(this, "sponge_thumb01k.png", kMop1Start, 0, kMopAnchor);
  mop2_ = putHidden(this, "sponge_thumb02k.png", kMopHome, 0, kMopAnchor);
}

void Canteen_View::buildTableSetting() {
  trayPanel_ = put(this, "panel51k.png", kTrayPanelDown, 0);
  trayLeft_ = put(this, "panel_laft_buttonk.png", {kLeftArrowX, kTrayDownY}, 0);
  trayRight_ = put(this, "panel_right_buttonk.png", {kRightArrowX, kTrayDownY}, 0);
  done_ = put(this, "Done_Buttonk.png", {kDoneX, kTrayDownY}, 0);
  clothPile_ = put(this, "cloth_thumb_1k.png", kClothPileDown, 0);
  for (int i = 0; i < 4; ++i)
    laidCloths_.add(putHidden(this, "clouth_use_1k.png", kClothPileUp, 0, kClothAnchor),
                    kClothPileUp);
  for (size_t i = 0; i < 4; ++i) clothPointers_[i] = putPointer(this, kClothPointerAt[i]);
  for (int b = 0; b < 8; ++b)
    patternThumbs_[size_t(b)] = put(this, numbered("cloth_thumb_%dk.png", b + 1).c_str(),
                                    {kPatternThumbX[b], kTrayDownY}, 0);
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
  for (size_t i = 0; i < kCleanDishes; ++i)
    tableware_.add(putHidden(this, "dishk.png", kDishThumbUp, 0, {0.0f, 0.5f}), kDishThumbUp);
  for (size_t i = 0; i < 4; ++i) dishPointers_[i] = putPointer(this, kDishPointerAt[i]);
  // A tissue first shows over the dish thumb; once released it goes home to its own thumb.
  for (size_t i = 0; i < 2; ++i)
    tableware_.add(putHidden(this, "tissuek.png", kDishThumbUp, 0), kTissueThumbUp);
  for (size_t i = 0; i < 2; ++i) tissuePointers_[i] = putPointer(this, kTissuePointerAt[i]);
}

void Canteen_View::buildPotPopUp() {
  potPopUp_ = engine::Layer::create();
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
  for (int k = 0; k < 5; ++k)
    potPieces_.add(
        putHidden(potPopUp_, numbered("pot_use_cut_%dk.png", k + 1).c_str(), kPotThumbAt[k], 10),
        kPotThumbAt[k]);
  wholePot_ = put(potPopUp_, "potk.png", {517.41f, 447.60f}, 10);
  wholePot_->setOpacity(0);
}

void Canteen_View::buildWashbasin() {
  washbasin_ = engine::Layer::create();
  washbasin_->setScale(0.0f);
  addChild(washbasin_, 10);
  put(washbasin_, "canteen_washbasin_bgk.png", {512, 384}, 10);
  tap_ = put(washbasin_, "canteen_washbasin_nalk.png", kTapAt, 10);
  for (size_t k = 0; k < kPlates; ++k) {
    dirtyPlates_[k] = put(washbasin_, "washbasin_dish_durty1k.png", kPlateRows[k].dirtyStart, 10);
    washedPlates_[k] = putHidden(washbasin_, "washbasin_dish_durty2k.png", kPlateRows[k].basin, 10);
    for (size_t j = 0; j < kBubblesPerPlate; ++j) {
      bubbles_[k][j] = put(washbasin_, "bubbalk.png", kPlateRows[k].bubbles[j], 10);
      bubbles_[k][j]->setScale(0.0f);
    }
  }
}

void Canteen_View::buildWashTools() {
  liquidBottle_ = put(this, "liquid_bottle_usek.png", kLiquidBottleStart, 10);
  liquidDrop_ = putHidden(this, "liquid_dropk.png", kPlateRows[0].dropStart, 10);
  sponge_ = put(this, "sponge_usek.png", kSpongeStart, 10);
  basinWater_ = put(washbasin_, "canteen_washbasin_waterk.png", kBasinWaterAt, 10);
  basinWater_->setScale(0.0f);
  tapParticle_ = engine::ParticleSystem::create("Tap_Particlek.plist");
  if (tapParticle_) {
    tapParticle_->setPosition(kTapParticleAt);
    tapParticle_->setVisible(false);
    addChild(tapParticle_, common::kSparkleZ);
  }
}

void Canteen_View::buildInnerNext() {
  innerNext_ = putHidden(this, "Next_Button.png", kInnerNextAt, 50);
  innerNext_->runAction(repeatForever(sequence(moveBy(0.5f, {20, 0}), moveBy(0.5f, {-20, 0}))));
}

void Canteen_View::buildHitSprites() {
  rackHit_ = common::addHitSprite(this, kRackHitAt, 0.5f, 0.5f, 10);
  for (size_t i = 0; i < 4; ++i)
    dishSpots_[i] = common::addHitSprite(this, kDishSpotAt[i], 1.0f, 1.0f, 10);
  for (size_t k = 0; k < 5; ++k)
    potColliders_[k] = common::addHitSprite(this, kPotColliderAt[k], 0.5f, 0.5f, 10);
  for (size_t k = 0; k < 5; ++k)
    potTargets_[k] = common::addHitSprite(this, kPotTargetAt[k], 0.5f, 0.5f, 10);
  mopBucketHit_ = common::addHitSprite(this, kMopBucketHitAt, 1.0f, 1.0f, 0);
  mopHeadHit_ = common::addHitSprite(this, kMopBucketHitAt, 1.0f, 1.0f, 0);
}

void Canteen_View::scheduleOpening() {
  for (size_t k = 0; k < 10; ++k) {
    engine::Node* dish = dirtyDishes_[k].node;
    float peak = kDirtyDishes[k].peak;
    after(kDirtyDishes[k].pulse, 1.0f, [dish, peak] { common::pulseForever(dish, peak, 1.0f); });
  }
  toolComeAfter(0.1f);
  hintAfter(1.0f);
}

// =============================================================================================
// Frame: touch dispatch, key, hints, effects

void Canteen_View::touchBegan(Vec2 p) {
  topBar_.touch(this, p, common::NextLevel{&Which_Level_School, 6});
  if (step_ == 0)
    pickDirtyDish(p);
  else if (step_ == 1)
    pickDirtyTissueOrCloth(p);
  else
    runBlocks(kBeganBlocks, std::size(kBeganBlocks), p);
}

void Canteen_View::touchMoved(Vec2 p) {
  dragDirtyDishes(p);
  dragDirtyTissuesAndCloths(p);
  runBlocks(kMovedBlocks, std::size(kMovedBlocks), p);
  wipeCleanDusts();
  finishFloorWhenBarFull();
  if (dragLaidCloths(p)) return;  // a landing cloth ends this move
  finishClothsWhenAllLaid();
  if (dragTableware(p)) return;  // so does a landing dish or tissue
  finishTablewareWhenAllSet();
  dragPotPieces(p);
  finishPotWhenMended();
  for (int k = 0; k < kPlates; ++k) {
    const int b = kWashStart + 6 * k;
    if (step_ == b + 1) dragLiquidBottle(p);
    if (step_ == b + 4) rubPlate(p);
    finishPlateWhenBarFull(k);
  }
  for (int i = 0; i < kPlates; ++i)
    if (step_ == kRackStart + 2 * i + 1) dragWashedPlate(p);
}

void Canteen_View::touchEnded(Vec2 p) {
  runBlocks(kEndedBlocks, std::size(kEndedBlocks), p);
  sendDirtyItemsHome();
  laidCloths_.releaseHeld(
      [this](size_t i) { returnAndHide(laidCloths_[i].node, laidCloths_[i].home, 0.1f); });
  tableware_.releaseHeld(
      [this](size_t i) { returnAndHide(tableware_[i].node, tableware_[i].home, 0.1f); });
  returnPotPieces();
  for (int k = 0; k < kPlates; ++k) {
    const int b = kWashStart + 6 * k;
    if (step_ == b + 1) returnLiquidBottle(p);
    if (step_ == b + 4) returnSponge(p);
  }
  for (int i = 0; i < kPlates; ++i)
    if (step_ == kRackStart + 2 * i + 1) returnWashedPlate(p);
}

void Canteen_View::keyReleased() { common::openGoHome(this, 100); }

void Canteen_View::showHint() {
  if (dirtyDishes_.allIn(DragGroup::Waiting))
    hint_.show(kTubHint);  // whatever the step: nothing has been picked yet
  else if (step_ == 1) {
    if (dirtyTissuesCloths_.allIn(DragGroup::Waiting)) hint_.show(kTubHint);
  } else
    hint_.showFor(step_, kHints);
}

void Canteen_View::runEffects() {
  // A placement praises until its group closes.
  if (dirtyDishes_.anyIn(DragGroup::Placed) || dirtyTissuesCloths_.anyIn(DragGroup::Placed) ||
      laidCloths_.anyIn(DragGroup::Placed))
    praiseAfter(0.25f);
  auto row = std::find_if(std::begin(kEffects), std::end(kEffects),
                          [this](const common::EffectRow& r) { return r.step == step_; });
  if (row != std::end(kEffects)) playEffectRow(*row);
}

// =============================================================================================
// Scheduled members

void Canteen_View::TrashZorder_Decrease(float) {
  for (size_t k = 0; k < dirtyDishes_.size(); ++k)
    dirtyDishes_[k].node->setLocalZOrder(10 + int(k));
}

void Canteen_View::TrashZorder_2_Decrease(float) {
  for (size_t i = 0; i < dirtyTissuesCloths_.size(); ++i)
    dirtyTissuesCloths_[i].node->setLocalZOrder(kDirtyLinen[i].restZ);
}

void Canteen_View::PotZorder_Decrease(float) {
  for (size_t k = 0; k < potPieces_.size(); ++k) potPieces_[k].node->setLocalZOrder(10);
}

void Canteen_View::WashbasinPlates_Zorder(float) {
  basinWater_->setLocalZOrder(20);
  for (size_t k = 0; k < kPlates; ++k) washedPlates_[k]->setLocalZOrder(15 + int(k));
}

void Canteen_View::PotDirtParticle_Method(float) {
  addSparkle(kSparkle, {512, 384});
  playOnce(kParticlesSound);
}

void Canteen_View::Dustbin_Particle(float) {
  addSparkle(kSparkle, {515.49f, 247.47f}, 0.5f);
  playOnce(kParticlesSound);
}

// =============================================================================================
// Hall clearing: dishes, then tissues and cloths, into the tub

void Canteen_View::pickDirtyDish(Vec2 p) {
  const int picked = dirtyDishes_.pickFirstAt(p);
  if (picked < 0) return;
  dirtyDishes_[size_t(picked)].node->stopAllActions();
  for (size_t k = 0; k < dirtyDishes_.size(); ++k)
    dirtyDishes_[k].node->setLocalZOrder(int(k) == picked ? kHeldZ : 10);
  playOnce(kClick);
  hideHint();
}

void Canteen_View::pickDirtyTissueOrCloth(Vec2 p) {
  const int picked = dirtyTissuesCloths_.pickFirstAt(p);
  if (picked < 0) return;
  if (!kDirtyLinen[picked].pulsesHeld) dirtyTissuesCloths_[size_t(picked)].node->stopAllActions();
  for (size_t i = 0; i < dirtyTissuesCloths_.size(); ++i)
    dirtyTissuesCloths_[i].node->setLocalZOrder(int(i) == picked ? kHeldZ : 10);
  playOnce(kClick);
  hideHint();
}

void Canteen_View::tubReaction() {
  soundAfter("Dustbin_Sound", "metaldropk.mp3", 1.0f);
  soundAfter("ThrowTrash_Sound", "throwk.mp3", 0.5f);
  for (engine::Node* half : {tubBack_, tubFront_})
    half->runAction(
        sequence(delay(1.0f), rotateTo(0.1f, -5), rotateTo(0.1f, 5), rotateTo(0.1f, 0)));
  effectAfter(1.0f);
  scheduleOnce(ENGINE_SEL(Canteen_View::Dustbin_Particle), 1.0f);
}

void Canteen_View::dragDirtyDishes(Vec2 p) {
  dirtyDishes_.follow(p, tubFront_, [this](size_t k) {
    engine::Node* dish = dirtyDishes_[k].node;
    dish->stopAllActions();
    dish->runAction(jumpTo(1.0f, kDishInTub, 250, 1));
    tubReaction();
  });
  if (!dirtyDishes_.closeIfAllPlaced()) return;
  step_ = 1;
  for (engine::Node* half : {tubBack_, tubFront_})  // the tub sinks and comes back empty
    half->runAction(sequence(delay(1.0f), easeBackIn(moveBy(1.0f, {0, -500})),
                             easeBackOut(moveBy(1.0f, {0, 500}))));
  for (size_t k = 0; k < dirtyDishes_.size(); ++k)
    dirtyDishes_[k].node->runAction(sequence(delay(1.0f), easeBackIn(moveBy(1.0f, {0, -500}))));
  for (size_t i : kLinenPulseOrder) {
    engine::Node* item = dirtyTissuesCloths_[i].node;
    after(kDirtyLinen[i].pulse, 2.0f,
          [item] { common::pulseForever(item, kLinenPulsePeak, 1.0f); });
  }
  effectAfter(1.0f);
  hideHint();
  hintAfter(2.0f);
}

void Canteen_View::dragDirtyTissuesAndCloths(Vec2 p) {
  dirtyTissuesCloths_.follow(p, tubFront_, [this](size_t i) {
    engine::Node* item = dirtyTissuesCloths_[i].node;
    item->stopAllActions();
    item->runAction(jumpTo(1.0f, kDirtyLinen[i].tissue ? kDishInTub : kClothInTub, 250, 1));
    tubReaction();
  });
  if (!dirtyTissuesCloths_.closeIfAllPlaced()) return;
  step_ = 501;
  auto leaveDownwards = [] { return sequence(delay(1.0f), easeBackIn(moveBy(1.0f, {0, -500}))); };
  tubBack_->runAction(leaveDownwards());
  tubFront_->runAction(leaveDownwards());
  for (size_t i = 0; i < dirtyTissuesCloths_.size(); ++i)
    dirtyTissuesCloths_[i].node->runAction(leaveDownwards());
  effectAfter(2.0f);
  setStepAfter(502, 2.1f);
  hideHint();
  hintAfter(2.0f);
}

// A held dish, tissue or cloth let go before the tub: home in 0.5 s, then its pulse again and the
// group's resting z-orders.
void Canteen_View::sendDirtyItemsHome() {
  dirtyDishes_.releaseHeld([this](size_t k) {
    engine::Node* dish = dirtyDishes_[k].node;
    common::returnTool(dish, dirtyDishes_[k].home, 0.5f);
    const float peak = kDirtyDishes[k].peak;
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
  step_ = 503;
  table1_->runAction(moveTo(1.0f, kTable1Aside));
  playOnce(kClick);
  setStepAfter(504, 1.1f);
  effectAfter(0.8f);
  hideHint();
  hintAfter(1.0f);
}

void Canteen_View::tapTable2Aside(Vec2 p) {
  if (!hits(table2_, p)) return;
  step_ = 505;
  table2_->runAction(moveTo(1.0f, kTable2Aside));
  playOnce(kClick);
  mopBucket_->runAction(sequence(delay(1.0f), easeBackOut(moveTo(1.0f, kMopBucketHome))));
  detergent_->runAction(sequence(delay(1.0f), easeBackOut(moveTo(1.0f, kDetergentHome))));
  setStepAfter(2, 2.1f);
  effectAfter(1.0f);
  hideHint();
  hintAfter(2.0f);
}

void Canteen_View::pickDetergent(Vec2 p) {
  if (!hits(detergent_, p)) return;
  step_ = 3;
  playOnce(kClick);
  hideHint();
}

void Canteen_View::dragDetergent(Vec2 p) {
  detergent_->setPosition(p);
  if (!meets(detergent_, mopBucketHit_)) return;
  step_ = 4;
  // It tilts over the bucket, waits, rights itself and leaves to the left.
  detergent_->runAction(
      sequence(spawn(moveTo(0.5f, kDetergentPour), rotateTo(0.5f, -90)), delay(3.0f),
               spawn(moveTo(1.0f, kDetergentHome), rotateTo(1.0f, 0)), moveBy(1.0f, {-500, 0})));
  soundAfter("Drop_Sound", "dropk.mp3", 0.5f, 1.0f, 2);
  auto fall = [] { return sequence(show(), moveTo(0.95f, kDropBottom), hide()); };
  drop_->runAction(sequence(delay(0.5f), fall(), moveTo(0.05f, kDropTop), fall(),
                            moveTo(0.05f, kDropTop), fall()));
  bucketFoam_->runAction(sequence(delay(0.5f), fadeIn(3.0f)));
  if (bucketParticle_) bucketParticle_->runAction(sequence(delay(3.5f), show()));
  mop1_->runAction(sequence(delay(5.5f), easeBackOut(moveTo(1.0f, kMopHome))));
  effectAfter(3.5f);
  hideHint();
  hintAfter(6.5f);
}

void Canteen_View::returnDetergent(Vec2) {
  step_ = 2;
  common::returnTool(detergent_, kDetergentHome, 0.5f);
}

void Canteen_View::pickMop(Vec2 p) {
  if (!hits(mop1_, p)) return;
  step_ = 5;
  mop1_->setVisible(false);
  mop2_->setVisible(true);
  playOnce(kClick);
  hideHint();
}

void Canteen_View::dragMopToBucket(Vec2 p) {
  mop2_->setPosition(p);
  if (!meets(mop2_, mopBucketHit_)) return;
  step_ = 6;
  mop2_->runAction(jumpTo(1.0f, kMopInBucket, 150, 1));
  soundAfter("Splash_Sound", "splash_on_waterk.mp3", 1.0f);
  bars_.frameIn();
  effectAfter(1.0f);
  hideHint();
  hintAfter(1.0f);
}

void Canteen_View::returnMop(Vec2) {
  step_ = 4;
  playOnce(kToolBack);
  mop2_->runAction(sequence(moveTo(0.5f, kMopHome), hide()));
  mop1_->runAction(sequence(delay(0.5f), show()));
}

void Canteen_View::pickMopInBucket(Vec2 p) {
  if (!hits(mop2_, p)) return;
  step_ = 7;
  mopRub_.start(kRubSound, true);  // it wakes at the first rub
  playOnce(kClick);
  hideHint();
}

void Canteen_View::mopFloor(Vec2 p) {
  mop2_->setPosition(p);
  mopHeadHit_->setPosition(p + kMopHeadOffset);
  if (common::rubPatches(mopHeadHit_, dusts_, kDustWipedAt, kDustRubStep, bars_.bar(kFloorBar),
                         kFloorRubShare) > 0)
    mopRub_.resume();
}

void Canteen_View::wipeCleanDusts() {
  for (size_t k = 0; k < dusts_.size(); ++k) {
    engine::Node* dust = dusts_[k];
    if (dust->getOpacity() > kDustWipedAt) continue;
    dustSparkles_[k] = common::spawnParticle(this, kSparkle, kFloorDustAt[k], 0.4f);
    playOnce(kParticlesSound);
    praiseAfter(0.01f);
    dust->setOpacity(kDustParkedOpacity);
    dust->setPosition(kParked);
  }
}

void Canteen_View::finishFloorWhenBarFull() {
  engine::ProgressTimer* bar = bars_.bar(kFloorBar);
  if (!bar || bar->getPercentage() != 100.0f) return;
  bar->setPercentage(99.0f);
  step_ = 8;
  mop2_->stopAllActions();
  engine::AudioEngine::stopAll();
  mop2_->runAction(sequence(moveTo(1.0f, kMopInBucket), moveBy(1.0f, {-500, 0})));
  for (engine::Node* n :
       {static_cast<engine::Node*>(mop1_), static_cast<engine::Node*>(bucketFoam_),
        static_cast<engine::Node*>(bucketParticle_), static_cast<engine::Node*>(mopBucket_)})
    if (n) n->runAction(sequence(delay(1.0f), moveBy(1.0f, {-500, 0})));
  bars_.frameOut(false, 1.0f);
  bars_.barOut(kFloorBar, 1.0f);
  // The bar fills after 1225 rubs and the ten dusts need 1230, so one or two faint dusts may still
  // lie on the floor: they fade out with the tools and are parked like the wiped ones.
  for (engine::Node* dust : dusts_)
    if (dust->getPosition() != kParked)
      dust->runAction(sequence(fadeTo(1.0f, kDustParkedOpacity), place(kParked)));
  setStepAfter(9, 2.1f);
  effectAfter(1.0f);
  hideHint();
  hintAfter(2.0f);
}

void Canteen_View::releaseMop(Vec2) {
  step_ = 6;
  mop2_->stopAllActions();
  engine::AudioEngine::stopAll();
  playOnce(kToolBack);
  mop2_->runAction(moveTo(0.5f, kMopInBucket));
  mopRub_.stop();
}

// =============================================================================================
// Tables back, cloths, pattern tray, dishes and tissues

void Canteen_View::tapTable1Back(Vec2 p) {
  if (!hits(table1_, p)) return;
  step_ = 10;
  table1_->runAction(moveTo(1.0f, kTable1Home));
  playOnce(kClick);
  setStepAfter(11, 1.1f);
  effectAfter(0.8f);
  hideHint();
  hintAfter(1.0f);
}

void Canteen_View::tapTable2Back(Vec2 p) {
  if (!hits(table2_, p)) return;
  step_ = 12;
  table2_->runAction(moveTo(1.0f, kTable2Home));
  playOnce(kClick);
  trayPanel_->runAction(moveTo(1.0f, kTrayPanelUp));
  clothPile_->runAction(moveTo(1.0f, kClothPileUp));
  for (engine::Node* pointer : clothPointers_) pointer->runAction(sequence(delay(1.0f), show()));
  effectAfter(0.8f);
  hideHint();
  hintAfter(1.0f);
}

void Canteen_View::tapClothPile(Vec2 p) {
  if (!hits(clothPile_, p)) return;
  // A cloth still flying back to the pile cannot be taken; the next free one is.
  for (size_t i = 0; i < laidCloths_.size(); ++i) {
    DragGroup::Item& cloth = laidCloths_[i];
    if (cloth.state != DragGroup::Waiting || cloth.node->getNumberOfRunningActions() > 0) continue;
    cloth.state = DragGroup::Held;
    cloth.node->setVisible(true);
    playOnce(kClick);
    hideHint();
    return;
  }
}

bool Canteen_View::dragLaidCloths(Vec2 p) {
  return laidCloths_.followToFirstSpot(
      p, [this](size_t) { return std::span<engine::Node* const>(clothPointers_); },
      [this](size_t i, size_t spot) {
        park(clothPointers_[spot]);
        engine::ActionPtr jump = jumpTo(1.0f, kClothLanding[spot], 100, 1);
        laidCloths_[i].node->runAction(kClothFlipsOnLanding[spot] ? spawn(jump, flipX(true))
                                                                  : jump);
        effectAfter(1.0f);
      });
}

void Canteen_View::finishClothsWhenAllLaid() {
  if (!laidCloths_.closeIfAllPlaced()) return;
  step_ = 13;
  for (size_t i = 0; i < laidCloths_.size(); ++i)
    laidCloths_[i].node->runAction(sequence(delay(1.0f), hide()));
  for (engine::Node* cloth : tableCloths_) cloth->runAction(sequence(delay(1.0f), show()));
  clothPile_->runAction(moveBy(1.0f, {0, -500}));
  slideTo(trayRight_, 1.0f, {kRightArrowX, kTrayUpY});
  slideTo(done_, 1.0f, {kDoneX, kTrayUpY});
  for (size_t b = 0; b < 4; ++b) slideTo(patternThumbs_[b], 1.0f, {kPatternThumbX[b], kTrayUpY});
  setStepAfter(14, 2.0f);
}

void Canteen_View::tapTray(Vec2 p) {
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
  for (size_t i = 0; i < tableCloths_.size(); ++i) {
    clothPatterns_[i] = pattern;
    tableCloths_[i]->setTexture(engine::TextureCache::instance().addImage(image));
  }
  playOnce(kClick);
  praiseAfter(0.5f);
  addSparkle(kSparkle, kPatternSparkleAt[0]);
  playOnce(kParticlesSound);
  addSparkle(kSparkle, kPatternSparkleAt[1]);
}

// The tray shows thumbs 1 to 4 with the right arrow, or 5 to 8 with the left arrow; it is locked
// for the second of the slide.
void Canteen_View::pageTray(bool toSecondPage) {
  step_ = 15;
  trayRight_->runAction(moveTo(1.0f, {kRightArrowX, toSecondPage ? kTrayDownY : kTrayUpY}));
  trayLeft_->runAction(moveTo(1.0f, {kLeftArrowX, toSecondPage ? kTrayUpY : kTrayDownY}));
  for (size_t b = 0; b < 8; ++b) {
    const bool onSecondPage = b >= 4;
    const float y = onSecondPage == toSecondPage ? kTrayUpY : kTrayDownY;
    patternThumbs_[b]->runAction(moveTo(1.0f, {kPatternThumbX[b], y}));
  }
  setStepAfter(14, 1.0f);
}

void Canteen_View::tapDone() {
  step_ = 16;
  trayRight_->runAction(moveTo(1.0f, {kRightArrowX, kTrayDownY}));
  trayLeft_->runAction(moveTo(1.0f, {kLeftArrowX, kTrayDownY}));
  done_->runAction(moveBy(1.0f, {0, kTrayDownY}));
  for (size_t b = 0; b < 8; ++b)
    patternThumbs_[b]->runAction(moveTo(1.0f, {kPatternThumbX[b], kTrayDownY}));
  slideTo(dishThumb_, 1.0f, kDishThumbUp);
  slideTo(tissueThumb_, 1.0f, kTissueThumbUp);
  auto showLater = [](engine::Node* n) { n->runAction(sequence(delay(2.0f), show())); };
  for (engine::Node* n : dishShadows_) showLater(n);
  for (engine::Node* n : tissueShadows_) showLater(n);
  for (engine::Node* n : dishPointers_) showLater(n);
  for (engine::Node* n : tissuePointers_) showLater(n);
  setStepAfter(17, 2.1f);
}

void Canteen_View::tapDishOrTissueThumb(Vec2 p) {
  size_t first = 0, end = 0;
  if (hits(dishThumb_, p)) {
    first = 0;
    end = kCleanDishes;
  } else if (hits(tissueThumb_, p)) {
    first = kCleanDishes;
    end = tableware_.size();
  }
  for (size_t i = first; i < end; ++i) {
    DragGroup::Item& item = tableware_[i];
    if (item.state != DragGroup::Waiting || item.node->getNumberOfRunningActions() > 0) continue;
    item.state = DragGroup::Held;
    item.node->setVisible(true);
    playOnce(kClick);
    return;
  }
}

bool Canteen_View::dragTableware(Vec2 p) {
  return tableware_.followToFirstSpot(
      p,
      [this](size_t i) {
        return i < kCleanDishes ? std::span<engine::Node* const>(dishSpots_)
                                : std::span<engine::Node* const>(tissuePointers_);
      },
      [this](size_t i, size_t spot) { landTableware(i, spot); });
}

void Canteen_View::landTableware(size_t item, size_t spot) {
  const bool dish = item < kCleanDishes;
  Vec2 landing;
  engine::ActionPtr jump;
  size_t sparkle = 0;
  if (dish) {
    park(dishPointers_[spot]);
    park(dishSpots_[spot]);
    landing = kDishSpotAt[spot];
    jump = jumpTo(kTablewareJump, landing, 100, 1);
    if (kDishFlipsOnLanding[spot]) jump = spawn(jump, flipX(true));
    sparkle = spot;
  } else {
    park(tissuePointers_[spot]);
    landing = kTissueSpotAt[spot];
    jump = jumpTo(kTablewareJump, landing, 100, 1);
    sparkle = kCleanDishes + spot;
  }
  tableware_[item].node->runAction(jump);
  soundAfter("Touchwood_Sound", kWoodClick, 0.4f);
  spotSparkles_[sparkle] = common::spawnParticle(this, kSparkle, landing, 0.4f);
  playOnce(kParticlesSound);
  praiseAfter(0.01f);
  effectAfter(1.0f);
}

void Canteen_View::finishTablewareWhenAllSet() {
  if (!tableware_.closeIfAllPlaced()) return;
  step_ = 18;
  for (engine::Node* n :
       {static_cast<engine::Node*>(dishThumb_), static_cast<engine::Node*>(tissueThumb_),
        static_cast<engine::Node*>(trayPanel_)}) {
    n->stopAllActions();
    n->runAction(sequence(delay(1.0f), moveBy(1.0f, {0, -500})));
  }
  setStepAfter(19, 2.1f);
  effectAfter(1.0f);
  hideHint();
  hintAfter(2.0f);
}

// =============================================================================================
// Flower pot

void Canteen_View::tapBrokenPot(Vec2 p) {
  if (!hits(brokenPot_, p)) return;
  step_ = 20;
  potPopUp_->runAction(scaleTo(1.0f, 1.0f));
  playOnce({kWoodClick, kToolCome});
  setStepAfter(25, 1.1f);
  hideHint();
  hintAfter(1.0f);
}

void Canteen_View::pickPotPieces(Vec2 p) {
  // Every thumb is tested on its own: a touch on two thumbs takes both pieces.
  for (size_t k = 0; k < potPieces_.size(); ++k) {
    DragGroup::Item& piece = potPieces_[k];
    if (piece.state != DragGroup::Waiting || !hits(potThumbs_[k], p)) continue;
    piece.node->setVisible(true);
    potThumbs_[k]->setVisible(false);
    piece.state = DragGroup::Held;
    piece.node->stopAllActions();
    for (size_t j = 0; j < potPieces_.size(); ++j)
      potPieces_[j].node->setLocalZOrder(j == k ? 11 : 10);
    playOnce(kClick);
    hideHint();
  }
}

void Canteen_View::dragPotPieces(Vec2 p) {
  // The pop-up stands at the origin at scale 1 by now, so the point means the same in it.
  for (size_t k = 0; k < potPieces_.size(); ++k) {
    DragGroup::Item& piece = potPieces_[k];
    if (piece.state != DragGroup::Held) continue;
    piece.node->setPosition(p);
    potColliders_[k]->setPosition(p);
    if (!meets(potColliders_[k], potTargets_[k])) continue;  // only its own place fits
    piece.state = DragGroup::Placed;
    piece.node->runAction(jumpTo(1.0f, kPotTargetAt[k], 50, 1));
    praiseAfter(1.0f);
    effectAfter(1.0f);
    if (k > 0) soundAfter("Dustbin_Sound", "metaldropk.mp3", 1.0f);
  }
}

void Canteen_View::finishPotWhenMended() {
  if (!potPieces_.closeIfAllPlaced()) return;
  step_ = 26;
  wholePot_->runAction(sequence(delay(1.0f), fadeIn(1.0f)));
  for (size_t k = 0; k < potPieces_.size(); ++k)
    potPieces_[k].node->runAction(sequence(delay(1.0f), fadeOut(1.0f)));
  scheduleOnce(ENGINE_SEL(Canteen_View::PotDirtParticle_Method), 1.0f);
  praiseAfter(1.0f);
  potPopUp_->runAction(sequence(delay(2.0f), scaleTo(1.0f, 0.0f)));
  innerNext_->runAction(sequence(delay(3.0f), show()));
  brokenPot_->setVisible(false);
  mendedPot_->setVisible(true);
  setStepAfter(27, 3.0f);
}

void Canteen_View::returnPotPieces() {
  potPieces_.releaseHeld([this](size_t k) {
    returnAndHide(potPieces_[k].node, kPotThumbAt[k], 0.5f);
    potThumbs_[k]->runAction(sequence(delay(0.5f), show()));
    scheduleOnce(ENGINE_SEL(Canteen_View::PotZorder_Decrease), 0.5f);
  });
}

// =============================================================================================
// Washbasin

int Canteen_View::plateOfWashStep() const { return (step_ - kWashStart) / 6; }
int Canteen_View::plateOfRackStep() const { return kPlates - 1 - (step_ - kRackStart) / 2; }

void Canteen_View::openWashbasin(Vec2 p) {
  if (!hits(innerNext_, p)) return;
  step_ = 28;
  innerNext_->setVisible(false);
  playOnce({kWoodClick, kToolCome});
  washbasin_->runAction(scaleTo(1.0f, 1.0f));
  liquidBottle_->runAction(sequence(delay(1.0f), easeBackOut(moveTo(1.0f, kLiquidBottleHome))));
  sponge_->runAction(sequence(delay(1.0f), easeBackOut(moveTo(1.0f, kSpongeHome))));
  toolComeAfter(1.0f);
  hideHint();
  hintAfter(2.0f);
  setStepAfter(kWashStart, 2.1f);
}

void Canteen_View::pickLiquidBottle(Vec2 p) {
  if (!hits(liquidBottle_, p)) return;
  step_ += 1;
  playOnce(kClick);
  hideHint();
}

void Canteen_View::dragLiquidBottle(Vec2 p) {
  const int k = plateOfWashStep();
  const PlateRow& plate = kPlateRows[k];
  liquidBottle_->setPosition(p);
  if (!meets(liquidBottle_, dirtyPlates_[size_t(k)])) return;
  const int b = kWashStart + 6 * k;
  step_ = b + 2;
  liquidBottle_->runAction(sequence(spawn(moveTo(0.5f, plate.pour), rotateTo(0.5f, -90)),
                                    delay(1.0f),
                                    spawn(moveTo(1.0f, kLiquidBottleHome), rotateTo(1.0f, 0))));
  liquidDrop_->runAction(sequence(delay(0.5f), show(), moveTo(0.95f, plate.dropTarget)));
  bars_.frameIn(1.0f);
  soundAfter("Drop_Sound", "dropk.mp3", 0.5f);
  effectAfter(1.5f);
  setStepAfter(b + 3, 2.6f);
  hideHint();
  hintAfter(2.5f);
}

void Canteen_View::returnLiquidBottle(Vec2) {
  step_ -= 1;
  common::returnTool(liquidBottle_, kLiquidBottleHome, 0.5f);
}

void Canteen_View::pickSponge(Vec2 p) {
  if (!hits(sponge_, p)) return;
  step_ += 1;
  playOnce(kClick);
  hideHint();
}

void Canteen_View::rubPlate(Vec2 p) {
  const size_t k = size_t(plateOfWashStep());
  sponge_->setPosition(p);
  for (engine::Sprite* bubble : bubbles_[k]) {
    if (!meets(sponge_, bubble)) continue;
    // The rub sound starts with the first contact of a hold; the endless empty action marks it.
    if (sponge_->getNumberOfRunningActions() == 0) {
      engine::AudioEngine::play2d(kRubSound, true, 1.0f);
      sponge_->runAction(repeatForever(delay(0.1f)));
    }
    if (bubble->getScale() == 0.0f) {
      bubble->setScale(bubble->getScale() + 1.0f);
      common::StageBars::add(bars_.bar(kPlateRows[k].bar), kBubbleShare);
    }
  }
}

void Canteen_View::finishPlateWhenBarFull(int k) {
  const PlateRow& plate = kPlateRows[k];
  engine::ProgressTimer* bar = bars_.bar(plate.bar);
  if (!bar || bar->getPercentage() != 100.0f) return;
  bar->setPercentage(99.0f);
  const bool last = k == kPlates - 1;
  step_ = kWashStart + 6 * k + 5;
  for (engine::Sprite* bubble : bubbles_[size_t(k)]) bubble->setScale(1.0f);
  liquidDrop_->stopAllActions();
  liquidDrop_->setVisible(false);
  liquidDrop_->setPosition(last ? kParked : kPlateRows[k + 1].dropStart);
  dirtyPlates_[size_t(k)]->setVisible(false);
  washedPlates_[size_t(k)]->setVisible(true);
  sponge_->stopAllActions();
  engine::AudioEngine::stopAll();
  sponge_->runAction(moveTo(1.0f, kSpongeHome));
  if (!last)
    dirtyPlates_[size_t(k + 1)]->runAction(
        sequence(delay(2.0f), easeBackOut(moveTo(1.0f, kPlateRows[k + 1].basin))));
  bars_.frameOut(false, 1.0f);
  bars_.barOut(plate.bar, 1.0f);
  if (last)
    setStepAfter(60, 2.1f);
  else
    setStepAfter(step_ + 1, 3.1f);
  effectAfter(1.0f);
  hideHint();
  hintAfter(last ? 2.0f : 3.0f);
}

void Canteen_View::returnSponge(Vec2) {
  step_ -= 1;
  sponge_->stopAllActions();
  engine::AudioEngine::stopAll();
  common::returnTool(sponge_, kSpongeHome, 0.5f);
}

void Canteen_View::openTap(Vec2 p) {
  if (!hits(tap_, p)) return;
  step_ = 61;
  if (tapParticle_) tapParticle_->setVisible(true);
  basinWater_->runAction(scaleTo(2.0f, 1.0f));
  for (auto& plate : bubbles_)
    for (engine::Sprite* bubble : plate) bubble->runAction(scaleTo(2.0f, 0.0f));
  liquidBottle_->runAction(moveBy(1.0f, {1000, 0}));
  sponge_->runAction(moveBy(1.0f, {1000, 0}));
  waterSoundId_ = engine::AudioEngine::play2d("Effect_waterk.mp3", true, 1.0f);
  playOnce(kClick);
  effectAfter(0.1f);
  setStepAfter(62, 2.1f);
  hideHint();
  hintAfter(2.0f);
}

void Canteen_View::closeTap(Vec2 p) {
  if (!hits(tap_, p)) return;
  step_ = kRackStart;
  if (tapParticle_) tapParticle_->setVisible(false);
  engine::AudioEngine::stop(waterSoundId_);
  engine::AudioEngine::stopAll();
  playOnce(kClick);
  effectAfter(0.1f);
  hideHint();
  hintAfter(0.5f);
}

void Canteen_View::pickWashedPlate(Vec2 p) {
  const int k = plateOfRackStep();
  engine::Sprite* plate = washedPlates_[size_t(k)];
  if (!hits(plate, p)) return;
  step_ += 1;
  basinWater_->setLocalZOrder(20);
  plate->setLocalZOrder(kPlateRows[k].pickedZ);  // over the water and the plates racked before it
  playOnce(kClick);
  hideHint();
}

void Canteen_View::dragWashedPlate(Vec2 p) {
  const int k = plateOfRackStep();
  engine::Sprite* plate = washedPlates_[size_t(k)];
  plate->setPosition(p);
  if (!meets(plate, rackHit_)) return;
  step_ += 1;
  plate->runAction(jumpTo(0.5f, kPlateRows[k].rack, 100, 1));
  soundAfter("Dustbin_Sound", "metaldropk.mp3", 0.5f);
  hideHint();
  if (k > 0) {
    praiseAfter(0.2f);
    return;
  }
  innerNext_->runAction(sequence(delay(0.5f), show()));  // the last plate: step 73
  effectAfter(0.5f);
}

void Canteen_View::returnWashedPlate(Vec2) {
  const int k = plateOfRackStep();
  step_ -= 1;
  common::returnTool(washedPlates_[size_t(k)], kPlateRows[k].basin, 0.5f);
  scheduleOnce(ENGINE_SEL(Canteen_View::WashbasinPlates_Zorder), 0.5f);
}

void Canteen_View::closeWashbasin(Vec2 p) {
  if (!hits(innerNext_, p)) return;
  step_ = 74;
  washbasin_->runAction(scaleTo(1.0f, 0.0f));
  innerNext_->setVisible(false);
  topBar_.next()->setPosition(kNextOnScreen);
  playOnce(kClick);
  hideHint();
  effectAfter(1.0f);  // the finish burst
}
