// The garden played through the engine's test driver, stage by stage, as a child would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/globals.h"
#include "common/Effects.h"
#include "common/ShellLinks.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "game/common/StageEnds.h"
#include "game/shell/ShellTestKit.h"
#include "game/home/GardenPlay.h"
#include "home/Garden_Cleaning.h"
#include "shell/Level_ScreenHome.h"
#include "shell/ShellScreens.h"

namespace {

using G = Garden_Cleaning;

// The shared play fixture, with the garden's stages (GardenPlay, which the benchmark plays too).
struct GardenTest : playtest::ActivityPlay<G> {
  gardentest::GardenPlay play{d};
  GardenTest() {
    play.onStuck = [](int wanted, int found) {
      ADD_FAILURE() << "step " << found << " where " << wanted << " was due";
    };
  }
  G* g() const { return view(); }
  Node* hand() const { return g()->hintHand(); }
  float percent() const { return g()->Progress_Bar->getPercentage(); }
  // Seconds from now until the step number becomes value (-1: not within maxSeconds).
  float secondsUntil(int value, float maxSeconds) {
    for (int frame = 0; frame < int(maxSeconds * 60.0f) + 1; ++frame) {
      if (step() == value) return float(frame) / 60.0f;
      d.frames(1);
    }
    return -1.0f;
  }
};

// Each stage's end, from the touch that finished it: the step sparkle's sound, or the tool leaving
// where the sparkle's sound is also each item's; then the night's timeline from the third spot.
constexpr const char* kSparkle = "\"brellan_particle.mp3\"";
constexpr const char* kToolGo = "\"brellan_tool_go.mp3\"";
constexpr const char* kTick = "\"NFF-clock-tick.mp3\"";
const playtest::StageEnd kGardenStageEnds[] = {
    {"saw", "sound", kSparkle, 4.0},
    {"stump", "sound", kSparkle, 1.4},
    {"sand load 1", "sound", kSparkle, 1.2},
    {"sand load 2", "sound", kSparkle, 1.2},
    {"sand load 3", "sound", kSparkle, 1.2},
    {"flattening", "sound", kSparkle, 1.8},
    {"digging", "sound", kToolGo, 3.1},
    {"flowers", "sound", kToolGo, 1.3},
    {"flowers", "sound", kSparkle, 1.5},
    {"filling", "sound", kToolGo, 3.3},
    {"filling", "sound", kSparkle, 3.31},
    {"the rake comes", "sound", "\"brellan_tool_come.mp3\"", 3.31 + 1.4 + 0.1},
    {"raking", "sound", kSparkle, 1.0},
    {"raking", "sound", kToolGo, 1.1},
    {"ploughing", "sound", kToolGo, 0.9},
    {"ploughing", "sound", kSparkle, 1.0},
    {"sowing", "sound", kToolGo, 1.1},
    {"sowing", "sound", kSparkle, 1.2},
    {"pipe 1", "sound", kSparkle, 0.7},
    {"pipe 2", "sound", kSparkle, 0.7},
    {"pipe 3", "sound", kSparkle, 0.7},
    {"watering", "sound", kSparkle, 1.0},
    {"night falls", "sound", kTick, 1.8 + 1.4},
    {"morning", "sound", "stop-all", 1.8 + 8.4},
    {"morning", "sound", kTick, 1.8 + 8.4},
    {"the clock leaves", "sound", "stop-all", 1.8 + 13.8},
    {"the clock leaves", "sound", kSparkle, 1.8 + 14.3},
    {"the clock leaves", "sound", kToolGo, 1.8 + 14.4},
    {"pipe 1 leaves", "sound", kToolGo, 1.8 + 16.2},
    {"pipe 2 leaves", "sound", kToolGo, 1.8 + 16.7},
    {"pipe 3 leaves", "sound", kToolGo, 1.8 + 17.2},
    {"finish", "sound", "\"brellan_cheer.mp3\"", 1.8 + 18.0},
};

TEST_F(GardenTest, PlaythroughFromTheHomeLevelScreenToTheFinishAndOutThroughHome) {
  Which_Game = 2;
  openFrom<Level_ScreenHome>("NlS_LevelFrame_7.png");
  ASSERT_EQ(d.sceneClass(), "Garden_Cleaning");
  EXPECT_EQ(Which_Level_Home, 7);
  const size_t missingBefore = engine::AssetCatalogue::instance().missing().size();

  d.clearEvents();
  ASSERT_TRUE(play.playToTheNight());
  waitForStep(G::Finished, 20.0f);
  playtest::expectStageEnds(d, kGardenStageEnds);
  // The green garden by day behind its wall, with the decorations; the night and the yellow
  // garden gone.
  playtest::expectEndPicture(
      d,
      {"garden_wall.png", "green_garden.png", "decoration_item_01.png", "decoration_item_02.png",
       "decoration_item_03.png", "decoration_item_04.png"},
      {"night_view_bg.png", "night_dark_light.png", "yallow_garden.png", "yallow_cut__garden.png"});
  for (engine::Sprite* item : g()->Decoration_Item) EXPECT_TRUE(item->isVisible());
  EXPECT_EQ(particles("full_screen.plist").size(), 1u);
  EXPECT_EQ(particles("Quorvin_Wobbet_Fullscreen.plist").size(), 1u);
  EXPECT_EQ(countSound("brellan_cheer.mp3"), 1u);
  EXPECT_EQ(g()->topBar().next()->getPosition(), Vec2(965, 1190));  // never came in
  EXPECT_EQ(engine::AssetCatalogue::instance().missing().size(), missingBefore);

  d.seconds(2.0f);
  EXPECT_EQ(step(), G::Finished);  // nothing follows
  d.tap({207, 690});
  ASSERT_NE(d.findByClass("Exit_PopUp_Ad_ViewHome"), nullptr);
  d.tap({900, 600});  // Yes
  d.frames(2);
  EXPECT_EQ(d.sceneClass(), "Level_Screen_Five");
}

TEST_F(GardenTest, BuildsTheGardenFrame) {
  open();
  EXPECT_EQ(g()->getTag(), G::kTag);
  EXPECT_EQ(d.count("sound", "preload"), 36u);
  EXPECT_EQ(step(), G::SawWaits);
  // The bar waits above the screen, rocking; the saw's arrival slides home and More Games down.
  Node* home = image("Level_Screen_Button.png");
  EXPECT_GT(home->getPosition().y, 1100.0f);
  EXPECT_EQ(home->getLocalZOrder(), 14);
  d.seconds(1.1f);
  EXPECT_EQ(home->getPosition(), Vec2(207, 690));
  EXPECT_EQ(image("More_Games.png")->getPosition(), Vec2(310, 690));
  EXPECT_NE(home->getRotation(), 0.0f);
  EXPECT_EQ(image("Next_Button.png")->getPosition(), Vec2(965, 1190));
  // No icon ad in these tests: no frame, and the corner is cleared.
  EXPECT_EQ(image("Velvetpaw_Frame.png"), nullptr);
  EXPECT_EQ(StoreiconadX, 0.0f);
  // The panel's top picture is never seen.
  EXPECT_EQ(image("Progress_Bar_panel_up.png")->getScale(), 0.0f);
}

// More Games is tested before home, both only while level_check_var is 0; Next never.
TEST_F(GardenTest, TopBarTestsMoreGamesThenHomeAndNeverNext) {
  open();
  d.seconds(1.1f);
  level_check_var = 1;
  d.tap({207, 690});
  EXPECT_EQ(d.findByClass("Exit_PopUp_Ad_ViewHome"), nullptr);
  level_check_var = 0;
  d.tap({310, 690});
  EXPECT_EQ(countSound("button_sound.mp3"), 1u);
  EXPECT_EQ(shelltest::countBridge("VelmoraBridge moreApps ()V"), 1u);
  d.tap({965, 700});  // where a Next would stand: nothing
  EXPECT_EQ(d.count("scene", "replace"), 0u);
  d.tap({207, 690});
  EXPECT_EQ(countSound("button_sound.mp3"), 2u);
  ASSERT_NE(d.findByClass("Exit_PopUp_Ad_ViewHome"), nullptr);
  EXPECT_EQ(d.findByClass("Exit_PopUp_Ad_ViewHome")->getLocalZOrder(), 100);
  EXPECT_TRUE(engine::Director::instance().isPaused());
  d.key();  // open: the back key builds no second one
  EXPECT_EQ(d.all([](Node* n) { return n->getClassName() == "Exit_PopUp_Ad_ViewHome"; }).size(), 1u);
}

TEST_F(GardenTest, PraiseDrawsElevenClipsWithTheGardensSpelling) {
  const common::PraiseTable& praise = common::frames::kHomeGardenPraise;
  EXPECT_STREQ(common::praiseClip(praise, 6), "you_are_very_telented.mp3");
  EXPECT_STREQ(common::praiseClip(praise, 10), "Nice.mp3");
  EXPECT_STREQ(common::praiseClip(praise, 11), "amezing.mp3");
  EXPECT_STREQ(common::praiseClip(praise, 4294967295u), common::praiseClip(praise, 4294967295u % 11));
}

// A Hand_Hint armed by an arrival reads the step when it runs: the saw picked while the bar's panel
// still slides in keeps the sawing hint when the panel's call comes.
TEST_F(GardenTest, DeferredHandHintShowsTheStepItFinds) {
  open();
  d.seconds(0.5f);
  d.touchBegan(g()->Saw_Panel->getPosition());
  ASSERT_EQ(step(), G::SawHeld);
  d.seconds(0.5f);  // the panel has arrived and called Hand_Hint
  EXPECT_TRUE(hand()->isVisible());
  EXPECT_EQ(hand()->getRotation(), -90.0f);
  EXPECT_NEAR(hand()->getPosition().y, 352.800293f, 0.01f);
  EXPECT_GE(hand()->getPosition().x, 604.8f);
}

// A hint that finds a step without a case stops the hand where it stands and leaves it shown: the
// shovel picked and tipped while the cart still rolls in (the cart's call comes at 0.8 s).
TEST_F(GardenTest, DeferredHandHintAtAStepWithoutACaseFreezesTheHand) {
  open();
  ASSERT_TRUE(play.sawStage());
  d.touchBegan(g()->Tree_Holder->getPosition());
  d.touchMoved(hand()->getPosition() - G::kHolderGrip);
  d.touchEnded({400, 400});
  waitForStep(G::Load1Waits, 4.0f);
  d.seconds(0.5f);  // the shovel on its way onto the cart
  d.touchBegan(g()->Hole_Tool->getPosition());
  d.touchMoved(gardentest::GardenPlay::kOverTheHole);
  ASSERT_EQ(step(), G::Load1Tipped);
  EXPECT_FALSE(hand()->isVisible());
  d.seconds(0.4f);
  EXPECT_TRUE(hand()->isVisible());
  EXPECT_EQ(hand()->getNumberOfRunningActions(), 0u);
}

// Lifting the finger early sends the tool home and keeps the work done: the holder (its sound
// 0.3 s later), a shovel load (the cart lowers its sand once a load), the smoothing's bar.
TEST_F(GardenTest, ReleasesSendTheToolBackAndKeepTheWork) {
  open();
  ASSERT_TRUE(play.sawStage());
  d.touchBegan(g()->Tree_Holder->getPosition());
  d.touchMoved({600, 600});
  d.touchEnded({600, 600});
  EXPECT_EQ(step(), G::HolderWaits);
  d.seconds(0.25f);
  EXPECT_EQ(countSound("item_back_to_place.mp3"), 0u);
  d.seconds(0.1f);
  EXPECT_EQ(countSound("item_back_to_place.mp3"), 1u);
  d.seconds(0.1f);
  EXPECT_NEAR(g()->Tree_Holder->getPosition().x, 755.380371f, 0.01f);  // home, hopping again
  EXPECT_TRUE(hand()->isVisible());
  ASSERT_TRUE(play.stumpStage());

  for (int pick = 0; pick < 2; ++pick) {
    d.touchBegan(g()->Hole_Tool->getPosition());
    d.touchEnded({600, 600});
    EXPECT_EQ(step(), G::Load1Waits);
    d.seconds(0.5f);
  }
  EXPECT_NE(image("cart_sand_02.png"), nullptr);
  EXPECT_EQ(image("cart_sand_03.png"), nullptr);
  ASSERT_TRUE(play.sandStage());

  d.touchBegan(g()->Hole_Tool->getPosition());
  rubAt(gardentest::GardenPlay::kOnTheSand, 100);
  d.touchEnded({600, 600});
  EXPECT_EQ(step(), G::SmootherWaits);
  EXPECT_NEAR(percent(), 20.0f, 0.001f);
  d.seconds(0.5f);
  EXPECT_EQ(step(), G::SmootherWaits);
  EXPECT_EQ(play.flattenStage(), 396);  // 496 moves in all
}

// The saw: a stroke off the line changes nothing; the 200th on it gives 80.00016 and the cut; a
// release before keeps the bar.
TEST_F(GardenTest, SawCutsAtTheTwoHundredthStroke) {
  open();
  play.saw(0);
  d.touchMoved({445, 600});
  EXPECT_EQ(percent(), 0.0f);
  rubAt({445, 352}, 100);
  d.touchEnded({445, 352});
  EXPECT_EQ(step(), G::SawWaits);
  EXPECT_NEAR(percent(), 40.0f, 0.001f);
  d.seconds(0.5f);
  d.touchBegan(g()->Saw_Panel->getPosition());
  rubAt({445, 352}, 99);
  EXPECT_EQ(step(), G::SawHeld);
  rubAt({445, 352}, 1);
  EXPECT_EQ(step(), G::TreeFalling);
  EXPECT_FLOAT_EQ(percent(), 80.00016f);
  EXPECT_EQ(secondsUntil(G::SawLeaves, 5.0f), 4.0f);
}

// A saw picked again on its 0.4 s way home stays in the hand, its tray picture hidden, while the
// cut goes on; let go again, it goes home and hides as any release does, and a pick after the way
// home shows it again.
TEST_F(GardenTest, ASawPickedAgainOnItsWayHomeStaysInTheHand) {
  open();
  play.saw(10);
  d.touchEnded(gardentest::GardenPlay::kOnTheLine);
  d.seconds(0.1f);
  auto pickAndSaw = [&] {
    d.touchBegan(g()->Saw_Panel->getPosition());
    ASSERT_EQ(step(), G::SawHeld);
    rubAt(gardentest::GardenPlay::kOnTheLine, 20);
    d.seconds(0.5f);  // past the way home's 0.4 s
    EXPECT_TRUE(g()->Saw->isVisible());
    EXPECT_FALSE(g()->Saw_Panel->isVisible());
  };
  pickAndSaw();
  EXPECT_NEAR(percent(), 12.0f, 0.001f);
  d.touchEnded(gardentest::GardenPlay::kOnTheLine);
  d.seconds(0.5f);
  EXPECT_EQ(step(), G::SawWaits);
  EXPECT_FALSE(g()->Saw->isVisible());
  EXPECT_TRUE(g()->Saw_Panel->isVisible());
  pickAndSaw();
  EXPECT_NEAR(percent(), 20.0f, 0.001f);
}

// The float bars: the smoothing's halfway picture on moves 245 to 254 and the level at the 496th
// (99.19963); the 21 seeds give 99.99992, 20 do not end the sowing.
TEST_F(GardenTest, BarThresholdsOfTheSmoothingAndTheSeeds) {
  open();
  play.sawStage();
  play.stumpStage();
  play.sandStage();
  d.touchBegan(g()->Hole_Tool->getPosition());
  rubAt({363, 145}, 244);
  EXPECT_EQ(image("sand_tool_01.png"), nullptr);
  rubAt({363, 145}, 1);
  EXPECT_NE(image("sand_tool_01.png"), nullptr);
  rubAt({363, 145}, 250);
  EXPECT_EQ(step(), G::Smoothing);
  rubAt({363, 145}, 1);
  EXPECT_EQ(step(), G::SandLevel);
  EXPECT_FLOAT_EQ(percent(), 99.19963f);
  d.touchEnded({363, 145});
  play.waitUntil(G::DiggerWaits, 4.0f);
  d.seconds(0.9f);
  play.digStage();
  play.binStage();
  play.fillStage();
  play.rakeStage();
  play.ploughStage();
  d.touchBegan(g()->Seed_Box->getPosition());
  for (int i = 0; i < 20; ++i) d.touchMoved(G::kSeedAt[i] - G::kSeedSpout);
  EXPECT_EQ(step(), G::Sowing);
  EXPECT_NEAR(percent(), 95.2381f, 0.0001f);
  d.touchMoved(G::kSeedAt[20] - G::kSeedSpout);
  EXPECT_EQ(step(), G::AllSown);
  EXPECT_FLOAT_EQ(percent(), 99.99992f);
}

// The digs: the step comes back to 23 at 2.96 s and the ready hint at 2.97 s; after the fifth dig
// the stage ends at 2.97 s instead, with no ready hint.
TEST_F(GardenTest, DigClosuresRunInTheirOrder) {
  open();
  play.sawStage();
  play.stumpStage();
  play.sandStage();
  play.flattenStage();
  for (int k = 0; k < 4; ++k) {
    play.digAt(k);
    d.seconds(2.93f);
    EXPECT_EQ(step(), G::Digging);
    d.seconds(0.06f);
    EXPECT_EQ(step(), G::DiggerWaits);
    EXPECT_TRUE(hand()->isVisible());
    EXPECT_EQ(hand()->getPosition().x, 710.0f);
    d.seconds(0.1f);
  }
  // Dragging over a dug flower digs nothing.
  d.touchBegan(g()->Hole_Tool->getPosition());
  d.touchMoved(G::kFlowerAt[0] - Vec2(1, 1));
  EXPECT_EQ(step(), G::DiggerHeld);
  d.touchMoved(G::kFlowerAt[4] - Vec2(1, 1));
  EXPECT_EQ(step(), G::Digging);
  d.touchEnded({500, 500});
  d.seconds(2.93f);
  EXPECT_EQ(step(), G::Digging);
  d.seconds(0.06f);
  EXPECT_EQ(step(), G::BinComes);
  EXPECT_FALSE(hand()->isVisible());
  EXPECT_EQ(particles("brellan_Monster_Particle.plist").size(), 5u);
}

// The plough's pointer crosses a row in 45 steps (43 of 2 %, then 7 %), with the finger never past
// x 1020; moving back adds nothing; a release keeps the furrow and the pointer.
TEST_F(GardenTest, PloughRowEndsWithTheFingerOnScreen) {
  open();
  play.sawStage();
  play.stumpStage();
  play.sandStage();
  play.flattenStage();
  play.digStage();
  play.binStage();
  play.fillStage();
  play.rakeStage();
  d.touchBegan(g()->Farming_Tool->getPosition());
  for (int i = 0; i < 10; ++i) d.touchMoved({g()->Plough_X + 140.0f, 446});
  EXPECT_FLOAT_EQ(g()->Farming_Line[0]->getPercentage(), 20.0f);
  d.touchMoved({g()->Plough_X + 60.0f, 446});  // the blade left of the pointer
  EXPECT_FLOAT_EQ(g()->Farming_Line[0]->getPercentage(), 20.0f);
  d.touchEnded({500, 500});
  EXPECT_EQ(step(), G::Row1Resting);
  d.seconds(0.5f);
  EXPECT_EQ(step(), G::Row1Waits);
  EXPECT_EQ(g()->Plough_X, 238.0f);
  EXPECT_EQ(play.ploughRow(0), 35);  // 10 + 35 = 45 steps, x 38 to 938
  EXPECT_EQ(g()->Farming_Line[0]->getPercentage(), 100.0f);
  EXPECT_EQ(step(), G::Row2Resting);
  EXPECT_EQ(Vec2(g()->Plough_X, g()->Plough_Y), Vec2(38, 220));  // the next row's start
  play.waitUntil(G::Row2Waits, 1.0f);
  EXPECT_EQ(play.ploughRow(1), 45);
  play.waitUntil(G::Row3Waits, 1.0f);
  EXPECT_EQ(play.ploughRow(2), 45);
  EXPECT_EQ(step(), G::RowsPloughed);
}

// The night: every call at its time from the clock's arrival.
TEST_F(GardenTest, NightTimeline) {
  open();
  ASSERT_TRUE(play.playToTheNight());
  ASSERT_GE(secondsUntil(G::NightFalls, 3.0f), 0.0f);  // Tool_Come with step 80 has run
  float t = 0.0f;
  auto at = [&](int value) {
    const float s = secondsUntil(value, 10.0f);
    EXPECT_GE(s, 0.0f) << value;
    t += s;
    return t;
  };
  constexpr float kFrame = 1.0f / 60.0f + 0.001f;
  EXPECT_NEAR(at(G::ClockStarts), 1.3f, kFrame);
  EXPECT_NEAR(at(G::ClockRunning), 1.4f, kFrame);
  const size_t ticks = countSound("NFF-clock-tick.mp3");
  EXPECT_EQ(ticks, 1u);
  d.seconds(6.9f);
  EXPECT_TRUE(g()->Shower_Particle[0]->isVisible());
  d.seconds(0.15f);
  EXPECT_FALSE(g()->Shower_Particle[0]->isVisible());  // the morning call, 7 s after step 82
  EXPECT_EQ(countSound("NFF-clock-tick.mp3"), 2u);
  t += 7.05f;
  EXPECT_NEAR(at(G::ClockGone), 13.8f, 2 * kFrame);
  EXPECT_NEAR(at(G::PipesLeave), 14.3f, 2 * kFrame);
  EXPECT_NEAR(at(G::Finish), 15.1f, 2 * kFrame);
  EXPECT_NEAR(at(G::Finished), 18.0f, 3 * kFrame);
  EXPECT_EQ(g()->Garden_Wall->getLocalZOrder(), 1);
  EXPECT_EQ(g()->Yellow_Garden->getOpacity(), 0);
  g()->Tool_Come(0);  // after 87 it does nothing
  EXPECT_EQ(step(), G::Finished);
}

}  // namespace
