#include "ApiTable.h"

namespace zelq::commands {

ZELQ_PENDING_BODY(TApiCleanTable)
ZELQ_PENDING_BODY(TApiClearTable)
ZELQ_PENDING_BODY(TApiCreateTable)
ZELQ_PENDING_BODY(TApiCreateTableDimension)
ZELQ_PENDING_BODY(TApiCreateTableDouble)
ZELQ_PENDING_BODY(TApiCreateTableString)
ZELQ_PENDING_BODY(TApiDeleteTable)
ZELQ_PENDING_BODY(TApiDeleteTableDimension)
ZELQ_PENDING_BODY(TApiDeleteTableDouble)
ZELQ_PENDING_BODY(TApiDeleteTableString)
ZELQ_PENDING_BODY(TApiEditTable)
ZELQ_PENDING_BODY(TApiEditTableDouble)
ZELQ_PENDING_BODY(TApiEditTableString)
ZELQ_PENDING_BODY(TApiExportTable)
ZELQ_PENDING_BODY(TApiImportTable)
ZELQ_PENDING_BODY(TApiMoveTableDimension)
ZELQ_PENDING_BODY(TApiMoveTableDouble)
ZELQ_PENDING_BODY(TApiMoveTableString)
ZELQ_PENDING_BODY(TApiSetTableRolePermission)
ZELQ_PENDING_BODY(TApiSetTableUserPermission)
ZELQ_PENDING_BODY(TApiSetTableVisual)
ZELQ_PENDING_BODY(TApiShowTable)
ZELQ_PENDING_BODY(TApiShowTableFields)
ZELQ_PENDING_BODY(TApiShowTableItems)
ZELQ_PENDING_BODY(TApiShowTableRolePermissions)
ZELQ_PENDING_BODY(TApiShowTableStructure)
ZELQ_PENDING_BODY(TApiShowTableTree)
ZELQ_PENDING_BODY(TApiShowTableUserPermissions)
ZELQ_PENDING_BODY(TApiShowTableVisual)
ZELQ_PENDING_BODY(TApiShowTables)

// The table words, one row each (listed in the order SHOW COMMANDS shows them).
std::vector<TCommandDeclaration> TableCommands() {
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
