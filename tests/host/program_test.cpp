// The real `kidsgame` program, run as a user runs it: exit statuses, messages and the trace.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
    const std::string command = "cd '" + dir_.string() + "' && " + prefix + "'" KIDSGAME_PROGRAM "' " + args + " <" +
                                stdinFile + " >'" + file("stdout").string() + "' 2>'" + file("stderr").string() + "'";
    const int status = std::system(command.c_str());
    out_ = read(file("stdout"));
    err_ = read(file("stderr"));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

TEST_F(Program, WithoutAScriptTheTypicalRoadPlaysTheBusToItsNextActivity) {
  ASSERT_EQ(run("run --shots road --trace trace.txt"), 0) << err_;
  EXPECT_EQ(err_.find("stops here"), std::string::npos) << err_;
  for (const char* shot : {"01-title.png", "02-world-map.png", "03-school.png", "04-bus.png", "05-washed.png",
                           "06-window-and-tyre.png", "07-inside.png", "08-interior-clean.png", "09-seat.png",
                           "10-fuel.png", "11-finished.png", "12-loading.png", "13-landed.png"}) {
    EXPECT_TRUE(fs::exists(file("road") / shot)) << shot << "\n" << err_;
  }
  // The bus is played through its Next button, which stored School level 2: the loading screen looks
  // for world 1 level 2 and, finding no scene for it yet, goes back to the School level screen.
  const std::string trace = read(file("trace.txt"));
  size_t at = findAfter(trace, " scene replace Bus_View\n", 0);
  at = findAfter(trace, "\"cheerk.mp3\" loop=0", at);  // the finish burst
  at = findAfter(trace, " sound stop-all\n", at);
  at = findAfter(trace, " scene replace Loading_ADHome transition=fade 0.8\n", at);
  at = findAfter(trace, "world 1 level 2", at);
  at = findAfter(trace, " scene replace Level_ScreenSchool\n", at);
  EXPECT_NE(at, std::string::npos) << err_;
  EXPECT_NE(err_.find("Level_ScreenSchool -> road/13-landed.png"), std::string::npos) << err_;

  // Without a display, play says so and takes the same road.
  ASSERT_EQ(run("play --shots headless --data data", "/dev/null", "env -u DISPLAY -u WAYLAND_DISPLAY "), 0) << err_;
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
  const pid_t game = spawn({KIDSGAME_PROGRAM, "play", "--data", file("data").string(), "--frame", "320x240",
                            "--shots", file("shots").string()},
                           {"DISPLAY=" + x.display()}, file("play-errors").string());
  // The first launch writes its defaults into the store: then the game is running in the window.
  const fs::path store = file("data") / "store.kv";
  for (int i = 0; i < 600 && !fs::exists(store); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(fs::exists(store));
  int status = 0;
  EXPECT_EQ(waitpid(game, &status, WNOHANG), 0) << "play ended by itself";
  kill(game, SIGTERM);  // the window system's close request
  EXPECT_EQ(waitFor(game), 0);
  const std::string said = read(file("play-errors"));
  EXPECT_NE(said.find("kidsgame: playing in a 320x240 window"), std::string::npos) << said;
  EXPECT_EQ(said.find("headless"), std::string::npos) << said;
  EXPECT_FALSE(fs::exists(file("shots"))) << said;
}

}  // namespace

#endif
