/*
 * Drives the world map, where a tap on a picture stores the world in Which_Game, starts a squash
 * and opens that world's level screen when the squash ends. A separate half-second guard ignores
 * further picture taps. The guard runs out before the squash does, and several tests probe that
 * gap. The rest cover the icon ad, the music, the banner and the quit key.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/globals.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/testing.h"
#include "game/shell/ShellTestKit.h"
#include "shell/Level_Screen_Five.h"

namespace {

// Entry 0 is an unused filler, so that a world number from 1 to 5 indexes its picture directly.
const engine::Vec2 kPicture[] = {{},
                                 {884.843f, 354.78f},
                                 {446.303f, 561.902f},
                                 {171.609f, 378.846f},
                                 {525.192f, 207.059f},
                                 {873.728f, 577.727f}};

using WorldMap = shelltest::ScreenTest<Level_Screen_Five>;

TEST_F(WorldMap, EachPictureOpensItsWorldsLevelScreenAfterItsSquash) {
  const char* screens[] = {
      "",           "Level_ScreenSchool",     "Level_ScreenHome", "level_screen",
      "LevelScene", "level_screen_wisperlane"};
  for (int world = 1; world <= 5; ++world) {
    open();
    driver.clearEvents();
    driver.tap(kPicture[world]);
    EXPECT_EQ(Which_Game, world);
    EXPECT_EQ(shelltest::countSound("button_touch123k.mp3"), 1u);
    // The two waits bracket the change of scene: still on the map after 0.5 s, gone by 0.65 s.
    driver.seconds(0.5f);
    EXPECT_EQ(driver.sceneClass(), "Level_Screen_Five") << "world " << world;
    driver.seconds(0.15f);
    EXPECT_EQ(driver.sceneClass(), screens[world]) << "world " << world;
  }
}

TEST_F(WorldMap, TheTapGuardHoldsHalfASecond) {
  open();
  driver.tap(kPicture[1]);
  driver.seconds(0.2f);
  driver.tap(kPicture[2]);  // inside the guard: ignored
  EXPECT_EQ(Which_Game, 1);
  driver.tap({960.0f, 700.0f});  // More Games still answers
  EXPECT_EQ(shelltest::countBridge("VelmoraBridge moreApps"), 1u);
  // About 0.7 s after the first tap, so its squash is over; the ignored tap must not have changed
  // the destination.
  driver.seconds(0.5f);
  EXPECT_EQ(driver.sceneClass(), "Level_ScreenSchool");
}

TEST_F(WorldMap, ASecondPickAfterTheGuardChangesTheWorldTheFirstSquashOpens) {
  open();
  driver.tap(kPicture[1]);
  driver.seconds(0.5f);  // guard over, first squash still running
  ASSERT_EQ(driver.sceneClass(), "Level_Screen_Five");
  driver.tap(kPicture[4]);
  EXPECT_EQ(Which_Game, 4);
  // Too short for the second squash, so it is the first one that ends here. It reads Which_Game
  // only at its end and therefore opens world 4.
  driver.seconds(0.1f);
  EXPECT_EQ(driver.sceneClass(), "LevelScene");
}

TEST_F(WorldMap, VideoButtonOpensTheSponsorVideo) {
  open();
  driver.seconds(0.2f);
  driver.tap({920.0f, 89.0f});
  EXPECT_EQ(shelltest::countBridge("AppActivity showVideoSponsorAdsMethod ()V"), 1u);
  EXPECT_EQ(shelltest::countSound("button_touch.mp3"), 1u);
}

TEST_F(WorldMap, PlacesTheIconAdOnlyWhenOneIsReady) {
  // Arbitrary marks that show whether opening the map writes to the stored point.
  StoreiconadX = 7.0f;
  StoreiconadY = 9.0f;
  open();
  EXPECT_EQ(shelltest::countBridge("VelmoraBridge showIconAd (IIII)V 0 768 0 0"), 1u);
  EXPECT_FLOAT_EQ(StoreiconadX, 7.0f);  // the previous screen's values stay
  EXPECT_EQ(driver.findByImage("Framek.png"), nullptr);

  host.iconReady(true);
  open();
  // The 100 x 100 box is centred on 80, 102 with y counted from the top: 80 - 50 = 30 and 768 -
  // 102 - 50 = 616.
  EXPECT_EQ(shelltest::countBridge("VelmoraBridge showIconAd (IIII)V 30 616 100 100"), 1u);
  EXPECT_FLOAT_EQ(StoreiconadX, 80.0f);
  EXPECT_FLOAT_EQ(StoreiconadY, 102.0f);
  EXPECT_NE(driver.findByImage("Framek.png"), nullptr);
}

TEST_F(WorldMap, StartsTheMusicHidesTheBannerAndNeverSqueezes) {
  // With this height a 96 pixel banner would take an eighth of the screen, so a squeeze would show
  // as a scale of 0.875.
  Device_Resosultion_Height = 768.0f;
  host.bannerHeight("96");
  shelltest::QuietListener listener;
  // A listener is set first so that the null check below proves that opening the map removes it.
  Velmora::setVelmoraRewardListener(&listener);
  open();
  driver.seconds(2.0f);
  EXPECT_TRUE(engine::AudioEngine::isLoop(soundbg));
  EXPECT_EQ(shelltest::countBridge("VelmoraBridge hideBanner ()V"), 1u);
  EXPECT_EQ(velmoraRewardListener, nullptr);
  EXPECT_FLOAT_EQ(driver.layer()->getScaleY(), 1.0f);
}

TEST_F(WorldMap, AnyKeyQuits) {
  open();
  driver.key();
  driver.frames(1);
  EXPECT_TRUE(engine::Director::instance().hasEnded());
}

}  // namespace
