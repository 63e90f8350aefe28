#pragma once
// Rumplebee level 3, scene 2: the messy table. Five dusts into the dustbin, five dishes into the
// basket, four small stains sprayed, one large stain rubbed with the sponge and one with the
// towel, the old cloth tapped away and the new one tapped on; then the sandwich scene.
#include "common/DragGroup.h"
#include "rumplebee/BreadJamFrame.h"

class Bread_Jam_View : public BreadJamScene {
 public:
  // The step number: the stage and its sub-step.
  enum Step : int {
    DustsWaiting = 0,
    DustHeld = 1,
    DustDropping = 2,
    DishesWaiting = 3,  // once the basket has arrived
    DishHeld = 4,
    DishFlying = 5,
    BasketLeaving = 6,
    SprayComing = 7,
    SprayWaiting = 8,
    SprayHeld = 9,
    StainSprayed = 10,
    SprayLeaving = 11,
    SprayBarLeaving = 12,
    SpongeComing = 13,
    SpongeWaiting = 14,
    SpongeHeld = 15,
    SpongeStainClean = 16,
    SpongeLeaving = 17,
    SpongeBarLeaving = 18,
    TowelComing = 19,
    TowelWaiting = 20,
    TowelHeld = 21,
    TowelStainClean = 22,
    TowelLeaving = 23,
    TowelBarLeaving = 24,
    OldClothWaiting = 25,
    OldClothSliding = 26,
    NewClothWaiting = 27,
    NewClothSpreading = 28,
    Finish = 29,
    Sandwich = 30,
  };
  // How a dust, a dish or a spray stain shows that it is cleared (its opacity), and the basket
  // that it has arrived; the states themselves are the members below (the stains': the spray's).
  enum Mark : int { Waiting = 255, Done = 254 };
  static constexpr int kWipedAway = 0;  // a large stain's opacity once rubbed clean

  static constexpr int kDusts = 5;
  static constexpr int kDishes = 5;
  static constexpr int kStains = 4;
  // The clips of sound_manage by their code.
  enum SoundCode : int {
    NoClip = 0,
    BackToPlaceClip = 1,
    FlyInClip = 2,
    DishesClip = 3,
    SelectedClip = 4,
  };

  static constexpr float kBarPerStain = 25.0f;
  static constexpr float kCueEvery = 4.0f;  // effect_random's period while a stage waits
  static constexpr int kRubEnd = 15;  // the stage ends the first time the stain is at or below

  static constexpr engine::Vec2 kDustAt[kDusts] = {
      {618.37f, 318.0f}, {647.21f, 246.0f}, {377.69f, 308.4f}, {791.44f, 266.4f},
      {471.44f, 246.0f}};
  static constexpr engine::Vec2 kDishAt[kDishes] = {
      {431.77f, 300.0f}, {495.77f, 277.2f}, {530.03f, 288.0f}, {603.04f, 252.0f},
      {699.49f, 273.6f}};
  static constexpr engine::Vec2 kStainAt[kStains] = {
      {343.44f, 286.8f}, {576.9f, 291.6f}, {699.49f, 312.0f}, {743.66f, 240.0f}};
  static constexpr engine::Vec2 kSpongeStainAt{637.3f, 240.0f};
  static constexpr engine::Vec2 kTowelStainAt{585.92f, 273.6f};
  static constexpr engine::Vec2 kHitAt{95.55f, 187.2f};
  static constexpr engine::Vec2 kToolWaits{100.0f, 120.0f};
  static constexpr engine::Vec2 kOldClothAt{575.1f, 138.0f};
  // The working point of a held tool, from the touch point (one design unit is taken off first).
  static constexpr engine::Vec2 kSprayTip{-21.0f, 79.0f};
  static constexpr engine::Vec2 kSpongeFace{-21.0f, 19.0f};
  static constexpr engine::Vec2 kTowelFace{9.0f, 29.0f};

  static engine::Scene* createScene();
  bool init() override;

  // ---- scheduled members (the trace names them) ----
  void effect_random(float);
  void tool_hand(float);
  void tool_completed(float);

  int stageCount() const { return stage_count; }
  int basketCount() const { return basket_count; }
  engine::Sprite* dust(int k) const { return dusts[k]; }
  engine::Sprite* dish(int k) const { return table_dishes[k]; }
  engine::Sprite* stain(int k) const { return spray_stains[k]; }
  engine::Sprite* stainHand(int k) const { return stain_hands[k].node(); }
  engine::Sprite* spongeStain() const { return sponge_stain; }
  engine::Sprite* basketSprite() const { return basket; }
  engine::Sprite* sprayBottle() const { return spray; }
  engine::Sprite* newCloth() const { return new_cloth; }

 private:
  // A waiting step's cue: a tool that wiggles, or a group whose first waiting thing jumps.
  struct CueRow {
    int step;
    engine::Sprite* Bread_Jam_View::*wiggles;
    common::DragGroup Bread_Jam_View::*jumps;
  };

  static const TouchRow kTouchRows[];
  static const CueRow kCues[];

  void buildTable();
  void buildTools();
  void bindTools();
  void buildStages() override;

  // ---- touches ----
  void pickDust(engine::Vec2 point);
  void pickDish(engine::Vec2 point);
  void tapOldCloth(engine::Vec2 point);
  void tapNewCloth(engine::Vec2 point);
  void dragDust(engine::Vec2 point);
  void dragDish(engine::Vec2 point);
  void sprayStains(engine::Vec2 point);
  void rubWithSponge(engine::Vec2 point);
  void rubWithTowel(engine::Vec2 point);
  void releaseDust(engine::Vec2);
  void releaseDish(engine::Vec2);
  void binDust(engine::Node* dust);
  void basketDish(engine::Node* dish);

  // ---- the stages ----
  engine::ActionPtr completed();  // the sequencer, by an action
  bool countDone(int waiting, int of);
  void dustInBin();
  void restartCue();
  void backThenFlyInClips();
  void dishInBasket();
  void stainGone();
  void showOldClothHint();
  void finish();
  void toSandwich();

  // ---- the shared rules ----
  void pickObject(common::DragGroup& group, engine::Vec2 point, int heldStep);
  void sendBack(engine::ActionPtr turn, int waitingStep);
  void sprayStain(int k);
  bool rubStain();
  void showStainHands();
  void startRub(const char* clip, engine::Sprite* stain, const engine::Vec2 (&path)[4],
                float hitScale);
  void releaseRub();
  void stainRubbedAway(engine::Sprite* stain, int cleanStep, float praiseAfter);
  common::NodeMove toolIn(engine::Sprite* tool);
  common::NodeMove toolOut(engine::Sprite* tool);
  common::NodeMove newClothToCorner();
  static void bob(common::HintHand& hand, bool shown);
  void hideAndParkHand();
  void bobHandAt(engine::Vec2 at);
  static void jumpInPlace(engine::Node* object);

  engine::Vec2 saved_start;  // where the held dust or dish was picked
  int stage_count = 0;
  int basket_count = 0;
  engine::Vec2 sprayed_stain_point;
  bool basket_in = false;  // the dishes answer once it has arrived

  engine::Sprite* bg = nullptr;
  engine::Sprite* chairs[2] = {};
  engine::Sprite* table = nullptr;
  engine::Sprite* old_cloth = nullptr;
  engine::Sprite* new_cloth = nullptr;
  engine::Sprite* towel_stain = nullptr;
  engine::Sprite* spray_stains[kStains] = {};
  engine::Sprite* sponge_stain = nullptr;
  engine::Sprite* table_dishes[kDishes] = {};
  engine::Sprite* dusts[kDusts] = {};
  // Each held from its pick until it lands home again, so a touch during its way home takes it.
  common::DragGroup dust_group_, dish_group_;
  engine::Sprite* dustbin = nullptr;
  engine::Sprite* basket = nullptr;
  engine::Sprite* basket_dishes[kDishes] = {};
  engine::Sprite* basket_front = nullptr;
  common::HintHand stain_hands[kStains];
  engine::Sprite* spray = nullptr;
  engine::ParticleSystem* foam = nullptr;
  engine::Sprite* sponge = nullptr;
  engine::Sprite* towel = nullptr;
  common::HintHand bin_hand;
  engine::Sprite* hit = nullptr;
  common::HeldTool spray_tool_, sponge_tool_, towel_tool_;
  common::RubStage stain_rub_;  // the held tool's large stain, rubbed away under its working point
  common::RubStage sprays_;     // the small stains, each sprayed once
};
