#pragma once
// The Rumplebee world's level screen: three story pictures; a tap bounces the picture and then
// opens the story.
#include "engine/node.h"
#include "shell/Navigation.h"

namespace engine {
class ParticleSystem;
class Sprite;
}  // namespace engine

class LevelScene : public engine::Layer {
 public:
  static constexpr int kStories = 3;

  static engine::Scene* createScene();
  bool init() override;

  // Opens the story of Which_Level_Rumplebee; run when a picture's squash ends.
  void Sound();

  LevelScene() = default;

 private:
  void onTouchBegan(engine::Vec2 at);
  void pickStory(engine::Vec2 at);

  engine::Sprite* background_ = nullptr;  // its running delay is the tap guard
  engine::Sprite* pictures_[kStories + 1] = {};
  engine::ParticleSystem* sparkle_ = nullptr;
  shell::LevelButtons buttons_;
};
