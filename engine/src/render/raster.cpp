/*
 * Draws affine-mapped quads of plain colour, pictures or coverage into an RGBA surface on the CPU.
 * drawQuad hands the transform to setUpQuad, which yields the rows touched and a mapping from
 * pixel centres back to source points; rowSpan then cuts each row to the columns inside the source
 * rectangle. A specialised loop takes the quad if it can, otherwise fillRows pairs a sampler,
 * which makes a texel from a source point, with a writer, which blends it. Coverage can also be
 * sampled ahead, merged and replayed at an offset by fillSampledOver. The surface's box limits
 * these drawing paths, and those that cannot honour its clip decline the quad.
 */
#include "render/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::raster {
namespace {

// floor and ceil for finite values within +-1e18, without a library call.
inline double floorOf(double v) {
  // The cast cuts towards zero, so a negative fraction lands one too high and is stepped down:
  // -1.5 becomes -1, then -2.
  double t = double(int64_t(v));
  return t > v ? t - 1 : t;
}
inline double ceilOf(double v) {
  double t = double(int64_t(v));
  return t < v ? t + 1 : t;
}

// x * y / 255 for bytes, exact at 0 and 255.
inline uint32_t mul8(uint32_t x, uint32_t y) { return (x * (y + 1)) >> 8; }

// x / 255, rounded, for x up to 255 * 255 * 2.
inline uint8_t div255(uint32_t x) {
  x += 128;
  return uint8_t((x + (x >> 8)) >> 8);
}

// Source colour (packed 0x00BBGGRR) at alpha a over an opaque destination pixel, two channels
// per multiply.
inline void overOpaque(uint8_t* d, uint32_t src, uint32_t a) {
  // Read as one word, the pixel has red in its lowest byte, so this layout relies on a
  // little-endian machine.
  uint32_t dst;
  std::memcpy(&dst, d, 4);
  // Stretches 0..255 to 0..256 so that full alpha takes the whole source and the shift by 8 stands
  // in for a division. Alpha 128 gives weights 129 and 127: 255 over 0 becomes 255 * 129 >> 8 =
  // 128.
  uint32_t w = a + (a >> 7), iw = 256 - w;
  // Red and blue sit 16 bits apart. The weights sum to 256, so a channel reaches at most 255 * 256
  // = 65280 and cannot carry into its neighbour; green is blended apart because it lies between
  // them.
  uint32_t rb = (((src & 0xFF00FFu) * w + (dst & 0xFF00FFu) * iw) >> 8) & 0xFF00FFu;
  uint32_t g = (((src & 0xFF00u) * w + (dst & 0xFF00u) * iw) >> 8) & 0xFF00u;
  uint32_t out = rb | g | 0xFF000000u;
  std::memcpy(d, &out, 4);
}

// Straight (not premultiplied) colour with byte values held in 32 bits, so the writers can
// multiply channels by alpha without casts or overflow.
struct Texel {
  uint32_t r, g, b, a;
};

// ---- blending into straight-alpha pixels ----

inline void writeOver(uint8_t* d, const Texel& s) {
  // Leaving here for an invisible source also keeps outA255 below from being zero when it divides.
  if (s.a == 0) return;
  uint32_t da = d[3];
  // An opaque source hides what was there, and a fully transparent destination has no colour worth
  // mixing in; both reduce to a copy.
  if (s.a == 255 || da == 0) {
    d[0] = uint8_t(s.r); d[1] = uint8_t(s.g); d[2] = uint8_t(s.b); d[3] = uint8_t(s.a);
    return;
  }
  uint32_t inv = 255 - s.a;
  if (da == 255) {
    overOpaque(d, s.r | (s.g << 8) | (s.b << 16), s.a);
    return;
  }
  // General case of two partial alphas. With source and destination alpha both 128, dw = 128 * 127
  // = 16256 and sw = 32640, so the alpha out is (48896 + 127) / 255 = 192. Red 255 over red 0
  // gives 170, the source's share of that alpha, since the result is divided back to straight
  // colour.
  uint32_t dw = da * inv;  // destination weight, scaled by 255
  uint32_t sw = s.a * 255;
  uint32_t outA255 = sw + dw;  // out alpha scaled by 255
  d[0] = uint8_t((s.r * sw + d[0] * dw + outA255 / 2) / outA255);
  d[1] = uint8_t((s.g * sw + d[1] * dw + outA255 / 2) / outA255);
  d[2] = uint8_t((s.b * sw + d[2] * dw + outA255 / 2) / outA255);
  d[3] = uint8_t((outA255 + 127) / 255);
}

// Stores the source without blending. Zero alpha clears all four bytes, so pixels written
// transparent share one form and carry no stray colour.
inline void writeReplace(uint8_t* d, const Texel& s) {
  if (s.a == 0) {
    std::memset(d, 0, 4);
    return;
  }
  d[0] = uint8_t(s.r); d[1] = uint8_t(s.g); d[2] = uint8_t(s.b); d[3] = uint8_t(s.a);
}

// Keeps the source's colour but scales its alpha by the alpha already in the destination, so the
// source shows only where something was drawn before. Alpha 128 on 128 gives 128 * 129 >> 8 = 64.
inline void writeDstAlphaMul(uint8_t* d, const Texel& s) {
  uint32_t a = mul8(s.a, d[3]);
  if (a == 0) {
    std::memset(d, 0, 4);
    return;
  }
  d[0] = uint8_t(s.r); d[1] = uint8_t(s.g); d[2] = uint8_t(s.b); d[3] = uint8_t(a);
}

// Adds light: both colours are premultiplied, summed and capped, then divided by the new alpha to
// be straight again. Source 200 at alpha 128 over an opaque 100 gives 100 + 100 = 200. The early
// return keeps the divisor outA above zero.
inline void writeAdd(uint8_t* d, const Texel& s) {
  if (s.a == 0) return;
  uint32_t da = d[3];
  uint32_t outA = std::min<uint32_t>(255, s.a + da);
  auto channel = [&](uint32_t sc, uint32_t dc) {
    uint32_t pm = std::min<uint32_t>(255, mul8(sc, s.a) + mul8(dc, da));
    return uint8_t(std::min<uint32_t>(255, (pm * 255 + outA / 2) / outA));
  };
  d[0] = channel(s.r, d[0]);
  d[1] = channel(s.g, d[1]);
  d[2] = channel(s.b, d[2]);
  d[3] = uint8_t(outA);
}

// ---- sampling ----
// Source coordinates step in 32.32 fixed point along a span.

constexpr int kFrac = 32;
constexpr int64_t kOne = int64_t(1) << kFrac;
constexpr int64_t kHalf = kOne >> 1;

// The clamp keeps the product inside 64 bits: 1e9 times 2^32 is about 4.3e18, below the limit of
// about 9.2e18. Adding half with the value's own sign rounds to the nearest step on both sides of
// zero.
inline int64_t toFixed(double v) {
  v = std::clamp(v, -1e9, 1e9) * double(kOne);
  return int64_t(v + (v >= 0 ? 0.5 : -0.5));
}
inline double fromFixed(int64_t v) { return double(v) / double(kOne); }
// The shift floors negative values too. The clamp is needed because rounding in the fixed-point
// steps can carry the last pixel of a span just past the picture's edge.
inline int texelIndex(int64_t v, int size) { return std::clamp(int(v >> kFrac), 0, size - 1); }
// The top eight bits of the fraction, 0 to 255: a fraction of 0.25 gives 64. Masking keeps it
// positive for negative coordinates, matching the floor taken by the shift.
inline uint32_t weight8(int64_t v) { return uint32_t((v >> (kFrac - 8)) & 0xFF); }

// A tint of 255 leaves a channel unchanged, as mul8 then multiplies by 256 and shifts it away
// again.
inline Texel tinted(const uint8_t* p, const Paint& paint) {
  return {mul8(p[0], paint.r), mul8(p[1], paint.g), mul8(p[2], paint.b), mul8(p[3], paint.a)};
}

// Ignores the source point, so that a plain colour can go through the same span loop, clip and
// shape tests as a picture.
struct SolidSampler {
  Texel colour;
  Texel operator()(int64_t, int64_t) const { return colour; }
};

// Texels are read through the source's rows: a picture may keep only its distinct ones.
inline const uint8_t* texelAt(const Source& src, int x, int y) {
  return src.row(y) + size_t(x) * 4;
}

// Holds a pointer to the source, as the two bilinear picture samplers do, so it must not outlive
// the drawing call whose source it was given.
struct NearestSampler {
  const Source* src;
  Paint paint;
  Texel operator()(int64_t u, int64_t v) const {
    const Image& img = *src->image;
    return tinted(texelAt(*src, texelIndex(u, img.width), texelIndex(v, img.height)), paint);
  }
};

// Four texels around a source point and their weights (summing to 65536).
struct Taps {
  const uint8_t* p[4];
  uint32_t w[4];
};

inline Taps tapsAt(const Source& src, int64_t u, int64_t v) {
  const Image& img = *src.image;
  // Texel centres lie at halves, so taking off half a texel leaves the left or top neighbour in
  // the whole part and the pull towards the next one in the fraction. At u = 2.75, fu is 2.25:
  // texels 2 and 3 are read with weights 192 and 64 out of 256.
  int64_t fu = u - kHalf, fv = v - kHalf;
  uint32_t wx = weight8(fu), wy = weight8(fv);
  int x0 = std::clamp(int(fu >> kFrac), 0, img.width - 1), x1 = std::min(x0 + 1, img.width - 1);
  int y0 = std::clamp(int(fv >> kFrac), 0, img.height - 1), y1 = std::min(y0 + 1, img.height - 1);
  // Before the first texel's centre both taps must be texel 0. At u = 0.25, fu is -0.25 and the
  // weight is 192; without this line, x0 would be clamped to 0 while x1 stayed 1, and texel 1
  // would wrongly take three quarters.
  if (fu < 0) x1 = x0;
  if (fv < 0) y1 = y0;
  return {{texelAt(src, x0, y0), texelAt(src, x1, y0), texelAt(src, x0, y1), texelAt(src, x1, y1)},
          {(256 - wx) * (256 - wy), wx * (256 - wy), (256 - wx) * wy, wx * wy}};
}

// Bilinear for opaque pictures: a plain weighted mean, two channels per multiply.
inline uint32_t lerpPacked(uint32_t a, uint32_t b, uint32_t w) {
  // Works because w stays within 0..255 and the two weights sum to 256, so neither channel spills
  // into the other. The top byte is dropped: the caller supplies alpha itself.
  uint32_t rb = (((a & 0xFF00FFu) * (256 - w) + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  uint32_t g = ((((a >> 8) & 0xFFu) * (256 - w) + ((b >> 8) & 0xFFu) * w) >> 8) & 0xFFu;
  return rb | (g << 8);
}

// Used when the picture is declared opaque: its alpha bytes are not consulted and the result's
// alpha is the paint's alone. It takes the same neighbours as tapsAt, but blends across and then
// down on packed pixels instead of building four weights.
struct OpaqueBilinearSampler {
  const Source* src;
  Paint paint;
  Texel operator()(int64_t u, int64_t v) const {
    int64_t fu = u - kHalf, fv = v - kHalf;
    uint32_t wx = weight8(fu), wy = weight8(fv);
    const Image& img = *src->image;
    int x0 = std::clamp(int(fu >> kFrac), 0, img.width - 1), x1 = std::min(x0 + 1, img.width - 1);
    int y0 = std::clamp(int(fv >> kFrac), 0, img.height - 1), y1 = std::min(y0 + 1, img.height - 1);
    if (fu < 0) x1 = x0;
    if (fv < 0) y1 = y0;
    uint32_t p00, p10, p01, p11;
    std::memcpy(&p00, texelAt(*src, x0, y0), 4);
    std::memcpy(&p10, texelAt(*src, x1, y0), 4);
    std::memcpy(&p01, texelAt(*src, x0, y1), 4);
    std::memcpy(&p11, texelAt(*src, x1, y1), 4);
    uint32_t c = lerpPacked(lerpPacked(p00, p10, wx), lerpPacked(p01, p11, wx), wy);
    return {mul8(c & 0xFF, paint.r), mul8((c >> 8) & 0xFF, paint.g), mul8((c >> 16) & 0xFF, paint.b), paint.a};
  }
};

// Bilinear on premultiplied values, so transparent neighbours do not darken edges.
struct BilinearSampler {
  const Source* src;
  Paint paint;
  Texel operator()(int64_t u, int64_t v) const {
    Taps t = tapsAt(*src, u, v);
    uint64_t a = 0, r = 0, g = 0, b = 0;
    for (int i = 0; i < 4; ++i) {
      // Each colour is weighted by its texel's alpha as well as its nearness, so a transparent
      // texel adds nothing to the colour sums, whatever colour it stores.
      uint64_t wa = uint64_t(t.w[i]) * t.p[i][3];  // up to 65536 * 255
      a += wa;
      r += wa * t.p[i][0];
      g += wa * t.p[i][1];
      b += wa * t.p[i][2];
    }
    // With no alpha among the four texels there is no colour to recover, and the division by a
    // further down would be by zero.
    if (a == 0) return {0, 0, 0, 0};
    uint32_t alpha = uint32_t((a + 32768) >> 16);
    if (alpha == 0) return {0, 0, 0, 0};
    // Dividing by the summed alpha makes the colour straight again. Halfway between an opaque red
    // of 200 and a transparent texel, red stays 200 and alpha becomes 128, where a plain mean
    // would have darkened the red to 100.
    auto straight = [a](uint64_t c) { return uint32_t(std::min<uint64_t>(255, (c + a / 2) / a)); };
    return {mul8(straight(r), paint.r), mul8(straight(g), paint.g), mul8(straight(b), paint.b),
            mul8(std::min<uint32_t>(alpha, 255), paint.a)};
  }
};

// Samples a one-byte-per-pixel mask bilinearly and uses it to scale the paint's alpha; the colour
// is the paint's throughout.
struct CoverageSampler {
  const uint8_t* cov;
  int w, h;
  Paint paint;
  uint32_t at(int x, int y) const {
    // Outside the mask counts as no coverage, so edges fade out. The picture samplers differ here:
    // they repeat the edge texel.
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return cov[size_t(y) * w + x];
  }
  Texel operator()(int64_t u, int64_t v) const {
    int64_t fu = u - kHalf, fv = v - kHalf;
    uint32_t wx = weight8(fu), wy = weight8(fv);
    int x = int(fu >> kFrac), y = int(fv >> kFrac);
    // The four weights sum to 65536, so the sum is at most 255 * 65536, well within 32 bits, and
    // the shift brings it back to a byte.
    uint32_t c = (at(x, y) * (256 - wx) * (256 - wy) + at(x + 1, y) * wx * (256 - wy) +
                  at(x, y + 1) * (256 - wx) * wy + at(x + 1, y + 1) * wx * wy) >> 16;
    return {paint.r, paint.g, paint.b, mul8(c, paint.a)};
  }
};

// ---- shapes ----

bool insidePolygon(const std::vector<Vec2>& pts, double x, double y) {
  // Even-odd rule: each edge crossed by a ray running right from the point flips the answer, so an
  // area enclosed twice counts as outside. The closing edge from the last point to the first is
  // covered by starting j at the last point.
  bool in = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    double yi = pts[i].y, yj = pts[j].y;
    // One end is tested strictly and the other is not, so a corner lying exactly at y is not
    // counted for both of its edges when the outline passes through it. The test also skips level
    // edges, which keeps yi - yj from being zero below.
    if ((yi > y) != (yj > y)) {
      double xc = pts[j].x + (y - yj) * (pts[i].x - pts[j].x) / (yi - yj);
      if (x < xc) in = !in;
    }
  }
  return in;
}

// Tests a point in the quad's source coordinates, not in surface pixels, so a shape turns and
// scales with the quad.
bool insideShape(const Shape& s, double u, double v) {
  switch (s.kind) {
    case Shape::Kind::None:
      return true;
    case Shape::Kind::Disc: {
      double dx = u - s.a.x, dy = v - s.a.y;
      return dx * dx + dy * dy <= double(s.radius) * s.radius;
    }
    case Shape::Kind::Capsule: {
      double ex = s.b.x - s.a.x, ey = s.b.y - s.a.y;
      double len2 = ex * ex + ey * ey;
      // The nearest point of the segment, as a fraction of its length. Clamping it gives the
      // rounded ends, and a segment of no length falls back to a disc around its first end.
      double t = len2 > 0 ? std::clamp(((u - s.a.x) * ex + (v - s.a.y) * ey) / len2, 0.0, 1.0) : 0.0;
      double dx = u - (s.a.x + t * ex), dy = v - (s.a.y + t * ey);
      return dx * dx + dy * dy <= double(s.radius) * s.radius;
    }
    case Shape::Kind::Sweep: {
      // Full and empty sweeps are settled before any angle is taken, so rounding of the angle
      // cannot leave a missing or stray sliver.
      if (s.sweepTurns >= 1.0f) return true;
      if (s.sweepTurns <= 0.0f) return false;
      double dx = u - s.a.x, up = s.sourceYDown ? s.a.y - v : v - s.a.y;
      // Passing the sideways distance first makes zero point up and grow to the right: a point
      // straight right of the centre gives 0.25. Negative angles, on the left half, are then moved
      // up by a whole turn.
      double turn = std::atan2(dx, up) / (2.0 * std::numbers::pi);  // clockwise from 12 o'clock
      if (turn < 0) turn += 1.0;
      // Mirrors the turn, so 0.25 becomes 0.75. Twelve o'clock itself stays 0; as 1 it would fall
      // outside a partial sweep from its very start.
      if (s.sweepCounterClockwise) turn = turn == 0.0 ? 0.0 : 1.0 - turn;
      return turn < s.sweepTurns;
    }
    case Shape::Kind::Polygon:
      // A missing polygon, or one of fewer than three points, contains nothing, so the quad draws
      // nothing.
      return s.polygon && s.polygon->size() >= 3 && insidePolygon(*s.polygon, u, v);
  }
  return true;
}

// ---- spans ----

// Real interval of t where lo <= u0 + t * du < hi.
// Real interval of t where lo <= u0 + t * du < hi, given inv = 1 / du (0 when du is 0).
bool linearInterval(double u0, double inv, double lo, double hi, double& tMin, double& tMax) {
  // The coordinate does not change along the row, so the row is either wholly in range or wholly
  // out. The huge bounds then leave the other coordinate's interval to decide when the caller
  // intersects the two.
  if (inv == 0.0) {
    if (u0 >= lo && u0 < hi) {
      tMin = -1e300;
      tMax = 1e300;
      return true;
    }
    return false;
  }
  // With a negative step the upper bound is reached first, hence the sorting afterwards.
  double t1 = (lo - u0) * inv, t2 = (hi - u0) * inv;
  tMin = std::min(t1, t2);
  tMax = std::max(t1, t2);
  return true;
}

// The range is checked before the cast, so a value too large for an int is not converted. A value
// in range is truncated, so callers floor or ceil it first.
inline int clampToInt(double v, int lo, int hi) {
  if (!(v > lo)) return lo;  // also catches NaN
  if (v > hi) return hi;
  return int(v);
}

// ceil(v) clamped to [lo, hi], lo >= 0, without a library call per row.
inline int ceilClamped(double v, int lo, int hi) {
  // Rounding both ends of a span up gives a half-open run of pixels: 2.3 to 5.0 becomes 3 to 5,
  // that is pixels 3 and 4. A neighbouring span starting at 5.0 begins at pixel 5, with no gap or
  // overlap.
  if (!(v > lo)) return lo;  // also catches NaN
  if (v >= hi) return hi;
  int i = int(v);
  return i + (double(i) < v ? 1 : 0);
}

// The inverse of a quad's transform. Row starts are worked out in double for precision, while the
// steps along a row are also kept in fixed point for the pixel loops.
struct Mapping {
  double u0, v0;        // source point of pixel centre (0.5, 0.5)
  double dudx, dvdx;    // per pixel to the right
  double dudy, dvdy;    // per row down
  double invDudx, invDvdx;  // their reciprocals, 0 for a zero step
  int64_t du, dv;       // the steps to the right in fixed point
  // Unturned and unskewed: every row's span has the same columns and first source column.
  bool aligned = false;
  int alignedBegin = 0, alignedEnd = 0;
  int64_t alignedU = 0;
};

// The pixels of row y whose centres map inside the source rectangle, within the surface's box, and
// the source point of the first one. The whole row's span (as if no box cut it) is kept too: the
// source point steps from its start, so that a pixel samples the same point whatever box it is
// drawn through.
struct Span {
  int begin = 0, end = 0;
  int64_t u = 0, v = 0;
  int rowBegin = 0;        // the first pixel of the uncut span
  int64_t rowU = 0, rowV = 0;
};

bool rowSpan(const Mapping& m, const Rect& r, int y, int width, const PixelBox& box, Span& out) {
  if (m.aligned) {
    // As below, with nothing of the row but its source row to work out.
    const double rv = m.v0 + m.dvdy * y;
    // Written as a negation so that a row whose source coordinate is not a number is refused as
    // well.
    if (!(rv >= r.getMinY() && rv < r.getMaxY())) return false;
    out.begin = std::max(m.alignedBegin, box.x0);
    out.end = std::min(m.alignedEnd, box.x1);
    if (out.begin >= out.end) return false;
    out.rowBegin = m.alignedBegin;
    out.rowU = m.alignedU;
    out.rowV = toFixed(rv);
    // Steps from the uncut row's start rather than from a fresh conversion: for a span from column
    // 10 and a box from 14, u is rowU plus exactly four steps. Drawing a surface in several boxes
    // therefore leaves no seams.
    out.u = out.rowU + int64_t(out.begin - m.alignedBegin) * m.du;
    out.v = out.rowV;
    return true;
  }
  double ru = m.u0 + m.dudy * y, rv = m.v0 + m.dvdy * y;
  double a1, b1, a2, b2;
  if (!linearInterval(ru, m.invDudx, r.getMinX(), r.getMaxX(), a1, b1)) return false;
  if (!linearInterval(rv, m.invDvdx, r.getMinY(), r.getMaxY(), a2, b2)) return false;
  // A pixel must satisfy both source intervals, so the later start and the earlier end hold. On a
  // turned quad they can cross, which the emptiness test below catches.
  int begin = ceilClamped(std::max(a1, a2), 0, width);
  int end = ceilClamped(std::min(b1, b2), 0, width);
  out.begin = std::max(begin, box.x0);
  out.end = std::min(end, box.x1);
  if (out.begin >= out.end) return false;
  out.rowBegin = begin;
  // Each row's start is computed from y afresh, not carried over from the row above, so rounding
  // does not build up down the quad and bands of rows can be drawn separately with the same
  // result.
  out.rowU = toFixed(ru + m.dudx * begin);
  out.rowV = toFixed(rv + m.dvdx * begin);
  out.u = out.rowU + int64_t(out.begin - begin) * m.du;
  out.v = out.rowV + int64_t(out.begin - begin) * m.dv;
  return true;
}

// The general span loop. The writer receives a pixel index rather than an address because the
// colour plane has four bytes a pixel and the mark plane one.
template <class Sampler, class Writer>
void fillRows(Surface& s, int rowBegin, int rowEnd, const Mapping& m, const Rect& r,
              const Sampler& sample, const Shape& shape, Writer write) {
  bool shaped = shape.kind != Shape::Kind::None;
  const int64_t du = m.du, dv = m.dv;
  for (int y = rowBegin; y < rowEnd; ++y) {
    Span span;
    if (!rowSpan(m, r, y, s.width, s.box, span)) continue;
    int xBegin = span.begin, xEnd = span.end;
    size_t rowIndex = size_t(y) * s.width;
    const uint8_t* clip = s.clip ? s.clip + rowIndex : nullptr;
    int64_t u = span.u, v = span.v;
    // The source point advances in the loop header, so pixels skipped by the clip or the shape
    // still move it on.
    for (int x = xBegin; x < xEnd; ++x, u += du, v += dv) {
      if (clip && !clip[x]) continue;
      if (shaped && !insideShape(shape, fromFixed(u), fromFixed(v))) continue;
      write(rowIndex + size_t(x), sample(u, v));
    }
  }
}

// Chooses the blend once for the whole quad, giving each its own instance of fillRows, so no blend
// is selected per pixel.
template <class Sampler>
void fillWithBlend(Surface& s, int rowBegin, int rowEnd, const Mapping& m, const Rect& r,
                   const Sampler& sample, const Shape& shape, Blend blend) {
  uint8_t* px = s.rgba;
  switch (blend) {
    case Blend::Over:
      fillRows(s, rowBegin, rowEnd, m, r, sample, shape, [px](size_t i, Texel t) { writeOver(px + i * 4, t); });
      break;
    case Blend::Replace:
      fillRows(s, rowBegin, rowEnd, m, r, sample, shape, [px](size_t i, Texel t) { writeReplace(px + i * 4, t); });
      break;
    case Blend::DstAlphaMul:
      fillRows(s, rowBegin, rowEnd, m, r, sample, shape, [px](size_t i, Texel t) { writeDstAlphaMul(px + i * 4, t); });
      break;
    case Blend::Add:
      fillRows(s, rowBegin, rowEnd, m, r, sample, shape, [px](size_t i, Texel t) { writeAdd(px + i * 4, t); });
      break;
    case Blend::Mark: {
      uint8_t* mark = s.mark;
      uint32_t threshold = s.markThreshold;
      bool any = s.markAnyCoverage;
      // Marking needs only the mark plane; setUpQuad lets such a quad through without colour
      // pixels.
      if (!mark) return;
      fillRows(s, rowBegin, rowEnd, m, r, sample, shape, [=](size_t i, Texel t) {
        // Sets marks but does not clear them, so those of successive quads add up. The comparison
        // is strict: a threshold of 0 leaves out fully transparent texels, while markAnyCoverage
        // takes the quad's whole area whatever its alpha.
        if (any || t.a > threshold) mark[i] = 1;
      });
      break;
    }
  }
}

// Axis-aligned, unscaled, opaque, untinted: straight row copies.
bool tryCopyRows(Surface& s, int rowBegin, int rowEnd, const Mapping& m, const Rect& r,
                 const Source& src, const Paint& p, const Shape& shape) {
  // As in the other fast paths, false means nothing was touched and another path must draw; true
  // means the quad is finished, even when no pixel was left to draw.
  if (!src.image || !src.opaque || s.clip || shape.kind != Shape::Kind::None) return false;
  if (p.blend != Blend::Over && p.blend != Blend::Replace) return false;
  if (p.r != 255 || p.g != 255 || p.b != 255 || p.a != 255) return false;
  // Exact comparisons, as any scaling or slant rules out a plain copy. A vertical flip is allowed
  // because each row is looked up on its own, but a horizontal one would need the bytes reversed.
  if (m.dudx != 1.0 || m.dvdx != 0.0 || m.dudy != 0.0 || std::abs(m.dvdy) != 1.0) return false;
  const Image& img = *src.image;
  // Unturned and unscaled: every row takes the same columns.
  const double ru = m.u0;
  // For a quad moved right by 10 with its source rectangle starting at 0, u0 is 0.5 - 10 = -9.5,
  // so the first column is 9.5 rounded up, 10, and its source column is 0.
  int xBegin = ceilClamped(r.getMinX() - ru, 0, s.width);
  int xEnd = ceilClamped(r.getMaxX() - ru, 0, s.width);
  if (xBegin >= xEnd) return true;
  double su = ru + xBegin;
  int sx = int(su) - (su < 0 && double(int(su)) != su ? 1 : 0);
  int count = xEnd - xBegin;
  // Keeps the copy inside the picture: if sx is -3, the destination starts three pixels later and
  // the count drops by three. The next line does the same for the right edge.
  if (sx < 0) { xBegin -= sx; count += sx; sx = 0; }
  count = std::min(count, img.width - sx);
  // Cut to the box last, so the pixels drawn are those of the uncut row.
  if (int cut = s.box.x0 - xBegin; cut > 0) { xBegin += cut; sx += cut; count -= cut; }
  count = std::min(count, s.box.x1 - xBegin);
  if (count <= 0) return true;
  const size_t bytes = size_t(count) * 4;
  uint8_t* const first = s.rgba + size_t(xBegin) * 4;
  const size_t stride = size_t(s.width) * 4;
  for (int y = rowBegin; y < rowEnd; ++y) {
    double rv = m.v0 + m.dvdy * y;
    if (rv < r.getMinY() || rv >= r.getMaxY()) continue;
    int sy = std::clamp(int(rv), 0, img.height - 1);  // rv >= 0 here: floor is truncation
    std::memcpy(first + size_t(y) * stride, src.row(sy) + size_t(sx) * 4, bytes);
  }
  return true;
}

// An opaque source row at one opacity over an opaque destination row, four pixels at a time
// where SSE2 is there.
void blendRowConstant(uint8_t* __restrict d, const uint8_t* __restrict sp, int n, uint32_t alpha) {
  // The same weights as overOpaque, fixed for the row. Full alpha gives 256 and 0, a plain copy.
  // The two rows must not overlap, as the restrict qualifiers promise.
  const uint32_t w = alpha + (alpha >> 7), iw = 256 - w;
  int i = 0;
#if defined(__SSE2__)
  // Channels are widened to 16 bits; because the weights sum to 256, the sum of both products is
  // at most 65280, which still fits an unsigned lane. The shift must therefore be the logical one.
  const __m128i zero = _mm_setzero_si128(), wv = _mm_set1_epi16(int16_t(w)), iwv = _mm_set1_epi16(int16_t(iw));
  const __m128i opaque = _mm_set1_epi32(int32_t(0xFF000000u));
  for (; i + 4 <= n; i += 4) {
    __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sp + size_t(i) * 4));
    __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + size_t(i) * 4));
    __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, zero), wv),
                                              _mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), iwv)), 8);
    __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, zero), wv),
                                              _mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), iwv)), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + size_t(i) * 4), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
  }
#endif
  // Finishes the last pixels, or the whole row without SSE2, with the same truncating arithmetic,
  // so a pixel's result does not depend on which loop reached it.
  for (; i < n; ++i) {
    uint32_t src, dst;
    std::memcpy(&src, sp + size_t(i) * 4, 4);
    std::memcpy(&dst, d + size_t(i) * 4, 4);
    uint32_t rb = (((src & 0xFF00FFu) * w + (dst & 0xFF00FFu) * iw) >> 8) & 0xFF00FFu;
    uint32_t g = (((src & 0xFF00u) * w + (dst & 0xFF00u) * iw) >> 8) & 0xFF00u;
    uint32_t out = rb | g | 0xFF000000u;
    std::memcpy(d + size_t(i) * 4, &out, 4);
  }
}

// Ordinary drawing of an untinted picture onto an opaque surface (the frame), nearest sampling:
// packed pixels, one blend per texel with no per-channel unpacking.
bool tryOverOpaqueSurface(Surface& s, int rowBegin, int rowEnd, const Mapping& m, const Rect& r,
                          const Source& src, const Paint& p, const Shape& shape, bool nearest) {
  // Needs an opaque surface because the blends used here ignore the destination's alpha and write
  // 255.
  if (!s.opaque || !src.image || !nearest || s.clip || shape.kind != Shape::Kind::None) return false;
  if (p.blend != Blend::Over || p.r != 255 || p.g != 255 || p.b != 255) return false;
  // Locals, so that stores through the byte pointer do not make the compiler reload them.
  const int tw = src.image->width, th = src.image->height;
  const uint32_t pa = p.a;
  const bool opaqueSource = src.opaque;
  // One texel sideways per pixel is enough for the pointer walk; the picture may still be
  // stretched vertically or shift from row to row, as each row finds its own start.
  const bool rowWalk = m.dvdx == 0.0 && std::abs(m.dudx) == 1.0;
  const int64_t du = m.du, dv = m.dv;
  const PixelBox box = s.box;
  auto texel = [&src, tw, th](int64_t u, int64_t v) {
    return src.row(texelIndex(v, th)) + size_t(texelIndex(u, tw)) * 4;
  };
  auto put = [pa](uint8_t* dp, const uint8_t* sp) {
    uint32_t t;
    std::memcpy(&t, sp, 4);
    uint32_t a = mul8(t >> 24, pa);
    // mul8 yields 255 only when both factors are 255, so the texel's own alpha byte is already 255
    // and the word can be stored as it is.
    if (a == 255) {
      std::memcpy(dp, &t, 4);
    } else if (a != 0) {
      overOpaque(dp, t & 0xFFFFFFu, a);
    }
  };
  uint8_t* const pixels = s.rgba;
  const int width = s.width;
  for (int y = rowBegin; y < rowEnd; ++y) {
    Span span;
    if (!rowSpan(m, r, y, width, box, span)) continue;
    const int count = span.end - span.begin;
    uint8_t* d = pixels + (size_t(y) * width + span.begin) * 4;
    int64_t u = span.u, v = span.v;
    if (rowWalk) {
      int step = m.dudx > 0 ? 1 : -1;
      // The span lies inside the source row; keep the walk there whatever the rounding (counted
      // from the uncut row, so that a box ends the walk where the whole row would).
      int rowSx = texelIndex(span.rowU, tw);
      // The column just past the last one the picture can supply. With 64 texels and a row
      // starting at column 10, a forward walk from texel 0 and a backward one from texel 63 both
      // end at 74.
      int rowEnd = span.rowBegin + (step > 0 ? tw - rowSx : rowSx + 1);
      int n = std::min(count, rowEnd - span.begin);
      if (n <= 0) continue;
      // One texel a pixel from the uncut row's first: where that one was held to the picture's
      // edge, sampling at the box's first pixel would start the walk a texel off.
      const uint8_t* sp = src.row(texelIndex(v, th)) + size_t(rowSx + step * (span.begin - span.rowBegin)) * 4;
      // The row blend reads its source forwards only, so mirrored rows go texel by texel.
      if (opaqueSource && step > 0) {
        blendRowConstant(d, sp, n, pa);
      } else {
        for (int i = 0; i < n; ++i, d += 4, sp += 4 * step) put(d, sp);
      }
    } else if (opaqueSource && pa == 255 && dv == 0) {
      // The source row stays the same along the span, so it is looked up once and only the column
      // is stepped.
      const uint8_t* row = src.row(texelIndex(v, th));
      for (int i = 0; i < count; ++i, d += 4, u += du) std::memcpy(d, row + size_t(texelIndex(u, tw)) * 4, 4);
    } else if (opaqueSource && pa == 255) {
      for (int i = 0; i < count; ++i, d += 4, u += du, v += dv) std::memcpy(d, texel(u, v), 4);
    } else {
      for (int i = 0; i < count; ++i, d += 4, u += du, v += dv) put(d, texel(u, v));
    }
  }
  return true;
}

// The same drawing onto a surface that may be see-through (a render texture): each texel tinted
// and blended as the general path does it, read straight from its row.
bool tryOverSurface(Surface& s, int rowBegin, int rowEnd, const Mapping& m, const Rect& r, const Source& src,
                    const Paint& p, const Shape& shape, bool nearest) {
  // Takes what the opaque-surface path declined, including tinted pictures. Clipped or shaped
  // quads are still left to fillRows, which tests each pixel.
  if (!src.image || !nearest || s.clip || shape.kind != Shape::Kind::None) return false;
  if (p.blend != Blend::Over) return false;
  const int tw = src.image->width, th = src.image->height;
  const int64_t du = m.du, dv = m.dv;
  const PixelBox box = s.box;
  uint8_t* const pixels = s.rgba;
  const int width = s.width;
  for (int y = rowBegin; y < rowEnd; ++y) {
    Span span;
    if (!rowSpan(m, r, y, width, box, span)) continue;
    uint8_t* d = pixels + (size_t(y) * width + span.begin) * 4;
    int64_t u = span.u, v = span.v;
    // Looked up once when the span stays on one source row; otherwise null, and each pixel finds
    // its row in the loop.
    const uint8_t* row = dv == 0 ? src.row(texelIndex(v, th)) : nullptr;
    for (int x = span.begin; x < span.end; ++x, d += 4, u += du, v += dv) {
      const uint8_t* t = (row ? row : src.row(texelIndex(v, th))) + size_t(texelIndex(u, tw)) * 4;
      writeOver(d, tinted(t, p));
    }
  }
  return true;
}

}  // namespace

// Gives a single pixel the same arithmetic as the quad writers. Mark does nothing here, as the
// function is handed a colour pixel and no mark plane.
void blendPixel(uint8_t* dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a, Blend blend) {
  Texel t{r, g, b, a};
  switch (blend) {
    case Blend::Over: writeOver(dst, t); break;
    case Blend::Replace: writeReplace(dst, t); break;
    case Blend::DstAlphaMul: writeDstAlphaMul(dst, t); break;
    case Blend::Add: writeAdd(dst, t); break;
    case Blend::Mark: break;
  }
}

namespace {

// The rows a quad touches within the surface's box and the mapping of its pixels to source points;
// false when it draws nothing.
bool setUpQuad(const Surface& s, const AffineTransform& t, const Rect& r, const Source& src, const Paint& p,
               Mapping& m, int& rowBegin, int& rowEnd) {
  // Missing colour pixels are accepted for Mark alone, which sampleCoverage also relies on to use
  // this set-up without a real surface.
  if (s.width <= 0 || s.height <= 0 || (!s.rgba && p.blend != Blend::Mark)) return false;
  if (!(r.size.width > 0) || !(r.size.height > 0)) return false;
  if (src.image && src.image->empty()) return false;
  if (src.coverage && (src.covWidth <= 0 || src.covHeight <= 0)) return false;
  // The area scale of the transform. Near zero the quad has collapsed to a line or a point, and
  // the inverse below would divide by almost nothing.
  double det = double(t.a) * t.d - double(t.b) * t.c;
  if (!std::isfinite(det) || std::abs(det) < 1e-9) return false;

  // Rows touched: the box of the four corners, clipped to the surface.
  double ys[4];
  const Vec2 corners[4] = {{r.getMinX(), r.getMinY()}, {r.getMaxX(), r.getMinY()},
                           {r.getMinX(), r.getMaxY()}, {r.getMaxX(), r.getMaxY()}};
  for (int i = 0; i < 4; ++i) {
    // An affine transform puts the extremes of a rectangle at its corners, so four points are
    // enough to find the rows.
    ys[i] = double(t.b) * corners[i].x + double(t.d) * corners[i].y + t.ty;
    if (!std::isfinite(ys[i])) return false;
  }
  // Holds far-off corners to a range that floorOf and ceilOf can convert to an integer.
  const double yMin = std::clamp(*std::min_element(ys, ys + 4), -1e9, 1e9);
  const double yMax = std::clamp(*std::max_element(ys, ys + 4), -1e9, 1e9);
  rowBegin = clampToInt(floorOf(yMin), std::max(s.box.y0, 0), s.height);
  rowEnd = clampToInt(ceilOf(yMax), 0, std::min(s.box.y1, s.height));
  if (rowBegin >= rowEnd) return false;
  double xs[4];
  for (int i = 0; i < 4; ++i) xs[i] = double(t.a) * corners[i].x + double(t.c) * corners[i].y + t.tx;
  // Rejects quads wholly to one side of the box. The pixel of slack leaves borderline cases to
  // rowSpan, which decides exactly.
  if (*std::max_element(xs, xs + 4) < double(s.box.x0) - 1 || *std::min_element(xs, xs + 4) > double(s.box.x1) + 1)
    return false;

  // Surface pixel centre -> source point.
  m.dudx = t.d / det;
  // The inverse of the two-by-two part. A scale of 2 has a determinant of 4 and gives a step of 2
  // / 4 = 0.5 texel a pixel; shifted right by 10, pixel 10 then samples 0.5 * (10.5 - 10) = 0.25.
  m.dudy = -t.c / det;
  m.dvdx = -t.b / det;
  m.dvdy = t.a / det;
  // A step this small is taken as none, so linearInterval treats the coordinate as constant
  // instead of dividing by it.
  m.invDudx = std::abs(m.dudx) < 1e-12 ? 0.0 : 1.0 / m.dudx;
  m.invDvdx = std::abs(m.dvdx) < 1e-12 ? 0.0 : 1.0 / m.dvdx;
  m.du = toFixed(m.dudx);
  m.dv = toFixed(m.dvdx);
  double px = 0.5 - t.tx, py = 0.5 - t.ty;
  m.u0 = m.dudx * px + m.dudy * py;
  m.v0 = m.dvdx * px + m.dvdy * py;
  if (!std::isfinite(m.u0) || !std::isfinite(m.v0)) return false;
  m.aligned = false;
  if (m.dudy == 0.0 && m.dvdx == 0.0 && m.invDudx != 0.0) {
    // rowSpan's columns for any row: the source x interval alone bounds them.
    double tMin, tMax;
    // The result can be ignored: with a nonzero reciprocal the call has no failing case.
    linearInterval(m.u0, m.invDudx, r.getMinX(), r.getMaxX(), tMin, tMax);
    m.alignedBegin = ceilClamped(tMin, 0, s.width);
    m.alignedEnd = ceilClamped(tMax, 0, s.width);
    m.alignedU = toFixed(m.u0 + m.dudx * m.alignedBegin);
    m.aligned = true;
  }
  return true;
}

// One colour over an opaque destination row at per-pixel coverage times an opacity: the same
// blend as overOpaque, four pixels at a time where SSE2 is there.
void blendRowCoverage(uint8_t* __restrict d, const uint8_t* __restrict coverage, int n, uint32_t colour,
                      uint32_t opacity) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(int32_t(0xFF000000u));
  const __m128i source = _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(colour)), zero);
  // Adding 1 to the opacity is mul8's own form; at most 255 * 256 = 65280, the product fits a
  // 16-bit lane.
  const __m128i scale = _mm_set1_epi16(int16_t(opacity + 1)), full = _mm_set1_epi16(256);
  for (; i + 4 <= n; i += 4) {
    uint32_t four;
    std::memcpy(&four, coverage + i, 4);
    // Four uncovered pixels would come out unchanged, so they are passed over without reading the
    // destination.
    if (four == 0) continue;
    // a = c * opacity / 255 as mul8 takes it, then the weight a + a / 128 of overOpaque.
    __m128i a = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(four)), zero), scale), 8);
    __m128i w = _mm_add_epi16(a, _mm_srli_epi16(a, 7));
    // Spreads the weights over the channels: w0 w1 w2 w3 is doubled to w0 w0 w1 w1 and so on, then
    // doubled again, so wLo holds four copies each of w0 and w1, and wHi of w2 and w3.
    __m128i pairs = _mm_unpacklo_epi16(w, w);
    __m128i wLo = _mm_unpacklo_epi32(pairs, pairs), wHi = _mm_unpackhi_epi32(pairs, pairs);
    __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + size_t(i) * 4));
    __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(source, wLo),
                                              _mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), _mm_sub_epi16(full, wLo))), 8);
    __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(source, wHi),
                                              _mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), _mm_sub_epi16(full, wHi))), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + size_t(i) * 4), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
  }
#endif
  for (; i < n; ++i) {
    const uint32_t a = mul8(coverage[i], opacity);
    if (a == 255) {
      const uint32_t out = colour | 0xFF000000u;
      std::memcpy(d + size_t(i) * 4, &out, 4);
    } else if (a != 0) {
      overOpaque(d + size_t(i) * 4, colour, a);
    }
  }
}

// Coverage sampled before, drawn over the surface: the pixels of no coverage are left out.
void fillSampledOver(Surface& s, int rowBegin, int rowEnd, const SampledCoverage& sampled, const Paint& p, int dx,
                     int dy) {
  // The samples keep the rows they were taken at; dx and dy move them to where they are drawn, and
  // the result is cut to the requested rows.
  const int first = std::max(rowBegin, sampled.rowBegin + dy);
  const int last = std::min(rowEnd, sampled.rowBegin + dy + int(sampled.rows.size()));
  const uint32_t colour = uint32_t(p.r) | uint32_t(p.g) << 8 | uint32_t(p.b) << 16;
  for (int y = first; y < last; ++y) {
    const SampledCoverage::Row& row = sampled.rows[size_t(y - dy - sampled.rowBegin)];
    const int xBegin = std::max(row.begin + dx, std::max(s.box.x0, 0));
    const int xEnd = std::min(row.end + dx, std::min(s.box.x1, s.width));
    if (xBegin >= xEnd) continue;
    const size_t rowIndex = size_t(y) * s.width;
    const uint8_t* clip = s.clip ? s.clip + rowIndex : nullptr;
    // Shifted so that it can be indexed by surface column: with row.begin 5 and dx 10, values[15]
    // is the row's first stored sample.
    const uint8_t* values = sampled.values.data() + row.offset - (row.begin + dx);
    if (s.opaque && !clip) {
      blendRowCoverage(s.rgba + (rowIndex + size_t(xBegin)) * 4, values + xBegin, xEnd - xBegin, colour, p.a);
      continue;
    }
    for (int x = xBegin; x < xEnd; ++x) {
      if (clip && !clip[x]) continue;
      writeOver(s.rgba + (rowIndex + size_t(x)) * 4, Texel{p.r, p.g, p.b, mul8(values[x], p.a)});
    }
  }
  // Second and later layers of pixels covered more than once. They come after the rows because
  // each must blend over the first layer already drawn there.
  for (const SampledCoverage::Again& again : sampled.again) {
    const int x = again.x + dx, y = again.y + dy;
    if (y < first || y >= last || x < std::max(s.box.x0, 0) || x >= std::min(s.box.x1, s.width)) continue;
    const size_t index = size_t(y) * s.width + size_t(x);
    const SampledCoverage::Again pixel{x, y, again.value};
    if (s.clip && !s.clip[index]) continue;
    const uint32_t a = mul8(pixel.value, p.a);
    if (s.opaque && a == 255) {
      const uint32_t out = colour | 0xFF000000u;
      std::memcpy(s.rgba + index * 4, &out, 4);
    } else if (s.opaque && a != 0) {
      overOpaque(s.rgba + index * 4, colour, a);
    } else if (!s.opaque) {
      writeOver(s.rgba + index * 4, Texel{p.r, p.g, p.b, a});
    }
  }
}

}  // namespace

// Runs the coverage sampler over a surface that has only a size and stores the values, so that the
// picture can later be drawn without its transform. Each touched row keeps an entry even if
// nothing in it is covered, since fillSampledOver finds rows by position.
SampledCoverage sampleCoverage(int width, int height, const AffineTransform& t, const Rect& r, const Source& src) {
  SampledCoverage out;
  Surface s;
  s.width = width;
  s.height = height;
  s.box = PixelBox{0, 0, width, height};
  Mapping m;
  int rowBegin = 0, rowEnd = 0;
  const Paint whole;
  if (!src.coverage || !setUpQuad(s, t, r, src, Paint{255, 255, 255, 255, Blend::Mark}, m, rowBegin, rowEnd))
    return out;
  const CoverageSampler sample{src.coverage, src.covWidth, src.covHeight, whole};
  out.rowBegin = rowBegin;
  out.rows.resize(size_t(rowEnd - rowBegin));
  std::vector<uint8_t> line;
  for (int y = rowBegin; y < rowEnd; ++y) {
    SampledCoverage::Row& row = out.rows[size_t(y - rowBegin)];
    row.offset = uint32_t(out.values.size());
    Span span;
    if (!rowSpan(m, r, y, s.width, s.box, span)) continue;
    line.clear();
    int64_t u = span.u, v = span.v;
    // Only alpha is stored; colour and opacity are supplied when the samples are drawn.
    for (int x = span.begin; x < span.end; ++x, u += m.du, v += m.dv) line.push_back(uint8_t(sample(u, v).a));
    // Only the run from the first to the last covered pixel is kept.
    size_t lo = 0, hi = line.size();
    while (lo < hi && line[lo] == 0) ++lo;
    while (hi > lo && line[hi - 1] == 0) --hi;
    if (lo == hi) continue;
    row.begin = span.begin + int(lo);
    row.end = span.begin + int(hi);
    out.values.insert(out.values.end(), line.begin() + std::ptrdiff_t(lo), line.begin() + std::ptrdiff_t(hi));
  }
  return out;
}

// Joins several sampled pieces into one set that draws as they would one after another in a single
// colour. Only the rows and values of the parts are read, not their own lists of repeats, so the
// parts are expected to come from sampleCoverage.
SampledCoverage mergeSamples(const std::vector<const SampledCoverage*>& parts) {
  SampledCoverage out;
  // Starts with the range inside out, so the first part with rows sets both ends; if there is
  // none, the range stays empty and an empty result is returned.
  int rowBegin = INT_MAX, rowEnd = INT_MIN;
  for (const SampledCoverage* part : parts)
    if (!part->rows.empty()) {
      rowBegin = std::min(rowBegin, part->rowBegin);
      rowEnd = std::max(rowEnd, part->rowBegin + int(part->rows.size()));
    }
  if (rowBegin >= rowEnd) return out;
  out.rowBegin = rowBegin;
  out.rows.resize(size_t(rowEnd - rowBegin));
  std::vector<uint8_t> line;
  for (int y = rowBegin; y < rowEnd; ++y) {
    auto rowOf = [y](const SampledCoverage& part) -> const SampledCoverage::Row* {
      if (y < part.rowBegin || y >= part.rowBegin + int(part.rows.size())) return nullptr;
      const SampledCoverage::Row& row = part.rows[size_t(y - part.rowBegin)];
      return row.begin < row.end ? &row : nullptr;
    };
    int begin = INT_MAX, end = INT_MIN;
    for (const SampledCoverage* part : parts)
      if (const SampledCoverage::Row* row = rowOf(*part)) begin = std::min(begin, row->begin), end = std::max(end, row->end);
    SampledCoverage::Row& merged = out.rows[size_t(y - rowBegin)];
    merged.offset = uint32_t(out.values.size());
    if (begin >= end) continue;
    // The merged row spans all the parts, and columns between them stay 0, which blends nothing.
    line.assign(size_t(end - begin), 0);
    for (const SampledCoverage* part : parts) {
      const SampledCoverage::Row* row = rowOf(*part);
      if (!row) continue;
      const uint8_t* values = part->values.data() + row->offset;
      for (int x = row->begin; x < row->end; ++x) {
        const uint8_t v = values[x - row->begin];
        if (v == 0) continue;  // blends nothing
        uint8_t& first = line[size_t(x - begin)];
        // The first coverage of a pixel goes into the row and further ones into the list of
        // repeats. Where two parts cover a pixel with 100 and 60, the row keeps 100 and 60 is
        // blended afterwards; adding or taking the larger would give another colour than drawing
        // both.
        if (first == 0)
          first = v;
        else
          out.again.push_back({x, y, v});
      }
    }
    merged.begin = begin;
    merged.end = end;
    out.values.insert(out.values.end(), line.begin(), line.end());
  }
  return out;
}

// Picks the cheapest way to draw one quad. Each step either finishes the quad or leaves the
// surface untouched, so the order of the attempts runs from the narrowest conditions to the
// general loops.
void drawQuad(Surface& s, const AffineTransform& t, const Rect& r, const Source& src, const Paint& p,
              const Shape& shape) {
  // Samples hold the quad's rows and spans: only the box cuts them.
  if (src.sampled && p.blend == Blend::Over && shape.kind == Shape::Kind::None) {
    if (s.rgba)
      fillSampledOver(s, std::max(s.box.y0, 0), std::min(s.box.y1, s.height), *src.sampled, p, src.sampledX,
                      src.sampledY);
    return;
  }
  Mapping m;
  int rowBegin = 0, rowEnd = 0;
  if (!setUpQuad(s, t, r, src, p, m, rowBegin, rowEnd)) return;

  if (tryCopyRows(s, rowBegin, rowEnd, m, r, src, p, shape)) return;
  // At exactly one texel a pixel, flipped or not, nearest sampling is used even if smoothing was
  // asked for: the picture stays sharp when it sits at a fraction of a pixel.
  bool unscaled = m.dvdx == 0.0 && m.dudy == 0.0 && std::abs(m.dudx) == 1.0 && std::abs(m.dvdy) == 1.0;
  if (tryOverOpaqueSurface(s, rowBegin, rowEnd, m, r, src, p, shape, src.nearest || unscaled)) return;
  if (tryOverSurface(s, rowBegin, rowEnd, m, r, src, p, shape, src.nearest || unscaled)) return;

  if (src.coverage) {
    fillWithBlend(s, rowBegin, rowEnd, m, r, CoverageSampler{src.coverage, src.covWidth, src.covHeight, p},
                  shape, p.blend);
  } else if (src.image) {
    // Pictures get here when a clip, a shape, another blend or smoothing kept the fast paths from
    // taking them.
    if (src.nearest || unscaled) {
      fillWithBlend(s, rowBegin, rowEnd, m, r, NearestSampler{&src, p}, shape, p.blend);
    } else if (src.opaque) {
      fillWithBlend(s, rowBegin, rowEnd, m, r, OpaqueBilinearSampler{&src, p}, shape, p.blend);
    } else {
      fillWithBlend(s, rowBegin, rowEnd, m, r, BilinearSampler{&src, p}, shape, p.blend);
    }
  } else {
    fillWithBlend(s, rowBegin, rowEnd, m, r, SolidSampler{{p.r, p.g, p.b, p.a}}, shape, p.blend);
  }
}

// Estimates where a quad lands without drawing it: bounds may be larger than the pixels touched,
// interior may be smaller than those fully covered. Both are empty for a quad with no area or a
// collapsed transform.
QuadBoxes quadBoxes(const Surface& s, const AffineTransform& t, const Rect& r, bool wantInterior) {
  if (!(r.size.width > 0) || !(r.size.height > 0)) return {};
  double det = double(t.a) * t.d - double(t.b) * t.c;
  if (!std::isfinite(det) || std::abs(det) < 1e-9) return {};
  const double xs[2] = {r.getMinX(), r.getMaxX()}, ys[2] = {r.getMinY(), r.getMaxY()};
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (double u : xs)
    for (double v : ys) {
      double x = double(t.a) * u + double(t.c) * v + t.tx, y = double(t.b) * u + double(t.d) * v + t.ty;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  // Far off the surface (or not finite): nothing to draw.
  if (!(x1 > -1.0) || !(y1 > -1.0) || !(x0 < double(s.width) + 1) || !(y0 < double(s.height) + 1)) return {};
  // Brings distant corners close to the surface before they become integers, while leaving them
  // far enough outside that the margins below still reach its edges.
  x0 = std::max(x0, -2.0), y0 = std::max(y0, -2.0);
  x1 = std::min(x1, double(s.width) + 2), y1 = std::min(y1, double(s.height) + 2);
  QuadBoxes boxes;
  // A pixel of margin is added on each side. An extent from 2.3 to 7.6 gives bounds of 1 to 9, and
  // an interior of 3 to 7.
  boxes.bounds = PixelBox{clampToInt(floorOf(x0) - 1, 0, s.width), clampToInt(floorOf(y0) - 1, 0, s.height),
                          clampToInt(ceilOf(x1) + 1, 0, s.width), clampToInt(ceilOf(y1) + 1, 0, s.height)};
  if (boxes.bounds.empty()) return {};
  // Only an unturned, unskewed quad fills its box, so for others the interior stays empty; this
  // includes quarter turns.
  if (wantInterior && t.b == 0.0f && t.c == 0.0f) {
    // Pixels whose centres lie half a pixel or more inside every edge.
    boxes.interior = PixelBox{clampToInt(ceilOf(x0), 0, s.width), clampToInt(ceilOf(y0), 0, s.height),
                              clampToInt(floorOf(x1), 0, s.width), clampToInt(floorOf(y1), 0, s.height)};
    if (boxes.interior.empty()) boxes.interior = {};
  }
  return boxes;
}

// Overwrites a rectangle without blending, alpha included. It is cut to the surface's size only:
// the surface's own box and clip are not consulted.
void fillBox(Surface& s, const PixelBox& box, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  PixelBox inside = box.intersect(PixelBox{0, 0, s.width, s.height});
  if (inside.empty() || !s.rgba) return;
  const uint8_t px[4] = {r, g, b, a};
  uint8_t* first = s.rgba + (size_t(inside.y0) * s.width + inside.x0) * 4;
  for (int x = 0; x < inside.x1 - inside.x0; ++x) std::memcpy(first + size_t(x) * 4, px, 4);
  const size_t bytes = size_t(inside.x1 - inside.x0) * 4, stride = size_t(s.width) * 4;
  // The first row was filled pixel by pixel and serves as the pattern for the rest.
  for (int y = inside.y0 + 1; y < inside.y1; ++y) std::memcpy(first + size_t(y - inside.y0) * stride, first, bytes);
}

void compositeOver(Image& dst, const Image& src, uint8_t opacity, int rowBegin, int rowEnd) {
  // Pixels are paired by index, so images of different sizes are left alone.
  if (dst.width != src.width || dst.height != src.height) return;
  // A negative end, or one past the image, means down to the last row. It is settled first because
  // the start is then clamped against it.
  if (rowEnd < 0 || rowEnd > dst.height) rowEnd = dst.height;
  rowBegin = std::clamp(rowBegin, 0, rowEnd);
  size_t end = size_t(rowEnd) * dst.width;
  for (size_t i = size_t(rowBegin) * dst.width; i < end; ++i) {
    const uint8_t* s = &src.rgba[i * 4];
    writeOver(&dst.rgba[i * 4], {s[0], s[1], s[2], mul8(s[3], opacity)});
  }
}

// Turns the picture upside down in place, swapping rows from the outside in through a one-row
// buffer. With five rows, 0 and 4 then 1 and 3 change places, and the middle one stays.
void flipRows(Image& image) {
  if (image.empty()) return;
  size_t stride = size_t(image.width) * 4;
  std::vector<uint8_t> tmp(stride);
  for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
    std::memcpy(tmp.data(), image.pixel(0, top), stride);
    std::memcpy(image.pixel(0, top), image.pixel(0, bottom), stride);
    std::memcpy(image.pixel(0, bottom), tmp.data(), stride);
  }
}

}  // namespace engine::raster
