/*
 * Shows stage progress in two ways. StageBars puts several bars at one fixed place on the layer,
 * with a separate frame that slides in over them, while StageBarPanel hangs a single bar on a
 * panel so that both slide together. Each needs build() first, and a part that could not be
 * created turns its later slides into no-ops. Movement is done with actions, so a call returns
 * before the slide has happened.
 */
#include "common/StageBars.h"

#include "common/Actions.h"
#include "common/Nodes.h"
#include "common/Sounds.h"
#include "common/StageEnd.h"

namespace common {

using namespace engine::actions;

void StageBars::build(engine::Node* layer, int count, const StageBarsLayout& layout) {
  // Kept as the target of frameIn(): the bars stand here from the start, while the frame waits at
  // framePark.
  at_ = layout.at;
  frame_ = engine::Sprite::create(layout.frameImage);
  if (frame_) {
    frame_->setPosition(layout.framePark);
    layer->addChild(frame_, layout.z);
  }
  for (int i = 0; i < count; ++i) {
    auto* bar = engine::ProgressTimer::create(engine::Sprite::create(layout.barImage));
    // A failed bar is stored as null too, so that bar number n stays at index n - 1.
    bars_.push_back(bar);
    if (!bar) continue;
    bar->setType(engine::ProgressTimer::Type::BAR);
    bar->setMidpoint({1.0f, -1.0f});
    bar->setBarChangeRate({0.0f, 1.0f});
    bar->setPercentage(0.0f);
    bar->setPosition(layout.at);
    layer->addChild(bar, layout.z);
  }
  if (frame_ && layout.topImage) {
    if (auto* top = addSprite(frame_, layout.topImage, layout.topAt)) top->setGlobalZOrder(layout.topGlobalZ);
  }
}

engine::ProgressTimer* StageBars::bar(int number) const {
  if (number < 1 || number > count()) return nullptr;
  return bars_[size_t(number - 1)];
}

// The sum is made in double and rounded to float once, when it is stored; a null bar is ignored.
void StageBars::add(engine::ProgressTimer* bar, double inc) {
  if (bar) bar->setPercentage(static_cast<float>(static_cast<double>(bar->getPercentage()) + inc));
}

void StageBars::frameIn(float wait, bool easeBackOut, float seconds) {
  if (!frame_) return;
  engine::ActionPtr move = moveTo(seconds, at_);
  // The parameter hides the function of the same name, hence the full qualification. Only the move
  // is eased, not the wait.
  if (easeBackOut) move = engine::actions::easeBackOut(move);
  frame_->runAction(delayed(wait, move));
}

// The moves are relative to where the frame is when they start: from x 800 it goes to 1300 and,
// with comeBack, returns to 800 a second later.
void StageBars::frameOut(bool comeBack, float wait) {
  if (!frame_) return;
  if (comeBack)
    frame_->runAction(delayed(wait, moveBy(1.0f, {500, 0}), moveBy(1.0f, {-500, 0})));
  else
    frame_->runAction(delayed(wait, moveBy(1.0f, {500, 0})));
}

// The bars are children of the layer, not of the frame, so frameOut() does not take them along.
void StageBars::barOut(int number, float wait) {
  if (auto* b = bar(number)) b->runAction(delayed(wait, moveBy(1.0f, {500, 0})));
}

// ---- one bar in a sliding panel ----

BarPanelRow tollivanBarPanel(float y) {
  return {.panel = "progress_bar.png",
          .bar = "progress_bar_top.png",
          .parked = {-100.0f, y},
          .shown = {23.44f, y},
          .z = 10,
          .barAt = {5.41f, 0.0f},
          .barZ = 10,
          .barAnchor = {0.1f, 0.0f},
          .midpoint = {1.0f, 0.0f},
          .changeRate = {0.0f, 1.0f},
          .outSeconds = 0.5f,
          .ease = BarEase::BackInOut};
}

void StageBarPanel::build(engine::Node* layer, const BarPanelRow& row) {
  row_ = row;
  // builtAt changes only the starting place; slideOut() still goes to parked.
  panel_ = addSprite(layer, row.panel, row.builtAt.value_or(row.parked), row.z);
  if (!panel_) return;
  auto addTop = [&] {
    if (row.top) addSprite(panel_, row.top, row.topAt, row.topZ, row.topScale);
  };
  // At equal z the child added first is drawn first, so topUnder decides whether the top lies
  // below or above the bar.
  if (row.topUnder) addTop();
  bar_ = engine::ProgressTimer::create(engine::Sprite::create(row.bar));
  if (bar_) {
    bar_->setType(engine::ProgressTimer::Type::BAR);
    bar_->setMidpoint(row.midpoint);
    bar_->setBarChangeRate(row.changeRate);
    bar_->setPercentage(row.startPercent);
    bar_->setAnchorPoint(row.barAnchor);
    const engine::Size size = panel_->getContentSize();
    bar_->setPosition(row.barCentred ? engine::Vec2(size.width / 2, size.height / 2) : row.barAt);
    panel_->addChild(bar_, row.barZ);
  }
  if (!row.topUnder) addTop();
}

engine::ActionPtr StageBarPanel::slideTo(engine::Vec2 to, float seconds, BarEase ease) const {
  engine::ActionPtr move = moveTo(seconds, to);
  switch (ease) {
    case BarEase::None:
      return move;
    case BarEase::BackOut:
      return easeBackOut(move);
    case BarEase::BackInOut:
      return easeBackInOut(move);
    case BarEase::BackIn:
      return easeBackIn(move);
  }
  return move;
}

void StageBarPanel::slideIn(float wait) {
  if (panel_) panel_->runAction(delayed(wait, slideTo(row_.shown, row_.inSeconds, row_.ease)));
}

void StageBarPanel::slideOut(float wait) {
  if (panel_)
    panel_->runAction(
        delayed(wait, slideTo(row_.parked, row_.outSeconds, row_.outEase.value_or(row_.ease))));
}

void StageBarPanel::slideOutAndEmpty(float wait, const char* sound) {
  if (!panel_) return;
  const BarEase out = row_.outEase.value_or(row_.ease);
  // Only the pointer is captured, so the text must still exist when the wait is over; a string
  // literal does.
  engine::ActionPtr startSound = call([sound] {
    if (sound) playOnce(sound);
  });
  // The bar is emptied after the slide, so that it does not drop to 0 while still in view. The
  // last call uses this, so the panel object must outlive the action.
  panel_->runAction(delayed(wait, startSound, slideTo(row_.parked, row_.outSeconds, out),
                            call([this] { empty(); })));
}

void StageBarPanel::empty() {
  if (bar_) bar_->setPercentage(0.0f);
}

// ---- the Wisperlane rooms' ways in and out ----

void StageBarPanel::enter(const char* sound) {
  // A bar exists only if build() made the panel, so this test covers panel_ as well. A second
  // enter() before exit() does nothing, not even its sound.
  if (!bar_ || inView_) return;
  setInView(true);
  panel_->runAction(spawn(slideTo(row_.shown, row_.inSeconds, row_.ease),
                          call([sound] { playOnce(sound); })));
}

void StageBarPanel::exit(const char* sound) {
  if (!bar_) return;
  // Cleared as the slide starts, so enter() is accepted again before the panel has arrived.
  setInView(false);
  panel_->runAction(sequence(spawn(slideTo(row_.parked, row_.outSeconds,
                                           row_.outEase.value_or(row_.ease)),
                                   call([sound] { playOnce(sound); })),
                             call([this] { empty(); })));
}

// The member is the state; the tag only shows it to whoever reads the bar.
void StageBarPanel::setInView(bool inView) {
  inView_ = inView;
  bar_->setTag(inView ? row_.inViewTag : -1);
}

void StageBarPanel::slideInTo(engine::Vec2 to) {
  if (!panel_) return;
  empty();
  // Drops any slide still running or waiting, which would otherwise move the panel against the new
  // one.
  panel_->stopAllActions();
  panel_->runAction(slideTo(to, row_.inSeconds, row_.ease));
}

void StageBarPanel::slideOutTo(engine::Vec2 to) {
  if (!panel_) return;
  panel_->stopAllActions();
  panel_->runAction(slideTo(to, row_.outSeconds, row_.outEase.value_or(row_.ease)));
}

// ---- a stage end's slides ----

NodeMove StageBarPanel::comeIn() const {
  // Only describes the move; nothing slides until the caller runs the action on the panel.
  return {{panel_}, slideTo(row_.shown, row_.inSeconds, row_.ease)};
}

NodeMove StageBarPanel::goOut(engine::ActionPtr then) const {
  engine::ActionPtr slide = slideTo(row_.parked, row_.outSeconds, row_.outEase.value_or(row_.ease));
  // The follow-up runs once the panel is parked. Unlike exit(), this leaves the bar's percentage
  // as it is.
  return {{panel_}, then ? sequence(slide, then) : slide};
}

}  // namespace common
