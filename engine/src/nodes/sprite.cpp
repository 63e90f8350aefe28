// The sprite node. (Animation, the frame list, lives with the texture services.)
#include "engine/sprite.h"

#include "engine/visitor.h"

namespace engine {

Sprite::Sprite() = default;
Sprite::~Sprite() = default;

Sprite* Sprite::create(const std::string& imageName) {
  return createWithTexture(TextureCache::instance().addImage(imageName));
}

Sprite* Sprite::create() { return initAutoreleased(new Sprite()); }

// A null texture still gives a sprite, not a null result: setTexture accepts null and the sprite
// just has a default size.
Sprite* Sprite::createWithTexture(Texture2D* texture) {
  auto* sprite = new Sprite();
  sprite->initWithTexture(texture);
  sprite->autorelease();
  return sprite;
}

bool Sprite::init() { return initWithTexture(nullptr); }

bool Sprite::initWithTexture(Texture2D* texture) {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setTexture(texture);
  return true;
}

void Sprite::setTexture(const std::string& imageName) {
  setTexture(TextureCache::instance().addImage(imageName));
}

// The size follows the texture, so changing the picture also replaces a content size set earlier.
// The RefPtr takes over from the one held before.
void Sprite::setTexture(Texture2D* texture) {
  texture_ = RefPtr<Texture2D>(texture);
  setContentSize(texture ? texture->getContentSize() : Size());
}

void Sprite::accept(NodeVisitor& visitor) { visitor.visit(*this); }

}  // namespace engine
