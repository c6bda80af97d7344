// How values travel along links while records are stored, deleted and cleared.
//
// Records are found by their keys: a store keeps them sorted, so the records that share a
// key prefix are one run, found by a binary search. A walk takes at every level either
// one item (a seek), every item, or the items that a calendar conversion ties to one item
// (a seek from each distinct item to the next): a push or a pull costs searches for the
// records it reaches, never a walk of the whole store while an item narrows it.
#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <unordered_map>

#include "StorageLinks.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/dimensions/Item.h"
#include "zelq/formulas/LinkList.h"
#include "zelq/tables/Table.h"

namespace zelq::formulas {

using dimensions::TDimension;
using tables::TStorage;
using tables::TStorageRecord;
using tables::TStorageValues;
using tables::TTableStorage;

namespace {

// ---- calendar and clock conversions ----

// How coarse a calendar or clock kind is: a finer item converts into exactly one coarser
// one. Numbered kinds (DayOfWeek, MonthOfYear ...) take any main item of their family.
int Coarseness(dimensions::TDimensionKind iKind) {
  using namespace dimensions;
  switch (iKind) {
    case dkDay:
    case dkSecond: return 0;
    case dkWeek:
    case dkMinute: return 1;
    case dkMonth:
    case dkHour: return 2;
    case dkQuarter:
    case dkHalfDay: return 3;
    case dkHalfYear: return 4;
    case dkYear:
    case dkOffsetYear: return 5;
    default: return IsDateNumberKind(iKind) || IsTimeNumberKind(iKind) ? 10 : 0;
  }
}

bool Coarser(const TDimension* iA, const TDimension* iB) { return Coarseness(iA->Kind()) > Coarseness(iB->Kind()); }

// The number of an item converted into another dimension, -1 when it has none.
std::int32_t Convert(const TDimension* iFrom, std::int32_t iNumber, const TDimension* iTo) {
  if (iFrom == iTo) return iNumber;
  const dimensions::TItem* item = iFrom->Items().FindItemNumber(iNumber);
  if (!item || !iFrom->Dimensions()) return -1;
  return iFrom->Dimensions()->ConvertItemNumber(item, iTo);
}

// ---- walks over a store ----

// What one level of a walk takes: one item, every item, or every item of Own whose
// conversion into Target is Item.
struct TLevel {
  enum TMode { Given, Any, Match } Mode = Any;
  std::int32_t Item = -1;
  const TDimension* Own = nullptr;
  const TDimension* Target = nullptr;
};

// A short array of one entry per dimension of a table: inline up to 16 entries (every table
// of real use), on the heap beyond; a push makes a few of them per record it stores.
template <class T>
class TShort {
public:
  explicit TShort(std::size_t iSize, T iValue = T{}) : FSize(iSize) {
    if (iSize > FInline.size())
      FHeap.assign(iSize, iValue);
    else
      std::fill_n(FInline.begin(), iSize, iValue);
  }
  T* data() { return FSize > FInline.size() ? FHeap.data() : FInline.data(); }
  const T* data() const { return FSize > FInline.size() ? FHeap.data() : FInline.data(); }
  std::size_t size() const { return FSize; }
  T& operator[](std::size_t i) { return data()[i]; }
  const T& operator[](std::size_t i) const { return data()[i]; }
  T* begin() { return data(); }
  T* end() { return data() + FSize; }
  operator std::span<const T>() const { return {data(), FSize}; }

private:
  std::size_t FSize;
  std::array<T, 16> FInline{};
  std::vector<T> FHeap;
};

struct TPosition {
  std::int32_t Chunk = 0;
  std::int32_t Offset = 0;
};

// The records a walk takes, one at a time: a walk can stop after any record and go on
// later, which lets a push hand a record's change on before it takes the next record.
class TWalk {
public:
  TWalk(const TStorage& iStorage, std::span<const TLevel> iLevels)
      : FStorage(iStorage), FLevels(iLevels), FWidth(iStorage.Dimensions().size()), FPrefix(FWidth) {
    FOpen = FWidth;
    while (FOpen > 0 && FLevels[FOpen - 1].Mode == TLevel::Any) --FOpen;
  }

  // Calls iVisit(record, key) for every record the levels take, in key order. iVisit may
  // change values, never the store's records.
  template <class F>
  void Run(F&& iVisit) {
    TStorageRecord record;
    const std::int32_t* key = nullptr;
    while (Next(record, key)) iVisit(record, key);
  }

  // The next record the levels take, in key order; false after the last. Between two calls
  // values may change, never the store's records.
  bool Next(TStorageRecord& oRecord, const std::int32_t*& oKey) {
    if (FState == sStart) {
      FState = FStorage.Count() == 0 ? sEnd : sGoing;
      FLevel = 0;
      FFresh = true;
    }
    while (FState == sGoing) {
      const bool leaf = FLevel == FOpen;
      if (leaf ? Leaf(oRecord, oKey) : Choose()) {
        if (leaf) {
          FFresh = false;
          return true;
        }
        ++FLevel;
        FFresh = true;
      } else if (FLevel == 0) {
        FState = sEnd;
      } else {
        // This level has no more: the level above takes its next item.
        --FLevel;
        FFresh = false;
      }
    }
    return false;
  }

private:
  // The first (fresh) or next item of a level above the open run; false when it has no more.
  bool Choose() {
    const TLevel& level = FLevels[FLevel];
    if (level.Mode == TLevel::Given) {
      if (!FFresh || level.Item < 0) return false;
      FPrefix[FLevel] = level.Item;
      return true;
    }
    TPosition p;
    if (FFresh) {
      p = Lower(FLevel);
    } else {
      const std::int32_t item = FPrefix[FLevel];
      if (item == INT32_MAX) return false;
      FPrefix[FLevel] = item + 1;
      p = Lower(FLevel + 1);
    }
    while (p.Chunk < FStorage.ChunksCount()) {
      const std::int32_t* key = FStorage.Chunk(p.Chunk).Key(p.Offset, FWidth);
      if (!std::equal(key, key + FLevel, FPrefix.begin())) return false;
      const std::int32_t item = key[FLevel];
      if (level.Mode == TLevel::Any || Convert(level.Own, item, level.Target) == level.Item) {
        FPrefix[FLevel] = item;
        return true;
      }
      if (item == INT32_MAX) return false;
      FPrefix[FLevel] = item + 1;
      p = Lower(FLevel + 1);
    }
    return false;
  }

  // The first (fresh) or next record below the levels taken.
  bool Leaf(TStorageRecord& oRecord, const std::int32_t*& oKey) {
    if (FOpen == FWidth) {
      // Every level took one item: one record at most.
      if (!FFresh) return false;
      const TStorageRecord r = FStorage.GetRecord(FPrefix);
      if (!r) return false;
      oRecord = r;
      oKey = FStorage.Key(r);
      return true;
    }
    // Every level from here on takes every item: one run of records.
    if (FFresh)
      FRun = Lower(FOpen);
    else
      Next(FRun);
    if (FRun.Chunk >= FStorage.ChunksCount()) return false;
    const std::int32_t* key = FStorage.Chunk(FRun.Chunk).Key(FRun.Offset, FWidth);
    if (!std::equal(key, key + FOpen, FPrefix.begin())) return false;
    oRecord = TStorageRecord{FRun.Chunk, FRun.Offset};
    oKey = key;
    return true;
  }

  void Next(TPosition& ioPosition) const {
    if (++ioPosition.Offset >= FStorage.Chunk(ioPosition.Chunk).Count) {
      ++ioPosition.Chunk;
      ioPosition.Offset = 0;
    }
  }

  TPosition Lower(std::size_t iLength) const {
    const TStorageRecord r = FStorage.LowerBound(std::span<const std::int32_t>(FPrefix.data(), iLength));
    return {r.Chunk, r.Offset};
  }

  const TStorage& FStorage;
  std::span<const TLevel> FLevels;
  std::size_t FWidth;
  std::size_t FOpen;
  TShort<std::int32_t> FPrefix;
  enum { sStart, sGoing, sEnd } FState = sStart;
  std::size_t FLevel = 0;
  bool FFresh = true;
  TPosition FRun;
};

TStorageLinks* LinksOf(TTableStorage& iStorage) { return dynamic_cast<TStorageLinks*>(&iStorage.Hooks()); }

void ReportFailure(TLinkList& iList, const TLink& iLink, const std::exception_ptr& iFailure) {
  try {
    std::rethrow_exception(iFailure);
  } catch (const std::exception& e) {
    iList.AddError(iLink, e.what());
  } catch (...) {
    iList.AddError(iLink, "Unknown exception.");
  }
}

template <class F>
void Guarded(TLinkList& iList, const TLink& iLink, F&& iWork) {
  try {
    iWork();
  } catch (...) {
    ReportFailure(iList, iLink, std::current_exception());
  }
}

// A destination record takes a change: every pair adds the source's double into it, then
// the steps of a stored record run with this link.
void AddChange(TLink& iLink, TTableStorage& iStorage, TStorageRecord iRecord, std::span<const std::int32_t> iKey,
               const TStorageValues& iChange, bool iNew, const TStorageValues* iOld) {
  for (const TLinkField& pair : iLink.Doubles()) {
    const double add = static_cast<std::size_t>(pair.Source) < iChange.Doubles.size()
                           ? iChange.Doubles[static_cast<std::size_t>(pair.Source)]
                           : 0.0;
    iStorage.SetDoubleValue(iRecord, pair.Destination, iStorage.DoubleValue(iRecord, pair.Destination) + add);
  }
  iStorage.AfterSetTableRecord(&iLink, iKey, iOld, iRecord, iNew);
}

// The levels of a value link's destination that a source record's items reach.
bool DestinationLevels(const TLink& iLink, std::span<const std::int32_t> iSourceItems, TShort<TLevel>& oLevels) {
  const auto& sourceDims = iLink.SourceDimensions();
  const auto& destDims = iLink.DestinationDimensions();
  for (std::size_t i = 0; i < iLink.Dimensions().size(); ++i) {
    const TLinkDimension& d = iLink.Dimensions()[i];
    if (d.Kind != lkDest) continue;
    TLevel& level = oLevels[static_cast<std::size_t>(d.Destination)];
    const TDimension* from = sourceDims[i];
    const TDimension* own = destDims[static_cast<std::size_t>(d.Destination)];
    if (from != own && Coarser(from, own)) {
      // A coarser source item (a month) reaches every finer record in it (its days).
      level = {TLevel::Match, iSourceItems[i], own, from};
    } else {
      level = {TLevel::Given, Convert(from, iSourceItems[i], own), nullptr, nullptr};
      if (level.Item < 0) return false;
    }
  }
  return true;
}

// ---- the work list ----
//
// A stored change goes on through the links of its table, and every record it reaches
// passes its own change on through the links of its own table, and so on down a chain of
// any length. The steps of that are tasks on a work list instead of calls inside calls, so
// a long chain needs no deeper stack. The list is a stack: a task that hands work on puts
// it above itself, and that work is done before the task goes on. So the changes travel in
// the order calls inside calls would take: a record passes its change on through every link
// of its table, each all the way down, before the walk takes the next record; a table's own
// links come before the hooks installed below them.

class TRun;
thread_local TRun* tRun = nullptr;

class TTask {
public:
  TTask() = default;
  TTask(const TTask&) = delete;
  TTask& operator=(const TTask&) = delete;
  virtual ~TTask() = default;
  // The next piece of the task's work; it sets Done after the last.
  virtual void Step(TRun& ioRun) = 0;
  // A link's task answers for what fails in its work and in the work it handed on (true);
  // another task's failure is the failure of the link task below it.
  virtual bool Report(const std::exception_ptr& iFailure) {
    (void)iFailure;
    return false;
  }
  bool Done = false;
};

// One work list: made by the first push of a store on a thread; the changes that push hands
// on join it while it runs.
// A task on a work list, owned by it or by the caller that made the list (which outlives
// its run).
struct TTaskEntry {
  TTask* Task;
  std::unique_ptr<TTask> Owned;
};

// The list's storage of the last run on the thread: a store of many records makes a run
// each, and they reuse it rather than allocate their own.
thread_local std::vector<TTaskEntry> tSpareTasks;

class TRun {
public:
  TRun() : FOuter(tRun) {
    tRun = this;
    FTasks.swap(tSpareTasks);
  }
  TRun(const TRun&) = delete;
  TRun& operator=(const TRun&) = delete;
  ~TRun() {
    FTasks.clear();
    if (FTasks.capacity() > tSpareTasks.capacity()) FTasks.swap(tSpareTasks);
    tRun = FOuter;
  }

  void Add(std::unique_ptr<TTask> iTask) {
    TTask* task = iTask.get();
    FTasks.push_back({task, std::move(iTask)});
  }
  void Add(TTask& ioTask) { FTasks.push_back({&ioTask, nullptr}); }
  std::size_t Size() const { return FTasks.size(); }

  // While a task stores into a record of iStorage for iLink (or empties iStorage for a
  // derivation), what the storage passes on from there joins this list in place of
  // running inside the store.
  void Expect(const void* iStorage, const void* iLink, bool iClearing) {
    FStorage = iStorage;
    FLink = iLink;
    FClearing = iClearing;
  }
  // Whether what iStorage passes on now is what a task expects (only once).
  bool Takes(const void* iStorage, const void* iLink, bool iClearing) {
    if (FStorage != iStorage || FLink != iLink || FClearing != iClearing) return false;
    Expect(nullptr, nullptr, false);
    return true;
  }

  // Runs the tasks until none is left. A failure the tasks do not answer for goes on to
  // the caller, as it went out of the calls inside calls.
  void Run() {
    while (!FTasks.empty()) {
      const std::size_t at = FTasks.size() - 1;
      if (FTasks[at].Task->Done) {
        FTasks.pop_back();
        continue;
      }
      try {
        FTasks[at].Task->Step(*this);
      } catch (...) {
        Fail(at, std::current_exception());
      }
    }
  }

private:
  // The work above the task that answers for a failure goes with it, as the rest of a call
  // that throws is never done.
  void Fail(std::size_t iAt, const std::exception_ptr& iFailure) {
    Expect(nullptr, nullptr, false);
    for (std::size_t t = iAt + 1; t-- > 0;)
      if (FTasks[t].Task->Report(iFailure)) {
        FTasks.resize(t);
        return;
      }
    FTasks.clear();
    std::rethrow_exception(iFailure);
  }

  TRun* FOuter;
  std::vector<TTaskEntry> FTasks;
  const void* FStorage = nullptr;
  const void* FLink = nullptr;
  bool FClearing = false;
};

// A change handed on while a task stores: kept for the tasks that take it on later.
struct THandedChange {
  std::vector<std::int32_t> Items;
  TStorageValues Values;
};

// One change of a source record through one link (mode 1 new, 0 changed, -1 deleted).
class TLinkPush final : public TTask {
public:
  TLinkPush(TLinkList& iList, TLink& iLink, std::span<const std::int32_t> iItems, const TStorageValues& iChange,
            int iMode, std::shared_ptr<const THandedChange> iHanded)
      : FList(iList), FLink(iLink), FItems(iItems), FChange(iChange), FMode(iMode), FHanded(std::move(iHanded)) {}

  void Step(TRun& ioRun) override {
    if (!FStarted) {
      FStarted = true;
      const auto& dims = FLink.Dimensions();
      for (std::size_t i = 0; i < dims.size(); ++i)
        if (dims[i].Kind == lkFixed && (!dims[i].Fixed || dims[i].Fixed->Number() != FItems[i])) {
          Done = true;
          return;
        }
      if (FLink.Derivation()) return StartDerived(ioRun);
      if (!StartWalk()) {
        Done = true;
        return;
      }
    } else if (FLink.Derivation()) {
      return FinishDerived();
    }
    Walk(ioRun);
  }

  bool Report(const std::exception_ptr& iFailure) override {
    ReportFailure(FList, FLink, iFailure);
    return true;
  }

private:
  TTableStorage& Destination() const { return FLink.Destination()->Storage(); }

  // The derived record of the items takes the change and counts the source record in or
  // out once what it passed on is done.
  void StartDerived(TRun& ioRun) {
    const auto& dims = FLink.Dimensions();
    const auto& sourceDims = FLink.SourceDimensions();
    const auto& destDims = FLink.DestinationDimensions();
    FKey.emplace(destDims.size(), -1);
    TShort<std::int32_t>& key = *FKey;
    for (std::size_t i = 0; i < dims.size(); ++i) {
      if (dims[i].Kind != lkDest) continue;
      const auto at = static_cast<std::size_t>(dims[i].Destination);
      key[at] = Convert(sourceDims[i], FItems[i], destDims[at]);
    }
    // A source record whose items do not convert stays out of the derived table.
    if (std::find(key.begin(), key.end(), -1) != key.end()) {
      Done = true;
      return;
    }
    TTableStorage& storage = Destination();
    TStorageValues old;
    const std::size_t size = ioRun.Size();
    const bool isNew = storage.SetRecord(key, {}, {}, false, &old, &FRecord);
    FCount = storage.DerivationCount(FRecord) + FMode;
    FGoes = FMode != 0 && FCount <= 0;
    TStorageLinks* links = LinksOf(storage);
    if (links) links->Removing = FGoes;
    ioRun.Expect(&storage, &FLink, false);
    AddChange(FLink, storage, FRecord, key, FChange, isNew, &old);
    ioRun.Expect(nullptr, nullptr, false);
    if (links) links->Removing = false;
    if (ioRun.Size() == size) FinishDerived();
  }

  void FinishDerived() {
    Done = true;
    if (FMode == 0) return;
    if (FGoes)
      Destination().DeleteRecord(*FKey);
    else
      Destination().SetDerivationCount(FRecord, FCount);
  }

  bool StartWalk() {
    TTableStorage& storage = Destination();
    FLevels.emplace(static_cast<std::size_t>(storage.DimensionsCount()));
    if (!DestinationLevels(FLink, FItems, *FLevels)) return false;
    FKey.emplace(static_cast<std::size_t>(storage.DimensionsCount()));
    // The old values make the change that goes on; without links further on none is made.
    FPassesOn = storage.Hooks().HasSourceLinks(storage);
    FWalk.emplace(storage, *FLevels);
    return true;
  }

  // The records of the destination the change reaches, until one of them hands work on.
  void Walk(TRun& ioRun) {
    TTableStorage& storage = Destination();
    TShort<std::int32_t>& key = *FKey;
    const std::size_t size = ioRun.Size();
    TStorageRecord record;
    const std::int32_t* items = nullptr;
    while (FWalk->Next(record, items)) {
      std::copy_n(items, key.size(), key.begin());
      ioRun.Expect(&storage, &FLink, false);
      if (FPassesOn) {
        const TStorageValues old = storage.Values(record);
        AddChange(FLink, storage, record, key, FChange, false, &old);
      } else {
        AddChange(FLink, storage, record, key, FChange, false, nullptr);
      }
      ioRun.Expect(nullptr, nullptr, false);
      if (ioRun.Size() != size) return;
    }
    Done = true;
  }

  TLinkList& FList;
  TLink& FLink;
  std::span<const std::int32_t> FItems;
  const TStorageValues& FChange;
  int FMode;
  std::shared_ptr<const THandedChange> FHanded;  // what FItems and FChange refer to, when handed on
  bool FStarted = false;
  std::optional<TShort<std::int32_t>> FKey;
  // A derivation's record and what becomes of it.
  TStorageRecord FRecord;
  std::int64_t FCount = 0;
  bool FGoes = false;
  // A value link's walk over its destination.
  std::optional<TShort<TLevel>> FLevels;
  std::optional<TWalk> FWalk;
  bool FPassesOn = false;
};

// The hooks installed below a table's links take a change after its links.
class THooksPush final : public TTask {
public:
  THooksPush(tables::TTableStorageHooks& iHooks, TTableStorage& iStorage, const void* iLink,
             std::shared_ptr<const THandedChange> iChange, int iMode)
      : FHooks(iHooks), FStorage(iStorage), FLink(iLink), FChange(std::move(iChange)), FMode(iMode) {}
  void Step(TRun&) override {
    Done = true;
    FHooks.PushSourceLinks(FStorage, FLink, FChange->Items, FChange->Values, FMode);
  }

private:
  tables::TTableStorageHooks& FHooks;
  TTableStorage& FStorage;
  const void* FLink;
  std::shared_ptr<const THandedChange> FChange;
  int FMode;
};

// A table emptied: a link from it empties its derivation (which goes on from there) or
// sets its fields to 0 in every record of its destination.
class TLinkClear final : public TTask {
public:
  TLinkClear(TLinkList& iList, TLink& iLink) : FList(iList), FLink(iLink) {}
  void Step(TRun& ioRun) override {
    Done = true;
    if (!FLink.Derivation()) return ClearDestinationValue(FList, FLink);
    TTableStorage& storage = FLink.Destination()->Storage();
    ioRun.Expect(&storage, nullptr, true);
    storage.ClearTable();
    ioRun.Expect(nullptr, nullptr, false);
  }
  bool Report(const std::exception_ptr& iFailure) override {
    ReportFailure(FList, FLink, iFailure);
    return true;
  }

private:
  TLinkList& FList;
  TLink& FLink;
};

class THooksClear final : public TTask {
public:
  THooksClear(tables::TTableStorageHooks& iHooks, TTableStorage& iStorage) : FHooks(iHooks), FStorage(iStorage) {}
  void Step(TRun&) override {
    Done = true;
    FHooks.Cleared(FStorage);
  }

private:
  tables::TTableStorageHooks& FHooks;
  TTableStorage& FStorage;
};

}  // namespace

void PushThroughLink(TLinkList& iList, TLink& iLink, std::span<const std::int32_t> iSourceItems,
                     const TStorageValues& iChange, int iMode) {
  TLinkPush task(iList, iLink, iSourceItems, iChange, iMode, nullptr);
  TRun run;
  run.Add(task);
  run.Run();
}

void PullThroughLink(TLink& iLink, TTableStorage& iDestination, std::span<const std::int32_t> iItems,
                     TStorageRecord iRecord) {
  const auto& sourceDims = iLink.SourceDimensions();
  const auto& destDims = iLink.DestinationDimensions();
  TShort<TLevel> levels(sourceDims.size());
  for (std::size_t i = 0; i < sourceDims.size(); ++i) {
    const TLinkDimension& d = iLink.Dimensions()[i];
    if (d.Kind == lkFixed) {
      levels[i] = {TLevel::Given, d.Fixed ? d.Fixed->Number() : -1, nullptr, nullptr};
    } else if (d.Kind == lkDest) {
      const auto at = static_cast<std::size_t>(d.Destination);
      const TDimension* own = sourceDims[i];
      const TDimension* from = destDims[at];
      if (own != from && Coarser(from, own))
        // A coarser destination record (a month) sums every finer source record in it.
        levels[i] = {TLevel::Match, iItems[at], own, from};
      else
        levels[i] = {TLevel::Given, Convert(from, iItems[at], own), nullptr, nullptr};
    }
  }
  for (const TLinkField& pair : iLink.Doubles()) iDestination.SetDoubleValue(iRecord, pair.Destination, 0.0);
  const TTableStorage& source = iLink.Source()->Storage();
  TWalk(source, levels).Run([&](TStorageRecord iSource, const std::int32_t*) {
    for (const TLinkField& pair : iLink.Doubles())
      iDestination.SetDoubleValue(
          iRecord, pair.Destination,
          iDestination.DoubleValue(iRecord, pair.Destination) + source.DoubleValue(iSource, pair.Source));
  });
}

void ClearDestinationValue(TLinkList& iList, TLink& iLink) {
  Guarded(iList, iLink, [&] {
    TTableStorage& storage = iLink.Destination()->Storage();
    std::vector<TLevel> levels(static_cast<std::size_t>(storage.DimensionsCount()));
    std::vector<std::int32_t> key;
    TWalk(storage, levels).Run([&](TStorageRecord iRecord, const std::int32_t* iKey) {
      key.assign(iKey, iKey + storage.DimensionsCount());
      const TStorageValues old = storage.Values(iRecord);
      for (const TLinkField& pair : iLink.Doubles()) storage.SetDoubleValue(iRecord, pair.Destination, 0.0);
      storage.AfterSetTableRecord(&iLink, key, &old, iRecord, false);
    });
  });
}

namespace {

// A derivation into an empty table: the sums and counts of every derived record are
// gathered first, then each record is made once, in key order, and runs the steps of a
// new record with its whole value (what the records one by one would end in).
void FillDerivation(TLinkList& iList, TLink& iLink) {
  const TTableStorage& source = iLink.Source()->Storage();
  TTableStorage& destination = iLink.Destination()->Storage();
  const auto& dims = iLink.Dimensions();
  const auto& sourceDims = iLink.SourceDimensions();
  const auto& destDims = iLink.DestinationDimensions();
  const std::size_t width = destDims.size(), sourceWidth = sourceDims.size();
  const std::size_t fields = iLink.Doubles().size();
  struct TKeyHash {
    std::size_t operator()(const std::vector<std::int32_t>& iKey) const {
      std::size_t h = 1469598103934665603ull;
      for (std::int32_t v : iKey) h = (h ^ static_cast<std::uint32_t>(v)) * 1099511628211ull;
      return h;
    }
  };
  std::unordered_map<std::vector<std::int32_t>, std::size_t, TKeyHash> index;
  std::vector<std::vector<std::int32_t>> keys;
  std::vector<double> sums;
  std::vector<std::int64_t> counts;
  // Conversions repeat for the same few items: one cache a source dimension.
  std::vector<std::unordered_map<std::int32_t, std::int32_t>> converted(sourceWidth);
  std::vector<std::int32_t> key(width), previous;
  std::size_t last = SIZE_MAX;
  for (std::int32_t c = 0; c < source.ChunksCount(); ++c) {
    const auto& chunk = source.Chunk(c);
    for (std::int32_t r = 0; r < chunk.Count; ++r) {
      const std::int32_t* items = chunk.Key(r, sourceWidth);
      bool taken = true;
      for (std::size_t i = 0; i < sourceWidth && taken; ++i) {
        const TLinkDimension& d = dims[i];
        if (d.Kind == lkFixed) {
          taken = d.Fixed && d.Fixed->Number() == items[i];
        } else if (d.Kind == lkDest) {
          const auto at = static_cast<std::size_t>(d.Destination);
          std::int32_t item = items[i];
          if (sourceDims[i] != destDims[at]) {
            auto [it, added] = converted[i].try_emplace(item, 0);
            if (added) it->second = Convert(sourceDims[i], item, destDims[at]);
            item = it->second;
          }
          key[at] = item;
          taken = item >= 0;
        }
      }
      if (!taken) continue;
      if (last == SIZE_MAX || key != previous) {
        auto [it, added] = index.try_emplace(key, keys.size());
        if (added) {
          keys.push_back(key);
          sums.resize(sums.size() + fields, 0.0);
          counts.push_back(0);
        }
        last = it->second;
        previous = key;
      }
      for (std::size_t f = 0; f < fields; ++f)
        sums[last * fields + f] += chunk.Doubles[static_cast<std::size_t>(iLink.Doubles()[f].Source)][r];
      ++counts[last];
    }
  }
  std::vector<std::size_t> order(keys.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  for (std::size_t o : order) {
    Guarded(iList, iLink, [&] {
      TStorageValues old;
      TStorageRecord record;
      const bool isNew = destination.SetRecord(keys[o], {}, {}, false, &old, &record);
      for (std::size_t f = 0; f < fields; ++f) {
        const std::int32_t field = iLink.Doubles()[f].Destination;
        destination.SetDoubleValue(record, field, destination.DoubleValue(record, field) + sums[o * fields + f]);
      }
      destination.SetDerivationCount(record, destination.DerivationCount(record) + counts[o]);
      destination.AfterSetTableRecord(&iLink, keys[o], &old, record, isNew);
    });
  }
}

}  // namespace

void FillLink(TLinkList& iList, TLink& iLink) {
  if (iLink.Derivation()) {
    iLink.Destination()->Storage().ClearTable();
    FillDerivation(iList, iLink);
    return;
  }
  ClearDestinationValue(iList, iLink);
  const TTableStorage& source = iLink.Source()->Storage();
  std::vector<TLevel> levels(static_cast<std::size_t>(source.DimensionsCount()));
  std::vector<std::int32_t> key;
  TWalk(source, levels).Run([&](TStorageRecord iRecord, const std::int32_t* iKey) {
    key.assign(iKey, iKey + source.DimensionsCount());
    PushThroughLink(iList, iLink, key, source.Values(iRecord), 1);
  });
}

// ---- the hooks of a table storage ----

void TStorageLinks::PullDestinationLinks(TTableStorage& iStorage, const void* iLink,
                                         std::span<const std::int32_t> iItems, TStorageRecord iRecord) {
  for (TLink* link : Destinations)
    if (link != iLink) Guarded(List, *link, [&] { PullThroughLink(*link, iStorage, iItems, iRecord); });
  Previous->PullDestinationLinks(iStorage, iLink, iItems, iRecord);
}

void TStorageLinks::PushSourceLinks(TTableStorage& iStorage, const void* iLink, std::span<const std::int32_t> iItems,
                                    const TStorageValues& iDifference, int iMode) {
  const int mode = Removing ? -1 : iMode;
  Removing = false;
  if (tRun && tRun->Takes(&iStorage, iLink, false)) {
    // A task stores into this table: the change joins its work list, first through the
    // table's links in their order, then through the hooks below them.
    auto handed = std::make_shared<const THandedChange>(
        THandedChange{std::vector<std::int32_t>(iItems.begin(), iItems.end()), iDifference});
    tRun->Add(std::make_unique<THooksPush>(*Previous, iStorage, iLink, handed, iMode));
    for (auto link = Sources.rbegin(); link != Sources.rend(); ++link)
      if (*link != iLink)
        tRun->Add(std::make_unique<TLinkPush>(List, **link, handed->Items, handed->Values, mode, handed));
    return;
  }
  {
    // The task of one link (the most a table has, mostly) is the caller's own.
    std::optional<TLinkPush> own;
    TRun run;
    for (auto link = Sources.rbegin(); link != Sources.rend(); ++link) {
      if (*link == iLink) continue;
      if (own) {
        run.Add(std::make_unique<TLinkPush>(List, **link, iItems, iDifference, mode, nullptr));
      } else {
        own.emplace(List, **link, iItems, iDifference, mode, nullptr);
        run.Add(*own);
      }
    }
    run.Run();
  }
  Previous->PushSourceLinks(iStorage, iLink, iItems, iDifference, iMode);
}

void TStorageLinks::MoveField(TTableStorage& iStorage, tables::TTableFieldKind iKind, std::int32_t iFrom,
                              std::int32_t iTo) {
  if (iKind == tables::tfDouble) List.MoveDouble(Table, iFrom, iTo);
  Previous->MoveField(iStorage, iKind, iFrom, iTo);
}

void TStorageLinks::DeleteFields(TTableStorage& iStorage, tables::TTableFieldKind iKind,
                                 std::span<const std::int32_t> iIndexes) {
  if (iKind == tables::tfDouble) List.DeleteDoubles(Table, iIndexes);
  Previous->DeleteFields(iStorage, iKind, iIndexes);
}

bool TStorageLinks::IsLinkedDouble(const TTableStorage& iStorage, std::int32_t iDouble, std::string& oLink) const {
  for (const TLink* link : Destinations)
    if (link->WritesDouble(iDouble)) {
      oLink = link->Name();
      return true;
    }
  return Previous->IsLinkedDouble(iStorage, iDouble, oLink);
}

bool TStorageLinks::IsDerived(const TTableStorage& iStorage) const {
  return std::any_of(Destinations.begin(), Destinations.end(), [](const TLink* l) { return l->Derivation(); }) ||
         Previous->IsDerived(iStorage);
}

void TStorageLinks::Cleared(TTableStorage& iStorage) {
  if (tRun && tRun->Takes(&iStorage, nullptr, true)) {
    // A derivation into this table emptied it: what goes on from here joins its work list.
    tRun->Add(std::make_unique<THooksClear>(*Previous, iStorage));
    for (auto link = Sources.rbegin(); link != Sources.rend(); ++link)
      tRun->Add(std::make_unique<TLinkClear>(List, **link));
    return;
  }
  {
    TRun run;
    for (auto link = Sources.rbegin(); link != Sources.rend(); ++link)
      run.Add(std::make_unique<TLinkClear>(List, **link));
    run.Run();
  }
  Previous->Cleared(iStorage);
}

}  // namespace zelq::formulas
