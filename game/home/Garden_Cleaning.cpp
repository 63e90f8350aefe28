#include "home/Garden_Cleaning.h"

#include <algorithm>
#include <initializer_list>

#include "base/globals.h"
#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"

using namespace engine::actions;
using common::addSprite;
using common::delayed;
using common::hits;
using common::meets;
using common::playOnce;
using engine::Vec2;

#define GARDEN(member) ENGINE_SEL(Garden_Cleaning::member)

// ---- tables ----

const Vec2 Garden_Cleaning::kFlowerAt[kSpots] = {
    {117, 332}, {310, 307}, {637, 342}, {879, 370}, {910, 214}};
const Vec2 Garden_Cleaning::kHeapAt[kSpots] = {
    {230, 308}, {430, 266}, {754, 314}, {973, 355}, {810, 161}};
const Vec2 Garden_Cleaning::kLeafAt[kLeaves] = {
    {61, 348}, {125, 235}, {370, 345}, {403, 215}, {650, 172},
    {600, 340}, {780, 295}, {950, 275}, {570, 260}, {790, 155}};
const Vec2 Garden_Cleaning::kSeedAt[kSeeds] = {
    {90, 316}, {230, 337}, {370, 291}, {510, 319}, {650, 343}, {790, 344}, {900, 300},  // row 1
    {95, 213}, {228, 193}, {395, 212}, {515, 170}, {638, 226}, {765, 180}, {900, 215},  // row 2
    {60, 54},  {170, 95},  {280, 45},  {390, 100}, {500, 75},  {610, 50},  {710, 110},  // row 3
};
// The watering spots (the tap targets over the three pipes).
const Vec2 Garden_Cleaning::kSpotAt[kPipes] = {{512, 340}, {512, 220}, {512, 95}};
const float Garden_Cleaning::kRowY[kPipes] = {350, 220, 95};

namespace {

using Self = Garden_Cleaning;
using common::HintKind;
using common::HintRow;
using common::HintTiming;

// The holes at the flowers (the sand mounds grow on the same points).
const Vec2 kHoleAt[Self::kSpots] = {{130, 295}, {323, 270}, {655, 305}, {892, 333}, {923, 177}};
const Vec2 kRakeLeafAt[Self::kLeaves] = {{175, 37}, {140, 35}, {101, 37}, {56, 51}, {60, 87},
                                         {96, 68},  {126, 61}, {190, 63}, {155, 72}, {203, 38}};
const Vec2 kShowerAt[9] = {{475, 384}, {475, 265}, {475, 139}, {516, 390}, {516, 270},
                           {516, 145}, {535, 382}, {535, 261}, {535, 136.5f}};
const char* const kShowerLists[3] = {"brellan_Farming_Shower_Left.plist",
                                     "brellan_Farming_Shower_Center.plist",
                                     "brellan_Farming_Shower_Right.plist"};
const Vec2 kDecorationAt[4] = {{107, 492}, {887, 516}, {177, 172}, {825, 124}};
const Vec2 kLineAt[Self::kPipes] = {{512, 310}, {512, 191}, {512, 73}};
const Vec2 kGuideAt[Self::kPipes] = {{27, 319}, {27, 199}, {27, 81}};
const Vec2 kPipeLanding[Self::kPipes] = {{512, 350}, {512, 230}, {512, 105}};
const Vec2 kPipeLeaves[Self::kPipes] = {{2012, 350}, {-988, 230}, {2012, 105}};

// Tool places.
constexpr Vec2 kSawTray{805.859253f, 123.600204f};
constexpr Vec2 kPanelIn{973.521301f, 442.400299f};
constexpr Vec2 kPanelOut{1200.0f, 442.400299f};
constexpr Vec2 kHolderRest{755.380371f, 416.40033f};
constexpr Vec2 kShovelOnCart{788.999634f, 268.000244f};
constexpr Vec2 kShovelOnGround{787.000366f, 134.999771f};
constexpr Vec2 kCartIn{871.999817f, 227.000626f};
constexpr Vec2 kCartOut{1371.999817f, 227.000626f};
constexpr Vec2 kWheelIn{831.999878f, 127.000031f};
constexpr Vec2 kWheelOut{1331.999878f, 127.000031f};
constexpr Vec2 kDiggerRest{690.999634f, 159.000275f};
constexpr Vec2 kFillerRest{680.0f, 100.0f};
constexpr Vec2 kRakeRest{725.0f, 220.0f};
constexpr Vec2 kRakeOut{1525.0f, 220.0f};
constexpr Vec2 kPloughRest{988.0f, 313.0f};
constexpr Vec2 kSeedBoxRest{840.0f, 115.0f};
constexpr Vec2 kPipeRest{900.0f, 115.0f};
constexpr Vec2 kClockOut{1736.0f, 278.0f};
constexpr Vec2 kClockIn{936.0f, 278.0f};
constexpr Vec2 kScreenCentre{512.0f, 384.0f};
constexpr Vec2 kStageSparkleAt{350.0f, 128.0f};

constexpr const char* kToolComeSound = "brellan_tool_come.mp3";
constexpr const char* kToolGoSound = "brellan_tool_go.mp3";
constexpr const char* kParticleSound = "brellan_particle.mp3";
constexpr const char* kPickSound = "general_button3.mp3";
constexpr const char* kBackSound = "item_back_to_place.mp3";
constexpr const char* kWoosh = "brellan_as_woosh_item_back_to_place.mp3";
constexpr const char* kShovelHit = "brellan_garden_shovel_hit_after_covering_sand.mp3";
constexpr const char* kSparkleList = "brellan_Dressup_Back_5.plist";
constexpr const char* kStarList = "brellan_color_star_particle_Saffronglow.plist";
constexpr const char* kMonsterList = "brellan_Monster_Particle.plist";
constexpr int kSparkleZ = 15;

constexpr const char* kPreloads[] = {
    "brellan_tool_come.mp3", "NFF-clock-tick.mp3", "brellan_tool_go.mp3", "brellan_particle.mp3",
    "brellan_as_woosh_item_back_to_place.mp3", "brellan_cheer.mp3", "amezing.mp3", "awesome.mp3",
    "fantastic.mp3", "great.mp3", "perfect.mp3", "welldone.mp3", "you_are_very_telented.mp3",
    "wonderful.mp3", "beautiful.mp3", "good.mp3", "Nice.mp3", "button_sound.mp3",
    "general_button3.mp3", "brellan_hand-saw-2.mp3", "brellan_tools_move_sound.mp3",
    "brellan_garden_dig.mp3", "brellan_garden_shovel_hit_after_covering_sand.mp3",
    "brellan_door_open.mp3", "brellan_p6_leaf_shake1.mp3", "brellan_farming.mp3",
    "brellan_pour_seeds.mp3", "brellan_shower_farming.mp3", "brellan_seed.mp3",
    "brellan_tree_fall_final.mp3", "brellan_trees_giri.mp3", "brellan_tree_st.mp3",
    "brellan_dig_up_ice.mp3", "brellan_dust_in.mp3", "category_selection_1.mp3",
    "item_back_to_place.mp3"};

// The sand loads: the cart's sand at the pick, the hole's sand after the tip, the load's particle.
struct SandLoad {
  const char* cartSand;  // null: the cart is empty
  const char* holeSand;
  const char* particle;
};
const SandLoad kLoads[3] = {
    {"cart_sand_02.png", "hole_add_sand_01.png", "puzzleExplosion.plist"},
    {"cart_sand_03.png", "hole_add_sand_02.png", "brellan_successParticles.plist"},
    {nullptr, "hole_add_sand_03.png", "progressDoneParticles.plist"},
};

// The stage ends Tool_End plays from a table: the next step, the praise voice (the stages whose
// items praised themselves have none), the step sparkle, the bar emptied, and the call that
// follows after its delay.
enum class Then { Come, Hint, End };
struct StageEnd {
  int step;
  int next;
  bool praise;
  const char* particle;
  Vec2 at;
  bool emptiesBar;
  float after;
  Then then = Then::Come;
};
// clang-format off
const StageEnd kStageEnds[] = {
    {Self::TreeFalling,   Self::SawLeaves,    true,  "All_tool_final_pa.plist", {488.563385f, 426.000305f}, false, 1.0f, Then::End},
    {Self::StumpLifted,   Self::CartComes,    true,  kStarList,    kStageSparkleAt, false, 1.0f},
    {Self::SandLevel,     Self::DiggerComes,  true,  kStarList,    kStageSparkleAt, true,  0.8f},
    {Self::Digging,       Self::BinComes,     false, kSparkleList, kScreenCentre,   true,  0.8f},
    {Self::FlowerDropped, Self::FillerComes,  false, kSparkleList, kScreenCentre,   true,  0.8f},
    {Self::Filling,       Self::RakeComes,    false, kSparkleList, kScreenCentre,   true,  1.4f},
    {Self::LeavesRaked,   Self::PloughComes,  true,  kSparkleList, kScreenCentre,   true,  0.8f},
    {Self::RowsPloughed,  Self::SeedBoxComes, true,  kSparkleList, kScreenCentre,   false, 0.8f},
    {Self::AllSown,       Self::Pipe1Comes,   true,  kSparkleList, kScreenCentre,   false, 0.8f},
    {Self::Pipe1Placed,   Self::Pipe2Comes,   true,  kSparkleList, kScreenCentre,   false, 0.8f},
    {Self::Pipe2Placed,   Self::Pipe3Comes,   true,  kSparkleList, kScreenCentre,   false, 0.8f},
    {Self::Pipe3Placed,   Self::Spot1Due,     true,  kSparkleList, kScreenCentre,   false, 0.8f, Then::Hint},
    {Self::RowsWatered,   Self::ClockComes,   true,  kSparkleList, kScreenCentre,   false, 0.8f},
    {Self::ClockGone,     Self::PipesLeave,   true,  kSparkleList, kScreenCentre,   false, 0.8f},
};
// clang-format on

// ---- the hint hand's rows, keyed by step (Hand_Hint runs the row of the step it finds) ----
constexpr HintTiming kBob{.move = 0.5f, .back = 0.5f};
constexpr HintTiming kSlowBob{.move = 0.8f, .back = 0.8f};
constexpr HintTiming kSweep{.move = 1.0f, .back = 0.3f};
constexpr HintKind Bob = HintKind::Bob, Sweep = HintKind::Drag, Path = HintKind::Path;
const Vec2 kRakePath[] = {{110, 272}, {60, 395}, {605, 388}, {623, 214}, {935, 340}};
const float kRakePathSeconds[] = {1.0f, 0.5f, 0.8f, 0.5f, 0.5f};
const Vec2 kSowPath[] = {{1000, 330}, {1000, 220}, {27, 220}, {27, 85}, {1000, 85}};
const float kSowPathSeconds[] = {1.0f, 0.2f, 1.0f, 0.2f, 1.0f};
constexpr HintTiming kRakeSweep{.back = 0.3f};
constexpr HintTiming kSowSweep{.back = 0.2f};

// clang-format off
const HintRow kHints[] = {
    {Self::SawWaits,      Bob,   {882.479065f, 223.200272f}, {882.479065f, 188.400192f}, kBob, -180.0f},
    {Self::SawHeld,       Bob,   {614.76062f, 352.800293f},  {604.845154f, 352.800293f}, kBob, -90.0f},
    {Self::HolderWaits,   Bob,   {605.746521f, 517.200378f}, {587.718323f, 517.200378f}, kBob, 90.0f,
     {}, {}, 0.0f, Vec2{598.535278f, 517.200378f}},
    {Self::HolderHeld,    Bob,   {447.999969f, 459.600372f}, {447.999969f, 430.800354f}, kBob, -180.0f},
    {Self::Load1Waits,    Bob,   {813.999817f, 341.000122f}, {813.999817f, 370.000122f}, kBob, -180.0f},
    {Self::Load2Waits,    Bob,   {813.999817f, 341.000122f}, {813.999817f, 370.000122f}, kBob, -180.0f},
    {Self::Load3Waits,    Bob,   {813.999817f, 341.000122f}, {813.999817f, 370.000122f}, kBob, -180.0f},
    {Self::Load1Held,     Bob,   {403.999664f, 192.999817f}, {403.999664f, 222.999817f}, kBob, -180.0f},
    {Self::Load2Held,     Bob,   {403.999664f, 192.999817f}, {403.999664f, 222.999817f}, kBob, -180.0f},
    {Self::Load3Held,     Bob,   {403.999664f, 192.999817f}, {403.999664f, 222.999817f}, kBob, -180.0f},
    {Self::SmootherWaits, Bob,   {813.000122f, 210.000214f}, {813.000122f, 240.000214f}, kBob, -180.0f},
    {Self::Smoothing,     Bob,   {570.000061f, 185.000076f}, {309.999542f, 185.000076f}, kSlowBob, -180.0f},
    {Self::DiggerWaits,   Bob,   {710, 230}, {710, 260}, kBob, -180.0f},
    {Self::LidWaits,      Bob,   {690, 253}, {690, 283}, kBob, -180.0f},
    {Self::FillerResting, Sweep, {680, 125}, {680, 155}, kSweep},
    {Self::RakeResting,   Sweep, {715, 225}, {715, 255}, kSweep},
    {Self::Raking,        Path,  {715, 225}, {}, kRakeSweep, {}, {}, kRakePath, 0.0f, {}, kRakePathSeconds},
    {Self::Row1Resting,   Bob,   {911, 338}, {911, 368}, kBob},
    {Self::Row2Resting,   Bob,   {911, 338}, {911, 368}, kBob},
    {Self::Row3Resting,   Bob,   {911, 338}, {911, 368}, kBob},
    {Self::SeedBoxArriving, Bob, {830, 250}, {830, 280}, kBob},
    {Self::Sowing,        Path,  {27, 330}, {}, kSowSweep, {}, {}, kSowPath, 0.0f, {}, kSowPathSeconds},
    {Self::Pipe1Arriving, Bob,   {882, 185}, {882, 215}, kBob},
    {Self::Pipe2Arriving, Bob,   {882, 185}, {882, 215}, kBob},
    {Self::Pipe3Arriving, Bob,   {882, 185}, {882, 215}, kBob},
    {Self::Pipe1Held,     Bob,   {512, 360}, {512, 390}, kBob},
    {Self::Pipe2Held,     Bob,   {512, 240}, {512, 270}, kBob},
    {Self::Pipe3Held,     Bob,   {512, 115}, {512, 145}, kBob},
    {Self::Spot1Due,      Bob,   {512, 390}, {512, 420}, kBob},
    {Self::Spot2Due,      Bob,   {512, 270}, {512, 300}, kBob},
    {Self::Spot3Due,      Bob,   {512, 145}, {512, 175}, kBob},
};
// clang-format on

// The waiting tool's cue: a jump in place (two hops, 10 high, 0.5 s), then a rock to 5 and -5.
engine::ActionPtr toolCue() {
  return repeatForever(
      sequence(jumpBy(0.5f, {0, 0}, 10.0f, 2), rotateTo(0.5f, 5.0f), rotateTo(0.5f, -5.0f)));
}

engine::ActionPtr playFrames(std::initializer_list<const char*> images, float perFrame) {
  engine::Animation* frames = engine::Animation::create();
  for (const char* image : images) frames->addSpriteFrameWithFile(image);
  frames->setDelayPerUnit(perFrame);
  return animate(frames);
}

// The shovel empties itself: its frames from "hole_ani_02.png" to the tool picture.
engine::ActionPtr shovelEmpties() {
  return playFrames({"hole_ani_02.png", "hole_ani_03.png", "hole_ani_04.png", "hole_ani_05.png",
                     "hole_ani_06.png", "hole_ani_07.png", "hole_tool_panel.png"},
                    0.15f);
}

engine::ActionPtr rockBy(float degrees, int times, float each) {
  std::vector<engine::ActionPtr> turns;
  for (int i = 0; i < times; ++i) turns.push_back(rotateTo(each, i % 2 ? -degrees : degrees));
  return sequence(std::move(turns));
}

engine::ParticleSystem* addEndless(engine::Node* parent, const char* plist, Vec2 at, int z = 0) {
  engine::ParticleSystem* particle = engine::ParticleSystem::create(plist);
  if (!particle) return nullptr;
  particle->setDuration(-1.0f);
  particle->setPosition(at);
  particle->setVisible(false);
  parent->addChild(particle, z);
  return particle;
}

void hideNode(engine::Node* node) {
  if (node) node->setVisible(false);
}
void park(engine::Node* node) {
  if (node) node->setPosition(Self::kParked);
}

}  // namespace

// ---- the touch handlers, step by step ----

// clang-format off
const Garden_Cleaning::TouchRow Garden_Cleaning::kTouchRows[] = {
    on(kAnyStep, Began, &Self::touchTopBar),
    on(SawWaits, Began, &Self::pickSaw),
    on(HolderWaits, Began, &Self::pickHolder),
    on(Load1Waits, Began, &Self::pickShovel),
    on(Load2Waits, Began, &Self::pickShovel),
    on(Load3Waits, Began, &Self::pickShovel),
    on(SmootherWaits, Began, &Self::pickSmoother),
    on(DiggerWaits, Began, &Self::pickDigger),
    on(LidWaits, Began, &Self::liftLid),
    on(FlowerWaits, Began, &Self::pickFlower),
    on(FillerWaits, Began, &Self::pickFiller),
    on(RakeWaits, Began, &Self::pickRake),
    on(Row1Waits, Began, &Self::pickPlough),
    on(Row2Waits, Began, &Self::pickPlough),
    on(Row3Waits, Began, &Self::pickPlough),
    on(SeedBoxWaits, Began, &Self::pickSeedBox),
    on(Pipe1Waits, Began, &Self::pickPipe),
    on(Pipe2Waits, Began, &Self::pickPipe),
    on(Pipe3Waits, Began, &Self::pickPipe),
    on(Spot1Waits, Began, &Self::turnOnSprinkler),
    on(Spot2Waits, Began, &Self::turnOnSprinkler),
    on(Spot3Waits, Began, &Self::turnOnSprinkler),

    on(SawHeld, Moved, &Self::saw),
    on(HolderHeld, Moved, &Self::carryHolder),
    on(Load1Held, Moved, &Self::carrySand),
    on(Load2Held, Moved, &Self::carrySand),
    on(Load3Held, Moved, &Self::carrySand),
    on(Smoothing, Moved, &Self::smoothSand),
    on(DiggerHeld, Moved, &Self::carryDigger),
    on(FlowerHeld, Moved, &Self::dragFlower),
    on(FillerHeld, Moved, &Self::carryFiller),
    on(Raking, Moved, &Self::rake),
    on(Row1Ploughing, Moved, &Self::plough),
    on(Row2Ploughing, Moved, &Self::plough),
    on(Row3Ploughing, Moved, &Self::plough),
    on(Sowing, Moved, &Self::pourSeeds),
    on(Pipe1Held, Moved, &Self::dragPipe),
    on(Pipe2Held, Moved, &Self::dragPipe),
    on(Pipe3Held, Moved, &Self::dragPipe),

    on(SawHeld, Ended, &Self::returnSaw),
    on(HolderHeld, Ended, &Self::returnHolder),
    on(Load1Held, Ended, &Self::returnShovel),
    on(Load2Held, Ended, &Self::returnShovel),
    on(Load3Held, Ended, &Self::returnShovel),
    on(Smoothing, Ended, &Self::returnSmoother),
    on(DiggerHeld, Ended, &Self::returnDigger),
    on(FlowerHeld, Ended, &Self::returnFlower),
    on(FillerHeld, Ended, &Self::returnFiller),
    on(Raking, Ended, &Self::returnRake),
    on(Row1Ploughing, Ended, &Self::returnPlough),
    on(Row2Ploughing, Ended, &Self::returnPlough),
    on(Row3Ploughing, Ended, &Self::returnPlough),
    on(Sowing, Ended, &Self::returnSeedBox),
    on(Pipe1Held, Ended, &Self::returnPipe),
    on(Pipe2Held, Ended, &Self::returnPipe),
    on(Pipe3Held, Ended, &Self::returnPipe),
};
// clang-format on

// ---- building ----

engine::Scene* Garden_Cleaning::createScene() {
  return common::makeActivityScene<Garden_Cleaning>();
}

bool Garden_Cleaning::init() {
  if (!Layer::init()) return false;
  frame_ = common::frames::kHomeGarden;
  touchRows_ = kTouchRows;
  beginActivity(kTag);
  Rub_Sound_On = false;
  for (const char* clip : kPreloads) engine::AudioEngine::preload(clip);

  buildGround();
  buildTreeAndSaw();
  buildSandTools();
  buildBinAndRake();
  buildPlanting();
  buildNight();
  buildFrame();
  listenToTouchesAndKeys();

  step_ = SawComes;
  Tool_Come(0);
  return true;
}

void Garden_Cleaning::buildGround() {
  Yellow_Garden = addSprite(this, "yallow_garden.png", kScreenCentre);
  Garden_Wall = addSprite(this, "garden_wall.png", kScreenCentre);
  for (int k = 0; k < kSpots; ++k)
    Hole[k] = addSprite(this, "hole.png", kHoleAt[k], 0, {0.5f, 0.5f}, false);
  for (int k = 0; k < kSpots; ++k) Flower[k] = addSprite(this, "flower.png", kFlowerAt[k]);
  for (int k = 0; k < kSpots; ++k) {
    Hole_Sand[k] = addSprite(this, "hole_sand.png", kHeapAt[k], 0, {0.5f, 0.01f});
    if (Hole_Sand[k]) Hole_Sand[k]->setScale(0.0f);
  }
  for (int k = 0; k < kSpots; ++k) Sand[k] = addSprite(this, "sand.png", kHoleAt[k], 0, 0.0f);
  for (int k = 0; k < kLeaves; ++k) Leaf[k] = addSprite(this, "leaf.png", kLeafAt[k]);
}

void Garden_Cleaning::buildTreeAndSaw() {
  Tree_Bottom = addSprite(this, "tree_lower_part.png", {392.11264f, 99.600189f});
  Hole_Sand_Fill = addSprite(this, "hole_add_sand_01.png", {363.267548f, 145.200241f}, 0,
                             {0.5f, 0.5f}, false);
  Tree_Holder = addSprite(this, "tree_holder_01.png", {755.380371f, 1300.0f});
  Yellow_Cut_Garden = addSprite(this, "yallow_cut__garden.png", kScreenCentre);
  Tree_Top = addSprite(this, "tree_top_part.png", {515.605652f, 613.200378f});
  Dot_Line = addSprite(this, "tree_Dot_Line.png", {445.295776f, 352.800293f}, 0, 0.9f);
  hideNode(Dot_Line);
  common::StageBarPanel bar;
  bar.build(this, {.panel = "Progress_Bar_panel_back.png",
                   .bar = "New_Progress_Bar.png",
                   .top = "Progress_Bar_panel_up.png",
                   .parked = kPanelOut,
                   .shown = kPanelIn,
                   .z = 5,
                   .barAt = {41.464611f, 190.5f},
                   .midpoint = {-1.0f, -1.0f},
                   .changeRate = {0.0f, 1.0f},
                   .topAt = {43.267437f, 139.000214f},
                   .topZ = -1,
                   .topScale = 0.0f});
  Progress_Panel = bar.panel();
  Progress_Bar = bar.bar();
  Saw_Panel = addSprite(this, "chain-saw_panel.png", {1500.0f, 123.600204f});
  Wood_Particle = addEndless(this, "brellan_Woodparticle.plist", {288.450623f, 79.200211f});
  Saw = addSprite(this, "chain-saw_use.png", {1500.0f, 123.600204f}, 0, {0.5f, 0.5f}, false);
  hint_.build(this, {.image = "Indicator.png",
                     .at = {93.746307f, 275.400299f},
                     .rotation = 0.0f,
                     .z = 5,
                     .visible = false});
  Hit_Sprite = addSprite(this, "Indicator.png", kParked, 0, 0.4f);
  if (Hit_Sprite) {
    Hit_Sprite->setOpacity(255);
    Hit_Sprite->setVisible(false);
  }
}

void Garden_Cleaning::buildSandTools() {
  Hole_Part = addSprite(this, "hole_part_01.png", {367.774628f, 105.600189f}, 0, {0.5f, 0.5f},
                        false);
  Cart_Wheel = addSprite(this, "sand_cart_wheel.png", kWheelOut);
  Cart = addSprite(this, "cart.png", kCartOut);
  Cart_Sand = addSprite(this, "cart_sand_01.png", kCartOut);
  Sand_Pour = engine::Sprite::create();
  if (Sand_Pour) {
    Sand_Pour->setPosition({363.267548f, 145.200241f});
    addChild(Sand_Pour, 0);
  }
  Hole_Tool = addSprite(this, "hole_tool.png", {1288.999634f, 268.000244f});
  for (int k = 0; k < kSpots; ++k)
    Flower_Particle[k] = addEndless(this, "brellan_indication_particle.plist", kFlowerAt[k], 5);
}

void Garden_Cleaning::buildBinAndRake() {
  Dust_Bin_Back = addSprite(this, "dust_bin_03.png", {1495, 125});
  Dust_Bin_Front = addSprite(this, "dust_bin_01.png", {1495, 125});
  Dust_Bin_Lid = addSprite(this, "dust_bin_02.png", {1494, 193});
  Leaf_Tool = addSprite(this, "leaf_tool.png", kRakeOut);
  if (Leaf_Tool) {
    Leaf_Tool->setOpacity(0);
    for (int k = 0; k < kLeaves; ++k) {
      Rake_Leaf[k] = addSprite(Leaf_Tool, "leaf.png", kRakeLeafAt[k]);
      if (Rake_Leaf[k]) Rake_Leaf[k]->setOpacity(0);
    }
  }
  Leaf_Tool_Front = addSprite(this, "leaf_tool.png", kRakeOut);
}

void Garden_Cleaning::buildPlanting() {
  for (int r = 0; r < kPipes; ++r) {
    engine::ProgressTimer* line =
        engine::ProgressTimer::create(engine::Sprite::create("farming_line.png"));
    if (!line) continue;
    line->setType(engine::ProgressTimer::Type::BAR);
    line->setMidpoint({0.0f, 1.0f});
    line->setBarChangeRate({1.0f, 0.0f});
    line->setPercentage(0.0f);
    line->setPosition(kLineAt[r]);
    addChild(line, 0);
    Farming_Line[r] = line;
  }
  Farmer_Dot_Line = addSprite(this, "farmer_tool_dot_line.png", kGuideAt[0], 0, {0.01f, 0.5f});
  if (Farmer_Dot_Line) Farmer_Dot_Line->setScaleX(0.0f);
  Dust_Particle = addEndless(this, "brellan_dust_part.plist", kParked);
  Farming_Tool = addSprite(this, "farming_tool.png", {1788, 313});
  for (int i = 0; i < kSeeds; ++i) {
    Seed_Sprite[i] = addSprite(this, "Seed_Use_2.png", kSeedAt[i]);
    if (Seed_Sprite[i]) Seed_Sprite[i]->setOpacity(0);
  }
  Fertilizer = addSprite(this, "fertilize.png", {1812, 106});
  Seed_Box = addSprite(this, "Seed_box.png", {1640, 115});
  if (Seed_Box) {
    Seed_Pour_Particle = addEndless(Seed_Box, kSparkleList, {16, 151});
    if (Seed_Pour_Particle) Seed_Pour_Particle->setRotation(75.0f);
  }
  Green_Garden = addSprite(this, "green_garden.png", {512, 314});
  if (Green_Garden) Green_Garden->setOpacity(0);
  for (int k = 0; k < kPipes; ++k) Pipe_Piece[k] = addSprite(this, "panel_paip.png", {1700, 115});
  for (int j = 0; j < 9; ++j) Shower_Particle[j] = addEndless(this, kShowerLists[j / 3], kShowerAt[j]);
}

void Garden_Cleaning::buildNight() {
  Night_Dark_Light = addSprite(this, "night_dark_light.png", kScreenCentre);
  if (Night_Dark_Light) Night_Dark_Light->setOpacity(0);
  Clock_Body = addSprite(this, "clock_body.png", kClockOut, 2);
  Clock_Hour_Hand = addSprite(this, "P_Clock_3.png", kClockOut, 2, {0.0f, 0.5f});
  Clock_Minute_Hand = addSprite(this, "P_Clock_1.png", kClockOut, 2, {1.0f, 0.5f});
  if (Clock_Minute_Hand) Clock_Minute_Hand->setRotation(90.0f);
  Clock_Cap = addSprite(this, "P_Clock_2.png", kClockOut, 2);
  for (int i = 0; i < 4; ++i)
    Decoration_Item[i] = addSprite(this, common::numbered("decoration_item_0%d.png", i + 1),
                                   kDecorationAt[i], 2, {0.5f, 0.5f}, false);
}

// The top bar waits above the screen (the saw's arrival slides home and More Games in), then the
// icon-ad corner.
void Garden_Cleaning::buildFrame() {
  buildTopBar();
  Icon_Frame = common::placeIconAdCorner(this, frame_.iconAd);
}

// ---- the step functions ----

void Garden_Cleaning::Tool_Come(float) {
  if (step_ > PipesLeave) return;
  switch (step_) {
    case SawComes:
      bringSaw();
      break;
    case HolderComes:
      toolArrives(Tree_Holder, kHolderRest, HolderWaits);
      break;
    case CartComes:
      step_ = Load1Waits;
      playAfter(0.1f, kToolComeSound);
      Cart->runAction(sequence(moveTo(0.8f, kCartIn), thenCall(GARDEN(Hand_Hint))));
      Cart_Sand->runAction(moveTo(0.8f, kCartIn));
      Hole_Tool->runAction(moveTo(0.8f, kShovelOnCart));
      Cart_Wheel->runAction(spawn(moveTo(0.8f, kWheelIn), repeat(rotateBy(0.4f, 360.0f), 2)));
      break;
    case DiggerComes:
      toolArrives(Hole_Tool, kDiggerRest, DiggerWaits);
      break;
    case BinComes:
      step_ = LidWaits;
      playAfter(0.1f, kToolComeSound);
      Dust_Bin_Back->runAction(easeBackOut(moveTo(0.8f, {695, 125})));
      Dust_Bin_Front->runAction(easeBackOut(moveTo(0.8f, {695, 125})));
      Dust_Bin_Lid->runAction(
          sequence(easeBackOut(moveTo(0.8f, {694, 193})), thenCall(GARDEN(Hand_Hint))));
      break;
    case FillerComes:
      Hole_Tool->setTexture("hole_tool_panel.png");
      toolArrives(Hole_Tool, kFillerRest, FillerResting);
      break;
    case RakeComes:
      toolArrives(Leaf_Tool, kRakeRest, RakeResting);
      Leaf_Tool_Front->runAction(easeBackOut(moveTo(0.8f, kRakeRest)));
      break;
    case PloughComes:
      toolArrives(Farming_Tool, kPloughRest, Row1Resting);
      break;
    case SeedBoxComes:
      toolArrives(Seed_Box, kSeedBoxRest, SeedBoxArriving);
      Progress_Bar->setPercentage(0.0f);
      Progress_Panel->runAction(delayed(0.5f, easeBackOut(moveTo(0.5f, kPanelIn))));
      break;
    case Pipe1Comes:
    case Pipe2Comes:
    case Pipe3Comes: {
      toolArrives(Pipe_Piece[(step_ - Pipe1Comes) / 5], kPipeRest, step_ + 1);
      break;
    }
    case ClockComes:
    case NightFalls:
    case ClockStarts:
    case ClockRunning:
    case PipesLeave:
      nightTimeline();
      break;
    default:
      break;
  }
}

bool Garden_Cleaning::showStepHint() { return hint_.showFor(step_, kHints); }

void Garden_Cleaning::Hand_Hint(float) {
  engine::Sprite* hand = hint_.node();
  if (!hand) return;
  hand->stopAllActions();
  hand->setVisible(true);
  const int step = step_;
  showStepHint();
  switch (step) {
    case SawWaits:
      Saw_Panel->runAction(toolCue());
      break;
    case HolderWaits:
      Tree_Holder->runAction(toolCue());
      break;
    case DiggerHeld:
      hint_.hide();
      showMarkers(255);
      break;
    case FlowerDue: {
      hand->setRotation(-180.0f);
      auto loose = std::find_if(Flower.begin(), Flower.end(),
                                [](engine::Sprite* f) { return f->getOpacity() == 254; });
      if (loose == Flower.end()) break;
      step_ = FlowerWaits;
      const Vec2 from = (*loose)->getPosition() + Vec2(-12, 118);
      hint_.show({step, Sweep, from, {680, 225}, kSweep});
      break;
    }
    case FillerResting:
      step_ = FillerWaits;
      break;
    case FillerHeld:
      hint_.hide();
      showMarkers(252);
      break;
    case RakeResting:
      step_ = RakeWaits;
      break;
    case Row1Resting:
    case Row2Resting:
    case Row3Resting:
      step_ = step + 1;
      dotLineHint((step - Row1Resting) / 3);
      Hit_Sprite->setScale(0.4f);
      break;
    case Row1Ploughing:
    case Row2Ploughing:
    case Row3Ploughing:
      hint_.show({step, Bob, {Plough_X, Plough_Y}, {Plough_X, Plough_Y + 30.0f}, kBob});
      if (step == Row1Ploughing) Hit_Sprite->setScale(0.4f);
      break;
    case SeedBoxArriving:
      step_ = SeedBoxWaits;
      break;
    case Pipe1Arriving:
    case Pipe2Arriving:
    case Pipe3Arriving:
      step_ = step + 1;
      break;
    case Spot1Due:
    case Spot2Due:
    case Spot3Due:
      step_ = step + 1;
      Hit_Sprite->setScale(1.0f);
      Hit_Sprite->setPosition(kSpotAt[(step - Spot1Due) / 2]);
      break;
    default:
      break;
  }
}

void Garden_Cleaning::Tool_End(float) {
  switch (step_) {
    case TreeFalling:
      park(Dot_Line);
      break;
    case SawLeaves:
      return sendSawAway();
    case Load1Tipped:
    case Load2Tipped:
    case Load3Tipped:
      return endLoad((step_ - Load1Tipped) / 3);
    case FlowerDropped:  // the markers move on to the heaps, for the filling
      for (int k = 0; k < kSpots; ++k)
        Flower_Particle[k]->setPosition(Hole_Sand[k]->getPosition() + Vec2(0, 40));
      break;
    case LeavesRaked:
      Plough_X = kRowStart.x;
      Plough_Y = kRowStart.y;
      break;
    case Finish:
      return finishGarden();
    default:
      break;
  }
  auto end = std::find_if(std::begin(kStageEnds), std::end(kStageEnds),
                          [this](const StageEnd& row) { return row.step == step_; });
  if (end == std::end(kStageEnds)) return;
  step_ = end->next;
  if (end->praise) praiseNow();
  stepSparkle(end->particle, end->at);
  if (end->emptiesBar) Progress_Bar->setPercentage(0.0f);
  const engine::Selector then = end->then == Then::Hint  ? GARDEN(Hand_Hint)
                                : end->then == Then::End ? GARDEN(Tool_End)
                                                         : GARDEN(Tool_Come);
  callAfter(end->after, then);
}

void Garden_Cleaning::Expression_Sound(float) { common::playPraise(frame_.praise); }

// ---- the saw ----

void Garden_Cleaning::bringSaw() {
  step_ = SawWaits;
  playAfter(0.1f, kToolComeSound);
  Saw_Panel->runAction(easeBounceOut(moveTo(0.8f, kSawTray)));
  Progress_Panel->runAction(
      sequence(easeBackOut(moveTo(0.8f, kPanelIn)), thenCall(GARDEN(Hand_Hint))));
  const common::TopBarRow& bar = frame_.topBar;
  topBar_.home()->runAction(easeBackOut(moveTo(1.0f, {bar.home.x, 690.0f})));
  topBar_.moreGames()->runAction(easeBackOut(moveTo(1.0f, {bar.more.x, 690.0f})));
}

void Garden_Cleaning::pickSaw(Vec2 p) {
  if (!hits(Saw_Panel, p)) return;
  step_ = SawHeld;
  Dot_Line->setVisible(true);
  playOnce(kPickSound);
  Tool_Sound_Id.start("brellan_hand-saw-2.mp3", true);
  Saw_Panel->stopAllActions();
  Saw_Panel->setRotation(0.0f);
  Saw_Panel->setVisible(false);
  Saw->setPosition(Saw_Panel->getPosition());
  Saw->setVisible(true);
  hint_.hide();
  Hand_Hint(0);
}

void Garden_Cleaning::saw(Vec2 p) {
  Saw->setPosition(p);
  Wood_Particle->setPosition(p + Vec2(101, 21));
  Hit_Sprite->setPosition(p + Vec2(31, 11));
  if (!meets(Saw, Dot_Line)) {
    Wood_Particle->setVisible(false);
    Tool_Sound_Id.pause();
    return;
  }
  Wood_Particle->setVisible(true);
  common::StageBars::add(Progress_Bar, 0.4);
  Tool_Sound_Id.resume();
  hint_.hide();
  hint_.node()->setPosition({563.38031f, 361.200317f});
  if (Progress_Bar->getPercentage() >= 80.0f) treeCut();
}

void Garden_Cleaning::treeCut() {
  step_ = TreeFalling;
  park(Hit_Sprite);
  engine::AudioEngine::stopAll();
  playOnce("brellan_seed.mp3");
  Tree_Top->setLocalZOrder(3);
  Saw->setLocalZOrder(2);
  playAfter(2.0f, "brellan_tree_fall_final.mp3");
  Progress_Bar->runAction(progressTo(2.0f, 100.0f));
  Saw->setPosition({482.25351f, 295.200256f});
  Wood_Particle->setPosition({582.25354f, 315.200256f});
  Wood_Particle->runAction(
      sequence(moveTo(1.0f, {450.647858f, 322.400299f}), moveTo(1.0f, {282.985779f, 357.200287f})));
  engine::ParticleSystem* chips = Wood_Particle;
  runAction(delayed(2.0f, call([chips] {
                      chips->setVisible(false);
                      park(chips);
                    })));
  Saw->runAction(
      sequence(moveTo(1.0f, {350.647858f, 302.400299f}), moveTo(1.0f, {182.985779f, 337.200287f})));
  const Vec2 top = Tree_Top->getPosition();
  Tree_Top->runAction(sequence(delay(2.0f),
                               spawn(rotateTo(1.0f, 90.0f), moveTo(1.0f, top + Vec2(300, 0))),
                               moveTo(1.0f, top + Vec2(300, -1000)), thenCall(GARDEN(Tool_End))));
}

void Garden_Cleaning::sendSawAway() {
  step_ = HolderComes;
  Saw_Panel->runAction(sequence(delay(0.3f), call([] { playOnce(kWoosh); }), delay(0.6f),
                                call([] { playOnce(kWoosh); })));
  Saw->runAction(moveBy(0.5f, {0, -400}));
  Progress_Panel->runAction(
      sequence(delay(0.5f), moveTo(0.5f, kPanelOut), thenCall(GARDEN(Tool_Come))));
}

void Garden_Cleaning::returnSaw(Vec2) {
  step_ = SawWaits;
  Wood_Particle->setVisible(false);
  park(Hit_Sprite);
  engine::AudioEngine::stopAll();
  playAfter(0.2f, kBackSound);
  Saw_Panel->runAction(delayed(0.4f, show()));
  Saw->runAction(sequence(moveTo(0.4f, kSawTray), hide(), thenCall(GARDEN(Hand_Hint))));
}

// ---- the stump ----

void Garden_Cleaning::pickHolder(Vec2 p) {
  if (!hits(Tree_Holder, p)) return;
  step_ = HolderHeld;
  playOnce(kPickSound);
  Tree_Holder->stopAllActions();
  Tree_Holder->setRotation(0.0f);
  hint_.hide();
  Hand_Hint(0);
}

void Garden_Cleaning::carryHolder(Vec2 p) {
  Tree_Holder->setPosition(p);
  Hit_Sprite->setPosition(p + kHolderGrip);
  if (meets(Hit_Sprite, hint_.node())) pickUpStump();
}

void Garden_Cleaning::pickUpStump() {
  runAction(sequence(delay(0.3f), call([] { playOnce("brellan_trees_giri.mp3"); }), delay(0.9f),
                     call([] { playOnce("brellan_tree_st.mp3"); })));
  step_ = StumpLifted;
  hint_.hide();
  park(Hit_Sprite);
  Tree_Bottom->setVisible(false);
  park(Tree_Bottom);
  Tree_Holder->setPosition({343.436523f, 406.800323f});
  Tree_Holder->setTexture("tree_holder_02.png");
  engine::Sprite* holder = Tree_Holder;
  Tree_Holder->runAction(sequence(moveTo(1.0f, {343.436523f, 536.800323f}),
                                  call([holder] { holder->setLocalZOrder(1); }),
                                  moveTo(1.0f, {1343.436523f, 536.800323f})));
  Tree_Holder->runAction(sequence(rockBy(10.0f, 6, 0.2f), rotateTo(0.2f, 0.0f),
                                  thenCall(GARDEN(Tool_End))));
  Hole_Sand_Fill->setVisible(true);
  Hole_Sand_Fill->runAction(playFrames(
      {"hole_add_sand_01.png", "hole_add_sand_02.png", "hole_add_sand_03.png", "big_hole.png"},
      0.1f));
  Hole_Part->runAction(delayed(0.3f, show()));
}

void Garden_Cleaning::returnHolder(Vec2) {
  sendBack(Tree_Holder, kHolderRest, 0.4f, 0.3f, HolderWaits);
}

// ---- the sand loads ----

void Garden_Cleaning::pickShovel(Vec2 p) {
  if (!hits(Hole_Tool, p)) return;
  const int load = (step_ - Load1Waits) / 3;
  step_ = step_ + 1;
  playOnce(kPickSound);
  Hole_Tool->setTexture("hole_ani_01.png");
  if (kLoads[load].cartSand)
    Cart_Sand->setTexture(kLoads[load].cartSand);
  else
    Cart_Sand->setVisible(false);
  hint_.hide();
  Hand_Hint(0);
}

void Garden_Cleaning::carrySand(Vec2 p) {
  Hole_Tool->setPosition(p);
  Hit_Sprite->setPosition(p + Vec2(1, 1));
  if (meets(Hit_Sprite, hint_.node())) tipLoad((step_ - Load1Held) / 3);
}

void Garden_Cleaning::tipLoad(int load) {
  playAfter(0.2f, kShovelHit);
  step_ = Load1Tipped + 3 * load;
  hint_.hide();
  park(Hit_Sprite);
  Hole_Tool->setPosition({351.000427f, 231.000488f});
  Hole_Tool->runAction(sequence(rockBy(3.0f, 4, 0.2f), rotateTo(0.2f, 0.0f), delay(0.2f),
                                thenCall(GARDEN(Tool_End))));
  engine::Sprite* pour = Sand_Pour;
  const char* image = kLoads[load].holeSand;
  runAction(delayed(1.05f, call([pour, image] { pour->setTexture(image); })));
  Hole_Tool->runAction(playFrames({"hole_ani_01.png", "hole_ani_02.png", "hole_ani_03.png",
                                   "hole_ani_04.png", "hole_ani_05.png", "hole_ani_06.png",
                                   "hole_ani_07.png", "hole_tool.png"},
                                  0.15f));
}

void Garden_Cleaning::endLoad(int load) {
  praiseNow();
  stepSparkle(kLoads[load].particle, kStageSparkleAt);
  if (load < 2) {
    step_ = Load2Waits + 3 * load;
    engine::ActionPtr back = moveTo(0.8f, kShovelOnCart);
    Hole_Tool->runAction(load == 0 ? back : easeBackOut(back));
    callAfter(1.0f, GARDEN(Hand_Hint));
    return;
  }
  step_ = SmootherWaits;
  Hole_Tool->runAction(moveTo(0.8f, kShovelOnGround));
  Cart->runAction(moveTo(0.8f, kCartOut));
  Cart_Sand->runAction(moveTo(0.8f, kCartOut));
  Cart_Wheel->runAction(moveTo(0.8f, kWheelOut));
  playAfter(0.1f, kToolGoSound);
  Progress_Bar->setPercentage(0.0f);
  Progress_Panel->runAction(sequence(delay(0.5f), easeBackOut(moveTo(0.5f, kPanelIn)),
                                     thenCall(GARDEN(Hand_Hint))));
}

void Garden_Cleaning::returnShovel(Vec2) {
  sendBack(Hole_Tool, kShovelOnCart, 0.4f, 0.2f, step_ - 1);
}

// ---- flattening ----

void Garden_Cleaning::pickSmoother(Vec2 p) {
  if (!hits(Hole_Tool, p)) return;
  step_ = Smoothing;
  playOnce(kPickSound);
  hint_.hide();
  Tool_Sound_Id.start("brellan_tools_move_sound.mp3", true);
  Hand_Hint(0);
}

void Garden_Cleaning::smoothSand(Vec2 p) {
  Hole_Tool->setPosition(p);
  Hit_Sprite->setPosition(p + Vec2(1, 1));
  if (meets(Hit_Sprite, Sand_Pour) && Progress_Bar->getPercentage() <= 99.0f) {
    hint_.hide();
    Tool_Sound_Id.resume();
    common::StageBars::add(Progress_Bar, 0.2);
    const float percent = Progress_Bar->getPercentage();
    if (percent >= 49.0f && percent <= 51.0f) Sand_Pour->setTexture("sand_tool_01.png");
  } else {
    Tool_Sound_Id.pause();
  }
  if (Progress_Bar->getPercentage() >= 99.0f) sandLevelled();
}

void Garden_Cleaning::sandLevelled() {
  engine::AudioEngine::stopAll();
  Sand_Pour->setTexture("sand_tool_02.png");
  step_ = SandLevel;
  park(Hit_Sprite);
  Hole_Tool->runAction(sequence(moveTo(0.5f, {787, 134}), delay(0.5f),
                                easeBackIn(moveTo(0.8f, {1811, 134})), thenCall(GARDEN(Tool_End))));
  playAfter(1.1f, kToolGoSound);
  Progress_Panel->runAction(delayed(1.0f, easeBackIn(moveTo(0.8f, kPanelOut))));
}

void Garden_Cleaning::returnSmoother(Vec2) {
  sendBack(Hole_Tool, kShovelOnGround, 0.4f, 0.2f, SmootherWaits);
}

// ---- digging at the flowers ----

void Garden_Cleaning::pickDigger(Vec2 p) {
  if (!hits(Hole_Tool, p) || Hole_Tool->getNumberOfRunningActions() > 0) return;
  step_ = DiggerHeld;
  playOnce(kPickSound);
  Rub_Sound_Id.start("brellan_garden_dig.mp3", true);
  Hole_Tool->setTexture("hole_ani_07.png");
  Tool_Sound_Id.start(kShovelHit, true);
  Hand_Hint(0);
}

void Garden_Cleaning::showMarkers(int opacity) {
  for (int k = 0; k < kSpots; ++k)
    if (Flower[k]->getOpacity() == opacity) Flower_Particle[k]->setVisible(true);
}

void Garden_Cleaning::hideMarkers() {
  for (engine::ParticleSystem* marker : Flower_Particle) hideNode(marker);
}

void Garden_Cleaning::carryDigger(Vec2 p) {
  Hole_Tool->setPosition(p);
  Hit_Sprite->setPosition(p + Vec2(1, 1));
  for (int k = 0; k < kSpots; ++k)
    if (meets(Flower[k], Hit_Sprite) && Flower[k]->getOpacity() == 255) return digAt(k);
}

void Garden_Cleaning::digAt(int k) {
  hint_.hide();
  hideMarkers();
  Flower[k]->setOpacity(254);
  step_ = Digging;
  Hole_Tool->setLocalZOrder(1);
  Flower[k]->setLocalZOrder(2);
  Hole_Tool->setPosition(Flower[k]->getPosition() + Vec2(-28, 0));
  playOnce("brellan_dig_up_ice.mp3");
  Rub_Sound_Id.resume();
  engine::Sprite* tool = Hole_Tool;
  engine::Sprite* hole = Hole[k];
  const Vec2 dump = Hole_Sand[k]->getPosition() + Vec2(-26, 105);
  Hole_Tool->runAction(sequence(
      rotateTo(0.3f, -10.0f), rotateTo(0.3f, 0.0f), rotateTo(0.3f, -10.0f), call([this, tool, hole] {
        Rub_Sound_Id.pause();
        hole->setVisible(true);
        tool->setTexture("hole_ani_01.png");
      }),
      rotateTo(0.3f, 0.0f), moveTo(0.3f, dump), call([this, tool] {
        tool->runAction(shovelEmpties());
        Tool_Sound_Id.resume();
      }),
      delay(1.06f), moveTo(0.4f, kDiggerRest), call([this] { step_ = DiggerWaits; })));
  Hole_Sand[k]->runAction(delayed(2.51f, scaleTo(1.03f, 1.0f)));
  const Vec2 burstAt = Hole_Sand[k]->getPosition() + Vec2(0, 40);
  runAction(delayed(2.575f, call([this, burstAt] {
                      engine::AudioEngine::stopAll();
                      common::spawnParticle(this, kMonsterList, burstAt, 1.0f, kSparkleZ);
                      playOnce(kParticleSound);
                      Expression_Sound(0);
                    })));
  scheduleOnce(GARDEN(Hand_Hint), 2.97f);
  const bool allDug = std::all_of(Flower.begin(), Flower.end(),
                                  [](engine::Sprite* f) { return f->getOpacity() == 254; });
  if (!allDug) return;
  Hole_Tool->runAction(delayed(3.0f, easeBackIn(moveTo(0.8f, {1490.999634f, 159.000275f}))));
  unschedule(GARDEN(Hand_Hint));
  runAction(delayed(2.97f, call([this] {
                      Tool_Sound_Id.pause();
                      step_ = Digging;
                      Tool_End(0);
                    })));
  playAfter(3.1f, kToolGoSound);
}

void Garden_Cleaning::returnDigger(Vec2) {
  Hole_Tool->setTexture("hole_tool_panel.png");
  sendBack(Hole_Tool, kDiggerRest, 0.4f, 0.2f, DiggerWaits);
  hideMarkers();
}

// ---- the flowers into the bin ----

void Garden_Cleaning::liftLid(Vec2 p) {
  if (!hits(Dust_Bin_Lid, p)) return;
  hint_.hide();
  step_ = FlowerDue;
  playOnce(kPickSound);
  Dust_Bin_Lid->runAction(sequence(moveTo(0.8f, {694, 243}), moveTo(0.5f, {550, 243}),
                                   moveTo(0.8f, {550, 75}), thenCall(GARDEN(Hand_Hint))));
  playAfter(0.1f, "brellan_door_open.mp3");
}

void Garden_Cleaning::pickFlower(Vec2 p) {
  for (engine::Sprite* flower : Flower) {
    if (!hits(flower, p) || flower->getOpacity() != 254) continue;
    hint_.hide();
    step_ = FlowerHeld;
    flower->setTexture("flower_remove.png");
    flower->setOpacity(253);
    playOnce(kPickSound);
    return;
  }
}

void Garden_Cleaning::dragFlower(Vec2 p) {
  for (int k = 0; k < kSpots; ++k) {
    if (Flower[k]->getOpacity() != 253) continue;
    Flower[k]->setPosition(p);
    Hit_Sprite->setPosition(p);
    if (meets(Hit_Sprite, Dust_Bin_Back)) return dropFlower(k);
  }
}

void Garden_Cleaning::dropFlower(int k) {
  engine::Sprite* flower = Flower[k];
  hint_.hide();
  flower->setOpacity(252);
  Hit_Sprite->setOpacity(255);
  step_ = FlowerDropped;
  flower->setLocalZOrder(1);
  Dust_Bin_Front->setLocalZOrder(2);
  playOnce("brellan_dust_in.mp3");
  flower->runAction(sequence(jumpTo(1.0f, {698, 110}, 160.0f, 1), hide(), call([this] {
                               step_ = FlowerDue;
                               Expression_Sound(0);
                             }),
                             moveTo(0.1f, kParked)));
  flower->runAction(repeat(rotateBy(0.3f, 360.0f), 3));
  scheduleOnce(GARDEN(Hand_Hint), 1.11f);
  const bool allThrown = std::all_of(Flower.begin(), Flower.end(),
                                     [](engine::Sprite* f) { return f->getOpacity() == 252; });
  if (!allThrown) return;
  unschedule(GARDEN(Hand_Hint));
  runAction(delayed(1.2f, call([this] { step_ = FlowerDropped; })));
  Dust_Bin_Back->runAction(delayed(1.2f, easeBackIn(moveTo(0.8f, {1695, 125}))));
  Dust_Bin_Front->runAction(delayed(1.2f, easeBackIn(moveTo(0.8f, {1695, 125}))));
  Dust_Bin_Lid->runAction(delayed(1.2f, easeBackIn(moveTo(0.8f, {1550, 75}))));
  playAfter(1.3f, kToolGoSound);
  scheduleOnce(GARDEN(Tool_End), 1.5f);
}

void Garden_Cleaning::returnFlower(Vec2) {
  step_ = FlowerDue;
  engine::AudioEngine::stopAll();
  playAfter(0.2f, kBackSound);
  if (Hit_Sprite->getOpacity() == 254) Hit_Sprite->setOpacity(255);
  for (int k = 0; k < kSpots; ++k) {
    if (Flower[k]->getOpacity() != 253) continue;
    Flower[k]->setTexture("flower.png");
    Flower[k]->setOpacity(254);
    Flower[k]->runAction(sequence(moveTo(0.4f, Flower_Particle[k]->getPosition()),
                                  thenCall(GARDEN(Hand_Hint))));
    return;
  }
}

// ---- filling the holes ----

void Garden_Cleaning::pickFiller(Vec2 p) {
  if (!hits(Hole_Tool, p)) return;
  hint_.hide();
  step_ = FillerHeld;
  Hole_Tool->setTexture("hole_ani_07.png");
  playOnce(kPickSound);
  Tool_Sound_Id.start(kShovelHit, true);
  Hand_Hint(0);
}

void Garden_Cleaning::carryFiller(Vec2 p) {
  Hole_Tool->setPosition(p);
  Hit_Sprite->setPosition(p);
  for (int k = 0; k < kSpots; ++k)
    if (meets(Hit_Sprite, Hole_Sand[k]) && Flower[k]->getOpacity() == 252) return fillAt(k);
}

void Garden_Cleaning::fillAt(int k) {
  hint_.hide();
  hideMarkers();
  Flower[k]->setOpacity(251);
  step_ = Filling;
  Hole_Tool->setLocalZOrder(1);
  Hole_Sand[k]->setLocalZOrder(2);
  playOnce("brellan_dig_up_ice.mp3");
  const Vec2 scoop = Hole_Sand[k]->getPosition() + Vec2(-25, 72);
  Hole_Tool->setPosition(scoop);
  playOnce("brellan_garden_dig.mp3");
  Hole_Tool->runAction(sequence(rotateTo(0.4f, -15.0f), rotateTo(0.1f, 0.0f)));
  engine::Sprite* tool = Hole_Tool;
  engine::Sprite* heap = Hole_Sand[k];
  engine::Sprite* hole = Hole[k];
  engine::Sprite* mound = Sand[k];
  const Vec2 pour = hole->getPosition() + Vec2(-33, 95);
  Hole_Tool->runAction(sequence(
      moveTo(0.5f, scoop + Vec2(15, -38)), call([tool, heap] {
        tool->setTexture("hole_ani_01.png");
        heap->setVisible(false);
        park(heap);
      }),
      moveTo(0.5f, pour), call([this, tool, mound] {
        tool->runAction(shovelEmpties());
        Tool_Sound_Id.resume();
        mound->runAction(scaleTo(1.03f, 1.0f));
      }),
      delay(1.06f), moveTo(0.5f, kFillerRest), call([this, hole] {
        step_ = FillerResting;
        hole->setVisible(false);
        park(hole);
      })));
  runAction(delayed(2.06f, call([this, mound] {
                      Tool_Sound_Id.pause();
                      common::spawnParticle(this, kMonsterList, mound->getPosition(), 1.0f,
                                            kSparkleZ);
                      playOnce(kParticleSound);
                      Expression_Sound(0);
                    })));
  scheduleOnce(GARDEN(Hand_Hint), 2.6f);
  const bool allFilled = std::all_of(Flower.begin(), Flower.end(),
                                     [](engine::Sprite* f) { return f->getOpacity() == 251; });
  if (!allFilled) return;
  unschedule(GARDEN(Hand_Hint));
  runAction(delayed(3.2f, call([this] { step_ = Filling; })));
  Hole_Tool->runAction(delayed(3.2f, easeBackIn(moveTo(0.8f, {1480, 100}))));
  runAction(delayed(3.3f, call([] {
                      engine::AudioEngine::stopAll();
                      playOnce(kToolGoSound);
                    })));
  scheduleOnce(GARDEN(Tool_End), 3.31f);
}

void Garden_Cleaning::returnFiller(Vec2) {
  Hole_Tool->setTexture("hole_tool.png");
  hideMarkers();
  sendBack(Hole_Tool, kFillerRest, 0.2f, 0.2f, FillerResting);
}

// ---- raking ----

void Garden_Cleaning::pickRake(Vec2 p) {
  if (!hits(Leaf_Tool, p)) return;
  hint_.hide();
  step_ = Raking;
  Hit_Sprite->setScale(1.0f);
  Tool_Sound_Id.start("brellan_p6_leaf_shake1.mp3", true);
  playOnce(kPickSound);
  Hand_Hint(0);
}

void Garden_Cleaning::rake(Vec2 p) {
  hint_.hide();
  Leaf_Tool->setPosition(p);
  Leaf_Tool_Front->setPosition(p);
  Hit_Sprite->setPosition(p + kRakeTeeth);
  for (int k = 0; k < kLeaves; ++k) {
    if (!meets(Hit_Sprite, Leaf[k]) || Leaf_Raked[k] != 0) continue;
    if (!Rub_Sound_On) {
      Rub_Sound_On = true;
      Tool_Sound_Id.resume();
    }
    hint_.hide();
    Leaf_Raked[k] = 1;
    Rake_Leaf[k]->setOpacity(255);
    Leaf[k]->setVisible(false);
    park(Leaf[k]);
  }
  if (std::all_of(Leaf_Raked.begin(), Leaf_Raked.end(), [](int raked) { return raked == 1; }))
    allLeavesRaked();
}

void Garden_Cleaning::allLeavesRaked() {
  Rub_Sound_On = false;
  step_ = LeavesRaked;
  engine::AudioEngine::stopAll();
  for (engine::Sprite* rake : {Leaf_Tool_Front, Leaf_Tool})
    rake->runAction(sequence(moveTo(0.5f, kRakeRest), delay(0.5f),
                             easeBackIn(moveTo(0.8f, kRakeOut))));
  playAfter(1.1f, kToolGoSound);
  scheduleOnce(GARDEN(Tool_End), 1.0f);
}

void Garden_Cleaning::returnRake(Vec2) {
  Rub_Sound_On = false;
  park(Hit_Sprite);
  sendBack(Leaf_Tool, kRakeRest, 0.4f, 0.2f, RakeResting);
  Leaf_Tool_Front->runAction(moveTo(0.4f, kRakeRest));
}

// ---- ploughing ----

void Garden_Cleaning::dotLineHint(int row) {
  Farmer_Dot_Line->stopAllActions();
  Farmer_Dot_Line->setPosition(kGuideAt[row]);
  Farmer_Dot_Line->runAction(repeatForever(sequence(scaleTo(0.5f, 1.0f, 1.0f), delay(0.2f),
                                                    scaleTo(0.01f, 0.0f, 1.0f), delay(0.3f))));
}

void Garden_Cleaning::pickPlough(Vec2 p) {
  if (!hits(Farming_Tool, p)) return;
  hint_.hide();
  step_ = step_ + 1;
  Tool_Sound_Id.start("brellan_farming.mp3", true);
  playOnce(kPickSound);
  Hand_Hint(0);
}

void Garden_Cleaning::plough(Vec2 p) {
  const int row = (step_ - Row1Ploughing) / 3;
  engine::ProgressTimer* furrow = Farming_Line[row];
  engine::Sprite* pointer = hint_.node();
  Farming_Tool->setPosition(p);
  Hit_Sprite->setPosition(p + kPloughBlade);
  Dust_Particle->setPosition(p + kPloughBlade);
  Dust_Particle->setVisible(true);
  if (meets(Hit_Sprite, pointer) && furrow->getPercentage() <= 99.0f) {
    pointer->setOpacity(254);
    hint_.hide();
    Farmer_Dot_Line->stopAllActions();
    Farmer_Dot_Line->setScale(0.0f);
    if (p.x >= Plough_X) {
      Plough_X += 20.0f;
      Plough_Y = kRowY[row];
      pointer->setPosition({Plough_X, Plough_Y});
      common::StageBars::add(furrow, Plough_X < 900.0f ? 2.0 : 7.0);
      Tool_Sound_Id.resume();
    }
  }
  if (furrow->getPercentage() >= 99.0f) rowDone(row);
}

void Garden_Cleaning::rowDone(int row) {
  step_ = Row2Resting + 3 * row;
  Dust_Particle->setVisible(false);
  Farming_Line[row]->setPercentage(100.0f);
  hint_.node()->setOpacity(255);
  if (row < 2) {
    Farming_Tool->runAction(moveTo(0.2f, kPloughRest));
    Tool_Sound_Id.pause();
    stepSparkle(kSparkleList, kScreenCentre);
    Plough_X = kRowStart.x;
    Plough_Y = kRowY[row + 1];
    scheduleOnce(GARDEN(Hand_Hint), 0.4f);
    return;
  }
  Tool_Sound_Id.pause();
  engine::AudioEngine::stopAll();
  Farming_Tool->runAction(sequence(moveTo(0.3f, kPloughRest), delay(0.5f),
                                   easeBackIn(moveTo(0.8f, {1788, 313}))));
  playAfter(0.9f, kToolGoSound);
  scheduleOnce(GARDEN(Tool_End), 1.0f);
}

void Garden_Cleaning::returnPlough(Vec2) {
  const int row = (step_ - Row1Ploughing) / 3;
  Rub_Sound_On = false;
  park(Hit_Sprite);
  Dust_Particle->setVisible(false);
  if (hint_.node()->getOpacity() == 255) {
    Plough_X = kRowStart.x;
    Plough_Y = kRowY[row];
  }
  sendBack(Farming_Tool, kPloughRest, 0.4f, 0.2f, Row1Resting + 3 * row);
}

// ---- sowing ----

void Garden_Cleaning::pickSeedBox(Vec2 p) {
  if (!hits(Seed_Box, p)) return;
  hint_.hide();
  step_ = Sowing;
  Rub_Sound_Id.start("brellan_pour_seeds.mp3", true);
  playOnce(kPickSound);
  Hand_Hint(0);
}

void Garden_Cleaning::pourSeeds(Vec2 p) {
  Hit_Sprite->setScale(1.0f, 1.4f);
  Seed_Box->setRotation(-75.0f);
  Seed_Box->setPosition(p);
  Hit_Sprite->setPosition(p + kSeedSpout);
  Seed_Pour_Particle->setVisible(true);
  if (!Rub_Sound_On) {
    Rub_Sound_On = true;
    Rub_Sound_Id.resume();
  }
  for (int i = 0; i < kSeeds; ++i) {
    if (!meets(Hit_Sprite, Seed_Sprite[i]) || Seed_Done[i] != 0 ||
        Progress_Bar->getPercentage() > 99.0f)
      continue;
    hint_.hide();
    Seed_Done[i] = 1;
    Seed_Sprite[i]->runAction(fadeIn(0.5f));
    common::StageBars::add(Progress_Bar, 4.7619);
  }
  if (Progress_Bar->getPercentage() >= 99.0f) allSown();
}

void Garden_Cleaning::allSown() {
  step_ = AllSown;
  engine::AudioEngine::stopAll();
  Rub_Sound_On = false;
  Seed_Box->setRotation(0.0f);
  Seed_Pour_Particle->setVisible(false);
  Seed_Box->runAction(sequence(moveTo(0.5f, kSeedBoxRest), delay(0.5f),
                               easeBackIn(moveTo(0.8f, {1640, 115}))));
  Progress_Panel->runAction(delayed(1.0f, easeBackIn(moveTo(0.8f, {1773.521301f, 442.400299f}))));
  playAfter(1.1f, kToolGoSound);
  scheduleOnce(GARDEN(Tool_End), 1.2f);
}

void Garden_Cleaning::returnSeedBox(Vec2) {
  Rub_Sound_On = false;
  Seed_Pour_Particle->setVisible(false);
  Seed_Box->setRotation(0.0f);
  park(Hit_Sprite);
  sendBack(Seed_Box, kSeedBoxRest, 0.4f, 0.2f, SeedBoxArriving);
}

// ---- the pipes ----

void Garden_Cleaning::pickPipe(Vec2 p) {
  engine::Sprite* pipe = Pipe_Piece[(step_ - Pipe1Waits) / 5];
  if (!hits(pipe, p)) return;
  hint_.hide();
  Hit_Sprite->setScale(0.4f);
  pipe->setTexture("use_paip.png");
  step_ = step_ + 1;
  playOnce(kPickSound);
  Hand_Hint(0);
}

void Garden_Cleaning::dragPipe(Vec2 p) {
  const int k = (step_ - Pipe1Held) / 5;
  Pipe_Piece[k]->setPosition(p);
  Hit_Sprite->setPosition(p);
  if (!meets(Hit_Sprite, hint_.node())) return;
  engine::AudioEngine::stopAll();
  hint_.hide();
  step_ = step_ + 1;
  playOnce("category_selection_1.mp3");
  Pipe_Piece[k]->runAction(jumpTo(0.5f, kPipeLanding[k], 40.0f, 1));
  scheduleOnce(GARDEN(Tool_End), 0.7f);
}

void Garden_Cleaning::returnPipe(Vec2) {
  engine::Sprite* pipe = Pipe_Piece[(step_ - Pipe1Held) / 5];
  park(Hit_Sprite);
  pipe->setTexture("panel_paip.png");
  sendBack(pipe, kPipeRest, 0.4f, 0.2f, step_ - 2);
}

// ---- watering ----

void Garden_Cleaning::turnOnSprinkler(Vec2 p) {
  if (!hits(Hit_Sprite, p)) return;
  const int row = (step_ - Spot1Waits) / 2;
  hint_.hide();
  step_ = step_ + 1;
  playOnce(kPickSound);
  for (int i = 7 * row; i < 7 * row + 7; ++i) Seed_Sprite[i]->runAction(fadeOut(1.0f));
  for (int side = 0; side < 3; ++side) Shower_Particle[3 * side + row]->setVisible(true);
  if (row == 2) Hit_Sprite->setScale(0.4f);
  engine::AudioEngine::play2d("brellan_shower_farming.mp3", true, 1.0f);
  if (row < 2)
    scheduleOnce(GARDEN(Hand_Hint), 0.5f);
  else
    scheduleOnce(GARDEN(Tool_End), 1.0f);
}

// ---- the night ----

void Garden_Cleaning::clockParts(const std::function<void(engine::Sprite*)>& each) {
  for (engine::Sprite* part : {Clock_Body, Clock_Hour_Hand, Clock_Minute_Hand, Clock_Cap})
    if (part) each(part);
}

// The night's timeline: each Tool_Come moves it on and arms the next call.
void Garden_Cleaning::nightTimeline() {
  switch (step_) {
    case ClockComes:
      step_ = NightFalls;
      playAfter(0.1f, kToolComeSound);
      clockParts([](engine::Sprite* part) { part->runAction(easeBackOut(moveTo(0.8f, kClockIn))); });
      scheduleOnce(GARDEN(Tool_Come), 1.3f);
      break;
    case NightFalls:
      step_ = ClockStarts;
      Yellow_Garden->setOpacity(0);
      Yellow_Cut_Garden->setOpacity(0);
      Garden_Wall->setTexture("night_view_bg.png");
      Night_Dark_Light->setOpacity(0);
      clockParts([](engine::Sprite* part) {
        part->runAction(repeatForever(sequence(scaleTo(0.3f, 0.9f), scaleTo(0.3f, 1.0f))));
      });
      scheduleOnce(GARDEN(Tool_Come), 0.1f);
      break;
    case ClockStarts:
      step_ = ClockRunning;
      engine::AudioEngine::play2d("NFF-clock-tick.mp3", true, 1.0f);
      Night_Dark_Light->runAction(sequence(fadeIn(6.0f), delay(0.3f), fadeOut(6.0f)));
      Green_Garden->runAction(fadeIn(12.3f));
      runAction(delayed(7.0f, call([this] { morningCall(); })));
      Clock_Minute_Hand->runAction(repeatForever(rotateBy(2.0f, 360.0f)));
      Clock_Hour_Hand->runAction(repeatForever(rotateBy(2.0f, 30.0f)));
      scheduleOnce(GARDEN(Tool_Come), 12.4f);
      break;
    case ClockRunning:
      engine::AudioEngine::stopAll();
      step_ = ClockGone;
      Night_Dark_Light->setOpacity(0);
      Garden_Wall->setLocalZOrder(1);
      Pipe_Piece[0]->setLocalZOrder(1);
      clockParts([](engine::Sprite* part) {
        part->stopAllActions();
        part->setScale(1.0f);
        part->runAction(delayed(0.5f, easeBackIn(moveTo(0.8f, kClockOut))));
      });
      playAfter(0.6f, kToolGoSound);
      scheduleOnce(GARDEN(Tool_End), 0.5f);
      break;
    case PipesLeave:
      step_ = Finish;
      for (int k = 0; k < kPipes; ++k) {
        const float wait = 1.0f + 0.5f * float(k);
        Pipe_Piece[k]->runAction(delayed(wait, easeBackIn(moveTo(0.8f, kPipeLeaves[k]))));
        playAfter(wait + 0.1f, kToolGoSound);
      }
      scheduleOnce(GARDEN(Tool_End), 2.9f);
      break;
    default:
      break;
  }
}

// The morning: the sprinklers stop with every sound, the clock ticks on, the wall is day again.
void Garden_Cleaning::morningCall() {
  engine::AudioEngine::stopAll();
  for (engine::ParticleSystem* jet : Shower_Particle) hideNode(jet);
  engine::AudioEngine::play2d("NFF-clock-tick.mp3", true, 1.0f);
  Garden_Wall->setTexture("garden_wall.png");
}

void Garden_Cleaning::finishGarden() {
  step_ = Finished;
  praiseNow();
  for (engine::Sprite* item : Decoration_Item)
    if (item) item->setVisible(true);
  common::spawnParticle(this, "Quorvin_Wobbet_Fullscreen.plist", kScreenCentre, 1.0f, kSparkleZ);
  if (engine::ParticleSystem* burst =
          common::spawnParticle(this, "full_screen.plist", kScreenCentre, 1.0f, kSparkleZ))
    burst->setDuration(-1.0f);
  playOnce({kParticleSound, "brellan_cheer.mp3"});
}

// ---- small shared pieces ----

void Garden_Cleaning::playAfter(float seconds, const char* file) {
  runAction(delayed(seconds, call([file] { playOnce(file); })));
}

void Garden_Cleaning::callAfter(float seconds, engine::Selector member) {
  runAction(delayed(seconds, thenCall(member)));
}

engine::ActionPtr Garden_Cleaning::thenCall(engine::Selector member) {
  return callMember(this, member);
}

void Garden_Cleaning::stepSparkle(const char* plist, Vec2 at) {
  common::spawnParticle(this, plist, at, 1.0f, kSparkleZ);
  playOnce(kParticleSound);
}

void Garden_Cleaning::praiseNow() { scheduleOnce(GARDEN(Expression_Sound), 0.0f); }

// A stage's tool arrives: the step moves on at once, the arrival sound after 0.1 s, the tool in
// 0.8 s (back-out), then the hint of the step it finds.
void Garden_Cleaning::toolArrives(engine::Node* tool, Vec2 to, int next) {
  step_ = next;
  playAfter(0.1f, kToolComeSound);
  tool->runAction(sequence(easeBackOut(moveTo(0.8f, to)), thenCall(GARDEN(Hand_Hint))));
}

// A tool sent back when the finger lifts too early: every sound stopped (the banner squeeze brings
// the music back), the return sound after soundDelay, the tool home in `seconds`, then the hint.
void Garden_Cleaning::sendBack(engine::Node* tool, Vec2 home, float seconds, float soundDelay,
                               int rest) {
  step_ = rest;
  engine::AudioEngine::stopAll();
  playAfter(soundDelay, kBackSound);
  tool->runAction(sequence(moveTo(seconds, home), thenCall(GARDEN(Hand_Hint))));
}
