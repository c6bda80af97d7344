#include "ApiUser.h"

namespace zelq::commands {

TApiCreateUser::TApiCreateUser(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("ACTIVE", pkBoolean, {ppUnique});
  AddParameter("ADMIN", pkBoolean, {ppUnique});
  AddParameter("DESIGNER", pkBoolean, {ppUnique});
  AddParameter("DOMAIN", pkString, {ppBrackets, ppUnique});
  AddParameter("PASSWORD", pkString, {ppNeeded, ppUnique});
  AddParameter("ROLE", pkString, {ppBrackets, ppUnique});
  AddParameter("USER", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("WORKSHEET", pkString, {ppBrackets, ppUnique});
}

ZELQ_PENDING_RUN(TApiCreateUser)

TApiDeleteUser::TApiDeleteUser(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("USER", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiDeleteUser)

TApiEditPassword::TApiEditPassword(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnUID});
  AddParameter("NEW", pkString, {ppNeeded, ppUnique});
  AddParameter("OLD", pkString, {ppNeeded, ppUnique});
}

ZELQ_PENDING_RUN(TApiEditPassword)

TApiEditUser::TApiEditUser(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("ACTIVE", pkBoolean, {ppUnique});
  AddParameter("ADMIN", pkBoolean, {ppUnique});
  AddParameter("DESIGNER", pkBoolean, {ppUnique});
  AddParameter("DOMAIN", pkString, {ppBrackets, ppUnique});
  AddParameter("ROLE", pkString, {ppBrackets, ppUnique});
  AddParameter("USER", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("WORKSHEET", pkString, {ppBrackets, ppUnique});
}

ZELQ_PENDING_RUN(TApiEditUser)

TApiEditUserPassword::TApiEditUserPassword(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("PASSWORD", pkString, {ppNeeded, ppUnique});
  AddParameter("USER", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiEditUserPassword)

TApiShowUser::TApiShowUser(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("USER", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowUser)

TApiShowUsers::TApiShowUsers(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("FIND", pkString, {ppUnique, ppUpper});
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("FILTER", pkString, {ppObsolete, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowUsers)

TApiShowUserHistrory::TApiShowUserHistrory(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("USER", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowUserHistrory)

TApiCopyUser::TApiCopyUser(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("COPY", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("PASSWORD", pkString, {ppUnique});
  AddParameter("USER", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiCopyUser)

}  // namespace zelq::commands
