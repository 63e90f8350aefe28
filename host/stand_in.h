#pragma once
// The stand-in for the host application and the advertising service: every static method the game
// calls is present, the queries answer what the options and the script say.
#include "engine/bridge.h"
#include "options.h"

namespace host {

// Declares every method of the two host classes and sets the answers.
void declareHostMethods(engine::StandInHost& host, const AdAnswers& answers);
// Changes the answers of the three queries (banner height, icon and interstitial readiness).
void applyAnswers(engine::StandInHost& host, const AdAnswers& answers);

}  // namespace host
