#pragma once
// The Wisperlane living room played as a child plays it, for its own tests and the world's road.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/wisperlane/WisperlanePlay.h"
#include "wisperlane/LivingRoom.h"

namespace livingroomplay {

using engine::Vec2;
using L = LivingRoom;

constexpr Vec2 kBinMiddle{97.0f, 123.0f};
constexpr int kRubsPerPatch = 125;  // 255 down by 2 a move to 5 or less

// The living room's own moves, task by task, from its level-screen picture to its Next.
struct LivingRoomMoves : wisperplay::Moves {
  using Moves::Moves;
  L* room() const { return dynamic_cast<L*>(d.findByClass("LivingRoom")); }
  static Vec2 home(int k) { return L::kToolHomes[size_t(k - 1)]; }
  bool roomOnTop() const { return top<L>() != nullptr && depth() == 1; }

  void openFromLevelScreen() {
    openAtPicture<L>(3);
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
  // From the room's arrival: every task, the TV switched on and a new look in each category; ends
  // with Next to tap.
  void playEveryTask() {
    d.seconds(1.6f);  // the bin slides in
    binLitter();
    dust();
    cobwebs();
    mendPot();
    buyTv();
    d.tap(L::kTvAt);
    d.seconds(0.1f);
    for (int c = 1; c <= L::kChangeItems; ++c) restyle(c, 2);
    ASSERT_TRUE(d.runUntil([&] { return coin_panal::coinsInFlight() == 0; }, 5.0f));
  }
};

}  // namespace livingroomplay
