/*
 * Queues touches and keys and hands them to listeners in priority order when the director asks.
 * Fixed priorities below zero come first, then scene graph listeners from the topmost node down,
 * then fixed priorities above zero. A touch listener must claim a touch when it begins in order to
 * get its later phases. Handlers may add or remove listeners freely: a dispatch works on its own
 * retained list, and removed entries are swept out when the outermost dispatch ends.
 */
#include <algorithm>

#include "engine/director.h"
#include "engine/input.h"
#include "engine/node.h"

namespace engine {

// ---- touches and listeners ----

Vec2 Touch::getLocation() const { return Director::instance().convertToGL(view_); }
// Points are stored in view coordinates and converted on request, so they follow the director's
// current scale.
Vec2 Touch::getPreviousLocation() const { return Director::instance().convertToGL(previousView_); }
Vec2 Touch::getStartLocation() const { return Director::instance().convertToGL(startView_); }

void Touch::setTouchInfo(int id, Vec2 viewPoint, bool isStart) {
  id_ = id;
  if (isStart) {
    startView_ = viewPoint;
    previousView_ = viewPoint;
  } else {
    // Saved before `view_` is overwritten below.
    previousView_ = view_;
  }
  view_ = viewPoint;
}

TouchListener* TouchListener::create() {
  auto* l = new TouchListener();
  // Registration adds the dispatcher's own reference; a listener nobody registers or retains goes
  // at the next drain.
  l->autorelease();
  return l;
}

KeyListener* KeyListener::create() {
  auto* l = new KeyListener();
  l->autorelease();
  return l;
}

// ---- registration ----

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
  if (!listener || !node || listener->registered_) return;
  listener->node_ = node;
  listener->fixedPriority_ = 0;
  // A listener on a node that is not running yet stays silent until resumeEventListenersForTarget
  // reaches it.
  listener->paused_ = !node->isRunning();
  listener->registered_ = true;
  listener->order_ = ++nextOrder_;
  listeners_.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
  if (!listener || listener->registered_) return;
  listener->node_ = nullptr;
  listener->fixedPriority_ = priority == 0 ? 1 : priority;  // 0 is the scene graph's place
  listener->paused_ = false;
  listener->registered_ = true;
  listener->order_ = ++nextOrder_;
  listeners_.emplace_back(listener);
}

namespace {
// A node counts as being under itself.
bool isUnder(const Node* node, const Node* root) {
  for (const Node* n = node; n; n = n->getParent())
    if (n == root) return true;
  return false;
}
}  // namespace

void EventDispatcher::removeEventListener(EventListener* listener) {
  if (!listener || !listener->registered_) return;
  // Clearing the flag is enough to silence the listener at once, even in the middle of a dispatch.
  listener->registered_ = false;
  listener->node_ = nullptr;
  if (dispatching_ > 0) return;  // dropped from the list once the dispatch is over
  // The list may hold the last reference, and the erase still compares against this pointer.
  RefPtr<EventListener> keep(listener);
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [listener](const auto& l) { return l.get() == listener; }),
                   listeners_.end());
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
  if (!node || listeners_.empty()) return;
  // Gathered first, because removing a listener erases from the list being walked.
  std::vector<EventListener*> doomed;
  for (const auto& l : listeners_)
    if (l->registered_ && l->node_ && (l->node_ == node || (recursive && isUnder(l->node_, node))))
      doomed.push_back(l.get());
  for (EventListener* l : doomed) removeEventListener(l);
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
  for (const auto& l : listeners_)
    if (l->node_ && (l->node_ == node || (recursive && isUnder(l->node_, node)))) l->paused_ = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
  for (const auto& l : listeners_)
    if (l->node_ && (l->node_ == node || (recursive && isUnder(l->node_, node)))) l->paused_ = false;
}

void EventDispatcher::removeAllEventListeners() {
  auto all = std::move(listeners_);
  listeners_.clear();
  for (auto& l : all) {
    l->registered_ = false;
    l->node_ = nullptr;
  }
  // Touches in progress are forgotten, so their later moves and ends are ignored.
  touches_.clear();
}

// ---- queue ----

void EventDispatcher::queueTouch(TouchPhase phase, int id, Vec2 viewPoint) {
  queue_.push_back(Queued{false, phase, id, viewPoint, KeyCode::NONE, false});
}

void EventDispatcher::queueKey(KeyCode code, bool pressed) {
  queue_.push_back(Queued{true, TouchPhase::BEGAN, 0, Vec2(), code, pressed});
}

void EventDispatcher::deliverQueued() {
  std::vector<Queued> batch;
  // Events queued by a handler land in the emptied queue and wait for the next delivery.
  batch.swap(queue_);
  for (const Queued& q : batch) {
    // A handler can switch the dispatcher off; the rest of the batch is then discarded.
    if (!enabled_) break;
    if (q.isKey)
      dispatchKey(q.key, q.pressed);
    else
      dispatchTouch(q.phase, q.id, q.view);
  }
}

void EventDispatcher::dropQueued() { queue_.clear(); }

// ---- dispatch ----

// Drawing order of every node of the running scene: a node's children below z 0, the node, then
// the rest. The node drawn last is on top.
void EventDispatcher::numberInDrawingOrder(Node* node, uint32_t& next) {
  const auto& children = node->getChildren();
  size_t i = 0;
  // Relies on the children being sorted by local z. Childless children at z -1, 0 and 2 give the
  // first index 0, the node 1, and the others 2 and 3.
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
    numberInDrawingOrder(children[i], next);
  node->drawStamp_ = drawStamp_;
  node->drawIndex_ = next++;
  for (; i < children.size(); ++i) numberInDrawingOrder(children[i], next);
}

std::vector<EventListener*> EventDispatcher::orderedListeners(bool touch) {
  struct Ranked {
    EventListener* listener;
    int band;          // 0: fixed below 0, 1: scene graph, 2: fixed above 0
    int priority;      // fixed priority, or the node's global z (negated: higher first)
    int64_t place;     // scene graph: minus the drawing index (topmost first); fixed: order added
  };
  bool numbered = false;
  std::vector<Ranked> ranked;
  for (const auto& l : listeners_) {
    EventListener* listener = l.get();
    if (!listener->registered_) continue;
    const bool isTouch = dynamic_cast<TouchListener*>(listener) != nullptr;
    if (isTouch != touch) continue;
    if (listener->node_) {
      if (!numbered) {
        // A new stamp makes the numbers of every earlier pass stale without visiting the nodes to
        // clear them. The numbering is done once per call, and only if a scene graph listener
        // needs it.
        ++drawStamp_;
        uint32_t next = 0;
        // Without a running scene no node gets the stamp, so scene graph listeners are all left
        // out.
        if (Scene* scene = Director::instance().getRunningScene()) numberInDrawingOrder(scene, next);
        numbered = true;
      }
      const Node* node = listener->node_;
      if (node->drawStamp_ != drawStamp_) continue;  // not in the scene being shown
      // Both values are negated because the sort is ascending: index 5 becomes -5 and comes before
      // index 2 at -2, so the node drawn later is asked first.
      ranked.push_back({listener, 1, -int(node->getGlobalZOrder()), -int64_t(node->drawIndex_)});
    } else {
      // Equal fixed priorities keep the order in which the listeners were added.
      ranked.push_back({listener, listener->fixedPriority_ < 0 ? 0 : 2, listener->fixedPriority_,
                        int64_t(listener->order_)});
    }
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    if (a.band != b.band) return a.band < b.band;
    if (a.priority != b.priority) return a.priority < b.priority;
    return a.place < b.place;
  });
  std::vector<EventListener*> out;
  out.reserve(ranked.size());
  for (const Ranked& r : ranked) out.push_back(r.listener);
  return out;
}

namespace {
// Checked just before each handler, since an earlier one may have removed, disabled or paused this
// listener.
bool canReceive(const EventListener* l) { return l->isRegistered() && l->isEnabled() && !l->isPaused(); }
}  // namespace

bool EventDispatcher::trackTouch(TouchPhase phase, int id, Vec2 viewPoint, Touch& out) {
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [id](const Touch& t) { return t.getId() == id; });
  if (phase == TouchPhase::BEGAN) {
    // A second began with an id still in use restarts that record instead of adding another.
    if (it == touches_.end()) it = touches_.emplace(touches_.end());
    it->setTouchInfo(id, viewPoint, true);
  } else {
    if (it == touches_.end()) return false;  // never began
    it->setTouchInfo(id, viewPoint, false);
  }
  out = *it;  // handlers get a stable copy
  // Erased only after the copy, and before any handler runs, so the id is free again.
  if (phase == TouchPhase::ENDED || phase == TouchPhase::CANCELLED) touches_.erase(it);
  return true;
}

std::vector<RefPtr<EventListener>> EventDispatcher::beginDispatch(bool touch) {
  // Must be matched by endDispatch; while the count is above zero, removal only marks listeners.
  ++dispatching_;
  std::vector<RefPtr<EventListener>> order;  // retained: handlers may remove listeners
  for (EventListener* l : orderedListeners(touch)) order.emplace_back(l);
  return order;
}

void EventDispatcher::endDispatch() {
  // A handler may start another dispatch, and only the outermost one may erase from the list.
  if (--dispatching_ > 0) return;
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [](const auto& l) { return !l->registered_; }),
                   listeners_.end());
}

// Began asks the listener to claim the touch; the later phases go to claimants only. Returns
// whether the listener took the touch.
bool EventDispatcher::deliverTouch(TouchListener& listener, TouchPhase phase, Touch& touch,
                                   Event& event) {
  auto& claimed = listener.claimed_;
  const int id = touch.getId();
  if (phase == TouchPhase::BEGAN) {
    if (!listener.onTouchBegan) return false;
    auto handler = listener.onTouchBegan;  // the handler may replace itself
    if (!handler(&touch, &event)) return false;
    // A restarted touch may already be claimed, and one entry per id is enough for the erase
    // below.
    if (std::find(claimed.begin(), claimed.end(), id) == claimed.end()) claimed.push_back(id);
    return true;
  }
  auto mine = std::find(claimed.begin(), claimed.end(), id);
  if (mine == claimed.end()) return false;
  // The claim ends before the handler is called, so it is gone even if that handler does nothing
  // or is not set.
  if (phase != TouchPhase::MOVED) claimed.erase(mine);
  auto handler = phase == TouchPhase::MOVED   ? listener.onTouchMoved
                 : phase == TouchPhase::ENDED ? listener.onTouchEnded
                                              : listener.onTouchCancelled;
  if (handler) handler(&touch, &event);
  return true;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 viewPoint) {
  Touch touch;
  // Returning here is fine for the dispatch count, which has not been raised yet.
  if (!trackTouch(phase, id, viewPoint, touch)) return;
  for (auto& ref : beginDispatch(true)) {
    auto* listener = static_cast<TouchListener*>(ref.get());
    if (!canReceive(listener)) continue;
    RefPtr<Node> node(listener->node_);  // the handler may remove its own node
    Event event;
    event.setCurrentTarget(node.get());
    // A listener that did not take the touch cannot stop it from reaching the next one.
    if (!deliverTouch(*listener, phase, touch, event)) continue;
    // Swallowing ends the round for this phase only; the next phase walks the listeners again.
    if (listener->swallow_ || event.isStopped()) break;
  }
  endDispatch();
}

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
  for (auto& ref : beginDispatch(false)) {
    auto* listener = dynamic_cast<KeyListener*>(ref.get());
    if (!listener || !canReceive(listener)) continue;
    RefPtr<Node> node(listener->node_);
    Event event;
    event.setCurrentTarget(node.get());
    // Copied, so a handler can replace itself while it runs. Keys have no claims: each listener
    // gets them until one stops the event.
    auto handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
    if (handler) handler(code, &event);
    if (event.isStopped()) break;
  }
  endDispatch();
}

}  // namespace engine
