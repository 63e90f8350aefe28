#pragma once
// The School and Home frame, on the frame every carried-frame world shares: the hint hand with
// its row table (GenRightPointer_Method), the step sparkle with its effect table (Etc_Method), the
// two tool sounds, the stage bars, a finished step's effect and hint, and the mechanics the School
// and Home scenes share (drag items picked and sent home, pulse and indication cues, fills, area
// bursts, wiped patches' sparkles). The Tollivan frame builds on it.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/DragGroup.h"
#include "common/Effects.h"
#include "common/FramedActivity.h"
#include "common/HintHand.h"
#include "common/Particles.h"
#include "common/RubStage.h"
#include "common/StageBars.h"

namespace common {

class SchoolFrame : public FramedActivity {
 public:
  // ---- scheduled members of the frame (the trace names them) ----
  // Shows the hint row of the step number it finds when it runs (showHint()).
  void GenRightPointer_Method(float);
  // Plays the effects for the step number it finds when it runs (runEffects()).
  void Etc_Method(float);
  void ToolCome_Sound(float);  // "tool_aayuk.mp3"
  void ToolBack_Sound(float);  // "Pachhu_gayuk.mp3"

  const StageBars& stageBars() const { return bars_; }

  void hintAfter(float delay);
  void effectAfter(float delay);
  void toolComeAfter(float delay);
  void toolBackAfter(float delay);

  // A new particle system kept as the step sparkle (the earlier ones stay in the scene).
  engine::ParticleSystem* addSparkle(const std::string& plist, engine::Vec2 at, float scale = 1.0f,
                                     int z = kSparkleZ);

 protected:
  SchoolFrame() = default;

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
  // A stage end's cue: the effect (when given), the hint hand hidden (when either is given) and
  // the next hint (when given).
  void stepCue(std::optional<float> effectAfter, std::optional<float> hintAfter) override;
  // A picked tool's click and the hint hand hidden.
  void acceptPick();
  void toolPicked(const HeldTool& tool) override;
  // The pulse cue "TrashScale_<n>" of a waiting drag item: after delay, the item pulses forever
  // (scale to `up` in 0.5 s, back in 0.5 s). A pick stops it with the item's other actions.
  void pulseCueAfter(int n, engine::Node* item, float delay, float up = 1.1f, float back = 1.0f);
  // The indication cue "Trash_Particle<n>": "indication_particlek.plist" 50 units left of the
  // item's home, kept as the step sparkle, every 10 s for 20 runs, the first after firstDelay.
  void startIndicationCue(int n, engine::Vec2 home, float firstDelay = 8.0f);
  void stopIndicationCue(int n);
  // A drag group's waiting items cued, numbered from 1 in the group's order: each its indication
  // cue and, after pulseAfter, its pulse cue (to `up`).
  void cueWaitingItems(const DragGroup& items, float pulseAfter, float up = 1.1f);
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

  StageBars bars_;
  HintHand hint_;
  std::span<const HintRow> hintRows_;
  std::span<const EffectRow> effectRows_;
  // Drag groups whose placed items praise in every Etc_Method run until the group closes.
  std::vector<const DragGroup*> praisingGroups_;
  engine::ParticleSystem* sparkle_ = nullptr;
};

}  // namespace common
