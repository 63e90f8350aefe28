// The Wisperlane living room played through the engine's test driver as a child would: from the
// Wisperlane level screen through the litter, the dust, the cobwebs, the pot, the TV and the four
// new looks to Next and the loading screen.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "common/Nodes.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/StageEnds.h"
#include "game/wisperlane/LivingRoomPlay.h"
#include "game/wisperlane/WisperlanePlay.h"
#include "shell/level_screen_wisperlane.h"
#include "wisperlane/LivingRoom.h"

namespace {

using engine::Vec2;
using L = LivingRoom;

struct LivingRoomTest : wisperplay::PlayOn<livingroomplay::LivingRoomMoves> {};

using wisperplay::kFrame;
// Each task's end, from the touch that finished it: the tools out and in with "Entry_SFX.mp3", the
// pot's pop-up, the TV's story and the payment, each new look's sparkle.
const playtest::StageEnd kLivingEnds[] = {
    {"litter binned: the bin out", "sound", "\"Entry_SFX.mp3\"", 2.2 - kFrame},
    {"litter binned: the duster in", "sound", "\"Entry_SFX.mp3\"", 3.2 - kFrame},
    {"duster picked: the bar in", "sound", "\"Entry_SFX.mp3\"", 0.0},
    {"dusted: the bar out", "sound", "\"Entry_SFX.mp3\"", 0.2 - kFrame},
    {"dusted: the duster out", "sound", "\"Entry_SFX.mp3\"", 1.2 - kFrame},
    {"dusted: the broom in", "sound", "\"Entry_SFX.mp3\"", 2.2 - kFrame},
    {"broom picked: the bar in", "sound", "\"Entry_SFX.mp3\"", 0.0},
    {"webs gone: the bar out", "sound", "\"Entry_SFX.mp3\"", 0.2 - kFrame},
    {"webs gone: the broom out", "sound", "\"Entry_SFX.mp3\"", 1.2 - kFrame},
    {"pot tapped: the pop-up", "sound", "\"pop_up_open.mp3\"", 0.0},
    {"pot mended: the pop-up closes", "sound", "\"pop_up_open.mp3\"", 1.0 - kFrame},
    {"TV tapped: the story", "sound", "\"Entry_SFX.mp3\"", 0.5 - kFrame},
    {"story skipped: the counter", "scene", "push Money_Give", 0.0},
    {"TV paid: back", "scene", "pop", 4.0 - kFrame},
    {"first look chosen: its sparkle", "sound", "\"tool_complete.mp3\"", 0.5 - kFrame},
    {"second look chosen: its sparkle", "sound", "\"tool_complete.mp3\"", 0.5 - kFrame},
    {"third look chosen: its sparkle", "sound", "\"tool_complete.mp3\"", 0.5 - kFrame},
    {"fourth look chosen: its sparkle", "sound", "\"tool_complete.mp3\"", 0.5 - kFrame},
};

TEST_F(LivingRoomTest, PlaysFromTheLevelScreenThroughEveryTaskToNextAndRoomFour) {
  openFromLevelScreen();
  d.clearEvents();  // the stage ends from the first piece of litter
  const int coins = Total_Coin;
  EXPECT_FALSE(room()->cat()->isVisible());
  EXPECT_EQ(room()->potPopup()->getScale(), 0.0f);
  binLitter();
  for (int i = 1; i <= L::kLitter; ++i) EXPECT_EQ(room()->pieceState(i), common::DragGroup::Placed) << i;
  EXPECT_EQ(room()->thumbState(L::Litter), L::Finished);
  dust();
  EXPECT_EQ(room()->dust(1)->getOpacity(), 0);
  EXPECT_EQ(room()->dust(2)->getOpacity(), 0);
  EXPECT_EQ(room()->bar()->getTag(), L::Free);  // out again
  cobwebs();
  EXPECT_EQ(room()->web(2)->getOpacity(), 0);
  EXPECT_EQ(room()->currentTool(), L::PotTask);
  mendPot();
  for (int i = 1; i <= L::kPieces; ++i) EXPECT_EQ(room()->panelPot(i)->getOpacity(), L::kPlaced);
  EXPECT_EQ(room()->potPopup()->getScale(), 0.0f);
  EXPECT_NE(d.findByImage("potLR.png", room()), nullptr);
  buyTv();
  EXPECT_NE(d.findByImage("tv-new-off.png", room()), nullptr);
  d.tap(L::kTvAt);
  d.seconds(0.1f);
  EXPECT_NE(d.findByImage("tv-new-on.png", room()), nullptr);
  EXPECT_TRUE(room()->cat()->isVisible());
  for (int c = 1; c <= L::kChangeItems; ++c) restyle(c, 2);
  EXPECT_TRUE(room()->nextShown());
  EXPECT_FALSE(room()->pot()->isVisible());
  EXPECT_NE(d.findByImage("LR_Change_Use_4_2.png", room()), nullptr);
  const float nextY = room()->coinOverlay()->nextButton()->getPositionY();
  restyle(1, 4);  // a chosen category opens again; Next stays where it is
  EXPECT_NE(d.findByImage("LR_Change_Use_1_4.png", room()), nullptr);
  EXPECT_EQ(room()->coinOverlay()->nextButton()->getPositionY(), nextY);
  ASSERT_TRUE(d.runUntil([&] { return coin_panal::coinsInFlight() == 0; }, 5.0f));
  EXPECT_GT(Total_Coin, coins);
  playtest::expectStageEnds(d, kLivingEnds);
  playtest::expectEndPicture(
      d,
      {"tv-new-on.png", "LR_Change_Use_1_4.png", "LR_Change_Use_2_2.png", "LR_Change_Use_3_2.png",
       "LR_Change_Use_4_2.png"},
      {"dust_1LR.png", "dust_2LR.png", "web_1LR.png", "garbage1LR.png", "garbage10LR.png",
       "pot0LR.png", "potLR.png", "pillow0LR.png", "frame0LR.png", "mat0LR.png", "tv-old.png",
       "tv-new-off.png"});
  d.tap(centre(room()->coinOverlay()->nextButton()));
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "Loading_ADHome"; }, 2.0f));
  EXPECT_EQ(Which_Level_Wisperlane, 4);
  // Room 4 is the activity room.
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "Activity_Room_Cleaning"; }, 9.0f));
}

// The tray's pieces answer only while the pop-up stands open: not before the pot's tap, not while
// it scales up.
TEST_F(LivingRoomTest, PotPiecesAnswerOnlyWhileThePopUpIsOpen) {
  playToThePot();
  d.tap(L::kTrayPoints[0]);
  EXPECT_EQ(room()->panelPot(1)->getOpacity(), L::kInTray);
  d.tap(L::kPotAt);
  d.seconds(0.45f);
  ASSERT_GT(room()->potPopup()->getScale(), 0.3f);
  d.tap(centre(room()->panelPot(2)));  // where the piece shows while the pop-up grows
  EXPECT_EQ(room()->panelPot(2)->getOpacity(), L::kInTray);
  d.seconds(0.25f);
  d.touchBegan(L::kTrayPoints[1]);
  EXPECT_EQ(room()->panelPot(2)->getOpacity(), L::kPicked);
  d.touchEnded(L::kTrayPoints[1]);  // not on its outline: back to the tray
  d.seconds(0.25f);
  EXPECT_EQ(room()->panelPot(2)->getOpacity(), L::kInTray);
  EXPECT_FALSE(room()->popupPot(2)->isVisible());
  d.seconds(0.1f);
  d.touchBegan(L::kTrayPoints[1]);
  d.seconds(0.25f);  // held past the guard its taking armed
  d.touchEnded(L::kTrayPoints[1]);
  d.seconds(0.1f);
  d.touchBegan(L::kTrayPoints[1]);  // on its way back again: not taken
  d.seconds(0.15f);
  EXPECT_EQ(room()->panelPot(2)->getOpacity(), L::kInTray);
}

// The touch-began blocks run in turn on one touch: a block that acts does not stop the later ones.
// With a change item lying under the TV (other art than today's), the tap that switches the TV on
// also opens that item's category, since the switch makes the items tappable.
TEST_F(LivingRoomTest, TheTouchThatSwitchesTheTvOnAlsoReachesTheChangeItemsBelowIt) {
  playToThePot();
  mendPot();
  buyTv();
  room()->changeItem(1)->setPosition(L::kTvAt);
  d.tap(L::kTvAt);
  EXPECT_NE(d.findByImage("tv-new-on.png", room()), nullptr);
  EXPECT_EQ(room()->changeCategory(), 1);
}

// Once both patches are gone the duster shows at home for a while before it leaves: it is
// finished from the last rub on, so a tap there neither picks it nor brings the bar back.
TEST_F(LivingRoomTest, AFinishedToolIsMarkedFinishedAtTheStageEnd) {
  openFromLevelScreen();
  binLitter();
  rubBoth(L::Dust, L::kDustPoints, L::kDusterFrom, L::kDustCollider);
  EXPECT_EQ(room()->thumbState(L::Dust), L::Finished);
  d.seconds(0.5f);  // home, its thumb shown again
  ASSERT_TRUE(room()->toolThumb(L::Dust)->isVisible());
  d.touchBegan(home(L::Dust));
  EXPECT_FALSE(room()->busy());
  EXPECT_FALSE(room()->toolUse(L::Dust)->isVisible());
  d.touchEnded(home(L::Dust));
  d.seconds(1.5f);
  EXPECT_EQ(room()->bar()->getTag(), L::Free);
  EXPECT_EQ(room()->barFrame()->getPositionX(), 1200.0f);
}

// Caught again on its way home, the duster stays in the hand.
TEST_F(LivingRoomTest, APickStopsTheToolsReturnFlight) {
  openFromLevelScreen();
  binLitter();
  d.touchBegan(home(L::Dust));
  d.touchMoved({400, 500});
  d.seconds(0.6f);  // the pick guard is over while the tool is held
  d.touchEnded({400, 500});
  d.frames(2);
  d.touchBegan(home(L::Dust));
  d.touchMoved({300, 500});
  d.seconds(0.3f);
  EXPECT_TRUE(room()->toolUse(L::Dust)->isVisible());
  EXPECT_EQ(room()->toolUse(L::Dust)->getPosition(), Vec2(360, 455));  // the finger + (60, -45)
  d.touchEnded({300, 500});
}

// A binned piece lies hidden at scale 0 where its fall ended; a tap there does not revive it.
TEST_F(LivingRoomTest, BinnedLitterIsNeverPickedAgain) {
  openFromLevelScreen();
  binPiece(6);
  engine::Sprite* piece = room()->garbage(6);
  ASSERT_FALSE(piece->isVisible());
  const Vec2 at = piece->getPosition();
  ASSERT_TRUE(common::hits(piece, at));  // its empty box still holds the point
  d.touchBegan(at);
  d.touchMoved({500, 500});
  EXPECT_FALSE(room()->busy());
  EXPECT_FALSE(piece->isVisible());
  EXPECT_EQ(piece->getScale(), 0.0f);
  EXPECT_EQ(room()->pieceState(6), common::DragGroup::Placed);
  d.touchEnded({500, 500});
}

// A touch the system takes away ends like a release: the piece goes home and the lock opens.
TEST_F(LivingRoomTest, ACancelledTouchIsTreatedAsARelease) {
  openFromLevelScreen();
  d.touchBegan(L::kGarbageHomes[1]);
  d.touchMoved({600, 500});
  ASSERT_TRUE(room()->busy());
  d.touchCancelled({600, 500});
  EXPECT_FALSE(room()->busy());
  d.seconds(0.3f);
  EXPECT_EQ(room()->garbage(2)->getPosition(), Vec2(135, 185));
  d.tap(home(L::Litter));  // the next touch is a new one
  EXPECT_FALSE(room()->busy());
}

}  // namespace
