#pragma once
// Finishes a factory: runs init() on an object the class built itself (engine classes keep their
// constructors protected), autoreleases it, or destroys it when init fails.
#include <utility>

namespace engine {

template <class T, class... Args>
T* initAutoreleased(T* obj, Args&&... args) {
  if (obj && obj->init(std::forward<Args>(args)...)) {
    obj->autorelease();
    return obj;
  }
  if (obj) obj->release();
  return nullptr;
}

}  // namespace engine
