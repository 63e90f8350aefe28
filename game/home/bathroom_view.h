#pragma once
// Home level 3: the flooded bathroom. The tub overflows, the floor is wet, toys float in the tub and
// flies circle a smelly toilet. The child stops the water, mops the floor and fishes the toys out
// (the floor); flushes, sprays the flies, undoes the screws, mends the tank and screws it shut (the
// toilet); drains and scrubs the tub, makes and pours a bubble bath, rinses, fills the tub and puts
// the toys back (the tub). Next (stored as Home 4) drops in with the finish burst.
//
// The three areas keep a state each (floor_state, toilet_state, tub_state; 50 is locked), and each
// area is opened by a delayed callback of the one before. Every touch row is over one area's state;
// the tools are common::HeldTools over it, the toys' two drags common::DragGroups, and the rubs and
// what a tool meets once (a fly, a screw, a drop) common::RubStages.
#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "common/DragGroup.h"
#include "common/TollivanFrame.h"

class bathroom_view : public common::TollivanFrame {
 public:
  enum FloorState : int {
    TubTopWaits = 0,
    MopComing = 1,
    MopWaits = 2,
    Mopping = 3,
    TrayComing = 4,
    ToysWait = 5,
    FloorDone = 6,
  };
  enum ToiletState : int {
    ToiletWaits = 0,
    ToiletZooming = 1,
    ChainWaits = 2,
    Flushing = 3,
    SprayWaits = 4,
    Spraying = 5,
    FlyDying = 6,
    SprayLeaving = 7,
    ScrewdriverWaits = 8,
    Unscrewing = 9,
    ScrewComingOut = 10,
    ScrewdriverLeaving = 11,
    TankWaits = 12,
    TankOpening = 13,
    OpenTankWaits = 14,
    TankZooming = 15,
    LidWaits = 16,
    LidLifting = 17,
    LidUpWaits = 18,
    PipeComing = 19,
    PipeWaits = 20,
    PipeHeld = 21,
    OilComing = 22,
    FirstOilWaits = 23,
    FirstOilHeld = 24,
    FirstOiling = 25,
    SecondOilWaits = 26,
    SecondOilHeld = 27,
    SecondOiling = 28,
    SinkDoneWaits = 29,
    TankClosing = 30,
    TankThumbWaits = 31,
    TankThumbHeld = 32,
    SecondScrewdriverComing = 33,
    SecondScrewdriverWaits = 34,
    Screwing = 35,
    ScrewGoingIn = 36,
    ToiletDone = 37,
  };
  enum TubState : int {
    TubWaits = 0,
    TubZooming = 1,
    PlugWaits = 2,
    Draining = 3,
    BottleWaits = 4,
    BottleHeld = 5,
    DropFalling = 6,
    BottleLeaving = 7,
    SpongeWaits = 8,
    Scrubbing = 9,
    SpongeLeaving = 10,
    GrimeWaits = 11,
    BowlZooming = 12,
    JugWaits = 13,
    JugHeld = 14,
    JugLeaving = 15,
    PowderWaits = 16,
    PowderHeld = 17,
    FoamForming = 18,
    BowlDoneWaits = 19,
    BowlClosing = 20,
    PouringBowlWaits = 21,
    PouringBowlHeld = 22,
    ShowerComing = 23,
    ShowerWaits = 24,
    Rinsing = 25,
    ShowerLeaving = 26,
    PlugInWaits = 27,
    ShowerReturning = 28,
    FillWaits = 29,
    ToysComingBack = 30,
    ToysReturn = 31,
  };
  static constexpr int kLocked = 50;
  // Opacity marks (the node dumps show them; the state is kept elsewhere): a toy untouched, held,
  // placed, the last one marking all placed; a screw turned (out, or in).
  static constexpr int kUntouched = 255;
  static constexpr int kHeld = 254;
  static constexpr int kTurned = 254;
  static constexpr int kPlaced = 252;
  static constexpr int kAllPlaced = 251;
  static constexpr int kWipedAway = 0;  // a dirt, drop or puddle rubbed off
  static constexpr int kRubFloor = 10;  // a rubbed patch no fainter than this until its last wipe
  static constexpr int kBubblesFull = 255;
  // A counter set past its last once its stage is over, so no later touch counts again.
  static constexpr int kFliesClosed = 4;
  static constexpr int kScrewsClosed = 5;
  static constexpr int kDropsClosed = 4;  // the bubble bath poured to the brim

  static engine::Scene* createScene();
  bool init() override;

  // ---- the timed methods (the trace names them) ----
  void Sound_Start(float);
  void water_drop_method(float);
  void big_fly_animation(float);
  void setParticlesPos(float x, float y);

  static constexpr int kTag = 2300;
  static constexpr int kNextLevel = 4;
  static constexpr engine::Vec2 kHomeButton{46, 673};
  static constexpr engine::Vec2 kMoreGames{137, 673};
  static constexpr engine::Vec2 kNextParked{234.366104f, 1100};
  static constexpr engine::Vec2 kNextShown{234.366104f, 675.600403f};
  static constexpr engine::Vec2 kIconFrame{942, 628};
  static constexpr engine::Vec2 kIconAd{942, 638};

  // ---- places the tests read ----
  static constexpr engine::Vec2 kPuddleAt[3] = {{704, 163}, {409, 192}, {618, 50}};
  static constexpr engine::Vec2 kWaterPoint[3] = {{642, 410}, {769, 367}, {870, 380}};
  static constexpr engine::Vec2 kTraySlot[3] = {{645, 109}, {723, 122}, {804, 116}};
  static constexpr engine::Vec2 kToyParked[3] = {{1500, 109}, {1500, 122}, {1500, 116}};
  static constexpr engine::Vec2 kMopRest{929, 134};
  static constexpr engine::Vec2 kMopTipOffset{-10, -70};
  static constexpr engine::Vec2 kFlyCorner[3] = {{530, 370}, {428, 228}, {661, 241}};
  static constexpr engine::Vec2 kScrewAt[4] = {{335, 524}, {355, 423}, {472, 452}, {443, 550}};
  static constexpr engine::Vec2 kSprayTipOffset{-60, 40};
  static constexpr engine::Vec2 kScrewdriverTipOffset{-80, -40};
  static constexpr engine::Vec2 kPipePoints[2] = {{432, 566}, {456, 566}};
  static constexpr engine::Vec2 kDropAt[3] = {{178, 314}, {521, 543}, {884, 314}};
  // The plug's tap area: lower-left corner, width and height.
  static constexpr engine::Vec2 kPlugCorner{192, 437};
  static constexpr engine::Vec2 kPlugSize{62, 77};
  static constexpr float kBarStep = 0.26f;
  static constexpr float kPourStep = 0.79f;
  // The shower's clamp box (layer points) and where its tip stands from the finger.
  static constexpr float kShowerMinX = 376, kShowerMaxX = 975, kShowerMaxY = 323;
  static constexpr engine::Vec2 kShowerTipOffset{-180, 240 - 151};

  // ---- state, read by the tests ----
  int floor_state = TubTopWaits;
  int toilet_state = kLocked;
  int tub_state = kLocked;
  int toys_placed = 0;
  int fly_kill_count = 0;
  int screws_removed = 0;
  int screws_refitted = 0;
  int liquid_drop_count = 0;
  int toys_back_count = 0;
  bool puddles_rubbed = false;           // the mop has rubbed a puddle
  std::array<bool, 3> drop_rubbed{};     // the sponge has rubbed each drop
  engine::ProgressTimer* progressBar() const { return barPanel_.bar(); }
  engine::Sprite* hintHand() const { return hint_.node(); }

  // ---- nodes the tests read ----
  engine::Sprite* tub_top = nullptr;
  std::array<engine::Sprite*, 3> floor_waters{};
  std::array<engine::Sprite*, 3> floating_toys{};
  std::array<engine::Sprite*, 3> tray_toys{};
  engine::Sprite* mop = nullptr;
  engine::Sprite* toy_tray = nullptr;
  engine::Sprite* toilet = nullptr;
  engine::Sprite* flush_chain = nullptr;
  std::array<engine::Sprite*, 3> big_flies{};
  std::array<engine::Sprite*, 4> screws{};
  std::array<engine::Sprite*, 4> loose_screws{};
  engine::Sprite* spray_thumb = nullptr;
  engine::Sprite* spray = nullptr;
  engine::Sprite* screwdriver_thumb = nullptr;
  engine::Sprite* screwdriver = nullptr;
  engine::Sprite* toilet_sink_closed = nullptr;
  engine::Sprite* toilet_sink_opened = nullptr;
  engine::Sprite* sink_thumb = nullptr;
  engine::Sprite* sink_lid = nullptr;
  engine::Sprite* pipe_part_thumb = nullptr;
  engine::Sprite* pipe_part = nullptr;
  engine::Sprite* oil_thumb = nullptr;
  engine::Sprite* oil_can = nullptr;
  engine::Sprite* oil_drop_1 = nullptr;
  engine::Sprite* oil_drop_2 = nullptr;
  engine::Sprite* sink_done_button = nullptr;
  engine::Sprite* bath_tub = nullptr;
  engine::Sprite* tub_plug = nullptr;
  engine::Sprite* yellow_dirt = nullptr;
  std::array<engine::Sprite*, 3> liquid_drops{};
  std::array<engine::Sprite*, 3> green_dirts{};
  engine::Sprite* liquid_thumb = nullptr;
  engine::Sprite* liquid_bottle = nullptr;
  engine::Sprite* sponge_thumb = nullptr;
  engine::Sprite* sponge = nullptr;
  engine::Sprite* bowl = nullptr;
  engine::Sprite* jug_thumb = nullptr;
  engine::Sprite* jug = nullptr;
  engine::Sprite* powder_thumb = nullptr;
  engine::Sprite* powder = nullptr;
  engine::Sprite* clock = nullptr;
  engine::Sprite* clock_hand = nullptr;
  engine::Sprite* tub_done_button = nullptr;
  engine::Sprite* bubble_bowl = nullptr;
  engine::Sprite* bubble_bath = nullptr;
  engine::Sprite* shower = nullptr;
  engine::Sprite* shower_tip = nullptr;
  engine::Sprite* shower_spray = nullptr;
  engine::Sprite* water_drop = nullptr;

 private:
  // An oiling stage, the oil can's stage: where it pours, its drop's fall, the sparkle, where the
  // hint points while it waits, its drop and its end.
  struct OilRow {
    engine::Vec2 pourAt, dropFrom, dropTo, sparkle, hintTo;
    engine::Sprite* bathroom_view::*drop;
    void (bathroom_view::*end)(const OilRow&, engine::Sprite*);
  };
  static const OilRow kOil[2];

  // Where the thumb trays and their tools stand and wait.
  static constexpr engine::Vec2 kTrayIn{100, 50};
  static constexpr engine::Vec2 kTrayOut{-200, 50};
  static constexpr engine::Vec2 kToolRest{100, 100};
  static constexpr engine::Vec2 kToolOut{-200, 100};

  // ---- building, in creation order ----
  engine::Sprite* add(const std::string& image, engine::Vec2 at, int z = 0, bool visible = true,
                      float scale = 1.0f, engine::Node* parent = nullptr);
  void buildMainView();
  void floatToy(int toy);
  void buildFrame();
  void buildFloorTools();
  void buildToiletPopUp();
  void buildToiletTools();
  void buildTubPopUp();
  void buildBathMaking();
  void buildHintAndSplash();
  void bindToiletTools();
  void bindTubTools();

  // ---- small shared steps ----
  void handOff(bool turned = false);
  void hintRoute(engine::Vec2 from, engine::Vec2 to, float delay);
  void bobHand(engine::Vec2 at, float showAfter);
  void sparkleAfter(engine::Vec2 at, float delay);
  // The praise and a sparkle at a point, both after the delay.
  void praiseWithSparkle(engine::Vec2 at, float delay);
  // A tool's row: picked with the touch click (unless it has none), put back at once with the
  // whoosh (unless it has no back sound); `row` says the rest.
  static common::ToolRow bathTool(int waits, engine::Vec2 home, common::ToolRow row = {});
  // A let-go tool's hint: the hand hidden (turned when asked), its route stored and replayed
  // after 0.1 s when asked.
  void rehint(bool turned, engine::Vec2 from, engine::Vec2 to, bool replay);
  // A stage's bar shown full, then out after the wait and emptied once parked.
  void barFullAndOut(float wait);
  // A per-item callback that hands the tool back: the waiting value only while the state still
  // reads the item's busy value (a later step may have moved it on).
  void restoreAfter(int& state, int busy, int waiting, float delay);
  void patchDone(engine::Vec2 at);
  // A close-up's part moving and scaling at once (opening or closing).
  static engine::ActionPtr zoomTo(engine::Vec2 to, float seconds, float scale);
  static engine::ActionPtr slideIn(engine::Vec2 to, float wait, float seconds = 1.0f);
  static engine::ActionPtr slideOut(engine::Vec2 to, float wait, float seconds = 0.5f);
  static engine::ActionPtr flyOff(engine::Vec2 to);
  // A tray out after `wait` and straight back with the next tool, the state handed on then.
  static engine::ActionPtr trayChange(int& state, int waiting, float wait);
  // A close-up's parts zoomed in, each to its point at full size in 1 s.
  static std::vector<common::NodeMove> zoomedIn(
      std::initializer_list<std::pair<engine::Node*, engine::Vec2>> parts);
  // Two lists of a stage end's moves, one after the other.
  static std::vector<common::NodeMove> joined(std::vector<common::NodeMove> first,
                                              std::vector<common::NodeMove> then);
  // A tray bringing the next tool, as a stage end's moves in.
  std::vector<common::NodeMove> trayIn(engine::Node* tray, int& state, int waiting, float wait,
                                       engine::Sprite* thumb, engine::Vec2 thumbRest,
                                       engine::Sprite* tool, engine::Vec2 toolRest);
  std::vector<common::NodeMove> trayIn(engine::Node* tray, int& state, int waiting, float wait,
                                       engine::Sprite* thumb, engine::Sprite* tool,
                                       engine::Vec2 rest) {
    return trayIn(tray, state, waiting, wait, thumb, rest, tool, rest);
  }

  // ---- the floor ----
  void tapTubTop(engine::Vec2 p);
  void pickFloatingToy(engine::Vec2 p);
  void stopTheWater();
  void rubPuddles(engine::Vec2);
  void endMopping();
  void carryToys(engine::Vec2);
  void placeToyOnTray(int toy);
  void finishFloor();
  void returnToys(engine::Vec2);

  // ---- the toilet ----
  void tapToilet(engine::Vec2 p);
  void tapChain(engine::Vec2 p);
  void tapClosedTank(engine::Vec2 p);
  void tapOpenTank(engine::Vec2 p);
  void tapLidDown(engine::Vec2 p);
  void tapLidUp(engine::Vec2 p);
  void tapSinkDone(engine::Vec2 p);
  void openToiletCloseUp();
  std::vector<common::NodeMove> toiletCloseUpOpening();
  void flush();
  void pullChain();
  // The flush's sound, stopped after this long.
  void flushFor(float seconds);
  void openTank();
  void openTankCloseUp();
  void liftLid();
  void dropLid();
  void closeTankCloseUp();
  void sprayFlies(engine::Vec2);
  void killFly(int fly);
  void changeSprayForScrewdriver();
  void undoScrews(engine::Vec2);
  void undoScrew(int screw);
  void endUnscrewing();
  void fitPipePart(engine::Vec2);
  void stopTheDrip();
  void oilPoint(engine::Vec2);
  std::vector<common::NodeMove> oilPour(const OilRow& row, engine::Sprite* drop);
  void endFirstOiling(const OilRow& row, engine::Sprite* drop);
  void endSecondOiling(const OilRow& row, engine::Sprite* drop);
  void putTankThumbBack();
  void driveScrewsIn(engine::Vec2);
  void driveScrewIn(int screw);
  void finishToilet();

  // ---- the tub ----
  void tapTub(engine::Vec2 p);
  void tapPlug(engine::Vec2 p);
  void tapGrime(engine::Vec2 p);
  void tapBowlDone(engine::Vec2 p);
  void tapPlugIn(engine::Vec2 p);
  void tapShowerToFill(engine::Vec2 p);
  void openTubCloseUp();
  void showPlugCue();
  void pullPlug();
  void openBowlCloseUp();
  void closeBowlCloseUp();
  void putPlugBack();
  void fillTub();
  std::vector<common::NodeMove> toysComeBack();
  void pickTrayToy(engine::Vec2 p);
  void placeDrops(engine::Vec2);
  void placeDrop(int drop);
  void endLiquid();
  void scrubPatches(engine::Vec2);
  void endScrubbing();
  void pourWater();
  std::vector<common::NodeMove> bowlToolLeaves(engine::Sprite* tool, engine::Sprite* thumb,
                                               const char* frames);
  void shakePowder();
  void timeTheFoam();
  void pourBubbleBath(engine::Vec2);
  void rinse(engine::Vec2);
  void endRinsing();
  void returnToysToWater(engine::Vec2);
  void putToyInWater(int toy);
  void returnToysToTray(engine::Vec2);

  static const TouchRow kTouchRows[];

  // ---- members, as the scene names them ----
  common::HintHand second_hint_;
  engine::ParticleSystem* sparkle_1 = nullptr;
  engine::ParticleSystem* sparkle_2 = nullptr;
  engine::ParticleSystem* sparkle_3 = nullptr;
  engine::ParticleSystem* sparkle_4 = nullptr;
  engine::Sprite* background = nullptr;
  engine::Sprite* toilet_smell = nullptr;
  std::array<engine::Sprite*, 3> small_flies{};
  engine::Sprite* tap_stream = nullptr;
  engine::Sprite* floor_stream = nullptr;
  engine::Sprite* mop_tip = nullptr;
  common::StageBarPanel barPanel_;
  engine::Sprite* tub_fill_water = nullptr;
  engine::Sprite* toilet_popup_bg = nullptr;
  engine::Sprite* dirt_smell = nullptr;
  engine::Sprite* big_smoke = nullptr;
  engine::Sprite* toilet_tool_tray = nullptr;
  engine::Sprite* spray_tip = nullptr;
  engine::ParticleSystem* spray_mist = nullptr;
  engine::ParticleSystem* soap_foam = nullptr;
  engine::Sprite* screwdriver_tip = nullptr;
  engine::Sprite* sink_popup_bg = nullptr;
  engine::Sprite* sink_water = nullptr;
  engine::Sprite* sink_tool_tray = nullptr;
  engine::Sprite* tub_popup_bg = nullptr;
  engine::Sprite* tub_popup_water = nullptr;
  std::array<engine::Sprite*, 3> dirt_rings{};
  engine::Sprite* tub_tool_tray = nullptr;
  engine::Sprite* bowl_popup_bg = nullptr;
  engine::Sprite* bowl_water = nullptr;
  engine::Sprite* bowl_powder = nullptr;
  engine::Sprite* bowl_bubbles = nullptr;
  engine::ParticleSystem* water_flash = nullptr;
  engine::ParticleSystem* patch_done_effect = nullptr;
  common::LoopSound spray_sound_;   // the latest "spray.mp3"
  common::LoopSound flush_sound_;   // "toilet_flush.mp3"
  common::LoopSound drip_sound_;    // "water-dripping-1.mp3"
  int bee_sound_id = 0;
  int water_sound_id = 0;
  common::RubStage puddles_;
  common::RubStage patches_;
  common::RubStage pour_;
  common::RubStage rinse_;
  common::RubStage green_grime_, yellow_grime_;
  // The flies sprayed, and the screws turned out and back in, each once (taken by the stage).
  common::RubStage flies_, screws_out_, screws_in_;
  common::RubStage drops_poured_;  // the liquid's drops, each poured once where the bottle meets it
  // The held tools, each over its area's state (the screwdriver and the oil can serve two stages).
  common::HeldTool mop_, spray_, screwdriver_, pipe_part_, oil_can_, tank_thumb_;
  common::HeldTool liquid_bottle_, sponge_, jug_, powder_, bubble_bowl_, shower_;
  // The toys fished out onto the tray, then put back in the water.
  common::DragGroup toys_to_tray_, toys_to_water_;
};
