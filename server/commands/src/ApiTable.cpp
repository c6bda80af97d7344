/*
 * Defines the commands for tables: their structure, fields, permissions, visual layout, import and
 * export. A row of TableCommands gives the request words, the lock and rights they ask for, the
 * parameters they take and a factory. The command object made by that factory runs Body, which
 * passes the object itself to a method of the session's table list. The method thus gets at the
 * request through the command and needs no other argument. No state is kept here between two
 * commands, and the bodies share nothing but the macro that writes them.
 */
#include "ApiTable.h"

namespace zelq::commands {

// Each line becomes a whole member function. TApiMoveTableDouble, for example, gets a Body that
// first sets up the sink for link failures, then asks SessionTableList for the list, calls
// MoveTableDouble on it with the command and at last calls Report on the sink. The sink has to
// exist before the call, so that failures met while storing have somewhere to go, and Report has
// to follow it, or there would be nothing collected yet. The method's result is dropped on purpose
// by the cast to void, so a method has to tell its outcome through the command it is given.
ZELQ_TABLE_BODY(TApiCleanTable, CleanTable)
ZELQ_TABLE_BODY(TApiClearTable, ClearTable)
ZELQ_TABLE_BODY(TApiCreateTable, CreateTable)
ZELQ_TABLE_BODY(TApiCreateTableDimension, CreateTableDimension)
ZELQ_TABLE_BODY(TApiCreateTableDouble, CreateTableDouble)
ZELQ_TABLE_BODY(TApiCreateTableString, CreateTableString)
ZELQ_TABLE_BODY(TApiDeleteTable, DeleteTable)
ZELQ_TABLE_BODY(TApiDeleteTableDimension, DeleteTableDimension)
ZELQ_TABLE_BODY(TApiDeleteTableDouble, DeleteTableDouble)
ZELQ_TABLE_BODY(TApiDeleteTableString, DeleteTableString)
ZELQ_TABLE_BODY(TApiEditTable, EditTable)
ZELQ_TABLE_BODY(TApiEditTableDouble, EditTableDouble)
ZELQ_TABLE_BODY(TApiEditTableString, EditTableString)
ZELQ_TABLE_BODY(TApiExportTable, ExportTable)
ZELQ_TABLE_BODY(TApiImportTable, ImportTable)
ZELQ_TABLE_BODY(TApiMoveTableDimension, MoveTableDimension)
ZELQ_TABLE_BODY(TApiMoveTableDouble, MoveTableDouble)
ZELQ_TABLE_BODY(TApiMoveTableString, MoveTableString)
ZELQ_TABLE_BODY(TApiSetTableRolePermission, SetTableRolePermission)
ZELQ_TABLE_BODY(TApiSetTableUserPermission, SetTableUserPermission)
ZELQ_TABLE_BODY(TApiSetTableVisual, SetTableVisual)
ZELQ_TABLE_BODY(TApiShowTable, ShowTable)
ZELQ_TABLE_BODY(TApiShowTableFields, ShowTableFields)
ZELQ_TABLE_BODY(TApiShowTableItems, ShowTableItems)
ZELQ_TABLE_BODY(TApiShowTableRolePermissions, ShowTableRolePermissions)
ZELQ_TABLE_BODY(TApiShowTableStructure, ShowTableStructure)
ZELQ_TABLE_BODY(TApiShowTableTree, ShowTableTree)
ZELQ_TABLE_BODY(TApiShowTableUserPermissions, ShowTableUserPermissions)
ZELQ_TABLE_BODY(TApiShowTableVisual, ShowTableVisual)
ZELQ_TABLE_BODY(TApiShowTables, ShowTables)

// The table words, one row each (listed in the order SHOW COMMANDS shows them).
std::vector<TCommandDeclaration> TableCommands() {
  // Lock and rights are set apart from each other: EXPORT TABLE, SHOW TABLE STRUCTURE, SHOW TABLE
  // VISUAL and the two permission lists take only dlRead, yet ask for cnAdmin. CREATE TABLE needs
  // a DIMENSION but leaves DOUBLE and STRING optional. NAME is optional in EDIT TABLE, which also
  // takes captions, but needed in EDIT TABLE DOUBLE and EDIT TABLE STRING, where it is the only
  // thing to change. MAXRECORDS is pkInteger64 in EXPORT TABLE and pkInteger elsewhere. FILTER is
  // obsolete in SHOW TABLES only; SHOW TABLE ITEMS and SHOW TABLE TREE still use it. All factories
  // fit the same field, so a wrong class in MakeCommand compiles.
  return {
      {"CLEAN TABLE", "Table", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"TABLE", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiCleanTable>},
      {"CLEAR TABLE", "Table", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"TABLE", pkString, {ppBrackets, ppNeeded, ppUpper}}},
       &MakeCommand<TApiClearTable>},
      {"CREATE TABLE", "Table", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {Captions(), {"DIMENSION", pkString, {ppNeeded, ppUpper}}, {"DOUBLE", pkString}, {"STRING", pkString},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique}}},
       &MakeCommand<TApiCreateTable>},
      {"CREATE TABLE DIMENSION", "Table", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppNeeded}}, {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiCreateTableDimension>},
      {"CREATE TABLE DOUBLE", "Table", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"DOUBLE", pkString, {ppNeeded}}, {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiCreateTableDouble>},
      {"CREATE TABLE STRING", "Table", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"STRING", pkString, {ppNeeded}}, {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiCreateTableString>},
      {"DELETE TABLE", "Table", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"TABLE", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiDeleteTable>},
      {"DELETE TABLE DIMENSION", "Table", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppNeeded}}, {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiDeleteTableDimension>},
      {"DELETE TABLE DOUBLE", "Table", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"DOUBLE", pkString, {ppNeeded}}, {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiDeleteTableDouble>},
      {"DELETE TABLE STRING", "Table", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"STRING", pkString, {ppNeeded}}, {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiDeleteTableString>},
      {"EDIT TABLE", "Table", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {Captions(), {"NAME", pkString, {ppBrackets, ppUnique}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiEditTable>},
      {"EDIT TABLE DOUBLE", "Table", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"DOUBLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"NAME", pkString, {ppBrackets, ppNeeded, ppUnique}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiEditTableDouble>},
      {"EDIT TABLE STRING", "Table", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"NAME", pkString, {ppBrackets, ppNeeded, ppUnique}},
        {"STRING", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiEditTableString>},
      {"EXPORT TABLE", "Table", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"BRACKETS", pkBoolean, {ppUnique}}, {"DATEFORMAT", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"DATESEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"DECIMALSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"FIELDSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique}}, {"FILTER", pkString, {ppUpper}},
        {"HEADER", pkBoolean, {ppUnique}}, {"MAXRECORDS", pkInteger64, {ppUnique}}, {"NULLS", pkBoolean, {ppUnique}},
        {"QUOTED", pkBoolean, {ppUnique}}, {"STARTRECORD", pkInteger64, {ppUnique}},
        {"SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"TIMEFORMAT", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"TIMESEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper}}},
       &MakeCommand<TApiExportTable>},
      {"IMPORT TABLE", "Table", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"ADD", pkBoolean, {ppUnique}}, {"ADJUST", pkBoolean, {ppUnique}}, {"CLEAR", pkBoolean, {ppUnique}},
        {"CODING", pkString, {ppBrackets, ppUnique, ppUpper}}, {"CONTAINS", pkString, {ppUnique, ppUpper}},
        {"CREATEITEMS", pkBoolean, {ppUnique}}, {"DATEFORMAT", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"DATESEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"DECIMALSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper}}, {"DIMENSION", pkString, {ppNeeded, ppUpper}},
        {"EMPTYITEM", pkString, {ppBrackets, ppUnique}}, {"FIELD", pkString, {ppUpper}},
        {"FIELDSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique}}, {"HEADERS", pkInteger, {ppUnique}},
        {"MAXRECORDS", pkInteger, {ppUnique}}, {"QUOTED", pkBoolean, {ppUnique}}, {"REPLACE", pkString},
        {"ROUND", pkInteger, {ppUnique}}, {"SKIP", pkString, {ppUnique, ppUpper}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"THOUSANDSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"TIMEFORMAT", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"TIMESEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper}}},
       &MakeCommand<TApiImportTable>},
      {"MOVE TABLE DIMENSION", "Table", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"DIRECTION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiMoveTableDimension>},
      {"MOVE TABLE DOUBLE", "Table", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"DIRECTION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"DOUBLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiMoveTableDouble>},
      {"MOVE TABLE STRING", "Table", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"DIRECTION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"STRING", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiMoveTableString>},
      {"SET TABLE ROLE PERMISSION", "Table", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"PERMISSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"TABLE", pkString, {ppNeeded, ppUpper}},
        {"ROLE", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiSetTableRolePermission>},
      {"SET TABLE USER PERMISSION", "Table", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"PERMISSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"TABLE", pkString, {ppNeeded, ppUpper}},
        {"USER", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiSetTableUserPermission>},
      {"SET TABLE VISUAL", "Table", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"GROUP", pkString, {ppBrackets}}, {"GROUPINFOS", pkString}, {"ITEM", pkString, {ppBrackets}},
        {"ITEMCOLOR", pkString}, {"ITEMID", pkString}, {"ITEMINPUT", pkString}, {"ITEMX", pkInteger},
        {"ITEMY", pkInteger}, {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiSetTableVisual>},
      {"SHOW TABLE", "Table", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowTable>},
      {"SHOW TABLE FIELDS", "Table", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowTableFields>},
      {"SHOW TABLE ITEMS", "Table", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"DIMENSION", pkString}, {"FILTER", pkString, {ppUpper}}, {"FILTERATTRIBUTE", pkString, {ppUpper}},
        {"FILTERRANGE", pkString, {ppUpper}}, {"FILTERTREE", pkString, {ppUpper}},
        {"FIND", pkString, {ppUnique, ppUpper}}, {"MAXRECORDS", pkInteger, {ppUnique}},
        {"SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowTableItems>},
      {"SHOW TABLE ROLE PERMISSIONS", "Table", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"ROLE", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiShowTableRolePermissions>},
      {"SHOW TABLE STRUCTURE", "Table", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"TABLE", pkString, {ppBrackets, ppNeeded, ppUpper}}},
       &MakeCommand<TApiShowTableStructure>},
      {"SHOW TABLE TREE", "Table", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"FILTER", pkString, {ppUpper}}, {"FILTERATTRIBUTE", pkString, {ppUpper}}, {"FILTERRANGE", pkString, {ppUpper}},
        {"FILTERTREE", pkString, {ppUpper}}, {"INVISIBLES", pkBoolean, {ppUnique}}, {"LEVEL", pkInteger, {ppUnique}},
        {"SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper}}, {"SUBTREE", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"SUBTREEEXPAND", pkBoolean, {ppUnique}}, {"SUMSONLY", pkBoolean, {ppUnique}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"TREE", pkString, {ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowTableTree>},
      {"SHOW TABLE USER PERMISSIONS", "Table", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"USER", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiShowTableUserPermissions>},
      {"SHOW TABLE VISUAL", "Table", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowTableVisual>},
      {"SHOW TABLES", "Table", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"FIND", pkString, {ppUnique, ppUpper}}, {"MAXRECORDS", pkInteger, {ppUnique}},
        {"FILTER", pkString, {ppObsolete, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowTables>},
  };
}

}  // namespace zelq::commands
