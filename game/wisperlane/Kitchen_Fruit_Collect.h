#pragma once
// The kitchen's fruit-table close-up: six vegetables and seven fruits along a table, two baskets
// sliding in from the right. Each item dragged over its kind's drop zone flies into its basket;
// each basket pays coins when its last item lands; all thirteen in, a burst and a cheer follow
// and the scene pops back to the kitchen 5 s after the last drop.
#include <array>

#include "wisperlane/KitchenCloseUp.h"

class Kitchen_Fruit_Collect : public wisperlane::CloseUp {
 public:
  // An item's tag: its kind while on the table, or placed (its state is its drag group's).
  enum ItemState : int {
    Vegetable = 1,
    Fruit = 2,
    Placed = 100,
  };
  // What the finger does.
  enum FingerState : int {
    FingerFree,
    ItemHeld,
  };
  struct Item {
    ItemState kind;
    int picture;
    engine::Vec2 start;
    engine::Vec2 drop;  // in its basket's space
  };
  static constexpr int kItems = 13;
  static constexpr int kVegetables = 6;
  static constexpr int kFruits = 7;
  static constexpr std::array<Item, kItems> kItemRows{{
      {Vegetable, 1, {353.1f, 381.95f}, {167.84f, 89.15f}},
      {Vegetable, 2, {812.14f, 366.59f}, {102.59f, 86.07f}},
      {Vegetable, 3, {718.49f, 394.24f}, {103.36f, 76.86f}},
      {Vegetable, 4, {260.22f, 389.12f}, {112.57f, 108.6f}},
      {Vegetable, 5, {426.79f, 393.22f}, {50.39f, 107.58f}},
      {Vegetable, 6, {596.44f, 400.38f}, {180.12f, 111.67f}},
      {Fruit, 1, {967.2f, 390.14f}, {111.03f, 79.93f}},
      {Fruit, 2, {648.64f, 373.76f}, {107.96f, 102.46f}},
      {Fruit, 3, {878.92f, 408.58f}, {51.16f, 95.29f}},
      {Fruit, 4, {52.97f, 389.12f}, {66.51f, 122.94f}},
      {Fruit, 5, {182.69f, 374.78f}, {173.21f, 116.79f}},
      {Fruit, 6, {505.09f, 372.74f}, {135.6f, 108.6f}},
      {Fruit, 7, {104.4f, 394.24f}, {111.03f, 130.11f}},
  }};
  static constexpr engine::Vec2 kVegetableBasketAt{476.69f, 181.25f};
  static constexpr engine::Vec2 kFruitBasketAt{715.42f, 181.25f};
  static constexpr engine::Rect kVegetableZone{374.0f, 199.0f, 200.0f, 30.0f};
  static constexpr engine::Rect kFruitZone{615.0f, 199.0f, 200.0f, 30.0f};
  static constexpr float kHeldAbove = 110.0f;  // an item follows 110 above the finger

  static engine::Scene* createScene();
  bool init() override;

  engine::Sprite* item(int number) const { return items_[size_t(number - 1)]; }
  engine::Node* basket(ItemState kind) const { return kind == Vegetable ? vegBasket_ : fruitBasket_; }
  int placedCount() const { return placed_; }

 private:
  static const TouchRow kTouchRows[];

  void pickItem(engine::Vec2 point);
  void carryItem(engine::Vec2 point);
  void letGoItem(engine::Vec2 point);
  void Basket_Enter();
  void show_hand_hint();
  void show_arrow_hint(size_t k);
  bool overItsZone(size_t k) const;
  void Basket_Item_Action(size_t k);  // the item k over its zone: into its basket
  void Goes_To_Basket(size_t k);
  void completeCollection();

  engine::Sprite* background_ = nullptr;
  engine::Sprite* pickGuard_ = nullptr;
  engine::Sprite* vegBasket_ = nullptr;
  engine::Sprite* fruitBasket_ = nullptr;
  std::array<engine::Sprite*, kItems> items_{};
  common::DragGroup itemDrag_;  // from 0: taken from the table, placed in its basket for good
  int fruits_ = 0;
  int vegetables_ = 0;
  int placed_ = 0;
  int finger_ = FingerFree;
};
