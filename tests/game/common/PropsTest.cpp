// The bucket prop: a rim that moves with it, its first drop's own place, and leaving alone.
#include <gtest/gtest.h>

#include "common/ActivityLayer.h"
#include "common/Props.h"
#include "game/common/LayerFixture.h"

namespace {

using commontest::LayerTest;
using engine::Vec2;

// dropAt is one unit right of dropTop (291 against 290), so a first drop placed at dropTop by
// mistake would fail the position check.
constexpr common::BucketRow kRow{.start = {-400, 86},
                                 .home = {300, 86},
                                 .dropTop = {290, 288},
                                 .dropBottom = {290, 178},
                                 .image = "bucket_downk.png",
                                 .upImage = "bucket_up00k.png",
                                 .dropAt = Vec2{291, 288}};

TEST_F(LayerTest, BucketRimSlidesInAndLeavesWithTheBucket) {
  common::Bucket bucket;
  bucket.build(layer, kRow, false);
  // An assert rather than an expect, because the lines below dereference the rim and a null one
  // must end the test here.
  ASSERT_NE(bucket.rim(), nullptr);
  EXPECT_EQ(bucket.rim()->getPosition(), kRow.start);
  EXPECT_EQ(d.findByImage("Dropk.png")->getPosition(), Vec2(291, 288));  // the first drop's place
  bucket.slideIn(0.5f);
  d.seconds(1.6f);
  EXPECT_EQ(bucket.bucket()->getPosition(), kRow.home);
  EXPECT_EQ(bucket.rim()->getPosition(), kRow.home);
  // The row gives no place for the foam, so its settled position is read before the bucket leaves
  // and only the shift of -500 is checked; bucket and rim go from x 300 to -200.
  const Vec2 foamAt = bucket.foam()->getPosition();
  bucket.sendAway(0.5f);
  d.seconds(1.6f);
  for (engine::Node* part :
       {static_cast<engine::Node*>(bucket.bucket()), static_cast<engine::Node*>(bucket.rim())})
    EXPECT_EQ(part->getPosition(), kRow.home + Vec2(-500, 0));
  EXPECT_EQ(bucket.foam()->getPosition(), foamAt + Vec2(-500, 0));
}

TEST_F(LayerTest, BucketWithoutRimKeepsItsOneImage) {
  common::Bucket bucket;
  bucket.build(layer, {}, true);
  EXPECT_EQ(bucket.rim(), nullptr);
  // With no dropAt set in the default row, the first drop falls back to dropTop.
  EXPECT_EQ(d.findByImage("Dropk.png")->getPosition(), common::BucketRow{}.dropTop);
  // Unlike the test above, nothing calls slideIn here, yet the bucket must be at home after this
  // wait.
  d.seconds(1.1f);
  EXPECT_EQ(bucket.bucket()->getPosition(), common::BucketRow{}.home);
}

}  // namespace
