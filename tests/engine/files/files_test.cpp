/*
 * Checks path lookup, reading and writing in FileUtils against temporary directories. A name is
 * resolved through the search paths in order, and a bare name may also match deeper inside one of
 * them. Lookups and reads that find nothing give an empty string, while a failed write returns
 * false and logs a line.
 */
#include "engine/files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/events.h"
#include "engine/support/temp_dir.h"

using engine::FileUtils;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Search paths and the writable path live in a singleton, so they are put back to their
    // defaults before and after each test.
    files().reset();
    engine::EventStream::instance().reset();
  }
  void TearDown() override { files().reset(); }
  static FileUtils& files() { return FileUtils::instance(); }
  enginetest::TempDir dir;
};

TEST_F(FilesTest, WritablePathEndsInASeparatorAndIsCreated) {
  // Given without a trailing slash, and the directory does not exist yet; the call has to supply
  // both.
  files().setWritablePath(dir.path() + "data");
  const std::string w = files().getWritablePath();
  EXPECT_EQ(w, dir.path() + "data/");
  EXPECT_TRUE(std::filesystem::is_directory(w));
}

TEST_F(FilesTest, AssetsResolveDirectlyOrByBareNameAnywhereBelowASearchPath) {
  enginetest::TempDir other;
  const std::string top = dir.write("top.png", "x");
  const std::string deep = dir.write("school/bus/Bus_Bg.png", "x");
  // Same name but different content, so the read further down can tell which of the two
  // directories won.
  const std::string front = other.write("top.png", "y");
  files().setSearchPaths({dir.path()});

  EXPECT_EQ(files().fullPathForFilename("top.png"), top);
  EXPECT_EQ(files().fullPathForFilename("Bus_Bg.png"), deep);
  EXPECT_EQ(files().fullPathForFilename("school/bus/Bus_Bg.png"), deep);
  EXPECT_EQ(files().fullPathForFilename(deep), deep);  // absolute
  EXPECT_EQ(files().fullPathForFilename("nothing.png"), "");
  EXPECT_EQ(files().fullPathForFilename(""), "");
  EXPECT_TRUE(files().isFileExist("Bus_Bg.png"));
  EXPECT_FALSE(files().isFileExist(dir.path() + "nothing.png"));

  // top.png was already resolved from the first directory, so this also shows that an earlier
  // result does not stick after the search paths change.
  files().addSearchPath(other.path(), /*front=*/true);
  EXPECT_EQ(files().fullPathForFilename("top.png"), front);
  EXPECT_EQ(files().getStringFromFile("top.png"), "y");
  EXPECT_EQ(files().getStringFromFile("nothing.png"), "");
}

TEST_F(FilesTest, PackagedAssetsAreTheDefaultSearchPath) {
  ASSERT_EQ(files().getSearchPaths().size(), 1u);
  EXPECT_EQ(files().getSearchPaths()[0], std::string(KIDSGAME_ASSET_DIR) + "/");
  // README.md has to stay in the asset directory for this check to hold.
  EXPECT_TRUE(files().isFileExist("README.md"));
}

TEST_F(FilesTest, WriteReplacesTheFileWholeAndLeavesNoTemporary) {
  const std::string path = dir.path() + "out.txt";
  ASSERT_TRUE(files().writeStringToFile("first", path));
  ASSERT_TRUE(files().writeStringToFile("second, longer", path));
  EXPECT_EQ(files().getStringFromFile(path), "second, longer");
  // The .tmp name beside the target must be gone once a write has succeeded.
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(FilesTest, WriteIntoAMissingDirectoryFailsWithALogLine) {
  EXPECT_FALSE(files().writeStringToFile("x", dir.path() + "no/such/dir/out.txt"));
  // The prefix begins with a quote character because log text enters the stream already quoted.
  EXPECT_EQ(engine::EventStream::instance().count("log", "\"files: cannot write"), 1u);
}

}  // namespace
