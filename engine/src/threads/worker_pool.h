#pragma once
// A few threads started once that share out the parts of one job: the caller hands over a count of
// parts and a function, takes parts itself too, and gets control back when every part is done.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace engine::threads {

class WorkerPool {
 public:
  // `threads` counts the caller: a pool of 1 starts none and runs every part on the caller.
  explicit WorkerPool(size_t threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The threads that take parts, the caller's included; `worker` below is below this.
  size_t size() const { return workers_.size() + 1; }

  // Calls part(index, worker) for each index below count, at most one part at a time per worker;
  // returns once all are done. One job at a time: callers do not overlap.
  template <class Part>
  void run(size_t count, Part&& part) {
    using Function = std::remove_reference_t<Part>;
    runJob(count, [](void* self, size_t index, size_t worker) { (*static_cast<Function*>(self))(index, worker); },
           const_cast<void*>(static_cast<const void*>(&part)));
  }

  // The pool the renderer draws with and the PNG writer deflates with (both on the main thread, so
  // their jobs never overlap): the machine's threads, capped, started on first use.
  static WorkerPool& shared();

 private:
  using PartFunction = void (*)(void*, size_t index, size_t worker);
  void runJob(size_t count, PartFunction function, void* context);
  void takeParts(size_t worker);
  void serve(size_t worker);

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  uint64_t job_ = 0;        // counts the jobs handed out
  bool stopping_ = false;
  size_t busy_ = 0;         // workers still on the current job
  PartFunction function_ = nullptr;
  void* context_ = nullptr;
  size_t count_ = 0;
  std::atomic<size_t> next_{0};  // the next part to take
};

}  // namespace engine::threads
