#include "render/software_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/draw_node.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/progress_timer.h"
#include "engine/render_texture.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "engine/widgets.h"
#include "render/placeholder_card.h"
#include "text/fonts.h"

namespace engine::render {
namespace {

uint8_t mulByte(uint32_t a, uint32_t b) { return uint8_t((a * (b + 1)) >> 8); }

uint8_t unitToByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

bool finite(const AffineTransform& t) {
  return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
         std::isfinite(t.tx) && std::isfinite(t.ty);
}

raster::Blend toRaster(Sprite::Blend b) {
  switch (b) {
    case Sprite::Blend::OneZero: return raster::Blend::Replace;
    case Sprite::Blend::DstAlphaZero: return raster::Blend::DstAlphaMul;
    case Sprite::Blend::Additive: return raster::Blend::Add;
    case Sprite::Blend::Normal:
    case Sprite::Blend::OneMinusSrcAlpha: break;
  }
  return raster::Blend::Over;
}

// How large a placeholder card's pixels show on the surface (1 at full size or more), rounded up
// to a quarter octave: its name is sized to read there, and a squash or a zoom remakes the card
// only now and then.
float cardNameScale(const Texture2D& tex, const AffineTransform& nodeToSurface, const Size& content) {
  if (!tex.isPlaceholder() || tex.getPixelsWide() <= 0 || tex.getPixelsHigh() <= 0) return 1.0f;
  const float sx = std::hypot(nodeToSurface.a, nodeToSurface.b) * content.width / float(tex.getPixelsWide());
  const float sy = std::hypot(nodeToSurface.c, nodeToSurface.d) * content.height / float(tex.getPixelsHigh());
  const float shown = std::min(sx, sy);
  if (!(shown < 1.0f)) return 1.0f;
  if (!(shown > 1.0f / 16)) return 1.0f / 16;
  return std::exp2(std::ceil(std::log2(shown) * 4.0f) / 4.0f);
}

// A source (texel) rectangle of iw x ih shown over a node rectangle of w x h, y up in the node.
AffineTransform texelsToNode(float iw, float ih, float w, float h, bool flipX, bool flipY) {
  AffineTransform t;
  t.a = (flipX ? -1.0f : 1.0f) * w / iw;
  t.d = (flipY ? 1.0f : -1.0f) * h / ih;
  t.tx = flipX ? w : 0.0f;
  t.ty = flipY ? 0.0f : h;
  return t;
}

void allocate(Image& img, int w, int h) {
  if (img.width == w && img.height == h && img.rgba.size() == size_t(w) * h * 4) return;
  img.width = w;
  img.height = h;
  img.rgba.assign(size_t(w) * h * 4, 0);
}

void fillImage(Image& img, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  if (a == 0) r = g = b = 0;
  const uint8_t px[4] = {r, g, b, a};
  uint32_t packed;
  std::memcpy(&packed, px, 4);
  size_t n = img.rgba.size() / 4;
  std::vector<uint32_t> row(size_t(std::max(img.width, 1)), packed);
  for (size_t i = 0; i < n; i += row.size())
    std::memcpy(&img.rgba[i * 4], row.data(), std::min(row.size(), n - i) * 4);
}

// The 3-D turns, seen from the front: a tilt about the x axis squeezes the node's height about its
// anchor, a turn about the vertical axis its width.
AffineTransform tiltOf(const Node& node) {
  float tilt = node.getRotationX3D(), turn = node.getRotationY3D();
  if (tilt == 0.0f && turn == 0.0f) return AffineTransform();
  auto squeezeOf = [](float degrees) { return std::cos(degrees * std::numbers::pi_v<float> / 180.0f); };
  float sx = squeezeOf(turn), sy = squeezeOf(tilt);
  float anchorX = node.getAnchorPoint().x * node.getContentSize().width;
  float anchorY = node.getAnchorPoint().y * node.getContentSize().height;
  return AffineTransform{sx, 0, 0, sy, anchorX * (1.0f - sx), anchorY * (1.0f - sy)};
}

std::string baseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// ---- frame ----

void SoftwareRenderer::drawFrame() {
  Director& director = Director::instance();
  Size fs = director.getFrameSize();
  int w = std::clamp(int(fs.width), 1, kMaxFrameSide), h = std::clamp(int(fs.height), 1, kMaxFrameSide);
  allocate(frame_, w, h);
  const Director::TransitionState* ts = director.transitionState();
  if (ts && ts->transition.kind != Transition::Kind::NONE && ts->incoming) {
    drawTransition(*ts);
  } else {
    drawSceneInto(director.getRunningScene(), frame_);
  }
}

void SoftwareRenderer::drawScene(Scene* scene, Image& into) {
  Size fs = Director::instance().getFrameSize();
  allocate(into, std::clamp(int(fs.width), 1, kMaxFrameSide), std::clamp(int(fs.height), 1, kMaxFrameSide));
  drawSceneInto(scene, into);
}

void SoftwareRenderer::drawSceneInto(Scene* scene, Image& into) {
  fillImage(into, 0, 0, 0, 255);
  if (!scene) return;
  Size win = Director::instance().getWinSize();
  if (!(win.width > 0) || !(win.height > 0)) return;
  // Exact fit: the design area stretched over the frame, y up.
  AffineTransform designToFrame;
  designToFrame.a = float(into.width) / win.width;
  designToFrame.d = -float(into.height) / win.height;
  designToFrame.ty = float(into.height);
  Target target;
  target.surface = raster::Surface::of(into);
  target.surface.opaque = true;
  walk(target, *scene, designToFrame);
}

void SoftwareRenderer::drawTransition(const Director::TransitionState& ts) {
  float p = std::clamp(ts.progress, 0.0f, 1.0f);
  switch (ts.transition.kind) {
    case Transition::Kind::FADE: {
      // Out to the colour in the first half, in from it in the second.
      drawSceneInto(p < 0.5f ? ts.outgoing : ts.incoming, frame_);
      float cover = p < 0.5f ? p * 2.0f : (1.0f - p) * 2.0f;
      raster::Surface s = raster::Surface::of(frame_);
      Color3B c = ts.transition.color;
      raster::Paint paint{c.r, c.g, c.b, unitToByte(cover), raster::Blend::Over};
      raster::drawQuad(s, AffineTransform::identity(), Rect(0, 0, float(frame_.width), float(frame_.height)),
                       raster::Source(), paint);
      break;
    }
    case Transition::Kind::CROSS_FADE:
      drawSceneInto(ts.outgoing, frame_);
      drawScene(ts.incoming, scratch_);
      raster::compositeOver(frame_, scratch_, unitToByte(p));
      break;
    case Transition::Kind::FADE_DOWN: {
      // The outgoing scene fades out in rows of tiles, the top row first.
      constexpr int kRows = 12;
      drawSceneInto(ts.incoming, frame_);
      drawScene(ts.outgoing, scratch_);
      for (int row = 0; row < kRows; ++row) {
        float start = 0.5f * float(row) / float(kRows - 1);
        float gone = std::clamp((p - start) / 0.5f, 0.0f, 1.0f);
        raster::compositeOver(frame_, scratch_, unitToByte(1.0f - gone), frame_.height * row / kRows,
                              frame_.height * (row + 1) / kRows);
      }
      break;
    }
    case Transition::Kind::NONE:
      drawSceneInto(ts.incoming, frame_);
      break;
  }
}

// ---- render textures ----

void SoftwareRenderer::drawInto(RenderTexture& rt, Node& node) {
  Texture2D* tex = rt.getTexture();
  if (!tex || tex->getPixelsWide() <= 0 || tex->getPixelsHigh() <= 0) return;
  Image& img = tex->mutableImage();
  allocate(img, tex->getPixelsWide(), tex->getPixelsHigh());
  Target target;
  target.surface = raster::Surface::of(img);
  target.texture = tex;
  // Design units land 1:1 on the texture's pixels, rows bottom-up: world space is the surface space.
  AffineTransform parent = node.getParent() ? node.getParent()->getNodeToWorldTransform() : AffineTransform();
  walk(target, node, parent);
  tex->touch();
}

void SoftwareRenderer::clear(RenderTexture& rt, const Color4F& c) {
  Texture2D* tex = rt.getTexture();
  if (!tex || tex->getPixelsWide() <= 0 || tex->getPixelsHigh() <= 0) return;
  Image& img = tex->mutableImage();
  allocate(img, tex->getPixelsWide(), tex->getPixelsHigh());
  fillImage(img, unitToByte(c.r), unitToByte(c.g), unitToByte(c.b), unitToByte(c.a));
  tex->touch();
}

// ---- the walk ----

void SoftwareRenderer::walk(Target& target, Node& root, const AffineTransform& parentToSurface) {
  Target* outer = target_;
  AffineTransform outerCurrent = current_;
  target_ = &target;
  drawTree(root, parentToSurface);
  // Nodes with a positive global z draw after everything else, lowest first, in walk order.
  target.deferring = false;
  std::stable_sort(target.deferred.begin(), target.deferred.end(),
                   [](const Deferred& a, const Deferred& b) { return a.globalZ < b.globalZ; });
  target.surface.clip = nullptr;
  for (const Deferred& d : target.deferred) drawTree(*d.node, d.parentToSurface);
  target_ = outer;
  current_ = outerCurrent;
}

void SoftwareRenderer::drawTree(Node& node, const AffineTransform& parentToSurface) {
  if (!node.isVisible()) return;
  if (target_->deferring && !marking_ && node.getGlobalZOrder() > 0.0f) {
    target_->deferred.push_back({node.getGlobalZOrder(), target_->deferred.size(), &node, parentToSurface});
    return;
  }
  AffineTransform m = tiltOf(node).then(node.getNodeToParentTransform()).then(parentToSurface);
  if (!finite(m)) return;
  AffineTransform saved = current_;
  current_ = m;
  node.sortAllChildren();
  node.accept(*this);
  current_ = saved;
}

template <class DrawOwn>
void SoftwareRenderer::withChildren(Node& node, DrawOwn&& drawOwn) {
  AffineTransform m = current_;
  const std::vector<Node*>& children = node.getChildren();
  size_t i = 0;
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) drawTree(*children[i], m);
  current_ = m;
  drawOwn();
  for (; i < children.size(); ++i) drawTree(*children[i], m);
  current_ = m;
}

raster::Paint SoftwareRenderer::paint(Color3B c, uint8_t alpha, raster::Blend blend) const {
  return raster::Paint{c.r, c.g, c.b, alpha, marking_ ? raster::Blend::Mark : blend};
}

// ---- node kinds ----

void SoftwareRenderer::visit(Node& node) { withChildren(node, [] {}); }
void SoftwareRenderer::visit(Layer& node) { withChildren(node, [] {}); }
void SoftwareRenderer::visit(Scene& node) { withChildren(node, [] {}); }
void SoftwareRenderer::visit(Button& node) { withChildren(node, [] {}); }

void SoftwareRenderer::visit(LayerColor& node) {
  withChildren(node, [&] {
    const Size& size = node.getContentSize();
    raster::drawQuad(target_->surface, current_, Rect(0, 0, size.width, size.height), raster::Source(),
                     paint(node.getColor(), node.getDisplayedOpacity()));
  });
}

void SoftwareRenderer::visit(Sprite& node) {
  withChildren(node, [&] {
    Texture2D* tex = node.getTexture();
    if (!tex || tex == target_->texture) return;  // a render texture never samples itself
    drawTexture(tex, current_, node.getContentSize(), node.isFlippedX(), node.isFlippedY(),
                paint(node.getColor(), node.getDisplayedOpacity(), toRaster(node.getBlend())));
  });
}

void SoftwareRenderer::visit(RenderTexture& node) { withChildren(node, [] {}); }

void SoftwareRenderer::visit(ProgressTimer& node) {
  withChildren(node, [&] {
    Sprite* sprite = node.getSprite();
    Texture2D* tex = sprite ? sprite->getTexture() : nullptr;
    if (!tex || tex == target_->texture) return;
    bool opaque = false;
    const Image* img = imageFor(tex, opaque);
    if (!img) return;
    float iw = float(img->width), ih = float(img->height);
    float turns = node.getPercentage() / 100.0f;
    bool fx = sprite->isFlippedX(), fy = sprite->isFlippedY();
    raster::Paint p = paint(sprite->getColor(), mulByte(node.getDisplayedOpacity(), sprite->getOpacity()),
                            toRaster(sprite->getBlend()));
    Size content = node.getContentSize();
    if (!(content.width > 0) || !(content.height > 0)) content = sprite->getContentSize();
    if (node.getType() == ProgressTimer::Type::RADIAL) {
      raster::Shape sweep;
      sweep.kind = raster::Shape::Kind::Sweep;
      Vec2 mid = node.getMidpoint();
      sweep.a = Vec2((fx ? 1.0f - mid.x : mid.x) * iw, (fy ? mid.y : 1.0f - mid.y) * ih);
      sweep.sweepTurns = turns;
      sweep.sweepCounterClockwise = node.isReverseDirection() != (fx != fy);
      drawTexture(tex, current_, content, fx, fy, p, nullptr, &sweep);
      return;
    }
    // A bar grows from its midpoint along its change rate; an axis with rate 0 stays whole.
    Vec2 mid = node.getMidpoint(), rate = node.getBarChangeRate();
    auto extent = [turns](float m, float r, float& lo, float& hi) {
      float half = ((1.0f - r) + r * turns) * 0.5f;
      lo = m - half;
      hi = m + half;
      if (lo < 0) { hi -= lo; lo = 0; }
      if (hi > 1) { lo -= hi - 1; hi = 1; }
      lo = std::max(lo, 0.0f);
    };
    float x0, x1, y0, y1;
    extent(mid.x, std::clamp(rate.x, 0.0f, 1.0f), x0, x1);
    extent(mid.y, std::clamp(rate.y, 0.0f, 1.0f), y0, y1);
    Rect uv(fx ? (1 - x1) * iw : x0 * iw, fy ? y0 * ih : (1 - y1) * ih, (x1 - x0) * iw, (y1 - y0) * ih);
    drawTexture(tex, current_, content, fx, fy, p, &uv);
  });
}

void SoftwareRenderer::visit(DrawNode& node) {
  withChildren(node, [&] {
    uint8_t opacity = node.getDisplayedOpacity();
    auto paintOf = [&](const Color4F& c) {
      return paint(Color3B{unitToByte(c.r), unitToByte(c.g), unitToByte(c.b)}, mulByte(opacity, unitToByte(c.a)));
    };
    auto capsule = [&](Vec2 a, Vec2 b, float r, const Color4F& c) {
      if (!(r > 0)) return;
      raster::Shape s;
      s.kind = raster::Shape::Kind::Capsule;
      s.a = a;
      s.b = b;
      s.radius = r;
      Rect box(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::abs(a.x - b.x) + 2 * r,
               std::abs(a.y - b.y) + 2 * r);
      raster::drawQuad(target_->surface, current_, box, raster::Source(), paintOf(c), s);
    };
    for (const DrawNode::Polygon& poly : node.polygons()) {
      if (poly.points.size() < 3) continue;
      Rect box(poly.points[0], Size());
      for (const Vec2& pt : poly.points) box = box.unionWith(Rect(pt, Size()));
      raster::Shape s;
      s.kind = raster::Shape::Kind::Polygon;
      s.polygon = &poly.points;
      raster::drawQuad(target_->surface, current_, box, raster::Source(), paintOf(poly.fill), s);
      if (poly.borderWidth > 0 && poly.border.a > 0)
        for (size_t i = 0; i < poly.points.size(); ++i)
          capsule(poly.points[i], poly.points[(i + 1) % poly.points.size()], poly.borderWidth * 0.5f, poly.border);
    }
    for (const DrawNode::Segment& seg : node.segments()) capsule(seg.from, seg.to, seg.radius, seg.color);
    for (const DrawNode::Dot& dot : node.dots()) capsule(dot.center, dot.center, dot.radius, dot.color);
  });
}

void SoftwareRenderer::visit(ClippingNode& node) {
  // Inside a stencil a clipping node is plain: this also ends a stencil that holds its own clip.
  if (!node.getStencil() || marking_) {
    withChildren(node, [] {});
    return;
  }
  pushClip(node);
  withChildren(node, [] {});
  popClip();
}

void SoftwareRenderer::visit(ParticleSystem& node) {
  withChildren(node, [&] {
    uint8_t opacity = node.getDisplayedOpacity();
    Texture2D* tex = node.getTexture();
    bool textured = tex && !tex->isPlaceholder() && !tex->getImage().empty();
    // A destination factor of ONE (GL 1) is additive light; anything else draws over.
    raster::Blend blend = node.getBlendDestination() == 1 ? raster::Blend::Add : raster::Blend::Over;
    for (const ParticleSystem::Particle& particle : node.particles()) {
      ParticleSystem::Particle pt = particle;
      pt.pos = node.drawPosition(particle);
      float s = pt.size;
      if (!(s > 0)) continue;
      raster::Paint p = paint(Color3B{unitToByte(pt.color.r), unitToByte(pt.color.g), unitToByte(pt.color.b)},
                              mulByte(opacity, unitToByte(pt.color.a)), blend);
      if (textured) {
        AffineTransform at = AffineTransform{1, 0, 0, 1, pt.pos.x - s / 2, pt.pos.y - s / 2}.then(current_);
        drawTexture(tex, at, Size(s, s), false, false, p);
      } else {
        raster::Shape dot;
        dot.kind = raster::Shape::Kind::Disc;
        dot.a = pt.pos;
        dot.radius = s / 2;
        raster::drawQuad(target_->surface, current_, Rect(pt.pos.x - s / 2, pt.pos.y - s / 2, s, s),
                         raster::Source(), p, dot);
      }
    }
  });
}

void SoftwareRenderer::visit(SkeletonNode& node) {
  withChildren(node, [&] {
    // The box comes in the parent's space; the card is drawn in the node's own space so that its
    // size (and its cached picture) does not change while the node scales.
    AffineTransform local = node.getNodeToParentTransform();
    double det = double(local.a) * local.d - double(local.b) * local.c;
    if (std::abs(det) < 1e-9) return;
    Rect box = local.inverted().apply(node.getBoundingBox());
    if (!(box.size.width >= 1) || !(box.size.height >= 1)) box = Rect(-40, -40, 80, 80);
    SkeletonNode::TrackEntry* entry = node.getCurrent(0);
    std::string text = baseName(node.getFile()) + (entry ? " " + entry->animation : std::string());
    drawCardText(node.getFile(), text, current_, box, node.getDisplayedOpacity());
  });
}

void SoftwareRenderer::visit(Label& node) {
  withChildren(node, [&] {
    const TextLayout& layout = node.layout();
    const std::vector<Sprite*>& letters = node.letters();
    Color4B tc = node.getTextColor();
    Color3B nc = node.getColor();
    raster::Paint labelPaint = paint(Color3B{mulByte(tc.r, nc.r), mulByte(tc.g, nc.g), mulByte(tc.b, nc.b)},
                                     mulByte(node.getDisplayedOpacity(), tc.a));
    Node* parent = node.getParent();
    uint8_t above = parent && parent->isCascadeOpacityEnabled() ? parent->getDisplayedOpacity() : 255;
    for (size_t i = 0; i < layout.glyphs.size(); ++i) {
      Sprite* letter = i < letters.size() ? letters[i] : nullptr;
      if (!letter) {
        drawGlyph(node, i, current_, layout.glyphs[i].rect, labelPaint);
        continue;
      }
      // A letter shows at its own opacity and colour, whatever the label's opacity (a fade of the
      // label's own cascading parent still reaches it).
      if (!letter->isVisible()) continue;
      const Rect& cell = layout.glyphs[i].rect;
      Size ls = letter->getContentSize();
      float w = ls.width > 0 ? ls.width : cell.size.width, h = ls.height > 0 ? ls.height : cell.size.height;
      AffineTransform cellToLetter;
      cellToLetter.a = cell.size.width > 0 ? w / cell.size.width : 1.0f;
      cellToLetter.d = cell.size.height > 0 ? h / cell.size.height : 1.0f;
      cellToLetter.tx = -cell.origin.x * cellToLetter.a;
      cellToLetter.ty = -cell.origin.y * cellToLetter.d;
      AffineTransform toSurface = cellToLetter.then(letter->getNodeToParentTransform()).then(current_);
      drawGlyph(node, i, toSurface, cell, paint(letter->getColor(), mulByte(letter->getOpacity(), above)));
    }
  });
}

// ---- drawing helpers ----

void SoftwareRenderer::drawGlyph(const Label& label, size_t index, const AffineTransform& toSurface,
                                 const Rect& cell, const raster::Paint& p) {
  if (p.a == 0 || index >= label.layout().glyphs.size()) return;
  // Glyphs are rasterised near the size they show at (a few steps, so the cache stays small).
  float shown = std::sqrt(std::abs(toSurface.a * toSurface.d - toSurface.b * toSurface.c));
  float step = 1.0f;
  for (float candidate : {0.5f, 0.75f, 1.5f, 2.0f, 3.0f, 4.0f})
    if (std::abs(std::log(shown / candidate)) < std::abs(std::log(shown / step))) step = candidate;
  const text::GlyphBitmap* bm = text::freeType().glyph(label.getFontFile(), label.getFontSize() * step,
                                                       label.layout().glyphs[index].codepoint);
  if (!bm) return;
  float inv = 1.0f / step;
  AffineTransform place{inv, 0, 0, -inv, cell.getMinX() + float(bm->left) * inv, cell.getMaxY() - float(bm->top) * inv};
  raster::Source src;
  src.coverage = bm->coverage.data();
  src.covWidth = bm->width;
  src.covHeight = bm->height;
  raster::drawQuad(target_->surface, place.then(toSurface), Rect(0, 0, float(bm->width), float(bm->height)), src, p);
}

void SoftwareRenderer::drawTexture(Texture2D* tex, const AffineTransform& nodeToSurface, const Size& content,
                                   bool flipX, bool flipY, const raster::Paint& p, const Rect* uvBar,
                                   const raster::Shape* shape) {
  if (!(content.width > 0) || !(content.height > 0)) return;
  bool opaque = false;
  const Image* img = imageFor(tex, opaque, cardNameScale(*tex, nodeToSurface, content));
  if (!img || img->empty()) return;
  float iw = float(img->width), ih = float(img->height);
  raster::Source src;
  src.image = img;
  src.nearest = tex->isNearest() || opaque;  // cards are flat colour: nearest looks the same, costs less
  src.opaque = opaque;
  AffineTransform t = texelsToNode(iw, ih, content.width, content.height, flipX, flipY).then(nodeToSurface);
  raster::drawQuad(target_->surface, t, uvBar ? *uvBar : Rect(0, 0, iw, ih), src, p, shape ? *shape : raster::Shape());
}

void SoftwareRenderer::drawCardText(const std::string& key, const std::string& text, const AffineTransform& toSurface,
                                    const Rect& rect, uint8_t opacity) {
  int w = std::clamp(int(std::ceil(rect.size.width)), 8, 2048), h = std::clamp(int(std::ceil(rect.size.height)), 8, 2048);
  const Image& img = card(key, text, w, h);
  if (img.empty()) return;
  raster::Source src;
  src.image = &img;
  src.opaque = true;
  AffineTransform t{rect.size.width / float(w), 0, 0, -rect.size.height / float(h), rect.getMinX(), rect.getMaxY()};
  raster::drawQuad(target_->surface, t.then(toSurface), Rect(0, 0, float(w), float(h)), src,
                   paint(Color3B::WHITE, opacity));
}

const Image* SoftwareRenderer::imageFor(Texture2D* tex, bool& opaque, float nameScale) {
  if (!tex->isPlaceholder()) {
    opaque = false;
    return &tex->getImage();
  }
  // Most frames show the same textures again: remember each one's card by address, checked
  // against its name and size in case the address was reused.
  auto it = cardByTexture_.find(tex);
  if (it == cardByTexture_.end() || it->second.width != tex->getPixelsWide() ||
      it->second.height != tex->getPixelsHigh() || it->second.name != tex->getName() ||
      it->second.nameScale != nameScale) {
    // card() may start the caches over, so the memo is written after it.
    const CardLook look = AssetCatalogue::instance().cardLook(tex->getName());
    const Image* img =
        &card(tex->getName(), tex->getName(), tex->getPixelsWide(), tex->getPixelsHigh(), look, nameScale);
    it = cardByTexture_
             .insert_or_assign(tex, CardMemo{tex->getName(), tex->getPixelsWide(), tex->getPixelsHigh(), img,
                                             look == CardLook::Translucent, nameScale})
             .first;
  }
  opaque = !it->second.translucent;
  return it->second.card->empty() ? nullptr : it->second.card;
}

const Image& SoftwareRenderer::card(const std::string& key, const std::string& text, int width, int height,
                                    CardLook look, float nameScale) {
  std::string id = key;
  id += '\n';
  id += text;
  id += '\n';
  id += std::to_string(width);
  id += 'x';
  id += std::to_string(height);
  id += char('0' + int(look));
  id += std::to_string(nameScale);
  auto it = cards_.find(id);
  if (it != cards_.end()) return it->second;
  // Full-screen cards are megabytes each: past the budget the cache starts over.
  size_t bytes = size_t(width) * size_t(height) * 4;
  if (cardBytes_ + bytes > cardBudget_) clearCaches();
  cardBytes_ += bytes;
  return cards_.emplace(id, makeCard(key, text, width, height, look, nameScale)).first->second;
}

// ---- clipping ----

void SoftwareRenderer::pushClip(ClippingNode& node) {
  raster::Surface& s = target_->surface;
  std::vector<uint8_t> mask(size_t(s.width) * s.height, 0);
  // The stencil is drawn in the clipping node's space, marking what passes the alpha threshold.
  raster::Surface saved = s;
  bool wasMarking = marking_;
  s.clip = nullptr;
  s.mark = mask.data();
  float threshold = node.getAlphaThreshold();
  s.markAnyCoverage = threshold >= 1.0f;
  s.markThreshold = unitToByte(std::clamp(threshold, 0.0f, 1.0f));
  marking_ = true;
  drawTree(*node.getStencil(), current_);
  marking_ = wasMarking;
  s = saved;
  const uint8_t* outer = s.clip;
  bool inverted = node.isInverted();
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = uint8_t(((mask[i] != 0) != inverted) && (!outer || outer[i]));
  target_->clips.push_back(std::move(mask));
  s.clip = target_->clips.back().data();
}

void SoftwareRenderer::popClip() {
  target_->clips.pop_back();
  target_->surface.clip = target_->clips.empty() ? nullptr : target_->clips.back().data();
}

SoftwareRenderer& softwareRenderer() {
  static SoftwareRenderer renderer;
  return renderer;
}

}  // namespace engine::render

namespace engine {

RenderBackend* defaultRenderBackend() { return &render::softwareRenderer(); }

bool saveScreenshot(const std::string& path) {
  RenderBackend* backend = Director::instance().getRenderBackend();
  if (!backend) backend = defaultRenderBackend();
  backend->drawFrame();
  const Image& frame = backend->frame();
  if (frame.empty()) {
    log("screenshot: nothing drawn for \"%s\"", path.c_str());
    return false;
  }
  return writePng(path, frame);
}

}  // namespace engine
