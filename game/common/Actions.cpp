/*
 * Builds node effects from the engine's basic scale, move, delay and visibility actions. Some
 * functions return an action or animation for the caller to run; those that take a node start it
 * at once and do nothing for a null node. blinkForever starts an endless loop, which stopBlinking
 * ends.
 */
#include "common/Actions.h"

#include "common/AssetNames.h"
#include "common/Sounds.h"

namespace common {

using namespace engine::actions;

engine::ActionPtr pulse(float to, float back, float seconds) {
  return repeatForever(sequence(scaleTo(seconds, to), scaleTo(seconds, back)));
}

void pulseForever(engine::Node* node, float up, float back, float seconds) {
  if (node) node->runAction(pulse(up, back, seconds));
}

engine::ActionPtr homeAndOut(engine::Vec2 home, float seconds) {
  return sequence(moveTo(seconds, home), moveBy(1.0f, {-500.0f, 0.0f}));
}

void blinkForever(engine::Node* node, float seconds) {
  if (!node) return;
  // Clears the node's other actions too, so a repeated call leaves one blink loop and a flight
  // home begun by stopBlinking is cut off.
  node->stopAllActions();
  node->runAction(repeatForever(sequence(show(), delay(seconds), hide(), delay(seconds))));
}

void stopBlinking(engine::Node* node, engine::Vec2 home, float seconds) {
  if (!node) return;
  // Must come first: a loop still running would show the node again.
  node->stopAllActions();
  node->setVisible(false);
  node->runAction(moveTo(seconds, home));
}

engine::ActionPtr squash() {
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
  // Both ends count: 1 to 3 adds three frames, and last below first adds none.
  for (int n = first; n <= last; ++n) animation->addSpriteFrameWithFile(numbered(format, n));
  animation->setDelayPerUnit(perFrame);
  return animation;
}

engine::ActionPtr slideWithSound(engine::Vec2 to, float seconds, const char* sound, float wait,
                                 bool easeBackInOut) {
  using namespace engine::actions;
  engine::ActionPtr move = moveTo(seconds, to);
  if (easeBackInOut) move = engine::actions::easeBackInOut(std::move(move));
  // The lambda keeps the pointer, not the text, so the string must live until the action runs, as
  // a literal does.
  auto slide = spawn(std::move(move), call([sound] { playOnce(sound); }));
  return wait > 0.0f ? sequence(delay(wait), std::move(slide)) : slide;
}

}  // namespace common
