// Progress timers, labels, render textures, clipping and draw nodes.
#include <gtest/gtest.h>

#include "engine/actions.h"
#include "engine/clipping_node.h"
#include "engine/draw_node.h"
#include "engine/label.h"
#include "engine/progress_timer.h"
#include "engine/render_backend.h"
#include "engine/render_texture.h"
#include "engine/testing.h"
#include "engine/support/probe.h"

using engine::Vec2;

namespace {

// The driver comes first so that the probe scene starts on a fresh director; tests add their nodes
// to this running layer so that actions advance.
struct KindsTest : ::testing::Test {
  engine::testing::Driver d;
  enginetest::Probe* layer = enginetest::runProbeScene();
};

TEST_F(KindsTest, AProgressBarFilledByADoubleIncrementReachesExactlyOneHundredOnlyThroughTheClamp) {
  auto* bar = engine::ProgressTimer::create(engine::Sprite::create("no-such-bar.png"));
  int steps = 0;
  // The limit of 1000 ends the loop if the percentage never equals 100 exactly, so a failure shows
  // as a wrong step count and not a hang.
  while (bar->getPercentage() != 100.0f && steps < 1000) {
    // The step is about 100 / 245. Each sum is rounded back to float when stored, and after 244
    // steps the bar is near 99.59, so step 245 brings it to the upper limit.
    bar->setPercentage(float(double(bar->getPercentage()) + 0.408163265306122));
    ++steps;
  }
  EXPECT_EQ(steps, 245);
  double wide = 0.0;  // kept in double precision the sum would never meet 100
  for (int i = 0; i < 245; ++i) wide += 0.408163265306122;
  EXPECT_NE(wide, 100.0);
  // 100 + 5 is held at 100, and the negative value below is held at 0.
  bar->setPercentage(bar->getPercentage() + 5.0f);
  EXPECT_EQ(bar->getPercentage(), 100.0f);
  bar->setPercentage(-3.0f);
  EXPECT_EQ(bar->getPercentage(), 0.0f);
}

TEST_F(KindsTest, AProgressTimerClampsItsMidpointAndKeepsItsSpritesWholeBox) {
  auto* sprite = engine::Sprite::create("no-such-bar.png");
  auto* bar = engine::ProgressTimer::create(sprite);
  bar->setMidpoint(Vec2(1, -1));
  // Only y was out of range: -1 is raised to 0 while x stays at 1.
  EXPECT_EQ(bar->getMidpoint(), Vec2(1, 0));
  bar->setPercentage(10);
  // At 10 percent the box is still the full sprite size, so layout does not depend on progress.
  EXPECT_EQ(bar->getBoundingBox().size, sprite->getContentSize());
  layer->addChild(bar);
  bar->runAction(engine::actions::progressTo(0.5f, 60.0f));
  d.seconds(1.0f);
  EXPECT_EQ(bar->getPercentage(), 60.0f);
}

TEST_F(KindsTest, LabelLettersByIndexKeepTheirOwnOpacityUntilTheLabelFades) {
  auto* label = engine::Label::createWithTTF("oh no", "no-such-font.ttf", 30);
  layer->addChild(label);
  // The space counts towards the length and keeps its index, although it has no letter sprite of
  // its own.
  EXPECT_EQ(label->getStringLength(), 5);
  EXPECT_EQ(label->getLetter(2), nullptr);  // a space
  EXPECT_EQ(label->getLetter(5), nullptr);
  EXPECT_EQ(label->getLetter(-1), nullptr);
  engine::Sprite* o = label->getLetter(0);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(label->getLetter(0), o);
  label->setOpacity(0);
  // The order matters: setting the label's opacity also sets its letters, so the single letter has
  // to be changed afterwards.
  o->setOpacity(255);  // typewriter: one letter shows under an invisible label
  EXPECT_EQ(o->getDisplayedOpacity(), 255);
  EXPECT_EQ(label->getLetter(1)->getOpacity(), 0);
  label->runAction(engine::actions::fadeIn(0.2f));
  d.seconds(0.5f);
  // The fade goes through the label's opacity and so overwrites the letters' own values again.
  EXPECT_EQ(label->getLetter(1)->getOpacity(), 255);
  EXPECT_GT(label->getContentSize().width, 0.0f);
  label->setString("é!");
  // Counted in characters, not bytes: é takes two bytes in UTF-8 but is one letter.
  EXPECT_EQ(label->getStringLength(), 2);
  // The sprite for index 0 is reused for the new text, so a pointer fetched before setString still
  // refers to the first letter.
  EXPECT_EQ(label->getLetter(0), o);  // handed-out letters stay valid
}

TEST_F(KindsTest, RenderTextureWithoutARendererKeepsStateAndRefusesToSave) {
  auto* rt = engine::RenderTexture::create(64, 32);
  ASSERT_NE(rt, nullptr);
  layer->addChild(rt);
  EXPECT_EQ(rt->getTexture()->getPixelsWide(), 64);
  rt->begin();
  EXPECT_TRUE(rt->isDrawing());
  EXPECT_EQ(engine::RenderTexture::current(), rt);
  layer->visit();
  rt->end();
  EXPECT_EQ(engine::RenderTexture::current(), nullptr);
  // With no renderer there are no drawn pixels to save, though the image below still reports the
  // requested width.
  EXPECT_FALSE(rt->saveToFile("snapshot.png"));
  EXPECT_EQ(rt->newImage().width, 64);
  EXPECT_EQ(engine::RenderTexture::create(0, 10), nullptr);
  // A size of 100000 x 100000 would need ten thousand million pixels, so creation gives null just
  // as it does for a zero width.
  EXPECT_EQ(engine::RenderTexture::create(100000, 100000), nullptr);
}

TEST_F(KindsTest, AClippingStencilOutsideTheGraphEntersAndLeavesWithItsNode) {
  // This extra reference keeps the stencil alive for the checks made after the clipping node has
  // been removed and may be gone.
  engine::RefPtr<engine::DrawNode> keep(engine::DrawNode::create());
  engine::DrawNode* stencil = keep.get();
  stencil->drawSolidRect(Vec2(0, 0), Vec2(10, 10), engine::Color4F{});
  auto* clip = engine::ClippingNode::create(stencil);
  clip->setAlphaThreshold(0.05f);
  layer->addChild(clip);
  // The stencil was never added as a child; it runs because its clipping node entered the scene,
  // which is also what lets its action advance.
  EXPECT_TRUE(stencil->isRunning());
  stencil->runAction(engine::actions::moveBy(0.2f, {5, 0}));
  d.seconds(0.5f);
  EXPECT_EQ(stencil->getPositionX(), 5.0f);
  clip->removeFromParent();
  EXPECT_FALSE(stencil->isRunning());
  EXPECT_EQ(stencil->polygons().size(), 1u);
  stencil->clear();
  EXPECT_TRUE(stencil->polygons().empty());
}

}  // namespace

namespace {

TEST_F(KindsTest, RenderTextureDrawsThroughTheRendererAndSavesAPngIntoTheWritableDirectory) {
  // Unlike the other render texture test, this one installs a real backend, so pixels can be read
  // back and saved.
  engine::Director::instance().setRenderBackend(engine::defaultRenderBackend());
  auto* rt = engine::RenderTexture::create(16, 8);
  layer->addChild(rt);
  auto* dot = engine::LayerColor::create(engine::Color4B{255, 0, 0, 255}, 4, 8);  // the left quarter
  // The layer has no parent to own it and is visited by hand, so the test holds its own reference
  // until the matching release at the end.
  dot->retain();
  // Clear components are floats from 0 to 1, so this is opaque blue, while the layer's colour uses
  // bytes from 0 to 255.
  rt->beginWithClear(0, 0, 1, 1);
  dot->visit();
  rt->end();
  const engine::Image image = rt->newImage();
  ASSERT_EQ(image.width, 16);
  // The layer covers columns 0 to 3 of 16, so x = 1 falls inside it and x = 12 outside; index 0 is
  // the red channel and index 2 the blue.
  EXPECT_EQ(image.pixel(1, 1)[0], 255);  // red where the layer was drawn
  EXPECT_EQ(image.pixel(12, 1)[2], 255);  // the clear colour elsewhere
  EXPECT_TRUE(rt->saveToFile("snapshot.png"));
  engine::Image back;
  // The bare file name was saved under the driver's writable directory, so the image is read back
  // from there.
  EXPECT_TRUE(engine::readPng(d.writableDir() + "snapshot.png", back));
  EXPECT_EQ(back.width, 16);
  dot->release();
}

}  // namespace
