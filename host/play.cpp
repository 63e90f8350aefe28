#include "play.h"

#include <cstdlib>
#include <ostream>

#include "echo.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/render_backend.h"
#include "typical_road.h"
#include "window_sound.h"

#ifdef KIDSGAME_HAVE_SDL2
#include <SDL.h>
#endif

namespace host {

namespace {

// The writable directory of play sessions: kept, so that every play after the first is a later launch.
std::string defaultPlayDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kidsgame";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/kidsgame";
  return "kidsgame-data";
}

bool haveDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

int playHeadless(const Options& options, StartupHook hook, Session::ActivityOpener opener,
                 std::ostream& messages) {
  messages << "kidsgame: playing the typical road headless; screenshots go to " << printable(options.shots) << "\n";
  Session session(options, hook, messages);
  session.setActivityOpener(std::move(opener));
  session.launch();
  return session.finish(playTypicalRoad(session, messages));
}

#ifdef KIDSGAME_HAVE_SDL2

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureW = 0, textureH = 0;

  ~Window() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    // No SDL_Quit: it unloads the display libraries it opened, and the process ends right after.
  }

  bool open(int w, int h) {
    window = SDL_CreateWindow("kidsgame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_SHOWN);
    if (!window) return false;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer != nullptr;
  }

  void show(const engine::Image& frame) {
    if (frame.empty()) return;
    if (!texture || textureW != frame.width || textureH != frame.height) {
      if (texture) SDL_DestroyTexture(texture);
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                  frame.width, frame.height);
      textureW = frame.width;
      textureH = frame.height;
      if (!texture) return;
    }
    SDL_UpdateTexture(texture, nullptr, frame.rgba.data(), frame.width * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
};

// Turns window events into the game's input; false when the window was closed.
class InputPump {
 public:
  explicit InputPump(WindowSound& sound) : sound_(sound) {}
  bool pump() {
    auto& dispatcher = engine::Director::instance().getEventDispatcher();
    for (SDL_Event e; SDL_PollEvent(&e);) {
      switch (e.type) {
        case SDL_QUIT: return false;
        case SDL_MOUSEBUTTONDOWN:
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

 private:
  void windowEvent(Uint8 event) {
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
};

// Frames are 1/60 s of simulated time each; the window paces them to real time, catching up a few
// frames at most after a stall rather than racing.
int playInWindow(Window& window, Session& session, WindowSound& sound) {
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 period = frequency / 60;
  Uint64 next = SDL_GetPerformanceCounter();
  InputPump input(sound);
  while (input.pump() && !session.ended()) {
    const Uint64 now = SDL_GetPerformanceCounter();
    if (input.minimised()) {
      next = now;
      SDL_Delay(50);
      continue;
    }
    if (now + period < next) next = now;  // the counter jumped back
    int steps = 0;
    while (next <= now && steps < 4) {
      session.advance(1);
      next += period;
      ++steps;
    }
    if (next <= now) next = now + period;
    if (steps > 0) {
      if (const auto* renderer = engine::Director::instance().getRenderBackend()) window.show(renderer->frame());
    }
    const Uint64 after = SDL_GetPerformanceCounter();
    if (next > after) SDL_Delay(Uint32((next - after) * 1000 / frequency));
  }
  return 0;
}

#endif  // KIDSGAME_HAVE_SDL2

}  // namespace

int playCommand(const Options& given, StartupHook hook, Session::ActivityOpener opener,
                std::ostream& messages) {
  Options options = given;
  if (!options.data) options.data = defaultPlayDataDir();
#ifdef KIDSGAME_HAVE_SDL2
  if (!haveDisplay()) {
    messages << "kidsgame: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)\n";
    return playHeadless(options, hook, std::move(opener), messages);
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    messages << "kidsgame: cannot open the display: " << SDL_GetError() << "\n";
    return playHeadless(options, hook, std::move(opener), messages);
  }
  Window window;
  if (!window.open(options.frameWidth, options.frameHeight)) {
    messages << "kidsgame: cannot open a window: " << SDL_GetError() << "\n";
    return playHeadless(options, hook, std::move(opener), messages);
  }
  WindowSound sound(messages);  // outlives the session, whose end stops every sound
  Session session(options, hook, messages);
  session.setActivityOpener(std::move(opener));
  session.setViewAttached(true);
  session.launch();
  return session.finish(playInWindow(window, session, sound) == 0);
#else
  (void)haveDisplay;
  messages << "kidsgame: built without SDL2, so there is no window\n";
  return playHeadless(options, hook, std::move(opener), messages);
#endif
}

}  // namespace host
