/*
 * Runs the frame loop and owns the scene stack, the scheduler, the actions and the event
 * dispatcher. Scene requests only change the stack and note the scene to show next; the switch
 * itself happens late in the frame, after input and updates, so code in a running scene can ask
 * for its own replacement. A switch either cuts at once or starts a transition, during which both
 * scenes run and input is dropped. Ending only sets a flag, and the next pass of the loop tears
 * the scenes down.
 */
#include "engine/director.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio.h"
#include "engine/events.h"
#include "engine/render_backend.h"
#include "engine/scheduler.h"

namespace engine {

const char* Transition::name() const {
  switch (kind) {
    case Kind::FADE: return "fade";
    case Kind::CROSS_FADE: return "crossfade";
    case Kind::FADE_DOWN: return "fadedown";
    case Kind::NONE: break;
  }
  return "none";
}

// The stack is what requests edit and `running` is what is on show. The two may disagree from a
// request until applySceneChange settles it.
struct Director::Impl {
  Scheduler scheduler;
  ActionManager actions;
  EventDispatcher dispatcher;

  std::vector<RefPtr<Scene>> stack;  // bottom first; the top is the scene to show
  RefPtr<Scene> running;
  RefPtr<Scene> next;                // requested this frame, shown at its end
  std::vector<RefPtr<Scene>> dropped;  // covered scenes let go of this frame, released at its end
  const char* request = "";          // the last request's verb for the trace
  Transition nextTransition;

  bool transitioning = false;
  TransitionState transition;        // outgoing is held by `outgoing`
  RefPtr<Scene> outgoing;

  bool inStack(const Scene* s) const {
    return std::any_of(stack.begin(), stack.end(), [s](const auto& p) { return p.get() == s; });
  }
};

Director& Director::instance() {
  // Never destroyed: nodes released at exit still reach the scheduler and dispatcher.
  static Director* director = new Director();
  return *director;
}

Director::Director() : impl_(std::make_unique<Impl>()) {}
Director::~Director() = default;

namespace {
// The trace names a scene by the class of its first child, or by its own class when it has no
// children.
std::string layerClassOf(Scene* scene) {
  if (!scene) return "";
  const auto& children = scene->getChildren();
  return children.empty() ? scene->getClassName() : children.front()->getClassName();
}

std::string formatSeconds(float s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", double(s));
  return buf;
}

void enterScene(Scene* scene) {
  scene->onEnter();
  scene->onEnterTransitionDidFinish();
}

// `cleanup` is false for a scene still on the stack, since a later pop enters it again.
void leaveScene(Scene* scene, bool cleanup) {
  scene->onExitTransitionDidStart();
  scene->onExit();
  if (cleanup) scene->cleanup();
}
}  // namespace

// ---- scenes ----

void Director::runWithScene(Scene* scene) {
  if (!scene) return;
  // A scene is already shown or waiting, so this one takes the place of the top.
  if (impl_->running || !impl_->stack.empty()) {
    replaceScene(scene);
    return;
  }
  impl_->stack.emplace_back(scene);
  impl_->next = RefPtr<Scene>(scene);
  impl_->request = "run";
  impl_->nextTransition = Transition::none();
  animating_ = true;
}

void Director::replaceScene(Scene* scene, Transition transition) {
  if (!scene) return;
  if (impl_->stack.empty()) {
    runWithScene(scene);
    return;
  }
  // The old top stays alive through `running`. A second request in the same frame overwrites
  // `next`, so the last one wins.
  impl_->stack.back() = RefPtr<Scene>(scene);
  impl_->next = RefPtr<Scene>(scene);
  impl_->request = "replace";
  impl_->nextTransition = transition;
}

void Director::replaceSceneStack(Scene* scene, Transition transition) {
  if (!scene) return;
  if (impl_->stack.size() <= 1) {
    replaceScene(scene, transition);
    return;
  }
  // The top goes the way of a replace; the covered ones wait for the frame's end.
  impl_->dropped.insert(impl_->dropped.end(), std::make_move_iterator(impl_->stack.begin()),
                        std::make_move_iterator(impl_->stack.end() - 1));
  // With A, B, C on the stack, A and B were moved to `dropped`; this removes their empty slots,
  // leaving C for the replace.
  impl_->stack.erase(impl_->stack.begin(), impl_->stack.end() - 1);
  replaceScene(scene, transition);
}

void Director::pushScene(Scene* scene) {
  if (!scene) return;
  // The covered scene stays on the stack, which is how applySceneChange knows to leave it without
  // cleanup.
  impl_->stack.emplace_back(scene);
  impl_->next = RefPtr<Scene>(scene);
  impl_->request = "push";
  impl_->nextTransition = Transition::none();
}

void Director::popScene() {
  if (impl_->stack.empty()) return;
  impl_->stack.pop_back();
  // Popping the last scene ends the run; `running` holds that scene until the next mainLoop purges
  // it.
  if (impl_->stack.empty()) {
    end();
    return;
  }
  impl_->next = impl_->stack.back();
  impl_->request = "pop";
  impl_->nextTransition = Transition::none();
}

Scene* Director::getRunningScene() const { return impl_->running.get(); }
Scene* Director::getNextScene() const { return impl_->next.get(); }
bool Director::isInTransition() const { return impl_->transitioning; }
size_t Director::sceneStackDepth() const { return impl_->stack.size(); }

const Director::TransitionState* Director::transitionState() const {
  return impl_->transitioning ? &impl_->transition : nullptr;
}

namespace {
void finishTransition(Director::TransitionState& state, RefPtr<Scene>& outgoing, bool& on) {
  // The flag and the outgoing scene are cleared before any scene code runs, so hooks already see
  // the transition as over. `old` keeps the scene alive until they return.
  on = false;
  RefPtr<Scene> old = std::move(outgoing);
  outgoing = RefPtr<Scene>();
  if (old) leaveScene(old.get(), true);
  if (state.incoming) state.incoming->onEnterTransitionDidFinish();
  // Cleared last because `incoming` is read from it above.
  state = Director::TransitionState{};
}
}  // namespace

// ---- the frame ----

void Director::mainLoop() {
  Impl& d = *impl_;
  if (ended_) {
    // Scenes are gone after the first such pass, and later passes return early from the purge.
    purgeScenes();
    return;
  }
  // Each frame advances by the set interval, not by measured time.
  const float dt = interval_;

  // 1. Input, unless a transition runs (then it is dropped).
  if (d.transitioning)
    d.dispatcher.dropQueued();
  else
    d.dispatcher.deliverQueued();

  // 2. Actions, per-frame updates and timers.
  if (!paused_) {
    // Pausing also freezes audio updates and a running transition, while the frame count and the
    // trace clock go on.
    d.actions.update(dt);
    d.scheduler.update(dt);
    AudioEngine::update(dt);
    if (d.transitioning) {
      // At 1/60 s a frame, a half-second transition gains about 0.033 each time and ends after
      // some 30 frames. The lower bound keeps the division away from zero.
      d.transition.progress += dt / std::max(d.transition.transition.seconds, 1e-6f);
      if (d.transition.progress >= 1.0f) finishTransition(d.transition, d.outgoing, d.transitioning);
    }
  }

  // 3. The scene change asked for during this frame.
  applySceneChange();

  // 4. Release what this frame let go of; draw.
  drainAutoreleasePool();
  if (viewAttached_ && renderer_) renderer_->drawFrame();
  ++frames_;
  totalTime_ += double(dt);
  // Events carry the time reached at the end of the previous frame: 0 during the first, 16 ms
  // during the second.
  EventStream::instance().setTime(int64_t(totalTime_ * 1000.0));
}

void Director::releaseDroppedScenes() {
  // Moved out first, so scene code called below can drop more scenes without disturbing this loop.
  std::vector<RefPtr<Scene>> dropped = std::move(impl_->dropped);
  impl_->dropped.clear();
  for (auto& s : dropped) {
    if (s.get() == impl_->running.get()) continue;  // still the top: the change below leaves it
    // A covered scene has already had its exit calls and needs only the cleanup.
    if (s->isRunning()) leaveScene(s.get(), true);
    else s->cleanup();
  }
}

void Director::applySceneChange() {
  Impl& d = *impl_;
  // Counted before the release empties the list; the trace line needs it.
  const size_t dropped = d.dropped.size();
  releaseDroppedScenes();
  if (!d.next) return;
  // Taken out before the enter and exit calls, so a request made by those waits for the next
  // frame.
  RefPtr<Scene> incoming = std::move(d.next);
  d.next = RefPtr<Scene>();
  // A push and a pop within one frame lead back to the scene already shown.
  if (incoming.get() == d.running.get()) return;
  // A transition cut short is completed first, so its outgoing scene is left and its incoming one
  // gets its finish call.
  if (d.transitioning) finishTransition(d.transition, d.outgoing, d.transitioning);

  std::string text = std::string(d.request) + " " + layerClassOf(incoming.get());
  if (dropped > 0) text += " emptied=" + std::to_string(dropped);
  const Transition tr = d.nextTransition;
  RefPtr<Scene> old = d.running;
  // The request has already edited the stack: an old scene still on it was covered by a push, one
  // missing from it is gone for good.
  const bool oldCovered = old && d.inStack(old.get());
  d.running = incoming;

  if (tr.kind != Transition::Kind::NONE && tr.seconds > 0.0f && old && !oldCovered) {
    // Both scenes run until the end; input is off meanwhile.
    text += std::string(" transition=") + tr.name() + " " + formatSeconds(tr.seconds);
    d.outgoing = old;
    d.transitioning = true;
    d.transition = TransitionState{tr, 0.0f, old.get(), incoming.get()};
    EventStream::instance().emit("scene", text);
    // The matching onEnterTransitionDidFinish comes from finishTransition.
    incoming->onEnter();
    return;
  }
  EventStream::instance().emit("scene", text);
  if (old) leaveScene(old.get(), !oldCovered);
  enterScene(incoming.get());
}

void Director::setAnimationInterval(float seconds) {
  if (seconds > 0.0f) interval_ = seconds;
}
void Director::startAnimation() { animating_ = true; }
void Director::stopAnimation() { animating_ = false; }

void Director::pause() {
  if (paused_) return;
  paused_ = true;
  EventStream::instance().emit("director", "pause");
}

void Director::resume() {
  if (!paused_) return;
  paused_ = false;
  EventStream::instance().emit("director", "resume");
}

void Director::end() {
  if (ended_) return;
  // No teardown here, because the caller may be inside a scene that the purge would release.
  ended_ = true;
  EventStream::instance().emit("director", "end");
}

// ---- window ----

void Director::setFrameSize(float width, float height) { frameSize_ = Size(width, height); }

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  if (width <= 0.0f || height <= 0.0f) return;
  designSize_ = Size(width, height);
  policy_ = policy;
  hasDesign_ = true;
}

// Until a design size is set, the window size is the frame size and both scales are 1.
Size Director::getWinSize() const { return hasDesign_ ? designSize_ : frameSize_; }

float Director::getScaleX() const {
  Size win = getWinSize();
  return win.width > 0.0f ? frameSize_.width / win.width : 1.0f;
}

float Director::getScaleY() const {
  Size win = getWinSize();
  return win.height > 0.0f ? frameSize_.height / win.height : 1.0f;
}

// View points have y down and frame pixels, GL points y up and design units. With a 1024x768
// design on a 2048x1536 frame, view (200, 100) becomes (100, 718), and convertToUI takes it back.
Vec2 Director::convertToGL(const Vec2& viewPoint) const {
  Size win = getWinSize();
  return Vec2(viewPoint.x / getScaleX(), win.height - viewPoint.y / getScaleY());
}

Vec2 Director::convertToUI(const Vec2& glPoint) const {
  Size win = getWinSize();
  return Vec2(glPoint.x * getScaleX(), (win.height - glPoint.y) * getScaleY());
}

Scheduler& Director::getScheduler() { return impl_->scheduler; }
ActionManager& Director::getActionManager() { return impl_->actions; }
EventDispatcher& Director::getEventDispatcher() { return impl_->dispatcher; }

// ---- reset ----

void Director::purgeScenes() {
  Impl& d = *impl_;
  if (!d.running && d.stack.empty() && !d.next && !d.outgoing) return;
  // Everything is moved into a local list and the state emptied before scene code runs, so hooks
  // find no running scene. A scene can be listed twice, as `running` and on the stack, so
  // cleanup() has to bear a repeated call.
  std::vector<RefPtr<Scene>> scenes = std::move(d.stack);
  d.stack.clear();
  if (d.running) scenes.push_back(d.running);
  if (d.outgoing) scenes.push_back(d.outgoing);
  if (d.next) scenes.push_back(d.next);
  for (auto& s : d.dropped) scenes.push_back(std::move(s));
  d.dropped.clear();
  d.running = d.outgoing = d.next = RefPtr<Scene>();
  d.transitioning = false;
  d.transition = TransitionState{};
  for (auto& s : scenes) {
    if (s->isRunning()) leaveScene(s.get(), true);
    else s->cleanup();
  }
  scenes.clear();
  drainAutoreleasePool();
}

void Director::reset() {
  Impl& d = *impl_;
  // Scenes leave before the services are cleared, since leaving them can still reach the scheduler
  // and the dispatcher.
  purgeScenes();
  d.actions.clear();
  d.scheduler.clear();
  d.dispatcher.removeAllEventListeners();
  d.dispatcher.dropQueued();
  d.dispatcher.setEnabled(true);
  drainAutoreleasePool();

  interval_ = 1.0f / 60.0f;
  animating_ = true;
  displayStats_ = false;
  paused_ = false;
  ended_ = false;
  frames_ = 0;
  totalTime_ = 0.0;
  EventStream::instance().setTime(0);
  frameSize_ = Size(1024, 768);
  designSize_ = Size(1024, 768);
  hasDesign_ = false;
  policy_ = ResolutionPolicy::EXACT_FIT;
  renderer_ = nullptr;
  viewAttached_ = false;
}

}  // namespace engine
