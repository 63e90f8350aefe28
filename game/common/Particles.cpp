/*
 * Creates particle systems for two uses: a fresh one spawned for each effect, or one kept stopped
 * and restarted by burstAt() wherever it is needed.
 */
#include "common/Particles.h"

namespace common {

engine::ParticleSystem* spawnParticle(engine::Node* parent, const std::string& plist,
                                      engine::Vec2 at, float scale, int z) {
  auto* particle = engine::ParticleSystem::create(plist);
  if (!particle) {
    engine::log("particle list could not be read: %s", plist.c_str());
    return nullptr;
  }
  particle->setPosition(at);
  particle->setScale(scale);
  particle->setVisible(true);
  parent->addChild(particle, z);
  return particle;
}

engine::ParticleSystem* addStoppedParticle(engine::Node* parent, const std::string& plist, int z) {
  engine::ParticleSystem* particle = engine::ParticleSystem::create(plist);
  // Unlike spawnParticle(), this fails without a log line; burstAt() accepts the null.
  if (particle == nullptr) return nullptr;
  particle->setPosition(2000.0f, 2000.0f);
  parent->addChild(particle, z);
  particle->stopSystem();
  return particle;
}

void burstAt(engine::ParticleSystem* particle, engine::Vec2 at) {
  if (particle == nullptr) return;
  // Restart and move happen in one call, so the burst does not play at the parking place.
  particle->resetSystem();
  particle->setPosition(at);
}

}  // namespace common
