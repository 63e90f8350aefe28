#pragma once
// Helpers the shell's screens share: node placement, the pulses and the squash, the
// listeners, the icon-ad frame and the click sounds.
#include <functional>
#include <optional>
#include <string>

#include "engine/actions.h"
#include "engine/geometry.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/ref.h"

namespace engine {
class Node;
class ParticleSystem;
class ProgressTimer;
class Sprite;
}  // namespace engine

namespace shellkit {

// A new scene holding one new layer of the class (nothing when its initialiser fails).
template <class LayerClass>
engine::Scene* sceneWith() {
  engine::Scene* scene = engine::Scene::create();
  if (LayerClass* layer = engine::createAutoreleased<LayerClass>()) scene->addChild(layer);
  return scene;
}

// A sprite of the image at the position and z, added to the parent.
engine::Sprite* addSprite(engine::Node* parent, const std::string& image, engine::Vec2 at,
                          int z = 0, float scale = 1.0f);

// A particle system from the property list, stopped, parked at (2000, 2000); null (logged by the
// engine) when the file cannot be used.
engine::ParticleSystem* addStoppedParticle(engine::Node* parent, const std::string& plist, int z);

// Starts the particle again at a point; nothing for a missing one.
void burstAt(engine::ParticleSystem* particle, engine::Vec2 at);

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

// A new world map in place of the running scene, at once.
void goToWorldMap();
// A key listener on the level screen: any key release goes to the world map, silently.
void backKeyToWorldMap(engine::Node* layer);
// The back button of most level screens: the reward listener removed, the world map, the click.
void backButtonToWorldMap(const char* sound);
// The click, then the more-apps page.
void openMoreApps(const char* sound);

// The Back and More Games buttons every level screen has.
struct LevelButtons {
  engine::Sprite* back = nullptr;
  engine::Sprite* moreGames = nullptr;
};
// Back, then More Games, at z; More Games pulses to pulseTo and back to 1 when one is given.
LevelButtons addLevelButtons(engine::Node* layer, engine::Vec2 backAt, engine::Vec2 moreAt, int z,
                             std::optional<float> pulseTo);
// For the level screens whose handling ends at either button: More Games opens the more-apps
// page, else Back goes to the world map (backButtonToWorldMap). Whether the touch hit one.
bool tapMoreGamesOrBack(const LevelButtons& buttons, engine::Vec2 at, const char* sound);

// A level screen's way into an activity: the interstitial, the top banner unless left out, then
// the routed scene. False when nothing is routed (logged by the routes).
bool openWithAds(int world, int level, bool topBanner = true);
// The pulsing video button at scale 0.5, z 12, and its tap: the click and the sponsor video.
engine::Sprite* addVideoButton(engine::Node* layer, engine::Vec2 at);
void openSponsorVideo();

// When an icon ad is ready: the pulsing frame at framePos (z) and the ad itself at adPos, which the
// go-home pop-up remembers; otherwise the ad is hidden and the remembered position left alone.
void placeIconAd(engine::Node* layer, const char* frameImage, engine::Vec2 framePos, int z,
                 engine::Vec2 adPos);

// A loading bar: a progress timer of the image at 0 %, filling left to right from the midpoint,
// added at z 0.
engine::ProgressTimer* addFillBar(engine::Node* layer, const char* image, engine::Vec2 midpoint,
                                  engine::Vec2 at);

// Whether the node's box, in its parent's space, holds the point.
bool hits(const engine::Node* node, engine::Vec2 at);

}  // namespace shellkit
