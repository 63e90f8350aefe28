// The Wisperlane swimming pool played through the engine's test driver as a child would: from the
// Wisperlane level screen through the ten tasks, the umbrella at the payment counter and three
// restylings, with no Next to reach; then the touch order, the net, the pouring bottle and the
// mends.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/StageEnds.h"
#include "game/wisperlane/SwimmingPoolPlay.h"
#include "game/wisperlane/WisperlanePlay.h"
#include "wisperlane/SwimmingPool.h"
#include "wisperlane/coin_panal.h"

namespace {

using engine::AudioEngine;
using engine::Sprite;
using engine::Vec2;
using P = SwimmingPool;

struct SwimmingPoolTest : wisperplay::PlayOn<poolplay::SwimmingPoolMoves> {};

using wisperplay::kFrame;
// Each task's end: the next tool's arrival (its "tools_comes.mp3"), and the drain's, the pipe's
// and the glue's own closing steps. The rubs (brush, sponge, glue) end five or nine phases before
// the finger lifts.
const playtest::StageEnd kPoolEnds[] = {
    {"jar closed: the bin in", "sound", "\"tools_comes.mp3\"", 3.4 - kFrame},
    {"litter binned: the brush in", "sound", "\"tools_comes.mp3\"", 4.0 - kFrame},
    {"dust brushed: the net in", "sound", "\"tools_comes.mp3\"", 4.2 - 5 * kFrame},
    {"seven leaves: the leaf bin in", "sound", "\"tools_comes.mp3\"", 2.0},
    {"net emptied: the valve in", "sound", "\"tools_comes.mp3\"", 5.2 - kFrame},
    {"drained", "sound", "\"Change_Sound.mp3\"", 5.5 - kFrame},
    {"drained: the valve out", "sound", "\"tools_comes.mp3\"", 8.1 - kFrame},
    {"drained: the bottle in", "sound", "\"tools_comes.mp3\"", 8.9 - kFrame},
    {"poured: the bottle out", "sound", "\"tools_comes.mp3\"", 6.2 - kFrame},
    {"poured: the sponge in", "sound", "\"tools_comes.mp3\"", 7.0 - kFrame},
    {"scrubbed: the sponge out", "sound", "\"tools_comes.mp3\"", 3.2 - 9 * kFrame},
    {"scrubbed: the pipe in", "sound", "\"tools_comes.mp3\"", 3.9 - 9 * kFrame},
    {"scrubbed: its thumb in", "sound", "\"tools_comes.mp3\"", 3.9 - 9 * kFrame},
    {"refilled", "sound", "\"Change_Sound.mp3\"", 2.6 - kFrame},
    {"refilled: the pipe out", "sound", "\"tools_comes.mp3\"", 5.2 - kFrame},
    {"refilled: its thumb out", "sound", "\"tools_comes.mp3\"", 5.2 - kFrame},
    {"table opened: the glue in", "sound", "\"tools_comes.mp3\"", 1.8 - kFrame},
    {"table opened: its thumb in", "sound", "\"tools_comes.mp3\"", 1.8 - kFrame},
    {"glued", "sound", "\"glue.mp3\"", 1.2 - 5 * kFrame},
    {"glued: the close-up shrinks", "sound", "\"popup_close.mp3\"", 3.8 - 5 * kFrame},
    {"glued: the table mended", "sound", "\"Change_Sound.mp3\"", 5.3 - 5 * kFrame},
    {"umbrella paid: the counter gone", "scene", "pop", 4.0 - kFrame},
    {"umbrella placed", "sound", "\"Change_Sound.mp3\"", 4.0},
};

TEST_F(SwimmingPoolTest, PlaysFromTheLevelScreenThroughTenTasksTheUmbrellaAndTheShopWithNoNext) {
  openFromLevelScreen();
  d.clearEvents();  // the stage ends from the jar's first touch
  P* r = room();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(How_Many_Coin_Give, 30);
  const int coins = Total_Coin;
  jar();
  for (int i = 1; i <= P::kGerms; ++i) EXPECT_EQ(n().germ[size_t(i)]->getOpacity(), P::Done) << i;
  EXPECT_EQ(n().jarLid->getOpacity(), P::LidClosed);
  litter();
  for (int i = 1; i <= P::kLitter; ++i) EXPECT_FALSE(n().binObject[size_t(i)]->isVisible()) << i;
  brush();
  for (int i = 1; i <= P::kDusts; ++i) EXPECT_EQ(n().floorDust[size_t(i)]->getOpacity(), 0) << i;
  EXPECT_EQ(n().brush->getOpacity(), P::Done);
  net();
  EXPECT_EQ(r->leavesCaught(), P::kLeaves);
  EXPECT_EQ(n().netBack->getOpacity(), P::Waiting);
  EXPECT_FALSE(n().netBack->isVisible());
  valve();
  EXPECT_FLOAT_EQ(n().dirtyWaterBar->getPercentage(), 0.0f);
  EXPECT_FALSE(n().pipeUpWater->isVisible());
  liquid();
  EXPECT_EQ(r->dropsDone(), 2);
  sponge();
  EXPECT_EQ(n().poolDirt->getOpacity(), 0);
  EXPECT_EQ(n().sponge->getOpacity(), P::Done);
  waterPipe();
  EXPECT_FLOAT_EQ(n().freshWaterBar->getPercentage(), 100.0f);
  EXPECT_EQ(n().mainTable->getOpacity(), P::Ready);
  EXPECT_TRUE(n().tapHand.node()->isVisible());
  table();
  EXPECT_FLOAT_EQ(n().tablePopup->getScale(), 1.0f);
  glue();
  EXPECT_EQ(r->cracksGlued(), 2);
  EXPECT_EQ(MoneyStoryVar, 1);
  buyTheUmbrella();
  EXPECT_FALSE(n().tableCrackMark->isVisible());
  EXPECT_TRUE(n().umbrellaUse->isVisible());
  for (int p = P::Table; p <= P::Toy; ++p) {
    EXPECT_TRUE(r->piece(p)->isVisible()) << p;
    EXPECT_EQ(r->piece(p)->getOpacity(), P::Choosable) << p;
    EXPECT_TRUE(n().itemArrow[size_t(p + 1)]->isVisible()) << p;
  }
  restyle(P::Table, 3);
  EXPECT_NE(d.findByImage("J_table_3.png", r), nullptr);
  restyle(P::Chair, 1);
  EXPECT_NE(d.findByImage("J_chair_1.png", r), nullptr);
  restyle(P::Toy, 5);
  EXPECT_NE(d.findByImage("J_toy_5.png", r), nullptr);
  for (int p = P::Table; p <= P::Toy; ++p) EXPECT_EQ(r->piece(p)->getOpacity(), P::Choosable) << p;
  ASSERT_TRUE(d.runUntil([&] { return coin_panal::coinsInFlight() == 0; }, 5.0f));
  EXPECT_EQ(Total_Coin, coins + 10 * 30);  // ten awards of three coins; the umbrella by notes
  // The last room: Next never comes, the room stays until the home button.
  d.seconds(3.0f);
  EXPECT_LT(pos(r->coinOverlay()->nextButton()).distance(Vec2(964, 1500)), 0.01f);
  EXPECT_TRUE(roomOnTop());
  EXPECT_EQ(engine::AssetCatalogue::instance().missing(), std::vector<std::string>{});
  for (const engine::TraceEvent& e : d.events("log", "\"catalogue error")) ADD_FAILURE() << e.text;
  playtest::expectStageEnds(d, kPoolEnds);
  playtest::expectEndPicture(
      d, {"J_umbrella_use.png", "J_table_3.png", "J_chair_1.png", "J_toy_5.png"},
      {"J_pool_dirt.png", "J_pipe_up_water.png", "J_floor_dust_1.png", "J_floor_dust_2.png",
       "J_floor_dust_3.png", "J_poll_leaves_1.png", "J_poll_leaves_7.png", "J_dustbin_object_1.png",
       "J_dustbin_object_10.png", "J_liquid_drop_1.png", "J_liquid_drop_2.png",
       "J_water_pipe_use.png", "J_glue_bottle_use.png", "J_glue-1.png", "J_glue-2.png",
       "J_creck_1.png", "J_creck_2.png"});
}

// One touch runs every block whose test it passes, in table order: two ready targets of
// different steps under one finger are both taken.
TEST_F(SwimmingPoolTest, OneTouchOnTwoReadyTargetsRunsBothBlocks) {
  struct Row {
    const char* name;
    Sprite* P::Nodes::*first;
    Sprite* P::Nodes::*second;
    int secondMark;  // the second's mark after the touch
  };
  const Row rows[] = {
      {"lid and valve", &P::Nodes::jarLid, &P::Nodes::pipeValve, P::Held},
      {"brush and sponge", &P::Nodes::brush, &P::Nodes::sponge, P::Held},
      {"liquid bottle and sponge", &P::Nodes::liquidThumb, &P::Nodes::sponge, P::Held},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    openDirect();
    Sprite* a = n().*row.first;
    Sprite* b = n().*row.second;
    const Vec2 at{600.0f, 600.0f};
    a->setPosition(at);
    b->setPosition(at);
    d.touchBegan(at);
    EXPECT_EQ(a->getOpacity(), P::Held);
    EXPECT_EQ(b->getOpacity(), row.secondMark);
    d.touchEnded(at);
  }
}

// Of two ready germs (or litter objects) under the finger the higher-numbered is taken; the other
// keeps its mark, its pulse and its arrow.
TEST_F(SwimmingPoolTest, OfTwoThingsUnderTheFingerTheHigherNumberedIsTaken) {
  struct Row {
    bool germs;
    int low, high;
  };
  for (const Row& row : {Row{true, 2, 4}, Row{false, 3, 7}}) {
    SCOPED_TRACE(row.germs ? "germs" : "litter");
    openDirect();
    P* r = room();
    if (row.germs) {
      d.tap(pos(n().jarLid));
      d.seconds(0.5f);
    } else {
      r->toolsComes(P::ObjectBin);
      d.seconds(0.6f);
    }
    auto thing = [&](int k) { return row.germs ? n().germ[size_t(k)] : n().binObject[size_t(k)]; };
    auto arrow = [&](int k) {
      return row.germs ? n().germArrow[size_t(k)] : n().binObjectArrow[size_t(k)];
    };
    const Vec2 at = pos(thing(row.high));
    thing(row.low)->setPosition(at);
    d.touchBegan(at);
    EXPECT_EQ(thing(row.high)->getOpacity(), P::Held);
    EXPECT_EQ(row.germs ? r->currentGerm() : r->currentBinObject(), row.high);
    EXPECT_EQ(thing(row.low)->getOpacity(), P::Ready);
    EXPECT_GT(thing(row.low)->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(arrow(row.low)->isVisible());
    EXPECT_FALSE(arrow(row.high)->isVisible());
    d.touchEnded(at);
  }
}

// The net's tip trails one move; one move catches every leaf under it, and the leaf bin is
// called once however many leaf tests follow the seventh catch.
TEST_F(SwimmingPoolTest, OneMoveCatchesSeveralLeavesAndCallsTheLeafBinOnce) {
  struct Row {
    const char* name;
    int together;  // leaves 1..together lie on one point, the rest are caught one by one
  };
  for (const Row& row : {Row{"all seven at once", 7}, Row{"three, then the rest", 3}}) {
    SCOPED_TRACE(row.name);
    openDirect();
    P* r = room();
    r->toolsComes(P::Net);
    d.seconds(1.2f);
    const Vec2 heap{650.0f, 520.0f};  // clear of every leaf
    for (int i = 1; i <= row.together; ++i) n().leaf[size_t(i)]->setPosition(heap);
    netPick();
    d.touchMoved(heap - P::kNetTip);
    EXPECT_EQ(r->leavesCaught(), 0);  // the tip is still where the net stood
    d.touchMoved(heap - P::kNetTip);
    EXPECT_EQ(r->leavesCaught(), row.together);
    EXPECT_EQ(n().netBack->getOpacity(), P::Done);
    d.seconds(1.0f);
    for (int i = row.together + 1; i <= P::kLeaves; ++i) {
      const Vec2 leaf = pos(n().leaf[size_t(i)]);
      d.touchMoved(leaf - P::kNetTip);
      d.touchMoved(leaf - P::kNetTip);
      d.seconds(1.0f);
    }
    EXPECT_EQ(r->leavesCaught(), P::kLeaves);
    d.seconds(1.1f);
    EXPECT_EQ(n().netBack->getOpacity(), P::Loaded);
    EXPECT_EQ(r->leafBinCalls(), 1);
    d.seconds(2.0f);
    EXPECT_EQ(r->leafBinCalls(), 1);
    for (int i = 1; i <= P::kLeaves; ++i) EXPECT_TRUE(n().netLeaf[size_t(i)]->isVisible()) << i;
    // Let go, the loaded net stays loaded where it lands and is carried on from there.
    d.touchEnded(heap);
    d.seconds(0.6f);
    EXPECT_LT(pos(n().netBack).distance(Vec2(538.14f, 285.60f)), 0.01f);
    EXPECT_EQ(n().netBack->getOpacity(), P::Loaded);
  }
}

// While it pours (252) the bottle does not follow the finger and is not sent home by a release;
// after the first spot it is ready again at its tray spot, after the second it stays at 252.
TEST_F(SwimmingPoolTest, TheLiquidBottleIgnoresTheFingerWhileItPours) {
  openDirect();
  P* r = room();
  r->toolsComes(P::LiquidBottle);
  d.seconds(1.2f);
  Sprite* bottle = n().liquidThumb;
  d.touchBegan(P::kLiquidHome);
  d.touchMoved(pourPoint(1));
  EXPECT_EQ(bottle->getOpacity(), P::Loaded);
  const Vec2 pouring = pos(bottle);
  EXPECT_LT(pouring.distance(Vec2(501.13f, 468.4f)), 0.01f);  // drop 1 + (100, 70)
  d.touchMoved({700.0f, 600.0f});
  EXPECT_LT(pos(bottle).distance(pouring), 0.01f);
  d.touchEnded({700.0f, 600.0f});
  EXPECT_EQ(bottle->getOpacity(), P::Loaded);
  d.seconds(3.0f);
  EXPECT_EQ(bottle->getOpacity(), P::Loaded);  // still pouring
  d.seconds(0.8f);
  EXPECT_EQ(bottle->getOpacity(), P::Ready);
  EXPECT_LT(pos(bottle).distance(Vec2(445.3f, 81.6f)), 0.01f);
  d.touchBegan(P::kLiquidHome);
  d.touchMoved(pourPoint(2));
  d.touchEnded(pourPoint(2));
  d.seconds(4.0f);
  EXPECT_EQ(bottle->getOpacity(), P::Loaded);  // for good after the second spot
  d.touchBegan(pos(bottle));
  d.touchMoved({700.0f, 600.0f});
  EXPECT_LT(pos(bottle).distance(Vec2(445.3f, 81.6f)), 0.01f);
  d.touchEnded({700.0f, 600.0f});
}

// Each sponge or glue-bottle pick starts a fresh paused loop and stops the one before it; a
// release pauses the loop. So go-home No (resume all) finds no stray loop to play for good.
TEST_F(SwimmingPoolTest, APickStopsTheOldRubLoopSoResumeAllWakesNoStrayLoop) {
  struct Row {
    const char* name;
    int tool;
    Vec2 at;
  };
  for (const Row& row : {Row{"sponge", P::Sponge, {417.35f, 45.6f}},
                         Row{"glue bottle", P::GlueBottle, {729.24f, 274.8f}}}) {
    SCOPED_TRACE(row.name);
    openDirect();
    P* r = room();
    r->toolsComes(row.tool);
    d.seconds(1.2f);
    std::vector<int> ids;
    for (int pick = 0; pick < 3; ++pick) {
      d.touchBegan(row.at);
      ids.push_back(r->scrubSound().id());
      EXPECT_EQ(AudioEngine::getState(ids.back()), AudioEngine::State::PAUSED);
      d.touchEnded(row.at);
      EXPECT_EQ(AudioEngine::getState(ids.back()), AudioEngine::State::PAUSED);
      d.seconds(0.6f);
    }
    EXPECT_NE(ids[0], ids[1]);
    AudioEngine::resumeAll();
    EXPECT_NE(AudioEngine::getState(ids[0]), AudioEngine::State::PLAYING);
    EXPECT_NE(AudioEngine::getState(ids[1]), AudioEngine::State::PLAYING);
  }
}

// A tool taken again while its way home still flies stays in the finger: the pick stops the
// flight, whose callback would otherwise hide the net, the glue bottle or the pipe, or carry the
// bottle off.
TEST_F(SwimmingPoolTest, APickDuringTheWayHomeStopsTheFlightAndItsCallback) {
  struct Row {
    const char* name;
    int tool;
    Sprite* P::Nodes::*thumb;  // where the child takes it
    Sprite* P::Nodes::*held;   // what follows the finger
  };
  const Row rows[] = {
      {"net", P::Net, &P::Nodes::netThumb, &P::Nodes::netBack},
      {"glue bottle", P::GlueBottle, &P::Nodes::glueBottleThumb, &P::Nodes::glueBottleUse},
      {"water pipe", P::WaterPipe, &P::Nodes::pipeThumb, &P::Nodes::waterPipe},
      {"liquid bottle", P::LiquidBottle, &P::Nodes::liquidThumb, &P::Nodes::liquidThumb},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    openDirect();
    P* r = room();
    r->toolsComes(row.tool);
    d.seconds(1.2f);
    Sprite* held = n().*row.held;
    const Vec2 tray = pos(n().*row.thumb);
    drag(tray, {{800.0f, 650.0f}});
    d.seconds(0.1f);  // on its way home
    d.touchBegan(pos(n().*row.thumb));  // the bottle is its own thumb: taken where it flies
    EXPECT_EQ(held->getOpacity(), P::Held);
    d.touchMoved({850.0f, 600.0f});
    d.seconds(0.6f);
    EXPECT_TRUE(held->isVisible());
    EXPECT_LT(pos(held).distance({850.0f, 600.0f}), 0.01f);
    d.touchEnded({850.0f, 600.0f});
  }
}

// A germ's or litter object's way home ends on that one: a germ picked meanwhile neither pulses
// nor shows its arrow.
TEST_F(SwimmingPoolTest, AReturnedThingPulsesItselfNotTheOnePickedMeanwhile) {
  for (bool germs : {true, false}) {
    SCOPED_TRACE(germs ? "germs" : "litter");
    openDirect();
    P* r = room();
    if (germs) {
      d.tap(pos(n().jarLid));
      d.seconds(0.5f);
    } else {
      r->toolsComes(P::ObjectBin);
      d.seconds(0.6f);
    }
    auto thing = [&](int k) { return germs ? n().germ[size_t(k)] : n().binObject[size_t(k)]; };
    auto arrow = [&](int k) {
      return germs ? n().germArrow[size_t(k)] : n().binObjectArrow[size_t(k)];
    };
    drag(pos(thing(1)), {{700.0f, 650.0f}});
    d.seconds(0.1f);
    d.touchBegan(pos(thing(2)));
    d.seconds(0.4f);  // the first is home
    EXPECT_EQ(thing(2)->getOpacity(), P::Held);
    EXPECT_EQ(thing(2)->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(arrow(2)->isVisible());
    EXPECT_GT(thing(1)->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(arrow(1)->isVisible());
    d.touchEnded(pos(thing(2)));
  }
}

// The shop: nothing before the payment; one piece's fan at a time; an option only once the fan
// is out; the option hint only at a piece's first opening.
TEST_F(SwimmingPoolTest, TheShopOpensAfterThePaymentOneFanAtATime) {
  openDirect();
  P* r = room();
  d.tap(P::kTableTapAt);  // the table waits at 251 before its task
  EXPECT_EQ(n().mainTable->getOpacity(), P::Locked);
  EXPECT_FLOAT_EQ(r->option(P::Table, 1)->getScale(), 0.0f);
  is_payment_done = true;
  r->update(0);
  EXPECT_TRUE(n().umbrellaUse->isVisible());
  r->update(0);  // later frames find the flag cleared
  d.tap(pos(r->piece(P::Chair)));
  for (int p = P::Table; p <= P::Toy; ++p) EXPECT_EQ(r->piece(p)->getOpacity(), P::FanOut) << p;
  EXPECT_FALSE(n().itemArrow[2]->isVisible());
  d.seconds(0.5f);
  d.tap(P::kOptionSpots[P::Chair][0]);  // still flying out
  EXPECT_EQ(r->option(P::Chair, 1)->getOpacity(), P::Ready);
  d.tap(pos(r->piece(P::Tube)));  // another piece does not open over it
  d.seconds(0.7f);
  EXPECT_FLOAT_EQ(r->option(P::Tube, 1)->getScale(), 0.0f);
  EXPECT_TRUE(n().tapHand.node()->isVisible());
  d.tap(P::kOptionSpots[P::Chair][1]);
  EXPECT_FALSE(n().tapHand.node()->isVisible());
  d.seconds(2.4f);
  EXPECT_NE(d.findByImage("J_chair_2.png", r), nullptr);
  for (int p = P::Table; p <= P::Toy; ++p) EXPECT_EQ(r->piece(p)->getOpacity(), P::Choosable) << p;
  d.tap(pos(r->piece(P::Chair)));
  d.seconds(1.2f);
  EXPECT_FALSE(n().tapHand.node()->isVisible());  // shown at the first opening only
  d.tap(P::kOptionSpots[P::Chair][4]);
  d.seconds(2.4f);
  EXPECT_NE(d.findByImage("J_chair_5.png", r), nullptr);
}

// Each piece's option hint points at one of its options: a tap where the hand stands picks it.
TEST_F(SwimmingPoolTest, EveryOptionHintPointsAtAnOption) {
  openDirect();
  P* r = room();
  is_payment_done = true;
  r->update(0);
  for (int p = P::Table; p <= P::Toy; ++p) {
    SCOPED_TRACE(p);
    d.tap(pos(r->piece(p)));
    d.seconds(1.2f);
    ASSERT_TRUE(n().tapHand.node()->isVisible());
    d.tap(pos(n().tapHand.node()));
    int picked = 0;
    for (int k = 1; k <= 5; ++k) picked += r->option(p, k)->getOpacity() == P::Held ? 1 : 0;
    EXPECT_EQ(picked, 1);
    d.seconds(2.4f);
  }
}

// Kept as the room was made: any released key ends the application.
TEST_F(SwimmingPoolTest, AnyKeyReleaseEndsTheApplication) {
  Which_Game = 5;
  shelltest::run(P::createScene());
  d.frames(1);
  d.key(engine::KeyCode::BACK);
  EXPECT_TRUE(director().hasEnded());
}

}  // namespace
