// Placeholder cards a person can read: the whole name, small along the top edge, inside the card.
#include "render/placeholder_card.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace engine::render {
namespace {

// The rows and columns where a card differs from the same card with no name: its ink.
struct Ink {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool any() const { return x1 >= 0; }
};

Ink inkOf(const std::string& name, int w, int h, CardLook look = CardLook::Plain, float nameScale = 1.0f) {
  const Image named = makeCard(name, name, w, h, look, nameScale), blank = makeCard(name, "", w, h, look, nameScale);
  Ink ink;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (!std::equal(named.pixel(x, y), named.pixel(x, y) + 4, blank.pixel(x, y))) {
        ink.x0 = std::min(ink.x0, x), ink.y0 = std::min(ink.y0, y);
        ink.x1 = std::max(ink.x1, x), ink.y1 = std::max(ink.y1, y);
      }
  return ink;
}

std::u32string withoutBreaks(std::u32string text) {
  text.erase(std::remove(text.begin(), text.end(), U'\n'), text.end());
  return text;
}

TEST(PlaceholderCard, NamesAreWholeSmallAlongTheTopWrappedThenShrunkOrLeftOutOnATinyCard) {
  const struct {
    const char* name;
    int w, h;
    float nameScale;
    std::u32string shown;  // empty: no name
    float size;            // in the card's pixels
  } cases[] = {
      {"Level_Image_5.png", 240, 200, 1, U"Level_Image_5.png", 10},
      {"Level_Screen_Button.png", 80, 80, 1, U"Level_Screen_\nButton.png", 10},  // wrapped
      {"YoutubeButton.png", 160, 110, 0.5f, U"YoutubeButton\n.png", 20},  // shown at half size
      {"HandIndicatork.png", 98, 128, 1, U"HandIndicatork\n.png", 10},
      {"KV_FV_Change_Use_2_0_1.png", 130, 110, 1, U"KV_FV_Change_Use_2_\n0_1.png", 10},
      {"Handpuppy.png", 60, 60, 1, U"Handpuppy\n.png", 8},  // wrapped and shrunk
      {"bus_fule_close_bgk.png", 30, 30, 1, U"", 0},
      {"Dropk.png", 12, 30, 1, U"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CardName shown = cardName(c.name, c.w, c.h, CardLook::Plain, c.nameScale);
    EXPECT_EQ(shown.text, c.shown);
    EXPECT_EQ(shown.size, c.size);
    const Ink ink = inkOf(c.name, c.w, c.h, CardLook::Plain, c.nameScale);
    EXPECT_EQ(ink.any(), !c.shown.empty());
    if (!ink.any()) continue;
    EXPECT_EQ(withoutBreaks(shown.text), withoutBreaks(c.shown));  // nothing cut
    const int border = std::min(c.w, c.h) >= 24 ? 2 : 1;  // the name keeps off the border
    EXPECT_GE(ink.x0, border);
    EXPECT_GE(ink.y0, border);
    EXPECT_LT(ink.x1, c.w - border);
    EXPECT_LT(ink.y1, c.h / 2);  // the middle is the game's
  }
}

TEST(PlaceholderCard, ABottomNameKeepsToTheBottomAndBackdropsAreSeeThrough) {
  const Ink top = inkOf("Level_Image_2.png", 240, 200, CardLook::NameTop);
  ASSERT_TRUE(top.any());
  EXPECT_LT(top.y1, 20);
  EXPECT_EQ(inkOf("Level_Image_2.png", 240, 200).y1, top.y1);  // the top is where names go anyway
  const Ink bottom = inkOf("Level_Image_1.png", 240, 200, CardLook::NameBottom);
  ASSERT_TRUE(bottom.any());
  EXPECT_GE(bottom.y0, 200 - 20);

  const Image backdrop = makeCard("trans-bg.png", "trans-bg.png", 64, 48, CardLook::Translucent);
  const uint8_t* corner = backdrop.pixel(0, 0);
  EXPECT_EQ((std::array<int, 4>{corner[0], corner[1], corner[2], corner[3]}), (std::array<int, 4>{0, 0, 0, 128}));
  EXPECT_EQ(makeCard("Bus.png", "Bus.png", 64, 48).pixel(0, 0)[3], 255);
}

}  // namespace
}  // namespace engine::render
