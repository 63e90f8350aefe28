#include "engine/scheduler.h"

#include <algorithm>
#include <unordered_map>

#include "engine/node.h"

namespace engine {

namespace {

struct Timer {
  // What a frame reads of a pending timer comes first, in one cache line.
  Node* target = nullptr;
  double elapsed = -1.0;  // -1: not updated yet; counting starts at the first update
  float delay = 0.0f;
  float interval = 0.0f;
  bool useDelay = false;
  bool alive = true;
  bool forever = false;
  unsigned repeat = 0;
  uint64_t runs = 0;
  uint64_t generation = 0;  // bumps on a restart, so a running catch-up loop notices

  bool isMember = false;
  Selector member;
  std::string key;  // closure timers
  std::function<void(float)> closure;

  const char* name() const { return isMember ? member.name : key.c_str(); }
  bool matches(Selector sel) const { return isMember && member == sel; }
  bool matches(const std::string& k) const { return !isMember && key == k; }
};

// The timers a few places on are fetched while one is advanced.
constexpr size_t kFetchAhead = 4;

struct UpdateEntry {
  Node* target = nullptr;
  bool alive = true;
};

}  // namespace

struct Scheduler::Impl {
  // Every timer in the order it was first scheduled; dead ones are compacted after each pass.
  std::vector<std::unique_ptr<Timer>> order;
  // Live timers per target.
  std::unordered_map<const Node*, std::vector<Timer*>> byTarget;
  std::vector<UpdateEntry> updates;
  std::unordered_map<const Node*, size_t> updateIndex;  // live entries only
  int updating = 0;

  template <class K>
  Timer* find(const Node* target, const K& key) const {
    auto it = byTarget.find(target);
    if (it == byTarget.end()) return nullptr;
    for (Timer* t : it->second)
      if (t->matches(key)) return t;
    return nullptr;
  }

  void kill(Timer* t) {
    if (!t->alive) return;
    t->alive = false;
    auto it = byTarget.find(t->target);
    if (it != byTarget.end()) {
      auto& list = it->second;
      list.erase(std::remove(list.begin(), list.end(), t), list.end());
      if (list.empty()) byTarget.erase(it);
    }
  }

  static void arm(Timer* t, float interval, unsigned repeat, float delay) {
    t->interval = interval;
    t->repeat = repeat;
    t->delay = delay;
    t->forever = repeat >= kRepeatForever;
    t->useDelay = delay > 0.0f;
    t->elapsed = -1.0;
    t->runs = 0;
    ++t->generation;
  }

  Timer* add(Node* target) {
    order.push_back(std::make_unique<Timer>());
    Timer* t = order.back().get();
    t->target = target;
    byTarget[target].push_back(t);
    return t;
  }

  // Runs the timer once. Returns whether it is still the same pending timer afterwards.
  bool fire(Timer* t, float dt) {
    const uint64_t generation = t->generation;
    ++t->runs;
    const bool last = !t->forever && t->runs > uint64_t(t->repeat);
    // A finished timer stops being pending before its last run, so the callback may schedule the
    // same key afresh.
    if (last) kill(t);
    RefPtr<Node> keep(t->target);
    if (t->isMember) {
      (t->target->*(t->member.fn))(dt);
    } else {
      auto fn = t->closure;  // the callback may replace the timer's closure
      fn(dt);
    }
    return !last && t->alive && t->generation == generation;
  }

  void advance(Timer* t, float dt) {
    if (t->elapsed < 0.0) {
      t->elapsed = 0.0;
      return;
    }
    t->elapsed += double(dt);
    if (t->useDelay) {
      if (t->elapsed < double(t->delay)) return;
      t->elapsed -= double(t->delay);
      t->useDelay = false;
      if (!fire(t, t->delay)) return;
      if (t->interval <= 0.0f) {
        t->elapsed = 0.0;
        return;
      }
    }
    if (t->interval <= 0.0f) {  // every frame
      const float step = float(t->elapsed);
      t->elapsed = 0.0;
      fire(t, step);
      return;
    }
    // Intervals shorter than a frame catch up: several runs in one frame.
    while (t->elapsed >= double(t->interval)) {
      t->elapsed -= double(t->interval);
      if (!fire(t, t->interval)) return;
    }
  }

  void compact() {
    order.erase(std::remove_if(order.begin(), order.end(), [](const auto& t) { return !t->alive; }),
                order.end());
    if (updateIndex.size() == updates.size()) return;  // no update was dropped
    updates.erase(std::remove_if(updates.begin(), updates.end(),
                                 [](const UpdateEntry& u) { return !u.alive; }),
                  updates.end());
    updateIndex.clear();
    for (size_t i = 0; i < updates.size(); ++i) updateIndex[updates[i].target] = i;
  }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}
Scheduler::~Scheduler() = default;

void Scheduler::schedule(Node* target, Selector member, float interval, unsigned repeat,
                         float delay) {
  if (!target || !member.fn) return;
  Timer* t = impl_->find(target, member);
  if (!t) {
    t = impl_->add(target);
    t->isMember = true;
    t->member = member;
  }
  Impl::arm(t, interval, repeat, delay);
}

void Scheduler::schedule(Node* target, std::function<void(float)> fn, const std::string& key,
                         float interval, unsigned repeat, float delay) {
  if (!target || !fn) return;
  Timer* t = impl_->find(target, key);
  if (!t) {
    t = impl_->add(target);
    t->key = key;
  }
  t->closure = std::move(fn);
  Impl::arm(t, interval, repeat, delay);
}

void Scheduler::unschedule(Node* target, Selector member) {
  if (Timer* t = impl_->find(target, member)) impl_->kill(t);
}

void Scheduler::unschedule(Node* target, const std::string& key) {
  if (Timer* t = impl_->find(target, key)) impl_->kill(t);
}

void Scheduler::unscheduleAllForTarget(Node* target) {
  auto it = impl_->byTarget.find(target);
  if (it != impl_->byTarget.end()) {
    auto timers = it->second;
    for (Timer* t : timers) impl_->kill(t);
  }
  unscheduleUpdate(target);
}

bool Scheduler::isScheduled(const Node* target, Selector member) const {
  return impl_->find(target, member) != nullptr;
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
  return impl_->find(target, key) != nullptr;
}

void Scheduler::scheduleUpdate(Node* target) {
  if (!target || impl_->updateIndex.count(target)) return;
  impl_->updateIndex[target] = impl_->updates.size();
  impl_->updates.push_back(UpdateEntry{target, true});
}

void Scheduler::unscheduleUpdate(Node* target) {
  auto it = impl_->updateIndex.find(target);
  if (it == impl_->updateIndex.end()) return;
  impl_->updates[it->second].alive = false;
  impl_->updateIndex.erase(it);
}

void Scheduler::pauseTarget(Node* target) {
  if (target) target->timersPaused_ = true;
}

void Scheduler::resumeTarget(Node* target) {
  if (target) target->timersPaused_ = false;
}

bool Scheduler::isTargetPaused(const Node* target) const { return target && target->timersPaused_; }

void Scheduler::update(float dt) {
  Impl& d = *impl_;
  ++d.updating;
  // Entries added during the pass are visited too: their first update only starts their clock.
  for (size_t i = 0; i < d.updates.size(); ++i) {
    if (!d.updates[i].alive) continue;
    Node* target = d.updates[i].target;
    if (target->timersPaused_) continue;
    RefPtr<Node> keep(target);
    target->update(dt);
  }
  for (size_t i = 0; i < d.order.size(); ++i) {
    if (i + kFetchAhead < d.order.size()) __builtin_prefetch(d.order[i + kFetchAhead].get());
    Timer* t = d.order[i].get();
    if (!t->alive || t->target->timersPaused_) continue;
    d.advance(t, dt);
  }
  --d.updating;
  if (d.updating == 0) d.compact();
}

std::vector<std::string> Scheduler::pendingNames(const Node* target) const {
  std::vector<std::string> names;
  for (const auto& t : impl_->order)
    if (t->alive && t->target == target) names.emplace_back(t->name());
  return names;
}

size_t Scheduler::pendingCount() const {
  size_t n = 0;
  for (const auto& t : impl_->order) n += t->alive ? 1 : 0;
  return n;
}

void Scheduler::clear() {
  // Closures may hold objects whose destruction calls back in here: empty the tables first.
  auto order = std::move(impl_->order);
  impl_->order.clear();
  impl_->byTarget.clear();
  impl_->updates.clear();
  impl_->updateIndex.clear();
  order.clear();
}

}  // namespace engine
