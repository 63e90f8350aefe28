#pragma once
// The names every Rumplebee scene's source uses: the engine's and the kit's, the screen's centre,
// the far place a node waits at, and the sounds and pictures the world's scenes share. For the
// scenes' .cpp files only: its using-lines are theirs, not every includer's.
#include "base/globals.h"
#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "common/Particles.h"
#include "common/Sounds.h"
#include "common/SceneUsings.h"

namespace rumplebee {

constexpr Vec2 kCentre{512.0f, 384.0f};

// The sounds the world's scenes share.
constexpr const char* kPickClick = "Button_Click_16.mp3";        // a room thing picked
constexpr const char* kDroppedBack = "item_back_to_place_2.mp3";  // a room thing let go
constexpr const char* kToolPicked = "tool_picked.mp3";
constexpr const char* kToolBack = "tool_back_to_place.mp3";
constexpr const char* kChange = "Change_Sound.mp3";  // a sheet or the lamp changed
constexpr const char* kCheer = "cheer.mp3";

}  // namespace rumplebee

using rumplebee::kCentre;
using common::kParked;
