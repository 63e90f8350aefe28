/*
 * Checks what the Wisperlane level screen shows and resets on opening, and which bridge calls,
 * sounds and scene changes follow from its touches. The counts start from the trace's last
 * clearing, which open() does after the screen's first frame.
 */
#include <gtest/gtest.h>

#include "base/globals.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/testing.h"
#include "game/shell/ShellTestKit.h"
#include "shell/level_screen_wisperlane.h"

namespace {

using WisperlaneLevels = shelltest::LevelScreenTest<level_screen_wisperlane>;

TEST_F(WisperlaneLevels, ShowsTheCoinTotalAndResetsTheShopStory) {
  // Both globals start dirty, so the zero and the false checked below can only come from the
  // opening.
  MoneyStoryVar = 1;
  money_cut = true;
  open();
  ASSERT_NE(Coin_Panal_No, nullptr);
  EXPECT_EQ(Coin_Panal_No->getString(), "1000");
  EXPECT_EQ(MoneyStoryVar, 0);
  EXPECT_FALSE(money_cut);
}

TEST_F(WisperlaneLevels, TheKitchenOpensWithoutATopBannerAndTheOthersWithOne) {
  struct Case {
    int room;
    engine::Vec2 at;
    size_t banners;
  };
  for (const Case& c : {Case{1, {173.48f, 120.0f}, 0}, Case{6, {853.03f, 300.0f}, 1}}) {
    RoutedStandIn::routeAt(5, c.room, engine::Transition::crossFade(1.0f));
    open();
    driver.touchBegan(c.at);
    EXPECT_EQ(Which_Level_Wisperlane, c.room);
    EXPECT_EQ(shelltest::countBridge("VelmoraBridge interstitialAd"), 1u);
    EXPECT_EQ(shelltest::countBridge("VelmoraBridge bannerAdTop"), c.banners) << "room " << c.room;
    driver.touchEnded(c.at);
    EXPECT_EQ(driver.count("scene", "replace RoutedStandIn transition=crossfade 1"), 1u);
    // Outlasts the 1 s crossfade, so the next pass opens its screen after the transition has
    // ended.
    driver.seconds(1.1f);
  }
}

TEST_F(WisperlaneLevels, TheVideoButtonEndsTheHandling) {
  open();
  driver.tap({533.0f, 89.0f});
  EXPECT_EQ(shelltest::countBridge("AppActivity showVideoSponsorAdsMethod ()V"), 1u);
  EXPECT_EQ(shelltest::countSound("button_touch.mp3"), 1u);
}

TEST_F(WisperlaneLevels, HidesALoadedIconAdAndMakesNoIconCallOtherwise) {
  open();
  EXPECT_EQ(shelltest::countBridge("VelmoraBridge showIconAd"), 0u);
  host.iconReady(true);
  driver.clearEvents();
  // Shown without open(), which would clear the trace after the first frame and lose the icon call
  // counted below.
  shelltest::run(level_screen_wisperlane::createScene());
  driver.frames(1);
  EXPECT_EQ(shelltest::countBridge("VelmoraBridge showIconAd (IIII)V 0 768 0 0"), 1u);
}

}  // namespace
