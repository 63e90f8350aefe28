#pragma once
// FreeType fonts: resolves the font files the game names (falling back to a system font), lays out
// labels and rasterises glyphs for the renderer.
#include <memory>
#include <string>
#include <vector>

#include "engine/label.h"

namespace engine::text {

// The font used where a named font has no file.
constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// One glyph's coverage, placed relative to the top-left corner of its layout cell (the GlyphBox
// rect: the advance wide, one line high), in pixels at the font size.
struct GlyphBitmap {
  int left = 0;  // from the cell's left edge to the bitmap's
  int top = 0;   // from the cell's top edge down to the bitmap's
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;  // width * height, row 0 at the top
};

// The FreeType implementation of FontMetrics, and the glyph source the renderer draws from.
class FreeTypeMetrics : public FontMetrics {
 public:
  FreeTypeMetrics();
  ~FreeTypeMetrics() override;

  TextLayout layout(const std::string& fontFile, float fontSize, const std::u32string& text,
                    const Size& box, TextHAlignment h, TextVAlignment v) override;

  // Null for glyphs with no ink (spaces) or when no font can be loaded at all.
  const GlyphBitmap* glyph(const std::string& fontFile, float fontSize, char32_t codepoint);

  // The file a font name resolves to (the fallback when it has no file), empty if none loads.
  std::string resolvedPath(const std::string& fontFile);

  // Forgets which file each name resolved to, so that a new process state resolves (and logs a
  // fallback) afresh; loaded faces and glyphs stay cached.
  void forgetFontNames();
  // Counts those forgettings: what was drawn from glyphs before one may resolve afresh after it.
  uint64_t fontNamesForgotten() const { return namesForgotten_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  uint64_t namesForgotten_ = 0;
};

// The process-wide FreeType metrics (also the default FontMetrics).
FreeTypeMetrics& freeType();

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string decodeUtf8(const std::string& s);

}  // namespace engine::text
