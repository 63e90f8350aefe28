#pragma once
// Tollivan level 1: the kitchen. The child puts six objects from the table onto their shelf
// places, cleans the work surface and the cupboard wall with spray, sponge, towel and brush,
// washes five dishes in the basin close-up, clears the fridge (germs, old items into two bins,
// spray, sponge, new items in a random order) and repairs the stove (towel, cracked pipe, a new
// pipe, screwdriver, knob, burner). Next (stored as Tollivan 4) comes with the finish burst.
//
// Six phase states hold the progress; a phase's end writes the first open value of the next one.
// The touch rows read them at any step number; each stage's end is a stage-end row. The touch
// lock is the frame's (set by picks, cleared only by touch_manage).
#include <array>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>
#include <span>

#include "common/DragGroup.h"
#include "common/HeldTool.h"
#include "common/ToolPlate.h"
#include "common/TollivanFrame.h"
#include "common/RubStage.h"
#include "common/StageBars.h"

class kitchen_cleaning : public common::TollivanFrame {
 public:
  enum TableState : int { TableWaits = 0, TableHeld = 1, TableClosed = 2 };
  // Each step waits for its tool, then has it at work (the table of steps is in the work file).
  enum CleaningState : int {
    SprayWaits = 0,
    Spraying = 1,
    SpongeWaits = 2,
    Sponging = 3,
    RinseWaits = 4,
    Rinsing = 5,
    TowelWaits = 6,
    Wiping = 7,
    WallSprayWaits = 8,
    WallSpraying = 9,
    WallSpongeWaits = 10,
    WallSponging = 11,
    BrushWaits = 12,
    Brushing = 13,
    CleaningDone = 14,
    CleaningLocked = 58,
  };
  enum BasinState : int {
    BasinWaits = 0,
    TapOnWaits = 1,
    TapOffWaits = 2,
    GelWaits = 3,
    GelHeld = 4,
    DishWaits = 5,
    DishHeld = 6,
    DishInWater = 7,
    DishSpongeWaits = 8,
    Scrubbing = 9,
    RinseDishWaits = 10,
    SendDishWaits = 11,
    DishLeaving = 12,
    BasinDone = 13,
    BasinLocked = 50,
  };
  enum FridgeState : int {
    FridgeWaits = 0,
    GermsWalk = 1,
    GermTapped = 2,
    OldItemWaits = 3,
    OldItemHeld = 4,
    OldItemBinned = 5,
    FridgeLocked = 50,
  };
  enum FridgeCleanState : int {
    FridgeSprayWaits = 0,
    FridgeSpraying = 1,
    FridgeSpongeWaits = 2,
    FridgeSponging = 3,
    FruitWaits = 4,
    FruitHeld = 5,
    FruitPlaced = 6,
    FridgeCleanLocked = 10,
  };
  enum StoveState : int {
    StoveWaits = 0,
    StoveTowelWaits = 1,
    StoveWiping = 2,
    PipeWaits = 3,
    PipeHeld = 4,
    PipeChoiceWaits = 5,
    KnobOffWaits = 6,
    ScrewdriverWaits = 7,
    Screwing = 8,
    KnobBackWaits = 9,
    BurnerWaits = 10,
    BurnerTowelWaits = 11,
    BurnerWiping = 12,
    RemoverWaits = 13,
    HolesCleaning = 14,
    StoveDone = 15,
    StoveLocked = 50,
  };

  static engine::Scene* createScene();
  bool init() override;

  // ---- the scheduled members (the trace names them) ----
  void table_object_scalling(float);
  void random_sound(float);
  void basin_popup_open(float);
  void basin_popup_close(float);
  void open_freeze_popup(float);
  void dustbin_go(float);
  void random_come_fruit_item(float);
  void freeze_popup_close(float);
  void stove_popup_open(float);
  void select_pipe_popup_open(float);
  void select_pipe_popup_close(float);
  void stove_popup_close(float);

  static constexpr int kTag = 600;
  static constexpr int kNextLevel = 4;
  static constexpr engine::Vec2 kHome{844.507f, 704.4f};
  static constexpr engine::Vec2 kMore{964.507f, 704.4f};
  static constexpr engine::Vec2 kNext{964.507f, 591.0f};
  static constexpr engine::Vec2 kIconAd{72.0f, 682.0f};

  // ---- places the tests read ----
  static constexpr engine::Vec2 kTablePoints[6] = {
      {413.746f, 193.2f}, {594.930f, 120.0f}, {629.183f, 207.6f},
      {322.704f, 104.4f}, {877.972f, 171.6f}, {133.408f, 178.8f}};
  static constexpr engine::Vec2 kShelfPoints[6] = {
      {324.507f, 454.8f}, {252.394f, 444.0f}, {333.521f, 428.4f},
      {146.028f, 470.4f}, {505.690f, 456.0f}, {401.127f, 454.8f}};
  static constexpr engine::Vec2 kPlatformPoints[6] = {
      {130.704f, 116.4f}, {277.634f, 180.0f}, {349.746f, 117.6f},
      {586.817f, 166.8f}, {878.873f, 168.0f}, {807.662f, 97.2f}};
  static constexpr engine::Vec2 kPlatformDropPoints[6] = {
      {167.662f, 106.8f}, {308.282f, 177.6f}, {411.042f, 110.4f},
      {609.352f, 182.4f}, {868.057f, 174.0f}, {801.352f, 114.0f}};
  static constexpr engine::Vec2 kPlatformFoamPoints[6] = {
      {204.620f, 98.4f}, {297.465f, 184.8f}, {420.958f, 105.6f},
      {631.887f, 180.0f}, {820.282f, 168.0f}, {798.648f, 94.8f}};
  static constexpr engine::Vec2 kWallPoints[5] = {
      {211.831f, 614.4f}, {450.704f, 604.8f}, {687.775f, 608.4f}, {420.958f, 493.2f},
      {598.535f, 507.6f}};
  static constexpr engine::Vec2 kWallDropPoints[5] = {
      {248.789f, 619.2f}, {457.915f, 602.4f}, {689.578f, 613.2f}, {430.873f, 522.0f},
      {603.042f, 520.8f}};
  static constexpr engine::Vec2 kBasin{111.775f, 378.0f};
  static constexpr engine::Vec2 kFridge{901.409f, 447.6f};
  static constexpr engine::Vec2 kStove{653.521f, 446.4f};
  static constexpr engine::Vec2 kBurner{292.056f, 291.6f};
  static constexpr engine::Vec2 kSprayOnPlate{847.32f, 205.2f};
  static constexpr engine::Vec2 kSpongeOnPlate{862.65f, 144.0f};
  static constexpr engine::Vec2 kTowelOnPlate{864.45f, 150.0f};
  static constexpr engine::Vec2 kBrushOnPlate{868.06f, 148.8f};
  // The spray's and the brush's working tips, from the finger.
  static constexpr engine::Vec2 kSprayTip{-50.0f, 80.0f};
  static constexpr engine::Vec2 kBrushTip{-30.0f, 60.0f};
  static constexpr engine::Vec2 kScrewTip{-110.0f, 50.0f};
  static constexpr engine::Vec2 kRemoverTip{-130.0f, 70.0f};
  // The basin close-up.
  static constexpr engine::Vec2 kCockOpen{662.54f, 441.6f};
  static constexpr engine::Vec2 kGelOnPlate{896.90f, 464.8f};
  static constexpr engine::Vec2 kGelPoints[2] = {{770.70f, 306.0f}, {792.34f, 249.6f}};
  static constexpr engine::Vec2 kBasinWaterOpen{566.99f, 238.8f};
  static constexpr engine::Vec2 kDishOpen[5] = {
      {182.99f, 400.8f}, {196.51f, 343.2f}, {176.68f, 254.4f}, {84.73f, 136.8f}, {175.77f, 402.0f}};
  static constexpr engine::Vec2 kDishCounter[5] = {
      {557.97f, 98.4f}, {556.17f, 99.6f}, {552.56f, 129.6f}, {556.17f, 116.4f}, {514.70f, 123.6f}};
  static constexpr engine::Vec2 kDishInBasin[5] = {
      {575.10f, 235.2f}, {572.39f, 234.0f}, {563.38f, 228.0f}, {557.07f, 223.2f}, {544.45f, 238.8f}};
  static constexpr engine::Vec2 kDishSpongeOnPlate{903.21f, 447.6f};
  // The fridge close-up.
  static constexpr engine::Vec2 kGermsOpen[8] = {
      {389.41f, 586.8f}, {251.49f, 454.8f}, {536.34f, 460.8f}, {262.31f, 262.8f},
      {355.15f, 231.6f}, {472.34f, 290.4f}, {266.82f, 151.2f}, {452.51f, 102.0f}};
  static constexpr engine::Vec2 kBin1ItemsOpen[5] = {
      {530.03f, 554.4f}, {388.51f, 432.0f}, {548.96f, 445.2f}, {444.39f, 232.8f}, {534.54f, 93.6f}};
  static constexpr engine::Vec2 kBin2ItemsOpen[5] = {
      {348.85f, 568.8f}, {298.37f, 255.6f}, {560.68f, 247.2f}, {266.82f, 110.4f}, {409.24f, 93.6f}};
  static constexpr engine::Vec2 kBinIn[2] = {{761.69f, 118.8f}, {929.35f, 118.8f}};
  static constexpr engine::Vec2 kFridgeDustOpen[8] = {
      {284.845f, 616.8f}, {531.831f, 634.8f}, {271.324f, 436.8f}, {283.944f, 318.0f},
      {412.845f, 315.6f}, {541.746f, 316.8f}, {494.873f, 159.6f}, {320.901f, 73.2f}};
  static constexpr engine::Vec2 kFridgeSpotPoints[8] = {
      {296.563f, 614.4f}, {510.197f, 625.2f}, {293.859f, 457.2f}, {283.944f, 313.2f},
      {405.634f, 321.6f}, {544.451f, 321.6f}, {322.704f, 102.0f}, {502.085f, 162.0f}};
  static constexpr engine::Vec2 kFruitPoints[9] = {
      {329.915f, 580.8f}, {486.761f, 586.8f}, {495.775f, 450.0f},
      {294.760f, 256.8f}, {431.775f, 255.6f}, {555.268f, 270.0f},
      {282.141f, 99.6f},  {397.521f, 104.4f}, {536.338f, 123.6f}};
  static constexpr engine::Vec2 kFruitOnPlate{859.04f, 172.8f};
  // The stove close-up.
  static constexpr engine::Vec2 kCrackPipeOpen{905.01f, 295.2f};
  static constexpr engine::Vec2 kPipeDropPoints[2] = {{950.08f, 99.6f}, {862.65f, 100.8f}};
  static constexpr engine::Vec2 kStoveDirtsOpen[5] = {
      {133.41f, 222.0f}, {190.20f, 147.6f}, {381.30f, 196.8f}, {446.20f, 291.6f}, {713.01f, 184.8f}};
  static constexpr engine::Vec2 kPipeChoicesOpen[5] = {
      {303.77f, 500.4f}, {507.49f, 499.2f}, {698.59f, 501.6f}, {374.99f, 246.0f}, {596.73f, 246.0f}};
  static constexpr engine::Vec2 kKnob{603.04f, 160.0f};
  static constexpr engine::Vec2 kKnobOff{517.41f, 87.6f};
  static constexpr engine::Vec2 kKnobBack{602.14f, 169.2f};
  static constexpr engine::Vec2 kRemoverOnPlate{881.58f, 146.4f};
  static constexpr engine::Vec2 kScrewdriverOnPlate{890.59f, 147.6f};
  static constexpr engine::Vec2 kBurnerDustsOpen[2] = {{465.13f, 482.4f}, {616.56f, 327.6f}};
  static constexpr engine::Vec2 kBurnerHolesOpen[5] = {
      {603.94f, 483.6f}, {649.01f, 393.6f}, {552.56f, 295.2f}, {423.66f, 340.8f}, {460.62f, 258.0f}};

  // ---- what the tests read ----
  int tableState() const { return table_state; }
  int cleaningState() const { return cleaning_state; }
  int basinState() const { return basin_state; }
  int fridgeState() const { return fridge_state; }
  int fridgeCleanState() const { return fridge_clean_state; }
  int stoveState() const { return stove_state; }
  int fruitsPlaced() const { return fruits_placed; }
  float barPercent() const { return bar_.bar() ? bar_.bar()->getPercentage() : -1.0f; }
  engine::Sprite* fruitItem(int n) const { return fruit_items[n]; }
  engine::Sprite* dish(int n) const { return dishes[n]; }
  engine::Vec2 hintFrom() const { return hintFrom_; }
  engine::Vec2 hintTo() const { return hintTo_; }

 private:
  using Sprites = std::span<engine::Sprite* const>;

  // ---- building ----
  engine::Sprite* add(const std::string& image, engine::Vec2 at, int z = 0, float scale = 1.0f,
                      bool visible = true, int opacity = 255);
  engine::ParticleSystem* addToolParticle(engine::Node* tool, const char* plist, engine::Vec2 at,
                                          int z);
  void buildRoom();
  void buildTable();
  void buildPlatform();
  void buildTools();
  void buildBasin();
  void buildFridge();
  void buildStove();
  void buildFrame();

  // ---- touch-began: the picks, in the blocks' order ----
  void pickTableObject(engine::Vec2 p);
  void tapBasin(engine::Vec2 p);
  void turnTapOn(engine::Vec2 p);
  void turnTapOff(engine::Vec2 p);
  void pickDish(engine::Vec2 p);
  void tapDishInWater(engine::Vec2 p);
  void tapDishToRinse(engine::Vec2 p);
  void sendDish(engine::Vec2 p);
  void tapFridge(engine::Vec2 p);
  void tapGerm(engine::Vec2 p);
  void callBins();
  void pickOldItem(engine::Vec2 p);
  void pickFruit(engine::Vec2 p);
  void tapStove(engine::Vec2 p);
  void choosePipe(engine::Vec2 p);
  void takeKnobOff(engine::Vec2 p);
  void putKnobBack(engine::Vec2 p);
  void tapBurner(engine::Vec2 p);
  // ---- touch-moved ----
  void dragTableObject(engine::Vec2 p);
  void workSpray(engine::Vec2 p);  // on the work surface, its foam or the wall
  void workSponge(engine::Vec2 p);
  void workTowel(engine::Vec2 p);
  void workBrush(engine::Vec2 p);
  void pourGel(engine::Vec2 p);
  void dropDish(engine::Vec2 p);
  void scrubDish(engine::Vec2 p);
  void binOldItem(engine::Vec2 p);
  void sprayFridge(engine::Vec2 p);
  void spongeFridge(engine::Vec2 p);
  void placeFruit(engine::Vec2 p);
  void wipeStove(engine::Vec2 p);
  void carryPipe(engine::Vec2 p);
  void screwPipe(engine::Vec2 p);
  void wipeBurner(engine::Vec2 p);
  void cleanHoles(engine::Vec2 p);
  // ---- touch-ended ----
  void releaseTableObject(engine::Vec2 p);
  void releaseDish(engine::Vec2 p);
  void releaseOldItem(engine::Vec2 p);
  void releaseFruit(engine::Vec2 p);

  // ---- the parts of those ----
  void pick(bool click = true);  // hint off, click, lock, the touch's rows ended
  void bringStoveTowel();
  void putOnShelf(int k);
  void tickOnShelf(engine::Vec2 shelf);
  void endTable();
  void fruitInPlace(engine::Sprite* fruit, engine::Vec2 at);
  void openBurner();
  void endFridgeSpray();
  void endFridgeSponge();
  void endStoveWipe();
  void endBurnerWipe();
  void endHoles();
  void endScrub();
  void scrubbedOnce();
  void sprayShownAgain();
  void dryDish(engine::Sprite* dish, int n);
  void dishIntoWater(engine::Sprite* dish, int n, float splashSound);
  void dropIntoBasin(int n);
  // ---- the held tools ----
  void bindTools();
  void bindStoveAndBasinTools();
  void bindPlateTool(common::HeldTool& tool, const common::ToolRow& row, engine::Sprite* picture,
                     engine::Sprite* thumb, engine::Sprite* plate, std::function<void()> released,
                     std::function<void()> picked = {});
  void showRingsOfWork();
  void showRingsWhere(Sprites rings, Sprites spots, const common::SpotRub& rub);
  void endCleaningStep();
  std::vector<std::pair<int, common::StageEnd>> cleaningStepEnds();
  common::StageEnd cleaningEnd(int working, common::NodeList hide, common::LoopSound& loop,
                               std::vector<common::NodeMove> out, common::NodeMove nextTool,
                               std::vector<common::OpacityMark> marks = {},
                               std::function<void()> first = {});
  common::StageEnd brushEnd();
  // What the tool at work in a main step (or the fridge's spray) rubs: its spots and the rings
  // over them, where a finished spot sparkles and how large, its counter of finished spots, its
  // rub.
  struct CleaningWork {
    int working;
    Sprites spots, rings, sparkleAt;
    int* finished;
    common::SpotRub rub;
    float sparkleScale = 1.0f;
  };
  std::array<CleaningWork, 7> cleaningWorks();
  CleaningWork workAt(int working);
  void cleaningSpotDone(const CleaningWork& work, size_t k, const char* plist);
  void sprayOn(const CleaningWork& work, common::LoopSound& loop);
  void endCleaningStepAt(const CleaningWork& work);  // the step's end once its last spot is done
  void cleaningToolBack(bool ringsOff);
  void sprayBack();   // the spray's pictures back at rest on the plate
  void finishSpot(const char* plist, engine::Vec2 at, float scale);
  void barComes(float wait);
  // ---- the parts of a stage end's row ----
  // A thumb tool leaving the plate: the tool in use to its spot and off, its thumb off.
  struct ThumbLeaves {
    engine::Node* inUse;
    engine::Vec2 spot, parked;
    engine::Node* thumb;
    engine::Vec2 thumbParked;
  };
  ThumbLeaves stoveTowelLeaves() const;
  common::NodeMove barOut();
  void barFull();
  void plateShownBarFull();
  std::vector<common::NodeMove> thumbToolLeaves(const ThumbLeaves& tool);
  std::vector<common::NodeMove> toolHomePlateOut(engine::Node* tool, engine::Vec2 spot,
                                                 engine::Vec2 parked,
                                                 const common::ToolPlate& plate);
  std::vector<common::NodeMove> sprayLeaves();
  std::vector<common::NodeMove> spongeLeaves();
  std::vector<common::NodeMove> stovePlateBackWith(
      std::initializer_list<std::pair<engine::Node*, engine::Vec2>> tools);
  int wipeWithTowel(Sprites spots, float share, int& counter);
  void grow(engine::Node* node, engine::Vec2 to);
  void shrink(engine::Node* node, engine::Vec2 to);
  // One of the two bins (1 or 2): its old items, its front and back, where a binned item lands
  // and where it drops in.
  struct BinParts {
    Sprites items;
    engine::Sprite* front;
    engine::Sprite* back;
    engine::Vec2 landsAt, dropsIn;
  };
  static int binOf(size_t item) { return int(item % 2) + 1; }  // old_items_ alternate the bins
  BinParts binParts(int bin);
  void dropInBin(int bin, engine::Sprite* item);
  void wobbleBin(int bin);
  void startGermWalk(int germ);
  // A release's shared part: the return sound and the move home (its hint: the frame's
  // releaseHint).
  void returnTo(engine::Node* node, engine::Vec2 to);

  static const TouchRow kTouchRows[];

  // ---- nodes, in creation order ----
  engine::Sprite* stove = nullptr;
  std::array<engine::Sprite*, 6> wall_dirts{};
  std::array<engine::Sprite*, 6> wall_drops{};  // from index 1
  std::array<engine::Sprite*, 6> wall_bubbles{};
  std::array<engine::Sprite*, 6> wall_rings{};
  std::array<engine::Sprite*, 7> shelf_shadows{};
  std::array<engine::Sprite*, 7> shelf_objects{};
  std::array<engine::Sprite*, 7> platform_dirts{};
  std::array<engine::Sprite*, 7> platform_drops{};
  std::array<engine::Sprite*, 7> platform_bubbles{};
  std::array<engine::Sprite*, 7> platform_rings{};
  std::array<engine::Sprite*, 7> table_objects{};
  engine::Sprite* tool_plate = nullptr;
  common::ToolPlate plate_;  // the tool plate, parked off screen at the right
  common::StageBarPanel bar_;  // progress_frame and its progress_bar
  engine::Sprite* spray_tool = nullptr;
  engine::Sprite* spray_in_use = nullptr;
  engine::ParticleSystem* spray_particle = nullptr;
  engine::Sprite* sponge_tool = nullptr;
  engine::ParticleSystem* sponge_particle = nullptr;
  engine::Sprite* towel_thumb = nullptr;
  engine::Sprite* towel_in_use = nullptr;
  engine::Sprite* brush_thumb = nullptr;
  engine::Sprite* brush_in_use = nullptr;
  engine::ParticleSystem* brush_particle = nullptr;
  engine::Sprite* basin_hit = nullptr;
  engine::Sprite* basin_popup_bg = nullptr;
  engine::Sprite* basin_popup = nullptr;
  engine::Sprite* basin_plug = nullptr;
  engine::Sprite* basin_water = nullptr;
  engine::Sprite* basin_foam = nullptr;
  engine::Sprite* tap_water = nullptr;
  engine::Sprite* basin_tap = nullptr;
  engine::Sprite* basin_cock = nullptr;
  std::array<engine::Sprite*, 6> dishes{};
  std::array<engine::Sprite*, 6> dish_shadows{};
  std::array<engine::Sprite*, 6> dish_dirts{};
  engine::Sprite* basin_tool_plate = nullptr;
  common::ToolPlate basin_plate_;
  engine::Sprite* gel_bottle = nullptr;
  engine::Sprite* gel_stream = nullptr;
  engine::Sprite* basin_sponge = nullptr;
  engine::ParticleSystem* basin_sponge_particle = nullptr;
  engine::ParticleSystem* water_splash = nullptr;
  engine::ParticleSystem* basin_bubble_particle = nullptr;
  engine::Sprite* fridge_hit = nullptr;
  engine::Sprite* fridge_popup_bg = nullptr;
  engine::Sprite* fridge_open = nullptr;
  std::array<engine::Sprite*, 9> fridge_dusts{};
  std::array<engine::Sprite*, 9> fridge_rings{};
  engine::Sprite* bin1_back = nullptr;
  engine::Sprite* bin2_back = nullptr;
  std::array<engine::Sprite*, 6> bin1_items{};
  std::array<engine::Sprite*, 6> bin2_items{};
  std::array<engine::Sprite*, 9> germs{};
  engine::Sprite* bin1_front = nullptr;
  engine::Sprite* bin2_front = nullptr;
  std::array<engine::Sprite*, 9> fridge_drops{};
  std::array<engine::Sprite*, 10> fruit_shadows{};
  std::array<engine::Sprite*, 10> fruit_items{};
  engine::Sprite* stove_popup_bg = nullptr;
  engine::Sprite* crack_pipe = nullptr;
  engine::Sprite* new_pipe = nullptr;
  engine::Sprite* stove_body = nullptr;
  engine::Sprite* stove_button_back = nullptr;
  engine::Sprite* stove_plug = nullptr;
  engine::Sprite* stove_button = nullptr;
  std::array<engine::Sprite*, 6> stove_dirts{};
  engine::Sprite* crack_pipe_thumb = nullptr;
  engine::Sprite* dim_bg = nullptr;
  engine::Sprite* pipe_panel = nullptr;
  std::array<engine::Sprite*, 6> pipe_choices{};
  engine::Sprite* screwdriver_thumb = nullptr;
  engine::Sprite* screwdriver_in_use = nullptr;
  engine::Sprite* burner_hit = nullptr;
  engine::Sprite* burner = nullptr;
  std::array<engine::Sprite*, 3> burner_dusts{};
  std::array<engine::Sprite*, 6> burner_hole_dusts{};
  std::array<engine::Sprite*, 6> burner_rings{};
  engine::Sprite* remover_thumb = nullptr;
  engine::Sprite* remover_in_use = nullptr;
  engine::ParticleSystem* remover_particle = nullptr;
  engine::Sprite* tool_tip = nullptr;

  // ---- state ----
  int table_state = TableWaits;
  common::DragGroup table_;  // the table objects, each to its shelf place (home where picked)
  int table_pick = 0;
  // The objects put on their shelf places; past the last once the main cleaning has come.
  static constexpr int kTableObjects = 6, kTableTidy = kTableObjects + 1;
  int table_placed = 0;
  int cleaning_state = CleaningLocked;
  int platform_sprayed = 0, platform_sponged = 0, platform_rinsed = 0, platform_dried = 0;
  int wall_sprayed = 0, wall_sponged = 0, wall_brushed = 0;
  int basin_state = BasinLocked;
  common::DragGroup basin_dishes_;  // each dish into the basin's water (home where picked)
  int dish_pick = 0;
  common::RubStage dish_scrub_;  // the sponge on the dish out of the water, filling the bar
  int dish_back_taps = 0, dish_rinse_taps = 0, gel_drops = 0, basin_sponge_passes = 0;
  int dish_drop_hints = 0;
  // The dishes sent to the counter; past the last once the close-up has closed.
  static constexpr int kDishes = 5, kBasinClosed = kDishes + 1;
  int dishes_done = 0;
  int fridge_state = FridgeLocked;
  // The germs the child has tapped away (germs[1..8]), and their count.
  static constexpr int kGerms = 8;
  std::array<bool, kGerms + 1> germ_gone{};
  int germs_tapped = 0;
  // The old items, the first of each bin, then the second of each ..., each to its own bin.
  common::DragGroup old_items_;
  size_t old_pick = 0;
  // The old items binned; past the last once the bins have gone.
  static constexpr int kOldItems = 10, kBinsGone = kOldItems + 1;
  int items_binned = 0;
  int fridge_clean_state = FridgeCleanLocked;
  // The fridge's spots sprayed or wiped; past the last once the stage has ended.
  static constexpr int kFridgeSpots = 8, kFridgeSpotsDone = kFridgeSpots + 1;
  // The new items put in the fridge; past the last once the close-up has closed.
  static constexpr int kFruits = 9, kFridgeClosed = kFruits + 1;
  int fridge_sprayed = 0, fridge_sponged = 0;
  // The new items (fruit_items[k + 1] is fruits_[k]), at home parked in the panel till they come.
  common::DragGroup fruits_;
  int fruits_placed = 0;
  int stove_state = StoveLocked;
  // The stove's spots wiped or cleaned; past the last once the stage has ended.
  static constexpr int kStoveDirts = 5, kStoveWiped = kStoveDirts + 1;
  static constexpr int kBurnerDusts = 2, kBurnerWiped = kBurnerDusts + 1;
  static constexpr int kBurnerHoles = 5, kHolesCleaned = kBurnerHoles + 1;
  int stove_wiped = 0, burner_wiped = 0, holes_cleaned = 0;
  int pipe_choice = 0;
  common::LoopSound tap_sound, bee_sound;
  // The tools taken off the plates: the main cleaning's (the spray for three steps, the sponge for
  // two), the fridge's, the stove's (the towel for the stove and the burner) and the basin's.
  common::HeldTool spray_, sponge_, towel_, brush_, fridge_spray_, fridge_sponge_, stove_towel_,
      screwdriver_, remover_, gel_, dish_sponge_, crack_pipe_;
};
