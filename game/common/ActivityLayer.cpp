#include "common/ActivityLayer.h"

#include <algorithm>

#include "bridges/Velmora.h"
#include "common/Actions.h"

namespace common {

using engine::Vec2;

void ActivityLayer::GenRightPointer_Method(float) { showHint(); }
void ActivityLayer::Etc_Method(float) { runEffects(); }
void ActivityLayer::rendomsound(float) { playPraise(frame_.praise); }
void ActivityLayer::ToolCome_Sound(float) { playOnce("tool_aayuk.mp3"); }
void ActivityLayer::ToolBack_Sound(float) { playOnce("Pachhu_gayuk.mp3"); }

void ActivityLayer::touch_manage(float) { touchLocked_ = false; }
void ActivityLayer::callhandpointer(float) {
  hint_.show({0, HintKind::Drag, hintFrom_, hintTo_, handPointerTiming_});
}
void ActivityLayer::appreciate_sound(float) { playPraise(frame_.praise); }
void ActivityLayer::end_particle(float) {
  if (nextDrops_)
    topBar_.bringNextIn(nextDropTo_, 0.0f, nextDropSeconds_, true);
  else
    topBar_.showNext(nextPulseTo_, nextPulseSeconds_);
  playFinishBurst(this, finishBurst_);
}

// The sway's first move goes to where the hand stands, the second to the far point.
void ActivityLayer::swayHint(Vec2 from, Vec2 to, float showAfter) {
  HintRow sway{0, HintKind::Bob, from, from, {.move = 0.5f, .back = 0.5f, .showAfter = showAfter}};
  sway.backTo = to;
  hint_.show(sway);
}

void ActivityLayer::pathHintAfter(Vec2 from, Vec2 to, float delay) {
  hideHint();
  hintFrom_ = from;
  hintTo_ = to;
  handPointerAfter(delay);
}

void ActivityLayer::writeLater(int* state, int value, float delay) {
  runAction(delayed(delay, engine::actions::call([state, value] { *state = value; })));
}

void ActivityLayer::playLater(const char* file, float delay) {
  runAction(delayed(delay, engine::actions::call([file] { playOnce(file); })));
}

void ActivityLayer::toolReturned(int* state, int waiting) {
  playOnce("return_tool.mp3");
  touchManageAfter(0.6f);
  *state = waiting;
}

void ActivityLayer::preloadWithPraise(std::span<const char* const> clips) const {
  for (const char* clip : frame_.praise.clips)
    if (clip) engine::AudioEngine::preload(clip);
  for (const char* clip : clips) engine::AudioEngine::preload(clip);
}

void ActivityLayer::showHint() { hint_.showFor(step_, hintRows_); }

void ActivityLayer::runEffects() {
  for (const DragGroup* group : praisingGroups_)
    if (group->anyIn(DragGroup::Placed)) praiseAfter(0.25f);
  auto row = std::find_if(effectRows_.begin(), effectRows_.end(),
                          [this](const EffectRow& r) { return r.step == step_; });
  if (row != effectRows_.end()) playEffectRow(*row);
}

engine::ParticleSystem* ActivityLayer::playEffectRow(const EffectRow& row) {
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

void ActivityLayer::playStepRows(engine::ParticleSystem** burst, const char* burstList) {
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

engine::ParticleSystem* ActivityLayer::addSparkle(const std::string& plist, Vec2 at, float scale,
                                                  int z) {
  if (auto* p = spawnParticle(this, plist, at, scale, z)) sparkle_ = p;
  return sparkle_;
}

// ---- touches ----

namespace {
Vec2 layerPoint(const engine::Node* layer, const engine::Touch* touch) {
  Vec2 gl = engine::Director::instance().convertToGL(touch->getLocationInView());
  return layer->convertToNodeSpace(gl);
}
}  // namespace

void ActivityLayer::listenToTouchesAndKeys() {
  auto* touches = engine::TouchListener::create();
  touches->setSwallowTouches(frame_.swallowsTouches);
  touches->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
    dispatch(Phase::Began, layerPoint(this, t));
    return true;
  };
  touches->onTouchMoved = [this](engine::Touch* t, engine::Event*) {
    dispatch(Phase::Moved, layerPoint(this, t));
  };
  touches->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
    dispatch(Phase::Ended, layerPoint(this, t));
  };
  if (cancelReleases_)
    touches->onTouchCancelled = [this](engine::Touch* t, engine::Event*) {
      dispatch(Phase::Ended, layerPoint(this, t));
    };
  auto* keys = engine::KeyListener::create();
  keys->onKeyReleased = [this](engine::KeyCode, engine::Event*) { keyReleased(); };
  auto& dispatcher = engine::Director::instance().getEventDispatcher();
  dispatcher.addEventListenerWithSceneGraphPriority(touches, this);
  dispatcher.addEventListenerWithSceneGraphPriority(keys, this);
}

// The rows run in table order, each reading its state again, so a row that moves a state on lets
// a later row act on the same touch, as the scenes' block order intends (unless the scene reads
// the step once a phase: then the rows over the step match the step the touch found).
void ActivityLayer::dispatch(Phase phase, Vec2 point) {
  touchEnded_ = false;
  const int arrivedAt = step_;
  for (const TouchRow& row : touchRows_) {
    if (touchEnded_) break;
    const bool readsStep = row.state == &ActivityLayer::step_;
    const int step = stepReadOnce_ && readsStep ? arrivedAt : this->*row.state;
    if (row.phase != phase || (row.step != kAnyStep && row.step != step)) continue;
    if (row.tool)
      runToolRow(row, point);
    else
      (this->*row.run)(point);
  }
}

void ActivityLayer::runToolRow(const TouchRow& row, Vec2 point) {
  HeldTool& tool = this->*row.tool;
  int& state = this->*row.state;
  switch (row.toolPhase) {
    case ToolPhase::Pick:
      if (!tool.pick(state, point)) break;
      if (tool.row().pickSound || !tool.row().pickClicks)
        hideHint();  // the tool played its own click, or none
      else
        acceptPick();
      break;
    case ToolPhase::Carry:
      tool.carry(state, point);
      break;
    case ToolPhase::Release:
      tool.release(state);
      break;
    case ToolPhase::None:
      break;
  }
}

void ActivityLayer::beginActivity(int tag) {
  Velmora::removeVelmoraRewardListener();
  startBannerSqueeze(this);
  setTag(tag);
}

void ActivityLayer::touchTopBar(Vec2 point) { topBar_.touch(this, point, frame_, next_); }

void ActivityLayer::keyReleased() {
  openGoHome(this, frame_.goHome.keyPopUpZ, frame_.goHome.pausesDirector);
}

// ---- timers ----

void ActivityLayer::after(const std::string& name, float delay, std::function<void()> fn) {
  scheduleOnce([fn = std::move(fn)](float) { fn(); }, delay, name);
}

void ActivityLayer::every(const std::string& name, float interval, unsigned repeat, float delay,
                          std::function<void()> fn) {
  schedule([fn = std::move(fn)](float) { fn(); }, interval, repeat, delay, name);
}

void ActivityLayer::cancel(const std::string& name) { unschedule(name); }

void ActivityLayer::setStepAfter(int value, float delay) {
  after("GenVar_" + std::to_string(value), delay, [this, value] { step_ = value; });
}

void ActivityLayer::soundAfter(const std::string& name, const std::string& file, float delay,
                               float interval, unsigned repeat) {
  every(name, interval, repeat, delay, [file] { playOnce(file); });
}

void ActivityLayer::hintAfter(float delay) {
  scheduleOnce(ENGINE_SEL(ActivityLayer::GenRightPointer_Method), delay);
}
void ActivityLayer::effectAfter(float delay) {
  scheduleOnce(ENGINE_SEL(ActivityLayer::Etc_Method), delay);
}
void ActivityLayer::praiseAfter(float delay) {
  scheduleOnce(ENGINE_SEL(ActivityLayer::rendomsound), delay);
}
void ActivityLayer::toolComeAfter(float delay) {
  scheduleOnce(ENGINE_SEL(ActivityLayer::ToolCome_Sound), delay);
}
void ActivityLayer::toolBackAfter(float delay) {
  scheduleOnce(ENGINE_SEL(ActivityLayer::ToolBack_Sound), delay);
}

void ActivityLayer::touchManageAfter(float delay) {
  scheduleOnce(ENGINE_SEL(ActivityLayer::touch_manage), delay);
}
void ActivityLayer::handPointerAfter(float delay) {
  scheduleOnce(ENGINE_SEL(ActivityLayer::callhandpointer), delay);
}
void ActivityLayer::appreciateAfter(float delay) {
  scheduleOnce(ENGINE_SEL(ActivityLayer::appreciate_sound), delay);
}
void ActivityLayer::endParticleAfter(float delay) {
  scheduleOnce(ENGINE_SEL(ActivityLayer::end_particle), delay);
}

// ---- mechanics ----

void ActivityLayer::stepDone(float effectDelay, float hintDelay) {
  effectAfter(effectDelay);
  hideHint();
  hintAfter(hintDelay);
}

namespace {
void runMove(const NodeMove& move, engine::ActionPtr action) {
  for (engine::Node* node : move.nodes) {
    if (move.stopsFirst) node->stopAllActions();
    engine::ActionPtr copy = action->clone();
    node->runAction(move.after > 0.0f ? delayed(move.after, copy) : copy);
  }
}
void runMove(const NodeMove& move) { runMove(move, move.action); }
}  // namespace

void ActivityLayer::endStage(const StageEnd& row) {
  *(row.state ? row.state : &step_) = row.next;
  for (const StateWrite& write : row.writes) *write.state = write.value;
  for (const OpacityMark& mark : row.marks)
    for (engine::Node* node : mark.nodes) {
      if (mark.opacity >= 0) node->setOpacity(uint8_t(mark.opacity));
      if (mark.tag >= 0) node->setTag(mark.tag);
    }
  for (engine::Node* node : row.hide) node->setVisible(false);
  if (row.tool) row.tool->loop().stop();
  if (row.loop) row.loop->stop();
  if (row.headAway) row.headAway->runAction(engine::actions::moveTo(0.01f, kHeadAway));
  for (size_t k = 0; k < row.out.size(); ++k) {
    const OnceHome& home = row.onceHome;
    if (k > 0 || (!home.landed && !home.later)) {
      runMove(row.out[k]);
      continue;
    }
    using namespace engine::actions;
    runMove(row.out[k], sequence(row.out[k].action, call([home] { if (home.landed) home.landed(); }),
                                 delay(home.wait), call([home] { if (home.later) home.later(); })));
  }
  if (row.own) row.own();
  for (const char* file : row.sounds) playOnce(file);
  for (const NodeMove& move : row.in) runMove(move);
  for (engine::Node* node : row.shown)
    node->runAction(delayed(row.shownAfter, engine::actions::show()));
  if (StageBars* bars = row.bars.bars) {
    switch (row.bars.frame) {
      case BarFrame::Stays: break;
      case BarFrame::OutAndBack: bars->frameOut(true); break;
      case BarFrame::Out: bars->frameOut(false); break;
      case BarFrame::In: bars->frameIn(row.bars.frameAfter, true); break;
    }
    if (row.bars.barOut) bars->barOut(row.bars.barOut);
  }
  for (const LaterSound& sound : row.laterSounds)
    soundAfter(sound.name, sound.file, sound.delay, sound.interval, sound.repeat);
  for (const LaterMember& timer : row.later) scheduleOnce(timer.member, timer.delay);
  if (row.effectAfter) effectAfter(*row.effectAfter);
  if (row.effectAfter || row.hintAfter) hideHint();
  if (row.hintAfter) hintAfter(*row.hintAfter);
  if (row.thenStep) setStepAfter(*row.thenStep, row.thenAfter);
}

void ActivityLayer::pulseCueAfter(int n, engine::Node* item, float delay, float up, float back) {
  after("TrashScale_" + std::to_string(n), delay, [item, up, back] { pulseForever(item, up, back); });
}

void ActivityLayer::startIndicationCue(int n, Vec2 home, float firstDelay) {
  const Vec2 at = home - Vec2(50, 0);
  every("Trash_Particle" + std::to_string(n), 10.0f, 19, firstDelay,
        [this, at] { addSparkle("indication_particlek.plist", at); });
}

void ActivityLayer::stopIndicationCue(int n) { cancel("Trash_Particle" + std::to_string(n)); }

void ActivityLayer::returnDragItems(DragGroup& group, engine::Selector zReset,
                                    std::optional<float> pulseUp) {
  group.releaseHeld([this, &group, zReset, pulseUp](size_t k) {
    returnTool(group[k].node, group[k].home);
    if (pulseUp) pulseCueAfter(int(k + 1), group[k].node, 0.5f, *pulseUp);
    scheduleOnce(zReset, 0.5f);
  });
}

void ActivityLayer::areaBurstAfter(const std::string& name, float delay, Vec2 at) {
  after(name, delay, [this, at] {
    addSparkle("Gen_Park.plist", at);
    playOnce("particles_soundk.mp3");
  });
}

void ActivityLayer::startFill(const std::string& name, engine::ProgressTimer* fill, float rearm,
                              float tick) {
  if (!fill) return;
  const std::string tickName = name + "_Method";
  every(name + "_MethodStart", rearm, engine::kRepeatForever, rearm, [this, fill, tickName, tick] {
    every(tickName, tick, engine::kRepeatForever, 0.0f,
          [fill] { fill->setPercentage(fill->getPercentage() + 1.0f); });
  });
}

void ActivityLayer::acceptPick() {
  playOnce(kClickSound);
  hideHint();
}

void ActivityLayer::pickDragItems(DragGroup& group, Vec2 point, int heldZ, int restZ) {
  group.pickAt(point, [this, &group, heldZ, restZ](size_t k) {
    group[k].node->stopAllActions();
    for (size_t other = 0; other < group.size(); ++other)
      group[other].node->setLocalZOrder(other == k ? heldZ : restZ);
    acceptPick();
  });
}

void ActivityLayer::sparkleWiped(RubStage& stage, const char* plist, float scale,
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
