#pragma once
// TTableStorage: the record store of one table, and the storing sequence every record
// that reaches a table passes, whatever command brought it: the record is stored by its
// fields' rules; a new record takes the values of the links that write into the table;
// the table's formula graph recomputes it; the change (new minus old doubles) goes on
// through the links that read from the table. Links and formula graphs are layers above:
// links join through TTableStorageHooks, which does nothing until they fill it; the
// table's own formula graph is a TTableVisual that the store owns (none: nothing is
// computed, and the file keeps an empty graph).
//
// Also the structure changes of a table's fields and dimensions, with what they mean for
// the records and the hooks. Callers check names, indexes and the empty-table conditions
// first ("Table not empty.", "Link is active."): these operations report nothing.
//
// Owner and threads: the table owns it; all of it runs under the database's write lock the
// command holds (link propagation into other tables on the same thread, same command).
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zelq/tables/Storage.h"

namespace zelq::core {
class TCommand;
class TFileReader;
class TFileWriter;
}  // namespace zelq::core

namespace zelq::tables {

class TTable;
class TTableStorage;

// The field kinds that structure changes name to the formula graph.
enum TTableFieldKind { tfDimension, tfDouble, tfString };

// What links and the formula graph do in the storing sequence. iLink is the link through
// which a change came (nullptr for a command's own change); a hook passes nothing back
// through it.
class TTableStorageHooks {
public:
  virtual ~TTableStorageHooks() = default;
  // A new record: the links writing into the table fill their fields of it.
  virtual void PullDestinationLinks(TTableStorage& iStorage, const void* iLink, std::span<const std::int32_t> iItems,
                                    TStorageRecord iRecord) {
    (void)iStorage, (void)iLink, (void)iItems, (void)iRecord;
  }
  // How many links read from the table; the difference is built only when one does.
  virtual std::int32_t SourceLinksCount(const TTableStorage& iStorage) const {
    (void)iStorage;
    return 0;
  }
  bool HasSourceLinks(const TTableStorage& iStorage) const { return SourceLinksCount(iStorage) > 0; }
  // The change goes on: mode 1 for a new record, 0 for a changed one, -1 for a deleted one.
  virtual void PushSourceLinks(TTableStorage& iStorage, const void* iLink, std::span<const std::int32_t> iItems,
                               const TStorageValues& iDifference, int iMode) {
    (void)iStorage, (void)iLink, (void)iItems, (void)iDifference, (void)iMode;
  }
  // Structure changes the formula graph (and, for doubles, the links) follow.
  virtual void MoveField(TTableStorage& iStorage, TTableFieldKind iKind, std::int32_t iFrom, std::int32_t iTo) {
    (void)iStorage, (void)iKind, (void)iFrom, (void)iTo;
  }
  virtual void DeleteFields(TTableStorage& iStorage, TTableFieldKind iKind, std::span<const std::int32_t> iIndexes) {
    (void)iStorage, (void)iKind, (void)iIndexes;
  }
  // Whether a link writes into a double field of the table: such a field is the link's, and
  // a record command may not write it. oLink receives the link's name.
  virtual bool IsLinkedDouble(const TTableStorage& iStorage, std::int32_t iDouble, std::string& oLink) const {
    (void)iStorage, (void)iDouble, (void)oLink;
    return false;
  }
  // How many links write into the table, and whether one of them derives it.
  virtual std::int32_t DestinationLinksCount(const TTableStorage& iStorage) const {
    (void)iStorage;
    return 0;
  }
  bool HasDestinationLinks(const TTableStorage& iStorage) const { return DestinationLinksCount(iStorage) > 0; }
  virtual bool IsDerived(const TTableStorage& iStorage) const {
    (void)iStorage;
    return false;
  }
  // Every record went: what the links reading from the table carried goes too.
  virtual void Cleared(TTableStorage& iStorage) { (void)iStorage; }
};

class TStorageItemsFilter;
class TStorageFieldsFilter;

// A field-to-field copy of UPDATE RECORDS: field Index1 (a text field when String1) takes
// the value of field Index2 (a text field when String2).
struct TStorageCopy {
  bool String1 = false;
  bool String2 = false;
  std::int32_t Index1 = 0;
  std::int32_t Index2 = 0;
};

// What a record command writes into each record it reaches, applied in this order: VALUE
// doubles, VALUE texts, FACTOR, DISTRIBUTION, TARGET, COPY. With Add a value is added (a
// text appended), a factor grows the field by itself times the factor, a distribution's
// share or a target's scaling is added.
struct TRecordChanges {
  std::vector<TStorageDouble> Doubles;
  std::vector<TStorageString> Strings;
  std::vector<TStorageDouble> Factors;
  std::vector<TStorageDouble> Distributions;
  std::vector<TStorageDouble> Targets;
  std::vector<TStorageCopy> Copies;
  bool Add = false;
};

// The formula graph a record command brings in its VISUAL lines: it recomputes every record
// the command writes, after the values and before the storing sequence's steps.
class TRecordVisual {
public:
  virtual ~TRecordVisual() = default;
  virtual void Run(TTableStorage& iStorage, std::span<const std::int32_t> iItems, TStorageRecord iRecord) = 0;
};

// One record taken out of a table: its items and its values.
struct TTakenRecord {
  std::vector<std::int32_t> Items;
  TStorageValues Values;
};

inline constexpr std::int32_t kFixedNothing = -2;

// The records a command reaches: those the items filter passes (a level with a fixed item
// passes that item alone, where a command narrowed it) and, where there is one, the fields
// filter.
struct TRecordSelection {
  TStorageItemsFilter& Items;
  const TStorageFieldsFilter* Fields = nullptr;
  // Per level the one item number it passes, -1 where the items filter decides, or
  // kFixedNothing where it passes none.
  std::vector<std::int32_t> Fixed;
  // The items filter had its subtable and permissions put in already.
  bool Prepared = false;
};

// The table's own formula graph (the formulas layer builds it). Run recomputes one record
// in place; the structure changes keep its field references pointing at the same fields.
class TTableVisual {
public:
  virtual ~TTableVisual() = default;
  virtual bool HasGroups() const = 0;
  // Reads the visual text of the request; false after the parser's error.
  virtual bool Parse(core::TCommand& iCommand) = 0;
  virtual void Run(TTableStorage& iStorage, std::span<const std::int32_t> iItems, TStorageRecord iRecord,
                   bool iNew) = 0;
  // Whether records may be recomputed on several threads at once (nothing carried from
  // one record to the next), each thread with a copy of its own.
  virtual bool RunsInParallel() const = 0;
  virtual std::unique_ptr<TTableVisual> CloneForThread() const = 0;
  virtual void MoveField(TTableFieldKind iKind, std::int32_t iOld, std::int32_t iNew) = 0;
  virtual void DeleteFields(TTableFieldKind iKind, std::span<const std::int32_t> iIndexes) = 0;
  // Whether a group computes the double or string field of that name.
  virtual bool ComputesField(std::string_view iName) const = 0;
  // The "Visual" section of the storage file. LoadFile reads it for the store iLoaded
  // (whose definitions bound the references) and throws core::TValueFileError on what it
  // cannot accept: an unknown item kind, a group that does not link, a reference outside.
  virtual std::int32_t FileVersion() const = 0;
  virtual void SaveFile(core::TFileWriter& iWriter) const = 0;
  virtual void LoadFile(core::TFileReader& iReader, std::int32_t iVersion, const TStorage& iLoaded) = 0;
  // SHOW TABLE VISUAL.
  virtual void ShowVisual(core::TCommand& iCommand) const = 0;
};

class TTableStorage : public TStorage {
public:
  explicit TTableStorage(TTableStorageHooks* iHooks = nullptr);

  TTableStorageHooks& Hooks() const { return *FHooks; }
  // nullptr restores the hooks that do nothing.
  void SetHooks(TTableStorageHooks* iHooks);
  // Whether hooks of a layer above are set (bulk writers skip the sequence's calls without).
  bool HasHooks() const;

  // Stores one record through the whole sequence; true when it is new.
  bool SetTableRecord(std::span<const std::int32_t> iItems, std::span<const TStorageDouble> iDoubles,
                      std::span<const TStorageString> iStrings, bool iAdd = false, const void* iLink = nullptr);
  // The steps after a record changed (iOld: its values before; nullptr when unknown).
  void AfterSetTableRecord(const void* iLink, std::span<const std::int32_t> iItems, const TStorageValues* iOld,
                           TStorageRecord iRecord, bool iNew);

  void CreateDoubles(const std::vector<std::string>& iNames);
  void CreateStrings(const std::vector<std::string>& iNames);
  void EditDouble(std::int32_t iIndex, std::string iName) { RenameDouble(iIndex, std::move(iName)); }
  void EditString(std::int32_t iIndex, std::string iName) { RenameString(iIndex, std::move(iName)); }
  // One place up (towards index 0) or down; nothing at either end. Dimensions move only
  // in an empty table. False when nothing moved.
  bool MoveTableDimension(bool iUp, std::int32_t iOld);
  bool MoveTableDouble(bool iUp, std::int32_t iOld);
  bool MoveTableString(bool iUp, std::int32_t iOld);
  // Dimensions go only from an empty table.
  void DeleteTableDimensions(std::span<const std::int32_t> iDimensions);
  // Indexes ascending; every record is recomputed by the formula graph afterwards.
  void DeleteTableDoubles(std::span<const std::int32_t> iIndexes);
  void DeleteTableStrings(std::span<const std::int32_t> iIndexes);
  // A new formula graph took its place: every record runs the steps after a change.
  void InitVisual();
  // The table's formula graph (null: none).
  TTableVisual* Visual() const { return FVisual.get(); }
  void SetVisual(std::unique_ptr<TTableVisual> iVisual) { FVisual = std::move(iVisual); }
  // SET TABLE VISUAL: a fresh graph parses the request; only then it replaces the old one,
  // every record is recomputed and "OK" written. False (old graph kept) after the error.
  bool LoadVisual(core::TCommand& iCommand, std::unique_ptr<TTableVisual> iFresh);
  // SHOW TABLE VISUAL (an empty graph without one).
  void ShowVisual(core::TCommand& iCommand) const;

  // ---- record commands over a selection (RecordChanges.cpp) ----
  // Each prepares the items filter (subtable, permissions) and walks the selected records
  // once in key order; every record written goes through the storing sequence. A filter
  // that is not valid reaches nothing.
  // iLevels: per level the item numbers to create, ascending; every combination of them
  // is found or created and written (a target scales by the sum over the records that
  // iSelection passes). oNew: how many were created. Returns the records written.
  std::int64_t CreateRecords(const std::vector<std::vector<std::int32_t>>& iLevels, TRecordSelection& iSelection,
                             const TRecordChanges& iChanges, TRecordVisual* iVisual, std::int64_t& oNew);
  std::int64_t UpdateRecords(TRecordSelection& iSelection, const TRecordChanges& iChanges, TRecordVisual* iVisual);
  // Removes the selected records, passing their negated values to the links reading from
  // the table; with iKeepDerived a record a derivation link made stays. oTaken, when given,
  // receives a copy of every removed record (its values before the negation).
  std::int64_t DeleteRecords(TRecordSelection& iSelection, bool iKeepDerived, std::vector<TTakenRecord>* oTaken);
  using TStorage::DeleteRecords;
  // Recomputes the selected records and passes each one whole to the links reading from
  // the table.
  std::int64_t RefreshRecords(TRecordSelection& iSelection);
  // Removes every record, then what the links reading from the table carried. Returns how
  // many records there were.
  std::int64_t ClearTable();
  // Removes the records that hold one of the items (ascending numbers) at a level, but a
  // record a derivation still feeds; the links reading from the table lose their values.
  std::int64_t DeleteItems(std::int32_t iLevel, std::span<const std::int32_t> iNumbers);
  // Removes the records for which iGoes(chunk, offset) holds; the links reading from the
  // table take each one out as a deletion (its negated values, mode -1).
  template <class F>
  std::int64_t DeleteTableRecords(F&& iGoes);

private:
  void RunVisualOnEveryRecord();
  void RunVisualInParallel();
  // A graph writes straight into the chunks: the change is counted here (once for a run
  // over every record, whose chunks the threads share), so that a Lookup of the table later
  // in the same command sees what the record got.
  void RunVisual(std::span<const std::int32_t> iItems, TStorageRecord iRecord, bool iNew) {
    if (!FVisual) return;
    FVisual->Run(*this, iItems, iRecord, iNew);
    Changed();
  }
  // The command's own formula graph recomputes a record it writes.
  void RunRecordVisual(TRecordVisual* iVisual, std::span<const std::int32_t> iItems, TStorageRecord iRecord) {
    if (!iVisual) return;
    iVisual->Run(*this, iItems, iRecord);
    Changed();
  }
  TTableStorageHooks* FHooks;
  std::unique_ptr<TTableVisual> FVisual;
};

template <class F>
std::int64_t TTableStorage::DeleteTableRecords(F&& iGoes) {
  if (!FHooks->HasSourceLinks(*this)) return DeleteRecords(iGoes);
  const std::size_t width = Dimensions().size();
  std::vector<std::pair<std::vector<std::int32_t>, TStorageValues>> taken;
  for (std::int32_t c = 0; c < ChunksCount(); ++c)
    for (std::int32_t i = 0; i < Chunk(c).Count; ++i)
      if (iGoes(Chunk(c), i)) {
        const std::int32_t* k = Chunk(c).Key(i, width);
        taken.emplace_back(std::vector<std::int32_t>(k, k + width), Values(TStorageRecord{c, i}));
      }
  const std::int64_t removed = DeleteRecords(iGoes);
  for (auto& [items, values] : taken) {
    for (double& d : values.Doubles) d = -d;
    FHooks->PushSourceLinks(*this, nullptr, items, values, -1);
  }
  return removed;
}

}  // namespace zelq::tables
