#pragma once
// The base of the touch activities that carry the scene frame in their own layer (School, Home,
// Tollivan, Rumplebee). It owns what every such scene has: the step number, the touch and key
// listeners (touch points arrive already converted into the layer's space, so the banner squeeze
// is accounted for), named one-shot and repeating timers, the hint hand with its row table, the
// step sparkle with its effect table, the praise voice and the two tool sounds.
//
// A scene derives from it, fills hintRows_ and effectRows_ with its tables, builds its nodes in its
// own init() and writes its step blocks in touchBegan / touchMoved / touchEnded.
//
// Timers are keyed by name on this layer, so scheduling a name that is still pending restarts it
// (the engine's rule) and unscheduleAllCallbacks() on the layer cancels them all.
#include <functional>
#include <span>
#include <string>

#include "common/Effects.h"
#include "common/HintHand.h"
#include "engine/engine.h"

namespace common {

class ActivityLayer : public engine::Layer {
 public:
  // ---- scheduled members shared by the frame (the trace names them) ----
  // Shows the hint row of the step number it finds when it runs (showHint()).
  void GenRightPointer_Method(float);
  // Plays the effects for the step number it finds when it runs (runEffects()).
  void Etc_Method(float);
  // Plays one of the eight praise clips, each with the same chance.
  void rendomsound(float);
  void ToolCome_Sound(float);  // "tool_aayuk.mp3"
  void ToolBack_Sound(float);  // "Pachhu_gayuk.mp3"

  int stepNumber() const { return step_; }

 protected:
  ActivityLayer() = default;

  // One-by-one touch listener (not swallowing; began always claims) and a key listener, both with
  // this layer's scene-graph priority.
  void listenToTouchesAndKeys();
  virtual void touchBegan(engine::Vec2 point) = 0;
  virtual void touchMoved(engine::Vec2 point) = 0;
  virtual void touchEnded(engine::Vec2 point) = 0;
  virtual void keyReleased() = 0;

  // Overridable parts of the two table-driven members.
  virtual void showHint();     // default: the hint row for step_
  virtual void runEffects();   // default: the effect row for step_

  // ---- timers on this layer ----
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

  // Stops the hint hand's actions and hides it (every accepted pick does this).
  void hideHint() { hint_.hide(); }
  // A finished step: its effect after effectDelay, the hint hand hidden, the next hint after
  // hintDelay.
  void stepDone(float effectDelay, float hintDelay);

  // The pulse cue "TrashScale_<n>" of a waiting drag item: after delay, the item pulses forever
  // (scale to `up` in 0.5 s, back in 0.5 s). A pick stops it with the item's other actions.
  void pulseCueAfter(int n, engine::Node* item, float delay, float up = 1.1f, float back = 1.0f);
  // The indication cue "Trash_Particle<n>": "indication_particlek.plist" 50 units left of the
  // item's home, kept as the step sparkle, every 10 s for 20 runs, the first after firstDelay.
  void startIndicationCue(int n, engine::Vec2 home, float firstDelay = 8.0f);
  void stopIndicationCue(int n);

  // A new particle system kept as the step sparkle (the earlier ones stay in the scene).
  engine::ParticleSystem* addSparkle(const std::string& plist, engine::Vec2 at, float scale = 1.0f,
                                     int z = kSparkleZ);

  // Runs one effect row: particle, sounds, praise, tool sounds.
  void playEffectRow(const EffectRow& row);

  int step_ = 0;
  HintHand hint_;
  std::span<const HintRow> hintRows_;
  std::span<const EffectRow> effectRows_;
  engine::ParticleSystem* sparkle_ = nullptr;
};

// The scene factory shared by the activities: a new scene holding one new layer of type T, or an
// empty scene when the layer cannot be made (the failure is logged).
template <class T>
engine::Scene* makeActivityScene() {
  engine::Scene* scene = engine::Scene::create();
  if (!scene) return nullptr;
  T* layer = engine::createAutoreleased<T>();
  if (layer)
    scene->addChild(layer);
  else
    engine::log("scene layer could not be built");
  return scene;
}

}  // namespace common
