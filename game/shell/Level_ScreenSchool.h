#pragma once
// The School world's level screen: seven activity pictures; a tap opens the activity at once.
#include "engine/node.h"
#include "shell/Navigation.h"

namespace engine {
class Sprite;
}

class Level_ScreenSchool : public engine::Layer {
 public:
  static constexpr int kActivities = 7;

  static engine::Scene* createScene();
  bool init() override;

  Level_ScreenSchool() = default;

 private:
  void onTouchBegan(engine::Vec2 at);
  bool openPicked(engine::Vec2 at);

  shell::LevelButtons buttons_;
  engine::Sprite* video_ = nullptr;
  engine::Sprite* pictures_[kActivities + 1] = {};  // by activity number; opacity 254 once chosen
};
