// Actions that act once, at their first step.
#include "actions/action_base.h"
#include "engine/sprite.h"

namespace engine {
namespace {

// Zero-length base for one-shot actions. isDone() holds from the start, so the work depends on the
// one update that a step or a composite still delivers.
template <class D>
class Instant : public detail::ActionImpl<D> {
 public:
  Instant() : detail::ActionImpl<D>(0.0f) {}
  // Re-arms the guard, so that a repeat, which restarts its inner action for each iteration, gets
  // the effect again.
  void startWithTarget(Node* target) override {
    detail::ActionImpl<D>::startWithTarget(target);
    done_ = false;
  }
  // The fraction is ignored: the first update fires whatever its value, and later ones do nothing
  // until a restart.
  void update(float) override {
    if (done_ || !this->target_) return;
    // Set before execute(), so that an update arriving from within the effect cannot run it twice.
    done_ = true;
    execute(*this->target_);
  }
  virtual void execute(Node& target) = 0;

 private:
  bool done_ = false;
};

class Place final : public Instant<Place> {
 public:
  explicit Place(Vec2 at) : at_(at) {}
  void execute(Node& t) override { t.setPosition(at_); }
  Vec2 at_;
};

class SetVisible final : public Instant<SetVisible> {
 public:
  enum class Mode { Show, Hide, Toggle };
  explicit SetVisible(Mode mode) : mode_(mode) {}
  // Toggle reads the visibility when the action runs, not when it was built, so a repeated toggle
  // alternates.
  void execute(Node& t) override {
    t.setVisible(mode_ == Mode::Toggle ? !t.isVisible() : mode_ == Mode::Show);
  }
  Mode mode_;
};

class Flip final : public Instant<Flip> {
 public:
  Flip(bool xAxis, bool flipped) : xAxis_(xAxis), flipped_(flipped) {}
  void execute(Node& t) override {
    // A target that is not a Sprite is left alone and the action still completes.
    if (auto* sprite = dynamic_cast<Sprite*>(&t)) {
      if (xAxis_)
        sprite->setFlippedX(flipped_);
      else
        sprite->setFlippedY(flipped_);
    }
  }
  bool xAxis_, flipped_;
};

class RemoveSelf final : public Instant<RemoveSelf> {
 public:
  explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
  void execute(Node& t) override { t.removeFromParentAndCleanup(cleanup_); }
  bool cleanup_;
};

class Call final : public Instant<Call> {
 public:
  explicit Call(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
  void execute(Node& t) override {
    // Calling an empty std::function would throw.
    if (!fn_) return;
    // The local copy keeps the closure and its captures alive even if fn_ is destroyed during the
    // call.
    auto fn = fn_;  // the callback may end this action
    fn(&t);
  }
  std::function<void(Node*)> fn_;
};

class CallMember final : public Instant<CallMember> {
 public:
  CallMember(Node* receiver, Selector member) : receiver_(receiver), member_(member) {}
  // The action's own target is ignored; the member runs on the receiver given at construction,
  // with 0 as its time argument.
  void execute(Node&) override {
    if (receiver_ && member_.fn) (receiver_->*(member_.fn))(0.0f);
  }
  // A plain pointer that holds no reference, so the receiver has to outlive the action and its
  // clones.
  Node* receiver_;
  Selector member_;
};

}  // namespace

namespace actions {

ActionPtr place(Vec2 at) { return std::make_shared<Place>(at); }
ActionPtr show() { return std::make_shared<SetVisible>(SetVisible::Mode::Show); }
ActionPtr hide() { return std::make_shared<SetVisible>(SetVisible::Mode::Hide); }
ActionPtr toggleVisibility() { return std::make_shared<SetVisible>(SetVisible::Mode::Toggle); }
ActionPtr flipX(bool flipped) { return std::make_shared<Flip>(true, flipped); }
ActionPtr flipY(bool flipped) { return std::make_shared<Flip>(false, flipped); }
ActionPtr removeSelf(bool cleanup) { return std::make_shared<RemoveSelf>(cleanup); }
ActionPtr call(std::function<void()> fn) {
  return std::make_shared<Call>([fn = std::move(fn)](Node*) {
    // The wrapping lambda is never empty, so the check in Call cannot notice an empty fn; it has
    // to be tested here.
    if (fn) fn();
  });
}
ActionPtr callN(std::function<void(Node*)> fn) { return std::make_shared<Call>(std::move(fn)); }
ActionPtr callMember(Node* target, Selector member) {
  return std::make_shared<CallMember>(target, member);
}

}  // namespace actions
}  // namespace engine
