// The coin overlay: coins count as they arrive, each one written to the store and flushed; coins
// still flying count in every check and land when their scene goes; the world's three buttons.
#include <gtest/gtest.h>

#include "game/wisperlane/WisperlanePlay.h"
#include "shell/Level_Screen_Five.h"

namespace {

using engine::Vec2;
using wisperplay::StandInRoom;

struct CoinPanelTest : wisperplay::WisperlanePlay {
  size_t storedTotals(int total) const {
    return d.count("store", "set-int \"TotalGameCoin\" " + std::to_string(total));
  }
};

TEST_F(CoinPanelTest, ThirtyCoinsLandOneByOneEachStoredAndFlushed) {
  openRoom(1);
  coin_panal* coin = StandInRoom::coin;
  ASSERT_EQ(Total_Coin, 1000);
  d.clearEvents();
  coin->Coin_Add({300, 300});
  EXPECT_EQ(coin_panal::coinsInFlight(), 30);
  const float arrivals[] = {0.6f, 0.9f, 1.2f};
  float now = 0.0f;
  for (int i = 0; i < 3; ++i) {
    d.seconds(arrivals[i] - 0.05f - now);
    EXPECT_EQ(Total_Coin, 1000 + 10 * i) << "before coin " << i + 1;
    EXPECT_TRUE(coin->coin(i)->isVisible()) << "coin " << i + 1 << " flies";
    d.seconds(0.1f);
    now = arrivals[i] + 0.05f;
    EXPECT_EQ(Total_Coin, 1010 + 10 * i) << "after coin " << i + 1;
    EXPECT_EQ(storedTotals(Total_Coin), 1u);
    EXPECT_EQ(d.count("store", "flush"), size_t(i + 1));
  }
  EXPECT_EQ(coin->counterLabel()->getString(), "1030");
  EXPECT_EQ(countSound("HO_Coin Collect.mp3"), 3u);
  EXPECT_EQ(coin_panal::coinsInFlight(), 0);
  EXPECT_EQ(d.count("log", "\"Total_Coin---1030"), 1u);
}

TEST_F(CoinPanelTest, AwardsAndPaymentsByTheirTens) {
  struct Case {
    int give;
    int expected;
  };
  for (const Case& c : {Case{5, 1000}, Case{45, 1040}, Case{60, 1060}}) {
    Total_Coin = 1000;
    openRoom(1);
    How_Many_Coin_Give = c.give;
    StandInRoom::coin->Coin_Add({300, 300});
    d.seconds(3.0f);
    EXPECT_EQ(Total_Coin, c.expected) << c.give;
  }
  // Two overlapping awards on the same coin sprites: every arrival counts.
  Total_Coin = 1000;
  openRoom(1);
  StandInRoom::coin->Coin_Add({300, 300});
  d.seconds(0.2f);
  StandInRoom::coin->Coin_Add({600, 300});
  d.seconds(2.0f);
  EXPECT_EQ(Total_Coin, 1060);
  // A payment of 150: fifteen coins out, the last 4.8 s after the call.
  StandInRoom::coin->Coin_Reduce({512, 384}, 150);
  d.seconds(4.75f);
  EXPECT_EQ(Total_Coin, 1060 - 140);
  d.seconds(0.1f);
  EXPECT_EQ(Total_Coin, 1060 - 150);
  EXPECT_EQ(countSound("Coin collect.mp3"), 15u);
}

TEST_F(CoinPanelTest, CoinsInFlightCountInChecksAndLandWhenTheSceneGoes) {
  openRoom(1);
  StandInRoom::coin->Coin_Reduce({512, 384}, 150);
  d.seconds(1.0f);
  EXPECT_EQ(Total_Coin, 980);
  EXPECT_EQ(coin_panal::spendable(), 850);  // what is spent already
  // The scene goes with 13 coins still flying out: they are taken all the same.
  shelltest::run(Level_Screen_Five::createScene());
  d.frames(2);
  EXPECT_EQ(Total_Coin, 850);
  EXPECT_EQ(coin_panal::coinsInFlight(), 0);
  EXPECT_EQ(d.count("store", "set-int \"TotalGameCoin\" 850"), 1u);
}

TEST_F(CoinPanelTest, HomeOpensOneGoHomePopUpWhoseYesEmptiesTheStack) {
  openRoom(1);
  shopStep(false);  // the payment counter over the room
  ASSERT_EQ(depth(), 2u);
  ASSERT_TRUE(d.runUntil([&] { return top<Money_Give>() != nullptr; }, 1.0f));
  d.seconds(0.5f);
  d.tap(coin_panal::kHomeAt);
  EXPECT_EQ(open_check, 1);
  EXPECT_EQ(d.count("director", "pause"), 1u);
  const size_t panelImages = d.findAllByImage("Exit_Popup_Box_Panal.png").size();
  ASSERT_GT(panelImages, 0u);
  d.tap(coin_panal::kHomeAt);  // a second home tap builds no second pop-up
  EXPECT_EQ(d.findAllByImage("Exit_Popup_Box_Panal.png").size(), panelImages);

  d.touchBegan(centre(d.findAllByImage("Exit_Popup_Yes.png").front()));
  d.frames(2);
  EXPECT_EQ(d.sceneClass(), "Level_Screen_Five");
  EXPECT_EQ(depth(), 1u);
}

TEST_F(CoinPanelTest, NextAddsOneToTheRoomAndOpensTheLoadingScreenAtOnce) {
  openRoom(3);
  coin_panal* coin = StandInRoom::coin;
  d.tap(coin_panal::kNextParked - Vec2(0, 700));  // nothing there yet
  EXPECT_EQ(Which_Level_Wisperlane, 3);
  coin->Enter_Next_Btn();
  d.clearEvents();
  d.tap(coin_panal::kNextAt);
  EXPECT_EQ(Which_Level_Wisperlane, 4);
  EXPECT_EQ(d.count("scene", "replace Loading_ADHome"), 1u);
  EXPECT_EQ(d.count("scene", "replace Loading_ADHome transition"), 0u);
}

TEST_F(CoinPanelTest, TheBackKeyOnlyArmsItsGuard) {
  openRoom(2);
  d.seconds(1.6f);
  const size_t scenes = d.events("scene").size();
  d.key();
  d.key();
  d.seconds(0.1f);
  EXPECT_EQ(d.events("scene").size(), scenes);
  EXPECT_EQ(d.sceneClass(), "StandInRoom");
}

}  // namespace
