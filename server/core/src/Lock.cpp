#include "zelq/core/Lock.h"

#include <utility>

namespace zelq::core {

// A read entered by the thread that holds the write counts as one more write entry: it
// must not wait for itself, and leaving it must not release the write early.

bool TLock::Writing() const { return FWriteDepth > 0 && FWriter == std::this_thread::get_id(); }

bool TLock::EnterAgain() {
  if (!Writing()) return false;
  ++FWriteDepth;
  return true;
}

bool TLock::AwaitNoWriter(std::unique_lock<std::mutex>& ioLock) {
  FChanged.wait(ioLock, [&] { return FStopped || FWriteDepth == 0; });
  return !FStopped;
}

void TLock::TakeWrite() {
  FWriter = std::this_thread::get_id();
  FWriteDepth = 1;
}

bool TLock::BeginRead() {
  std::unique_lock l(FMutex);
  if (FStopped) return false;
  if (EnterAgain()) return true;
  if (!AwaitNoWriter(l)) return false;
  ++FReadCount;
  return true;
}

void TLock::EndRead() {
  std::vector<std::function<void()>> waiters;
  {
    std::unique_lock l(FMutex);
    if (Writing()) {
      --FWriteDepth;
      if (FWriteDepth == 0) FWriter = {};
    } else if (FReadCount > 0) {
      --FReadCount;
    }
    FChanged.notify_all();
    waiters = TakeWaiters();
  }
  Wake(std::move(waiters));
}

bool TLock::BeginWrite() {
  std::unique_lock l(FMutex);
  if (FStopped) return false;
  if (EnterAgain()) return true;
  if (!AwaitNoWriter(l)) return false;
  TakeWrite();
  FChanged.wait(l, [&] { return FReadCount == 0; });
  return true;
}

void TLock::EndWrite() {
  std::vector<std::function<void()>> waiters;
  {
    std::unique_lock l(FMutex);
    if (Writing()) {
      --FWriteDepth;
      if (FWriteDepth == 0) FWriter = {};
    }
    FChanged.notify_all();
    waiters = TakeWaiters();
  }
  Wake(std::move(waiters));
}

TLockTry TLock::TryBeginRead(std::function<void()> iWhenFree) { return TryBegin(false, std::move(iWhenFree)); }

TLockTry TLock::TryBeginWrite(std::function<void()> iWhenFree) { return TryBegin(true, std::move(iWhenFree)); }

TLockTry TLock::TryBegin(bool iWrite, std::function<void()> iWhenFree) {
  std::unique_lock l(FMutex);
  if (FStopped) return TLockTry::Refused;
  if (EnterAgain()) return TLockTry::Entered;
  if (FWriteDepth == 0 && (iWrite ? FReadCount == 0 : FParkedWriters == 0)) {
    if (iWrite)
      TakeWrite();
    else
      ++FReadCount;
    return TLockTry::Entered;
  }
  FParked.push_back(std::move(iWhenFree));
  if (iWrite) ++FParkedWriters;
  return TLockTry::Parked;
}

std::vector<std::function<void()>> TLock::TakeWaiters() {
  // Readers wait only for a writer; a writer also for the readers inside. Waking everybody
  // when either may go in is simplest: who loses the race parks again.
  if (FParked.empty()) return {};
  if (!FStopped && !(FWriteDepth == 0 && (FReadCount == 0 || FParkedWriters == 0))) return {};
  FParkedWriters = 0;
  return std::exchange(FParked, {});
}

void TLock::Wake(std::vector<std::function<void()>> iWaiters) {
  for (auto& waiter : iWaiters) {
    try {
      waiter();
    } catch (...) {
      // A waiter that cannot be resumed is its own caller's loss, never the releasing thread's.
    }
  }
}

void TLock::Stop() {
  std::unique_lock l(FMutex);
  if (FStopped) return;
  bool took = false;
  if (!Writing()) {
    // Take the write side first so that no new reader slips in while we wait.
    if (!AwaitNoWriter(l)) return;
    TakeWrite();
    took = true;
  }
  FChanged.wait(l, [&] { return FReadCount == 0; });
  FStopped = true;
  if (took) {
    FWriteDepth = 0;
    FWriter = {};
  }
  FChanged.notify_all();
  auto waiters = TakeWaiters();
  l.unlock();
  Wake(std::move(waiters));
}

void TLock::Reset() {
  // Only the flag: readers that are inside keep being counted, so the count stays true.
  std::unique_lock l(FMutex);
  FStopped = false;
  FChanged.notify_all();
  auto waiters = TakeWaiters();
  l.unlock();
  Wake(std::move(waiters));
}

bool TLock::Stopped() const {
  std::unique_lock l(FMutex);
  return FStopped;
}

}  // namespace zelq::core
