#pragma once
// The names every Tollivan scene's source file uses, in one place (for .cpp files only, never a
// header): the engine's node and point types and actions, and the kit's helpers.
#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "common/Particles.h"
#include "common/Sounds.h"
#include "common/ToolPlate.h"
#include "common/SceneUsings.h"

using engine::Node;
using common::numbered;
using common::plateSlide;
