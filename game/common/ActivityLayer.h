#pragma once
// The base of the touch activities that carry the scene frame in their own layer (School, Home,
// Tollivan, Rumplebee). It owns what every such scene has: the frame row of its world, the step
// number, the touch and key listeners, the step table that dispatches touches, named one-shot and
// repeating timers, the top bar, the stage bars, the hint hand with its row table, the step
// sparkle with its effect table, the praise voice and the two tool sounds.
//
// A scene derives from it, names its steps in an enum, fills hintRows_ and effectRows_ and
// touchRows_ with its tables, builds its nodes in its own init() and writes the handlers that are
// truly its own. game/common/README.md walks through one.
//
// Timers are keyed by name on this layer, so scheduling a name that is still pending restarts it
// (the engine's rule), and unscheduleAllCallbacks() on the layer cancels them all, the frame's
// hint, effect and step-setter timers included.
#include <climits>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "common/DragGroup.h"
#include "common/Effects.h"
#include "common/HeldTool.h"
#include "common/HintHand.h"
#include "common/Particles.h"
#include "common/RubStage.h"
#include "common/SceneFactory.h"
#include "common/SceneFrame.h"
#include "common/StageBars.h"
#include "common/StageEnd.h"
#include "engine/engine.h"

namespace common {

class ActivityLayer : public engine::Layer {
 public:
  // ---- scheduled members shared by the frame (the trace names them) ----
  // Shows the hint row of the step number it finds when it runs (showHint()).
  void GenRightPointer_Method(float);
  // Plays the effects for the step number it finds when it runs (runEffects()).
  void Etc_Method(float);
  // Plays one praise clip of the frame's table.
  void rendomsound(float);
  void ToolCome_Sound(float);  // "tool_aayuk.mp3"
  void ToolBack_Sound(float);  // "Pachhu_gayuk.mp3"

  // ---- the Tollivan frame's scheduled members ----
  // Clears the touch lock; the only way it is cleared.
  void touch_manage(float);
  // The path hint from hintFrom_ to hintTo_, read when it runs (handPointerTiming_).
  void callhandpointer(float);
  // The praise voice of the frame's table.
  void appreciate_sound(float);
  // Shows Next where it waits, pulsing (or drops it in, nextDrops_), and plays the finish burst
  // (finishBurst_).
  void end_particle(float);

  // The phases of a touch, as the step table names them.
  enum class Phase { Began, Moved, Ended };
  static constexpr Phase Began = Phase::Began, Moved = Phase::Moved, Ended = Phase::Ended;

  int stepNumber() const { return step_; }
  const FrameRow& frame() const { return frame_; }
  const StageBars& stageBars() const { return bars_; }
  const TopBar& topBar() const { return topBar_; }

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
  void hintAfter(float delay);
  void effectAfter(float delay);
  void praiseAfter(float delay);
  void toolComeAfter(float delay);
  void toolBackAfter(float delay);
  void touchManageAfter(float delay);
  void handPointerAfter(float delay);
  void appreciateAfter(float delay);
  void endParticleAfter(float delay);

  // The touch lock: set by accepted picks, cleared only by touch_manage.
  bool touchLocked() const { return touchLocked_; }

  // A new particle system kept as the step sparkle (the earlier ones stay in the scene).
  engine::ParticleSystem* addSparkle(const std::string& plist, engine::Vec2 at, float scale = 1.0f,
                                     int z = kSparkleZ);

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
  // One row: while its state holds `step` (or at any value), in `phase`, run the handler, or the
  // held tool's phase.
  struct TouchRow {
    int step;
    Phase phase;
    Handler run = nullptr;
    ToolSlot tool = nullptr;
    ToolPhase toolPhase = ToolPhase::None;
    StateSlot state = &ActivityLayer::step_;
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
  // A touch-began row placed after the top bar: while the touch lock is set, nothing else answers.
  void stopWhileLocked(engine::Vec2) {
    if (touchLocked_) endThisTouch();
  }
  void lockTouches() { touchLocked_ = true; }
  // The Tollivan path hint re-aimed: the hand stopped and hidden, its two points written, and
  // callhandpointer scheduled after `delay`.
  void pathHintAfter(engine::Vec2 from, engine::Vec2 to, float delay);
  // A phase's step written after `delay` by an action on this layer, so two writes falling due in
  // one frame land in the order they were started (the later value stands).
  void writeLater(int* state, int value, float delay);
  // A sound played once after `delay` by an action on this layer.
  void playLater(const char* file, float delay);
  // The Tollivan tool return's common end: "return_tool.mp3", the lock freed 0.6 s later, the
  // phase's step back at its waiting value.
  void toolReturned(int* state, int waiting);
  // The scene's preloads: the frame's praise clips, then the scene's own list.
  void preloadWithPraise(std::span<const char* const> clips) const;
  // The sway hint of a Tollivan step: the hand stopped, hidden and placed at `from`, swaying to
  // `to` and back (0.5 s each way) forever, shown after `showAfter` (negative: left hidden).
  void swayHint(engine::Vec2 from, engine::Vec2 to, float showAfter);

  // ---- building the frame ----
  // The listeners: one-by-one touches (swallowing as the frame says; began always claims) and key
  // releases, with this layer's scene-graph priority. Touch points arrive in the layer's space, so
  // the banner squeeze is accounted for.
  void listenToTouchesAndKeys();
  // The start every activity's init() makes: the reward listener removed, the banner squeeze, the
  // tag.
  void beginActivity(int tag);
  void buildTopBar() { topBar_.build(this, frame_.topBar); }
  void placeIconAdCorner() { common::placeIconAdCorner(this, frame_.iconAd); }

  // ---- the frame's handlers ----
  // The top-bar row of touch-began (home, More Games, Next in the frame's order).
  void touchTopBar(engine::Vec2 point);
  // The back key: the go-home rule at the frame's key z.
  virtual void keyReleased();

  // Overridable parts of the two table-driven members.
  virtual void showHint();    // default: the hint row for step_
  virtual void runEffects();  // default: the groups' praise, then the effect row for step_
  // Runs one effect row: particle, sounds, praise, tool sounds. Returns the row's particle (null
  // when it has none); a row's own-member particle leaves the step sparkle as it was.
  engine::ParticleSystem* playEffectRow(const EffectRow& row);
  // Runs every effect row of the current step. A row whose particle is the finish burst's list
  // keeps it in *burst (when given) instead of the step sparkle.
  void playStepRows(engine::ParticleSystem** burst = nullptr,
                    const char* burstList = "View_Endk.plist");

  // ---- mechanics ----
  // Stops the hint hand's actions and hides it (every accepted pick does this).
  void hideHint() { hint_.hide(); }
  // A finished step: its effect after effectDelay, the hint hand hidden, the next hint after
  // hintDelay.
  void stepDone(float effectDelay, float hintDelay);
  // A stage's end, run from its row (StageEnd.h), its parts in the order of the row's fields.
  void endStage(const StageEnd& row);
  // The pulse cue "TrashScale_<n>" of a waiting drag item: after delay, the item pulses forever
  // (scale to `up` in 0.5 s, back in 0.5 s). A pick stops it with the item's other actions.
  void pulseCueAfter(int n, engine::Node* item, float delay, float up = 1.1f, float back = 1.0f);
  // The indication cue "Trash_Particle<n>": "indication_particlek.plist" 50 units left of the
  // item's home, kept as the step sparkle, every 10 s for 20 runs, the first after firstDelay.
  void startIndicationCue(int n, engine::Vec2 home, float firstDelay = 8.0f);
  void stopIndicationCue(int n);
  // An area burst, the timer `name`: after delay, "Gen_Park.plist" at the screen centre (or `at`),
  // kept as the step sparkle, with "particles_soundk.mp3" (a cleaned area or lawn).
  void areaBurstAfter(const std::string& name, float delay, engine::Vec2 at = {512.0f, 384.0f});
  // A liquid fill that rises by 1 % a tick and holds at 100: the starter "<name>_MethodStart" runs
  // every `rearm` s without end, the first time `rearm` s from now, and each run arms the tick
  // "<name>_Method" (every `tick` s without end). Arming the pending tick restarts it, so a re-arm
  // never adds a second tick. Nothing stops either: both end with the layer. A missing fill (its
  // progress timer could not be made) is not ticked.
  void startFill(const std::string& name, engine::ProgressTimer* fill, float rearm = 0.5f,
                 float tick = 0.027f);
  // A picked tool's click and the hint hand hidden.
  void acceptPick();
  // The trash drag's pick: every waiting item of the group under the point is taken, its pulse and
  // other actions stopped, raised to heldZ over the others (at restZ), with the click and the hint
  // hidden.
  void pickDragItems(DragGroup& group, engine::Vec2 point, int heldZ, int restZ = 0);
  // Its return: every held item flies home with the tool-back sound, pulses again
  // ("TrashScale_<n>", to pulseUp) after 0.5 s unless no pulse is given, and zReset (the scene's
  // z-order member) runs after 0.5 s.
  void returnDragItems(DragGroup& group, engine::Selector zReset,
                       std::optional<float> pulseUp = 1.1f);
  // The rub stage's wiped patches: each sparkles at its home (plist at scale), plays the particle
  // sound and praises after 0.01 s; its pointer (when given) hides. A patch with a point of its
  // own in sparkleAt sparkles there instead of at its home.
  void sparkleWiped(RubStage& stage, const char* plist, float scale,
                    std::span<engine::Node* const> pointers = {},
                    std::span<const engine::Vec2> sparkleAt = {});

  FrameRow frame_ = frames::kSchool;
  NextLevel next_;
  int step_ = 0;
  TopBar topBar_;
  StageBars bars_;
  HintHand hint_;
  std::span<const HintRow> hintRows_;
  std::span<const EffectRow> effectRows_;
  std::span<const TouchRow> touchRows_;
  // A cancelled touch runs the Ended rows, as a release would (off: a cancel does nothing).
  bool cancelReleases_ = false;
  // The rows of a touch phase match the step it found when it arrived, as a switch on the step
  // would (off: each row reads the step again, so a row that moves it on lets later rows answer).
  bool stepReadOnce_ = false;
  // Drag groups whose placed items praise in every Etc_Method run until the group closes.
  std::vector<const DragGroup*> praisingGroups_;
  engine::ParticleSystem* sparkle_ = nullptr;
  // The Tollivan frame: the path hint's two points, the finish burst and where Next pulses to.
  engine::Vec2 hintFrom_{};
  engine::Vec2 hintTo_{};
  HintTiming handPointerTiming_ = kHandPointerTiming;  // the path hint's motion
  FinishBurst finishBurst_{};
  float nextPulseTo_ = 0.9f;
  float nextPulseSeconds_ = 0.25f;
  // Next parked off screen drops to nextDropTo_ at the finish (back-in-out, already pulsing)
  // instead of being shown where it waits.
  bool nextDrops_ = false;
  engine::Vec2 nextDropTo_{};
  float nextDropSeconds_ = 0.5f;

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
  bool touchLocked_ = false;
};

// The scene factory shared by the activities (see makeScene).
template <class T>
engine::Scene* makeActivityScene() {
  return makeScene<T>();
}

}  // namespace common
