#pragma once
// Rumplebee level 1, scene 2: breakfast. The child pours the milk into Jimmy's cup, brings the cup
// to his mouth, then scoops three spoonfuls of pasta from the dish and feeds him; 2.1 s after the
// third the bedtime scene takes over. The home button opens the go-home pop-up without pausing
// the director, so the meal goes on behind it.
#include "rumplebee/RumplebeeStory.h"

class Breakfast_View : public RumplebeeStory {
 public:
  // How each thing shows its state: its sprite's opacity.
  enum Mark : int {
    Waiting = 255,    // milk, cup front, spoon: on the table
    Held = 254,       // picked, empty
    Done = 253,       // milk poured, cup drunk; the spoon: loaded with pasta
    JustEaten = 252,  // the spoon for 0.5 s after a spoonful
  };
  // The things' states, each a held tool's waiting and held values in turn.
  enum MilkState : int { MilkWaits, MilkHeld, MilkPoured };
  enum CupState : int { CupNotYet, CupWaits, CupHeld, CupDrunk };
  enum SpoonState : int { SpoonNotYet, SpoonWaits, SpoonHeld, SpoonLoaded, SpoonAtMouth, SpoonDone };

  static constexpr int kSpoonfuls = 3;
  static constexpr engine::Vec2 kMilkAt{720.0f, 220.0f};
  static constexpr engine::Vec2 kCupAt{540.0f, 177.0f};
  static constexpr engine::Vec2 kDishAt{540.0f, 138.0f};
  static constexpr engine::Vec2 kSpoonAt{340.0f, 145.0f};
  static constexpr engine::Vec2 kMouthHitAt{527.0f, 310.0f};
  static constexpr engine::Vec2 kDishHitAt{550.0f, 145.0f};
  static constexpr float kOffScreen = 1000.0f;

  static engine::Scene* createScene();
  bool init() override;

  void change_story(float);  // the bedtime scene, no transition

  int feedingCount() const { return feeding_count; }
  engine::Sprite* milkSprite() const { return milk; }
  engine::Sprite* cupFront() const { return cup_front; }
  engine::Sprite* spoonSprite() const { return spoon; }
  engine::Sprite* pastaSprite() const { return pasta; }
  engine::SkeletonNode* boySkeleton() const { return boy; }

 private:
  static const TouchRow kTouchRows[];

  void buildKitchen();
  void slideInCup();
  void bindTools();
  void showStates();

  // ---- touches ----
  void tiltEmptySpoon(engine::Vec2 point);
  void loadSpoon();

  void pourMilk();
  engine::ActionPtr pourTimeline();
  void drinkMilk();
  engine::ActionPtr drinkTimeline();
  engine::ActionPtr cupAwayTimeline();
  void eatSpoonful();
  void feed();
  void sparkle(const char* plist, bool praise);

  int feeding_count = 0;
  float pasta_left = 1.0f;  // the pasta's scale, a tenth less a spoonful
  int milk_state = MilkWaits;
  int cup_state = CupNotYet;
  int spoon_state = SpoonNotYet;
  common::HeldTool milk_tool_, cup_tool_, spoon_tool_;
  common::HeldTool loaded_spoon_;  // the spoon again, once loaded

  engine::Sprite* background = nullptr;
  engine::SkeletonNode* mom = nullptr;
  engine::SkeletonNode* boy = nullptr;
  engine::Sprite* table = nullptr;
  engine::Sprite* cup_back = nullptr;
  engine::Sprite* milk = nullptr;
  engine::Sprite* cup_front = nullptr;
  engine::Sprite* pasta_dish = nullptr;
  engine::Sprite* pasta = nullptr;
  engine::Sprite* spoon = nullptr;
  engine::Sprite* mouth_hit = nullptr;
  engine::Sprite* dish_hit = nullptr;
};
