/*
 * Opens a School scene in two halves: beginSchool stores the scene's tables before beginActivity
 * runs and then preloads its clips, while openScene makes the hit sprites before bindTools, where
 * a scene hands them to its tools.
 */
#include "school/SchoolActivity.h"

#include "base/globals.h"

namespace school {

void SchoolActivity::beginSchool(const Opening& opening) {
  frame_ = opening.frame;
  if (opening.nextLevel) next_ = {&Which_Level_School, *opening.nextLevel};
  hintRows_ = opening.hints;
  effectRows_ = opening.effects;
  touchRows_ = opening.rows;
  praisingGroups_ = opening.praising;
  beginActivity(opening.tag);
  for (const char* clip : opening.preloads) engine::AudioEngine::preload(clip);
}

void SchoolActivity::openScene(const common::HintStyle& hint) {
  buildHitSprites();
  hint_.build(this, hint);
  bindTools();
  scheduleOpening();
  listenToTouchesAndKeys();
}

}  // namespace school
