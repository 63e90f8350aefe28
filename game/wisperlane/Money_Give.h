#pragma once
// The Wisperlane payment counter, pushed over the waiting room (or put in the item shop's place):
// the shopkeeper girl, the room's purchase items with their prices and the banknotes that make up
// the amount. The child opens the cash drawer, drags every note into its value's compartment,
// closes the drawer and taps Next; the counter sets is_payment_done and pops itself.
// Rooms 1 and 2 first take the amount from the coins (the no-coin pop-up when they do not
// suffice); rooms 4 and 6 have paid per item in the shop and pay here by notes only.
#include <array>
#include <vector>

#include "engine/engine.h"
#include "wisperlane/WisperlaneRoom.h"

class Money_Give : public engine::Layer {
 public:
  // The drawer's state (drawerState_), written with its tag.
  enum DrawerTag { kDrawerIncoming = -1, kDrawerArmedOpen = 10, kDrawerOpen = 30,
                   kDrawerArmedClose = 50, kDrawerClosed = 100 };
  static constexpr int kPlacedTag = 500;
  static constexpr int kMaxItems = 3;
  static constexpr int kNoteHomes = 8;

  struct RoomRow {
    const char* background;
    std::array<const char*, kMaxItems> items;
    int itemCount;
    std::array<int, kMaxItems> prices;
    bool takesCoins;  // the amount comes off the coins first
    int noteHomes;    // 5 (kitchen) or 8
    std::array<engine::Vec2, kMaxItems> places;
  };
  static const RoomRow* roomRow(int room);  // 1..7, else null
  // The notes of an amount: 50s while more than 50 remains, 20s while more than 20, then 10s.
  struct NoteCount {
    int fifty = 0, twenty = 0, ten = 0;
    int total() const { return fifty + twenty + ten; }
  };
  static NoteCount countNotes(int amount);

  static constexpr engine::Vec2 kCoinsTo{512.0f, 384.0f};
  static constexpr engine::Vec2 kDrawerAt{503.0f, 156.0f};
  static constexpr engine::Vec2 kNextAt{880.0f, 126.0f};
  static constexpr float kPopAfterNext = 4.0f;

  static engine::Scene* createScene();
  bool init() override;
  void update(float) override {}

  // Scheduled members.
  void Enter_Purchased_Item(float);
  void Enter_Note(float);
  void Show_Hint_To_Put_Money(float);
  void change_scene(float);
  void EnabledKeyBack(float) {}
  // Members run directly.
  void Entry_Effect();
  void No_Coin_Popup_Open();
  void check_indication();
  void Money_Goes_To_Drawer(size_t k);
  void Check_Done();
  void Enter_Money_Give_Next_Btn(float delay);

  int amount() const { return Total_Rs_Given; }
  int totalNotes() const { return Total_Note; }
  engine::Sprite* drawer() const { return drawer_; }
  engine::Sprite* next() const { return next_; }
  engine::Sprite* note(int k) const;  // from 1
  engine::Node* noCoinPopUp() const { return noCoin_.layer; }
  engine::Node* noCoinHome() const { return noCoin_.home; }
  engine::Vec2 noteHome(int k) const;  // from 1
  static engine::Vec2 compartmentPoint(int value);  // the arrow over the value's compartment

 private:
  void takeRoomsItems(const RoomRow* row);
  void buildCounter(const RoomRow* row);
  void buildItems();
  void buildNotes();
  void buildNoCoinPopUp();
  void onTouchBegan(engine::Vec2 at);
  void onTouchMoved(engine::Vec2 at);
  void onTouchEnded(engine::Vec2 at);
  bool tapDrawer(engine::Vec2 at);
  void setDrawer(DrawerTag state);
  bool pickNote(engine::Vec2 at);
  void tapNext(engine::Vec2 at);

  int Total_Rs_Given = 0;
  int Total_Note = 0;
  int Total_note_Of_50_Rs = 0;
  int Total_note_Of_20_Rs = 0;
  int Total_note_Of_10_Rs = 0;
  int placed50_ = 0, placed20_ = 0, placed10_ = 0;
  DrawerTag drawerState_ = kDrawerIncoming;
  int itemCount_ = 0;
  engine::Sprite* items_[kMaxItems + 1] = {};
  bool hintNoteDone_ = false;  // a note was picked: the hint note is gone for good
  const char* itemNames_[kMaxItems + 1] = {};
  engine::Vec2 itemPlaces_[kMaxItems + 1];
  std::vector<engine::Sprite*> notes_;  // 50s, then 20s, then 10s
  std::vector<int> noteValues_;         // each note's value (also its tag until it is placed)
  common::DragGroup noteDrag_;          // the notes shown so far, in order: one at a time held
  engine::Vec2 homes_[kNoteHomes + 1];
  int homeCount_ = 0;

  engine::Sprite* background_ = nullptr;
  engine::SkeletonNode* girl_ = nullptr;
  engine::Sprite* drawer_ = nullptr;
  engine::Sprite* book_ = nullptr;
  engine::Sprite* calendar_ = nullptr;
  engine::Sprite* hintNote_ = nullptr;
  engine::Sprite* next_ = nullptr;
  int nextState_ = wisperlane::NextWaits;
  wisperlane::NoCoinPopUp noCoin_;
};
