/*
 * Runs an interactive session in an SDL window, or the typical road without one when SDL2 is not
 * built in, no display is set, or SDL cannot start or open a window. In the window loop, InputPump
 * turns SDL events into queued touches and keys, Session::advance runs the game frames that take
 * them in, and the renderer's frame is then shown. Every path ends in Session::finish, which gives
 * the exit status.
 */
#include "play.h"

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "echo.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/render_backend.h"
#include "typical_road.h"
#include "window_sound.h"

#ifdef KIDSGAME_HAVE_SDL2
#include <SDL.h>

#include "window.h"
#endif

namespace host {

namespace {

// The writable directory of play sessions: kept, so that every play after the first is a later launch.
std::string defaultPlayDataDir() {
  // A variable set to the empty string counts as unset, here and for HOME. With neither, the
  // folder is relative to the current one.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kidsgame";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/kidsgame";
  return "kidsgame-data";
}

bool haveDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

int playHeadless(Session& session, const Options& options, std::ostream& messages) {
  messages << "kidsgame: playing the typical road headless; screenshots go to " << printable(options.shots) << "\n";
  session.launch();
  // Whether the road was completed decides the exit status, unlike in the window.
  return session.finish(playTypicalRoad(session, messages));
}

#ifdef KIDSGAME_HAVE_SDL2

// Turns window events into the game's input; false when the window was closed.
class InputPump {
 public:
  explicit InputPump(WindowSound& sound) : sound_(sound) {}
  // Empties the whole SDL queue in one call, so the frames that follow see all input waiting at
  // that moment. Closing the window returns at once and leaves later events unread.
  bool pump() {
    auto& dispatcher = engine::Director::instance().getEventDispatcher();
    for (SDL_Event e; SDL_PollEvent(&e);) {
      switch (e.type) {
        case SDL_QUIT: return false;
        case SDL_MOUSEBUTTONDOWN:
          // fingerDown_ keeps each touch in order: one BEGAN, then moves, then one ENDED. Motion
          // without the button held, and a release whose press was not seen, are dropped.
          if (e.button.button == SDL_BUTTON_LEFT && !fingerDown_) {
            fingerDown_ = true;
            dispatcher.queueTouch(engine::TouchPhase::BEGAN, 0, engine::Vec2(float(e.button.x), float(e.button.y)));
          }
          break;
        case SDL_MOUSEMOTION:
          if (fingerDown_) {
            dispatcher.queueTouch(engine::TouchPhase::MOVED, 0, engine::Vec2(float(e.motion.x), float(e.motion.y)));
          }
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT && fingerDown_) {
            fingerDown_ = false;
            dispatcher.queueTouch(engine::TouchPhase::ENDED, 0, engine::Vec2(float(e.button.x), float(e.button.y)));
          }
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          // Repeats are ignored, so holding Escape sends one press and, on release, one key up.
          if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) {
            dispatcher.queueKey(engine::KeyCode::BACK, e.type == SDL_KEYDOWN);
          }
          break;
        case SDL_WINDOWEVENT: windowEvent(e.window.event); break;
        default: break;
      }
    }
    return true;
  }
  bool minimised() const { return minimised_; }
  // Whether the window's picture was lost (uncovered, resized) since the last call.
  bool takeExposed() { return std::exchange(exposed_, false); }

 private:
  void windowEvent(Uint8 event) {
    if (event == SDL_WINDOWEVENT_EXPOSED || event == SDL_WINDOWEVENT_SIZE_CHANGED) exposed_ = true;
    // minimised_ makes background and foreground calls alternate: RESTORED and SHOWN may both
    // arrive for one return, and the second must do nothing. Sound is suspended before the game
    // goes to the background and restored after it is back.
    if (event == SDL_WINDOWEVENT_MINIMIZED && !minimised_) {
      minimised_ = true;
      sound_.suspend();
      engine::platform::enterBackground();
    } else if ((event == SDL_WINDOWEVENT_RESTORED || event == SDL_WINDOWEVENT_SHOWN) && minimised_) {
      minimised_ = false;
      engine::platform::enterForeground();
      sound_.restore();
    }
  }
  WindowSound& sound_;
  bool fingerDown_ = false;
  bool minimised_ = false;
  bool exposed_ = false;
};

// Frames are 1/60 s of simulated time each; the window paces them to real time, catching up a few
// frames at most after a stall rather than racing.
int playInWindow(Window& window, Session& session, WindowSound& sound) {
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  // Counter ticks per frame, rounded down: at 1,000,000,000 ticks a second this is 16,666,666.
  const Uint64 period = frequency / 60;
  Uint64 next = SDL_GetPerformanceCounter();
  InputPump input(sound);
  while (input.pump() && !session.ended()) {
    const Uint64 now = SDL_GetPerformanceCounter();
    if (input.minimised()) {
      // Moves the due time along with the clock, so no frames are owed when the window comes back.
      next = now;
      SDL_Delay(50);
      continue;
    }
    // The due time is otherwise at most one period ahead; without this reset the game would stand
    // still until the counter caught up.
    if (now + period < next) next = now;  // the counter jumped back
    int steps = 0;
    // Runs the frames that are due, four at most. After a stall of 100 ms, four steps cover about
    // 67 ms; the due time is still in the past, so the line after the loop moves it one period
    // past now and the rest is dropped.
    while (next <= now && steps < 4) {
      session.advance(1);
      next += period;
      ++steps;
    }
    if (next <= now) next = now + period;
    if (input.takeExposed()) window.repaintAll = true;
    // Nothing is shown when no frame ran and the window's picture is intact.
    if (auto* renderer = engine::Director::instance().getRenderBackend(); renderer && (steps > 0 || window.repaintAll))
      window.show(renderer->frame(), renderer->takeRedrawn());
    const Uint64 after = SDL_GetPerformanceCounter();
    // Multiplying before dividing keeps the milliseconds: 16,666,666 ticks at the rate above give
    // 16, while dividing first would give 0.
    if (next > after) SDL_Delay(Uint32((next - after) * 1000 / frequency));
  }
  return 0;
}

#endif  // KIDSGAME_HAVE_SDL2

}  // namespace

int playCommand(const Options& given, StartupHook hook, Session::ActivityOpener opener,
                std::ostream& messages) {
  Options options = given;
  // Filled in on the copy, because the session would take a missing folder as a request for a
  // fresh one.
  if (!options.data) options.data = defaultPlayDataDir();
  // Made once the session is, and ended after it, whose end stops every sound.
  std::optional<WindowSound> sound;
  // The progress folder and the trace are checked (and the folder held) before anything is said.
  Session session(options, hook, messages);
  session.setActivityOpener(std::move(opener));
#ifdef KIDSGAME_HAVE_SDL2
  if (!haveDisplay()) {
    messages << "kidsgame: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)\n";
    return playHeadless(session, options, messages);
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    messages << "kidsgame: cannot open the display: " << SDL_GetError() << "\n";
    return playHeadless(session, options, messages);
  }
  Window window;
  if (!window.open(options.frameWidth, options.frameHeight)) {
    messages << "kidsgame: cannot open a window: " << SDL_GetError() << "\n";
    return playHeadless(session, options, messages);
  }
  messages << "kidsgame: playing in a " << options.frameWidth << "x" << options.frameHeight << " window\n";
  // Sound and the attached view are set up before launch, since launch already runs the first
  // frame.
  sound.emplace(messages);
  session.setViewAttached(true);
  session.launch();
  // The loop returns 0 both when the window is closed and when the game ends, so only a failed
  // trace makes this status nonzero.
  return session.finish(playInWindow(window, session, *sound) == 0);
#else
  (void)haveDisplay;
  messages << "kidsgame: built without SDL2, so there is no window\n";
  return playHeadless(session, options, messages);
#endif
}

}  // namespace host
