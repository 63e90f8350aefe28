// The Wisperlane bedroom played through the engine's test driver as a child would: from the
// level screen through every task, the lamp bought at the counter and the restyling, to Next and
// the loading screen opening room 3. Then the room template's locks and the bedroom's guards.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/StageEnds.h"
#include "game/wisperlane/BedroomPlay.h"
#include "game/wisperlane/WisperlanePlay.h"
#include "shell/level_screen_wisperlane.h"
#include "wisperlane/BedRoomCleaning.h"

namespace {

using engine::Vec2;
using B = BedRoomCleaning;
using bedroomplay::kNeutral;

struct BedRoomCleaningTest : wisperplay::PlayOn<bedroomplay::BedroomMoves> {};

using wisperplay::kFrame;
// Each task's end, from the touch that finished it: the tools and the bar out and in with
// "Entry_SFX.mp3", the broom's sweep, the chair's pop-up, the lamp's story, payment and light, each
// new look's sparkle. The moves end two (litter, spray, broom), nine (hanky) or seven (brush)
// phases before the lift.
const playtest::StageEnd kBedroomEnds[] = {
    {"litter binned: the dustbin out", "sound", "\"Entry_SFX.mp3\"", 1.7 - 2 * kFrame},
    {"litter binned: the spray in", "sound", "\"Entry_SFX.mp3\"", 2.7 - 2 * kFrame},
    {"spray picked: the bar in", "sound", "\"Entry_SFX.mp3\"", 0.0},
    {"sprayed: the bar out", "sound", "\"Entry_SFX.mp3\"", 0.2 - 2 * kFrame},
    {"sprayed: the spray out", "sound", "\"Entry_SFX.mp3\"", 1.2 - 2 * kFrame},
    {"sprayed: the hanky in", "sound", "\"Entry_SFX.mp3\"", 2.2 - 2 * kFrame},
    {"hanky picked: the bar in", "sound", "\"Entry_SFX.mp3\"", 0.0},
    {"wiped: the bar out", "sound", "\"Entry_SFX.mp3\"", 0.2 - 9 * kFrame},
    {"wiped: the hanky out", "sound", "\"Entry_SFX.mp3\"", 1.2 - 9 * kFrame},
    {"wiped: the brush in", "sound", "\"Entry_SFX.mp3\"", 2.2 - 9 * kFrame},
    {"brush picked: the bar in", "sound", "\"Entry_SFX.mp3\"", 0.0},
    {"brushed: the bar out", "sound", "\"Entry_SFX.mp3\"", 0.2 - 7 * kFrame},
    {"brushed: the brush out", "sound", "\"Entry_SFX.mp3\"", 1.2 - 7 * kFrame},
    {"brushed: the broom in", "sound", "\"Entry_SFX.mp3\"", 2.2 - 7 * kFrame},
    {"swept: every sound stops", "sound", "stop-all", 2.0 - 2 * kFrame},
    {"swept: the bar out", "sound", "\"Entry_SFX.mp3\"", 2.2 - 2 * kFrame},
    {"chair tapped: the pop-up", "sound", "\"open_the_popup.mp3\"", 0.0},
    {"chair zipped: the pop-up closes", "sound", "\"popup_close.mp3\"", 2.0 - kFrame},
    {"lamp tapped: the story", "sound", "\"Entry_SFX.mp3\"", 0.5 - kFrame},
    {"story skipped: the counter", "scene", "push Money_Give", 0.0},
    {"lamp paid: back", "scene", "pop", 4.0 - kFrame},
    {"lamp switched on", "sound", "\"lamp 2.mp3\"", 0.0},
    {"lamp switched on: the light", "sound", "\"lampOn.mp3\"", 0.5 - kFrame},
    {"first look chosen: its sparkle", "sound", "\"tool_complete.mp3\"", 0.5 - kFrame},
    {"second look chosen: its sparkle", "sound", "\"tool_complete.mp3\"", 0.5 - kFrame},
    {"third look chosen: its sparkle", "sound", "\"tool_complete.mp3\"", 0.5 - kFrame},
    {"fourth look chosen: its sparkle", "sound", "\"tool_complete.mp3\"", 0.5 - kFrame},
};

TEST_F(BedRoomCleaningTest, PlaysFromTheLevelScreenThroughEveryTaskToNextAndRoomThree) {
  openFromLevelScreen();
  d.clearEvents();  // the stage ends from the first piece of litter
  const int coins = Total_Coin;
  litter();
  for (int i = 1; i <= B::kLitter; ++i) EXPECT_EQ(room()->pieceState(i), common::DragGroup::Placed) << i;
  EXPECT_EQ(room()->thumbState(B::Litter), B::Finished);
  spray();
  for (int i = 1; i <= B::kPanes; ++i) {
    EXPECT_EQ(room()->glass(i)->getTag(), B::Sprayed) << i;
    EXPECT_EQ(room()->glass(i)->getOpacity(), 150) << i;
  }
  wipe();
  for (int i = 1; i <= B::kPanes; ++i) EXPECT_EQ(room()->glass(i)->getOpacity(), 0) << i;
  brush();
  for (int i = 1; i <= B::kStains; ++i) EXPECT_EQ(room()->mud(i)->getOpacity(), 0) << i;
  sweep();
  EXPECT_FALSE(room()->thermocol(1)->isVisible());
  EXPECT_EQ(room()->currentTool(), B::Filling);
  mendChair();
  EXPECT_EQ(room()->chair()->getOpacity(), B::ChairOpened);
  EXPECT_EQ(room()->chairPopup()->getScale(), 0.0f);
  EXPECT_EQ(room()->currentTool(), B::LampTask);
  buyLamp();
  EXPECT_EQ(room()->lamp()->getTag(), B::LampBought);
  EXPECT_FALSE(is_payment_done);
  switchLampOn();
  EXPECT_EQ(room()->lamp()->getTag(), B::LampOn);
  for (int c = 1; c <= B::kCategories; ++c) restyle(c, 3);
  EXPECT_NE(d.findByImage("BCA_Change_Use_4_3.png", room()), nullptr);
  for (int c = 1; c <= B::kCategories; ++c) EXPECT_FALSE(room()->furniture(c)->isVisible()) << c;
  ASSERT_TRUE(d.runUntil([&] { return coin_panal::coinsInFlight() == 0; }, 5.0f));
  EXPECT_GT(Total_Coin, coins - 200);
  ASSERT_TRUE(nextIn());
  playtest::expectStageEnds(d, kBedroomEnds);
  playtest::expectEndPicture(
      d,
      {"BCA_Change_Use_1_3.png", "BCA_Change_Use_2_3.png", "BCA_Change_Use_3_3.png",
       "BCA_Change_Use_4_3.png", "BCA_repair_lamp_after_purchase.png", "BCA_light_lamp_up_1.png"},
      {"BCA_dustbin_dust_use_1.png", "BCA_remove_dust_on_glass_use_1.png",
       "BCA_mud_remove_use_1.png", "BCA_thermocol_dirt_use_1.png", "BCA_damage_lamp.png",
       "BCA_torn_chair_use_1.png"});
  d.tap(centre(room()->coinOverlay()->nextButton()));
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "Loading_ADHome"; }, 2.0f));
  EXPECT_EQ(Which_Level_Wisperlane, 3);
  // Room 3 when the living room is routed, else back to the level screen.
  ASSERT_TRUE(d.runUntil([&] {
    return d.sceneClass() == "LivingRoom" || d.sceneClass() == "level_screen_wisperlane";
  }, 9.0f));
}

// Next comes in once, at the first choice of the fourth different category; a second choice of a
// category before that does not count, nor do later choices.
TEST_F(BedRoomCleaningTest, NextComesInOnceAtTheFourthCategory) {
  playToTheChangePanel();
  restyle(1, 2);
  restyle(2, 2);
  restyle(1, 4);
  restyle(3, 1);
  EXPECT_FALSE(nextIn());
  EXPECT_FALSE(room()->nextShown());
  restyle(4, 5);
  EXPECT_TRUE(nextIn());
  EXPECT_TRUE(room()->nextShown());
  restyle(2, 1);
  EXPECT_TRUE(room()->nextShown());
  EXPECT_TRUE(room()->changeItemsOpen());
}

// The room template's locks: the bar's tag, the touch lock while a thing is held, and the guard
// after a pick and while the option thumbs fly out.
struct RoomTemplateLocksTest : BedRoomCleaningTest {};

TEST_F(RoomTemplateLocksTest, TheBarComesInOnceAndGoesOutEmpty) {
  openFromLevelScreen();
  litter();
  B* r = room();
  const size_t entries = countSound("Entry_SFX.mp3");
  r->Enter_Progress_Bar();
  r->Enter_Progress_Bar();
  EXPECT_EQ(r->bar()->getTag(), B::Finished);
  d.frames(1);
  EXPECT_EQ(countSound("Entry_SFX.mp3"), entries + 1);
  d.seconds(1.1f);
  EXPECT_FLOAT_EQ(r->barFrame()->getPositionX(), 980.0f);
  r->bar()->setPercentage(40.0f);
  r->Exit_Progress_Bar();
  d.seconds(1.1f);
  EXPECT_EQ(r->bar()->getTag(), B::Free);
  EXPECT_FLOAT_EQ(r->barFrame()->getPositionX(), 1200.0f);
  EXPECT_FLOAT_EQ(r->bar()->getPercentage(), 0.0f);
  r->Exit_Progress_Bar();  // out already: still slides and empties
  d.seconds(1.1f);
  EXPECT_EQ(r->bar()->getTag(), B::Free);
}

TEST_F(RoomTemplateLocksTest, AHeldThingLocksTouchesUntilItsRelease) {
  openFromLevelScreen();
  B* r = room();
  d.touchBegan(B::kGarbageHomes[0]);
  EXPECT_TRUE(r->busy());
  d.touchBegan(B::kGarbageHomes[1], 1);  // a second finger picks nothing
  d.touchEnded(B::kGarbageHomes[1], 1);
  EXPECT_EQ(r->garbage(2)->getLocalZOrder(), 1);
  d.touchEnded(B::kGarbageHomes[0]);
  EXPECT_FALSE(r->busy());
  d.seconds(0.25f);
  EXPECT_EQ(r->garbage(1)->getPosition(), Vec2(543.55f, 404.4f));
  EXPECT_EQ(r->garbage(1)->getLocalZOrder(), 1);
}

TEST_F(RoomTemplateLocksTest, TheGuardHoldsOffTapsAfterADropAndWhileTheThumbsFlyOut) {
  openFromLevelScreen();
  B* r = room();
  d.touchBegan(B::kGarbageHomes[0]);
  d.touchMoved(Vec2(97.0f, 123.0f) - B::kLitterAbove);
  letGo();
  EXPECT_FALSE(r->guardIdle());
  d.tap(B::kGarbageHomes[1]);  // within the drop's second
  EXPECT_FALSE(r->busy());
  d.seconds(1.05f);
  d.touchBegan(B::kGarbageHomes[1]);
  EXPECT_TRUE(r->busy());
  letGo();
}

TEST_F(RoomTemplateLocksTest, TheChangePanelOpensClosesAndKeepsEveryItemTappable) {
  playToTheChangePanel();
  B* r = room();
  EXPECT_TRUE(r->changeItemsOpen());
  d.tap(B::kChangeItemPoints[2]);
  EXPECT_EQ(r->changeCategory(), 3);
  d.seconds(1.5f);  // landed, but the 2 s guard still holds
  d.tap(B::kThumbSpots[2][0]);
  EXPECT_FALSE(r->changeDone(3));
  d.seconds(0.6f);
  d.tap(B::kThumbSpots[2][0]);
  EXPECT_TRUE(r->changeDone(3));
  d.seconds(0.6f);
  EXPECT_EQ(r->changeCategory(), 0);
  EXPECT_EQ(r->changeThumb(1)->getPosition(), Vec2(2000, 2000));
  EXPECT_FALSE(r->furniture(3)->isVisible());
  EXPECT_TRUE(r->changeItem(3)->isVisible());
}

// ---- the mends ----

struct BedRoomCleaningMendTest : BedRoomCleaningTest {
  // The spray held over pane 1 and rubbed n times.
  void holdSpray(int n) {
    d.touchBegan(home(B::Spray));
    rubAt(B::kGlassPoints[0] - B::kSprayFrom - B::kSprayDot, n);
  }
};

// A finished tool's thumb comes home and waits there for a second before it goes: it is marked
// finished as the stage ends, so a tap on it then picks nothing.
TEST_F(BedRoomCleaningMendTest, AFinishedToolsThumbCannotBePickedWhileItWaitsAtHome) {
  openFromLevelScreen();
  litter();
  d.touchBegan(home(B::Spray));
  for (Vec2 pane : B::kGlassPoints) rubAt(pane - B::kSprayFrom - B::kSprayDot, 105);
  letGo();
  B* r = room();
  EXPECT_EQ(r->thumbState(B::Spray), B::Finished);
  d.seconds(0.6f);  // home, shown, the bar going out
  ASSERT_TRUE(r->toolThumb(B::Spray)->isVisible());
  d.touchBegan(home(B::Spray));
  EXPECT_FALSE(r->busy());
  letGo();
  d.seconds(1.0f);
  EXPECT_EQ(r->bar()->getTag(), B::Free);
  d.seconds(1.5f);
  EXPECT_EQ(r->currentTool(), B::Spray);
  d.touchBegan(home(B::Hanky));  // the next tool is in and answers
  EXPECT_TRUE(r->busy());
  EXPECT_EQ(r->currentTool(), B::Hanky);
}

// A pick while the tool still flies home keeps it in hand.
TEST_F(BedRoomCleaningMendTest, APickDuringTheReturnFlightKeepsTheToolInHand) {
  openFromLevelScreen();
  litter();
  holdSpray(3);
  d.seconds(0.6f);  // the pick's guard over
  letGo();
  d.frames(2);
  d.touchBegan(home(B::Spray));
  d.seconds(0.4f);
  B* r = room();
  EXPECT_TRUE(r->busy());
  EXPECT_TRUE(r->toolUse(B::Spray)->isVisible());
  EXPECT_FALSE(r->toolThumb(B::Spray)->isVisible());
  letGo();
}

// A binned piece keeps a point box where it vanished; a tap there revives nothing.
TEST_F(BedRoomCleaningMendTest, BinnedLitterIsNeverPickedAgain) {
  openFromLevelScreen();
  binLitter(1);
  B* r = room();
  const Vec2 at = r->garbage(1)->getPosition();
  ASSERT_FALSE(r->garbage(1)->isVisible());
  d.touchBegan(at);
  EXPECT_FALSE(r->busy());
  d.touchMoved(Vec2(97.0f, 123.0f) - B::kLitterAbove);
  letGo();
  EXPECT_EQ(r->doneCount(), 1);
  EXPECT_FALSE(r->garbage(1)->isVisible());
}

// A cancelled touch lets go of the held tool as a release would.
TEST_F(BedRoomCleaningMendTest, ACancelledTouchReleasesTheHeldTool) {
  openFromLevelScreen();
  litter();
  holdSpray(3);
  B* r = room();
  ASSERT_TRUE(r->busy());
  d.touchCancelled(kNeutral);
  EXPECT_FALSE(r->busy());
  d.seconds(0.3f);
  EXPECT_FALSE(r->toolUse(B::Spray)->isVisible());
  EXPECT_TRUE(r->toolThumb(B::Spray)->isVisible());
  EXPECT_EQ(r->collider()->getPosition(), Vec2(2000, 2000));
}

}  // namespace
