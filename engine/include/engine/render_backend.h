#pragma once
// The seam between the scene graph and drawing. The software renderer implements it; headless runs
// may have none, in which case nothing is drawn and render textures stay blank.
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/texture.h"

namespace engine {

class Node;
class Scene;
class RenderTexture;

// The largest frame side the renderer draws, in pixels; the host refuses larger windows.
constexpr int kMaxFrameSide = 8192;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Brings the frame buffer up to date with the running scene (and a transition's other scene),
  // redrawing only the parts that changed since the last frame.
  virtual void drawFrame() = 0;
  // Draws every pixel of the frame afresh (screenshots).
  virtual void drawWholeFrame() = 0;
  // A box of frame pixels, rows counted from the top.
  struct Region {
    int x = 0, y = 0, width = 0, height = 0;
  };
  // The parts of the frame drawn since the last call, for a window that presents only those;
  // empty when the picture stands as it was.
  virtual std::vector<Region> takeRedrawn() = 0;
  // Draws `node` (with its children) by its own transform, not its parents', into the render texture's
  // pixels: as it stands now, though the pixels may be drawn later, by finishDrawing at the latest.
  virtual void drawInto(RenderTexture& target, Node& node) = 0;
  // Draws what was visited into the target and not drawn yet: after it, its pixels are whole.
  virtual void finishDrawing(const RenderTexture& target) = 0;
  virtual void clear(RenderTexture& target, const Color4F& color) = 0;
  // The last drawn frame, row 0 at the top, at the frame size.
  virtual const Image& frame() const = 0;
};

// The renderer linked into the engine (the software rasteriser), or null if none is built in.
RenderBackend* defaultRenderBackend();

// Draws the whole current frame with the director's renderer (the default one when none is
// installed) and writes it to `path` as PNG. Returns false (and logs) when nothing can be drawn or written.
bool saveScreenshot(const std::string& path);

}  // namespace engine
