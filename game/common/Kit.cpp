/*
 * Builds and wires the small pieces of a scene: sprites, bars and particles under a parent node,
 * ready action chains, sounds, and touch and key listeners. The sprite and particle makers return
 * nullptr when the engine can't create the object, and the helpers that test, pulse, blink or
 * burst an existing node accept null. The parent or layer is not tested and must exist. LoopSound
 * alone keeps state between calls, the id of its loop.
 */
#include "common/Kit.h"

#include <cstdio>

namespace common {

using namespace engine::actions;

engine::Sprite* addSprite(engine::Node* parent, const std::string& image, engine::Vec2 at, int z,
                          float scale) {
  engine::Sprite* sprite = engine::Sprite::create(image);
  if (!sprite) return nullptr;
  sprite->setPosition(at);
  if (scale != 1.0f) sprite->setScale(scale);
  parent->addChild(sprite, z);
  return sprite;
}

engine::Sprite* addSprite(engine::Node* parent, const std::string& image, engine::Vec2 at, int z,
                          engine::Vec2 anchor, bool visible) {
  engine::Sprite* sprite = addSprite(parent, image, at, z);
  if (!sprite) return nullptr;
  sprite->setAnchorPoint(anchor);
  sprite->setVisible(visible);
  return sprite;
}

std::string numbered(const char* format, int n) {
  char name[96];
  // The format must hold one int conversion: "step%02d.png" with 7 gives step07.png. snprintf cuts
  // names longer than 95 characters.
  std::snprintf(name, sizeof name, format, n);
  return name;
}

engine::Sprite* addPointer(engine::Node* parent, engine::Vec2 at, const PointerRow& row) {
  engine::Sprite* pointer = addSprite(parent, row.image, at, row.z, {0.5f, 0.5f}, false);
  if (!pointer) return nullptr;
  if (row.rotation != 0.0f) pointer->setRotation(row.rotation);
  pointer->setFlippedX(row.flipped);
  // The two relative moves cancel out, so the pointer sways from `at` without drifting. It already
  // runs while hidden; the caller makes the pointer visible.
  pointer->runAction(repeatForever(sequence(moveBy(0.5f, row.sway), moveBy(0.5f, -row.sway))));
  return pointer;
}

engine::Sprite* addHitSprite(engine::Node* parent, engine::Vec2 at, float scaleX, float scaleY,
                             int z, float rotation, const char* image) {
  auto* hit = engine::Sprite::create(image);
  if (!hit) return nullptr;
  hit->setPosition(at);
  hit->setScale(scaleX, scaleY);
  hit->setRotation(rotation);
  // Hidden, yet still a target, as hits and meets look only at the bounding box and not at
  // visibility.
  hit->setVisible(false);
  parent->addChild(hit, z);
  return hit;
}

bool hits(const engine::Node* node, engine::Vec2 point) {
  // No conversion is done: the point must be in the same space as the node's box. A null node is
  // never hit.
  return node && node->getBoundingBox().containsPoint(point);
}

bool meets(const engine::Node* a, const engine::Node* b) {
  return a && b && a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

engine::ActionPtr pulse(float to, float back, float seconds) {
  // Both scales are absolute, so pass the node's resting scale as `back`.
  return repeatForever(sequence(scaleTo(seconds, to), scaleTo(seconds, back)));
}

void pulseForever(engine::Node* node, float up, float back, float seconds) {
  // Added beside whatever already runs; a second call stacks a second pulse.
  if (node) node->runAction(pulse(up, back, seconds));
}

engine::ActionPtr homeAndOut(engine::Vec2 home, float seconds) {
  return sequence(moveTo(seconds, home), moveBy(1.0f, {-500.0f, 0.0f}));
}

void blinkForever(engine::Node* node, float seconds) {
  if (!node) return;
  // Stops everything on the node, its moves included, so that a repeated call can't run two blinks
  // at once.
  node->stopAllActions();
  node->runAction(repeatForever(sequence(show(), delay(seconds), hide(), delay(seconds))));
}

void stopBlinking(engine::Node* node, engine::Vec2 home, float seconds) {
  if (!node) return;
  node->stopAllActions();
  // The stop may land in either half of the blink, so the hide is explicit; the node then goes
  // home unseen and stays hidden.
  node->setVisible(false);
  node->runAction(moveTo(seconds, home));
}

engine::ActionPtr squash() {
  // The scales are absolute and end at 1, so a node of another scale is left at 1 after the 0.6 s.
  return sequence(scaleTo(0.1f, 0.8f, 1.0f), scaleTo(0.1f, 1.0f, 0.8f), scaleTo(0.1f, 1.0f, 1.0f),
                  scaleTo(0.1f, 1.1f, 0.9f), scaleTo(0.1f, 0.9f, 1.0f), scaleTo(0.1f, 1.0f, 1.0f));
}

engine::Animation* frameAnimation(std::initializer_list<std::string> images, float perFrame) {
  engine::Animation* animation = engine::Animation::create();
  for (const std::string& image : images) animation->addSpriteFrameWithFile(image);
  animation->setDelayPerUnit(perFrame);
  return animation;
}

engine::Animation* frameAnimation(const char* format, int first, int last, float perFrame) {
  engine::Animation* animation = engine::Animation::create();
  // `last` is included: 1 to 4 makes four frames. A `last` below `first` adds none.
  for (int n = first; n <= last; ++n) animation->addSpriteFrameWithFile(numbered(format, n));
  animation->setDelayPerUnit(perFrame);
  return animation;
}

engine::ActionPtr slideWithSound(engine::Vec2 to, float seconds, const char* sound, float wait,
                                 bool easeBackInOut) {
  using namespace engine::actions;
  engine::ActionPtr move = moveTo(seconds, to);
  // The full name is needed because the bool parameter hides the function.
  if (easeBackInOut) move = engine::actions::easeBackInOut(std::move(move));
  // Only the pointer is captured, so `sound` must still be valid when the slide starts, after
  // `wait`; a string literal is.
  auto slide = spawn(std::move(move), call([sound] { playOnce(sound); }));
  return wait > 0.0f ? sequence(delay(wait), std::move(slide)) : slide;
}

void playOnce(const std::string& file) { engine::AudioEngine::play2d(file, false, 1.0f); }

void playOnce(std::initializer_list<const char*> files) {
  for (const char* f : files) playOnce(f);
}

void LoopSound::start(const char* file, bool paused) {
  // The earlier loop is stopped before id_ is overwritten; without that its id would be lost and
  // it would play on.
  if (live_) stop();
  id_ = engine::AudioEngine::play2d(file, true, 1.0f);
  live_ = true;
  if (paused) engine::AudioEngine::pause(id_);
}
void LoopSound::resume() const { engine::AudioEngine::resume(id_); }
void LoopSound::pause() const { engine::AudioEngine::pause(id_); }
void LoopSound::stop() {
  engine::AudioEngine::stop(id_);
  live_ = false;
}

engine::ParticleSystem* spawnParticle(engine::Node* parent, const std::string& plist,
                                      engine::Vec2 at, float scale, int z) {
  auto* particle = engine::ParticleSystem::create(plist);
  if (!particle) {
    engine::log("particle list could not be read: %s", plist.c_str());
    return nullptr;
  }
  particle->setPosition(at);
  particle->setScale(scale);
  particle->setVisible(true);
  parent->addChild(particle, z);
  return particle;
}

engine::ParticleSystem* addStoppedParticle(engine::Node* parent, const std::string& plist, int z) {
  engine::ParticleSystem* particle = engine::ParticleSystem::create(plist);
  if (particle == nullptr) return nullptr;
  // Waits far out, emitting nothing, until burstAt restarts it at the wanted place.
  particle->setPosition(2000.0f, 2000.0f);
  parent->addChild(particle, z);
  particle->stopSystem();
  return particle;
}

void burstAt(engine::ParticleSystem* particle, engine::Vec2 at) {
  if (particle == nullptr) return;
  particle->resetSystem();
  particle->setPosition(at);
}

void listenTouches(engine::Node* layer, bool swallow, std::function<void(engine::Vec2)> began) {
  engine::TouchListener* listener = engine::TouchListener::create();
  listener->setSwallowTouches(swallow);
  listener->onTouchBegan = [layer, began = std::move(began)](engine::Touch* touch, engine::Event*) {
    // `began` must hold a function, as calling an empty one throws. The point it gets is in the
    // layer's own space.
    began(layer->convertTouchToNodeSpace(touch));
    return true;
  };
  listener->onTouchMoved = [](engine::Touch*, engine::Event*) {};
  listener->onTouchEnded = [](engine::Touch*, engine::Event*) {};
  engine::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                           layer);
}

void listenKeyRelease(engine::Node* layer, std::function<void()> released) {
  engine::KeyListener* listener = engine::KeyListener::create();
  // The key code is dropped, so the release of any key calls `released`.
  listener->onKeyReleased = [released = std::move(released)](engine::KeyCode, engine::Event*) {
    released();
  };
  engine::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                           layer);
}

engine::ProgressTimer* addFillBar(engine::Node* parent, const char* image, engine::Vec2 midpoint,
                                  engine::Vec2 at) {
  engine::ProgressTimer* bar = engine::ProgressTimer::create(engine::Sprite::create(image));
  if (!bar) return nullptr;
  bar->setType(engine::ProgressTimer::Type::BAR);
  bar->setMidpoint(midpoint);
  // Only the width follows the percentage, so the bar grows sideways from `midpoint`.
  bar->setBarChangeRate({1.0f, 0.0f});
  bar->setPercentage(0.0f);
  bar->setPosition(at);
  parent->addChild(bar, 0);
  return bar;
}

}  // namespace common
