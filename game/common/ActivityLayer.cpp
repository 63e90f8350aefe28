/*
 * Routes touches through a table of rows, arms named timers and carries out a stage's end from one
 * row of data. The listeners turn each touch into a point in the layer's space and hand it to
 * dispatch, which runs the handler or held-tool phase of the matching rows. Those handlers, the
 * timers and endStage write the step or another state int, and that value decides which rows
 * answer next.
 */
#include "common/ActivityLayer.h"

#include "common/Actions.h"
#include "common/Sounds.h"
#include "common/StageBars.h"

namespace common {

using engine::Vec2;

// ---- touches ----

namespace {
Vec2 layerPoint(const engine::Node* layer, const engine::Touch* touch) {
  Vec2 gl = engine::Director::instance().convertToGL(touch->getLocationInView());
  return layer->convertToNodeSpace(gl);
}
}  // namespace

void ActivityLayer::listenToTouchesAndKeys() {
  auto* touches = engine::TouchListener::create();
  touches->setSwallowTouches(swallowsTouches());
  touches->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
    dispatch(Phase::Began, layerPoint(this, t));
    // Claims the touch; without it the engine would send this listener no move or end for the same
    // touch.
    return true;
  };
  touches->onTouchMoved = [this](engine::Touch* t, engine::Event*) {
    dispatch(Phase::Moved, layerPoint(this, t));
  };
  touches->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
    dispatch(Phase::Ended, layerPoint(this, t));
  };
  // Read once, here, as is swallowsTouches(), so a scene has to set the flag before it calls this
  // method.
  if (cancelReleases_)
    touches->onTouchCancelled = [this](engine::Touch* t, engine::Event*) {
      dispatch(Phase::Ended, layerPoint(this, t));
    };
  auto* keys = engine::KeyListener::create();
  keys->onKeyReleased = [this](engine::KeyCode, engine::Event*) { keyReleased(); };
  auto& dispatcher = engine::Director::instance().getEventDispatcher();
  dispatcher.addEventListenerWithSceneGraphPriority(touches, this);
  dispatcher.addEventListenerWithSceneGraphPriority(keys, this);
}

// The rows run in table order, each reading its state again, so a row that moves a state on lets
// a later row act on the same touch, as the scenes' block order intends (unless the scene reads
// the step once a phase: then the rows over the step match the step the touch found).
void ActivityLayer::dispatch(Phase phase, Vec2 point) {
  // Cleared for each phase, so ending the touch in Began skips only the remaining rows of Began;
  // the later Moved and Ended still run theirs.
  touchEnded_ = false;
  const int arrivedAt = step_;
  // touchRows_ is a span that owns nothing, so the scene's table must live as long as touches can
  // arrive.
  for (const TouchRow& row : touchRows_) {
    if (touchEnded_) break;
    const bool readsStep = row.state == &ActivityLayer::step_;
    // Say the touch finds step 3 and a row moves it to 4. With stepReadOnce_ the later rows for 3
    // still run and those for 4 stay silent; without it the rows for 4 answer this same touch.
    // Rows over a state of the scene's own read it afresh either way.
    const int step = stepReadOnce_ && readsStep ? arrivedAt : this->*row.state;
    if (row.phase != phase || !row.answersAt(step)) continue;
    if (row.tool)
      runToolRow(row, point);
    else
      (this->*row.run)(point);
  }
}

void ActivityLayer::runToolRow(const TouchRow& row, Vec2 point) {
  HeldTool& tool = this->*row.tool;
  // A reference, so the tool's pick and release write straight into the step or into the state the
  // row names.
  int& state = this->*row.state;
  switch (row.toolPhase) {
    case ToolPhase::Pick:
      // Asked before pick, which may move the state on. The point plays no part, so a touch away
      // from the tool also skips the rows below.
      if (tool.row().pickEndsTouch && tool.stageWaiting(state) >= 0) endThisTouch();
      tool.pick(state, point, [this, &tool] { toolPicked(tool); });
      break;
    case ToolPhase::Carry:
      tool.carry(state, point);
      break;
    case ToolPhase::Release:
      tool.release(state);
      break;
    case ToolPhase::None:
      break;
  }
}

void ActivityLayer::acceptPick() { playOnce(kClickSound); }

void ActivityLayer::toolPicked(const HeldTool& tool) {
  if (!tool.row().pickSound && tool.row().pickClicks) playOnce(kClickSound);
}

// ---- timers ----

void ActivityLayer::after(const std::string& name, float delay, std::function<void()> fn) {
  scheduleOnce([fn = std::move(fn)](float) { fn(); }, delay, name);
}
void ActivityLayer::every(const std::string& name, float interval, unsigned repeat, float delay,
                          std::function<void()> fn) {
  schedule([fn = std::move(fn)](float) { fn(); }, interval, repeat, delay, name);
}
void ActivityLayer::cancel(const std::string& name) { unschedule(name); }
void ActivityLayer::setStepAfter(int value, float delay) {
  // The value is part of the name, so setters for 4 and 5 can be pending together, while a second
  // setter for 4 replaces the first.
  after("GenVar_" + std::to_string(value), delay, [this, value] { step_ = value; });
}
void ActivityLayer::soundAfter(const std::string& name, const std::string& file, float delay,
                               float interval, unsigned repeat) {
  every(name, interval, repeat, delay, [file] { playOnce(file); });
}

// ---- a stage's end ----

namespace {

void runMove(const NodeMove& move, const engine::ActionPtr& action) {
  for (engine::Node* node : move.nodes) {
    if (move.stopsFirst) node->stopAllActions();
    // A running action holds the progress of one node, so each node needs its own clone.
    engine::ActionPtr copy = action->clone();
    node->runAction(move.after > 0.0f ? delayed(move.after, copy) : copy);
  }
}

// The flight home, then what the tool starts once it is home.
engine::ActionPtr thenOnceHome(const engine::ActionPtr& flight, const OnceHome& home) {
  if (!home.landed && !home.later) return flight;
  using namespace engine::actions;
  // Either function may be empty, so the check is made when the call runs; fn is copied, so the
  // row need not outlive the flight.
  auto run = [](const std::function<void()>& fn) {
    return call([fn] {
      if (fn) fn();
    });
  };
  // With wait 0.5, landed runs as the flight ends and later half a second after that.
  return sequence(flight, run(home.landed), delay(home.wait), run(home.later));
}

void endBars(const StageBarsEnd& end) {
  if (!end.bars) return;
  if (end.frame == BarFrame::OutAndBack || end.frame == BarFrame::Out)
    end.bars->frameOut(end.frame == BarFrame::OutAndBack);
  else if (end.frame == BarFrame::In)
    end.bars->frameIn(end.frameAfter, true);
  if (end.barOut) end.bars->barOut(end.barOut);
}

}  // namespace

// The six steps of StageEnd, in the order of its fields.
void ActivityLayer::endStage(const StageEnd& row) {
  // 1. the states written
  if (row.next) *(row.state ? row.state : &step_) = *row.next;
  // Comes after `next`, so a write to the same state wins.
  for (const StateWrite& write : row.writes) *write.state = write.value;
  // These run as actions on the layer, not as named timers: cancelling its timers leaves them
  // pending, while stopping its actions drops them.
  for (const LaterWrite& write : row.laterWrites)
    runAction(delayed(write.delay, engine::actions::call([write] { *write.state = write.value; })));
  // 2. what the stage leaves behind
  for (const OpacityMark& mark : row.marks)
    for (engine::Node* node : mark.nodes) {
      // A negative opacity or tag leaves the node's own value; opacity must stay within 255 to fit
      // the byte.
      if (mark.opacity >= 0) node->setOpacity(uint8_t(mark.opacity));
      if (mark.tag >= 0) node->setTag(mark.tag);
    }
  for (engine::Node* node : row.hide) node->setVisible(false);
  // 3. the tool put away
  if (row.tool) row.tool->loop().stop();
  if (row.loop) row.loop->stop();
  if (row.headAway) row.headAway->runAction(engine::actions::moveTo(0.01f, kHeadAway));
  // Only the first move carries onceHome. If it names several nodes, each clone makes the calls;
  // with no moves out, they never run.
  for (size_t k = 0; k < row.out.size(); ++k)
    runMove(row.out[k], k == 0 ? thenOnceHome(row.out[k].action, row.onceHome) : row.out[k].action);
  // Sees the new states and the moves out already started, but runs before the sounds, the moves
  // in and the timers are set off.
  if (row.own) row.own();  // 4. the scene's own part
  // 5. what comes next
  for (const char* file : row.sounds) playOnce(file);
  for (const NodeMove& move : row.in) runMove(move, move.action);
  for (engine::Node* node : row.shown)
    node->runAction(delayed(row.shownAfter, engine::actions::show()));
  // 6. the timers, in the order they are armed
  endBars(row.bars);
  for (const LaterSound& sound : row.laterSounds)
    soundAfter(sound.name, sound.file, sound.delay, sound.interval, sound.repeat);
  for (const LaterMember& timer : row.later) scheduleOnce(timer.member, timer.delay);
  if (row.effectAfter || row.hintAfter) stepCue(row.effectAfter, row.hintAfter);
  // Writes the layer's step_, even when row.state sent `next` to another state.
  if (row.thenStep) setStepAfter(*row.thenStep, row.thenAfter);
}

}  // namespace common
