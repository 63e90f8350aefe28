/*
 * Makes textures from PNG files and keeps them by name, so that a name is loaded once while its
 * entry lasts. A lookup that misses tries the file first, then a placeholder, and caches whichever
 * it gets.
 */
#include "engine/texture.h"

#include "engine/assets.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/node.h"

namespace engine {

namespace {
// Revisions are unique across textures, so that one names a picture whatever texture holds it.
uint64_t nextRevision() {
  static uint64_t last = 0;
  return ++last;
}
}  // namespace

Texture2D* Texture2D::create(const std::string& name, int pixelsWide, int pixelsHigh, Image image) {
  auto* texture = new Texture2D();
  texture->name_ = name;
  texture->width_ = pixelsWide;
  texture->height_ = pixelsHigh;
  texture->image_ = std::move(image);
  texture->revision_ = nextRevision();
  texture->autorelease();
  return texture;
}

void Texture2D::touch() {
  revision_ = nextRevision();
  noteDrawingChange();
}

TextureCache& TextureCache::instance() {
  static TextureCache cache;
  return cache;
}

namespace {

constexpr int kMissingSide = 2;

bool isPngName(const std::string& name) {
  // The length test keeps the subtraction from wrapping. Case counts: "a.PNG" does not pass and
  // ends as a placeholder.
  return name.size() >= 4 && name.compare(name.size() - 4, 4, ".png") == 0;
}

Texture2D* loadFromFile(const std::string& name) {
  if (!isPngName(name)) return nullptr;
  const std::string path = FileUtils::instance().fullPathForFilename(name);
  if (path.empty()) return nullptr;
  Image image;
  if (!readPng(path, image)) return nullptr;
  // Copied out first, since arguments have no fixed order of evaluation and the move could come
  // before the reads.
  const int w = image.width, h = image.height;
  return Texture2D::create(name, w, h, std::move(image));
}

// No usable file: the catalogue's size, or a tiny card (and one missing-asset report) so the game
// carries on.
Texture2D* placeholderFor(const std::string& name) {
  AssetCatalogue& catalogue = AssetCatalogue::instance();
  if (std::optional<Size> size = catalogue.catalogueImageSize(name))
    return Texture2D::create(name, int(size->width), int(size->height));
  catalogue.reportMissing(name);
  return Texture2D::create(name, kMissingSide, kMissingSide);
}

}  // namespace

Texture2D* TextureCache::addImage(const std::string& name) {
  if (Texture2D* cached = getTextureForKey(name)) return cached;
  Texture2D* texture = loadFromFile(name);
  if (!texture) texture = placeholderFor(name);
  // Placeholders are kept too, so a missing name is reported once, not at each request, until its
  // entry goes.
  textures_.emplace(name, texture);
  return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    // A count of 1 is the cache's own reference. Erasing yields the next entry, so only kept ones
    // advance the iterator.
    if (it->second->getReferenceCount() == 1) it = textures_.erase(it);
    else ++it;
  }
}

// Drops entries still in use as well: adding such a name again makes a second texture.
void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace engine
