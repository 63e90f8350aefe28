#include "common/RubStage.h"

#include "common/StageBars.h"

namespace common {

using namespace engine::actions;

void RubStage::bind(const RubRow& row, std::vector<engine::Node*> patches,
                    engine::ProgressTimer* bar, HeldTool* tool) {
  row_ = row;
  patches_ = std::move(patches);
  homes_.clear();
  for (engine::Node* patch : patches_) homes_.push_back(patch->getPosition());
  bar_ = bar;
  tool_ = tool;
}

bool RubStage::rubs(engine::Node* patch) const {
  switch (row_.kind) {
    case RubKind::Fade:
    case RubKind::Count:
      return patch->getOpacity() > row_.floor;
    case RubKind::Grow:
      return patch->getScale() == 0.0f;
    case RubKind::Shrink:
      return patch->getScale() == 1.0f;
  }
  return false;
}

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
    case RubKind::Count:
      break;
  }
}

int RubStage::rub() {
  if (!tool_) return 0;
  engine::Node* rubber = tool_->head();
  int rubbed = 0;
  for (engine::Node* patch : patches_) {
    if (!meets(rubber, patch)) continue;
    if (row_.contactLoop && rubber->getNumberOfRunningActions() == 0) {
      engine::AudioEngine::play2d(row_.contactLoop, true, 1.0f);
      rubber->runAction(repeatForever(delay(0.1f)));
    }
    if (!rubs(patch)) continue;
    giveWay(patch);
    StageBars::add(bar_, row_.share);
    ++rubbed;
  }
  if (rubbed > 0 && row_.kind == RubKind::Fade) tool_->loop().resume();
  return rubbed;
}

bool RubStage::latchFull() {
  if (!bar_ || bar_->getPercentage() < row_.fullAt) return false;
  bar_->setPercentage(row_.latchTo);
  return true;
}

std::vector<size_t> RubStage::takeWiped() {
  std::vector<size_t> wiped;
  if (row_.kind != RubKind::Fade) return wiped;
  for (size_t i = 0; i < patches_.size(); ++i) {
    engine::Node* patch = patches_[i];
    if (patch->getOpacity() > row_.floor) continue;
    patch->setOpacity(static_cast<uint8_t>(row_.floor + 1));
    patch->setPosition(kParked);
    wiped.push_back(i);
  }
  return wiped;
}

}  // namespace common
