#pragma once
// Wisperlane level 1: the kitchen. After the girl's story the child fills two baskets (the fruit
// table's close-up), wipes a dirt patch, screws the dripping tap shut, fills the fridge with
// eleven things from a panel, mends the dining cloth (the sewing close-up), buys an oven at the
// payment counter, bakes and dresses a cake (the two cake close-ups) and restyles four things.
// Next (the coin overlay's) leads to the loading screen and room 2.
//
// Each close-up is pushed from one step of a sequence run on one of the kitchen's nodes; the
// kitchen stands still while it is on top, and the rest of the sequence is the follow-up once it
// pops. The thumbs' states are the template's (thumbState). It is a room of the room template: the tool slides, the stage
// bar, the guard and the change panel are the template's.
#include <array>

#include "wisperlane/RoomParts.h"
#include "wisperlane/RoomTemplate.h"

class Kitchen_Cleaning_wisperlane : public wisperlane::RoomTemplate {
 public:
  // Tool numbers.
  enum Tool : int { FruitTable = 1, Wiper = 2, Screwer = 3, FridgeSwitch = 4, Oven = 5 };
  // The thumbs' states.
  enum NodeState : int {
    Ready = -1,
    Openable = 10,   // thumb 2 wiped
    Taken = 20,      // a used table or oven
    Screwed = 100,   // thumb 3
  };
  static constexpr int kFoods = 11;
  static constexpr int kPanelSlots = 6;
  static constexpr int kChangeItems = kCategories;
  static constexpr int kCoinsToGive = 30;

  static constexpr std::array<engine::Vec2, 5> kToolHomes{{{818.28f, 427.01f},
                                                           {59.11f, 71.68f},
                                                           {80.0f, 59.39f},
                                                           {617.0f, 499.0f},
                                                           {714.65f, 452.61f}}};
  static constexpr engine::Vec2 kDirtAt{835.17f, 602.11f};
  static constexpr engine::Vec2 kScrewAt{62.18f, 314.37f};
  static constexpr engine::Rect kTapZone{22.0f, 335.0f, 25.0f, 30.0f};
  static constexpr engine::Vec2 kWiperAbove{0.0f, 100.0f};     // tool 2 from the finger
  static constexpr engine::Vec2 kScrewerFrom{-50.0f, 50.0f};   // tool 3 from the finger
  static constexpr engine::Vec2 kScrewTipFrom{-30.0f, 30.0f};  // its collider from tool 3
  static constexpr engine::Vec2 kFoodAbove{0.0f, 100.0f};
  static constexpr int kFoodZ = 0, kHeldFoodZ = 100;
  static constexpr float kDropSquare = 15.0f;
  static constexpr std::array<engine::Vec2, kFoods> kFridgePlaces{{
      {409.14f, 403.46f}, {442.15f, 280.58f}, {425.26f, 517.12f}, {488.2f, 504.83f},
      {429.87f, 260.1f}, {404.53f, 345.09f}, {472.85f, 398.34f}, {495.88f, 281.6f},
      {505.09f, 405.5f}, {477.46f, 336.9f}, {398.39f, 277.5f}}};
  static constexpr std::array<engine::Vec2, kPanelSlots> kPanelSlotsAt{{
      {264.83f, 149.5f}, {361.55f, 146.43f}, {446.75f, 150.53f}, {529.66f, 149.5f},
      {622.54f, 149.5f}, {703.14f, 148.48f}}};
  static constexpr std::array<engine::Vec2, kChangeItems> kItemPlaces{{
      {858.96f, 273.41f}, {862.03f, 299.01f}, {210.33f, 381.95f}, {957.22f, 476.16f}}};
  static constexpr engine::Vec2 kSecondBasketPlace{260.22f, 392.19f};
  static constexpr engine::Vec2 kThumbTargets[kChangeItems][kOptions] = {
      {{636.35f, 299.01f}, {665.52f, 197.63f}, {767.62f, 158.72f}, {869.71f, 139.26f},
       {971.8f, 167.94f}},
      {{809.84f, 494.59f}, {714.65f, 435.2f}, {676.27f, 320.51f}, {714.65f, 209.92f},
       {809.84f, 149.5f}},
      {{233.36f, 546.82f}, {335.45f, 509.95f}, {377.67f, 399.36f}, {364.62f, 285.7f},
       {260.99f, 226.3f}},
      {{926.51f, 627.71f}, {820.58f, 609.28f}, {741.52f, 509.95f}, {751.5f, 393.22f},
       {856.66f, 346.11f}},
  };
  static constexpr std::array<engine::Vec2, kChangeItems> kChangeHints{{
      {772.22f, 283.65f}, {860.5f, 312.32f}, {181.92f, 420.98f}, {957.99f, 498.69f}}};

  Kitchen_Cleaning_wisperlane();
  static engine::Scene* createScene();
  bool init() override;

  // ---- scheduled members ----
  void Enter_Panal(float);
  void Stich_Dining_Cloth_Hint(float);

  // ---- what tests read ----
  engine::Sprite* dirt() const { return dirt_; }
  engine::Sprite* fridgeDoor() const { return door_; }
  engine::Sprite* food(int n) const { return foods_[size_t(n - 1)]; }
  engine::Sprite* fridgePlace(int n) const { return places_[size_t(n - 1)]; }
  engine::Sprite* secondBasket() const { return secondBasket_; }

 private:
  static const TouchRow kTouchRows[];

  // ---- building ----
  void buildTools();
  void buildFridge();
  void buildChangeItems();

  // ---- touches ----
  void tapFridgeSwitch(engine::Vec2 point);
  void tapThumbOrPickFood(engine::Vec2 point);
  void dragScrewer(engine::Vec2 point);
  void dragWiper(engine::Vec2 point);

  // A tool thumb tapped: a tap of its own (the fruit table, the oven), or its tool taken, standing
  // this far from the finger, the bar brought in with it (the wiper).
  struct ThumbTap {
    int tool;
    void (Kitchen_Cleaning_wisperlane::*taps)();
    engine::Vec2 heldFrom;
    bool bringsBar;
  };
  static const ThumbTap kThumbTaps[];
  void tapThumb(int tool, engine::Vec2 point);
  void tapFruitTable();
  void tapOven();
  void pickFood(int n);
  void dragFood(engine::Vec2 point);
  void releaseFood(engine::Vec2 point);
  void openFridge(engine::Vec2 point);
  void closeFridge(engine::Vec2 point);
  void tapCloth(engine::Vec2 point);

  // ---- stages ----
  static const ArrowRow<Kitchen_Cleaning_wisperlane> kArrows[];
  void show_hand_hint(int tool) override;
  void show_arrow_hint() override;
  void optionChosen(int category, int option) override;
  void everythingChosen() override;
  void Basket_Set_Back();
  void Tool2_Action();
  void wipingDone();
  void Tool3_Action();
  void Show_Fridge_Switch_Hint();
  void Show_Fridge_Open_Hint();
  void Show_Fridge_Close_Hint();
  void Exit_Panal();
  void Fridge_Item_Action(int n);  // item n in its place
  void change_position(int placed);
  void paymentReceived() override;

  engine::Sprite* background_ = nullptr;
  engine::Sprite* switchArea_ = nullptr;
  engine::Sprite* dirt_ = nullptr;
  engine::ParticleSystem* dust_ = nullptr;
  engine::ParticleSystem* drip_ = nullptr;
  engine::Sprite* door_ = nullptr;
  engine::Sprite* panel_ = nullptr;
  std::array<engine::Sprite*, kFoods> places_{};
  std::array<engine::Sprite*, kFoods> foods_{};
  engine::Sprite* secondBasket_ = nullptr;
  engine::Sprite* basketFront_ = nullptr;
  std::array<engine::Sprite*, 2> fruitPiles_{};

  // The panel's items carried to their places in the fridge (placed: in it), each home where it
  // was picked; each one's slot in the panel queue (1 to 6 in view, more: waiting beyond it).
  common::DragGroup fridgeItems_;
  std::array<int, kFoods> slots_{};
  // The fridge's and the dining cloth's turn: what one tap may do next, in this order.
  enum FridgeTurn : int { NoTurn, SwitchWaits, DoorToOpen, DoorToClose, ClothWaits };
  int fridgeTurn_ = NoTurn;
  int fridgeCount_ = 0;
};
