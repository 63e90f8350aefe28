#pragma once
// School level 7, the playground, the last activity of the School world: litter into two bins,
// five flies swatted, the lawn mowed in its close-up, then the ride mended in its close-up (foam,
// brush, three screws, a welded handle, the grime rubbed off, oil). It ends with the finish burst
// and no Next button; the child leaves by the home button or a key.
#include <array>

#include "school/SchoolActivity.h"
#include "common/DragGroup.h"
#include "common/HeldTool.h"
#include "common/Props.h"
#include "common/RubStage.h"

class Play_View : public school::SchoolActivity {
 public:
  // The step number's values, in the order the activity goes through them.
  enum Step : int {
    TrashWaits = 0,
    RacketWaits = 1,
    RacketHeld = 2,
    CutterWaits = 3,
    CutterHeld = 4,
    LawnOpening = 5,
    MotorOff = 6,
    Mowing = 7,
    LawnDone = 8,
    RideWaits = 9,
    SprayWaits = 10,
    Spraying = 11,
    BrushWaits = 12,
    Brushing = 13,
    ScrewdriverWaits = 14,
    ScrewdriverHeld = 15,
    ScrewTurning = 16,
    HandleWaits = 17,
    WelderWaits = 18,
    Welding = 19,
    BucketWaits = 20,
    Rubbing = 21,
    OilCanWaits = 22,
    OilCanHeld = 23,
    Finished = 24,
  };

  static engine::Scene* createScene();
  bool init() override;

  static constexpr int kTag = 400;
  static constexpr int kTrashCount = 11;
  static constexpr int kFlies = 5;
  static constexpr int kPatches = 3;
  static constexpr int kFoamSpots = 6;
  static constexpr int kScrews = 3;

  // The five stage bars, in build order.
  enum Bar : int { GrassBar = 1, SprayBar, BrushBar, WeldBar, GrimeBar };
  // What one counted move adds to each bar.
  static constexpr double kGrassShare = 0.350877192982456;  // 100 / 285
  static constexpr double kSprayShare = 0.402156862745098;
  static constexpr double kBrushShare = 0.183673469387755;  // 9 / 49, six passes a move
  static constexpr double kWeldShare = 1.0;
  static constexpr double kGrimeShare = 0.4;

  // ---- places the tests read ----
  // clang-format off
  static constexpr engine::Vec2 kTrashHome[kTrashCount] = {
      {936.56f, 358.80f}, {673.35f, 212.40f}, {365.07f, 322.80f}, {484.06f, 210.00f},
      {871.83f, 280.20f}, {516.51f, 354.00f}, {703.10f, 67.20f}, {718.42f, 325.20f},
      {1018.59f, 135.60f}, {601.24f, 148.80f}, {91.04f, 328.80f}};
  static constexpr int kItemsOfBin2 = 6;  // items 1 .. 6 belong to bin 2, the rest to bin 1
  static constexpr engine::Vec2 kBin2Jump{138.82f, 70.80f};
  static constexpr engine::Vec2 kBin1Jump{320.90f, 75.60f};
  static constexpr engine::Vec2 kPatchAt[kPatches] = {
      {521.01f, 526.8f}, {511.10f, 328.8f}, {528.23f, 123.6f}};
  static constexpr engine::Vec2 kFoamAt[kFoamSpots] = {
      {529.13f, 262.80f}, {570.59f, 288.00f}, {563.38f, 230.40f},
      {562.48f, 181.20f}, {805.86f, 276.00f}, {857.24f, 254.40f}};
  static constexpr engine::Vec2 kDamagedScrewAt[kScrews] = {
      {642.70f, 256.00f}, {688.68f, 254.80f}, {737.35f, 260.80f}};
  // clang-format on
  // Where the working hit sprites stand from the finger.
  static constexpr engine::Vec2 kRacketOffset{30.0f, 120.0f};
  static constexpr engine::Vec2 kCutterDropOffset{230.0f, -230.0f};
  static constexpr engine::Vec2 kCutterMowOffset{130.0f, -160.0f};
  static constexpr engine::Vec2 kSprayOffset{135.0f, 145.0f};
  static constexpr engine::Vec2 kScrewdriverOffset{2.0f, -230.0f};
  static constexpr engine::Vec2 kWelderOffset{110.0f, 185.0f};
  static constexpr engine::Vec2 kBucketOffset{90.0f, -100.0f};
  static constexpr engine::Vec2 kDustAt{828.39f, 301.20f};
  static constexpr engine::Vec2 kGrimeAt{708.51f, 241.20f};
  static constexpr engine::Vec2 kWeldSpotAt{679.66f, 430.80f};
  static constexpr engine::Vec2 kOilSpotAt{703.10f, 385.20f};
  static constexpr engine::Vec2 kLawnTargetAt{720.23f, 334.80f};

  // Scheduled members with work of their own (the trace names them).
  void TrashZorder_Decrease(float);

  engine::ProgressTimer* stageBar(int number) const { return bars_.bar(number); }
  const common::DragGroup& trash() const { return trash_; }
  engine::ProgressTimer* grassPatch(int k) const { return patches_[size_t(k)]; }
  int screwMark(int screw) const { return screwMarks_[size_t(screw)]; }

  Play_View() = default;

 protected:
  void runEffects() override;

 private:
  static const TouchRow kTouchRows[];

  // ---- construction, in the order of init() ----
  void buildPlayground();
  void buildBins();
  void buildTrash();
  void buildFlies();
  void buildLawnPopUp();
  void buildRidePopUp();
  void buildRideTools();
  void buildHitSprites() override;
  void bindTools() override;
  void bindSpray();
  void scheduleOpening() override;

  // ---- litter (0) ----
  void pickTrash(engine::Vec2 p);
  void carryTrash(engine::Vec2 p);
  void closeTrashWhenAllIn(engine::Vec2 p);
  void returnTrash(engine::Vec2 p);
  // ---- flies and lawn (1 .. 8) ----
  void swatFlies(engine::Vec2 p);
  void finishFliesWhenAllGone(engine::Vec2 p);
  void dropCutterOnLawn();
  void mowLawn(engine::Vec2 p);
  void finishLawnWhenBarFull(engine::Vec2 p);
  // ---- ride: foam and brush (9 .. 13) ----
  void tapRide(engine::Vec2 p);
  void sprayFoam(engine::Vec2 p);
  void finishSprayWhenBarFull(engine::Vec2 p);
  void brushRide(engine::Vec2 p);
  void finishBrushWhenBarFull(engine::Vec2 p);
  // ---- ride: screws, weld, grime, oil (14 .. 24) ----
  void driveScrew(engine::Vec2 p);
  void finishScrewsWhenAllDriven(engine::Vec2 p);
  void driveScrewNumber(size_t screw);
  void tapHandle(engine::Vec2 p);
  void weldHandle(engine::Vec2 p);
  void finishWeldWhenBarFull(engine::Vec2 p);
  void rubGrime(engine::Vec2 p);
  void finishGrimeWhenBarFull(engine::Vec2 p);
  void pourOil();

  // playground
  engine::Sprite *longGrass_ = nullptr, *damagedRide_ = nullptr, *repairedRide_ = nullptr;
  // litter
  common::Bin bin2_, bin1_;
  engine::Sprite *shadow1_ = nullptr, *shadow2_ = nullptr;
  common::DragGroup trash_;
  // flies
  engine::ParticleSystem *flySmoke_ = nullptr, *flyHitSparkle_ = nullptr;
  std::array<engine::Sprite*, kFlies> flies_{};
  engine::Sprite* racket_ = nullptr;
  common::HeldTool racketTool_;
  common::RubStage swatted_;  // each fly taken once by the racket's head
  // lawn
  engine::Layer* lawnPopUp_ = nullptr;
  std::array<engine::ProgressTimer*, kPatches> patches_{};
  engine::ParticleSystem* gardeningSpray_ = nullptr;
  engine::Sprite* cutter_ = nullptr;
  common::HeldTool cutterTool_, mowerTool_;  // the one cutter: dropped on the lawn, then mowing
  common::RubStage mowing_;
  // ride close-up
  engine::Layer* ridePopUp_ = nullptr;
  engine::Sprite *grime_ = nullptr, *brokenHandle_ = nullptr, *newHandle_ = nullptr;
  engine::Sprite* dust_ = nullptr;
  std::array<engine::Sprite*, kFoamSpots> foam_{};
  std::array<engine::Sprite*, 2> sprayFrames_{};
  engine::ParticleSystem* sprayMist_ = nullptr;
  engine::Sprite* brush_ = nullptr;
  std::array<engine::Sprite*, kScrews> newScrews_{}, damagedScrews_{};
  common::HeldTool sprayTool_, brushTool_;
  common::RubStage foamRub_, brushRub_;  // the spray's foam over the ride, the brush fading it
  // screws, weld, grime, oil
  std::array<engine::Node*, kScrews> screwPointers_{};
  std::array<engine::Sprite*, 2> screwdriver_{};  // the picture and its turn picture
  std::array<int, kScrews> screwMarks_{};
  engine::ParticleSystem *weldGlow_ = nullptr, *weldSpark_ = nullptr;
  engine::Node* weldPointer_ = nullptr;
  engine::Sprite* welder_ = nullptr;
  std::array<engine::Sprite*, 2> buckets_{};
  engine::Sprite* oilCan_ = nullptr;
  std::array<engine::Sprite*, 3> oilDrops_{};
  common::HeldTool screwdriverTool_, welderTool_, bucketTool_, oilCanTool_;
  common::RubStage welding_, grimeRub_, screwsDriven_;  // screwsDriven_: each screw driven once
  // hit sprites
  engine::Sprite *welderHit_ = nullptr, *weldSpot_ = nullptr, *oilSpot_ = nullptr;
  engine::Sprite *bucketHit_ = nullptr, *sprayHit_ = nullptr, *screwdriverHit_ = nullptr;
  engine::Sprite *racketHit_ = nullptr, *lawnTarget_ = nullptr, *cutterHit_ = nullptr;
  engine::ParticleSystem* burst_ = nullptr;  // the finish burst
};
