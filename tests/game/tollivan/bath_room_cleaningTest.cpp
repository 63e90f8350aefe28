// The Tollivan bathroom played through the engine's test driver, area by area as a child would.
#include <gtest/gtest.h>

#include <string>

#include "base/globals.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "game/common/StageEnds.h"
#include "shell/level_screen.h"
#include "game/tollivan/BathroomPlay.h"
#include "tollivan/bath_room_cleaning.h"

namespace {

using engine::Node;
using engine::Vec2;
using playtest::ActivityPlay;
using B = bath_room_cleaning;
using namespace bathtest;

// The shared play fixture, with the bathroom's stages (BathroomPlay, which the benchmark plays
// too).
struct BathroomTest : ActivityPlay<B> {
  bathtest::BathroomPlay play{d};

  void openAsBoardFour() {
    Which_Game = 3;  // the world map's choice
    openFrom<level_screen>("popup_4.png");
  }
  void tapAndWait(Vec2 at, float seconds) { play.tapAndWait(at, seconds); }
  void dragAndWait(Vec2 from, Vec2 to, float seconds) { play.dragAndWait(from, to, seconds); }
  void rubEach(Vec2 tool, std::initializer_list<Vec2> points, int moves, float wait) {
    play.rubEach(tool, points, moves, wait);
  }
};

// Each stage ends on its tool going ("tool_fly_back.mp3") or the next one coming in
// ("panel_come.mp3"), on its sparkle ("coloring_selected.mp3"), or on its close-up opening or
// closing, timed from the touch that finished it.
const playtest::StageEnd kBathStageEnds[] = {
    {"shelf object 1", "sound", "\"coloring_selected.mp3\"", 0.5},
    {"shelf object 2", "sound", "\"coloring_selected.mp3\"", 0.5},
    {"shelf object 3", "sound", "\"coloring_selected.mp3\"", 0.5},
    {"shelf object 4", "sound", "\"coloring_selected.mp3\"", 0.5},
    {"shelf object 5", "sound", "\"coloring_selected.mp3\"", 0.5},
    {"shelf object 6", "sound", "\"coloring_selected.mp3\"", 0.5},
    {"shelf object 7", "sound", "\"coloring_selected.mp3\"", 0.5},
    {"tub open", "sound", "\"pop_up_open.mp3\"", 0.1},
    {"old plug out", "sound", "\"water_suck.mp3\"", 0.0},
    {"germs gone: the liquid in", "sound", "\"panel_come.mp3\"", 1.0},
    {"tub liquid poured: the plate out", "sound", "\"tool_fly_back.mp3\"", 4.0},
    {"tub liquid poured: the brush in", "sound", "\"panel_come.mp3\"", 5.0},
    {"tub scrubbed: the bar out", "sound", "\"tool_fly_back.mp3\"", 1.0},
    {"tub scrubbed: the tube in", "sound", "\"panel_come.mp3\"", 3.0},
    {"cracks filled: the plate out", "sound", "\"tool_fly_back.mp3\"", 4.2},
    {"cracks filled: the plug in", "sound", "\"panel_come.mp3\"", 5.0},
    {"plug seated", "sound", "\"coloring_selected.mp3\"", 0.0},
    {"plug seated: the pipe in", "sound", "\"panel_come.mp3\"", 1.0},
    {"tub filled", "sound", "\"coloring_selected.mp3\"", 0.0},
    {"tub closed", "sound", "\"close_popup_2.mp3\"", 2.5},
    {"basin open", "sound", "\"pop_up_open.mp3\"", 0.1},
    {"filter open", "sound", "\"pop_up_open.mp3\"", 0.1},
    {"filter open: the sponge in", "sound", "\"panel_come.mp3\"", 1.6},
    {"filter sponged: the remover in", "sound", "\"panel_come.mp3\"", 3.0},
    {"holes cleared: the filter closes", "sound", "\"close_popup_2.mp3\"", 3.0},
    {"handle off: the oil in", "sound", "\"panel_come.mp3\"", 1.0},
    {"tap oiled", "sound", "\"coloring_selected.mp3\"", 6.2},
    {"tap oiled: the plate out", "sound", "\"tool_fly_back.mp3\"", 7.0},
    {"handle back", "sound", "\"coloring_selected.mp3\"", 0.5},
    {"handle back: the liquid in", "sound", "\"panel_come.mp3\"", 1.2},
    {"basin liquid poured: the plate out", "sound", "\"tool_fly_back.mp3\"", 4.0},
    {"basin liquid poured: the brush in", "sound", "\"panel_come.mp3\"", 5.0},
    {"basin scrubbed: the bar out", "sound", "\"tool_fly_back.mp3\"", 1.0},
    {"basin scrubbed: the basin closes", "sound", "\"close_popup_2.mp3\"", 4.1},
    {"basin closed: the sweeper in", "sound", "\"panel_come.mp3\"", 6.6},
    {"swept: the bar out", "sound", "\"tool_fly_back.mp3\"", 1.0},
    {"swept: the floor liquid in", "sound", "\"panel_come.mp3\"", 3.0},
    {"floor liquid poured: the plate out", "sound", "\"tool_fly_back.mp3\"", 5.5},
    {"floor liquid poured: the mop in", "sound", "\"panel_come.mp3\"", 6.5},
    {"mopped: the bar out", "sound", "\"tool_fly_back.mp3\"", 1.0},
    {"the finish", "sound", "\"Claping.mp3\"", 2.5},
};

TEST_F(BathroomTest, PlayedFromBoardFourToNextAndTheLoadingScreen) {
  openAsBoardFour();
  ASSERT_EQ(d.sceneClass(), "bath_room_cleaning");
  EXPECT_EQ(Which_Level_Tollivan, 4);
  EXPECT_EQ(d.count("scene", "replace bath_room_cleaning transition"), 0u);
  const size_t missingBefore = engine::AssetCatalogue::instance().missing().size();
  d.clearEvents();

  play.shelf();
  EXPECT_EQ(view()->shelfCount(), 8);
  EXPECT_EQ(view()->shelfState(), B::ShelfBusy);
  EXPECT_EQ(view()->tubState(), B::TubWaits);
  play.openTub();
  EXPECT_EQ(view()->tubState(), B::LiquidWaits);
  EXPECT_EQ(countSound("germs_out_1.mp3") + countSound("germs_out_2.mp3") +
                countSound("germs_out_3.mp3") + countSound("germs_out_4.mp3"),
            4u);
  play.pourTubLiquid();
  EXPECT_EQ(view()->tubState(), B::BrushWaits);
  play.scrubTub();
  EXPECT_EQ(view()->tubState(), B::TubeWaits);
  play.fillCracks();
  EXPECT_EQ(view()->tubState(), B::NewPlugWaits);
  play.seatPlug();
  EXPECT_EQ(view()->tubState(), B::PipeWaits);
  play.fillTub();
  EXPECT_EQ(view()->tubState(), B::TubDone);
  EXPECT_EQ(view()->basinState(), B::BasinWaits);
  EXPECT_EQ(view()->cleanWater()->getScale(), 0.0f);  // shrunk into the room tub

  play.openFilter();
  EXPECT_EQ(view()->basinState(), B::SpongeWaits);
  play.sponge();
  EXPECT_EQ(view()->basinState(), B::RemoverWaits);
  play.holes();
  EXPECT_EQ(view()->basinState(), B::BasinDone);
  EXPECT_EQ(view()->tapState(), B::HandleWaits);
  play.oil();
  EXPECT_EQ(view()->tapState(), B::TapLiquidWaits);
  play.pourTapLiquid();
  EXPECT_EQ(view()->tapState(), B::TapBrushWaits);
  play.scrubBasin();
  EXPECT_EQ(view()->tapState(), B::TapDone);
  EXPECT_EQ(view()->floorState(), B::SweeperWaits);

  play.sweep();
  EXPECT_EQ(view()->floorState(), B::FloorLiquidWaits);
  play.pourFloorLiquid();
  EXPECT_EQ(view()->floorState(), B::MopWaits);
  const engine::RefPtr<Node> next = view()->topBar().next();  // outlives the scene
  play.mopFloor(2.4f);
  EXPECT_EQ(view()->floorState(), B::FloorDone);
  EXPECT_FALSE(next->isVisible());
  d.seconds(0.2f);  // 2.5 s after the mop's end
  EXPECT_TRUE(next->isVisible());
  EXPECT_EQ(particles("effect_juqing01_star01.plist").size(), 1u);
  EXPECT_EQ(countSound("Claping.mp3"), 1u);
  EXPECT_EQ(countSound("cheer.mp3"), 1u);
  EXPECT_EQ(engine::AssetCatalogue::instance().missing().size(), missingBefore);
  playtest::expectStageEnds(d, kBathStageEnds);
  // The shelf tidied, the tub full of clean water, the basin clean, the close-ups shut (the germs
  // only shrank away).
  playtest::expectEndPicture(
      d, {"plate_object_1.png", "plate_object_2.png", "plate_object_3.png", "plate_object_4.png",
          "plate_object_5.png", "plate_object_6.png", "plate_object_7.png", "basin_clean.png",
          "bath_tub_clean_water.png", "Next_Button.png"},
      {"floore_object_1.png", "floore_object_4.png", "floore_object_7.png", "plate_shadow_1.png",
       "plate_shadow_4.png", "plate_shadow_7.png", "basin_dirty.png", "bath_tub_dirty_water.png",
       "black_bg.png", "redRing.png", "Handpuppy.png"});
}

TEST_F(BathroomTest, BuildsItsNodesAtOnce) {
  open();
  EXPECT_GE(d.all([](Node*) { return true; }).size(), 125u);
  // The first hint stands where it was made for 0.1 s, then runs from the tool plate.
  EXPECT_TRUE(near(image("Handpuppy.png")->getPosition(), {768.0f, 132.0f}));
  d.seconds(0.15f);
  EXPECT_TRUE(near(image("Handpuppy.png")->getPosition(), {756.28f, 129.60f}, 20.0f));
}

// The clean water grows by 0.01 a move in single precision: 90 moves leave it under 0.9, the 91st
// fills the tub and the bar jumps to 100.
TEST_F(BathroomTest, TheTubFillsOnTheNinetyFirstMove) {
  open();
  play.shelf();
  play.openTub();
  play.pourTubLiquid();
  play.scrubTub();
  play.fillCracks();
  play.seatPlug();
  d.touchBegan(kPipeThumb);
  rubAt(kShowerAt, 90);
  EXPECT_EQ(view()->tubState(), B::PipeHeld);
  EXPECT_LT(view()->cleanWater()->getScale(), 0.9f);
  EXPECT_FLOAT_EQ(view()->bar()->getPercentage(), 90.0f);
  d.touchMoved(kShowerAt + Vec2(0, 2));
  EXPECT_EQ(view()->tubState(), B::TubDone);
  EXPECT_EQ(view()->bar()->getPercentage(), 100.0f);
  // The shower's tip held off the tub fills nothing; the pipe keeps to its box.
  d.touchEnded(kShowerAt);
  d.seconds(0.1f);
  EXPECT_EQ(view()->basinState(), B::BasinWaits);
}

TEST_F(BathroomTest, TheShowerPipeKeepsToItsBox) {
  open();
  play.shelf();
  play.openTub();
  play.pourTubLiquid();
  play.scrubTub();
  play.fillCracks();
  play.seatPlug();
  Node* pipe = image("pipe_use.png");
  d.touchBegan(kPipeThumb);
  struct Case {
    Vec2 touch, at;
  } cases[] = {{{700, 500}, {700, 458}}, {{700, 100}, {700, 158}}, {{500, 300}, {630, 300}}};
  for (const Case& c : cases) {
    d.touchMoved(c.touch);
    EXPECT_TRUE(near(pipe->getPosition(), c.at)) << c.touch.x << "," << c.touch.y;
  }
}

// Steps that close on their last item write the next waiting state with the same delay as the
// item's own return: the later write stands.
TEST_F(BathroomTest, SameFrameCallbacksEndOnTheClosingsValue) {
  open();
  for (int i = 0; i < 6; ++i) dragAndWait(B::kFloorThingAt[i], B::kShelfAt[i], 1.1f);
  dragTo(B::kFloorThingAt[6], B::kShelfAt[6]);
  d.seconds(1.05f);
  EXPECT_EQ(view()->shelfState(), B::ShelfBusy);  // for good
  d.seconds(0.6f);
  play.openTub();
  play.pourTubLiquid(2);
  dragTo(kLiquidThumb, B::kTubPatchAt[2]);
  EXPECT_EQ(view()->tubState(), B::LiquidPouring);
  d.seconds(3.05f);
  EXPECT_EQ(view()->tubState(), B::BrushWaits);
  d.seconds(3.2f);
  play.scrubTub();
  dragAndWait(kTubeThumb, B::kCrackAt[0] - B::kTubeTip, 2.2f);
  dragTo(kTubeThumb, B::kCrackAt[1] - B::kTubeTip);
  d.seconds(1.95f);
  EXPECT_EQ(view()->tubState(), B::NewPlugWaits);
  d.seconds(4.3f);
  play.seatPlug();
  play.fillTub();
  play.openFilter();
  play.sponge();
  play.holes();
  play.oil();
  play.pourTapLiquid(3);
  dragTo(kLiquidThumb, B::kBasinSpotAt[3]);
  d.seconds(3.05f);
  EXPECT_EQ(view()->tapState(), B::TapBrushWaits);
  d.seconds(3.2f);
  play.scrubBasin();
  play.sweep();
  play.pourFloorLiquid(1);
  dragTo(kFloorLiquidThumb, play.floorPour(1));
  d.seconds(5.05f);
  EXPECT_EQ(view()->floorState(), B::MopWaits);
}

// The sweeper's and the mop's ends stop "brush.mp3" as the brush's end does, so that no paused
// loop is left for the go-home No to wake.
TEST_F(BathroomTest, TheSweeperAndTheMopEndsLeaveNoBrushLoop) {
  open();
  play.shelf();
  play.tub();
  play.basinAndTap();
  d.clearEvents();
  play.sweep();
  EXPECT_TRUE(liveLoops().empty());
  play.pourFloorLiquid();
  d.clearEvents();
  play.mopFloor();
  EXPECT_TRUE(liveLoops().empty());
  EXPECT_GE(d.count("sound", "stop"), 1u);
}

// With the remover picked before the sponge's lock clear, the basin's hand-over state comes with
// the lock free: a tap on the pipe spot opens nothing, and the tap area follows 3 s on.
TEST_F(BathroomTest, TheHandOverStateTakesNoTapOnThePipeSpot) {
  open();
  play.shelf();
  play.tub();
  play.openFilter();
  rubEach(kSpongeThumb, {B::kFilterPatchAt[0], B::kFilterPatchAt[1], B::kFilterPatchAt[2]}, 245,
          4.05f);
  d.touchBegan(kRemoverThumb);  // in place, and the sponge's lock clear still to come
  EXPECT_TRUE(view()->touchLocked());
  d.seconds(0.1f);  // the sponge's lock clear falls while the remover is held
  for (Vec2 hole : B::kFilterHoleAt) rubAt(hole - B::kRemoverTip, 245);
  d.touchEnded(B::kFilterHoleAt[3] - B::kRemoverTip);
  ASSERT_EQ(view()->basinState(), B::HolesDone);
  ASSERT_FALSE(view()->touchLocked());
  const size_t opens = countSound("pop_up_open.mp3");
  d.tap(kPipeSpot);
  EXPECT_EQ(view()->basinState(), B::HolesDone);
  EXPECT_FALSE(view()->touchLocked());
  d.seconds(0.2f);
  EXPECT_EQ(countSound("pop_up_open.mp3"), opens);
  d.seconds(3.0f);
  EXPECT_EQ(view()->basinState(), B::BasinDone);
  EXPECT_EQ(view()->tapState(), B::HandleWaits);
}

// A shelf thing dropped off its shadow goes home with the first hint only while nothing is placed;
// a touch during the lock answers only on the top bar.
TEST_F(BathroomTest, ShelfReleasesAndTheLock) {
  open();
  const Vec2 away{600.0f, 600.0f};
  dragAndWait(B::kFloorThingAt[0], away, 0.7f);
  EXPECT_EQ(view()->shelfState(), B::ShelfOpen);
  EXPECT_EQ(countSound("return_tool.mp3"), 1u);
  EXPECT_TRUE(near(image("floore_object_1.png")->getPosition(), {832.90f, 136.80f}));
  EXPECT_TRUE(image("Handpuppy.png")->isVisible());
  dragTo(B::kFloorThingAt[1], B::kShelfAt[1]);
  d.tap(B::kFloorThingAt[2]);  // placed: 0.6 s of lock, 1 s of a busy shelf
  EXPECT_EQ(view()->shelfCount(), 1);
  EXPECT_EQ(view()->shelfState(), B::ShelfBusy);
  EXPECT_EQ(countSound("button_touch.mp3"), 2u);  // the two picks
  d.tap(B::kMore);
  EXPECT_EQ(countSound("button_touch.mp3"), 3u);
  d.seconds(1.1f);
  d.touchBegan(B::kFloorThingAt[2]);
  d.touchEnded(B::kFloorThingAt[2]);
  d.seconds(0.7f);
  EXPECT_FALSE(image("Handpuppy.png")->isVisible());  // a thing is placed: no first hint
}

// A pending touch_manage moves to the latest delay: the seventh placement's 0.6 s gives way to the
// shelf closing's 1.6 s, a germ's 0.4 s to the fourth germ's 2.1 s.
TEST_F(BathroomTest, TheLastSchedulingOfTheLockClearWins) {
  open();
  for (int i = 0; i < 6; ++i) dragAndWait(B::kFloorThingAt[i], B::kShelfAt[i], 1.1f);
  dragTo(B::kFloorThingAt[6], B::kShelfAt[6]);
  d.seconds(1.5f);
  EXPECT_TRUE(view()->touchLocked());
  d.seconds(0.15f);
  EXPECT_FALSE(view()->touchLocked());
  tapAndWait(B::kRoomTubAt, 1.3f);
  tapAndWait(B::kOldPlugAt, 0.1f);
  for (int i = 1; i <= 4; ++i) tapAndWait(centre(image("grrm_" + std::to_string(i) + ".png")), 0.45f);
  EXPECT_TRUE(view()->touchLocked());
  d.seconds(1.7f);
  EXPECT_FALSE(view()->touchLocked());
}

}  // namespace
