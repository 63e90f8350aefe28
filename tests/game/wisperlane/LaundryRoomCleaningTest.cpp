// The Wisperlane laundry played through the engine's test driver as a child would: from the
// Wisperlane level screen through the floor clothes, the mop, the bottle, the brush, the glued
// basket, the washing machine bought, the wash and the line to the four new looks, Next and the
// loading screen that opens room 6.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/StageEnds.h"
#include "game/wisperlane/LaundryPlay.h"
#include "game/wisperlane/WisperlanePlay.h"
#include "wisperlane/Hand_Indication.h"
#include "wisperlane/LaundryRoomCleaning.h"

namespace {

using engine::Vec2;
using L = LaundryRoomCleaning;

constexpr Vec2 kAway{900.0f, 420.0f};  // a release on no target

using laundryplay::mid;

struct LaundryRoomTest : wisperplay::PlayOn<laundryplay::LaundryMoves> {};

using wisperplay::kFrame;
// Each stage's end, from the touch that finished it: the tools and the bar out and in with
// "Entry_SFX.mp3", the basket's gluing and pop-up, the washing machine's story and payment, then
// the wash: the detergent, the switch, the line.
const playtest::StageEnd kLaundryEnds[] = {
    {"clothes in the basket: the basket out", "sound", "\"Entry_SFX.mp3\"", 1.7 - kFrame},
    {"clothes in the basket: its coins' bar", "sound", "\"Entry_SFX.mp3\"", 1.7 - kFrame},
    {"clothes in the basket: the mop in", "sound", "\"Entry_SFX.mp3\"", 2.7 - kFrame},
    {"mop picked: the bar in", "sound", "\"Entry_SFX.mp3\"", 0.0},
    {"mopped: the bar out", "sound", "\"Entry_SFX.mp3\"", 0.2 - kFrame},
    {"mopped: the mop out", "sound", "\"Entry_SFX.mp3\"", 1.2 - kFrame},
    {"mopped: the dustbin in", "sound", "\"Entry_SFX.mp3\"", 2.2 - kFrame},
    {"bottle binned: the dustbin out", "sound", "\"Entry_SFX.mp3\"", 1.7 - kFrame},
    {"bottle binned: its pair", "sound", "\"Entry_SFX.mp3\"", 1.7 - kFrame},
    {"bottle binned: the brush in", "sound", "\"Entry_SFX.mp3\"", 2.7 - kFrame},
    {"brush picked: the bar in", "sound", "\"Entry_SFX.mp3\"", 0.0},
    {"brushed: the bar out", "sound", "\"Entry_SFX.mp3\"", 0.2 - kFrame},
    {"brushed: the brush out", "sound", "\"Entry_SFX.mp3\"", 1.2 - kFrame},
    {"basket glued: the pop-up closes", "sound", "\"popup_close.mp3\"", 4.7 - kFrame},
    {"basket glued: the machine's story", "sound", "\"Entry_SFX.mp3\"", 5.7 - kFrame},
    {"story skipped: the counter", "scene", "push Money_Give", 0.0},
    {"machine paid: back", "scene", "pop", 4.0 - kFrame},
    {"detergent poured: its loop stops", "sound", "stop", 2.2 - kFrame},
    {"washed: the machine off", "sound", "stop", 0.0},
    {"clothes hung: the basket out", "sound", "\"Entry_SFX.mp3\"", 1.4 - kFrame},
};

TEST_F(LaundryRoomTest, PlaysFromTheLevelScreenThroughEveryStageToNextAndRoomSix) {
  openFromLevelScreen();
  d.clearEvents();  // the stage ends from the first floor cloth
  const int start = Total_Coin;
  EXPECT_EQ(room()->toolState(), L::FloorClothWaits);
  EXPECT_FALSE(room()->changeItem(3)->isVisible());
  EXPECT_EQ(room()->basketPopup()->getScale(), 0.0f);
  clothesIntoSmallBasket();
  for (int i = 1; i <= L::kClothes; ++i)
    EXPECT_EQ(room()->floorClothState(i), L::InSmallBasket) << i;
  EXPECT_LT(room()->smallBasket()->getPositionX(), 0.0f);
  mopFloor();
  for (int i = 1; i <= L::kPatches; ++i) {
    EXPECT_EQ(room()->water(i)->getOpacity(), 0) << i;
    EXPECT_EQ(room()->water(i)->getRotation(), L::kPatchFinished) << i;
  }
  binBottle();
  EXPECT_FALSE(room()->bottle()->isVisible());
  brushStains();
  EXPECT_EQ(room()->stain(2)->getOpacity(), 0);
  EXPECT_EQ(room()->bar()->getTag(), L::Free);  // out again
  glueBasket();
  ASSERT_TRUE(d.runUntil([&] { return room()->gumFill()->getPercentage() == 100.0f; }, 4.0f));
  EXPECT_NE(d.findByImage("LCA_Change_Use_3_6.png", room()), nullptr);  // mended
  ASSERT_TRUE(d.runUntil([&] { return story() != nullptr; }, 10.0f));
  ASSERT_TRUE(d.runUntil([&] { return coin_panal::coinsInFlight() == 0; }, 5.0f));
  const int beforeCounter = Total_Coin;
  EXPECT_EQ(beforeCounter - start, 5 * L::kCoinsToGive);  // basket, mop, bottle, brush, glue
  EXPECT_EQ(room()->basketPopup()->getScale(), 0.0f);
  skipStory();
  payAtCounter();
  ASSERT_TRUE(d.runUntil([&] { return roomOnTop() && !room()->pollsPayment(); }, 6.0f));
  const int afterCounter = Total_Coin;
  settle();
  EXPECT_EQ(room()->toolState(), L::MachineDoorWaits);
  EXPECT_TRUE(room()->machine()->isVisible());

  tapAndSettle(room()->doorClosed());
  for (int i = 1; i <= L::kClothes; ++i) loadCloth(i);
  for (int i = 1; i <= L::kClothes; ++i) {
    EXPECT_TRUE(room()->machineCloth(i)->isVisible()) << i;
    EXPECT_EQ(room()->machineCloth(i)->getLocalZOrder(), i);  // in the order they went in
  }
  pourDetergent();
  d.tap(centre(room()->onHit()));
  EXPECT_EQ(room()->toolState(), L::Washing);
  d.seconds(2.0f);
  d.tap(centre(room()->offHit()));  // not before the five seconds are over
  EXPECT_EQ(room()->toolState(), L::Washing);
  settle();
  ASSERT_NE(room()->machine()->getRotation(), 0.0f);  // it shakes: the switch is hit in its space
  tapAndSettle(room()->offHit());
  EXPECT_EQ(d.runningActions(room()->machine()), 0u);  // stopped where it stood
  EXPECT_NE(d.findByImage("clean-cloths-machine_6_LCA.png", room()), nullptr);
  tapAndSettle(room()->doorClosed());
  for (int i = 1; i <= L::kClothes; ++i) unloadCloth(i);
  EXPECT_EQ(room()->toolState(), L::Hanging);
  for (int i = 1; i <= L::kClothes; ++i) hangCloth(i);
  for (int i = 1; i <= L::kClothes; ++i) {
    EXPECT_EQ(room()->hangingCloth(i)->getPosition(), room()->shadow(i)->getPosition()) << i;
    EXPECT_EQ(room()->cleanCloth(i)->getOpacity(), L::kClothPlaced) << i;
  }
  EXPECT_EQ(room()->toolState(), L::Hung);
  EXPECT_LT(room()->laundryBasket()->getPositionX(), 0.0f);

  for (int c = 1; c <= L::kCategories; ++c) {
    EXPECT_EQ(room()->nextShown(), false);
    restyle(c, 2);
  }
  EXPECT_TRUE(room()->nextShown());
  EXPECT_FALSE(room()->changeDefault(3)->isVisible());
  EXPECT_NE(d.findByImage("LCA_Change_Use_2_8.png", room()), nullptr);  // the clips: option + 6
  ASSERT_TRUE(d.runUntil([&] { return coin_panal::coinsInFlight() == 0; }, 5.0f));
  // Nine awards of 60: five on the floor, four in the wash; the counter's own payment aside.
  EXPECT_EQ(Total_Coin - start - (afterCounter - beforeCounter), 9 * L::kCoinsToGive);
  playtest::expectStageEnds(d, kLaundryEnds);
  playtest::expectEndPicture(
      d, {"LCA_Change_Use_1_2.png", "LCA_Change_Use_2_8.png", "LCA_Change_Use_4_2.png",
          "hangigng-clothes_1_LCA.png", "hangigng-clothes_6_LCA.png"},
      {"laundry room basket_crack_LCA.png", "dirty-cloths-machine_1_LCA.png"});
  d.tap(centre(room()->coinOverlay()->nextButton()));
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "Loading_ADHome"; }, 2.0f));
  EXPECT_EQ(Which_Level_Wisperlane, 6);
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "BathRoomVIew"; }, 9.0f));
}

// The three cloth stages in turn: a cloth let go off its target goes back, its stage's hand hint
// comes again only while no cloth of the stage is placed, and the cloth can be taken again once
// the 0.2 s lock is over (not before).
TEST_F(LaundryRoomTest, ClothStagesReHintOnlyBeforeTheFirstPlacedAndRetakeAfterTheLock) {
  using T = laundryplay::LaundryMoves;
  struct Row {
    const char* name;
    int stage;
    Vec2 (T::*pickAt)(int) const;
    Vec2 (T::*dropAt)(int) const;
    engine::Sprite* (L::*marked)(int) const;  // the cloth whose opacity marks it picked
    void (T::*place)(int);
    void (T::*afterwards)();
  };
  const Row rows[] = {
      {"into the drum", L::LoadingDrum, &T::basketClothAt, &T::drumDrop, &L::basketCloth,
       &T::loadCloth, &T::washAndOpen},
      {"out of the drum", L::UnloadingDrum, &T::drumClothAt, &T::basketDrop, &L::basketCloth,
       &T::unloadCloth, nullptr},
      {"onto the line", L::Hanging, &T::cleanClothAt, &T::lineDrop, &L::cleanCloth, &T::hangCloth,
       nullptr},
  };
  playToTheDrum();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(room()->toolState(), row.stage);
    engine::Sprite* first = (room()->*row.marked)(1);
    const Vec2 firstAt = (this->*row.pickAt)(1);
    d.touchBegan(firstAt);
    EXPECT_EQ(first->getOpacity(), L::kClothPicked);
    EXPECT_TRUE(handParked());
    d.touchMoved(kAway);
    d.touchEnded(kAway);
    EXPECT_EQ(room()->toolState(), row.stage);
    d.tap(firstAt);  // still locked
    EXPECT_EQ(first->getOpacity(), L::kClothFree);
    d.seconds(0.25f);
    EXPECT_FALSE(room()->busy());
    EXPECT_FALSE(handParked());  // none placed yet: the hint again
    d.touchBegan(firstAt);       // taken again after the lock
    EXPECT_EQ(first->getOpacity(), L::kClothPicked);
    const Vec2 drop = (this->*row.dropAt)(1);
    d.touchMoved(drop);
    d.touchEnded(drop);
    EXPECT_EQ(first->getOpacity(), L::kClothPlaced);
    settle();

    engine::Sprite* second = (room()->*row.marked)(2);
    d.touchBegan((this->*row.pickAt)(2));
    ASSERT_EQ(second->getOpacity(), L::kClothPicked);
    d.touchMoved(kAway);
    d.touchEnded(kAway);
    d.seconds(0.25f);
    EXPECT_EQ(second->getOpacity(), L::kClothFree);
    EXPECT_TRUE(handParked());  // one placed: no hint any more
    for (int i = 2; i <= L::kClothes; ++i) (this->*row.place)(i);
    if (row.afterwards) (this->*row.afterwards)();
  }
  EXPECT_EQ(room()->toolState(), L::Hung);
}

// Only the cloth in hand follows the finger: a cloth let go stays where it went back to under a
// later touch that takes nothing.
TEST_F(LaundryRoomTest, OnlyTheClothInHandFollowsTheFinger) {
  playToTheDrum();
  ASSERT_EQ(room()->toolState(), L::LoadingDrum);
  engine::Sprite* letGo = room()->basketCloth(1);
  const Vec2 home = letGo->getPosition();
  dragAndRelease(basketClothAt(1), kAway);
  settle();
  ASSERT_EQ(letGo->getPosition(), home);
  dragAndRelease(kAway, kAway + Vec2(40.0f, 40.0f));
  EXPECT_EQ(letGo->getPosition(), home);
}

// A touch the system takes away ends like a release: the cloth goes back, the stage steps back,
// and the lock opens 0.2 s later so the next touch picks again.
TEST_F(LaundryRoomTest, ACancelledTouchIsTreatedAsARelease) {
  openFromLevelScreen();
  d.touchBegan(L::kFloorClothPoints[1]);
  d.touchMoved({600, 500});
  ASSERT_EQ(room()->toolState(), L::FloorClothHeld);
  d.touchCancelled({600, 500});
  EXPECT_EQ(room()->toolState(), L::FloorClothWaits);
  EXPECT_TRUE(room()->busy());
  d.seconds(0.25f);
  EXPECT_FALSE(room()->busy());
  EXPECT_EQ(room()->floorCloth(2)->getPosition(), Vec2(365.07f, 168.0f));
  d.touchBegan(L::kFloorClothPoints[1]);
  EXPECT_EQ(room()->toolState(), L::FloorClothHeld);
  d.touchEnded(L::kFloorClothPoints[1]);
}

// A cloth already in the small basket answers the stage's tap again; the basket refuses it and it
// goes back to its place there.
TEST_F(LaundryRoomTest, AClothInTheSmallBasketIsTakenAgainAndSentBack) {
  openFromLevelScreen();
  clothIntoSmallBasket(1);
  const Vec2 inBasket = room()->floorCloth(1)->getPosition();
  ASSERT_EQ(inBasket, Vec2(100.056168f, 141.600204f));
  d.touchBegan(inBasket);
  EXPECT_EQ(room()->toolState(), L::FloorClothHeld);
  d.touchMoved(mid(L::kSmallBasketMouth));
  EXPECT_EQ(room()->toolState(), L::FloorClothHeld);  // not dropped twice
  EXPECT_EQ(room()->doneCount(), 1);
  d.touchEnded(mid(L::kSmallBasketMouth));
  d.seconds(0.25f);
  EXPECT_EQ(room()->floorCloth(1)->getPosition(), inBasket);
  EXPECT_EQ(room()->toolState(), L::FloorClothWaits);
}

// Releasing the mop half-way keeps each patch and the bar where they were; the next pick goes on
// from there. One move over a finished patch never counts it twice.
TEST_F(LaundryRoomTest, AReleasedMopKeepsThePatchesAndTheBar) {
  openFromLevelScreen();
  clothesIntoSmallBasket();
  const Vec2 onFirst = L::kWaterPoints[0] - L::kMopDotFromFinger;
  d.touchBegan(L::kToolHomes[1]);
  for (int m = 0; m < 10; ++m) d.touchMoved(onFirst + Vec2(m % 2 ? 1.0f : -1.0f, 0));
  d.touchEnded(onFirst);
  EXPECT_EQ(room()->toolState(), L::MopWaits);
  EXPECT_EQ(room()->water(1)->getOpacity(), 255 - 10 * L::kRubStep);
  const float bar = room()->bar()->getPercentage();
  EXPECT_NEAR(bar, 10 * L::kMopBarStep, 1e-3);
  d.seconds(0.25f);
  d.touchBegan(L::kToolHomes[1]);
  for (int m = 0; m < 150; ++m) d.touchMoved(onFirst + Vec2(m % 2 ? 1.0f : -1.0f, 0));
  d.touchEnded(onFirst);
  EXPECT_EQ(room()->water(1)->getOpacity(), 0);
  EXPECT_EQ(room()->doneCount(), 1);
  EXPECT_EQ(room()->toolState(), L::MopWaits);
}

}  // namespace
