#pragma once
// The Wisperlane laundry played as a child plays it, for its own tests and the world's road.
#include <gtest/gtest.h>

#include <initializer_list>

#include "base/globals.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/wisperlane/WisperlanePlay.h"
#include "wisperlane/Hand_Indication.h"
#include "wisperlane/LaundryRoomCleaning.h"

namespace laundryplay {

using engine::Vec2;
using L = LaundryRoomCleaning;

inline Vec2 mid(const engine::Rect& r) { return {r.getMidX(), r.getMidY()}; }

// The laundry's own moves, stage by stage, from its level-screen picture to its Next.
struct LaundryMoves : wisperplay::Moves {
  using Moves::Moves;
  L* room() const { return dynamic_cast<L*>(d.findByClass("LaundryRoomCleaning")); }
  bool roomOnTop() const { return top<L>() != nullptr && depth() == 1; }
  bool handParked() const {
    return room()->handOverlay()->handA()->getPosition() == Hand_Indication::kParking;
  }
  // Waits for the lock to open (the stage's callbacks run).
  void settle(float maxSeconds = 8.0f) {
    ASSERT_TRUE(d.runUntil([&] { return !room()->busy(); }, maxSeconds));
  }
  void dragAndRelease(Vec2 from, Vec2 to) {
    d.touchBegan(from);
    d.touchMoved(to);
    d.touchEnded(to);
  }
  // Held, rubbed where the finger must stand until the stage moves on, released.
  void rubUntilStage(Vec2 pick, std::initializer_list<Vec2> fingerAt, int stage) {
    d.touchBegan(pick);
    for (const Vec2 p : fingerAt)
      for (int m = 0; m < 150 && room()->toolState() != stage; ++m)
        d.touchMoved(p + Vec2(m % 2 ? 1.0f : -1.0f, 0));
    d.touchEnded(*fingerAt.begin());
    ASSERT_EQ(room()->toolState(), stage);
  }

  void openFromLevelScreen() {
    openAtPicture<L>(5);
    d.seconds(1.6f);  // the small basket slides in
  }

  // ---- the floor half ----
  void clothIntoSmallBasket(int i) {
    dragAndRelease(L::kFloorClothPoints[size_t(i - 1)], mid(L::kSmallBasketMouth));
    settle();
  }
  void clothesIntoSmallBasket() {
    for (int i = 1; i <= L::kClothes; ++i) clothIntoSmallBasket(i);  // the last: the mop comes in
  }
  void mopFloor() {
    std::initializer_list<Vec2> at = {L::kWaterPoints[0] - L::kMopDotFromFinger,
                                      L::kWaterPoints[1] - L::kMopDotFromFinger,
                                      L::kWaterPoints[2] - L::kMopDotFromFinger,
                                      L::kWaterPoints[3] - L::kMopDotFromFinger};
    rubUntilStage(L::kToolHomes[1], at, L::BottleWaits);
    settle();  // the dustbin comes in
  }
  void binBottle() {
    dragAndRelease(room()->bottle()->getPosition(),
                   mid(L::kDustbinMouth) - L::kBottleAboveFinger);
    settle();  // the brush comes in
  }
  void brushStains() {
    const Vec2 dot = L::kBrushFromFinger + L::kDotFromBrush;
    rubUntilStage(L::kToolHomes[3], {L::kStainPoints[0] - dot, L::kStainPoints[1] - dot},
                  L::CrackedBasketWaits);
    settle();  // the tap hint on the cracked basket
  }
  void glueBasket() {
    d.tap(L::kChangeItemPoints[2]);
    settle();  // the gum tool grows in
    const Vec2 crackFinger = mid(L::kCrack) - L::kGumFromFinger - L::kDotFromGum;
    dragAndRelease(L::kGumToolHome, crackFinger);
    ASSERT_EQ(room()->toolState(), L::Gluing);
  }
  void buyMachine() {
    ASSERT_TRUE(d.runUntil([&] { return story() != nullptr; }, 10.0f));
    skipStory();  // the purchase story, then the counter
    payAtCounter();
    ASSERT_TRUE(d.runUntil([&] { return roomOnTop() && !room()->pollsPayment(); }, 6.0f));
    settle();  // the laundry basket comes in
  }
  void playFloorHalf() {
    clothesIntoSmallBasket();
    mopFloor();
    binBottle();
    brushStains();
    glueBasket();
  }

  // ---- the washing half ----
  void tapAndSettle(const engine::Node* node) {
    d.tap(centre(node));
    settle();
  }
  Vec2 basketClothAt(int i) const { return centre(room()->basketCloth(i)); }
  Vec2 drumClothAt(int i) const { return centre(room()->machineCloth(i)); }
  Vec2 cleanClothAt(int i) const { return centre(room()->cleanCloth(i)); }
  Vec2 drumDrop(int) const { return mid(L::kDrumOpening) - L::kClothAboveFinger; }
  Vec2 basketDrop(int) const { return mid(L::kLaundryBasketMouth) - L::kClothAboveFinger; }
  Vec2 lineDrop(int i) const { return room()->shadow(i)->getPosition() - L::kClothAboveFinger; }
  void loadCloth(int i) {
    dragAndRelease(basketClothAt(i), drumDrop(i));
    settle();
  }
  void unloadCloth(int i) {
    dragAndRelease(drumClothAt(i), basketDrop(i));
    settle();
  }
  void hangCloth(int i) {
    dragAndRelease(cleanClothAt(i), lineDrop(i));
    settle();
  }
  // The door closed, the powder box opened, the detergent poured, the box closed.
  void pourDetergent() {
    tapAndSettle(room()->doorOpen());
    tapAndSettle(room()->powderBox());  // hidden, but its box answers
    dragAndRelease(room()->changeDefault(1)->getPosition(),
                   room()->powderBox()->getPosition() - L::kClothAboveFinger + Vec2(1, 1));
    ASSERT_EQ(room()->toolState(), L::PowderBoxCloses);
    settle();
    tapAndSettle(room()->powderBox());
  }
  void washAndOpen() {
    pourDetergent();
    tapAndSettle(room()->onHit());
    ASSERT_NE(room()->machine()->getRotation(), 0.0f);  // it shakes: the switch is hit in its space
    tapAndSettle(room()->offHit());
    tapAndSettle(room()->doorClosed());
  }
  void restyle(int c, int option) {
    d.tap(L::kChangeItemPoints[size_t(c - 1)]);
    d.seconds(2.05f);  // the fan out, the guard over
    d.tap(L::kThumbSpots[c - 1][option - 1]);
    d.seconds(1.1f);
  }
  void playToTheDrum() {
    openFromLevelScreen();
    playFloorHalf();
    buyMachine();
    tapAndSettle(room()->doorClosed());
    ASSERT_EQ(room()->toolState(), L::LoadingDrum);
  }
  // From the room's arrival: every stage and a new look in each category; ends with Next to tap.
  void playEveryTask() {
    d.seconds(1.6f);  // the small basket slides in
    playFloorHalf();
    buyMachine();
    tapAndSettle(room()->doorClosed());
    for (int i = 1; i <= L::kClothes; ++i) loadCloth(i);
    washAndOpen();
    for (int i = 1; i <= L::kClothes; ++i) unloadCloth(i);
    for (int i = 1; i <= L::kClothes; ++i) hangCloth(i);
    for (int c = 1; c <= L::kCategories; ++c) restyle(c, 2);
    ASSERT_TRUE(d.runUntil([&] { return coin_panal::coinsInFlight() == 0; }, 5.0f));
  }
};

}  // namespace laundryplay
