// Every picture, sound and particle list the shell's screens name resolves.
#include <gtest/gtest.h>

#include "engine/assets.h"
#include "engine/director.h"
#include "engine/testing.h"
#include "game/shell/ShellTestKit.h"
#include "shell/Exit_PopUp_Ad_ViewHome.h"
#include "shell/LevelScene.h"
#include "shell/Level_ScreenHome.h"
#include "shell/Level_ScreenSchool.h"
#include "shell/Level_Screen_Five.h"
#include "shell/Loading_ADHome.h"
#include "shell/Loading_Screen.h"
#include "shell/level_screen.h"
#include "shell/level_screen_wisperlane.h"

namespace {

TEST(ShellAssets, EveryScreenFindsEverythingItNames) {
  engine::testing::Driver driver;
  shelltest::AdHost host;
  host.iconReady(true);  // the icon-ad frames too
  for (engine::Scene* (*create)() :
       {&Loading_Screen::createScene, &Level_Screen_Five::createScene,
        &Level_ScreenSchool::createScene, &Level_ScreenHome::createScene,
        &level_screen::createScene, &LevelScene::createScene,
        &level_screen_wisperlane::createScene, &Loading_ADHome::createScene}) {
    shelltest::run(create());
    driver.frames(2);
  }
  openGoHomePopUp(driver.layer(), 100);
  driver.tap({900.0f, 450.0f});  // No, with its click
  driver.seconds(8.0f);          // the loading screen's bar and the screen it opens
  EXPECT_EQ(driver.count("asset"), 0u);
  EXPECT_TRUE(engine::AssetCatalogue::instance().missing().empty());
}

}  // namespace
