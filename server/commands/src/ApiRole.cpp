/*
 * Hands the role commands to the role list of the session and declares their rows. Every body
 * follows one path: fetch the list through SessionRoleList, and if there is one, call the matching
 * method with the command itself as the request.
 */
#include "ApiRole.h"

#include "zelq/access/Role.h"
#include "zelq/access/User.h"

namespace zelq::commands {

// Without a role list the body returns and writes nothing of its own, unlike the log commands,
// which report an error. The other bodies here behave the same way.
void TApiCreateRole::Body() {
  if (auto* roles = access::SessionRoleList(*this)) roles->CreateRole(*this);
}

void TApiDeleteRole::Body() {
  if (auto* roles = access::SessionRoleList(*this)) roles->DeleteRole(*this);
}

void TApiEditRole::Body() {
  if (auto* roles = access::SessionRoleList(*this)) roles->EditRole(*this);
}

void TApiShowRole::Body() {
  if (auto* roles = access::SessionRoleList(*this)) roles->ShowRole(*this);
}

void TApiShowRoles::Body() {
  if (auto* roles = access::SessionRoleList(*this)) roles->ShowRoles(*this);
}

void TApiCopyRole::Body() {
  if (auto* roles = access::SessionRoleList(*this)) roles->CopyRole(*this);
}

// The role words, one row each (listed in the order SHOW COMMANDS shows them).
std::vector<TCommandDeclaration> RoleCommands() {
  // All rows list cnAdmin, even the two that only show roles. COPY ROLE differs from the rest: it
  // is kUnlisted and pairs dlWrite with ckSystem, where the other writing rows have ckWrite. Its
  // ROLE has ppUpper like the ROLE of EDIT ROLE, while COPY has none, like the ROLE of CREATE
  // ROLE. Each row ends with its own ue value, which must be changed along with the class when a
  // row is copied.
  return {
      {"CREATE ROLE", "Role", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"ADMIN", pkBoolean, {ppUnique}}, {"DESIGNER", pkBoolean, {ppUnique}},
        {"ROLE", pkString, {ppBrackets, ppNeeded, ppUnique}}, {"WORKSHEET", pkString, {ppBrackets, ppUnique}}},
       &MakeCommand<TApiCreateRole>, ueCreateRole},
      {"DELETE ROLE", "Role", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"ROLE", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiDeleteRole>, ueDeleteRole},
      {"EDIT ROLE", "Role", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"ADMIN", pkBoolean, {ppUnique}}, {"DESIGNER", pkBoolean, {ppUnique}},
        {"ROLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"WORKSHEET", pkString, {ppBrackets, ppUnique}}},
       &MakeCommand<TApiEditRole>, ueEditRole},
      {"SHOW ROLE", "Role", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"ROLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowRole>, ueShowRole},
      {"SHOW ROLES", "Role", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"FIND", pkString, {ppUnique, ppUpper}}, {"MAXRECORDS", pkInteger, {ppUnique}},
        {"FILTER", pkString, {ppObsolete, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowRoles>, ueShowRoles},
      {"COPY ROLE", "", kUnlisted, dlWrite, ckSystem, {cnAdmin, cnDatabase, cnUID},
       {{"COPY", pkString, {ppBrackets, ppNeeded, ppUnique}},
        {"ROLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiCopyRole>, ueCopyRole},
  };
}

}  // namespace zelq::commands
