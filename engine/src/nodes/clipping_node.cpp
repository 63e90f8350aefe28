/*
 * Holds a stencil node apart from the child list and passes life-cycle calls on to it. A stencil
 * without a parent gets onEnter, onExit and cleanup from here, while one that sits in the graph is
 * left to its own parent.
 */
#include "engine/clipping_node.h"

#include "engine/visitor.h"

namespace engine {

ClippingNode::ClippingNode() = default;
ClippingNode::~ClippingNode() = default;

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
  auto* node = new ClippingNode();
  node->init(stencil);
  node->autorelease();
  return node;
}

bool ClippingNode::init(Node* stencil) {
  setStencil(stencil);
  return true;
}

namespace {
// A stencil that sits nowhere else in the graph lives and pauses with its clipping node.
bool ownsLifeCycle(const Node* stencil) { return stencil && !stencil->getParent(); }
}  // namespace

void ClippingNode::setStencil(Node* stencil) {
  if (stencil_.get() == stencil) return;
  // The old stencil must exit before the assignment below, which may drop the last reference to
  // it.
  if (isRunning() && ownsLifeCycle(stencil_.get()) && stencil_->isRunning()) stencil_->onExit();
  stencil_ = RefPtr<Node>(stencil);
  noteDrawingChange(this);
  if (isRunning() && ownsLifeCycle(stencil)) stencil->onEnter();
}

void ClippingNode::onEnter() {
  Node::onEnter();
  // The isRunning test keeps a stencil that is already running from being entered twice.
  if (ownsLifeCycle(stencil_.get()) && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onExit() {
  if (ownsLifeCycle(stencil_.get()) && stencil_->isRunning()) stencil_->onExit();
  Node::onExit();
}

void ClippingNode::cleanup() {
  if (ownsLifeCycle(stencil_.get())) stencil_->cleanup();
  Node::cleanup();
}

void ClippingNode::accept(NodeVisitor& visitor) { visitor.visit(*this); }

}  // namespace engine
