/*
 * Checks that the home level screen clears a guard left at 1 when it opens, and that touching a
 * picture stores its level, asks for ads and leads to the routed activity.
 */
#include <gtest/gtest.h>

#include "base/globals.h"
#include "engine/director.h"
#include "engine/testing.h"
#include "game/shell/ShellTestKit.h"
#include "shell/Level_ScreenHome.h"

namespace {

using HomeLevels = shelltest::LevelScreenTest<Level_ScreenHome>;

TEST_F(HomeLevels, OpeningClearsTheGuardThePopUpLeftSet) {
  level_check_var = 1;
  open();
  EXPECT_EQ(level_check_var, 0);
}

TEST_F(HomeLevels, APictureOpensItsActivity) {
  // World 2, level 7: the same level the touched picture must store.
  RoutedStandIn::routeAt(2, 7);
  open();
  driver.touchBegan({523.72f, 111.6f});
  EXPECT_EQ(Which_Level_Home, 7);
  EXPECT_EQ(shelltest::countSound("button_touch.mp3"), 1u);
  EXPECT_LT(shelltest::bridgeIndex("VelmoraBridge interstitialAd"),
            shelltest::bridgeIndex("VelmoraBridge bannerAdTop"));
  driver.touchEnded({523.72f, 111.6f});
  EXPECT_EQ(driver.sceneClass(), "RoutedStandIn");
}
}  // namespace
