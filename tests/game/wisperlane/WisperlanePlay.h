#pragma once
// The play fixture of the Wisperlane module: the engine's test driver with the stand-in ad host,
// a stand-in room built the way every Wisperlane room starts (its overlays, its opening story, its
// per-frame poll of the payment), and the moves a child makes at the payment counter and the shop.
#include <gtest/gtest.h>

#include <string>

#include "base/globals.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/shell/ShellTestKit.h"
#include "shell/level_screen_wisperlane.h"
#include "wisperlane/Hand_Indication.h"
#include "wisperlane/Money_Give.h"
#include "wisperlane/Purchase_Screen.h"
#include "wisperlane/WisperlaneRoom.h"
#include "wisperlane/coin_panal.h"
#include "wisperlane/story_view.h"

namespace wisperplay {

// One frame of the test clock: a stage-end time counts from the touch that finished the stage, so
// a table takes off a frame for each touch phase the moves make after it (the lift, spare rubs).
constexpr double kFrame = 1.0 / 60.0;

// A room as the rooms start: the frame, a per-frame update that waits for the payment.
class StandInRoom : public engine::Layer {
 public:
  static inline Hand_Indication* hand = nullptr;
  static inline coin_panal* coin = nullptr;
  static engine::Scene* createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* room = engine::createAutoreleased<StandInRoom>()) scene->addChild(room);
    return scene;
  }
  bool init() override {
    if (!Layer::init()) return false;
    wisperlane::SceneRow row;
    row.startLog = "StandInRoom";
    row.coinsToGive = 30;
    wisperlane::beginScene(this, row, hand, coin);
    wisperlane::finishScene(this);
    scheduleUpdate();
    return true;
  }
  void update(float) override {
    if (!waiting) return;
    if (wisperlane::paymentArrived()) {
      paid = true;
      waiting = false;
    }
  }
  bool waiting = true;
  bool paid = false;
};

// The moves a child makes in any Wisperlane room, on the driver it is given. A room's own moves
// derive from it (each room's <Room>Play.h), so that a room's tests and the world's road play the
// same moves.
class Moves {
 public:
  using Node = engine::Node;
  using Vec2 = engine::Vec2;
  explicit Moves(engine::testing::Driver& driver) : d(driver) {}
  engine::testing::Driver& d;

  engine::Director& director() const { return engine::Director::instance(); }
  size_t depth() const { return director().sceneStackDepth(); }
  template <class T>
  T* top() const {
    return dynamic_cast<T*>(d.layer());
  }
  Vec2 centre(const Node* n) const { return d.worldCenter(n); }
  size_t countSound(const std::string& file) const { return shelltest::countSound(file); }

  // A room's scene opened directly for its room number, its opening story skipped.
  template <class Room>
  void openRoomDirect(int room) {
    Which_Game = 5;
    Which_Level_Wisperlane = room;
    shelltest::run(Room::createScene());
    d.frames(1);
    skipStory();
  }
  // The stand-in room for a room number, its opening story skipped.
  StandInRoom* openRoom(int room) {
    openRoomDirect<StandInRoom>(room);
    return top<StandInRoom>();
  }
  // The Wisperlane level screen shown and picture n tapped; ends with the room's story skipped.
  template <class Room>
  void openAtPicture(int n) {
    Which_Game = 5;
    shelltest::run(level_screen_wisperlane::createScene());
    d.frames(1);
    d.tap(centre(d.findByImage("level_screen_view" + std::to_string(n) + ".png")));
    ASSERT_TRUE(d.runUntil([&] { return top<Room>() != nullptr; }, 3.0f));
    skipStory();
  }
  // Next tapped on the room on top: the loading screen, then the next room with its story skipped.
  template <class NextRoom>
  void nextToRoom(const coin_panal* coins) {
    d.tap(centre(coins->nextButton()));
    ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "Loading_ADHome"; }, 2.0f));
    ASSERT_TRUE(d.runUntil([&] { return top<NextRoom>() != nullptr; }, 9.0f));
    skipStory();
  }
  story_view* story() const {
    return dynamic_cast<story_view*>(d.findByClass("story_view"));
  }
  // Waits for Skip to light up, then taps it.
  void skipStory() {
    ASSERT_TRUE(d.runUntil([&] { return story() && story()->skipButton()->getOpacity() == 255; },
                           12.0f));
    d.tap(centre(story()->skipButton()));
    d.frames(1);
  }
  // The purchase story of the room on top, skipped: the shop or the counter is pushed.
  void shopStep(bool itemShop) {
    wisperlane::openPurchaseStory(StandInRoom::coin, itemShop);
    d.frames(1);
    skipStory();
  }

  // ---- the payment counter ----
  void dragNoteIn(Money_Give* counter, int k) {
    Node* note = counter->note(k);
    const Vec2 into = Money_Give::compartmentPoint(note->getTag()) - Vec2(0, 60);
    d.touchBegan(centre(note));
    d.touchMoved(into);
    d.touchEnded(into);
    d.seconds(0.25f);  // the pick guard
  }
  // Every note in, the drawer opened before and closed after, Next tapped.
  void payAtCounter() {
    auto* counter = top<Money_Give>();
    ASSERT_NE(counter, nullptr);
    ASSERT_TRUE(d.runUntil([&] { return counter->drawer()->getTag() == Money_Give::kDrawerArmedOpen; },
                           10.0f));
    d.seconds(0.6f + 0.5f * float(counter->totalNotes()));  // every note on the table
    d.tap(centre(counter->drawer()));
    for (int k = 1; k <= counter->totalNotes(); ++k) dragNoteIn(counter, k);
    ASSERT_TRUE(d.runUntil([&] { return counter->drawer()->getTag() == Money_Give::kDrawerArmedClose; },
                           2.0f));
    d.tap(centre(counter->drawer()));
    ASSERT_TRUE(d.runUntil([&] { return counter->next()->getPositionY() > 125.0f; }, 3.0f));
    d.tap(centre(counter->next()));
  }

  // ---- the item shop ----
  // Drags item k onto the basket and lets go.
  void dropInBasket(Purchase_Screen* shop, int k) {
    Node* item = shop->item(k);
    const Vec2 over = Purchase_Screen::kBasketPoint - Vec2(0, 100);
    d.touchBegan(centre(item));
    d.seconds(0.25f);  // a child's drag outlasts the pick guard
    d.touchMoved(over);
    d.touchEnded(over);
  }
};

// What every test stands on: the engine's test driver and the stand-in ad host.
struct Stage {
  engine::testing::Driver driver;
  shelltest::AdHost host;
};

// A test fixture with a room's moves (the shared ones by default) on its own stage.
template <class RoomMoves = Moves>
class PlayOn : public ::testing::Test, protected Stage, public RoomMoves {
 protected:
  PlayOn() : RoomMoves(Stage::driver) {}
};
using WisperlanePlay = PlayOn<>;

}  // namespace wisperplay
