#pragma once
// A deflate encoder made for filtered picture rows. It looks for two matches only, the byte before
// (a run) and the same bytes one row up, which is what flat pictures are made of, and sends them
// and the bytes it cannot match in deflate's fixed codes. It makes no search, which makes it a few
// times quicker than zlib's fastest level; a picture of noise comes out about a twentieth larger
// than it went in (a byte it cannot match takes eight or nine bits).
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::deflate {

// Appends `size` bytes of rows `rowBytes` long to `out` as one piece of a raw deflate stream: with
// `last`, the stream's end (its final block); else ended on a byte boundary by an empty stored
// block, so that the next piece can follow it in the same stream. A match reaches back only
// within the piece.
void appendRows(const uint8_t* data, size_t size, size_t rowBytes, bool last, std::string& out);

}  // namespace engine::deflate
