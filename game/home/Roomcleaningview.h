#pragma once
// Home level 6: the study room. Three books go back on the shelf, then one object at a time is
// repaired in its zoom pop-up: the computer (screws, soldering, screws again), the keyboard, the
// air conditioner, the chair, the guitar, the board, the lamp and the switchboard lamp. One step
// number says which object answers a tap; `handpointer` shows the hints and runs the pop-up
// sequences that finish a sub-task. Each thing's state is a member of its own (`Doing`), shown as
// its opacity.
#include <array>
#include <initializer_list>
#include <vector>

#include "common/SchoolFrame.h"

class Roomcleaningview : public common::SchoolFrame {
 public:
  // ---- the step number ----
  enum Step : int {
    BooksWait = 0,
    ComputerWaits = 1,
    ScrewsOut = 2,
    BackCoverWaits = 3,
    WireEnds = 4,
    Soldering = 5,
    ScrewsIn = 6,
    KeyboardWaits = 7,
    KeysIn = 8,
    AcWaits = 9,
    AcBodyWaits = 10,
    Net1Waits = 11,
    Net1Drying = 12,
    Net1Back = 13,
    Net2Waits = 14,
    Net2Drying = 15,
    Net2Back = 16,
    AcCloses = 17,
    ChairWaits = 18,
    Sawing = 19,
    Gluing = 20,
    LegPlacing = 21,
    GuitarWaits = 22,
    String1 = 23,
    Screw1 = 24,
    String2 = 25,
    Screw2 = 26,
    String3 = 27,
    Screw3 = 28,
    String4 = 29,
    Screw4 = 30,
    String5 = 31,
    Screw5 = 32,
    String6 = 33,
    Screw6 = 34,
    BoardWaits = 35,
    Dusting = 36,
    LampWaits = 37,
    OldBulb = 38,
    NewBulb = 39,
    Lamp2Waits = 40,
    SwitchScrewsOut = 41,
    SwitchWires = 42,
    SwitchScrewsIn = 43,
  };

  static engine::Scene* createScene();
  bool init() override;

  static constexpr int kTag = 1700;
  // What a thing is doing, kept in a member of its own; its opacity, 255 less the state, shows it
  // (the node dumps read it). A tap moves a thing one state on: waiting, taken (held, or its first
  // part done), done (placed, or a tool at work); the first of a group once more when all are done.
  enum Doing : int { Waiting, Taken, Done, GroupDone };
  // The full (design) scale an open zoom pop-up has; the key and air-conditioner taps wait for it.
  static constexpr float kFullScale = 1.0f;

  // One link of the step chain: when the block of step `from` is done, after `after` seconds the
  // hint `hint` is asked (after hintAfter instead, when that is not negative; a second hint `also`
  // at the same moment) and then `to` is stored in the step number.
  struct ChainRow {
    int from;
    int to;
    float after;
    int hint;
    float hintAfter = -1.0f;
    int also = 0;
  };
  static const ChainRow kChain[];
  static const ChainRow* chainRow(int from);

  // Places the tests read.
  static const engine::Vec2 kBookHome[3];
  static const engine::Vec2 kBookSlot[3];
  static const engine::Vec2 kComputerScrewAt[4];
  static const engine::Vec2 kKeySlotAt[4];      // H, 5, o, ALT
  static const engine::Vec2 kKeyHomeAt[4];      // H, 5, o, ALT
  static const engine::Vec2 kGuitarScrewAt[6];
  static const engine::Vec2 kStringEndAt[6];
  // red upper, red lower, yellow upper, yellow lower, blue upper, blue lower
  static const engine::Vec2 kWireEndAt[6];
  static constexpr engine::Vec2 kScrewdriverHome{306.48f, 247.20f};
  static constexpr engine::Vec2 kTipOffset{-15.0f, -65.0f};
  static constexpr engine::Vec2 kRedWireEndAt{351.55f, 230.40f};
  static constexpr engine::Vec2 kYellowWireEndAt{800.45f, 343.20f};
  static constexpr engine::Vec2 kSolderTray{110.87f, 98.40f};
  static constexpr engine::Vec2 kSolderTipOffset{190.0f, -140.0f};
  static constexpr engine::Vec2 kDryingSpot{344.34f, 230.0f};
  static constexpr engine::Vec2 kDryerWaits{739.15f, 271.20f};
  static constexpr engine::Vec2 kDryerParticleOffset{-110.0f, -10.0f};
  static constexpr engine::Vec2 kToolRest{102.76f, 87.60f};
  static constexpr engine::Vec2 kNewLegHome{309.18f, 228.00f};
  static constexpr engine::Vec2 kGlueSpotAt{306.48f, 296.40f};
  static constexpr engine::Vec2 kGlueTipOffset{-65.0f, -40.0f};
  static constexpr engine::Vec2 kChairCutAt{384.90f, 349.20f};
  static constexpr engine::Vec2 kDusterRest{303.77f, 198.0f};
  static constexpr engine::Vec2 kBoardAt{515.61f, 462.0f};
  static constexpr engine::Vec2 kBulbAt{498.48f, 387.60f};
  static constexpr engine::Vec2 kBulbRest{857.24f, 196.80f};
  static constexpr engine::Vec2 kSocketAt{497.58f, 374.40f};
  static constexpr engine::Vec2 kSwitchScrewdriverRest{86.54f, 140.40f};
  static constexpr engine::Vec2 kSwitchScrewAt[2] = {{302.87f, 396.0f}, {734.65f, 396.0f}};

  // ---- the hint hands' cases ----
  // The hints the code asks for by name (the chain's rows ask for the others by number), and the
  // cases that are no hint row: the hands hidden, the wires' cue circles, the key's tap, and the
  // pop-up sequences that finish a sub-task.
  enum HandCase : int {
    HideHint = 1,
    HintBook2 = 2,
    HintScrews = 4,
    HintRedWire = 6,
    HintYellowWire = 7,
    CueRedWire = 8,
    CueYellowWire = 9,
    KeyHint = 11,
    ComputerScrewWorks = 51,
    ComputerPassDone = 52,
    ComputerRearmed = 53,
    KeyboardDone = 54,
    SwitchScrewWorks = 55,
    SwitchPassDone = 56,
    WiringDone = 57,
    Finishing = 58,
    HideSecondHand = 100,
    HintBook1 = 101,
    HintBook3 = 102,
  };
  // The guitar's six string hints (each shows its guide line).
  static constexpr int kStringHints[6] = {23, 25, 27, 29, 31, 33};

  // ---- the scene's own operations ----
  // The hint hands and the pop-up sequences (kHandRows).
  void handpointer(int n);
  void setParticles(int n);
  void setParticlesPos(float x, float y);

  engine::Vec2 keySparklePoint{};

 private:
  static const TouchRow kTouchRows[];
  struct HandRow {
    int n;
    void (Roomcleaningview::*run)();
  };
  static const HandRow kHandRows[];

  // ---- building, in the initialiser's order ----
  void buildRoom();
  void buildBooks();
  void buildComputer();
  void buildSoldering();
  void buildKeyboard();
  void buildAc();
  void buildChair();
  void buildGuitar();
  void buildBoard();
  void buildLamp();
  void buildSwitchboard();
  void buildBarAndHands();

  // ---- the chain ----
  // Runs the chain row of `from` (hint, then step setter, after their delays).
  void advanceFrom(int from);
  void later(float seconds, std::function<void()> fn);
  void openPopup(engine::Node* popup);
  void closePopup(engine::Node* popup, float delay = 0.0f);
  void closeCloseUp(engine::Node* popup, float blackAfter, float particlesAfter);
  void coverWaitsForItsScrews();
  void slideBarOut(float delay, bool sound);
  void hideAllHands();
  // The state and the opacity that shows it, written together; a fade to a state, the state
  // written as the fade lands.
  static void mark(engine::Node* node, int& state, int doing);
  static engine::ActionPtr fadeBack(int& state, int doing);
  // The tap on an object in state `from`: its box holds the point. Then the hint hand hides, the
  // click plays and the object moves one state on (taken, or done). False: not taken.
  bool tapped(engine::Node* node, int& state, engine::Vec2 p, int from,
              const char* click = "general_click.mp3");
  // After `wait`, the move with "panel_come.mp3" as it starts.
  static engine::ActionPtr panelCome(float wait, engine::ActionPtr move);
  // The move with "tool_fly_back.mp3" as it starts (0.5 s to a point, or a move of its own).
  static engine::ActionPtr flyTo(engine::Vec2 to, float seconds = 0.5f);
  static engine::ActionPtr withFlyBack(engine::ActionPtr move);
  // A tool let go: every sound stopped, home in 0.5 s with the fly-back sound, then faded to
  // `ready`, then the hint (0: none).
  void flyHome(engine::Node* tool, int& state, engine::Vec2 home, int hint, int ready = Waiting);
  // The same return for a HeldTool of the room (`tip` carried at `tipFrom`, its working sprite);
  // one with a thumb flies to it and hides, and the thumb shows and fades back.
  void bindFlownHome(common::HeldTool& tool, engine::Node* node, engine::Vec2 home, int& state,
                     int hint, engine::Node* tip = nullptr, engine::Vec2 tipFrom = {},
                     int ready = Waiting, engine::Node* thumb = nullptr);
  // The hand cases that are no hint row.
  void hideHint() { hint_.hide(); }
  void hideSecondHand() { hintHand2.hide(); }
  void cueRedWire();
  void cueYellowWire();
  void hintTheKey();
  // The pop-up sequences.
  void workComputerScrew();
  void completeComputerPass();
  void rearmComputer();
  void completeKeyboard();
  void workSwitchScrew();
  void completeSwitchPass();
  void completeWiring();
  void finish();

  // ---- the touch: the tool the finger holds ----
  // Taken by a touch's pick and given up where the tool is set to work, or at the touch's end.
  // The tools' drag and release rows answer to it alone (the dragged things to their groups): a
  // tool let go keeps its held mark while it flies home, and the next touch must not carry it.
  enum Holding : int {
    HoldsNothing,
    HoldsScrewdriver,
    HoldsSolderTool,
    HoldsDryer,
    HoldsSaw,
    HoldsGlue,
    HoldsLeg,
    HoldsDuster,
    HoldsBulb,
    HoldsSwitchScrewdriver,
  };
  int holding_ = HoldsNothing;
  void hold(int what) { holding_ = what; }
  void letGo(engine::Vec2 = {});

  // touch-began, by step
  void pickBooks(engine::Vec2 p);
  void openComputer(engine::Vec2 p);
  void pickScrewdriver(engine::Vec2 p);
  void openBackCover(engine::Vec2 p);
  void pickWireEnd(engine::Vec2 p);
  void pickSolderTool(engine::Vec2 p);
  void openKeyboard(engine::Vec2 p);
  void pickKey(engine::Vec2 p);
  void openAc(engine::Vec2 p);
  void openAcBody(engine::Vec2 p);
  void takeOutNet1(engine::Vec2 p);
  void pickDryer(engine::Vec2 p);
  void putBackNet1(engine::Vec2 p);
  void takeOutNet2(engine::Vec2 p);
  void putBackNet2(engine::Vec2 p);
  void closeAcBody(engine::Vec2 p);
  void openChair(engine::Vec2 p);
  void pickSaw(engine::Vec2 p);
  void pickGlue(engine::Vec2 p);
  void pickNewLeg(engine::Vec2 p);
  void openGuitar(engine::Vec2 p);
  void pickStringEnd(engine::Vec2 p);
  void tightenGuitarScrew(engine::Vec2 p);
  void openBoard(engine::Vec2 p);
  void pickDuster(engine::Vec2 p);
  void openLamp(engine::Vec2 p);
  void takeOutOldBulb(engine::Vec2 p);
  void pickNewBulb(engine::Vec2 p);
  void openSwitchboard(engine::Vec2 p);
  void pickSwitchScrewdriver(engine::Vec2 p);
  void pickSwitchWireEnd(engine::Vec2 p);
  // touch-moved
  void dragScrewdriver(engine::Vec2 p);
  void dragWireEnds(engine::Vec2 p);
  void testWiresJoined(engine::Vec2 p);
  void solder(engine::Vec2 p);
  void dragStringEnd(engine::Vec2 p);
  void dragNewLeg(engine::Vec2 p);
  void dragGlue(engine::Vec2 p);
  void saw(engine::Vec2 p);
  void dry(engine::Vec2 p);
  void dragKey(engine::Vec2 p);
  void dust(engine::Vec2 p);
  void dragBulb(engine::Vec2 p);
  void dragSwitchScrewdriver(engine::Vec2 p);
  void joinSwitchWires(engine::Vec2 p);
  void dragBook(engine::Vec2 p);
  // touch-ended
  void returnScrewdriver(engine::Vec2 p);
  void returnSolderTool(engine::Vec2 p);
  void returnWireEnd(engine::Vec2 p);
  void returnStringEnd(engine::Vec2 p);
  void returnNewLeg(engine::Vec2 p);
  void returnGlue(engine::Vec2 p);
  void returnSaw(engine::Vec2 p);
  void returnDryer(engine::Vec2 p);
  void returnKey(engine::Vec2 p);
  void returnDuster(engine::Vec2 p);
  void returnBulb(engine::Vec2 p);
  void returnSwitchScrewdriver(engine::Vec2 p);
  void returnSwitchWireEnd(engine::Vec2 p);
  void returnBook(engine::Vec2 p);

  void solderJoint(bool red);
  void shelveBook(size_t k);
  void placeKey(size_t k);
  void takeOutNet(engine::Node* net, engine::Node* dust);
  void netDried(bool first);
  void finishCut();

  // ---- nodes ----
  engine::Sprite *roomBoard = nullptr, *roomBoardDust = nullptr, *roomComputer = nullptr;
  engine::Sprite *roomKeyboard = nullptr, *roomAc = nullptr, *roomChair = nullptr;
  engine::Sprite *roomChairLine = nullptr, *roomGuitar = nullptr, *roomLamp = nullptr;
  engine::Sprite* roomLamp2 = nullptr;
  std::array<engine::Sprite*, 3> books{}, bookShadows{};
  engine::Sprite* bookFinal = nullptr;
  // dragged to their places: a book, a key, a wire end to its joint, a string end to its screw, a
  // switch wire end to its other end; the one held is the group's
  common::DragGroup bookDrag, keyDrag, wireEndDrag, stringEndDrag, switchWireEndDrag;
  engine::Sprite* blackPage = nullptr;
  engine::Node* zoomedIn = nullptr;  // the pop-up whose zoom in has ended, until it closes
  // computer
  engine::Layer* computerPopupLayer = nullptr;
  engine::Sprite *computerBack = nullptr;
  std::array<engine::Sprite*, 4> computerScrews{};
  engine::Sprite *computerScrewdriver = nullptr, *screwdriverTip = nullptr;
  common::HeldTool screwdriverHeld;
  std::array<engine::Sprite*, 4> cueCircles{};
  int screwIndex = 0;
  // soldering
  engine::Layer* solderingPopupLayer = nullptr;
  engine::Sprite *yellowWire = nullptr, *redWire = nullptr;
  engine::Sprite *solderToolThumb = nullptr, *solderTool = nullptr, *solderTip = nullptr;
  common::HeldTool solderHeld;
  engine::Sprite *redWireEnd = nullptr, *redJoint = nullptr;
  engine::Sprite *yellowWireEnd = nullptr, *yellowJoint = nullptr;
  common::RubStage solderJoints;  // red, yellow: each soldered once
  bool yellowJointOpen = false;   // its cue shown, once the red one is soldered
  engine::ParticleSystem *sparkEffect = nullptr, *wireEffect = nullptr;
  // keyboard
  engine::Layer* keyboardPopupLayer = nullptr;
  std::array<engine::Sprite*, 4> keySlots{};
  std::array<engine::Sprite*, 4> keys{};  // H, 5, o, ALT
  // air conditioner
  engine::Layer* acPopupLayer = nullptr;
  engine::Sprite *acBody = nullptr, *acOpenBack = nullptr;
  engine::Sprite *acNet1 = nullptr, *acNet2 = nullptr, *acNetDust1 = nullptr;
  engine::Sprite *acNetDust2 = nullptr, *acOpenFront = nullptr, *dryer = nullptr;
  engine::ParticleSystem* dryerParticle = nullptr;
  common::HeldTool dryerTool;
  common::RubStage netRub1, netRub2, cutRub;  // cutRub: the saw's, on the chair's stage bar
  // chair
  engine::Layer* chairPopupLayer = nullptr;
  engine::Sprite *chairWhole = nullptr, *chairLegless = nullptr;
  engine::Sprite *chairDamage = nullptr, *chairCutLine = nullptr, *newLeg = nullptr;
  engine::Sprite *glueSpot = nullptr, *glueTool = nullptr, *glueTip = nullptr;
  engine::ParticleSystem* woodParticle = nullptr;
  engine::Sprite* sawTool = nullptr;
  common::HeldTool sawHeld, glueHeld, legHeld;
  // guitar
  engine::Layer* guitarPopupLayer = nullptr;
  std::array<engine::Sprite*, 6> guitarScrews{}, guideLines{}, cutStrings{};
  std::array<engine::Sprite*, 6> stretchedStrings{}, tunedStrings{}, stringEnds{};
  // board
  engine::Layer* boardPopupLayer = nullptr;
  engine::Sprite *boardDust = nullptr;
  engine::Sprite* duster = nullptr;
  common::HeldTool dusterTool;
  common::RubStage boardRub;
  // lamp
  engine::Layer* lampPopupLayer = nullptr;
  engine::Sprite *bulb = nullptr;
  engine::Sprite *bulbLit = nullptr, *socketHit = nullptr;
  common::HeldTool bulbHeld;
  // switchboard
  engine::Layer* switchboardPopupLayer = nullptr;
    std::array<engine::Sprite*, 3> upperWires{}, lowerWires{}, fullWires{};  // red, yellow, blue
  engine::Sprite *switchboardTerminals = nullptr, *switchboardCover = nullptr;
  std::array<engine::Sprite*, 2> switchboardScrews{};
  std::array<engine::Sprite*, 6> wireEnds{};
  engine::Sprite* switchScrewdriver = nullptr;
  common::HeldTool switchScrewdriverHeld;
  common::RubStage computerScrewPass, switchScrewPass;  // each screw taken once a pass
  // frame
  common::StageBarPanel barPanel;
  common::HintHand hintHand2, hintHand3;

  // What each thing is doing (a Doing, Waiting at first), by its node's name.
  int computerState{}, keyboardState{}, acState{}, chairState{}, guitarState{}, boardState{};
  int lampState{}, lamp2State{}, backState{}, screwdriverState{}, solderState{}, redJointState{};
  int switchScrewdriverState{}, acBodyState{}, dryerState{}, sawState{}, glueState{}, legState{};
  int dusterState{}, bulbState{};
  std::array<int, 3> bookStates{};
  std::array<int, 4> computerScrewStates{}, keyStates{};
  std::array<int, 2> wireEndStates{}, switchScrewStates{}, netStates{};  // red, yellow; nets 1, 2
  std::array<int, 6> switchWireEndStates{}, stringEndStates{}, guitarScrewStates{};

  engine::ProgressTimer* stageBar() const { return barPanel.bar(); }
};
