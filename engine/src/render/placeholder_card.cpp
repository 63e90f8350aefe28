#include "render/placeholder_card.h"

#include <algorithm>
#include <cmath>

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

constexpr float kReadableSize = 10.0f;  // on screen no name is smaller: a person could not read it
constexpr float kLargestSize = 28.0f;
constexpr float kBackdropNameSize = 18.0f;
constexpr float kComfortable = 1.1f;      // below this much over the smallest, two lines are tried
constexpr int kMargin = 2;                 // between the border and the name
constexpr uint8_t kBackdropAlpha = 128;    // a dimming backdrop lets half the scene below through
constexpr const char32_t* kEllipsis = U"\u2026";

// Where a card's name may go, in pixels: [x0, x1) x [y0, y1), row 0 at the top.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
};

struct Name {
  std::u32string text;
  float size = 0;  // 0: no name fits
};

// The font sizes a name may take on a card, in the card's pixels.
struct SizeRange {
  float smallest = kReadableSize;
  float largest = kLargestSize;
};

TextLayout layoutAt(const std::u32string& text, float size) {
  return text::freeType().layout(text::kFallbackFont, size, text, Size(), TextHAlignment::CENTER,
                                 TextVAlignment::TOP);
}

bool fits(const TextLayout& l, const Box& box) {
  return l.size.width <= float(box.width()) && l.size.height <= float(box.height());
}

// The largest whole font size in the range at which `text` fits the box; 0 when it does not fit
// even at the smallest. Text grows about in proportion to its size, so one measurement gives the
// start, and the steps down absorb the rounding of advances.
float fittingSize(const std::u32string& text, const Box& box, SizeRange sizes) {
  constexpr float kProbe = 20.0f;
  const TextLayout probe = layoutAt(text, kProbe);
  float size = std::floor(sizes.largest);
  if (probe.size.width > 0) size = std::min(size, std::floor(kProbe * float(box.width()) / probe.size.width));
  if (probe.size.height > 0) size = std::min(size, std::floor(kProbe * float(box.height()) / probe.size.height));
  for (; size >= sizes.smallest; size -= 1.0f)
    if (fits(layoutAt(text, size), box)) return size;
  return 0.0f;
}

// A long name on a small card reads better on two lines, broken after the '_' or before the '.'
// nearest its middle.
std::u32string splitInTwo(const std::u32string& text) {
  size_t best = std::u32string::npos;
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    size_t at = text[i] == U'_' ? i + 1 : text[i] == U'.' ? i : std::u32string::npos;
    if (at == std::u32string::npos) continue;
    auto off = [&](size_t k) { return k > text.size() / 2 ? k - text.size() / 2 : text.size() / 2 - k; };
    if (best == std::u32string::npos || off(at) < off(best)) best = at;
  }
  if (best == std::u32string::npos) return text;
  return text.substr(0, best) + U"\n" + text.substr(best);
}

std::u32string withoutExtension(const std::u32string& text) {
  const size_t dot = text.rfind(U'.');
  return dot == std::u32string::npos || dot == 0 ? text : text.substr(0, dot);
}

// The text as large as it fits, on one line or (where allowed, and clearly larger) on two.
Name largestLayout(const std::u32string& text, const Box& box, SizeRange sizes, bool twoLines) {
  Name one{text, fittingSize(text, box, sizes)};
  if (!twoLines || one.size >= sizes.smallest * kComfortable) return one;
  const std::u32string two = splitInTwo(text);
  if (two.size() == text.size()) return one;
  const float twoSize = fittingSize(two, box, sizes);
  return twoSize > one.size + 1.0f ? Name{two, twoSize} : one;
}

// The name at a readable size: whole; else without its extension; else its start with an ellipsis;
// else none at all.
Name fittedName(const std::u32string& whole, const Box& box, SizeRange sizes, bool twoLines) {
  if (Name n = largestLayout(whole, box, sizes, twoLines); n.size > 0) return n;
  const std::u32string stem = withoutExtension(whole);
  if (Name n = largestLayout(stem, box, sizes, twoLines); n.size > 0) return n;
  constexpr size_t kShortestStart = 3;
  for (size_t n = stem.size(); n-- > kShortestStart;) {
    const std::u32string cut = stem.substr(0, n) + kEllipsis;
    if (fits(layoutAt(cut, sizes.smallest), box)) return {cut, sizes.smallest};
  }
  return {};
}

// The name centred in the box; no ink falls outside it.
void drawName(Image& img, const Name& name, const Box& box, Color3B ink) {
  const TextLayout l = layoutAt(name.text, name.size);
  // The layout's y grows upwards from its bottom edge.
  const float ox = float(box.x0) + (float(box.width()) - l.size.width) / 2;
  const float oyTop = float(box.y0) + (float(box.height()) - l.size.height) / 2;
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

// The band along the top or bottom edge of the box that an edge name takes: an eighth of the
// card's height, or a line at the smallest size where that is more.
Box edgeBand(const Box& inner, int cardHeight, bool top, float smallest) {
  const int band = std::min(inner.height(), std::max(cardHeight / 8, int(std::ceil(smallest * 1.5f))));
  Box b = inner;
  if (top) b.y1 = inner.y0 + band;
  else b.y0 = inner.y1 - band;
  return b;
}

int borderOf(int width, int height, CardLook look) {
  const int side = std::min(width, height);
  return look == CardLook::Translucent ? 0 : side >= 24 ? 2 : side >= 6 ? 1 : 0;
}

struct PlacedName {
  Name name;
  Box box;
};

// The name and the box it is centred in. `nameScale`: how large the card's pixels show on screen
// (below 1, the name takes more of them).
PlacedName placeName(const std::string& utf8, int width, int height, CardLook look, float nameScale) {
  const std::u32string text = text::decodeUtf8(utf8);
  const int inset = borderOf(width, height, look) + kMargin;
  const Box inner{inset, inset, width - inset, height - inset};
  if (text.empty() || inner.width() <= 0 || inner.height() <= 0) return {};
  SizeRange sizes;
  sizes.smallest = std::ceil(kReadableSize / std::clamp(nameScale, 1.0f / 16, 1.0f));
  sizes.largest = std::max(sizes.smallest, look == CardLook::Translucent
                                               ? kBackdropNameSize
                                               : std::min(float(height) * 0.22f, kLargestSize));
  const Box box = look == CardLook::Plain ? inner : edgeBand(inner, height, look == CardLook::NameTop, sizes.smallest);
  return {fittedName(text, box, sizes, look == CardLook::Plain), box};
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
  if (placed.name.size > 0) drawName(img, placed.name, placed.box, ink);
  return img;
}

}  // namespace engine::render
