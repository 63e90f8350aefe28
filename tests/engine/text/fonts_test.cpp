/*
 * Checks text layout, glyph bitmaps and UTF-8 decoding through the shared freeType() object.
 * Layouts are compared by relations between glyph boxes, such as touching edges and lower lines,
 * rather than by pixel values, so they hold for whatever font stands behind kFallbackFont. Y grows
 * upwards, so a later line has the smaller y.
 */
#include "text/fonts.h"

#include <gtest/gtest.h>

#include "engine/application.h"
#include "engine/events.h"

namespace engine::text {
namespace {

const std::string kFont = kFallbackFont;

TEST(Fonts, OneBoxPerCharacterAndSizeFromTheText) {
  TextLayout l = freeType().layout(kFont, 20, U"ab c", Size(), TextHAlignment::LEFT, TextVAlignment::TOP);
  ASSERT_EQ(l.glyphs.size(), 4u);
  EXPECT_EQ(l.glyphs[2].codepoint, U' ');
  for (size_t i = 1; i < 4; ++i) EXPECT_FLOAT_EQ(l.glyphs[i].rect.getMinX(), l.glyphs[i - 1].rect.getMaxX());
  EXPECT_NEAR(l.size.width, l.glyphs[3].rect.getMaxX(), 1.0f);
  EXPECT_GT(l.size.height, 20.0f);
  // The first line's boxes reach the very top of the text, which is at y = height.
  EXPECT_FLOAT_EQ(l.glyphs[0].rect.getMaxY(), l.size.height);
  // A bigger size lays out wider.
  TextLayout big = freeType().layout(kFont, 40, U"ab c", Size(), TextHAlignment::LEFT, TextVAlignment::TOP);
  EXPECT_GT(big.size.width, l.size.width * 1.8f);
}

TEST(Fonts, WrapsInsideItsBoxAndAligns) {
  Size box(100, 200);
  TextLayout l = freeType().layout(kFont, 20, U"hello world again", box, TextHAlignment::CENTER,
                                   TextVAlignment::TOP);
  EXPECT_EQ(l.size, box);
  float firstLine = l.glyphs[0].rect.getMinY();
  EXPECT_LT(l.glyphs[6].rect.getMinY(), firstLine);  // "world" moved to the next line
  // Glyphs 6 to 10 are "world", after the five letters of "hello" and a space. Half the room left
  // beside those five boxes lies before them, so the spaces around the word must not count towards
  // the line's width.
  EXPECT_FLOAT_EQ(l.glyphs[6].rect.getMinX(), (box.width - (l.glyphs[10].rect.getMaxX() - l.glyphs[6].rect.getMinX())) / 2);
  for (const GlyphBox& g : l.glyphs)
    if (g.codepoint != U' ') {
      EXPECT_LE(g.rect.getMaxX(), box.width + 0.01f);
    }

  // A word wider than the box breaks between letters; newlines always break.
  TextLayout narrow = freeType().layout(kFont, 20, U"abcdefghij", Size(40, 0), TextHAlignment::LEFT,
                                        TextVAlignment::TOP);
  EXPECT_LT(narrow.glyphs.back().rect.getMinY(), narrow.glyphs.front().rect.getMinY());
  TextLayout lines = freeType().layout(kFont, 20, U"a\nb", Size(), TextHAlignment::LEFT, TextVAlignment::TOP);
  // The newline keeps an entry of its own at index 1, which makes "b" index 2.
  EXPECT_LT(lines.glyphs[2].rect.getMinY(), lines.glyphs[0].rect.getMinY());
  EXPECT_FLOAT_EQ(lines.glyphs[2].rect.getMinX(), 0.0f);

  TextLayout bottom = freeType().layout(kFont, 20, U"a", Size(50, 100), TextHAlignment::RIGHT, TextVAlignment::BOTTOM);
  EXPECT_FLOAT_EQ(bottom.glyphs[0].rect.getMinY(), 0.0f);
  EXPECT_FLOAT_EQ(bottom.glyphs[0].rect.getMaxX(), 50.0f);
}

TEST(Fonts, GlyphsHaveInkExceptSpaces) {
  const GlyphBitmap* a = freeType().glyph(kFont, 24, U'A');
  ASSERT_NE(a, nullptr);
  EXPECT_GT(a->width, 5);
  EXPECT_GT(a->top, 0);  // below the cell's top edge
  EXPECT_EQ(freeType().glyph(kFont, 24, U' '), nullptr);
}

TEST(Fonts, EmptyTextAndBadUtf8) {
  TextLayout l = freeType().layout(kFont, 20, U"", Size(), TextHAlignment::LEFT, TextVAlignment::TOP);
  EXPECT_TRUE(l.glyphs.empty());
  EXPECT_EQ(l.size, Size());
  // A stray 0xFF gives one replacement character, and the cut-off three-byte sequence at the end
  // gives one for each of its two bytes. The literal is split because "b" is a hex digit and would
  // be read as part of the \xFF escape.
  EXPECT_EQ(decodeUtf8("a\xC3\xA9\xFF" "b\xE2\x82"), (std::u32string{U'a', U'\u00e9', 0xFFFD, U'b', 0xFFFD, 0xFFFD}));
}

TEST(Fonts, AFontWithoutAFileFallsBackAndSaysSoOncePerNameAndProcess) {
  // Lines already logged by earlier tests in this run would otherwise count or suppress the one
  // expected here.
  platform::resetProcess();
  EventStream& events = EventStream::instance();
  std::string line = EventStream::quote("text: font \"No Such Font.otf\" not found");
  line.pop_back();  // a prefix: the closing quote goes
  auto logged = [&] { return events.count("log", line); };
  TextLayout l = freeType().layout("No Such Font.otf", 30, U"Hi", Size(), TextHAlignment::LEFT, TextVAlignment::TOP);
  // Another size of the same missing name must not log again.
  freeType().layout("No Such Font.otf", 12, U"again", Size(), TextHAlignment::LEFT, TextVAlignment::TOP);
  EXPECT_EQ(logged(), 1u);
  EXPECT_EQ(freeType().resolvedPath("No Such Font.otf"), kFont);
  EXPECT_EQ(l.size, freeType().layout(kFont, 30, U"Hi", Size(), TextHAlignment::LEFT, TextVAlignment::TOP).size);
  platform::resetProcess();
  freeType().layout("No Such Font.otf", 30, U"Hi", Size(), TextHAlignment::LEFT, TextVAlignment::TOP);
  EXPECT_EQ(logged(), 1u);  // the reset forgot the first line and the new process logs its own
}

}  // namespace
}  // namespace engine::text
