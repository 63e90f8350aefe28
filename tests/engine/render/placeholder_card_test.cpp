// Placeholder cards and the names set over them: a card is its colour and border alone; a name is
// fitted into the room a card gives it, wrapped where a file name breaks and shortened with "…".
#include "render/placeholder_card.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace engine::render {
namespace {

// The letters of a name or of its lines (a line's trailing space is left out).
std::u32string lettersOf(std::u32string text) {
  std::erase_if(text, [](char32_t c) { return c == U'\n' || c == U' '; });
  return text;
}

TEST(PlaceholderCard, NamesAreWrappedAtTheirBreaksAndShortenedWithAnEllipsisToTheirRoom) {
  const struct {
    std::u32string name;
    int width, lines;
    std::u32string shown;  // empty: no name
  } cases[] = {
      {U"Level_Image_5.png", 200, 1, U"Level_Image_5.png"},
      {U"Level_Image_5.png", 200, 3, U"Level_Image_5.png"},                 // one line when it fits
      {U"Level_Screen_Button.png", 74, 2, U"Level_Screen_\nButton.png"},    // wrapped
      {U"TubeButton.png", 45, 2, U"Tube\nButton\u2026"},  // between a small letter and a capital
      {U"YoutubeButton.png", 74, 2, U"YoutubeButton\n.png"},                // before a dot
      {U"girl.json talk", 60, 2, U"girl.json\ntalk"},                      // after a space
      {U"Level_Screen_Button.png", 74, 1, U"Level_Scree\u2026"},           // shortened
      {U"KV_FV_Change_Use_2_0_1.png", 74, 2, U"KV_FV_\nChange_Use\u2026"},  // wrapped, then shortened
      {U"abcdefghijklmnopqrstuvwxyz", 60, 3, U"abcdefghijk\nlmnopqrstu\nvwxyz"},  // a piece cut
      {U"abcdefghijklmnopqrstuvwxyz", 60, 2, U"abcdefghijk\nlmnopqrst\u2026"},
      {U"fuel_gauge_meter_upk.png", 32, 1, U"fuel\u2026"},
      {U"Wide.png", 12, 1, U""},  // not a letter and the ellipsis
      {U"Wide.png", 200, 0, U""},
      {U"", 200, 1, U""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    const std::u32string shown = fitCardName(c.name, kCardNameSize, c.width, c.lines);
    EXPECT_EQ(shown, c.shown);
    if (shown.empty()) continue;
    EXPECT_LE(size_t(std::count(shown.begin(), shown.end(), U'\n')), size_t(c.lines - 1));
    const NameCoverage picture = cardNameCoverage(shown, kCardNameSize);
    EXPECT_LE(picture.width, c.width);
    EXPECT_GE(picture.height, cardNameLineHeight(kCardNameSize));
    std::u32string letters = lettersOf(shown);
    if (letters.back() == U'\u2026') letters.pop_back();
    EXPECT_EQ(lettersOf(c.name).substr(0, letters.size()), letters);  // nothing but the end left out
  }
}

TEST(PlaceholderCard, NamesAreInkOnClearDarkOrLightOnABackdrop) {
  const NameCoverage name = cardNameCoverage(U"Bus.png", kCardNameSize);
  ASSERT_FALSE(name.empty());
  EXPECT_EQ(name.coverage.front(), 0);
  EXPECT_EQ(*std::max_element(name.coverage.begin(), name.coverage.end()), 255);
  EXPECT_LT(cardNameInk(false).r, 64);
  EXPECT_GT(cardNameInk(true).r, 192);
}

TEST(PlaceholderCard, CardsAreTheirColourAndBorderAloneAndBackdropsAreSeeThrough) {
  const Image card = makeCard("Bus.png", 64, 48);
  EXPECT_EQ(card.pixel(0, 0)[3], 255);
  EXPECT_FALSE(std::equal(card.pixel(0, 0), card.pixel(0, 0) + 4, card.pixel(20, 3)));  // border and body
  for (int y = 2; y < 46; ++y)  // no name in the picture
    EXPECT_TRUE(std::equal(card.pixel(2, y), card.pixel(62, y) + 4, card.pixel(2, 24))) << y;

  const Image backdrop = makeCard("trans-bg.png", 64, 48, CardLook::Translucent);
  const uint8_t* corner = backdrop.pixel(0, 0);
  EXPECT_EQ((std::array<int, 4>{corner[0], corner[1], corner[2], corner[3]}), (std::array<int, 4>{0, 0, 0, 128}));
}

}  // namespace
}  // namespace engine::render
