#pragma once
// Scene-graph nodes: the tree, the properties the game reads and writes, geometry, and the node's
// share of actions and timers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"
#include "engine/selector.h"

namespace engine {

class Action;
class NodeVisitor;
class Scene;
class Touch;
using ActionPtr = std::shared_ptr<Action>;

// A repeat count that never runs out (timers and Repeat).
constexpr unsigned kRepeatForever = 0xFFFFFFFEu;

class Node;

// Counts the changes that can alter what is drawn (node properties, the trees, textures' pixels):
// a renderer that finds it where it stood at its last frame may keep that frame.
uint64_t drawingRevision();
// A change not tied to one node (a texture's pixels): nothing recorded before it holds.
void noteDrawingChange();
// A change to what a node draws or to its children: it and its ancestors are marked changed.
void noteDrawingChange(Node* node);

// Recordings of the tree: a renderer opens one as it starts recording. A subtree recorded in a
// recording holds while nothing in it changed from then on (see Node::changedSince).
uint64_t openDrawingRecording();
// The recording open when the last change not tied to a node came.
uint64_t lastUnboundDrawingChange();

class Node : public Ref {
 public:
  static Node* create();
  virtual bool init();

  // ---- tree ----
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, int tag);
  void removeFromParent();                       // with cleanup
  void removeFromParentAndCleanup(bool cleanup);
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  virtual void removeAllChildren();
  Node* getParent() const { return parent_; }
  // In drawing order (a pending re-sort is applied first).
  const std::vector<Node*>& getChildren() const;
  size_t getChildrenCount() const { return children_.size(); }
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  void reorderChild(Node* child, int localZOrder);
  // Children in drawing order: local z, then order of arrival (equal z draws in the order added).
  void sortAllChildren();
  Scene* getScene() const;  // the scene this node hangs under, or null

  // ---- properties ----
  virtual void setPosition(const Vec2& p);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return position_; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }

  virtual void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return anchor_; }
  // Layers and scenes keep their lower-left corner at their position; the anchor is only a pivot.
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return contentSize_; }

  void setScale(float s) { setScale(s, s); }
  void setScale(float sx, float sy);
  void setScaleX(float sx) { setScale(sx, scaleY_); }
  void setScaleY(float sy) { setScale(scaleX_, sy); }
  float getScale() const { return scaleX_; }  // the x scale; the game reads uniform scales this way
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }

  void setRotation(float degrees);  // in-plane, clockwise positive
  float getRotation() const { return rotation_; }
  // 3-D tilt about the x axis, stored apart from the in-plane rotation.
  void setRotationX3D(float degrees) {
    rotationX3D_ = degrees;
    noteDrawingChange(this);
  }
  float getRotationX3D() const { return rotationX3D_; }
  // 3-D turn about the vertical axis, stored apart from the in-plane rotation and the tilt.
  void setRotationY3D(float degrees) {
    rotationY3D_ = degrees;
    noteDrawingChange(this);
  }
  float getRotationY3D() const { return rotationY3D_; }
  void setSkewX(float degrees);
  void setSkewY(float degrees);
  float getSkewX() const { return skewX_; }
  float getSkewY() const { return skewY_; }

  // Opacity is an exact byte: the game keeps state in it.
  virtual void setOpacity(uint8_t opacity);
  uint8_t getOpacity() const { return opacity_; }
  virtual void setColor(const Color3B& color);
  const Color3B& getColor() const { return color_; }
  void setCascadeOpacityEnabled(bool on) {
    cascadeOpacity_ = on;
    noteDrawingChange(this);
  }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  // Opacity as drawn: the node's own, times its parents' where they cascade.
  uint8_t getDisplayedOpacity() const;

  virtual void setVisible(bool visible) {
    visible_ = visible;
    noteDrawingChange(this);
  }
  bool isVisible() const { return visible_; }

  // Re-sorts the parent's children.
  void setLocalZOrder(int z);
  // Only stores the value; it takes effect at the parent's next sort.
  void storeLocalZOrder(int z) {
    localZ_ = z;
    noteDrawingChange(this);
  }
  int getLocalZOrder() const { return localZ_; }
  void setGlobalZOrder(float z) {
    globalZ_ = z;
    noteDrawingChange(this);
  }
  float getGlobalZOrder() const { return globalZ_; }
  uint64_t getOrderOfArrival() const { return orderOfArrival_; }

  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }  // -1 until set
  void setName(const std::string& name) { name_ = name; }
  const std::string& getName() const { return name_; }

  // ---- geometry ----
  // Box of the content rectangle under the node's own transform, in its parent's space,
  // whether shown or hidden. A node at scale 0 has a zero-size box at its position.
  virtual Rect getBoundingBox() const;
  AffineTransform getNodeToParentTransform() const;
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const;
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;  // relative to the anchor point
  Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;

  // ---- actions ----
  // Runs the action on this node (an action already running elsewhere runs as a fresh copy).
  // Returns the running instance.
  Action* runAction(const ActionPtr& action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActionsByTag(int tag);
  Action* getActionByTag(int tag) const;
  // Finished actions leave at once, so this is a reliable "still animating" guard.
  size_t getNumberOfRunningActions() const;

  // ---- timers and updates ----
  // Runs repeat + 1 times: first after delay, then every interval. Scheduling a member that is still
  // pending restarts it with the new values.
  void schedule(Selector sel, float interval, unsigned repeat, float delay);
  void schedule(Selector sel, float interval);  // forever, no delay
  void schedule(Selector sel);                  // every frame
  void scheduleOnce(Selector sel, float delay);
  void unschedule(Selector sel);
  bool isScheduled(Selector sel) const;
  // A closure timer, keyed by (this, key) the same way.
  void schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                const std::string& key);
  void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
  void unschedule(const std::string& key);
  // Cancels the node's timers and its per-frame update, not its actions.
  void unscheduleAllCallbacks();
  // Per-frame update(dt), in the order registered.
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float dt) {}

  // Pauses or resumes this node's actions, timers and listeners (used for covered scenes).
  void pause();
  void resume();

  // ---- life cycle ----
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  // Stops actions, timers and listeners of this node and its children.
  virtual void cleanup();
  bool isRunning() const { return running_; }

  // ---- drawing and inspection ----
  // Draws this node into the current render target (a render texture between begin and end).
  void visit();
  // The render entry point per node kind: each kind calls its own visitor overload.
  virtual void accept(NodeVisitor& visitor);
  // The node's class name as the trace shows it ("Bus_View", "Sprite").
  std::string getClassName() const;

  // Opaque per-node data that the engine's modules attach (e.g. a render cache).
  struct Extension {
    virtual ~Extension() = default;
  };
  Extension* extension(int slot) const;
  void setExtension(int slot, std::unique_ptr<Extension> ext);

  // Whether the scheduler / action manager hold this node's timers or actions still (not running,
  // covered, or paused explicitly).
  bool areTimersPaused() const { return timersPaused_; }
  bool areActionsPaused() const { return actionsPaused_; }

  // Whether the node or anything under it changed what it draws since `recording` opened.
  bool changedSince(uint64_t recording) const { return treeChanged_ >= recording; }
  // Whether the node itself (not only something under it) changed since `recording` opened: what
  // it draws, its place, its children.
  bool changedItselfSince(uint64_t recording) const { return ownChanged_ >= recording; }
  // Where a renderer last recorded this node's subtree: its recording and the place in it. Only
  // the renderer reads it, and only after matching the recording.
  struct DrawnAt {
    uint64_t recording = 0;
    uint32_t index = 0;
  };
  DrawnAt& drawnAt() const { return drawnAt_; }

 protected:
  Node();
  ~Node() override;

  // Marks the cached transform stale (position, anchor, size, scale, rotation and skew changes).
  void invalidateTransform() {
    transformDirty_ = true;
    noteDrawingChange(this);
  }
  // Subclasses that draw from other nodes (progress timers) size themselves through this.
  virtual void onContentSizeChanged() {}

 private:
  friend class Scheduler;
  friend class ActionManager;
  friend class EventDispatcher;
  friend void noteDrawingChange(Node* node);
  void insertChild(Node* child, int localZOrder);
  void detachChild(Node* child, bool cleanup);
  void sortChildrenIfDirty() const;

  Node* parent_ = nullptr;
  mutable std::vector<Node*> children_;
  mutable bool childrenDirty_ = false;
  // A node that has not entered a running scene holds its timers and actions until it does.
  bool timersPaused_ = true;
  bool actionsPaused_ = true;
  // Beside what an action's step reads of its node.
  mutable bool transformDirty_ = true;
  // Drawing-order rank from the dispatcher's last walk of the running scene (valid for its stamp).
  uint64_t drawStamp_ = 0;
  uint32_t drawIndex_ = 0;
  // The recording open at the last change in this subtree; all its ancestors have at least it.
  uint64_t treeChanged_ = 0;
  uint64_t ownChanged_ = 0;  // the recording open at the last change of the node itself
  mutable DrawnAt drawnAt_;

  Vec2 position_;
  Vec2 anchor_;
  Size contentSize_;
  float scaleX_ = 1.0f, scaleY_ = 1.0f;
  float rotation_ = 0.0f, rotationX3D_ = 0.0f, rotationY3D_ = 0.0f;
  float skewX_ = 0.0f, skewY_ = 0.0f;
  bool ignoreAnchorForPosition_ = false;
  uint8_t opacity_ = 255;
  Color3B color_;
  bool cascadeOpacity_ = false;
  bool visible_ = true;
  int localZ_ = 0;
  float globalZ_ = 0.0f;
  uint64_t orderOfArrival_ = 0;
  int tag_ = -1;
  std::string name_;
  bool running_ = false;

  mutable AffineTransform transform_;

  std::vector<std::unique_ptr<Extension>> extensions_;
};

// A full-screen container. Its position is its lower-left corner; the content size is the design size.
class Layer : public Node {
 public:
  static Layer* create();
  bool init() override;
  void accept(NodeVisitor& visitor) override;

 protected:
  Layer();
};

// A layer filled with one colour.
class LayerColor : public Layer {
 public:
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);
  bool init(const Color4B& color, float width, float height);
  void accept(NodeVisitor& visitor) override;
};

// The root of what the director shows.
class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;
  void accept(NodeVisitor& visitor) override;

 protected:
  Scene();
};

}  // namespace engine
