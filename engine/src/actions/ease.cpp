// Easing wrappers: the inner action sees its time fraction through a curve. The curve's ends are
// pinned, so an eased action still lands exactly on its target.
#include <cmath>

#include "actions/action_base.h"
#include "engine/easing.h"

namespace engine {
namespace {

using Curve = std::function<float(float)>;

// Wraps one finite action of the same length. The wrapper keeps the clock; the inner action is
// never stepped and sees just the fractions handed to its update().
class Ease final : public FiniteTimeAction {
 public:
  // The base is initialised before the members, so the duration is read from inner before inner is
  // moved from.
  Ease(std::shared_ptr<FiniteTimeAction> inner, Curve curve)
      : FiniteTimeAction(inner->getDuration()), inner_(std::move(inner)), curve_(std::move(curve)) {}
  // The inner action is cloned too, since it holds running state that two wrappers must not share.
  ActionPtr clone() const override {
    return std::make_shared<Ease>(detail::finite(inner_->clone()), curve_);
  }
  void startWithTarget(Node* target) override {
    FiniteTimeAction::startWithTarget(target);
    inner_->startWithTarget(target);
  }
  // Between the ends a curve may leave 0..1, as the back and elastic ones do, and the inner action
  // then overshoots its goal. With easeIn at rate 2, t = 0.5 reaches the inner action as 0.25.
  void update(float t) override {
    inner_->update(t <= 0.0f ? 0.0f : t >= 1.0f ? 1.0f : curve_(t));
  }
  // The inner action stops first so that it can still undo or restore something on its target.
  void stop() override {
    inner_->stop();
    FiniteTimeAction::stop();
  }

 private:
  std::shared_ptr<FiniteTimeAction> inner_;
  Curve curve_;
};

// An action that is not finite, or a null one, comes back unchanged and the curve is dropped.
ActionPtr wrap(ActionPtr inner, Curve curve) {
  auto f = detail::finite(inner);
  if (!f) return inner;
  return std::make_shared<Ease>(f, std::move(curve));
}

// The curve with its second argument held at the period.
Curve withPeriod(float (*curve)(float, float), float period) {
  // Pointer and period are captured by value, so the closure stays valid after the factory
  // returns.
  return [curve, period](float t) { return curve(t, period); };
}

}  // namespace

namespace actions {

// A null curve means linear; an empty Curve would throw when called.
ActionPtr ease(ActionPtr inner, float (*curve)(float)) {
  return wrap(std::move(inner), curve ? Curve(curve) : Curve(easing::linear));
}
ActionPtr easeIn(ActionPtr inner, float rate) {
  return wrap(std::move(inner), [rate](float t) { return std::pow(t, rate); });
}
// The reciprocal power mirrors easeIn's curve across the diagonal: at rate 2, t = 0.25 gives 0.5.
ActionPtr easeOut(ActionPtr inner, float rate) {
  return wrap(std::move(inner), [rate](float t) { return std::pow(t, 1.0f / rate); });
}
ActionPtr easeInOut(ActionPtr inner, float rate) {
  // Each half is a power curve scaled to half height, and they meet at 0.5. At rate 2, t = 0.25
  // gives 0.125 and t = 0.75 gives 0.875.
  return wrap(std::move(inner), [rate](float t) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2.0f - t, rate);
  });
}
ActionPtr easeSineIn(ActionPtr a) { return wrap(std::move(a), easing::sineIn); }
ActionPtr easeSineOut(ActionPtr a) { return wrap(std::move(a), easing::sineOut); }
ActionPtr easeSineInOut(ActionPtr a) { return wrap(std::move(a), easing::sineInOut); }
ActionPtr easeBackIn(ActionPtr a) { return wrap(std::move(a), easing::backIn); }
ActionPtr easeBackOut(ActionPtr a) { return wrap(std::move(a), easing::backOut); }
ActionPtr easeBackInOut(ActionPtr a) { return wrap(std::move(a), easing::backInOut); }
ActionPtr easeBounceIn(ActionPtr a) { return wrap(std::move(a), easing::bounceIn); }
ActionPtr easeBounceOut(ActionPtr a) { return wrap(std::move(a), easing::bounceOut); }
ActionPtr easeBounceInOut(ActionPtr a) { return wrap(std::move(a), easing::bounceInOut); }
ActionPtr easeElasticIn(ActionPtr a, float period) {
  return wrap(std::move(a), withPeriod(easing::elasticIn, period));
}
ActionPtr easeElasticOut(ActionPtr a, float period) {
  return wrap(std::move(a), withPeriod(easing::elasticOut, period));
}
ActionPtr easeElasticInOut(ActionPtr a, float period) {
  return wrap(std::move(a), withPeriod(easing::elasticInOut, period));
}
ActionPtr easeExponentialIn(ActionPtr a) { return wrap(std::move(a), easing::exponentialIn); }
ActionPtr easeExponentialOut(ActionPtr a) { return wrap(std::move(a), easing::exponentialOut); }
ActionPtr easeExponentialInOut(ActionPtr a) { return wrap(std::move(a), easing::exponentialInOut); }
ActionPtr easeCircleIn(ActionPtr a) { return wrap(std::move(a), easing::circularIn); }
ActionPtr easeCircleOut(ActionPtr a) { return wrap(std::move(a), easing::circularOut); }
ActionPtr easeCircleInOut(ActionPtr a) { return wrap(std::move(a), easing::circularInOut); }

}  // namespace actions
}  // namespace engine
