#pragma once
// Tollivan level 4: the bathroom. The child puts seven things from the floor onto the shelf, then
// cleans the tub (in its zoom pop-up: the old plug, four germs, liquid and brush on three patches,
// cream in two cracks, a new plug, the shower), the washbasin's filter (sponge, hole remover), the
// tap (handle off, oil, handle on, liquid and brush on four spots) and the floor (sweeper, floor
// liquid, mop). The finish burst brings Next, which stores Tollivan 5.
//
// Five areas keep a state each (shelf_state_, tub_state_, basin_state_, tap_state_, floor_state_);
// 50 locks an area until the one before writes 0. The touch rows run the areas' rows in order, each
// over its own area's state, and its tools are thumb-on-plate held tools bound over that state. An
// area answers a touch once (a row that moves its area to a state with a later row of the same
// phase ends the touch), except the tub's plug, germs and liquid, which are tested one after
// another on the same touch. The touch lock is the frame's (set by picks, cleared by touch_manage).
// The areas live in bath_room_cleaning_tub.cpp, bath_room_cleaning_basin.cpp (the filter and the
// tap) and bath_room_cleaning_floor.cpp.
//
// The filter close-up also holds the nodes of a pipe clean-up, which the play never offers: the
// basin's hand-over state takes no tap at all.
#include <array>
#include <functional>
#include <span>
#include <string>

#include "common/DragGroup.h"
#include "common/HeldTool.h"
#include "common/RubStage.h"
#include "common/ToolPlate.h"
#include "common/TollivanFrame.h"

namespace bath {
struct PatchRub;
}

class bath_room_cleaning : public common::TollivanFrame {
 public:
  enum ShelfState : int {
    ShelfOpen = 0,    // a floor thing may be picked
    ShelfHeld = 1,    // one follows the finger
    ShelfBusy = 2,    // a placement runs for 1 s (for good after the seventh)
  };
  enum TubState : int {
    TubWaits = 0,         // a tap on the room tub opens the pop-up
    PlugWaits = 1,        // the old plug
    Germs = 2,            // each tap removes a germ
    LiquidWaits = 3,
    LiquidHeld = 4,
    LiquidPouring = 5,    // 3 s, then LiquidWaits (BrushWaits after the third patch)
    BrushWaits = 6,
    BrushHeld = 7,
    TubeWaits = 8,
    TubeHeld = 9,
    CrackFilling = 10,    // 1.9 s, then TubeWaits (NewPlugWaits after the second crack)
    NewPlugWaits = 11,
    NewPlugHeld = 12,
    PipeWaits = 13,
    PipeHeld = 14,
    TubDone = 15,
  };
  enum BasinState : int {
    BasinWaits = 0,       // a tap on the dirty basin opens the pop-up
    FilterWaits = 1,      // a tap on the small filter dirt opens the close-up
    SpongeWaits = 2,
    SpongeHeld = 3,
    RemoverWaits = 4,
    RemoverHeld = 5,
    HolesDone = 6,        // small_dirt_close_popup hands over to the tap 3 s later
    BasinDone = 100,
  };
  enum TapState : int {
    HandleWaits = 0,
    OilWaits = 1,
    OilHeld = 2,
    HandleBackWaits = 3,
    TapLiquidWaits = 4,
    TapLiquidHeld = 5,
    TapLiquidPouring = 6,  // 3 s, then TapLiquidWaits (TapBrushWaits after the fourth spot)
    TapBrushWaits = 7,
    TapBrushHeld = 8,
    TapDone = 9,           // basin_popup_close follows
  };
  enum FloorState : int {
    SweeperWaits = 0,
    SweeperHeld = 1,
    FloorLiquidWaits = 2,
    FloorLiquidHeld = 3,
    FloorLiquidPouring = 4,  // 5 s, then FloorLiquidWaits (MopWaits after the second spot)
    MopWaits = 5,
    MopHeld = 6,
    FloorDone = 7,           // end_particle follows
  };
  static constexpr int kLocked = 50;  // an area not open yet

  static engine::Scene* createScene();
  bool init() override;

  // ---- the scheduled members (the trace names them) ----
  void table_object_scalling(float);
  void random_sound(float);
  void bath_popup_open(float);
  void bath_popup_close(float);
  void basin_popup_open(float);
  void basin_popup_close(float);
  void small_dirt_open_popup(float);
  void small_dirt_close_popup(float);

  static constexpr int kTag = 700;
  static constexpr int kNextLevel = 5;
  static constexpr engine::Vec2 kHome{970.82f, 651.60f};
  static constexpr engine::Vec2 kMore{970.82f, 531.60f};
  static constexpr engine::Vec2 kNext{970.82f, 410.40f};

  // ---- places the tests read (design units; index 0 is thing 1) ----
  static constexpr engine::Vec2 kFloorThingAt[7] = {
      {832.90f, 136.80f}, {723.83f, 284.40f}, {955.49f, 57.60f}, {667.94f, 168.00f},
      {941.07f, 200.40f}, {70.31f, 141.60f},  {805.86f, 54.00f}};
  static constexpr engine::Vec2 kShelfAt[7] = {
      {340.73f, 580.80f}, {338.03f, 691.20f}, {198.31f, 714.00f}, {210.93f, 606.00f},
      {263.21f, 714.00f}, {273.13f, 618.00f}, {367.77f, 598.80f}};
  static constexpr engine::Vec2 kRoomTubAt{347.04f, 212.40f};
  static constexpr engine::Vec2 kDirtyBasinAt{595.83f, 414.00f};
  static constexpr engine::Vec2 kOldPlugAt{734.65f, 303.60f};
  static constexpr engine::Vec2 kGermAt[4] = {
      {325.41f, 414.00f}, {511.10f, 463.20f}, {553.46f, 307.20f}, {414.65f, 270.00f}};
  static constexpr engine::Vec2 kTubPatchAt[3] = {
      {512.90f, 264.00f}, {501.18f, 505.20f}, {231.66f, 378.00f}};
  static constexpr engine::Vec2 kCrackAt[2] = {{829.30f, 466.80f}, {704.00f, 534.00f}};
  static constexpr engine::Vec2 kDrainPoints[2] = {{722.03f, 308.40f}, {739.15f, 298.80f}};
  static constexpr engine::Vec2 kFilterDirtAt{516.51f, 402.00f};  // in the open basin pop-up
  static constexpr engine::Vec2 kFilterPatchAt[3] = {
      {422.76f, 366.00f}, {524.62f, 284.40f}, {605.75f, 435.60f}};
  static constexpr engine::Vec2 kFilterHoleAt[4] = {
      {509.30f, 499.20f}, {437.18f, 510.00f}, {605.75f, 321.60f}, {510.20f, 236.40f}};
  static constexpr engine::Vec2 kHandleAt{615.66f, 589.20f};
  static constexpr engine::Vec2 kHandleOffAt{672.45f, 590.40f};
  static constexpr engine::Vec2 kTapBodyAt{613.86f, 588.00f};
  static constexpr engine::Vec2 kBasinSpotAt[4] = {
      {418.25f, 499.20f}, {301.07f, 375.60f}, {517.41f, 265.20f}, {741.86f, 408.00f}};
  static constexpr engine::Vec2 kPuddleAt[2] = {{390.31f, 52.80f}, {895.10f, 250.80f}};
  static constexpr engine::Vec2 kFloorSpotAt[2] = {{330.82f, 54.00f}, {886.08f, 248.40f}};
  // Where the tool tip stands from the finger, tool by tool.
  static constexpr engine::Vec2 kBrushTip{-30.0f, 20.0f};
  static constexpr engine::Vec2 kTubeTip{-90.0f, -35.0f};
  static constexpr engine::Vec2 kShowerTip{-110.0f, 50.0f};
  static constexpr engine::Vec2 kRemoverTip{-130.0f, 70.0f};
  static constexpr engine::Vec2 kFloorLiquidTip{-40.0f, 90.0f};
  static constexpr engine::Vec2 kMopTip{0.0f, -90.0f};

  // ---- what the tests read ----
  int shelfState() const { return shelf_state_; }
  int shelfCount() const { return shelf_count; }
  int tubState() const { return tub_state_; }
  int basinState() const { return basin_state_; }
  int tapState() const { return tap_state_; }
  int floorState() const { return floor_state_; }
  engine::ProgressTimer* bar() const { return stage_bar_.bar(); }
  engine::Sprite* cleanWater() const { return clean_water; }
  engine::Sprite* toolPlate() const { return tool_plate; }

 private:
  using Sprite = engine::Sprite;
  using Vec2 = engine::Vec2;

  // ---- building ----
  Sprite* add(const std::string& image, Vec2 at, int z = 0, bool visible = true, int opacity = 255,
              float scale = 1.0f);
  Sprite* addRing(Vec2 at, float scale);
  engine::ParticleSystem* addBubbles(engine::Node* tool, const char* plist, Vec2 at, int z);
  void buildRoom();
  void buildShelf();
  void buildTubPopUp();
  void buildTubTools();
  void buildBasinPopUp();
  void buildFilterAndBasinTools();
  void buildPipe();
  void buildTapTools();
  void buildFloor();
  void buildBar();
  void buildFrame();

  void bindTools();
  void bindTubTools();
  void bindBasinTools();
  void bindFloorTools();
  // A tool on the plate bound over its area's state: its pick takes the lock (unless `locks` is
  // false) and runs `picked`; its release re-arms its path hint when `rearm` says so, frees the
  // lock and runs `released`.
  void bindPlateTool(common::HeldTool& tool, const common::ToolRow& row, Sprite* picture,
                     Sprite* thumb, Vec2 hintFrom, Vec2 hintTo, std::function<bool()> rearm,
                     std::function<void()> picked = {}, std::function<void()> released = {},
                     bool locks = true, Sprite* tip = nullptr);

  // ---- the shelf ----
  void pickShelfThing(Vec2 p);
  void dragShelfThing(Vec2 p);
  void releaseShelfThing(Vec2 p);
  void openPopUp(int* state, int next, engine::Selector popUp);
  // ---- the tub ----
  void tapRoomTub(Vec2 p);
  void pullOldPlug(Vec2 p);
  void tapGerms(Vec2 p);
  void liquidOnTub(Vec2 p);
  void tubeAtCracks(Vec2 p);
  void plugAtDrain(Vec2 p);
  // ---- the basin, its filter and the tap ----
  void openBasin(Vec2 p);
  void openFilter(Vec2 p);
  void takeHandleOff(Vec2 p);
  void putHandleBack(Vec2 p);
  void oilAtTap(Vec2 p);
  void liquidOnBasin(Vec2 p);
  void ringOpenHoles();
  void hideHoleRings();
  // ---- the floor ----
  void liquidOnFloor(Vec2 p);
  void returnFloorLiquid(Vec2 p);

  // ---- the parts of those ----
  void placeShelfThing(int i);
  void shelfSparkle(Vec2 at);
  void closeShelf();
  void closeGerms();
  void pourLiquid(int* state, int pouring, int waits, Vec2 at, Vec2 rest, Sprite* ring,
                  Sprite* patch);
  void closeTubLiquid();
  void liquidDone(int* state, int pouring, int brushWaits, int* count, int countDone,
                  float bottleParkedY);
  void rubPatches(const engine::Node* tester, std::span<Sprite* const> patches,
                  const bath::PatchRub& row, common::HeldTool& tool, int& count,
                  const std::function<void(size_t)>& rubbed = {},
                  const std::function<void(size_t)>& done = {});
  bool brushScrub(std::span<Sprite* const> patches, std::span<Sprite* const> dirts, int n,
                  double share, common::HeldTool& tool, int& count, bool dirtsStayFaint);
  void scrubTubPatches(Vec2 p);
  common::StageEnd brushEnd(common::HeldTool& brush, std::span<Sprite* const> patches,
                            std::span<Sprite* const> dirts);
  void fillCrack(int i);
  void closeCracks();
  void seatNewPlug();
  void fillTub(Vec2 p);
  void fillTubDone();
  void wipeFilterDirts(Vec2 p);
  void spongeDone();
  void clearFilterHoles(Vec2 p);
  void oilTap();
  void tapSparkle(float at);
  void closeTapLiquid();
  void scrubBasinSpots(Vec2 p);
  void sweepPuddles(Vec2 p);
  void pourOnFloorSpot(int i);
  void closeFloorLiquid();
  void mopFloorSpots(Vec2 p);
  void showDryRings(const common::RubStage& pours, std::span<Sprite* const> rings);
  // The shared end of a rubbing stage: the tool's loop stopped, the plate out, the tool off the
  // plate with its thumb, the bar full and out.
  common::StageEnd scrubEnd(common::HeldTool& tool, Sprite* thumb, Vec2 spot, float plateY,
                            float toolY, float thumbY);
  // The plate out to where it is parked and, `gap` later, back in to `at`, with their sounds.
  static engine::ActionPtr plateOutAndBack(Vec2 parked, float gap, Vec2 at);
  static engine::ActionPtr zoomTo(Vec2 to, float scale);
  void zoom(Sprite* node, Vec2 to, float scale);
  void zoomInFilter();
  void sparkle(const char* plist, Vec2 at, float scale, float duration);
  void praiseDone(Vec2 at, const char* plist, float scale = 1.0f);
  void pourFrames(Sprite* bottle, Vec2 rest);
  void drip(Sprite* drop, Vec2 home, int times);
  void tipAndDrip(Sprite* bottle, Vec2 at, Sprite* drop, Vec2 dropHome, int times);
  void stopAllLater(float wait, const char* loop, float length);

  static const TouchRow kTouchRows[];

  // Places both source files use.
  static constexpr Vec2 kPlateParked{1500.0f, 66.00f};
  static constexpr Vec2 kFloorPlateParked{1500.0f, 123.60f};
  static constexpr Vec2 kSpongeHome{859.94f, 94.80f};
  static constexpr Vec2 kSpongeHintFrom{774.31f, 74.40f};
  static constexpr Vec2 kSpongeHintTo{466.03f, 266.40f};
  static constexpr Vec2 kRemoverHintFrom{794.14f, 60.00f};
  static constexpr Vec2 kRemoverHintTo{452.51f, 219.60f};
  static constexpr Vec2 kSweeperHintFrom{762.59f, 68.40f};
  static constexpr Vec2 kSweeperHintTo{265.92f, 62.40f};
  static constexpr Vec2 kOilDropAt{3.61f, 16.80f};
  static constexpr Vec2 kFloorDropAt{-5.0f, 45.60f};

  // ---- nodes, in creation order (rows indexed from 1) ----
  Sprite* dirty_basin = nullptr;
  Sprite* room_tub = nullptr;
  Sprite* tub_water = nullptr;
  std::array<Sprite*, 3> puddles{};
  std::array<Sprite*, 8> shelf_shadows{};
  std::array<Sprite*, 8> placed_objects{};
  std::array<Sprite*, 8> shelf_objects{};
  Sprite* tub_bg = nullptr;
  Sprite* big_tub = nullptr;
  std::array<Sprite*, 4> tub_dirts{};
  std::array<Sprite*, 4> tub_rings{};
  Sprite* old_plug = nullptr;
  std::array<Sprite*, 5> germs{};
  std::array<Sprite*, 3> tub_cracks{};
  Sprite* dirty_water = nullptr;
  Sprite* tool_plate = nullptr;
  Sprite* tool_tip = nullptr;
  std::array<Sprite*, 4> liquid_patches{};
  Sprite* liquid_thumb = nullptr;
  Sprite* liquid_bottle = nullptr;
  Sprite* brush_thumb = nullptr;
  Sprite* brush = nullptr;
  engine::ParticleSystem* brush_bubbles = nullptr;
  std::array<Sprite*, 3> cream_patches{};
  Sprite* tube_thumb = nullptr;
  Sprite* tube = nullptr;
  Sprite* new_plug = nullptr;
  Sprite* clean_water = nullptr;
  Sprite* pipe_thumb = nullptr;
  Sprite* water_pipe = nullptr;
  Sprite* water_stream = nullptr;
  Sprite* basin_bg = nullptr;
  Sprite* big_basin = nullptr;
  std::array<Sprite*, 5> basin_dirts{};
  std::array<Sprite*, 5> basin_rings{};
  Sprite* basin_tap = nullptr;
  Sprite* tap_body = nullptr;
  Sprite* tap_handle = nullptr;
  Sprite* small_filter_dirt = nullptr;
  Sprite* dark_backdrop = nullptr;
  Sprite* filter_panel = nullptr;
  Sprite* sink_filter = nullptr;
  std::array<Sprite*, 4> filter_dirts{};
  std::array<Sprite*, 5> filter_holes{};
  Sprite* sponge_thumb = nullptr;
  Sprite* sponge = nullptr;
  engine::ParticleSystem* sponge_bubbles = nullptr;
  Sprite* remover_thumb = nullptr;
  Sprite* hole_remover = nullptr;
  engine::ParticleSystem* remover_dust = nullptr;
  std::array<Sprite*, 5> hole_rings{};
  Sprite* oil_thumb = nullptr;
  Sprite* oil_bottle = nullptr;
  Sprite* oil_drop = nullptr;
  std::array<Sprite*, 5> basin_spots{};
  Sprite* sweeper_thumb = nullptr;
  Sprite* sweeper = nullptr;
  Sprite* floor_liquid_thumb = nullptr;
  Sprite* floor_liquid_bottle = nullptr;
  Sprite* floor_liquid_drop = nullptr;
  std::array<Sprite*, 3> floor_spots{};
  std::array<Sprite*, 3> floor_rings{};
  Sprite* mop_thumb = nullptr;
  Sprite* mop = nullptr;
  common::StageBarPanel stage_bar_;
  common::DragGroup shelf_things_;  // the floor things, carried to their shadows on the shelf

  // ---- state ----
  int shelf_state_ = ShelfOpen;
  int shelf_count = 0;
  int tub_state_ = kLocked;
  int basin_state_ = kLocked;
  int tap_state_ = kLocked;
  int floor_state_ = kLocked;
  int germ_count = 0, liquid_count = 0, scrub_count = 0, crack_count = 0;
  std::array<bool, 5> germ_taken{};  // germs[1..4] tapped away (their opacity shows kTaken)
  int sponge_count = 0, remover_count = 0;
  // The patches of the tub, the basin and the floor, each poured on once where the bottle meets
  // it; the tub's cracks, each filled once (patch k is node k + 1).
  common::RubStage tub_pours_, basin_pours_, floor_pours_, crack_fills_;
  common::RubStage tub_filling_;  // the clean water rising under the pipe
  std::array<bool, 5> hole_cleared{};  // filter_holes[1..4] rubbed clean by the remover
  int spot_count = 0, scrub_spot_count = 0, sweep_count = 0, floor_spot_count = 0, mop_count = 0;

  // ---- the tools, each bound over its area's state; the plate ----
  common::ToolPlate plate_;
  common::HeldTool tub_liquid_, tub_brush_, tube_, new_plug_, pipe_;
  common::HeldTool sponge_, remover_;
  common::HeldTool oil_, tap_liquid_, tap_brush_;
  common::HeldTool sweeper_, floor_liquid_, mop_;
};
