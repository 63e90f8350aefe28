// Sprites visited one after another into a render texture (a brush's dots) are drawn together:
// the pixels come out as when each is drawn alone, in turn, and each shows as it was when visited.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/testing.h"
#include "render/card_cache.h"
#include "render/software_renderer.h"

namespace engine {
namespace {

class StampsTest : public ::testing::Test {
 protected:
  testing::Driver driver{Size(64, 48)};

  void SetUp() override { Director::instance().setRenderBackend(defaultRenderBackend()); }
  void TearDown() override { Director::instance().setRenderBackend(nullptr); }

  // A texture of its own pixels: a gradient, its alpha `alpha` (255: opaque).
  static Texture2D* textureOf(const std::string& name, int w, int h, uint8_t alpha) {
    Image img{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = img.pixel(x, y);
        p[0] = uint8_t(x * 9), p[1] = uint8_t(y * 13), p[2] = uint8_t(200 - x * 3), p[3] = alpha;
      }
    return Texture2D::create(name, w, h, std::move(img));
  }

  // A target over a half see-through ground, left in a retained render texture.
  static RenderTexture* groundedTarget(int w, int h) {
    RenderTexture* rt = RenderTexture::create(w, h);
    rt->retain();
    rt->beginWithClear(0.2f, 0.6f, 0.4f, 0.5f);
    rt->end();
    return rt;
  }
};

// Strokes of every kind of stamp, along a row (a short, wide area) and a diagonal (a tall one):
// drawn together, they give the pixels they give drawn one by one, each in a node of its own.
TEST_F(StampsTest, StampsDrawnTogetherGiveThePixelsOfStampsDrawnOneByOne) {
  struct Kind {
    const char* name;
    std::function<Sprite*()> make;
  };
  const Kind kinds[] = {
      {"tinted card", [] {
         Sprite* s = Sprite::createWithTexture(Texture2D::create("Stamp_Dot.png", 20, 20));
         s->setBlend(Sprite::Blend::OneMinusSrcAlpha);
         s->setColor(Color3B{250, 120, 30});
         return s;
       }},
      {"opaque picture", [] { return Sprite::createWithTexture(textureOf("opaque", 17, 15, 255)); }},
      {"see-through picture", [] { return Sprite::createWithTexture(textureOf("half", 16, 16, 128)); }},
      {"faded and turned", [] {
         Sprite* s = Sprite::createWithTexture(textureOf("turned", 12, 18, 255));
         s->setOpacity(140);
         s->setRotation(30);
         s->setScale(1.3f);
         return s;
       }},
      {"replacing", [] {
         Sprite* s = Sprite::createWithTexture(textureOf("replace", 10, 10, 200));
         s->setBlend(Sprite::Blend::OneZero);
         return s;
       }},
      {"kept where opaque", [] {
         Sprite* s = Sprite::createWithTexture(textureOf("dst", 14, 14, 255));
         s->setBlend(Sprite::Blend::DstAlphaZero);
         return s;
       }},
  };
  struct Stroke {
    const char* name;
    Vec2 from, to;
  };
  const Stroke strokes[] = {{"row", {20, 100}, {280, 103}}, {"diagonal", {30, 20}, {250, 190}}};
  for (const Kind& kind : kinds)
    for (const Stroke& stroke : strokes) {
      RenderTexture* together = groundedTarget(300, 200);
      RenderTexture* alone = groundedTarget(300, 200);
      constexpr int kStamps = 240;
      for (int i = 0; i < kStamps; ++i) {
        Sprite* stamp = kind.make();
        stamp->setPosition(stroke.from + (stroke.to - stroke.from) * (float(i) / kStamps));
        if (i == 0) together->begin();
        stamp->visit();
        if (i == kStamps - 1) together->end();
        Node* own = Node::create();  // not a stamp: drawn at once
        own->addChild(stamp);
        alone->begin();
        own->visit();
        alone->end();
      }
      EXPECT_TRUE(together->newImage().rgba == alone->newImage().rgba) << kind.name << ", " << stroke.name;
      together->release();
      alone->release();
      drainAutoreleasePool();
    }
}

// What a stamp draws is what it was when visited, though its sprite changes or goes, and its
// texture with it; the target read, cleared or shown before end() has the stamps so far.
TEST_F(StampsTest, AStampShowsAsItWasWhenVisited) {
  const Color4B kBlue{0, 0, 255, 255};
  Texture2D* picture = textureOf("goes", 6, 6, 255);
  RenderTexture* still = groundedTarget(40, 30);
  RenderTexture* moved = groundedTarget(40, 30);
  for (RenderTexture* rt : {still, moved}) {
    Sprite* s = Sprite::createWithTexture(picture);
    s->retain();
    s->setPosition(10, 10);
    rt->begin();
    s->visit();
    s->release();
    if (rt == moved) {
      s->setPosition(30, 20);
      s->setVisible(false);
      s->setColor(Color3B{0, 0, 0});
      drainAutoreleasePool();  // the sprite goes, and the texture with it
    }
    rt->end();
  }
  EXPECT_TRUE(moved->newImage().rgba == still->newImage().rgba);

  // Read before end(), and cleared between stamps.
  auto dot = [](Vec2 at) {
    Sprite* s = Sprite::createWithTexture(Texture2D::create("Stamp_Dot.png", 4, 4));
    s->setPosition(at);
    return s;
  };
  RenderTexture* rt = groundedTarget(40, 30);
  const Image ground = rt->newImage();
  rt->begin();
  dot({10, 10})->visit();
  EXPECT_FALSE(rt->newImage().rgba == ground.rgba);  // read while drawing: the stamp is there
  rt->clear(0.2f, 0.6f, 0.4f, 0.5f);
  EXPECT_TRUE(rt->newImage().rgba == ground.rgba);
  dot({30, 20})->visit();
  LayerColor* blue = LayerColor::create(kBlue);  // not a stamp: drawn after the stamps before it
  blue->setContentSize(Size(40, 15));
  blue->setPosition(0, 15);
  blue->visit();
  rt->end();
  const Image after = rt->newImage();
  auto at = [](const Image& img, int x, int y) { return std::vector<uint8_t>(img.pixel(x, y), img.pixel(x, y) + 4); };
  EXPECT_EQ(at(after, 30, 9), (std::vector<uint8_t>{0, 0, 255, 255}));  // the second dot, under the blue
  EXPECT_EQ(at(after, 10, 20), at(ground, 10, 20));  // the first dot, cleared away
  moved->release();
  still->release();
  rt->release();
}

// Another renderer starting its cards over while stamps wait does not take theirs from under them.
TEST_F(StampsTest, CardsHeldByWaitingStampsOutliveAnotherRenderersTrim) {
  auto& cards = render::CardCache::instance();
  auto dot = [] {
    Sprite* s = Sprite::createWithTexture(Texture2D::create("Stamp_Held.png", 10, 10));
    s->setPosition(12, 8);
    return s;
  };
  RenderTexture* first = groundedTarget(24, 16);
  first->begin();
  dot()->visit();
  first->end();
  const Image expected = first->newImage();

  RenderTexture* rt = groundedTarget(24, 16);
  rt->begin();
  dot()->visit();
  Scene* scene = Scene::create();
  scene->addChild(dot());
  cards.setBudget(1);
  render::SoftwareRenderer other;
  Image frame;
  other.drawScene(scene, frame);
  cards.setBudget(render::CardCache::kDefaultBudget);
  rt->end();
  EXPECT_TRUE(rt->newImage().rgba == expected.rgba);
  first->release();
  rt->release();
}

}  // namespace
}  // namespace engine
