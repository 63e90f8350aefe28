#pragma once
// Plays the car repair as a child would, stage by stage, through the engine's test driver. Each
// stage starts at its waiting step and returns once the next waiting step has come. Free of the
// test framework, so the benchmark plays to its stage with it too: a step that never comes is
// reported to `onStuck`.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/testing.h"
#include "home/Car_Repairing.h"

namespace cartest {

using engine::Node;
using engine::Vec2;
using C = Car_Repairing;

class CarPlay {
 public:
  explicit CarPlay(engine::testing::Driver& d) : d_(d) {}

  void open() {
    engine::Director::instance().runWithScene(Car_Repairing::createScene());
    d_.frames(1);
  }

  Car_Repairing* car() const { return dynamic_cast<Car_Repairing*>(d_.layer()); }
  int step() const { return car() ? car()->stepNumber() : -1; }
  Node* image(const std::string& name) const { return d_.findByImage(name, car()); }
  std::vector<Node*> images(const std::string& name) const { return d_.findAllByImage(name, car()); }
  Vec2 at(const std::string& name) const { return image(name)->getPosition(); }

  bool waitForStep(int value, float maxSeconds = 10.0f) {
    if (d_.runUntil([&] { return step() == value; }, maxSeconds)) return true;
    if (onStuck) onStuck(value, step());
    return false;
  }
  std::function<void(int wanted, int found)> onStuck;
  // Press on `from`, one move to `to`, release.
  void dragTo(Vec2 from, Vec2 to) {
    d_.touchBegan(from);
    d_.touchMoved(to);
    d_.touchEnded(to);
  }

  // Where the hint hand's fingertip stands at the start of the step's row: 110 from the hand's
  // centre along its turn (the hand is 220 long). The stages touch there, so every tap target is
  // shown to hold the point its hint shows.
  static Vec2 hinted(int step) {
    auto rows = C::hintTable();
    auto row = std::find_if(rows.begin(), rows.end(), [step](const auto& r) { return r.step == step; });
    if (row == rows.end()) return {};
    const float turn = row->rotation.value_or(0.0f) * 3.14159265f / 180.0f;
    return row->from + Vec2(std::sin(turn), std::cos(turn)) * kFingertip;
  }
  static constexpr float kFingertip = 110.0f;

  // ---- the stages ----
  void drillScrew(int k) {
    dragTo(hinted(C::DrillWaits), C::kScrewAt[k] - C::kDrillTip);
  }
  void screws() {
    d_.seconds(1.1f);  // the drill thumb is in
    for (int k = 0; k < 4; ++k) {
      drillScrew(k);
      if (k < 3) waitForStep(C::DrillWaits);
    }
    waitForStep(C::WheelWaits);
  }
  void nail() {
    d_.tap(hinted(C::WheelWaits));
    d_.seconds(1.6f);  // the pliers thumb is on the panel
    dragTo(hinted(C::PliersWaits), at("khilli_1.png") - C::kPliersTip);
    waitForStep(C::Tug1Waits);
    for (int next : {C::Tug2Waits, C::Tug3Waits, C::ReamerWaits}) {
      d_.tap(hinted(step()));
      waitForStep(next);
    }
    d_.seconds(4.8f);  // the reamer thumb is in
  }
  void patch() {
    dragTo(hinted(C::ReamerWaits), Vec2(494.87f, 376.8f) - C::kReamerTip);
    waitForStep(C::StripWaits);
    dragTo(hinted(C::StripWaits), Vec2(482.25f, 388.8f) - C::kStripTip);
    waitForStep(C::GlueWaits);
    d_.tap(hinted(C::GlueWaits));
    waitForStep(C::KnifeWaits);
    dragTo(hinted(C::KnifeWaits), Vec2(494.0f, 414.0f) - C::kKnifeTip);
    waitForStep(C::Pump1Waits);
    for (int next : {C::Pump2Waits, C::Pump3Waits, C::WindowWaits}) {
      d_.tap(hinted(step()));
      waitForStep(next);
    }
  }
  void window() {
    d_.seconds(1.6f);  // the pump leaves, the wheel is swapped
    d_.tap(hinted(C::WindowWaits));
    waitForStep(C::CrackedGlassWaits);
    dragTo(hinted(C::CrackedGlassWaits), {700.0f, 600.0f});
    waitForStep(C::NewGlassWaits, 0.0f);
    d_.seconds(3.1f);  // the new glass is on the panel
    dragTo(hinted(C::NewGlassWaits), {531.8f, 376.8f});
    waitForStep(C::Turn1Waits, 0.0f);
    d_.seconds(1.1f);  // the glass settles in its frame
    for (int next : {C::Turn2Waits, C::Turn3Waits, C::LightWaits}) {
      d_.tap(hinted(step()));
      waitForStep(next);
    }
  }
  void wires() {
    d_.tap(hinted(C::LightWaits));
    waitForStep(C::Wiring);
    for (int pair = 0; pair < 3; ++pair) dragTo(C::kWireHome[pair], C::kWireHome[pair + 3]);
    waitForStep(C::WiringDone, 0.0f);
    waitForStep(C::DoorWaits);
  }
  void door() {
    d_.tap(hinted(C::DoorWaits));
    waitForStep(C::Marker1Waits);
  }
  // The nib (finger + kMarkerNib) over each dot in order and back onto dot 0.
  void traceDots(const Vec2* dots, int n) {
    for (int k = 0; k <= n; ++k) d_.touchMoved(dots[k % n] - C::kMarkerNib);
  }
  void tracing() {
    d_.touchBegan(hinted(C::Marker1Waits));
    traceDots(C::kShape1, C::kShape1Dots);
    d_.touchEnded({500.0f, 400.0f});
    waitForStep(C::Marker2Waits);
    d_.touchBegan(hinted(C::Marker2Waits));
    traceDots(C::kShape2, C::kShape2Dots);
    d_.touchEnded({500.0f, 400.0f});
    waitForStep(C::CutterWaits);
  }
  void cutting() {
    dragTo(hinted(C::CutterWaits), {529.13f, 385.2f});
    waitForStep(C::Cut2Waits);
    d_.seconds(0.6f);  // the cutter ends its cut a little after the step is set
    d_.tap(hinted(C::Cut2Waits));
    waitForStep(C::Cut3Waits);
    d_.seconds(0.6f);  // the cutter ends its cut a little after the step is set
    d_.tap(hinted(C::Cut3Waits));
    waitForStep(C::Cutter2Waits);
    dragTo(hinted(C::Cutter2Waits), {512.0f, 519.6f});
    waitForStep(C::Cut5Waits);
    d_.seconds(0.6f);  // the cutter ends its cut a little after the step is set
    d_.tap(hinted(C::Cut5Waits));
    waitForStep(C::SprayWaits);
  }
  // Rubs the nozzle over the white body until the stage ends; returns the moves.
  int spray(int maxMoves = 400) {
    d_.touchBegan(hinted(C::SprayWaits));
    int moves = 0;
    while (step() == C::Spraying && moves < maxMoves)
      d_.touchMoved(kSprayOnBody + Vec2(float(moves++ % 2), 0));
    d_.touchEnded(kSprayOnBody);
    return moves;
  }
  void colour() {
    waitForStep(C::ColourWaits);
    d_.tap(hinted(C::ColourWaits));  // can 1
    waitForStep(C::ColourWaits);
    d_.tap(C::kCanAt[2]);
    waitForStep(C::ColourWaits);
    d_.tap(C::kDoneAt);
    waitForStep(C::PipeWaits);
  }
  void refuel() {
    d_.seconds(1.1f);
    dragTo({71.21f, 70.8f}, {283.94f, 285.6f});
    waitForStep(C::Refuelling, 0.0f);
  }
  void playTo(int waiting) {
    screws();
    if (waiting == C::WheelWaits) return;
    nail();
    patch();
    if (waiting == C::WindowWaits) return;
    window();
    if (waiting == C::LightWaits) return;
    wires();
    door();
    if (waiting == C::Marker1Waits) return;
    tracing();
    if (waiting == C::CutterWaits) return;
    cutting();
  }

  static constexpr Vec2 kSprayOnBody{714.04f, 302.4f};  // the nozzle on the body's centre

 private:
  engine::testing::Driver& d_;
};

}  // namespace cartest
