// PNG files: read through libpng's simplified API (it reports damage as an error instead of jumping
// out), written by our own encoder, whose deflate runs on the worker threads.
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/files.h"
#include "engine/log.h"
#include "engine/texture.h"
#include "texture/deflate.h"
#include "threads/worker_pool.h"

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

// The PNG container around one deflate stream: big-endian lengths, each chunk closed by the CRC of
// its type and data.
void appendUint32(std::string& out, uint32_t v) {
  const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  out.append(b, 4);
}

void appendChunk(std::string& out, const char type[4], const std::string& data) {
  appendUint32(out, uint32_t(data.size()));
  const size_t start = out.size();
  out.append(type, 4);
  out += data;
  const auto* typed = reinterpret_cast<const Bytef*>(out.data() + start);
  appendUint32(out, uint32_t(crc32(crc32(0L, Z_NULL, 0), typed, uInt(out.size() - start))));
}

// Rows a strip: the strips are filtered, checksummed and deflated on the worker threads at once,
// each ended on a byte boundary, so that laid end to end they are one stream. A strip's first row
// is matched against the last of the strip before, so strips cost nothing in size and may be few
// rows each, which shares the work out evenly however the picture's busy parts lie.
constexpr int kStripRows = 16;

// Its buffers are written before they are read: none is filled beforehand.
struct Strip {
  std::unique_ptr<uint8_t[]> deflated;
  size_t deflatedSize = 0;
  uint32_t adler = 1;  // of its filtered rows
  size_t filteredSize = 0;
  uint32_t crc = 0;  // of the deflated bytes, for the chunk's
};

// A row filtered against its left neighbour (filter type 1): each byte less the byte one pixel
// before it.
void filterRow(const uint8_t* in, size_t stride, uint8_t* out) {
  out[0] = 1;
  ++out;
  std::memcpy(out, in, std::min<size_t>(4, stride));
  size_t i = 4;
#if defined(__SSE2__)
  for (; i + 16 <= stride; i += 16) {
    const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i - 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_sub_epi8(now, left));
  }
#endif
  for (; i < stride; ++i) out[i] = uint8_t(in[i] - in[i - 4]);
}

// Each row filtered, then deflated: the last strip finishes the stream, the others end on a byte
// boundary. The row above the strip is filtered again for the matches that reach up into it.
void deflateStrip(const Image& image, int firstRow, bool last, Strip& strip) {
  // The filtered rows stay with the worker from one picture to the next.
  thread_local std::unique_ptr<uint8_t[]> filteredRoom;
  thread_local size_t filteredRoomSize = 0;
  const size_t stride = size_t(image.width) * 4, filteredStride = stride + 1;
  const int above = firstRow > 0 ? 1 : 0;
  const int rows = std::min(kStripRows, image.height - firstRow);
  const size_t size = size_t(rows) * filteredStride;
  if (filteredRoomSize < size + filteredStride) {
    filteredRoom = std::make_unique_for_overwrite<uint8_t[]>(size + filteredStride);
    filteredRoomSize = size + filteredStride;
  }
  uint8_t* filtered = filteredRoom.get() + filteredStride;
  // Each row is summed while it is still in the nearest cache.
  uint32_t adler = 1;
  for (int r = -above; r < rows; ++r) {
    uint8_t* row = filtered + std::ptrdiff_t(r) * std::ptrdiff_t(filteredStride);
    filterRow(image.rgba.data() + size_t(firstRow + r) * stride, stride, row);
    if (r >= 0) adler = deflate::adler32(adler, row, filteredStride);
  }
  strip.filteredSize = size;
  strip.adler = adler;
  strip.deflated = std::make_unique_for_overwrite<uint8_t[]>(deflate::mostWritten(size));
  strip.deflatedSize = deflate::writeRows(filtered, size, filteredStride, size_t(above) * filteredStride, last,
                                          strip.deflated.get());
  strip.crc = uint32_t(crc32(0L, strip.deflated.get(), uInt(strip.deflatedSize)));
}

void appendBytes(std::string& out, const void* bytes, size_t size, uLong& crc) {
  out.append(static_cast<const char*>(bytes), size);
  crc = crc32(crc, static_cast<const Bytef*>(bytes), uInt(size));
}

// The image data chunk: the zlib header, the strips' deflate stream, the checksum of the filtered
// rows. The strips' checksums and CRCs are joined, so that no byte is read twice here.
void appendImageData(std::string& bytes, const std::vector<Strip>& strips) {
  size_t length = 2 + 4;
  for (const Strip& strip : strips) length += strip.deflatedSize;
  appendUint32(bytes, uint32_t(length));
  uLong crc = crc32(0L, Z_NULL, 0);
  appendBytes(bytes, "IDAT", 4, crc);
  appendBytes(bytes, "\x78\x01", 2, crc);  // deflate, 32 KiB window, fastest level, no dictionary
  uLong adler = 1;
  for (const Strip& strip : strips) {
    bytes.append(reinterpret_cast<const char*>(strip.deflated.get()), strip.deflatedSize);
    crc = crc32_combine(crc, strip.crc, z_off_t(strip.deflatedSize));
    adler = adler32_combine(adler, strip.adler, z_off_t(strip.filteredSize));
  }
  const char checksum[4] = {char(adler >> 24), char(adler >> 16), char(adler >> 8), char(adler)};
  appendBytes(bytes, checksum, 4, crc);
  appendUint32(bytes, uint32_t(crc));
}

// Encodes the image's exact pixels as 8-bit RGBA with an sRGB chunk. Screenshots and snapshots are
// written while the game runs, so the work is shared out by strips over the worker threads.
void encodePng(const Image& image, std::string& bytes) {
  const int count = (image.height + kStripRows - 1) / kStripRows;
  std::vector<Strip> strips(static_cast<size_t>(count));
  threads::WorkerPool::shared().run(size_t(count), [&](size_t index, size_t) {
    deflateStrip(image, int(index) * kStripRows, int(index) == count - 1, strips[index]);
  });
  size_t deflated = 0;
  for (const Strip& strip : strips) deflated += strip.deflatedSize;

  static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
  bytes.reserve(deflated + 128);
  bytes.assign(kSignature, 8);
  std::string header;
  appendUint32(header, uint32_t(image.width));
  appendUint32(header, uint32_t(image.height));
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, adaptive, no interlace
  appendChunk(bytes, "IHDR", header);
  appendChunk(bytes, "sRGB", std::string(1, '\0'));  // perceptual intent
  appendImageData(bytes, strips);
  appendChunk(bytes, "IEND", std::string());
}

}  // namespace

bool writePng(const std::string& path, const Image& image) {
  if (image.empty() || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
    log("png: cannot write \"%s\": the image is empty or its pixels do not match its size",
        path.c_str());
    return false;
  }
  std::string bytes;
  encodePng(image, bytes);
  return FileUtils::instance().writeStringToFile(bytes, path);
}

}  // namespace engine
