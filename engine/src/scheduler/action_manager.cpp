#include <algorithm>
#include <unordered_map>

#include "engine/actions.h"
#include "engine/node.h"
#include "engine/scheduler.h"

namespace engine {

namespace {
struct Entry {
  ActionPtr action;
  RefPtr<Node> target;  // a node is kept alive while it has running actions
  size_t slot = 0;      // its place in the pass's list
  bool alive = true;
};

// What the pass reads of an entry, laid out in one list so that a frame walks it in order and
// reaches the action and its node without going through the entry. `action` is null once stopped.
struct alignas(32) Slot {  // never across two cache lines
  Action* action;
  Node* target;
  std::unique_ptr<Entry> entry;
};
constexpr size_t kFetchAhead = 4;
}  // namespace

struct ActionManager::Impl {
  // Every running action in the order it was started; dead entries are compacted after each pass.
  std::vector<Slot> entries;
  std::unordered_map<const Node*, std::vector<Entry*>> byTarget;  // live entries per target
  size_t dead = 0;
  int updating = 0;
  // The entry the outermost pass is stepping: stopped meanwhile, its action and target are held
  // until its step is over.
  Entry* stepping = nullptr;
  ActionPtr heldAction;
  RefPtr<Node> heldTarget;

  void kill(Entry* e) {
    if (!e->alive) return;
    e->alive = false;
    entries[e->slot].action = nullptr;
    ++dead;
    auto it = byTarget.find(e->target.get());
    if (it != byTarget.end()) {
      std::erase(it->second, e);
      if (it->second.empty()) byTarget.erase(it);
    }
    // Stop first, then let go: releasing the target may destroy it.
    ActionPtr action = std::move(e->action);
    RefPtr<Node> target = std::move(e->target);
    action->stop();
    if (e == stepping) {
      heldAction = std::move(action);
      heldTarget = std::move(target);
    }
  }

  // Lets go of what a stopped entry held, the target first, once its step is over.
  void release() {
    if (!heldAction) return;
    heldTarget = RefPtr<Node>();
    heldAction.reset();
  }

  template <class Pred>
  void killWhere(const Node* target, Pred pred, bool firstOnly) {
    auto it = byTarget.find(target);
    if (it == byTarget.end()) return;
    const std::vector<Entry*> live = it->second;  // kill() edits the list
    for (Entry* e : live) {
      if (e->alive && pred(*e->action)) {
        kill(e);
        if (firstOnly) return;
      }
    }
  }

  void compact() {
    if (dead == 0) return;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const Slot& s) { return !s.entry->alive; }),
                  entries.end());
    for (size_t i = 0; i < entries.size(); ++i) entries[i].entry->slot = i;
    dead = 0;
  }
};

ActionManager::ActionManager() : impl_(std::make_unique<Impl>()) {}
ActionManager::~ActionManager() = default;

Action* ActionManager::addAction(const ActionPtr& action, Node* target) {
  if (!action || !target) return nullptr;
  auto entry = std::make_unique<Entry>();
  entry->action = action;
  entry->target = RefPtr<Node>(target);
  entry->slot = impl_->entries.size();
  impl_->byTarget[target].push_back(entry.get());
  impl_->entries.push_back(Slot{action.get(), target, std::move(entry)});
  action->startWithTarget(target);
  return action.get();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  impl_->killWhere(target, [](const Action&) { return true; }, false);
}

void ActionManager::removeAction(Action* action) {
  if (!action || !action->getOriginalTarget()) return;
  impl_->killWhere(action->getOriginalTarget(), [action](const Action& a) { return &a == action; }, true);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  impl_->killWhere(target, [tag](const Action& a) { return a.getTag() == tag; }, true);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
  impl_->killWhere(target, [tag](const Action& a) { return a.getTag() == tag; }, false);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  auto it = impl_->byTarget.find(target);
  if (it == impl_->byTarget.end()) return nullptr;
  for (Entry* e : it->second)
    if (e->action->getTag() == tag) return e->action.get();
  return nullptr;
}

size_t ActionManager::numberOfRunningActions(const Node* target) const {
  auto it = impl_->byTarget.find(target);
  return it == impl_->byTarget.end() ? 0 : it->second.size();
}

size_t ActionManager::totalRunningActions() const {
  return impl_->entries.size() - impl_->dead;
}

void ActionManager::pauseTarget(Node* target) {
  if (target) target->actionsPaused_ = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (target) target->actionsPaused_ = false;
}

void ActionManager::update(float dt) {
  Impl& d = *impl_;
  ++d.updating;
  // Actions started during the pass take their first (zero-time) step in it.
  for (size_t i = 0; i < d.entries.size(); ++i) {
    // The actions and nodes a few entries on are fetched while this one steps.
    if (i + kFetchAhead < d.entries.size()) {
      const Slot& ahead = d.entries[i + kFetchAhead];
      __builtin_prefetch(ahead.action);
      __builtin_prefetch(ahead.target);
    }
    const Slot& slot = d.entries[i];
    Action* action = slot.action;
    if (!action || slot.target->actionsPaused_) continue;
    Entry* e = slot.entry.get();
    if (d.updating > 1) {
      // A pass within a step: the entry is kept alive by copies.
      ActionPtr held = e->action;  // the step may stop it
      RefPtr<Node> target = e->target;
      held->step(dt);
      if (e->alive && held->isDone()) d.kill(e);
      continue;
    }
    d.stepping = e;
    const bool done = action->stepAndCheckDone(dt);
    // Stopped during its step, the entry's slot (still at i: the list only grows in a pass) lost
    // its action; the slot is read rather than the entry, which the pass need not reach.
    if (done && d.entries[i].action) d.kill(e);
    d.stepping = nullptr;
    d.release();
  }
  --d.updating;
  if (d.updating == 0) d.compact();
}

void ActionManager::clear() {
  auto entries = std::move(impl_->entries);
  impl_->entries.clear();
  impl_->byTarget.clear();
  impl_->dead = 0;
  for (auto& s : entries)
    if (s.entry->alive && s.entry->action) s.entry->action->stop();
  entries.clear();
}

}  // namespace engine
