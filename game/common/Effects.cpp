#include "common/Effects.h"

namespace common {

const char* const kPraiseClips[8] = {
    "amezing123k.mp3", "awesome123k.mp3", "beautyful123k.mp3", "wonderful123k.mp3",
    "fantastic123k.mp3", "great123k.mp3", "perfect123k.mp3", "well_done123k.mp3",
};

const char* praiseClip(uint32_t random) { return kPraiseClips[random & 7u]; }

void playPraise() { playOnce(praiseClip(static_cast<uint32_t>(engine::platformRand()))); }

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

void playOnce(const std::string& file) { engine::AudioEngine::play2d(file, false, 1.0f); }

void playOnce(std::initializer_list<const char*> files) {
  for (const char* f : files) playOnce(f);
}

}  // namespace common
