#pragma once
// Rumplebee level 3, scene 3, the world's last: the sandwich. One tool at a time the child slices
// the loaf, trims four crusts, butters the slice, chooses and spreads a spread, lays the top slice
// and draws a face with sauce; a finish burst ends it. There is no Next: the child leaves home.
#include "rumplebee/BreadJamFrame.h"

class bread_jam_view2 : public BreadJamScene {
 public:
  // The step number: stages run by come_object, and the waiting / held values of the child's steps.
  enum Step : int {
    LoafComing = 0,
    SliceKnifeComing = 1,
    SliceKnifeWaiting = 2,
    SliceKnifeHeld = 3,
    SliceDone = 4,
    LoafFading = 5,
    DishComing = 6,
    CrustKnifeComing = 7,
    CrustKnifeWaiting = 8,
    CrustKnifeHeld = 9,
    CrustCut = 10,
    CrustsDone = 11,
    ButterComing = 12,
    ButterKnifeComing = 13,
    ButterKnifeWaiting = 14,
    ButterKnifeHeld = 15,
    ButterDone = 16,
    ButterLeaving = 17,
    PopUpOpening = 18,
    ChoicesGrowing = 19,
    ChoicesSwinging = 20,
    ChoiceWaiting = 21,
    ChoiceMade = 22,
    PopUpClosing = 23,
    JarOpening = 24,
    SpreadKnifeComing = 25,
    SpreadKnifeWaiting = 26,
    SpreadKnifeHeld = 27,
    SpreadDone = 28,
    JarLeaving = 29,
    TopSliceComing = 30,
    TopSliceWaiting = 31,
    TopSliceLaid = 32,
    SauceComing = 33,
    SauceWaiting = 34,
    SauceHeld = 35,
    SauceDone = 36,
    FinishBurst = 37,
    Finished = 38,
  };

  // The clips of sound_manage by their code.
  enum SoundCode : int {
    NoClip = 0,
    BackToPlaceClip = 1,
    FlyInClip = 2,
    KnifeClip = 3,
    ScaleUpClip = 5,
    ReturnToolClip = 6,
  };

  static constexpr int kCrusts = 4;
  static constexpr int kChoices = 3;
  static constexpr int kRubDone = 245;  // a rubbed layer is done at or above this opacity
  static constexpr int kFullCoat = 255;  // and then shown whole
  static constexpr int kTopSliceReady = 254;  // the top slice's opacity mark once it has come

  static constexpr engine::Vec2 kSliceKnifeAt{217.24f, 160.8f};
  static constexpr engine::Vec2 kCrustKnifeAt{245.18f, 200.4f};
  static constexpr engine::Vec2 kButterKnifeAt{225.35f, 207.6f};
  static constexpr engine::Vec2 kSpreadKnifeAt{264.11f, 364.8f};
  static constexpr engine::Vec2 kSauceAt{158.65f, 265.2f};
  static constexpr engine::Vec2 kSliceHitAt{663.44f, 424.8f};
  static constexpr engine::Vec2 kDishAt{640.85f, 148.8f};  // where the dish waits from stage 11
  static constexpr engine::Vec2 kChoiceAt[kChoices] = {
      {321.80f, 318.0f}, {532.73f, 318.0f}, {752.68f, 318.0f}};
  // Where the hit sprite waits for each crust cut (by the cut counter).
  static constexpr engine::Vec2 kCrustHitAt[kCrusts] = {
      {787.83f, 279.6f}, {787.83f, 279.6f}, {558.87f, 157.2f}, {834.70f, 234.0f}};
  // The working point of a rubbing tool, from the touch point (one design unit taken off).
  static constexpr engine::Vec2 kKnifeFace{-21.0f, 29.0f};
  static constexpr engine::Vec2 kSauceFace{-11.0f, -171.0f};
  static constexpr engine::Vec2 kSauceSparkle{-11.0f, -181.0f};

  // A hint path of hand_hint: start, A, B.
  struct HandPath {
    engine::Vec2 start, a, b;
  };

  static engine::Scene* createScene();
  bool init() override;

  // ---- scheduled members (the trace names them) ----
  void come_object(float);
  void animation_change(float);
  void hand_hint(float);
  void effect_random(float);
  void sound_manage(float);

  int cutCounter() const { return cut_counter; }
  int chosenSpread() const { return chosen_spread; }
  engine::Sprite* dish() const { return dish_; }
  engine::Sprite* butterLayer() const { return butter_layer; }
  engine::Sprite* hitSprite() const { return hit; }

 private:
  // A step that waits for the child: the thing that wiggles, the hint path (one a crust cut when
  // there are several), and whether the hand hides and starts again after each pass.
  struct WaitRow {
    int step;
    engine::Sprite* bread_jam_view2::*thing;
    const HandPath* paths;
    int pathCount;
    bool handReturns;
  };
  static const TouchRow kTouchRows[];
  static const WaitRow kWaits[];

  void buildKitchen();
  void buildDish();
  void buildTools();
  void buildStages() override;
  std::vector<Stage> breadStages();
  std::vector<Stage> butterStages();
  std::vector<Stage> spreadStages();
  std::vector<Stage> topStages();

  void bindTools();
  void homeRubbingTool(common::HeldTool& tool, engine::Sprite* node, const char* picture,
                       engine::Node* sparkle);

  // ---- touches ----
  void chooseSpread(engine::Vec2 point);
  void tapTopSlice(engine::Vec2 point);
  void slice();
  void cutCrust();
  void butter(engine::Vec2 point);
  void spread(engine::Vec2 point);
  void drawSauce(engine::Vec2 point);

  // ---- the stages ----
  const WaitRow* waitRow() const;
  common::NodeMove nextAfter(float seconds);  // the next stage, by an action on this layer
  // A node's move after a while, then the next stage or the hint.
  common::NodeMove thenNext(engine::Sprite* node, engine::ActionPtr motion, float after = 0.0f);
  common::NodeMove thenHint(engine::Sprite* node, engine::ActionPtr motion, float after = 0.0f);
  engine::ActionPtr sliceThroughAndOut();
  void knifeClips();
  void crustOff();
  void returnToolClips();
  void swingChoices();
  void shrinkChoices();
  void sparkleAtJar();
  void praiseTopSlice();
  void finishBurst();

  // ---- the shared rules ----
  void pickTool(engine::Sprite* tool);
  void startRub(const char* clip, engine::Sprite* layer);
  bool rub(engine::Node* sparkle, engine::Sprite* tool = nullptr);
  void finishRub(int nextStep, engine::Sprite* layer, engine::Node* sparkle);
  void smallSparkle(engine::Vec2 at, float scale, float emission);
  engine::ActionPtr next();
  engine::ActionPtr hint();

  int cut_counter = 0;
  int chosen_spread = 0;
  engine::Vec2 saved_cut_point;
  engine::ParticleSystem* small_sparkle = nullptr;

  engine::Sprite* bg = nullptr;
  engine::SkeletonNode* boy = nullptr;
  engine::SkeletonNode* mom = nullptr;
  engine::Sprite* table = nullptr;
  engine::Sprite* loaf = nullptr;
  engine::Sprite* sliced_loaf = nullptr;
  engine::Sprite* slice_knife = nullptr;
  engine::Sprite* dish_ = nullptr;
  engine::Sprite* butter_layer = nullptr;
  engine::Sprite* spread_layer = nullptr;
  engine::Sprite* top_slice = nullptr;
  bool top_slice_in = false;  // it has come (and shows kTopSliceReady)
  engine::Sprite* sauce_face = nullptr;
  engine::Sprite* crusts[kCrusts] = {};
  engine::Sprite* crust_knife = nullptr;
  engine::Sprite* butter_block = nullptr;
  engine::Sprite* butter_knife = nullptr;
  engine::Sprite* jar = nullptr;
  engine::Sprite* jar_labels[kChoices] = {};
  engine::Sprite* cap = nullptr;
  engine::Sprite* spread_popup = nullptr;
  engine::Sprite* choices[kChoices] = {};
  engine::Sprite* spread_knife = nullptr;
  engine::Sprite* sauce = nullptr;
  engine::Sprite* hit = nullptr;
  engine::ParticleSystem* butter_sparkle = nullptr;
  engine::ParticleSystem* sauce_sparkle = nullptr;
  common::HeldTool sliceKnife_, crustKnife_, butterKnife_, spreadKnife_, sauce_;
  common::RubStage coat_rub_;  // the coat of the tool held, rubbed in wherever it meets the dish
};
