/*
 * Takes one tool through pick, carry and release, reading from the scene's step number whether it
 * waits or is held. pick() moves the step on, carry() acts only at a held step and may report an
 * arrival, and release() moves the step back and leaves the way home to letGo(). For a scene with
 * a state of its own, take(), follow() and letGo() do this work without a step. The nodes are held
 * as plain pointers, so the scene must keep them alive while they are bound.
 */
#include "common/HeldTool.h"

#include <algorithm>

#include "common/Actions.h"
#include "common/Nodes.h"
#include "common/ToolPlate.h"

namespace common {

using namespace engine::actions;

void returnTool(engine::Node* tool, engine::Vec2 home, float seconds) {
  playOnce(kToolBackSound);
  if (tool) tool->runAction(moveTo(seconds, home));
}

void HeldTool::bind(const ToolRow& row, engine::Node* tool, engine::Node* thumb,
                    engine::Node* head) {
  row_ = row;
  tool_ = tool;
  thumb_ = thumb;
  head_ = head;
}

void HeldTool::bindOnPlate(const ToolRow& row, engine::Node* tool, engine::Node* thumb,
                           engine::Node* plate, engine::Node* head) {
  bind(row, tool, thumb, head);
  plate_ = plate;
}

void HeldTool::comeOntoPlate(float wait, engine::Vec2 thumbAt, engine::Vec2 toolAt) const {
  if (thumb_) slideOntoPlate(thumb_, thumbAt, wait);
  slideOntoPlate(tool_, toolAt, wait);
}

void HeldTool::leavePlate(float wait, engine::Vec2 spot, engine::Vec2 parked, float thumbWait,
                          float thumbThen, engine::Vec2 thumbParked, bool eased) const {
  toolLeavesPlate(tool_, spot, wait, parked, eased);
  if (thumb_) thumbLeavesPlate(thumb_, thumbWait, thumbThen, thumbParked);
}

void HeldTool::arrivesAt(std::vector<engine::Node*> targets, std::function<void(int)> arrive) {
  targets_ = std::move(targets);
  arrive_ = std::move(arrive);
}

// With waits 3, stride 4 and count 2, step 3 gives stage 0 and step 7 gives stage 1, while step 5
// gives -1. If two stages share a step, the lower one is returned.
int HeldTool::stageWaiting(int step) const {
  for (int k = 0; k < row_.count; ++k)
    if (step == row_.waits + k * row_.stride) return k;
  return -1;
}

// Undoes the pick's move and looks up the waiting step. With waits 3, a tool with pickBy 1 is held
// at 4, and one with pickBy -1 is held at 2; both lead back to 3.
int HeldTool::stageHeld(int step) const { return stageWaiting(step - row_.pickBy); }

bool HeldTool::pick(int& step, engine::Vec2 point, const std::function<void()>& clicked) {
  const int stage = tool_ ? stageWaiting(step) : -1;
  // The touch is tested on the thumb where there is one, as the tool itself may be hidden. A
  // refused pick returns before the step or a node is changed.
  if (stage < 0 || !hits(thumb_ ? thumb_ : tool_, point) || (pickIf_ && !pickIf_())) return false;
  stage_ = stage;
  step += row_.pickBy;
  // Noted before a carry can move anything: a PutBack return and a row with homeAtPick both send
  // the tool to this point.
  pickedAt_ = (thumb_ ? thumb_ : tool_)->getPosition();
  if (row_.pickStopsReturn) stopReturn();
  if (thumb_ && !row_.swapsOnCarry) {
    if (!row_.thumbStays) thumb_->setVisible(false);
    tool_->setVisible(true);
  }
  if (plate_) plate_->setVisible(false);
  for (PickPart part : pickParts(row_.pickOrder)) playPickPart(part, clicked);
  return true;
}

// The order of each kind of pick, as the parts it runs one after another.
std::array<HeldTool::PickPart, 3> HeldTool::pickParts(PickOrder order) {
  switch (order) {
    case PickOrder::ExtrasLoopClick:
      return {PickPart::Extras, PickPart::Loop, PickPart::Click};
    case PickOrder::ExtrasClickLoop:
      return {PickPart::Extras, PickPart::Click, PickPart::Loop};
    case PickOrder::LoopClickExtras:
      return {PickPart::Loop, PickPart::Click, PickPart::Extras};
    case PickOrder::ClickExtrasLoop:
      break;
  }
  // ClickExtrasLoop leaves the switch to end here, so the function has a result for that order
  // too.
  return {PickPart::Click, PickPart::Extras, PickPart::Loop};
}

void HeldTool::playPickPart(PickPart part, const std::function<void()>& clicked) {
  switch (part) {
    case PickPart::Click:
      if (row_.pickSound) playOnce(row_.pickSound);
      if (clicked) clicked();
      break;
    case PickPart::Extras:
      if (onPick_) onPick_();
      break;
    case PickPart::Loop:
      if (row_.loop) loop_.start(row_.loop, row_.loopStartsPaused);
      break;
  }
}

// A pick during the way home: the tool's pending hide, its thumb's pending show and the ways of
// the nodes beside it are stopped, so what the finger takes stays in sight and with it.
void HeldTool::stopReturn() {
  // Only actions under the return tag are stopped, so other actions on these nodes, such as an
  // animation, run on.
  tool_->stopAllActionsByTag(kToolReturnTag);
  if (thumb_) thumb_->stopAllActionsByTag(kToolReturnTag);
  for (engine::Node* node : beside_) node->stopAllActionsByTag(kToolReturnTag);
}

void HeldTool::returnBeside(engine::Node* node, engine::ActionPtr way) {
  if (!node) return;
  way->setTag(kToolReturnTag);
  node->runAction(std::move(way));
  // Each node is listed once, however many releases send it home, so the list does not grow with
  // every return.
  if (std::find(beside_.begin(), beside_.end(), node) == beside_.end()) beside_.push_back(node);
}

void HeldTool::carry(int step, engine::Vec2 point) {
  const int stage = stageHeld(step);
  if (!tool_ || stage < 0) return;
  if (row_.carriedZ) {
    if (head_) head_->setLocalZOrder(*row_.carriedZ);
    tool_->setLocalZOrder(*row_.carriedZ);
  }
  follow(point);
  for (const auto& [node, z] : along_) {
    // These nodes go to the bare finger point, without the keepsTo rule or the row's carriedFrom
    // that follow() applies to the tool.
    node->setPosition(point);
    if (z) node->setLocalZOrder(*z);
  }
  if (thumb_ && row_.swapsOnCarry) {
    thumb_->setVisible(false);
    tool_->setVisible(true);
  }
  // The head must be moved before the test below, which may use its box; otherwise an arrival
  // would be judged from the last carry's place.
  if (head_) head_->setPosition(point + row_.headOffset);
  if (!arrive_ || targets_.empty()) return;
  // A single target serves every stage. With more than one, the list is indexed by stage and needs
  // an entry for each stage of the row.
  engine::Node* target = targets_[targets_.size() == 1 ? 0 : size_t(stage)];
  if (meets(row_.headArrives ? head() : tool_, target)) arrive_(stage);
}

void HeldTool::release(int& step) {
  if (!tool_ || stageHeld(step) < 0 || (releaseIf_ && !releaseIf_())) return;
  // With waits 3 and pickBy 1, a release from step 4 goes to 3 with backBy 1 and to 2 with backBy
  // 2. The step is written before letGo(), so the scene's onRelease already sees the new one.
  step -= row_.backBy * row_.pickBy;
  letGo();
}

void HeldTool::take(engine::Vec2 at) {
  if (!tool_) return;
  tool_->stopAllActions();
  if (thumb_) {
    thumb_->stopAllActionsByTag(kToolReturnTag);
    thumb_->setVisible(false);
  }
  tool_->setVisible(true);
  tool_->setPosition(at);
}

void HeldTool::letGo() {
  if (!tool_) return;
  if (row_.loop && row_.loopStopsFirst) loop_.stop();
  if (row_.back == ToolReturn::Snap) return snapHome();
  if (row_.releaseStopsAll) {
    tool_->stopAllActions();
    // This comes before the release and back sounds are started, since it would cut them off if it
    // ran after them.
    engine::AudioEngine::stopAll();
  } else if (row_.releaseStopsActions) {
    tool_->stopAllActions();
  }
  if (row_.back == ToolReturn::ToPlate) {
    if (row_.loop) loop_.stop();
    const engine::Vec2 home = row_.homeAtThumb && thumb_ ? thumb_->getPosition() : row_.home;
    returnToPlate(plate_, tool_, home, thumb_);
    sendAlongHome(home);
    if (onRelease_) onRelease_();
    return;
  }
  if (row_.releaseSound) playOnce(row_.releaseSound);
  if (row_.backSound && !row_.backSoundOnTheWay) playOnce(row_.backSound);
  if (row_.back == ToolReturn::PutBack) {
    (thumb_ ? thumb_ : tool_)->setPosition(pickedAt_);
    if (thumb_) {
      thumb_->setVisible(true);
      tool_->setPosition(row_.home);
    }
  } else if (row_.back == ToolReturn::FlyAndHide) {
    // The sequence hides the tool only after the move has ended, and onHome runs last, when the
    // tool is already out of sight.
    std::vector<engine::ActionPtr> way{soundedOnTheWay(moveTo(row_.backSeconds, home())), hide()};
    if (onHome_) way.push_back(call(onHome_));
    engine::ActionPtr home = sequence(std::move(way));
    home->setTag(kToolReturnTag);
    tool_->runAction(home);
    if (thumb_) {
      // The thumb waits as long as the tool's flight takes, so it appears as the tool lands. Both
      // actions carry the return tag, which lets stopReturn() cancel the hide and the show
      // together.
      engine::ActionPtr showAtHome = landing_ ? delayed(row_.backSeconds, show(), landing_())
                                              : delayed(row_.backSeconds, show());
      showAtHome->setTag(kToolReturnTag);
      thumb_->runAction(showAtHome);
    }
  } else if (row_.back == ToolReturn::Stays) {
    // where it was let go, until the scene's onRelease moves it
  } else if (onHome_) {
    tool_->runAction(sequence(moveTo(row_.backSeconds, home()), call(onHome_)));
  } else {
    tool_->runAction(flownHome());
    sendAlongHome(row_.home);
  }
  if (row_.loop && !row_.loopStopsFirst) loop_.stop();
  if (onRelease_) onRelease_();
}

// ---- the way home of a Fly return, and of what was carried along ----

void HeldTool::carriesAlong(engine::Node* node, std::optional<int> z) {
  if (node) along_.emplace_back(node, z);
}

void HeldTool::sendAlongHome(engine::Vec2 home) const {
  // A new action is built for each node, so no two nodes share one. The point passed in is used
  // for a plate return only; otherwise wayHome() works out the target itself.
  for (const auto& [node, z] : along_)
    node->runAction(row_.back == ToolReturn::ToPlate ? plateSlide(home, 0.5f) : wayHome());
}

// ---- the nodes a carry takes along ----

void HeldTool::carriesBeside(engine::Node* node, engine::Vec2 from) {
  if (node) carried_.emplace_back(node, from);
}

void HeldTool::follow(engine::Vec2 point) {
  if (!tool_) return;
  const engine::Vec2 before = tool_->getPosition();
  tool_->setPosition((keepsTo_ ? keepsTo_(point) : point) + row_.carriedFrom);
  // Take a tool at (100, 100), a finger at (150, 120) and no carriedFrom or rule. A node set off
  // by (20, 0) goes to (170, 120), or to (120, 100) when the row's besideTrails is set.
  const engine::Vec2 at = row_.besideTrails ? before : tool_->getPosition();
  for (const auto& [node, from] : carried_) node->setPosition(at + from);
  for (const auto& [node, from] : carriedAfter_) node->setPosition(tool_->getPosition() + from);
}

void HeldTool::carriesBesideAfter(engine::Node* node, engine::Vec2 from) {
  if (node) carriedAfter_.emplace_back(node, from);
}

engine::ActionPtr HeldTool::wayHome() const {
  engine::ActionPtr move = moveTo(row_.backSeconds, home());
  return row_.backEases ? easeBackInOut(move) : move;
}

// The tool's own way home, its landing after.
engine::ActionPtr HeldTool::flownHome() const {
  engine::ActionPtr way = soundedOnTheWay(wayHome());
  return landing_ ? sequence(std::move(way), landing_()) : way;
}

// A way home with its back sound at the first frame, when the row says so.
engine::ActionPtr HeldTool::soundedOnTheWay(engine::ActionPtr way) const {
  if (!row_.backSoundOnTheWay || !row_.backSound) return way;
  // The call runs beside the move and takes no time of its own, so the way keeps its length. The
  // sound is copied into the call, so binding another row during the flight does not change it.
  return spawn(std::move(way), call([sound = row_.backSound] { playOnce(sound); }));
}

// A tool put back at once: nothing flies, so its loop ends before the back sound, and it is home
// as the release returns.
void HeldTool::snapHome() {
  if (row_.loop) loop_.stop();
  tool_->setPosition(row_.home);
  if (thumb_) {
    tool_->setVisible(false);
    thumb_->setVisible(true);
  }
  if (onHome_) onHome_();
  if (row_.backSound) playOnce(row_.backSound);
  if (onRelease_) onRelease_();
}

}  // namespace common
