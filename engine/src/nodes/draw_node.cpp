/*
 * Collects segments, dots and polygons in three lists and hands itself to a visitor through
 * accept. Shapes pile up until clear empties the lists, and each edit is noted as a drawing change
 * of this node.
 */
#include "engine/draw_node.h"

#include "engine/visitor.h"

namespace engine {

DrawNode* DrawNode::create() {
  auto* node = new DrawNode();
  node->init();
  node->autorelease();
  return node;
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
  segments_.push_back(Segment{from, to, radius, color});
  noteDrawingChange(this);
}

void DrawNode::drawDot(const Vec2& center, float radius, const Color4F& color) {
  dots_.push_back(Dot{center, radius, color});
  noteDrawingChange(this);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
  // The two points are opposite corners: (0,0) and (4,2) give the polygon (0,0), (4,0), (4,2),
  // (0,2), with a border of width 0.
  drawPolygon({origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)},
              color, 0.0f, color);
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
  polygons_.push_back(Polygon{points, fill, borderWidth, border});
  noteDrawingChange(this);
}

void DrawNode::clear() {
  segments_.clear();
  dots_.clear();
  polygons_.clear();
  noteDrawingChange(this);
}

void DrawNode::accept(NodeVisitor& visitor) { visitor.visit(*this); }

}  // namespace engine
