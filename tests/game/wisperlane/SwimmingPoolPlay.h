#pragma once
// The Wisperlane swimming pool played as a child plays it, for its own tests and the world's road.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/wisperlane/WisperlanePlay.h"
#include "wisperlane/Money_Give.h"
#include "wisperlane/SwimmingPool.h"

namespace poolplay {

using engine::Vec2;
using P = SwimmingPool;

// The pool's own moves, task by task, from its level-screen picture to its shop.
struct SwimmingPoolMoves : wisperplay::Moves {
  using Moves::Moves;
  P* room() const { return dynamic_cast<P*>(d.findByClass("SwimmingPool")); }
  const P::Nodes& n() const { return room()->nodes(); }
  bool roomOnTop() const { return top<P>() != nullptr && depth() == 1; }
  static Vec2 pos(const Node* node) { return node->getPosition(); }

  void openFromLevelScreen() {
    openAtPicture<P>(P::kRoom);
    d.seconds(1.5f);  // the jar in
  }
  void openDirect() {
    openRoomDirect<P>(P::kRoom);
    d.seconds(1.5f);
  }
  // A touch that picks at `from`, moves through `path` and lifts at its last point.
  void drag(Vec2 from, std::initializer_list<Vec2> path) {
    d.touchBegan(from);
    Vec2 last = from;
    for (Vec2 p : path) d.touchMoved(last = p);
    d.touchEnded(last);
  }
  // `moves` moves about a point (the tools' tips trail one move, so each move rubs where the tool
  // stood before).
  void rubAt(Vec2 at, int moves) {
    for (int i = 0; i < moves; ++i) d.touchMoved(at + Vec2(i % 2 ? 0.5f : -0.5f, 0));
  }

  // ---- the tasks, in play order ----
  void jar() {
    d.tap(pos(n().jarLid));
    d.seconds(0.5f);
    for (int i = 1; i <= P::kGerms; ++i) drag(P::kGermHomes[size_t(i - 1)], {P::kJarMouth});
    d.seconds(1.7f);
    d.tap(pos(n().jarLid));
    d.seconds(3.5f);  // coins, the jar out, the bin in
  }
  void litter() {
    for (int i = 1; i <= P::kLitter; ++i)
      drag(P::kLitterHomes[size_t(i - 1)], {P::kBinMouth - Vec2(0, P::kLitterAbove)});
    d.seconds(4.2f);  // coins, the bin out, the brush in
  }
  void brush() {
    d.touchBegan(P::kBrushHome);
    for (Vec2 dust : P::kDustPlaces) rubAt(dust - P::kBrushTip, 130);
    d.touchEnded(pos(n().brush));
    d.seconds(4.4f);  // back, coins, the net in
  }
  void netPick() { d.touchBegan(pos(n().netThumb)); }
  // The net goes under each leaf with one move and catches it with the next.
  void catchEveryLeaf() {
    for (Vec2 leaf : P::kLeafPlaces) {
      d.touchMoved(leaf - P::kNetTip);
      d.touchMoved(leaf - P::kNetTip);
      d.seconds(1.0f);
    }
  }
  void net() {
    netPick();
    catchEveryLeaf();
    d.seconds(1.1f);  // loaded, the leaf bin called
    d.touchMoved(P::kLeafBinAt - P::kNetTip);
    d.touchMoved(P::kLeafBinAt - P::kNetTip);
    d.touchEnded(P::kLeafBinAt - P::kNetTip);
    d.seconds(5.5f);  // the net home, coins, the valve in
  }
  void valve() {
    d.tap(pos(n().pipeValve));
    d.seconds(9.0f);  // the drain, coins, the bottle in
  }
  Vec2 pourPoint(int spot) const { return pos(n().binObjectArrow[size_t(spot)]) - P::kLiquidTip; }
  void liquid() {
    drag(P::kLiquidHome, {pourPoint(1)});
    d.seconds(3.8f);  // poured, home and ready again
    drag(P::kLiquidHome, {pourPoint(2)});
    d.seconds(7.5f);  // coins, the bottle out, the sponge in
  }
  void sponge() {
    d.touchBegan(pos(n().sponge));
    rubAt(pos(n().poolDirt) - P::kSpongeTip, 260);
    d.touchEnded(pos(n().sponge));
    d.seconds(4.0f);  // coins, the pipe in
  }
  void waterPipe() {
    drag(pos(n().pipeThumb), {P::kRefillSpot - P::kPipeTip});
    d.seconds(5.2f);  // the refill, coins, the table ready
  }
  void table() {
    d.tap(P::kTableTapAt);
    d.seconds(2.0f);  // the close-up open, the glue bottle in
  }
  void glue() {
    d.touchBegan(pos(n().glueBottleThumb));
    for (Vec2 crack : P::kCrackSpots) rubAt(crack - P::kGlueTip, 130);
    d.touchEnded(pos(n().glueBottleUse));
  }
  void cleanUpToTheGlue() {
    jar();
    litter();
    brush();
    net();
    valve();
    liquid();
    sponge();
    waterPipe();
    table();
  }
  void buyTheUmbrella() {
    ASSERT_TRUE(d.runUntil([&] { return story() != nullptr; }, 8.0f));
    skipStory();
    ASSERT_TRUE(d.runUntil([&] { return top<Money_Give>() != nullptr; }, 1.0f));
    payAtCounter();
    ASSERT_TRUE(d.runUntil([&] { return roomOnTop() && !room()->pollsPayment(); }, 8.0f));
  }
  void restyle(int piece, int k) {
    d.tap(pos(room()->piece(piece)));
    d.seconds(1.2f);
    d.tap(P::kOptionSpots[size_t(piece)][size_t(k - 1)]);
    d.seconds(2.4f);
  }
  // From the room's arrival: the ten tasks, the umbrella and three new looks, with the coins landed.
  void playToTheShop() {
    d.seconds(1.5f);  // the jar in
    cleanUpToTheGlue();
    glue();
    buyTheUmbrella();
    restyle(P::Table, 3);
    restyle(P::Chair, 1);
    restyle(P::Toy, 5);
    ASSERT_TRUE(d.runUntil([&] { return coin_panal::coinsInFlight() == 0; }, 5.0f));
  }
};

}  // namespace poolplay
