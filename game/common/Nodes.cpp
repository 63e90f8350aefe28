/*
 * Creates sprites, pointers and fill bars, sets them up and adds them to a parent, and tests their
 * boxes. A builder that returns null has added nothing to the parent. The richer sprite builders
 * go through the plain addSprite, so position and z are set in one place.
 */
#include "common/Nodes.h"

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
  // Four arguments pick the overload with the default scale, as the anchor has no default.
  engine::Sprite* sprite = addSprite(parent, image, at, z);
  if (!sprite) return nullptr;
  sprite->setAnchorPoint(anchor);
  sprite->setVisible(visible);
  return sprite;
}

engine::Sprite* addPointer(engine::Node* parent, engine::Vec2 at, const PointerRow& row) {
  engine::Sprite* pointer = addSprite(parent, row.image, at, row.z, {0.5f, 0.5f}, false);
  if (!pointer) return nullptr;
  if (row.rotation != 0.0f) pointer->setRotation(row.rotation);
  pointer->setFlippedX(row.flipped);
  // The two moves cancel out: a sway of (0, 10) goes up 10 and down 10, so the pointer does not
  // drift. The action starts while the pointer is still hidden.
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
  hit->setVisible(false);
  parent->addChild(hit, z);
  return hit;
}

bool hits(const engine::Node* node, engine::Vec2 point) {
  // The box is in the parent's space, so the point must be given in that space too.
  return node && node->getBoundingBox().containsPoint(point);
}

bool meets(const engine::Node* a, const engine::Node* b) {
  // Each box is in its own parent's space, so the two nodes should share a parent.
  return a && b && a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

engine::ProgressTimer* addFillBar(engine::Node* parent, const char* image, engine::Vec2 midpoint,
                                  engine::Vec2 at) {
  engine::ProgressTimer* bar = engine::ProgressTimer::create(engine::Sprite::create(image));
  if (!bar) return nullptr;
  bar->setType(engine::ProgressTimer::Type::BAR);
  bar->setMidpoint(midpoint);
  // Only the width grows with the percentage; the height is full from the start.
  bar->setBarChangeRate({1.0f, 0.0f});
  bar->setPercentage(0.0f);
  bar->setPosition(at);
  parent->addChild(bar, 0);
  return bar;
}

}  // namespace common
