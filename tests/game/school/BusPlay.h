#pragma once
// Plays the bus activity as a child would, stage by stage, through the engine's test driver. Each
// stage starts at its waiting step and returns once the next waiting step has come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/shell/ShellTestKit.h"
#include "school/Bus_View.h"

namespace bustest {

using engine::Node;
using engine::Vec2;

// The stand-in advertising service of the shell's tests: no icon ad, no banner unless told.
using AdHost = shelltest::AdHost;

class BusPlay {
 public:
  explicit BusPlay(engine::testing::Driver& d) : d_(d) {}

  // The bus straight away, as the interstitial loading screen opens it.
  void open() {
    engine::Director::instance().runWithScene(Bus_View::createScene());
    d_.frames(1);
  }

  Bus_View* bus() const { return dynamic_cast<Bus_View*>(d_.layer()); }
  int step() const { return bus() ? bus()->stepNumber() : -1; }
  Node* image(const std::string& name) const { return d_.findByImage(name); }
  std::vector<Node*> images(const std::string& name) const { return d_.findAllByImage(name); }
  Vec2 centre(const std::string& name) const { return d_.worldCenter(image(name)); }

  // Waits (at most maxSeconds) for the step number to reach value.
  void waitForStep(int value, float maxSeconds = 10.0f) {
    ASSERT_TRUE(d_.runUntil([&] { return step() == value; }, maxSeconds))
        << "step " << step() << " never became " << value;
  }
  void waitIdle(float s) { d_.seconds(s); }

  // Press on `from`, one move to `to`, release.
  void dragTo(Vec2 from, Vec2 to) {
    d_.touchBegan(from);
    d_.touchMoved(to);
    d_.touchEnded(to);
  }
  // Moves the held touch between p and p + (1, 0) until done() or maxMoves; returns the moves.
  int rubUntil(Vec2 p, const std::function<bool()>& done, int maxMoves) {
    int moves = 0;
    while (!done() && moves < maxMoves) d_.touchMoved(p + Vec2(float(moves++ % 2), 0));
    return moves;
  }

  // ---- the stages ----
  void pourSoap() {
    dragTo(centre("liqud_bottlek.png"), {94, 250});
    waitForStep(2);
    waitIdle(6.6f);  // the sponge thumb comes in
  }
  void dipSponge() {
    dragTo(centre("sponge_thumb1k.png"), {90, 160});
    waitForStep(5);
  }
  // Grows every foam sprite: the sponge's box (anchor 0.35, 0) holds each point in turn.
  void foam() {
    d_.touchBegan(centre("sponge_thumb2k.png"));
    for (Node* f : images("bubbleek.png")) d_.touchMoved(f->getPosition() - Vec2(15, 35));
    d_.touchEnded({500, 400});
    waitIdle(3.1f);  // the shower comes in
  }
  // Rinses every foam sprite: the jet stands 120, 80 from the finger.
  void rinse() {
    d_.touchBegan(centre("shower_thumb1k.png"));
    for (Node* f : images("bubbleek.png")) d_.touchMoved(f->getPosition() - Vec2(120, 80));
    d_.touchEnded({500, 400});
    waitForStep(10);
  }
  void window() {
    d_.tap(centre("crack_glass_ballk.png"));
    waitIdle(4.1f);  // the new pane is on the panel
    dragTo(centre("crack_glass_yousk.png"), {713, 439});
    waitForStep(14);
  }
  void tyre() {
    d_.tap(centre("bus_puncher_tirek.png"));
    waitIdle(2.1f);
    for (int target : {17, 19, 21, 23}) {
      d_.tap(centre("air_campresan_01k.png"));
      waitForStep(target);
    }
  }
  void goInside() {
    d_.tap(innerNext());
    waitForStep(25);
  }
  void trash() {
    for (int k = 1; k <= 7; ++k)
      dragTo(centre("obj_0" + std::to_string(k) + "k.png"), {650, 100});
    waitIdle(3.1f);  // the web brush comes in
  }
  // Picks the tool at `pick`, then rubs the head onto each patch in turn until it fires (leaves
  // for (2000, 2000)) or, for the last one, until the stage ends. Returns the moves per patch.
  std::vector<int> wipe(Vec2 pick, Vec2 headOffset, const std::vector<Vec2>& patches, int nextStep) {
    std::vector<Node*> nodes;
    for (Vec2 home : patches) nodes.push_back(patchAt(home));
    std::vector<int> moves;
    d_.touchBegan(pick);
    for (size_t i = 0; i < patches.size(); ++i) {
      const bool last = i + 1 == patches.size();
      Node* patch = nodes[i];
      moves.push_back(rubUntil(patches[i] - headOffset, [&] {
        return last ? step() == nextStep : patch->getPosition() == Vec2(2000, 2000);
      }, 2000));
    }
    d_.touchEnded({500, 400});
    return moves;
  }
  // The dirt patch standing at its home point.
  Node* patchAt(Vec2 home) const {
    for (Node* n : d_.all([home](Node* n) { return n->getPosition() == home; }, bus()))
      if (dynamic_cast<engine::Sprite*>(n)) return n;
    return nullptr;
  }
  std::vector<int> webs() {
    return wipe({45, 188}, {50, 105}, {{739.15f, 568.8f}, {278.54f, 578.4f}}, 28);
  }
  std::vector<int> seatDust() {
    waitIdle(3.1f);
    return wipe({132.6f, 97.2f}, {-90, -50}, {{774.31f, 250.8f}, {248.79f, 250.8f}}, 30);
  }
  std::vector<int> floor() {
    waitIdle(3.1f);
    return wipe({75, 190}, {-45, -250}, {{516.51f, 200.4f}}, 32);
  }
  std::vector<int> glass() {
    waitIdle(3.1f);
    std::vector<int> moves =
        wipe({112.68f, 120}, {0, 0}, {{888.79f, 376.8f}, {532.73f, 504.0f}, {155.04f, 442.8f}}, 34);
    waitForStep(35);
    return moves;
  }
  void seat() {
    d_.tap({692.28f, 279.6f});
    waitIdle(2.1f);
    dragTo(centre("seat_popup_soik.png"), {460, 373});
    for (int target : {39, 41, 43, 45, 47}) {
      waitForStep(target);
      d_.tap(centre("seat_popup_soik.png"));
    }
    EXPECT_EQ(step(), 480);
  }
  void goOutside() {
    waitIdle(4.8f);  // the inner Next button shows
    d_.tap(innerNext());
    waitForStep(49);
  }
  void openFuel() {
    d_.tap(centre("bus_fule_close_bgk.png"));
    waitIdle(1.1f);
    d_.tap({661.63f, 328.8f});
    waitIdle(2.1f);  // the pipe is home
  }
  // Takes the pipe, holds the nozzle on the inlet while the gauge climbs, and moves once more.
  void fill() {
    d_.touchBegan({950, 100});
    d_.touchMoved(kOnInlet);
    waitIdle(8.6f);
    d_.touchMoved(kOnInlet);
    d_.touchEnded(kOnInlet);
  }

  // Everything up to the given waiting step: 10, 23, 26, 35 or 49.
  void playTo(int waiting) {
    pourSoap();
    dipSponge();
    foam();
    rinse();
    if (waiting == 10) return;
    window();
    tyre();
    if (waiting == 23) return;
    goInside();
    trash();
    if (waiting == 26) return;
    webs();
    seatDust();
    floor();
    glass();
    if (waiting == 35) return;
    seat();
    goOutside();
  }

  Vec2 innerNext() const {
    for (Node* n : images("Next_Button.png"))
      if (n->getPosition().x < 1000 && n->getPosition().y < 500) return d_.worldCenter(n);
    return {};
  }

  static constexpr Vec2 kOnInlet{753.44f, 181.2f};  // the nozzle (finger - 90, + 150) on the inlet

 private:
  engine::testing::Driver& d_;
};

}  // namespace bustest
