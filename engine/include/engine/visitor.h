/*
 * Splits per-kind work from the node classes through an overloaded visit(), picked by the static
 * type of the reference passed in. A visitor must supply the pure Node overload and may override
 * the others.
 */
#pragma once
// One entry point per node kind, for the renderer and the trace's node dump.
namespace engine {

class Node;
class Layer;
class LayerColor;
class Scene;
class Sprite;
class Label;
class Button;
class ProgressTimer;
class DrawNode;
class ClippingNode;
class RenderTexture;
class ParticleSystem;
class SkeletonNode;

class NodeVisitor {
 public:
  virtual ~NodeVisitor() = default;
  // Overriding one overload in a subclass hides its siblings by name unless a using-declaration
  // brings them back.
  virtual void visit(Node& node) = 0;
  virtual void visit(Layer& node);
  virtual void visit(LayerColor& node);
  virtual void visit(Scene& node);
  virtual void visit(Sprite& node);
  virtual void visit(Label& node);
  virtual void visit(Button& node);
  virtual void visit(ProgressTimer& node);
  virtual void visit(DrawNode& node);
  virtual void visit(ClippingNode& node);
  virtual void visit(RenderTexture& node);
  virtual void visit(ParticleSystem& node);
  virtual void visit(SkeletonNode& node);
};

}  // namespace engine
