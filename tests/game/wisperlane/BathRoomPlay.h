#pragma once
// The Wisperlane bathroom played as a child plays it, for its own tests and the world's road.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/wisperlane/WisperlanePlay.h"
#include "wisperlane/BathRoomVIew.h"

namespace bathroomplay {

using engine::Vec2;
using B = BathRoomVIew;

// The bathroom's own moves, task by task, from its level-screen picture to its Next.
struct BathRoomMoves : wisperplay::Moves {
  using Moves::Moves;
  B* room() const { return dynamic_cast<B*>(d.findByClass("BathRoomVIew")); }
  bool roomOnTop() const { return top<B>() != nullptr && depth() == 1; }
  static Vec2 pos(const Node* n) { return n->getPosition(); }

  void openFromLevelScreen() {
    openAtPicture<B>(6);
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
  // From the room's arrival: every task, the shop and a new look on each panel; ends with Next to
  // tap.
  void playEveryTask() {
    d.seconds(2.0f);  // the bin in
    dust();
    tools();
    lampRepair();
    shop();
    restyle(B::LampPanel, 3);
    restyle(B::HankyPanel, 1);
    restyle(B::MirrorPanel, 2);
    restyle(B::FramePanel, 5);
    ASSERT_TRUE(d.runUntil([&] { return coin_panal::coinsInFlight() == 0; }, 5.0f));
    d.seconds(1.0f);
  }
};

}  // namespace bathroomplay
