#include "ApiUser.h"

#include "zelq/runtime/User.h"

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

void TApiCreateUser::Run() {
  if (auto* users = runtime::SessionUserList(*this)) users->CreateUser(*this);
  TCommand::Run();
}

TApiDeleteUser::TApiDeleteUser(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("USER", pkString, {ppNeeded, ppUpper});
}

void TApiDeleteUser::Run() {
  if (auto* users = runtime::SessionUserList(*this)) users->DeleteUser(*this);
  TCommand::Run();
}

TApiEditPassword::TApiEditPassword(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnUID});
  AddParameter("NEW", pkString, {ppNeeded, ppUnique});
  AddParameter("OLD", pkString, {ppNeeded, ppUnique});
}

void TApiEditPassword::Run() {
  if (auto* users = runtime::SessionUserList(*this)) users->EditPassword(*this);
  TCommand::Run();
}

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

void TApiEditUser::Run() {
  if (auto* users = runtime::SessionUserList(*this)) users->EditUser(*this);
  TCommand::Run();
}

TApiEditUserPassword::TApiEditUserPassword(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("PASSWORD", pkString, {ppNeeded, ppUnique});
  AddParameter("USER", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

void TApiEditUserPassword::Run() {
  if (auto* users = runtime::SessionUserList(*this)) users->EditUserPassword(*this);
  TCommand::Run();
}

TApiShowUser::TApiShowUser(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("USER", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

void TApiShowUser::Run() {
  if (auto* users = runtime::SessionUserList(*this)) users->ShowUser(*this);
  TCommand::Run();
}

TApiShowUsers::TApiShowUsers(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("FIND", pkString, {ppUnique, ppUpper});
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("FILTER", pkString, {ppObsolete, ppUnique, ppUpper});
}

void TApiShowUsers::Run() {
  if (auto* users = runtime::SessionUserList(*this)) users->ShowUsers(*this);
  TCommand::Run();
}

TApiShowUserHistrory::TApiShowUserHistrory(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("USER", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

void TApiShowUserHistrory::Run() {
  if (auto* users = runtime::SessionUserList(*this)) users->ShowUserHistory(*this);
  TCommand::Run();
}

TApiCopyUser::TApiCopyUser(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("COPY", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("PASSWORD", pkString, {ppUnique});
  AddParameter("USER", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

void TApiCopyUser::Run() {
  if (auto* users = runtime::SessionUserList(*this)) users->CopyUser(*this);
  TCommand::Run();
}

}  // namespace zelq::commands
