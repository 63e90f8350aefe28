#pragma once
// A few threads started once that share out the parts of one job: the caller hands over a count of
// parts and a function, takes parts itself too, and gets control back when every part is done.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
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

  // Parts handed out in one go: a larger job is handed out in runs of this many, one after another.
  static constexpr size_t kMostPartsAtOnce = (size_t(1) << 24) - 1;

  // Calls part(index, worker) for each index below count, at most one part at a time per worker;
  // returns once all are done. One job at a time: callers on other threads do not overlap.
  // - A part that throws does not stop the others: once every part has ended, run throws the first
  //   exception it caught.
  // - run called from inside a part of this pool runs its parts there, in turn, under that part's
  //   worker (whatever that worker uses, the nested parts share): the other threads are busy with
  //   the outer job, and handing them another would corrupt it.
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
  struct Job {
    uint64_t number = 0;
    PartFunction function = nullptr;
    void* context = nullptr;
    size_t first = 0;  // the index of the job's part 0 among the caller's
    size_t count = 0;
  };
  void runJob(size_t count, PartFunction function, void* context);
  // Hands out parts [first, first + count) to every thread; the first exception a part threw.
  std::exception_ptr shareOut(size_t first, size_t count, PartFunction function, void* context);
  void takeParts(const Job& job, size_t worker);
  // Waits awake, a little while at most, for `count` parts of the current job to have ended.
  void awaitLastParts(size_t count) const;
  void serve(size_t worker);
  // The worker this thread takes parts of this pool's job as, or null outside its parts.
  const size_t* workerOfThisThread() const;

  // A job is over when its parts are, not when every worker has woken: on a busy machine a worker
  // may wake late. Parts are taken from `next_`, which holds the job's number above its next part,
  // so a worker late for a job that is over takes nothing from the next one.
  static constexpr int kPartBits = 24;
  static_assert(kMostPartsAtOnce < (size_t(1) << kPartBits));
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  Job job_;  // the latest job handed out
  bool stopping_ = false;
  std::exception_ptr failure_;  // the first exception a part of the current job threw
  std::atomic<uint64_t> next_{0};
  std::atomic<size_t> finished_{0};  // parts of the current job done
};

}  // namespace engine::threads
