#include "typical_road.h"

#include <ostream>
#include <string>

#include "runner.h"

namespace host {

namespace {

// One stop of the road: tap (when `tapX` is set), wait for the scene to come, look around, shoot.
struct Stop {
  const char* scene;      // class of the scene's layer
  float maxSeconds;       // how long it may take to come
  bool tap;
  float tapX, tapY;       // design point tapped to go there
  float settleSeconds;    // time to let its entrance play before the shot
  const char* shot;
};

constexpr Stop kRoad[] = {
    {"Loading_Screen", 1.0f, false, 0, 0, 3.0f, "01-title.png"},
    {"Level_Screen_Five", 120.0f, false, 0, 0, 1.0f, "02-world-map.png"},
    {"Level_ScreenSchool", 5.0f, true, 884.843f, 354.78f, 1.0f, "03-school.png"},  // School picture
    {"Bus_View", 5.0f, true, 218.0f, 699.46f, 2.0f, "04-bus.png"},                 // first activity
};

}  // namespace

bool playTypicalRoad(Session& session, std::ostream& messages) {
  bool ok = true;
  for (const Stop& stop : kRoad) {
    if (stop.tap) {
      Command tap;
      tap.kind = Command::Kind::Tap;
      tap.x = stop.tapX;
      tap.y = stop.tapY;
      session.execute(tap);
    }
    if (!session.advanceUntilScene(stop.scene, stop.maxSeconds)) {
      const std::string at = session.sceneClass();
      messages << "kidsgame: the typical road stops here: " << stop.scene << " did not open (showing "
               << (at.empty() ? "no scene" : at) << ")\n";
      ok = session.shot("stopped.png") && ok;
      return ok;
    }
    session.advance(framesFor(stop.settleSeconds));
    ok = session.shot(stop.shot) && ok;
    messages << "kidsgame: " << stop.scene << " -> " << session.shotsDir() << "/" << stop.shot << "\n";
  }
  return ok;
}

}  // namespace host
