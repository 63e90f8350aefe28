#pragma once
// Wisperlane level 2: the bedroom, on the room template. After the story the child drops six
// pieces of litter into the dustbin, sprays and wipes three dusty panes, brushes five mud stains
// away, sweeps the spilled filling into the dustpan, refills and zips the torn bean-bag chair in
// its pop-up, buys a new lamp at the payment counter and switches it on, and restyles the chair,
// the stool, the mat and the bed sheet. Next (the coin overlay's) leads to room 3.
//
// Its states are members (the task, the lamp's turn, the chair's pop-up, the sweep); tags and
// opacities show them (see the marks below), and the litter's, panes' and thumbs' tags still
// carry theirs.
#include <array>
#include <span>

#include "wisperlane/RoomParts.h"
#include "wisperlane/RoomTemplate.h"

class BedRoomCleaning : public wisperlane::RoomTemplate {
 public:
  // Current_Tool: the task.
  enum Task : int {
    Litter = 1,    // litter into the dustbin
    Spray = 2,     // the glass cleaner on the three panes
    Hanky = 3,     // the panes wiped
    Brush = 4,     // the mud stains brushed
    Broom = 5,     // the filling swept
    Filling = 6,   // the chair refilled and zipped
    LampTask = 7,  // the lamp bought and switched on
  };
  // The lamp's turn (lampState_): locked until the chair is mended, then for sale, then paid for
  // and put up, then lit.
  enum LampState : int { LampLocked, LampForSale, LampPaid, LampLit };
  // Marks shown in tags and opacities (the lamp's, the chair's and the filling's written from
  // their states, never read back).
  enum BedroomMark : int {
    Dusty = 1,         // a pane
    Sprayed = 2,
    Clean = 3,
    LampBought = 10,   // the lamp's tag once paid
    LampOn = 11,
    ChairOpened = 254, // the chair's opacity from the tap that opens the pop-up
    Untouched = 255,   // the chair, the lamp and the filling before their turn
    LampTapped = 254,  // the lamp's opacity once tapped for the shop
    Swept = 254,       // the filling's once the broom has run
    PaneSprayed = 150, // a pane's opacity once sprayed
  };
  static constexpr int kTools = 6;
  static constexpr int kLitter = 6;
  static constexpr int kPanes = 3;
  static constexpr int kStains = 5;
  static constexpr int kFilling = 4;
  static constexpr int kCoinsToGive = 30;

  static constexpr std::array<engine::Vec2, kTools> kToolHomes{{{89.81f, 79.87f},
                                                                {99.79f, 110.0f},
                                                                {115.91f, 90.11f},
                                                                {82.13f, 110.0f},
                                                                {120.0f, 230.0f},
                                                                {518.31f, 135.6f}}};
  static constexpr std::array<engine::Vec2, kLitter> kGarbageHomes{{{543.55f, 404.4f},
                                                                    {207.32f, 186.0f},
                                                                    {458.82f, 103.2f},
                                                                    {830.2f, 206.4f},
                                                                    {740.06f, 394.8f},
                                                                    {671.55f, 412.8f}}};
  static constexpr std::array<engine::Vec2, kPanes> kGlassPoints{
      {{419.67f, 608.22f}, {853.63f, 612.0f}, {254.2f, 576.0f}}};
  static constexpr std::array<engine::Vec2, kStains> kMudPoints{{{925.75f, 645.6f},
                                                                 {550.76f, 572.4f},
                                                                 {277.63f, 108.0f},
                                                                 {573.3f, 116.4f},
                                                                 {174.87f, 336.0f}}};
  static constexpr std::array<engine::Vec2, kFilling> kThermocolPoints{
      {{911.32f, 86.4f}, {905.92f, 277.2f}, {894.2f, 235.2f}, {887.89f, 171.6f}}};
  static constexpr std::array<engine::Vec2, kCategories> kChangeItemPoints{
      {{799.55f, 231.6f}, {170.37f, 290.4f}, {365.07f, 210.0f}, {606.65f, 374.4f}}};
  static constexpr engine::Vec2 kThumbSpots[kCategories][kOptions] = {
      {{976.23f, 483.6f}, {976.23f, 386.5f}, {976.23f, 290.0f}, {976.23f, 194.0f},
       {976.23f, 97.2f}},
      {{48.68f, 537.0f}, {48.68f, 440.0f}, {48.68f, 343.0f}, {48.68f, 246.0f}, {48.68f, 149.0f}},
      {{389.0f, 376.0f}, {481.0f, 356.0f}, {573.0f, 336.0f}, {665.0f, 316.0f}, {757.0f, 296.0f}},
      {{307.0f, 447.0f}, {399.0f, 467.0f}, {491.0f, 487.0f}, {583.0f, 507.0f}, {675.0f, 527.0f}},
  };
  static constexpr engine::Rect kDustbinMouth{32.0f, 103.0f, 130.0f, 40.0f};
  static constexpr engine::Vec2 kBinPoint{89.81f, 134.14f};
  static constexpr engine::Vec2 kDropAt{100.0f, 172.0f};
  static constexpr engine::Vec2 kChainAt{628.28f, 544.8f};
  static constexpr engine::Vec2 kLampAt{596.73f, 478.8f};
  // Where each held thing stands from the finger, and its collider from the thing.
  static constexpr engine::Vec2 kLitterAbove{0.0f, 110.0f};
  static constexpr engine::Vec2 kSprayFrom{0.0f, 45.0f}, kSprayDot{-60.0f, 85.0f};
  static constexpr engine::Vec2 kHankyFrom{0.0f, 45.0f}, kHankyDot{-10.0f, 40.0f};
  static constexpr engine::Vec2 kBrushFrom{60.0f, -45.0f}, kBrushDot{40.0f, -45.0f};
  static constexpr engine::Vec2 kBroomFrom{75.0f, -140.0f}, kBroomDot{-10.0f, -210.0f};

  struct RubTask;  // one rubbing task's values (the table in the .cpp)

  static engine::Scene* createScene();
  BedRoomCleaning();
  bool init() override;

  // ---- the task steps ----
  void Tool2_Action();
  void Tool3_Action();
  void Tool4_Action();
  void Tool5_Action();
  void Tool6_Action();

  // ---- what tests read ----
  engine::Sprite* garbage(int i) const { return Garbage[size_t(i)]; }
  engine::Sprite* glass(int i) const { return Glass_Dust[size_t(i)]; }
  engine::Sprite* mud(int i) const { return Mud[size_t(i)]; }
  engine::Sprite* thermocol(int i) const { return Thermocol[size_t(i)]; }
  engine::Sprite* chair() const { return Chair; }
  engine::Sprite* lamp() const { return Lamp; }
  engine::Node* chairPopup() const { return Chair_Popup; }
  engine::Sprite* furniture(int c) const;
  int doneCount() const { return Done_Count; }

 protected:
  void show_hand_hint(int k) override;
  void show_arrow_hint() override;
  void optionChosen(int category, int option) override;

 private:
  static const TouchRow kTouchRows[];

  // ---- hints ----
  struct PatchHint {
    int task;
    std::span<engine::Sprite* const> (BedRoomCleaning::*patches)() const;
    std::span<const engine::Vec2> points;
    int doneOpacity;
  };
  static const PatchHint kPatchHints[];
  static const HandHintRow<BedRoomCleaning> kHandHints[];
  static const ArrowRow<BedRoomCleaning> kArrows[];
  std::span<engine::Sprite* const> panes() const;
  std::span<engine::Sprite* const> stains() const;
  std::span<engine::Sprite* const> filling() const;
  // A patch task's hint: the hand from its tool to its first patch, the arrow at the first left.
  Way toolToFirstPatch(int task) const;
  Place firstPatchLeft(int task) const;

  // A tool thumb's pick: where its in-use sprite stands (from the finger, or a place of its
  // own), and what the tool brings with it.
  struct ToolPick {
    int tool;
    engine::Vec2 held;
    bool fromFinger;
    void (BedRoomCleaning::*brings)();
  };
  static const ToolPick kToolPicks[];
  void widenCollider();
  void bringDustpan();

  // ---- building ----
  void buildRoom();
  void buildTools();
  void buildDirt();
  void buildPopup();

  // ---- touches, in the handlers' order ----
  void pickLitterOrTool(engine::Vec2 point);
  void tapChair(engine::Vec2 point);
  void pickBag(engine::Vec2 point);
  void closeZip(engine::Vec2 point);
  void buyLamp(engine::Vec2 point);
  void switchLampOn(engine::Vec2 point);
  void dragLitter(engine::Vec2 point);
  void dragSpray(engine::Vec2 point);
  void dragHanky(engine::Vec2 point);
  void dragBrush(engine::Vec2 point);
  void dragBroom(engine::Vec2 point);
  void dragBag(engine::Vec2 point);
  void returnLitter(engine::Vec2 point);

  void pickToolThumb(int k, engine::Vec2 point);
  void litterBinned();
  static const RubTask kRubTasks[];
  void rub(const RubTask& task);
  void rubbingDone(int k, engine::ParticleSystem* particles);
  void paymentReceived() override;
  void markLamp(int state);  // lampState_, with the lamp's tag and opacity

  engine::Sprite* Room_Bg = nullptr;
  engine::Sprite* Light_Down = nullptr;
  engine::Sprite* Light_Up = nullptr;
  engine::Sprite* Lamp_Cord = nullptr;
  engine::Sprite* Lamp = nullptr;
  engine::Sprite* Stool = nullptr;
  engine::Sprite* Bed_Sheet = nullptr;
  engine::Sprite* Mat = nullptr;
  engine::Sprite* Chair = nullptr;
  engine::Sprite* Dustpan = nullptr;
  engine::Sprite* Dustpan_Beans = nullptr;
  engine::ParticleSystem* Spray_Particles = nullptr;
  engine::ParticleSystem* Dust_Particles = nullptr;
  engine::Node* Chair_Popup = nullptr;
  engine::Sprite* Popup_Chair = nullptr;
  engine::Sprite* Popup_Chain = nullptr;
  engine::Sprite* Popup_Pour = nullptr;
  std::array<engine::Sprite*, kFilling + 1> Thermocol{};
  std::array<engine::Sprite*, kLitter + 1> Garbage{};
  std::array<engine::Sprite*, kPanes + 1> Glass_Dust{};
  std::array<engine::Sprite*, kStains + 1> Mud{};

  int lampState_ = LampLocked;
  bool chairOpened_ = false;  // its pop-up asked for (the chair at ChairOpened)
  bool popupOpen_ = false;    // from the end of the pop-up's opening to the start of its closing
  // The chair's zip: open until the filling is in, then waiting for its tap, then closed.
  enum ZipState : int { ZipOpen, ZipWaits, ZipClosed };
  int zipState_ = ZipOpen;
  bool fillingSwept_ = false;  // the broom has run (the first filling at Swept)
  int Done_Count = 0;
};
