// The Wisperlane living room played through the engine's test driver as a child would: from the
// Wisperlane level screen through the litter, the dust, the cobwebs, the pot, the TV and the four
// new looks to Next and the loading screen.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "common/Kit.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/wisperlane/WisperlanePlay.h"
#include "shell/level_screen_wisperlane.h"
#include "wisperlane/LivingRoom.h"

namespace {

using engine::Vec2;
using L = LivingRoom;

constexpr Vec2 kBinMiddle{97.0f, 123.0f};
constexpr int kRubsPerPatch = 125;  // 255 down by 2 a move to 5 or less

struct LivingRoomTest : wisperplay::WisperlanePlay {
  L* room() const { return dynamic_cast<L*>(d.findByClass("LivingRoom")); }
  static Vec2 home(int k) { return L::kToolHomes[size_t(k - 1)]; }
  bool roomOnTop() const { return top<L>() != nullptr && depth() == 1; }

  void openFromLevelScreen() {
    Which_Game = 5;
    shelltest::run(level_screen_wisperlane::createScene());
    d.frames(1);
    d.tap(centre(d.findByImage("level_screen_view3.png")));
    ASSERT_TRUE(d.runUntil([&] { return top<L>() != nullptr; }, 3.0f));
    skipStory();
    d.seconds(1.6f);  // the bin slides in
  }
  void binPiece(int i) {
    d.touchBegan(L::kGarbageHomes[size_t(i - 1)]);
    d.touchMoved(kBinMiddle - L::kLitterAbove);
    d.touchEnded(kBinMiddle - L::kLitterAbove);
    d.seconds(1.05f);  // the guard after a piece goes in
  }
  void binLitter() {
    for (int i = 1; i <= L::kLitter; ++i) binPiece(i);
    d.seconds(3.5f);  // the bin out, tool 2 in
  }
  // Rubs both patches with tool k, the collider held on each in turn.
  void rubBoth(int k, const std::array<Vec2, 2>& points, Vec2 toolFrom, Vec2 colliderFrom) {
    d.touchBegan(home(k));
    for (const Vec2 p : points)
      for (int m = 0; m < kRubsPerPatch; ++m)
        d.touchMoved(p - toolFrom - colliderFrom + Vec2(m % 2 ? 1.0f : -1.0f, 0));
    d.touchEnded(points[1]);
  }
  void dust() {
    rubBoth(L::Dust, L::kDustPoints, L::kDusterFrom, L::kDustCollider);
    d.seconds(3.0f);  // home, out, tool 3 in
  }
  void cobwebs() {
    rubBoth(L::Cobwebs, L::kWebPoints, L::kBroomFrom, L::kWebCollider);
    d.seconds(1.5f);  // home, out; the pot can be tapped
  }
  void openPot() {
    d.tap(L::kPotAt);
    d.seconds(0.7f);
  }
  void placePiece(int i) {
    d.touchBegan(L::kTrayPoints[size_t(i - 1)]);
    d.touchMoved(L::kShadowPoints[size_t(i - 1)]);
    d.touchEnded(L::kShadowPoints[size_t(i - 1)]);
    d.seconds(0.35f);
  }
  void mendPot() {
    openPot();
    for (int i = 1; i <= L::kPieces; ++i) placePiece(i);
    d.seconds(2.2f);  // the pop-up closes; the TV can be tapped
  }
  void buyTv() {
    d.tap(L::kTvAt);
    d.seconds(0.6f);
    skipStory();  // the purchase story, then the counter
    payAtCounter();
    ASSERT_TRUE(d.runUntil([&] { return roomOnTop() && !room()->pollsPayment(); }, 6.0f));
  }
  void restyle(int c, int option) {
    d.tap(L::kChangeItemPoints[size_t(c - 1)]);
    d.seconds(2.05f);  // the fan out, the guard over
    d.tap(L::kThumbSpots[c - 1][option - 1]);
    d.seconds(1.1f);
  }
  void playToThePot() {
    openFromLevelScreen();
    binLitter();
    dust();
    cobwebs();
  }
};

TEST_F(LivingRoomTest, PlaysFromTheLevelScreenThroughEveryTaskToNextAndRoomFour) {
  openFromLevelScreen();
  const int coins = Total_Coin;
  EXPECT_FALSE(room()->cat()->isVisible());
  EXPECT_EQ(room()->potPopup()->getScale(), 0.0f);
  binLitter();
  for (int i = 1; i <= L::kLitter; ++i) EXPECT_EQ(room()->garbage(i)->getTag(), L::Done) << i;
  EXPECT_EQ(room()->toolThumb(L::Litter)->getTag(), L::Finished);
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
}

// Once both patches are gone the duster shows at home for a while before it leaves: it is
// finished from the last rub on, so a tap there neither picks it nor brings the bar back.
TEST_F(LivingRoomTest, AFinishedToolIsMarkedFinishedAtTheStageEnd) {
  openFromLevelScreen();
  binLitter();
  rubBoth(L::Dust, L::kDustPoints, L::kDusterFrom, L::kDustCollider);
  EXPECT_EQ(room()->toolThumb(L::Dust)->getTag(), L::Finished);
  d.seconds(0.5f);  // home, its thumb shown again
  ASSERT_TRUE(room()->toolThumb(L::Dust)->isVisible());
  d.touchBegan(home(L::Dust));
  EXPECT_FALSE(room()->busy());
  EXPECT_FALSE(room()->toolUse(L::Dust)->isVisible());
  d.touchEnded(home(L::Dust));
  d.seconds(1.5f);
  EXPECT_EQ(room()->bar()->getTag(), L::Free);
  EXPECT_EQ(room()->barFrame()->getPositionX(), L::kBarOut.x);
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
  EXPECT_EQ(room()->toolUse(L::Dust)->getPosition(), Vec2(300, 500) + L::kDusterFrom);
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
  EXPECT_EQ(piece->getTag(), L::Done);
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
  EXPECT_EQ(room()->garbage(2)->getPosition(), L::kGarbageHomes[1]);
  d.tap(home(L::Litter));  // the next touch is a new one
  EXPECT_FALSE(room()->busy());
}

TEST_F(LivingRoomTest, NoAssetIsMissing) {
  playToThePot();
  mendPot();
  EXPECT_EQ(engine::AssetCatalogue::instance().missing(), std::vector<std::string>{});
  for (const engine::TraceEvent& e : d.events("log", "\"catalogue error")) ADD_FAILURE() << e.text;
}

}  // namespace
