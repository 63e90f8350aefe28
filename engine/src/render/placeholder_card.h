#pragma once
// Placeholder pictures: an image with no file is drawn as a card in a colour of its own (from its
// name), with a border. Its name is not part of the card: the renderer sets it over the card where
// the card shows, at a size read on the screen whatever the card's scale or flip.
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/texture.h"

namespace engine::render {

// The same name always gives the same colour.
Color3B cardColor(const std::string& name);

// A card of the given pixel size: opaque, or for a translucent backdrop a see-through dark veil.
Image makeCard(const std::string& colorKey, int width, int height, CardLook look = CardLook::Plain);

// The same card as the renderer keeps it: its distinct rows alone (in `image`, which has the
// card's width and height but holds only those rows) and where each of its rows starts among them.
// A card is rows of its border and of its body, so a card of any size takes two rows of memory and
// is quick to build. Read it through `rows`.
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
Card buildCard(const std::string& colorKey, int width, int height, CardLook look = CardLook::Plain);

// ---- the name over a card ----

// The name's size in pixels on a 1024 x 768 frame (larger frames scale it): small, and read
// without effort.
constexpr float kCardNameSize = 10.0f;
// Between the card's edge and its name, in the same pixels.
constexpr float kCardNameInset = 4.0f;

// The height of one line of a name at a size, in whole pixels.
int cardNameLineHeight(float size);

// The name as it shows in `width` pixels with room for `lines` lines: wrapped where a file name
// breaks (after '_', '-' or a space, before '.', between a small letter and a capital; inside a
// piece too long for a line), and shortened with "…" on its last line when it does not fit in them.
// Lines are joined by '\n'; empty when not even one letter and the ellipsis fit.
std::u32string fitCardName(const std::u32string& name, float size, int width, int lines);

// A fitted name's coverage: its lines centred, row 0 at the top.
struct NameCoverage {
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;
  bool empty() const { return width <= 0 || height <= 0; }
};
NameCoverage cardNameCoverage(const std::u32string& fitted, float size);
// The ink a name is set in: dark, or light over a translucent backdrop.
Color3B cardNameInk(bool lightInk);

}  // namespace engine::render
