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
// Makes the empty formula graph of a table (given to the table list at registration).
using TTableVisualFactory = std::function<std::unique_ptr<TTableVisual>(TTable& iTable)>;

class TTableStorage : public TStorage {
public:
  explicit TTableStorage(TTableStorageHooks* iHooks = nullptr);

  TTableStorageHooks& Hooks() const { return *FHooks; }
  // nullptr restores the hooks that do nothing.
  void SetHooks(TTableStorageHooks* iHooks);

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

private:
  void RunVisualOnEveryRecord();
  void RunVisualInParallel();
  void RunVisual(std::span<const std::int32_t> iItems, TStorageRecord iRecord, bool iNew) {
    if (FVisual) FVisual->Run(*this, iItems, iRecord, iNew);
  }
  TTableStorageHooks* FHooks;
  std::unique_ptr<TTableVisual> FVisual;
};

}  // namespace zelq::tables
