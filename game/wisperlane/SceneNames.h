#pragma once
// The names every Wisperlane scene's source file uses at its top: the short names every world's
// scenes use (the actions, the vector, the kit's delay and hit tests), the window's centre, the
// parking place of things out of play, and the frame's two sounds (a tool or panel sliding in, a
// tap). Included by the scenes' .cpp files only, since it
// brings these names into the file's own scope.
#include "common/SceneUsings.h"
#include "engine/engine.h"
#include "wisperlane/WisperlaneRoom.h"

using wisperlane::kCentre;
using wisperlane::kEntrySound;
using wisperlane::kParked;
using wisperlane::kTapSound;
