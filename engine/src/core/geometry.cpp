/*
 * Does the plane geometry for points, rectangles and affine transforms. A transform maps x to a*x
 * + c*y + tx and y to b*x + d*y + ty, and the composing and inverting code relies on that layout.
 * Rectangle tests count the edges as inside, so boxes that merely touch do intersect.
 */
#include "engine/geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};

float Vec2::length() const { return std::sqrt(x * x + y * y); }
float Vec2::distance(Vec2 o) const { return (*this - o).length(); }

bool Rect::containsPoint(Vec2 p) const {
  return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& o) const {
  return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
           o.getMaxY() < getMinY());
}

Rect Rect::unionWith(const Rect& o) const {
  float minX = std::min(getMinX(), o.getMinX());
  float minY = std::min(getMinY(), o.getMinY());
  float maxX = std::max(getMaxX(), o.getMaxX());
  float maxY = std::max(getMaxY(), o.getMaxY());
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

Vec2 AffineTransform::apply(Vec2 p) const {
  return Vec2(a * p.x + c * p.y + tx, b * p.x + d * p.y + ty);
}

Rect AffineTransform::apply(const Rect& r) const {
  // A quarter turn (a=0, b=1, c=-1, d=0) takes the 4x2 box at 0,0 to a 2x4 box at -2,0. At a slant
  // the result is the upright box around the turned corners.
  Vec2 corners[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                     apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec2& p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::then(const AffineTransform& o) const {
  AffineTransform r;
  // This transform acts first, then `o`: scaling by 2 and then shifting by 10 takes 3 to 16, the
  // other order takes it to 26.
  r.a = o.a * a + o.c * b;
  r.b = o.b * a + o.d * b;
  r.c = o.a * c + o.c * d;
  r.d = o.b * c + o.d * d;
  r.tx = o.a * tx + o.c * ty + o.tx;
  r.ty = o.b * tx + o.d * ty + o.ty;
  return r;
}

AffineTransform AffineTransform::inverted() const {
  float det = a * d - b * c;
  if (det == 0.0f || !std::isfinite(det)) {
    // Nothing maps back out of a collapsed transform: every point goes to the origin.
    AffineTransform z;
    z.a = z.b = z.c = z.d = z.tx = z.ty = 0.0f;
    return z;
  }
  float inv = 1.0f / det;
  AffineTransform r;
  // Scale 2 with shift 10 inverts to scale 0.5 with shift -5, which takes 16 back to 3.
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  r.tx = (c * ty - d * tx) * inv;
  r.ty = (b * tx - a * ty) * inv;
  return r;
}

}  // namespace engine
