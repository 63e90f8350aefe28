#pragma once
// The placeholder cards every renderer draws from: each picture's card is built once for each size,
// look and name scale it shows at, whichever renderer or scene shows it first.
#include <cstdint>
#include <string>
#include <string_view>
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
  // being recorded holds on to its cards, and so does one recorded to be drawn later, from hold()
  // to letGo().
  void trim() {
    if (bytes_ > budget_ && holds_ == 0) clear();
  }
  void hold() { ++holds_; }
  void letGo() { --holds_; }
  void clear();
  // Changes whenever the cache starts over: what a renderer remembers of older cards is gone.
  uint64_t generation() const { return generation_; }
  size_t bytes() const { return bytes_; }
  void setBudget(size_t bytes) { budget_ = bytes; }
  // Cards keep only their distinct rows: this holds the cards of far more screens than a game has.
  static constexpr size_t kDefaultBudget = size_t(32) << 20;

 private:
  // What tells one card from another. The name scale counts to a millionth, as cards were always
  // told apart; a look-up borrows its strings (`Key` views them, `Id` owns them).
  template <class Text>
  struct Id {
    Text key, text;
    int width = 0, height = 0;
    CardLook look = CardLook::Plain;
    int64_t millionths = 0;
  };
  using Key = Id<std::string_view>;
  struct Hash {
    using is_transparent = void;
    template <class Text>
    size_t operator()(const Id<Text>& id) const;
  };
  struct Same {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const Id<A>& a, const Id<B>& b) const {
      return a.width == b.width && a.height == b.height && a.look == b.look && a.millionths == b.millionths &&
             std::string_view(a.key) == std::string_view(b.key) && std::string_view(a.text) == std::string_view(b.text);
    }
  };
  CardCache() = default;
  std::unordered_map<Id<std::string>, Card, Hash, Same> cards_;
  size_t bytes_ = 0;
  size_t budget_ = kDefaultBudget;
  uint64_t generation_ = 0;
  int holds_ = 0;
};

}  // namespace engine::render
