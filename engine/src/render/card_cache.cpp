#include "render/card_cache.h"

namespace engine::render {

CardCache& CardCache::instance() {
  static CardCache cache;
  return cache;
}

const Card& CardCache::card(const std::string& key, const std::string& text, int width, int height,
                            CardLook look, float nameScale) {
  std::string id = key;
  id += '\n';
  id += text;
  id += '\n';
  id += std::to_string(width);
  id += 'x';
  id += std::to_string(height);
  id += char('0' + int(look));
  id += std::to_string(nameScale);
  auto it = cards_.find(id);
  if (it != cards_.end()) return it->second;
  Card made = buildCard(key, text, width, height, look, nameScale);
  bytes_ += made.bytes() + id.size();
  return cards_.emplace(std::move(id), std::move(made)).first->second;
}

void CardCache::clear() {
  cards_.clear();
  bytes_ = 0;
  ++generation_;
}

}  // namespace engine::render
