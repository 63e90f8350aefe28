#include "common/HintHand.h"

#include <algorithm>

namespace common {

using namespace engine::actions;

void HintHand::build(engine::Node* layer, engine::Vec2 at, int z, const char* image) {
  hand_ = engine::Sprite::create(image);
  if (!hand_) return;
  hand_->setPosition(at);
  hand_->setRotation(90.0f);
  hand_->setVisible(false);
  layer->addChild(hand_, z);
}

bool HintHand::showFor(int step, std::span<const HintRow> rows) {
  auto row = std::find_if(rows.begin(), rows.end(), [step](const HintRow& r) { return r.step == step; });
  if (row == rows.end()) return false;
  show(*row);
  return true;
}

void HintHand::show(const HintRow& row) {
  if (!hand_) return;
  hand_->stopAllActions();
  hand_->setPosition(row.from);
  switch (row.kind) {
    case HintKind::Drag:
      hand_->runAction(repeatForever(sequence(engine::actions::show(), moveTo(1.0f, row.to),
                                              engine::actions::hide(), moveTo(0.5f, row.from))));
      break;
    case HintKind::Tap:
      hand_->runAction(repeatForever(sequence(engine::actions::show(), delay(0.5f),
                                              engine::actions::hide(), delay(0.5f))));
      break;
    case HintKind::PressAndSlide: {
      auto press = [] { return sequence(scaleTo(0.5f, 0.8f), scaleTo(0.5f, 1.0f)); };
      hand_->runAction(repeatForever(sequence(engine::actions::show(), press(), moveTo(0.5f, row.to),
                                              press(), moveTo(0.5f, row.from))));
      break;
    }
  }
}

void HintHand::hide() {
  if (!hand_) return;
  hand_->stopAllActions();
  hand_->setVisible(false);
}

}  // namespace common
