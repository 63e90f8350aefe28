#include "render/placeholder_card.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/raster.h"
#include "text/fonts.h"

namespace engine::render {
namespace {

constexpr int kMaxCardSide = 8192;

uint32_t fnv1a(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

Color3B fromHsv(float hue, float sat, float val) {
  float c = val * sat, hp = hue * 6.0f, x = c * (1.0f - std::abs(std::fmod(hp, 2.0f) - 1.0f));
  float r = 0, g = 0, b = 0;
  switch (int(hp) % 6) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
  }
  float m = val - c;
  auto byte = [m](float v) { return uint8_t(std::lround((v + m) * 255.0f)); };
  return {byte(r), byte(g), byte(b)};
}

void fill(Image& img, int x0, int y0, int x1, int y1, Color3B c) {
  for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
      uint8_t* p = img.pixel(x, y);
      p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = 255;
    }
}

// A card's name is a small caption along its top edge, so that whatever the game writes on the
// card (mostly in its middle) stays readable. Sizes are on screen.
constexpr float kNameSize = 10.0f;      // small, and still readable
constexpr float kSmallestSize = 5.0f;   // a long name shrinks to fit down to this; smaller is a smudge
constexpr float kNameShare = 0.5f;      // of the card's height a name may take: the rest is the game's
constexpr int kMargin = 2;              // between the border and the name
constexpr uint8_t kBackdropAlpha = 128; // a dimming backdrop lets half the scene below through

// Where a card's name may go, in pixels: [x0, x1) x [y0, y1), row 0 at the top.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
};

struct Name {
  std::u32string text;  // lines joined by '\n'
  float size = 0;       // 0: no name fits
};

TextLayout layoutAt(const std::u32string& text, float size) {
  return text::freeType().layout(text::kFallbackFont, size, text, Size(), TextHAlignment::CENTER,
                                 TextVAlignment::TOP);
}

// Where a file name may break across lines: after '_', '-' or a space, before '.', and between a
// small letter and a capital.
bool breaksBefore(const std::u32string& text, size_t i) {
  const char32_t prev = text[i - 1], next = text[i];
  return prev == U'_' || prev == U'-' || prev == U' ' || next == U'.' ||
         (prev >= U'a' && prev <= U'z' && next >= U'A' && next <= U'Z');
}

std::vector<std::u32string> piecesOf(const std::u32string& text) {
  std::vector<std::u32string> pieces;
  size_t start = 0;
  for (size_t i = 1; i < text.size(); ++i)
    if (breaksBefore(text, i)) {
      pieces.push_back(text.substr(start, i - start));
      start = i;
    }
  pieces.push_back(text.substr(start));
  return pieces;
}

// The pieces filled greedily into lines no wider than the box at the given size.
std::u32string wrapped(const std::vector<std::u32string>& pieces, float size, int width) {
  std::u32string text, line;
  for (const std::u32string& piece : pieces) {
    if (!line.empty() && layoutAt(line + piece, size).size.width > float(width)) {
      text += line + U"\n";
      line.clear();
    }
    line += piece;
  }
  return text + line;
}

// The name wrapped at its preferred size, and shrunk (wrapped anew at each step) until it fits the
// box; none when it does not fit even at the smallest size.
Name fittedName(const std::u32string& whole, const Box& box, float preferred, float smallest) {
  const std::vector<std::u32string> pieces = piecesOf(whole);
  for (float size = preferred; size >= smallest; size -= 1.0f) {
    std::u32string text = wrapped(pieces, size, box.width());
    const TextLayout l = layoutAt(text, size);
    if (l.size.width <= float(box.width()) && l.size.height <= float(box.height())) return {text, size};
  }
  return {};
}

// The name with its lines centred across the box, its first line at the box's top (or its last
// at the bottom); no ink falls outside the box.
void drawName(Image& img, const Name& name, const Box& box, bool atBottom, Color3B ink) {
  const TextLayout l = layoutAt(name.text, name.size);
  // The layout's y grows upwards from its bottom edge.
  const float ox = float(box.x0) + (float(box.width()) - l.size.width) / 2;
  const float oyTop = atBottom ? float(box.y1) - l.size.height : float(box.y0);
  for (const GlyphBox& g : l.glyphs) {
    const text::GlyphBitmap* bm = text::freeType().glyph(text::kFallbackFont, name.size, g.codepoint);
    if (!bm) continue;
    const int cellLeft = int(std::lround(ox + g.rect.getMinX()));
    const int cellTop = int(std::lround(oyTop + (l.size.height - g.rect.getMaxY())));
    for (int y = 0; y < bm->height; ++y) {
      const int py = cellTop + bm->top + y;
      if (py < box.y0 || py >= box.y1) continue;
      for (int x = 0; x < bm->width; ++x) {
        const int px = cellLeft + bm->left + x;
        const uint8_t cov = bm->coverage[size_t(y) * bm->width + x];
        if (px < box.x0 || px >= box.x1 || cov == 0) continue;
        raster::blendPixel(img.pixel(px, py), ink.r, ink.g, ink.b, cov, raster::Blend::Over);
      }
    }
  }
}

int borderOf(int width, int height, CardLook look) {
  const int side = std::min(width, height);
  return look == CardLook::Translucent ? 0 : side >= 24 ? 2 : side >= 6 ? 1 : 0;
}

struct PlacedName {
  Name name;
  Box box;
  bool atBottom = false;
};

// The name and the band it is set in: the top of the card (the bottom for "name-bottom").
// `nameScale`: how large the card's pixels show on screen (below 1, the name takes more of them).
PlacedName placeName(const std::string& utf8, int width, int height, CardLook look, float nameScale) {
  const std::u32string text = text::decodeUtf8(utf8);
  const int inset = borderOf(width, height, look) + kMargin;
  Box band{inset, inset, width - inset, height - inset};
  if (text.empty() || band.width() <= 0 || band.height() <= 0) return {};
  const float scale = std::clamp(nameScale, 1.0f / 16, 1.0f);
  const float preferred = std::ceil(kNameSize / scale), smallest = std::ceil(kSmallestSize / scale);
  // A flat card (a bar, a strip) has room for little else: its name may take a line of its own.
  const int oneLine = int(std::ceil(layoutAt(U"X", preferred).size.height));
  const int bandHeight =
      std::min(band.height(), std::max(int(std::floor(float(band.height()) * kNameShare)), oneLine));
  const bool atBottom = look == CardLook::NameBottom;
  if (atBottom) band.y0 = band.y1 - bandHeight;
  else band.y1 = band.y0 + bandHeight;
  return {fittedName(text, band, preferred, smallest), band, atBottom};
}

}  // namespace

Color3B cardColor(const std::string& name) {
  uint32_t h = fnv1a(name);
  return fromHsv(float(h % 360u) / 360.0f, 0.30f + float((h >> 9) % 20u) / 100.0f, 0.88f);
}

CardName cardName(const std::string& text, int width, int height, CardLook look, float nameScale) {
  const PlacedName placed = placeName(text, width, height, look, nameScale);
  if (placed.name.size <= 0) return {};
  return {placed.name.text, placed.name.size};
}

Image makeCard(const std::string& colorKey, const std::string& text, int width, int height, CardLook look,
               float nameScale) {
  Image img;
  if (width <= 0 || height <= 0 || width > kMaxCardSide || height > kMaxCardSide) return img;
  img.width = width;
  img.height = height;
  img.rgba.resize(size_t(width) * height * 4);
  const int border = borderOf(width, height, look);
  Color3B ink{30, 30, 36};
  if (look == CardLook::Translucent) {
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = kBackdropAlpha;  // black, see-through
    ink = Color3B{235, 235, 235};
  } else {
    Color3B body = cardColor(colorKey);
    Color3B edge{uint8_t(body.r * 55 / 100), uint8_t(body.g * 55 / 100), uint8_t(body.b * 55 / 100)};
    fill(img, 0, 0, width, height, edge);
    fill(img, border, border, width - border, height - border, body);
  }
  const PlacedName placed = placeName(text, width, height, look, nameScale);
  if (placed.name.size > 0) drawName(img, placed.name, placed.box, placed.atBottom, ink);
  return img;
}

}  // namespace engine::render
