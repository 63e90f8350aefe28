/*
 * Fills one table of callables with the go-home pop-up, the loading screen and the Wisperlane
 * level screen, then hands it to common, whose callers can open them from there.
 */
#include "shell/ShellScreens.h"

#include "common/ShellLinks.h"
#include "shell/Exit_PopUp_Ad_ViewHome.h"
#include "shell/Loading_ADHome.h"
#include "shell/level_screen_wisperlane.h"

void linkShellScreens() {
  common::ShellScreens screens;
  screens.openGoHomePopUp = [](engine::Node* layer, int z, bool pauseDirector,
                               const char* soundAfterPause) -> engine::Node* {
    return openGoHomePopUp(layer, z, pauseDirector, soundAfterPause);
  };
  screens.loadingScreen = &Loading_ADHome::createScene;
  screens.wisperlaneLevelScreen = &level_screen_wisperlane::createScene;
  common::linkShellScreens(screens);
}
