#include "ApiUser.h"

#include "zelq/access/User.h"

namespace zelq::commands {

void TApiCreateUser::Body() {
  if (auto* users = access::SessionUserList(*this)) users->CreateUser(*this);
}

void TApiDeleteUser::Body() {
  if (auto* users = access::SessionUserList(*this)) users->DeleteUser(*this);
}

void TApiEditPassword::Body() {
  if (auto* users = access::SessionUserList(*this)) users->EditPassword(*this);
}

void TApiEditUser::Body() {
  if (auto* users = access::SessionUserList(*this)) users->EditUser(*this);
}

void TApiEditUserPassword::Body() {
  if (auto* users = access::SessionUserList(*this)) users->EditUserPassword(*this);
}

void TApiShowUser::Body() {
  if (auto* users = access::SessionUserList(*this)) users->ShowUser(*this);
}

void TApiShowUsers::Body() {
  if (auto* users = access::SessionUserList(*this)) users->ShowUsers(*this);
}

void TApiShowUserHistrory::Body() {
  if (auto* users = access::SessionUserList(*this)) users->ShowUserHistory(*this);
}

void TApiCopyUser::Body() {
  if (auto* users = access::SessionUserList(*this)) users->CopyUser(*this);
}

// The user words, one row each (listed in the order SHOW COMMANDS shows them).
std::vector<TCommandDeclaration> UserCommands() {
  return {
      {"CREATE USER", "User", kListed, dlWrite, ckSystem, {cnAdmin, cnDatabase, cnUID},
       {{"ACTIVE", pkBoolean, {ppUnique}}, {"ADMIN", pkBoolean, {ppUnique}}, {"DESIGNER", pkBoolean, {ppUnique}},
        {"DOMAIN", pkString, {ppBrackets, ppUnique}}, {"PASSWORD", pkString, {ppNeeded, ppUnique}},
        {"ROLE", pkString, {ppBrackets, ppUnique}}, {"USER", pkString, {ppBrackets, ppNeeded, ppUnique}},
        {"WORKSHEET", pkString, {ppBrackets, ppUnique}}},
       &MakeCommand<TApiCreateUser>, ueCreateUser},
      {"DELETE USER", "User", kListed, dlWrite, ckSystem, {cnAdmin, cnDatabase, cnUID},
       {{"USER", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiDeleteUser>, ueDeleteUser},
      {"EDIT PASSWORD", "User", kListed, dlWrite, ckSystem, {cnUID},
       {{"NEW", pkString, {ppNeeded, ppUnique}}, {"OLD", pkString, {ppNeeded, ppUnique}}},
       &MakeCommand<TApiEditPassword>, ueEditPassword},
      {"EDIT USER", "User", kListed, dlWrite, ckSystem, {cnAdmin, cnDatabase, cnUID},
       {{"ACTIVE", pkBoolean, {ppUnique}}, {"ADMIN", pkBoolean, {ppUnique}}, {"DESIGNER", pkBoolean, {ppUnique}},
        {"DOMAIN", pkString, {ppBrackets, ppUnique}}, {"ROLE", pkString, {ppBrackets, ppUnique}},
        {"USER", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"WORKSHEET", pkString, {ppBrackets, ppUnique}}},
       &MakeCommand<TApiEditUser>, ueEditUser},
      {"EDIT USER PASSWORD", "User", kListed, dlWrite, ckSystem, {cnAdmin, cnDatabase, cnUID},
       {{"PASSWORD", pkString, {ppNeeded, ppUnique}}, {"USER", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiEditUserPassword>, ueEditUserPassword},
      {"SHOW USER", "User", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"USER", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowUser>, ueShowUser},
      {"SHOW USERS", "User", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"FIND", pkString, {ppUnique, ppUpper}}, {"MAXRECORDS", pkInteger, {ppUnique}},
        {"FILTER", pkString, {ppObsolete, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowUsers>, ueShowUsers},
      {"SHOW USER HISTORY", "User", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"USER", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowUserHistrory>, ueShowUserHistory},
      {"COPY USER", "", kUnlisted, dlWrite, ckSystem, {cnAdmin, cnDatabase, cnUID},
       {{"COPY", pkString, {ppBrackets, ppNeeded, ppUnique}}, {"PASSWORD", pkString, {ppUnique}},
        {"USER", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiCopyUser>, ueCopyUser},
  };
}

}  // namespace zelq::commands
