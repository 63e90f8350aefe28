// The story overlay: the typed reveal, Skip lit at the tick after the last letter, and where Skip
// leads after each kind of story.
#include <gtest/gtest.h>

#include "game/wisperlane/WisperlanePlay.h"

namespace {

using wisperplay::StandInRoom;

struct StoryTest : wisperplay::WisperlanePlay {
  void openRoomWithStory(int room) {
    Which_Game = 5;
    Which_Level_Wisperlane = room;
    shelltest::run(StandInRoom::createScene());
    d.frames(1);
  }
};

TEST_F(StoryTest, TheOvenStoryIsTypedInGreenAndSkipLightsUpAtThreeSeconds) {
  openRoomWithStory(1);
  story_view* opening = story();
  ASSERT_NE(opening, nullptr);
  opening->removeFromParent();  // the room's opening story aside; the purchase story follows
  wisperlane::openPurchaseStory(StandInRoom::coin, false);
  d.clearEvents();
  story_view* s = story();
  ASSERT_NE(s, nullptr);
  const std::string text = "I want to buy oven.";
  ASSERT_EQ(s->storyLabel()->getString(), text);
  EXPECT_FLOAT_EQ(story_view::skipReadyAfter(text), 3.0f);

  d.seconds(1.05f);
  EXPECT_EQ(countSound("Minstruction_sound_1.mp3"), 1u);
  d.seconds(1.9f);  // 2.95 s: the last letter typed, Skip still dim
  EXPECT_EQ(s->skipButton()->getOpacity(), 150);
  EXPECT_EQ(s->storyLabel()->getLetter(int(text.size()) - 1)->getColor(),
            (engine::Color3B{106, 165, 65}));
  d.tap(centre(s->skipButton()));
  EXPECT_EQ(countSound("tapbutton.mp3"), 0u);  // not even the click
  EXPECT_EQ(story(), s);
  d.seconds(0.1f);
  EXPECT_EQ(s->skipButton()->getOpacity(), 255);
  EXPECT_EQ(s->textCounter(), 2);
  EXPECT_EQ(d.count("log", "\"string complete"), 1u);
  // The item pop-up came in 1 s after the overlay.
  EXPECT_FLOAT_EQ(s->itemPopup()->getScale(), 1.0f);

  d.tap(centre(s->skipButton()));
  EXPECT_EQ(story(), nullptr);  // removed inside its handler
  EXPECT_EQ(countSound("tapbutton.mp3"), 1u);
  EXPECT_EQ(is_story_skip_click, 1);
  EXPECT_FALSE(is_purchse_screen_open);
  d.frames(1);
  EXPECT_EQ(d.count("scene", "push Money_Give"), 1u);
}

TEST_F(StoryTest, SkipLeadsByTheFlags) {
  struct Case {
    int room;
    int mode;  // 0 opening, 1 counter, 2 item shop
    const char* pushed;
  };
  for (const Case& c : {Case{2, 0, nullptr}, Case{5, 1, "push Money_Give"},
                        Case{4, 2, "push Purchase_Screen"}, Case{6, 2, "push Purchase_Screen"}}) {
    SCOPED_TRACE(c.room);
    Total_Coin = 1000;
    openRoomWithStory(c.room);
    if (c.mode > 0) {
      story()->removeFromParent();
      wisperlane::openPurchaseStory(StandInRoom::coin, c.mode == 2);
    }
    EXPECT_EQ(story()->storyLabel()->getString(),
              story_view::storyText(c.room, c.mode > 0 ? 1 : 0));
    EXPECT_FLOAT_EQ(story()->itemPopup()->getScale(), 0.0f);
    d.clearEvents();
    skipStory();
    EXPECT_EQ(story(), nullptr);
    EXPECT_FALSE(is_purchse_screen_open);
    EXPECT_FALSE(is_shoping_screen_open);
    if (c.pushed)
      EXPECT_EQ(d.count("scene", c.pushed), 1u);
    else
      EXPECT_EQ(d.count("scene", "push"), 0u);
  }
}

TEST_F(StoryTest, AnUnknownRoomHasNoTextAndSkipLightsAtTheFirstTick) {
  openRoomWithStory(9);
  EXPECT_EQ(story()->storyLabel()->getString(), "");
  d.seconds(1.05f);
  EXPECT_EQ(story()->skipButton()->getOpacity(), 150);
  d.seconds(0.1f);
  EXPECT_EQ(story()->skipButton()->getOpacity(), 255);
}

}  // namespace
