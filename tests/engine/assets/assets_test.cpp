/*
 * Writes tab-separated catalogues into a temporary directory, loads them, and checks both the
 * answers to queries by name and the errors that reach the event stream. Catalogue, file utilities
 * and event stream are singletons shared by the process, so the fixture puts them back to a known
 * state around the tests. The usual order is to write the files, call load, then query. The last
 * test turns to the packaged assets instead, where anything logged or reported missing is a
 * failure.
 */
#include "engine/assets.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/events.h"
#include "engine/files.h"
#include "engine/support/temp_dir.h"
#include "engine/texture.h"
#include "particles/plist.h"
#include "skeleton/skeleton_data.h"

using engine::AssetCatalogue;
using engine::EventStream;
using engine::Size;

namespace {

class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    catalogue().reset();
    engine::FileUtils::instance().reset();
    EventStream::instance().reset();
  }
  void TearDown() override {
    catalogue().reset();
    engine::FileUtils::instance().reset();
  }
  static AssetCatalogue& catalogue() { return AssetCatalogue::instance(); }
  // Matches from the quote that opens the logged text, so the prefix is tied to the start of the
  // message. Quotes inside a message appear escaped, which is why the raw strings further down
  // contain a backslash before each one.
  static size_t logs(const std::string& prefix) {
    return EventStream::instance().count("log", "\"" + prefix);
  }
  enginetest::TempDir dir;
};

TEST_F(AssetsTest, ReadsImagesAndSoundsFromEveryCatalogueFile) {
  // The first two lines, a remark and a blank, must be passed over without being logged as
  // malformed; the zero error count at the end checks this.
  dir.write("catalogue/a.tsv",
            "# the bus\n"
            "\n"
            "image\tBus_Bg.png\t1024\t768\n"
            "image\tDim.png\t1024\t768\ttranslucent\n"
            "image\tWorld.png\t240\t200\tname-top\n"
            "sound\tBus_Horn.mp3\t1.5\n");
  // The first line ends in CRLF. Its height must still read as 140, although stray text after a
  // number otherwise makes a line malformed.
  dir.write("catalogue/b.tsv", "image\tDustbin.png\t120\t140\r\nimage\tBoard.png\t200\t70\tname-bottom\n");
  dir.write("catalogue/notes.txt", "image\tIgnored.png\t1\t1\n");
  catalogue().load(dir.path() + "catalogue");

  EXPECT_EQ(catalogue().imageSize("Bus_Bg.png"), Size(1024, 768));
  EXPECT_EQ(catalogue().imageSize("Dustbin.png"), Size(120, 140));
  EXPECT_EQ(catalogue().soundLength("Bus_Horn.mp3"), 1.5f);
  EXPECT_TRUE(catalogue().hasImage("Bus_Bg.png"));
  EXPECT_TRUE(catalogue().hasSound("Bus_Horn.mp3"));
  EXPECT_TRUE(catalogue().exists("Bus_Horn.mp3"));
  EXPECT_FALSE(catalogue().hasImage("Ignored.png"));
  EXPECT_FALSE(catalogue().hasSound("Bus_Bg.png"));
  EXPECT_EQ(catalogue().soundLength("Nothing.mp3"), std::nullopt);
  EXPECT_EQ(catalogue().imageSize("Dim.png"), Size(1024, 768));
  EXPECT_EQ(catalogue().cardLook("Dim.png"), engine::CardLook::Translucent);
  EXPECT_EQ(catalogue().cardLook("World.png"), engine::CardLook::NameTop);
  EXPECT_EQ(catalogue().cardLook("Board.png"), engine::CardLook::NameBottom);
  EXPECT_EQ(catalogue().cardLook("Bus_Bg.png"), engine::CardLook::Plain);
  // An unlisted image also answers Plain, so the look alone does not tell a missing image from a
  // listed plain one.
  EXPECT_EQ(catalogue().cardLook("Nothing.png"), engine::CardLook::Plain);
  EXPECT_EQ(logs("catalogue error"), 0u);
}

TEST_F(AssetsTest, MalformedLinesAreLoggedWithFileAndLineAndSkipped) {
  dir.write("catalogue/bad.tsv",
            "image\tGood.png\t10\t20\n"        // 1
            "image\tShort.png\t10\n"           // 2: too few fields
            "image\tWord.png\tten\t20\n"       // 3: not a number
            "image\tZero.png\t0\t20\n"         // 4: no size
            "image\tTrail.png\t10px\t20\n"     // 5: trailing text
            "sound\tNeg.mp3\t-1\n"             // 6: negative length
            "music\tX.mp3\t2\n"                // 7: unknown kind
            "image Spaces.png 10 20\n"         // 8: spaces, not tabs
            "image\t\t10\t20\n"                // 9: no name
            "image\tLook.png\t10\t20\tglassy\n"  // 10: unknown look
            "sound\tGood.mp3\t2\n");           // 11
  catalogue().load(dir.path() + "catalogue");

  for (int line = 2; line <= 10; ++line)
    EXPECT_EQ(logs("catalogue error: bad.tsv:" + std::to_string(line) + ": malformed"), 1u) << line;
  EXPECT_EQ(logs("catalogue error"), 9u);
  EXPECT_TRUE(catalogue().hasImage("Good.png"));
  EXPECT_TRUE(catalogue().hasSound("Good.mp3"));
  for (const char* skipped : {"Short.png", "Word.png", "Zero.png", "Trail.png", "Spaces.png", "Look.png"})
    EXPECT_FALSE(catalogue().hasImage(skipped)) << skipped;
  EXPECT_FALSE(catalogue().hasSound("Neg.mp3"));
}

TEST_F(AssetsTest, ANameListedTwiceWithAnotherSizeIsAnErrorAndTheFirstWins) {
  // The errors expected below all name b.tsv, so the test relies on a.tsv being read first and its
  // entries being the ones kept.
  dir.write("catalogue/a.tsv", "image\tHand.png\t40\t40\nsound\tTap.mp3\t0.5\nimage\tDim.png\t8\t8\ttranslucent\n");
  dir.write("catalogue/b.tsv",
            "image\tHand.png\t40\t40\n"   // same size again: fine
            "image\tHand.png\t80\t40\n"   // conflict
            "sound\tTap.mp3\t0.7\n"       // conflict
            "image\tDim.png\t8\t8\n");     // another look
  catalogue().load(dir.path() + "catalogue");

  EXPECT_EQ(catalogue().imageSize("Hand.png"), Size(40, 40));
  EXPECT_EQ(catalogue().soundLength("Tap.mp3"), 0.5f);
  EXPECT_EQ(catalogue().cardLook("Dim.png"), engine::CardLook::Translucent);
  EXPECT_EQ(logs(R"(catalogue error: b.tsv:2: image \"Hand.png\")"), 1u);
  EXPECT_EQ(logs(R"(catalogue error: b.tsv:3: sound \"Tap.mp3\")"), 1u);
  EXPECT_EQ(logs(R"(catalogue error: b.tsv:4: image \"Dim.png\" listed again with another look)"), 1u);
  EXPECT_EQ(logs("catalogue error"), 3u);
}

TEST_F(AssetsTest, ARealPngWinsOverTheCatalogue) {
  dir.write("catalogue/a.tsv", "image\tReal.png\t100\t100\n");
  // Four bytes a pixel: 3 by 2 pixels take 24 bytes.
  engine::Image image{3, 2, std::vector<uint8_t>(3 * 2 * 4, 255)};
  std::filesystem::create_directories(dir.path() + "art");
  ASSERT_TRUE(engine::writePng(dir.path() + "art/Real.png", image));
  // The search path is the root while the picture lies in its art folder, so looking it up by bare
  // name has to reach below the root. The size found there, 3 by 2, then replaces the listed 100
  // by 100.
  engine::FileUtils::instance().setSearchPaths({dir.path()});
  catalogue().load(dir.path() + "catalogue");

  EXPECT_EQ(catalogue().imageSize("Real.png"), Size(3, 2));
  EXPECT_TRUE(catalogue().exists("Real.png"));
}

TEST_F(AssetsTest, AMissingAssetIsReportedOncePerName) {
  catalogue().load(dir.path() + "catalogue");  // empty
  catalogue().reportMissing("Gone.png");
  catalogue().reportMissing("Gone.png");
  catalogue().reportMissing("Gone.mp3");

  EXPECT_EQ(EventStream::instance().count("asset"), 2u);
  EXPECT_EQ(EventStream::instance().find("asset")[0].text, "missing \"Gone.png\"");
  // The list holds each name once, in the order of the first reports.
  EXPECT_EQ(catalogue().missing(), (std::vector<std::string>{"Gone.png", "Gone.mp3"}));
}

}  // namespace

// The packaged files are data others write by hand: each must read without a logged error.
namespace {

std::vector<std::filesystem::path> packaged(const std::string& extension) {
  std::vector<std::filesystem::path> out;
  // Walks subfolders too. The extension is compared exactly, with its leading dot.
  for (const auto& e : std::filesystem::recursive_directory_iterator(KIDSGAME_ASSET_DIR))
    if (e.is_regular_file() && e.path().extension() == extension) out.push_back(e.path());
  return out;
}

TEST_F(AssetsTest, PackagedCatalogueParticlesAndSkeletonsReadCleanly) {
  // The fixture has just reset the catalogue and nothing was loaded by hand, so this first query
  // sets off the load. It has to precede the log check below, which would otherwise have no
  // catalogue errors to find.
  EXPECT_FALSE(catalogue().exists("no such asset.png"));  // loads the packaged catalogue
  for (const auto& path : packaged(".plist")) {
    std::string error;
    EXPECT_TRUE(engine::parsePlistDict(engine::FileUtils::instance().getStringFromFile(path), error))
        << path << ": " << error;
  }
  for (const auto& atlas : packaged(".atlas")) {  // a skeleton is a JSON file beside its atlas
    auto json = std::filesystem::path(atlas).replace_extension(".json");
    // The result is dropped: a skeleton that reads badly shows up through the events examined
    // below.
    engine::loadSkeletonData(json.filename(), atlas.filename());
  }
  // ADD_FAILURE does not end the test, so one run lists all the complaints together.
  for (const auto& e : EventStream::instance().find("log")) ADD_FAILURE() << e.text;
  for (const auto& e : EventStream::instance().find("asset")) ADD_FAILURE() << e.text;
}

}  // namespace
