#include "ApiSubtree.h"

namespace zelq::commands {

TApiClearSubtree::TApiClearSubtree(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("SUBTREE", pkString, {ppNeeded, ppUpper});
  AddParameter("TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiClearSubtree)

TApiCopySubtree::TApiCopySubtree(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("COPY", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("SUBTREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiCopySubtree)

TApiCreateSubtree::TApiCreateSubtree(TCommandFormat iFormat) : TCommand(iFormat) {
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
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("SUBTREE", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiCreateSubtree)

TApiDeleteSubtree::TApiDeleteSubtree(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("SUBTREE", pkString, {ppNeeded, ppUpper});
  AddParameter("TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiDeleteSubtree)

TApiEditSubtree::TApiEditSubtree(TCommandFormat iFormat) : TCommand(iFormat) {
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
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("NAME", pkString, {ppBrackets, ppUnique});
  AddParameter("SUBTREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiEditSubtree)

TApiSetSubtreeItems::TApiSetSubtreeItems(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("CREATE", pkBoolean, {ppUnique});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("ITEM", pkString, {ppUpper});
  AddParameter("SUBTREE", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("SUM", pkString, {ppUpper});
  AddParameter("TREE", pkString, {ppBrackets, ppNeeded, ppUnique});
}

ZELQ_PENDING_RUN(TApiSetSubtreeItems)

TApiShowSubtree::TApiShowSubtree(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("SUBTREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowSubtree)

TApiShowSubtreeItems::TApiShowSubtreeItems(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("SUBTREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("SUMSONLY", pkBoolean, {ppUnique});
  AddParameter("TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowSubtreeItems)

TApiShowSubtrees::TApiShowSubtrees(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("FIND", pkString, {ppUnique, ppUpper});
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("FILTER", pkString, {ppObsolete, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowSubtrees)

}  // namespace zelq::commands
