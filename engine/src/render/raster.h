#pragma once
// The pixel layer of the software renderer: one routine that fills a transformed rectangle of a
// source (texture, glyph coverage or a solid colour) into a straight-alpha RGBA surface, with the
// blend functions the scene graph uses and an optional clipping mask. Everything is a quad; shapes
// (dots, segments, radial sweeps) are quads with a per-pixel predicate in source space.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "engine/geometry.h"
#include "engine/texture.h"

namespace engine::raster {

enum class Blend : uint8_t {
  Over,         // ONE / ONE_MINUS_SRC_ALPHA on premultiplied colour: ordinary drawing
  Replace,      // ONE / ZERO
  DstAlphaMul,  // DST_ALPHA / ZERO: keeps the source where the destination is opaque
  Add,          // additive light (particles)
  Mark,         // writes the surface's stencil mask instead of colour
};

// A box of whole pixels, [x0, x1) x [y0, y1), rows counted from the top.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool empty() const { return x0 >= x1 || y0 >= y1; }
  int64_t area() const { return empty() ? 0 : int64_t(x1 - x0) * (y1 - y0); }
  bool intersects(const PixelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool contains(const PixelBox& o) const { return x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1; }
  PixelBox intersect(const PixelBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  PixelBox unite(const PixelBox& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
  bool operator==(const PixelBox&) const = default;
};

// A drawing target. Rows are stored top to bottom as the pixel rows of `rgba`; callers choose the
// mapping from their space to rows through the quad's transform.
struct Surface {
  uint8_t* rgba = nullptr;
  int width = 0;
  int height = 0;
  // Every pixel has alpha 255 and stays so (the frame): ordinary drawing takes a faster path.
  bool opaque = false;
  const uint8_t* clip = nullptr;  // width*height bytes, non-zero where drawing may land
  // Mark mode: pixels whose drawn alpha exceeds the threshold (any covered pixel when
  // markAnyCoverage) get 1 in `mark`.
  uint8_t* mark = nullptr;
  uint8_t markThreshold = 0;
  bool markAnyCoverage = false;
  // Drawing lands only in this pixel box (no further limit than the surface by default). A pixel
  // comes out the same whatever box it is drawn through, so a frame may be redrawn in parts.
  PixelBox box{0, 0, INT_MAX, INT_MAX};

  static Surface of(Image& image) {
    Surface s;
    s.rgba = image.rgba.data();
    s.width = image.width;
    s.height = image.height;
    s.box = PixelBox{0, 0, image.width, image.height};
    return s;
  }
};

// A coverage quad's samples at the pixels it lands on, from the first to the last covered pixel of
// each row: drawn again at the same place, it blends these without sampling the coverage again.
struct SampledCoverage {
  struct Row {
    int begin = 0, end = 0;  // surface columns
    uint32_t offset = 0;     // of the row's first value
  };
  // A pixel blended once more after the rows (where quads merged into one overlap), in order.
  struct Again {
    int x = 0, y = 0;
    uint8_t value = 0;
  };
  int rowBegin = 0;
  std::vector<Row> rows;
  std::vector<uint8_t> values;
  std::vector<Again> again;
};

// What a quad samples. Source space: x to the right and y down the rows of the image (texels);
// for solid fills the caller's own space.
struct Source {
  const Image* image = nullptr;      // straight RGBA texels
  const uint8_t* coverage = nullptr; // or A8 coverage (glyphs), covWidth x covHeight
  int covWidth = 0;
  int covHeight = 0;
  bool nearest = false;
  bool opaque = false;  // every texel has alpha 255 (placeholder cards): enables row copies
  // Optional: where each row of the image starts. Equal rows may share one, so that drawing a
  // picture of few distinct rows reads little memory; the image then may hold only those rows
  // (its width and height are the picture's), and every texel is read through here.
  const uint8_t* const* rows = nullptr;
  // Optional, for coverage drawn over the surface: its samples, taken by sampleCoverage on a
  // surface of the same size under the same transform.
  const SampledCoverage* sampled = nullptr;
  // Where the samples' surface origin lands: samples taken once at the origin serve a quad moved
  // by whole pixels.
  int sampledX = 0, sampledY = 0;

  const uint8_t* row(int y) const {
    return rows ? rows[y] : image->rgba.data() + static_cast<size_t>(y) * image->width * 4;
  }

  bool solid() const { return !image && !coverage; }
};

// Colour and opacity multipliers, 0..255 each; for solid sources the colour itself.
struct Paint {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  Blend blend = Blend::Over;
};

// Shapes within a quad: a pixel is drawn only where the predicate accepts its source point.
struct Shape {
  enum class Kind : uint8_t { None, Disc, Capsule, Sweep, Polygon };
  Kind kind = Kind::None;
  Vec2 a, b;           // disc centre / capsule ends / sweep centre
  float radius = 0.0f; // disc and capsule radius
  float sweepTurns = 0.0f;  // sweep: fraction of a full turn, clockwise from 12 o'clock
  bool sweepCounterClockwise = false;
  bool sourceYDown = true;  // sweep: whether source y grows downwards (texels) or upwards
  const std::vector<Vec2>* polygon = nullptr;  // even-odd fill
};

// Fills the part of the source rectangle [x0, x1) x [y0, y1) (source space) that lands on the
// surface under `sourceToSurface` (source point to surface pixel coordinates, x right, y down the
// rows), within the surface's box. Degenerate, non-finite or off-surface quads draw nothing.
void drawQuad(Surface& surface, const AffineTransform& sourceToSurface, const Rect& sourceRect,
              const Source& source, const Paint& paint, const Shape& shape = Shape());

// The samples of a coverage quad on a surface of width x height, as drawQuad takes them.
SampledCoverage sampleCoverage(int width, int height, const AffineTransform& sourceToSurface, const Rect& sourceRect,
                               const Source& source);

// Samples of coverage quads of one colour drawn one after another, as one: blended, it gives every
// pixel the blends the parts gave it, in their order (a pixel's first non-zero value in the rows,
// the later ones blended again).
SampledCoverage mergeSamples(const std::vector<const SampledCoverage*>& parts);

// Where a quad lands, clipped to the surface: the pixels it may touch (a margin wide; empty for
// quads drawQuad would skip) and, when asked and it is axis-aligned (no turn or skew), the pixels
// it surely covers.
struct QuadBoxes {
  PixelBox bounds;
  PixelBox interior;
};
QuadBoxes quadBoxes(const Surface& surface, const AffineTransform& sourceToSurface, const Rect& sourceRect,
                    bool wantInterior);

// Fills a box of the surface with one straight-alpha colour.
void fillBox(Surface& surface, const PixelBox& box, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// Straight-alpha blend of one pixel, exposed for tests and for compositing whole buffers.
void blendPixel(uint8_t* dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a, Blend blend);

// Composites `src` over `dst` (same size) at an extra opacity, in the rows [rowBegin, rowEnd)
// (all of them when rowEnd is negative).
void compositeOver(Image& dst, const Image& src, uint8_t opacity, int rowBegin = 0, int rowEnd = -1);

// Turns an image upside down in place (render textures store their rows bottom-up).
void flipRows(Image& image);

}  // namespace engine::raster
