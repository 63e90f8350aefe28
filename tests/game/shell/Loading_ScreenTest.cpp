#include <gtest/gtest.h>

#include "base/globals.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/store.h"
#include "engine/testing.h"
#include "game/shell/ShellTestKit.h"
#include "shell/Loading_Screen.h"

namespace {

struct TitleScreen : shelltest::ScreenTest<Loading_Screen> {
  engine::Label* percent() { return static_cast<engine::Label*>(driver.findByClass("Label")); }
  // Seconds from the screen's first frame until the world map replaces it.
  float secondsUntilWorldMap() { return secondsUntilScene("Level_Screen_Five", 120.0f); }
};

TEST_F(TitleScreen, SlowFillOpensTheWorldMapAfterAboutSixtyThreeSeconds) {
  open();
  EXPECT_FLOAT_EQ(percent()->getScale(), 0.0f);  // the initial "0" is never seen
  driver.seconds(3.15f);                         // 2.5 s entrance, first tick 0.6 s later
  EXPECT_EQ(percent()->getString(), "1 %");
  EXPECT_FLOAT_EQ(percent()->getScale(), 1.0f);
  EXPECT_EQ(shelltest::countBridge("AppActivity AppOpenMethod"), 0u);

  const float t = 3.15f + secondsUntilWorldMap();
  EXPECT_NEAR(t, 63.1f, 0.1f);
  EXPECT_EQ(shelltest::countBridge("AppActivity AppOpenMethod ()V"), 1u);
}

TEST_F(TitleScreen, LastTickShowsOneHundredBeforeTheMapOpens) {
  open();
  driver.seconds(2.5f + 100 * 0.6f + 0.05f);
  EXPECT_EQ(driver.sceneClass(), "Loading_Screen");
  EXPECT_EQ(percent()->getString(), "100 %");
}

TEST_F(TitleScreen, AReadyInterstitialRacesTheBarToTheEnd) {
  host.interstitialReady(true);
  open();
  EXPECT_NEAR(secondsUntilWorldMap(), 8.5f, 0.1f);
}

TEST_F(TitleScreen, AnInterstitialThatTurnsReadyLateSpeedsUpTheRest) {
  open();
  driver.seconds(2.5f + 10.3f);  // ten polls have said no; 17 ticks are done
  host.interstitialReady(true);
  // The next poll (at 11 s into the fill) switches; the remaining 101 - 18 ticks come 0.05 s apart.
  EXPECT_NEAR(12.8f + secondsUntilWorldMap(), 2.5f + 11.0f + 83 * 0.05f, 0.1f);
}

TEST_F(TitleScreen, FirstCompletedLoadingRemembersItAndLaterOnesArmTheRateUsPrompt) {
  host.interstitialReady(true);
  open();
  secondsUntilWorldMap();
  EXPECT_TRUE(engine::Store::instance().getBool("FirstTimeRateUs"));
  EXPECT_FALSE(RateUsManage);

  engine::Store::instance().reset();  // as the next launch reads it from disk
  shelltest::run(Loading_Screen::createScene());
  driver.frames(1);
  secondsUntilWorldMap();
  EXPECT_TRUE(RateUsManage);
}

TEST_F(TitleScreen, AnyKeyQuits) {
  open();
  driver.key();
  driver.frames(1);
  EXPECT_TRUE(engine::Director::instance().hasEnded());
}

TEST_F(TitleScreen, StartsTheMusicAndTheBannerSqueeze) {
  Device_Resosultion_Height = 768.0f;
  host.bannerHeight("96");
  open();
  EXPECT_TRUE(engine::AudioEngine::isLoop(soundbg));
  EXPECT_FLOAT_EQ(driver.layer()->getScaleY(), 1.0f - 96.0f / 768.0f);
}

}  // namespace
