#pragma once
// What the kitchen's two source files share: its move shorthands, sounds and far-away points.
#include <initializer_list>
#include <string>

#include "common/AssetNames.h"
#include "engine/engine.h"

namespace kitchen {

inline constexpr const char* kPickSound = "Quorvin_general_button3.mp3";
inline constexpr const char* kReturnSound = "Quorvin_as_woosh_item_back_to_place.mp3";
inline constexpr const char* kBubblePop = "Quorvin_bubble_pop.mp3";
// Where a finished target's ring is parked, out of every box test.
inline constexpr engine::Vec2 kFar{200000.0f, 20000.0f};
inline constexpr engine::Vec2 kPanelIn{50.5f, 340.0f};
inline constexpr engine::Vec2 kPanelOut{-200.0f, 340.0f};

// The scene's usual move: ease-back-in-out.
inline engine::ActionPtr eased(float seconds, engine::Vec2 to) {
  return engine::actions::easeBackInOut(engine::actions::moveTo(seconds, to));
}
inline engine::ActionPtr jump(float seconds, engine::Vec2 to, float height = 100.0f) {
  return engine::actions::jumpTo(seconds, to, height, 1);
}
// A frame animation played once, `each` seconds a frame.
inline engine::ActionPtr frames(std::initializer_list<std::string> images, float each) {
  engine::Animation* animation = engine::Animation::create();
  for (const std::string& image : images) animation->addSpriteFrameWithFile(image);
  animation->setDelayPerUnit(each);
  return engine::actions::animate(animation);
}
// The frames format with 1..count for its %d.
inline engine::ActionPtr numberedFrames(const char* format, int count, float each) {
  engine::Animation* animation = engine::Animation::create();
  for (int f = 1; f <= count; ++f) animation->addSpriteFrameWithFile(common::numbered(format, f));
  animation->setDelayPerUnit(each);
  return engine::actions::animate(animation);
}
inline void markOpacity(engine::Node* node, int value) { node->setOpacity(uint8_t(value)); }

}  // namespace kitchen
