// Placeholder names on screen: whole frames of cards drawn by the renderer, read as a parent would
// read them. A name's pixels are where a frame differs from the same frame with the card drawn as
// a picture of its own (the card without its name).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/testing.h"
#include "engine/render/frame_diff.h"
#include "render/placeholder_card.h"
#include "render/software_renderer.h"

namespace engine {
namespace {

using Box = enginetest::PixelBox;
using enginetest::changed;

Image crop(const Image& img, const Box& box) {
  Image out;
  if (!box.any()) return out;
  out.width = box.width();
  out.height = box.height();
  for (int y = box.y0; y <= box.y1; ++y)
    out.rgba.insert(out.rgba.end(), img.pixel(box.x0, y), img.pixel(box.x0, y) + size_t(out.width) * 4);
  return out;
}

class CardNameTest : public ::testing::Test {
 protected:
  testing::Driver driver{Size(1024, 768)};
  render::SoftwareRenderer renderer;
  Scene* scene = nullptr;

  void SetUp() override {
    Director::instance().setDesignResolutionSize(1024, 768, ResolutionPolicy::EXACT_FIT);
    scene = Scene::create();
    scene->retain();
  }
  void TearDown() override { scene->release(); }

  Image shot() {
    Image frame;
    renderer.drawScene(scene, frame);
    return frame;
  }
  Sprite* card(const std::string& name, int w, int h, Vec2 at) {
    Sprite* s = Sprite::createWithTexture(Texture2D::create(name, w, h));
    s->setPosition(at);
    scene->addChild(s);
    return s;
  }
  // The card's own picture without its name, drawn as cards are.
  static void makeNameless(Sprite* s) {
    Texture2D* placeholder = s->getTexture();
    const int w = placeholder->getPixelsWide(), h = placeholder->getPixelsHigh();
    Texture2D* nameless = Texture2D::create(placeholder->getName(), w, h, render::makeCard(placeholder->getName(), w, h));
    nameless->setAliasTexParameters();
    s->setTexture(nameless);
  }
  // Where the card's name shows on the frame, and the frame.
  Box nameOf(Sprite* s, Image* frame = nullptr) {
    Texture2D* placeholder = s->getTexture();
    placeholder->retain();
    const Image named = shot();
    makeNameless(s);
    const Image bare = shot();
    s->setTexture(placeholder);
    placeholder->release();
    if (frame) *frame = named;
    return changed(named, bare);
  }
};

// Flipped or turned half round, a card shows its name as it shows unflipped: the same frame.
TEST_F(CardNameTest, AMirroredCardsNameReadsLeftToRight) {
  Sprite* s = card("Level_Screen_Button.png", 200, 120, Vec2(300, 400));
  const Image upright = shot();
  ASSERT_TRUE(nameOf(s).any());
  const struct {
    const char* how;
    bool flipX, flipY;
    float rotation;
  } cases[] = {{"mirrored", true, false, 0}, {"upside down", false, true, 0}, {"both", true, true, 0},
               {"turned half round", false, false, 180}};
  for (const auto& c : cases) {
    s->setFlippedX(c.flipX);
    s->setFlippedY(c.flipY);
    s->setRotation(c.rotation);
    EXPECT_EQ(shot().rgba, upright.rgba) << c.how;
  }
}

// However small a card shows, its name is set at the size a parent reads (shortened to fit), and
// a larger window sets it larger.
TEST_F(CardNameTest, ASmallCardsNameHasAReadableGlyphHeight) {
  const struct {
    const char* name;
    int w, h;
    float scale;
    int frameWidth, frameHeight;
    int tallest;  // the least height of the name's ink
  } cases[] = {
      {"fuel_gauge_meter_upk.png", 40, 40, 1, 1024, 768, 7},  // too small for its name once
      {"Level_Image_1.png", 240, 200, 0.3f, 1024, 768, 7},     // a large picture shown small
      {"Gen_efaultk.png", 30, 30, 1, 1024, 768, 7},            // room for a letter or two
      {"Level_Image_1.png", 240, 200, 0.3f, 1280, 960, 9},     // a larger window
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + std::string(" at ") + std::to_string(c.frameWidth));
    Director::instance().setFrameSize(float(c.frameWidth), float(c.frameHeight));
    scene->removeAllChildren();
    Sprite* s = card(c.name, c.w, c.h, Vec2(500, 400));
    s->setScale(c.scale);
    const Box name = nameOf(s);
    ASSERT_TRUE(name.any());
    EXPECT_GE(name.height(), c.tallest) << name.text();
    // Inside the card as it shows.
    const float frameScale = float(c.frameWidth) / 1024;
    const float halfW = float(c.w) * c.scale * frameScale / 2, halfH = float(c.h) * c.scale * frameScale / 2;
    const float cx = 500 * frameScale, cy = float(c.frameHeight) - 400 * frameScale;
    EXPECT_GE(name.x0, int(cx - halfW)) << name.text();
    EXPECT_LE(name.x1, int(cx + halfW)) << name.text();
    EXPECT_GE(name.y0, int(cy - halfH)) << name.text();
    EXPECT_LE(name.y1, int(cy + halfH)) << name.text();
  }
  Director::instance().setFrameSize(1024, 768);
}

// A pulsing card's name stays the same pixels while the card grows and shrinks.
TEST_F(CardNameTest, AScaledCardsNameIsTheSamePixelsAsUnscaled) {
  Sprite* s = card("More_Games.png", 160, 120, Vec2(400.3f, 300.6f));
  Image frame;
  const Box still = nameOf(s, &frame);
  ASSERT_TRUE(still.any());
  const Image name = crop(frame, still);
  for (float scale : {1.03f, 1.07f, 1.1f, 0.95f}) {
    s->setScale(scale);
    const Box pulsed = nameOf(s, &frame);
    EXPECT_EQ(crop(frame, pulsed).rgba, name.rgba) << scale << ": " << pulsed.text();
  }
}

// A card shown texel for pixel sets its name into its own picture: the same pixels as the name
// drawn over it as a quad of its own, as it is under a stencil every pixel passes. On whole and
// half pixels, partly off the frame, and under a backdrop that hides its name.
TEST_F(CardNameTest, ACardShownTexelForPixelShowsItsNameAsDrawnOverIt) {
  const struct {
    const char* name;
    int w, h;
    Vec2 at;
  } cases[] = {
      {"Level_Screen_Button.png", 200, 120, Vec2(300, 400)},  // on whole pixels
      {"fuel_gauge_meter_upk.png", 41, 37, Vec2(600, 200)},    // on half pixels, its name shortened
      {"More_Games.png", 161, 120, Vec2(40, 740)},             // half off the frame's corner
      {"Shot_Scene_Bg.png", 1024, 768, Vec2(512, 384)},        // the whole frame
  };
  for (bool veiled : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name + std::string(veiled ? " veiled" : ""));
      scene->removeAllChildren();
      Sprite* s = card(c.name, c.w, c.h, c.at);
      if (veiled) {
        Sprite* backdrop = Sprite::createWithTexture(Texture2D::create("trans-bg.png", 1024, 768));
        backdrop->setPosition(512, 384);
        scene->addChild(backdrop);
      }
      const Image alone = shot();
      EXPECT_TRUE(veiled || nameOf(s).any());
      ClippingNode* clip = ClippingNode::create(LayerColor::create(Color4B(255, 255, 255, 255), 1024, 768));
      s->retain();
      s->removeFromParent();
      clip->addChild(s);
      s->release();
      scene->addChild(clip, -1);
      EXPECT_EQ(shot().rgba, alone.rgba);
    }
}

// A pop-up's see-through backdrop over the whole screen hides the names of the scene under it and
// shows none of its own; the pop-up's cards over it keep theirs. One not yet showing hides nothing.
TEST_F(CardNameTest, AFullScreenBackdropHidesTheNamesUnderIt) {
  Sprite* bg = card("Shot_Scene_Bg.png", 1024, 768, Vec2(512, 384));
  Sprite* prop = card("Shot_Prop.png", 200, 100, Vec2(300, 500));
  Sprite* veil = card("trans-bg.png", 1024, 768, Vec2(512, 384));  // translucent in the catalogue
  Sprite* yes = card("Shot_Yes.png", 120, 80, Vec2(512, 400));
  const Image popped = shot();
  EXPECT_TRUE(nameOf(yes).any());
  makeNameless(bg);
  makeNameless(prop);
  EXPECT_EQ(shot().rgba, popped.rgba) << "no scene name shows under the backdrop";
  Texture2D* plainVeil = Texture2D::create("trans-bg.png", 1024, 768,
                                           render::makeCard("trans-bg.png", 1024, 768, CardLook::Translucent));
  plainVeil->setAliasTexParameters();
  veil->setTexture(plainVeil);
  EXPECT_EQ(shot().rgba, popped.rgba) << "the backdrop shows no name";

  scene->removeAllChildren();
  bg = card("Shot_Scene_Bg.png", 1024, 768, Vec2(512, 384));
  const Image alone = shot();
  veil = card("trans-bg.png", 1024, 768, Vec2(512, 384));
  veil->setOpacity(0);
  EXPECT_EQ(shot().rgba, alone.rgba) << "a backdrop not yet faded in";
}

// Frames brought up to date as a backdrop comes and goes show what whole frames show.
TEST_F(CardNameTest, NamesHiddenAndShownAgainAsTheFrameIsPatched) {
  card("Shot_Scene_Bg.png", 1024, 768, Vec2(512, 384));
  card("Shot_Prop.png", 200, 100, Vec2(300, 500));
  Director& d = Director::instance();
  d.setRenderBackend(&renderer);
  d.runWithScene(scene);
  driver.frames(1);
  auto whole = [&] {
    Image frame;
    renderer.drawScene(scene, frame);
    return frame.rgba;
  };
  renderer.drawFrame();
  const auto before = renderer.frame().rgba;
  Sprite* veil = card("trans-bg.png", 1024, 768, Vec2(512, 384));
  for (uint8_t opacity : {0, 100, 200, 255}) {
    veil->setOpacity(opacity);
    renderer.drawFrame();
    EXPECT_EQ(renderer.frame().rgba, whole()) << int(opacity);
  }
  veil->removeFromParent();
  renderer.drawFrame();
  EXPECT_EQ(renderer.frame().rgba, before);
  d.setRenderBackend(nullptr);
}

}  // namespace
}  // namespace engine
