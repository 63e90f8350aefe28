#pragma once
// Small pieces the shell's screens share: node placement, the pulses and the squash, the
// listeners, the icon-ad frame and the click sounds.
#include <functional>
#include <string>

#include "engine/actions.h"
#include "engine/geometry.h"
#include "engine/input.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace shellkit {

// A sprite of the image at the position and z, added to the parent.
engine::Sprite* addSprite(engine::Node* parent, const std::string& image, engine::Vec2 at,
                          int z = 0, float scale = 1.0f);

// Forever: scale to `to` in 0.5 s, back to `back` in 0.5 s.
engine::ActionPtr pulse(float to, float back);

// Six 0.1 s scale steps: (0.8, 1), (1, 0.8), (1, 1), (1.1, 0.9), (0.9, 1), (1, 1).
engine::ActionPtr squash();

// A one-by-one touch listener on the layer whose began handler gets the touch in the layer's own
// coordinates and always claims it; moved and ended do nothing.
void listenTouches(engine::Node* layer, bool swallow, std::function<void(engine::Vec2)> began);

// A key listener on the layer that acts on any key release.
void listenKeyRelease(engine::Node* layer, std::function<void()> released);

// Plays a sound once at volume 1.
void click(const char* sound);

// When an icon ad is ready: the pulsing frame at framePos (z) and the ad itself at adPos, which the
// go-home pop-up remembers; otherwise the ad is hidden and the remembered position left alone.
void placeIconAd(engine::Node* layer, const char* frameImage, engine::Vec2 framePos, int z,
                 engine::Vec2 adPos);

// Whether the node's box, in its parent's space, holds the point.
bool hits(const engine::Node* node, engine::Vec2 at);

}  // namespace shellkit
