#pragma once
// The frame every Wisperlane scene starts from, configured by the scene's row: the reward listener
// removed, the room's coins to give, the icon-ad type, the class name logged, MoneyStoryVar reset,
// the hint-hand overlay and the coin overlay built (their pointers kept in the scene's globals),
// the opening story (rooms only), the icon-ad corner, and the banner squeeze. The scene builds its
// own nodes and touch listener after beginScene() and calls finishScene() at the end of init().
//
// A room's shop step is openPurchaseStory(); its per-frame update asks paymentArrived().
#include <functional>

#include "common/DragGroup.h"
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
constexpr engine::Vec2 kCentre{512.0f, 384.0f};    // the window's centre
constexpr engine::Vec2 kParked{2000.0f, 2000.0f};  // where things out of play wait
constexpr const char* kEntrySound = "Entry_SFX.mp3";
constexpr const char* kTapSound = "tapbutton.mp3";

struct SceneRow {
  const char* startLog = "";    // logged once at the start (a room's class name, or a close-up's
                                 // own line); empty: nothing logged (the pool)
  int coinsToGive = -1;          // How_Many_Coin_Give; negative leaves it (sub-scenes, shops)
  int iconAdType = 1;            // icon_ad_pos_type; negative leaves it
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

// A one-by-one touch listener on the layer with scene-graph priority; the three handlers get the
// touch in the layer's own space, and began always claims the touch. A room that gives `cancelled`
// hears a cancelled touch there (a room treats it as a release); without it a cancel goes unheard.
using TouchHandler = std::function<void(engine::Vec2)>;
void listenTouches(engine::Layer* layer, bool swallow, TouchHandler began, TouchHandler moved,
                   TouchHandler ended, TouchHandler cancelled = nullptr);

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

// The Next buttons of the shop screens: after `wait`, in to `to` in 0.5 s with back-out easing
// and the entry sound, then pulsing to 1.1 times its scale and back, 0.2 s each way, endlessly.
void slideNextIn(engine::Sprite* next, engine::Vec2 to, float wait);

// The pick of the shop screens' drag: one thing of the group at a time, taken only while the guard
// node runs nothing. The first waiting thing under the finger is taken; the guard's 0.2 s starts,
// a click, the thing's own actions stopped (its flight in or its bob, so none moves it under the
// finger) and the thing put under the finger at heldZ. Returns its index, or -1.
int pickForShop(common::DragGroup& things, engine::Node* guard, engine::Vec2 at, int heldZ);

// A Next of the shop screens tapped while its `state` waits: the click, its actions stopped, scale
// 1, the state (and its tag) NextTapped, a rock of 5 degrees and back (0.2 s each), then `after`
// (null: nothing). False for a touch beside it or a second tap.
enum ShopNextState : int { NextWaits = -1, NextTapped = 10 };
bool tapShopNext(engine::Sprite* next, int& state, engine::Vec2 at, engine::ActionPtr after);

// The price tag at the item's bottom centre ("SS_Price_Tag.png") with its price, black, turned
// 40 degrees; both hidden unless shown.
void addPriceTag(engine::Sprite* item, int price, bool shown = true);

// The no-coin pop-up of the shop screens: parked at (2000, 2000) at scale 0 (z 999) with a
// full-window backdrop that takes every touch below it, the panel and the home button, which
// leaves for the level screen on its first press (its state, also its tag).
struct NoCoinPopUp {
  enum HomeState : int { kHomeWaits = 10, kHomePressed = 20 };
  engine::Node* layer = nullptr;
  engine::Node* home = nullptr;
  int homeState = kHomeWaits;
  void build(engine::Node* parent);
  // Placed at (0, 0), scaled to 1 in 0.3 s; the entry sound with the scaling or after it.
  void open(bool soundWithScaling);
};

// The no-coin button of the shop screens, and any way home from a pushed scene: the Wisperlane
// level screen through a 0.5 s fade on an emptied scene stack.
void leaveToLevelScreen();

}  // namespace wisperlane
