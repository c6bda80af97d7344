#pragma once
// The settings of the control file that the model reads while it serves. The server
// context holds them (TServerContext::ModelSettings()); the main server writes them when it
// reads its control file or the settings window changes one, a context without a main
// server keeps the defaults below. Any thread may read them.
#include <atomic>

namespace zelq::core {

inline constexpr int kDefaultMaxCreateRecords = 10000000;
// MiB of working memory one consolidating query may hold.
inline constexpr int kDefaultMaxQueryMemoryMiB = 2048;

class TModelSettings {
public:
  // Whether the lists of a database that is loaded load on several threads. Off in a context
  // without a main server (in-process tests load one by one); the control file's default is
  // on.
  bool Parallel() const { return FParallel.load(std::memory_order_relaxed); }
  void SetParallel(bool iParallel) { FParallel.store(iParallel, std::memory_order_relaxed); }
  // The most item combinations one CREATE RECORDS may write; a request over it is refused
  // before it creates anything.
  int MaxCreateRecords() const { return FMaxCreateRecords.load(std::memory_order_relaxed); }
  void SetMaxCreateRecords(int iRecords) { FMaxCreateRecords.store(iRecords, std::memory_order_relaxed); }
  // MiB of working memory one consolidating query may hold; a query that needs more is refused.
  int MaxQueryMemory() const { return FMaxQueryMemory.load(std::memory_order_relaxed); }
  void SetMaxQueryMemory(int iMiB) { FMaxQueryMemory.store(iMiB, std::memory_order_relaxed); }

private:
  std::atomic<bool> FParallel{false};
  std::atomic<int> FMaxCreateRecords{kDefaultMaxCreateRecords};
  std::atomic<int> FMaxQueryMemory{kDefaultMaxQueryMemoryMiB};
};

}  // namespace zelq::core
