/*
 * Lets a group of patches give way under a tool's hit node and feeds the progress to a stage bar.
 * A bind comes first and resets most of the per-stage state. After that the scene makes one pass
 * per move through rub, rubEach or takeEach, then asks takeWiped, latchFull or spent what the move
 * finished. Opacity, scale or percentage on the nodes decides whether a patch is open in rub and
 * rubEach, while takeEach trusts its own flags. The spot functions at the end keep no state and
 * return each move's result.
 */
#include "common/RubStage.h"

#include <algorithm>

#include "common/ActivityLayer.h"
#include "common/Nodes.h"
#include "common/Particles.h"
#include "common/Sounds.h"
#include "common/StageBars.h"

namespace common {

using namespace engine::actions;

void RubStage::bind(const RubRow& row, std::vector<engine::Node*> patches,
                    engine::ProgressTimer* bar, HeldTool* tool) {
  // The other bind clears tool_, so tool_ can be set only after this call.
  bind(row, std::move(patches), bar, nullptr, nullptr);
  tool_ = tool;  // read at each rub: the tool may be bound to its nodes later
}

// Call meetThrough, meetBy, meetAt, shownOn, stepsBeside and the other setters cleared here after
// the bind, or they are lost. The pacer, the splash, the rub count and the onGiveWay and onMeeting
// callbacks carry over.
void RubStage::bind(const RubRow& row, std::vector<engine::Node*> patches,
                    engine::ProgressTimer* bar, engine::Node* head, LoopSound* loop) {
  row_ = row;
  patches_ = std::move(patches);
  homes_.clear();
  // Homes are read now because wipe later moves the patch to parkAt. A null patch still gets an
  // entry, which keeps the indexes aligned.
  for (engine::Node* patch : patches_) homes_.push_back(patch ? patch->getPosition() : engine::Vec2{});
  wiped_.assign(patches_.size(), false);
  taken_.assign(patches_.size(), false);
  contacts_.clear();
  heads_.clear();
  points_.clear();
  inTurn_ = nullptr;
  meetWhen_ = nullptr;
  shareOf_ = nullptr;
  shownOn_.clear();
  besides_.clear();
  placedAtHead_ = nullptr;
  gauge_ = 0;
  bar_ = bar;
  barFill_ = bar ? bar->getPercentage() : 0.0f;
  tool_ = nullptr;
  head_ = head;
  loop_ = loop;
}

// Grow and Shrink compare with exactly 0 and 1, which works because giveWay moves the scale by a
// whole 1. Except for Trim, where a failed cast just means closed, the patch must not be null.
bool RubStage::rubs(engine::Node* patch) const {
  switch (row_.kind) {
    case RubKind::Fade:
    case RubKind::Count:
      return patch->getOpacity() > row_.floor;
    case RubKind::Grow:
      return patch->getScale() == 0.0f;
    case RubKind::Shrink:
      return patch->getScale() == 1.0f;
    case RubKind::Deepen:
      return patch->getOpacity() < row_.ceiling;
    case RubKind::Trim:
      return trimmed(patch) && trimmed(patch)->getPercentage() > float(row_.floor);
    case RubKind::Rise:
      return patch->getScale() < row_.riseTo;
  }
  return false;
}

// Call it only when rubs() is true: Trim relies on that for its cast. Nothing is clamped before
// the cast to 8 bits, so stepDown must not exceed floor + 1 (floor 10: the lowest open opacity is
// 11, and a step of 11 ends at 0), nor stepUp 256 - ceiling.
void RubStage::giveWay(engine::Node* patch) const {
  switch (row_.kind) {
    case RubKind::Fade:
      patch->setOpacity(static_cast<uint8_t>(patch->getOpacity() - row_.stepDown));
      break;
    case RubKind::Grow:
      patch->setScale(patch->getScale() + 1.0f);
      break;
    case RubKind::Shrink:
      patch->setScale(patch->getScale() - 1.0f);
      break;
    case RubKind::Deepen:
      patch->setOpacity(static_cast<uint8_t>(patch->getOpacity() + row_.stepUp));
      break;
    case RubKind::Rise:
      patch->setScale(patch->getScale() + row_.riseStep);
      break;
    case RubKind::Count:
      break;
    case RubKind::Trim:
      trimmed(patch)->setPercentage(trimmed(patch)->getPercentage() - float(row_.stepDown));
      break;
  }
}

int RubStage::rub() {
  // Reset before the early returns, so met() gives 0 for a move without a hit node or behind a
  // full bar.
  met_ = 0;
  engine::Node* rubber = this->rubber();
  if (!rubber) return 0;
  if (row_.barGate && bar_ && bar_->getPercentage() >= row_.fullAt) return 0;
  LoopSound* loop = row_.kind == RubKind::Fade || row_.loopWakes ? this->loop() : nullptr;
  int rubbed = 0;
  for (size_t i = 0; i < patches_.size(); ++i) {
    engine::Node* patch = patches_[i];
    if (!meets(rubber, contactOf(i))) continue;
    ++met_;
    if (loop && row_.wakes == LoopWake::EachContact) loop->resume();
    // Any action running on the hit node counts as "already started" here, not just the endless
    // delay.
    if (row_.contactLoop && rubber->getNumberOfRunningActions() == 0) {
      engine::AudioEngine::play2d(row_.contactLoop, true, 1.0f);
      rubber->runAction(repeatForever(delay(0.1f)));
    }
    if (!rubs(patch)) {
      // The index waits here until takeWiped empties the list; a patch met by two rub calls in
      // between is listed twice.
      if (row_.wipedOnContact && wipes()) metAtFloor_.push_back(i);
      continue;
    }
    const double share = shareOf_ ? shareOf_(i) : row_.share;
    // Only a share from the scene's function can hold a patch back; a row share of 0 still lets it
    // give way.
    if (shareOf_ && share <= 0.0) continue;
    giveWay(patch);
    showOn(i);
    StageBars::add(bar_, share);
    if (gaveWay_) gaveWay_(i);
    stepBeside(false);
    ++rubbed;
    if (loop && row_.wakes == LoopWake::EachPatch) loop->resume();
  }
  if (loop && rubbed > 0 && row_.wakes == LoopWake::EachMove) loop->resume();
  if (placedAtHead_ && rubbed > 0) placedAtHead_->setPosition(rubber->getPosition());
  return rubbed;
}

// An empty group counts as spent.
bool RubStage::spent() const {
  return std::none_of(patches_.begin(), patches_.end(), [this](engine::Node* p) { return rubs(p); });
}

bool RubStage::latchFull() {
  if (!bar_ || bar_->getPercentage() < row_.fullAt) return false;
  bar_->setPercentage(row_.latchTo);
  return true;
}

void RubStage::wipe(size_t patch) {
  engine::Node* node = patches_[patch];
  if (row_.kind != RubKind::Trim) {
    node->setOpacity(static_cast<uint8_t>(leftAtWipe()));
  } else if (engine::ProgressTimer* bar = trimmed(node)) {
    bar->setPercentage(0.0f);
    bar->stopAllActions();
  }
  node->setPosition(row_.parkAt);
  wiped_[patch] = true;
}

std::vector<size_t> RubStage::takeWiped() {
  std::vector<size_t> wiped;
  // Other kinds never report a wiped patch.
  if (!wipes()) return wiped;
  if (row_.wipedOnContact) {
    wiped.swap(metAtFloor_);
    for (size_t i : wiped) wipe(i);
    return wiped;
  }
  for (size_t i = 0; i < patches_.size(); ++i) {
    // The flag is needed because the opacity or percentage may stay at the floor after a wipe: an
    // emptied Trim bar reads 0 and would be reported again on each call.
    if (wiped_[i] || rubs(patches_[i])) continue;
    wipe(i);
    wiped.push_back(i);
  }
  return wiped;
}

void RubStage::sparkleWiped(ActivityLayer& layer, const char* plist, float scale,
                            std::span<engine::Node* const> pointers,
                            std::span<const engine::Vec2> sparkleAt) {
  for (size_t patch : takeWiped()) {
    // takeWiped has already parked the node, so the sparkle needs the stored home, not the current
    // position.
    spawnParticle(&layer, plist, patch < sparkleAt.size() ? sparkleAt[patch] : home(patch), scale);
    playOnce("particles_soundk.mp3");
    layer.praiseAfter(0.01f);
    if (patch < pointers.size()) pointers[patch]->setVisible(false);
  }
}

// Works on opacity whatever the row's kind, and clamps at 0, so stepDown may be larger than what
// is left.
int RubStage::rubEach(const std::function<void(const PatchRub&)>& rubbed) {
  engine::Node* rubber = this->rubber();
  if (!rubber) return 0;
  LoopSound* loop = this->loop();
  int count = 0;
  for (size_t i = 0; i < patches_.size(); ++i) {
    engine::Node* patch = patches_[i];
    if (!patch) continue;
    if (!meets(rubber, contactOf(i))) {
      missed_ = true;
      continue;
    }
    if (loop && row_.wakes == LoopWake::EachContact) loop->resume();
    const bool open = patch->getOpacity() > row_.floor;
    if (!open && !row_.everyContact) continue;
    if (open) {
      patch->setOpacity(static_cast<uint8_t>(std::max(0, patch->getOpacity() - row_.stepDown)));
      StageBars::add(bar_, row_.share);
      // missed_ is read before it is cleared below. It starts true, so under AfterMiss the very
      // first rub wakes the loop.
      const bool wakes = row_.wakes == LoopWake::EachPatch || (row_.wakes == LoopWake::AfterMiss && missed_);
      missed_ = false;
      if (loop && wakes) loop->resume();
      ++count;
    }
    // The opacity is already lowered here: with wipedAt 50 and stepDown 1, a patch going from 51
    // to 50 is wiped by this rub. A patch at the floor gets this far only with everyContact, and
    // is wiped if its flag is not yet set.
    PatchRub rub{i, countAndPace(),
                 open ? row_.wipedAt >= 0 && patch->getOpacity() <= row_.wipedAt : !wiped_[i]};
    if (rub.wiped) patch->setOpacity(static_cast<uint8_t>(leftAtWipe()));
    if (rub.wiped) wiped_[i] = row_.everyContact;  // an everyContact patch is wiped once
    // Comes after the wipe so the mirrored nodes take the final opacity; the callback runs last
    // and sees everything settled.
    showOn(i);
    splash(rub.sounded);
    stepBeside(rub.wiped);
    rubbed(rub);
    if (row_.onePatch) break;
  }
  if (loop && count > 0 && row_.wakes == LoopWake::EachMove) loop->resume();
  return count;
}

// Each call counts, but only one that starts the sound returns true. The delay on the pacer is the
// timer: with pacedEvery 0.5, rubs in the next half second stay silent.
bool RubStage::countAndPace() {
  ++rubCount_;
  if (row_.countLog) engine::log(row_.countLog, rubCount_);
  if (!row_.pacedSound || !pacer_ || pacer_->getNumberOfRunningActions() != 0) return false;
  pacedId_ = engine::AudioEngine::play2d(row_.pacedSound);
  pacedLive_ = true;
  pacer_->runAction(delay(row_.pacedEvery));
  return true;
}

// With splashEvery set, the splash node's own delay spaces the restarts; otherwise it follows the
// paced sound.
void RubStage::splash(bool sounded) {
  const bool paced = row_.splashEvery > 0.0f;
  if (!splash_ || (paced ? splash_->getNumberOfRunningActions() != 0 : !sounded)) return;
  splash_->resetSystem();
  splash_->setVisible(true);
  if (paced) splash_->runAction(delay(row_.splashEvery));
}

void RubStage::stopPacedSound() {
  if (!pacedLive_) return;
  engine::AudioEngine::stop(pacedId_);
  pacedLive_ = false;
}

int RubStage::takeEach(const std::function<void(size_t)>& taken) {
  engine::Node* const rubber[] = {this->rubber()};
  using Heads = std::span<engine::Node* const>;
  const Heads heads = heads_.empty() ? Heads(rubber) : Heads(heads_);
  LoopSound* loop = row_.wakes == LoopWake::EachPatch ? this->loop() : nullptr;
  int count = 0;
  for (size_t i = 0; i < patches_.size(); ++i) {
    auto meetsPatch = [this, i](engine::Node* head) {
      // A patch without an entry in points_ falls back to its box; one with an empty entry is
      // never met by a head.
      if (!head || i >= points_.size()) return head && meets(head, contactOf(i));
      const std::vector<engine::Vec2>& at = points_[i];
      return std::any_of(at.begin(), at.end(), [head](engine::Vec2 p) { return hits(head, p); });
    };
    if ((inTurn_ && !inTurn_(i)) ||
        !(meetWhen_ ? meetWhen_(i) : std::any_of(heads.begin(), heads.end(), meetsPatch)))
      continue;
    // Runs before the taken check, so it fires again on every later contact, but not for a patch
    // out of its turn.
    if (meeting_) meeting_(i);
    if (taken_[i]) continue;
    // Set before the callback, so taken(patch) and allTaken() already include this patch inside
    // it.
    taken_[i] = true;
    if (loop) loop->resume();
    taken(i);
    StageBars::add(bar_, shareOf_ ? shareOf_(i) : row_.share);
    ++count;
    if (row_.onePatch) break;
  }
  return count;
}

void RubStage::stepBar(float by, float wait, float seconds) {
  // The target moves at once, even while the bar is still waiting or running: from 20, two steps
  // of 5 aim at 25 and then 30.
  barFill_ += by;
  if (bar_) bar_->runAction(sequence(delay(wait), progressTo(seconds, barFill_)));
}

void RubStage::meetAt(std::initializer_list<std::span<const engine::Vec2>> points) {
  points_.clear();
  for (std::span<const engine::Vec2> each : points) points_.emplace_back(each.begin(), each.end());
}

bool RubStage::raiseGauge() {
  // Returns at the first patch met, so a move raises the gauge by one at most, however many
  // patches it touches.
  for (size_t i = 0; rubber() && gauge_ < row_.gaugeTo && i < patches_.size(); ++i)
    if (meets(rubber(), contactOf(i))) return ++gauge_ > 0;
  return false;
}

bool RubStage::latchGauge() {
  if (gauge_ < row_.fullAt) return false;
  gauge_ = int(row_.latchTo);
  return true;
}

void RubStage::showOn(size_t patch) const {
  if (patch >= shownOn_.size()) return;
  for (engine::Node* node : shownOn_[patch])
    if (node) node->setOpacity(patches_[patch]->getOpacity());
}

void RubStage::stepsBeside(engine::Node* node, int step, int atWipe) {
  if (node) besides_.push_back({node, node->getOpacity(), step, atWipe});
}

void RubStage::stepBeside(bool wiped) {
  for (Beside& b : besides_) {
    // The level is an int, so it can be clamped before the cast: 250 with a step of 10 stops at
    // 255 instead of wrapping.
    b.level = wiped && b.atWipe >= 0 ? b.atWipe : std::clamp(b.level + b.step, 0, 255);
    b.node->setOpacity(static_cast<uint8_t>(b.level));
  }
}

bool spotOpen(const engine::Node* spot, const SpotRub& row) {
  const int opacity = spot->getOpacity();
  // A step of 0 is treated as lowering.
  return row.step > 0 ? opacity < row.raiseDoneAt : opacity > row.lowerOpenAbove;
}

SpotRubResult rubSpots(const engine::Node* tester, std::span<engine::Sprite* const> spots,
                       const SpotRub& row, engine::ProgressTimer* bar) {
  return rubSpotsMetThrough(tester, spots, spots, row, bar);
}

// met needs at least as many entries as spots, since both are read with the same index.
SpotRubResult rubSpotsMetThrough(const engine::Node* tester, std::span<engine::Sprite* const> spots,
                                 std::span<engine::Sprite* const> met, const SpotRub& row,
                                 engine::ProgressTimer* bar) {
  SpotRubResult result;
  for (size_t i = 0; i < spots.size(); ++i) {
    engine::Sprite* spot = spots[i];
    if (!spot || !meets(tester, met[i]) || !spotOpen(spot, row)) continue;
    const int opacity = std::clamp(spot->getOpacity() + row.step, 0, 255);
    spot->setOpacity(static_cast<uint8_t>(opacity));
    StageBars::add(bar, row.share);
    result.rubbed.push_back(i);
    // Raising by 5 from 242 gives 247, past 245, so the spot is done and set to 255. When
    // lowering, keep lowerDoneAt equal to lowerOpenAbove: any lower, and a spot can close without
    // being reported done.
    const bool done = row.step > 0 ? opacity >= row.raiseDoneAt : opacity <= row.lowerDoneAt;
    if (!done) continue;
    if (!row.keepsDoneOpacity) spot->setOpacity(row.step > 0 ? 255 : 0);
    result.done.push_back(i);
  }
  return result;
}

}  // namespace common
