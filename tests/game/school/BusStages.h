#pragma once
// The bus stages on the activity play fixture, shared by the bus's tests and the region drawing test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/ActivityPlay.h"
#include "school/Bus_View.h"

namespace bustest {

using engine::Node;
using engine::Vec2;
using playtest::ActivityPlay;

// The bus played stage by stage: each stage starts at its waiting step and returns once the next
// waiting step has come.
struct BusTest : ActivityPlay<Bus_View> {
  // The nozzle (at kFuelNozzleOffset from the finger) on the inlet.
  static constexpr Vec2 kOnInlet = Bus_View::kFuelInlet - Bus_View::kFuelNozzleOffset;

  // The interior's rub stages in the order of Bus_View::kWipes: the tool's picture and the
  // patches it rubs, in the order the child rubs them.
  struct WipeStage {
    const char* tool;
    std::vector<std::string> patches;
  };
  static inline const WipeStage kWipeStages[4] = {
      {"spider_dust_remover_toolk.png", {"spider_dust_laft1k.png", "spider_dust_laft2k.png"}},
      {"seat_dust_remover_toolk.png", {"seat_dust_right1k.png", "seat_dust_right2k.png"}},
      {"mop_yousk.png", {"flore_dustk.png"}},
      {"glass_dust_remover_tool_yousk.png",
       {"glass_dust_01k.png", "glass_dust_02k.png", "glass_dust_03k.png"}},
  };

  size_t grownFoam() const {
    size_t n = 0;
    for (Node* f : images("bubbleek.png")) n += f->getScale() == 1.0f;
    return n;
  }
  // The sponge's box (anchor 0.35, 0) holds a foam sprite with the finger 15, 35 below-left of it.
  static Vec2 spongeOver(const Node* foam) { return foam->getPosition() - Vec2(15, 35); }
  // The pipe's own point: its box reaches far off screen, so its centre would miss.
  Vec2 fuelPipe() const { return image("fuel-_pipe_yousek.png")->getPosition(); }

  // ---- the stages ----
  void pourSoap() {
    dragTo(centre("liqud_bottlek.png"), Bus_View::kBucketMouth);
    waitForStep(Bus_View::SpongeThumbWaits);
    d.seconds(6.6f);  // the sponge thumb comes in
  }
  void dipSponge() {
    dragTo(centre("sponge_thumb1k.png"), Bus_View::kBucketMouth);
    waitThenPause(Bus_View::SpongeWaits);
  }
  // Grows every foam sprite, holding the sponge over each in turn until the stage ends.
  void foam() {
    d.touchBegan(centre("sponge_thumb2k.png"));
    for (Node* f : images("bubbleek.png"))
      if (step() == Bus_View::Foaming) d.touchMoved(spongeOver(f));
    d.touchEnded({500, 400});
    d.seconds(3.1f);  // the shower comes in
  }
  // Rinses every foam sprite with the jet over it until the stage ends.
  void rinse() {
    d.touchBegan(centre("shower_thumb1k.png"));
    for (Node* f : images("bubbleek.png"))
      if (step() == Bus_View::Rinsing) d.touchMoved(f->getPosition() - Bus_View::kShowerJetOffset);
    d.touchEnded({500, 400});
    waitForStep(Bus_View::BallWaits);
  }
  void window() {
    d.tap(centre("crack_glass_ballk.png"));
    d.seconds(4.1f);  // the new pane is on the panel
    dragTo(centre("crack_glass_yousk.png"), Bus_View::kWindowAt);
    waitForStep(Bus_View::TyreWaits);
  }
  void tyre() {
    d.tap(centre("bus_puncher_tirek.png"));
    d.seconds(2.1f);
    for (int next : {Bus_View::Pump2Waits, Bus_View::Pump3Waits, Bus_View::Pump4Waits,
                     Bus_View::InsideWaits}) {
      d.tap(centre("air_campresan_01k.png"));
      waitThenPause(next);
    }
  }
  void goInside() {
    d.tap(centre(innerNext()));
    waitForStep(Bus_View::TrashWaits);
  }
  void trash() {
    for (int k = 1; k <= Bus_View::kTrashCount; ++k)
      dragTo(centre("obj_0" + std::to_string(k) + "k.png"), centre("dust_bin_back1k.png"));
    d.seconds(3.1f);  // the web brush comes in
  }
  // Interior stage k (0 to 3, as in Bus_View::kWipes): once its tool has come in, picks it and
  // rubs its head onto each patch in turn until the patch fires (leaves for (2000, 2000)) or, for
  // the last one, until the stage ends. Returns the moves per patch.
  std::vector<int> wipe(size_t k) {
    if (k > 0) d.seconds(3.1f);  // the stage's tool comes in
    const common::ToolRow& tool = Bus_View::kWipes[k].tool;  // held at waits + 1, done at + 2
    std::vector<Node*> patches;
    std::vector<Vec2> homes;
    for (const std::string& name : kWipeStages[k].patches) {
      patches.push_back(image(name));
      homes.push_back(patches.back()->getPosition());
    }
    std::vector<int> moves;
    d.touchBegan(centre(kWipeStages[k].tool));
    for (size_t i = 0; i < patches.size(); ++i) {
      const bool last = i + 1 == patches.size();
      Node* patch = patches[i];
      moves.push_back(rubUntil(homes[i] - tool.headOffset, [&] {
        return last ? step() == tool.waits + 2 : patch->getPosition() == Vec2(2000, 2000);
      }, 2000));
    }
    d.touchEnded({500, 400});
    if (k == 3) waitForStep(Bus_View::TearWaits);
    return moves;
  }
  void wipeInterior() {
    for (size_t k = 0; k < 4; ++k) wipe(k);
  }
  void seat() {
    d.tap(centre("seat_cut_bgk.png"));
    d.seconds(2.1f);
    dragTo(centre("seat_popup_soik.png"), Bus_View::kStitchTargetAt);
    for (int stitch : {Bus_View::Stitch1Waits, Bus_View::Stitch2Waits, Bus_View::Stitch3Waits,
                       Bus_View::Stitch4Waits, Bus_View::Stitch5Waits}) {
      waitThenPause(stitch);
      d.tap(centre("seat_popup_soik.png"));
    }
    EXPECT_EQ(step(), Bus_View::SeatMended);
  }
  void goOutside() {
    d.seconds(4.8f);  // the inner Next button shows
    d.tap(centre(innerNext()));
    waitForStep(Bus_View::FuelFlapWaits);
  }
  void openFuel() {
    d.tap(centre("bus_fule_close_bgk.png"));
    d.seconds(1.1f);
    d.tap(centre("bus_fule_closek.png"));
    d.seconds(2.1f);  // the pipe is home
  }
  // Takes the pipe, holds the nozzle on the inlet while the gauge climbs, and moves once more.
  void fill() {
    d.touchBegan(fuelPipe());
    d.touchMoved(kOnInlet);
    d.seconds(8.6f);
    d.touchMoved(kOnInlet);
    d.touchEnded(kOnInlet);
  }

  // Everything up to the given waiting step.
  void playTo(Bus_View::Step waiting) {
    pourSoap();
    dipSponge();
    foam();
    rinse();
    if (waiting == Bus_View::BallWaits) return;
    window();
    tyre();
    if (waiting == Bus_View::InsideWaits) return;
    goInside();
    trash();
    if (waiting == Bus_View::WebBrushWaits) return;
    wipeInterior();
    if (waiting == Bus_View::TearWaits) return;
    seat();
    goOutside();
  }
};

}  // namespace bustest
