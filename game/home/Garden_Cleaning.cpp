/*
 * Runs a gardening activity as a state machine: step_ says where play stands, and tables keyed by
 * step choose the touch handler, the arriving tool, the hint and the way a stage closes. Tool_End
 * finds the finished step's row and hands endStage the next step with a delayed call, usually to
 * Tool_Come. Tool_Come runs the matching arrival, which moves step_ on, slides the tool in and
 * finishes with Hand_Hint. Hand_Hint shows the hand for that step and may move step_ on again,
 * from resting to waiting. The sprites are built once in init and shared by later stages, so a
 * handler must leave them as the next stage expects.
 */
#include "home/Garden_Cleaning.h"

#include <algorithm>

#include "base/globals.h"
#include "home/Garden_CleaningParts.h"

using namespace garden;

// Builds the selector for a member of this class, the form in which the tables, thenCall and the
// delayed calls name a step function.
#define GARDEN(member) ENGINE_SEL(Garden_Cleaning::member)

// ---- tables ----

const Vec2 Garden_Cleaning::kFlowerAt[kSpots] = {
    {117, 332}, {310, 307}, {637, 342}, {879, 370}, {910, 214}};
// The index is shared: heap k belongs with flower k, hole k and marker k, so these tables must
// keep the same order.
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

// The holes at the flowers (the sand mounds grow on the same points).
const Vec2 kHoleAt[Self::kSpots] = {{130, 295}, {323, 270}, {655, 305}, {892, 333}, {923, 177}};
// These points are in the rake's own space, because the leaves are added as children of Leaf_Tool
// and travel with it.
const Vec2 kRakeLeafAt[Self::kLeaves] = {{175, 37}, {140, 35}, {101, 37}, {56, 51}, {60, 87},
                                         {96, 68},  {126, 61}, {190, 63}, {155, 72}, {203, 38}};
// Three groups of three: left, centre, right, each listing rows 1 to 3. Index j takes its plist
// from kShowerLists[j / 3], so j = 4 is the centre spray at {516, 270} in the middle row. The
// sprays of row r are therefore r, r + 3 and r + 6.
const Vec2 kShowerAt[9] = {{475, 384}, {475, 265}, {475, 139}, {516, 390}, {516, 270},
                           {516, 145}, {535, 382}, {535, 261}, {535, 136.5f}};
// The order must match the groups of kShowerAt, since the list is picked by j / 3.
const char* const kShowerLists[3] = {"brellan_Farming_Shower_Left.plist",
                                     "brellan_Farming_Shower_Center.plist",
                                     "brellan_Farming_Shower_Right.plist"};
const Vec2 kDecorationAt[4] = {{107, 492}, {887, 516}, {177, 172}, {825, 124}};
const Vec2 kLineAt[Self::kPipes] = {{512, 310}, {512, 191}, {512, 73}};
// This table and the two after it turn a step into a row or pipe number through indexIn:
// Pipe2Comes gives 1, Spot3Due gives 2. Their order must therefore follow the order of the rows on
// the ground.
constexpr int kPipeComes[Self::kPipes] = {Self::Pipe1Comes, Self::Pipe2Comes, Self::Pipe3Comes};
constexpr int kRowResting[Self::kPipes] = {Self::Row1Resting, Self::Row2Resting,
                                           Self::Row3Resting};
constexpr int kSpotDue[Self::kPipes] = {Self::Spot1Due, Self::Spot2Due, Self::Spot3Due};

// Loaded in init before play begins, so that the first use of a clip does not have to wait for its
// file.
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

// What follows a stage's end after its delay.
const engine::Selector kThenCome = GARDEN(Tool_Come);
// Used after the last pipe: Spot1Due brings in no tool and has no row in kArrivals, so Tool_Come
// would find nothing to do. Hand_Hint is what moves Spot1Due on to Spot1Waits.
const engine::Selector kThenHint = GARDEN(Hand_Hint);
// Chains one stage end into another. TreeFalling hands over to SawLeaves, and a second later
// Tool_End runs again, finds the SawLeaves row and calls sendSawAway.
const engine::Selector kThenEnd = GARDEN(Tool_End);

}  // namespace

// clang-format off
const Garden_Cleaning::StageEndRow Garden_Cleaning::kStageEnds[] = {
    {TreeFalling,   &Self::parkDotLine,          SawLeaves,    true,  "All_tool_final_pa.plist", {488.563385f, 426.000305f}, false, 1.0f, kThenEnd},
    {SawLeaves,     &Self::sendSawAway},
    {StumpLifted,   nullptr,                     CartComes,    true,  kStarList,    kStageSparkleAt, false, 1.0f, kThenCome},
    {Load1Tipped,   &Self::endLoad},
    {Load2Tipped,   &Self::endLoad},
    {Load3Tipped,   &Self::endLoad},
    {SandLevel,     nullptr,                     DiggerComes,  true,  kStarList,    kStageSparkleAt, true,  0.8f, kThenCome},
    {Digging,       nullptr,                     BinComes,     false, kSparkleList, kScreenCentre,   true,  0.8f, kThenCome},
    {FlowerDropped, &Self::markersToHeaps,       FillerComes,  false, kSparkleList, kScreenCentre,   true,  0.8f, kThenCome},
    {Filling,       nullptr,                     RakeComes,    false, kSparkleList, kScreenCentre,   true,  1.4f, kThenCome},
    {LeavesRaked,   &Self::ploughFromRowStart,   PloughComes,  true,  kSparkleList, kScreenCentre,   true,  0.8f, kThenCome},
    {RowsPloughed,  nullptr,                     SeedBoxComes, true,  kSparkleList, kScreenCentre,   false, 0.8f, kThenCome},
    {AllSown,       nullptr,                     Pipe1Comes,   true,  kSparkleList, kScreenCentre,   false, 0.8f, kThenCome},
    {Pipe1Placed,   nullptr,                     Pipe2Comes,   true,  kSparkleList, kScreenCentre,   false, 0.8f, kThenCome},
    {Pipe2Placed,   nullptr,                     Pipe3Comes,   true,  kSparkleList, kScreenCentre,   false, 0.8f, kThenCome},
    {Pipe3Placed,   nullptr,                     Spot1Due,     true,  kSparkleList, kScreenCentre,   false, 0.8f, kThenHint},
    {RowsWatered,   nullptr,                     ClockComes,   true,  kSparkleList, kScreenCentre,   false, 0.8f, kThenCome},
    {ClockGone,     nullptr,                     PipesLeave,   true,  kSparkleList, kScreenCentre,   false, 0.8f, kThenCome},
    {Finish,        &Self::finishGarden},
};
// clang-format on

namespace {

// ---- the hint hand's rows, keyed by step (Hand_Hint runs the row of the step it finds) ----
constexpr HintTiming kBob{.move = 0.5f, .back = 0.5f};
// For the smoothing hint, whose hand travels 260 across the sand instead of the roughly 10 to 35
// of the other bobs.
constexpr HintTiming kSlowBob{.move = 0.8f, .back = 0.8f};
constexpr HintTiming kSweep{.move = 1.0f, .back = 0.3f};
constexpr HintKind Bob = HintKind::Bob, Sweep = HintKind::Drag, Path = HintKind::Path;
// The points pair by index with kRakePathSeconds, so both arrays need the same length. The five
// times add up to 3.3 s.
const Vec2 kRakePath[] = {{110, 272}, {60, 395}, {605, 388}, {623, 214}, {935, 340}};
const float kRakePathSeconds[] = {1.0f, 0.5f, 0.8f, 0.5f, 0.5f};
// Follows the three seed rows as a snake. From {27, 330} the hand goes right along row 1, drops to
// 220, goes left along row 2, drops to 85 and goes right along row 3. The 0.2 s entries in
// kSowPathSeconds are the two drops.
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

engine::ParticleSystem* addEndless(engine::Node* parent, const char* plist, Vec2 at, int z = 0) {
  engine::ParticleSystem* particle = engine::ParticleSystem::create(plist);
  // A particle list that cannot be loaded gives null and adds nothing, so a caller that uses the
  // result straight away has to test it, as buildPlanting does for the seed box.
  if (!particle) return nullptr;
  // A duration of -1 means the emitter never runs out. It starts hidden, so later code turns the
  // effect on and off through its visibility instead of creating it anew.
  particle->setDuration(-1.0f);
  particle->setPosition(at);
  particle->setVisible(false);
  parent->addChild(particle, z);
  return particle;
}

// The waiting tool's cue: a jump in place (two hops, 10 high, 0.5 s), then a rock to 5 and -5.
engine::ActionPtr toolCue() {
  // The loop has no end of its own and must be stopped from outside. One round takes 1.5 s and
  // leaves the node tilted at -5, so stopping it does not by itself set the tool upright.
  return repeatForever(
      sequence(jumpBy(0.5f, {0, 0}, 10.0f, 2), rotateTo(0.5f, 5.0f), rotateTo(0.5f, -5.0f)));
}

}  // namespace

// ---- the touch rows, step by step ----

// The tools are held tools over the step: each waits at its step, is held at the next, and goes
// back on release. A pick's hint comes from the row at the held step that follows it.
// clang-format off
const Garden_Cleaning::TouchRow Garden_Cleaning::kTouchRows[] = {
    on(kAnyStep, Began, &Self::touchTopBar),
    on(DiggerWaits, Began, &Self::waitForDigger),
    toolPick(&Self::saw_),
    toolPick(&Self::holder_),
    toolPick(&Self::shovel_),
    toolPick(&Self::smoother_),
    toolPick(&Self::digger_),
    on(LidWaits, Began, &Self::liftLid),
    on(FlowerWaits, Began, &Self::pickFlower),
    toolPick(&Self::filler_),
    toolPick(&Self::rake_),
    toolPick(&Self::plough_),
    toolPick(&Self::seedBox_),
    toolPick(&Self::pipe1_),
    toolPick(&Self::pipe2_),
    toolPick(&Self::pipe3_),
    on({Spot1Waits, Spot2Waits, Spot3Waits}, Began, &Self::turnOnSprinkler),
    on({SawHeld, HolderHeld, Load1Held, Load2Held, Load3Held, Smoothing, DiggerHeld, FillerHeld},
       Began, &Self::hintTheHeldTool),
    on({Raking, Row1Ploughing, Row2Ploughing, Row3Ploughing, Sowing, Pipe1Held, Pipe2Held,
        Pipe3Held},
       Began, &Self::hintTheHeldTool),

    toolCarry(&Self::saw_),
    on(SawHeld, Moved, &Self::saw),
    toolCarry(&Self::holder_),
    toolCarry(&Self::shovel_),
    toolCarry(&Self::smoother_),
    on(Smoothing, Moved, &Self::smoothSand),
    toolCarry(&Self::digger_),
    on(DiggerHeld, Moved, &Self::digAtAFlower),
    on(FlowerHeld, Moved, &Self::dragFlower),
    toolCarry(&Self::filler_),
    on(FillerHeld, Moved, &Self::fillAtAHeap),
    toolCarry(&Self::rake_),
    on(Raking, Moved, &Self::rake),
    toolCarry(&Self::plough_),
    on({Row1Ploughing, Row2Ploughing, Row3Ploughing}, Moved, &Self::plough),
    toolCarry(&Self::seedBox_),
    on(Sowing, Moved, &Self::pourSeeds),
    toolCarry(&Self::pipe1_),
    toolCarry(&Self::pipe2_),
    toolCarry(&Self::pipe3_),

    toolRelease(&Self::saw_),
    toolRelease(&Self::holder_),
    toolRelease(&Self::shovel_),
    toolRelease(&Self::smoother_),
    toolRelease(&Self::digger_),
    on(FlowerHeld, Ended, &Self::returnFlower),
    toolRelease(&Self::filler_),
    toolRelease(&Self::rake_),
    toolRelease(&Self::plough_),
    toolRelease(&Self::seedBox_),
    toolRelease(&Self::pipe1_),
    toolRelease(&Self::pipe2_),
    toolRelease(&Self::pipe3_),
};

// What each arriving step brings in.
const Garden_Cleaning::Arrival Garden_Cleaning::kArrivals[] = {
    {SawComes, &Self::bringSaw},
    {HolderComes, &Self::bringHolder},
    {CartComes, &Self::bringCart},
    {DiggerComes, &Self::bringDigger},
    {BinComes, &Self::bringBin},
    {FillerComes, &Self::bringFiller},
    {RakeComes, &Self::bringRake},
    {PloughComes, &Self::bringPlough},
    {SeedBoxComes, &Self::bringSeedBox},
    {Pipe1Comes, &Self::bringPipe},
    {Pipe2Comes, &Self::bringPipe},
    {Pipe3Comes, &Self::bringPipe},
    {ClockComes, &Self::clockComes},
    {NightFalls, &Self::nightFalls},
    {ClockStarts, &Self::clockStarts},
    {ClockRunning, &Self::clockLeaves},
    {PipesLeave, &Self::pipesLeave},
};

// What the hint does beyond its hand row at each step: the step it moves on to (a resting tool
// now waits), and its own extras.
const Garden_Cleaning::HintStep Garden_Cleaning::kHintSteps[] = {
    {SawWaits,        kStays,        &Self::cueSaw},
    {HolderWaits,     kStays,        &Self::cueHolder},
    {DiggerHeld,      kStays,        &Self::markRootedFlowers},
    {FlowerDue,       kStays,        &Self::hintALooseFlower},
    {FillerResting,   FillerWaits},
    {FillerHeld,      kStays,        &Self::markThrownFlowers},
    {RakeResting,     RakeWaits},
    {Row1Resting,     Row1Waits,     &Self::hintTheRow},
    {Row2Resting,     Row2Waits,     &Self::hintTheRow},
    {Row3Resting,     Row3Waits,     &Self::hintTheRow},
    {Row1Ploughing,   kStays,        &Self::hintThePlough},
    {Row2Ploughing,   kStays,        &Self::hintThePlough},
    {Row3Ploughing,   kStays,        &Self::hintThePlough},
    {SeedBoxArriving, SeedBoxWaits},
    {Pipe1Arriving,   Pipe1Waits},
    {Pipe2Arriving,   Pipe2Waits},
    {Pipe3Arriving,   Pipe3Waits},
    {Spot1Due,        Spot1Waits,    &Self::aimAtTheSpot},
    {Spot2Due,        Spot2Waits,    &Self::aimAtTheSpot},
    {Spot3Due,        Spot3Waits,    &Self::aimAtTheSpot},
};
// clang-format on

// ---- building ----

engine::Scene* Garden_Cleaning::createScene() {
  return common::makeActivityScene<Garden_Cleaning>();
}

// The order matters. Nodes are built before the tools are bound, because binding hands over node
// pointers, Hit_Sprite among them, and touches are listened to once all of that exists. Returns
// false, with nothing built, when the base layer fails.
bool Garden_Cleaning::init() {
  if (!Layer::init()) return false;
  // Set before buildFrame, which reads the icon-ad place from it. Expression_Sound later takes the
  // praise voices from it too.
  frame_ = common::frames::kHomeGarden;
  touchRows_ = kTouchRows;
  beginActivity(kTag);
  Rub_Sound_On = false;
  for (const char* clip : kPreloads) engine::AudioEngine::preload(clip);

  // The build calls also fix the drawing order: siblings with equal z are drawn in the order they
  // were added, so moving a call or an addSprite line changes what covers what.
  buildGround();
  buildTreeAndSaw();
  buildSandTools();
  buildBinAndRake();
  buildPlanting();
  buildNight();
  buildFrame();
  bindTreeTools();
  bindFlowerTools();
  bindPlantingTools();
  listenToTouchesAndKeys();

  // Must be set before Tool_Come, which picks the arrival by step_; SawComes selects bringSaw.
  step_ = SawComes;
  Tool_Come(0);
  return true;
}

void Garden_Cleaning::buildGround() {
  Yellow_Garden = addSprite(this, "yallow_garden.png", kScreenCentre);
  Garden_Wall = addSprite(this, "garden_wall.png", kScreenCentre);
  for (int k = 0; k < kSpots; ++k)
    Hole[k] = addSprite(this, "hole.png", kHoleAt[k], 0, {0.5f, 0.5f}, false);
  // This state, not the sprite, decides which spots get a marker and which flower the hint points
  // at. It moves through rooted, loose and thrown as the stages pass.
  Flower_State.fill(kFlowerRooted);
  // Each flower is registered together with its starting point, and the same pointer is kept in
  // Flower[k] so that it can also be reached by spot.
  for (int k = 0; k < kSpots; ++k)
    flowers_.add(Flower[k] = addSprite(this, "flower.png", kFlowerAt[k]), kFlowerAt[k]);
  for (int k = 0; k < kSpots; ++k) {
    // The anchor sits almost at the bottom edge, so a heap scaled up from 0 rises from the ground
    // instead of swelling around its middle.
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
  // Built hidden here and parked again by parkDotLine when the TreeFalling stage ends.
  hideNode(Dot_Line);
  common::StageBarPanel bar;
  // The bar changes along y only, through changeRate {0, 1}. The panel starts at kPanelOut, out of
  // play, until a stage slides it to kPanelIn.
  bar.build(this, {.panel = kBarPanelBack,
                   .bar = kBarFill,
                   .top = kBarPanelTop,
                   .parked = kPanelOut,
                   .shown = kPanelIn,
                   .z = 5,
                   .barAt = {41.464611f, 190.5f},
                   .midpoint = {-1.0f, -1.0f},
                   .changeRate = {0.0f, 1.0f},
                   .topAt = {43.267437f, 139.000214f},
                   .topZ = -1,
                   .topScale = 0.0f});
  // The panel and the bar are kept separately because the stages treat them apart: bringSeedBox
  // slides the panel in, while Tool_End sets only the bar back to 0.
  Progress_Panel = bar.panel();
  Progress_Bar = bar.bar();
  // The saw is two sprites with one starting point. This one is visible from the start and carries
  // the waiting cue; Saw, added further down, starts hidden.
  Saw_Panel = addSprite(this, "chain-saw_panel.png", {1500.0f, 123.600204f});
  Wood_Particle = addEndless(this, "brellan_Woodparticle.plist", {288.450623f, 79.200211f});
  Saw = addSprite(this, "chain-saw_use.png", {1500.0f, 123.600204f}, 0, {0.5f, 0.5f}, false);
  // At z 5 the hand stays above the tools at z 0 and the clock at z 2.
  hint_.build(this, {.image = kHintHand,
                     .at = {93.746307f, 275.400299f},
                     .rotation = 0.0f,
                     .z = 5,
                     .visible = false});
  // Never meant to be seen: it is a movable hit area that uses the hand's image for its size.
  // bindTool gives this one sprite to each tool it binds, and aimAtTheSpot uses it as a tap
  // target, so its scale and position depend on the current stage.
  Hit_Sprite = addSprite(this, kHintHand, kParked, 0, 0.4f);
  if (Hit_Sprite) {
    Hit_Sprite->setOpacity(255);
    Hit_Sprite->setVisible(false);
  }
}

void Garden_Cleaning::buildSandTools() {
  Hole_Part = addSprite(this, "hole_part_01.png", {367.774628f, 105.600189f}, 0, {0.5f, 0.5f},
                        false);
  // The wheel is its own sprite so that it can spin while the cart slides. The cart and its sand
  // start from the same point and must be moved together.
  Cart_Wheel = addSprite(this, "sand_cart_wheel.png", kWheelOut);
  Cart = addSprite(this, "cart.png", kCartOut);
  Cart_Sand = addSprite(this, "cart_sand_01.png", kCartOut);
  // Starts without an image, at the same point as Hole_Sand_Fill, so nothing is drawn until it is
  // given a picture.
  Sand_Pour = engine::Sprite::create();
  if (Sand_Pour) {
    Sand_Pour->setPosition({363.267548f, 145.200241f});
    addChild(Sand_Pour, 0);
  }
  // One sprite serves three stages: the shovel on the cart, the digger and then, with another
  // texture, the filler. Each arrival moves it from wherever the stage before left it.
  Hole_Tool = addSprite(this, "hole_tool.png", {1288.999634f, 268.000244f});
  for (int k = 0; k < kSpots; ++k)
    Flower_Particle[k] = addEndless(this, "brellan_indication_particle.plist", kFlowerAt[k], 5);
}

void Garden_Cleaning::buildBinAndRake() {
  Dust_Bin_Back = addSprite(this, "dust_bin_03.png", {1495, 125});
  Dust_Bin_Front = addSprite(this, "dust_bin_01.png", {1495, 125});
  // The lid is separate from the bin body so that it can be lifted alone at LidWaits.
  Dust_Bin_Lid = addSprite(this, "dust_bin_02.png", {1494, 193});
  // The rake is built in two layers. Leaf_Tool is itself transparent and carries the leaf sprites,
  // while Leaf_Tool_Front is added after it and draws the visible rake over them. The two must
  // always be moved alike or the leaves drift away from the rake.
  Leaf_Tool = addSprite(this, "leaf_tool.png", kRakeOut);
  if (Leaf_Tool) {
    Leaf_Tool->setOpacity(0);
    for (int k = 0; k < kLeaves; ++k) {
      Rake_Leaf[k] = addSprite(Leaf_Tool, "leaf.png", kRakeLeafAt[k]);
      if (Rake_Leaf[k]) Rake_Leaf[k]->setOpacity(kRakeLeafHidden);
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
    // With the midpoint at x 0 and change along x only, the furrow is uncovered from its left end:
    // 50 percent shows the left half.
    line->setMidpoint({0.0f, 1.0f});
    line->setBarChangeRate({1.0f, 0.0f});
    line->setPercentage(0.0f);
    line->setPosition(kLineAt[r]);
    addChild(line, 0);
    Farming_Line[r] = line;
  }
  // Anchored near its left end and squeezed to zero width, so scaling x up draws the guide from
  // left to right.
  Farmer_Dot_Line = addSprite(this, "farmer_tool_dot_line.png", kGuideAt[0], 0, {0.01f, 0.5f});
  if (Farmer_Dot_Line) Farmer_Dot_Line->setScaleX(0.0f);
  Dust_Particle = addEndless(this, "brellan_dust_part.plist", kParked);
  Farming_Tool = addSprite(this, "farming_tool.png", {1788, 313});
  for (int i = 0; i < kSeeds; ++i) {
    // Every seed already lies in its place at opacity 0, so sowing one only has to make it
    // visible.
    Seed_Sprite[i] = addSprite(this, "Seed_Use_2.png", kSeedAt[i]);
    if (Seed_Sprite[i]) Seed_Sprite[i]->setOpacity(0);
  }
  Fertilizer = addSprite(this, "fertilize.png", {1812, 106});
  Seed_Box = addSprite(this, "Seed_box.png", {1640, 115});
  if (Seed_Box) {
    // A child of the box, so {16, 151} is measured in the box's own space and the effect follows
    // wherever the box is dragged.
    Seed_Pour_Particle = addEndless(Seed_Box, kSparkleList, {16, 151});
    if (Seed_Pour_Particle) Seed_Pour_Particle->setRotation(75.0f);
  }
  // Added after the soil, furrows and seeds but before the pipes, so when it becomes visible it
  // covers the former and stays below the latter.
  Green_Garden = addSprite(this, "green_garden.png", {512, 314});
  if (Green_Garden) Green_Garden->setOpacity(0);
  // The three pieces wait stacked on one point; bringPipe takes them one at a time by index.
  for (int k = 0; k < kPipes; ++k) Pipe_Piece[k] = addSprite(this, "panel_paip.png", {1700, 115});
  for (int j = 0; j < 9; ++j) Shower_Particle[j] = addEndless(this, kShowerLists[j / 3], kShowerAt[j]);
}

void Garden_Cleaning::buildNight() {
  // Added last among the z 0 nodes, so it darkens the whole garden, while the clock and
  // decorations at z 2 stay above it.
  Night_Dark_Light = addSprite(this, "night_dark_light.png", kScreenCentre);
  if (Night_Dark_Light) Night_Dark_Light->setOpacity(0);
  Clock_Body = addSprite(this, "clock_body.png", kClockOut, 2);
  // Each hand is anchored at one end, this one at its left and the minute hand at its right, so
  // both turn around the point where they meet.
  Clock_Hour_Hand = addSprite(this, "P_Clock_3.png", kClockOut, 2, {0.0f, 0.5f});
  Clock_Minute_Hand = addSprite(this, "P_Clock_1.png", kClockOut, 2, {1.0f, 0.5f});
  // Unrotated, the minute hand lies to the left of its pivot; the quarter turn makes it upright.
  if (Clock_Minute_Hand) Clock_Minute_Hand->setRotation(90.0f);
  // Added after the hands so that it covers their shared pivot.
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
  // A step without a row does nothing, so a stage whose next step is missing from kArrivals needs
  // another call to carry on. As an example, SandLevel ends with DiggerComes, and this lookup then
  // runs bringDigger.
  for (const Arrival& row : kArrivals)
    if (row.step == step_) return (this->*row.bring)();
}

void Garden_Cleaning::bringHolder() { toolArrives(Tree_Holder, kHolderRest, HolderWaits); }

void Garden_Cleaning::bringCart() {
  // Four nodes move together here, so toolArrives, which handles one, is not used. The cart alone
  // carries the call to Hand_Hint, so the hint starts once.
  step_ = Load1Waits;
  playLater(kToolComeSound, 0.1f);
  Cart->runAction(sequence(moveTo(0.8f, kCartIn), thenCall(GARDEN(Hand_Hint))));
  Cart_Sand->runAction(moveTo(0.8f, kCartIn));
  Hole_Tool->runAction(moveTo(0.8f, kShovelOnCart));
  // Two turns of 0.4 s fill exactly the 0.8 s of the slide; change one time and the wheel stops
  // early or spins on after the cart has halted.
  Cart_Wheel->runAction(spawn(moveTo(0.8f, kWheelIn), repeat(rotateBy(0.4f, 360.0f), 2)));
}

void Garden_Cleaning::bringDigger() { toolArrives(Hole_Tool, kDiggerRest, DiggerWaits); }

void Garden_Cleaning::bringBin() {
  step_ = LidWaits;
  playLater(kToolComeSound, 0.1f);
  // The bin's pieces each travel 800 to the left with the same time and easing (1495 to 695, the
  // lid 1494 to 694), so they stay fitted together on the way. The lid alone triggers the hint.
  Dust_Bin_Back->runAction(easeBackOut(moveTo(0.8f, {695, 125})));
  Dust_Bin_Front->runAction(easeBackOut(moveTo(0.8f, {695, 125})));
  Dust_Bin_Lid->runAction(
      sequence(easeBackOut(moveTo(0.8f, {694, 193})), thenCall(GARDEN(Hand_Hint))));
}

void Garden_Cleaning::bringFiller() {
  // The texture is changed before the slide, so the tool already looks right as it comes in.
  Hole_Tool->setTexture("hole_tool_panel.png");
  toolArrives(Hole_Tool, kFillerRest, FillerResting);
}

void Garden_Cleaning::bringRake() {
  // FillerResting, RakeResting and the like are holding steps: the pick opens only when Hand_Hint
  // runs on arrival and moves them on to their waiting step.
  toolArrives(Leaf_Tool, kRakeRest, RakeResting);
  // Same target, time and easing as the transparent layer that toolArrives moves, which keeps the
  // two halves of the rake aligned.
  Leaf_Tool_Front->runAction(easeBackOut(moveTo(0.8f, kRakeRest)));
}

void Garden_Cleaning::bringPlough() { toolArrives(Farming_Tool, kPloughRest, Row1Resting); }

void Garden_Cleaning::bringSeedBox() {
  toolArrives(Seed_Box, kSeedBoxRest, SeedBoxArriving);
  // The bar is emptied before its panel shows. The panel starts after 0.5 s and takes another 0.5
  // s, so it settles at 1.0 s, shortly after the box at 0.8 s.
  Progress_Bar->setPercentage(0.0f);
  Progress_Panel->runAction(delayed(0.5f, easeBackOut(moveTo(0.5f, kPanelIn))));
}

void Garden_Cleaning::bringPipe() {
  // Relies on the order of the step enum: right after each pipe's Comes step must stand its
  // Arriving step. With Pipe2Comes the index is 1, so the second piece slides in and step_ becomes
  // Pipe2Arriving.
  toolArrives(Pipe_Piece[indexIn(kPipeComes, step_)], kPipeRest, step_ + 1);
}

bool Garden_Cleaning::showStepHint() { return hint_.showFor(step_, kHints); }

void Garden_Cleaning::Hand_Hint(float) {
  // The step change further down also depends on the hand being there, since this return comes
  // before it.
  if (!hint_.node()) return;
  // Ends the movement of the previous hint and shows the hand again, which the marker hints may
  // have hidden.
  hint_.stop();
  hint_.reveal();
  // Keeps the step as it was found. For Row2Resting, step_ becomes Row2Waits below, but hintTheRow
  // still receives Row2Resting, which it needs to find index 1 in kRowResting.
  const int step = step_;
  showStepHint();
  for (const HintStep& row : kHintSteps) {
    if (row.step != step) continue;
    // Done before the extra runs, so an extra may set a step of its own, as hintALooseFlower does.
    if (row.then != kStays) step_ = row.then;
    if (row.extra) (this->*row.extra)(step);
    return;
  }
}

void Garden_Cleaning::hintTheHeldTool(Vec2) { Hand_Hint(0); }
void Garden_Cleaning::cueSaw(int) { Saw_Panel->runAction(toolCue()); }
void Garden_Cleaning::cueHolder(int) { Tree_Holder->runAction(toolCue()); }

// While digging, several spots can be chosen, so the hand gives way to the markers at the flowers
// that are still rooted.
void Garden_Cleaning::markRootedFlowers(int) {
  hint_.hide();
  showMarkers(kFlowerRooted);
}

// Uses the same markers as the digging hint; by now markersToHeaps has moved them from the flowers
// to the heaps.
void Garden_Cleaning::markThrownFlowers(int) {
  hint_.hide();
  showMarkers(kFlowerThrown);
}

// The hand sweeps from the first loose flower to the bin, and the flowers may be taken.
void Garden_Cleaning::hintALooseFlower(int step) {
  auto loose = std::find(Flower_State.begin(), Flower_State.end(), kFlowerLoose);
  // With no loose flower the step stays at FlowerDue, where pickFlower does not answer.
  if (loose == Flower_State.end()) return;
  step_ = FlowerWaits;
  // Starts from where the flower is now, not from its table position. A loose flower at {117, 332}
  // puts the hand at {105, 450}, from where it sweeps to the bin at {680, 225}.
  const Vec2 from = Flower[size_t(loose - Flower_State.begin())]->getPosition() + Vec2(-12, 118);
  hint_.show({step, Sweep, from, {680, 225}, kSweep, -180.0f});
}

void Garden_Cleaning::hintTheRow(int step) {
  dotLineHint(indexIn(kRowResting, step));
  // Returns the hit area to the size it was built with, the one used for held tools.
  Hit_Sprite->setScale(0.4f);
}

void Garden_Cleaning::hintThePlough(int step) {
  // Follows the plough's stored progress, so a hint given halfway along a row bobs there and not
  // at the row's start.
  hint_.show({step, Bob, {Plough_X, Plough_Y}, {Plough_X, Plough_Y + 30.0f}, kBob});
  if (step == Row1Ploughing) Hit_Sprite->setScale(0.4f);
}

void Garden_Cleaning::aimAtTheSpot(int step) {
  // Full size here, because the hit area now marks a place to tap instead of following a tool.
  // Spot3Due has index 2 and puts it at {512, 95}.
  Hit_Sprite->setScale(1.0f);
  Hit_Sprite->setPosition(kSpotAt[indexIn(kSpotDue, step)]);
}

void Garden_Cleaning::Tool_End(float) {
  // Looks up the finished step; a step without a row makes the call do nothing.
  auto end = std::find_if(std::begin(kStageEnds), std::end(kStageEnds),
                          [this](const StageEndRow& row) { return row.step == step_; });
  if (end == std::end(kStageEnds)) return;
  // Runs before the shared ending, while step_ still holds the finished step. Rows that name no
  // next step, such as the three loads and Finish, stop after this and leave the rest to their own
  // function.
  if (end->own) (this->*end->own)();
  if (end->next == kOwnEnd) return;
  common::StageEnd row = sparkleEnd(end->next, end->particle, end->at, end->praise);
  if (end->emptiesBar)
    row.own = [this, sparkle = row.own] {
      sparkle();
      Progress_Bar->setPercentage(0.0f);
    };
  // Runs the row's follow-up on this layer after its delay. StumpLifted waits 1.0 s and then calls
  // Tool_Come, which finds CartComes and brings in the cart.
  row.in = {{{this}, thenCall(end->then), end->after}};
  endStage(row);
}

void Garden_Cleaning::parkDotLine() { park(Dot_Line); }

// The markers move on to the heaps, for the filling.
void Garden_Cleaning::markersToHeaps() {
  // The marker sits 40 above the base of its heap: heap 0 at {230, 308} gets its marker at {230,
  // 348}.
  for (int k = 0; k < kSpots; ++k)
    Flower_Particle[k]->setPosition(Hole_Sand[k]->getPosition() + Vec2(0, 40));
}

// Runs as the raking ends, before the plough arrives, so that hintThePlough and the ploughing
// begin from the start of the first row.
void Garden_Cleaning::ploughFromRowStart() {
  Plough_X = kRowStart.x;
  Plough_Y = kRowStart.y;
}

void Garden_Cleaning::Expression_Sound(float) { common::playPraise(frame_.praise); }

// ---- small shared pieces ----

engine::ActionPtr Garden_Cleaning::thenCall(engine::Selector member) {
  return callMember(this, member);
}

// For a success within a stage: it gives the sparkle and sound of a stage end but leaves step_
// alone.
void Garden_Cleaning::stepSparkle(const char* plist, Vec2 at) {
  common::spawnParticle(this, plist, at, 1.0f, kSparkleZ);
  playOnce(kParticleSound);
}

// A stage's end with its sparkle and sound, and the praise voice where it has one.
common::StageEnd Garden_Cleaning::sparkleEnd(int next, const char* plist, Vec2 at, bool praise) {
  common::StageEnd row{.next = next,
                       .own = [this, plist, at] { common::spawnParticle(this, plist, at, 1.0f, kSparkleZ); },
                       .sounds = {kParticleSound}};
  if (praise) row.later.push_back({GARDEN(Expression_Sound), 0.0f});
  return row;
}

// A stage's tool arrives: the step moves on at once, the arrival sound after 0.1 s, the tool in
// 0.8 s (back-out), then the hint of the step it finds.
void Garden_Cleaning::toolArrives(engine::Node* tool, Vec2 to, int next) {
  // Set before the slide begins, so touches made while the tool is moving are already judged by
  // the new step. Passing a resting or arriving step keeps the tool from being picked until it has
  // landed.
  step_ = next;
  playLater(kToolComeSound, 0.1f);
  tool->runAction(sequence(easeBackOut(moveTo(0.8f, to)), thenCall(GARDEN(Hand_Hint))));
}

// A held tool of the garden: its hit sprite is the garden's one, and it shows the hint of the step
// it finds once it is home again.
void Garden_Cleaning::bindTool(common::HeldTool& tool, const common::ToolRow& row,
                               engine::Node* node, engine::Node* thumb) {
  // Needs node, thumb and Hit_Sprite to be built already. As the bound tools share this hit
  // sprite, no two of them can be held at once.
  tool.bind(row, node, thumb, Hit_Sprite);
  tool.onHome([this] { Hand_Hint(0); });
}

// A tool let go too early: every sound stopped (the banner squeeze brings the music back), the
// return sound after soundDelay.
void Garden_Cleaning::letGo(float soundDelay) {
  // Must come before the return sound is scheduled, so that the stop cannot silence it.
  engine::AudioEngine::stopAll();
  playLater(kBackSound, soundDelay);
}
