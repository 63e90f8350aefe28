/*
 * Plays the timed scenes of a bucket filled from a bottle and of a bin that catches thrown items.
 * Building stores a row of settings that the later calls read, so it has to come first. The steps
 * do not wait for one another: they are started together, and fixed delays line up movements,
 * sounds and particles. Changing one duration therefore means changing the delays that match it.
 */
#include "common/Props.h"

#include "common/Actions.h"
#include "common/ActivityLayer.h"
#include "common/Nodes.h"

namespace common {

using namespace engine::actions;

namespace {
constexpr engine::Vec2 kOutLeft{-500.0f, 0.0f};
}  // namespace

// ---- the bucket ----

void Bucket::build(engine::Node* layer, const BucketRow& row, bool slideInNow) {
  row_ = row;
  particle_ = spawnParticle(layer, "Bucket_Particlek.plist", row.particleAt, 1.0f, 0);
  if (particle_) particle_->setVisible(false);
  bucket_ = addSprite(layer, row.image, row.start);
  if (row.upImage) rim_ = addSprite(layer, row.upImage, row.start);
  // Must follow the creation of the bucket and rim, which slideIn() moves. The drop and foam do
  // not slide; they are placed at once but stay unseen until pour().
  if (slideInNow) slideIn(0.0f);
  drop_ = addSprite(layer, "Dropk.png", row.dropAt.value_or(row.dropTop), 0, {0.5f, 0.5f}, false);
  foam_ = addSprite(layer, "bucket_bubblek.png", row.foamAt);
  if (foam_) foam_->setOpacity(0);
}

void Bucket::slideIn(float wait) {
  for (engine::Node* part : {bucket_, rim_}) {
    if (!part) continue;
    // Made inside the loop so that the two parts do not share one action object.
    engine::ActionPtr in = easeBackOut(moveTo(1.0f, row_.home));
    part->runAction(wait > 0.0f ? delayed(wait, in) : in);
  }
}

void Bucket::pour(ActivityLayer& layer, engine::Node* bottle, engine::Node* nextTool,
                  const PourRow& row) {
  // Tilting takes 0.5 s, pouring 3 s, going back 1 s and leaving 1 s: 5.5 s in all, the delay
  // after which nextTool comes in. The bottle must not be null.
  bottle->runAction(sequence(spawn(moveTo(0.5f, row.pourAt), rotateTo(0.5f, -90.0f)), delay(3.0f),
                             spawn(moveTo(1.0f, row.bottleHome), rotateTo(1.0f, 0.0f)),
                             moveBy(1.0f, kOutLeft)));
  layer.soundAfter("Drop_Sound", "dropk.mp3", 0.5f, 1.0f, 2);
  // Three falls start at 0.5, 1.5 and 2.5 s. Each lasts 0.95 s, and the drop is hidden for the
  // 0.05 s it takes to return to dropTop. The first starts from dropAt when the row gives one.
  if (drop_)
    drop_->runAction(delayed(0.5f, show(), moveTo(0.95f, row_.dropBottom), hide(),
                             moveTo(0.05f, row_.dropTop), show(), moveTo(0.95f, row_.dropBottom),
                             hide(), moveTo(0.05f, row_.dropTop), show(),
                             moveTo(0.95f, row_.dropBottom), hide()));
  if (foam_) foam_->runAction(delayed(0.5f, fadeIn(3.0f)));
  // The foam is fully in at 0.5 + 3 = 3.5 s, just as the particles appear.
  if (particle_) particle_->runAction(delayed(3.5f, show()));
  if (nextTool) nextTool->runAction(delayed(5.5f, easeBackOut(moveTo(1.0f, row.nextToolHome))));
}

void Bucket::dip(ActivityLayer& layer, engine::Node* tool, engine::Vec2 inBucket) {
  tool->runAction(jumpTo(1.0f, inBucket, 150.0f, 1));
  // Timed for the end of the 1 s jump.
  layer.soundAfter("Splash_Sound", "splash_on_waterk.mp3", 1.0f);
}

void Bucket::leave(engine::Node* tool, engine::Vec2 inBucket,
                   std::initializer_list<engine::Node*> others) {
  // Old actions go first, or an unfinished move would compete with the new one. The audio call
  // below silences every sound, not just the tool's.
  tool->stopAllActions();
  engine::AudioEngine::stopAll();
  tool->runAction(sequence(moveTo(1.0f, inBucket), moveBy(1.0f, kOutLeft)));
  for (engine::Node* n : others)
    if (n) n->runAction(delayed(1.0f, moveBy(1.0f, kOutLeft)));
  // The tool reaches the bucket after 1 s, so everything then leaves together.
  sendAway(1.0f);
}

void Bucket::sendAway(float wait) {
  for (engine::Node* n : {static_cast<engine::Node*>(bucket_), static_cast<engine::Node*>(rim_),
                          static_cast<engine::Node*>(foam_), static_cast<engine::Node*>(particle_)})
    if (n) n->runAction(delayed(wait, moveBy(1.0f, kOutLeft)));
}

// ---- the bin ----

engine::Sprite* Bin::buildBack(engine::Node* parent, const BinRow& row) {
  // buildFront() reads this copy, so buildBack() has to run before it.
  row_ = row;
  back_ = addSprite(parent, row.back, row.start, row.backZ, row.anchor);
  if (back_) back_->setScale(row.scale);
  return back_;
}

engine::Sprite* Bin::buildFront(engine::Node* parent) {
  front_ = addSprite(parent, row_.front, row_.start, row_.frontZ, row_.anchor);
  if (front_) front_->setScale(row_.scale);
  return front_;
}

void Bin::rise(float wait) {
  for (engine::Node* half : {back_, front_}) {
    if (!half) continue;
    engine::ActionPtr up = easeBackOut(moveTo(1.0f, row_.home));
    half->runAction(wait > 0.0f ? delayed(wait, up) : up);
  }
}

void Bin::swallow(ActivityLayer& layer, engine::Node* item, engine::Vec2 into) {
  item->runAction(jumpTo(1.0f, into, 250.0f, 1));
  react(layer);
}

void Bin::react(ActivityLayer& layer) {
  if (row_.dropSoundFirst) layer.soundAfter("Dustbin_Sound", row_.dropSound, 1.0f);
  layer.soundAfter("ThrowTrash_Sound", "throwk.mp3", 0.5f);
  if (!row_.dropSoundFirst) layer.soundAfter("Dustbin_Sound", row_.dropSound, 1.0f);
  // The shake starts at 1 s, when an item thrown by swallow() lands, and ends upright at 1.3 s.
  for (engine::Node* half : {back_, front_})
    if (half)
      half->runAction(delayed(1.0f, rotateTo(0.1f, -5.0f), rotateTo(0.1f, 5.0f),
                              rotateTo(0.1f, 0.0f)));
  layer.effectAfter(1.0f);
  const engine::Vec2 at = row_.sparkleAt;
  const float scale = row_.sparkleScale;
  ActivityLayer* target = &layer;
  // The position and scale are copied, so the callback does not read this Bin; the layer is held
  // by pointer and must still exist.
  layer.after("Dustbin_Particle", 1.0f, [target, at, scale] {
    target->addSparkle("Gen_Park.plist", at, scale);
    playOnce("particles_soundk.mp3");
  });
}

void Bin::sink(bool comesBack) {
  for (engine::Node* half : {back_, front_}) {
    if (!half) continue;
    // The moves of -500 and +500 cancel out, so the bin is back at its old height 3 s after the
    // call.
    if (comesBack)
      half->runAction(delayed(1.0f, easeBackIn(moveBy(1.0f, {0, -500})),
                              easeBackOut(moveBy(1.0f, {0, 500}))));
    else
      half->runAction(delayed(1.0f, easeBackIn(moveBy(1.0f, {0, -500}))));
  }
}

}  // namespace common
