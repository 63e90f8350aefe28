#pragma once
// What every Home scene's sources name at their top: the engine's actions and points and the
// shared helpers the scenes call. A scene's source says `using namespace home;`.
#include "common/ActivityLayer.h"
#include "common/HeldTool.h"
#include "common/Kit.h"
#include <initializer_list>
#include <string>

#include "engine/engine.h"

namespace home {

using namespace engine::actions;
using common::addHitSprite;
using common::addSprite;
using common::delayed;
using common::hits;
using common::meets;
using common::numbered;
using common::playOnce;
using engine::ActionPtr;
using engine::Sprite;
using engine::Vec2;

// A frame animation of the images in order, `each` seconds a frame, played once.
inline ActionPtr playFrames(std::initializer_list<std::string> images, float each) {
  return animate(common::frameAnimation(images, each));
}

}  // namespace home
