// The garden played through the engine's test driver, phase by phase as a child would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/globals.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "game/common/StageEnds.h"
#include "shell/Loading_ADHome.h"
#include "shell/level_screen.h"
#include "tollivan/garden_view.h"

namespace {

using engine::Node;
using engine::Vec2;
using playtest::ActivityPlay;
using G = garden_view;

// Plays the garden by touch in the order a child must follow: rubbish, stones and pits, roller,
// furrows, sowing and watering, planting, fence. Progress is read from four states, stone, roller,
// seed and plant, and finishing one phase opens the next, so a helper works only after those
// before it have run. The waits after a touch cover the glide or fade it starts, and the last item
// of a phase waits longer because the next tool has to come in. The tests below either play
// straight through or stop a helper short to look at a single moment.
struct TollivanGardenTest : ActivityPlay<G> {
  void openAsBoardSix() {
    Which_Game = 3;
    openFrom<level_screen>("popup_6.png");
  }
  // Finds the pit by its place, since the pits share one image name.
  Node* pit(int k) const { return imageAt("garden_hole.png", G::kPitAt[k]); }

  // ---- the phases ----
  void garbage() {
    d.seconds(0.1f);
    // The fourteenth piece waits 4.2 s instead of 1.1 s because the trowel starts coming in 3 s
    // after it is binned.
    for (int k = 0; k < 14; ++k) dragAndWait(G::kGarbageAt[k], G::kBinAt, k < 13 ? 1.1f : 4.2f);
    // A failed ASSERT in a helper returns from that helper alone. The calling test goes on to its
    // next phase, so the first failure reported is the one to read.
    ASSERT_EQ(view()->stoneState(), G::TrowelWaits);
  }
  // A count of 4 leaves the fifth stone to the caller. The long wait hangs on the index, not on
  // the count, so such a call takes just the short waits.
  void loosenStones(int count = 5) {
    for (int k = 0; k < count; ++k)
      dragAndWait(G::kTrowelThumbAt, G::kStoneAt[k], k < 4 ? 2.1f : 4.7f);
  }
  // Loosened stones are picked up 80 to the left of the points where the trowel worked on them.
  void loadStones(int count = 5) {
    for (int k = 0; k < count; ++k)
      dragAndWait(G::kStoneAt[k] - Vec2(80.0f, 0.0f), G::kTrolleyAt, k < 4 ? 1.1f : 4.7f);
  }
  // A pit takes two drags: the empty shovel to the scoop point, then the loaded one from where it
  // stands to the pit. The 1.4 s between them lets the loaded shovel get there.
  void fillPits(int count = 5) {
    for (int k = 0; k < count; ++k) {
      dragAndWait(G::kShovelThumbAt, G::kScoopPoint, 1.4f);
      dragAndWait(G::kLoadedShovelAt, G::kPitAt[k], k < 4 ? 1.1f : 4.7f);
    }
  }
  void stones() {
    loosenStones();
    ASSERT_EQ(view()->stoneState(), G::StoneWaits);
    loadStones();
    ASSERT_EQ(view()->stoneState(), G::ShovelWaits);
    fillPits();
    ASSERT_EQ(view()->stoneState(), G::PitsDone);
    // The fifth pit moves two states: the stones' own comes to its end and the roller's opens.
    ASSERT_EQ(view()->rollerState(), G::RollerWaits);
  }
  // One touch rolls the five pits without letting go, as a release would send the roller home. The
  // finger is held off by the tip's offset so that the tip lies on the pit, and a pit is finished
  // once its opacity reaches 0.
  void roll() {
    d.touchBegan(G::kRollerAt);
    for (int k = 0; k < 5; ++k)
      rubUntil(G::kPitAt[k] - G::kRollerTip, [&] { return pit(k)->getOpacity() == 0; }, 300);
    d.touchEnded(G::kPitAt[4]);
    // Long enough for the roller to leave at 1.5 s and the fork to come in at 2.5 s.
    d.seconds(3.7f);
    ASSERT_EQ(view()->rollerState(), G::ForkWaits1);
  }
  // The fork to furrow j's start, then right along its rail.
  void furrow(int j, float wait) {
    const G::Furrow& f = G::kFurrows[j];
    d.touchBegan(G::kForkThumbAt);
    d.touchMoved(f.entry[0] - G::kForkTip);
    // Starts past the 93.75 mark of furrows 2 and 3 and may run to 1000, beyond both end marks,
    // 880 and 933.75. The state leaving `drawing` ends the loop earlier.
    for (float x = 100.0f; x <= 1000.0f && view()->rollerState() == f.drawing; x += 20.0f)
      d.touchMoved({x, f.railStart.y});
    d.touchEnded({1000.0f, f.railStart.y});
    d.seconds(wait);
  }
  void furrows() {
    furrow(0, 1.2f);
    furrow(1, 1.2f);
    // The third furrow waits longer because the seed bag comes in 2 s after it.
    furrow(2, 3.2f);
    ASSERT_EQ(view()->rollerState(), G::FurrowsDone);
    ASSERT_EQ(view()->seedState(), G::SeedBagWaits);
  }
  // Sows the spots from `from` up to but not including `to`. The caller must already hold the bag
  // and must end the touch itself.
  void sowSpots(int from, int to) {
    for (int i = from; i < to; ++i) d.touchMoved(G::kSeedSpots[i] - G::kSeedTip);
  }
  void sowAndWater() {
    d.touchBegan(G::kSeedBagThumbAt);
    sowSpots(0, 21);
    d.touchEnded(G::kSeedSpots[20]);
    d.seconds(3.7f);
    ASSERT_EQ(view()->seedState(), G::Sprinkler1Waits);
    // The second sprinkler comes in 2 s after the first is placed, so this wait is the longer of
    // the two.
    dragAndWait(G::kSprinklerThumbAt, G::kSprinklerAt[0], 3.2f);
    dragAndWait(G::kSprinklerThumbAt, G::kSprinklerAt[1], 1.7f);
    ASSERT_EQ(view()->seedState(), G::Handle1Waits);
    tapAndWait(G::kHandleAt[0], 1.2f);
    // The second handle starts the time-lapse; the planting trowel comes in 10.6 s after this tap.
    tapAndWait(G::kHandleAt[1], 11.8f);
    // The seed state still reads TimeLapse once the lapse is over; it is the plant state that
    // shows the game has moved on.
    ASSERT_EQ(view()->seedState(), G::TimeLapse);
    ASSERT_EQ(view()->plantState(), G::PlantTrowelWaits);
  }
  void plantAll(int count = 4) {
    for (int k = 0; k < count; ++k) {
      // Digging comes first, and the plant arrives 3.5 s later, to be dragged to the same hole.
      dragAndWait({911.324f, 235.2f}, G::kPlantHoleAt[k], 4.7f);
      dragAndWait(G::kPlantArrivesAt, G::kPlantHoleAt[k], 2.1f);
    }
  }
  void mendFence() {
    tapAndWait(G::kBrokenPartAt[0], 0.5f);
    tapAndWait(G::kBrokenPartAt[1], 1.7f);
    dragAndWait(G::kNewPieceAt, G::kPiecePoint[0], 1.7f);
    // No wait here, so that the caller can time the finish from this very touch.
    dragTo(G::kNewPieceAt, G::kPiecePoint[1]);
  }
  // Stops with the fork waiting and no furrow drawn.
  void playToFurrows() {
    open();
    garbage();
    stones();
    roll();
  }
};

// Each stage ends on its tools going ("tool_fly_back.mp3") or the next ones coming in
// ("panel_come.mp3"), on its own sound, or on the clock stopping every sound, timed from the touch
// that finished it.
const playtest::StageEnd kGardenStageEnds[] = {
    {"garbage binned: the trowel in", "sound", "\"panel_come.mp3\"", 3.0},
    {"stones loosened: the trolley in", "sound", "\"panel_come.mp3\"", 3.5},
    {"stones loaded: the trolley out", "sound", "\"tool_fly_back.mp3\"", 1.5},
    {"pits filled: the shovel out", "sound", "\"tool_fly_back.mp3\"", 2.0},
    {"pits filled: the roller in", "sound", "\"panel_come.mp3\"", 3.5},
    {"pits rolled: the roller out", "sound", "\"tool_fly_back.mp3\"", 1.5},
    {"pits rolled: the fork in", "sound", "\"panel_come.mp3\"", 2.5},
    {"furrow 1", "sound", "\"brellan_particle.mp3\"", 0.0},
    {"furrow 2", "sound", "\"brellan_particle.mp3\"", 0.0},
    {"furrow 3", "sound", "\"brellan_particle.mp3\"", 0.0},
    {"furrows: the seed bag in", "sound", "\"panel_come.mp3\"", 2.0},
    {"sown: the bar out", "sound", "\"tool_fly_back.mp3\"", 1.0},
    {"sown: sprinkler 1 in", "sound", "\"panel_come.mp3\"", 2.5},
    {"sprinkler 1 placed", "sound", "\"panel_come.mp3\"", 0.0},
    {"sprinkler 2 in", "sound", "\"panel_come.mp3\"", 2.0},
    {"sprinkler 2 placed", "sound", "\"panel_come.mp3\"", 0.0},
    {"handle 1", "sound", "\"brellan_shower_farming.mp3\"", 0.0},
    {"handle 2: the clock in", "sound", "\"whoosh.mp3\"", 1.6},
    {"the clock out", "sound", "stop-all", 7.7},
    {"time-lapse over", "sound", "\"coloring_selected.mp3\"", 9.6},
    {"time-lapse: the trowel in", "sound", "\"panel_come.mp3\"", 10.6},
    {"hole 1 dug: plant 1 in", "sound", "\"panel_come.mp3\"", 3.5},
    {"plant 1 planted: the trowel in", "sound", "\"panel_come.mp3\"", 1.0},
    {"hole 2 dug: plant 2 in", "sound", "\"panel_come.mp3\"", 3.5},
    {"plant 2 planted: the trowel in", "sound", "\"panel_come.mp3\"", 1.0},
    {"hole 3 dug: plant 3 in", "sound", "\"panel_come.mp3\"", 3.5},
    {"plant 3 planted: the trowel in", "sound", "\"panel_come.mp3\"", 1.0},
    {"hole 4 dug: plant 4 in", "sound", "\"panel_come.mp3\"", 3.5},
    {"plant 4 planted", "sound", "\"Change_Sound.mp3\"", 0.2},
    {"broken parts off: fence piece 1 in", "sound", "\"panel_come.mp3\"", 0.5},
    {"fence piece 1 placed", "sound", "\"Change_Sound.mp3\"", 0.0},
    {"fence piece 2 in", "sound", "\"panel_come.mp3\"", 0.5},
    {"fence mended, the finish", "sound", "\"Claping.mp3\"", 0.5},
};

TEST_F(TollivanGardenTest, PlayedFromBoardSixToTheFinishBurst) {
  openAsBoardSix();
  ASSERT_EQ(d.sceneClass(), "garden_view");
  // The catalogue is shared by the whole program, so the test compares its count with the one
  // before play instead of expecting zero.
  const size_t missingBefore = engine::AssetCatalogue::instance().missing().size();
  // Sounds from the opening are dropped, so the stage table is matched against play alone.
  d.clearEvents();
  garbage();
  stones();
  roll();
  furrows();
  sowAndWater();
  plantAll();
  ASSERT_EQ(view()->plantState(), G::BrokenPart1Waits);
  mendFence();
  EXPECT_EQ(view()->plantState(), G::FenceMended);
  // The burst is due 0.5 s after the last piece: absent at 0.45 s, there at 0.55 s.
  d.seconds(0.45f);
  EXPECT_EQ(particles("effect_juqing01_star01.plist").size(), 0u);
  d.seconds(0.1f);
  EXPECT_EQ(particles("effect_juqing01_star01.plist").size(), 1u);
  EXPECT_EQ(countSound("Claping.mp3"), 1u);
  EXPECT_EQ(view()->topBar().next(), nullptr);  // the world's last: no Next
  EXPECT_EQ(engine::AssetCatalogue::instance().missing().size(), missingBefore);
  d.seconds(3.0f);
  playtest::expectStageEnds(d, kGardenStageEnds);
  // The mended fence and the four plants in a clean garden.
  playtest::expectEndPicture(
      d, {"damage_fence.png", "add_fence_1.png", "add_fence_2.png", "plant_1.png", "plant_2_1.png",
          "plant_3_1.png", "plant_4_1.png", "garden_grass.png"},
      {"broken_fence_1.png", "broken_fence_2.png", "GV_garbage_1.png", "GV_garbage_7.png",
       "GV_garbage_14.png", "redRing.png", "white_ring.png", "garden_hole.png", "showel_clay.png",
       "after_roller_clay.png", "soil_seed.png", "soil_hole.png", "black_bg.png", "sprinkler_1.png",
       "sprinkler_2.png", "handle.png", "trowel_use.png", "Handpuppy.png"});
  d.tap(G::kHome);  // still answers
  EXPECT_NE(d.findByClass("Exit_PopUp_Ad_ViewHome"), nullptr);
  // The director and `open_check` outlive this test, so both are put back for the next one.
  engine::Director::instance().resume();
  open_check = 0;
}

TEST_F(TollivanGardenTest, TheToysNextOpensTheGardenThroughTheLoadingScreen) {
  // These two globals tell the loading screen which scene to open.
  Which_Game = 3;
  Which_Level_Tollivan = 6;
  shelltest::run(Loading_ADHome::createScene());
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "garden_view"; }, 10.0f));
}

// Furrow 1's mark starts at 0 and ends on its 45th step (x 880); furrows 2 and 3 start at 93.75
// and end on their 43rd (x 933.75).
TEST_F(TollivanGardenTest, ForkRailsEndFurrowOneOnItsFortyFifthStepAndTheOthersOnTheirFortyThird) {
  playToFurrows();
  struct Case {
    int j;
    float first;  // the mark before the entry's step
    int steps;
    float doneAt;
  };
  for (const Case c : {Case{0, 0.0f, 45, 880.0f}, Case{1, 93.75f, 43, 933.75f},
                       Case{2, 93.75f, 43, 933.75f}}) {
    const G::Furrow& f = G::kFurrows[c.j];
    d.touchBegan(G::kForkThumbAt);
    d.touchMoved(f.entry[0] - G::kForkTip);  // the start: a step only while the mark is below it
    ASSERT_EQ(view()->rollerState(), f.drawing) << c.j;
    // Furrow 1's mark starts at 0, so the entry move has already drawn its first step and the
    // count begins at 1. For the others the entry lies below 93.75 and draws nothing.
    int n = c.first == 0.0f ? 1 : 0;
    // Stops one step short of the end. For furrow 2 that is 42 moves, from 93.75 to 913.75, which
    // leaves the 43rd for x 933.75.
    for (; n < c.steps - 1; ++n) d.touchMoved({c.first + 20.0f * float(n), f.railStart.y});
    d.touchMoved({c.doneAt - 1.0f, f.railStart.y});  // short of the mark: no step
    EXPECT_EQ(view()->rollerState(), f.drawing) << c.j;
    // `f.doneAt` is a percentage of the furrow, while `c.doneAt` is an x position.
    EXPECT_LT(view()->furrowPercent(c.j), f.doneAt) << c.j;
    d.touchMoved({c.doneAt, f.railStart.y});
    EXPECT_EQ(view()->rollerState(), c.j < 2 ? G::kFurrows[c.j + 1].waits : int(G::FurrowsDone)) << c.j;
    // Finishing sets the figure to a full 100, whatever the last step had brought it to.
    EXPECT_EQ(view()->furrowPercent(c.j), 100.0f) << c.j;
    d.touchEnded({c.doneAt, f.railStart.y});
    d.seconds(3.2f);
  }
}

TEST_F(TollivanGardenTest, TwentySownSpotsNeverEndTheSowingTheTwentyFirstDoes) {
  playToFurrows();
  furrows();
  d.touchBegan(G::kSeedBagThumbAt);
  sowSpots(0, 20);
  sowSpots(0, 20);  // sown spots never add again
  // A spot is worth 100/21, about 4.762, so twenty make 95.238. Had the second pass counted, the
  // bar would have gone beyond that.
  EXPECT_NEAR(view()->barPercent(), 95.238f, 0.001f);
  EXPECT_EQ(view()->seedState(), G::Sowing);
  d.touchEnded(G::kSeedSpots[19]);
  // Letting go early hands the bag back but keeps the sown spots, so the next pick needs just the
  // one left.
  EXPECT_EQ(view()->seedState(), G::SeedBagWaits);
  d.seconds(0.7f);
  d.touchBegan(G::kSeedBagThumbAt);
  sowSpots(20, 21);
  EXPECT_EQ(view()->seedState(), G::Sprinkler1Waits);
  d.touchEnded(G::kSeedSpots[20]);
  d.seconds(1.55f);  // the bar goes down and out, as at the roller's end
  EXPECT_TRUE(near(image("progress_bar.png")->getPosition(), {-100.0f, 451.2f}));
  EXPECT_EQ(view()->barPercent(), 0.0f);
}

// The fifth stone, the fifth load, the fifth pit and the fourth plant each start a second write
// after the item's own: falling due in one frame, the later one stands.
TEST_F(TollivanGardenTest, SameFrameWritesEndOnTheLaterValue) {
  open();
  garbage();
  // Four by the helper and the fifth by hand, so that the state is read soon after both writes
  // fall due instead of after the long wait.
  loosenStones(4);
  dragTo(G::kTrowelThumbAt, G::kStoneAt[4]);
  d.seconds(1.55f);
  EXPECT_EQ(view()->stoneState(), G::StoneWaits);
  // With the 1.55 s above this makes 4.75 s, about the helper's own wait after a fifth stone.
  d.seconds(3.2f);
  loadStones(4);
  dragTo(G::kStoneAt[4] - Vec2(80.0f, 0.0f), G::kTrolleyAt);
  d.seconds(0.75f);
  EXPECT_EQ(view()->stoneState(), G::ShovelWaits);
  d.seconds(4.0f);
  fillPits(4);
  dragAndWait(G::kShovelThumbAt, G::kScoopPoint, 1.4f);
  dragTo(G::kLoadedShovelAt, G::kPitAt[4]);
  EXPECT_EQ(view()->rollerState(), G::RollerWaits);  // open at once
  d.seconds(0.75f);
  EXPECT_EQ(view()->stoneState(), G::PitsDone);
  d.seconds(4.0f);
  roll();
  furrows();
  sowAndWater();
  plantAll(3);
  dragAndWait({911.324f, 235.2f}, G::kPlantHoleAt[3], 4.7f);
  dragTo(G::kPlantArrivesAt, G::kPlantHoleAt[3]);
  // Planted stands from the drop until the delayed writes, which open the fence within the next
  // 2.05 s.
  EXPECT_EQ(view()->plantState(), G::Planted);
  d.seconds(2.05f);
  EXPECT_EQ(view()->plantState(), G::BrokenPart1Waits);
}

// The trowel digs the holes in their turn: over a later hole it digs nothing, over the next one it
// digs that one.
TEST_F(TollivanGardenTest, TheTrowelDigsTheHolesOnlyInTheirTurn) {
  playToFurrows();
  furrows();
  sowAndWater();
  d.touchBegan({911.324f, 235.2f});
  d.touchMoved(G::kPlantHoleAt[1]);
  EXPECT_EQ(view()->plantState(), G::Digging);
  EXPECT_FALSE(imageAt("soil_hole.png", G::kPlantHoleAt[1])->isVisible());
  // Still the same touch: passing over the wrong hole has not used up the trowel.
  d.touchMoved(G::kPlantHoleAt[0]);
  EXPECT_EQ(view()->plantState(), G::PlantWaits);
  EXPECT_TRUE(imageAt("soil_hole.png", G::kPlantHoleAt[0])->isVisible());
  EXPECT_FALSE(imageAt("soil_hole.png", G::kPlantHoleAt[1])->isVisible());
  d.touchEnded(G::kPlantHoleAt[0]);
}

// A roller let go over the pits stops its loop, then plays "return_tool.mp3"; its still picture
// shows again at once and both glide home together, where it waits again.
TEST_F(TollivanGardenTest, ALetGoRollerSwapsBackAndGlidesHomeBesideItsStillPicture) {
  open();
  garbage();
  stones();
  d.touchBegan(G::kRollerAt);
  d.touchMoved(G::kPitAt[0] - G::kRollerTip);
  // Cleared just before the release, so the first sound recorded is the release's own.
  d.clearEvents();
  d.touchEnded(G::kPitAt[0] - G::kRollerTip);
  EXPECT_EQ(view()->rollerState(), G::RollerWaits);
  std::vector<std::string> sounds;
  // Four letters are enough to tell a stop from a play.
  for (const engine::TraceEvent& e : d.events("sound")) sounds.push_back(e.text.substr(0, 4));
  ASSERT_GE(sounds.size(), 2u);
  EXPECT_EQ(sounds[0], "stop");
  EXPECT_NE(d.events("sound").at(1).text.find("return_tool.mp3"), std::string::npos);
  std::vector<Node*> pictures = images("roller_1.png"), rolling = images("roller_2.png");
  pictures.insert(pictures.end(), rolling.begin(), rolling.end());
  auto shown = [&] {
    return std::count_if(pictures.begin(), pictures.end(), [](Node* n) { return n->isVisible(); });
  };
  EXPECT_EQ(shown(), 1);
  d.seconds(0.6f);
  EXPECT_EQ(shown(), 1);
  // Hidden pictures are checked too: one left behind would show in the wrong place at the next
  // swap.
  for (Node* n : pictures) EXPECT_TRUE(near(n->getPosition(), {903.21f, 277.2f}));
}

// A fork let go before its furrow's start ends its loop, so the go-home No's resume-all brings
// back no forgotten loop.
TEST_F(TollivanGardenTest, AForkReleasedBeforeTheStartStopsItsLoop) {
  playToFurrows();
  d.touchBegan(G::kForkThumbAt);
  const int first = view()->forkLoopId();
  // The loop is created at the pick but held paused while no furrow is being drawn.
  EXPECT_EQ(engine::AudioEngine::getState(first), engine::AudioEngine::State::PAUSED);
  d.touchEnded(G::kForkThumbAt);
  EXPECT_EQ(view()->rollerState(), G::ForkWaits1);
  EXPECT_FALSE(engine::AudioEngine::isLoop(first));
  d.seconds(0.7f);
  d.touchBegan(G::kForkThumbAt);
  const int second = view()->forkLoopId();
  // A second pick starts a new loop under a new id, so a first one left unstopped could no longer
  // be reached through the view.
  EXPECT_NE(second, first);
  d.touchEnded(G::kForkThumbAt);
  engine::AudioEngine::resumeAll();  // what the go-home pop-up's No does
  EXPECT_FALSE(engine::AudioEngine::isLoop(first));
  EXPECT_FALSE(engine::AudioEngine::isLoop(second));
}

TEST_F(TollivanGardenTest, AReleasedPieceFliesHomeAndTheHintComesBackOnlyBeforeTheFirstBin) {
  open();
  d.seconds(0.7f);
  // This point is away from the bin, so the piece counts as let go.
  dragTo(G::kGarbageAt[0], {600.0f, 500.0f});
  EXPECT_EQ(countSound("return_tool.mp3"), 1u);
  {
    const std::vector<std::string> timers = d.pendingTimers(view());
    EXPECT_EQ(std::count(timers.begin(), timers.end(), "callhandpointer"), 1);
  }
  d.seconds(0.55f);
  EXPECT_EQ(image("GV_garbage_1.png")->getPosition(), Vec2(770.70f, 366.0f));
  EXPECT_EQ(image("GV_garbage_1.png")->getOpacity(), 255);
  d.seconds(0.1f);
  dragAndWait(G::kGarbageAt[1], G::kBinAt, 1.1f);
  // A binned piece reads 253 where one that flew home reads 255.
  EXPECT_EQ(image("GV_garbage_2.png")->getOpacity(), 253);
  dragTo(G::kGarbageAt[2], {600.0f, 500.0f});
  const std::vector<std::string> timers = d.pendingTimers(view());
  EXPECT_EQ(std::count(timers.begin(), timers.end(), "callhandpointer"), 0);
}

// Locked phases answer nothing.
TEST_F(TollivanGardenTest, LockedPhasesAnswerNothing) {
  open();
  d.seconds(0.7f);
  // One point from each of the later phases: stones, pits, roller, sprinkler handles and fence.
  for (Vec2 at : {G::kStoneAt[0], G::kPitAt[0], G::kRollerAt, G::kHandleAt[0], G::kBrokenPartAt[0]})
    d.tap(at);
  EXPECT_EQ(view()->stoneState(), G::kLocked);
  EXPECT_EQ(view()->rollerState(), G::kLocked);
  EXPECT_EQ(view()->seedState(), G::kLocked);
  EXPECT_EQ(view()->plantState(), G::kLocked);
  // A tap that got through would have taken this broken part off.
  EXPECT_TRUE(image("broken_fence_1.png")->isVisible());
}

}  // namespace
