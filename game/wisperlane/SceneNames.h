#pragma once
// The names every Wisperlane scene's source file uses at its top: the actions' and the vector's
// short names, the window's centre, the parking place of things out of play, and the frame's two
// sounds (a tool or panel sliding in, a tap). Included by the scenes' .cpp files only, since it
// brings these names into the file's own scope.
#include "engine/engine.h"
#include "wisperlane/WisperlaneRoom.h"

namespace act = engine::actions;
using engine::Vec2;
using wisperlane::kCentre;
using wisperlane::kEntrySound;
using wisperlane::kParked;
using wisperlane::kTapSound;
