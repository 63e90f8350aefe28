// The canteen's flower pot: the broken pot opened in its pop-up, five pieces put back each in its
// own place, and the mended pot.
#include "school/Canteen_View.h"

#include "school/SchoolScene.h"

// =============================================================================================
// Scheduled members

void Canteen_View::PotZorder_Decrease(float) {
  for (size_t k = 0; k < potPieces_.size(); ++k) potPieces_[k].node->setLocalZOrder(10);
}

void Canteen_View::PotDirtParticle_Method(float) {
  addSparkle(kSparkle, {512, 384});
  playOnce(kParticleSound);
}

// =============================================================================================
// Handlers

void Canteen_View::tapBrokenPot(Vec2 p) {
  if (!hits(brokenPot_, p)) return;
  endStage(popUpOpens(PotOpening, potPopUp_, PotPiecesWait));
}

void Canteen_View::pickPotPieces(Vec2 p) {
  // Every thumb is tested on its own: a touch on two thumbs takes both pieces.
  for (size_t k = 0; k < potPieces_.size(); ++k) {
    if (!hits(potThumbs_[k], p) || !potPieces_.take(k)) continue;
    potPieces_[k].node->setVisible(true);
    potThumbs_[k]->setVisible(false);
    potPieces_[k].node->stopAllActions();
    for (size_t j = 0; j < potPieces_.size(); ++j)
      potPieces_[j].node->setLocalZOrder(j == k ? 11 : 10);
    acceptPick();
  }
}

// The pop-up stands at the origin at scale 1 by now, so the point means the same in it; a piece
// fits only its own place.
void Canteen_View::dragPotPieces(Vec2 p) {
  potPieces_.followByHit(p, potColliders_, potTargets_, [this](size_t k) {
    potPieces_[k].node->runAction(jumpTo(1.0f, kPotTargetAt[k], 50, 1));
    praiseAfter(1.0f);
    effectAfter(1.0f);
    if (k > 0) soundAfter("Dustbin_Sound", "metaldropk.mp3", 1.0f);
  });
}

void Canteen_View::finishPotWhenMended(Vec2) {
  if (!potPieces_.closeIfAllPlaced()) return;
  endStage({.next = PotMended,
            .hide = {brokenPot_},
            .out = {{{wholePot_}, fadeIn(1.0f), 1.0f},
                    {common::itemsOf(potPieces_), fadeOut(1.0f), 1.0f},
                    {{potPopUp_}, scaleTo(1.0f, 0.0f), 2.0f}},
            .own = [this] { mendedPot_->setVisible(true); },
            .shown = {innerNext_},
            .shownAfter = 3.0f,
            // the sparkle before the praise: both come at 1 s, in the order they are armed
            .later = {{ENGINE_SEL(Canteen_View::PotDirtParticle_Method), 1.0f},
                      {ENGINE_SEL(FramedActivity::rendomsound), 1.0f}},
            .thenStep = WashbasinWaits,
            .thenAfter = 3.0f});
}

void Canteen_View::returnPotPieces(Vec2) {
  potPieces_.releaseHeld([this](size_t k) {
    returnAndHide(potPieces_[k].node, kPotThumbAt[k], 0.5f);
    potThumbs_[k]->runAction(delayed(0.5f, show()));
    scheduleOnce(ENGINE_SEL(Canteen_View::PotZorder_Decrease), 0.5f);
  });
}
