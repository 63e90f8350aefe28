#include "window.h"

#include <SDL.h>

#include <cstdint>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// The desktop's session bus library, reached through SDL's video, keeps allocations for the
// process's life. Here, so that every program that opens the window has it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace host {

Window::~Window() {
  if (window) SDL_DestroyWindow(window);
  // No SDL_Quit: it unloads the display libraries it opened, and the process ends right after.
}

bool Window::open(int w, int h) {
  // X11's own framebuffer, which sends the display only the rectangles updated: SDL's default
  // puts a GL renderer behind the window surface, which without a GPU repaints the whole window
  // in software on every update. (Other drivers may have no framebuffer of their own.)
  if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::string(driver) == "x11")
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  window = SDL_CreateWindow("kidsgame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                            SDL_WINDOW_SHOWN);
  return window && SDL_GetWindowSurface(window);
}

void Window::show(const engine::Image& frame, const std::vector<engine::RenderBackend::Region>& redrawn) {
  SDL_Surface* target = SDL_GetWindowSurface(window);  // a new one after a resize
  if (frame.empty() || !target || (redrawn.empty() && !repaintAll)) return;
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(frame.rgba.data()), frame.width,
                                                           frame.height, 32, frame.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!source) return;
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  if (target->w != frame.width || target->h != frame.height) {
    SDL_BlitScaled(source, nullptr, target, nullptr);
    SDL_UpdateWindowSurface(window);
  } else {
    std::vector<SDL_Rect> rects;
    if (repaintAll) rects.push_back(SDL_Rect{0, 0, frame.width, frame.height});
    for (const auto& r : redrawn)
      if (!repaintAll) rects.push_back(SDL_Rect{r.x, r.y, r.width, r.height});
    for (SDL_Rect r : rects) SDL_BlitSurface(source, &r, target, &r);
    SDL_UpdateWindowSurfaceRects(window, rects.data(), int(rects.size()));
  }
  repaintAll = false;
  SDL_FreeSurface(source);
}

}  // namespace host
