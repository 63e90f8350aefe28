#pragma once
// The small helpers every screen shares, the shell's and the activities' alike: placing sprites
// and hit sprites, pulses and squashes, box tests, sounds played once, particles, listeners, fill
// bars and scene factories. Nothing here knows a world or a screen.
#include <functional>
#include <initializer_list>
#include <string>

#include "engine/engine.h"

namespace common {

constexpr int kSparkleZ = 5000;

// ---- nodes ----

// A sprite of the image at a point and z on the parent (visible, scale 1 unless given). Null when
// the sprite cannot be made.
engine::Sprite* addSprite(engine::Node* parent, const std::string& image, engine::Vec2 at,
                          int z = 0, float scale = 1.0f);
// The same with an anchor point, and hidden when asked.
engine::Sprite* addSprite(engine::Node* parent, const std::string& image, engine::Vec2 at, int z,
                          engine::Vec2 anchor, bool visible = true);

// A numbered asset name: the format with its one %d filled ("Vacuem_dust_%dk.png", 2).
std::string numbered(const char* format, int n);

// A pointer over a spot: hidden until its stage, then bobbing for ever by `sway` and back, 0.5 s
// each way.
struct PointerRow {
  int z = 0;
  float rotation = 0.0f;
  bool flipped = false;
  engine::Vec2 sway{0.0f, 10.0f};
  const char* image = "Pointerk.png";
};
engine::Sprite* addPointer(engine::Node* parent, engine::Vec2 at, const PointerRow& row);

// A hidden sprite kept only for its bounding box ("Gen_efaultk.png" in the School).
engine::Sprite* addHitSprite(engine::Node* parent, engine::Vec2 at, float scaleX, float scaleY,
                             int z, float rotation = 0.0f, const char* image = "Gen_efaultk.png");

bool hits(const engine::Node* node, engine::Vec2 point);   // its box (parent space) holds the point
bool meets(const engine::Node* a, const engine::Node* b);  // boxes intersect (edges count)

// ---- actions ----

// "After d seconds, this": a sequence of a delay and the actions.
template <class... Actions>
engine::ActionPtr delayed(float seconds, Actions&&... actions) {
  return engine::actions::sequence(engine::actions::delay(seconds),
                                   std::forward<Actions>(actions)...);
}

// A side panel or tool plate sliding to a point: after `wait`, the move over `seconds` with the
// sound played once as the move starts (the Tollivan panels and tool plates: "panel_come.mp3" in,
// "tool_fly_back.mp3" out). The move may ease back in and out (the kitchen's plates and bins).
engine::ActionPtr slideWithSound(engine::Vec2 to, float seconds, const char* sound,
                                 float wait = 0.0f, bool easeBackInOut = false);

// Forever: scale to `to` in `seconds` (0.5 s), back to `back` in as long.
engine::ActionPtr pulse(float to = 1.1f, float back = 1.0f, float seconds = 0.5f);
void pulseForever(engine::Node* node, float up = 1.1f, float back = 1.0f, float seconds = 0.5f);

// A tool's way out: back to its corner in `seconds`, then 500 to the left in 1 s.
engine::ActionPtr homeAndOut(engine::Vec2 home, float seconds = 1.0f);
// A spray's mist while the bottle is held: its actions stopped, then shown and hidden by turns,
// `seconds` each, for ever. Nothing for a missing node.
void blinkForever(engine::Node* node, float seconds = 0.2f);
// The bottle let go: the mist's blinking stopped, hidden, back to `home` in `seconds`.
void stopBlinking(engine::Node* node, engine::Vec2 home, float seconds = 0.5f);

// A frame animation of the images in order, perFrame seconds each; the last frame stays.
engine::Animation* frameAnimation(std::initializer_list<std::string> images, float perFrame);
// The numbered images format(first) .. format(last) (its one %d filled).
engine::Animation* frameAnimation(const char* format, int first, int last, float perFrame);

// Six 0.1 s scale steps: (0.8, 1), (1, 0.8), (1, 1), (1.1, 0.9), (0.9, 1), (1, 1).
engine::ActionPtr squash();

// ---- sounds ----

// Plays each file once at volume 1, in order.
void playOnce(const std::string& file);
void playOnce(std::initializer_list<const char*> files);

// A tool's looping sound. start() plays it looped at volume 1 (paused at once when asked);
// resume() wakes it; stop() ends it. The next start() makes a new id, and first stops a loop that
// was never stopped: otherwise a re-pick would leave the old one paused, and the go-home pop-up's
// resume-all would make it sound for good.
class LoopSound {
 public:
  void start(const char* file, bool paused);
  void resume() const;
  void pause() const;
  void stop();
  int id() const { return id_; }

 private:
  int id_ = 0;
  bool live_ = false;  // started and not stopped since
};

// ---- particles ----

// A new particle system at a point, visible, added to parent at z. Null (logged) when the list
// cannot be read.
engine::ParticleSystem* spawnParticle(engine::Node* parent, const std::string& plist,
                                      engine::Vec2 at, float scale = 1.0f, int z = kSparkleZ);
// A particle system from the list, stopped, parked at (2000, 2000); null when it cannot be used.
engine::ParticleSystem* addStoppedParticle(engine::Node* parent, const std::string& plist, int z);
// Starts the particle again at a point; nothing for a missing one.
void burstAt(engine::ParticleSystem* particle, engine::Vec2 at);

// ---- listeners ----

// A one-by-one touch listener on the layer whose began handler gets the touch in the layer's own
// coordinates and always claims it; moved and ended do nothing.
void listenTouches(engine::Node* layer, bool swallow, std::function<void(engine::Vec2)> began);
// A key listener on the layer that acts on any key release.
void listenKeyRelease(engine::Node* layer, std::function<void()> released);

// ---- bars and scenes ----

// A loading bar: a progress timer of the image at 0 %, filling left to right from the midpoint,
// added at z 0.
engine::ProgressTimer* addFillBar(engine::Node* parent, const char* image, engine::Vec2 midpoint,
                                  engine::Vec2 at);

// A new scene holding one new layer of type T, or an empty scene when the layer cannot be made
// (the failure is logged), so that a caller never adds a null child.
template <class T>
engine::Scene* makeScene() {
  engine::Scene* scene = engine::Scene::create();
  if (!scene) return nullptr;
  if (T* layer = engine::createAutoreleased<T>())
    scene->addChild(layer);
  else
    engine::log("scene layer could not be built");
  return scene;
}

}  // namespace common
