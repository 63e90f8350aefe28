#pragma once
// The title loading screen, first of every launch: the title's entrance, then a bar that fills by
// one per cent every 0.6 s (every 0.05 s once an interstitial is ready) and opens the world map.
#include "engine/node.h"

namespace engine {
class Label;
class ProgressTimer;
class Sprite;
}  // namespace engine

class Loading_Screen : public engine::Layer {
 public:
  static engine::Scene* createScene();
  static Loading_Screen* create();
  bool init() override;

  void progress_done(float dt);  // the tick
  void AdLoad(float dt);         // the interstitial readiness poll

  Loading_Screen() = default;

 private:
  void startFilling();
  void finish();
  void onTouchBegan(engine::Vec2 at);

  int ticks_ = 0;
  engine::ProgressTimer* bar_ = nullptr;
  engine::Label* percentLabel_ = nullptr;
  engine::Sprite* play_ = nullptr;
  engine::Sprite* moreGames_ = nullptr;
};
