#pragma once
// The core of every touch activity: the step number, the step table that dispatches touches
// (rows over the step or over a state of the scene's own), the touch and key listeners, named
// one-shot and repeating timers, the step setters and sound members, and a stage's end run from
// its row. What a world's frame adds sits on top of it: FramedActivity (the top bar, the icon-ad
// corner, the go-home rule, the praise voice), SchoolFrame (the School and Home frame: the hint
// hand, the step effects, the stage bars), TollivanFrame (its touch lock, path hint and finish),
// RumplebeeStory; a Wisperlane room takes the core alone and its own overlays.
//
// A scene derives from its world's frame, names its steps in an enum, fills touchRows_ (and its
// frame's tables), builds its nodes in its own init() and writes the handlers that are truly its
// own. game/common/README.md walks through one.
//
// Timers are keyed by name on this layer, so scheduling a name that is still pending restarts it
// (the engine's rule), and unscheduleAllCallbacks() on the layer cancels them all, the frame's
// hint, effect and step-setter timers included.
#include <array>
#include <climits>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "common/HeldTool.h"
#include "common/SceneFactory.h"
#include "common/SceneFrame.h"
#include "common/StageEnd.h"
#include "engine/engine.h"

namespace common {

class ActivityLayer : public engine::Layer {
 public:
  // The phases of a touch, as the step table names them.
  enum class Phase { Began, Moved, Ended };
  static constexpr Phase Began = Phase::Began, Moved = Phase::Moved, Ended = Phase::Ended;

  int stepNumber() const { return step_; }

  // ---- timers on this layer (the props arm them too) ----
  void after(const std::string& name, float delay, std::function<void()> fn);
  // Runs repeat + 1 times: first after delay, then every interval.
  void every(const std::string& name, float interval, unsigned repeat, float delay,
             std::function<void()> fn);
  void cancel(const std::string& name);
  // The step setter "GenVar_<value>": stores value in the step number after delay.
  void setStepAfter(int value, float delay);
  // A sound member: plays file once at volume 1 after delay (repeat + 1 times, every interval).
  void soundAfter(const std::string& name, const std::string& file, float delay,
                  float interval = 0.0f, unsigned repeat = 0);

  // ---- the frame's answers that components on this layer call ----
  // A pick the frame accepts: its click (the School frame also hides its hint hand).
  virtual void acceptPick();
  // The frame's praise voice after delay; a layer without a frame has none.
  virtual void praiseAfter(float /*delay*/) {}

 protected:
  ActivityLayer() = default;

  // ---- the step table ----
  static constexpr int kAnyStep = INT_MIN;  // a row that runs at every step (it keeps its own state)
  using Handler = void (ActivityLayer::*)(engine::Vec2);
  using ToolSlot = HeldTool ActivityLayer::*;
  // The state a row reads: the layer's step, or a task's or an object's own state member of the
  // scene (an int holding the values of the scene's enum for it).
  using StateSlot = int ActivityLayer::*;
  enum class ToolPhase { None, Pick, Carry, Release };
  // The further values a row over a set answers at, beside its first (`step`).
  static constexpr int kMaxSetValues = 8;
  struct AlsoAt {
    std::array<int, kMaxSetValues - 1> values{};
    int count = 0;
  };
  // One row: while its state holds `step` (or one of the row's set, or any value), in `phase`,
  // run the handler, or the held tool's phase.
  struct TouchRow {
    int step;
    Phase phase;
    Handler run = nullptr;
    ToolSlot tool = nullptr;
    ToolPhase toolPhase = ToolPhase::None;
    StateSlot state = &ActivityLayer::step_;
    AlsoAt also{};
    int runLast = INT_MIN;  // a run of steps (onRun): every runStride-th after `step` to runLast
    int runStride = 1;
    constexpr bool answersAt(int value) const {
      if (step == kAnyStep || step == value) return true;
      for (int k = 0; k < also.count; ++k)
        if (also.values[k] == value) return true;
      return value > step && value <= runLast && (value - step) % runStride == 0;
    }
  };
  template <class Scene>
  static constexpr TouchRow on(int step, Phase phase, void (Scene::*run)(engine::Vec2)) {
    return {step, phase, static_cast<Handler>(run)};
  }
  // A row over a state of the scene's own: `on(&Scene::ballState_, TowelWaits, Began, ...)`.
  template <class Scene>
  static constexpr TouchRow on(int Scene::*state, int value, Phase phase,
                               void (Scene::*run)(engine::Vec2)) {
    return {value, phase, static_cast<Handler>(run), nullptr, ToolPhase::None,
            static_cast<StateSlot>(state)};
  }
  // A row over a set of a state's values: `on(&Scene::slice_, {FirstWaits, SecondWaits}, ...)`
  // runs while the state holds any of them (at most kMaxSetValues).
  template <class Scene>
  static constexpr TouchRow on(int Scene::*state, std::initializer_list<int> values, Phase phase,
                               void (Scene::*run)(engine::Vec2)) {
    if (values.size() == 0 || values.size() > kMaxSetValues)
      throw std::invalid_argument("a touch row names one to kMaxSetValues values");
    TouchRow row = on(state, *values.begin(), phase, run);
    for (auto v = values.begin() + 1; v != values.end(); ++v) row.also.values[row.also.count++] = *v;
    return row;
  }
  // A row over a set of steps: `on({ScrewsOut, ScrewsIn}, Began, ...)`.
  template <class Scene>
  static constexpr TouchRow on(std::initializer_list<int> steps, Phase phase,
                               void (Scene::*run)(engine::Vec2)) {
    return on<Scene>(&ActivityLayer::step_, steps, phase, run);
  }
  // A row over a run of steps: `first` and every `stride`-th one after it through `last`
  // (`onRun(Rack5Waits, Rack1Waits, 2, Began, ...)`; stride 1: every step between).
  template <class Scene>
  static constexpr TouchRow onRun(int first, int last, int stride, Phase phase,
                                  void (Scene::*run)(engine::Vec2)) {
    if (stride < 1 || last < first) throw std::invalid_argument("a run of steps goes up");
    TouchRow row = on(first, phase, run);
    row.runLast = last;
    row.runStride = stride;
    return row;
  }
  // The held tool's three rows; the tool knows its own steps, read from the layer's step or from
  // the state the scene names for it (its pick and release move that state on).
  template <class Scene>
  static constexpr TouchRow toolPick(HeldTool Scene::*tool, int Scene::*state = nullptr) {
    return toolRow(tool, state, Phase::Began, ToolPhase::Pick);
  }
  template <class Scene>
  static constexpr TouchRow toolCarry(HeldTool Scene::*tool, int Scene::*state = nullptr) {
    return toolRow(tool, state, Phase::Moved, ToolPhase::Carry);
  }
  template <class Scene>
  static constexpr TouchRow toolRelease(HeldTool Scene::*tool, int Scene::*state = nullptr) {
    return toolRow(tool, state, Phase::Ended, ToolPhase::Release);
  }
  // Stops the rest of the rows for this touch phase (a landing that ends the move).
  void endThisTouch() { touchEnded_ = true; }

  // The listeners: one-by-one touches (swallowing as the frame says; began always claims) and key
  // releases, with this layer's scene-graph priority. Touch points arrive in the layer's space, so
  // the banner squeeze is accounted for.
  void listenToTouchesAndKeys();
  // Whether the touch listener swallows (the frame's row says so; none without a frame).
  virtual bool swallowsTouches() const { return false; }
  // The back key (a frame opens its go-home pop-up; a room of its own overlays answers itself).
  virtual void keyReleased() {}
  // A held tool's row took the tool, at the click's place in its pick order: the frame's click,
  // unless the tool plays its own or none.
  virtual void toolPicked(const HeldTool& tool);

  // A stage's end, run from its row (StageEnd.h): its six steps in the order of the row's fields.
  void endStage(const StageEnd& row);
  // The row's step effect and hint: the frame's (SchoolFrame); a layer without them has none.
  virtual void stepCue(std::optional<float> /*effectAfter*/, std::optional<float> /*hintAfter*/) {}

  NextLevel next_;
  int step_ = 0;
  std::span<const TouchRow> touchRows_;
  // A cancelled touch runs the Ended rows, as a release would (off: a cancel does nothing).
  bool cancelReleases_ = false;
  // The rows of a touch phase match the step it found when it arrived, as a switch on the step
  // would (off: each row reads the step again, so a row that moves it on lets later rows answer).
  bool stepReadOnce_ = false;

 private:
  template <class Scene>
  static constexpr TouchRow toolRow(HeldTool Scene::*tool, int Scene::*state, Phase phase,
                                    ToolPhase toolPhase) {
    return {kAnyStep, phase, nullptr, static_cast<ToolSlot>(tool), toolPhase,
            state ? static_cast<StateSlot>(state) : &ActivityLayer::step_};
  }
  void dispatch(Phase phase, engine::Vec2 point);
  void runToolRow(const TouchRow& row, engine::Vec2 point);

  bool touchEnded_ = false;
};

// The scene factory shared by the activities (see makeScene).
template <class T>
engine::Scene* makeActivityScene() {
  return makeScene<T>();
}

}  // namespace common
