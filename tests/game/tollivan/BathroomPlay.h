#pragma once
// Plays the Tollivan bathroom as a child would, area by area, through the engine's test driver.
// Each stage starts where the one before left the scene and returns once its own lock has cleared.
// Free of the test framework, so the benchmark plays to its stage with it too.
#include <initializer_list>
#include <string>

#include "engine/engine.h"
#include "engine/testing.h"
#include "tollivan/bath_room_cleaning.h"

namespace bathtest {

using engine::Vec2;
using B = bath_room_cleaning;

// Where the tools wait on the plate when their step comes.
constexpr Vec2 kLiquidThumb{911.32f, 157.20f};
constexpr Vec2 kBrushThumb{907.72f, 96.00f};
constexpr Vec2 kTubeThumb{848.23f, 73.20f};
constexpr Vec2 kNewPlug{865.35f, 75.60f};
constexpr Vec2 kPipeThumb{848.23f, 73.20f};
constexpr Vec2 kSpongeThumb{859.94f, 86.40f};
constexpr Vec2 kRemoverThumb{861.75f, 70.80f};
constexpr Vec2 kOilThumb{858.14f, 140.40f};
constexpr Vec2 kSweeperThumb{876.17f, 73.20f};
constexpr Vec2 kFloorLiquidThumb{861.75f, 157.20f};
constexpr Vec2 kMopThumb{865.35f, 86.40f};
constexpr Vec2 kShowerAt{700.0f, 300.0f};  // the shower's tip is over the tub from here
constexpr Vec2 kPipeSpot{865.35f, 367.20f};

class BathroomPlay {
 public:
  explicit BathroomPlay(engine::testing::Driver& d) : d(d) {}

  void open() {
    engine::Director::instance().runWithScene(B::createScene());
    d.frames(1);
  }
  B* view() const { return dynamic_cast<B*>(d.layer()); }
  Vec2 centre(const std::string& image) const { return d.worldCenter(d.findByImage(image)); }

  void tapAndWait(Vec2 at, float seconds) {
    d.tap(at);
    d.seconds(seconds);
  }
  void dragTo(Vec2 from, Vec2 to) {
    d.touchBegan(from);
    d.touchMoved(to);
    d.touchEnded(to);
  }
  void dragAndWait(Vec2 from, Vec2 to, float seconds) {
    dragTo(from, to);
    d.seconds(seconds);
  }
  // `moves` moves of the held touch over p, a unit left and right by turns.
  void rubAt(Vec2 p, int moves) {
    for (int i = 0; i < moves; ++i) d.touchMoved(p + Vec2(i % 2 ? 1.0f : -1.0f, 0));
  }
  // A held tool rubbed over each point until it comes clean, in one touch.
  void rubEach(Vec2 tool, std::initializer_list<Vec2> points, int moves, float wait) {
    d.touchBegan(tool);
    for (Vec2 p : points) rubAt(p, moves);
    d.touchEnded(points.end()[-1]);
    d.seconds(wait);
  }

  // ---- the areas ----
  void shelf() {
    for (int i = 0; i < 7; ++i) dragAndWait(B::kFloorThingAt[i], B::kShelfAt[i], 1.1f);
    d.seconds(0.6f);  // the closing's lock
  }
  void openTub() {
    tapAndWait(B::kRoomTubAt, 1.3f);
    tapAndWait(B::kOldPlugAt, 0.1f);
    for (int i = 1; i <= 4; ++i)
      tapAndWait(centre("grrm_" + std::to_string(i) + ".png"), i < 4 ? 0.5f : 2.2f);
  }
  void pourTubLiquid(int last = 3) {
    for (int i = 0; i < last; ++i)
      dragAndWait(kLiquidThumb, B::kTubPatchAt[i], i < 2 ? 3.5f : 6.2f);
  }
  void scrubTub() {
    rubEach(kBrushThumb,
            {B::kTubPatchAt[0] - B::kBrushTip, B::kTubPatchAt[1] - B::kBrushTip,
             B::kTubPatchAt[2] - B::kBrushTip},
            245, 4.2f);
  }
  void fillCracks() {
    dragAndWait(kTubeThumb, B::kCrackAt[0] - B::kTubeTip, 2.2f);
    dragAndWait(kTubeThumb, B::kCrackAt[1] - B::kTubeTip, 6.2f);
  }
  void seatPlug() { dragAndWait(kNewPlug, B::kDrainPoints[0], 2.2f); }
  void fillTub() {
    d.touchBegan(kPipeThumb);
    rubAt(kShowerAt, 91);
    d.touchEnded(kShowerAt);
    d.seconds(4.1f);
  }
  void tub() {
    openTub();
    pourTubLiquid();
    scrubTub();
    fillCracks();
    seatPlug();
    fillTub();
  }
  void openFilter() {
    tapAndWait(B::kDirtyBasinAt, 1.3f);
    tapAndWait(B::kFilterDirtAt, 2.8f);
  }
  void sponge() {
    rubEach(kSpongeThumb, {B::kFilterPatchAt[0], B::kFilterPatchAt[1], B::kFilterPatchAt[2]}, 245,
            4.2f);
  }
  void holes() {
    rubEach(kRemoverThumb,
            {B::kFilterHoleAt[0] - B::kRemoverTip, B::kFilterHoleAt[1] - B::kRemoverTip,
             B::kFilterHoleAt[2] - B::kRemoverTip, B::kFilterHoleAt[3] - B::kRemoverTip},
            245, 4.2f);
  }
  void oil() {
    tapAndWait(B::kHandleAt, 2.2f);
    dragAndWait(kOilThumb, B::kTapBodyAt, 7.7f);
    tapAndWait(B::kHandleOffAt, 2.4f);
  }
  void pourTapLiquid(int last = 4) {
    for (int i = 0; i < last; ++i)
      dragAndWait(kLiquidThumb, B::kBasinSpotAt[i], i < 3 ? 3.5f : 6.2f);
  }
  void scrubBasin() {
    rubEach(kBrushThumb,
            {B::kBasinSpotAt[0] - B::kBrushTip, B::kBasinSpotAt[1] - B::kBrushTip,
             B::kBasinSpotAt[2] - B::kBrushTip, B::kBasinSpotAt[3] - B::kBrushTip},
            245, 7.7f);
  }
  void basinAndTap() {
    openFilter();
    sponge();
    holes();
    oil();
    pourTapLiquid();
    scrubBasin();
  }
  void sweep() { rubEach(kSweeperThumb, {B::kPuddleAt[0], B::kPuddleAt[1]}, 105, 4.2f); }
  // The floor liquid's tip stands 90 above the finger: the finger goes just below the spot.
  Vec2 floorPour(int i) const { return B::kFloorSpotAt[i] + Vec2(40.0f, -35.0f); }
  void pourFloorLiquid(int last = 2) {
    for (int i = 0; i < last; ++i) dragAndWait(kFloorLiquidThumb, floorPour(i), i < 1 ? 5.2f : 7.7f);
  }
  void mopFloor(float wait = 2.6f) {
    rubEach(kMopThumb, {B::kFloorSpotAt[0] - B::kMopTip, B::kFloorSpotAt[1] - B::kMopTip}, 245,
            wait);
  }
  void floor() {
    sweep();
    pourFloorLiquid();
    mopFloor();
  }
 private:
  engine::testing::Driver& d;
};

}  // namespace bathtest
