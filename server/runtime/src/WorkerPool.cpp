/*
 * Runs posted work on threads that are started on demand up to a maximum and then wait for more.
 * Post queues work and wakes or starts a thread, which takes it in Loop and runs it with FMutex
 * released. The destructor lets the queue run empty before its joins end.
 */
#include "zelq/runtime/WorkerPool.h"

#include <openssl/ssl.h>

#include <algorithm>

namespace zelq::runtime {

TWorkerPool::TWorkerPool(std::size_t iMaxThreads) : FMaxThreads(std::max<std::size_t>(1, iMaxThreads)) {}

TWorkerPool::~TWorkerPool() {
  std::vector<std::thread> threads;
  {
    std::lock_guard l(FMutex);
    FStopping = true;
    FWork.notify_all();
    threads.swap(FThreadList);
  }
  // Joined without the mutex, which the threads need to finish.
  for (auto& t : threads) t.join();
}

bool TWorkerPool::StartThread() {
  try {
    FThreadList.reserve(FThreadList.size() + 1);
    FThreadList.emplace_back(&TWorkerPool::Loop, this);
    ++FThreads;
    return true;
  } catch (...) {
    // Out of threads: the queued work waits for one of those there are.
    return false;
  }
}

void TWorkerPool::Post(std::function<void()> iWork) noexcept {
  try {
    std::unique_lock l(FMutex);
    FQueue.push_back(std::move(iWork));
    // A woken thread counts as parked until it runs: with one parked and two queued, a further
    // thread is wanted.
    if (FParked >= FQueue.size()) {
      FWork.notify_one();
      return;
    }
    if (FThreads < FMaxThreads && StartThread()) return;
    if (FParked > 0) FWork.notify_one();
  } catch (...) {
  }
}

void TWorkerPool::WaitIdle() {
  std::unique_lock l(FMutex);
  FIdle.wait(l, [&] { return FQueue.empty() && FRunning == 0; });
}

void TWorkerPool::SetMaxThreads(std::size_t iMaxThreads) {
  std::lock_guard l(FMutex);
  FMaxThreads = std::max<std::size_t>(1, iMaxThreads);
  FWork.notify_all();
}

std::size_t TWorkerPool::MaxThreads() const {
  std::lock_guard l(FMutex);
  return FMaxThreads;
}

std::size_t TWorkerPool::Threads() const {
  std::lock_guard l(FMutex);
  return FThreads;
}

void TWorkerPool::Loop() {
  std::unique_lock l(FMutex);
  for (;;) {
    ++FParked;
    FWork.wait(l, [&] { return FStopping || !FQueue.empty(); });
    --FParked;
    if (FQueue.empty()) break;  // stopping
    auto work = std::move(FQueue.front());
    FQueue.pop_front();
    ++FRunning;
    l.unlock();
    try {
      work();
    } catch (...) {
      // Work reports its own failures; nothing may end the thread.
    }
    try {
      // What the work captured is destroyed outside the lock and before FRunning falls, so
      // WaitIdle also waits for that.
      work = nullptr;
    } catch (...) {
    }
    l.lock();
    --FRunning;
    if (FQueue.empty() && FRunning == 0) FIdle.notify_all();
    if (FStopping && FQueue.empty()) break;
  }
  --FThreads;
}

}  // namespace zelq::runtime
