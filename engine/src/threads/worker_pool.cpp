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
  if (workers_.empty() || count == 1) {
    for (size_t i = 0; i < count; ++i) function(context, i, 0);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    function_ = function;
    context_ = context;
    count_ = count;
    next_.store(0, std::memory_order_relaxed);
    busy_ = workers_.size();
    ++job_;
  }
  wake_.notify_all();
  takeParts(0);
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [&] { return busy_ == 0; });
  function_ = nullptr;
  context_ = nullptr;
}

void WorkerPool::takeParts(size_t worker) {
  for (size_t i = next_.fetch_add(1, std::memory_order_relaxed); i < count_; i = next_.fetch_add(1, std::memory_order_relaxed))
    function_(context_, i, worker);
}

void WorkerPool::serve(size_t worker) {
  uint64_t seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || job_ != seen; });
    if (stopping_) return;
    seen = job_;
    lock.unlock();
    takeParts(worker);
    lock.lock();
    if (--busy_ == 0) done_.notify_one();
  }
}

}  // namespace engine::threads
