// The colouring page with the renderer attached: paint shows only inside the colour mask, the
// brush's dots, the three snapshots (sizes, alpha, the banner squeeze left out) and the room's
// poster showing the newest one.
#include <gtest/gtest.h>

#include <string>

#include "engine/render_backend.h"
#include "game/wisperlane/ActivityRoomPlay.h"

namespace {

using activityplay::A;
using engine::Vec2;
using D = Activity_Color_Draw;

struct ColourPageTest : activityplay::ActivityRoomPlay {
  void SetUp() override { director().setRenderBackend(engine::defaultRenderBackend()); }
  void TearDown() override { director().setRenderBackend(nullptr); }

  // The page pushed over a plain scene, its pencils in.
  D* openPage() {
    shelltest::run(engine::Scene::create());
    d.frames(1);
    director().pushScene(D::createScene());
    d.frames(1);
    D* page = top<D>();
    d.seconds(2.1f);
    return page;
  }
  Vec2 onScreen(D* page, Vec2 layerPoint) const { return page->convertToWorldSpace(layerPoint); }
  void choose(D* page, int k) { d.tap(onScreen(page, D::kPencilHomes[size_t(k - 1)])); }
  void stroke(D* page, Vec2 from, Vec2 to, int steps) {
    d.touchBegan(onScreen(page, from));
    for (int i = 1; i <= steps; ++i)
      d.touchMoved(onScreen(page, from + (to - from) * (float(i) / float(steps))));
    d.touchEnded(onScreen(page, to));
  }
  // What the clip node shows, drawn alone into a window-sized target.
  engine::Image shown(D* page) {
    engine::RenderTexture* rt = engine::RenderTexture::create(1024, 768);
    rt->retain();
    rt->beginWithClear(0, 0, 0, 0);
    page->clip()->visit();
    rt->end();
    engine::Image img = rt->newImage();
    rt->release();
    return img;
  }
  static engine::Image saved(const std::string& name) {
    engine::Image img;
    EXPECT_TRUE(engine::readPng(engine::FileUtils::instance().getWritablePath() + name, img)) << name;
    return img;
  }
  // Row 0 of an image is the top: a design point's pixel.
  static const uint8_t* at(const engine::Image& img, Vec2 p) {
    return img.pixel(int(p.x), img.height - 1 - int(p.y));
  }
  engine::Image paintAndSnap(D* page) {
    choose(page, 4);
    stroke(page, {300, 361}, {800, 361}, 50);
    d.tap(onScreen(page, D::kDoneAt));
    return saved("Sevrine1.png");
  }
};

TEST_F(ColourPageTest, PaintShowsOnlyInsideTheColourMask) {
  D* page = openPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(d.count("log", "\"Activity_Color_Draw\""), 0u);  // no start line
  choose(page, 4);  // red
  stroke(page, {200, 361}, {900, 361}, 70);
  const engine::Image img = shown(page);
  const engine::Rect mask = page->colourMask()->getBoundingBox();
  const uint8_t* inside = at(img, {550, 361});
  EXPECT_EQ(inside[3], 255);
  EXPECT_EQ(inside[1], 0);  // tinted by the red pencil
  EXPECT_EQ(inside[2], 0);
  for (float x : {mask.getMinX() - 20, mask.getMaxX() + 20}) EXPECT_EQ(at(img, {x, 361})[3], 0) << x;
  // The surface keeps the paint beside the mask; only the clip leaves it out.
  const engine::Image surface = page->surface()->newImage();
  EXPECT_EQ(at(surface, {mask.getMinX() - 20, 361})[3], 255);
}

TEST_F(ColourPageTest, TheBrushStampsOneDotPerWholeUnitFromTheNewPosition) {
  D* page = openPage();
  const Vec2 start{500, 300};
  d.touchBegan(onScreen(page, start));
  d.touchMoved(onScreen(page, start + Vec2(10.6f, 0)));
  EXPECT_EQ(page->dotCount(), 0u);  // no pencil yet: nothing painted
  EXPECT_EQ(countSound("AR_color_paint.mp3"), 0u);
  d.touchEnded(onScreen(page, start));
  choose(page, 3);
  d.touchBegan(onScreen(page, start));
  d.touchMoved(onScreen(page, start + Vec2(10.6f, 0)));
  ASSERT_EQ(page->dotCount(), 10u);
  for (size_t i = 0; i < 10; ++i)
    EXPECT_NEAR(page->dots()[i]->getPositionX(), 510.6f - float(i), 1e-3f) << i;
  EXPECT_EQ(page->dots()[0]->getColor(), (engine::Color3B{5, 63, 255}));
  d.touchMoved(onScreen(page, start + Vec2(11.4f, 0)));  // 0.8: nothing stamped
  EXPECT_EQ(page->dotCount(), 10u);
  d.touchEnded(onScreen(page, start));
}

TEST_F(ColourPageTest, SnapshotsHaveThePagesAndTheCutMasksSizesWithAlpha) {
  D* page = openPage();
  const engine::Image whole = paintAndSnap(page);
  EXPECT_EQ(whole.width, 1024);
  EXPECT_EQ(whole.height, 768);
  const engine::Image cut = saved("Sevrine2.png"), poster = saved("Sevrine3.png");
  const engine::Size mask = engine::Sprite::create("AR_Black_Ref_Cut.png")->getContentSize();
  EXPECT_EQ(cut.width, int(mask.width));
  EXPECT_EQ(cut.height, int(mask.height));
  EXPECT_EQ(poster.rgba, cut.rgba);
  EXPECT_EQ(at(cut, {mask.width / 2, mask.height / 2})[3], 255);
  // The cut-out is the page under the cut mask: its middle is the page's pixel at the mask's place.
  const uint8_t* a = at(cut, {mask.width / 2, mask.height / 2});
  const uint8_t* b = at(whole, D::kCutMaskAt);
  EXPECT_EQ(std::vector<uint8_t>(a, a + 4), std::vector<uint8_t>(b, b + 4));
  d.seconds(1.1f);
  EXPECT_EQ(top<D>(), nullptr);  // popped after the bounce
}

// Done answers once: a second tap during its bounce neither snaps again nor pops the scene below.
TEST_F(ColourPageTest, ASecondTapOnDoneDoesNothing) {
  D* page = openPage();
  paintAndSnap(page);
  const size_t taps = countSound("tapbutton.mp3");
  d.seconds(0.5f);
  d.tap(onScreen(page, D::kDoneAt));
  EXPECT_EQ(countSound("tapbutton.mp3"), taps);
  d.seconds(1.1f);
  EXPECT_EQ(top<D>(), nullptr);
  EXPECT_EQ(director().sceneStackDepth(), 1u);
}

TEST_F(ColourPageTest, TheSnapshotIsTheSameUnderTheBannerSqueeze) {
  const engine::Image plain = paintAndSnap(openPage());
  const engine::Image plainPoster = saved("Sevrine3.png");
  d.seconds(1.2f);
  const float screenHigh = Device_Resosultion_Height;
  Device_Resosultion_Height = 768.0f;
  host.bannerHeight("90");
  D* squeezed = openPage();
  ASSERT_LT(squeezed->getScaleY(), 1.0f);
  const float scaleY = squeezed->getScaleY();
  const engine::Image banner = paintAndSnap(squeezed);
  EXPECT_EQ(squeezed->getScaleY(), scaleY);
  EXPECT_EQ(banner.rgba, plain.rgba);
  EXPECT_EQ(saved("Sevrine3.png").rgba, plainPoster.rgba);  // drawn from a child of the page
  Device_Resosultion_Height = screenHigh;
}

// The room's poster shows the page's third snapshot after the pop, read afresh on a second visit.
TEST_F(ColourPageTest, ThePosterShowsTheNewestSnapshot) {
  auto posterPixels = [&] {
    const std::string path = engine::FileUtils::instance().getWritablePath() + "Sevrine3.png";
    engine::Image img;
    EXPECT_TRUE(engine::readPng(path, img));
    return img.rgba;
  };
  for (int visit = 1; visit <= 2; ++visit) {
    openFromLevelScreen();
    clean();
    d.tap(A::kItemPlaces[0]);
    d.seconds(0.3f);
    D* page = top<D>();
    ASSERT_NE(page, nullptr);
    d.seconds(2.1f);
    choose(page, visit == 1 ? 4 : 7);
    stroke(page, {300, 361}, {800, 361}, 50);
    d.tap(onScreen(page, D::kDoneAt));
    ASSERT_TRUE(d.runUntil([&] { return roomOnTop(); }, 2.0f));
    d.seconds(0.2f);
    engine::Texture2D* shownTexture = room()->poster()->getTexture();
    ASSERT_NE(shownTexture, nullptr);
    EXPECT_EQ(shownTexture->getImage().rgba.size(), posterPixels().size()) << visit;
    const engine::Image& img = shownTexture->getImage();
    engine::Image upright;
    ASSERT_TRUE(engine::readPng(engine::FileUtils::instance().getWritablePath() + "Sevrine3.png", upright));
    EXPECT_EQ(img.rgba, upright.rgba) << visit;
  }
}

}  // namespace
