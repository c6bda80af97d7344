#pragma once
// Threads for the work of requests that may wait (a database lock, a domain log-on, a long
// command). At most a bounded number of threads exist; they start as work needs them and work
// beyond them queues in arrival order. A thread that cannot be started leaves the work queued
// for the threads there are. Post and SetMaxThreads may be called from any thread; the
// destructor waits for running work and joins every thread.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zelq::runtime {

inline constexpr int kDefaultMaxThreads = 64;

class TWorkerPool {
public:
  explicit TWorkerPool(std::size_t iMaxThreads = kDefaultMaxThreads);
  ~TWorkerPool();
  TWorkerPool(const TWorkerPool&) = delete;
  TWorkerPool& operator=(const TWorkerPool&) = delete;

  // Never throws: work that cannot even be queued is dropped (its owner's destructor answers).
  void Post(std::function<void()> iWork) noexcept;
  // Waits until no work is queued or running.
  void WaitIdle();
  // A lower bound starts no more threads; those there are stay.
  void SetMaxThreads(std::size_t iMaxThreads);
  std::size_t MaxThreads() const;
  std::size_t Threads() const;

private:
  void Loop();
  bool StartThread();  // with FMutex held

  mutable std::mutex FMutex;
  std::condition_variable FWork;
  std::condition_variable FIdle;
  std::deque<std::function<void()>> FQueue;
  std::vector<std::thread> FThreadList;
  std::size_t FMaxThreads;
  std::size_t FParked = 0;
  std::size_t FRunning = 0;
  std::size_t FThreads = 0;
  bool FStopping = false;
};

}  // namespace zelq::runtime
