#pragma once
// Places and small actions the toy repair's four source files share.
#include <initializer_list>

#include "engine/engine.h"

namespace toy {

using engine::Vec2;

constexpr Vec2 kPlateParked{1500.0f, 63.6f};
constexpr Vec2 kPlateAt{909.52f, kPlateParked.y};  // the plate in its place
constexpr Vec2 kToolParked{1500.0f, 57.6f};  // where a used tool waits off screen
constexpr Vec2 kFarAway{2000.0f, 2000.0f};
constexpr Vec2 kTowelAt{904.45f, 103.2f};
constexpr Vec2 kTowelBack{909.52f, 103.2f};
constexpr Vec2 kNeedleAt{951.89f, 102.0f};
constexpr Vec2 kPumpAt{825.69f, 235.2f};
constexpr Vec2 kKnifeAt{900.51f, 87.6f};
constexpr Vec2 kPatchAt{909.52f, 68.4f};
constexpr Vec2 kTubeBack{864.45f, 97.2f};
constexpr Vec2 kShowerAt{912.23f, 57.6f};
constexpr Vec2 kPassToolAt{909.52f, 88.8f};  // soap, brush

// The phone's path hints and wiggles, each from the plate to the phone or back.
constexpr Vec2 kPhoneTowelHint[2] = {{819.380432f, 64.800163f}, {545.352112f, 403.200317f}};
constexpr Vec2 kGlassHint[2] = {{451.605591f, 445.200348f}, {851.831116f, 51.600166f}};
constexpr Vec2 kDisplayHint[2] = {{825.690247f, 56.400143f}, {444.394348f, 448.800323f}};
constexpr Vec2 kCrackedKeyHint[2] = {{530.929565f, 282.000275f}, {850.929688f, 43.200203f}};
constexpr Vec2 kNewKeyWiggle[2] = {{797.746582f, 55.200214f}, {786.929688f, 54.000183f}};
constexpr Vec2 kDigitHint[2] = {{536.338013f, 182.400208f}, {813.971863f, 50.400139f}};
constexpr Vec2 kStickerWiggle[2] = {{804.056396f, 45.600182f}, {794.140991f, 45.600182f}};
constexpr Vec2 kGlueHint[2] = {{823.887451f, 60.000191f}, {601.239502f, 450.000336f}};

inline engine::ActionPtr easeTo(float seconds, Vec2 to) {
  return engine::actions::easeBackInOut(engine::actions::moveTo(seconds, to));
}

inline engine::ActionPtr texture(engine::Sprite* sprite, const char* image) {
  return engine::actions::call([sprite, image] { sprite->setTexture(image); });
}

}  // namespace toy
