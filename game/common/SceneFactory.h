#pragma once
// The one way every screen and activity makes its scene.
#include "engine/engine.h"

namespace common {

// A new scene holding one new layer of type T, or an empty scene when the layer cannot be made
// (the failure is logged), so that a caller never adds a null child.
template <class T>
engine::Scene* makeScene() {
  engine::Scene* scene = engine::Scene::create();
  if (!scene) return nullptr;
  if (T* layer = engine::createAutoreleased<T>())
    scene->addChild(layer);
  else
    engine::log("scene layer could not be built");
  return scene;
}

}  // namespace common
