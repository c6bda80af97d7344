#pragma once
// The threads of one server's parallel work: loading and saving lists and tables, imports,
// exports, copies, consolidations, tree outputs and graphs over every record. The server
// context owns one (TServerContext::Scheduler()), sized from the control file's MaxThreads
// and never past the machine's processors. Nothing of the model starts a thread of its own
// but a bulk import, for work the scheduler's indices wait for or that outlives the request
// (its running sum of the files' values, the memory it gives back after it answered).
//
// Run hands out the indices of one piece of work to the scheduler's threads and to the
// caller's, which takes part: a call made from inside such work, or while every thread is
// busy with another request's, is done by its caller alone and is never blocked. Threads
// start at the first call that can use them.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zelq::core {

class TScheduler {
public:
  // iThreads: how many threads work on one call at once, the caller's included.
  explicit TScheduler(std::int32_t iThreads = MachineThreads());
  ~TScheduler();
  TScheduler(const TScheduler&) = delete;
  TScheduler& operator=(const TScheduler&) = delete;

  // The processors the process may run on, at least 1.
  static std::int32_t MachineThreads();
  // The scheduler of work done outside any server context (a storage of its own, a tool):
  // sized to the machine.
  static TScheduler& Standalone();

  // At least 1; work already running ends on the threads it has.
  void SetThreads(std::int32_t iThreads);
  std::int32_t Threads() const;

  // iWork(0) .. iWork(iCount - 1), each once, on the scheduler's threads and the caller's;
  // returns when all are done. No index may wait for another. The first exception of an
  // index is thrown again here once all are done.
  void Run(std::int32_t iCount, const std::function<void(std::int32_t)>& iWork);
  // iWork(0) .. iWork(iCount - 1) all at once, each on a thread of its own (the caller's
  // takes the first), for work whose indices wait for one another (a barrier); iCount is
  // at most Threads(). The first exception of an index is thrown again here.
  void RunTogether(std::int32_t iCount, const std::function<void(std::int32_t)>& iWork);

private:
  struct TJob;

  void Take(TJob& ioJob);
  void Loop(std::uint64_t iGeneration);
  std::shared_ptr<TJob> Open() const;

  mutable std::mutex FMutex;
  std::condition_variable FWake, FFinished;
  std::vector<std::shared_ptr<TJob>> FJobs;
  std::vector<std::thread> FWorkers;
  std::int32_t FThreads;
  bool FStarted = false;
  // A worker of an older generation ends when it is idle (SetThreads, the destructor).
  std::uint64_t FGeneration = 0;
};

}  // namespace zelq::core
