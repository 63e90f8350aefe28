#pragma once
// Tollivan level 5: the toy repair. A boy watches from behind a table with a ball, a phone and a
// teddy; each toy opens a close-up in turn (ball, then phone, then teddy) and is mended there with
// tools brought on the tool plate. The teddy's close-up closing brings the finish burst and Next,
// which stores Tollivan 6 (the garden) and cuts to the loading screen.
//
// Each toy keeps its own state (ball_state_, phone_state_, teddy_state_); a locked toy holds 50 and
// the toy before writes 0 into it. The touch rows run the ball's rows, then the phone's, then the
// teddy's, each over its own state; a toy answers a touch once (a row that moves its toy to a
// state with a later row of the same phase ends the touch). The stages live in
// toy_repearing_ball.cpp, toy_repearing_phone.cpp and toy_repearing_teddy.cpp.
#include <array>
#include <span>
#include <vector>

#include "common/DragGroup.h"
#include "common/HeldTool.h"
#include "common/RubStage.h"
#include "common/ToolPlate.h"
#include "common/TollivanFrame.h"

class toy_repearing : public common::TollivanFrame {
 public:
  static constexpr int kLocked = 50;
  enum BallStep : int {
    BallOnTable = 0,
    TowelWaits = 1,
    Towelling = 2,
    NeedleWaits = 3,
    NeedleHeld = 4,
    PumpWaits = 5,
    PumpHeld = 6,
    StrokeWaits = 7,
    Stroking = 8,
    TubWaits = 9,
    TubHeld = 10,
    LeakTestWaits = 11,
    Bubbling = 12,
    MarkerWaits = 13,
    MarkerHeld = 14,
    KnifeWaits = 15,
    KnifeHeld = 16,
    PatchWaits = 17,
    PatchHeld = 18,
    TubeWaits = 19,
    TubeHeld = 20,
    Creaming = 21,
    PatchedBallWaits = 22,
    BallDoneWaits = 23,
    BallMended = 24,
  };
  enum PhoneStep : int {
    PhoneOnTable = 0,
    PhoneTowelWaits = 1,
    PhoneTowelling = 2,
    GlassWaits = 3,
    GlassHeld = 4,
    DisplayWaits = 5,
    DisplayHeld = 6,
    CrackedKeyWaits = 7,
    CrackedKeyHeld = 8,
    CrackedKeyLanding = 9,
    NewKeyWaits = 10,
    NewKeyHeld = 11,
    NewKeyLanding = 12,
    BrokenDigitWaits = 13,
    BrokenDigitHeld = 14,
    BrokenDigitLanding = 15,
    StickerWaits = 16,
    StickerHeld = 17,
    StickerLanding = 18,
    GlueTubeWaits = 19,
    GlueTubeHeld = 20,
    Glueing = 21,
    RingTestWaits = 22,
    PhoneDoneWaits = 23,
    PhoneMended = 24,
  };
  enum TeddyStep : int {
    TeddyOnTable = 0,
    ZipWaits = 1,
    StuffingWaits = 2,
    Pulling = 3,
    PlatePieceWaits = 4,
    PieceToPlate = 5,
    PieceLanding = 6,
    ShowerWaits = 7,
    Showering = 8,
    SoapWaits = 9,
    Soaping = 10,
    BrushWaits = 11,
    Brushing = 12,
    RinseWaits = 13,
    Rinsing = 14,
    RefillWaits = 15,
    PieceToTeddy = 16,
    PieceGoingIn = 17,
    ZipUpWaits = 18,
    TeddyNeedleWaits = 19,
    TeddyNeedleHeld = 20,
    TurnWaits = 21,
    GlueWaits = 22,
    GlueHeld = 23,
    NoseWaits = 24,
    NoseHeld = 25,
    RibbonWaits = 26,
    RibbonHeld = 27,
    TeddyDoneWaits = 28,
    TeddyClosed = 29,
  };

  static engine::Scene* createScene();
  bool init() override;

  // The scheduled members (the trace names them).
  void ball_popup_close(float);
  void phone_popup(float);
  void phone_popup_close(float);
  void teddy_popup(float);
  void teddy_popup_close(float);

  static constexpr int kTag = 500;
  static constexpr int kNextLevel = 6;
  static constexpr engine::Vec2 kHome{970.82f, 651.6f};
  static constexpr engine::Vec2 kMore{970.82f, 531.6f};
  static constexpr engine::Vec2 kNext{970.82f, 410.4f};
  static constexpr engine::Vec2 kIconAd{75.0f, 685.0f};

  // ---- places the tests read ----
  static constexpr engine::Vec2 kBallAt{211.10f, 177.2f};
  static constexpr engine::Vec2 kPhoneAt{642.704285f, 150.800179f};
  static constexpr engine::Vec2 kTeddyAt{863.55f, 183.6f};
  static constexpr engine::Vec2 kCentre{512.0f, 384.0f};
  static constexpr engine::Vec2 kDoneAt{855.44f, 651.6f};
  static constexpr engine::Vec2 kBallDust[5] = {
      {416.45f, 348.0f}, {680.56f, 387.6f}, {501.18f, 453.6f}, {612.06f, 422.4f}, {322.70f, 384.0f}};
  static constexpr engine::Vec2 kTowelThumbAt{904.45f, 91.2f};
  static constexpr engine::Vec2 kNeedleThumbAt{968.11f, 92.4f};
  static constexpr engine::Vec2 kBallDamageAt{499.38f, 441.6f};
  static constexpr engine::Vec2 kPumpThumbAt{900.51f, 76.8f};
  static constexpr engine::Vec2 kPumpPoint{643.61f, 422.4f};
  static constexpr engine::Vec2 kPumpSetAt{732.85f, 337.2f};
  static constexpr engine::Vec2 kTubThumbAt{910.42f, 62.4f};
  static constexpr engine::Vec2 kAirAt{504.79f, 385.2f};
  static constexpr engine::Vec2 kToolAt{909.52f, 73.2f};  // marker, knife, patch, tube thumbs
  static constexpr engine::Vec2 kMarkerLineAt{464.23f, 393.6f};
  static constexpr engine::Vec2 kPatchPoint{438.99f, 392.4f};
  static constexpr engine::Vec2 kCreamAt[2] = {{487.66f, 474.0f}, {521.92f, 432.0f}};
  static constexpr engine::Vec2 kCutAt{488.56f, 423.6f};

  static constexpr engine::Vec2 kPhoneDust[4] = {{608.450684f, 422.40033f},
                                                 {419.154907f, 470.40033f},
                                                 {524.61969f, 204.000244f},
                                                 {435.380249f, 324.000305f}};
  static constexpr engine::Vec2 kDisplayAt{510.197174f, 471.600372f};
  static constexpr engine::Vec2 kPlateSlotAt{905.915649f, 72.000175f};
  static constexpr float kKeyX[3] = {439.887329f, 512.901428f, 589.521118f};
  static constexpr float kKeyY[3] = {297.600281f, 249.60025f, 200.400208f};
  static constexpr engine::Vec2 key(int k) { return {kKeyX[k % 3], kKeyY[k / 3]}; }
  static constexpr engine::Vec2 kPlatePairAt[2] = {{952.78894f, 72.000175f},
                                                   {880.676208f, 66.000191f}};
  static constexpr engine::Vec2 kCrackAt[2] = {{651.718384f, 465.600372f},
                                               {386.704163f, 322.800262f}};
  static constexpr engine::Vec2 kGlueNozzle{-90.0f, -35.0f};
  static constexpr engine::Vec2 kPhoneTubeAt{901.40863f, 73.200211f};
  static constexpr engine::Vec2 kCallButtonAt{514.704224f, 344.000305f};

  static constexpr engine::Vec2 kZipAt{520.11f, 318.0f};
  static constexpr engine::Vec2 kZipOpenAt{530.93f, 309.6f};
  static constexpr engine::Vec2 kPulledAt[3] = {
      {569.69f, 366.0f}, {563.38f, 331.2f}, {545.35f, 307.2f}};
  static constexpr engine::Vec2 kPiecePlateAt[3] = {
      {960.90f, 98.4f}, {913.13f, 90.0f}, {860.85f, 94.8f}};
  static constexpr engine::Vec2 kShowerThumbAt{905.92f, 82.8f};
  static constexpr engine::Vec2 kShowerTip{-80.0f, 10.0f};
  static constexpr engine::Vec2 kTeddyDustAt{537.24f, 384.0f};
  static constexpr engine::Vec2 kFoamAt{512.90f, 384.0f};
  static constexpr engine::Vec2 kPassThumbAt{908.62f, 72.0f};  // soap, brush
  static constexpr engine::Vec2 kSeamEnd{466.93f, 229.2f};
  static constexpr engine::Vec2 kGlueThumbAt{911.32f, 74.4f};
  static constexpr engine::Vec2 kFacePoint{525.52f, 451.2f};
  static constexpr engine::Vec2 kNoseAt{904.11f, 68.4f};
  static constexpr engine::Vec2 kGlueMarkAt{514.70f, 442.8f};
  static constexpr engine::Vec2 kNeck{527.32f, 343.2f};

  int ballState() const { return ball_state_; }
  int phoneState() const { return phone_state_; }
  int teddyState() const { return teddy_state_; }
  float barPercent() const { return stage_bar.bar()->getPercentage(); }

 private:
  // One of the phone's four pair steps (two items, each dragged to a target and dropped).
  struct PairStep;
  static const PairStep kPairSteps[4];
  // One of the teddy's four fur passes.
  struct FurPass;
  static const FurPass kFurPasses[4];
  // A tool on the plate: its row, its nodes, the path hint a release re-arms.
  struct PlateToolRow;
  // A released tool's path hint runs again only while nothing is rubbed yet (a rubbing tool's),
  // or before the first crack is glued (the phone's glue tube's).
  bool nothingRubbed() const { return barPercent() == 0.0f; }
  bool noCrackGlued() const { return phone_glue_count == 0; }
  static const PlateToolRow kPlateTools[];
  // What a pair item's or cotton piece's opacity shows of its drag group's state.
  enum ItemMark : int {
    ItemWaits = 255,     // on its place, to be picked
    ItemHeld = 254,      // in the finger
    ItemPlaced = 253,    // dropped (a cotton piece: on the plate, to be picked again)
    PieceBackHeld = 252, // a cotton piece carried back to the teddy
    PieceBackIn = 251,   // a cotton piece back in the teddy
  };
  // The opacity the cream targets show: a spot still to cream, one creamed, both done.
  enum CreamMark : int { CreamWaits = 255, Creamed = 254, CreamDone = 250 };
  // A rubbed spot's marks once it is done: dust or foam rubbed away, foam laid full.
  enum RubMark : int { RubbedAway = 0, FoamedFull = 255 };
  // A counter closed once its stage is over: one past its last, so its end is never met again.
  enum ClosedCount : int { DustWiped = 6, CreamsLaid = 3, PairMoved = 3, CracksGlued = 3 };

  // ---- building ----
  engine::Sprite* add(const char* image, engine::Vec2 at, float scale = 1.0f, bool visible = true);
  void buildTable();
  void buildBallCloseUp();
  void buildPlateAndBar();
  void buildBallTools();
  void buildPhone();
  void buildTeddy();
  void buildTeddyTools();
  void buildFrame();
  void bindTools();
  void tiltNeedle(bool picked);
  void ringLeak(bool picked);
  void furToolBack();

  // ---- the ball ----
  void openBall(engine::Vec2 p);
  void wipeBall(engine::Vec2);
  void needleAtTear(engine::Vec2);
  void pumpAtValve(engine::Vec2);
  void tubAtBall(engine::Vec2);
  void markerAtLeak(engine::Vec2);
  void knifeAtLine(engine::Vec2);
  void patchAtCut(engine::Vec2);
  void tubeAtCream(engine::Vec2);
  void strokePump(engine::Vec2 p);
  void startLeakTest(engine::Vec2 p);
  void endLeakTest(engine::Vec2 p);
  void showPatchedBall(engine::Vec2 p);
  void tapBallDone(engine::Vec2 p);
  void stitchBall();
  void setPump();
  void endPumping();
  void dropTub();
  void drawCircle();
  void cutLeak();
  void layPatch();
  void creamSpot(int k);
  void endCreaming();

  // ---- the phone ----
  void openPhone(engine::Vec2 p);
  void wipePhone(engine::Vec2);
  void glassAtSlot(engine::Vec2);
  void displayAtPhone(engine::Vec2);
  void tubeAtCracks(engine::Vec2);
  void ringPhone(engine::Vec2 p);
  void tapPhoneDone(engine::Vec2 p);
  void dropGlass();
  void fitDisplay();
  const PairStep& pairStepWaiting() const;
  const PairStep& pairStepHeld() const;
  void pickPairItem(engine::Vec2 p);
  void carryPairItem(engine::Vec2 p);
  void releasePairItem(engine::Vec2);
  common::DragGroup& pairItems(const PairStep& row);
  void dropPairItem(const PairStep& row, int i);
  engine::Vec2 fitIntoRing(const PairStep& row, int i);
  void endPairStep(const PairStep& row);
  void glueCrack(int k);
  void endGlueing();

  // ---- the teddy ----
  void openTeddy(engine::Vec2 p);
  void unzip(engine::Vec2 p);
  void pullStuffing(engine::Vec2 p);
  void endPulling();
  void pickPieceForPlate(engine::Vec2 p);
  void pickPieceForTeddy(engine::Vec2 p);
  void pickPiece(int k, int heldMark, int next);
  void carryPieceToPlate(engine::Vec2 p);
  void carryPieceToTeddy(engine::Vec2 p);
  void releasePieceToPlate(engine::Vec2);
  void releasePieceToTeddy(engine::Vec2);
  void releasePiece(common::DragGroup& pieces, int mark, const engine::Vec2 (&hint)[2],
                    bool untouched, int waits);
  void zipUp(engine::Vec2 p);
  void turnTeddy(engine::Vec2 p);
  void tapTeddyDone(engine::Vec2 p);
  const FurPass& furPassHeld() const;
  void rubFur(engine::Vec2);
  void endFurPass(const FurPass& pass);
  std::vector<common::NodeMove> plateBackAfter(const FurPass& pass);
  void dropPieceOnPlate(int i);
  void dropPieceInTeddy(int i);
  void endPiecesOut();
  void endPiecesBack();
  void needleAtSeam(engine::Vec2);
  void glueAtFace(engine::Vec2);
  void noseAtGlue(engine::Vec2);
  void ribbonAtNeck(engine::Vec2);
  void sewSeam();
  void spreadGlue();
  void pressNose();
  void tieRibbon();

  // ---- shared pieces ----
  // A released tool's path hint re-armed (hidden until `rearm`), the lock freed 0.6 s later.
  void toolBack(const engine::Vec2 (&hint)[2], bool rearm);
  // The towel's dust rub, on the ball and on the phone: each spot it meets lowered by one (the
  // bar by `share`) until it is wiped at 10; true once `count` reaches all the spots.
  bool wipeDust(std::span<engine::Sprite* const> spots, float share, int& count,
                const common::LoopSound& rub);
  // A close-up's opening on either toy: the plate in (a little left of its place) with the towel
  // on it, for the row that opens the wipe.
  std::vector<common::NodeMove> towelOntoPlate(float plateX);
  // The towel's end on either toy: the bar full and out; the moves of the towel and its thumb off
  // the plate, and of the plate out and in again, for the stage end's row.
  std::vector<common::NodeMove> towelLeaves();
  void sparkle(const char* plist, engine::Vec2 at);
  // A drop burst: a hidden endless system shown after `wait` for 0.5 s.
  void flash(engine::Vec2 at, float wait, const char* plist = "okicon.plist");
  void followPath(engine::Node* tool, engine::Vec2 start, const engine::Vec2* path, int points,
                  float each, engine::Vec2 home, engine::Vec2 parked);
  void bringCloseUp(engine::Node* node, engine::Vec2 to, float scale);
  void shrinkOnto(engine::Node* node, engine::Vec2 to);

  static const TouchRow kTouchRows[];

  // ---- state ----
  int ball_state_ = BallOnTable;
  int phone_state_ = kLocked;
  int teddy_state_ = kLocked;
  int ball_dust_count = 0;
  int ball_pump_count = 0;
  int ball_cream_count = 0;
  common::RubStage creaming_, glueing_;  // the tube at the ball's cream spots, the phone's cracks
  int phone_dust_count = 0;
  int phone_keys_out = 0, phone_keys_in = 0, phone_digits_out = 0, phone_stickers_in = 0;
  int phone_glue_count = 0;
  int teddy_pull_count = 0;
  int teddy_plate_count = 0;
  int teddy_refill_count = 0;

  // ---- the tools, each bound over its toy's state ----
  common::ToolPlate plate_;
  common::HeldTool ball_towel_, ball_needle_, pump_, tub_, marker_, knife_, patch_, ball_tube_;
  common::HeldTool phone_towel_, glass_, display_, phone_tube_;
  common::HeldTool shower_, soap_, brush_, teddy_needle_, glue_, nose_, ribbon_;
  // ---- what the finger carries to its place: the cotton pieces out onto the plate and back
  // into the teddy ----
  common::DragGroup cotton_out_, cotton_back_;
  std::array<common::DragGroup, 4> pair_items_;  // the phone's pair steps', in their order

  // ---- nodes, in creation order ----
  engine::Sprite* background = nullptr;
  engine::SkeletonNode* boy_character = nullptr;
  engine::Sprite *ball_table_sprite = nullptr, *phone_table_sprite = nullptr,
                 *teddy_table_sprite = nullptr;
  engine::Sprite *ball_clean_sprite = nullptr, *phone_clean_sprite = nullptr,
                 *teddy_clean_sprite = nullptr;
  engine::Sprite* popup_backdrop = nullptr;
  engine::Sprite* popup_panel = nullptr;
  engine::Sprite *ball_close_sprite = nullptr, *ball_damage_sprite = nullptr,
                 *ball_tub_sprite = nullptr, *ball_water_sprite = nullptr,
                 *ball_stitch_sprite = nullptr;
  engine::ParticleSystem* ball_bubbles = nullptr;
  engine::Sprite* tool_plate = nullptr;
  common::StageBarPanel stage_bar;
  std::array<engine::Sprite*, 5> ball_dust_spots{};
  engine::Sprite *ball_towel_thumb = nullptr, *ball_towel = nullptr;
  engine::Sprite *ball_pump_thumb = nullptr, *ball_pump = nullptr, *ball_air_sprite = nullptr;
  engine::Sprite* ball_tub_thumb = nullptr;
  engine::Sprite *ball_marker_thumb = nullptr, *ball_marker_line = nullptr,
                 *ball_marker_ring = nullptr, *ball_marker = nullptr;
  engine::Sprite *ball_knife_thumb = nullptr, *ball_cut_sprite = nullptr, *ball_knife = nullptr;
  engine::Sprite *ball_patch_thumb = nullptr, *ball_patch = nullptr;
  engine::Sprite* ball_tube_thumb = nullptr;
  std::array<engine::Sprite*, 2> ball_cream_smears{}, ball_cream_targets{};
  engine::Sprite* ball_tube = nullptr;
  engine::Sprite* done_button = nullptr;

  engine::Sprite* phone_body = nullptr;
  std::array<engine::Sprite*, 2> phone_cracks{};
  std::array<engine::Sprite*, 3> phone_top_buttons{};
  std::array<engine::Sprite*, 9> phone_key_backs{}, phone_key_digits{};
  std::array<engine::Sprite*, 3> phone_top_symbols{};
  engine::Sprite *phone_display_crack = nullptr, *phone_crack_slot = nullptr,
                 *phone_display = nullptr, *phone_new_display = nullptr;
  std::array<engine::Sprite*, 4> phone_dust{};
  std::array<engine::Sprite*, 2> phone_cracked_keys{}, phone_rings{}, phone_new_keys{},
      phone_broken_digits{}, phone_stickers{}, phone_glue_marks{};
  engine::Sprite *phone_tube_thumb = nullptr, *phone_tube = nullptr;

  engine::Sprite* teddy_body = nullptr;
  engine::ProgressTimer *teddy_zip_open = nullptr, *teddy_zip_closed = nullptr;
  engine::Sprite* teddy_cut = nullptr;
  std::array<engine::Sprite*, 4> teddy_cotton{};  // from piece 1
  engine::Sprite* teddy_dust = nullptr;
  engine::Sprite *teddy_shower_thumb = nullptr, *teddy_shower = nullptr;
  engine::ParticleSystem* teddy_shower_spray = nullptr;
  engine::Sprite *teddy_soap_foam = nullptr, *teddy_soap_thumb = nullptr, *teddy_soap = nullptr;
  engine::ParticleSystem* teddy_soap_bubbles = nullptr;
  engine::Sprite *teddy_brush_foam = nullptr, *teddy_brush_thumb = nullptr,
                 *teddy_brush = nullptr;
  engine::ParticleSystem* teddy_brush_bubbles = nullptr;
  engine::Sprite* teddy_stitches = nullptr;
  engine::Sprite *needle_thumb = nullptr, *needle_sprite = nullptr;
  engine::Sprite *teddy_glue_mark = nullptr, *teddy_glue_thumb = nullptr, *teddy_glue = nullptr;
  engine::Sprite* teddy_nose = nullptr;
  engine::Sprite *teddy_ribbon_thumb = nullptr, *teddy_ribbon = nullptr;
  engine::Sprite* hit_sprite = nullptr;
};
