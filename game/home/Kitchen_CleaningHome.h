#pragma once
// Home level 1: a kitchen that a pressure cooker has just wrecked, put right stage by stage (fires,
// rubbish, the trolley, spray, sponge, towel, the burner, drawer and fridge close-ups, the repair
// panel). There is no step number: the room's stage, the rub tools, the bucket and each close-up
// keep named states, each close-up tool or object a member of its own, the screws their marks
// (a few nodes show them in their opacity or rotation, as the node dumps know them), and
// Touch_Busy locks the touches from a pick until Touch_Method frees them.
#include <array>
#include <functional>
#include <optional>
#include <span>

#include "common/DragGroup.h"
#include "common/RubStage.h"
#include "common/SchoolFrame.h"

class Kitchen_CleaningHome : public common::SchoolFrame {
 public:
  // ---- the values of a tool's or object's entry ----
  enum ItemValue : int {
    Waiting = 0,
    Held = 1,
    Done = 2,       // placed, poured, in the bin, on the trolley
    SecondHeld = 3, // a held state of a tool's second phase
    ScrewsAllIn = 3, // the new screws: all four in their holes, none to pick
    SecondDone = 4,
    Closed = 10,    // the tool's stage is over
  };
  // ---- the fridge phase ----
  enum FridgeStep : int {
    DriverWaits = 0,
    DriverHeld = 1,
    ScrewComingOut = 2,
    JointWaits = 3,
    TrayFull = 4,
    TrayPoured = 5,
    BracketPhase = 6,
    DrillPhase = 10,
  };
  // ---- opacity marks ----
  static constexpr int kUnopened = 255;    // a pop-up's object, the waiting trolley
  static constexpr int kOpened = 254;      // the pop-up has been opened; the trolley is loading
  static constexpr int kTrolleyGone = 250;
  // ---- counts and states ----
  // The water bucket waits, is carried, or pours on a fire; five fires are put out, and the count
  // passes its last once the bucket has left. Ten pieces of rubbish go into the bin and six things
  // onto the trolley; each count, too, passes its last once its stage has ended.
  static constexpr int kBucketWaits = 0, kBucketHeld = 1, kBucketPouring = 2;
  static constexpr int kFires = 5, kFiresClosed = 6;
  static constexpr int kRubbish = 10, kRubbishClosed = 11;
  static constexpr int kTrolleyThings = 6, kTrolleyClosed = 7;
  static constexpr int kFoamPatches = 9, kFoamClosed = 10;  // the sponge's patches, 1 to 9
  static constexpr int kTouchFree = 0, kTouchBusy = 1;  // Touch_Busy
  // The room's stages before the spray: the fires, the rubbish into the bin (once the fires are
  // closed), the things onto the trolley (once it stands loading), and the rubs after it has gone.
  enum RoomStage : int { FiresStage, RubbishStage, TrolleyStage, RubsStage };
  // A close-up (the burner, the drawer, the fridge): waiting for its tap, zooming in, open to its
  // tools' picks, zooming out, and closed for good.
  enum CloseUp : int { CloseUpWaits, CloseUpOpening, CloseUpOpen, CloseUpClosing, CloseUpClosed };
  // A rubbed patch (a foam patch, a dirt patch, a cobweb): waiting, sprayed (a foam patch, the
  // sponge's to rub), rubbed away. Its rotation shows it as the node dumps know it: 0 while
  // sprayed or a dirt patch or cobweb waits, 1 for a foam patch waiting and for any rubbed away.
  enum PatchState : int { PatchWaits, PatchSprayed, PatchRubbed };

  static engine::Scene* createScene();
  bool init() override;

  static constexpr int kTag = 1900;
  // A close-up's zoom in lands at its full (design) scale.
  static constexpr float kFullScale = 1.0f;

  // Places the tests read.
  static const engine::Vec2 kFireRing[5];
  static const engine::Vec2 kWestHome[10];
  static const engine::Vec2 kThingHome[6];
  static const engine::Vec2 kFoamAt[9];
  static const engine::Vec2 kDirtAt[11];
  static const engine::Vec2 kDrawerHole[4];
  static const engine::Vec2 kTrayHole[4];
  static const engine::Vec2 kPiecePlace[3];
  static const engine::Vec2 kThumbAt[3];
  static constexpr engine::Vec2 kBucketHome{902.309998f, 98.400154f};
  static constexpr engine::Vec2 kLidAt{972.6f, 142.8f};
  static constexpr engine::Vec2 kTrolleyDrop{596.7f, 150.0f};
  static constexpr engine::Vec2 kSprayHome{907.7f, 109.2f};
  static constexpr engine::Vec2 kNozzleOffset{-50.0f, 80.0f};
  static constexpr engine::Vec2 kSpongeHome{913.1f, 84.0f};
  static constexpr engine::Vec2 kTowelHome{910.4f, 62.4f};
  static constexpr engine::Vec2 kNextIn{56.789f, 478.8f};

  // ---- scheduled members (the trace and the restart rule name them) ----
  void Touch_Method(float);
  void Tool_Come_Sound(float);
  void Particle_Sound_Method(float);
  void Particle_Method(float);
  void Expression_Sound(float);
  void Sound_play(float);
  void All_Dust_Show_Method(float);
  void Water_Basket_Out_Method(float);
  void Dustbin_Automatic_Indication(float);
  void Trolly_Out_Method(float);
  void Spray_Method(float);
  void Popup_Cmplt_Method(float);
  void Screw_Driver_Action(float);
  void Screw_Drill(float);
  void Fridge_Screw_Driver_Action(float);
  void Fridge_Screw_Drill(float);
  void Panel_Out(float);
  void View_Cmplt_Method(float);

  // ---- state (the tests read it) ----
  engine::Vec2 Touch_Point{};
  int Touch_Busy = kTouchFree;
  int Gas_Sound_Id = 0;
  int Bucket_State = 0;
  int Fire_Count = 0;
  int room_stage = FiresStage;
  // The spray bottle, the sponge and the towel: Waiting, Held, Done (a spray's shot flying) and,
  // once its stage is over, Closed (the spray) or Done (the sponge, the towel).
  int spray_state = Waiting, sponge_state = Waiting, towel_state = Waiting;
  int burner_closeup = CloseUpWaits, drawer_closeup = CloseUpWaits, fridge_closeup = CloseUpWaits;
  std::array<int, 10> foam_state{};   // 1-based, as Foam_Patch
  std::array<int, 12> dirt_state{};   // 1-based, as Dirt_Patch
  std::array<int, 3> cobweb_state{};  // 1-based, as Cobweb
  // The room's counts: rubbish in the bin (10 ends the stage, then 11), picks of trolley things
  // (the z of the held one), things on the trolley (6 sends it out, then 7), the spray's steps and
  // sprayed patches, the sponge's wiped and the towel's dried ones.
  int bin_count = 0, trolley_z = 0, on_trolley = 0, spray_steps = 0, sprayed = 0, wiped = 0;
  int dried = 0;
  // The burner's tools (ItemValue) and the ids of the squeeze's and the powder's sounds.
  int grates = Waiting, jug = Waiting, lemon_state = Waiting, spoons = Waiting, brush = Waiting;
  int squeeze_sound = 0, powder_sound = 0;
  // The drawer's tools (ItemValue), the new screw in hand, the screws placed and fitted, and the
  // screws counted at each bracket's ring.
  int old_driver = Waiting, new_door = Waiting, drawer_brackets = Waiting, drawer_screws = Waiting;
  int fit_driver = Waiting, drawer_held_screw = 0, drawer_screws_placed = 0, fitted_screw = 0;
  int screws_fitted = 0, upper_count = 0, lower_count = 0;
  // The fridge's phase (FridgeStep) and tools (ItemValue), its screws as the drawer's.
  int fridge_phase = DriverWaits, broom = Waiting, fridge_brackets = Waiting;
  int fridge_screws = Waiting, drilling = Waiting, fridge_held_screw = 0;
  int fridge_screws_placed = 0, drilled_screw = 0, screws_drilled = 0, left_count = 0;
  int right_count = 0;
  bool Bin_Hint_Off = false;
  engine::Vec2 Bin_Hint_Point{};
  // The ten pieces of rubbish dragged into the bin and the six things onto the trolley, in the
  // order of kWestHome and kThingHome; the repair panel's three pieces, taken off their thumbs.
  common::DragGroup rubbish, trolleyThings, panelPieces;

  // ---- nodes the tests look at ----
  engine::Sprite *Water_Bucket = nullptr, *Trolley = nullptr, *Spray_Bottle = nullptr;
  engine::Sprite *Sponge = nullptr, *Towel = nullptr, *Dirty_Burner = nullptr;
  engine::Sprite *Broken_Drawer = nullptr, *Fridge_Tap_Target = nullptr;
  engine::Sprite* Hit_Sprite = nullptr;
  engine::Layer *Burner_Popup = nullptr, *Drawer_Popup = nullptr, *Fridge_Popup = nullptr;
  std::array<engine::Sprite*, 11> West_Piece{};  // 1-based
  std::array<engine::Sprite*, 7> Trolley_Thing{};  // 1-based, in the order of kThingHome
  std::array<engine::Sprite*, 10> Foam_Patch{}, Dust_Patch{};
  std::array<engine::Sprite*, 12> Dirt_Patch{};
  std::array<engine::Sprite*, 3> Burner_Grate{}, Grate_Dust{};
  engine::Sprite *Water_Jug = nullptr, *Lemon = nullptr, *Powder_Spoon = nullptr;
  engine::Sprite *Stir_Spoon = nullptr, *Burner_Brush = nullptr, *Burner_Bowl_Water = nullptr;
  engine::Sprite *Broken_Door = nullptr, *New_Door = nullptr, *Drawer_Driver = nullptr;
  engine::Sprite *Door_Chip_Up = nullptr, *Door_Chip_Down = nullptr;
  std::array<engine::Sprite*, 5> Drawer_Screw{}, Drawer_New_Screw{}, Drawer_Screw_Head{};
  std::array<engine::Sprite*, 3> Drawer_Ring{};
  engine::Sprite *Fridge_Broom = nullptr, *Fridge_Driver = nullptr, *Tray_Joint = nullptr;
  engine::Sprite *Tray_Water = nullptr, *Tray_Chip_Left = nullptr, *Tray_Chip_Right = nullptr;
  std::array<engine::Sprite*, 3> Cobweb{}, Fridge_Ring{};
  std::array<engine::Sprite*, 5> Tray_Screw{}, Fridge_New_Screw{}, Fridge_Screw_Head{};
  std::array<engine::Sprite*, 4> Panel_Thumb{}, Panel_Piece{}, Piece_Shadow{};
  engine::ProgressTimer* Progress_Bar = nullptr;
  engine::Sprite* Progress_Panel = nullptr;

 private:
  static const TouchRow kTouchRows[];

  // ---- building, in the initialiser's order ----
  void buildBar();
  void buildBobHand();
  void preloadSounds();
  void buildRoom();
  void buildCooker();
  void buildFireStage();
  void buildTrolleyStage();
  void buildRubStages();
  void buildBurnerPopup();
  void buildDrawerPopup();
  void buildFridgePopup();
  void buildRepairPanel();
  void bindTools();
  engine::Sprite* addRing(engine::Node* parent, engine::Vec2 at, int z = 0);
  engine::Layer* addPopup(engine::Vec2 at, const char* panel, engine::Vec2 panelAt);

  // ---- touch-began rows, in the dispatch order ----
  void keepTouchPoint(engine::Vec2 p);
  void stopWhileBusy(engine::Vec2 p);
  // A pick leaves the hint hand as it is: the kitchen's stages hide it themselves.
  void toolPicked(const common::HeldTool&) override {}
  void pickRubbish(engine::Vec2 p);
  void pickTrolleyThing(engine::Vec2 p);
  void openBurner(engine::Vec2 p);
  void pickBurnerTool(engine::Vec2 p);
  void openDrawer(engine::Vec2 p);
  void pickDrawerTool(engine::Vec2 p);
  void openFridge(engine::Vec2 p);
  void pickFridgeTool(engine::Vec2 p);
  void tapTray(engine::Vec2 p);
  void pourTray();
  void takeOutTray();
  void takeTrayJoint(engine::Vec2 p);
  void pickThumb(engine::Vec2 p);

  // ---- touch-moved rows ----
  void pourOnFire(engine::Vec2 p);
  void dragRubbish(engine::Vec2 p);
  void dragTrolleyThing(engine::Vec2 p);
  void aimSpray(engine::Vec2 p);
  void rubSponge(engine::Vec2 p);
  void rubTowel(engine::Vec2 p);
  void moveBurnerTool(engine::Vec2 p);
  void moveDrawerTool(engine::Vec2 p);
  void moveFridgeTool(engine::Vec2 p);
  void dragPiece(engine::Vec2 p);

  // ---- touch-ended rows ----
  void releaseRubbish(engine::Vec2 p);
  void releaseTrolleyThing(engine::Vec2 p);
  void releaseBurnerTool(engine::Vec2 p);
  void releaseDrawerTool(engine::Vec2 p);
  void releaseFridgeTool(engine::Vec2 p);
  void releasePiece(engine::Vec2 p);

  // ---- stage steps ----
  void putOutFire(int i);
  void dropRubbish(engine::Node* piece);
  void endRubbishStage();
  void loadThing(size_t k);
  void sprayTarget(int k);
  void endSprayStage();
  void endSpongeStage();
  void endTowelStage();
  void grateScrubbed();
  common::StageEnd refitEnd(engine::Sprite* driver, engine::Node* popup, int& closeUp, engine::Vec2 rest);
  void drawerRefitted();
  void fridgeRefitted();
  void ringsBackAfter(float seconds);
  common::NodeMove panelOutAndBack(float after) const;
  void dropGrate(int n);
  void pourJug();
  void dropLemon();
  void squeezeLemon();
  void emptyPowder();
  void stir(engine::Vec2 p);
  void scrub(engine::Vec2 p);
  void unscrewDrawer(engine::Vec2 p);
  void takeOffBrokenDoor();
  void doorFits();
  void dragBracket(engine::Vec2 p);
  void dragNewScrew(engine::Vec2 p);
  void fitNewScrew(engine::Vec2 p);
  void sweep(engine::Vec2 p);
  void unscrewTray(engine::Vec2 p);
  void dragFridgeBracket(engine::Vec2 p);
  void dragFridgeScrew(engine::Vec2 p);
  void drillFridgeScrew(engine::Vec2 p);

  // ---- the screws of the drawer and the fridge, which work alike ----
  // What the screws have done: each old screw out, each hole filled and each new screw fitted,
  // taken once by the tool that meets it (0-based); 1-based, each new screw placed in a hole (such
  // a screw is not picked again) and each bracket fallen. Each is written with its node's mark,
  // as the node dumps know them.
  struct ScrewMarks {
    common::RubStage out, filled, fitted;
    std::array<bool, 5> placed{};
    std::array<bool, 3> fallen{};
  };
  struct ScrewBoard {
    std::array<engine::Sprite*, 5>& oldScrews;  // taken out; later the holes' boxes
    std::array<engine::Sprite*, 5>& newScrews;
    std::array<engine::Sprite*, 5>& heads;
    std::array<engine::Sprite*, 3>& rings;      // 1: the first bracket's, 2: the second's
    ScrewMarks& marks;
    std::array<engine::Sprite*, 3> brackets;    // 1 and 2, as the rings
    engine::Sprite* driver;
    engine::Sprite* tip;
    engine::Sprite* screwOut;
    const engine::Vec2* holes;   // 4 points
    const engine::Vec2* seats;   // where the driver sits on each old screw
    const engine::Vec2* outAt;   // where each old screw turns out
    const engine::Vec2* ringAt;  // the two rings' places
    engine::Vec2 driverHome;
    engine::Vec2 newScrewWaits;  // where each new screw waits to be picked
    engine::Vec2 wobbleAt;       // the tap hint that waits for the last old screw
    bool spinsRingsAgain;        // the rings stop when parked and only turn once back (drawer)
    std::array<engine::Vec2, 2> bracketAt;  // where each bracket lands
    engine::Vec2 bracketLift, screwLift;  // where a carried bracket, a new screw, stand from the finger
  };
  // The entries a new screw's placing moves on.
  struct NewScrewCounts {
    int* state;  // the new screws' entry
    int held;    // the screw in hand
    int* placed;
    int* first;  // the two brackets' ring counters
    int* second;
  };
  ScrewBoard drawerBoard();
  ScrewBoard fridgeBoard();
  // The carried screwdriver's tip meets an old screw still in: returns whether it met one.
  int takeOutScrew(ScrewBoard& board);
  // The screw turns out and falls away; the phase entry goes to allOutValue once all four are out
  // (returns true), else back to waiting 1.4 s later.
  bool screwComesOut(ScrewBoard& board, int* phase, int allOutValue);
  // The carried new screw over a free hole: returns whether it met one. Counts the brackets' rings
  // it touches (a ring is parked at 2) and brings the next screw, or the screwdriver after the fourth.
  int placeNewScrew(ScrewBoard& board, NewScrewCounts counts);
  // The carried screwdriver's tip meets an unfitted new screw: returns it (0: none).
  int meetNewScrew(ScrewBoard& board, engine::Vec2 seatBy);
  void drillIn(ScrewBoard& board, int k);
  // The drawer's and the fridge's tools: the screwdriver at the old screws (and again at the new
  // ones), the drawer's new door, the two brackets and the four new screws.
  struct CloseUpTools {
    common::HeldTool oldDriver, door, fitDriver;
    std::array<common::HeldTool, 2> brackets;
    std::array<common::HeldTool, 4> screws;
  };
  // Carried `from` the finger, raised to `z` at each carry when given.
  void bindCloseUpTool(common::HeldTool& tool, engine::Node* node, engine::Vec2 home, int waits,
                       std::span<engine::Sprite* const> rings, std::function<void()> picked = {},
                       engine::Vec2 from = {}, std::optional<int> z = {});
  void bindRefitTools(CloseUpTools& tools, const ScrewBoard& board, engine::Vec2 bracketHome,
                      int& heldScrew, int& oldPhase);
  void pickRefitTool(CloseUpTools& tools, engine::Vec2 p, int& brackets, int& screws, int& driver);
  void releaseRefitTools(CloseUpTools& tools, int& brackets, int& screws, int heldScrew, int& driver);
  // A carried bracket lands when it meets its ring.
  bool bracketLands(engine::Sprite* bracket, engine::Sprite* ring);
  void refitBracket(ScrewBoard& board, int& brackets);

  // ---- the usual feedback, in the scene's notation ----
  void sparkle(float t);
  void praise(float t);
  void toolSound(float t);
  void unlock(float t);
  void finishPatch(engine::Sprite* patch, int& state, engine::Sprite* ring, common::LoopSound& loop);
  static void setPatch(engine::Sprite* patch, int& state, int value);
  void pickSound() const;
  void returnSound() const;
  void lockPick();
  void showHand(bool shown) { shown ? hint_.reveal() : hint_.conceal(); }
  // The pop-up opening: the zoom sound, the lock, the top bar raised over the container.
  void raiseTopBarOver(engine::Node* popup);
  // The close-up's zoom in, open once it has landed; its zoom out, closed once it has landed.
  void zoomIn(engine::Node* popup, int& closeUp, engine::ActionPtr zoom);
  engine::ActionPtr zoomOut(int& closeUp, engine::ActionPtr zoom);
  // The drag hint loops and the tap wobble of the scene's hint hand.
  void dragHint(engine::Vec2 from, engine::Vec2 to, float after, float rotation = 45.0f, std::optional<bool> flip = {});
  void onePassHints(engine::Vec2 from, engine::Vec2 to, float every, bool hides,
                    float move = 0.7f);
  void tapWobble(engine::Vec2 at, float rotation, float to, float showAfter, std::optional<bool> flip = {});
  void binWobble(bool withLid = true);
  void resetBin();
  void rearmBinHint(float after);
  void showRings(std::span<engine::Sprite* const> rings);
  void hideRings(std::span<engine::Sprite* const> rings);
  void parkRing(engine::Sprite* ring, engine::Vec2 at = {200000.0f, 20000.0f});

  // ---- other nodes ----
  engine::Sprite *Cooker_Stove = nullptr, *Cooker_Body = nullptr;
  engine::Sprite *Cooker_Lid = nullptr, *Pan_On_Trolley = nullptr;
  engine::Sprite *Bucket_Pour = nullptr, *Dustbin_Up = nullptr, *Dustbin_Down = nullptr;
  engine::Sprite *Dustbin_Lid = nullptr, *Spray_Nozzle = nullptr;
  engine::ParticleSystem *Stove_Flame = nullptr, *Cooker_Smoke = nullptr;
  engine::ParticleSystem *Clean_Particle = nullptr;
  engine::ParticleSystem *Soap_Particle = nullptr;
  engine::ParticleSystem *Lime_Drop = nullptr, *Detergent_Bubbles = nullptr;
  std::array<engine::ParticleSystem*, 6> Fire{}, Fire_Dust{};
  std::array<engine::Sprite*, 6> Fire_Ring{};
  std::array<engine::Sprite*, 7> Trolley_Ring{};
  std::array<engine::Sprite*, 10> Foam_Ring{};
  std::array<engine::Sprite*, 12> Dirt_Ring{};
  engine::Sprite *Burner_Bowl_Back = nullptr, *Burner_Bowl_Front = nullptr, *Jug_Pour = nullptr;
  engine::Sprite *Brush_Tip = nullptr, *Drawer_Driver_Tip = nullptr, *Drawer_Screw_Out = nullptr;
  engine::Sprite *Fridge_Driver_Tip = nullptr, *Fridge_Screw_Out = nullptr, *Tray_Pour = nullptr;
  engine::Sprite *Fridge_Bowl_Back = nullptr, *Fridge_Bowl_Water = nullptr;
  engine::Sprite *Fridge_Bowl_Front = nullptr, *Repair_Panel = nullptr, *Panel_Piece_Extra = nullptr;
  std::array<engine::Sprite*, 3> Cobweb_Ring{};
  ScrewMarks drawerMarks_, fridgeMarks_;
  CloseUpTools drawerTools_, fridgeTools_;
  bool bubblesShown_ = false;  // the stir's detergent bubbles, shown once
  int gratesClean_ = 0;        // the grates whose dust the brush has wiped
  common::StageBarPanel barPanel_;
  common::HintHand bobHand_;
  // The room's tools, each over its state: the bucket, the spray (its nozzle works), the sponge
  // and the towel (their rub loops); the fridge's broom; the burner's stir spoon and brush, its
  // two grates, jug, lemon and powder spoon.
  common::HeldTool bucketTool_, sprayTool_, spongeTool_, towelTool_, broomTool_, stirTool_, brushTool_;
  std::array<common::HeldTool, 2> grateTools_;
  common::HeldTool jugTool_, lemonTool_, powderTool_;
  // The rubs of the sponge (the foam patches), the towel (the dirt) and the broom (the cobwebs);
  // the fires put out and the patches sprayed, each once; the burner's stir and scrub.
  common::RubStage spongeRub_, towelRub_, broomRub_, fireRub_, sprayRub_, stirRub_, scrubRub_;
};
