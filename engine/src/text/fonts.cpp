/*
 * Lays out text and rasterizes its glyphs with FreeType. A font name is resolved to a path, the
 * path to an open face, and path, size and character to a cached glyph. Layout takes the advances
 * from that cache, breaks the text into lines and places one box per character; the bitmaps come
 * from the same cache, so measuring and drawing agree. A process reset drops the name lookups but
 * keeps faces and glyphs, which depend on the path alone.
 */
#include "text/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/application.h"
#include "engine/files.h"
#include "engine/log.h"

namespace engine::text {

namespace {

struct LineMetrics {
  float ascender = 0;
  float lineHeight = 0;
};

// The font here is the resolved path, not the name the game gave, so names that lead to the same
// file share glyphs and entries stay valid when names are forgotten.
struct GlyphKey {
  std::string font;
  int size64;
  char32_t cp;
  bool operator<(const GlyphKey& o) const {
    if (size64 != o.size64) return size64 < o.size64;
    if (cp != o.cp) return cp < o.cp;
    return font < o.font;
  }
};

struct GlyphEntry {
  float advance = 0;
  bool hasBitmap = false;
  GlyphBitmap bitmap;
};

// FreeType sizes are in 1/64 units: 12.5 becomes 800. The floor of 64 turns a zero or negative
// size into one pixel.
int toSize64(float fontSize) { return std::max(64, int(std::lround(double(fontSize) * 64.0))); }

}  // namespace

struct FreeTypeMetrics::Impl {
  FT_Library library = nullptr;
  std::unordered_map<std::string, FT_Face> facesByPath;  // null for a file that does not load
  std::unordered_map<std::string, std::string> pathByName;
  std::map<GlyphKey, GlyphEntry> glyphs;
  // The face and size last set, so that runs of glyphs in one font skip the size call.
  FT_Face sizedFace = nullptr;
  int sizedSize64 = 0;

  Impl() {
    if (FT_Init_FreeType(&library) != 0) {
      library = nullptr;
      log("text: FreeType failed to start; labels are laid out at fixed width");
    }
  }
  ~Impl() {
    for (auto& [path, face] : facesByPath)
      if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  FT_Face open(const std::string& path) {
    auto it = facesByPath.find(path);
    if (it != facesByPath.end()) return it->second;
    FT_Face face = nullptr;
    if (!library || FT_New_Face(library, path.c_str(), 0, &face) != 0) {
      // The failure is stored as null too, so a bad file is tried and logged once.
      face = nullptr;
      log("text: cannot load font file \"%s\"", path.c_str());
    } else if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
      log("text: font \"%s\" has no Unicode character map", path.c_str());
    }
    facesByPath[path] = face;
    return face;
  }

  // The font name as the game gives it -> the file used, logging a fallback once per name.
  const std::string& resolve(const std::string& name) {
    auto it = pathByName.find(name);
    if (it != pathByName.end()) return it->second;
    std::string path;
    if (!name.empty() && name.front() == '/') path = name;  // the renderer's own fonts
    else if (!name.empty()) path = FileUtils::instance().fullPathForFilename(name);
    // The fallback is not opened here; if it fails as well, faceAt returns null and fixed widths
    // are used.
    if (path.empty() || !open(path)) {
      log("text: font \"%s\" not found, using \"%s\"", name.c_str(), kFallbackFont);
      path = kFallbackFont;
    }
    return pathByName[name] = path;
  }

  FT_Face faceAt(const std::string& name, int size64) {
    FT_Face face = open(resolve(name));
    if (!face) return nullptr;
    if (face != sizedFace || size64 != sizedSize64) {
      if (FT_Set_Char_Size(face, 0, size64, 72, 72) != 0) return nullptr;
      sizedFace = face;
      sizedSize64 = size64;
    }
    return face;
  }

  LineMetrics lineMetrics(const std::string& name, float fontSize) {
    int size64 = toSize64(fontSize);
    FT_Face face = faceAt(name, size64);
    // Without a face, a size of 20 gives an ascender of 18 and a line height of 24.
    if (!face) return {size64 / 64.0f * 0.9f, size64 / 64.0f * 1.2f};
    const FT_Size_Metrics& m = face->size->metrics;
    return {float(m.ascender) / 64.0f, float(m.height) / 64.0f};
  }

  GlyphEntry& glyph(const std::string& name, float fontSize, char32_t cp) {
    int size64 = toSize64(fontSize);
    GlyphKey key{resolve(name), size64, cp};
    auto it = glyphs.find(key);
    if (it != glyphs.end()) return it->second;
    // The entry is stored before loading, so a character that fails is not retried and keeps a
    // zero advance. Map references stay valid as more glyphs are added.
    GlyphEntry& e = glyphs[key];
    FT_Face face = faceAt(name, size64);
    if (!face) {
      e.advance = (cp == U' ' ? 0.3f : 0.6f) * size64 / 64.0f;
      return e;
    }
    if (cp == U'\n' || cp == U'\r') return e;
    if (FT_Load_Char(face, FT_ULong(cp), FT_LOAD_RENDER) != 0) return e;
    FT_GlyphSlot slot = face->glyph;
    e.advance = float(slot->advance.x) / 64.0f;
    const FT_Bitmap& bm = slot->bitmap;
    // Characters without ink, such as spaces, keep just their advance.
    if (bm.width == 0 || bm.rows == 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) return e;
    e.hasBitmap = true;
    e.bitmap.left = slot->bitmap_left;
    // Distance from the line's top down to the bitmap's first row: with an ascender of 18 and a
    // bitmap top of 14, it is 4.
    e.bitmap.top = int(std::lround(float(face->size->metrics.ascender) / 64.0f)) - slot->bitmap_top;
    e.bitmap.width = int(bm.width);
    e.bitmap.height = int(bm.rows);
    e.bitmap.coverage.resize(size_t(bm.width) * bm.rows);
    for (unsigned y = 0; y < bm.rows; ++y) {
      // The slot is overwritten by the next load, so the pixels are copied, row by row because the
      // pitch may exceed the width.
      const unsigned char* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
      std::copy(row, row + bm.width, e.bitmap.coverage.begin() + ptrdiff_t(y) * bm.width);
    }
    return e;
  }
};

namespace {

struct Line {
  size_t begin = 0, end = 0;  // characters [begin, end)
  float width = 0;            // without trailing spaces
};

bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }

float inkWidth(const std::vector<float>& adv, const std::u32string& text, size_t begin, size_t end) {
  while (end > begin && (isSpace(text[end - 1]) || text[end - 1] == U'\n')) --end;
  float w = 0;
  for (size_t i = begin; i < end; ++i) w += adv[i];
  return w;
}

// Greedy wrapping: lines break at newlines, and (in a box) after the last space that fits, or
// before the character that does not fit when a word is wider than the box.
std::vector<Line> breakLines(const std::u32string& text, const std::vector<float>& adv, float boxWidth) {
  std::vector<Line> lines;
  size_t begin = 0, lastSpace = std::u32string::npos;
  float width = 0;
  auto close = [&](size_t end) {
    lines.push_back({begin, end, inkWidth(adv, text, begin, end)});
    begin = end;
    width = 0;
    lastSpace = std::u32string::npos;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == U'\n') {
      close(i + 1);
      continue;
    }
    // A space never forces a break, so spaces may hang past the box. Requiring i > begin leaves at
    // least one character on each line, even one wider than the box.
    if (boxWidth > 0 && !isSpace(c) && width + adv[i] > boxWidth && i > begin) {
      if (lastSpace != std::u32string::npos && lastSpace >= begin) {
        close(lastSpace + 1);
        // The characters scanned since that space move to the new line. With advances of 10 and a
        // box of 50, "abc def" overflows at "e": the first line ends after the space, and the new
        // one starts with the 10 of "d".
        for (size_t k = begin; k < i; ++k) width += adv[k];
      } else {
        close(i);
      }
    }
    if (isSpace(c)) lastSpace = i;
    width += adv[i];
  }
  // A final newline opens one more, empty line; empty text has no lines at all.
  if (begin < text.size() || (!text.empty() && text.back() == U'\n')) close(text.size());
  return lines;
}

}  // namespace

FreeTypeMetrics::FreeTypeMetrics() : impl_(std::make_unique<Impl>()) {}
FreeTypeMetrics::~FreeTypeMetrics() = default;

TextLayout FreeTypeMetrics::layout(const std::string& fontFile, float fontSize, const std::u32string& text,
                                   const Size& box, TextHAlignment h, TextVAlignment v) {
  TextLayout out;
  LineMetrics lm = impl_->lineMetrics(fontFile, fontSize);
  std::vector<float> adv(text.size());
  for (size_t i = 0; i < text.size(); ++i) adv[i] = impl_->glyph(fontFile, fontSize, text[i]).advance;
  std::vector<Line> lines = breakLines(text, adv, box.width);

  float widest = 0;
  for (const Line& l : lines) widest = std::max(widest, l.width);
  float textHeight = float(lines.size()) * lm.lineHeight;
  out.size.width = box.width > 0 ? box.width : std::ceil(widest);
  out.size.height = box.height > 0 ? box.height : std::ceil(textHeight);

  float topGap = 0;
  // In a height of 100, text 60 high starts 20 down when centered. Text taller than the box gives
  // a negative gap and sticks out on both sides.
  if (v == TextVAlignment::CENTER) topGap = (out.size.height - textHeight) / 2;
  if (v == TextVAlignment::BOTTOM) topGap = out.size.height - textHeight;

  out.glyphs.resize(text.size());
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    float x = 0;
    if (h == TextHAlignment::CENTER) x = (out.size.width - line.width) / 2;
    if (h == TextHAlignment::RIGHT) x = out.size.width - line.width;
    // y grows upwards: in a height of 100 with no gap and lines of 24, the cells' bottoms are at
    // 76, then 52.
    float cellBottom = out.size.height - topGap - float(li + 1) * lm.lineHeight;
    for (size_t i = line.begin; i < line.end; ++i) {
      // A newline can carry the fixed fallback advance, so its width is forced to zero.
      float w = text[i] == U'\n' ? 0.0f : adv[i];
      out.glyphs[i] = GlyphBox{text[i], Rect(x, cellBottom, w, lm.lineHeight)};
      x += w;
    }
  }
  return out;
}

const GlyphBitmap* FreeTypeMetrics::glyph(const std::string& fontFile, float fontSize, char32_t codepoint) {
  GlyphEntry& e = impl_->glyph(fontFile, fontSize, codepoint);
  return e.hasBitmap ? &e.bitmap : nullptr;
}

std::string FreeTypeMetrics::resolvedPath(const std::string& fontFile) {
  const std::string& path = impl_->resolve(fontFile);
  return impl_->open(path) ? path : std::string();
}

void FreeTypeMetrics::forgetFontNames() {
  // This ends the references that resolve handed out; names are looked up afresh on next use.
  impl_->pathByName.clear();
  ++namesForgotten_;
}

FreeTypeMetrics& freeType() {
  static FreeTypeMetrics metrics;
  // Static initialization registers the reset hook once, however often this is called.
  static const bool hooked = (platform::onProcessReset([] { freeType().forgetFontNames(); }), true);
  (void)hooked;
  return metrics;
}

std::u32string decodeUtf8(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits: for C3 A9 the mask is 1F, leaving 3, and the next byte
    // makes it E9.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + size_t(k) >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    if (!ok) {
      // Just one byte is skipped, so decoding resumes at the next: a cut-off E2 82 gives two
      // replacement characters.
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += size_t(extra) + 1;
  }
  return out;
}

}  // namespace engine::text
