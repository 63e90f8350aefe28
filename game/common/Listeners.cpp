/*
 * Connects plain callbacks to the engine's event dispatcher. Both functions register their
 * listener with the layer's place in the scene graph as its priority, and both need a non-empty
 * callback, since calling an empty std::function throws.
 */
#include "common/Listeners.h"

namespace common {

void listenTouches(engine::Node* layer, bool swallow, std::function<void(engine::Vec2)> began) {
  engine::TouchListener* listener = engine::TouchListener::create();
  listener->setSwallowTouches(swallow);
  // Holds the layer as a raw pointer, so the layer must outlive the listener.
  listener->onTouchBegan = [layer, began = std::move(began)](engine::Touch* touch, engine::Event*) {
    began(layer->convertTouchToNodeSpace(touch));
    // Returning true claims the touch even when `began` found nothing under it.
    return true;
  };
  listener->onTouchMoved = [](engine::Touch*, engine::Event*) {};
  listener->onTouchEnded = [](engine::Touch*, engine::Event*) {};
  engine::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                           layer);
}

void listenKeyRelease(engine::Node* layer, std::function<void()> released) {
  engine::KeyListener* listener = engine::KeyListener::create();
  // The key code is ignored.
  listener->onKeyReleased = [released = std::move(released)](engine::KeyCode, engine::Event*) {
    released();
  };
  engine::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                           layer);
}

}  // namespace common
