#include "engine/sprite.h"

namespace engine {

Animation* Animation::create() {
  auto* animation = new Animation();
  animation->autorelease();
  return animation;
}

// Frames come from the texture cache, so a frame and a sprite showing the same file share one
// texture (a missing file gives the cache's placeholder and its one report).
void Animation::addSpriteFrameWithFile(const std::string& imageName) {
  frames_.emplace_back(TextureCache::instance().addImage(imageName));
}

}  // namespace engine
