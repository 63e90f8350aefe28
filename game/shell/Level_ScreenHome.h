#pragma once
// The Home world's level screen: seven framed pictures; a tap opens the activity at once. Opening
// it clears level_check_var, which the go-home pop-up leaves set after Yes.
#include "engine/node.h"
#include "shell/Navigation.h"

namespace engine {
class Sprite;
}

class Level_ScreenHome : public engine::Layer {
 public:
  static constexpr int kActivities = 7;

  static engine::Scene* createScene();
  static Level_ScreenHome* create();
  bool init() override;

  Level_ScreenHome() = default;

 private:
  void onTouchBegan(engine::Vec2 at);
  void openPicked(engine::Vec2 at);

  shell::LevelButtons buttons_;
  engine::Sprite* video_ = nullptr;
  engine::Sprite* pictures_[kActivities + 1] = {};
};
