/*
 * Supplies building blocks for shell screens: sprites, particles, repeated actions, input
 * listeners, advertisement corners and navigation. Screens add nodes through the helpers, and
 * listenTouches delivers positions in the layer's own coordinates, which hits then compares with
 * the bounding boxes of that layer's children. The icon-ad position is shared through two globals;
 * the rest of the state lives in the nodes and actions created here.
 */
#include "shell/ShellKit.h"

#include "app/globals.h"
#include "bridges/AdSponsor.h"
#include "bridges/Velmora.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/particles.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "shell/ActivityRoutes.h"
#include "shell/Level_Screen_Five.h"

namespace shellkit {

using namespace engine::actions;

engine::Sprite* addSprite(engine::Node* parent, const std::string& image, engine::Vec2 at, int z,
                          float scale) {
  engine::Sprite* sprite = engine::Sprite::create(image);
  sprite->setPosition(at);
  sprite->setScale(scale);
  parent->addChild(sprite, z);
  return sprite;
}

// Returns null when the particle file cannot be loaded; burstAt accepts that, so callers may pass
// the result on unchecked. The system waits stopped at a far-off point until a burst moves it.
engine::ParticleSystem* addStoppedParticle(engine::Node* parent, const std::string& plist, int z) {
  engine::ParticleSystem* particle = engine::ParticleSystem::create(plist);
  if (particle == nullptr) return nullptr;
  particle->setPosition(2000.0f, 2000.0f);
  parent->addChild(particle, z);
  particle->stopSystem();
  return particle;
}

void burstAt(engine::ParticleSystem* particle, engine::Vec2 at) {
  if (particle == nullptr) return;
  // Restarts the stopped emitter, so one system serves any number of bursts. A burst begun before
  // the last has ended cuts that one short.
  particle->resetSystem();
  particle->setPosition(at);
}

// One swing takes a second, half of it each way. Pass the node's resting scale as back, as the
// video button does with 0.5, or it will not return to its own size.
engine::ActionPtr pulse(float to, float back) {
  return repeatForever(sequence(scaleTo(0.5f, to), scaleTo(0.5f, back)));
}

// Six steps of 0.1 s, 0.6 s in all. The scales are absolute and the last is 1, so a node that
// rests at another scale ends up at 1.
engine::ActionPtr squash() {
  return sequence(scaleTo(0.1f, 0.8f, 1.0f), scaleTo(0.1f, 1.0f, 0.8f), scaleTo(0.1f, 1.0f, 1.0f),
                  scaleTo(0.1f, 1.1f, 0.9f), scaleTo(0.1f, 0.9f, 1.0f), scaleTo(0.1f, 1.0f, 1.0f));
}

void listenTouches(engine::Node* layer, bool swallow, std::function<void(engine::Vec2)> began) {
  engine::TouchListener* listener = engine::TouchListener::create();
  listener->setSwallowTouches(swallow);
  // The handler keeps a plain pointer to the layer, so it must not run after the layer is gone;
  // registering the listener against that same layer ties the two together. Returning true claims
  // the touch, whether or not the callback found anything under it.
  listener->onTouchBegan = [layer, began = std::move(began)](engine::Touch* touch, engine::Event*) {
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
  // The key code is ignored, so any key released triggers the callback.
  listener->onKeyReleased = [released = std::move(released)](engine::KeyCode, engine::Event*) {
    released();
  };
  engine::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                           layer);
}

void click(const char* sound) { engine::AudioEngine::play2d(sound, false, 1.0f); }

void goToWorldMap() { engine::Director::instance().replaceScene(Level_Screen_Five::createScene()); }

void backKeyToWorldMap(engine::Node* layer) {
  listenKeyRelease(layer, [] { goToWorldMap(); });
}

void backButtonToWorldMap(const char* sound) {
  Velmora::removeVelmoraRewardListener();
  goToWorldMap();
  click(sound);
}

void openMoreApps(const char* sound) {
  click(sound);
  Velmora::showMoreApps();
}

LevelButtons addLevelButtons(engine::Node* layer, engine::Vec2 backAt, engine::Vec2 moreAt, int z,
                             std::optional<float> pulseTo) {
  LevelButtons buttons;
  buttons.back = addSprite(layer, "Back_Button.png", backAt, z);
  buttons.moreGames = addSprite(layer, "More_Games.png", moreAt, z);
  if (pulseTo) buttons.moreGames->runAction(pulse(*pulseTo, 1.0f));
  return buttons;
}

// Tests More Games before Back and stops at the first hit. A false result means that neither was
// touched and the caller may go on to its own pictures.
bool tapMoreGamesOrBack(const LevelButtons& buttons, engine::Vec2 at, const char* sound) {
  if (hits(buttons.moreGames, at)) {
    openMoreApps(sound);
    return true;
  }
  if (hits(buttons.back, at)) {
    backButtonToWorldMap(sound);
    return true;
  }
  return false;
}

bool openWithAds(int world, int level, bool topBanner) {
  Velmora::showInterstitialAds();
  // Only the banner is optional; the interstitial is requested on every call, before the activity
  // opens.
  if (topBanner) Velmora::showBannerAdsTop();
  return routes::openActivity(world, level, false);
}

engine::Sprite* addVideoButton(engine::Node* layer, engine::Vec2 at) {
  engine::Sprite* video = addSprite(layer, "YoutubeButton.png", at, 12, 0.5f);
  video->runAction(pulse(0.6f, 0.5f));
  return video;
}

void openSponsorVideo() {
  click("button_touch.mp3");
  AdSponsor::showVideoSponsorAds();
}

// Without a loaded ad no frame is added and the stored position keeps its former value. With one,
// the frame pulses between 0.9 and 1 around a 100 by 100 ad.
void placeIconAd(engine::Node* layer, const char* frameImage, engine::Vec2 framePos, int z,
                 engine::Vec2 adPos) {
  if (!Velmora::isIconADLoaded()) {
    Velmora::hideIconAd();
    return;
  }
  addSprite(layer, frameImage, framePos, z)->runAction(pulse(0.9f, 1.0f));
  Velmora::showIconAd(adPos.x, adPos.y, 100.0f, 100.0f);
  // The ad's own position is kept, not the frame's, which can differ from it.
  StoreiconadX = adPos.x;
  StoreiconadY = adPos.y;
}

engine::ProgressTimer* addFillBar(engine::Node* layer, const char* image, engine::Vec2 midpoint,
                                  engine::Vec2 at) {
  engine::ProgressTimer* bar = engine::ProgressTimer::create(engine::Sprite::create(image));
  bar->setType(engine::ProgressTimer::Type::BAR);
  bar->setMidpoint(midpoint);
  // Lets the bar change in width and not in height. The midpoint's x sets the side it grows from:
  // with 0 the left edge stays put, so at 50 % the left half shows.
  bar->setBarChangeRate({1.0f, 0.0f});
  bar->setPercentage(0.0f);
  bar->setPosition(at);
  layer->addChild(bar, 0);
  return bar;
}

// A null node is never hit, so optional sprites need no check by the caller. The box is in the
// parent's coordinates, so the point must be too, and it follows the current scale: a pulsing
// button's touch area grows and shrinks with it. Transparent corners count as hits.
bool hits(const engine::Node* node, engine::Vec2 at) {
  return node != nullptr && node->getBoundingBox().containsPoint(at);
}

}  // namespace shellkit
