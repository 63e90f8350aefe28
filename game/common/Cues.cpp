/*
 * Arms named timers on an activity layer that later pulse an item, spawn particles or raise a
 * fill. The callbacks hold plain pointers and references, so the nodes must still exist when a
 * timer fires. A cue is stopped by rebuilding its timer name from the same number.
 */
#include "common/Cues.h"

#include "common/Actions.h"
#include "common/ActivityLayer.h"
#include "common/Particles.h"
#include "common/Sounds.h"

namespace common {

using engine::Vec2;

void pulseCueAfter(ActivityLayer& layer, int n, engine::Node* item, float delay, float up,
                   float back) {
  layer.after("TrashScale_" + std::to_string(n), delay,
              [item, up, back] { pulseForever(item, up, back); });
}

void startIndicationCue(ActivityLayer& layer, int n, Vec2 home, float firstDelay) {
  const Vec2 at = home - Vec2(50, 0);
  // 19 repeats after the first run: with firstDelay 8 the last burst comes at 8 + 19 * 10 = 198 s.
  layer.every("Trash_Particle" + std::to_string(n), 10.0f, 19, firstDelay,
              [&layer, at] { spawnParticle(&layer, "indication_particlek.plist", at); });
}

void stopIndicationCue(ActivityLayer& layer, int n) {
  layer.cancel("Trash_Particle" + std::to_string(n));
}

void areaBurstAfter(ActivityLayer& layer, const std::string& name, float delay, Vec2 at) {
  layer.after(name, delay, [&layer, at] {
    spawnParticle(&layer, "Gen_Park.plist", at);
    playOnce("particles_soundk.mp3");
  });
}

void startFill(ActivityLayer& layer, const std::string& name, engine::ProgressTimer* fill,
               float rearm, float tick) {
  if (!fill) return;
  const std::string tickName = name + "_Method";
  layer.every(name + "_MethodStart", rearm, engine::kRepeatForever, rearm,
              [&layer, fill, tickName, tick] {
                layer.every(tickName, tick, engine::kRepeatForever, 0.0f,
                            [fill] { fill->setPercentage(fill->getPercentage() + 1.0f); });
              });
}

}  // namespace common
