#include "engine/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/events.h"
#include "engine/files.h"
#include "engine/support/temp_dir.h"

using engine::EventStream;
using engine::Store;

namespace fs = std::filesystem;

namespace {

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils::instance().setWritablePath(dir.path());
    store().reset();
    EventStream::instance().reset();
  }
  void TearDown() override {
    store().reset();
    engine::FileUtils::instance().reset();
  }
  static Store& store() { return Store::instance(); }
  // What a relaunch sees.
  static void relaunch() { store().reset(); }
  enginetest::TempDir dir;
};

TEST_F(StoreTest, ValuesSurviveAFlushAndRelaunchAndDefaultsFillTheGaps) {
  store().setBool("isFirst", true);
  store().setInt("TotalGameCoin", 1000);
  store().setFloat("volume", 0.6f);
  store().setDouble("ratio", 1.0 / 3.0);
  store().setString("name", "tab\there, line\nthere, back\\slash");
  store().flush();
  relaunch();

  EXPECT_TRUE(store().getBool("isFirst"));
  EXPECT_EQ(store().getInt("TotalGameCoin"), 1000);
  EXPECT_EQ(store().getFloat("volume"), 0.6f);
  EXPECT_EQ(store().getDouble("ratio"), 1.0 / 3.0);
  EXPECT_EQ(store().getString("name"), "tab\there, line\nthere, back\\slash");
  EXPECT_FALSE(store().getBool("LevelLockOpen1"));
  EXPECT_TRUE(store().getBool("LevelLockOpen1", true));
  EXPECT_EQ(store().getInt("missing", 7), 7);
  EXPECT_EQ(store().getString("missing", "d"), "d");
  EXPECT_TRUE(store().hasKey("TotalGameCoin"));
  EXPECT_FALSE(store().hasKey("missing"));
}

TEST_F(StoreTest, WithoutAFlushNothingReachesTheFile) {
  store().setInt("TotalGameCoin", 5);
  relaunch();
  EXPECT_FALSE(store().hasKey("TotalGameCoin"));
}

TEST_F(StoreTest, SetsAndFlushesAreTraced) {
  store().setInt("TotalGameCoin", 1000);
  store().setBool("isFirst", false);
  store().setFloat("f", 0.5f);
  store().setString("s", "a \"b\"");
  store().flush();
  std::vector<std::string> texts;
  for (const auto& e : EventStream::instance().find("store")) texts.push_back(e.text);
  EXPECT_EQ(texts, (std::vector<std::string>{R"(set-int "TotalGameCoin" 1000)",
                                             R"(set-bool "isFirst" false)", R"(set-float "f" 0.5)",
                                             R"(set-string "s" "a \"b\"")", "flush"}));
}

TEST_F(StoreTest, ADamagedFileIsSetAsideAndTheStoreStartsEmpty) {
  store().setInt("TotalGameCoin", 1000);
  store().setString("k", "v");
  store().flush();
  const std::string good = engine::FileUtils::instance().getStringFromFile(store().path());
  std::string flipped = good;
  flipped[flipped.find("1000")] = '9';
  const std::string cases[] = {
      "",                                  // empty
      "garbage\n",                         // not ours
      good.substr(0, good.size() / 2),     // cut short
      good.substr(0, good.rfind("end")),   // end line lost
      flipped,                             // a changed byte
      std::string("kidsgame-store 1\n\0\0\0", 20),
  };
  int n = 0;
  for (const std::string& damaged : cases) {
    SCOPED_TRACE(++n);
    dir.write("store.kv", damaged);
    EventStream::instance().reset();
    relaunch();
    EXPECT_FALSE(store().hasKey("TotalGameCoin"));
    EXPECT_EQ(EventStream::instance().count("log", "\"store: "), 1u);
    EXPECT_FALSE(fs::exists(store().path()));
    const std::string aside = n == 1 ? store().path() + ".damaged"
                                     : store().path() + ".damaged-" + std::to_string(n);
    EXPECT_EQ(engine::FileUtils::instance().getStringFromFile(aside), damaged);
  }
  store().setInt("TotalGameCoin", 3);  // and it works again
  store().flush();
  relaunch();
  EXPECT_EQ(store().getInt("TotalGameCoin"), 3);
}

// The size cap at its edge: a sound store of a mebibyte (far more than the game writes) still loads;
// one byte more and it is set aside unread, though its checksum holds.
TEST_F(StoreTest, AStorePastAMebibyteIsSetAsideUnreadWithItsSize) {
  std::vector<std::string> told;
  store().setProblemHandler([&told](const std::string& problem) { told.push_back(problem); });
  const size_t cap = 1 << 20;
  store().setString("blob", "");
  store().flush();
  const size_t overhead = fs::file_size(store().path());
  for (const size_t size : {cap, cap + 1}) {
    SCOPED_TRACE(size);
    store().setString("blob", std::string(size - overhead, 'x'));
    store().flush();
    ASSERT_EQ(fs::file_size(store().path()), size);
    relaunch();
    EXPECT_EQ(store().getString("blob").size(), size == cap ? size - overhead : 0u);
  }
  const std::string aside = store().path() + ".damaged";
  EXPECT_EQ(told, (std::vector<std::string>{"the saved progress \"" + store().path() +
                                            "\" is damaged (1048577 bytes, far more than the game "
                                            "writes); it is kept as \"" + aside +
                                            "\" and the game starts afresh"}));
  EXPECT_EQ(fs::file_size(aside), cap + 1);
  store().setProblemHandler(nullptr);
}

// A store that is no file is never read nor written over: the values live in memory only.
TEST_F(StoreTest, AStoreThatIsNoFileIsLeftAsItIsAndFlushesWriteNothing) {
  fs::create_directories(store().path());
  store().setInt("TotalGameCoin", 5);
  store().flush();
  EXPECT_EQ(store().getInt("TotalGameCoin"), 5);
  EXPECT_TRUE(fs::is_directory(store().path()));
  EXPECT_FALSE(fs::exists(store().path() + ".tmp"));
  EXPECT_EQ(EventStream::instance().count(
                "log", "\"store: \\\"" + store().path() + "\\\" is a directory, not a file; left as it is"),
            1u);
}

// A store that is a link (the progress kept elsewhere) is written through it, and a damaged one is
// set aside beside the file it leads to: the link stays, and the next write goes where it leads.
TEST_F(StoreTest, AStoreThatIsALinkIsWrittenThroughAndStays) {
  const std::string kept = dir.path() + "elsewhere/progress.kv";
  fs::create_directories(dir.path() + "elsewhere");
  fs::create_symlink("elsewhere/progress.kv", store().path());  // relative to the link's folder
  store().setInt("TotalGameCoin", 5);
  store().flush();
  store().flush();  // over the file it wrote
  relaunch();
  EXPECT_EQ(store().getInt("TotalGameCoin"), 5);
  EXPECT_EQ(fs::read_symlink(store().path()), "elsewhere/progress.kv");
  EXPECT_TRUE(fs::is_regular_file(kept));

  dir.write("elsewhere/progress.kv", "garbage\n");
  relaunch();
  EXPECT_FALSE(store().hasKey("TotalGameCoin"));
  store().flush();
  EXPECT_EQ(engine::FileUtils::instance().getStringFromFile(kept + ".damaged"), "garbage\n");
  EXPECT_EQ(fs::read_symlink(store().path()), "elsewhere/progress.kv");
  EXPECT_NE(engine::FileUtils::instance().getStringFromFile(kept).find("kidsgame-store 1\n"), std::string::npos);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);  // link and folder
}

// A store nobody may write is the parent's to keep: it is read, said once, and never written over.
TEST_F(StoreTest, AReadOnlyStoreIsReadAndNeverWrittenOver) {
  std::vector<std::string> told;
  store().setProblemHandler([&told](const std::string& problem) { told.push_back(problem); });
  store().setInt("TotalGameCoin", 5);
  store().flush();
  const std::string before = engine::FileUtils::instance().getStringFromFile(store().path());
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(store().path(), readOnly);
  relaunch();
  EXPECT_EQ(store().getInt("TotalGameCoin"), 5);
  store().setInt("TotalGameCoin", 7);
  store().flush();
  store().flush();
  EXPECT_EQ(store().getInt("TotalGameCoin"), 7);  // the game plays on with it
  EXPECT_EQ(engine::FileUtils::instance().getStringFromFile(store().path()), before);
  EXPECT_EQ(fs::status(store().path()).permissions(), readOnly);
  EXPECT_FALSE(fs::exists(store().path() + ".tmp"));
  EXPECT_EQ(told, (std::vector<std::string>{"the saved progress \"" + store().path() +
                                            "\" is read-only; it is left as it is, and progress will not be saved"}));
  store().setProblemHandler(nullptr);
}

// What the host shows on standard error: a write failure once while it lasts, a damaged file with
// where it went.
TEST_F(StoreTest, ProblemsAPlayerMustKnowOfReachTheProblemHandlerOnce) {
  std::vector<std::string> told;
  store().setProblemHandler([&told](const std::string& problem) { told.push_back(problem); });
  const fs::path blocker = store().path() + ".tmp";  // the temporary file's place taken: no write
  fs::create_directories(blocker);
  for (int i = 0; i < 3; ++i) store().flush();
  fs::remove(blocker);
  store().flush();
  fs::create_directories(blocker);
  store().flush();
  fs::remove(blocker);
  const std::string unsaved = "progress will not be saved: cannot write \"" + store().path() + "\": Is a directory";
  EXPECT_EQ(told, (std::vector<std::string>{unsaved, unsaved}));

  told.clear();
  dir.write("store.kv", "garbage\n");
  relaunch();
  EXPECT_FALSE(store().hasKey("x"));
  EXPECT_EQ(told, (std::vector<std::string>{"the saved progress \"" + store().path() +
                                            "\" is damaged (no end line); it is kept as \"" + store().path() +
                                            ".damaged\" and the game starts afresh"}));
  store().setProblemHandler(nullptr);
}

// A child process flushes in a loop and is killed at varying moments after its first flush: every
// time, the file holds one whole state, never older than the one before.
TEST_F(StoreTest, AKillAtAnyMomentLeavesTheOldOrTheNewContent) {
  const std::string blob(3000, 'x');
  store().setInt("n", 0);
  store().setString("blob", blob + "0");
  store().flush();
  int last = 0;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int from = store().getInt("n");
      for (int i = from + 1; i < from + 1000000; ++i) {
        store().setInt("n", i);
        store().setString("blob", blob + std::to_string(i));
        store().flush();
        if (i == from + 1 && write(ready[1], "x", 1) != 1) _exit(1);
      }
      _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    close(ready[1]);
    usleep(useconds_t((round * 397) % 3000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    relaunch();
    EventStream::instance().reset();
    const int n = store().getInt("n", -1);
    EXPECT_GT(n, last);  // the child's first flush at least, never an older state
    EXPECT_EQ(store().getString("blob"), blob + std::to_string(n));
    EXPECT_EQ(EventStream::instance().count("log"), 0u);
    last = n;
  }
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().string().find(".damaged"), std::string::npos) << entry.path();
}

}  // namespace
