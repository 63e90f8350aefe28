#pragma once
// Plays the garden as a child would, stage by stage, through the engine's test driver. Each stage
// starts when its tool waits for the pick and returns once the next stage's tool waits for its own.
// Free of the test framework, so the benchmark plays to the night with it too: a step that is not
// reached is reported to `onStuck`.
#include <algorithm>
#include <functional>

#include "engine/engine.h"
#include "engine/testing.h"
#include "home/Garden_Cleaning.h"

namespace gardentest {

using engine::Node;
using engine::Vec2;
using G = Garden_Cleaning;

class GardenPlay {
 public:
  explicit GardenPlay(engine::testing::Driver& d) : d_(d) {}

  G* g() const { return dynamic_cast<G*>(d_.layer()); }
  int step() const { return g() ? g()->stepNumber() : -1; }
  std::function<void(int wanted, int found)> onStuck;

  // True when the step is `value` now; otherwise reported.
  bool at(int value) {
    if (step() == value) return true;
    if (onStuck) onStuck(value, step());
    return false;
  }
  bool waitUntil(int value, float maxSeconds) {
    if (!d_.runUntil([&] { return step() == value; }, maxSeconds)) return at(value);
    d_.frames(1);
    return true;
  }
  // `moves` moves of the held touch over p, a unit left and right by turns.
  void rubAt(Vec2 p, int moves) {
    for (int i = 0; i < moves; ++i) d_.touchMoved(p + Vec2(i % 2 ? 1.0f : -1.0f, 0));
  }

  // ---- the stages ----
  static constexpr Vec2 kOnTheLine{445, 352};
  static constexpr Vec2 kOnTheSand{363, 145};
  static constexpr Vec2 kOverTheHole{403, 207};
  static constexpr Vec2 kPipeTargets[3] = {{512, 360}, {512, 240}, {512, 115}};

  // Takes the saw and strokes the dotted line `moves` times (200 finish the cut).
  bool saw(int moves = 200) {
    d_.seconds(0.9f);
    d_.touchBegan(g()->Saw_Panel->getPosition());
    if (!at(G::SawHeld)) return false;
    rubAt(kOnTheLine, moves);
    return true;
  }
  bool sawStage() {
    if (!saw() || !at(G::TreeFalling)) return false;
    d_.touchEnded(kOnTheLine);
    if (!waitUntil(G::HolderWaits, 8.0f)) return false;
    d_.seconds(0.9f);
    return true;
  }
  bool stumpStage() {
    d_.touchBegan(g()->Tree_Holder->getPosition());
    if (!at(G::HolderHeld)) return false;
    d_.touchMoved(g()->hintHand()->getPosition() - G::kHolderGrip);
    if (!at(G::StumpLifted)) return false;
    d_.touchEnded({400, 400});
    if (!waitUntil(G::Load1Waits, 4.0f)) return false;
    d_.seconds(0.9f);
    return true;
  }
  bool sandStage() {
    for (int load = 0; load < 3; ++load) {
      d_.touchBegan(g()->Hole_Tool->getPosition());
      d_.touchMoved(kOverTheHole);
      if (!at(G::Load1Tipped + 3 * load)) return false;
      d_.touchEnded(kOverTheHole);
      if (!waitUntil(load < 2 ? G::Load2Waits + 3 * load : G::SmootherWaits, 3.0f)) return false;
      d_.seconds(1.1f);
    }
    return true;
  }
  // Smooths until the sand is level; returns the moves (0: the shovel was not taken).
  int flattenStage() {
    d_.touchBegan(g()->Hole_Tool->getPosition());
    if (!at(G::Smoothing)) return 0;
    int moves = 0;
    while (step() == G::Smoothing && moves < 600) rubAt(kOnTheSand + Vec2(float(moves++ % 2), 0), 1);
    d_.touchEnded(kOnTheSand);
    if (!waitUntil(G::DiggerWaits, 4.0f)) return 0;
    d_.seconds(0.9f);
    return moves;
  }
  // One dig at spot k (0-based); returns at the dig's start.
  bool digAt(int k) {
    d_.touchBegan(g()->Hole_Tool->getPosition());
    if (!at(G::DiggerHeld)) return false;
    d_.touchMoved(G::kFlowerAt[k] - Vec2(1, 1));
    if (!at(G::Digging)) return false;
    d_.touchEnded({500, 500});
    return true;
  }
  bool digStage() {
    for (int k = 0; k < 5; ++k) {
      if (!digAt(k)) return false;
      if (k < 4 && !waitUntil(G::DiggerWaits, 4.0f)) return false;
      d_.seconds(0.1f);
    }
    if (!waitUntil(G::LidWaits, 5.0f)) return false;
    d_.seconds(0.9f);
    return true;
  }
  bool binStage() {
    d_.tap(g()->Dust_Bin_Lid->getPosition());
    if (!waitUntil(G::FlowerWaits, 3.0f)) return false;
    for (int k = 0; k < 5; ++k) {
      d_.touchBegan(G::kFlowerAt[k]);
      if (!at(G::FlowerHeld)) return false;
      d_.touchMoved(g()->Dust_Bin_Back->getPosition());
      if (!at(G::FlowerDropped)) return false;
      d_.touchEnded({500, 500});
      if (k < 4 && !waitUntil(G::FlowerWaits, 3.0f)) return false;
    }
    return waitUntil(G::FillerWaits, 4.0f);
  }
  bool fillStage() {
    for (int k = 0; k < 5; ++k) {
      d_.touchBegan(g()->Hole_Tool->getPosition());
      d_.touchMoved(G::kHeapAt[k] + Vec2(0, 25));
      if (!at(G::Filling)) return false;
      d_.touchEnded({500, 500});
      if (!waitUntil(k < 4 ? G::FillerWaits : G::RakeWaits, 8.0f)) return false;
    }
    return true;
  }
  bool rakeStage() {
    d_.touchBegan(g()->Leaf_Tool->getPosition());
    if (!at(G::Raking)) return false;
    for (Vec2 leaf : G::kLeafAt) d_.touchMoved(leaf - G::kRakeTeeth);
    if (!at(G::LeavesRaked)) return false;
    d_.touchEnded({500, 500});
    return waitUntil(G::Row1Waits, 4.0f);
  }
  // One row: the finger follows the pointer, never past xMax; returns the moves.
  int ploughRow(int row, float xMax = 1020.0f) {
    d_.touchBegan(g()->Farming_Tool->getPosition());
    if (!at(G::Row1Ploughing + 3 * row)) return 0;
    int moves = 0;
    while (step() == G::Row1Ploughing + 3 * row && moves < 80) {
      const float x = std::min(g()->Plough_X - G::kPloughBlade.x, xMax);
      d_.touchMoved({x, G::kRowY[row] - G::kPloughBlade.y});
      ++moves;
    }
    d_.touchEnded({500, 500});
    return moves;
  }
  bool ploughStage() {
    for (int row = 0; row < 3; ++row) {
      ploughRow(row);
      if (!waitUntil(row < 2 ? G::Row2Waits + 3 * row : G::SeedBoxWaits, 4.0f)) return false;
    }
    return true;
  }
  bool sowStage() {
    d_.touchBegan(g()->Seed_Box->getPosition());
    if (!at(G::Sowing)) return false;
    for (Vec2 seed : G::kSeedAt) d_.touchMoved(seed - G::kSeedSpout);
    if (!at(G::AllSown)) return false;
    d_.touchEnded({500, 500});
    return waitUntil(G::Pipe1Waits, 4.0f);
  }
  bool pipeStage() {
    for (int k = 0; k < 3; ++k) {
      d_.touchBegan(g()->Pipe_Piece[k]->getPosition());
      if (!at(G::Pipe1Held + 5 * k)) return false;
      d_.touchMoved(kPipeTargets[k]);
      if (!at(G::Pipe1Placed + 5 * k)) return false;
      d_.touchEnded(kPipeTargets[k]);
      if (!waitUntil(k < 2 ? G::Pipe2Waits + 5 * k : G::Spot1Waits, 4.0f)) return false;
    }
    return true;
  }
  bool waterStage() {
    for (int row = 0; row < 3; ++row) {
      d_.tap(G::kSpotAt[row]);
      if (!at(G::Spot2Due + 2 * row)) return false;
      if (row < 2 && !waitUntil(G::Spot2Waits + 2 * row, 1.0f)) return false;
    }
    return true;
  }
  // Every stage up to the clock's arrival (the last tap has turned on the third row).
  bool playToTheNight() {
    return sawStage() && stumpStage() && sandStage() && flattenStage() > 0 && digStage() &&
           binStage() && fillStage() && rakeStage() && ploughStage() && sowStage() && pipeStage() &&
           waterStage();
  }

 private:
  engine::testing::Driver& d_;
};

}  // namespace gardentest
