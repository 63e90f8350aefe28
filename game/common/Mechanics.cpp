/*
 * Turns touch points and box overlaps into tool feedback, fading patches and dragged items. The
 * box tests carry the rest: rubbing, picking and following ask them, and they answer false for a
 * null node. A DragGroup item goes from Waiting to Held by a pick, then to Placed by a follow or
 * back to Waiting by a release, and to Closed once the whole group is placed. Callbacks run after
 * the item's state has changed.
 */
#include "common/Mechanics.h"

#include "common/StageBars.h"

namespace common {

using namespace engine::actions;

engine::Sprite* addHitSprite(engine::Node* parent, engine::Vec2 at, float scaleX, float scaleY,
                             int z, float rotation, const char* image) {
  auto* hit = engine::Sprite::create(image);
  if (!hit) return nullptr;
  hit->setPosition(at);
  hit->setScale(scaleX, scaleY);
  hit->setRotation(rotation);
  // Hiding it does not disturb hits() or meets(), which read only the bounding box.
  hit->setVisible(false);
  parent->addChild(hit, z);
  return hit;
}

engine::Sprite* addSprite(engine::Node* parent, const char* image, engine::Vec2 at, int z) {
  auto* sprite = engine::Sprite::create(image);
  if (!sprite) return nullptr;
  sprite->setPosition(at);
  parent->addChild(sprite, z);
  return sprite;
}

void pulseForever(engine::Node* node, float up, float back) {
  // scaleTo is absolute, so each 1 s round ends at `back` whatever scale the node began with.
  if (node) node->runAction(repeatForever(sequence(scaleTo(0.5f, up), scaleTo(0.5f, back))));
}

bool hits(const engine::Node* node, engine::Vec2 point) {
  return node && node->getBoundingBox().containsPoint(point);
}

bool meets(const engine::Node* a, const engine::Node* b) {
  return a && b && a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

void returnTool(engine::Node* tool, engine::Vec2 home, float seconds) {
  engine::AudioEngine::play2d(kToolBackSound, false, 1.0f);
  if (tool) tool->runAction(moveTo(seconds, home));
}

void LoopSound::start(const char* file, bool paused) {
  id_ = engine::AudioEngine::play2d(file, true, 1.0f);
  // The loop must be started before it can be paused, because play2d returns the id that pause
  // needs.
  if (paused) engine::AudioEngine::pause(id_);
}
void LoopSound::resume() const { engine::AudioEngine::resume(id_); }
void LoopSound::pause() const { engine::AudioEngine::pause(id_); }
void LoopSound::stop() { engine::AudioEngine::stop(id_); }

int rubPatches(const engine::Node* head, std::span<engine::Node* const> patches, int floor,
               int stepDown, engine::ProgressTimer* bar, double inc) {
  int rubbed = 0;
  for (engine::Node* patch : patches) {
    // meets() comes first so that a null patch is turned away before its opacity is read. With
    // floor 5 and stepDown 50, a patch goes 255, 205, 155, 105, 55, 5 and is then skipped.
    if (!meets(head, patch) || patch->getOpacity() <= floor) continue;
    // The result is cast to uint8_t, so stepDown may be at most floor + 1 if it is not to fall
    // below zero.
    patch->setOpacity(static_cast<uint8_t>(patch->getOpacity() - stepDown));
    StageBars::add(bar, inc);
    ++rubbed;
  }
  return rubbed;
}

int DragGroup::pickAt(engine::Vec2 point, const std::function<void(size_t)>& onPick) {
  int taken = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    // hits() is false for a null node, so picking never makes such an item Held.
    if (items_[i].state != Waiting || !hits(items_[i].node, point)) continue;
    items_[i].state = Held;
    ++taken;
    onPick(i);
  }
  return taken;
}

int DragGroup::pickFirstAt(engine::Vec2 point) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].state != Waiting || !hits(items_[i].node, point)) continue;
    items_[i].state = Held;
    return int(i);
  }
  return -1;
}

bool DragGroup::followToFirstSpot(
    engine::Vec2 point, const std::function<std::span<engine::Node* const>(size_t)>& spotsOf,
    const std::function<void(size_t, size_t)>& onPlace) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].state != Held) continue;
    items_[i].node->setPosition(point);
    std::span<engine::Node* const> spots = spotsOf(i);
    for (size_t spot = 0; spot < spots.size(); ++spot) {
      // The item has already moved, so its new place is what is tested.
      if (!meets(items_[i].node, spots[spot])) continue;
      items_[i].state = Placed;
      onPlace(i, spot);
      return true;
    }
  }
  return false;
}

void DragGroup::follow(engine::Vec2 point, const engine::Node* target,
                       const std::function<void(size_t)>& onPlace) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].state != Held) continue;
    items_[i].node->setPosition(point);
    // With a null target nothing is placed and the held items just follow the point.
    if (!meets(items_[i].node, target)) continue;
    items_[i].state = Placed;
    onPlace(i);
  }
}

bool DragGroup::closeIfAllPlaced() {
  // Without this an empty group would pass the loop below and count as finished.
  if (items_.empty()) return false;
  for (const Item& item : items_)
    if (item.state != Placed) return false;
  // Closed no longer matches Placed, so the next call returns false.
  for (Item& item : items_) item.state = Closed;
  return true;
}

void DragGroup::releaseHeld(const std::function<void(size_t)>& onReturn) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].state != Held) continue;
    items_[i].state = Waiting;
    onReturn(i);
  }
}

bool DragGroup::allIn(State state) const {
  if (items_.empty()) return false;
  for (const Item& item : items_)
    if (item.state != state) return false;
  return true;
}

bool DragGroup::anyIn(State state) const {
  for (const Item& item : items_)
    if (item.state == state) return true;
  return false;
}

}  // namespace common
