#pragma once
// Shared pieces of the action classes: cloning, stacking "by" values and exact landing.
#include <memory>

#include "engine/actions.h"
#include "engine/node.h"

namespace engine::detail {

// An action whose step goes straight into its own updateSeconds() and isDone(): the frame's step
// of a running action is one virtual call.
template <class D, class Base = FiniteTimeAction>
class SteppedDirectly : public Base {
 public:
  using Base::Base;
  void step(float dt) override {
    this->advanceClock(dt);
    self().D::updateSeconds(this->elapsed_);
  }
  bool stepAndCheckDone(float dt) override {
    SteppedDirectly::step(dt);
    return self().D::isDone();
  }

 protected:
  D& self() { return static_cast<D&>(*this); }
};

// Leaf actions clone by copying their parameters; startWithTarget resets their running state. A
// leaf updates straight into its own update().
template <class D, class Base = FiniteTimeAction>
class ActionImpl : public SteppedDirectly<D, Base> {
 public:
  using SteppedDirectly<D, Base>::SteppedDirectly;
  void updateSeconds(double seconds) override { this->self().D::update(this->fractionAt(seconds)); }
  ActionPtr clone() const override {
    auto copy = std::make_shared<D>(static_cast<const D&>(*this));
    copy->target_ = nullptr;
    copy->originalTarget_ = nullptr;
    return copy;
  }
};

// Lands exactly on `to` at t == 1 (and follows eased curves past it elsewhere).
inline float lerp(float from, float to, float t) { return t == 1.0f ? to : from + (to - from) * t; }

// "By" values compose: whatever else moved the value since the last step moves the start with it.
template <class V>
struct Stacked {
  V start{};
  V previous{};
  void begin(V current) { start = previous = current; }
  V base(V current) {
    start = start + (current - previous);
    return start;
  }
  void applied(V value) { previous = value; }
};

// The finite action behind an ActionPtr (every factory builds one).
inline std::shared_ptr<FiniteTimeAction> finite(const ActionPtr& a) {
  return std::dynamic_pointer_cast<FiniteTimeAction>(a);
}

}  // namespace engine::detail
