// The payment counter: the notes of each amount, the drawer armed as the notes land, the whole
// payment from the story's Skip to the pop back to the room, and the no-coin way out.
#include <gtest/gtest.h>

#include "game/wisperlane/WisperlanePlay.h"

namespace {

using engine::Vec2;
using wisperplay::StandInRoom;

struct CounterTest : wisperplay::WisperlanePlay {
  Money_Give* openCounter(int room) {
    openRoom(room);
    shopStep(false);
    d.frames(1);
    return top<Money_Give>();
  }
};

TEST(MoneyGiveNotes, FiftiesAndTwentiesWhileMoreRemainsThenTens) {
  struct Case {
    int amount, fifty, twenty, ten;
  };
  for (const Case& c : {Case{50, 0, 2, 1}, Case{100, 1, 2, 1}, Case{150, 2, 2, 1},
                        Case{180, 3, 1, 1}, Case{200, 3, 2, 1}, Case{300, 5, 2, 1},
                        Case{5, 0, 0, 0}}) {
    const Money_Give::NoteCount n = Money_Give::countNotes(c.amount);
    EXPECT_EQ(n.fifty, c.fifty) << c.amount;
    EXPECT_EQ(n.twenty, c.twenty) << c.amount;
    EXPECT_EQ(n.ten, c.ten) << c.amount;
  }
}

TEST_F(CounterTest, TheKitchenPaysTheOvenFromCoinsAndNotesThenPopsWithThePayment) {
  Money_Give* counter = openCounter(1);
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(d.count("log", "\"Money_Give\""), 0u);  // no start line
  EXPECT_EQ(depth(), 2u);
  EXPECT_EQ(counter->amount(), 150);
  EXPECT_EQ(counter->totalNotes(), 5);
  EXPECT_EQ(No_Of_Item_Purchase_By_User, 1);
  EXPECT_EQ(coin_panal::spendable(), 850);  // taken at once, landing coin by coin
  // The drawer is armed Total_Note - 3 s after the notes start (4 s in): 2 s for five notes.
  d.seconds(5.9f);
  EXPECT_EQ(counter->drawer()->getTag(), Money_Give::kDrawerIncoming);
  d.seconds(0.2f);
  EXPECT_EQ(counter->drawer()->getTag(), Money_Give::kDrawerArmedOpen);

  payAtCounter();
  EXPECT_FALSE(is_payment_done);
  EXPECT_EQ(countSound("put_sfx.mp3"), 5u);
  d.seconds(3.9f);
  EXPECT_EQ(depth(), 2u);
  d.seconds(0.2f);
  d.frames(2);
  EXPECT_EQ(depth(), 1u);
  StandInRoom* room = top<StandInRoom>();
  ASSERT_NE(room, nullptr);
  EXPECT_TRUE(room->paid);
  EXPECT_FALSE(is_payment_done);  // the room took it
  EXPECT_EQ(Total_Coin, 850);
}

TEST_F(CounterTest, TheRoomsCoinsFreezeUnderTheCounterCountInItsCheckAndLandAfterThePop) {
  openRoom(3);
  StandInRoom::coin->Coin_Add({300, 300});  // 30 coins
  d.seconds(0.1f);
  director().pushScene(Money_Give::createScene());
  d.frames(1);
  EXPECT_EQ(coin_panal::spendable(), 1030);
  payAtCounter();
  EXPECT_EQ(Total_Coin, 1000);  // frozen with their room
  d.seconds(4.2f);
  ASSERT_EQ(depth(), 1u);
  d.seconds(1.2f);
  EXPECT_EQ(Total_Coin, 1030);
}

TEST_F(CounterTest, ANoteOnAnotherValuesCompartmentGoesBackHome) {
  Money_Give* counter = openCounter(3);
  d.seconds(4.0f + 0.5f * float(counter->totalNotes()) + 0.6f);
  engine::Node* fifty = counter->note(1);
  ASSERT_EQ(fifty->getTag(), 50);
  const Vec2 into = Money_Give::compartmentPoint(10) - Vec2(0, 60);
  d.touchBegan(centre(fifty));
  d.touchMoved(into);
  EXPECT_EQ(fifty->getTag(), 50);  // under the finger still
  d.touchEnded(into);
  EXPECT_EQ(fifty->getPosition(), counter->noteHome(1));
  EXPECT_EQ(fifty->getLocalZOrder(), 3);
}

TEST_F(CounterTest, ANotePickedWhileTheLastOnesFlyInStaysUnderTheFinger) {
  Money_Give* counter = openCounter(7);  // 180: five notes, picking opens at 6 s
  ASSERT_EQ(counter->totalNotes(), 5);
  d.seconds(6.1f);  // note 5 flies from 6.5 s: note 4 lands at 6.5
  engine::Node* fourth = counter->note(4);
  ASSERT_TRUE(fourth->isVisible());
  const Vec2 at = centre(fourth);
  d.touchBegan(at);
  d.seconds(0.5f);
  EXPECT_NEAR(fourth->getPositionX(), at.x, 0.01f);
  EXPECT_NEAR(fourth->getPositionY(), at.y, 0.01f);
  d.touchEnded(at);
  EXPECT_EQ(fourth->getPosition(), counter->noteHome(4));
}

TEST_F(CounterTest, WhoPaysWithCoins) {
  struct Case {
    int room, coins, after;  // Total_Coin before and once every coin has landed
    bool popUp;
  };
  // Rooms 4 and 6 have paid per item in the shop: the counter takes and checks no coins.
  for (const Case& c : {Case{1, 150, 0, false}, Case{1, 149, 149, true}, Case{2, 199, 199, true},
                        Case{3, 0, 0, false}, Case{4, 0, 0, false}, Case{6, 1000, 1000, false},
                        Case{5, 10, 10, false}}) {
    SCOPED_TRACE(c.room);
    Total_Coin = c.coins;
    Money_Give* counter = openCounter(c.room);
    ASSERT_NE(counter, nullptr);
    d.seconds(6.0f);
    EXPECT_EQ(Total_Coin, c.after);
    EXPECT_EQ(counter->noCoinPopUp()->getScale() == 1.0f, c.popUp);
    EXPECT_EQ(counter->note(1)->isVisible(), !c.popUp);
  }
}

TEST_F(CounterTest, TheNoCoinButtonOpensTheWisperlaneLevelScreenOnAnEmptiedStack) {
  Total_Coin = 100;
  Money_Give* counter = openCounter(1);
  d.seconds(0.5f);
  d.touchBegan(counter->noCoinHome()->getPosition());  // the pop-up stands at (0, 0)
  d.touchEnded(counter->noCoinHome()->getPosition());
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "level_screen_wisperlane"; }, 1.0f));
  d.frames(1);
  EXPECT_EQ(depth(), 1u);
  EXPECT_EQ(Which_Game, 5);
  EXPECT_FALSE(is_payment_done);
  EXPECT_EQ(Total_Coin, 100);
}

}  // namespace
