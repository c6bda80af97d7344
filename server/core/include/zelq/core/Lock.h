#pragma once
// Reader/writer lock of the server's shared structures (database list, connection list,
// each database, each log file). Many readers or one writer; a writer that has arrived
// holds off new readers, so writers are not starved. The writing thread may enter again
// for writing or reading (calculations run record commands under their own write lock).
// A stopped lock refuses every entry at once until Reset. Any thread may call it; callers
// leave only what they entered, and never ask for a write while holding a read.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zelq::core {

enum class TLockTry { Entered, Refused, Parked };

class TLock {
public:
  bool BeginRead();
  void EndRead();
  bool BeginWrite();
  void EndWrite();
  // Enter at once when the lock admits us; else keep iWhenFree and return Parked. A parked
  // caller holds no thread: iWhenFree is called once, on the thread that next frees the
  // lock (or stops or resets it), outside the lock, and the caller tries again; it must not
  // wait for anything itself. While a writer is parked, new readers park too, so a stream
  // of readers cannot hold a writer off for ever.
  TLockTry TryBeginRead(std::function<void()> iWhenFree);
  TLockTry TryBeginWrite(std::function<void()> iWhenFree);
  void Stop();
  void Reset();
  bool Stopped() const;

private:
  TLockTry TryBegin(bool iWrite, std::function<void()> iWhenFree);
  // Under FMutex. Writing: this thread holds the write. EnterAgain: then one more entry of
  // it is taken (a read or write nested in the write never waits for itself). AwaitNoWriter:
  // returns once no thread writes, false when the lock was stopped meanwhile. TakeWrite:
  // this thread becomes the writer (readers may still be inside).
  bool Writing() const;
  bool EnterAgain();
  bool AwaitNoWriter(std::unique_lock<std::mutex>& ioLock);
  void TakeWrite();
  // The callers to wake when the lock may admit them; taken under FMutex, called outside.
  std::vector<std::function<void()>> TakeWaiters();
  static void Wake(std::vector<std::function<void()>> iWaiters);

  mutable std::mutex FMutex;
  std::condition_variable FChanged;
  std::thread::id FWriter;     // thread that holds or waits for the write
  int FWriteDepth = 0;         // entries of that thread (write and nested reads)
  std::int64_t FReadCount = 0;  // readers inside from other threads
  bool FStopped = false;
  std::vector<std::function<void()>> FParked;
  int FParkedWriters = 0;
};

// Scoped read or write of a TLock; Entered() tells whether the lock admitted us.
class TReadGuard {
public:
  explicit TReadGuard(TLock& iLock) : FLock(iLock), FEntered(iLock.BeginRead()) {}
  ~TReadGuard() { if (FEntered) FLock.EndRead(); }
  bool Entered() const { return FEntered; }
  TReadGuard(const TReadGuard&) = delete;
  TReadGuard& operator=(const TReadGuard&) = delete;
private:
  TLock& FLock;
  bool FEntered;
};

class TWriteGuard {
public:
  explicit TWriteGuard(TLock& iLock) : FLock(iLock), FEntered(iLock.BeginWrite()) {}
  ~TWriteGuard() { if (FEntered) FLock.EndWrite(); }
  bool Entered() const { return FEntered; }
  TWriteGuard(const TWriteGuard&) = delete;
  TWriteGuard& operator=(const TWriteGuard&) = delete;
private:
  TLock& FLock;
  bool FEntered;
};

}  // namespace zelq::core
