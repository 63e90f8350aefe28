#pragma once
// The window `kidsgame play` shows the game in (built with SDL2 only). The frame is copied onto the
// window's own surface and only the parts the renderer redrew are sent to the display: a still
// screen sends nothing. SDL's video must be initialised before open().
#include <vector>

#include "engine/render_backend.h"
#include "engine/texture.h"

struct SDL_Window;

namespace host {

struct Window {
  SDL_Window* window = nullptr;
  bool repaintAll = true;  // the display lost what it showed (first show, exposed, resized)

  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool open(int w, int h);
  void show(const engine::Image& frame, const std::vector<engine::RenderBackend::Region>& redrawn);
};

}  // namespace host
