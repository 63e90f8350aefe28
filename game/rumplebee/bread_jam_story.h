#pragma once
// Rumplebee level 3, scene 1: the bread-and-jam story. One typed text and its voice-over, while
// three intro pictures follow one another; then (or at a tap on skip) the messy table.
#include "rumplebee/BreadJamFrame.h"

class bread_jam_story : public BreadJamScene {
 public:
  // The skip button's state, shown as its opacity.
  enum SkipMark : int { SkipReady = 255, SkipTapped = 254 };

  static constexpr const char* kStory =
      "One day Jimmy was playing with his ball. And he throws that ball onto the table. Everything "
      "was destroyed.Help him to clean the table and make another sandwitch.";
  static constexpr engine::Vec2 kSkipIn{67.61f, 69.6f};
  static constexpr float kFadeDown = 1.0f;

  static engine::Scene* createScene();
  bool init() override;

  // ---- scheduled members (the trace names them) ----
  void bg_start_method(float);
  void level_Change(float);

 private:
  static const TouchRow kTouchRows[];

  void typed() override;
  void tapSkip(engine::Vec2 point);
  void tapStoryHome(engine::Vec2 point);

  int skip_state = SkipReady;  // it answers once
  engine::Sprite* intro = nullptr;
  engine::ParticleSystem* sparkle = nullptr;
};
