#pragma once
// Home level 2: the living room. Nine tasks in a fixed order: the termite door (remover, kill
// spray, napkin), the drawer (old screws and hinges off, a new door, hinges and screws), the
// ceiling (colour remover, three pours, stirring, plaster), photo frames, pillows, books, ten
// pieces of garbage, the floor dust with the broom and the flower pot. There is no step number:
// each task's tools and tap targets keep a mark (kReady, kHeld, kUsed, ...) in a member, written
// with the node's opacity by setMark (the node dumps show it); the screws and new hinges keep a
// state each, written with the node's rotation by setPart (a termite's shows its spray); the groups answer by their ready
// flags and the pop-ups by their own state. The touch rows are over those states; only the seed-box, new-screw and new-hinge picks
// end the touch.
#include <array>
#include <initializer_list>
#include <span>

#include "common/SchoolFrame.h"

class roomCleanning : public common::SchoolFrame {
 public:
  // The hint hand's cases (handPointer), by what each shows: a pulse where the hand stands, then
  // a drag from the tray (or the object) to where the tool or the object goes.
  enum HintCase : int {
    HintTapHere = 1,
    HintDoorTool = 2,           // the door's tools, onto the termites and the dust
    HintDrawerScrewdriver = 3,  // onto the drawer's screws
    HintCeilingTool = 4,        // the colour remover and the three pours, onto the ceiling
    HintTrowelLoad = 5,         // the trowel onto the plaster plate
    HintPlaster = 6,            // the loaded trowel onto the ceiling
    HintSeedBox = 7,
    HintJug = 8,
    HintDryFlower = 9,          // into the bin
    HintPillows = 10,
    HintBooks = 11,
    HintGarbage = 12,
    HintBroom = 13,
  };

  enum DrawerPhase : int {
    OldScrewsIn = 0,
    OldScrewsOut = 1,
    NewScrewsIn = 2,
  };
  // A new hinge's or screw's drag.
  enum PartDrag : int {
    NoneHeld = 0,
    OneHeld = 1,
    AllPlaced = 2,
  };
  enum SeedState : int {
    NoBoxHeld = 0,
    BoxHeld = 1,
    SeedsPlanted = 2,
  };
  // A screw or a new hinge, its rotation showing it (the node dumps show it): open (a new part the
  // finger may take, a screw a driver may turn) or shut (placed, waiting its turn, or turned).
  enum PartState : int { PartOpen = 0, PartShut = 1 };
  enum TermiteState : int { Crawling = 0, Sprayed = 1 };  // its rotation, once the spray took it
  // A group's ready flag: its objects answer once the task before is done.
  enum GroupReady : int { GroupWaits = 0, GroupOpen = 1 };
  // A pop-up (the door, the ceiling, the flower pot): closed, zooming in, open (at its full scale,
  // where its tools answer), then zooming out and closed for good.
  enum PopUp : int { PopUpClosed, PopUpOpening, PopUpOpen, PopUpClosing };

  static engine::Scene* createScene();
  bool init() override;

  static constexpr int kTag = 1600;
  // Opacity marks (the node dumps show them). A tool is ready, held, then used (a screwdriver at
  // work for a while); the trowel's second round is one mark below each: loaded, held loaded,
  // plastered. A thing waiting for its one tap is due, then tapped (the door opened, the dry flower
  // carried and thrown); the first screw of a set marks the set done.
  static constexpr int kReady = 255;
  static constexpr int kHeld = 254;
  static constexpr int kUsed = 253;
  static constexpr int kAtWork = 253;
  static constexpr int kLoaded = 252;
  static constexpr int kLoadedHeld = 251;
  static constexpr int kPlastered = 250;
  static constexpr int kDue = 254;
  static constexpr int kTapped = 253;
  static constexpr int kOpened = 254;
  static constexpr int kCarried = 253;
  static constexpr int kThrown = 252;
  static constexpr int kGroupDone = 254;
  static constexpr int kGarbage = 10;
  static constexpr int kTermites = 10;

  // Places the tests read.
  static const engine::Vec2 kGarbageAt[kGarbage];
  static const engine::Vec2 kFrameAt[4], kFrameTargetAt[4];
  static const engine::Vec2 kBookAt[4], kBookTargetAt[4];
  static const engine::Vec2 kPillowAt[2], kPillowTargetAt[2];
  static const engine::Vec2 kOldScrewAt[4];
  static const engine::Vec2 kSeedBoxAt[4];
  static constexpr engine::Vec2 kTray{914.03f, 98.40f};       // the remover, the colour remover
  static constexpr engine::Vec2 kTrayHigh{914.03f, 120.0f};  // spray, napkin, screwdrivers
  static constexpr engine::Vec2 kPourTray{923.94f, 132.0f};
  static constexpr engine::Vec2 kBroomAt{921.24f, 114.0f};
  static constexpr engine::Vec2 kNewHingeTray{914.93f, 99.60f};
  static constexpr engine::Vec2 kNewScrewTray{930.25f, 96.0f};
  static constexpr engine::Vec2 kTrowelAt{666.14f, 70.80f};
  static constexpr engine::Vec2 kPlasterPlateAt{886.08f, 79.20f};
  static constexpr engine::Vec2 kJugAt{911.32f, 127.20f};
  static constexpr engine::Vec2 kNextAt{925.75f, 673.0f};
  static constexpr engine::Vec2 kStepSparkle{516.51f, 330.00f};

  // ---- the scene's operations (the trace names the scheduled ones) ----
  void handPointer(int n);
  void jumsAction();
  void jumsSound();
  void setRandom_Sound();
  void setParticlesPos(float x, float y);
  void completeParticlePos(float x, float y);
  void toolsComes(float);
  void setEndParticle(float);

  // ---- the state the tests read ----
  engine::Vec2 touchPoint{};
  int framesReady = 0, pillowsReady = 0, booksReady = 0, garbageReady = 0;
  int framesPlaced = 0, booksPlaced = 0, garbagePlaced = 0;
  int frameIndex = 0, pillowIndex = 0, bookIndex = 0;
  int drawerPhase = OldScrewsIn;
  int lowerOut = 0, upperOut = 0, lowerIn = 0, upperIn = 0;
  int hingeDrag = NoneHeld, hingeIndex = 0;
  std::array<int, 4> oldScrewState{}, newScrewState{};
  std::array<int, 2> newHingeState{};
  int screwDrag = NoneHeld, newScrewIndex = 0;
  int mixStarted = 0;
  int seedState = NoBoxHeld, seedNumber = 0;
  // The marks, as the nodes' opacities show them.
  int broomMark = kReady, jugMark = kReady;
  int termiteDoorMark = kReady, removerMark = kReady, sprayMark = kReady, napkinMark = kReady;
  int removeDriverMark = kReady, fitDriverMark = kReady, crackDoorMark = kReady, newDoorMark = kReady;
  int ceilingDustMark = kReady, colorRemoverMark = kReady, mixingToolMark = kReady;
  int cementBagMark = kReady, liquidBottleMark = kReady, waterBucketMark = kReady;
  int plasterToolMark = kReady;
  int flowerPlantMark = kReady, dryFlowerMark = kReady;
  int doorPopUp = PopUpClosed, ceilingPopUp = PopUpClosed, flowerPopUp = PopUpClosed;

  engine::Sprite* hintHand() const { return hint_.node(); }
  engine::ProgressTimer* stageBar() const { return barPanel_.bar(); }
  engine::Sprite* barPanel() const { return barPanel_.panel(); }
  const common::LoopSound& rubSound() const { return rubSound_; }

  // ---- nodes the tests find by member ----
  engine::Sprite *termiteDoor = nullptr, *crackDoor = nullptr, *termiteDamage = nullptr;
  engine::Sprite *doorDust = nullptr;
  engine::Layer* doorLayer = nullptr;
  std::array<engine::Sprite*, kTermites> termites{};
  engine::Sprite *termiteRemover = nullptr, *killSpray = nullptr, *napkin = nullptr;
  std::array<engine::Sprite*, 2> oldHinges{}, pairRings{}, newHinges{}, hingeGhosts{};
  std::array<engine::Sprite*, 4> oldScrews{}, newScrews{}, screwGhosts{};
  engine::Sprite *removeDriver = nullptr, *newDoor = nullptr, *fitDriver = nullptr;
  engine::ParticleSystem* ceilingDrip = nullptr;
  engine::Sprite *ceilingDust = nullptr, *repairedCeiling = nullptr, *oldCeiling = nullptr;
  engine::Sprite *paintPatch1 = nullptr, *paintPatch2 = nullptr, *colorRemover = nullptr;
  engine::Layer *ceilingLayer = nullptr, *plateLayer = nullptr;
  engine::Sprite *cementPlate = nullptr, *cementPlateRim = nullptr;
  engine::Sprite *cementPour = nullptr, *liquidPour = nullptr, *waterPour = nullptr;
  engine::Sprite* mixOverlay = nullptr;
  engine::Sprite *cementBag = nullptr, *liquidBottle = nullptr, *waterBucket = nullptr;
  engine::Sprite *mixingTool = nullptr, *plasterPlate = nullptr, *plasterTool = nullptr;
  std::array<engine::Sprite*, 4> photoFrames{}, frameTargets{}, books{}, bookTargets{};
  std::array<engine::Sprite*, 2> pillows{}, pillowTargets{};
  std::array<engine::Sprite*, kGarbage> garbage{};
  engine::Sprite *dustbin = nullptr, *dustbinFront = nullptr, *dustbinLid = nullptr;
  engine::Sprite *floorDust = nullptr, *broom = nullptr;
  engine::Sprite *flowerPlant = nullptr, *flowerPot = nullptr, *potFront = nullptr;
  engine::Sprite *newFlower = nullptr, *dryFlower = nullptr, *seedFall = nullptr;
  engine::Layer *flowerLayer = nullptr, *binLayer = nullptr, *seedPanel = nullptr;
  engine::Sprite *potBin = nullptr, *potBinFront = nullptr, *potBinLid = nullptr;
  std::array<engine::Sprite*, 4> seedThumbs{};
  engine::Sprite* waterJug = nullptr;
  engine::ParticleSystem *wateringFx = nullptr, *sprayFx = nullptr;
  engine::Layer* watchLayer = nullptr;
  engine::Sprite *hourPin = nullptr, *minutePin = nullptr;
  engine::Sprite *screwTipHit = nullptr, *dropHit = nullptr, *tipHit = nullptr;
  engine::Sprite* dripTimer = nullptr;
  int dripSoundId = 0;
  int clockSoundId = 0;

 private:
  static const TouchRow kTouchRows[];

  // ---- building, in the initialiser's order ----
  void buildRoom();
  void buildDecoration();
  void buildTermiteDoor();
  void buildPillows();
  void buildFloor();
  void buildFlowerPlantAndCeilingDust();
  void buildDoorPopUp();
  void buildDrawerParts();
  void buildCeilingPopUps();
  void buildFlowerPopUp();
  void buildHitSprites();
  void buildBar();
  void buildEffectsAndWatch();
  void startDripLoop();
  void bindDoorTools();
  void bindDrivers();
  void bindNewParts();
  void bindCeilingTools();
  void bindBroom();
  void bindDryFlowerAndJug();
  void bindRubs();
  // A tool over its mark (kReady, or kLoaded, while it waits; one below while it is held; its
  // opacity shows it): picked as its row says with the scene's `pick`, put back at once to its
  // row's home (or left where it is, ToolReturn::Stays), then `release`. Its working hit sprite
  // is `head` (none: the tool).
  void bindMarked(common::HeldTool& tool, engine::Sprite* node, int& mark, common::ToolRow row,
                  std::function<void()> pick, std::function<void()> release,
                  engine::Node* head = nullptr);

  // ---- touch-began, in the handler's block order ----
  void keepTouchPoint(engine::Vec2 p);
  void pickGarbage(engine::Vec2 p);
  void pickSeedBox(engine::Vec2 p);
  void openFlowerPot(engine::Vec2 p);
  void openTermiteDoor(engine::Vec2 p);
  void pickDrawerParts(engine::Vec2 p);
  void tapCrackedDoor(engine::Vec2 p);
  void tapNewDoor(engine::Vec2 p);
  bool pickNewScrew(engine::Vec2 p);
  bool pickNewHinge(engine::Vec2 p);
  void openCeiling(engine::Vec2 p);

  // ---- touch-moved ----
  void sweepFloor(engine::Vec2 p);
  void carryGarbage(engine::Vec2 p);
  void carrySeedBox(engine::Vec2 p);
  void rubTermiteDamage(engine::Vec2 p);
  void sprayTermites(engine::Vec2 p);
  void wipeDoorDust(engine::Vec2 p);
  void unscrewOldScrews(engine::Vec2 p);
  void carryNewScrew(engine::Vec2 p);
  void carryNewHinge(engine::Vec2 p);
  void driveNewScrews(engine::Vec2 p);
  void rubPaint(engine::Vec2 p);
  void stirMix(engine::Vec2 p);
  void loadTrowel(engine::Vec2 p);
  void spreadPlaster(engine::Vec2 p);

  // ---- touch-ended ----
  void releaseGarbage(engine::Vec2 p);
  void releaseSeedBox(engine::Vec2 p);
  void releaseNewScrew(engine::Vec2 p);
  void releaseNewHinge(engine::Vec2 p);

  // ---- the tasks' ends and timelines ----
  bool rubMet(common::RubStage& rub);
  void rubStageDone(engine::Sprite* tool, int& mark, engine::Vec2 home);
  void passDoorTool(engine::Sprite* tool, int& mark, engine::Vec2 home, engine::Sprite* next);
  void bringToolIn(engine::Sprite* tool, engine::Vec2 to, float wait);
  void turnScrew(engine::Sprite* driver, int& mark, engine::Sprite* screw, int& state,
                 std::initializer_list<int> frames, float start, float end);
  // The first screw of each pair opens to the driver, the second waits its turn.
  void openFirstOfPairs(const std::array<engine::Sprite*, 4>& screws, std::array<int, 4>& states);
  void takeOutScrew(int s);
  void driveInScrew(int s);
  void drawerDone(bool lowerLast);
  void closeDrawerLater(bool lowerLast);
  void pourDone(int tool);
  void ceilingDone();
  // The photo frames, pillows and books: one drag to each object's own place, a row each.
  enum Group { Frames = 0, Pillows = 1, Books = 2 };
  template <int G> void pickGroup(engine::Vec2 p) { pickDecoration(G, p); }
  template <int G> void carryGroup(engine::Vec2 p) { carryDecoration(G, p); }
  template <int G> void releaseGroup(engine::Vec2) { releaseDecoration(G); }
  struct Decoration {
    common::DragGroup* group;
    std::span<engine::Sprite* const> objects, targets;
    int* ready;
    int* index;
    int* placed;  // the count the tests read (none for the pillows)
  };
  Decoration decoration(int group);
  void pickDecoration(int group, engine::Vec2 p);
  void carryDecoration(int group, engine::Vec2 p);
  void releaseDecoration(int group);
  void placeDecoration(int group, size_t index);
  void decorationPlaced(int group, size_t index);
  void decorationGroupDone(int group);
  void startGarbage();
  void throwGarbageIn(size_t index);
  void closeDustbin();
  void broomDone();
  void throwDryFlower();
  void plantSeeds();
  void waterPot();
  void flowerPotDone();

  // ---- small shared steps ----
  // A thing's mark, kept in its member and shown in its node's opacity.
  static void setMark(engine::Sprite* node, int& mark, int value);
  // A screw's or a hinge's state (PartState), kept in its member and shown in its rotation.
  static void setPart(engine::Sprite* node, int& state, int value);
  // A pop-up zooms in to its full scale, open once there.
  void zoomIn(engine::Node* popUp, int& state, float seconds);
  void parkHint(engine::Vec2 at);
  void sparkleStep() { setParticlesPos(kStepSparkle.x, kStepSparkle.y); }
  void barIn(float wait, bool empties);
  void barOut();
  void requestToolsComes(float delay);
  void at(float seconds, std::function<void()> fn);
  void putBackSeedBoxes();

  common::StageBarPanel barPanel_;
  common::LoopSound rubSound_;
  common::RubStage termiteRub_, dustRub_, paintRub_, plasterRub_, floorRub_, mixRub_, pourRub_;
  common::RubStage sprayed_;  // the termites, each taken once by the spray
  common::RubStage oldScrewsOut_, newScrewsIn_;  // the screws, each turned once by its driver
  common::DragGroup frameGroup_, pillowGroup_, bookGroup_, garbageGroup_;
  common::DragGroup seedBoxes_;  // one held at a time (seedState, seedNumber say which)
  // The rubbing and pouring tools, each over its mark; the trowel in its two rounds.
  common::HeldTool broom_, remover_, spray_, napkin_, colorRemover_, mixer_, trowel_, loadedTrowel_;
  common::HeldTool cementBag_, liquidBottle_, waterBucket_;
  common::HeldTool dryFlower_, jug_;  // let go, the jug stays where it is
  common::HeldTool removeDriver_, fitDriver_;  // busy (kAtWork) while they turn a screw
  // The new screws and hinges, each over screwDrag or hingeDrag (the one held by its index).
  std::array<common::HeldTool, 4> newScrewTools_;
  std::array<common::HeldTool, 2> newHingeTools_;
  bool crackDoorTapped_ = false;
};
