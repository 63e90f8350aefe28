#pragma once
// Two seedable random sources, both deterministic.
#include <cstdint>

namespace engine {

// The engine's shared generator: a 32-bit Mersenne Twister. random(a, b) is a + (b - a) * u with
// u = (second draw * 2^32 + first draw) / 2^64, in double precision.
void seedEngineRandom(uint32_t seed);
double random(double a, double b);
float random(float a, float b);
int random(int a, int b);       // inclusive; the same u, floor(a + (b - a + 1) * u)
float rand_0_1();               // random(0, 1)
float rand_minus1_1();          // random(-1, 1)

// The platform's source: the C library's additive generator. platformRand() is its rand(),
// 0 .. 2147483647; platformRandom32() is the system's 32-bit random number (all of 0 .. 2^32 - 1),
// drawn from the same stream: the generator's whole 32-bit word, turned so that its low 31 bits
// are the rand() value of that draw (so masks of the low bits agree between the two).
void seedPlatformRandom(uint32_t seed);
int platformRand();
uint32_t platformRandom32();
constexpr int kPlatformRandMax = 2147483647;

// Process reset: both sources back to their unseeded start (5489 for the twister, 1 for the platform).
void resetRandom();

}  // namespace engine
