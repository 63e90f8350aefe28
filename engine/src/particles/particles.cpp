/*
 * Simulates particle effects from settings read out of a property list. initWithFile parses the
 * file, ParticleConfigLoader copies the known keys onto the system, and addParticle turns base
 * values and variances into one particle whose rates of change are worked out at birth. Each
 * update emits, ages, moves and then erases particles. All systems draw from one generator, so the
 * order of draws affects how effects look.
 */
#include "engine/particles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

#include "engine/assets.h"
#include "engine/files.h"
#include "engine/visitor.h"
#include "particles/plist.h"

namespace engine {

namespace {

// Particles draw from a source of their own, so the look of an effect never shifts the game's
// own random draws.
std::mt19937& particleRandom() {
  // A default-built mt19937 starts from default_seed, the same state resetRandom restores, so runs
  // repeat even before the first reset.
  static std::mt19937 generator;
  return generator;
}

float minus1To1() {
  // Maps a 32-bit draw onto -1 to 1: 0 gives -1, 2147483648 gives 0, and the largest draw rounds
  // to 1 as a float. Double is used because a float cannot hold every 32-bit value.
  return float(double(particleRandom()()) / 2147483648.0 - 1.0);
}

float vary(float base, float variance) { return base + variance * minus1To1(); }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr int kMaxParticles = 10000;  // far above any effect; bounds what a damaged file can ask for

}  // namespace

void ParticleSystem::resetRandom() { particleRandom().seed(std::mt19937::default_seed); }

// Reads the usual particle keys; absent keys keep the system's defaults.
struct ParticleConfigLoader {
  const PlistDict& dict;

  bool has(const char* key) const { return dict.count(key) != 0; }
  // Takes the text only if all of it is a finite number, so "12px" and "inf" give the fallback.
  // Empty text is ruled out first: strtof would return 0 with its end at the terminator, and the
  // check below would accept that.
  float num(const char* key, float fallback) const {
    auto it = dict.find(key);
    if (it == dict.end() || it->second.empty()) return fallback;
    char* end = nullptr;
    const float v = std::strtof(it->second.c_str(), &end);
    return (end && *end == '\0' && std::isfinite(v)) ? v : fallback;
  }
  // Whole numbers within [lo, hi]: a wild value in a file must not become an undefined conversion.
  int integer(const char* key, int fallback, int lo, int hi) const {
    // Clamped while still a float, then cut toward zero: with bounds 0 and 10000, 1e20 becomes
    // 10000 and 3.9 becomes 3.
    return int(std::clamp(num(key, float(fallback)), float(lo), float(hi)));
  }
  std::string text(const char* key) const {
    auto it = dict.find(key);
    return it == dict.end() ? std::string() : it->second;
  }
  // Joins the prefix and the channel, so "startColor" reads "startColorRed" and its siblings. Each
  // channel falls back on its own.
  Color4F color(const char* prefix, const Color4F& fallback) const {
    const std::string p = prefix;
    return {num((p + "Red").c_str(), fallback.r), num((p + "Green").c_str(), fallback.g),
            num((p + "Blue").c_str(), fallback.b), num((p + "Alpha").c_str(), fallback.a)};
  }

  void apply(ParticleSystem& ps) const {
    ps.totalParticles_ = integer("maxParticles", ps.totalParticles_, 0, kMaxParticles);
    ps.duration_ = num("duration", ps.duration_);
    ps.emitterMode_ = integer("emitterType", ps.emitterMode_, 0, 1);
    ps.angle_ = num("angle", ps.angle_);
    ps.angleVar_ = num("angleVariance", ps.angleVar_);
    ps.life_ = std::max(0.0f, num("particleLifespan", ps.life_));
    ps.lifeVar_ = num("particleLifespanVariance", ps.lifeVar_);
    ps.startColor_ = color("startColor", ps.startColor_);
    ps.startColorVar_ = color("startColorVariance", ps.startColorVar_);
    ps.endColor_ = color("finishColor", ps.endColor_);
    ps.endColorVar_ = color("finishColorVariance", ps.endColorVar_);
    ps.startSize_ = num("startParticleSize", ps.startSize_);
    ps.startSizeVar_ = num("startParticleSizeVariance", ps.startSizeVar_);
    ps.endSize_ = num("finishParticleSize", ps.endSize_);
    ps.endSizeVar_ = num("finishParticleSizeVariance", ps.endSizeVar_);
    ps.startSpin_ = num("rotationStart", ps.startSpin_);
    ps.startSpinVar_ = num("rotationStartVariance", ps.startSpinVar_);
    ps.endSpin_ = num("rotationEnd", ps.endSpin_);
    ps.endSpinVar_ = num("rotationEndVariance", ps.endSpinVar_);
    ps.sourcePosVar_ = {num("sourcePositionVariancex", ps.sourcePosVar_.x),
                        num("sourcePositionVariancey", ps.sourcePosVar_.y)};
    ps.blendSrc_ = integer("blendFuncSource", ps.blendSrc_, 0, 0xffff);
    ps.blendDst_ = integer("blendFuncDestination", ps.blendDst_, 0, 0xffff);
    // gravity mode
    ps.gravity_ = {num("gravityx", ps.gravity_.x), num("gravityy", ps.gravity_.y)};
    ps.speed_ = num("speed", ps.speed_);
    ps.speedVar_ = num("speedVariance", ps.speedVar_);
    ps.radialAccel_ = num("radialAcceleration", ps.radialAccel_);
    ps.radialAccelVar_ = num("radialAccelVariance", ps.radialAccelVar_);
    ps.tangentialAccel_ = num("tangentialAcceleration", ps.tangentialAccel_);
    ps.tangentialAccelVar_ = num("tangentialAccelVariance", ps.tangentialAccelVar_);
    // radius mode
    ps.maxRadius_ = num("maxRadius", ps.maxRadius_);
    ps.maxRadiusVar_ = num("maxRadiusVariance", ps.maxRadiusVar_);
    ps.minRadius_ = num("minRadius", ps.minRadius_);
    ps.minRadiusVar_ = num("minRadiusVariance", ps.minRadiusVar_);
    ps.rotatePerSecond_ = num("rotatePerSecond", ps.rotatePerSecond_);
    ps.rotatePerSecondVar_ = num("rotatePerSecondVariance", ps.rotatePerSecondVar_);
    if (has("positionType")) {
      // Out-of-range numbers are clamped before the choice, so 7 counts as 2 and selects GROUPED.
      const int t = integer("positionType", 0, 0, 2);
      ps.positionType_ = t == 1 ? ParticleSystem::PositionType::RELATIVE
                         : t == 2 ? ParticleSystem::PositionType::GROUPED
                                  : ParticleSystem::PositionType::FREE;
    }
    // Needs the count and lifespan read above. Spreading the count over one lifespan keeps about
    // that many alive: 100 particles living 2 seconds make 50 a second. A zero lifespan gives a
    // rate of 0, for which emit creates nothing.
    ps.emissionRate_ = ps.life_ > 0.0f ? float(ps.totalParticles_) / ps.life_ : 0.0f;
  }
};

// Colour variances start at none: a file that gives no variance keys means exact colours.
ParticleSystem::ParticleSystem() : startColorVar_{0, 0, 0, 0}, endColorVar_{0, 0, 0, 0} {}
ParticleSystem::~ParticleSystem() = default;

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
  auto* ps = new ParticleSystem();
  ps->init();
  // The result is ignored on purpose of the return value: callers get a node even when the file
  // could not be read.
  ps->initWithFile(plistFile);
  ps->autorelease();
  return ps;
}

// A missing or damaged file is reported and gives a system that emits nothing, so the scene goes on.
bool ParticleSystem::initWithFile(const std::string& plistFile) {
  file_ = plistFile;
  const std::string path = FileUtils::instance().fullPathForFilename(plistFile);
  if (path.empty()) {
    AssetCatalogue::instance().reportMissing(plistFile);
    return false;
  }
  std::string error;
  std::optional<PlistDict> dict = parsePlistDict(FileUtils::instance().getStringFromFile(path), error);
  if (!dict) {
    AssetCatalogue::instance().reportUnreadable(plistFile,
                                                "not a property list with a dictionary (" + error + ")");
    return false;
  }
  ParticleConfigLoader{*dict}.apply(*this);
  const std::string textureName = ParticleConfigLoader{*dict}.text("textureFileName");
  // A named picture is loaded if the catalogue has it, or if the file embeds no data that could
  // replace it. A missing name, or an unknown one beside embedded data, leads to the 8 x 8 card.
  if (!textureName.empty() && (AssetCatalogue::instance().exists(textureName) ||
                               ParticleConfigLoader{*dict}.text("textureImageData").empty()))
    texture_ = TextureCache::instance().addImage(textureName);
  else  // the picture is embedded in the file: a plain card stands in for it
    texture_ = Texture2D::create(plistFile, 8, 8);
  particles_.reserve(size_t(totalParticles_));
  return true;
}

void ParticleSystem::setTotalParticles(int n) {
  totalParticles_ = std::clamp(n, 0, kMaxParticles);
  // Lowering the limit drops particles at once from the end of the list. Those are the newest,
  // since addParticle appends and erasing keeps the order.
  if (int(particles_.size()) > totalParticles_) particles_.resize(size_t(totalParticles_));
}

// Ends emission only; particles already alive go on moving in update until their time runs out.
void ParticleSystem::stopSystem() {
  active_ = false;
  elapsed_ = duration_;
  emitCounter_ = 0.0f;
  noteDrawingChange(this);
}

void ParticleSystem::resetSystem() {
  active_ = true;
  elapsed_ = 0.0f;
  emitCounter_ = 0.0f;
  particles_.clear();
  noteDrawingChange(this);
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void ParticleSystem::accept(NodeVisitor& visitor) { visitor.visit(*this); }

// The point a particle's birth is measured from: the node's origin in world space, its position
// within its parent, or zero when particles travel with the node.
Vec2 ParticleSystem::emitterOrigin() const {
  switch (positionType_) {
    case PositionType::FREE: return getNodeToWorldTransform().apply(Vec2(0, 0));
    case PositionType::RELATIVE: return getPosition();
    case PositionType::GROUPED: break;
  }
  return Vec2(0, 0);
}

// Result is in the node's own space, with the emitter's movement since the birth taken back out.
// For an unrotated, unscaled emitter that was at x 100 and is now at 130, a particle at offset 5
// draws at 5 + (100 - 130) = -25, which is still 105 outside the node.
Vec2 ParticleSystem::drawPosition(const Particle& p) const {
  if (positionType_ == PositionType::GROUPED) return p.pos;
  return p.pos + (p.startPos - emitterOrigin());
}

// The sequence of random draws here is part of the result: adding, removing or reordering one
// changes the values of the draws that follow, in this and other systems.
void ParticleSystem::addParticle() {
  Particle p;
  p.timeToLive = std::max(0.0f, vary(life_, lifeVar_));
  p.pos = {sourcePosVar_.x * minus1To1(), sourcePosVar_.y * minus1To1()};
  p.startPos = emitterOrigin();

  const Color4F start{clamp01(vary(startColor_.r, startColorVar_.r)),
                      clamp01(vary(startColor_.g, startColorVar_.g)),
                      clamp01(vary(startColor_.b, startColorVar_.b)),
                      clamp01(vary(startColor_.a, startColorVar_.a))};
  const Color4F end{clamp01(vary(endColor_.r, endColorVar_.r)), clamp01(vary(endColor_.g, endColorVar_.g)),
                    clamp01(vary(endColor_.b, endColorVar_.b)), clamp01(vary(endColor_.a, endColorVar_.a))};
  // Variance can bring the lifetime to zero; dividing by 1 instead keeps the rates finite, and
  // update erases such a particle in the same step.
  const float ttl = p.timeToLive > 0.0f ? p.timeToLive : 1.0f;
  p.color = start;
  // Change per second, so moveParticle only has to scale by dt: red going from 1 to 0 over 2
  // seconds gives -0.5.
  p.deltaColor = {(end.r - start.r) / ttl, (end.g - start.g) / ttl, (end.b - start.b) / ttl,
                  (end.a - start.a) / ttl};

  p.size = std::max(0.0f, vary(startSize_, startSizeVar_));
  // An end size of exactly -1 means no size change is worked out, and the random draw for it is
  // skipped too.
  if (endSize_ != -1.0f) p.deltaSize = (std::max(0.0f, vary(endSize_, endSizeVar_)) - p.size) / ttl;
  p.rotation = vary(startSpin_, startSpinVar_);
  p.deltaRotation = (vary(endSpin_, endSpinVar_) - p.rotation) / ttl;

  const float a = vary(angle_, angleVar_) * kDegToRad;
  if (emitterMode_ == 0) {
    const float s = vary(speed_, speedVar_);
    p.dir = Vec2(std::cos(a), std::sin(a)) * s;
    p.radialAccel = vary(radialAccel_, radialAccelVar_);
    p.tangentialAccel = vary(tangentialAccel_, tangentialAccelVar_);
  } else {
    const float startRadius = vary(maxRadius_, maxRadiusVar_);
    const float endRadius = vary(minRadius_, minRadiusVar_);
    p.radius = startRadius;
    // A minimum radius of -1 holds the radius constant, though the draw for its variance has
    // already been made above.
    p.deltaRadius = minRadius_ == -1.0f ? 0.0f : (endRadius - startRadius) / ttl;
    p.angle = a;
    // Despite the field's name the value is in radians per second, to match p.angle, which goes
    // straight into cos and sin.
    p.degreesPerSecond = vary(rotatePerSecond_, rotatePerSecondVar_) * kDegToRad;
  }
  particles_.push_back(p);
}

void ParticleSystem::emit(float dt) {
  if (!active_) return;
  if (emissionRate_ > 0.0f) {
    const float rate = 1.0f / emissionRate_;
    // Time is not saved up while the system is full, so freed places do not cause a burst.
    if (int(particles_.size()) < totalParticles_) emitCounter_ += dt;
    // Leftover time carries over to the next step: at 50 a second the interval is 0.02, so a step
    // of 0.05 makes two particles and keeps 0.01.
    while (int(particles_.size()) < totalParticles_ && emitCounter_ > rate) {
      addParticle();
      emitCounter_ -= rate;
    }
  }
  elapsed_ += dt;
  if (duration_ != kDurationInfinity && duration_ < elapsed_) stopSystem();
}

void ParticleSystem::moveParticle(Particle& p, float dt) const {
  if (emitterMode_ == 0) {
    Vec2 radial;
    const float len = p.pos.length();
    if (len > 0.0f) radial = p.pos / len;
    // The radial direction turned by a quarter: a particle at (3, 4) has radial (0.6, 0.8) and
    // tangential direction (-0.8, 0.6). The length test above avoids dividing by zero at the
    // centre.
    const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
    const Vec2 accel = radial * p.radialAccel + tangential + gravity_;
    // Velocity is updated before position, so this step already moves with the new velocity.
    p.dir += accel * dt;
    p.pos += p.dir * dt;
  } else {
    p.angle += p.degreesPerSecond * dt;
    p.radius += p.deltaRadius * dt;
    // Rebuilt from angle and radius each time, which discards the offset drawn in addParticle. The
    // minus signs put angle 0 on the negative x side: a radius of 10 gives (-10, 0).
    p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
  }
  p.color.r += p.deltaColor.r * dt;
  p.color.g += p.deltaColor.g * dt;
  p.color.b += p.deltaColor.b * dt;
  p.color.a += p.deltaColor.a * dt;
  p.size = std::max(0.0f, p.size + p.deltaSize * dt);
  p.rotation += p.deltaRotation * dt;
}

// Steps with the engine clock whether shown or hidden; a finished system stays where it is
// unless auto-removal was asked for.
void ParticleSystem::update(float dt) {
  // A system with particles to show changes every step.
  if (!particles_.empty()) noteDrawingChange(this);
  emit(dt);
  // Covers the step that began empty and has just emitted its first particles.
  if (!particles_.empty()) noteDrawingChange(this);
  for (Particle& p : particles_) {
    p.timeToLive -= dt;
    if (p.timeToLive > 0.0f) moveParticle(p, dt);
  }
  // Done after the loop, since erasing inside it would invalidate the iteration. Particles that
  // ran out were not moved in this step.
  std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= 0.0f; });
  // Waits until emission has ended and the last particle is gone. Leaving the parent is the final
  // action, so no member is touched afterwards.
  if (autoRemove_ && !active_ && particles_.empty() && getParent()) {
    unscheduleUpdate();
    removeFromParent();
  }
}

}  // namespace engine
