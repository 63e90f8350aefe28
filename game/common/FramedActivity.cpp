#include "common/FramedActivity.h"

#include "bridges/Velmora.h"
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

}  // namespace common
