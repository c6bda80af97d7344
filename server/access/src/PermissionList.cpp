/*
 * Keeps the permissions of users and roles on an object and answers whether a user may read, write
 * or run it. One template holds the sorted entries for both kinds of member; the user and role
 * lists add loading from a value file and the rules for administrators. The functions at the end
 * combine both lists, so a right from either is enough. Entries stay in number order, because Find
 * searches by halves, and inserting relies on the index that Find returns. Members are not owned
 * and must be deleted here before their objects go.
 */
#include "zelq/access/PermissionList.h"

#include <algorithm>

#include "zelq/access/Role.h"
#include "zelq/access/User.h"
#include "zelq/core/Database.h"
#include "zelq/core/ValueFile.h"

namespace zelq::access {

using namespace zelq::core;

// If the member is missing, oIndex is the place where it belongs: with numbers 2 and 9, a search
// for 5 gives 1. Null gives -1, which is no place to insert.
template <typename TMember>
bool TMemberPermissionList<TMember>::Find(const TMember* iMember, std::int32_t& oIndex) const {
  if (!iMember) {
    oIndex = -1;
    return false;
  }
  auto it = std::lower_bound(FList.begin(), FList.end(), iMember->Number(),
                             [](const TEntry& e, std::int32_t n) { return e.Member->Number() < n; });
  oIndex = static_cast<std::int32_t>(it - FList.begin());
  return it != FList.end() && it->Member->Number() == iMember->Number();
}

template <typename TMember>
std::int32_t TMemberPermissionList<TMember>::FindIndex(const TMember* iMember) const {
  std::int32_t index;
  return Find(iMember, index) ? index : -1;
}

// The pointer leads into the list itself and is valid only until the next insert or delete.
template <typename TMember>
const typename TMemberPermissionList<TMember>::TEntry* TMemberPermissionList<TMember>::FindPermission(
    const TMember* iMember) const {
  std::int32_t index;
  return Find(iMember, index) ? &FList[static_cast<std::size_t>(index)] : nullptr;
}

// A missing entry and pmNone mean the same to callers.
template <typename TMember>
TPermission TMemberPermissionList<TMember>::EntryPermission(const TMember* iMember) const {
  const TEntry* entry = FindPermission(iMember);
  return entry ? entry->Permission : pmNone;
}

// Ignores an index out of range, so DeleteMember can pass on the -1 of a failed search.
template <typename TMember>
void TMemberPermissionList<TMember>::DeleteIndex(std::int32_t iIndex) {
  if (iIndex >= 0 && iIndex < Count()) FList.erase(FList.begin() + iIndex);
}

template <typename TMember>
void TMemberPermissionList<TMember>::DeleteMember(const TMember* iMember) {
  DeleteIndex(FindIndex(iMember));
}

template <typename TMember>
void TMemberPermissionList<TMember>::DeleteMembers(const TIdentifierArray& iMembers) {
  for (const TIdentifier* member : iMembers) DeleteMember(static_cast<const TMember*>(member));
}

// Neither sorts nor looks for duplicates: the caller must pass the index from a failed Find and a
// member that is not null. The clamp merely keeps the index within the list.
template <typename TMember>
void TMemberPermissionList<TMember>::InsertMember(TMember* iMember, TPermission iPermission, std::int32_t iIndex) {
  iIndex = std::clamp(iIndex, std::int32_t{0}, Count());
  FList.insert(FList.begin() + iIndex, TEntry{iMember, iPermission});
}

// Gives iCopy the same permission as iMember, replacing one it already has. If iMember has no
// entry, iCopy is left unchanged.
template <typename TMember>
void TMemberPermissionList<TMember>::CopyMember(const TMember* iMember, TMember* iCopy) {
  const TEntry* entry = FindPermission(iMember);
  if (!entry || !iCopy) return;
  // Copied by value, because the insert below may move the list and leave the entry pointer
  // dangling.
  const TPermission permission = entry->Permission;
  std::int32_t index;
  if (Find(iCopy, index))
    FList[static_cast<std::size_t>(index)].Permission = permission;
  else
    InsertMember(iCopy, permission, index);
}

// Sets, changes or removes a permission. pmNone deletes the entry, so the absence of an entry
// stands for no permission and the list does not fill up with empty ones.
template <typename TMember>
void TMemberPermissionList<TMember>::SetEntry(TMember* iMember, TPermission iPermission) {
  std::int32_t index;
  const bool found = Find(iMember, index);
  if (!iMember) return;
  if (iPermission == pmNone) {
    if (found) DeleteIndex(index);
  } else if (found) {
    FList[static_cast<std::size_t>(index)].Permission = iPermission;
  } else {
    InsertMember(iMember, iPermission, index);
  }
}

// Writes the section name, the count and then a number and a permission text for each entry, such
// as 12 and "Read". ReadSection takes up after the name, at the count.
template <typename TMember>
void TMemberPermissionList<TMember>::WriteSection(TFileWriter& iWriter, const char* iSection) const {
  iWriter.WriteString(iSection);
  iWriter.WriteInteger(Count());
  for (const TEntry& entry : FList) {
    iWriter.WriteInteger(entry.Member->Number());
    iWriter.WriteString(PermissionToText(entry.Permission));
  }
}

// The template's bodies are in this source file, so other files can link only to the versions made
// here. A new kind of member needs its own line.
template class TMemberPermissionList<TUser>;
template class TMemberPermissionList<TRole>;

namespace {

// Entries arrive in number order from our own files; anything else is put in its place.
template <typename TList, typename TMember>
void AddLoaded(TList& ioList, TMember* iMember, TPermission iPermission) {
  if (!iMember) return;
  std::int32_t index;
  // On a duplicate number the first entry loaded wins, whereas SetEntry overwrites.
  if (ioList.Find(iMember, index)) return;
  ioList.InsertMember(iMember, iPermission, index);
}

}  // namespace

// --- users

void TUserPermissionList::AddUser(std::int32_t iUserNumber, TPermission iPermission) {
  const TUserList* users = FDatabase ? UserListOf(*FDatabase) : nullptr;
  // Without a database or a user list no number can be resolved. Such entries are dropped
  // silently, like those of users who no longer exist.
  TUser* user = users ? users->FindUserNumber(iUserNumber) : nullptr;
  if (!user) return;
  AddLoaded(*this, user, iPermission);
}

// Reads the number and the text before it looks up the user, so a dropped entry does not put the
// reader out of step. iRun decides which words are valid.
void TUserPermissionList::ReadSection(TFileReader& iReader, bool iRun) {
  const std::int32_t count = iReader.ReadCount();
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t number = iReader.ReadInteger();
    const std::string text = iReader.ReadString();
    AddUser(number, iRun ? TextToRunPermission(text) : TextToReadWritePermission(text));
  }
}

void TUserPermissionList::SetPermission(const TIdentifierArray& iUsers, TPermission iPermission) {
  for (TIdentifier* identifier : iUsers) {
    auto* user = static_cast<TUser*>(identifier);
    // Skipped because the queries below give these users full rights without looking at the entry.
    if (user->IsSysAdmin()) continue;
    SetEntry(user, iPermission);
  }
}

// Administrators can write without an entry. For others a value that does not belong to reading or
// writing, such as pmRun, counts as none.
TPermission TUserPermissionList::ReadWritePermission(const TUser* iUser) const {
  if (!iUser) return pmNone;
  if (iUser->IsSysAdmin()) return pmWrite;
  const TPermission p = EntryPermission(iUser);
  return p == pmRead || p == pmWrite ? p : pmNone;
}

// Follows the same pattern for running, so an entry with Read or Write gives no right to run.
TPermission TUserPermissionList::RunPermission(const TUser* iUser) const {
  if (!iUser) return pmNone;
  if (iUser->IsSysAdmin()) return pmRun;
  return EntryPermission(iUser) == pmRun ? pmRun : pmNone;
}

// Names the entry as it is stored, without the filtering of ReadWritePermission.
std::string TUserPermissionList::PermissionReadWriteName(const TUser* iUser) const {
  if (iUser && iUser->IsSysAdmin()) return "Write";
  return PermissionToText(EntryPermission(iUser));
}

std::string TUserPermissionList::PermissionRunName(const TUser* iUser) const {
  if (iUser && iUser->IsSysAdmin()) return "Run";
  return PermissionToText(EntryPermission(iUser));
}

// --- roles

void TRolePermissionList::AddRole(std::int32_t iRoleNumber, TPermission iPermission) {
  const TRoleList* roles = FDatabase ? RoleListOf(*FDatabase) : nullptr;
  TRole* role = roles ? roles->FindRoleNumber(iRoleNumber) : nullptr;
  if (!role) return;
  AddLoaded(*this, role, iPermission);
}

// Works like its counterpart for users, with numbers looked up in the role list.
void TRolePermissionList::ReadSection(TFileReader& iReader, bool iRun) {
  const std::int32_t count = iReader.ReadCount();
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t number = iReader.ReadInteger();
    const std::string text = iReader.ReadString();
    AddRole(number, iRun ? TextToRunPermission(text) : TextToReadWritePermission(text));
  }
}

void TRolePermissionList::SetPermission(const TIdentifierArray& iRoles, TPermission iPermission) {
  for (TIdentifier* identifier : iRoles) {
    auto* role = static_cast<TRole*>(identifier);
    // The permission of an administrator role is not stored; the name functions below report the
    // full right for it.
    if (role->IsAdmin()) continue;
    SetEntry(role, iPermission);
  }
}

// Looks at the entry alone. A null role has none and gives pmNone, so users without a role need no
// special case.
TPermission TRolePermissionList::ReadWritePermission(const TRole* iRole) const {
  const TPermission p = EntryPermission(iRole);
  return p == pmRead || p == pmWrite ? p : pmNone;
}

TPermission TRolePermissionList::RunPermission(const TRole* iRole) const {
  return EntryPermission(iRole) == pmRun ? pmRun : pmNone;
}

std::string TRolePermissionList::PermissionReadWriteName(const TRole* iRole) const {
  if (iRole && iRole->IsAdmin()) return "Write";
  return PermissionToText(EntryPermission(iRole));
}

std::string TRolePermissionList::PermissionRunName(const TRole* iRole) const {
  if (iRole && iRole->IsAdmin()) return "Run";
  return PermissionToText(EntryPermission(iRole));
}

// --- combined

bool UserCanRead(const TRolePermissionList& iRoles, const TUserPermissionList& iUsers, const TUser& iUser) {
  // The role's and the user's own permission are read separately and then combined. With role Read
  // and no entry for the user, reading is allowed and writing is not.
  return HasReadPermission(iRoles.ReadWritePermission(iUser.Role()), iUsers.ReadWritePermission(&iUser));
}

bool UserCanWrite(const TRolePermissionList& iRoles, const TUserPermissionList& iUsers, const TUser& iUser) {
  return HasWritePermission(iRoles.ReadWritePermission(iUser.Role()), iUsers.ReadWritePermission(&iUser));
}

bool UserCanRun(const TRolePermissionList& iRoles, const TUserPermissionList& iUsers, const TUser& iUser) {
  // An administrator passes through the user list, which answers pmRun without an entry.
  return HasRunPermission(iRoles.RunPermission(iUser.Role()), iUsers.RunPermission(&iUser));
}

std::string UserReadWriteName(const TRolePermissionList& iRoles, const TUserPermissionList& iUsers,
                              const TUser& iUser) {
  // Gives the name of the effective permission, whereas the lists' own name functions show one
  // entry each.
  return CombinedReadWriteName(iRoles.ReadWritePermission(iUser.Role()), iUsers.ReadWritePermission(&iUser));
}

std::string UserRunName(const TRolePermissionList& iRoles, const TUserPermissionList& iUsers, const TUser& iUser) {
  return CombinedRunName(iRoles.RunPermission(iUser.Role()), iUsers.RunPermission(&iUser));
}

}  // namespace zelq::access
