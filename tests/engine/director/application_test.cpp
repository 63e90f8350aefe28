/*
 * Runs the platform life cycle from launch to process reset with a small application that writes
 * each callback into one shared list. The list's order is the main check: attributes before
 * launch, then background and foreground, then destruction ahead of the reset hooks. The
 * application, director and event stream must all be empty after the reset.
 */
#include "engine/application.h"

#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/events.h"
#include "engine/testing.h"

namespace {

// Kept outside the application so that entries written by its destructor can still be read after
// it is gone.
std::vector<std::string> calls;

class TestApp : public engine::Application {
 public:
  ~TestApp() override { calls.push_back("destroyed"); }
  void initGLContextAttrs() override {
    calls.push_back("attrs");
    setGLContextAttrs(engine::GLContextAttrs{8, 8, 8, 8, 24, 8, 0});
  }
  bool applicationDidFinishLaunching() override {
    // The window size must already be set when this callback runs; launching at 1280 x 800 gives
    // "launched 1280x800".
    const engine::Size win = engine::Director::instance().getWinSize();
    calls.push_back("launched " + std::to_string(int(win.width)) + "x" + std::to_string(int(win.height)));
    return true;
  }
  void applicationDidEnterBackground() override { calls.push_back("background"); }
  void applicationWillEnterForeground() override { calls.push_back("foreground"); }
};

void gameGlobalsReset() { calls.push_back("globals reset"); }

TEST(Platform, LaunchMakesTheApplicationAtTheFrameSizeAndResetTearsItAllDown) {
  calls.clear();
  {
    // The inner block destroys the driver before the list is compared, so anything logged during
    // its teardown counts too.
    engine::testing::Driver d;
    engine::platform::onProcessReset(&gameGlobalsReset);
    engine::platform::onProcessReset(&gameGlobalsReset);  // registered once
    // The factory returns nothing, so the platform has to reach the new object through Application
    // itself, not through a result.
    EXPECT_TRUE(engine::platform::launch(engine::Size(1280, 800), [] { new TestApp(); }));
    EXPECT_EQ(engine::Application::getGLContextAttrs().stencilBits, 8);
    engine::platform::enterBackground();
    engine::platform::enterForeground();
    engine::Director::instance().runWithScene(engine::Scene::create());
    engine::EventStream::instance().emit("log", "\"x\"");
    d.frames(3);
    engine::platform::resetProcess();
    // These checks run while the driver is still alive, so they show the work of resetProcess and
    // not of the driver's destructor.
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
    EXPECT_EQ(engine::Director::instance().getRunningScene(), nullptr);
    EXPECT_EQ(engine::Director::instance().getTotalFrames(), 0u);
    EXPECT_TRUE(d.events().empty());
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"attrs", "launched 1280x800", "background", "foreground",
                                             "destroyed", "globals reset", "globals reset"}));
  EXPECT_FALSE(engine::platform::launch(engine::Size(1024, 768), nullptr));  // no application
}

}  // namespace
