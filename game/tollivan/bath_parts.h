#pragma once
// Places and small actions the bathroom's source files share.
#include <cstdint>
#include <span>

#include "common/Actions.h"
#include "common/Sounds.h"
#include "engine/engine.h"

namespace bath {

using engine::Vec2;

// What a germ's opacity says of it, and a shelf thing's shows of its state in the drag group.
constexpr uint8_t kWaiting = 255;  // it may be picked or tapped
constexpr uint8_t kTaken = 254;    // held (a shelf thing), or tapped away (a germ)
constexpr uint8_t kShelved = 253;  // a shelf thing put in its place

// The opacity a patch shows as it is poured on and rubbed (a rub reads it as its progress).
constexpr uint8_t kGone = 0;         // nothing on it yet (a dry patch), or rubbed away
constexpr uint8_t kFaint = 1;        // scrubbed clean, left faint until its stage ends
constexpr uint8_t kRubbedClean = 10;  // a rub that lowers it to this leaves it clean
constexpr uint8_t kSweptAt = 150;    // a puddle swept down to this counts as swept

// A rub of the bathroom's tools on its patches: each move, an open patch (above cleanAt) that the
// tool meets loses one opacity step and adds `share` to the bar; one rubbed down to cleanAt is
// clean: it sparkles (`plist`, `scale`; on `praisedOn` where given) with the praise and is left at
// `leftAt`. Each of its `fading` nodes (a patch's dirt, the puddle under a spot) is written from
// its patch as it is rubbed: `fadingBelow` under it, never under 0.
struct PatchRub {
  double share;
  const char* plist = "okicon.plist";
  float scale = 1.0f;
  uint8_t cleanAt = kRubbedClean;
  uint8_t leftAt = kGone;
  std::span<engine::Sprite* const> praisedOn{};
  std::span<engine::Sprite* const> fading{};
  int fadingBelow = 0;
};

constexpr Vec2 kLiquidHome{858.14f, 108.00f};
constexpr Vec2 kOilHome{858.14f, 140.40f};
constexpr Vec2 kMopHome{849.13f, 172.80f};
constexpr Vec2 kRemoverHome{849.13f, 76.80f};
constexpr Vec2 kPlateAt{862.65f, 66.00f};
constexpr Vec2 kLiquidPlateAt{904.11f, 66.00f};
constexpr Vec2 kBrushPlateAt{905.92f, 66.00f};
constexpr Vec2 kBrushAt{907.72f, 96.00f};
constexpr Vec2 kLiquidThumbAt{911.32f, 157.20f};
constexpr Vec2 kPlugOnPlate{865.35f, 75.60f};
constexpr Vec2 kPipeHome{896.00f, 15.60f};
constexpr Vec2 kTubPourAt[3] = {{647.21f, 391.20f}, {637.30f, 627.60f}, {361.46f, 508.80f}};
constexpr Vec2 kCrackStart[2] = {{909.52f, 492.00f}, {777.01f, 574.80f}};
constexpr Vec2 kCrackEnd[2] = {{940.17f, 502.80f}, {813.97f, 571.20f}};
constexpr Vec2 kBasinPourAt[4] = {
    {548.96f, 610.80f}, {434.48f, 507.60f}, {650.82f, 382.80f}, {879.77f, 532.80f}};
constexpr Vec2 kFloorPourAt[2] = {{430.87f, 172.80f}, {988.85f, 342.00f}};
constexpr float kBarY = 398.80f;

inline const char* const kPourFrames[] = {
    "liquid_animation_1.png", "liquid_animation_2.png", "liquid_animation_3.png",
    "liquid_animation_4.png", "liquid_animation_5.png", "liquid_animation_4.png",
    "liquid_animation_5.png", "liquid_animation_4.png", "liquid_animation_5.png",
    "liquid_animation_0.png",
};

inline engine::ActionPtr soundNow(const char* file) {
  return engine::actions::call([file] { common::playOnce(file); });
}

// The bottle's pulse while it pours: `times` of 0.9 and back with a 0.8 s rest, from 0.3 s.
inline engine::ActionPtr bottlePulse(int times) {
  using namespace engine::actions;
  return common::delayed(0.3f, repeat(sequence(scaleTo(0.5f, 0.9f), scaleTo(0.5f, 1.0f), delay(0.8f)),
                                      unsigned(times)));
}

}  // namespace bath
