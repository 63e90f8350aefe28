#pragma once
// The Wisperlane world's level screen: the coin total and seven rocking room pictures; a tap opens
// the room with a one-second cross-fade.
#include "engine/node.h"
#include "shell/Navigation.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class level_screen_wisperlane : public engine::Layer {
 public:
  static constexpr int kRooms = 7;

  static engine::Scene* createScene();
  bool init() override;

  level_screen_wisperlane() = default;
  ~level_screen_wisperlane() override;

 private:
  void addCoinPanel();
  void addRooms();
  void onTouchBegan(engine::Vec2 at);
  void openPicked(engine::Vec2 at);

  engine::Sprite* background_ = nullptr;  // its running delay is the tap guard
  engine::Sprite* rooms_[kRooms + 1] = {};
  shell::LevelButtons buttons_;
  engine::Sprite* video_ = nullptr;
  engine::Label* coins_ = nullptr;
};
