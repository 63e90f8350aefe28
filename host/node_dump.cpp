/*
 * Turns a node tree into text events, one per node, a parent before its children. dumpTree starts
 * dumpNode at depth 0; dumpNode emits the line built by describeNode and calls itself for each
 * child one level deeper. describeNode passes a Namer to the node's accept, reads back the kind,
 * name and extra text it collected, and adds the node's own placement and look.
 */
#include "node_dump.h"

#include <cstdio>

#include "engine/engine.h"

namespace host {

namespace {

// %g keeps six significant digits and drops trailing zeros: 512.0 becomes 512, 0.5 stays 0.5.
// Since -0.0 == 0.0 holds, negative zero takes the branch that prints plain 0.
std::string num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", double(v) == 0.0 ? 0.0 : double(v));  // no "-0"
  return buf;
}

std::string quoted(const std::string& s) { return engine::EventStream::quote(s); }

// A missing texture is written as a quoted empty name, so the field keeps its place in the line.
std::string textureName(const engine::Texture2D* texture) {
  return quoted(texture ? texture->getName() : "");
}

// Names each node by its kind and what it shows: the image for pictures, the class otherwise.
class Namer : public engine::NodeVisitor {
 public:
  std::string kind, name, extra;

  void visit(engine::Node& n) override { set("Node", n.getClassName()); }
  void visit(engine::Layer& n) override { set("Layer", n.getClassName()); }
  void visit(engine::LayerColor& n) override { set("LayerColor", n.getClassName()); }
  void visit(engine::Scene& n) override { set("Scene", n.getClassName()); }
  void visit(engine::Sprite& n) override { set("Sprite", textureName(n.getTexture())); }
  void visit(engine::Label& n) override {
    set("Label", n.getClassName());
    // The extra text goes last, after z, so the fields before it keep the same order for every
    // kind.
    extra = " text=" + quoted(n.getString());
  }
  void visit(engine::Button& n) override {
    set("Button", textureName(n.getRendererNormal() ? n.getRendererNormal()->getTexture() : nullptr));
  }
  void visit(engine::ProgressTimer& n) override {
    set("ProgressTimer", textureName(n.getSprite() ? n.getSprite()->getTexture() : nullptr));
    extra = " pct=" + num(n.getPercentage());
  }
  void visit(engine::DrawNode& n) override { set("DrawNode", n.getClassName()); }
  void visit(engine::ClippingNode& n) override { set("ClippingNode", n.getClassName()); }
  void visit(engine::RenderTexture& n) override { set("RenderTexture", n.getClassName()); }
  void visit(engine::ParticleSystem& n) override { set("Particles", quoted(n.getFile())); }
  void visit(engine::SkeletonNode& n) override { set("Skeleton", quoted(n.getFile())); }

 private:
  // Leaves extra untouched; that works because describeNode makes a new Namer for each node, so a
  // label's text cannot carry over to the next one.
  void set(const char* k, std::string n) {
    kind = k;
    name = std::move(n);
  }
};

void dumpNode(engine::Node& node, int depth) {
  engine::EventStream::instance().emit("node", describeNode(node, depth));
  // In the order held, without sorting: a dump must not change what the game sees.
  const auto children = node.getChildren();
  for (engine::Node* child : children) dumpNode(*child, depth + 1);
}

}  // namespace

std::string describeNode(engine::Node& node, int depth) {
  Namer namer;
  node.accept(namer);
  const engine::Vec2 p = node.getPosition();
  return std::to_string(depth) + " " + namer.kind + " " + namer.name + " pos=" + num(p.x) + "," +
         num(p.y) + " scale=" + num(node.getScaleX()) + "," + num(node.getScaleY()) +
         " rot=" + num(node.getRotation()) + " op=" + std::to_string(node.getOpacity()) +
         " vis=" + (node.isVisible() ? "1" : "0") + " z=" + std::to_string(node.getLocalZOrder()) +
         namer.extra;
}

void dumpTree(engine::Node& root) { dumpNode(root, 0); }

}  // namespace host
