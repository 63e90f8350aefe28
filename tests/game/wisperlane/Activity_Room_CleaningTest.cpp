// The Wisperlane activity room played as a child plays it: from the level screen through the toys,
// the three rubbing tools, the colouring page, the shop and the restyling to Next and room 5.
#include <gtest/gtest.h>

#include "game/common/StageEnds.h"
#include "game/wisperlane/ActivityRoomPlay.h"

namespace {

using activityplay::A;
using engine::Vec2;

struct ActivityRoomTest : activityplay::ActivityRoomPlay {};

using wisperplay::kFrame;
// Each stage's end, from the touch that finished it: the tools and the bar out and in with
// "Entry_SFX.mp3", the colouring page there and back, the toys' story, the shop and the payment,
// each new look's sparkle.
const playtest::StageEnd kActivityEnds[] = {
    {"toys boxed: the box out", "sound", "\"Entry_SFX.mp3\"", 2.2 - kFrame},
    {"toys boxed: the sponge in", "sound", "\"Entry_SFX.mp3\"", 3.2 - kFrame},
    {"sponge picked: the bar in", "sound", "\"Entry_SFX.mp3\"", 0.0},
    {"spots gone: the bar out", "sound", "\"Entry_SFX.mp3\"", 0.2 - kFrame},
    {"spots gone: the sponge out", "sound", "\"Entry_SFX.mp3\"", 2.2 - kFrame},
    {"spots gone: the brush in", "sound", "\"Entry_SFX.mp3\"", 3.2 - kFrame},
    {"brush picked: the bar in", "sound", "\"Entry_SFX.mp3\"", 0.0},
    {"cobweb gone: the bar out", "sound", "\"Entry_SFX.mp3\"", 0.2 - kFrame},
    {"cobweb gone: the brush out", "sound", "\"Entry_SFX.mp3\"", 2.2 - kFrame},
    {"duster picked: the bar in", "sound", "\"Entry_SFX.mp3\"", 0.0},
    {"board dusted: the bar out", "sound", "\"Entry_SFX.mp3\"", 0.2 - kFrame},
    {"poster tapped: the colouring page", "scene", "push Activity_Color_Draw", 0.2 - kFrame},
    {"coloured: back", "scene", "pop", 1.0 - kFrame},
    {"coloured: the poster's sparkle", "sound", "\"tool_complete.mp3\"", 1.1 - kFrame},
    {"broken toy tapped: the story", "sound", "\"Entry_SFX.mp3\"", 0.5 - kFrame},
    {"story skipped: the shop", "scene", "push Purchase_Screen", 0.0},
    {"toys paid: back", "scene", "pop", 4.0 - kFrame},
    {"first look chosen: its sparkle", "sound", "\"tool_complete.mp3\"", 0.5 - kFrame},
    {"second look chosen: its sparkle", "sound", "\"tool_complete.mp3\"", 0.5 - kFrame},
    {"third look chosen: its sparkle", "sound", "\"tool_complete.mp3\"", 0.5 - kFrame},
    {"fourth look chosen: its sparkle", "sound", "\"tool_complete.mp3\"", 0.5 - kFrame},
};

TEST_F(ActivityRoomTest, PlaysFromTheLevelScreenThroughEveryStageToNextAndRoomFive) {
  openFromLevelScreen();
  d.clearEvents();  // the stage ends from the first toy
  const int coins = Total_Coin;
  binToys();
  for (int n = 1; n <= A::kToys; ++n) EXPECT_EQ(room()->pieceState(n), common::DragGroup::Placed) << n;
  EXPECT_EQ(room()->thumbState(A::ToyBox), A::Finished);
  sponge();
  for (int n = 1; n <= A::kSpots; ++n) EXPECT_EQ(room()->spot(n)->getOpacity(), 0) << n;
  EXPECT_EQ(room()->thumbState(A::Sponge), A::Finished);
  brush();
  EXPECT_EQ(room()->cobweb()->getOpacity(), 0);
  duster();
  EXPECT_EQ(room()->boardDust()->getOpacity(), 0);
  EXPECT_EQ(room()->offered(), A::PosterOffered);
  colourThePoster();
  EXPECT_FLOAT_EQ(room()->poster()->getScale(), 0.37f);
  EXPECT_EQ(room()->offered(), A::BrokenToyOffered);
  buyToys();
  EXPECT_FALSE(room()->brokenToy()->isVisible());
  const Vec2 newToyPlaces[] = {{369.99f, 168.96f}, {274.04f, 100.35f}, {433.7f, 79.87f}};
  for (int n = 1; n <= A::kNewToys; ++n)
    EXPECT_LT(room()->newToy(n)->getPosition().distance(newToyPlaces[n - 1]), 0.01f) << n;
  for (int c = 1; c <= A::kChangeItems; ++c) restyle(c, 2);
  EXPECT_NE(d.findByImage("AR_Change_Use_1_2.png", room()), nullptr);
  EXPECT_FLOAT_EQ(room()->poster()->getScale(), 1.0f);
  ASSERT_TRUE(d.runUntil([&] { return coin_panal::coinsInFlight() == 0; }, 5.0f));
  EXPECT_GT(Total_Coin, coins);
  playtest::expectStageEnds(d, kActivityEnds);
  playtest::expectEndPicture(
      d, {"AR_Change_Use_1_2.png", "AR_Change_Use_2_2.png", "AR_Change_Use_3_2.png"},
      {"AR_Tool_Dirt_1_1.png", "AR_Tool_Dirt_2_1.png", "AR_Tool_Dirt_3_1.png", "AR_Tool_Dirt_4_1.png",
       "AR_Broken_Toy.png"});
  EXPECT_LT(room()->coinOverlay()->nextButton()->getPosition().distance(Vec2(964, 715)), 1.0f);
  d.tap(centre(room()->coinOverlay()->nextButton()));
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "Loading_ADHome"; }, 2.0f));
  EXPECT_EQ(Which_Level_Wisperlane, 5);
  // Room 5 is the laundry.
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "LaundryRoomCleaning"; }, 9.0f));
}

// Taps out of turn do nothing: the poster before the cleaning, the broken toy before the colouring,
// the change items before the payment; Next waits for every category, a second restyle of one
// changes its picture.
TEST_F(ActivityRoomTest, TapsOutOfTurnAreRefusedAndNextWaitsForEveryCategory) {
  openFromLevelScreen();
  d.tap(A::kItemPlaces[0]);
  d.tap(A::kBrokenToyAt);
  d.tap(A::kItemPlaces[2]);
  d.seconds(0.5f);
  EXPECT_EQ(top<Activity_Color_Draw>(), nullptr);
  EXPECT_EQ(room()->offered(), A::NothingOffered);
  EXPECT_EQ(room()->changeThumb(1)->getPositionX(), 2000.0f);
  clean();
  colourThePoster();
  buyToys();
  for (int c = 1; c <= A::kChangeItems - 1; ++c) restyle(c, 1);
  restyle(3, 4);
  EXPECT_GT(room()->coinOverlay()->nextButton()->getPositionY(), 768.0f);  // item 4 still plain
  restyle(4, 1);
  EXPECT_NE(d.findByImage("AR_Change_Use_3_4.png", room()), nullptr);
  EXPECT_LT(room()->coinOverlay()->nextButton()->getPositionY(), 768.0f);
}

// A finished tool's thumb waits at home before it leaves: a tap on it picks nothing.
TEST_F(ActivityRoomTest, AFinishedToolsThumbCannotBePickedAgain) {
  openFromLevelScreen();
  binToys();
  d.touchBegan(home(A::Sponge));
  for (Vec2 at : A::kSpotsAt) rubAt(A::Sponge, at, 125);
  d.touchEnded({500, 500});
  d.seconds(0.5f);  // the thumb stands at home
  ASSERT_TRUE(room()->toolThumb(A::Sponge)->isVisible());
  d.touchBegan(home(A::Sponge));
  EXPECT_FALSE(room()->dragging());
  EXPECT_FALSE(room()->toolUse(A::Sponge)->isVisible());
  d.touchEnded(home(A::Sponge));
}

// A pick during the tool's 0.2 s flight home keeps the tool in hand; a cancelled touch lets go.
TEST_F(ActivityRoomTest, APickStopsTheReturnFlightAndACancelIsARelease) {
  openFromLevelScreen();
  binToys();
  d.touchBegan(home(A::Sponge));
  d.touchMoved({400, 300});
  d.seconds(0.6f);
  d.touchEnded({400, 300});
  d.frames(2);
  d.touchBegan(home(A::Sponge));
  d.touchMoved({300, 300});
  d.seconds(0.3f);
  EXPECT_TRUE(room()->toolUse(A::Sponge)->isVisible());
  d.touchCancelled({300, 300});
  EXPECT_FALSE(room()->dragging());
  d.seconds(0.3f);
  EXPECT_FALSE(room()->toolUse(A::Sponge)->isVisible());
  EXPECT_TRUE(room()->toolThumb(A::Sponge)->isVisible());
}

// A toy in the box keeps a point box where it vanished: a tap there revives nothing. A toy whose
// touch is cancelled flies home.
TEST_F(ActivityRoomTest, BinnedToysStayBinnedAndACancelledToyGoesHome) {
  openFromLevelScreen();
  binToy(1);
  const Vec2 vanished = room()->toy(1)->getPosition();
  d.touchBegan(vanished);
  EXPECT_FALSE(room()->dragging());
  d.touchMoved(overTheBox());
  d.touchEnded(overTheBox());
  d.seconds(1.1f);
  EXPECT_EQ(room()->cleanedCount(), 1);
  EXPECT_FALSE(room()->toy(1)->isVisible());
  EXPECT_EQ(room()->toy(1)->getScale(), 0.0f);

  d.touchBegan(A::kToyHomes[1]);
  d.touchMoved({600, 500});
  d.touchCancelled({600, 500});
  EXPECT_FALSE(room()->dragging());
  d.seconds(0.3f);
  EXPECT_LT(room()->toy(2)->getPosition().distance(Vec2(406.84f, 148.48f)), 0.01f);
  EXPECT_EQ(room()->pieceState(2), common::DragGroup::Waiting);
}

// Each rubbed spot takes exactly 125 steps; the sponge's bar reaches 100 with the last spot.
TEST_F(ActivityRoomTest, ASpotIsCleanAfter125RubsAndTheBarFillsOnce) {
  openFromLevelScreen();
  binToys();
  d.touchBegan(home(A::Sponge));
  rubAt(A::Sponge, A::kSpotsAt[0], 124);
  EXPECT_EQ(room()->spot(1)->getOpacity(), 7);
  EXPECT_NEAR(room()->bar()->getPercentage(), 12.4f, 0.01f);
  rubAt(A::Sponge, A::kSpotsAt[0], 3);  // one cleans it, the others rub nothing
  EXPECT_EQ(room()->spot(1)->getOpacity(), 0);
  EXPECT_NEAR(room()->bar()->getPercentage(), 12.5f, 0.01f);
  d.touchEnded({500, 500});
  d.seconds(1.2f);
  d.touchBegan(home(A::Sponge));  // picked again: the bar stays where it was
  EXPECT_NEAR(room()->bar()->getPercentage(), 12.5f, 0.01f);
  d.touchEnded(home(A::Sponge));
}

// The opening story's backdrop takes every touch: no toy is dragged under it.
TEST_F(ActivityRoomTest, TheOpeningStoryTakesTheTouchesBelowIt) {
  Which_Game = 5;
  Which_Level_Wisperlane = 4;
  shelltest::run(A::createScene());
  d.frames(1);
  ASSERT_NE(story(), nullptr);
  d.touchBegan(A::kToyHomes[1]);
  d.touchMoved({600, 500});
  EXPECT_FALSE(room()->dragging());
  d.touchEnded({600, 500});
}

}  // namespace
