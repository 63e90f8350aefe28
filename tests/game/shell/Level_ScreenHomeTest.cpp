#include <gtest/gtest.h>

#include "app/globals.h"
#include "engine/director.h"
#include "engine/testing.h"
#include "game/shell/ShellTestKit.h"
#include "shell/Level_ScreenHome.h"

namespace {

using engine::testing::Driver;

struct HomeLevels : ::testing::Test {
  Driver driver;
  shelltest::AdHost host;

  void open() {
    shelltest::run(Level_ScreenHome::createScene());
    driver.frames(1);
    driver.clearEvents();
  }
};

TEST_F(HomeLevels, OpeningClearsTheGuardThePopUpLeftSet) {
  level_check_var = 1;
  open();
  EXPECT_EQ(level_check_var, 0);
}

TEST_F(HomeLevels, APictureOpensItsActivity) {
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

TEST_F(HomeLevels, TheIconAdGoesTenUnitsAboveItsFrame) {
  host.iconReady(true);
  open();
  EXPECT_FLOAT_EQ(StoreiconadX, 939.0f);
  EXPECT_FLOAT_EQ(StoreiconadY, 106.0f);
}

}  // namespace
