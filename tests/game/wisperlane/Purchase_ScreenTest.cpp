// The item shop of rooms 4 and 6: the wanted items bought one by one into the basket, paid from the
// coins (those still flying count), Next to the counter; without coins enough the shelves lock.
#include <gtest/gtest.h>

#include "game/wisperlane/WisperlanePlay.h"

namespace {

using engine::Vec2;
using wisperplay::StandInRoom;

struct ShopTest : wisperplay::WisperlanePlay {
  Purchase_Screen* openShop(int room) {
    openRoom(room);
    shopStep(true);
    d.frames(1);
    Purchase_Screen* shop = top<Purchase_Screen>();
    d.seconds(8.5f);  // every item popped up, the bubble and basket in
    return shop;
  }
  // Buys the wanted item through the item numbered k and waits out the guard.
  void buy(Purchase_Screen* shop, int k) {
    dropInBasket(shop, k);
    d.seconds(2.6f);
  }
};

TEST_F(ShopTest, TheActivityRoomBuysThreeToysThenPaysThemAgainByNotesOnly) {
  Purchase_Screen* shop = openShop(4);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(d.count("log", "\"Purchase_Screen\""), 0u);  // no start line
  EXPECT_EQ(shop->itemCount(), 9);
  EXPECT_EQ(Total_Item_Display, 9);
  EXPECT_EQ(Fix_Total_Item_Purchase, 3);
  EXPECT_EQ(shop->wantedNumber(), 1);

  dropInBasket(shop, 2);  // not the wanted one: back on its shelf
  EXPECT_EQ(shop->item(2)->getParent(), shop);
  EXPECT_EQ(shop->item(2)->getLocalZOrder(), 2);
  d.seconds(0.3f);
  for (int k = 1; k <= 3; ++k) {
    buy(shop, k);
    EXPECT_EQ(shop->item(k)->getTag(), Purchase_Screen::kInBasketTag) << k;
  }
  EXPECT_EQ(shop->wantedNumber(), 4);
  EXPECT_EQ(No_Of_Item_Purchase_By_User, 3);
  d.seconds(6.0f);
  EXPECT_EQ(Total_Coin, 700);  // 100 + 50 + 150
  ASSERT_TRUE(d.runUntil([&] { return shop->next()->getPositionY() > 125.0f; }, 4.0f));
  d.tap(centre(shop->next()));
  ASSERT_TRUE(d.runUntil([&] { return top<Money_Give>() != nullptr; }, 1.0f));
  EXPECT_EQ(depth(), 2u);
  Money_Give* counter = top<Money_Give>();
  EXPECT_EQ(counter->amount(), 300);
  EXPECT_EQ(counter->totalNotes(), 8);
  payAtCounter();
  d.seconds(4.2f);
  EXPECT_EQ(depth(), 1u);
  EXPECT_TRUE(top<StandInRoom>()->paid);
  EXPECT_EQ(Total_Coin, 700);  // the notes only
}

TEST_F(ShopTest, TheBathroomTakesAnyCopyOfTheWantedProduct) {
  Purchase_Screen* shop = openShop(6);
  ASSERT_EQ(shop->itemCount(), 24);
  dropInBasket(shop, 4);  // the other product in the row
  EXPECT_EQ(shop->item(4)->getParent(), shop);
  d.seconds(0.3f);
  buy(shop, 11);  // a copy of product 1
  buy(shop, 23);  // a copy of product 2
  buy(shop, 9);   // a copy of product 3
  for (int k : {11, 23, 9}) EXPECT_EQ(shop->item(k)->getTag(), Purchase_Screen::kInBasketTag) << k;
  EXPECT_EQ(shop->wantedNumber(), 4);
  d.seconds(6.0f);
  EXPECT_EQ(Total_Coin, 700);
}

TEST_F(ShopTest, CoinsStillFlyingOutCountSoTheTotalNeverGoesBelowNothing) {
  Total_Coin = 250;
  Purchase_Screen* shop = openShop(4);
  dropInBasket(shop, 1);  // 100: ten coins flying out for 3.3 s
  d.seconds(1.05f);       // the guard after a purchase
  dropInBasket(shop, 2);  // 50
  d.seconds(1.05f);
  EXPECT_GE(Total_Coin, 150);  // counted on arrival only, the total would still cover toy 3
  dropInBasket(shop, 3);  // 150 wanted, 100 left once every coin is out
  EXPECT_EQ(shop->background()->getTag(), Purchase_Screen::kLockedTag);
  d.seconds(1.0f);
  EXPECT_FLOAT_EQ(shop->noCoinPopUp()->getScale(), 1.0f);
  EXPECT_EQ(shop->item(3)->getParent(), shop);
  d.seconds(6.0f);
  EXPECT_EQ(Total_Coin, 100);
  dropInBasket(shop, 3);  // the shelves stay locked
  EXPECT_EQ(shop->item(3)->getParent(), shop);
}

TEST_F(ShopTest, WithoutCoinsTheShelvesLockAndTheButtonLeavesForTheLevelScreen) {
  Total_Coin = 99;
  Purchase_Screen* shop = openShop(4);
  dropInBasket(shop, 1);
  EXPECT_EQ(shop->background()->getTag(), Purchase_Screen::kLockedTag);
  d.seconds(0.5f);
  d.touchBegan(shop->noCoinHome()->getPosition());
  d.touchEnded(shop->noCoinHome()->getPosition());
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "level_screen_wisperlane"; }, 1.0f));
  d.frames(1);
  EXPECT_EQ(depth(), 1u);
  EXPECT_EQ(Total_Coin, 99);
}

TEST_F(ShopTest, ShopLeftWithCoinsInFlightLosesNone) {
  Purchase_Screen* shop = openShop(4);
  buy(shop, 1);
  buy(shop, 2);
  dropInBasket(shop, 3);  // 150: fifteen coins, the last 4.8 s later
  ASSERT_TRUE(d.runUntil([&] { return shop->next()->getPositionY() > 125.0f; }, 5.0f));
  d.tap(centre(shop->next()));
  ASSERT_TRUE(d.runUntil([&] { return top<Money_Give>() != nullptr; }, 1.0f));
  d.frames(1);
  EXPECT_EQ(Total_Coin, 700);
  EXPECT_EQ(coin_panal::coinsInFlight(), 0);
}

}  // namespace
