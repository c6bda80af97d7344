#pragma once
// What the lists whose objects each carry a user and a role permission list (dimensions,
// tables, calculations, scripts) do alike with them: the PERMISSION value of a SET ...
// PERMISSION request, setting it for the members named, the permission text a listing
// shows, and the user and role hooks every such list answers as a database part.
#include <cstdint>
#include <string>

#include "zelq/access/PermissionList.h"
#include "zelq/access/Role.h"
#include "zelq/access/User.h"
#include "zelq/core/Command.h"
#include "zelq/core/IdentifierFields.h"
#include "zelq/core/IdentifierList.h"

namespace zelq::access {

// Read and Write levels (dimensions, tables) or the Run level (calculations, scripts).
enum TPermissionLevels { plReadWrite, plRun };

// The user list or the role list of the database, to parse the members a request names.
core::TIdentifierListBase* MemberListOf(const core::TDatabase& iDatabase, bool iUsers);

// The request's PERMISSION value: "Permission is empty." or "Invalid permission." with
// Permission= written and false when it is not one of the levels (None always is).
bool ReadPermissionValue(core::TCommand& iCommand, TPermissionLevels iLevels, TPermission& oPermission);

// SET ... USER/ROLE PERMISSION: the objects named by the request (in iObjects), the members
// named by USER or ROLE, each object's entry of each member set to iPermission; Records
// is the number of objects.
template <typename TObject>
void SetObjectPermissions(core::TCommand& iCommand, core::TIdentifierListBase& iObjects,
                          const core::TDatabase& iDatabase, bool iUsers, TPermission iPermission) {
  core::TIdentifierArray objects, members;
  if (!iObjects.ParseIdentifiers(iCommand, false, objects)) return;
  core::TIdentifierListBase* list = MemberListOf(iDatabase, iUsers);
  if (!list || !list->ParseIdentifiers(iCommand, true, members)) return;
  for (core::TIdentifier* identifier : objects) {
    auto* object = static_cast<TObject*>(identifier);
    if (iUsers)
      object->UserPermissions().SetPermission(members, iPermission);
    else
      object->RolePermissions().SetPermission(members, iPermission);
  }
  iCommand.Statistic().Value("Records", static_cast<std::int32_t>(objects.size()));
  iCommand.Output().OK();
}

// The permission text of iMember (a user when iUsers, else a role) on iObject.
template <typename TObject>
std::string MemberPermissionName(TObject& iObject, const core::TIdentifier& iMember, bool iUsers,
                                 TPermissionLevels iLevels) {
  if (iUsers) {
    const auto* user = static_cast<const TUser*>(&iMember);
    return iLevels == plRun ? iObject.UserPermissions().PermissionRunName(user)
                            : iObject.UserPermissions().PermissionReadWriteName(user);
  }
  const auto* role = static_cast<const TRole*>(&iMember);
  return iLevels == plRun ? iObject.RolePermissions().PermissionRunName(role)
                          : iObject.RolePermissions().PermissionReadWriteName(role);
}

// SHOW ... USER/ROLE PERMISSIONS where a record is (member, object, its captions, the
// permission): one per member named and object, in list order; Records is their number.
template <typename TObjects, typename TSchema>
void ShowObjectPermissions(core::TCommand& iCommand, const TObjects& iObjects, const core::TDatabase& iDatabase,
                           bool iUsers, TPermissionLevels iLevels, const TSchema& iUserFields,
                           const TSchema& iRoleFields) {
  core::TIdentifierArray members;
  core::TIdentifierListBase* list = MemberListOf(iDatabase, iUsers);
  if (!list || !list->ParseIdentifiers(iCommand, false, members)) return;
  auto records = iCommand.Records(iUsers ? iUserFields : iRoleFields, core::rsNoStatistic);
  std::int32_t written = 0;
  for (core::TIdentifier* member : members)
    for (auto* object : iObjects) {
      records.Add(member->Name(), object->Name(), core::TCaptionValues{*object},
                  MemberPermissionName(*object, *member, iUsers, iLevels));
      ++written;
    }
  records.Finish();
  iCommand.Statistic().Value("Records", written);
  iCommand.Output().OK();
}

// The user and role hooks over every object of a list.
template <typename TObjects>
void CopyUserPermissions(const TObjects& iObjects, const core::TIdentifier& iUser, const core::TIdentifier& iCopy) {
  for (auto* object : iObjects)
    object->UserPermissions().CopyUser(static_cast<const TUser*>(&iUser),
                                       static_cast<TUser*>(const_cast<core::TIdentifier*>(&iCopy)));
}
template <typename TObjects>
void CopyRolePermissions(const TObjects& iObjects, const core::TIdentifier& iRole, const core::TIdentifier& iCopy) {
  for (auto* object : iObjects)
    object->RolePermissions().CopyRole(static_cast<const TRole*>(&iRole),
                                       static_cast<TRole*>(const_cast<core::TIdentifier*>(&iCopy)));
}
template <typename TObjects>
void DeleteUserPermissions(const TObjects& iObjects, const core::TIdentifierArray& iUsers) {
  for (auto* object : iObjects) object->UserPermissions().DeleteUser(iUsers);
}
template <typename TObjects>
void DeleteRolePermissions(const TObjects& iObjects, const core::TIdentifierArray& iRoles) {
  for (auto* object : iObjects) object->RolePermissions().DeleteRole(iRoles);
}

}  // namespace zelq::access
