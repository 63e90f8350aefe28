/*
 * Supplies the fallback for each node kind: the overload casts the node to a base kind and calls
 * visit again. The cast picks the next overload; without it the call would choose the same one and
 * recurse without end. A visitor that handles only some kinds gets the others through this chain.
 */
#include "engine/visitor.h"

#include "engine/clipping_node.h"
#include "engine/draw_node.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/particles.h"
#include "engine/progress_timer.h"
#include "engine/render_texture.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "engine/widgets.h"

namespace engine {

// Every kind falls back to the kind it extends, down to Node.
void NodeVisitor::visit(Layer& node) { visit(static_cast<Node&>(node)); }
// Goes by way of Layer, not straight to Node, so a visitor that handles Layer also receives a
// LayerColor.
void NodeVisitor::visit(LayerColor& node) { visit(static_cast<Layer&>(node)); }
void NodeVisitor::visit(Scene& node) { visit(static_cast<Node&>(node)); }
void NodeVisitor::visit(Sprite& node) { visit(static_cast<Node&>(node)); }
void NodeVisitor::visit(Label& node) { visit(static_cast<Node&>(node)); }
void NodeVisitor::visit(Button& node) { visit(static_cast<Node&>(node)); }
void NodeVisitor::visit(ProgressTimer& node) { visit(static_cast<Node&>(node)); }
void NodeVisitor::visit(DrawNode& node) { visit(static_cast<Node&>(node)); }
void NodeVisitor::visit(ClippingNode& node) { visit(static_cast<Node&>(node)); }
void NodeVisitor::visit(RenderTexture& node) { visit(static_cast<Node&>(node)); }
void NodeVisitor::visit(ParticleSystem& node) { visit(static_cast<Node&>(node)); }
void NodeVisitor::visit(SkeletonNode& node) { visit(static_cast<Node&>(node)); }

}  // namespace engine
