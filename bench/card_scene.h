#pragma once
// The busy activity screen the renderer benchmarks draw: a full-screen background and 440
// placeholder props at their own size, a few scaled or turned; and a whole frame of it timed.
#include <chrono>
#include <string>

#include "engine/director.h"
#include "engine/sprite.h"
#include "render/software_renderer.h"

namespace benchscene {

constexpr int kCards = 440;

inline engine::Scene* cardScene() {
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::Sprite::createWithTexture(engine::Texture2D::create("Bench_Bg.png", 1024, 768)));
  scene->getChildren().back()->setPosition(512, 384);
  for (int i = 1; i < kCards; ++i) {
    int w = 24 + (i * 37) % 137, h = 24 + (i * 53) % 121;
    auto* tex = engine::Texture2D::create("Bench_Prop_" + std::to_string(i % 120) + ".png", w, h);
    auto* sprite = engine::Sprite::createWithTexture(tex);
    sprite->setPosition(float((i * 97) % 1024), float((i * 61) % 768));
    if (i % 10 == 0) sprite->setRotation(float(i % 90));
    if (i % 10 == 5) sprite->setScale(0.7f);
    sprite->setOpacity(i % 7 == 0 ? 180 : 255);
    scene->addChild(sprite, i % 5);
  }
  return scene;
}

// Seconds of one whole frame of the card scene, drawn by a renderer of its own that has drawn it
// before: the unit the other costs are counted in, timed beside them.
class WholeFrame {
 public:
  WholeFrame() : scene_(cardScene()) {
    engine::drainAutoreleasePool();
    renderer_.drawScene(scene_.get(), frame_);
  }
  double seconds() {
    const auto t0 = std::chrono::steady_clock::now();
    renderer_.drawScene(scene_.get(), frame_);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  const engine::Image& frame() const { return frame_; }

 private:
  engine::RefPtr<engine::Scene> scene_;
  engine::render::SoftwareRenderer renderer_;
  engine::Image frame_;
};

}  // namespace benchscene
