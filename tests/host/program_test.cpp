// The real `kidsgame` program, run as a user runs it: exit statuses, messages and the trace.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "held_road.h"
#include "script.h"
#include "typical_road.h"

#ifdef KIDSGAME_PROGRAM

namespace {

namespace fs = std::filesystem;

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kidsgame-program-test-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path file(const std::string& name) const { return dir_ / name; }

  void write(const std::string& name, const std::string& text) const { std::ofstream(file(name)) << text; }

  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Runs `kidsgame ARGS` in the test's directory; returns the exit status.
  int run(const std::string& args, const std::string& stdinFile = "/dev/null", const std::string& prefix = "") {
    return shell("cd '" + dir_.string() + "' && " + prefix + "'" KIDSGAME_PROGRAM "' " + args + " <" + stdinFile);
  }

  // Runs a shell command line, keeping its output; returns the exit status.
  int shell(const std::string& commandLine) {
    const std::string command =
        commandLine + " >'" + file("stdout").string() + "' 2>'" + file("stderr").string() + "'";
    const int status = std::system(command.c_str());
    out_ = read(file("stdout"));
    err_ = read(file("stderr"));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Holds a road's trace against what tests/host/roads/NAME.held holds, or, with
  // KIDSGAME_RECORD_ROADS set (tests/host/roads/record.sh), writes it there. `again` is the command
  // line that plays the road with its trace into road.trace.
  void holdRoad(const std::string& name, const std::string& script, const std::string& trace,
                const std::string& again) {
    const fs::path heldFile = roadsDir() / (name + ".held");
    const std::vector<held::Stop> now = held::stopsOf(trace, dumpLinesOf(script, name));
    if (std::getenv("KIDSGAME_RECORD_ROADS")) {
      std::ofstream(heldFile, std::ios::binary) << held::heldText(name + ".txt", now);
      std::cout << "recorded " << heldFile.string() << "\n";
      return;
    }
    if (!fs::exists(heldFile)) {
      ADD_FAILURE() << name << " has nothing held: " << heldFile.string() << " is missing. " << recordAgain();
      return;
    }
    std::string error;
    const auto held = held::parseHeld(read(heldFile), error);
    if (!held) {
      ADD_FAILURE() << heldFile.string() << ": " << error << ". " << recordAgain();
      return;
    }
    if (const auto difference = held::firstDifference(*held, now)) {
      ADD_FAILURE() << name << " no longer shows what " << heldFile.string() << " holds, first at its line "
                    << difference->heldLine << ": " << difference->what << ".\n"
                    << howToSee(*difference, keptTrace(name, trace), again) << "\n"
                    << recordAgain();
    }
  }

  static std::vector<int> dumpLinesOf(const std::string& script, const std::string& name) {
    std::vector<int> lines;
    for (const host::Command& c : host::parseScript(script, name)) {
      if (c.kind == host::Command::Kind::Dump) lines.push_back(c.line);
    }
    return lines;
  }

  // A failing road's trace, kept past the test for a look (the road need not be played again).
  static fs::path keptTrace(const std::string& name, const std::string& trace) {
    const fs::path kept =
        fs::temp_directory_path() / ("kidsgame-held-" + std::to_string(::getpid()) + "-" + name + ".trace");
    std::ofstream(kept, std::ios::binary) << trace;
    return kept;
  }

  static std::string howToSee(const held::Difference& d, const fs::path& kept, const std::string& again) {
    const std::string range = std::to_string(d.traceLine) + "," + std::to_string(d.traceLast) + "p";
    return "To see it: this run's trace is kept as " + kept.string() + " (sed -n '" + range + "' " + kept.string() +
           "); or play the road again from a scratch folder, " + again + ", and look at line " +
           std::to_string(d.traceLine) + " of road.trace.";
  }

  static std::string recordAgain() {
    return "If the change is meant, record every road again with " + (roadsDir() / "record.sh").string() +
           " and review the diff of its .held files.";
  }

  static fs::path sourceRoot() { return fs::path(KIDSGAME_SCRIPT).parent_path(); }
  static fs::path roadsDir() { return sourceRoot() / "tests/host/roads"; }

  // The ./kidsgame entry: a copy of it beside a build tree holding the real program, with the
  // package check (done) stubbed out and cmake by a shell script's `cmakeBody`; returns the command
  // line that starts it from the folder `from`.
  std::string stubbedEntry(const fs::path& from, const std::string& cmakeBody) {
    const fs::path checkout = file("checkout"), stubs = file("stubs");
    if (!fs::exists(checkout / "kidsgame")) {
      fs::create_directories(checkout / "build/release/host");
      fs::copy_file(KIDSGAME_SCRIPT, checkout / "kidsgame");
      fs::create_symlink(KIDSGAME_PROGRAM, checkout / "build/release/host/kidsgame");
    }
    fs::create_directories(stubs);
    write("stubs/cmake", "#!/bin/sh\n" + cmakeBody);
    write("stubs/dpkg-query", "#!/bin/sh\necho 'install ok installed'\n");
    for (const char* stub : {"cmake", "dpkg-query"}) fs::permissions(stubs / stub, fs::perms::owner_all);
    return "cd '" + from.string() + "' && PATH='" + stubs.string() + "':\"$PATH\" '" +
           (checkout / "kidsgame").string() + "' ";
  }

  fs::path dir_;
  std::string out_, err_;
};

TEST_F(Program, BadScriptLinesFailBeforeAnythingRuns) {
  write("bad.txt", "wait 1\ntap 1\n# fine\nshot ../x.png\nwait 2\n");
  EXPECT_EQ(run("run --trace trace.txt bad.txt"), 2);
  EXPECT_NE(err_.find("bad.txt:2: tap wants X Y; got 1 argument"), std::string::npos) << err_;
  EXPECT_NE(err_.find("bad.txt:4: shot wants a plain file name"), std::string::npos) << err_;
  EXPECT_FALSE(fs::exists(file("trace.txt")));  // nothing ran, nothing was written
}

TEST_F(Program, BadOptionsAndMissingScriptsFailWithStatusTwo) {
  EXPECT_EQ(run("run --frame 10by10"), 2);
  EXPECT_NE(err_.find("--frame wants WIDTHxHEIGHT"), std::string::npos) << err_;
  EXPECT_EQ(run("jump"), 2);
  EXPECT_NE(err_.find("usage: kidsgame play"), std::string::npos) << err_;
  EXPECT_EQ(run("run no-such-script.txt"), 2);
  EXPECT_NE(err_.find("cannot read the script \"no-such-script.txt\""), std::string::npos) << err_;
  EXPECT_EQ(run("--help"), 0);
  EXPECT_NE(out_.find("--interstitial yes|no"), std::string::npos);
}

// How often `what` stands in `text`.
size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

TEST_F(Program, FramesBeyondWhatTheRendererDrawsAreRefusedNamingTheLimit) {
  EXPECT_EQ(run("run --frame 16384x16384"), 2);
  EXPECT_NE(err_.find("each side 1 to 8192 (the largest the renderer draws)"), std::string::npos) << err_;
  EXPECT_EQ(run("run --frame 8193x600"), 2);
  write("road.txt", "frames 1\n");
  EXPECT_EQ(run("run --frame 8192x16 --trace - road.txt"), 0) << err_;
  EXPECT_NE(out_.find("0 log \"ScreenSizeW:8192.000000\""), std::string::npos) << out_.substr(0, 300);
}

TEST_F(Program, EchoedInputIsEscapedAndCutAndABinaryScriptGivesOneMessage) {
  write("road.txt", "wait 1\n\x1b[31mred 1\nwait 2\x1b]0;title\x07\n" + std::string(1 << 20, 'a') + "\nfly\n");
  EXPECT_EQ(run("run road.txt"), 2);
  EXPECT_NE(err_.find("road.txt:2: unknown command \"\\x1b[31mred\"\n"), std::string::npos) << err_;
  EXPECT_NE(err_.find("road.txt:3: S must be a number; got \"2\\x1b]0;title\\x07\"\n"), std::string::npos) << err_;
  EXPECT_NE(err_.find("road.txt:4: unknown command \"" + std::string(200, 'a') + "...\" (1048576 bytes)\n"),
            std::string::npos) << err_.substr(0, 600);
  EXPECT_NE(err_.find("road.txt:5: unknown command \"fly\""), std::string::npos) << err_.substr(0, 600);
  EXPECT_EQ(err_.find('\x1b'), std::string::npos);
  EXPECT_LT(err_.size(), 1000u);

  // The program itself as a script: one message, for its size (tens of megabytes); its first
  // mebibyte: one message, at its first line.
  EXPECT_EQ(run("run '" KIDSGAME_PROGRAM "'"), 2);
  EXPECT_EQ(occurrences(err_, "\n"), 1u) << err_.substr(0, 2000);
  EXPECT_NE(err_.find(" bytes; a script may have 16777216 at most\n"), std::string::npos) << err_;
  write("program-head", read(KIDSGAME_PROGRAM).substr(0, 1 << 20));
  EXPECT_EQ(run("run program-head"), 2);
  EXPECT_EQ(occurrences(err_, "\n"), 1u) << err_.substr(0, 2000);
  EXPECT_NE(err_.find(":1: unknown command \"\\x7fELF"), std::string::npos) << err_.substr(0, 400);
  EXPECT_NE(err_.find("binary bytes, so this is no script: reading stops here\n"), std::string::npos) << err_;
  EXPECT_LT(err_.size(), 600u);

  EXPECT_EQ(run("run --frame=\"$(printf '\\033[2J')\""), 2);
  EXPECT_NE(err_.find("got \"\\x1b[2J\""), std::string::npos) << err_;
}

// The ./kidsgame entry started from another folder, with the build (already done) stubbed out.
TEST_F(Program, TheEntryScriptResolvesPathsFromTheFolderItIsStartedIn) {
  const fs::path checkout = file("checkout"), home = file("home");
  fs::create_directories(home / "roads");
  write("home/roads/ok.txt", "wait 1\nshot here.png\n");

  const std::string entry = stubbedEntry(home, "exit 0\n");
  ASSERT_EQ(shell(entry + "run --shots pictures --trace trace.txt --data progress roads/ok.txt"), 0) << err_;
  EXPECT_TRUE(fs::exists(home / "pictures/here.png"));
  EXPECT_TRUE(fs::exists(home / "trace.txt"));
  EXPECT_TRUE(fs::exists(home / "progress/store.kv"));
  ASSERT_EQ(shell(entry + "run roads/ok.txt"), 0) << err_;
  EXPECT_TRUE(fs::exists(home / "shots/here.png"));  // the default ./shots is the user's too
  for (const char* name : {"pictures", "trace.txt", "progress", "shots", "roads"}) {
    EXPECT_FALSE(fs::exists(checkout / name)) << name;
  }
}

// A start with nothing to build says nothing of the build; one that builds shows it all, and a
// failed build stops there with its errors.
TEST_F(Program, TheEntryScriptShowsTheBuildOnlyWhenSomethingIsBuilt) {
  write("road.txt", "frames 1\n");
  const auto building = [](const std::string& lines, int status) {
    return "[ \"$1\" = --build ] || exit 0\nprintf '%s' '" + lines + "'\nexit " + std::to_string(status) + "\n";
  };
  // Two starts sharing the tree at once: make then leaves the percentage off some lines.
  const std::string upToDate = "[ 22%] Built target engine\nConsolidate compiler generated dependencies of target "
                               "game\n[ 91%] Built target game\nBuilt target kidsgame\n";
  ASSERT_EQ(shell(stubbedEntry(dir_, building(upToDate, 0)) + "run --trace trace.txt road.txt"), 0) << err_;
  EXPECT_EQ(err_, "");
  EXPECT_EQ(out_, "");
  EXPECT_TRUE(fs::exists(file("trace.txt")));

  const std::string built = "[ 22%] Built target engine\n[ 98%] Building CXX object host/CMakeFiles/kidsgame.dir/"
                            "main.cpp.o\n[100%] Linking CXX executable kidsgame\n[100%] Built target kidsgame\n";
  ASSERT_EQ(shell(stubbedEntry(dir_, building(built, 0)) + "run road.txt"), 0) << err_;
  EXPECT_EQ(err_, built);
  EXPECT_EQ(out_, "");

  fs::remove(file("trace.txt"));
  const std::string failed = "[ 22%] Built target engine\nmain.cpp:1:1: error: expected declaration\n";
  EXPECT_NE(shell(stubbedEntry(dir_, building(failed, 2)) + "run --trace trace.txt road.txt"), 0);
  EXPECT_EQ(err_, failed);
  EXPECT_FALSE(fs::exists(file("trace.txt")));  // the program did not start
}

// Problems the user must know of reach standard error besides the trace, once each; a run whose
// progress could not be saved still exits 0, one whose screenshots could not be written exits 1.
TEST_F(Program, ProblemsReachStandardErrorOnceEach) {
  fs::create_directories(file("data"));
  // Root writes through any folder's mode: a folder where the store's temporary file goes stops it too.
  if (geteuid() == 0) fs::create_directories(file("data") / "store.kv.tmp");
  fs::permissions(file("data"), fs::perms::owner_read | fs::perms::owner_exec);
  write("road.txt", "wait 2\nrelaunch\nwait 2\n");
  EXPECT_EQ(run("run --data data --trace trace.txt road.txt"), 0) << err_;
  fs::permissions(file("data"), fs::perms::owner_all);
  EXPECT_EQ(occurrences(err_, "kidsgame: progress will not be saved: cannot write \"data/store.kv\": "), 1u) << err_;
  EXPECT_GT(occurrences(read(file("trace.txt")), "store: flush failed"), 1u);

  fs::remove_all(file("data"));
  fs::create_directories(file("data"));
  write("data/store.kv", "not a store\n");
  EXPECT_EQ(run("run --data data road.txt"), 0) << err_;
  EXPECT_EQ(occurrences(err_, "kidsgame: the saved progress \"data/store.kv\" is damaged (no end line); it is kept as "
                              "\"data/store.kv.damaged\" and the game starts afresh\n"), 1u) << err_;
  EXPECT_TRUE(fs::exists(file("data/store.kv.damaged")));

  EXPECT_EQ(run("run --trace /dev/full road.txt"), 1);
  EXPECT_EQ(occurrences(err_, "kidsgame: writing the trace \"/dev/full\" failed\n"), 1u) << err_;

  write("dumps.txt", "dump\nframes 1\ndump\n");
  EXPECT_EQ(run("run dumps.txt"), 0);
  EXPECT_EQ(occurrences(err_, "kidsgame: dump writes into the trace, and there is none: give --trace FILE"), 1u)
      << err_;

  write("taken", "a file where the screenshots would go");
  write("shots.txt", "shot one.png\nshot two.png\n");
  EXPECT_EQ(run("run --shots taken shots.txt"), 1);
  EXPECT_EQ(occurrences(err_, "kidsgame: cannot make the screenshot folder \"taken\""), 1u) << err_;
}

// Root writes through any folder's mode: where a test needs a folder it may not write into, the
// program runs as nobody.
std::string asNobody() { return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : ""; }

const std::string kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY ";

// A --data that cannot be the progress folder is refused with the system's reason, by play as by
// run, before anything else is said or written.
TEST_F(Program, AnUnusableDataFolderIsRefusedWithItsReasonBeforeAnythingIsSaid) {
  write("taken", "a parent's file");
  EXPECT_EQ(run("play --data taken --trace trace.txt", "/dev/null", kNoDisplay), 2);
  EXPECT_EQ(err_, "kidsgame: --data: cannot use \"taken\" as a directory: it is a file\n");
  EXPECT_EQ(run("run --data taken/progress --trace trace.txt"), 2);
  EXPECT_EQ(err_, "kidsgame: --data: cannot use \"taken/progress\" as a directory: Not a directory\n");
  EXPECT_EQ(read(file("taken")), "a parent's file");
  EXPECT_FALSE(fs::exists(file("trace.txt")));

  fs::create_directories(file("locked"));
  fs::permissions(file("locked"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(run("play --data locked/progress", "/dev/null", kNoDisplay + asNobody()), 2);
  EXPECT_EQ(err_, "kidsgame: --data: cannot use \"locked/progress\" as a directory: Permission denied\n");
  EXPECT_FALSE(fs::exists(file("locked/progress")));
  EXPECT_FALSE(fs::exists(file("shots")));
  fs::permissions(file("locked"), fs::perms::owner_all);
}

// What is given as the script is refused in one line, before anything runs, when it is no file or
// has no end.
TEST_F(Program, AScriptThatIsNoFileOrHasNoEndIsRefusedInOneLine) {
  fs::create_directories(file("d"));
  EXPECT_EQ(run("run d"), 2);
  EXPECT_EQ(err_, "kidsgame: the script \"d\" is a directory, not a file\n");
  EXPECT_EQ(run("run /dev/zero"), 2);
  EXPECT_EQ(err_, "kidsgame: the script \"/dev/zero\" is a character device, not a file\n");
  const std::string endless = "yes 'wait 0' | timeout 120 '" KIDSGAME_PROGRAM "' run -";
  EXPECT_EQ(shell("cd '" + dir_.string() + "' && " + endless), 2);
  EXPECT_EQ(err_, "kidsgame: the script on standard input goes on past 16777216 bytes, the most a script "
                  "may have\n");
}

// A script saved with a byte-order mark runs as it reads; a number past what the runner holds is
// said to be out of range, with the range, and nothing runs.
TEST_F(Program, AScriptWithAByteOrderMarkRunsAndAnOutOfRangeNumberIsSaidSo) {
  write("marked.txt", "\xEF\xBB\xBFwait 1\nshot here.png\n");
  EXPECT_EQ(run("run marked.txt"), 0) << err_;
  EXPECT_TRUE(fs::exists(file("shots/here.png")));

  write("far.txt", "\xEF\xBB\xBFwait 1e308\ntap 5 -1e-320\nshot there.png\n");
  EXPECT_EQ(run("run --trace trace.txt far.txt"), 2);
  const std::string range = " is out of range (a number here is from -3.40282e+38 to 3.40282e+38, and 0 or at least "
                            "1.4013e-45 away from 0); got ";
  EXPECT_EQ(err_, "kidsgame: far.txt:1: S" + range + "\"1e308\"\nfar.txt:2: Y" + range + "\"-1e-320\"\n");
  EXPECT_FALSE(fs::exists(file("trace.txt")));
  EXPECT_FALSE(fs::exists(file("shots/there.png")));
}

// The saved progress as something the game cannot use. Each run launches twice (both launches
// save); the problem is said once, the run still plays and exits 0, and what was there is kept.
TEST_F(Program, AStoreThatIsNoFileOrCannotBeReadIsLeftAsItIsAndNothingIsSaved) {
  write("road.txt", "wait 2\nrelaunch\nwait 2\n");
  const fs::path data = file("data"), store = data / "store.kv";
  const std::string kept = "; it is left as it is, and progress will not be saved\n";

  fs::create_directories(data);
  ASSERT_EQ(mkfifo(store.c_str(), 0644), 0);
  EXPECT_EQ(run("run --data data road.txt", "/dev/null", "timeout 120 "), 0) << err_;
  EXPECT_EQ(err_, "kidsgame: the saved progress \"data/store.kv\" is a named pipe, not a file" + kept);
  EXPECT_TRUE(fs::is_fifo(store));

  fs::remove(store);
  fs::create_symlink("/dev/zero", store);
  EXPECT_EQ(run("run --data data road.txt", "/dev/null", "timeout 120 "), 0) << err_;
  EXPECT_EQ(err_, "kidsgame: the saved progress \"data/store.kv\" is a character device, not a file" + kept);
  EXPECT_EQ(fs::read_symlink(store), "/dev/zero");

  // A good store that this user may not read (root reads anything: the game then runs as nobody).
  fs::remove(store);
  ASSERT_EQ(run("run --data data road.txt"), 0) << err_;
  const std::string saved = read(store);
  ASSERT_NE(saved.find("isFirst\t"), std::string::npos);
  fs::permissions(store, fs::perms::none);
  EXPECT_EQ(run("run --data data road.txt", "/dev/null", asNobody()), 0) << err_;
  EXPECT_EQ(err_, "kidsgame: the saved progress \"data/store.kv\" cannot be read (Permission denied)" + kept);
  EXPECT_EQ(fs::status(store).permissions(), fs::perms::none);
  fs::permissions(store, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(read(store), saved);
  EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1);  // nothing beside it
}

// The progress file stays where the parent put it: a link is written through (the file it leads to
// replaced beside it, the link kept); a read-only file is read, left as it is, and said once.
TEST_F(Program, AStoreThatIsALinkIsWrittenThroughAndAReadOnlyOneIsLeftAsItIs) {
  write("road.txt", "wait 2\nrelaunch\nwait 2\n");
  const fs::path data = file("data"), store = data / "store.kv", kept = file("elsewhere/progress.kv");
  const auto names = [](const fs::path& dir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) found.push_back(entry.path().filename().string());
    return found;
  };
  fs::create_directories(data);
  fs::create_directories(kept.parent_path());
  fs::create_symlink("../elsewhere/progress.kv", store);
  ASSERT_EQ(run("run --data data road.txt"), 0) << err_;
  EXPECT_EQ(err_, "");
  ASSERT_EQ(run("run --data data --trace trace.txt road.txt"), 0) << err_;
  EXPECT_EQ(err_, "");
  EXPECT_EQ(read(file("trace.txt")).find("set-bool \"isFirst\""), std::string::npos);  // a later launch
  EXPECT_EQ(fs::read_symlink(store), "../elsewhere/progress.kv");
  const std::string saved = read(kept);
  EXPECT_NE(saved.find("isFirst\t"), std::string::npos);
  EXPECT_EQ(names(data), std::vector<std::string>{"store.kv"});
  EXPECT_EQ(names(kept.parent_path()), std::vector<std::string>{"progress.kv"});

  fs::remove(store);
  fs::copy_file(kept, store);
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(store, readOnly);
  ASSERT_EQ(run("run --data data --trace trace.txt road.txt"), 0) << err_;
  EXPECT_EQ(err_, "kidsgame: the saved progress \"data/store.kv\" is read-only; it is left as it is, and progress "
                  "will not be saved\n");
  EXPECT_EQ(read(file("trace.txt")).find("set-bool \"isFirst\""), std::string::npos);  // read all the same
  EXPECT_EQ(read(store), saved);
  EXPECT_EQ(fs::status(store).permissions(), readOnly);
  EXPECT_EQ(names(data), std::vector<std::string>{"store.kv"});
}

// A store far larger than any the game writes is set aside unread, whatever it holds, and the game
// starts afresh, saving as ever.
TEST_F(Program, AStoreFarLargerThanTheGameWritesIsSetAsideWithItsSize) {
  write("road.txt", "wait 2\n");
  fs::create_directories(file("data"));
  write("data/store.kv", "kidsgame-store 1\n");
  fs::resize_file(file("data/store.kv"), 100 << 20);
  EXPECT_EQ(run("run --data data road.txt"), 0) << err_;
  EXPECT_EQ(err_, "kidsgame: the saved progress \"data/store.kv\" is damaged (104857600 bytes, far more than the "
                  "game writes); it is kept as \"data/store.kv.damaged\" and the game starts afresh\n");
  EXPECT_EQ(fs::file_size(file("data/store.kv.damaged")), 100u << 20);
  EXPECT_NE(read(file("data/store.kv")).find("isFirst\t"), std::string::npos);
}

TEST_F(Program, AScriptRunsTheGameAndTracesItTheSameWayEveryTime) {
  write("road.txt", "# the title screen for a while\nwait 3\ndump\n");
  ASSERT_EQ(run("run --trace - --seed 3 road.txt"), 0) << err_;
  const std::string first = out_;
  EXPECT_NE(first.find("0 log \"ScreenSizeW:1024.000000\"\n"), std::string::npos) << first.substr(0, 400);
  EXPECT_NE(first.find(" scene run Loading_Screen\n"), std::string::npos);
  EXPECT_NE(first.find(" store set-bool \"isFirst\" true\n"), std::string::npos);
  EXPECT_NE(first.find(" node 1 Layer Loading_Screen pos=0,0 "), std::string::npos);
  EXPECT_NE(first.find(" node 2 ProgressTimer \"Loding_Screen_Progress_1.png\" pos=512,265.2 "), std::string::npos);
  EXPECT_NE(first.find(" node 2 Label Label pos=508.394,198 scale=0,0 rot=0 op=255 vis=1 z=0 text=\"0\"\n"),
            std::string::npos);

  ASSERT_EQ(run("run --trace - --seed 3 -", file("road.txt").string()), 0) << err_;
  EXPECT_EQ(out_, first);
}

TEST_F(Program, TheDataDirectoryMakesTheNextRunALaterLaunch) {
  write("road.txt", "frames 1\n");
  ASSERT_EQ(run("run --data data --trace first.txt road.txt"), 0) << err_;
  ASSERT_EQ(run("run --data data --trace second.txt road.txt"), 0) << err_;
  EXPECT_NE(read(file("first.txt")).find("store set-bool \"isFirst\" true"), std::string::npos);
  EXPECT_EQ(read(file("second.txt")).find("store set-bool \"isFirst\""), std::string::npos);
}

TEST_F(Program, TheHostsAnswersComeFromTheOptions) {
  write("road.txt", "wait 1\n");
  ASSERT_EQ(run("run --trace - --frame 2048x1536 --icon-ad yes --banner 90 road.txt"), 0) << err_;
  EXPECT_NE(out_.find("0 log \"ScreenSizeW:2048.000000\""), std::string::npos) << out_.substr(0, 300);
  EXPECT_NE(out_.find("bridge VelmoraBridge bannerHeight ()Ljava/lang/String;"), std::string::npos);
}

TEST_F(Program, OpenGoesStraightToAnActivity) {
  write("road.txt", "open 1 1\nframes 2\n");
  ASSERT_EQ(run("run --trace - road.txt"), 0) << err_;
  EXPECT_NE(out_.find(" scene replace Bus_View\n"), std::string::npos) << out_;
}

// Where the text `what` first stands after `from` in `text`; npos when it does not.
size_t findAfter(const std::string& text, const std::string& what, size_t from) {
  return from == std::string::npos ? from : text.find(what, from);
}

// A world's road: its script under tests/host/roads/ and the trace lines it must show in order.
struct Road {
  const char* script;
  std::vector<std::string> marks;
};

std::string replaced(const std::string& scene) { return " scene replace " + scene + "\n"; }
std::string played(const std::string& sound) { return "\"" + sound + "\" loop=0"; }

// Each activity's scene, then its Next's loading screen.
std::vector<std::string> throughNext(std::initializer_list<const char*> activities, const std::string& next) {
  std::vector<std::string> marks;
  for (const char* activity : activities) {
    marks.push_back(replaced(activity));
    marks.push_back(next);
  }
  return marks;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::string kSchoolNext = replaced("Loading_ADHome transition=fade 0.8");  // the School's Next fades
const std::string kNext = replaced("Loading_ADHome");                             // the other worlds' cut

// Every world's road, played with the touches of each activity's own playthrough test: from the
// world map through each activity of the world and each Next through the interstitial loading
// screen, to the road's last event.
const Road kRoads[] = {
    {"school_world.txt",
     std::vector<std::string>{replaced("Level_ScreenSchool")} +
         throughNext({"Bus_View", "ScienceLab_View", "Toilet_ViewSchool", "Locker_View", "Canteen_View",
                      "Classroom_Cleaning"},
                     kSchoolNext) +
         std::vector<std::string>{replaced("Play_View"), played("cheerk.mp3")}},  // the playground's burst
    {"home_world.txt",
     std::vector<std::string>{replaced("Level_ScreenHome")} +
         throughNext({"Kitchen_CleaningHome", "roomCleanning", "bathroom_view", "bike_repair_view", "Car_Repairing",
                      "Roomcleaningview"},
                     kNext) +
         std::vector<std::string>{replaced("Garden_Cleaning"), played("brellan_cheer.mp3")}},  // no Next
    // The dinner table, which no Next opens, through board 2 off screen after the garden's finish;
    // its Next finds no level 3 and goes back to the level screen.
    {"tollivan_world.txt",
     std::vector<std::string>{replaced("level_screen")} +
         throughNext({"kitchen_cleaning", "bath_room_cleaning", "toy_repearing"}, kNext) +
         std::vector<std::string>{replaced("garden_view"), played("Claping.mp3"), replaced("Level_Screen_Five"),
                                  replaced("level_screen"), replaced("dinner_time"), kNext,
                                  replaced("level_screen")}},
    {"rumplebee_world.txt",
     std::vector<std::string>{replaced("LevelScene"), replaced("Boy_BedRoom_view"),
                              replaced("Breakfast_View transition=fade 0.5"), replaced("Boy_BedRoom_View_last"),
                              kNext, replaced("arrangment_view"), kNext, replaced("bread_jam_story"),
                              replaced("Bread_Jam_View"), replaced("bread_jam_view2"), played("cheer.mp3"),
                              " node 2 Particles \"dressblink-ipad.plist\""}},  // the sandwich's finish burst
    // Each room fades in. The pool is the last and has no Next: the road reaches the coin total the
    // world's playthrough counts, buys the umbrella and ends with the praise of the last new look.
    {"wisperlane_world.txt",
     std::vector<std::string>{replaced("level_screen_wisperlane")} +
         throughNext({"Kitchen_Cleaning_wisperlane transition=crossfade 1", "BedRoomCleaning transition=crossfade 1",
                      "LivingRoom transition=crossfade 1", "Activity_Room_Cleaning transition=crossfade 1",
                      "LaundryRoomCleaning transition=crossfade 1", "BathRoomVIew transition=crossfade 1"},
                     kNext) +
         std::vector<std::string>{replaced("SwimmingPool transition=crossfade 1"),
                                  " store set-int \"TotalGameCoin\" 2390\n", played("wonderful.mp3")}},
};

TEST_F(Program, EveryWorldsRoadPlaysFromTheMapThroughEachActivityToItsEnd) {
  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.script);
    const fs::path script = roadsDir() / road.script;
    ASSERT_EQ(run("run --trace trace.txt " + script.string()), 0) << err_;
    EXPECT_EQ(err_, "");  // every await met, nothing refused
    const std::string trace = read(file("trace.txt"));
    size_t at = findAfter(trace, " scene replace Level_Screen_Five\n", 0);
    for (const std::string& mark : road.marks) {
      at = findAfter(trace, mark, at);
      if (at == std::string::npos) {
        ADD_FAILURE() << "not in the trace after the marks before it: " << mark;
        break;
      }
    }
    // What it shows in the middle of every stage, and every event line, as recorded.
    holdRoad(script.stem().string(), read(script), trace,
             KIDSGAME_SCRIPT " run --trace road.trace " + script.string());
  }
}

TEST_F(Program, WithoutAScriptTheTypicalRoadPlaysTheBusToItsNextActivity) {
  ASSERT_EQ(run("run --shots road --trace trace.txt"), 0) << err_;
  EXPECT_EQ(err_.find("stops here"), std::string::npos) << err_;
  for (const char* shot : {"01-title.png", "02-world-map.png", "03-school.png", "04-bus.png", "05-washed.png",
                           "06-window-and-tyre.png", "07-inside.png", "08-interior-clean.png", "09-seat.png",
                           "10-fuel.png", "11-finished.png", "12-loading.png", "13-landed.png"}) {
    EXPECT_TRUE(fs::exists(file("road") / shot)) << shot << "\n" << err_;
  }
  // The bus is played through its Next button, which stored School level 2: the loading screen looks
  // for world 1 level 2 and opens the science lab.
  const std::string trace = read(file("trace.txt"));
  size_t at = findAfter(trace, " scene replace Bus_View\n", 0);
  at = findAfter(trace, "\"cheerk.mp3\" loop=0", at);  // the finish burst
  at = findAfter(trace, " sound stop-all\n", at);
  at = findAfter(trace, " scene replace Loading_ADHome transition=fade 0.8\n", at);
  at = findAfter(trace, " scene replace ScienceLab_View\n", at);
  EXPECT_NE(at, std::string::npos) << err_;
  EXPECT_NE(err_.find("ScienceLab_View -> road/13-landed.png"), std::string::npos) << err_;
  holdRoad("typical_road", std::string(host::typicalRoadText()), trace, KIDSGAME_SCRIPT " run --trace road.trace");

  // The README's sample lines are this trace's, in its order.
  const std::string readme = read(fs::path(KIDSGAME_SCRIPT).parent_path() / "README.md");
  std::istringstream sample(readme.substr(readme.find("marks lines left out here")));
  std::string line;
  std::getline(sample, line);
  while (std::getline(sample, line) && line.rfind("    ", 0) != 0) {}
  size_t from = 0;
  int lines = 0;
  for (; line.rfind("    ", 0) == 0; std::getline(sample, line)) {
    if (line == "    ...") continue;
    from = findAfter("\n" + trace, "\n" + line.substr(4) + "\n", from);
    EXPECT_NE(from, std::string::npos) << line;
    ++lines;
  }
  EXPECT_GE(lines, 5);

  // Without a display, play says so and takes the same road.
  ASSERT_EQ(run("play --shots headless --data data", "/dev/null", kNoDisplay), 0) << err_;
  EXPECT_NE(err_.find("no display"), std::string::npos) << err_;
  EXPECT_TRUE(fs::exists(file("headless") / "13-landed.png")) << err_;
}

// A child process with arguments; -1 when it could not start.
// The child's error output goes to `errors`; other descriptors (Xvfb's -displayfd pipe) are inherited.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
            const std::string& errors = "/dev/null") {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  if (!freopen(errors.c_str(), "w", stderr)) _exit(126);
  execvp(argv[0], argv.data());
  _exit(127);
}

int waitFor(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two copies on one progress folder would each write over the other's progress: the second is
// refused in one line, before anything else, until the first ends, however it ends; a copy on
// another folder plays beside it.
TEST_F(Program, ASecondCopyOnAFolderInUseIsRefusedUntilTheFirstEnds) {
  write("long.txt", "wait 86400\nwait 86400\nwait 86400\n");
  write("road.txt", "frames 1\n");
  const fs::path data = file("data");
  const pid_t first = spawn({KIDSGAME_PROGRAM, "run", "--data", data.string(), file("long.txt").string()});
  for (int i = 0; i < 600 && !fs::exists(data / "store.kv"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(fs::exists(data / "store.kv"));
  const std::string inUse = "kidsgame: the progress folder \"data\" is in use by another copy of the game; close "
                            "that one first, or give another --data\n";
  EXPECT_EQ(run("run --data data --trace trace.txt road.txt"), 2);
  EXPECT_EQ(err_, inUse);
  EXPECT_EQ(run("play --data data", "/dev/null", kNoDisplay), 2);
  EXPECT_EQ(err_, inUse);
  EXPECT_FALSE(fs::exists(file("trace.txt")));
  EXPECT_FALSE(fs::exists(file("shots")));
  EXPECT_EQ(run("run --data other road.txt"), 0) << err_;
  EXPECT_TRUE(fs::exists(file("other/store.kv")));
  int status = 0;
  EXPECT_EQ(waitpid(first, &status, WNOHANG), 0) << "the first copy ended by itself";
  kill(first, SIGKILL);
  waitFor(first);
  EXPECT_EQ(run("run --data data road.txt"), 0) << err_;
  EXPECT_EQ(err_, "");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(data)) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"store.kv"});  // the lock leaves nothing behind
}

// A private X server for the window test; stops with the test.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp"});
    close(fds[1]);
    char buf[16] = {};
    const ssize_t n = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    if (n > 0) display_ = ":" + std::string(buf, size_t(n - (buf[n - 1] == '\n')));
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitFor(pid_);
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Play with a display opens a window, and only a window: falling back to the headless road fails.
TEST_F(Program, PlayShowsAWindowAndClosingItEndsTheGameCleanly) {
  ASSERT_EQ(std::system("command -v Xvfb >/dev/null 2>&1"), 0) << "Xvfb is not installed (./kidsgame installs it)";
  VirtualDisplay x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  // Its sound goes to SDL's file-writing driver: heard there, and no real device is opened.
  const fs::path sound = file("sound.raw");
  const pid_t game = spawn({KIDSGAME_PROGRAM, "play", "--data", file("data").string(), "--frame", "320x240",
                            "--shots", file("shots").string()},
                           {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + sound.string()},
                           file("play-errors").string());
  // The first launch writes its defaults into the store: then the game is running in the window.
  const fs::path store = file("data") / "store.kv";
  for (int i = 0; i < 600 && !fs::exists(store); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(fs::exists(store));
  int status = 0;
  EXPECT_EQ(waitpid(game, &status, WNOHANG), 0) << "play ended by itself";
#ifdef KIDSGAME_HAVE_MIXER
  // Half a second written, and the title music in it: a loaded machine may write a good while of
  // silence before the first scene starts its music, so the wait is for the music, not for a time.
  constexpr uintmax_t kHalfASecond = 44100 * 4 / 2;
  const auto musicWritten = [&] {
    const std::string written = read(sound);
    return written.size() >= kHalfASecond && written.find_first_not_of('\0') != std::string::npos;
  };
  for (int i = 0; i < 3000 && !musicWritten(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
#endif
  kill(game, SIGTERM);  // the window system's close request
  EXPECT_EQ(waitFor(game), 0);
  const std::string said = read(file("play-errors"));
  EXPECT_NE(said.find("kidsgame: playing in a 320x240 window"), std::string::npos) << said;
  EXPECT_EQ(said.find("headless"), std::string::npos) << said;
  EXPECT_FALSE(fs::exists(file("shots"))) << said;
#ifdef KIDSGAME_HAVE_MIXER
  std::ifstream in(sound, std::ios::binary);
  const std::string samples((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_GE(samples.size(), kHalfASecond);
  EXPECT_NE(samples.find_first_not_of('\0'), std::string::npos) << "the title music is not heard";
#endif
}

}  // namespace

#endif
