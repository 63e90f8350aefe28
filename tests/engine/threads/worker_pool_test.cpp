#include "threads/worker_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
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

// Jobs of few parts back to back, so that workers waking late meet a job that is over or a newer
// one: each part still runs once, in its own job.
TEST(WorkerPool, WorkersWakingLateTakeNoPartOfAnotherJob) {
  WorkerPool pool(4);
  constexpr int kJobs = 2000;
  std::vector<std::atomic<int>> runs(size_t(kJobs) * 2);
  for (int job = 0; job < kJobs; ++job)
    pool.run(2, [&, job](size_t index, size_t) { runs[size_t(job) * 2 + index].fetch_add(1); });
  for (size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(runs[i].load(), 1) << "part " << i % 2 << " of job " << i / 2;
}

// A part that runs a job of its own pool, on the caller's thread and on the workers: the inner
// parts run there, under the outer part's worker, and every part of both runs once.
TEST(WorkerPool, ARunFromInsideAPartRunsItsPartsThere) {
  for (size_t threads : {1, 4}) {
    WorkerPool pool(threads);
    constexpr size_t kOuter = 16, kInner = 5;
    std::vector<std::atomic<int>> runs(kOuter * kInner);
    std::atomic<bool> strayWorker{false};
    for (int job = 0; job < 50; ++job)
      pool.run(kOuter, [&](size_t outer, size_t worker) {
        const std::thread::id thread = std::this_thread::get_id();
        pool.run(kInner, [&](size_t inner, size_t innerWorker) {
          runs[outer * kInner + inner].fetch_add(1);
          if (innerWorker != worker || std::this_thread::get_id() != thread) strayWorker = true;
        });
      });
    for (size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(runs[i].load(), 50) << threads << " threads, part " << i;
    EXPECT_FALSE(strayWorker);
  }
}

// Parts that last far longer than the caller stays awake waiting for them: run still returns only
// once each has ended, with what each wrote.
TEST(WorkerPool, PartsOutlastingTheCallersWaitAwakeStillEndBeforeRunReturns) {
  WorkerPool pool(4);
  std::vector<int> ended(pool.size() * 2, 0);  // each part writes its own
  pool.run(ended.size(), [&](size_t index, size_t) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * (index % 3)));
    ended[index] = 1;
  });
  EXPECT_EQ(ended, std::vector<int>(ended.size(), 1));
}

// A part that throws: the other parts still run, then run throws the first exception to its
// caller, and the pool takes the next job as before.
TEST(WorkerPool, AnExceptionInAPartReachesTheCallerOnceTheOtherPartsEnd) {
  for (size_t threads : {1, 4}) {
    WorkerPool pool(threads);
    std::vector<std::atomic<int>> runs(40);
    try {
      pool.run(runs.size(), [&](size_t index, size_t) {
        runs[index].fetch_add(1);
        if (index == 7) throw std::runtime_error("part 7 failed");
      });
      ADD_FAILURE() << threads << " threads: nothing was thrown";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "part 7 failed");
    }
    for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].load(), 1) << threads << " threads, part " << i;
    std::atomic<int> next{0};
    pool.run(10, [&](size_t, size_t) { next.fetch_add(1); });
    EXPECT_EQ(next.load(), 10);
  }
}

// Past the parts handed out at once, a job goes out in runs of them: each part still runs once,
// and not all on one thread.
TEST(WorkerPool, AJobOfMorePartsThanHandedOutAtOnceIsStillSharedOut) {
  WorkerPool pool(4);
  const size_t count = WorkerPool::kMostPartsAtOnce + 40;
  std::vector<uint8_t> runs(count, 0);
  std::vector<uint8_t> tookParts(pool.size(), 0);  // each worker writes its own
  pool.run(count, [&](size_t index, size_t worker) {
    ++runs[index];
    tookParts[worker] = 1;
  });
  EXPECT_EQ(std::count(runs.begin(), runs.end(), 1), std::ptrdiff_t(count));
  EXPECT_GT(std::count(tookParts.begin(), tookParts.end(), 1), 1);
}

}  // namespace
}  // namespace engine::threads
