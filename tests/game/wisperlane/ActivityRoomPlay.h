#pragma once
// The activity room played as a child plays it, for its own tests and the world's road: each
// helper starts where the last left off.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/wisperlane/WisperlanePlay.h"
#include "shell/level_screen_wisperlane.h"
#include "wisperlane/Activity_Color_Draw.h"
#include "wisperlane/Activity_Room_Cleaning.h"

namespace activityplay {

using engine::Vec2;
using A = Activity_Room_Cleaning;

struct ActivityRoomMoves : wisperplay::Moves {
  using Moves::Moves;
  A* room() const { return dynamic_cast<A*>(d.findByClass("Activity_Room_Cleaning")); }
  static Vec2 home(int tool) { return A::kToolHomes[size_t(tool - 1)]; }
  bool roomOnTop() const { return top<A>() != nullptr && depth() == 1; }

  void openFromLevelScreen() { openAtPicture<A>(4); }
  // The finger under toy n, held so the toy lies over the box's drop zone.
  static Vec2 overTheBox() { return {97.0f, 13.0f}; }
  void binToy(int n) {
    d.touchBegan(A::kToyHomes[size_t(n - 1)]);
    d.touchMoved(overTheBox());
    d.touchEnded(overTheBox());
    d.seconds(1.05f);
  }
  void binToys() {
    for (int n = 1; n <= A::kToys; ++n) binToy(n);
    d.seconds(3.2f);  // thumb 1 out, thumb 2 in
  }
  // Where the finger goes for the tool's collider to lie on `dirt`.
  static Vec2 fingerFor(int tool, Vec2 dirt) {
    if (tool == A::Sponge) return dirt + Vec2(-100, 90);
    if (tool == A::Brush) return dirt - Vec2(140, 132);
    return dirt - Vec2(0, 100);
  }
  void rubAt(int tool, Vec2 dirt, int moves) {
    const Vec2 finger = fingerFor(tool, dirt);
    for (int i = 0; i < moves; ++i) d.touchMoved(finger + Vec2(i % 2 ? 1.0f : -1.0f, 0));
  }
  void sponge() {
    d.touchBegan(home(A::Sponge));
    for (Vec2 at : A::kSpotsAt) rubAt(A::Sponge, at, 125);
    d.touchEnded({500, 500});
    d.seconds(3.8f);  // home, out, and thumb 3 in
  }
  void brush() {
    d.touchBegan(home(A::Brush));
    rubAt(A::Brush, A::kCobwebAt, 125);
    d.touchEnded({500, 500});
    d.seconds(2.4f);
  }
  void duster() {
    d.touchBegan(home(A::Duster));
    rubAt(A::Duster, A::kBoardDustAt, 125);
    d.touchEnded({500, 500});
    d.seconds(1.4f);  // the poster hint
  }
  void clean() {
    binToys();
    sponge();
    brush();
    duster();
  }
  // The poster tapped, a stroke painted and Done: the page pops and the room follows up.
  void colourThePoster() {
    d.tap(A::kItemPlaces[0]);
    d.seconds(0.3f);
    auto* page = top<Activity_Color_Draw>();
    ASSERT_NE(page, nullptr);
    d.seconds(2.1f);
    d.tap(Activity_Color_Draw::kPencilHomes[3]);
    d.touchBegan({450, 350});
    for (int i = 1; i <= 20; ++i) d.touchMoved({450.0f + 5.0f * float(i), 350.0f});
    d.touchEnded({550, 350});
    d.tap(Activity_Color_Draw::kDoneAt);
    ASSERT_TRUE(d.runUntil([&] { return roomOnTop(); }, 2.0f));
    d.seconds(0.2f);
  }
  void buyToys() {
    d.tap(A::kBrokenToyAt);
    d.seconds(0.6f);
    skipStory();  // the purchase story, then the shop
    d.frames(1);
    auto* shop = top<Purchase_Screen>();
    ASSERT_NE(shop, nullptr);
    d.seconds(8.5f);
    for (int k = 1; k <= 3; ++k) {
      dropInBasket(shop, k);
      d.seconds(2.6f);
    }
    d.seconds(6.0f);
    ASSERT_TRUE(d.runUntil([&] { return shop->next()->getPositionY() > 125.0f; }, 4.0f));
    d.tap(centre(shop->next()));
    ASSERT_TRUE(d.runUntil([&] { return top<Money_Give>() != nullptr; }, 1.0f));
    payAtCounter();
    ASSERT_TRUE(d.runUntil([&] { return roomOnTop() && !room()->pollsPayment(); }, 6.0f));
    d.seconds(0.6f);
  }
  void restyle(int c, int option) {
    d.tap(A::kItemPlaces[size_t(c - 1)]);
    d.seconds(1.55f);
    d.tap(A::kThumbTargets[c - 1][option - 1]);
    d.seconds(0.6f);
  }
  // From the room's arrival: every stage and a new look in each category; ends with Next to tap.
  void playEveryTask() {
    clean();
    colourThePoster();
    buyToys();
    for (int c = 1; c <= A::kChangeItems; ++c) restyle(c, 2);
    ASSERT_TRUE(d.runUntil([&] { return coin_panal::coinsInFlight() == 0; }, 5.0f));
  }
};
using ActivityRoomPlay = wisperplay::PlayOn<ActivityRoomMoves>;

}  // namespace activityplay
