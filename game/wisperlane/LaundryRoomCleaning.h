#pragma once
// Wisperlane level 5: the laundry, on the room template. After the story the child puts six dirty
// clothes from the floor into a small basket, mops four water patches, throws the liquid bottle
// into the dustbin, brushes two stains away, glues the cracked laundry basket in its pop-up, buys
// a washing machine at the payment counter, washes the clothes (door, clothes in, door, powder box,
// detergent, powder box, on, off, door, clothes out), hangs them on the line and restyles four
// decorations. Next (the coin overlay's) leads to the loading screen and room 6.
//
// One stage number (the layer's step) drives the three touch handlers; each handler looks at it
// once a touch phase, as a switch would. Node tags, opacities and rotations carry the marks below.
#include <array>
#include <functional>

#include "wisperlane/RoomTemplate.h"

class LaundryRoomCleaning : public wisperlane::RoomTemplate {
 public:
  // The stage number (`Tool_State`).
  enum Stage : int {
    FloorClothWaits = 0,     // a tap on a floor cloth
    FloorClothHeld = 1,      // dragged to the small basket
    MopWaits = 2,            // a cloth just dropped in; after the sixth, the mop's tap
    Mopping = 3,             // the four water patches
    BottleWaits = 4,
    BottleHeld = 5,          // dragged to the dustbin
    BrushWaits = 6,
    Brushing = 7,            // the two stains
    CrackedBasketWaits = 8,
    GumToolWaits = 9,        // the basket's pop-up open
    GumToolHeld = 10,        // dragged to the crack
    Gluing = 11,             // the crack glued, then the machine bought
    MachineDoorWaits = 12,
    LoadingDrum = 13,        // basket clothes into the drum
    ClothInDrum = 14,        // a cloth just in; after the sixth, the open door's tap
    PowderBoxWaits = 15,
    DetergentWaits = 16,
    DetergentHeld = 17,      // dragged to the powder box
    PowderBoxCloses = 18,
    OnSwitchWaits = 19,
    Washing = 20,            // the off switch offered after 5 s
    WashedDoorWaits = 21,
    UnloadingDrum = 22,      // clean clothes into the basket
    Hanging = 23,            // a cloth just out; after the sixth, clothes onto the line
    Hung = 24,               // a cloth just hung; after the sixth, only the change panel answers
  };
  // The task (`Hint_Step`): the arrow at a pick, and which tool goes out and comes in.
  enum Task : int {
    ClothesTask = 1,
    MopTask = 2,
    BottleTask = 3,
    BrushTask = 4,
    BasketTapTask = 5,  // the cracked basket tapped open
    GumTask = 6,
    LoadingTask = 7,
    DetergentTask = 9,
    UnloadingTask = 10,
  };
  // The hand hints (the same numbers as the tasks up to 7, one less from the detergent on).
  enum HandHint : int {
    ClothesHint = 1,
    MopHint = 2,
    BottleHint = 3,
    BrushHint = 4,
    BasketTapHint = 5,  // the tap on the cracked basket
    GumHint = 6,
    IntoDrumHint = 7,
    DetergentHint = 8,
    OutOfDrumHint = 9,
    OntoLineHint = 10,
  };
  // A floor cloth's state (floorClothState).
  enum Mark : int {
    OnFloor = Free,
    InSmallBasket = 10,
  };
  // A basket or clean cloth's state in its group (waiting, held, placed), shown as its opacity
  // (written by markCloth, never read back).
  static constexpr uint8_t kClothFree = 255, kClothPicked = 254, kClothPlaced = 253;
  static constexpr float kPatchFinished = 1.0f;  // a done patch's or stain's rotation (shown only)

  static constexpr int kCoinsToGive = 60;
  static constexpr int kClothes = 6;
  static constexpr int kPatches = 4;
  static constexpr int kStains = 2;
  static constexpr int kClips = 12;
  static constexpr int kRubStep = 2;
  static constexpr int kRubFloor = 25;  // a patch rubbed while its opacity is this or more
  static constexpr float kMopBarStep = 0.217375f;
  static constexpr float kBrushBarStep = 0.43475f;

  // Tools 1..4: small basket, mop, dustbin, brush.
  static constexpr std::array<engine::Vec2, 4> kToolHomes{
      {{147.83f, 75.6f}, {114.48f, 238.8f}, {132.51f, 79.2f}, {132.51f, 79.2f}}};
  static constexpr engine::Vec2 kGumToolHome{727.44f, 259.2f};
  static constexpr std::array<engine::Vec2, kClothes> kBasketDropPoints{
      {{100.056168f, 141.600204f}, {204.619598f, 129.600204f}, {191.999878f, 141.600204f},
       {122.5914f, 142.800186f}, {187.492828f, 135.60022f}, {134.309738f, 140.400177f}}};
  static constexpr std::array<engine::Vec2, kClothes> kFloorClothPoints{
      {{241.58f, 199.2f}, {365.07f, 168.0f}, {441.69f, 62.4f}, {601.24f, 61.2f}, {502.08f, 201.6f},
       {765.0f, 212.4f}}};
  static constexpr std::array<engine::Vec2, kPatches> kWaterPoints{
      {{568.79f, 171.6f}, {547.15f, 61.2f}, {295.66f, 80.4f}, {305.58f, 165.6f}}};
  static constexpr std::array<engine::Vec2, kStains> kStainPoints{
      {{676.96f, 216.0f}, {676.06f, 328.8f}}};
  static constexpr std::array<engine::Vec2, kClothes> kBasketClothPoints{
      {{433.58f, 112.8f}, {561.58f, 133.2f}, {555.27f, 124.8f}, {472.34f, 139.2f},
       {563.38f, 134.4f}, {467.83f, 127.2f}}};
  static constexpr std::array<engine::Vec2, kCategories> kChangeItemPoints{
      {{254.197113f, 634.800415f}, {739.154968f, 654.000427f}, {788.73f, 68.4f},
       {524.61969f, 459.600372f}}};
  static constexpr engine::Vec2 kThumbSpots[kCategories][kOptions] = {
      {{151.081726f, 526.203186f}, {231.818726f, 432.465607f}, {341.332489f, 436.726807f},
       {376.505493f, 548.572266f}, {359.718201f, 648.699707f}},
      {{486.760559f, 570.000427f}, {586.760559f, 550.000427f}, {686.760559f, 530.000427f},
       {786.760559f, 550.000427f}, {886.760559f, 570.000427f}},
      {{591.323975f, 69.600182f}, {553.464844f, 178.800201f}, {660.732483f, 246.000259f},
       {778.816956f, 260.400223f}, {890.591675f, 220.800217f}},
      {{544.676147f, 580.800415f}, {444.61969f, 553.200378f}, {388.732361f, 447.600372f},
       {442.816895f, 338.400299f}, {542.873291f, 301.200256f}},
  };
  static constexpr std::array<engine::Vec2, kClothes> kShadowPoints{
      {{932.056519f, 614.400452f}, {855.436768f, 601.200378f}, {772.507141f, 597.600403f},
       {603.943665f, 596.400391f}, {517.408447f, 609.600403f}, {680.563416f, 595.200378f}}};
  static constexpr std::array<engine::Vec2, kClothes> kMachineClothPoints{
      {{126.197014f, 184.800201f}, {117.182953f, 147.600204f}, {129.802628f, 158.400192f},
       {117.182953f, 153.600204f}, {140.619553f, 154.800201f}, {127.99984f, 148.800201f}}};
  static constexpr engine::Vec2 kMachineAt{296.56f, 170.4f};
  static constexpr engine::Vec2 kLaundryBasketIn{497.58f, 72.0f};
  // Drop targets, in layer space (lower-left corner and size).
  static constexpr engine::Rect kSmallBasketMouth{150.54f, 150.0f, 2.0f, 2.0f};
  static constexpr engine::Rect kDustbinMouth{138.82f, 140.4f, 2.0f, 2.0f};
  static constexpr engine::Rect kCrack{407.44f, 300.0f, 2.0f, 2.0f};
  static constexpr engine::Rect kDrumOpening{290.253418f, 320.400299f, 10.0f, 4.0f};
  static constexpr engine::Rect kLaundryBasketMouth{502.084503f, 156.000229f, 10.0f, 4.0f};
  // Where the held things stand from the finger.
  static constexpr engine::Vec2 kMopDotFromFinger{15.0f, -200.0f};
  static constexpr engine::Vec2 kBrushFromFinger{60.0f, -45.0f};
  static constexpr engine::Vec2 kDotFromBrush{40.0f, -45.0f};
  static constexpr engine::Vec2 kBottleAboveFinger{0.0f, 50.0f};
  static constexpr engine::Vec2 kGumFromFinger{-60.0f, 20.0f};
  static constexpr engine::Vec2 kDotFromGum{-40.0f, 30.0f};
  static constexpr engine::Vec2 kClothAboveFinger{0.0f, 20.0f};
  static constexpr engine::Vec2 kDrumPickHome{280.337952f, 339.600311f};

  LaundryRoomCleaning();
  static engine::Scene* createScene();
  bool init() override;

  // Clears the touch lock; a release schedules it once, 0.2 s on.
  void TouchMethod(float);
  void Enter_Tool(int k, float delay) override;
  void Exit_Tool(int k, float delay) override;

 private:
  // A task's tool: its sprites that slide, or its own way in and out (the small basket's; the
  // cracked basket's tap, where nothing slides).
  struct ToolSlide {
    int task;
    std::array<engine::Sprite* LaundryRoomCleaning::*, 2> sprites;
    void (LaundryRoomCleaning::*enters)(float delay) = nullptr;
    void (LaundryRoomCleaning::*exits)(float delay) = nullptr;
  };
  static const ToolSlide kToolSlides[];
  static const ToolSlide* toolSlide(int task);
  engine::ActionPtr toolArrives(int task);
  void enterBasket(float delay);
  void exitBasket(float delay);
  void awaitBasketTap(float delay);

 public:

  // ---- what tests read ----
  int toolState() const { return step_; }
  int doneCount() const { return Done_Count; }
  engine::Sprite* floorCloth(int i) const { return Floor_Clothes[size_t(i)]; }
  int floorClothState(int i) const {
    return floorClothes_.placedOrRetaken(size_t(i - 1)) ? InSmallBasket : OnFloor;
  }
  engine::Sprite* water(int i) const { return Floor_Water[size_t(i)]; }
  engine::Sprite* stain(int i) const { return Liquid_Stains[size_t(i)]; }
  engine::Sprite* basketCloth(int i) const { return Basket_Clothes[size_t(i)]; }
  engine::Sprite* machineCloth(int i) const { return Machine_Clothes[size_t(i)]; }
  engine::Sprite* cleanCloth(int i) const { return Clean_Clothes[size_t(i)]; }
  engine::Sprite* hangingCloth(int i) const { return Hanging_Clothes[size_t(i)]; }
  engine::Sprite* shadow(int i) const { return Hanger_Shadows[size_t(i)]; }
  engine::Sprite* changeDefault(int c) const { return Change_Defaults[size_t(c)]; }
  engine::Sprite* smallBasket() const { return Small_Basket; }
  engine::Sprite* bottle() const { return Liquid_Bottle; }
  engine::Node* basketPopup() const { return Basket_Popup; }
  engine::ProgressTimer* gumFill() const { return Gum_Fill; }
  engine::Sprite* machine() const { return Washing_Machine; }
  engine::Sprite* doorClosed() const { return Machine_Door_Closed; }
  engine::Sprite* doorOpen() const { return Machine_Door_Open; }
  engine::Sprite* onHit() const { return On_Hit; }
  engine::Sprite* offHit() const { return Off_Hit; }
  engine::Sprite* powderBox() const { return Powder_Box_Open; }
  engine::Sprite* laundryBasket() const { return Laundry_Basket; }

 protected:
  void show_hand_hint(int task) override;
  void show_arrow_hint() override;
  void optionChosen(int category, int option) override;

 private:
  static const TouchRow kTouchRows[];
  // ---- hints: a row per hand hint and per task's arrow ----
  static const HandHintRow<LaundryRoomCleaning> kHandHints[];
  static const ArrowRow<LaundryRoomCleaning> kArrows[];
  coin_panal* coin() const { return overlays_.coin; }
  // The touch in the washing machine's own space (it shakes while it washes).
  engine::Vec2 inMachine(engine::Vec2 point) const;
  bool tapsNode(const engine::Node* node) const;
  void busyAt(int stage);
  void sparkle(engine::Vec2 at, float delay);
  void award(engine::Vec2 from);
  void stopLoopSound();
  // A tap's follow-up on a node: `first` s, the sparkle where the touch stands then, `second` s,
  // then `done` and the lock freed.
  void tapSequence(engine::Node* on, float first, float second, std::function<void()> done);

  // ---- building ----
  void buildDecorations();
  void buildMachine();
  void buildClothes();
  void buildFloor();
  void buildTools();
  void buildBasketPopup();
  void buildChangeItems();

  // ---- touch began, in the handler's order ----
  void rememberTouch(engine::Vec2 point);
  void pickFloorCloth(engine::Vec2 point);
  void openBasketPopup(engine::Vec2 point);
  void openMachineDoor(engine::Vec2 point);
  void pickBasketCloth(engine::Vec2 point);
  void closeMachineDoor(engine::Vec2 point);
  void openPowderBox(engine::Vec2 point);
  void closePowderBox(engine::Vec2 point);
  void switchOn(engine::Vec2 point);
  void switchOff(engine::Vec2 point);
  void openWashedDoor(engine::Vec2 point);
  void pickDrumCloth(engine::Vec2 point);
  void pickCleanCloth(engine::Vec2 point);
  // The carried things (HeldThing rows): the mop, the bottle, the brush, the gum tool and the
  // detergent, each over the stage number.
  struct HeldThing;
  static const HeldThing kHeldThings[];
  void bindHeldThings();
  void showDustbinFront();

  // ---- touch moved ----
  void dragFloorCloth(engine::Vec2 point);
  void mop(engine::Vec2 point);
  void dropBottle(engine::Vec2 point);
  void brush(engine::Vec2 point);
  void glueCrack(engine::Vec2 point);
  void dragClothToDrum(engine::Vec2 point);
  // The basket cloth in hand into `mouth`.
  void dragBasketCloth(engine::Vec2 point, const engine::Rect& mouth,
                       void (LaundryRoomCleaning::*in)(size_t));
  void pourDetergent(engine::Vec2 point);
  void dragClothToBasket(engine::Vec2 point);
  void dragClothToLine(engine::Vec2 point);

  // ---- touch ended (a cancelled touch ends the same way) ----
  void returnFloorCloth(engine::Vec2 point);
  void returnBasketCloth(engine::Vec2 point);
  void returnDrumCloth(engine::Vec2 point);
  void returnHangingCloth(engine::Vec2 point);
  // The common end of a return: the loop stopped, the arrow hidden, the lock freed in 0.2 s.
  void released();
  // The stage stepped back, the item home in `seconds`, then its task's hand hint again.
  void sendBack(engine::Node* item, int stage, int hint, float seconds);

  // ---- drops and stage ends ----
  void floorClothIn(size_t i);
  void floorClothLanded();
  void bottleIn();
  void gumOnCrack();
  engine::ActionPtr gumMendsBasket();
  // The mop's or the brush's rub over Mop_Dot, bound as tool k comes in (paced by the tool).
  void bindToolRub(int k);
  // A patch the rub wiped: turned finished and sparkled. The patches wiped so far.
  int patchWiped(size_t patch);
  void rubbingDone(int next, engine::Sprite* tool, engine::ParticleSystem* particles);
  void markCloth(const common::DragGroup& clothes, size_t k);
  void clothArrives(int step, common::DragGroup& clothes, size_t k, bool hidden);
  void clothInDrum(size_t k);
  void detergentIn();
  void clothInBasket(size_t k);
  void clothHung(size_t k);
  void paymentReceived() override;

  engine::Sprite* Room_Bg = nullptr;
  std::array<engine::Sprite*, kCategories + 1> Change_Defaults{};
  std::array<engine::Vec2, kClothes + 1> Basket_Drop_Points{};
  std::array<engine::Sprite*, kClothes + 1> Hanger_Shadows{};
  std::array<engine::Sprite*, kClips + 1> Line_Clips{};
  engine::Sprite* Detergent_Packet = nullptr;
  engine::ParticleSystem* Detergent_Bubbles = nullptr;
  engine::ParticleSystem* Powder_Particles = nullptr;
  engine::Sprite* Washing_Machine = nullptr;
  std::array<engine::Sprite*, kClothes + 1> Machine_Clothes{};
  engine::Sprite* Machine_Door_Closed = nullptr;
  engine::Sprite* Machine_Door_Open = nullptr;
  engine::Sprite* Machine_On = nullptr;
  engine::Sprite* Machine_Off = nullptr;
  engine::Sprite* On_Hit = nullptr;
  engine::Sprite* Off_Hit = nullptr;
  engine::Sprite* Powder_Box_Open = nullptr;
  engine::Sprite* Laundry_Basket = nullptr;
  engine::Sprite* Laundry_Basket_Front = nullptr;
  std::array<engine::Vec2, kClothes + 1> Basket_Cloth_Points{};
  std::array<engine::Sprite*, kClothes + 1> Basket_Clothes{};
  std::array<engine::Sprite*, kClothes + 1> Clean_Clothes{};
  // From 0: into the drum and out to the basket; onto the line (the hanging cloth carried, its
  // shadow shown meanwhile).
  common::DragGroup basketClothes_, cleanClothes_;
  std::array<engine::Sprite*, kClothes + 1> Hanging_Clothes{};
  std::array<engine::Vec2, kStains + 1> Stain_Points{};
  std::array<engine::Sprite*, kStains + 1> Liquid_Stains{};
  std::array<engine::Vec2, kPatches + 1> Water_Points{};
  std::array<engine::Sprite*, kPatches + 1> Floor_Water{};
  std::array<engine::Vec2, kClothes + 1> Floor_Cloth_Points{};
  std::array<engine::Sprite*, kClothes + 1> Floor_Clothes{};
  common::DragGroup floorClothes_;  // from 0; one in the small basket may be taken again
  engine::Sprite* Liquid_Bottle = nullptr;
  engine::Sprite* Small_Basket = nullptr;
  engine::Sprite* Small_Basket_Front = nullptr;
  engine::Sprite* Mop = nullptr;
  engine::ParticleSystem* Mop_Water_Particles = nullptr;
  engine::Sprite* Dustbin_Back = nullptr;
  engine::Sprite* Dustbin_Front = nullptr;
  engine::Sprite* Brush = nullptr;
  engine::ParticleSystem* Brush_Water_Particles = nullptr;
  engine::Node* Basket_Popup = nullptr;
  engine::Sprite* Popup_Shade = nullptr;
  engine::Sprite* Popup_Crack = nullptr;
  engine::Sprite* Gum_Tool = nullptr;
  engine::ProgressTimer* Gum_Fill = nullptr;
  engine::Sprite* Mop_Dot = nullptr;
  common::HeldTool mop_, bottle_, brush_, gum_, detergent_;

  int Hint_Step = 0;
  int Done_Count = 0;
  engine::Vec2 Pick_Home{};
  engine::Vec2 Touch_Point{};
  int Loop_Sound_Id = 0;
};
