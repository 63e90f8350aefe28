#pragma once
// The interstitial loading screen between one activity and the next: shows an interstitial, fills
// its bar from 2 s on by 2 % every 0.1 s and at 100 % opens the activity of Which_Game and that
// world's level number.
#include "engine/node.h"

namespace engine {
class Label;
class ProgressTimer;
class Sprite;
}  // namespace engine

class Loading_ADHome : public engine::Layer {
 public:
  static engine::Scene* createScene();
  static Loading_ADHome* create();
  bool init() override;

  void progressbar_fill_start(float dt);
  void progress_done(float dt);

  Loading_ADHome() = default;

 private:
  bool onTouchBegan(engine::Vec2 at);
  void finish();
  void askRateUsOnce(float percent);

  bool rateAsked_ = false;
  engine::Sprite* background_ = nullptr;
  engine::Sprite* barFrame_ = nullptr;
  engine::ProgressTimer* bar_ = nullptr;
  engine::Sprite* moreGames_ = nullptr;
  engine::Sprite* rateUs_ = nullptr;
  engine::Label* percentLabel_ = nullptr;
  engine::Label* loadingLabel_ = nullptr;
  engine::Sprite* title_ = nullptr;
  engine::Sprite* iconFrame_ = nullptr;
  engine::Sprite* video_ = nullptr;
};
