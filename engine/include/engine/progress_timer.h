#pragma once
#include "engine/sprite.h"

namespace engine {

// Shows part of a sprite: a bar that grows from its midpoint along its change rate, or a radial
// sweep about its midpoint. The percentage is a 32-bit float clamped to 0..100. Its box is its
// sprite's whole box.
class ProgressTimer : public Node {
 public:
  enum class Type { RADIAL, BAR };

  static ProgressTimer* create(Sprite* sprite);
  bool initWithSprite(Sprite* sprite);

  void setType(Type type) {
    type_ = type;
    noteDrawingChange(this);
  }
  Type getType() const { return type_; }
  void setPercentage(float percent);
  float getPercentage() const { return percentage_; }
  void setMidpoint(const Vec2& midpoint);  // each axis clamped to [0, 1]
  const Vec2& getMidpoint() const { return midpoint_; }
  void setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = rate;
    noteDrawingChange(this);
  }
  const Vec2& getBarChangeRate() const { return barChangeRate_; }
  void setReverseDirection(bool reverse) {
    reverse_ = reverse;
    noteDrawingChange(this);
  }
  bool isReverseDirection() const { return reverse_; }
  Sprite* getSprite() const { return sprite_.get(); }

  void accept(NodeVisitor& visitor) override;

 protected:
  ProgressTimer();
  ~ProgressTimer() override;

 private:
  RefPtr<Sprite> sprite_;
  Type type_ = Type::RADIAL;
  float percentage_ = 0.0f;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 barChangeRate_{1.0f, 1.0f};
  bool reverse_ = false;
};

}  // namespace engine
