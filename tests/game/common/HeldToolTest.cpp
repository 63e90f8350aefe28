// The held tool: its steps, the thumb it swaps with, its rub loop, its arrival and its way home.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/Actions.h"
#include "common/HeldTool.h"
#include "game/common/LayerFixture.h"

namespace {

using commontest::LayerTest;
using engine::Vec2;

TEST_F(LayerTest, PickCarryArriveOrFlyHome) {
  auto* thumb = box({100, 100}, 40);
  auto* tool = box({100, 100}, 40);
  auto* head = box({0, 0}, 10);
  auto* target = box({400, 400}, 40);
  tool->setVisible(false);
  common::HeldTool held;
  held.bind({.waits = 4, .home = {100, 100}, .back = common::ToolReturn::FlyAndHide,
             .loop = "towelk.mp3", .headOffset = {0, -50}},
            tool, thumb, head);
  int arrived = -1;
  held.arrivesAt({target}, [&](int stage) { arrived = stage; });

  int step = 3;
  EXPECT_FALSE(held.pick(step, {100, 100}));  // not its step
  step = 4;
  EXPECT_FALSE(held.pick(step, {300, 300}));  // not on it
  ASSERT_TRUE(held.pick(step, {100, 100}));
  EXPECT_EQ(step, 5);
  EXPECT_FALSE(thumb->isVisible());
  EXPECT_TRUE(tool->isVisible());
  EXPECT_EQ(d.count("sound", "pause"), 1u);  // the rub loop waits for the first rub

  held.carry(step, {200, 200});
  EXPECT_EQ(tool->getPosition(), Vec2(200, 200));
  EXPECT_EQ(head->getPosition(), Vec2(200, 150));
  EXPECT_EQ(arrived, -1);
  held.release(step);
  EXPECT_EQ(step, 4);
  EXPECT_EQ(plays(common::kToolBackSound), 1u);
  EXPECT_EQ(d.count("sound", "stop"), 1u);
  d.seconds(0.6f);
  EXPECT_EQ(tool->getPosition(), Vec2(100, 100));
  EXPECT_FALSE(tool->isVisible());
  EXPECT_TRUE(thumb->isVisible());

  ASSERT_TRUE(held.pick(step, {100, 100}));
  held.carry(step, {390, 390});
  EXPECT_EQ(arrived, 0);
}

// A loop that was never stopped is stopped before the next starts: a second pick must not leave a
// paused loop that the go-home pop-up's resume-all would wake for good.
TEST_F(LayerTest, ARePickedLoopStopsTheOldOne) {
  common::LoopSound loop;
  loop.start("towelk.mp3", true);
  const int first = loop.id();
  loop.start("towelk.mp3", true);
  EXPECT_NE(loop.id(), first);
  EXPECT_EQ(engine::AudioEngine::getState(first), engine::AudioEngine::State::STOPPED);
  engine::AudioEngine::resumeAll();
  EXPECT_EQ(engine::AudioEngine::getState(loop.id()), engine::AudioEngine::State::PLAYING);
  loop.stop();
  d.clearEvents();
  loop.start("towelk.mp3", true);  // stopped already: nothing more to stop
  EXPECT_EQ(d.count("sound", "stop"), 0u);
}

// A tool that works by its tip arrives only when the tip meets the target, and plays the pick
// (before the scene's pick extras) and return sounds of its row.
TEST_F(LayerTest, AToolWorkingByItsTipArrivesByTheTip) {
  auto* tool = box({100, 100}, 40);
  auto* tip = box({100, 100}, 10);
  auto* target = box({400, 400}, 20);
  common::HeldTool reamer;
  reamer.bind({.waits = 14, .home = {100, 100}, .headOffset = {150, -150}, .headArrives = true,
               .pickSound = "item_pick_up.mp3", .backSound = "item_back_to_place.mp3"},
              tool, nullptr, tip);
  int arrived = 0;
  reamer.arrivesAt({target}, [&](int) { ++arrived; });
  int step = 14;
  reamer.onPick([this] { EXPECT_EQ(plays("item_pick_up.mp3"), 1u); });  // the click comes first
  ASSERT_TRUE(reamer.pick(step, {100, 100}));
  reamer.carry(step, {400, 400});  // the picture on the target, the tip far from it
  EXPECT_EQ(arrived, 0);
  reamer.carry(step, {250, 550});  // the tip on it
  EXPECT_EQ(arrived, 1);
  reamer.release(step);
  EXPECT_EQ(plays("item_back_to_place.mp3"), 1u);
  EXPECT_EQ(plays(common::kToolBackSound), 0u);
}

// A tool that animates while held stops its own animation at the release, plays its own release
// sound before the tool-back sound, and (with pickStopsReturn) a re-pick during a FlyAndHide
// return stops the pending hide and show. Without the field the old return goes on.
TEST_F(LayerTest, ReleaseExtrasAndARePickDuringTheWayHome) {
  for (bool stopsReturn : {false, true}) {
    auto* thumb = box({100, 100}, 40);
    auto* tool = box({100, 100}, 40);
    tool->setVisible(false);
    common::HeldTool held;
    held.bind({.waits = 0, .home = {100, 100}, .back = common::ToolReturn::FlyAndHide,
               .releaseStopsActions = true, .releaseSound = "machine_buttonk.mp3",
               .pickStopsReturn = stopsReturn},
              tool, thumb);
    int step = 0;
    ASSERT_TRUE(held.pick(step, {100, 100}));
    tool->runAction(engine::actions::repeatForever(engine::actions::delay(0.1f)));
    held.carry(step, {300, 300});
    d.clearEvents();
    held.release(step);
    const std::vector<engine::TraceEvent> plays = d.events("sound", "play");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_NE(plays[0].text.find("machine_buttonk.mp3"), std::string::npos);
    EXPECT_NE(plays[1].text.find(common::kToolBackSound), std::string::npos);
    EXPECT_EQ(tool->getNumberOfRunningActions(), 1u);  // only the way home
    d.seconds(0.2f);
    ASSERT_TRUE(held.pick(step, {100, 100}));  // the thumb waits hidden in its place
    d.seconds(0.5f);
    EXPECT_EQ(tool->isVisible(), stopsReturn) << stopsReturn;
    EXPECT_EQ(thumb->isVisible(), !stopsReturn) << stopsReturn;
    held.release(step);
  }
}

// A pick plays its click (its own, then the frame's), the scene's extras and its loop in the order
// its row gives; the frame's click comes from the caller at the click's place.
TEST_F(LayerTest, APickPlaysItsSoundsInTheRowsOrder) {
  using common::PickOrder;
  using Sounds = std::vector<std::string>;
  const struct {
    PickOrder order;
    Sounds sounds;
  } kCases[] = {
      {PickOrder::ClickExtrasLoop, {"own.mp3", "frame.mp3", "extra.mp3", "loop.mp3"}},
      {PickOrder::ExtrasLoopClick, {"extra.mp3", "loop.mp3", "own.mp3", "frame.mp3"}},
      {PickOrder::ExtrasClickLoop, {"extra.mp3", "own.mp3", "frame.mp3", "loop.mp3"}},
      {PickOrder::LoopClickExtras, {"loop.mp3", "own.mp3", "frame.mp3", "extra.mp3"}},
  };
  for (const auto& c : kCases) {
    auto* tool = box({100, 100}, 40);
    common::HeldTool held;
    held.bind({.waits = 0, .loop = "loop.mp3", .pickSound = "own.mp3", .pickOrder = c.order}, tool);
    held.onPick([] { common::playOnce("extra.mp3"); });
    d.clearEvents();
    int step = 0;
    ASSERT_TRUE(held.pick(step, {100, 100}, [] { common::playOnce("frame.mp3"); }));
    Sounds sounds;
    for (const engine::TraceEvent& e : d.events("sound", "play ")) {
      const size_t open = e.text.find('"');
      sounds.push_back(e.text.substr(open + 1, e.text.find('"', open + 1) - open - 1));
    }
    EXPECT_EQ(sounds, c.sounds) << int(c.order);
    held.release(step);
  }
}

// A node sent home beside the tool (a mist) stops on its way with the tool's own return when the
// tool is picked again on its way, and goes home with it otherwise.
TEST_F(LayerTest, ANodeGoingHomeBesideTheToolStopsWithItsReturn) {
  auto* thumb = box({100, 100}, 40);
  auto* tool = box({100, 100}, 40);
  auto* mist = box({100, 100}, 10);
  common::HeldTool held;
  held.bind({.waits = 0, .home = {100, 100}, .back = common::ToolReturn::FlyAndHide,
             .pickStopsReturn = true},
            tool, thumb);
  held.onPick([mist] { mist->setVisible(true); });
  held.onRelease([&] {
    held.returnBeside(mist, engine::actions::sequence(engine::actions::moveTo(0.5f, {50, 50}),
                                                      engine::actions::hide()));
  });
  held.returnBeside(nullptr, engine::actions::hide());  // nothing to send: left out
  int step = 0;
  ASSERT_TRUE(held.pick(step, {100, 100}));
  held.carry(step, {300, 300});
  mist->setPosition({300, 300});
  held.release(step);
  d.seconds(0.2f);
  ASSERT_TRUE(held.pick(step, {100, 100}));
  d.seconds(0.5f);
  EXPECT_TRUE(mist->isVisible());
  const Vec2 stoppedAt = mist->getPosition();
  d.seconds(0.2f);
  EXPECT_EQ(mist->getPosition(), stoppedAt);  // its way home no longer runs
  held.release(step);
  d.seconds(0.6f);
  EXPECT_FALSE(mist->isVisible());
  EXPECT_EQ(mist->getPosition(), Vec2(50, 50));
}

// One bottle for five plates: it waits at 30, 36, ... and arrives at the target of its stage.
TEST_F(LayerTest, AToolServesAFamilyOfStages) {
  auto* tool = box({100, 100}, 40);
  engine::Node* plates[] = {box({300, 100}, 40), box({500, 100}, 40)};
  common::HeldTool bottle;
  bottle.bind({.waits = 30, .stride = 6, .count = 2, .home = {100, 100}}, tool);
  int arrived = -1;
  bottle.arrivesAt({plates[0], plates[1]}, [&](int stage) { arrived = stage; });
  EXPECT_EQ(bottle.stageWaiting(36), 1);
  EXPECT_EQ(bottle.stageWaiting(42), -1);
  int step = 36;
  ASSERT_TRUE(bottle.pick(step, {100, 100}));
  bottle.carry(step, {300, 100});  // over the first plate: not this stage's
  EXPECT_EQ(arrived, -1);
  bottle.carry(step, {500, 100});
  EXPECT_EQ(arrived, 1);
}

// A tool whose working sprite does the arriving, and whose release is silent.
TEST_F(LayerTest, ArrivalByTheWorkingSpriteAndASilentReturn) {
  auto* tool = box({100, 100}, 40);
  auto* head = box({0, 0}, 10);
  auto* target = box({400, 100}, 20);
  common::HeldTool held;
  held.bind({.waits = 0, .home = {100, 100}, .headOffset = {60, 0}, .headArrives = true,
             .backSound = nullptr},
            tool, nullptr, head);
  int arrived = -1;
  held.arrivesAt({target}, [&](int stage) { arrived = stage; });
  int step = 0;
  ASSERT_TRUE(held.pick(step, {100, 100}));
  held.carry(step, {400, 100});  // the tool itself is over the target, its sprite is not
  EXPECT_EQ(arrived, -1);
  held.release(step);
  EXPECT_EQ(plays(common::kToolBackSound), 0u);
  d.seconds(0.6f);  // home again
  ASSERT_TRUE(held.pick(step, {100, 100}));
  held.carry(step, {340, 100});
  EXPECT_EQ(arrived, 0);
}

// A tool carried at a depth of its own: each carry raises its head (the cup's back) and then the
// tool (its front) to it, so the front stays drawn over the back; a plain tool keeps its depth.
TEST_F(LayerTest, ACarriedToolIsRaisedBehindItsHead) {
  auto* front = box({100, 100}, 40);
  auto* back = box({100, 100}, 40);
  auto* plain = box({300, 100}, 40);
  common::HeldTool cup, other;
  cup.bind({.waits = 0, .home = {100, 100}, .carriedZ = 3}, front, nullptr, back);
  other.bind({.waits = 0, .home = {300, 100}}, plain);
  int cupStep = 0, otherStep = 0;
  ASSERT_TRUE(cup.pick(cupStep, {100, 100}));
  ASSERT_TRUE(other.pick(otherStep, {300, 100}));
  EXPECT_EQ(front->getLocalZOrder(), 0);  // the pick alone leaves it where it was
  cup.carry(cupStep, {150, 150});
  other.carry(otherStep, {350, 150});
  EXPECT_EQ(front->getLocalZOrder(), 3);
  EXPECT_EQ(back->getLocalZOrder(), 3);
  EXPECT_LT(back->getOrderOfArrival(), front->getOrderOfArrival());
  EXPECT_EQ(plain->getLocalZOrder(), 0);
}

// A tool that rests a step before its waiting one: the release moves its state back two, the
// stage of the pick is kept, and the scene hears of the landing only once the tool is home (and,
// when it hides there, hidden).
TEST_F(LayerTest, AReleaseRestsAStepEarlierAndTheSceneHearsOfTheLanding) {
  for (common::ToolReturn back : {common::ToolReturn::Fly, common::ToolReturn::FlyAndHide}) {
    SCOPED_TRACE(back == common::ToolReturn::Fly ? "Fly" : "FlyAndHide");
    auto* tool = box({100, 100}, 40);
    tool->setVisible(true);
    common::HeldTool held;
    held.bind({.waits = 10, .stride = 3, .count = 2, .home = {100, 100}, .back = back,
               .backSound = nullptr, .backBy = 2},
              tool);
    int landings = 0;
    bool hiddenAtLanding = false;
    held.onHome([&] {
      ++landings;
      hiddenAtLanding = !tool->isVisible();
    });
    int step = 13;
    ASSERT_TRUE(held.pick(step, {100, 100}));
    EXPECT_EQ(held.stage(), 1);
    held.carry(step, {300, 300});
    held.release(step);
    EXPECT_EQ(step, 12);
    EXPECT_EQ(held.stage(), 1);
    d.seconds(0.4f);
    EXPECT_EQ(landings, 0);
    d.seconds(0.2f);
    EXPECT_EQ(landings, 1);
    EXPECT_EQ(tool->getPosition(), Vec2(100, 100));
    EXPECT_EQ(hiddenAtLanding, back == common::ToolReturn::FlyAndHide);
  }
}

// A tool the scene picks and lets go by its own tests (no step): taken, it stands at the point with
// its thumb hidden; let go, it flies home and hides, the thumb shown as it lands; taken again on the
// way, it stays in sight with its thumb hidden.
TEST_F(LayerTest, AToolTakenAndLetGoByTheScenesOwnTest) {
  auto* thumb = box({100, 100}, 40);
  auto* tool = box({100, 100}, 40);
  tool->setVisible(false);
  common::HeldTool held;
  held.bind({.home = {100, 100}, .back = common::ToolReturn::FlyAndHide, .backSeconds = 0.2f,
             .backSound = nullptr},
            tool, thumb);
  held.take({150, 150});
  EXPECT_FALSE(thumb->isVisible());
  EXPECT_TRUE(tool->isVisible());
  EXPECT_EQ(tool->getPosition(), Vec2(150, 150));
  held.letGo();
  d.seconds(0.1f);
  held.take({300, 300});
  d.seconds(0.3f);
  EXPECT_TRUE(tool->isVisible());
  EXPECT_FALSE(thumb->isVisible());
  EXPECT_EQ(tool->getPosition(), Vec2(300, 300));
  held.letGo();
  d.seconds(0.3f);
  EXPECT_FALSE(tool->isVisible());
  EXPECT_TRUE(thumb->isVisible());
  EXPECT_EQ(tool->getPosition(), Vec2(100, 100));
  EXPECT_EQ(plays(common::kToolBackSound), 0u);  // a row without a tool-back sound
}

// A tool put back at once: home on the release itself, hidden there with its thumb shown (a tool
// without a thumb stays in sight), its loop ended before the back sound.
TEST_F(LayerTest, ASnapReturnStandsHomeAtOnceItsLoopEndedFirst) {
  for (bool onThumb : {true, false}) {
    SCOPED_TRACE(onThumb ? "on its thumb" : "alone");
    auto* thumb = onThumb ? box({100, 100}, 40) : nullptr;
    auto* tool = box({100, 100}, 40);
    tool->setVisible(true);
    common::HeldTool held;
    held.bind({.waits = 2, .home = {100, 100}, .back = common::ToolReturn::Snap,
               .loop = "loop.mp3", .backSound = "woosh.mp3"},
              tool, thumb);
    int released = 0;
    held.onRelease([&] { ++released; });
    int step = 2;
    ASSERT_TRUE(held.pick(step, {100, 100}));
    held.carry(step, {300, 300});
    d.clearEvents();
    held.release(step);
    EXPECT_EQ(step, 2);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(tool->getPosition(), Vec2(100, 100));
    EXPECT_EQ(tool->isVisible(), !onThumb);
    if (thumb) {
      EXPECT_TRUE(thumb->isVisible());
    }
    const std::vector<engine::TraceEvent> sounds = d.events("sound");
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].text.rfind("stop", 0), 0u);
    EXPECT_NE(sounds[1].text.find("woosh.mp3"), std::string::npos);
    EXPECT_EQ(plays(common::kToolBackSound), 0u);
  }
}

// A tool over a mark that counts down (its opacity): held one below where it waits, in each of its
// stages, and back up at its release; at any other mark it neither follows nor goes home.
TEST_F(LayerTest, AToolOverAMarkCountingDown) {
  auto* tool = box({100, 100}, 40);
  common::HeldTool held;
  held.bind({.waits = 255, .stride = -3, .count = 2, .home = {100, 100},
             .back = common::ToolReturn::Snap, .backSound = nullptr, .pickBy = -1},
            tool);
  for (int waits : {255, 252}) {
    SCOPED_TRACE(waits);
    int mark = waits;
    ASSERT_TRUE(held.pick(mark, {100, 100}));
    EXPECT_EQ(mark, waits - 1);
    EXPECT_EQ(held.stage(), waits == 255 ? 0 : 1);
    held.carry(mark, {300, 300});
    EXPECT_EQ(tool->getPosition(), Vec2(300, 300));
    held.release(mark);
    EXPECT_EQ(mark, waits);
    EXPECT_EQ(tool->getPosition(), Vec2(100, 100));
  }
  int used = 253;
  EXPECT_FALSE(held.pick(used, {100, 100}));
  held.carry(used, {300, 300});
  held.release(used);
  EXPECT_EQ(used, 253);
  EXPECT_EQ(tool->getPosition(), Vec2(100, 100));
}

// A tool put home at once stands there as the release returns, with no flight left running that
// a quick re-pick would have to fight, and the scene hears of the landing then.
TEST_F(LayerTest, AToolPutHomeAtOnceIsThereAsTheReleaseReturns) {
  auto* tool = box({100, 100}, 40);
  common::HeldTool held;
  held.bind({.waits = 0, .home = {100, 100}, .back = common::ToolReturn::Snap}, tool);
  int landings = 0;
  held.onHome([&] { ++landings; });
  int step = 0;
  ASSERT_TRUE(held.pick(step, {100, 100}));
  held.carry(step, {300, 300});
  held.release(step);
  EXPECT_EQ(step, 0);
  EXPECT_EQ(tool->getPosition(), Vec2(100, 100));
  EXPECT_EQ(landings, 1);
  EXPECT_EQ(tool->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(plays(common::kToolBackSound), 1u);
}

// A spray's mist blinks while the bottle is held and rests hidden at home once it is let go.
TEST_F(LayerTest, AMistBlinksWhileHeldAndRestsHiddenAtHome) {
  auto* mist = box({100, 100}, 20);
  mist->setVisible(false);
  common::blinkForever(mist);
  d.frames(1);
  EXPECT_TRUE(mist->isVisible());
  d.seconds(0.25f);
  EXPECT_FALSE(mist->isVisible());
  mist->setPosition(300, 300);
  common::stopBlinking(mist, {100, 100});
  d.seconds(0.6f);
  EXPECT_FALSE(mist->isVisible());
  EXPECT_EQ(mist->getPosition(), Vec2(100, 100));
  common::blinkForever(nullptr);  // a missing mist is no fault
}

// A thing carried off another that stays in sight (a slice off its pizza): the thumb is picked and
// stays shown; let go, the carried picture eases back to it and hides.
TEST_F(LayerTest, AThumbThatStaysInSightIsPickedAndReturnedTo) {
  auto* pizza = box({100, 100}, 40);
  auto* slice = box({0, 0}, 20);
  pizza->setVisible(true);
  common::HeldTool held;
  held.bind({.waits = 6, .stride = 2, .count = 2, .back = common::ToolReturn::ToPlate,
             .homeAtThumb = true, .thumbStays = true},
            slice, pizza);
  int step = 8;
  ASSERT_TRUE(held.pick(step, {100, 100}));
  EXPECT_EQ(held.stage(), 1);
  EXPECT_TRUE(pizza->isVisible());
  EXPECT_TRUE(slice->isVisible());
  held.carry(step, {300, 300});
  EXPECT_EQ(slice->getPosition(), Vec2(300, 300));
  held.release(step);
  EXPECT_EQ(step, 8);
  d.seconds(0.6f);
  EXPECT_EQ(slice->getPosition(), Vec2(100, 100));
  EXPECT_FALSE(slice->isVisible());
  EXPECT_TRUE(pizza->isVisible());
}

// A tool put back at once goes where it stood at the pick (with a thumb: the thumb there and shown,
// the tool parked at home); a thumb swaps with its tool at the first carry, not at the pick; and
// the scene's tests gate the pick and the release.
TEST_F(LayerTest, APutBackToolReturnsAtOnceWhereItWasPicked) {
  auto* thumb = box({100, 100}, 40);
  auto* tool = box({0, 0}, 40);
  auto* bare = box({200, 200}, 40);
  thumb->setVisible(true);
  const common::ToolRow row{.home = {0, 0}, .back = common::ToolReturn::PutBack,
                            .swapsOnCarry = true};
  common::HeldTool withThumb, alone;
  withThumb.bind(row, tool, thumb);
  alone.bind(row, bare);
  bool allowed = false;
  withThumb.pickIf([&] { return allowed; });
  withThumb.releaseIf([&] { return allowed; });
  int step = 0;
  EXPECT_FALSE(withThumb.pick(step, {100, 100}));
  allowed = true;
  thumb->setPosition({110, 100});  // on its way in: picked where it stands now
  ASSERT_TRUE(withThumb.pick(step, {110, 100}));
  EXPECT_TRUE(thumb->isVisible());
  withThumb.carry(step, {300, 300});
  EXPECT_FALSE(thumb->isVisible());
  EXPECT_TRUE(tool->isVisible());
  allowed = false;
  withThumb.release(step);
  EXPECT_EQ(step, 1);  // kept in the hand
  allowed = true;
  thumb->setPosition({500, 500});
  withThumb.release(step);
  EXPECT_EQ(step, 0);
  EXPECT_EQ(thumb->getPosition(), Vec2(110, 100));
  EXPECT_TRUE(thumb->isVisible());
  EXPECT_EQ(tool->getPosition(), Vec2(0, 0));
  EXPECT_EQ(plays(common::kToolBackSound), 1u);

  ASSERT_TRUE(alone.pick(step, {200, 200}));
  alone.carry(step, {400, 400});
  alone.release(step);
  EXPECT_EQ(bare->getPosition(), Vec2(200, 200));  // at once: no way home runs
  EXPECT_EQ(bare->getNumberOfRunningActions(), 0u);
}

// A tool that stays is left where it was let go, with the back sound, for the scene's release to
// send on (the car's cracked glass is thrown away).
TEST_F(LayerTest, AToolThatStaysIsLeftWhereItWasLetGo) {
  auto* glass = box({100, 100}, 40);
  common::HeldTool held;
  held.bind({.home = {100, 100}, .back = common::ToolReturn::Stays}, glass);
  int released = 0;
  held.onRelease([&] { ++released; });
  int step = 0;
  ASSERT_TRUE(held.pick(step, {100, 100}));
  held.carry(step, {300, 300});
  held.release(step);
  d.seconds(0.6f);
  EXPECT_EQ(glass->getPosition(), Vec2(300, 300));
  EXPECT_EQ(plays(common::kToolBackSound), 1u);
  EXPECT_EQ(released, 1);
}

// A release can stop the rub loop before its sounds and ease the way home back in and out (it
// first swings away from home); by default the loop stops after the sound and the way is straight.
TEST_F(LayerTest, AReleaseStopsItsLoopFirstAndEasesHomeWhenItsRowSays) {
  for (bool eased : {false, true}) {
    auto* tool = box({100, 100}, 40);
    common::HeldTool held;
    held.bind({.home = {100, 100}, .loop = "towelk.mp3", .backEases = eased, .loopStopsFirst = eased},
              tool);
    int step = 0;
    ASSERT_TRUE(held.pick(step, {100, 100}));
    held.carry(step, {200, 100});
    d.clearEvents();
    held.release(step);
    std::vector<std::string> order;  // the loop's stop and the tool-back sound
    for (const engine::TraceEvent& e : d.events("sound"))
      if (e.text.rfind("stop", 0) == 0 || e.text.find(common::kToolBackSound) != std::string::npos)
        order.push_back(e.text.substr(0, 4));
    EXPECT_EQ(order, (eased ? std::vector<std::string>{"stop", "play"}
                            : std::vector<std::string>{"play", "stop"}));
    d.seconds(0.1f);
    EXPECT_EQ(tool->getPositionX() > 200.0f, eased) << eased;
    d.seconds(0.5f);
    EXPECT_EQ(tool->getPosition(), Vec2(100, 100));
  }
}

// A tool kept to the scene's rule stands where the rule puts it while its head follows the finger;
// a node carried along stands at the finger above it and goes home with it, by a Fly's way or a
// plate tool's. A plate tool whose release stops every sound stops them before its return sound.
TEST_F(LayerTest, AToolKeptToItsRuleCarriesANodeAlongHome) {
  for (common::ToolReturn back : {common::ToolReturn::Fly, common::ToolReturn::ToPlate}) {
    const bool plate = back == common::ToolReturn::ToPlate;
    SCOPED_TRACE(plate ? "ToPlate" : "Fly");
    auto* tool = box({100, 100}, 40);
    auto* head = box({0, 0}, 10);
    auto* along = box({100, 100}, 40);
    common::HeldTool held;
    held.bind({.home = {100, 100}, .back = back, .releaseStopsAll = plate, .headOffset = {0, -50}},
              tool, nullptr, head);
    held.keepsTo([](Vec2 p) { return Vec2(p.x, std::min(p.y, 300.0f)); });
    held.carriesAlong(along, 4);
    held.carriesAlong(nullptr);  // a node that could not be made is left out
    int step = 0;
    ASSERT_TRUE(held.pick(step, {100, 100}));
    held.carry(step, {200, 500});
    EXPECT_EQ(tool->getPosition(), Vec2(200, 300));
    EXPECT_EQ(head->getPosition(), Vec2(200, 450));
    EXPECT_EQ(along->getPosition(), Vec2(200, 500));
    EXPECT_EQ(along->getLocalZOrder(), 4);
    d.clearEvents();
    held.release(step);
    const std::vector<engine::TraceEvent> sounds = d.events("sound");
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front().text.rfind("stop-all", 0) == 0, plate);
    d.seconds(0.6f);
    EXPECT_EQ(tool->getPosition(), Vec2(100, 100));
    EXPECT_EQ(along->getPosition(), Vec2(100, 100));
  }
}

// What a carry takes along: the tool stands off the finger by its row, its dust and the hit sprite
// at its tip each at their own place from the tool, whether the scene carries it (follow) or the
// step's carry does.
TEST_F(LayerTest, ACarriedToolTakesItsDustAndTipAlongAtTheirOffsets) {
  auto* thumb = box({100, 100}, 40);
  auto* tool = box({100, 100}, 40);
  auto* dust = box({0, 0}, 10);
  auto* tip = box({0, 0}, 4);
  common::HeldTool held;
  held.bind({.waits = 2, .home = {100, 100}, .carriedFrom = {0, 45}}, tool, thumb);
  held.carriesBeside(dust, {-27, 75});
  held.carriesBeside(nullptr, {1, 1});  // a node that could not be made
  held.carriesBeside(tip, {-60, 85});
  held.take({150, 150});
  held.follow({200, 200});
  EXPECT_EQ(tool->getPosition(), Vec2(200, 245));
  EXPECT_EQ(dust->getPosition(), Vec2(173, 320));
  EXPECT_EQ(tip->getPosition(), Vec2(140, 330));

  int step = 2;
  held.letGo();
  ASSERT_TRUE(held.pick(step, {100, 100}));
  held.carry(step, {300, 300});
  EXPECT_EQ(tool->getPosition(), Vec2(300, 345));
  EXPECT_EQ(tip->getPosition(), Vec2(240, 430));
}

// A tool whose home is where it was picked: it waits wherever it came to rest, and a release sends
// it back there, not to its row's home, before the scene hears it land.
TEST_F(LayerTest, AToolGoesBackToWhereItWasPicked) {
  auto* tool = box({250, 120}, 40);
  common::HeldTool held;
  held.bind({.waits = 2, .home = {100, 100}, .backSeconds = 0.2f, .homeAtPick = true}, tool);
  int landed = 0;
  held.onHome([&] { ++landed; });
  int step = 2;
  ASSERT_TRUE(held.pick(step, {250, 120}));
  held.carry(step, {400, 400});
  held.release(step);
  EXPECT_EQ(step, 2);
  d.seconds(0.3f);
  EXPECT_EQ(tool->getPosition(), Vec2(250, 120));
  EXPECT_EQ(landed, 1);
}

// A tool whose back sound goes with its way home: nothing plays at the release, the sound with the
// way's first frame; its landing runs in the same sequence, as the way ends.
TEST_F(LayerTest, ABackSoundOnTheWayAndALandingAfterIt) {
  auto* tool = box({100, 100}, 40);
  common::HeldTool held;
  held.bind({.home = {100, 100}, .backSound = "fly_back.mp3", .backSoundOnTheWay = true}, tool);
  held.landsWith([] { return engine::actions::fadeTo(0.1f, 100); });
  held.take({300, 300});
  held.letGo();
  EXPECT_EQ(plays("fly_back.mp3"), 0u);
  d.frames(1);
  EXPECT_EQ(plays("fly_back.mp3"), 1u);
  d.seconds(0.45f);
  EXPECT_EQ(tool->getOpacity(), 255);
  d.seconds(0.2f);
  EXPECT_EQ(tool->getPosition(), Vec2(100, 100));
  EXPECT_EQ(tool->getOpacity(), 100);
  EXPECT_EQ(plays("fly_back.mp3"), 1u);
}

// A hide-and-show tool whose home is its thumb: let go, it flies to where the thumb stands by then,
// its back sound with the way's first frame, and hides there; the thumb shows and runs the landing.
TEST_F(LayerTest, AHiddenReturnFliesToItsThumbAndTheThumbLands) {
  auto* thumb = box({100, 100}, 40);
  auto* tool = box({100, 100}, 40);
  tool->setVisible(false);
  common::HeldTool held;
  held.bind({.home = {500, 500}, .back = common::ToolReturn::FlyAndHide,
             .backSound = "fly_back.mp3", .homeAtThumb = true, .backSoundOnTheWay = true},
            tool, thumb);
  held.landsWith([] { return engine::actions::fadeTo(0.1f, 100); });
  held.take({300, 300});
  thumb->setPosition({120, 80});  // it slid on while the tool was held
  held.letGo();
  EXPECT_EQ(plays("fly_back.mp3"), 0u);
  d.frames(1);
  EXPECT_EQ(plays("fly_back.mp3"), 1u);
  d.seconds(0.55f);
  EXPECT_FALSE(tool->isVisible());
  EXPECT_EQ(tool->getPosition(), Vec2(120, 80));
  EXPECT_TRUE(thumb->isVisible());
  d.seconds(0.1f);
  EXPECT_EQ(thumb->getOpacity(), 100);
  EXPECT_EQ(tool->getOpacity(), 255);
  EXPECT_EQ(plays("fly_back.mp3"), 1u);
}

// A tool whose collider trails it by one move: each carry sets the nodes beside it from where the
// tool stood before the move. Rebound for another stage, it drops them: the last stage's collider
// and mist stay where they were.
TEST_F(LayerTest, NodesBesideATrailingToolStandOffItsLastPlaceUntilDropped) {
  auto* tool = box({100, 100}, 40);
  auto* collider = box({0, 0}, 4);
  auto* mist = box({0, 0}, 10);
  common::HeldTool held;
  held.bind({.waits = 1, .home = {100, 100}, .besideTrails = true}, tool);
  held.carriesBeside(collider, {-30, 100});
  held.carriesBeside(mist, {-50, 120});
  int step = 1;
  ASSERT_TRUE(held.pick(step, {100, 100}));
  held.carry(step, {200, 200});
  EXPECT_EQ(tool->getPosition(), Vec2(200, 200));
  EXPECT_EQ(collider->getPosition(), Vec2(70, 200));
  EXPECT_EQ(mist->getPosition(), Vec2(50, 220));
  held.carry(step, {300, 250});
  EXPECT_EQ(collider->getPosition(), Vec2(170, 300));

  held.bind({.waits = 1, .home = {100, 100}}, tool);
  held.dropBeside();
  held.carriesBeside(collider, {10, 10});
  held.follow({400, 400});
  EXPECT_EQ(collider->getPosition(), Vec2(410, 410));  // from where it stands now
  EXPECT_EQ(mist->getPosition(), Vec2(150, 320));
}

// A node carried after the move stands off where the tool is now, while the trailing ones stand off
// where it was; dropped with the rest, it stays.
TEST_F(LayerTest, ANodeCarriedAfterTheMoveStandsOffTheToolsNewPlace) {
  auto* tool = box({100, 100}, 40);
  auto* marker = box({0, 0}, 4);
  auto* front = box({0, 0}, 10);
  common::HeldTool held;
  held.bind({.waits = 1, .home = {100, 100}, .besideTrails = true}, tool);
  held.carriesBeside(marker, {-30, 90});
  held.carriesBesideAfter(front, {-20, 72});
  held.carriesBesideAfter(nullptr, {1, 1});  // a node that could not be made
  held.take({100, 100});
  held.follow({200, 200});
  EXPECT_EQ(marker->getPosition(), Vec2(70, 190));
  EXPECT_EQ(front->getPosition(), Vec2(180, 272));
  held.dropBeside();
  held.follow({300, 300});
  EXPECT_EQ(front->getPosition(), Vec2(180, 272));
}

}  // namespace
