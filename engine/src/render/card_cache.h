#pragma once
// The placeholder cards every renderer draws from, and the pictures of their names: each card is
// built once for each size and look, each name once for each size and room it is set in, whichever
// renderer or scene shows it first.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "render/placeholder_card.h"
#include "render/raster.h"

namespace engine::render {

// A name as it shows over a card, and a digest of what it shows (its fitted text and size).
struct CardNamePicture {
  NameCoverage coverage;  // empty: no name fits
  raster::SampledCoverage samples;  // of the coverage with its top-left corner at the origin
  uint64_t digest = 0;
};

class CardCache {
 public:
  static CardCache& instance();

  // The card, built on first use; it stays until the cache next starts over. The looks that only
  // placed the name once share the plain card.
  const Card& card(const std::string& key, int width, int height, CardLook look = CardLook::Plain);
  // The name `text` at `size` pixels, fitted into `width` pixels and `lines` lines (see
  // fitCardName); names fitted alike share one picture.
  const CardNamePicture& name(const std::string& text, float size, int width, int lines);
  // The plain card with `name` set into its own picture, the name's top-left corner at texel
  // (left, top) and all of it on the card: shown texel for pixel on the frame, it gives the pixels
  // of the plain card with the name drawn over it there, in one quad.
  const Card& namedCard(const Card& plain, const CardNamePicture& name, int left, int top);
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
  // What tells one card, or one fitting of a name, from another; a look-up borrows its strings
  // (`Key` views them, `Id` owns them). `a` and `b` are a card's width and height, a name's width
  // and lines; `c` a card's look, a name's size (its bits).
  template <class Text>
  struct Id {
    Text text;
    int a = 0, b = 0;
    uint64_t c = 0;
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
    bool operator()(const Id<A>& x, const Id<B>& y) const {
      return x.a == y.a && x.b == y.b && x.c == y.c && std::string_view(x.text) == std::string_view(y.text);
    }
  };
  template <class Value>
  using Map = std::unordered_map<Id<std::string>, Value, Hash, Same>;
  // A plain card and a name set into it at a place.
  struct Naming {
    const Card* card = nullptr;
    const CardNamePicture* name = nullptr;
    int left = 0, top = 0;
    bool operator==(const Naming&) const = default;
  };
  struct NamingHash {
    size_t operator()(const Naming& n) const;
  };
  CardCache() = default;
  Map<Card> cards_;
  std::unordered_map<Naming, Card, NamingHash> named_;
  Map<const CardNamePicture*> fittings_;
  // Per fitted text and size.
  Map<CardNamePicture> names_;
  size_t bytes_ = 0;
  size_t budget_ = kDefaultBudget;
  uint64_t generation_ = 0;
  int holds_ = 0;
};

}  // namespace engine::render
