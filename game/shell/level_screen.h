#pragma once
// The Tollivan world's level screen: seven boards, four of them on screen (1, 4, 5, 6) with small
// animated decorations; a tap opens the board's activity at once.
#include "engine/node.h"
#include "shell/Navigation.h"

namespace engine {
class Sprite;
}

class level_screen : public engine::Layer {
 public:
  static constexpr int kBoards = 7;

  static engine::Scene* createScene();
  bool init() override;

  level_screen() = default;

 private:
  void addBoards();
  void addDecorations();
  void onTouchBegan(engine::Vec2 at);
  void openPicked(engine::Vec2 at);

  engine::Sprite* boards_[kBoards + 1] = {};  // opacity 253 once chosen
  engine::Sprite* titles_[kBoards + 1] = {};
  shell::LevelButtons buttons_;
  engine::Sprite* video_ = nullptr;
};
