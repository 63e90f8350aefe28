/*
 * Records shapes as plain data in three lists, one per kind, that other code reads back through
 * const accessors; the order of calls across different kinds is not kept.
 */
#pragma once
#include <vector>

#include "engine/node.h"

namespace engine {

// Immediate shapes kept until clear(): segments with round ends, dots, filled polygons.
class DrawNode : public Node {
 public:
  struct Segment { Vec2 from, to; float radius; Color4F color; };
  struct Dot { Vec2 center; float radius; Color4F color; };
  // Holds its own copy of the points, so the caller's vector need not outlive the draw call.
  struct Polygon { std::vector<Vec2> points; Color4F fill; float borderWidth; Color4F border; };

  static DrawNode* create();
  void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
  void drawDot(const Vec2& center, float radius, const Color4F& color);
  void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
  void drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                   const Color4F& border);
  void clear();

  // A reference to the live list, not a snapshot: adding shapes or clearing can invalidate
  // iterators and element references taken from it.
  const std::vector<Segment>& segments() const { return segments_; }
  const std::vector<Dot>& dots() const { return dots_; }
  const std::vector<Polygon>& polygons() const { return polygons_; }
  void accept(NodeVisitor& visitor) override;

 private:
  std::vector<Segment> segments_;
  std::vector<Dot> dots_;
  std::vector<Polygon> polygons_;
};

}  // namespace engine
