// What the five level screens share: the back key and the back button lead to the world map, the
// More Games button opens the more-apps page; the three with an icon ad place it above its frame.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "engine/director.h"
#include "engine/testing.h"
#include "game/shell/ShellTestKit.h"
#include "shell/LevelScene.h"
#include "shell/Level_ScreenHome.h"
#include "shell/Level_ScreenSchool.h"
#include "shell/level_screen.h"
#include "shell/level_screen_wisperlane.h"

namespace {

using engine::testing::Driver;

// One row per level screen, so that each shared behaviour is written once and run over the whole
// table.
struct Screen {
  const char* name;
  // A factory rather than a scene, because each test needs a fresh screen.
  engine::Scene* (*create)();
  // Button centres in design units; they differ from screen to screen, as does the click sound of
  // the back button.
  engine::Vec2 back;
  engine::Vec2 more;
  const char* backSound;
};

const Screen kScreens[] = {
    {"Level_ScreenSchool",
     &Level_ScreenSchool::createScene,
     {46, 722},
     {46, 632},
     "button_touch123k.mp3"},
    {"Level_ScreenHome",
     &Level_ScreenHome::createScene,
     {52.28f, 710.4f},
     {154.14f, 710.4f},
     "button_touch123k.mp3"},
    {"level_screen", &level_screen::createScene, {57, 710}, {140, 710}, "bring2.mp3"},
    {"LevelScene",
     &LevelScene::createScene,
     {875.32f, 710},
     {975.32f, 710},
     "button_touch123k.mp3"},
    {"level_screen_wisperlane",
     &level_screen_wisperlane::createScene,
     {868.11f, 700},
     {968.11f, 700},
     "button_touch.mp3"},
};

// Only the screens that show an icon ad, with the frame picture that marks its place.
struct IconAdScreen {
  const char* name;
  engine::Scene* (*create)();
  const char* frame;
  engine::Vec2 frameAt;
  engine::Vec2 adAt;  // ten units above the frame
};

// The ad shares its frame's x and lies ten units higher, for instance 384 + 10 = 394 on the school
// screen.
const IconAdScreen kIconAdScreens[] = {
    {"Level_ScreenSchool", &Level_ScreenSchool::createScene, "Framek.png", {80, 384}, {80, 394}},
    {"Level_ScreenHome",
     &Level_ScreenHome::createScene,
     "Velvetpaw_Frame.png",
     {939, 96},
     {939, 106}},
    {"level_screen", &level_screen::createScene, "Frame.png", {488, 640}, {488, 650}},
};

struct LevelScreens : ::testing::Test {
  Driver driver;
  shelltest::AdHost host;

  // A failed ASSERT leaves only this helper, not the calling test, so the loops carry on with the
  // same row; the name in each message tells which screen it was.
  void open(const Screen& screen) {
    shelltest::run(screen.create());
    driver.frames(1);
    ASSERT_EQ(driver.sceneClass(), screen.name);
  }
};

TEST_F(LevelScreens, BackKeyGoesToTheWorldMapWithoutASoundOrABridgeCall) {
  for (const Screen& screen : kScreens) {
    open(screen);
    // Opening a screen makes sounds and bridge calls of its own; clearing them leaves just what
    // the key or tap causes.
    driver.clearEvents();
    driver.key();
    driver.frames(1);
    EXPECT_EQ(driver.sceneClass(), "Level_Screen_Five") << screen.name;
    // The key shares its destination with the back button but not its click sound, which the next
    // test expects exactly once.
    EXPECT_EQ(shelltest::countSound(screen.backSound), 0u) << screen.name;
  }
}

TEST_F(LevelScreens, BackButtonGoesToTheWorldMap) {
  for (const Screen& screen : kScreens) {
    open(screen);
    driver.clearEvents();
    driver.tap(screen.back);
    EXPECT_EQ(driver.sceneClass(), "Level_Screen_Five") << screen.name;
    EXPECT_EQ(shelltest::countSound(screen.backSound), 1u) << screen.name;
  }
}

TEST_F(LevelScreens, MoreGamesOpensTheMoreAppsPage) {
  for (const Screen& screen : kScreens) {
    open(screen);
    driver.clearEvents();
    driver.tap(screen.more);
    EXPECT_EQ(shelltest::countBridge("VelmoraBridge moreApps ()V"), 1u) << screen.name;
    // The page opens over the game, so the level screen must still be the running scene.
    EXPECT_EQ(driver.sceneClass(), screen.name);
  }
}

TEST_F(LevelScreens, EachHidesTheTopBanner) {
  for (const Screen& screen : kScreens) {
    // Cleared before opening here, unlike in the tests above, because the call being counted is
    // made while the screen opens.
    driver.clearEvents();
    open(screen);
    EXPECT_EQ(shelltest::countBridge("VelmoraBridge hideBanner ()V"), 1u) << screen.name;
  }
}

TEST_F(LevelScreens, TheIconAdGoesTenUnitsAboveItsFrame) {
  // Set before the screens are created, since they place the ad as they open.
  host.iconReady(true);
  for (const IconAdScreen& screen : kIconAdScreens) {
    shelltest::run(screen.create());
    driver.frames(1);
    ASSERT_EQ(driver.sceneClass(), screen.name);
    // The stored point is what other code reads to put the ad back, so it is checked apart from
    // the frame's own position.
    EXPECT_FLOAT_EQ(StoreiconadX, screen.adAt.x) << screen.name;
    EXPECT_FLOAT_EQ(StoreiconadY, screen.adAt.y) << screen.name;
    const engine::Node* frame = driver.findByImage(screen.frame);
    ASSERT_NE(frame, nullptr) << screen.name;
    EXPECT_EQ(frame->getPosition(), screen.frameAt) << screen.name;
  }
}

}  // namespace
