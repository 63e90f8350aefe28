#include "render/software_renderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <typeinfo>
#include <unordered_set>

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
#include "threads/worker_pool.h"
#include "text/fonts.h"

namespace engine::render {
namespace {

// Side of the tiles in which a picture notes what covers them.
constexpr int kTile = 8;
// Rows drawn together: a band of the frame that stays in the cache while every item draws on it.
constexpr int kBandRows = 64;
// A band is drawn by threads in slices of this many rows (whole tiles, so that no two share one);
// an area of fewer pixels than this is drawn by one thread.
constexpr int kSliceRows = 32;
constexpr int64_t kSharedArea = 128 * 128;
static_assert(kBandRows % kSliceRows == 0 && kSliceRows % kTile == 0);
// Past this many boxes, or this share of the frame, a change is drawn as one box or whole.
constexpr size_t kMaxBoxes = 8;
constexpr double kWholeShare = 0.5;

uint64_t mix(uint64_t digest, uint64_t v) {
  digest = (digest ^ v) * 0x9E3779B97F4A7C15ull;
  return digest ^ (digest >> 31);
}

struct Digest {
  uint64_t value = 0xCBF29CE484222325ull;
  void add(uint64_t v) { value = mix(value, v); }
  void add(float f) { add(uint64_t(std::bit_cast<uint32_t>(f))); }
  void add(float a, float b) { add(uint64_t(std::bit_cast<uint32_t>(a)) | uint64_t(std::bit_cast<uint32_t>(b)) << 32); }
  void add(const std::string& text) { add(uint64_t(std::hash<std::string>{}(text))); }
};

// Equal bit for bit: what was worked out from one gives what is worked out from the other.
bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool sameBits(const AffineTransform& x, const AffineTransform& y) {
  return sameBits(x.a, y.a) && sameBits(x.b, y.b) && sameBits(x.c, y.c) && sameBits(x.d, y.d) &&
         sameBits(x.tx, y.tx) && sameBits(x.ty, y.ty);
}

raster::Surface frameSurface(Image& image) {
  raster::Surface s = raster::Surface::of(image);
  s.opaque = true;
  return s;
}

// Each index whose value (>= 0) belongs to the longest strictly increasing run of values, in order.
std::vector<bool> longestIncreasing(const std::vector<int>& values) {
  std::vector<size_t> tails;  // per run length, the index ending the best run of it
  std::vector<int> before(values.size(), -1);
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i] < 0) continue;
    auto at = std::lower_bound(tails.begin(), tails.end(), values[i],
                               [&](size_t t, int v) { return values[t] < v; });
    if (at != tails.begin()) before[i] = int(*(at - 1));
    if (at == tails.end())
      tails.push_back(i);
    else
      *at = i;
  }
  std::vector<bool> in(values.size(), false);
  for (int i = tails.empty() ? -1 : int(tails.back()); i >= 0; i = before[size_t(i)]) in[size_t(i)] = true;
  return in;
}

// Overlapping boxes become one; many become few; a large share of the frame becomes all of it.
std::vector<raster::PixelBox> mergeBoxes(std::vector<raster::PixelBox> boxes, const raster::PixelBox& whole) {
  std::erase_if(boxes, [](const raster::PixelBox& b) { return b.empty(); });
  if (boxes.size() > 8 * kMaxBoxes) {
    raster::PixelBox all;
    for (const auto& b : boxes) all = all.unite(b);
    boxes = {all};
  }
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < boxes.size() && !merged; ++i)
      for (size_t j = i + 1; j < boxes.size() && !merged; ++j)
        if (boxes[i].intersects(boxes[j])) {
          boxes[i] = boxes[i].unite(boxes[j]);
          boxes.erase(boxes.begin() + std::ptrdiff_t(j));
          merged = true;
        }
  }
  while (boxes.size() > kMaxBoxes) {
    size_t bi = 0, bj = 1;
    int64_t best = INT64_MAX;
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        int64_t growth = boxes[i].unite(boxes[j]).area() - boxes[i].area() - boxes[j].area();
        if (growth < best) best = growth, bi = i, bj = j;
      }
    boxes[bi] = boxes[bi].unite(boxes[bj]);
    boxes.erase(boxes.begin() + std::ptrdiff_t(bj));
  }
  int64_t area = 0;
  for (const auto& b : boxes) area += b.area();
  if (double(area) > kWholeShare * double(whole.area())) boxes = {whole};
  return boxes;
}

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

// Numbers the pictures recorded by every renderer: a node remembers its subtree's place by one.
uint64_t nextRecording() {
  static uint64_t recordings = 0;
  return ++recordings;
}

}  // namespace

// ---- frame ----

void SoftwareRenderer::drawFrame() {
  drawStamps();
  Director& director = Director::instance();
  Size fs = director.getFrameSize();
  int w = std::clamp(int(fs.width), 1, kMaxFrameSide), h = std::clamp(int(fs.height), 1, kMaxFrameSide);
  if (frame_.width != w || frame_.height != h) frameCurrent_ = false;
  allocate(frame_, w, h);
  const raster::PixelBox whole{0, 0, w, h};
  const Director::TransitionState* ts = director.transitionState();
  if (ts && ts->transition.kind != Transition::Kind::NONE && ts->incoming) {
    drawTransition(*ts);
    frameCurrent_ = false;
    noteRedrawn(whole);
    return;
  }
  // Nothing drawable changed since the last frame: the picture stands.
  Scene* scene = director.getRunningScene();
  Size design = director.getWinSize();
  const uint64_t revision = drawingRevision();
  const bool sameScene = frameCurrent_ && scene == shownScene_ && design == shownDesign_;
  if (sameScene && revision == shownRevision_) return;

  raster::Surface surface = frameSurface(frame_);
  std::vector<raster::PixelBox> patched;
  if (sameScene && patchShown(scene, patched)) {
    for (const raster::PixelBox& box : mergeBoxes(std::move(patched), whole)) {
      replay(shown_, surface, box, true);
      noteRedrawn(box);
    }
    shownRevision_ = revision;
    return;
  }
  recordScene(next_, scene, frame_);
  std::vector<raster::PixelBox> boxes{whole};
  if (sameScene) {
    // Where a patch already moved something before another could not be made, too.
    boxes = changedBoxes(shown_.footprints, next_.footprints);
    if (!patched.empty()) {
      boxes.insert(boxes.end(), patched.begin(), patched.end());
      boxes = mergeBoxes(std::move(boxes), whole);
    }
  }
  for (const raster::PixelBox& box : boxes) {
    replay(next_, surface, box, true);
    noteRedrawn(box);
  }
  std::swap(shown_, next_);
  shownScene_ = scene;
  shownDesign_ = design;
  shownRevision_ = revision;
  frameCurrent_ = true;
}

void SoftwareRenderer::drawWholeFrame() {
  frameCurrent_ = false;
  drawFrame();
}

std::vector<RenderBackend::Region> SoftwareRenderer::takeRedrawn() {
  std::vector<Region> regions;
  for (const raster::PixelBox& b : redrawn_) regions.push_back(Region{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
  redrawn_.clear();
  return regions;
}

void SoftwareRenderer::noteRedrawn(const raster::PixelBox& box) {
  const raster::PixelBox whole{0, 0, frame_.width, frame_.height};
  if (box.contains(whole) || (!redrawn_.empty() && redrawn_.front().contains(whole))) {
    redrawn_ = {whole};
    return;
  }
  redrawn_.push_back(box);
  if (redrawn_.size() > 4 * kMaxBoxes) redrawn_ = mergeBoxes(std::move(redrawn_), whole);
}

std::vector<raster::PixelBox> SoftwareRenderer::changedBoxes(const std::vector<Footprint>& before,
                                                             const std::vector<Footprint>& now) const {
  auto same = [](const Footprint& a, const Footprint& b) {
    return a.node == b.node && a.digest == b.digest && a.box == b.box;
  };
  std::vector<raster::PixelBox> boxes;
  const bool aligned = before.size() == now.size() &&
                       std::equal(before.begin(), before.end(), now.begin(),
                                  [](const Footprint& a, const Footprint& b) { return a.node == b.node; });
  if (aligned) {
    for (size_t i = 0; i < now.size(); ++i)
      if (!same(before[i], now[i])) {
        boxes.push_back(before[i].box);
        boxes.push_back(now[i].box);
      }
  } else {
    // Footprints found unchanged, in the longest run that keeps its order, stay; the others are
    // drawn again where they were and where they are.
    std::unordered_map<const Node*, size_t> where;
    for (size_t j = 0; j < before.size(); ++j) where.emplace(before[j].node, j);
    std::vector<int> match(now.size(), -1);
    for (size_t i = 0; i < now.size(); ++i)
      if (auto it = where.find(now[i].node); it != where.end() && same(before[it->second], now[i]))
        match[i] = int(it->second);
    std::vector<bool> kept = longestIncreasing(match), keptBefore(before.size(), false);
    for (size_t i = 0; i < now.size(); ++i) {
      if (kept[i])
        keptBefore[size_t(match[i])] = true;
      else
        boxes.push_back(now[i].box);
    }
    for (size_t j = 0; j < before.size(); ++j)
      if (!keptBefore[j]) boxes.push_back(before[j].box);
  }
  return mergeBoxes(std::move(boxes), raster::PixelBox{0, 0, frame_.width, frame_.height});
}

bool SoftwareRenderer::patchShown(const Scene* scene, std::vector<raster::PixelBox>& boxes) {
  // Only a picture whose every subtree draws from its own nodes alone: a change anywhere else shows
  // as a change of the nodes it is drawn from.
  const Picture& picture = shown_;
  if (!scene || !picture.keepsSubtrees || !picture.indexed || picture.subtrees.empty() ||
      picture.subtrees[0].node != scene || !picture.subtrees[0].reusable)
    return false;
  if (picture.cardGeneration != cardGeneration_ || picture.width != frame_.width ||
      picture.height != frame_.height || picture.fontNames != text::freeType().fontNamesForgotten() ||
      lastUnboundDrawingChange() >= picture.opened || scene->changedItselfSince(picture.opened))
    return false;
  patches_.clear();
  if (!findPatches(*scene, 0)) return false;
  for (const Patch& patch : patches_)
    if (!patchSubtree(*patch.node, patch.record, boxes)) return false;
  // Every change is in the picture now: it holds until the next one.
  shown_.opened = openDrawingRecording();
  return true;
}

// The topmost nodes under `parent` that changed themselves, found through the children that did
// not, each with its record; false when one has none where it should stand, or there are many.
bool SoftwareRenderer::findPatches(const Node& parent, uint32_t record) {
  constexpr size_t kMostPatches = 16;
  const Picture& picture = shown_;
  const uint64_t opened = picture.opened;
  const std::vector<Node*>& children = parent.getChildren();
  const uint32_t end = picture.subtrees[record].lastSubtree;
  uint32_t at = record + 1;
  for (size_t i = 0; i < children.size(); ++i) {
    Node& child = *children[i];
    if (!child.changedSince(opened)) continue;
    // Records stand in the order of the children drawn; one not drawn has none.
    while (at < end && picture.subtrees[at].place < i) at = picture.subtrees[at].lastSubtree;
    if (at >= end || picture.subtrees[at].place != i || picture.subtrees[at].node != &child) return false;
    if (child.changedItselfSince(opened)) {
      if (patches_.size() == kMostPatches) return false;
      patches_.push_back(Patch{&child, at});
    } else if (!findPatches(child, at)) {
      return false;
    }
  }
  return true;
}

// Records the node's subtree again where it was drawn from; when it comes out in the same shape
// (the same nodes, each with as many quads and footprints, in the same places), puts it in.
bool SoftwareRenderer::patchSubtree(Node& node, uint32_t index, std::vector<raster::PixelBox>& boxes) {
  Picture& picture = shown_;
  const Subtree old = picture.subtrees[index];
  place_ = old.place;
  record(patch_, frameSurface(frame_), nullptr, node, old.parentToSurface);
  const size_t subtrees = patch_.subtrees.size();
  if (cardGeneration_ != picture.cardGeneration || subtrees == 0 || subtrees != old.lastSubtree - index ||
      patch_.items.size() != old.lastItem - old.firstItem ||
      patch_.footprints.size() != old.lastFootprint - old.firstFootprint || !patch_.subtrees[0].reusable)
    return false;
  for (size_t j = 0; j < subtrees; ++j) {
    const Subtree& now = patch_.subtrees[j];
    const Subtree& before = picture.subtrees[index + j];
    if (now.node != before.node || now.firstItem + old.firstItem != before.firstItem ||
        now.lastItem + old.firstItem != before.lastItem || now.firstFootprint + old.firstFootprint != before.firstFootprint ||
        now.lastFootprint + old.firstFootprint != before.lastFootprint || now.lastSubtree + index != before.lastSubtree ||
        now.place != before.place || now.behind != before.behind)
      return false;
  }
  for (size_t j = 0; j < subtrees; ++j) {
    Subtree now = patch_.subtrees[j];
    now.firstItem += old.firstItem;
    now.lastItem += old.firstItem;
    now.firstFootprint += old.firstFootprint;
    now.lastFootprint += old.firstFootprint;
    now.lastSubtree += index;
    picture.subtrees[index + j] = now;
    now.node->drawnAt() = Node::DrawnAt{picture.recording, uint32_t(index + j)};
  }
  for (size_t i = 0; i < patch_.items.size(); ++i) {
    Item& item = picture.items[old.firstItem + i];
    const raster::PixelBox before = item.bounds;
    item = patch_.items[i];
    picture.reach[old.firstItem + i] = Picture::Reach{item.bounds, item.cover, item.kind};
    if (!(item.bounds == before)) moveInBands(picture, int(old.firstItem + i), before, item.bounds);
  }
  for (size_t f = 0; f < patch_.footprints.size(); ++f) {
    Footprint& footprint = picture.footprints[old.firstFootprint + f];
    const Footprint& now = patch_.footprints[f];
    if (footprint.node != now.node || footprint.digest != now.digest || !(footprint.box == now.box)) {
      boxes.push_back(footprint.box);
      boxes.push_back(now.box);
    }
    footprint = now;
  }
  return true;
}

void SoftwareRenderer::moveInBands(Picture& picture, int item, const raster::PixelBox& before,
                                   const raster::PixelBox& now) {
  const int bands = int(picture.bandItems.size());
  auto range = [bands](const raster::PixelBox& b, int& first, int& last) {
    first = 0, last = -1;
    if (b.empty()) return;
    first = b.y0 / kBandRows;
    last = std::min(bands - 1, (b.y1 - 1) / kBandRows);
  };
  int b0, b1, n0, n1;
  range(before, b0, b1);
  range(now, n0, n1);
  for (int b = b0; b <= b1; ++b) {
    if (b >= n0 && b <= n1) continue;
    std::vector<int>& band = picture.bandItems[size_t(b)];
    if (auto at = std::lower_bound(band.begin(), band.end(), item); at != band.end() && *at == item) band.erase(at);
  }
  for (int b = n0; b <= n1; ++b) {
    if (b >= b0 && b <= b1) continue;
    std::vector<int>& band = picture.bandItems[size_t(b)];
    band.insert(std::lower_bound(band.begin(), band.end(), item), item);
  }
}

void SoftwareRenderer::drawScene(Scene* scene, Image& into) {
  drawStamps();
  Size fs = Director::instance().getFrameSize();
  allocate(into, std::clamp(int(fs.width), 1, kMaxFrameSide), std::clamp(int(fs.height), 1, kMaxFrameSide));
  drawSceneInto(scene, into);
}

void SoftwareRenderer::recordScene(Picture& picture, Scene* scene, Image& into) {
  picture.clear();
  if (!scene) return;
  Size win = Director::instance().getWinSize();
  if (!(win.width > 0) || !(win.height > 0)) return;
  // Exact fit: the design area stretched over the frame, y up.
  AffineTransform designToFrame;
  designToFrame.a = float(into.width) / win.width;
  designToFrame.d = -float(into.height) / win.height;
  designToFrame.ty = float(into.height);
  record(picture, frameSurface(into), nullptr, *scene, designToFrame);
}

void SoftwareRenderer::drawSceneInto(Scene* scene, Image& into) {
  if (scene && scene == spareScene_) std::swap(spare_, spareBefore_);
  spareScene_ = scene;
  recordScene(spare_, scene, into);
  raster::Surface surface = frameSurface(into);
  replay(spare_, surface, raster::PixelBox{0, 0, into.width, into.height}, true);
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

SoftwareRenderer::~SoftwareRenderer() { drawStamps(); }

void SoftwareRenderer::drawInto(RenderTexture& rt, Node& node) {
  Texture2D* tex = rt.getTexture();
  if (!tex || tex->getPixelsWide() <= 0 || tex->getPixelsHigh() <= 0) return;
  if (stamps_.target.get() != tex || !isStamp(node)) drawStamps();
  if (isStamp(node)) {
    addStamp(*tex, static_cast<Sprite&>(node));
    return;
  }
  Image& img = tex->mutableImage();
  allocate(img, tex->getPixelsWide(), tex->getPixelsHigh());
  raster::Surface surface = raster::Surface::of(img);
  // Design units land 1:1 on the texture's pixels, rows bottom-up. The node is drawn by its own
  // transform: its parents' (a squeezed page, a moved panel) are not the target's space.
  spareScene_ = nullptr;
  record(spare_, surface, tex, node, AffineTransform());
  replay(spare_, surface, surface.box, false);
  tex->touch();
}

void SoftwareRenderer::finishDrawing(const RenderTexture&) { drawStamps(); }

void SoftwareRenderer::clear(RenderTexture& rt, const Color4F& c) {
  drawStamps();
  Texture2D* tex = rt.getTexture();
  if (!tex || tex->getPixelsWide() <= 0 || tex->getPixelsHigh() <= 0) return;
  Image& img = tex->mutableImage();
  allocate(img, tex->getPixelsWide(), tex->getPixelsHigh());
  fillImage(img, unitToByte(c.r), unitToByte(c.g), unitToByte(c.b), unitToByte(c.a));
  tex->touch();
}

// A sprite of its own alone draws one quad of its own texture, sampled when drawn: nothing else
// it reads can change before the stamps are drawn, as long as that texture is held.
bool SoftwareRenderer::isStamp(const Node& node) {
  return typeid(node) == typeid(Sprite) && node.getChildren().empty();
}

void SoftwareRenderer::addStamp(Texture2D& tex, Sprite& sprite) {
  // Past this many, the stamps so far are drawn: a stroke's dots are a few hundred.
  constexpr size_t kMostStamps = 4096;
  if (stamps_.picture.items.size() >= kMostStamps) drawStamps();
  Image& img = tex.mutableImage();
  allocate(img, tex.getPixelsWide(), tex.getPixelsHigh());
  const raster::Surface surface = raster::Surface::of(img);
  if (!stamps_.target) {
    openRecording(stamps_.picture, surface, &tex);
    stamps_.target = &tex;
    stamps_.area = raster::PixelBox{};
    stamps_.work = 0;
    CardCache::instance().hold();
  }
  if (Texture2D* source = sprite.getTexture(); source && (stamps_.sources.empty() || stamps_.sources.back().get() != source))
    stamps_.sources.emplace_back(source);
  const size_t before = stamps_.picture.items.size();
  Target target = targetFor(surface, &tex, stamps_.picture);
  walk(target, sprite, AffineTransform());
  for (size_t i = before; i < stamps_.picture.items.size(); ++i) {
    stamps_.area = stamps_.area.unite(stamps_.picture.items[i].bounds);
    stamps_.work += stamps_.picture.items[i].bounds.area();
  }
}

void SoftwareRenderer::drawStamps() {
  if (!stamps_.target) return;
  Texture2D& tex = *stamps_.target;
  Image& img = tex.mutableImage();
  allocate(img, tex.getPixelsWide(), tex.getPixelsHigh());
  raster::Surface surface = raster::Surface::of(img);
  replay(stamps_.picture, surface, stamps_.area, false, stamps_.work);
  tex.touch();
  stamps_.picture.clear();
  stamps_.sources.clear();
  stamps_.target = RefPtr<Texture2D>();
  CardCache::instance().letGo();
}

// ---- recording ----

void SoftwareRenderer::record(Picture& picture, const raster::Surface& surface, Texture2D* texture, Node& root,
                              const AffineTransform& parentToSurface) {
  openRecording(picture, surface, texture);
  Target target = targetFor(surface, texture, picture);
  walk(target, root, parentToSurface);
}

SoftwareRenderer::Target SoftwareRenderer::targetFor(const raster::Surface& surface, Texture2D* texture,
                                                     Picture& picture) {
  Target target;
  target.surface = surface;
  target.texture = texture;
  target.picture = &picture;
  // A render texture takes design units 1:1, rows up; the frame is the design stretched.
  target.rowsUp = texture != nullptr;
  const Size design = Director::instance().getWinSize();
  if (!texture && design.width > 0 && design.height > 0)
    target.nameScale = std::min(float(surface.width) / design.width, float(surface.height) / design.height);
  return target;
}

void SoftwareRenderer::openRecording(Picture& picture, const raster::Surface& surface, Texture2D* texture) {
  // Cards and glyph samples are dropped only between walks: a picture holds on to what it shows.
  if (!target_) {
    CardCache::instance().trim();
    if (cardGeneration_ != CardCache::instance().generation()) {
      std::fill(cardByTexture_.begin(), cardByTexture_.end(), CardMemo{});
      cardGeneration_ = CardCache::instance().generation();
    }
    ++walks_;
    dropUnused();
    sizeSpriteMemos();
  }
  picture.clear();
  picture.recording = nextRecording();
  picture.opened = openDrawingRecording();
  picture.cardGeneration = cardGeneration_;
  picture.width = surface.width;
  picture.height = surface.height;
  picture.keepsSubtrees = texture == nullptr;
  picture.fontNames = text::freeType().fontNamesForgotten();
}

void SoftwareRenderer::walk(Target& target, Node& root, const AffineTransform& parentToSurface) {
  Target* outer = target_;
  AffineTransform outerCurrent = current_;
  const Node* outerOwner = owner_;
  target_ = &target;
  drawTree(root, parentToSurface);
  copyTakenUp();
  // Nodes with a positive global z draw after everything else, lowest first, in walk order.
  target.deferring = false;
  std::stable_sort(target.deferred.begin(), target.deferred.end(),
                   [](const Deferred& a, const Deferred& b) { return a.globalZ < b.globalZ; });
  for (const Deferred& d : target.deferred) drawTree(*d.node, d.parentToSurface);
  target_ = outer;
  current_ = outerCurrent;
  owner_ = outerOwner;
}

void SoftwareRenderer::drawTree(Node& node, const AffineTransform& parentToSurface) {
  if (!node.isVisible()) return;
  if (target_->deferring && !marking_ && node.getGlobalZOrder() > 0.0f) {
    target_->deferred.push_back({node.getGlobalZOrder(), target_->deferred.size(), &node, parentToSurface});
    noteUnkept();  // what it draws lands elsewhere in the picture
    return;
  }
  const bool keeping = keepingSubtrees();
  if (keeping && takeUpSubtree(node, parentToSurface)) return;
  copyTakenUp();  // what this node records comes after what was taken up before it
  AffineTransform m = node.getNodeToParentTransform().then(parentToSurface);
  if (node.getRotationX3D() != 0.0f || node.getRotationY3D() != 0.0f)
    m = tiltOf(node).then(node.getNodeToParentTransform()).then(parentToSurface);
  if (!finite(m)) return;
  Picture& picture = *target_->picture;
  const size_t subtree = picture.subtrees.size();
  const uint64_t unkeptBefore = unkept_;
  if (keeping) {
    Subtree& own = picture.subtrees.emplace_back();
    own.node = &node;
    own.place = place_;
    own.behind = node.getLocalZOrder() < 0;
    own.firstItem = uint32_t(picture.items.size());
    own.firstFootprint = uint32_t(picture.footprints.size());
    own.parentToSurface = parentToSurface;
    own.opacity = node.getDisplayedOpacity();
  }
  AffineTransform saved = current_;
  const Node* savedOwner = owner_;
  current_ = m;
  owner_ = &node;
  node.sortAllChildren();
  node.accept(*this);
  current_ = saved;
  owner_ = savedOwner;
  copyTakenUp();
  if (keeping) {
    Subtree& own = picture.subtrees[subtree];
    own.lastItem = uint32_t(picture.items.size());
    own.lastFootprint = uint32_t(picture.footprints.size());
    own.lastSubtree = uint32_t(picture.subtrees.size());
    own.reusable = unkept_ == unkeptBefore;
    node.drawnAt() = Node::DrawnAt{picture.recording, uint32_t(subtree)};
  }
}

bool SoftwareRenderer::keepingSubtrees() const {
  const Target& target = *target_;
  return target.picture->keepsSubtrees && target.deferring && !marking_ && target.clipDigests.empty();
}

bool SoftwareRenderer::takeUpSubtree(const Node& node, const AffineTransform& parentToSurface) {
  const Node::DrawnAt at = node.drawnAt();
  Picture& into = *target_->picture;
  const Picture* from = nullptr;
  for (const Picture* picture : {&shown_, &next_, &spare_, &spareBefore_})
    if (picture->recording == at.recording && picture != &into) from = picture;
  if (!from || !from->keepsSubtrees || at.index >= from->subtrees.size()) return false;
  // The same cards, the same surface, and no change since that has no node of its own.
  if (from->cardGeneration != cardGeneration_ || from->width != into.width || from->height != into.height ||
      from->fontNames != text::freeType().fontNamesForgotten() || lastUnboundDrawingChange() >= from->opened)
    return false;
  const Subtree& kept = from->subtrees[at.index];
  if (kept.node != &node || !kept.reusable || node.changedSince(from->opened) ||
      !sameBits(kept.parentToSurface, parentToSurface) || kept.opacity != node.getDisplayedOpacity())
    return false;
  TakenUp& run = target_->takenUp;
  if (run.from == from && run.lastItem == kept.firstItem && run.lastFootprint == kept.firstFootprint &&
      run.lastSubtree == at.index) {
    run.lastItem = kept.lastItem;
    run.lastFootprint = kept.lastFootprint;
    run.lastSubtree = kept.lastSubtree;
  } else {
    copyTakenUp();
    run = TakenUp{from, kept.firstItem, kept.lastItem, kept.firstFootprint, kept.lastFootprint, at.index,
                  kept.lastSubtree};
  }
  // Where its record will stand once copied. The nodes under it keep pointing where they were
  // recorded: found gone there, they are recorded afresh.
  node.drawnAt() = Node::DrawnAt{into.recording, uint32_t(into.subtrees.size() + (at.index - run.firstSubtree))};
  return true;
}

void SoftwareRenderer::copyTakenUp() {
  TakenUp& run = target_->takenUp;
  if (!run.from) return;
  const Picture& from = *run.from;
  Picture& into = *target_->picture;
  const int64_t itemShift = int64_t(into.items.size()) - int64_t(run.firstItem);
  const int64_t footprintShift = int64_t(into.footprints.size()) - int64_t(run.firstFootprint);
  const int64_t subtreeShift = int64_t(into.subtrees.size()) - int64_t(run.firstSubtree);
  into.items.insert(into.items.end(), from.items.begin() + run.firstItem, from.items.begin() + run.lastItem);
  into.footprints.insert(into.footprints.end(), from.footprints.begin() + run.firstFootprint,
                         from.footprints.begin() + run.lastFootprint);
  for (size_t i = run.firstSubtree; i < run.lastSubtree; ++i) {
    Subtree s = from.subtrees[i];
    s.firstItem = uint32_t(s.firstItem + itemShift);
    s.lastItem = uint32_t(s.lastItem + itemShift);
    s.firstFootprint = uint32_t(s.firstFootprint + footprintShift);
    s.lastFootprint = uint32_t(s.lastFootprint + footprintShift);
    s.lastSubtree = uint32_t(s.lastSubtree + subtreeShift);
    into.subtrees.push_back(s);
  }
  run = TakenUp{};
}

template <class DrawOwn>
void SoftwareRenderer::withChildren(Node& node, DrawOwn&& drawOwn) {
  AffineTransform m = current_;
  const std::vector<Node*>& children = node.getChildren();
  // Nodes lie scattered in memory: the walk asks for the next ones while it draws this one.
  auto drawChild = [&](size_t i) {
    for (size_t ahead = i + 1; ahead < std::min(i + 3, children.size()); ++ahead)
      for (size_t line = 0; line < sizeof(Node); line += 64)
        __builtin_prefetch(reinterpret_cast<const char*>(children[ahead]) + line);
    place_ = uint32_t(i);
    drawTree(*children[i], m);
  };
  size_t i = 0;
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) drawChild(i);
  current_ = m;
  copyTakenUp();  // the node's own quads come after its children below it
  drawOwn();
  for (; i < children.size(); ++i) drawChild(i);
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
    emit(current_, Rect(0, 0, size.width, size.height), raster::Source(),
         paint(node.getColor(), node.getDisplayedOpacity()), 0);
  });
}

void SoftwareRenderer::visit(Sprite& node) {
  withChildren(node, [&] {
    Texture2D* tex = node.getTexture();
    if (!tex || tex == target_->texture) return;  // a render texture never samples itself
    const raster::Paint p = paint(node.getColor(), node.getDisplayedOpacity(), toRaster(node.getBlend()));
    if (marking_) {
      drawTexture(tex, current_, node.getContentSize(), node.isFlippedX(), node.isFlippedY(), p);
      return;
    }
    SpriteMemo::Key key;
    key.node = &node;
    key.texture = tex;
    key.revision = tex->revision();
    key.cardGeneration = cardGeneration_;
    key.looks = mix(uint64_t(p.r) | uint64_t(p.g) << 8 | uint64_t(p.b) << 16 | uint64_t(p.a) << 24 |
                        uint64_t(p.blend) << 32 | uint64_t(node.isFlippedX()) << 40 |
                        uint64_t(node.isFlippedY()) << 41 | uint64_t(!target_->clipDigests.empty()) << 42,
                    uint64_t(target_->surface.width) << 32 | uint64_t(uint32_t(target_->surface.height)));
    const Size content = node.getContentSize();
    const AffineTransform& m = current_;
    key.shape = {std::bit_cast<uint32_t>(m.a), std::bit_cast<uint32_t>(m.b), std::bit_cast<uint32_t>(m.c),
                 std::bit_cast<uint32_t>(m.d), std::bit_cast<uint32_t>(m.tx), std::bit_cast<uint32_t>(m.ty),
                 std::bit_cast<uint32_t>(content.width), std::bit_cast<uint32_t>(content.height)};
    bool found = false;
    SpriteMemo& memo = spriteMemo(key, found);
    std::vector<Item>& items = target_->picture->items;
    if (const Item* before = found ? recordedItem(memo.recording, memo.index, memo.count) : nullptr) {
      memo.recording = target_->picture->recording;
      memo.index = uint32_t(items.size());
      // From another picture: the one recorded has a new number.
      for (uint32_t k = 0; k < memo.count; ++k) recordAgain(before[k], memo.digests[k]);
      return;
    }
    const size_t before = items.size();
    drawTexture(tex, current_, content, node.isFlippedX(), node.isFlippedY(), p);
    const size_t drawn = items.size() - before;
    if (drawn == 1 || drawn == 2) {
      memo.key = key;
      memo.recording = target_->picture->recording;
      memo.index = uint32_t(before);
      memo.count = uint32_t(drawn);
      memo.digests = drawn == 1 ? std::array<uint64_t, 2>{quadDigest_, 0}
                                : std::array<uint64_t, 2>{quadDigestBefore_, quadDigest_};
    } else {
      memo.key = SpriteMemo::Key{};
    }
  });
}

SoftwareRenderer::SpriteMemo& SoftwareRenderer::spriteMemo(const SpriteMemo::Key& key, bool& found) {
  ++spritesWalked_;
  const size_t set =
      size_t((uint64_t(reinterpret_cast<uintptr_t>(key.node)) * 0x9E3779B97F4A7C15ull) >> (64 - memoBits_));
  SpriteMemo* ways = &spriteMemos_[set * 2];
  found = true;
  if (ways[0].key == key) return ways[0];
  if (ways[1].key == key) return ways[1];
  found = false;
  // The sprite's own way is drawn again; else the way used last moves over and the older one goes.
  if (ways[0].key.node == key.node) return ways[0];
  if (ways[1].key.node == key.node) return ways[1];
  ways[1] = ways[0];
  ways[0].key = SpriteMemo::Key{};
  return ways[0];
}

// Sets for about twice as many sprites as the last walk drew, up to a limit: the memos grow with the
// busiest scene and stay.
void SoftwareRenderer::sizeSpriteMemos() {
  constexpr int kFewestBits = 5, kMostBits = 10;
  int bits = kFewestBits;
  while (bits < kMostBits && (size_t(1) << bits) < 2 * spritesWalked_) ++bits;
  spritesWalked_ = 0;
  if (!spriteMemos_.empty() && bits <= memoBits_) return;
  memoBits_ = std::max(bits, memoBits_);
  spriteMemos_.assign(size_t(2) << memoBits_, SpriteMemo{});
}

const SoftwareRenderer::Item* SoftwareRenderer::recordedItem(uint64_t recording, uint32_t index,
                                                             uint32_t count) const {
  for (const Picture* picture : {&shown_, &next_, &spare_, &spareBefore_})
    if (picture->recording == recording)
      return size_t(index) + count <= picture->items.size() ? &picture->items[index] : nullptr;
  return nullptr;
}

void SoftwareRenderer::footprintAgain(const raster::PixelBox& bounds, uint64_t digest) {
  Target& target = *target_;
  if (!target.clipDigests.empty()) digest = mix(digest, target.clipDigests.back());
  std::vector<Footprint>& footprints = target.picture->footprints;
  if (footprints.empty() || footprints.back().node != owner_) footprints.push_back(Footprint{owner_, {}, 0});
  Footprint& own = footprints.back();
  own.box = own.box.unite(bounds);
  own.digest = mix(own.digest, digest);
}

// What emit does for a quad recorded before with this digest (its stencil's left out).
void SoftwareRenderer::recordAgain(const Item& item, uint64_t digest) {
  footprintAgain(item.bounds, digest);
  target_->picture->items.push_back(item);
}

void SoftwareRenderer::visit(RenderTexture& node) {
  noteUnkept();
  withChildren(node, [] {});
}

void SoftwareRenderer::visit(ProgressTimer& node) {
  noteUnkept();
  withChildren(node, [&] {
    Sprite* sprite = node.getSprite();
    Texture2D* tex = sprite ? sprite->getTexture() : nullptr;
    if (!tex || tex == target_->texture) return;
    Size content = node.getContentSize();
    if (!(content.width > 0) || !(content.height > 0)) content = sprite->getContentSize();
    // The card drawTexture will show, so that its size is the one drawn.
    raster::Source src;
    if (!sourceFor(tex, src)) return;
    float iw = float(src.image->width), ih = float(src.image->height);
    float turns = node.getPercentage() / 100.0f;
    bool fx = sprite->isFlippedX(), fy = sprite->isFlippedY();
    raster::Paint p = paint(sprite->getColor(), mulByte(node.getDisplayedOpacity(), sprite->getOpacity()),
                            toRaster(sprite->getBlend()));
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
  noteUnkept();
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
      emit(current_, box, raster::Source(), paintOf(c), 0, s);
    };
    for (const DrawNode::Polygon& poly : node.polygons()) {
      if (poly.points.size() < 3) continue;
      Rect box(poly.points[0], Size());
      for (const Vec2& pt : poly.points) box = box.unionWith(Rect(pt, Size()));
      raster::Shape s;
      s.kind = raster::Shape::Kind::Polygon;
      s.polygon = &poly.points;
      emit(current_, box, raster::Source(), paintOf(poly.fill), 0, s);
      if (poly.borderWidth > 0 && poly.border.a > 0)
        for (size_t i = 0; i < poly.points.size(); ++i)
          capsule(poly.points[i], poly.points[(i + 1) % poly.points.size()], poly.borderWidth * 0.5f, poly.border);
    }
    for (const DrawNode::Segment& seg : node.segments()) capsule(seg.from, seg.to, seg.radius, seg.color);
    for (const DrawNode::Dot& dot : node.dots()) capsule(dot.center, dot.center, dot.radius, dot.color);
  });
}

void SoftwareRenderer::visit(ClippingNode& node) {
  noteUnkept();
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
  noteUnkept();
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
        emit(current_, Rect(pt.pos.x - s / 2, pt.pos.y - s / 2, s, s), raster::Source(), p, 0, dot);
      }
    }
  });
}

void SoftwareRenderer::visit(SkeletonNode& node) {
  noteUnkept();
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
  // A letter shows at an opacity its label's does not hold (see below): those labels are recorded
  // afresh. One drawn by its glyphs draws from itself alone.
  if (!node.letters().empty()) noteUnkept();
  withChildren(node, [&] {
    const TextLayout& layout = node.layout();
    const std::vector<Sprite*>& letters = node.letters();
    Color4B tc = node.getTextColor();
    Color3B nc = node.getColor();
    raster::Paint labelPaint = paint(Color3B{mulByte(tc.r, nc.r), mulByte(tc.g, nc.g), mulByte(tc.b, nc.b)},
                                     mulByte(node.getDisplayedOpacity(), tc.a));
    if (letters.empty() && !marking_) {
      drawGlyphs(node, labelPaint);
      return;
    }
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

// A label drawn by its glyphs alone: the same text, font, place and paint give the same quads.
void SoftwareRenderer::drawGlyphs(const Label& label, const raster::Paint& p) {
  const uint64_t looks = mix(uint64_t(p.r) | uint64_t(p.g) << 8 | uint64_t(p.b) << 16 | uint64_t(p.a) << 24 |
                                 uint64_t(p.blend) << 32 | uint64_t(!target_->clipDigests.empty()) << 40,
                             uint64_t(target_->surface.width) << 32 | uint64_t(uint32_t(target_->surface.height)));
  const uint64_t generation = mix(samplesDropped_, text::freeType().fontNamesForgotten());
  LabelMemo& memo = labelMemos_[&label];
  memo.lastWalk = walks_;
  if (recordLabelAgain(memo, label, looks, generation)) return;
  memo.toSurface = current_;
  memo.looks = looks;
  memo.generation = generation;
  memo.font = label.getFontFile();
  memo.fontSize = label.getFontSize();
  memo.glyphs = label.layout().glyphs;
  memo.items.clear();
  memo.digests.clear();
  memo.samples.clear();
  memo.merged = nullptr;
  std::vector<Item>& items = target_->picture->items;
  const size_t first = items.size();
  for (size_t i = 0; i < label.layout().glyphs.size(); ++i) {
    const size_t before = items.size();
    drawGlyph(label, i, current_, label.layout().glyphs[i].rect, p);
    if (items.size() == before) continue;
    memo.digests.push_back(quadDigest_);
    memo.samples.push_back(lastSamples_);
  }
  // The glyphs follow one another in one colour, and nothing covers between them: one quad of
  // their merged samples blends every pixel as they did.
  const bool sampled = std::all_of(memo.samples.begin(), memo.samples.end(), [](GlyphSamples* g) { return g; });
  if (memo.samples.size() > 1 && sampled) {
    memo.merged = &labelSamples(memo.samples);
    Item& merged = items[first];
    for (size_t i = first + 1; i < items.size(); ++i) merged.bounds = merged.bounds.unite(items[i].bounds);
    merged.source.sampled = &memo.merged->samples;
    items.resize(first + 1);
  }
  memo.items.assign(items.begin() + std::ptrdiff_t(first), items.end());
}

SoftwareRenderer::LabelSamples& SoftwareRenderer::labelSamples(const std::vector<GlyphSamples*>& glyphs) {
  Digest digest;
  for (const GlyphSamples* glyph : glyphs)
    for (uint32_t k : glyph->key) digest.add(uint64_t(k));
  LabelSamples& entry = labelSamples_[digest.value];
  const bool same = entry.lastWalk != 0 && entry.keys.size() == glyphs.size() &&
                    std::equal(glyphs.begin(), glyphs.end(), entry.keys.begin(),
                               [](const GlyphSamples* g, const std::array<uint32_t, 14>& key) { return g->key == key; });
  if (!same) {
    entry.keys.clear();
    std::vector<const raster::SampledCoverage*> parts;
    for (const GlyphSamples* glyph : glyphs) {
      entry.keys.push_back(glyph->key);
      parts.push_back(&glyph->samples);
    }
    entry.samples = raster::mergeSamples(parts);
  }
  entry.glyphs = glyphs;
  entry.lastWalk = walks_;
  return entry;
}

bool SoftwareRenderer::recordLabelAgain(LabelMemo& memo, const Label& label, uint64_t looks, uint64_t generation) {
  auto sameGlyphs = [](const std::vector<GlyphBox>& a, const std::vector<GlyphBox>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const GlyphBox& x, const GlyphBox& y) {
      return x.codepoint == y.codepoint && sameBits(x.rect.origin.x, y.rect.origin.x) &&
             sameBits(x.rect.origin.y, y.rect.origin.y) && sameBits(x.rect.size.width, y.rect.size.width) &&
             sameBits(x.rect.size.height, y.rect.size.height);
    });
  };
  const bool same = memo.looks == looks && memo.generation == generation && sameBits(memo.toSurface, current_) &&
                    sameBits(memo.fontSize, label.getFontSize()) && memo.font == label.getFontFile() &&
                    sameGlyphs(memo.glyphs, label.layout().glyphs);
  if (!same) return false;
  for (GlyphSamples* samples : memo.samples)
    if (samples) samples->lastWalk = walks_;
  if (memo.merged) memo.merged->lastWalk = walks_;
  if (memo.items.size() == memo.digests.size()) {
    for (size_t i = 0; i < memo.items.size(); ++i) recordAgain(memo.items[i], memo.digests[i]);
    return true;
  }
  // One quad for all the glyphs: each glyph's digest goes into the footprint, as drawn.
  for (const uint64_t digest : memo.digests) footprintAgain(memo.items.front().bounds, digest);
  target_->picture->items.push_back(memo.items.front());
  return true;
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
  const AffineTransform t = place.then(toSurface);
  const Rect rect(0, 0, float(bm->width), float(bm->height));
  lastSamples_ = nullptr;
  if (p.blend == raster::Blend::Over) {
    lastSamples_ = &glyphSamples(t, rect, src);
    src.sampled = &lastSamples_->samples;
  }
  emit(t, rect, src, p, uint64_t(reinterpret_cast<uintptr_t>(bm)));
}

SoftwareRenderer::GlyphSamples& SoftwareRenderer::glyphSamples(const AffineTransform& t, const Rect& rect,
                                                               const raster::Source& src) {
  const uintptr_t coverage = reinterpret_cast<uintptr_t>(src.coverage);
  auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  const std::array<uint32_t, 14> key{uint32_t(coverage), uint32_t(uint64_t(coverage) >> 32), uint32_t(src.covWidth),
                                     uint32_t(src.covHeight), bits(t.a), bits(t.b), bits(t.c), bits(t.d),
                                     bits(t.tx), bits(t.ty), bits(rect.size.width), bits(rect.size.height),
                                     uint32_t(target_->surface.width), uint32_t(target_->surface.height)};
  Digest digest;
  for (uint32_t k : key) digest.add(uint64_t(k));
  GlyphSamples& entry = glyphSamples_[digest.value];
  if (entry.lastWalk == 0 || entry.key != key) {
    entry.key = key;
    entry.samples = raster::sampleCoverage(target_->surface.width, target_->surface.height, t, rect, src);
  }
  entry.lastWalk = walks_;
  return entry;
}

// Glyph samples and label memos not drawn for a while go, looked for now and then. A label memo
// points at samples: one made before samples went is not used again. Samples a picture that keeps
// its subtrees draws from stay, however long ago they were drawn: its labels may be taken up.
void SoftwareRenderer::dropUnused() {
  constexpr uint64_t kKeptWalks = 32;
  if (walks_ % kKeptWalks != 0) return;
  std::unordered_set<const raster::SampledCoverage*> held;
  for (const Picture* picture : {&shown_, &next_, &spare_, &spareBefore_})
    if (picture->keepsSubtrees)
      for (const Item& item : picture->items)
        if (item.source.sampled) held.insert(item.source.sampled);
  const bool labelsDropped = std::erase_if(labelSamples_, [&](const auto& entry) {
    return entry.second.lastWalk + kKeptWalks < walks_ && !held.contains(&entry.second.samples);
  });
  // The glyph samples a kept label's merged samples came from stay with them: a label memo may
  // point at both.
  for (const auto& entry : labelSamples_)
    for (const GlyphSamples* glyph : entry.second.glyphs) held.insert(&glyph->samples);
  if (labelsDropped) ++samplesDropped_;
  if (std::erase_if(glyphSamples_, [&](const auto& entry) {
        return entry.second.lastWalk + kKeptWalks < walks_ && !held.contains(&entry.second.samples);
      }))
    ++samplesDropped_;
  std::erase_if(labelMemos_, [&](const auto& entry) { return entry.second.lastWalk + kKeptWalks < walks_; });
}

namespace {

// The box a rectangle covers on the surface, clipped to it.
Rect onSurface(const AffineTransform& t, const Rect& r, float width, float height) {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (float u : {r.getMinX(), r.getMaxX()})
    for (float v : {r.getMinY(), r.getMaxY()}) {
      const float x = t.a * u + t.c * v + t.tx, y = t.b * u + t.d * v + t.ty;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  x0 = std::max(x0, 0.0f), y0 = std::max(y0, 0.0f), x1 = std::min(x1, width), y1 = std::min(y1, height);
  return x1 > x0 && y1 > y0 ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

raster::PixelBox pixelsOf(const Rect& r) {
  return {int(std::floor(r.getMinX())), int(std::floor(r.getMinY())), int(std::ceil(r.getMaxX())),
          int(std::ceil(r.getMaxY()))};
}

// Names are a caption: a few lines at most.
constexpr int kMostNameLines = 3;

}  // namespace

void SoftwareRenderer::drawTexture(Texture2D* tex, const AffineTransform& nodeToSurface, const Size& content,
                                   bool flipX, bool flipY, const raster::Paint& p, const Rect* uvBar,
                                   const raster::Shape* shape) {
  if (!(content.width > 0) || !(content.height > 0)) return;
  if (tex->isPlaceholder()) {
    // A card is built only where it shows: a quad squashed flat (a pop-up about to grow from
    // nothing) or far off the surface draws nothing.
    const float iw = float(tex->getPixelsWide()), ih = float(tex->getPixelsHigh());
    const AffineTransform t =
        texelsToNode(iw, ih, content.width, content.height, flipX, flipY).then(nodeToSurface);
    const Rect shown = uvBar ? *uvBar : Rect(0, 0, iw, ih);
    if (raster::quadBoxes(target_->surface, t, shown, false).bounds.empty()) return;
  }
  raster::Source src;
  const Card* plain = nullptr;
  if (!sourceFor(tex, src, &plain)) return;
  float iw = float(src.image->width), ih = float(src.image->height);
  AffineTransform t = texelsToNode(iw, ih, content.width, content.height, flipX, flipY).then(nodeToSurface);
  std::vector<Item>& items = target_->picture->items;
  const size_t before = items.size();
  uint64_t sourceId = tex->revision();
  // Most cards show texel for pixel: their name goes into their own picture, one quad in place of two.
  const Card* named = nullptr;
  if (plain && !uvBar && !shape) {
    uint64_t nameDigest = 0;
    named = cardWithName(tex->getName(), *plain, t, p, nameDigest);
    if (named) {
      src.image = &named->image;
      src.rows = named->rows.data();
      sourceId ^= nameDigest * 0x9E3779B97F4A7C15ull;
    }
  }
  emit(t, uvBar ? *uvBar : Rect(0, 0, iw, ih), src, p, sourceId, shape ? *shape : raster::Shape());
  if (!tex->isPlaceholder() || items.size() == before) return;
  if (named) {
    Item& card = items.back();
    card.unnamed = plain;
    card.hidesNames = hidesNames(card, onSurface(t, Rect(0, 0, iw, ih), float(target_->surface.width),
                                                 float(target_->surface.height)), false, p.a);
    return;
  }
  // A sweep that shows nothing yet shows no name either.
  if (shape && shape->kind == raster::Shape::Kind::Sweep && !(shape->sweepTurns > 0)) return;
  drawCardName(tex->getName(), !src.opaque, t, Rect(0, 0, iw, ih), uvBar, p.a);
}

int SoftwareRenderer::nameLineHeight(float size) {
  if (size != nameLineSize_) {
    nameLineSize_ = size;
    nameLineHeight_ = render::cardNameLineHeight(size);
  }
  return nameLineHeight_;
}

const CardNamePicture* SoftwareRenderer::fittedName(const std::string& text, const Rect& box,
                                                    AffineTransform& place) {
  const Target& target = *target_;
  const float size = kCardNameSize * target.nameScale, inset = kCardNameInset * target.nameScale;
  const int room = int(std::floor(box.size.width - 2 * inset));
  const int lineHeight = nameLineHeight(size);
  if (room <= 0 || lineHeight <= 0) return nullptr;
  // The top half of the card at most, and a line at least where the card holds one.
  const int lines = std::min({kMostNameLines, std::max(1, int(box.size.height / 2) / lineHeight),
                              int(std::floor(box.size.height - inset)) / lineHeight});
  if (lines < 1) return nullptr;
  const CardNamePicture& picture = CardCache::instance().name(text, size, room, lines);
  if (picture.coverage.empty()) return nullptr;
  const float left = std::round(box.getMidX() - float(picture.coverage.width) / 2);
  place = target.rowsUp ? AffineTransform{1, 0, 0, -1, left, std::round(box.getMaxY() - inset)}
                        : AffineTransform{1, 0, 0, 1, left, std::round(box.getMinY() + inset)};
  return &picture;
}

bool SoftwareRenderer::hidesNames(const Item& card, const Rect& box, bool shown, uint8_t alpha) const {
  const Target& target = *target_;
  const bool axisAligned = card.transform.b == 0.0f && card.transform.c == 0.0f;
  return !shown && target.clipDigests.empty() && card.shape.kind == raster::Shape::Kind::None && axisAligned &&
         box.size.width >= float(target.surface.width) && box.size.height >= float(target.surface.height) &&
         uint32_t(alpha) * (card.source.opaque ? 255u : 128u) >= 128u * 255u;
}

namespace {

// On whole or half pixels: every pixel centre then falls on a texel's middle or its edge, so that
// which texel a pixel shows is plain.
bool onHalfPixels(float v) { return std::isfinite(v) && double(v) * 2 == std::floor(double(v) * 2); }

}  // namespace

const Card* SoftwareRenderer::cardWithName(const std::string& text, const Card& plain, const AffineTransform& t,
                                           const raster::Paint& p, uint64_t& digest) {
  const Target& target = *target_;
  if (marking_ || target.rowsUp || !target.clipDigests.empty() || !plain.opaque) return nullptr;
  if (p.r != 255 || p.g != 255 || p.b != 255 || p.a != 255 || p.blend != raster::Blend::Over) return nullptr;
  if (t.a != 1.0f || t.b != 0.0f || t.c != 0.0f || t.d != 1.0f || !onHalfPixels(t.tx) || !onHalfPixels(t.ty))
    return nullptr;
  const int width = plain.image.width, height = plain.image.height;
  const Rect box = onSurface(t, Rect(0, 0, float(width), float(height)), float(target.surface.width),
                             float(target.surface.height));
  AffineTransform place;
  const CardNamePicture* name = fittedName(text, box, place);
  if (!name) return nullptr;
  // The pixel at x shows texel x + 0.5 - tx, rounded down: texel 0 lands on the pixel ceil(tx - 0.5).
  const int left = int(place.tx) - int(std::ceil(double(t.tx) - 0.5));
  const int top = int(place.ty) - int(std::ceil(double(t.ty) - 0.5));
  if (left < 0 || top < 0 || left + name->coverage.width > width || top + name->coverage.height > height)
    return nullptr;
  digest = name->digest ^ (uint64_t(uint32_t(left)) << 32 | uint32_t(top));
  return &CardCache::instance().namedCard(plain, *name, left, top);
}

// The name is set at a fixed size on the surface whatever the card's scale, and upright whatever
// its flip or turn, so that it reads the same on every card; in the card's place among the quads,
// so that what the game draws over the card stays over its name. A card over the whole surface
// hides the names under it (a pop-up's backdrop over its scene): a see-through one is only a veil,
// and its own name is left out too.
void SoftwareRenderer::drawCardName(const std::string& text, bool lightInk, const AffineTransform& t,
                                    const Rect& whole, const Rect* shown, uint8_t alpha) {
  Target& target = *target_;
  if (marking_ || alpha == 0) return;
  std::vector<Item>& items = target.picture->items;
  Item& card = items.back();
  const float width = float(target.surface.width), height = float(target.surface.height);
  const Rect box = onSurface(t, whole, width, height);
  card.hidesNames = hidesNames(card, box, shown != nullptr, alpha);
  if (card.hidesNames && lightInk) return;
  AffineTransform place;
  const CardNamePicture* picture = fittedName(text, box, place);
  if (!picture) return;
  const NameCoverage& name = picture->coverage;
  raster::Source src;
  src.coverage = name.coverage.data();
  src.covWidth = name.width;
  src.covHeight = name.height;
  // Moved by whole pixels on a frame, its samples are the ones taken once: blended, only its covered
  // pixels are touched. (A render texture's rows go up: there it is sampled as it is drawn.)
  const Rect rect(0, 0, float(name.width), float(name.height));
  if (!target.rowsUp) {
    src.sampled = &picture->samples;
    src.sampledX = int(place.tx);
    src.sampledY = int(place.ty);
  }
  const size_t before = items.size();
  emit(place, rect, src, paint(cardNameInk(lightInk), alpha), picture->digest);
  if (items.size() == before) return;
  raster::PixelBox inside = pixelsOf(box);
  if (shown) inside = inside.intersect(pixelsOf(onSurface(t, *shown, width, height)));
  items.back().name = true;
  items.back().bounds = items.back().bounds.intersect(inside);
}

void SoftwareRenderer::drawCardText(const std::string& key, const std::string& text, const AffineTransform& toSurface,
                                    const Rect& rect, uint8_t opacity) {
  int w = std::clamp(int(std::ceil(rect.size.width)), 8, 2048), h = std::clamp(int(std::ceil(rect.size.height)), 8, 2048);
  const Card& c = CardCache::instance().card(key, w, h);
  if (c.image.empty()) return;
  raster::Source src;
  src.image = &c.image;
  src.rows = c.rows.data();
  src.opaque = c.opaque;
  AffineTransform t{rect.size.width / float(w), 0, 0, -rect.size.height / float(h), rect.getMinX(), rect.getMaxY()};
  Digest id;
  id.add(key);
  id.add(uint64_t(w) << 32 | uint64_t(h));
  const size_t before = target_->picture->items.size();
  emit(t.then(toSurface), Rect(0, 0, float(w), float(h)), src, paint(Color3B::WHITE, opacity), id.value);
  if (target_->picture->items.size() > before)
    drawCardName(text, false, t.then(toSurface), Rect(0, 0, float(w), float(h)), nullptr, opacity);
}

bool SoftwareRenderer::sourceFor(Texture2D* tex, raster::Source& src, const Card** card) {
  src = raster::Source();
  if (!tex->isPlaceholder()) {
    src.image = &tex->getImage();
    src.nearest = tex->isNearest();
    return !src.image->empty();
  }
  // Most frames show the same textures again: two slots per set, picked by the texture's address.
  const size_t set = size_t((uint64_t(reinterpret_cast<uintptr_t>(tex)) * 0x9E3779B97F4A7C15ull) >> (64 - kMemoBits));
  CardMemo* ways = &cardByTexture_[set * 2];
  const uint64_t revision = tex->revision();
  auto holds = [&](const CardMemo& way) {
    return way.card && way.revision == revision;
  };
  CardMemo* memo = holds(ways[0]) ? &ways[0] : holds(ways[1]) ? &ways[1] : nullptr;
  if (!memo) {
    // The way not used last gives room; the one found stays first.
    const CardLook look = AssetCatalogue::instance().cardLook(tex->getName());
    ways[1] = ways[0];
    const Card& made = CardCache::instance().card(tex->getName(), tex->getPixelsWide(), tex->getPixelsHigh(), look);
    ways[0] = CardMemo{revision, &made};
    memo = &ways[0];
  }
  const Card& c = *memo->card;
  if (c.image.empty()) return false;
  src.image = &c.image;
  src.rows = c.rows.data();
  src.opaque = c.opaque;
  src.nearest = true;  // cards are flat colour: nearest looks the same, costs less
  if (card) *card = &c;
  return true;
}

void SoftwareRenderer::forgetCards() {
  drawStamps();
  CardCache::instance().clear();
  std::fill(cardByTexture_.begin(), cardByTexture_.end(), CardMemo{});
  cardGeneration_ = CardCache::instance().generation();
}

// ---- clipping ----

// The stencil is recorded in the clipping node's space, marking what passes the alpha threshold;
// what it clips carries a digest of its marks, so that a stencil that changes redraws it.
void SoftwareRenderer::pushClip(ClippingNode& node) {
  Target& target = *target_;
  Item begin;
  begin.kind = Item::Kind::ClipBegin;
  begin.threshold = node.getAlphaThreshold();
  target.picture->items.push_back(begin);
  Digest digest;
  digest.add(target.clipDigests.empty() ? 0 : target.clipDigests.back());
  digest.add(begin.threshold);
  digest.add(uint64_t(node.isInverted()));
  target.clipDigests.push_back(digest.value);
  bool wasMarking = marking_;
  marking_ = true;
  drawTree(*node.getStencil(), current_);
  marking_ = wasMarking;
  Item apply;
  apply.kind = Item::Kind::ClipApply;
  apply.inverted = node.isInverted();
  target.picture->items.push_back(apply);
}

void SoftwareRenderer::popClip() {
  Item end;
  end.kind = Item::Kind::ClipEnd;
  target_->picture->items.push_back(end);
  target_->clipDigests.pop_back();
}

// ---- recorded quads ----

void SoftwareRenderer::emit(const AffineTransform& t, const Rect& rect, const raster::Source& source,
                            const raster::Paint& p, uint64_t sourceId, const raster::Shape& shape) {
  Target& target = *target_;
  // Opaque, unclipped, unshaped quads hide what is under them.
  const bool hides = !marking_ && target.clipDigests.empty() && p.a == 255 && shape.kind == raster::Shape::Kind::None &&
                     (p.blend == raster::Blend::Over || p.blend == raster::Blend::Replace) &&
                     (source.solid() || (source.image && source.opaque));
  const raster::QuadBoxes boxes = raster::quadBoxes(target.surface, t, rect, hides);
  if (boxes.bounds.empty()) return;
  Digest digest;
  digest.add(t.a, t.b);
  digest.add(t.c, t.d);
  digest.add(t.tx, t.ty);
  digest.add(rect.origin.x, rect.origin.y);
  digest.add(rect.size.width, rect.size.height);
  digest.add(sourceId);
  digest.add(uint64_t(source.nearest) | uint64_t(source.opaque) << 1 | uint64_t(source.image != nullptr) << 2 |
             uint64_t(source.coverage != nullptr) << 3);
  digest.add(uint64_t(p.r) | uint64_t(p.g) << 8 | uint64_t(p.b) << 16 | uint64_t(p.a) << 24 |
             uint64_t(p.blend) << 32);
  if (shape.kind != raster::Shape::Kind::None) {
    digest.add(uint64_t(shape.kind) | uint64_t(shape.sweepCounterClockwise) << 8 | uint64_t(shape.sourceYDown) << 9);
    digest.add(shape.a.x, shape.a.y);
    digest.add(shape.b.x, shape.b.y);
    digest.add(shape.radius, shape.sweepTurns);
    if (shape.polygon)
      for (const Vec2& point : *shape.polygon) digest.add(point.x, point.y);
  }
  quadDigestBefore_ = quadDigest_;
  quadDigest_ = digest.value;
  if (marking_) {
    target.clipDigests.back() = mix(target.clipDigests.back(), digest.value);
  } else {
    if (!target.clipDigests.empty()) digest.add(target.clipDigests.back());
    std::vector<Footprint>& footprints = target.picture->footprints;
    if (footprints.empty() || footprints.back().node != owner_) footprints.push_back(Footprint{owner_, {}, 0});
    Footprint& own = footprints.back();
    own.box = own.box.unite(boxes.bounds);
    own.digest = mix(own.digest, digest.value);
  }
  target.picture->items.emplace_back(t, rect, source, p, shape, boxes.bounds, boxes.interior);
}

void SoftwareRenderer::indexBands(Picture& picture, const raster::Surface& surface) {
  const size_t bands = size_t((surface.height + kBandRows - 1) / kBandRows);
  if (picture.bandItems.size() < bands) picture.bandItems.resize(bands);
  for (size_t b = 0; b < bands; ++b) picture.bandItems[b].clear();
  picture.clipDepth = 0;
  for (int depth = 0; const Item& item : picture.items) {
    if (item.kind == Item::Kind::ClipBegin) picture.clipDepth = std::max(picture.clipDepth, ++depth);
    if (item.kind == Item::Kind::ClipEnd) --depth;
  }
  picture.reach.resize(picture.items.size());
  for (size_t i = 0; i < picture.items.size(); ++i) {
    const Item& item = picture.items[i];
    picture.reach[i] = Picture::Reach{item.bounds, item.cover, item.kind};
    int first = 0, last = int(bands) - 1;
    if (item.kind == Item::Kind::Quad) {
      if (item.bounds.empty()) continue;
      first = item.bounds.y0 / kBandRows;
      last = std::min(last, (item.bounds.y1 - 1) / kBandRows);
    }
    for (int b = first; b <= last; ++b) picture.bandItems[size_t(b)].push_back(int(i));
  }
  picture.indexed = true;
}

void SoftwareRenderer::findCovers(Picture& picture, const std::vector<int>& band, const raster::Surface& surface,
                                  const raster::PixelBox& area, SliceScratch& scratch) {
  // Only the tiles the area touches are looked at (and written: slices drawn at once touch others).
  const int ax0 = area.x0 / kTile, ax1 = (area.x1 + kTile - 1) / kTile;
  const int ay0 = area.y0 / kTile, ay1 = (area.y1 + kTile - 1) / kTile;
  auto fill = [&](int tx0, int ty0, int tx1, int ty1, int value) {
    tx0 = std::max(tx0, ax0), ty0 = std::max(ty0, ay0), tx1 = std::min(tx1, ax1), ty1 = std::min(ty1, ay1);
    for (int ty = ty0; ty < ty1 && tx0 < tx1; ++ty)
      std::fill_n(picture.topCover.begin() + std::ptrdiff_t(ty) * picture.tilesWide + tx0, tx1 - tx0, value);
  };
  fill(ax0, ay0, ax1, ay1, -1);
  scratch.anyCover = false;
  for (const int i : band) {
    const raster::PixelBox& c = picture.reach[size_t(i)].cover;
    if (c.empty() || !c.intersects(area)) continue;
    scratch.anyCover = true;
    // Tiles wholly inside the cover (a tile cut by the surface's edge counts by its part inside).
    fill((c.x0 + kTile - 1) / kTile, (c.y0 + kTile - 1) / kTile,
         c.x1 >= surface.width ? picture.tilesWide : c.x1 / kTile,
         c.y1 >= surface.height ? picture.tilesHigh : c.y1 / kTile, i);
  }
}

// Calls draw for boxes that together make the part of `box` where item `index` is not hidden by a
// later cover (index -1: the background under every item), merging tile runs down the rows.
template <class Draw>
void SoftwareRenderer::forEachShownBox(const Picture& picture, const raster::PixelBox& box, int index,
                                       SliceScratch& scratch, Draw&& draw) {
  if (box.empty()) return;
  if (!scratch.anyCover) {
    draw(box);
    return;
  }
  using Run = TileRun;
  const int tx0 = box.x0 / kTile, tx1 = (box.x1 + kTile - 1) / kTile;
  const int ty0 = box.y0 / kTile, ty1 = (box.y1 + kTile - 1) / kTile;
  auto finish = [&](const Run& run, int y1) {
    raster::PixelBox b{std::max(run.tx0 * kTile, box.x0), std::max(run.y0, box.y0), std::min(run.tx1 * kTile, box.x1),
                       std::min(y1, box.y1)};
    if (!b.empty()) draw(b);
  };
  std::vector<Run>& open = scratch.runs[0];
  std::vector<Run>& next = scratch.runs[1];
  open.clear();
  next.clear();
  for (int ty = ty0; ty < ty1; ++ty) {
    const int* row = picture.topCover.data() + size_t(ty) * picture.tilesWide;
    size_t carried = 0;
    for (int tx = tx0; tx < tx1;) {
      if (row[tx] > index) {
        ++tx;
        continue;
      }
      int end = tx;
      while (end < tx1 && row[end] <= index) ++end;
      // A run of the row above with the same extent grows down; the ones passed by are done.
      while (carried < open.size() && open[carried].tx0 < tx) finish(open[carried++], ty * kTile);
      if (carried < open.size() && open[carried].tx0 == tx && open[carried].tx1 == end)
        next.push_back(open[carried++]);
      else
        next.push_back(Run{tx, end, ty * kTile});
      tx = end;
    }
    for (; carried < open.size(); ++carried) finish(open[carried], ty * kTile);
    open.swap(next);
    next.clear();
  }
  for (const Run& run : open) finish(run, ty1 * kTile);
}

// Drawn in the picture's bands of rows, so that the pixels every item of a band blends into stay in
// the cache, and a small area looks only at the items over it. A large area (or one that many items
// draw over: `work` counts the pixels they may touch, the area's own when negative) is shared out
// among the pool's threads in slices of rows, and a short one in pieces of whole tiles across too:
// each pixel sees the same items in the same order either way.
void SoftwareRenderer::replay(Picture& picture, raster::Surface& surface, const raster::PixelBox& area,
                              bool fillBase, int64_t work) {
  const raster::PixelBox inside = area.intersect(raster::PixelBox{0, 0, surface.width, surface.height});
  if (inside.empty()) return;
  if (!picture.indexed) indexBands(picture, surface);
  picture.namesFrom = 0;
  for (int i = int(picture.items.size()) - 1; i >= 0; --i)
    if (picture.items[size_t(i)].hidesNames) {
      picture.namesFrom = i + 1;
      break;
    }
  picture.tilesWide = (surface.width + kTile - 1) / kTile;
  picture.tilesHigh = (surface.height + kTile - 1) / kTile;
  picture.topCover.resize(size_t(picture.tilesWide) * picture.tilesHigh);
  if (masks_.size() < size_t(picture.clipDepth)) masks_.resize(size_t(picture.clipDepth));
  for (size_t depth = 0; depth < size_t(picture.clipDepth); ++depth)
    masks_[depth].resize(size_t(surface.width) * surface.height);
  threads::WorkerPool& pool = threads::WorkerPool::shared();
  if (sliceScratch_.size() < pool.size()) sliceScratch_.resize(pool.size());
  for (SliceScratch& scratch : sliceScratch_) {
    for (std::vector<TileRun>& runs : scratch.runs) runs.reserve(size_t(picture.tilesWide / 2 + 1));
    scratch.outerClips.reserve(size_t(picture.clipDepth));
  }
  const bool shared = (work < 0 ? inside.area() : work) >= kSharedArea;
  const int rows = shared ? kSliceRows : kBandRows;
  const int first = inside.y0 / rows, last = (inside.y1 - 1) / rows;
  const int slices = last - first + 1;
  // Pieces across are cut at whole tiles (no two pieces share one), each some tiles wide.
  constexpr int kFewestTilesAcross = 4;
  const int tileX0 = inside.x0 / kTile, tilesAcross = (inside.x1 + kTile - 1) / kTile - tileX0;
  const int across = shared && slices < int(pool.size())
                         ? std::clamp(int(pool.size()) / slices, 1, std::max(1, tilesAcross / kFewestTilesAcross))
                         : 1;
  auto edge = [&](int piece) {
    return piece == 0 ? inside.x0 : piece == across ? inside.x1 : (tileX0 + tilesAcross * piece / across) * kTile;
  };
  auto drawPiece = [&](size_t index, size_t worker) {
    const int slice = first + int(index) / across, piece = int(index) % across;
    const raster::PixelBox box =
        inside.intersect(raster::PixelBox{edge(piece), slice * rows, edge(piece + 1), (slice + 1) * rows});
    replayBand(picture, picture.bandItems[size_t(slice * rows / kBandRows)], surface, box, fillBase,
               sliceScratch_[worker]);
  };
  if (shared)
    pool.run(size_t(slices * across), drawPiece);
  else
    for (size_t i = 0; i < size_t(slices); ++i) drawPiece(i, 0);
}

// A card with its name in its own picture shows the plain card where names are hidden.
const raster::Source& SoftwareRenderer::shownSource(const Item& item, bool namesHidden, raster::Source& unnamed) {
  if (!item.unnamed || !namesHidden) return item.source;
  unnamed = item.source;
  unnamed.image = &item.unnamed->image;
  unnamed.rows = item.unnamed->rows.data();
  return unnamed;
}

void SoftwareRenderer::replayBand(Picture& picture, const std::vector<int>& band, raster::Surface surface,
                                  const raster::PixelBox& inside, bool fillBase, SliceScratch& scratch) {
  if (inside.empty()) return;
  findCovers(picture, band, surface, inside, scratch);
  if (fillBase)
    forEachShownBox(picture, inside, -1, scratch,
                    [&](const raster::PixelBox& b) { raster::fillBox(surface, b, 0, 0, 0, 255); });
  std::vector<const uint8_t*>& outerClips = scratch.outerClips;
  outerClips.clear();
  surface.clip = nullptr;
  surface.mark = nullptr;
  for (const int i : band) {
    const Picture::Reach& reach = picture.reach[size_t(i)];
    if (reach.kind == Item::Kind::Quad && !reach.bounds.intersects(inside)) continue;
    const Item& item = picture.items[size_t(i)];
    if (item.name && i < picture.namesFrom) continue;
    switch (item.kind) {
      case Item::Kind::Quad: {
        // A card's own name is hidden by a card after it only.
        const raster::Source& source = shownSource(item, i + 1 < picture.namesFrom, scratch.unnamed);
        forEachShownBox(picture, item.bounds.intersect(inside), i, scratch, [&](const raster::PixelBox& b) {
          surface.box = b;
          raster::drawQuad(surface, item.transform, item.rect, source, item.paint, item.shape);
        });
        break;
      }
      case Item::Kind::ClipBegin: {
        uint8_t* mask = masks_[outerClips.size()].data();
        for (int y = inside.y0; y < inside.y1; ++y)
          std::memset(mask + size_t(y) * surface.width + inside.x0, 0, size_t(inside.x1 - inside.x0));
        outerClips.push_back(surface.clip);
        surface.clip = nullptr;
        surface.mark = mask;
        surface.markAnyCoverage = item.threshold >= 1.0f;
        surface.markThreshold = unitToByte(std::clamp(item.threshold, 0.0f, 1.0f));
        break;
      }
      case Item::Kind::ClipApply: {
        uint8_t* mask = masks_[outerClips.size() - 1].data();
        const uint8_t* outer = outerClips.back();
        for (int y = inside.y0; y < inside.y1; ++y)
          for (size_t p = size_t(y) * surface.width + inside.x0, end = p + (inside.x1 - inside.x0); p < end; ++p)
            mask[p] = uint8_t(((mask[p] != 0) != item.inverted) && (!outer || outer[p]));
        surface.mark = nullptr;
        surface.clip = mask;
        break;
      }
      case Item::Kind::ClipEnd:
        surface.clip = outerClips.back();
        outerClips.pop_back();
        break;
    }
  }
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
  backend->drawWholeFrame();
  const Image& frame = backend->frame();
  if (frame.empty()) {
    log("screenshot: nothing drawn for \"%s\"", path.c_str());
    return false;
  }
  return writePng(path, frame);
}

}  // namespace engine
