#pragma once
// Wisperlane level 7, the swimming pool, the last room of the world. After the opening story the
// tools come onto the tray one at a time: the jar takes five germs, the bin ten pieces of litter,
// the brush rubs three dust patches away, the net scoops seven leaves and is emptied into the leaf
// bin, the valve drains the dirty water, the liquid bottle pours on two spots, the sponge scrubs
// the pool, the water pipe refills it, and the cracked table opens a close-up where the glue
// bottle fills two cracks. The umbrella is bought at the payment counter; then the table, the
// chair, the pool tube and the toy can be restyled for as long as the child likes. There is no
// Next: the room is left through the coin overlay's home button.
//
// Each tool's state (and the jar lid's, the litter's, the table's and the four pieces') is a member
// holding its mark, written to its node's opacity as it changes, and the touches are rows over
// those states: 255 ready, 254 held, 253 done, 252 the loaded net (and the pouring bottle, the
// placed water pipe), 250 waiting; the pieces 251 before the purchase, 250 in the shop, 249 while a
// fan of options is out. The six tools the finger carries are `common::HeldTool`s over their
// states, picked and let go by their rows (the room's own flights home). The germs and the litter
// are `common::DragGroup`s, each thing's opacity written from its state there (a dropped one also
// turned by a degree). The leaves and the drop spots are each taken once by a `common::RubStage`
// (a caught leaf and a poured spot turned by a degree); the shop is a `wisperlane::ChangePanel`;
// a glue's fill, its opacity, is its rub's own quantity.
#include <array>
#include <functional>
#include <span>
#include <vector>

#include "common/ActivityLayer.h"
#include "common/DragGroup.h"
#include "common/HeldTool.h"
#include "common/HintHand.h"
#include "common/Particles.h"
#include "common/RubStage.h"
#include "common/Sounds.h"
#include "wisperlane/ChangePanel.h"
#include "wisperlane/RoomParts.h"
#include "wisperlane/ToolTray.h"
#include "wisperlane/WisperlaneRoom.h"

class SwimmingPool : public common::ActivityLayer {
 public:
  // toolsComes numbers, in play order (no tool uses 10).
  enum Tool : int {
    Jar = 1,          // five germs into the jar
    ObjectBin = 2,    // ten pieces of litter
    Brush = 3,        // three floor dusts
    Net = 4,          // seven leaves
    LeafBin = 5,      // comes once the net is full
    Valve = 6,        // drains the dirty water
    LiquidBottle = 7, // two drop spots
    Sponge = 8,       // the pool dirt
    GlueBottle = 9,   // two cracks in the table close-up
    WaterPipe = 11,   // refills the pool
  };
  // toolsGoes numbers (they differ from toolsComes from 5 on).
  enum Outgoing : int {
    JarGoes = 1, ObjectBinGoes = 2, BrushGoes = 3, NetAndLeafBinGo = 4, ValveGoes = 5,
    LiquidGoes = 6, SpongeGoes = 7, GlueGoes = 8, WaterPipeGoes = 9,
  };
  // The opacity marks of the tools and the things they take (the lid's closed mark is its own).
  enum Mark : int { Ready = 255, Held = 254, Done = 253, Loaded = 252, Waiting = 250 };
  enum LidMark : int { LidClosed = 252 };
  // The opacity marks of the four pieces and their options, a set of their own.
  enum ChoiceMark : int { Locked = 251, Choosable = 250, FanOut = 249 };
  enum Piece : int { Table = 0, Chair = 1, Tube = 2, Toy = 3 };
  // handAction's paths: from the germs to the open jar, or from the tool to where it is used.
  enum HandPath : int { GermsToJar = 1, ToolToItsUse = 4 };
  // progressBar's modes.
  enum BarMode : int { BarIn = 1, BarOut = 2 };

  static constexpr int kRoom = 7;
  static constexpr int kCoinsToGive = 30;
  static constexpr int kGerms = 5, kLitter = 10, kLeaves = 7, kDusts = 3, kCracks = 2;
  static constexpr float kFirstToolAfter = 0.7f;
  // The brush's floor dust and the sponge's pool dirt: rubbed down a step a move, gone at the end.
  // The glue over each crack: filled a step a move, full at 250 (it stays there).
  static constexpr common::SpotRub kGlueRub{
      .step = 2, .share = 0.4f, .raiseDoneAt = 250, .keepsDoneOpacity = true};
  static constexpr common::SpotRub kDustRub{
      .step = -2, .share = 0.266f, .lowerOpenAbove = 0, .lowerDoneAt = 5};
  static constexpr common::SpotRub kDirtRub{
      .step = -1, .share = 0.4f, .lowerOpenAbove = 0, .lowerDoneAt = 4};

  static constexpr engine::Vec2 kJarMouth{274.93f, 151.2f};
  static constexpr engine::Vec2 kBinMouth{275.83f, 144.0f};
  static constexpr engine::Vec2 kLeafBinAt{293.86f, 148.8f};
  static constexpr engine::Vec2 kLoadedNetRest{538.14f, 285.6f};
  static constexpr engine::Vec2 kBrushHome{489.46f, 100.8f};
  static constexpr engine::Vec2 kLiquidHome{445.3f, 81.6f};
  static constexpr engine::Vec2 kRefillSpot{525.52f, 268.8f};
  static constexpr engine::Vec2 kTableTapAt{320.0f, 561.6f};
  static constexpr engine::Vec2 kNetTip{-30.0f, 90.0f};
  static constexpr engine::Vec2 kNetOverlayOffset{-20.0f, 72.0f};
  static constexpr engine::Vec2 kBrushTip{-60.0f, -50.0f};
  static constexpr engine::Vec2 kDustTrail{-60.0f, -90.0f};
  static constexpr engine::Vec2 kSpongeTip{-40.0f, 50.0f};
  static constexpr engine::Vec2 kGlueTip{-60.0f, -30.0f};
  static constexpr engine::Vec2 kLiquidTip{-30.0f, 80.0f};
  static constexpr engine::Vec2 kPipeTip{-160.0f, 200.0f};
  static constexpr float kLitterAbove = 50.0f;

  static constexpr std::array<engine::Vec2, 5> kGermHomes{
      {{500.28f, 475.2f}, {378.59f, 390.0f}, {232.56f, 276.0f}, {460.62f, 262.8f},
       {770.7f, 180.0f}}};
  static constexpr std::array<engine::Vec2, 5> kJarSpots{
      {{276.73f, 81.6f}, {248.06f, 93.6f}, {301.89f, 90.0f}, {277.63f, 68.4f}, {248.79f, 80.4f}}};
  static constexpr std::array<engine::Vec2, 10> kLitterHomes{
      {{369.58f, 517.2f}, {527.32f, 60.0f}, {816.68f, 514.8f}, {996.06f, 285.6f},
       {887.89f, 350.4f}, {396.62f, 330.0f}, {598.54f, 165.6f}, {301.07f, 361.2f},
       {640.9f, 316.8f}, {388.51f, 174.0f}}};
  static constexpr std::array<engine::Vec2, 7> kLeafPlaces{
      {{486.76f, 174.0f}, {638.2f, 224.4f}, {543.55f, 316.8f}, {359.66f, 288.0f},
       {268.62f, 195.6f}, {284.84f, 445.2f}, {420.06f, 441.6f}}};
  static constexpr std::array<engine::Vec2, 3> kDustPlaces{
      {{897.8f, 326.4f}, {678.76f, 554.4f}, {810.37f, 501.6f}}};
  static constexpr std::array<engine::Vec2, 2> kCrackSpots{{{539.04f, 302.4f}, {503.88f, 366.0f}}};
  static constexpr std::array<engine::Vec2, 2> kDropSpots{{{401.13f, 398.4f}, {557.07f, 208.8f}}};
  // The fan-out targets of each piece's five options (table, chair, tube, toy).
  static constexpr std::array<std::array<engine::Vec2, 5>, 4> kOptionSpots{{
      {{{459.72f, 649.2f}, {417.35f, 526.8f}, {311.89f, 451.2f}, {207.32f, 534.0f}, {195.0f, 648.0f}}},
      {{{966.31f, 325.2f}, {832.0f, 325.2f}, {740.06f, 465.6f}, {806.76f, 600.0f}, {934.76f, 600.0f}}},
      {{{806.76f, 174.0f}, {703.1f, 103.2f}, {587.72f, 133.2f}, {488.56f, 213.6f}, {487.66f, 332.4f}}},
      {{{275.83f, 187.2f}, {198.31f, 300.0f}, {221.75f, 441.6f}, {323.61f, 507.6f}, {418.25f, 412.8f}}},
  }};

  // Every node of the room, under the names its description gives them; groups from 1.
  struct Nodes {
    engine::Sprite* poolDirt = nullptr;
    engine::ProgressTimer* dirtyWaterBar = nullptr;
    engine::ProgressTimer* freshWaterBar = nullptr;
    engine::Sprite *pipeUse = nullptr, *pipeUpWater = nullptr, *pipeValve = nullptr,
                   *pipeThumb = nullptr, *waterPipe = nullptr, *waterPipeFlow = nullptr;
    engine::Sprite *slide = nullptr, *towelStand = nullptr, *basketShadow = nullptr;
    engine::Sprite *umbrellaUse = nullptr, *mainTable = nullptr, *tableCrackMark = nullptr,
                   *mainChair = nullptr, *mainTube = nullptr, *mainToy = nullptr;
    std::array<engine::Sprite*, 5> itemArrow{};
    engine::Sprite *netThumb = nullptr, *netBack = nullptr, *leafBinBack = nullptr,
                   *leafBinFront = nullptr, *netFront = nullptr, *netFrontOverlay = nullptr;
    std::array<engine::Sprite*, 8> leaf{}, leafArrow{}, netLeaf{};
    engine::Sprite *jarBack = nullptr, *jarFront = nullptr, *jarLid = nullptr;
    std::array<engine::Sprite*, 4> floorDust{};
    std::array<engine::Sprite*, 6> germ{}, germArrow{};
    std::array<engine::Sprite*, 3> liquidDrop{};
    engine::Sprite *liquidThumb = nullptr, *liquidUse = nullptr, *objectBinBack = nullptr,
                   *objectBinFront = nullptr;
    std::array<engine::Sprite*, 11> binObject{}, binObjectArrow{};
    engine::ParticleSystem* dustParticle = nullptr;
    engine::ParticleSystem* soapBubbles = nullptr;
    engine::Sprite *brush = nullptr, *sponge = nullptr, *popupShade = nullptr;
    engine::Node* tablePopup = nullptr;
    std::array<engine::Sprite*, 3> crack{}, popupCrack{}, glue{}, crackArrow{};
    engine::Sprite *glueBottleThumb = nullptr, *glueBottleUse = nullptr;
    std::array<engine::Sprite*, 6> tableOption{}, chairOption{}, tubeOption{}, toyOption{};
    engine::Sprite *dropMarker = nullptr, *farMarker = nullptr, *dragHand = nullptr;
    common::HintHand tapHand;
    common::StageBarPanel progress;
  };

  static engine::Scene* createScene();
  bool init() override;
  void update(float dt) override;
  void menuCloseCallback();

  // ---- the tray ----
  void toolsComes(int tool);
  struct ComesRow {
    int tool;
    void (SwimmingPool::*comes)();
  };
  static const ComesRow kComesRows[];
  void jarComes();
  void objectBinComes();
  void brushComes();
  void netComes();
  void leafBinComes();
  void valveComes();
  void liquidBottleComes();
  void spongeComes();
  void glueBottleComes();
  void waterPipeComes();
  void toolsGoes(int tool);
  struct GoesRow {
    int tool;
    void (SwimmingPool::*goes)();
  };
  static const GoesRow kGoesRows[];
  void jarGoes();
  void objectBinGoes();
  void brushGoes();
  void netAndLeafBinGo();
  void valveGoes();
  void liquidGoes();
  void spongeGoes();
  void glueGoes();
  void waterPipeGoes();
  void handAction(int mode);
  void handRun();
  void progressBar(int mode);
  // The coin from a point (the tray's hand-over gives it).
  void award(engine::Vec2 from);
  void ParticleCallTools(int kind);
  void randomSound();

  // ---- what tests read ----
  const Nodes& nodes() const { return n_; }
  engine::Sprite* piece(int p) const;
  engine::Sprite* option(int p, int k) const;
  coin_panal* coinOverlay() const { return overlays_.coin; }
  Hand_Indication* handOverlay() const { return overlays_.hand; }
  const common::LoopSound& rubSound() const { return rubSoundId_; }
  const common::LoopSound& scrubSound() const { return scrubSoundId_; }
  int currentGerm() const { return heldNumber(germs_); }
  int currentBinObject() const { return heldNumber(litterItems_); }
  int leavesCaught() const { return leavesCaught_; }
  int leafBinCalls() const { return leafBinCalls_; }
  int dropsDone() const { return dropsDone_; }
  int cracksGlued() const { return cracksGlued_; }
  bool pollsPayment() const { return polling_; }

 private:
  // One touch runs every row whose state it finds, in table order.
  static const TouchRow kTouchRows[];
  bool swallowsTouches() const override { return true; }
  // Any released key ends the application: the pool has no back-key pop-up of its own.
  void keyReleased() override { menuCloseCallback(); }
  // A thing's state, written to its node's opacity (the node dumps show it there).
  static void setMark(int& state, engine::Node* node, int mark);

  // ---- building (SwimmingPool.cpp) ----
  void buildRoom();
  void buildFurniture();
  void buildNetAndLeaves();
  void buildJarAndGerms();
  void buildLiquidAndLitter();
  void buildTableCloseUp();
  void buildOptions();
  void buildMarkers();
  engine::Sprite* put(const char* image, engine::Vec2 at, int opacity = 255,
                      engine::Node* parent = nullptr, int z = 0);
  engine::Sprite* putArrow(engine::Vec2 at, bool pulsing);
  engine::ProgressTimer* putBar(const char* image, engine::Vec2 at, float percent,
                                engine::Vec2 anchor);
  engine::ParticleSystem* putEndless(const char* plist, int z);
  engine::ParticleSystem* burst(const char* plist, engine::Vec2 at);
  void hideHints();
  void hideOverlay();
  void sparkleAt(engine::Vec2 at);
  // The way home of a released thing, tagged so that a new pick stops it with its callback.
  engine::ActionPtr returnFlight(engine::ActionPtr move, std::function<void()> arrived);
  void placeDropArrows();

  // ---- touch began (SwimmingPool_Taps.cpp) ----
  void openJar(engine::Vec2 point);
  void closeJar(engine::Vec2 point);
  void pickGerm(engine::Vec2 point);
  void pickLitter(engine::Vec2 point);
  void drainPool(engine::Vec2 point);
  void openTableCloseUp(engine::Vec2 point);
  void shopTaps(engine::Vec2 point);
  // The six tools the finger carries, each a common::HeldTool over its own state (Ready, held one
  // below), bound once: its pick's extras and the release that sends it on its own way home.
  struct HeldRow {
    common::HeldTool SwimmingPool::*tool;
    int SwimmingPool::*state;
    engine::Sprite* Nodes::*node;   // what follows the finger; its opacity shows the state
    engine::Sprite* Nodes::*thumb;  // where it is taken (null: itself)
    common::PickOrder order;
    void (SwimmingPool::*taken)();
    void (SwimmingPool::*letGo)();
    engine::Vec2 tip;  // where the drop marker is carried from it
    bool trails = false;  // the marker and effect stand off where it stood before the move
    engine::ParticleSystem* Nodes::*effect = nullptr;  // its effect, carried beside it
    engine::Vec2 effectFrom{};
  };
  static const HeldRow kHeldRows[];
  void bindHeldTools();
  void brushTaken();
  void netTaken();
  void liquidTaken();
  void spongeTaken();
  void glueTaken();
  void pipeTaken();
  void drainEnds();
  // The germs and the litter are drag groups, added from the highest number down as they come
  // into play, so that of two under the finger the higher-numbered is taken.
  static void addFromHighest(common::DragGroup& group, std::span<engine::Sprite* const> things,
                             std::span<const engine::Vec2> homes);
  static int numberOf(const common::DragGroup& group, size_t i) { return int(group.size() - i); }
  static int heldNumber(const common::DragGroup& group);  // 0: none held
  static void showMark(const common::DragGroup& group, size_t i);  // its opacity from its state
  void dropped(const common::DragGroup& group, size_t i, engine::Vec2 at, const char* sound);
  void germInJar(size_t i);
  void litterInBin(size_t i);
  // the shop (SwimmingPool_Shop.cpp)
  void bindShop();
  void markPieces(int mark);

  // ---- touch moved (SwimmingPool_Moves.cpp) ----
  void refillWithPipe(engine::Vec2 point);
  engine::ActionPtr pipeGushesAndGoes();
  void dragGerm(engine::Vec2 point);
  void dragLitter(engine::Vec2 point);
  void brushDust(engine::Vec2 point);
  void carryLoadedNet(engine::Vec2 point);
  void catchLeaves(engine::Vec2 point);
  void pourLiquid(engine::Vec2 point);
  void scrubPool(engine::Vec2 point);
  void glueCracks(engine::Vec2 point);
  void crackGlued(int i);
  void catchLeaf(int i);
  void netFull();
  void dumpNet();
  void pourOn(int i);
  void brushDone();
  void spongeDone();
  void glueDone();
  void closeRubTask(engine::Sprite* tool, std::function<void()> home, std::function<void()> coins,
                    int goes, std::function<void()> next);
  void closeTableCloseUp();
  void startPurchase();

  // ---- touch ended (SwimmingPool_Tray.cpp) ----
  void releaseGerm(engine::Vec2 point);
  void releaseLitter(engine::Vec2 point);
  void brushLetGo();
  void netLetGo();
  void releaseFullNet(engine::Vec2 point);
  void liquidLetGo();
  void spongeLetGo();
  void glueLetGo();
  void pipeLetGo();
  void sendHome(const common::DragGroup& group, size_t i, engine::Sprite* arrow);

  wisperlane::Overlays overlays_;
  wisperlane::ToolTray tray_;
  Nodes n_;
  std::array<engine::Sprite*, 24> arrows_{};  // germ 1..5, crack 1..2, litter 1..10, leaf 1..7

  engine::Vec2 pickPoint_{}, hintToolPoint_{}, hintTargetPoint_{};
  // The states the touch rows read (Mark values; the pieces' ChoiceMark values).
  int lid_ = Ready;       // the jar lid: open, the germs are taken; done, it closes
  int litter_ = Waiting;  // ready from the object bin's arrival
  int brush_ = Ready, net_ = Ready, valve_ = Ready, bottle_ = Ready, sponge_ = Ready,
      glue_ = Ready, pipe_ = Ready;
  int table_ = Locked;   // ready for its tap once the pool is refilled
  int pieces_ = Locked;  // the four pieces, choosable from the umbrella's payment
  common::DragGroup germs_, litterItems_;
  common::HeldTool brushTool_, netTool_, bottleTool_, spongeTool_, glueTool_, pipeTool_;
  int praiseCounter_ = 0;
  std::array<engine::ParticleSystem*, 5> toolParticle_{};
  engine::ParticleSystem* burstParticle_ = nullptr;
  common::LoopSound rubSoundId_, scrubSoundId_, waterSoundId_;
  int brushBarShown_ = 0, spongeBarShown_ = 0, glueBarShown_ = 0;
  int germsInJar_ = 0, binObjectsIn_ = 0, leavesCaught_ = 0, leafBinCalled_ = 0;
  int leafBinCalls_ = 0;
  int dustPatchesDone_ = 0, dropsDone_ = 0, cracksGlued_ = 0;
  common::RubStage leaves_, pours_;  // each leaf caught once, each drop spot poured once
  wisperlane::ChangePanel shop_;  // its items numbered from 1: a Piece + 1
  int fanOpen_ = 0;                // the item whose options stand out (0: none)
  std::array<bool, 4> shopHinted_{};
  bool polling_ = false;
};
