#include "render/card_cache.h"

#include <cmath>
#include <functional>

namespace engine::render {

template <class Text>
size_t CardCache::Hash::operator()(const Id<Text>& id) const {
  auto mix = [](uint64_t h, uint64_t v) { return (h ^ v) * 0x9E3779B97F4A7C15ull; };
  uint64_t h = std::hash<std::string_view>()(id.key);
  h = mix(h, std::hash<std::string_view>()(id.text));
  h = mix(h, uint64_t(uint32_t(id.width)) << 32 | uint32_t(id.height));
  h = mix(h, uint64_t(id.look));
  h = mix(h, uint64_t(id.millionths));
  return size_t(h ^ (h >> 29));
}

CardCache& CardCache::instance() {
  static CardCache cache;
  return cache;
}

const Card& CardCache::card(const std::string& key, const std::string& text, int width, int height,
                            CardLook look, float nameScale) {
  const int64_t millionths = std::llround(double(nameScale) * 1e6);
  auto it = cards_.find(Key{key, text, width, height, look, millionths});
  if (it != cards_.end()) return it->second;
  Card made = buildCard(key, text, width, height, look, nameScale);
  bytes_ += made.bytes() + key.size() + text.size() + sizeof(Id<std::string>);
  return cards_.emplace(Id<std::string>{key, text, width, height, look, millionths}, std::move(made)).first->second;
}

void CardCache::clear() {
  cards_.clear();
  bytes_ = 0;
  ++generation_;
}

}  // namespace engine::render
