#include "zelq/core/MemoryPool.h"

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace zelq::core {

namespace {

// A cgroup limit file's value: bytes, or none ("max", missing, unreadable, absurd).
std::int64_t LimitFileValue(const std::string& iPath) {
  std::ifstream file(iPath);
  std::string text;
  if (!(file >> text) || text.empty() || text == "max") return 0;
  try {
    std::size_t used = 0;
    const unsigned long long value = std::stoull(text, &used);
    if (used != text.size() || value == 0 || value >= (1ull << 62)) return 0;
    return static_cast<std::int64_t>(value);
  } catch (const std::exception&) {
    return 0;
  }
}

// The lowest limit of the files named iFile in iFolder and every folder above it up to iRoot.
std::int64_t LowestLimitUp(const std::string& iRoot, std::string iFolder, const char* iFile) {
  std::int64_t lowest = 0;
  for (;;) {
    const std::int64_t v =
        LimitFileValue(iRoot + iFolder + (iFolder.empty() || iFolder.back() != '/' ? "/" : "") + iFile);
    if (v > 0 && (lowest == 0 || v < lowest)) lowest = v;
    const std::size_t slash = iFolder.find_last_of('/');
    if (iFolder.empty() || slash == std::string::npos) break;
    iFolder.resize(slash);
  }
  return lowest;
}

}  // namespace

TMemoryPool::TMemoryPool(std::int64_t iLimit) : FLimit(iLimit > 0 ? iLimit : DefaultLimit()) {}

void TMemoryPool::SetLimit(std::int64_t iLimit) {
  FLimit.store(iLimit > 0 ? iLimit : DefaultLimit(), std::memory_order_relaxed);
  // A larger limit may let a waiting charge in.
  if (FWaiting.load() > 0) {
    const std::lock_guard lock(FMutex);
    FReleased.notify_all();
  }
}

bool TMemoryPool::TryCharge(std::int64_t iBytes) noexcept {
  if (iBytes <= 0) return true;
  const std::int64_t limit = FLimit.load(std::memory_order_relaxed);
  std::int64_t held = FHeld.load();
  do {
    if (held > limit - iBytes) return false;
  } while (!FHeld.compare_exchange_weak(held, held + iBytes));
  held += iBytes;
  std::int64_t peak = FPeak.load(std::memory_order_relaxed);
  while (held > peak && !FPeak.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {
  }
  return true;
}

bool TMemoryPool::Charge(std::int64_t iBytes, std::chrono::milliseconds iWait) noexcept {
  if (TryCharge(iBytes)) return true;
  // What the whole pool could never hold is refused at once.
  if (iWait.count() <= 0 || iBytes > FLimit.load(std::memory_order_relaxed)) return false;
  // The count of waiters is raised before the charge is tried again, and a release lowers
  // the held bytes before it reads the count: one of the two always sees the other.
  std::unique_lock lock(FMutex);
  FWaiting.fetch_add(1);
  const bool charged = FReleased.wait_for(lock, iWait, [&] { return TryCharge(iBytes); });
  FWaiting.fetch_sub(1);
  return charged;
}

void TMemoryPool::Release(std::int64_t iBytes) noexcept {
  if (iBytes <= 0) return;
  FHeld.fetch_sub(iBytes);
  FFreed.fetch_add(iBytes, std::memory_order_relaxed);
  if (FWaiting.load() > 0) {
    const std::lock_guard lock(FMutex);
    FReleased.notify_all();
  }
}

bool TMemoryPool::TakeTrimDue() noexcept {
  // Giving pages back while other requests hold much would take from them what they are
  // about to use again (and stall their page faults): the last of them trims.
  if (FHeld.load(std::memory_order_relaxed) >= kTrimAfter) return false;
  std::int64_t freed = FFreed.load(std::memory_order_relaxed);
  do {
    if (freed < kTrimAfter) return false;
  } while (!FFreed.compare_exchange_weak(freed, 0, std::memory_order_relaxed));
  return true;
}

std::int64_t TMemoryPool::UsableMemory(std::int64_t iPhysical, const char* iRoot, const char* iSelf) {
  std::int64_t usable = iPhysical;
  const auto lower = [&usable](std::int64_t iLimit) {
    if (iLimit > 0 && (usable <= 0 || iLimit < usable)) usable = iLimit;
  };
  // Lines "id:controllers:path": version 2 has the id 0 and no controllers, version 1 names
  // "memory" among its controllers.
  std::istringstream self(iSelf ? iSelf : "");
  const std::string root = iRoot ? iRoot : "";
  for (std::string line; std::getline(self, line);) {
    const std::size_t first = line.find(':'), second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string path = line.substr(second + 1);
    if (line.compare(0, first, "0") == 0 && controllers.empty()) {
      lower(LowestLimitUp(root, path, "memory.max"));
    } else {
      std::istringstream list(controllers);
      for (std::string c; std::getline(list, c, ',');)
        if (c == "memory") lower(LowestLimitUp(root + "/memory", path, "memory.limit_in_bytes"));
    }
  }
  // A container often shows its own group as the root.
  lower(LimitFileValue(root + "/memory.max"));
  return usable;
}

std::int64_t TMemoryPool::UsableMemory() {
  const long pages = ::sysconf(_SC_PHYS_PAGES), size = ::sysconf(_SC_PAGE_SIZE);
  const std::int64_t physical = pages > 0 && size > 0 ? static_cast<std::int64_t>(pages) * size : 0;
  std::ifstream file("/proc/self/cgroup");
  std::stringstream self;
  self << file.rdbuf();
  return UsableMemory(physical, "/sys/fs/cgroup", self.str().c_str());
}

std::int64_t TMemoryPool::DefaultLimit() {
  const std::int64_t usable = UsableMemory();
  // Without any figure the pool bounds nothing the machine would not.
  return usable > 0 ? usable / 4 * 3 : std::numeric_limits<std::int64_t>::max() / 2;
}

TMemoryReservation::TMemoryReservation(TMemoryReservation&& iOther) noexcept
    : FPool(iOther.FPool), FBytes(iOther.FBytes.exchange(0)) {}

TMemoryReservation& TMemoryReservation::operator=(TMemoryReservation&& iOther) noexcept {
  if (this != &iOther) {
    Reset();
    FPool = iOther.FPool;
    FBytes.store(iOther.FBytes.exchange(0));
  }
  return *this;
}

bool TMemoryReservation::Grow(std::int64_t iBytes, std::chrono::milliseconds iWait) noexcept {
  if (iBytes <= 0) return true;
  if (FPool && !FPool->Charge(iBytes, iWait)) return false;
  FBytes.fetch_add(iBytes, std::memory_order_relaxed);
  return true;
}

void TMemoryReservation::Shrink(std::int64_t iBytes) noexcept {
  if (iBytes <= 0) return;
  std::int64_t held = FBytes.load(std::memory_order_relaxed);
  std::int64_t taken = 0;
  do {
    taken = std::min(iBytes, held);
  } while (!FBytes.compare_exchange_weak(held, held - taken, std::memory_order_relaxed));
  if (FPool) FPool->Release(taken);
}

void TMemoryReservation::Reset() noexcept {
  const std::int64_t held = FBytes.exchange(0, std::memory_order_relaxed);
  if (FPool) FPool->Release(held);
}

std::size_t TReplyRoom::Grow(std::size_t iCapacity, std::size_t iNeeded, bool iRefusable) {
  const std::size_t room = std::max({iNeeded, 2 * iCapacity, std::size_t{256}});
  if (!FDrawn.Pool() || room <= kFreeBytes) return room;
  const auto wanted = static_cast<std::int64_t>(room - kFreeBytes) - FDrawn.Bytes();
  if (!FDrawn.Grow(wanted, iRefusable ? kWait : std::chrono::milliseconds(0)) && iRefusable)
    throw TServerMemoryError(FDrawn.Pool()->Limit());
  return room;
}

void ReturnFreedHeap() {
#if defined(__GLIBC__)
  ::malloc_trim(0);
#endif
}

namespace {

struct TKeptHeap {
  std::mutex Mutex;
  bool Kept = false;
  int TopPad = 0, TrimThreshold = 0;
  int GivingBack = 0;
};

TKeptHeap& KeptHeap() {
  static TKeptHeap kept;
  return kept;
}

}  // namespace

void KeepFreedHeapSettings(int iTopPad, int iTrimThreshold) {
  TKeptHeap& kept = KeptHeap();
  const std::lock_guard lock(kept.Mutex);
  kept.Kept = true;
  kept.TopPad = iTopPad;
  kept.TrimThreshold = iTrimThreshold;
}

TGivingBackHeap::TGivingBackHeap() {
  TKeptHeap& kept = KeptHeap();
  const std::lock_guard lock(kept.Mutex);
  if (kept.GivingBack++ > 0 || !kept.Kept) return;
#if defined(__GLIBC__)
  // A thread's heap then gives back its free top past a few megabytes, and whole heaps of
  // its own that are free, at the next large free.
  ::mallopt(M_TOP_PAD, 4 << 20);
  ::mallopt(M_TRIM_THRESHOLD, 16 << 20);
#endif
}

TGivingBackHeap::~TGivingBackHeap() {
  TKeptHeap& kept = KeptHeap();
  const std::lock_guard lock(kept.Mutex);
  if (--kept.GivingBack > 0 || !kept.Kept) return;
#if defined(__GLIBC__)
  ::mallopt(M_TOP_PAD, kept.TopPad);
  ::mallopt(M_TRIM_THRESHOLD, kept.TrimThreshold);
#endif
}

}  // namespace zelq::core
