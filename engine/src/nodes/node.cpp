/*
 * Keeps a tree of reference-counted nodes and derives each node's transform, displayed opacity and
 * life cycle from its place in that tree. Children enter through insertChild and leave through
 * detachChild, which pair retain with release and fire the enter and exit callbacks when the
 * parent is running. Timers, actions and event listeners live in managers reached through the
 * Director, keyed by the node, so they have to be paused, resumed and removed along with it.
 * Drawing changes are stamped with the number of the open recording, on the node and up its
 * ancestors. Sorting and transforms are put off until someone asks for them.
 */
#include "engine/node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <typeinfo>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/render_backend.h"
#include "engine/render_texture.h"
#include "engine/scheduler.h"
#include "engine/visitor.h"

namespace engine {

namespace {
uint64_t drawingChanges = 0;

// Numbers rise across all parents, so a later insertion sorts after an earlier one of equal z.
uint64_t nextOrderOfArrival() {
  static uint64_t counter = 0;
  return ++counter;
}

Scheduler& scheduler() { return Director::instance().getScheduler(); }
ActionManager& actionManager() { return Director::instance().getActionManager(); }
EventDispatcher& dispatcher() { return Director::instance().getEventDispatcher(); }

// Children can change under a callback (a child removing a sibling in onExit), so walks take a
// retained snapshot.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
  return std::vector<RefPtr<Node>>(children.begin(), children.end());
}
}  // namespace

uint64_t drawingRevision() { return drawingChanges; }

namespace {
uint64_t openRecording = 1;
uint64_t unboundChange = 0;
}  // namespace

// For changes that belong to no particular node: no node is stamped, and the open recording's
// number is kept in unboundChange instead.
void noteDrawingChange() {
  ++drawingChanges;
  unboundChange = openRecording;
}

// ownChanged_ marks the node itself, treeChanged_ marks it and its ancestors. With recording 5
// open, a second change under the same parent stops climbing at the first node already stamped 5.
// A null node just raises the revision.
void noteDrawingChange(Node* node) {
  ++drawingChanges;
  if (node) node->ownChanged_ = openRecording;
  // An ancestor already marked in this recording has all of its own ancestors marked too.
  for (Node* n = node; n && n->treeChanged_ < openRecording; n = n->parent_) n->treeChanged_ = openRecording;
}

// Returns the new number. Once recording 6 is open, stamps of 5 or less count as old, and the next
// change climbs the ancestors again.
uint64_t openDrawingRecording() { return ++openRecording; }
uint64_t lastUnboundDrawingChange() { return unboundChange; }

Node::Node() = default;

Node::~Node() {
  // Nothing may call back into a node that is gone.
  Director& director = Director::instance();
  director.getScheduler().unscheduleAllForTarget(this);
  director.getEventDispatcher().removeEventListenersForTarget(this);
  // A child may outlive this node if others hold references, so its parent pointer is cleared
  // before the release.
  for (Node* child : children_) {
    child->parent_ = nullptr;
    child->release();
  }
}

Node* Node::create() { return initAutoreleased(new Node()); }

bool Node::init() { return true; }

// ---- tree ----

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(Node* child, int localZOrder) { insertChild(child, localZOrder); }

void Node::addChild(Node* child, int localZOrder, int tag) {
  if (!child) return;
  // Set before the insertion, so the child's onEnter can already see the tag.
  child->tag_ = tag;
  insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
  if (!child || child == this) return;
  if (child->parent_) {
    // Adopting a node twice would corrupt both trees: refuse and keep the first parent.
    log("addChild: a %s already has a parent; not added to %s", child->getClassName().c_str(),
        getClassName().c_str());
    return;
  }
  // This reference belongs to the tree; detachChild or the destructor gives it back.
  child->retain();
  child->parent_ = this;
  child->localZ_ = localZOrder;
  child->orderOfArrival_ = nextOrderOfArrival();
  children_.push_back(child);
  // The child goes to the end of the list, and the sort waits until the order is needed.
  childrenDirty_ = true;
  // The child may have been marked while it had no parent: its new ancestors are marked apart.
  noteDrawingChange(child);
  noteDrawingChange(this);
  // A child joining a running parent has missed the parent's own callbacks, so it gets both here,
  // in the usual order. Under a parent that is not running it waits for that parent's onEnter.
  if (running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child || child->parent_ != this) return;
  detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren() {
  // Callbacks may detach siblings during the walk; the snapshot keeps those alive and the parent
  // test passes over them.
  auto kids = snapshot(children_);
  for (auto& child : kids)
    if (child->parent_ == this) detachChild(child.get(), true);
}

void Node::detachChild(Node* child, bool cleanup) {
  // Keeps the child alive to the end of this function, even if a callback removes it first or the
  // tree held the last reference.
  RefPtr<Node> keep(child);
  // Exit and cleanup run while the child is still attached, so its callbacks can still reach its
  // parent and scene.
  if (running_) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  // Without cleanup the child keeps its actions, timers and listeners, paused by onExit if it was
  // running, and can be added again with them.
  if (cleanup) child->cleanup();
  // The search has to follow the callbacks, since they may change children_ and invalidate an
  // iterator.
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;  // removed meanwhile by a callback
  children_.erase(it);
  child->parent_ = nullptr;
  noteDrawingChange(child);
  // The child's parent pointer is already null, so its own mark cannot climb this far; the old
  // parent is marked separately.
  noteDrawingChange(this);
  child->release();
}

// Returns the live list, lowest z first. Adding or removing children while iterating over it
// invalidates the iteration, so callers that do so need a copy.
const std::vector<Node*>& Node::getChildren() const {
  sortChildrenIfDirty();
  return children_;
}

// When several children share the tag, the first in sorted order wins: lowest z, then earliest
// arrival.
Node* Node::getChildByTag(int tag) const {
  for (Node* child : getChildren())
    if (child->tag_ == tag) return child;
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* child : getChildren())
    if (child->name_ == name) return child;
  return nullptr;
}

void Node::reorderChild(Node* child, int localZOrder) {
  if (!child || child->parent_ != this) return;
  child->localZ_ = localZOrder;
  // The fresh number moves the child behind siblings of equal z. If A, B and C all have z 0 and
  // arrivals 1, 2, 3, reordering A to 0 gives it 4 and the order B, C, A.
  child->orderOfArrival_ = nextOrderOfArrival();
  childrenDirty_ = true;
  noteDrawingChange(child);
}

void Node::sortAllChildren() { sortChildrenIfDirty(); }

// Callable from const getters because it changes the order of the list and not its members.
// Whatever alters localZ_ or orderOfArrival_ of an attached child must set childrenDirty_, or the
// old order stays in use.
void Node::sortChildrenIfDirty() const {
  if (!childrenDirty_) return;
  std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
    if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
    return a->orderOfArrival_ < b->orderOfArrival_;
  });
  childrenDirty_ = false;
}

void Node::setLocalZOrder(int z) {
  // An unchanged z returns early, so the node keeps its place among equals, unlike a direct call
  // to reorderChild.
  if (z == localZ_) return;
  if (parent_)
    parent_->reorderChild(this, z);
  else
    storeLocalZOrder(z);
}

Scene* Node::getScene() const {
  const Node* node = this;
  while (node->parent_) node = node->parent_;
  // The root of the tree may be a plain node, in which case the cast gives null.
  return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// ---- properties ----

void Node::setPosition(const Vec2& p) {
  position_ = p;
  invalidateTransform();
}

void Node::setAnchorPoint(const Vec2& anchor) {
  anchor_ = anchor;
  invalidateTransform();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  ignoreAnchorForPosition_ = ignore;
  invalidateTransform();
}

void Node::setContentSize(const Size& size) {
  contentSize_ = size;
  invalidateTransform();
  // Runs after the size is stored and the transform invalidated, so an override sees the new
  // state.
  onContentSizeChanged();
}

void Node::setScale(float sx, float sy) {
  scaleX_ = sx;
  scaleY_ = sy;
  invalidateTransform();
}

void Node::setRotation(float degrees) {
  rotation_ = degrees;
  invalidateTransform();
}

void Node::setSkewX(float degrees) {
  skewX_ = degrees;
  invalidateTransform();
}

void Node::setSkewY(float degrees) {
  skewY_ = degrees;
  invalidateTransform();
}

void Node::setOpacity(uint8_t opacity) {
  opacity_ = opacity;
  noteDrawingChange(this);
}

void Node::setColor(const Color3B& color) {
  color_ = color;
  noteDrawingChange(this);
}

uint8_t Node::getDisplayedOpacity() const {
  // The flag is read from the direct parent at each level, so a parent without it cuts off
  // everything above. Opacity 128 under a displayed 128 gives 128 * 128 / 255 = 64.
  if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
  return uint8_t(unsigned(opacity_) * parent_->getDisplayedOpacity() / 255u);
}

// ---- geometry ----

AffineTransform Node::getNodeToParentTransform() const {
  // The cached matrix depends on position, anchor, size, scale, rotation, skew and the anchor
  // flag; changing one of them must invalidate it.
  if (!transformDirty_) return transform_;
  const float radians = rotation_ * std::numbers::pi_v<float> / 180.0f;
  const float cosR = std::cos(radians), sinR = std::sin(radians);
  const Vec2 anchorInPoints(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
  // The pivot is where the anchor point lands in the parent. For size 100x40, anchor (0.5,0.5) and
  // position (200,100), an unrotated, unscaled node has its origin at (150,80); with the anchor
  // ignored, the origin sits at (200,100).
  Vec2 pivot = position_;
  if (ignoreAnchorForPosition_) pivot += anchorInPoints;

  // Clockwise rotation in a y-up space, after scaling.
  AffineTransform t;
  // At 90 degrees and scale 1, a is 0 and b is -1, so the node's x axis points down, which is
  // clockwise with y up.
  t.a = scaleX_ * cosR;
  t.b = -scaleX_ * sinR;
  t.c = scaleY_ * sinR;
  t.d = scaleY_ * cosR;
  if (skewX_ != 0.0f || skewY_ != 0.0f) {
    AffineTransform skew;
    skew.b = std::tan(skewY_ * std::numbers::pi_v<float> / 180.0f);
    skew.c = std::tan(skewX_ * std::numbers::pi_v<float> / 180.0f);
    AffineTransform linear = t;
    // Skew comes first, then scale and rotation. Translation is worked out afterwards from the
    // combined matrix, so the anchor stays on the pivot under skew too.
    t = skew.then(linear);
  }
  // The anchor point lands on the pivot.
  t.tx = pivot.x - (t.a * anchorInPoints.x + t.c * anchorInPoints.y);
  t.ty = pivot.y - (t.b * anchorInPoints.x + t.d * anchorInPoints.y);
  transform_ = t;
  transformDirty_ = false;
  return transform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  // Starts at the node and applies each parent's transform in turn up to the root. The product is
  // not cached, so every call walks the ancestors.
  for (const Node* p = parent_; p; p = p->parent_) t = t.then(p->getNodeToParentTransform());
  return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }

// The box is in the parent's coordinates and covers this node's content size, not its children.
Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return getNodeToWorldTransform().apply(nodePoint);
}

// Measures from the anchor point instead of the node's origin. With size 100x40 and anchor
// (0.5,0.5), the node-space point (60,30) becomes (10,10); convertToWorldSpaceAR adds the same
// offset back.
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
  return convertToNodeSpace(worldPoint) -
         Vec2(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
  return convertToWorldSpace(nodePoint +
                             Vec2(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height));
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
  return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

// ---- actions ----

Action* Node::runAction(const ActionPtr& action) {
  if (!action) return nullptr;
  // An action that already has a target is cloned, so its present run is not disturbed. The action
  // that starts may therefore not be the object passed in.
  ActionPtr run = action->getTarget() ? action->clone() : action;
  return actionManager().addAction(run, this);
}

void Node::stopAllActions() { actionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { actionManager().removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { actionManager().removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actionManager().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const {
  return actionManager().numberOfRunningActions(this);
}

// ---- timers and updates ----

void Node::schedule(Selector sel, float interval, unsigned repeat, float delay) {
  scheduler().schedule(this, sel, interval, repeat, delay);
}
void Node::schedule(Selector sel, float interval) { schedule(sel, interval, kRepeatForever, 0.0f); }
void Node::schedule(Selector sel) { schedule(sel, 0.0f, kRepeatForever, 0.0f); }
// Passes a repeat of 0 where the short schedule overloads pass kRepeatForever.
void Node::scheduleOnce(Selector sel, float delay) { schedule(sel, 0.0f, 0, delay); }
void Node::unschedule(Selector sel) { scheduler().unschedule(this, sel); }
bool Node::isScheduled(Selector sel) const { return scheduler().isScheduled(this, sel); }

void Node::schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
  scheduler().schedule(this, std::move(fn), key, interval, repeat, delay);
}
void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
  schedule(std::move(fn), 0.0f, 0, delay, key);
}
void Node::unschedule(const std::string& key) { scheduler().unschedule(this, key); }
void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }
void Node::scheduleUpdate() { scheduler().scheduleUpdate(this); }
void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

// Covers this node's own timers, actions and listeners. Children are not touched here; onExit
// reaches them by its own walk.
void Node::pause() {
  scheduler().pauseTarget(this);
  actionManager().pauseTarget(this);
  dispatcher().pauseEventListenersForTarget(this);
}

void Node::resume() {
  scheduler().resumeTarget(this);
  actionManager().resumeTarget(this);
  dispatcher().resumeEventListenersForTarget(this);
}

// ---- life cycle ----

void Node::onEnter() {
  // Set before the walk, so a child added by a callback is entered by insertChild; it is not in
  // the snapshot and so is not entered twice.
  running_ = true;
  for (auto& child : snapshot(children_))
    if (child->parent_ == this) child->onEnter();
  // Comes after the walk, so the children have entered before this node's own timers, actions and
  // listeners resume.
  resume();
}

void Node::onEnterTransitionDidFinish() {
  for (auto& child : snapshot(children_))
    if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
  for (auto& child : snapshot(children_))
    if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
  pause();
  // Cleared before the children exit, so a child added during the walk is not entered under a
  // parent that is leaving.
  running_ = false;
  for (auto& child : snapshot(children_))
    if (child->parent_ == this) child->onExit();
}

// Drops the actions, timers and listeners of the whole subtree but leaves the nodes attached and
// the running flag as it was.
void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  dispatcher().removeEventListenersForTarget(this);
  for (auto& child : snapshot(children_))
    if (child->parent_ == this) child->cleanup();
}

// ---- drawing and inspection ----

void Node::visit() {
  RenderTexture* target = RenderTexture::current();
  RenderBackend* backend = Director::instance().getRenderBackend();
  // Draws into the current render texture; without one, or without a backend, the call does
  // nothing.
  if (target && backend) backend->drawInto(*target, *this);
}

void Node::accept(NodeVisitor& visitor) { visitor.visit(*this); }

std::string Node::getClassName() const {
  // typeid on *this gives the dynamic type, so subclasses report their own name without an
  // override.
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : mangled;
  // __cxa_demangle allocates with malloc, so the buffer is released with free, after name has
  // copied it. On failure the pointer is null, which free accepts.
  std::free(demangled);
  // Drop namespaces (outside any template argument list).
  int depth = 0;
  size_t cut = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    if (name[i] == '>') --depth;
    // For "engine::Label" cut becomes 8 and "Label" remains, while the "::" inside
    // "Foo<engine::Bar>" is passed over because depth is 1 there.
    if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') cut = i + 2;
  }
  return name.substr(cut);
}

// Gives null both for a slot outside the table and for one that was never filled. The node keeps
// ownership of the result.
Node::Extension* Node::extension(int slot) const {
  if (slot < 0 || size_t(slot) >= extensions_.size()) return nullptr;
  return extensions_[size_t(slot)].get();
}

void Node::setExtension(int slot, std::unique_ptr<Extension> ext) {
  if (slot < 0) return;
  if (size_t(slot) >= extensions_.size()) extensions_.resize(size_t(slot) + 1);
  // Takes ownership and destroys whatever the slot held, so pointers fetched earlier from that
  // slot become invalid.
  extensions_[size_t(slot)] = std::move(ext);
}

// ---- layers and scenes ----

namespace {
// Position then refers to the lower left corner, while rotation and scale still turn about the
// middle.
void makeFullScreen(Node& node) {
  node.setIgnoreAnchorPointForPosition(true);
  node.setAnchorPoint(Vec2(0.5f, 0.5f));
  node.setContentSize(Director::instance().getWinSize());
}
}  // namespace

Layer::Layer() = default;
Layer* Layer::create() { return initAutoreleased(new Layer()); }
bool Layer::init() {
  makeFullScreen(*this);
  return true;
}
void Layer::accept(NodeVisitor& visitor) { visitor.visit(*this); }

LayerColor* LayerColor::create(const Color4B& color) {
  Size win = Director::instance().getWinSize();
  return create(color, win.width, win.height);
}
LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  return initAutoreleased(new LayerColor(), color, width, height);
}
bool LayerColor::init(const Color4B& color, float width, float height) {
  Layer::init();
  // Must follow Layer::init, which sets the window size. The color's alpha is stored as the node's
  // opacity.
  setContentSize(Size(width, height));
  setColor(Color3B{color.r, color.g, color.b});
  setOpacity(color.a);
  return true;
}
void LayerColor::accept(NodeVisitor& visitor) { visitor.visit(*this); }

Scene::Scene() = default;
Scene* Scene::create() { return initAutoreleased(new Scene()); }
bool Scene::init() {
  makeFullScreen(*this);
  return true;
}
void Scene::accept(NodeVisitor& visitor) { visitor.visit(*this); }

}  // namespace engine
