#include "render/placeholder_card.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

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

constexpr uint8_t kBackdropAlpha = 128;  // a dimming backdrop lets half the scene below through

int borderOf(int width, int height, CardLook look) {
  const int side = std::min(width, height);
  return look == CardLook::Translucent ? 0 : side >= 24 ? 2 : side >= 6 ? 1 : 0;
}

void fillRow(uint8_t* row, int from, int to, const uint8_t rgba[4]) {
  for (int x = from; x < to; ++x) std::memcpy(row + size_t(x) * 4, rgba, 4);
}

const std::string& nameFont() {
  static const std::string font = text::kFallbackFont;
  return font;
}

TextLayout layoutAt(const std::u32string& text, float size) {
  return text::freeType().layout(nameFont(), size, text, Size(), TextHAlignment::CENTER,
                                 TextVAlignment::TOP);
}

// Where a file name may break across lines: after '_', '-' or a space, before '.', and between a
// small letter and a capital.
bool breaksBefore(const std::u32string& text, size_t i) {
  const char32_t prev = text[i - 1], next = text[i];
  return prev == U'_' || prev == U'-' || prev == U' ' || next == U'.' ||
         (prev >= U'a' && prev <= U'z' && next >= U'A' && next <= U'Z');
}

// The name laid out on one line: the advance of each of its characters, as a layout of any part
// of it on a line of its own adds them up.
class OneLine {
 public:
  OneLine(const std::u32string& text, float size) : text_(text) {
    const TextLayout line = layoutAt(text, size);
    for (const GlyphBox& g : line.glyphs) advances_.push_back(g.rect.size.width);
    advances_.resize(text.size(), 0.0f);
    ellipsis_ = layoutAt(U"\u2026", size).size.width;
  }
  // The width of [begin, end) on a line, trailing spaces left out.
  float width(size_t begin, size_t end) const {
    while (end > begin && (text_[end - 1] == U' ' || text_[end - 1] == U'\t')) --end;
    float w = 0;
    for (size_t i = begin; i < end; ++i) w += advances_[i];
    return w;
  }
  float ellipsis() const { return ellipsis_; }

 private:
  const std::u32string& text_;
  std::vector<float> advances_;
  float ellipsis_ = 0;
};

// The longest start of [begin, end) no wider than `room`, in characters.
size_t fittingChars(const OneLine& line, size_t begin, size_t end, float room) {
  size_t n = 0;
  while (begin + n < end && line.width(begin, begin + n + 1) <= room) ++n;
  return n;
}

}  // namespace

int cardNameLineHeight(float size) { return int(std::ceil(layoutAt(U"X", size).size.height)); }

std::u32string fitCardName(const std::u32string& name, float size, int width, int lines) {
  if (name.empty() || width <= 0 || lines <= 0) return {};
  const OneLine line(name, size);
  const float room = float(width);
  std::u32string out;
  for (size_t begin = 0, made = 0; begin < name.size(); ++made) {
    if (made > 0) out += U'\n';
    if (made + 1 == size_t(lines) && line.width(begin, name.size()) > room) {
      // The last line: as much of the rest as leaves room for the ellipsis.
      const size_t kept = fittingChars(line, begin, name.size(), room - line.ellipsis());
      if (kept == 0) return made == 0 ? std::u32string() : out.substr(0, out.size() - 1);
      return out + name.substr(begin, kept) + U'\u2026';
    }
    // The longest run of whole pieces that fits; a piece too long for any line is cut.
    size_t end = begin;
    for (size_t i = begin + 1; i <= name.size(); ++i)
      if ((i == name.size() || breaksBefore(name, i)) && line.width(begin, i) <= room) end = i;
    if (end == begin) end = begin + fittingChars(line, begin, name.size(), room);
    if (end == begin) return {};  // not one letter fits
    size_t kept = end;  // a line's trailing spaces are left out: they would move it off the middle
    while (kept > begin && (name[kept - 1] == U' ' || name[kept - 1] == U'\t')) --kept;
    out += name.substr(begin, kept - begin);
    begin = end;
  }
  return out;
}

NameCoverage cardNameCoverage(const std::u32string& fitted, float size) {
  NameCoverage out;
  if (fitted.empty()) return out;
  const TextLayout l = layoutAt(fitted, size);
  out.width = int(std::ceil(l.size.width));
  out.height = int(std::ceil(l.size.height));
  if (out.empty()) return NameCoverage();
  out.coverage.assign(size_t(out.width) * size_t(out.height), 0);
  // The layout's y grows upwards from its bottom edge; the rows go down.
  for (const GlyphBox& g : l.glyphs) {
    const text::GlyphBitmap* bm = text::freeType().glyph(nameFont(), size, g.codepoint);
    if (!bm) continue;
    const int left = int(std::lround(g.rect.getMinX())) + bm->left;
    const int top = int(std::lround(l.size.height - g.rect.getMaxY())) + bm->top;
    for (int y = std::max(0, -top); y < bm->height && top + y < out.height; ++y)
      for (int x = std::max(0, -left); x < bm->width && left + x < out.width; ++x) {
        uint8_t& to = out.coverage[size_t(top + y) * size_t(out.width) + size_t(left + x)];
        to = std::max(to, bm->coverage[size_t(y) * size_t(bm->width) + size_t(x)]);
      }
  }
  return out;
}

Color3B cardNameInk(bool lightInk) { return lightInk ? Color3B{235, 235, 235} : Color3B{30, 30, 36}; }

Color3B cardColor(const std::string& name) {
  uint32_t h = fnv1a(name);
  return fromHsv(float(h % 360u) / 360.0f, 0.30f + float((h >> 9) % 20u) / 100.0f, 0.88f);
}

Card buildCard(const std::string& colorKey, int width, int height, CardLook look) {
  Card card;
  card.opaque = look != CardLook::Translucent;
  if (width <= 0 || height <= 0 || width > kMaxCardSide || height > kMaxCardSide) return card;
  card.image.width = width;
  card.image.height = height;
  const size_t stride = size_t(width) * 4;
  if (look == CardLook::Translucent) {
    const uint8_t veil[4] = {0, 0, 0, kBackdropAlpha};  // black, see-through
    card.image.rgba.resize(stride);
    fillRow(card.image.rgba.data(), 0, width, veil);
    card.rows.assign(size_t(height), card.image.rgba.data());
    return card;
  }
  const int border = borderOf(width, height, look);
  const Color3B body = cardColor(colorKey);
  const uint8_t edge[4] = {uint8_t(body.r * 55 / 100), uint8_t(body.g * 55 / 100), uint8_t(body.b * 55 / 100), 255};
  const uint8_t fill[4] = {body.r, body.g, body.b, 255};
  card.image.rgba.resize(stride * 2);
  uint8_t* edgeRow = card.image.rgba.data();
  uint8_t* bodyRow = edgeRow + stride;
  fillRow(edgeRow, 0, width, edge);
  fillRow(bodyRow, 0, width, edge);
  fillRow(bodyRow, border, width - border, fill);
  card.rows.reserve(size_t(height));
  for (int y = 0; y < height; ++y) card.rows.push_back(y < border || y >= height - border ? edgeRow : bodyRow);
  return card;
}

Image makeCard(const std::string& colorKey, int width, int height, CardLook look) {
  const Card card = buildCard(colorKey, width, height, look);
  Image img;
  if (card.image.empty()) return img;
  img.width = width;
  img.height = height;
  const size_t stride = size_t(width) * 4;
  img.rgba.resize(stride * size_t(height));
  for (int y = 0; y < height; ++y)
    std::memcpy(img.rgba.data() + stride * size_t(y), card.rows[size_t(y)], stride);
  return img;
}

}  // namespace engine::render
