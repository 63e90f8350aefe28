#include "application/GameApplication.h"

#include <memory>

#include "base/globals.h"
#include "bridges/BannerSqueeze.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/store.h"
#include "shell/Loading_Screen.h"
#include "shell/ShellScreens.h"

namespace {

constexpr float kFrameInterval = 1.0f / 60.0f;
constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;
constexpr int kWorlds = 5;

std::unique_ptr<GameApplication> theApplication;

void recordWindowSize(engine::Director& director) {
  ResolutionSize = director.getWinSize();
  Device_Resosultion_Height = ResolutionSize.height;
}

void writeFirstRunDefaults() {
  engine::Store& store = engine::Store::instance();
  if (store.getBool("isFirst")) return;
  store.setInt("TotalGameCoin", Total_Coin);
  store.flush();
  for (int n = 1; n <= kWorlds; ++n) {
    store.setInt("LevelLockOpen" + std::to_string(n), 0);
    store.flush();
  }
  store.setBool("isFirst", true);
  store.flush();
}

// A process reset (each test, a relaunch) ends the object with the rest of the process state.
const bool registered = (engine::platform::onProcessReset([] { theApplication.reset(); }), true);

}  // namespace

// Whoever deletes the object (this owner, or a platform that deletes it itself), the owning
// pointer lets go of it, so it is never deleted twice.
GameApplication::~GameApplication() {
  if (theApplication.get() == this) static_cast<void>(theApplication.release());
}

void engine::applicationMain() {
  engine::platformLog(engine::LogPriority::DEBUG, "main", "creating the application object");
  theApplication.reset();  // the previous object goes before the new one registers itself
  theApplication = std::make_unique<GameApplication>();
}

void GameApplication::initGLContextAttrs() {
  engine::GLContextAttrs attrs;
  attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
  attrs.depthBits = 24;
  attrs.stencilBits = 8;
  attrs.multisamplingCount = 0;
  engine::Application::setGLContextAttrs(attrs);
}

bool GameApplication::applicationDidFinishLaunching() {
  engine::Director& director = engine::Director::instance();
  director.setDisplayStats(false);
  director.setAnimationInterval(kFrameInterval);
  recordWindowSize(director);  // before the design resolution: the window's own size
  director.setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                   engine::ResolutionPolicy::EXACT_FIT);
  engine::log("ScreenSizeW:%f", double(ResolutionSize.width));
  engine::log("ScreenSizeH:%f", double(ResolutionSize.height));
  writeFirstRunDefaults();
  linkShellScreens();
  director.runWithScene(Loading_Screen::createScene());
  return true;
}

void GameApplication::applicationDidEnterBackground() {}

void GameApplication::applicationWillEnterForeground() {
  engine::Director::instance().startAnimation();
}
