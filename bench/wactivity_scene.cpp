// The Wisperlane activity room and its colouring page: building every node of each, and the
// page's busiest moments with the renderer attached: a 300-unit brush stroke stamped into the
// drawing surface in one move (with its frame), and the Done tap's three snapshots.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include <unistd.h>

#include "bench_main.h"
#include "bench_support.h"
#include "card_scene.h"
#include "engine/engine.h"
#include "engine/render_backend.h"
#include "engine/testing.h"
#include "wisperlane/Activity_Color_Draw.h"
#include "wisperlane/Activity_Room_Cleaning.h"

namespace {

using engine::Vec2;
using D = Activity_Color_Draw;

void BM_ActivityRoomConstruction(benchmark::State& state) {
  benchsupport::timeSceneConstruction(state, &Activity_Room_Cleaning::createScene);
}
BENCHMARK(BM_ActivityRoomConstruction)->Unit(benchmark::kMicrosecond);

void BM_ColouringPageConstruction(benchmark::State& state) {
  engine::Director::instance().setRenderBackend(engine::defaultRenderBackend());
  benchsupport::timeSceneConstruction(state, &D::createScene);
  engine::Director::instance().setRenderBackend(nullptr);
}
BENCHMARK(BM_ColouringPageConstruction)->Unit(benchmark::kMicrosecond);

// The page on top with a pencil chosen.
D* openWithPencil(engine::testing::Driver& d) {
  engine::Director::instance().setRenderBackend(engine::defaultRenderBackend());
  engine::Director::instance().runWithScene(D::createScene());
  d.frames(1);
  d.seconds(2.1f);
  auto* page = dynamic_cast<D*>(d.layer());
  if (page) d.tap(D::kPencilHomes[3]);
  return page;
}

void BM_ColouringStroke300(benchmark::State& state) {
  engine::testing::Driver d;
  D* page = openWithPencil(d);
  if (!page) {
    state.SkipWithError("the colouring page did not open");
    return;
  }
  d.touchBegan({250, 361});
  bool right = true;
  // Counted in whole frames of the renderer's card scene too, timed in turn with the steps.
  benchscene::WholeFrame whole;
  double frames = 0, steps = 0;
  for (auto _ : state) {
    frames += whole.seconds();
    const auto t0 = std::chrono::steady_clock::now();
    d.touchMoved({right ? 550.0f : 250.0f, 361.0f});
    right = !right;
    d.frames(1);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    steps += took;
    state.SetIterationTime(took);
  }
  state.counters["in_frames"] = steps / frames;
  d.touchEnded({250, 361});
  engine::Director::instance().setRenderBackend(nullptr);
}
BENCHMARK(BM_ColouringStroke300)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The snapshots go to memory where the machine has a memory file system (as the PNG benchmark's):
// the wait for a disk to take the files is the disk's.
void BM_ColouringDoneSnapshots(benchmark::State& state) {
  if (::access("/dev/shm", W_OK) == 0) ::setenv("TMPDIR", "/dev/shm", 1);
  engine::testing::Driver d;
  D* page = openWithPencil(d);
  if (!page) {
    state.SkipWithError("the colouring page did not open");
    return;
  }
  // Counted in whole frames of the renderer's card scene, timed in turn with the snapshots.
  benchscene::WholeFrame whole;
  double frames = 0, snapshots = 0;
  for (auto _ : state) {
    frames += whole.seconds();
    const auto t0 = std::chrono::steady_clock::now();
    page->Click_Photo();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    snapshots += took;
    state.SetIterationTime(took);
  }
  state.counters["in_frames"] = snapshots / frames;
  engine::Director::instance().setRenderBackend(nullptr);
}
BENCHMARK(BM_ColouringDoneSnapshots)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

}  // namespace

KIDSGAME_BENCHMARK_MAIN();
