#pragma once
// A touch listener and a key listener on a layer, each handing its event to one function.
#include <functional>

#include "engine/engine.h"

namespace common {

// A one-by-one touch listener on the layer whose began handler gets the touch in the layer's own
// coordinates and always claims it; moved and ended do nothing.
void listenTouches(engine::Node* layer, bool swallow, std::function<void(engine::Vec2)> began);
// A key listener on the layer that acts on any key release.
void listenKeyRelease(engine::Node* layer, std::function<void()> released);

}  // namespace common
