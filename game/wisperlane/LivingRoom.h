#pragma once
// Wisperlane level 3: the living room. After the story the child drops ten pieces of litter into
// the bin, rubs away two dust patches and two cobwebs, mends the flower pot in its pop-up (six
// pieces onto their outlines), buys a new TV at the payment counter and switches it on, then
// restyles the pot, the pillow, the picture and the mat. Next (the coin overlay's) leads to the
// loading screen and room 4.
//
// Node tags and opacities carry the state (the tables below name the values).
#include <array>

#include "wisperlane/RoomParts.h"
#include "wisperlane/RoomTemplate.h"

class LivingRoom : public wisperlane::RoomTemplate {
 public:
  // Tasks (`Current_Tool`).
  enum Task : int {
    Litter = 1,   // the bin, tool 1
    Dust = 2,     // tool 2
    Cobwebs = 3,  // tool 3
    PotTask = 4,  // the pot's pop-up
    PotPieces = 5,  // the pieces onto their shadows (a hint only: the task stays PotTask)
    TvTask = 6,   // the TV bought and switched on
  };
  // The thumbs' states, the pot's too (besides the template's Free and Finished).
  enum NodeState : int {
    Ready = Free,     // tappable
    Done = Finished,  // the pop-up opened
    Waiting = 50,     // not yet (the pot)
  };
  // A pot piece's state (potPieces_: in the tray, held, placed), shown as its tray picture's
  // opacity (written by showPieceState, never read back).
  static constexpr uint8_t kInTray = 255, kPicked = 254, kPlaced = 253;
  // A rubbed patch at this opacity or more still wants the arrow.
  static constexpr uint8_t kStillDirty = 11;
  // The TV's opacity once tapped for the shop.
  static constexpr uint8_t kTvTapped = 253;

  static constexpr int kTools = 3;
  static constexpr int kLitter = 10;
  static constexpr int kPieces = 6;
  static constexpr int kChangeItems = kCategories;
  static constexpr int kCoinsToGive = 30;

  static constexpr std::array<engine::Vec2, kTools> kToolHomes{
      {{89.81f, 79.87f}, {99.79f, 78.85f}, {115.91f, 90.11f}}};
  static constexpr engine::Vec2 kToolUseStart{89.81f, 79.87f};
  static constexpr engine::Vec2 kBinHint{89.81f, 134.14f};
  static constexpr engine::Vec2 kBinDrop{100.0f, 172.0f};
  static constexpr engine::Rect kBin{32.0f, 103.0f, 130.0f, 40.0f};
  static constexpr engine::Vec2 kTvAt{919.0f, 410.0f};
  static constexpr engine::Vec2 kPotAt{436.0f, 465.0f};
  static constexpr std::array<engine::Vec2, kLitter> kGarbageHomes{
      {{357, 76}, {135, 185}, {783, 191}, {630, 83}, {310, 223}, {33, 181}, {300, 155},
       {445, 265}, {529, 99}, {786, 115}}};
  static constexpr std::array<engine::Vec2, 2> kDustPoints{{{541, 264}, {191, 333}}};
  static constexpr std::array<engine::Vec2, 2> kWebPoints{{{448, 615}, {745, 379}}};
  static constexpr std::array<engine::Vec2, kChangeItems> kChangeItemPoints{
      {{436, 464}, {293, 380}, {312, 577}, {512, 132}}};
  static constexpr engine::Vec2 kThumbSpots[kChangeItems][kOptions] = {
      {{536, 633}, {536, 538}, {536, 444}, {536, 348}, {536, 254}},
      {{112, 262}, {204, 274}, {294, 288}, {385, 308}, {478, 321}},
      {{275, 685}, {196, 589}, {222, 484}, {336, 481}, {420, 594}},
      {{322, 60}, {420, 60}, {516, 60}, {611, 60}, {705, 60}},
  };
  static constexpr std::array<engine::Vec2, kPieces> kShadowPoints{
      {{450, 498}, {528, 496}, {449, 385}, {535, 386}, {445, 294}, {543, 294}}};
  static constexpr std::array<engine::Vec2, kPieces> kTrayPoints{
      {{267, 72}, {353, 72}, {458, 69}, {552, 73}, {655, 71}, {745, 69}}};
  // The held things from the finger.
  static constexpr engine::Vec2 kLitterAbove{0.0f, 110.0f};
  static constexpr engine::Vec2 kDusterPick{65.0f, -45.0f};
  static constexpr engine::Vec2 kDusterFrom{60.0f, -45.0f};
  static constexpr engine::Vec2 kDustCollider{40.0f, -45.0f};
  static constexpr engine::Vec2 kBroomFrom{-50.0f, 87.0f};
  static constexpr engine::Vec2 kWebCollider{-50.0f, 40.0f};

  LivingRoom();
  static engine::Scene* createScene();
  bool init() override;

  // ---- what tests read ----
  engine::Sprite* garbage(int i) const { return Garbage[size_t(i - 1)]; }
  engine::Sprite* dust(int i) const { return Dust_[size_t(i - 1)]; }
  engine::Sprite* web(int i) const { return Webs[size_t(i - 1)]; }
  engine::Sprite* pot() const { return Pot; }
  engine::Node* potPopup() const { return Pot_Popup; }
  engine::Sprite* panelPot(int i) const { return Panel_Pots[size_t(i - 1)]; }
  engine::Sprite* popupPot(int i) const { return Popup_Pots[size_t(i - 1)]; }
  engine::Sprite* cat() const { return Cat; }

 protected:
  void show_hand_hint(int task) override;
  void show_arrow_hint() override;
  void optionChosen(int category, int option) override;

 private:
  static const TouchRow kTouchRows[];
  static const HandHintRow<LivingRoom> kHandHints[];
  static const ArrowRow<LivingRoom> kArrows[];

  // ---- building ----
  void buildTools();
  void buildTargets();
  void buildPotPopup();

  // ---- touches ----
  void pickLitterOrTool(engine::Vec2 point);
  void pickPotPiece(engine::Vec2 point);
  void dragLitter(engine::Vec2 point);
  void dragDuster(engine::Vec2 point);
  void dragBroom(engine::Vec2 point);
  void dragPotPiece(engine::Vec2 point);

  void tapTool(int k, engine::Vec2 point);
  void openPotPopup();
  void showPieceState(int i);
  void buyTv(engine::Vec2 point);
  void switchTvOn(engine::Vec2 point);
  void returnLitter(engine::Vec2 point);
  void returnPiece(engine::Vec2 point);

  // ---- tasks ----
  void litterBinned();
  void Tool2_Action();
  void Tool3_Action();
  // A move of the rub bound at the pick over two patches (sparkling at `points`); after the
  // second, its end and then `next` once the tool is home.
  void rub(const std::array<engine::Vec2, 2>& points, engine::ParticleSystem* particles,
           void (LivingRoom::*next)());
  void rubbingDone(engine::ParticleSystem* particles, void (LivingRoom::*next)());
  void dustingDone();   // the duster hands over to the broom
  void cobwebsDone();   // the broom leaves; the pot's turn
  void pieceFits(int i);  // piece i on its outline
  void potMended();
  void paymentReceived() override;
  bool guardRuns() const { return !guardIdle(); }

  engine::Sprite* Room_Bg = nullptr;
  engine::Sprite* Mat = nullptr;
  engine::Sprite* Picture_Frame = nullptr;
  engine::Sprite* Pillow = nullptr;
  engine::Sprite* Table = nullptr;
  engine::Sprite* Tv = nullptr;
  engine::Sprite* Cat = nullptr;
  std::array<engine::Sprite*, kLitter> Garbage{};
  std::array<engine::Sprite*, 2> Dust_{};
  engine::ParticleSystem* Dust_Particles = nullptr;
  std::array<engine::Sprite*, 2> Webs{};
  engine::ParticleSystem* Web_Particles = nullptr;
  engine::Sprite* Pot = nullptr;
  engine::Node* Pot_Popup = nullptr;
  std::array<engine::Sprite*, kPieces> Pot_Shadows{};
  std::array<engine::Sprite*, kPieces> Panel_Pots{};
  std::array<engine::Sprite*, kPieces> Popup_Pots{};
  // The TV's turn: not yet (or done with), for sale, delivered and waiting to be switched on.
  enum TvState : int { TvIdle, TvForSale, TvDelivered };
  int tvState_ = TvIdle;
  common::DragGroup potPieces_;  // the pop-up's pieces carried to their outlines
  int Done_Count = 0;
  bool popupOpen_ = false;  // from the end of the pop-up's opening to the pot mended
};
