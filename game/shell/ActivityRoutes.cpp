/*
 * Looks up the activity scene for a world and level and makes it the running scene. Rows added at
 * run time are searched first, then the fixed table, and the first row that matches wins. isRouted
 * only asks the question, openActivity also builds the scene and replaces the running one, and
 * openWorldLevel stores the choice in the globals before it does the same. When the lookup finds
 * nothing, the running scene stays in place and the caller gets false.
 */
#include "shell/ActivityRoutes.h"

#include <vector>

#include "base/globals.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/log.h"
#include "home/Car_Repairing.h"
#include "home/bathroom_view.h"
#include "home/Garden_Cleaning.h"
#include "home/Kitchen_CleaningHome.h"
#include "home/Roomcleaningview.h"
#include "home/bike_repair_view.h"
#include "home/roomCleanning.h"
#include "rumplebee/Boy_BedRoom_view.h"
#include "rumplebee/arrangment_view.h"
#include "rumplebee/bread_jam_story.h"
#include "school/Bus_View.h"
#include "school/Canteen_View.h"
#include "school/Classroom_Cleaning.h"
#include "school/ScienceLab_View.h"
#include "school/Locker_View.h"
#include "school/Play_View.h"
#include "school/Toilet_ViewSchool.h"
#include "shell/LevelScene.h"
#include "shell/Level_ScreenHome.h"
#include "shell/Level_ScreenSchool.h"
#include "shell/Level_Screen_Five.h"
#include "shell/level_screen.h"
#include "shell/level_screen_wisperlane.h"
#include "tollivan/bath_room_cleaning.h"
#include "tollivan/dinner_time.h"
#include "tollivan/garden_view.h"
#include "tollivan/kitchen_cleaning.h"
#include "tollivan/toy_repearing.h"
#include "wisperlane/Activity_Room_Cleaning.h"
#include "wisperlane/BathRoomVIew.h"
#include "wisperlane/BedRoomCleaning.h"
#include "wisperlane/Kitchen_Cleaning_wisperlane.h"
#include "wisperlane/LaundryRoomCleaning.h"
#include "wisperlane/LivingRoom.h"
#include "wisperlane/SwimmingPool.h"

// Each activity adds its row here, with its header, when it lands (one row per line, in world and
// level order). Rows that no activity has filled yet are simply absent: the level screens then stay
// where they are and the loading screen goes to the world's level screen.
//
// School 1 Bus_View, 2 ScienceLab_View, 3 Toilet_ViewSchool, 4 Locker_View, 5 Canteen_View,
//   6 Classroom_Cleaning, 7 Play_View.
// Home 1 Kitchen_CleaningHome, 2 roomCleanning, 3 bathroom_view, 4 bike_repair_view,
//   5 Car_Repairing, 6 Roomcleaningview, 7 Garden_Cleaning.
// Tollivan 1 kitchen_cleaning, 2 dinner_time (level screen only), 4 bath_room_cleaning,
//   5 toy_repearing, 6 garden_view; 3 and 7 have no scene.
// Rumplebee 1 Boy_BedRoom_view, 2 arrangment_view, 3 bread_jam_story.
// Wisperlane (1 s cross-fade) 1 Kitchen_Cleaning_wisperlane, 2 BedRoomCleaning, 3 LivingRoom,
//   4 Activity_Room_Cleaning, 5 LaundryRoomCleaning, 6 BathRoomVIew, 7 SwimmingPool.

namespace routes {
namespace {

// The rows of kRoutes copy these two transitions, so both must stay defined above it: objects at
// namespace scope in one source file are initialised from top to bottom.
const engine::Transition kCut = engine::Transition::none();
const engine::Transition kRoomFade = engine::Transition::crossFade(1.0f);

// The lookup scans the rows in turn, so their order matters only when two share a pair: a later
// one is not reached if an earlier one matches. The row {3, 2} alone carries false, so
// findRoute(3, 2, true) gives null while findRoute(3, 2, false) gives dinner_time.
const ActivityRoute kRoutes[] = {
    // {world, level, &Scene::createScene, transition, opened by the loading screen}
    {1, 1, &Bus_View::createScene, kCut, true},
    {1, 2, &ScienceLab_View::createScene, kCut, true},
    {1, 3, &Toilet_ViewSchool::createScene, kCut, true},
    {1, 4, &Locker_View::createScene, kCut, true},
    {1, 5, &Canteen_View::createScene, kCut, true},
    {1, 6, &Classroom_Cleaning::createScene, kCut, true},
    {1, 7, &Play_View::createScene, kCut, true},
    {2, 1, &Kitchen_CleaningHome::createScene, kCut, true},
    {2, 2, &roomCleanning::createScene, kCut, true},
    {2, 3, &bathroom_view::createScene, kCut, true},
    {2, 4, &bike_repair_view::createScene, kCut, true},
    {2, 5, &Car_Repairing::createScene, kCut, true},
    {2, 6, &Roomcleaningview::createScene, kCut, true},
    {2, 7, &Garden_Cleaning::createScene, kCut, true},
    {3, 1, &kitchen_cleaning::createScene, kCut, true},
    {3, 2, &dinner_time::createScene, kCut, false},
    {3, 4, &bath_room_cleaning::createScene, kCut, true},
    {3, 5, &toy_repearing::createScene, kCut, true},
    {3, 6, &garden_view::createScene, kCut, true},
    {4, 1, &Boy_BedRoom_view::createScene, kCut, true},
    {4, 2, &arrangment_view::createScene, kCut, true},
    {4, 3, &bread_jam_story::createScene, kCut, true},
    {5, 1, &Kitchen_Cleaning_wisperlane::createScene, kRoomFade, true},
    {5, 2, &BedRoomCleaning::createScene, kRoomFade, true},
    {5, 3, &LivingRoom::createScene, kRoomFade, true},
    {5, 4, &Activity_Room_Cleaning::createScene, kRoomFade, true},
    {5, 5, &LaundryRoomCleaning::createScene, kRoomFade, true},
    {5, 6, &BathRoomVIew::createScene, kRoomFade, true},
    {5, 7, &SwimmingPool::createScene, kRoomFade, true},
};

// The vector is built on the first call, so addRoute works even from another file's static
// initialiser that runs before this file's own.
std::vector<ActivityRoute>& addedRoutes() {
  static std::vector<ActivityRoute> rows;
  return rows;
}

// The comma expression registers the reset handler during static initialisation; the value true is
// there only to give the constant something to hold.
const bool registered = (engine::platform::onProcessReset([] { addedRoutes().clear(); }), true);

// A level screen's lookup accepts a row whatever its flag, a loading screen's only one flagged
// true. A row without a factory never matches, which is why openActivity can call route->factory()
// without a null check.
bool matches(const ActivityRoute& route, int world, int level, bool fromLoadingScreen) {
  return route.factory != nullptr && route.world == world && route.level == level &&
         (route.fromLoadingScreen || !fromLoadingScreen);
}

}  // namespace

// Appending may move the rows in memory, so a pointer that findRoute gave to an added row must not
// be used after this call.
void addRoute(const ActivityRoute& route) { addedRoutes().push_back(route); }

// Use the result at once instead of storing it: a pointer into kRoutes stays good, but one to an
// added row ends with the next addRoute or process reset.
const ActivityRoute* findRoute(int world, int level, bool fromLoadingScreen) {
  for (const ActivityRoute& route : addedRoutes()) {
    if (route.world != world || route.level != level) continue;
    if (route.factory == nullptr) return nullptr;  // hides the table's row
    // An added row that fails here because of the loading-screen flag hides nothing: the search
    // goes on through the later added rows and then the table.
    if (matches(route, world, level, fromLoadingScreen)) return &route;
  }
  for (const ActivityRoute& route : kRoutes)
    if (matches(route, world, level, fromLoadingScreen)) return &route;
  return nullptr;
}

// Gives the address, not the value, so that openWorldLevel can write the level through it.
int* levelVariable(int world) {
  switch (world) {
    case 1: return &Which_Level_School;
    case 2: return &Which_Level_Home;
    case 3: return &Which_Level_Tollivan;
    case 4: return &Which_Level_Rumplebee;
    case 5: return &Which_Level_Wisperlane;
    default: return nullptr;
  }
}

// Asks as a level screen would, so true does not promise that the loading screen can open the
// pair: isRouted(3, 2) is true, yet openActivity(3, 2, true) returns false.
bool isRouted(int world, int level) {
  if (findRoute(world, level, false) != nullptr) return true;
  engine::log("no activity scene for world %d level %d yet", world, level);
  return false;
}

bool openActivity(int world, int level, bool fromLoadingScreen) {
  const ActivityRoute* route = findRoute(world, level, fromLoadingScreen);
  if (route == nullptr) {
    engine::log("no activity scene for world %d level %d", world, level);
    return false;
  }
  // The factory runs only here, so a lookup alone never builds a scene.
  engine::Director::instance().replaceScene(route->factory(), route->transition);
  return true;
}

bool openWorldLevel(int world, int level) {
  int* levelVar = levelVariable(world);
  if (levelVar == nullptr) {
    engine::log("no world %d", world);
    return false;
  }
  // Both globals are set before the factory runs, so a scene can already read them while it is
  // being built. They keep the new values when nothing opens: openWorldLevel(3, 2) leaves
  // Which_Game at 3 and Which_Level_Tollivan at 2 and returns false. An unknown world has returned
  // earlier and changes neither.
  Which_Game = world;
  *levelVar = level;
  return openActivity(world, level, true);
}

// Numbers outside 1 to 5, zero and negatives included, fall to the default, so callers need no
// range check.
engine::Scene* createWorldScreen(int world) {
  switch (world) {
    case 1: return Level_ScreenSchool::createScene();
    case 2: return Level_ScreenHome::createScene();
    case 3: return level_screen::createScene();
    case 4: return LevelScene::createScene();
    case 5: return level_screen_wisperlane::createScene();
    default: return Level_Screen_Five::createScene();
  }
}

}  // namespace routes
