#pragma once
// School level 1: wash the school bus, mend its window and tyre, tidy and clean its interior, stitch
// a seat and fill the tank. Every node of the activity is built in init(); the step number decides
// which object answers a touch.
#include <array>

#include "common/ActivityLayer.h"
#include "common/Mechanics.h"
#include "common/SceneFrame.h"
#include "common/StageBars.h"

class Bus_View : public common::ActivityLayer {
 public:
  static engine::Scene* createScene();
  bool init() override;

  static constexpr int kTag = 1300;
  static constexpr int kFoamCount = 335;
  // 100 / 335: one foam sprite's share of the foam and rinse bars.
  static constexpr double kFoamIncrement = 0.298507462686567;

  // Scheduled members (the trace names them).
  void FuelMeter_Method(float);
  void TrashZorder_Decrease(float);
  void Dustbin_Particle(float);
  void ViewEnd_Particle(float);

 protected:
  void touchBegan(engine::Vec2 p) override;
  void touchMoved(engine::Vec2 p) override;
  void touchEnded(engine::Vec2 p) override;
  void keyReleased() override;
  void runEffects() override;

 private:
  // One rub-to-fade stage of the interior.
  struct WipeStage {
    int waiting = 0, held = 0, next = 0;  // step numbers: tool waiting, tool held, stage done
    engine::Sprite* tool = nullptr;
    const char* rubSound = nullptr;
    common::LoopSound* sound = nullptr;
    engine::Sprite* head = nullptr;  // the hidden hit sprite that rubs, at touch + headOffset
    engine::Vec2 headOffset{};
    std::vector<engine::Node*> patches{};
    std::vector<engine::Node*> pointers{};
    int bar = 0;
    double increment = 0.0;
    bool patchesSparkle = false;  // a patch rubbed down to 10 fires its sparkle and leaves
    uint8_t endOpacity = 11;      // every patch's opacity when the stage ends
    engine::Vec2 home{}, returnPoint{};  // where a release sends the tool; where the stage end does
    engine::Sprite* nextTool = nullptr;
    engine::Vec2 nextToolHome{};
    std::vector<engine::Node*> nextPointers{};
    float nextPointersDelay = 0.0f;
    bool frameComesBack = false;
    float effectDelay = 0.0f, hintDelay = 0.0f;
    std::vector<engine::Vec2> patchHomes{};  // filled from the patches
  };

  void buildBusOutside();
  void buildWindow();
  void buildTopBar();
  void buildWash();
  void buildTyrePopUp();
  void buildInterior();
  void buildFuelCloseUp();
  void buildInteriorStages();
  void buildSeatCloseUp();
  void buildHitSprites();
  void buildWipeStages();

  // touch-began blocks
  void washBegan(engine::Vec2 p);
  void windowAndTyreBegan(engine::Vec2 p);
  void interiorBegan(engine::Vec2 p);
  void seatAndFuelBegan(engine::Vec2 p);
  void pump(int number);
  // touch-moved blocks
  void pourBottle(engine::Vec2 p);
  void dipSponge(engine::Vec2 p);
  void growFoam(engine::Vec2 p);
  void testFoamDone();
  void rinseFoam(engine::Vec2 p);
  void testRinseDone();
  void fitPane(engine::Vec2 p);
  void carryTrash(engine::Vec2 p);
  void rubStage(WipeStage& stage, engine::Vec2 p);
  void sparklePatches(WipeStage& stage);
  void testStageDone(WipeStage& stage);
  void placeNeedle(engine::Vec2 p);
  void fillFuel(engine::Vec2 p);
  void testFuelDone();
  // touch-ended blocks
  void washEnded();
  void returnTrash();

  void stitch(int waiting);

  common::TopBar topBar_;
  common::StageBars bars_;
  std::array<engine::Sprite*, 11> hit_{};  // 1-based

  // bus outside
  engine::Sprite *busBack_ = nullptr, *puncturedTyre_ = nullptr, *tyre_ = nullptr;
  engine::Sprite *busBody_ = nullptr, *fuelFlap_ = nullptr, *dirt_ = nullptr;
  engine::Sprite* innerNext_ = nullptr;
  // wash
  engine::ParticleSystem* bucketParticle_ = nullptr;
  engine::Sprite *bucket_ = nullptr, *soapDrop_ = nullptr, *bucketFoam_ = nullptr, *bottle_ = nullptr;
  std::array<engine::Sprite*, kFoamCount> foam_{};
  engine::Sprite *spongeThumb_ = nullptr, *sponge_ = nullptr;
  engine::Sprite *showerThumb_ = nullptr, *showerHead_ = nullptr;
  engine::ParticleSystem* waterPipe_ = nullptr;
  common::LoopSound water_;
  // window and tyre
  engine::Sprite *toolPanel_ = nullptr, *glassBack_ = nullptr, *ball_ = nullptr;
  engine::Sprite *glassFront_ = nullptr, *pane_ = nullptr;
  engine::Sprite *darkCover_ = nullptr, *tyrePopUp_ = nullptr;
  std::array<engine::Sprite*, 5> tyreFrame_{};
  engine::Sprite *airPipe_ = nullptr, *compressor_ = nullptr, *pumping_ = nullptr;
  // interior
  engine::Layer* interior_ = nullptr;
  engine::Sprite* interiorBackground_ = nullptr;
  std::array<engine::Sprite*, 2> seatTear_{};
  std::array<engine::Sprite*, 3> glassDust_{}, glassPointer_{};
  engine::Sprite* floorDust_ = nullptr;
  std::array<engine::Sprite*, 2> web_{}, webPointer_{}, seatDust_{}, seatPointer_{};
  engine::Sprite *seatBrush_ = nullptr, *webBrush_ = nullptr, *mop_ = nullptr, *glassTool_ = nullptr;
  engine::Sprite *binBack_ = nullptr, *binFront_ = nullptr;
  common::DragGroup trash_;
  common::LoopSound webSound_, seatSound_, mopSound_, towelSound_;
  std::vector<WipeStage> wipes_;
  // seat close-up
  engine::Sprite *seatCover_ = nullptr, *seatPopUp_ = nullptr, *needle_ = nullptr;
  std::array<engine::Sprite*, 7> stitchFrame_{};
  // fuel close-up
  engine::Sprite* fuelCover_ = nullptr;
  engine::Layer* fuelLayer_ = nullptr;
  engine::Sprite *fuelPopUp_ = nullptr, *closedCap_ = nullptr, *openCap_ = nullptr;
  engine::Sprite *fuelPipe_ = nullptr, *gaugeBack_ = nullptr, *gaugeNeedle_ = nullptr;
  engine::Sprite* gaugeFront_ = nullptr;
  common::LoopSound oil_;
};
