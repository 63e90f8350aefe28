#pragma once
// The School and Home frame, on the frame every carried-frame world shares: the hint hand with
// its row table (GenRightPointer_Method), the step sparkle with its effect table (Etc_Method), the
// two tool sounds, the stage bars, a finished step's effect and hint, and its answer to a pick (the
// click, the hint hand hidden). The Tollivan frame builds on it.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/DragGroup.h"
#include "common/Effects.h"
#include "common/FramedActivity.h"
#include "common/HintHand.h"
#include "common/Cues.h"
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
  // A stage end's cue: the effect (when given), the hint hand hidden (when either is given) and
  // the next hint (when given).
  void stepCue(std::optional<float> effectAfter, std::optional<float> hintAfter) override;
  // A pick's click and the hint hand hidden (every accepted pick does this).
  void acceptPick() override;
  void toolPicked(const HeldTool& tool) override;

  StageBars bars_;
  HintHand hint_;
  std::span<const HintRow> hintRows_;
  std::span<const EffectRow> effectRows_;
  // Drag groups whose placed items praise in every Etc_Method run until the group closes.
  std::vector<const DragGroup*> praisingGroups_;
  engine::ParticleSystem* sparkle_ = nullptr;
};

}  // namespace common
