#include "shell/ShellScreens.h"

#include "common/ShellLinks.h"
#include "shell/Exit_PopUp_Ad_ViewHome.h"
#include "shell/Loading_ADHome.h"

void linkShellScreens() {
  common::ShellScreens screens;
  screens.openGoHomePopUp = [](engine::Node* layer, int z, bool pauseDirector) -> engine::Node* {
    return openGoHomePopUp(layer, z, pauseDirector);
  };
  screens.loadingScreen = &Loading_ADHome::createScene;
  common::linkShellScreens(screens);
}
