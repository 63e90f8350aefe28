#pragma once
// The canteen activity (School level 5): clear the hall (dishes, tissues and cloths into the tub),
// move the tables aside and mop the floor, bring the tables back and lay them (cloths with a
// pattern, dishes, tissues), mend the flower pot, then wash five plates at the washbasin, rinse
// them and put them in the rack. The step number says what the scene waits for; the item groups
// keep the drag states (0 waiting, 1 held, 2 placed, 3 closed).
#include <array>

#include "school/SchoolActivity.h"
#include "common/DragGroup.h"
#include "common/Props.h"

class Canteen_View : public school::SchoolActivity {
 public:
  // The step number's values, in the order the activity goes through them. The washbasin's
  // plate k (0 to 4) runs the six values from PlateBottleWaits on, one held-tool stage of
  // kWashStride each; the rack takes the plates 5, 4, 3, 2, 1, each at its Waits and Held.
  enum Step : int {
    DishesWait = 0,
    LinenWaits = 1,
    TubLeaving = 501,
    Table1AsideWaits = 502,
    Table1Moving = 503,
    Table2AsideWaits = 504,
    Table2Moving = 505,
    DetergentWaits = 2,
    DetergentHeld = 3,
    MopThumbWaits = 4,
    MopThumbHeld = 5,
    MopWaits = 6,
    MopHeld = 7,
    FloorDone = 8,
    Table1BackWaits = 9,
    Table1Returning = 10,
    Table2BackWaits = 11,
    ClothPileWaits = 12,
    ClothsLaid = 13,
    PatternTrayWaits = 14,
    TrayPaging = 15,
    TrayClosing = 16,
    TablewareWaits = 17,
    TableSet = 18,
    PotWaits = 19,
    PotOpening = 20,
    PotPiecesWait = 25,
    PotMended = 26,
    WashbasinWaits = 27,
    WashbasinOpening = 28,
    PlateBottleWaits = 30,
    PlateBottleHeld = 31,
    PlatePouring = 32,
    PlateSpongeWaits = 33,
    PlateSpongeHeld = 34,
    PlateWashed = 35,
    TapWaits = 60,
    TapRunning = 61,
    TapCloseWaits = 62,
    RackWaits = 63,  // the rack's first plate, plate 5
    RackHeld = 64,
    Rack5Waits = RackWaits,
    Rack5Held = RackHeld,
    Rack4Waits = 65,
    Rack4Held = 66,
    Rack3Waits = 67,
    Rack3Held = 68,
    Rack2Waits = 69,
    Rack2Held = 70,
    Rack1Waits = 71,
    Rack1Held = 72,
    WashbasinCloseWaits = 73,
    Finished = 74,
  };

  static engine::Scene* createScene();
  bool init() override;

  // ---- scheduled members with logic of their own (the trace names them) ----
  void TrashZorder_Decrease(float);    // dirty dishes back to z 10..19
  void TrashZorder_2_Decrease(float);  // dirty cloths z 10..12, dirty tissues z 13, 14
  void PotZorder_Decrease(float);      // pot pieces back to z 10
  void WashbasinPlates_Zorder(float);  // basin water z 20, washed plates 5..1 at z 19..15
  void PotDirtParticle_Method(float);  // sparkle over the mended pot

  static constexpr int kTag = 1200;
  static constexpr int kPlates = 5;
  static constexpr int kBubblesPerPlate = 8;
  static constexpr int kFloorDusts = 10;
  static constexpr int kWashStride = 6;  // the steps of one plate's cycle
  // Plate k's value of a washbasin step.
  static constexpr int washStep(int step, int k) { return step + kWashStride * k; }
  static constexpr int kLastSpongeHeld = PlateSpongeHeld + kWashStride * (kPlates - 1);
  static constexpr int kRackStride = Rack4Waits - Rack5Waits;  // the rack's plates, 5 to 1

  // ---- places the tests and tools read ----
  // clang-format off
  static constexpr engine::Vec2 kFloorDustAt[kFloorDusts] = {
      {557.07f, 249.60f}, {340.73f, 351.60f}, {844.62f, 60.00f},  {394.82f, 160.80f},
      {724.73f, 300.00f}, {539.94f, 412.80f}, {724.73f, 129.60f}, {151.44f, 332.40f},
      {528.23f, 333.60f}, {425.46f, 238.80f},
  };
  static constexpr engine::Vec2 kMopHeadOffset{-50.0f, -190.0f};  // the mop head, from the finger
  static constexpr engine::Vec2 kMopBucketMouth{94.65f, 166.80f};
  static constexpr engine::Vec2 kDishSpotAt[4] = {
      {148.73f, 392.40f}, {108.17f, 261.60f}, {739.15f, 387.60f}, {799.55f, 261.60f}};
  static constexpr engine::Vec2 kTissueSpotAt[2] = {{317.30f, 345.60f}, {695.89f, 345.60f}};
  static constexpr engine::Vec2 kTissuePointerAt[2] = {{309.18f, 445.20f}, {687.77f, 439.20f}};
  static constexpr engine::Vec2 kPotThumbAt[5] = {
      {333.52f, 189.60f}, {424.56f, 180.00f}, {518.31f, 181.20f}, {620.17f, 182.40f}, {713.01f, 194.40f}};
  static constexpr engine::Vec2 kPotTargetAt[5] = {
      {492.17f, 535.20f}, {538.14f, 517.20f}, {514.70f, 474.00f}, {539.94f, 399.60f}, {497.58f, 394.80f}};
  static constexpr engine::Vec2 kFlowerPotAt{500.28f, 563.60f};
  static constexpr float kTrayUpY = 49.20f, kTrayDownY = -549.20f;
  static constexpr float kLeftArrowX = 172.17f, kRightArrowX = 850.93f, kDoneX = 923.94f;
  static constexpr float kPatternThumbX[8] = {305.58f, 455.79f, 595.25f, 742.17f,
                                              305.58f, 455.79f, 595.25f, 742.17f};
  static constexpr engine::Vec2 kClothPileUp{513.80f, 51.60f};
  static constexpr engine::Vec2 kDishThumbUp{437.18f, 51.60f};
  static constexpr engine::Vec2 kTissueThumbUp{598.54f, 51.60f};
  static constexpr engine::Vec2 kTapAt{515.61f, 469.2f};
  static constexpr engine::Vec2 kLiquidBottleHome{765.3f, 380.4f};
  static constexpr engine::Vec2 kSpongeHome{775.21f, 188.4f};
  static constexpr float kBubbleShare = 12.5f;  // eight bubbles fill a plate's bar to exactly 100
  static constexpr engine::Vec2 kRackHitAt{795.04f, 234.0f};
  static constexpr engine::Vec2 kInnerNextAt{943.77f, 326.4f};
  static constexpr engine::Vec2 kNextOnScreen{969.92f, 574.0f};

  // One plate of the washbasin.
  struct PlateRow {
    engine::Vec2 dirtyStart;
    engine::Vec2 basin;
    int bar;
    engine::Vec2 pour;
    engine::Vec2 dropStart;
    engine::Vec2 dropTarget;
    engine::Vec2 rack;
    int pickedZ;
    engine::Vec2 bubbles[kBubblesPerPlate];
  };
  static constexpr PlateRow kPlateRows[kPlates] = {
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
  // clang-format on

  // What tests and tools read.
  engine::ProgressTimer* stageBar(int number) const { return bars_.bar(number); }
  const std::array<int, 4>& tableClothPatterns() const { return clothPatterns_; }

  Canteen_View() = default;

 protected:
  void showHint() override;

 private:
  static const TouchRow kTouchRows[];

  // ---- construction, in the order of init() ----
  void buildHall();
  void buildFlowerPots();
  void buildFloorDusts();
  void buildHallClearing();
  void buildTableSetting();
  void buildPotPopUp();
  void buildWashbasin();
  void buildWashTools();
  void buildInnerNext();
  void buildHitSprites() override;
  void bindTools() override;
  void bindWashbasinTools();
  void scheduleOpening() override;

  // ---- hall clearing (steps 0, 1) ----
  void pickDirtyDish(engine::Vec2 p);
  void pickDirtyTissueOrCloth(engine::Vec2 p);
  void dragDirtyDishes(engine::Vec2 p);
  void dragDirtyTissuesAndCloths(engine::Vec2 p);
  void sendDirtyItemsHome(engine::Vec2 p);
  // ---- tables aside, detergent, mop (502 .. 8) ----
  void tapTable1Aside(engine::Vec2 p);
  void tapTable2Aside(engine::Vec2 p);
  void pourDetergent();
  void dipMop();
  void mopFloor(engine::Vec2 p);
  void finishFloorWhenBarFull(engine::Vec2 p);
  void clearFloor();
  // ---- tables back, cloths, pattern, dishes, tissues, pot (9 .. 26) ----
  void tapTable1Back(engine::Vec2 p);
  void tapTable2Back(engine::Vec2 p);
  void tapClothPile(engine::Vec2 p);
  void dragLaidCloths(engine::Vec2 p);
  void finishClothsWhenAllLaid(engine::Vec2 p);
  void bringPatternTrayIn();
  void tapTray(engine::Vec2 p);
  void choosePattern(int pattern);
  void pageTray(bool toSecondPage);
  void tapDone();
  void tapDishOrTissueThumb(engine::Vec2 p);
  void dragTableware(engine::Vec2 p);
  void landTableware(size_t item, size_t spot);
  void finishTablewareWhenAllSet(engine::Vec2 p);
  void returnTableItems(engine::Vec2 p);
  void tapBrokenPot(engine::Vec2 p);
  void pickPotPieces(engine::Vec2 p);
  void dragPotPieces(engine::Vec2 p);
  void finishPotWhenMended(engine::Vec2 p);
  void returnPotPieces(engine::Vec2 p);
  // ---- washbasin (27 .. 74) ----
  void openWashbasin(engine::Vec2 p);
  void pourLiquid(int plate);
  void rubPlate(engine::Vec2 p);
  void finishPlateWhenBarFull(engine::Vec2 p);
  void showWashedPlate(int k);
  void openTap(engine::Vec2 p);
  void closeTap(engine::Vec2 p);
  void pickWashedPlate(engine::Vec2 p);
  void dragWashedPlate(engine::Vec2 p);
  void returnWashedPlate(engine::Vec2 p);
  void rackPlate(int k);
  void closeWashbasin(engine::Vec2 p);

  int plateOfRackStep() const;  // 0..4 for the rack's steps (plate 5 first)

  engine::Sprite* innerNext_ = nullptr;

  // ---- hall ----
  engine::Sprite* brokenPot_ = nullptr;
  engine::Sprite* mendedPot_ = nullptr;
  std::array<engine::Node*, kFloorDusts> dusts_{};
  engine::Sprite* table1_ = nullptr;
  engine::Sprite* table2_ = nullptr;
  common::Bin tub_;
  common::DragGroup dirtyDishes_;         // dishes 1..10
  common::DragGroup dirtyTissuesCloths_;  // tissue 1, 2, cloth 1, 2, 3
  common::Bucket mopBucket_;
  engine::Sprite* detergent_ = nullptr;
  engine::Sprite* mop1_ = nullptr;
  engine::Sprite* mop2_ = nullptr;
  engine::Sprite* mopBucketHit_ = nullptr;
  engine::Sprite* mopHeadHit_ = nullptr;
  common::HeldTool detergentTool_, mopThumbTool_, mopTool_;
  common::RubStage floor_;

  // ---- table setting ----
  engine::Sprite* trayPanel_ = nullptr;
  engine::Sprite* trayLeft_ = nullptr;
  engine::Sprite* trayRight_ = nullptr;
  engine::Sprite* done_ = nullptr;
  engine::Sprite* clothPile_ = nullptr;
  common::DragGroup laidCloths_;
  std::array<engine::Node*, 4> clothPointers_{};
  std::array<engine::Sprite*, 8> patternThumbs_{};
  std::array<engine::Sprite*, 4> tableCloths_{};
  std::array<int, 4> clothPatterns_{};
  std::array<engine::Sprite*, 4> dishShadows_{};
  std::array<engine::Sprite*, 2> tissueShadows_{};
  engine::Sprite* dishThumb_ = nullptr;
  engine::Sprite* tissueThumb_ = nullptr;
  common::DragGroup tableware_;  // clean dish 1..4, clean tissue 1, 2
  std::array<engine::Node*, 4> dishPointers_{};
  std::array<engine::Node*, 2> tissuePointers_{};
  std::array<engine::Node*, 4> dishSpots_{};

  // ---- flower pot ----
  engine::Layer* potPopUp_ = nullptr;
  std::array<engine::Sprite*, 5> potThumbs_{};
  common::DragGroup potPieces_;
  engine::Sprite* wholePot_ = nullptr;
  std::array<engine::Node*, 5> potColliders_{};
  std::array<engine::Node*, 5> potTargets_{};

  // ---- washbasin ----
  engine::Layer* washbasin_ = nullptr;
  engine::Sprite* tap_ = nullptr;
  std::array<engine::Sprite*, kPlates> dirtyPlates_{};
  std::array<engine::Sprite*, kPlates> washedPlates_{};
  common::DragGroup washed_;  // the washed plates, racked from the basin
  std::array<std::array<engine::Sprite*, kBubblesPerPlate>, kPlates> bubbles_{};
  engine::Sprite* liquidBottle_ = nullptr;
  engine::Sprite* liquidDrop_ = nullptr;
  engine::Sprite* sponge_ = nullptr;
  engine::Sprite* basinWater_ = nullptr;
  engine::ParticleSystem* tapParticle_ = nullptr;
  engine::Sprite* rackHit_ = nullptr;
  common::HeldTool bottleTool_, spongeTool_;
  std::array<common::RubStage, kPlates> plateRubs_;
  common::LoopSound tapWater_;
};
