#pragma once
// The Wisperlane coin overlay: the coin counter at the top, the flying coins, the world's home,
// More Games and Next buttons, and the story call that opens story_view over the scene.
//
// Coins count when they arrive: each arriving coin moves Total_Coin by 10, shows it and rewrites
// and flushes "TotalGameCoin". Coins still on their way are counted by every check
// (spendable()); an overlay that goes with coins in flight settles them then, so none is lost.
#include "engine/engine.h"

class coin_panal : public engine::Layer {
 public:
  static constexpr int kCoinSprites = 70;
  static constexpr float kCoinStep = 0.3f;   // between coins, and each coin's flight
  static constexpr int kCoinValue = 10;
  static constexpr engine::Vec2 kCounterPoint{397.0f, 738.0f};
  static constexpr engine::Vec2 kNextParked{964.0f, 1500.0f};
  static constexpr engine::Vec2 kNextAt{964.0f, 715.0f};
  static constexpr engine::Vec2 kHomeAt{784.0f, 715.0f};
  static constexpr engine::Vec2 kMoreAt{875.0f, 715.0f};
  static constexpr int kStoryZ = 100;
  static constexpr int kGoHomeZ = 0;

  ~coin_panal() override;
  bool init() override;
  void cleanup() override;  // settles the coins still in flight
  void update(float dt) override;

  // The story overlay over the scene: the opening story or, with MoneyStoryVar 1, the purchase
  // story whose Skip opens the shop.
  void Story_Call();
  // Next at (964, 715) at once.
  void Enter_Next_Btn();
  // How_Many_Coin_Give / 10 coins from `from` to the counter, one every 0.3 s.
  void Coin_Add(engine::Vec2 from);
  // amount / 10 coins from the counter to `to`.
  void Coin_Reduce(engine::Vec2 to, int amount);
  void Coin_value_plus();
  void Coin_value_minus();
  void EnabledKeyBack(float);

  // The coins of every overlay still on their way (+10 per arriving award, -10 per payment).
  static int coinsInFlight();
  // What a check may spend: Total_Coin with the coins in flight landed.
  static int spendable();

  engine::Label* counterLabel() const { return label_; }
  engine::Sprite* nextButton() const { return next_; }
  engine::Sprite* homeButton() const { return home_; }
  engine::Sprite* coin(int i) const { return i >= 0 && i < kCoinSprites ? coins_[i] : nullptr; }

 private:
  void flyCoins(engine::Vec2 from, engine::Vec2 to, int coins, int delta, const char* sound);
  void landCoin(int delta);
  void showAndStoreTotal();
  void settleCoinsInFlight();
  void onTouchBegan(engine::Vec2 at);
  void onBackKey();

  engine::Sprite* panel_ = nullptr;
  engine::Label* label_ = nullptr;
  engine::Sprite* plus_ = nullptr;
  engine::Sprite* coins_[kCoinSprites] = {};
  engine::Sprite* keyGuard_ = nullptr;
  engine::Sprite* back_ = nullptr;
  engine::Sprite* next_ = nullptr;
  engine::Sprite* home_ = nullptr;
  engine::Sprite* more_ = nullptr;
  int inFlight_ = 0;  // this overlay's share of coinsInFlight()
  bool keysOn_ = false;
};
