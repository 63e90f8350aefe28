#pragma once
// The kitchen cake's baking: flour, sugar and milk tipped into a bowl, the batter stirred, poured
// into a baking dish, the dish put into the oven, the oven switched on for a seven-second clock,
// the baked cake carried to the plate. Its own Next replaces the scene with the cake's dressing,
// which pops back to the kitchen.
#include <array>

#include "wisperlane/KitchenCloseUp.h"

class Kitchen_Cake_Making : public wisperlane::CloseUp {
 public:
  static constexpr int kTools = 7;
  // A thumb's opacity: at an ingredient's turn, or not yet (or used).
  static constexpr uint8_t kTurnNow = 255, kNotNow = 150;
  // Tool numbers.
  enum Tool : int { Flour = 1, Sugar = 2, Milk = 3, Whisk = 4, Bowl = 5, Dish = 6, Cake = 7 };
  // The states of the thumbs, the oven's door and button and Next, also their tags.
  enum NodeState : int {
    Pickable = -1,
    Used = 10,        // a thumb used, the bowl poured, the cake on the plate, Next pressed
    Waiting = 20,     // the bowl, dish and cake before their turn; the door and button tappable
    InOven = 50,      // the dish
    Opened = 100,     // the door opened, the button pressed
  };
  // What the finger does.
  enum FingerState : int {
    FingerFree,
    ToolHeld,
  };
  static constexpr std::array<engine::Vec2, kTools> kToolHomes{{{587.23f, 439.3f},
                                                                {760.71f, 408.58f},
                                                                {904.25f, 414.72f},
                                                                {854.36f, 232.45f},
                                                                {602.0f, 185.0f},
                                                                {482.0f, 161.0f},
                                                                {218.77f, 492.54f}}};
  static constexpr engine::Vec2 kBowlAside{744.59f, 206.85f};
  static constexpr engine::Rect kBowlZone{487.0f, 192.0f, 230.0f, 50.0f};
  static constexpr engine::Rect kDishZone{360.0f, 145.0f, 220.0f, 60.0f};
  static constexpr engine::Rect kOvenZone{52.0f, 416.0f, 312.0f, 116.0f};
  static constexpr engine::Vec2 kPlateAt{609.49f, 156.67f};
  static constexpr engine::Vec2 kNextAt{950.0f, 126.0f};
  static constexpr float kClockSeconds = 7.0f;

  static engine::Scene* createScene();
  bool init() override;

  engine::Sprite* thumb(int tool) const { return thumbs_[size_t(tool - 1)]; }
  engine::Sprite* working(int tool) const { return working_[size_t(tool - 1)]; }
  engine::Sprite* ovenDoor() const { return door_; }
  engine::Sprite* ovenButton() const { return button_; }
  engine::Sprite* nextButton() const { return next_; }
  engine::Node* oven() const { return oven_; }

 private:
  static const TouchRow kTouchRows[];
  void pickTool(engine::Vec2 point);
  void tapOvenDoor(engine::Vec2 point);
  void tapOvenButton(engine::Vec2 point);
  void tapNext(engine::Vec2 point);
  void carryTool(engine::Vec2 point);
  void letGoTool(engine::Vec2 point);

  void buildWatch();
  void Enter_Tool(int tool, float delay);
  void Exit_Tool(int tool, float delay);
  void show_hand_hint(int tool);
  void show_arrow_hint();
  // A tool's carry and landing: where it stands from the finger, its collider from it, where it
  // lands (the bowl, the dish, the oven; none: the cake over the plate), its thumb's tag then (the
  // dish marked before the landing's sound), what the landing does, and the shadow of a thumb
  // that is dragged itself (the bowl, the dish; none: its working sprite is).
  struct CakeTool {
    int tool;
    engine::Vec2 held, dot;
    const engine::Rect* zone;
    int mark;
    bool marksFirst;
    void (Kitchen_Cake_Making::*lands)();
    engine::Sprite* Kitchen_Cake_Making::*shadow = nullptr;
  };
  static const CakeTool kToolRows[];
  static const CakeTool* toolRow(int tool);
  static bool dragsThumb(int tool);
  engine::Sprite* shadowOf(int tool) const;
  void bindHeld(int tool);
  void dropTest();
  void tipHeld() { tipIngredient(tool_); }
  void tipIngredient(int tool);
  void pourMilk();
  void stir();
  void Bowl_Move_To_Side();
  void pourBowl();
  void putDishInOven();
  void putCakeOnPlate();
  void Show_Oven_Open_Hint();
  void Show_Oven_Btn_Hint();
  void open_watch_layer();
  void close_watch_layer();
  void Enter_Kitchen_Next_Btn(float delay);
  void toolDone(int tool);
  void markTool(int tool, NodeState state);
  void setTurn(int tool, bool now);
  engine::Vec2 ovenPoint(engine::Vec2 point) const;
  void dropped();

  engine::Sprite* background_ = nullptr;
  engine::Sprite* pickGuard_ = nullptr;
  std::array<engine::Sprite*, kTools> thumbs_{};
  std::array<engine::Sprite*, kTools> working_{};
  std::array<engine::Vec2, kTools> homes_ = kToolHomes;
  std::array<engine::Sprite*, 6> fillings_{};  // 1, 2, 3 in the bowl; 6 in the dish
  engine::ParticleSystem* flour_ = nullptr;
  engine::Sprite* bowlShadow_ = nullptr;
  engine::Sprite* dishShadow_ = nullptr;
  engine::Sprite* oven_ = nullptr;
  engine::Sprite* door_ = nullptr;
  engine::Sprite* button_ = nullptr;
  engine::Node* watch_ = nullptr;
  engine::Sprite* bigHand_ = nullptr;
  common::LoopSound clock_;
  engine::Sprite* next_ = nullptr;
  engine::Sprite* collider_ = nullptr;
  common::HeldTool held_;  // the tool in hand, rebound at each pick
  std::array<int, kTools> toolStates_{Pickable, Pickable, Pickable, Pickable,
                                      Pickable, Pickable, Pickable};
  std::array<bool, kTools> turnNow_{true, true, true, true, true, true, true};
  int doorState_ = Pickable;
  int buttonState_ = Pickable;
  int nextState_ = Pickable;
  int finger_ = FingerFree;
  int tool_ = 0;
};
