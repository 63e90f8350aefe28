// The renderer over real nodes, drawn into tiny render textures (design units land 1:1 on their
// pixels) or into a small frame.
#include "render/software_renderer.h"

#include "render/placeholder_card.h"
#include "render/card_cache.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "engine/engine.h"
#include "engine/testing.h"
#include "engine/support/temp_dir.h"

namespace engine {
namespace {

using Px = std::array<int, 4>;

// Channels are given as ints from 0 to 255 and narrowed to bytes here, which lets the same Px
// constants serve for filling and for comparing.
Image solidImage(int w, int h, Px c) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(size_t(w) * h * 4);
  for (size_t i = 0; i < img.rgba.size(); i += 4)
    for (int k = 0; k < 4; ++k) img.rgba[i + k] = uint8_t(c[k]);
  return img;
}

Px pixel(const Image& img, int x, int y) {
  const uint8_t* p = img.pixel(x, y);
  return {p[0], p[1], p[2], p[3]};
}

// Counts fully opaque pixels only, so edges blended with an empty target are left out, as is
// anything faint.
int opaqueCount(const Image& img) {
  int n = 0;
  for (size_t i = 3; i < img.rgba.size(); i += 4) n += img.rgba[i] == 255;
  return n;
}

// kClear demands zero colour as well as zero alpha; a transparent pixel with colour left in it
// does not equal it.
const Px kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255}, kClear{0, 0, 0, 0};

// Gives each test a running engine with the software drawing backend. A test either draws loose
// nodes into a render texture through drawn, or runs a scene and lets the driver produce frames.
// Node positions count upwards from the bottom, while image rows count downwards from the top, so
// a node low in the scene is found in the last rows.
class RendererTest : public ::testing::Test {
 protected:
  // As a member it is built before SetUp and destroyed after TearDown, so the Director calls in
  // both run while the driver exists.
  testing::Driver driver{Size(64, 48)};

  void SetUp() override {
    Director::instance().setRenderBackend(defaultRenderBackend());
    Director::instance().setViewAttached(true);
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the view is detached while the backend is still set,
    // and the backend is then cleared so that it does not carry over into other tests.
    Director::instance().setViewAttached(false);
    Director::instance().setRenderBackend(nullptr);
  }

  // Draws the nodes (not part of any scene) into a fresh w x h target; the picture the right way up.
  Image drawn(int w, int h, std::initializer_list<Node*> nodes) {
    RenderTexture* rt = RenderTexture::create(w, h);
    // Held until the picture has been read back, so that the texture stays alive through the
    // drawing whatever else drops its reference.
    rt->retain();
    rt->beginWithClear(0, 0, 0, 0);
    // A visit made between begin and end draws into this texture. The nodes are taken in list
    // order, so later ones land on top.
    for (Node* n : nodes) n->visit();
    rt->end();
    Image img = rt->newImage();
    rt->release();
    return img;
  }

  // A scene holding one layer over a dark blue ground.
  static Scene* sceneOnALayer(Layer*& layer) {
    Scene* scene = Scene::create();
    // The layer is handed back through the reference so that a test can add to it. The ground goes
    // in first and therefore lies under whatever is added later at the same z order.
    layer = Layer::create();
    scene->addChild(layer);
    layer->addChild(LayerColor::create(Color4B{40, 40, 90, 255}));
    return scene;
  }

  static Sprite* spriteOf(const std::string& name, Image img, Vec2 at) {
    // The sizes are copied out first because the order in which a call's arguments are evaluated
    // is not fixed, and the image is moved from in that same call. The position given is that of
    // the sprite's centre as long as the anchor is left alone.
    int w = img.width, h = img.height;
    Sprite* s = Sprite::createWithTexture(Texture2D::create(name, w, h, std::move(img)));
    s->setPosition(at);
    return s;
  }
};

TEST_F(RendererTest, FlippedSpriteIsFlipped) {
  Image redBlue = solidImage(2, 1, kRed);
  // Turning red off and blue on makes the right texel blue and keeps its alpha of 255.
  redBlue.pixel(1, 0)[0] = 0;
  redBlue.pixel(1, 0)[2] = 255;
  Sprite* s = spriteOf("rb", redBlue, Vec2(2, 1));
  // The 2 x 1 picture becomes 4 x 2 about the point (2, 1) and so fills the target exactly, each
  // texel covering a 2 x 2 block.
  s->setScale(2);
  Image plain = drawn(4, 2, {s});
  EXPECT_EQ(pixel(plain, 0, 0), kRed);
  EXPECT_EQ(pixel(plain, 3, 1), kBlue);
  s->setFlippedX(true);
  Image flipped = drawn(4, 2, {s});
  EXPECT_EQ(pixel(flipped, 0, 1), kBlue);
  EXPECT_EQ(pixel(flipped, 3, 0), kRed);

  // Top row red, bottom row blue; flipped vertically the blue row is on top.
  Image topBottom = solidImage(1, 2, kRed);
  topBottom.pixel(0, 1)[0] = 0;
  topBottom.pixel(0, 1)[2] = 255;
  Sprite* v = spriteOf("tb", topBottom, Vec2(0.5f, 1));
  EXPECT_EQ(pixel(drawn(1, 2, {v}), 0, 0), kRed);
  v->setFlippedY(true);
  EXPECT_EQ(pixel(drawn(1, 2, {v}), 0, 0), kBlue);
}

TEST_F(RendererTest, ProgressTimersDrawTheirShare) {
  // The lit and dark entries borrow the pixel type for a pair of coordinates; their last two
  // numbers are not used.
  struct Case {
    const char* name;
    ProgressTimer::Type type;
    Vec2 midpoint, rate;
    float percent;
    int pixels;  // of 10 x 4
    Px lit, dark;  // a pixel inside and outside the drawn part, as (x, y) in rows from the top
  };
  // Half of a bar growing from the left is 5 of 10 columns by 4 rows, or 20 pixels, so column 4 is
  // drawn and column 5 is not. Growing from the bottom it takes the lower two rows, which are rows
  // 2 and 3 counted from the top. The radial half starts at 12 o'clock and fills columns 5 to 9.
  const Case cases[] = {
      {"half bar from the left", ProgressTimer::Type::BAR, {0, 0.5f}, {1, 0}, 50, 20, {4, 1, 0, 0}, {5, 1, 0, 0}},
      {"half bar from the right", ProgressTimer::Type::BAR, {1, 0.5f}, {1, 0}, 50, 20, {5, 1, 0, 0}, {4, 1, 0, 0}},
      {"half bar from the bottom", ProgressTimer::Type::BAR, {0.5f, 0}, {0, 1}, 50, 20, {0, 2, 0, 0}, {0, 1, 0, 0}},
      {"empty bar", ProgressTimer::Type::BAR, {0, 0.5f}, {1, 0}, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"full radial", ProgressTimer::Type::RADIAL, {0.5f, 0.5f}, {1, 1}, 100, 40, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"half radial is the right half", ProgressTimer::Type::RADIAL, {0.5f, 0.5f}, {1, 1}, 50, 20, {9, 3, 0, 0},
       {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Sprite* bar = Sprite::createWithTexture(Texture2D::create("bar", 10, 4, solidImage(10, 4, kWhite)));
    ProgressTimer* timer = ProgressTimer::create(bar);
    timer->setType(c.type);
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(c.rate);
    timer->setPercentage(c.percent);
    timer->setPosition(5, 2);
    Image img = drawn(10, 4, {timer});
    EXPECT_EQ(opaqueCount(img), c.pixels) << c.name;
    // An empty or a full timer has no pair of drawn and undrawn pixels to look at, so the zero
    // coordinates in those cases are skipped.
    if (c.pixels > 0 && c.pixels < 40) {
      EXPECT_EQ(pixel(img, c.lit[0], c.lit[1])[3], 255) << c.name;
      EXPECT_EQ(pixel(img, c.dark[0], c.dark[1])[3], 0) << c.name;
    }
  }
}

// A stencil whose left half is opaque and right half clear, over an 8 x 4 target.
Sprite* halfStencil() {
  Image img = solidImage(8, 4, kWhite);
  for (int y = 0; y < 4; ++y)
    for (int x = 4; x < 8; ++x) img.pixel(x, y)[3] = 30;  // below the 0.2 threshold
  Sprite* s = Sprite::createWithTexture(Texture2D::create("stencil", 8, 4, std::move(img)));
  s->setPosition(4, 2);
  return s;
}

TEST_F(RendererTest, ClippedRenderTextureShowsPaintOnlyInsideTheStencil) {
  for (bool inverted : {false, true}) {
    Sprite* stencil = halfStencil();
    // The test keeps its own reference for as long as it uses the clipping node, and gives it back
    // at the end of the round.
    stencil->retain();
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.2f);
    clip->setInverted(inverted);
    RenderTexture* surface = RenderTexture::create(8, 4);
    surface->setPosition(4, 2);
    clip->addChild(surface);
    // Paint the whole surface through a brush dot drawn between begin and end.
    Sprite* brush = Sprite::createWithTexture(Texture2D::create("dot", 8, 4, solidImage(8, 4, kRed)));
    brush->setPosition(4, 2);
    brush->setBlend(Sprite::Blend::OneMinusSrcAlpha);
    // The surface is painted before the clipping node is drawn, so this also checks that the paint
    // stays on the surface until then.
    surface->begin();
    brush->visit();
    surface->end();

    Image shown = drawn(8, 4, {clip});
    // Column 1 lies under the opaque half of the stencil and column 6 under the faint half, whose
    // alpha of 30 is about 0.12. Inverting swaps the two, and either way 4 columns by 4 rows, 16
    // pixels, remain.
    int inside = inverted ? 6 : 1, outside = inverted ? 1 : 6;
    EXPECT_EQ(pixel(shown, inside, 2), kRed) << "inverted " << inverted;
    EXPECT_EQ(pixel(shown, outside, 2), kClear) << "inverted " << inverted;
    EXPECT_EQ(opaqueCount(shown), 16);
    stencil->release();
  }
  // A stencil that holds the clipping node itself draws once, without looping.
  Layer* layer = Layer::create();
  ClippingNode* clip = ClippingNode::create(layer);
  layer->addChild(clip);
  layer->addChild(spriteOf("left", solidImage(4, 4, kWhite), Vec2(2, 2)));
  // The red child is wider than the white sprite, which was added to the layer later and lies on
  // top. So (1, 1) is white, and (6, 1), which the white sprite does not reach, is red.
  clip->addChild(spriteOf("wide", solidImage(8, 4, kRed), Vec2(4, 2)));
  Image img = drawn(8, 4, {layer});
  EXPECT_EQ(pixel(img, 1, 1), kWhite);
  EXPECT_EQ(pixel(img, 6, 1), kRed);
  clip->setStencil(nullptr);  // the two held each other
}

TEST_F(RendererTest, VisitedChildIsDrawnByItsOwnTransformNotItsParents) {
  // A page squeezed to half height and moved: its child, visited alone, fills the target's 8 rows.
  Layer* page = Layer::create();
  page->retain();
  page->setScaleY(0.5f);
  // Were this squeeze and shift applied to the child, it would cover 4 rows instead of 8 and lie
  // partly outside the target, so the count of 4 * 8 = 32 would fail.
  page->setPosition(3, 2);
  Sprite* child = spriteOf("tall", solidImage(4, 8, kRed), Vec2(2, 4));
  page->addChild(child);
  Image img = drawn(4, 8, {child});
  EXPECT_EQ(opaqueCount(img), 32);
  EXPECT_EQ(pixel(img, 0, 0), kRed);
  EXPECT_EQ(pixel(img, 3, 7), kRed);
  page->release();
}

TEST_F(RendererTest, SnapshotHasTheTargetsSizeAlphaAndOrientation) {
  // A half-transparent blue square in the lower-left corner of a 6 x 4 target.
  Sprite* s = spriteOf("square", solidImage(2, 2, {0, 0, 255, 128}), Vec2(1, 1));
  RenderTexture* rt = RenderTexture::create(6, 4);
  rt->retain();
  rt->beginWithClear(0, 0, 0, 0);
  s->visit();
  rt->end();
  ASSERT_TRUE(rt->saveToFile("snap.png"));
  Image png;
  ASSERT_TRUE(readPng(FileUtils::instance().getWritablePath() + "snap.png", png));
  EXPECT_EQ(png.width, 6);
  EXPECT_EQ(png.height, 4);
  // The colour comes back as a full 255 beside an alpha of 128, so the file holds colour that has
  // not been multiplied by alpha.
  EXPECT_EQ(pixel(png, 0, 3), (Px{0, 0, 255, 128}));  // bottom row of the file
  EXPECT_EQ(pixel(png, 0, 0), kClear);
  EXPECT_EQ(pixel(png, 5, 3), kClear);
  // The file and the picture taken in memory must agree byte for byte, in row order as well as in
  // alpha.
  EXPECT_EQ(png.rgba, rt->newImage().rgba);
  rt->release();
}

TEST_F(RendererTest, MaskedCutOutKeepsThePictureWhereTheMaskIsOpaque) {
  // The picture: a red top row over blue rows; the mask: opaque on the left half only.
  Image picture = solidImage(4, 4, kBlue);
  for (int x = 0; x < 4; ++x) picture.pixel(x, 0)[0] = 255, picture.pixel(x, 0)[2] = 0;
  Image mask = solidImage(4, 4, kWhite);
  // The chained assignment clears the alpha of columns 2 and 3 together.
  for (int y = 0; y < 4; ++y) mask.pixel(2, y)[3] = mask.pixel(3, y)[3] = 0;
  Sprite* pic = spriteOf("picture", picture, Vec2(2, 2));
  Sprite* cut = spriteOf("mask", mask, Vec2(2, 2));
  // The cut-out takes two steps. The mask first replaces the target, alpha included; the picture
  // is then weighted by the alpha it finds there. Drawn in the other order, the mask would simply
  // overwrite the picture.
  cut->setBlend(Sprite::Blend::OneZero);
  // Without smoothing, the edge between columns 1 and 2 stays hard, so no pixel gets an alpha
  // between the two.
  cut->getTexture()->setAliasTexParameters();
  pic->setBlend(Sprite::Blend::DstAlphaZero);
  Image out = drawn(4, 4, {cut, pic});
  EXPECT_EQ(pixel(out, 0, 0), kRed);
  EXPECT_EQ(pixel(out, 1, 3), kBlue);
  EXPECT_EQ(pixel(out, 2, 0), kClear);
  EXPECT_EQ(pixel(out, 3, 3), kClear);

  // A sprite showing a render texture's texture plainly is upside down; flipped it is upright.
  RenderTexture* rt = RenderTexture::create(4, 4);
  rt->retain();
  rt->beginWithClear(0, 0, 0, 0);
  // The blend is put back because the target has just been cleared: weighted by an alpha of 0, the
  // picture would leave nothing.
  pic->setBlend(Sprite::Blend::Normal);
  pic->visit();
  rt->end();
  Sprite* shown = Sprite::createWithTexture(rt->getTexture());
  shown->setPosition(2, 2);
  // The red row was drawn at the top, and seen through the raw texture it turns up in row 3, the
  // bottom one. Flipping the sprite brings it back to row 0.
  EXPECT_EQ(pixel(drawn(4, 4, {shown}), 0, 3), kRed);
  shown->setFlippedY(true);
  EXPECT_EQ(pixel(drawn(4, 4, {shown}), 0, 0), kRed);
  rt->release();
}

TEST_F(RendererTest, RevealedLetterShowsUnderATransparentLabel) {
  Label* label = Label::createWithTTF("H i", "arial.ttf", 24);
  // With the anchor at the lower-left corner and no position set, the label's own x coordinates
  // equal the target's columns, which the glyph check further down relies on.
  label->setAnchorPoint(Vec2(0, 0));
  label->setTextColor(Color4B{255, 255, 255, 255});
  label->setOpacity(0);
  EXPECT_EQ(opaqueCount(drawn(64, 32, {label})), 0);
  EXPECT_EQ(label->getLetter(1), nullptr);  // the space
  Sprite* h = label->getLetter(0);
  ASSERT_NE(h, nullptr);
  // The letter is raised above its label's opacity of 0, and it must then show by itself.
  h->setOpacity(255);
  h->setColor(Color3B{106, 165, 65});
  Image img = drawn(64, 32, {label});
  int green = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) green += pixel(img, x, y) == Px{106, 165, 65, 255};
  // Only pixels fully covered by the letter have the exact colour, as smoothed edges blend with
  // the empty target. The bound is low so that it does not depend on the precise shape of the
  // glyph.
  EXPECT_GT(green, 10);
  // Only the revealed letter shows: nothing right of the space.
  int right = 0;
  // Glyph 1 is the space. Starting two columns past its left side leaves room for the smoothed
  // edge of the letter before it.
  float spaceX = label->layout().glyphs[1].rect.getMinX();
  for (int y = 0; y < img.height; ++y)
    for (int x = int(spaceX) + 2; x < img.width; ++x) right += pixel(img, x, y)[3] != 0;
  EXPECT_EQ(right, 0);
  // A cascading parent's fade still hides it.
  Layer* panel = Layer::create();
  panel->setCascadeOpacityEnabled(true);
  panel->addChild(label);
  panel->setOpacity(0);
  EXPECT_EQ(opaqueCount(drawn(64, 32, {panel})), 0);
}

TEST_F(RendererTest, DegenerateTransformsDrawNothingAndNeverCrash) {
  // Each case spoils either the sprite or its layer. They cover a matrix squeezed to nothing,
  // places far outside the target, a skew at the angle where the tangent has no finite value, and
  // a tilt whose cosine is practically zero.
  const std::function<void(Sprite*, Layer*)> cases[] = {
      [](Sprite* s, Layer*) { s->setScale(0); },
      [](Sprite*, Layer* l) { l->setScaleY(0); },
      [](Sprite* s, Layer*) { s->setPosition(200000, 20000); },
      [](Sprite* s, Layer*) { s->setPosition(-200000, -20000); s->setScale(1e-6f); },
      [](Sprite* s, Layer*) { s->setSkewX(90); },
      [](Sprite* s, Layer*) { s->setRotationX3D(90); },  // seen edge-on
  };
  for (const auto& degenerate : cases) {
    Layer* layer = Layer::create();
    Sprite* s = spriteOf("prop", solidImage(4, 4, kWhite), Vec2(4, 4));
    layer->addChild(s);
    degenerate(s, layer);
    EXPECT_EQ(opaqueCount(drawn(8, 8, {layer})), 0);
  }
  // A sprite far larger than the target covers it, clipped.
  Sprite* huge = spriteOf("huge", solidImage(4, 4, kWhite), Vec2(4, 4));
  // The sprite grows to 400000 units a side, so it covers the target wherever its edges fall, and
  // just the 8 * 8 pixels inside are drawn.
  huge->setScale(100000);
  EXPECT_EQ(opaqueCount(drawn(8, 8, {huge})), 64);
}

// A turn about the vertical axis squeezes the width by its cosine about the anchor, and leaves the
// height; the in-plane angle and the tilt are its own.
TEST_F(RendererTest, TurnAboutTheVerticalAxisSqueezesTheWidthAboutTheAnchor) {
  struct Case {
    float turn;
    float anchorX;
    int firstColumn, columns;
  };
  // The cosine of 60 degrees is 0.5, so 16 columns become 8. About the centre at 8 they are
  // columns 4 to 11; with the anchor on the left edge they are 0 to 7; at 300 degrees, with the
  // same cosine and the anchor on the right edge, they are 8 to 15.
  const Case cases[] = {
      {60.0f, 0.5f, 4, 8},   // half as wide, about the centre
      {60.0f, 0.0f, 0, 8},   // half as wide, the left edge stays
      {300.0f, 1.0f, 8, 8},  // a turn either way squeezes alike; the right edge stays
      {90.0f, 0.5f, 0, 0},   // edge-on
      {180.0f, 0.5f, 0, 16}, // the back: full width again (mirrored)
  };
  for (const Case& c : cases) {
    // The place moves along with the anchor so that the sprite, before it is turned, spans columns
    // 0 to 15 in each case.
    Sprite* s = spriteOf("wide", solidImage(16, 4, kWhite), Vec2(16 * c.anchorX, 2));
    s->setAnchorPoint({c.anchorX, 0.5f});
    s->setRotationY3D(c.turn);
    EXPECT_EQ(s->getRotation(), 0.0f);
    EXPECT_EQ(s->getRotationX3D(), 0.0f);
    Image img = drawn(16, 4, {s});
    int first = -1, columns = 0;
    for (int x = 0; x < 16; ++x)
      if (pixel(img, x, 1)[3] == 255) {
        if (first < 0) first = x;
        ++columns;
      }
    EXPECT_EQ(columns, c.columns) << c.turn << " " << c.anchorX;
    // When nothing is drawn, first keeps its starting value of -1, so there is no column to
    // compare.
    if (c.columns > 0) {
      EXPECT_EQ(first, c.firstColumn) << c.turn << " " << c.anchorX;
    }
    EXPECT_EQ(opaqueCount(img), c.columns * 4) << c.turn;  // the height is untouched
  }
}

TEST_F(RendererTest, PlaceholderCardsAreOpaqueBorderedAndKeepTheirColour) {
  // This texture is created with a name and a size but no pixels, and a card is shown in its
  // place.
  Sprite* a = Sprite::createWithTexture(Texture2D::create("Bus_Wheel.png", 40, 30));
  a->setPosition(20, 15);
  Image first = drawn(40, 30, {a});
  EXPECT_EQ(opaqueCount(first), 40 * 30);
  EXPECT_NE(pixel(first, 0, 0), pixel(first, 20, 3));  // border and body differ
  // Drawing the same card again has to give identical bytes, so nothing about its look may vary
  // between drawings.
  EXPECT_EQ(first.rgba, drawn(40, 30, {a}).rgba);
  Sprite* b = Sprite::createWithTexture(Texture2D::create("Bus_Door.png", 40, 30));
  b->setPosition(20, 15);
  EXPECT_NE(pixel(drawn(40, 30, {b}), 20, 3), pixel(first, 20, 3));
}

TEST_F(RendererTest, BackdropsLetTheSceneThrough) {
  Sprite* red = spriteOf("red", solidImage(8, 8, kRed), Vec2(4, 4));
  Sprite* veil = Sprite::createWithTexture(Texture2D::create("trans-bg.png", 8, 8));  // translucent in the catalogue
  veil->setPosition(4, 4);
  // A black veil at half strength takes the red from 255 to about 127 and leaves green at 0. The
  // alpha stays 255 because what lies beneath is opaque.
  const Px under = pixel(drawn(8, 8, {red, veil}), 4, 4);
  EXPECT_NEAR(under[0], 127, 2);
  EXPECT_EQ(under[1], 0);
  EXPECT_EQ(under[3], 255);
}

TEST_F(RendererTest, DrawNodeShapesFillTheirArea) {
  struct Case {
    const char* name;
    std::function<void(DrawNode*)> draw;
    int pixels;  // of 20 x 20, within a tolerance for the round edges
  };
  const Color4F red{1, 0, 0, 1};
  // The counts follow from the areas: 25 * pi is about 79; a 10 x 4 bar with two half discs of
  // radius 2 is about 40 + 12.6 = 53; the rectangle is 10 * 5 = 50. In the triangle, the centres
  // in column i and row j count when i + j < 19, which gives 19 * 20 / 2 = 190.
  const Case cases[] = {
      {"dot of radius 5", [&](DrawNode* d) { d->drawDot(Vec2(10, 10), 5, red); }, 79},
      {"segment with round ends", [&](DrawNode* d) { d->drawSegment(Vec2(5, 10), Vec2(15, 10), 2, red); }, 53},
      {"solid rectangle", [&](DrawNode* d) { d->drawSolidRect(Vec2(2, 2), Vec2(12, 7), red); }, 50},
      {"triangle", [&](DrawNode* d) { d->drawPolygon({{0, 0}, {20, 0}, {0, 20}}, red, 0, red); }, 190},  // centres strictly inside
  };
  for (const Case& c : cases) {
    DrawNode* d = DrawNode::create();
    c.draw(d);
    Image img = drawn(20, 20, {d});
    EXPECT_NEAR(opaqueCount(img), c.pixels, 6) << c.name;
    // The corner is either untouched or pure red, and green is 0 in both cases, so the check holds
    // whether or not a shape reaches it.
    EXPECT_EQ(pixel(img, 0, 0)[1], 0) << c.name;
  }
  DrawNode* cleared = DrawNode::create();
  cleared->drawDot(Vec2(10, 10), 5, red);
  cleared->clear();
  EXPECT_EQ(opaqueCount(drawn(20, 20, {cleared})), 0);
}

TEST_F(RendererTest, ParticlesAndSkeletonsShowWhereTheyStand) {
  enginetest::TempDir dir;
  FileUtils::instance().addSearchPath(dir.path(), true);
  auto key = [](const std::string& k, const std::string& v) { return "<key>" + k + "</key><real>" + v + "</real>"; };
  // The particles have no speed and a constant size of 6, so they pile up around the emitter and
  // reach about 3 units from it. That makes the pixel in the middle certain to be red and the
  // corner certain to be empty.
  dir.write("dots.plist", "<plist version=\"1.0\"><dict>" + key("maxParticles", "60") + key("duration", "-1") +
                              key("particleLifespan", "1") + key("speed", "0") + key("startParticleSize", "6") +
                              key("finishParticleSize", "6") + key("startColorRed", "1") + key("startColorGreen", "0") +
                              key("startColorBlue", "0") + key("startColorAlpha", "1") + key("finishColorRed", "1") +
                              key("finishColorGreen", "0") + key("finishColorBlue", "0") + key("finishColorAlpha", "1") +
                              "</dict></plist>");
  ParticleSystem* ps = ParticleSystem::create("dots.plist");
  ASSERT_NE(ps, nullptr);
  ps->setPosition(10, 10);
  // Thirty steps of 1/60 make half a second, half of a particle's life of one second, so those
  // emitted early on are still alive when the picture is taken.
  for (int i = 0; i < 30; ++i) ps->update(1.0f / 60);
  ASSERT_GT(ps->getParticleCount(), 0);
  Image dots = drawn(20, 20, {ps});
  EXPECT_EQ(pixel(dots, 10, 9), kRed);
  EXPECT_EQ(pixel(dots, 1, 1), kClear);

  // Neither file exists, yet a node is expected back, and it must draw something opaque around its
  // position.
  SkeletonNode* boy = SkeletonNode::createWithJsonFile("nowhere.json", "nowhere.atlas");
  ASSERT_NE(boy, nullptr);
  boy->setPosition(50, 50);
  Image card = drawn(100, 100, {boy});
  EXPECT_EQ(pixel(card, 50, 50)[3], 255);
  EXPECT_EQ(pixel(card, 2, 2), kClear);
  // Drops the search path into this test's temporary folder so that later tests do not look for
  // files there.
  FileUtils::instance().reset();
}

TEST_F(RendererTest, CardsRebuiltPastTheirBudgetLookTheSame) {
  auto& cards = render::CardCache::instance();
  Sprite* a = Sprite::createWithTexture(Texture2D::create("Budget_A.png", 40, 30));
  Sprite* b = Sprite::createWithTexture(Texture2D::create("Budget_B.png", 40, 30));
  a->setPosition(20, 15);
  b->setPosition(20, 15);
  // Taken before the budget is cut, these are the pictures that rebuilt cards have to match.
  Image firstA = drawn(40, 30, {a}), firstB = drawn(40, 30, {b});
  cards.setBudget(1);  // room for one card at a time
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(drawn(40, 30, {a}).rgba, firstA.rgba);
    // The first sprite lies exactly over the second and is opaque, so the result is its picture
    // alone. Both cards are needed within one drawing, though, which the budget cannot hold
    // together.
    EXPECT_EQ(drawn(40, 30, {b, a}).rgba, firstA.rgba);
    EXPECT_EQ(drawn(40, 30, {b}).rgba, firstB.rgba);
  }
  // The cache is shared by the whole process, so the usual budget is put back for whatever runs
  // next.
  cards.setBudget(render::CardCache::kDefaultBudget);
}

TEST_F(RendererTest, RenderersShareEachCardAndDropWhatAnotherStartedOver) {
  auto& cards = render::CardCache::instance();
  Scene* scene = Scene::create();
  Sprite* bg = Sprite::createWithTexture(Texture2D::create("Shared_Bg.png", 64, 48));
  bg->setPosition(32, 24);
  scene->addChild(bg);
  render::SoftwareRenderer first, second;
  Image a, b;
  // Starts from an empty cache, so that the bytes measured next come from this scene.
  first.forgetCards();
  first.drawScene(scene, a);
  const size_t held = cards.bytes();
  EXPECT_GT(held, 0u);
  second.drawScene(scene, b);  // built once: the second renderer finds it
  // An unchanged size shows that the second renderer used the stored card and did not add one of
  // its own.
  EXPECT_EQ(cards.bytes(), held);
  EXPECT_EQ(a.rgba, b.rgba);

  // The first starts the cards over; the second must not draw from what it remembered of them.
  cards.setBudget(1);
  first.drawScene(scene, a);
  cards.setBudget(render::CardCache::kDefaultBudget);
  second.drawScene(scene, b);
  EXPECT_EQ(b.rgba, a.rgba);
}

TEST(PlaceholderCards, AFullScreenCardTakesAFewRowsOfMemory) {
  const render::Card card = render::buildCard("Level_New_Bg.png", 1024, 768);
  // The limit is 32 rows of 1024 pixels at 4 bytes each, 131072 bytes, where a card stored in full
  // would take 768 such rows.
  EXPECT_LT(card.bytes(), size_t(1024) * 4 * 32);
}

// One card per name, size and look (the looks that only placed the name share the plain card): a
// card found for another would show the wrong colour or size. One name picture per name, size and
// room, shared where the room fits the name alike.
TEST(PlaceholderCards, EachPartOfACardsKeyTellsItApart) {
  auto& cards = render::CardCache::instance();
  // Identity is tested by address here: the same card has to come back at the same place, even
  // after others have been added.
  const render::Card& base = cards.card("Key_A.png", 40, 30);
  EXPECT_EQ(&cards.card("Key_A.png", 40, 30, CardLook::NameBottom), &base);
  struct Other {
    const char* key;
    int width, height;
    CardLook look;
  };
  // Each entry departs from the base in one respect: its name, its size or its look. The size
  // merely swaps width and height, so a key made from the area alone would be caught.
  for (const Other& o : {Other{"Key_B.png", 40, 30, CardLook::Plain}, Other{"Key_A.png", 30, 40, CardLook::Plain},
                         Other{"Key_A.png", 40, 30, CardLook::Translucent}})
    EXPECT_NE(&cards.card(o.key, o.width, o.height, o.look), &base) << o.key << " " << o.width << "x" << o.height;

  // The room of 200 is ample for this name, so a wider room gives back the very same picture,
  // while a room of 40 forces a different fitting. A different name or size has to give another
  // picture and another digest as well.
  const render::CardNamePicture& name = cards.name("Key_A.png", 10, 200, 1);
  ASSERT_FALSE(name.coverage.empty());
  EXPECT_EQ(&cards.name("Key_A.png", 10, 300, 2), &name);  // the same fitting
  for (const render::CardNamePicture* other :
       {&cards.name("Key_B.png", 10, 200, 1), &cards.name("Key_A.png", 12, 200, 1),
        &cards.name("Key_A.png", 10, 40, 1)}) {
    EXPECT_NE(other, &name);
    EXPECT_NE(other->digest, name.digest);
  }
}

TEST_F(RendererTest, OrderFollowsZAndGlobalZ) {
  Layer* layer = Layer::create();
  Sprite* red = spriteOf("r", solidImage(2, 2, kRed), Vec2(1, 1));
  Sprite* blue = spriteOf("b", solidImage(2, 2, kBlue), Vec2(1, 1));
  // Red is added first but with the higher local order, so the result shows that the order decides
  // and not the sequence of adding.
  layer->addChild(red, 1);
  layer->addChild(blue, 0);
  EXPECT_EQ(pixel(drawn(2, 2, {layer}), 0, 0), kRed);
  // Blue still has the lower local order; a global order of 1 outranks that and brings it to the
  // top.
  blue->setGlobalZOrder(1);
  EXPECT_EQ(pixel(drawn(2, 2, {layer}), 0, 0), kBlue);
  blue->setGlobalZOrder(0);
  blue->setVisible(false);
  red->setVisible(false);
  EXPECT_EQ(pixel(drawn(2, 2, {layer}), 0, 0), kClear);
}

TEST_F(RendererTest, FrameStretchesTheDesignAndScreenshotsIt) {
  Director& d = Director::instance();
  Scene* scene = Scene::create();
  LayerColor* bg = LayerColor::create(Color4B{0, 0, 255, 255});
  scene->addChild(bg);
  // A red square over the design's lower-left quarter.
  LayerColor* corner = LayerColor::create(Color4B{255, 0, 0, 255}, d.getWinSize().width / 2, d.getWinSize().height / 2);
  scene->addChild(corner);
  d.runWithScene(scene);
  driver.frames(1);
  ASSERT_TRUE(saveScreenshot(driver.writableDir() + "shot.png"));
  Image shot;
  ASSERT_TRUE(readPng(driver.writableDir() + "shot.png", shot));
  EXPECT_EQ(shot.width, 64);
  EXPECT_EQ(shot.height, 48);
  EXPECT_EQ(pixel(shot, 1, 46), kRed);
  EXPECT_EQ(pixel(shot, 33, 46), kBlue);
  EXPECT_EQ(pixel(shot, 1, 20), kBlue);
}

TEST_F(RendererTest, TransitionsShowBothScenes) {
  Director& d = Director::instance();
  auto sceneOf = [](Color4B c) {
    Scene* s = Scene::create();
    s->addChild(LayerColor::create(c));
    return s;
  };
  struct Case {
    Transition transition;
    Px atQuarter;  // centre pixel a quarter of the way through
  };
  // A fade reaches the full colour half way through, so at a quarter the red is half gone: 255,
  // 128, 128. A cross-fade mixes evenly over its whole length: 255 * 0.75 is 191 and 255 * 0.25 is
  // 64.
  const Case cases[] = {
      {Transition::fade(1.0f, Color3B{255, 255, 255}), {255, 128, 128, 255}},  // red half gone to white
      {Transition::crossFade(1.0f), {191, 0, 64, 255}},
  };
  for (const Case& c : cases) {
    d.runWithScene(sceneOf(Color4B{255, 0, 0, 255}));
    driver.frames(1);
    d.replaceScene(sceneOf(Color4B{0, 0, 255, 255}), c.transition);
    driver.seconds(0.25f);
    const Director::TransitionState* ts = d.transitionState();
    ASSERT_NE(ts, nullptr);
    d.getRenderBackend()->drawFrame();
    Px mid = pixel(d.getRenderBackend()->frame(), 32, 24);
    float p = ts->progress;
    Px want = c.atQuarter;
    // Whole frames do not stop exactly at a quarter, so the tolerance grows with the distance. It
    // counts twice because a fade changes twice as fast as its progress: at 0.27 the slack is 20 +
    // 255 * 0.02 * 2, about 30.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(mid[k], want[k], 20 + 255 * std::abs(p - 0.25f) * 2) << c.transition.name();
    // One more second takes the transition past its full length of one second, after which its
    // state must be gone.
    driver.seconds(1.0f);
    EXPECT_EQ(d.transitionState(), nullptr);
  }
  // Fade-down tiles: nearly half way, the top rows of the old scene are gone, the bottom stays.
  d.runWithScene(sceneOf(Color4B{255, 0, 0, 255}));
  driver.frames(1);
  d.replaceScene(sceneOf(Color4B{0, 0, 255, 255}), Transition::fadeDown(1.0f));
  driver.seconds(0.45f);
  d.getRenderBackend()->drawFrame();
  const Image& f = d.getRenderBackend()->frame();
  EXPECT_GT(pixel(f, 10, 1)[2], 200);
  EXPECT_EQ(pixel(f, 10, 46), kRed);
}

// The frame as the window keeps it, brought up to date by region after one change, against the
// same scene drawn whole by a renderer that keeps nothing of earlier frames; and a frame with no
// change redraws nothing.
TEST_F(RendererTest, FramesDrawnByRegionEqualWholeFramesAfterEveryKindOfChange) {
  // The pointers do not own anything: the nodes live through the scene they were added to. A
  // change that takes a node out for a while has to hold it meanwhile.
  struct Stage {
    Scene* scene;
    Layer* layer;
    Sprite *red, *blue, *card;
    Sprite* kid;  // the red sprite's child, faded with it
    Label* label;
    Label* plain;  // no letter sprites
    ProgressTimer* bar;
    DrawNode* shapes;
    ClippingNode* clip;
    Sprite* stencil;
    RenderTexture* paint;
    Sprite* over;  // drawn over the rest, a label of its own on it
    Label* tag;
  };
  // A change, and the changes of the frames after it, each frame checked.
  struct Case {
    const char* name;
    std::function<void(Stage&)> change;
    std::vector<std::function<void(Stage&)>> later = {};
  };
  const Case cases[] = {
      {"move", [](Stage& s) { s.red->setPosition(30, 20); }},
      {"move a child", [](Stage& s) { s.kid->setPosition(3, 7); }},
      {"fade a parent, its child with it", [](Stage& s) { s.red->setOpacity(40); }},
      {"a child taken to a parent that does not fade it", [](Stage& s) {
         // Held here because removal from the parent may drop the last reference before the sprite
         // is added again.
         RefPtr<Node> kid(s.kid);
         s.kid->removeFromParent();
         s.blue->addChild(s.kid);
       }},
      {"turn", [](Stage& s) { s.card->setRotation(30); }},
      {"scale", [](Stage& s) { s.blue->setScale(1.7f); }},
      {"skew and anchor", [](Stage& s) { s.card->setSkewX(20); s.red->setAnchorPoint(Vec2(0, 0)); }},
      {"tilt", [](Stage& s) { s.card->setRotationX3D(60); }},
      {"turn about the vertical axis", [](Stage& s) { s.red->setRotationY3D(50); }},
      {"a card shown smaller", [](Stage& s) { s.card->setScale(0.4f); }},
      {"fade", [](Stage& s) { s.card->setOpacity(90); }},
      {"tint", [](Stage& s) { s.card->setColor(Color3B{10, 200, 30}); }},
      {"fade a cascading parent", [](Stage& s) { s.layer->setCascadeOpacityEnabled(true); s.layer->setOpacity(60); }},
      {"hide", [](Stage& s) { s.blue->setVisible(false); }},
      {"flip", [](Stage& s) { s.red->setFlippedX(true); }},
      {"retexture", [](Stage& s) { s.card->setTexture(Texture2D::create("Other_Card.png", 20, 12)); }},
      {"re-label", [](Stage& s) { s.label->setString("Oi"); }},
      {"re-label a label drawn by its glyphs", [](Stage& s) { s.plain->setString("Yes"); }},
      {"move a label drawn by its glyphs", [](Stage& s) { s.plain->setPosition(33.5f, 9.25f); }},
      {"colour of a label drawn by its glyphs", [](Stage& s) { s.plain->setColor(Color3B{0, 250, 40}); }},
      {"font size of a label drawn by its glyphs", [](Stage& s) {
         Label* big = Label::createWithTTF("Yo", "arial.ttf", 15);
         big->setPosition(s.plain->getPosition());
         s.layer->addChild(big);
         s.plain->removeFromParent();
       }},
      {"a label drawn by its glyphs: its text, then its colour, then its place, then its text colour",
       [](Stage& s) { s.plain->setString("Yes"); },
       {[](Stage& s) { s.plain->setColor(Color3B{0, 250, 40}); }, [](Stage& s) { s.plain->setPosition(20, 30); },
        [](Stage& s) { s.plain->setTextColor(Color4B{255, 255, 0, 200}); }}},
      {"a label's alignment, then its dimensions, then its opacity",
       [](Stage& s) {
         s.plain->setDimensions(40, 16);
         s.plain->setAlignment(TextHAlignment::LEFT, TextVAlignment::TOP);
       },
       {[](Stage& s) { s.plain->setAlignment(TextHAlignment::RIGHT, TextVAlignment::BOTTOM); },
        [](Stage& s) { s.plain->setDimensions(30, 20); }, [](Stage& s) { s.plain->setOpacity(120); }}},
      {"a sprite moving over an unchanged label",
       [](Stage& s) { s.over->setPosition(30, 9); },
       {[](Stage& s) { s.over->setPosition(33, 7); }, [](Stage& s) { s.over->setPosition(60, 44); }}},
      {"a label carried by its sprite, then re-labelled, then faded with it",
       [](Stage& s) { s.over->setPosition(20, 20); },
       {[](Stage& s) { s.tag->setString("no"); },
        [](Stage& s) {
          s.over->setCascadeOpacityEnabled(true);
          s.over->setOpacity(100);
        }}},
      {"a letter under a see-through label, then the label's cascading parent faded",
       [](Stage& s) {
         // The label is hidden while one of its letters is shown, so the later fade of the layer
         // has to reach that letter through a label that draws nothing itself.
         s.label->setOpacity(0);
         s.label->getLetter(0)->setOpacity(255);
       },
       {[](Stage& s) {
         s.layer->setCascadeOpacityEnabled(true);
         s.layer->setOpacity(90);
       }}},
      {"text colour", [](Stage& s) { s.label->setTextColor(Color4B{255, 0, 0, 255}); }},
      {"a revealed letter", [](Stage& s) { s.label->getLetter(0)->setScale(2); }},
      {"a translucent card over others", [](Stage& s) {
         Sprite* veil = Sprite::createWithTexture(Texture2D::create("trans-bg.png", 20, 16));  // see-through
         veil->setPosition(16, 14);
         s.layer->addChild(veil);
         s.red->setPosition(14, 16);
       }},
      {"add", [](Stage& s) { s.layer->addChild(spriteOf("new", solidImage(6, 6, kWhite), Vec2(50, 40))); }},
      {"remove", [](Stage& s) { s.blue->removeFromParent(); }},
      {"reorder", [](Stage& s) { s.red->setLocalZOrder(-1); }},
      {"reorder on the next sort", [](Stage& s) { s.blue->storeLocalZOrder(9); s.layer->addChild(Node::create()); }},
      {"global z", [](Stage& s) { s.red->setGlobalZOrder(1); }},
      {"progress", [](Stage& s) { s.bar->setPercentage(80); }},
      {"shapes", [](Stage& s) { s.shapes->drawDot(Vec2(40, 10), 4, Color4F{0, 1, 0, 1}); }},
      {"stencil moved", [](Stage& s) { s.stencil->setPosition(20, 30); }},
      {"stencil inverted", [](Stage& s) { s.clip->setInverted(true); }},
      {"painted", [](Stage& s) {
         Sprite* brush = spriteOf("brush", solidImage(4, 4, kRed), Vec2(2, 2));
         s.paint->begin();
         brush->visit();
         s.paint->end();
       }},
  };
  auto build = [&] {
    Stage s{};
    s.scene = sceneOnALayer(s.layer);
    s.red = spriteOf("red", solidImage(10, 8, kRed), Vec2(12, 12));
    s.blue = spriteOf("blue", solidImage(8, 8, {0, 0, 255, 140}), Vec2(16, 14));
    s.kid = spriteOf("kid", solidImage(5, 5, {250, 250, 0, 255}), Vec2(8, 2));
    s.red->addChild(s.kid);
    // With cascading on, the opacity of 200 applies to the child too, so a change to the parent's
    // opacity, or moving the child away, alters pixels of the child.
    s.red->setCascadeOpacityEnabled(true);
    s.red->setOpacity(200);
    s.card = Sprite::createWithTexture(Texture2D::create("Region_Card.png", 24, 14));
    s.card->setPosition(44, 30);
    s.label = Label::createWithTTF("Hi", "arial.ttf", 12);
    s.label->setPosition(10, 38);
    s.plain = Label::createWithTTF("Yo", "arial.ttf", 11);
    s.plain->setPosition(30, 8);
    s.bar = ProgressTimer::create(spriteOf("bar", solidImage(20, 4, kWhite), Vec2()));
    s.bar->setType(ProgressTimer::Type::BAR);
    s.bar->setMidpoint(Vec2(0, 0.5f));
    s.bar->setBarChangeRate(Vec2(1, 0));
    s.bar->setPercentage(30);
    s.bar->setPosition(40, 6);
    s.shapes = DrawNode::create();
    s.shapes->drawSegment(Vec2(2, 2), Vec2(30, 6), 1.5f, Color4F{1, 1, 0, 1});
    s.stencil = spriteOf("hole", solidImage(12, 12, kWhite), Vec2(26, 26));
    s.clip = ClippingNode::create(s.stencil);
    s.clip->setAlphaThreshold(0.5f);
    s.clip->addChild(spriteOf("behind", solidImage(30, 30, {0, 255, 0, 255}), Vec2(26, 26)));
    s.paint = RenderTexture::create(10, 10);
    s.paint->setPosition(56, 40);
    s.over = spriteOf("over", solidImage(14, 10, {200, 120, 0, 255}), Vec2(52, 40));
    s.tag = Label::createWithTTF("ok", "arial.ttf", 9);
    s.tag->setPosition(7, 5);
    s.over->addChild(s.tag);
    // All are added at the same z order, so this list is also the drawing order, and the last
    // sprite lies above the rest.
    for (Node* n : std::initializer_list<Node*>{s.red, s.blue, s.card, s.label, s.plain, s.bar, s.shapes, s.clip,
                                                s.paint, s.over})
      s.layer->addChild(n);
    // Asking for a letter gives this label its letter sprites. The plain label is never asked, so
    // the two kinds of label drawing are both on the stage.
    s.label->getLetter(0);
    return s;
  };
  auto& renderer = render::softwareRenderer();
  // Both images are reused from case to case, so drawing a scene also has to overwrite whatever an
  // earlier picture left in them.
  Image whole, aside;
  // Small, and large enough that a whole frame is shared out among threads while changes are not.
  for (const Size frame : {Size(64, 48), Size(640, 480)}) {
    SCOPED_TRACE(frame.width);
    Director::instance().setFrameSize(frame.width, frame.height);
    for (const Case& c : cases) {
      Stage s = build();
      Director::instance().runWithScene(s.scene);
      driver.frames(2);
      // Taking the regions also clears them. This discards what starting the scene redrew, so the
      // next reading covers the following frame alone.
      renderer.takeRedrawn();
      driver.frames(1);
      EXPECT_TRUE(renderer.takeRedrawn().empty()) << c.name << ": nothing changed, yet something was drawn";
      // A first picture drawn aside before the changes gives the renderer something to keep, which
      // the later drawings aside must not reuse wrongly.
      renderer.drawScene(s.scene, aside);
      std::vector<std::function<void(Stage&)>> changes{c.change};
      changes.insert(changes.end(), c.later.begin(), c.later.end());
      // The changes build on one another on the same scene, and the frame is checked after each,
      // so an error left over from one step shows in the next.
      for (size_t step = 0; step < changes.size(); ++step) {
        SCOPED_TRACE(step);
        changes[step](s);
        driver.frames(1);
        // A region must be reported for each change, as an empty list would mean that the frame
        // still shows the old state.
        std::vector<RenderBackend::Region> redrawn = renderer.takeRedrawn();
        EXPECT_FALSE(redrawn.empty()) << c.name;
        // Drawn whole by a renderer that keeps nothing from earlier frames.
        render::SoftwareRenderer fresh;
        // A renderer created for this step has no record of earlier frames, which makes its
        // picture the reference for the frame that was updated in parts.
        fresh.drawScene(s.scene, whole);
        EXPECT_EQ(renderer.frame().rgba, whole.rgba) << c.name;
        // Drawn aside again, from the quads it drew aside before.
        renderer.drawScene(s.scene, aside);
        EXPECT_EQ(aside.rgba, whole.rgba) << c.name << ", drawn aside";
      }
    }
  }
}

// A scene of sprites, labels and layers alone, brought up to date frame by frame in place (or
// recorded afresh where a change moves things in the drawing order), against whole frames drawn
// by a renderer that keeps nothing; with the scene drawn aside between the frames, as a
// transition does.
TEST_F(RendererTest, PlainScenesPatchedFrameByFrameEqualWholeFrames) {
  struct Stage {
    Scene* scene;
    Layer* layer;
    Node* group;
    Sprite *red, *blue, *under, *above, *card, *veil;
    Label* label;
  };
  // The steps run in order on one stage, one frame each, so moving something back also tests that
  // its earlier place is restored.
  struct Case {
    const char* name;
    std::vector<std::function<void(Stage&)>> steps;
  };
  const Case cases[] = {
      {"a sprite moved, moved again, then back, then across bands",
       {[](Stage& s) { s.red->setPosition(40, 30); }, [](Stage& s) { s.red->setPosition(44, 31); },
        [](Stage& s) { s.red->setPosition(40, 30); }, [](Stage& s) { s.red->setPosition(50, 42); }}},
      {"two sprites in different subtrees at once, then a child",
       {[](Stage& s) { s.card->setPosition(20, 30); s.blue->setRotation(20); },
        [](Stage& s) { s.above->setPosition(-4, 9); }}},
      {"a child brought before its parent in its place, one taken behind it, then back",
       {[](Stage& s) { s.under->setLocalZOrder(0); }, [](Stage& s) { s.above->setLocalZOrder(-2); },
        [](Stage& s) { s.above->setLocalZOrder(3); }}},
      {"a sibling reordered, then one reordered at the next sort",
       {[](Stage& s) { s.layer->reorderChild(s.red, 9); },
        [](Stage& s) { s.blue->storeLocalZOrder(20); s.group->addChild(Node::create()); }}},
      {"a cascading parent faded, then tinted",
       {[](Stage& s) { s.blue->setCascadeOpacityEnabled(true); s.blue->setOpacity(90); },
        [](Stage& s) { s.blue->setColor(Color3B{20, 250, 90}); }}},
      {"hidden, then shown",
       {[](Stage& s) { s.card->setVisible(false); }, [](Stage& s) { s.card->setVisible(true); }}},
      {"a child added, then removed",
       {[](Stage& s) { s.red->addChild(spriteOf("new", solidImage(6, 6, kWhite), Vec2(1, 1))); },
        [](Stage& s) { s.red->removeAllChildren(); }}},
      {"retextured, then flipped",
       {[](Stage& s) { s.card->setTexture(Texture2D::create("Other_Card.png", 30, 20)); },
        [](Stage& s) { s.card->setFlippedY(true); }}},
      {"a label moved, re-labelled as long, then longer, then faded",
       {[](Stage& s) { s.label->setPosition(30, 12); }, [](Stage& s) { s.label->setString("Pots"); },
        [](Stage& s) { s.label->setString("Pots and pans"); }, [](Stage& s) { s.label->setOpacity(100); }}},
      {"a see-through sprite over others moved, then raised over everything",
       {[](Stage& s) { s.veil->setPosition(40, 22); }, [](Stage& s) { s.veil->setGlobalZOrder(2); },
        [](Stage& s) { s.veil->setPosition(60, 20); }}},
      {"a group moved, then one inside it", {[](Stage& s) { s.group->setPosition(10, 25); },
                                              [](Stage& s) { s.blue->setPosition(10, 12); }}},
  };
  auto build = [] {
    Stage s{};
    s.scene = sceneOnALayer(s.layer);
    s.red = spriteOf("red", solidImage(10, 8, kRed), Vec2(8, 8));
    s.group = Node::create();
    s.group->setPosition(30, 20);
    s.blue = spriteOf("blue", solidImage(12, 10, {0, 0, 255, 255}), Vec2(6, 6));
    s.under = spriteOf("under", solidImage(5, 5, {250, 250, 0, 255}), Vec2(6, 5));
    s.above = spriteOf("above", solidImage(5, 5, {0, 250, 250, 255}), Vec2(11, 8));
    // The negative order puts this child behind its parent and the positive one puts the next in
    // front. Changing the sign later moves a child across its parent in the drawing order.
    s.blue->addChild(s.under, -1);
    s.blue->addChild(s.above, 1);
    s.group->addChild(s.blue);
    s.card = Sprite::createWithTexture(Texture2D::create("Region_Card.png", 24, 14));
    s.card->setPosition(54, 10);
    s.label = Label::createWithTTF("Pans", "arial.ttf", 12);
    s.label->setPosition(4, 40);
    // At an alpha of 120 out of 255 the sprite lets about half of what lies beneath show through,
    // so changes under it have to be drawn again together with it.
    s.veil = spriteOf("veil", solidImage(20, 16, {255, 255, 255, 120}), Vec2(20, 40));
    for (Node* n : std::initializer_list<Node*>{s.red, s.group, s.card, s.label, s.veil}) s.layer->addChild(n);
    return s;
  };
  auto& renderer = render::softwareRenderer();
  Image whole, aside;
  Director::instance().setFrameSize(640, 480);  // bands of rows enough for a quad to move among
  for (const Case& c : cases) {
    // Each case runs twice, because drawing the scene aside between frames must not disturb what
    // the renderer remembers for the window's frame.
    for (bool drawnAside : {false, true}) {
      Stage s = build();
      Director::instance().runWithScene(s.scene);
      driver.frames(2);
      for (size_t step = 0; step < c.steps.size(); ++step) {
        SCOPED_TRACE(step);
        // Drawn before the step is made, so the picture aside shows the old state while the next
        // frame has to show the new one.
        if (drawnAside) renderer.drawScene(s.scene, aside);
        c.steps[step](s);
        driver.frames(1);
        render::SoftwareRenderer fresh;
        fresh.drawScene(s.scene, whole);
        // The first mismatch ends the test, since later steps would start from a frame that is
        // already wrong.
        ASSERT_EQ(renderer.frame().rgba, whole.rgba) << c.name << (drawnAside ? ", drawn aside between" : "");
      }
    }
  }
}

// A label taken up unchanged frame after frame, for longer than unused glyph samples are kept,
// still draws from the samples it was recorded with when a sprite passing over it has it redrawn.
TEST_F(RendererTest, ALabelTakenUpForManyFramesKeepsWhatItDrawsFrom) {
  Scene* scene = Scene::create();
  Label* label = Label::createWithTTF("Kept", "arial.ttf", 12);
  label->setPosition(20, 20);
  Sprite* passing = spriteOf("passing", solidImage(6, 6, kRed), Vec2(58, 42));
  scene->addChild(LayerColor::create(Color4B{30, 60, 30, 255}));
  scene->addChild(label);
  scene->addChild(passing);
  Director::instance().runWithScene(scene);
  auto& renderer = render::softwareRenderer();
  Image whole;
  // The sprite hops between x 58 and 57, so each of the 100 frames has something to redraw, yet it
  // stays well clear of the label, which is merely carried over.
  for (int frame = 0; frame < 100; ++frame) {
    passing->setPosition(58.0f - float(frame % 2), 42);
    driver.frames(1);
  }
  // The order matters: the sprite first lands on the label and then leaves it. Both moves have the
  // label's area redrawn, and after the second the letters must reappear whole.
  for (const Vec2 at : {Vec2(20, 20), Vec2(58, 42)}) {
    passing->setPosition(at);
    driver.frames(1);
    render::SoftwareRenderer fresh;
    fresh.drawScene(scene, whole);
    EXPECT_EQ(renderer.frame().rgba, whole.rgba) << at.x;
  }
}

}  // namespace
}  // namespace engine
