// The Wisperlane kitchen played through the engine's test driver as a child would: from the
// Wisperlane level screen through every stage and close-up to Next and the loading screen.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/StageEnds.h"
#include "game/wisperlane/KitchenPlay.h"
#include "game/wisperlane/WisperlanePlay.h"
#include "shell/level_screen_wisperlane.h"
#include "wisperlane/Kitchen_Cleaning_wisperlane.h"

namespace {

using engine::Vec2;
using K = Kitchen_Cleaning_wisperlane;

struct WisperlaneKitchenTest : wisperplay::PlayOn<kitchenplay::KitchenMoves> {};

using wisperplay::kFrame;
// The kitchen's stage ends, its close-ups' returns among them.
const playtest::StageEnd kKitchenEnds[] = {
    {"fruit table: the close-up", "scene", "push Kitchen_Fruit_Collect", 0.0},
    {"fruit collected: back", "scene", "pop", 5.0 - kFrame},
    {"baskets set: thumb 2 in", "sound", "\"Entry_SFX.mp3\"", 6.6 - kFrame},
    {"wiper picked: the bar in", "sound", "\"Entry_SFX.mp3\"", 0.0},
    {"wiped: the bar out", "sound", "\"Entry_SFX.mp3\"", 0.2 - kFrame},
    {"wiped: thumb 2 out", "sound", "\"Entry_SFX.mp3\"", 2.2 - kFrame},
    {"wiped: thumb 3 in", "sound", "\"Entry_SFX.mp3\"", 3.2 - kFrame},
    {"screwed", "sound", "\"KV_Screw.mp3\"", 0.0},
    {"screwed: the sparkle", "sound", "\"tool_complete.mp3\"", 1.6 - kFrame},
    {"fridge opened", "sound", "\"CM_door_close.mp3\"", 0.0},
    {"fridge full: its first coin", "store", "set-int \"TotalGameCoin\"", 0.6 - kFrame},
    {"fridge shut", "sound", "\"CM_door_close.mp3\"", 0.0},
    {"cloth tapped: the sewing", "scene", "push Kitchen_Niddle_Repair", 0.2 - kFrame},
    {"sewn: back", "scene", "pop", 3.8 - kFrame},
    {"sewn: the oven's story", "sound", "\"Entry_SFX.mp3\"", 3.8 + 1.1 - kFrame},
    {"oven paid: back", "scene", "pop", 4.0 - kFrame},
    {"oven tapped: the bake", "scene", "push Kitchen_Cake_Making", 0.0},
    {"cake dressed: back", "scene", "pop", 0.4 - kFrame},
    {"restyled: the cheer", "sound", "\"cheer.mp3\"", 1.0 - kFrame},
};

TEST_F(WisperlaneKitchenTest, PlaysFromTheLevelScreenThroughEveryStageToNextAndRoomTwo) {
  openFromLevelScreen();
  d.clearEvents();  // the stage ends from the first touch
  const int coins = Total_Coin;
  fruitTable();
  EXPECT_FALSE(kitchen()->toolThumb(K::FruitTable)->isVisible());
  EXPECT_TRUE(near(kitchen()->changeItem(2)->getPosition(), Vec2(862.03f, 299.01f)));
  wipe();
  EXPECT_EQ(kitchen()->dirt()->getOpacity(), 0);
  EXPECT_EQ(kitchen()->thumbState(K::Wiper), K::Openable);
  screw();
  EXPECT_EQ(kitchen()->thumbState(K::Screwer), K::Screwed);
  fridge();
  for (int n = 1; n <= K::kFoods; ++n) EXPECT_FALSE(kitchen()->food(n)->isVisible()) << n;
  cloth();
  EXPECT_NE(d.findByImage("KV_FV_Change_Use_1_0.png", kitchen()), nullptr);
  buyOven();
  EXPECT_TRUE(near(kitchen()->toolThumb(K::Oven)->getPosition(), home(K::Oven)));
  EXPECT_FALSE(is_payment_done);
  cake();
  for (int c = 1; c <= K::kChangeItems; ++c) restyle(c, 3);
  EXPECT_NE(d.findByImage("KV_FV_Change_Use_2_3_3.png", kitchen()), nullptr);
  d.seconds(1.1f);
  // The baskets, the counter, the bake, the dressing, the kitchen.
  EXPECT_EQ(countSound("cheer.mp3"), 5u);
  for (int c = 1; c <= K::kChangeItems; ++c) EXPECT_TRUE(kitchen()->changeDone(c)) << c;
  ASSERT_TRUE(d.runUntil([&] { return coin_panal::coinsInFlight() == 0; }, 5.0f));
  EXPECT_GT(Total_Coin, coins);
  const Vec2 next = kitchen()->coinOverlay()->nextButton()->getPosition();
  ASSERT_LT(next.distance(Vec2(964, 715)), 1.0f);  // Next has come in
  playtest::expectStageEnds(d, kKitchenEnds);
  playtest::expectEndPicture(
      d, {"KV_FV_Change_Use_1_3.png", "KV_FV_Change_Use_3_3.png", "KV_FV_Change_Use_4_3.png",
          "KC_Fridge_Close.png", "KV_Ovan_Popup.png", "KV_Thumb_Tool_4_1.png"},
      {"KV_Tool_Dirt_2.png", "KV_Table_Fruit.png", "KV_FV_Change_Use_1_0_1.png",
       "KV_FV_Change_Use_1_0.png", "KC_Fridge_Open.png"});
  d.tap(centre(kitchen()->coinOverlay()->nextButton()));
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "Loading_ADHome"; }, 2.0f));
  EXPECT_EQ(Which_Level_Wisperlane, 2);
  EXPECT_EQ(depth(), 1u);
  // The loading screen opens the bedroom.
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "BedRoomCleaning"; }, 9.0f));
}

// While a close-up lies on top the kitchen stands still; its follow-up comes 0.1 s after the pop.
TEST_F(WisperlaneKitchenTest, TheKitchenStandsStillUnderACloseUpAndFollowsUpAfterThePop) {
  openFromLevelScreen();
  K* room = kitchen();
  d.tap(home(K::FruitTable));
  d.frames(1);
  ASSERT_EQ(depth(), 2u);
  d.seconds(1.6f);
  for (const Kitchen_Fruit_Collect::Item& item : Kitchen_Fruit_Collect::kItemRows) {
    const engine::Rect& zone = item.kind == Kitchen_Fruit_Collect::Vegetable
                                   ? Kitchen_Fruit_Collect::kVegetableZone
                                   : Kitchen_Fruit_Collect::kFruitZone;
    kitchenplay::dragTo(d, item.start, {zone.getMidX(), zone.getMidY() - Kitchen_Fruit_Collect::kHeldAbove}, 1.05f);
  }
  EXPECT_TRUE(room->toolThumb(K::FruitTable)->isVisible());  // its sequence waits on the push
  EXPECT_FALSE(near(room->changeItem(2)->getPosition(), Vec2(862.03f, 299.01f)));
  ASSERT_TRUE(d.runUntil([&] { return depth() == 1u; }, 6.0f));
  EXPECT_TRUE(room->toolThumb(K::FruitTable)->isVisible());
  d.seconds(0.12f);
  EXPECT_FALSE(room->toolThumb(K::FruitTable)->isVisible());
  EXPECT_TRUE(near(room->changeItem(2)->getPosition(), Vec2(862.03f, 299.01f)));
  d.tap(home(K::FruitTable));  // used: no second visit
  d.frames(1);
  EXPECT_EQ(depth(), 1u);
}

// Caught again on its way home, the wiping tool stays in the hand: the pick stops the flight.
TEST_F(WisperlaneKitchenTest, APickDuringTheToolsReturnFlightKeepsItInHand) {
  openFromLevelScreen();
  fruitTable();
  d.touchBegan(home(K::Wiper));
  d.touchMoved({400, 300});
  d.seconds(0.6f);  // the pick guard is over while the tool is held
  d.touchEnded({400, 300});
  d.frames(2);
  d.touchBegan(home(K::Wiper));
  d.touchMoved({300, 300});
  d.seconds(0.3f);
  EXPECT_TRUE(kitchen()->toolUse(K::Wiper)->isVisible());
  EXPECT_TRUE(near(kitchen()->toolUse(K::Wiper)->getPosition(), Vec2(300, 400)));  // 100 above
  d.touchEnded({300, 300});
}

// Thumb 2 is done from the last wiping step on: a tap on its home while the tool flies there does
// not pick it, so the stage's end runs whole (the second award, the bar out, thumb 3 in).
TEST_F(WisperlaneKitchenTest, ATapOnTheWipersHomeDuringItsLastFlightLeavesTheStageEndWhole) {
  openFromLevelScreen();
  fruitTable();
  d.touchBegan(home(K::Wiper));
  for (int i = 0; i < 125; ++i) d.touchMoved(K::kDirtAt - K::kWiperAbove + Vec2(i % 2 ? 1 : -1, 0));
  ASSERT_EQ(kitchen()->dirt()->getOpacity(), 0);
  d.touchEnded(K::kDirtAt);
  d.tap(home(K::Wiper));  // within the 0.2 s flight home
  EXPECT_EQ(kitchen()->thumbState(K::Wiper), K::Openable);
  d.seconds(4.0f);
  EXPECT_TRUE(near(kitchen()->toolThumb(K::Screwer)->getPosition(), home(K::Screwer)));
  EXPECT_EQ(kitchen()->toolThumb(K::Wiper)->getPositionX(), -500.0f);
  EXPECT_EQ(kitchen()->bar()->getTag(), K::Ready);
  EXPECT_EQ(kitchen()->bar()->getPercentage(), 0.0f);
}

// The dust restarts only with the rub sound (once per 0.79 s of wiping), so it builds up between.
TEST_F(WisperlaneKitchenTest, TheDustRestartsOnlyWithTheRubSound) {
  openFromLevelScreen();
  fruitTable();
  auto* dust = dynamic_cast<engine::ParticleSystem*>(
      d.all([](engine::Node* n) {
        auto* p = dynamic_cast<engine::ParticleSystem*>(n);
        return p && p->getFile().find("HS_Dust_Particle") != std::string::npos;
      }, kitchen()).at(0));
  d.touchBegan(home(K::Wiper));
  auto wipeStep = [&](int i) {
    d.touchMoved(K::kDirtAt - K::kWiperAbove + Vec2(i % 2 ? 1 : -1, 0));
  };
  wipeStep(0);
  wipeStep(1);
  const int early = dust->getParticleCount();
  for (int i = 2; i < 30; ++i) wipeStep(i);  // half a second: one sound
  EXPECT_EQ(countSound("HS_towel_rub.mp3"), 1u);
  EXPECT_GT(dust->getParticleCount(), early + 10);
  d.touchEnded(K::kDirtAt);
}

// Going home from a close-up leaves no kitchen stacked below the world map.
TEST_F(WisperlaneKitchenTest, GoingHomeFromACloseUpEmptiesTheStack) {
  openFromLevelScreen();
  d.tap(home(K::FruitTable));
  d.frames(1);
  auto* collect = top<Kitchen_Fruit_Collect>();
  ASSERT_NE(collect, nullptr);
  d.seconds(1.0f);
  coin_panal* coin = nullptr;
  for (engine::Node* n : collect->getChildren())
    if (auto* c = dynamic_cast<coin_panal*>(n)) coin = c;
  ASSERT_NE(coin, nullptr);
  d.tap(centre(coin->homeButton()));
  d.frames(1);
  d.touchBegan(centre(d.findByImage("Exit_Popup_Yes.png")));
  d.touchEnded(centre(d.findByImage("Exit_Popup_Yes.png")));
  d.seconds(0.2f);
  EXPECT_EQ(d.findByClass("Kitchen_Cleaning_wisperlane"), nullptr);
  EXPECT_EQ(depth(), 1u);
}

// The panel queue: a thing placed out of turn moves the later ones down a slot at once and brings
// the next waiting one into slot 6; a drop 16 off its place is refused.
TEST_F(WisperlaneKitchenTest, TheFridgePanelQueueAndItsDropSquare) {
  openFromLevelScreen();
  fruitTable();
  wipe();
  screw();
  d.tap(home(K::FridgeSwitch));
  d.seconds(1.1f);
  d.tap(centre(kitchen()->fridgeDoor()));
  d.seconds(5.1f);
  const Vec2 into = K::kFridgePlaces[2] - K::kFoodAbove;
  kitchenplay::dragTo(d, K::kPanelSlotsAt[2], into + Vec2(16, 0), 0.55f);
  EXPECT_TRUE(kitchen()->food(3)->isVisible());
  EXPECT_TRUE(near(kitchen()->food(3)->getPosition(), Vec2(446.75f, 150.53f)));
  kitchenplay::dragTo(d, K::kPanelSlotsAt[2], into + Vec2(15, 0), 0.55f);
  EXPECT_FALSE(kitchen()->food(3)->isVisible());
  // Foods 4 to 7 each move along one slot, into slots 3 to 6.
  const Vec2 slots[] = {{446.75f, 150.53f}, {529.66f, 149.5f}, {622.54f, 149.5f},
                        {703.14f, 148.48f}};
  for (int n = 4; n <= 7; ++n)
    EXPECT_TRUE(near(kitchen()->food(n)->getPosition(), slots[n - 4])) << n;
  EXPECT_EQ(kitchen()->food(7)->getScale(), 1.0f);
  for (int n = 8; n <= K::kFoods; ++n)
    EXPECT_GT(kitchen()->food(n)->getPositionX(), 1024.0f) << n;
}

}  // namespace
