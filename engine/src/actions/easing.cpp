/*
 * Pure functions that map a time fraction in 0..1 to a progress fraction, running from 0 to 1 and
 * in some curves passing outside that range on the way. The in-out forms double t and join two
 * half-height pieces at the middle. They hold no state, so the action wrappers can keep plain
 * pointers to them.
 */
#include "engine/easing.h"

#include <cmath>
#include <numbers>

namespace engine::easing {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
}  // namespace

float linear(float t) { return t; }

float sineIn(float t) { return 1.0f - std::cos(t * kPi / 2.0f); }
float sineOut(float t) { return std::sin(t * kPi / 2.0f); }
float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1.0f); }

// Dips below zero before rising: t = 0.5 gives about -0.088, and backOut mirrors it with about
// 1.088.
float backIn(float t) { return t * t * ((kBack + 1.0f) * t - kBack); }
float backOut(float t) {
  t -= 1.0f;
  return t * t * ((kBack + 1.0f) * t + kBack) + 1.0f;
}
float backInOut(float t) {
  const float o = kBack * 1.525f;
  t *= 2.0f;
  if (t < 1.0f) return (t * t * ((o + 1.0f) * t - o)) / 2.0f;
  t -= 2.0f;
  return (t * t * ((o + 1.0f) * t + o)) / 2.0f + 1.0f;
}

// Four parabolas of the same steepness, each shifted to its own low point. At t = 0.5 the second
// applies: 7.5625 * 0.04545² + 0.75 = 0.765625.
float bounceOut(float t) {
  if (t < 1.0f / 2.75f) return 7.5625f * t * t;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}
// bounceOut run backwards and upside down, so t = 0.5 gives 1 - 0.765625 = 0.234375.
float bounceIn(float t) { return 1.0f - bounceOut(1.0f - t); }
float bounceInOut(float t) {
  if (t < 0.5f) return (1.0f - bounceOut(1.0f - t * 2.0f)) * 0.5f;
  return bounceOut(t * 2.0f - 1.0f) * 0.5f + 0.5f;
}

float elasticIn(float t, float period) {
  // The damped sine does not hit the ends exactly, so they are returned as they are.
  if (t == 0.0f || t == 1.0f) return t;
  const float s = period / 4.0f;
  t -= 1.0f;
  return -std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kPi * 2.0f / period);
}
float elasticOut(float t, float period) {
  if (t == 0.0f || t == 1.0f) return t;
  const float s = period / 4.0f;
  return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kPi * 2.0f / period) + 1.0f;
}
float elasticInOut(float t, float period) {
  if (t == 0.0f || t == 1.0f) return t;
  // The period is a divisor below, so zero is replaced by 0.45.
  if (period == 0.0f) period = 0.3f * 1.5f;
  const float s = period / 4.0f;
  t = t * 2.0f - 1.0f;
  if (t < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kPi * 2.0f / period);
  return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kPi * 2.0f / period) * 0.5f + 1.0f;
}

// Without the special case t = 0 would give 2^-10, about 0.001, and not zero.
float exponentialIn(float t) { return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)); }
float exponentialOut(float t) { return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t); }
float exponentialInOut(float t) {
  if (t == 0.0f || t == 1.0f) return t;
  t *= 2.0f;
  if (t < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f));
  return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (t - 1.0f)));
}

// A quarter circle: t = 0.6 gives 1 - 0.8 = 0.2. Beyond 1 the root's argument turns negative and
// the result is NaN.
float circularIn(float t) { return 1.0f - std::sqrt(1.0f - t * t); }
float circularOut(float t) {
  t -= 1.0f;
  return std::sqrt(1.0f - t * t);
}
float circularInOut(float t) {
  t *= 2.0f;
  if (t < 1.0f) return -0.5f * (std::sqrt(1.0f - t * t) - 1.0f);
  t -= 2.0f;
  return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);
}

float quadIn(float t) { return t * t; }
float quadOut(float t) { return -t * (t - 2.0f); }
// The second half is the flipped parabola: t = 0.75 becomes 1.5, then 0.5, and gives 0.875.
float quadInOut(float t) {
  t *= 2.0f;
  if (t < 1.0f) return 0.5f * t * t;
  t -= 1.0f;
  return -0.5f * (t * (t - 2.0f) - 1.0f);
}

}  // namespace engine::easing
