// The garden's middle phases: the ground rolled over the filled pits and three furrows drawn with
// the fork; then the seeds sown, the two sprinklers set and opened, and a day passed on the clock.
#include <span>

#include "tollivan/TollivanNames.h"
#include "tollivan/garden_parts.h"
#include "tollivan/garden_view.h"

using namespace garden;
using G = garden_view;

namespace {
constexpr float kSownAt = 99.0f;  // the bar's percent that ends the sowing
constexpr size_t kMarks = 48;      // a furrow's marks, more than its bar needs to reach its end

float markAt(const garden_view::Furrow& f, size_t i) { return f.firstMark + 20.0f * float(i); }

// What a handle opens: the spots whose seeds its water covers, and the state it hands over to.
struct HandleRow {
  size_t firstSpot, spots;
  int next;
};
constexpr HandleRow kHandles[2] = {{0, 12, garden_view::Handle2Waits}, {11, 10, garden_view::TimeLapse}};
}  // namespace

// ================================ roller and furrows ================================

// The roller over the filled pits: each it meets is rolled one opacity step flatter until it is
// flat and goes, with a sparkle and the praise. The clay in a pit stands one over it (the pit was
// filled at ItemHeld), and the roller's clay grows as much as the pit has gone down.
void garden_view::rollPits(Vec2) {
  const common::SpotRub rolled{.step = -1, .share = 0.075, .lowerOpenAbove = PitFlat,
                               .lowerDoneAt = PitFlat, .keepsDoneOpacity = true};
  common::forEachRubbed(
      common::rubSpots(hit_sprite, pits, rolled, stage_bar.bar()),
      [this](size_t k) {
        pit_clay[k]->setOpacity(uint8_t(pits[k]->getOpacity() + 1));
        roller_clay[k]->setOpacity(uint8_t(ItemHeld - pits[k]->getOpacity()));
        roller_.loop().resume();
      },
      [this](size_t k) {
        pits[k]->setOpacity(ItemGone);
        roller_.loop().pause();
        ++rolled_pits;
        if (auto* sparkle = common::spawnParticle(this, "Back_Level_Button.plist", pits[k]->getPosition(), 0.5f, 10))
          sparkle->setDuration(0.5f);
        playOnce("coloring_selected.mp3");
        appreciateAfter(0.1f);
      });
  if (rolled_pits == 5) endRolling();
}

// The roller goes; the fork comes on its own.
void garden_view::endRolling() {
  pathHintAfter({866.25f, 260.4f}, {14.42f, 354.0f}, 3.5f);
  roller->setVisible(true);
  stage_bar.bar()->setPercentage(100.0f);
  endStage({.next = ForkWaits1,
            .state = &roller_state_,
            .writes = {{&rolled_pits, 6}},
            .hide = {roller_rolling},
            .loop = &roller_.loop(),
            .out = {{{roller},
                     sequence(eased(0.5f, kRollerBack), delay(0.5f),
                              spawn(eased(0.5f, {1500.0f, 277.2f}), sound("tool_fly_back.mp3"))),
                     0.5f},
                    {{roller_rolling},
                     sequence(eased(0.5f, kRollerBack), delay(0.5f), eased(0.5f, {1500.0f, 277.2f})),
                     0.5f}},
            .own = [this] { barDownAndEmpty(); },
            .in = {{{fork_thumb}, spawn(moveTo(1.0f, kForkThumbAt), sound("panel_come.mp3")), 2.5f},
                   {{fork}, moveTo(1.0f, kForkAt), 2.5f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 3.6f}}});
}

int garden_view::furrowWaiting() const {
  for (int j = 0; j < 3; ++j)
    if (roller_state_ == kFurrows[j].waits || roller_state_ == kFurrows[j].carried ||
        roller_state_ == kFurrows[j].drawing)
      return j;
  return 0;
}

// The carried fork reaches its furrow's start, and is set on its rail (it draws on this move).
void garden_view::forkToStart(Vec2 p) {
  const int j = furrowWaiting();
  const Furrow& furrow = kFurrows[j];
  if (!hits(hit_sprite, furrow.entry[0]) && !hits(hit_sprite, furrow.entry[1])) return;
  furrow_lines[j]->setVisible(false);
  fork->setPosition(furrow.railStart);
  roller_state_ = furrow.drawing;
  if (fork_dust) fork_dust->setVisible(true);
  startFurrow(j);
}

// Furrow j's marks, every 20 from its first: each taken in turn, one a move, raising the furrow's
// bar by 2, or by 7 once the mark after it stands at 900 or past; the fork's loop wakes at each.
void garden_view::startFurrow(int j) {
  furrowing_.bind({.wakes = common::LoopWake::EachPatch, .onePatch = true},
                  std::vector<Node*>(kMarks), furrow_bars[j], nullptr, &fork_.loop());
  furrowing_.takesInTurn([this](size_t i) { return i == 0 || furrowing_.taken(i - 1); });
  furrowing_.sharesBy([j](size_t i) { return markAt(kFurrows[j], i + 1) >= 900.0f ? 7.0 : 2.0; });
}

void garden_view::furrow(Vec2 p) { drawFurrow(furrowWaiting(), p); }

// The fork on its rail (where fork_on_rail_ keeps it): the next mark taken once the finger
// reaches it, the fork's mark moved on to the one after.
void garden_view::drawFurrow(int j, Vec2 p) {
  const Furrow& furrow = kFurrows[j];
  furrowing_.meetWhen([&furrow, p](size_t i) { return p.x >= markAt(furrow, i); });
  furrowing_.takeEach(
      [this, &furrow](size_t i) { fork_mark->setPosition({markAt(furrow, i + 1), furrow.markY}); });
  if (furrow_bars[j]->getPercentage() >= furrow.doneAt) endFurrow(j);
}

void garden_view::endFurrow(int j) {
  const Furrow& furrow = kFurrows[j];
  pathHintAfter(furrow.hintFrom, furrow.hintTo, furrow.hintAfter);
  if (furrow.next != FurrowsDone) fork_mark->setPosition({93.75f, 275.4f});
  furrow_bars[j]->setPercentage(100.0f);
  endStage(furrowEnd(furrow));
}

// A furrow's end: its burst and the praise, the fork back on its thumb; after the last, the fork
// and its thumb go and the plate brings the seed bag.
common::StageEnd garden_view::furrowEnd(const Furrow& furrow) {
  const Vec2 burstAt = furrow.endParticleAt;
  common::StageEnd row{.next = furrow.next,
                       .state = &roller_state_,
                       .hide = {fork_dust},
                       .loop = &fork_.loop(),
                       .out = {{{fork}, sequence(eased(0.5f, kForkAt), hide()), 0.5f},
                               {{fork_thumb}, show(), 1.0f}},
                       .own = [this, burstAt] { furrowBurst(burstAt); },
                       .sounds = {"brellan_particle.mp3"},
                       .later = {{ENGINE_SEL(FramedActivity::appreciate_sound), 0.1f},
                                 {ENGINE_SEL(TollivanFrame::touch_manage), 1.1f}}};
  if (furrow.next != FurrowsDone) return row;
  row.writes = {{&seed_state_, SeedBagWaits}};
  row.out = {{{fork}, sequence(eased(0.5f, kForkAt), hide(), moveTo(0.5f, {1500.0f, 226.8f})), 0.5f},
             {{fork_thumb},
              sequence(show(), delay(0.5f),
                       spawn(eased(0.5f, {1500.0f, 303.6f}), sound("tool_fly_back.mp3"))),
              1.0f}};
  row.own = [this, burstAt] {
    furrowBurst(burstAt);
    tool_plate->setLocalZOrder(2);
    stage_bar.slideIn(2.0f);
  };
  row.in = {{{tool_plate}, common::plateIn(kPlateLow), 2.0f},
            {{seed_bag_thumb}, common::ontoPlate(kSeedBagThumbAt), 2.0f},
            {{seed_bag, seed_bag_pouring}, common::ontoPlate(kSeedBagAt), 2.0f}};
  row.later.back().delay = 3.1f;
  return row;
}

void garden_view::furrowBurst(Vec2 at) {
  if (auto* burst = common::spawnParticle(this, "brellan_Dressup_Back_5.plist", at, 1.0f, 10))
    burst->setDuration(0.5f);
}

// ================================ sowing, watering, time-lapse ================================

void garden_view::sow(Vec2) {
  if (!seed_pour_playing) {
    seed_bag_.loop().resume();
    seed_pour_playing = true;
  }
  sowing_.takeEach([this](size_t i) {
    seed_bag_pouring->setVisible(true);
    seed_bag->setVisible(false);
    fork_mark->stopAllActions();
    fork_mark->setVisible(false);
    seed_spots[i]->runAction(fadeIn(0.5f));
  });
  if (barPercent() >= kSownAt) endSowing();
}

// The bar's way out at the roller's and the sowing's ends: below where it waited, with the sound
// (if any) as it starts, emptied once out.
void garden_view::barDownAndEmpty(const char* file) {
  engine::ActionPtr out = eased(0.5f, {-100.0f, 451.2f});
  if (file) out = spawn(std::move(out), sound(file));
  stage_bar.panel()->runAction(delayed(1.0f, std::move(out), call([this] { stage_bar.empty(); })));
}

// The seed bag goes with the plate; the plate brings the first sprinkler.
void garden_view::endSowing() {
  pathHintAfter({827.493f, 57.6f}, {429.07f, 274.8f}, 3.5f);
  appreciateAfter(0.1f);
  engine::AudioEngine::stopAll();
  seed_pour_playing = false;
  seed_bag->setVisible(true);
  lower_plate_.show();
  endStage({.next = Sprinkler1Waits,
            .state = &seed_state_,
            .hide = {seed_bag_pouring},
            .loop = &seed_bag_.loop(),
            .out = {{{tool_plate}, common::plateOut(kPlateLowOut), 1.5f},
                    {{seed_bag, seed_bag_pouring},
                     sequence(moveTo(0.5f, kSeedBagAt), hide(), delay(0.5f),
                              eased(0.5f, {1500.0f, 132.0f})),
                     0.5f},
                    {{seed_bag_thumb}, common::thumbOffPlate(0.5f, kPlateLowOut), 1.0f}},
            .own = [this] { barDownAndEmpty("tool_fly_back.mp3"); },
            .in = {{{tool_plate}, common::plateIn(kPlateLow), 2.5f},
                   {{sprinkler_thumbs[0]}, common::ontoPlate(kSprinklerThumbAt), 2.5f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 3.6f}}});
}

// A sprinkler set: its thumb jumps onto it and shrinks, the plate goes; the first brings the second.
void garden_view::placeSprinkler(int n) {
  const bool first = n == 0;
  if (first)
    pathHintAfter({827.493f, 57.6f}, {407.437f, 134.4f}, 3.0f);
  else
    swayHint({102.76f, 332.4f}, {88.338f, 331.2f}, 1.5f);
  const Vec2 at = sprinklers[n]->getPosition();
  common::StageEnd row{
      .next = first ? Sprinkler2Waits : Handle1Waits,
      .state = &seed_state_,
      .out = {{{sprinkler_thumbs[n]}, spawn(jumpTo(0.5f, at, first ? 100.0f : 50.0f, 1), scaleTo(0.5f, 0.0f))},
              {{tool_plate}, common::plateOut(kPlateLowOut), 1.0f}},
      .own = [this] { lower_plate_.show(); },
      .sounds = {"panel_come.mp3"},
      .shown = {sprinklers[n], sprinkler_handles[n]},
      .shownAfter = 0.5f,
      .later = {{ENGINE_SEL(FramedActivity::appreciate_sound), 0.5f},
                {ENGINE_SEL(TollivanFrame::touch_manage), first ? 3.1f : 1.6f}}};
  if (first)
    row.in = {{{tool_plate}, common::plateIn(kPlateLow), 2.0f},
              {{sprinkler_thumbs[1]}, common::ontoPlate(kSprinklerThumbAt), 2.0f}};
  endStage(row);
}

void garden_view::openHandle1(Vec2 p) {
  if (!hits(sprinkler_handles[0], p)) return;
  openHandle(0);
  endThisTouch();
}

void garden_view::openHandle2(Vec2 p) {
  if (hits(sprinkler_handles[1], p)) openHandle(1);
}

// A handle opened: the click, its water runs and its spots' seeds fade; the first starts the
// shower's loop, the second passes the day.
void garden_view::openHandle(int handle) {
  const bool first = handle == 0;
  if (first)
    swayHint({735.549f, 160.8f}, {721.127f, 159.6f}, 1.0f);
  else
    hideHint();
  playOnce("button_touch.mp3");
  const HandleRow& opened = kHandles[handle];
  endStage({.next = opened.next,
            .state = &seed_state_,
            .out = {{std::span(seed_spots).subspan(opened.firstSpot, opened.spots), fadeOut(1.0f)}},
            .own = [this, handle, first] {
              for (int k : kHandleWater[handle])
                if (shower_particles[k]) shower_particles[k]->setVisible(true);
              lockTouches();
              if (first) engine::AudioEngine::play2d("brellan_shower_farming.mp3", true, 1.0f);
            },
            .later = {first ? common::LaterMember{ENGINE_SEL(TollivanFrame::touch_manage), 1.1f}
                            : common::LaterMember{ENGINE_SEL(garden_view::watch_come), 0.6f}}});
}

// The water runs for a day under the clock; the plate brings the trowel for the planting.
void garden_view::watch_come(float) {
  swayHint(kTrowelTapHint[0], kTrowelTapHint[1], 11.0f);
  time_lapse_shade->setVisible(true);
  trowel_thumb->setLocalZOrder(3);
  trowel->setLocalZOrder(3);
  endStage({.next = PlantTrowelWaits,
            .state = &plant_state_,
            .own = [this] { runTimeLapse(); },
            .in = plantTrowelComes(10.0f),
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 11.1f}}});
}

// The clock swings in and turns a day while the water runs, then everything of the day goes.
void garden_view::runTimeLapse() {
  engine::Layer* clock = clock_layer;
  const Vec2 clockIn = clock->getPosition() + Vec2(1000.0f, 0.0f);
  runAction(delayed(1.0f, sound("whoosh.mp3")));
  clock->runAction(delayed(1.0f, spawn(easeBackOut(moveTo(0.7f, clockIn)), scaleTo(0.3f, 1.0f))));
  for (Node* faded : {static_cast<Node*>(furrow_bars[0]), static_cast<Node*>(furrow_bars[1]),
                      static_cast<Node*>(furrow_bars[2])})
    faded->runAction(delayed(1.0f, fadeOut(6.0f)));
  for (Sprite* patch : roller_clay) patch->runAction(delayed(1.0f, fadeOut(6.0f)));
  common::LoopSound* tick = &clock_tick_sound;
  runAction(delayed(1.2f, call([tick] { tick->start("NFF-clock-tick.mp3", false); })));
  clock_hour_hand->runAction(delayed(1.2f, repeat(rotateBy(3.0f, 35.0f), 2)));
  clock_minute_hand->runAction(delayed(1.2f, repeat(rotateBy(3.0f, 360.0f), 2)));
  clock->runAction(delayed(1.5f, repeatForever(jumpTo(0.3f, {0.0f, 50.0f}, 30.0f, 1))));
  std::array<engine::ParticleSystem*, 12> water = shower_particles;
  runAction(delayed(7.0f, call([water] {
                      for (engine::ParticleSystem* p : water)
                        if (p) p->setVisible(false);
                    })));
  runAction(delayed(7.1f, call([clock, tick] {
                      engine::AudioEngine::stopAll();
                      clock->stopAllActions();
                      tick->stop();
                      clock->runAction(delayed(0.3f, moveTo(0.8f, {-1000.0f, clock->getPositionY()})));
                    })));
  std::vector<Node*> gone{time_lapse_shade, sprinklers[0], sprinklers[1], sprinkler_handles[0],
                          sprinkler_handles[1]};
  runAction(delayed(9.0f, call([gone] {
                      for (Node* n : gone) n->setVisible(false);
                      playOnce("coloring_selected.mp3");
                    })));
}
