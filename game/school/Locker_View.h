#pragma once
// The locker room (School level 4): books back on the shelf, food garbage into the dustbin, the
// floor vacuumed and mopped; a torn book glued and completed as a jigsaw; a locker opened by a
// memory game of 24 cards, sprayed and scrubbed inside; eight toys into its slots; an air
// freshener, a flower and eight stickers. The step number says what the scene waits for; the item
// groups keep the drag states (DragGroup's), the stickers their own (StickerState).
#include <array>

#include "school/SchoolActivity.h"
#include "common/DragGroup.h"
#include "common/Props.h"

class Locker_View : public school::SchoolActivity {
 public:
  // The step number's values, in the order the activity goes through them.
  enum Step : int {
    BooksWait = 0,
    BooksShelved = 1,
    GarbageWaits = 2,
    GarbageBinned = 3,
    VacuumWaits = 4,
    VacuumHeld = 5,
    BottleWaits = 6,
    BottleHeld = 7,
    MopWaits = 8,
    MopHeld = 9,
    WetMopWaits = 10,
    WetMopHeld = 11,
    FloorDone = 12,
    TornPageWaits = 13,
    Glue1Waits = 14,
    Glue1Held = 15,
    Outline1Glued = 16,
    Glue2Waits = 17,
    Glue2Held = 18,
    Outline2Glued = 19,
    Glue3Waits = 20,
    Glue3Held = 21,
    Outline3Glued = 22,
    Glue4Waits = 23,
    Glue4Held = 24,
    Outline4Glued = 25,
    PiecesWait = 26,
    JigsawDone = 27,
    LockerWaits = 28,
    LockerOpening = 29,
    DoorWaits = 30,
    CardsComing = 31,
    MemoryGame = 35,
    SprayWaits = 40,
    SprayHeld = 41,
    SpongeWaits = 42,
    SpongeHeld = 43,
    ToysWait = 44,
    ToysPlaced = 45,
    FreshenerWaits = 50,
    FreshenerHeld = 51,
    FreshenerSprayed = 52,
    FlowerWaits = 53,
    Stickers = 54,
    Finished = 55,
  };

  // A sticker's state in its drag group.
  enum StickerState : int {
    StickerWaits = common::DragGroup::Waiting,
    StickerHeld = common::DragGroup::Held,
    StickerPlaced = common::DragGroup::Placed,  // left where it was dropped on the sticker area
    StickersClosed = common::DragGroup::Closed,
    StickerUnseen = 5,  // thumbs 7 and 8, until they come into view
  };

  static engine::Scene* createScene();
  bool init() override;

  // ---- scheduled members with logic of their own (the trace names them) ----
  void TrashZorder_Decrease(float);      // the garbage back to z 0, stored only
  void Mop_ZorderDecrease(float);        // the mop goes into the bucket
  void Mop_ZorderIncrease(float);        // and comes out on top
  void JigsawFixZorder_Decrease(float);  // the pieces back to z 10, stored only
  void Compare(float);                   // the two open cards: a pair, or turned back
  void ToysZorder_Decrease(float);       // the toy thumbs back to z 10, stored only

  static constexpr int kTag = 700;
  static constexpr int kBooks = 3;
  static constexpr int kGarbage = 7;
  static constexpr int kOutlines = 4;
  static constexpr int kCards = 24;
  static constexpr int kPairs = 12;
  static constexpr int kToys = 8;
  static constexpr int kStickers = 8;

  // ---- places the tests read ----
  // clang-format off
  static constexpr int kBookNumber[kBooks] = {1, 2, 4};
  static constexpr engine::Vec2 kBookFloorAt[kBooks] = {{300.17f, 133.2f}, {283.94f, 63.6f}, {387.61f, 202.8f}};
  static constexpr engine::Vec2 kBookShadowAt[kBooks] = {{204.62f, 559.2f}, {321.8f, 450.0f}, {322.7f, 544.8f}};
  static constexpr engine::Vec2 kGarbageHome[kGarbage] = {
      {804.06f, 152.4f}, {619.27f, 88.8f}, {667.94f, 163.2f}, {469.63f, 165.6f},
      {745.46f, 206.4f}, {571.49f, 216.0f}, {923.04f, 100.8f}};
  static constexpr engine::Vec2 kDustbinHome{239.77f, 33.6f};
  static constexpr engine::Vec2 kVacuumPatchAt[2] = {{830.2f, 129.6f}, {559.77f, 153.6f}};
  static constexpr engine::Vec2 kFloorDustAt{605.75f, 102.0f};
  static constexpr engine::Vec2 kNozzleOffset{190.0f, -55.0f};
  static constexpr engine::Vec2 kMopHeadOffset{-30.0f, -190.0f};
  static constexpr engine::Vec2 kBucketHitAt{289.35f, 157.2f};
  static constexpr engine::Vec2 kTornPageAt{107.27f, 60.0f};
  static constexpr engine::Vec2 kOutlineAt[kOutlines] = {
      {434.48f, 483.6f}, {593.13f, 483.6f}, {434.48f, 283.2f}, {593.13f, 283.2f}};
  static constexpr engine::Vec2 kPieceHome[kOutlines] = {
      {211.83f, 483.6f}, {801.35f, 483.6f}, {211.83f, 283.2f}, {801.35f, 283.2f}};
  static constexpr engine::Vec2 kGlueHome{191.1f, 292.8f};
  static constexpr engine::Vec2 kLockerHitAt{801.35f, 427.2f};
  static constexpr engine::Vec2 kDoorHitAt{516.51f, 348.0f};
  static constexpr engine::Vec2 kCardAt[kCards + 1] = {
      {},
      {192, 83.5f},  {448, 83.5f},  {704, 83.5f},  {320, 250.5f}, {576, 250.5f}, {832, 250.5f},
      {192, 417.5f}, {448, 417.5f}, {704, 417.5f}, {320, 584.5f}, {576, 584.5f}, {832, 584.5f},
      {448, 584.5f}, {832, 417.5f}, {192, 250.5f}, {704, 584.5f}, {832, 83.5f},  {576, 83.5f},
      {704, 250.5f}, {320, 83.5f},  {192, 584.5f}, {448, 250.5f}, {576, 417.5f}, {320, 417.5f}};
  static constexpr engine::Vec2 kToolRest{152.34f, 327.6f};  // the spray and the sponge
  static constexpr engine::Vec2 kLockerParked{1024.0f, 0.0f};  // the locker pop-up out of view
  static constexpr engine::Vec2 kSprayHitOffset{120.0f, 65.0f};
  static constexpr engine::Vec2 kDustOverlayAt{512.9f, 345.6f};
  static constexpr engine::Vec2 kToyAt[kToys] = {
      {48.68f, 450}, {48.68f, 300}, {48.68f, 150}, {48.68f, 0},
      {48.68f, -150}, {48.68f, -300}, {48.68f, -450}, {48.68f, -600}};
  static constexpr engine::Vec2 kSlotAt[kToys] = {
      {442.59f, 28.8f}, {486.76f, 26.4f}, {536.34f, 26.4f}, {577.8f, 26.4f},
      {442.59f, 465.6f}, {486.76f, 465.6f}, {536.34f, 465.6f}, {577.8f, 465.6f}};
  static constexpr engine::Vec2 kFreshenerHome{181.18f, 326.4f};
  static constexpr engine::Vec2 kFlowerAt{518.31f, 367.2f};
  static constexpr engine::Vec2 kStickerAreaAt{770.7f, 436.8f};
  static constexpr engine::Vec2 kDoneUp{120.79f, 63.6f};
  static constexpr engine::Vec2 kNextAfterAllStickers{859.92f, 614.4f};
  static constexpr engine::Vec2 kNextAfterDone{859.92f, 594.4f};
  static engine::Vec2 stickerUp(int n) { return {169.0f + 100.0f * float(n), 10.8f}; }
  // clang-format on

  // The four bar stages: which bar, the share of one counted rub, the value the full bar is set
  // back to. The float sum reaches the clamp at 100 on the last counted rub.
  struct BarStage {
    int bar;
    double share;
    float latchTo;
  };
  static constexpr double kRubShare = 0.408163265306122;  // 100 / 245 to fifteen places
  static constexpr BarStage kVacuumBar{1, kRubShare, 99.0f};
  static constexpr BarStage kFloorBar{2, kRubShare, 99.0f};
  static constexpr BarStage kSprayBar{3, 1.0, 98.0f};
  static constexpr BarStage kSpongeBar{4, kRubShare, 98.0f};

  // What tests and tools read.
  engine::ProgressTimer* stageBar(int number) const { return bars_.bar(number); }
  int firstPick() const { return firstPick_; }
  int secondPick() const { return secondPick_; }
  int pairsFound() const { return pairsFound_; }
  engine::Sprite* cardBack(int k) const { return backs_[size_t(k)]; }
  engine::Sprite* cardFace(int k) const { return faces_[size_t(k)]; }
  engine::Sprite* toyThumb(int k) const { return toyThumbs_[size_t(k - 1)]; }
  engine::Sprite* placedToy(int slot) const { return placedToys_[size_t(slot - 1)]; }
  engine::Node* slotMarker(int slot) const { return slotMarkers_[size_t(slot - 1)]; }
  int toyState(int k) const { return toys_[size_t(k - 1)].state; }
  engine::Sprite* stickerThumb(int n) const { return stickerThumbs_[size_t(n - 1)]; }
  int stickerState(int n) const { return stickers_[size_t(n - 1)].state; }

  Locker_View() = default;

 protected:
  void showHint() override;

 private:
  static const TouchRow kTouchRows[];

  // ---- construction, in the order of init() ----
  void buildRoom();
  void buildFloorStage();
  void buildBooks();
  void buildJigsaw();
  void buildLockerPopUp();
  void buildWashTools();
  void buildToys();
  void buildStickerStage();
  void buildCards();
  void buildHitSprites() override;
  void bindTools() override;
  void scheduleOpening() override;

  // ---- books, garbage (0 .. 3) ----
  void pickBooks(engine::Vec2 p);
  void dragBooks(engine::Vec2 p);
  void closeBooksWhenShelved(engine::Vec2 p);
  void returnBooks(engine::Vec2 p);
  void pickGarbage(engine::Vec2 p);
  void dragGarbage(engine::Vec2 p);
  void closeGarbageWhenBinned(engine::Vec2 p);
  void returnGarbage(engine::Vec2 p);
  // ---- vacuum, bottle, mop (4 .. 12) ----
  void vacuumPatches(engine::Vec2 p);
  void sparkleVacuumedPatches(engine::Vec2 p);
  void finishVacuumWhenBarFull(engine::Vec2 p);
  void pourLiquid();
  void dipMop();
  void mopFloor(engine::Vec2 p);
  void finishFloorWhenBarFull(engine::Vec2 p);
  // ---- torn book (13 .. 27) ----
  void tapTornPage(engine::Vec2 p);
  void glueOutline(int k);
  void pickPieces(engine::Vec2 p);
  void dragPieces(engine::Vec2 p);
  void closeJigsawWhenComplete(engine::Vec2 p);
  void returnPieces(engine::Vec2 p);
  // ---- locker and memory game (28 .. 35) ----
  void tapLocker(engine::Vec2 p);
  void tapDoor(engine::Vec2 p);
  void turnCard(engine::Vec2 p);
  void endMemoryGame();
  // ---- washing (40 .. 43) ----
  void sprayLocker(engine::Vec2 p);
  void finishSprayWhenBarFull(engine::Vec2 p);
  void scrubLocker(engine::Vec2 p);
  void finishSpongeWhenBarFull(engine::Vec2 p);
  void bringToysIn();  // the next stage comes in
  // ---- toys (44, 45) ----
  void pickToy(engine::Vec2 p);
  void dragToys(engine::Vec2 p);
  void placeToy(size_t toy, size_t slot);
  void fadeInRisenToys(engine::Vec2 p);
  void closeToysWhenAllPlaced(engine::Vec2 p);
  void returnToys(engine::Vec2 p);
  // ---- freshener, flower, stickers (50 .. 55) ----
  void sprayFreshener();
  void tapFlower(engine::Vec2 p);
  void pickStickerOrTapDone(engine::Vec2 p);
  void dragStickers(engine::Vec2 p);
  void releaseStickers(engine::Vec2 p);
  void revealLastStickers(engine::Vec2 p);
  void finishWhenAllStickersPlaced(engine::Vec2 p);
  bool stickerInPanel(size_t n) const;  // waiting there, in view or not yet
  void finish(bool allPlaced);

  // ---- room, books, garbage, floor ----
  engine::Sprite* tornPage_ = nullptr;
  engine::Sprite* floorDust_ = nullptr;
  common::Bucket bucket_;
  engine::Sprite* bottle_ = nullptr;
  engine::Sprite* mop_ = nullptr;
  std::array<engine::Sprite*, 2> vacuumPatches_{};
  engine::Sprite* vacuum_ = nullptr;
  common::Bin dustbin_;
  common::DragGroup garbage_;
  std::array<engine::Sprite*, kBooks> bookShadows_{};
  std::array<engine::Sprite*, kBooks> floorBooks_{};
  common::DragGroup books_;  // the carried books
  engine::Sprite* nozzleHit_ = nullptr;
  engine::Sprite* bucketHit_ = nullptr;
  engine::Sprite* mopHeadHit_ = nullptr;
  common::HeldTool vacuumTool_, bottleTool_, dryMopTool_, wetMopTool_;
  common::RubStage vacuumRub_, floorRub_;

  // ---- torn book ----
  engine::Sprite* jigsawPage_ = nullptr;
  engine::Layer* jigsawPopUp_ = nullptr;
  std::array<engine::Sprite*, kOutlines> outlines_{};
  engine::Sprite* glue_ = nullptr;
  common::DragGroup pieces_;
  std::array<engine::Node*, kOutlines> outlineHits_{};
  std::array<engine::Node*, kOutlines> pieceHits_{};
  common::HeldTool glueTool_;

  // ---- locker, memory game ----
  engine::Layer* lockerPopUp_ = nullptr;
  engine::Sprite* lockerInside_ = nullptr;
  engine::Sprite* dustOverlay_ = nullptr;
  std::array<engine::Sprite*, 4> closedDoors_{};
  engine::Sprite* openDoor_ = nullptr;
  engine::Node* lockerHit_ = nullptr;
  engine::Node* doorHit_ = nullptr;
  engine::Sprite* memoryPage_ = nullptr;
  std::array<engine::Sprite*, kCards + 1> backs_{};  // 1 to 24
  std::array<engine::Sprite*, kCards + 1> faces_{};
  int firstPick_ = 0, secondPick_ = 0, pairsFound_ = 0;

  // ---- washing ----
  engine::Sprite* spray_ = nullptr;
  engine::ParticleSystem* sprayMist_ = nullptr;
  engine::ParticleSystem* spongeBubbles_ = nullptr;
  engine::Sprite* sponge_ = nullptr;
  engine::Node* sprayHit_ = nullptr;
  engine::Node* spongeHit_ = nullptr;
  common::HeldTool sprayTool_, spongeTool_;
  common::RubStage sprayRub_, spongeRub_;

  // ---- toys ----
  engine::Sprite* toyPanel_ = nullptr;
  std::array<engine::Sprite*, kToys> toyThumbs_{};
  std::array<engine::Sprite*, kToys> placedToys_{};
  std::array<engine::Node*, kToys> slotMarkers_{};
  std::array<engine::Node*, kToys> toyHits_{};
  common::DragGroup toys_;              // the thumbs; home is where each was picked
  std::array<int, kToys> toyShifts_{};  // rows moved up (thumbs 4 to 8 fade in at m - 3)

  // ---- freshener, flower, stickers ----
  engine::Sprite* done_ = nullptr;
  engine::Sprite* stickerPanel_ = nullptr;
  std::array<engine::Sprite*, kStickers> stickerThumbs_{};
  common::DragGroup stickers_;  // the thumbs (StickerState); home is where each was picked
  std::array<int, 2> stickerShifts_{};  // thumbs 7 and 8: left shifts, counted down
  engine::Sprite* freshener_ = nullptr;
  engine::Sprite* flower_ = nullptr;
  engine::ParticleSystem* freshenerMist_ = nullptr;
  engine::ParticleSystem* flowerBurst_ = nullptr;
  engine::Node* stickerArea_ = nullptr;
  common::HeldTool freshenerTool_;
};
