#include "ApiLink.h"

namespace zelq::commands {

TApiCreateLink::TApiCreateLink(TCommandFormat iFormat) : TCommand(iFormat) {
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
  AddParameter("DERIVATION", pkBoolean, {ppUnique});
  AddParameter("DESTINATION", pkString, {ppBrackets, ppNeeded, ppUpper});
  AddParameter("FIELD", pkString, {ppUpper});
  AddParameter("FIXED", pkString, {ppUpper});
  AddParameter("LINK", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("SOURCE", pkString, {ppBrackets, ppNeeded, ppUpper});
  AddParameter("SUM", pkString, {ppUpper});
}

ZELQ_PENDING_RUN(TApiCreateLink)

TApiDeleteLink::TApiDeleteLink(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("LINK", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiDeleteLink)

TApiEditLink::TApiEditLink(TCommandFormat iFormat) : TCommand(iFormat) {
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
  AddParameter("LINK", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("NAME", pkString, {ppBrackets, ppUnique});
}

ZELQ_PENDING_RUN(TApiEditLink)

TApiShowLink::TApiShowLink(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("LINK", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowLink)

TApiShowLinkFields::TApiShowLinkFields(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("LINK", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowLinkFields)

TApiShowLinks::TApiShowLinks(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("FIND", pkString, {ppUnique, ppUpper});
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("FILTER", pkString, {ppObsolete, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowLinks)

}  // namespace zelq::commands
