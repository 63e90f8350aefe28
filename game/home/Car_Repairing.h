#pragma once
// Home level 5: repair a damaged car in the animated garage, stage by stage: the wheel screws and
// the nail, the tyre patch and the pump, the window glass and handle, the light wiring, the door
// shapes traced and cut out, the white spray, the colour and the fuel. One step number, 0 to 75,
// decides which tool or part answers a touch.
#include <array>
#include <initializer_list>
#include <utility>

#include "common/DragGroup.h"
#include "common/SchoolFrame.h"

class Car_Repairing : public common::SchoolFrame {
 public:
  // Whether the four wheel screws have all come out (the drill's last return then shows its thumb).
  enum ScrewsOutState : int { ScrewsStillIn = 0, AllScrewsOut = 1 };

  enum Step : int {
    DrillWaits = 0,
    DrillHeld = 1,
    ScrewDrilling = 2,
    ScrewsOut = 3,
    WheelWaits = 4,
    PliersWaits = 5,
    PliersHeld = 6,
    PliersJumping = 7,
    Tug1Waits = 8,
    Tugging1 = 9,
    Tug2Waits = 10,
    Tugging2 = 11,
    Tug3Waits = 12,
    NailComingOut = 13,
    ReamerWaits = 14,
    ReamerHeld = 15,
    Reaming = 16,
    StripWaits = 17,
    StripHeld = 18,
    StripPulling = 19,
    GlueWaits = 20,
    Gluing = 21,
    KnifeWaits = 22,
    KnifeHeld = 23,
    Trimming = 24,
    Pump1Waits = 25,
    Pumping1 = 26,
    Pump2Waits = 27,
    Pumping2 = 28,
    Pump3Waits = 29,
    Pumping3 = 30,
    WindowWaits = 31,
    WindowOpening = 32,
    CrackedGlassWaits = 33,
    CrackedGlassHeld = 34,
    NewGlassWaits = 35,
    NewGlassHeld = 36,
    Turn1Waits = 37,
    Turning1 = 38,
    Turn2Waits = 39,
    Turning2 = 40,
    Turn3Waits = 41,
    Turning3 = 42,
    LightWaits = 43,
    LightOpening = 44,
    Wiring = 45,
    WiringDone = 46,
    DoorWaits = 47,
    DoorOpening = 48,
    Marker1Waits = 49,
    Tracing1 = 50,
    Shape1Done = 51,
    Marker2Waits = 52,
    Tracing2 = 53,
    Shape2Done = 54,
    CutterWaits = 55,
    CutterHeld = 56,
    Cutting1 = 57,
    Cut2Waits = 58,
    Cutting2 = 59,
    Cut3Waits = 60,
    Cutting3 = 61,
    Cutter2Waits = 62,
    Cutter2Held = 63,
    Cutting4 = 64,
    Cut5Waits = 65,
    Cutting5 = 66,
    SprayWaits = 67,
    Spraying = 68,
    SprayDone = 69,
    ColourWaits = 70,
    Colouring = 71,
    ColoursDone = 72,
    PipeWaits = 73,
    PipeHeld = 74,
    Refuelling = 75,
  };

  static engine::Scene* createScene();
  bool init() override;

  static constexpr int kTag = 2100;
  static constexpr int kShape1Dots = 37;
  static constexpr int kShape2Dots = 17;
  static constexpr int kFullCoat = 255;  // the white body once the spray has covered it
  static constexpr int kScrewOut = 254;  // how a wheel screw drilled out shows
  static const engine::Vec2 kShape1[kShape1Dots];
  static const engine::Vec2 kShape2[kShape2Dots];
  // Where the working hit sprites stand from the finger.
  static constexpr engine::Vec2 kDrillTip{-88, -50};
  static constexpr engine::Vec2 kPliersTip{-7, 160};
  static constexpr engine::Vec2 kReamerTip{153, -170};
  static constexpr engine::Vec2 kStripTip{75, 65};
  static constexpr engine::Vec2 kKnifeTip{-25, -135};
  static constexpr engine::Vec2 kMarkerNib{-75, -80};
  static constexpr engine::Vec2 kSprayNozzle{-175, 0};
  static const engine::Vec2 kScrewAt[4];
  static const engine::Vec2 kWireHome[6];
  static const engine::Vec2 kCanAt[5];
  static constexpr engine::Vec2 kDoneAt{962.0f, 331.5f};
  static constexpr engine::Vec2 kNextAt{975.0f, 608.0f};
  // The hint table: one row per waiting step that has a hint.
  static std::span<const common::HintRow> hintTable();

  // The hint of the current step (the hint table).
  void hand_tool_effect();
  // The finish: cheer, burst, Next in.
  void View_Cmplt_Method(float);
  // After a drilled screw: when all four are out, the drill leaves and the wheel waits.
  void Screw_Out();
  void Newwindow_Zorderdecrease();
  void Pakkad_Anchourpoint_UP();
  // The cutter's snipping, one member per cut.
  void Scissor_1(float);
  void Scissor_2(float);
  void Scissor_3(float);
  void Scissor_4(float);
  void Scissor_5(float);
  // The dot cues of the two shapes.
  void circle_texture(float);
  void circle_texture_2(float);

  // State the tests read.
  int screwsOut() const { return screws_out; }
  int wireEndState(int end) const { return wire_ends_[size_t(end)].state; }
  int traceCounter(int shape) const { return shape == 1 ? trace_counter_1 : trace_counter_2; }
  int traceStarted(int shape) const { return (shape == 1 ? tracing_1 : tracing_2).taken(0); }
  engine::DrawNode* traceLines(int shape) const { return shape == 1 ? trace_lines_1 : trace_lines_2; }
  engine::DrawNode* traceBand(int shape) const { return shape == 1 ? trace_band_1 : trace_band_2; }
  engine::ProgressTimer* whiteSprayBar() const { return bars_.bar(1); }
  const common::LoopSound& sparkSound(int pair) const { return spark_sound_id[size_t(pair)]; }
  const common::LoopSound& spraySound() const { return spray_sound_id; }
  engine::Sprite* whiteBody() const { return white_body; }

 private:
  static const TouchRow kTouchRows[];

  void buildGarageAndCar();
  void buildWheelStage();
  void buildTyrePatch();
  void buildWindowAndWires();
  void buildTracing();
  void buildFinishStages();
  void buildBars();
  void buildHitSprites();
  void buildParticles();
  void bindTools();
  void bindWheelTools();
  void bindPatchTools();
  void bindPaintTools();
  void hintAfterReturn();

  // "Scene layer: wait t; call": a sequence on the layer (no wait: the next frame).
  void pullNailSoundsAndBars();
  void sendSprayOutAndCansIn();
  void later(float seconds, std::function<void()> fn);
  void soundLater(float seconds, const char* file);
  void hintLater(float seconds);
  void setStepLater(float seconds, int value, bool hint = true);
  void showFor(engine::Node* node, float wait, float seconds);

  // wheel and nail
  void drillScrew(engine::Vec2 p);
  void openTyre(engine::Vec2 p);
  void pliersOnNail();
  void tugNail(engine::Vec2 p);
  void pullNailOut(engine::Vec2 p);
  // tyre patch and pump
  void reamPuncture();
  void threadStrip();
  void spreadGlue(engine::Vec2 p);
  void trimStrip();
  void pumpStroke(engine::Vec2 p);
  void lastPumpStroke(engine::Vec2 p);
  // window, handle, light, wires, door
  bool openCloseUp(engine::Vec2 p, engine::Sprite* part, int opening,
                   std::initializer_list<engine::Sprite*> inside);
  void openWindow(engine::Vec2 p);
  void throwCrackedGlass();
  void fitNewGlass();
  void turnHandle(engine::Vec2 p);
  void lastHandleTurn(engine::Vec2 p);
  void openLight(engine::Vec2 p);
  void pickWireEnd(engine::Vec2 p);
  void dragWireEnds(engine::Vec2 p);
  void releaseWireEnds(engine::Vec2 p);
  void testWiringDone(engine::Vec2 p);
  void openDoor(engine::Vec2 p);
  // tracing
  void traceShape2(engine::Vec2 p);
  void traceShape1(engine::Vec2 p);
  struct Trace;
  void trace(const Trace& shape);
  void finishShape1();
  void finishShape2();
  // cutting, spraying, colour, fuel
  void cut(int number);
  std::pair<engine::ActionPtr, engine::ActionPtr> cutOne();
  std::pair<engine::ActionPtr, engine::ActionPtr> cutTwo();
  std::pair<engine::ActionPtr, engine::ActionPtr> cutThree();
  std::pair<engine::ActionPtr, engine::ActionPtr> cutFour();
  std::pair<engine::ActionPtr, engine::ActionPtr> cutFive();
  void tapCutter(engine::Vec2 p);
  void endCutting();
  void sprayCar(engine::Vec2 p);
  void endSpray();
  void colourCar(engine::Vec2 p);
  void pressDone(engine::Vec2 p);
  void refuel();

  // ---- state, zero at creation ----
  int trace_counter_2 = 0;
  common::LoopSound spray_sound_id;
  int screws_out = 0;
  int trace_counter_1 = 0;
  // The wire ends, end k + 3 joined to end k; the three upper ends close once every pair is joined.
  common::DragGroup wire_ends_;
  std::array<common::LoopSound, 3> spark_sound_id;

  // ---- frame and car ----
  engine::SkeletonNode* garage_skeleton = nullptr;
  engine::Sprite* icon_frame = nullptr;
  engine::Sprite *wheel_flat = nullptr, *wheel_fixed = nullptr, *car_body = nullptr;
  engine::Sprite *door_damaged = nullptr, *window_cracked = nullptr, *window_fixed = nullptr;
  engine::Sprite *tank_open = nullptr, *tank_lid = nullptr, *light_cracked = nullptr;
  engine::Sprite *light_fixed = nullptr, *white_body = nullptr, *steel_door = nullptr;
  engine::Sprite *popup_panel = nullptr, *tool_panel = nullptr;
  // ---- wheel and nail ----
  std::array<engine::Sprite*, 4> screw{};
  engine::Sprite *drill_thumb = nullptr, *drill_use = nullptr;
  std::array<engine::Sprite*, 2> tyre_nail{}, nail{}, pliers_use{};
  engine::Sprite *soy_co = nullptr, *tyre_up = nullptr, *target_ring = nullptr;
  engine::Sprite* pliers_thumb = nullptr;
  // ---- tyre patch and pump ----
  engine::Sprite *reamer_thumb = nullptr, *reamer_use = nullptr, *needle_use = nullptr;
  engine::Sprite *needle_top = nullptr, *strip_packet = nullptr, *strip_use = nullptr;
  std::array<engine::Sprite*, 2> strip_piece{};
  engine::Sprite *knife_thumb = nullptr, *knife_use = nullptr, *air_pump = nullptr;
  // ---- window, wires, door ----
  engine::Sprite *cracked_glass = nullptr, *new_glass = nullptr, *door_inside = nullptr;
  engine::Sprite *window_handle = nullptr, *wire_loose = nullptr, *wire_cover = nullptr;
  std::array<engine::Sprite*, 3> wire_joint{};
  engine::Sprite *steel_plate = nullptr, *door_piece = nullptr;
  // ---- tracing ----
  engine::Sprite *shape_picture_1 = nullptr, *shape_picture_2 = nullptr;
  engine::DrawNode *trace_lines_1 = nullptr, *trace_band_1 = nullptr;
  engine::DrawNode *trace_lines_2 = nullptr, *trace_band_2 = nullptr;
  std::array<engine::Sprite*, kShape1Dots> shape_dots_1{};
  std::array<engine::Sprite*, kShape2Dots> shape_dots_2{};
  engine::Sprite *marker_thumb = nullptr, *marker_use = nullptr;
  // ---- cutting, spray, colour, fuel ----
  engine::Sprite *cutter_thumb = nullptr, *cutter_use = nullptr;
  engine::ParticleSystem* scissor_particle = nullptr;
  engine::Sprite *white_spray_thumb = nullptr, *white_spray_use = nullptr;
  engine::Sprite *car_color = nullptr, *car_color_open = nullptr, *car_color_close = nullptr;
  engine::Sprite* car_done_button = nullptr;
  std::array<engine::Sprite*, 5> color_sprays{};
  engine::Sprite* petrol_pipe = nullptr;
  // ---- hit sprites ----
  engine::Sprite *knife_tip = nullptr, *spray_tip = nullptr, *trace_tip_1 = nullptr;
  engine::Sprite *trace_tip_2 = nullptr, *reamer_tip = nullptr, *puncture = nullptr;
  engine::Sprite *strip_target = nullptr, *strip_tip = nullptr, *pliers_tip = nullptr;
  engine::Sprite *drill_tip = nullptr, *wheel_hit = nullptr;
  // ---- particles ----
  engine::ParticleSystem *sparkle_particle = nullptr, *window_sparkle = nullptr;
  engine::ParticleSystem *light_sparkle = nullptr, *wheel_sparkle = nullptr;
  engine::ParticleSystem *nail_sparkle = nullptr, *spray_particle = nullptr;
  std::array<engine::ParticleSystem*, 3> wire_spark{};
  engine::ParticleSystem* finish_particle = nullptr;
  // ---- the held tools ----
  common::HeldTool drill_, pliers_, reamer_, strip_, knife_, crackedGlass_, newGlass_, marker_,
      cutter_, spray_, pipe_;
  common::RubStage spraying_;
  common::RubStage drilled_;  // each wheel screw, once the drill's tip reaches it (one a move)
  // Each shape's dots met by its nib in their turn, one a move: dot 0 starts it, dot 0 again (the
  // last thing) closes it.
  common::RubStage tracing_1, tracing_2;
};
