// The wrecked kitchen's rub stages: the spray on the walls, the sponge's foam and the towel.
#include "base/globals.h"
#include "home/Kitchen_CleaningHome.h"
#include "home/Kitchen_CleaningHomeParts.h"

using Self = Kitchen_CleaningHome;
using namespace kitchen;

namespace {

const Vec2 kSprayBottleAt[9] = {{403.2f, 503.6f}, {590.4f, 560.4f}, {986.4f, 238.4f},
                                {810.6f, 200.0f}, {284.2f, 143.6f}, {779.9f, 486.8f},
                                {549.2f, 420.8f}, {790.8f, 384.8f}, {724.1f, 188.0f}};

}  // namespace

// ---- the spray ----

// The first patch the nozzle meets that is not yet sprayed takes the shot.
void Self::aimSpray(Vec2) {
  if (Spray_Bottle && sprayRub_.takeEach([this](size_t i) { sprayTarget(int(i) + 1); })) endThisTouch();
}

void Self::sprayTarget(int k) {
  playOnce(kBubblePop);
  spray_state = Done;
  sprayed += 1;
  hint_.hide();
  parkRing(Foam_Ring[k], kFar);
  if (Hit_Sprite) Hit_Sprite->setPosition(Foam_Patch[k]->getPosition());
  setPatch(Foam_Patch[k], foam_state[k], PatchSprayed);
  Foam_Patch[k]->runAction(delayed(0.8f, fadeTo(0.3f, 152), delay(0.4f), fadeTo(0.3f, 255)));
  schedule(ENGINE_SEL(Self::Spray_Method), 0.7f, 1, 0.5f);
  Spray_Bottle->runAction(jump(0.3f, kSprayBottleAt[k - 1]));
}

void Self::Spray_Method(float) {
  playOnce("Quorvin_spray.mp3");
  spray_steps += 1;
  if (engine::ParticleSystem* cloud = common::spawnParticle(
          this, "Quorvin_spray.plist", Spray_Bottle->getPosition() + Vec2(-48.0f, 82.0f), 0.5f, 0)) {
    cloud->setRotation(180.0f);
    cloud->setStartColor({0.0f, 1.0f, 0.0f, 1.0f});
    cloud->setEndColor({0.0f, 1.0f, 0.0f, 1.0f});
  }
  sprayRub_.stepBar(5.55555f, 0.35f, 0.3f);  // a puff's share: two a shot, nine shots
  if (sprayed == 9) {
    endSprayStage();
  } else if (spray_steps == 2 && sprayed < 10) {
    spray_steps = 0;
    Spray_Bottle->runAction(delayed(0.7f, eased(0.5f, kSprayHome),
                                    call([this] { spray_state = Waiting; })));
    unlock(1.2f);
  }
  sparkle(0.7f);
  praise(0.9f);
}

void Self::endSprayStage() {
  hint_.hide();
  dragHint({872.6f, 63.6f}, {229.9f, 526.8f}, 3.5f);
  endStage({.writes = {{&spray_state, Closed}, {&sprayed, Closed}},
            .out = {{{Spray_Bottle},
                     sequence(eased(0.5f, kSprayHome), delay(0.3f), eased(0.5f, {1200.0f, 109.2f})),
                     1.2f}},
            .own =
                [this] {
                  ringsBackAfter(3.5f);
                  schedule(ENGINE_SEL(Self::Tool_Come_Sound), 1.0f, 1, 2.0f);
                },
            .in = {{{Sponge},
                    sequence(eased(0.5f, kSpongeHome), call([this] { spray_state = Closed; })),
                    3.0f},
                   panelOutAndBack(2.0f),
                   {{Progress_Bar}, progressTo(0.1f, 0.0f), 2.5f}},
            .later = {{ENGINE_SEL(Self::Touch_Method), 3.5f}}});
}

// The foam rings wait at their patches, hidden, and show again after `seconds`, spinning.
void Self::ringsBackAfter(float seconds) {
  for (int k = 1; k <= 9; ++k) {
    engine::Sprite* ring = Foam_Ring[k];
    if (!ring || !Foam_Patch[k]) continue;
    ring->stopAllActions();
    ring->setPosition(Foam_Patch[k]->getPosition());
    ring->runAction(sequence(hide(), delay(seconds), show()));
    spinAndPulse(ring);
  }
}

// The bar frame out to the left after `after`, and back half a second later for the next bar.
common::NodeMove Self::panelOutAndBack(float after) const {
  if (!Progress_Panel) return {};
  const float y = Progress_Panel->getPositionY();
  return {{Progress_Panel}, sequence(eased(0.5f, {-200.0f, y}), delay(0.5f), eased(0.5f, {50.5f, y})), after};
}

// ---- the sponge and the towel ----

// Each patch the sponge meets hides its ring and the hint; the dust under a foam patch is left at
// the foam's opacity at each rub, and goes when it is wiped.
void Self::rubSponge(Vec2) {
  spongeRub_.rubEach([this](const common::RubStage::PatchRub& rub) {
    const size_t k = rub.patch + 1;
    hint_.hide();
    if (Foam_Ring[k]) Foam_Ring[k]->setVisible(false);
    if (rub.wiped) {
      wiped += 1;
      finishPatch(Foam_Patch[k], foam_state[k], Foam_Ring[k], spongeTool_.loop());
      if (Dust_Patch[k]) Dust_Patch[k]->setOpacity(0);
    } else if (foam_state[k] != PatchRubbed && Dust_Patch[k]) {
      markOpacity(Dust_Patch[k], Foam_Patch[k]->getOpacity());
    }
  });
  if (wiped == kFoamPatches) endSpongeStage();
}

void Self::setPatch(engine::Sprite* patch, int& state, int value) {
  state = value;
  patch->setRotation(value == PatchSprayed ? 0.0f : 1.0f);
}

// A rubbed patch gone: the rub loop waits, the ring is parked, and the sparkle and praise come
// where it was.
void Self::finishPatch(engine::Sprite* patch, int& state, engine::Sprite* ring, common::LoopSound& loop) {
  loop.pause();
  setPatch(patch, state, PatchRubbed);
  parkRing(ring, kFar);
  if (Hit_Sprite) Hit_Sprite->setPosition(patch->getPosition());
  sparkle(0.1f);
  praise(0.3f);
}

void Self::endSpongeStage() {
  if (Soap_Particle) Soap_Particle->setPosition({2000.0f, 2000.0f});
  hint_.hide();
  dragHint({856.3f, 62.4f}, {192.9f, 516.0f}, 2.8f);
  endStage({.writes = {{&sponge_state, Done}, {&wiped, kFoamClosed}},
            .loop = &spongeTool_.loop(),
            .out = {{{Sponge}, sequence(eased(0.5f, kSpongeHome), delay(0.5f), eased(0.5f, {1200.0f, 84.0f})), 0.3f}},
            .own = [this] { schedule(ENGINE_SEL(Self::Tool_Come_Sound), 1.0f, 1, 1.3f); },
            .in = {{{Towel}, eased(0.5f, kTowelHome), 2.3f},
                   panelOutAndBack(1.3f),
                   {{Progress_Bar}, progressTo(0.1f, 0.0f), 1.8f}},
            .later = {{ENGINE_SEL(Self::Touch_Method), 2.8f}}});
}

void Self::rubTowel(Vec2) {
  towelRub_.rubEach([this](const common::RubStage::PatchRub& rub) {
    const size_t k = rub.patch + 1;
    hint_.hide();
    if (Dirt_Ring[k]) Dirt_Ring[k]->setVisible(false);
    if (!rub.wiped) return;
    dried += 1;
    finishPatch(Dirt_Patch[k], dirt_state[k], Dirt_Ring[k], towelTool_.loop());
  });
  if (dried == 11) endTowelStage();
}

void Self::endTowelStage() {
  unschedule(ENGINE_SEL(Self::Sound_play));  // the loop is stopped here, not paused
  hint_.show({.step = 0,
              .kind = common::HintKind::Bob,
              .from = {468.7f, 421.2f},
              .to = {468.7f, 401.2f},
              .timing = {.move = 0.5f, .back = 0.5f, .showAfter = 1.8f},
              .rotation = 0.0f,
              .flippedY = true});
  common::StageEnd row{.writes = {{&towel_state, Done}, {&dried, 12}},
                       .loop = &towelTool_.loop(),
                       .out = {{{Towel},
                                sequence(eased(0.5f, kTowelHome), delay(0.5f), eased(0.5f, {1200.0f, 62.4f})),
                                0.3f}},
                       .in = {{{Progress_Bar}, progressTo(0.1f, 0.0f), 1.8f}},
                       .later = {{ENGINE_SEL(Self::Tool_Come_Sound), 1.3f}, {ENGINE_SEL(Self::Touch_Method), 1.8f}}};
  if (Progress_Panel)
    row.out.push_back({{Progress_Panel}, eased(0.5f, {-200.0f, Progress_Panel->getPositionY()}), 1.3f});
  endStage(row);
}
