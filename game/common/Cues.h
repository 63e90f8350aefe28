#pragma once
// Cues and fills a scene arms on its layer's timers, whatever its frame: the pulse and indication
// cues of a waiting item, an area's burst, a liquid fill's tick. Each timer keeps its name.
#include <string>

#include "engine/engine.h"

namespace common {

class ActivityLayer;

// The pulse cue "TrashScale_<n>" of a waiting item: after delay, the item pulses forever (scale
// to `up` in 0.5 s, back in 0.5 s). A pick stops it with the item's other actions.
void pulseCueAfter(ActivityLayer& layer, int n, engine::Node* item, float delay, float up = 1.1f,
                   float back = 1.0f);
// The indication cue "Trash_Particle<n>": "indication_particlek.plist" 50 units left of the
// item's home, every 10 s for 20 runs, the first after firstDelay.
void startIndicationCue(ActivityLayer& layer, int n, engine::Vec2 home, float firstDelay = 8.0f);
void stopIndicationCue(ActivityLayer& layer, int n);
// An area burst, the timer `name`: after delay, "Gen_Park.plist" at the screen centre (or `at`)
// with "particles_soundk.mp3" (a cleaned area or lawn).
void areaBurstAfter(ActivityLayer& layer, const std::string& name, float delay,
                    engine::Vec2 at = {512.0f, 384.0f});
// A liquid fill that rises by 1 % a tick and holds at 100: the starter "<name>_MethodStart" runs
// every `rearm` s without end, the first time `rearm` s from now, and each run arms the tick
// "<name>_Method" (every `tick` s without end). Arming the pending tick restarts it, so a re-arm
// never adds a second tick. Nothing stops either: both end with the layer. A missing fill (its
// progress timer could not be made) is not ticked.
void startFill(ActivityLayer& layer, const std::string& name, engine::ProgressTimer* fill,
               float rearm = 0.5f, float tick = 0.027f);

}  // namespace common
