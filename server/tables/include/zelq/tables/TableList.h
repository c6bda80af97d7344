#pragma once
// The tables of one database: its part dpTables (DatabasePart.h) and the door of every
// table, subtable and record command. It finds the table the request names, runs the
// entry checks (read, write, derivation), calls one operation of the table or of its
// subtable list and answers an escaping exception with the command's unexpected-error id.
// It also reacts to the rest of the model: a deleted dimension deletes the tables that use
// it, deleted items leave the records and subtables, deleted or copied users and roles
// change the permission lists. It loads and saves "Tables/List.qdat" and every table's
// files (saved in parallel; loaded in parallel when the server's Parallel setting is on).
//
// Threads: used under the database's lock; the parallel workers each touch one table and
// collect their error lines, appended to the command's output in table order.
#include <cstdint>
#include <memory>

#include "zelq/core/DatabasePart.h"
#include "zelq/core/IdentifierList.h"
#include "zelq/core/UnexpectedErrors.h"
#include "zelq/tables/Consolidation.h"
#include "zelq/tables/Table.h"
#include "zelq/tables/TableFormulas.h"
#include "zelq/tables/TreeOutput.h"

namespace zelq::core {
class TServerContext;
}

namespace zelq::tables {

class TTableList : public core::TOwnedList<TTable>, public core::ITableList {
public:
  explicit TTableList(core::TDatabase& iDatabase);
  ~TTableList() override;

  // ---- commands ----
  TTable* CreateTable(core::TCommand& iCommand);
  void EditTable(core::TCommand& iCommand);
  void DeleteTable(core::TCommand& iCommand);
  void ClearTable(core::TCommand& iCommand) { ClearTables(iCommand, false); }
  void CleanTable(core::TCommand& iCommand) { ClearTables(iCommand, true); }
  void UpdateRecordsCount(core::TCommand& iCommand);
  void ShowTables(core::TCommand& iCommand);
  void ShowTable(core::TCommand& iCommand);
  void ShowTableFields(core::TCommand& iCommand);
  void ShowTableStructure(core::TCommand& iCommand);
  void CreateTableDimension(core::TCommand& iCommand);
  void CreateTableDouble(core::TCommand& iCommand);
  void CreateTableString(core::TCommand& iCommand);
  void DeleteTableDimension(core::TCommand& iCommand);
  void DeleteTableDouble(core::TCommand& iCommand);
  void DeleteTableString(core::TCommand& iCommand);
  void EditTableDouble(core::TCommand& iCommand);
  void EditTableString(core::TCommand& iCommand);
  void MoveTableDimension(core::TCommand& iCommand);
  void MoveTableDouble(core::TCommand& iCommand);
  void MoveTableString(core::TCommand& iCommand);
  void SetTableRolePermission(core::TCommand& iCommand) { SetTablePermission(iCommand, false); }
  void SetTableUserPermission(core::TCommand& iCommand) { SetTablePermission(iCommand, true); }
  void ShowTableRolePermissions(core::TCommand& iCommand) { ShowTablePermissions(iCommand, false); }
  void ShowTableUserPermissions(core::TCommand& iCommand) { ShowTablePermissions(iCommand, true); }
  void SetRecord(core::TCommand& iCommand);
  void SetRecords(core::TCommand& iCommand);
  void ShowRecords(core::TCommand& iCommand);
  void CreateRecords(core::TCommand& iCommand);
  void UpdateRecords(core::TCommand& iCommand);
  void SetTreeRecords(core::TCommand& iCommand);
  void DeleteRecords(core::TCommand& iCommand);
  void RefreshRecords(core::TCommand& iCommand);
  void ChangeRecords(core::TCommand& iCommand);
  void ImportTable(core::TCommand& iCommand);
  void ExportTable(core::TCommand& iCommand);
  void CopyRecords(core::TCommand& iCommand);
  void ShowTableTree(core::TCommand& iCommand);
  void ConsolidateTree(core::TCommand& iCommand);
  void ConsolidateRecords(core::TCommand& iCommand);
  void ShowTableItems(core::TCommand& iCommand);
  void ShowDimensionRecords(core::TCommand& iCommand);
  void CreateSubtable(core::TCommand& iCommand);
  void EditSubtable(core::TCommand& iCommand);
  void CopySubtable(core::TCommand& iCommand);
  void DeleteSubtable(core::TCommand& iCommand);
  void ClearSubtable(core::TCommand& iCommand);
  void SetSubtableItems(core::TCommand& iCommand);
  void ShowSubtable(core::TCommand& iCommand);
  void ShowSubtableItems(core::TCommand& iCommand);
  void ShowSubtables(core::TCommand& iCommand);
  void SetTableVisual(core::TCommand& iCommand);
  void ShowTableVisual(core::TCommand& iCommand);

  // Makes the formula graphs of the tables, of record commands, queries and tree outputs
  // (null: tables compute nothing and requests that bring a graph are refused).
  const ITableFormulas* Formulas() const { return FFormulas.get(); }
  void SetFormulas(std::shared_ptr<const ITableFormulas> iFormulas) { FFormulas = std::move(iFormulas); }

  // ---- the database part ----
  bool LoadFile(core::TCommand& iCommand) override;
  bool SaveFile(core::TCommand& iCommand, core::TDatabaseSave& iSave) override;
  core::TIdentifierListBase* Identifiers() override { return this; }
  void CopyUser(const core::TIdentifier& iUser, const core::TIdentifier& iCopy) override;
  void CopyRole(const core::TIdentifier& iRole, const core::TIdentifier& iCopy) override;
  void DeleteUser(const core::TIdentifierArray& iUsers) override;
  void DeleteRole(const core::TIdentifierArray& iRoles) override;
  void DatabaseTree(std::vector<core::TDatabaseTreeRecord>& ioRecords) const override;
  void DeleteDimension(const core::TIdentifier& iDimension) override;
  bool HasDimension(const core::TIdentifier& iDimension) const override;
  bool TableHasDimension(const core::TIdentifier& iTable, const core::TIdentifier& iDimension) const override;
  void ItemsInTable(const core::TIdentifier& iTable, const core::TIdentifier& iDimension,
                    const std::vector<std::int32_t>& iNumbers, std::vector<char>& oOccurs) const override;
  void DeleteItems(const core::TIdentifier& iDimension) override;
  void DeleteItems(const core::TIdentifier& iDimension, const core::TIdentifierArray& iItems) override;
  void ChangeTree(const core::TIdentifier& iTree) override;
  void DeleteTree(const core::TIdentifierArray& iTrees) override;

private:
  // TABLE by name ("Table not found."), or TABLE as a list member ("Not found."); null
  // after the error.
  TTable* FindTable(core::TCommand& iCommand, std::string_view iParameter = "TABLE");
  TTable* ParseTable(core::TCommand& iCommand);
  // The T / TI lookups with their checks and the operation's exception id.
  template <typename F>
  void OnTable(core::TCommand& iCommand, int iCheck, core::TUnexpectedID iID, F&& iWork);
  template <typename F>
  void OnSubtables(core::TCommand& iCommand, int iCheck, core::TUnexpectedID iID, F&& iWork);
  // CLEAR TABLE and CLEAN TABLE: every named table checked before any changes.
  void ClearTables(core::TCommand& iCommand, bool iClean);
  void SetTablePermission(core::TCommand& iCommand, bool iUsers);
  void ShowTablePermissions(core::TCommand& iCommand, bool iUsers);

  std::shared_ptr<const ITableFormulas> FFormulas;
};

// The table list of a database, or null.
TTableList* TableListOf(const core::TDatabase& iDatabase);
// Makes every database created afterwards own a table list, whose tables, record commands,
// queries and tree outputs get their formula graphs from iFormulas (null: none). Called once
// at start-up.
void RegisterTableDatabasePart(core::TServerContext& iContext,
                               std::shared_ptr<const ITableFormulas> iFormulas = nullptr);
// The table list of the command's database when the command's user is still one of its
// users; otherwise the error and null. Called after the database's lock is taken.
TTableList* SessionTableList(core::TCommand& iCommand);

}  // namespace zelq::tables
