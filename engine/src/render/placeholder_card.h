#pragma once
// Placeholder pictures: an image with no file is drawn as a card in a colour of its own (from its
// name), with a border and the name written across it.
#include <string>

#include "engine/texture.h"

namespace engine::render {

// The same name always gives the same colour.
Color3B cardColor(const std::string& name);

// An opaque card of the given pixel size showing `text` (empty for a size of 0).
Image makeCard(const std::string& colorKey, const std::string& text, int width, int height);

}  // namespace engine::render
