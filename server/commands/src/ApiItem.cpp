#include "ApiItem.h"

namespace zelq::commands {

TApiCreateItem::TApiCreateItem(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("ATTRIBUTE", pkString);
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
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("ITEM", pkString, {ppBrackets, ppNeeded, ppUnique});
}

ZELQ_PENDING_RUN(TApiCreateItem)

TApiCreateItems::TApiCreateItems(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("ADJUST", pkBoolean, {ppUnique});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("EDIT", pkBoolean, {ppUnique});
  AddParameter("ITEM", pkString, {ppNeeded});
}

ZELQ_PENDING_RUN(TApiCreateItems)

TApiDeleteItem::TApiDeleteItem(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("ITEM", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiDeleteItem)

TApiEditItem::TApiEditItem(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("ATTRIBUTE", pkString);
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
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("ITEM", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("NAME", pkString, {ppBrackets, ppUnique});
}

ZELQ_PENDING_RUN(TApiEditItem)

TApiSetAttribute::TApiSetAttribute(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("ATTRIBUTE", pkString);
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("ITEM", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiSetAttribute)

TApiSetItemRolePermission::TApiSetItemRolePermission(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("ITEM", pkString, {ppUpper});
  AddParameter("TREE", pkString, {ppUpper});
  AddParameter("ROLE", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiSetItemRolePermission)

TApiSetItemUserPermission::TApiSetItemUserPermission(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("ITEM", pkString, {ppUpper});
  AddParameter("TREE", pkString, {ppUpper});
  AddParameter("USER", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiSetItemUserPermission)

TApiShowActualItem::TApiShowActualItem(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("OFFSET", pkInteger, {ppUnique});
}

ZELQ_PENDING_RUN(TApiShowActualItem)

TApiShowItem::TApiShowItem(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("ITEM", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowItem)

TApiShowItemRolePermissions::TApiShowItemRolePermissions(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUpper});
  AddParameter("ROLE", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowItemRolePermissions)

TApiShowItemTables::TApiShowItemTables(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("BRACKETS", pkBoolean, {ppUnique});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("ITEM", pkString, {ppUpper});
  AddParameter("NULLS", pkBoolean, {ppUnique});
  AddParameter("TABLE", pkString, {ppUpper});
}

ZELQ_PENDING_RUN(TApiShowItemTables)

TApiShowItemUserPermissions::TApiShowItemUserPermissions(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUpper});
  AddParameter("USER", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowItemUserPermissions)

TApiShowItems::TApiShowItems(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("FIND", pkString, {ppUnique, ppUpper});
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("STARTRECORD", pkInteger, {ppUnique});
  AddParameter("FILTER", pkString, {ppObsolete, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowItems)

TApiShowOffsetItem::TApiShowOffsetItem(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("ITEM", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("OFFSET", pkInteger, {ppNeeded, ppUnique});
}

ZELQ_PENDING_RUN(TApiShowOffsetItem)

}  // namespace zelq::commands
