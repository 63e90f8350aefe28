// The garden's last stages: three rows ploughed, sown, piped and watered, then the night that
// turns the garden green, and the finish.
#include "home/Garden_CleaningParts.h"

using namespace garden;

namespace {

using Self = Garden_Cleaning;

const Vec2 kPipeLanding[Self::kPipes] = {{512, 350}, {512, 230}, {512, 105}};
// Each pipe keeps the height it was laid at and slides 1500 sideways: the first and third to the
// right, the middle one to the left.
const Vec2 kPipeLeaves[Self::kPipes] = {{2012, 350}, {-988, 230}, {2012, 105}};
// Where each row's ploughing ends: the next row rests, or all are ploughed.
constexpr int kRowDone[Self::kPipes] = {Self::Row2Resting, Self::Row3Resting, Self::RowsPloughed};
// The place in this table is the row: Spot2Waits gives 1.
constexpr int kSpotWaits[Self::kPipes] = {Self::Spot1Waits, Self::Spot2Waits, Self::Spot3Waits};
// 21 seeds over 3 rows make 7 each, stored row after row, so the middle row holds seeds 7 to 13.
constexpr int kSeedsARow = Self::kSeeds / Self::kPipes;

// The plough, the seed box and the pipes go back to a resting step; the hint moves them on.
constexpr ToolRow kPloughTool{.waits = Self::Row1Waits, .stride = Self::Row2Waits - Self::Row1Waits,
                              .count = Self::kPipes, .home = kPloughRest, .backSeconds = 0.4f,
                              .headOffset = Self::kPloughBlade, .pickSound = kPickSound,
                              .pickOrder = PickOrder::ExtrasLoopClick, .backSound = nullptr,
                              .backBy = 2};
// Going back by 2 takes Sowing (56) to SeedBoxArriving (54).
constexpr ToolRow kSeedBoxTool{.waits = Self::SeedBoxWaits, .home = kSeedBoxRest,
                               .backSeconds = 0.4f, .headOffset = Self::kSeedSpout,
                               .pickSound = kPickSound, .pickOrder = PickOrder::ExtrasLoopClick,
                               .backSound = nullptr, .backBy = 2};
// The three pipes differ only in their waiting step. A pipe let go on the way goes back from held
// to arriving, for the first one from 61 to 59.
constexpr ToolRow pipeTool(int waits) {
  return {.waits = waits, .home = kPipeRest, .backSeconds = 0.4f, .headArrives = true,
          .pickSound = kPickSound, .backSound = nullptr, .backBy = 2};
}
constexpr ToolRow kPipeTools[Self::kPipes] = {
    pipeTool(Self::Pipe1Waits), pipeTool(Self::Pipe2Waits), pipeTool(Self::Pipe3Waits)};

}  // namespace

void Garden_Cleaning::bindPlantingTools() {
  // One plough serves three rows: its waiting steps are 44, 47 and 50, three apart, and stage()
  // tells which of them it is in. That number picks the bar and the height below.
  bindTool(plough_, kPloughTool, Farming_Tool);
  plough_.carriesBeside(Dust_Particle, kPloughBlade);
  plough_.onPick([this] {
    Tool_Sound_Id.start("brellan_farming.mp3", true);
    // Bound anew at each pick because the bar depends on the row. The patch to rub is the hint
    // hand itself, so wherever the hand is moved is where the blade has to go next.
    furrow_.bind({.kind = common::RubKind::Count, .loopWakes = true}, {hint_.node()},
                 Farming_Line[size_t(plough_.stage())], Hit_Sprite, &Tool_Sound_Id);
    // The furrow grows while the blade meets the hint hand with the finger at or past it (faster
    // near the row's end), and the hand then waits a step further on.
    furrow_.sharesBy([this](size_t) {
      // A plough still short of the hand earns nothing. From 38 in steps of 20 the hand reaches
      // 878, where 898 is below 900 and the share is still 2; from 898 on it is 7. That makes 43
      // shares of 2, or 86, and two of 7 to reach 100.
      if (plough_.node()->getPositionX() < Plough_X) return 0.0;
      return Plough_X + 20.0f < 900.0f ? 2.0 : 7.0;
    });
  });
  furrow_.onGiveWay([this](size_t) {
    // The hand goes 20 ahead and back to the row's own height. Plough_X and Plough_Y remember this
    // place after a release.
    Plough_X += 20.0f;
    Plough_Y = kRowY[plough_.stage()];
    hint_.stopAt({Plough_X, Plough_Y});
  });
  plough_.onRelease([this] {
    Rub_Sound_On = false;
    park(Hit_Sprite);
    Dust_Particle->setVisible(false);
    // Once the hand has been met, the place reached is kept, so the row goes on from there when
    // the plough is taken again.
    if (!Pointer_Met) {
      Plough_X = kRowStart.x;
      Plough_Y = kRowY[plough_.stage()];
    }
    letGo(0.2f);
  });

  bindTool(seedBox_, kSeedBoxTool, Seed_Box);
  // Twenty seeds give 95.238 and the twenty-first 99.9999, so the test for 99 in pourSeeds passes
  // with the last seed although the bar never reaches a full 100.
  seeds_.bind({.share = 4.7619}, {Seed_Sprite.begin(), Seed_Sprite.end()}, Progress_Bar, &seedBox_);
  seedBox_.onPick([this] {
    Rub_Sound_Id.start("brellan_pour_seeds.mp3", true);
  });
  // Undoes what pourSeeds sets on each move, the tilt and the falling seeds, so the box travels
  // home upright.
  seedBox_.onRelease([this] {
    Rub_Sound_On = false;
    Seed_Pour_Particle->setVisible(false);
    Seed_Box->setRotation(0.0f);
    park(Hit_Sprite);
    letGo(0.2f);
  });

  common::HeldTool* pipes[kPipes] = {&pipe1_, &pipe2_, &pipe3_};
  for (int k = 0; k < kPipes; ++k) {
    common::HeldTool& pipe = *pipes[k];
    engine::Sprite* piece = Pipe_Piece[k];
    bindTool(pipe, kPipeTools[k], piece);
    // The target is the hint hand's node, so the hand has to stand at this pipe's place while the
    // pipe is held. The row is captured by value because the callback runs long after the loop has
    // ended.
    pipe.arrivesAt({hint_.node()}, [this, k](int) { layPipe(k); });
    pipe.onPick([this, piece] {
      Hit_Sprite->setScale(0.4f);
      piece->setTexture("use_paip.png");
    });
    pipe.onRelease([this, piece] {
      park(Hit_Sprite);
      piece->setTexture("panel_paip.png");
      letGo(0.2f);
    });
  }
}

// ---- ploughing ----

void Garden_Cleaning::meetPointer(bool met) {
  Pointer_Met = met;
  hint_.setOpacity(met ? kPointerMet : kPointerUnmet);
}

void Garden_Cleaning::dotLineHint(int row) {
  // The guide's animation repeats without end, so the old one is stopped first; otherwise two
  // would pull at the same scale.
  Farmer_Dot_Line->stopAllActions();
  Farmer_Dot_Line->setPosition(kGuideAt[row]);
  // The line grows from its anchor along x only, holds, collapses and pauses, about one second a
  // round.
  Farmer_Dot_Line->runAction(repeatForever(sequence(scaleTo(0.5f, 1.0f, 1.0f), delay(0.2f),
                                                    scaleTo(0.01f, 0.0f, 1.0f), delay(0.3f))));
}

// The plough follows the finger (the tool does, with its blade and dust); the hint hand the blade
// meets stays hidden, and the furrow grows as its rub says.
void Garden_Cleaning::plough(Vec2) {
  const int row = plough_.stage();
  Dust_Particle->setVisible(true);
  furrow_.rub();
  if (furrow_.met() > 0) {
    meetPointer(true);
    hint_.hide();
    // Stopped before the scale is set to zero, or the running animation would bring the line back
    // on the next frame.
    Farmer_Dot_Line->stopAllActions();
    Farmer_Dot_Line->setScale(0.0f);
  }
  // 99 is enough to end the row, which spares the last share from having to add up exactly;
  // rowDone then sets the full 100.
  if (Farming_Line[row]->getPercentage() >= 99.0f) rowDone(row);
}

// Ends a row. The first two send the plough home and arm the hint for the next row; the third
// falls through to the stage's end. The step is written first, so endStage below needs no next
// step.
void Garden_Cleaning::rowDone(int row) {
  step_ = kRowDone[row];
  Dust_Particle->setVisible(false);
  Farming_Line[row]->setPercentage(100.0f);
  // The next row starts unmet, so a release before its first contact puts the hand at that row's
  // start.
  meetPointer(false);
  if (row < kPipes - 1) {
    Farming_Tool->runAction(moveTo(0.2f, kPloughRest));
    Tool_Sound_Id.pause();
    stepSparkle(kSparkleList, kScreenCentre);
    Plough_X = kRowStart.x;
    Plough_Y = kRowY[row + 1];
    // The plough needs 0.2 seconds to get home; the hint comes at 0.4, when it is at rest and the
    // new row's start is already set.
    scheduleOnce(ENGINE_SEL(Self::Hand_Hint), 0.4f);
    return;
  }
  Tool_Sound_Id.pause();
  engine::AudioEngine::stopAll();
  // The plough is home at 0.3 seconds, waits, and leaves at 0.8 with its sound at 0.9. Tool_End
  // comes at 1.0, while it is still sliding out.
  endStage({.out = {{{Farming_Tool},
                     sequence(moveTo(0.3f, kPloughRest), delay(0.5f), easeBackIn(moveTo(0.8f, {1788, 313})))}},
            .own = [this] { playLater(kToolGoSound, 0.9f); },
            .later = {{ENGINE_SEL(Self::Tool_End), 1.0f}}});
}

// ---- sowing ----

// The seed box follows the finger (the tool does, with its spout), tipped; each seed the spout
// meets fades in and fills the bar (from empty: only the last seed fills it).
void Garden_Cleaning::pourSeeds(Vec2) {
  Hit_Sprite->setScale(1.0f, 1.4f);
  Seed_Box->setRotation(-75.0f);
  Seed_Pour_Particle->setVisible(true);
  // Moves come many times a second; the flag resumes the loop once for each hold of the box.
  if (!Rub_Sound_On) {
    Rub_Sound_On = true;
    Rub_Sound_Id.resume();
  }
  seeds_.takeEach([this](size_t i) {
    hint_.hide();
    Seed_Sprite[i]->runAction(fadeIn(0.5f));
  });
  if (Progress_Bar->getPercentage() >= 99.0f) allSown();
}

// The finger is still down here, so the tilt is undone before the box goes home. The box and the
// progress panel both start to leave at 1.0 second, and Tool_End follows at 1.2.
void Garden_Cleaning::allSown() {
  engine::AudioEngine::stopAll();
  Rub_Sound_On = false;
  Seed_Box->setRotation(0.0f);
  endStage({.next = AllSown,
            .hide = {Seed_Pour_Particle},
            .out = {{{Seed_Box},
                     sequence(moveTo(0.5f, kSeedBoxRest), delay(0.5f), easeBackIn(moveTo(0.8f, {1640, 115})))},
                    {{Progress_Panel}, easeBackIn(moveTo(0.8f, {1773.521301f, 442.400299f})), 1.0f}},
            .own = [this] { playLater(kToolGoSound, 1.1f); },
            .later = {{ENGINE_SEL(Self::Tool_End), 1.2f}}});
}

// ---- the pipes ----

void Garden_Cleaning::layPipe(int k) {
  // The stop comes before endStage, which plays the landing sound.
  engine::AudioEngine::stopAll();
  hint_.hide();
  // Each held step is followed by its placed step, for example 66 by 67, so one body serves all
  // three pipes. The jump takes 0.5 seconds and Tool_End waits 0.7.
  endStage({.next = step_ + 1,
            .out = {{{Pipe_Piece[k]}, jumpTo(0.5f, kPipeLanding[k], 40.0f, 1)}},
            .sounds = {"category_selection_1.mp3"},
            .later = {{ENGINE_SEL(Self::Tool_End), 0.7f}}});
}

// ---- watering ----

void Garden_Cleaning::turnOnSprinkler(Vec2 p) {
  if (!hits(Hit_Sprite, p)) return;
  // Read before the step moves on: at 76 this gives row 1, while 77 is not in the table and would
  // give -1, which the indexes below cannot take. The handler may therefore run only in the three
  // waiting steps.
  const int row = indexIn(kSpotWaits, step_);
  hint_.hide();
  step_ = step_ + 1;
  playOnce(kPickSound);
  for (int i = kSeedsARow * row; i < kSeedsARow * (row + 1); ++i)
    Seed_Sprite[i]->runAction(fadeOut(1.0f));
  // The nine jets are stored three to a side, one for each row, so row 1 turns on jets 1, 4 and 7.
  for (int side = 0; side < 3; ++side) Shower_Particle[3 * side + row]->setVisible(true);
  if (row == kPipes - 1) Hit_Sprite->setScale(0.4f);
  // This loop's id is not kept, so it cannot be stopped by itself; the stopAll in morningCall ends
  // it at the latest.
  engine::AudioEngine::play2d("brellan_shower_farming.mp3", true, 1.0f);
  if (row < kPipes - 1)
    scheduleOnce(ENGINE_SEL(Self::Hand_Hint), 0.5f);
  else
    scheduleOnce(ENGINE_SEL(Self::Tool_End), 1.0f);
}

// ---- the night ----

void Garden_Cleaning::clockParts(const std::function<void(engine::Sprite*)>& each) {
  // The four pictures form one clock and have to get the same action; a part that is null is
  // passed over.
  for (engine::Sprite* part : {Clock_Body, Clock_Hour_Hand, Clock_Minute_Hand, Clock_Cap})
    if (part) each(part);
}

// The night's timeline: each Tool_Come moves it on and arms the next call.
void Garden_Cleaning::clockComes() {
  step_ = NightFalls;
  playLater(kToolComeSound, 0.1f);
  clockParts([](engine::Sprite* part) { part->runAction(easeBackOut(moveTo(0.8f, kClockIn))); });
  scheduleOnce(ENGINE_SEL(Self::Tool_Come), 1.3f);
}

void Garden_Cleaning::nightFalls() {
  step_ = ClockStarts;
  Yellow_Garden->setOpacity(0);
  Yellow_Cut_Garden->setOpacity(0);
  Garden_Wall->setTexture("night_view_bg.png");
  // Made clear here so that the fade in clockStarts begins from nothing.
  Night_Dark_Light->setOpacity(0);
  clockParts([](engine::Sprite* part) {
    part->runAction(repeatForever(sequence(scaleTo(0.3f, 0.9f), scaleTo(0.3f, 1.0f))));
  });
  scheduleOnce(ENGINE_SEL(Self::Tool_Come), 0.1f);
}

// The dark fades in for 6 seconds, holds 0.3 and fades out for 6, which makes the 12.3 of the
// green garden's fade. The next Tool_Come at 12.4 therefore finds both finished; change these
// lengths together.
void Garden_Cleaning::clockStarts() {
  step_ = ClockRunning;
  engine::AudioEngine::play2d("NFF-clock-tick.mp3", true, 1.0f);
  Night_Dark_Light->runAction(sequence(fadeIn(6.0f), delay(0.3f), fadeOut(6.0f)));
  Green_Garden->runAction(fadeIn(12.3f));
  // The dark starts to lift at 6.3, so at 7.0 it is still close to 88 percent and covers the
  // change of the wall's picture.
  runAction(delayed(7.0f, call([this] { morningCall(); })));
  // The minute hand turns 360 degrees while the hour hand turns 30, the twelve to one of a real
  // clock.
  Clock_Minute_Hand->runAction(repeatForever(rotateBy(2.0f, 360.0f)));
  Clock_Hour_Hand->runAction(repeatForever(rotateBy(2.0f, 30.0f)));
  scheduleOnce(ENGINE_SEL(Self::Tool_Come), 12.4f);
}

void Garden_Cleaning::clockLeaves() {
  engine::AudioEngine::stopAll();
  Night_Dark_Light->setOpacity(0);
  Garden_Wall->setLocalZOrder(1);
  Pipe_Piece[0]->setLocalZOrder(1);
  // The pulse from nightFalls can leave the parts anywhere between 0.9 and 1.0, so their size is
  // put back before they leave.
  clockParts([](engine::Sprite* part) { part->setScale(1.0f); });
  endStage({.next = ClockGone,
            .out = {{{Clock_Body, Clock_Hour_Hand, Clock_Minute_Hand, Clock_Cap},
                     easeBackIn(moveTo(0.8f, kClockOut)),
                     0.5f,
                     true}},
            .own = [this] { playLater(kToolGoSound, 0.6f); },
            .later = {{ENGINE_SEL(Self::Tool_End), 0.5f}}});
}

// The pipes leave half a second apart, at 1.0, 1.5 and 2.0 seconds, each with its sound 0.1 later.
// The last is out at 2.8, and Tool_End follows at 2.9.
void Garden_Cleaning::pipesLeave() {
  common::StageEnd row{.next = Finish, .later = {{ENGINE_SEL(Self::Tool_End), 2.9f}}};
  for (int k = 0; k < kPipes; ++k)
    row.out.push_back({{Pipe_Piece[k]}, easeBackIn(moveTo(0.8f, kPipeLeaves[k])), 1.0f + 0.5f * float(k)});
  row.own = [this] {
    for (int k = 0; k < kPipes; ++k) playLater(kToolGoSound, 1.0f + 0.5f * float(k) + 0.1f);
  };
  endStage(row);
}

// The morning: the sprinklers stop with every sound, the clock ticks on, the wall is day again.
void Garden_Cleaning::morningCall() {
  // Silences the ticking as well, which is why the clock's loop is started again below.
  engine::AudioEngine::stopAll();
  for (engine::ParticleSystem* jet : Shower_Particle) hideNode(jet);
  engine::AudioEngine::play2d("NFF-clock-tick.mp3", true, 1.0f);
  Garden_Wall->setTexture("garden_wall.png");
}

void Garden_Cleaning::finishGarden() {
  endStage({.next = Finished,
            .own =
                [this] {
                  for (engine::Sprite* item : Decoration_Item)
                    if (item) item->setVisible(true);
                  common::spawnParticle(this, "Quorvin_Wobbet_Fullscreen.plist", kScreenCentre, 1.0f, kSparkleZ);
                  // A duration of -1 makes the emitter run without end, so this burst goes on
                  // until the scene is left. The check covers a spawn that returns no particle.
                  if (engine::ParticleSystem* burst =
                          common::spawnParticle(this, "full_screen.plist", kScreenCentre, 1.0f, kSparkleZ))
                    burst->setDuration(-1.0f);
                },
            .sounds = {kParticleSound, "brellan_cheer.mp3"},
            .later = {{ENGINE_SEL(Self::Expression_Sound), 0.0f}}});
}
