// The record commands of a table's store that write over a selection: create, update,
// delete (also taking the records out for a move) and refresh. Each is one pass over the
// records in key order; the level tests of the items filter are made once per distinct key
// prefix, as a walk down a trie would, and every written record goes through the storing
// sequence so that links and the table's formula graph see it.
#include <algorithm>

#include "zelq/core/ValueText.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/tables/FieldsFilter.h"
#include "zelq/tables/ItemsFilter.h"
#include "zelq/tables/TableStorage.h"

namespace zelq::tables {

namespace {

// Whether a record is selected: its items level by level, then the fields filter.
class TSelectionCheck {
public:
  // Has to be built after Prepare, because the emptiness of the lists and the Nothing state are
  // read here once and kept.
  TSelectionCheck(const TStorage& iStorage, TRecordSelection& iSelection, bool iFields)
      : FSelection(iSelection), FWidth(iStorage.Dimensions().size()) {
    FFields = iFields && iSelection.Fields && iSelection.Fields->Count() > 0 ? iSelection.Fields : nullptr;
    // Levels the caller did not fix get -1, which hands them to their filter list.
    FSelection.Fixed.resize(FWidth, -1);
    FNothing = iSelection.Items.SelectsNothing();
    // With no fields filter, no fixed item and empty lists, Pass can accept a record without
    // looking at its key.
    FAll = !FFields;
    for (std::size_t l = 0; l < FWidth; ++l)
      if (FSelection.Fixed[l] != -1 || !iSelection.Items.List(static_cast<std::int32_t>(l)).Empty()) FAll = false;
    FLastItem.assign(FWidth, -1);
    FLastPass.assign(FWidth, 0);
    FNames.assign(FWidth, nullptr);
    FItems.assign(FWidth, nullptr);
  }
  bool Nothing() const { return FNothing; }
  // Expects the records in key order for the saving to work. For the keys (1,5), (1,6), (2,6) the
  // first call tests both levels, the second just level 1, and the third both again, provided
  // level 0 passes.
  bool Pass(const TStorageChunk& iChunk, std::int32_t iOffset) {
    if (FAll) return true;
    const std::int32_t* key = iChunk.Key(iOffset, FWidth);
    for (std::size_t l = 0; l < FWidth; ++l) {
      if (key[l] != FLastItem[l]) {
        // A new item at this level makes the results kept for the deeper levels stale, as they
        // belong to the old prefix.
        for (std::size_t k = l; k < FWidth; ++k) FLastItem[k] = -1;
        FLastItem[l] = key[l];
        const std::int32_t fixed = FSelection.Fixed[l];
        const TFilterList& list = FSelection.Items.List(static_cast<std::int32_t>(l));
        FLastPass[l] = fixed == -1 ? list.CheckNumber(key[l]) : fixed == key[l];
        // The item is looked up just when a dimension condition will need its name, and then once
        // per change of the key rather than once per record.
        FItems[l] = FFields && FFields->HasDimensionConditions() && list.Dimension()
                        ? list.Dimension()->Items().FindItemNumber(key[l])
                        : nullptr;
      }
      // Levels below a failed one stay at -1. The next record with the same item here fails at
      // once on the kept result.
      if (!FLastPass[l]) return false;
    }
    if (!FFields) return true;
    static const std::string kEmpty;
    // CheckFields dereferences the name of a level it has a condition on, so a level without an
    // item gets an empty text instead of null.
    for (std::size_t l = 0; l < FWidth; ++l) FNames[l] = FItems[l] ? &FItems[l]->Name() : &kEmpty;
    return FFields->CheckFields(FNames, iChunk, iOffset);
  }

private:
  TRecordSelection& FSelection;
  const TStorageFieldsFilter* FFields = nullptr;
  std::size_t FWidth;
  bool FNothing = false;
  bool FAll = false;
  std::vector<std::int32_t> FLastItem;
  std::vector<char> FLastPass;
  std::vector<const std::string*> FNames;
  std::vector<const dimensions::TItem*> FItems;
};

// Puts the subtable and the permissions into the items filter once; false when the filter
// is not valid (it reaches nothing).
bool Prepare(TRecordSelection& iSelection) {
  if (!iSelection.Items.Valid()) return false;
  // Preparing twice would intersect lists that Optimize may already have inverted, so the flag
  // travels with the selection.
  if (!iSelection.Prepared) iSelection.Items.LoadAndOptimize();
  iSelection.Prepared = true;
  return true;
}

// Copies a record's values into reused vectors (no allocation once they are sized).
void CopyValues(const TStorage& iStorage, TStorageRecord iRecord, TStorageValues& oValues) {
  const TStorageChunk& chunk = iStorage.Chunk(iRecord.Chunk);
  oValues.Doubles.resize(chunk.Doubles.size());
  oValues.Strings.resize(chunk.Strings.size());
  for (std::size_t f = 0; f < chunk.Doubles.size(); ++f) oValues.Doubles[f] = chunk.Doubles[f][iRecord.Offset];
  for (std::size_t f = 0; f < chunk.Strings.size(); ++f) oValues.Strings[f] = chunk.Strings[f][iRecord.Offset];
}

// The share of each DISTRIBUTION and the scaling of each TARGET, from the count and the sum
// of their fields over the records the items filter passes (iCreate: the number of
// combinations being created shares a distribution instead of the count).
struct TSpread {
  // Both vectors run parallel to the Distributions and Targets of the changes and are read by the
  // same index in ApplyChanges.
  std::vector<double> Distributions;
  std::vector<double> Targets;
};

// Must run before the first record is written, since the sums have to be those of the old values.
// A distribution of 100 over 4 records gives 25 each; a target of 300 over a sum of 150 gives the
// factor 2.
TSpread LoadSpread(const TStorage& iStorage, TRecordSelection* iSelection, const TRecordChanges& iChanges,
                   const std::int64_t* iCreate) {
  TSpread spread;
  const std::size_t nd = iChanges.Distributions.size(), nt = iChanges.Targets.size();
  if (nd + nt == 0) return spread;
  std::int64_t count = 0;
  std::vector<double> sums(nd + nt, 0.0);
  if (iSelection && iSelection->Items.Valid()) {
    // The fields filter is left out on purpose of the count: passing false makes the shares depend
    // on the items alone.
    TSelectionCheck check(iStorage, *iSelection, false);
    if (!check.Nothing()) {
      for (std::int32_t c = 0; c < iStorage.ChunksCount(); ++c) {
        const TStorageChunk& chunk = iStorage.Chunk(c);
        for (std::int32_t i = 0; i < chunk.Count; ++i) {
          if (!check.Pass(chunk, i)) continue;
          ++count;
          for (std::size_t s = 0; s < nd; ++s) sums[s] += chunk.Doubles[iChanges.Distributions[s].Index][i];
          for (std::size_t s = 0; s < nt; ++s) sums[nd + s] += chunk.Doubles[iChanges.Targets[s].Index][i];
        }
      }
    }
  }
  const std::int64_t shares = iCreate ? *iCreate : count;
  // A count or a sum of zero yields 0 instead of a division by zero.
  for (const auto& d : iChanges.Distributions)
    spread.Distributions.push_back(shares == 0 ? 0.0 : d.Value / static_cast<double>(shares));
  for (std::size_t s = 0; s < nt; ++s)
    spread.Targets.push_back(sums[nd + s] == 0.0 ? 0.0 : iChanges.Targets[s].Value / sums[nd + s]);
  return spread;
}

// The groups run in a fixed order and each reads what the earlier ones stored. For one field
// holding 5, a value of 10 and a factor of 2 give 20; with Add the field goes to 15 and then to 15
// + 30 = 45.
void ApplyChanges(TStorage& iStorage, TStorageRecord iRecord, const TRecordChanges& iChanges, const TSpread& iSpread) {
  const bool add = iChanges.Add;
  for (const auto& p : iChanges.Doubles)
    iStorage.SetDoubleValue(iRecord, p.Index, add ? iStorage.DoubleValue(iRecord, p.Index) + p.Value : p.Value);
  for (const auto& p : iChanges.Strings)
    iStorage.SetStringValue(iRecord, p.Index, add ? iStorage.StringValue(iRecord, p.Index) + p.Value : p.Value);
  for (const auto& p : iChanges.Factors) {
    const double old = iStorage.DoubleValue(iRecord, p.Index);
    iStorage.SetDoubleValue(iRecord, p.Index, add ? old + old * p.Value : old * p.Value);
  }
  for (std::size_t s = 0; s < iChanges.Distributions.size(); ++s) {
    const std::int32_t f = iChanges.Distributions[s].Index;
    const double share = iSpread.Distributions[s];
    iStorage.SetDoubleValue(iRecord, f, add ? iStorage.DoubleValue(iRecord, f) + share : share);
  }
  for (std::size_t s = 0; s < iChanges.Targets.size(); ++s) {
    const std::int32_t f = iChanges.Targets[s].Index;
    const double old = iStorage.DoubleValue(iRecord, f), scale = iSpread.Targets[s];
    // With Add the target is put on top of the old sum: 150 with a target of 300 has the factor 2,
    // and old + old * 2 brings the sum to 450.
    iStorage.SetDoubleValue(iRecord, f, add ? old + old * scale : old * scale);
  }
  // Copies come last and so carry the changed values; Add has no effect on them.
  for (const auto& c : iChanges.Copies) {
    if (!c.String1) {
      double value = 0.0;
      if (c.String2) {
        // Text that is no number is copied as 0.
        if (!core::TryTextToFloat(iStorage.StringValue(iRecord, c.Index2), value)) value = 0.0;
      } else {
        value = iStorage.DoubleValue(iRecord, c.Index2);
      }
      iStorage.SetDoubleValue(iRecord, c.Index1, value);
    } else {
      iStorage.SetStringValue(iRecord, c.Index1,
                              c.String2 ? iStorage.StringValue(iRecord, c.Index2)
                                        : core::FloatToText(iStorage.DoubleValue(iRecord, c.Index2)));
    }
  }
}

// The span copies nothing, so it must not be kept across a change that moves or removes the
// record.
std::span<const std::int32_t> KeyOf(const TStorage& iStorage, TStorageRecord iRecord) {
  return {iStorage.Key(iRecord), iStorage.Dimensions().size()};
}

}  // namespace

// Writes one record for each combination of the levels' items and returns how many were written;
// oNew counts those that did not exist before.
std::int64_t TTableStorage::CreateRecords(const std::vector<std::vector<std::int32_t>>& iLevels,
                                          TRecordSelection& iSelection, const TRecordChanges& iChanges,
                                          TRecordVisual* iVisual, std::int64_t& oNew) {
  oNew = 0;
  const std::size_t width = Dimensions().size();
  if (width == 0 || iLevels.size() != width) return 0;
  std::int64_t combinations = 1;
  for (const auto& level : iLevels) {
    // An empty level allows no combination, and the loop below would read past its end.
    if (level.empty()) return 0;
    combinations *= static_cast<std::int64_t>(level.size());
  }
  Prepare(iSelection);
  // Distributions are shared over the combinations: levels of 2 and 3 items split a value into 6
  // parts. Targets still scale by the sum of the records present before the creation.
  const TSpread spread = LoadSpread(*this, &iSelection, iChanges, &combinations);
  const bool links = FHooks->HasSourceLinks(*this);
  TStorageValues old;
  std::vector<std::size_t> at(width, 0);
  std::vector<std::int32_t> key(width);
  std::int64_t written = 0;
  // Every combination in key order: the last level turns fastest.
  for (;;) {
    for (std::size_t l = 0; l < width; ++l) key[l] = iLevels[l][at[l]];
    TStorageRecord record;
    const bool isNew = SetRecord(key, {}, {}, false, nullptr, &record);
    // The old values have to be saved before ApplyChanges overwrites them, and are needed just for
    // source links.
    if (links) CopyValues(*this, record, old);
    ApplyChanges(*this, record, iChanges, spread);
    RunRecordVisual(iVisual, key, record);
    AfterSetTableRecord(nullptr, key, links ? &old : nullptr, record, isNew);
    if (isNew) ++oNew;
    ++written;
    // Counts like an odometer: {1, 2} and {5, 6} give (1,5), (1,6), (2,5), (2,6). A level that
    // reaches its end goes back to 0 and carries to the one before; a carry out of the first level
    // leaves l at 0 and ends the loop.
    std::size_t l = width;
    while (l > 0 && ++at[l - 1] == iLevels[l - 1].size()) at[--l] = 0;
    if (l == 0) break;
  }
  return written;
}

// Tests each record just before writing it, so its own change cannot affect whether it was
// selected. Returns the number of records written.
std::int64_t TTableStorage::UpdateRecords(TRecordSelection& iSelection, const TRecordChanges& iChanges,
                                          TRecordVisual* iVisual) {
  if (!Prepare(iSelection)) return 0;
  const TSpread spread = LoadSpread(*this, &iSelection, iChanges, nullptr);
  TSelectionCheck check(*this, iSelection, true);
  if (check.Nothing()) return 0;
  const bool links = FHooks->HasSourceLinks(*this);
  TStorageValues old;
  std::int64_t written = 0;
  for (std::int32_t c = 0; c < ChunksCount(); ++c) {
    for (std::int32_t i = 0; i < Chunk(c).Count; ++i) {
      if (!check.Pass(Chunk(c), i)) continue;
      const TStorageRecord record{c, i};
      if (links) CopyValues(*this, record, old);
      ApplyChanges(*this, record, iChanges, spread);
      const auto key = KeyOf(*this, record);
      RunRecordVisual(iVisual, key, record);
      // The storing sequence follows the changes and the visual, with the old values passed along
      // when links need them.
      AfterSetTableRecord(nullptr, key, links ? &old : nullptr, record, false);
      ++written;
    }
  }
  return written;
}

// Returns the number of records removed. With iKeepDerived, records whose derivation is above 0
// stay in the store; with oTaken the removed ones are appended to the caller's list.
std::int64_t TTableStorage::DeleteRecords(TRecordSelection& iSelection, bool iKeepDerived,
                                          std::vector<TTakenRecord>* oTaken) {
  if (!Prepare(iSelection)) return 0;
  TSelectionCheck check(*this, iSelection, true);
  if (check.Nothing()) return 0;
  const bool links = FHooks->HasSourceLinks(*this);
  const std::size_t width = Dimensions().size();
  // First the records are marked and copied where needed, then removed in one pass; the
  // links learn of each removal once the store is whole again.
  std::vector<std::vector<char>> marks(static_cast<std::size_t>(ChunksCount()));
  std::vector<TTakenRecord> removed;
  std::vector<TTakenRecord>& taken = oTaken ? *oTaken : removed;
  // The caller's list may already hold records, so the links below start at the first one added
  // here.
  const std::size_t first = taken.size();
  std::int64_t count = 0;
  for (std::int32_t c = 0; c < ChunksCount(); ++c) {
    const TStorageChunk& chunk = Chunk(c);
    marks[c].assign(static_cast<std::size_t>(chunk.Count), 0);
    for (std::int32_t i = 0; i < chunk.Count; ++i) {
      if (iKeepDerived && chunk.Derivation(i) > 0) continue;
      if (!check.Pass(chunk, i)) continue;
      marks[c][i] = 1;
      ++count;
      // Key and values are copied now, as they can no longer be read from the store after the
      // removal.
      if (oTaken || links) {
        TTakenRecord record;
        const std::int32_t* key = chunk.Key(i, width);
        record.Items.assign(key, key + width);
        CopyValues(*this, TStorageRecord{c, i}, record.Values);
        taken.push_back(std::move(record));
      }
    }
  }
  if (count == 0) return 0;
  // The marks refer to chunk index and offset, so nothing may move a record between the marking
  // and this pass. The callback receives a chunk without its index and counts c up when the
  // address changes; last starts as null, which keeps c at 0 for the first chunk.
  TStorage::DeleteRecords([&, c = std::int32_t(0), last = static_cast<const TStorageChunk*>(nullptr)](
                              const TStorageChunk& iChunk, std::int32_t iOffset) mutable {
    // The chunks are visited in order, each from its first record.
    if (&iChunk != last) {
      if (last) ++c;
      last = &iChunk;
    }
    return marks[c][iOffset] != 0;
  });
  if (links) {
    TStorageValues negated;
    for (std::size_t r = first; r < taken.size(); ++r) {
      // Works on a copy, because the taken records go back to the caller with their own values.
      negated = taken[r].Values;
      // The links get the negative of what the record held: a removed 40 is pushed as -40. Strings
      // are passed on unchanged.
      for (double& d : negated.Doubles) d = -d;
      FHooks->PushSourceLinks(*this, nullptr, taken[r].Items, negated, -1);
    }
  }
  return count;
}

// Runs the visual again for the selected records without applying changes, and returns how many
// there were.
std::int64_t TTableStorage::RefreshRecords(TRecordSelection& iSelection) {
  if (!Prepare(iSelection)) return 0;
  TSelectionCheck check(*this, iSelection, true);
  if (check.Nothing()) return 0;
  const bool links = FHooks->HasSourceLinks(*this);
  std::int64_t count = 0;
  for (std::int32_t c = 0; c < ChunksCount(); ++c) {
    for (std::int32_t i = 0; i < Chunk(c).Count; ++i) {
      if (!check.Pass(Chunk(c), i)) continue;
      const TStorageRecord record{c, i};
      const auto key = KeyOf(*this, record);
      RunVisual(key, record, false);
      // The values are read after RunVisual, so the links get the record as it stands then.
      if (links) FHooks->PushSourceLinks(*this, nullptr, key, Values(record), 0);
      ++count;
    }
  }
  return count;
}

}  // namespace zelq::tables
