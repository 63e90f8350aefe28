#include "common/ActivityLayer.h"

#include <algorithm>

#include "common/Mechanics.h"

namespace common {

using engine::Vec2;

void ActivityLayer::GenRightPointer_Method(float) { showHint(); }
void ActivityLayer::Etc_Method(float) { runEffects(); }
void ActivityLayer::rendomsound(float) { playPraise(); }
void ActivityLayer::ToolCome_Sound(float) { playOnce(kToolComeSound); }
void ActivityLayer::ToolBack_Sound(float) { playOnce("Pachhu_gayuk.mp3"); }

void ActivityLayer::showHint() { hint_.showFor(step_, hintRows_); }

void ActivityLayer::runEffects() {
  auto row = std::find_if(effectRows_.begin(), effectRows_.end(),
                          [this](const EffectRow& r) { return r.step == step_; });
  if (row != effectRows_.end()) playEffectRow(*row);
}

void ActivityLayer::playEffectRow(const EffectRow& row) {
  if (row.particle) addSparkle(row.particle, row.at, row.scale);
  for (const char* file : row.sounds) playOnce(file);
  if (row.praise) praiseAfter(0.25f);
  if (row.toolBack > 0.0f) toolBackAfter(row.toolBack);
  if (row.toolCome > 0.0f) toolComeAfter(row.toolCome);
}

engine::ParticleSystem* ActivityLayer::addSparkle(const std::string& plist, Vec2 at, float scale,
                                                  int z) {
  if (auto* p = spawnParticle(this, plist, at, scale, z)) sparkle_ = p;
  return sparkle_;
}

namespace {
Vec2 layerPoint(const engine::Node* layer, const engine::Touch* touch) {
  Vec2 gl = engine::Director::instance().convertToGL(touch->getLocationInView());
  return layer->convertToNodeSpace(gl);
}
}  // namespace

void ActivityLayer::listenToTouchesAndKeys() {
  auto* touches = engine::TouchListener::create();
  touches->setSwallowTouches(false);
  touches->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
    touchBegan(layerPoint(this, t));
    return true;
  };
  touches->onTouchMoved = [this](engine::Touch* t, engine::Event*) { touchMoved(layerPoint(this, t)); };
  touches->onTouchEnded = [this](engine::Touch* t, engine::Event*) { touchEnded(layerPoint(this, t)); };
  auto* keys = engine::KeyListener::create();
  keys->onKeyReleased = [this](engine::KeyCode, engine::Event*) { keyReleased(); };
  auto& dispatcher = engine::Director::instance().getEventDispatcher();
  dispatcher.addEventListenerWithSceneGraphPriority(touches, this);
  dispatcher.addEventListenerWithSceneGraphPriority(keys, this);
}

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

void ActivityLayer::stepDone(float effectDelay, float hintDelay) {
  effectAfter(effectDelay);
  hideHint();
  hintAfter(hintDelay);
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

}  // namespace common
