#pragma once
// Places and small actions the kitchen's three source files share.
#include <cstdint>

#include "common/RubStage.h"
#include "common/ToolPlate.h"
#include "engine/engine.h"

namespace kitchen {

using engine::Vec2;

constexpr Vec2 kPlate{862.65f, 123.6f};
constexpr Vec2 kPlateParked{1500.0f, 123.6f};
constexpr Vec2 kBarParked{-100.0f, 388.8f};
constexpr Vec2 kBarShown{23.44f, 388.8f};
constexpr Vec2 kSprayParked{1200.0f, 205.2f};
constexpr Vec2 kSpongeParked{1500.0f, 144.0f};
constexpr Vec2 kTowelParked{1500.0f, 150.0f};
constexpr Vec2 kBrushParked{1500.0f, 148.8f};
constexpr Vec2 kOffScreen{2000.0f, 2000.0f};
constexpr Vec2 kGelStreamAt{27.943f, 196.8f};
constexpr Vec2 kSplashAt{545.352f, 205.2f};
constexpr Vec2 kBinParked{1500.0f, 118.8f};
constexpr Vec2 kFruitParked{1500.0f, 172.8f};
// The stove's plate stands 40 further in than the main cleaning's.
constexpr Vec2 kStovePlate{902.65f, 123.6f};
constexpr Vec2 kStoveTowel{904.45f, 150.0f};

// A red ring's spin: one full turn a second, for ever.
inline engine::ActionPtr spinForever() {
  using namespace engine::actions;
  return repeatForever(rotateTo(1.0f, 720.0f));
}

// A plate shown again under a tool leaving it, and out after 1 s with its sound.
inline engine::ActionPtr plateShownThenOut(Vec2 parked) {
  using namespace engine::actions;
  return sequence(show(), delay(1.0f), common::plateOut(parked));
}

// What a thing's opacity says of it.
// A dirt, drop or foam spot wiped clean at its stage's end.
constexpr uint8_t kWipedClean = 0;
// A table object or an old item of the fridge: waiting, in the hand, put on its shelf or binned
// (written from its drag group's state, never read back).
constexpr uint8_t kObjectWaits = 255;
constexpr uint8_t kObjectHeld = 254;
constexpr uint8_t kObjectPut = 253;
// A dish: out of the water (by the basin, or back on the counter), or in it.
constexpr uint8_t kDishOutOfWater = 255;
constexpr uint8_t kDishInWater = 254;
// A fruit out of the panel: ready on the plate, in the hand, put (never read back as state).
constexpr uint8_t kFruitReady = 254;
constexpr uint8_t kFruitHeld = 253;
constexpr uint8_t kFruitPut = 252;

// The fridge's and the burner's rubs: each rub, and the rings on the spots it has still to do.
constexpr common::SpotRub kFridgeSprayRub{2, 0.1f};
constexpr common::SpotRub kFridgeSpongeRub{.step = -2, .share = 0.1f, .lowerDoneAt = 15};
constexpr common::SpotRub kBurnerRub{-1, 0.075f};

}  // namespace kitchen
