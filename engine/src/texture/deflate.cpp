#include "texture/deflate.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::deflate {

namespace {

constexpr size_t kLongestMatch = 258;
constexpr size_t kShortestMatch = 3;
constexpr size_t kFarthestMatch = 32768;  // the window's size
constexpr int kEndOfBlock = 256;

// Bits as deflate sends them: a code, lowest bit first, and how many bits it has.
struct Bits {
  uint32_t value = 0;
  int count = 0;
};

// Huffman codes go out from their highest bit: turned round, they go out lowest bit first like
// everything else.
constexpr uint32_t reversed(uint32_t code, int count) {
  uint32_t out = 0;
  for (int i = 0; i < count; ++i) out |= ((code >> i) & 1u) << (count - 1 - i);
  return out;
}

// The fixed code of a literal or length symbol (0..287).
constexpr Bits fixedSymbol(int symbol) {
  if (symbol < 144) return {reversed(0x30u + uint32_t(symbol), 8), 8};
  if (symbol < 256) return {reversed(0x190u + uint32_t(symbol - 144), 9), 9};
  if (symbol < 280) return {reversed(uint32_t(symbol - 256), 7), 7};
  return {reversed(0xC0u + uint32_t(symbol - 280), 8), 8};
}

constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistanceBase = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                                    33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Every literal's code, and every match length's symbol code joined with its extra bits.
struct Codes {
  std::array<Bits, 256> literal{};
  std::array<Bits, kLongestMatch + 1> length{};
  Bits endOfBlock;
};

constexpr Codes makeCodes() {
  Codes codes;
  for (int v = 0; v < 256; ++v) codes.literal[size_t(v)] = fixedSymbol(v);
  codes.endOfBlock = fixedSymbol(kEndOfBlock);
  for (size_t length = kShortestMatch; length <= kLongestMatch; ++length) {
    size_t i = kLengthBase.size() - 1;
    while (kLengthBase[i] > length) --i;
    const Bits symbol = fixedSymbol(257 + int(i));
    codes.length[length] = {symbol.value | (uint32_t(length - kLengthBase[i]) << symbol.count),
                            symbol.count + kLengthExtra[i]};
  }
  return codes;
}

constexpr Codes kCodes = makeCodes();

// A distance's fixed five-bit code joined with its extra bits.
Bits distanceBits(size_t distance) {
  size_t i = kDistanceBase.size() - 1;
  while (kDistanceBase[i] > distance) --i;
  return {reversed(uint32_t(i), 5) | (uint32_t(distance - kDistanceBase[i]) << 5), 5 + kDistanceExtra[i]};
}

// Bits gathered lowest first and written out four bytes at a time into room made beforehand.
class BitWriter {
 public:
  explicit BitWriter(uint8_t* at) : at_(at) {}
  void put(Bits bits) {
    pending_ |= uint64_t(bits.value) << count_;
    count_ += bits.count;
    if (count_ >= 32) {
      const uint32_t word = uint32_t(pending_);
      const uint8_t bytes[4] = {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
      std::memcpy(at_, bytes, 4);
      at_ += 4;
      pending_ >>= 32;
      count_ -= 32;
    }
  }
  // Pads with zero bits to a byte boundary and writes what is left; returns where writing ended.
  uint8_t* finish() {
    for (; count_ > 0; count_ -= 8, pending_ >>= 8) *at_++ = uint8_t(pending_);
    count_ = 0;
    return at_;
  }

 private:
  uint8_t* at_;
  uint64_t pending_ = 0;
  int count_ = 0;
};

// How many bytes from `at` on equal those `distance` before them, up to `most`. Most calls end at
// the first bytes (a literal, or the end of a run), so it is compared in place, sixteen at a time.
inline __attribute__((always_inline)) size_t matchLength(const uint8_t* at, size_t distance, size_t most) {
  const uint8_t* from = at - distance;
  size_t n = 0;
#if defined(__SSE2__)
  for (; n + 16 <= most; n += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + n));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n));
    const unsigned same = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)));
    if (same != 0xFFFF) return n + size_t(__builtin_ctz(~same));
  }
#endif
  while (n + 8 <= most) {
    uint64_t a, b;
    std::memcpy(&a, at + n, 8);
    std::memcpy(&b, from + n, 8);
    if (const uint64_t differ = a ^ b) return n + size_t(__builtin_ctzll(differ) / 8);
    n += 8;
  }
  while (n < most && at[n] == from[n]) ++n;
  return n;
}

// The piece as stored blocks of at most 65535 bytes each, from a byte boundary: a header byte
// (final or not, stored), the length and its complement, the bytes.
constexpr size_t kMostStored = 65535;

size_t storedBytes(size_t size) { return size + 5 * std::max<size_t>(1, (size + kMostStored - 1) / kMostStored); }

size_t writeStored(const uint8_t* data, size_t size, bool last, uint8_t* out) {
  uint8_t* at = out;
  size_t done = 0;
  do {
    const size_t length = std::min(kMostStored, size - done);
    const bool final = last && done + length == size;
    const uint8_t header[5] = {uint8_t(final ? 1 : 0), uint8_t(length), uint8_t(length >> 8), uint8_t(~length),
                               uint8_t(~length >> 8)};
    std::memcpy(at, header, 5);
    if (length) std::memcpy(at + 5, data + done, length);
    at += 5 + length;
    done += length;
  } while (done < size);
  return size_t(at - out);
}

#if defined(__SSE2__)
// Which of the positions at..at+kScanned-1 begin a match of the shortest length or more with the
// bytes `distance` before them: a bit per position, lowest first. Reads the 32 bytes from `at` on
// and as many `distance` before them.
constexpr int kScanned = 30;

uint32_t matchStarts(const uint8_t* at, size_t distance) {
  auto same = [&](size_t offset) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + offset));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + offset - distance));
    return uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)));
  };
  const uint32_t equal = same(0) | same(16) << 16;
  return equal & equal >> 1 & equal >> 2 & ((1u << kScanned) - 1);
}
#endif

}  // namespace

size_t writeRows(const uint8_t* data, size_t size, size_t rowBytes, size_t before, bool last, uint8_t* out) {
  static_assert(mostWritten(0) >= 5);  // room for an empty piece's stored block
  BitWriter bits(out);
  bits.put({last ? 3u : 2u, 3});  // final or not; fixed codes
  const bool rowsReach = rowBytes > 0 && rowBytes <= kFarthestMatch;
  const Bits runDistance = distanceBits(1), rowDistance = distanceBits(rowsReach ? rowBytes : 1);
  for (size_t p = 0; p < size;) {
    bool mayRun = before + p >= 1, mayUp = rowsReach && before + p >= rowBytes;
#if defined(__SSE2__)
    // Where both matches may be looked for, the bytes that begin neither go out as literals
    // without a look each: most of what cannot be matched goes this way.
    if (mayRun && mayUp == rowsReach && p + 32 <= size) {
      const uint32_t runs = matchStarts(data + p, 1), ups = mayUp ? matchStarts(data + p, rowBytes) : 0;
      const uint32_t starts = runs | ups;
      const int literals = starts ? __builtin_ctz(starts) : kScanned;
      for (int i = 0; i < literals; ++i) bits.put(kCodes.literal[data[p + size_t(i)]]);
      p += size_t(literals);
      if (!starts) continue;
      mayRun = runs >> literals & 1;
      mayUp = ups >> literals & 1;
    }
#endif
    const size_t most = std::min(kLongestMatch, size - p);
    const size_t run = mayRun ? matchLength(data + p, 1, most) : 0;
    // A run as long as it may be wins whatever the row above holds: no need to look.
    const size_t up = mayUp && run < most ? matchLength(data + p, rowBytes, most) : 0;
    if (run >= kShortestMatch && run >= up) {
      bits.put(kCodes.length[run]);
      bits.put(runDistance);
      p += run;
    } else if (up >= kShortestMatch) {
      bits.put(kCodes.length[up]);
      bits.put(rowDistance);
      p += up;
    } else {
      bits.put(kCodes.literal[data[p]]);
      ++p;
    }
  }
  bits.put(kCodes.endOfBlock);
  if (!last) bits.put({0, 3});  // a stored block, not final: its length follows on a byte boundary
  uint8_t* end = bits.finish();
  if (!last) {
    const uint8_t empty[4] = {0x00, 0x00, 0xFF, 0xFF};
    std::memcpy(end, empty, 4);
    end += 4;
  }
  // Codes that took more room than the bytes go again as stored blocks, over them.
  const size_t coded = size_t(end - out);
  return coded > storedBytes(size) ? writeStored(data, size, last, out) : coded;
}

uint32_t adler32(uint32_t adler, const uint8_t* data, size_t size) {
  constexpr uint32_t kBase = 65521;
  // The most bytes whose sums fit 32 bits before they are reduced (zlib's NMAX), whole blocks of 16.
  constexpr size_t kMostBeforeReducing = 5552;
  static_assert(kMostBeforeReducing % 16 == 0);
  uint32_t s1 = adler & 0xFFFF, s2 = adler >> 16;
  while (size > 0) {
    size_t n = std::min(size, kMostBeforeReducing);
    size -= n;
#if defined(__SSE2__)
    // Per block of 16 bytes: s2 gains 16 times s1 before it and the bytes weighted 16 down to 1,
    // s1 the bytes' sum. The sums of s1 before each block gather in `before`.
    const size_t blocks = n / 16;
    if (blocks > 0) {
      const __m128i zero = _mm_setzero_si128();
      const __m128i weightsHigh = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
      const __m128i weightsLow = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
      __m128i sums = zero, before = zero, weighted = zero;
      for (size_t b = 0; b < blocks; ++b, data += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
        before = _mm_add_epi32(before, sums);
        sums = _mm_add_epi32(sums, _mm_sad_epu8(bytes, zero));
        weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), weightsHigh));
        weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), weightsLow));
      }
      auto total = [](__m128i v) {
        alignas(16) uint32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
        return uint64_t(lanes[0]) + lanes[1] + lanes[2] + lanes[3];
      };
      const uint64_t sum = total(sums);
      const uint64_t high = uint64_t(s2) + 16 * blocks * uint64_t(s1) + 16 * total(before) + total(weighted);
      s1 = uint32_t((s1 + sum) % kBase);
      s2 = uint32_t(high % kBase);
      n -= blocks * 16;
    }
#endif
    for (; n > 0; --n) {
      s1 += *data++;
      s2 += s1;
    }
    s1 %= kBase;
    s2 %= kBase;
  }
  return s2 << 16 | s1;
}

}  // namespace engine::deflate
