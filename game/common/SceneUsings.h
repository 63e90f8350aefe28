#pragma once
// The names every world's scene sources use, from the engine and the kit: points, sprites, the
// actions, and the kit's delay, hit tests and one-shot sound. For scene .cpp files only (through
// their world's header), never a header of the kit's: the using-lines are theirs.
#include "common/Actions.h"
#include "common/Nodes.h"
#include "common/Sounds.h"

using engine::Sprite;
using engine::Vec2;
using namespace engine::actions;
using common::delayed;
using common::hits;
using common::meets;
using common::playOnce;
