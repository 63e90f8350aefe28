#include <gtest/gtest.h>

#include "base/globals.h"
#include "engine/director.h"
#include "engine/testing.h"
#include "engine/texture.h"
#include "game/shell/ShellTestKit.h"
#include "shell/LevelScene.h"

namespace {

using RumplebeeLevels = shelltest::LevelScreenTest<LevelScene>;

TEST_F(RumplebeeLevels, AStoryOpensAfterItsSquashAndASecondTapIsIgnored) {
  RoutedStandIn::routeAt(4, 2);
  RoutedStandIn::routeAt(4, 3);
  open();
  driver.tap({512.0f, 337.364f});
  EXPECT_EQ(Which_Level_Rumplebee, 2);
  EXPECT_EQ(shelltest::countSound("button_sound.mp3"), 1u);
  driver.tap({851.0f, 337.364f});  // within the 1 s guard
  EXPECT_EQ(Which_Level_Rumplebee, 2);
  EXPECT_EQ(shelltest::countBridge("VelmoraBridge interstitialAd"), 0u);
  driver.seconds(0.6f);
  EXPECT_EQ(driver.sceneClass(), "RoutedStandIn");
  EXPECT_LT(shelltest::bridgeIndex("VelmoraBridge interstitialAd"),
            shelltest::bridgeIndex("VelmoraBridge bannerAdTop"));
}

// Opening the screen empties the texture cache, textures still on screen included: the next
// scenes load every picture afresh, while a sprite that holds a texture keeps drawing it.
TEST_F(RumplebeeLevels, OpeningEmptiesTheTextureCache) {
  engine::TextureCache& cache = engine::TextureCache::instance();
  cache.addImage("Dhunk.png");  // cached, on no sprite
  // Held as a sprite of the screen before holds it.
  const engine::RefPtr<engine::Texture2D> shown = cache.addImage("Level_Image_Board_5.png");
  driver.frames(1);
  open();
  EXPECT_EQ(cache.getTextureForKey("Dhunk.png"), nullptr);
  EXPECT_EQ(cache.getTextureForKey("Level_Image_Board_5.png"), nullptr);
  EXPECT_NE(cache.addImage("Level_Image_Board_5.png"), shown.get());
  EXPECT_NE(cache.getTextureForKey("levelbg.png"), nullptr);
}

TEST_F(RumplebeeLevels, ShowsNoIconAd) {
  host.iconReady(true);
  open();
  EXPECT_EQ(driver.findByImage("Framek.png"), nullptr);
  driver.clearEvents();
  shelltest::run(LevelScene::createScene());
  driver.frames(1);
  EXPECT_EQ(shelltest::bridgeCalls(),
            (std::vector<std::string>{"VelmoraBridge showIconAd (IIII)V 0 768 0 0",
                                      "VelmoraBridge hideBanner ()V"}));
}

}  // namespace
