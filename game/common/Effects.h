#pragma once
// Step sparkles, bursts and the praise voice.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace common {

constexpr int kSparkleZ = 5000;

// One row of a scene's effect table (Etc_Method): for the step number, an optional particle at a
// point, sounds played at once in order, the praise voice after 0.25 s, and the tool sounds after
// their delays (0: none).
struct EffectRow {
  int step;
  const char* particle = nullptr;
  engine::Vec2 at{};
  std::vector<const char*> sounds{};
  bool praise = true;
  float toolBack = 0.0f;  // ToolBack_Sound delay
  float toolCome = 0.0f;  // ToolCome_Sound delay
  float scale = 1.0f;
};

// The eight praise clips, indexed by the low three bits of a platform random number.
extern const char* const kPraiseClips[8];
const char* praiseClip(uint32_t random);
void playPraise();  // one clip at random (platform generator), once at volume 1

// A new particle system at a point, visible, added to parent at z. Null (logged) when the list
// cannot be read.
engine::ParticleSystem* spawnParticle(engine::Node* parent, const std::string& plist,
                                      engine::Vec2 at, float scale = 1.0f, int z = kSparkleZ);

// Plays each file once at volume 1, in order.
void playOnce(std::initializer_list<const char*> files);
void playOnce(const std::string& file);

}  // namespace common
