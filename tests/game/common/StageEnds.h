#pragma once
// What a playthrough checks beyond reaching its end: when each stage ends, and what the last
// picture shows.
//
// A stage end is the event that marks it (a sound, a store write, a scene change, ...), timed from
// the last touch before it: the touch that finished the stage. A playthrough test keeps one table of
// them and checks it once, at its end, against everything the driver recorded:
//
//   const playtest::StageEnd kStageEnds[] = {
//       {"screws", "sound", "\"sparkle.mp3\"", 2.0},
//       {"handle", "store", "set-int \"Level\" 3", 0.0},
//       {"praise", "sound", "play", 0.25, praiseClips},  // a play of any of these clips
//   };
//   ...play the scene to its Next...
//   playtest::expectStageEnds(d, kStageEnds);
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "engine/testing.h"

namespace playtest {

struct StageEnd {
  const char* stage;  // named in a failure
  const char* kind;   // the event's kind: "sound", "store", "scene", "log", "bridge", ...
  const char* text;   // a piece of the event's text
  double afterTouch;  // seconds from the last touch phase before the event
  // When given, the event's text must also hold one of these (a random pick of a few clips).
  std::span<const char* const> anyOf{};
};

// Whether an event is the one a row looks for.
inline bool marks(const StageEnd& row, const engine::TraceEvent& e) {
  if (e.kind != row.kind || e.text.find(row.text) == std::string::npos) return false;
  return row.anyOf.empty() || std::any_of(row.anyOf.begin(), row.anyOf.end(), [&](const char* t) {
           return e.text.find(t) != std::string::npos;
         });
}

// Each row's event must come after the previous row's (the first at or after the driver's last
// clearEvents()), within one frame of its time.
inline void expectStageEnds(const engine::testing::Driver& d, std::span<const StageEnd> rows) {
  constexpr double kFrameMs = 1000.0 / 60.0 + 1.0;  // a frame, and the millisecond stamps round down
  const std::vector<engine::TraceEvent>& events = d.events();
  const std::vector<int64_t>& touches = d.touchTimes();
  size_t from = 0;
  for (const StageEnd& row : rows) {
    auto it = std::find_if(events.begin() + long(from), events.end(),
                           [&](const engine::TraceEvent& e) { return marks(row, e); });
    if (it == events.end()) {
      ADD_FAILURE() << "stage \"" << row.stage << "\": no " << row.kind << " event with " << row.text;
      return;
    }
    // A touch stamped with the event's own time took the frame that set it off.
    auto touch = std::upper_bound(touches.begin(), touches.end(), it->ms);
    const int64_t touchMs = touch == touches.begin() ? 0 : *std::prev(touch);
    const double afterMs = double(it->ms - touchMs);
    EXPECT_LE(std::abs(afterMs - row.afterTouch * 1000.0), kFrameMs)
        << "stage \"" << row.stage << "\" ended " << afterMs / 1000.0 << " s after its last touch ("
        << it->line() << "), not " << row.afterTouch << " s";
    from = size_t(it - events.begin()) + 1;
  }
}

// Whether a child sees a node: it is not fully transparent, and it and all that hold it are visible.
inline bool seen(const engine::Node* n) {
  if (n->getOpacity() == 0) return false;
  for (; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

// The end picture: every node of each `shown` image seen, none of each `hidden` image seen (an
// image not in the scene counts as hidden; a shown one must be there).
inline void expectEndPicture(const engine::testing::Driver& d, std::initializer_list<const char*> shown,
                             std::initializer_list<const char*> hidden) {
  for (const char* name : shown) {
    const std::vector<engine::Node*> nodes = d.findAllByImage(name);
    EXPECT_FALSE(nodes.empty()) << name << " is not in the scene";
    for (const engine::Node* n : nodes) EXPECT_TRUE(seen(n)) << name << " should be shown at the end";
  }
  for (const char* name : hidden)
    for (const engine::Node* n : d.findAllByImage(name))
      EXPECT_FALSE(seen(n)) << name << " should be hidden at the end";
}

}  // namespace playtest
