// The car repair played through the engine's test driver.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/globals.h"
#include "game/common/ActivityPlay.h"
#include "game/common/StageEnds.h"
#include "game/home/CarPlay.h"
#include "game/shell/ShellTestKit.h"
#include "shell/Level_ScreenHome.h"

namespace {

using cartest::C;
using cartest::CarPlay;
using engine::Node;
using engine::Vec2;
using shelltest::countSound;

// The shared play fixture, with the car's stages (CarPlay, which the benchmark plays too).
struct CarTest : playtest::ActivityPlay<Car_Repairing> {
  CarPlay play{d};

  CarTest() {
    play.onStuck = [](int wanted, int found) {
      ADD_FAILURE() << "step " << found << " never became " << wanted;
    };
  }

  Node* hintHand() const { return play.image("Indicator.png"); }
  Node* next() const {
    for (Node* n : play.images("Next_Button.png"))
      if (n->isVisible()) return n;
    return nullptr;
  }
  // The ids of the plays of a file, in order.
  std::vector<std::string> playIds(const std::string& file) const {
    std::vector<std::string> ids;
    for (const engine::TraceEvent& e : d.events("sound", "play "))
      if (e.text.find("\"" + file + "\"") != std::string::npos)
        ids.push_back(e.text.substr(5, e.text.find(' ', 5) - 5));
    return ids;
  }
  bool happened(const std::string& text) const {
    for (const engine::TraceEvent& e : d.events("sound"))
      if (e.text == text) return true;
    return false;
  }
};

// Each stage's end, from the touch that finished it: its sparkle's sound, a close-up closing, the
// next panel coming, the finish's cheer.
constexpr const char* kSparkle = "\"particle.mp3\"";
constexpr const char* kPanelComes = "\"panel_come.mp3\"";
constexpr const char* kPopUpOpens = "\"pop_up_open.mp3\"";
const playtest::StageEnd kCarStageEnds[] = {
    {"wheel screws", "sound", kSparkle, 2.3},
    {"nail", "sound", kSparkle, 2.0},
    {"nail", "sound", kPanelComes, 2.7},
    {"nail", "sound", kPopUpOpens, 3.7},
    {"reaming", "sound", kPopUpOpens, 2.1},
    {"strip", "sound", "\"cool.mp3\"", 0.2},
    {"glue", "sound", kPopUpOpens, 2.6},
    {"glue", "sound", kPanelComes, 3.6},
    {"knife", "sound", "\"Change_Sound.mp3\"", 1.6},
    {"knife", "sound", kPanelComes, 1.7},
    {"knife", "sound", kPanelComes, 4.1},
    {"pump stroke 1", "sound", "\"air-pump.mp3\"", 0.0},
    {"pump stroke 2", "sound", "\"air-pump.mp3\"", 0.0},
    {"pump stroke 3", "sound", "\"air-pump.mp3\"", 0.0},  // the window waits at once
    {"pump", "sound", kSparkle, 1.0},
    {"pump", "sound", kPanelComes, 1.5},
    {"cracked glass", "sound", kPanelComes, 2.0},
    {"new glass", "sound", kPopUpOpens, 1.0},
    {"window", "sound", "\"pop_up_close.mp3\"", 3.0},
    {"window", "sound", kSparkle, 4.0},
    {"wires", "sound", "\"pop_up_close.mp3\"", 1.5},
    {"wires", "sound", "\"Change_Sound.mp3\"", 2.0},
    {"door opens", "sound", kPopUpOpens, 0.0},
    {"shape 1", "sound", kSparkle, 0.0},
    {"shape 2", "sound", kSparkle, 0.0},
    {"shape 2", "sound", kPanelComes, 1.6},
    {"cutting", "sound", kPanelComes, 3.8},
    {"white spray", "sound", kSparkle, 1.0},
    {"colour 1", "sound", kSparkle, 0.0},
    {"colour 3", "sound", kSparkle, 0.0},
    {"colours done", "sound", kSparkle, 0.0},
    {"refuelling", "sound", "\"fuel.mp3\"", 1.0},
    {"refuelling", "sound", "\"Change_Sound_new.mp3\"", 4.0},
    {"finish", "sound", "\"Quorvin_cheer.mp3\"", 6.0},
};

TEST_F(CarTest, PlaythroughFromTheHomeLevelScreenToTheLoadingScreensRoute) {
  Which_Game = 2;
  openFrom<Level_ScreenHome>("NlS_LevelFrame_5.png");
  d.frames(1);
  ASSERT_EQ(d.sceneClass(), "Car_Repairing");
  EXPECT_EQ(Which_Level_Home, 5);
  const size_t missingBefore = engine::AssetCatalogue::instance().missing().size();
  d.clearEvents();  // the table starts here
  EXPECT_EQ(play.step(), C::DrillWaits);

  play.playTo(C::SprayWaits);
  EXPECT_EQ(play.spray(), 249);
  EXPECT_EQ(play.car()->whiteBody()->getOpacity(), 255);
  play.colour();
  EXPECT_TRUE(play.image("car_3.png")->isVisible());
  play.refuel();

  // The finish comes 6 s after the pipe reaches the lid; Next slides in over 0.5 s.
  const size_t cheers = countSound("Quorvin_cheer.mp3");
  d.seconds(5.9f);
  EXPECT_EQ(countSound("Quorvin_cheer.mp3"), cheers);
  d.seconds(0.7f);
  EXPECT_EQ(countSound("Quorvin_cheer.mp3"), cheers + 1);
  ASSERT_NE(next(), nullptr);
  EXPECT_EQ(next()->getPosition(), Vec2(975, 608));

  EXPECT_EQ(engine::AssetCatalogue::instance().missing().size(), missingBefore);
  playtest::expectStageEnds(d, kCarStageEnds);
  // The car painted in the last can's colour with its new door and lid closed; the damaged door
  // and the traced shapes gone.
  playtest::expectEndPicture(d, {"car_3.png", "car_3_Close.png", "steel_door.png", "light_open.png"},
                             {"door_damge.png", "mareker_shap_1.png", "mareker_shap_2.png"});
}

TEST_F(CarTest, BuildsTheAnimatedGarage) {
  play.open();
  EXPECT_EQ(play.car()->getTag(), C::kTag);
  auto* garage = dynamic_cast<engine::SkeletonNode*>(play.car()->getChildren()[0]);
  ASSERT_NE(garage, nullptr);
  EXPECT_EQ(garage->getPosition(), Vec2(506.0f, -1.999841f));
  ASSERT_NE(garage->getCurrent(0), nullptr);
  EXPECT_EQ(garage->getCurrent(0)->animation, "animation");
  EXPECT_TRUE(garage->getCurrent(0)->loop);
  EXPECT_GT(garage->animationDuration("animation"), 0.0f);
  EXPECT_FLOAT_EQ(garage->getTimeScale(), 0.2f);
  EXPECT_FALSE(garage->pieces().empty());
  EXPECT_EQ(countSound("pop_up_open.mp3"), 1u);
  // Ten particle systems run hidden from the start.
  size_t hiddenParticles = 0;
  for (Node* n : d.all([](Node* n) { return dynamic_cast<engine::ParticleSystem*>(n) != nullptr; },
                       play.car()))
    hiddenParticles += !n->isVisible();
  EXPECT_EQ(hiddenParticles, 10u);
  ASSERT_EQ(particles("Dressup_Back_5 2.plist").size(), 1u);  // a name with a space
  EXPECT_GT(particles("Dressup_Back_5 2.plist")[0]->getTotalParticles(), 0);
  // The first hint, on the drill thumb, one second after the scene opens.
  EXPECT_FALSE(hintHand()->isVisible());
  d.seconds(1.05f);
  EXPECT_TRUE(hintHand()->isVisible());
  EXPECT_FLOAT_EQ(hintHand()->getRotation(), 180.0f);
  EXPECT_NEAR(hintHand()->getPosition().x, 927.55f, 0.01f);
}

// Each pick of the drill takes out one screw: over two at once the lower-numbered one.
TEST_F(CarTest, TheDrillTakesOneScrewAPickAndGoesHomeWhenLetGoShort) {
  play.open();
  d.seconds(1.1f);
  play.dragTo({910.0f, 91.2f}, {600.0f, 400.0f});
  EXPECT_EQ(play.step(), C::DrillWaits);
  EXPECT_EQ(countSound("item_back_to_place.mp3"), 1u);
  d.seconds(0.55f);
  EXPECT_TRUE(play.image("drill_thumb.png")->isVisible());
  EXPECT_FALSE(play.image("drill_use_ani_1.png")->isVisible());
  // Taken again on its way home, the drill stays in the hand.
  play.dragTo({910.0f, 91.2f}, {600.0f, 400.0f});
  d.seconds(0.2f);
  d.touchBegan({910.0f, 91.2f});
  d.seconds(0.5f);
  EXPECT_EQ(play.step(), C::DrillHeld);
  EXPECT_TRUE(play.image("drill_use_ani_1.png")->isVisible());
  EXPECT_FALSE(play.image("drill_thumb.png")->isVisible());
  d.touchEnded({600.0f, 400.0f});
  d.seconds(0.55f);
  // Screws 1 and 4 under the tip together: screw 1 goes, screw 4 stays.
  const Vec2 between = (C::kScrewAt[0] + C::kScrewAt[3]) * 0.5f;
  play.dragTo({910.0f, 91.2f}, between - C::kDrillTip);
  EXPECT_EQ(play.step(), C::ScrewDrilling);
  std::vector<Node*> screws = play.images("screw.png");
  ASSERT_EQ(screws.size(), 4u);
  EXPECT_EQ(screws[0]->getOpacity(), 254);
  EXPECT_EQ(screws[3]->getOpacity(), 255);
  play.waitForStep(C::DrillWaits);
  EXPECT_EQ(countSound("great.mp3"), 1u);
}

// After the fourth screw the step reads 0 from 2.0 s to 3.3 s, yet the drill cannot be picked.
TEST_F(CarTest, StepZeroRefusesTheDrillBetweenTheFourthScrewAndTheWheel) {
  play.open();
  d.seconds(1.1f);
  for (int k = 0; k < 3; ++k) {
    play.drillScrew(k);
    play.waitForStep(C::DrillWaits);
  }
  play.drillScrew(3);
  EXPECT_EQ(play.step(), C::ScrewsOut);
  EXPECT_EQ(play.car()->screwsOut(), 1);
  d.seconds(1.95f);
  EXPECT_EQ(play.step(), C::ScrewsOut);
  d.seconds(0.1f);  // 2.05 s
  EXPECT_EQ(play.step(), C::DrillWaits);
  EXPECT_TRUE(play.image("drill_thumb.png")->isVisible());
  const size_t picks = countSound("item_pick_up.mp3");
  for (float t : {0.0f, 0.6f, 0.5f}) {  // at 2.05 s, 2.65 s and 3.15 s
    d.seconds(t);
    d.touchBegan(d.worldCenter(play.image("drill_thumb.png")));
    d.touchEnded(d.worldCenter(play.image("drill_thumb.png")));
    EXPECT_EQ(play.step(), C::DrillWaits);
  }
  EXPECT_EQ(countSound("item_pick_up.mp3"), picks);
  EXPECT_FALSE(play.image("drill_use_ani_1.png")->isVisible());
  d.seconds(0.2f);  // 3.35 s
  EXPECT_EQ(play.step(), C::WheelWaits);
}

struct CarTracing : CarTest {
  void SetUp() override {
    play.open();
    play.playTo(C::Marker1Waits);
    d.touchBegan({900.0f, 60.0f});
    ASSERT_EQ(play.step(), C::Tracing1);
    d.clearEvents();
  }
  void nibOn(int dot, const Vec2* dots = C::kShape1) { d.touchMoved(dots[dot] - C::kMarkerNib); }
  Car_Repairing* car() const { return play.car(); }
};

// Only the target dot counts: dot 1 before the start, and dots out of order, do nothing.
TEST_F(CarTracing, DotsCountOnlyInTheirOrderWithTheBandToTheNib) {
  nibOn(1);
  EXPECT_EQ(car()->traceStarted(1), 0);
  EXPECT_TRUE(car()->traceBand(1)->segments().empty());
  nibOn(0);
  EXPECT_EQ(car()->traceStarted(1), 1);
  EXPECT_EQ(car()->traceCounter(1), 1);
  ASSERT_EQ(car()->traceBand(1)->segments().size(), 1u);
  EXPECT_EQ(car()->traceBand(1)->segments()[0].from, C::kShape1[0]);
  nibOn(2);  // out of order
  EXPECT_EQ(car()->traceCounter(1), 1);
  EXPECT_EQ(car()->traceBand(1)->segments()[0].to, C::kShape1[2]);
  EXPECT_TRUE(car()->traceLines(1)->segments().empty());
  nibOn(1);
  EXPECT_EQ(car()->traceCounter(1), 2);
  ASSERT_EQ(car()->traceLines(1)->segments().size(), 1u);
  EXPECT_EQ(car()->traceLines(1)->segments()[0].to, C::kShape1[1]);
  EXPECT_EQ(car()->traceLines(1)->segments()[0].radius, 2.0f);
  // The first target did not pulse; the next one does.
  std::vector<Node*> dots = play.images("Dote_2.png");
  EXPECT_EQ(d.runningActions(dots[1]), 0u);
  EXPECT_GT(d.runningActions(dots[2]), 0u);
}

TEST_F(CarTracing, PraiseDotsAndALiftedFingerCarryingOn) {
  for (int k = 0; k <= 4; ++k) nibOn(k);
  EXPECT_EQ(countSound("great.mp3"), 0u);
  const size_t drops = countSound("Button_Drop_Sound.mp3");
  nibOn(5);
  EXPECT_EQ(countSound("great.mp3"), 1u);
  EXPECT_EQ(countSound("Button_Drop_Sound.mp3"), drops + 1);
  d.touchEnded(C::kShape1[5] - C::kMarkerNib);
  EXPECT_EQ(play.step(), C::Tracing1);  // the marker stays
  EXPECT_TRUE(play.image("marker_use.png")->isVisible());
  // A new touch anywhere goes on from dot 5.
  d.touchBegan({600.0f, 300.0f});
  d.touchMoved({600.0f, 300.0f});
  EXPECT_EQ(play.image("marker_use.png")->getPosition(), Vec2(600, 300));
  EXPECT_EQ(car()->traceBand(1)->segments()[0].from, C::kShape1[5]);
  nibOn(6);
  EXPECT_EQ(car()->traceCounter(1), 7);
}

// The resting nib of shape 2 stands 105.46, 69.6 from its dot 0: every move of shape 1 tests it,
// and it never starts shape 2.
TEST_F(CarTracing, ShapeTwoIsNotStartedByItsRestingNib) {
  play.traceDots(C::kShape1, C::kShape1Dots);
  EXPECT_EQ(play.step(), C::Shape1Done);
  EXPECT_EQ(car()->traceCounter(1), C::kShape1Dots + 2);
  EXPECT_EQ(car()->traceStarted(2), 0);
  EXPECT_EQ(car()->traceCounter(2), 0);
  play.waitForStep(C::Marker2Waits);
  d.touchMoved({700.0f, 700.0f});
  EXPECT_EQ(car()->traceStarted(2), 0);
  d.touchEnded({700.0f, 700.0f});
  // The marker is taken again for shape 2, whose 17 hits and the closing one complete it.
  d.touchBegan({900.0f, 60.0f});
  EXPECT_EQ(play.step(), C::Tracing2);
  play.traceDots(C::kShape2, C::kShape2Dots);
  EXPECT_EQ(play.step(), C::Shape2Done);
  EXPECT_TRUE(car()->traceLines(2)->segments().empty());
  EXPECT_EQ(countSound("wonderful.mp3"), 1u);
}

struct CarWiring : CarTest {
  void SetUp() override {
    play.open();
    play.playTo(C::LightWaits);
    d.tap({847.32f, 261.6f});
    play.waitForStep(C::Wiring);
    d.clearEvents();
  }
  Car_Repairing* car() const { return play.car(); }
};

TEST_F(CarWiring, OnlyPairsJoinAndAReleasePausesTheSpark) {
  d.touchBegan(C::kWireHome[0]);
  EXPECT_EQ(car()->wireEndState(0), 1);
  const std::vector<std::string> sparks = playIds("mini_game_electricity2.mp3");
  ASSERT_EQ(sparks.size(), 1u);
  d.touchMoved(C::kWireHome[4]);  // end 5 belongs to pair 2
  EXPECT_EQ(car()->wireEndState(0), 1);
  EXPECT_EQ(car()->wireEndState(4), 0);
  d.touchEnded(C::kWireHome[4]);
  EXPECT_EQ(car()->wireEndState(0), 0);
  EXPECT_TRUE(happened("pause " + sparks[0]));
  d.seconds(0.15f);
  // Dragging end 4 onto end 1 joins pair 1 as well.
  play.dragTo(C::kWireHome[3], C::kWireHome[0]);
  EXPECT_EQ(car()->wireEndState(0), 2);
  EXPECT_EQ(car()->wireEndState(3), 2);
  EXPECT_EQ(countSound("good.mp3"), 1u);
  EXPECT_EQ(play.step(), C::Wiring);
}

// The wiring completes at the touch end after the last join, not at the join.
TEST_F(CarWiring, CompletionComesAtTheTouchEnd) {
  play.dragTo(C::kWireHome[0], C::kWireHome[3]);
  play.dragTo(C::kWireHome[1], C::kWireHome[4]);
  d.touchBegan(C::kWireHome[2]);
  d.touchMoved(C::kWireHome[5]);
  for (int end = 0; end < 6; ++end) EXPECT_EQ(car()->wireEndState(end), 2);
  EXPECT_EQ(play.step(), C::Wiring);
  d.touchEnded(C::kWireHome[5]);
  EXPECT_EQ(play.step(), C::WiringDone);
  for (int end = 0; end < 3; ++end) EXPECT_EQ(car()->wireEndState(end), 3);
  EXPECT_TRUE(play.image("light_open.png")->isVisible());
  for (const std::string& id : playIds("mini_game_electricity2.mp3"))
    EXPECT_TRUE(happened("stop " + id)) << id;
  play.waitForStep(C::DoorWaits, 2.6f);
}

// A re-picked end starts a new loop and stops the paused one first, so the go-home pop-up's No
// (resume all) wakes no spark that nothing owns any more.
TEST_F(CarWiring, ARePickStopsThePausedSparkBeforeThePopUpsNoResumesAll) {
  play.dragTo(C::kWireHome[1], {700.0f, 600.0f});
  d.seconds(0.15f);  // the end is home again
  d.touchBegan(C::kWireHome[1]);
  const std::vector<std::string> ids = playIds("mini_game_electricity2.mp3");
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_TRUE(happened("stop " + ids[0]));
  d.touchEnded({700.0f, 600.0f});
  EXPECT_TRUE(happened("pause " + ids[1]));
  d.tap({875.0f, 709.0f});  // home: the go-home pop-up
  ASSERT_EQ(open_check, 1);
  EXPECT_EQ(d.count("sound", "pause-all"), 1u);
  engine::AudioEngine::resumeAll();  // what the pop-up's No does
  EXPECT_EQ(engine::AudioEngine::getState(std::stoi(ids[0])), engine::AudioEngine::State::STOPPED);
  EXPECT_EQ(car()->sparkSound(1).id(), std::stoi(ids[1]));
}

struct CarSpray : CarTest {
  void SetUp() override {
    play.open();
    play.playTo(C::SprayWaits);
    d.clearEvents();
  }
};

// Each counted move adds 1 to the body's opacity and 0.39 to the bar: 248 moves leave 96.72, the
// 249th reaches 97.11 and ends the stage. Moves off the body count for nothing.
TEST_F(CarSpray, TheSprayEndsOnItsTwoHundredAndFortyNinthCountedMove) {
  d.touchBegan({900.0f, 96.0f});
  for (int k = 0; k < 10; ++k) d.touchMoved({100.0f + float(k), 700.0f});
  EXPECT_EQ(play.car()->whiteSprayBar()->getPercentage(), 0.0f);
  for (int k = 0; k < 248; ++k) d.touchMoved(CarPlay::kSprayOnBody + Vec2(float(k % 2), 0));
  EXPECT_EQ(play.step(), C::Spraying);
  EXPECT_EQ(play.car()->whiteBody()->getOpacity(), 248);
  EXPECT_NEAR(play.car()->whiteSprayBar()->getPercentage(), 96.72f, 0.01f);
  d.touchMoved(CarPlay::kSprayOnBody);
  EXPECT_EQ(play.step(), C::SprayDone);
  EXPECT_EQ(play.car()->whiteSprayBar()->getPercentage(), 100.0f);
  EXPECT_EQ(play.car()->whiteBody()->getOpacity(), 255);
  EXPECT_TRUE(happened("stop " + std::to_string(play.car()->spraySound().id())));
  d.touchEnded(CarPlay::kSprayOnBody);
  play.waitForStep(C::ColourWaits, 3.6f);
}

// The spray picked again on its way home keeps its mist in the hand with it; let go again, the
// mist goes home and hides, and a pick after the way home shows it again.
TEST_F(CarSpray, ARePickOnTheWayHomeKeepsTheMistWithTheCan) {
  engine::ParticleSystem* mist = particles("Car_Spray.plist").at(0);
  auto pickAndSpray = [&] {
    d.touchBegan({905.92f, 107.2f});
    ASSERT_EQ(play.step(), C::Spraying);
    for (int k = 0; k < 20; ++k) d.touchMoved(CarPlay::kSprayOnBody + Vec2(float(k % 2), 0));
    d.seconds(0.6f);  // past the way home's 0.5 s
    EXPECT_TRUE(mist->isVisible());
    EXPECT_EQ(mist->getPosition(), CarPlay::kSprayOnBody + Vec2(1, 0) + Vec2(-58, -10));
  };
  d.touchBegan({900.0f, 96.0f});
  for (int k = 0; k < 10; ++k) d.touchMoved(CarPlay::kSprayOnBody + Vec2(float(k % 2), 0));
  d.touchEnded({715.0f, 302.4f});
  d.seconds(0.15f);
  pickAndSpray();
  EXPECT_EQ(play.car()->whiteBody()->getOpacity(), 30);
  d.touchEnded(CarPlay::kSprayOnBody);
  d.seconds(0.6f);
  EXPECT_FALSE(mist->isVisible());
  EXPECT_EQ(mist->getPosition(), Vec2(839.0f, 88.0f));
  pickAndSpray();
}

TEST_F(CarSpray, AReleaseKeepsTheSprayAndARePickStopsTheOldLoop) {
  d.touchBegan({900.0f, 96.0f});
  for (int k = 0; k < 20; ++k) d.touchMoved(CarPlay::kSprayOnBody + Vec2(float(k % 2), 0));
  d.touchEnded(CarPlay::kSprayOnBody);
  EXPECT_EQ(play.step(), C::SprayWaits);
  std::vector<std::string> ids = playIds("Pobbet_spray.mp3");
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_TRUE(happened("pause " + ids[0]));
  EXPECT_EQ(play.car()->whiteBody()->getOpacity(), 20);
  d.seconds(0.6f);
  EXPECT_EQ(play.spray(), 229);
  ids = playIds("Pobbet_spray.mp3");
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_TRUE(happened("stop " + ids[0]));
}

}  // namespace
