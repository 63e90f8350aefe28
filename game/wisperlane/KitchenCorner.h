#pragma once
// The icon-ad corner of the kitchen and its close-ups: "Frame.png" at z 1000, pulsing to 1.1.
#include "common/SceneFrame.h"

namespace wisperlane {

inline common::IconAdCorner kitchenIconAd() {
  common::IconAdCorner corner;
  corner.frame = "Frame.png";
  corner.frameAt = {75.0f, 672.0f};
  corner.z = 1000;
  corner.adAt = {75.0f, 682.0f};
  corner.pulseTo = 1.1f;
  return corner;
}

}  // namespace wisperlane
