// The swimming pool's in-room shop, open from the umbrella's payment for as long as the child
// likes: a tap on the table, the chair, the pool tube or the toy fans its five looks out, a tap on
// one gives the piece that look and folds the fan back in. It has no end.
#include <vector>

#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "wisperlane/Hand_Indication.h"
#include "wisperlane/SceneNames.h"
#include "wisperlane/SwimmingPool.h"
#include "wisperlane/SwimmingPoolRows.h"

using P = SwimmingPool;
using pool::kPieces;
using pool::PieceRow;

namespace {
constexpr float kOptionStep = 0.2f;
constexpr float kOptionFlight = 0.3f;
constexpr float kFoldFlight = 0.5f;

engine::ActionPtr bandage() {
  return call([] { common::playOnce("bandageout.mp3"); });
}
}  // namespace

// The four pieces, then every open piece's options.
void P::shopTaps(Vec2 point) {
  if (shopBusy_ != 0) return;
  for (int p = Table; p <= Toy; ++p) {
    engine::Sprite* pc = piece(p);
    if (common::hits(pc, point) && pieces_ == Choosable) openPiece(p);
  }
  for (int p = Table; p <= Toy; ++p)
    for (int k = 1; k <= 5; ++k) {
      engine::Sprite* o = option(p, k);
      if (common::hits(o, point) && !optionHeld_[size_t(p)][size_t(k)] &&
          choiceOpen_[size_t(p)] == 1)
        pickOption(p, k);
    }
}

void P::openPiece(int p) {
  shopBusy_ = 1;
  common::playOnce("button_touch.mp3");
  markPieces(FanOut);
  n_.itemArrow[size_t(p + 1)]->setVisible(false);
  hideOverlay();
  choiceOpen_[size_t(p)] = 1;
  const PieceRow& row = kPieces[p];
  for (int k = 1; k <= 5; ++k) {
    const float flight = k == 1 ? row.firstFlight : kOptionFlight;
    const Vec2 to = kOptionSpots[size_t(p)][size_t(k - 1)];
    std::vector<engine::ActionPtr> steps;
    steps.push_back(delay(float(k - 1) * kOptionStep));
    if (k <= 3) {
      steps.push_back(spawn(scaleTo(flight, 1.0f), moveTo(flight, to)));
      steps.push_back(bandage());
    } else {
      steps.push_back(spawn(scaleTo(flight, 1.0f), moveTo(flight, to), bandage()));
    }
    if (k == 5)
      steps.push_back(call([this, p] {
        shopBusy_ = 0;
        if (hintShown_[size_t(p)] != 0) return;
        n_.tapHand.pointAt(kPieces[p].hint);
        hintShown_[size_t(p)] = 1;
      }));
    steps.push_back(common::squash());
    option(p, k)->runAction(sequence(std::move(steps)));
  }
}

void P::pickOption(int p, int k) {
  shopBusy_ = 1;
  common::playOnce("button_touch.mp3");
  choiceOpen_[size_t(p)] = 0;
  n_.tapHand.conceal();
  pickedOption_ = k;
  engine::Sprite* o = option(p, k);
  markOption(p, k, true);
  o->stopAllActions();
  hideOverlay();
  o->runAction(sequence(scaleTo(0.2f, 0.95f), scaleTo(0.2f, 1.0f)));
  const PieceRow& row = kPieces[p];
  const Vec2 target = row.fixedPoint ? row.point : piece(p)->getPosition();
  engine::ActionPtr steps =
      sequence(moveTo(row.sparkleFlight, target), call([this, p] { applyLook(p); }), delay(0.5f),
               call([this, p] { foldOptions(p); }));
  doneParticle_ = common::spawnParticle(this, "doneParticles.plist", o->getPosition(), 1.0f, 0);
  if (doneParticle_) {
    doneParticle_->setDuration(0.5f);
    doneParticle_->runAction(std::move(steps));
  } else {
    runAction(std::move(steps));  // no particle: the same steps, timed on the room
  }
}

void P::applyLook(int p) {
  const PieceRow& row = kPieces[p];
  engine::Sprite* pc = piece(p);
  const Vec2 at = row.fixedPoint ? row.point : pc->getPosition();
  pc->setTexture(common::numbered(row.newImage, pickedOption_));
  pc->runAction(sequence(scaleTo(0.4f, 1.1f), scaleTo(0.4f, 1.0f)));
  sparkleAt(at);
}

void P::foldOptions(int p) {
  const PieceRow& row = kPieces[p];
  const Vec2 into = row.fixedPoint ? row.point : piece(p)->getPosition();
  for (int k = 5; k >= 1; --k) {
    const bool soundAtStart = k <= 2;
    std::vector<engine::ActionPtr> steps;
    steps.push_back(delay(float(5 - k) * kOptionStep));
    if (soundAtStart) steps.push_back(bandage());
    steps.push_back(spawn(scaleTo(kFoldFlight, 0.0f), moveTo(kFoldFlight, into)));
    if (!soundAtStart) steps.push_back(bandage());
    if (k == 1)
      steps.push_back(call([this, p] {
        shopBusy_ = 0;
        markOption(p, pickedOption_, false);
        markPieces(Choosable);
        choiceOpen_[size_t(p)] = 0;
      }));
    option(p, k)->runAction(sequence(std::move(steps)));
  }
}

void P::markOption(int p, int k, bool held) {
  optionHeld_[size_t(p)][size_t(k)] = held;
  option(p, k)->setOpacity(held ? Held : Ready);
}

void P::markPieces(int mark) {
  pieces_ = mark;
  for (int p = Table; p <= Toy; ++p) piece(p)->setOpacity(uint8_t(mark));
}
