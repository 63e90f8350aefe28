// Frames drawn by region, as the window draws them, against the same frames drawn whole: over the
// bus and the canteen as a child plays them (tools moving, dust fading, particles, transitions).
#include <gtest/gtest.h>

#include <string>

#include "game/school/BusStages.h"
#include "game/school/CanteenStages.h"
#include "render/software_renderer.h"

namespace {

using engine::Image;
using engine::RenderBackend;
using engine::Vec2;

// The window's renderer, checked: every few frames the frame it brought up to date by region is
// compared with the scene drawn whole.
class CheckedRenderer final : public RenderBackend {
 public:
  explicit CheckedRenderer(int every) : every_(every) {}

  void drawFrame() override {
    inner_.drawFrame();
    for (const Region& r : inner_.takeRedrawn())
      partial_ += r.width < inner_.frame().width || r.height < inner_.frame().height;
    if (++frames_ % every_ == 0) compare();
  }
  void drawWholeFrame() override { inner_.drawWholeFrame(); }
  std::vector<Region> takeRedrawn() override { return inner_.takeRedrawn(); }
  void drawInto(engine::RenderTexture& target, engine::Node& node) override { inner_.drawInto(target, node); }
  void finishDrawing(const engine::RenderTexture& target) override { inner_.finishDrawing(target); }
  void clear(engine::RenderTexture& target, const engine::Color4F& color) override { inner_.clear(target, color); }
  const Image& frame() const override { return inner_.frame(); }

  // Compares now, naming the moment on a difference.
  void compare(const std::string& moment = "") {
    auto& director = engine::Director::instance();
    if (director.isInTransition()) {
      // A transition draws whole frames by itself: the next frame after it must still be right.
      return;
    }
    inner_.drawScene(director.getRunningScene(), whole_);
    ++compared_;
    const Image& byRegion = inner_.frame();
    ASSERT_EQ(byRegion.rgba.size(), whole_.rgba.size());
    if (byRegion.rgba == whole_.rgba) return;
    size_t at = 0;
    while (byRegion.rgba[at] == whole_.rgba[at]) ++at;
    const int x = int(at / 4) % byRegion.width, y = int(at / 4) / byRegion.width;
    ADD_FAILURE() << "frame " << frames_ << (moment.empty() ? "" : " (" + moment + ")")
                  << ": drawn by region differs from whole at pixel " << x << "," << y;
  }
  int compared() const { return compared_; }
  int partial() const { return partial_; }

 private:
  engine::render::SoftwareRenderer inner_;
  Image whole_;
  int every_;
  int frames_ = 0, compared_ = 0, partial_ = 0;
};

// Attaches a checked renderer for the life of a test, at a frame size the design stretches over.
struct CheckedView {
  CheckedRenderer renderer;
  CheckedView(float frameWidth, float frameHeight, int every) : renderer(every) {
    auto& director = engine::Director::instance();
    director.setFrameSize(frameWidth, frameHeight);
    director.setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::EXACT_FIT);
    director.setRenderBackend(&renderer);
    director.setViewAttached(true);
  }
  ~CheckedView() {
    engine::Director::instance().setViewAttached(false);
    engine::Director::instance().setRenderBackend(nullptr);
  }
};

using RegionDrawingBus = bustest::BusTest;

TEST_F(RegionDrawingBus, FramesEqualWholeFramesWhileToolsMoveAndFoamGrowsAndFades) {
  CheckedView view(1024, 768, 9);  // the design's own size: the unscaled fast paths
  open();
  view.renderer.compare("opened");
  pourSoap();
  dipSponge();
  foam();
  rinse();
  window();  // the pane flies in, the broken glass fades
  tyre();
  view.renderer.compare("tyre pumped");
  EXPECT_GT(view.renderer.compared(), 40);
  EXPECT_GT(view.renderer.partial(), 40);  // most frames were drawn in part
}

using RegionDrawingCanteen = canteentest::CanteenTest;

TEST_F(RegionDrawingCanteen, FramesEqualWholeFramesThroughParticlesMoppingAndTransitions) {
  CheckedView view(800, 600, 5);  // the design stretched: the scaled paths
  playToMopping();                // the detergent pours in a spray of particles
  takeMop();
  for (int k = 0; k < 3; ++k) mopAt(Canteen_View::kFloorDustAt[k], 40);  // the dust fades
  view.renderer.compare("mopping");
  d.touchEnded({500, 500});
  auto& director = engine::Director::instance();
  for (engine::Transition t : {engine::Transition::crossFade(0.3f), engine::Transition::fadeDown(0.3f),
                               engine::Transition::fade(0.3f)}) {
    director.replaceScene(Canteen_View::createScene(), t);
    d.seconds(0.5f);
    view.renderer.compare(std::string("after ") + t.name());
  }
  EXPECT_GT(view.renderer.compared(), 40);
  EXPECT_GT(view.renderer.partial(), 40);
}

}  // namespace
