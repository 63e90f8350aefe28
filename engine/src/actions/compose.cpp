// Sequence, spawn, repeat, delay and targeted actions. They drive their parts by elapsed seconds
// and stop early when a part stopped the whole (a callback that stops its node's actions).
#include <algorithm>
#include <cstdio>
#include <limits>

#include "actions/action_base.h"
#include "engine/log.h"

namespace engine {
namespace {

using FinitePtr = std::shared_ptr<FiniteTimeAction>;

std::vector<FinitePtr> finiteParts(const std::vector<ActionPtr>& parts) {
  std::vector<FinitePtr> out;
  for (const ActionPtr& p : parts)
    if (auto f = detail::finite(p)) out.push_back(f);
  return out;
}

std::vector<FinitePtr> cloneParts(const std::vector<FinitePtr>& parts) {
  std::vector<FinitePtr> out;
  for (const FinitePtr& p : parts) out.push_back(detail::finite(p->clone()));
  return out;
}

class Delay final : public detail::ActionImpl<Delay> {
 public:
  using ActionImpl::ActionImpl;
  void update(float) override {}
};

class Sequence final : public detail::SteppedDirectly<Sequence> {
 public:
  explicit Sequence(std::vector<FinitePtr> steps) : SteppedDirectly(0.0f) {
    double total = 0.0;
    steps_.reserve(steps.size());
    for (FinitePtr& s : steps) {
      const double length = double(s->getDuration());
      steps_.push_back(Step{std::move(s), total, length});
      total += length;
    }
    duration_ = float(total);
  }

  ActionPtr clone() const override {
    std::vector<FinitePtr> parts;
    parts.reserve(steps_.size());
    for (const Step& s : steps_) parts.push_back(detail::finite(s.action->clone()));
    return std::make_shared<Sequence>(std::move(parts));
  }

  void startWithTarget(Node* target) override {
    FiniteTimeAction::startWithTarget(target);
    current_ = -1;
    running_ = nullptr;
  }

  void update(float t) override { updateSeconds(double(t) * double(duration_)); }

  void updateSeconds(double s) override {
    // Within the running step, as nearly every frame is: nothing else to read or save.
    if (running_ && target_ && s < double(duration_)) {
      const double local = s - runningStart_;
      if (local < runningLength_) return running_->updateSeconds(local);
    }
    moveOn(s);
  }

  void stop() override {
    if (running_) running_->stop();
    running_ = nullptr;
    FiniteTimeAction::stop();
  }

 private:
  // Lands the steps that ended by `s` on their ends and starts those that began.
  [[gnu::noinline]] void moveOn(double s) {
    const bool atEnd = s >= double(duration_);
    while (target_) {
      if (running_) {
        const double local = s - runningStart_;
        if (!atEnd && local < runningLength_) {
          running_->updateSeconds(local);
          return;
        }
        running_->updateSeconds(runningLength_);  // lands on its end
        if (!target_) return;
        running_->stop();
        running_ = nullptr;
      }
      const size_t next = size_t(current_ + 1);
      if (next >= steps_.size()) return;
      if (!atEnd && s < steps_[next].start) return;
      current_ = int(next);
      const Step& step = steps_[next];
      running_ = step.action.get();
      runningStart_ = step.start;
      runningLength_ = step.length;
      running_->startWithTarget(target_);
    }
  }

  // A step with where it starts in the sequence and its duration, which never change.
  struct Step {
    FinitePtr action;
    double start;
    double length;
  };
  // The running step, its start and its length, held here so that a frame reads only this action
  // and the step's own. Null between steps.
  FiniteTimeAction* running_ = nullptr;
  double runningStart_ = 0.0;
  double runningLength_ = 0.0;
  std::vector<Step> steps_;
  int current_ = -1;
};

class Spawn final : public FiniteTimeAction {
 public:
  explicit Spawn(std::vector<FinitePtr> parts) : FiniteTimeAction(0.0f), parts_(std::move(parts)) {
    float longest = 0.0f;
    for (const FinitePtr& p : parts_) longest = std::max(longest, p->getDuration());
    duration_ = longest;
  }

  ActionPtr clone() const override { return std::make_shared<Spawn>(cloneParts(parts_)); }

  void startWithTarget(Node* target) override {
    FiniteTimeAction::startWithTarget(target);
    running_.assign(parts_.size(), true);
    for (const FinitePtr& p : parts_) {
      p->startWithTarget(target);
      if (!target_) return;
    }
  }

  void update(float t) override { updateSeconds(double(t) * double(duration_)); }

  void updateSeconds(double s) override {
    const bool atEnd = s >= double(duration_);
    for (size_t i = 0; i < parts_.size() && target_; ++i) {
      if (!running_[i]) continue;
      FiniteTimeAction& part = *parts_[i];
      const double length = double(part.getDuration());
      if (!atEnd && s < length) {
        part.updateSeconds(s);
        continue;
      }
      part.updateSeconds(length);  // instant parts run as the spawn starts
      if (!target_) return;
      running_[i] = false;
      part.stop();
    }
  }

  void stop() override {
    for (size_t i = 0; i < parts_.size(); ++i)
      if (i < running_.size() && running_[i]) parts_[i]->stop();
    running_.assign(parts_.size(), false);
    FiniteTimeAction::stop();
  }

 private:
  std::vector<FinitePtr> parts_;
  std::vector<bool> running_;
};

// Repeats its inner action `times` times; repeatForever has no end.
class Repeat final : public detail::SteppedDirectly<Repeat> {
 public:
  static constexpr uint64_t kForever = std::numeric_limits<uint64_t>::max();
  // An instant action repeated that often is a mistake; running it all in one step would hang.
  static constexpr uint64_t kMaxInstantRuns = 100000;

  Repeat(FinitePtr inner, uint64_t times)
      : SteppedDirectly(0.0f), inner_(std::move(inner)), times_(times) {
    innerSequence_ = dynamic_cast<Sequence*>(inner_.get());
    length_ = double(inner_->getDuration());
    duration_ = times_ == kForever ? std::numeric_limits<float>::infinity()
                                   : float(length_ * double(times_));
  }

  ActionPtr clone() const override {
    return std::make_shared<Repeat>(detail::finite(inner_->clone()), times_);
  }

  void startWithTarget(Node* target) override {
    FiniteTimeAction::startWithTarget(target);
    done_ = 0;
    markIteration();
    innerRunning_ = times_ > 0;
    if (innerRunning_) inner_->startWithTarget(target);
  }

  bool isDone() const override { return times_ != kForever && done_ >= times_; }

  void update(float t) override { updateSeconds(double(t) * double(duration_)); }

  void updateSeconds(double s) override {
    // Within the running iteration, as nearly every frame is.
    if (s < withinUntil_) {
      if (target_ && innerRunning_) updateInner(s - iterationStart_);
      return;
    }
    moveOn(s);
  }

  void stop() override {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    FiniteTimeAction::stop();
  }

 private:
  // Lands the iterations that ended by `s` and runs the one it falls in.
  [[gnu::noinline]] void moveOn(double s) {
    if (length_ <= 0.0) {
      if (times_ == kForever)
        finishIteration();  // an instant action repeated forever runs once a step
      else
        runInstantly();
      return;
    }
    const bool atEnd = times_ != kForever && s >= double(duration_);
    while (target_ && done_ < times_ && (atEnd || s >= iterationEnd_)) {
      finishIteration();
    }
    if (target_ && innerRunning_) updateInner(s - iterationStart_);
  }

  // Lands the running iteration on its end and starts the next one.
  void finishIteration() {
    updateInner(length_);
    if (!target_) return;
    inner_->stop();
    innerRunning_ = false;
    ++done_;
    markIteration();
    if (done_ < times_) {
      innerRunning_ = true;
      inner_->startWithTarget(target_);
    }
  }

  void runInstantly() {
    uint64_t runs = std::min(times_, kMaxInstantRuns);
    if (times_ > kMaxInstantRuns && done_ == 0)
      log("repeat: an instant action repeated %llu times runs %llu times",
          static_cast<unsigned long long>(times_), static_cast<unsigned long long>(runs));
    while (target_ && done_ < runs) finishIteration();
    done_ = times_;
  }

  // A repeated sequence, the pulses' shape, is called directly.
  void updateInner(double seconds) {
    if (innerSequence_)
      innerSequence_->Sequence::updateSeconds(seconds);
    else
      inner_->updateSeconds(seconds);
  }

  // Where the running iteration starts and ends, in the repeat's seconds.
  void markIteration() {
    iterationStart_ = double(done_) * length_;
    iterationEnd_ = double(done_ + 1) * length_;
    // Before the iteration's end and the repeat's, nothing but the inner action moves on. An
    // instant inner action has no such time.
    withinUntil_ = length_ > 0.0 ? std::min(iterationEnd_, double(duration_))
                                 : -std::numeric_limits<double>::infinity();
  }

  // What a frame within an iteration reads first.
  double withinUntil_ = 0.0;
  double iterationStart_ = 0.0;
  Sequence* innerSequence_ = nullptr;  // inner_, when it is a sequence
  bool innerRunning_ = false;
  FinitePtr inner_;
  uint64_t times_;
  double length_ = 0.0;
  uint64_t done_ = 0;
  double iterationEnd_ = 0.0;
};

class Targeted final : public FiniteTimeAction {
 public:
  Targeted(Node* forced, FinitePtr inner)
      : FiniteTimeAction(inner->getDuration()), forced_(forced), inner_(std::move(inner)) {}

  ActionPtr clone() const override {
    return std::make_shared<Targeted>(forced_.get(), detail::finite(inner_->clone()));
  }
  void startWithTarget(Node* target) override {
    FiniteTimeAction::startWithTarget(target);
    inner_->startWithTarget(forced_.get());
  }
  void update(float t) override { inner_->update(t); }
  void updateSeconds(double s) override {
    if (forced_) inner_->updateSeconds(s);
  }
  void stop() override {
    inner_->stop();
    FiniteTimeAction::stop();
  }

 private:
  RefPtr<Node> forced_;
  FinitePtr inner_;
};

// A repeat of an action that is not finite is an empty delay.
ActionPtr repeatTimes(const ActionPtr& inner, uint64_t times) {
  auto f = detail::finite(inner);
  if (!f) return actions::delay(0.0f);
  return std::make_shared<Repeat>(f, times);
}

}  // namespace

namespace actions {

ActionPtr sequence(std::vector<ActionPtr> steps) {
  return std::make_shared<Sequence>(finiteParts(steps));
}

ActionPtr spawn(std::vector<ActionPtr> parts) { return std::make_shared<Spawn>(finiteParts(parts)); }

ActionPtr repeat(ActionPtr inner, unsigned times) { return repeatTimes(inner, uint64_t(times)); }

ActionPtr repeatForever(ActionPtr inner) { return repeatTimes(inner, Repeat::kForever); }

ActionPtr delay(float seconds) { return std::make_shared<Delay>(seconds); }

ActionPtr targeted(Node* target, ActionPtr inner) {
  auto f = detail::finite(inner);
  if (!f || !target) return delay(f ? f->getDuration() : 0.0f);
  return std::make_shared<Targeted>(target, f);
}

}  // namespace actions
}  // namespace engine
