#pragma once
// A change panel: items that each open a fan of five option thumbs, one item at a time; a thumb
// chosen restyles the item and the fan folds. Shared thumbs (the template rooms', the cake's) are
// one set re-pictured for each item, behind the owner's guard node; own thumbs (the bathroom's,
// the pool shop's) are each item's, their taps waiting for each flight. Where the two differ,
// PanelWay says.
#include <array>
#include <functional>
#include <utility>

#include "engine/engine.h"

namespace wisperlane {

struct PanelWay {
  const char* tapSound = "tapbutton.mp3";  // an item opened, a thumb chosen
  const char* flySound = "Entry_SFX.mp3";  // each thumb's flight
  bool shared = true;
  // Thumb n leaves after `leaves` + 0.2 (n - 1) s and flies `flight` s (the first: its item's
  // firstFlight when set), sounding as it leaves, or once landed up to `soundsOnLandingUpTo`.
  float leaves = 0.2f;
  float flight = 0.26f;
  int soundsOnLandingUpTo = 0;
  float openGuard = 2.0f;  // the guard node's hold once an item opens, once a thumb is chosen
  float choiceGuard = 1.0f;
  bool squashesChoice = false;  // a restyled item squashes, else it is shown (shared thumbs)
  // A choice: shared thumbs stopped at scale 1, the chosen pulsing, the item restyled at once and
  // the fan parked `foldsAfter` s later (negative: it stays). An own thumb is stopped at
  // `heldOpacity` and squeezed; `sparkle` flies from it to the item in the item's sparkleFlight,
  // the item is restyled and pulses, and `foldsAfter` s later the thumbs shrink back in 0.5 s, the
  // last first, 0.2 s apart, sounding as they leave up to `foldSoundsFirstUpTo`, else once back.
  float foldsAfter = 0.5f;
  const char* sparkle = nullptr;
  uint8_t heldOpacity = 255;
  int foldSoundsFirstUpTo = 0;
  bool sparklesToFold = false;  // the sparkle flies to where the thumbs fold back, not the item
};

class ChangePanel {
 public:
  static constexpr int kItems = 4;
  static constexpr int kThumbs = 5;
  struct Item {
    engine::Sprite* node = nullptr;
    std::array<engine::Sprite*, kThumbs> thumbs{};
    std::array<engine::Vec2, kThumbs> targets{};
    engine::Vec2 at{};                   // shared thumbs leave from here, own ones fold back here
    const char* usePicture = "";         // the restyled picture, "%d" the option
    const char* thumbPicture = nullptr;  // shared thumbs' pictures
    int pair = 0;  // when set, both pictures are "%d_%d": this number, then the option's
    float firstFlight = 0.0f;
    float sparkleFlight = 0.0f;
    engine::Sprite* restyled = nullptr;  // the node restyled (none: the item's)
  };
  // What the owner adds at each turn (none: nothing).
  struct Hooks {
    std::function<void(int item)> opened = nullptr, ready = nullptr, restyled = nullptr,
                                  folded = nullptr;
    std::function<void(int item, int thumb)> chosen = nullptr;
  };

  // `open` is the owner's state of the item open (0: none) for its rows, `guard` its guard node
  // (null: the panel waits on its own flights).
  void bind(const PanelWay& way, engine::Node* layer, int& open, engine::Node* guard, Hooks hooks) {
    way_ = way, layer_ = layer, open_ = &open, guard_ = guard, hooks_ = std::move(hooks);
  }
  Item& item(int c) { return items_[size_t(c)]; }
  const Item& item(int c) const { return items_[size_t(c)]; }
  bool done(int c) const { return done_[size_t(c)]; }
  int choices() const { return choices_; }
  // A tap: the first item under it opened (shared thumbs: another than the one open; own: while
  // none is), or a thumb of the open item chosen (shared: one standing still). Whether it answered.
  bool openAt(engine::Vec2 point);
  bool chooseAt(engine::Vec2 point);

 private:
  bool idle() const { return guard_ ? guard_->getNumberOfRunningActions() == 0 : !busy_; }
  void hold(float seconds) {
    if (guard_) guard_->runAction(engine::actions::delay(seconds));
  }
  void open(int c);
  void choose(int o);
  void restyle(int c);
  void fold(int c);

  PanelWay way_;
  engine::Node* layer_ = nullptr;
  int* open_ = nullptr;
  engine::Node* guard_ = nullptr;
  Hooks hooks_;
  std::array<Item, kItems + 1> items_{};
  std::array<bool, kItems + 1> done_{};
  int choices_ = 0;
  int chosen_ = 0;
  bool busy_ = false;
};

}  // namespace wisperlane
