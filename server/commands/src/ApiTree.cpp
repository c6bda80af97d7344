#include "ApiTree.h"

namespace zelq::commands {

TApiClearTree::TApiClearTree(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TREE", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiClearTree)

TApiConsolidateTree::TApiConsolidateTree(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("CALCDOUBLE", pkString);
  AddParameter("CALCSTRING", pkString);
  AddParameter("COUNT", pkString);
  AddParameter("COUNTITEMS", pkString);
  AddParameter("FILTER", pkString, {ppUpper});
  AddParameter("FILTERATTRIBUTE", pkString, {ppUpper});
  AddParameter("FILTERFIELD", pkString, {ppUpper});
  AddParameter("FILTERRANGE", pkString, {ppUpper});
  AddParameter("FILTERTREE", pkString, {ppUpper});
  AddParameter("FORMAT", pkString, {ppBrackets});
  AddParameter("GROUPCOUNT", pkString);
  AddParameter("GROUPCOUNTITEMS", pkString);
  AddParameter("GROUPMAX", pkString);
  AddParameter("GROUPMIN", pkString);
  AddParameter("GROUPSTOFILTERS", pkBoolean, {ppUnique});
  AddParameter("GROUPSUM", pkString);
  AddParameter("INVISIBLES", pkBoolean, {ppUnique});
  AddParameter("LEVEL", pkInteger, {ppUnique});
  AddParameter("MAX", pkString);
  AddParameter("MIN", pkString);
  AddParameter("NULLS", pkBoolean, {ppUnique});
  AddParameter("SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("SUBTREE", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("SUBTREEEXPAND", pkBoolean, {ppUnique});
  AddParameter("SUM", pkString);
  AddParameter("SUMSONLY", pkBoolean, {ppUnique});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("THREADS", pkBoolean, {ppUnique});
  AddParameter("TREE", pkString, {ppNeeded, ppUnique, ppUpper});
  AddParameter("VISUALGROUP", pkString, {ppBrackets});
  AddParameter("VISUALGROUPINFOS", pkString);
  AddParameter("VISUALITEM", pkString, {ppBrackets});
  AddParameter("VISUALITEMCOLOR", pkString);
  AddParameter("VISUALITEMID", pkString);
  AddParameter("VISUALITEMINPUT", pkText);
  AddParameter("VISUALITEMX", pkInteger);
  AddParameter("VISUALITEMY", pkInteger);
  AddParameter("SCRIPTLANGUAGE", pkString, {ppObsolete});
}

ZELQ_PENDING_RUN(TApiConsolidateTree)

TApiCopyTree::TApiCopyTree(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("COPY", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiCopyTree)

TApiCreateTree::TApiCreateTree(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("ADDNEWITEMS", pkBoolean, {ppUnique});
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
  AddParameter("TREE", pkString, {ppBrackets, ppNeeded, ppUnique});
}

ZELQ_PENDING_RUN(TApiCreateTree)

TApiDeleteTree::TApiDeleteTree(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TREE", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiDeleteTree)

TApiEditTree::TApiEditTree(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("ADDNEWITEMS", pkBoolean, {ppUnique});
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
  AddParameter("TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiEditTree)

TApiExportTree::TApiExportTree(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("ATTRIBUTE", pkBoolean, {ppUnique});
  AddParameter("BRACKETS", pkBoolean, {ppUnique});
  AddParameter("CAPTION1", pkBoolean, {ppUnique});
  AddParameter("CAPTION2", pkBoolean, {ppUnique});
  AddParameter("CAPTION3", pkBoolean, {ppUnique});
  AddParameter("CAPTION4", pkBoolean, {ppUnique});
  AddParameter("CAPTION5", pkBoolean, {ppUnique});
  AddParameter("CAPTION6", pkBoolean, {ppUnique});
  AddParameter("CAPTION7", pkBoolean, {ppUnique});
  AddParameter("CAPTION8", pkBoolean, {ppUnique});
  AddParameter("CAPTION9", pkBoolean, {ppUnique});
  AddParameter("CAPTION10", pkBoolean, {ppUnique});
  AddParameter("DECIMALSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("FACTOR", pkBoolean, {ppUnique});
  AddParameter("FIELDSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique});
  AddParameter("HEADER", pkBoolean, {ppUnique});
  AddParameter("INVISIBLE", pkBoolean, {ppUnique});
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("QUOTED", pkBoolean, {ppUnique});
  AddParameter("TOP", pkString, {ppUnique});
  AddParameter("TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiExportTree)

TApiImportTree::TApiImportTree(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("ADJUST", pkBoolean, {ppUnique});
  AddParameter("ATTRIBUTE", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("CAPTION1", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("CAPTION2", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("CAPTION3", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("CAPTION4", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("CAPTION5", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("CAPTION6", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("CAPTION7", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("CAPTION8", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("CAPTION9", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("CAPTION10", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("CODING", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("CONTAINS", pkString, {ppUnique, ppUpper});
  AddParameter("CREATEITEMS", pkBoolean, {ppUnique});
  AddParameter("DECIMALSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("EDITITEMS", pkBoolean, {ppUnique});
  AddParameter("FACTOR", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("FIELDSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique});
  AddParameter("HEADERS", pkInteger, {ppUnique});
  AddParameter("IGNOREERRORS", pkBoolean, {ppUnique});
  AddParameter("INVISIBLE", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("ITEM", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("KIND", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("PARENT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("QUOTED", pkBoolean, {ppUnique});
  AddParameter("REPLACE", pkString);
  AddParameter("SKIP", pkString, {ppUnique, ppUpper});
  AddParameter("THOUSANDSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("TOP", pkString, {ppUnique, ppUpper});
  AddParameter("TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiImportTree)

TApiSetTreeItems::TApiSetTreeItems(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("CREATE", pkBoolean, {ppUnique});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("IGNOREERRORS", pkBoolean, {ppUnique});
  AddParameter("ITEM", pkText);
  AddParameter("SUM", pkText);
  AddParameter("TREE", pkString, {ppBrackets, ppNeeded, ppUnique});
}

ZELQ_PENDING_RUN(TApiSetTreeItems)

TApiShowTree::TApiShowTree(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowTree)

TApiShowTreeItems::TApiShowTreeItems(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("INVISIBLES", pkBoolean, {ppUnique});
  AddParameter("LEVEL", pkInteger, {ppUnique});
  AddParameter("SUMSONLY", pkBoolean, {ppUnique});
  AddParameter("SUBTREE", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowTreeItems)

TApiShowTreeSumItems::TApiShowTreeSumItems(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("SUM", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowTreeSumItems)

TApiShowTrees::TApiShowTrees(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("FIND", pkString, {ppUnique, ppUpper});
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("FILTER", pkString, {ppObsolete, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowTrees)

}  // namespace zelq::commands
