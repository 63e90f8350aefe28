/*
 * Takes pictures through the PNG writer and reader, then textures through the cache that stands on
 * them. The fixture points the file search at a temporary directory and loads a one-line
 * catalogue, so a name can resolve to a real file, to a placeholder of the catalogue's size, or to
 * a tiny placeholder reported as missing. Failures are observed through the shared event stream,
 * which is reset before each test. Textures are reference counted, so tests about their lifetime
 * drain the autorelease pool before looking at what is left.
 */
#include "engine/texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "engine/assets.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/support/temp_dir.h"
#include "render/software_renderer.h"

using engine::EventStream;
using engine::Image;
using engine::RefPtr;
using engine::Texture2D;
using engine::TextureCache;

namespace {

// Colours stay above alpha in places: at x = 4 red is 160 and alpha 55. A writer that
// premultiplied would lose precision there and fail the exact comparison. Widths up to 6 keep
// alpha from wrapping, since 255 - 5 * 50 = 5.
Image gradient(int w, int h) {
  Image image{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = image.pixel(x, y);
      p[0] = uint8_t(x * 40);
      p[1] = uint8_t(y * 60);
      p[2] = 7;
      p[3] = uint8_t(255 - x * 50);  // straight alpha, also fully transparent-ish pixels
    }
  return image;
}

// Bytes that deflate cannot squeeze, the same for the same place.
uint8_t noiseAt(int x, int y, int c) {
  // Unsigned products wrap by definition, so the result is the same on every platform. The shifts
  // bring high bits down into the byte that is returned.
  uint32_t h = uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u ^ uint32_t(c) * 2246822519u;
  h ^= h >> 15;
  h *= 2246822519u;
  return uint8_t(h >> 13);
}

// The singletons outlive a test, so they are set up and put back around each one; the directory
// goes last, with the fixture itself.
class TextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EventStream::instance().reset();
    // Bare names such as "Card.png" are looked up in the test's own directory.
    engine::FileUtils::instance().setSearchPaths({dir.path()});
    catalogue().reset();
    // Card.png is listed as 64 by 32 but has no file, so it loads as a placeholder unless a test
    // writes one.
    dir.write("catalogue/a.tsv", "image\tCard.png\t64\t32\n");
    catalogue().load(dir.path() + "catalogue");
  }
  void TearDown() override {
    // The cache gives up its references first, and draining the pool then releases those still
    // waiting there.
    cache().removeAllTextures();
    engine::drainAutoreleasePool();
    catalogue().reset();
    engine::FileUtils::instance().reset();
  }
  static TextureCache& cache() { return TextureCache::instance(); }
  static engine::AssetCatalogue& catalogue() { return engine::AssetCatalogue::instance(); }
  // The image written as a PNG and read back through libpng (empty when either failed).
  Image writtenAndReadBack(const Image& original, const std::string& name) {
    const std::string path = dir.path() + name;
    Image back;
    // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and this
    // function returns an image.
    EXPECT_TRUE(engine::writePng(path, original)) << name;
    EXPECT_TRUE(engine::readPng(path, back)) << name;
    return back;
  }
  enginetest::TempDir dir;
};

TEST_F(TextureTest, PngRoundTripKeepsEveryPixelAndItsAlpha) {
  const Image original = gradient(5, 3);
  const std::string path = dir.path() + "out.png";
  const Image back = writtenAndReadBack(original, "out.png");
  EXPECT_EQ(back.width, 5);
  EXPECT_EQ(back.height, 3);
  EXPECT_EQ(back.rgba, original.rgba);
  int w = 0, h = 0;
  EXPECT_TRUE(engine::readPngSize(path, w, h));
  // Both numbers in one check: 5 * 10 + 3 = 53.
  EXPECT_EQ(w * 10 + h, 53);
}

// The writer deflates in strips of rows on several threads: pictures of one strip, of whole strips
// and of a short last strip, of noise that deflate cannot squeeze, all come back exactly.
TEST_F(TextureTest, PngRoundTripKeepsNoiseAcrossTheWritersStrips) {
  const std::pair<int, int> sizes[] = {{1, 1}, {3, 32}, {64, 64}, {37, 70}, {1024, 768}};
  // The seed runs on from picture to picture, so each gets different noise, yet every run of the
  // test sees the same bytes.
  uint32_t seed = 12345;
  for (const auto& [width, height] : sizes) {
    Image original{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4)};
    for (uint8_t& byte : original.rgba) {
      seed = seed * 1664525u + 1013904223u;
      // The top byte is taken because the low bits of such a sequence repeat after very few steps.
      byte = uint8_t(seed >> 24);
    }
    const std::string path = dir.path() + "noise.png";
    ASSERT_TRUE(engine::writePng(path, original)) << width << "x" << height;
    Image back;
    ASSERT_TRUE(engine::readPng(path, back)) << width << "x" << height;
    EXPECT_EQ(back.width, width);
    EXPECT_EQ(back.height, height);
    EXPECT_TRUE(back.rgba == original.rgba) << width << "x" << height;
    // Noise goes stored: the file is its filtered rows and little more (blocks' and chunks' heads).
    const double rows = double(height) * (double(width) * 4 + 1);
    // Each row is its pixels and one filter byte: 1024 by 768 makes 768 * 4097 = 3,146,496 bytes,
    // which may grow by about 3,246. The constant 100 covers tiny pictures, whose heads outweigh
    // their 5 bytes of row.
    EXPECT_LE(double(std::filesystem::file_size(path)), rows * 1.001 + 100) << width << "x" << height;
  }
}

// The deflate matches runs and the row above: flat pictures, rows repeated, runs longer than one
// match, a row too long to be matched from the next, and a little of everything, all come back
// exactly; a flat picture comes out small.
TEST_F(TextureTest, PngRoundTripKeepsPicturesOfRunsAndRepeatedRows) {
  // The pattern is a plain function pointer, so the lambdas in the table must not capture
  // anything.
  struct Picture {
    const char* name;
    int width, height;
    uint8_t (*byte)(int x, int y, int channel);
  };
  // "far rows" is 8192 * 4 + 1 = 32,769 bytes a row, one more than deflate's window of 32,768, so
  // the row above is out of reach. The two mixed pictures change between noise and flat at rows 40
  // and 64, which puts both kinds of data into one file.
  const Picture pictures[] = {
      {"flat", 300, 40, [](int, int, int c) { return uint8_t(c == 3 ? 255 : 90 + c); }},
      {"stripes", 97, 67, [](int x, int, int c) { return uint8_t((x / 3) * 37 + c); }},
      {"bands", 64, 80, [](int, int y, int c) { return uint8_t((y / 5) * 11 * (c + 1)); }},
      {"checks", 50, 50, [](int x, int y, int c) { return uint8_t(((x / 7 + y / 3) % 2) * 200 + c); }},
      {"ramp", 260, 3, [](int x, int y, int c) { return uint8_t(x * (c + 1) + y); }},
      {"far rows", 8192, 3, [](int x, int y, int c) { return uint8_t(x / 100 + y * c); }},
      {"noise over flat", 90, 70, [](int x, int y, int c) { return y < 40 ? noiseAt(x, y, c) : uint8_t(c * 50); }},
      {"flat over noise", 90, 70, [](int x, int y, int c) { return y < 64 ? uint8_t(c * 50) : noiseAt(x, y, c); }},
  };
  for (const Picture& p : pictures) {
    Image original{p.width, p.height, std::vector<uint8_t>(size_t(p.width) * size_t(p.height) * 4)};
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        for (int c = 0; c < 4; ++c) original.pixel(x, y)[c] = p.byte(x, y, c);
    const std::string path = dir.path() + "runs.png";
    ASSERT_TRUE(engine::writePng(path, original)) << p.name;
    Image back;
    ASSERT_TRUE(engine::readPng(path, back)) << p.name;
    EXPECT_TRUE(back.rgba == original.rgba) << p.name;
    if (std::string(p.name) == "flat") {
      EXPECT_LT(std::filesystem::file_size(path), 1000u);  // of 48,000 bytes
    }
  }
}

// A screenshot as the game takes them: a whole frame of placeholder cards, some faded, turned and
// overlapping, and a label, comes back exactly.
TEST_F(TextureTest, PngRoundTripKeepsAScreenshotOfAFrameOfCards) {
  engine::Director::instance().setFrameSize(1024, 768);
  RefPtr<engine::Scene> scene(engine::Scene::create());
  for (int i = 0; i < 60; ++i) {
    // Sizes, places and looks all follow from i, so the frame is the same each time. Card 20 is
    // 180 by 90 at (916, 452), turned by 140 degrees, with opacity 150 and z-order 2.
    auto* card = engine::Sprite::createWithTexture(
        Texture2D::create("Level_Image_" + std::to_string(i) + ".png", 40 + (i * 37) % 300, 30 + (i * 53) % 200));
    card->setPosition(float((i * 97) % 1024), float((i * 61) % 768));
    card->setRotation(float(i % 4 == 0 ? i * 7 : 0));
    card->setOpacity(uint8_t(i % 5 == 0 ? 150 : 255));
    scene->addChild(card, i % 3);
  }
  auto* label = engine::Label::createWithTTF("Coins: 1000", "arial.ttf", 40);
  label->setPosition(512, 700);
  scene->addChild(label, 5);
  engine::render::SoftwareRenderer renderer;
  Image frame;
  // The renderer draws straight into memory, so no scene has to be running in the director.
  renderer.drawScene(scene.get(), frame);
  const Image back = writtenAndReadBack(frame, "shot.png");
  EXPECT_EQ(back.width, 1024);
  EXPECT_EQ(back.height, 768);
  EXPECT_TRUE(back.rgba == frame.rgba);
  engine::drainAutoreleasePool();
}

TEST_F(TextureTest, DamagedOrMissingPngsAreLoggedErrors) {
  const std::string good = dir.path() + "good.png";
  ASSERT_TRUE(engine::writePng(good, gradient(4, 4)));
  const std::string bytes = engine::FileUtils::instance().getStringFromFile(good);
  const std::string cases[] = {
      dir.write("garbage.png", "not a png at all"),
      dir.write("truncated.png", bytes.substr(0, bytes.size() / 2)),
      dir.write("empty.png", ""),
      dir.path() + "absent.png",
  };
  for (const std::string& path : cases) {
    // Starts with a pixel in it, so that finding it empty afterwards proves a failed read clears
    // its target.
    Image image = gradient(1, 1);
    EXPECT_FALSE(engine::readPng(path, image)) << path;
    EXPECT_TRUE(image.empty()) << path;
  }
  // One line for each of the four files, and none from writing the good one.
  EXPECT_EQ(EventStream::instance().count("log", "\"png: cannot"), 4u);
  EXPECT_FALSE(engine::writePng(dir.path() + "x.png", Image{}));
  // Two by two pixels need 16 bytes, so a buffer of 3 is refused.
  EXPECT_FALSE(engine::writePng(dir.path() + "x.png", Image{2, 2, std::vector<uint8_t>(3)}));
}

TEST_F(TextureTest, TheCacheGivesOneTexturePerName) {
  ASSERT_TRUE(engine::writePng(dir.path() + "Real.png", gradient(6, 2)));
  Texture2D* real = cache().addImage("Real.png");
  Texture2D* card = cache().addImage("Card.png");

  EXPECT_EQ(cache().addImage("Real.png"), real);
  EXPECT_EQ(cache().getTextureForKey("Card.png"), card);
  // A lookup by key does not load or create anything, unlike addImage.
  EXPECT_EQ(cache().getTextureForKey("Other.png"), nullptr);
  EXPECT_FALSE(real->isPlaceholder());
  EXPECT_EQ(real->getContentSize(), engine::Size(6, 2));
  EXPECT_EQ(real->getName(), "Real.png");
  EXPECT_TRUE(card->isPlaceholder());
  EXPECT_EQ(card->getContentSize(), engine::Size(64, 32));
  // A placeholder for a name the catalogue lists is no missing asset, so nothing is reported.
  EXPECT_EQ(EventStream::instance().count("asset"), 0u);
}

TEST_F(TextureTest, AnUnknownImageIsOneMissingEventAndATinyPlaceholder) {
  Texture2D* first = cache().addImage("Nowhere.png");
  cache().removeAllTextures();  // asked again after a purge: still one report
  engine::drainAutoreleasePool();
  Texture2D* again = cache().addImage("Nowhere.png");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(again->isPlaceholder());
  EXPECT_EQ(again->getContentSize(), engine::Size(2, 2));
  EXPECT_EQ(EventStream::instance().count("asset", "missing \"Nowhere.png\""), 1u);
}

TEST_F(TextureTest, ADamagedFileFallsBackToTheCatalogueSize) {
  // The file is found and tried before the catalogue is asked, which is why a read error is logged
  // although a placeholder comes back.
  dir.write("Card.png", "damaged");
  Texture2D* card = cache().addImage("Card.png");
  EXPECT_TRUE(card->isPlaceholder());
  EXPECT_EQ(card->getContentSize(), engine::Size(64, 32));
  EXPECT_EQ(EventStream::instance().count("log", "\"png: cannot read"), 1u);
}

TEST_F(TextureTest, RemoveUnusedKeepsTexturesThatSomethingStillHolds) {
  RefPtr<Texture2D> held = cache().addImage("Card.png");  // as a live sprite holds it
  cache().addImage("Loose.png");
  // Drained first, so that no reference waiting in the pool can make Loose.png look used.
  engine::drainAutoreleasePool();
  cache().removeUnusedTextures();

  EXPECT_EQ(cache().size(), 1u);
  EXPECT_EQ(cache().getTextureForKey("Card.png"), held.get());
  EXPECT_EQ(cache().getTextureForKey("Loose.png"), nullptr);
}

TEST_F(TextureTest, AfterAPurgeARewrittenFileIsReadAfreshWhileHeldTexturesLiveOn) {
  const std::string snapshot = dir.path() + "Snapshot.png";
  ASSERT_TRUE(engine::writePng(snapshot, gradient(2, 2)));
  // The reference keeps the old texture alive through the purge. It also keeps its address taken,
  // so the later comparison of pointers cannot be fooled by a new texture placed at the same spot.
  RefPtr<Texture2D> poster = cache().addImage(snapshot);
  ASSERT_TRUE(engine::writePng(snapshot, gradient(4, 3)));
  EXPECT_EQ(cache().addImage(snapshot), poster.get());  // cached: the old picture

  cache().removeAllTextures();
  engine::drainAutoreleasePool();
  Texture2D* fresh = cache().addImage(snapshot);
  EXPECT_NE(fresh, poster.get());
  EXPECT_EQ(fresh->getContentSize(), engine::Size(4, 3));
  EXPECT_EQ(poster->getContentSize(), engine::Size(2, 2));  // still whole for whoever holds it
}

}  // namespace
