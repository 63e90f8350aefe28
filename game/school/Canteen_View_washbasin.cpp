// The canteen's washbasin: five plates poured on, scrubbed, rinsed under the tap and put in the
// rack, plate 5 first.
#include "school/Canteen_View.h"

#include "school/SchoolScene.h"

// =============================================================================================
// Tools and scheduled members

void Canteen_View::bindWashbasinTools() {
  bottleTool_.bind({.waits = PlateBottleWaits, .stride = kWashStride, .count = kPlates,
                    .home = kLiquidBottleHome},
                   liquidBottle_);
  bottleTool_.arrivesAt({dirtyPlates_.begin(), dirtyPlates_.end()},
                        [this](int plate) { pourLiquid(plate); });
  spongeTool_.bind({.waits = PlateSpongeWaits, .stride = kWashStride, .count = kPlates,
                    .home = kSpongeHome, .releaseStopsAll = true},
                   sponge_);
  for (size_t k = 0; k < kPlates; ++k)
    plateRubs_[k].bind({.kind = common::RubKind::Grow, .bar = kPlateRows[k].bar, .share = kBubbleShare,
                        .contactLoop = kRubSound},
                       {bubbles_[k].begin(), bubbles_[k].end()}, bars_.bar(kPlateRows[k].bar),
                       &spongeTool_);
}

void Canteen_View::WashbasinPlates_Zorder(float) {
  basinWater_->setLocalZOrder(20);
  for (size_t k = 0; k < kPlates; ++k) washedPlates_[k]->setLocalZOrder(15 + int(k));
}

// =============================================================================================
// Handlers

namespace {
// The rack's steps for plate k: waiting, held, and the step once it is racked (plate 5 goes first,
// plate 1 last).
struct RackStage {
  int waits, held, next;
};
constexpr RackStage kRackStages[Canteen_View::kPlates] = {
    {Canteen_View::Rack1Waits, Canteen_View::Rack1Held, Canteen_View::WashbasinCloseWaits},
    {Canteen_View::Rack2Waits, Canteen_View::Rack2Held, Canteen_View::Rack1Waits},
    {Canteen_View::Rack3Waits, Canteen_View::Rack3Held, Canteen_View::Rack2Waits},
    {Canteen_View::Rack4Waits, Canteen_View::Rack4Held, Canteen_View::Rack3Waits},
    {Canteen_View::Rack5Waits, Canteen_View::Rack5Held, Canteen_View::Rack4Waits},
};
}  // namespace

int Canteen_View::plateOfRackStep() const {
  for (int k = 0; k < kPlates; ++k)
    if (step_ == kRackStages[k].waits || step_ == kRackStages[k].held) return k;
  return 0;  // the rows call it only at the rack's steps
}

void Canteen_View::openWashbasin(Vec2 p) {
  if (!hits(innerNext_, p)) return;
  step_ = WashbasinOpening;
  innerNext_->setVisible(false);
  playOnce({kWoodClick, kToolCome});
  washbasin_->runAction(scaleTo(1.0f, 1.0f));
  liquidBottle_->runAction(delayed(1.0f, easeBackOut(moveTo(1.0f, kLiquidBottleHome))));
  sponge_->runAction(delayed(1.0f, easeBackOut(moveTo(1.0f, kSpongeHome))));
  toolComeAfter(1.0f);
  hideHint();
  hintAfter(2.0f);
  setStepAfter(PlateBottleWaits, 2.1f);
}

void Canteen_View::pourLiquid(int k) {
  const PlateRow& row = kPlateRows[k];
  step_ = washStep(PlatePouring, k);
  liquidBottle_->runAction(sequence(spawn(moveTo(0.5f, row.pour), rotateTo(0.5f, -90)),
                                    delay(1.0f),
                                    spawn(moveTo(1.0f, kLiquidBottleHome), rotateTo(1.0f, 0))));
  liquidDrop_->runAction(delayed(0.5f, show(), moveTo(0.95f, row.dropTarget)));
  bars_.frameIn(1.0f);
  soundAfter("Drop_Sound", "dropk.mp3", 0.5f);
  effectAfter(1.5f);
  setStepAfter(washStep(PlateSpongeWaits, k), 2.6f);
  hideHint();
  hintAfter(2.5f);
}

void Canteen_View::rubPlate(Vec2 p) {
  const int k = spongeTool_.stageHeld(step_);
  if (k < 0) return;
  spongeTool_.carry(step_, p);
  plateRubs_[size_t(k)].rub();
}

void Canteen_View::finishPlateWhenBarFull(Vec2) {
  for (int k = 0; k < kPlates; ++k) {
    if (!plateRubs_[size_t(k)].latchFull()) continue;
    const bool last = k == kPlates - 1;
    common::StageEnd end{.next = washStep(PlateWashed, k),
                         .hide = {liquidDrop_, dirtyPlates_[size_t(k)]},
                         .own = [this, k] { showWashedPlate(k); },
                         .effectAfter = 1.0f,
                         .hintAfter = last ? 2.0f : 3.0f,
                         .thenStep = last ? TapWaits : washStep(PlateBottleWaits, k + 1),
                         .thenAfter = last ? 2.1f : 3.1f};
    if (!last)
      end.in = {{{dirtyPlates_[size_t(k + 1)]}, easeBackOut(moveTo(1.0f, kPlateRows[k + 1].basin)),
                 2.0f}};
    endStage(end);
  }
}

// Plate k washed: its bubbles full, the drop waiting over the next plate, the washed plate shown,
// every sound stopped and the sponge home; the bar and its frame go after a second.
void Canteen_View::showWashedPlate(int k) {
  const bool last = k == kPlates - 1;
  for (engine::Sprite* bubble : bubbles_[size_t(k)]) bubble->setScale(1.0f);
  liquidDrop_->stopAllActions();
  liquidDrop_->setPosition(last ? kParked : kPlateRows[k + 1].dropStart);
  washedPlates_[size_t(k)]->setVisible(true);
  sponge_->stopAllActions();
  engine::AudioEngine::stopAll();
  sponge_->runAction(moveTo(1.0f, kSpongeHome));
  bars_.frameOut(false, 1.0f);
  bars_.barOut(kPlateRows[k].bar, 1.0f);
}

void Canteen_View::openTap(Vec2 p) {
  if (!hits(tap_, p)) return;
  step_ = TapRunning;
  if (tapParticle_) tapParticle_->setVisible(true);
  basinWater_->runAction(scaleTo(2.0f, 1.0f));
  for (auto& plate : bubbles_)
    for (engine::Sprite* bubble : plate) bubble->runAction(scaleTo(2.0f, 0.0f));
  liquidBottle_->runAction(moveBy(1.0f, {1000, 0}));
  sponge_->runAction(moveBy(1.0f, {1000, 0}));
  tapWater_.start("Effect_waterk.mp3", false);
  playOnce(kClick);
  effectAfter(0.1f);
  setStepAfter(TapCloseWaits, 2.1f);
  hideHint();
  hintAfter(2.0f);
}

void Canteen_View::closeTap(Vec2 p) {
  if (!hits(tap_, p)) return;
  step_ = RackWaits;
  if (tapParticle_) tapParticle_->setVisible(false);
  tapWater_.stop();
  engine::AudioEngine::stopAll();
  playOnce(kClick);
  effectAfter(0.1f);
  hideHint();
  hintAfter(0.5f);
}

void Canteen_View::pickWashedPlate(Vec2 p) {
  const int k = plateOfRackStep();
  engine::Sprite* plate = washedPlates_[size_t(k)];
  if (!hits(plate, p)) return;
  step_ = kRackStages[k].held;
  basinWater_->setLocalZOrder(20);
  plate->setLocalZOrder(kPlateRows[k].pickedZ);  // over the water and the plates racked before it
  acceptPick();
}

void Canteen_View::dragWashedPlate(Vec2 p) {
  const int k = plateOfRackStep();
  engine::Sprite* plate = washedPlates_[size_t(k)];
  plate->setPosition(p);
  if (!meets(plate, rackHit_)) return;
  step_ = kRackStages[k].next;
  plate->runAction(jumpTo(0.5f, kPlateRows[k].rack, 100, 1));
  soundAfter("Dustbin_Sound", "metaldropk.mp3", 0.5f);
  hideHint();
  if (k > 0) {
    praiseAfter(0.2f);
    return;
  }
  innerNext_->runAction(delayed(0.5f, show()));  // the last plate: the washbasin may close
  effectAfter(0.5f);
}

void Canteen_View::returnWashedPlate(Vec2) {
  const int k = plateOfRackStep();
  step_ = kRackStages[k].waits;
  common::returnTool(washedPlates_[size_t(k)], kPlateRows[k].basin, 0.5f);
  scheduleOnce(ENGINE_SEL(Canteen_View::WashbasinPlates_Zorder), 0.5f);
}

void Canteen_View::closeWashbasin(Vec2 p) {
  if (!hits(innerNext_, p)) return;
  step_ = Finished;
  washbasin_->runAction(scaleTo(1.0f, 0.0f));
  innerNext_->setVisible(false);
  topBar_.next()->setPosition(kNextOnScreen);
  playOnce(kClick);
  hideHint();
  effectAfter(1.0f);  // the finish burst
}
