#pragma once
// The play fixture of the activity scenes (those built on common::ActivityLayer): it plays a scene
// as a child would through the engine's test driver, with the shell's stand-in ad host. A scene's
// test derives from ActivityPlay<Scene> and adds its own stages; they take their places from the
// scene's public tables or from the nodes where they stand, never from copies.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/HintHand.h"
#include "common/ShellLinks.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/shell/ShellTestKit.h"

namespace playtest {

template <class Scene>
class ActivityPlay : public ::testing::Test {
 protected:
  using Node = engine::Node;
  using Vec2 = engine::Vec2;

  engine::testing::Driver d;
  shelltest::AdHost host;  // no icon ad, no banner unless a test says so

  // ---- opening ----
  // The scene straight away, as the interstitial loading screen opens it.
  void open() {
    shelltest::run(Scene::createScene());
    d.frames(1);
  }
  // The way a child comes: the level screen, then a tap on the scene's picture there. The trace
  // starts with the tap.
  template <class LevelScreen>
  void openFrom(const std::string& picture) {
    shelltest::run(LevelScreen::createScene());
    d.frames(1);
    d.clearEvents();
    d.tap(centre(picture));
    d.frames(1);
  }

  Scene* view() const { return dynamic_cast<Scene*>(d.layer()); }
  int step() const { return view() ? view()->stepNumber() : -1; }

  // ---- nodes ----
  Node* image(const std::string& name) const { return d.findByImage(name); }
  std::vector<Node*> images(const std::string& name) const { return d.findAllByImage(name); }
  // The one node of an image that stands at a point (several share some pictures).
  Node* imageAt(const std::string& name, Vec2 at) const {
    for (Node* n : images(name))
      if (near(n->getPosition(), at, 0.5f)) return n;
    return nullptr;
  }
  std::vector<Node*> visible(const std::string& name) const {
    std::vector<Node*> out;
    for (Node* n : images(name))
      if (n->isVisible()) out.push_back(n);
    return out;
  }
  Vec2 centre(const Node* n) const { return d.worldCenter(n); }
  Vec2 centre(const std::string& name) const { return centre(image(name)); }
  static bool near(Vec2 a, Vec2 b, float eps = 0.01f) {
    return std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps;
  }

  // The hint hand, in the frame's usual style.
  Node* hintHand() const { return image(common::HintStyle{}.image); }
  // The scene's own Next button (the one that leads inside, out or on), not the top bar's.
  Node* innerNext() const {
    for (Node* n : d.findAllByImage(view()->frame().topBar.nextImage, view()))
      if (n != view()->topBar().next()) return n;
    return nullptr;
  }
  // A stage bar's percentage (1-based).
  float bar(int number) const { return view()->stageBars().bar(number)->getPercentage(); }

  // ---- trace ----
  size_t countSound(const std::string& file) const { return shelltest::countSound(file); }
  // The files of the sounds played since the events were last cleared, in order.
  std::vector<std::string> soundsPlayed() const {
    std::vector<std::string> files;
    for (const engine::TraceEvent& e : d.events("sound", "play ")) {
      const size_t open = e.text.find('"');
      files.push_back(e.text.substr(open + 1, e.text.find('"', open + 1) - open - 1));
    }
    return files;
  }
  // The looping sounds started and not stopped (music aside), from the event stream.
  std::set<int> liveLoops() const {
    std::set<int> live;
    for (const engine::TraceEvent& e : d.events("sound")) {
      std::istringstream words(e.text);
      std::string verb;
      int id = 0;
      words >> verb >> id;
      const bool music = e.text.find("BGM_") != std::string::npos;
      if (verb == "play" && !music && e.text.find("loop=1") != std::string::npos) live.insert(id);
      if (verb == "stop") live.erase(id);
      if (verb == "stop-all") live.clear();
    }
    return live;
  }
  std::vector<engine::ParticleSystem*> particles(const std::string& file) const {
    std::vector<engine::ParticleSystem*> out;
    auto isParticles = [](Node* n) { return dynamic_cast<engine::ParticleSystem*>(n) != nullptr; };
    for (Node* n : d.all(isParticles)) {
      auto* p = static_cast<engine::ParticleSystem*>(n);
      if (p->getFile().find(file) != std::string::npos) out.push_back(p);
    }
    return out;
  }

  // ---- playing ----
  // Waits (at most maxSeconds) for the step number to reach value.
  void waitForStep(int value, float maxSeconds = 10.0f) {
    ASSERT_TRUE(d.runUntil([&] { return step() == value; }, maxSeconds))
        << "step " << step() << " never became " << value;
  }
  // Seconds a child waits once a step has come, before touching on: a playthrough lets each
  // step's praise play first.
  float praisePause = 0;
  void waitThenPause(int value) {
    waitForStep(value);
    d.seconds(praisePause);
  }
  // Press on `from`, one move to `to`, release.
  void dragTo(Vec2 from, Vec2 to) {
    d.touchBegan(from);
    d.touchMoved(to);
    d.touchEnded(to);
  }
  // Takes a tool off its thumb, moves it to `to` and lets `seconds` pass (past any way home of an
  // earlier release): the tool is in the hand there, its thumb hidden.
  void holdOffItsThumb(Node* thumb, Vec2 thumbAt, Node* tool, int held, Vec2 to, float seconds) {
    d.touchBegan(thumbAt);
    ASSERT_EQ(step(), held);
    d.touchMoved(to);
    d.seconds(seconds);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_FALSE(thumb->isVisible());
    EXPECT_EQ(tool->getPosition(), to);
  }
  void tapAndWait(Vec2 at, float seconds) {
    d.tap(at);
    d.seconds(seconds);
  }
  void dragAndWait(Vec2 from, Vec2 to, float seconds) {
    dragTo(from, to);
    d.seconds(seconds);
  }
  // `moves` moves of the held touch over p, a unit left and right by turns so that each move is a
  // new point.
  void rubAt(Vec2 p, int moves) {
    for (int i = 0; i < moves; ++i) wobble(p, i);
  }
  // The same until done() or maxMoves; returns the moves.
  int rubUntil(Vec2 p, const std::function<bool()>& done, int maxMoves) {
    int moves = 0;
    while (!done() && moves < maxMoves) wobble(p, moves++);
    return moves;
  }

  // Runs fn while the go-home pop-up cannot be built (the stand-in pauses the sounds and the
  // director first, as a failing build would), then links the shell's pop-up again.
  void withFailingGoHome(const std::function<void()>& fn) {
    const common::ShellScreens shell = common::shellScreens();
    common::linkShellScreens({[](Node*, int, bool, const char*) -> Node* {
                                engine::AudioEngine::pauseAll();
                                engine::Director::instance().pause();
                                return nullptr;
                              },
                              shell.loadingScreen});
    fn();
    common::linkShellScreens(shell);
  }

 private:
  void wobble(Vec2 p, int i) { d.touchMoved(p + Vec2(i % 2 ? 1.0f : -1.0f, 0)); }
};

}  // namespace playtest
