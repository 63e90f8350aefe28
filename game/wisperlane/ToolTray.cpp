/*
 * Moves and sounds a room's tools: it slides tool parts, loops a drag hand between two path
 * points, bobs the target arrows, and plays praise clips and sparkles. The slide, praise and
 * sparkle methods are static and keep no state, while the others work on the hand and arrows the
 * room has set. A room sets the path points before handAction and places its arrows before
 * handRun.
 */
#include "wisperlane/ToolTray.h"

#include "common/AssetNames.h"
#include "common/Particles.h"
#include "common/Sounds.h"
#include "wisperlane/SceneNames.h"

namespace wisperlane {

namespace {
constexpr float kHandThere = 0.7f;
constexpr float kHandBack = 0.3f;
constexpr float kHandRotation = -90.0f;
constexpr float kArrowJump = 0.3f;
constexpr float kArrowHeight = 5.0f;
constexpr float kSparkleLife = 0.5f;
constexpr int kSparkleZ = 100;

engine::ActionPtr eased(TrayEase ease, engine::ActionPtr move) {
  return ease == TrayEase::BackIn ? easeBackIn(std::move(move)) : easeBackOut(std::move(move));
}
}  // namespace

void ToolTray::slide(const TraySlide& s, std::function<void()> arrived, const char* arrivalSound) {
  // Null parts are skipped, so the arrival goes to the first part that exists. With no such part
  // neither the sound nor `arrived` runs.
  bool first = true;
  for (engine::Node* part : s.parts) {
    if (!part) continue;
    engine::ActionPtr move = eased(s.ease, moveBy(s.seconds, s.by));
    if (first) {
      part->runAction(sequence(std::move(move), call([arrived, arrivalSound] {
                                 if (arrivalSound) common::playOnce(arrivalSound);
                                 if (arrived) arrived();
                               })));
      first = false;
    } else {
      part->runAction(std::move(move));
    }
  }
}

void ToolTray::handAction(int direction) {
  if (!dragHand_.node() || (direction != 1 && direction != 2)) return;
  const Vec2 from = direction == 1 ? pathStart : pathEnd;
  const Vec2 legs[] = {direction == 1 ? pathEnd : pathStart, from};
  static constexpr float kLegSeconds[] = {kHandThere, kHandBack};
  dragHand_.show({.step = direction, .kind = common::HintKind::Legs, .from = from,
                  .rotation = kHandRotation, .path = legs, .pathSeconds = kLegSeconds,
                  .hiddenOnLastLeg = true});
}

void ToolTray::stopHand() { dragHand_.hide(); }

void ToolTray::handRun() const {
  for (engine::Sprite* arrow : arrows_) {
    if (!arrow) continue;
    // The old bob is stopped first, so repeated calls do not stack jumps on one arrow.
    arrow->stopAllActions();
    arrow->runAction(repeatForever(jumpTo(kArrowJump, arrow->getPosition(), kArrowHeight, 1)));
  }
}

void ToolTray::showArrow(int k, Vec2 at) const {
  if (k < 1 || size_t(k) > arrows_.size() || !arrows_[size_t(k - 1)]) return;
  arrows_[size_t(k - 1)]->setPosition(at);
  arrows_[size_t(k - 1)]->setVisible(true);
}

const char* ToolTray::praise(int& counter) {
  const char* clip;
  // A counter of 0 plays clip 0 and becomes 1; 9 plays the last clip and becomes 10; the next call
  // then plays clip 0 and sets 1, so the wrap neither skips nor repeats a clip.
  if (counter >= int(kPraise.size()) || counter < 0) {
    counter = 1;
    clip = kPraise[0];
  } else {
    clip = kPraise[size_t(counter)];
    ++counter;
  }
  common::playOnce(clip);
  return clip;
}

engine::ParticleSystem* ToolTray::sparkle(engine::Node* layer, int kind) {
  common::playOnce("Change_Sound.mp3");
  if (kind < 1 || kind > 4) return nullptr;
  engine::ParticleSystem* p =
      common::spawnParticle(layer, common::numbered("toolsParticle_%d.plist", kind), {}, 1.0f,
                            kSparkleZ);
  if (p) p->setDuration(kSparkleLife);
  return p;
}

}  // namespace wisperlane
