#pragma once
// TStorage: the in-memory record store of a table (and of a query's result). A record is
// keyed by one item number per dimension, in the store's dimension order, and holds one
// double per double field, one text per string field and a derivation count.
//
// Layout (RecordStore.md beside this folder has the costs): the records are kept sorted
// by key, lexicographic in dimension order, in chunks (the leaves) of at most
// ChunkCapacity records. Inside a chunk everything is columnar: the keys packed
// (DimensionsCount numbers a record), one contiguous array per double field, one per
// string field, and the derivation counts (absent while all are 0). A flat array of every
// chunk's first key, over it a sample of every TopStep-th, finds the chunk of a key; the
// chunk is searched by its fences, then one block of keys. Leaves are small so that a batch
// of new records moves only the tails of the leaves it lands in, never what the store holds.
// Scans walk the chunks in order and read the arrays directly (Chunk(i)).
//
// Invariants: records ascending and unique by key; no chunk empty; every chunk holds
// DoublesCount and StringsCount columns of its Count values; no stored value is a null
// marker; Count() is the number of records.
//
// Owner and threads: a table owns its store; it is read and changed under the database's
// lock (readers in parallel, one writer). The store takes no lock. A TStorageRecord stays
// valid until the next change of the store.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/core/Scheduler.h"

namespace zelq::tables {

// How a stored value meets an incoming one (the order is that of the files and menus).
enum TRule : std::uint8_t { ruCount, ruCountItems, ruFactor, ruMax, ruMin, ruScript, ruSet, ruSum, ruTarget };

// "Set" for the rules that have no text of their own (factor, target).
std::string RuleToText(TRule iRule);
// Exact and case-sensitive; any other text is ruSet.
TRule TextToRule(std::string_view iText);

struct TField {
  std::string Name;
  TRule Rule = ruSet;
  // Group fields that a consolidation adds; never stored in files.
  bool IsGroup = false;
};

// The null double (minus infinity) and the null text: a pair holding one means "no value",
// and the field keeps what it has.
inline constexpr double NullDouble = -std::numeric_limits<double>::infinity();
inline constexpr std::string_view NullString = "{39233DA8-B471-47A3-8BDD-B416985B04B6}";
inline bool IsNullDouble(double iValue) { return iValue == NullDouble; }
inline bool IsNullString(std::string_view iValue) { return iValue == NullString; }

// One incoming value: the field's index and the value.
struct TStorageDouble {
  std::int32_t Index = 0;
  double Value = 0.0;
};
struct TStorageString {
  std::int32_t Index = 0;
  std::string Value;
};

// A copy of one record's values (the old values that a store hands back).
struct TStorageValues {
  std::vector<double> Doubles;
  std::vector<std::string> Strings;
  bool IsEmpty() const;  // every double 0.0 (a NaN is not) and every text empty
};

// Columnar block of consecutive records.
struct TStorageChunk {
  std::int32_t Count = 0;
  std::vector<std::int32_t> Keys;                 // Count x dimensions
  std::vector<std::vector<double>> Doubles;       // per field, Count values
  std::vector<std::vector<std::string>> Strings;  // per field, Count values
  std::vector<std::int64_t> Derivations;          // empty while every count is 0
  std::vector<std::int32_t> Fences;               // the key of every FenceStep-th record
  const std::int32_t* Key(std::int32_t iRecord, std::size_t iWidth) const { return Keys.data() + iRecord * iWidth; }
  std::int64_t Derivation(std::int32_t iRecord) const { return Derivations.empty() ? 0 : Derivations[iRecord]; }
};

// How many leading items two keys share: the level at which the later one opens new
// entries of the equivalent trie.
inline std::size_t SharedPrefix(const std::int32_t* iKey, const std::int32_t* iPrevious, std::size_t iWidth) {
  std::size_t level = 0;
  while (level < iWidth && iKey[level] == iPrevious[level]) ++level;
  return level;
}

// A place of one record; valid until the next change of the store.
struct TStorageRecord {
  std::int32_t Chunk = -1;
  std::int32_t Offset = -1;
  explicit operator bool() const { return Chunk >= 0; }
};

// Records collected to be stored at once (SetRecords): each a key, its double and text
// pairs, in the order they came.
class TStorageBatch {
public:
  std::size_t Count() const { return FDoubleEnds.size(); }
  void Clear();
  // Room for iRecords records of iWidth key numbers and iDoubles double pairs each: a reader
  // that knows how many lines it takes grows the batch once, not by doubling.
  void Reserve(std::size_t iRecords, std::size_t iWidth, std::size_t iDoubles);
  // The texts are moved into the batch.
  void Add(std::span<const std::int32_t> iKey, std::span<const TStorageDouble> iDoubles,
           std::span<TStorageString> iStrings);
  // Takes the records of the other batches after its own, in their order, and empties them.
  void Append(std::span<TStorageBatch> iOthers);

private:
  friend class TStorage;
  std::vector<std::int32_t> FKeys;  // Count x width
  std::vector<TStorageDouble> FDoubles;
  std::vector<TStorageString> FStrings;
  std::vector<std::uint32_t> FDoubleEnds;  // record i's pairs end here
  std::vector<std::uint32_t> FStringEnds;
};

class TStorage {
public:
  static constexpr std::int32_t ChunkCapacity = 256;
  // A point access reads the fences of a chunk, then one block of FenceStep keys: each a
  // few adjacent cache lines fetched at once instead of a chain of scattered probes.
  static constexpr std::int32_t FenceStep = 16;
  // The sampled first keys: every TopStep-th chunk's, searched before the TopStep first
  // keys of one stretch of chunks (fetched at once).
  static constexpr std::int32_t TopStep = 32;
  // A point access fetches the block's values of this many double fields beside its keys:
  // one wait on memory less for the usual reader of a value or two.
  static constexpr std::size_t PrefetchedColumns = 2;

  TStorage();
  ~TStorage();
  TStorage(const TStorage&) = delete;
  TStorage& operator=(const TStorage&) = delete;
  TStorage(TStorage&&) noexcept;
  TStorage& operator=(TStorage&&) noexcept;

  // ---- definitions ----
  // Dimensions are numbers of the database's dimensions; they change only while the
  // store is empty (callers check "Table not empty.").
  const std::vector<std::int32_t>& Dimensions() const { return FDimensions; }
  std::int32_t DimensionsCount() const { return static_cast<std::int32_t>(FDimensions.size()); }
  std::int32_t AddDimension(std::int32_t iDimension);
  // The former index, -1 when absent.
  std::int32_t DeleteDimension(std::int32_t iDimension);
  std::int32_t FindDimension(std::int32_t iDimension) const;
  // Moves a dimension to another position (empty store only).
  void MoveDimension(std::int32_t iFrom, std::int32_t iTo);

  const std::vector<TField>& Doubles() const { return FDoubles; }
  const std::vector<TField>& Strings() const { return FStrings; }
  std::int32_t DoublesCount() const { return static_cast<std::int32_t>(FDoubles.size()); }
  std::int32_t StringsCount() const { return static_cast<std::int32_t>(FStrings.size()); }
  // Appends a field; every record gets 0.0 or the empty text in it. Returns its index.
  std::int32_t AddDouble(std::string iName, TRule iRule = ruSet, bool iIsGroup = false);
  std::int32_t AddString(std::string iName, TRule iRule = ruSet, bool iIsGroup = false);
  // Removes fields and their values; indexes ascending and valid.
  void DeleteDoubles(std::span<const std::int32_t> iIndexes);
  void DeleteStrings(std::span<const std::int32_t> iIndexes);
  void MoveDouble(std::int32_t iFrom, std::int32_t iTo);
  void MoveString(std::int32_t iFrom, std::int32_t iTo);
  void RenameDouble(std::int32_t iIndex, std::string iName) { FDoubles[iIndex].Name = std::move(iName); }
  void RenameString(std::int32_t iIndex, std::string iName) { FStrings[iIndex].Name = std::move(iName); }
  // By name, trimmed and compared without case; -1 when absent.
  std::int32_t FindDouble(std::string_view iName) const;
  std::int32_t FindString(std::string_view iName) const;

  // ---- records ----
  std::int64_t Count() const { return FCount; }
  // Grows with every write and removal of records (readers that keep results of a scan,
  // such as the lookup cache of the formulas, compare it to know the scan is stale).
  // Whoever writes straight into a chunk's columns (a formula graph) calls Changed().
  // The threads of its parallel work: those of its table's server, else the standalone ones.
  core::TScheduler& Scheduler() const { return FScheduler ? *FScheduler : core::TScheduler::Standalone(); }
  void SetScheduler(core::TScheduler* iScheduler) { FScheduler = iScheduler; }
  std::uint64_t Changes() const { return FChanges; }
  void Changed() { ++FChanges; }
  std::int64_t CellsCount() const { return (static_cast<std::int64_t>(DoublesCount()) + StringsCount()) * FCount; }
  // Removes every record; returns how many there were.
  std::int64_t Clear();

  // Stores one record (iItems: one number a dimension). Pairs holding a null marker are
  // passed over; the others meet the stored value by the field's rule, or with iAdd are
  // added (doubles) and appended (texts). oOld, when given, receives the values before
  // (zeros and empty texts for a new record). Returns whether the record is new.
  // Stored doubles stay finite, so that every value has a text that reads back: a double
  // whose result would not be finite leaves its field as it was (callers that must refuse
  // such a request ask RefusedDouble first), and so does every other write of one.
  bool SetRecord(std::span<const std::int32_t> iItems, std::span<const TStorageDouble> iDoubles,
                 std::span<const TStorageString> iStrings, bool iAdd = false, TStorageValues* oOld = nullptr,
                 TStorageRecord* oRecord = nullptr);
  // The rules of SetRecord on a record already found or appended (bulk writers that place
  // their records themselves).
  void SetRecordValues(TStorageRecord iRecord, bool iNew, std::span<const TStorageDouble> iDoubles,
                       std::span<const TStorageString> iStrings, bool iAdd) {
    ++FChanges;
    ApplyRules(iRecord, iNew, iDoubles, iStrings, iAdd);
  }
  // Stores every record of the batch as SetRecord one by one in the batch's order would
  // (equal keys meet in that order), but sorted by key and merged into each chunk in one
  // pass; the batch is left empty. Returns how many records were new.
  std::int64_t SetRecords(TStorageBatch& ioBatch, bool iAdd = false);
  // Adding a value below this in magnitude to a finite double never leaves the finite range.
  static constexpr double SafeAddend = 0x1p970;
  // Whether SetRecord could find a result of iDoubles not finite: a value that is not finite
  // itself, or one of SafeAddend or more that is added (iAdd, or a field that sums).
  bool MayRefuse(std::span<const TStorageDouble> iDoubles, bool iAdd) const;
  // The index in iDoubles of the first pair whose result SetRecord would not store because it
  // is not finite, -1 when it stores them all.
  std::int32_t RefusedDouble(std::span<const std::int32_t> iItems, std::span<const TStorageDouble> iDoubles,
                             bool iAdd) const;
  TStorageRecord GetRecord(std::span<const std::int32_t> iItems) const;
  // For writers into the stored records on several threads at once, while no record comes
  // or goes (each thread its own records, keys ascending from one call to the next): the
  // stored record of iKey, searched forward from chunk ioChunk (-1 at the first call), which
  // moves to iKey's chunk; an invalid record when iKey is not stored.
  TStorageRecord FindForward(std::int32_t& ioChunk, const std::int32_t* iKey) const;
  // The rules of SetRecordValues on such a found record, counting no change: the writers
  // count one (Changed()) when they are all done.
  void ApplyRulesToStored(TStorageRecord iRecord, std::span<const TStorageDouble> iDoubles,
                          std::span<const TStorageString> iStrings, bool iAdd) {
    ApplyRules(*FChunks[iRecord.Chunk], iRecord.Offset, false, iDoubles, iStrings, iAdd);
  }
  // The first record whose key does not come before iPrefix (its first items compared):
  // the start of the run of records that begin with it. Chunk == ChunksCount() past the end.
  TStorageRecord LowerBound(std::span<const std::int32_t> iPrefix) const;
  bool DeleteRecord(std::span<const std::int32_t> iItems);
  // Removes the records for which iRemove(chunk, offset) holds, in one pass.
  template <class F>
  std::int64_t DeleteRecords(F&& iRemove);

  // Appends a record after every stored one (loading a file, whose order is checked by
  // the caller): its key must be greater than the last. Values start at 0.0 / empty.
  TStorageRecord AppendRecord(std::span<const std::int32_t> iItems);
  // Moves every record of a store of the same dimensions and fields after the stored ones
  // (stores built in parts at once, each part's keys above the one before); iOther is left
  // empty.
  void AppendStorage(TStorage&& iOther);

  // Values of a found record.
  double DoubleValue(TStorageRecord iRecord, std::int32_t iField) const {
    return FChunks[iRecord.Chunk]->Doubles[iField][iRecord.Offset];
  }
  const std::string& StringValue(TStorageRecord iRecord, std::int32_t iField) const {
    return FChunks[iRecord.Chunk]->Strings[iField][iRecord.Offset];
  }
  // A value that is not finite is not stored (see SetRecord).
  void SetDoubleValue(TStorageRecord iRecord, std::int32_t iField, double iValue) {
    if (!std::isfinite(iValue)) [[unlikely]]
      return;
    ++FChanges;
    FChunks[iRecord.Chunk]->Doubles[iField][iRecord.Offset] = iValue;
  }
  void SetStringValue(TStorageRecord iRecord, std::int32_t iField, std::string iValue) {
    ++FChanges;
    FChunks[iRecord.Chunk]->Strings[iField][iRecord.Offset] = std::move(iValue);
  }
  const std::int32_t* Key(TStorageRecord iRecord) const {
    return FChunks[iRecord.Chunk]->Key(iRecord.Offset, FDimensions.size());
  }
  std::int64_t DerivationCount(TStorageRecord iRecord) const {
    return FChunks[iRecord.Chunk]->Derivation(iRecord.Offset);
  }
  void SetDerivationCount(TStorageRecord iRecord, std::int64_t iCount);
  TStorageValues Values(TStorageRecord iRecord) const;

  // ---- scans ----
  std::int32_t ChunksCount() const { return static_cast<std::int32_t>(FChunks.size()); }
  // Scans ask for the chunks in order: each call fetches, on what the calls before brought,
  // the chunk ScanAhead further on, the keys and the column list of the one half as far, and
  // the first values of the columns of the one a quarter as far. A scan of small chunks then
  // waits for none of them, where it would wait on every chunk for its header, then its
  // column list, then its arrays.
  static constexpr std::int32_t ScanAhead = 8;
  const TStorageChunk& Chunk(std::int32_t iIndex) const {
    const auto at = static_cast<std::size_t>(iIndex);
    if (at + ScanAhead < FChunks.size()) {
      __builtin_prefetch(FChunks[at + ScanAhead].get());
      const TStorageChunk& half = *FChunks[at + ScanAhead / 2];
      __builtin_prefetch(half.Keys.data());
      __builtin_prefetch(half.Doubles.data());
      for (const auto& column : FChunks[at + ScanAhead / 4]->Doubles) __builtin_prefetch(column.data());
    }
    return *FChunks[iIndex];
  }
  // Entries per level of the equivalent trie: level d counts the distinct key prefixes of
  // length d + 1 (the last level counts the records).
  std::vector<std::int64_t> LevelCounts() const;
  // Bytes held by records (keys, values, chunk bookkeeping; texts by their heap size).
  std::size_t MemoryBytes() const;

private:
  std::int32_t Width() const { return static_cast<std::int32_t>(FDimensions.size()); }
  // The chunk where a key belongs (the last whose first key is not greater), or 0.
  std::int32_t FindChunk(const std::int32_t* iKey) const;
  // The same for a key not before chunk iChunk's first key: a forward search from there.
  std::int32_t FindChunkFrom(std::int32_t iChunk, const std::int32_t* iKey) const;
  // Position in a chunk: found, or the insertion point.
  bool FindInChunk(const TStorageChunk& iChunk, const std::int32_t* iKey, std::int32_t& oOffset) const;
  TStorageRecord Insert(std::int32_t iChunk, std::int32_t iOffset, const std::int32_t* iKey);
  std::unique_ptr<TStorageChunk> NewChunk(std::int32_t iReserve) const;
  void Split(std::int32_t iChunk);
  // The batch's records iOrder[iFrom, iTo) (ascending keys, all of chunk iChunk's range)
  // merged into that chunk (its slot of first keys is left to the caller); returns how many
  // were new. Past ChunkCapacity the chunk keeps the first piece of the merged records and
  // oParts receives the others, in key order, to be placed behind it in the index (by the
  // caller).
  struct TMergeScratch;
  std::int64_t MergeIntoChunk(std::int32_t iChunk, const TStorageBatch& iBatch, const std::uint32_t* iOrder,
                              std::size_t iCount, bool iAdd, std::vector<std::unique_ptr<TStorageChunk>>& oParts,
                              TMergeScratch& ioScratch);
  void RemoveChunk(std::int32_t iChunk);
  void SetFirstKey(std::int32_t iChunk);
  // The sampled first keys anew from FFirstKeys (after chunks came or went).
  void RefreshTopKeys();
  // Drops the empty chunks, refreshes every first key and the sample (after a pass that
  // removed records everywhere).
  void DropEmptyChunks();
  // Rebuilds the fences from the block of iOffset on (keys there moved).
  void RefreshFences(TStorageChunk& iChunk, std::int32_t iOffset) const;
  void ApplyRules(TStorageRecord iRecord, bool iNew, std::span<const TStorageDouble> iDoubles,
                  std::span<const TStorageString> iStrings, bool iAdd);
  void ApplyRules(TStorageChunk& ioChunk, std::int32_t iOffset, bool iNew, std::span<const TStorageDouble> iDoubles,
                  std::span<const TStorageString> iStrings, bool iAdd) const;

  core::TScheduler* FScheduler = nullptr;
  std::vector<std::int32_t> FDimensions;
  std::vector<TField> FDoubles;
  std::vector<TField> FStrings;
  std::vector<std::unique_ptr<TStorageChunk>> FChunks;
  std::vector<std::int32_t> FFirstKeys;  // chunk i's first key at i x width
  std::vector<std::int32_t> FTopKeys;    // chunk i x TopStep's first key at i x width
  std::int64_t FCount = 0;
  std::uint64_t FChanges = 0;
  std::int32_t FLastChunk = 0;  // where the last write went: runs of near keys skip the search
};

template <class F>
std::int64_t TStorage::DeleteRecords(F&& iRemove) {
  const std::size_t width = FDimensions.size();
  std::int64_t removed = 0;
  ++FChanges;
  for (std::int32_t c = 0; c < ChunksCount(); ++c) {
    TStorageChunk& chunk = *FChunks[c];
    std::int32_t kept = 0;
    for (std::int32_t i = 0; i < chunk.Count; ++i) {
      if (iRemove(static_cast<const TStorageChunk&>(chunk), i)) continue;
      if (kept != i) {
        std::copy_n(chunk.Keys.begin() + i * width, width, chunk.Keys.begin() + kept * width);
        for (auto& column : chunk.Doubles) column[kept] = column[i];
        for (auto& column : chunk.Strings) column[kept] = std::move(column[i]);
        if (!chunk.Derivations.empty()) chunk.Derivations[kept] = chunk.Derivations[i];
      }
      ++kept;
    }
    removed += chunk.Count - kept;
    chunk.Count = kept;
    chunk.Keys.resize(kept * width);
    for (auto& column : chunk.Doubles) column.resize(kept);
    for (auto& column : chunk.Strings) column.resize(kept);
    if (!chunk.Derivations.empty()) chunk.Derivations.resize(kept);
    RefreshFences(chunk, 0);
  }
  FCount -= removed;
  DropEmptyChunks();
  return removed;
}

}  // namespace zelq::tables
