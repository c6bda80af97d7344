#pragma once
// Threads that run commands. A number of threads is kept parked; work takes a parked
// thread or starts a new one, so a slow command never holds up others. Post may be called
// from any thread; the destructor waits for running work.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zelq::runtime {

class TWorkerPool {
public:
  explicit TWorkerPool(std::size_t iParked = 100);
  ~TWorkerPool();
  TWorkerPool(const TWorkerPool&) = delete;
  TWorkerPool& operator=(const TWorkerPool&) = delete;

  void Post(std::function<void()> iWork);
  // Waits until no work is queued or running.
  void WaitIdle();

private:
  void Loop();

  std::mutex FMutex;
  std::condition_variable FWork;
  std::condition_variable FIdle;
  std::deque<std::function<void()>> FQueue;
  std::size_t FParkedLimit;
  std::size_t FParked = 0;
  std::size_t FRunning = 0;
  std::size_t FThreads = 0;
  bool FStopping = false;
  std::condition_variable FExited;
};

}  // namespace zelq::runtime
