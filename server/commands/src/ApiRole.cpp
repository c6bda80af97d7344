#include "ApiRole.h"

#include "zelq/runtime/Role.h"
#include "zelq/runtime/User.h"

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

void TApiCreateRole::Run() {
  if (auto* roles = runtime::SessionRoleList(*this)) roles->CreateRole(*this);
  TCommand::Run();
}

TApiDeleteRole::TApiDeleteRole(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("ROLE", pkString, {ppNeeded, ppUpper});
}

void TApiDeleteRole::Run() {
  if (auto* roles = runtime::SessionRoleList(*this)) roles->DeleteRole(*this);
  TCommand::Run();
}

TApiEditRole::TApiEditRole(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("ADMIN", pkBoolean, {ppUnique});
  AddParameter("DESIGNER", pkBoolean, {ppUnique});
  AddParameter("ROLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("WORKSHEET", pkString, {ppBrackets, ppUnique});
}

void TApiEditRole::Run() {
  if (auto* roles = runtime::SessionRoleList(*this)) roles->EditRole(*this);
  TCommand::Run();
}

TApiShowRole::TApiShowRole(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("ROLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

void TApiShowRole::Run() {
  if (auto* roles = runtime::SessionRoleList(*this)) roles->ShowRole(*this);
  TCommand::Run();
}

TApiShowRoles::TApiShowRoles(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("FIND", pkString, {ppUnique, ppUpper});
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("FILTER", pkString, {ppObsolete, ppUnique, ppUpper});
}

void TApiShowRoles::Run() {
  if (auto* roles = runtime::SessionRoleList(*this)) roles->ShowRoles(*this);
  TCommand::Run();
}

TApiCopyRole::TApiCopyRole(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("COPY", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("ROLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

void TApiCopyRole::Run() {
  if (auto* roles = runtime::SessionRoleList(*this)) roles->CopyRole(*this);
  TCommand::Run();
}

}  // namespace zelq::commands
