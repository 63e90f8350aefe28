/*
 * Turns a HintRow into a chain of engine actions and runs it on one sprite, the hand. showFor
 * looks a row up, show applies its look and chooses how the motion repeats, and motionOf builds a
 * single pass. A row with `passes` goes through passesOf and comes to an end; the others loop
 * until stopped. Timers, loops and moves are all actions on hand_, so stopping its actions cancels
 * them together. build or adopt has to set hand_ first, as the methods that act on the hand do
 * nothing while it is null.
 */
#include "common/HintHand.h"

#include <algorithm>
#include <vector>

namespace common {

using namespace engine::actions;

namespace {
// Appends a wait, leaving zero waits out so that the plain rows stay the plain sequences.
void waitFor(std::vector<engine::ActionPtr>& steps, float seconds) {
  if (seconds > 0.0f) steps.push_back(delay(seconds));
}
// The way back of a Drag or Path: the pause at the end, hidden when the timing asks, back to
// the start, the tail, then shown again and held when the timing asks for it.
void wayBack(std::vector<engine::ActionPtr>& steps, const HintRow& row, const HintTiming& t) {
  waitFor(steps, t.pause);
  if (t.hidesOnBack) steps.push_back(engine::actions::hide());
  steps.push_back(moveTo(t.back, row.from));
  waitFor(steps, t.tail);
  // Without a reshown tail the pass may end hidden; the show() that opens the next Drag or Path
  // pass brings the hand back.
  if (t.reshownTail <= 0.0f) return;
  steps.push_back(engine::actions::show());
  steps.push_back(delay(t.reshownTail));
}
// The moves through a Path's or Legs' points, each in its own time or in `move`.
void legsOf(std::vector<engine::ActionPtr>& steps, const HintRow& row) {
  for (size_t i = 0; i < row.path.size(); ++i) {
    // There may be fewer times than points: with three points and two times the third leg takes
    // `move`.
    const float seconds = i < row.pathSeconds.size() ? row.pathSeconds[i] : row.timing.move;
    steps.push_back(moveTo(seconds, row.path[i]));
  }
}
// Both flourishes end where they began, the wiggle after 0.8 s and the rock after 1.2 s. Null
// means that no step is added.
engine::ActionPtr flourishOf(HintFlourish flourish) {
  switch (flourish) {
    case HintFlourish::None:
      return nullptr;
    case HintFlourish::Wiggle:
      return sequence(moveBy(0.2f, {10, 0}), moveBy(0.2f, {-10, 0}), moveBy(0.2f, {10, 0}),
                      moveBy(0.2f, {-10, 0}));
    case HintFlourish::Rock:
      return repeat(sequence(rotateBy(0.2f, 5.0f), rotateBy(0.2f, -5.0f)), 3);
  }
  return nullptr;
}
}  // namespace

HintRow bobRow(engine::Vec2 at, float showAfter, float amount) {
  // With `at` at y 100 and amount 10 the hand first rises to 110, then swings between 90 and 110.
  // The first move covers 10 and the later ones 20, each in 0.5 s.
  HintRow row{0, HintKind::Bob, at, at + engine::Vec2(0.0f, amount),
              {.move = 0.5f, .back = 0.5f, .showAfter = showAfter}};
  row.backTo = at - engine::Vec2(0.0f, amount);
  return row;
}

void HintHand::build(engine::Node* layer, const HintStyle& style) {
  hand_ = engine::Sprite::create(style.image);
  // hand_ is then null, which turns later show, hide and move calls into no-ops.
  if (!hand_) return;
  hand_->setPosition(style.at);
  hand_->setRotation(style.rotation);
  hand_->setFlippedY(style.flippedY);
  hand_->setVisible(style.visible);
  layer->addChild(hand_, style.z);
}

bool HintHand::showFor(int key, std::span<const HintRow> rows) {
  // When two rows share a key, the first one wins.
  auto row = std::find_if(rows.begin(), rows.end(), [key](const HintRow& r) { return r.step == key; });
  if (row == rows.end()) return false;
  show(*row);
  return true;
}

engine::ActionPtr HintHand::motionOf(const HintRow& row) const {
  const HintTiming& t = row.timing;
  std::vector<engine::ActionPtr> steps;
  switch (row.kind) {
    case HintKind::Drag:
      steps.push_back(engine::actions::show());
      waitFor(steps, t.lead);
      steps.push_back(moveTo(t.move, row.to));
      wayBack(steps, row, t);
      break;
    case HintKind::Tap:
      return sequence(engine::actions::show(), delay(0.5f), engine::actions::hide(), delay(0.5f));
    case HintKind::PressAndSlide: {
      auto press = [] { return sequence(scaleTo(0.5f, 0.8f), scaleTo(0.5f, 1.0f)); };
      return sequence(engine::actions::show(), press(), moveTo(0.5f, row.to), press(),
                      moveTo(0.5f, row.from));
    }
    case HintKind::Bob:
      return sequence(moveTo(t.move, row.to), moveTo(t.back, row.backTo.value_or(row.from)));
    case HintKind::Hop:
      return jumpTo(t.move, row.from, row.amount, 1);
    case HintKind::Pulse:
      return sequence(scaleTo(t.move, row.amount), scaleTo(t.back, 1.0f));
    case HintKind::Path:
      steps.push_back(engine::actions::show());
      legsOf(steps, row);
      wayBack(steps, row, t);
      break;
    case HintKind::Legs:
      legsOf(steps, row);
      // Three legs become move, move, hide, move, show. The empty check matters because end() - 1
      // is invalid on an empty vector.
      if (row.hiddenOnLastLeg && !steps.empty()) {
        steps.insert(steps.end() - 1, engine::actions::hide());
        steps.push_back(engine::actions::show());
      }
      break;
    case HintKind::Wobble:
      return sequence(rotateTo(t.move, row.amount), rotateTo(t.back, row.rotation.value_or(0.0f)));
    case HintKind::FadedDrag:
      if (row.upright) steps.push_back(rotateTo(0.0f, 0.0f));
      steps.push_back(fadeTo(0.0f, row.shownOpacity));
      steps.push_back(moveTo(t.move, row.to));
      if (engine::ActionPtr flourish = flourishOf(row.flourish)) steps.push_back(flourish);
      // Faded out before place() puts it back, so the jump to `from` is not seen.
      steps.push_back(fadeTo(t.back, 0));
      steps.push_back(place(row.from));
      break;
    case HintKind::FadedBlink:
      return sequence(fadeTo(t.move, row.shownOpacity), fadeTo(t.back, 0));
    case HintKind::Press:
      return sequence(scaleTo(0.3f, row.amount - 0.1f), scaleTo(0.3f, row.amount));
  }
  return sequence(std::move(steps));
}

void HintHand::show(const HintRow& row) {
  if (!hand_) return;
  // Stopped before the look and place are set, so that an old move or timer can't act on the new
  // row.
  if (!row.keepsRunning) hand_->stopAllActions();
  if (row.rotation) hand_->setRotation(*row.rotation);
  if (row.globalZ) hand_->setGlobalZOrder(*row.globalZ);
  if (row.flippedY) hand_->setFlippedY(*row.flippedY);
  if (row.localZ) hand_->setLocalZOrder(*row.localZ);
  if (!row.keepsPlace) hand_->setPosition(row.from);
  // This branch reads none of showAfter, startAfter or restartEvery, and leaves visibility to the
  // motion. `scale` is applied only here.
  if (row.passes) {
    if (row.scale) hand_->setScale(*row.scale);
    if (row.kind == HintKind::Press) hand_->setOpacity(0);
    hand_->runAction(passesOf(row));
    return;
  }
  if (row.kind == HintKind::Legs) {
    // The legs start at once either way, so a hand shown after 2 s appears wherever its path has
    // got to by then.
    if (row.timing.showAfter == 0.0f)
      hand_->setVisible(true);
    else
      hand_->runAction(sequence(delay(row.timing.showAfter), engine::actions::show()));
    hand_->runAction(repeatForever(motionOf(row)));
    return;
  }
  const bool inPlaceShown = row.kind == HintKind::Bob || row.kind == HintKind::Hop ||
                            row.kind == HintKind::Pulse || row.kind == HintKind::Wobble;
  if (row.timing.restartEvery > 0.0f) {
    std::vector<engine::ActionPtr> cycle;
    if (row.timing.restartHides) cycle.push_back(engine::actions::hide());
    // The wait comes first: with restartEvery 3 the passes start at 3, 6 and 9 s.
    cycle.push_back(delay(row.timing.restartEvery));
    // The row is copied into the callback, but its path and pathSeconds are spans, so the arrays
    // they view must outlive the loop, and so must this HintHand.
    cycle.push_back(callN([this, row](engine::Node* hand) { hand->runAction(motionOf(row)); }));
    hand_->runAction(repeatForever(sequence(std::move(cycle))));
    return;
  }
  if (!inPlaceShown && row.timing.startAfter > 0.0f) {
    hand_->setVisible(false);
    hand_->runAction(sequence(delay(row.timing.startAfter), repeatForever(motionOf(row))));
    return;
  }
  hand_->runAction(repeatForever(motionOf(row)));
  // Drag, Tap, PressAndSlide and Path open with their own show(); the in-place kinds have none, so
  // their visibility is set below.
  if (!inPlaceShown) return;
  const float showAfter = row.timing.showAfter;
  hand_->setVisible(showAfter == 0.0f);
  if (showAfter > 0.0f) hand_->runAction(sequence(delay(showAfter), engine::actions::show()));
}

// The lead (a wait even of 0 s), the passes, then faded out at once and parked.
engine::ActionPtr HintHand::passesOf(const HintRow& row) const {
  std::vector<engine::ActionPtr> steps{delay(row.timing.lead)};
  // Press needs its opacity raised here because its pass only scales; FadedDrag and FadedBlink
  // raise it within each pass.
  if (row.kind == HintKind::Press) steps.push_back(fadeTo(0.0f, row.shownOpacity));
  steps.push_back(repeat(motionOf(row), *row.passes));
  if (row.parkAt) {
    steps.push_back(fadeTo(0.0f, 0));
    steps.push_back(place(*row.parkAt));
  }
  return sequence(std::move(steps));
}

void HintHand::park(engine::Vec2 at) {
  if (!hand_) return;
  hand_->stopAllActions();
  // Visibility stays as it was, so the hand is seen again only once something raises the opacity.
  hand_->setOpacity(0);
  hand_->setPosition(at);
}

void HintHand::hide() {
  if (!hand_) return;
  hand_->stopAllActions();
  hand_->setVisible(false);
}

// ---- one pass beside the running hint ----

void HintHand::showOnce(const HintRow& row) {
  if (!hand_) return;
  hand_->setPosition(row.from);
  // Nothing is stopped first, and the row's look, such as its rotation or scale, isn't applied.
  hand_->runAction(motionOf(row));
}

void HintHand::buildPulsing(engine::Node* layer, const HintStyle& style, float scale,
                            float pulseTo, float seconds) {
  build(layer, style);
  if (!hand_) return;
  hand_->setScale(scale);
  // With the default values a lap goes from 0.5 to 0.6 and back in 0.6 s.
  hand_->runAction(repeatForever(sequence(scaleTo(seconds, pulseTo), scaleTo(seconds, scale))));
}

void HintHand::pointAt(engine::Vec2 at) {
  if (!hand_) return;
  hand_->setPosition(at);
  hand_->setVisible(true);
}

void HintHand::reveal() { if (hand_) hand_->setVisible(true); }
// Unlike hide, this leaves the actions going, so a looping Drag shows the hand again at its next
// pass.
void HintHand::conceal() { if (hand_) hand_->setVisible(false); }

// ---- stopped, its look left as it is ----

void HintHand::stop() {
  if (hand_) hand_->stopAllActions();
}

void HintHand::stopAt(engine::Vec2 at) {
  if (!hand_) return;
  hand_->stopAllActions();
  hand_->setPosition(at);
}

// ---- shown or hidden on a timer of its own ----

void HintHand::showAfter(float seconds) {
  // The timer is an action on the hand, so stop, hide, park or a row without keepsRunning drops
  // it.
  if (hand_) hand_->runAction(sequence(delay(seconds), engine::actions::show()));
}

void HintHand::hideAfter(float seconds) {
  if (hand_) hand_->runAction(sequence(delay(seconds), engine::actions::hide()));
}

void HintHand::hideFor(float seconds) {
  if (!hand_) return;
  hand_->runAction(sequence(engine::actions::hide(), delay(seconds), engine::actions::show()));
}

// ---- placed or raised, its motion running on ----

void HintHand::placeAt(engine::Vec2 at) {
  if (hand_) hand_->setPosition(at);
}

void HintHand::revealOver(int z) {
  if (!hand_) return;
  hand_->setVisible(true);
  hand_->setLocalZOrder(z);
}

void HintHand::setOpacity(uint8_t opacity) {
  if (hand_) hand_->setOpacity(opacity);
}

}  // namespace common
