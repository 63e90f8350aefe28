#pragma once
// School level 2: the science lab. Seven fires put out with the extinguisher, six pieces of trash
// into the bin, three stains sprayed and wiped away, then the electric box mended in its close-up:
// the cover off, the power off, three cut wires joined and taped, the blown fuse knocked out and a
// new one put in. Every node is built in init(); the step number decides what answers a touch.
#include <array>

#include "school/SchoolActivity.h"
#include "common/DragGroup.h"
#include "common/Props.h"

class ScienceLab_View : public school::SchoolActivity {
 public:
  // The step number's values, in the order the activity goes through them.
  enum Step : int {
    ExtinguisherWaits = 0,
    ExtinguisherHeld = 1,
    FiresOut = 2,
    TrashWaits = 3,
    SprayWaits = 4,
    SprayHeld = 5,
    WiperWaits = 6,
    WiperHeld = 7,
    StainsDone = 8,
    BoxWaits = 9,
    BoxOpening = 10,
    CoverWaits = 11,
    CoverLeaving = 12,
    SwitchWaits = 13,
    WiresWait = 14,
    TapeWaits = 15,
    TapeHeld = 16,
    FirstTapeDone = 17,
    SecondTapeWaits = 18,
    SecondTapeHeld = 19,
    SecondTapeDone = 20,
    ThirdTapeWaits = 21,
    ThirdTapeHeld = 22,
    ThirdTapeDone = 23,
    OldFuseWaits = 24,
    OldFuseLoosened = 25,
    OldFuseWaitsAgain = 26,
    NewFuseWaits = 27,
    NewFuseHeld = 28,
    Repaired = 29,
  };

  static engine::Scene* createScene();
  bool init() override;

  static constexpr int kTag = 300;
  static constexpr int kFires = 7;
  static constexpr int kTrashCount = 6;
  static constexpr int kStains = 3;
  static constexpr int kWires = 3;

  // The three stage bars, in build order.
  enum Bar : int { FireBar = 1, StainBar, WiperBar };
  // What one touch adds to each bar (added to the float percentage in double precision).
  static constexpr double kFireShare = 0.972644376899696;   // 100 / 102.8125
  static constexpr double kStainShare = 0.239885057471264;  // not 100 / 435
  static constexpr double kWiperShare = 0.272108843537415;  // 100 / 367.5

  // ---- places the tests read ----
  // clang-format off
  static constexpr engine::Vec2 kFireAt[kFires] = {
      {279.436523f, 161.000229f}, {269.521027f, 474.200317f}, {690.478943f, 494.600403f},
      {668.845154f, 222.200272f}, {415.549255f, 137.000214f}, {652.619751f, 110.600189f},
      {882.479065f, 176.60022f}};
  static constexpr engine::Vec2 kTrashHome[kTrashCount] = {
      {455.211243f, 134.400192f}, {700.394409f, 222.000259f}, {687.774719f, 105.600189f},
      {346.140778f, 153.600204f}, {932.056519f, 165.60022f}, {602.14093f, 248.400223f}};
  static constexpr engine::Vec2 kStainAt[kStains] = {
      {361.464722f, 220.800217f}, {769.802917f, 160.800201f}, {549.859131f, 206.400208f}};
  static constexpr engine::Vec2 kUpperHandleAt[kWires] = {
      {443.49292f, 499.200348f}, {538.140869f, 508.800385f}, {515.605652f, 444.000336f}};
  static constexpr engine::Vec2 kLowerHandleAt[kWires] = {
      {426.36618f, 266.400269f}, {549.859131f, 255.60025f}, {524.61969f, 318.000305f}};
  // clang-format on
  // Where the working hit sprites stand from the finger.
  static constexpr engine::Vec2 kNozzleOffset{220.0f, 80.0f};  // the extinguisher's jet
  static constexpr engine::Vec2 kSprayOffset{120.0f, 65.0f};   // the spray bottle's aim
  static constexpr engine::Vec2 kWiperOffset{-70.0f, -150.0f};
  static constexpr engine::Vec2 kTapeOffset{60.0f, 0.0f};
  static constexpr engine::Vec2 kNextOnScreen{859.915649f, 604.400452f};
  static constexpr engine::Vec2 kBurstAt{512.901428f, 384.0f};

  // Scheduled members with work of their own (the trace names them).
  void TrashZorder_Decrease(float);
  void ViewEnd_Particle(float);

  engine::ProgressTimer* stageBar(int number) const { return bars_.bar(number); }
  const common::DragGroup& trash() const { return trash_; }
  const common::DragGroup& wireHandles() const { return handles_; }

  ScienceLab_View() = default;

 private:
  static const TouchRow kTouchRows[];

  // ---- construction, in the order of init() ----
  void buildStainsAndTools();
  void buildTrash();
  void buildFires();
  void buildExtinguisher();
  void buildElectricBox();
  void buildWireHandles();
  void buildHitSprites() override;
  void bindTools() override;
  void scheduleOpening() override;

  // ---- fire and trash (0 .. 3) ----
  void sprayFires(engine::Vec2 p);
  void putOutReachedFires(engine::Vec2 p);
  void finishFiresWhenBarFull(engine::Vec2 p);
  void clearFiresForTrash();
  void pickTrash(engine::Vec2 p);
  void carryTrash(engine::Vec2 p);
  void closeTrashWhenAllIn(engine::Vec2 p);
  void returnTrash(engine::Vec2 p);
  // ---- stains (4 .. 8) ----
  void sprayStains(engine::Vec2 p);
  void finishSprayWhenBarFull(engine::Vec2 p);
  void wipeStains(engine::Vec2 p);
  void sparkleWipedStains(engine::Vec2 p);
  void finishWiperWhenBarFull(engine::Vec2 p);
  // ---- electric box (9 .. 29) ----
  void tapElectricBox(engine::Vec2 p);
  void tapBoxCover(engine::Vec2 p);
  void tapOnButton(engine::Vec2 p);
  void pickWireEnd(engine::Vec2 p);
  void carryWireEnd(engine::Vec2 p);
  void finishWiringWhenAllJoined(engine::Vec2 p);
  void dropWireEnd(engine::Vec2 p);
  void tapeWire(int pass);
  void tapOldFuse(engine::Vec2 p);
  void tapOldFuseAgain(engine::Vec2 p);
  void placeNewFuse();

  // stains, their tools
  std::array<engine::Sprite*, kStains> stains_{}, rings_{};
  engine::Sprite *sprayBottle_ = nullptr, *wiper_ = nullptr;
  engine::ParticleSystem* sprayMist_ = nullptr;
  common::HeldTool sprayTool_, wiperTool_;
  common::RubStage soaking_, wiping_;
  // trash
  common::Bin bin_;
  common::DragGroup trash_;
  // fires
  std::array<engine::Sprite*, kFires> fires_{};
  std::array<engine::ParticleSystem*, kFires> flames_{}, smokes_{};  // fires 2 and 3: no smoke
  engine::Sprite* extinguisher_ = nullptr;
  engine::ParticleSystem* extinguisherSpray_ = nullptr;
  common::HeldTool extinguisherTool_;
  common::RubStage dousing_;
  common::LoopSound fireLoop_;
  // electric box
  engine::Sprite* electricBox_ = nullptr;
  engine::Layer* boxPopUp_ = nullptr;
  engine::Sprite *onButton_ = nullptr, *offButton_ = nullptr, *oldFuse_ = nullptr;
  std::array<engine::Sprite*, kWires> fullWires_{}, upperHalves_{}, lowerHalves_{};
  std::array<engine::Sprite*, kWires> tapeStrips_{};
  engine::Sprite* boxCover_ = nullptr;
  engine::Sprite *toolPanel_ = nullptr, *tapeThumb_ = nullptr, *newFuse_ = nullptr;
  common::DragGroup handles_;  // upper 1..3, then lower 1..3; a pair placed once joined
  std::array<common::LoopSound, kWires> electricSounds_{};
  common::HeldTool tapeTool_, newFuseTool_;
  // hit sprites
  engine::Sprite *nozzleHit_ = nullptr, *fuseSlot_ = nullptr, *sprayHit_ = nullptr;
  engine::Sprite *wiperHit_ = nullptr, *tapeHit_ = nullptr;
};
