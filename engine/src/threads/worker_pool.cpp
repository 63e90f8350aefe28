#include "threads/worker_pool.h"

#include <algorithm>

namespace engine::threads {

WorkerPool::WorkerPool(size_t threads) {
  for (size_t w = 1; w < std::max<size_t>(threads, 1); ++w) workers_.emplace_back([this, w] { serve(w); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

WorkerPool& WorkerPool::shared() {
  // More threads than this gain little on a frame of a few megabytes, and a busy machine loses.
  constexpr size_t kMostThreads = 8;
  static WorkerPool pool(std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kMostThreads));
  return pool;
}

void WorkerPool::runJob(size_t count, PartFunction function, void* context) {
  if (count == 0) return;
  if (workers_.empty() || count == 1 || count >= (size_t(1) << kPartBits)) {
    for (size_t i = 0; i < count; ++i) function(context, i, 0);
    return;
  }
  Job job;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job = Job{job_.number + 1, function, context, count};
    job_ = job;
    finished_.store(0, std::memory_order_relaxed);
    next_.store(job.number << kPartBits, std::memory_order_release);
  }
  wake_.notify_all();
  takeParts(job, 0);
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [&] { return finished_.load(std::memory_order_acquire) == count; });
}

void WorkerPool::takeParts(const Job& job, size_t worker) {
  const uint64_t mine = job.number << kPartBits;
  uint64_t at = next_.load(std::memory_order_acquire);
  for (;;) {
    if ((at >> kPartBits) != job.number) return;  // that job is over and another began
    const size_t index = size_t(at - mine);
    if (index >= job.count) return;
    if (!next_.compare_exchange_weak(at, at + 1, std::memory_order_acq_rel, std::memory_order_acquire)) continue;
    job.function(job.context, index, worker);
    if (finished_.fetch_add(1, std::memory_order_acq_rel) + 1 == job.count) {
      std::lock_guard<std::mutex> lock(mutex_);
      done_.notify_one();
    }
    at = next_.load(std::memory_order_acquire);
  }
}

void WorkerPool::serve(size_t worker) {
  uint64_t seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || job_.number != seen; });
    if (stopping_) return;
    const Job job = job_;
    seen = job.number;
    lock.unlock();
    takeParts(job, worker);
    lock.lock();
  }
}

}  // namespace engine::threads
