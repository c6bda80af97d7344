#pragma once
// The working memory of the whole server: one pool from which every request that may grow
// large draws before it takes memory (the groups, cells and rows of a query, a stored
// script's texts and lists, an import's records, a reply's bytes). Each request keeps its own
// bound as well (MaxQueryMemory, MaxScriptMemory); the pool bounds them together, so that
// many requests each inside its own bound cannot exhaust the machine. The server context
// owns one (TServerContext::MemoryPool()), sized from the control file's MaxServerMemory and
// by default a share of the memory the process may use (the machine's, or its control
// group's when that is less).
//
// Memory is charged before it is taken and released when it goes; a charge that does not fit
// is refused (TryCharge) or waits a little for others to release (Charge), and the request
// that was refused answers an error and gives back what it held. Any thread may charge and
// release at once.
//
// When much memory has been released since the heap last gave its free pages back, TakeTrimDue
// says so once: the caller then hands them back to the system (ReturnFreedHeap), off its
// answer's road where it can.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stdexcept>

namespace zelq::core {

class TMemoryPool {
public:
  // iLimit: bytes; 0 or less: DefaultLimit().
  explicit TMemoryPool(std::int64_t iLimit = 0);
  TMemoryPool(const TMemoryPool&) = delete;
  TMemoryPool& operator=(const TMemoryPool&) = delete;

  // A new limit applies to the next charges; what is held stays held.
  void SetLimit(std::int64_t iLimit);
  std::int64_t Limit() const { return FLimit.load(std::memory_order_relaxed); }
  std::int64_t Held() const { return FHeld.load(std::memory_order_relaxed); }
  std::int64_t Peak() const { return FPeak.load(std::memory_order_relaxed); }

  // Charges iBytes when they fit under the limit now; false (charging nothing) otherwise.
  // Never throws; a charge of 0 or less always succeeds. A budget that counts its own growth
  // (a stored script's run) charges each growth here before it is taken, releases what it
  // frees, and releases the rest when the run ends; a false is its refusal.
  bool TryCharge(std::int64_t iBytes) noexcept;
  // As TryCharge, but a charge that does not fit waits up to iWait for others to release.
  bool Charge(std::int64_t iBytes, std::chrono::milliseconds iWait) noexcept;
  // Gives back iBytes charged before. Never throws.
  void Release(std::int64_t iBytes) noexcept;

  // True once each time at least TrimAfter bytes were released since the last time it said
  // so, and less than that is held (while requests hold much, the last of them trims).
  bool TakeTrimDue() noexcept;
  static constexpr std::int64_t kTrimAfter = std::int64_t{64} << 20;
  // A request that drew this much gives what it frees at its end back to the system
  // (TGivingBackHeap); and how long one step of a request waits for room before it is refused.
  static constexpr std::int64_t kGiveBackFrom = std::int64_t{32} << 20;
  static constexpr std::chrono::milliseconds kStepWait{250};

  // A share of the memory this process may use: three quarters of the machine's physical
  // memory, or of its control group's limit when that is lower.
  static std::int64_t DefaultLimit();
  // The memory this process may use: the machine's physical memory or the lowest limit of the
  // control groups it runs in (version 2, else version 1). iRoot is the cgroup mount folder,
  // iSelf the text of /proc/self/cgroup (tests pass their own).
  static std::int64_t UsableMemory();
  static std::int64_t UsableMemory(std::int64_t iPhysical, const char* iRoot, const char* iSelf);

private:
  std::atomic<std::int64_t> FLimit;
  std::atomic<std::int64_t> FHeld{0}, FPeak{0}, FFreed{0};
  std::atomic<std::int32_t> FWaiting{0};
  std::mutex FMutex;
  std::condition_variable FReleased;
};

// Bytes charged to a pool for one request, given back when it goes. Any thread may grow or
// shrink it at once. Without a pool it only counts.
class TMemoryReservation {
public:
  TMemoryReservation() = default;
  explicit TMemoryReservation(TMemoryPool* iPool) : FPool(iPool) {}
  ~TMemoryReservation() { Reset(); }
  TMemoryReservation(const TMemoryReservation&) = delete;
  TMemoryReservation& operator=(const TMemoryReservation&) = delete;
  TMemoryReservation(TMemoryReservation&& iOther) noexcept;
  TMemoryReservation& operator=(TMemoryReservation&& iOther) noexcept;

  // Charges iBytes more; false (charging nothing) when the pool refuses them, after waiting
  // up to iWait.
  bool Grow(std::int64_t iBytes, std::chrono::milliseconds iWait = std::chrono::milliseconds(0)) noexcept;
  // Gives back iBytes of what it holds (never more than it holds).
  void Shrink(std::int64_t iBytes) noexcept;
  // Gives back all it holds; the pool stays.
  void Reset() noexcept;
  std::int64_t Bytes() const { return FBytes.load(std::memory_order_relaxed); }
  TMemoryPool* Pool() const { return FPool; }

private:
  TMemoryPool* FPool = nullptr;
  std::atomic<std::int64_t> FBytes{0};
};

// Thrown where a request's memory cannot be had from the pool halfway through its work (a
// reply's records); the command answers "Not enough server memory." with the pool's size
// (TCommand::UnexpectedError knows it).
class TServerMemoryError : public std::runtime_error {
public:
  explicit TServerMemoryError(std::int64_t iLimit)
      : std::runtime_error("The server has no memory left for the request."), FLimit(iLimit) {}
  std::int64_t Limit() const { return FLimit; }

private:
  std::int64_t FLimit;
};

// The room of a reply being built (its bytes or its text): a buffer that grows past its first
// FreeBytes draws what it grows by from the pool before it grows, a little at once, and gives
// it back when the reply goes.
class TReplyRoom {
public:
  static constexpr std::size_t kFreeBytes = std::size_t{64} << 10;
  static constexpr std::chrono::milliseconds kWait{250};
  void SetPool(TMemoryPool* iPool) { FDrawn = TMemoryReservation(iPool); }
  // The capacity a buffer of iCapacity takes to hold iNeeded bytes (at least doubled), drawn
  // from the pool. When the pool has no room for it: throws TServerMemoryError where
  // iRefusable, else the buffer grows all the same (what ends a reply is always written).
  std::size_t Grow(std::size_t iCapacity, std::size_t iNeeded, bool iRefusable);

private:
  TMemoryReservation FDrawn;
};

// Gives the heap's free pages back to the system (where the C library can).
void ReturnFreedHeap();

// How the server keeps freed heap for the next request (runtime::KeepFreedHeap calls it with
// what it set): each worker thread's heap keeps iTopPad bytes of room beyond what it holds
// and gives back nothing of it below iTrimThreshold. With these a thread's heap never goes
// back to the system, whatever ReturnFreedHeap does.
void KeepFreedHeapSettings(int iTopPad, int iTrimThreshold);
// While one lives, what is freed goes back to the system as it is freed (the heaps keep no
// room of their own): made around the end of a request that held much, so that its memory
// does not stay with the threads that held it. The kept settings come back when the last one
// goes. Any thread may make one.
class TGivingBackHeap {
public:
  TGivingBackHeap();
  ~TGivingBackHeap();
  TGivingBackHeap(const TGivingBackHeap&) = delete;
  TGivingBackHeap& operator=(const TGivingBackHeap&) = delete;
};

}  // namespace zelq::core
