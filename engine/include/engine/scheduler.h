#pragma once
// Timers keyed by (target, member) and per-frame updates.
//
// At most one pending run per key: scheduling a key that is still pending restarts it with the new
// delay, interval and repeat count, counted from the new request. A repeat count n gives n + 1 runs.
// A new timer starts counting at its first update. An interval shorter than a frame runs as often as
// it falls due. Timers due in the same frame run in the order scheduled. Scheduling and
// unscheduling from inside a callback is safe.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/selector.h"

namespace engine {

class Node;

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();

  void schedule(Node* target, Selector member, float interval, unsigned repeat, float delay);
  void schedule(Node* target, std::function<void(float)> fn, const std::string& key, float interval,
                unsigned repeat, float delay);
  void unschedule(Node* target, Selector member);
  void unschedule(Node* target, const std::string& key);
  void unscheduleAllForTarget(Node* target);  // timers and the update, not actions
  bool isScheduled(const Node* target, Selector member) const;
  bool isScheduled(const Node* target, const std::string& key) const;

  void scheduleUpdate(Node* target);
  void unscheduleUpdate(Node* target);

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(const Node* target) const;

  // One frame: per-frame updates in the order registered, then timers in the order scheduled.
  void update(float dt);

  // Names of the pending timers of a target (member names or closure keys), in scheduling order.
  std::vector<std::string> pendingNames(const Node* target) const;
  size_t pendingCount() const;

  void clear();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Running actions, stepped in the order they were started.
class ActionManager {
 public:
  ActionManager();
  ~ActionManager();

  class Action* addAction(const std::shared_ptr<class Action>& action, Node* target);
  void removeAllActionsFromTarget(Node* target);
  void removeAction(class Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsByTag(int tag, Node* target);
  class Action* getActionByTag(int tag, const Node* target) const;
  size_t numberOfRunningActions(const Node* target) const;
  size_t totalRunningActions() const;

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);

  void update(float dt);
  void clear();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
