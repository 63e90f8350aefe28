#pragma once
// An activity that carries its world's scene frame in its own layer (the School, Home, Tollivan
// and Rumplebee worlds): the frame row of its world, the top bar and its touch row, the icon-ad
// corner, the go-home rule of the back key, the banner squeeze, and the praise voice under its two
// scheduled names. The worlds' frames build on it (SchoolFrame, TollivanFrame, RumplebeeStory).
#include <span>

#include "common/ActivityLayer.h"
#include "common/Effects.h"
#include "common/SceneFrame.h"

namespace common {

class FramedActivity : public ActivityLayer {
 public:
  // ---- scheduled members of the frame (the trace names them) ----
  // Plays one praise clip of the frame's table.
  void rendomsound(float);
  // The same praise voice, under the name the Tollivan scenes, the Home bathroom and the
  // bread-and-jam scenes schedule it by.
  void appreciate_sound(float);

  const FrameRow& frame() const { return frame_; }
  const TopBar& topBar() const { return topBar_; }

  void praiseAfter(float delay) override;
  void appreciateAfter(float delay);

 protected:
  FramedActivity() = default;

  // A phase's step written after `delay` by an action on this layer, so two writes falling due in
  // one frame land in the order they were started (the later value stands).
  void writeLater(int* state, int value, float delay);
  // A sound played once after `delay` by an action on this layer.
  void playLater(const char* file, float delay);
  // The scene's preloads: the frame's praise clips, then the scene's own list.
  void preloadWithPraise(std::span<const char* const> clips) const;

  // The start every activity's init() makes: the reward listener removed, the banner squeeze, the
  // tag.
  void beginActivity(int tag);
  void buildTopBar() { topBar_.build(this, frame_.topBar); }
  void placeIconAdCorner() { common::placeIconAdCorner(this, frame_.iconAd); }

  // The top-bar row of touch-began (home, More Games, Next in the frame's order).
  void touchTopBar(engine::Vec2 point);
  // The back key: the go-home rule at the frame's key z.
  void keyReleased() override;
  bool swallowsTouches() const override { return frame_.swallowsTouches; }

  FrameRow frame_ = frames::kSchool;
  TopBar topBar_;
};

}  // namespace common
