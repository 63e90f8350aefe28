// The script runner over a small probe application: what each command does to the game, and that
// the trace is the same, byte for byte, for the same script and seed.
#include "runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "bridges/HostClasses.h"
#include "bridges/Velmora.h"
#include "engine/engine.h"
#include "engine/render_backend.h"

namespace host {
namespace {

namespace fs = std::filesystem;

void say(const char* what, engine::Vec2 p) { engine::log("%s %.0f,%.0f", what, double(p.x), double(p.y)); }

// Logs every touch (in design units) and key; the second back key quits.
class ProbeLayer : public engine::Layer {
 public:
  bool init() override {
    if (!Layer::init()) return false;
    auto* sprite = engine::Sprite::create();
    sprite->setPosition(10, 20);
    addChild(sprite, 3);
    auto* touches = engine::TouchListener::create();
    touches->onTouchBegan = [](engine::Touch* t, engine::Event*) { say("began", t->getLocation()); return true; };
    touches->onTouchMoved = [](engine::Touch* t, engine::Event*) { say("moved", t->getLocation()); };
    touches->onTouchEnded = [](engine::Touch* t, engine::Event*) { say("ended", t->getLocation()); };
    auto& dispatcher = engine::Director::instance().getEventDispatcher();
    dispatcher.addEventListenerWithSceneGraphPriority(touches, this);
    auto* keys = engine::KeyListener::create();
    keys->onKeyReleased = [this](engine::KeyCode, engine::Event*) {
      engine::log("back");
      if (++backs_ == 2) engine::Director::instance().end();
    };
    dispatcher.addEventListenerWithSceneGraphPriority(keys, this);
    return true;
  }

 private:
  int backs_ = 0;
};

class ProbeRewards : public VelmoraRewardListener {
 public:
  void onRewardAdLoaded() override { engine::log("reward loaded"); }
  void onRewardAdFailedToLoad() override { engine::log("reward failed"); }
  void onUserEarnedReward() override { engine::log("reward earned"); }
};

ProbeRewards probeRewards;

// Counts its launches in the store, shows what the host answers and draws a random number.
class ProbeApp : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override {
    auto& store = engine::Store::instance();
    const int launches = store.getInt("launches") + 1;
    store.setInt("launches", launches);
    store.flush();
    const auto banner = engine::JavaBridge::instance().callStaticString(
        host_classes::kVelmoraBridge, "bannerHeight", "()Ljava/lang/String;");
    engine::log("launch %d banner %s random %d", launches, banner.value_or("none").c_str(),
                engine::random(0, 1000000));
    Velmora::setVelmoraRewardListener(&probeRewards);
    auto* scene = engine::Scene::create();
    scene->addChild(engine::createAutoreleased<ProbeLayer>());
    engine::Director::instance().runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override { engine::log("background"); }
  void applicationWillEnterForeground() override { engine::log("foreground"); }
  ~ProbeApp() override;
};

// The start-up hook owns the application object and a new launch replaces it; should the platform
// destroy it instead, the object lets go of its owner on the way.
std::unique_ptr<ProbeApp> probeApp;

ProbeApp::~ProbeApp() {
  if (probeApp.get() == this) probeApp.release();
}

void probeStartup() {
  probeApp.reset();
  probeApp = std::make_unique<ProbeApp>();
}

// Runs a script over the probe; returns the trace, and what the runner said in `messages`.
std::string runProbe(const std::string& script, Options options = {}, std::string* messages = nullptr) {
  std::ostringstream said, trace;
  Session session(options, &probeStartup, said, &trace);
  session.launch();
  session.run(parseScript(script));
  if (messages) *messages = said.str();
  return trace.str();
}

// The texts of one kind of trace line, in order.
std::vector<std::string> texts(const std::string& trace, const std::string& kind) {
  std::vector<std::string> out;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string ms, k;
    words >> ms >> k;
    if (k == kind) out.push_back(line.substr(ms.size() + k.size() + 2));
  }
  return out;
}

std::vector<std::string> logs(const std::string& trace) {
  std::vector<std::string> out;
  for (const std::string& t : texts(trace, "log")) {
    if (t.rfind("\"launch", 0) != 0) out.push_back(t);
  }
  return out;
}

TEST(Runner, TouchCommandsArriveAsDesignPointsOnePhaseAFrame) {
  Options options;
  options.frameWidth = 2048;  // view pixels differ from design units
  options.frameHeight = 1536;
  const std::string trace = runProbe("tap 100 200\ndrag 0 0 30 60 3\nrub 50 50 5 -5 3\n"
                                     "down 1 2\nmove 3 4\nslide 3 4 13 -16 2\nwiggle 7 7 1 2 2\nup 5 6\n", options);
  EXPECT_EQ(logs(trace), (std::vector<std::string>{
                             "\"began 100,200\"", "\"ended 100,200\"",
                             "\"began 0,0\"", "\"moved 10,20\"", "\"moved 20,40\"", "\"moved 30,60\"", "\"ended 30,60\"",
                             "\"began 50,50\"", "\"moved 45,55\"", "\"moved 55,45\"", "\"moved 45,55\"", "\"ended 50,50\"",
                             "\"began 1,2\"", "\"moved 3,4\"", "\"moved 8,-6\"", "\"moved 13,-16\"",
                             "\"moved 6,5\"", "\"moved 8,9\"", "\"ended 5,6\""}));
  // One phase a frame: no two touch lines share a time.
  std::istringstream in(trace);
  std::vector<long> times;
  for (std::string line; std::getline(in, line);) {
    if (line.find(" log \"") != std::string::npos && line.find("launch") == std::string::npos) {
      times.push_back(std::stol(line));
    }
  }
  for (size_t i = 1; i < times.size(); ++i) EXPECT_LT(times[i - 1], times[i]) << i;
}

TEST(Runner, WaitsAdvanceWholeFramesOfSimulatedTime) {
  const std::string trace = runProbe("wait 1\ntap 0 0\nframes 30\ntap 0 0\n");
  const auto lineTime = [&](size_t n) {
    std::istringstream in(trace);
    std::string line;
    for (size_t seen = 0; std::getline(in, line);) {
      if (line.find("began") != std::string::npos && seen++ == n) return std::stol(line);
    }
    return -1L;
  };
  EXPECT_EQ(lineTime(0), 1016);  // the launch frame, the 60 waited, then the down's frame
  EXPECT_EQ(lineTime(1), 1550);  // + the up frame, 30 frames, then the next down
}

TEST(Runner, RelaunchKeepsTheWritableDirectoryAndTheHostsAnswers) {
  const std::string trace = runProbe("ad banner 90\nrelaunch\nad banner 0\nrelaunch\n");
  const auto launches = texts(trace, "log");
  ASSERT_GE(launches.size(), 3u);
  // The random draw repeats: each launch starts from the same seed.
  const std::string random = launches[0].substr(launches[0].find("random"));
  EXPECT_EQ(launches[0], "\"launch 1 banner 0 " + random);
  EXPECT_EQ(launches[1], "\"launch 2 banner 90 " + random);
  EXPECT_EQ(launches[2], "\"launch 3 banner 0 " + random);
}

TEST(Runner, TheGivenDataDirectoryOutlivesTheRun) {
  const fs::path data = fs::temp_directory_path() / ("kidsgame-runner-test-" + std::to_string(::getpid()));
  fs::remove_all(data);
  Options options;
  options.data = data.string();
  runProbe("", options);
  const std::string second = runProbe("", options);
  EXPECT_NE(second.find("\"launch 2 "), std::string::npos) << second;
  fs::remove_all(data);

  Options fresh;
  EXPECT_NE(runProbe("", fresh).find("\"launch 1 "), std::string::npos);
  EXPECT_NE(runProbe("", fresh).find("\"launch 1 "), std::string::npos);
}

TEST(Runner, AnEndedGameSkipsTheScriptUpToTheNextRelaunch) {
  std::string said;
  const std::string trace = runProbe("key back\nkey back\ntap 1 1\nbackground\nrelaunch\ntap 2 2\n", {}, &said);
  EXPECT_EQ(logs(trace), (std::vector<std::string>{"\"back\"", "\"back\"", "\"began 2,2\"", "\"ended 2,2\""}));
  EXPECT_NE(said.find("the game ended before line 3"), std::string::npos) << said;
}

// The probe's scene layer is a ProbeLayer at once; a scene that never comes stops the script.
TEST(Runner, AwaitWaitsForTheSceneOrStopsTheScript) {
  std::string said;
  const std::string trace = runProbe("await ProbeLayer 1\ntap 1 1\nawait Bus_View 0.5\ntap 2 2\n", {}, &said);
  EXPECT_EQ(logs(trace), (std::vector<std::string>{"\"began 1,1\"", "\"ended 1,1\""}));
  EXPECT_NE(said.find("line 3: Bus_View did not open within 0.5 s (showing ProbeLayer); the script stops here"),
            std::string::npos) << said;
}

TEST(Runner, NotificationsAndRewardsReachTheGame) {
  const std::string trace =
      runProbe("background\nforeground\nreward loaded\nreward failed\nreward earned\n");
  EXPECT_EQ(logs(trace), (std::vector<std::string>{"\"background\"", "\"foreground\"", "\"reward loaded\"",
                                                   "\"reward failed\"", "\"reward earned\""}));
}

TEST(Runner, DumpListsTheSceneTree) {
  const auto nodes = texts(runProbe("frames 1\ndump\n"), "node");
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(nodes[0].rfind("0 Scene Scene pos=0,0 scale=1,1 rot=0 op=255 vis=1 z=0", 0), 0u) << nodes[0];
  EXPECT_EQ(nodes[1].rfind("1 Layer ProbeLayer pos=0,0", 0), 0u) << nodes[1];
  EXPECT_EQ(nodes[2], "2 Sprite \"\" pos=10,20 scale=1,1 rot=0 op=255 vis=1 z=3");
}

TEST(Runner, TheSameScriptAndSeedGiveTheSameTrace) {
  const std::string script = "tap 5 5\nwait 0.5\nrelaunch\ndrag 1 1 9 9 4\ndump\n";
  Options seeded;
  seeded.seed = 7;
  const std::string first = runProbe(script, seeded);
  EXPECT_EQ(runProbe(script, seeded), first);
  seeded.seed = 8;
  EXPECT_NE(runProbe(script, seeded), first);  // the random draw at launch differs
}

TEST(Runner, AShotIsAPngOfTheFrameInTheShotsDirectory) {
  if (!engine::defaultRenderBackend()) GTEST_SKIP() << "no renderer is built into the engine";
  const fs::path shots = fs::temp_directory_path() / ("kidsgame-shots-" + std::to_string(::getpid()));
  Options options;
  options.shots = shots.string();
  options.frameWidth = 320;
  options.frameHeight = 240;
  runProbe("shot probe.png\n", options);
  engine::Image image;
  ASSERT_TRUE(engine::readPng((shots / "probe.png").string(), image));
  EXPECT_EQ(image.width, 320);
  EXPECT_EQ(image.height, 240);
  fs::remove_all(shots);
}

}  // namespace
}  // namespace host
