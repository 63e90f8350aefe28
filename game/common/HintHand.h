#pragma once
// The pointing hand that shows the next move. A scene keeps a table of rows keyed by step number;
// showing a step runs its row's motion forever (a step without a row leaves the hand as it is).
//   drag row: show, move to `to` in 1 s, hide, move back to `from` in 0.5 s
//   tap row:  show, 0.5 s, hide, 0.5 s
//   press-and-slide row: show, press (scale 0.8 and back, 0.5 s each), slide to `to` in 0.5 s,
//                        press again, slide back in 0.5 s (never hidden inside the loop)
#include <span>

#include "engine/engine.h"

namespace common {

enum class HintKind { Drag, Tap, PressAndSlide };

struct HintRow {
  int step;
  HintKind kind;
  engine::Vec2 from;  // the tap point of a tap row
  engine::Vec2 to{};
};

class HintHand {
 public:
  // "HandIndicatork.png", rotation 90, hidden, at z on the layer.
  void build(engine::Node* layer, engine::Vec2 at = {395.72f, 200.4f}, int z = 100,
             const char* image = "HandIndicatork.png");
  // Runs the row for step; returns false (and changes nothing) when no row has that step.
  bool showFor(int step, std::span<const HintRow> rows);
  void show(const HintRow& row);
  void hide();
  engine::Sprite* node() const { return hand_; }

 private:
  engine::Sprite* hand_ = nullptr;
};

}  // namespace common
