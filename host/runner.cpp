#include "runner.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "bridges/Velmora.h"
#include "data_folder.h"
#include "echo.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/render_backend.h"
#include "engine/store.h"
#include "node_dump.h"
#include "stand_in.h"
#include "typical_road.h"

namespace host {

namespace fs = std::filesystem;

namespace {

engine::Director& director() { return engine::Director::instance(); }

// Far beyond any script written or generated for the game (a monkey run of 200,000 actions is a
// few megabytes), and small enough that an endless input is stopped in a moment.
constexpr size_t kMaxScriptBytes = 16 << 20;

}  // namespace

// The order matters: folder, trace and host answers must exist before prepareProcess hands them to
// the engine, and resetProcess first clears what earlier use of the process left behind.
Session::Session(const Options& options, StartupHook hook, std::ostream& messages,
                 std::ostream* traceOut)
    : options_(options), hook_(hook), messages_(messages),
      standIn_(std::make_shared<engine::StandInHost>()) {
  // The folder first: a refused one leaves no trace file behind.
  data_ = DataFolder::open(options_.data);
  // A stream passed by the caller takes the place of the trace named in the options.
  trace_ = traceOut ? std::make_unique<TraceWriter>(*traceOut) : std::make_unique<TraceWriter>(options_.trace);
  writable_ = data_->path();
  declareHostMethods(*standIn_, options_.answers);
  engine::platform::resetProcess();
  prepareProcess();
}

// Undoes the wiring before the members go. The problem handler captures this, so it must not
// outlive the session; the trace comes off before the reset, and the Java backend stays set until
// the reset is over.
Session::~Session() {
  engine::Store::instance().setProblemHandler(nullptr);
  trace_->detach();
  engine::platform::resetProcess();
  engine::JavaBridge::instance().setBackend(nullptr);
  trace_->flush();
}

// Sets up everything a reset process needs, for the constructor and for each relaunch. Both random
// sources get the same seed every time, so a relaunch starts from the same seeds as the first
// launch.
void Session::prepareProcess() {
  engine::FileUtils::instance().setWritablePath(writable_);
  engine::seedEngineRandom(options_.seed);
  engine::seedPlatformRandom(options_.seed);
  engine::JavaBridge::instance().setBackend(standIn_);
  engine::EventStream::instance().setRecording(false);
  engine::Store::instance().setProblemHandler([this](const std::string& problem) { tell(problem); });
  trace_->attach();
  director().setRenderBackend(engine::defaultRenderBackend());
  director().setViewAttached(viewAttached_);
}

// As on a phone, the first frame (which puts the first scene on screen) comes before any input:
// a script's first touch finds the scene running.
void Session::launch() {
  engine::platform::launch(engine::Size(float(options_.frameWidth), float(options_.frameHeight)), hook_);
  advance(1);
}

void Session::relaunch() {
  trace_->detach();
  engine::platform::resetProcess();
  prepareProcess();
  launch();
}

// Remembered as well as passed on, because prepareProcess applies it again after a relaunch.
void Session::setViewAttached(bool attached) {
  viewAttached_ = attached;
  director().setViewAttached(attached);
}

bool Session::ended() const { return director().hasEnded(); }

// Stops early once the game has ended, so framesRun_ counts the frames really run. Zero or fewer
// frames do nothing.
void Session::advance(int frames) {
  for (int i = 0; i < frames && !ended(); ++i) {
    director().mainLoop();
    ++framesRun_;
  }
}

// Takes design coordinates and converts them to the UI coordinates the dispatcher expects. Each
// phase gets a frame of its own, so the game sees a press before the matching release.
void Session::touch(engine::TouchPhase phase, engine::Vec2 designPoint) {
  director().getEventDispatcher().queueTouch(phase, 0, director().convertToUI(designPoint));
  advance(1);
}

// Begins one step away from `from` and ends on `to`: from x 0 to 100 in 4 moves touches 25, 50, 75
// and 100. With no moves the loop, and so the division, is skipped.
void Session::slide(engine::Vec2 from, engine::Vec2 to, int moves) {
  for (int i = 1; i <= moves; ++i) touch(engine::TouchPhase::MOVED, from + (to - from) * (float(i) / float(moves)));
}

// Alternates between the two sides, minus first: around x 100 with a delta of 10, three moves
// touch 90, 110 and 90.
void Session::wiggle(engine::Vec2 at, engine::Vec2 delta, int moves) {
  for (int i = 0; i < moves; ++i) touch(engine::TouchPhase::MOVED, i % 2 == 0 ? at - delta : at + delta);
}

void Session::backKey() {
  director().getEventDispatcher().queueKey(engine::KeyCode::BACK, true);
  advance(1);
  director().getEventDispatcher().queueKey(engine::KeyCode::BACK, false);
  advance(1);
}

// The scene is known by the class of its first child, not by its own; a missing or childless scene
// gives an empty string.
std::string Session::sceneClass() const {
  const engine::Scene* scene = director().getRunningScene();
  if (!scene || scene->getChildren().empty()) return "";
  return scene->getChildren().front()->getClassName();
}

std::string Session::sceneOrNone() const {
  const std::string at = sceneClass();
  return at.empty() ? "no scene" : at;
}

// Looks before it advances, so a scene already open costs no frames. While frames remain, a
// running transition counts as not there yet.
bool Session::advanceUntilScene(const std::string& className, float maxSeconds) {
  for (int i = framesFor(maxSeconds); i > 0 && !ended(); --i) {
    if (sceneClass() == className && !director().isInTransition()) return true;
    advance(1);
  }
  // Reached when the time is up or the game has ended. The last frame may have brought the scene,
  // so the class is compared once more, this time without regard to a transition.
  return sceneClass() == className;
}

// told_ outlives a relaunch, so a problem that comes back every frame is printed once per session.
// Differently worded problems are each printed.
void Session::tell(const std::string& problem) {
  if (told_.insert(problem).second) messages_ << "kidsgame: " << escaped(problem) << "\n";
}

// Flushes first, so that a write error that shows only then is still counted. A failed trace gives
// 1 even when the run itself went well.
int Session::finish(bool ok) {
  trace_->flush();
  if (trace_->failed()) {
    const bool toFile = options_.trace && *options_.trace != "-";
    tell(toFile ? "writing the trace " + quote(*options_.trace) + " failed" : "writing the trace failed");
    return 1;
  }
  return ok ? 0 : 1;
}

bool Session::shot(const std::string& file) {
  engine::RenderBackend* renderer = director().getRenderBackend();
  if (!renderer) {
    tell("no renderer is built in, so no screenshots are taken");
    return false;
  }
  std::error_code ec;
  fs::create_directories(options_.shots, ec);
  // The folder itself decides, and ec only adds the reason to the message.
  if (!fs::is_directory(options_.shots)) {
    tell("cannot make the screenshot folder " + quote(options_.shots) + (ec ? ": " + ec.message() : ""));
    return false;
  }
  // Draws the current state without running mainLoop, so a screenshot does not move the game on or
  // add to framesRun_.
  renderer->drawFrame();
  const std::string path = (fs::path(options_.shots) / file).string();
  if (!engine::writePng(path, renderer->frame())) {
    tell("cannot write the screenshot " + quote(path));
    return false;
  }
  return true;
}

void Session::dump() {
  if (!trace_->enabled()) {
    tell("dump writes into the trace, and there is none: give --trace FILE (- for standard output)");
  }
  if (engine::Scene* scene = director().getRunningScene()) dumpTree(*scene);
}

void Session::reward(Command::Reward which) {
  // The advertising service's native callbacks, as the host's Java class calls them.
  using Callback = void (*)(void*, void*);
  const Callback callback = which == Command::Reward::Loaded
                          ? &Java_com_sdk_velmora_VelmoraRewardedAdmob_VelmoraOnRewardADLoaded
                      : which == Command::Reward::Failed
                          ? &Java_com_sdk_velmora_VelmoraRewardedAdmob_VelmoraOnRewardAdFailedToLoad
                          : &Java_com_sdk_velmora_VelmoraRewardedAdmob_VelmoraOnUserEarnedReward;
  // Both arguments are null, so these callbacks must not dereference them.
  callback(nullptr, nullptr);
}

void Session::backgroundOrForeground(bool background) {
  if (background) engine::platform::enterBackground();
  else engine::platform::enterForeground();
}

// Returns false only for an Await that ran out or a Shot that failed; run treats the two
// differently.
bool Session::execute(const Command& c) {
  using K = Command::Kind;
  using P = engine::TouchPhase;
  const engine::Vec2 at(c.x, c.y);
  switch (c.kind) {
    case K::Wait: advance(framesFor(c.seconds)); break;
    case K::Frames: advance(c.count); break;
    case K::Down: touch(P::BEGAN, at); break;
    case K::Move: touch(P::MOVED, at); break;
    case K::Up: touch(P::ENDED, at); break;
    case K::Tap:
      // A tap lasts two frames, one for each phase.
      touch(P::BEGAN, at);
      touch(P::ENDED, at);
      break;
    case K::Drag:
      // The second point is where the finger ends up. With a count of 10 the drag takes 12 frames:
      // press, ten moves, release.
      touch(P::BEGAN, at);
      slide(at, {c.x2, c.y2}, c.count);
      touch(P::ENDED, {c.x2, c.y2});
      break;
    case K::Rub:
      // Here x2 and y2 are an offset to either side of the point, not a second position, and the
      // finger lifts where it went down.
      touch(P::BEGAN, at);
      wiggle(at, {c.x2, c.y2}, c.count);
      touch(P::ENDED, at);
      break;
    // Slide and Wiggle send moves alone; the script puts its own down and up around them.
    case K::Slide: slide(at, {c.x2, c.y2}, c.count); break;
    case K::Wiggle: wiggle(at, {c.x2, c.y2}, c.count); break;
    // For this command, file holds the class name of the awaited scene.
    case K::Await: return advanceUntilScene(c.file, c.seconds);
    case K::KeyBack: backKey(); break;
    case K::Open:
      // A missing opener is handled like one that refuses: the line is reported and the script
      // carries on.
      if (!opener_ || !opener_(c.count, c.level)) {
        messages_ << "kidsgame: line " << c.line << ": no activity opens for world " << c.count
                  << " level " << c.level << "\n";
      }
      break;
    case K::AdBanner:
    case K::AdIcon:
    case K::AdInterstitial: {
      // Changes the one answer named and then applies the whole set. The change is kept in
      // options_, so later ad lines build on it.
      if (c.kind == K::AdBanner) options_.answers.bannerHeight = c.count;
      if (c.kind == K::AdIcon) options_.answers.iconAdLoaded = c.yes;
      if (c.kind == K::AdInterstitial) options_.answers.interstitialLoaded = c.yes;
      applyAnswers(*standIn_, options_.answers);
      break;
    }
    case K::Reward: reward(c.reward); break;
    case K::Background: backgroundOrForeground(true); break;
    case K::Foreground: backgroundOrForeground(false); break;
    case K::Relaunch: relaunch(); break;
    case K::Shot: return shot(c.file);
    case K::Dump: dump(); break;
  }
  return true;
}

bool Session::run(const std::vector<Command>& commands) {
  bool ok = true;
  bool reportedEnd = false;
  for (const Command& c : commands) {
    // Once the game has ended, commands are skipped until a relaunch, with one message for each
    // such stretch; the skipping does not make the run fail.
    if (ended() && c.kind != Command::Kind::Relaunch) {
      if (!reportedEnd) {
        messages_ << "kidsgame: the game ended before line " << c.line
                  << "; skipping to the next relaunch\n";
        reportedEnd = true;
      }
      continue;
    }
    reportedEnd = false;
    const bool done = execute(c);
    // The commands after an await count on its scene, so a miss ends the script. A failed
    // screenshot only turns the final result to false.
    if (!done && c.kind == Command::Kind::Await) {
      messages_ << "kidsgame: line " << c.line << ": " << printable(c.file) << " did not open within " << c.seconds
                << " s (showing " << sceneOrNone() << "); the script stops here\n";
      return false;
    }
    ok = done && ok;
  }
  return ok;
}

std::string readScript(const std::string& path, std::istream& standardInput) {
  if (path == "-") {
    // Reads one byte more than allowed: exactly 16,777,216 bytes pass, and a single byte beyond
    // shows that the input is too long without reading an endless one to its end.
    std::string text(kMaxScriptBytes + 1, '\0');
    standardInput.read(text.data(), std::streamsize(text.size()));
    // A shorter input is the normal case; gcount tells how much really came, and the unused tail
    // is cut off.
    text.resize(size_t(standardInput.gcount()));
    if (text.size() > kMaxScriptBytes) {
      throw UsageError("the script on standard input goes on past " +
                       std::to_string(kMaxScriptBytes) + " bytes, the most a script may have");
    }
    return text;
  }
  const engine::FileRead file = engine::readRegularFile(path, kMaxScriptBytes);
  using Outcome = engine::FileRead::Outcome;
  switch (file.outcome) {
    case Outcome::Read: return file.text;
    case Outcome::NotAFile:
      throw UsageError("the script " + quote(path) + " is " + file.why + ", not a file");
    case Outcome::TooLarge:
      throw UsageError("the script " + quote(path) + " has " + std::to_string(file.size) +
                       " bytes; a script may have " + std::to_string(kMaxScriptBytes) + " at most");
    case Outcome::Missing:
    // Both cases leave the switch for the shared message below, which carries the reason in
    // file.why.
    case Outcome::Unreadable: break;
  }
  throw UsageError("cannot read the script " + quote(path) + " (" + file.why + ")");
}

int runCommand(const Options& options, StartupHook hook, Session::ActivityOpener opener,
               std::istream& standardInput, std::ostream& messages) {
  std::vector<Command> commands;
  // The script is read and parsed in full before the session exists, so a bad one throws before
  // the data folder is opened or a trace file is made.
  if (options.script) {
    const std::string name = *options.script == "-" ? "stdin" : *options.script;
    commands = parseScript(readScript(*options.script, standardInput), name);
  }
  Session session(options, hook, messages);
  session.setActivityOpener(std::move(opener));
  session.launch();
  return session.finish(options.script ? session.run(commands) : playTypicalRoad(session, messages));
}

}  // namespace host
