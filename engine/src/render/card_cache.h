#pragma once
// The placeholder cards every renderer draws from: each picture's card is built once for each size,
// look and name scale it shows at, whichever renderer or scene shows it first.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "render/placeholder_card.h"

namespace engine::render {

class CardCache {
 public:
  static CardCache& instance();

  // The card, built on first use; it stays until the cache next starts over.
  const Card& card(const std::string& key, const std::string& text, int width, int height,
                   CardLook look = CardLook::Plain, float nameScale = 1.0f);
  // Starts over once the cards take more than the budget. Called only as a walk starts: a picture
  // being recorded holds on to its cards.
  void trim() {
    if (bytes_ > budget_) clear();
  }
  void clear();
  // Changes whenever the cache starts over: what a renderer remembers of older cards is gone.
  uint64_t generation() const { return generation_; }
  size_t bytes() const { return bytes_; }
  void setBudget(size_t bytes) { budget_ = bytes; }
  // Cards keep only their distinct rows: this holds the cards of far more screens than a game has.
  static constexpr size_t kDefaultBudget = size_t(32) << 20;

 private:
  CardCache() = default;
  std::unordered_map<std::string, Card> cards_;
  size_t bytes_ = 0;
  size_t budget_ = kDefaultBudget;
  uint64_t generation_ = 0;
};

}  // namespace engine::render
