/*
 * Keeps the clock of finite actions: starting binds the target and rewinds, each step advances the
 * elapsed seconds, and updateSeconds() turns them into the fraction that update() receives.
 */
#include <algorithm>

#include "actions/action_base.h"

namespace engine {

void Action::startWithTarget(Node* target) {
  target_ = target;
  originalTarget_ = target;
}

// The composites read a null target_ as the sign that they were stopped mid-step.
void Action::stop() { target_ = nullptr; }

FiniteTimeAction::FiniteTimeAction(float duration) : duration_(std::max(0.0f, duration)) {}

void FiniteTimeAction::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0.0;
  firstTick_ = true;
}

void FiniteTimeAction::step(float dt) {
  advanceClock(dt);
  updateSeconds(elapsed_);
}

bool FiniteTimeAction::isDone() const { return elapsed_ >= double(duration_); }

void FiniteTimeAction::updateSeconds(double seconds) { update(fractionAt(seconds)); }

}  // namespace engine
