#pragma once
// Home level 7, the Home world's last activity: a garden with a fallen tree is cleared and planted
// one tool at a time (the tree sawn, the stump pulled, the hole filled and flattened, five flowers
// dug out and thrown away, their holes filled, the leaves raked, three rows ploughed, sown, piped
// and watered), then a night turns the garden green. One step number, 0 to 87, drives it all: the
// touch rows and held tools over it, and the tables of what each step brings in (Tool_Come), what
// its hint does (Hand_Hint) and how each stage ends (Tool_End). The stages stand in their own
// files (_tree, _flowers, _planting). There is no Next: the player leaves through the home button
// or the back key.
#include <array>

#include "common/DragGroup.h"
#include "common/HeldTool.h"
#include "common/RubStage.h"
#include "common/SchoolFrame.h"

class Garden_Cleaning : public common::SchoolFrame {
 public:
  enum Step : int {
    SawComes = 0,
    SawWaits = 1,
    SawHeld = 2,
    TreeFalling = 3,
    SawLeaves = 4,
    HolderComes = 5,
    HolderWaits = 6,
    HolderHeld = 7,
    StumpLifted = 8,
    CartComes = 9,
    Load1Waits = 10,
    Load1Held = 11,
    Load1Tipped = 12,
    Load2Waits = 13,
    Load2Held = 14,
    Load2Tipped = 15,
    Load3Waits = 16,
    Load3Held = 17,
    Load3Tipped = 18,
    SmootherWaits = 19,
    Smoothing = 20,
    SandLevel = 21,
    DiggerComes = 22,
    DiggerWaits = 23,
    DiggerHeld = 24,
    Digging = 25,
    BinComes = 26,
    LidWaits = 27,
    FlowerDue = 28,
    FlowerWaits = 29,
    FlowerHeld = 30,
    FlowerDropped = 31,
    FillerComes = 32,
    FillerResting = 33,
    FillerWaits = 34,
    FillerHeld = 35,
    Filling = 36,
    RakeComes = 37,
    RakeResting = 38,
    RakeWaits = 39,
    Raking = 40,
    LeavesRaked = 41,
    PloughComes = 42,
    Row1Resting = 43,
    Row1Waits = 44,
    Row1Ploughing = 45,
    Row2Resting = 46,
    Row2Waits = 47,
    Row2Ploughing = 48,
    Row3Resting = 49,
    Row3Waits = 50,
    Row3Ploughing = 51,
    RowsPloughed = 52,
    SeedBoxComes = 53,
    SeedBoxArriving = 54,
    SeedBoxWaits = 55,
    Sowing = 56,
    AllSown = 57,
    Pipe1Comes = 58,
    Pipe1Arriving = 59,
    Pipe1Waits = 60,
    Pipe1Held = 61,
    Pipe1Placed = 62,
    Pipe2Comes = 63,
    Pipe2Arriving = 64,
    Pipe2Waits = 65,
    Pipe2Held = 66,
    Pipe2Placed = 67,
    Pipe3Comes = 68,
    Pipe3Arriving = 69,
    Pipe3Waits = 70,
    Pipe3Held = 71,
    Pipe3Placed = 72,
    Spot1Due = 73,
    Spot1Waits = 74,
    Spot2Due = 75,
    Spot2Waits = 76,
    Spot3Due = 77,
    Spot3Waits = 78,
    RowsWatered = 79,
    ClockComes = 80,
    NightFalls = 81,
    ClockStarts = 82,
    ClockRunning = 83,
    ClockGone = 84,
    PipesLeave = 85,
    Finish = 86,
    Finished = 87,
  };

  static engine::Scene* createScene();
  bool init() override;

  static constexpr int kTag = 2000;
  static constexpr int kSpots = 5;
  static constexpr int kLeaves = 10;
  static constexpr int kSeeds = 21;
  static constexpr int kPipes = 3;

  // Places the tests read.
  static const engine::Vec2 kFlowerAt[kSpots];
  static const engine::Vec2 kHeapAt[kSpots];
  static const engine::Vec2 kLeafAt[kLeaves];
  static const engine::Vec2 kSeedAt[kSeeds];
  static const engine::Vec2 kSpotAt[kPipes];
  static const float kRowY[kPipes];
  static constexpr engine::Vec2 kRowStart{38.0f, 350.0f};
  // Where the finger's rectangle stands from the touch in each tool stage.
  static constexpr engine::Vec2 kHolderGrip{31.0f, 61.0f};
  static constexpr engine::Vec2 kRakeTeeth{-26.0f, -140.0f};
  static constexpr engine::Vec2 kPloughBlade{-140.0f, -96.0f};
  static constexpr engine::Vec2 kSeedSpout{-50.0f, -115.0f};

  // ---- the step functions (they ignore the scheduler's time and read Step_Number as they run) ----
  void Tool_Come(float);
  void Hand_Hint(float);
  void Tool_End(float);
  void Expression_Sound(float);

  // ---- the scene's nodes and state (the tests read them) ----
  engine::Sprite* Icon_Frame = nullptr;
  engine::Sprite* Garden_Wall = nullptr;
  engine::Sprite* Green_Garden = nullptr;
  engine::Sprite* Yellow_Garden = nullptr;
  engine::Sprite* Yellow_Cut_Garden = nullptr;
  engine::Sprite* Progress_Panel = nullptr;
  engine::ProgressTimer* Progress_Bar = nullptr;
  engine::Sprite* Tree_Top = nullptr;
  engine::Sprite* Tree_Bottom = nullptr;
  engine::Sprite* Saw_Panel = nullptr;
  engine::Sprite* Saw = nullptr;
  engine::Sprite* Hit_Sprite = nullptr;
  engine::Sprite* Dot_Line = nullptr;
  engine::Sprite* Tree_Holder = nullptr;
  engine::Sprite* Hole_Sand_Fill = nullptr;
  engine::Sprite* Hole_Part = nullptr;
  engine::Sprite* Cart_Sand = nullptr;
  engine::Sprite* Cart = nullptr;
  engine::Sprite* Cart_Wheel = nullptr;
  engine::Sprite* Hole_Tool = nullptr;
  engine::Sprite* Sand_Pour = nullptr;
  std::array<engine::Sprite*, kSpots> Flower{};
  std::array<engine::Sprite*, kSpots> Hole{};
  std::array<engine::Sprite*, kSpots> Hole_Sand{};
  std::array<engine::Sprite*, kSpots> Sand{};
  std::array<engine::Sprite*, kLeaves> Leaf{};
  std::array<engine::Sprite*, kLeaves> Rake_Leaf{};
  engine::Sprite* Dust_Bin_Back = nullptr;
  engine::Sprite* Dust_Bin_Front = nullptr;
  engine::Sprite* Dust_Bin_Lid = nullptr;
  engine::Sprite* Leaf_Tool = nullptr;
  engine::Sprite* Leaf_Tool_Front = nullptr;
  engine::Sprite* Farming_Tool = nullptr;
  std::array<engine::ProgressTimer*, kPipes> Farming_Line{};
  engine::Sprite* Farmer_Dot_Line = nullptr;
  engine::Sprite* Fertilizer = nullptr;
  engine::Sprite* Seed_Box = nullptr;
  std::array<engine::Sprite*, kSeeds> Seed_Sprite{};
  std::array<engine::Sprite*, kPipes> Pipe_Piece{};
  engine::Sprite* Night_Dark_Light = nullptr;
  engine::Sprite* Clock_Body = nullptr;
  engine::Sprite* Clock_Hour_Hand = nullptr;
  engine::Sprite* Clock_Minute_Hand = nullptr;
  engine::Sprite* Clock_Cap = nullptr;
  std::array<engine::Sprite*, 4> Decoration_Item{};
  engine::ParticleSystem* Wood_Particle = nullptr;
  std::array<engine::ParticleSystem*, kSpots> Flower_Particle{};
  engine::ParticleSystem* Seed_Pour_Particle = nullptr;
  std::array<engine::ParticleSystem*, 9> Shower_Particle{};
  engine::ParticleSystem* Dust_Particle = nullptr;
  common::LoopSound Tool_Sound_Id;
  common::LoopSound Rub_Sound_Id;
  int Leaves_Raked = 0;
  // Each flower's state (rooted, loose, carried, thrown, its hole filled), shown by its opacity.
  std::array<int, kSpots> Flower_State{};
  bool Rub_Sound_On = false;
  float Plough_X = 0.0f;
  float Plough_Y = 0.0f;
  bool Pointer_Met = false;  // the plough has met the hint hand over its row (its opacity shows it)

  engine::Sprite* hintHand() const { return hint_.node(); }

 private:
  static const TouchRow kTouchRows[];

  // ---- building ----
  void buildGround();
  void buildTreeAndSaw();
  void buildSandTools();
  void buildBinAndRake();
  void buildPlanting();
  void buildNight();
  void buildFrame();

  struct Arrival {
    int step;
    void (Garden_Cleaning::*bring)();
  };
  static constexpr int kStays = -1;
  struct HintStep {
    int step;
    int then = kStays;  // the step the hint moves on to
    void (Garden_Cleaning::*extra)(int step) = nullptr;
  };
  static const Arrival kArrivals[];
  static const HintStep kHintSteps[];

  // How each stage ends (Tool_End runs the row of the step it finds): its own part first (a stage
  // ending by its own part alone has no next step), then the next step, the praise voice (the
  // stages whose items praised themselves have none), the step sparkle, the bar emptied, and the
  // member called after its delay. Each is handed to the layer as its stage-end row.
  static constexpr int kOwnEnd = -1;
  struct StageEndRow {
    int step;
    void (Garden_Cleaning::*own)() = nullptr;
    int next = kOwnEnd;
    bool praise = false;
    const char* particle = nullptr;
    engine::Vec2 at{};
    bool emptiesBar = false;
    float after = 0.0f;
    engine::Selector then{};
  };
  static const StageEndRow kStageEnds[];

  // ---- the tools (held tools over the step) ----
  common::HeldTool saw_, holder_, shovel_, smoother_, digger_, filler_, rake_, plough_, seedBox_;
  common::HeldTool pipe1_, pipe2_, pipe3_;
  void bindTool(common::HeldTool& tool, const common::ToolRow& row, engine::Node* node,
                engine::Node* thumb = nullptr);
  void bindTreeTools();
  void bindFlowerTools();
  void bindPlantingTools();
  void letGo(float soundDelay);
  // The flowers carried to the bin: all are loose by then (waiting), held, placed in the bin.
  common::DragGroup flowers_;
  // The flowers dug out and their heaps shovelled back, each once, the first met in a move.
  common::RubStage digging_, filling_;
  // The leaves the rake's teeth gather, each once.
  common::RubStage sawing_;  // the saw along the dotted line, filling the bar
  common::RubStage smoothing_;  // the smoother over the poured sand, filling the bar
  common::RubStage leaves_;
  common::RubStage seeds_;  // the seeds the box's spout sows, each once
  common::RubStage furrow_;  // the plough's blade at the hint hand over its row, filling its bar

  // ---- what each step brings in ----
  void bringSaw();
  void bringHolder();
  void bringCart();
  void bringDigger();
  void bringBin();
  void bringFiller();
  void bringRake();
  void bringPlough();
  void bringSeedBox();
  void bringPipe();
  void clockComes();
  void nightFalls();
  void clockStarts();
  void clockLeaves();
  void pipesLeave();

  // ---- the hint's extras ----
  void hintTheHeldTool(engine::Vec2);
  void cueSaw(int);
  void cueHolder(int);
  void markRootedFlowers(int);
  void markThrownFlowers(int);
  void hintALooseFlower(int step);
  void meetPointer(bool met);  // the plough's meeting and the hand's opacity
  void markFlower(int k, int state);  // its state and its opacity
  void hintTheRow(int step);
  void hintThePlough(int step);
  void aimAtTheSpot(int step);

  // ---- the stages' hand-overs and completions ----
  void sendSawAway();
  void treeCut();
  void pickUpStump();
  void tipLoad(int load);
  static int loadTipped(int step);
  void endLoad();  // the load the step has tipped
  void sandLevelled();
  void digAt(int k);
  void dropFlower(int k);
  void fillAt(int k);
  void allFlowersDug();
  void allFlowersThrown();
  void allHolesFilled();
  void allLeavesRaked();
  void rowDone(int row);
  void allSown();
  void layPipe(int k);
  void morningCall();
  void finishGarden();
  void parkDotLine();
  void markersToHeaps();
  void ploughFromRowStart();

  // ---- the touch handlers, by stage (the tools follow the finger themselves) ----
  void saw(engine::Vec2 p);
  void smoothSand(engine::Vec2 p);
  void waitForDigger(engine::Vec2 p);
  void digAtAFlower(engine::Vec2 p);
  void liftLid(engine::Vec2 p);
  void pickFlower(engine::Vec2 p);
  void dragFlower(engine::Vec2 p);
  void returnFlower(engine::Vec2 p);
  void fillAtAHeap(engine::Vec2 p);
  void rake(engine::Vec2 p);
  void plough(engine::Vec2 p);
  void pourSeeds(engine::Vec2 p);
  void turnOnSprinkler(engine::Vec2 p);

  // ---- small shared pieces ----
  bool showStepHint();
  void showMarkers(int mark);
  void hideMarkers();
  void dotLineHint(int row);
  engine::ActionPtr thenCall(engine::Selector member);
  void stepSparkle(const char* plist, engine::Vec2 at);
  common::StageEnd sparkleEnd(int next, const char* plist, engine::Vec2 at, bool praise);
  void toolArrives(engine::Node* tool, engine::Vec2 to, int next);
  void clockParts(const std::function<void(engine::Sprite*)>& each);
};
