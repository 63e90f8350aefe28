// The PNG writer's deflate and checksum, against zlib: pieces laid end to end inflate to the rows
// they were made of, whether coded or stored, and the checksum is zlib's.
#include "texture/deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace engine::deflate {
namespace {

std::vector<uint8_t> noise(size_t size, uint32_t seed) {
  std::vector<uint8_t> bytes(size);
  for (uint8_t& b : bytes) {
    seed = seed * 1664525u + 1013904223u;
    b = uint8_t(seed >> 24);
  }
  return bytes;
}

// Lengths about the checksum's blocks of 16 and its reductions every 5552 bytes, from a fresh
// start and from one part way, over noise and over the largest bytes.
TEST(Deflate, TheChecksumIsZlibs) {
  for (size_t size : {0, 1, 15, 16, 17, 100, 5551, 5552, 5553, 11104, 11121, 200000})
    for (int kind = 0; kind < 2; ++kind) {
      const std::vector<uint8_t> bytes = kind == 0 ? noise(size, uint32_t(size)) : std::vector<uint8_t>(size, 0xFF);
      for (uint32_t start : {1u, 60000u << 16 | 65520u}) {
        // (zlib answers 1 for no buffer at all, whatever it goes on from.)
        const uint32_t zlibs = size == 0 ? start : uint32_t(::adler32(start, bytes.data(), uInt(size)));
        EXPECT_EQ(adler32(start, bytes.data(), size), zlibs) << size << " bytes of kind " << kind;
      }
    }
}

std::string inflated(const std::string& stream) {
  z_stream z{};
  EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
  std::string out(1 << 22, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
  z.avail_in = uInt(stream.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  inflateEnd(&z);
  return out;
}

// Flat rows are coded small; rows of noise go stored, no larger than they came with their blocks'
// headers, and a stored piece may stand anywhere in the stream, the last one too.
TEST(Deflate, PiecesThatWouldGrowGoStoredAndAllInflateToTheirRows) {
  constexpr size_t kRow = 4097;
  const std::vector<uint8_t> flat(kRow * 32, 7), rough = noise(kRow * 32 + 11, 99), little = noise(3, 5);
  const std::vector<const std::vector<uint8_t>*> orders[] = {
      {&flat, &rough, &flat}, {&rough, &flat, &rough}, {&little}, {&flat, &little}};
  for (const auto& order : orders) {
    std::string stream, expected;
    for (size_t i = 0; i < order.size(); ++i) {
      const std::vector<uint8_t>& rows = *order[i];
      std::vector<uint8_t> room(mostWritten(rows.size()));
      const size_t written = writeRows(rows.data(), rows.size(), kRow, 0, i + 1 == order.size(), room.data());
      ASSERT_LE(written, room.size());
      if (&rows == &flat) {
        EXPECT_LT(written, rows.size() / 100);
      } else {
        EXPECT_LE(written, rows.size() + 5 * (rows.size() / 65535 + 1));
      }
      stream.append(reinterpret_cast<const char*>(room.data()), written);
      expected.append(rows.begin(), rows.end());
    }
    EXPECT_TRUE(inflated(stream) == expected) << order.size() << " pieces";
  }
}

// A piece's matches reach up into the row before it, at the previous piece's end: a row of noise
// repeated goes out as literals once, then as matches only, piece after piece, and inflates whole.
// Rows too long to be reached from the next go as they are, beside pieces that reach.
TEST(Deflate, APiecesFirstRowIsMatchedAgainstThePreviousPiecesLast) {
  for (const size_t row : {size_t(1000), size_t(40000)}) {
    const std::vector<uint8_t> noiseRow = noise(row, 7);
    std::vector<uint8_t> rows;
    for (int r = 0; r < 12; ++r) rows.insert(rows.end(), noiseRow.begin(), noiseRow.end());
    std::string stream;
    for (size_t at = 0; at < rows.size(); at += 3 * row) {
      std::vector<uint8_t> room(mostWritten(3 * row));
      const size_t written = writeRows(rows.data() + at, 3 * row, row, at == 0 ? 0 : row, at + 3 * row == rows.size(),
                                       room.data());
      if (at > 0 && row <= 32768) {
        EXPECT_LT(written, row / 10) << "the piece at row " << at / row;
      }
      stream.append(reinterpret_cast<const char*>(room.data()), written);
    }
    EXPECT_TRUE(inflated(stream) == std::string(rows.begin(), rows.end())) << row;
  }
}

}  // namespace
}  // namespace engine::deflate
