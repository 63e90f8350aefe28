#pragma once
// The headless script runner: one game process driven frame by frame at the fixed interval, with the
// stand-in host answering the bridges and the trace written as the events happen.
#include <functional>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/bridge.h"
#include "engine/geometry.h"
#include "engine/input.h"
#include "options.h"
#include "script.h"
#include "trace.h"

namespace host {

class DataFolder;
using StartupHook = void (*)();

class Session {
 public:
  // Resets process state and prepares the engine (writable directory, seeds, stand-in host, trace,
  // renderer); the game starts at launch(). Throws UsageError for an unusable --data (or one that
  // another copy holds) or --trace, before anything is written.
  // The trace goes where --trace says, or into `traceOut` when one is given.
  Session(const Options& options, StartupHook hook, std::ostream& messages,
          std::ostream* traceOut = nullptr);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Launches the game and runs its first frame.
  void launch();
  // Ends the process state, keeps the writable directory, and launches again.
  void relaunch();

  // Runs the commands in order. When the game ends, the commands up to the next relaunch are
  // skipped. Returns false when a step failed (a screenshot that could not be written).
  bool run(const std::vector<Command>& commands);
  bool execute(const Command& command);

  // ---- driving ----
  void advance(int frames);
  void touch(engine::TouchPhase phase, engine::Vec2 designPoint);  // and one frame
  // The finger already down: `moves` moves evenly spaced from `from` to `to`, one a frame.
  void slide(engine::Vec2 from, engine::Vec2 to, int moves);
  // The finger already down: `moves` moves alternating at - delta and at + delta, one a frame.
  void wiggle(engine::Vec2 at, engine::Vec2 delta, int moves);
  void backKey();  // pressed, one frame, released, one frame
  // Advances until the running scene's layer is of this class; false when it did not come.
  bool advanceUntilScene(const std::string& className, float maxSeconds);
  bool shot(const std::string& file);
  void dump();
  void reward(Command::Reward which);
  // `open W L`: what the interstitial loading screen does at 100 %; set by the program from the game.
  using ActivityOpener = std::function<bool(int world, int level)>;
  void setActivityOpener(ActivityOpener opener) { opener_ = std::move(opener); }

  // ---- reading ----
  std::string sceneClass() const;  // class of the running scene's layer; empty when none
  std::string sceneOrNone() const;  // the same for messages: "no scene" when none
  bool ended() const;
  uint64_t framesRun() const { return framesRun_; }  // over every launch of this session
  engine::StandInHost& standIn() { return *standIn_; }
  const std::string& writableDir() const { return writable_; }
  const std::string& shotsDir() const { return options_.shots; }
  void setViewAttached(bool attached);  // a window draws every frame; headless draws only shots
  TraceWriter& trace() { return *trace_; }

  // A problem the user must know of, on the messages stream: each one said once.
  void tell(const std::string& problem);
  // The exit status of a run whose steps went `ok`: 0, or 1 when a step failed or the trace could
  // not be written (said); the trace is flushed.
  int finish(bool ok);

 private:
  void prepareProcess();
  void backgroundOrForeground(bool background);

  Options options_;
  StartupHook hook_;
  std::ostream& messages_;
  std::set<std::string> told_;
  std::unique_ptr<DataFolder> data_;  // held while the session lives
  std::unique_ptr<TraceWriter> trace_;
  std::shared_ptr<engine::StandInHost> standIn_;
  std::string writable_;
  bool viewAttached_ = false;
  uint64_t framesRun_ = 0;
  ActivityOpener opener_;
};

// Reads the script named by the options ("-": the given input); UsageError when it cannot be read,
// is no regular file, or is longer than any script may be (an endless input is stopped there).
std::string readScript(const std::string& path, std::istream& standardInput);

// `kidsgame run`: parses the script, runs it (or the typical road) and returns the exit status.
int runCommand(const Options& options, StartupHook hook, Session::ActivityOpener opener,
               std::istream& standardInput, std::ostream& messages);

}  // namespace host
