#pragma once
// The world map: five world pictures with their boards, all open. A tap squashes the picture and
// opens that world's level screen.
#include "engine/node.h"

namespace engine {
class ParticleSystem;
class Sprite;
}  // namespace engine

class Level_Screen_Five : public engine::Layer {
 public:
  static constexpr int kWorlds = 5;

  static engine::Scene* createScene();
  static Level_Screen_Five* create();
  bool init() override;

  // Opens the level screen of the world in Which_Game (read now); other numbers do nothing.
  void Replace_Scene();

  Level_Screen_Five() = default;

 private:
  void addWorlds();
  void onTouchBegan(engine::Vec2 at);
  int pickedWorld(engine::Vec2 at) const;
  void openWorld(int world);

  engine::Sprite* background_ = nullptr;
  engine::Sprite* pictures_[kWorlds + 1] = {};
  engine::Sprite* boards_[kWorlds + 1] = {};
  engine::ParticleSystem* tapParticle_ = nullptr;
  engine::Sprite* moreGames_ = nullptr;
  engine::Sprite* video_ = nullptr;
};
