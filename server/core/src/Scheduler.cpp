#include "zelq/core/Scheduler.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>

namespace zelq::core {

// One call of Run: its indices are taken one at a time by whoever comes first.
struct TScheduler::TJob {
  const std::function<void(std::int32_t)>* Work = nullptr;
  std::int32_t Count = 0;
  std::atomic<std::int32_t> Next{0};
  std::int32_t Done = 0;  // under the scheduler's mutex
  std::exception_ptr Failure;
};

TScheduler::TScheduler(std::int32_t iThreads) : FThreads(std::max(1, iThreads)) {}

TScheduler::~TScheduler() {
  std::vector<std::thread> workers;
  {
    const std::lock_guard lock(FMutex);
    ++FGeneration;
    workers.swap(FWorkers);
  }
  FWake.notify_all();
  for (auto& t : workers) t.join();
}

std::int32_t TScheduler::MachineThreads() {
  // The processors this process may run on (a container or taskset gives fewer than the
  // machine has).
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  return static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()));
}

TScheduler& TScheduler::Standalone() {
  static TScheduler scheduler;
  return scheduler;
}

void TScheduler::SetThreads(std::int32_t iThreads) {
  std::vector<std::thread> workers;
  {
    const std::lock_guard lock(FMutex);
    if (std::max(1, iThreads) == FThreads) return;
    FThreads = std::max(1, iThreads);
    ++FGeneration;
    FStarted = false;
    workers.swap(FWorkers);
  }
  // The old workers end once idle; the next call starts the new ones.
  FWake.notify_all();
  for (auto& t : workers) t.join();
}

std::int32_t TScheduler::Threads() const {
  const std::lock_guard lock(FMutex);
  return FThreads;
}

void TScheduler::Run(std::int32_t iCount, const std::function<void(std::int32_t)>& iWork) {
  if (iCount <= 0) return;
  auto job = std::make_shared<TJob>();
  job->Work = &iWork;
  job->Count = iCount;
  {
    const std::lock_guard lock(FMutex);
    if (iCount > 1 && FThreads > 1) {
      if (!FStarted) {
        FStarted = true;
        // A system that gives fewer threads leaves more of the work to the callers.
        try {
          for (std::int32_t i = 1; i < FThreads; ++i) FWorkers.emplace_back([this, g = FGeneration] { Loop(g); });
        } catch (const std::system_error&) {
        }
      }
      FJobs.push_back(job);
    }
  }
  FWake.notify_all();
  Take(*job);
  std::unique_lock lock(FMutex);
  // Only indices others have begun are left: they end without waiting for anything.
  FFinished.wait(lock, [&] { return job->Done == job->Count; });
  std::erase(FJobs, job);
  if (job->Failure) std::rethrow_exception(job->Failure);
}

void TScheduler::RunTogether(std::int32_t iCount, const std::function<void(std::int32_t)>& iWork) {
  if (iCount <= 0) return;
  std::vector<std::exception_ptr> failures(static_cast<std::size_t>(iCount));
  auto guarded = [&](std::int32_t i) {
    try {
      iWork(i);
    } catch (...) {
      failures[static_cast<std::size_t>(i)] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(iCount - 1));
  for (std::int32_t i = 1; i < iCount; ++i) threads.emplace_back(guarded, i);
  guarded(0);
  for (auto& t : threads) t.join();
  for (auto& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

void TScheduler::Take(TJob& ioJob) {
  for (std::int32_t i; (i = ioJob.Next.fetch_add(1)) < ioJob.Count;) {
    std::exception_ptr failure;
    try {
      (*ioJob.Work)(i);
    } catch (...) {
      failure = std::current_exception();
    }
    const std::lock_guard lock(FMutex);
    if (failure && !ioJob.Failure) ioJob.Failure = failure;
    if (++ioJob.Done == ioJob.Count) FFinished.notify_all();
  }
}

void TScheduler::Loop(std::uint64_t iGeneration) {
  std::unique_lock lock(FMutex);
  for (;;) {
    // Indices are taken without the mutex: the job found open is the one worked on.
    std::shared_ptr<TJob> job;
    FWake.wait(lock, [&] { return FGeneration != iGeneration || (job = Open()) != nullptr; });
    if (FGeneration != iGeneration) return;
    lock.unlock();
    Take(*job);
    lock.lock();
  }
}

std::shared_ptr<TScheduler::TJob> TScheduler::Open() const {
  for (const auto& job : FJobs)
    if (job->Next.load() < job->Count) return job;
  return nullptr;
}

}  // namespace zelq::core
