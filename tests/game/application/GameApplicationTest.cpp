/*
 * Launches the whole application against a fake ad host, then tests the banner squeeze on a bare
 * layer. The launch tests watch what reaches the store, the log and the globals, and follow taps
 * from the title to the first game. The squeeze tests skip the launch and set the recorded screen
 * height themselves. A Driver has to exist before the host and the launch, since it supplies the
 * window, the clock and the writable directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "application/GameApplication.h"
#include "base/globals.h"
#include "bridges/BannerSqueeze.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/store.h"
#include "engine/testing.h"
#include "game/shell/ShellTestKit.h"

namespace {

using engine::testing::Driver;

// mkdtemp replaces the X's in place and creates the directory; the slash is added so that file
// names can be appended directly.
std::string freshDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "shell-launch-XXXXXX").string();
  return std::string(mkdtemp(pattern.data())) + "/";
}

std::vector<std::string> storeEvents() {
  std::vector<std::string> out;
  for (const engine::TraceEvent& e : engine::EventStream::instance().find("store"))
    out.push_back(e.text);
  return out;
}

// The test owns the directory and lends it to its drivers, so the store's file can outlive one
// Driver and be met by the next. It is removed after the test body's drivers are gone.
struct Launch : ::testing::Test {
  std::string dir = freshDir();
  ~Launch() override { std::filesystem::remove_all(dir); }
};

TEST_F(Launch, FirstRunWritesItsDefaultsInOrderAndLaterRunsWriteNothing) {
  {
    // The block ends this driver before the second one starts on the same directory, like quitting
    // the game and opening it again.
    Driver driver(engine::Size(1920, 1080), dir);
    shelltest::AdHost host;
    ASSERT_TRUE(engine::platform::launch(engine::Size(1920, 1080), &engine::applicationMain));
    // Each value is flushed before the next is set, and "isFirst" comes last, after all the other
    // defaults are written.
    const std::vector<std::string> expected = {
        "set-int \"TotalGameCoin\" 1000", "flush", "set-int \"LevelLockOpen1\" 0", "flush",
        "set-int \"LevelLockOpen2\" 0",   "flush", "set-int \"LevelLockOpen3\" 0", "flush",
        "set-int \"LevelLockOpen4\" 0",   "flush", "set-int \"LevelLockOpen5\" 0", "flush",
        "set-bool \"isFirst\" true",      "flush"};
    EXPECT_EQ(storeEvents(), expected);
    // A balance that differs from the default shows whether the next launch reads it: the store
    // then holds 5 while Total_Coin is still 1000.
    engine::Store::instance().setInt("TotalGameCoin", 5);
    engine::Store::instance().flush();
  }
  Driver driver(engine::Size(1920, 1080), dir);
  shelltest::AdHost host;
  driver.clearEvents();
  ASSERT_TRUE(engine::platform::launch(engine::Size(1920, 1080), &engine::applicationMain));
  EXPECT_TRUE(storeEvents().empty());
  EXPECT_EQ(Total_Coin, 1000);  // never read back from the store
}

TEST_F(Launch, RecordsTheWindowBeforeTheDesignResolutionAndRunsTheTitle) {
  Driver driver(engine::Size(1920, 1080), dir);
  shelltest::AdHost host;
  ASSERT_TRUE(engine::platform::launch(engine::Size(1920, 1080), &engine::applicationMain));
  driver.frames(1);

  // The logged size is the window's 1920 by 1080, although getWinSize gives 1024 by 768
  // afterwards; had the design resolution been set first, these lines would show it.
  const auto logs = engine::EventStream::instance().find("log", "\"ScreenSize");
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0].text, "\"ScreenSizeW:1920.000000\"");
  EXPECT_EQ(logs[1].text, "\"ScreenSizeH:1080.000000\"");
  EXPECT_EQ(driver.count("log", "\"D/main: "), 1u);
  EXPECT_FLOAT_EQ(Device_Resosultion_Height, 1080.0f);
  EXPECT_EQ(ResolutionSize, engine::Size(1920, 1080));

  engine::Director& director = engine::Director::instance();
  EXPECT_EQ(director.getWinSize(), engine::Size(1024, 768));
  EXPECT_FLOAT_EQ(director.getAnimationInterval(), 1.0f / 60.0f);
  EXPECT_FALSE(director.isDisplayStats());
  EXPECT_EQ(driver.sceneClass(), "Loading_Screen");

  const engine::GLContextAttrs attrs = engine::Application::getGLContextAttrs();
  EXPECT_EQ(attrs.depthBits, 24);
  EXPECT_EQ(attrs.stencilBits, 8);
  EXPECT_EQ(attrs.alphaBits, 8);
}

TEST_F(Launch, ForegroundOnlyRestartsTheAnimation) {
  Driver driver(engine::Size(1024, 768), dir);
  shelltest::AdHost host;
  ASSERT_TRUE(engine::platform::launch(engine::Size(1024, 768), &engine::applicationMain));
  driver.frames(1);
  engine::platform::enterBackground();
  // Stopped by hand, so that an animation running afterwards can only be the work of
  // enterForeground.
  engine::Director::instance().stopAnimation();
  driver.clearEvents();
  engine::platform::enterForeground();
  EXPECT_TRUE(engine::Director::instance().isAnimating());
  EXPECT_EQ(driver.count("store"), 0u);
  EXPECT_EQ(driver.count("scene"), 0u);
}

TEST_F(Launch, TheTypicalRoadReachesTheBus) {
  Driver driver(engine::Size(1024, 768), dir);
  shelltest::AdHost host;
  host.interstitialReady(true);
  ASSERT_TRUE(engine::platform::launch(engine::Size(1024, 768), &engine::applicationMain));
  ASSERT_TRUE(driver.runUntil([&] { return driver.sceneClass() == "Level_Screen_Five"; }, 10.0f));
  // Taps are given in the 1024 by 768 design space.
  driver.tap({884.843f, 354.78f});
  ASSERT_TRUE(driver.runUntil([&] { return driver.sceneClass() == "Level_ScreenSchool"; }, 1.0f));
  // No waiting follows this tap: the choice of game and the new scene must be in place when it
  // returns.
  driver.tap({218.0f, 640.0f});
  EXPECT_EQ(Which_Game, 1);
  EXPECT_EQ(Which_Level_School, 1);
  EXPECT_EQ(driver.sceneClass(), "Bus_View");
}

// ---- the banner squeeze ----

struct Squeeze : ::testing::Test {
  // Members are built in this order and destroyed in reverse, so the driver is there for the
  // host's whole life.
  Driver driver{engine::Size(1920, 1080)};
  shelltest::AdHost host;
  engine::Layer* layer = nullptr;

  void SetUp() override {
    Device_Resosultion_Height = 1080.0f;
    engine::Scene* scene = engine::Scene::create();
    layer = engine::Layer::create();
    scene->addChild(layer);
    shelltest::run(scene);
    driver.frames(1);
  }
};

TEST_F(Squeeze, SqueezesOnceWhenTheBannerFirstShowsAndKeepsThatScale) {
  struct Call {
    const char* banner;
    float scaleAfter;
  };
  // With 90 of 1080 covered, the scale becomes 1 - 90 / 1080, about 0.917. The later 50 changes
  // nothing, because the layer's scale is then no longer exactly 1; the zeros before it leave the
  // scale at 1 and so keep the squeeze open.
  const Call calls[] = {{"0", 1.0f},
                        {"0", 1.0f},
                        {"0", 1.0f},
                        {"90", 1.0f - 90.0f / 1080.0f},
                        {"50", 1.0f - 90.0f / 1080.0f}};
  for (const Call& c : calls) {
    host.bannerHeight(c.banner);
    GetBannerHeight(layer);
    EXPECT_FLOAT_EQ(layer->getScaleY(), c.scaleAfter) << "banner " << c.banner;
    // The anchor moves to the bottom edge even on calls without a banner.
    EXPECT_EQ(layer->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
  }
  EXPECT_FLOAT_EQ(layer->getScaleX(), 1.0f);
}

TEST_F(Squeeze, LeavesALayerAloneWhoseScaleWasNotExactlyOne) {
  layer->setScaleY(0.999f);
  layer->setAnchorPoint({0.25f, 0.75f});
  host.bannerHeight("90");
  GetBannerHeight(layer);
  EXPECT_FLOAT_EQ(layer->getScaleY(), 0.999f);
  EXPECT_EQ(layer->getAnchorPoint(), engine::Vec2(0.25f, 0.75f));
}

TEST_F(Squeeze, IgnoresABannerHeightThatCannotFitTheScreen) {
  // Against a height of 1080 these would give a scale of 0, a negative one, and one above 1 that
  // stretches the layer.
  for (const char* banner : {"1080", "5000", "-5"}) {
    host.bannerHeight(banner);
    GetBannerHeight(layer);
    EXPECT_FLOAT_EQ(layer->getScaleY(), 1.0f) << "banner " << banner;
  }
  EXPECT_GE(driver.count("log", "\"banner squeeze"), 3u);
  Device_Resosultion_Height = 0.0f;  // no launch recorded a screen
  host.bannerHeight("90");
  GetBannerHeight(layer);
  EXPECT_FLOAT_EQ(layer->getScaleY(), 1.0f);
}

TEST_F(Squeeze, ViewScaleRetriesEverySecondAndBringsTheMusicBack) {
  viewScale(layer);
  const int firstMusic = soundbg;
  EXPECT_TRUE(engine::AudioEngine::isLoop(firstMusic));
  EXPECT_FLOAT_EQ(layer->getScaleY(), 1.0f);

  host.bannerHeight("270");
  // A little over a second, so that each whole second advanced below ends well clear of a retry
  // and contains one.
  driver.seconds(1.05f);
  // 1 - 270 / 1080 = 0.75.
  EXPECT_FLOAT_EQ(layer->getScaleY(), 0.75f);

  engine::AudioEngine::pauseAll();  // paused music still loops: left alone
  driver.seconds(1.0f);
  EXPECT_EQ(soundbg, firstMusic);
  engine::AudioEngine::resumeAll();

  // Stopped music no longer loops, which the next retry takes as the sign to start it again under
  // a new id.
  engine::AudioEngine::stopAll();
  driver.seconds(1.0f);
  EXPECT_NE(soundbg, firstMusic);
  EXPECT_TRUE(engine::AudioEngine::isLoop(soundbg));
  // Once from viewScale and once after the stop; the pause added none.
  EXPECT_EQ(shelltest::countSound("BGM_game3_briskk.mp3"), 2u);
}

}  // namespace
