#include <gtest/gtest.h>

#include "base/globals.h"
#include "engine/director.h"
#include "engine/testing.h"
#include "game/shell/ShellTestKit.h"
#include "shell/Level_ScreenSchool.h"

namespace {

using SchoolLevels = shelltest::LevelScreenTest<Level_ScreenSchool>;

TEST_F(SchoolLevels, APictureStoresItsLevelAsksForAdsAndOpensTheActivity) {
  RoutedStandIn::routeAt(1, 4);
  open();
  const engine::RefPtr<engine::Node> picture =
      driver.findByImage("0004k.png");   // outlives the screen
  driver.touchBegan({525.82f, 420.0f});  // the middle picture hangs from near its top
  EXPECT_EQ(Which_Level_School, 4);
  // One below full opacity marks the picture as picked; the unrouted picture in the next test
  // stays at 255.
  EXPECT_EQ(picture->getOpacity(), 254);
  EXPECT_EQ(shelltest::bridgeCalls(), (std::vector<std::string>{"VelmoraBridge interstitialAd ()V",
                                                                "VelmoraBridge bannerAdTop ()V"}));
  EXPECT_EQ(driver.sceneClass(), "RoutedStandIn");
}

TEST_F(SchoolLevels, AnActivityNotBuiltYetKeepsThePlayerHere) {
  // Without a route the touch must stop early: no ad request, no change to the picture, only a log
  // line.
  RoutedStandIn::unroute(1, 5);
  open();
  driver.tap({218.0f, 244.5f - 60.0f});
  EXPECT_EQ(driver.sceneClass(), "Level_ScreenSchool");
  EXPECT_EQ(driver.findByImage("0005k.png")->getOpacity(), 255);
  EXPECT_EQ(shelltest::countBridge("VelmoraBridge interstitialAd"), 0u);
  EXPECT_EQ(shelltest::countLog("\"no activity scene for world 1 level 5"), 1u);
}

TEST_F(SchoolLevels, TheVideoButtonOpensTheSponsorVideo) {
  open();
  driver.tap({920.0f, 390.0f});
  EXPECT_EQ(shelltest::countBridge("AppActivity showVideoSponsorAdsMethod ()V"), 1u);
}

}  // namespace
