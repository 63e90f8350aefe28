// The installed FontMetrics: FreeType unless a test installs its own, so labels lay out the same
// with and without a window.
#include "engine/label.h"
#include "text/fonts.h"

namespace engine {
namespace {
std::shared_ptr<FontMetrics>& installed() {
  static std::shared_ptr<FontMetrics> metrics;
  return metrics;
}
}  // namespace

void setFontMetrics(std::shared_ptr<FontMetrics> metrics) { installed() = std::move(metrics); }

FontMetrics& fontMetrics() {
  if (installed()) return *installed();
  return text::freeType();
}

}  // namespace engine
