/*
 * Plays praise clips and finish bursts from tables. playPraise() takes its draw from the
 * platform's random source or from the global counter app_cnt, and praiseClip() turns that number
 * into a clip.
 */
#include "common/Effects.h"

#include "base/globals.h"
#include "common/Particles.h"
#include "common/Sounds.h"

namespace common {

namespace {
constexpr FinishParticle kTollivanFinishParticles[] = {
    {"okicon.plist", {392.0f, 512.0f}, 5.0f},
    {"effect_juqing01_star01.plist", {512.0f, 512.0f}, -1.0f},
    {"effect_juqing03_star01.plist", {377.0f, 427.0f}, 5.0f},
};
constexpr const char* kTollivanFinishSounds[] = {"Claping.mp3", "cheer.mp3"};
}  // namespace

const FinishBurst kTollivanFinishBurst{kTollivanFinishParticles, kTollivanFinishSounds};

const char* praiseClip(const PraiseTable& table, uint32_t draw) {
  if (table.clips.empty()) return nullptr;
  // The remainder keeps a draw inside the table: with 3 clips, draw 7 picks index 1. The empty
  // check above must stay first, since a remainder by zero is undefined.
  return table.clips[draw % table.clips.size()];
}

void playPraise(const PraiseTable& table) {
  uint32_t draw = 0;
  switch (table.draw) {
    case PraiseDraw::Random32:
      draw = engine::platformRandom32();
      break;
    case PraiseDraw::Counter:
      draw = uint32_t(app_cnt++);
      break;
  }
  if (const char* clip = praiseClip(table, draw)) playOnce(clip);
}

void playFinishBurst(engine::Node* layer, const FinishBurst& burst) {
  // A system that could not be spawned is passed over, and the rest of the burst still plays.
  for (const FinishParticle& p : burst.particles)
    if (engine::ParticleSystem* system = spawnParticle(layer, p.plist, p.at, 1.0f, p.z))
      if (!p.keepsListDuration) system->setDuration(p.duration);
  for (const char* file : burst.sounds) playOnce(file);
}

}  // namespace common
