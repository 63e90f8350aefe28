#pragma once
#include "engine/node.h"

namespace engine {

// Draws its children only where the stencil node's pixels pass the alpha threshold (or only where
// they do not, when inverted). The stencil is drawn in this node's space; it may also sit elsewhere
// in the graph.
class ClippingNode : public Node {
 public:
  static ClippingNode* create();
  static ClippingNode* create(Node* stencil);
  bool init(Node* stencil);

  void setStencil(Node* stencil);
  Node* getStencil() const { return stencil_.get(); }
  void setAlphaThreshold(float threshold) {
    alphaThreshold_ = threshold;
    noteDrawingChange(this);
  }
  float getAlphaThreshold() const { return alphaThreshold_; }
  void setInverted(bool inverted) {
    inverted_ = inverted;
    noteDrawingChange(this);
  }
  bool isInverted() const { return inverted_; }

  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  void accept(NodeVisitor& visitor) override;

 protected:
  ClippingNode();
  ~ClippingNode() override;

 private:
  RefPtr<Node> stencil_;
  float alphaThreshold_ = 1.0f;
  bool inverted_ = false;
};

}  // namespace engine
