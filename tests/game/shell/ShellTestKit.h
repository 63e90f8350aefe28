#pragma once
// What the shell's tests share: a stand-in host with settable advertising answers, a routed
// stand-in activity, readers for the trace and the screens' fixtures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridges/HostClasses.h"
#include "bridges/Velmora.h"
#include "engine/bridge.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/testing.h"
#include "shell/ActivityRoutes.h"

namespace shelltest {

// Every method the game calls is present; the answers start as "no ad, no banner".
class AdHost {
 public:
  AdHost() : host_(std::make_shared<engine::StandInHost>()) {
    for (const char* m : {"ShowAlertAD", "moreApps", "bannerAdTop", "hideBanner", "interstitialAd",
                          "rectangleBannerHide"})
      host_->declareVoid(host_classes::kVelmoraBridge, m, "()V");
    host_->declareVoid(host_classes::kVelmoraBridge, "showRectangleBanner", "(I)V");
    host_->declareVoid(host_classes::kVelmoraBridge, "showIconAd", "(IIII)V");
    for (const char* m : {"Review_Popup", "AppOpenMethod", "showVideoSponsorAdsMethod"})
      host_->declareVoid(host_classes::kAppActivity, m, "()V");
    iconReady(false);
    interstitialReady(false);
    bannerHeight("0");
    engine::JavaBridge::instance().setBackend(host_);
  }
  ~AdHost() { engine::JavaBridge::instance().setBackend(nullptr); }

  void iconReady(bool yes) { answer("isIconLoaded", yes ? "YES" : "NO"); }
  void interstitialReady(bool yes) { answer("isLoadinterstitialAd", yes ? "YES" : "NO"); }
  void bannerHeight(const std::string& text) { answer("bannerHeight", text); }
  void answer(const char* method, const std::string& text) {
    host_->answer(host_classes::kVelmoraBridge, method, "()Ljava/lang/String;", text);
  }
  engine::StandInHost& host() { return *host_; }

 private:
  std::shared_ptr<engine::StandInHost> host_;
};

// The bridge calls of the trace, each "CLASS METHOD DESCRIPTOR [ARGS]".
inline std::vector<std::string> bridgeCalls() {
  std::vector<std::string> out;
  for (const engine::TraceEvent& e : engine::EventStream::instance().find("bridge"))
    out.push_back(e.text);
  return out;
}

inline size_t countBridge(const std::string& prefix) {
  return engine::EventStream::instance().count("bridge", prefix);
}

// Position of the first bridge call starting with the prefix, or -1.
inline int bridgeIndex(const std::string& prefix) {
  const std::vector<std::string> calls = bridgeCalls();
  for (size_t i = 0; i < calls.size(); ++i)
    if (calls[i].rfind(prefix, 0) == 0) return int(i);
  return -1;
}

inline size_t countLog(const std::string& prefix) {
  return engine::EventStream::instance().count("log", prefix);
}

inline size_t countSound(const std::string& file) {
  size_t n = 0;
  for (const engine::TraceEvent& e : engine::EventStream::instance().find("sound", "play"))
    if (e.text.find("\"" + file + "\"") != std::string::npos) ++n;
  return n;
}

// Shows the scene: the first one runs, later ones replace (at the end of the next frame).
inline void run(engine::Scene* scene) {
  engine::Director& director = engine::Director::instance();
  if (director.getRunningScene() == nullptr)
    director.runWithScene(scene);
  else
    director.replaceScene(scene);
}

// A screen's test: open() shows the screen and runs its first frame.
template <class Screen>
struct ScreenTest : ::testing::Test {
  engine::testing::Driver driver;
  AdHost host;

  void open() {
    run(Screen::createScene());
    driver.frames(1);
  }
  // Seconds of 1/60 s frames until a scene of the class runs, or the limit when none does.
  float secondsUntilScene(const std::string& sceneClass, float limit) {
    float t = 0;
    while (driver.sceneClass() != sceneClass && t < limit) {
      driver.frames(1);
      t += 1.0f / 60.0f;
    }
    return t;
  }
};

// A level screen's test: open() also clears the trace the opening left.
template <class Screen>
struct LevelScreenTest : ScreenTest<Screen> {
  void open() {
    ScreenTest<Screen>::open();
    this->driver.clearEvents();
  }
};

// A registered rewarded-video listener that does nothing, to see who removes it.
struct QuietListener : VelmoraRewardListener {
  void onRewardAdLoaded() override {}
  void onRewardAdFailedToLoad() override {}
  void onUserEarnedReward() override {}
};

}  // namespace shelltest

// A stand-in activity the tests route to, so routing is tested without the real scenes.
class RoutedStandIn : public engine::Layer {
 public:
  static engine::Scene* createScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::createAutoreleased<RoutedStandIn>());
    return scene;
  }
  static void routeAt(int world, int level,
                      engine::Transition transition = engine::Transition::none()) {
    routes::addRoute({world, level, &RoutedStandIn::createScene, transition, true});
  }
  // As if the activity at (world, level) were not built yet.
  static void unroute(int world, int level) {
    routes::addRoute({world, level, nullptr, engine::Transition::none(), true});
  }
};
