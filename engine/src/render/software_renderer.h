#pragma once
// The software renderer: walks the scene graph and rasterises every node kind into the frame
// buffer (at the frame size, design resolution stretched to fit) or into a render texture.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets.h"
#include "engine/director.h"
#include "engine/render_backend.h"
#include "engine/visitor.h"
#include "render/raster.h"

namespace engine::render {

class SoftwareRenderer final : public RenderBackend, private NodeVisitor {
 public:
  void drawFrame() override;
  void drawInto(RenderTexture& target, Node& node) override;
  void clear(RenderTexture& target, const Color4F& color) override;
  const Image& frame() const override { return frame_; }

  // Draws one scene alone into an image of the frame size (used by transitions and tests).
  void drawScene(Scene* scene, Image& into);
  // Drops cached placeholder cards (they are rebuilt on demand).
  void clearCaches() {
    cardByTexture_.clear();
    cards_.clear();
    cardBytes_ = 0;
  }
  // Bytes of cards kept before the cache starts over.
  void setCardBudget(size_t bytes) { cardBudget_ = bytes; }
  static constexpr size_t kDefaultCardBudget = size_t(192) << 20;

 private:
  struct Deferred {
    float globalZ;
    size_t order;
    Node* node;
    AffineTransform parentToSurface;
  };
  // Where the current walk draws: the surface, the mapping from world space into it, the clip.
  struct Target {
    raster::Surface surface;
    Texture2D* texture = nullptr;  // the render texture being drawn, if any
    std::vector<std::vector<uint8_t>> clips;
    std::vector<Deferred> deferred;
    bool deferring = true;
  };

  void walk(Target& target, Node& root, const AffineTransform& parentToSurface);
  void drawTree(Node& node, const AffineTransform& parentToSurface);
  void drawChildren(Node& node, bool negativeZ);
  void drawSceneInto(Scene* scene, Image& into);
  void drawTransition(const Director::TransitionState& state);

  // NodeVisitor: each kind draws itself between its negative-z and other children.
  void visit(Node& node) override;
  void visit(Layer& node) override;
  void visit(LayerColor& node) override;
  void visit(Scene& node) override;
  void visit(Sprite& node) override;
  void visit(Label& node) override;
  void visit(Button& node) override;
  void visit(ProgressTimer& node) override;
  void visit(DrawNode& node) override;
  void visit(ClippingNode& node) override;
  void visit(RenderTexture& node) override;
  void visit(ParticleSystem& node) override;
  void visit(SkeletonNode& node) override;

  template <class DrawOwn>
  void withChildren(Node& node, DrawOwn&& drawOwn);

  void drawTexture(Texture2D* texture, const AffineTransform& nodeToSurface, const Size& content,
                   bool flipX, bool flipY, const raster::Paint& paint, const Rect* uvBar = nullptr,
                   const raster::Shape* shape = nullptr);
  void drawLetters(Label& label, const AffineTransform& labelToSurface);
  void drawGlyph(const Label& label, size_t index, const AffineTransform& toSurface, const Rect& cell,
                 const raster::Paint& paint);
  void drawCardText(const std::string& key, const std::string& text, const AffineTransform& toSurface,
                    const Rect& rect, uint8_t opacity);
  // `nameScale`: how large a placeholder's pixels show (see makeCard).
  const Image* imageFor(Texture2D* texture, bool& opaque, float nameScale = 1.0f);
  const Image& card(const std::string& key, const std::string& text, int width, int height,
                    CardLook look = CardLook::Plain, float nameScale = 1.0f);
  void pushClip(ClippingNode& node);
  void popClip();
  // The paint for a colour and opacity; while a stencil is drawn every paint marks the mask.
  raster::Paint paint(Color3B color, uint8_t alpha, raster::Blend blend = raster::Blend::Over) const;

  Image frame_;
  Image scratch_;
  Target* target_ = nullptr;
  AffineTransform current_;  // the node being visited: its space to the surface
  bool marking_ = false;     // drawing a clipping node's stencil
  std::unordered_map<std::string, Image> cards_;
  struct CardMemo {
    std::string name;
    int width = 0, height = 0;
    const Image* card = nullptr;
    bool translucent = false;
    float nameScale = 1.0f;
  };
  std::unordered_map<const Texture2D*, CardMemo> cardByTexture_;
  size_t cardBytes_ = 0;
  size_t cardBudget_ = kDefaultCardBudget;
};

SoftwareRenderer& softwareRenderer();

}  // namespace engine::render
