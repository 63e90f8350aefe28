// The Wisperlane bathroom played through the engine's test driver as a child would: from the
// Wisperlane level screen through the dust, the five tools, the lamp pop-up, the shop and the
// restyling to Next and the loading screen; then the marks, the sounds and the mends.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/wisperlane/WisperlanePlay.h"
#include "shell/level_screen_wisperlane.h"
#include "wisperlane/BathRoomVIew.h"
#include "wisperlane/ToolTray.h"

namespace {

using engine::Vec2;
using B = BathRoomVIew;

struct BathRoomVIewTest : wisperplay::WisperlanePlay {
  B* room() const { return dynamic_cast<B*>(d.findByClass("BathRoomVIew")); }
  bool roomOnTop() const { return top<B>() != nullptr && depth() == 1; }
  static Vec2 pos(const Node* n) { return n->getPosition(); }

  void openFromLevelScreen() {
    Which_Game = 5;
    shelltest::run(level_screen_wisperlane::createScene());
    d.frames(1);
    d.tap(centre(d.findByImage("level_screen_view6.png")));
    ASSERT_TRUE(d.runUntil([&] { return top<B>() != nullptr; }, 3.0f));
    skipStory();
    d.seconds(2.0f);  // the bin in
  }
  void openDirect() {
    Which_Game = 5;
    Which_Level_Wisperlane = B::kRoom;
    shelltest::run(B::createScene());
    d.frames(1);
    skipStory();
    d.seconds(2.0f);
  }
  // Drags pile k over the bin's mouth and lets go.
  void binPile(int k) {
    d.touchBegan(pos(room()->pile(k)));
    d.touchMoved(B::kBinMouth - Vec2(0, 30));
    d.touchEnded(B::kBinMouth - Vec2(0, 30));
  }
  void dust() {
    for (int k = 1; k <= 5; ++k) binPile(k);
    d.seconds(5.0f);  // coins, the bin out, the mop in
  }
  // Picks the stage's tool and rubs each sprite of its dirt with `moves` moves (the collider trails
  // the tool by one move, so each move lands the collider where the tool stood before).
  void rub(int stage, Vec2 offset, int moves, int sprites) {
    B* r = room();
    d.touchBegan(pos(r->toolOf(stage)));
    for (int k = 1; k <= sprites; ++k) {
      const Vec2 at = pos(r->dirt(stage, k)) - offset;
      for (int i = 0; i <= moves; ++i) d.touchMoved(at + Vec2(i % 2 ? 0.5f : -0.5f, 0));
    }
    d.touchEnded(pos(r->toolOf(stage)));
  }
  void rubAll(int stage, Vec2 offset) { rub(stage, offset, 130, B::dirtCount(stage)); }
  // One spray per stain: the cleaner is locked until its 3 s step.
  void spray() {
    for (int k = 1; k <= 4; ++k) {
      const Vec2 at = pos(room()->dirt(B::Cleaner, k)) + Vec2(30, -100);
      d.touchBegan(pos(room()->toolOf(B::Cleaner)));
      d.touchMoved(at);
      d.touchMoved(at + Vec2(1, 0));
      d.touchEnded(at);
      d.seconds(3.4f);
    }
    d.seconds(4.0f);  // the finish, the duster in
  }
  void tools() {
    rubAll(B::Mop, {-25, -180});
    d.seconds(4.5f);
    rubAll(B::Brush, {-60, -50});
    d.seconds(4.5f);
    spray();
    rubAll(B::Duster, {10, 50});
    d.seconds(4.5f);
    rubAll(B::SpiderTool, {90, 90});
    d.seconds(4.5f);
  }
  void lampRepair() {
    B* r = room();
    d.tap(pos(r->lampCollider()));
    d.seconds(1.8f);
    d.tap(pos(r->entry(B::CrackedBulb)));
    d.seconds(3.5f);  // the drop, the sparkle, the tray up
    d.touchBegan(pos(r->entry(B::BulbTray)));
    d.touchMoved(B::kSocketAt);
    d.touchEnded(B::kSocketAt);
  }
  void shop() {
    ASSERT_TRUE(d.runUntil([&] { return story() != nullptr; }, 6.0f));
    skipStory();
    d.frames(1);
    Purchase_Screen* shop = top<Purchase_Screen>();
    ASSERT_NE(shop, nullptr);
    d.seconds(8.5f);
    for (int k : {11, 23, 9}) {
      dropInBasket(shop, k);
      d.seconds(2.6f);
    }
    d.seconds(6.0f);
    ASSERT_TRUE(d.runUntil([&] { return shop->next()->getPositionY() > 125.0f; }, 4.0f));
    d.tap(centre(shop->next()));
    ASSERT_TRUE(d.runUntil([&] { return top<Money_Give>() != nullptr; }, 1.0f));
    payAtCounter();
    ASSERT_TRUE(d.runUntil([&] { return roomOnTop() && !room()->pollsPayment(); }, 8.0f));
    d.seconds(0.6f);  // the change items open
  }
  void restyle(int panel, int n) {
    d.tap(pos(room()->changeItem(panel)));
    d.seconds(1.2f);
    d.tap(B::slot(panel, n));
    d.seconds(2.4f);
  }
};

TEST_F(BathRoomVIewTest, PlaysFromTheLevelScreenThroughEveryStageToNextAndRoomSeven) {
  openFromLevelScreen();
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
  d.seconds(1.0f);
  d.tap(centre(r->coinOverlay()->nextButton()));
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "Loading_ADHome"; }, 2.0f));
  EXPECT_EQ(Which_Level_Wisperlane, 7);
  // No pool yet: the loading screen falls back to the level screen.
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "level_screen_wisperlane"; }, 9.0f));
}
}  // namespace
