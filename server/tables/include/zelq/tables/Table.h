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
#include <string>
#include <vector>

#include "zelq/core/Identifier.h"
#include "zelq/core/ReplyWriter.h"
#include "zelq/runtime/PermissionList.h"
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
  runtime::TRolePermissionList& RolePermissions() { return FRolePermissions; }
  runtime::TUserPermissionList& UserPermissions() { return FUserPermissions; }
  // The store's dimensions as objects, in store order.
  std::vector<dimensions::TDimension*> Dimensions() const;
  bool HasDateDimension() const;
  bool HasTimeDimension() const;

  std::string PermissionString(core::TCommand& iCommand) const;
  bool CheckRead(core::TCommand& iCommand) const;
  bool CheckWrite(core::TCommand& iCommand) const;
  // Derivation links belong to the link layer: until it exists none feeds a table.
  bool CheckDerivation(core::TCommand& iCommand) const {
    (void)iCommand;
    return false;
  }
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

private:
  void CreateFields(core::TCommand& iCommand, bool iStrings);
  void DeleteFields(core::TCommand& iCommand, bool iStrings);
  void EditField(core::TCommand& iCommand, bool iStrings);
  void MoveField(core::TCommand& iCommand, bool iStrings);
  // FILTER…, FILTERFIELD (when ioFields is given) and SUBTABLE lines; oHandled tells
  // whether the line was one of them. False after writing the error.
  bool ReadSelectionLine(core::TCommand& iCommand, TStorageItemsFilter& ioItems, TStorageFieldsFilter* ioFields,
                         const std::string& iName, const std::string& iValue, bool& oHandled) const;
  // Whether a name is a dimension or a field of the table (trimmed, any case).
  bool IsFieldName(std::string_view iName) const;

  core::TDatabase& FDatabase;
  runtime::TRolePermissionList FRolePermissions;
  TTableStorage FStorage;
  TSubtableList FSubtables;
  runtime::TUserPermissionList FUserPermissions;
};

// The database's dimension list (it always has one where tables exist).
dimensions::TDimensionList& DimensionListOf(core::TDatabase& iDatabase);

}  // namespace zelq::tables
