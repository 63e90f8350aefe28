#pragma once
// The director: the running scene and the scene stack, the frame loop, the window and design
// resolution, pause and resume.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/ref.h"

namespace engine {

class Scheduler;
class ActionManager;
class RenderBackend;

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL };

struct Transition {
  enum class Kind { NONE, FADE, CROSS_FADE, FADE_DOWN };
  Kind kind = Kind::NONE;
  float seconds = 0.0f;
  Color3B color = Color3B::BLACK;  // FADE goes through this colour

  static Transition none() { return {}; }
  static Transition fade(float s, Color3B c = Color3B::BLACK) { return {Kind::FADE, s, c}; }
  static Transition crossFade(float s) { return {Kind::CROSS_FADE, s, Color3B::BLACK}; }
  static Transition fadeDown(float s) { return {Kind::FADE_DOWN, s, Color3B::BLACK}; }
  const char* name() const;  // "fade", "crossfade", "fadedown"
};

class Director {
 public:
  static Director& instance();

  // ---- scenes ----
  void runWithScene(Scene* scene);
  // Takes effect after this frame's updates; until then the old scene stays whole.
  void replaceScene(Scene* scene, Transition transition = Transition::none());
  // The same for the whole stack: the scene becomes the only one, and the covered scenes below
  // the top are released with it at the end of the frame (their actions and timers never resume).
  // The trace line is the replace's, with " emptied=<n>" for the n covered scenes let go of.
  void replaceSceneStack(Scene* scene, Transition transition = Transition::none());
  void pushScene(Scene* scene);
  void popScene();
  Scene* getRunningScene() const;
  Scene* getNextScene() const;      // a requested scene not yet shown
  bool isInTransition() const;
  size_t sceneStackDepth() const;

  // ---- frame loop ----
  void mainLoop();  // one frame: input, actions, updates, timers, scene change, pool drain, render
  void setAnimationInterval(float seconds);
  float getAnimationInterval() const { return interval_; }
  void startAnimation();
  void stopAnimation();
  bool isAnimating() const { return animating_; }
  void setDisplayStats(bool on) { displayStats_ = on; }
  bool isDisplayStats() const { return displayStats_; }
  uint64_t getTotalFrames() const { return frames_; }
  // Simulated seconds since launch (frames x interval), the trace's clock.
  double getTotalTime() const { return totalTime_; }

  void pause();
  void resume();
  bool isPaused() const { return paused_; }
  void end();
  bool hasEnded() const { return ended_; }

  // ---- window and design resolution ----
  void setFrameSize(float width, float height);  // window pixels
  Size getFrameSize() const { return frameSize_; }
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  Size getDesignResolutionSize() const { return designSize_; }
  bool hasDesignResolution() const { return hasDesign_; }
  // The frame size before the design resolution is set, the design size after.
  Size getWinSize() const;
  Size getVisibleSize() const { return getWinSize(); }
  Vec2 getVisibleOrigin() const { return Vec2(); }
  float getScaleX() const;  // design-to-pixel factors
  float getScaleY() const;
  Vec2 convertToGL(const Vec2& viewPoint) const;  // view pixels (top left) to design units
  Vec2 convertToUI(const Vec2& glPoint) const;    // and back

  Scheduler& getScheduler();
  ActionManager& getActionManager();
  EventDispatcher& getEventDispatcher();

  // Drawing: set by the renderer; null means headless with nothing drawn.
  void setRenderBackend(RenderBackend* backend) { renderer_ = backend; }
  RenderBackend* getRenderBackend() const { return renderer_; }
  void setViewAttached(bool attached) { viewAttached_ = attached; }
  bool isViewAttached() const { return viewAttached_; }

  // Transition state for the renderer: progress 0..1, outgoing and incoming scenes.
  struct TransitionState {
    Transition transition;
    float progress = 0.0f;
    Scene* outgoing = nullptr;
    Scene* incoming = nullptr;
  };
  const TransitionState* transitionState() const;

  // Drops every scene and restores the start-up state (tests and relaunch).
  void reset();

 private:
  Director();
  ~Director();
  void applySceneChange();
  void releaseDroppedScenes();  // the covered scenes a stack replace let go of
  void purgeScenes();  // leaves and releases every scene
  struct Impl;
  std::unique_ptr<Impl> impl_;

  float interval_ = 1.0f / 60.0f;
  bool animating_ = true;
  bool displayStats_ = false;
  bool paused_ = false;
  bool ended_ = false;
  uint64_t frames_ = 0;
  double totalTime_ = 0.0;
  Size frameSize_{1024, 768};
  Size designSize_{1024, 768};
  bool hasDesign_ = false;
  ResolutionPolicy policy_ = ResolutionPolicy::EXACT_FIT;
  RenderBackend* renderer_ = nullptr;
  bool viewAttached_ = false;
};

}  // namespace engine
