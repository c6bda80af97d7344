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
    if (FStorage.Count() == 0) return;
    Level(0, iVisit);
  }

private:
  template <class F>
  void Level(std::size_t iLevel, F& iVisit) {
    if (iLevel == FWidth) {
      // Every level took one item: one record at most.
      if (const TStorageRecord r = FStorage.GetRecord(FPrefix)) iVisit(r, FStorage.Key(r));
      return;
    }
    if (iLevel == FOpen) {
      // Every level from here on takes every item: one run of records.
      for (TPosition p = Lower(iLevel); p.Chunk < FStorage.ChunksCount(); Next(p)) {
        const std::int32_t* key = FStorage.Chunk(p.Chunk).Key(p.Offset, FWidth);
        if (!std::equal(key, key + iLevel, FPrefix.begin())) return;
        iVisit(TStorageRecord{p.Chunk, p.Offset}, key);
      }
      return;
    }
    const TLevel& level = FLevels[iLevel];
    if (level.Mode == TLevel::Given) {
      if (level.Item < 0) return;
      FPrefix[iLevel] = level.Item;
      Level(iLevel + 1, iVisit);
      return;
    }
    TPosition p = Lower(iLevel);
    while (p.Chunk < FStorage.ChunksCount()) {
      const std::int32_t* key = FStorage.Chunk(p.Chunk).Key(p.Offset, FWidth);
      if (!std::equal(key, key + iLevel, FPrefix.begin())) return;
      const std::int32_t item = key[iLevel];
      if (level.Mode == TLevel::Any || Convert(level.Own, item, level.Target) == level.Item) {
        FPrefix[iLevel] = item;
        Level(iLevel + 1, iVisit);
      }
      if (item == INT32_MAX) return;
      FPrefix[iLevel] = item + 1;
      p = Lower(iLevel + 1);
    }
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
};

TStorageLinks* LinksOf(TTableStorage& iStorage) { return dynamic_cast<TStorageLinks*>(&iStorage.Hooks()); }

template <class F>
void Guarded(TLinkList& iList, const TLink& iLink, F&& iWork) {
  try {
    iWork();
  } catch (const std::exception& e) {
    iList.AddError(iLink, e.what());
  } catch (...) {
    iList.AddError(iLink, "Unknown exception.");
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

// The derived record of the items takes a change and counts the source record in or out.
void SetSourceValue(TLink& iLink, std::span<const std::int32_t> iKey, const TStorageValues& iChange, int iMode) {
  TTableStorage& storage = iLink.Destination()->Storage();
  TStorageValues old;
  TStorageRecord record;
  const bool isNew = storage.SetRecord(iKey, {}, {}, false, &old, &record);
  const std::int64_t count = storage.DerivationCount(record) + iMode;
  const bool goes = iMode != 0 && count <= 0;
  TStorageLinks* links = LinksOf(storage);
  if (links) links->Removing = goes;
  AddChange(iLink, storage, record, iKey, iChange, isNew, &old);
  if (links) links->Removing = false;
  if (iMode == 0) return;
  if (goes)
    storage.DeleteRecord(iKey);
  else
    storage.SetDerivationCount(record, count);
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

}  // namespace

void PushThroughLink(TLinkList& iList, TLink& iLink, std::span<const std::int32_t> iSourceItems,
                     const TStorageValues& iChange, int iMode) {
  const auto& dims = iLink.Dimensions();
  for (std::size_t i = 0; i < dims.size(); ++i)
    if (dims[i].Kind == lkFixed && (!dims[i].Fixed || dims[i].Fixed->Number() != iSourceItems[i])) return;
  Guarded(iList, iLink, [&] {
    if (iLink.Derivation()) {
      const auto& sourceDims = iLink.SourceDimensions();
      const auto& destDims = iLink.DestinationDimensions();
      TShort<std::int32_t> key(destDims.size(), -1);
      for (std::size_t i = 0; i < dims.size(); ++i) {
        if (dims[i].Kind != lkDest) continue;
        const auto at = static_cast<std::size_t>(dims[i].Destination);
        key[at] = Convert(sourceDims[i], iSourceItems[i], destDims[at]);
      }
      // A source record whose items do not convert stays out of the derived table.
      if (std::find(key.begin(), key.end(), -1) != key.end()) return;
      SetSourceValue(iLink, key, iChange, iMode);
      return;
    }
    TTableStorage& storage = iLink.Destination()->Storage();
    TShort<TLevel> levels(static_cast<std::size_t>(storage.DimensionsCount()));
    if (!DestinationLevels(iLink, iSourceItems, levels)) return;
    TShort<std::int32_t> key(static_cast<std::size_t>(storage.DimensionsCount()));
    // The old values make the change that goes on; without links further on none is made.
    const bool passesOn = storage.Hooks().HasSourceLinks(storage);
    TWalk(storage, levels).Run([&](TStorageRecord iRecord, const std::int32_t* iKey) {
      std::copy_n(iKey, key.size(), key.begin());
      if (!passesOn) return AddChange(iLink, storage, iRecord, key, iChange, false, nullptr);
      const TStorageValues old = storage.Values(iRecord);
      AddChange(iLink, storage, iRecord, key, iChange, false, &old);
    });
  });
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
  for (TLink* link : Sources)
    if (link != iLink) PushThroughLink(List, *link, iItems, iDifference, mode);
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
  const std::vector<TLink*> sources = Sources;
  for (TLink* link : sources) {
    if (link->Derivation())
      Guarded(List, *link, [&] { link->Destination()->Storage().ClearTable(); });
    else
      ClearDestinationValue(List, *link);
  }
  Previous->Cleared(iStorage);
}

}  // namespace zelq::formulas
