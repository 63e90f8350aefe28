#include "shell/ShellKit.h"

#include "app/globals.h"
#include "bridges/Velmora.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/sprite.h"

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

engine::ActionPtr pulse(float to, float back) {
  return repeatForever(sequence(scaleTo(0.5f, to), scaleTo(0.5f, back)));
}

engine::ActionPtr squash() {
  return sequence(scaleTo(0.1f, 0.8f, 1.0f), scaleTo(0.1f, 1.0f, 0.8f), scaleTo(0.1f, 1.0f, 1.0f),
                  scaleTo(0.1f, 1.1f, 0.9f), scaleTo(0.1f, 0.9f, 1.0f), scaleTo(0.1f, 1.0f, 1.0f));
}

void listenTouches(engine::Node* layer, bool swallow, std::function<void(engine::Vec2)> began) {
  engine::TouchListener* listener = engine::TouchListener::create();
  listener->setSwallowTouches(swallow);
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
  listener->onKeyReleased = [released = std::move(released)](engine::KeyCode, engine::Event*) {
    released();
  };
  engine::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                          layer);
}

void click(const char* sound) { engine::AudioEngine::play2d(sound, false, 1.0f); }

void placeIconAd(engine::Node* layer, const char* frameImage, engine::Vec2 framePos, int z,
                 engine::Vec2 adPos) {
  if (!Velmora::isIconADLoaded()) {
    Velmora::hideIconAd();
    return;
  }
  addSprite(layer, frameImage, framePos, z)->runAction(pulse(0.9f, 1.0f));
  Velmora::showIconAd(adPos.x, adPos.y, 100.0f, 100.0f);
  StoreiconadX = adPos.x;
  StoreiconadY = adPos.y;
}

bool hits(const engine::Node* node, engine::Vec2 at) {
  return node != nullptr && node->getBoundingBox().containsPoint(at);
}

}  // namespace shellkit
