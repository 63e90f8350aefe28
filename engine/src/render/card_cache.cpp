#include "render/card_cache.h"

#include <bit>
#include <cmath>
#include <functional>

#include "text/fonts.h"

namespace engine::render {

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
  if (look != CardLook::Translucent) look = CardLook::Plain;
  auto it = cards_.find(Key{key, width, height, uint64_t(look)});
  if (it != cards_.end()) return it->second;
  Card made = buildCard(key, width, height, look);
  bytes_ += made.bytes() + key.size() + sizeof(Id<std::string>);
  return cards_.emplace(Id<std::string>{key, width, height, uint64_t(look)}, std::move(made)).first->second;
}

const CardNamePicture& CardCache::name(const std::string& text, float size, int width, int lines) {
  const uint64_t looks = std::bit_cast<uint32_t>(size);
  auto it = fittings_.find(Key{text, width, lines, looks});
  if (it != fittings_.end()) return *it->second;
  const std::u32string fitted = fitCardName(text::decodeUtf8(text), size, width, lines);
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
    named = names_.emplace(Id<std::string>{std::move(fittedKey), 0, 0, looks}, std::move(made)).first;
  }
  bytes_ += text.size() + sizeof(Id<std::string>) + sizeof(const CardNamePicture*);
  return *fittings_.emplace(Id<std::string>{text, width, lines, looks}, &named->second).first->second;
}

void CardCache::clear() {
  cards_.clear();
  fittings_.clear();
  names_.clear();
  bytes_ = 0;
  ++generation_;
}

}  // namespace engine::render
