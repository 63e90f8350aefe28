#pragma once
// The Wisperlane bedroom played as a child plays it, for its own tests and the world's road.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/wisperlane/WisperlanePlay.h"
#include "wisperlane/BedRoomCleaning.h"

namespace bedroomplay {

using engine::Vec2;
using B = BedRoomCleaning;

constexpr Vec2 kNeutral{512.0f, 300.0f};  // a touch that reaches nothing of the room

// The bedroom's own moves, task by task, from its level-screen picture to its Next.
struct BedroomMoves : wisperplay::Moves {
  using Moves::Moves;
  B* room() const { return dynamic_cast<B*>(d.findByClass("BedRoomCleaning")); }
  bool roomOnTop() const { return top<B>() != nullptr && depth() == 1; }
  static Vec2 home(int k) { return B::kToolHomes[size_t(k - 1)]; }

  void openFromLevelScreen() {
    openAtPicture<B>(2);
    d.seconds(1.6f);  // the dustbin in
  }
  // A held thing rubbed `moves` times with the finger around `at`, then let go away from it.
  void rubAt(Vec2 at, int moves) {
    for (int i = 0; i < moves; ++i) d.touchMoved(at + Vec2(i % 2 ? 1.0f : -1.0f, 0.0f));
  }
  void letGo() {
    d.touchMoved(kNeutral);
    d.touchEnded(kNeutral);
  }
  void binLitter(int i) {
    d.touchBegan(B::kGarbageHomes[size_t(i - 1)]);
    d.touchMoved(Vec2(97.0f, 123.0f) - B::kLitterAbove);
    letGo();
    d.seconds(1.05f);
  }
  void litter() {
    for (int i = 1; i <= B::kLitter; ++i) binLitter(i);
    d.seconds(2.3f);  // the bin out, the spray in
  }
  // Tool k picked and rubbed over each target: the finger stands at target - offset.
  template <size_t N>
  void rubEach(int k, const std::array<Vec2, N>& targets, Vec2 fingerToDot, int moves) {
    d.touchBegan(home(k));
    for (Vec2 t : targets) rubAt(t - fingerToDot, moves);
    letGo();
    d.seconds(2.8f);  // home, out, and the next tool in
  }
  void spray() { rubEach(B::Spray, B::kGlassPoints, B::kSprayFrom + B::kSprayDot, 105); }
  void wipe() { rubEach(B::Hanky, B::kGlassPoints, B::kHankyFrom + B::kHankyDot, 80); }
  void brush() { rubEach(B::Brush, B::kMudPoints, B::kBrushFrom + B::kBrushDot, 130); }
  void sweep() {
    d.touchBegan(home(B::Broom));
    d.touchMoved(B::kThermocolPoints[0] - B::kBroomFrom - B::kBroomDot);
    letGo();
    d.seconds(3.3f);
  }
  void mendChair() {
    d.tap(B::kChangeItemPoints[0]);
    d.seconds(1.05f);
    d.touchBegan(home(B::Filling));
    d.touchMoved(B::kChainAt);
    letGo();
    d.seconds(2.0f);
    d.tap(B::kChainAt);
    d.seconds(2.6f);
  }
  void buyLamp() {
    d.tap(B::kLampAt);
    skipStory();  // the purchase story, then the counter
    payAtCounter();
    ASSERT_TRUE(d.runUntil([&] { return roomOnTop() && !room()->pollsPayment(); }, 6.0f));
  }
  void switchLampOn() {
    d.tap(centre(room()->lamp()));
    d.seconds(0.9f);
  }
  void restyle(int c, int o) {
    d.tap(B::kChangeItemPoints[size_t(c - 1)]);
    d.seconds(2.05f);
    d.tap(B::kThumbSpots[c - 1][o - 1]);
    d.seconds(1.05f);
  }
  bool nextIn() const { return room()->coinOverlay()->nextButton()->getPositionY() < 1000.0f; }
  void playToTheChangePanel() {
    openAtPicture<B>(2);
    playToTheLamp();
  }
  // From the room's arrival: every task up to the change panel.
  void playToTheLamp() {
    d.seconds(1.6f);  // the dustbin in
    litter();
    spray();
    wipe();
    brush();
    sweep();
    mendChair();
    buyLamp();
    switchLampOn();
  }
  // From the room's arrival: every task and a new look in each category; ends with Next to tap.
  void playEveryTask() {
    playToTheLamp();
    for (int c = 1; c <= B::kCategories; ++c) restyle(c, 3);
    ASSERT_TRUE(d.runUntil([&] { return coin_panal::coinsInFlight() == 0; }, 5.0f));
  }
};

}  // namespace bedroomplay
