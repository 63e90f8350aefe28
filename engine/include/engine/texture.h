#pragma once
// Textures: one object per image file from the cache. An image with no file on disk is a
// placeholder of the size the asset catalogue gives, drawn showing its name.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

// Straight (non-premultiplied) RGBA pixels, row 0 at the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  bool empty() const { return width <= 0 || height <= 0; }
  uint8_t* pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// PNG through libpng. Errors are logged and answered with false / an empty image.
bool readPng(const std::string& path, Image& out);
// Written atomically (temporary file, then rename).
bool writePng(const std::string& path, const Image& image);
// The pixel size from the header alone; false when the file is not a readable PNG.
bool readPngSize(const std::string& path, int& width, int& height);

class Texture2D : public Ref {
 public:
  // A texture of the given pixel size; `image` may be empty for placeholders.
  static Texture2D* create(const std::string& name, int pixelsWide, int pixelsHigh, Image image = {});

  const std::string& getName() const { return name_; }  // the image name it was loaded by
  int getPixelsWide() const { return width_; }
  int getPixelsHigh() const { return height_; }
  Size getContentSize() const { return Size(float(width_), float(height_)); }
  bool isPlaceholder() const { return image_.empty(); }
  // Pixels for drawing: real ones, or (for placeholders) none; the renderer draws a name card.
  const Image& getImage() const { return image_; }
  Image& mutableImage() { return image_; }  // render textures draw into this
  void setAliasTexParameters() {  // nearest-neighbour sampling
    nearest_ = true;
    touch();
  }
  bool isNearest() const { return nearest_; }
  // Changes whenever the pixels do; no two textures share one.
  uint64_t revision() const { return revision_; }
  void touch();

 private:
  Texture2D() = default;
  std::string name_;
  int width_ = 0;
  int height_ = 0;
  Image image_;
  bool nearest_ = false;
  uint64_t revision_ = 0;
};

class TextureCache {
 public:
  static TextureCache& instance();

  // The one texture for this image name (real file, else catalogue placeholder). A name that is
  // neither on disk nor in the catalogue logs one "asset missing" event and gives a 2 x 2
  // placeholder, so the game carries on.
  Texture2D* addImage(const std::string& name);
  Texture2D* getTextureForKey(const std::string& name) const;
  // Drops textures that nothing but the cache holds; textures that live sprites hold stay.
  void removeUnusedTextures();
  // Empties the cache (the game's purge before it rewrites a snapshot, and process reset). Textures
  // that sprites hold live on with them; the next addImage of a name reads its file afresh.
  void removeAllTextures();
  size_t size() const { return textures_.size(); }

 private:
  std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace engine
