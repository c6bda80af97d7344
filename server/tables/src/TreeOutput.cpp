#include "zelq/tables/TreeOutput.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "TableWork.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/dimensions/Item.h"
#include "zelq/tables/FieldsFilter.h"
#include "zelq/tables/ItemsFilter.h"

namespace zelq::tables {

using dimensions::TDimension;
using dimensions::TItem;

void AddTreeText(std::string& ioText, const std::string& iValue) {
  if (iValue.empty()) return;
  if (ioText.empty()) {
    ioText = iValue;
    return;
  }
  const std::size_t from = ioText.size() >= 4 ? ioText.size() - 4 : 0;
  if (ioText.find("...", from) == std::string::npos) ioText += "...";
}

namespace {

// A place in the store: chunk and record.
struct TPosition {
  std::int32_t Chunk = 0;
  std::int32_t Offset = 0;
  bool operator==(const TPosition&) const = default;
  bool operator<(const TPosition& o) const { return Chunk != o.Chunk ? Chunk < o.Chunk : Offset < o.Offset; }
};

// Whether a key sorts before the prefix iPrefix[0 .. iLevel - 1] followed by iValue.
inline bool KeyBefore(const std::int32_t* iKey, const std::int32_t* iPrefix, std::int32_t iLevel, std::int64_t iValue) {
  for (std::int32_t l = 0; l < iLevel; ++l)
    if (iKey[l] != iPrefix[l]) return iKey[l] < iPrefix[l];
  return iKey[iLevel] < iValue;
}

// Walks the records between two places that pass the item filter and the field filter,
// handing on runs of consecutive passing records of one chunk. A record whose item at some
// level is refused skips every record below that item (and, when the level's filter is a
// plain list of items, every record up to the next item it accepts), found by binary
// search: the walk touches what passes, not the whole store.
class TRecordWalk {
public:
  explicit TRecordWalk(const TTreeSource& iSource) : FSource(iSource), FStorage(*iSource.Storage) {
    FWidth = FStorage.DimensionsCount();
    const TStorageItemsFilter& items = *iSource.ItemsFilter;
    for (std::int32_t l = 0; l < FWidth && l < items.Count(); ++l) {
      const TFilterList& list = items.List(l);
      if (list.Empty()) continue;
      TLevel level{l, &list, nullptr};
      // One positive list of the level's own items: the next accepted item is known.
      if (list.Filters().size() == 1) {
        const TFilter& f = *list.Filters()[0];
        if (f.Dimension == list.Dimension() && !f.Invert && !f.Nothing) level.Next = &f.Numbers;
      }
      FLevels.push_back(level);
    }
    FLast.assign(FLevels.size(), INT_MIN);
    FPrefix.assign(static_cast<std::size_t>(FWidth), 0);
    FPass.assign(FLevels.size(), 0);
    if (iSource.FieldsFilter && iSource.FieldsFilter->Count() > 0) {
      FFields = iSource.FieldsFilter;
      FNamed = FFields->HasDimensionConditions();
      FNames.assign(static_cast<std::size_t>(FWidth), &FEmptyName);
    }
  }

  TPosition End() const { return {FStorage.ChunksCount(), 0}; }

  // iRun(chunk, from, to) for each run of passing records in [iFrom, iTo).
  template <class F>
  void Walk(TPosition iFrom, TPosition iTo, F&& iRun) {
    if (!FLevels.empty()) CopyFirstKeys(iFrom.Chunk, std::min(iTo.Chunk + 1, FStorage.ChunksCount()));
    TPosition p = iFrom;
    while (p < iTo) {
      const TStorageChunk& chunk = FStorage.Chunk(p.Chunk);
      const std::int32_t end = p.Chunk == iTo.Chunk ? iTo.Offset : chunk.Count;
      if (FLevels.empty() && !FFields) {
        Prefetch(p.Chunk);
        if (p.Offset < end) iRun(chunk, p.Offset, end);
        p = {p.Chunk + 1, 0};
        continue;
      }
      PrefetchForSeeks(p.Chunk);
      std::int32_t runFrom = -1;
      std::int32_t r = p.Offset;
      bool jumped = false;
      while (r < end) {
        const std::int32_t* key = chunk.Key(r, static_cast<std::size_t>(FWidth));
        const std::int32_t refused = Refused(key);
        if (refused < 0 && (!FFields || CheckFields(chunk, r, key))) {
          if (runFrom < 0) runFrom = r;
          ++r;
          continue;
        }
        if (runFrom >= 0) iRun(chunk, runFrom, r);
        runFrom = -1;
        if (refused < 0) {
          ++r;
          continue;
        }
        const TPosition next = Seek({p.Chunk, r}, key, refused);
        if (next.Chunk != p.Chunk) {
          p = next;
          jumped = true;
          break;
        }
        r = next.Offset;
      }
      if (jumped) continue;
      if (runFrom >= 0) iRun(chunk, runFrom, std::min(r, end));
      p = {p.Chunk + 1, 0};
    }
  }

private:
  void CopyFirstKeys(std::int32_t iFrom, std::int32_t iTo) {
    const std::size_t width = static_cast<std::size_t>(FWidth);
    FFirstFrom = iFrom;
    FFirstKeys.resize(static_cast<std::size_t>(std::max(iTo - iFrom, 0)) * width);
    for (std::int32_t c = iFrom; c < iTo; ++c)
      std::copy_n(FStorage.Chunk(c).Key(0, width), width,
                  FFirstKeys.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(c - iFrom) * width));
  }

  // A whole-chunk walk is bound by memory: the next chunk's arrays are asked for while this
  // one is read (chunks lie apart in memory, each array is a stream of its own).
  void Prefetch(std::int32_t iChunk) const {
    if (iChunk + 2 < FStorage.ChunksCount()) __builtin_prefetch(&FStorage.Chunk(iChunk + 2));
    if (iChunk + 1 >= FStorage.ChunksCount()) return;
    const TStorageChunk& next = FStorage.Chunk(iChunk + 1);
    const std::size_t width = static_cast<std::size_t>(FWidth);
    __builtin_prefetch(next.Keys.data());
    __builtin_prefetch(next.Key(next.Count - 1, width));
    for (const auto& column : next.Doubles)
      for (std::size_t line = 0; line < 4 && line * 8 < column.size(); ++line)
        __builtin_prefetch(column.data() + line * 8);
  }

  static constexpr std::int32_t kNearRecords = 3;

  // A filtered walk seeks from chunk to chunk: what a seek in the next chunk reads first
  // (its fences and last key) is asked for while this one is read.
  void PrefetchForSeeks(std::int32_t iChunk) const {
    if (iChunk + 2 < FStorage.ChunksCount()) __builtin_prefetch(&FStorage.Chunk(iChunk + 2));
    if (iChunk + 1 >= FStorage.ChunksCount()) return;
    const TStorageChunk& next = FStorage.Chunk(iChunk + 1);
    const auto* fences = reinterpret_cast<const char*>(next.Fences.data());
    for (std::size_t at = 0; at < next.Fences.size() * sizeof(std::int32_t); at += 64) __builtin_prefetch(fences + at);
    __builtin_prefetch(next.Key(next.Count - 1, static_cast<std::size_t>(FWidth)));
    __builtin_prefetch(next.Doubles.data());
  }

  struct TLevel {
    std::int32_t Level;
    const TFilterList* List;
    const std::vector<std::int32_t>* Next;
  };

  // The index into FLevels of the first level that refuses the key, -1 when none does.
  std::int32_t Refused(const std::int32_t* iKey) {
    for (std::size_t i = 0; i < FLevels.size(); ++i) {
      const std::int32_t n = iKey[FLevels[i].Level];
      if (n != FLast[i]) {
        FLast[i] = n;
        FPass[i] = FLevels[i].List->CheckNumber(n);
      }
      if (!FPass[i]) return static_cast<std::int32_t>(i);
    }
    return -1;
  }

  bool CheckFields(const TStorageChunk& iChunk, std::int32_t iOffset, const std::int32_t* iKey) {
    if (FNamed) {
      for (std::int32_t l = 0; l < FWidth; ++l) {
        const TItem* item = (*FSource.Dimensions)[static_cast<std::size_t>(l)]->Items().FindItemNumber(iKey[l]);
        FNames[static_cast<std::size_t>(l)] = item ? &item->Name() : &FEmptyName;
      }
    }
    return FFields->CheckFields(FNames, iChunk, iOffset);
  }

  // The first record at or after iFrom of a chunk that is not before the target (Count when
  // none is): the chunk's fences, the key of every FenceStep-th record side by side, are
  // read in a row, then the one block between two of them is searched.
  template <class F>
  static std::int32_t SeekInChunk(const TStorageChunk& iChunk, std::size_t iWidth, std::int32_t iFrom, F&& iBefore) {
    if (iFrom >= iChunk.Count) return iChunk.Count;
    constexpr std::int32_t step = TStorage::FenceStep;
    const auto fences = static_cast<std::int32_t>(iChunk.Fences.size() / std::max<std::size_t>(iWidth, 1));
    std::int32_t f = iFrom / step + 1;
    while (f < fences && iBefore(iChunk.Fences.data() + static_cast<std::size_t>(f) * iWidth)) ++f;
    // The block is read in a row: its lines come in at once, where a binary search would
    // wait for each in turn.
    std::int32_t lo = std::max(iFrom, (f - 1) * step);
    const std::int32_t hi = std::min(iChunk.Count, f * step);
    while (lo < hi && iBefore(iChunk.Key(lo, iWidth))) ++lo;
    return lo;
  }

  // The first place at or after iFrom whose key passes the refused level's item.
  TPosition Seek(TPosition iFrom, const std::int32_t* iKey, std::int32_t iRefused) {
    const TLevel& level = FLevels[static_cast<std::size_t>(iRefused)];
    std::int64_t value = static_cast<std::int64_t>(iKey[level.Level]) + 1;
    if (level.Next) {
      const auto next = std::upper_bound(level.Next->begin(), level.Next->end(), iKey[level.Level]);
      value = next == level.Next->end() ? static_cast<std::int64_t>(INT_MAX) + 1 : *next;
    }
    // The prefix is copied: the key lives in the chunk being left.
    const std::int32_t l = level.Level;
    std::copy_n(iKey, l, FPrefix.begin());
    const std::int32_t* prefix = FPrefix.data();
    const std::size_t width = static_cast<std::size_t>(FWidth);
    auto beforeKey = [&](const std::int32_t* iOther) { return KeyBefore(iOther, prefix, l, value); };
    auto before = [&](const TStorageChunk& c, std::int32_t r) { return beforeKey(c.Key(r, width)); };
    const TStorageChunk& chunk = FStorage.Chunk(iFrom.Chunk);
    // A refusal at a deep level is often over with the next record or so: those are read
    // first, in the cache line at hand, before any search.
    const std::int32_t near = std::min(chunk.Count, iFrom.Offset + 1 + kNearRecords);
    for (std::int32_t r = iFrom.Offset + 1; r < near; ++r)
      if (!before(chunk, r)) return {iFrom.Chunk, r};
    if (near < chunk.Count && !before(chunk, chunk.Count - 1))
      return {iFrom.Chunk, SeekInChunk(chunk, width, near, beforeKey)};
    // Another chunk: the last one whose first key sorts before the target holds it or ends
    // just before it. Galloping again: the target is usually in the next chunk or so.
    // The chunks' first keys lie side by side when the walk was given them.
    auto firstBefore = [&](std::int32_t iChunk) {
      const std::int32_t at = iChunk - FFirstFrom;
      return at >= 0 && static_cast<std::size_t>(at) * width < FFirstKeys.size()
                 ? beforeKey(FFirstKeys.data() + static_cast<std::size_t>(at) * width)
                 : before(FStorage.Chunk(iChunk), 0);
    };
    std::int32_t lo = iFrom.Chunk + 1, hi = FStorage.ChunksCount();
    for (std::int32_t step = 1; lo < hi; step *= 2) {
      const std::int32_t probe = std::min(hi - 1, lo + step - 1);
      if (!firstBefore(probe)) {
        hi = probe;
        break;
      }
      lo = probe + 1;
    }
    while (lo < hi) {
      const std::int32_t mid = lo + (hi - lo) / 2;
      if (firstBefore(mid))
        lo = mid + 1;
      else
        hi = mid;
    }
    // Chunk lo starts at or after the target; chunk lo - 1 may hold it inside.
    const std::int32_t c = lo - 1;
    if (c <= iFrom.Chunk) return {lo, 0};
    const TStorageChunk& inside = FStorage.Chunk(c);
    const std::int32_t a = SeekInChunk(inside, width, 0, beforeKey);
    return a < inside.Count ? TPosition{c, a} : TPosition{lo, 0};
  }

  const TTreeSource& FSource;
  const TStorage& FStorage;
  // The first keys of the chunks the walk covers, from FFirstFrom on, side by side: finding
  // the chunk of a far key then reads one array instead of every chunk on the way.
  std::vector<std::int32_t> FFirstKeys;
  std::int32_t FFirstFrom = 0;
  std::int32_t FWidth = 0;
  std::vector<TLevel> FLevels;
  std::vector<std::int32_t> FLast;
  std::vector<char> FPass;
  std::vector<std::int32_t> FPrefix;
  const TStorageFieldsFilter* FFields = nullptr;
  bool FNamed = false;
  std::vector<const std::string*> FNames;
  const std::string FEmptyName;
};

// Item numbers of the stored dimension to slots (positions in the list of tree items).
class TSlotMap {
public:
  TSlotMap(const TTreeSource& iSource, const std::vector<std::int32_t>& iItems) : FSource(iSource) {
    const TDimension* stored = (*iSource.Dimensions)[static_cast<std::size_t>(iSource.Level)];
    FConvert = stored != iSource.TreeDimension;
    FItems = &iItems;
    if (FConvert || iItems.empty()) return;
    FMin = iItems.front();
    const std::int64_t span = static_cast<std::int64_t>(iItems.back()) - FMin + 1;
    if (span <= std::max<std::int64_t>(1 << 16, 8 * static_cast<std::int64_t>(iItems.size()))) {
      FDense.assign(static_cast<std::size_t>(span), -1);
      for (std::size_t i = 0; i < iItems.size(); ++i)
        FDense[static_cast<std::size_t>(iItems[i] - FMin)] = static_cast<std::int32_t>(i);
    } else {
      for (std::size_t i = 0; i < iItems.size(); ++i) FHash.emplace(iItems[i], static_cast<std::int32_t>(i));
    }
  }

  std::int32_t Slot(std::int32_t iNumber) {
    if (!FConvert) {
      if (!FDense.empty()) {
        const std::int64_t i = static_cast<std::int64_t>(iNumber) - FMin;
        return i >= 0 && i < static_cast<std::int64_t>(FDense.size()) ? FDense[static_cast<std::size_t>(i)] : -1;
      }
      const auto f = FHash.find(iNumber);
      return f == FHash.end() ? -1 : f->second;
    }
    const auto f = FHash.find(iNumber);
    if (f != FHash.end()) return f->second;
    const TDimension* stored = (*FSource.Dimensions)[static_cast<std::size_t>(FSource.Level)];
    const TItem* item = stored->Items().FindItemNumber(iNumber);
    std::int32_t slot = -1;
    // Conversions are looked up once per stored number.
    if (item) {
      const std::int32_t converted = FSource.DimensionList->ConvertItemNumber(item, FSource.TreeDimension);
      const auto at = std::lower_bound(FItems->begin(), FItems->end(), converted);
      if (at != FItems->end() && *at == converted) slot = static_cast<std::int32_t>(at - FItems->begin());
    }
    FHash.emplace(iNumber, slot);
    return slot;
  }
  bool Converts() const { return FConvert; }

private:
  const TTreeSource& FSource;
  bool FConvert = false;
  std::int64_t FMin = 0;
  std::vector<std::int32_t> FDense;
  std::unordered_map<std::int32_t, std::int32_t> FHash;
  const std::vector<std::int32_t>* FItems = nullptr;
};

// Case-blind for A to Z only, as the consolidation compares texts.
int CompareTexts(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Four lanes added in a fixed order: fast, and the same result wherever a run is summed.
double RunSum(const double* iValues, std::int32_t iCount) {
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  std::int32_t i = 0;
  for (; i + 4 <= iCount; i += 4) {
    s0 += iValues[i];
    s1 += iValues[i + 1];
    s2 += iValues[i + 2];
    s3 += iValues[i + 3];
  }
  for (; i < iCount; ++i) s0 += iValues[i];
  return (s0 + s1) + (s2 + s3);
}

// The slots' values while the records are read.
struct TAccumulator {
  const std::vector<TTreeColumn>& Columns;
  std::vector<std::int32_t> DoubleColumns, StringColumns;
  std::size_t Doubles = 0, Strings = 0;
  std::vector<double> Numbers;                             // slot x doubles
  std::vector<std::string> Texts;                          // slot x strings
  std::vector<char> Found;                                 // a record reached the slot
  std::vector<char> GroupMet;                              // slot x doubles: a record of the column's groups
  std::vector<std::unordered_set<std::int32_t>> Counters;  // slot x doubles, item counters only

  TAccumulator(const std::vector<TTreeColumn>& iColumns, std::size_t iSlots) : Columns(iColumns) {
    for (std::size_t c = 0; c < iColumns.size(); ++c)
      (iColumns[c].IsString ? StringColumns : DoubleColumns).push_back(static_cast<std::int32_t>(c));
    Doubles = DoubleColumns.size();
    Strings = StringColumns.size();
    Numbers.assign(iSlots * Doubles, 0.0);
    Texts.assign(iSlots * Strings, std::string());
    Found.assign(iSlots, 0);
    GroupMet.assign(iSlots * Doubles, 0);
    const bool counters = std::any_of(iColumns.begin(), iColumns.end(),
                                      [](const TTreeColumn& c) { return c.Rule == ruCountItems && !c.IsString; });
    if (counters) Counters.resize(iSlots * Doubles);
  }

  // A run of records of one slot: [iFrom, iTo) of a chunk.
  void AddRun(const TStorageChunk& iChunk, std::int32_t iFrom, std::int32_t iTo, std::int32_t iSlot, std::size_t iWidth,
              const dimensions::TDimensionList* iList, const std::vector<TDimension*>& iDimensions) {
    const std::size_t slot = static_cast<std::size_t>(iSlot);
    const bool isNew = !Found[slot];
    Found[slot] = 1;
    const std::int32_t n = iTo - iFrom;
    for (std::size_t k = 0; k < Doubles; ++k) {
      const TTreeColumn& column = Columns[static_cast<std::size_t>(DoubleColumns[k])];
      double& acc = Numbers[slot * Doubles + k];
      if (column.Rule == ruScript) continue;
      if (column.Rule == ruCountItems) {
        if (column.CounterLevel < 0) continue;
        auto& seen = Counters[slot * Doubles + k];
        for (std::int32_t r = iFrom; r < iTo; ++r) {
          const std::int32_t* key = iChunk.Key(r, iWidth);
          if (column.Groups && !column.Groups(key)) continue;
          std::int32_t item = key[column.CounterLevel];
          const TDimension* d = iDimensions[static_cast<std::size_t>(column.CounterLevel)];
          if (column.CounterConvert && column.CounterConvert != d) {
            const TItem* stored = d->Items().FindItemNumber(item);
            item = stored ? iList->ConvertItemNumber(stored, column.CounterConvert) : -1;
          }
          if (item >= 0) seen.insert(item);
        }
        acc = static_cast<double>(seen.size());
        continue;
      }
      const double* v = iChunk.Doubles[static_cast<std::size_t>(column.Field)].data();
      if (!column.Groups) {
        switch (column.Rule) {
          case ruSum:
          case ruFactor:
          case ruTarget: acc += RunSum(v + iFrom, n); break;
          case ruCount: acc = isNew ? n : acc + n; break;
          case ruMax:
          case ruMin: {
            const bool max = column.Rule == ruMax;
            std::int32_t r = iFrom;
            if (isNew) acc = v[r++];
            for (; r < iTo; ++r) acc = max ? std::max(acc, v[r]) : std::min(acc, v[r]);
            break;
          }
          case ruSet: acc = v[iTo - 1]; break;
          default: break;
        }
        continue;
      }
      // A grouped column: only the records of its groups count, so its first value is that of
      // the first record of its groups, wherever the slot's other records lie.
      char& met = GroupMet[slot * Doubles + k];
      for (std::int32_t r = iFrom; r < iTo; ++r) {
        if (!column.Groups(iChunk.Key(r, iWidth))) continue;
        const bool first = !met;
        met = 1;
        const double x = v[r];
        switch (column.Rule) {
          case ruSum:
          case ruFactor:
          case ruTarget: acc += x; break;
          case ruCount: acc = first ? 1 : acc + 1; break;
          case ruMax: acc = first ? x : std::max(acc, x); break;
          case ruMin: acc = first ? x : std::min(acc, x); break;
          case ruSet: acc = x; break;
          default: break;
        }
      }
    }
    for (std::size_t k = 0; k < Strings; ++k) {
      const TTreeColumn& column = Columns[static_cast<std::size_t>(StringColumns[k])];
      if (column.Rule == ruScript || column.Field < 0) continue;
      std::string& acc = Texts[slot * Strings + k];
      const std::vector<std::string>& values = iChunk.Strings[static_cast<std::size_t>(column.Field)];
      bool first = isNew;
      for (std::int32_t r = iFrom; r < iTo; ++r, first = false) {
        if (column.Groups && !column.Groups(iChunk.Key(r, iWidth))) continue;
        const std::string& s = values[static_cast<std::size_t>(r)];
        switch (column.Rule) {
          case ruCount: {
            const std::int64_t old = first ? 0 : std::strtoll(acc.c_str(), nullptr, 10);
            acc = std::to_string(old + 1);
            break;
          }
          case ruCountItems: acc = "0"; break;
          case ruMax:
            if (!s.empty() && (acc.empty() || CompareTexts(s, acc) > 0)) acc = s;
            break;
          case ruMin:
            if (!s.empty() && (acc.empty() || CompareTexts(s, acc) < 0)) acc = s;
            break;
          case ruSet: acc = s; break;
          case ruSum:
          case ruFactor:
          case ruTarget: AddTreeText(acc, s); break;
          default: break;
        }
      }
    }
  }
};

// Hands the runs of one walk to iSlotRun(chunk, from, to, slot), split where the slot changes.
template <class F>
void WalkSlots(const TTreeSource& iSource, TSlotMap& ioSlots, TPosition iFrom, TPosition iTo, F&& iSlotRun) {
  TRecordWalk walk(iSource);
  const std::size_t width = static_cast<std::size_t>(iSource.Storage->DimensionsCount());
  const std::int32_t level = iSource.Level;
  std::int32_t lastNumber = INT_MIN, lastSlot = -1;
  auto slotOf = [&](std::int32_t iNumber) {
    if (iNumber != lastNumber) {
      lastNumber = iNumber;
      lastSlot = ioSlots.Slot(iNumber);
    }
    return lastSlot;
  };
  walk.Walk(iFrom, iTo, [&](const TStorageChunk& iChunk, std::int32_t iRunFrom, std::int32_t iRunTo) {
    if (level == 0) {
      // The store is sorted by its first level: each item's records lie together and their
      // ends are found by binary search, without reading every key.
      for (std::int32_t from = iRunFrom; from < iRunTo;) {
        const std::int32_t number = iChunk.Key(from, width)[0];
        std::int32_t lo = from + 1, hi = iRunTo;
        if (iChunk.Key(iRunTo - 1, width)[0] == number) {
          lo = iRunTo;
        } else {
          while (lo < hi) {
            const std::int32_t mid = lo + (hi - lo) / 2;
            if (iChunk.Key(mid, width)[0] == number)
              lo = mid + 1;
            else
              hi = mid;
          }
        }
        const std::int32_t slot = slotOf(number);
        if (slot >= 0) iSlotRun(iChunk, from, lo, slot);
        from = lo;
      }
      return;
    }
    std::int32_t from = iRunFrom;
    std::int32_t slot = slotOf(iChunk.Key(from, width)[level]);
    for (std::int32_t r = iRunFrom + 1; r <= iRunTo; ++r) {
      const std::int32_t next = r < iRunTo ? slotOf(iChunk.Key(r, width)[level]) : INT_MIN;
      if (r < iRunTo && next == slot) continue;
      if (slot >= 0) iSlotRun(iChunk, from, r, slot);
      from = r;
      slot = next;
    }
  });
}

}  // namespace

std::vector<std::int32_t> OccurringTreeItems(const TTreeSource& iSource) {
  std::vector<std::int32_t> result;
  const TStorage& storage = *iSource.Storage;
  if (storage.Count() == 0) return result;
  const TDimension* stored = (*iSource.Dimensions)[static_cast<std::size_t>(iSource.Level)];
  const std::size_t width = static_cast<std::size_t>(storage.DimensionsCount());
  std::unordered_set<std::int32_t> numbers;
  std::int32_t last = INT_MIN;
  TRecordWalk walk(iSource);
  walk.Walk({0, 0}, walk.End(), [&](const TStorageChunk& iChunk, std::int32_t iFrom, std::int32_t iTo) {
    for (std::int32_t r = iFrom; r < iTo; ++r) {
      const std::int32_t n = iChunk.Key(r, width)[iSource.Level];
      if (n == last) continue;
      last = n;
      numbers.insert(n);
    }
  });
  std::unordered_set<std::int32_t> converted;
  for (const std::int32_t n : numbers) {
    if (stored == iSource.TreeDimension) {
      converted.insert(n);
    } else if (const TItem* item = stored->Items().FindItemNumber(n)) {
      const std::int32_t c = iSource.DimensionList->ConvertItemNumber(item, iSource.TreeDimension);
      if (c >= 0) converted.insert(c);
    }
  }
  result.assign(converted.begin(), converted.end());
  std::sort(result.begin(), result.end());
  return result;
}

void ConsolidateTreeSlots(const TTreeSource& iSource, const std::vector<std::int32_t>& iItems,
                          const std::vector<TTreeColumn>& iColumns, bool iThreads, TTreeSlots& oSlots,
                          bool* oParallel) {
  const TStorage& storage = *iSource.Storage;
  TAccumulator acc(iColumns, iItems.size());
  const std::size_t width = static_cast<std::size_t>(storage.DimensionsCount());
  const std::vector<TDimension*>& dims = *iSource.Dimensions;
  auto addRun = [&](const TStorageChunk& iChunk, std::int32_t iFrom, std::int32_t iTo, std::int32_t iSlot) {
    acc.AddRun(iChunk, iFrom, iTo, iSlot, width, iSource.DimensionList, dims);
  };
  if (oParallel) *oParallel = false;
  if (!iItems.empty() && storage.Count() > 0) {
    TSlotMap slots(iSource, iItems);
    // Several threads only where each item's records lie together (the store's first
    // level, read as stored or grouped into whole calendar or clock periods): every slot
    // is then written by one thread, in the order one thread would.
    const bool together = iSource.Level == 0 && (!slots.Converts() || iSource.TreeDimension->IsDateMain() ||
                                                 iSource.TreeDimension->IsTimeMain());
    const auto cores = static_cast<unsigned>(storage.Scheduler().Threads());
    // Parts of a few for every thread: threads that a busy machine lets run take more of them.
    const std::int32_t threads =
        iThreads && together && cores > 1 && storage.Count() >= 100000 && storage.ChunksCount() >= 2
            ? static_cast<std::int32_t>(std::min<std::int64_t>(4 * std::int64_t{cores}, storage.ChunksCount()))
            : 1;
    if (threads <= 1) {
      WalkSlots(iSource, slots, {0, 0}, {storage.ChunksCount(), 0}, addRun);
    } else {
      // Cut points: near equal shares of the chunks, moved forward to where the slot of the
      // first level changes, so that no item's records are cut apart.
      std::vector<TPosition> cuts{{0, 0}};
      for (std::int32_t t = 1; t < threads; ++t) {
        TPosition p{static_cast<std::int32_t>(static_cast<std::int64_t>(storage.ChunksCount()) * t / threads), 0};
        if (!(cuts.back() < p)) continue;
        const TStorageChunk& before = storage.Chunk(p.Chunk - 1);
        const std::int32_t slot = slots.Slot(before.Key(before.Count - 1, width)[0]);
        while (p.Chunk < storage.ChunksCount()) {
          const TStorageChunk& chunk = storage.Chunk(p.Chunk);
          if (slots.Slot(chunk.Key(chunk.Count - 1, width)[0]) == slot) {
            p = {p.Chunk + 1, 0};
            continue;
          }
          while (slots.Slot(chunk.Key(p.Offset, width)[0]) == slot) ++p.Offset;
          break;
        }
        if (cuts.back() < p && p.Chunk < storage.ChunksCount()) cuts.push_back(p);
      }
      cuts.push_back({storage.ChunksCount(), 0});
      // A slot map that converts learns on demand: each part keeps its own; the others are
      // only read.
      storage.Scheduler().Run(static_cast<std::int32_t>(cuts.size()) - 1, [&](std::int32_t t) {
        const TPosition from = cuts[static_cast<std::size_t>(t)], to = cuts[static_cast<std::size_t>(t) + 1];
        if (!slots.Converts()) return WalkSlots(iSource, slots, from, to, addRun);
        TSlotMap own(iSource, iItems);
        WalkSlots(iSource, own, from, to, addRun);
      });
      if (oParallel) *oParallel = true;
    }
  }
  oSlots.Doubles = acc.Doubles;
  oSlots.Strings = acc.Strings;
  oSlots.Numbers = std::move(acc.Numbers);
  oSlots.Texts = std::move(acc.Texts);
  oSlots.Found = std::move(acc.Found);
}

void ConsolidateTreeItems(const TTreeSource& iSource, const std::vector<std::int32_t>& iItems,
                          const std::vector<TTreeColumn>& iColumns, bool iThreads,
                          std::vector<TStorageTreeValue>& oValues, std::vector<char>& oFound, bool* oParallel) {
  TTreeSlots slots;
  ConsolidateTreeSlots(iSource, iItems, iColumns, iThreads, slots, oParallel);
  oValues.assign(iItems.size(), TStorageTreeValue{});
  for (std::size_t s = 0; s < iItems.size(); ++s) slots.Take(s, oValues[s]);
  oFound = std::move(slots.Found);
}

void CarryTreeValues(TTreeAxis& ioAxis, std::vector<TStorageTreeValue>& ioValues) {
  // Each row hands what it holds to the row one level up once the rows below it are done:
  // one addition per row and value, however deep the tree. The rows of a sum hand theirs up
  // in their order, so a sum's text is still that of its first row.
  auto& rows = ioAxis.Values();
  std::vector<std::size_t> open;  // the sums whose rows are still coming, outermost first
  auto handUp = [&](std::size_t iRow) {
    const TTreeAxisValue& row = rows[iRow];
    if (row.Empty || open.empty()) return;
    const double factor = row.Factor();
    const TStorageTreeValue& value = ioValues[iRow];
    TStorageTreeValue& target = ioValues[open.back()];
    for (std::size_t k = 0; k < value.Doubles.size(); ++k)
      if (const double d = value.Doubles[k] * factor; d != 0) target.Doubles[k] += d;
    for (std::size_t k = 0; k < value.Strings.size(); ++k) AddTreeText(target.Strings[k], value.Strings[k]);
    rows[open.back()].Empty = false;
  };
  auto closeDownTo = [&](std::int32_t iLevel) {
    while (!open.empty() && rows[open.back()].Level >= iLevel) {
      const std::size_t done = open.back();
      open.pop_back();
      handUp(done);
    }
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    closeDownTo(rows[i].Level);
    if (rows[i].IsSum())
      open.push_back(i);
    else
      handUp(i);
  }
  closeDownTo(INT_MIN);
}

}  // namespace zelq::tables
