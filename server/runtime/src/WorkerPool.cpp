#include "zelq/runtime/WorkerPool.h"

namespace zelq::runtime {

TWorkerPool::TWorkerPool(std::size_t iParked) : FParkedLimit(iParked) {
  std::unique_lock l(FMutex);
  for (std::size_t i = 0; i < FParkedLimit; ++i) {
    ++FThreads;
    std::thread(&TWorkerPool::Loop, this).detach();
  }
}

TWorkerPool::~TWorkerPool() {
  std::unique_lock l(FMutex);
  FStopping = true;
  FWork.notify_all();
  FExited.wait(l, [&] { return FThreads == 0; });
}

void TWorkerPool::Post(std::function<void()> iWork) {
  std::unique_lock l(FMutex);
  FQueue.push_back(std::move(iWork));
  // Queued work beyond the parked threads gets a thread of its own at once.
  if (FParked >= FQueue.size()) {
    FWork.notify_one();
  } else {
    ++FThreads;
    std::thread(&TWorkerPool::Loop, this).detach();
  }
}

void TWorkerPool::WaitIdle() {
  std::unique_lock l(FMutex);
  FIdle.wait(l, [&] { return FQueue.empty() && FRunning == 0; });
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
    work = nullptr;
    l.lock();
    --FRunning;
    if (FQueue.empty() && FRunning == 0) FIdle.notify_all();
    if (FStopping || FParked >= FParkedLimit) break;
  }
  --FThreads;
  FExited.notify_all();
}

}  // namespace zelq::runtime
