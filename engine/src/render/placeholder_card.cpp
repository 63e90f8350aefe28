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

// The largest font size (7 to 28, by the card's height) at which the text fits the card, down to
// 6; text is about proportional to its size, so one measurement serves. Beyond 6 it is clipped.
float fittingSize(const std::u32string& text, int width, int height) {
  constexpr float kProbe = 20.0f;
  float size = std::clamp(float(height) * 0.22f, 7.0f, 28.0f);
  TextLayout probe = text::freeType().layout(text::kFallbackFont, kProbe, text, Size(), TextHAlignment::LEFT,
                                             TextVAlignment::TOP);
  if (probe.size.width > 0) size = std::min(size, std::floor(kProbe * (float(width) - 6.0f) / probe.size.width));
  if (probe.size.height > 0) size = std::min(size, std::floor(kProbe * (float(height) - 4.0f) / probe.size.height));
  return std::max(size, 6.0f);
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

void writeText(Image& img, const std::string& utf8, Color3B ink) {
  std::u32string text = text::decodeUtf8(utf8);
  if (text.empty() || img.width < 8 || img.height < 8) return;
  float size = fittingSize(text, img.width, img.height);
  if (size < 11.0f) {
    std::u32string two = splitInTwo(text);
    float twoSize = two.size() > text.size() ? fittingSize(two, img.width, img.height) : 0.0f;
    if (twoSize > size + 1.0f) {
      text = two;
      size = twoSize;
    }
  }
  TextLayout l = text::freeType().layout(text::kFallbackFont, size, text, Size(), TextHAlignment::CENTER,
                                         TextVAlignment::TOP);
  // Centre the text block; the layout's y grows upwards from its bottom edge.
  float ox = (float(img.width) - l.size.width) / 2, oyTop = (float(img.height) - l.size.height) / 2;
  for (const GlyphBox& g : l.glyphs) {
    const text::GlyphBitmap* bm = text::freeType().glyph(text::kFallbackFont, size, g.codepoint);
    if (!bm) continue;
    int cellLeft = int(std::lround(ox + g.rect.getMinX()));
    int cellTop = int(std::lround(oyTop + (l.size.height - g.rect.getMaxY())));
    for (int y = 0; y < bm->height; ++y) {
      int py = cellTop + bm->top + y;
      if (py < 0 || py >= img.height) continue;
      for (int x = 0; x < bm->width; ++x) {
        int px = cellLeft + bm->left + x;
        uint8_t cov = bm->coverage[size_t(y) * bm->width + x];
        if (px < 0 || px >= img.width || cov == 0) continue;
        raster::blendPixel(img.pixel(px, py), ink.r, ink.g, ink.b, cov, raster::Blend::Over);
      }
    }
  }
}

}  // namespace

Color3B cardColor(const std::string& name) {
  uint32_t h = fnv1a(name);
  return fromHsv(float(h % 360u) / 360.0f, 0.30f + float((h >> 9) % 20u) / 100.0f, 0.88f);
}

Image makeCard(const std::string& colorKey, const std::string& text, int width, int height) {
  Image img;
  if (width <= 0 || height <= 0 || width > kMaxCardSide || height > kMaxCardSide) return img;
  img.width = width;
  img.height = height;
  img.rgba.resize(size_t(width) * height * 4);
  Color3B body = cardColor(colorKey);
  Color3B edge{uint8_t(body.r * 55 / 100), uint8_t(body.g * 55 / 100), uint8_t(body.b * 55 / 100)};
  fill(img, 0, 0, width, height, edge);
  int border = std::min(width, height) >= 24 ? 2 : std::min(width, height) >= 6 ? 1 : 0;
  fill(img, border, border, width - border, height - border, body);
  writeText(img, text, Color3B{30, 30, 36});
  return img;
}

}  // namespace engine::render
