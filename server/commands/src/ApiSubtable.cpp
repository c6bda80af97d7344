#include "ApiSubtable.h"

namespace zelq::commands {

TApiClearSubtable::TApiClearSubtable(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("SUBTABLE", pkString, {ppNeeded, ppUpper});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiClearSubtable)

TApiCopySubtable::TApiCopySubtable(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("COPY", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("SUBTABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiCopySubtable)

TApiCreateSubtable::TApiCreateSubtable(TCommandFormat iFormat) : TCommand(iFormat) {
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
  AddParameter("SUBTABLE", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiCreateSubtable)

TApiDeleteSubtable::TApiDeleteSubtable(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("SUBTABLE", pkString, {ppNeeded, ppUpper});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiDeleteSubtable)

TApiEditSubtable::TApiEditSubtable(TCommandFormat iFormat) : TCommand(iFormat) {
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
  AddParameter("SUBTABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiEditSubtable)

TApiSetSubtableItems::TApiSetSubtableItems(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("CREATE", pkBoolean, {ppUnique});
  AddParameter("ITEM", pkString, {ppUpper});
  AddParameter("SUBTABLE", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("TREE", pkString, {ppUpper});
}

ZELQ_PENDING_RUN(TApiSetSubtableItems)

TApiShowSubtable::TApiShowSubtable(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("SUBTABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowSubtable)

TApiShowSubtableItems::TApiShowSubtableItems(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("SUBTABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowSubtableItems)

TApiShowSubtables::TApiShowSubtables(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("FIND", pkString, {ppUnique, ppUpper});
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("FILTER", pkString, {ppObsolete, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowSubtables)

}  // namespace zelq::commands
