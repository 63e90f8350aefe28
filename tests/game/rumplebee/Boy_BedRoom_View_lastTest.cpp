// Bedtime played through the engine's test driver: the order of its touches, the hit boxes the
// drags rely on, and the night's draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "base/globals.h"
#include "common/Nodes.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "game/rumplebee/Level1Play.h"

namespace {

using engine::Vec2;
using L = Boy_BedRoom_View_last;

struct BedtimeTest : playtest::ActivityPlay<L> {
  size_t picks() const { return countSound("Button_Click_16.mp3"); }
};

// The strip in front of the bed does not reach the things on the bed, and the boy's box takes a tap
// where he stands and reaches the bed hit sprite at the end of his hint.
TEST_F(BedtimeTest, TheHitBoxesHoldTheirDrags) {
  open();
  EXPECT_FALSE(common::meets(view()->floorHit(), view()->roomObject(1)));
  EXPECT_FALSE(common::meets(view()->floorHit(), view()->roomObject(13)));
  EXPECT_TRUE(common::hits(view()->boySkeleton(), {330.0f, 400.0f}));
  view()->boySkeleton()->setPosition({851.0f, 345.0f});
  EXPECT_TRUE(common::meets(view()->boySkeleton(), view()->bedHit()));
  view()->boySkeleton()->setPosition(L::kBoyAt);
  EXPECT_FALSE(common::meets(view()->boySkeleton(), view()->bedHit()));
}

// Nothing is picked before the sheet is pulled back; a thing let go flies back onto the bed, above
// the rest, and can be picked at once; the boy waits for all fifteen and for 1 s after.
TEST_F(BedtimeTest, ThingsWaitForTheSheetAndTheBoyForTheFifteenth) {
  open();
  d.tap(L::kOnBed);  // locked for 0.5 s
  EXPECT_EQ(view()->bedSheet()->getOpacity(), L::SheetWaits);
  d.seconds(1.0f);
  d.tap(L::kOnBed);  // the lock is off: the touch pulls the sheet back and picks nothing
  EXPECT_EQ(picks(), 0u);
  EXPECT_EQ(view()->bedSheet()->getOpacity(), L::SheetPulledBack);
  EXPECT_EQ(countSound("Change_Sound.mp3"), 1u);
  d.seconds(1.05f);
  EXPECT_EQ(view()->bedSheet()->getOpacity(), L::StoryTold);
  EXPECT_EQ(countSound("kids_4.mp3"), 1u);
  d.seconds(5.35f);
  level1::drag(d, L::kOnBed, {{700.0f, 500.0f}});
  EXPECT_EQ(picks(), 1u);
  d.seconds(0.15f);
  EXPECT_EQ(view()->roomObject(1)->getPosition(), Vec2(730, 375));
  EXPECT_EQ(view()->roomObject(1)->getLocalZOrder(), 3);
  d.touchBegan(L::kOnBed);
  EXPECT_EQ(view()->objectIndex(), 1);
  d.touchEnded(L::kOnBed);

  for (int k = 1; k <= L::kObjects; ++k) {
    level1::drag(d, L::kOnBed, {L::kFloorHitAt});
    d.seconds(0.3f);
  }
  EXPECT_EQ(view()->placedCount(), L::AllOnFloor);
  EXPECT_EQ(particles("day.plist").size(), 1u);
  d.tap({600.0f, 300.0f});  // the sheet does not react while he stands
  EXPECT_EQ(view()->placedCount(), L::AllOnFloor);
  level1::drag(d, L::kBoyAt + Vec2(0, 80), {{920.0f, 340.0f}});  // within the 1 s
  EXPECT_EQ(view()->placedCount(), L::AllOnFloor);
  d.seconds(0.8f);
  level1::drag(d, L::kBoyAt + Vec2(0, 80), {{600.0f, 100.0f}});
  d.seconds(0.15f);
  EXPECT_EQ(view()->boySkeleton()->getPosition(), Vec2(323, 317));
  d.tap(L::kLampAt);  // the lamp waits for the sheet
  EXPECT_EQ(view()->placedCount(), L::AllOnFloor);
}

// The night: each heart and z mark keeps the pause drawn for it at the lamp, in node order, each
// from two 32-bit outputs of the shared twister; every placement lies in its ranges, and a node
// swells for 5 s, vanishes in 0.1 s and stays away for its pause.
TEST_F(BedtimeTest, TheNightDrawsEachPauseOnceAndPlacesInRange) {
  open();
  ASSERT_TRUE(level1::clearTheBed(d));
  ASSERT_TRUE(level1::coverTheBoy(d));
  engine::seedEngineRandom(2024u);
  std::mt19937 twister(2024u);
  d.tap(L::kLampAt);
  ASSERT_EQ(view()->placedCount(), L::Night);
  for (int i = 0; i < L::kHearts + L::kZMarks; ++i) {
    const uint64_t first = twister(), second = twister();
    const double u = double((second << 32) + first) / 18446744073709551616.0;
    EXPECT_FLOAT_EQ(view()->nightPause(i), float(2.0 + 3.0 * u)) << i;
  }
  d.frames(2);
  engine::Sprite* heart = view()->nightNode(0);
  for (int cycle = 0; cycle < 3; ++cycle) {
    for (int i = 0; i < L::kHearts + L::kZMarks; ++i) {
      const engine::Sprite* n = view()->nightNode(i);
      EXPECT_GE(n->getPositionX(), 20.0f);
      EXPECT_LT(n->getPositionX(), 950.0f);
      EXPECT_GE(n->getPositionY(), 10.0f);
      EXPECT_LT(n->getPositionY(), 700.0f);
      EXPECT_GE(n->getRotation(), -15.0f);
      EXPECT_LT(n->getRotation(), 20.0f);
    }
    const Vec2 placed = heart->getPosition();
    ASSERT_TRUE(d.runUntil([&] { return heart->getScale() > 0.95f; }, 5.1f));
    ASSERT_TRUE(d.runUntil([&] { return heart->getScale() == 0.0f; }, 0.4f));
    int frames = 0;
    while (heart->getPosition() == placed && frames < 400) {
      d.frames(1);
      ++frames;
    }
    EXPECT_NEAR(frames / 60.0f, view()->nightPause(0), 0.05f);  // away for its own pause
  }
  EXPECT_EQ(particles("star_final_one.plist").size(), 1u);
  EXPECT_EQ(countSound("cheer.mp3"), 1u);
  // After the lamp nothing in the room answers; the top bar and Next still do.
  d.tap({600.0f, 300.0f});
  d.tap(L::kLampAt);
  EXPECT_EQ(view()->placedCount(), L::Night);
}

TEST_F(BedtimeTest, NextHasNoAreaBeforeTheNight) {
  Which_Level_Rumplebee = 1;
  open();
  d.seconds(1.0f);
  d.tap({255.0f, 700.0f});
  d.frames(1);
  EXPECT_EQ(Which_Level_Rumplebee, 1);
  EXPECT_EQ(d.count("scene", "replace Loading_ADHome"), 0u);
}

}  // namespace
