#pragma once
// The two props several activities share.
//
// The bucket: a bucket with its bubbling particle, a falling drop and a foam top. A bottle poured
// over it tilts, waits, rights itself and leaves while three drops fall and the foam fades in;
// then the next tool slides in. A tool dipped in it jumps in with a splash; when the stage is done
// the tool sinks back into it and everything leaves to the left.
//
// The bin: a back and a front half (the items fall between them). It swallows an item with a
// jump, the throw and drop sounds, a wobble of both halves, the step's effect and a small sparkle.
#include <initializer_list>
#include <optional>

#include "engine/engine.h"

namespace common {

class ActivityLayer;

struct BucketRow {
  engine::Vec2 start{-594.65f, 86.4f};  // it waits here and slides in to home
  engine::Vec2 home{94.65f, 86.4f};
  engine::Vec2 particleAt{84.73f, 183.6f};
  engine::Vec2 dropTop{91.94f, 288.0f};
  engine::Vec2 dropBottom{91.94f, 177.6f};
  engine::Vec2 foamAt{102.76f, 186.0f};
  const char* image = "bucketk.png";
  const char* upImage = nullptr;          // a rim drawn over the foam, moving with the bucket
  std::optional<engine::Vec2> dropAt{};   // where the first drop waits (none: dropTop)
};

struct PourRow {
  engine::Vec2 pourAt;       // where the bottle tilts over the bucket
  engine::Vec2 bottleHome;   // where it rights itself before it leaves
  engine::Vec2 nextToolHome; // where the next tool slides in to
};

class Bucket {
 public:
  // Its particle (hidden), the bucket (and its rim), the drop (hidden) and the foam (transparent),
  // on the layer at z 0, in that order. slideInNow: the bucket slides in at once.
  void build(engine::Node* layer, const BucketRow& row, bool slideInNow);
  void slideIn(float delay);
  // The pour of `bottle` and what follows it, on `layer`'s timers; the next tool comes after 5.5 s.
  void pour(ActivityLayer& layer, engine::Node* bottle, engine::Node* nextTool, const PourRow& row);
  // The tool dipped: a jump into the bucket and the splash.
  void dip(ActivityLayer& layer, engine::Node* tool, engine::Vec2 inBucket);
  // The stage is done: the tool sinks back to inBucket and leaves; the bucket, its foam and
  // particle and the other nodes leave after 1 s.
  void leave(engine::Node* tool, engine::Vec2 inBucket, std::initializer_list<engine::Node*> others);
  // The bucket, its rim, foam and particle move 500 to the left after delay.
  void sendAway(float delay);

  engine::Sprite* bucket() const { return bucket_; }
  engine::Sprite* rim() const { return rim_; }
  engine::Sprite* foam() const { return foam_; }
  engine::ParticleSystem* particle() const { return particle_; }

 private:
  BucketRow row_;
  engine::ParticleSystem* particle_ = nullptr;
  engine::Sprite* bucket_ = nullptr;
  engine::Sprite* rim_ = nullptr;
  engine::Sprite* drop_ = nullptr;
  engine::Sprite* foam_ = nullptr;
};

struct BinRow {
  const char* back;
  const char* front;
  engine::Vec2 start;    // where it waits before it rises
  engine::Vec2 home;     // where it stands while it takes items
  engine::Vec2 anchor{0.5f, 0.1f};
  float scale = 1.0f;  // both halves
  int backZ = 10;
  int frontZ = 16;
  engine::Vec2 sparkleAt;  // "Dustbin_Particle": the sparkle over its mouth
  float sparkleScale = 0.5f;
  bool dropSoundFirst = false;  // which of the two sound timers is armed first
  const char* dropSound = "metaldropk.mp3";  // "Dustbin_Sound": what an item lands with
};

class Bin {
 public:
  // The two halves separately, since the items are built between them.
  engine::Sprite* buildBack(engine::Node* parent, const BinRow& row);
  engine::Sprite* buildFront(engine::Node* parent);
  // Rises to its home: after delay, 1 s with an ease-back-out.
  void rise(float delay);
  // Swallows an item: the item jumps to `into`, and the bin reacts.
  void swallow(ActivityLayer& layer, engine::Node* item, engine::Vec2 into);
  // The bin's reaction alone: sounds, the wobble, the step's effect and the sparkle after 1 s.
  void react(ActivityLayer& layer);
  // Sinks (after 1 s, 1 s with an ease-back-in, by 500 down), and comes back when asked.
  void sink(bool comesBack);

  engine::Sprite* back() const { return back_; }
  engine::Sprite* front() const { return front_; }

 private:
  BinRow row_{};
  engine::Sprite* back_ = nullptr;
  engine::Sprite* front_ = nullptr;
};

}  // namespace common
