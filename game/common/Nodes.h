#pragma once
// Placing sprites, hit sprites, pointers and fill bars on a parent, and the box tests every touch
// handler asks. Nothing here knows a world or a screen.
#include <string>

#include "engine/engine.h"

namespace common {

// Where a node out of play waits: off the screen and out of every touch box.
inline constexpr engine::Vec2 kParked{2000.0f, 2000.0f};

// A sprite of the image at a point and z on the parent (visible, scale 1 unless given). Null when
// the sprite cannot be made.
engine::Sprite* addSprite(engine::Node* parent, const std::string& image, engine::Vec2 at,
                          int z = 0, float scale = 1.0f);
// The same with an anchor point, and hidden when asked.
engine::Sprite* addSprite(engine::Node* parent, const std::string& image, engine::Vec2 at, int z,
                          engine::Vec2 anchor, bool visible = true);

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

// A loading bar: a progress timer of the image at 0 %, filling left to right from the midpoint,
// added at z 0.
engine::ProgressTimer* addFillBar(engine::Node* parent, const char* image, engine::Vec2 midpoint,
                                  engine::Vec2 at);

bool hits(const engine::Node* node, engine::Vec2 point);   // its box (parent space) holds the point
bool meets(const engine::Node* a, const engine::Node* b);  // boxes intersect (edges count)

}  // namespace common
