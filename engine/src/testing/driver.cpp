/*
 * Steps the director's main loop by hand, feeds it touches and keys, and reads back the scene and
 * the recorded events. Input is queued on the event dispatcher and then a frame is run, so its
 * effects can be inspected as soon as the call returns. Searches walk the node tree from a given
 * root or the running scene. Construction and destruction both reset process-wide state, so a
 * second driver would disturb one still in use.
 */
#include "engine/testing.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/scheduler.h"
#include "engine/sprite.h"

namespace engine::testing {

namespace {
// mkdtemp replaces the X's of the pattern in place, so the same string is then the directory's
// path. An empty result means that none could be made.
std::string makeTemporaryDir() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "kidsgame-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return "";
  return pattern;
}

Director& director() { return Director::instance(); }

// Visits a node before its children, in list order; the find methods rely on this when they take
// the first match. The node must not be null.
void collect(Node* node, const std::function<bool(Node*)>& match, std::vector<Node*>& out) {
  if (match(node)) out.push_back(node);
  for (Node* child : node->getChildren()) collect(child, match, out);
}

bool showsImage(Node* node, const std::string& imageName) {
  auto* sprite = dynamic_cast<Sprite*>(node);
  return sprite && sprite->getTexture() && sprite->getTexture()->getName() == imageName;
}
}  // namespace

Driver::Driver(Size framePixels, std::string writableDir) : frame_(framePixels) {
  platform::resetProcess();
  if (writableDir.empty()) {
    writableDir = makeTemporaryDir();
    // Only a directory made here is deleted by the destructor; one passed in by the caller stays.
    ownsWritable_ = !writableDir.empty();
  }
  writable_ = writableDir;
  if (!writable_.empty()) {
    if (writable_.back() != '/') writable_ += '/';
    FileUtils::instance().setWritablePath(writable_);
  }
  director().setFrameSize(frame_.width, frame_.height);
}

Driver::~Driver() {
  platform::resetProcess();
  if (ownsWritable_) {
    std::error_code ec;
    std::filesystem::remove_all(writable_, ec);
  }
}

// ---- the clock ----

void Driver::frames(int n) {
  for (int i = 0; i < n; ++i) director().mainLoop();
}

void Driver::seconds(float s) {
  if (s <= 0.0f) return;
  // Rounds up so that at least the asked time passes: with an interval of 0.25, 0.6 s is 2.4
  // intervals and runs 3 frames.
  frames(int(std::ceil(double(s) / double(director().getAnimationInterval()))));
}

bool Driver::runUntil(const std::function<bool()>& done, float maxSeconds) {
  const int limit = int(std::ceil(double(maxSeconds) / double(director().getAnimationInterval())));
  // Tests once more than it runs frames, before the first and after the last: a limit of 3 gives
  // up to 4 tests, and zero seconds gives one test with no frame.
  for (int i = 0; i <= limit; ++i) {
    if (done()) return true;
    if (i < limit) frames(1);
  }
  return false;
}

// ---- input ----

void Driver::touch(TouchPhase phase, Vec2 view, int id) {
  // What the touch sets off is stamped with the time of the frame that takes it.
  touchTimes_.push_back(EventStream::instance().time());
  // Each touch gets a frame of its own, so a tap takes two frames and a drag takes moves + 2.
  director().getEventDispatcher().queueTouch(phase, id, view);
  director().mainLoop();
}

void Driver::touchBegan(Vec2 p, int id) { touch(TouchPhase::BEGAN, toView(p), id); }
void Driver::touchMoved(Vec2 p, int id) { touch(TouchPhase::MOVED, toView(p), id); }
void Driver::touchEnded(Vec2 p, int id) { touch(TouchPhase::ENDED, toView(p), id); }
void Driver::touchCancelled(Vec2 p, int id) { touch(TouchPhase::CANCELLED, toView(p), id); }

void Driver::tap(Vec2 p) {
  touchBegan(p);
  touchEnded(p);
}

void Driver::drag(Vec2 from, Vec2 to, int moves) {
  touchBegan(from);
  // Moves are evenly spaced and the last lands on the end point: 4 moves go to 1/4, 1/2, 3/4 and
  // all of the way. With none the loop is skipped, so nothing is divided by zero.
  for (int i = 1; i <= moves; ++i) touchMoved(from + (to - from) * (float(i) / float(moves)));
  touchEnded(to);
}

void Driver::rub(Vec2 at, Vec2 delta, int moves) {
  touchBegan(at);
  for (int i = 0; i < moves; ++i) touchMoved(i % 2 == 0 ? at - delta : at + delta);
  touchEnded(at);
}

void Driver::key(KeyCode code) {
  director().getEventDispatcher().queueKey(code, true);
  director().mainLoop();
  director().getEventDispatcher().queueKey(code, false);
  director().mainLoop();
}

Vec2 Driver::toView(Vec2 designPoint) const { return director().convertToUI(designPoint); }

// ---- reading the scene ----

Scene* Driver::scene() const { return director().getRunningScene(); }

Node* Driver::layer() const {
  Scene* s = scene();
  if (!s || s->getChildren().empty()) return nullptr;
  return s->getChildren().front();
}

std::vector<Node*> Driver::all(const std::function<bool(Node*)>& match, Node* root) const {
  std::vector<Node*> out;
  if (!root) root = scene();
  if (root) collect(root, match, out);
  return out;
}

Node* Driver::findByImage(const std::string& imageName, Node* root) const {
  auto found = findAllByImage(imageName, root);
  return found.empty() ? nullptr : found.front();
}

std::vector<Node*> Driver::findAllByImage(const std::string& imageName, Node* root) const {
  return all([&](Node* n) { return showsImage(n, imageName); }, root);
}

Node* Driver::findByTag(int tag, Node* root) const {
  auto found = all([tag](Node* n) { return n->getTag() == tag; }, root);
  return found.empty() ? nullptr : found.front();
}

Node* Driver::findByClass(const std::string& className, Node* root) const {
  auto found = all([&](Node* n) { return n->getClassName() == className; }, root);
  return found.empty() ? nullptr : found.front();
}

Vec2 Driver::worldCenter(const Node* node) const {
  if (!node) return Vec2();
  Rect box = node->getBoundingBox();
  Vec2 center(box.getMidX(), box.getMidY());
  // The bounding box is in the parent's space, hence the conversion through the parent and not the
  // node itself.
  return node->getParent() ? node->getParent()->convertToWorldSpace(center) : center;
}

std::vector<std::string> Driver::pendingTimers(const Node* target) const {
  return director().getScheduler().pendingNames(target);
}

size_t Driver::runningActions(const Node* target) const {
  return director().getActionManager().numberOfRunningActions(target);
}

std::string Driver::sceneClass() const {
  Node* l = layer();
  if (l) return l->getClassName();
  return scene() ? scene()->getClassName() : "";
}

// ---- what the game did ----

const std::vector<TraceEvent>& Driver::events() const { return EventStream::instance().events(); }

std::vector<TraceEvent> Driver::events(const std::string& kind, const std::string& prefix) const {
  return EventStream::instance().find(kind, prefix);
}

size_t Driver::count(const std::string& kind, const std::string& prefix) const {
  return EventStream::instance().count(kind, prefix);
}

void Driver::clearEvents() {
  EventStream::instance().clear();
  touchTimes_.clear();
}

}  // namespace engine::testing
