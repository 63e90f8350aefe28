#pragma once
// The game's typical road, played when `run` has no script (and by `play` without a display):
// launch, title, world map, School, the bus activity to its end and on through its Next button,
// with screenshots along the way. The road is a script (host/roads/typical_road.txt, built in); it
// goes as far as the game is built and says where it stopped.
#include <iosfwd>
#include <string_view>

namespace host {

class Session;

// The road's script text.
std::string_view typicalRoadText();

// The session must be launched. Returns false when a screenshot could not be written.
bool playTypicalRoad(Session& session, std::ostream& messages);

}  // namespace host
