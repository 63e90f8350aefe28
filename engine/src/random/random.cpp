#include "engine/random.h"

#include <cmath>
#include <random>

namespace engine {

namespace {

std::mt19937& twister() {
  static std::mt19937 generator;
  return generator;
}

// The C library's additive feedback generator (degree 31, separation 3), seeded the same way,
// so a seed gives the sequence the platform's rand() gives.
class PlatformRandom {
 public:
  void seed(uint32_t seed) {
    if (seed == 0) seed = 1;
    r_[0] = int32_t(seed);
    for (int i = 1; i < 31; ++i) {
      // 16807 * r mod (2^31 - 1), by Schrage's method.
      const int32_t hi = r_[i - 1] / 127773;
      const int32_t lo = r_[i - 1] % 127773;
      int32_t word = 16807 * lo - 2836 * hi;
      if (word < 0) word += 2147483647;
      r_[i] = word;
    }
    front_ = 3;
    rear_ = 0;
    for (int i = 0; i < 310; ++i) nextWord();
  }

  // The next 32-bit word of the feedback register; rand() keeps its top 31 bits.
  uint32_t nextWord() {
    uint32_t sum = uint32_t(r_[front_]) + uint32_t(r_[rear_]);
    r_[front_] = int32_t(sum);
    front_ = (front_ + 1) % 31;
    rear_ = (rear_ + 1) % 31;
    return sum;
  }
  int next() { return int(nextWord() >> 1); }

 private:
  int32_t r_[31] = {};
  int front_ = 3, rear_ = 0;
};

PlatformRandom& platformSource() {
  static PlatformRandom source = [] {
    PlatformRandom p;
    p.seed(1);
    return p;
  }();
  return source;
}

double unitDraw() {
  const double first = twister()();
  const double second = twister()();
  return (second * 4294967296.0 + first) / 18446744073709551616.0;
}

}  // namespace

void seedEngineRandom(uint32_t seed) { twister().seed(seed); }

double random(double a, double b) { return a + (b - a) * unitDraw(); }

float random(float a, float b) { return float(random(double(a), double(b))); }

int random(int a, int b) {
  return int(std::floor(double(a) + (double(b) - double(a) + 1.0) * unitDraw()));
}

float rand_0_1() { return random(0.0f, 1.0f); }

float rand_minus1_1() { return random(-1.0f, 1.0f); }

void seedPlatformRandom(uint32_t seed) { platformSource().seed(seed); }

int platformRand() { return platformSource().next(); }

uint32_t platformRandom32() {
  const uint32_t word = platformSource().nextWord();
  return (word >> 1) | (word << 31);  // rotated: the low 31 bits are rand()'s value
}

void resetRandom() {
  twister().seed(std::mt19937::default_seed);
  platformSource().seed(1);
}

}  // namespace engine
