// The bread-and-jam story: its typed text and hand-over to the messy table, the skip with its
// fade, and level 3 as a whole from the Rumplebee level screen to the sandwich's finish burst.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "game/common/StageEnds.h"
#include "game/rumplebee/Level3Play.h"
#include "rumplebee/bread_jam_story.h"
#include "shell/LevelScene.h"

namespace {

using engine::Vec2;
using B = bread_jam_story;

struct BreadJamStoryTest : playtest::ActivityPlay<B> {};

// Level 3's stage ends, scene by scene, each timed from the touch that finished its stage. The
// story runs from the level screen's tap: its squash opens the story 0.6 s later.
constexpr float kSquash = 0.6f;
constexpr const char* kBack = "\"tool_back_to_place.mp3\"";
constexpr const char* kFlyIn = "\"tool_fly_in.mp3\"";
const playtest::StageEnd kStoryEnds[] = {
    {"level screen", "scene", "replace bread_jam_story", kSquash},
    {"voice-over", "sound", "\"bread jam making view.mp3\"", kSquash + 1.0},
    {"the table", "scene", "replace Bread_Jam_View", kSquash + 17.5},
};
const playtest::StageEnd kTableEnds[] = {
    {"fifth dust in: the dustbin leaves", "sound", kBack, 1.3},
    {"the basket comes", "sound", kFlyIn, 2.8},
    {"fifth dish in: the basket leaves", "sound", kBack, 1.1},
    {"the spray bottle comes", "sound", kFlyIn, 1.8},
    {"the spray bar comes", "sound", kFlyIn, 2.3},
    {"fourth stain: the bottle leaves", "sound", kBack, 1.1},
    {"the spray bar leaves", "sound", kBack, 1.5},
    {"the sponge comes", "sound", kFlyIn, 2.1},
    {"the sponge bar comes", "sound", kFlyIn, 2.6},
    {"sponge stain clean", "sound", kFlyIn, 0.3},
    {"the sponge bar leaves", "sound", kBack, 0.7},
    {"the towel comes", "sound", kFlyIn, 1.3},
    {"the towel bar comes", "sound", kFlyIn, 1.8},
    {"towel stain clean", "sound", kFlyIn, 0.3},
    {"the towel bar leaves", "sound", kBack, 0.7},
    {"old cloth tapped", "sound", "\"rating_close_sound.mp3\"", 0.0},
    {"the new cloth comes", "sound", kFlyIn, 1.3},
    {"new cloth tapped", "sound", "\"coloring_selected.mp3\"", 0.6},
    {"new cloth spread", "sound", "\"cheer.mp3\"", 1.0},
    {"the sandwich", "scene", "replace bread_jam_view2", 4.0},
};
const playtest::StageEnd kSandwichEnds[] = {
    {"loaf sliced", "sound", "\"knife.mp3\"", 0.5},
    {"the loaf fades", "sound", "\"magical_stars.mp3\"", 1.9},
    {"the dish comes", "sound", kBack, 3.3},
    {"the crust knife comes", "sound", kBack, 3.8},
    {"first crust", "sound", kBack, 0.6},
    {"second crust", "sound", kBack, 0.6},
    {"third crust", "sound", kBack, 0.6},
    {"fourth crust", "sound", kBack, 0.6},
    {"the crust knife leaves", "sound", kBack, 1.0},
    {"the butter comes", "sound", kBack, 1.8},
    {"the butter knife comes", "sound", kBack, 2.8},
    {"buttered: the knife leaves", "sound", kFlyIn, 0.5},
    {"the butter leaves", "sound", kFlyIn, 0.9},
    {"the spread pop-up opens", "sound", "\"scale_up.mp3\"", 1.4},
    {"the spreads come", "sound", "\"return_tool.mp3\"", 2.1},
    {"spread chosen: the pop-up closes", "sound", "\"scale_up.mp3\"", 1.1},
    {"the jar opens", "sound", "\"earOpen.mp3\"", 1.5},
    {"the spread knife comes", "sound", kFlyIn, 2.4},
    {"spread: the knife leaves", "sound", kBack, 0.3},
    {"the jar leaves", "sound", kBack, 0.9},
    {"the top slice comes", "sound", kBack, 1.2},
    {"top slice laid: the bottle comes", "sound", kBack, 1.8},
    {"sauce face: the bottle leaves", "sound", kBack, 0.3},
    {"finish", "sound", "\"cheer.mp3\"", 0.6},
};

// Level 3 from its picture: the story types its 161 characters from 1 s on, hands over 0.3 s after
// the tick that finds the end (17.5 s) with no transition; the table is cleaned, the sandwich is
// made and the finish burst plays. No Next is ever shown. Each scene's stages end on time, and
// each ends on the picture its description gives.
TEST_F(BreadJamStoryTest, PlaysLevelThreeFromTheLevelScreenToTheFinishBurst) {
  Which_Game = 4;
  const size_t missingBefore = engine::AssetCatalogue::instance().missing().size();
  openFrom<LevelScene>("RB_Level_3.png");
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "bread_jam_story"; }, 3.0f));
  EXPECT_EQ(Which_Level_Rumplebee, 3);
  ASSERT_EQ(std::string(B::kStory).size(), 161u);

  d.seconds(17.3f);
  EXPECT_EQ(d.count("scene", "replace Bread_Jam_View"), 0u);
  playtest::expectEndPicture(d, {"start_popup_3.png", "text_penal.png"},
                             {"start_popup_1.png", "start_popup_2.png"});
  d.seconds(0.3f);
  EXPECT_EQ(d.count("scene", "replace Bread_Jam_View"), 1u);
  EXPECT_EQ(d.count("scene", "replace Bread_Jam_View transition"), 0u);
  playtest::expectStageEnds(d, kStoryEnds);
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "Bread_Jam_View"; }, 0.5f));

  d.clearEvents();
  ASSERT_TRUE(level3::cleanTable(d));
  d.seconds(3.9f);
  EXPECT_EQ(d.count("scene", "replace bread_jam_view2"), 0u);
  playtest::expectEndPicture(
      d, {"table_sheel_2.png", "newtable.png"},
      {"dust_1.png", "dust_5.png", "spray-inj-1.png", "spray-inj-4.png", "main_dust_2.png",
       "main_dust_3.png", "hand.png"});
  d.seconds(0.2f);
  EXPECT_EQ(d.count("scene", "replace bread_jam_view2 transition"), 0u);
  playtest::expectStageEnds(d, kTableEnds);
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "bread_jam_view2"; }, 0.5f));

  d.clearEvents();
  ASSERT_TRUE(level3::makeSandwich(d));
  auto* sandwich = level3::layer<bread_jam_view2>(d);
  ASSERT_NE(sandwich, nullptr);
  EXPECT_EQ(sandwich->stepNumber(), bread_jam_view2::Finished);
  EXPECT_EQ(particles("dressblink-ipad.plist").size(), 1u);
  EXPECT_EQ(image("Next_Button.png"), nullptr);
  playtest::expectStageEnds(d, kSandwichEnds);
  playtest::expectEndPicture(
      d,
      {"cut_bread_on_dish.png", "butter_on_bread.png", "chocolate_on_bread2.png", "5.up_bread.png",
       "face.png"},
      {"big_bread_1.png", "big_bread_cut_3.png", "hand.png"});
  EXPECT_EQ(Which_Level_Rumplebee, 3);
  for (size_t i = missingBefore; i < engine::AssetCatalogue::instance().missing().size(); ++i)
    ADD_FAILURE() << "missing: " << engine::AssetCatalogue::instance().missing()[i];
}

// The skip: from its slide-in on it replaces the story with the table through the tiled fade-down
// of 1 s; a second tap finds it marked and does nothing, and the pending hand-over never comes.
TEST_F(BreadJamStoryTest, SkipFadesDownToTheTableOnceAndCancelsTheHandOver) {
  open();
  d.seconds(2.1f);
  d.clearEvents();
  d.tap(B::kSkipIn);
  EXPECT_EQ(countSound("change_background_button.mp3"), 1u);
  EXPECT_EQ(d.count("sound", "stop-all"), 1u);
  d.tap(B::kSkipIn);
  EXPECT_EQ(countSound("change_background_button.mp3"), 1u);
  d.seconds(20.0f);
  EXPECT_EQ(d.count("scene", "replace Bread_Jam_View transition=fadedown 1"), 1u);
  EXPECT_EQ(d.count("scene", "replace Bread_Jam_View"), 1u);
  EXPECT_EQ(d.sceneClass(), "Bread_Jam_View");
}

// A touch on home never reaches More Games in the same call; with the pop-up open nothing happens.
// Home stops every sound and clicks, then pauses the director, then the sounds, and plays its
// second sound before the pop-up is added (its bridge calls).
TEST_F(BreadJamStoryTest, HomeEndsTheTouchAndOpensOnePopUp) {
  open();
  d.seconds(2.0f);
  d.clearEvents();
  d.tap({58.59f, 700.0f});
  EXPECT_EQ(open_check, 1);
  EXPECT_TRUE(engine::Director::instance().isPaused());
  EXPECT_EQ(countSound("particals sound 2_FINAL.mp3"), 1u);
  EXPECT_EQ(countSound("button_touch.mp3"), 1u);
  std::vector<std::string> order;
  for (const engine::TraceEvent& e : d.events())
    if (e.kind == "director" || e.kind == "sound" || e.kind == "bridge")
      order.push_back(e.kind + " " + e.text);
  ASSERT_GE(order.size(), 6u);
  EXPECT_EQ(order[0], "sound stop-all");
  EXPECT_NE(order[1].find("\"button_touch.mp3\""), std::string::npos) << order[1];
  EXPECT_EQ(order[2], "director pause");
  EXPECT_EQ(order[3], "sound pause-all");
  EXPECT_NE(order[4].find("\"particals sound 2_FINAL.mp3\""), std::string::npos) << order[4];
  EXPECT_EQ(order[5].rfind("bridge ", 0), 0u) << order[5];
  d.tap({58.59f, 700.0f});
  EXPECT_EQ(countSound("button_touch.mp3"), 1u);
}

// A pop-up that cannot be built leaves neither the director nor the sounds paused.
TEST_F(BreadJamStoryTest, HomeWithNoPopUpLeavesTheStoryRunning) {
  open();
  d.seconds(2.0f);
  withFailingGoHome([&] { d.tap({58.59f, 700.0f}); });
  EXPECT_EQ(open_check, 0);
  EXPECT_FALSE(engine::Director::instance().isPaused());
  EXPECT_EQ(d.count("sound", "resume-all"), 1u);
}

}  // namespace
