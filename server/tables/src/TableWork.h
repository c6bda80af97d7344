#pragma once
// Bulk work the table import, export and records copy share: checks over blocks of a file
// on the storage's scheduler, and records stored through a table's storing sequence in key
// order.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace zelq::core {
class TCommand;
class TScheduler;
}

namespace zelq::tables {

class TTableStorage;

// iWork(slot, task) for the tasks 0 .. iCount - 1 in iThreads slots of the scheduler's work
// (at most one a task), each slot taking the next task when it is done with one: on a busy
// machine a thread that waits for a core holds up one task, not a fixed share of the work.
// No two tasks run in one slot at once, so a slot may own a buffer.
void RunTasks(core::TScheduler& iScheduler, std::int32_t iThreads, std::int32_t iCount,
              const std::function<void(std::int32_t iThread, std::int32_t iTask)>& iWork);

// Memory of one bulk command (the records of an import, their sort) taken straight from the
// system and given back whole when it goes: the heap that the server keeps for the next
// request (see KeepFreedHeap) never grows by it. Small arrays come from the heap. The
// values are not initialised.
void* MapBulkMemory(std::size_t iBytes);
void UnmapBulkMemory(void* iMemory, std::size_t iBytes);
template <class T>
class TBulkArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
  TBulkArray() = default;
  explicit TBulkArray(std::size_t iCount) { Allocate(iCount); }
  ~TBulkArray() { Release(); }
  TBulkArray(TBulkArray&& iOther) noexcept { *this = std::move(iOther); }
  TBulkArray& operator=(TBulkArray&& iOther) noexcept {
    if (this != &iOther) {
      Release();
      FData = std::exchange(iOther.FData, nullptr);
      FCount = std::exchange(iOther.FCount, 0);
    }
    return *this;
  }
  TBulkArray(const TBulkArray&) = delete;
  TBulkArray& operator=(const TBulkArray&) = delete;

  // Room for iCount values; what was there goes.
  void Allocate(std::size_t iCount) {
    Release();
    if (iCount == 0) return;
    FData = static_cast<T*>(MapBulkMemory(iCount * sizeof(T)));
    FCount = iCount;
  }
  void Release() {
    if (FData) UnmapBulkMemory(FData, FCount * sizeof(T));
    FData = nullptr;
    FCount = 0;
  }
  T* data() { return FData; }
  const T* data() const { return FData; }
  std::size_t size() const { return FCount; }
  T& operator[](std::size_t i) { return FData[i]; }
  const T& operator[](std::size_t i) const { return FData[i]; }

private:
  T* FData = nullptr;
  std::size_t FCount = 0;
};

// After a bulk command: the heap's free pages go back to the system. A request that follows
// takes fresh pages once; the heap it then frees is kept again.
void ReturnFreedHeap();
// What a bulk command still holds given back on a thread of its own, so that the command
// answers without waiting for it (the system takes a while to take back a few hundred
// megabytes); then the heap's free pages as ReturnFreedHeap. iRelease destroys what it
// captured, touching nothing else. WaitForReleases returns when every release is done.
void ReleaseLater(std::function<void()> iRelease);
void WaitForReleases();
// Whether every byte range of the text is UTF-8, checked in iThreads parts at once.
bool AllValidUTF8(core::TScheduler& iScheduler, std::string_view iText, std::int32_t iThreads);
// A file path as answers name it: relative to the Files folder, with "\" as clients write it.
std::string ShownFilePath(core::TCommand& iCommand, const std::string& iPath);

// Records in file order: Count keys of the store's width, the doubles and texts of each
// in the order of the index lists given with them.
struct TRecordRun {
  std::int64_t Count = 0;
  const std::int32_t* Keys = nullptr;
  const double* Doubles = nullptr;
  std::string* Strings = nullptr;  // moved out while stored
  // Where the maker of the run knows them (else null): per level the lowest and the
  // highest item number its keys hold (any bounds around them do), and whether its keys
  // ascend (none below the one before). They spare the store a pass over the keys.
  const std::int32_t* Lowest = nullptr;
  const std::int32_t* Highest = nullptr;
  bool Ascending = false;
  // The maker lets the store write over Keys and Doubles (it reads neither after): the
  // store then sorts the records where they lie instead of in arrays of its own.
  bool Writable = false;
};

// Stores the records of the runs (which follow each other in file order) through the
// storing sequence, in key order, records of equal keys in file order, so that the store
// ends as storing them one by one in file order would leave it. Each run is sorted on a
// thread of its own; past the last stored key records are appended without a search.
// Returns the number of records that were new; oNewPerRun, when given, receives how many of
// them each run brought (a new key counts for the run of its first record). iBeforeWriting,
// when given, is called (on any thread) before a writable run is written over, and may wait
// until the caller has read what it needs of it. An empty store is built in parts on several
// threads, the storing sequence's steps then run once for each new record; into a store
// that holds records, where storing is the store's alone (StoringWayOf: Bulk), the records
// of stored keys take their values on several threads and the new ones follow; with iEachRecord
// every record goes through the whole sequence on its own, as one by one (a formula graph
// then runs for each record of a key, not once for the key).
std::int64_t StoreRunsInKeyOrder(TTableStorage& ioStorage, const std::vector<TRecordRun>& iRuns,
                                 const std::vector<std::int32_t>& iDoubleIndexes,
                                 const std::vector<std::int32_t>& iStringIndexes, bool iAdd, std::int32_t iThreads,
                                 std::vector<std::int64_t>* oNewPerRun = nullptr,
                                 const std::function<void(std::size_t iRun)>& iBeforeWriting = {},
                                 bool iEachRecord = false);

// How records written at once reach a table so that it ends as storing them one after the
// other through its storing sequence would leave it. Without a formula graph or links the
// store's own rules alone meet them: they are stored in bulk (StoreRunsInKeyOrder). A graph
// that reads nothing but the record it computes, and links that fill a new record from
// other tables, meet a record's writes in their order whatever the order of the keys: they
// are stored in key order, each record through the whole sequence (iEachRecord). Links that
// read from the table, or a graph that carries something from one record to the next, see
// the table between the writes: then each record goes through the storing sequence on its
// own, in the writer's order.
enum class TStoringWay { Bulk, EachInKeyOrder, OneByOne };
TStoringWay StoringWayOf(const TTableStorage& iStorage);

}  // namespace zelq::tables
