#pragma once
// Timed actions. Build them as one expression and run them on a node:
//
//   using namespace engine::actions;
//   node->runAction(sequence(delay(1.0f), moveBy(1.0f, {500, 0}), call([this] { next(); })));
//
// A new action's first step counts no time, and it lands exactly on its target at its end. "By"
// actions add deltas (concurrent ones compose); "to" actions capture their start when they start.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/selector.h"

namespace engine {

class Node;
class Animation;
class Action;
using ActionPtr = std::shared_ptr<Action>;

class Action {
 public:
  virtual ~Action() = default;

  virtual ActionPtr clone() const = 0;
  // Called once when the action starts on its target.
  virtual void startWithTarget(Node* target);
  // Advances by dt seconds (0 for the first step).
  virtual void step(float dt) = 0;
  virtual bool isDone() const = 0;
  // A step and then isDone(), in one call: the action manager's frame.
  virtual bool stepAndCheckDone(float dt) {
    step(dt);
    return isDone();
  }
  virtual void stop();
  // Seconds; 0 for instant actions, effectively infinite for repeat-forever.
  virtual float getDuration() const { return 0.0f; }

  Node* getTarget() const { return target_; }
  Node* getOriginalTarget() const { return originalTarget_; }
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }

 protected:
  Node* target_ = nullptr;
  Node* originalTarget_ = nullptr;
  int tag_ = -1;
};

// An action with a duration: update(t) gets the time fraction in [0, 1].
class FiniteTimeAction : public Action {
 public:
  explicit FiniteTimeAction(float duration);
  float getDuration() const override { return duration_; }
  float getElapsed() const { return float(elapsed_); }
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override;
  virtual void update(float t) = 0;
  // The same as update(seconds / duration). Composites drive their parts by elapsed seconds so
  // that long repeats (4294967295 times) keep their timing exact.
  virtual void updateSeconds(double seconds);

 protected:
  // The clock of a step: the first step counts no time.
  void advanceClock(float dt) {
    if (firstTick_)
      firstTick_ = false;
    else
      elapsed_ += double(dt);
  }
  // The time fraction update() gets `seconds` into the action.
  float fractionAt(double seconds) const {
    if (duration_ <= 0.0f || seconds >= double(duration_)) return 1.0f;
    const double fraction = seconds / double(duration_);
    return fraction > 0.0 ? float(fraction) : 0.0f;
  }

  float duration_;
  double elapsed_ = 0.0;
  bool firstTick_ = true;
};

// Factories. All return a fresh, not yet running action.
namespace actions {

// Composition
ActionPtr sequence(std::vector<ActionPtr> steps);
template <class... A>
ActionPtr sequence(A&&... steps) { return sequence(std::vector<ActionPtr>{std::forward<A>(steps)...}); }
ActionPtr spawn(std::vector<ActionPtr> parts);
template <class... A>
ActionPtr spawn(A&&... parts) { return spawn(std::vector<ActionPtr>{std::forward<A>(parts)...}); }
ActionPtr repeat(ActionPtr inner, unsigned times);  // 32-bit count; 4294967295 is a valid count
ActionPtr repeatForever(ActionPtr inner);
ActionPtr delay(float seconds);

// Interval actions
ActionPtr moveTo(float seconds, Vec2 to);
ActionPtr moveBy(float seconds, Vec2 by);
ActionPtr scaleTo(float seconds, float to);
ActionPtr scaleTo(float seconds, float toX, float toY);
ActionPtr scaleBy(float seconds, float by);
ActionPtr scaleBy(float seconds, float byX, float byY);
// From the current angle modulo 360, taking the shorter way round (a turn over 180 is cut by 360).
ActionPtr rotateTo(float seconds, float degrees);
ActionPtr rotateBy(float seconds, float degrees);
// 3-D tilt about the x axis (the node's rotationX3D).
ActionPtr rotateXTo(float seconds, float degrees);
ActionPtr rotateXBy(float seconds, float degrees);
// 3-D turn about the vertical axis (the node's rotationY3D).
ActionPtr rotateYTo(float seconds, float degrees);
ActionPtr rotateYBy(float seconds, float degrees);
ActionPtr fadeIn(float seconds);
ActionPtr fadeOut(float seconds);
ActionPtr fadeTo(float seconds, uint8_t opacity);
ActionPtr tintTo(float seconds, uint8_t r, uint8_t g, uint8_t b);
ActionPtr tintBy(float seconds, int16_t dr, int16_t dg, int16_t db);
ActionPtr jumpTo(float seconds, Vec2 to, float height, int jumps);
ActionPtr jumpBy(float seconds, Vec2 by, float height, int jumps);
ActionPtr bezierTo(float seconds, Vec2 control1, Vec2 control2, Vec2 end);
ActionPtr bezierBy(float seconds, Vec2 control1, Vec2 control2, Vec2 end);
ActionPtr blink(float seconds, int blinks);
ActionPtr progressTo(float seconds, float percent);        // ProgressTimer targets
ActionPtr progressFromTo(float seconds, float from, float to);
ActionPtr animate(Animation* animation);                   // frame animation; last frame stays

// Instant actions
ActionPtr place(Vec2 at);
ActionPtr show();
ActionPtr hide();
ActionPtr toggleVisibility();
ActionPtr flipX(bool flipped);
ActionPtr flipY(bool flipped);
ActionPtr removeSelf(bool cleanup = true);
ActionPtr call(std::function<void()> fn);
ActionPtr callN(std::function<void(Node*)> fn);  // receives the target
// Calls a member of a node (keeps the member's name for the trace).
ActionPtr callMember(Node* target, Selector member);

// Easing wrappers
ActionPtr ease(ActionPtr inner, float (*curve)(float));
ActionPtr easeIn(ActionPtr inner, float rate);
ActionPtr easeOut(ActionPtr inner, float rate);
ActionPtr easeInOut(ActionPtr inner, float rate);
ActionPtr easeSineIn(ActionPtr inner);
ActionPtr easeSineOut(ActionPtr inner);
ActionPtr easeSineInOut(ActionPtr inner);
ActionPtr easeBackIn(ActionPtr inner);
ActionPtr easeBackOut(ActionPtr inner);
ActionPtr easeBackInOut(ActionPtr inner);
ActionPtr easeBounceIn(ActionPtr inner);
ActionPtr easeBounceOut(ActionPtr inner);
ActionPtr easeBounceInOut(ActionPtr inner);
ActionPtr easeElasticIn(ActionPtr inner, float period = 0.3f);
ActionPtr easeElasticOut(ActionPtr inner, float period = 0.3f);
ActionPtr easeElasticInOut(ActionPtr inner, float period = 0.3f);
ActionPtr easeExponentialIn(ActionPtr inner);
ActionPtr easeExponentialOut(ActionPtr inner);
ActionPtr easeExponentialInOut(ActionPtr inner);
ActionPtr easeCircleIn(ActionPtr inner);
ActionPtr easeCircleOut(ActionPtr inner);
ActionPtr easeCircleInOut(ActionPtr inner);

// Runs an action on another node when this one reaches it in a sequence.
ActionPtr targeted(Node* target, ActionPtr inner);

}  // namespace actions
}  // namespace engine
