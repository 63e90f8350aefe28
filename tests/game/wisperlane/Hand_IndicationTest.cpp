// The hint-hand overlay: endless hints stopped by their hide, the praise guard and its rotation.
#include <gtest/gtest.h>

#include "game/wisperlane/WisperlanePlay.h"

namespace {

using engine::Vec2;
using wisperplay::StandInRoom;

struct HandTest : wisperplay::WisperlanePlay {};

TEST_F(HandTest, AnEndlessDragHintRunsUntilHideHandAndACountedOneParksItself) {
  openRoom(1);
  Hand_Indication* hand = StandInRoom::hand;
  engine::Node* a = hand->handA();
  hand->OneWayMove({100, 100}, {400, 100}, 90, 0.0f, 1.0f, -1);
  d.seconds(9.4f);  // the seventh pass, 0.4 s into its move
  EXPECT_EQ(a->getOpacity(), 255);
  EXPECT_GT(a->getPositionX(), 100.0f);
  hand->HideHand();
  EXPECT_EQ(a->getPosition(), Vec2(10000, 10000));
  EXPECT_EQ(a->getOpacity(), 0);

  hand->OneWayMove({100, 100}, {400, 100}, 0, 1.0f, 1.0f, 2);
  d.seconds(3.9f);
  EXPECT_NE(a->getPosition(), Vec2(10000, 10000));
  d.seconds(0.2f);
  EXPECT_EQ(a->getPosition(), Vec2(10000, 10000));
  EXPECT_EQ(a->getOpacity(), 0);

  hand->Arrow1Indi({300, 300}, 0.0f, 1.0f, -1);
  d.seconds(5.0f);
  EXPECT_TRUE(hand->arrow1()->isVisible());
  hand->HideArrow1();
  EXPECT_FALSE(hand->arrow1()->isVisible());
  hand->HideAllArrow2(0);  // nothing
}

TEST_F(HandTest, OnePraisePerOneAndAHalfSecondsRotatingThroughTenClips) {
  openRoom(1);
  Hand_Indication* hand = StandInRoom::hand;
  app_cnt = 0;
  hand->Particle({200, 200}, 0.0f, false);
  d.seconds(0.1f);
  hand->Particle({200, 200}, 0.0f, false);  // within 1.6 s: the sparkle sound, no praise
  d.seconds(0.1f);
  EXPECT_EQ(countSound("tool_complete.mp3"), 2u);
  EXPECT_EQ(countSound("amazing.mp3"), 1u);
  EXPECT_EQ(app_cnt, 1);

  app_cnt = 10;
  d.seconds(1.6f);
  hand->Appriciation();  // the eleventh wraps to the first
  EXPECT_EQ(app_cnt, 1);
  EXPECT_EQ(countSound("amazing.mp3"), 2u);
  EXPECT_EQ(Hand_Indication::praiseClip(8), std::string("you_are_very_telented.mp3"));
  EXPECT_EQ(Hand_Indication::praiseClip(11), nullptr);

  hand->Particle({512, 384}, 0.5f, true);
  d.seconds(0.6f);
  EXPECT_EQ(countSound("NB_Full_Screen.mp3"), 1u);
}

// Hidden whole, the overlay's bursts still to start never start (nor sound); shown again, what it
// holds shows where it stood and new bursts run.
TEST_F(HandTest, TheOverlayHiddenWholeCancelsItsWaitingBursts) {
  openRoom(1);
  Hand_Indication* hand = StandInRoom::hand;
  hand->Particle({200, 200}, 0.5f, true);
  hand->ShowOverlay(false);
  d.seconds(1.0f);
  EXPECT_FALSE(hand->isVisible());
  EXPECT_EQ(countSound("NB_Full_Screen.mp3"), 0u);
  hand->ShowOverlay(true);
  EXPECT_TRUE(hand->isVisible());
  hand->Particle({200, 200}, 0.0f, true);
  d.seconds(0.1f);
  EXPECT_EQ(countSound("NB_Full_Screen.mp3"), 1u);
}

}  // namespace
