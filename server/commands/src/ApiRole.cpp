#include "ApiRole.h"

namespace zelq::commands {

TApiCreateRole::TApiCreateRole(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("ADMIN", pkBoolean, {ppUnique});
  AddParameter("DESIGNER", pkBoolean, {ppUnique});
  AddParameter("ROLE", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("WORKSHEET", pkString, {ppBrackets, ppUnique});
}

ZELQ_PENDING_RUN(TApiCreateRole)

TApiDeleteRole::TApiDeleteRole(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("ROLE", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiDeleteRole)

TApiEditRole::TApiEditRole(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("ADMIN", pkBoolean, {ppUnique});
  AddParameter("DESIGNER", pkBoolean, {ppUnique});
  AddParameter("ROLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("WORKSHEET", pkString, {ppBrackets, ppUnique});
}

ZELQ_PENDING_RUN(TApiEditRole)

TApiShowRole::TApiShowRole(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("ROLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowRole)

TApiShowRoles::TApiShowRoles(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("FIND", pkString, {ppUnique, ppUpper});
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("FILTER", pkString, {ppObsolete, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowRoles)

TApiCopyRole::TApiCopyRole(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("COPY", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("ROLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiCopyRole)

}  // namespace zelq::commands
