// The process's peak memory after playing every world as the window plays it: one session, the
// view attached (every frame drawn), each world's road from launch in turn. Where there is a display
// (and SDL), the frames also go to a real window as `kidsgame play` shows them; else it stays
// headless. Reports the peak resident size and the simulated seconds played.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_main.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/render_backend.h"
#include "runner.h"
#include "shell/ActivityRoutes.h"

#ifdef KIDSGAME_HAVE_SDL2
#include <SDL.h>

#include "window.h"
#endif

namespace {

namespace fs = std::filesystem;

struct Road {
  std::string name;
  std::vector<host::Command> commands;
};

std::vector<Road> readRoads() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(KIDSGAME_ROADS))
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<Road> roads;
  std::istringstream noInput;
  for (const fs::path& file : files) {
    const std::string name = file.string();
    roads.push_back({file.stem().string(), host::parseScript(host::readScript(name, noInput), name)});
  }
  return roads;
}

double peakResidentMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The window the frames are shown in, where one opens; without one, showing does nothing.
class Display {
 public:
  Display(int width, int height) {
#ifdef KIDSGAME_HAVE_SDL2
    const char* x = std::getenv("DISPLAY");
    if (!x || !*x || SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return;
    auto window = std::make_unique<host::Window>();
    if (window->open(width, height)) window_ = std::move(window);
#else
    (void)width, (void)height;
#endif
  }

#ifdef KIDSGAME_HAVE_SDL2
  bool open() const { return window_ != nullptr; }
#else
  bool open() const { return false; }
#endif

  void show() {
#ifdef KIDSGAME_HAVE_SDL2
    if (!window_) return;
    // Events are drained as the window's loop would; none is meant for the game here.
    for (SDL_Event e; SDL_PollEvent(&e);)
      if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                        e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
        window_->repaintAll = true;
    if (auto* renderer = engine::Director::instance().getRenderBackend())
      window_->show(renderer->frame(), renderer->takeRedrawn());
#endif
  }

 private:
#ifdef KIDSGAME_HAVE_SDL2
  std::unique_ptr<host::Window> window_;
#endif
};

// Runs the road a command at a time, showing what each drew (a long wait sends its redrawn parts
// once, at its end: what the window holds does not grow with how often it is sent); an empty string
// when it played to its end, else why not.
std::string playRoad(host::Session& session, const Road& road, Display& display) {
  for (const host::Command& c : road.commands) {
    if (session.ended()) return road.name + ": the game ended before line " + std::to_string(c.line);
    if (!session.execute(c)) return road.name + ": line " + std::to_string(c.line) + " failed in " + session.sceneOrNone();
    display.show();
  }
  return "";
}

// Each road was written for a first launch (as `kidsgame run` plays it with a fresh --data): the
// progress the road before saved would bring the rating prompt and skip the first-launch setup.
void relaunchAfresh(host::Session& session) {
  for (const auto& entry : fs::directory_iterator(session.writableDir())) fs::remove_all(entry.path());
  session.relaunch();
}

void BM_WindowMemory(benchmark::State& state) {
  std::vector<Road> roads;
  try {
    roads = readRoads();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  if (roads.empty()) {
    state.SkipWithError("no roads in " KIDSGAME_ROADS);
    return;
  }
  host::Options options;  // the roads' own answers, as `kidsgame run` gives them; no trace
  const fs::path shots = fs::temp_directory_path() / ("kidsgame-window-memory-" + std::to_string(getpid()));
  options.shots = shots.string();
  Display display(options.frameWidth, options.frameHeight);
  double simulatedSeconds = 0;
  for (auto _ : state) {
    std::ostringstream messages;
    host::Session session(options, &engine::applicationMain, messages);
    session.setActivityOpener(&routes::openWorldLevel);
    session.setViewAttached(true);
    session.launch();
    for (size_t i = 0; i < roads.size(); ++i) {
      if (i > 0) relaunchAfresh(session);
      if (const std::string fault = playRoad(session, roads[i], display); !fault.empty()) {
        state.SkipWithError((fault + "\n" + messages.str()).c_str());
        break;
      }
    }
    simulatedSeconds += double(session.framesRun()) / 60.0;
  }
  std::error_code ec;
  fs::remove_all(shots, ec);
  state.counters["peak_rss_mb"] = peakResidentMb();
  state.counters["simulated_s"] = simulatedSeconds;
  state.counters["window"] = display.open() ? 1 : 0;
  state.SetLabel(display.open() ? "in a window" : "headless, view attached");
}

BENCHMARK(BM_WindowMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

KIDSGAME_BENCHMARK_MAIN();
