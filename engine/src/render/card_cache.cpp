/*
 * Keeps finished pictures for drawing cards: plain cards, rendered names, and cards with a name
 * already blended in. A lookup that misses builds the entry, adds its cost to bytes_ and returns a
 * reference into the cache, good only until clear. The stores lean on each other: fittings_ points
 * into names_, and named cards are keyed by the addresses of their parts and share pixel rows with
 * the plain card.
 */
#include "render/card_cache.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>

#include "text/fonts.h"

namespace engine::render {

// Hashing through string_view gives the same value whether the id owns its text or only views it,
// so a lookup need not copy the string. The casts to uint32_t stop a negative a or b from
// spreading its sign over the upper half.
template <class Text>
size_t CardCache::Hash::operator()(const Id<Text>& id) const {
  auto mix = [](uint64_t h, uint64_t v) { return (h ^ v) * 0x9E3779B97F4A7C15ull; };
  uint64_t h = std::hash<std::string_view>()(id.text);
  h = mix(h, uint64_t(uint32_t(id.a)) << 32 | uint32_t(id.b));
  h = mix(h, id.c);
  return size_t(h ^ (h >> 29));
}

CardCache& CardCache::instance() {
  static CardCache cache;
  return cache;
}

const Card& CardCache::card(const std::string& key, int width, int height, CardLook look) {
  // Looks other than Translucent become Plain before the lookup, so they share one entry.
  if (look != CardLook::Translucent) look = CardLook::Plain;
  auto it = cards_.find(Key{key, width, height, uint64_t(look)});
  if (it != cards_.end()) return it->second;
  Card made = buildCard(key, width, height, look);
  bytes_ += made.bytes() + key.size() + sizeof(Id<std::string>);
  return cards_.emplace(Id<std::string>{key, width, height, uint64_t(look)}, std::move(made)).first->second;
}

const CardNamePicture& CardCache::name(const std::string& text, float size, int width, int lines) {
  // The exact bits of the size form the key, so sizes that differ even slightly get separate
  // pictures.
  const uint64_t looks = std::bit_cast<uint32_t>(size);
  auto it = fittings_.find(Key{text, width, lines, looks});
  if (it != fittings_.end()) return *it->second;
  const std::u32string fitted = fitCardName(text::decodeUtf8(text), size, width, lines);
  // The raw bytes of the fitted UTF-32 text, with an explicit length because they contain zeros.
  // Different texts that fit to the same result share one picture through this key.
  std::string fittedKey(reinterpret_cast<const char*>(fitted.data()), fitted.size() * sizeof(char32_t));
  auto named = names_.find(Key{fittedKey, 0, 0, looks});
  if (named == names_.end()) {
    CardNamePicture made;
    made.coverage = cardNameCoverage(fitted, size);
    if (!made.coverage.empty()) {
      raster::Source source;
      source.coverage = made.coverage.coverage.data();
      source.covWidth = made.coverage.width;
      source.covHeight = made.coverage.height;
      made.samples = raster::sampleCoverage(made.coverage.width, made.coverage.height, AffineTransform(),
                                            Rect(0, 0, float(made.coverage.width), float(made.coverage.height)),
                                            source);
    }
    made.digest = std::hash<std::string>()(fittedKey) ^ (looks * 0x9E3779B97F4A7C15ull);
    bytes_ += made.coverage.coverage.size() + made.samples.values.size() + fittedKey.size() + sizeof(Id<std::string>) + sizeof(CardNamePicture);
    // fittedKey is moved from here, so the digest and the byte count must be taken before this.
    named = names_.emplace(Id<std::string>{std::move(fittedKey), 0, 0, looks}, std::move(made)).first;
  }
  bytes_ += text.size() + sizeof(Id<std::string>) + sizeof(const CardNamePicture*);
  return *fittings_.emplace(Id<std::string>{text, width, lines, looks}, &named->second).first->second;
}

// Hashes the addresses, not the contents. The position packs into one word: left 3 and top 5 give
// 0x0000000300000005.
size_t CardCache::NamingHash::operator()(const Naming& n) const {
  auto mix = [](uint64_t h, uint64_t v) { return (h ^ v) * 0x9E3779B97F4A7C15ull; };
  uint64_t h = mix(uint64_t(reinterpret_cast<uintptr_t>(n.card)), uint64_t(reinterpret_cast<uintptr_t>(n.name)));
  h = mix(h, uint64_t(uint32_t(n.left)) << 32 | uint32_t(n.top));
  return size_t(h ^ (h >> 29));
}

namespace {

// The name's rows of the card made its own and the name blended into them as it is blended over
// the card on the frame (its samples, over opaque pixels); the other rows stay the plain card's.
Card withNameSet(const Card& plain, const CardNamePicture& name, int left, int top) {
  Card out;
  out.opaque = plain.opaque;
  out.image.width = plain.image.width;
  out.image.height = plain.image.height;
  const int rows = name.coverage.height;
  const size_t stride = size_t(plain.image.width) * 4;
  // Only the name's rows get new pixels, although the image keeps the full card's width and
  // height. A card 200 wide with a name 20 rows high needs 800 x 20 = 16000 bytes.
  out.image.rgba.resize(stride * size_t(rows));
  for (int y = 0; y < rows; ++y)
    std::memcpy(out.image.rgba.data() + stride * size_t(y), plain.rows[size_t(top + y)], stride);
  raster::Surface band;
  band.rgba = out.image.rgba.data();
  band.width = plain.image.width;
  band.height = rows;
  band.opaque = true;
  band.box = raster::PixelBox{0, 0, band.width, rows};
  raster::Source ink;
  ink.coverage = name.coverage.coverage.data();
  ink.covWidth = name.coverage.width;
  ink.covHeight = name.coverage.height;
  ink.sampled = &name.samples;
  ink.sampledX = left;
  const Color3B colour = cardNameInk(false);
  // The band starts at the name's top row, so the quad shifts by left only and its vertical offset
  // is 0.
  raster::drawQuad(band, AffineTransform{1, 0, 0, 1, float(left), 0},
                   Rect(0, 0, float(name.coverage.width), float(name.coverage.height)), ink,
                   raster::Paint{colour.r, colour.g, colour.b, 255, raster::Blend::Over});
  out.rows = plain.rows;
  // The rows from top to top + rows - 1 must exist in the plain card. These pointers refer to this
  // card's own buffer, so the card has to be moved, not copied, to keep them matched to it.
  for (int y = 0; y < rows; ++y) out.rows[size_t(top + y)] = out.image.rgba.data() + stride * size_t(y);
  return out;
}

}  // namespace

// Both arguments must be entries that stay in place in the cache, since their addresses are the
// key and the result goes on using the plain card's rows.
const Card& CardCache::namedCard(const Card& plain, const CardNamePicture& name, int left, int top) {
  const Naming naming{&plain, &name, left, top};
  auto it = named_.find(naming);
  if (it != named_.end()) return it->second;
  Card made = withNameSet(plain, name, left, top);
  bytes_ += made.bytes() + sizeof(Naming);
  return named_.emplace(naming, std::move(made)).first->second;
}

// Dependent entries go first: named cards before the plain cards whose rows they use, fittings
// before the names they point to. The new generation number marks that earlier references are no
// longer valid.
void CardCache::clear() {
  named_.clear();
  cards_.clear();
  fittings_.clear();
  names_.clear();
  bytes_ = 0;
  ++generation_;
}

}  // namespace engine::render
