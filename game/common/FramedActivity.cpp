/*
 * Gives framed scenes their shared start, top-bar touch, back key, praise voice and delayed writes
 * and sounds, driven by the frame row in frame_. Both praise names draw from the same table, and
 * the delays run as schedules or actions on this layer.
 */
#include "common/FramedActivity.h"

#include "bridges/Velmora.h"
#include "common/Actions.h"
#include "common/Sounds.h"

namespace common {

using engine::Vec2;

void FramedActivity::rendomsound(float) { playPraise(frame_.praise); }
void FramedActivity::appreciate_sound(float) { playPraise(frame_.praise); }

void FramedActivity::beginActivity(int tag) {
  Velmora::removeVelmoraRewardListener();
  startBannerSqueeze(this);
  setTag(tag);
}

void FramedActivity::touchTopBar(Vec2 point) { topBar_.touch(this, point, frame_, next_); }

void FramedActivity::keyReleased() {
  openGoHome(this, frame_.goHome.keyPopUpZ, frame_.goHome.pausesDirector);
}

void FramedActivity::praiseAfter(float delay) {
  scheduleOnce(ENGINE_SEL(FramedActivity::rendomsound), delay);
}
void FramedActivity::appreciateAfter(float delay) {
  scheduleOnce(ENGINE_SEL(FramedActivity::appreciate_sound), delay);
}


void FramedActivity::writeLater(int* state, int value, float delay) {
  // The pointer is kept until the delay has run, so the state must live that long, as a member of
  // this layer does.
  runAction(delayed(delay, engine::actions::call([state, value] { *state = value; })));
}

void FramedActivity::playLater(const char* file, float delay) {
  runAction(delayed(delay, engine::actions::call([file] { playOnce(file); })));
}

void FramedActivity::preloadWithPraise(std::span<const char* const> clips) const {
  // A null entry stands for a silent draw, so there is nothing to load for it.
  for (const char* clip : frame_.praise.clips)
    if (clip) engine::AudioEngine::preload(clip);
  for (const char* clip : clips) engine::AudioEngine::preload(clip);
}

}  // namespace common
