/*
 * Runs the commands on a database's tables: it finds the table a command names, applies the access
 * check asked for, and hands the work to the table or to its subtable list. The plain single-table
 * commands go through two templates that also catch exceptions and report them under the command's
 * own error number. The same list is told when a dimension, item, tree, user or role changes
 * elsewhere, and adjusts its tables, subtables and permissions. Saving and loading handle one list
 * of numbers and names first, then each table's own data, where parallel workers collect their
 * messages apart. The functions at the end register the list with a database and fetch it back.
 */
#include "zelq/tables/TableList.h"

#include <algorithm>
#include <atomic>

#include "zelq/access/PermissionCommands.h"
#include "zelq/access/Role.h"
#include "zelq/access/User.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/IdentifierFields.h"
#include "zelq/core/MemberCommands.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ServerContext.h"
#include "zelq/core/ValueFile.h"
#include "zelq/core/ValueText.h"
#include "zelq/dimensions/DimensionList.h"

namespace zelq::tables {

using core::TCommand;
using core::TIdentifier;
using core::TIdentifierArray;
using core::TIdentifierListBase;
using dimensions::TDimension;

namespace {

// Which access check OnTable and OnSubtables make on the found table before the work runs. With
// ecNone they make none, so any restriction then has to come from the method called.
enum TEntryCheck { ecNone, ecRead, ecWrite };

// Error lines of the parallel workers, appended in table order.
void AppendOutputs(TCommand& iCommand, std::vector<std::unique_ptr<TCommand>>& iScratch) {
  // A slot stays null if its worker never stored a command, so it is skipped. The lines are moved
  // out, which leaves the scratch commands without usable output; call this once, after the
  // workers have ended.
  for (auto& scratch : iScratch)
    if (scratch)
      for (auto& line : scratch->Output().Lines()) iCommand.Output().Add(std::move(line));
}

}  // namespace

TTableList::TTableList(core::TDatabase& iDatabase)
    : TOwnedList<TTable>(&iDatabase, "Table", 1024), ITableList(iDatabase) {}

TTableList::~TTableList() = default;

// ---- finding the table ----

TTable* TTableList::FindTable(TCommand& iCommand, std::string_view iParameter) {
  // The text of the parameter is kept because the error answer repeats it, which tells the client
  // which name was not found.
  const std::string value = iCommand.Value(iParameter);
  TTable* table = Find(value);
  if (!table) {
    iCommand.Output().Error(errors::kTableNotFound);
    iCommand.Output().Value("Table", value);
  }
  return table;
}

// Leaves both the parsing and its error lines to ParseIdentifier, unlike FindTable, which writes
// its own error. The callers need only test for null.
TTable* TTableList::ParseTable(TCommand& iCommand) {
  TTable* table = nullptr;
  return ParseIdentifier(iCommand, false, table) ? table : nullptr;
}

// Common path of the commands on one table: find it, check access, run iWork. FindTable has
// already written its error when it returns null, so a plain return ends the command. iWork runs
// inside the try block, so an exception from the table's method ends up in the answer under iID
// and does not leave the command.
template <typename F>
void TTableList::OnTable(TCommand& iCommand, int iCheck, core::TUnexpectedID iID, F&& iWork) {
  try {
    TTable* table = FindTable(iCommand);
    if (!table) return;
    if (iCheck == ecRead && !table->CheckRead(iCommand)) return;
    if (iCheck == ecWrite && !table->CheckWrite(iCommand)) return;
    iWork(*table);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), iID);
  }
}

// The counterpart of OnTable for subtable commands. It finds the table through ParseTable, and the
// access check is made on the owning table, while iWork receives only the table's subtable list.
template <typename F>
void TTableList::OnSubtables(TCommand& iCommand, int iCheck, core::TUnexpectedID iID, F&& iWork) {
  try {
    TTable* table = ParseTable(iCommand);
    if (!table) return;
    if (iCheck == ecRead && !table->CheckRead(iCommand)) return;
    if (iCheck == ecWrite && !table->CheckWrite(iCommand)) return;
    iWork(table->Subtables());
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), iID);
  }
}

// ---- table commands ----

TTable* TTableList::CreateTable(TCommand& iCommand) {
  // Works in two phases: every line of the command is read into local lists and checked, and only
  // then is a table built and inserted. Each early return therefore leaves the list of tables as
  // it was. The returned pointer does not own the table, the list does; null means that the
  // command was refused.
  try {
    std::string name;
    core::TCaptionArray captions;
    if (!ParseCreate(iCommand, name, captions)) return nullptr;
    dimensions::TDimensionList& list = DimensionListOf(Database());
    std::vector<TDimension*> dims;
    std::vector<std::string> doubles, strings;
    // Tells whether a field name is already used by a dimension or field collected so far. Both
    // sides are compared trimmed; the names in doubles and strings were trimmed when they were
    // stored.
    auto taken = [&](std::string_view iName) {
      const std::string n = core::Trim(iName);
      for (const TDimension* d : dims)
        if (core::SameText(core::Trim(d->Name()), n)) return true;
      for (const auto* names : {&doubles, &strings})
        for (const std::string& f : *names)
          if (core::SameText(f, n)) return true;
      return false;
    };
    // Writes the error with the offending name and yields a null pointer, so a check can refuse
    // the command in one return statement.
    auto fail = [&](std::string_view iError, std::string_view iKey, std::string_view iValue) {
      iCommand.Output().Error(iError);
      iCommand.Output().Value(iKey, iValue);
      return nullptr;
    };
    // The arguments are taken in the order given, and a DIMENSION, DOUBLE or STRING line may come
    // more than once. That order is kept in dims, doubles and strings, and so becomes the order of
    // the table's levels and fields.
    for (const core::TArgument& argument : core::TArguments(iCommand)) {
      const std::string_view line = argument.Name, value = argument.Value;
      if (line == "DIMENSION") {
        TIdentifierArray named;
        if (!list.ParseIdentifiers(iCommand, value, named)) return nullptr;
        for (TIdentifier* n : named) {
          auto* d = static_cast<TDimension*>(n);
          // The same dimension twice is refused whether it is repeated in one line or in two,
          // since dims grows with each accepted name.
          if (std::find(dims.begin(), dims.end(), d) != dims.end())
            return fail(errors::kDimensionAlreadyExists, "Dimension", d->Name());
          // Looks only at the dimensions accepted before d. The first date dimension finds none
          // and passes; a second one finds the first and is refused. Time dimensions are counted
          // apart, so a table may have one of each.
          const bool date = std::any_of(dims.begin(), dims.end(), [](const TDimension* x) { return x->IsDate(); });
          const bool time = std::any_of(dims.begin(), dims.end(), [](const TDimension* x) { return x->IsTime(); });
          if (d->IsDate() && date) return fail(errors::kMoreThanOneDateDimension, "Dimension", d->Name());
          if (d->IsTime() && time) return fail(errors::kMoreThanOneTimeDimension, "Dimension", d->Name());
          dims.push_back(d);
        }
      } else if (line == "DOUBLE" || line == "STRING") {
        core::TStringArray parts;
        core::ParseCommaList(value, parts);
        for (const std::string& part : parts) {
          // Each part is stored before the next one is checked, so a repeat inside one line is
          // found too. With DOUBLE "Price, Cost" followed by STRING "Price", the last name is
          // found among the doubles and the command fails.
          if (core::IsInvalidName(iCommand, "Field", part)) return nullptr;
          if (taken(part)) return fail(errors::kFieldAlreadyExists, "Field", part);
          (line == "DOUBLE" ? doubles : strings).push_back(core::Trim(part));
        }
      }
    }
    if (dims.empty()) {
      // A record is keyed by one item a dimension: a table without any could hold one
      // record under an empty key, which no command could name again.
      iCommand.Output().Error(errors::kOneDimensionMustExists);
      return nullptr;
    }
    // From here on nothing is refused. The table is filled completely while only this function
    // holds it, and enters the list as the last step.
    auto table = std::make_unique<TTable>(Database());
    table->SetName(std::move(name));
    table->SetCaptions(captions);
    // The storage keeps the number of a dimension, not a pointer to it. The position in this loop
    // becomes the dimension's level, the index under which its item stands in every record key.
    for (const TDimension* d : dims) table->Storage().AddDimension(d->Number());
    table->Storage().CreateDoubles(doubles);
    table->Storage().CreateStrings(strings);
    // Insert takes over the ownership, so the local pointer must not be used afterwards; the
    // answer is written through the returned reference.
    TTable& inserted = Insert(std::move(table));
    inserted.ShowTable(iCommand);
    return &inserted;
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueCreateTable);
    return nullptr;
  }
}

void TTableList::EditTable(TCommand& iCommand) {
  try {
    // EditNamed gives back null when nothing was edited, and then no table is shown. The cast
    // holds because this list contains only TTable objects.
    if (TIdentifier* found = EditNamed(iCommand)) static_cast<TTable*>(found)->ShowTable(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueEditTable);
  }
}

// Deletes the named tables through the shared member routine. The callback removes the links of
// the tables while they can still be dereferenced; a database without a link list skips that step.
void TTableList::DeleteTable(TCommand& iCommand) {
  try {
    const std::int32_t deleted = core::DeleteMembers(*this, iCommand, true, [&](const TIdentifierArray& iTables) {
      if (core::ILinkList* links = Database().Links())
        for (TIdentifier* t : iTables) links->DeleteTable(*t);
    });
    // A negative count means that the deletion was refused, so neither the statistic nor the OK
    // may follow. Zero is a valid result and is answered with OK.
    if (deleted < 0) return;
    iCommand.Statistic().Value("Records", deleted);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueDeleteTable);
  }
}

// One routine for two commands: iClean selects Clean or Clear for each table and also the error
// number reported for an exception.
void TTableList::ClearTables(TCommand& iCommand, bool iClean) {
  try {
    TIdentifierArray tables;
    if (!ParseIdentifiers(iCommand, true, tables)) return;
    // All tables pass the write check, then all pass the derivation check, before the first one is
    // changed. With tables A, B and C, a refusal on C leaves A and B with their records; merging
    // these loops with the one below would lose that.
    for (TIdentifier* t : tables)
      if (!static_cast<TTable*>(t)->CheckWrite(iCommand)) return;
    // CheckDerivation answers true when the table must not be changed this way, the reverse sense
    // of CheckWrite.
    for (TIdentifier* t : tables)
      if (static_cast<TTable*>(t)->CheckDerivation(iCommand)) return;
    // The sum is 64 bits wide because it adds the removed records of all the named tables.
    std::int64_t removed = 0;
    for (TIdentifier* t : tables) {
      auto* table = static_cast<TTable*>(t);
      removed += iClean ? table->Clean() : table->Clear();
    }
    iCommand.Statistic().Value("Records", removed);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), iClean ? core::ueCleanTables : core::ueClearTables);
  }
}

void TTableList::UpdateRecordsCount(TCommand& iCommand) {
  try {
    TIdentifierArray tables;
    // The names and the write access are still verified, so a wrong name or a missing permission
    // is answered as an error although no work follows.
    if (!ParseIdentifiers(iCommand, true, tables)) return;
    for (TIdentifier* t : tables)
      if (!static_cast<TTable*>(t)->CheckWrite(iCommand)) return;
    // The store counts its records on every change: there is nothing to recount.
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueUpdateRecordsCount);
  }
}

void TTableList::ShowTables(TCommand& iCommand) {
  try {
    const core::TListingOptions options = core::ReadListingOptions(iCommand);
    auto records = TTable::TableRecords(iCommand);
    std::int32_t written = 0;
    // Lists the tables in list order. A table that the search text does not match is passed over
    // without counting against the limit. With a limit of 2 the loop ends when it reaches a
    // further table after two were written; a limit of 0 or less lists them all.
    for (const TTable* t : *this) {
      if (options.MaxRecords > 0 && written >= options.MaxRecords) break;
      if (!t->CheckFind(options.Find)) continue;
      t->WriteTableValues(iCommand, records);
      ++written;
    }
    // The records are finished before the statistic and the OK are written, so the rows are
    // complete when the closing lines follow.
    records.Finish();
    iCommand.Statistic().Value("Records", written);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowTables);
  }
}

// This and the following forwards with ecNone concern a table's description, its fields and its
// files. No read or write check is made at this level for them; the commands on records further
// down ask for ecRead or ecWrite.
void TTableList::ShowTable(TCommand& iCommand) {
  OnTable(iCommand, ecNone, core::ueTableListShowTable, [&](TTable& t) { t.ShowTable(iCommand); });
}
void TTableList::ShowTableFields(TCommand& iCommand) {
  OnTable(iCommand, ecNone, core::ueTableListShowTableFields, [&](TTable& t) { t.ShowTableFields(iCommand); });
}
void TTableList::ShowTableStructure(TCommand& iCommand) {
  OnTable(iCommand, ecNone, core::ueShowTableStructure, [&](TTable& t) { t.ShowTableStructure(iCommand); });
}
void TTableList::SetTableVisual(TCommand& iCommand) {
  OnTable(iCommand, ecNone, core::ueSetTableVisual, [&](TTable& t) { t.SetVisual(iCommand); });
}
void TTableList::ShowTableVisual(TCommand& iCommand) {
  OnTable(iCommand, ecNone, core::ueShowTableVisual, [&](TTable& t) { t.Storage().ShowVisual(iCommand); });
}
void TTableList::CreateTableDimension(TCommand& iCommand) {
  OnTable(iCommand, ecNone, core::ueCreateTableDimension, [&](TTable& t) { t.CreateDimensions(iCommand); });
}
void TTableList::CreateTableDouble(TCommand& iCommand) {
  OnTable(iCommand, ecNone, core::ueCreateTableDouble, [&](TTable& t) { t.CreateDoubles(iCommand); });
}
void TTableList::CreateTableString(TCommand& iCommand) {
  OnTable(iCommand, ecNone, core::ueCreateTableString, [&](TTable& t) { t.CreateStrings(iCommand); });
}
void TTableList::DeleteTableDimension(TCommand& iCommand) {
  OnTable(iCommand, ecNone, core::ueDeleteTableDimension, [&](TTable& t) { t.DeleteDimensions(iCommand); });
}
void TTableList::DeleteTableDouble(TCommand& iCommand) {
  OnTable(iCommand, ecNone, core::ueDeleteTableDouble, [&](TTable& t) { t.DeleteDoubles(iCommand); });
}
void TTableList::DeleteTableString(TCommand& iCommand) {
  OnTable(iCommand, ecNone, core::ueDeleteTableString, [&](TTable& t) { t.DeleteStrings(iCommand); });
}
void TTableList::EditTableDouble(TCommand& iCommand) {
  OnTable(iCommand, ecNone, core::ueEditTableDouble, [&](TTable& t) { t.EditDouble(iCommand); });
}
void TTableList::EditTableString(TCommand& iCommand) {
  OnTable(iCommand, ecNone, core::ueEditTableString, [&](TTable& t) { t.EditString(iCommand); });
}
void TTableList::MoveTableDimension(TCommand& iCommand) {
  OnTable(iCommand, ecNone, core::ueMoveTableDimension, [&](TTable& t) { t.MoveDimension(iCommand); });
}
void TTableList::MoveTableDouble(TCommand& iCommand) {
  OnTable(iCommand, ecNone, core::ueMoveTableDouble, [&](TTable& t) { t.MoveDouble(iCommand); });
}
void TTableList::MoveTableString(TCommand& iCommand) {
  OnTable(iCommand, ecNone, core::ueMoveTableString, [&](TTable& t) { t.MoveString(iCommand); });
}
// Commands that change records ask for write access here, before the table's method sees the
// command. SetRecord and SetRecords do not test CheckDerivation at this level, whereas creating,
// deleting and changing records do.
void TTableList::SetRecord(TCommand& iCommand) {
  OnTable(iCommand, ecWrite, core::ueTableListSetRecord, [&](TTable& t) { t.SetRecord(iCommand); });
}
void TTableList::SetRecords(TCommand& iCommand) {
  OnTable(iCommand, ecWrite, core::ueTableListSetRecords, [&](TTable& t) { t.SetRecords(iCommand); });
}
void TTableList::ShowRecords(TCommand& iCommand) {
  OnTable(iCommand, ecRead, core::ueTableListShowRecords, [&](TTable& t) { t.ShowRecords(iCommand); });
}
void TTableList::CreateRecords(TCommand& iCommand) {
  OnTable(iCommand, ecWrite, core::ueTableListCreateRecords, [&](TTable& t) {
    // CheckDerivation is asked after the write check, and true means stop. The table's method is
    // then not entered at all.
    if (!t.CheckDerivation(iCommand)) t.CreateRecords(iCommand);
  });
}
void TTableList::UpdateRecords(TCommand& iCommand) {
  OnTable(iCommand, ecWrite, core::ueTableListUpdateRecords, [&](TTable& t) { t.UpdateRecords(iCommand); });
}
void TTableList::SetTreeRecords(TCommand& iCommand) {
  OnTable(iCommand, ecWrite, core::ueTableListSetTreeRecords, [&](TTable& t) { t.SetTreeRecords(iCommand); });
}
void TTableList::DeleteRecords(TCommand& iCommand) {
  OnTable(iCommand, ecWrite, core::ueTableListDeleteRecords, [&](TTable& t) {
    // As for CreateRecords: a true answer ends the command before any record is removed.
    if (!t.CheckDerivation(iCommand)) t.DeleteRecords(iCommand);
  });
}
void TTableList::RefreshRecords(TCommand& iCommand) {
  OnTable(iCommand, ecWrite, core::ueTableListRefreshRecords, [&](TTable& t) { t.RefreshRecords(iCommand); });
}
void TTableList::ChangeRecords(TCommand& iCommand) {
  OnTable(iCommand, ecWrite, core::ueTableListChangeRecords, [&](TTable& t) {
    if (!t.CheckDerivation(iCommand)) t.ChangeRecords(iCommand);
  });
}
void TTableList::ImportTable(TCommand& iCommand) {
  OnTable(iCommand, ecNone, core::ueTableListImportTable, [&](TTable& t) { t.ImportTable(iCommand); });
}
void TTableList::ExportTable(TCommand& iCommand) {
  OnTable(iCommand, ecNone, core::ueTableListExportTable, [&](TTable& t) { t.ExportTable(iCommand); });
}
void TTableList::ShowTableTree(TCommand& iCommand) {
  OnTable(iCommand, ecRead, core::ueShowTableItemsAndTree, [&](TTable& t) { t.ShowTableTree(iCommand); });
}
// Needs read access only, although the command stands among those that write.
void TTableList::ConsolidateTree(TCommand& iCommand) {
  OnTable(iCommand, ecRead, core::ueTableListConsolidateTree, [&](TTable& t) { t.ConsolidateTree(iCommand); });
}

// TTable::ConsolidateRecords catches its own exceptions and reports them under a number of its
// own. The number given here therefore covers the search for the table and the read check.
void TTableList::ConsolidateRecords(TCommand& iCommand) {
  OnTable(iCommand, ecRead, core::ueTableListConsolidateRecords, [&](TTable& t) { t.ConsolidateRecords(iCommand); });
}

void TTableList::ShowTableItems(TCommand& iCommand) {
  OnTable(iCommand, ecRead, core::ueShowTableItems, [&](TTable& t) { t.ShowTableItems(iCommand); });
}

// The read check here is for the table. The access to the shown dimension and to its items is
// tested later, inside TTable::ShowDimensionRecords.
void TTableList::ShowDimensionRecords(TCommand& iCommand) {
  OnTable(iCommand, ecRead, core::ueTableListShowDimensionRecords,
          [&](TTable& t) { t.ShowDimensionRecords(iCommand); });
}

// Creating, editing, copying, deleting or clearing a subtable needs write access to the table it
// belongs to, and so does setting its items. The show commands below need read access.
void TTableList::CreateSubtable(TCommand& iCommand) {
  OnSubtables(iCommand, ecWrite, core::ueTableListCreateSubtable,
              [&](TSubtableList& s) { s.CreateSubtable(iCommand, true); });
}
void TTableList::EditSubtable(TCommand& iCommand) {
  OnSubtables(iCommand, ecWrite, core::ueTableListEditSubtable, [&](TSubtableList& s) { s.EditSubtable(iCommand); });
}
void TTableList::CopySubtable(TCommand& iCommand) {
  OnSubtables(iCommand, ecWrite, core::ueTableListCopySubtable, [&](TSubtableList& s) { s.CopySubtable(iCommand); });
}
void TTableList::DeleteSubtable(TCommand& iCommand) {
  OnSubtables(iCommand, ecWrite, core::ueTableListDeleteSubtable,
              [&](TSubtableList& s) { s.DeleteSubtable(iCommand); });
}
void TTableList::ClearSubtable(TCommand& iCommand) {
  OnSubtables(iCommand, ecWrite, core::ueTableListClearSubtable, [&](TSubtableList& s) { s.ClearSubtable(iCommand); });
}
void TTableList::SetSubtableItems(TCommand& iCommand) {
  OnSubtables(iCommand, ecWrite, core::ueTableListSetSubtableItems,
              [&](TSubtableList& s) { s.SetSubtableItems(iCommand); });
}
void TTableList::ShowSubtable(TCommand& iCommand) {
  OnSubtables(iCommand, ecRead, core::ueTableListShowSubtable, [&](TSubtableList& s) { s.ShowSubtable(iCommand); });
}
void TTableList::ShowSubtableItems(TCommand& iCommand) {
  OnSubtables(iCommand, ecRead, core::ueTableListShowSubtableItems,
              [&](TSubtableList& s) { s.ShowSubtableItems(iCommand); });
}
void TTableList::ShowSubtables(TCommand& iCommand) {
  OnSubtables(iCommand, ecRead, core::ueTableListShowSubtables, [&](TSubtableList& s) { s.ShowSubtables(iCommand); });
}

// ---- permissions ----

void TTableList::SetTablePermission(TCommand& iCommand, bool iUsers) {
  // ReadPermissionValue must succeed before anything is set; if it fails, the permissions stay as
  // they were. iUsers decides between users and roles, for the work as well as for the error
  // number.
  try {
    access::TPermission permission = access::pmNone;
    if (!access::ReadPermissionValue(iCommand, access::plReadWrite, permission)) return;
    access::SetObjectPermissions<TTable>(iCommand, *this, Database(), iUsers, permission);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), iUsers ? core::ueSetTableUserPermission : core::ueSetTableRolePermission);
  }
}

void TTableList::ShowTablePermissions(TCommand& iCommand, bool iUsers) {
  try {
    // The two layouts differ in their first column only, User or Role. They are constant
    // expressions, so they are put together once and shared by all calls.
    static constexpr auto kUserFields = core::TReplySchema({{"User", core::fkString}, {"Table", core::fkString}}) +
                                        core::kCaptionFields + core::TReplySchema({{"Permission", core::fkString}});
    static constexpr auto kRoleFields = core::TReplySchema({{"Role", core::fkString}, {"Table", core::fkString}}) +
                                        core::kCaptionFields + core::TReplySchema({{"Permission", core::fkString}});
    access::ShowObjectPermissions(iCommand, *this, Database(), iUsers, access::plReadWrite, kUserFields, kRoleFields);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), iUsers ? core::ueShowTableUserPermissions : core::ueShowTableRolePermissions);
  }
}

// Gives the copy the table permissions of the original user. CopyRole does the same for roles, and
// the two Delete methods below remove the permissions of users or roles that go.
void TTableList::CopyUser(const TIdentifier& iUser, const TIdentifier& iCopy) {
  access::CopyUserPermissions(*this, iUser, iCopy);
}
void TTableList::CopyRole(const TIdentifier& iRole, const TIdentifier& iCopy) {
  access::CopyRolePermissions(*this, iRole, iCopy);
}
void TTableList::DeleteUser(const TIdentifierArray& iUsers) { access::DeleteUserPermissions(*this, iUsers); }
void TTableList::DeleteRole(const TIdentifierArray& iRoles) { access::DeleteRolePermissions(*this, iRoles); }

// Adds this list's part of the tree, with the depth as first value: 1 for the header, 2 for a
// table, 3 for what a table contains. A list without tables adds nothing, not even the header.
void TTableList::DatabaseTree(std::vector<core::TDatabaseTreeRecord>& ioRecords) const {
  if (Count() == 0) return;
  ioRecords.push_back({1, "HeaderTables", -1, "Tables", false});
  for (const TIdentifier* t : core::IdentifiersByName(*this)) {
    const auto& table = static_cast<const TTable&>(*t);
    // Tables, dimensions and subtables carry their number; fields have none and get -1, so a field
    // is told apart by its name and kind. A null entry among the dimensions is skipped.
    ioRecords.push_back({2, "Table", table.Number(), table.Name(), false});
    // Its dimensions and fields in the table's own order, its subtables by name.
    for (const TDimension* d : table.Dimensions())
      if (d) ioRecords.push_back({3, "Dimension", d->Number(), d->Name(), d->IsFixed()});
    for (const TField& f : table.Storage().Doubles()) ioRecords.push_back({3, "Double", -1, f.Name, false});
    for (const TField& f : table.Storage().Strings()) ioRecords.push_back({3, "String", -1, f.Name, false});
    for (const TIdentifier* s : core::IdentifiersByName(table.Subtables()))
      ioRecords.push_back({3, "Subtable", s->Number(), s->Name(), false});
  }
}

// ---- notices of the model ----

void TTableList::DeleteDimension(const TIdentifier& iDimension) {
  // Runs from the end because DeleteIndex closes the gap. With tables 0 to 4, deleting index 2
  // moves the former 3 and 4 down, and both were already handled; counting upwards would skip one.
  for (std::int32_t i = Count() - 1; i >= 0; --i) {
    TTable* t = Item(i);
    if (t->Storage().FindDimension(iDimension.Number()) < 0) {
      // A subtable may still name items of that dimension (a calendar family member).
      t->Subtables().DeleteDimension(static_cast<const TDimension*>(&iDimension));
      continue;
    }
    // The links are removed first, as this call needs the table that DeleteIndex is about to take
    // away.
    if (core::ILinkList* links = Database().Links()) links->DeleteTable(*t);
    DeleteIndex(i);
  }
}

// True as soon as one table uses the dimension as a level. Items that subtables name do not count
// here.
bool TTableList::HasDimension(const TIdentifier& iDimension) const {
  return std::any_of(begin(), end(),
                     [&](const TTable* t) { return t->Storage().FindDimension(iDimension.Number()) >= 0; });
}

// The identifier has to be a TTable, since the cast is not checked at run time. The same holds for
// ItemsInTable.
bool TTableList::TableHasDimension(const TIdentifier& iTable, const TIdentifier& iDimension) const {
  return static_cast<const TTable&>(iTable).Storage().FindDimension(iDimension.Number()) >= 0;
}

void TTableList::ItemsInTable(const TIdentifier& iTable, const TIdentifier& iDimension,
                              const std::vector<std::int32_t>& iNumbers, std::vector<char>& oOccurs) const {
  // The result has one flag for each asked number, at the same position as in iNumbers. It is
  // cleared first, so a table without the dimension answers zeros and not what an earlier call
  // left.
  oOccurs.assign(iNumbers.size(), 0);
  const auto& storage = static_cast<const TTable&>(iTable).Storage();
  const std::int32_t level = storage.FindDimension(iDimension.Number());
  if (level < 0 || iNumbers.empty()) return;
  // One pass over the keys, each looked up among the sorted asked numbers.
  std::vector<std::pair<std::int32_t, std::size_t>> asked;
  // Each number is paired with its position, so that sorting does not lose where the flag belongs.
  // Asked {7, 3, 7} becomes (3,1), (7,0), (7,2).
  asked.reserve(iNumbers.size());
  for (std::size_t i = 0; i < iNumbers.size(); ++i) asked.emplace_back(iNumbers[i], i);
  std::sort(asked.begin(), asked.end());
  const std::size_t width = static_cast<std::size_t>(storage.DimensionsCount());
  // Counts the flags still open. Both loops stop at zero, so the pass ends early once every asked
  // number has been seen.
  std::size_t left = asked.size();
  for (std::int32_t c = 0; c < storage.ChunksCount() && left > 0; ++c) {
    const TStorageChunk& chunk = storage.Chunk(c);
    for (std::int32_t r = 0; r < chunk.Count && left > 0; ++r) {
      // A key holds one item number a level, and width tells how far apart the keys of a chunk
      // lie. Only the number at the asked dimension's level matters.
      const std::int32_t number = chunk.Key(r, width)[level];
      // Position 0 is the smallest second value, so the search lands on the first pair with this
      // number. In the example above a key with 7 finds (7,0), and the loop goes on to (7,2),
      // setting flags 0 and 2 and lowering left from 3 to 1.
      auto at = std::lower_bound(asked.begin(), asked.end(), std::make_pair(number, std::size_t{0}));
      for (; at != asked.end() && at->first == number; ++at)
        if (!oOccurs[at->second]) {
          oOccurs[at->second] = 1;
          --left;
        }
    }
  }
}

// All items of the dimension go. Every record of a table with that dimension is keyed by one of
// them, so the whole table is cleared. The subtables are told in every table, because they may
// name items of a dimension that is not a level of their table.
void TTableList::DeleteItems(const TIdentifier& iDimension) {
  const auto* dimension = static_cast<const TDimension*>(&iDimension);
  for (TTable* t : *this) {
    if (t->Storage().FindDimension(iDimension.Number()) >= 0) t->Clear();
    t->Subtables().DeleteAllItems(dimension);
  }
}

void TTableList::DeleteItems(const TIdentifier& iDimension, const TIdentifierArray& iItems) {
  const auto* dimension = static_cast<const TDimension*>(&iDimension);
  std::vector<std::int32_t> numbers;
  for (const TIdentifier* i : iItems) numbers.push_back(i->Number());
  // The numbers are collected and sorted once and then serve every table, both for the storage and
  // for the subtables.
  std::sort(numbers.begin(), numbers.end());
  for (TTable* t : *this) {
    const std::int32_t level = t->Storage().FindDimension(iDimension.Number());
    // Removes only the records whose key has one of the numbers at this level; a negative level
    // means the table has no such records. The subtables are told in either case.
    if (level >= 0) t->Storage().DeleteItems(level, numbers);
    t->Subtables().DeleteItems(dimension, numbers);
  }
}

// Records are keyed by items and not by trees, so a changed or deleted tree concerns only the
// subtables.
void TTableList::ChangeTree(const TIdentifier& iTree) {
  for (TTable* t : *this) t->Subtables().ChangeTree(iTree);
}

void TTableList::DeleteTree(const TIdentifierArray& iTrees) {
  for (TTable* t : *this) t->Subtables().DeleteTrees(iTrees);
}

// ---- files ----

bool TTableList::SaveFile(TCommand& iCommand, core::TDatabaseSave& iSave) {
  // The list file holds the count and then a number and a name for each table. LoadFile needs it
  // to create the tables before it can read their data, so a failure here ends the save before any
  // table is written.
  const bool saved = iSave.WriteValueFile(iCommand, "Tables", "List.qdat", [this](core::TFileWriter& w) {
    w.WriteString("Tables");
    w.WriteInteger(Count());
    for (const TTable* t : *this) {
      w.WriteInteger(t->Number());
      w.WriteString(t->Name());
    }
  });
  if (!saved) return false;
  // Each worker writes to a command of its own and to its own slot, so no output is shared between
  // threads. The vector has its full size from the start and never grows while the workers run.
  std::vector<std::unique_ptr<TCommand>> scratch(static_cast<std::size_t>(Count()));
  std::atomic<bool> ok{true};
  Database().Context().Scheduler().Run(Count(), [&](std::int32_t i) {
    auto command = std::make_unique<TCommand>(iCommand.Format());
    // One failure makes the whole save fail, but the other tables are still written. The flag is
    // atomic because several workers may set it, and it is only ever set to false.
    if (!Item(i)->SaveFile(*command, iSave)) ok = false;
    scratch[static_cast<std::size_t>(i)] = std::move(command);
  });
  AppendOutputs(iCommand, scratch);
  return ok;
}

// First creates all tables with number and name, one after the other, then loads the data of each.
// During the second step the list no longer changes, so workers can reach their table by index.
bool TTableList::LoadFile(TCommand& iCommand) {
  const std::string path = core::DatabaseFilePath(Database().Directory(), "Tables", "List.qdat");
  std::vector<std::pair<std::int32_t, std::string>> entries;
  if (!core::LoadNumberedNames(iCommand, path, "Tables", entries)) return false;
  for (auto& [number, name] : entries) {
    auto table = std::make_unique<TTable>(Database());
    table->SetNumber(number);
    table->SetName(std::move(name));
    // Add refuses a table whose number or name is already in the list. The file then contradicts
    // itself, and loading stops with the path in the error.
    if (!Add(std::move(table))) {
      iCommand.Output().Error(errors::kReadingFile);
      iCommand.Output().Value("File", path);
      iCommand.Output().Value("Message", "Table number or name twice.");
      return false;
    }
  }
  // Without parallel loading the tables write straight to the caller's command, and the first
  // failure ends the loop. The parallel way below lets the other tables run and gathers all their
  // messages.
  if (!Database().Context().ModelSettings().Parallel()) {
    for (TTable* t : *this)
      if (!t->LoadFile(iCommand)) return false;
    return true;
  }
  std::vector<std::unique_ptr<TCommand>> scratch(static_cast<std::size_t>(Count()));
  std::atomic<bool> ok{true};
  Database().Context().Scheduler().Run(Count(), [&](std::int32_t i) {
    auto command = std::make_unique<TCommand>(iCommand.Format());
    if (!Item(i)->LoadFile(*command)) ok = false;
    scratch[static_cast<std::size_t>(i)] = std::move(command);
  });
  // Done on failure too, since the error lines of the workers reach the caller only through this
  // step.
  AppendOutputs(iCommand, scratch);
  return ok;
}

// ---- registration ----

TTableList* TableListOf(const core::TDatabase& iDatabase) {
  // Yields null when the database has no table part, or one of another type, so callers have to
  // test the result.
  return dynamic_cast<TTableList*>(iDatabase.Part(core::dpTables));
}

// The table list for a command of a session. The session test comes first and ends the command
// with null; only after it has passed is the command's database dereferenced. A database without a
// table part is answered as not implemented, with the command word if the input has one.
TTableList* SessionTableList(TCommand& iCommand) {
  if (!access::SessionUserList(iCommand)) return nullptr;
  if (TTableList* list = TableListOf(*iCommand.Database())) return list;
  iCommand.Output().Error(errors::kNotImplemented);
  iCommand.Output().Value("Command", iCommand.Input().Empty() ? std::string() : iCommand.Input()[0]);
  return nullptr;
}

// Registers how a database gets its table list. The factory keeps a shared reference to the
// formulas, so they live as long as it does, and every list it creates works with the same formula
// object.
void RegisterTableDatabasePart(core::TServerContext& iContext, std::shared_ptr<const ITableFormulas> iFormulas) {
  iContext.RegisterDatabasePart(core::dpTables, [iFormulas](core::TDatabase& iDatabase) {
    auto list = std::make_unique<TTableList>(iDatabase);
    list->SetFormulas(iFormulas);
    return list;
  });
}

}  // namespace zelq::tables
