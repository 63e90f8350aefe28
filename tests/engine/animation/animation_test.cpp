/*
 * Builds an animation from image names listed in a temporary catalogue and checks that repeated
 * names share one cached texture, that an unlisted name still yields a 2 by 2 frame, and that its
 * absence is reported once. Catalogue and event stream outlive a test, so both are reset before
 * the animation is built.
 */
#include <gtest/gtest.h>

#include "engine/assets.h"
#include "engine/events.h"
#include "engine/files.h"
#include "engine/sprite.h"
#include "engine/support/temp_dir.h"

namespace {

TEST(AnimationTest, FramesAreTheCachesTexturesAndAMissingOneIsReportedOnce) {
  enginetest::TempDir dir;
  engine::EventStream::instance().reset();
  engine::AssetCatalogue::instance().reset();
  dir.write("catalogue/a.tsv", "image\tpot_1.png\t40\t30\nimage\tpot_2.png\t40\t30\n");
  engine::AssetCatalogue::instance().load(dir.path() + "catalogue");

  engine::Animation* animation = engine::Animation::create();
  for (const char* frame : {"pot_1.png", "pot_2.png", "pot_2.png", "pot_gone.png", "pot_gone.png"})
    animation->addSpriteFrameWithFile(frame);
  animation->setDelayPerUnit(0.25f);
  animation->setLoops(2);

  ASSERT_EQ(animation->frames().size(), 5u);
  EXPECT_EQ(animation->frames()[0].get(), engine::TextureCache::instance().addImage("pot_1.png"));
  EXPECT_EQ(animation->frames()[1].get(), animation->frames()[2].get());
  EXPECT_EQ(animation->frames()[3]->getContentSize(), engine::Size(2, 2));
  EXPECT_EQ(engine::EventStream::instance().count("asset"), 1u);
  // Five frames at 0.25 s make 1.25 s, and two loops double it to 2.5 s.
  EXPECT_EQ(animation->getDuration(), 2.5f);

  engine::drainAutoreleasePool();
  engine::TextureCache::instance().removeAllTextures();
  engine::AssetCatalogue::instance().reset();
}

}  // namespace
