#include "ApiDistribution.h"

namespace zelq::commands {

TApiClearDistribution::TApiClearDistribution(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("DISTRIBUTION", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiClearDistribution)

TApiCopyDistribution::TApiCopyDistribution(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("COPY", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("DATEOFFSET", pkInteger, {ppUnique});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("DISTRIBUTION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiCopyDistribution)

TApiCreateDistribution::TApiCreateDistribution(TCommandFormat iFormat) : TCommand(iFormat) {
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
  AddParameter("DISTRIBUTION", pkString, {ppBrackets, ppNeeded, ppUnique});
}

ZELQ_PENDING_RUN(TApiCreateDistribution)

TApiDeleteDistribution::TApiDeleteDistribution(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("DISTRIBUTION", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiDeleteDistribution)

TApiEditDistribution::TApiEditDistribution(TCommandFormat iFormat) : TCommand(iFormat) {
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
  AddParameter("DISTRIBUTION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("NAME", pkString, {ppBrackets, ppUnique});
}

ZELQ_PENDING_RUN(TApiEditDistribution)

TApiExportDistribution::TApiExportDistribution(TCommandFormat iFormat) : TCommand(iFormat) {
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
  AddParameter("DISTRIBUTION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("FACTOR", pkBoolean, {ppUnique});
  AddParameter("FIELDSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique});
  AddParameter("HEADER", pkBoolean, {ppUnique});
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("QUOTED", pkBoolean, {ppUnique});
}

ZELQ_PENDING_RUN(TApiExportDistribution)

TApiImportDistribution::TApiImportDistribution(TCommandFormat iFormat) : TCommand(iFormat) {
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
  AddParameter("DATEOFFSET", pkInteger, {ppUnique});
  AddParameter("DECIMALSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("DISTRIBUTION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("EDITITEMS", pkBoolean, {ppUnique});
  AddParameter("FACTOR", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("FIELDSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique});
  AddParameter("HEADERS", pkInteger, {ppUnique});
  AddParameter("ITEM", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("QUOTED", pkBoolean, {ppUnique});
  AddParameter("REPLACE", pkString);
  AddParameter("SKIP", pkString, {ppUnique, ppUpper});
  AddParameter("THOUSANDSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiImportDistribution)

TApiSetDistributionItems::TApiSetDistributionItems(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("CREATE", pkBoolean, {ppUnique});
  AddParameter("DATEOFFSET", pkInteger, {ppUnique});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("DISTRIBUTION", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("ITEM", pkText);
}

ZELQ_PENDING_RUN(TApiSetDistributionItems)

TApiShowDistribution::TApiShowDistribution(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("DISTRIBUTION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowDistribution)

TApiShowDistributionItems::TApiShowDistributionItems(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("DISTRIBUTION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowDistributionItems)

TApiShowDistributions::TApiShowDistributions(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("FIND", pkString, {ppUnique, ppUpper});
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("FILTER", pkString, {ppObsolete, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowDistributions)

}  // namespace zelq::commands
