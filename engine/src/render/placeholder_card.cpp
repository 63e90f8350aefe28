#include "render/placeholder_card.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// A card's rows under construction: the distinct ones in one buffer, and which one each row of the
// card shows. Rows start shared; a row that gets ink is made its own first.
class CardRows {
 public:
  // `distinct`: about how many distinct rows the card will have (room is made for them at once).
  CardRows(int width, int height, int distinct)
      : stride_(size_t(width) * 4), rowOf_(size_t(height), 0), own_(size_t(height)) {
    data_.reserve(stride_ * size_t(std::clamp(distinct, 1, height)));
  }
  // A row of one colour, added to the distinct rows; its index.
  uint32_t addRow(const uint8_t rgba[4]) {
    const uint32_t index = uint32_t(data_.size() / stride_);
    data_.resize(data_.size() + stride_);
    uint8_t* p = row(index);
    for (size_t x = 0; x < stride_; x += 4) std::memcpy(p + x, rgba, 4);
    return index;
  }
  uint8_t* row(uint32_t index) { return data_.data() + index * stride_; }
  void show(int y, uint32_t index) { rowOf_[size_t(y)] = index; }
  // Row y of the card, made its own (for ink).
  uint8_t* ownRow(int y) {
    if (!own_[size_t(y)]) {
      const uint32_t index = uint32_t(data_.size() / stride_);
      data_.resize(data_.size() + stride_);
      std::memcpy(row(index), row(rowOf_[size_t(y)]), stride_);
      rowOf_[size_t(y)] = index;
      own_[size_t(y)] = true;
    }
    return row(rowOf_[size_t(y)]);
  }
  void finish(Card& card) {
    card.image.rgba = std::move(data_);
    const uint8_t* start = card.image.rgba.data();
    card.rows.reserve(rowOf_.size());
    for (uint32_t index : rowOf_) card.rows.push_back(start + index * stride_);
  }

 private:
  size_t stride_;
  std::vector<uint8_t> data_;
  std::vector<uint32_t> rowOf_;
  std::vector<bool> own_;
};

// A card's name is a small caption along its top edge, so that whatever the game writes on the
// card (mostly in its middle) stays readable. Sizes are on screen.
constexpr float kNameSize = 10.0f;       // small, and still readable
constexpr float kSmallestSize = 5.0f;    // a long name shrinks down to this; smaller is a smudge
constexpr float kNameShare = 0.5f;       // of the card's height a name may take; the rest is the game's
constexpr int kMargin = 2;               // between the border and the name
constexpr uint8_t kBackdropAlpha = 128;  // a dimming backdrop lets half the scene below through

// Where a card's name may go, in pixels: [x0, x1) x [y0, y1), row 0 at the top.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
};

struct Name {
  std::u32string text;  // lines joined by '\n'
  float size = 0;       // 0: no name fits
  TextLayout layout;    // of the text at the size
};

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

// Where each piece between two breaks starts; the text's end last.
std::vector<size_t> pieceStarts(const std::u32string& text) {
  std::vector<size_t> starts{0};
  for (size_t i = 1; i < text.size(); ++i)
    if (breaksBefore(text, i)) starts.push_back(i);
  starts.push_back(text.size());
  return starts;
}

// The width of the characters [begin, end) on one line, as a layout measures a line: the
// advances added up from its start, trailing spaces left out.
float lineWidth(const TextLayout& line, const std::u32string& text, size_t begin, size_t end) {
  while (end > begin && (text[end - 1] == U' ' || text[end - 1] == U'\t')) --end;
  float width = 0;
  for (size_t i = begin; i < end; ++i) width += line.glyphs[i].rect.size.width;
  return width;
}

// The text at one size, from a single layout of it on one line: its widest piece, and its pieces
// filled greedily into lines no wider than the box, measured as a layout of those lines would be.
struct Wrap {
  float widestPiece = 0;
  std::vector<size_t> lineStarts;  // the characters that begin a line
  Size size;
};

Wrap wrapAt(const std::u32string& text, const std::vector<size_t>& starts, float size, int width) {
  const TextLayout line = layoutAt(text, size);
  Wrap wrap;
  if (line.glyphs.empty()) return wrap;
  wrap.lineStarts.push_back(0);
  float widestLine = 0;
  for (size_t k = 0; k + 1 < starts.size(); ++k) {
    wrap.widestPiece = std::max(wrap.widestPiece, lineWidth(line, text, starts[k], starts[k + 1]));
    const size_t lineBegin = wrap.lineStarts.back();
    if (starts[k] > lineBegin && lineWidth(line, text, lineBegin, starts[k + 1]) > float(width)) {
      widestLine = std::max(widestLine, lineWidth(line, text, lineBegin, starts[k]));
      wrap.lineStarts.push_back(starts[k]);
    }
  }
  widestLine = std::max(widestLine, lineWidth(line, text, wrap.lineStarts.back(), text.size()));
  const float lineHeight = line.glyphs[0].rect.size.height;
  wrap.size = Size(std::ceil(widestLine), std::ceil(float(wrap.lineStarts.size()) * lineHeight));
  return wrap;
}

std::u32string withBreaks(const std::u32string& text, const std::vector<size_t>& lineStarts) {
  std::u32string out;
  for (size_t i = 0; i < lineStarts.size(); ++i) {
    if (i > 0) out += U'\n';
    const size_t end = i + 1 < lineStarts.size() ? lineStarts[i + 1] : text.size();
    out += text.substr(lineStarts[i], end - lineStarts[i]);
  }
  return out;
}

// The largest whole size in [low, high] that passes a test that holds at every size below one that
// passes it; low - 1 when none does. Most names pass at the top.
template <class Passes>
float largestPassing(float low, float high, Passes passes) {
  if (high < low || passes(high)) return high;
  float below = low - 1.0f;  // passes, or lies below the range; `above` fails
  for (float above = high; above - below > 1.0f;) {
    const float mid = std::floor((below + above) / 2.0f);
    (passes(mid) ? below : above) = mid;
  }
  return below;
}

// The name wrapped at its preferred size, and shrunk (wrapped anew at each step) until it fits the
// box; none when it does not fit even at the smallest size. A line's height and a piece's width
// grow with the size, so the sizes at which one line, or the widest piece, cannot fit are passed
// over without wrapping at each.
Name fittedName(const std::u32string& whole, const Box& box, float preferred, float smallest) {
  const std::vector<size_t> starts = pieceStarts(whole);
  const float w = float(box.width()), h = float(box.height());
  float largest = largestPassing(smallest, preferred,
                                 [&](float size) { return layoutAt(U"X", size).size.height <= h; });
  largest = largestPassing(smallest, largest, [&](float size) {
    return wrapAt(whole, starts, size, box.width()).widestPiece <= w;
  });
  for (float size = largest; size >= smallest; size -= 1.0f) {
    const Wrap wrap = wrapAt(whole, starts, size, box.width());
    if (wrap.size.width > w || wrap.size.height > h) continue;
    std::u32string text = withBreaks(whole, wrap.lineStarts);
    TextLayout layout = layoutAt(text, size);
    return {std::move(text), size, std::move(layout)};
  }
  return {};
}

// The name with its lines centred across the box, its first line at the box's top (or its last
// at the bottom); no ink falls outside the box.
void drawName(CardRows& rows, const Name& name, const Box& box, bool atBottom, Color3B ink) {
  const TextLayout& l = name.layout;
  // The layout's y grows upwards from its bottom edge.
  const float ox = float(box.x0) + (float(box.width()) - l.size.width) / 2;
  const float oyTop = atBottom ? float(box.y1) - l.size.height : float(box.y0);
  for (const GlyphBox& g : l.glyphs) {
    const text::GlyphBitmap* bm = text::freeType().glyph(nameFont(), name.size, g.codepoint);
    if (!bm) continue;
    const int cellLeft = int(std::lround(ox + g.rect.getMinX()));
    const int cellTop = int(std::lround(oyTop + (l.size.height - g.rect.getMaxY())));
    for (int y = 0; y < bm->height; ++y) {
      const int py = cellTop + bm->top + y;
      if (py < box.y0 || py >= box.y1) continue;
      const uint8_t* coverage = bm->coverage.data() + size_t(y) * bm->width;
      uint8_t* row = nullptr;  // made the card row's own at its first ink
      const int left = cellLeft + bm->left;
      const int end = std::min(bm->width, box.x1 - left);
      for (int x = std::max(0, box.x0 - left); x < end; ++x) {
        if (coverage[x] == 0) continue;
        if (!row) row = rows.ownRow(py);
        uint8_t* pixel = row + size_t(left + x) * 4;
        raster::blendPixel(pixel, ink.r, ink.g, ink.b, coverage[x], raster::Blend::Over);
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
  const int share = int(std::floor(float(band.height()) * kNameShare));
  const int bandHeight = std::min(band.height(), std::max(share, oneLine));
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

Card buildCard(const std::string& colorKey, const std::string& text, int width, int height,
               CardLook look, float nameScale) {
  Card card;
  card.opaque = look != CardLook::Translucent;
  if (width <= 0 || height <= 0 || width > kMaxCardSide || height > kMaxCardSide) return card;
  card.image.width = width;
  card.image.height = height;
  const PlacedName placed = placeName(text, width, height, look, nameScale);
  // The border's row, the body's, and one for each row of the name's lines.
  const int nameRows =
      placed.name.size > 0 ? int(std::ceil(placed.name.layout.size.height)) + 1 : 0;
  CardRows rows(width, height, 2 + nameRows);
  const int border = borderOf(width, height, look);
  Color3B ink{30, 30, 36};
  if (look == CardLook::Translucent) {
    const uint8_t veil[4] = {0, 0, 0, kBackdropAlpha};  // black, see-through
    rows.addRow(veil);
    ink = Color3B{235, 235, 235};
  } else {
    const Color3B body = cardColor(colorKey);
    const uint8_t edge[4] = {uint8_t(body.r * 55 / 100), uint8_t(body.g * 55 / 100),
                             uint8_t(body.b * 55 / 100), 255};
    const uint32_t edgeRow = rows.addRow(edge), bodyRow = rows.addRow(edge);
    for (int x = border; x < width - border; ++x) {
      uint8_t* p = rows.row(bodyRow) + size_t(x) * 4;
      p[0] = body.r, p[1] = body.g, p[2] = body.b;
    }
    for (int y = 0; y < height; ++y)
      rows.show(y, y < border || y >= height - border ? edgeRow : bodyRow);
  }
  if (placed.name.size > 0) drawName(rows, placed.name, placed.box, placed.atBottom, ink);
  rows.finish(card);
  return card;
}

Image makeCard(const std::string& colorKey, const std::string& text, int width, int height,
               CardLook look, float nameScale) {
  const Card card = buildCard(colorKey, text, width, height, look, nameScale);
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
