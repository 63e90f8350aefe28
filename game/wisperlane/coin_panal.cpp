/*
 * Keeps the player's coin total on screen and in the store, and shows awards and payments as coins
 * flying between the counter and a point in the scene. Coin_Add and Coin_Reduce both go through
 * flyCoins, which books the amount as in flight at launch; landCoin then moves it to Total_Coin
 * coin by coin, or settleCoinsInFlight does so in one step when the overlay goes. The same layer
 * answers touches on its buttons and puts the story overlay over the scene.
 */
#include "wisperlane/coin_panal.h"

#include "base/globals.h"
#include "bridges/Velmora.h"
#include "common/Actions.h"
#include "common/Nodes.h"
#include "common/SceneFrame.h"
#include "common/ShellLinks.h"
#include "common/Sounds.h"
#include "wisperlane/WisperlaneRoom.h"
#include "wisperlane/story_view.h"

using namespace engine::actions;
using common::addSprite;
using common::hits;

namespace {
constexpr const char* kTap = "tapbutton.mp3";
constexpr const char* kStoreKey = "TotalGameCoin";
int gCoinsInFlight = 0;  // every overlay's coins on their way, so checks can count them

// A button whose action is still running counts as not hit, which is how a second tap during its
// animation is refused; a null button is not hit either.
bool idleHit(const engine::Node* button, engine::Vec2 at) {
  return button && button->getNumberOfRunningActions() == 0 && hits(button, at);
}
}  // namespace

int coin_panal::coinsInFlight() { return gCoinsInFlight; }
int coin_panal::spendable() { return Total_Coin + gCoinsInFlight; }

bool coin_panal::init() {
  if (!Layer::init()) return false;
  panel_ = addSprite(this, "XV_coin_panel.png", {465.0f, 734.4f});
  label_ = engine::Label::createWithTTF("10000", "SV_Font.ttf", 35);
  if (label_ && panel_) {
    label_->setTextColor(engine::Color4B{152, 50, 28, 255});
    label_->setPosition({102.0f, 29.0f});
    panel_->addChild(label_);
    label_->setString(std::to_string(Total_Coin));
  }
  plus_ = panel_ ? addSprite(panel_, "XV_CoinPlus_Button.png", {170.0f, 39.0f}) : nullptr;
  if (plus_) plus_->setVisible(false);
  for (engine::Sprite*& coin : coins_) {
    coin = addSprite(this, "XV_Coin_Image.png", {2000.0f, 2000.0f}, 100);
    if (coin) coin->setVisible(false);
  }
  keyGuard_ = addSprite(this, "AR_Bg.png", {512.0f, 384.0f}, 0, 0.0f);
  back_ = addSprite(this, "Next_Button.png", {690.0f, 715.0f});
  if (back_) {
    back_->setFlippedX(true);
    back_->setPosition({2000.0f, 2000.0f});
  }
  // Next waits out of reach above the window (y 1500) until Enter_Next_Btn brings it down.
  next_ = addSprite(this, "Next_Button.png", kNextParked);
  home_ = addSprite(this, "Level_Screen_Button.png", kHomeAt);
  more_ = addSprite(this, "More_Games.png", kMoreAt);

  // Not swallowing: the scene below gets every touch too.
  wisperlane::listenTouches(this, false, [this](engine::Vec2 at) { onTouchBegan(at); }, nullptr,
                            nullptr);
  auto* keys = engine::KeyListener::create();
  keys->onKeyReleased = [this](engine::KeyCode code, engine::Event*) {
    if (keysOn_ && code == engine::KeyCode::BACK) onBackKey();
  };
  engine::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
  // Back releases are ignored until EnabledKeyBack sets keysOn_, 1.5 s from here.
  scheduleOnce(ENGINE_SEL(coin_panal::EnabledKeyBack), wisperlane::kKeyBackAfter);
  scheduleUpdate();
  return true;
}

void coin_panal::EnabledKeyBack(float) { keysOn_ = true; }

void coin_panal::update(float) {
  if (label_) label_->setString(std::to_string(Total_Coin));
}

// ---- coins ----

void coin_panal::flyCoins(engine::Vec2 from, engine::Vec2 to, int coins, int delta,
                          const char* sound) {
  for (int i = 0; i < coins && i < kCoinSprites; ++i) {
    engine::Sprite* coin = coins_[i];
    if (!coin) continue;
    coin->setPosition(from);
    coin->setVisible(false);
    // Booked in both counts before the coin moves: with Total_Coin 100, a payment of 30 makes
    // spendable() 70 at once, although the counter still shows 100.
    inFlight_ += delta;
    gCoinsInFlight += delta;
    // Coin i waits (i + 1) * 0.3 s and flies 0.3 s, so one leaves as the one before lands: an
    // award of 50 lands its first coin at 0.6 s and its fifth at 1.8 s.
    coin->runAction(sequence(delay(float(i + 1) * kCoinStep), show(),
                             spawn(moveTo(kCoinStep, to), call([sound] { common::playOnce(sound); })),
                             call([this, delta] { landCoin(delta); }), hide()));
  }
}

// The coin leaves the in-flight counts by the amount it adds to the total, so spendable() is the
// same before and after a landing: 100 + 50 in flight becomes 110 + 40. The sign of delta tells an
// award from a payment.
void coin_panal::landCoin(int delta) {
  inFlight_ -= delta;
  gCoinsInFlight -= delta;
  if (delta > 0)
    Coin_value_plus();
  else
    Coin_value_minus();
}

void coin_panal::Coin_Add(engine::Vec2 from) {
  // Whole coins only: 45 gives 4 coins, 40 in all, and anything below 10, negative values
  // included, gives none.
  if (How_Many_Coin_Give < kCoinValue) return;
  flyCoins(from, kCounterPoint, How_Many_Coin_Give / kCoinValue, kCoinValue, "HO_Coin Collect.mp3");
}

void coin_panal::Coin_Reduce(engine::Vec2 to, int amount) {
  if (amount < kCoinValue) return;
  flyCoins(kCounterPoint, to, amount / kCoinValue, -kCoinValue, "Coin collect.mp3");
}

// One arriving coin: the total, the counter, the store entry flushed, the log line.
void coin_panal::Coin_value_plus() {
  Total_Coin += kCoinValue;
  showAndStoreTotal();
}

void coin_panal::Coin_value_minus() {
  Total_Coin -= kCoinValue;
  showAndStoreTotal();
}

void coin_panal::showAndStoreTotal() {
  if (label_) label_->setString(std::to_string(Total_Coin));
  engine::Store::instance().setInt(kStoreKey, Total_Coin);
  engine::Store::instance().flush();
  engine::log("Total_Coin---%d", Total_Coin);
}

// The scene goes with coins on their way: they land now, so no award or payment is lost.
void coin_panal::settleCoinsInFlight() {
  // Awards and payments are netted: five award coins and three payment coins in flight leave +20.
  // Zeroing inFlight_ below makes a second call do nothing, which matters because both cleanup()
  // and the destructor call this.
  if (inFlight_ == 0) return;
  Total_Coin += inFlight_;
  gCoinsInFlight -= inFlight_;
  inFlight_ = 0;
  showAndStoreTotal();
}

void coin_panal::cleanup() {
  settleCoinsInFlight();
  Layer::cleanup();
}

coin_panal::~coin_panal() { settleCoinsInFlight(); }

// ---- the story and the buttons ----

void coin_panal::Story_Call() {
  // MoneyStoryVar, Which_Level_Wisperlane and is_purchse_screen_open must be set before this call:
  // story_view reads them while it is built.
  if (story_view* story = engine::createAutoreleased<story_view>()) addChild(story, kStoryZ);
}

void coin_panal::Enter_Next_Btn() {
  if (next_) next_->setPosition(kNextAt);
}

void coin_panal::onTouchBegan(engine::Vec2 at) {
  if (idleHit(home_, at)) {
    common::playOnce(kTap);
    common::openGoHome(this, kGoHomeZ, true);
    return;
  }
  if (idleHit(next_, at)) {
    common::playOnce(kTap);
    ++Which_Level_Wisperlane;
    // The squash keeps Next busy, so idleHit refuses another tap while it plays and the level
    // number is not raised twice.
    next_->runAction(common::squash());
    const common::ShellScreens& shell = common::shellScreens();
    if (engine::Scene* loading = shell.loadingScreen ? shell.loadingScreen() : nullptr)
      engine::Director::instance().replaceScene(loading);
    else
      engine::log("interstitial loading screen could not be built");
    return;
  }
  if (idleHit(more_, at)) {
    common::playOnce(kTap);
    Velmora::showMoreApps();
  }
}

void coin_panal::onBackKey() {
  if (keyGuard_ && keyGuard_->getNumberOfRunningActions() == 0) keyGuard_->runAction(delay(2.0f));
}
