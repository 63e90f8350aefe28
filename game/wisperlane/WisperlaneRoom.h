#pragma once
// The frame every Wisperlane scene starts from, configured by the scene's row: the reward listener
// removed, the room's coins to give, the icon-ad type, the class name logged, MoneyStoryVar reset,
// the hint-hand overlay and the coin overlay built (their pointers kept in the scene's globals),
// the opening story (rooms only), the icon-ad corner, and the banner squeeze. The scene builds its
// own nodes and touch listener after beginScene() and calls finishScene() at the end of init().
//
// A room's shop step is openPurchaseStory(); its per-frame update asks paymentArrived().
#include "common/SceneFrame.h"
#include "engine/engine.h"

class Hand_Indication;
class coin_panal;

namespace wisperlane {

constexpr int kHandZ = 100;
constexpr int kCoinZ = 999;
constexpr int kShopCoinZ = 998;
constexpr float kKeyBackAfter = 1.5f;
constexpr engine::Vec2 kIconAdAt{949.0f, 182.0f};

struct SceneRow {
  const char* className = "";
  int coinsToGive = -1;          // How_Many_Coin_Give; negative leaves it (sub-scenes, shops)
  int iconAdType = 1;            // icon_ad_pos_type
  bool opensStory = true;        // a room opens with its story (not the sub-scenes and shops)
  int handZ = kHandZ;
  int coinZ = kCoinZ;
  engine::Vec2 iconFrameAt = kIconAdAt;  // "Frame.png" at z 1000
  engine::Vec2 iconAdAt = kIconAdAt;     // the ad's place, lowered by the banner's share
};

struct Overlays {
  Hand_Indication* hand = nullptr;
  coin_panal* coin = nullptr;
};

// The frame's start, in the room template's order. The globals receive the new overlays.
Overlays beginScene(engine::Layer* layer, const SceneRow& row, Hand_Indication*& handGlobal,
                    coin_panal*& coinGlobal);
// The icon-ad corner for the row's places (Wisperlane rule: ad loaded and banner at least 21).
void placeIconAd(engine::Layer* layer, const SceneRow& row);
// The end of init(): the banner squeeze on the layer.
void finishScene(engine::Layer* layer);

// A room's shop step: the flags set (the item shop for rooms that buy several items, else
// money_cut) and the purchase story opened.
void openPurchaseStory(coin_panal* coin, bool itemShop);
// The room's per-frame poll: true once (clearing the flag) when the payment counter has paid.
bool paymentArrived();

// The no-coin button of the shop screens, and any way home from a pushed scene: the Wisperlane
// level screen through a 0.5 s fade on an emptied scene stack.
void leaveToLevelScreen();

}  // namespace wisperlane
