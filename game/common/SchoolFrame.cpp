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
  auto row = std::find_if(effectRows_.begin(), effectRows_.end(),
                          [this](const EffectRow& r) { return r.step == step_; });
  if (row != effectRows_.end()) playEffectRow(*row);
}

engine::ParticleSystem* SchoolFrame::playEffectRow(const EffectRow& row) {
  engine::ParticleSystem* particle = nullptr;
  if (row.particle) {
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

void SchoolFrame::stepDone(float effectDelay, float hintDelay) {
  effectAfter(effectDelay);
  hideHint();
  hintAfter(hintDelay);
}

void SchoolFrame::stepCue(std::optional<float> effectAfter, std::optional<float> hintAfter) {
  if (effectAfter) this->effectAfter(*effectAfter);
  hideHint();
  if (hintAfter) this->hintAfter(*hintAfter);
}

void SchoolFrame::acceptPick() {
  playOnce(kClickSound);
  hideHint();
}

void SchoolFrame::toolPicked(const HeldTool& tool) {
  if (tool.row().pickSound || !tool.row().pickClicks)
    hideHint();  // the tool played its own click, or none
  else
    acceptPick();
}

void SchoolFrame::pulseCueAfter(int n, engine::Node* item, float delay, float up, float back) {
  after("TrashScale_" + std::to_string(n), delay,
        [item, up, back] { pulseForever(item, up, back); });
}

void SchoolFrame::startIndicationCue(int n, Vec2 home, float firstDelay) {
  const Vec2 at = home - Vec2(50, 0);
  every("Trash_Particle" + std::to_string(n), 10.0f, 19, firstDelay,
        [this, at] { addSparkle("indication_particlek.plist", at); });
}

void SchoolFrame::stopIndicationCue(int n) { cancel("Trash_Particle" + std::to_string(n)); }

void SchoolFrame::cueWaitingItems(const DragGroup& items, float pulseAfter, float up) {
  for (size_t k = 0; k < items.size(); ++k) {
    startIndicationCue(int(k + 1), items[k].home);
    pulseCueAfter(int(k + 1), items[k].node, pulseAfter, up);
  }
}

void SchoolFrame::returnDragItems(DragGroup& group, engine::Selector zReset,
                                  std::optional<float> pulseUp) {
  group.releaseHeld([this, &group, zReset, pulseUp](size_t k) {
    returnTool(group[k].node, group[k].home);
    if (pulseUp) pulseCueAfter(int(k + 1), group[k].node, 0.5f, *pulseUp);
    scheduleOnce(zReset, 0.5f);
  });
}

void SchoolFrame::areaBurstAfter(const std::string& name, float delay, Vec2 at) {
  after(name, delay, [this, at] {
    addSparkle("Gen_Park.plist", at);
    playOnce("particles_soundk.mp3");
  });
}

void SchoolFrame::startFill(const std::string& name, engine::ProgressTimer* fill, float rearm,
                            float tick) {
  if (!fill) return;
  const std::string tickName = name + "_Method";
  every(name + "_MethodStart", rearm, engine::kRepeatForever, rearm, [this, fill, tickName, tick] {
    every(tickName, tick, engine::kRepeatForever, 0.0f,
          [fill] { fill->setPercentage(fill->getPercentage() + 1.0f); });
  });
}

void SchoolFrame::pickDragItems(DragGroup& group, Vec2 point, int heldZ, int restZ) {
  group.pickAt(point, [this, &group, heldZ, restZ](size_t k) {
    group[k].node->stopAllActions();
    for (size_t other = 0; other < group.size(); ++other)
      group[other].node->setLocalZOrder(other == k ? heldZ : restZ);
    acceptPick();
  });
}

void SchoolFrame::sparkleWiped(RubStage& stage, const char* plist, float scale,
                               std::span<engine::Node* const> pointers,
                               std::span<const Vec2> sparkleAt) {
  for (size_t patch : stage.takeWiped()) {
    spawnParticle(this, plist, patch < sparkleAt.size() ? sparkleAt[patch] : stage.home(patch),
                  scale);
    playOnce("particles_soundk.mp3");
    praiseAfter(0.01f);
    if (patch < pointers.size()) pointers[patch]->setVisible(false);
  }
}

}  // namespace common
