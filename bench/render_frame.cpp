// Time to draw one 1024 x 768 frame of 440 placeholder sprites, as a busy activity screen has:
// a full-screen background, many props at their own size and a few scaled or turned. Drawn whole,
// then as the window draws it: brought up to date after one 100 x 100 card moved, and with
// nothing changed; and the three in turn, for their shares of one another.
#include <benchmark/benchmark.h>

#include <chrono>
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

// The scene running, with one more card of 100 x 100 among the props, and its frame drawn once.
struct RunningScene {
  engine::Sprite* card = nullptr;
  engine::render::SoftwareRenderer renderer;

  RunningScene() {
    engine::Director& director = engine::Director::instance();
    director.setFrameSize(1024, 768);
    engine::Scene* scene = buildScene();
    card = engine::Sprite::createWithTexture(engine::Texture2D::create("Bench_Moving.png", 100, 100));
    card->setPosition(500, 400);
    scene->addChild(card, 2);
    director.runWithScene(scene);
    director.mainLoop();  // the scene comes on; no view is attached, so nothing draws
    renderer.drawFrame();
  }
  ~RunningScene() { engine::Director::instance().reset(); }
};

void BM_RenderFrameOneCardMoved(benchmark::State& state) {
  RunningScene running;
  int i = 0;
  for (auto _ : state) {
    running.card->setPosition(500.0f + float(i++ % 2) * 30.0f, 400.0f);
    running.renderer.drawFrame();
    benchmark::DoNotOptimize(running.renderer.frame().rgba.data());
  }
}
BENCHMARK(BM_RenderFrameOneCardMoved)->Unit(benchmark::kMicrosecond);

void BM_RenderFrameUnchanged(benchmark::State& state) {
  RunningScene running;
  for (auto _ : state) {
    running.renderer.drawFrame();
    benchmark::DoNotOptimize(running.renderer.frame().rgba.data());
  }
}
BENCHMARK(BM_RenderFrameUnchanged)->Unit(benchmark::kMicrosecond);

// The three frames in turn, so that their shares come from the same moments of a busy machine:
// a frame after one card moved against a whole frame, and an unchanged frame against the moved one.
void BM_RenderFrameShares(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  RunningScene running;
  engine::Image whole;
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  double full = 0, moved = 0, still = 0;
  int i = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    running.renderer.drawScene(scene, whole);
    const auto t1 = Clock::now();
    running.card->setPosition(500.0f + float(i++ % 2) * 30.0f, 400.0f);
    running.renderer.drawFrame();
    const auto t2 = Clock::now();
    running.renderer.drawFrame();
    const auto t3 = Clock::now();
    full += std::chrono::duration<double>(t1 - t0).count();
    moved += std::chrono::duration<double>(t2 - t1).count();
    still += std::chrono::duration<double>(t3 - t2).count();
    benchmark::DoNotOptimize(whole.rgba.data());
  }
  state.counters["moved_of_whole"] = moved / full;
  state.counters["unchanged_of_moved"] = still / moved;
}
BENCHMARK(BM_RenderFrameShares)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
