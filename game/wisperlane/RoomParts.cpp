/*
 * Describes the rooms' two stage bars as data, builds upward-filling bars and runs a thumb's
 * flight. The row functions touch no node: a bar appears once a StageBarPanel is built from its
 * row, as RoomTemplate::buildBar does.
 */
#include "wisperlane/RoomParts.h"

#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "common/Sounds.h"
#include "wisperlane/KitchenCloseUp.h"
#include "wisperlane/SceneNames.h"

namespace wisperlane {

namespace {
constexpr float kTraySlide = 0.5f;
engine::ActionPtr entrySound() {
  return call([] { common::playOnce(kEntrySound); });
}
}  // namespace

common::BarPanelRow roomBarPanel(Vec2 outAt, Vec2 inAt, int z) {
  return {.panel = "AR_Progress_Back.png",
          .bar = "AR_Progress.png",
          .parked = outAt,
          .shown = inAt,
          .z = z,
          .midpoint = {0.5f, 0.0f},
          .ease = common::BarEase::BackOut,
          .barCentred = true,
          .inViewTag = 10};  // the template's Finished
}

common::BarPanelRow trayBarPanel(Vec2 parked) {
  return {.panel = "AR_Progress_Back.png",
          .bar = "AR_Progress.png",
          .parked = parked,
          .shown = parked,
          .z = 0,
          .barAt = {6.31f, 0.0f},
          .barZ = 2,
          .barAnchor = {0.1f, 0.0f},
          .inSeconds = kTraySlide,
          .outSeconds = kTraySlide,
          .startPercent = 100.0f};
}

// The bar comes back without a parent, or null when the timer can't be made, so the caller tests
// it and adds it to a node.
engine::ProgressTimer* makeBarFill(const char* picture, const BarFill& fill) {
  engine::ProgressTimer* bar = engine::ProgressTimer::create(engine::Sprite::create(picture));
  if (!bar) return nullptr;
  bar->setType(engine::ProgressTimer::Type::BAR);
  bar->setMidpoint(fill.midpoint);
  // No change across, full change upward: the percentage cuts the height and leaves the width
  // whole.
  bar->setBarChangeRate({0.0f, 1.0f});
  bar->setPercentage(fill.percent);
  bar->setAnchorPoint(fill.anchor);
  bar->setPosition(fill.at);
  return bar;
}

void flyThumb(engine::Sprite* thumb, float delay, Vec2 to, engine::ActionPtr then) {
  auto flight = spawn(easeBackIn(moveTo(0.5f, to)), entrySound());
  // With a delay of 1 s the thumb lands at 1.5 s and `then` follows; a null `then` is left out of
  // the sequence.
  thumb->runAction(then ? common::delayed(delay, flight, then) : common::delayed(delay, flight));
}

}  // namespace wisperlane
