/*
 * Draws small quads into images held in memory and checks the resulting bytes, either against
 * values worked out by hand or against a second drawing of the same quad steered down another
 * path. An image is wrapped as a surface that writes into the image's own bytes, so the image has
 * to outlive the surface. A source, a paint and sometimes a shape then go to drawQuad, and the
 * pixels are read back from the image. Comparing two paths proves something only while both images
 * start out equal and the setups differ just in the hint, mask or box under test.
 */
#include "render/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine::raster {
namespace {

Image blank(int w, int h, uint8_t r = 0, uint8_t g = 0, uint8_t b = 0, uint8_t a = 0) {
  Image img;
  img.width = w;
  img.height = h;
  // The width is widened to size_t first, so the product is not formed in int; a 2 x 1 image gets
  // 2 * 1 * 4 = 8 bytes.
  img.rgba.resize(size_t(w) * h * 4);
  for (size_t i = 0; i < img.rgba.size(); i += 4) {
    img.rgba[i] = r; img.rgba[i + 1] = g; img.rgba[i + 2] = b; img.rgba[i + 3] = a;
  }
  return img;
}

// Widens the bytes to int, which gtest prints as plain numbers, whereas uint8_t is a character
// type to it.
std::array<int, 4> at(const Image& img, int x, int y) {
  const uint8_t* p = img.pixel(x, y);
  return {p[0], p[1], p[2], p[3]};
}

// Counts a pixel however faint it is: the walk starts at byte 3, the first alpha, and moves on by
// whole pixels.
int countAlpha(const Image& img) {
  int n = 0;
  for (size_t i = 3; i < img.rgba.size(); i += 4) n += img.rgba[i] != 0;
  return n;
}

struct BlendCase {
  const char* name;
  std::array<uint8_t, 4> dst, src;
  Blend blend;
  std::array<int, 4> want;
};

// The two halves work out like this: the source covers 128 and leaves 127/255 of the 128 below,
// about 64, so alpha is 192. Red keeps 64/192 of 255, which is 85, and blue gets 128/192 of it,
// which is 170. Colours are therefore divided by the resulting alpha and not left multiplied by
// it.
TEST(Raster, BlendFunctionsOnStraightAlpha) {
  const BlendCase cases[] = {
      {"over onto nothing takes the source", {0, 0, 0, 0}, {200, 100, 50, 128}, Blend::Over, {200, 100, 50, 128}},
      {"half over opaque mixes", {0, 0, 0, 255}, {255, 255, 255, 128}, Blend::Over, {128, 128, 128, 255}},
      {"over two halves adds coverage", {255, 0, 0, 128}, {0, 0, 255, 128}, Blend::Over, {85, 0, 170, 192}},
      {"transparent over changes nothing", {10, 20, 30, 40}, {255, 255, 255, 0}, Blend::Over, {10, 20, 30, 40}},
      {"one/zero replaces", {9, 9, 9, 255}, {1, 2, 3, 4}, Blend::Replace, {1, 2, 3, 4}},
      {"one/zero with nothing clears", {9, 9, 9, 255}, {1, 2, 3, 0}, Blend::Replace, {0, 0, 0, 0}},
      {"dst alpha keeps source where opaque", {0, 0, 0, 255}, {10, 20, 30, 255}, Blend::DstAlphaMul, {10, 20, 30, 255}},
      {"dst alpha weights by coverage", {0, 0, 0, 128}, {10, 20, 30, 255}, Blend::DstAlphaMul, {10, 20, 30, 128}},
      {"dst alpha drops outside", {50, 50, 50, 0}, {10, 20, 30, 255}, Blend::DstAlphaMul, {0, 0, 0, 0}},
      {"add saturates", {200, 0, 0, 255}, {200, 10, 0, 255}, Blend::Add, {255, 10, 0, 255}},
  };
  for (const BlendCase& c : cases) {
    uint8_t px[4] = {c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
    blendPixel(px, c.src[0], c.src[1], c.src[2], c.src[3], c.blend);
    // One step of slack leaves room for rounding, yet still catches colour left behind by a
    // clearing blend, where the source's 2 and 3 must become 0.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(px[k], c.want[k], 1) << c.name << " channel " << k;
  }
}

// A 2 x 1 picture: red on the left, blue on the right.
Image redBlue() {
  Image img = blank(2, 1);
  img.rgba = {255, 0, 0, 255, 0, 0, 255, 255};
  return img;
}

TEST(Raster, TexturedQuadFollowsItsTransformAndMirror) {
  Image src = redBlue();
  Source s;
  s.image = &src;
  Image plain = blank(4, 2);
  Surface ps = Surface::of(plain);
  // Only the outer corners are checked. The centre of column 1 maps back to 0.75, between the
  // texel centres 0.5 and 1.5, where a smoothing sampler would mix red and blue.
  drawQuad(ps, AffineTransform{2, 0, 0, 2, 0, 0}, Rect(0, 0, 2, 1), s, Paint());
  EXPECT_EQ(at(plain, 0, 0), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(at(plain, 3, 1), (std::array<int, 4>{0, 0, 255, 255}));

  Image mirrored = blank(4, 2);
  Surface ms = Surface::of(mirrored);
  // Here x becomes 4 - 2x, so the picture's left edge lands at 4 and its right edge at 0. Column
  // 0, with its centre at 0.5, maps back to 1.75, inside the blue texel.
  drawQuad(ms, AffineTransform{-2, 0, 0, 2, 4, 0}, Rect(0, 0, 2, 1), s, Paint());
  EXPECT_EQ(at(mirrored, 0, 0), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(at(mirrored, 3, 1), (std::array<int, 4>{255, 0, 0, 255}));
}

TEST(Raster, OpaqueRowCopyMatchesTheGeneralPath) {
  Image src = blank(5, 3);
  for (size_t i = 0; i < src.rgba.size(); ++i) src.rgba[i] = uint8_t(i * 7 % 251);
  // The opaque hint set below claims that the alpha is 255 throughout, so the pattern's alpha
  // bytes are overwritten, and this has to come after the pattern is laid down.
  for (size_t i = 3; i < src.rgba.size(); i += 4) src.rgba[i] = 255;
  // On a surface 8 wide, the 5-wide picture loses two columns on the left at -2, ends exactly on
  // the right edge at 3 and shows just two columns at 6.
  for (float x : {-2.0f, 0.0f, 3.0f, 6.0f}) {
    Image fast = blank(8, 6), slow = blank(8, 6);
    Surface fs = Surface::of(fast), ss = Surface::of(slow);
    Source a;
    a.image = &src;
    a.opaque = true;
    Source b = a;
    b.opaque = false;
    drawQuad(fs, AffineTransform{1, 0, 0, 1, x, 1}, Rect(0, 0, 5, 3), a, Paint());
    drawQuad(ss, AffineTransform{1, 0, 0, 1, x, 1}, Rect(0, 0, 5, 3), b, Paint());
    EXPECT_EQ(fast.rgba, slow.rgba) << "at x " << x;
  }
}

TEST(Raster, FastPathsOnTheOpaqueFrameMatchTheGeneralOne) {
  // An opaque 7 x 3 picture (odd widths reach the tails of the wide loops) over an opaque frame.
  Image src = blank(7, 3);
  for (size_t i = 0; i < src.rgba.size(); ++i) src.rgba[i] = uint8_t(i * 13 % 256);
  for (size_t i = 3; i < src.rgba.size(); i += 4) src.rgba[i] = 255;
  // Placed straight, turned, and mirrored with x becoming 9 - x, which puts the seven columns on
  // pixels 2 to 8.
  const AffineTransform placements[] = {{1, 0, 0, 1, 1, 1}, {0.8f, 0.3f, -0.3f, 0.8f, 4, 0}, {-1, 0, 0, 1, 9, 1}};
  for (const AffineTransform& t : placements) {
    for (uint8_t alpha : {255, 128, 1}) {
      Image fast = blank(10, 6, 20, 40, 60, 255), slow = fast;
      Surface fs = Surface::of(fast), ss = Surface::of(slow);
      // The frame's alpha is 255 everywhere, which makes this hint true. The other surface leaves
      // it unset, and that is the sole difference between the two drawings.
      fs.opaque = true;
      Source s;
      s.image = &src;
      s.opaque = true;
      s.nearest = true;
      Paint p;
      p.a = alpha;
      drawQuad(fs, t, Rect(0, 0, 7, 3), s, p);
      drawQuad(ss, t, Rect(0, 0, 7, 3), s, p);
      for (size_t i = 0; i < fast.rgba.size(); ++i)
        ASSERT_NEAR(fast.rgba[i], slow.rgba[i], 1) << "alpha " << int(alpha) << " byte " << i;
    }
  }
}

// Onto a see-through surface (a render texture) the quick path gives the very bytes of the general
// one, which a clip letting everything through takes: see-through, half and whole texels, over
// empty, half and whole pixels, placed straight, mirrored, turned and scaled.
TEST(Raster, FastPathOntoASeeThroughSurfaceMatchesTheGeneralOne) {
  Image src = blank(7, 3);
  for (size_t i = 0; i < src.rgba.size(); ++i) src.rgba[i] = uint8_t(i * 29 % 256);
  // The alphas run through 0, 128, 254, 1, 127 and 255 and then repeat, so both ends, their
  // neighbours and the middle are all met.
  for (size_t i = 3; i < src.rgba.size(); i += 4) src.rgba[i] = uint8_t((i / 4) % 3 * 127 + (i / 4) % 2);
  const AffineTransform placements[] = {
      {1, 0, 0, 1, 1, 1}, {-1, 0, 0, 1, 9, 1}, {0.8f, 0.3f, -0.3f, 0.8f, 4, 0}, {1.5f, 0, 0, 1.5f, 0, 0}};
  for (const AffineTransform& t : placements) {
    for (uint8_t alpha : {255, 128}) {
      Image fast = blank(10, 6), slow;
      // Since i is 3, 7, 11 and so on, i % 3 goes 0, 1, 2 and the pixels below get alpha 0, 120
      // and 240 in turn. The copy for the other surface is taken after this, so both start alike.
      for (size_t i = 3; i < fast.rgba.size(); i += 4) fast.rgba[i] = uint8_t(i % 3 * 120);
      slow = fast;
      std::vector<uint8_t> all(size_t(10) * 6, 1);
      Surface fs = Surface::of(fast), ss = Surface::of(slow);
      ss.clip = all.data();
      Source s;
      s.image = &src;
      s.nearest = true;
      Paint p;
      p.a = alpha;
      drawQuad(fs, t, Rect(0, 0, 7, 3), s, p);
      drawQuad(ss, t, Rect(0, 0, 7, 3), s, p);
      EXPECT_EQ(fast.rgba, slow.rgba) << "alpha " << int(alpha) << " at " << t.a << " " << t.b << " " << t.tx;
    }
  }
}

TEST(Raster, DegenerateAndHugeQuadsStayInsideTheSurface) {
  // Converting a float to an integer is undefined in C++ when the value does not fit, so
  // infinities, NaN and products near 3e38 must be dealt with before they become pixel positions.
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const AffineTransform cases[] = {
      {0, 0, 0, 0, 5, 5},                   // scale 0
      {1, 0, 0, 0.0f, 5, 5},                // squeezed flat
      {1, 0, 0, 1, 200000, 20000},          // far away
      {1, 0, 0, 1, -200000, -20000},
      {100000, 0, 0, 100000, -50000, -50000},  // huge, covering everything
      {1e-7f, 0, 0, 1e-7f, 1, 1},
      {inf, 0, 0, 1, 0, 0},
      {1, 0, 0, 1, nan, 0},
      {3e38f, 3e38f, -3e38f, 3e38f, 0, 0},
  };
  Source solid;
  for (const AffineTransform& t : cases) {
    Image img = blank(3, 2);
    Surface s = Surface::of(img);
    drawQuad(s, t, Rect(0, 0, 4, 4), solid, Paint());
    ASSERT_EQ(img.rgba.size(), 24u);
  }
  Image cover = blank(3, 2);
  Surface cs = Surface::of(cover);
  // Entry 4 is the huge placement: the 4-unit quad runs from -50000 to 350000 both ways and so
  // covers all 3 * 2 pixels. Reordering the table would change which case this picks.
  drawQuad(cs, cases[4], Rect(0, 0, 4, 4), solid, Paint());
  EXPECT_EQ(countAlpha(cover), 6);
}

TEST(Raster, ClipMaskAndStencilMarks) {
  // Mark a 2 x 2 stencil from a half-transparent picture: only texels above the threshold count.
  Image stencil = blank(2, 2, 255, 255, 255, 255);
  // An alpha of 40 is below the threshold of 51, so this one texel must leave no mark.
  stencil.pixel(1, 1)[3] = 40;
  std::vector<uint8_t> mask(16, 0);
  // This surface is given no image, just a size and a mask to mark; the size has to agree with the
  // mask's 16 bytes.
  Surface ms;
  ms.width = ms.height = 4;
  ms.mark = mask.data();
  ms.markThreshold = 51;  // 0.2
  Source st;
  st.image = &stencil;
  st.nearest = true;
  Paint mark;
  mark.blend = Blend::Mark;
  drawQuad(ms, AffineTransform{2, 0, 0, 2, 0, 0}, Rect(0, 0, 2, 2), st, mark);
  int marked = 0;
  // Adding the bytes up counts the marks because a mark is expected to be 1. Three texels pass,
  // each covering 2 x 2 pixels, which gives 12; byte 15 belongs to the fourth.
  for (uint8_t m : mask) marked += m;
  EXPECT_EQ(marked, 12);
  EXPECT_EQ(mask[15], 0);

  Image img = blank(4, 4);
  Surface s = Surface::of(img);
  // The bytes marked above now serve as a clip, so the full 4 x 4 quad should come out in the same
  // 12 pixels.
  s.clip = mask.data();
  drawQuad(s, AffineTransform{}, Rect(0, 0, 4, 4), Source(), Paint());
  EXPECT_EQ(countAlpha(img), 12);
  EXPECT_EQ(img.pixel(3, 3)[3], 0);
}

TEST(Raster, ShapesLimitTheQuad) {
  Source solid;
  Image img = blank(10, 10);
  Surface s = Surface::of(img);
  Shape sweep;
  sweep.kind = Shape::Kind::Sweep;
  sweep.a = Vec2(5, 5);
  sweep.sweepTurns = 0.5f;  // the right half, clockwise from 12 o'clock
  drawQuad(s, AffineTransform{}, Rect(0, 0, 10, 10), solid, Paint(), sweep);
  // Pixel centres lie at 4.5 and 5.5 on either side of the dividing line x = 5, so none is in
  // doubt and exactly 5 columns of 10 are drawn.
  EXPECT_EQ(countAlpha(img), 50);
  EXPECT_EQ(img.pixel(7, 2)[3], 255);
  EXPECT_EQ(img.pixel(2, 7)[3], 0);

  Image disc = blank(10, 10);
  Surface ds = Surface::of(disc);
  Shape d;
  d.kind = Shape::Kind::Disc;
  d.a = Vec2(5, 5);
  d.radius = 3;
  drawQuad(ds, AffineTransform{}, Rect(0, 0, 10, 10), solid, Paint(), d);
  EXPECT_NEAR(countAlpha(disc), 28, 4);  // about pi * 9
  EXPECT_EQ(disc.pixel(0, 0)[3], 0);
}

// With three rows the middle one has to stay where it is while the outer two change places.
TEST(Raster, FlipRowsTurnsThePictureOver) {
  Image img = blank(1, 3);
  img.rgba = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
  flipRows(img);
  EXPECT_EQ(img.rgba, (std::vector<uint8_t>{3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1}));
}

// A frame is redrawn in parts: a quad drawn through a grid of odd-sized boxes must give the very
// pixels it gives drawn whole, on every path (row copies, row blends, mirrored walks, scaled and
// turned sampling, bilinear, glyph coverage, shapes).
TEST(Raster, AQuadDrawnThroughBoxesEqualsItDrawnWhole) {
  Image picture = blank(13, 9, 30, 160, 90, 255);
  // Only red varies, so a texel fetched from the wrong place shows up while alpha stays 255, as
  // the opaque hint on this picture requires.
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 13; ++x) picture.pixel(x, y)[0] = uint8_t(x * 19 + y * 7);
  Image translucent = picture;
  for (size_t i = 3; i < translucent.rgba.size(); i += 4) translucent.rgba[i] = uint8_t(i * 5);
  std::vector<uint8_t> glyph(13 * 9);
  for (size_t i = 0; i < glyph.size(); ++i) glyph[i] = uint8_t(i * 37);
  Source card, walked, smooth, letters;
  card.image = &picture;
  card.opaque = true;
  walked = card;
  walked.nearest = true;
  smooth.image = &translucent;
  letters.coverage = glyph.data();
  letters.covWidth = 13;
  letters.covHeight = 9;
  Shape disc;
  disc.kind = Shape::Kind::Disc;
  disc.a = Vec2(6, 4);
  disc.radius = 4;
  const float c = std::cos(0.4f), s = std::sin(0.4f);
  struct Case {
    const char* name;
    AffineTransform t;
    const Source* source;
    Paint paint;
    Shape shape;
  };
  const Case cases[] = {
      {"row copies", {1, 0, 0, 1, 5.5f, 3}, &card, {}, {}},
      {"row blends", {1, 0, 0, 1, 4, 3.5f}, &card, {255, 255, 255, 150, Blend::Over}, {}},
      {"mirrored walk", {-1, 0, 0, 1, 20, 3}, &walked, {255, 255, 255, 150, Blend::Over}, {}},
      // The first pixel's centre lands on the picture's far edge, its texel the last one.
      {"mirrored walk from the far edge", {-1, 0, 0, 1, 20.5f, 3}, &walked, {255, 255, 255, 150, Blend::Over}, {}},
      {"walk from the near edge", {1, 0, 0, 1, 4.5f, 3}, &walked, {255, 255, 255, 150, Blend::Over}, {}},
      {"scaled", {1.7f, 0, 0, 1.3f, 2.25f, 1}, &walked, {}, {}},
      {"turned", {2 * c, 2 * s, -2 * s, 2 * c, 12, 0.5f}, &walked, {}, {}},
      {"bilinear", {1.6f, 0.3f, -0.2f, 1.9f, 3, 2}, &smooth, {200, 255, 100, 220, Blend::Over}, {}},
      {"glyph coverage", {1.4f, 0, 0, 1.4f, 6.3f, 4.1f}, &letters, {250, 20, 20, 255, Blend::Over}, {}},
      {"disc", {2, 0, 0, 2, 3, 2}, nullptr, {10, 200, 250, 200, Blend::Add}, disc},
  };
  const Image background = blank(40, 30, 20, 20, 20, 255);
  for (const Case& k : cases) {
    const Source solid;
    const Source& src = k.source ? *k.source : solid;
    Image whole = background, parts = background;
    Surface ws = Surface::of(whole);
    ws.opaque = true;
    drawQuad(ws, k.t, Rect(0, 0, 13, 9), src, k.paint, k.shape);
    // Without this, a case that drew nothing at all would pass the comparisons below.
    EXPECT_NE(whole.rgba, background.rgba) << k.name;
    int strays = 0;  // pixels drawn outside the box they were drawn through
    for (int y0 = 0; y0 < 30; y0 += 7)
      for (int x0 = 0; x0 < 40; x0 += 5) {
        // Each box starts from an untouched background, so a pixel changed outside the box can be
        // told from one drawn by a neighbouring box.
        Image one = background;
        Surface os = Surface::of(one);
        os.opaque = true;
        // Boxes leave out their right and bottom ends, so neighbours do not overlap and each pixel
        // is copied from one box. The last row of boxes runs from 28 to 35, past the 30 rows of
        // the surface.
        os.box = PixelBox{x0, y0, x0 + 5, y0 + 7};
        drawQuad(os, k.t, Rect(0, 0, 13, 9), src, k.paint, k.shape);
        for (int y = 0; y < 30; ++y)
          for (int x = 0; x < 40; ++x) {
            if (os.box.contains(PixelBox{x, y, x + 1, y + 1}))
              std::copy_n(one.pixel(x, y), 4, parts.pixel(x, y));
            else
              strays += at(one, x, y) != at(background, x, y);
          }
      }
    EXPECT_EQ(strays, 0) << k.name;
    EXPECT_EQ(parts.rgba, whole.rgba) << k.name;
  }
}

// Draws one way into `want` and another into `got`, on the frame and on a translucent surface,
// through boxes, under a clip mask and at several opacities, and expects the same pixels.
template <class DrawBoth>
void expectSameOnEverySurface(DrawBoth&& drawBoth) {
  std::vector<uint8_t> clip(40 * 30);
  // Every seventh pixel is shut out. As 40 is not a multiple of 7, the holes shift from row to row
  // instead of lining up in columns.
  for (size_t i = 0; i < clip.size(); ++i) clip[i] = uint8_t(i % 7 != 0);
  const PixelBox boxes[] = {{0, 0, 40, 30}, {3, 5, 17, 12}, {30, 25, 40, 30}};
  for (bool frame : {true, false})
    for (bool clipped : {false, true})
      for (const PixelBox& box : boxes)
        for (uint8_t alpha : {255, 150, 1}) {
          Image want = frame ? blank(40, 30, 90, 30, 200, 255) : blank(40, 30, 90, 30, 200, 120), got = want;
          Surface ws = Surface::of(want), gs = Surface::of(got);
          ws.opaque = gs.opaque = frame;
          ws.box = gs.box = box;
          if (clipped) ws.clip = gs.clip = clip.data();
          drawBoth(ws, gs, Paint{250, 120, 10, alpha, Blend::Over});
          // A fatal assertion leaves just this helper, so the calling test carries on with its
          // next placement.
          ASSERT_EQ(got.rgba, want.rgba) << "frame " << frame << " clipped " << clipped << " box " << box.x0
                                         << " alpha " << int(alpha);
        }
}

// Coverage sampled once and blended from the samples gives the pixels sampling it as it draws
// gives: on the frame and on a translucent surface, through boxes, under a clip mask, at any opacity.
TEST(Raster, SampledCoverageDrawsWhatSamplingItDraws) {
  std::vector<uint8_t> glyph(11 * 14);
  for (size_t i = 0; i < glyph.size(); ++i) glyph[i] = uint8_t(i % 5 == 0 ? 0 : i * 53);  // holes among ink
  Source letters;
  letters.coverage = glyph.data();
  letters.covWidth = 11;
  letters.covHeight = 14;
  const float c = std::cos(0.3f), s = std::sin(0.3f);
  const AffineTransform placements[] = {{1, 0, 0, -1, 6.3f, 20.7f}, {1.5f, 0, 0, -1.5f, -3.2f, 25}, {c, s, -s, c, 20, 4}};
  for (const AffineTransform& t : placements) {
    SCOPED_TRACE(t.a);
    // The samples are taken for a 40 x 30 surface, the size the helper draws on; the two have to
    // be changed together.
    const SampledCoverage samples = sampleCoverage(40, 30, t, Rect(0, 0, 11, 14), letters);
    Source sampled = letters;
    sampled.sampled = &samples;
    expectSameOnEverySurface([&](Surface& want, Surface& got, const Paint& paint) {
      drawQuad(want, t, Rect(0, 0, 11, 14), letters, paint);
      drawQuad(got, t, Rect(0, 0, 11, 14), sampled, paint);
    });
  }
}

// Glyphs that overlap (and one far off), merged into one set of samples, blend every pixel as the
// glyphs drawn one after another do: on the frame and on a translucent surface, through boxes,
// under a clip mask, at any opacity.
TEST(Raster, MergedSamplesDrawWhatTheirPartsDrawInTurn) {
  std::vector<uint8_t> glyph(9 * 12);
  for (size_t i = 0; i < glyph.size(); ++i) glyph[i] = uint8_t(i % 4 == 0 ? 0 : 90 + i * 37);
  Source letter;
  letter.coverage = glyph.data();
  letter.covWidth = 9;
  letter.covHeight = 12;
  const AffineTransform placements[] = {
      {1, 0, 0, -1, 3.4f, 14.2f}, {1, 0, 0, -1, 8.9f, 15.6f}, {1.2f, 0.2f, -0.2f, 1.2f, 10, 6}, {1, 0, 0, -1, 30, 29}};
  std::vector<SampledCoverage> samples;
  for (const AffineTransform& t : placements) samples.push_back(sampleCoverage(40, 30, t, Rect(0, 0, 9, 12), letter));
  std::vector<const SampledCoverage*> parts;
  // The pointers are gathered in a second loop because push_back may move the elements while the
  // vector is still growing.
  for (const SampledCoverage& part : samples) parts.push_back(&part);
  const SampledCoverage merged = mergeSamples(parts);
  // Guards the test's purpose: if no pixel were covered twice, merging would have nothing
  // difficult to get right.
  ASSERT_FALSE(merged.again.empty());  // the glyphs do overlap
  expectSameOnEverySurface([&](Surface& want, Surface& got, const Paint& paint) {
    Source one = letter;
    // The parts are drawn in the order they were merged, which matters because translucent ink
    // blended in another order may round differently. The samples already carry their placement,
    // so the identity transform is passed.
    for (const SampledCoverage& part : samples) {
      one.sampled = &part;
      drawQuad(want, AffineTransform(), Rect(0, 0, 9, 12), one, paint);
    }
    one.sampled = &merged;
    drawQuad(got, AffineTransform(), Rect(0, 0, 9, 12), one, paint);
  });
}

}  // namespace
}  // namespace engine::raster
