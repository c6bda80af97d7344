#pragma once
// TTableStorage: the record store of one table, and the storing sequence every record
// that reaches a table passes, whatever command brought it: the record is stored by its
// fields' rules; a new record takes the values of the links that write into the table;
// the table's formula graph recomputes it; the change (new minus old doubles) goes on
// through the links that read from the table. Links and formula graphs are layers above:
// they join through TTableStorageHooks, which does nothing until they fill it.
//
// Also the structure changes of a table's fields and dimensions, with what they mean for
// the records and the hooks. Callers check names, indexes and the empty-table conditions
// first ("Table not empty.", "Link is active."): these operations report nothing.
//
// Owner and threads: the table owns it; all of it runs under the database's write lock the
// command holds (link propagation into other tables on the same thread, same command).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "zelq/tables/Storage.h"

namespace zelq::tables {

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
  // The formula graph recomputes one record.
  virtual void RunVisual(TTableStorage& iStorage, std::span<const std::int32_t> iItems, TStorageRecord iRecord,
                         bool iNew) {
    (void)iStorage, (void)iItems, (void)iRecord, (void)iNew;
  }
  // Whether any link reads from the table (the difference is built only then).
  virtual bool HasSourceLinks(const TTableStorage& iStorage) const {
    (void)iStorage;
    return false;
  }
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

private:
  void RunVisualOnEveryRecord();
  TTableStorageHooks* FHooks;
};

}  // namespace zelq::tables
