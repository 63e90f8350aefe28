#pragma once
// The driver for scene tests and scripted runs: advances the fixed clock, touches at design points,
// finds nodes and reads what the game did.
#include <functional>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/input.h"
#include "engine/node.h"

namespace engine::testing {

class Driver {
 public:
  // Resets process state; the writable directory is a fresh temporary one unless given.
  explicit Driver(Size framePixels = Size(1024, 768), std::string writableDir = "");
  ~Driver();

  // ---- the clock ----
  void frames(int n = 1);
  void seconds(float s);  // rounded up to whole frames
  // Runs frames until the predicate holds or the limit passes; returns whether it held.
  bool runUntil(const std::function<bool()>& done, float maxSeconds);

  // ---- input, at design points (x right, y up); each phase takes one frame ----
  void touchBegan(Vec2 p, int id = 0);
  void touchMoved(Vec2 p, int id = 0);
  void touchEnded(Vec2 p, int id = 0);
  void touchCancelled(Vec2 p, int id = 0);
  void tap(Vec2 p);
  void drag(Vec2 from, Vec2 to, int moves);                 // down, `moves` even steps, up
  void rub(Vec2 at, Vec2 delta, int moves);                 // down, alternate at -/+ delta, up
  void key(KeyCode code = KeyCode::BACK);                   // pressed and released
  Vec2 toView(Vec2 designPoint) const;

  // ---- reading the scene ----
  Scene* scene() const;
  Node* layer() const;  // the running scene's first child
  std::vector<Node*> all(const std::function<bool(Node*)>& match, Node* root = nullptr) const;
  Node* findByImage(const std::string& imageName, Node* root = nullptr) const;
  std::vector<Node*> findAllByImage(const std::string& imageName, Node* root = nullptr) const;
  Node* findByTag(int tag, Node* root = nullptr) const;
  Node* findByClass(const std::string& className, Node* root = nullptr) const;
  // The design-space centre of a node's box (for tapping it).
  Vec2 worldCenter(const Node* node) const;
  std::vector<std::string> pendingTimers(const Node* target) const;
  size_t runningActions(const Node* target) const;
  std::string sceneClass() const;  // class of the running scene's layer

  // ---- what the game did ----
  const std::vector<TraceEvent>& events() const;
  std::vector<TraceEvent> events(const std::string& kind, const std::string& prefix = "") const;
  size_t count(const std::string& kind, const std::string& prefix = "") const;
  void clearEvents();  // the touch times too
  // The trace time of every touch phase since the last clearEvents(), in order.
  const std::vector<int64_t>& touchTimes() const { return touchTimes_; }
  const std::string& writableDir() const { return writable_; }

 private:
  void touch(TouchPhase phase, Vec2 view, int id);

  Size frame_;
  std::vector<int64_t> touchTimes_;
  std::string writable_;
  bool ownsWritable_ = false;
};

}  // namespace engine::testing
