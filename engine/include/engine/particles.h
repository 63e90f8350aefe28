#pragma once
// Particle systems read from property-list files. They simulate with the engine's clock, keep
// emitting while hidden, and are never removed by themselves. Drawing is the renderer's: each
// particle stands at startPos + pos, where startPos is where the emitter was when it came out (in
// world space for FREE, in the parent's space for RELATIVE, zero for GROUPED) and pos is its offset
// from there.
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/texture.h"

namespace engine {

class ParticleSystem : public Node {
 public:
  static constexpr float kDurationInfinity = -1.0f;
  enum class PositionType { FREE, RELATIVE, GROUPED };

  struct Particle {
    Vec2 pos, startPos, dir;
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0, rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
    float radialAccel = 0, tangentialAccel = 0;
    // radius mode
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
  };

  static ParticleSystem* create(const std::string& plistFile);
  bool initWithFile(const std::string& plistFile);

  void setDuration(float seconds) { duration_ = seconds; }
  float getDuration() const { return duration_; }
  void setStartColor(const Color4F& c) { startColor_ = c; }
  const Color4F& getStartColor() const { return startColor_; }
  void setEndColor(const Color4F& c) { endColor_ = c; }
  const Color4F& getEndColor() const { return endColor_; }
  void setTotalParticles(int n);
  int getTotalParticles() const { return totalParticles_; }
  void setEmissionRate(float rate) { emissionRate_ = rate; }
  float getEmissionRate() const { return emissionRate_; }
  void setPositionType(PositionType t) { positionType_ = t; }
  void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }

  void stopSystem();   // stops emitting; live particles finish
  void resetSystem();  // starts over
  bool isActive() const { return active_; }
  int getParticleCount() const { return int(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  Texture2D* getTexture() const { return texture_.get(); }
  const std::string& getFile() const { return file_; }

  void onEnter() override;
  void update(float dt) override;
  void accept(NodeVisitor& visitor) override;

  // Where to draw a particle, in the node's own space: emitted particles stay where they came out
  // while a FREE or RELATIVE emitter moves on.
  Vec2 drawPosition(const Particle& p) const;

  int getBlendSource() const { return blendSrc_; }       // GL factors from the file
  int getBlendDestination() const { return blendDst_; }
  PositionType getPositionType() const { return positionType_; }

  // Process reset: the particles' own random source starts over.
  static void resetRandom();

 protected:
  ParticleSystem();
  ~ParticleSystem() override;

 private:
  friend struct ParticleConfigLoader;
  void emit(float dt);
  void addParticle();
  void moveParticle(Particle& p, float dt) const;
  Vec2 emitterOrigin() const;
  std::string file_;
  RefPtr<Texture2D> texture_;
  std::vector<Particle> particles_;
  float duration_ = kDurationInfinity;
  float elapsed_ = 0.0f;
  float emitCounter_ = 0.0f;
  bool active_ = true;
  bool autoRemove_ = false;
  int totalParticles_ = 0;
  float emissionRate_ = 0.0f;
  PositionType positionType_ = PositionType::FREE;
  Color4F startColor_, startColorVar_, endColor_, endColorVar_;
  float life_ = 1, lifeVar_ = 0, angle_ = 90, angleVar_ = 0;
  float startSize_ = 10, startSizeVar_ = 0, endSize_ = -1, endSizeVar_ = 0;
  float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
  Vec2 sourcePosVar_;
  int emitterMode_ = 0;  // 0 gravity, 1 radius
  Vec2 gravity_;
  float speed_ = 0, speedVar_ = 0, radialAccel_ = 0, radialAccelVar_ = 0;
  float tangentialAccel_ = 0, tangentialAccelVar_ = 0;
  float maxRadius_ = 0, maxRadiusVar_ = 0, minRadius_ = 0, minRadiusVar_ = 0;
  float rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;
  int blendSrc_ = 1, blendDst_ = 771;
};

}  // namespace engine
