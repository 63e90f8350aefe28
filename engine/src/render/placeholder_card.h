#pragma once
// Placeholder pictures: an image with no file is drawn as a card in a colour of its own (from its
// name), with a border and the name written across it.
#include <string>

#include "engine/assets.h"
#include "engine/texture.h"

namespace engine::render {

// The same name always gives the same colour.
Color3B cardColor(const std::string& name);

// A card of the given pixel size showing `text` where it reads (empty for a size of 0): opaque, or
// for a translucent backdrop a see-through dark veil. `nameScale` is how large the card's pixels
// show on screen; a name never shows smaller than a readable size there: it is shortened, or left
// out, and its ink stays inside the card's border.
// The name a card shows, as laid out ('\n' between two lines), and its font size in the card's
// pixels; an empty text when no name reads on the card.
struct CardName {
  std::u32string text;
  float size = 0;
};
CardName cardName(const std::string& text, int width, int height, CardLook look = CardLook::Plain,
                  float nameScale = 1.0f);

Image makeCard(const std::string& colorKey, const std::string& text, int width, int height,
               CardLook look = CardLook::Plain, float nameScale = 1.0f);

}  // namespace engine::render
