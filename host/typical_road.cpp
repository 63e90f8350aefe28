#include "typical_road.h"

#include <ostream>
#include <string>

#include "echo.h"
#include "runner.h"

namespace host {

// Runs the road's commands; an `await` that is not met ends the road with a screenshot of where it
// stopped, and every shot says which scene it shows.
bool playTypicalRoad(Session& session, std::ostream& messages) {
  const std::vector<Command> road = parseScript(std::string(typicalRoadText()), "typical_road.txt");
  bool ok = true;
  for (const Command& c : road) {
    const bool done = session.execute(c);
    if (c.kind == Command::Kind::Await && !done) {
      messages << "kidsgame: the typical road stops here: " << c.file << " did not open (showing "
               << session.sceneOrNone() << ")\n";
      return session.shot("stopped.png") && ok;
    }
    if (c.kind == Command::Kind::Shot && done) {
      messages << "kidsgame: " << session.sceneOrNone() << " -> " << printable(session.shotsDir()) << "/" << c.file
               << "\n";
    }
    ok = done && ok;
  }
  return ok;
}

}  // namespace host
