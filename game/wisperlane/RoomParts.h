#pragma once
// Parts the Wisperlane rooms share beside the overlays: the rows of the stage bar that slides in
// for a rubbing tool, and the tool thumbs' flights.
#include <cstddef>
#include <iterator>
#include <optional>

#include "common/StageBars.h"
#include "engine/engine.h"

namespace wisperlane {

// The rooms' stage bar, a common::StageBarPanel: "AR_Progress.png" filling from the bottom in
// "AR_Progress_Back.png". The template's rooms': the fill rises from the bottom centre, starts
// empty and stands in the middle of the frame; the bar comes in (only from out of view) and goes
// out in 1 s, back-out eased, with the entry sound (`enter`, `exit`).
common::BarPanelRow roomBarPanel(engine::Vec2 outAt, engine::Vec2 inAt, int z);
// The tool tray's: the fill rises from the bottom right corner, starts full and stands anchored
// near the frame's left edge, above it; 0.5 s plain slides to the room's places (`slideInTo`,
// `slideOutTo`).
common::BarPanelRow trayBarPanel(engine::Vec2 parked);

// A bar of `picture` filling upward from its bottom (`midpoint`), at `at` by `anchor` (a pool's
// water level).
struct BarFill {
  engine::Vec2 midpoint;
  float percent;
  engine::Vec2 anchor;
  engine::Vec2 at;
};
engine::ProgressTimer* makeBarFill(const char* picture, const BarFill& fill);

// A tool thumb's flight after `delay`: 0.5 s to `to` with back-in easing and the entry sound, then
// `then` (null: nothing).
void flyThumb(engine::Sprite* thumb, float delay, engine::Vec2 to, engine::ActionPtr then = nullptr);

// A tool's dust or spray stopped and hidden (none: nothing to do).
inline void stopAndHide(engine::ParticleSystem* p) {
  if (!p) return;
  p->stopSystem();
  p->setVisible(false);
}

// A patch or stain still to clean: rubbing fades it to nothing.
inline bool notRubbedAway(const engine::Sprite* patch) { return patch->getOpacity() != 0; }

// The first item still to do (`open`), from `first`; none when every one is done.
template <class Items, class Open>
std::optional<size_t> firstOpen(const Items& items, Open open, size_t first = 0) {
  for (size_t i = first; i < std::size(items); ++i)
    if (open(items[i])) return i;
  return std::nullopt;
}
// Its point, items and points indexed alike.
template <class Items, class Points, class Open>
std::optional<engine::Vec2> firstOpenPoint(const Items& items, const Points& points, Open open,
                                           size_t first = 0) {
  if (const std::optional<size_t> i = firstOpen(items, open, first)) return points[*i];
  return std::nullopt;
}

}  // namespace wisperlane
