// Time to draw one 1024 x 768 frame of 440 placeholder sprites, as a busy activity screen has:
// a full-screen background, many props at their own size and a few scaled or turned.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/director.h"
#include "engine/sprite.h"
#include "render/software_renderer.h"

namespace {

engine::Scene* buildScene() {
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::Sprite::createWithTexture(engine::Texture2D::create("Bench_Bg.png", 1024, 768)));
  scene->getChildren().back()->setPosition(512, 384);
  for (int i = 1; i < 440; ++i) {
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

void BM_RenderFrame(benchmark::State& state) {
  engine::Director::instance().setFrameSize(1024, 768);
  engine::RefPtr<engine::Scene> scene(buildScene());
  engine::drainAutoreleasePool();
  engine::render::SoftwareRenderer renderer;
  engine::Image frame;
  renderer.drawScene(scene.get(), frame);  // the first frame builds the placeholder cards
  for (auto _ : state) {
    renderer.drawScene(scene.get(), frame);
    benchmark::DoNotOptimize(frame.rgba.data());
  }
  state.counters["sprites"] = 440;
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
