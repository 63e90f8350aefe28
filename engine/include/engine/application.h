#pragma once
// The application object the platform notifies, and the platform side that drives it.
#include <memory>

#include "engine/geometry.h"

namespace engine {

struct GLContextAttrs {
  int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
  int multisamplingCount = 0;
};

class Application {
 public:
  virtual ~Application();
  static Application* getInstance();  // the one created last

  virtual void initGLContextAttrs() {}
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;

  static void setGLContextAttrs(const GLContextAttrs& attrs);
  static GLContextAttrs getGLContextAttrs();

 protected:
  Application();
};

// The game's start-up hook, which the platform calls once when the native library starts: it
// creates the application object with new; the platform owns it and deletes it in resetProcess().
// The game defines it; the host passes it to launch().
void applicationMain();

// Platform side, used by the host and the tests.
namespace platform {
// Calls the start-up hook, asks the application for its GL attributes, makes the view at the frame
// size in pixels and reports launch finished. Returns the application's answer.
bool launch(Size framePixels, void (*startupHook)() = nullptr);
void enterBackground();
void enterForeground();
// Destroys the application object and every piece of process state (scenes, timers, sounds,
// store cache, textures, events, globals registered with onProcessReset, which run after the
// application object is gone).
void resetProcess();
// The game registers its own process-wide state here so that a relaunch starts it fresh.
void onProcessReset(void (*reset)());
}  // namespace platform

}  // namespace engine
