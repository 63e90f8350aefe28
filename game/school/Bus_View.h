#pragma once
// School level 1: wash the school bus, mend its window and tyre, tidy and clean its interior, stitch
// a seat and fill the tank. Every node of the activity is built in init(); the step number decides
// which object answers a touch.
#include <array>
#include <cstdint>

#include "school/SchoolActivity.h"
#include "common/DragGroup.h"
#include "common/Props.h"

class Bus_View : public school::SchoolActivity {
 public:
  // The step number's values, in the order the activity goes through them.
  enum Step : int {
    BottleWaits = 0,
    BottleHeld = 1,
    SpongeThumbWaits = 2,
    SpongeThumbHeld = 3,
    SpongeDipping = 4,
    SpongeWaits = 5,
    Foaming = 6,
    ShowerWaits = 7,
    Rinsing = 8,
    Rinsed = 9,
    BallWaits = 10,
    PaneWaits = 11,
    PaneHeld = 12,
    PaneFitting = 13,
    TyreWaits = 14,
    Pump1Waits = 15,
    Pump1Done = 16,
    Pump2Waits = 17,
    Pump2Done = 18,
    Pump3Waits = 19,
    Pump3Done = 20,
    Pump4Waits = 21,
    Pump4Done = 22,
    InsideWaits = 23,
    GoingInside = 24,
    TrashWaits = 25,
    WebBrushWaits = 26,
    WebBrushHeld = 27,
    SeatBrushWaits = 28,
    SeatBrushHeld = 29,
    MopWaits = 30,
    MopHeld = 31,
    GlassToolWaits = 32,
    GlassToolHeld = 33,
    Wiped = 34,
    TearWaits = 35,
    NeedleWaits = 36,
    NeedleHeld = 37,
    NeedleOnTear = 38,
    Stitch1Waits = 39,
    Stitching1 = 40,
    Stitch2Waits = 41,
    Stitching2 = 42,
    Stitch3Waits = 43,
    Stitching3 = 44,
    Stitch4Waits = 45,
    Stitching4 = 46,
    Stitch5Waits = 47,
    SeatMended = 480,
    GoingOutside = 48,
    FuelFlapWaits = 49,
    FuelCapWaits = 500,
    FuelPipeWaits = 50,
    FuelPipeHeld = 51,
    Finished = 52,
  };

  static engine::Scene* createScene();
  bool init() override;

  static constexpr int kTag = 1300;
  static constexpr int kFoamCount = 335;
  static constexpr int kTrashCount = 7;
  // 100 / 335: one foam sprite's share of the foam and rinse bars.
  static constexpr double kFoamIncrement = 0.298507462686567;

  // Places the tests and tools read.
  static const engine::Vec2 kTrashHome[kTrashCount];
  static constexpr engine::Vec2 kBucketMouth{94.65f, 166.8f};      // the bottle and sponge land here
  static constexpr engine::Vec2 kWindowAt{713.01f, 439.2f};         // the new pane lands here
  static constexpr engine::Vec2 kStitchTargetAt{463.32f, 373.2f};   // the needle lands here
  static constexpr engine::Vec2 kFuelNozzleOffset{-90.0f, 150.0f};  // from the finger
  static constexpr engine::Vec2 kFuelInlet{663.44f, 331.2f};
  static constexpr engine::Vec2 kShowerJetOffset{120.0f, 80.0f};
  static constexpr engine::Vec2 kNextOnScreen{969.92f, 574.0f};  // the top bar's Next at the end

  // One rub stage of the interior: the tool (waiting at `tool.waits`), what it rubs, its bar and
  // what the stage's end hands over to. Each increment is 100 / (245 x patches), so that the bar
  // would reach 100 % when every patch had gone from 255 down to 10.
  struct WipeRow {
    common::ToolRow tool;
    engine::Vec2 parkedAt;  // where the tool waits off screen until its stage
    common::RubRow rub;
    bool patchesSparkle;  // a patch rubbed down to 10 fires its sparkle and leaves
    uint8_t endOpacity;   // every patch's opacity when the stage ends
    engine::Vec2 returnPoint;  // where the stage end sends the tool before it leaves
    float nextPointersDelay;
    bool frameComesBack;
    float effectDelay, hintDelay;
    int next;  // the step the stage's end sets at once
  };
  // The four interior stages, in order: webs, seat dust, floor, glass.
  static const WipeRow kWipes[4];

  // Scheduled members (the trace names them).
  void FuelMeter_Method(float);
  void TrashZorder_Decrease(float);
  void ViewEnd_Particle(float);

 private:
  static const TouchRow kTouchRows[];

  void buildBusOutside();
  void buildWindow();
  void buildWash();
  void buildTyrePopUp();
  void buildInterior();
  void buildFuelCloseUp();
  void buildInteriorStages();
  void buildSeatCloseUp();
  void buildHitSprites() override;
  void bindTools() override;
  void scheduleOpening() override;

  // exterior wash
  void pourBottle();
  void dipSponge();
  void growFoam(engine::Vec2 p);
  void testFoamDone(engine::Vec2 p);
  void rinseFoam(engine::Vec2 p);
  void testRinseDone(engine::Vec2 p);
  // window and tyre
  void knockBallOut(engine::Vec2 p);
  void fitPane();
  void openTyre(engine::Vec2 p);
  void pumpTyre(engine::Vec2 p);
  // interior
  void goInside(engine::Vec2 p);
  void pickTrash(engine::Vec2 p);
  void carryTrash(engine::Vec2 p);
  void returnTrash(engine::Vec2 p);
  void pickWipeTool(engine::Vec2 p);
  void wipeInterior(engine::Vec2 p);
  void releaseWipeTool(engine::Vec2 p);
  void finishWipe(size_t stage);
  size_t wipeStage() const;
  // seat and fuel
  void openSeat(engine::Vec2 p);
  void placeNeedle();
  void stitch(engine::Vec2 p);
  void finishSeat(engine::Vec2 p);
  void goOutside(engine::Vec2 p);
  void openFuelFlap(engine::Vec2 p);
  void openFuelCap(engine::Vec2 p);
  void fillFuel(engine::Vec2 p);
  void testFuelDone(engine::Vec2 p);
  void showFuel();

  std::array<engine::Sprite*, 11> hit_{};  // 1-based

  // bus outside
  engine::Sprite *busBack_ = nullptr, *puncturedTyre_ = nullptr, *tyre_ = nullptr;
  engine::Sprite *busBody_ = nullptr, *fuelFlap_ = nullptr, *dirt_ = nullptr;
  engine::Sprite* innerNext_ = nullptr;
  // wash
  common::Bucket bucket_;
  engine::Sprite* bottle_ = nullptr;
  std::array<engine::Sprite*, kFoamCount> foam_{};
  engine::Sprite *spongeThumb_ = nullptr, *sponge_ = nullptr;
  engine::Sprite *showerThumb_ = nullptr, *showerHead_ = nullptr;
  engine::ParticleSystem* waterPipe_ = nullptr;
  common::HeldTool bottleTool_, spongeFromThumb_, spongeInBucket_, shower_;
  common::RubStage foaming_, rinsing_;
  // window and tyre
  engine::Sprite *toolPanel_ = nullptr, *glassBack_ = nullptr, *ball_ = nullptr;
  engine::Sprite *glassFront_ = nullptr, *pane_ = nullptr;
  common::HeldTool paneTool_;
  engine::Sprite *darkCover_ = nullptr, *tyrePopUp_ = nullptr;
  std::array<engine::Sprite*, 5> tyreFrame_{};
  engine::Sprite *airPipe_ = nullptr, *compressor_ = nullptr, *pumping_ = nullptr;
  // interior
  engine::Layer* interior_ = nullptr;
  engine::Sprite* interiorBackground_ = nullptr;
  std::array<engine::Sprite*, 2> seatTear_{};
  std::array<engine::Sprite*, 3> glassDust_{};
  engine::Sprite* floorDust_ = nullptr;
  std::array<engine::Sprite*, 2> web_{}, seatDust_{};
  // The four rub stages of the interior, in order: webs, seat dust, floor, glass.
  std::array<engine::Sprite*, 4> wipeTool_{};  // web brush, seat brush, mop, glass tool
  std::array<std::vector<engine::Node*>, 4> wipePointers_;  // the pointers over each stage's patches
  common::Bin bin_;
  common::DragGroup trash_;
  std::array<common::HeldTool, 4> wipeTools_;
  std::array<common::RubStage, 4> wipes_;
  // seat close-up
  engine::Sprite *seatCover_ = nullptr, *seatPopUp_ = nullptr, *needle_ = nullptr;
  std::array<engine::Sprite*, 7> stitchFrame_{};
  common::HeldTool needleTool_;
  // fuel close-up
  engine::Sprite* fuelCover_ = nullptr;
  engine::Layer* fuelLayer_ = nullptr;
  engine::Sprite *closedCap_ = nullptr, *openCap_ = nullptr;
  engine::Sprite *fuelPipe_ = nullptr, *gaugeBack_ = nullptr, *gaugeNeedle_ = nullptr;
  engine::Sprite* gaugeFront_ = nullptr;
  common::HeldTool fuelTool_;
  common::RubStage fueling_;  // its gauge is the fill the needle shows
};
