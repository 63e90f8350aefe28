// Time to draw one 1024 x 768 frame of 440 placeholder sprites, as a busy activity screen has:
// a full-screen background, many props at their own size and a few scaled or turned. Drawn whole,
// then as the window draws it: brought up to date after one 100 x 100 card moved, and with
// nothing changed; and the three in turn, for their shares of one another. Then what comes on top
// of whole frames: a new renderer's first frame, thirty labels, a PNG of the frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench_main.h"
#include "card_scene.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "render/software_renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

void BM_RenderFrame(benchmark::State& state) {
  engine::Director::instance().setFrameSize(1024, 768);
  engine::RefPtr<engine::Scene> scene(benchscene::cardScene());
  engine::drainAutoreleasePool();
  engine::render::SoftwareRenderer renderer;
  engine::Image frame;
  renderer.drawScene(scene.get(), frame);  // the first frame builds the placeholder cards
  for (auto _ : state) {
    renderer.drawScene(scene.get(), frame);
    benchmark::DoNotOptimize(frame.rgba.data());
  }
  state.counters["sprites"] = benchscene::kCards;
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

// The scene running, with one more card of 100 x 100 among the props, and its frame drawn once.
struct RunningScene {
  engine::Sprite* card = nullptr;
  engine::render::SoftwareRenderer renderer;

  RunningScene() {
    engine::Director& director = engine::Director::instance();
    director.setFrameSize(1024, 768);
    engine::Scene* scene = benchscene::cardScene();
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

// The first frame of a new renderer showing a newly built scene of pictures shown before, against
// the steady frame after it. The time is the first frame's.
void BM_RenderFirstFrame(benchmark::State& state) {
  engine::Director::instance().setFrameSize(1024, 768);
  benchscene::WholeFrame before;  // the pictures have been shown once
  double first = 0, steady = 0;
  for (auto _ : state) {
    engine::RefPtr<engine::Scene> scene(benchscene::cardScene());
    engine::drainAutoreleasePool();
    auto renderer = std::make_unique<engine::render::SoftwareRenderer>();
    engine::Image frame;
    auto t0 = Clock::now();
    renderer->drawScene(scene.get(), frame);
    const double firstFrame = since(t0);
    t0 = Clock::now();
    renderer->drawScene(scene.get(), frame);
    steady += since(t0);
    first += firstFrame;
    state.SetIterationTime(firstFrame);
  }
  state.counters["first_of_steady"] = first / steady;
}
BENCHMARK(BM_RenderFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

// Thirty labels of twenty characters over the card scene, each frame drawn whole; with the
// argument 1 every label's text changes before each frame. The time is the frame with the labels;
// labels_add is what they add to the same frame without them, drawn in turn by the same renderer.
void BM_RenderFrameThirtyLabels(benchmark::State& state) {
  engine::Director::instance().setFrameSize(1024, 768);
  const bool changing = state.range(0) != 0;
  engine::RefPtr<engine::Scene> bare(benchscene::cardScene()), labelled(benchscene::cardScene());
  std::vector<engine::Label*> labels;
  auto textOf = [](int i, int turn) { return "Label number " + std::to_string(i) + (turn % 2 ? " odd!" : " even"); };
  for (int i = 0; i < 30; ++i) {
    engine::Label* label = engine::Label::createWithTTF(textOf(i, 0), "arial.ttf", 28);
    label->setPosition(float(40 + (i % 3) * 330), float(30 + (i / 3) * 74));
    label->setAnchorPoint(engine::Vec2(0, 0));
    label->setTextColor(engine::Color4B(20 + i * 7, 40, 200 - i * 5, 255));
    labelled->addChild(label, 6);
    labels.push_back(label);
  }
  engine::drainAutoreleasePool();
  engine::render::SoftwareRenderer renderer;
  engine::Image frame;
  renderer.drawScene(bare.get(), frame);
  renderer.drawScene(labelled.get(), frame);
  double without = 0, with = 0;
  int turn = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    renderer.drawScene(bare.get(), frame);
    const double bareFrame = since(t0);
    if (changing) {
      ++turn;
      for (int i = 0; i < 30; ++i) labels[size_t(i)]->setString(textOf(i, turn));
    }
    t0 = Clock::now();
    renderer.drawScene(labelled.get(), frame);
    const double labelledFrame = since(t0);
    without += bareFrame;
    with += labelledFrame;
    state.SetIterationTime(labelledFrame);
    benchmark::DoNotOptimize(frame.rgba.data());
  }
  state.counters["labels_add"] = (with - without) / without;
}
BENCHMARK(BM_RenderFrameThirtyLabels)->ArgName("changing")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// A screenshot: the whole frame written as a PNG file, against the whole frame drawn in turn. The
// file goes to memory where the machine has a memory file system: the wait for a disk to take the
// bytes is the disk's, not the encoder's.
void BM_WritePngOfFrame(benchmark::State& state) {
  engine::Director::instance().setFrameSize(1024, 768);
  benchscene::WholeFrame whole;
  const std::string folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  const std::string path = folder + "/kidsgame-bench-" + std::to_string(::getpid()) + ".png";
  double frames = 0, writes = 0;
  for (auto _ : state) {
    frames += whole.seconds();
    const auto t0 = Clock::now();
    if (!engine::writePng(path, whole.frame())) {
      state.SkipWithError("the PNG could not be written");
      break;
    }
    const double write = since(t0);
    writes += write;
    state.SetIterationTime(write);
  }
  std::remove(path.c_str());
  state.counters["png_in_frames"] = writes / frames;
}
BENCHMARK(BM_WritePngOfFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

KIDSGAME_BENCHMARK_MAIN();
