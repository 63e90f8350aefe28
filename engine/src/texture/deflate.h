#pragma once
// A deflate encoder made for filtered picture rows. It looks for two matches only, the byte before
// (a run) and the same bytes one row up, which is what flat pictures are made of, and sends them
// and the bytes it cannot match in deflate's fixed codes. It makes no search, which makes it a few
// times quicker than zlib's fastest level. A byte it cannot match takes eight or nine bits, so a
// picture of noise goes as it came, in stored blocks.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::deflate {

// The most bytes writeRows writes for `size` bytes of rows.
constexpr size_t mostWritten(size_t size) { return size + size / 8 + 16; }

// Writes `size` bytes of rows `rowBytes` long at `data` as one piece of a raw deflate stream, at
// `out` (room for mostWritten(size) bytes), and returns how many bytes it wrote: with `last`, the
// stream's end (its final block); else ended on a byte boundary, so that the next piece can follow
// it in the same stream. A match reaches back within the piece and into the `before` bytes ahead of
// `data`, which must be the stream's bytes there (the previous piece's end): the row above the
// piece's first is matched too. Where the codes would take more room than the bytes themselves
// (noise, a photograph), the piece goes as stored blocks.
size_t writeRows(const uint8_t* data, size_t size, size_t rowBytes, size_t before, bool last, uint8_t* out);

// The Adler-32 checksum of `size` bytes, going on from `adler` (1 for none yet), as zlib's adler32.
uint32_t adler32(uint32_t adler, const uint8_t* data, size_t size);

}  // namespace engine::deflate
