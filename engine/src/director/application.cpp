/*
 * Keeps the one current application and carries the host's launch, background, foreground and
 * reset calls to it. Constructing an Application makes it current, so one must exist before launch
 * can succeed. Reset takes the engine apart in a fixed order and leaves it ready for another
 * launch.
 */
#include "engine/application.h"

#include <algorithm>
#include <vector>

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/store.h"
#include "engine/texture.h"

namespace engine {

namespace {
Application*& currentApplication() {
  static Application* app = nullptr;
  return app;
}

GLContextAttrs& contextAttrs() {
  static GLContextAttrs attrs;
  return attrs;
}

std::vector<void (*)()>& resetHooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}
}  // namespace

Application::Application() { currentApplication() = this; }

Application::~Application() {
  // A newer application may have taken the slot, and then it must stay.
  if (currentApplication() == this) currentApplication() = nullptr;
}

Application* Application::getInstance() { return currentApplication(); }

void Application::setGLContextAttrs(const GLContextAttrs& attrs) { contextAttrs() = attrs; }
GLContextAttrs Application::getGLContextAttrs() { return contextAttrs(); }

namespace platform {

bool launch(Size framePixels, void (*startupHook)()) {
  // The hook is the last chance to construct the application that the next line looks up.
  if (startupHook) startupHook();
  Application* app = Application::getInstance();
  if (!app) return false;
  app->initGLContextAttrs();
  Director::instance().setFrameSize(framePixels.width, framePixels.height);
  return app->applicationDidFinishLaunching();
}

void enterBackground() {
  if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void enterForeground() {
  if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

void resetProcess() {
  // Scenes go first, while the application and the audio their exit code may use are still there.
  Director::instance().reset();
  drainAutoreleasePool();
  delete Application::getInstance();
  contextAttrs() = GLContextAttrs{};
  AudioEngine::reset();
  Store::instance().reset();
  TextureCache::instance().removeAllTextures();
  AssetCatalogue::instance().clearReported();
  resetRandom();
  ParticleSystem::resetRandom();
  for (void (*hook)() : resetHooks()) hook();
  drainAutoreleasePool();
  // Last, so that whatever the steps above emitted is wiped too.
  EventStream::instance().reset();
}

void onProcessReset(void (*reset)()) {
  auto& hooks = resetHooks();
  // Hooks stay registered across resets, so a repeated registration must not add a second call.
  if (reset && std::find(hooks.begin(), hooks.end(), reset) == hooks.end()) hooks.push_back(reset);
}

}  // namespace platform
}  // namespace engine
