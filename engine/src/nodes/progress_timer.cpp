#include "engine/progress_timer.h"

#include <algorithm>

#include "engine/visitor.h"

namespace engine {

ProgressTimer::ProgressTimer() = default;
ProgressTimer::~ProgressTimer() = default;

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
  auto* timer = new ProgressTimer();
  timer->initWithSprite(sprite);
  timer->autorelease();
  return timer;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  sprite_ = RefPtr<Sprite>(sprite);
  // The box is the sprite's whole box, whatever share of it shows.
  setContentSize(sprite ? sprite->getContentSize() : Size());
  return true;
}

void ProgressTimer::setPercentage(float percent) {
  // Clamped, so a fill that keeps adding holds at exactly 100.
  percentage_ = std::clamp(percent, 0.0f, 100.0f);
  noteDrawingChange(this);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
  midpoint_ = Vec2(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
  noteDrawingChange(this);
}

void ProgressTimer::accept(NodeVisitor& visitor) { visitor.visit(*this); }

}  // namespace engine
