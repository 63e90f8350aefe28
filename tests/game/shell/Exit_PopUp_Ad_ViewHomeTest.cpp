#include <gtest/gtest.h>

#include "application/GameApplication.h"
#include "base/globals.h"
#include "bridges/BannerSqueeze.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/input.h"
#include "engine/testing.h"
#include "game/shell/ShellTestKit.h"
#include "shell/Exit_PopUp_Ad_ViewHome.h"

namespace {

using engine::testing::Driver;

// Button centres in the 1024 x 768 design space, not in screen pixels. They hold only while the
// layer is unscaled; a banner squeeze moves them down.
const engine::Vec2 kYes{900.0f, 600.0f};
const engine::Vec2 kNo{900.0f, 450.0f};
const engine::Vec2 kMore{900.0f, 300.0f};

// An activity stand-in: a plain layer that counts the touches that reach it.
struct GoHome : ::testing::Test {
  Driver driver{engine::Size(1920, 1080)};
  shelltest::AdHost host;
  engine::Layer* activity = nullptr;
  int touchesBelow = 0;
  // Id of the looping sound, kept so that the tests can ask whether it is paused, playing or
  // stopped.
  int rubSound = 0;

  void SetUp() override {
    // Banner heights arrive as screen pixels and are divided by this height, so it has to match
    // the 1080 of the frame size below.
    Device_Resosultion_Height = 1080.0f;
    engine::Director::instance().setFrameSize(1920, 1080);
    // EXACT_FIT stretches each axis on its own: 1920 / 1024 = 1.875 across and 1080 / 768 =
    // 1.40625 up. The icon ad boxes expected further down depend on both factors.
    engine::Director::instance().setDesignResolutionSize(1024, 768,
                                                         engine::ResolutionPolicy::EXACT_FIT);
    engine::Scene* scene = engine::Scene::create();
    activity = engine::Layer::create();
    scene->addChild(activity);
    engine::TouchListener* listener = engine::TouchListener::create();
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
      // Counting happens only when a touch gets past whatever lies above the activity, so zero
      // means the pop-up took it.
      ++touchesBelow;
      return true;
    };
    engine::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, activity);
    shelltest::run(scene);
    rubSound = engine::AudioEngine::play2d("button_sound.mp3", true, 1.0f);
    engine::AudioEngine::pause(rubSound);  // paused by the scene itself before the pop-up
    driver.frames(1);
  }
  size_t popUps() {
    return driver.all([](engine::Node* n) { return n->getClassName() == "Exit_PopUp_Ad_ViewHome"; })
        .size();
  }
  Exit_PopUp_Ad_ViewHome* openPopUp() {
    Exit_PopUp_Ad_ViewHome* popUp = openGoHomePopUp(activity, 100);
    driver.frames(1);
    return popUp;
  }
};

TEST_F(GoHome, OpensOnceWhilePausingSoundsAndTheDirector) {
  ASSERT_NE(openPopUp(), nullptr);
  EXPECT_EQ(open_check, 1);
  EXPECT_TRUE(engine::Director::instance().isPaused());
  EXPECT_EQ(driver.count("sound", "pause-all"), 1u);
  EXPECT_EQ(shelltest::countBridge("VelmoraBridge showRectangleBanner (I)V 4"), 1u);
  EXPECT_EQ(shelltest::countBridge("VelmoraBridge hideBanner ()V"), 1u);

  // The first pop-up still holds open_check at 1, so the second call returns null and adds no
  // node.
  EXPECT_EQ(openGoHomePopUp(activity, 10000), nullptr);  // home button and back key together
  EXPECT_EQ(popUps(), 1u);
}

TEST_F(GoHome, TheBackdropKeepsTouchesFromTheSceneBelow) {
  openPopUp();
  // Left of the three buttons, which sit at x = 900, so the tap lands on the backdrop alone.
  driver.tap({300.0f, 600.0f});
  EXPECT_EQ(touchesBelow, 0);
}

TEST_F(GoHome, NoResumesEverythingParksTheButtonsAndResetsItsGuardAfterHalfASecond) {
  Exit_PopUp_Ad_ViewHome* popUp = openPopUp();
  driver.tap(kNo);
  EXPECT_EQ(open_check, 0);
  EXPECT_EQ(level_check_var, 1);
  EXPECT_FALSE(engine::Director::instance().isPaused());
  // The loop was already paused before the pop-up opened, yet No starts it too: it resumes all
  // sounds, not just those the pop-up had paused.
  EXPECT_EQ(engine::AudioEngine::getState(rubSound), engine::AudioEngine::State::PLAYING);
  EXPECT_EQ(shelltest::countSound("button_sound.mp3"), 2u);  // the rub loop and the click
  // No leaves the pop-up in the tree and moves its children far off screen, which is why a later
  // opening finds two pop-ups.
  for (engine::Node* child : popUp->getChildren())
    EXPECT_EQ(child->getPosition(), engine::Vec2(10000.0f, 10000.0f));
  EXPECT_LT(shelltest::bridgeIndex("VelmoraBridge bannerAdTop"),
            shelltest::bridgeIndex("VelmoraBridge rectangleBannerHide"));
  // A little over the half second, so the delayed reset has run. No has already resumed the
  // director, so its time moves on.
  driver.seconds(0.55f);
  EXPECT_EQ(level_check_var, 0);

  ASSERT_NE(openPopUp(), nullptr);  // a new one beside the parked one
  EXPECT_EQ(popUps(), 2u);
}

// The ad box is 100 x 100 design units centred on the stored point, with y counted from the top.
// For 80, 671 under a 90 pixel banner the left edge is (80 - 50) * 1.875 = 56.25 and the top is
// (768 - 615.083 - 50) * 1.40625 = 144.7; the bridge gets them cut to whole numbers. The other
// cases send an empty box at the bottom edge and leave the stored point at zero.
TEST_F(GoHome, NoPutsTheIconAdBackBelowTheSqueezedBannerOrForgetsIt) {
  struct Case {
    bool ready;
    const char* banner;
    float x, y;
    const char* sent;
    float keptX, keptY;
  };
  const Case cases[] = {
      // 671 - 671 * 90 / 1080 = 615.083; at 1920 x 1080 the box is (56.25, 144.7, 187.5, 140.6).
      {true, "90", 80, 671, "showIconAd (IIII)V 56 144 187 140", 80, 671},
      {true, "20", 80, 671, "showIconAd (IIII)V 0 1080 0 0", 0, 0},
      {true, "90", 0, 0, "showIconAd (IIII)V 0 1080 0 0", 0, 0},
      {false, "90", 80, 671, "showIconAd (IIII)V 0 1080 0 0", 0, 0},
  };
  for (const Case& c : cases) {
    host.iconReady(c.ready);
    host.bannerHeight(c.banner);
    StoreiconadX = c.x;
    StoreiconadY = c.y;
    openPopUp();
    // Drops the calls made while opening, so the index found below belongs to the tap on No.
    driver.clearEvents();
    driver.tap(kNo);
    const int sent = shelltest::bridgeIndex(std::string("VelmoraBridge ") + c.sent);
    EXPECT_GE(sent, 0) << c.sent << " banner " << c.banner;
    EXPECT_FLOAT_EQ(StoreiconadX, c.keptX);
    EXPECT_FLOAT_EQ(StoreiconadY, c.keptY);
  }
}

TEST_F(GoHome, YesStopsEverythingAndGoesToTheWorldMapWhoseMusicStartsAfresh) {
  openPopUp();
  driver.clearEvents();
  driver.tap(kYes);
  EXPECT_EQ(open_check, 0);
  EXPECT_EQ(level_check_var, 1);
  EXPECT_FALSE(engine::Director::instance().isPaused());
  const int top = shelltest::bridgeIndex("VelmoraBridge bannerAdTop");
  const int rect = shelltest::bridgeIndex("VelmoraBridge rectangleBannerHide");
  const int inter = shelltest::bridgeIndex("VelmoraBridge interstitialAd");
  // The check on top matters: a missing call gives a negative index, which would otherwise pass as
  // the earliest one.
  EXPECT_TRUE(top >= 0 && top < rect && rect < inter);
  // The scene replacement takes effect on the next frame.
  driver.frames(1);
  EXPECT_EQ(driver.sceneClass(), "Level_Screen_Five");
  EXPECT_EQ(engine::AudioEngine::getState(rubSound), engine::AudioEngine::State::STOPPED);
  EXPECT_EQ(shelltest::countSound("BGM_game3_briskk.mp3"), 1u);
  // Well past the half second after which No would have cleared the guard.
  driver.seconds(1.5f);
  EXPECT_EQ(level_check_var, 1);  // its reset went with the old scene
}

TEST_F(GoHome, MoreOpensTheMoreAppsPageAndStaysOpen) {
  openPopUp();
  driver.tap(kMore);
  // The second tap shows that More has no guard of its own and that buttons answer while the
  // director is paused.
  driver.tap(kMore);
  EXPECT_EQ(shelltest::countBridge("VelmoraBridge moreApps ()V"), 2u);
  EXPECT_EQ(open_check, 1);
  EXPECT_TRUE(engine::Director::instance().isPaused());
}

TEST_F(GoHome, ASqueezedSceneStillTakesTouchesAtItsButtons) {
  host.bannerHeight("270");  // a quarter of the screen: the layer shrinks to 0.75
  GetBannerHeight(activity);
  ASSERT_FLOAT_EQ(activity->getScaleY(), 0.75f);
  openPopUp();
  // 600 * 0.75 = 450, the height where No sits on an unsqueezed layer. Both buttons set
  // level_check_var, so only the scene check at the end tells Yes from No.
  driver.tap({900.0f, 450.0f});  // where Yes (600 on the layer) now shows, not No
  EXPECT_EQ(level_check_var, 1);
  driver.frames(1);
  EXPECT_EQ(driver.sceneClass(), "Level_Screen_Five");
}

// Some scenes open the pop-up without pausing the director and later replace themselves: the
// pop-up leaves with its scene, and the next scene's home button must still open one; the sounds
// it paused play again.
TEST_F(GoHome, APopUpReplacedWithItsSceneLetsTheNextOneOpen) {
  const int music = engine::AudioEngine::play2d("BGM_game3_briskk.mp3", true);
  // With false the director keeps running, so the replacement below can go through on an ordinary
  // frame.
  ASSERT_NE(openGoHomePopUp(activity, 100, false), nullptr);
  ASSERT_EQ(open_check, 1);
  ASSERT_EQ(engine::AudioEngine::getState(music), engine::AudioEngine::State::PAUSED);
  engine::Scene* next = engine::Scene::create();
  engine::Layer* nextLayer = engine::Layer::create();
  next->addChild(nextLayer);
  engine::Director::instance().replaceScene(next);
  driver.frames(1);
  EXPECT_EQ(open_check, 0);
  EXPECT_EQ(engine::AudioEngine::getState(music), engine::AudioEngine::State::PLAYING);
  EXPECT_NE(openGoHomePopUp(nextLayer, 100, false), nullptr);
}

}  // namespace

