#include "threads/worker_pool.h"

#include <algorithm>
#include <chrono>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::threads {

namespace {

// The pools whose parts this thread is taking, innermost first (a part of one pool may run a job
// of another).
struct TakingParts {
  const WorkerPool* pool;
  size_t worker;
  const TakingParts* outer;
};
thread_local const TakingParts* takingParts = nullptr;

class TakingPartsScope {
 public:
  TakingPartsScope(const WorkerPool* pool, size_t worker) : own_{pool, worker, takingParts} { takingParts = &own_; }
  ~TakingPartsScope() { takingParts = own_.outer; }
  TakingPartsScope(const TakingPartsScope&) = delete;
  TakingPartsScope& operator=(const TakingPartsScope&) = delete;

 private:
  TakingParts own_;
};

// Every part in turn on this thread; the first exception thrown, once all have run.
std::exception_ptr runInTurn(size_t count, void (*function)(void*, size_t, size_t), void* context,
                             size_t worker) {
  std::exception_ptr first;
  for (size_t i = 0; i < count; ++i) {
    try {
      function(context, i, worker);
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  return first;
}

}  // namespace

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

const size_t* WorkerPool::workerOfThisThread() const {
  for (const TakingParts* at = takingParts; at; at = at->outer)
    if (at->pool == this) return &at->worker;
  return nullptr;
}

void WorkerPool::runJob(size_t count, PartFunction function, void* context) {
  std::exception_ptr failure;
  if (const size_t* worker = workerOfThisThread()) {
    failure = runInTurn(count, function, context, *worker);
  } else if (workers_.empty() || count <= 1) {
    failure = runInTurn(count, function, context, 0);
  } else {
    for (size_t first = 0; first < count; first += kMostPartsAtOnce) {
      std::exception_ptr thrown = shareOut(first, std::min(kMostPartsAtOnce, count - first), function, context);
      if (!failure) failure = thrown;
    }
  }
  if (failure) std::rethrow_exception(failure);
}

std::exception_ptr WorkerPool::shareOut(size_t first, size_t count, PartFunction function, void* context) {
  Job job;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job = Job{job_.number + 1, function, context, first, count};
    job_ = job;
    failure_ = nullptr;
    finished_.store(0, std::memory_order_relaxed);
    next_.store(job.number << kPartBits, std::memory_order_release);
  }
  wake_.notify_all();
  takeParts(job, 0);
  awaitLastParts(count);
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [&] { return finished_.load(std::memory_order_acquire) == count; });
  return std::exchange(failure_, nullptr);
}

void WorkerPool::awaitLastParts(size_t count) const {
  // When the caller runs out of parts, the others' last ones end within about a part's time: a
  // caller that slept through it would lose its wake-up on top (tens of microseconds, against jobs
  // of a few hundred). It looks a little while awake, then sleeps on `done_` as before.
  constexpr auto kAwake = std::chrono::microseconds(50);
  const auto until = std::chrono::steady_clock::now() + kAwake;
  while (finished_.load(std::memory_order_acquire) != count && std::chrono::steady_clock::now() < until) {
#if defined(__SSE2__)
    _mm_pause();
#endif
  }
}

void WorkerPool::takeParts(const Job& job, size_t worker) {
  const TakingPartsScope taking(this, worker);
  const uint64_t mine = job.number << kPartBits;
  uint64_t at = next_.load(std::memory_order_acquire);
  for (;;) {
    if ((at >> kPartBits) != job.number) return;  // that job is over and another began
    const size_t index = size_t(at - mine);
    if (index >= job.count) return;
    if (!next_.compare_exchange_weak(at, at + 1, std::memory_order_acq_rel, std::memory_order_acquire)) continue;
    try {
      job.function(job.context, job.first + index, worker);
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
    }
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
