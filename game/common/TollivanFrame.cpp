/*
 * Sets up a Tollivan scene from its opening row, then runs its lock release, path hint and finish
 * as one-shot timers. The hint's two points are members read when the timer fires, so the last
 * pair written is the one shown. The finish reads the burst stored by beginTollivan, which
 * therefore comes first.
 */
#include "common/TollivanFrame.h"

#include "base/globals.h"

#include "common/Actions.h"
#include "common/Sounds.h"

namespace common {

void TollivanFrame::beginTollivan(const Opening& opening) {
  frame_ = opening.frame;
  if (opening.nextLevel) next_ = {&Which_Level_Tollivan, *opening.nextLevel};
  touchRows_ = opening.rows;
  finishBurst_ = kTollivanFinishBurst;
  if (opening.preloadsPraise)
    preloadWithPraise(opening.preloads);
  else
    for (const char* clip : opening.preloads) engine::AudioEngine::preload(clip);
  beginActivity(opening.tag);
}

using engine::Vec2;

void TollivanFrame::touch_manage(float) { touchLock_ = TouchesFree; }
void TollivanFrame::callhandpointer(float) {
  hint_.show({0, HintKind::Drag, hintFrom_, hintTo_, handPointerTiming_});
}
void TollivanFrame::end_particle(float) {
  if (nextDrops_)
    topBar_.bringNextIn(nextDropTo_, 0.0f, nextDropSeconds_, true);
  else
    topBar_.showNext(nextPulseTo_, nextPulseSeconds_);
  playFinishBurst(this, finishBurst_);
}

// The sway's first move goes to where the hand stands, the second to the far point.
void TollivanFrame::swayHint(Vec2 from, Vec2 to, float showAfter) {
  // Both points are `from`, so the first 0.5 s move covers no distance; the hand then goes to
  // `to`, set as backTo below.
  HintRow sway{0, HintKind::Bob, from, from, {.move = 0.5f, .back = 0.5f, .showAfter = showAfter}};
  sway.backTo = to;
  hint_.show(sway);
}

void TollivanFrame::pathHintAfter(Vec2 from, Vec2 to, float delay) {
  hideHint();
  hintFrom_ = from;
  hintTo_ = to;
  handPointerAfter(delay);
}

void TollivanFrame::releaseHint(Vec2 from, Vec2 to, bool rearm, bool sway) {
  hideHint();
  hintFrom_ = from;
  hintTo_ = to;
  // The points are written even when nothing is armed, so a later handPointerAfter aims from this
  // release.
  if (sway)
    swayHint(from, to, rearm ? 0.5f : -1.0f);
  else if (rearm)
    handPointerAfter(0.5f);
}

// The state is back at its waiting value at once, while a lock already set holds for 0.6 s more.
void TollivanFrame::toolReturned(int* state, int waiting) {
  playOnce("return_tool.mp3");
  touchManageAfter(0.6f);
  *state = waiting;
}

void TollivanFrame::touchManageAfter(float delay) {
  scheduleOnce(ENGINE_SEL(TollivanFrame::touch_manage), delay);
}
void TollivanFrame::handPointerAfter(float delay) {
  scheduleOnce(ENGINE_SEL(TollivanFrame::callhandpointer), delay);
}
void TollivanFrame::endParticleAfter(float delay) {
  scheduleOnce(ENGINE_SEL(TollivanFrame::end_particle), delay);
}

}  // namespace common
