#pragma once
// The two screens of the shell that an activity opens: the go-home pop-up and the interstitial
// loading screen. The shell sits above the activities, so it hands their factories down at
// start-up (linkShellScreens) instead of the activities including it.
#include "engine/engine.h"

namespace common {

struct ShellScreens {
  // When no pop-up is open: pauses all sounds (and the director when asked), plays the sound given
  // (none for null) and adds a new go-home pop-up to the layer at z. Null when one is open already or
  // it cannot be built.
  engine::Node* (*openGoHomePopUp)(engine::Node* layer, int z, bool pauseDirector,
                                   const char* soundAfterPause) = nullptr;
  // A new interstitial loading screen, which opens the next activity.
  engine::Scene* (*loadingScreen)() = nullptr;
  // A new Wisperlane level screen (the way out of the Wisperlane shop screens).
  engine::Scene* (*wisperlaneLevelScreen)() = nullptr;
};

void linkShellScreens(const ShellScreens& screens);
const ShellScreens& shellScreens();

}  // namespace common
