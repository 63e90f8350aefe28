/*
 * Plays files through the audio engine, once or as a loop whose id is kept for pausing, resuming
 * and stopping it.
 */
#include "common/Sounds.h"

#include "engine/engine.h"

namespace common {

void playOnce(const std::string& file) { engine::AudioEngine::play2d(file, false, 1.0f); }

void playOnce(std::initializer_list<const char*> files) {
  for (const char* f : files) playOnce(f);
}

void LoopSound::start(const char* file, bool paused) {
  if (live_) stop();
  id_ = engine::AudioEngine::play2d(file, true, 1.0f);
  live_ = true;
  if (paused) engine::AudioEngine::pause(id_);
}
void LoopSound::resume() const { engine::AudioEngine::resume(id_); }
void LoopSound::pause() const { engine::AudioEngine::pause(id_); }
void LoopSound::stop() {
  engine::AudioEngine::stop(id_);
  // id_ keeps the ended loop's number; only live_ tells that it is over.
  live_ = false;
}

}  // namespace common
