#include "threads/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace engine::threads {
namespace {

// Job after job, each part runs exactly once, on a worker the pool counts, and its writes are seen
// once run returns.
TEST(WorkerPool, RunsEachPartOnceAndReturnsWhenAllAreDone) {
  for (size_t threads : {1, 4}) {
    WorkerPool pool(threads);
    EXPECT_EQ(pool.size(), threads);
    for (size_t count : {0, 1, 3, 50}) {
      std::vector<int> runs(count, 0);
      std::atomic<bool> strayWorker{false};
      for (int job = 0; job < 20; ++job)
        pool.run(count, [&](size_t index, size_t worker) {
          ++runs[index];
          if (worker >= pool.size()) strayWorker = true;
        });
      EXPECT_EQ(runs, std::vector<int>(count, 20)) << threads << " threads, " << count << " parts";
      EXPECT_FALSE(strayWorker);
    }
  }
}

}  // namespace
}  // namespace engine::threads
