#pragma once
// Touch and key input. Touches arrive in view coordinates (pixels, origin top left) and are read in
// GL coordinates (design units, origin bottom left). One-by-one listeners: began claims the touch;
// only claimants see moved/ended/cancelled; a swallowing claimant hides the touch from listeners
// after it. Scene-graph listeners are asked topmost-drawn first.
#include <functional>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Node;

class Touch {
 public:
  int getId() const { return id_; }
  Vec2 getLocation() const;             // GL / design coordinates
  Vec2 getPreviousLocation() const;
  Vec2 getStartLocation() const;
  Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }
  Vec2 getLocationInView() const { return view_; }
  Vec2 getPreviousLocationInView() const { return previousView_; }
  Vec2 getStartLocationInView() const { return startView_; }

  // Used by the dispatcher.
  void setTouchInfo(int id, Vec2 viewPoint, bool isStart);

 private:
  int id_ = 0;
  Vec2 view_, previousView_, startView_;
};

class Event {
 public:
  void stopPropagation() { stopped_ = true; }
  bool isStopped() const { return stopped_; }
  Node* getCurrentTarget() const { return currentTarget_; }
  void setCurrentTarget(Node* node) { currentTarget_ = node; }

 private:
  bool stopped_ = false;
  Node* currentTarget_ = nullptr;
};

class EventListener : public Ref {
 public:
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  Node* getAssociatedNode() const { return node_; }
  int getFixedPriority() const { return fixedPriority_; }
  bool isPaused() const { return paused_; }
  bool isRegistered() const { return registered_; }

 protected:
  friend class EventDispatcher;
  EventListener() = default;
  bool enabled_ = true;
  bool paused_ = false;
  bool registered_ = false;
  Node* node_ = nullptr;  // scene-graph priority when set
  int fixedPriority_ = 0;
  uint64_t order_ = 0;
};

class TouchListener : public EventListener {
 public:
  static TouchListener* create();
  void setSwallowTouches(bool swallow) { swallow_ = swallow; }
  bool isSwallowTouches() const { return swallow_; }

  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;

 private:
  friend class EventDispatcher;
  bool swallow_ = false;
  std::vector<int> claimed_;  // touch ids this listener claimed
};

enum class KeyCode { NONE = 0, BACK, MENU, ENTER, SPACE, OTHER };

class KeyListener : public EventListener {
 public:
  static KeyListener* create();
  std::function<void(KeyCode, Event*)> onKeyPressed;
  std::function<void(KeyCode, Event*)> onKeyReleased;
};

enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };

class EventDispatcher {
 public:
  // Ordered by the associated node's drawing order (topmost first); removed with the node.
  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  // Lower priority values are asked first; negative ones before scene-graph listeners.
  void addEventListenerWithFixedPriority(EventListener* listener, int priority);
  void removeEventListener(EventListener* listener);
  void removeEventListenersForTarget(Node* node, bool recursive = false);
  void pauseEventListenersForTarget(Node* node, bool recursive = false);
  void resumeEventListenersForTarget(Node* node, bool recursive = false);
  void removeAllEventListeners();
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  // Input from the platform, delivered at the start of the next frame.
  void queueTouch(TouchPhase phase, int id, Vec2 viewPoint);
  void queueKey(KeyCode code, bool pressed);
  // Delivers everything queued (the director calls this once a frame).
  void deliverQueued();
  void dropQueued();

  size_t listenerCount() const { return listeners_.size(); }

 private:
  struct Queued { bool isKey; TouchPhase phase; int id; Vec2 view; KeyCode key; bool pressed; };
  void dispatchTouch(TouchPhase phase, int id, Vec2 viewPoint);
  void dispatchKey(KeyCode code, bool pressed);
  bool trackTouch(TouchPhase phase, int id, Vec2 viewPoint, Touch& out);
  bool deliverTouch(TouchListener& listener, TouchPhase phase, Touch& touch, Event& event);
  std::vector<RefPtr<EventListener>> beginDispatch(bool touch);
  void endDispatch();
  std::vector<EventListener*> orderedListeners(bool touch);
  void numberInDrawingOrder(Node* node, uint32_t& next);

  std::vector<RefPtr<EventListener>> listeners_;
  std::vector<Queued> queue_;
  std::vector<Touch> touches_;
  uint64_t nextOrder_ = 0;
  uint64_t drawStamp_ = 0;
  bool enabled_ = true;
  int dispatching_ = 0;
};

}  // namespace engine
