// PNG files: read through libpng's simplified API (it reports damage as an error instead of jumping
// out), written through its row writer, which lets the encoder be set for speed.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>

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

namespace {

// libpng reports a failure by jumping back here with its message kept.
struct WriteState {
  std::string* bytes;
  const char* error = nullptr;
};

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
  state->bytes->append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp) {}

[[noreturn]] void failWrite(png_structp png, png_const_charp message) {
  static_cast<WriteState*>(png_get_error_ptr(png))->error = message;
  png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Encodes in one pass, each row filtered against its left neighbour and deflated at zlib's fastest
// level: screenshots and snapshots are written while the game runs. The pixels are the image's
// exactly; the sRGB chunk says what the colour means, as before.
bool encodePng(const Image& image, std::string& bytes, const char*& error) {
  WriteState state{&bytes};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, failWrite, ignoreWarning);
  if (!png) {
    error = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    error = state.error ? state.error : "out of memory";
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_set_write_fn(png, &state, appendBytes, flushNothing);
  png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  const size_t stride = size_t(image.width) * 4;
  for (int y = 0; y < image.height; ++y)
    png_write_row(png, const_cast<png_bytep>(image.rgba.data() + size_t(y) * stride));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool writePng(const std::string& path, const Image& image) {
  if (image.empty() || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
    log("png: cannot write \"%s\": the image is empty or its pixels do not match its size",
        path.c_str());
    return false;
  }
  std::string bytes;
  bytes.reserve(image.rgba.size() / 4);
  const char* error = nullptr;
  if (!encodePng(image, bytes, error)) {
    log("png: cannot encode \"%s\": %s", path.c_str(), error);
    return false;
  }
  return FileUtils::instance().writeStringToFile(bytes, path);
}

}  // namespace engine
