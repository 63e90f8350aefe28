// A stage's end as a row: the layer runs its parts in the row's order, at their times, and skips
// the nodes a scene could not make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ActivityLayer.h"
#include "game/common/LayerFixture.h"

namespace {

using engine::Vec2;
using namespace engine::actions;

class EndingScene : public common::ActivityLayer {
 public:
  enum Step : int { Working = 3, NextWaits = 4, NextHeld = 5 };
  enum Task : int { TaskWorks = 1, TaskDone = 2 };
  bool init() override {
    if (!Layer::init()) return false;
    for (engine::Sprite*& node : nodes) node = common::addHitSprite(this, {100, 100}, 1, 1, 0);
    step_ = Working;
    return true;
  }
  using ActivityLayer::endStage;
  void Arrived(float) { log.push_back("arrived"); }

  engine::Sprite* nodes[5] = {};
  int task = TaskWorks;
  int doneCount = 4;
  std::vector<std::string> log;
};

using StageEndRowTest = commontest::ActivitySceneTest<EndingScene>;

TEST_F(StageEndRowTest, TheRowsPartsRunInOrderAtTheirTimes) {
  EndingScene& s = *scene;
  engine::Sprite *tool = s.nodes[0], *marked = s.nodes[1], *pointer = s.nodes[2],
                 *nextTool = s.nodes[3], *nextPointer = s.nodes[4];
  nextPointer->setVisible(false);
  s.endStage({.next = EndingScene::TaskDone,
              .state = &s.task,
              .writes = {{&s.doneCount, 0}},
              .laterWrites = {{&s.doneCount, 2, 1.0f}},
              .marks = {{{marked}, 253, 7}},
              .hide = {pointer, nullptr},
              .out = {{{tool}, moveTo(0.5f, {10, 10})}},
              .onceHome = {[&s] { s.log.push_back("landed"); }, 1.0f,
                           [&s] { s.log.push_back("next tool"); }},
              .own = [&s] { s.log.push_back("own"); },
              .sounds = {"now.mp3"},
              .in = {{{nextTool, nullptr}, moveTo(0.5f, {900, 100}), 2.0f}},
              .shown = {nextPointer},
              .shownAfter = 3.0f,
              .laterSounds = {{"Later_Sound", "later.mp3", 0.5f}},
              .later = {{ENGINE_SEL(EndingScene::Arrived), 0.5f}},
              .thenStep = EndingScene::NextWaits,
              .thenAfter = 1.5f});

  // At once: the state, the counter, the marks, the hidden pointer, the own part, the sound.
  EXPECT_EQ(s.task, EndingScene::TaskDone);
  EXPECT_EQ(s.stepNumber(), EndingScene::Working);  // the row named another state
  EXPECT_EQ(s.doneCount, 0);
  EXPECT_EQ(marked->getOpacity(), 253);
  EXPECT_EQ(marked->getTag(), 7);
  EXPECT_FALSE(pointer->isVisible());
  EXPECT_EQ(s.log, (std::vector<std::string>{"own"}));
  EXPECT_EQ(d.count("sound", "play"), 1u);
  EXPECT_EQ(d.pendingTimers(scene),
            (std::vector<std::string>{"Later_Sound", "Arrived", "GenVar_4"}));

  d.seconds(0.55f);  // the tool is home; the sound member and the member ran
  EXPECT_EQ(tool->getPosition(), Vec2(10, 10));
  EXPECT_EQ(s.log, (std::vector<std::string>{"own", "landed", "arrived"}));
  EXPECT_EQ(plays("later.mp3"), 1u);
  d.seconds(1.0f);  // 1.55 s: its wait is over, the step setter and the later write have run
  EXPECT_EQ(s.log.back(), "next tool");
  EXPECT_EQ(s.doneCount, 2);
  EXPECT_EQ(s.stepNumber(), EndingScene::NextWaits);
  EXPECT_EQ(nextTool->getPosition(), Vec2(100, 100));  // still waiting for its 2 s
  d.seconds(1.0f);
  EXPECT_EQ(nextTool->getPosition(), Vec2(900, 100));
  EXPECT_FALSE(nextPointer->isVisible());
  d.seconds(0.5f);
  EXPECT_TRUE(nextPointer->isVisible());
}

TEST_F(StageEndRowTest, OneActionGoesToEachNodeOfAMoveAndStopsTheirOthersWhenAsked) {
  engine::Sprite *a = scene->nodes[0], *b = scene->nodes[1];
  a->runAction(repeatForever(rotateBy(1.0f, 90.0f)));
  scene->endStage({.out = {{{a, b}, moveBy(1.0f, {-500, 0}), 0.0f, true}}});
  EXPECT_EQ(scene->stepNumber(), EndingScene::Working);  // a row without a next step keeps it
  d.seconds(1.05f);
  EXPECT_EQ(a->getPosition(), Vec2(-400, 100));
  EXPECT_EQ(b->getPosition(), Vec2(-400, 100));
  EXPECT_EQ(a->getRotation(), 0.0f);
  EXPECT_EQ(d.runningActions(a), 0u);
}

}  // namespace
