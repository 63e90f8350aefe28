// PNG files through libpng's simplified API: it reports damage as an error instead of jumping out.
#include <png.h>

#include <cstring>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace engine {

namespace {

// Guards the decoder's allocation against a header that claims an absurd size.
constexpr png_uint_32 kMaxSide = 16384;

bool beginRead(png_image& img, const std::string& path) {
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) {
    log("png: cannot read \"%s\": %s", path.c_str(), img.message);
    return false;
  }
  if (img.width == 0 || img.height == 0 || img.width > kMaxSide || img.height > kMaxSide) {
    log("png: \"%s\" has an unusable size %ux%u", path.c_str(), img.width, img.height);
    png_image_free(&img);
    return false;
  }
  return true;
}

}  // namespace

bool readPngSize(const std::string& path, int& width, int& height) {
  png_image img;
  if (!beginRead(img, path)) return false;
  width = int(img.width);
  height = int(img.height);
  png_image_free(&img);
  return true;
}

bool readPng(const std::string& path, Image& out) {
  out = Image{};
  png_image img;
  if (!beginRead(img, path)) return false;
  img.format = PNG_FORMAT_RGBA;
  Image image;
  image.width = int(img.width);
  image.height = int(img.height);
  image.rgba.resize(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, image.rgba.data(), 0, nullptr)) {
    log("png: cannot decode \"%s\": %s", path.c_str(), img.message);
    png_image_free(&img);
    return false;
  }
  out = std::move(image);
  return true;
}

bool writePng(const std::string& path, const Image& image) {
  if (image.empty() || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
    log("png: cannot write \"%s\": the image is empty or its pixels do not match its size",
        path.c_str());
    return false;
  }
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = png_uint_32(image.width);
  img.height = png_uint_32(image.height);
  img.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&img, nullptr, &size, 0, image.rgba.data(), 0, nullptr)) {
    log("png: cannot encode \"%s\": %s", path.c_str(), img.message);
    return false;
  }
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&img, bytes.data(), &size, 0, image.rgba.data(), 0, nullptr)) {
    log("png: cannot encode \"%s\": %s", path.c_str(), img.message);
    return false;
  }
  bytes.resize(size);
  return FileUtils::instance().writeStringToFile(bytes, path);
}

}  // namespace engine
