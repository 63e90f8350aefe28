// The messy bedroom played through the engine's test driver: the morning story's times, its skips,
// the tidying's rules, and level 1 as a whole from the Rumplebee level screen to Next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "game/common/StageEnds.h"
#include "game/rumplebee/Level1Play.h"
#include "shell/LevelScene.h"

namespace {

using engine::Vec2;
using R = Boy_BedRoom_view;

struct BedroomTest : playtest::ActivityPlay<R> {
  size_t picks() const { return countSound("Button_Click_16.mp3"); }
  // All the letters typed so far are hidden again (the label faded out or never typed).
  bool textHidden() const {
    for (engine::Sprite* letter : view()->storyLabel()->letters())
      if (letter && letter->getOpacity() != 0) return false;
    return true;
  }
  Vec2 skipAt() const { return view()->skipButton()->getPosition(); }
  // The morning story skipped as soon as the skip button has grown (step 1 at 9.5 s, grown 1 s
  // later); the objects can be picked 8.1 s after it.
  void skipMorning() {
    d.seconds(10.6f);
    d.tap(skipAt());
    ASSERT_EQ(step(), R::Tidying);
    d.seconds(8.2f);
  }
};

// Without a skip: the footsteps end with the walk at 9 s, the hand-over runs at 44 s and the
// objects can first be picked 8.1 s later, at 52.1 s. (Each step starts on the frame its timer
// falls due, so the steps may come a frame late each.)
TEST_F(BedroomTest, TheMorningStoryKeepsItsTimesAndOpensTheTidyingAt52Point1) {
  open();
  d.seconds(8.95f);
  EXPECT_GT(countSound("walking.mp3"), 15u);
  d.seconds(0.1f);
  const size_t steps = countSound("walking.mp3");
  EXPECT_EQ(step(), R::StoryWaits);
  d.seconds(0.5f);
  EXPECT_EQ(step(), R::Scolding2);
  EXPECT_EQ(countSound("starting_story.mp3"), 1u);
  d.seconds(34.4f);  // 43.95 s
  EXPECT_EQ(step(), R::HandOver);
  EXPECT_EQ(countSound("walking.mp3"), steps);
  for (const char* voice : {"mom_instruction_sound_1.mp3", "mom_instruction_sound_5.mp3",
                            "kid_1.mp3", "kids_2.mp3"})
    EXPECT_EQ(countSound(voice), 1u) << voice;
  ASSERT_TRUE(d.runUntil([&] { return step() == R::Tidying; }, 0.1f));
  EXPECT_EQ(view()->objectIndex(), 0);

  d.seconds(8.05f);
  d.tap(R::kObjectAt[1]);
  EXPECT_EQ(picks(), 0u);
  EXPECT_FALSE(view()->hintHand()->isVisible());
  d.seconds(0.1f);
  EXPECT_TRUE(view()->hintHand()->isVisible());
  d.touchBegan(R::kObjectAt[1]);
  EXPECT_EQ(picks(), 1u);
  EXPECT_EQ(view()->objectIndex(), 1);
}

// The skip does nothing while it grows; in step 2 it silences the voice at once, hides the half-typed
// text within 0.6 s, and no later story step runs; the tidying opens 8.1 s after it.
TEST_F(BedroomTest, SkippingTheMorningGoesStraightToTheTidying) {
  open();
  d.seconds(10.0f);  // step 1 at 9.5 s: still growing
  d.tap(skipAt());
  EXPECT_EQ(step(), R::Scolding2);
  d.seconds(0.6f);
  EXPECT_FALSE(textHidden());
  d.clearEvents();
  d.tap(skipAt());
  EXPECT_EQ(step(), R::Tidying);
  EXPECT_EQ(d.count("sound", "stop-all"), 1u);
  EXPECT_EQ(countSound("button_sound.mp3"), 1u);
  d.seconds(0.65f);
  EXPECT_TRUE(textHidden());
  d.seconds(7.4f);  // 8.05 s after the skip
  d.tap(R::kObjectAt[2]);
  EXPECT_EQ(picks(), 0u);
  d.seconds(0.1f);
  d.tap(R::kObjectAt[2]);
  EXPECT_EQ(picks(), 1u);
  d.seconds(40.0f);
  EXPECT_EQ(step(), R::Tidying);
  EXPECT_EQ(countSound("mom_instruction_sound_1.mp3"), 0u);
  EXPECT_EQ(view()->storyLabel()->getString(), "It was a nice sunny day. His mom yelled out.");
}

// The lower number wins an overlap; a placed thing never comes back; nothing is picked during a
// jump; a released thing flies home and can be picked at once; the sheet waits for the fifteenth.
TEST_F(BedroomTest, TidyingPicksOneThingAtATimeAndPlacedThingsStay) {
  open();
  skipMorning();
  d.tap({560.0f, 300.0f});  // the sheet, too early
  EXPECT_EQ(step(), R::Tidying);

  const Vec2 overlap{150.0f, 230.0f};  // objects 1 (100, 250) and 3 (245, 210)
  d.touchBegan(overlap);
  EXPECT_EQ(view()->objectIndex(), 1);
  d.touchMoved({300.0f, 100.0f});
  d.touchEnded({300.0f, 100.0f});
  EXPECT_EQ(countSound("item_back_to_place_2.mp3"), 1u);
  EXPECT_EQ(view()->objectIndex(), 0);
  d.seconds(0.15f);
  EXPECT_EQ(view()->roomObject(1)->getPosition(), Vec2(100, 250));
  EXPECT_EQ(view()->roomObject(1)->getLocalZOrder(), 2);

  level1::drag(d, R::kObjectAt[1], {R::kBedHitAt});
  EXPECT_EQ(view()->roomObject(1)->getOpacity(), 254);
  EXPECT_EQ(countSound("tool_picked.mp3"), 1u);
  EXPECT_EQ(view()->placedCount(), 1);
  d.seconds(0.3f);  // mid-jump
  d.touchBegan(R::kObjectAt[2]);
  EXPECT_EQ(view()->objectIndex(), 1);
  d.touchEnded(R::kObjectAt[2]);
  d.seconds(0.3f);
  EXPECT_EQ(view()->roomObject(1)->getPosition(), Vec2(730, 375));
  d.touchBegan(R::kBedHitAt);  // object 1 lies there, placed
  EXPECT_EQ(view()->objectIndex(), 0);
  d.touchEnded(R::kBedHitAt);
}

// Level 1's stage ends, scene by scene, each timed from the touch that finished its stage.
// The bedroom's story runs from the level screen's tap: its squash opens the room 0.6 s later.
constexpr float kSquash = 0.6f;
const playtest::StageEnd kBedroomEnds[] = {
    {"level screen", "scene", "replace Boy_BedRoom_view", kSquash},
    {"story begins", "sound", "\"starting_story.mp3\"", kSquash + 9.5},
    {"the boy's promise", "sound", "\"kids_2.mp3\"", kSquash + 40.1},
    {"hand-over: the mother walks out", "sound", "\"walking.mp3\"", kSquash + 44.1},
    {"fifteenth thing on the bed", "sound", "\"particle.mp3\"", 0.0},
    {"the sheet pulled over", "sound", "\"Change_Sound.mp3\"", 0.0},
    {"the mother's praise", "sound", "\"mom_2.mp3\"", 10.7},
    {"the boy is hungry", "sound", "\"kids_3.mp3\"", 15.3},
    {"fade to breakfast", "scene", "replace Breakfast_View transition=fade 0.5", 19.5},
};
const playtest::StageEnd kBreakfastEnds[] = {
    {"milk poured", "sound", "stop-all", 3.9},
    {"milk's sparkle", "sound", "\"particle.mp3\"", 4.0},
    {"milk drunk", "sound", "stop-all", 4.2},
    {"cup's sparkle", "sound", "\"particle.mp3\"", 4.6},
    {"third spoonful's sparkle", "sound", "\"particle.mp3\"", 0.7},
    {"cut to bedtime", "scene", "replace Boy_BedRoom_View_last", 2.1},
};
const playtest::StageEnd kBedtimeEnds[] = {
    {"sheet pulled back", "sound", "\"Change_Sound.mp3\"", 0.0},
    {"the boy's line", "sound", "\"kids_4.mp3\"", 1.0},
    {"fifteenth thing on the floor", "sound", "\"particle.mp3\"", 0.0},
    {"the boy in bed", "sound", "\"particle.mp3\"", 0.0},
    {"the sheet over him", "sound", "\"Change_Sound.mp3\"", 0.0},
    {"the lamp off", "sound", "\"Change_Sound.mp3\"", 0.0},
    {"night", "sound", "\"cheer.mp3\"", 0.1},
};

// The whole of level 1 the way a child plays it: the Rumplebee level screen's first picture, the
// bedroom's story to its end, the tidying, the sheet, the fade into breakfast, the meal, the cut to
// bedtime, the night and Next, then the loading screen, which goes on to level 2. Each scene's
// stages end on time, and each ends on the picture its description gives.
TEST_F(BedroomTest, PlaysLevelOneFromTheLevelScreenToNextAndTheLoadingScreen) {
  Which_Game = 4;
  openFrom<LevelScene>("RB_Level_1.png");
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "Boy_BedRoom_view"; }, 3.0f));
  EXPECT_EQ(Which_Level_Rumplebee, 1);
  const size_t missingBefore = engine::AssetCatalogue::instance().missing().size();

  d.seconds(52.2f);
  ASSERT_TRUE(level1::tidyBedroom(d));
  EXPECT_EQ(view()->placedCount(), R::kObjects);
  EXPECT_EQ(particles("day.plist").size(), 1u);
  ASSERT_TRUE(level1::makeBed(d));
  d.seconds(19.4f);
  EXPECT_EQ(d.count("scene", "replace Breakfast_View"), 0u);
  EXPECT_EQ(countSound("kids_3.mp3"), 1u);
  playtest::expectEndPicture(
      d, {"bedsheet_3_after_object_on_bad.png", "bed.png", "room_object_1.png", "room_object_8.png",
          "room_object_15.png"},
      {"bedsheet_1.png", "boy_sitting_shadow.png", "hand.png"});
  d.seconds(0.2f);
  EXPECT_EQ(d.count("scene", "replace Breakfast_View transition=fade 0.5"), 1u);
  playtest::expectStageEnds(d, kBedroomEnds);
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "Breakfast_View"; }, 1.0f));

  d.clearEvents();
  ASSERT_TRUE(level1::eatBreakfast(d));
  d.seconds(2.0f);
  EXPECT_EQ(d.count("scene", "replace Boy_BedRoom_View_last"), 0u);
  playtest::expectEndPicture(d, {"pasta_dish.png", "pasta.png", "spoon_on_table.png"},
                             {"hand.png", "spoon1.png", "spoon2.png"});
  d.seconds(0.2f);
  EXPECT_EQ(d.count("scene", "replace Boy_BedRoom_View_last"), 1u);
  EXPECT_EQ(d.count("scene", "replace Boy_BedRoom_View_last transition"), 0u);
  playtest::expectStageEnds(d, kBreakfastEnds);
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "Boy_BedRoom_View_last"; }, 0.5f));

  d.clearEvents();
  ASSERT_TRUE(level1::putToBed(d));
  d.seconds(0.5f);  // Next still growing: it counts already
  playtest::expectStageEnds(d, kBedtimeEnds);
  playtest::expectEndPicture(
      d, {"night_screen.png", "moon.png", "lemp.png", "bedsheet_3_after_boy_sleeping_bad.png",
          "Next_Button.png", "room_object_1.png", "room_object_15.png"},
      {"lemp_light.png", "bedsheet_1.png", "bedsheet_3_after_object_on_bad.png", "hand.png"});
  EXPECT_EQ(engine::AssetCatalogue::instance().missing().size(), missingBefore);
}

// The closing lines: the skip serves from 1.1 s after step 12; in step 13 it stops the boy's line
// at once and the fade to breakfast follows 0.6 s later.
TEST_F(BedroomTest, SkippingTheClosingLinesFadesToBreakfast) {
  open();
  skipMorning();
  ASSERT_TRUE(level1::tidyBedroom(d));
  ASSERT_TRUE(level1::makeBed(d));
  d.seconds(11.0f);  // step 12 at 10 s, the skip grown at 11.1 s
  d.tap(skipAt());
  EXPECT_EQ(step(), R::Hungry13);
  d.seconds(5.3f);
  EXPECT_EQ(step(), R::Leaving14);
  EXPECT_EQ(countSound("kids_3.mp3"), 1u);
  EXPECT_EQ(countSound("mom_2.mp3"), 1u);
  d.clearEvents();
  d.tap(skipAt());
  EXPECT_EQ(step(), R::StoryOver);
  EXPECT_EQ(d.count("sound", "stop-all"), 1u);
  d.seconds(0.55f);
  EXPECT_EQ(d.count("scene", "replace Breakfast_View"), 0u);
  d.seconds(0.1f);
  d.frames(1);
  EXPECT_EQ(d.count("scene", "replace Breakfast_View transition=fade 0.5"), 1u);
  d.seconds(5.0f);
  EXPECT_EQ(countSound("mom_2.mp3") + countSound("kids_3.mp3"), 0u);  // no line runs again
}

}  // namespace
