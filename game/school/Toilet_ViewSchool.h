#pragma once
// School level 3: the school toilets, cleaned area by area. Litter into the bin; the left toilet
// (liquid, brush, flush), the washbasin (liquid, brush, faucet) and the two urinals (two pours, one
// brush for both, two valves), each in its close-up; the mirror (a towel over the dust, then six
// glass pieces into their places); the tiled wall (two broken tiles knocked off, glue, two new
// tiles). Every node is built in init(); the step number decides which object answers a touch.
#include <array>
#include <initializer_list>
#include <string>

#include "school/SchoolActivity.h"
#include "common/DragGroup.h"
#include "common/Props.h"

class Toilet_ViewSchool : public school::SchoolActivity {
 public:
  // The step number's values, in the order the activity goes through them.
  enum Step : int {
    TrashWaits = 0,
    TrashDone = 1,
    ToiletWaits = 2,
    ToiletBottleWaits = 3,
    ToiletBottleHeld = 4,
    ToiletBrushWaits = 5,
    ToiletBrushHeld = 6,
    ToiletRubbed = 7,
    FlushWaits = 8,
    Flushing = 9,
    WashbasinWaits = 10,
    BasinBottleWaits = 11,
    BasinBottleHeld = 12,
    BasinBrushWaits = 13,
    BasinBrushHeld = 14,
    BasinRubbed = 15,
    FaucetWaits = 16,
    Rinsing = 17,
    UrinalsWait = 18,
    LeftPourWaits = 19,
    LeftPourHeld = 20,
    LeftPouring = 21,
    RightPourWaits = 22,
    RightPourHeld = 23,
    UrinalBrushWaits = 24,
    UrinalBrushHeld = 25,
    UrinalsRubbed = 26,
    LeftValveWaits = 27,
    LeftFlushing = 28,
    RightValveWaits = 29,
    RightFlushing = 30,
    MirrorWaits = 31,
    TowelWaits = 32,
    TowelHeld = 33,
    MirrorWiped = 34,
    PopUpMirrorWaits = 35,
    ShardBoardOpening = 36,
    GlassWaits = 37,
    MirrorMended = 38,
    TilesWait = 39,
    TilesOpening = 40,
    Tile1FirstKnock = 41,
    Tile1Shaking = 42,
    Tile1SecondKnock = 43,
    Tile1ShakingAgain = 44,
    Tile1LastKnock = 45,
    Tile1Falling = 46,
    Tile2FirstKnock = 47,
    Tile2Shaking = 48,
    Tile2SecondKnock = 49,
    Tile2ShakingAgain = 50,
    Tile2LastKnock = 51,
    Tile2Falling = 52,
    FirstGlueWaits = 53,
    FirstGlueHeld = 54,
    FirstGluing = 55,
    SecondGlueWaits = 56,
    SecondGlueHeld = 57,
    SecondGluing = 58,
    FirstTileWaits = 59,
    FirstTileHeld = 60,
    FirstTileLanding = 61,
    SecondTileWaits = 62,
    SecondTileHeld = 63,
    Finished = 64,
  };

  static engine::Scene* createScene();
  bool init() override;

  static constexpr int kTag = 100;
  static constexpr int kTrashCount = 8;
  static constexpr int kGlassCount = 6;

  // The four stage bars, in build order.
  enum Bar : int { ToiletBar = 1, WashbasinBar, UrinalBar, MirrorBar };
  // What one counted rub adds to a bar: 100 / 245.
  static constexpr double kRubShare = 0.408163265306122;

  // ---- places the tests read ----
  // clang-format off
  static constexpr engine::Vec2 kTrashHome[kTrashCount] = {
      {921.24f, 147.60f}, {405.63f, 133.20f}, {649.92f, 147.60f}, {102.76f, 60.00f},
      {183.89f, 104.40f}, {873.46f, 43.20f}, {749.07f, 98.40f}, {551.66f, 52.80f}};
  static constexpr engine::Vec2 kGlassHome[kGlassCount] = {
      {221.75f, 558.00f}, {217.24f, 387.60f}, {232.56f, 190.80f},
      {783.32f, 572.40f}, {837.41f, 423.60f}, {807.66f, 186.00f}};
  static constexpr engine::Vec2 kGlassPlace[kGlassCount] = {
      {448.90f, 528.00f}, {572.39f, 495.60f}, {429.07f, 452.40f},
      {429.07f, 283.20f}, {576.90f, 386.40f}, {532.73f, 236.40f}};
  // clang-format on
  static constexpr engine::Vec2 kToolRest{109.070267f, 147.600204f};  // bottles, brushes, the towel
  static constexpr engine::Vec2 kBrushOffset{-30.0f, 50.0f};  // a brush's hit box from the finger
  static constexpr engine::Vec2 kGunRest{211.83f, 160.80f};
  static constexpr engine::Vec2 kTrayRest{146.03f, 172.80f};
  static constexpr engine::Vec2 kNextOnScreen{859.915649f, 604.400452f};
  static constexpr const char* kLandingSound = "plastic_recyclek.mp3";  // a bin's drop, a tile set

  // Scheduled members with work of their own (the trace names them).
  void TrashZorder_Decrease(float);
  void GlassesZorder_Decrease(float);

  engine::ProgressTimer* stageBar(int number) const { return bars_.bar(number); }
  const common::DragGroup& trash() const { return trash_; }
  const common::DragGroup& glass() const { return glass_; }

  Toilet_ViewSchool() = default;

 protected:
  void runEffects() override;

 private:
  static const TouchRow kTouchRows[];

  // ---- construction, in the order of init() ----
  void buildRoom();
  void buildTrash();
  void buildToiletPopUp();
  void buildWashbasinPopUp();
  void buildUrinalPopUp();
  void buildMirrorPopUps();
  void buildTilesPopUp();
  void buildHitSprites() override;
  void bindTools() override;
  void bindBrush(common::HeldTool& tool, int waits, engine::Node* brush, engine::Node* hit,
                 engine::ParticleSystem*& bubbles);
  void scheduleOpening() override;

  // ---- the scrubbed areas' pour, brush and end ----
  void startPour(const std::string& fill, engine::ProgressTimer* node);
  common::StageEnd areaOpens(int next, common::NodeList parts, engine::Node* tool);
  void bringBrushIn(engine::Node* brush, engine::ParticleSystem* bubbles);
  // A scrubbed area's end: the step it sets, its dirt and bubbles, its brush, the bar and the
  // area's next step.
  struct ScrubEnd {
    int scrubbed;
    common::NodeList dirts, bubbles;
    common::HeldTool* brush;
    engine::ParticleSystem* brushBubbles;
    int bar, next;
  };
  void finishScrub(const ScrubEnd& end);
  // ---- litter (0 .. 1) ----
  void pickTrash(engine::Vec2 p);
  void carryTrash(engine::Vec2 p);
  void closeTrashWhenAllIn(engine::Vec2 p);
  void returnTrash(engine::Vec2 p);
  // ---- toilet (2 .. 9) ----
  void tapToilet(engine::Vec2 p);
  void pourIntoToilet();
  void scrubToilet(engine::Vec2 p);
  void finishToiletWhenBarFull(engine::Vec2 p);
  void tapFlush(engine::Vec2 p);
  // ---- washbasin (10 .. 17) ----
  void tapWashbasin(engine::Vec2 p);
  void pourIntoBasin();
  void scrubBasin(engine::Vec2 p);
  void finishBasinWhenBarFull(engine::Vec2 p);
  void tapFaucet(engine::Vec2 p);
  // ---- urinals (18 .. 30) ----
  void tapUrinals(engine::Vec2 p);
  void pourIntoLeftUrinal();
  void pourIntoRightUrinal();
  void scrubUrinals(engine::Vec2 p);
  void finishUrinalsWhenBarFull(engine::Vec2 p);
  void tapLeftValve(engine::Vec2 p);
  void tapRightValve(engine::Vec2 p);
  // ---- mirror (31 .. 38) ----
  void tapMirror(engine::Vec2 p);
  void wipeMirror(engine::Vec2 p);
  void finishMirrorWhenBarFull(engine::Vec2 p);
  void tapPopUpMirror(engine::Vec2 p);
  void pickGlass(engine::Vec2 p);
  void carryGlass(engine::Vec2 p);
  void closeGlassWhenAllIn(engine::Vec2 p);
  void returnGlass(engine::Vec2 p);
  // ---- tiled wall (39 .. 64) ----
  void tapTiles(engine::Vec2 p);
  void knockTile(engine::Vec2 p);
  void glueBed(size_t bed);
  void glueFirstBed();
  void glueSecondBed();
  void landFirstTile();
  void placeLastTile();

  // room
  engine::Sprite *brokenTiles_ = nullptr, *toiletArea_ = nullptr, *toiletDirt_ = nullptr;
  engine::Sprite *washbasinArea_ = nullptr, *washbasinDirt_ = nullptr;
  engine::Sprite *urinalArea_ = nullptr, *urinalDirt_ = nullptr;
  engine::Sprite *brokenMirror_ = nullptr, *cleanMirror_ = nullptr, *mirrorDust_ = nullptr;
  // litter
  common::Bin bin_;
  common::DragGroup trash_;
  // toilet
  std::array<engine::Sprite*, 3> toiletPopUp_{};  // background, up layer, back layer
  engine::Sprite *toiletPopUpDirt_ = nullptr, *toiletBottle_ = nullptr, *toiletBubbles_ = nullptr;
  engine::Sprite *flushWater_ = nullptr, *toiletBrush_ = nullptr;
  engine::ProgressTimer* toiletFill_ = nullptr;
  engine::ParticleSystem* toiletBrushBubbles_ = nullptr;
  common::HeldTool toiletBottleTool_, toiletBrushTool_;
  common::RubStage toiletRub_;
  // washbasin
  engine::Layer* washbasinPopUp_ = nullptr;
  engine::Sprite *basinDirt_ = nullptr, *basinBubbles_ = nullptr, *basinBottle_ = nullptr;
  engine::Sprite *basinWater_ = nullptr, *basinBrush_ = nullptr;
  engine::ProgressTimer* basinFill_ = nullptr;
  engine::ParticleSystem *faucetWater_ = nullptr, *basinFlush_ = nullptr;
  engine::ParticleSystem* basinBrushBubbles_ = nullptr;
  common::HeldTool basinBottleTool_, basinBrushTool_;
  common::RubStage basinRub_;
  // urinals (left, right)
  engine::Layer* urinalPopUp_ = nullptr;
  std::array<engine::Sprite*, 2> urinalDirts_{}, urinalBubbles_{}, valves_{};
  std::array<engine::ProgressTimer*, 2> urinalFills_{};
  std::array<engine::ParticleSystem*, 2> urinalWaters_{};
  engine::Sprite *urinalBottle_ = nullptr, *urinalBrush_ = nullptr;
  engine::ParticleSystem* urinalBrushBubbles_ = nullptr;
  common::HeldTool urinalBottleTool_, urinalBrushTool_;
  std::array<common::RubStage, 2> urinalRubs_;
  // mirror
  engine::Sprite *mirrorPopUpBack_ = nullptr, *popUpBrokenMirror_ = nullptr;
  engine::Sprite *popUpRepairedMirror_ = nullptr, *popUpDust_ = nullptr, *towel_ = nullptr;
  engine::Layer* shardBoard_ = nullptr;
  engine::Sprite* wholeGlass_ = nullptr;
  common::DragGroup glass_;
  common::HeldTool towelTool_;
  common::RubStage mirrorRub_;
  // tiled wall
  engine::Layer* tilesPopUp_ = nullptr;
  std::array<engine::Sprite*, 2> tileBeds_{}, rings_{}, wallTiles_{}, newTiles_{};
  std::array<engine::Sprite*, 6> glueSpots_{};
  engine::Sprite *glueGun_ = nullptr, *tray_ = nullptr;
  common::HeldTool glueGunTool_, firstTileTool_, secondTileTool_;
  // hit sprites
  std::array<engine::Node*, kGlassCount> shardHits_{}, shardTargets_{};
  engine::Sprite *bowlHit_ = nullptr, *basinHit_ = nullptr, *toiletBrushHit_ = nullptr;
  engine::Sprite *flushHit_ = nullptr, *basinBrushHit_ = nullptr, *tapHit_ = nullptr;
  std::array<engine::Sprite*, 2> urinalHits_{};
  engine::Sprite *urinalBrushHit_ = nullptr, *towelHit_ = nullptr;
};
