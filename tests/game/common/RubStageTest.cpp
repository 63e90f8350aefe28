// Rub stages: fade, grow, shrink, count, deepen and rise, and the full-bar latch; patch by patch
// with a paced sound; each patch taken once; the opacity-step rub.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "game/common/LayerFixture.h"
#include "common/HeldTool.h"
#include "common/Particles.h"
#include "common/RubStage.h"
#include "common/StageBars.h"

namespace {

using commontest::LayerTest;
using engine::Vec2;

TEST_F(LayerTest, RubLowersEveryMetPatchDownToTheFloor) {
  common::StageBars bars;
  bars.build(layer, 1);
  auto* head = box({100, 100}, 20);
  engine::Node* near = box({110, 100}, 40);
  engine::Node* alsoNear = box({90, 105}, 40);
  engine::Node* far = box({400, 400}, 40);
  alsoNear->setOpacity(11);
  common::HeldTool tool;
  tool.bind({}, head);
  common::RubStage stage;
  stage.bind({.kind = common::RubKind::Fade, .bar = 1, .share = 2.0, .floor = 10, .stepDown = 1},
             {near, alsoNear, far}, bars.bar(1), &tool);
  EXPECT_EQ(stage.rub(), 2);
  EXPECT_EQ(near->getOpacity(), 254);
  EXPECT_EQ(alsoNear->getOpacity(), 10);
  EXPECT_EQ(far->getOpacity(), 255);
  EXPECT_FLOAT_EQ(bars.bar(1)->getPercentage(), 4.0f);
  EXPECT_EQ(stage.rub(), 1);  // 10 is the floor
  EXPECT_EQ(stage.takeWiped(), (std::vector<size_t>{1}));
  EXPECT_EQ(alsoNear->getOpacity(), 11);  // parked just above the floor, so it goes once
  EXPECT_EQ(alsoNear->getPosition(), common::kParked);
  EXPECT_TRUE(stage.takeWiped().empty());
}

// Foam grows under the tool, once per sprite; the first contact of a hold starts the rub sound,
// which the empty endless action on the tool marks as started.
TEST_F(LayerTest, GrowAndShrinkTurnEachPatchOnceAndTheLatchEndsTheStageOnce) {
  common::StageBars bars;
  bars.build(layer, 2);
  auto* sponge = box({100, 100}, 40);
  std::vector<engine::Node*> foam = {box({100, 100}, 20), box({110, 110}, 20), box({500, 500}, 20)};
  for (engine::Node* f : foam) f->setScale(0.0f);
  common::HeldTool tool;
  tool.bind({}, sponge);
  common::RubStage grow;
  grow.bind({.kind = common::RubKind::Grow, .bar = 1, .share = 50.0, .contactLoop = "bubbleek.mp3"},
            foam, bars.bar(1), &tool);
  EXPECT_FALSE(grow.latchFull());
  EXPECT_EQ(grow.rub(), 2);  // a grown-out sprite is still met at its point
  EXPECT_EQ(plays("bubbleek.mp3"), 1u);
  EXPECT_EQ(foam[0]->getScale(), 1.0f);
  EXPECT_EQ(foam[2]->getScale(), 0.0f);
  EXPECT_EQ(grow.rub(), 0);  // grown once
  EXPECT_EQ(plays("bubbleek.mp3"), 1u);
  EXPECT_TRUE(grow.latchFull());
  EXPECT_EQ(bars.bar(1)->getPercentage(), 99.0f);
  EXPECT_FALSE(grow.latchFull());

  common::RubStage shrink;
  shrink.bind({.kind = common::RubKind::Shrink, .bar = 2, .share = 1.0}, foam, bars.bar(2), &tool);
  EXPECT_EQ(shrink.rub(), 2);
  EXPECT_EQ(foam[1]->getScale(), 0.0f);
  EXPECT_FLOAT_EQ(bars.bar(2)->getPercentage(), 2.0f);
}

// A patch that reaches the floor stays where it is until the tool meets it again; only then is
// it wiped, to the row's opacity.
TEST_F(LayerTest, AWipeOnContactWaitsForTheNextTouchAtTheFloor) {
  common::StageBars bars;
  bars.build(layer, 1);
  auto* head = box({100, 100}, 20);
  engine::Node* fire = box({100, 100}, 20);
  engine::Node* other = box({400, 400}, 20);
  fire->setOpacity(36);
  other->setOpacity(5);  // at the floor, but never met
  common::HeldTool tool;
  tool.bind({}, head);
  common::RubStage stage;
  stage.bind({.bar = 1, .share = 1.0, .floor = 20, .stepDown = 16, .wipedOnContact = true,
              .wipedOpacity = 0},
             {fire, other}, bars.bar(1), &tool);
  EXPECT_EQ(stage.rub(), 1);
  EXPECT_EQ(fire->getOpacity(), 20);
  EXPECT_TRUE(stage.takeWiped().empty());  // not yet: it is put out by the next touch
  EXPECT_EQ(stage.rub(), 0);
  EXPECT_EQ(stage.takeWiped(), (std::vector<size_t>{0}));
  EXPECT_EQ(fire->getOpacity(), 0);
  EXPECT_EQ(fire->getPosition(), common::kParked);
  EXPECT_EQ(other->getOpacity(), 5);
  EXPECT_EQ(stage.rub(), 0);  // parked out of reach
  EXPECT_TRUE(stage.takeWiped().empty());
  EXPECT_FLOAT_EQ(bars.bar(1)->getPercentage(), 1.0f);
}

// A trim lowers each met bar patch by stepDown percent down to the floor, waking the loop for each
// patch, and wipes it at the next contact there: emptied, its actions stopped, parked; its opacity
// stays. Without a wipe on contact a patch goes as soon as it reaches the floor.
TEST_F(LayerTest, ATrimLowersBarPatchesAndCutsThemAtTheFloor) {
  common::StageBars bars;
  bars.build(layer, 1);
  auto* head = box({100, 100}, 20);
  auto grass = [&](float percent) {
    auto* patch = engine::ProgressTimer::create(common::addHitSprite(layer, {}, 1, 1, 0));
    patch->setPercentage(percent);
    patch->setPosition({100, 100});
    patch->runAction(engine::actions::repeatForever(engine::actions::delay(1.0f)));
    layer->addChild(patch);
    return patch;
  };
  engine::ProgressTimer* patches[] = {grass(7.0f), grass(50.0f)};
  common::LoopSound loop;
  loop.start("mowerk.mp3", true);
  common::HeldTool tool;
  tool.bind({}, head);
  common::RubStage lawn;
  lawn.bind({.kind = common::RubKind::Trim, .bar = 1, .share = 1.0, .floor = 5, .stepDown = 1,
             .wipedOnContact = true, .loopWakes = true, .wakes = common::LoopWake::EachPatch},
            {patches[0], patches[1]}, bars.bar(1), &tool);
  EXPECT_EQ(lawn.rub(), 2);
  EXPECT_EQ(d.count("sound", "resume"), 2u);
  EXPECT_EQ(lawn.rub(), 2);
  EXPECT_FLOAT_EQ(patches[0]->getPercentage(), 5.0f);
  EXPECT_TRUE(lawn.takeWiped().empty());  // at the floor: cut at the next contact
  EXPECT_EQ(lawn.rub(), 1);
  EXPECT_EQ(lawn.takeWiped(), (std::vector<size_t>{0}));
  EXPECT_FLOAT_EQ(patches[0]->getPercentage(), 0.0f);
  EXPECT_EQ(patches[0]->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(patches[0]->getPosition(), common::kParked);
  EXPECT_EQ(patches[0]->getOpacity(), 255);
  EXPECT_FLOAT_EQ(patches[1]->getPercentage(), 47.0f);
  EXPECT_FLOAT_EQ(bars.bar(1)->getPercentage(), 5.0f);
  lawn.bind({.kind = common::RubKind::Trim, .floor = 46}, {patches[1]}, nullptr, &tool);
  lawn.rub();
  EXPECT_EQ(lawn.takeWiped(), (std::vector<size_t>{0}));
  EXPECT_EQ(patches[1]->getPosition(), common::kParked);
}

// A spray soaks each stain it meets by stepUp until the ceiling.
TEST_F(LayerTest, DeepenRaisesTheOpacityUpToTheCeiling) {
  common::StageBars bars;
  bars.build(layer, 1);
  auto* aim = box({100, 100}, 20);
  engine::Node* stain = box({100, 100}, 40);
  stain->setOpacity(243);
  common::HeldTool tool;
  tool.bind({}, aim);
  common::RubStage stage;
  stage.bind({.kind = common::RubKind::Deepen, .bar = 1, .share = 0.5, .stepUp = 1, .ceiling = 245},
             {stain}, bars.bar(1), &tool);
  EXPECT_EQ(stage.rub(), 1);
  EXPECT_EQ(stage.rub(), 1);
  EXPECT_EQ(stage.rub(), 0);
  EXPECT_EQ(stain->getOpacity(), 245);
  EXPECT_FLOAT_EQ(bars.bar(1)->getPercentage(), 1.0f);
  EXPECT_TRUE(stage.takeWiped().empty());
}

// Each patch that gives way is handed on after its share is on the bar; a patch at its ceiling or
// out of reach is not.
TEST_F(LayerTest, EachPatchThatGivesWayIsHandedOnAfterItsShare) {
  common::StageBars bars;
  bars.build(layer, 1);
  auto* aim = box({100, 100}, 20);
  std::vector<engine::Node*> stains = {box({100, 100}, 40), box({105, 100}, 40),
                                       box({400, 400}, 40)};
  stains[0]->setOpacity(0);
  stains[1]->setOpacity(249);
  common::HeldTool tool;
  tool.bind({}, aim);
  common::RubStage stage;
  stage.bind({.kind = common::RubKind::Deepen, .bar = 1, .share = 2.0, .stepUp = 3, .ceiling = 250},
             stains, bars.bar(1), &tool);
  std::vector<std::pair<size_t, float>> handed;
  stage.onGiveWay([&](size_t k) { handed.emplace_back(k, bars.bar(1)->getPercentage()); });
  EXPECT_EQ(stage.rub(), 2);
  EXPECT_EQ(stage.rub(), 1);  // the second is past its ceiling
  using Handed = std::vector<std::pair<size_t, float>>;
  EXPECT_EQ(handed, (Handed{{0, 2.0f}, {1, 4.0f}, {0, 6.0f}}));
  EXPECT_EQ(stains[1]->getOpacity(), 252);
}

// A rub that the scene ends itself is spent only once no patch gives way any more, met or not.
TEST_F(LayerTest, ARubIsSpentOnlyWhenNoPatchGivesWayAnyMore) {
  auto* head = box({100, 100}, 20);
  engine::Node* near = box({100, 100}, 40);
  engine::Node* far = box({400, 400}, 40);
  near->setOpacity(13);
  far->setOpacity(12);
  common::RubStage fade;
  fade.bind({.kind = common::RubKind::Fade, .floor = 11, .stepDown = 1}, {near, far}, nullptr,
            head, nullptr);
  fade.rub();
  EXPECT_FALSE(fade.spent());
  fade.rub();
  EXPECT_EQ(near->getOpacity(), 11);
  EXPECT_FALSE(fade.spent());  // the far patch is still above its floor
  far->setOpacity(11);
  EXPECT_TRUE(fade.spent());

  engine::Node* layerOnTop = box({100, 100}, 40);
  layerOnTop->setOpacity(241);
  common::RubStage deepen;
  deepen.bind({.kind = common::RubKind::Deepen, .stepUp = 2, .ceiling = 245}, {layerOnTop},
              nullptr, head, nullptr);
  deepen.rub();
  EXPECT_FALSE(deepen.spent());
  deepen.rub();
  EXPECT_EQ(layerOnTop->getOpacity(), 245);
  EXPECT_TRUE(deepen.spent());
}

// One patch is spent on its own while the rub as a whole goes on (a stain soaked through).
TEST_F(LayerTest, APatchIsSpentOnItsOwnOnceItGivesWayNoMore) {
  auto* aim = box({100, 100}, 20);
  std::vector<engine::Node*> stains = {box({100, 100}, 40), box({400, 400}, 40)};
  stains[0]->setOpacity(243);
  stains[1]->setOpacity(100);
  common::RubStage soak;
  soak.bind({.kind = common::RubKind::Deepen, .stepUp = 1, .ceiling = 245}, stains, nullptr, aim,
            nullptr);
  std::vector<bool> spentAsItGaveWay;
  soak.onGiveWay([&](size_t k) { spentAsItGaveWay.push_back(soak.spent(k)); });
  soak.rub();
  soak.rub();
  EXPECT_EQ(spentAsItGaveWay, (std::vector<bool>{false, true}));
  EXPECT_FALSE(soak.spent(1));
  EXPECT_FALSE(soak.spent());
}

// A counting rub fills the bar while its patch is above the floor and leaves the patch as it is;
// its tool's paused loop is not woken.
TEST_F(LayerTest, CountRubFillsTheBarAndLeavesThePatch) {
  common::StageBars bars;
  bars.build(layer, 1);
  auto* nozzle = box({100, 100}, 20);
  engine::Node* dirt = box({100, 100}, 40);
  engine::Node* faint = box({105, 100}, 40);
  faint->setOpacity(10);
  common::HeldTool tool;
  tool.bind({.loop = "sprayk.mp3"}, nozzle);
  int step = 0;
  tool.pick(step, {100, 100});
  common::RubStage spray;
  spray.bind({.kind = common::RubKind::Count, .bar = 1, .share = 1.0, .floor = 10, .latchTo = 98.0f},
             {dirt, faint}, bars.bar(1), &tool);
  for (int i = 0; i < 99; ++i) EXPECT_EQ(spray.rub(), 1);
  EXPECT_EQ(dirt->getOpacity(), 255);
  EXPECT_EQ(faint->getOpacity(), 10);
  EXPECT_FALSE(spray.latchFull());
  spray.rub();
  EXPECT_TRUE(spray.latchFull());
  EXPECT_EQ(bars.bar(1)->getPercentage(), 98.0f);
  EXPECT_TRUE(spray.takeWiped().empty());
  EXPECT_EQ(shelltest::countSound("sprayk.mp3"), 1u);
  EXPECT_EQ(d.count("sound", "resume"), 0u);
}

// The rub loop wakes once in a move that rubbed, once for each patch rubbed, or never.
TEST_F(LayerTest, TheRubLoopWakesAsTheRowSays) {
  common::StageBars bars;
  bars.build(layer, 1);
  auto* head = box({100, 100}, 20);
  engine::Node* clean = box({100, 100}, 40);
  clean->setOpacity(10);  // at the floor: met, never rubbed
  std::vector<engine::Node*> dirt = {box({100, 100}, 40), box({105, 100}, 40), box({400, 400}, 40),
                                     clean};
  common::LoopSound loop;
  loop.start("rubk.mp3", true);
  struct Case {
    common::LoopWake wakes;
    size_t resumes;  // in two moves over the two near patches and the clean one
  };
  for (const Case& c : {Case{common::LoopWake::EachMove, 2}, Case{common::LoopWake::EachPatch, 4},
                        Case{common::LoopWake::Never, 0}, Case{common::LoopWake::EachContact, 6}}) {
    d.clearEvents();
    common::RubStage stage;
    stage.bind({.share = 1.0, .wakes = c.wakes}, dirt, bars.bar(1), head, &loop);
    EXPECT_EQ(stage.rub(), 2);
    EXPECT_EQ(stage.rub(), 2);
    EXPECT_EQ(stage.met(), 3);  // the last move's patches met, the clean one too
    head->setPosition({700, 700});
    EXPECT_EQ(stage.rub(), 0);  // a move that rubs nothing wakes nothing
    EXPECT_EQ(stage.met(), 0);
    head->setPosition({100, 100});
    EXPECT_EQ(d.count("sound", "resume"), c.resumes) << int(c.wakes);
  }
}

// A tool that is no held tool: its hit sprite and loop bound directly. A patch left at opacity 0
// goes once, parked where the row says; a bath deepens, and water rises in scale, where another
// node (the grime) is met, and each wakes the loop.
TEST_F(LayerTest, RubsWithAPlainHeadParkOnceAndRiseThroughAContact) {
  common::StageBars bars;
  bars.build(layer, 1);
  auto* tip = box({100, 100}, 20);
  engine::Node* puddle = box({100, 100}, 40);
  puddle->setOpacity(11);
  common::LoopSound loop;
  loop.start("creamk.mp3", true);
  common::RubStage mop;
  mop.bind({.share = 0.26, .floor = 10, .stepDown = 2, .wipedOpacity = 0, .parkAt = {20000, 29999}},
           {puddle}, bars.bar(1), tip, &loop);
  EXPECT_EQ(mop.rub(), 1);
  EXPECT_EQ(d.count("sound", "resume"), 1u);
  EXPECT_EQ(puddle->getOpacity(), 9);
  EXPECT_EQ(mop.takeWiped(), (std::vector<size_t>{0}));
  EXPECT_EQ(puddle->getOpacity(), 0);
  EXPECT_EQ(puddle->getPosition(), Vec2(20000, 29999));
  EXPECT_TRUE(mop.takeWiped().empty());  // at 0, below the floor, but reported once

  auto* bowl = box({300, 300}, 20);
  engine::Node* grime = box({300, 300}, 40);
  engine::Node* bath = box({600, 600}, 40);
  bath->setOpacity(243);
  common::RubStage pour;
  pour.bind({.kind = common::RubKind::Deepen, .share = 0.79, .stepUp = 2, .ceiling = 245,
             .loopWakes = true},
            {bath}, bars.bar(1), bowl, &loop);
  pour.meetThrough({grime});
  EXPECT_EQ(pour.rub(), 1);
  EXPECT_EQ(bath->getOpacity(), 245);
  EXPECT_EQ(d.count("sound", "resume"), 2u);
  EXPECT_EQ(pour.rub(), 0);  // 245 takes no more
  grime->setPosition({900, 100});
  bath->setOpacity(0);
  EXPECT_EQ(pour.rub(), 0);  // the bath itself is not what the bowl must meet

  // Water rises by its step where the grime is met, up to riseTo.
  engine::Node* water = box({600, 600}, 40);
  water->setScale(0.0f);
  common::RubStage fill;
  fill.bind({.kind = common::RubKind::Rise, .share = 2.0, .loopWakes = true, .riseStep = 0.25f,
             .riseTo = 0.75f},
            {water}, bars.bar(1), bowl, &loop);
  fill.meetThrough({grime});
  EXPECT_EQ(fill.rub(), 0);  // the grime is out of the bowl's reach
  grime->setPosition({300, 300});
  const float bar = bars.bar(1)->getPercentage();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(fill.rub(), 1);
  EXPECT_EQ(water->getScale(), 0.75f);
  EXPECT_EQ(fill.rub(), 0);  // at riseTo it takes no more
  EXPECT_TRUE(fill.spent());
  EXPECT_EQ(d.count("sound", "resume"), 5u);
  EXPECT_FLOAT_EQ(bars.bar(1)->getPercentage(), bar + 6.0f);
}

// Patch by patch: with onePatch only the first open patch met gives way in a move; a rub that
// leaves it at or below wipedAt wipes it where it stands, once; the opacity never wraps below 0;
// each rub is counted in the log (a bind keeps the count, restartCount does not); without
// onePatch every met patch rubs, each handed on right after its own rub and wake.
TEST_F(LayerTest, RubEachWipesInPlaceOnePatchAMoveAndCountsItsRubs) {
  common::StageBars bars;
  bars.build(layer, 1);
  auto* head = box({100, 100}, 20);
  engine::Sprite* first = box({100, 100}, 40);
  engine::Sprite* second = box({105, 100}, 40);
  first->setOpacity(7);
  second->setOpacity(1);
  const common::RubRow row{.share = 0.78f, .floor = 0, .stepDown = 2, .wipedOpacity = 0,
                           .onePatch = true, .wipedAt = 5, .countLog = "rub %d"};
  common::RubStage stage;
  stage.bind(row, {first, second, box({400, 400}, 40)}, bars.bar(1), head, nullptr);
  d.clearEvents();
  std::vector<std::pair<size_t, bool>> rubbed;  // patch, wiped
  const auto note = [&](const common::RubStage::PatchRub& r) { rubbed.push_back({r.patch, r.wiped}); };
  EXPECT_EQ(stage.rubEach(note), 1);
  EXPECT_EQ(first->getOpacity(), 0);  // 5: wiped at once, in place
  EXPECT_EQ(first->getPosition(), Vec2(100, 100));
  EXPECT_EQ(second->getOpacity(), 1);
  EXPECT_EQ(stage.rubEach(note), 1);
  EXPECT_EQ(second->getOpacity(), 0);  // 1 - 2 stops at 0
  EXPECT_EQ(stage.rubEach(note), 0);   // both wiped: nothing is open
  EXPECT_EQ(rubbed, (std::vector<std::pair<size_t, bool>>{{0, true}, {1, true}}));
  EXPECT_FLOAT_EQ(bars.bar(1)->getPercentage(), 0.78f + 0.78f);
  first->setOpacity(255);
  stage.bind(row, {first}, bars.bar(1), head, nullptr);
  stage.rubEach(note);
  stage.restartCount();
  stage.rubEach(note);
  std::vector<std::string> logged;
  for (const auto& e : d.events("log", "\"rub ")) logged.push_back(e.text);
  EXPECT_EQ(logged, (std::vector<std::string>{"\"rub 1\"", "\"rub 2\"", "\"rub 3\"", "\"rub 1\""}));

  common::LoopSound loop;
  loop.start("rubbing_soap.mp3", true);
  for (engine::Sprite* p : {first, second}) p->setOpacity(9);
  common::RubStage every;
  every.bind({.floor = 0, .stepDown = 2, .wipedOpacity = 0, .wakes = common::LoopWake::EachPatch,
              .wipedAt = 5},
             {first, second}, bars.bar(1), head, &loop);
  d.clearEvents();
  std::vector<size_t> resumesSeen;
  EXPECT_EQ(every.rubEach([&](const common::RubStage::PatchRub&) {
              resumesSeen.push_back(d.count("sound", "resume"));
            }),
            2);
  EXPECT_EQ(resumesSeen, (std::vector<size_t>{1, 2}));
}

// Patch by patch the loop also wakes at every patch met, rubbed or spent (EachContact), or at a
// patch rubbed once the tool has missed one since the last wake (AfterMiss: patches met one after
// another wake it once); a patch that could not be made is passed over, neither met nor missed.
TEST_F(LayerTest, RubEachWakesAtEveryContactOrAfterAMiss) {
  auto* head = box({100, 100}, 20);
  engine::Sprite* spent = box({100, 100}, 40);
  std::vector<engine::Node*> dirt = {box({400, 400}, 40), box({105, 100}, 40), nullptr, spent,
                                     box({100, 105}, 40)};
  common::LoopSound loop;
  loop.start("rubk.mp3", true);
  struct Case {
    common::LoopWake wakes;
    size_t resumes;  // in two moves over the near patches
  };
  for (const Case& c : {Case{common::LoopWake::EachContact, 6}, Case{common::LoopWake::AfterMiss, 2},
                        Case{common::LoopWake::EachPatch, 4}}) {
    spent->setOpacity(5);
    d.clearEvents();
    common::RubStage stage;
    stage.bind({.wakes = c.wakes}, dirt, nullptr, head, &loop);
    EXPECT_EQ(stage.rubEach([](const common::RubStage::PatchRub&) {}), 2);
    EXPECT_EQ(stage.rubEach([](const common::RubStage::PatchRub&) {}), 2);
    EXPECT_EQ(d.count("sound", "resume"), c.resumes) << int(c.wakes);
    EXPECT_FALSE(stage.missed());  // the last patch met was rubbed after the wake
    head->setPosition({700, 700});
    stage.rubEach([](const common::RubStage::PatchRub&) {});
    EXPECT_TRUE(stage.missed());
    head->setPosition({100, 100});
  }
}

// The paced sound: a steady rub hears it once per pacedEvery; a stop silences the latest play,
// and a second stop (a release after the rub's end) touches nothing.
TEST_F(LayerTest, APacedRubSoundPlaysAtItsSpacingAndStopsOnce) {
  auto* head = box({100, 100}, 20);
  engine::Sprite* dirt = box({100, 100}, 40);
  common::RubStage stage;
  stage.bind({.floor = 0, .stepDown = 1, .pacedSound = "HS_towel_rub.mp3", .pacedEvery = 0.5f},
             {dirt}, nullptr, head, nullptr);
  stage.paceBy(layer);
  std::vector<bool> sounded;
  const auto note = [&](const common::RubStage::PatchRub& r) { sounded.push_back(r.sounded); };
  stage.rubEach(note);
  d.seconds(0.3f);
  stage.rubEach(note);  // the pacer still waits
  d.seconds(0.3f);
  stage.rubEach(note);
  EXPECT_EQ(sounded, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(plays("HS_towel_rub.mp3"), 2u);
  const int playing = engine::AudioEngine::playingCount();
  stage.stopPacedSound();  // the latest play
  EXPECT_EQ(engine::AudioEngine::playingCount(), playing - 1);
  const int other = engine::AudioEngine::play2d("Entry_SFX.mp3", true);
  stage.stopPacedSound();
  EXPECT_EQ(engine::AudioEngine::getState(other), engine::AudioEngine::State::PLAYING);
}

// An every-contact rub (a floor mopped): a patch steps down while above the floor and is wiped
// where it stands at the next contact, handed on as wiped once; every contact paces the sound, a
// wiped patch's too. The splash restarts on its own spacing, or (splashEvery 0) as the sound plays.
TEST_F(LayerTest, AnEveryContactRubWipesAtTheNextTouchAndPacesItsSplash) {
  auto* head = box({100, 100}, 20);
  engine::Sprite* water = box({100, 100}, 40);
  water->setOpacity(27);
  engine::ParticleSystem* splash = common::addStoppedParticle(layer, "Gen_Park.plist", 1);
  ASSERT_NE(splash, nullptr);
  common::RubStage stage;
  stage.bind({.floor = 24, .stepDown = 2, .wipedOpacity = 0, .pacedSound = "towel_use.mp3",
              .pacedEvery = 2.0f, .everyContact = true, .splashEvery = 0.5f},
             {water}, nullptr, head, nullptr);
  stage.paceBy(layer);
  stage.splashBy(splash);
  std::vector<bool> wiped, splashed;
  const auto rub = [&] {
    splash->stopSystem();
    const int count =
        stage.rubEach([&](const common::RubStage::PatchRub& r) { wiped.push_back(r.wiped); });
    splashed.push_back(splash->isActive());
    return count;
  };
  EXPECT_EQ(rub(), 1);
  EXPECT_EQ(rub(), 1);
  EXPECT_EQ(water->getOpacity(), 23);  // below the floor: not yet wiped
  EXPECT_EQ(rub(), 0);
  EXPECT_EQ(water->getOpacity(), 0);
  EXPECT_EQ(water->getPosition(), Vec2(100, 100));
  d.seconds(0.6f);
  EXPECT_EQ(rub(), 0);  // a contact only
  EXPECT_EQ(wiped, (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(splashed, (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(plays("towel_use.mp3"), 1u);
  d.seconds(2.0f);
  rub();
  EXPECT_EQ(plays("towel_use.mp3"), 2u);  // the wiped patch still paces it
  EXPECT_EQ(wiped.back(), false);

  engine::Sprite* stain = box({100, 100}, 40);
  common::RubStage sounded;
  sounded.bind({.floor = 24, .stepDown = 2, .pacedSound = "Water_Mob.mp3", .pacedEvery = 2.0f,
                .everyContact = true},
               {stain}, nullptr, head, nullptr);
  sounded.paceBy(box({0, 0}, 1));
  sounded.splashBy(splash);
  splashed.clear();
  for (int i = 0; i < 2; ++i) {
    splash->stopSystem();
    sounded.rubEach([](const common::RubStage::PatchRub&) {});
    splashed.push_back(splash->isActive());
  }
  EXPECT_EQ(splashed, (std::vector<bool>{true, false}));
}

// The opacity-step rub: a raise counts while below 245 and finishes at 255; a lower counts while
// above its floor and finishes at 0 once at its end value; each met spot adds its share; a finished
// spot is never rubbed again.
TEST_F(LayerTest, SpotRubRaisesOrLowersEachMetSpotAndFinishesItOnce) {
  common::StageBars bars;
  bars.build(layer, 1);
  engine::Sprite* tester = box({100, 100}, 20);
  engine::Sprite* low = box({105, 100}, 20);
  engine::Sprite* nearlyUp = box({95, 100}, 20);
  engine::Sprite* away = box({400, 400}, 20);
  low->setOpacity(0);
  nearlyUp->setOpacity(243);
  away->setOpacity(0);
  engine::Sprite* spots[] = {low, nearlyUp, away};
  const common::SpotRub raise{.step = 2, .share = 0.5f};
  auto first = common::rubSpots(tester, spots, raise, bars.bar(1));
  EXPECT_EQ(first.rubbed, (std::vector<size_t>{0, 1}));
  EXPECT_EQ(first.done, (std::vector<size_t>{1}));
  EXPECT_EQ(low->getOpacity(), 2);
  EXPECT_EQ(nearlyUp->getOpacity(), 255);
  EXPECT_EQ(away->getOpacity(), 0);
  EXPECT_FLOAT_EQ(bars.bar(1)->getPercentage(), 1.0f);
  EXPECT_EQ(common::rubSpots(tester, spots, raise, bars.bar(1)).rubbed, (std::vector<size_t>{0}));

  // Lowering by 2 to 15: 17 is still open and finishes there; 11 is open, 10 is not.
  low->setOpacity(17);
  nearlyUp->setOpacity(10);
  const common::SpotRub wipe{.step = -2, .share = 0.1f, .lowerDoneAt = 15};
  EXPECT_TRUE(common::spotOpen(low, wipe));
  EXPECT_FALSE(common::spotOpen(nearlyUp, wipe));
  auto wiped = common::rubSpots(tester, spots, wipe, bars.bar(1));
  EXPECT_EQ(wiped.done, (std::vector<size_t>{0}));
  EXPECT_EQ(low->getOpacity(), 0);
  EXPECT_EQ(nearlyUp->getOpacity(), 10);
  EXPECT_TRUE(common::rubSpots(tester, spots, wipe, bars.bar(1)).rubbed.empty());
}

// Things met by the scene's own test (marks a finger passes), in turn and one a move, each adding
// its own share: a mark is taken only while the test meets it, and the one after waits for it.
TEST_F(LayerTest, TakeEachMeetsByTheScenesTestAndAddsEachThingsOwnShare) {
  common::StageBars bars;
  bars.build(layer, 1);
  common::RubStage marks;
  marks.bind({.onePatch = true}, std::vector<engine::Node*>(3), bars.bar(1), nullptr, nullptr);
  marks.takesInTurn([&](size_t i) { return i == 0 || marks.taken(i - 1); });
  marks.sharesBy([](size_t i) { return i == 2 ? 7.0 : 2.0; });
  float finger = 0.0f;
  marks.meetWhen([&](size_t i) { return finger >= 20.0f * float(i); });
  std::vector<size_t> taken;
  auto moveTo = [&](float x) {
    finger = x;
    return marks.takeEach([&](size_t i) { taken.push_back(i); });
  };
  EXPECT_EQ(moveTo(100.0f), 1);  // past all three: the first only
  EXPECT_EQ(moveTo(10.0f), 0);   // short of the second
  EXPECT_EQ(moveTo(20.0f), 1);
  EXPECT_EQ(moveTo(100.0f), 1);
  EXPECT_EQ(moveTo(100.0f), 0);
  EXPECT_EQ(taken, (std::vector<size_t>{0, 1, 2}));
  EXPECT_FLOAT_EQ(bars.bar(1)->getPercentage(), 11.0f);
}

// A share given as a double lands on the bar as the bar's own steps of it would: three rubs of
// 0.45 make what three adds of 0.45 make, where a share rounded to float falls short.
TEST_F(LayerTest, SpotRubAddsItsShareAsGiven) {
  common::StageBars bars;
  bars.build(layer, 2);
  engine::Sprite* tester = box({100, 100}, 20);
  engine::Sprite* spots[] = {box({100, 100}, 20)};
  const common::SpotRub swept{.step = -1, .share = 0.45};
  for (int k = 0; k < 3; ++k) {
    common::rubSpots(tester, spots, swept, bars.bar(1));
    common::StageBars::add(bars.bar(2), 0.45);
  }
  EXPECT_EQ(bars.bar(1)->getPercentage(), bars.bar(2)->getPercentage());
}

// Met through its own node: a spot far from the tester is rubbed when its node is met, and one
// under the tester is not when its node is away; a spot that keeps its done opacity stays at its
// end value and is rubbed no more.
TEST_F(LayerTest, SpotRubMeetsEachSpotThroughItsOwnNodeAndMayKeepItsDoneOpacity) {
  engine::Sprite* tester = box({100, 100}, 20);
  engine::Sprite* met[] = {box({105, 100}, 20), box({400, 100}, 20)};
  engine::Sprite* spots[] = {box({500, 500}, 20), box({100, 100}, 20)};  // far off, under the tester
  spots[0]->setOpacity(248);
  spots[1]->setOpacity(0);
  const common::SpotRub fill{.step = 2, .share = 0.0f, .raiseDoneAt = 250, .keepsDoneOpacity = true};
  auto first = common::rubSpotsMetThrough(tester, spots, met, fill, nullptr);
  EXPECT_EQ(first.rubbed, (std::vector<size_t>{0}));
  EXPECT_EQ(first.done, (std::vector<size_t>{0}));
  EXPECT_EQ(spots[0]->getOpacity(), 250);
  EXPECT_EQ(spots[1]->getOpacity(), 0);
  EXPECT_FALSE(common::spotOpen(spots[0], fill));
  EXPECT_TRUE(common::rubSpotsMetThrough(tester, spots, met, fill, nullptr).rubbed.empty());
}

// A finished spot is handed on right after its own rub, before the next spot's: a scene's sounds
// then keep the order of a rub written spot by spot, also when one move rubs several spots.
TEST(SpotRubOrderTest, AFinishedSpotIsHandedOnRightAfterItsRub) {
  const common::SpotRubResult rub{.rubbed = {0, 2, 3}, .done = {0, 3}};
  std::vector<std::string> seen;
  common::forEachRubbed(
      rub, [&](size_t i) { seen.push_back("rubbed " + std::to_string(i)); },
      [&](size_t i) { seen.push_back("done " + std::to_string(i)); });
  EXPECT_EQ(seen, (std::vector<std::string>{"rubbed 0", "done 0", "rubbed 2", "rubbed 3", "done 3"}));
}

// With the bar gate a full bar rubs no more (the dust keeps what is left for the finishing move);
// without it the bar holds at 100 and the patch still fades.
TEST_F(LayerTest, TheBarGateStopsTheRubAtAFullBar) {
  common::StageBars bars;
  bars.build(layer, 2);
  auto* duster = box({100, 100}, 20);
  engine::Node* gated = box({100, 100}, 40);
  engine::Node* open = box({100, 100}, 40);
  common::HeldTool tool;
  tool.bind({}, duster);
  common::RubStage board, net;
  board.bind({.kind = common::RubKind::Fade, .bar = 1, .share = 0.5, .floor = 0, .stepDown = 1,
              .barGate = true},
             {gated}, bars.bar(1), &tool);
  net.bind({.kind = common::RubKind::Fade, .bar = 2, .share = 0.6, .floor = 5, .stepDown = 3},
           {open}, bars.bar(2), &tool);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(board.rub(), 1);
  EXPECT_EQ(bars.bar(1)->getPercentage(), 100.0f);
  EXPECT_EQ(gated->getOpacity(), 55);
  EXPECT_EQ(board.rub(), 0);
  EXPECT_EQ(gated->getOpacity(), 55);
  for (int i = 0; i < 84; ++i) ASSERT_EQ(net.rub(), 1);
  EXPECT_EQ(open->getOpacity(), 3);
  EXPECT_NEAR(bars.bar(2)->getPercentage(), 50.4f, 0.01f);
  EXPECT_EQ(net.rub(), 0);  // 3 is at the floor
}

// Each patch taken once, kept by the stage whatever its node shows: met by either of two heads,
// in order, each waking the loop before it is handed on and counting on the bar after; a new bind
// opens them all again.
TEST_F(LayerTest, TakeEachTakesEveryMetPatchOnceByAnyHead) {
  common::StageBars bars;
  bars.build(layer, 1);
  auto* left = box({100, 100}, 20);
  auto* right = box({400, 100}, 20);
  std::vector<engine::Node*> bubbles = {box({400, 100}, 20), box({700, 700}, 20),
                                        box({100, 100}, 20)};
  common::LoopSound loop;
  loop.start("showerk.mp3", true);
  common::RubStage rinse;
  rinse.bind({.share = 2.0, .wakes = common::LoopWake::EachPatch}, bubbles, bars.bar(1), nullptr,
             &loop);
  rinse.meetBy({left, right});
  std::vector<std::pair<size_t, float>> handed;  // each patch and the bar as it was handed on
  auto take = [&] {
    return rinse.takeEach([&](size_t k) {
      EXPECT_EQ(d.count("sound", "resume"), handed.size() + 1);
      handed.emplace_back(k, bars.bar(1)->getPercentage());
    });
  };
  EXPECT_EQ(take(), 2);
  EXPECT_EQ(handed, (std::vector<std::pair<size_t, float>>{{0, 0.0f}, {2, 2.0f}}));
  EXPECT_FLOAT_EQ(bars.bar(1)->getPercentage(), 4.0f);
  EXPECT_EQ(take(), 0);  // the nodes look as they did, but both are taken
  EXPECT_TRUE(rinse.taken(0) && rinse.taken(2) && !rinse.taken(1));
  right->setPosition({700, 700});
  EXPECT_EQ(take(), 1);
  rinse.bind({.share = 2.0}, bubbles, bars.bar(1), left, &loop);  // one head: the bound one
  EXPECT_FALSE(rinse.taken(0));
  EXPECT_EQ(rinse.takeEach([](size_t) {}), 1);
  EXPECT_TRUE(rinse.taken(2));
}

// With onePatch a move takes only the first patch it meets, in order; the next move the next one.
TEST_F(LayerTest, TakeEachWithOnePatchTakesTheFirstMetPatchAMove) {
  auto* bucket = box({100, 100}, 20);
  std::vector<engine::Node*> fires = {box({400, 400}, 20), box({105, 100}, 20), box({95, 100}, 20)};
  common::RubStage pour;
  pour.bind({.onePatch = true}, fires, nullptr, bucket, nullptr);
  std::vector<size_t> handed;
  const auto take = [&] { return pour.takeEach([&](size_t k) { handed.push_back(k); }); };
  EXPECT_EQ(take(), 1);
  EXPECT_EQ(handed, (std::vector<size_t>{1}));
  EXPECT_EQ(take(), 1);
  EXPECT_EQ(take(), 0);
  EXPECT_EQ(handed, (std::vector<size_t>{1, 2}));
}

// In order (the garden's holes): with onePatch and a turn that waits for the patch before, only
// the first patch not yet taken may be met, one a move, whatever else the head meets at the time.
TEST_F(LayerTest, TakeEachInTurnOpensThePatchesOneAfterAnother) {
  auto* head = box({100, 100}, 20);
  std::vector<engine::Node*> holes = {box({400, 400}, 20), box({100, 100}, 20), box({105, 100}, 20)};
  common::RubStage digging;
  digging.bind({.onePatch = true}, holes, nullptr, head, nullptr);
  digging.takesInTurn([&](size_t k) { return k == 0 || digging.taken(k - 1); });
  std::vector<size_t> dug;
  auto dig = [&] { return digging.takeEach([&](size_t k) { dug.push_back(k); }); };
  EXPECT_EQ(dig(), 0);  // it meets the second and the third, but the first is still open
  head->setPosition({400, 400});
  EXPECT_EQ(dig(), 1);
  head->setPosition({100, 100});
  EXPECT_EQ(dig(), 1);  // the second only, though it meets the third too
  EXPECT_EQ(dig(), 1);
  EXPECT_EQ(dig(), 0);
  EXPECT_EQ(dug, (std::vector<size_t>{0, 1, 2}));
}

// Met at points of its own, not by its box; a patch's handler that moves the head has the next
// patch tested where it left it; a new bind forgets the points.
TEST_F(LayerTest, TakeEachMeetsAtPointsWhereTheHandlerLeftTheHead) {
  auto* pot = box({100, 100}, 20);
  std::vector<engine::Node*> bowls = {box({100, 100}, 20), box({600, 600}, 20)};
  const Vec2 rims[2][2] = {{{300, 300}, {400, 300}}, {{500, 500}, {510, 510}}};
  common::RubStage pouring;
  pouring.bind({}, bowls, nullptr, pot, nullptr);
  pouring.meetAt({rims[0], rims[1]});
  std::vector<size_t> poured;
  auto pour = [&] {
    return pouring.takeEach([&](size_t k) {
      poured.push_back(k);
      pot->setPosition({505, 505});
    });
  };
  EXPECT_EQ(pour(), 0);  // on the first bowl's box, at none of its points
  pot->setPosition({400, 300});
  EXPECT_EQ(pour(), 2);  // the first at its rim; moved there, the pot is at the second's
  EXPECT_EQ(poured, (std::vector<size_t>{0, 1}));
  pouring.bind({}, bowls, nullptr, pot, nullptr);
  pot->setPosition({100, 100});
  EXPECT_EQ(pouring.takeEach([](size_t) {}), 1);
}

// Taken only in its turn: a screw the scene holds shut is passed over however the tip meets it, and
// taken once its turn comes; a taken one stays taken when its turn comes again; a bind drops the
// test.
TEST_F(LayerTest, TakeEachPassesOverAPatchOutOfTurn) {
  auto* tip = box({100, 100}, 20);
  std::vector<engine::Node*> screws = {box({100, 100}, 20), box({105, 100}, 20),
                                       box({400, 400}, 20)};
  std::vector<bool> open = {true, false, true};
  common::RubStage turn;
  turn.bind({}, screws, nullptr, tip, nullptr);
  turn.takesInTurn([&open](size_t s) { return open[s]; });
  std::vector<size_t> taken;
  auto take = [&] { return turn.takeEach([&taken](size_t s) { taken.push_back(s); }); };
  EXPECT_EQ(take(), 1);
  open[1] = true;
  EXPECT_EQ(take(), 1);
  EXPECT_EQ(take(), 0);
  EXPECT_EQ(taken, (std::vector<size_t>{0, 1}));
  open = {false, false, false};
  turn.bind({}, screws, nullptr, tip, nullptr);
  EXPECT_EQ(take(), 2);
}

// Every patch a move meets is handed on before the take, taken or not (a spray puffs at a stain
// it has already sprayed), in order; with onePatch the first open one is then taken and the move
// ends there.
TEST_F(LayerTest, TakeEachHandsOnEveryPatchItMeetsBeforeTheTake) {
  auto* tip = box({100, 100}, 60);
  std::vector<engine::Node*> stains = {box({90, 100}, 20), box({400, 400}, 20),
                                       box({110, 100}, 20)};
  common::RubStage spray;
  spray.bind({.onePatch = true}, stains, nullptr, tip, nullptr);
  std::vector<std::string> events;
  spray.onMeeting([&](size_t k) { events.push_back("met " + std::to_string(k)); });
  auto take = [&] {
    return spray.takeEach([&](size_t k) { events.push_back("took " + std::to_string(k)); });
  };
  for (int move = 0; move < 3; ++move) take();
  EXPECT_EQ(events, (std::vector<std::string>{"met 0", "took 0", "met 0", "met 2", "took 2",
                                              "met 0", "met 2"}));
}

// The kitchen spray's bar: stepped after each shot on the scene's timer, from the fill the stage
// keeps, whatever else the bar shows meanwhile.
TEST_F(LayerTest, ASteppedBarRunsToTheFillTheStageKeeps) {
  common::StageBars bars;
  bars.build(layer, 1);
  bars.bar(1)->setPercentage(20.0f);
  auto* nozzle = box({100, 100}, 20);
  common::HeldTool tool;
  tool.bind({}, nozzle);
  common::RubStage spray;
  spray.bind({.onePatch = true}, {box({100, 100}, 20)}, bars.bar(1), &tool);
  EXPECT_EQ(spray.takeEach([](size_t) {}), 1);
  EXPECT_FLOAT_EQ(bars.bar(1)->getPercentage(), 20.0f);  // a take adds nothing of its own
  spray.stepBar(5.5f, 0.35f, 0.3f);
  d.seconds(0.3f);
  EXPECT_FLOAT_EQ(bars.bar(1)->getPercentage(), 20.0f);  // waiting
  d.seconds(0.4f);
  EXPECT_FLOAT_EQ(bars.bar(1)->getPercentage(), 25.5f);
  bars.bar(1)->setPercentage(90.0f);  // not read back
  spray.stepBar(5.5f, 0.0f, 0.3f);
  d.seconds(0.4f);
  EXPECT_FLOAT_EQ(bars.bar(1)->getPercentage(), 31.0f);
  EXPECT_FLOAT_EQ(spray.barFill(), 31.0f);
  common::RubStage noBar;
  noBar.bind({}, {}, nullptr, &tool);
  noBar.stepBar(5.5f, 0.0f, 0.3f);  // counted, nothing run
  EXPECT_FLOAT_EQ(noBar.barFill(), 5.5f);
}

// A gauge kept in place of a bar node rises one step a call only while the head meets a patch
// (through its contact), stops at its top, and latches once at fullAt, set back to latchTo.
TEST_F(LayerTest, AGaugeRisesWhileTheHeadMeetsItsPatchAndLatchesOnce) {
  auto* nozzle = box({100, 100}, 20);
  engine::Node* gauge = box({600, 600}, 20);
  engine::Node* inlet = box({100, 100}, 20);
  common::RubStage fill;
  fill.bind({.kind = common::RubKind::Count, .fullAt = 4.0f, .latchTo = 3.0f, .gaugeTo = 5},
            {gauge}, nullptr, nozzle, nullptr);
  EXPECT_FALSE(fill.raiseGauge());  // the gauge itself is far from the nozzle
  fill.meetThrough({inlet});
  for (int step = 1; step <= 3; ++step) EXPECT_TRUE(fill.raiseGauge());
  EXPECT_FALSE(fill.latchGauge());
  nozzle->setPosition(300, 300);
  EXPECT_FALSE(fill.raiseGauge());
  EXPECT_EQ(fill.gauge(), 3);
  nozzle->setPosition(100, 100);
  for (int step = 0; step < 4; ++step) fill.raiseGauge();
  EXPECT_EQ(fill.gauge(), 5);
  EXPECT_TRUE(fill.latchGauge());
  EXPECT_EQ(fill.gauge(), 3);
  EXPECT_FALSE(fill.latchGauge());
  EXPECT_EQ(gauge->getRotation(), 0.0f);  // the scene writes its needle from gauge()
}

// A patch's nodes show its opacity as rub() or rubEach() leaves it, wiped too; spent says
// whether the patch takes the rub no more.
TEST_F(LayerTest, APatchsNodesShowItsOpacityAsTheRubLeavesIt) {
  auto* tip = box({100, 100}, 20);
  engine::Node* stain = box({100, 100}, 20);
  engine::Node* far = box({400, 400}, 20);
  std::vector<engine::Node*> drops = {box({600, 600}, 5), box({650, 600}, 5), box({700, 600}, 5)};
  for (engine::Node* drop : drops) drop->setOpacity(0);
  common::RubStage soak;
  soak.bind({.kind = common::RubKind::Deepen, .stepUp = 100, .ceiling = 200},
            {stain, far}, nullptr, tip, nullptr);
  stain->setOpacity(0);
  soak.shownOn({{drops[0], drops[1]}, {drops[2]}});
  EXPECT_EQ(soak.rub(), 1);
  EXPECT_EQ(drops[0]->getOpacity(), 100);
  EXPECT_EQ(drops[1]->getOpacity(), 100);
  EXPECT_EQ(drops[2]->getOpacity(), 0);  // its patch was not met
  EXPECT_FALSE(soak.spent(0));
  soak.rub();
  EXPECT_TRUE(soak.spent(0));
  EXPECT_EQ(drops[1]->getOpacity(), 200);

  common::RubStage scrub;
  scrub.bind({.floor = 198, .wipedOpacity = 0, .everyContact = true}, {stain}, nullptr, tip,
             nullptr);
  scrub.shownOn({{drops[0]}});
  auto rubEach = [&] { scrub.rubEach([](const common::RubStage::PatchRub&) {}); };
  rubEach();
  EXPECT_EQ(drops[0]->getOpacity(), 199);
  rubEach();
  rubEach();  // at the floor: wiped at the next contact
  EXPECT_EQ(drops[0]->getOpacity(), 0);
}

// Every patch taken is what ends a meet-once stage: not while one is left, and never for a rub
// bound to no patches at all; a new bind opens them again.
TEST_F(LayerTest, TakeEachIsAllTakenOnlyOnceTheLastPatchIs) {
  auto* racket = box({100, 100}, 20);
  std::vector<engine::Node*> flies = {box({100, 100}, 20), box({400, 400}, 20)};
  common::RubStage swat;
  EXPECT_FALSE(swat.allTaken());
  swat.bind({}, flies, nullptr, racket, nullptr);
  swat.takeEach([](size_t) {});
  EXPECT_FALSE(swat.allTaken());
  racket->setPosition({400, 400});
  swat.takeEach([](size_t) {});
  EXPECT_TRUE(swat.allTaken());
  swat.bind({}, flies, nullptr, racket, nullptr);
  EXPECT_FALSE(swat.allTaken());
  swat.bind({}, {}, nullptr, racket, nullptr);
  EXPECT_FALSE(swat.allTaken());
}

// A node beside the patches shows the rub from a level the stage keeps: each patch that gives way
// steps it (within 0..255, whatever the node was set to meanwhile); with rubEach a wipe sets it to
// its own level, from which the next contacts step on.
TEST_F(LayerTest, ANodeBesideStepsWithEachPatchThatGivesWayAndAWipe) {
  auto* brush = box({100, 100}, 20);
  std::vector<engine::Node*> dirt = {box({100, 100}, 40), box({105, 100}, 40), box({400, 400}, 40)};
  engine::Node* bubbles = box({600, 600}, 20);
  bubbles->setOpacity(250);
  common::RubStage scrub;
  scrub.bind({.floor = 10, .stepDown = 2}, dirt, nullptr, brush, nullptr);
  scrub.stepsBeside(bubbles, 2);
  scrub.stepsBeside(nullptr, 2);  // a node that could not be made is left out
  EXPECT_EQ(scrub.rub(), 2);
  EXPECT_EQ(bubbles->getOpacity(), 254);
  bubbles->setOpacity(0);  // not read back
  scrub.rub();
  EXPECT_EQ(bubbles->getOpacity(), 255);

  std::vector<engine::Node*> foam = {box({100, 100}, 40), box({400, 400}, 40)};
  foam[0]->setOpacity(11);
  engine::Node* dust = box({600, 600}, 20);
  common::RubStage brushing;
  brushing.bind({.floor = 10, .wipedOpacity = 0, .everyContact = true}, foam, nullptr, brush,
                nullptr);
  brushing.stepsBeside(dust, -1, 0);
  std::vector<int> seen;  // the dust as each patch is handed on
  for (int move = 0; move < 3; ++move)
    brushing.rubEach([&](const common::RubStage::PatchRub&) { seen.push_back(dust->getOpacity()); });
  EXPECT_EQ(seen, (std::vector<int>{254, 0, 0}));  // a rub, the wipe at the floor, a contact
  EXPECT_EQ(foam[0]->getOpacity(), 0);
}

// The scene's share for each patch met: a patch it gives none does not give way and is not handed
// on, though it is met; the others add what the scene says.
TEST_F(LayerTest, ARubAddsTheScenesShareAndPassesOverAPatchGivenNone) {
  common::StageBars bars;
  bars.build(layer, 1);
  auto* head = box({100, 100}, 20);
  engine::Node* near = box({100, 100}, 40);
  engine::Node* alsoNear = box({105, 100}, 40);
  common::RubStage stage;
  stage.bind({.kind = common::RubKind::Fade, .share = 1.0, .stepDown = 5}, {near, alsoNear},
             bars.bar(1), head, nullptr);
  double nearShare = 0.0;
  stage.sharesBy([&](size_t k) { return k == 0 ? nearShare : 3.0; });
  std::vector<size_t> handed;
  stage.onGiveWay([&](size_t k) { handed.push_back(k); });
  EXPECT_EQ(stage.rub(), 1);
  EXPECT_EQ(stage.met(), 2);
  EXPECT_EQ(near->getOpacity(), 255);
  EXPECT_EQ(alsoNear->getOpacity(), 250);
  EXPECT_FLOAT_EQ(bars.bar(1)->getPercentage(), 3.0f);
  nearShare = 7.0;
  EXPECT_EQ(stage.rub(), 2);
  EXPECT_EQ(near->getOpacity(), 250);
  EXPECT_FLOAT_EQ(bars.bar(1)->getPercentage(), 13.0f);
  EXPECT_EQ(handed, (std::vector<size_t>{1, 0, 1}));
}

}  // namespace

// The dust a brush raises stands where the head last rubbed: a move over nothing, or over a
// patch at its floor, leaves it.
TEST_F(LayerTest, ANodePlacedAtTheHeadMovesOnlyWithAMoveThatRubs) {
  auto* head = box({100, 100}, 20);
  engine::Node* dirt = box({100, 100}, 40);
  engine::Node* spentDirt = box({300, 100}, 40);
  spentDirt->setOpacity(10);
  engine::Node* dust = box({600, 600}, 10);
  common::RubStage brushing;
  brushing.bind({.floor = 10}, {dirt, spentDirt}, nullptr, head, nullptr);
  brushing.placesAtHead(dust);
  struct Move {
    Vec2 head;
    int rubbed;
    Vec2 dust;
  };
  const Move moves[] = {{{105, 100}, 1, {105, 100}},   // over the dirt
                        {{500, 500}, 0, {105, 100}},   // over nothing
                        {{300, 100}, 0, {105, 100}},   // over dirt at its floor
                        {{95, 100}, 1, {95, 100}}};
  for (const Move& move : moves) {
    head->setPosition(move.head);
    EXPECT_EQ(brushing.rub(), move.rubbed);
    EXPECT_EQ(dust->getPosition(), move.dust) << "head at " << move.head.x;
  }
  brushing.placesAtHead(nullptr);  // a dust that could not be made
  EXPECT_EQ(brushing.rub(), 1);
}
