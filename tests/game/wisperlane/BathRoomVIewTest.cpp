// The Wisperlane bathroom played through the engine's test driver as a child would: from the
// Wisperlane level screen through the dust, the five tools, the lamp pop-up, the shop and the
// restyling to Next and the loading screen; then the marks, the sounds and the mends.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/StageEnds.h"
#include "game/wisperlane/BathRoomPlay.h"
#include "game/wisperlane/WisperlanePlay.h"
#include "shell/level_screen_wisperlane.h"
#include "wisperlane/BathRoomVIew.h"
#include "wisperlane/ToolTray.h"

namespace {

using engine::Vec2;
using B = BathRoomVIew;

struct BathRoomVIewTest : wisperplay::PlayOn<bathroomplay::BathRoomMoves> {};

using wisperplay::kFrame;
// Each stage's closing steps, from the move that finished it: the tool home, out, the next one in.
// The rubs end eight (mop, duster) or six (brush, spider tool) phases before the finger lifts.
const playtest::StageEnd kBathEnds[] = {
    {"dust binned: the bin out", "sound", "\"tool_fly_back.mp3\"", 3.5 - kFrame},
    {"dust binned: the mop in", "sound", "\"tools_comes.mp3\"", 4.0 - kFrame},
    {"mopped: the mop home", "sound", "\"tool_fly_back.mp3\"", 0.8 - 8 * kFrame},
    {"mopped: the burst", "sound", "\"Change_Sound.mp3\"", 2.2 - 8 * kFrame},
    {"mopped: the mop out", "sound", "\"tools_comes.mp3\"", 3.2 - 8 * kFrame},
    {"mopped: the brush in", "sound", "\"tools_comes.mp3\"", 3.9 - 8 * kFrame},
    {"brushed: the brush home", "sound", "\"tool_fly_back.mp3\"", 0.5 - 6 * kFrame},
    {"brushed: the brush out", "sound", "\"tool_fly_back.mp3\"", 3.5 - 6 * kFrame},
    {"brushed: the cleaner in", "sound", "\"tools_comes.mp3\"", 4.2 - 6 * kFrame},
    {"sprayed: the cleaner out", "sound", "\"tool_fly_back.mp3\"", 5.6 - kFrame},
    {"sprayed: the duster in", "sound", "\"tools_comes.mp3\"", 6.6 - kFrame},
    {"dusted: the duster home", "sound", "\"tool_fly_back.mp3\"", 0.5 - 8 * kFrame},
    {"dusted: the duster out", "sound", "\"tools_comes.mp3\"", 3.5 - 8 * kFrame},
    {"dusted: the spider tool in", "sound", "\"tools_comes.mp3\"", 4.2 - 8 * kFrame},
    {"webs gone: the spider tool home", "sound", "\"tool_fly_back.mp3\"", 0.5 - 6 * kFrame},
    {"webs gone: the spider tool out", "sound", "\"tools_comes.mp3\"", 3.5 - 6 * kFrame},
    {"bulb in", "sound", "\"popcorn_out.mp3\"", 0.0},
    {"bulb in: the pop-up closes", "sound", "\"popup_close.mp3\"", 1.7 - kFrame},
    {"bulb in: the sparkle", "sound", "\"Change_Sound.mp3\"", 3.2 - kFrame},
    {"bulb in: the shop story", "sound", "\"Entry_SFX.mp3\"", 4.0 - kFrame},
    {"shop", "scene", "push Purchase_Screen", 0.0},
    {"paid: back", "scene", "pop", 4.0 - kFrame},
    {"paid: the bought items", "sound", "\"Change_Sound.mp3\"", 4.0},
};

TEST_F(BathRoomVIewTest, PlaysFromTheLevelScreenThroughEveryStageToNextAndRoomSeven) {
  openFromLevelScreen();
  d.clearEvents();  // the stage ends from the first pile
  B* r = room();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(How_Many_Coin_Give, 40);
  const int coins = Total_Coin;
  dust();
  EXPECT_EQ(r->binnedPiles(), 5);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(r->pile(k)->getOpacity(), B::Finished) << k;
  tools();
  for (int stage = B::Mop; stage <= B::SpiderTool; ++stage) {
    EXPECT_EQ(r->toolOf(stage)->getOpacity(), B::Finished) << stage;
    for (int k = 1; k <= B::dirtCount(stage); ++k)
      EXPECT_NE(r->dirt(stage, k)->getRotation(), 0.0f) << stage << " " << k;
  }
  EXPECT_EQ(r->lampCollider()->getOpacity(), B::Ready);
  lampRepair();
  EXPECT_EQ(r->entry(B::NewBulb)->getOpacity(), B::Finished);
  EXPECT_NE(d.findByImage("Finallamp.png", r), nullptr);
  shop();
  for (int e : {B::Buy2, B::Buy4, B::Buy5}) EXPECT_TRUE(r->entry(e)->isVisible()) << e;
  for (int panel = 0; panel < 4; ++panel)
    EXPECT_EQ(r->changeItem(panel)->getOpacity(), B::Choosable) << panel;
  restyle(B::LampPanel, 3);
  EXPECT_NE(d.findByImage("J_BATH1_lamp_use_3.png", r), nullptr);
  restyle(B::HankyPanel, 1);
  restyle(B::MirrorPanel, 2);
  restyle(B::FramePanel, 5);
  EXPECT_EQ(r->choiceCount(), 4);
  ASSERT_TRUE(d.runUntil([&] { return coin_panal::coinsInFlight() == 0; }, 5.0f));
  EXPECT_EQ(Total_Coin, coins + 7 * 40 - 300);  // seven awards of four coins; the shop once
  playtest::expectStageEnds(d, kBathEnds);
  playtest::expectEndPicture(
      d, {"J_BATH1_lamp_use_3.png", "J_BATH1_hanky_use_1.png",
          "J_BATH1_mirror_use_2.png", "J_BATH1_frame_use_5.png"},
      {"J_BATH_water_dirt_use_1.png", "J_BATH_water_dirt_use_2.png", "J_BATH_mud_dirt_1.png",
       "J_BATH_mud_dirt_3.png", "J_BATH_green_dirt_1.png", "J_BATH_green_dirt_4.png",
       "J_BATH_tissue1.png", "J_BATH_tissue4.png", "J_BATH_spider_dirt_use_bath_view_1.png",
       "J_BATH_spider_dirt_use_bath_view_2.png", "J_BATH_Dust_1.png", "J_BATH_Dust_5.png",
       "broken_lamp.png", "J_BATH1_default_hanky_use.png", "J_BATH1_default_mirror_use.png",
       "J_BATH_default_frame_use.png", "J_BATH_crack_bulb_popup.png"});
  d.seconds(1.0f);
  d.tap(centre(r->coinOverlay()->nextButton()));
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "Loading_ADHome"; }, 2.0f));
  EXPECT_EQ(Which_Level_Wisperlane, 7);
  // The loading screen opens the pool.
  ASSERT_TRUE(d.runUntil([&] { return d.findByClass("SwimmingPool") != nullptr; }, 9.0f));
  // Every picture, particle list and sound of the whole visit is packaged.
  EXPECT_EQ(engine::AssetCatalogue::instance().missing(), std::vector<std::string>{});
  for (const engine::TraceEvent& e : d.events("log", "\"catalogue error")) ADD_FAILURE() << e.text;
}

// Tools and piles: 255 ready, 254 held, back to 255 when let go, 253 finished; the piles wait at
// 250 (pile 5 at 0.7) until the bin is in, and a pile let go outside the mouth flies back.
TEST_F(BathRoomVIewTest, ToolsAndPilesCarryTheirMarksFromReadyToHeldToFinished) {
  Which_Game = 5;
  Which_Level_Wisperlane = B::kRoom;
  shelltest::run(B::createScene());
  d.frames(1);
  B* r = room();
  EXPECT_EQ(r->pile(1)->getOpacity(), B::Waiting);
  EXPECT_FLOAT_EQ(r->pile(5)->getScale(), 0.7f);
  EXPECT_LT(pos(r->toolOf(B::DustBin)).x, 0.0f);
  skipStory();
  d.seconds(2.0f);
  EXPECT_EQ(r->pile(1)->getOpacity(), B::Ready);
  EXPECT_TRUE(r->arrow(1)->isVisible());
  d.touchBegan(B::kPilePlaces[1]);
  EXPECT_EQ(r->pile(2)->getOpacity(), B::Held);
  EXPECT_FALSE(r->arrow(2)->isVisible());
  d.touchMoved({700, 400});
  d.touchEnded({700, 400});
  EXPECT_EQ(r->pile(2)->getOpacity(), B::Ready);
  d.seconds(0.5f);
  EXPECT_LT(pos(r->pile(2)).distance(Vec2(314.59f, 207.6f)), 0.01f);
  EXPECT_TRUE(r->arrow(2)->isVisible());
  dust();
  engine::Sprite* mop = r->toolOf(B::Mop);
  EXPECT_LT(pos(mop).distance(Vec2(245.18f, 243.6f)), 0.01f);
  EXPECT_EQ(mop->getOpacity(), B::Ready);
  d.touchBegan(B::kMopAt);
  EXPECT_EQ(mop->getOpacity(), B::Held);
  d.touchEnded(B::kMopAt);
  EXPECT_EQ(mop->getOpacity(), B::Ready);
  rubAll(B::Mop, {-25, -180});
  EXPECT_EQ(mop->getOpacity(), B::Finished);
  d.touchBegan(pos(mop));  // a finished tool is not taken again
  EXPECT_EQ(mop->getOpacity(), B::Finished);
  d.touchEnded(pos(mop));
}

// A puddle (250) is dry after 123 rubs and a mud stain (255) after 125; one fewer leaves it.
// The collider trails the tool by one move, so the first move over a patch rubs nothing.
TEST_F(BathRoomVIewTest, ARubbedPatchIsCleanAfterOneTwentyThreeOrOneTwentyFiveRubs) {
  struct Row { int stage; Vec2 offset; int rubs; };
  for (const Row& row : {Row{B::Mop, {-25, -180}, 123}, Row{B::Brush, {-60, -50}, 125}}) {
    SCOPED_TRACE(row.stage);
    openDirect();
    dust();
    if (row.stage == B::Brush) {
      rubAll(B::Mop, {-25, -180});
      d.seconds(4.5f);
    }
    B* r = room();
    engine::Sprite* patch = r->dirt(row.stage, 1);
    const Vec2 at = pos(patch) - row.offset;
    d.touchBegan(pos(r->toolOf(row.stage)));
    d.touchMoved(at);
    for (int i = 0; i < row.rubs - 1; ++i) d.touchMoved(at + Vec2(i % 2 ? 0.5f : -0.5f, 0));
    EXPECT_EQ(patch->getRotation(), 0.0f);
    EXPECT_GT(patch->getOpacity(), 5);
    d.touchMoved(at);
    EXPECT_EQ(patch->getOpacity(), 0);
    EXPECT_NE(patch->getRotation(), 0.0f);
    d.touchEnded(at);
  }
}

// The mop's stage leaves the bar at 98.4 (2 x 123 x 0.4); the brush's is raised to 100. Each
// entry empties the bar first, and the mop, brush and spider tool enter further right than the
// duster.
TEST_F(BathRoomVIewTest, TheMopLeavesTheBarAtNinetyEightPointFourAndTheBrushRaisesItToAHundred) {
  openDirect();
  dust();
  B* r = room();
  EXPECT_FLOAT_EQ(r->bar()->getPercentage(), 100.0f);  // built full, far off screen
  d.touchBegan(B::kMopAt);
  d.seconds(0.6f);
  EXPECT_FLOAT_EQ(r->bar()->getPercentage(), 0.0f);
  EXPECT_LT(pos(r->barFrame()).distance({73.01f, 384.0f}), 0.01f);
  d.touchEnded(B::kMopAt);
  rubAll(B::Mop, {-25, -180});
  EXPECT_NEAR(r->bar()->getPercentage(), 98.4f, 0.01f);
  d.seconds(4.5f);
  EXPECT_NEAR(r->bar()->getPercentage(), 98.4f, 0.01f);  // out, keeping its value
  EXPECT_LT(pos(r->barFrame()).x, -400.0f);
  rubAll(B::Brush, {-60, -50});
  EXPECT_FLOAT_EQ(r->bar()->getPercentage(), 100.0f);
}

// Restyling: the items stay locked (251) until the payment, open at 250 half a second after it,
// all go to 249 while a panel is open and back to 250 once it has folded. The choice count brings
// Next in when it reaches exactly 4, on any items, and never again after.
TEST_F(BathRoomVIewTest, ChangeItemsUnlockAfterThePaymentAndTheFourthChoiceBringsNextInOnce) {
  openDirect();
  B* r = room();
  d.tap(pos(r->changeItem(B::LampPanel)));
  EXPECT_EQ(r->changeItem(B::LampPanel)->getOpacity(), B::Locked);
  EXPECT_FLOAT_EQ(r->thumb(B::LampPanel, 1)->getScale(), 0.0f);
  is_payment_done = true;
  r->update(0);
  EXPECT_TRUE(r->entry(B::Buy2)->isVisible());
  EXPECT_EQ(r->changeItem(B::LampPanel)->getOpacity(), B::Locked);
  d.seconds(0.6f);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(r->changeItem(p)->getOpacity(), B::Choosable) << p;
  d.tap(pos(r->changeItem(B::MirrorPanel)));
  for (int p = 0; p < 4; ++p) EXPECT_EQ(r->changeItem(p)->getOpacity(), B::PanelOpen) << p;
  d.tap(pos(r->changeItem(B::HankyPanel)));  // another item does not open over it
  d.seconds(1.2f);
  EXPECT_FLOAT_EQ(r->thumb(B::HankyPanel, 1)->getScale(), 0.0f);
  EXPECT_TRUE(r->tapHand()->isVisible());
  d.tap(B::slot(B::MirrorPanel, 4));
  EXPECT_FALSE(r->tapHand()->isVisible());
  d.seconds(2.4f);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(r->changeItem(p)->getOpacity(), B::Choosable) << p;
  EXPECT_NE(d.findByImage("J_BATH1_mirror_use_4.png", r), nullptr);
  engine::Sprite* next = r->coinOverlay()->nextButton();
  const Vec2 parked = pos(next);
  for (int n : {1, 2}) restyle(B::LampPanel, n);
  EXPECT_EQ(r->choiceCount(), 3);
  EXPECT_LT(pos(next).distance(parked), 0.01f);
  restyle(B::LampPanel, 5);  // the same item again counts too
  EXPECT_EQ(r->choiceCount(), 4);
  EXPECT_NE(d.findByImage("J_BATH1_lamp_use_5.png", r), nullptr);
  EXPECT_GT(pos(next).distance(parked), 1.0f);
  next->setPosition(parked);
  restyle(B::FramePanel, 1);
  EXPECT_EQ(r->choiceCount(), 5);
  EXPECT_LT(pos(next).distance(parked), 0.01f);
}

// Each pick starts a fresh paused rub loop; the old one is stopped before it, and a release
// stops the held tool's loop, so nothing is left paused for go-home No to resume for good.
TEST_F(BathRoomVIewTest, ARubLoopIsStoppedBeforeANewPickAndAtRelease) {
  openDirect();
  dust();
  B* r = room();
  using engine::AudioEngine;
  d.touchBegan(B::kMopAt);
  const int first = r->rubSound(B::MopSound).id();
  EXPECT_EQ(AudioEngine::getState(first), AudioEngine::State::PAUSED);
  d.touchEnded(B::kMopAt);
  EXPECT_NE(AudioEngine::getState(first), AudioEngine::State::PAUSED);
  d.seconds(0.6f);
  d.touchBegan(B::kMopAt);
  const int second = r->rubSound(B::MopSound).id();
  EXPECT_NE(second, first);
  d.touchBegan(B::kMopAt);  // a second touch while held takes nothing
  EXPECT_EQ(r->rubSound(B::MopSound).id(), second);
  d.touchEnded(B::kMopAt);
  AudioEngine::resumeAll();
  for (int id : {first, second}) EXPECT_NE(AudioEngine::getState(id), AudioEngine::State::PLAYING);
}

// A tool taken again during its way home after a release follows the finger: the pick stops the
// flight. A cancelled touch lets the held tool go as a release does.
TEST_F(BathRoomVIewTest, APickStopsTheWayHomeAndACancelIsARelease) {
  openDirect();
  dust();
  B* r = room();
  engine::Sprite* mop = r->toolOf(B::Mop);
  d.touchBegan(B::kMopAt);
  d.touchMoved({600, 500});
  d.touchEnded({600, 500});
  d.seconds(0.1f);
  const Vec2 onTheWay = pos(mop);
  d.touchBegan(onTheWay);
  EXPECT_EQ(mop->getOpacity(), B::Held);
  d.touchMoved({650, 450});
  d.seconds(0.6f);
  EXPECT_LT(pos(mop).distance({650, 450}), 0.01f);
  EXPECT_TRUE(mop->isVisible());
  d.touchCancelled({650, 450});
  EXPECT_EQ(mop->getOpacity(), B::Ready);
  EXPECT_NE(engine::AudioEngine::getState(r->rubSound(B::MopSound).id()),
            engine::AudioEngine::State::PAUSED);
  d.seconds(0.6f);
  EXPECT_LT(pos(mop).distance(r->pathStart()), 0.01f);
}

// A release sends the brush home without stopping its slide-in: picked and let go before it has
// arrived, it still arrives (its arrows and the drag hand come), on screen where it can be picked.
TEST_F(BathRoomVIewTest, ABrushReleasedDuringItsSlideInStillArrives) {
  openDirect();
  dust();
  B* r = room();
  rubAll(B::Mop, {-25, -180});
  engine::Sprite* brush = r->toolOf(B::Brush);
  // Its corner on screen (the last frames of the slide), the finger on it.
  ASSERT_TRUE(d.runUntil([&] { return brush->getBoundingBox().getMaxX() > 2.0f; }, 5.0f));
  const Vec2 corner{1.0f, brush->getBoundingBox().getMidY()};
  d.touchBegan(corner);
  ASSERT_EQ(brush->getOpacity(), B::Held);
  ASSERT_GT(brush->getNumberOfRunningActions(), 0u);  // still sliding in
  EXPECT_FALSE(r->dragHand()->isVisible());
  d.touchEnded(corner);
  d.seconds(1.0f);
  EXPECT_TRUE(r->dragHand()->isVisible());
  EXPECT_TRUE(r->arrow(1)->isVisible());
  EXPECT_GT(pos(brush).x, 0.0f);
  EXPECT_LT(pos(brush).x, 1024.0f);
  EXPECT_EQ(brush->getOpacity(), B::Ready);
}

// The toilet cleaner locks itself (253) while it sprays, ignoring moves and its release until its
// 3 s step sends it home ready again; after the fourth stain it stays locked and the duster comes.
TEST_F(BathRoomVIewTest, TheCleanerIsLockedWhileItSpraysAndStaysLockedAfterTheFourthStain) {
  openDirect();
  dust();
  for (int stage : {B::Mop, B::Brush}) {
    rubAll(stage, stage == B::Mop ? Vec2(-25, -180) : Vec2(-60, -50));
    d.seconds(4.5f);
  }
  B* r = room();
  engine::Sprite* cleaner = r->toolOf(B::Cleaner);
  const Vec2 at = pos(r->dirt(B::Cleaner, 2)) + Vec2(30, -100);
  d.touchBegan(pos(cleaner));
  d.touchMoved(at);
  d.touchMoved(at + Vec2(1, 0));
  EXPECT_EQ(cleaner->getOpacity(), B::Finished);
  EXPECT_NE(r->dirt(B::Cleaner, 2)->getRotation(), 0.0f);
  d.touchMoved({600, 600});
  d.touchEnded({600, 600});
  EXPECT_EQ(cleaner->getOpacity(), B::Finished);  // neither moved nor let go
  d.seconds(3.1f);
  EXPECT_EQ(cleaner->getOpacity(), B::Ready);
  EXPECT_FALSE(r->dirt(B::Cleaner, 2)->isVisible());
  d.seconds(0.5f);
  EXPECT_LT(pos(cleaner).distance(r->pathStart()), 0.01f);
  spray();
  EXPECT_EQ(cleaner->getOpacity(), B::Finished);
  EXPECT_LT(pos(r->toolOf(B::Duster)).distance(Vec2(253.30f, 54.0f)), 0.01f);
}

// The lamp opens its pop-up once; the cracked bulb answers only once the opening has finished,
// and the bulb tray only once it has risen.
TEST_F(BathRoomVIewTest, TheLampPopUpOpensOnceAndItsBulbsWaitForTheirTurn) {
  openDirect();
  dust();
  tools();
  B* r = room();
  engine::Sprite* cracked = r->entry(B::CrackedBulb);
  d.tap(pos(r->entry(B::BulbTray)));  // still far below
  d.tap(pos(r->lampCollider()));
  d.seconds(1.0f);
  d.tap(pos(cracked));
  EXPECT_EQ(cracked->getOpacity(), B::NotReached);
  d.seconds(0.8f);
  EXPECT_EQ(cracked->getOpacity(), B::Ready);
  EXPECT_FLOAT_EQ(r->lampPopUp()->getScale(), 1.0f);
  d.tap(pos(r->lampCollider()));  // a second tap opens nothing again
  EXPECT_FLOAT_EQ(r->lampPopUp()->getScale(), 1.0f);
  d.tap(pos(cracked));
  EXPECT_EQ(cracked->getOpacity(), B::Held);
  d.seconds(3.5f);
  EXPECT_FALSE(cracked->isVisible());
  EXPECT_LT(pos(r->entry(B::BulbTray)).distance(Vec2(514.70f, 99.6f)), 0.01f);
  // Let go beside the socket, the bulb goes back onto the tray and can be taken again.
  d.touchBegan(B::kTrayUpAt);
  EXPECT_EQ(r->entry(B::NewBulb)->getOpacity(), B::Held);
  d.touchMoved({800, 300});
  d.touchEnded({800, 300});
  d.seconds(0.6f);
  EXPECT_FALSE(r->entry(B::NewBulb)->isVisible());
  EXPECT_EQ(r->entry(B::BulbTray)->getOpacity(), B::Ready);
  EXPECT_TRUE(r->dragHand()->isVisible());
}

// Any released key ends the application, the back key too, also under the story.
TEST_F(BathRoomVIewTest, AnyKeyReleaseEndsTheApplication) {
  Which_Game = 5;
  shelltest::run(B::createScene());
  d.frames(1);
  d.key(engine::KeyCode::BACK);
  EXPECT_TRUE(director().hasEnded());
}

// The praise rotation on the shared counter: from 0 the tenth clip is "excellent.mp3" and the
// eleventh "amazing.mp3" with the counter back at 1; a counter at 10 or more restarts it.
TEST(BathRoomVIewTray, ThePraiseRotationWalksTenClipsAndRestartsAtOne) {
  int counter = 0;
  std::string tenth;
  for (int i = 0; i < 10; ++i) tenth = wisperlane::ToolTray::praise(counter);
  EXPECT_EQ(tenth, "excellent.mp3");
  EXPECT_EQ(std::string(wisperlane::ToolTray::praise(counter)), "amazing.mp3");
  EXPECT_EQ(counter, 1);
  counter = 12;
  EXPECT_EQ(std::string(wisperlane::ToolTray::praise(counter)), "amazing.mp3");
  EXPECT_EQ(counter, 1);
  EXPECT_EQ(std::string(wisperlane::ToolTray::praise(counter)), "awesome.mp3");
}

}  // namespace
