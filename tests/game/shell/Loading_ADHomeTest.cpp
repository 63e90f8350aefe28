/*
 * Runs the loading screen on simulated time, from its hidden start through the filling percentage
 * to the activity chosen by Which_Game and that world's level variable. Each test sets those
 * globals and the route before opening the screen. The percentage grows by 2 every tenth of a
 * second, and the screen leaves at about 7.1 s, with or without a route. The rate-us prompt, the
 * ads and the buttons are checked along the way.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/globals.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/testing.h"
#include "game/shell/ShellTestKit.h"
#include "shell/Loading_ADHome.h"

namespace {

struct LoadingAd : shelltest::ScreenTest<Loading_ADHome> {
  // The label has no name to look up, so it is recognised by its font size of 40. The result is
  // null when no such label is on screen.
  engine::Label* percent() {
    for (engine::Node* n : driver.all([](engine::Node* n) { return n->getClassName() == "Label"; }))
      if (static_cast<engine::Label*>(n)->getFontSize() == 40.0f)
        return static_cast<engine::Label*>(n);
    return nullptr;
  }
  // The 30 s limit is far above the usual 7.1 s, so a screen that never leaves ends the wait
  // instead of hanging the test.
  float secondsUntil(const std::string& screen) { return secondsUntilScene(screen, 30.0f); }
};

TEST_F(LoadingAd, FillsFromTwoSecondsOnAndOpensTheRoutedActivityAtSevenPointOne) {
  Which_Game = 1;
  Which_Level_School = 6;
  RoutedStandIn::routeAt(1, 6);
  open();
  EXPECT_EQ(shelltest::bridgeCalls().at(0), "VelmoraBridge hideBanner ()V");
  EXPECT_EQ(shelltest::bridgeCalls().at(1), "VelmoraBridge interstitialAd ()V");
  driver.seconds(2.05f);
  EXPECT_FALSE(percent()->isVisible());  // "0%" is never shown
  driver.seconds(0.1f);
  EXPECT_TRUE(percent()->isVisible());
  // Padded to three digits, hence the leading blanks.
  EXPECT_EQ(percent()->getString(), "  2%");
  driver.seconds(2.5f);
  // 2.5 s more is 25 steps of 2, so 2 becomes 52.
  EXPECT_EQ(percent()->getString(), " 52%");

  // 4.65 is the time already spent above: 2.05 + 0.1 + 2.5.
  EXPECT_NEAR(4.65f + secondsUntil("RoutedStandIn"), 7.1f, 0.1f);
  EXPECT_LT(shelltest::bridgeIndex("VelmoraBridge bannerAdTop"),
            shelltest::bridgeIndex("VelmoraBridge rectangleBannerHide"));
  EXPECT_EQ(driver.count("scene", "replace RoutedStandIn transition"), 0u);
}

TEST_F(LoadingAd, AsksForTheArmedRateUsPromptOnceAtFiftyTwoPerCent) {
  Which_Game = 1;
  Which_Level_School = 2;
  RoutedStandIn::routeAt(1, 2);
  RateUsManage = true;
  open();
  const double opened = engine::Director::instance().getTotalTime();
  ASSERT_TRUE(driver.runUntil(
      [] { return shelltest::countBridge("AppActivity Review_Popup ()V") == 1; }, 8.0f));
  EXPECT_NEAR(engine::Director::instance().getTotalTime() - opened, 4.7, 0.05);
  // The prompt is sent on the step that starts at 52, and that same step then moves the label on
  // to 54.
  EXPECT_EQ(percent()->getString(), " 54%");  // the tick that found 52
  secondsUntil("RoutedStandIn");
  EXPECT_EQ(shelltest::countBridge("AppActivity Review_Popup"), 1u);

  open();  // the flag is the screen's own: the next visit asks again
  secondsUntil("RoutedStandIn");
  EXPECT_EQ(shelltest::countBridge("AppActivity Review_Popup"), 2u);
}

TEST_F(LoadingAd, NeverAsksForRateUsWhenTheNotArmedAndCarriesOnWithoutTheHostMethod) {
  Which_Game = 2;
  Which_Level_Home = 3;
  RoutedStandIn::routeAt(2, 3);
  open();
  secondsUntil("RoutedStandIn");
  EXPECT_EQ(shelltest::countBridge("AppActivity Review_Popup"), 0u);

  RateUsManage = true;
  // Takes the method away from the host while the prompt is armed; the failed call must not delay
  // the change of scene.
  host.host().remove(host_classes::kAppActivity, "Review_Popup", "()V");
  open();
  EXPECT_LT(secondsUntil("RoutedStandIn"), 7.2f);
}

TEST_F(LoadingAd, OpensWisperlaneRoomsWithACrossFade) {
  Which_Game = 5;
  Which_Level_Wisperlane = 4;
  // The transition belongs to the route, not to the loading screen; the world 1 route above has
  // none and is replaced directly.
  RoutedStandIn::routeAt(5, 4, engine::Transition::crossFade(1.0f));
  open();
  driver.seconds(7.2f);
  EXPECT_EQ(driver.count("scene", "replace RoutedStandIn transition=crossfade 1"), 1u);
}

TEST_F(LoadingAd, WithoutARouteGoesBackToTheWorldsScreenInsteadOfStandingForEver) {
  struct Case {
    int world;
    int level;
    const char* screen;
  };
  // Worlds 1 and 3 fall back to their own level screen; 9 and 0 are no worlds, so they fall back
  // to the world map.
  for (const Case& c :
       {Case{3, 7, "level_screen"}, Case{3, 3, "level_screen"}, Case{1, 9, "Level_ScreenSchool"},
        Case{9, 1, "Level_Screen_Five"}, Case{0, 0, "Level_Screen_Five"}}) {
    Which_Game = c.world;
    // Null for a number that is no world, in which case there is no level to store.
    if (int* level = routes::levelVariable(c.world)) *level = c.level;
    open();
    driver.clearEvents();
    EXPECT_NEAR(secondsUntil(c.screen), 7.1f - 1.0f / 60.0f, 0.1f) << c.world << "/" << c.level;
    EXPECT_EQ(shelltest::countBridge("VelmoraBridge bannerAdTop"), 1u);
    EXPECT_EQ(shelltest::countBridge("VelmoraBridge rectangleBannerHide"), 1u);
    EXPECT_GE(shelltest::countLog("\"loading screen: nothing to open"), 1u);
  }
}

TEST_F(LoadingAd, ButtonsWorkAndTheBackKeyDoesNothing) {
  Which_Game = 1;
  Which_Level_School = 3;
  RoutedStandIn::routeAt(1, 3);
  host.iconReady(true);
  open();
  EXPECT_FLOAT_EQ(StoreiconadX, 882.0f);
  EXPECT_FLOAT_EQ(StoreiconadY, 222.0f);
  // Centred on 882, 222: 882 - 50 = 832 and 768 - 222 - 50 = 496.
  EXPECT_EQ(shelltest::countBridge("VelmoraBridge showIconAd (IIII)V 832 496 100 100"), 1u);
  driver.seconds(0.3f);  // More Games has slid in
  driver.tap({879.0f, 540.0f});
  EXPECT_EQ(shelltest::countBridge("VelmoraBridge moreApps ()V"), 1u);
  driver.tap({105.0f, 391.0f});
  EXPECT_EQ(shelltest::countBridge("AppActivity showVideoSponsorAdsMethod ()V"), 1u);
  // On the world map a key ends the game; here it must neither quit nor leave the screen.
  driver.key();
  driver.frames(1);
  EXPECT_FALSE(engine::Director::instance().hasEnded());
  EXPECT_EQ(driver.sceneClass(), "Loading_ADHome");
}

}  // namespace
