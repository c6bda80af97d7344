#include "ApiTable.h"

namespace zelq::commands {

TApiCleanTable::TApiCleanTable(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("TABLE", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiCleanTable)

TApiClearTable::TApiClearTable(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiClearTable)

TApiCreateTable::TApiCreateTable(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("CAPTION1", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION2", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION3", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION4", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION5", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION6", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION7", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION8", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION9", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION10", pkString, {ppBrackets, ppUnique});
  AddParameter("DIMENSION", pkString, {ppNeeded, ppUpper});
  AddParameter("DOUBLE", pkString);
  AddParameter("STRING", pkString);
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique});
}

ZELQ_PENDING_RUN(TApiCreateTable)

TApiCreateTableDimension::TApiCreateTableDimension(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppNeeded});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiCreateTableDimension)

TApiCreateTableDouble::TApiCreateTableDouble(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DOUBLE", pkString, {ppNeeded});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiCreateTableDouble)

TApiCreateTableString::TApiCreateTableString(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("STRING", pkString, {ppNeeded});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiCreateTableString)

TApiDeleteTable::TApiDeleteTable(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("TABLE", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiDeleteTable)

TApiDeleteTableDimension::TApiDeleteTableDimension(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppNeeded});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiDeleteTableDimension)

TApiDeleteTableDouble::TApiDeleteTableDouble(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DOUBLE", pkString, {ppNeeded});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiDeleteTableDouble)

TApiDeleteTableString::TApiDeleteTableString(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("STRING", pkString, {ppNeeded});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiDeleteTableString)

TApiEditTable::TApiEditTable(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("CAPTION1", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION2", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION3", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION4", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION5", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION6", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION7", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION8", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION9", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION10", pkString, {ppBrackets, ppUnique});
  AddParameter("NAME", pkString, {ppBrackets, ppUnique});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiEditTable)

TApiEditTableDouble::TApiEditTableDouble(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DOUBLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("NAME", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiEditTableDouble)

TApiEditTableString::TApiEditTableString(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("NAME", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("STRING", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiEditTableString)

TApiExportTable::TApiExportTable(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("BRACKETS", pkBoolean, {ppUnique});
  AddParameter("DATEFORMAT", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("DATESEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("DECIMALSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("FIELDSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique});
  AddParameter("FILTER", pkString, {ppUpper});
  AddParameter("HEADER", pkBoolean, {ppUnique});
  AddParameter("MAXRECORDS", pkInteger64, {ppUnique});
  AddParameter("NULLS", pkBoolean, {ppUnique});
  AddParameter("QUOTED", pkBoolean, {ppUnique});
  AddParameter("STARTRECORD", pkInteger64, {ppUnique});
  AddParameter("SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TIMEFORMAT", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("TIMESEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiExportTable)

TApiImportTable::TApiImportTable(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("ADD", pkBoolean, {ppUnique});
  AddParameter("ADJUST", pkBoolean, {ppUnique});
  AddParameter("CLEAR", pkBoolean, {ppUnique});
  AddParameter("CODING", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("CONTAINS", pkString, {ppUnique, ppUpper});
  AddParameter("CREATEITEMS", pkBoolean, {ppUnique});
  AddParameter("DATEFORMAT", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("DATESEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("DECIMALSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("DIMENSION", pkString, {ppNeeded, ppUpper});
  AddParameter("EMPTYITEM", pkString, {ppBrackets, ppUnique});
  AddParameter("FIELD", pkString, {ppUpper});
  AddParameter("FIELDSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique});
  AddParameter("HEADERS", pkInteger, {ppUnique});
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("QUOTED", pkBoolean, {ppUnique});
  AddParameter("REPLACE", pkString);
  AddParameter("ROUND", pkInteger, {ppUnique});
  AddParameter("SKIP", pkString, {ppUnique, ppUpper});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("THOUSANDSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("TIMEFORMAT", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("TIMESEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiImportTable)

TApiMoveTableDimension::TApiMoveTableDimension(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("DIRECTION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiMoveTableDimension)

TApiMoveTableDouble::TApiMoveTableDouble(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DIRECTION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("DOUBLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiMoveTableDouble)

TApiMoveTableString::TApiMoveTableString(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DIRECTION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("STRING", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiMoveTableString)

TApiSetTableRolePermission::TApiSetTableRolePermission(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("PERMISSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TABLE", pkString, {ppNeeded, ppUpper});
  AddParameter("ROLE", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiSetTableRolePermission)

TApiSetTableUserPermission::TApiSetTableUserPermission(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("PERMISSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TABLE", pkString, {ppNeeded, ppUpper});
  AddParameter("USER", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiSetTableUserPermission)

TApiSetTableVisual::TApiSetTableVisual(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("GROUP", pkString, {ppBrackets});
  AddParameter("GROUPINFOS", pkString);
  AddParameter("ITEM", pkString, {ppBrackets});
  AddParameter("ITEMCOLOR", pkString);
  AddParameter("ITEMID", pkString);
  AddParameter("ITEMINPUT", pkString);
  AddParameter("ITEMX", pkInteger);
  AddParameter("ITEMY", pkInteger);
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiSetTableVisual)

TApiShowTable::TApiShowTable(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowTable)

TApiShowTableFields::TApiShowTableFields(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowTableFields)

TApiShowTableItems::TApiShowTableItems(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString);
  AddParameter("FILTER", pkString, {ppUpper});
  AddParameter("FILTERATTRIBUTE", pkString, {ppUpper});
  AddParameter("FILTERRANGE", pkString, {ppUpper});
  AddParameter("FILTERTREE", pkString, {ppUpper});
  AddParameter("FIND", pkString, {ppUnique, ppUpper});
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowTableItems)

TApiShowTableRolePermissions::TApiShowTableRolePermissions(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("ROLE", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowTableRolePermissions)

TApiShowTableStructure::TApiShowTableStructure(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowTableStructure)

TApiShowTableTree::TApiShowTableTree(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("FILTER", pkString, {ppUpper});
  AddParameter("FILTERATTRIBUTE", pkString, {ppUpper});
  AddParameter("FILTERRANGE", pkString, {ppUpper});
  AddParameter("FILTERTREE", pkString, {ppUpper});
  AddParameter("INVISIBLES", pkBoolean, {ppUnique});
  AddParameter("LEVEL", pkInteger, {ppUnique});
  AddParameter("SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("SUBTREE", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("SUBTREEEXPAND", pkBoolean, {ppUnique});
  AddParameter("SUMSONLY", pkBoolean, {ppUnique});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TREE", pkString, {ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowTableTree)

TApiShowTableUserPermissions::TApiShowTableUserPermissions(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("USER", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowTableUserPermissions)

TApiShowTableVisual::TApiShowTableVisual(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowTableVisual)

TApiShowTables::TApiShowTables(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("FIND", pkString, {ppUnique, ppUpper});
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("FILTER", pkString, {ppObsolete, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowTables)

}  // namespace zelq::commands
