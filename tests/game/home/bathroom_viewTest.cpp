// The flooded bathroom played through the engine's test driver.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "base/globals.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "game/common/StageEnds.h"
#include "game/shell/ShellTestKit.h"
#include "home/bathroom_view.h"
#include "shell/Level_ScreenHome.h"

namespace {

using Bath = bathroom_view;
using engine::Vec2;

// Plays the bathroom as a child would, area by area; each stage returns once the next can start.
struct BathTest : playtest::ActivityPlay<Bath> {
  Bath* bath() const { return view(); }
  float percent() const { return bath()->progressBar()->getPercentage(); }
  void waitFor(const std::function<bool()>& done, float maxSeconds, const char* what) {
    ASSERT_TRUE(d.runUntil(done, maxSeconds)) << what;
  }
  void waitFloor(int v) {
    waitFor([&] { return bath()->floor_state == v; }, 5.0f, "floor state");
  }
  void waitToilet(int v, float s = 5.0f) {
    waitFor([&] { return bath()->toilet_state == v; }, s, "toilet state");
  }
  void waitTub(int v, float s = 6.0f) {
    waitFor([&] { return bath()->tub_state == v; }, s, "tub state");
  }
  // A tap, then the area's state reaching `value`.
  void tapThen(Vec2 at, int Bath::*state, int value, float maxSeconds = 6.0f) {
    d.tap(at);
    waitFor([&] { return bath()->*state == value; }, maxSeconds, "state after a tap");
  }
  // A pick, then a move to each of `count` points (where(i)), the tool held again (the state back
  // at `held`) between them; the finger stays down.
  void visitHeld(Vec2 pick, int count, const std::function<Vec2(int)>& where, int Bath::*state,
                 int held) {
    d.touchBegan(pick);
    for (int i = 0; i < count; ++i) {
      d.touchMoved(where(i));
      if (i + 1 < count) waitFor([&] { return bath()->*state == held; }, 2.0f, "held again");
    }
  }
  void sprayTheFlies() {
    tapThen({333, 423}, &Bath::toilet_state, Bath::ChainWaits);
    tapThen({953, 459}, &Bath::toilet_state, Bath::SprayWaits);
    visitHeld({85, 232}, 3,
              [&](int i) { return bath()->big_flies[i]->getPosition() - Bath::kSprayTipOffset; },
              &Bath::toilet_state, Bath::Spraying);
  }
  // A pick, one move, a release.
  void carry(Vec2 from, Vec2 to) {
    d.touchBegan(from);
    d.touchMoved(to);
    d.touchEnded(to);
  }

  // ---- the floor ----
  void stopWaterAndMop() {
    d.tap({529, 481});  // the tub top, under the first cue
    ASSERT_EQ(bath()->floor_state, Bath::MopComing);
    waitFloor(Bath::MopWaits);
    d.touchBegan({986, 159});  // the mop, where its hint starts
    ASSERT_EQ(bath()->floor_state, Bath::Mopping);
    for (int i = 0; i < 3; ++i) {
      rubAt(Bath::kPuddleAt[i] - Bath::kMopTipOffset, 122);
      EXPECT_EQ(bath()->floor_waters[i]->getOpacity(), 11) << "puddle " << i;
      if (i < 2) {
        rubAt(Bath::kPuddleAt[i] - Bath::kMopTipOffset, 1);
        EXPECT_NEAR(percent(), 0.26f * 123 * (i + 1), 0.01f);
      }
    }
    rubAt(Bath::kPuddleAt[2] - Bath::kMopTipOffset, 1);  // the 123rd move ends the stage
    EXPECT_EQ(bath()->floor_state, Bath::TrayComing);
    EXPECT_FLOAT_EQ(percent(), 100.0f);
    d.touchEnded({500, 400});
    waitFloor(Bath::ToysWait);
  }
  void fishToys() {
    for (int i = 0; i < 3; ++i) {
      Vec2 at = i == 0 ? Vec2(638, 514) : centre(bath()->floating_toys[i]);
      carry(at, {689, 166});
      EXPECT_EQ(bath()->floating_toys[i]->getOpacity(), i == 2 ? 251 : 252);
      EXPECT_EQ(bath()->toys_placed, i + 1);
      if (i < 2) d.seconds(0.4f);  // its sparkle
    }
    EXPECT_EQ(bath()->floor_state, Bath::FloorDone);
    waitToilet(Bath::ToiletWaits);
  }
  // ---- the toilet ----
  void flushAndSpray() {
    sprayTheFlies();
    EXPECT_EQ(bath()->fly_kill_count, 4);
    EXPECT_EQ(bath()->toilet_state, Bath::SprayLeaving);
    d.touchEnded({500, 400});
    waitToilet(Bath::ScrewdriverWaits);
  }
  void undoScrews() {
    for (int i = 0; i < 4; ++i) {
      carry({116, 120}, Bath::kScrewAt[i] - Bath::kScrewdriverTipOffset);
      EXPECT_EQ(bath()->screws[i]->getOpacity(), 254);
      waitToilet(i < 3 ? Bath::ScrewdriverWaits : Bath::TankWaits);
    }
  }
  void mendTank() {
    tapThen({393, 562}, &Bath::toilet_state, Bath::OpenTankWaits);
    tapThen({393, 562}, &Bath::toilet_state, Bath::LidWaits);
    tapThen({740, 452}, &Bath::toilet_state, Bath::LidUpWaits);
    tapThen({740, 452}, &Bath::toilet_state, Bath::PipeWaits);
    carry({92, 106}, {426, 596});
    EXPECT_EQ(bath()->toilet_state, Bath::OilComing);
    waitToilet(Bath::FirstOilWaits);
    carry({82, 262}, {520, 411});
    EXPECT_EQ(bath()->toilet_state, Bath::FirstOiling);
    waitToilet(Bath::SecondOilWaits);
    carry({82, 262}, {436, 404});
    EXPECT_EQ(bath()->toilet_state, Bath::SecondOiling);
    waitToilet(Bath::SinkDoneWaits);
    tapThen({787, 645}, &Bath::toilet_state, Bath::TankThumbWaits);
  }
  void screwShut() {
    carry({91, 148}, {387, 570});
    EXPECT_EQ(bath()->toilet_state, Bath::SecondScrewdriverComing);
    waitToilet(Bath::SecondScrewdriverWaits);
    for (int i = 0; i < 4; ++i) {
      carry({116, 120}, Bath::kScrewAt[i] - Bath::kScrewdriverTipOffset);
      if (i < 3) waitToilet(Bath::SecondScrewdriverWaits);
    }
    EXPECT_EQ(bath()->toilet_state, Bath::ToiletDone);
    waitTub(Bath::TubWaits);
  }
  // ---- the tub ----
  void dropLiquid() {
    visitHeld({88, 224}, 3, [](int i) { return Bath::kDropAt[i]; }, &Bath::tub_state,
              Bath::BottleHeld);
  }
  void drainAndScrub() {
    tapThen({692, 334}, &Bath::tub_state, Bath::PlugWaits);
    tapThen({217, 464}, &Bath::tub_state, Bath::BottleWaits);
    dropLiquid();
    d.touchEnded({500, 400});
    waitTub(Bath::SpongeWaits);
    d.touchBegan({88, 114});
    for (const Vec2& drop : Bath::kDropAt) rubAt(drop, 123);
    EXPECT_EQ(bath()->tub_state, Bath::SpongeLeaving);
    d.touchEnded({500, 400});
    waitTub(Bath::GrimeWaits);
  }
  void makeBath() {
    tapThen({321, 399}, &Bath::tub_state, Bath::JugWaits);
    carry({76, 225}, {496, 398});
    waitTub(Bath::PowderWaits);
    carry({76, 225}, {496, 398});
    waitTub(Bath::BowlDoneWaits, 11.0f);
    tapThen({777, 607}, &Bath::tub_state, Bath::PouringBowlWaits);
  }
  void pourAndRinse() {
    d.touchBegan({696, 240});
    rubAt({380, 244}, 120);
    EXPECT_EQ(bath()->bubble_bath->getOpacity(), 240);
    EXPECT_LT(percent(), 95.0f);
    rubAt({380, 244}, 1);
    EXPECT_EQ(bath()->tub_state, Bath::ShowerComing);
    EXPECT_EQ(bath()->bubble_bath->getOpacity(), 255);  // 242, then set to 255
    d.touchEnded({500, 400});
    waitTub(Bath::ShowerWaits);
    d.touchBegan({702, 246});
    rubAt({411, 235}, 120);
    EXPECT_EQ(bath()->bubble_bath->getOpacity(), 15);
    EXPECT_EQ(bath()->yellow_dirt->getOpacity(), 15);
    rubAt({411, 235}, 1);  // 13, then both set to 0
    EXPECT_EQ(bath()->tub_state, Bath::ShowerLeaving);
    EXPECT_EQ(bath()->bubble_bath->getOpacity(), 0);
    EXPECT_EQ(bath()->yellow_dirt->getOpacity(), 0);
    d.touchEnded({500, 400});
    waitTub(Bath::PlugInWaits);
  }
  void fillAndPutToysBack() {
    tapThen({217, 464}, &Bath::tub_state, Bath::FillWaits);
    tapThen({702, 246}, &Bath::tub_state, Bath::ToysReturn);
    for (int i = 0; i < 3; ++i) carry(i == 0 ? Vec2(689, 166) : centre(bath()->tray_toys[i]),
                                      i == 0 ? Vec2(638, 514) : Bath::kWaterPoint[i]);
  }
  void playToTheTub() {
    stopWaterAndMop();
    fishToys();
    flushAndSpray();
    undoScrews();
    mendTank();
    screwShut();
  }
};

// Each stage's end, from the touch that finished it: a tray or tool coming or going, a sparkle
// ("Change_Sound.mp3"), the sounds stopped after the drain's gurgle, the powder's shake and the
// clock, the close-ups closing, the finish's clap and cheer.
constexpr const char* kComes = "\"panel_come.mp3\"";
constexpr const char* kGoes = "\"tool_fly_back.mp3\"";
constexpr const char* kSparkle = "\"Change_Sound.mp3\"";
constexpr const char* kCloses = "\"pop_up_close.mp3\"";
const playtest::StageEnd kBathStageEnds[] = {
    {"water stopped", "sound", kComes, 0.5},
    {"puddles", "sound", kGoes, 0.5},
    {"puddles", "sound", kComes, 1.0},
    {"toy 1", "sound", kSparkle, 0.3},
    {"toy 2", "sound", kSparkle, 0.3},
    {"toy 3", "sound", kSparkle, 0.3},
    {"toys", "sound", kGoes, 1.0},
    {"flush", "sound", kComes, 3.2},
    {"flies", "sound", kGoes, 2.1},
    {"flies", "sound", kComes, 2.7},
    {"screws out", "sound", kSparkle, 0.3},
    {"screws out", "sound", kGoes, 1.1},
    {"screws out", "sound", kComes, 1.7},
    {"tank opened", "sound", kComes, 0.0},
    {"lid down", "sound", kSparkle, 0.1},
    {"lid down", "sound", kComes, 0.5},
    {"pipe part", "sound", kSparkle, 0.0},
    {"pipe part", "sound", kComes, 1.2},
    {"first oil", "sound", kSparkle, 2.0},
    {"second oil", "sound", kSparkle, 2.0},
    {"second oil", "sound", kGoes, 3.1},
    {"tank closes", "sound", kCloses, 0.0},
    {"tank closes", "sound", kSparkle, 1.0},
    {"tank cover", "sound", kSparkle, 0.1},
    {"tank cover", "sound", kComes, 1.1},
    {"screws in", "sound", kSparkle, 0.6},
    {"screws in", "sound", kGoes, 1.3},
    {"toilet closes", "sound", kCloses, 1.8},
    {"drain", "sound", "stop-all", 1.0},
    {"powder", "sound", "stop-all", 1.2},
    {"clock", "sound", "\"NFF-clock-tick.mp3\"", 4.0},
    {"foam", "sound", "stop-all", 9.0},
    {"bowl closes", "sound", kCloses, 0.0},
    {"tub filled", "sound", "stop-all", 2.0},
    {"tub closes", "sound", kCloses, 3.0},
    {"third toy, the finish", "sound", "\"Claping.mp3\"", 0.1},
    {"finish", "sound", "\"cheer.mp3\"", 0.1},
};

TEST_F(BathTest, PlaythroughFromTheHomeLevelScreenToTheMotorbike) {
  Which_Game = 2;
  openFrom<Level_ScreenHome>("NlS_LevelFrame_3.png");
  ASSERT_EQ(d.sceneClass(), "bathroom_view");
  EXPECT_EQ(Which_Level_Home, 3);
  const size_t missingBefore = engine::AssetCatalogue::instance().missing().size();

  d.clearEvents();  // the table starts here
  playToTheTub();
  drainAndScrub();
  makeBath();
  pourAndRinse();
  fillAndPutToysBack();

  // The finale runs once: the toys read 252, 252, 251 and Next drops into the top bar.
  EXPECT_EQ(bath()->tray_toys[0]->getOpacity(), 252);
  EXPECT_EQ(bath()->tray_toys[1]->getOpacity(), 252);
  EXPECT_EQ(bath()->tray_toys[2]->getOpacity(), 251);
  d.seconds(0.7f);
  EXPECT_TRUE(near(view()->topBar().next()->getPosition(), {234.366104f, 675.600403f}, 0.001f));
  d.touchBegan({500, 400});
  d.touchMoved(Bath::kWaterPoint[2]);
  d.touchEnded(Bath::kWaterPoint[2]);
  d.seconds(0.5f);
  EXPECT_EQ(countSound("Claping.mp3"), 1u);
  EXPECT_EQ(particles("Quorvin_Zudaz_Fullscreen.plist").size(), 1u);
  EXPECT_EQ(engine::AssetCatalogue::instance().missing().size(), missingBefore);

  playtest::expectStageEnds(d, kBathStageEnds);
  // The three toys float in the clean tub; the puddles, the grime and the toilet's smell are gone.
  playtest::expectEndPicture(
      d, {"toys_on_water_1.png", "toys_on_water_2.png", "toys_on_water_3.png"},
      {"water_on_floor_1.png", "water_on_floor_2.png", "water_on_floor_3.png", "yellow_dirt.png",
       "dirt_smell.png"});
}

TEST_F(BathTest, BuildsItsFrame) {
  open();
  EXPECT_EQ(bath()->getTag(), Bath::kTag);
  EXPECT_EQ(d.count("sound", "preload"), 31u);
  EXPECT_EQ(bath()->floor_state, Bath::TubTopWaits);
  EXPECT_EQ(bath()->toilet_state, Bath::kLocked);
  EXPECT_EQ(bath()->tub_state, Bath::kLocked);
  EXPECT_EQ(image("Level_Screen_Button.png")->getPosition(), Vec2(46, 673));
  EXPECT_EQ(image("More_Games.png")->getPosition(), Vec2(137, 673));
  EXPECT_EQ(image("Next_Button.png")->getPosition(), Vec2(234.366104f, 1100));
  EXPECT_EQ(image("Next_Button.png")->getLocalZOrder(), 10);
  EXPECT_TRUE(bath()->hintHand()->isVisible());
  EXPECT_EQ(bath()->hintHand()->getRotation(), -70.0f);
  EXPECT_EQ(bath()->hintHand()->getLocalZOrder(), 50);
  // The ambient loops a second in.
  d.seconds(1.05f);
  EXPECT_EQ(countSound("bee.mp3"), 1u);
  EXPECT_EQ(countSound("waternalshower.mp3"), 1u);
}

// The water stopped before the ambient loops start (in the first second) stays silent; later it is
// the tap stops it.
TEST_F(BathTest, WaterStoppedInTheFirstSecondNeverStartsItsLoop) {
  for (float tapAt : {0.5f, 1.5f}) {
    open();
    d.clearEvents();
    d.seconds(tapAt);
    d.tap({529, 481});
    d.seconds(1.0f);
    EXPECT_EQ(countSound("bee.mp3"), 1u);
    EXPECT_EQ(countSound("waternalshower.mp3"), tapAt < 1.0f ? 0u : 1u);
  }
}

// Every waiting value of the three areas: taps, moves and releases all over the screen change no
// state.
TEST_F(BathTest, WaitingValuesIgnoreEveryTouch) {
  open();
  const std::vector<std::tuple<int Bath::*, int>> waiting = {
      {&Bath::floor_state, 1},   {&Bath::floor_state, 4},   {&Bath::floor_state, 6},
      {&Bath::toilet_state, 1},  {&Bath::toilet_state, 3},  {&Bath::toilet_state, 6},
      {&Bath::toilet_state, 7},  {&Bath::toilet_state, 10}, {&Bath::toilet_state, 11},
      {&Bath::toilet_state, 13}, {&Bath::toilet_state, 15}, {&Bath::toilet_state, 17},
      {&Bath::toilet_state, 19}, {&Bath::toilet_state, 22}, {&Bath::toilet_state, 25},
      {&Bath::toilet_state, 28}, {&Bath::toilet_state, 30}, {&Bath::toilet_state, 33},
      {&Bath::toilet_state, 36}, {&Bath::toilet_state, 37}, {&Bath::toilet_state, 50},
      {&Bath::tub_state, 1},     {&Bath::tub_state, 3},     {&Bath::tub_state, 6},
      {&Bath::tub_state, 7},     {&Bath::tub_state, 10},    {&Bath::tub_state, 12},
      {&Bath::tub_state, 15},    {&Bath::tub_state, 18},    {&Bath::tub_state, 20},
      {&Bath::tub_state, 23},    {&Bath::tub_state, 26},    {&Bath::tub_state, 28},
      {&Bath::tub_state, 30},    {&Bath::tub_state, 50},
  };
  for (const auto& [state, value] : waiting) {
    bath()->floor_state = Bath::FloorDone;
    bath()->toilet_state = Bath::kLocked;
    bath()->tub_state = Bath::kLocked;
    bath()->*state = value;
    for (float x = 20; x < 1024; x += 100)
      for (float y = 20; y < 620; y += 100) {
        d.touchBegan({x, y});
        d.touchMoved({x + 5, y + 5});
        d.touchEnded({x + 5, y + 5});
      }
    EXPECT_EQ(bath()->*state, value);
    EXPECT_EQ(bath()->floor_state + bath()->toilet_state + bath()->tub_state,
              (state == &Bath::floor_state ? value : Bath::FloorDone) +
                  (state == &Bath::toilet_state ? value : Bath::kLocked) +
                  (state == &Bath::tub_state ? value : Bath::kLocked))
        << "value " << value;
  }
}

// The plug answers in its fixed rectangle, wherever the plug sprite stands.
TEST_F(BathTest, PlugAnswersInItsFixedRectangleOnly) {
  const std::vector<std::pair<Vec2, bool>> taps = {
      {{192, 437}, true}, {{254, 514}, true}, {{223, 470}, true},
      {{191, 470}, false}, {{255, 470}, false}, {{223, 436}, false}, {{223, 515}, false},
  };
  for (const auto& [at, pulls] : taps) {
    open();
    bath()->floor_state = Bath::FloorDone;
    bath()->tub_state = Bath::PlugWaits;
    d.tap(at);
    EXPECT_EQ(bath()->tub_state, pulls ? Bath::Draining : Bath::PlugWaits) << at.x << "," << at.y;
  }
}

// The pipe part fits through either of its two points, not elsewhere.
TEST_F(BathTest, PipePartFitsThroughEitherPoint) {
  const std::vector<std::pair<Vec2, bool>> moves = {
      {{393, 527}, true}, {{495, 527}, true}, {{444, 607}, false}, {{300, 527}, false}};
  for (const auto& [finger, fits] : moves) {
    open();
    bath()->floor_state = Bath::FloorDone;
    bath()->toilet_state = Bath::PipeHeld;
    d.touchBegan(finger);
    d.touchMoved(finger);
    EXPECT_EQ(bath()->toilet_state, fits ? Bath::OilComing : Bath::PipeHeld) << finger.x;
    if (fits) {
      EXPECT_EQ(bath()->pipe_part->getPosition(), Vec2(444, 555));
    }
  }
}

// The shower is held in its box; its tip follows the finger unclamped.
TEST_F(BathTest, ShowerStaysInItsBoxWhileItsTipFollowsTheFinger) {
  open();
  bath()->floor_state = Bath::FloorDone;
  bath()->tub_state = Bath::Rinsing;
  d.touchBegan({100, 600});
  d.touchMoved({100, 600});
  EXPECT_EQ(bath()->shower->getPosition(), Vec2(377, 322));
  EXPECT_EQ(bath()->shower_tip->getPosition(), Vec2(-80, 689));
  d.touchMoved({1000, 100});
  EXPECT_EQ(bath()->shower->getPosition(), Vec2(974, 100));
  EXPECT_EQ(bath()->shower_tip->getPosition(), Vec2(820, 189));
  d.touchMoved({600, 200});
  EXPECT_EQ(bath()->shower->getPosition(), Vec2(600, 200));
}

// The powder step's timeline: sounds stopped at 1.2 s and 9 s, the clock's hop ended at 9 s, Done
// grown from 9.5 s, state 19 at 10.1 s.
TEST_F(BathTest, PowderStepTimeline) {
  open();
  bath()->floor_state = Bath::FloorDone;
  bath()->tub_state = Bath::PowderHeld;
  d.touchBegan({329, 332});
  d.clearEvents();
  d.touchMoved({329, 332});
  ASSERT_EQ(bath()->tub_state, Bath::FoamForming);
  auto stops = [&] { return d.count("sound", "stop-all"); };
  d.seconds(1.1f);
  EXPECT_EQ(stops(), 0u);
  EXPECT_EQ(countSound("pawder.mp3"), 1u);
  d.seconds(0.2f);
  EXPECT_EQ(stops(), 1u);
  d.seconds(7.6f);  // 8.9 s
  EXPECT_EQ(countSound("NFF-clock-tick.mp3"), 1u);
  EXPECT_GT(d.runningActions(bath()->clock), 0u);
  EXPECT_EQ(stops(), 1u);
  d.seconds(0.2f);  // 9.1 s
  EXPECT_EQ(stops(), 2u);
  EXPECT_EQ(d.runningActions(bath()->clock), 0u);
  EXPECT_EQ(bath()->tub_done_button->getScale(), 0.0f);
  d.seconds(0.5f);  // 9.6 s
  EXPECT_GT(bath()->tub_done_button->getScale(), 0.0f);
  EXPECT_EQ(bath()->tub_state, Bath::FoamForming);
  d.seconds(0.45f);  // 10.05 s
  EXPECT_EQ(bath()->tub_state, Bath::FoamForming);
  d.seconds(0.1f);
  EXPECT_EQ(bath()->tub_state, Bath::BowlDoneWaits);
  // The second hand's rotate-to 720 is one turn that ends at 360.
  EXPECT_EQ(bath()->clock_hand->getRotation(), 360.0f);
}

// The per-item callbacks restore a tool's waiting value only while the state reads that item's busy
// value: after the last fly, the last screw and the last drop the stage's own change stands, and a
// release then returns no tool.
TEST_F(BathTest, LastItemsCallbackLeavesTheStageChangeStanding) {
  open();
  stopWaterAndMop();
  fishToys();
  flushAndSpray();
  EXPECT_EQ(bath()->toilet_state, Bath::ScrewdriverWaits);
  EXPECT_FALSE(bath()->spray_thumb->isVisible() && near(bath()->spray_thumb->getPosition(), {100, 100}));

  // The fourth screw: the state stays 11 past the screw's 1.2 s callback.
  for (int i = 0; i < 4; ++i) {
    d.touchBegan({116, 120});
    d.touchMoved(Bath::kScrewAt[i] - Bath::kScrewdriverTipOffset);
    if (i < 3) {
      d.touchEnded({500, 400});
      waitToilet(Bath::ScrewdriverWaits);
    }
  }
  d.seconds(1.3f);
  EXPECT_EQ(bath()->toilet_state, Bath::ScrewdriverLeaving);
  d.touchEnded({500, 400});
  EXPECT_EQ(bath()->toilet_state, Bath::ScrewdriverLeaving);
  waitToilet(Bath::TankWaits);
}

TEST_F(BathTest, LastFlyAndLastDropKeepTheirStageChange) {
  open();
  stopWaterAndMop();
  fishToys();
  sprayTheFlies();
  d.seconds(1.3f);  // past the third kill's 1.1 s callback
  EXPECT_EQ(bath()->toilet_state, Bath::SprayLeaving);
  d.touchEnded({500, 400});  // no tool return: the spray is leaving
  EXPECT_EQ(bath()->toilet_state, Bath::SprayLeaving);
  EXPECT_FALSE(bath()->spray_thumb->isVisible() && bath()->spray_thumb->getPosition().x > 0);
  waitToilet(Bath::ScrewdriverWaits);

  // The drops, set up at the bottle stage.
  bath()->toilet_state = Bath::ToiletDone;
  bath()->tub_state = Bath::BottleWaits;
  bath()->liquid_thumb->setPosition({100, 100});
  dropLiquid();
  d.seconds(0.8f);  // past the third drop's 0.7 s callback
  EXPECT_EQ(bath()->tub_state, Bath::BottleLeaving);
  d.touchEnded({500, 400});
  EXPECT_EQ(bath()->tub_state, Bath::BottleLeaving);
  EXPECT_FALSE(bath()->liquid_thumb->isVisible() && bath()->liquid_thumb->getPosition().x > 0);
}

// A toy from the tray goes only into its own water; let go elsewhere it is back on its slot at once.
TEST_F(BathTest, ATrayToyLandsOnlyInItsOwnWater) {
  open();
  bath()->floor_state = Bath::FloorDone;
  bath()->tub_state = Bath::ToysReturn;
  for (int i = 0; i < 3; ++i) bath()->tray_toys[i]->setPosition(Bath::kTraySlot[i]);
  engine::Sprite* toy = bath()->tray_toys[1];
  d.touchBegan(Bath::kTraySlot[1] + Vec2(30, 0));  // right of toy 1's box: toy 2 is picked
  EXPECT_EQ(toy->getOpacity(), 254);
  d.touchMoved(Bath::kWaterPoint[0]);
  EXPECT_EQ(toy->getOpacity(), 254);  // toy 1's water does not take it
  d.touchEnded(Bath::kWaterPoint[0]);
  EXPECT_EQ(toy->getOpacity(), 255);
  EXPECT_EQ(toy->getPosition(), Vec2(723, 122));
  d.touchBegan(Bath::kTraySlot[1] + Vec2(30, 0));
  d.touchMoved(Bath::kWaterPoint[1]);
  EXPECT_EQ(toy->getOpacity(), 252);
  EXPECT_EQ(bath()->toys_back_count, 1);
}

// The path hint: out in 0.5 s, 0.5 s there, hidden back in 0.1 s, 0.5 s, shown again for 0.5 s.
TEST_F(BathTest, HandPointerRunsTheBathroomPath) {
  open();
  d.tap({529, 481});
  d.seconds(1.5f);
  engine::Node* hand = bath()->hintHand();
  ASSERT_TRUE(hand->isVisible());
  EXPECT_TRUE(near(hand->getPosition(), {986, 159}, 1.0f));
  EXPECT_EQ(hand->getRotation(), 0.0f);
  d.seconds(0.5f);
  EXPECT_TRUE(near(hand->getPosition(), {756, 184}, 1.0f));
  d.seconds(0.55f);
  EXPECT_FALSE(hand->isVisible());
  d.seconds(0.6f);  // back, waiting, then shown again
  EXPECT_TRUE(hand->isVisible());
  EXPECT_TRUE(near(hand->getPosition(), {986, 159}, 1.0f));
}

// Releasing the mop before any puddle is rubbed brings the hint back; after some rubbing it does not.
TEST_F(BathTest, MopReturnReplaysTheHintOnlyBeforeAnyRub) {
  open();
  d.tap({529, 481});
  waitFloor(Bath::MopWaits);
  d.touchBegan({986, 159});
  d.touchEnded({986, 159});
  EXPECT_EQ(bath()->floor_state, Bath::MopWaits);
  d.seconds(0.2f);
  EXPECT_TRUE(bath()->hintHand()->isVisible());
  d.touchBegan({986, 159});
  rubAt(Bath::kPuddleAt[0] - Bath::kMopTipOffset, 3);
  d.touchEnded({986, 159});
  EXPECT_EQ(bath()->floor_waters[0]->getOpacity(), 249);
  EXPECT_EQ(bath()->mop->getPosition(), Vec2(929, 134));
  d.seconds(0.3f);
  EXPECT_FALSE(bath()->hintHand()->isVisible());
}

}  // namespace
