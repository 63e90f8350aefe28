/*
 * Connects the game to the engine's lifecycle: GL context attributes, launch into the first scene,
 * and background and foreground changes.
 */
#pragma once
// The application object the engine notifies.
#include "engine/application.h"

class GameApplication : public engine::Application {
 public:
  GameApplication() = default;
  ~GameApplication() override;

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
  void initGLContextAttrs() override;
};
