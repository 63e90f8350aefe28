// The kitchen's touch-moved work (drags, rubs, drops) and touch-ended releases (the thing in hand
// back where it was picked, the step back to its waiting value; nothing done is undone), from the
// table to the fridge; the stove's are in kitchen_cleaning_stove.cpp.
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "tollivan/TollivanNames.h"
#include "tollivan/kitchen_cleaning.h"
#include "tollivan/kitchen_parts.h"

using namespace kitchen;
using common::SpotRub;
using K = kitchen_cleaning;

namespace {

constexpr float kPlatformShare = 0.065f;
constexpr float kWallShare = 0.075f;

engine::ActionPtr easedTo(float seconds, Vec2 to) { return easeBackInOut(moveTo(seconds, to)); }

// A spot's water or foam, rubbed off with its dirt: it stands where the dirt stands, down to where
// the rub is done with the dirt.
void followDirt(Sprite* sprite, const Sprite* dirt, const SpotRub& rub) {
  sprite->setOpacity(uint8_t(std::max(int(dirt->getOpacity()), rub.lowerDoneAt)));
}

// A shown tool's flight home: after 1 s to its plate spot with the return sound, then out.
engine::ActionPtr toolHomeAction(Vec2 plateSpot, Vec2 parked) {
  return sequence(common::slideWithSound(plateSpot, 0.5f, "return_tool.mp3", 1.0f, true),
                  delay(0.5f), easedTo(0.5f, parked));
}

// The path hint of each waiting step of the main cleaning (its release brings it back).
struct HintPath {
  Vec2 from, to;
};
// A main cleaning step: its waiting and working states, the state its end writes, its path hint.
struct CleaningStep {
  int waits, working, next;
  HintPath hint;
};
constexpr CleaningStep kCleaningSteps[7] = {
    {K::SprayWaits, K::Spraying, K::SpongeWaits, {{787.83f, 150.0f}, {289.35f, 78.0f}}},
    {K::SpongeWaits, K::Sponging, K::RinseWaits, {{784.23f, 126.0f}, {320.90f, 110.4f}}},
    {K::RinseWaits, K::Rinsing, K::TowelWaits, {{787.83f, 150.0f}, {289.35f, 78.0f}}},
    {K::TowelWaits, K::Wiping, K::WallSprayWaits, {{786.93f, 118.8f}, {340.73f, 99.6f}}},
    {K::WallSprayWaits, K::WallSpraying, K::WallSpongeWaits, {{794.14f, 147.6f}, {375.89f, 572.4f}}},
    {K::WallSpongeWaits, K::WallSponging, K::BrushWaits, {{770.70f, 126.0f}, {372.28f, 570.0f}}},
    {K::BrushWaits, K::Brushing, K::CleaningDone, {{768.0f, 114.0f}, {385.80f, 526.8f}}},
};

// The step whose tool is at work in `working`.
const CleaningStep& stepAtWork(int working) {
  for (const CleaningStep& step : kCleaningSteps)
    if (step.working == working) return step;
  return kCleaningSteps[0];
}

// The step that waits once `working`'s step is done (none after the brush).
const CleaningStep* stepAfter(int working) {
  for (const CleaningStep& step : kCleaningSteps)
    if (step.waits == stepAtWork(working).next) return &step;
  return nullptr;
}

}  // namespace

// ---- shared parts ----

void K::finishSpot(const char* plist, Vec2 at, float scale) {
  if (auto* sparkle = addSparkle(plist, at, scale, 10)) sparkle->setDuration(0.5f);
  playOnce("coloring_selected.mp3");
  appreciateAfter(0.1f);
}

// The bar's exit as a stage end's first move: after 1 s out with its sound (ahead of a tool's
// return sound in the same frame), emptied once out; `barFull` sets it at 100 meanwhile.
common::NodeMove K::barOut() {
  return {{bar_.panel()},
          sequence(common::slideWithSound(kBarParked, 0.5f, "tool_fly_back.mp3", 1.0f, true),
                   call([this] { bar_.empty(); }))};
}

void K::barFull() {
  if (bar_.bar()) bar_.bar()->setPercentage(100.0f);
}

// The plate shown again under the tool going home, the bar at 100 as it leaves.
void K::plateShownBarFull() {
  barFull();
  tool_plate->setVisible(true);
}

// A thumb tool's stage end: the bar out, the tool in use to its spot on the plate
// after 0.5 s and off, the plate out after 2 s, the thumb shown at 1 s and off 1 s later.
std::vector<common::NodeMove> K::thumbToolLeaves(const ThumbLeaves& tool) {
  return {barOut(),
          {{tool.inUse}, common::toolOffPlate(tool.spot, tool.parked), 0.5f},
          {{tool_plate}, common::plateOut(kPlateParked), 2.0f},
          {{tool.thumb}, common::thumbOffPlate(1.0f, tool.thumbParked), 1.0f}};
}

// A tool that stays shown leaving at its stage's end: the bar out, the tool home, its plate out
// after 2 s.
std::vector<common::NodeMove> K::toolHomePlateOut(engine::Node* tool, Vec2 spot, Vec2 parked,
                                                  const common::ToolPlate& plate) {
  return {barOut(),
          {{tool}, toolHomeAction(spot, parked)},
          {{plate.node}, common::plateOut(plate.parked), 2.0f}};
}

std::vector<common::NodeMove> K::sprayLeaves() {
  return toolHomePlateOut(spray_tool, kSprayOnPlate, {1500.0f, 205.2f}, plate_);
}

std::vector<common::NodeMove> K::spongeLeaves() {
  return toolHomePlateOut(sponge_tool, kSpongeOnPlate, kSpongeParked, plate_);
}

// ---- table ----

void K::dragTableObject(Vec2 p) {
  if (table_pick == 0) return;
  table_objects[table_pick]->setLocalZOrder(5);
  table_.followToOwnTarget(
      p, [this](size_t k) { return shelf_shadows[k + 1]; },
      [this](size_t k) { putOnShelf(int(k) + 1); });
  if (table_placed == kTableObjects) endTable();
}

// An object jumps onto its shelf place; the next one waits a second later.
void K::putOnShelf(int k) {
  Sprite* object = table_objects[k];
  ++table_placed;
  playOnce("pop_up_open.mp3");
  const Vec2 shelf = shelf_shadows[k]->getPosition();
  common::StageEnd placed{
      .next = TableClosed,
      .state = &table_state,
      .marks = {{{object}, kObjectPut}},
      .out = {{{object},
               sequence(spawn(jumpTo(0.5f, shelf, 100.0f, 1), scaleTo(0.5f, 0.0f)), hide())},
              {{shelf_objects[k]}, show(), 0.5f},
              {{shelf_shadows[k]}, hide(), 0.5f}},
      .own = [this, shelf] { tickOnShelf(shelf); },
      .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 0.6f},
                {ENGINE_SEL(FramedActivity::appreciate_sound), 0.5f}}};
  if (k != kTableObjects) placed.later.push_back({ENGINE_SEL(K::table_object_scalling), 3.0f});
  endStage(placed);
}

// The table opens again a second later; the tick shows on the shelf half a second on.
void K::tickOnShelf(Vec2 shelf) {
  writeLater(&table_state, TableWaits, 1.0f);
  if (auto* tick = common::spawnParticle(this, "okicon.plist", shelf, 1.0f, 0)) {
    tick->setDuration(0.5f);
    tick->setVisible(false);
    tick->runAction(delayed(0.5f, show()));
  }
  playLater("coloring_selected.mp3", 0.5f);
}

// The table is tidy: the main cleaning's plate, spray and bar come in.
void K::endTable() {
  hideHint();
  hintFrom_ = kCleaningSteps[0].hint.from;
  hintTo_ = kCleaningSteps[0].hint.to;
  handPointerAfter(0.5f);
  handPointerAfter(1.5f);
  endStage({.next = SprayWaits,
            .state = &cleaning_state,
            .writes = {{&table_placed, kTableTidy}},
            .own =
                [this] {
                  barComes(0.5f);
                  writeLater(&table_state, TableClosed, 1.0f);  // after the placing's reset
                },
            .in = {{{tool_plate}, common::plateIn(kPlate), 0.5f},
                   {{spray_tool}, common::ontoPlate(kSprayOnPlate), 0.5f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 1.6f}}});
}

void K::releaseTableObject(Vec2) {
  table_.releaseHeld([this](size_t k) {
    Sprite* object = table_objects[k + 1];
    releaseHint({328.11f, 192.0f}, {255.10f, 439.2f}, table_placed == 0);
    returnTo(object, table_[k].home);
    object->setOpacity(kObjectWaits);
    shelf_shadows[k + 1]->setVisible(false);
    runAction(delayed(0.5f, call([object] { object->setLocalZOrder(0); })));
  });
  scheduleOnce(ENGINE_SEL(K::table_object_scalling), 3.0f);
  table_state = TableWaits;
}

// ---- main cleaning ----

// The rows over the working states: each tool rubs its spots; its last spot ends the step.
namespace {
std::span<Sprite* const> fromOne(std::span<Sprite* const> spots, size_t n) {
  return spots.subspan(1, n);
}
}  // namespace

// What each working state's tool rubs: the spray wets the spots and, on the foam, rinses it off;
// the sponge foams; the towel and the brush wipe the dirt. A finished spot sparkles where its
// drop (or the wall's foam) stands.
std::array<K::CleaningWork, 7> K::cleaningWorks() {
  const Sprites platformRings = fromOne(platform_rings, 6);
  const Sprites wallRings = fromOne(wall_rings, 5);
  const Sprites platformDrops = fromOne(platform_drops, 6);
  const Sprites platformBubbles = fromOne(platform_bubbles, 6);
  const Sprites platformDirts = fromOne(platform_dirts, 6);
  const Sprites wallDrops = fromOne(wall_drops, 5);
  const Sprites wallBubbles = fromOne(wall_bubbles, 5);
  const Sprites wallDirts = fromOne(wall_dirts, 5);
  const SpotRub platformUp{1, kPlatformShare}, platformDown{-1, kPlatformShare};
  const SpotRub wallUp{1, kWallShare}, wallDown{-1, kWallShare};
  return {{
      {Spraying, platformDrops, platformRings, platformDrops, &platform_sprayed, platformUp, 0.5f},
      {Sponging, platformBubbles, platformRings, platformDrops, &platform_sponged, platformUp},
      {Rinsing, platformBubbles, platformRings, platformDrops, &platform_rinsed, platformDown},
      {Wiping, platformDirts, platformRings, platformDirts, &platform_dried, platformDown},
      {WallSpraying, wallDrops, wallRings, wallDrops, &wall_sprayed, wallUp, 0.5f},
      {WallSponging, wallBubbles, wallRings, wallBubbles, &wall_sponged, wallUp},
      {Brushing, wallDirts, wallRings, wallDirts, &wall_brushed, wallDown},
  }};
}

K::CleaningWork K::workAt(int working) {
  for (const CleaningWork& work : cleaningWorks())
    if (work.working == working) return work;
  return cleaningWorks()[0];
}

// A finished spot of the step at work: counted, its ring off, its sparkle. The step ends with its
// last spot.
void K::cleaningSpotDone(const CleaningWork& work, size_t k, const char* plist) {
  work.rings[k]->setVisible(false);
  ++*work.finished;
  finishSpot(plist, work.sparkleAt[k]->getPosition(), work.sparkleScale);
}

void K::endCleaningStepAt(const CleaningWork& work) {
  if (*work.finished == int(work.spots.size())) endCleaningStep();
}

void K::workSpray(Vec2) {
  const CleaningWork work = workAt(cleaning_state);
  sprayOn(work, spray_.loop());
  endCleaningStepAt(work);
}

// The spray at work on its spots (the main cleaning's or the fridge's), spot by spot: shown
// spraying while it wets one, back at rest as one is finished, which is counted with its sparkle.
void K::sprayOn(const CleaningWork& work, common::LoopSound& loop) {
  common::forEachRubbed(
      common::rubSpots(tool_tip, work.spots, work.rub, bar_.bar()),
      [this, &loop](size_t) {
        spray_tool->setVisible(false);
        spray_in_use->setVisible(true);
        spray_particle->setVisible(true);
        loop.resume();
      },
      [this, &work](size_t k) {
        spray_particle->setVisible(false);
        spray_in_use->setVisible(false);
        spray_tool->setVisible(true);
        cleaningSpotDone(work, k, "Back_Level_Button.plist");
      });
}

void K::workSponge(Vec2) {
  const CleaningWork work = workAt(cleaning_state);
  common::forEachRubbed(
      common::rubSpots(sponge_tool, work.spots, work.rub, bar_.bar()),
      [this](size_t) {
        sponge_particle->setVisible(true);
        sponge_.loop().resume();
      },
      [this, &work](size_t k) {
        sponge_.loop().pause();
        cleaningSpotDone(work, k, "Back_Level_Button.plist");
      });
  endCleaningStepAt(work);
}

// The towel takes the spot's water down with its dirt.
void K::workTowel(Vec2) {
  const CleaningWork work = workAt(cleaning_state);
  common::forEachRubbed(
      common::rubSpots(towel_in_use, work.spots, work.rub, bar_.bar()),
      [this, &work](size_t k) {
        followDirt(platform_drops[k + 1], work.spots[k], work.rub);
        towel_.loop().resume();
      },
      [this, &work](size_t k) {
        towel_.loop().pause();
        cleaningSpotDone(work, k, "okicon.plist");  // its ring is off already
      });
  endCleaningStepAt(work);
}

// The brush takes the spot's water and foam down with its dirt.
void K::workBrush(Vec2) {
  const CleaningWork work = workAt(cleaning_state);
  common::forEachRubbed(
      common::rubSpots(tool_tip, work.spots, work.rub, bar_.bar()),
      [this, &work](size_t k) {
        brush_particle->setVisible(true);
        followDirt(wall_drops[k + 1], work.spots[k], work.rub);
        followDirt(wall_bubbles[k + 1], work.spots[k], work.rub);
        brush_.loop().resume();
      },
      [this, &work](size_t k) {
        brush_particle->setVisible(false);
        brush_.loop().pause();
        cleaningSpotDone(work, k, "okicon.plist");  // its ring is off already
      });
  endCleaningStepAt(work);
}

// The end of a main step: the bar full and away, the tool home, the plate out and (but after the
// brush) back with the next tool 3 s later.
void K::endCleaningStep() {
  const int done = cleaning_state;
  hideHint();
  if (const CleaningStep* next = stepAfter(done)) {
    hintFrom_ = next->hint.from;
    hintTo_ = next->hint.to;
    handPointerAfter(4.0f);
  }
  for (const auto& [working, end] : cleaningStepEnds())
    if (working == done) endStage(end);
}

// The main steps' ends, by the working state they end.
std::vector<std::pair<int, common::StageEnd>> K::cleaningStepEnds() {
  using common::NodeMove;
  const NodeMove sprayIn{{spray_tool}, common::ontoPlate(kSprayOnPlate), 3.0f};
  const NodeMove spongeIn{{sponge_tool}, common::ontoPlate(kSpongeOnPlate), 3.0f};
  const NodeMove towelIn{{towel_thumb, towel_in_use}, common::ontoPlate(kTowelOnPlate), 3.0f};
  const NodeMove brushIn{{brush_thumb, brush_in_use}, common::ontoPlate(kBrushOnPlate), 3.0f};
  // The spray's ends also show its waiting picture again.
  auto sprayEnd = [this](int working, const NodeMove& nextTool) {
    return cleaningEnd(working, {spray_in_use}, spray_.loop(), sprayLeaves(), nextTool, {},
                       [this] { sprayShownAgain(); });
  };
  const common::NodeList platformWiped =
      common::nodes(fromOne(platform_dirts, 6), fromOne(platform_drops, 6));
  return {
      {Spraying, sprayEnd(Spraying, spongeIn)},
      {Sponging, cleaningEnd(Sponging, {sponge_particle}, sponge_.loop(), spongeLeaves(), sprayIn)},
      {Rinsing, sprayEnd(Rinsing, towelIn)},
      {Wiping, cleaningEnd(Wiping, {}, towel_.loop(),
                           thumbToolLeaves({towel_in_use, kTowelOnPlate, kTowelParked,
                                            towel_thumb, {1500.0f, 205.2f}}),
                           sprayIn, {{platformWiped, kWipedClean}})},
      {WallSpraying, sprayEnd(WallSpraying, spongeIn)},
      {WallSponging,
       cleaningEnd(WallSponging, {sponge_particle}, sponge_.loop(), spongeLeaves(), brushIn)},
      {Brushing, brushEnd()},
  };
}

// A main step's end: its next state, the marks it leaves, its particle or tool in use hidden, the
// rub loop stopped, the tool out, the plate back 3 s later with the next tool and the bar, the
// touch lock cleared at 4.1 s. `first` is the tool's own part, ahead of the bar's.
common::StageEnd K::cleaningEnd(int working, common::NodeList hide, common::LoopSound& loop,
                                std::vector<common::NodeMove> out, common::NodeMove nextTool,
                                std::vector<common::OpacityMark> marks,
                                std::function<void()> first) {
  return {.next = stepAtWork(working).next,
          .state = &cleaning_state,
          .marks = std::move(marks),
          .hide = std::move(hide),
          .loop = &loop,
          .out = std::move(out),
          .own =
              [this, first] {
                if (first) first();
                plateShownBarFull();
                barComes(3.0f);
              },
          .in = {{{tool_plate}, common::plateIn(kPlate), 3.0f}, std::move(nextTool)},
          .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 4.1f}}};
}

// After the brush no plate comes back: the basin waits, with its sway hint.
common::StageEnd K::brushEnd() {
  return {.next = stepAtWork(Brushing).next,
          .state = &cleaning_state,
          .writes = {{&basin_state, BasinWaits}},
          .marks = {{common::nodes(fromOne(wall_dirts, 5), fromOne(wall_drops, 5),
                                   fromOne(wall_bubbles, 5)),
                     kWipedClean}},
          .hide = {brush_particle},
          .loop = &brush_.loop(),
          .out = thumbToolLeaves({brush_in_use, brush_thumb->getPosition(), {1500.0f, 150.0f},
                                  brush_thumb, kBrushParked}),
          .own =
              [this] {
                plateShownBarFull();
                swayHint({46.87f, 350.4f}, {31.55f, 350.4f}, 4.0f);
              },
          .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 4.1f}}};
}

// ---- releases: the shared part ----

// The release's return sound, the move home and the lock cleared 0.6 s later.
void K::returnTo(engine::Node* node, Vec2 to) {
  playOnce("return_tool.mp3");
  node->runAction(easedTo(0.5f, to));
  touchManageAfter(0.6f);
}

// A main tool back on the plate, after the tool's own part: its step's hint, its rings off (the
// spray's and the sponge's).
void K::cleaningToolBack(bool ringsOff) {
  const int working = cleaning_state + 1;
  const CleaningStep& step = stepAtWork(working);
  releaseHint(step.hint.from, step.hint.to, barPercent() == 0.0f);
  if (ringsOff)
    for (Sprite* ring : workAt(working).rings) ring->setVisible(false);
}

// The spray's pictures back at rest: its waiting one shown, the working one (gone home with it)
// hidden.
void K::sprayBack() {
  spray_tool->setVisible(true);
  spray_in_use->setVisible(false);
  spray_particle->setVisible(false);
}

// ---- basin ----

void K::pourGel(Vec2) {
  gel_bottle->setLocalZOrder(10);
  if (!hits(gel_bottle, kGelPoints[0]) && !hits(gel_bottle, kGelPoints[1])) return;
  ++gel_drops;
  pathHintAfter({112.68f, 232.8f}, {496.68f, 201.6f}, 6.5f);
  gel_bottle->setPosition({813.97f, 322.8f});
  gel_bottle->setRotation(-30.0f);
  basin_foam->runAction(fadeTo(4.5f, 255));
  Sprite* bottle = gel_bottle;
  bottle->runAction(repeat(sequence(call([bottle] { bottle->setTexture("gel_bottle_2.png"); }),
                                    delay(0.5f),
                                    call([bottle] { bottle->setTexture("gel_bottle_1.png"); }),
                                    delay(1.0f)),
                           3));
  Sprite* drop = gel_stream;
  const float dropX = drop->getPositionX();
  drop->runAction(repeat(
      sequence(show(), call([] { playOnce("Quorvin_drop.mp3"); }), scaleTo(0.5f, 1.0f),
               spawn(moveTo(0.5f, {dropX - 100.0f, 50.4f}), fadeTo(0.5f, 0)), hide(),
               call([drop] {
                 drop->setPosition(kGelStreamAt);
                 drop->setScale(0.0f);
                 drop->setOpacity(255);
               }),
               delay(0.5f)),
      3));
  // Once poured the bottle goes home and out with the basin's plate; the bubbles rise.
  endStage({.next = DishWaits,
            .state = &basin_state,
            .out = {{{gel_bottle},
                     sequence(spawn(rotateTo(0.5f, 0.0f), moveTo(0.5f, kGelOnPlate)), delay(0.5f),
                              easedTo(0.5f, {1500.0f, 464.8f})),
                     5.0f},
                    {{basin_tool_plate}, plateShownThenOut(basin_plate_.parked), 5.0f}},
            .in = {{{basin_bubble_particle}, show(), 3.0f}},
            .later = {{ENGINE_SEL(FramedActivity::appreciate_sound), 5.0f},
                      {ENGINE_SEL(TollivanFrame::touch_manage), 6.6f}}});
}

void K::dropDish(Vec2 p) {
  if (dish_pick == 0) return;
  dishes[dish_pick]->setLocalZOrder(dishes[dish_pick]->getLocalZOrder() + 5);
  basin_dishes_.follow(p, basin_water, [this](size_t k) { dropIntoBasin(int(k) + 1); });
}

void K::dropIntoBasin(int n) {
  Sprite* dish = dishes[n];
  if (dish_drop_hints == 0) {
    hideHint();
    hintFrom_ = {112.68f, 232.8f};
    hintTo_ = {496.68f, 201.6f};
    swayHint({471.44f, 211.2f}, {450.70f, 211.2f}, 0.5f);
  }
  ++dish_drop_hints;
  dishIntoWater(dish, n, 0.4f);
  endStage({.next = DishInWater,
            .state = &basin_state,
            .marks = {{{dish}, kDishInWater}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 0.6f}}});
}

void K::scrubDish(Vec2) {
  if (dish_scrub_.rub() == 0) return;
  basin_sponge_particle->setVisible(true);
  if (barPercent() >= 95.0f) endScrub();
}

// A dish scrubbed: the sponge home and the basin's plate out; the dish waits to be rinsed.
void K::endScrub() {
  endStage({.next = RinseDishWaits,
            .state = &basin_state,
            .hide = {basin_sponge_particle},
            .loop = &dish_sponge_.loop(),
            .out = toolHomePlateOut(basin_sponge, kDishSpongeOnPlate, {1500.0f, 447.6f},
                                    basin_plate_),
            .own =
                [this] {
                  scrubbedOnce();
                  finishSpot("Back_Level_Button.plist", dishes[dish_pick]->getPosition(), 1.0f);
                  barFull();
                  basin_tool_plate->setVisible(true);
                },
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 2.6f}}});
}

// The first scrub's sway hint at the dish to rinse (later ones have learnt it).
void K::scrubbedOnce() {
  if (basin_sponge_passes++ > 0) return;
  hideHint();
  hintFrom_ = {46.87f, 350.4f};
  hintTo_ = {31.55f, 350.4f};
  swayHint({458.82f, 108.0f}, {416.45f, 106.8f}, 2.5f);
}

// The row over the held dish: back where it was picked.
// No dish stands in the water while one is carried, so the hint always comes back.
void K::releaseDish(Vec2) {
  basin_dishes_.releaseHeld([this](size_t k) {
    releaseHint({112.68f, 232.8f}, {496.68f, 201.6f}, true);
    Sprite* dish = dishes[k + 1];
    returnTo(dish, basin_dishes_[k].home);
    dish->setLocalZOrder(dish->getLocalZOrder() - 5);
    dish_shadows[k + 1]->setVisible(true);
  });
  basin_state = DishWaits;
}


// ---- fridge: old items into their bins ----

void K::binOldItem(Vec2 p) {
  const int bin = binOf(old_pick);
  old_items_[old_pick].node->setLocalZOrder(binParts(bin).front->getLocalZOrder() + 1);
  old_items_.followToOwnTarget(
      p, [this](size_t k) { return binParts(binOf(k)).front; },
      [this](size_t k) { dropInBin(binOf(k), static_cast<Sprite*>(old_items_[k].node)); });
}

// An old item thrown into its bin spins in and the bin wobbles; the next item waits 0.8 s later,
// and once the last is in the bins go.
void K::dropInBin(int bin, Sprite* item) {
  const BinParts parts = binParts(bin);
  ++items_binned;
  playOnce("item_dust.mp3");
  item->setLocalZOrder(parts.front->getLocalZOrder() - 1);
  item->setPosition(parts.landsAt);
  endStage({.next = OldItemBinned,
            .state = &fridge_state,
            .marks = {{{item}, kObjectPut}},
            .out = {{{item},
                     sequence(spawn(jumpTo(0.6f, parts.landsAt, 100.0f, 1), rotateBy(0.6f, 360.0f),
                                    moveTo(0.6f, parts.dropsIn), scaleTo(0.6f, 0.0f)),
                              hide())}},
            .own =
                [this, bin, item] {
                  if (auto* dust =
                          common::spawnParticle(this, "clean.plist", item->getPosition(), 1.0f, 0))
                    dust->setDuration(0.5f);
                  wobbleBin(bin);
                  writeLater(&fridge_state, OldItemWaits, 0.8f);
                },
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 1.0f},
                      {ENGINE_SEL(FramedActivity::appreciate_sound), 0.8f},
                      {ENGINE_SEL(K::dustbin_go), 1.5f}}});
}

// The row over the held old item: the one in hand (of either bin) back to its shelf.
void K::releaseOldItem(Vec2) {
  old_items_.releaseHeld([this](size_t k) {
    const BinParts parts = binParts(binOf(k));
    releaseHint({462.42f, 543.6f}, {448.0f, 543.6f}, items_binned == 0, true);
    returnTo(old_items_[k].node, old_items_[k].home);
    for (Sprite* part : {parts.front, parts.back}) part->setScale(1.0f);
    old_items_[k].node->setOpacity(kObjectWaits);
  });
  fridge_state = OldItemWaits;
}

// ---- fridge: spray, sponge and the new items ----

void K::sprayFridge(Vec2) {
  const Sprites drops = fromOne(fridge_drops, kFridgeSpots);
  sprayOn({FridgeSpraying, drops, fromOne(fridge_rings, kFridgeSpots), drops, &fridge_sprayed,
           kFridgeSprayRub, 0.5f},
          fridge_spray_.loop());
  if (fridge_sprayed == kFridgeSpots) endFridgeSpray();
}

void K::endFridgeSpray() {
  pathHintAfter({781.52f, 129.6f}, {352.45f, 304.8f}, 4.0f);
  endStage({.next = FridgeSpongeWaits,
            .state = &fridge_clean_state,
            .writes = {{&fridge_sprayed, kFridgeSpotsDone}},
            .hide = {spray_in_use},
            .loop = &fridge_spray_.loop(),
            .out = sprayLeaves(),
            .own =
                [this] {
                  sprayShownAgain();
                  plateShownBarFull();
                  sponge_tool->setLocalZOrder(5);
                  barComes(3.0f);
                },
            .in = {{{tool_plate}, common::plateIn(kPlate), 3.0f},
                   {{sponge_tool}, common::ontoPlate(kSpongeOnPlate), 3.0f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 4.1f}}});
}

// The spray done: the waiting picture shown again, the working one out of the way.
void K::sprayShownAgain() {
  spray_tool->setVisible(true);
  spray_in_use->setPosition(kOffScreen);
}

// The sponge wipes the fridge's dust and its water, spot by spot.
void K::spongeFridge(Vec2) {
  common::forEachRubbed(
      common::rubSpots(sponge_tool, {fridge_dusts.data() + 1, kFridgeSpots},
                       kFridgeSpongeRub, bar_.bar()),
      [this](size_t k) {
        sponge_particle->setVisible(true);
        followDirt(fridge_drops[k + 1], fridge_dusts[k + 1], kFridgeSpongeRub);
        fridge_sponge_.loop().resume();
      },
      [this](size_t k) {
        fridge_rings[k + 1]->setVisible(false);
        ++fridge_sponged;
        fridge_sponge_.loop().pause();
        sponge_particle->setVisible(false);
        finishSpot("okicon.plist", fridge_dusts[k + 1]->getPosition(), 1.0f);
        fridge_drops[k + 1]->setOpacity(kWipedClean);
      });
  if (fridge_sponged == kFridgeSpots) endFridgeSponge();
}

// The fridge wiped: the sponge home and the plate out; the new items' shadows show and the
// first item comes.
void K::endFridgeSponge() {
  endStage({.next = FruitWaits,
            .state = &fridge_clean_state,
            .writes = {{&fridge_sponged, kFridgeSpotsDone}},
            .hide = {sponge_particle},
            .loop = &fridge_sponge_.loop(),
            .out = spongeLeaves(),
            .own = [this] { plateShownBarFull(); },
            .shown = Sprites{fruit_shadows}.subspan(1, kFruits),
            .shownAfter = 3.0f,
            .later = {{ENGINE_SEL(K::random_come_fruit_item), 3.5f}}});
}

// The held item, raised by 10 at each move, to its own shadow: in its place, the plate leaves and
// the next item (or the close) follows.
void K::placeFruit(Vec2 p) {
  const int k = fruits_.held();
  if (k < 0) return;
  Sprite* fruit = fruit_items[k + 1];
  Sprite* shadow = fruit_shadows[k + 1];
  fruit->setLocalZOrder(fruit->getLocalZOrder() + 10);
  fruits_.followToOwnTarget(p, [shadow](size_t) { return shadow; }, [this, fruit, shadow](size_t) {
    ++fruits_placed;
    unschedule(ENGINE_SEL(K::random_come_fruit_item));
    endStage({.next = FruitPlaced,
              .state = &fridge_clean_state,
              .hide = {shadow},
              .out = {{{tool_plate}, common::plateOut(kPlateParked), 0.5f}},
              .own = [this, fruit, shadow] { fruitInPlace(fruit, shadow->getPosition()); },
              .later = {{ENGINE_SEL(FramedActivity::appreciate_sound), 0.1f},
                        {ENGINE_SEL(K::random_come_fruit_item), 1.5f},
                        {ENGINE_SEL(K::freeze_popup_close), 1.5f}}});
  });
}

void K::fruitInPlace(Sprite* fruit, Vec2 at) {
  fruit->setPosition(at);
  playOnce("coloring_selected.mp3");
  if (auto* tick = common::spawnParticle(this, "okicon.plist", fruit->getPosition(), 1.0f,
                                         fruit->getLocalZOrder() + 1))
    tick->setDuration(0.5f);
  fruit->setOpacity(kFruitPut);
  writeLater(&fridge_clean_state, FruitWaits, 1.0f);
}

// The row over the held fruit: back where it was picked.
void K::releaseFruit(Vec2) {
  fruits_.releaseHeld([this](size_t k) {
    returnTo(fruits_[k].node, fruits_[k].home);
    fruits_[k].node->setOpacity(kFruitReady);
  });
  fridge_clean_state = FruitWaits;
}
