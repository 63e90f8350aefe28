// The canteen's washbasin: five plates poured on, scrubbed, rinsed under the tap and put in the
// rack, plate 5 first.
#include "school/Canteen_View.h"

#include "school/SchoolScene.h"

// =============================================================================================
// Tools and scheduled members

void Canteen_View::bindWashbasinTools() {
  // Plate k's bottle stage waits at step 30 + 6k (30, 36, 42, 48, 54), so one tool serves the five
  // plates. The stride has to match washStep(), which the handlers below use to set these same
  // steps.
  bottleTool_.bind({.waits = PlateBottleWaits, .stride = kWashStride, .count = kPlates,
                    .home = kLiquidBottleHome},
                   liquidBottle_);
  bottleTool_.arrivesAt({dirtyPlates_.begin(), dirtyPlates_.end()},
                        [this](int plate) { pourLiquid(plate); });
  spongeTool_.bind({.waits = PlateSpongeWaits, .stride = kWashStride, .count = kPlates,
                    .home = kSpongeHome, .releaseStopsAll = true},
                   sponge_);
  // Each plate has a rub stage of its own over its eight bubbles, and 8 x 12.5 fills its bar to
  // 100. The bar number comes from the plate's row, not from k: the first plate uses bar 5 and the
  // others bars 1 to 4.
  for (size_t k = 0; k < kPlates; ++k)
    plateRubs_[k].bind({.kind = common::RubKind::Grow, .bar = kPlateRows[k].bar, .share = kBubbleShare,
                        .contactLoop = kRubSound},
                       {bubbles_[k].begin(), bubbles_[k].end()}, bars_.bar(kPlateRows[k].bar),
                       &spongeTool_);
}

void Canteen_View::WashbasinPlates_Zorder(float) {
  // The water stays above the washed plates, so they look sunk in it. Among the plates index 4 is
  // the highest, at z 19, because it is the first to be racked.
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
// Indexed by plate, so the rack runs through it backwards: index 4 has 63 and 64 and leads to 65,
// while index 0 has 71 and 72 and leads to 73, where the washbasin can be closed.
constexpr RackStage kRackStages[Canteen_View::kPlates] = {
    {Canteen_View::Rack1Waits, Canteen_View::Rack1Held, Canteen_View::WashbasinCloseWaits},
    {Canteen_View::Rack2Waits, Canteen_View::Rack2Held, Canteen_View::Rack1Waits},
    {Canteen_View::Rack3Waits, Canteen_View::Rack3Held, Canteen_View::Rack2Waits},
    {Canteen_View::Rack4Waits, Canteen_View::Rack4Held, Canteen_View::Rack3Waits},
    {Canteen_View::Rack5Waits, Canteen_View::Rack5Held, Canteen_View::Rack4Waits},
};
}  // namespace

int Canteen_View::plateOfRackStep() const {
  // Waiting and held steps give the same plate: 65 and 66 both give index 3.
  for (int k = 0; k < kPlates; ++k)
    if (step_ == kRackStages[k].waits || step_ == kRackStages[k].held) return k;
  return 0;  // the rows call it only at the rack's steps
}

void Canteen_View::openWashbasin(Vec2 p) {
  if (!hits(innerNext_, p)) return;
  // The basin opens during the first second, and the bottle and sponge fly in during the next. The
  // bottle's step is set at 2.1 s, just after both have landed.
  endStage({.next = WashbasinOpening,
            .hide = {innerNext_},
            .sounds = {kWoodClick, kToolCome},
            .in = {{{washbasin_}, scaleTo(1.0f, 1.0f)},
                   {{liquidBottle_}, easeBackOut(moveTo(1.0f, kLiquidBottleHome)), 1.0f},
                   {{sponge_}, easeBackOut(moveTo(1.0f, kSpongeHome)), 1.0f}},
            .later = {{ENGINE_SEL(SchoolFrame::ToolCome_Sound), 1.0f}},
            .hintAfter = 2.0f,
            .thenStep = PlateBottleWaits,
            .thenAfter = 2.1f});
}

void Canteen_View::pourLiquid(int k) {
  const PlateRow& row = kPlateRows[k];
  // The bottle tilts over the plate for 0.5 s, holds for 1 s and takes 1 s to go home, 2.5 s in
  // all, so the sponge's step at 2.6 s finds it back. The drop falls from 0.5 s to 1.45 s, just
  // ahead of the effect.
  endStage({.next = washStep(PlatePouring, k),
            .out = {{{liquidBottle_},
                     sequence(spawn(moveTo(0.5f, row.pour), rotateTo(0.5f, -90)), delay(1.0f),
                              spawn(moveTo(1.0f, kLiquidBottleHome), rotateTo(1.0f, 0)))},
                    {{liquidDrop_}, sequence(show(), moveTo(0.95f, row.dropTarget)), 0.5f}},
            .own = [this] { bars_.frameIn(1.0f); },
            .laterSounds = {{"Drop_Sound", "dropk.mp3", 0.5f}},
            .effectAfter = 1.5f,
            .hintAfter = 2.5f,
            .thenStep = washStep(PlateSpongeWaits, k),
            .thenAfter = 2.6f});
}

// The held step picks the stage: 46 is 34 + 2 x 6, so the sponge rubs the bubbles of index 2.
void Canteen_View::rubPlate(Vec2) { plateRubs_[size_t(spongeTool_.stageHeld(step_))].rub(); }

void Canteen_View::finishPlateWhenBarFull(Vec2) {
  for (int k = 0; k < kPlates; ++k) {
    if (!plateRubs_[size_t(k)].latchFull()) continue;
    const bool last = k == kPlates - 1;
    // The plate's last step leads to the next plate's first: index 1 ends at 41 and goes on to 42.
    // The last plate ends at 59 and goes on to the tap at 60, a second sooner, since no new plate
    // has to come in.
    common::StageEnd end{.next = washStep(PlateWashed, k),
                         .hide = {liquidDrop_, dirtyPlates_[size_t(k)]},
                         .own = [this, k] { showWashedPlate(k); },
                         .effectAfter = 1.0f,
                         .hintAfter = last ? 2.0f : 3.0f,
                         .thenStep = last ? TapWaits : washStep(PlateBottleWaits, k + 1),
                         .thenAfter = last ? 2.1f : 3.1f};
    // The next dirty plate lands at 3 s, just before its bottle step at 3.1 s.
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
  // The fall from pourLiquid() is stopped first, so that it can't pull the drop away from its new
  // place.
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
  common::StageEnd row{.next = TapRunning,
                       .out = {{{liquidBottle_, sponge_}, moveBy(1.0f, {1000, 0})}},
                       .own =
                           [this] {
                             if (tapParticle_) tapParticle_->setVisible(true);
                             tapWater_.start("Effect_waterk.mp3", false);
                           },
                       .sounds = {kClick},
                       .in = {{{basinWater_}, scaleTo(2.0f, 1.0f)}},
                       .effectAfter = 0.1f,
                       .hintAfter = 2.0f,
                       .thenStep = TapCloseWaits,
                       .thenAfter = 2.1f};
  // The 40 bubbles shrink away in the same 2 s in which the water rises; the step for closing the
  // tap follows at 2.1 s.
  for (auto& plate : bubbles_) row.out.push_back({plate, scaleTo(2.0f, 0.0f)});
  endStage(row);
}

void Canteen_View::closeTap(Vec2 p) {
  if (!hits(tap_, p)) return;
  endStage({.next = RackWaits,
            .hide = {tapParticle_},
            .loop = &tapWater_,
            .own = [] { engine::AudioEngine::stopAll(); },
            .sounds = {kClick},
            .effectAfter = 0.1f,
            .hintAfter = 0.5f});
}

// Only the plate of the rack's step is taken: the plates still in the basin lie over each other.
void Canteen_View::pickWashedPlate(Vec2 p) {
  const int k = plateOfRackStep();
  engine::Sprite* plate = washedPlates_[size_t(k)];
  // The hit is tested first, so a touch beside the plate takes nothing and leaves the step at its
  // waiting value.
  if (!hits(plate, p) || !washed_.take(size_t(k))) return;
  step_ = kRackStages[k].held;
  basinWater_->setLocalZOrder(20);
  plate->setLocalZOrder(kPlateRows[k].pickedZ);  // over the water and the plates racked before it
  acceptPick();
}

void Canteen_View::dragWashedPlate(Vec2 p) {
  washed_.follow(p, rackHit_, [this](size_t k) { rackPlate(int(k)); });
}

void Canteen_View::rackPlate(int k) {
  engine::Node* plate = washedPlates_[size_t(k)];
  // The step moves on at once, while the plate is still in its 0.5 s jump; racking index 4 sets
  // 65.
  common::StageEnd row{.next = kRackStages[k].next,
                       .out = {{{plate}, jumpTo(0.5f, kPlateRows[k].rack, 100, 1)}},
                       .own = [this] { hideHint(); },
                       .laterSounds = {{"Dustbin_Sound", "metaldropk.mp3", 0.5f}},
                       .later = {{ENGINE_SEL(FramedActivity::rendomsound), 0.2f}}};
  // The last plate swaps the delayed praise for the step's own effect, and the button that closes
  // the basin shows as the plate lands.
  if (k == 0) {  // the last plate: the washbasin may close
    row.shown = {innerNext_};
    row.shownAfter = 0.5f;
    row.later.clear();
    row.effectAfter = 0.5f;
  }
  endStage(row);
}

void Canteen_View::returnWashedPlate(Vec2) {
  // The plate is worked out from the held step before that step is overwritten: 66 goes back to
  // 65, so the same plate can be picked again. The scheduled member then puts it back under the
  // water.
  step_ = kRackStages[plateOfRackStep()].waits;
  washed_.sendHome(*this, ENGINE_SEL(Canteen_View::WashbasinPlates_Zorder), std::nullopt);
}

void Canteen_View::closeWashbasin(Vec2 p) {
  if (!hits(innerNext_, p)) return;
  endStage({.next = Finished,
            .hide = {innerNext_},
            .out = {{{washbasin_}, scaleTo(1.0f, 0.0f)}},
            .own = [this] { topBar_.next()->setPosition(kNextOnScreen); },
            .sounds = {kClick},
            .effectAfter = 1.0f});  // the finish burst
}
