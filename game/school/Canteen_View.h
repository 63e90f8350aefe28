#pragma once
// The canteen activity (School level 5): clear the hall (dishes, tissues and cloths into the tub),
// move the tables aside and mop the floor, bring the tables back and lay them (cloths with a
// pattern, dishes, tissues), mend the flower pot, then wash five plates at the washbasin, rinse
// them and put them in the rack. The step number says what the scene waits for; the item groups
// keep the drag states (0 waiting, 1 held, 2 placed, 3 closed).
#include <array>

#include "common/ActivityLayer.h"
#include "common/Mechanics.h"
#include "common/SceneFrame.h"
#include "common/StageBars.h"
#include "engine/engine.h"

class Canteen_View : public common::ActivityLayer {
 public:
  static engine::Scene* createScene();
  bool init() override;
  ~Canteen_View() override = default;

  // ---- scheduled members with logic of their own (the trace names them) ----
  void TrashZorder_Decrease(float);    // dirty dishes back to z 10..19
  void TrashZorder_2_Decrease(float);  // dirty cloths z 10..12, dirty tissues z 13, 14
  void PotZorder_Decrease(float);      // pot pieces back to z 10
  void WashbasinPlates_Zorder(float);  // basin water z 20, washed plates 5..1 at z 19..15
  void PotDirtParticle_Method(float);  // sparkle over the mended pot
  void Dustbin_Particle(float);        // sparkle over the tub

  static constexpr int kPlates = 5;
  static constexpr int kBubblesPerPlate = 8;
  static constexpr int kFloorDusts = 10;

  // What tests and tools read.
  engine::ProgressTimer* stageBar(int number) const { return bars_.bar(number); }
  const std::array<int, 4>& tableClothPatterns() const { return clothPatterns_; }

  Canteen_View() = default;

 protected:
  void touchBegan(engine::Vec2 p) override;
  void touchMoved(engine::Vec2 p) override;
  void touchEnded(engine::Vec2 p) override;
  void keyReleased() override;
  void showHint() override;
  void runEffects() override;

 private:
  using Block = void (Canteen_View::*)(engine::Vec2);
  struct StepBlock {
    int step;
    Block run;
  };
  static const StepBlock kBeganBlocks[];
  static const StepBlock kMovedBlocks[];
  static const StepBlock kEndedBlocks[];
  void runBlocks(const StepBlock* blocks, size_t count, engine::Vec2 p);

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
  void buildHitSprites();
  void scheduleOpening();

  // ---- hall clearing (steps 0, 1) ----
  void pickDirtyDish(engine::Vec2 p);
  void pickDirtyTissueOrCloth(engine::Vec2 p);
  void dragDirtyDishes(engine::Vec2 p);
  void dragDirtyTissuesAndCloths(engine::Vec2 p);
  void tubReaction();
  void sendDirtyItemsHome();
  // ---- tables aside, detergent, mop (502 .. 8) ----
  void tapTable1Aside(engine::Vec2 p);
  void tapTable2Aside(engine::Vec2 p);
  void pickDetergent(engine::Vec2 p);
  void dragDetergent(engine::Vec2 p);
  void returnDetergent(engine::Vec2 p);
  void pickMop(engine::Vec2 p);
  void dragMopToBucket(engine::Vec2 p);
  void returnMop(engine::Vec2 p);
  void pickMopInBucket(engine::Vec2 p);
  void mopFloor(engine::Vec2 p);
  void releaseMop(engine::Vec2 p);
  void wipeCleanDusts();
  void finishFloorWhenBarFull();
  // ---- tables back, cloths, pattern, dishes, tissues, pot (9 .. 26) ----
  void tapTable1Back(engine::Vec2 p);
  void tapTable2Back(engine::Vec2 p);
  void tapClothPile(engine::Vec2 p);
  bool dragLaidCloths(engine::Vec2 p);
  void finishClothsWhenAllLaid();
  void tapTray(engine::Vec2 p);
  void choosePattern(int pattern);
  void pageTray(bool toSecondPage);
  void tapDone();
  void tapDishOrTissueThumb(engine::Vec2 p);
  bool dragTableware(engine::Vec2 p);
  void landTableware(size_t item, size_t spot);
  void finishTablewareWhenAllSet();
  void tapBrokenPot(engine::Vec2 p);
  void pickPotPieces(engine::Vec2 p);
  void dragPotPieces(engine::Vec2 p);
  void finishPotWhenMended();
  void returnPotPieces();
  // ---- washbasin (27 .. 74) ----
  void openWashbasin(engine::Vec2 p);
  void pickLiquidBottle(engine::Vec2 p);
  void dragLiquidBottle(engine::Vec2 p);
  void returnLiquidBottle(engine::Vec2 p);
  void pickSponge(engine::Vec2 p);
  void rubPlate(engine::Vec2 p);
  void returnSponge(engine::Vec2 p);
  void finishPlateWhenBarFull(int plate);
  void openTap(engine::Vec2 p);
  void closeTap(engine::Vec2 p);
  void pickWashedPlate(engine::Vec2 p);
  void dragWashedPlate(engine::Vec2 p);
  void returnWashedPlate(engine::Vec2 p);
  void closeWashbasin(engine::Vec2 p);

  int plateOfWashStep() const;  // 0..4 for the steps 30..59
  int plateOfRackStep() const;  // 0..4 for the steps 63..72 (plate 5 first)

  // ---- frame ----
  common::TopBar topBar_;
  common::StageBars bars_;
  engine::Sprite* innerNext_ = nullptr;

  // ---- hall ----
  engine::Sprite* brokenPot_ = nullptr;
  engine::Sprite* mendedPot_ = nullptr;
  std::array<engine::Node*, kFloorDusts> dusts_{};
  std::array<engine::ParticleSystem*, kFloorDusts> dustSparkles_{};
  engine::Sprite* table1_ = nullptr;
  engine::Sprite* table2_ = nullptr;
  engine::Sprite* tubBack_ = nullptr;
  engine::Sprite* tubFront_ = nullptr;
  common::DragGroup dirtyDishes_;         // dishes 1..10
  common::DragGroup dirtyTissuesCloths_;  // tissue 1, 2, cloth 1, 2, 3
  engine::ParticleSystem* bucketParticle_ = nullptr;
  engine::Sprite* mopBucket_ = nullptr;
  engine::Sprite* drop_ = nullptr;
  engine::Sprite* bucketFoam_ = nullptr;
  engine::Sprite* detergent_ = nullptr;
  engine::Sprite* mop1_ = nullptr;
  engine::Sprite* mop2_ = nullptr;
  engine::Sprite* mopBucketHit_ = nullptr;
  engine::Sprite* mopHeadHit_ = nullptr;
  common::LoopSound mopRub_;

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
  std::array<engine::ParticleSystem*, 6> spotSparkles_{};  // dish spot 1..4, tissue spot 1, 2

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
  std::array<std::array<engine::Sprite*, kBubblesPerPlate>, kPlates> bubbles_{};
  engine::Sprite* liquidBottle_ = nullptr;
  engine::Sprite* liquidDrop_ = nullptr;
  engine::Sprite* sponge_ = nullptr;
  engine::Sprite* basinWater_ = nullptr;
  engine::ParticleSystem* tapParticle_ = nullptr;
  engine::Sprite* rackHit_ = nullptr;
  int waterSoundId_ = 0;
};
