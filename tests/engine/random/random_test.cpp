/*
 * Pins the engine's random draws to reference generators run side by side from the same seed. Both
 * sides must draw in step, since one extra draw would shift the values after it.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

namespace {

class RandomTest : public ::testing::Test {
 protected:
  // The generators are global, so a seed set here would otherwise carry into later tests.
  void TearDown() override { engine::resetRandom(); }
};

double expectedUnit(std::mt19937& mt) {
  // The first draw is the low half of a 64-bit number, the second the high half. Separate
  // statements fix that order, which a single expression would leave open.
  const double first = mt();
  const double second = mt();
  return (second * 4294967296.0 + first) / 18446744073709551616.0;
}

TEST_F(RandomTest, EngineDrawsFollowTheTwisterFormula) {
  engine::seedEngineRandom(42);
  std::mt19937 mt(42);
  EXPECT_EQ(engine::random(2.0, 5.0), 2.0 + 3.0 * expectedUnit(mt));
  EXPECT_EQ(engine::random(-1.0f, 1.0f), float(-1.0 + 2.0 * expectedUnit(mt)));
  EXPECT_EQ(engine::rand_0_1(), float(expectedUnit(mt)));
  EXPECT_EQ(engine::rand_minus1_1(), float(-1.0 + 2.0 * expectedUnit(mt)));
  // 3 to 9 is 7 values, hence the factor 7: a unit of 0.5 gives floor(6.5) = 6.
  EXPECT_EQ(engine::random(3, 9), int(std::floor(3.0 + 7.0 * expectedUnit(mt))));
}

TEST_F(RandomTest, IntegerDrawsCoverBothEndsAndNothingElse) {
  engine::seedEngineRandom(7);
  bool seen[4] = {};
  for (int i = 0; i < 400; ++i) {
    const int v = engine::random(1, 3);
    // ASSERT stops the test before a stray value could index outside seen.
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 3);
    seen[v] = true;
  }
  EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
  EXPECT_EQ(engine::random(5, 5), 5);
}

TEST_F(RandomTest, UnseededEngineStartsAtTheTwistersDefaultSeed) {
  engine::resetRandom();
  std::mt19937 mt;  // 5489
  EXPECT_EQ(engine::random(0.0, 1.0), expectedUnit(mt));
}

TEST_F(RandomTest, PlatformSourceGivesTheCLibrarySequence) {
  for (unsigned seed : {0u, 1u, 12345u, 4000000000u}) {
    engine::seedPlatformRandom(seed);
    srand(seed);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(engine::platformRand(), rand()) << seed << " #" << i;
  }
  engine::resetRandom();
  EXPECT_EQ(engine::platformRand(), 1804289383);  // the C library's unseeded first value
}

// The 32-bit draws: every bit varies (rand() never sets bit 31), the low 31 bits are the rand()
// value of the same draw, so `& 7` picks what it always picked, while `% 7`, `% 11` see 32 bits.
TEST_F(RandomTest, Platform32BitSourceCoversAllBitsAndKeepsRandsLowBits) {
  engine::seedPlatformRandom(7);
  srand(7);
  // A bit that is never set stays 0 in ored; one that is always set stays 1 in anded.
  uint32_t ored = 0, anded = ~0u;
  for (int i = 0; i < 200; ++i) {
    const uint32_t r = engine::platformRandom32();
    ASSERT_EQ(int(r & 0x7fffffffu), rand()) << i;
    ored |= r;
    anded &= r;
  }
  EXPECT_EQ(ored, ~0u);
  EXPECT_EQ(anded, 0u);
}

}  // namespace
