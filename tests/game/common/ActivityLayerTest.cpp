// The activity base: the step table's order and re-reading of the step, the end of a touch's rows,
// the held tools' rows, and the frame's timers.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "common/Actions.h"
#include "common/SchoolFrame.h"
#include "common/TollivanFrame.h"
#include "game/common/LayerFixture.h"

namespace {

using commontest::ActivitySceneTest;
using commontest::LayerTest;
using engine::Vec2;

// A scene of three blocks: a tap at step 0 moves on to 1, and the block of step 1 after it takes
// the same touch; a landing at step 2 ends the move before the row after it.
class TableScene : public common::SchoolFrame {
 public:
  enum Step : int { Start = 0, Second = 1, Landing = 2, ToolWaits = 5 };
  bool init() override;
  void setStep(int step) { step_ = step; }
  void effect(const common::EffectRow& row) { playEffectRow(row); }
  engine::ParticleSystem* sparkle() const { return sparkle_; }
  using SchoolFrame::playStepRows;
  int zResets = 0;
  void ZReset(float) { ++zResets; }
  void setEffects(std::span<const common::EffectRow> rows) { effectRows_ = rows; }
  // The tool picked without a click (its own sound starts elsewhere).
  void quietTool() { held_.bind({.waits = ToolWaits, .home = {500, 500}, .pickClicks = false}, tool_); }
  std::vector<std::string> ran;
  engine::Sprite* tool_ = nullptr;

 protected:
  void first(Vec2) {
    ran.push_back("first");
    step_ = Second;
  }
  void second(Vec2) { ran.push_back("second"); }
  void land(Vec2) {
    ran.push_back("land");
    endThisTouch();
  }
  void afterLanding(Vec2) { ran.push_back("after"); }
  void always(Vec2) { ran.push_back("always"); }

  common::HeldTool held_;
  static const TouchRow kRows[];
};

const TableScene::TouchRow TableScene::kRows[] = {
    on(kAnyStep, Phase::Began, &TableScene::always),
    on(Start, Phase::Began, &TableScene::first),
    on(Second, Phase::Began, &TableScene::second),
    toolPick(&TableScene::held_),
    on(Landing, Phase::Moved, &TableScene::land),
    on(kAnyStep, Phase::Moved, &TableScene::afterLanding),
    toolCarry(&TableScene::held_),
    toolRelease(&TableScene::held_),
};

bool TableScene::init() {
  if (!Layer::init()) return false;
  touchRows_ = kRows;
  tool_ = common::addHitSprite(this, {500, 500}, 1, 1, 0);
  held_.bind({.waits = ToolWaits, .home = {500, 500}}, tool_);
  listenToTouchesAndKeys();
  return true;
}

using ActivityLayerTest = ActivitySceneTest<TableScene>;

TEST_F(ActivityLayerTest, ARowThatMovesTheStepOnLetsALaterRowTakeTheSameTouch) {
  d.touchBegan({10, 10});
  EXPECT_EQ(scene->ran, (std::vector<std::string>{"always", "first", "second"}));
  EXPECT_EQ(scene->stepNumber(), TableScene::Second);
}

// A scene whose handlers switch on the step: a row that moves it on does not hand the touch on.
class SwitchingScene : public TableScene {
 public:
  bool init() override {
    stepReadOnce_ = true;
    return TableScene::init();
  }
};
using SwitchingSceneTest = ActivitySceneTest<SwitchingScene>;

TEST_F(SwitchingSceneTest, RowsMatchTheStepTheTouchFound) {
  d.touchBegan({10, 10});
  EXPECT_EQ(scene->ran, (std::vector<std::string>{"always", "first"}));
  EXPECT_EQ(scene->stepNumber(), TableScene::Second);
  scene->ran.clear();
  d.touchEnded({10, 10});
  d.touchBegan({10, 10});  // the next touch finds the new step
  EXPECT_EQ(scene->ran, (std::vector<std::string>{"always", "second"}));
}

TEST_F(ActivityLayerTest, EndingATouchSkipsTheRowsAfterIt) {
  scene->setStep(TableScene::Landing);
  d.touchBegan({10, 10});
  scene->ran.clear();
  d.touchMoved({20, 20});
  EXPECT_EQ(scene->ran, (std::vector<std::string>{"land"}));
  scene->setStep(TableScene::Start);
  scene->ran.clear();
  d.touchMoved({30, 30});
  EXPECT_EQ(scene->ran, (std::vector<std::string>{"after"}));  // the next move runs them again
}

TEST_F(ActivityLayerTest, AHeldToolsRowsPickCarryAndReleaseIt) {
  scene->setStep(TableScene::ToolWaits);
  d.touchBegan({500, 500});
  EXPECT_EQ(scene->stepNumber(), TableScene::ToolWaits + 1);
  EXPECT_EQ(plays(common::kClickSound), 1u);
  d.touchMoved({600, 550});
  EXPECT_EQ(scene->tool_->getPosition(), Vec2(600, 550));
  d.touchEnded({600, 550});
  EXPECT_EQ(scene->stepNumber(), TableScene::ToolWaits);
  EXPECT_EQ(plays(common::kToolBackSound), 1u);
}

// A tool whose row ends the touch at its waiting step: the rows below it hear no touch of that
// step, picked or missed, and hear touches of any other step.
class EndingToolScene : public TableScene {
 public:
  bool init() override;

 private:
  void below(Vec2) { ran.push_back("below"); }
  static const TouchRow kEndingRows[];
};
const EndingToolScene::TouchRow EndingToolScene::kEndingRows[] = {
    toolPick(&EndingToolScene::held_),
    on(kAnyStep, Phase::Began, &EndingToolScene::below),
};
bool EndingToolScene::init() {
  if (!TableScene::init()) return false;
  held_.bind({.waits = ToolWaits, .home = {500, 500}, .pickEndsTouch = true}, tool_);
  touchRows_ = kEndingRows;
  return true;
}
using EndingToolSceneTest = ActivitySceneTest<EndingToolScene>;

TEST_F(EndingToolSceneTest, APickThatEndsTheTouchStopsItPickedOrMissed) {
  for (Vec2 at : {Vec2(10, 10), Vec2(500, 500)}) {
    scene->setStep(TableScene::ToolWaits);
    d.touchBegan(at);
    EXPECT_TRUE(scene->ran.empty()) << at.x;
    d.touchEnded(at);
  }
  EXPECT_EQ(scene->stepNumber(), TableScene::ToolWaits + 1);  // the second touch picked it
  d.touchBegan({10, 10});
  EXPECT_EQ(scene->ran, (std::vector<std::string>{"below"}));
}

// A scene that keeps a state per object: the ball's rows and its towel read the ball's state, the
// phone's row the phone's, and the layer's step stays where it is.
class TaskScene : public common::ActivityLayer {
 public:
  enum BallState : int { TowelWaits = 0, TowelHeld = 1, BallDone = 2 };
  enum PhoneState : int { PhoneWaits = 0, PhoneDone = 1 };
  enum LampState : int { LampOff = 0, LampDim = 1, LampOn = 2, LampBroken = 3 };
  bool init() override;
  int ball_ = TowelWaits;
  int phone_ = PhoneWaits;
  int lamp_ = LampBroken;
  void setStep(int step) { step_ = step; }
  std::vector<std::string> ran;

 private:
  void tapPhone(Vec2) {
    ran.push_back("phone");
    phone_ = PhoneDone;
  }
  void phoneDone(Vec2) { ran.push_back("phone done"); }
  void wipeBall(Vec2) { ran.push_back("wipe"); }
  void switchLamp(Vec2) { ran.push_back("lamp"); }
  void stepOfSet(Vec2) { ran.push_back("step"); }
  void stepOfRun(Vec2) { ran.push_back("run"); }

  engine::Sprite* towel_ = nullptr;
  common::HeldTool towelTool_;
  static const TouchRow kRows[];
};

const TaskScene::TouchRow TaskScene::kRows[] = {
    toolPick(&TaskScene::towelTool_, &TaskScene::ball_),
    on(&TaskScene::phone_, PhoneWaits, Phase::Began, &TaskScene::tapPhone),
    on(&TaskScene::phone_, PhoneDone, Phase::Began, &TaskScene::phoneDone),
    on(&TaskScene::lamp_, {LampOff, LampDim, LampOn}, Phase::Began, &TaskScene::switchLamp),
    on({5, 7}, Phase::Ended, &TaskScene::stepOfSet),
    onRun(20, 30, 5, Phase::Ended, &TaskScene::stepOfRun),
    on(&TaskScene::ball_, TowelHeld, Phase::Moved, &TaskScene::wipeBall),
    toolCarry(&TaskScene::towelTool_, &TaskScene::ball_),
    toolRelease(&TaskScene::towelTool_, &TaskScene::ball_),
};

bool TaskScene::init() {
  if (!Layer::init()) return false;
  touchRows_ = kRows;
  towel_ = common::addHitSprite(this, {500, 500}, 1, 1, 0);
  towelTool_.bind({.waits = TowelWaits, .home = {500, 500}}, towel_);
  listenToTouchesAndKeys();
  return true;
}
using TaskSceneTest = ActivitySceneTest<TaskScene>;

TEST_F(TaskSceneTest, RowsAndToolsReadTheStateTheyName) {
  d.touchBegan({500, 500});  // the towel is picked: the ball's state moves, the step does not
  EXPECT_EQ(scene->ball_, TaskScene::TowelHeld);
  EXPECT_EQ(scene->stepNumber(), 0);
  // the phone's rows read the phone's state, re-read after the row that moves it on
  EXPECT_EQ(scene->ran, (std::vector<std::string>{"phone", "phone done"}));
  scene->ran.clear();
  d.touchMoved({600, 550});
  EXPECT_EQ(scene->ran, (std::vector<std::string>{"wipe"}));
  d.touchEnded({600, 550});
  EXPECT_EQ(scene->ball_, TaskScene::TowelWaits);
  scene->ran.clear();
  d.touchBegan({10, 10});
  d.touchMoved({20, 20});  // the towel is not held: the ball's move row is silent
  EXPECT_EQ(scene->ran, (std::vector<std::string>{"phone done"}));
}

TEST_F(TaskSceneTest, ARowOverASetRunsAtEachOfItsValuesAndNoOther) {
  const struct {
    int lamp;
    bool runs;
  } cases[] = {{TaskScene::LampOff, true}, {TaskScene::LampDim, true}, {TaskScene::LampOn, true},
               {TaskScene::LampBroken, false}};
  for (const auto& c : cases) {
    scene->lamp_ = c.lamp;
    scene->ran.clear();
    d.touchBegan({10, 10});
    d.touchEnded({10, 10});
    EXPECT_EQ(std::count(scene->ran.begin(), scene->ran.end(), "lamp"), c.runs ? 1 : 0)
        << "lamp at " << c.lamp;
  }
}

TEST_F(TaskSceneTest, ARowOverASetOfStepsRunsAtEachOfThemAndNoOther) {
  for (const auto& [step, runs] : {std::pair{5, true}, {7, true}, {6, false}, {0, false}}) {
    scene->setStep(step);
    scene->ran.clear();
    d.touchBegan({10, 10});
    d.touchEnded({10, 10});
    EXPECT_EQ(std::count(scene->ran.begin(), scene->ran.end(), "step"), runs ? 1 : 0)
        << "at step " << step;
  }
}

TEST_F(TaskSceneTest, ARowOverARunOfStepsRunsAtEachStrideThroughItsLastAndNoOther) {
  for (const auto& [step, runs] : {std::pair{20, true}, {25, true}, {30, true}, {22, false},
                                   {35, false}, {15, false}, {0, false}}) {
    scene->setStep(step);
    scene->ran.clear();
    d.touchBegan({10, 10});
    d.touchEnded({10, 10});
    EXPECT_EQ(std::count(scene->ran.begin(), scene->ran.end(), "run"), runs ? 1 : 0)
        << "at step " << step;
  }
}

TEST(TouchRowSetTest, ASetOfNoValuesOrTooManyIsRefused) {
  struct Rows : TaskScene {
    int state = 0;
    void none(Vec2) {}
    static void make(std::initializer_list<int> values) {
      (void)on(&Rows::state, values, Phase::Began, &Rows::none);
    }
    static void run(int first, int last, int stride) {
      (void)onRun(first, last, stride, Phase::Began, &Rows::none);
    }
  };
  EXPECT_THROW(Rows::make({}), std::invalid_argument);
  EXPECT_THROW(Rows::make({0, 1, 2, 3, 4, 5, 6, 7, 8}), std::invalid_argument);
  EXPECT_NO_THROW(Rows::make({0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_THROW(Rows::run(5, 4, 1), std::invalid_argument);  // a run must go up
  EXPECT_THROW(Rows::run(5, 9, 0), std::invalid_argument);
  EXPECT_NO_THROW(Rows::run(5, 5, 1));
}

// A scene that treats a cancelled touch as a release.
class CancellingScene : public TableScene {
 public:
  bool init() override {
    cancelReleases_ = true;
    return TableScene::init();
  }
};
using CancellingSceneTest = ActivitySceneTest<CancellingScene>;

TEST_F(ActivityLayerTest, ACancelledTouchRunsNoRowsByDefault) {
  scene->setStep(TableScene::ToolWaits);
  d.touchBegan({500, 500});
  d.touchCancelled({600, 550});
  EXPECT_EQ(scene->stepNumber(), TableScene::ToolWaits + 1);  // still held
}

TEST_F(CancellingSceneTest, ACancelledTouchReleasesTheHeldTool) {
  scene->setStep(TableScene::ToolWaits);
  d.touchBegan({500, 500});
  d.touchMoved({600, 550});
  d.touchCancelled({600, 550});
  EXPECT_EQ(scene->stepNumber(), TableScene::ToolWaits);
  EXPECT_EQ(plays(common::kToolBackSound), 1u);
}

TEST_F(ActivityLayerTest, TheBackKeyOpensOneGoHomePopUpAtTheFramesZ) {
  d.key();
  engine::Node* popUp = d.findByClass("Exit_PopUp_Ad_ViewHome");
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->getLocalZOrder(), common::frames::kSchool.goHome.keyPopUpZ);
  EXPECT_TRUE(engine::Director::instance().isPaused());
}

}  // namespace

namespace {

// An effect row's particle stands at the row's z and emits for the row's time, or as its list says.
TEST_F(ActivityLayerTest, EffectRowsPlaceTheirParticleAtTheirZForTheirEmissionTime) {
  scene->effect({1, "Gen_Park.plist", {300, 300}, {}, false});
  ASSERT_NE(scene->sparkle(), nullptr);
  EXPECT_EQ(scene->sparkle()->getLocalZOrder(), common::kSparkleZ);
  EXPECT_FLOAT_EQ(scene->sparkle()->getDuration(), 0.6f);
  engine::ParticleSystem* first = scene->sparkle();
  scene->effect({2, "Gen_Park.plist", {300, 300}, {}, false, 0.0f, 0.0f, 1.0f, 50, 1.0f});
  EXPECT_NE(scene->sparkle(), first);
  EXPECT_EQ(scene->sparkle()->getLocalZOrder(), 50);
  EXPECT_FLOAT_EQ(scene->sparkle()->getDuration(), 1.0f);
  EXPECT_EQ(first->getParent(), scene);  // the earlier one stays
}

// A wiped patch sparkles at its own point when the scene gives one, else at its home; either way
// it leaves for the parking place and its pointer hides.
TEST_F(ActivityLayerTest, WipedPatchesSparkleAtTheirOwnPoints) {
  auto onScene = [this](Vec2 at) { return common::addHitSprite(scene, at, 1, 1, 0); };
  engine::Node* patches[] = {onScene({100, 100}), onScene({300, 100})};
  engine::Node* pointers[] = {onScene({100, 200}), onScene({300, 200})};
  for (engine::Node* n : pointers) n->setVisible(true);
  common::HeldTool tool;
  common::RubStage stage;
  stage.bind({.floor = 5}, {patches[0], patches[1]}, nullptr, &tool);
  for (engine::Node* patch : patches) patch->setOpacity(3);
  const Vec2 own[] = {{150, 120}};
  stage.sparkleWiped(*scene, "Gen_Park.plist", 0.4f, pointers, own);
  std::vector<Vec2> at;
  for (engine::Node* n : d.all([](engine::Node* n) { return dynamic_cast<engine::ParticleSystem*>(n); }))
    at.push_back(n->getPosition());
  EXPECT_EQ(at, (std::vector<Vec2>{{150, 120}, {300, 100}}));
  for (engine::Node* patch : patches) EXPECT_EQ(patch->getPosition(), common::kParked);
  for (engine::Node* n : pointers) EXPECT_FALSE(n->isVisible());
  EXPECT_EQ(plays("particles_soundk.mp3"), 2u);
}

// A fill rises from 0.5 s after it is asked for, one point a tick (every 0.027 s), and holds at
// 100; the starter's re-arm every 0.5 s restarts the one tick timer and never adds a second. A
// missing fill gets no timers, and the timers go with the layer.
TEST_F(ActivityLayerTest, AFillRisesByOneTickAtATimeFromHalfASecondAndHoldsAtAHundred) {
  auto* fill = engine::ProgressTimer::create(engine::Sprite::create("Gen_efaultk.png"));
  ASSERT_NE(fill, nullptr);
  scene->addChild(fill);
  common::startFill(*scene, "Basin", fill);
  common::startFill(*scene, "Missing", nullptr);
  d.seconds(0.45f);
  EXPECT_EQ(fill->getPercentage(), 0.0f);
  d.seconds(1.05f);  // a second of ticks, over two re-arms
  const float second = fill->getPercentage();
  EXPECT_GT(second, 20.0f);
  EXPECT_LE(second, 1.0f / 0.027f + 1.0f);  // a doubled tick would pass this
  auto pending = [&](const std::string& name) {
    const std::vector<std::string> names = d.pendingTimers(scene);
    return std::count(names.begin(), names.end(), name);
  };
  EXPECT_EQ(pending("Basin_MethodStart"), 1);
  EXPECT_EQ(pending("Basin_Method"), 1);
  EXPECT_EQ(pending("Missing_MethodStart"), 0);
  d.seconds(3.0f);
  EXPECT_EQ(fill->getPercentage(), 100.0f);
  EXPECT_EQ(pending("Basin_Method"), 1);  // never stopped
  scene->retain();
  scene->removeFromParent();
  EXPECT_EQ(d.pendingTimers(scene), std::vector<std::string>{});
  scene->release();
}

// An area burst sparkles at the centre after its delay, with the particle sound; a second request
// while it waits restarts the one timer.
TEST_F(ActivityLayerTest, AnAreaBurstSparklesOnceAtTheCentre) {
  common::areaBurstAfter(*scene, "AreaDirtParticle_Method", 0.5f);
  d.seconds(0.3f);
  common::areaBurstAfter(*scene, "AreaDirtParticle_Method", 0.5f);
  d.seconds(0.4f);
  auto bursts = [this] {
    return d.all([](engine::Node* n) { return dynamic_cast<engine::ParticleSystem*>(n); });
  };
  EXPECT_TRUE(bursts().empty());
  d.seconds(0.2f);
  ASSERT_EQ(bursts().size(), 1u);
  EXPECT_EQ(bursts()[0]->getPosition(), Vec2(512, 384));
  EXPECT_EQ(plays("particles_soundk.mp3"), 1u);
}

// Every row of the step plays; the finish burst's particle is kept apart from the step sparkle.
TEST_F(ActivityLayerTest, StepRowsKeepTheFinishBurstApart) {
  const common::EffectRow rows[] = {
      {TableScene::Second, "Gen_Park.plist", {100, 100}, {}, false},
      {TableScene::Second, "View_Endk.plist", {512, 384}, {"cheerk.mp3"}, false},
      {TableScene::Landing, "Gen_Park.plist", {300, 300}, {}, false},
  };
  scene->setEffects(rows);
  scene->setStep(TableScene::Second);
  engine::ParticleSystem* burst = nullptr;
  scene->playStepRows(&burst);
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->getPosition(), Vec2(512, 384));
  ASSERT_NE(scene->sparkle(), nullptr);
  EXPECT_EQ(scene->sparkle()->getPosition(), Vec2(100, 100));
  EXPECT_EQ(plays("cheerk.mp3"), 1u);
}

// The trash drag's pick raises each taken item over the others and stops its pulse; the return
// sends it home, pulses it again and resets the z order after 0.5 s.
TEST_F(ActivityLayerTest, DragItemsArePickedOverTheOthersAndReturnHome) {
  common::DragGroup group;
  engine::Node* items[] = {common::addHitSprite(scene, {100, 100}, 1, 1, 0),
                           common::addHitSprite(scene, {300, 100}, 1, 1, 0)};
  for (engine::Node* n : items) {
    group.add(n, n->getPosition());
    common::pulseForever(n);
  }
  group.pick(*scene, {100, 100}, 5);
  EXPECT_EQ(group[0].state, common::DragGroup::Held);
  EXPECT_EQ(items[0]->getLocalZOrder(), 5);
  EXPECT_EQ(items[1]->getLocalZOrder(), 0);
  EXPECT_EQ(d.runningActions(items[0]), 0u);
  EXPECT_EQ(plays(common::kClickSound), 1u);
  group.follow({200, 300}, items[1], [](size_t) {});
  group.sendHome(*scene, ENGINE_SEL(TableScene::ZReset));
  EXPECT_EQ(plays(common::kToolBackSound), 1u);
  d.seconds(0.6f);
  EXPECT_EQ(items[0]->getPosition(), Vec2(100, 100));
  EXPECT_GT(d.runningActions(items[0]), 0u);  // pulsing again
  EXPECT_EQ(scene->zResets, 1);
  EXPECT_EQ(group[0].state, common::DragGroup::Waiting);
}

// A quiet tool's pick hides the hint hand but plays no click.
TEST_F(ActivityLayerTest, AQuietToolIsPickedWithoutAClick) {
  scene->quietTool();
  scene->setStep(TableScene::ToolWaits);
  d.touchBegan({500, 500});
  EXPECT_EQ(scene->stepNumber(), TableScene::ToolWaits + 1);
  EXPECT_EQ(plays(common::kClickSound), 0u);
}

// Trash under the finger is taken: its pulse stops, it rises over the others, and the pick clicks
// once for each item taken.
TEST_F(ActivityLayerTest, PickedTrashStopsPulsingAndRisesOverTheRest) {
  common::DragGroup trash;
  for (Vec2 at : {Vec2(100, 100), Vec2(110, 100), Vec2(400, 400)}) {
    engine::Node* item = common::addHitSprite(scene, at, 1, 1, 3);
    common::pulseForever(item);
    trash.add(item, at);
  }
  trash.pick(*scene, {400, 400}, 5);
  EXPECT_EQ(trash[2].state, common::DragGroup::Held);
  EXPECT_EQ(d.runningActions(trash[2].node), 0u);
  EXPECT_GT(d.runningActions(trash[0].node), 0u);
  EXPECT_EQ(trash[2].node->getLocalZOrder(), 5);
  EXPECT_EQ(trash[0].node->getLocalZOrder(), 0);
  EXPECT_EQ(plays(common::kClickSound), 1u);
}

}  // namespace

namespace {

// The Tollivan frame's members: the touch lock answers only touch_manage, the path hint reads its
// points when it runs, the sway waits hidden before it shows, and the finish burst brings Next.
class TollivanScene : public common::TollivanFrame {
 public:
  bool init() override;
  int taps = 0;
  void lockFor(float seconds) {
    lockTouches();
    touchManageAfter(seconds);
  }
  void pointFromTo(Vec2 from, Vec2 to, float delay) {
    hintFrom_ = from;
    hintTo_ = to;
    handPointerAfter(delay);
  }
  using TollivanFrame::endParticleAfter;
  using TollivanFrame::pathHintAfter;
  using TollivanFrame::playLater;
  using TollivanFrame::preloadWithPraise;
  using TollivanFrame::toolReturned;
  using TollivanFrame::swayHint;
  void dropNextTo(Vec2 to) {
    nextDrops_ = true;
    nextDropTo_ = to;
  }
  using TollivanFrame::writeLater;
  engine::Node* hand() const { return hint_.node(); }

 private:
  void tap(Vec2) { ++taps; }
  static constexpr common::FinishParticle kParticles[] = {{"Gen_Park.plist", {10, 20}, -1.0f}};
  static constexpr const char* kSounds[] = {"cheer.mp3"};
  static const TouchRow kRows[];
};

const TollivanScene::TouchRow TollivanScene::kRows[] = {
    on(&TollivanScene::touchLock_, TouchesLocked, Phase::Began, &TollivanScene::stopWhileLocked),
    on(kAnyStep, Phase::Began, &TollivanScene::tap),
};

bool TollivanScene::init() {
  if (!Layer::init()) return false;
  frame_ = common::frames::kTollivan;
  touchRows_ = kRows;
  finishBurst_ = {kParticles, kSounds};
  buildTopBar();
  hint_.build(this);
  listenToTouchesAndKeys();
  return true;
}

using TollivanFrameTest = ActivitySceneTest<TollivanScene>;

TEST_F(TollivanFrameTest, TheTouchLockHoldsUntilTouchManageRuns) {
  scene->lockFor(0.5f);
  d.tap({10, 10});
  d.seconds(0.4f);
  d.tap({10, 10});
  EXPECT_EQ(scene->taps, 0);
  scene->lockFor(0.5f);  // rescheduled: the later call wins
  d.seconds(0.3f);
  EXPECT_TRUE(scene->touchLocked());
  d.seconds(0.3f);
  d.tap({10, 10});
  EXPECT_EQ(scene->taps, 1);
}

TEST_F(TollivanFrameTest, ThePathHintReadsItsPointsWhenItRunsAndCyclesIn26Seconds) {
  scene->pointFromTo({100, 100}, {300, 100}, 0.5f);
  scene->pointFromTo({100, 200}, {300, 200}, 0.5f);  // written again before it runs
  d.seconds(0.55f);
  EXPECT_TRUE(scene->hand()->isVisible());
  EXPECT_EQ(scene->hand()->getPosition(), Vec2(100, 200));
  d.seconds(0.5f);  // waits 0.5 s before it moves
  EXPECT_NEAR(scene->hand()->getPositionX(), 100.0f, 5.0f);
  d.seconds(1.0f);
  EXPECT_NEAR(scene->hand()->getPositionX(), 300.0f, 0.5f);
  d.seconds(0.6f);  // hidden on its way back
  EXPECT_FALSE(scene->hand()->isVisible());
  d.seconds(0.5f);  // 2.6 s after it began: at the start again, shown
  EXPECT_TRUE(scene->hand()->isVisible());
  EXPECT_EQ(scene->hand()->getPosition(), Vec2(100, 200));
}

TEST_F(TollivanFrameTest, TheSwayStartsAtItsNearPointAndShowsAfterItsDelay) {
  scene->swayHint({100, 100}, {120, 100}, 1.0f);
  d.seconds(0.45f);
  EXPECT_FALSE(scene->hand()->isVisible());
  EXPECT_EQ(scene->hand()->getPosition(), Vec2(100, 100));  // the first move goes where it stands
  d.seconds(0.6f);
  EXPECT_TRUE(scene->hand()->isVisible());
  EXPECT_NEAR(scene->hand()->getPositionX(), 120.0f, 1.5f);
  scene->swayHint({100, 100}, {120, 100}, -1.0f);  // armed and left hidden
  d.seconds(2.0f);
  EXPECT_FALSE(scene->hand()->isVisible());
}

// Two writes started in one order and falling due in one frame land in that order; the re-aimed
// path hint hides the hand at once and runs from its new points.
TEST_F(TollivanFrameTest, LaterWritesLandInStartOrderAndTheReAimedHintRunsFromItsPoints) {
  int state = 0;
  scene->writeLater(&state, 19, 0.5f);
  scene->writeLater(&state, 22, 0.5f);
  scene->playLater("cheer.mp3", 0.5f);
  scene->swayHint({100, 100}, {120, 100}, 0.0f);
  scene->pathHintAfter({200, 50}, {400, 50}, 0.3f);
  EXPECT_FALSE(scene->hand()->isVisible());
  d.seconds(0.35f);
  EXPECT_TRUE(scene->hand()->isVisible());
  EXPECT_EQ(scene->hand()->getPosition(), Vec2(200, 50));
  EXPECT_EQ(state, 0);
  EXPECT_EQ(plays("cheer.mp3"), 0u);
  d.seconds(0.2f);
  EXPECT_EQ(state, 22);
  EXPECT_EQ(plays("cheer.mp3"), 1u);
}

// A tool's return rewinds the step, sounds once and frees the lock 0.6 s later; the preloads
// start with the ten praise clips (the silent draw has none).
TEST_F(TollivanFrameTest, AToolReturnRewindsAndFreesTheLockAndPreloadsStartWithThePraise) {
  scene->lockFor(5.0f);
  int state = 2;
  scene->toolReturned(&state, 1);
  EXPECT_EQ(state, 1);
  EXPECT_EQ(plays("return_tool.mp3"), 1u);
  d.seconds(0.55f);
  EXPECT_TRUE(scene->touchLocked());
  d.seconds(0.1f);
  EXPECT_FALSE(scene->touchLocked());
  d.clearEvents();
  static constexpr const char* kOwn[] = {"cotton.mp3"};
  scene->preloadWithPraise(kOwn);
  const auto preloads = d.events("sound", "preload");
  ASSERT_EQ(preloads.size(), 11u);
  EXPECT_NE(preloads.front().text.find("\"amazing.mp3\""), std::string::npos);
  EXPECT_NE(preloads.back().text.find("\"cotton.mp3\""), std::string::npos);
}

TEST_F(TollivanFrameTest, TheFinishBurstShowsNextWhereItWaitsAndPlaysItsRow) {
  engine::Node* next = scene->topBar().next();
  EXPECT_FALSE(next->isVisible());
  scene->endParticleAfter(1.0f);
  d.seconds(1.05f);
  EXPECT_TRUE(next->isVisible());
  EXPECT_EQ(plays("cheer.mp3"), 1u);
  auto* burst = dynamic_cast<engine::ParticleSystem*>(
      d.all([](engine::Node* n) { return dynamic_cast<engine::ParticleSystem*>(n); }).at(0));
  EXPECT_EQ(burst->getPosition(), Vec2(10, 20));
  d.seconds(0.25f);
  EXPECT_NEAR(next->getScale(), 0.9f, 0.02f);  // pulsing 0.25 s a way
}

// Next parked off screen drops in at the finish (0.5 s, back-in-out) instead of being shown in place.
TEST_F(TollivanFrameTest, TheFinishCanDropNextIntoTheTopBar) {
  engine::Node* next = scene->topBar().next();
  next->setVisible(true);
  next->setPosition({234, 1100});
  scene->dropNextTo({234, 675});
  scene->endParticleAfter(0.1f);
  d.seconds(0.15f);
  EXPECT_GT(next->getPositionY(), 1000.0f);  // eased: it backs up first
  d.seconds(0.5f);
  EXPECT_EQ(next->getPosition(), Vec2(234, 675));
}

}  // namespace

namespace {

// A frame animation from a numbered run of images, in order, each for its time.
TEST_F(LayerTest, AFrameAnimationTakesANumberedRunInOrder) {
  engine::Animation* run = common::frameAnimation("smok_ani_%d.png", 2, 4, 0.2f);
  ASSERT_EQ(run->frames().size(), 3u);
  EXPECT_EQ(run->frames()[0]->getName(), "smok_ani_2.png");
  EXPECT_EQ(run->frames()[2]->getName(), "smok_ani_4.png");
  EXPECT_FLOAT_EQ(run->getDuration(), 0.6f);
  engine::Animation* list = common::frameAnimation({"Pointerk.png", "Gen_efaultk.png"}, 0.1f);
  ASSERT_EQ(list->frames().size(), 2u);
  EXPECT_EQ(list->frames()[1]->getName(), "Gen_efaultk.png");
}

// A finish particle may keep its list's own duration.
TEST_F(LayerTest, AFinishParticleKeepsItsListsDurationWhenAsked) {
  static constexpr common::FinishParticle kParticles[] = {
      {"Gen_Park.plist", {10, 20}, 3.0f}, {"Gen_Park.plist", {30, 40}, 3.0f, 10, true}};
  common::playFinishBurst(layer, {kParticles, {}});
  engine::ParticleSystem* fromList = engine::ParticleSystem::create("Gen_Park.plist");
  auto all = d.all([](engine::Node* n) { return dynamic_cast<engine::ParticleSystem*>(n); }, layer);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(static_cast<engine::ParticleSystem*>(all[0])->getDuration(), 3.0f);
  EXPECT_EQ(static_cast<engine::ParticleSystem*>(all[1])->getDuration(), fromList->getDuration());
}

TEST_F(LayerTest, APanelSlidesWithItsSoundAsTheMoveStarts) {
  engine::Node* plate = box({-100, 100}, 40);
  plate->runAction(common::slideWithSound({100, 100}, 1.0f, "panel_come.mp3", 0.5f));
  d.seconds(0.45f);
  EXPECT_EQ(plays("panel_come.mp3"), 0u);
  d.seconds(0.1f);
  EXPECT_EQ(plays("panel_come.mp3"), 1u);
  d.seconds(1.0f);
  EXPECT_EQ(plate->getPosition(), Vec2(100, 100));
  EXPECT_EQ(plays("panel_come.mp3"), 1u);

  // Eased back in and out, the plate first backs away from where it goes.
  plate->runAction(common::slideWithSound({300, 100}, 1.0f, "tool_fly_back.mp3", 0.0f, true));
  d.seconds(0.1f);
  EXPECT_LT(plate->getPositionX(), 100.0f);
  EXPECT_EQ(plays("tool_fly_back.mp3"), 1u);
  d.seconds(1.0f);
  EXPECT_EQ(plate->getPosition(), Vec2(300, 100));
}

// The Tollivan finish: two systems of 5 s around an endless one, then the clap and the cheer.
TEST_F(LayerTest, TheTollivanFinishBurstPlaysItsThreeSystemsAndTwoSounds) {
  common::playFinishBurst(layer, common::kTollivanFinishBurst);
  std::vector<float> durations;
  for (engine::Node* child : layer->getChildren())
    if (auto* system = dynamic_cast<engine::ParticleSystem*>(child)) {
      durations.push_back(system->getDuration());
      EXPECT_EQ(system->getLocalZOrder(), 10);
    }
  EXPECT_EQ(durations, (std::vector<float>{5.0f, -1.0f, 5.0f}));
  EXPECT_EQ(plays("Claping.mp3"), 1u);
  EXPECT_EQ(plays("cheer.mp3"), 1u);
}

}  // namespace
