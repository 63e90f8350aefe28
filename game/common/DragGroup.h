#pragma once
// Drag-to-place for a group of items: picked by a touch, carried by the finger, placed when an
// item's box meets its target, sent home when let go.
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/engine.h"

namespace common {

class ActivityLayer;

// Drag-to-place for a group of items with states 0 waiting, 1 held, 2 placed, 3 closed.
// Several waiting items under one touch are all taken and follow the finger together.
class DragGroup {
 public:
  enum State { Waiting = 0, Held = 1, Placed = 2, Closed = 3 };
  // What an item shows while it is carried (see addCarried): none of it for a plain item.
  struct Carried {
    engine::Node* copy = nullptr;       // carried in its stead, the item hidden meanwhile
    engine::Node* ghost = nullptr;      // shown where it goes while it is carried: its target
    engine::Node* withGhost = nullptr;  // shown and hidden with the ghost
    bool putBack = false;  // let go, it is put back at once (a copy hidden there, the item shown)
  };
  struct Item {
    engine::Node* node = nullptr;
    engine::Vec2 home;
    int state = Waiting;
    Carried carried{};
    bool retaken = false;  // held again from its place (pickFirstAtOrPlaced)
  };

  void add(engine::Node* node, engine::Vec2 home) { items_.push_back({node, home, Waiting}); }
  size_t size() const { return items_.size(); }
  Item& operator[](size_t i) { return items_[i]; }
  const Item& operator[](size_t i) const { return items_[i]; }

  // Every waiting item whose box holds the point becomes held; onPick(index) runs for each.
  // Returns how many were taken.
  int pickAt(engine::Vec2 point, const std::function<void(size_t)>& onPick);
  // Only the first waiting item (in group order) whose box holds the point becomes held.
  // Returns its index, or -1 when none was taken.
  int pickFirstAt(engine::Vec2 point);
  // Every held item goes to the point; one whose box then meets the target becomes placed and
  // onPlace(index) runs.
  void follow(engine::Vec2 point, const engine::Node* target,
              const std::function<void(size_t)>& onPlace);
  // Drag to any of several targets: every held item goes to the point and is placed when its box
  // meets one of the targets (tested in order); onPlace(index, target) runs with the first one met.
  // Every held item is tested on the same call, and any target takes any item.
  void followToAny(engine::Vec2 point, std::span<engine::Node* const> targets,
                   const std::function<void(size_t, size_t)>& onPlace);
  // Drag to one of several spots: each held item in order goes to the point and is tested against
  // its spots (spotsOf(index)) in order; the first item that meets one becomes placed,
  // onPlace(index, spot) runs, and the items after it do not move on this call. Returns whether
  // an item was placed (a taken spot is the caller's to move out of reach).
  bool followToFirstSpot(engine::Vec2 point,
                         const std::function<std::span<engine::Node* const>(size_t)>& spotsOf,
                         const std::function<void(size_t, size_t)>& onPlace);
  // Drag to a partner: each held item in order (its copy, where it has one) goes to the point; one
  // whose box then meets its own target (targetOf(index)) becomes placed and onPlace(index) runs.
  // Other items' targets do nothing.
  void followToOwnTarget(engine::Vec2 point,
                         const std::function<const engine::Node*(size_t)>& targetOf,
                         const std::function<void(size_t)>& onPlace);
  // When every item is placed, all become closed and true is returned (once).
  bool closeIfAllPlaced();
  // Every held item becomes waiting again; onReturn(index) runs for each (the caller moves it).
  void releaseHeld(const std::function<void(size_t)>& onReturn);
  bool anyIn(State state) const;

  // ---- on the layer that owns the group (its timers, its frame's click and hint) ----
  // The trash drag's pick: every waiting item under the point is taken, its pulse and other
  // actions stopped, raised to heldZ over the others (at restZ), with the layer's acceptPick.
  void pick(ActivityLayer& layer, engine::Vec2 point, int heldZ, int restZ = 0);
  // Its return: every held item flies home with the tool-back sound, pulses again
  // ("TrashScale_<n>", to pulseUp) after 0.5 s unless no pulse is given, and zReset (the scene's
  // z-order member) runs after 0.5 s.
  void sendHome(ActivityLayer& layer, engine::Selector zReset, std::optional<float> pulseUp = 1.1f);
  // The waiting items cued, numbered from 1 in the group's order: each its indication cue and,
  // after pulseAfter, its pulse cue (to `up`).
  void cueWaiting(ActivityLayer& layer, float pulseAfter, float up = 1.1f) const;
  bool allIn(State state) const;  // false for an empty group

  // ---- picked and placed by the scene's own tests (a thing picked by another node than the one
  // carried, a place that is no node) ----
  // The item i becomes held if it is waiting; returns whether it was.
  bool take(size_t i);
  // Each held item in order goes to the point; one that reached(index) then finds placed becomes
  // placed and onPlace(index) runs. An item that could not be made (a null node) is passed over.
  void followUntil(engine::Vec2 point, const std::function<bool(size_t)>& reached,
                   const std::function<void(size_t)>& onPlace);

  // ---- items carried as a copy, each with a ghost where it goes ----
  // Picked, such an item is carried from where it stands (its copy, where it has one, in its stead
  // and the item hidden), its ghost shown; let go, it eases back there in 0.5 s (a copy hidden once
  // home and the item shown as it lands) and its ghost hides.
  void addCarried(engine::Node* node, Carried carried);
  engine::Node* carriedNode(size_t i) const {
    return items_[i].carried.copy ? items_[i].carried.copy : items_[i].node;
  }
  // The first waiting item (in group order) under the point is taken as above. Returns its index,
  // or -1 when none was taken.
  int pickCarried(engine::Vec2 point);
  // Every held item is carried to the point and takes, in order, each target that it meets and
  // that may take it (takes(index, target)); it becomes placed and onPlace(index, target) runs for
  // each, so one wide drag may take several targets.
  void carryToTargets(engine::Vec2 point, std::span<engine::Node* const> targets,
                      const std::function<bool(size_t, size_t)>& takes,
                      const std::function<void(size_t, size_t)>& onPlace);
  // Every held item goes back as above (or is put back at once, as its row says); onReturn(index)
  // runs for each.
  void returnCarried(const std::function<void(size_t)>& onReturn);

  // ---- the one item a scene lets the finger hold ----
  // The first held item's index, or -1 when none is held.
  int held() const;

  // ---- items carried with a hit box of their own (a piece that fits only its own place) ----
  // Each held item and its hit box (hits[i]) go to the point; one whose hit box then meets its own
  // target (targets[i]) becomes placed and onPlace(index) runs.
  void followByHit(engine::Vec2 point, std::span<engine::Node* const> hits,
                   std::span<engine::Node* const> targets,
                   const std::function<void(size_t)>& onPlace);

  // ---- items carried with a hit box of their own to the first of several spots ----
  // Each held item in order goes to the point with its hit box (hits[i]); the first whose hit box
  // meets a spot (in order) becomes placed, onPlace(index, spot) runs, and the items after it do
  // not move on this call. Returns whether an item was placed.
  bool followByHitToFirstSpot(engine::Vec2 point, std::span<engine::Node* const> hits,
                              std::span<engine::Node* const> spots,
                              const std::function<void(size_t, size_t)>& onPlace);

  // ---- pairs of items joined to each other (two ends of a wire) ----
  // partnerOf(i) names the item i joins. Each pair with a held item, in the order of its first
  // item: the held item goes to the point only while its partner waits (both held, neither
  // moves); the two meeting, both become placed and onJoin(first) runs.
  void followToPartner(engine::Vec2 point, const std::function<size_t(size_t)>& partnerOf,
                       const std::function<void(size_t)>& onJoin);

  // ---- placed items that may be taken again (a cloth lifted back out of its basket) ----
  // The first item (in group order) under the point that waits or is placed becomes held. One
  // taken from its place is not placed again by followUntil and goes back to placed at
  // releaseHeld. Returns its index, or -1 when none was taken.
  int pickFirstAtOrPlaced(engine::Vec2 point);
  // Whether it is placed, or held again from its place.
  bool placedOrRetaken(size_t i) const { return items_[i].state == Placed || items_[i].retaken; }

  // ---- carried items picked together (several lying one over another) ----
  // Every waiting item under the point is taken as pickCarried takes one; onPick(index) runs for
  // each. Returns how many were taken.
  int pickCarriedAt(engine::Vec2 point, const std::function<void(size_t)>& onPick);

  // ---- items placed where they are let go (a sticker dropped on its area) ----
  // Each held item in order: one whose box meets the target becomes placed and onPlace(index)
  // runs; any other waits again and onReturn(index) runs (the caller moves it).
  void releaseOnto(const engine::Node* target, const std::function<void(size_t)>& onPlace,
                   const std::function<void(size_t)>& onReturn);

  // ---- a node at the finger beside a pair (a spark at a wire's held end) ----
  // followToPartner puts it at the point while either item of the pair (named by its first item)
  // is held, before the pair moves or joins. A null node is left out.
  void carriesBesidePair(size_t first, engine::Node* node);

 private:
  void showGhost(const Item& item, bool shown);
  void carryFromWhereItStands(Item& item);

  std::vector<Item> items_;
  std::vector<engine::Node*> besidePair_;  // by the pair's first item
};

}  // namespace common
