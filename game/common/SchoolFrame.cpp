/*
 * Turns the current step number into hints, particles and sounds by looking it up in the scene's
 * hint and effect tables. The ...After() methods arm one-shot timers whose callbacks read step_
 * when they fire, so a step that changes during the delay gets the new step's rows. The tables are
 * spans and the drag groups plain pointers, so the scene must keep both alive as long as a timer
 * can fire.
 */
#include "common/SchoolFrame.h"

#include <algorithm>

#include "common/Actions.h"
#include "common/Sounds.h"

namespace common {

using engine::Vec2;

void SchoolFrame::GenRightPointer_Method(float) { showHint(); }
void SchoolFrame::Etc_Method(float) { runEffects(); }
void SchoolFrame::ToolCome_Sound(float) { playOnce("tool_aayuk.mp3"); }
void SchoolFrame::ToolBack_Sound(float) { playOnce("Pachhu_gayuk.mp3"); }

void SchoolFrame::showHint() { hint_.showFor(step_, hintRows_); }

void SchoolFrame::runEffects() {
  for (const DragGroup* group : praisingGroups_)
    if (group->anyIn(DragGroup::Placed)) praiseAfter(0.25f);
  // Only the first row of the step plays here; playStepRows() plays every one.
  auto row = std::find_if(effectRows_.begin(), effectRows_.end(),
                          [this](const EffectRow& r) { return r.step == step_; });
  if (row != effectRows_.end()) playEffectRow(*row);
}

engine::ParticleSystem* SchoolFrame::playEffectRow(const EffectRow& row) {
  engine::ParticleSystem* particle = nullptr;
  if (row.particle) {
    // On failure addSparkle() hands back the earlier sparkle, so this comparison keeps the
    // emission time from being set on an old particle.
    engine::ParticleSystem* before = sparkle_;
    if (row.ownMember)
      particle = spawnParticle(this, row.particle, row.at, row.scale, row.z);
    else if (addSparkle(row.particle, row.at, row.scale, row.z) != before)
      particle = sparkle_;
    if (particle && row.emission > 0.0f) particle->setDuration(row.emission);
  }
  for (const char* file : row.sounds) playOnce(file);
  if (row.praise) praiseAfter(0.25f);
  if (row.toolBack > 0.0f) toolBackAfter(row.toolBack);
  if (row.toolCome > 0.0f) toolComeAfter(row.toolCome);
  return particle;
}

void SchoolFrame::playStepRows(engine::ParticleSystem** burst, const char* burstList) {
  for (const EffectRow& row : effectRows_) {
    if (row.step != step_) continue;
    engine::ParticleSystem* sparkle = sparkle_;
    playEffectRow(row);
    // If sparkle_ is A and a burst row makes B, the result is *burst B and sparkle_ A again. A row
    // whose particle failed or belongs to its own member leaves sparkle_ unchanged and is skipped.
    if (!burst || !row.particle || std::string(row.particle) != burstList || sparkle_ == sparkle)
      continue;
    *burst = sparkle_;
    sparkle_ = sparkle;
  }
}

engine::ParticleSystem* SchoolFrame::addSparkle(const std::string& plist, Vec2 at, float scale,
                                                int z) {
  if (auto* p = spawnParticle(this, plist, at, scale, z)) sparkle_ = p;
  return sparkle_;
}

// ---- timers ----

void SchoolFrame::hintAfter(float delay) {
  scheduleOnce(ENGINE_SEL(SchoolFrame::GenRightPointer_Method), delay);
}
void SchoolFrame::effectAfter(float delay) {
  scheduleOnce(ENGINE_SEL(SchoolFrame::Etc_Method), delay);
}
void SchoolFrame::toolComeAfter(float delay) {
  scheduleOnce(ENGINE_SEL(SchoolFrame::ToolCome_Sound), delay);
}
void SchoolFrame::toolBackAfter(float delay) {
  scheduleOnce(ENGINE_SEL(SchoolFrame::ToolBack_Sound), delay);
}

// ---- mechanics ----

void SchoolFrame::stepCue(std::optional<float> effectAfter, std::optional<float> hintAfter) {
  // The parameters hide the methods of the same names, hence this->. The hint hand is hidden on
  // every call, even with both values empty.
  if (effectAfter) this->effectAfter(*effectAfter);
  hideHint();
  if (hintAfter) this->hintAfter(*hintAfter);
}

void SchoolFrame::acceptPick() {
  playOnce(kClickSound);
  hideHint();
}

// A tool with its own pickSound gets no click here, and the hint hand then goes only if
// pickHidesHint is set.
void SchoolFrame::toolPicked(const HeldTool& tool) {
  if (!tool.row().pickSound && tool.row().pickClicks)
    acceptPick();
  else if (tool.row().pickHidesHint)
    hideHint();  // the tool played its own click, or none
}

}  // namespace common
