// The Wisperlane world played as a child plays it: from the level screen's first picture every
// room in turn, each one's Next through the loading screen to the next, up to the pool's shop,
// with the coins every room awards and the counters take.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "engine/engine.h"
#include "game/wisperlane/ActivityRoomPlay.h"
#include "game/wisperlane/BathRoomPlay.h"
#include "game/wisperlane/BedroomPlay.h"
#include "game/wisperlane/KitchenPlay.h"
#include "game/wisperlane/LaundryPlay.h"
#include "game/wisperlane/LivingRoomPlay.h"
#include "game/wisperlane/SwimmingPoolPlay.h"
#include "game/wisperlane/WisperlanePlay.h"

namespace {

using WisperlaneRoadTest = wisperplay::WisperlanePlay;

TEST_F(WisperlaneRoadTest, EveryRoomInTurnFromTheKitchenToThePoolsShop) {
  ASSERT_EQ(Total_Coin, 1000);
  kitchenplay::KitchenMoves kitchen(d);
  kitchen.openFromLevelScreen();
  kitchen.playEveryTask();
  kitchen.nextToRoom<BedRoomCleaning>(kitchen.kitchen()->coinOverlay());

  bedroomplay::BedroomMoves bedroom(d);
  bedroom.playEveryTask();
  bedroom.nextToRoom<LivingRoom>(bedroom.room()->coinOverlay());

  livingroomplay::LivingRoomMoves living(d);
  living.playEveryTask();
  living.nextToRoom<Activity_Room_Cleaning>(living.room()->coinOverlay());

  activityplay::ActivityRoomMoves activity(d);
  activity.playEveryTask();
  activity.nextToRoom<LaundryRoomCleaning>(activity.room()->coinOverlay());

  laundryplay::LaundryMoves laundry(d);
  laundry.playEveryTask();
  laundry.nextToRoom<BathRoomVIew>(laundry.room()->coinOverlay());

  bathroomplay::BathRoomMoves bathroom(d);
  bathroom.playEveryTask();
  bathroom.nextToRoom<SwimmingPool>(bathroom.room()->coinOverlay());

  poolplay::SwimmingPoolMoves pool(d);
  pool.playToTheShop();
  EXPECT_EQ(Which_Level_Wisperlane, 7);
  EXPECT_TRUE(pool.roomOnTop());  // the last room: no Next, it stays until the home button
  EXPECT_EQ(Total_Coin, 2390);
  EXPECT_EQ(engine::AssetCatalogue::instance().missing(), std::vector<std::string>{});
}

}  // namespace
