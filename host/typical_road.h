#pragma once
// The game's typical road, played when `run` has no script (and by `play` without a display):
// launch, title, world map, School, the first activity, with screenshots along the way. It goes as
// far as the game is built and says where it stopped.
#include <iosfwd>

namespace host {

class Session;

// The session must be launched. Returns false when a screenshot could not be written.
bool playTypicalRoad(Session& session, std::ostream& messages);

}  // namespace host
