#include "common/StageBars.h"

namespace common {

using namespace engine::actions;

void StageBars::build(engine::Node* layer, int count, const StageBarsLayout& layout) {
  at_ = layout.at;
  frame_ = engine::Sprite::create(layout.frameImage);
  if (frame_) {
    frame_->setPosition(layout.framePark);
    layer->addChild(frame_, layout.z);
  }
  for (int i = 0; i < count; ++i) {
    auto* bar = engine::ProgressTimer::create(engine::Sprite::create(layout.barImage));
    bars_.push_back(bar);
    if (!bar) continue;
    bar->setType(engine::ProgressTimer::Type::BAR);
    bar->setMidpoint({1.0f, -1.0f});
    bar->setBarChangeRate({0.0f, 1.0f});
    bar->setPercentage(0.0f);
    bar->setPosition(layout.at);
    layer->addChild(bar, layout.z);
  }
}

engine::ProgressTimer* StageBars::bar(int number) const {
  if (number < 1 || number > count()) return nullptr;
  return bars_[size_t(number - 1)];
}

void StageBars::add(engine::ProgressTimer* bar, double inc) {
  if (bar) bar->setPercentage(static_cast<float>(static_cast<double>(bar->getPercentage()) + inc));
}

void StageBars::frameIn(float wait, bool easeBackOut) {
  if (!frame_) return;
  engine::ActionPtr move = moveTo(1.0f, at_);
  if (easeBackOut) move = engine::actions::easeBackOut(move);
  frame_->runAction(sequence(delay(wait), move));
}

void StageBars::frameOut(bool comeBack, float wait) {
  if (!frame_) return;
  if (comeBack)
    frame_->runAction(sequence(delay(wait), moveBy(1.0f, {500, 0}), moveBy(1.0f, {-500, 0})));
  else
    frame_->runAction(sequence(delay(wait), moveBy(1.0f, {500, 0})));
}

void StageBars::barOut(int number, float wait) {
  if (auto* b = bar(number)) b->runAction(sequence(delay(wait), moveBy(1.0f, {500, 0})));
}

}  // namespace common
