#pragma once
// Where two frames differ: the box of the pixels that are not the same (a name, a label).
#include <algorithm>
#include <string>

#include "engine/texture.h"

namespace enginetest {

struct PixelBox {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive
  bool any() const { return x1 >= 0; }
  int width() const { return x1 - x0 + 1; }
  int height() const { return y1 - y0 + 1; }
  bool meets(const PixelBox& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
  std::string text() const {
    auto at = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
    return at(x0, y0) + ".." + at(x1, y1);
  }
};

inline PixelBox changed(const engine::Image& a, const engine::Image& b) {
  PixelBox box;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (!std::equal(a.pixel(x, y), a.pixel(x, y) + 4, b.pixel(x, y))) {
        box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x), box.y1 = std::max(box.y1, y);
      }
  return box;
}

}  // namespace enginetest
