// Actions with a duration that change one property of their target.
#include <algorithm>
#include <cmath>

#include "actions/action_base.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"

namespace engine {
namespace {

using detail::ActionImpl;
using detail::lerp;
using detail::Stacked;

// Clamping comes first because converting an out-of-range float to uint8_t is undefined. So -20
// gives 0, 300 gives 255 and 127.9 gives 127.
uint8_t toByte(float v) { return uint8_t(std::clamp(v, 0.0f, 255.0f)); }  // truncates

// The target's position for the moving actions, stacked so that concurrent moves add up.
struct StackedPosition {
  Stacked<Vec2> stack;
  void begin(const Node* n) { stack.begin(n->getPosition()); }
  // Shifts the start by whatever others added since the last write. If the start was 10, this
  // action last wrote 12 and the node is now at 15, the start becomes 13.
  Vec2 start(const Node* n) { return stack.base(n->getPosition()); }
  void set(Node* n, Vec2 p) {
    n->setPosition(p);
    // Recording the written position keeps the next start() from taking this action's own movement
    // for someone else's.
    stack.applied(p);
  }
  // The offset counts from the start, not from the last frame, so rounding does not pile up over
  // the frames.
  void offset(Node* n, Vec2 by) { set(n, start(n) + by); }
};

// The rotate actions turn the angle in the plane, the tilt about the x axis or the turn about the
// vertical axis.
enum class Axis { Plane, X, Y };
float angleOf(const Node* n, Axis axis) {
  switch (axis) {
    case Axis::X:
      return n->getRotationX3D();
    case Axis::Y:
      return n->getRotationY3D();
    case Axis::Plane:
      break;
  }
  // Plane breaks out of the switch to here, so the function returns a value on each path.
  return n->getRotation();
}
void setAngle(Node* n, Axis axis, float angle) {
  switch (axis) {
    case Axis::X:
      n->setRotationX3D(angle);
      return;
    case Axis::Y:
      n->setRotationY3D(angle);
      return;
    case Axis::Plane:
      n->setRotation(angle);
      return;
  }
}

class MoveBy final : public ActionImpl<MoveBy> {
 public:
  MoveBy(float s, Vec2 by) : ActionImpl(s), by_(by) {}
  void startWithTarget(Node* t) override {
    ActionImpl::startWithTarget(t);
    position_.begin(t);
  }
  // by_ * t is the whole displacement so far: with by_ (10, 0), t = 0.5 puts the node 5 to the
  // right of its start, wherever other moves have shifted that start.
  void update(float t) override { position_.offset(target_, by_ * t); }

 private:
  Vec2 by_;
  StackedPosition position_;
};

class MoveTo final : public ActionImpl<MoveTo> {
 public:
  MoveTo(float s, Vec2 to) : ActionImpl(s), to_(to) {}
  void startWithTarget(Node* t) override {
    ActionImpl::startWithTarget(t);
    position_.begin(t);
    // The start may drift later on; origin_ keeps the first position, from which the distance to
    // to_ is measured.
    origin_ = position_.stack.start;
  }
  void update(float t) override {
    Vec2 start = position_.start(target_);
    // An undisturbed start allows lerp, which lands exactly on to_. Once another action has moved
    // the node, its displacement is kept: from 0 to 100 with a push of 10 from elsewhere, this
    // ends at 110.
    position_.set(target_, start == origin_
                               ? Vec2(lerp(start.x, to_.x, t), lerp(start.y, to_.y, t))
                               : start + (to_ - origin_) * t);
  }

 private:
  Vec2 to_, origin_;
  StackedPosition position_;
};

// Writes absolute scales between two values fixed at the start. Unlike the moves it does not
// stack, so of two scale actions on one node the later write in a frame wins.
class ScaleTo final : public ActionImpl<ScaleTo> {
 public:
  ScaleTo(float s, float x, float y, bool relative) : ActionImpl(s), x_(x), y_(y), relative_(relative) {}
  void startWithTarget(Node* t) override {
    ActionImpl::startWithTarget(t);
    fromX_ = t->getScaleX();
    fromY_ = t->getScaleY();
    // Relative factors multiply the scale found at the start: scaling by 1.5 from 2 goes to 3. The
    // goal is worked out again at each start, so a repeated scale-by compounds.
    toX_ = relative_ ? fromX_ * x_ : x_;
    toY_ = relative_ ? fromY_ * y_ : y_;
  }
  void update(float t) override { target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t)); }

 private:
  float x_, y_;
  bool relative_;
  float fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
};

// Rotate-to takes the shorter way from the current angle modulo 360.
class RotateTo final : public ActionImpl<RotateTo> {
 public:
  RotateTo(float s, float degrees, Axis axis) : ActionImpl(s), to_(degrees), axis_(axis) {}
  void startWithTarget(Node* t) override {
    ActionImpl::startWithTarget(t);
    float current = angleOf(t, axis_);
    // fmod keeps the sign of the current angle: 370 becomes 10 and -370 becomes -10.
    start_ = current > 0 ? std::fmod(current, 360.0f) : std::fmod(current, -360.0f);
    diff_ = to_ - start_;
    // From 350 to 10 the difference of -340 becomes 20, so the node turns on to 370 and not back.
    // The final angle may thus differ from to_ by a full turn.
    if (diff_ > 180.0f) diff_ -= 360.0f;
    if (diff_ < -180.0f) diff_ += 360.0f;
  }
  void update(float t) override { setAngle(target_, axis_, start_ + diff_ * t); }

 private:
  float to_;
  Axis axis_;
  float start_ = 0, diff_ = 0;
};

class RotateBy final : public ActionImpl<RotateBy> {
 public:
  RotateBy(float s, float degrees, Axis axis) : ActionImpl(s), by_(degrees), axis_(axis) {}
  void startWithTarget(Node* t) override {
    ActionImpl::startWithTarget(t);
    stack_.begin(angleOf(t, axis_));
  }
  void update(float t) override {
    // No reduction modulo 360 here: a turn by 720 really makes two rounds. The order is base(),
    // set, applied(), as for positions, so that concurrent turns of the same axis add up.
    float angle = stack_.base(angleOf(target_, axis_)) + by_ * t;
    setAngle(target_, axis_, angle);
    stack_.applied(angle);
  }

 private:
  float by_;
  Axis axis_;
  Stacked<float> stack_;
};

class FadeTo final : public ActionImpl<FadeTo> {
 public:
  FadeTo(float s, uint8_t to) : ActionImpl(s), to_(to) {}
  void startWithTarget(Node* t) override {
    ActionImpl::startWithTarget(t);
    // Fades begin at the opacity found here, so one that follows an interrupted fade goes on
    // without a jump.
    from_ = t->getOpacity();
  }
  void update(float t) override {
    // From 255 to 0, t = 0.5 gives 127.5, stored as 127. The end writes to_ itself, so truncation
    // cannot leave it one short.
    target_->setOpacity(t == 1.0f ? to_ : toByte(float(from_) + (float(to_) - float(from_)) * t));
  }

 private:
  uint8_t to_;
  uint8_t from_ = 255;
};

class TintTo final : public ActionImpl<TintTo> {
 public:
  // The channels are ints so that one class can hold both absolute colours and negative deltas.
  TintTo(float s, int r, int g, int b, bool relative)
      : ActionImpl(s), r_(r), g_(g), b_(b), relative_(relative) {}
  void startWithTarget(Node* t) override {
    ActionImpl::startWithTarget(t);
    from_ = t->getColor();
  }
  void update(float t) override {
    auto channel = [&](uint8_t from, int arg) {
      // A relative goal may lie outside 0..255 and is clamped only when written. From 200 with
      // +100 the goal is 300: t = 0.5 shows 250, and the channel then stays at 255 from about t =
      // 0.55.
      float to = relative_ ? float(from) + float(arg) : float(arg);
      return toByte(t == 1.0f ? to : float(from) + (to - float(from)) * t);
    };
    target_->setColor(Color3B{channel(from_.r, r_), channel(from_.g, g_), channel(from_.b, b_)});
  }

 private:
  int r_, g_, b_;
  bool relative_;
  Color3B from_;
};

class JumpBy final : public ActionImpl<JumpBy> {
 public:
  JumpBy(float s, Vec2 delta, float height, int jumps, bool absolute)
      : ActionImpl(s), delta_(delta), height_(height), jumps_(jumps), absolute_(absolute) {}
  void startWithTarget(Node* t) override {
    ActionImpl::startWithTarget(t);
    position_.begin(t);
    // by_ is kept apart from delta_ so that each start, in a repeat for instance, measures the way
    // to an absolute goal from the node's current position.
    by_ = absolute_ ? delta_ - t->getPosition() : delta_;
  }
  void update(float t) override {
    // The position within the current jump, 0..1. The arc 4 * frac * (1 - frac) peaks at 1: with
    // two jumps, t = 0.25 gives frac 0.5 and the full height. At t = 1 frac is 0, so the node
    // lands on by_ with no height left.
    float frac = std::fmod(t * float(jumps_), 1.0f);
    float y = height_ * 4.0f * frac * (1.0f - frac) + by_.y * t;
    position_.offset(target_, Vec2(by_.x * t, y));
  }

 private:
  Vec2 delta_, by_;
  float height_;
  int jumps_;
  bool absolute_;
  StackedPosition position_;
};

class BezierBy final : public ActionImpl<BezierBy> {
 public:
  BezierBy(float s, Vec2 c1, Vec2 c2, Vec2 end, bool absolute)
      : ActionImpl(s), c1_(c1), c2_(c2), end_(end), absolute_(absolute) {}
  void startWithTarget(Node* t) override {
    ActionImpl::startWithTarget(t);
    position_.begin(t);
    // Absolute control points are turned into offsets from the position at the start; relative
    // ones are offsets already, so nothing is subtracted. The given points stay untouched for the
    // next start.
    Vec2 origin = absolute_ ? t->getPosition() : Vec2();
    r1_ = c1_ - origin;
    r2_ = c2_ - origin;
    rEnd_ = end_ - origin;
  }
  void update(float t) override {
    // Cubic Bézier for one coordinate. The first point is 0 because the curve is relative to the
    // start. At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8; at t = 1 the result is d exactly.
    auto at = [t](float a, float b, float c, float d) {
      float u = 1.0f - t;
      return u * u * u * a + 3.0f * t * u * u * b + 3.0f * t * t * u * c + t * t * t * d;
    };
    position_.offset(target_, Vec2(at(0, r1_.x, r2_.x, rEnd_.x), at(0, r1_.y, r2_.y, rEnd_.y)));
  }

 private:
  Vec2 c1_, c2_, end_, r1_, r2_, rEnd_;
  bool absolute_;
  StackedPosition position_;
};

class Blink final : public ActionImpl<Blink> {
 public:
  // At least one blink, since update() divides by the count.
  Blink(float s, int blinks) : ActionImpl(s), blinks_(std::max(1, blinks)) {}
  void startWithTarget(Node* t) override {
    ActionImpl::startWithTarget(t);
    wasVisible_ = t->isVisible();
  }
  void update(float t) override {
    float slice = 1.0f / float(blinks_);
    // Each slice is hidden in its first half and shown in its second: with two blinks the node is
    // hidden up to 0.25, shown until 0.5, and so on. The end brings back the visibility found at
    // the start.
    target_->setVisible(t == 1.0f ? wasVisible_ : std::fmod(t, slice) > slice / 2.0f);
  }
  // An action cut short in a hidden phase must not leave the node hidden. The restore comes before
  // the base stop(), which clears target_; a stop without a target does nothing here.
  void stop() override {
    if (target_) target_->setVisible(wasVisible_);
    ActionImpl::stop();
  }

 private:
  int blinks_;
  bool wasVisible_ = true;
};

class ProgressFromTo final : public ActionImpl<ProgressFromTo> {
 public:
  ProgressFromTo(float s, bool fromCurrent, float from, float to)
      : ActionImpl(s), fromCurrent_(fromCurrent), from_(from), to_(to) {}
  void startWithTarget(Node* t) override {
    ActionImpl::startWithTarget(t);
    // The cast is done once per start. For a target of another kind timer_ is null and update()
    // writes nothing, though the action still takes its time.
    timer_ = dynamic_cast<ProgressTimer*>(t);
    start_ = fromCurrent_ && timer_ ? timer_->getPercentage() : from_;
  }
  void update(float t) override {
    if (timer_) timer_->setPercentage(lerp(start_, to_, t));
  }

 private:
  bool fromCurrent_;
  float from_, to_, start_ = 0;
  ProgressTimer* timer_ = nullptr;
};

// Frame animation; the last frame stays unless the animation restores the first texture.
class Animate final : public ActionImpl<Animate> {
 public:
  // A null animation makes a zero-length action that changes nothing.
  explicit Animate(Animation* animation)
      : ActionImpl(animation ? animation->getDuration() : 0.0f), animation_(animation) {}
  void startWithTarget(Node* t) override {
    ActionImpl::startWithTarget(t);
    sprite_ = dynamic_cast<Sprite*>(t);
    // Holding a reference keeps the first texture alive for stop() while the frames replace it on
    // the sprite.
    original_ = sprite_ ? sprite_->getTexture() : nullptr;
    // No frame has index -1, so the first update after a start sets a texture.
    shown_ = -1;
  }
  void update(float t) override {
    if (!sprite_ || !animation_ || animation_->frames().empty()) return;
    const auto& frames = animation_->frames();
    const int count = int(frames.size());
    // The end needs its own case: there the fmod below would give 0 and show the first frame
    // again.
    int index = count - 1;
    if (t < 1.0f) {
      // Zero loops count as one.
      float loops = float(std::max(1u, animation_->getLoops()));
      float within = std::fmod(t * loops, 1.0f);
      // With 4 frames and 2 loops, t = 0.3 is 0.6 into the first loop, and 0.6 * 4 = 2.4 picks
      // frame 2. The min keeps a product rounded up to count inside the list.
      index = std::min(count - 1, int(within * float(count)));
    }
    // The texture is set only when the frame changes, not at each update.
    if (index != shown_) {
      shown_ = index;
      sprite_->setTexture(frames[size_t(index)].get());
    }
  }
  // Runs at the normal end as well as on an early stop, so a restoring animation puts the first
  // texture back in both cases. A sprite that had no texture at the start keeps the last frame
  // shown.
  void stop() override {
    if (sprite_ && animation_ && animation_->getRestoreOriginalFrame() && original_)
      sprite_->setTexture(original_.get());
    ActionImpl::stop();
  }

 private:
  RefPtr<Animation> animation_;
  Sprite* sprite_ = nullptr;
  RefPtr<Texture2D> original_;
  int shown_ = -1;
};

}  // namespace

namespace actions {

ActionPtr moveTo(float s, Vec2 to) { return std::make_shared<MoveTo>(s, to); }
ActionPtr moveBy(float s, Vec2 by) { return std::make_shared<MoveBy>(s, by); }
ActionPtr scaleTo(float s, float to) { return std::make_shared<ScaleTo>(s, to, to, false); }
ActionPtr scaleTo(float s, float x, float y) { return std::make_shared<ScaleTo>(s, x, y, false); }
// The last argument makes the factor relative to the scale at the start, where scaleTo passes
// false.
ActionPtr scaleBy(float s, float by) { return std::make_shared<ScaleTo>(s, by, by, true); }
ActionPtr scaleBy(float s, float x, float y) { return std::make_shared<ScaleTo>(s, x, y, true); }
ActionPtr rotateTo(float s, float d) { return std::make_shared<RotateTo>(s, d, Axis::Plane); }
ActionPtr rotateBy(float s, float d) { return std::make_shared<RotateBy>(s, d, Axis::Plane); }
ActionPtr rotateXTo(float s, float d) { return std::make_shared<RotateTo>(s, d, Axis::X); }
ActionPtr rotateXBy(float s, float d) { return std::make_shared<RotateBy>(s, d, Axis::X); }
ActionPtr rotateYTo(float s, float d) { return std::make_shared<RotateTo>(s, d, Axis::Y); }
ActionPtr rotateYBy(float s, float d) { return std::make_shared<RotateBy>(s, d, Axis::Y); }
// Rises from the current opacity, not from 0, so a node already at 255 shows no change.
ActionPtr fadeIn(float s) { return std::make_shared<FadeTo>(s, 255); }
ActionPtr fadeOut(float s) { return std::make_shared<FadeTo>(s, 0); }
ActionPtr fadeTo(float s, uint8_t opacity) { return std::make_shared<FadeTo>(s, opacity); }
ActionPtr tintTo(float s, uint8_t r, uint8_t g, uint8_t b) {
  return std::make_shared<TintTo>(s, r, g, b, false);
}
// Signed deltas, so a tint can darken: -50 on a channel at 30 ends at 0.
ActionPtr tintBy(float s, int16_t dr, int16_t dg, int16_t db) {
  return std::make_shared<TintTo>(s, dr, dg, db, true);
}
// The flag marks the vector as a destination; jumpBy passes false for a displacement.
ActionPtr jumpTo(float s, Vec2 to, float h, int n) {
  return std::make_shared<JumpBy>(s, to, h, n, true);
}
ActionPtr jumpBy(float s, Vec2 by, float h, int n) {
  return std::make_shared<JumpBy>(s, by, h, n, false);
}
ActionPtr bezierTo(float s, Vec2 c1, Vec2 c2, Vec2 end) {
  return std::make_shared<BezierBy>(s, c1, c2, end, true);
}
ActionPtr bezierBy(float s, Vec2 c1, Vec2 c2, Vec2 end) {
  return std::make_shared<BezierBy>(s, c1, c2, end, false);
}
ActionPtr blink(float s, int blinks) { return std::make_shared<Blink>(s, blinks); }
ActionPtr progressTo(float s, float percent) {
  // The 0 is a filler: it is picked only when the target is no ProgressTimer, and then nothing is
  // written.
  return std::make_shared<ProgressFromTo>(s, true, 0.0f, percent);
}
ActionPtr progressFromTo(float s, float from, float to) {
  return std::make_shared<ProgressFromTo>(s, false, from, to);
}
ActionPtr animate(Animation* animation) { return std::make_shared<Animate>(animation); }

}  // namespace actions
}  // namespace engine
