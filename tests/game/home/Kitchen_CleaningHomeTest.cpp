// The wrecked kitchen played through the engine's test driver.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "base/globals.h"
#include "common/ShellLinks.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "game/common/StageEnds.h"
#include "game/shell/ShellTestKit.h"
#include "home/Kitchen_CleaningHome.h"
#include "shell/Level_ScreenHome.h"

namespace {

using K = Kitchen_CleaningHome;

// Plays the kitchen as a child would, stage by stage; each stage returns once the next can start.
struct HomeKitchenTest : playtest::ActivityPlay<K> {
  K* kitchen() const { return view(); }
  void drag(Vec2 from, Vec2 to, float thenWait) {
    dragTo(from, to);
    d.seconds(thenWait);
  }
  static constexpr Vec2 kLid{930.0f, 142.8f};

  void putOutFires() {
    for (int i = 0; i < 5; ++i) drag(K::kBucketHome, K::kFireRing[i], i < 4 ? 2.8f : 4.6f);
  }
  void binRubbish() {
    for (int k = 0; k < 10; ++k) drag(K::kWestHome[k], kLid, k < 9 ? 0.8f : 3.0f);
  }
  void loadTrolley() {
    for (int k = 0; k < 6; ++k) drag(K::kThingHome[k], K::kTrolleyDrop, k < 5 ? 1.1f : 2.6f);
  }
  void sprayDust() {
    for (int k = 0; k < 9; ++k)
      drag(K::kSprayHome, K::kFoamAt[k] - K::kNozzleOffset, k < 8 ? 2.5f : 4.1f);
  }
  // Rubs each patch with the held tool until it is finished (its rotation mark turns 1).
  void rubAll(std::span<engine::Sprite* const> patches, std::span<const Vec2> at) {
    for (size_t k = 0; k < at.size(); ++k)
      rubUntil(at[k], [&] { return patches[k + 1]->getRotation() == 1.0f; }, 200);
  }
  void spongeAndTowel() {
    d.touchBegan(K::kSpongeHome);
    rubAll(kitchen()->Foam_Patch, K::kFoamAt);
    d.touchEnded({500, 400});
    d.seconds(2.9f);
    d.touchBegan(K::kTowelHome + Vec2(0, 10));
    rubAll(kitchen()->Dirt_Patch, K::kDirtAt);
    d.touchEnded({500, 400});
    d.seconds(1.9f);
  }
  static constexpr Vec2 kBowlDrop{499.4f, 378.0f};
  void burnerIngredients() {
    d.tap(kitchen()->Dirty_Burner->getPosition());
    d.seconds(1.4f);
    drag({890.6f, 76.8f}, kBowlDrop, 1.4f);   // grate 1
    drag({890.6f, 76.8f}, kBowlDrop, 1.4f);   // grate 2
    drag({925.7f, 126.0f}, kBowlDrop, 4.6f);  // the jug
    drag({923.0f, 66.0f}, kBowlDrop, 0.6f);   // the lemon
    d.tap({497.6f, 438.0f});                  // squeezed
    d.seconds(3.8f);
    drag({930.0f, 85.0f}, kBowlDrop, 2.35f);  // the powder
  }
  // Returns the moves the stir took.
  int stirBowl() {
    d.touchBegan({496.7f, 376.8f});
    const int moves = rubUntil({500, 300}, [&] { return kitchen()->spoons == K::SecondDone; }, 200);
    d.touchEnded({500, 300});
    d.seconds(2.4f);
    return moves;
  }
  // Returns the moves over each grate.
  std::array<int, 2> scrubGrates() {
    std::array<int, 2> moves{};
    d.touchBegan({881.6f, 79.2f});
    for (int n = 1; n <= 2; ++n) {
      engine::Sprite* dust = kitchen()->Grate_Dust[n];
      moves[n - 1] = rubUntil(kitchen()->Burner_Grate[n]->getPosition() + Vec2(120, 20),
                              [&] { return dust->getOpacity() == 0; }, 200);
    }
    d.touchEnded({500, 400});
    d.seconds(2.6f);
    return moves;
  }
  void repairBurner() {
    burnerIngredients();
    stirBowl();
    scrubGrates();
  }
  static constexpr Vec2 kDriverHome{940.2f, 114.0f};
  static constexpr Vec2 kTipAbove{0.0f, 62.0f};
  void drawerOldScrewsAndDoor() {
    d.tap(kitchen()->Broken_Drawer->getPosition());
    d.seconds(1.4f);
    for (int j = 0; j < 4; ++j) drag(kDriverHome, K::kDrawerHole[j] + kTipAbove, j < 3 ? 2.0f : 2.8f);
    d.tap({711.4f, 334.8f});  // the broken door flies away
    d.seconds(1.4f);
    drag({953.7f, 75.6f}, {603.0f, 476.4f}, 1.4f);         // the new door
    drag({939.3f, 66.0f}, {777.9f, 484.8f - 90.0f}, 1.4f);  // the upper bracket
    drag({941.1f, 55.2f}, {772.5f, 195.6f - 90.0f}, 1.4f);  // the lower bracket
  }
  static constexpr Vec2 kNewScrewWaits{941.1f, 55.2f};
  void drawerNewScrews() {
    for (int k = 0; k < 4; ++k) drag(kNewScrewWaits, K::kDrawerHole[k] - Vec2(0, 80), 1.4f);
    for (int k = 1; k <= 4; ++k)
      drag(kDriverHome, kitchen()->Drawer_New_Screw[k]->getPosition() + kTipAbove, k < 4 ? 2.0f : 3.6f);
  }
  void repairDrawer() {
    drawerOldScrewsAndDoor();
    drawerNewScrews();
  }
  static constexpr Vec2 kFridgeDriverHome{940.169f, 114.0f};
  void fridgeFirstHalf() {
    d.tap(kitchen()->Fridge_Tap_Target->getPosition());
    d.seconds(1.4f);
    d.touchBegan({922.141f, 157.2f});
    for (int k = 1; k <= 2; ++k) {
      engine::Sprite* web = kitchen()->Cobweb[k];
      rubUntil(web->getPosition(), [&] { return web->getRotation() == 1.0f; }, 300);
    }
    d.touchEnded({500, 400});
    d.seconds(1.9f);
    for (int k = 0; k < 4; ++k) drag(kFridgeDriverHome, K::kTrayHole[k] + kTipAbove, k < 3 ? 2.0f : 2.8f);
    d.tap({520.113f, 343.2f});  // the tray joint
    d.seconds(0.6f);
    d.tap({519.211f, 301.2f});  // the water pours
    d.seconds(2.5f);
    d.tap({519.211f, 301.2f});  // the empty tray goes back
    d.seconds(0.9f);
    drag({939.268f, 66.0f}, {321.803f, 354.0f - 80.0f}, 1.4f);
    drag(kFridgeScrewWaits, {705.803f, 351.6f - 80.0f}, 1.4f);
  }
  static constexpr Vec2 kFridgeScrewWaits{941.071f, 55.2f};
  void fridgeNewScrews() {
    for (int k = 0; k < 4; ++k) drag(kFridgeScrewWaits, K::kTrayHole[k] - Vec2(0, 70), 1.4f);
    for (int k = 1; k <= 4; ++k)
      drag(kFridgeDriverHome, kitchen()->Fridge_New_Screw[k]->getPosition() + kTipAbove,
           k < 4 ? 2.0f : 5.5f);
  }
  void repairFridge() {
    fridgeFirstHalf();
    fridgeNewScrews();
  }
  void fillPanel() {
    for (int k = 0; k < 3; ++k) drag(K::kThumbAt[k], K::kPiecePlace[k], k < 2 ? 0.6f : 2.3f);
  }
  // Praise clips played so far (the Home table's eleven).
  size_t praised() const {
    size_t n = 0;
    for (const char* clip : common::frames::kHomePraise.clips) n += countSound(clip);
    return n;
  }
  size_t sparkles() const { return particles("Quorvin_clean.plist").size(); }
  void playToBurner() {
    d.seconds(5.7f);
    putOutFires();
    binRubbish();
    loadTrolley();
    sprayDust();
    spongeAndTowel();
  }
};

// Each stage's end, from the touch that finished it: the next tool's two fly-in sounds, a pop-up
// closing, the finish's cheer.
constexpr const char* kToolComes = "\"Quorvin_tool_fly_back.mp3\"";
constexpr const char* kZoomOut = "\"Quorvin_zoom_out_sfx.mp3\"";
const playtest::StageEnd kKitchenStageEnds[] = {
    {"fires", "sound", kToolComes, 3.0},
    {"fires", "sound", kToolComes, 4.0},
    {"rubbish", "sound", kToolComes, 1.2},
    {"rubbish", "sound", kToolComes, 2.2},
    {"trolley", "sound", kToolComes, 0.7 + 0.3},
    {"trolley", "sound", kToolComes, 0.7 + 1.3},
    {"spray", "sound", kToolComes, 0.5 + 2.0},
    {"spray", "sound", kToolComes, 0.5 + 3.0},
    {"sponge", "sound", kToolComes, 1.3},
    {"sponge", "sound", kToolComes, 2.3},
    {"towel", "sound", kToolComes, 1.3},
    {"burner closes", "sound", kZoomOut, 2.0},
    {"drawer closes", "sound", kZoomOut, 0.5 + 2.5},  // the drill's turn, then its wait
    {"fridge closes", "sound", kZoomOut, 0.5 + 2.5},
    {"repair panel, the finish", "sound", "\"Quorvin_cheer.mp3\"", 0.5 + 1.2},
};

TEST_F(HomeKitchenTest, PlaythroughFromTheHomeLevelScreenToTheLoadingScreen) {
  Which_Game = 2;
  openFrom<Level_ScreenHome>("NlS_LevelFrame_1.png");
  ASSERT_EQ(d.sceneClass(), "Kitchen_CleaningHome");
  EXPECT_EQ(Which_Level_Home, 1);
  const size_t missingBefore = engine::AssetCatalogue::instance().missing().size();

  d.seconds(5.5f);
  EXPECT_EQ(kitchen()->Touch_Busy, 1);  // the opening holds the touches until 5.6 s
  d.seconds(0.2f);
  EXPECT_EQ(kitchen()->Touch_Busy, 0);
  d.clearEvents();  // the table starts once the opening frees the touches
  putOutFires();
  EXPECT_EQ(kitchen()->Fire_Count, 6);
  binRubbish();
  EXPECT_EQ(kitchen()->bin_count, 11);
  EXPECT_EQ(kitchen()->Trolley->getOpacity(), K::kOpened);
  loadTrolley();
  EXPECT_EQ(kitchen()->on_trolley, 7);
  sprayDust();
  EXPECT_EQ(kitchen()->spray_state, K::Closed);
  spongeAndTowel();
  EXPECT_EQ(kitchen()->wiped, 10);
  EXPECT_EQ(kitchen()->dried, 12);
  repairBurner();
  EXPECT_EQ(kitchen()->brush, K::Done);
  EXPECT_EQ(kitchen()->Burner_Popup->getScale(), 0.0f);
  repairDrawer();
  EXPECT_EQ(kitchen()->screws_fitted, 5);
  EXPECT_EQ(kitchen()->Drawer_Popup->getScale(), 0.0f);
  repairFridge();
  EXPECT_EQ(kitchen()->drilling, 3);
  EXPECT_EQ(kitchen()->Fridge_Popup->getScale(), 0.0f);
  fillPanel();
  EXPECT_EQ(kitchen()->panelPieces[0].state, 3);
  EXPECT_EQ(countSound("Quorvin_cheer.mp3"), 1u);
  EXPECT_EQ(particles("Quorvin_Wobbet_Fullscreen.plist").size(), 1u);
  EXPECT_EQ(view()->topBar().next()->getPosition(), Vec2(56.789f, 478.8f));
  EXPECT_EQ(engine::AssetCatalogue::instance().missing().size(), missingBefore);

  playtest::expectStageEnds(d, kKitchenStageEnds);
  // The three panel pieces in their places (the second with its extra), their silhouettes gone.
  playtest::expectEndPicture(
      d, {"bg_use_1.png", "bg_use_2.png", "bg_use_3.png", "bg_use_3_1.png"},
      {"bg_shadhow_1.png", "bg_shadhow_2.png", "bg_shadhow_3.png", "Thumb_1.png", "Thumb_2.png",
       "Thumb_3.png"});
}

TEST_F(HomeKitchenTest, BuildsTheKitchenFrame) {
  open();
  EXPECT_EQ(kitchen()->getTag(), K::kTag);
  EXPECT_EQ(d.count("sound", "preload"), 38u);
  EXPECT_EQ(image("Level_Screen_Button.png")->getPosition(), Vec2(54.985741f, 706.800415f));
  EXPECT_EQ(image("Level_Screen_Button.png")->getLocalZOrder(), 0);
  EXPECT_EQ(image("Next_Button.png")->getPosition(), Vec2(-200.0f, 478.800354f));
  EXPECT_EQ(image("Velvetpaw_Frame.png"), nullptr);  // no icon ad in these tests
  EXPECT_EQ(StoreiconadX, 0.0f);
}

// The touch lock: from a pick until Touch_Method frees it, only the top bar answers.
TEST_F(HomeKitchenTest, WhileTouchesAreLockedOnlyTheTopBarAnswers) {
  open();
  d.seconds(5.7f);
  dragTo(K::kBucketHome, {500, 700});  // let go far from every fire: home in 0.5 s
  EXPECT_EQ(countSound("Quorvin_as_woosh_item_back_to_place.mp3"), 1u);
  EXPECT_EQ(kitchen()->Touch_Busy, 1);
  d.seconds(0.2f);
  d.clearEvents();
  d.touchBegan(K::kBucketHome);
  EXPECT_EQ(kitchen()->Bucket_State, 0);  // locked: not picked
  d.touchEnded(K::kBucketHome);
  d.tap({54.985741f, 597.600403f});       // More Games still answers
  EXPECT_EQ(countSound("button_touch.mp3"), 1u);
  d.seconds(0.4f);
  d.touchBegan(K::kBucketHome);
  EXPECT_EQ(kitchen()->Bucket_State, 1);
  EXPECT_EQ(countSound("Quorvin_general_button3.mp3"), 1u);
}

// A pending selector scheduled again restarts: each sprayed patch gets one sparkle and one praise
// though both spray steps ask for them, and a move that finishes two sponged patches gives one.
TEST_F(HomeKitchenTest, RescheduledFeedbackPlaysOncePerPatchAndOncePerMove) {
  open();
  d.seconds(5.7f);
  putOutFires();
  binRubbish();
  loadTrolley();
  const size_t sparklesBefore = sparkles(), praiseBefore = praised();
  drag(K::kSprayHome, K::kFoamAt[0] - K::kNozzleOffset, 2.5f);
  EXPECT_EQ(kitchen()->spray_steps, 0);
  EXPECT_EQ(sparkles(), sparklesBefore + 1);
  EXPECT_EQ(praised(), praiseBefore + 1);
  EXPECT_NEAR(kitchen()->Progress_Bar->getPercentage(), 11.1111f, 0.001f);
  for (int k = 1; k < 9; ++k) drag(K::kSprayHome, K::kFoamAt[k] - K::kNozzleOffset, k < 8 ? 2.5f : 4.1f);
  EXPECT_EQ(sparkles(), sparklesBefore + 9);
  EXPECT_EQ(praised(), praiseBefore + 9);

  // The sponge between patches 9 and 4 rubs both on every move; they finish on the same move.
  d.touchBegan(K::kSpongeHome);
  const Vec2 between = (K::kFoamAt[8] + K::kFoamAt[3]) * 0.5f;
  engine::Sprite* nine = kitchen()->Foam_Patch[9];
  engine::Sprite* four = kitchen()->Foam_Patch[4];
  const int moves = rubUntil(between, [&] { return nine->getRotation() == 1.0f; }, 100);
  EXPECT_EQ(moves, 58);
  EXPECT_EQ(four->getRotation(), 1.0f);
  EXPECT_EQ(kitchen()->wiped, 2);
  const size_t sparklesNow = sparkles(), praiseNow = praised();
  d.seconds(0.5f);
  EXPECT_EQ(sparkles(), sparklesNow + 1);
  EXPECT_EQ(praised(), praiseNow + 1);
  EXPECT_EQ(particles("Quorvin_clean.plist").back()->getPosition(), nine->getPosition());
  d.touchEnded({500, 400});
}

// The sponge let go mid-rub: its rub loop stops once, before the woosh, and it eases home; the
// touches are free again half a second later.
TEST_F(HomeKitchenTest, ARubToolLetGoStopsItsLoopOnceBeforeTheWoosh) {
  open();
  d.seconds(5.7f);
  putOutFires();
  binRubbish();
  loadTrolley();
  sprayDust();
  d.touchBegan(K::kSpongeHome);
  d.touchMoved(K::kFoamAt[0]);
  d.clearEvents();
  d.touchEnded(K::kFoamAt[0]);
  std::vector<std::string> sounds;
  for (const engine::TraceEvent& e : d.events("sound")) sounds.push_back(e.text.substr(0, 4));
  EXPECT_EQ(sounds, (std::vector<std::string>{"stop", "play"}));
  EXPECT_EQ(countSound("Quorvin_as_woosh_item_back_to_place.mp3"), 1u);
  EXPECT_EQ(kitchen()->sponge_state, K::Waiting);
  d.seconds(0.6f);
  EXPECT_EQ(kitchen()->Sponge->getPosition(), K::kSpongeHome);
  EXPECT_EQ(kitchen()->Touch_Busy, 0);
}

// The close-ups open only in their order and on their own object; a container between 0 and its
// full scale takes no picks, and tools parked at x 1200 cannot be hit.
TEST_F(HomeKitchenTest, PopUpsOpenInOrderAndPickOnlyAtFullScale) {
  open();
  playToBurner();
  d.tap(kitchen()->Broken_Drawer->getPosition());
  d.tap(kitchen()->Fridge_Tap_Target->getPosition());
  EXPECT_EQ(kitchen()->Drawer_Popup->getScale(), 0.0f);
  EXPECT_EQ(kitchen()->Fridge_Popup->getScale(), 0.0f);
  EXPECT_EQ(kitchen()->Broken_Drawer->getOpacity(), K::kUnopened);
  d.clearEvents();
  d.tap(kitchen()->Dirty_Burner->getPosition());
  EXPECT_EQ(countSound("Quorvin_zoom_in_sfx.mp3"), 1u);
  EXPECT_EQ(kitchen()->Dirty_Burner->getOpacity(), K::kOpened);
  EXPECT_EQ(view()->topBar().home()->getLocalZOrder(), kitchen()->Burner_Popup->getLocalZOrder() + 1);
  d.seconds(0.6f);
  kitchen()->Touch_Busy = 0;  // even unlocked, the grates are still parked at x 1200
  EXPECT_EQ(kitchen()->Burner_Grate[1]->getPositionX(), 1200.0f);
  d.tap(kitchen()->Burner_Grate[1]->getPosition() - Vec2(300, 0));
  EXPECT_EQ(kitchen()->grates, 0);
  d.seconds(0.8f);
  kitchen()->burner_closeup = K::CloseUpOpening;  // zooming: not open
  d.touchBegan({890.6f, 76.8f});
  EXPECT_EQ(kitchen()->grates, 0);
  d.touchEnded({890.6f, 76.8f});
  kitchen()->burner_closeup = K::CloseUpOpen;
  d.touchBegan({890.6f, 76.8f});
  EXPECT_EQ(kitchen()->grates, K::Held);
}

// A close-up tool let go short of its target eases home with the woosh, its state back to where it
// waits (the second bracket's is the first one's end), its rings hidden, the touches free half a
// second later.
TEST_F(HomeKitchenTest, CloseUpToolsLetGoShortOfTheirTargetsGoHome) {
  open();
  playToBurner();
  const auto letGo = [&](Vec2 from) {
    d.clearEvents();
    dragTo(from, {150, 650});
    EXPECT_EQ(countSound("Quorvin_as_woosh_item_back_to_place.mp3"), 1u);
    d.seconds(0.6f);
    EXPECT_EQ(kitchen()->Touch_Busy, K::kTouchFree);
  };
  d.tap(kitchen()->Dirty_Burner->getPosition());
  d.seconds(1.4f);
  letGo({890.6f, 76.8f});
  EXPECT_EQ(kitchen()->grates, K::Waiting);
  EXPECT_EQ(kitchen()->Burner_Grate[1]->getPosition(), Vec2(890.6f, 76.8f));
  repairBurner();

  d.tap(kitchen()->Broken_Drawer->getPosition());
  d.seconds(1.4f);
  letGo(kDriverHome);
  EXPECT_EQ(kitchen()->old_driver, K::Waiting);
  EXPECT_EQ(kitchen()->Drawer_Driver->getPosition(), kDriverHome);
  EXPECT_FALSE(kitchen()->Drawer_Ring[1]->isVisible());
  for (int j = 0; j < 4; ++j) drag(kDriverHome, K::kDrawerHole[j] + kTipAbove, j < 3 ? 2.0f : 2.8f);
  d.tap({711.4f, 334.8f});
  d.seconds(1.4f);
  drag({953.7f, 75.6f}, {603.0f, 476.4f}, 1.4f);
  drag({939.3f, 66.0f}, {777.9f, 484.8f - 90.0f}, 1.4f);
  letGo({939.3f, 66.0f});  // the lower bracket
  EXPECT_EQ(kitchen()->drawer_brackets, K::Done);
  EXPECT_EQ(kitchen()->Door_Chip_Down->getPosition(), Vec2(939.3f, 66.0f));
  EXPECT_FALSE(kitchen()->Drawer_Ring[2]->isVisible());
}

// The drawer's new screws: a filled hole does not take a second screw, the bracket counters park
// each ring after its second screw, and a screw in its hole is never picked again.
TEST_F(HomeKitchenTest, DrawerScrewHolesCountsAndPlacedScrewsStay) {
  open();
  playToBurner();
  repairBurner();
  drawerOldScrewsAndDoor();
  drag(kNewScrewWaits, K::kDrawerHole[0] - Vec2(0, 80), 1.4f);
  EXPECT_EQ(kitchen()->drawer_screws_placed, 1);
  d.touchBegan(kNewScrewWaits);
  d.touchMoved(K::kDrawerHole[0] - Vec2(0, 80));  // hole 1 is filled
  EXPECT_EQ(kitchen()->drawer_screws, K::Held);
  d.touchMoved(K::kDrawerHole[1] - Vec2(0, 80));
  d.touchEnded(K::kDrawerHole[1] - Vec2(0, 80));
  EXPECT_EQ(kitchen()->drawer_screws_placed, 2);
  EXPECT_EQ(kitchen()->upper_count, 2);
  EXPECT_EQ(kitchen()->Drawer_Ring[1]->getPosition(), Vec2(20000, 20000));
  d.seconds(1.4f);
  d.clearEvents();
  d.tap(kitchen()->Drawer_New_Screw[1]->getPosition());  // the first screw, in its hole
  EXPECT_EQ(kitchen()->drawer_screws, 0);
  EXPECT_EQ(countSound("Quorvin_general_button3.mp3"), 0u);
  for (int k = 2; k < 4; ++k) drag(kNewScrewWaits, K::kDrawerHole[k] - Vec2(0, 80), 1.4f);
  EXPECT_EQ(kitchen()->drawer_screws, 3);
  EXPECT_EQ(kitchen()->lower_count, 2);
  EXPECT_EQ(kitchen()->Drawer_Ring[1]->getPosition(), Vec2(777.9f, 484.8f));  // back for fitting
  for (int k = 1; k <= 4; ++k)
    drag(kDriverHome, kitchen()->Drawer_New_Screw[k]->getPosition() + kTipAbove, k < 4 ? 2.0f : 3.6f);
  EXPECT_EQ(kitchen()->screws_fitted, 5);
  EXPECT_EQ(kitchen()->upper_count, 4);
  EXPECT_EQ(kitchen()->Drawer_Popup->getScale(), 0.0f);
  EXPECT_EQ(countSound("Quorvin_zoom_out_sfx.mp3"), 1u);
}

// The fridge's new screws follow the same rules with its own holes and counters.
TEST_F(HomeKitchenTest, FridgeScrewHolesCountsAndPlacedScrewsStay) {
  open();
  playToBurner();
  repairBurner();
  repairDrawer();
  fridgeFirstHalf();
  EXPECT_EQ(kitchen()->fridge_phase, K::BracketPhase);
  EXPECT_EQ(kitchen()->fridge_brackets, K::SecondDone);
  drag(kFridgeScrewWaits, K::kTrayHole[0] - Vec2(0, 70), 1.4f);
  d.touchBegan(kFridgeScrewWaits);
  d.touchMoved(K::kTrayHole[0] - Vec2(0, 70));  // filled
  EXPECT_EQ(kitchen()->fridge_screws, K::Held);
  d.touchMoved(K::kTrayHole[1] - Vec2(0, 70));
  d.touchEnded(K::kTrayHole[1] - Vec2(0, 70));
  EXPECT_EQ(kitchen()->fridge_screws_placed, 2);
  EXPECT_EQ(kitchen()->left_count, 2);
  EXPECT_EQ(kitchen()->Fridge_Ring[1]->getPosition(), Vec2(20000, 20000));
  d.seconds(1.4f);
  d.tap(kitchen()->Fridge_New_Screw[2]->getPosition());  // in its hole: not picked
  EXPECT_EQ(kitchen()->fridge_screws, 0);
  for (int k = 2; k < 4; ++k) drag(kFridgeScrewWaits, K::kTrayHole[k] - Vec2(0, 70), 1.4f);
  EXPECT_EQ(kitchen()->fridge_screws, 3);
  EXPECT_EQ(kitchen()->right_count, 2);
  for (int k = 1; k <= 4; ++k)
    drag(kFridgeDriverHome, kitchen()->Fridge_New_Screw[k]->getPosition() + kTipAbove,
         k < 4 ? 2.0f : 5.5f);
  EXPECT_EQ(kitchen()->screws_drilled, 4);
  EXPECT_EQ(kitchen()->left_count, 4);
  EXPECT_EQ(kitchen()->right_count, 4);
  EXPECT_EQ(kitchen()->Fridge_Popup->getScale(), 0.0f);
  EXPECT_EQ(kitchen()->Panel_Thumb[3]->getPosition(), Vec2(703.099f, 86.4f));
}

// The repair panel: a piece lands when its anchor is inside its own window, bounds included.
TEST_F(HomeKitchenTest, PanelWindowsIncludeTheirEdgesAndTakeOnlyTheirOwnPiece) {
  open();
  playToBurner();
  repairBurner();
  repairDrawer();
  repairFridge();
  d.touchBegan(K::kThumbAt[0]);
  d.touchMoved(K::kPiecePlace[1]);  // piece 2's window
  EXPECT_EQ(kitchen()->panelPieces[0].state, K::Held);
  d.touchMoved({451.0f, 657.6f});   // the window's corner
  EXPECT_EQ(kitchen()->panelPieces[0].state, K::Done);
  d.touchEnded({451.0f, 657.6f});
  d.seconds(0.6f);
  d.touchBegan(K::kThumbAt[1]);
  d.touchMoved({870.2f, 624.0f});   // just outside
  d.touchEnded({870.2f, 624.0f});
  EXPECT_EQ(kitchen()->panelPieces[1].state, K::Waiting);
  d.seconds(0.6f);
  drag(K::kThumbAt[1], {870.113f, 594.0f}, 0.6f);
  EXPECT_EQ(kitchen()->panelPieces[1].state, K::Done);
}

// Two pieces dropped together as the ninth and tenth: the ninth's pending re-arm must not start
// the bin hint again after the stage has ended.
TEST_F(HomeKitchenTest, TheBinHintStaysOffAfterTheLastTwoPiecesDropTogether) {
  open();
  d.seconds(5.7f);
  putOutFires();
  for (int k = 0; k < 8; ++k) drag(K::kWestHome[k], kLid, 0.8f);
  kitchen()->West_Piece[10]->setPosition(K::kWestHome[8]);  // lying on piece 9
  d.touchBegan(K::kWestHome[8]);
  EXPECT_EQ(kitchen()->rubbish[8].state, K::Held);
  EXPECT_EQ(kitchen()->rubbish[9].state, K::Held);
  const size_t sparklesBefore = sparkles(), praiseBefore = praised();
  const size_t chimesBefore = countSound("Quorvin_Change_Sound.mp3");
  d.touchMoved(kLid);
  d.touchEnded(kLid);
  EXPECT_EQ(kitchen()->bin_count, 11);
  EXPECT_EQ(sparkles(), sparklesBefore + 2);  // each piece its own bin particle
  d.seconds(1.0f);
  EXPECT_EQ(praised(), praiseBefore + 1);     // the second drop restarted the first's requests
  EXPECT_EQ(countSound("Quorvin_Change_Sound.mp3"), chimesBefore + 1);
  const auto binHint = ENGINE_SEL(K::Dustbin_Automatic_Indication);
  EXPECT_FALSE(kitchen()->isScheduled(binHint));
  EXPECT_TRUE(kitchen()->Bin_Hint_Off);
  d.seconds(6.0f);
  EXPECT_FALSE(kitchen()->isScheduled(binHint));
}

// The burner's rubs: the stir fills the bar by one a move over the water (bubbles from 10 %, the
// 100th move ends it at 100); each grate's dust needs 76 moves down to 27 and one more.
TEST_F(HomeKitchenTest, BurnerStirAndScrubTakeTheirMoves) {
  open();
  playToBurner();
  burnerIngredients();
  EXPECT_EQ(kitchen()->spoons, K::Done);
  EXPECT_EQ(kitchen()->Progress_Bar->getPercentage(), 0.0f);
  EXPECT_EQ(stirBowl(), 100);
  EXPECT_EQ(kitchen()->Progress_Bar->getPercentage(), 0.0f);  // emptied behind the panel
  EXPECT_EQ(scrubGrates(), (std::array<int, 2>{77, 77}));
  EXPECT_EQ(kitchen()->brush, K::Done);
  EXPECT_EQ(kitchen()->Burner_Popup->getScale(), 0.0f);
  EXPECT_EQ(countSound("Quorvin_zoom_out_sfx.mp3"), 1u);
  EXPECT_EQ(particles("Quorvin_Dressup_Back_5.plist").size(), 1u);
}

// While the go-home pop-up's answer holds level_check_var, the top bar is deaf; the stages are not.
TEST_F(HomeKitchenTest, TheTopBarWaitsForThePopUpResetButTheStagesDoNot) {
  open();
  d.seconds(5.7f);
  level_check_var = 1;
  d.tap({54.985741f, 597.600403f});
  EXPECT_EQ(countSound("button_touch.mp3"), 0u);
  d.touchBegan(K::kBucketHome);
  EXPECT_EQ(kitchen()->Bucket_State, 1);
  level_check_var = 0;
}

}  // namespace
