#pragma once
// Home level 4: wash and repair a motorbike in the animated garage. There is no single step number:
// every task keeps a small state of its own, the touch rows read those states, and a task's tool
// only comes on screen once the task before it is done (shampoo, sponge foam, shower rinse, welding, the engine close-up with brush,
// oil and spark plug, the petrol tank, the drone, the seat stitching).
#include <array>

#include "common/SchoolFrame.h"

class bike_repair_view : public common::SchoolFrame {
 public:
  // ---- the task states ----
  enum ShampooState : int {
    BottleReady = 0,
    BottleHeld = 1,
    Pouring = 2,
    ShampooFinished = 3,
    ShampooLocked = 10,
  };
  // The sponge, shower, torch, brush and plug; the needle (Done: the seat is finished).
  enum ToolState : int {
    Free = 0,
    Held = 1,
    Done = 2,
  };
  enum OilState : int {
    OilPanelWaits = 0,
    CapOn = 1,
    CapOff = 2,
    OilHeld = 3,
    Poured = 4,
  };
  enum PetrolState : int {
    PetrolClosed = 0,
    PetrolCapOn = 1,
    PetrolCapOff = 2,
    PipeConnected = 3,
  };
  // The joystick knob (Done: the drone task is finished).
  enum CarryState : int {
    DroneFree = 0,
    Carrying = 1,
    JustDelivered = 2,
  };
  // A task opened by a touch (the engine, the drone, the seat).
  enum TaskState : int {
    TaskClosed = 0,
    TaskOpen = 1,
  };
  enum StitchPhase : int {
    BeforeFirstPoint = 1,
    Sewing = 2,
  };

  // The hint hand's cases (pointing_hand_hint), the effects (sd_method) and the frame runs
  // (animation) the tasks call, by what each shows.
  enum HintCase : int {
    HintTank = 1,
    HintShampoo = 2,
    HintEngine = 3,
    HintPipe = 4,
    HintDrone = 5,
    HintSeat = 6,
    HintRub = 7,
    HintWeld = 8,
    HintBrush = 9,
    HintOilPanel = 10,
    HintOilCap = 11,
    HintOilPour = 12,
    HintPlug = 13,
    HintPetrolCap = 14,
    HintKnob = 15,
    HintDeliver = 16,
    HintJoystick = 17,
  };
  enum EffectCase : int {
    FxWhoosh = 1,
    FxDrop = 2,
    FxDropAgain = 3,
    FxPartDone = 4,
    FxPopUpOpens = 5,
    FxEngineDone = 6,
    FxOilStarts = 7,
    FxOilStops = 8,
    FxDust = 9,
    FxPopUpCloses = 10,
    FxOilPours = 11,
    FxFuelStarts = 12,
    FxFuelStops = 13,
    FxLoadTaken = 15,
    FxLoadDelivered = 16,
  };
  enum AnimationCase : int {
    AnimShower = 1,
    AnimOil = 2,
    AnimPetrol = 3,
  };

  static engine::Scene* createScene();
  bool init() override;

  static constexpr int kTag = 2200;
  static constexpr int kBubbles = 45;
  static constexpr int kStitchPoints = 8;
  // The full (design) scale a zoom pop-up grows to; the needle waits for it.
  static constexpr float kFullScale = 1.0f;

  // Places the tests read.
  static const engine::Vec2 kRings[4];
  static const engine::Vec2 kBubbleAt[kBubbles];
  static const engine::Vec2 kStitchAt[kStitchPoints];
  static const engine::Vec2 kPickUpAt[3];
  static constexpr engine::Vec2 kJoystickCentre{840.0f, 128.0f};
  static constexpr engine::Vec2 kKnobRest{842.0f, 133.5f};
  static constexpr engine::Vec2 kNeedleTipOffset{-80.0f, -60.0f};
  static constexpr engine::Vec2 kOilMouth{498.0f, 298.0f};
  static constexpr engine::Vec2 kPlugSeat{504.5f, 609.5f};

  // ---- the numbered operations the tasks call ----
  void pointing_hand_hint(int hintCase);
  void sd_method(int effect);
  void animation(int animationCase);
  void random(float);
  void zero_pg();
  void tray_method();
  void Shmapoo_Out(float);
  void back_method();
  void method_1();
  void progress_done(float);
  void screw_pos();
  void start_obj();
  void circle_texture(float);
  void cheer_sd();

  // ---- the task states (the tests read them) ----
  int shampoo_state = BottleReady;
  int shampoo_count = 0;
  int sponge_state = Free;
  int shower_state = Free;
  int weld_state = Free;
  int engine_open_state = TaskClosed;
  int brush_state = Free;
  int oil_state = OilPanelWaits;
  int plug_state = Free;
  int petrol_state = PetrolClosed;
  int drone_task = TaskClosed;
  int knob_state = Free;
  int carry_state = DroneFree;
  int carried_index = 0;
  int delivered_count = 0;
  int carrying = 0;
  int seat_task = TaskClosed;
  int needle_state = Free;
  int stitch_phase = 0;
  int stitch_counter = 0;
  std::array<int, 2> knob_offset{};
  engine::Vec2 touch_point{};
  int scan_index = 0;
  // What the marks on the nodes show, kept here: the oil and petrol bottles uncapped (once faded
  // to their mark), the tank cover shut again (the drone may start), the seat's pop-up at its full
  // scale.
  bool oil_uncapped = false, petrol_uncapped = false, tank_shut = false, seat_open = false;

 private:
  static const TouchRow kTouchRows[];

  void buildBike();
  void buildWash();
  void buildEngine();
  void buildPetrol();
  void buildBar();
  void buildDrone();
  void buildSeat();
  void bindTools();
  void startScene();

  // What the child does, in the order the touch handlers test it.
  void openEngine(engine::Vec2 p);
  void bringOil(engine::Vec2 p);
  void takeOilCap(engine::Vec2 p);
  void openPetrol(engine::Vec2 p);
  void takePetrolCap(engine::Vec2 p);
  void connectPipe(engine::Vec2 p);
  void startDrone(engine::Vec2 p);
  void openSeat(engine::Vec2 p);

  void keepTouchPoint(engine::Vec2 p);
  void dragBottle(engine::Vec2 p);
  void foam(engine::Vec2 p);
  void rinse(engine::Vec2 p);
  void weld(engine::Vec2 p);
  void brushEngine(engine::Vec2 p);
  void carryOil(engine::Vec2 p);
  void carryPlug(engine::Vec2 p);
  void steerDrone(engine::Vec2 p);
  void sew(engine::Vec2 p);

  // The stages' ends and timelines.
  void pourAt(int ring);
  void foamDone();
  void rinseDone();
  void weldDone();
  void brushDone();
  void pourOil();
  void fitPlug();
  void pickUp(size_t k);
  void deliver();
  void droneDone();
  void reachStitch(int k);
  void seatDone();

  void praiseAfterDelay(float seconds);
  bool pushDroneBack();
  bool knobInReach(engine::Vec2 p) const;
  engine::ActionPtr takenMark(engine::Sprite* node, bool& flag);
  void spinRoundHint(int k);
  engine::ActionPtr trayMove(engine::Vec2 to, bool out, bool whoosh);
  engine::ActionPtr barMove(engine::Vec2 to, bool out);
  engine::Sprite* bar_back() const { return barPanel_.panel(); }
  engine::ProgressTimer* stage_bar() const { return barPanel_.bar(); }

  // frame
  engine::SkeletonNode* garage_skeleton = nullptr;
  engine::Sprite *bike_part_2 = nullptr, *silencer = nullptr, *bike_part_1 = nullptr;
  engine::Sprite* bike_light = nullptr;
  std::array<engine::Sprite*, 3> mud{};
  engine::Sprite* tool_tray = nullptr;
  common::StageBarPanel barPanel_;
  // The welding's full bar stays until its frame has left and emptied it; until then it is no
  // brushing's count.
  bool weldBarFull_ = false;
  // wash
  std::array<engine::Sprite*, 4> pour_rings{}, foam_patches{};
  engine::Sprite *shampoo_drop = nullptr, *shampoo_bottle = nullptr;
  std::array<engine::Sprite*, kBubbles> bubbles{};
  engine::Sprite *sponge = nullptr, *shower_panel = nullptr, *shower_head = nullptr;
  engine::Sprite *spray_point_a = nullptr, *spray_point_b = nullptr, *shower_water = nullptr;
  // welding and engine
  engine::Sprite *welding_panel = nullptr, *weld_target_ring = nullptr, *welding_torch = nullptr;
  engine::Sprite* torch_tip_hit = nullptr;
  engine::ParticleSystem* welding_particle = nullptr;
  engine::Sprite *engine_hit = nullptr, *engine_popup = nullptr;
  std::array<engine::Sprite*, 3> dirt_steps{};
  engine::Sprite *brush_panel = nullptr, *brush_tool = nullptr;
  engine::ParticleSystem* dust_particle = nullptr;
  engine::Sprite *oil_panel = nullptr, *engine_oil = nullptr, *oil_bottle = nullptr;
  engine::Sprite *oil_cap = nullptr, *oil_pour = nullptr;
  engine::Sprite *plug_panel = nullptr, *plug_outline = nullptr, *plug_tool = nullptr;
  common::LoopSound liquid_sound, oil_sound;
  common::RubStage pouring_, brushing_, foaming_, rinsing_, welding_;  // pouring_: each ring once, the first met
  // petrol
  engine::Sprite *popup_backdrop = nullptr, *petrol_hit = nullptr, *petrol_popup = nullptr;
  engine::Sprite *pipe_panel = nullptr, *filler_pipe = nullptr, *petrol_stream = nullptr;
  engine::Sprite *tank_top = nullptr, *petrol_bottle = nullptr, *bottle_cut_part = nullptr;
  engine::Sprite* tank_cover = nullptr;
  // drone
  engine::Sprite *drone_popup = nullptr, *drone_panel = nullptr;
  std::array<engine::Sprite*, 3> drone_objects{}, carried_left{}, carried_right{};
  engine::Sprite *joystick_base = nullptr, *joystick_knob = nullptr, *drone = nullptr;
  engine::Sprite *claw_box_left = nullptr, *claw_box_right = nullptr;
  engine::Sprite *drone_start_box = nullptr, *pickup_zone = nullptr;
  common::LoopSound drone_sound;
  common::RubStage loads_;  // each load lifted once, by either claw
  common::HeldTool knob_;  // kept inside its reach, snapped home when let go
  // seat
  engine::Sprite *seat_start_box = nullptr, *seat_popup = nullptr, *seat_closeup = nullptr;
  engine::Sprite *needle_panel = nullptr, *needle = nullptr, *needle_tip = nullptr;
  std::array<engine::Sprite*, kStitchPoints> stitch_hints{}, stitch_points{};
  engine::DrawNode *stitch_lines = nullptr, *stitch_band = nullptr;
  // the held tools, each put back at once where it was taken
  common::HeldTool bottle_, sponge_, shower_, torch_, brush_, oil_, plug_, needle_;
  // effects
  engine::ParticleSystem *effect_particle = nullptr, *tray_particle = nullptr;
  engine::ParticleSystem* finish_particle = nullptr;
};
