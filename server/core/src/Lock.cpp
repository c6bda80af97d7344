#include "zelq/core/Lock.h"

namespace zelq::core {

// A read entered by the thread that holds the write counts as one more write entry: it
// must not wait for itself, and leaving it must not release the write early.

bool TLock::BeginRead() {
  std::unique_lock l(FMutex);
  if (FStopped) return false;
  const auto me = std::this_thread::get_id();
  if (FWriteDepth > 0 && FWriter == me) {
    ++FWriteDepth;
    return true;
  }
  FChanged.wait(l, [&] { return FStopped || FWriteDepth == 0; });
  if (FStopped) return false;
  ++FReadCount;
  return true;
}

void TLock::EndRead() {
  std::unique_lock l(FMutex);
  if (FWriteDepth > 0 && FWriter == std::this_thread::get_id()) {
    --FWriteDepth;
    if (FWriteDepth == 0) FWriter = {};
  } else if (FReadCount > 0) {
    --FReadCount;
  }
  FChanged.notify_all();
}

bool TLock::BeginWrite() {
  std::unique_lock l(FMutex);
  if (FStopped) return false;
  const auto me = std::this_thread::get_id();
  if (FWriteDepth > 0 && FWriter == me) {
    ++FWriteDepth;
    return true;
  }
  FChanged.wait(l, [&] { return FStopped || FWriteDepth == 0; });
  if (FStopped) return false;
  FWriter = me;
  FWriteDepth = 1;
  FChanged.wait(l, [&] { return FReadCount == 0; });
  return true;
}

void TLock::EndWrite() {
  std::unique_lock l(FMutex);
  if (FWriteDepth > 0 && FWriter == std::this_thread::get_id()) {
    --FWriteDepth;
    if (FWriteDepth == 0) FWriter = {};
  }
  FChanged.notify_all();
}

void TLock::Stop() {
  std::unique_lock l(FMutex);
  if (FStopped) return;
  const auto me = std::this_thread::get_id();
  bool took = false;
  if (!(FWriteDepth > 0 && FWriter == me)) {
    // Take the write side first so that no new reader slips in while we wait.
    FChanged.wait(l, [&] { return FStopped || FWriteDepth == 0; });
    if (FStopped) return;
    FWriter = me;
    FWriteDepth = 1;
    took = true;
  }
  FChanged.wait(l, [&] { return FReadCount == 0; });
  FStopped = true;
  if (took) {
    FWriteDepth = 0;
    FWriter = {};
  }
  FChanged.notify_all();
}

void TLock::Reset() {
  // Only the flag: readers that are inside keep being counted, so the count stays true.
  std::unique_lock l(FMutex);
  FStopped = false;
  FChanged.notify_all();
}

bool TLock::Stopped() const {
  std::unique_lock l(FMutex);
  return FStopped;
}

}  // namespace zelq::core
