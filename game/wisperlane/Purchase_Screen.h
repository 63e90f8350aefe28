#pragma once
// The Wisperlane item shop of the rooms that buy several things (4 the activity room's toys, 6 the
// bathroom's products): items pop up on the shelves, the girl's bubble shows the wanted one, the
// child drags it into the basket, where it is paid from the coins at once. After the third wanted
// item Next comes in and puts the payment counter in the shop's place. Without coins enough the
// no-coin pop-up locks the shelves and its button leaves for the level screen.
#include <vector>

#include "engine/engine.h"
#include "wisperlane/WisperlaneRoom.h"

class Purchase_Screen : public engine::Layer {
 public:
  static constexpr int kWanted = 3;
  static constexpr int kLockedTag = 100;
  static constexpr int kInBasketTag = 10;
  static constexpr engine::Vec2 kBasketPoint{472.85f, 172.03f};
  static constexpr engine::Vec2 kCoinsTo{468.25f, 171.01f};
  static constexpr engine::Vec2 kNextAt{780.0f, 126.0f};

  struct ShopItem {
    const char* picture;
    engine::Vec2 place;
    int price;
    int tag;
  };
  // The room's shelf (rooms 4 and 6; empty for others).
  static std::vector<ShopItem> shelf(int room);

  static engine::Scene* createScene();
  bool init() override;

  void Enter_Trolly();
  void Popup_Open(float delay);
  bool Basket_Action(size_t k);  // whether the held item k is taken into the basket
  void Check_Coin(size_t k);
  void No_Coin_Popup_Open();
  void Enter_Shoping_Next_Btn(float delay);
  void EnabledKeyBack(float) {}

  int wantedNumber() const { return wanted_; }
  engine::Sprite* item(int k) const;  // from 1
  int itemCount() const { return int(items_.size()); }
  engine::Sprite* next() const { return next_; }
  engine::Sprite* background() const { return background_; }
  engine::Node* noCoinPopUp() const { return noCoin_.layer; }
  engine::Node* noCoinHome() const { return noCoin_.home; }

 private:
  void buildBasket();
  void buildItems(const std::vector<ShopItem>& shelf);
  void buildNoCoinPopUp();
  void onTouchBegan(engine::Vec2 at);
  void onTouchMoved(engine::Vec2 at);
  void onTouchEnded(engine::Vec2 at);
  bool pickItem(engine::Vec2 at);
  void tapNext(engine::Vec2 at);
  void dropBack(size_t k);
  void lock();  // no coins enough: the shelves answer no more

  int wanted_ = 1;
  int bubbleWants_ = -1;  // the wanted number the bubble shows
  bool locked_ = false;   // written with the background's tag
  std::vector<engine::Sprite*> items_;
  std::vector<engine::Vec2> places_;
  std::vector<int> numbers_;  // each item's wanted number (also its tag until it is bought)
  common::DragGroup itemDrag_;  // one item at a time held; placed once in the basket

  engine::Sprite* background_ = nullptr;
  engine::SkeletonNode* girl_ = nullptr;
  engine::Sprite* basket_ = nullptr;
  engine::Sprite* bubble_ = nullptr;
  engine::Sprite* bubblePicture_ = nullptr;
  engine::Sprite* next_ = nullptr;
  int nextState_ = wisperlane::NextWaits;
  wisperlane::NoCoinPopUp noCoin_;
};
