#pragma once
// Tollivan level 6, the world's last activity: the garden. Five phases one after the other:
// garbage into the bin; five stones loosened, carted away and their pits filled; the ground
// rolled and three furrows drawn; seeds sown, watered and a day passed on a clock; four plants
// planted and the fence mended, which ends in the finish burst. There is no Next.
//
// Each phase keeps its own state (garbage_state_, stone_state_, roller_state_, seed_state_,
// plant_state_); a locked phase holds 50 and the phase before writes 0. The touch rows run the
// phases' rows in order, each over its own state; a phase answers a touch once (a row that moves
// its phase to a state with a later row of the same phase ends the touch), except the fork, which
// reaches its furrow's rail and draws on the same move. The phases live in
// garden_view_clearing.cpp (garbage, stones and pits), garden_view_sowing.cpp (roller, furrows,
// seeds, water and the clock) and garden_view_planting.cpp (plants and fence).
#include <array>

#include "common/DragGroup.h"
#include "common/HeldTool.h"
#include "common/RubStage.h"
#include "common/ToolPlate.h"
#include "common/TollivanFrame.h"

class garden_view : public common::TollivanFrame {
 public:
  static constexpr int kLocked = 50;
  enum GarbageStep : int { GarbageWaits = 0, GarbageHeld = 1, GarbageBinned = 2 };
  enum StoneStep : int {
    TrowelWaits = 0,
    TrowelHeld = 1,
    Loosening = 2,
    StoneWaits = 3,
    StoneHeld = 4,
    Loading = 5,
    ShovelWaits = 6,
    EmptyShovelHeld = 7,
    LoadedShovelWaits = 8,
    LoadedShovelHeld = 9,
    Filling = 10,
    PitsDone = 11,
  };
  enum RollerStep : int {
    RollerWaits = 0,
    RollerHeld = 1,
    ForkWaits1 = 2,
    ForkToStart1 = 3,
    Furrowing1 = 4,
    ForkWaits2 = 5,
    ForkToStart2 = 6,
    Furrowing2 = 7,
    ForkWaits3 = 8,
    ForkToStart3 = 9,
    Furrowing3 = 10,
    FurrowsDone = 11,
  };
  enum SeedStep : int {
    SeedBagWaits = 0,
    Sowing = 1,
    Sprinkler1Waits = 2,
    Sprinkler1Held = 3,
    Sprinkler2Waits = 4,
    Sprinkler2Held = 5,
    Handle1Waits = 6,
    Handle2Waits = 7,
    TimeLapse = 8,
  };
  enum PlantStep : int {
    PlantTrowelWaits = 0,
    Digging = 1,
    PlantWaits = 2,
    PlantHeld = 3,
    Planted = 4,
    BrokenPart1Waits = 5,
    BrokenPart2Waits = 6,
    Piece1Waits = 7,
    Piece1Held = 8,
    Piece2Waits = 9,
    Piece2Held = 10,
    FenceMended = 11,
  };

  static engine::Scene* createScene();
  bool init() override;

  // The scheduled members (the trace names them).
  void table_object_scalling(float);
  void dustbin_go(float);
  void watch_come(float);

  static constexpr int kTag = 600;
  static constexpr engine::Vec2 kHome{55.89f, 667.2f};
  static constexpr engine::Vec2 kMore{175.89f, 667.2f};
  static constexpr engine::Vec2 kIconAd{950.0f, 678.0f};

  // ---- places the tests read ----
  static constexpr engine::Vec2 kBinAt{893.30f, 198.0f};
  static constexpr engine::Vec2 kGarbageAt[14] = {
      {770.70f, 366.0f}, {85.63f, 313.2f},  {272.23f, 235.2f}, {73.01f, 129.6f},
      {420.96f, 48.0f},  {621.97f, 60.0f},  {241.58f, 57.6f},  {735.55f, 96.0f},
      {311.89f, 135.6f}, {557.97f, 154.8f}, {384.0f, 345.6f},  {610.25f, 303.6f},
      {521.01f, 380.4f}, {444.39f, 235.2f}};
  static constexpr engine::Vec2 kStoneAt[5] = {
      {189.30f, 380.4f}, {889.69f, 363.6f}, {119.89f, 214.8f}, {650.82f, 206.4f}, {857.24f, 73.2f}};
  static constexpr engine::Vec2 kPitAt[5] = {
      {192.00f, 362.4f}, {886.08f, 356.4f}, {124.39f, 204.0f}, {651.72f, 201.6f}, {855.44f, 66.0f}};
  static constexpr engine::Vec2 kTrowelThumbAt{911.32f, 235.2f};
  static constexpr engine::Vec2 kPlantTrowelThumbAt{911.324f, 235.2f};
  static constexpr engine::Vec2 kPlantTrowelAt{901.409f, 247.2f};
  static constexpr engine::Vec2 kTrolleyAt{896.90f, 274.8f};
  static constexpr engine::Vec2 kShovelThumbAt{904.11f, 216.0f};
  static constexpr engine::Vec2 kScoopPoint{527.32f, 538.8f};
  static constexpr engine::Vec2 kLoadedShovelAt{570.59f, 564.0f};
  static constexpr engine::Vec2 kRollerAt{896.90f, 274.8f};
  static constexpr engine::Vec2 kRollerTip{-80.0f, -70.0f};
  static constexpr engine::Vec2 kForkThumbAt{925.75f, 303.6f};
  static constexpr engine::Vec2 kForkTip{-80.0f, -40.0f};
  // A furrow: the fork's states on it (on its thumb, carried to the start, drawing on the rail),
  // the state its end hands over to, its rail, its bar's end, its end's hint, its first mark's x.
  struct Furrow {
    int waits, carried, drawing, next;
    engine::Vec2 entry[2];
    engine::Vec2 railStart;
    float railLow, railHigh;
    float markY;
    float doneAt;
    engine::Vec2 endParticleAt;
    engine::Vec2 hintFrom, hintTo;
    float hintAfter;
    float firstMark;
  };
  static const Furrow kFurrows[3];
  static constexpr engine::Vec2 kSeedBagThumbAt{906.82f, 122.4f};
  static constexpr engine::Vec2 kSeedTip{-50.0f, -115.0f};
  static constexpr engine::Vec2 kSeedSpots[21] = {
      {93.746f, 327.6f},  {220.845f, 333.6f}, {361.465f, 294.0f}, {495.775f, 343.2f},
      {645.409f, 300.0f}, {780.62f, 345.6f},  {915.831f, 338.4f}, {133.408f, 258.0f},
      {247.887f, 207.6f}, {411.944f, 222.0f}, {527.324f, 267.6f}, {771.606f, 270.0f},
      {928.451f, 262.8f}, {108.169f, 174.0f}, {313.69f, 141.6f},  {508.394f, 170.4f},
      {650.817f, 218.4f}, {189.296f, 98.4f},  {466.028f, 94.8f},  {884.282f, 171.6f},
      {725.634f, 121.2f}};
  static constexpr engine::Vec2 kSprinklerThumbAt{911.324f, 85.2f};
  static constexpr engine::Vec2 kSprinklerAt[2] = {{512.901f, 337.2f}, {512.901f, 164.4f}};
  static constexpr engine::Vec2 kHandleAt[2] = {{216.338f, 334.8f}, {848.225f, 166.8f}};
  static constexpr engine::Vec2 kPlantHoleAt[4] = {
      {143.324f, 366.0f}, {411.042f, 366.0f}, {694.085f, 366.0f}, {931.155f, 366.0f}};
  static constexpr engine::Vec2 kPlantArrivesAt{914.93f, 148.8f};
  static constexpr engine::Vec2 kBrokenPartAt[2] = {{210.929f, 468.0f}, {540.845f, 468.0f}};
  static constexpr engine::Vec2 kNewPieceAt{889.69f, 165.6f};
  static constexpr engine::Vec2 kPiecePoint[2] = {{154.141f, 534.0f}, {503.887f, 504.0f}};

  int garbageState() const { return garbage_state_; }
  int stoneState() const { return stone_state_; }
  int rollerState() const { return roller_state_; }
  int seedState() const { return seed_state_; }
  int plantState() const { return plant_state_; }
  float barPercent() const { return stage_bar.bar()->getPercentage(); }
  float furrowPercent(int j) const { return furrow_bars[j]->getPercentage(); }
  engine::ParticleSystem* water(int k) const { return shower_particles[k]; }
  int forkLoopId() { return fork_.loop().id(); }

 private:
  // What an item's opacity shows while the child moves it about (a dragged one's is written from
  // its drag group's state).
  enum ItemMark : int {
    ItemWaits = 255,    // where it lies, to be picked (a stone still fast, a pit still open)
    ItemHeld = 254,     // in the finger (a stone loosened, to be picked; a pit filled)
    ItemPlaced = 253,   // binned, planted (a stone in the finger)
    StoneLoaded = 252,  // a stone on the trolley
    PitFlat = 10,       // a filled pit rolled down to this is flat ...
    ItemGone = 0,       // ... and goes
  };

  // ---- building ----
  engine::Sprite* add(const std::string& image, engine::Vec2 at, int z = 0, bool visible = true,
                      float scale = 1.0f);
  void buildFence();
  void buildStones();
  void buildGarbage();
  void buildTools();
  void buildRollerAndFork();
  void buildSowing();
  void buildPlanting();
  void buildFrame();
  void bindTools();
  void bindClearingTools();
  void bindRollerAndFork();
  void bindSowingTools();
  void bindPlantingTools();

  // ---- garbage ----
  void pickGarbage(engine::Vec2 p);
  void carryGarbage(engine::Vec2 p);
  void releaseGarbage(engine::Vec2 p);
  void binGarbage(engine::Sprite* piece);
  void wobbleBin();
  // ---- stones and pits ----
  void pickStone(engine::Vec2 p);
  void carryStone(engine::Vec2 p);
  void releaseStone(engine::Vec2 p);
  void trowelAtStones(engine::Vec2 p);
  void shovelAtTrolley(engine::Vec2 p);
  void shovelAtPits(engine::Vec2 p);
  void loosenStone(int k);
  void endLoosening();
  void loadStone(engine::Sprite* stone, int k);
  void endLoading();
  void scoopClay();
  void fillPit(int k);
  void endFilling();
  // ---- roller and furrows ----
  void forkToStart(engine::Vec2 p);
  void furrow(engine::Vec2 p);
  int furrowWaiting() const;  // the furrow whose fork is waiting, carried or on its rail
  void startFurrow(int j);
  void rollPits(engine::Vec2 p);
  void endRolling();
  void drawFurrow(int j, engine::Vec2 p);
  void endFurrow(int j);
  common::StageEnd furrowEnd(const Furrow& furrow);
  void furrowBurst(engine::Vec2 at);
  // ---- sowing, watering, time-lapse ----
  void openHandle1(engine::Vec2 p);
  void openHandle2(engine::Vec2 p);
  void sow(engine::Vec2 p);
  void endSowing();
  void barDownAndEmpty(const char* file = nullptr);
  void placeSprinkler(int n);
  void openHandle(int handle);
  void runTimeLapse();
  // ---- planting and fence ----
  void pickPlant(engine::Vec2 p);
  void carryPlant(engine::Vec2 p);
  void releasePlant(engine::Vec2 p);
  void trowelAtHoles(engine::Vec2 p);
  void piece1AtFence(engine::Vec2 p);
  void piece2AtFence(engine::Vec2 p);
  void tapBrokenPart1(engine::Vec2 p);
  void tapBrokenPart2(engine::Vec2 p);
  common::StageEnd brokenPartEnd(int n, int next, float unlockAfter);
  common::NodeMove pieceComes(int n);
  void pieceAtFence(int n);
  void dig(int k);
  void plant(int k);
  void placeFencePiece(int n);
  std::vector<common::NodeMove> plantTrowelComes(float after);

  // ---- shared pieces ----
  void flashSparkle(engine::Node* sparkle, float wait, float shown);
  void trowelSwing(engine::Vec2 at);
  void dustAt(engine::Vec2 at);
  void digWithTrowel(engine::Vec2 at, engine::Vec2 hole, engine::Node* sparkle);
  void stopPulses();

  static const TouchRow kTouchRows[];
  // A new fence piece's path hint, from the plate to its place in the fence.
  static constexpr engine::Vec2 kPieceHint[2][2] = {{{803.155f, 141.6f}, {136.113f, 464.4f}},
                                                    {{813.972f, 142.8f}, {485.859f, 474.0f}}};

  // ---- state ----
  int garbage_state_ = GarbageWaits;
  int stone_state_ = kLocked;
  int roller_state_ = kLocked;
  int seed_state_ = kLocked;
  int plant_state_ = kLocked;
  int garbage_placed = 0;
  int stones_loosened = 0, stones_loaded = 0, pits_filled = 0;
  bool shovel_scooped = false;
  int rolled_pits = 0;
  common::LoopSound clock_tick_sound;
  bool seed_pour_playing = false;
  int plant_holes_dug = 0, plants_placed = 0;

  // ---- the tools, each bound over its phase's state; the plate at its two heights ----
  common::ToolPlate upper_plate_, lower_plate_;
  common::HeldTool stone_trowel_, shovel_, loaded_shovel_, seed_bag_, plant_trowel_;
  common::HeldTool sprinkler1_, sprinkler2_, fence_piece1_, fence_piece2_, roller_, fork_;
  common::HeldTool fork_on_rail_;  // the fork again, on its rail
  // ---- what the finger carries to its place: garbage to the bin, stones (fast until loosened)
  // to the trolley, each plant to its hole ----
  common::DragGroup garbage_, stones_, plants_;
  // ---- what a tool meets, each thing taken once: stones loosened, pits filled, seeds sown, the
  // holes dug one by one, and the marks the fork passes on a furrow ----
  common::RubStage loosening_, filling_, sowing_, digging_, furrowing_;

  // ---- nodes, in creation order ----
  engine::Sprite* background = nullptr;
  engine::Sprite* fence_damaged = nullptr;
  std::array<engine::Sprite*, 2> fence_broken_parts{}, fence_new_pieces{};
  engine::Sprite* grass_strip = nullptr;
  std::array<engine::Sprite*, 5> pits{}, pit_rings{}, pit_clay{}, stones{}, stone_rings{};
  std::array<engine::ParticleSystem*, 5> pit_sparkles{};
  engine::Sprite* fork_mark = nullptr;
  engine::Sprite* bin_back = nullptr;
  std::array<engine::Sprite*, 14> garbage_pieces{};
  engine::Sprite* bin_front = nullptr;
  engine::Sprite* tool_plate = nullptr;
  engine::Sprite *trowel_thumb = nullptr, *trowel = nullptr;
  engine::ParticleSystem* trowel_dust = nullptr;
  engine::Sprite *trolley = nullptr, *trolley_clay = nullptr;
  engine::Sprite *shovel_thumb = nullptr, *shovel = nullptr, *shovel_clay = nullptr;
  common::StageBarPanel stage_bar;
  std::array<engine::Sprite*, 5> roller_clay{};
  engine::Sprite *roller = nullptr, *roller_rolling = nullptr;
  std::array<engine::Sprite*, 3> furrow_lines{};
  std::array<engine::ProgressTimer*, 3> furrow_bars{};
  engine::Sprite *fork_thumb = nullptr, *fork = nullptr;
  engine::ParticleSystem* fork_dust = nullptr;
  engine::Sprite *seed_bag_thumb = nullptr, *seed_bag = nullptr, *seed_bag_pouring = nullptr;
  std::array<engine::Sprite*, 21> seed_spots{};
  std::array<engine::Sprite*, 2> sprinkler_thumbs{}, sprinklers{}, sprinkler_handles{};
  std::array<engine::ParticleSystem*, 12> shower_particles{};
  engine::Sprite* time_lapse_shade = nullptr;
  engine::Layer* clock_layer = nullptr;
  engine::Sprite *clock_face = nullptr, *clock_hour_hand = nullptr, *clock_minute_hand = nullptr,
                 *clock_cap = nullptr;
  std::array<engine::Sprite*, 4> plant_holes{}, plant_hole_rings{}, plants{};
  engine::Sprite* hit_sprite = nullptr;
};
