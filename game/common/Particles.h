#pragma once
// Particle systems spawned at a point, or parked stopped and burst where needed.
#include <string>

#include "engine/engine.h"

namespace common {

constexpr int kSparkleZ = 5000;

// A new particle system at a point, visible, added to parent at z. Null (logged) when the list
// cannot be read.
engine::ParticleSystem* spawnParticle(engine::Node* parent, const std::string& plist,
                                      engine::Vec2 at, float scale = 1.0f, int z = kSparkleZ);
// A particle system from the list, stopped, parked at (2000, 2000); null when it cannot be used.
engine::ParticleSystem* addStoppedParticle(engine::Node* parent, const std::string& plist, int z);
// Starts the particle again at a point; nothing for a missing one.
void burstAt(engine::ParticleSystem* particle, engine::Vec2 at);

}  // namespace common
