#pragma once
// The Tollivan frame, on the School and Home frame: the touch lock that only touch_manage clears,
// the path hint (callhandpointer, from hintFrom_ to hintTo_) and the sway hint, the finish
// (end_particle: Next shown where it waits or dropped in, and the finish burst), the tool return's
// common end, and the later writes and sounds that land in start order. The Home bathroom carries
// it too, for its path hint and its finish.
#include <optional>
#include <span>

#include "common/Effects.h"
#include "common/HintHand.h"
#include "common/SchoolFrame.h"

namespace common {

class TollivanFrame : public SchoolFrame {
 public:
  // ---- scheduled members of the frame (the trace names them) ----
  // Clears the touch lock; the only way it is cleared.
  void touch_manage(float);
  // The path hint from hintFrom_ to hintTo_, read when it runs (handPointerTiming_).
  void callhandpointer(float);
  // Shows Next where it waits, pulsing (or drops it in, nextDrops_), and plays the finish burst
  // (finishBurst_).
  void end_particle(float);

  void touchManageAfter(float delay);
  void handPointerAfter(float delay);
  void endParticleAfter(float delay);

  // The touch lock: set by accepted picks, cleared only by touch_manage.
  enum TouchLock : int { TouchesFree = 0, TouchesLocked = 1 };
  bool touchLocked() const { return touchLock_ == TouchesLocked; }

 protected:
  TollivanFrame() = default;

  // What every Tollivan scene's init() opens with: the frame at the scene's places, the Tollivan
  // level its Next opens (none: a scene without Next), its touch rows, the clips it preloads (the
  // frame's praise with them, or not) and its tag. The finish burst is the world's.
  struct Opening {
    FrameRow frame;
    std::optional<int> nextLevel{};
    std::span<const TouchRow> rows{};
    std::span<const char* const> preloads{};
    bool preloadsPraise = false;
    int tag = 0;
  };
  void beginTollivan(const Opening& opening);

  // The touch-began row placed after the top bar, over the lock: while it is set, nothing else
  // answers (`on(&Scene::touchLock_, TouchesLocked, Began, &Scene::stopWhileLocked)`).
  void stopWhileLocked(engine::Vec2) { endThisTouch(); }
  void lockTouches() { touchLock_ = TouchesLocked; }
  int touchLock_ = TouchesFree;
  // The Tollivan path hint re-aimed: the hand stopped and hidden, its two points written, and
  // callhandpointer scheduled after `delay`.
  void pathHintAfter(engine::Vec2 from, engine::Vec2 to, float delay);
  // A let-go tool's hint: the hand stopped and hidden and its two points written always, the path
  // hint (or, with `sway`, the sway hint) re-armed half a second later only when `rearm` (while
  // the stage still waits for its first piece); a sway not re-armed is placed and left hidden.
  void releaseHint(engine::Vec2 from, engine::Vec2 to, bool rearm, bool sway = false);
  // The Tollivan tool return's common end: "return_tool.mp3", the lock freed 0.6 s later, the
  // phase's step back at its waiting value.
  void toolReturned(int* state, int waiting);
  // The sway hint of a Tollivan step: the hand stopped, hidden and placed at `from`, swaying to
  // `to` and back (0.5 s each way) forever, shown after `showAfter` (negative: left hidden).
  void swayHint(engine::Vec2 from, engine::Vec2 to, float showAfter);

  // The path hint's two points, the finish burst and where Next pulses to.
  engine::Vec2 hintFrom_{};
  engine::Vec2 hintTo_{};
  HintTiming handPointerTiming_ = kHandPointerTiming;  // the path hint's motion
  FinishBurst finishBurst_{};
  float nextPulseTo_ = 0.9f;
  float nextPulseSeconds_ = 0.25f;
  // Next parked off screen drops to nextDropTo_ at the finish (back-in-out, already pulsing)
  // instead of being shown where it waits.
  bool nextDrops_ = false;
  engine::Vec2 nextDropTo_{};
  float nextDropSeconds_ = 0.5f;
};

}  // namespace common
