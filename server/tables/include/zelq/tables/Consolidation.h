#pragma once
// TConsolidationStorage: groups the records of a table's store by the items of the
// selection's dimension columns and combines every selected field over each group by its
// rule (CONSOLIDATE RECORDS; the item listing of SHOW TABLE ITEMS; the tree outputs and
// records copy read the result too).
//
// How it runs (Consolidation.cpp has the details):
// - Every store level that matters (filtered, grouped on, or read by a column) gets a map
//   from item number to the item's position in its dimension, and per position whether the
//   filter passes and what the item adds to the group key. A group key is one integer: the
//   mixed-radix number of the result items' positions (0 standing for the conversion-error
//   item), so ascending keys are the result's item-number order on every level.
// - Levels whose filter passes few items are not scanned but sought: the store is sorted
//   by key, so the records of one item form a run found by binary search.
// - Accumulators are flat arrays indexed by group slot: a dense array over all keys when
//   the key space is small, an open-addressing table otherwise.
// - Plain sums into a dense key space (the commonest query) go a chunk of records at a
//   time: a record's key from tables of key parts per item number, then its cell (a count
//   and the sums), with no call and no allocation per record. One calendar or clock level
//   may be coded as its items are met instead of in a pass before the scan (its codes are
//   the key's highest digit, a block of cells each).
// - Every result equals that of one thread adding each group's records in source order:
//   - plain sums on several threads are added by each thread into cells of its own when
//     the values are proven to add up to the same bits in any order (all multiples of one
//     power of two, small enough together that no sum ever rounds); otherwise,
//   - groups in a hash table whose first result dimension reads the store's first level
//     are made item by item of that level (its records hold all of their groups), sorted
//     and taken in turn, by threads over parts cut between items; stopping once MAXRECORDS
//     groups are complete;
//   - the rest splits the records into contiguous pieces; each thread computes the group
//     keys and values of its piece and hands every record to the thread that owns its
//     group; owners then apply the records piece by piece.
// - What the query holds (tables, cells, result, rows) is counted in its TQueryMemory and
//   refused past its limit; a parallel path that passes it is tried again on one thread.
//
// Owner and threads: one command makes and owns it; it reads the source store, the filters
// and the selection (all unchanged under the command's database lock) and may run work on
// the tables' kept task pool, or threads of its own, during ConsolidateRecords; all of it
// ends before it returns.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/core/MemoryPool.h"
#include "zelq/tables/Storage.h"
#include "zelq/tables/StorageSelect.h"

namespace zelq::core {
class TCommand;
}
namespace zelq::dimensions {
class TDimension;
class TItem;
}  // namespace zelq::dimensions

namespace zelq::tables {

class TStorageItemsFilter;
class TStorageFieldsFilter;
class TConsolidationSort;

// The working memory of one query, counted where it grows (the group tables and their
// values, the texts copied into groups, the cells, the result and its rows), before it
// grows: a query that would pass its limit is refused with TQueryMemoryError rather than
// grow past it. What it holds is drawn from the server's memory pool as well, a step at a
// time, and held there until the query ends; when the pool has no room for the next step
// (after a short wait for others to give some back), the query is refused the same way.
// Several threads of the query may count at once.
class TQueryMemory {
public:
  explicit TQueryMemory(std::int64_t iLimit = 0) : FLimit(iLimit) {}  // 0: no limit
  TQueryMemory(const TQueryMemory&) = delete;
  TQueryMemory& operator=(const TQueryMemory&) = delete;
  void SetLimit(std::int64_t iLimit) { FLimit = iLimit; }
  std::int64_t Limit() const { return FLimit; }
  // The server's pool to draw from (none: only the limit bounds the query).
  void SetPool(core::TMemoryPool* iPool);
  // Counts iBytes more; throws TQueryMemoryError (counting nothing) past the limit or when
  // the pool refuses them.
  void Take(std::int64_t iBytes);
  void Give(std::int64_t iBytes) { FHeld.fetch_sub(iBytes, std::memory_order_relaxed); }
  // Counts texts copied into the query's groups: they move on into the result and its rows,
  // so they stay counted until GiveKept (the next run of the query).
  void TakeKept(std::int64_t iBytes) {
    Take(iBytes);
    FKept.fetch_add(iBytes, std::memory_order_relaxed);
  }
  void GiveKept() { Give(FKept.exchange(0, std::memory_order_relaxed)); }
  std::int64_t Held() const { return FHeld.load(std::memory_order_relaxed); }
  // How much growth to count at once: a small part of the limit, at most a MiB.
  std::int64_t Step() const { return FLimit > 0 ? std::min<std::int64_t>(FLimit / 64 + 1, 1 << 20) : 1 << 20; }
  std::int64_t Peak() const { return FPeak.load(std::memory_order_relaxed); }
  // What the query drew from the server's pool (its most, until it ends).
  std::int64_t Drawn() const { return FDrawn.Bytes(); }

  // How much the pool is asked for at once, and how long a step waits for room.
  static constexpr std::int64_t kPoolStep = std::int64_t{1} << 20;
  static constexpr std::chrono::milliseconds kPoolWait = core::TMemoryPool::kStepWait;
  static constexpr std::int64_t kGiveBackFrom = core::TMemoryPool::kGiveBackFrom;

private:
  std::int64_t FLimit;
  std::atomic<std::int64_t> FHeld{0}, FPeak{0}, FKept{0};
  std::mutex FDrawing;  // one thread at a time asks the pool for more
  core::TMemoryReservation FDrawn;
};

class TQueryMemoryError : public std::runtime_error {
public:
  // iServer: the server's pool refused, not the query's own limit.
  explicit TQueryMemoryError(std::int64_t iLimit, bool iServer = false);
  std::int64_t Limit() const { return FLimit; }
  bool Server() const { return FServer; }

private:
  std::int64_t FLimit;
  bool FServer;
};

// How the consolidation may use threads; the defaults are the server's.
struct TConsolidationThreads {
  bool Allowed = true;               // the THREADS switch
  std::int32_t Threads = 0;          // 0: the machine's processor count
  std::int64_t MinRecords = 100000;  // smaller sources stay on the command's thread
};

// Output rows: per row one item per dimension column, one number per double column, one
// text per string column, each by the column's KindIndex.
struct TConsolidationRows {
  std::int32_t DimensionsCount = 0, DoublesCount = 0, StringsCount = 0;
  std::vector<const dimensions::TItem*> Items;
  std::vector<double> Doubles;
  std::vector<std::string> Strings;
  std::int64_t Count() const { return FCount; }
  void Resize(std::int64_t iCount);
  const dimensions::TItem*& Item(std::int64_t iRow, std::int32_t iKind) {
    return Items[static_cast<std::size_t>(iRow * DimensionsCount + iKind)];
  }
  double& Double(std::int64_t iRow, std::int32_t iKind) {
    return Doubles[static_cast<std::size_t>(iRow * DoublesCount + iKind)];
  }
  std::string& String(std::int64_t iRow, std::int32_t iKind) {
    return Strings[static_cast<std::size_t>(iRow * StringsCount + iKind)];
  }
  const dimensions::TItem* Item(std::int64_t iRow, std::int32_t iKind) const {
    return Items[static_cast<std::size_t>(iRow * DimensionsCount + iKind)];
  }
  double Double(std::int64_t iRow, std::int32_t iKind) const {
    return Doubles[static_cast<std::size_t>(iRow * DoublesCount + iKind)];
  }
  const std::string& String(std::int64_t iRow, std::int32_t iKind) const {
    return Strings[static_cast<std::size_t>(iRow * StringsCount + iKind)];
  }

private:
  std::int64_t FCount = 0;
};

// The running and total values of a consolidating query while its graph runs on a row, one
// entry a double column of the rows (by KindIndex).
struct TRowTotals {
  std::int64_t CumulatedIndex = 0;       // the row's position in the output, from 1
  const double* CumulatedSum = nullptr;  // running sums up to and including the row
  std::int64_t TotalCount = 0;
  const double* TotalMin = nullptr;
  const double* TotalMax = nullptr;
  const double* TotalSum = nullptr;
  std::int32_t DoublesCount = 0;
};

// The formula graph of a query over its output rows, made by the formula layer from the
// request's visual lines; its field names are the captions of the output columns.
class TRowVisual {
public:
  virtual ~TRowVisual() = default;
  // Computes one output row in place (calculated columns, and any column it targets).
  virtual void Run(TConsolidationRows& ioRows, std::int64_t iRow) = 0;
  // The running and total values that the following runs read (null: none); the caller
  // keeps them alive and current.
  virtual void SetTotals(const TRowTotals* iTotals) { (void)iTotals; }
};

// The visual lines of a query (VISUAL…) and the graph parsed from them.
struct TQueryVisual {
  std::vector<std::string> Lines;
  std::unique_ptr<TRowVisual> Graph;
  bool Empty() const { return Lines.empty(); }
};

class TConsolidationStorage {
public:
  TConsolidationStorage(const TStorage& iSource, std::vector<dimensions::TDimension*> iDimensions,
                        dimensions::TDimensionList& iDimensionList);
  ~TConsolidationStorage();
  TConsolidationStorage(const TConsolidationStorage&) = delete;
  TConsolidationStorage& operator=(const TConsolidationStorage&) = delete;

  void SetThreads(const TConsolidationThreads& iThreads) { FThreadsOptions = iThreads; }
  // The most working memory the query may hold, in bytes (0: no limit).
  void SetMemoryLimit(std::int64_t iBytes) { FMemory.SetLimit(iBytes); }
  void SetMemoryPool(core::TMemoryPool* iPool) { FMemory.SetPool(iPool); }
  const TQueryMemory& Memory() const { return FMemory; }
  // Stop once this many result records are complete, when the result's order allows it
  // (0: no limit).
  void SetStopAfter(std::int64_t iRecords) { FStopAfter = iRecords; }

  // ---- filling ----
  // The records that the filters pass, grouped by the selection's dimension columns. Sets
  // NewActive / NewStorageIndex of the columns. iFieldsFilter may be null.
  void ConsolidateRecords(core::TCommand& iCommand, TStorageItemsFilter& iItemsFilter,
                          const TStorageFieldsFilter* iFieldsFilter, TStorageSelect& iSelect, bool iThreads);
  // The distinct combinations of the dimension columns' items (no values); combinations
  // whose item of the selection's last dimension does not match iFind are left out.
  void ConsolidateItems(core::TCommand& iCommand, TStorageItemsFilter& iItemsFilter, TStorageSelect& iSelect,
                        std::string_view iFind);

  // ---- the result ----
  bool Threads() const { return FThreads; }
  // Whether the threads added plain sums each in cells of their own (proven exact), rather
  // than handing each record to the owner of its group.
  bool Pieces() const { return FPieces; }
  std::int64_t Count() const;  // result records
  // Result dimensions in result order: the dimension whose items a record holds.
  const std::vector<dimensions::TDimension*>& ResultDimensions() const { return FResultDimensions; }
  std::int32_t ResultDoublesCount() const { return static_cast<std::int32_t>(FResultDoubles.size()); }
  std::int32_t ResultStringsCount() const { return static_cast<std::int32_t>(FResultStrings.size()); }
  // Record i in key order: its item of result dimension r (the conversion-error item where
  // a conversion had none; the built-in "Default" item without dimension columns), its
  // values by result field.
  const dimensions::TItem* ResultItem(std::int64_t iRecord, std::int32_t iDimension) const;
  double ResultDouble(std::int64_t iRecord, std::int32_t iField) const;
  const std::string& ResultString(std::int64_t iRecord, std::int32_t iField) const;

  // Rows of the selection's columns (after CopyToNewStorage they read this result) for the
  // first iCount result records (-1: all), counted in the query's memory.
  void BuildRows(const TStorageSelect& iSelect, TConsolidationRows& oRows, std::int64_t iCount = -1);

  // ---- the commands' outputs ----
  void ConsolidateRecordsToOutput(core::TCommand& iCommand, TStorageItemsFilter& iItemsFilter,
                                  const TStorageFieldsFilter* iFieldsFilter, TStorageSelect& iSelect,
                                  TConsolidationSort* iSort, const TQueryVisual& iVisual, std::int64_t iMaxRecords,
                                  bool iNulls, bool iThreads);
  void ConsolidateItemsToOutput(core::TCommand& iCommand, TStorageItemsFilter& iItemsFilter, TStorageSelect& iSelect,
                                std::string_view iFind, std::int64_t iMaxRecords);

  // Totals over the rows, per double column (what a formula graph reads as TotalCount,
  // TotalMax, TotalMin and TotalSum).
  std::int64_t TotalCount() const { return FTotalCount; }
  const std::vector<double>& TotalMax() const { return FTotalMax; }
  const std::vector<double>& TotalMin() const { return FTotalMin; }
  const std::vector<double>& TotalSum() const { return FTotalSum; }

private:
  struct TEngine;
  struct TPlan;
  struct TAccumulation;
  void Run(core::TCommand& iCommand, TStorageItemsFilter& iItemsFilter, const TStorageFieldsFilter* iFieldsFilter,
           TStorageSelect& iSelect, bool iThreads, bool iItemsOnly, std::string_view iFind);
  // The phases of Run, in order. The result dimensions in level order and the result fields
  // (sets the columns' NewActive / NewStorageIndex).
  void PlaceResultDimensions(TEngine& ioEngine, TStorageSelect& iSelect);
  void PlaceResultFields(TEngine& ioEngine, TStorageSelect& iSelect, bool iItemsOnly);
  // The levels the walk reads: their filters, key parts and result positions.
  void ActivateLevels(TEngine& ioEngine, TStorageItemsFilter& iItemsFilter, const TStorageFieldsFilter* iFieldsFilter,
                      const TStorageSelect& iSelect, bool iItemsOnly, std::string_view iFind);
  // The records to walk and whether threads walk them.
  void ChoosePath(TEngine& ioEngine, bool iThreads, TPlan& oPlan);
  // Which levels are coded by the items that occur, the rules' shape and the late level.
  void PlanCodes(TEngine& ioEngine, bool iItemsOnly, TPlan& ioPlan);
  // The codes of the result items and the group keys, and how the groups are held.
  void CodeResultItems(TEngine& ioEngine, TPlan& ioPlan);
  void CollectOccurring(TEngine& ioEngine, TPlan& ioPlan, std::int32_t iLevel);
  // Whether every level but the late one has its direct table.
  bool AllDirect(const TEngine& iEngine, const TPlan& iPlan) const;
  void AssignCodes(TEngine& ioEngine, TPlan& ioPlan);
  // The groups held densely or hashed: the arrays, the walk on one thread or on several
  // in rounds, then the result in key order.
  void PrepareAccumulation(TEngine& ioEngine, const TPlan& iPlan, TAccumulation& ioAcc);
  void ScanInOrder(TEngine& ioEngine, const TPlan& iPlan, TAccumulation& ioAcc, bool iItemsOnly);
  void ScanInRounds(TEngine& ioEngine, const TPlan& iPlan, TAccumulation& ioAcc, bool iItemsOnly);
  void TakeResult(TEngine& ioEngine, const TPlan& iPlan, TAccumulation& ioAcc);
  // Plain sums into dense cells (a count and the sums per group key) in iPieces pieces of
  // the scanned records, the late result dimension (-1: none) coded as its items are met.
  // False when several pieces could not prove that their sums give the bits of one
  // thread adding in source order; the caller then takes the ordered path.
  bool RunCells(TEngine& ioEngine, std::int64_t iScanned, std::int32_t iPieces, std::int32_t iLate);
  // Groups of a hash table whose first result dimension reads the store's first level: the
  // records of one of its items hold all of their groups, so that the groups are made,
  // sorted and taken item by item, in iParts parts cut between items.
  void RunStreamed(TEngine& ioEngine, std::int64_t iScanned, std::int32_t iParts, bool iItemsOnly, bool iPlainSums);
  // Room for iCount more result records, counted in the query's memory.
  void ReserveResult(std::int64_t iCount, std::int32_t iDoubles, std::int32_t iStrings);
  static std::int64_t ResultBytes(std::int32_t iDoubles, std::int32_t iStrings) {
    return 8 + 8 * iDoubles + static_cast<std::int64_t>(sizeof(std::string)) * iStrings;
  }
  void ComputeTotals(TConsolidationRows& iRows);
  // Runs the query's formula graph over the rows in output order (after sorting).
  bool RunVisualOnRows(core::TCommand& iCommand, const TQueryVisual& iVisual, TConsolidationRows& ioRows,
                       const std::vector<std::int64_t>& iOrder);

  const TStorage& FSource;
  std::vector<dimensions::TDimension*> FDimensions;
  dimensions::TDimensionList& FDimensionList;
  TConsolidationThreads FThreadsOptions;
  std::int64_t FStopAfter = 0;
  bool FThreads = false;
  TQueryMemory FMemory;
  std::int64_t FResultCounted = 0;  // what the result holds of the memory
  bool FParallelTried = false;
  bool FOrderedCells = false;  // the pieces of plain sums failed: the ordered path
  bool FPieces = false;

  // The result: dimensions, fields (with their rules), records in key order.
  std::vector<dimensions::TDimension*> FResultDimensions;
  std::vector<std::int64_t> FStrides;                     // of each result dimension in the group key
  std::vector<std::vector<std::int32_t>> FCodePositions;  // per result dimension: code -> item position, -1
  std::vector<TField> FResultDoubles;
  std::vector<TField> FResultStrings;
  std::vector<std::int64_t> FKeys;         // group key of every result record, ascending
  std::vector<double> FDoubleValues;       // record x result double field
  std::vector<std::string> FStringValues;  // record x result string field

  std::int64_t FTotalCount = 0;
  std::vector<double> FTotalMax, FTotalMin, FTotalSum;
};

}  // namespace zelq::tables
