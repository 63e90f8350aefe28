#pragma once
// The one table from (world, level) to the activity scene that opens there. The level screens open
// the picked activity through it and the interstitial loading screen opens the next one.
#include "engine/director.h"

namespace engine {
class Scene;
}

namespace routes {

using SceneFactory = engine::Scene* (*)();

struct ActivityRoute {
  int world;  // 1 School, 2 Home, 3 Tollivan, 4 Rumplebee, 5 Wisperlane
  int level;
  SceneFactory factory;
  engine::Transition transition;
  bool fromLoadingScreen;  // false for a scene only its level screen opens
};

// The row for (world, level), or null. Loading-screen lookups skip rows it must not open.
const ActivityRoute* findRoute(int world, int level, bool fromLoadingScreen);

// A row added at run time, found before the table's own rows (tests, stand-in scenes); one
// without a factory hides the table's row, as if that activity were not built. Process resets
// clear them.
void addRoute(const ActivityRoute& route);

// The level variable of a world (Which_Level_School for 1, ...), or null outside 1 to 5.
int* levelVariable(int world);

// Whether a level screen can open the pair; logs the gap when it cannot, so that the screen can
// stay where it is instead of asking for advertisements on the way to nothing.
bool isRouted(int world, int level);

// Replaces the running scene with the routed activity. Returns false, with a log line, when the
// table has no scene for the pair (yet).
bool openActivity(int world, int level, bool fromLoadingScreen);

// Sets Which_Game and the world's level variable, then opens the activity as the interstitial
// loading screen does at 100 % (the host's "open W L"). False, with a log line, when none opens.
bool openWorldLevel(int world, int level);

// A new level screen of the world (1 to 5), or a new world map for any other number.
engine::Scene* createWorldScreen(int world);

}  // namespace routes
