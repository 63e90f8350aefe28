#pragma once
// The progress frame and the stage progress bars. Every bar is a bar-type progress timer over its
// own "progress_bar_ink.png" that fills from its bottom edge upward (midpoint (1, -1), change rate
// (0, 1)); all bars stand at the working point at 0 % (invisible while empty) and only the frame
// is parked off screen. A stage brings the frame in, fills its bar, and at its end sends the bar
// out and the frame out (and back for the next bar).
#include <vector>

#include "engine/engine.h"

namespace common {

struct StageBarsLayout {
  engine::Vec2 at{992.45f, 318.0f};         // working point of the frame and the bars
  engine::Vec2 framePark{1992.45f, 318.0f};  // the frame waits here
  int z = 200;
  const char* frameImage = "progress_framek.png";
  const char* barImage = "progress_bar_ink.png";
};

class StageBars {
 public:
  // The frame, then `count` bars in the order 1..count, on the layer.
  void build(engine::Node* layer, int count, const StageBarsLayout& layout = {});

  engine::ProgressTimer* bar(int number) const;  // 1-based; null outside 1..count
  engine::Sprite* frame() const { return frame_; }
  int count() const { return int(bars_.size()); }

  // Adds inc to the bar: the float percentage widened to double, the sum stored back as float
  // (the bar clamps to 0..100).
  static void add(engine::ProgressTimer* bar, double inc);

  // The frame comes to the working point in 1 s after delay, plain or with an ease-back-out.
  void frameIn(float delay = 0.0f, bool easeBackOut = false);
  // After delay the frame moves by (500, 0) in 1 s; comeBack appends a move by (-500, 0) in 1 s
  // so that it frames the next bar.
  void frameOut(bool comeBack, float delay = 1.0f);
  // After delay the bar moves by (500, 0) in 1 s and stays out.
  void barOut(int number, float delay = 1.0f);

 private:
  engine::Sprite* frame_ = nullptr;
  std::vector<engine::ProgressTimer*> bars_;
  engine::Vec2 at_;
};

}  // namespace common
