// The activity base: the step table's order and re-reading of the step, the end of a touch's rows,
// the held tools' rows, and the frame's timers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ActivityLayer.h"
#include "game/common/LayerFixture.h"

namespace {

using commontest::LayerTest;
using engine::Vec2;

// A scene of three blocks: a tap at step 0 moves on to 1, and the block of step 1 after it takes
// the same touch; a landing at step 2 ends the move before the row after it.
class TableScene : public common::ActivityLayer {
 public:
  enum Step : int { Start = 0, Second = 1, Landing = 2, ToolWaits = 5 };
  bool init() override;
  void setStep(int step) { step_ = step; }
  void effect(const common::EffectRow& row) { playEffectRow(row); }
  engine::ParticleSystem* sparkle() const { return sparkle_; }
  using ActivityLayer::sparkleWiped;
  std::vector<std::string> ran;
  engine::Sprite* tool_ = nullptr;

 private:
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

// A running scene of the activity layer T.
template <class T>
struct ActivitySceneTest : commontest::LayerTest {
  T* scene = nullptr;
  void SetUp() override {
    commontest::LayerTest::SetUp();
    engine::Scene* s = engine::Scene::create();
    scene = engine::createAutoreleased<T>();
    s->addChild(scene);
    engine::Director::instance().replaceScene(s);
    d.frames(1);
  }
};
using ActivityLayerTest = ActivitySceneTest<TableScene>;

TEST_F(ActivityLayerTest, ARowThatMovesTheStepOnLetsALaterRowTakeTheSameTouch) {
  d.touchBegan({10, 10});
  EXPECT_EQ(scene->ran, (std::vector<std::string>{"always", "first", "second"}));
  EXPECT_EQ(scene->stepNumber(), TableScene::Second);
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
  scene->sparkleWiped(stage, "Gen_Park.plist", 0.4f, pointers, own);
  std::vector<Vec2> at;
  for (engine::Node* n : d.all([](engine::Node* n) { return dynamic_cast<engine::ParticleSystem*>(n); }))
    at.push_back(n->getPosition());
  EXPECT_EQ(at, (std::vector<Vec2>{{150, 120}, {300, 100}}));
  for (engine::Node* patch : patches) EXPECT_EQ(patch->getPosition(), common::RubStage::kParked);
  for (engine::Node* n : pointers) EXPECT_FALSE(n->isVisible());
  EXPECT_EQ(plays("particles_soundk.mp3"), 2u);
}

}  // namespace

namespace {

// The Tollivan frame's members: the touch lock answers only touch_manage, the path hint reads its
// points when it runs, the sway waits hidden before it shows, and the finish burst brings Next.
class TollivanScene : public common::ActivityLayer {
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
  using ActivityLayer::endParticleAfter;
  using ActivityLayer::swayHint;
  engine::Node* hand() const { return hint_.node(); }

 private:
  void tap(Vec2) { ++taps; }
  static constexpr common::FinishParticle kParticles[] = {{"Gen_Park.plist", {10, 20}, -1.0f}};
  static constexpr const char* kSounds[] = {"cheer.mp3"};
  static const TouchRow kRows[];
};

const TollivanScene::TouchRow TollivanScene::kRows[] = {
    on(kAnyStep, Phase::Began, &TollivanScene::stopWhileLocked),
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

}  // namespace

namespace {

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
}

}  // namespace
