#pragma once
// Placeholder pictures: an image with no file is drawn as a card in a colour of its own (from its
// name), with a border and the name set small along its top edge.
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/texture.h"

namespace engine::render {

// The same name always gives the same colour.
Color3B cardColor(const std::string& name);

// The name a card shows, as laid out ('\n' between lines), and its font size in the card's pixels;
// an empty text when no name fits on the card.
struct CardName {
  std::u32string text;
  float size = 0;
};
CardName cardName(const std::string& text, int width, int height, CardLook look = CardLook::Plain,
                  float nameScale = 1.0f);

// A card of the given pixel size with `text` as a small caption along its top edge (its bottom edge
// for "name-bottom"), wrapped across the card and shrunk where it would not fit, so that the middle
// of the card stays free for what the game writes on it. The card is opaque, or for a translucent
// backdrop a see-through dark veil. `nameScale` is how large the card's pixels show on screen: the
// name's size is chosen for there. A card too small for the name even shrunk shows none; the ink
// stays inside the card's border.
Image makeCard(const std::string& colorKey, const std::string& text, int width, int height,
               CardLook look = CardLook::Plain, float nameScale = 1.0f);

// The same card as the renderer keeps it: its distinct rows alone (in `image`, which has the
// card's width and height but holds only those rows) and where each of its rows starts among them.
// A card is mostly rows of its plain body and only the rows of its border and its name differ, so
// a card of any size takes a few rows of memory and is quick to build. Read it through `rows`.
struct Card {
  Image image;
  std::vector<const uint8_t*> rows;
  bool opaque = true;  // all but a translucent backdrop's

  Card() = default;
  Card(Card&&) = default;  // the rows stay where they are
  Card& operator=(Card&&) = default;
  Card(const Card&) = delete;
  Card& operator=(const Card&) = delete;
  size_t bytes() const { return image.rgba.size() + rows.size() * sizeof(const uint8_t*); }
};
Card buildCard(const std::string& colorKey, const std::string& text, int width, int height,
               CardLook look = CardLook::Plain, float nameScale = 1.0f);

}  // namespace engine::render
