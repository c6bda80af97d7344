#include "zelq/tables/Consolidation.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>

#include "ItemTexts.h"
#include "TableWork.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/dimensions/Calendar.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/dimensions/Item.h"
#include "zelq/tables/ConsolidationSort.h"
#include "zelq/tables/FieldsFilter.h"
#include "zelq/tables/ItemsFilter.h"

namespace zelq::tables {

using dimensions::TDimension;
using dimensions::TItem;

namespace {

// The position of an item number in its dimension's item list (number order), -1 when no
// item has it.
std::int32_t PositionOf(const TDimension& iDimension, std::int32_t iNumber) {
  const auto& items = iDimension.Items();
  // The calendar and clock dimensions hold every item of their range in number order.
  if (iDimension.IsDateTime()) {
    const std::int32_t at = dimensions::FixedNumberIndex(iDimension.Kind(), iNumber);
    if (at >= 0 && at < items.Count() && items.Item(at)->Number() == iNumber) return at;
  }
  std::int32_t low = 0, high = items.Count() - 1;
  while (low <= high) {
    const std::int32_t middle = low + (high - low) / 2;
    const std::int32_t n = items.Item(middle)->Number();
    if (n == iNumber) return middle;
    if (n < iNumber)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return -1;
}

// From item number to position at one store level, by a direct table where the numbers
// lie close together, else by arithmetic (calendar) or binary search.
class TNumberMap {
public:
  explicit TNumberMap(const TDimension& iDimension) : FDimension(iDimension) {
    const auto& items = iDimension.Items();
    if (items.Count() == 0 || iDimension.IsDateTime()) return;
    const std::int64_t low = items.Item(0)->Number(), high = items.Item(items.Count() - 1)->Number();
    const std::int64_t span = high - low + 1;
    if (span > 4 * static_cast<std::int64_t>(items.Count()) + 4096) return;
    FLow = static_cast<std::int32_t>(low);
    FDirect.assign(static_cast<std::size_t>(span), -1);
    for (std::int32_t i = 0; i < items.Count(); ++i)
      FDirect[static_cast<std::size_t>(items.Item(i)->Number() - FLow)] = i;
  }
  // A direct table over the numbers from iLow to iHigh only (the ones that occur).
  TNumberMap(const TDimension& iDimension, std::int32_t iLow, std::int32_t iHigh) : FDimension(iDimension) {
    if (iHigh < iLow || static_cast<std::int64_t>(iHigh) - iLow >= (1 << 22)) return;
    FLow = iLow;
    FDirect.resize(static_cast<std::size_t>(iHigh - iLow) + 1);
    for (std::int32_t n = iLow; n <= iHigh; ++n)
      FDirect[static_cast<std::size_t>(n - iLow)] = PositionOf(iDimension, n);
    FFallback = true;
  }
  std::int32_t operator()(std::int32_t iNumber) const {
    if (!FDirect.empty()) {
      const std::uint32_t at = static_cast<std::uint32_t>(iNumber - FLow);
      if (at < FDirect.size()) return FDirect[at];
      return FFallback ? PositionOf(FDimension, iNumber) : -1;
    }
    return PositionOf(FDimension, iNumber);
  }

  // The direct table (empty when there is none) and its first number.
  const std::vector<std::int32_t>& Direct() const { return FDirect; }
  std::int32_t Low() const { return FLow; }

private:
  const TDimension& FDimension;
  std::int32_t FLow = 0;
  bool FFallback = false;
  std::vector<std::int32_t> FDirect;
};

// One group of a grouped column: whether each position of a store level passes.
struct TGroupTest {
  std::int32_t Level = 0;
  std::vector<std::uint8_t> Pass;
};

struct TGroupSet {
  bool Grouped = false;
  bool Never = false;  // grouped, but no item left to match
  std::vector<TGroupTest> Tests;
};

// A double field of the result: a stored field or a distinct-item counter.
struct TResultDouble {
  TRule Rule = ruSum;
  std::int32_t Source = -1;  // field index; for counters the store level
  bool Counter = false;
  std::vector<std::int32_t> CounterNumbers;  // per position of Source's level; -1 nothing
  TGroupSet Groups;
};

struct TResultString {
  TRule Rule = ruMin;
  std::int32_t Source = -1;
  TGroupSet Groups;
};

struct TResultDimension {
  std::int32_t Level = 0;
  TDimension* Dimension = nullptr;  // whose items the result holds
  bool Convert = false;
  std::int64_t Size = 1;  // codes: 0 stands for the conversion-error item
  std::int64_t Stride = 1;
  std::vector<std::int32_t> TargetOfPosition;  // per source position: its item's position in Dimension, -1
  std::vector<std::int32_t> CodeOfPosition;    // per source position: its code
  std::vector<std::int32_t> PositionOfCode;    // per code: the position in Dimension, -1 (code 0)
};

// What a level of the source contributes to a record's test and key.
struct TActiveLevel {
  std::int32_t Level = 0;
  const TDimension* Dimension = nullptr;
  std::unique_ptr<TNumberMap> Map;
  std::vector<std::int64_t> Key;      // per position: key part, -1 rejected
  bool Restricted = false;            // some item is rejected
  std::vector<std::int32_t> Passing;  // the numbers that pass, ascending (when restricted)
};

// Counts, before it is copied, what iInto takes beyond its handle when it comes to hold
// iSize characters: short texts live in the handle, a longer one gets room of its own (the
// growth of the room it had, at least doubled). The count stays with the query, as the text
// moves on into the result.
void CountTextCopy(TQueryMemory* ioMemory, const std::string& iInto, std::size_t iSize) {
  if (!ioMemory || iSize <= iInto.capacity()) return;
  ioMemory->TakeKept(static_cast<std::int64_t>(std::max(iSize, 2 * iInto.capacity()) - iInto.capacity() + 1));
}

// Memory counted for the span of a scope: taken when it is made (before what it counts is
// made), given back when it goes.
class TCountedScope {
public:
  TCountedScope(TQueryMemory& ioMemory, std::int64_t iBytes) : FMemory(ioMemory), FBytes(iBytes) {
    FMemory.Take(iBytes);
  }
  ~TCountedScope() { FMemory.Give(FBytes); }
  TCountedScope(const TCountedScope&) = delete;
  TCountedScope& operator=(const TCountedScope&) = delete;

private:
  TQueryMemory& FMemory;
  std::int64_t FBytes;
};

// The summing rule on texts: the first non-empty text, then "..." once.
void SumText(std::string& ioOld, const std::string& iValue) {
  if (iValue.empty()) return;
  if (ioOld.empty()) {
    ioOld = iValue;
    return;
  }
  const auto position = static_cast<std::int64_t>(ioOld.size()) - 3;
  if (position >= 1 && ioOld.find("...", static_cast<std::size_t>(position - 1)) != std::string::npos) return;
  ioOld += "...";
}

// A zeroed array of plain values from calloc: pages never written are never touched, so
// a dense key space costs only the groups that occur.
template <class T>
class TZeroArray {
public:
  TZeroArray() = default;
  TZeroArray(const TZeroArray&) = delete;
  TZeroArray& operator=(const TZeroArray&) = delete;
  TZeroArray(TZeroArray&& iOther) noexcept
      : FData(std::exchange(iOther.FData, nullptr)),
        FSize(std::exchange(iOther.FSize, 0)),
        FCapacity(std::exchange(iOther.FCapacity, 0)) {}
  ~TZeroArray() { std::free(FData); }
  void Assign(std::size_t iCount) {
    std::free(FData);
    FData = iCount ? static_cast<T*>(std::calloc(iCount, sizeof(T))) : nullptr;
    if (iCount && !FData) throw std::bad_alloc();
    FSize = FCapacity = iCount;
  }
  void Resize(std::size_t iCount) {
    if (iCount > FCapacity) {
      const std::size_t capacity = std::max(iCount, FCapacity * 2 + 64);
      T* data = static_cast<T*>(std::realloc(FData, capacity * sizeof(T)));
      if (!data) throw std::bad_alloc();
      std::memset(static_cast<void*>(data + FCapacity), 0, (capacity - FCapacity) * sizeof(T));
      FData = data;
      FCapacity = capacity;
    }
    FSize = iCount;
  }
  // Zeroes what was used and keeps the room for the next use.
  void Clear() {
    if (FSize) std::memset(static_cast<void*>(FData), 0, FSize * sizeof(T));
    FSize = 0;
  }
  T* data() { return FData; }
  std::size_t size() const { return FSize; }
  T& operator[](std::size_t iIndex) { return FData[iIndex]; }

private:
  T* FData = nullptr;
  std::size_t FSize = 0, FCapacity = 0;
};

// Open addressing from group key to slot. An entry is the slot (plus one: 0 is free) and
// 32 bits of the key's hash, 8 bytes, so that a table of ten million groups stays small and
// a probe that misses rarely reads a key; the keys lie in slot order beside.
class TSlotTable {
public:
  std::int64_t FindOrAdd(std::int64_t iKey, bool& oNew) {
    if ((FKeys.size() + 1) * 10 > FEntries.size() * 7) Grow();
    const std::uint64_t hash = Hash(iKey);
    const auto tag = static_cast<std::uint32_t>(hash >> 8);
    for (std::size_t at = static_cast<std::size_t>(hash >> FShift);; at = (at + 1) & FMask) {
      TEntry& e = FEntries[at];
      if (e.Slot == 0) {
        FKeys.push_back(iKey);
        e = {static_cast<std::uint32_t>(FKeys.size()), tag};
        oNew = true;
        return static_cast<std::int64_t>(FKeys.size()) - 1;
      }
      if (e.Tag == tag && FKeys[e.Slot - 1] == iKey) {
        oNew = false;
        return static_cast<std::int64_t>(e.Slot) - 1;
      }
    }
  }
  // The key of every slot, in slot order.
  const std::vector<std::int64_t>& Keys() const { return FKeys; }
  // Empties the table; a table grown far beyond what it held is made small again.
  void Clear() {
    if (FEntries.size() > 4 * std::max<std::size_t>(FKeys.size(), 256)) {
      FEntries.clear();
      FEntries.shrink_to_fit();
    } else {
      std::fill(FEntries.begin(), FEntries.end(), TEntry{});
    }
    FKeys.clear();
  }
  // What a group costs here: its entry (at the lowest fill) and its key.
  static constexpr std::int64_t kGroupBytes = 8 * 10 / 7 * 2 + 8;

private:
  struct TEntry {
    std::uint32_t Slot = 0, Tag = 0;
  };
  static std::uint64_t Hash(std::int64_t iKey) { return static_cast<std::uint64_t>(iKey) * 0x9E3779B97F4A7C15ull; }
  void Grow() {
    if (FKeys.size() >= std::numeric_limits<std::uint32_t>::max() - 1)
      throw std::runtime_error("Too many groups to consolidate.");
    const std::size_t size = std::max<std::size_t>(1024, FEntries.size() * 2);
    FEntries.assign(size, TEntry{});
    FMask = size - 1;
    FShift = 64 - std::countr_zero(size);
    for (std::size_t k = 0; k < FKeys.size(); ++k) {
      const std::uint64_t hash = Hash(FKeys[k]);
      std::size_t at = static_cast<std::size_t>(hash >> FShift);
      while (FEntries[at].Slot != 0) at = (at + 1) & FMask;
      FEntries[at] = {static_cast<std::uint32_t>(k + 1), static_cast<std::uint32_t>(hash >> 8)};
    }
  }
  std::vector<TEntry> FEntries;
  std::vector<std::int64_t> FKeys;
  std::size_t FMask = 0;
  int FShift = 64;
};

// Group keys stay below this, so that sums of key parts never overflow.
constexpr std::int64_t kMaxKey = std::int64_t{1} << 62;
// The widest span of item numbers whose codes a late level keeps in a table.
constexpr std::int64_t kMaxLateSpan = std::int64_t{1} << 18;
// The cells one piece of a parallel scan of plain sums may hold; beyond, the ordered path.
constexpr std::size_t kMaxPieceBytes = std::size_t{64} << 20;

// A stretch of the store's records, by their global index.
struct TRange {
  std::int64_t Low, High;
};

// The part [iFrom, iTo) of the records of the ranges, counted over the ranges in order.
std::vector<TRange> SliceRanges(const std::vector<TRange>& iRanges, std::int64_t iFrom, std::int64_t iTo) {
  std::vector<TRange> out;
  std::int64_t passed = 0;
  for (const TRange& r : iRanges) {
    const std::int64_t low = std::max(r.Low, r.Low + (iFrom - passed));
    const std::int64_t high = std::min(r.High, r.Low + (iTo - passed));
    passed += r.High - r.Low;
    if (low < high) out.push_back({low, high});
    if (passed >= iTo) break;
  }
  return out;
}

// The global index of every chunk's first record. Every chunk is read for it, so it is made
// only when first asked for: a scan from the first record on reckons its chunks' places as
// it goes and never needs it. Made once for all threads of a query (Make before they start).
class TChunkIndex {
public:
  explicit TChunkIndex(const TStorage& iSource) : FSource(iSource) {}

  // Makes the index, on several threads when iThreads and the chunks are many.
  void Make(bool iThreads) const {
    std::call_once(FOnce, [&] {
      const std::int32_t chunks = FSource.ChunksCount();
      FStarts.assign(static_cast<std::size_t>(chunks) + 1, 0);
      const std::int32_t parts = iThreads && chunks >= 8192 ? 16 : 1;
      FSource.Scheduler().Run(parts, [&](std::int32_t k) {
        for (std::int32_t c = chunks * k / parts; c < chunks * (k + 1) / parts; ++c)
          FStarts[static_cast<std::size_t>(c) + 1] = FSource.Chunk(c).Count;
      });
      for (std::size_t c = 1; c < FStarts.size(); ++c) FStarts[c] += FStarts[c - 1];
    });
  }
  // The chunk of a record (the first record needs no index).
  std::int32_t ChunkOf(std::int64_t iRecord) const {
    if (iRecord <= 0) return 0;
    Make(false);
    return static_cast<std::int32_t>(std::upper_bound(FStarts.begin(), FStarts.end(), iRecord) - FStarts.begin()) - 1;
  }
  // The global index of a chunk's first record.
  std::int64_t Start(std::int32_t iChunk) const {
    if (iChunk <= 0) return 0;
    Make(false);
    return FStarts[static_cast<std::size_t>(iChunk)];
  }
  // iRun(chunk, from, to) for every chunk's part of the records [iLow, iHigh), in order,
  // while it returns true; false when it stopped.
  template <class F>
  bool ForChunks(std::int64_t iLow, std::int64_t iHigh, F&& iRun) const {
    std::int32_t c = ChunkOf(iLow);
    for (std::int64_t start = Start(c); start < iHigh && c < FSource.ChunksCount(); ++c) {
      const TStorageChunk& chunk = FSource.Chunk(c);
      const auto from = static_cast<std::int32_t>(std::max(iLow, start) - start);
      const auto to = static_cast<std::int32_t>(std::min<std::int64_t>(iHigh - start, chunk.Count));
      if (from < to && !iRun(chunk, from, to)) return false;
      start += chunk.Count;
    }
    return true;
  }

private:
  const TStorage& FSource;
  mutable std::once_flag FOnce;
  mutable std::vector<std::int64_t> FStarts;
};

// Whether one field's values, added in any order, give the bits of adding them in source
// order: when each is a multiple of one power of two (the unit) and their magnitudes
// together stay below 2^50 units, no sum of any of them is ever rounded. The pieces of a
// parallel scan may then add their own records and be added up after.
struct TExactSums {
  bool Exact = true;
  std::int32_t Scale = -1;  // the unit is 2^-Scale; -1 until the first values set it
  double Magnitude = 0.0;   // the sum of the magnitudes

  // The finest binary digit that the values use, as a scale (0 for whole numbers);
  // more than kMaxScale when one is not finite or too fine to pay.
  static std::int32_t FinestScale(const double* iValues, std::int32_t iCount) {
    std::int32_t scale = 0;
    for (std::int32_t i = 0; i < iCount; ++i) {
      const auto bits = std::bit_cast<std::uint64_t>(iValues[i]);
      const auto exponent = static_cast<std::int32_t>(bits >> 52 & 0x7ff);
      const std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
      if (exponent == 0 && mantissa == 0) continue;  // zeros
      if (exponent == 0 || exponent == 0x7ff) return kMaxScale + 1;
      // value = (mantissa | 2^52) x 2^(exponent - 1075)
      const std::int32_t lowest = exponent - 1075 + std::countr_zero(mantissa | (std::uint64_t{1} << 52));
      scale = std::max(scale, -lowest);
    }
    return scale;
  }

  void Check(const double* iValues, std::int32_t iCount) {
    if (!Exact || iCount <= 0) return;
    if (Scale < 0) {
      Scale = FinestScale(iValues, iCount);
      if (Scale > kMaxScale) {
        Exact = false;
        return;
      }
    }
    // (x + 1.5 x 2^52) - 1.5 x 2^52 is x rounded to a whole number while |x| < 2^51
    // (larger values fail the bound on the magnitudes anyway): the sum of what rounding
    // moves the values is 0 exactly when every one is a whole number of units (a NaN or an
    // infinity makes it a NaN). Four lanes, so that the loop does not wait on one sum.
    constexpr double kRound = 6755399441055744.0;
    const double unit = std::ldexp(1.0, Scale);
    double moved[4] = {}, magnitude[4] = {};
    std::int32_t i = 0;
    for (; i + 4 <= iCount; i += 4) {
      for (std::int32_t l = 0; l < 4; ++l) {
        const double x = iValues[i + l], a = x * unit;
        moved[l] += std::fabs(((a + kRound) - kRound) - a);
        magnitude[l] += std::fabs(x);
      }
    }
    for (; i < iCount; ++i) {
      const double x = iValues[i], a = x * unit;
      moved[0] += std::fabs(((a + kRound) - kRound) - a);
      magnitude[0] += std::fabs(x);
    }
    Exact = (moved[0] + moved[1]) + (moved[2] + moved[3]) == 0.0;
    Magnitude += (magnitude[0] + magnitude[1]) + (magnitude[2] + magnitude[3]);
  }

  // Whether the checks of all pieces together prove the sums exact.
  static bool All(const std::vector<const TExactSums*>& iPieces) {
    std::int32_t scale = 0;
    double magnitude = 0.0;
    for (const TExactSums* p : iPieces) {
      if (!p->Exact) return false;
      scale = std::max(scale, p->Scale);
      magnitude += p->Magnitude;
    }
    // The magnitudes were summed with rounding themselves: a margin of 2 on the bound.
    return std::ldexp(magnitude, scale) < 0x1p50;
  }

  static constexpr std::int32_t kMaxScale = 40;
};

// Plain sums (a count and one sum per field) of the records into dense cells by group key,
// a block of records at a time: first the keys of the block, one table load per level,
// then a cell per record; no call and no allocation per record.
// One calendar or clock level may be coded as its items are met (the late level): its codes
// form the key's highest digit, with a block of cells each, so that no pass before the scan
// has to find which of its many items occur.
class TCellScan {
public:
  static constexpr std::int64_t kUnmet = -2;

  struct TLevel {
    std::int32_t Level = 0;
    std::int32_t Low = 0;
    std::uint32_t Size = 0;
    const std::int64_t* Parts = nullptr;  // per number from Low: the key part, -1 refused
  };
  struct TLateLevel {
    std::int32_t Level = -1;  // -1: none
    std::int32_t Low = 0;
    std::uint32_t Size = 0;
    const std::int32_t* Codes = nullptr;  // per number from Low: the result code, -1 refused
    std::int32_t CodesCount = 1;          // codes 0 .. CodesCount - 1
    // The numbers (less Low) of code c: Numbers[NumbersFrom[c] .. NumbersFrom[c + 1]).
    const std::int32_t* NumbersFrom = nullptr;
    const std::int32_t* Numbers = nullptr;
  };
  // What one piece of the scan adds up; one owner.
  struct TPiece {
    TZeroArray<double> Cells;              // block x BlockCells x CellWidth
    std::vector<std::int64_t> BlockParts;  // per late code + 1: block x BlockCells; -1 refused, kUnmet
    std::vector<std::int64_t> LateParts;   // the same per late number from Low: one load a record
    std::vector<std::int32_t> BlockCodes;  // per block: its late code
    std::vector<TExactSums> Exact;         // per field (parallel pieces only)
    TQueryMemory* Memory = nullptr;        // counts the cells
    std::int64_t Counted = 0;
    TPiece() = default;
    TPiece(TPiece&&) noexcept = default;
    TPiece& operator=(TPiece&&) = delete;
    ~TPiece() {
      if (Memory) Memory->Give(Counted);
    }
    void Count(std::int64_t iBytes) {
      if (!Memory) return;
      Memory->Take(iBytes);
      Counted += iBytes;
    }
  };

  TCellScan(const TStorage& iSource, const TChunkIndex& iChunks, std::vector<TLevel> iLevels, TLateLevel iLate,
            std::int64_t iBlockCells, std::vector<std::int32_t> iFields)
      : FSource(iSource),
        FChunks(iChunks),
        FWidth(static_cast<std::size_t>(iSource.DimensionsCount())),
        FLevels(std::move(iLevels)),
        FLate(iLate),
        FBlockCells(iBlockCells),
        FFields(std::move(iFields)),
        FCellWidth(FFields.size() + 1) {}

  std::size_t CellWidth() const { return FCellWidth; }
  // The group keys of n records from iKeys on (-1 refused), for a scan without a late level.
  void BlockKeys(const std::int32_t* iKeys, std::int32_t iCount, std::int64_t* oKeys) const {
    static const TPiece kNoPiece;
    KeysOfLevels(kNoPiece, iKeys, static_cast<std::size_t>(iCount), oKeys);
  }
  static constexpr std::int32_t kBlock = 1024;
  static_assert(TStorage::ChunkCapacity <= kBlock, "a chunk's keys are made in one block");
  std::int64_t BlockCells() const { return FBlockCells; }

  void InitPiece(TPiece& oPiece, bool iCheck, TQueryMemory& ioMemory) const {
    oPiece.Memory = &ioMemory;
    if (FLate.Level < 0) {
      oPiece.Count(FBlockCells * static_cast<std::int64_t>(FCellWidth * sizeof(double)));
      oPiece.Cells.Assign(static_cast<std::size_t>(FBlockCells) * FCellWidth);
      oPiece.BlockCodes.assign(1, 0);
    } else {
      oPiece.BlockParts.assign(static_cast<std::size_t>(FLate.CodesCount) + 1, kUnmet);
      oPiece.BlockParts[0] = -1;
      oPiece.Count(static_cast<std::int64_t>(FLate.Size * sizeof(std::int64_t)));
      oPiece.LateParts.resize(FLate.Size);
      for (std::uint32_t n = 0; n < FLate.Size; ++n) oPiece.LateParts[n] = FLate.Codes[n] < 0 ? -1 : kUnmet;
    }
    if (iCheck) oPiece.Exact.assign(FFields.size(), TExactSums{});
  }

  // Adds the records of the ranges to the piece. With iCheck the values are checked for
  // exact sums, and the scan ends early (false) once they fail, once *iStop is set or once
  // the piece's cells would pass iMaxBytes.
  bool Scan(TPiece& ioPiece, const std::vector<TRange>& iRanges, bool iCheck, std::atomic<bool>* iStop,
            std::size_t iMaxBytes) const {
    std::int64_t keys[kBlock];
    std::vector<const double*> columns(FFields.size());
    for (const TRange& range : iRanges) {
      const bool complete =
          FChunks.ForChunks(range.Low, range.High, [&](const TStorageChunk& chunk, std::int32_t from, std::int32_t to) {
            if (iStop && iStop->load(std::memory_order_relaxed)) return false;
            for (std::int32_t block = from; block < to; block += kBlock) {
              const std::int32_t n = std::min(kBlock, to - block);
              for (std::size_t f = 0; f < FFields.size(); ++f)
                columns[f] = chunk.Doubles[static_cast<std::size_t>(FFields[f])].data() + block;
              if (iCheck) {
                bool exact = true;
                for (std::size_t f = 0; f < FFields.size(); ++f) {
                  ioPiece.Exact[f].Check(columns[f], n);
                  exact = exact && ioPiece.Exact[f].Exact;
                }
                if (!exact) return false;
              }
              if (Fused(ioPiece, chunk.Key(block, FWidth), n, columns.data())) {
                if (iCheck && ioPiece.Cells.size() * sizeof(double) > iMaxBytes) return false;
                continue;
              }
              Keys(ioPiece, chunk.Key(block, FWidth), n, keys);
              if (iCheck && ioPiece.Cells.size() * sizeof(double) > iMaxBytes) return false;
              switch (FFields.size()) {
                case 0: AddCells<0>(ioPiece.Cells.data(), keys, n, columns.data()); break;
                case 1: AddCells<1>(ioPiece.Cells.data(), keys, n, columns.data()); break;
                case 2: AddCells<2>(ioPiece.Cells.data(), keys, n, columns.data()); break;
                case 3: AddCells<3>(ioPiece.Cells.data(), keys, n, columns.data()); break;
                default: AddCellsOf(ioPiece.Cells.data(), keys, n, columns.data()); break;
              }
            }
            return true;
          });
      if (!complete) return false;
    }
    return true;
  }

private:
  // The group keys of n records from iKeys on; -1 for those refused.
  void Keys(TPiece& ioPiece, const std::int32_t* iKeys, std::int32_t iCount, std::int64_t* oKeys) const {
    const auto n = static_cast<std::size_t>(iCount);
    // A late item met for the first time refuses its records; its block is made after the
    // loop (no call inside it), and the keys are made again.
    bool unmet = KeysOfLevels(ioPiece, iKeys, n, oKeys);
    if (!unmet) return;
    MeetLate(ioPiece, iKeys, n);
    unmet = KeysOfLevels(ioPiece, iKeys, n, oKeys);
  }
  bool KeysOfLevels(const TPiece& iPiece, const std::int32_t* iKeys, std::size_t iCount, std::int64_t* oKeys) const {
    const bool late = FLate.Level >= 0;
    switch (FLevels.size()) {
      case 0:
        return late ? KeysOf<0, true>(iPiece, iKeys, iCount, oKeys) : KeysOf<0, false>(iPiece, iKeys, iCount, oKeys);
      case 1:
        return late ? KeysOf<1, true>(iPiece, iKeys, iCount, oKeys) : KeysOf<1, false>(iPiece, iKeys, iCount, oKeys);
      case 2:
        return late ? KeysOf<2, true>(iPiece, iKeys, iCount, oKeys) : KeysOf<2, false>(iPiece, iKeys, iCount, oKeys);
      case 3:
        return late ? KeysOf<3, true>(iPiece, iKeys, iCount, oKeys) : KeysOf<3, false>(iPiece, iKeys, iCount, oKeys);
      case 4:
        return late ? KeysOf<4, true>(iPiece, iKeys, iCount, oKeys) : KeysOf<4, false>(iPiece, iKeys, iCount, oKeys);
      default: return KeysOfAny(iPiece, iKeys, iCount, oKeys);
    }
  }

  // The keys and the cells of a block in one pass where the levels and fields are few. The
  // records of late items met for the first time are added after the pass, in their order:
  // their groups are new, so each group still sees its records in order.
  bool Fused(TPiece& ioPiece, const std::int32_t* iKeys, std::int32_t iCount, const double* const* iColumns) const {
    const auto n = static_cast<std::size_t>(iCount);
    const bool late = FLate.Level >= 0;
#define ZELQ_FUSED(L, N)                          \
  if (FLevels.size() == L && FFields.size() == N) \
    return late ? FusedOf<L, true, N>(ioPiece, iKeys, n, iColumns) : FusedOf<L, false, N>(ioPiece, iKeys, n, iColumns);
    ZELQ_FUSED(0, 0)
    ZELQ_FUSED(0, 1)
    ZELQ_FUSED(0, 2) ZELQ_FUSED(0, 3) ZELQ_FUSED(1, 0) ZELQ_FUSED(1, 1) ZELQ_FUSED(1, 2) ZELQ_FUSED(1, 3)
        ZELQ_FUSED(2, 0) ZELQ_FUSED(2, 1) ZELQ_FUSED(2, 2) ZELQ_FUSED(2, 3) ZELQ_FUSED(3, 0) ZELQ_FUSED(3, 1)
            ZELQ_FUSED(3, 2) ZELQ_FUSED(3, 3) ZELQ_FUSED(4, 0) ZELQ_FUSED(4, 1) ZELQ_FUSED(4, 2) ZELQ_FUSED(4, 3)
#undef ZELQ_FUSED
                return false;
  }
  template <std::size_t L, bool Late, std::size_t N>
  bool FusedOf(TPiece& ioPiece, const std::int32_t* iKeys, std::size_t iCount, const double* const* iColumns) const {
    const std::size_t w = FWidth;
    TLevel levels[L > 0 ? L : 1];
    std::copy_n(FLevels.begin(), L, levels);
    const double* columns[N > 0 ? N : 1];
    std::copy_n(iColumns, N, columns);
    const TLateLevel late = FLate;
    double* cells = ioPiece.Cells.data();
    const std::int64_t* lateParts = ioPiece.LateParts.data();
    std::uint16_t unmet[kBlock];
    std::size_t unmetCount = 0;
    for (std::size_t pass = 0; pass < 2; ++pass) {
      const std::size_t count = pass == 0 ? iCount : unmetCount;
      for (std::size_t j = 0; j < count; ++j) {
        const std::size_t i = pass == 0 ? j : unmet[j];
        std::int64_t refused = 0, latePart = 0;
        const std::int64_t key = PartsOf<L, Late>(levels, late, lateParts, iKeys + i * w, refused, latePart);
        if (Late && latePart == kUnmet) [[unlikely]] {
          unmet[unmetCount++] = static_cast<std::uint16_t>(i);
          continue;
        }
        if (refused < 0) continue;
        double* cell = cells + static_cast<std::size_t>(key) * (N + 1);
        cell[0] += 1.0;
#pragma GCC unroll 4
        for (std::size_t f = 0; f < N; ++f) cell[1 + f] += columns[f][i];
      }
      if (pass == 0) {
        if (unmetCount == 0) break;
        MeetLate(ioPiece, iKeys, iCount);
        cells = ioPiece.Cells.data();
        lateParts = ioPiece.LateParts.data();
      }
    }
    return true;
  }

  // A record's key: the sum of its levels' parts, -1 when a part is (its sign bit set).
  // True when a late item was met for the first time.
  template <std::size_t L, bool Late>
  bool KeysOf(const TPiece& iPiece, const std::int32_t* iKeys, std::size_t iCount, std::int64_t* oKeys) const {
    const std::size_t w = FWidth;
    TLevel levels[L > 0 ? L : 1];
    std::copy_n(FLevels.begin(), L, levels);
    const TLateLevel late = FLate;
    const std::int64_t* lateParts = iPiece.LateParts.data();
    bool unmet = false;
    for (std::size_t i = 0; i < iCount; ++i) {
      std::int64_t refused = 0, latePart = 0;
      const std::int64_t key = PartsOf<L, Late>(levels, late, lateParts, iKeys + i * w, refused, latePart);
      unmet |= Late && latePart == kUnmet;
      oKeys[i] = refused < 0 ? -1 : key;
    }
    return unmet;
  }
  // A record's key parts of the L levels and of the late one added up; the sign bit of
  // ioRefused set when one refuses the record; the late one's part in oLate.
  template <std::size_t L, bool Late>
  [[gnu::always_inline]] static std::int64_t PartsOf(const TLevel* iLevels, const TLateLevel& iLate,
                                                     const std::int64_t* iLateParts, const std::int32_t* iKey,
                                                     std::int64_t& ioRefused, std::int64_t& oLate) {
    std::int64_t key = 0;
#pragma GCC unroll 8
    for (std::size_t l = 0; l < L; ++l) {
      const auto at = static_cast<std::uint32_t>(iKey[iLevels[l].Level] - iLevels[l].Low);
      const std::int64_t part = at < iLevels[l].Size ? iLevels[l].Parts[at] : -1;
      key += part;
      ioRefused |= part;
    }
    if constexpr (Late) {
      const auto at = static_cast<std::uint32_t>(iKey[iLate.Level] - iLate.Low);
      oLate = at < iLate.Size ? iLateParts[at] : -1;
      key += oLate;
      ioRefused |= oLate;
    }
    return key;
  }
  bool KeysOfAny(const TPiece& iPiece, const std::int32_t* iKeys, std::size_t iCount, std::int64_t* oKeys) const {
    bool unmet = false;
    for (std::size_t i = 0; i < iCount; ++i) {
      const std::int32_t* k = iKeys + i * FWidth;
      std::int64_t key = 0, refused = 0;
      for (const TLevel& level : FLevels) {
        const auto at = static_cast<std::uint32_t>(k[level.Level] - level.Low);
        const std::int64_t part = at < level.Size ? level.Parts[at] : -1;
        key += part;
        refused |= part;
      }
      if (FLate.Level >= 0) {
        const std::int64_t part = iPiece.BlockParts[LateCode(k)];
        unmet |= part == kUnmet;
        key += part;
        refused |= part;
      }
      oKeys[i] = refused < 0 ? -1 : key;
    }
    return unmet;
  }
  // The late code of a record, plus one (0: refused).
  std::size_t LateCode(const std::int32_t* iKey) const {
    const auto at = static_cast<std::uint32_t>(iKey[FLate.Level] - FLate.Low);
    return at < FLate.Size ? static_cast<std::size_t>(FLate.Codes[at] + 1) : 0;
  }
  // Blocks for the late items that the records meet for the first time.
  void MeetLate(TPiece& ioPiece, const std::int32_t* iKeys, std::size_t iCount) const {
    for (std::size_t i = 0; i < iCount; ++i) {
      const std::size_t code = LateCode(iKeys + i * FWidth);
      if (ioPiece.BlockParts[code] == kUnmet) NewBlock(ioPiece, code);
    }
  }

  std::int64_t NewBlock(TPiece& ioPiece, std::size_t iCode) const {
    const auto block = static_cast<std::int64_t>(ioPiece.BlockCodes.size());
    ioPiece.Count(FBlockCells * static_cast<std::int64_t>(FCellWidth * sizeof(double)));
    ioPiece.Cells.Resize(static_cast<std::size_t>((block + 1) * FBlockCells) * FCellWidth);
    ioPiece.BlockCodes.push_back(static_cast<std::int32_t>(iCode) - 1);
    const std::int64_t part = block * FBlockCells;
    if (iCode > 0)
      for (std::int32_t i = FLate.NumbersFrom[iCode - 1]; i < FLate.NumbersFrom[iCode]; ++i)
        ioPiece.LateParts[static_cast<std::size_t>(FLate.Numbers[i])] = part;
    return ioPiece.BlockParts[iCode] = part;
  }

  template <std::size_t N>
  static void AddCells(double* iCells, const std::int64_t* iKeys, std::int32_t iCount, const double* const* iColumns) {
    // The columns in locals: the cells' stores could otherwise be taken to change them.
    const double* columns[N > 0 ? N : 1];
    std::copy_n(iColumns, N, columns);
    for (std::int32_t i = 0; i < iCount; ++i) {
      const std::int64_t key = iKeys[i];
      if (key < 0) continue;
      double* cell = iCells + static_cast<std::size_t>(key) * (N + 1);
      cell[0] += 1.0;
#pragma GCC unroll 4
      for (std::size_t f = 0; f < N; ++f) cell[1 + f] += columns[f][i];
    }
  }
  void AddCellsOf(double* iCells, const std::int64_t* iKeys, std::int32_t iCount, const double* const* iColumns) const {
    for (std::int32_t i = 0; i < iCount; ++i) {
      const std::int64_t key = iKeys[i];
      if (key < 0) continue;
      double* cell = iCells + static_cast<std::size_t>(key) * FCellWidth;
      cell[0] += 1.0;
      for (std::size_t f = 0; f + 1 < FCellWidth; ++f) cell[1 + f] += iColumns[f][i];
    }
  }

  const TStorage& FSource;
  const TChunkIndex& FChunks;
  std::size_t FWidth;
  std::vector<TLevel> FLevels;
  TLateLevel FLate;
  std::int64_t FBlockCells;
  std::vector<std::int32_t> FFields;
  std::size_t FCellWidth;
};

}  // namespace

void TConsolidationRows::Resize(std::int64_t iCount) {
  FCount = iCount;
  Items.assign(static_cast<std::size_t>(iCount * DimensionsCount), nullptr);
  Doubles.assign(static_cast<std::size_t>(iCount * DoublesCount), 0.0);
  Strings.assign(static_cast<std::size_t>(iCount * StringsCount), std::string());
}

// The work of one consolidation: the prepared levels and fields, the accumulators and the
// walk.
struct TConsolidationStorage::TEngine {
  const TStorage& Source;
  const TStorageFieldsFilter* FieldsFilter = nullptr;
  std::int32_t Width = 0;
  std::vector<TActiveLevel> Levels;         // ascending by level
  std::vector<std::int32_t> ActiveOfLevel;  // level -> index in Levels, -1
  std::vector<TResultDimension> ResultDimensions;
  std::vector<TResultDouble> Doubles;
  std::vector<TResultString> Strings;
  std::int64_t KeySpace = 1;
  bool Dense = true;
  bool NeedPositions = false;            // groups, counters, strings or field conditions read positions
  bool NeedNames = false;                // field conditions on item names
  TChunkIndex Chunks;                    // where every chunk's records begin

  explicit TEngine(const TStorage& iSource) : Source(iSource), Width(iSource.DimensionsCount()), Chunks(iSource) {}

  std::int32_t KeyAt(std::int64_t iRecord, std::int32_t iLevel) const {
    const std::int32_t c = Chunks.ChunkOf(iRecord);
    const TStorageChunk& chunk = Source.Chunk(c);
    return chunk.Key(static_cast<std::int32_t>(iRecord - Chunks.Start(c)), static_cast<std::size_t>(Width))[iLevel];
  }
  // The first record in [iLow, iHigh) whose item at iLevel is not below iNumber (the
  // records of the range share their items above iLevel, so they ascend there).
  std::int64_t LowerBound(std::int64_t iLow, std::int64_t iHigh, std::int32_t iLevel, std::int32_t iNumber) const {
    while (iLow < iHigh) {
      const std::int64_t middle = iLow + (iHigh - iLow) / 2;
      if (KeyAt(middle, iLevel) < iNumber)
        iLow = middle + 1;
      else
        iHigh = middle;
    }
    return iLow;
  }
  // The end of the run of iNumber starting at iLow, by galloping (runs are often short).
  std::int64_t RunEnd(std::int64_t iLow, std::int64_t iHigh, std::int32_t iLevel, std::int32_t iNumber) const {
    std::int64_t step = 1, last = iLow;
    while (last + step < iHigh && KeyAt(last + step, iLevel) == iNumber) {
      last += step;
      step *= 2;
    }
    return LowerBound(last + 1, std::min(iHigh, last + step), iLevel, iNumber + 1);
  }

  // ---- the walk: which ranges of records are scanned ----
  using TSegment = TRange;
  std::vector<std::int32_t> RestrictedBelow;  // per level: some level at or below is restricted
  std::vector<TSegment> Ranges;               // what the walk scans, ascending

  void Segments(std::int64_t iLow, std::int64_t iHigh, std::int32_t iLevel, std::vector<TSegment>& ioOut) const {
    if (iLow >= iHigh) return;
    if (iLevel >= Width || !RestrictedBelow[static_cast<std::size_t>(iLevel)] || iHigh - iLow <= 64) {
      Emit(iLow, iHigh, ioOut);
      return;
    }
    const std::int32_t active = ActiveOfLevel[static_cast<std::size_t>(iLevel)];
    const TActiveLevel* level = active >= 0 ? &Levels[static_cast<std::size_t>(active)] : nullptr;
    if (level && level->Restricted) {
      const double n = static_cast<double>(iHigh - iLow);
      if (static_cast<double>(level->Passing.size()) * 2.0 * std::log2(n + 1) < n / 4) {
        // Few items pass: seek each one's run.
        std::int64_t at = iLow;
        for (std::int32_t number : level->Passing) {
          at = LowerBound(at, iHigh, iLevel, number);
          if (at >= iHigh) break;
          if (KeyAt(at, iLevel) != number) continue;
          const std::int64_t end = RunEnd(at, iHigh, iLevel, number);
          Segments(at, end, iLevel + 1, ioOut);
          at = end;
        }
        return;
      }
    }
    // Walk the runs of this level while they are long enough to pay for the search.
    std::int64_t at = iLow, runs = 0;
    while (at < iHigh) {
      if (runs >= 16 && (at - iLow) / runs < 48) {
        Emit(at, iHigh, ioOut);
        return;
      }
      const std::int32_t number = KeyAt(at, iLevel);
      const std::int64_t end = RunEnd(at, iHigh, iLevel, number);
      ++runs;
      const std::int32_t p = level ? (*level->Map)(number) : 0;
      // A rejected item's whole run is passed over.
      if (!level || (p >= 0 && level->Key[static_cast<std::size_t>(p)] >= 0)) Segments(at, end, iLevel + 1, ioOut);
      at = end;
    }
  }
  static void Emit(std::int64_t iLow, std::int64_t iHigh, std::vector<TSegment>& ioOut) {
    if (!ioOut.empty() && ioOut.back().High == iLow)
      ioOut.back().High = iHigh;
    else
      ioOut.push_back({iLow, iHigh});
  }

  // ---- the scan of one record ----
  struct TScanState {
    std::vector<std::int32_t> LastNumber, Position;
    std::vector<std::int64_t> LastKey;
    std::vector<const std::string*> Names;
    std::vector<double> Values;
    explicit TScanState(const TEngine& iEngine) {
      const std::size_t n = iEngine.Levels.size();
      LastNumber.assign(n, std::numeric_limits<std::int32_t>::min());
      Position.assign(n, -1);
      LastKey.assign(n, -1);
      Names.assign(static_cast<std::size_t>(iEngine.Width), nullptr);
      Values.assign(iEngine.Doubles.size(), 0.0);
    }
  };

  // The record's group key, -1 when the filters refuse it.
  [[gnu::always_inline]] std::int64_t RecordKey(const TStorageChunk& iChunk, std::int32_t iRecord,
                                                TScanState& ioState) const {
    const std::int32_t* key = iChunk.Key(iRecord, static_cast<std::size_t>(Width));
    std::int64_t result = 0;
    for (std::size_t a = 0; a < Levels.size(); ++a) {
      const TActiveLevel& level = Levels[a];
      const std::int32_t number = key[level.Level];
      if (number != ioState.LastNumber[a]) {
        ioState.LastNumber[a] = number;
        const std::int32_t p = (*level.Map)(number);
        ioState.Position[a] = p;
        ioState.LastKey[a] = p < 0 ? -1 : level.Key[static_cast<std::size_t>(p)];
      }
      if (ioState.LastKey[a] < 0) return -1;
      result += ioState.LastKey[a];
    }
    if (FieldsFilter) {
      if (NeedNames) {
        static const std::string kEmpty;
        for (std::size_t a = 0; a < Levels.size(); ++a) {
          const std::int32_t p = ioState.Position[a];
          ioState.Names[static_cast<std::size_t>(Levels[a].Level)] =
              p >= 0 ? &Levels[a].Dimension->Items().Item(p)->Name() : &kEmpty;
        }
      }
      if (!FieldsFilter->CheckFields(ioState.Names, iChunk, iRecord)) return -1;
    }
    return result;
  }

  bool Matches(const TGroupSet& iGroups, const TScanState& iState) const {
    if (!iGroups.Grouped) return true;
    if (iGroups.Never) return false;
    for (const TGroupTest& t : iGroups.Tests) {
      const std::int32_t p =
          iState.Position[static_cast<std::size_t>(ActiveOfLevel[static_cast<std::size_t>(t.Level)])];
      if (p < 0 || !t.Pass[static_cast<std::size_t>(p)]) return false;
    }
    return true;
  }

  // The incoming double values of a record (minus infinity: nothing; counters: the item).
  void RecordValues(const TStorageChunk& iChunk, std::int32_t iRecord, TScanState& ioState) const {
    for (std::size_t f = 0; f < Doubles.size(); ++f) {
      const TResultDouble& d = Doubles[f];
      double value;
      if (!Matches(d.Groups, ioState)) {
        value = d.Counter ? -1.0 : NullDouble;
      } else if (d.Counter) {
        const std::int32_t p =
            ioState.Position[static_cast<std::size_t>(ActiveOfLevel[static_cast<std::size_t>(d.Source)])];
        value = p < 0 ? -1.0 : d.CounterNumbers[static_cast<std::size_t>(p)];
      } else {
        value = iChunk.Doubles[static_cast<std::size_t>(d.Source)][static_cast<std::size_t>(iRecord)];
      }
      ioState.Values[f] = value;
    }
  }
  std::uint64_t StringMask(const TScanState& iState) const {
    std::uint64_t mask = 0;
    for (std::size_t s = 0; s < Strings.size() && s < 64; ++s)
      if (Matches(Strings[s].Groups, iState)) mask |= std::uint64_t{1} << s;
    return mask;
  }
};

namespace {

// The values of the result's groups; one per thread in the parallel path (its slots shared
// when dense: every slot has one owner).
struct TAccumulator {
  bool Dense = true;
  std::int32_t DoublesCount = 0, StringsCount = 0;
  TZeroArray<std::uint8_t>* Exists = nullptr;  // dense: shared
  TZeroArray<double>* Values = nullptr;        // dense: shared
  TZeroArray<std::uint8_t>* Has = nullptr;     // dense: shared (min / max seen)
  std::vector<std::string>* Texts = nullptr;   // dense: shared
  TZeroArray<std::int64_t>* TextCounts = nullptr;
  // sparse: own
  TSlotTable Table;
  TZeroArray<std::uint8_t> OwnExists, OwnHas;
  TZeroArray<double> OwnValues;
  std::vector<std::string> OwnTexts;
  TZeroArray<std::int64_t> OwnTextCounts;
  // distinct-item counters: (slot, item) pairs per counter field
  std::vector<std::vector<std::pair<std::int64_t, std::int32_t>>> Pairs;
  std::int64_t NewGroups = 0;
  std::int64_t PairsHeld = 0;
  // The query's memory: what the groups held here cost, counted in steps.
  TQueryMemory* Memory = nullptr;
  std::int64_t Counted = 0;

  ~TAccumulator() {
    if (Memory) Memory->Give(Counted);
  }
  void Bind() {
    if (Dense) return;
    Exists = &OwnExists;
    Values = &OwnValues;
    Has = &OwnHas;
    Texts = &OwnTexts;
    TextCounts = &OwnTextCounts;
  }
  std::int64_t GroupBytes() const {
    return TSlotTable::kGroupBytes + 1 + 9 * DoublesCount +
           static_cast<std::int64_t>(sizeof(std::string) + sizeof(std::int64_t)) * StringsCount;
  }
  // Counts the memory of iGroups groups and iPairs counter pairs before they are made. The
  // tables and arrays that hold them grow by doubling, so their room is counted the same way:
  // as much again as was counted (a step at least), not just what the groups fill.
  void Count(std::int64_t iGroups, std::int64_t iPairs) {
    const std::int64_t needed = (Dense ? 0 : iGroups * GroupBytes()) + iPairs * 16;
    if (!Memory || needed <= Counted) return;
    const std::int64_t more = std::max({Memory->Step(), needed - Counted, Counted});
    Memory->Take(more);
    Counted += more;
  }
  // Empties the groups for the next ones (the room stays, and stays counted).
  void Clear() {
    Table.Clear();
    OwnExists.Clear();
    OwnValues.Clear();
    OwnHas.Clear();
    OwnTexts.clear();
    OwnTextCounts.Clear();
    for (auto& pairs : Pairs) pairs.clear();
    PairsHeld = 0;
  }
  std::int64_t Slot(std::int64_t iKey) {
    if (Dense) {
      std::uint8_t& e = (*Exists)[static_cast<std::size_t>(iKey)];
      if (!e) {
        e = 1;
        ++NewGroups;
      }
      return iKey;
    }
    bool isNew = false;
    // A new group's room is counted before the table grows for it.
    Count(static_cast<std::int64_t>(Table.Keys().size()) + 1, PairsHeld);
    const std::int64_t slot = Table.FindOrAdd(iKey, isNew);
    if (isNew) {
      ++NewGroups;
      OwnExists.Resize(OwnExists.size() + 1);
      OwnExists[OwnExists.size() - 1] = 1;
      OwnValues.Resize(OwnValues.size() + static_cast<std::size_t>(DoublesCount));
      OwnHas.Resize(OwnHas.size() + static_cast<std::size_t>(DoublesCount));
      OwnTexts.resize(OwnTexts.size() + static_cast<std::size_t>(StringsCount));
      OwnTextCounts.Resize(OwnTextCounts.size() + static_cast<std::size_t>(StringsCount));
    }
    return slot;
  }
};

}  // namespace

namespace {

// Applies one record's values to its group: the one place where the rules combine, used
// alike by the single and the parallel path so that both give the same bits.
void Apply(const std::vector<TResultDouble>& iDoubles, const std::vector<TResultString>& iStrings, TAccumulator& ioAcc,
           std::int64_t iSlot, const double* iValues, const TStorageChunk* iChunk, std::int32_t iRecord,
           std::uint64_t iStringMask) {
  double* values = ioAcc.Values->data() + iSlot * ioAcc.DoublesCount;
  std::uint8_t* has = ioAcc.Has->data() + iSlot * ioAcc.DoublesCount;
  for (std::size_t f = 0; f < iDoubles.size(); ++f) {
    const double v = iValues[f];
    const TResultDouble& d = iDoubles[f];
    if (d.Counter) {
      if (v >= 0) {
        ioAcc.Count(static_cast<std::int64_t>(ioAcc.Table.Keys().size()), ++ioAcc.PairsHeld);
        ioAcc.Pairs[f].emplace_back(iSlot, static_cast<std::int32_t>(v));
      }
      continue;
    }
    if (IsNullDouble(v)) continue;
    double& value = values[f];
    switch (d.Rule) {
      case ruCount: value += 1.0; break;
      case ruMax:
        value = has[f] ? std::max(value, v) : v;
        has[f] = 1;
        break;
      case ruMin:
        value = has[f] ? std::min(value, v) : v;
        has[f] = 1;
        break;
      case ruSet: value = v; break;
      case ruSum: value += v; break;
      default: break;
    }
  }
  if (iStrings.empty()) return;
  std::string* texts = ioAcc.Texts->data() + iSlot * ioAcc.StringsCount;
  std::int64_t* counts = ioAcc.TextCounts->data() + iSlot * ioAcc.StringsCount;
  for (std::size_t s = 0; s < iStrings.size(); ++s) {
    if (s < 64 && !(iStringMask >> s & 1)) continue;
    const TResultString& r = iStrings[s];
    const std::string& v = iChunk->Strings[static_cast<std::size_t>(r.Source)][static_cast<std::size_t>(iRecord)];
    std::string& value = texts[s];
    switch (r.Rule) {
      case ruCount: ++counts[s]; break;
      case ruCountItems: value = "1"; break;
      case ruMax:
        if (!v.empty() && (value.empty() || core::CompareText(v, value) > 0)) {
          CountTextCopy(ioAcc.Memory, value, v.size());
          value = v;
        }
        break;
      case ruMin:
        if (!v.empty() && (value.empty() || core::CompareText(v, value) < 0)) {
          CountTextCopy(ioAcc.Memory, value, v.size());
          value = v;
        }
        break;
      case ruSet:
        CountTextCopy(ioAcc.Memory, value, v.size());
        value = v;
        break;
      case ruSum:
        CountTextCopy(ioAcc.Memory, value, value.empty() ? v.size() : value.size() + 3);
        SumText(value, v);
        break;
      default: break;
    }
  }
}

}  // namespace

void TQueryMemory::SetPool(core::TMemoryPool* iPool) {
  FDrawn.Reset();
  FDrawn = core::TMemoryReservation(iPool);
}

void TQueryMemory::Take(std::int64_t iBytes) {
  const std::int64_t held = FHeld.fetch_add(iBytes, std::memory_order_relaxed) + iBytes;
  if (FLimit > 0 && held > FLimit) {
    FHeld.fetch_sub(iBytes, std::memory_order_relaxed);
    throw TQueryMemoryError(FLimit);
  }
  if (FDrawn.Pool() && held > FDrawn.Bytes()) {
    const std::lock_guard lock(FDrawing);
    const std::int64_t drawn = FDrawn.Bytes();
    if (held > drawn && !FDrawn.Grow(std::max(held - drawn, kPoolStep), kPoolWait)) {
      FHeld.fetch_sub(iBytes, std::memory_order_relaxed);
      throw TQueryMemoryError(FDrawn.Pool()->Limit(), true);
    }
  }
  std::int64_t peak = FPeak.load(std::memory_order_relaxed);
  while (held > peak && !FPeak.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {
  }
}

// What Run decided once the levels were active: how many records the walk reads, on how
// many threads, how the result items are coded and how the groups are held.
struct TConsolidationStorage::TPlan {
  std::int64_t Scanned = 0;
  std::int32_t Threads = 1;
  bool Ordered = false;                              // the result grows in source order and may stop early
  bool Parallel = false;                             // several threads walk the records
  std::vector<char> Compact;                         // per level: coded by the items that occur
  std::vector<std::vector<std::int32_t>> Occurring;  // per level: those items' numbers
  std::int32_t Nd = 0, Ns = 0;                       // result doubles and texts
  bool PlainSums = false;
  std::int32_t Late = -1;    // the late result dimension, -1: none
  std::int64_t PerSlot = 0;  // bytes a group holds
  bool Cells = false;        // plain sums into dense cells
};

// The groups' values while the records are walked: the dense arrays (shared by the
// accumulators), the accumulators, the cells of plain sums and the direct tables of the key
// parts. What the dense arrays hold is counted in the query's memory until the run ends.
struct TConsolidationStorage::TAccumulation {
  explicit TAccumulation(TQueryMemory& iMemory) : Memory(iMemory) {}
  ~TAccumulation() { Memory.Give(DenseBytes); }
  TAccumulation(const TAccumulation&) = delete;
  TAccumulation& operator=(const TAccumulation&) = delete;
  void TakeDense(std::int64_t iBytes) {
    Memory.Take(iBytes);
    DenseBytes += iBytes;
  }
  std::unique_ptr<TAccumulator> MakeAccumulator(bool iDense, std::int32_t iDoubles, std::int32_t iStrings) {
    auto acc = std::make_unique<TAccumulator>();
    acc->Dense = iDense;
    acc->DoublesCount = iDoubles;
    acc->StringsCount = iStrings;
    acc->Exists = &Exists;
    acc->Values = &Values;
    acc->Has = &Has;
    acc->Texts = &Texts;
    acc->TextCounts = &TextCounts;
    acc->Memory = &Memory;
    acc->Pairs.resize(static_cast<std::size_t>(iDoubles));
    acc->Bind();
    return acc;
  }

  TQueryMemory& Memory;
  std::int64_t DenseBytes = 0;
  TZeroArray<std::uint8_t> Exists, Has;
  TZeroArray<double> Values;
  std::vector<std::string> Texts;
  TZeroArray<std::int64_t> TextCounts;
  std::vector<std::unique_ptr<TAccumulator>> Accumulators;
  TZeroArray<double> CellValues;
  std::size_t CellWidth = 1;
  // Where every level has a direct table, a record's key is a few loads from tables of
  // key parts by number: no call and no branch that the data decides but the refusal.
  struct TFastLevel {
    std::int32_t Level;
    std::int32_t Low;
    std::uint32_t Size;
    const std::int64_t* Table;
  };
  std::vector<TFastLevel> Fast;
  std::vector<std::vector<std::int64_t>> FastTables;
};

TQueryMemoryError::TQueryMemoryError(std::int64_t iLimit, bool iServer)
    : std::runtime_error(iServer ? "The server has no memory left for the query."
                                 : "The query needs more memory than it may hold."),
      FLimit(iLimit),
      FServer(iServer) {}

TConsolidationStorage::TConsolidationStorage(const TStorage& iSource, std::vector<TDimension*> iDimensions,
                                             dimensions::TDimensionList& iDimensionList)
    : FSource(iSource), FDimensions(std::move(iDimensions)), FDimensionList(iDimensionList) {}

TConsolidationStorage::~TConsolidationStorage() = default;

std::int64_t TConsolidationStorage::Count() const { return static_cast<std::int64_t>(FKeys.size()); }

const TItem* TConsolidationStorage::ResultItem(std::int64_t iRecord, std::int32_t iDimension) const {
  if (FResultDimensions.empty()) return &dimensions::DefaultItem();
  const std::size_t r = static_cast<std::size_t>(iDimension);
  const std::vector<std::int32_t>& positions = FCodePositions[r];
  const std::int64_t code =
      FKeys[static_cast<std::size_t>(iRecord)] / FStrides[r] % static_cast<std::int64_t>(positions.size());
  const std::int32_t at = positions[static_cast<std::size_t>(code)];
  return at < 0 ? &dimensions::ConvertErrorItem() : FResultDimensions[r]->Items().Item(at);
}

double TConsolidationStorage::ResultDouble(std::int64_t iRecord, std::int32_t iField) const {
  return FDoubleValues[static_cast<std::size_t>(iRecord * ResultDoublesCount() + iField)];
}

const std::string& TConsolidationStorage::ResultString(std::int64_t iRecord, std::int32_t iField) const {
  return FStringValues[static_cast<std::size_t>(iRecord * ResultStringsCount() + iField)];
}

void TConsolidationStorage::ConsolidateRecords(core::TCommand& iCommand, TStorageItemsFilter& iItemsFilter,
                                               const TStorageFieldsFilter* iFieldsFilter, TStorageSelect& iSelect,
                                               bool iThreads) {
  FParallelTried = false;
  try {
    Run(iCommand, iItemsFilter, iFieldsFilter, iSelect, iThreads, false, {});
  } catch (const TQueryMemoryError&) {
    // Threads cost memory of their own (their cells, the records they hand on): a query
    // that fits on one thread is answered there.
    if (!FParallelTried) throw;
    // What the threads held sits freed in their own heaps, which keep it for their next
    // work: left there, the run on this thread would take as much again from the system and
    // a refused query would hold twice its bound before it is refused.
    core::ReturnFreedHeap();
    Run(iCommand, iItemsFilter, iFieldsFilter, iSelect, false, false, {});
  }
}

void TConsolidationStorage::ConsolidateItems(core::TCommand& iCommand, TStorageItemsFilter& iItemsFilter,
                                             TStorageSelect& iSelect, std::string_view iFind) {
  Run(iCommand, iItemsFilter, nullptr, iSelect, false, true, iFind);
}

void TConsolidationStorage::Run(core::TCommand& iCommand, TStorageItemsFilter& iItemsFilter,
                                const TStorageFieldsFilter* iFieldsFilter, TStorageSelect& iSelect, bool iThreads,
                                bool iItemsOnly, std::string_view iFind) {
  (void)iCommand;
  FThreads = FPieces = false;
  FMemory.Give(FResultCounted);
  FMemory.GiveKept();
  FResultCounted = 0;
  FKeys = {};
  FDoubleValues = {};
  FStringValues = {};
  FResultDimensions.clear();
  FStrides.clear();
  FCodePositions.clear();
  FResultDoubles.clear();
  FResultStrings.clear();
  TEngine engine(FSource);
  engine.ActiveOfLevel.assign(static_cast<std::size_t>(engine.Width), -1);
  PlaceResultDimensions(engine, iSelect);
  PlaceResultFields(engine, iSelect, iItemsOnly);
  if (!iItemsFilter.Valid() || FSource.Count() == 0) return;
  iItemsFilter.LoadAndOptimize();
  if (iItemsFilter.SelectsNothing()) return;
  ActivateLevels(engine, iItemsFilter, iFieldsFilter, iSelect, iItemsOnly, iFind);
  TPlan plan;
  ChoosePath(engine, iThreads, plan);
  PlanCodes(engine, iItemsOnly, plan);
  CodeResultItems(engine, plan);
  const std::int64_t scanned = plan.Scanned;
  const std::int32_t threads = plan.Threads;
  const bool parallel = plan.Parallel;
  if (plan.Cells && AllDirect(engine, plan) && !FOrderedCells) {
    if (RunCells(engine, scanned, parallel ? threads : 1, plan.Late)) return;
    // The pieces' sums could not be proven to equal the ordered ones: the ordered path.
    FOrderedCells = true;
    Run(iCommand, iItemsFilter, iFieldsFilter, iSelect, iThreads, iItemsOnly, iFind);
    FOrderedCells = false;
    return;
  }
  // Groups in a hash table whose first result dimension reads the store's first level (as
  // stored, or days as coarser calendar items) are complete item by item.
  const TResultDimension* first = engine.ResultDimensions.empty() ? nullptr : &engine.ResultDimensions.front();
  if (!engine.Dense && first && first->Level == 0 &&
      (!first->Convert || (FDimensions.front()->Kind() == dimensions::dkDay && first->Dimension->IsDateMain()))) {
    RunStreamed(engine, scanned, parallel ? 4 * threads : 1, iItemsOnly, plan.PlainSums);
    FThreads = parallel;
    return;
  }
  TAccumulation accumulation(FMemory);
  PrepareAccumulation(engine, plan, accumulation);
  if (!plan.Parallel)
    ScanInOrder(engine, plan, accumulation, iItemsOnly);
  else
    ScanInRounds(engine, plan, accumulation, iItemsOnly);
  TakeResult(engine, plan, accumulation);
}

void TConsolidationStorage::PlaceResultDimensions(TEngine& ioEngine, TStorageSelect& iSelect) {
  const std::int32_t width = ioEngine.Width;
  for (std::int32_t level = 0; level < width; ++level) {
    TSelect* plain = iSelect.FindNoConvertDimension(level);
    auto add = [&](TDimension* iDimension, bool iConvert) {
      TResultDimension r;
      r.Level = level;
      r.Dimension = iDimension;
      r.Convert = iConvert;
      ioEngine.ResultDimensions.push_back(std::move(r));
      FResultDimensions.push_back(iDimension);
      return static_cast<std::int32_t>(ioEngine.ResultDimensions.size()) - 1;
    };
    if (plain) {
      plain->NewActive = true;
      plain->NewStorageIndex = add(FDimensions[static_cast<std::size_t>(level)], false);
    }
    for (const auto& s : iSelect.List()) {
      if (s->Kind != skDimension || s->StorageIndex != level || s.get() == plain) continue;
      TDimension* target = s->Convert ? s->Convert : FDimensions[static_cast<std::size_t>(level)];
      std::int32_t found = -1;
      for (std::size_t r = 0; r < ioEngine.ResultDimensions.size(); ++r)
        if (ioEngine.ResultDimensions[r].Level == level && ioEngine.ResultDimensions[r].Dimension == target)
          found = static_cast<std::int32_t>(r);
      s->NewActive = found < 0;
      s->NewStorageIndex = found >= 0 ? found : add(target, target != FDimensions[static_cast<std::size_t>(level)]);
    }
  }
}

void TConsolidationStorage::PlaceResultFields(TEngine& ioEngine, TStorageSelect& iSelect, bool iItemsOnly) {
  auto groupSet = [&](const TSelect& iColumn) {
    TGroupSet set;
    set.Grouped = iColumn.IsGroup;
    set.Never = iColumn.IsGroup && iColumn.Groups.empty();
    for (const TSelectGroup& g : iColumn.Groups) {
      if (g.Index < 0) {
        set.Never = true;
        continue;
      }
      TGroupTest test;
      test.Level = g.Index;
      const TDimension& source = *FDimensions[static_cast<std::size_t>(g.Index)];
      test.Pass.resize(static_cast<std::size_t>(source.Items().Count()), 0);
      for (std::int32_t p = 0; p < source.Items().Count(); ++p) {
        const TItem* item = source.Items().Item(p);
        const std::int32_t n = g.Convert ? FDimensionList.ConvertItemNumber(item, g.Dimension) : item->Number();
        test.Pass[static_cast<std::size_t>(p)] = g.HasNumber(n) ? 1 : 0;
      }
      set.Tests.push_back(std::move(test));
    }
    return set;
  };
  // A column shares the result field of an earlier one of the same name and rule unless
  // either is grouped; true when it made a new one.
  auto placeField = [](TSelect& ioColumn, std::vector<TField>& ioFields) {
    for (std::size_t f = 0; f < ioFields.size() && !ioColumn.IsGroup; ++f) {
      if (!ioFields[f].IsGroup && ioFields[f].Rule == ioColumn.Rule &&
          core::SameText(ioFields[f].Name, ioColumn.Name)) {
        ioColumn.NewActive = false;
        ioColumn.NewStorageIndex = static_cast<std::int32_t>(f);
        return false;
      }
    }
    ioFields.push_back({ioColumn.Name, ioColumn.Rule, ioColumn.IsGroup});
    ioColumn.NewActive = true;
    ioColumn.NewStorageIndex = static_cast<std::int32_t>(ioFields.size()) - 1;
    return true;
  };
  for (const auto& s : iSelect.List()) {
    if (iItemsOnly || s->Kind != skDouble || s->IsCalc() || !placeField(*s, FResultDoubles)) continue;
    TResultDouble d;
    d.Rule = s->Rule;
    d.Source = s->StorageIndex;
    d.Counter = s->Rule == ruCountItems;
    d.Groups = groupSet(*s);
    if (d.Counter) {
      const TDimension& source = *FDimensions[static_cast<std::size_t>(s->StorageIndex)];
      d.CounterNumbers.resize(static_cast<std::size_t>(source.Items().Count()));
      for (std::int32_t p = 0; p < source.Items().Count(); ++p) {
        const TItem* item = source.Items().Item(p);
        d.CounterNumbers[static_cast<std::size_t>(p)] =
            s->Convert ? FDimensionList.ConvertItemNumber(item, s->Convert) : item->Number();
      }
    }
    ioEngine.Doubles.push_back(std::move(d));
  }
  for (const auto& s : iSelect.List())
    if (!iItemsOnly && s->Kind == skString && !s->IsCalc() && placeField(*s, FResultStrings))
      ioEngine.Strings.push_back({s->Rule, s->StorageIndex, groupSet(*s)});
}

void TConsolidationStorage::ActivateLevels(TEngine& ioEngine, TStorageItemsFilter& iItemsFilter,
                                           const TStorageFieldsFilter* iFieldsFilter, const TStorageSelect& iSelect,
                                           bool iItemsOnly, std::string_view iFind) {
  const std::int32_t width = ioEngine.Width;
  ioEngine.FieldsFilter = iFieldsFilter && iFieldsFilter->Count() > 0 ? iFieldsFilter : nullptr;
  ioEngine.NeedNames = ioEngine.FieldsFilter && ioEngine.FieldsFilter->HasDimensionConditions();
  std::vector<char> needed(static_cast<std::size_t>(width), 0);
  for (const auto& r : ioEngine.ResultDimensions) needed[static_cast<std::size_t>(r.Level)] = 1;
  for (const auto& d : ioEngine.Doubles) {
    if (d.Counter) needed[static_cast<std::size_t>(d.Source)] = 1;
    for (const auto& t : d.Groups.Tests) needed[static_cast<std::size_t>(t.Level)] = 1;
  }
  for (const auto& s : ioEngine.Strings)
    for (const auto& t : s.Groups.Tests) needed[static_cast<std::size_t>(t.Level)] = 1;
  const TDimension* findDimension = iItemsOnly && !iFind.empty() ? iSelect.LastDimension() : nullptr;
  for (std::int32_t level = 0; level < width; ++level) {
    const TFilterList& list = iItemsFilter.List(level);
    if (!needed[static_cast<std::size_t>(level)] && list.Empty() && !ioEngine.NeedNames) continue;
    const TDimension& dimension = *FDimensions[static_cast<std::size_t>(level)];
    TActiveLevel a;
    a.Level = level;
    a.Dimension = &dimension;
    a.Map = std::make_unique<TNumberMap>(dimension);
    const std::int32_t count = dimension.Items().Count();
    a.Key.assign(static_cast<std::size_t>(count), 0);
    for (auto& r : ioEngine.ResultDimensions)
      if (r.Level == level) r.TargetOfPosition.assign(static_cast<std::size_t>(count), -1);
    for (std::int32_t p = 0; p < count; ++p) {
      const TItem* item = dimension.Items().Item(p);
      bool pass = list.Empty() || list.CheckNumber(item->Number());
      for (auto& r : ioEngine.ResultDimensions) {
        if (r.Level != level) continue;
        const TItem* target = r.Convert ? FDimensionList.ConvertItem(item, r.Dimension) : item;
        const std::int32_t at =
            target == &dimensions::ConvertErrorItem() ? -1 : PositionOf(*r.Dimension, target->Number());
        if (findDimension && r.Dimension == findDimension && (at < 0 || !target->CheckFind(iFind))) pass = false;
        r.TargetOfPosition[static_cast<std::size_t>(p)] = at;
      }
      a.Key[static_cast<std::size_t>(p)] = pass ? 0 : -1;
      if (!pass)
        a.Restricted = true;
      else
        a.Passing.push_back(item->Number());
    }
    if (!a.Restricted) a.Passing.clear();
    ioEngine.ActiveOfLevel[static_cast<std::size_t>(level)] = static_cast<std::int32_t>(ioEngine.Levels.size());
    ioEngine.Levels.push_back(std::move(a));
  }
  ioEngine.RestrictedBelow.assign(static_cast<std::size_t>(width) + 1, 0);
  for (std::int32_t level = width; level-- > 0;) {
    const std::int32_t a = ioEngine.ActiveOfLevel[static_cast<std::size_t>(level)];
    ioEngine.RestrictedBelow[static_cast<std::size_t>(level)] =
        ioEngine.RestrictedBelow[static_cast<std::size_t>(level) + 1] ||
        (a >= 0 && ioEngine.Levels[static_cast<std::size_t>(a)].Restricted);
  }
}

void TConsolidationStorage::ChoosePath(TEngine& ioEngine, bool iThreads, TPlan& oPlan) {
  std::vector<TEngine::TSegment>& segments = ioEngine.Ranges;
  // Restricted levels are sought by the records' places: a large store's index of them is
  // made on several threads where the query may use them.
  if (ioEngine.RestrictedBelow.front() && iThreads && FThreadsOptions.Allowed &&
      FSource.Count() >= FThreadsOptions.MinRecords)
    ioEngine.Chunks.Make(true);
  ioEngine.Segments(0, FSource.Count(), 0, segments);
  std::int64_t scanned = 0;
  for (const auto& s : segments) scanned += s.High - s.Low;

  // ---- which path ----
  const std::int32_t threads =
      std::min(FThreadsOptions.Threads > 0 ? FThreadsOptions.Threads : FSource.Scheduler().Threads(),
               FSource.Scheduler().Threads());
  const bool firstHasItems =
      !ioEngine.ResultDimensions.empty() && ioEngine.ResultDimensions.front().Dimension->Items().Count() > 1;
  // Results that grow in source order (each result level reads the same store level
  // unconverted, or days as coarser calendar items) are complete group by group, so the
  // walk may stop once enough groups have begun.
  bool ordered = FStopAfter > 0;
  for (std::size_t r = 0; r < ioEngine.ResultDimensions.size() && ordered; ++r) {
    const auto& d = ioEngine.ResultDimensions[r];
    ordered = d.Level == static_cast<std::int32_t>(r) &&
              (!d.Convert || (FDimensions[static_cast<std::size_t>(d.Level)]->Kind() == dimensions::dkDay &&
                              d.Dimension->IsDateMain()));
  }
  const bool parallel = iThreads && FThreadsOptions.Allowed && threads > 1 &&
                        FSource.Count() >= FThreadsOptions.MinRecords && scanned >= FThreadsOptions.MinRecords &&
                        firstHasItems && !(ordered && FStopAfter * 100 < scanned);
  FParallelTried = FParallelTried || parallel;
  oPlan.Scanned = scanned;
  oPlan.Threads = threads;
  oPlan.Ordered = ordered;
  oPlan.Parallel = parallel;
}

void TConsolidationStorage::PlanCodes(TEngine& ioEngine, bool iItemsOnly, TPlan& ioPlan) {
  const std::int32_t width = ioEngine.Width;
  const bool ordered = ioPlan.Ordered, parallel = ioPlan.Parallel;
  // Calendar and clock levels hold few of their dimension's many items: the items that
  // occur are found first, so that the group keys stay compact (and the accumulators in
  // the cache) while ascending keys still follow the item order.
  std::vector<char> compact(static_cast<std::size_t>(width), 0);
  for (const auto& r : ioEngine.ResultDimensions)
    if (FDimensions[static_cast<std::size_t>(r.Level)]->IsDateTime()) compact[static_cast<std::size_t>(r.Level)] = 1;
  const std::int32_t nd = static_cast<std::int32_t>(ioEngine.Doubles.size());
  const std::int32_t ns = static_cast<std::int32_t>(ioEngine.Strings.size());
  // Plain sums of stored doubles (no groups, counters or texts) add straight from the
  // columns; stored values are never the null marker, so the rule gives the same bits.
  bool plainSums = ns == 0 && !iItemsOnly;
  for (const auto& d : ioEngine.Doubles) plainSums = plainSums && d.Rule == ruSum && !d.Counter && !d.Groups.Grouped;
  // Restricted levels that no result reads are looked up by a direct table over the
  // numbers that pass.
  for (TActiveLevel& a : ioEngine.Levels) {
    bool read = false;
    for (const auto& r : ioEngine.ResultDimensions) read = read || r.Level == a.Level;
    if (!read && a.Restricted && a.Map->Direct().empty() && !a.Passing.empty())
      a.Map = std::make_unique<TNumberMap>(*a.Dimension, a.Passing.front(), a.Passing.back());
  }
  // The late level: plain sums over direct tables may code one calendar or clock level as
  // its items are met instead of finding them first (the result dimension of the most
  // items among those read alone at their level, over a span of numbers a table holds).
  std::int32_t late = -1;
  if (plainSums && !ioEngine.FieldsFilter && !(ordered && !parallel) && !FOrderedCells) {
    std::int32_t most = 0;
    for (std::size_t r = 0; r < ioEngine.ResultDimensions.size(); ++r) {
      const TResultDimension& d = ioEngine.ResultDimensions[r];
      if (!compact[static_cast<std::size_t>(d.Level)]) continue;
      std::int32_t sharing = 0;
      for (const auto& o : ioEngine.ResultDimensions) sharing += o.Level == d.Level ? 1 : 0;
      const TActiveLevel& a =
          ioEngine.Levels[static_cast<std::size_t>(ioEngine.ActiveOfLevel[static_cast<std::size_t>(d.Level)])];
      const auto& items = a.Dimension->Items();
      const std::int64_t low = a.Restricted ? a.Passing.front() : items.Item(0)->Number();
      const std::int64_t high = a.Restricted ? a.Passing.back() : items.Item(items.Count() - 1)->Number();
      if (sharing == 1 && high - low < kMaxLateSpan && d.Dimension->Items().Count() > most) {
        most = d.Dimension->Items().Count();
        late = static_cast<std::int32_t>(r);
      }
    }
  }
  ioPlan.Compact = std::move(compact);
  ioPlan.Nd = nd;
  ioPlan.Ns = ns;
  ioPlan.PlainSums = plainSums;
  ioPlan.Late = late;
}

void TConsolidationStorage::CollectOccurring(TEngine& ioEngine, TPlan& ioPlan, std::int32_t iLevel) {
  const std::int64_t scanned = ioPlan.Scanned;
  const std::int32_t threads = ioPlan.Threads, width = ioEngine.Width;
  const bool parallel = ioPlan.Parallel;
  const std::vector<TEngine::TSegment>& segments = ioEngine.Ranges;
  std::vector<std::vector<std::int32_t>>& occurring = ioPlan.Occurring;

  const std::int32_t parts = parallel ? threads : 1;
  std::vector<std::vector<std::int32_t>> found(static_cast<std::size_t>(parts));
  auto collect = [&](std::int32_t iPart) {
    // The records of this part: an equal share of the scanned ones, in order.
    const std::int64_t from = scanned * iPart / parts, to = scanned * (iPart + 1) / parts;
    std::vector<std::int32_t> table(64, std::numeric_limits<std::int32_t>::min());
    std::size_t used = 0;
    std::int32_t last = std::numeric_limits<std::int32_t>::min();
    auto insert = [&](std::int32_t iNumber) {
      if ((used + 1) * 2 > table.size()) {
        std::vector<std::int32_t> old(table.size() * 2, std::numeric_limits<std::int32_t>::min());
        old.swap(table);
        used = 0;
        for (std::int32_t n : old)
          if (n != std::numeric_limits<std::int32_t>::min()) {
            std::size_t at = static_cast<std::uint32_t>(n) * 2654435761u & (table.size() - 1);
            while (table[at] != std::numeric_limits<std::int32_t>::min()) at = (at + 1) & (table.size() - 1);
            table[at] = n;
            ++used;
          }
      }
      std::size_t at = static_cast<std::uint32_t>(iNumber) * 2654435761u & (table.size() - 1);
      while (table[at] != std::numeric_limits<std::int32_t>::min()) {
        if (table[at] == iNumber) return;
        at = (at + 1) & (table.size() - 1);
      }
      table[at] = iNumber;
      ++used;
    };
    auto read = [&](const TStorageChunk& chunk, std::int32_t iFrom, std::int32_t iTo) {
      for (std::int32_t r = iFrom; r < iTo; ++r) {
        const std::int32_t n = chunk.Key(r, static_cast<std::size_t>(width))[iLevel];
        if (n != last) insert(last = n);
      }
      return true;
    };
    for (const TRange& range : SliceRanges(segments, from, to)) ioEngine.Chunks.ForChunks(range.Low, range.High, read);
    for (std::int32_t n : table)
      if (n != std::numeric_limits<std::int32_t>::min()) found[static_cast<std::size_t>(iPart)].push_back(n);
  };
  if (parts > 1) ioEngine.Chunks.Make(true);
  FSource.Scheduler().Run(parts, collect);
  std::vector<std::int32_t>& numbers = occurring[static_cast<std::size_t>(iLevel)];
  for (const auto& f : found) numbers.insert(numbers.end(), f.begin(), f.end());
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  const std::int32_t a = ioEngine.ActiveOfLevel[static_cast<std::size_t>(iLevel)];
  if (!numbers.empty())
    ioEngine.Levels[static_cast<std::size_t>(a)].Map =
        std::make_unique<TNumberMap>(*FDimensions[static_cast<std::size_t>(iLevel)], numbers.front(), numbers.back());
}

bool TConsolidationStorage::AllDirect(const TEngine& iEngine, const TPlan& iPlan) const {
  const std::int32_t late = iPlan.Late;

  if (iEngine.FieldsFilter) return false;
  for (const TActiveLevel& a : iEngine.Levels) {
    const bool isLate = late >= 0 && iEngine.ResultDimensions[static_cast<std::size_t>(late)].Level == a.Level;
    if (!isLate && a.Map->Direct().empty()) return false;
  }
  return true;
}

void TConsolidationStorage::AssignCodes(TEngine& ioEngine, TPlan& ioPlan) {
  const std::int32_t late = ioPlan.Late;
  const std::vector<char>& compact = ioPlan.Compact;
  const std::vector<std::vector<std::int32_t>>& occurring = ioPlan.Occurring;

  ioEngine.KeySpace = 1;
  FStrides.clear();
  FCodePositions.clear();
  for (std::size_t ri = 0; ri < ioEngine.ResultDimensions.size(); ++ri) {
    TResultDimension& r = ioEngine.ResultDimensions[ri];
    const std::size_t positions = r.TargetOfPosition.size();
    r.CodeOfPosition.assign(positions, 0);
    r.PositionOfCode.assign(1, -1);
    if (static_cast<std::int32_t>(ri) == late) {
      // every code 0 for now
    } else if (compact[static_cast<std::size_t>(r.Level)]) {
      const TActiveLevel& a =
          ioEngine.Levels[static_cast<std::size_t>(ioEngine.ActiveOfLevel[static_cast<std::size_t>(r.Level)])];
      std::vector<std::int32_t> sources, targets;
      for (std::int32_t n : occurring[static_cast<std::size_t>(r.Level)]) {
        const std::int32_t p = (*a.Map)(n);
        if (p < 0) continue;
        sources.push_back(p);
        if (r.TargetOfPosition[static_cast<std::size_t>(p)] >= 0)
          targets.push_back(r.TargetOfPosition[static_cast<std::size_t>(p)]);
      }
      std::sort(targets.begin(), targets.end());
      targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
      r.PositionOfCode.insert(r.PositionOfCode.end(), targets.begin(), targets.end());
      for (std::int32_t p : sources) {
        const std::int32_t t = r.TargetOfPosition[static_cast<std::size_t>(p)];
        if (t >= 0)
          r.CodeOfPosition[static_cast<std::size_t>(p)] =
              static_cast<std::int32_t>(std::lower_bound(targets.begin(), targets.end(), t) - targets.begin()) + 1;
      }
    } else {
      const std::int32_t items = r.Dimension->Items().Count();
      for (std::int32_t t = 0; t < items; ++t) r.PositionOfCode.push_back(t);
      for (std::size_t p = 0; p < positions; ++p) r.CodeOfPosition[p] = r.TargetOfPosition[p] + 1;
    }
    r.Size = static_cast<std::int64_t>(r.PositionOfCode.size());
  }
  // Strides: the last result dimension varies fastest.
  for (std::size_t r = ioEngine.ResultDimensions.size(); r-- > 0;) {
    ioEngine.ResultDimensions[r].Stride = ioEngine.KeySpace;
    if (ioEngine.KeySpace > kMaxKey / ioEngine.ResultDimensions[r].Size)
      throw std::runtime_error("Too many item combinations to consolidate.");
    ioEngine.KeySpace *= ioEngine.ResultDimensions[r].Size;
  }
  for (const auto& r : ioEngine.ResultDimensions) {
    FStrides.push_back(r.Stride);
    FCodePositions.push_back(r.PositionOfCode);
  }
  for (TActiveLevel& a : ioEngine.Levels) {
    for (std::size_t p = 0; p < a.Key.size(); ++p) {
      if (a.Key[p] < 0) continue;
      std::int64_t key = 0;
      for (const auto& r : ioEngine.ResultDimensions)
        if (r.Level == a.Level) key += r.CodeOfPosition[p] * r.Stride;
      a.Key[p] = key;
    }
  }
}

void TConsolidationStorage::CodeResultItems(TEngine& ioEngine, TPlan& ioPlan) {
  const std::int32_t width = ioEngine.Width;
  const std::int64_t scanned = ioPlan.Scanned;
  const bool ordered = ioPlan.Ordered, parallel = ioPlan.Parallel, plainSums = ioPlan.PlainSums;
  const std::int32_t nd = ioPlan.Nd, ns = ioPlan.Ns;
  const std::vector<char>& compact = ioPlan.Compact;
  std::int32_t& late = ioPlan.Late;
  ioPlan.Occurring.assign(static_cast<std::size_t>(width), {});
  for (std::int32_t level = 0; level < width; ++level) {
    const bool isLate = late >= 0 && ioEngine.ResultDimensions[static_cast<std::size_t>(late)].Level == level;
    if (compact[static_cast<std::size_t>(level)] && !isLate) CollectOccurring(ioEngine, ioPlan, level);
  }
  if (late >= 0 && !AllDirect(ioEngine, ioPlan)) {
    CollectOccurring(ioEngine, ioPlan, ioEngine.ResultDimensions[static_cast<std::size_t>(late)].Level);
    late = -1;
  }
  AssignCodes(ioEngine, ioPlan);
  const std::int64_t perSlot = ioPlan.PerSlot = 1 + nd * 9 + ns * 40;
  // Texts are objects: a dense array of them is built in full, so it must stay small.
  auto dense = [&](std::int64_t iKeySpace) {
    return iKeySpace <= std::max<std::int64_t>(65536, (ns ? 1 : 4) * scanned) &&
           iKeySpace <= (std::int64_t{1} << 28) / perSlot;
  };
  // A late dimension may meet every item of its dimension.
  const std::int64_t lateCodes =
      late >= 0 ? ioEngine.ResultDimensions[static_cast<std::size_t>(late)].Dimension->Items().Count() + 1 : 1;
  if (late >= 0 && (ioEngine.KeySpace > kMaxKey / lateCodes || !dense(ioEngine.KeySpace * lateCodes))) {
    CollectOccurring(ioEngine, ioPlan, ioEngine.ResultDimensions[static_cast<std::size_t>(late)].Level);
    late = -1;
    AssignCodes(ioEngine, ioPlan);
  }
  ioEngine.Dense = late >= 0 || dense(ioEngine.KeySpace);
  // Plain sums into a dense key space: one cell of a count and the sums per key, so a
  // record touches one cache line, and no call in the loop.
  ioPlan.Cells = plainSums && ioEngine.Dense && !(ordered && !parallel);
}

void TConsolidationStorage::PrepareAccumulation(TEngine& ioEngine, const TPlan& iPlan, TAccumulation& ioAcc) {
  ioAcc.CellWidth = static_cast<std::size_t>(iPlan.Nd) + 1;
  const bool cells = iPlan.Cells;
  const std::int32_t nd = iPlan.Nd, ns = iPlan.Ns;
  const std::int64_t perSlot = iPlan.PerSlot;
  auto& exists = ioAcc.Exists;
  auto& has = ioAcc.Has;
  auto& values = ioAcc.Values;
  auto& texts = ioAcc.Texts;
  auto& textCounts = ioAcc.TextCounts;
  auto& cellValues = ioAcc.CellValues;
  const std::size_t cellWidth = ioAcc.CellWidth;
  auto& fast = ioAcc.Fast;
  auto& fastTables = ioAcc.FastTables;
  auto takeDense = [&](std::int64_t iBytes) { ioAcc.TakeDense(iBytes); };
  if (ioEngine.Dense) {
    takeDense(ioEngine.KeySpace * perSlot);
    exists.Assign(static_cast<std::size_t>(ioEngine.KeySpace));
    values.Assign(static_cast<std::size_t>(ioEngine.KeySpace * nd));
    has.Assign(static_cast<std::size_t>(ioEngine.KeySpace * nd));
    texts.resize(static_cast<std::size_t>(ioEngine.KeySpace * ns));
    textCounts.Assign(static_cast<std::size_t>(ioEngine.KeySpace * ns));
  }
  if (cells) {
    takeDense(ioEngine.KeySpace * static_cast<std::int64_t>(cellWidth * sizeof(double)));
    cellValues.Assign(static_cast<std::size_t>(ioEngine.KeySpace) * cellWidth);
  }
  if (cells && !ioEngine.FieldsFilter) {
    bool direct = true;
    for (const TActiveLevel& a : ioEngine.Levels) direct = direct && !a.Map->Direct().empty();
    if (direct) {
      for (const TActiveLevel& a : ioEngine.Levels) {
        std::vector<std::int64_t> table(a.Map->Direct().size());
        for (std::size_t i = 0; i < table.size(); ++i) {
          const std::int32_t p = a.Map->Direct()[i];
          table[i] = p < 0 ? -1 : a.Key[static_cast<std::size_t>(p)];
        }
        fastTables.push_back(std::move(table));
        fast.push_back(
            {a.Level, a.Map->Low(), static_cast<std::uint32_t>(fastTables.back().size()), fastTables.back().data()});
      }
    }
  }
}

void TConsolidationStorage::ScanInOrder(TEngine& ioEngine, const TPlan& iPlan, TAccumulation& ioAcc, bool iItemsOnly) {
  const bool ordered = iPlan.Ordered, plainSums = iPlan.PlainSums, cells = iPlan.Cells;
  const std::int32_t nd = iPlan.Nd, ns = iPlan.Ns;
  const std::vector<TEngine::TSegment>& segments = ioEngine.Ranges;
  const std::int32_t width = ioEngine.Width;
  auto& accumulators = ioAcc.Accumulators;
  auto& cellValues = ioAcc.CellValues;
  const std::size_t cellWidth = ioAcc.CellWidth;
  auto& fast = ioAcc.Fast;
  auto makeAccumulator = [&] { return ioAcc.MakeAccumulator(ioEngine.Dense, nd, ns); };
  auto FastKey = [&fast, width](const std::int32_t* iKeys, std::int32_t iRecord) {
    const std::int32_t* k = iKeys + static_cast<std::size_t>(iRecord) * static_cast<std::size_t>(width);
    std::int64_t key = 0;
    for (const TAccumulation::TFastLevel& l : fast) {
      const auto at = static_cast<std::uint32_t>(k[l.Level] - l.Low);
      const std::int64_t part = at < l.Size ? l.Table[at] : -1;
      if (part < 0) return std::int64_t{-1};
      key += part;
    }
    return key;
  };
  accumulators.push_back(makeAccumulator());
  TAccumulator& acc = *accumulators.front();
  TEngine::TScanState state(ioEngine);
  const bool stop = ordered;
  std::int64_t lastKey = -1;
  std::vector<const double*> columns(static_cast<std::size_t>(nd));
  auto scan = [&](const TStorageChunk& chunk, std::int32_t from, std::int32_t to) {
    for (std::int32_t f = 0; f < nd && plainSums; ++f)
      columns[static_cast<std::size_t>(f)] =
          chunk.Doubles[static_cast<std::size_t>(ioEngine.Doubles[static_cast<std::size_t>(f)].Source)].data();
    if (cells) {
      double* base = cellValues.data();
      const std::int32_t* keys = chunk.Keys.data();
      for (std::int32_t r = from; r < to; ++r) {
        const std::int64_t key = fast.empty() ? ioEngine.RecordKey(chunk, r, state) : FastKey(keys, r);
        if (key < 0) continue;
        double* cell = base + static_cast<std::size_t>(key) * cellWidth;
        cell[0] += 1.0;
        for (std::int32_t f = 0; f < nd; ++f) cell[1 + f] += columns[static_cast<std::size_t>(f)][r];
      }
      return true;
    }
    for (std::int32_t r = from; r < to; ++r) {
      const std::int64_t key = ioEngine.RecordKey(chunk, r, state);
      if (key < 0) continue;
      if (stop && key != lastKey) {
        if (acc.NewGroups >= FStopAfter) return false;
        lastKey = key;
      }
      const std::int64_t slot = acc.Slot(key);
      if (iItemsOnly) continue;
      if (plainSums) {
        double* sums = acc.Values->data() + slot * nd;
        for (std::int32_t f = 0; f < nd; ++f) sums[f] += columns[static_cast<std::size_t>(f)][r];
        continue;
      }
      ioEngine.RecordValues(chunk, r, state);
      Apply(ioEngine.Doubles, ioEngine.Strings, acc, slot, state.Values.data(), &chunk, r,
            ns ? ioEngine.StringMask(state) : 0);
    }
    return true;
  };
  for (const auto& seg : segments)
    if (!ioEngine.Chunks.ForChunks(seg.Low, seg.High, scan)) break;
}

void TConsolidationStorage::ScanInRounds(TEngine& ioEngine, const TPlan& iPlan, TAccumulation& ioAcc, bool iItemsOnly) {
  const std::int64_t scanned = iPlan.Scanned;
  const std::int32_t threads = iPlan.Threads;
  const bool plainSums = iPlan.PlainSums, cells = iPlan.Cells;
  const std::int32_t nd = iPlan.Nd, ns = iPlan.Ns;
  const std::vector<TEngine::TSegment>& segments = ioEngine.Ranges;
  const std::int32_t width = ioEngine.Width;
  auto& accumulators = ioAcc.Accumulators;
  auto& cellValues = ioAcc.CellValues;
  const std::size_t cellWidth = ioAcc.CellWidth;
  auto& fast = ioAcc.Fast;
  auto takeDense = [&](std::int64_t iBytes) { ioAcc.TakeDense(iBytes); };
  auto makeAccumulator = [&] { return ioAcc.MakeAccumulator(ioEngine.Dense, nd, ns); };
  FThreads = true;
  const auto t = static_cast<std::size_t>(threads);
  // The records go in rounds of about a million, each cut into one piece per thread in
  // source order: every thread files the records of its piece by the owner of their
  // group, then every owner applies what the pieces filed for it, piece by piece. Each
  // group so sees its records in source order, and the filed records of one round stay
  // small enough for the cache.
  const std::int64_t roundRecords = std::max<std::int64_t>(std::int64_t{1} << 20, scanned / 64);
  const std::int64_t rounds = (scanned + roundRecords - 1) / roundRecords;
  // An entry: group key, [record position, string mask,] then one value per double.
  const std::size_t entryWidth = 1 + (ns ? 2 : 0) + static_cast<std::size_t>(nd);
  takeDense(std::min(roundRecords, scanned) * static_cast<std::int64_t>(entryWidth * sizeof(std::uint64_t)));
  std::vector<std::vector<std::vector<std::uint64_t>>> buckets(t, std::vector<std::vector<std::uint64_t>>(t));
  // The owner of a key (of its block of 64 when dense), by a multiply rather than a
  // division. A sparse key's owner comes from a mix of its own: were it read off the bits
  // that place the key in its owner's table, each owner's keys would crowd one stretch of
  // that table.
  auto owner = [&](std::int64_t iKey) -> std::size_t {
    if (ioEngine.Dense) return static_cast<std::size_t>((iKey >> 6) % threads);
    auto mixed = static_cast<std::uint64_t>(iKey);
    mixed ^= mixed >> 33;
    mixed *= 0xFF51AFD7ED558CCDull;
    mixed ^= mixed >> 33;
    return static_cast<std::size_t>((mixed & 0xFFFFFFFFull) * t >> 32);
  };
  // Where every level has a direct table the keys of a block of records come at once.
  std::optional<TCellScan> blockKeys;
  if (!fast.empty()) {
    std::vector<TCellScan::TLevel> levels;
    for (const TAccumulation::TFastLevel& l : fast) levels.push_back({l.Level, l.Low, l.Size, l.Table});
    blockKeys.emplace(FSource, ioEngine.Chunks, std::move(levels), TCellScan::TLateLevel{}, ioEngine.KeySpace,
                      std::vector<std::int32_t>{});
  }
  for (std::size_t k = 0; k < t; ++k) accumulators.push_back(makeAccumulator());
  auto file = [&](std::size_t k, const std::vector<TEngine::TSegment>& iPiece, TEngine::TScanState& ioState) {
    for (auto& b : buckets[k]) b.clear();
    for (const auto& seg : iPiece) {
      std::int32_t c = ioEngine.Chunks.ChunkOf(seg.Low);
      std::int64_t at = seg.Low;
      while (at < seg.High) {
        const TStorageChunk& chunk = FSource.Chunk(c);
        const std::int64_t start = ioEngine.Chunks.Start(c);
        const std::int32_t from = static_cast<std::int32_t>(at - start);
        const std::int32_t to = static_cast<std::int32_t>(std::min<std::int64_t>(seg.High - start, chunk.Count));
        std::int64_t keys[TCellScan::kBlock];
        if (blockKeys) blockKeys->BlockKeys(chunk.Key(from, static_cast<std::size_t>(width)), to - from, keys);
        for (std::int32_t r = from; r < to; ++r) {
          const std::int64_t key = blockKeys ? keys[r - from] : ioEngine.RecordKey(chunk, r, ioState);
          if (key < 0) continue;
          std::vector<std::uint64_t>& out = buckets[k][owner(key)];
          out.push_back(static_cast<std::uint64_t>(key));
          if (ns) {
            out.push_back(static_cast<std::uint64_t>(c) << 10 | static_cast<std::uint64_t>(r));
            out.push_back(ioEngine.StringMask(ioState));
          }
          if (plainSums) {
            for (const auto& d : ioEngine.Doubles)
              out.push_back(std::bit_cast<std::uint64_t>(
                  chunk.Doubles[static_cast<std::size_t>(d.Source)][static_cast<std::size_t>(r)]));
          } else if (nd) {
            ioEngine.RecordValues(chunk, r, ioState);
            for (double v : ioState.Values) out.push_back(std::bit_cast<std::uint64_t>(v));
          }
        }
        at = start + to;
        ++c;
      }
    }
  };
  auto apply = [&](std::size_t k, std::vector<double>& ioIncoming) {
    TAccumulator& acc = *accumulators[k];
    for (std::size_t from = 0; from < t; ++from) {
      const std::vector<std::uint64_t>& in = buckets[from][k];
      for (std::size_t e = 0; e < in.size(); e += entryWidth) {
        if (cells) {
          double* cell = cellValues.data() + in[e] * cellWidth;
          cell[0] += 1.0;
          for (std::int32_t f = 0; f < nd; ++f)
            cell[1 + f] += std::bit_cast<double>(in[e + 1 + static_cast<std::size_t>(f)]);
          continue;
        }
        const std::int64_t slot = acc.Slot(static_cast<std::int64_t>(in[e]));
        if (iItemsOnly) continue;
        if (plainSums) {
          double* sums = acc.Values->data() + slot * nd;
          for (std::int32_t f = 0; f < nd; ++f)
            sums[f] += std::bit_cast<double>(in[e + 1 + static_cast<std::size_t>(f)]);
          continue;
        }
        const TStorageChunk* chunk = nullptr;
        std::int32_t record = 0;
        std::uint64_t mask = 0;
        std::size_t v = e + 1;
        if (ns) {
          chunk = &FSource.Chunk(static_cast<std::int32_t>(in[e + 1] >> 10));
          record = static_cast<std::int32_t>(in[e + 1] & 1023);
          mask = in[e + 2];
          v += 2;
        }
        for (std::int32_t f = 0; f < nd; ++f)
          ioIncoming[static_cast<std::size_t>(f)] = std::bit_cast<double>(in[v + f]);
        Apply(ioEngine.Doubles, ioEngine.Strings, acc, slot, ioIncoming.data(), chunk, record, mask);
      }
    }
  };
  ioEngine.Chunks.Make(true);
  std::barrier sync(static_cast<std::ptrdiff_t>(t));
  std::vector<std::exception_ptr> errors(t);
  std::atomic<bool> failed{false};
  FSource.Scheduler().RunTogether(static_cast<std::int32_t>(t), [&](std::int32_t iThread) {
    const auto k = static_cast<std::size_t>(iThread);
    {
      TEngine::TScanState state(ioEngine);
      std::vector<double> incoming(static_cast<std::size_t>(nd));
      std::vector<TEngine::TSegment> piece;
      // Every thread meets every barrier, also after a failure, so that none waits forever.
      for (std::int64_t round = 0; round < rounds; ++round) {
        const std::int64_t low = round * roundRecords, high = std::min(scanned, low + roundRecords);
        try {
          if (!failed) {
            piece = SliceRanges(segments, low + (high - low) * static_cast<std::int64_t>(k) / threads,
                                low + (high - low) * static_cast<std::int64_t>(k + 1) / threads);
            file(k, piece, state);
          }
        } catch (...) {
          errors[k] = std::current_exception();
          failed = true;
        }
        sync.arrive_and_wait();
        try {
          if (!failed) apply(k, incoming);
        } catch (...) {
          errors[k] = std::current_exception();
          failed = true;
        }
        sync.arrive_and_wait();
      }
    }
  });
  for (auto& e : errors)
    if (e) std::rethrow_exception(e);
}

void TConsolidationStorage::TakeResult(TEngine& ioEngine, const TPlan& iPlan, TAccumulation& ioAcc) {
  const bool cells = iPlan.Cells;
  const std::int32_t nd = iPlan.Nd, ns = iPlan.Ns;
  auto& exists = ioAcc.Exists;
  auto& values = ioAcc.Values;
  auto& accumulators = ioAcc.Accumulators;
  auto& cellValues = ioAcc.CellValues;
  const std::size_t cellWidth = ioAcc.CellWidth;
  if (cells) {
    for (std::int64_t k = 0; k < ioEngine.KeySpace; ++k) {
      const double* cell = cellValues.data() + static_cast<std::size_t>(k) * cellWidth;
      if (cell[0] == 0.0) continue;
      exists[static_cast<std::size_t>(k)] = 1;
      for (std::int32_t f = 0; f < nd; ++f) values[static_cast<std::size_t>(k * nd + f)] = cell[1 + f];
    }
  }
  // ---- the result in key order ----
  // Distinct items of the counters, per group.
  for (std::int32_t f = 0; f < nd; ++f) {
    if (!ioEngine.Doubles[static_cast<std::size_t>(f)].Counter) continue;
    for (auto& acc : accumulators) {
      auto& pairs = acc->Pairs[static_cast<std::size_t>(f)];
      std::sort(pairs.begin(), pairs.end());
      pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
      for (const auto& p : pairs) (*acc->Values)[static_cast<std::size_t>(p.first * nd + f)] += 1.0;
    }
  }
  auto take = [&](TAccumulator& iFrom, std::int64_t iKey, std::int64_t iSlot) {
    FKeys.push_back(iKey);
    for (std::int32_t f = 0; f < nd; ++f)
      FDoubleValues.push_back((*iFrom.Values)[static_cast<std::size_t>(iSlot * nd + f)]);
    for (std::int32_t t = 0; t < ns; ++t) {
      const std::size_t at = static_cast<std::size_t>(iSlot * ns + t);
      if (ioEngine.Strings[static_cast<std::size_t>(t)].Rule == ruCount)
        FStringValues.push_back((*iFrom.TextCounts)[at] ? std::to_string((*iFrom.TextCounts)[at]) : std::string());
      else
        FStringValues.push_back(std::move((*iFrom.Texts)[at]));
    }
  };
  if (ioEngine.Dense) {
    std::int64_t count = 0;
    for (std::int64_t k = 0; k < ioEngine.KeySpace; ++k) count += exists[static_cast<std::size_t>(k)];
    ReserveResult(count, nd, ns);
    for (std::int64_t k = 0; k < ioEngine.KeySpace; ++k)
      if (exists[static_cast<std::size_t>(k)]) take(*accumulators.front(), k, k);
    return;
  }
  struct TFound {
    std::int64_t Key;
    std::uint32_t Slot, Accumulator;
  };
  std::size_t count = 0;
  for (const auto& acc : accumulators) count += acc->Table.Keys().size();
  FMemory.Take(static_cast<std::int64_t>(count * sizeof(TFound)));
  std::vector<TFound> found;
  found.reserve(count);
  for (std::size_t a = 0; a < accumulators.size(); ++a)
    for (std::size_t s = 0; s < accumulators[a]->Table.Keys().size(); ++s)
      found.push_back({accumulators[a]->Table.Keys()[s], static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(a)});
  std::sort(found.begin(), found.end(), [](const TFound& a, const TFound& b) { return a.Key < b.Key; });
  ReserveResult(static_cast<std::int64_t>(count), nd, ns);
  for (const TFound& g : found) take(*accumulators[g.Accumulator], g.Key, g.Slot);
  FMemory.Give(static_cast<std::int64_t>(count * sizeof(TFound)));
}

void TConsolidationStorage::RunStreamed(TEngine& ioEngine, std::int64_t iScanned, std::int32_t iParts, bool iItemsOnly,
                                        bool iPlainSums) {
  const auto nd = static_cast<std::int32_t>(ioEngine.Doubles.size());
  const auto ns = static_cast<std::int32_t>(ioEngine.Strings.size());
  const TResultDimension& first = ioEngine.ResultDimensions.front();
  const TActiveLevel& level = ioEngine.Levels[static_cast<std::size_t>(ioEngine.ActiveOfLevel[0])];
  const std::vector<TEngine::TSegment>& ranges = ioEngine.Ranges;

  // ---- the parts: cut where the first result dimension's item changes ----
  if (iParts > 1) ioEngine.Chunks.Make(true);
  std::vector<std::int64_t> rangeStart(1, 0);
  for (const auto& r : ranges) rangeStart.push_back(rangeStart.back() + r.High - r.Low);
  auto numberAt = [&](std::int64_t iScannedRecord) {
    const auto r = static_cast<std::size_t>(std::upper_bound(rangeStart.begin(), rangeStart.end(), iScannedRecord) -
                                            rangeStart.begin() - 1);
    return ioEngine.KeyAt(ranges[r].Low + (iScannedRecord - rangeStart[r]), 0);
  };
  auto codeOf = [&](std::int32_t iNumber) {
    const std::int32_t p = (*level.Map)(iNumber);
    return p < 0 ? -1 : first.CodeOfPosition[static_cast<std::size_t>(p)];
  };
  std::vector<std::int64_t> cuts{0};
  for (std::int32_t k = 1; k < iParts; ++k) {
    std::int64_t at = std::max(cuts.back() + 1, iScanned * k / iParts);
    while (at < iScanned) {
      const std::int32_t number = numberAt(at - 1);
      // The first record of a greater number (the store ascends by its first level).
      std::int64_t low = at, high = iScanned;
      while (low < high) {
        const std::int64_t middle = low + (high - low) / 2;
        if (numberAt(middle) <= number)
          low = middle + 1;
        else
          high = middle;
      }
      at = low;
      if (at < iScanned && codeOf(numberAt(at)) != codeOf(number)) break;
      ++at;
    }
    if (at < iScanned) cuts.push_back(at);
  }
  cuts.push_back(iScanned);
  const auto parts = static_cast<std::int32_t>(cuts.size()) - 1;

  // ---- each part makes its groups item by item and takes them in key order ----
  struct TPartResult {
    std::vector<std::int64_t> Keys;
    std::vector<double> Doubles;
    std::vector<std::string> Strings;
    TQueryMemory* Memory = nullptr;
    std::int64_t Counted = 0;  // in the query's memory
    ~TPartResult() {
      if (Memory) Memory->Give(Counted);
    }
  };
  std::vector<TPartResult> results(static_cast<std::size_t>(parts));
  for (TPartResult& out : results) out.Memory = &FMemory;
  // The groups each part has taken so far: a part stops once it and the parts before it
  // hold as many as are needed (those before only grow, and their groups come first).
  std::vector<std::atomic<std::int64_t>> taken(static_cast<std::size_t>(parts));
  auto enough = [&](std::int32_t k, std::int64_t iOwn) {
    std::int64_t before = 0;
    for (std::int32_t j = 0; j < k && before + iOwn < FStopAfter; ++j)
      before += taken[static_cast<std::size_t>(j)].load(std::memory_order_relaxed);
    return before + iOwn >= FStopAfter;
  };
  const std::int64_t stride = first.Stride;
  auto runPart = [&](std::int32_t k) {
    TAccumulator acc;
    acc.Dense = false;
    acc.DoublesCount = nd;
    acc.StringsCount = ns;
    acc.Memory = &FMemory;
    acc.Pairs.resize(static_cast<std::size_t>(nd));
    acc.Bind();
    TPartResult& out = results[static_cast<std::size_t>(k)];
    // Room for every group the part may make, so that the result is never copied as it
    // grows (pages that no group reaches are never touched).
    std::int64_t room = cuts[static_cast<std::size_t>(k) + 1] - cuts[static_cast<std::size_t>(k)];
    if (FStopAfter > 0) room = std::min(room, FStopAfter + 65536);
    out.Keys.reserve(static_cast<std::size_t>(room));
    out.Doubles.reserve(static_cast<std::size_t>(room * nd));
    out.Strings.reserve(static_cast<std::size_t>(room * ns));
    std::vector<std::uint32_t> order;
    auto flush = [&] {
      const std::vector<std::int64_t>& keys = acc.Table.Keys();
      if (keys.empty()) return;
      for (std::int32_t f = 0; f < nd; ++f) {
        if (!ioEngine.Doubles[static_cast<std::size_t>(f)].Counter) continue;
        auto& pairs = acc.Pairs[static_cast<std::size_t>(f)];
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        for (const auto& p : pairs) acc.OwnValues[static_cast<std::size_t>(p.first * nd + f)] += 1.0;
      }
      order.resize(keys.size());
      for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
      std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
      const std::int64_t bytes = static_cast<std::int64_t>(keys.size()) * ResultBytes(nd, ns);
      FMemory.Take(bytes);
      out.Counted += bytes;
      for (const std::uint32_t slot : order) {
        out.Keys.push_back(keys[slot]);
        for (std::int32_t f = 0; f < nd; ++f)
          out.Doubles.push_back(acc.OwnValues[slot * static_cast<std::size_t>(nd) + static_cast<std::size_t>(f)]);
        for (std::int32_t t = 0; t < ns; ++t) {
          const std::size_t at = slot * static_cast<std::size_t>(ns) + static_cast<std::size_t>(t);
          if (ioEngine.Strings[static_cast<std::size_t>(t)].Rule == ruCount)
            out.Strings.push_back(acc.OwnTextCounts[at] ? std::to_string(acc.OwnTextCounts[at]) : std::string());
          else
            out.Strings.push_back(std::move(acc.OwnTexts[at]));
        }
      }
      acc.Clear();
    };
    TEngine::TScanState state(ioEngine);
    std::vector<const double*> columns(static_cast<std::size_t>(nd));
    std::int64_t lastPrefix = -1;
    auto scan = [&](const TStorageChunk& chunk, std::int32_t from, std::int32_t to) {
      for (std::int32_t f = 0; f < nd && iPlainSums; ++f)
        columns[static_cast<std::size_t>(f)] =
            chunk.Doubles[static_cast<std::size_t>(ioEngine.Doubles[static_cast<std::size_t>(f)].Source)].data();
      for (std::int32_t r = from; r < to; ++r) {
        const std::int64_t key = ioEngine.RecordKey(chunk, r, state);
        if (key < 0) continue;
        if (const std::int64_t prefix = key / stride; prefix != lastPrefix) {
          flush();
          lastPrefix = prefix;
          if (FStopAfter > 0) {
            const auto own = static_cast<std::int64_t>(out.Keys.size());
            taken[static_cast<std::size_t>(k)].store(own, std::memory_order_relaxed);
            if (enough(k, own)) return false;
          }
        }
        const std::int64_t slot = acc.Slot(key);
        if (iItemsOnly) continue;
        if (iPlainSums) {
          double* sums = acc.OwnValues.data() + slot * nd;
          for (std::int32_t f = 0; f < nd; ++f) sums[f] += columns[static_cast<std::size_t>(f)][r];
          continue;
        }
        ioEngine.RecordValues(chunk, r, state);
        Apply(ioEngine.Doubles, ioEngine.Strings, acc, slot, state.Values.data(), &chunk, r,
              ns ? ioEngine.StringMask(state) : 0);
      }
      return true;
    };
    for (const TRange& range :
         SliceRanges(ranges, cuts[static_cast<std::size_t>(k)], cuts[static_cast<std::size_t>(k) + 1]))
      if (!ioEngine.Chunks.ForChunks(range.Low, range.High, scan)) break;
    flush();
  };
  FSource.Scheduler().Run(parts, runPart);
  // ---- the parts' groups in part order, as many as are needed ----
  std::size_t used = 0, total = 0;
  for (const TPartResult& out : results) {
    if (FStopAfter > 0 && static_cast<std::int64_t>(total) >= FStopAfter) break;
    total += out.Keys.size();
    ++used;
  }
  if (used == 1) {
    FKeys.swap(results.front().Keys);
    FDoubleValues.swap(results.front().Doubles);
    FStringValues.swap(results.front().Strings);
  } else {
    // The joined result is counted before it is made, beside the parts it is made from; each
    // part's count goes with the part.
    const std::int64_t joined = static_cast<std::int64_t>(total) * ResultBytes(nd, ns);
    FMemory.Take(joined);
    FResultCounted += joined;
    FKeys.reserve(total);
    FDoubleValues.reserve(total * static_cast<std::size_t>(nd));
    FStringValues.reserve(total * static_cast<std::size_t>(ns));
  }
  for (std::size_t k = 0; k < results.size(); ++k) {
    TPartResult& out = results[k];
    if (used == 1 && k == 0) {
      FResultCounted += out.Counted;
      out.Counted = 0;
    }
    if (used > 1 && k < used) {
      FKeys.insert(FKeys.end(), out.Keys.begin(), out.Keys.end());
      FDoubleValues.insert(FDoubleValues.end(), out.Doubles.begin(), out.Doubles.end());
      FStringValues.insert(FStringValues.end(), std::make_move_iterator(out.Strings.begin()),
                           std::make_move_iterator(out.Strings.end()));
    }
    out.Keys = {};
    out.Doubles = {};
    out.Strings = {};
    FMemory.Give(std::exchange(out.Counted, 0));
  }
}

void TConsolidationStorage::ReserveResult(std::int64_t iCount, std::int32_t iDoubles, std::int32_t iStrings) {
  const auto count = static_cast<std::size_t>(iCount);
  FMemory.Take(iCount * ResultBytes(iDoubles, iStrings));
  FResultCounted += iCount * ResultBytes(iDoubles, iStrings);
  FKeys.reserve(FKeys.size() + count);
  FDoubleValues.reserve(FDoubleValues.size() + count * static_cast<std::size_t>(iDoubles));
  FStringValues.reserve(FStringValues.size() + count * static_cast<std::size_t>(iStrings));
}

bool TConsolidationStorage::RunCells(TEngine& ioEngine, std::int64_t iScanned, std::int32_t iPieces,
                                     std::int32_t iLate) {
  const TResultDimension* late = iLate >= 0 ? &ioEngine.ResultDimensions[static_cast<std::size_t>(iLate)] : nullptr;
  // ---- the tables of key parts by item number ----
  std::vector<TCellScan::TLevel> levels;
  std::vector<std::vector<std::int64_t>> tables;
  tables.reserve(ioEngine.Levels.size());
  TCellScan::TLateLevel lateLevel;
  std::vector<std::int32_t> lateCodes, numbersFrom, numbers;
  for (const TActiveLevel& a : ioEngine.Levels) {
    if (late && a.Level == late->Level) {
      // The late codes: 1 + the item's position in the result dimension, 0 for the
      // conversion-error item, -1 refused.
      const auto& items = a.Dimension->Items();
      const std::int32_t low = a.Restricted ? a.Passing.front() : items.Item(0)->Number();
      const std::int32_t high = a.Restricted ? a.Passing.back() : items.Item(items.Count() - 1)->Number();
      lateCodes.assign(static_cast<std::size_t>(high - low) + 1, -1);
      for (std::int32_t p = 0; p < items.Count(); ++p) {
        const std::int32_t n = items.Item(p)->Number();
        if (n < low || n > high || a.Key[static_cast<std::size_t>(p)] < 0) continue;
        lateCodes[static_cast<std::size_t>(n - low)] = late->TargetOfPosition[static_cast<std::size_t>(p)] + 1;
      }
      const std::int32_t codes = late->Dimension->Items().Count() + 1;
      numbersFrom.assign(static_cast<std::size_t>(codes) + 1, 0);
      for (const std::int32_t code : lateCodes)
        if (code >= 0) ++numbersFrom[static_cast<std::size_t>(code) + 1];
      for (std::size_t c = 1; c < numbersFrom.size(); ++c) numbersFrom[c] += numbersFrom[c - 1];
      numbers.resize(static_cast<std::size_t>(numbersFrom.back()));
      std::vector<std::int32_t> fill(numbersFrom.begin(), numbersFrom.end() - 1);
      for (std::size_t n = 0; n < lateCodes.size(); ++n)
        if (lateCodes[n] >= 0)
          numbers[static_cast<std::size_t>(fill[static_cast<std::size_t>(lateCodes[n])]++)] =
              static_cast<std::int32_t>(n);
      lateLevel = {a.Level,          low,   static_cast<std::uint32_t>(lateCodes.size()),
                   lateCodes.data(), codes, numbersFrom.data(),
                   numbers.data()};
      continue;
    }
    const std::vector<std::int32_t>& direct = a.Map->Direct();
    std::vector<std::int64_t> table(direct.size());
    for (std::size_t i = 0; i < table.size(); ++i)
      table[i] = direct[i] < 0 ? -1 : a.Key[static_cast<std::size_t>(direct[i])];
    tables.push_back(std::move(table));
    levels.push_back({a.Level, a.Map->Low(), static_cast<std::uint32_t>(tables.back().size()), tables.back().data()});
  }
  std::vector<std::int32_t> fields;
  for (const TResultDouble& d : ioEngine.Doubles) fields.push_back(d.Source);
  const TCellScan scan(FSource, ioEngine.Chunks, std::move(levels), lateLevel, ioEngine.KeySpace, std::move(fields));
  const std::size_t cellWidth = scan.CellWidth();

  // ---- the scan, in pieces ----
  const bool check = iPieces > 1;
  if (check && !late && static_cast<std::size_t>(ioEngine.KeySpace) * cellWidth * sizeof(double) > kMaxPieceBytes)
    return false;
  if (check) ioEngine.Chunks.Make(true);
  std::vector<TCellScan::TPiece> pieces(static_cast<std::size_t>(iPieces));
  std::vector<char> complete(pieces.size(), 0);
  std::atomic<bool> stop{false};
  // Each piece takes stretches of the records while any are left (a few for every piece),
  // so that the threads a busy machine lets run do more of the work: sums proven exact may
  // be added in any order.
  const std::int64_t stretches = check ? 4 * std::int64_t{iPieces} : 1;
  std::atomic<std::int64_t> next{0};
  FSource.Scheduler().Run(iPieces, [&](std::int32_t k) {
    TCellScan::TPiece& piece = pieces[static_cast<std::size_t>(k)];
    scan.InitPiece(piece, check, FMemory);
    for (std::int64_t s; (s = next.fetch_add(1)) < stretches;) {
      const std::vector<TRange> ranges =
          SliceRanges(ioEngine.Ranges, iScanned * s / stretches, iScanned * (s + 1) / stretches);
      if (!scan.Scan(piece, ranges, check, check ? &stop : nullptr, kMaxPieceBytes)) {
        stop = true;
        return;
      }
    }
    complete[static_cast<std::size_t>(k)] = 1;
  });
  if (check) {
    for (char c : complete)
      if (!c) return false;
    for (std::size_t f = 0; f < ioEngine.Doubles.size(); ++f) {
      std::vector<const TExactSums*> checks;
      for (const auto& piece : pieces) checks.push_back(&piece.Exact[f]);
      if (!TExactSums::All(checks)) return false;
    }
  }

  // ---- the late dimension's codes: the items met, in item order ----
  std::vector<std::int32_t> finalCode(static_cast<std::size_t>(lateLevel.CodesCount), 0);
  std::vector<std::int32_t> lateCodePositions{-1};
  if (late) {
    std::vector<char> met(finalCode.size(), 0);
    for (const auto& piece : pieces)
      for (std::int32_t code : piece.BlockCodes) met[static_cast<std::size_t>(code)] = 1;
    for (std::size_t code = 1; code < met.size(); ++code) {
      if (!met[code]) continue;
      finalCode[code] = static_cast<std::int32_t>(lateCodePositions.size());
      lateCodePositions.push_back(static_cast<std::int32_t>(code) - 1);
    }
  }
  const std::int64_t lateSize = static_cast<std::int64_t>(lateCodePositions.size());
  FStrides.clear();
  FCodePositions.clear();
  std::int64_t keySpace = 1;
  FStrides.assign(ioEngine.ResultDimensions.size(), 0);
  for (std::size_t r = ioEngine.ResultDimensions.size(); r-- > 0;) {
    FStrides[r] = keySpace;
    keySpace *= static_cast<std::int32_t>(r) == iLate ? lateSize : ioEngine.ResultDimensions[r].Size;
  }
  for (std::size_t r = 0; r < ioEngine.ResultDimensions.size(); ++r)
    FCodePositions.push_back(static_cast<std::int32_t>(r) == iLate ? lateCodePositions
                                                                   : ioEngine.ResultDimensions[r].PositionOfCode);

  // ---- the result in key order ----
  const std::size_t nd = cellWidth - 1;
  auto take = [&](std::int64_t iKey, const double* iCell) {
    FKeys.push_back(iKey);
    FDoubleValues.insert(FDoubleValues.end(), iCell + 1, iCell + 1 + nd);
  };
  FThreads = FPieces = iPieces > 1;
  if (!late && pieces.size() == 1) {
    // One piece's cells are the result's.
    const double* cells = pieces.front().Cells.data();
    std::int64_t count = 0;
    for (std::int64_t k = 0; k < keySpace; ++k) count += cells[static_cast<std::size_t>(k) * cellWidth] != 0.0;
    ReserveResult(count, static_cast<std::int32_t>(nd), 0);
    for (std::int64_t k = 0; k < keySpace; ++k)
      if (cells[static_cast<std::size_t>(k) * cellWidth] != 0.0)
        take(k, cells + static_cast<std::size_t>(k) * cellWidth);
    return true;
  }
  // The pieces' cells are added into the result's key space, the pieces in order, several
  // stretches of the cells at once (every result key has one stretch).
  const std::int64_t below = late ? late->Stride : 1;  // the key space of the dimensions after the late one
  const std::int64_t blockCells = scan.BlockCells();
  TZeroArray<double> total;
  const std::int64_t totalBytes = keySpace * static_cast<std::int64_t>(cellWidth * sizeof(double));
  const TCountedScope counted(FMemory, totalBytes);
  total.Assign(static_cast<std::size_t>(keySpace) * cellWidth);
  std::int64_t blocks = 0;
  for (const auto& piece : pieces) blocks += static_cast<std::int64_t>(piece.BlockCodes.size());
  const auto parts = static_cast<std::int32_t>(std::clamp<std::int64_t>(blocks * blockCells / 32768, 1, iPieces));
  FSource.Scheduler().Run(parts, [&](std::int32_t part) {
    const std::int64_t from = blockCells * part / parts, to = blockCells * (part + 1) / parts;
    for (auto& piece : pieces) {
      for (std::size_t b = 0; b < piece.BlockCodes.size(); ++b) {
        const std::int64_t code = finalCode[static_cast<std::size_t>(piece.BlockCodes[b])];
        const double* cells = piece.Cells.data() + b * static_cast<std::size_t>(blockCells) * cellWidth;
        for (std::int64_t rest = from; rest < to; ++rest) {
          const double* cell = cells + static_cast<std::size_t>(rest) * cellWidth;
          if (cell[0] == 0.0) continue;
          const std::int64_t key = rest / below * below * lateSize + code * below + rest % below;
          double* into = total.data() + static_cast<std::size_t>(key) * cellWidth;
          for (std::size_t f = 0; f < cellWidth; ++f) into[f] += cell[f];
        }
      }
    }
  });
  std::int64_t count = 0;
  for (std::int64_t k = 0; k < keySpace; ++k) count += total[static_cast<std::size_t>(k) * cellWidth] != 0.0;
  ReserveResult(count, static_cast<std::int32_t>(nd), 0);
  for (std::int64_t k = 0; k < keySpace; ++k)
    if (total[static_cast<std::size_t>(k) * cellWidth] != 0.0)
      take(k, total.data() + static_cast<std::size_t>(k) * cellWidth);
  return true;
}

void TConsolidationStorage::BuildRows(const TStorageSelect& iSelect, TConsolidationRows& oRows, std::int64_t iCount) {
  oRows.DimensionsCount = iSelect.DimensionsCount();
  oRows.DoublesCount = iSelect.DoublesCount();
  oRows.StringsCount = iSelect.StringsCount();
  const std::int64_t count = iCount < 0 ? Count() : std::min(iCount, Count());
  // A row, and its place in the order of the output.
  FMemory.Take(count * (8 * (oRows.DimensionsCount + oRows.DoublesCount + 1) +
                        static_cast<std::int64_t>(sizeof(std::string)) * oRows.StringsCount));
  oRows.Resize(count);
  for (std::int64_t i = 0; i < count; ++i) {
    for (const auto& s : iSelect.List()) {
      if (s->IsCalc() || s->StorageIndex < 0) continue;
      switch (s->Kind) {
        case skDimension: oRows.Item(i, s->KindIndex) = ResultItem(i, s->StorageIndex); break;
        case skDouble: oRows.Double(i, s->KindIndex) = ResultDouble(i, s->StorageIndex); break;
        case skString: {
          std::string& into = oRows.String(i, s->KindIndex);
          const std::string& text = ResultString(i, s->StorageIndex);
          CountTextCopy(&FMemory, into, text.size());
          into = text;
          break;
        }
      }
    }
  }
}

void TConsolidationStorage::ComputeTotals(TConsolidationRows& iRows) {
  FTotalCount = iRows.Count();
  const auto n = static_cast<std::size_t>(iRows.DoublesCount);
  FTotalMax.assign(n, 0.0);
  FTotalMin.assign(n, 0.0);
  FTotalSum.assign(n, 0.0);
  for (std::int64_t i = 0; i < iRows.Count(); ++i) {
    for (std::int32_t f = 0; f < iRows.DoublesCount; ++f) {
      const double v = iRows.Double(i, f);
      const auto k = static_cast<std::size_t>(f);
      if (i == 0) {
        FTotalMax[k] = FTotalMin[k] = FTotalSum[k] = v;
      } else {
        FTotalMax[k] = std::max(FTotalMax[k], v);
        FTotalMin[k] = std::min(FTotalMin[k], v);
        FTotalSum[k] += v;
      }
    }
  }
}

bool TConsolidationStorage::RunVisualOnRows(core::TCommand& iCommand, const TQueryVisual& iVisual,
                                            TConsolidationRows& ioRows, const std::vector<std::int64_t>& iOrder) {
  if (iVisual.Empty()) return true;
  if (!iVisual.Graph) {
    iCommand.Output().Error(errors::kNotImplemented);
    return false;
  }
  // The running sums take each row's values before its graph runs on it, so the running
  // sum of a calculated column stays 0.
  std::vector<double> cumulated(static_cast<std::size_t>(ioRows.DoublesCount), 0.0);
  TRowTotals totals;
  totals.CumulatedSum = cumulated.data();
  totals.TotalCount = FTotalCount;
  totals.TotalMin = FTotalMin.data();
  totals.TotalMax = FTotalMax.data();
  totals.TotalSum = FTotalSum.data();
  totals.DoublesCount = ioRows.DoublesCount;
  iVisual.Graph->SetTotals(&totals);
  for (const std::int64_t row : iOrder) {
    for (std::int32_t f = 0; f < ioRows.DoublesCount; ++f)
      cumulated[static_cast<std::size_t>(f)] += ioRows.Double(row, f);
    ++totals.CumulatedIndex;
    iVisual.Graph->Run(ioRows, row);
  }
  iVisual.Graph->SetTotals(nullptr);
  return true;
}

namespace {

// The output rows read straight from a consolidation's result, where no sort and no graph
// runs over them: what TConsolidationRows would hold (calculated columns 0 or empty),
// without holding it.
class TResultRows {
public:
  TResultRows(const TConsolidationStorage& iResult, const TStorageSelect& iSelect)
      : DoublesCount(iSelect.DoublesCount()), StringsCount(iSelect.StringsCount()), FResult(iResult) {
    FItems.assign(static_cast<std::size_t>(iSelect.DimensionsCount()), -1);
    FDoubles.assign(static_cast<std::size_t>(DoublesCount), -1);
    FStrings.assign(static_cast<std::size_t>(StringsCount), -1);
    for (const auto& s : iSelect.List()) {
      if (s->IsCalc() || s->StorageIndex < 0) continue;
      auto& to = s->Kind == skDimension ? FItems : s->Kind == skDouble ? FDoubles : FStrings;
      to[static_cast<std::size_t>(s->KindIndex)] = s->StorageIndex;
    }
  }
  const TItem* Item(std::int64_t iRow, std::int32_t iKind) const {
    const std::int32_t at = FItems[static_cast<std::size_t>(iKind)];
    return at < 0 ? nullptr : FResult.ResultItem(iRow, at);
  }
  double Double(std::int64_t iRow, std::int32_t iKind) const {
    const std::int32_t at = FDoubles[static_cast<std::size_t>(iKind)];
    return at < 0 ? 0.0 : FResult.ResultDouble(iRow, at);
  }
  const std::string& String(std::int64_t iRow, std::int32_t iKind) const {
    static const std::string kEmpty;
    const std::int32_t at = FStrings[static_cast<std::size_t>(iKind)];
    return at < 0 ? kEmpty : FResult.ResultString(iRow, at);
  }
  const std::int32_t DoublesCount, StringsCount;

private:
  const TConsolidationStorage& FResult;
  std::vector<std::int32_t> FItems, FDoubles, FStrings;  // per column of the kind: the result's field
};

// The reply of the rows (TConsolidationRows or TResultRows), iCount of them in iOrder (null:
// as they are).
template <class TRows>
void WriteRowsOf(core::TCommand& iCommand, const TStorageSelect& iSelect, const TRows& iRows, std::int64_t iCount,
                 const std::vector<std::int64_t>* iOrder, std::int64_t iMaxRecords, bool iNulls) {
  // A sum past the largest double is no number: the answer refuses it as one before any
  // row goes out, never sending a value that a reader of the reply cannot hold (a row of
  // such a sum is never one of the empty rows left out).
  const std::int64_t shown = iMaxRecords > 0 ? std::min(iCount, iMaxRecords) : iCount;
  for (std::int64_t position = 0; position < shown; ++position) {
    const std::int64_t row = iOrder ? (*iOrder)[static_cast<std::size_t>(position)] : position;
    for (const auto& s : iSelect.List())
      if (s->Kind == skDouble && !std::isfinite(iRows.Double(row, s->KindIndex) / s->Division)) {
        iCommand.Output().Error(errors::kValueIsNotANumber);
        iCommand.Output().Value("Field", s->Caption);
        return;
      }
  }
  std::vector<core::TFieldSchema> schema;
  schema.reserve(iSelect.List().size());
  for (const auto& s : iSelect.List())
    schema.push_back({s->Caption, s->Kind == skDouble ? core::fkDouble : core::fkString});
  std::vector<TItemTexts> texts;
  for (const auto& s : iSelect.List()) texts.emplace_back(s->Kind == skDimension ? s->Format : std::string());
  auto records = iCommand.Records(schema, core::rsNoStatistic);
  std::int64_t written = 0;
  for (std::int64_t position = 0; position < iCount; ++position) {
    const std::int64_t row = iOrder ? (*iOrder)[static_cast<std::size_t>(position)] : position;
    if (!iNulls) {
      bool empty = true;
      for (std::int32_t f = 0; f < iRows.DoublesCount && empty; ++f)
        empty = std::nearbyint(iRows.Double(row, f) * 1e8) == 0.0;
      for (std::int32_t f = 0; f < iRows.StringsCount && empty; ++f) empty = iRows.String(row, f).empty();
      if (empty) continue;
    }
    for (const auto& s : iSelect.List()) {
      switch (s->Kind) {
        case skDimension:
          records.Put(texts[static_cast<std::size_t>(s->Index)].Text(iRows.Item(row, s->KindIndex)));
          break;
        case skDouble: records.Put(iRows.Double(row, s->KindIndex) / s->Division); break;
        case skString: records.Put(iRows.String(row, s->KindIndex)); break;
      }
    }
    ++written;
    if (iMaxRecords > 0 && position >= iMaxRecords - 1) break;
  }
  records.Finish();
  iCommand.Statistic().Value("Records", written);
  iCommand.Output().OK();
}

}  // namespace

void TConsolidationStorage::ConsolidateRecordsToOutput(core::TCommand& iCommand, TStorageItemsFilter& iItemsFilter,
                                                       const TStorageFieldsFilter* iFieldsFilter,
                                                       TStorageSelect& iSelect, TConsolidationSort* iSort,
                                                       const TQueryVisual& iVisual, std::int64_t iMaxRecords,
                                                       bool iNulls, bool iThreads) {
  iSelect.CreateAll(true);
  if (iSort && !iSort->CheckSort()) return;
  const bool sorted = iSort && iSort->Count() > 0;
  if (!sorted && iVisual.Empty() && iMaxRecords > 0) SetStopAfter(iMaxRecords);
  ConsolidateRecords(iCommand, iItemsFilter, iFieldsFilter, iSelect, iThreads);
  iSelect.CopyToNewStorage();
  // Without a sort or a graph the rows are read from the result as they are written.
  if (!sorted && iVisual.Empty()) {
    if (FThreads) iCommand.Statistic().Value("Threads", true);
    WriteRowsOf(iCommand, iSelect, TResultRows(*this, iSelect), Count(), nullptr, iMaxRecords, iNulls);
    return;
  }
  TConsolidationRows rows;
  BuildRows(iSelect, rows);
  std::vector<std::int64_t> order(static_cast<std::size_t>(rows.Count()));
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::int64_t>(i);
  if (sorted && rows.Count() > 0) {
    // The sort's own room, counted before it sorts: the merge buffer of the order and, for each
    // key of items or texts, the ranks of the rows, their places among the distinct texts and
    // those texts' copies.
    std::int64_t bytes = rows.Count() * 8;
    for (const auto& s : iSort->List()) {
      if (s.Select->Kind == skDouble) continue;
      bytes += rows.Count() * 80;
      if (s.Select->Kind == skString)
        for (std::int64_t r = 0; r < rows.Count(); ++r) {
          const std::size_t size = rows.String(r, s.Select->KindIndex).size();
          if (size > 15) bytes += static_cast<std::int64_t>(size) + 1;
        }
    }
    const TCountedScope counted(FMemory, bytes);
    iSort->Sort(rows, order);
  }
  ComputeTotals(rows);
  if (!RunVisualOnRows(iCommand, iVisual, rows, order)) return;
  if (FThreads) iCommand.Statistic().Value("Threads", true);
  WriteRowsOf(iCommand, iSelect, rows, rows.Count(), &order, iMaxRecords, iNulls);
}

void TConsolidationStorage::ConsolidateItemsToOutput(core::TCommand& iCommand, TStorageItemsFilter& iItemsFilter,
                                                     TStorageSelect& iSelect, std::string_view iFind,
                                                     std::int64_t iMaxRecords) {
  iSelect.CreateAllDimensions();
  if (iMaxRecords > 0) SetStopAfter(iMaxRecords);
  ConsolidateItems(iCommand, iItemsFilter, iSelect, iFind);
  iSelect.CopyToNewStorage();
  WriteRowsOf(iCommand, iSelect, TResultRows(*this, iSelect), Count(), nullptr, iMaxRecords, true);
}

}  // namespace zelq::tables
