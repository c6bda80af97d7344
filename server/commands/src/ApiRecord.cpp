#include "ApiRecord.h"

namespace zelq::commands {

TApiChangeRecords::TApiChangeRecords(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("ADD", pkBoolean, {ppUnique});
  AddParameter("CHANGE", pkString, {ppNeeded, ppUpper});
  AddParameter("DATEOFFSET", pkInteger, {ppUnique});
  AddParameter("FACTOR", pkString);
  AddParameter("FILTER", pkString, {ppUpper});
  AddParameter("FILTERATTRIBUTE", pkString, {ppUpper});
  AddParameter("FILTERFIELD", pkString, {ppUpper});
  AddParameter("FILTERRANGE", pkString, {ppUpper});
  AddParameter("FILTERTREE", pkString, {ppUpper});
  AddParameter("SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("VALUE", pkString);
}

ZELQ_PENDING_RUN(TApiChangeRecords)

TApiConsolidateRecords::TApiConsolidateRecords(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("CALCDOUBLE", pkString);
  AddParameter("CALCSTRING", pkString);
  AddParameter("COUNT", pkString);
  AddParameter("COUNTITEMS", pkString);
  AddParameter("DIMENSION", pkString);
  AddParameter("FILTER", pkString, {ppUpper});
  AddParameter("FILTERATTRIBUTE", pkString, {ppUpper});
  AddParameter("FILTERFIELD", pkString, {ppUpper});
  AddParameter("FILTERRANGE", pkString, {ppUpper});
  AddParameter("FILTERTREE", pkString, {ppUpper});
  AddParameter("GROUPCOUNT", pkString);
  AddParameter("GROUPCOUNTITEMS", pkString);
  AddParameter("GROUPMAX", pkString);
  AddParameter("GROUPMIN", pkString);
  AddParameter("GROUPSTOFILTERS", pkBoolean, {ppUnique});
  AddParameter("GROUPSUM", pkString);
  AddParameter("MAX", pkString);
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("MIN", pkString);
  AddParameter("NULLS", pkBoolean, {ppUnique});
  AddParameter("SORT", pkString);
  AddParameter("SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("SUM", pkString);
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("THREADS", pkBoolean, {ppUnique});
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

ZELQ_PENDING_RUN(TApiConsolidateRecords)

TApiCopyRecords::TApiCopyRecords(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("ADD", pkBoolean, {ppUnique});
  AddParameter("COUNT", pkString);
  AddParameter("DATEOFFSET", pkInteger, {ppUnique});
  AddParameter("DESTINATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("DIMENSION", pkString);
  AddParameter("FACTOR", pkString);
  AddParameter("FILTER", pkString, {ppUpper});
  AddParameter("FILTERATTRIBUTE", pkString, {ppUpper});
  AddParameter("FILTERFIELD", pkString, {ppUpper});
  AddParameter("FILTERRANGE", pkString, {ppUpper});
  AddParameter("FILTERTREE", pkString, {ppUpper});
  AddParameter("MAX", pkString);
  AddParameter("MIN", pkString);
  AddParameter("SOURCE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("SUM", pkString);
  AddParameter("TARGET", pkString);
  AddParameter("THREADS", pkBoolean, {ppUnique});
}

ZELQ_PENDING_RUN(TApiCopyRecords)

TApiCreateRecords::TApiCreateRecords(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("ADD", pkBoolean, {ppUnique});
  AddParameter("DISTRIBUTION", pkString);
  AddParameter("FACTOR", pkString);
  AddParameter("FILTER", pkString, {ppUpper});
  AddParameter("FILTERATTRIBUTE", pkString, {ppUpper});
  AddParameter("FILTERRANGE", pkString, {ppUpper});
  AddParameter("FILTERTREE", pkString, {ppUpper});
  AddParameter("SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TARGET", pkString);
  AddParameter("VALUE", pkString);
  AddParameter("VISUALGROUP", pkString, {ppBrackets});
  AddParameter("VISUALGROUPINFOS", pkString);
  AddParameter("VISUALITEM", pkString, {ppBrackets});
  AddParameter("VISUALITEMCOLOR", pkString);
  AddParameter("VISUALITEMID", pkString);
  AddParameter("VISUALITEMINPUT", pkText);
  AddParameter("VISUALITEMX", pkInteger);
  AddParameter("VISUALITEMY", pkInteger);
}

ZELQ_PENDING_RUN(TApiCreateRecords)

TApiDeleteRecords::TApiDeleteRecords(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("FILTER", pkString, {ppUpper});
  AddParameter("FILTERATTRIBUTE", pkString, {ppUpper});
  AddParameter("FILTERFIELD", pkString, {ppUpper});
  AddParameter("FILTERRANGE", pkString, {ppUpper});
  AddParameter("FILTERTREE", pkString, {ppUpper});
  AddParameter("SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiDeleteRecords)

TApiRefreshRecords::TApiRefreshRecords(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("ADD", pkBoolean, {ppUnique});
  AddParameter("COPY", pkString);
  AddParameter("DISTRIBUTION", pkString);
  AddParameter("FACTOR", pkString);
  AddParameter("FILTER", pkString, {ppUpper});
  AddParameter("FILTERATTRIBUTE", pkString, {ppUpper});
  AddParameter("FILTERFIELD", pkString, {ppUpper});
  AddParameter("FILTERRANGE", pkString, {ppUpper});
  AddParameter("FILTERTREE", pkString, {ppUpper});
  AddParameter("SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TARGET", pkString);
  AddParameter("VALUE", pkString);
}

ZELQ_PENDING_RUN(TApiRefreshRecords)

TApiSetRecord::TApiSetRecord(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("ADD", pkBoolean, {ppUnique});
  AddParameter("DATEOFFSET", pkInteger, {ppUnique});
  AddParameter("ITEM", pkString, {ppNeeded, ppUpper});
  AddParameter("SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("VALUE", pkString);
}

ZELQ_PENDING_RUN(TApiSetRecord)

TApiSetRecords::TApiSetRecords(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("ADD", pkBoolean, {ppUnique});
  AddParameter("RECORD", pkString);
  AddParameter("SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiSetRecords)

TApiSetTreeRecords::TApiSetTreeRecords(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("ADD", pkBoolean, {ppUnique});
  AddParameter("CREATE", pkBoolean, {ppUnique});
  AddParameter("DATEOFFSET", pkInteger, {ppUnique});
  AddParameter("DISTRIBUTION", pkString);
  AddParameter("FACTOR", pkString);
  AddParameter("ITEM", pkString, {ppNeeded, ppUpper});
  AddParameter("SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TARGET", pkString);
  AddParameter("VALUE", pkString);
}

ZELQ_PENDING_RUN(TApiSetTreeRecords)

TApiShowDimensionRecords::TApiShowDimensionRecords(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("FILTER", pkString, {ppUpper});
  AddParameter("FIND", pkString, {ppUnique, ppUpper});
  AddParameter("MAXRECORDS", pkInteger64, {ppUnique});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowDimensionRecords)

TApiShowRecords::TApiShowRecords(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("CALCDOUBLE", pkString);
  AddParameter("CALCSTRING", pkString);
  AddParameter("DIMENSION", pkString);
  AddParameter("FIELD", pkString);
  AddParameter("FILTER", pkString, {ppUpper});
  AddParameter("FILTERATTRIBUTE", pkString, {ppUpper});
  AddParameter("FILTERFIELD", pkString, {ppUpper});
  AddParameter("FILTERRANGE", pkString, {ppUpper});
  AddParameter("FILTERTREE", pkString, {ppUpper});
  AddParameter("MAXRECORDS", pkInteger64, {ppUnique});
  AddParameter("NULLS", pkBoolean, {ppUnique});
  AddParameter("STARTRECORD", pkInteger64, {ppUnique});
  AddParameter("SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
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

ZELQ_PENDING_RUN(TApiShowRecords)

TApiUpdateRecords::TApiUpdateRecords(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("ADD", pkBoolean, {ppUnique});
  AddParameter("COPY", pkString);
  AddParameter("DISTRIBUTION", pkString);
  AddParameter("FACTOR", pkString);
  AddParameter("FILTER", pkString, {ppUpper});
  AddParameter("FILTERATTRIBUTE", pkString, {ppUpper});
  AddParameter("FILTERFIELD", pkString, {ppUpper});
  AddParameter("FILTERRANGE", pkString, {ppUpper});
  AddParameter("FILTERTREE", pkString, {ppUpper});
  AddParameter("SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TARGET", pkString);
  AddParameter("VALUE", pkString);
  AddParameter("VISUALGROUP", pkString, {ppBrackets});
  AddParameter("VISUALGROUPINFOS", pkString);
  AddParameter("VISUALITEM", pkString, {ppBrackets});
  AddParameter("VISUALITEMCOLOR", pkString);
  AddParameter("VISUALITEMID", pkString);
  AddParameter("VISUALITEMINPUT", pkText);
  AddParameter("VISUALITEMX", pkInteger);
  AddParameter("VISUALITEMY", pkInteger);
}

ZELQ_PENDING_RUN(TApiUpdateRecords)

TApiUpdateRecordsCount::TApiUpdateRecordsCount(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiUpdateRecordsCount)

}  // namespace zelq::commands
