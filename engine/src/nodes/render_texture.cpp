/*
 * Gives a scene an off-screen picture to draw into and shows it through a child sprite. Between
 * begin and end the object sits on a stack shared by all targets, and current() reports the
 * innermost one. Clearing and finishing go to the render backend that Director holds and do
 * nothing when there is none. Reading back runs through newImage, which finishes drawing before it
 * copies the pixels, and saveToFile builds on that copy.
 */
#include "engine/render_texture.h"

#include <algorithm>
#include <vector>

#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/render_backend.h"
#include "engine/visitor.h"

namespace engine {

namespace {
// Nested begin/end pairs draw into the innermost target.
std::vector<RenderTexture*>& drawingStack() {
  static std::vector<RenderTexture*> stack;
  return stack;
}
}  // namespace

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
  auto& stack = drawingStack();
  // A target destroyed between begin and end would otherwise stay on the stack, and current()
  // could return a dangling pointer.
  std::erase(stack, this);
}

RenderTexture* RenderTexture::create(int pixelsWide, int pixelsHigh) {
  auto* rt = new RenderTexture();
  if (!rt->initWithSize(pixelsWide, pixelsHigh)) {
    // The failed object has not been autoreleased, so the reference that came with new is dropped
    // here.
    rt->release();
    return nullptr;
  }
  rt->autorelease();
  return rt;
}

bool RenderTexture::initWithSize(int pixelsWide, int pixelsHigh) {
  constexpr int kMaxSide = 8192;  // a larger target is a mistake, not a picture
  if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > kMaxSide || pixelsHigh > kMaxSide) {
    log("render texture: bad size %d x %d", pixelsWide, pixelsHigh);
    return false;
  }
  Image image;
  image.width = pixelsWide;
  image.height = pixelsHigh;
  // Four zero bytes per pixel, so the target starts fully transparent. Widening to size_t first
  // keeps the product out of int arithmetic; the largest size, 8192 x 8192, needs 268435456 bytes.
  image.rgba.assign(size_t(pixelsWide) * size_t(pixelsHigh) * 4, 0);
  Texture2D* texture = Texture2D::create("render-texture", pixelsWide, pixelsHigh, std::move(image));
  if (!texture) return false;
  sprite_ = Sprite::createWithTexture(texture);
  // The texture holds its rows bottom-up, so the sprite is flipped to show them upright.
  sprite_->setFlippedY(true);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(Size(float(pixelsWide), float(pixelsHigh)));
  sprite_->setPosition(Vec2(float(pixelsWide) / 2, float(pixelsHigh) / 2));
  addChild(sprite_);
  return true;
}

void RenderTexture::begin() {
  drawing_ = true;
  drawingStack().push_back(this);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
  begin();
  clear(r, g, b, a);
}

void RenderTexture::end() {
  auto& stack = drawingStack();
  // Proper nesting pops the top. If targets end out of order, this one is taken from the middle
  // and the others keep their order.
  if (!stack.empty() && stack.back() == this) stack.pop_back();
  else std::erase(stack, this);
  drawing_ = false;
  finishDrawing();
}

void RenderTexture::finishDrawing() const {
  if (RenderBackend* backend = Director::instance().getRenderBackend()) backend->finishDrawing(*this);
}

void RenderTexture::clear(float r, float g, float b, float a) {
  if (RenderBackend* backend = Director::instance().getRenderBackend())
    backend->clear(*this, Color4F{r, g, b, a});
}

Texture2D* RenderTexture::getTexture() const { return sprite_ ? sprite_->getTexture() : nullptr; }

bool RenderTexture::saveToFile(const std::string& fileName) {
  if (!Director::instance().getRenderBackend()) {
    log("render texture: cannot save \"%s\": nothing is drawn without a renderer", fileName.c_str());
    return false;
  }
  const std::string path = FileUtils::instance().getWritablePath() + fileName;
  if (!writePng(path, newImage())) {
    log("render texture: cannot write \"%s\"", path.c_str());
    return false;
  }
  return true;
}

Image RenderTexture::newImage() const {
  Texture2D* texture = getTexture();
  if (!texture) return Image{};
  finishDrawing();
  // The texture keeps rows bottom-up as drawn; the copy is the right way up.
  const Image& drawn = texture->getImage();
  Image out = drawn;
  const size_t row = size_t(drawn.width) * 4;
  // Each row is overwritten from its mirror row: with a height of 4, row 0 takes drawn row 3 and
  // row 3 takes drawn row 0.
  for (int y = 0; y < drawn.height; ++y)
    std::copy_n(drawn.rgba.begin() + std::ptrdiff_t(size_t(drawn.height - 1 - y) * row), row,
                out.rgba.begin() + std::ptrdiff_t(size_t(y) * row));
  return out;
}

void RenderTexture::accept(NodeVisitor& visitor) { visitor.visit(*this); }

RenderTexture* RenderTexture::current() {
  auto& stack = drawingStack();
  return stack.empty() ? nullptr : stack.back();
}

}  // namespace engine
