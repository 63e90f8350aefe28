/*
 * Tracks a set of draggable items, each with a state that the methods move between Waiting, Held,
 * Placed and Closed. A pick makes waiting items Held, the follow methods move held items to the
 * touch point and place those that reach a target, and a release sends the rest back. Callers
 * learn of each change through callbacks that get the item's index; the new state is written
 * before the callback runs. Once all are Placed, closeIfAllPlaced closes the group, and no method
 * here reopens it.
 */
#include "common/DragGroup.h"

#include "common/Actions.h"
#include "common/ActivityLayer.h"
#include "common/Cues.h"
#include "common/Nodes.h"

namespace common {

// Takes every waiting item under the point, so overlapping items are picked together, and returns
// how many were taken.
int DragGroup::pickAt(engine::Vec2 point, const std::function<void(size_t)>& onPick) {
  int taken = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].state != Waiting || !hits(items_[i].node, point)) continue;
    items_[i].state = Held;
    ++taken;
    onPick(i);
  }
  return taken;
}

// Takes one item at most: where items overlap, the lowest index wins, whatever their drawing
// order. Returns -1 when nothing is hit.
int DragGroup::pickFirstAt(engine::Vec2 point) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].state != Waiting || !hits(items_[i].node, point)) continue;
    items_[i].state = Held;
    return int(i);
  }
  return -1;
}

bool DragGroup::followToFirstSpot(
    engine::Vec2 point, const std::function<std::span<engine::Node* const>(size_t)>& spotsOf,
    const std::function<void(size_t, size_t)>& onPlace) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].state != Held) continue;
    items_[i].node->setPosition(point);
    // Asked again on each move, so the caller can offer different spots as they fill up.
    std::span<engine::Node* const> spots = spotsOf(i);
    for (size_t spot = 0; spot < spots.size(); ++spot) {
      if (!meets(items_[i].node, spots[spot])) continue;
      items_[i].state = Placed;
      onPlace(i, spot);
      // Stops at the first landing; held items with a higher index are not moved by this call.
      return true;
    }
  }
  return false;
}

void DragGroup::follow(engine::Vec2 point, const engine::Node* target,
                       const std::function<void(size_t)>& onPlace) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].state != Held) continue;
    items_[i].node->setPosition(point);
    // An item that misses stays Held at the point and is tried again on the next move.
    if (!meets(items_[i].node, target)) continue;
    items_[i].state = Placed;
    onPlace(i);
  }
}

void DragGroup::followToAny(engine::Vec2 point, std::span<engine::Node* const> targets,
                            const std::function<void(size_t, size_t)>& onPlace) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].state != Held) continue;
    items_[i].node->setPosition(point);
    for (size_t t = 0; t < targets.size(); ++t) {
      if (!meets(items_[i].node, targets[t])) continue;
      items_[i].state = Placed;
      onPlace(i, t);
      // One target per item: the first in list order that it meets.
      break;
    }
  }
}

void DragGroup::followToOwnTarget(engine::Vec2 point,
                                  const std::function<const engine::Node*(size_t)>& targetOf,
                                  const std::function<void(size_t)>& onPlace) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].state != Held) continue;
    carriedNode(i)->setPosition(point);
    if (!meets(carriedNode(i), targetOf(i))) continue;
    items_[i].state = Placed;
    onPlace(i);
  }
}

bool DragGroup::closeIfAllPlaced() {
  // Without this an empty group would pass the loop below and count as finished.
  if (items_.empty()) return false;
  for (const Item& item : items_)
    if (item.state != Placed) return false;
  // Makes the true answer come once: the next call finds Closed items, not Placed ones, and
  // returns false, so the caller can test after every landing.
  for (Item& item : items_) item.state = Closed;
  return true;
}

void DragGroup::releaseHeld(const std::function<void(size_t)>& onReturn) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].state != Held) continue;
    // An item lifted again after landing falls back to Placed, any other to Waiting. The flag is
    // cleared before onReturn, so the callback cannot read it.
    items_[i].state = items_[i].retaken ? Placed : Waiting;
    items_[i].retaken = false;
    onReturn(i);
  }
}

bool DragGroup::allIn(State state) const {
  // An empty group is in no state, so the answer is false for each of them.
  if (items_.empty()) return false;
  for (const Item& item : items_)
    if (item.state != state) return false;
  return true;
}

bool DragGroup::anyIn(State state) const {
  for (const Item& item : items_)
    if (item.state == state) return true;
  return false;
}

void DragGroup::pick(ActivityLayer& layer, engine::Vec2 point, int heldZ, int restZ) {
  pickAt(point, [this, &layer, heldZ, restZ](size_t k) {
    // Ends a waiting item's pulse, which would otherwise go on scaling it in the hand.
    items_[k].node->stopAllActions();
    // Runs for each item taken: if items 0 and 2 are picked together, the pass for 2 drops 0 back
    // to restZ, so the last one ends on top.
    for (size_t other = 0; other < items_.size(); ++other)
      items_[other].node->setLocalZOrder(other == k ? heldZ : restZ);
    layer.acceptPick();
  });
}

void DragGroup::sendHome(ActivityLayer& layer, engine::Selector zReset,
                         std::optional<float> pulseUp) {
  releaseHeld([this, &layer, zReset, pulseUp](size_t k) {
    returnTool(items_[k].node, items_[k].home);
    // Timer numbers start at 1, as in cueWaiting, so item 0 uses "TrashScale_1" in both and a
    // pending pulse is re-armed, not doubled.
    if (pulseUp) pulseCueAfter(layer, int(k + 1), items_[k].node, 0.5f, *pulseUp);
    layer.scheduleOnce(zReset, 0.5f);
  });
}

void DragGroup::cueWaiting(ActivityLayer& layer, float pulseAfter, float up) const {
  for (size_t k = 0; k < items_.size(); ++k) {
    startIndicationCue(layer, int(k + 1), items_[k].home);
    pulseCueAfter(layer, int(k + 1), items_[k].node, pulseAfter, up);
  }
}

// Picks by index with no hit test, for a caller that has already chosen the item; i must be a
// valid index.
bool DragGroup::take(size_t i) {
  if (items_[i].state != Waiting) return false;
  items_[i].state = Held;
  return true;
}

void DragGroup::followUntil(engine::Vec2 point, const std::function<bool(size_t)>& reached,
                            const std::function<void(size_t)>& onPlace) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].state != Held || !items_[i].node) continue;
    items_[i].node->setPosition(point);
    // reached is asked first, so whatever it moves keeps following even for a retaken item. Such
    // an item is not placed here: it stays Held until releaseHeld returns it to Placed.
    if (!reached(i) || items_[i].retaken) continue;
    items_[i].state = Placed;
    onPlace(i);
  }
}

void DragGroup::addCarried(engine::Node* node, Carried carried) {
  // Home is where the node stands now; pickCarried and pickCarriedAt record it afresh at each
  // pick.
  items_.push_back({node, node ? node->getPosition() : engine::Vec2{}, Waiting, carried});
}

int DragGroup::pickCarried(engine::Vec2 point) {
  const int k = pickFirstAt(point);
  if (k >= 0) carryFromWhereItStands(items_[k]);
  return k;
}

void DragGroup::carryFromWhereItStands(Item& item) {
  // Taken at the pick, so an item moved since it was added goes back to where it last stood.
  item.home = item.node->getPosition();
  // The copy travels in place of the item: it appears on the same spot as the item is hidden, so
  // the swap does not show as a jump.
  if (engine::Node* copy = item.carried.copy) {
    item.node->setVisible(false);
    copy->setPosition(item.home);
    copy->setVisible(true);
  }
  showGhost(item, true);
}

void DragGroup::carryToTargets(engine::Vec2 point, std::span<engine::Node* const> targets,
                               const std::function<bool(size_t, size_t)>& takes,
                               const std::function<void(size_t, size_t)>& onPlace) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].state != Held) continue;
    engine::Node* carried = carriedNode(i);
    carried->setPosition(point);
    for (size_t t = 0; t < targets.size(); ++t) {
      // takes is asked before the hit test, so a target can refuse an item, for instance because
      // it is full or meant for another.
      if (!takes(i, t) || !meets(carried, targets[t])) continue;
      items_[i].state = Placed;
      onPlace(i, t);
    }
  }
}

void DragGroup::returnCarried(const std::function<void(size_t)>& onReturn) {
  using namespace engine::actions;
  releaseHeld([this, &onReturn](size_t k) {
    const Item& item = items_[k];
    auto easedHome = [&item] { return easeBackInOut(moveTo(0.5f, item.home)); };
    // Put back at once, with no flight, and the item replaces its copy in the same step.
    if (item.carried.putBack) {
      carriedNode(k)->setPosition(item.home);
      if (item.carried.copy) {
        item.carried.copy->setVisible(false);
        item.node->setVisible(true);
      }
    } else if (engine::Node* copy = item.carried.copy) {
      // The copy hides as it lands, and the item, hidden since the pick, appears after the same
      // 0.5 s; the two times must stay equal or there is a gap or a double picture.
      copy->runAction(sequence(easedHome(), hide()));
      item.node->runAction(delayed(0.5f, show()));
    } else {
      item.node->runAction(easedHome());
    }
    // The ghost goes at the release, without waiting for the flight to end.
    showGhost(item, false);
    onReturn(k);
  });
}

void DragGroup::showGhost(const Item& item, bool shown) {
  for (engine::Node* node : {item.carried.ghost, item.carried.withGhost})
    if (node) node->setVisible(shown);
}

// Gives the lowest held index when several items are held, and -1 when none is.
int DragGroup::held() const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].state == Held) return int(i);
  return -1;
}

void DragGroup::followByHit(engine::Vec2 point, std::span<engine::Node* const> hits,
                            std::span<engine::Node* const> targets,
                            const std::function<void(size_t)>& onPlace) {
  // Item i is judged by hits[i] against targets[i], not by its own node, so both spans need an
  // entry for each held item. The hit node is moved inside the test, just before it is compared.
  auto reached = [point, hits, targets](size_t i) {
    hits[i]->setPosition(point);
    return meets(hits[i], targets[i]);
  };
  followUntil(point, reached, onPlace);
}

bool DragGroup::followByHitToFirstSpot(engine::Vec2 point, std::span<engine::Node* const> hits,
                                       std::span<engine::Node* const> spots,
                                       const std::function<void(size_t, size_t)>& onPlace) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].state != Held) continue;
    items_[i].node->setPosition(point);
    // The hit node has to follow along with the picture, as the spots are tested against it alone.
    hits[i]->setPosition(point);
    for (size_t spot = 0; spot < spots.size(); ++spot) {
      if (!meets(hits[i], spots[spot])) continue;
      items_[i].state = Placed;
      onPlace(i, spot);
      return true;
    }
  }
  return false;
}

void DragGroup::followToPartner(engine::Vec2 point,
                                const std::function<size_t(size_t)>& partnerOf,
                                const std::function<void(size_t)>& onJoin) {
  for (size_t a = 0; a < items_.size(); ++a) {
    const size_t b = partnerOf(a);
    // partnerOf must work both ways: with 0 and 1 paired, a = 0 handles both and a = 1 is skipped
    // because b is 0.
    if (b < a) continue;  // the pair goes at its first item
    Item& first = items_[a];
    Item& second = items_[b];
    if (first.state != Held && second.state != Held) continue;
    if (a < besidePair_.size() && besidePair_[a]) besidePair_[a]->setPosition(point);
    // With one item Held and its partner Waiting, the held one follows the point. With both Held
    // neither node moves here, only the one set by carriesBesidePair.
    if (second.state == Waiting)
      first.node->setPosition(point);
    else if (first.state == Waiting)
      second.node->setPosition(point);
    if (!meets(first.node, second.node)) continue;
    // Both become Placed even if only one was carried, and onJoin gets the lower index of the
    // pair.
    first.state = second.state = Placed;
    onJoin(a);
  }
}

void DragGroup::carriesBesidePair(size_t first, engine::Node* node) {
  // Grows the list only as far as needed: first = 3 on an empty list makes four entries, and
  // followToPartner skips the null ones at 0 to 2.
  if (besidePair_.size() <= first) besidePair_.resize(first + 1, nullptr);
  besidePair_[first] = node;
}

int DragGroup::pickFirstAtOrPlaced(engine::Vec2 point) {
  for (size_t i = 0; i < items_.size(); ++i) {
    Item& item = items_[i];
    if ((item.state != Waiting && item.state != Placed) || !hits(item.node, point)) continue;
    // Read from the old state, so it must come before Held is written. The flag tells releaseHeld
    // to restore Placed and followUntil not to place the item again.
    item.retaken = item.state == Placed;
    item.state = Held;
    return int(i);
  }
  return -1;
}

// ---- carried items picked together ----

int DragGroup::pickCarriedAt(engine::Vec2 point, const std::function<void(size_t)>& onPick) {
  // The item is already Held and its copy and ghost are shown by the time onPick runs.
  return pickAt(point, [this, &onPick](size_t k) {
    carryFromWhereItStands(items_[k]);
    onPick(k);
  });
}

void DragGroup::releaseOnto(const engine::Node* target, const std::function<void(size_t)>& onPlace,
                            const std::function<void(size_t)>& onReturn) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].state != Held) continue;
    // Tested only at the release and where the node now stands, so passing over the target on the
    // way does not place the item.
    const bool placed = meets(items_[i].node, target);
    items_[i].state = placed ? Placed : Waiting;
    (placed ? onPlace : onReturn)(i);
  }
}

}  // namespace common
