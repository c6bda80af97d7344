#pragma once
// TTable: one table of a database. It owns its record store (TTableStorage: dimensions,
// double and string fields, records), its subtables and the role and user permissions on
// it, checks the permissions of every table command, reads and writes "Tables/<number>.qdat"
// (captions, permissions) with its storage and subtable files, and carries the
// command-level operations of the structure, record and query commands. The table list
// (TableList.h) finds the table, runs the entry checks and calls one of them.
//
// Every operation reads the request's lines in order; the first failing line ends the
// command with its error and (but for SET RECORDS) nothing has changed. Parameter names
// arrive upper-cased from the command check, so a name is never ignored for its case.
//
// Owner and threads: the table list owns it; used under the database's lock, for reading
// or writing as the command declares. LoadFile / SaveFile of different tables may run at
// once and touch only their own table.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "zelq/access/PermissionList.h"
#include "zelq/core/Identifier.h"
#include "zelq/core/ReplyWriter.h"
#include "zelq/tables/StorageFile.h"
#include "zelq/tables/Subtable.h"
#include "zelq/tables/TableStorage.h"

namespace zelq::core {
class TCommand;
class TDatabase;
class TDatabaseSave;
}  // namespace zelq::core
namespace zelq::dimensions {
class TDimension;
class TDimensionList;
}  // namespace zelq::dimensions

namespace zelq::tables {

class TStorageItemsFilter;
class TStorageFieldsFilter;
class TStorageSelect;
struct TQueryVisual;

class TTable : public core::TIdentifier {
public:
  explicit TTable(core::TDatabase& iDatabase);
  ~TTable() override;

  core::TDatabase& Database() const { return FDatabase; }
  dimensions::TDimensionList& DimensionList() const;
  TTableStorage& Storage() { return FStorage; }
  const TTableStorage& Storage() const { return FStorage; }
  TSubtableList& Subtables() { return FSubtables; }
  const TSubtableList& Subtables() const { return FSubtables; }
  access::TRolePermissionList& RolePermissions() { return FRolePermissions; }
  access::TUserPermissionList& UserPermissions() { return FUserPermissions; }
  // The store's dimensions as objects, in store order.
  std::vector<dimensions::TDimension*> Dimensions() const;
  bool HasDateDimension() const;
  bool HasTimeDimension() const;

  std::string PermissionString(core::TCommand& iCommand) const;
  bool CheckRead(core::TCommand& iCommand) const;
  // What CheckRead asks, without a word: whether the command's user may read the table.
  bool MayRead(core::TCommand& iCommand) const;
  bool CheckWrite(core::TCommand& iCommand) const;
  // True, after "Derivation is aktive.", when a derivation link feeds the table.
  bool CheckDerivation(core::TCommand& iCommand) const;
  // Whether a link reads from the table or writes into it.
  bool HasLinks() const {
    return FStorage.Hooks().HasSourceLinks(FStorage) || FStorage.Hooks().HasDestinationLinks(FStorage);
  }
  // False, after "Link is active." with Double= and Link=, when a link writes one of the
  // doubles.
  bool CheckDestinationLinks(core::TCommand& iCommand, std::span<const TStorageDouble> iDoubles) const;
  std::int64_t Clear();
  // Removes the records whose doubles are all 0.0 and whose texts are all empty.
  std::int64_t Clean();

  // The records of SHOW TABLE and SHOW TABLES: one table a record.
  static core::TRecordWriter TableRecords(core::TCommand& iCommand);
  void WriteTableValues(core::TCommand& iCommand, core::TRecordWriter& ioRecords) const;
  void ShowTable(core::TCommand& iCommand) const;
  void ShowTableFields(core::TCommand& iCommand) const;
  void ShowTableStructure(core::TCommand& iCommand) const;

  // ---- structure ----
  void CreateDimensions(core::TCommand& iCommand);
  void CreateDoubles(core::TCommand& iCommand) { CreateFields(iCommand, false); }
  void CreateStrings(core::TCommand& iCommand) { CreateFields(iCommand, true); }
  void DeleteDimensions(core::TCommand& iCommand);
  void DeleteDoubles(core::TCommand& iCommand) { DeleteFields(iCommand, false); }
  void DeleteStrings(core::TCommand& iCommand) { DeleteFields(iCommand, true); }
  void EditDouble(core::TCommand& iCommand) { EditField(iCommand, false); }
  void EditString(core::TCommand& iCommand) { EditField(iCommand, true); }
  void MoveDimension(core::TCommand& iCommand);
  void MoveDouble(core::TCommand& iCommand) { MoveField(iCommand, false); }
  void MoveString(core::TCommand& iCommand) { MoveField(iCommand, true); }

  // ---- records ----
  void SetRecord(core::TCommand& iCommand);
  void SetRecords(core::TCommand& iCommand);
  void ShowRecords(core::TCommand& iCommand);
  // Over a selection (TableRecordCommands.cpp).
  void CreateRecords(core::TCommand& iCommand);
  void UpdateRecords(core::TCommand& iCommand);
  void SetTreeRecords(core::TCommand& iCommand);
  void DeleteRecords(core::TCommand& iCommand);
  void RefreshRecords(core::TCommand& iCommand);
  // Takes the selected records out and stores them again under other items; a failure
  // half way puts back what was taken out and not yet stored.
  void ChangeRecords(core::TCommand& iCommand);
  // SET TABLE VISUAL: the request's formula graph replaces the table's ("Not implemented."
  // while no layer builds formula graphs).
  void SetVisual(core::TCommand& iCommand);

  // ---- import and export (TableImport.cpp, TableExport.cpp) ----
  void ImportTable(core::TCommand& iCommand);
  void ExportTable(core::TCommand& iCommand) const;
  // ---- tree queries (TableTreeQueries.cpp) ----
  void ShowTableTree(core::TCommand& iCommand);
  void ConsolidateTree(core::TCommand& iCommand);

  // ---- queries (TableQueries.cpp) ----
  void ConsolidateRecords(core::TCommand& iCommand);
  void ShowTableItems(core::TCommand& iCommand);
  void ShowDimensionRecords(core::TCommand& iCommand);

  // ---- files ----
  bool LoadFile(core::TCommand& iCommand);
  bool SaveFile(core::TCommand& iCommand, core::TDatabaseSave& iSave) const;

  // FILTER…, FILTERFIELD (when ioFields is given) and SUBTABLE lines; oHandled tells
  // whether the line was one of them, oSubtable (when given) receives the subtable named.
  // False after writing the error.
  bool ReadSelectionLine(core::TCommand& iCommand, TStorageItemsFilter& ioItems, TStorageFieldsFilter* ioFields,
                         const std::string& iName, const std::string& iValue, bool& oHandled,
                         const TSubtable** oSubtable = nullptr) const;

private:
  // The dimensions DIMENSION names, where the table's dimensions may change (it holds no
  // records and no link uses it); false after writing the error.
  bool DimensionsToChange(core::TCommand& iCommand, core::TIdentifierArray& oNamed) const;
  void CreateFields(core::TCommand& iCommand, bool iStrings);
  void DeleteFields(core::TCommand& iCommand, bool iStrings);
  void EditField(core::TCommand& iCommand, bool iStrings);
  void MoveField(core::TCommand& iCommand, bool iStrings);
  std::unique_ptr<TTableVisual> NewVisual();
  static TStorageVisualFile VisualFile(TTableVisual* iVisual);
  // Whether a name is a dimension or a field of the table (trimmed, any case).
  bool IsFieldName(std::string_view iName) const;
  // The query's visual lines parsed over its output columns by the formula layer; false
  // after the parser's error ("Not implemented." without a formula layer).
  bool ParseQueryVisual(core::TCommand& iCommand, const TStorageSelect& iSelect, TQueryVisual& ioVisual) const;

  core::TDatabase& FDatabase;
  access::TRolePermissionList FRolePermissions;
  TTableStorage FStorage;
  TSubtableList FSubtables;
  access::TUserPermissionList FUserPermissions;
};

// The database's dimension list (it always has one where tables exist).
dimensions::TDimensionList& DimensionListOf(core::TDatabase& iDatabase);

}  // namespace zelq::tables
