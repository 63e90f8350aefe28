#pragma once
// School level 6: tidy and mend the classroom. Litter into the bin, a vacuum and a floor machine
// over the floor, the blackboard with duster, spray and sponge, then a wall repair (panel, screw,
// hammer), a new battery for the wall clock and a new paper pinned to the notice board. Every node
// is built in init(); the step number decides which object answers a touch.
#include <array>

#include "school/SchoolActivity.h"
#include "common/DragGroup.h"
#include "common/Props.h"

class Classroom_Cleaning : public school::SchoolActivity {
 public:
  // The step number's values, in the order the activity goes through them.
  enum Step : int {
    TrashWaits = 0,
    VacuumWaits = 1,
    VacuumHeld = 2,
    MachineWaits = 3,
    MachineHeld = 4,
    FloorDone = 5,
    DusterWaits = 6,
    DusterHeld = 7,
    SprayWaits = 8,
    SprayHeld = 9,
    SpongeWaits = 10,
    SpongeHeld = 11,
    BoardDone = 12,
    ZoomWaits = 13,
    ZoomOpening = 14,
    PanelWaits = 15,
    ScrewWaits = 16,
    ScrewHeld = 17,
    HammerWaits = 18,
    HammerHeld = 19,
    WallMended = 20,
    ClockWaits = 21,
    BatteryWaits = 22,
    BatteryHeld = 23,
    BatteryPlaced = 24,
    NoticeBoardWaits = 25,
    NoticeBoardOpening = 26,
    PapersWait = 27,
    NewPaperWaits = 28,
    NewPaperHeld = 29,
    PinWaits = 30,
    PinHeld = 31,
    Finished = 32,
  };

  static engine::Scene* createScene();
  bool init() override;

  static constexpr int kTag = 1100;
  static constexpr int kTrashCount = 8;
  static constexpr int kVacuumPatches = 4;
  static constexpr int kFloorPatches = 7;
  static constexpr int kBoardAreas = 3;
  static constexpr int kDrops = 6;
  static constexpr int kPapers = 4;

  // The five stage bars, in build order.
  enum Bar : int { VacuumBar = 1, MachineBar, DusterBar, SprayBar, SpongeBar };
  // What one rub adds to each bar: 100 / 705 for the sponge (705 scrubs in all).
  static constexpr double kVacuumShare = 0.75;
  static constexpr double kMachineShare = 0.55;
  static constexpr double kDusterShare = 0.5;
  static constexpr double kSprayShare = 0.5;
  static constexpr double kSpongeShare = 0.141843971631206;

  // ---- places the tests read ----
  // clang-format off
  static constexpr engine::Vec2 kTrashHome[kTrashCount] = {
      {340.90f, 189.6f}, {443.66f, 220.8f}, {996.23f, 151.2f}, {456.28f, 123.6f},
      {885.35f, 176.4f}, {701.46f, 154.8f}, {611.32f, 241.2f}, {655.49f, 61.2f}};
  static constexpr engine::Vec2 kVacuumPatchAt[kVacuumPatches] = {
      {566.99f, 114.0f}, {934.76f, 57.6f}, {388.51f, 44.4f}, {321.80f, 208.8f}};
  static constexpr engine::Vec2 kFloorPatchAt[kFloorPatches] = {
      {317.30f, 300.0f}, {900.51f, 495.6f}, {380.39f, 694.8f}, {453.41f, 295.2f},
      {544.45f, 655.2f}, {137.92f, 435.6f}, {26.14f, 381.6f}};
  static constexpr engine::Vec2 kBoardAreaAt[kBoardAreas] = {
      {402.93f, 441.6f}, {540.85f, 433.2f}, {658.93f, 488.4f}};
  // clang-format on
  // Where the working hit sprites stand from the finger, and where tools wait.
  static constexpr engine::Vec2 kNozzleOffset{125.0f, -45.0f};  // the vacuum's nozzle
  static constexpr engine::Vec2 kMachineOffset{-90.0f, 55.0f};  // the floor machine's brush
  static constexpr engine::Vec2 kSprayOffset{40.0f, 100.0f};    // the spray's aim
  static constexpr engine::Vec2 kToolCorner{45.97f, 76.8f};     // where spray and sponge wait
  static constexpr engine::Vec2 kDusterHome{722.93f, 388.8f};
  static constexpr engine::Vec2 kBatteryHome{576.0f, 187.2f};
  static constexpr engine::Vec2 kNextOnScreen{859.92f, 514.4f};

  // Scheduled members with work of their own (the trace names them).
  void TrashZorder_Decrease(float);
  void CheatZorder_Decrease(float);

  engine::ProgressTimer* stageBar(int number) const { return bars_.bar(number); }
  const common::DragGroup& trash() const { return trash_; }
  const common::DragGroup& papers() const { return papers_; }

  Classroom_Cleaning() = default;

 protected:
  void runEffects() override;

 private:
  static const TouchRow kTouchRows[];

  // ---- construction, in the order of init() ----
  void buildRooms();
  void buildWallItems();
  void buildBoard();
  void buildFloor();
  void buildTrash();
  void buildPopUps();
  void buildHitSprites() override;
  void bindTools() override;
  void bindFloorTools();  // the vacuum and the scrubbing machine
  void bindBoardTools();  // the duster, the spray and the sponge
  void bindRepairTools();  // the screw, hammer, battery, new paper and pin
  void scheduleOpening() override;

  // ---- litter, vacuum, floor machine (0 .. 5) ----
  void pickTrash(engine::Vec2 p);
  void carryTrash(engine::Vec2 p);
  void closeTrashWhenAllIn(engine::Vec2 p);
  void returnTrash(engine::Vec2 p);
  void vacuumFloor(engine::Vec2 p);
  void sparkleCleanVacuumPatches(engine::Vec2 p);
  void sparkleCleanFloorPatches(engine::Vec2 p);
  void finishVacuumWhenBarFull(engine::Vec2 p);
  void scrubFloor(engine::Vec2 p);
  void finishFloorWhenBarFull(engine::Vec2 p);
  void putPickImageAway();
  void startMachine();
  void stopMachine();
  // ---- blackboard (6 .. 12) ----
  void wipeChalk(engine::Vec2 p);
  void finishDusterWhenBarFull(engine::Vec2 p);
  void sprayBoard(engine::Vec2 p);
  void soakArea(size_t area);
  void finishSprayWhenBarFull(engine::Vec2 p);
  void scrubBoard(engine::Vec2 p);
  void finishSpongeWhenBarFull(engine::Vec2 p);
  // ---- repairs and notice board (13 .. 32) ----
  void tapDamagedSpot(engine::Vec2 p);
  void tapPanel(engine::Vec2 p);
  void placeScrew();
  void hammerScrew();
  void mendRoom();
  void tapWallClock(engine::Vec2 p);
  void placeBattery();
  void tapNoticeBoard(engine::Vec2 p);
  void bringPapersIn();
  void pickPapers(engine::Vec2 p);
  void carryPapers(engine::Vec2 p);
  void closePapersWhenAllIn(engine::Vec2 p);
  void returnPapers(engine::Vec2 p);
  void placeNewPaper();
  void pinNewPaper();
  void putUpTidyBoard();

  // rooms and wall
  engine::Sprite *damagedRoom_ = nullptr, *repairedRoom_ = nullptr;
  engine::Sprite *wallClock_ = nullptr, *wallBoard_ = nullptr, *tidyBoard_ = nullptr;
  // blackboard
  std::array<engine::Sprite*, kBoardAreas> areas_{};
  std::array<engine::Sprite*, kDrops> drops_{};
  std::array<engine::Node*, kBoardAreas> sprayPointers_{}, spongePointers_{};
  engine::Sprite *sprayBottle_ = nullptr, *sponge_ = nullptr, *boardDust_ = nullptr;
  engine::Sprite *duster_ = nullptr, *dusterInUse_ = nullptr;
  engine::ParticleSystem *sprayMist_ = nullptr, *spongeBubbles_ = nullptr;
  common::HeldTool dusterTool_, sprayTool_, spongeTool_;
  common::RubStage chalk_, spraying_, boardScrub_;
  // floor
  std::array<engine::Node*, kFloorPatches> floorPatches_{};
  std::array<engine::Node*, kFloorPatches> floorPointers_{};
  std::array<engine::Sprite*, 3> machine_{};
  std::array<engine::Node*, kVacuumPatches> vacuumPatches_{};
  std::array<engine::Node*, kVacuumPatches> vacuumPointers_{};
  engine::Sprite *pickImage_ = nullptr, *vacuum_ = nullptr;
  common::HeldTool vacuumTool_, machineTool_;
  common::RubStage vacuuming_, scrubbing_;
  // litter
  common::Bin bin_;
  common::DragGroup trash_;
  // wall repair
  engine::Layer* zoomPopUp_ = nullptr;
  engine::Sprite *zoomBackdrop_ = nullptr, *panel_ = nullptr, *screwMarker_ = nullptr;
  engine::Sprite *screw_ = nullptr, *drivenScrew_ = nullptr, *hammer_ = nullptr;
  common::HeldTool screwTool_, hammerTool_;
  // wall clock
  engine::Sprite *clockBackdrop_ = nullptr, *clockPopUp_ = nullptr;
  engine::Sprite *lyingBattery_ = nullptr, *battery_ = nullptr;
  common::HeldTool batteryTool_;
  // notice board
  engine::Layer* noticePopUp_ = nullptr;
  engine::Sprite *popUpBoard_ = nullptr, *paperBinBack_ = nullptr, *paperBinFront_ = nullptr;
  common::DragGroup papers_;
  engine::Sprite *newPaper_ = nullptr, *paperMarker_ = nullptr;
  engine::Sprite *pin_ = nullptr, *stuckPin_ = nullptr;
  common::HeldTool newPaperTool_, pinTool_;
  // hit sprites
  engine::Sprite *nozzleHit_ = nullptr, *machineHit_ = nullptr, *sprayHit_ = nullptr;
  engine::Sprite *batteryHit_ = nullptr, *zoomHit_ = nullptr;
  engine::ParticleSystem* burst_ = nullptr;  // the latest "View_Endk.plist"
};
