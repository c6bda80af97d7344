#pragma once
// The two permission lists that dimensions, tables, calculations and scripts each carry:
// one entry per role and one per user, ordered by number, at most one entry per member,
// never an entry of None (setting None removes it). The lists borrow users and roles;
// the owner's DeleteUser / DeleteRole hooks (TDatabasePart) must drop them before they
// are freed, and CopyUser / CopyRole copy their entries.
//
// The permission of a user on an owner: role level (the role list's entry of the user's
// role) and user level (Write or Run for Sys and administrators, else the user's entry)
// combined as Permission.h says — see UserCanRead / UserCanWrite / UserCanRun.
//
// Threads: no lock of their own; read and changed under the lock of the owner's database.
#include <cstdint>
#include <string>
#include <vector>

#include "zelq/access/Permission.h"
#include "zelq/core/Identifier.h"

namespace zelq::core {
class TDatabase;
class TFileReader;
class TFileWriter;
}  // namespace zelq::core

namespace zelq::access {

class TRole;
class TUser;

template <typename TMember>
struct TMemberPermission {
  TMember* Member = nullptr;
  TPermission Permission = pmNone;
};

// What the user list and the role list share.
template <typename TMember>
class TMemberPermissionList {
public:
  using TEntry = TMemberPermission<TMember>;

  TMemberPermissionList(core::TIdentifier* iOwner, core::TDatabase* iDatabase) : FOwner(iOwner), FDatabase(iDatabase) {}

  core::TIdentifier* Owner() const { return FOwner; }
  core::TDatabase* Database() const { return FDatabase; }
  const std::vector<TEntry>& List() const { return FList; }
  std::int32_t Count() const { return static_cast<std::int32_t>(FList.size()); }
  void Clear() { FList.clear(); }

  // By number; on a miss oIndex is where the member's entry would go (-1 for no member).
  bool Find(const TMember* iMember, std::int32_t& oIndex) const;
  std::int32_t FindIndex(const TMember* iMember) const;
  const TEntry* FindPermission(const TMember* iMember) const;
  // The entry's level, pmNone without one.
  TPermission EntryPermission(const TMember* iMember) const;

  void DeleteIndex(std::int32_t iIndex);
  void DeleteMember(const TMember* iMember);
  void DeleteMembers(const core::TIdentifierArray& iMembers);
  void InsertMember(TMember* iMember, TPermission iPermission, std::int32_t iIndex);
  // iCopy gets iMember's entry (replacing its own) when iMember has one.
  void CopyMember(const TMember* iMember, TMember* iCopy);
  // Sets or removes (pmNone) one member's entry, without the administrator rule.
  void SetEntry(TMember* iMember, TPermission iPermission);

  // The file section: the name, the count, then number and level text per entry.
  void WriteSection(core::TFileWriter& iWriter, const char* iSection) const;

protected:
  core::TIdentifier* FOwner;
  core::TDatabase* FDatabase;
  std::vector<TEntry> FList;
};

class TUserPermissionList : public TMemberPermissionList<TUser> {
public:
  using TMemberPermissionList::TMemberPermissionList;

  bool FindUser(const TUser* iUser, std::int32_t& oIndex) const { return Find(iUser, oIndex); }
  std::int32_t FindUser(const TUser* iUser) const { return FindIndex(iUser); }
  const TEntry* FindUserPermission(const TUser* iUser) const { return FindPermission(iUser); }
  void DeleteUser(const TUser* iUser) { DeleteMember(iUser); }
  void DeleteUser(const core::TIdentifierArray& iUsers) { DeleteMembers(iUsers); }
  void CopyUser(const TUser* iUser, TUser* iCopy) { CopyMember(iUser, iCopy); }
  void InsertUser(TUser* iUser, TPermission iPermission, std::int32_t iIndex) {
    InsertMember(iUser, iPermission, iIndex);
  }

  // Loading: the user of that number in the database's user list; unknown numbers are
  // dropped, an unknown level text is kept as pmInvalid (counts as none).
  void AddUser(std::int32_t iUserNumber, TPermission iPermission);
  // Reads the entries after the section name "UserPermissions"; iRun picks run levels.
  void ReadSection(core::TFileReader& iReader, bool iRun);
  void WriteSection(core::TFileWriter& iWriter) const {
    TMemberPermissionList::WriteSection(iWriter, "UserPermissions");
  }

  // SET ... USER PERMISSION for one owner: Sys and administrators are skipped (they may
  // do everything anyway), None removes the entry, other levels set it.
  void SetPermission(const core::TIdentifierArray& iUsers, TPermission iPermission);
  // Write for Sys and administrators; otherwise Read or Write of the entry, else None.
  TPermission ReadWritePermission(const TUser* iUser) const;
  // Run for Sys and administrators; otherwise Run of the entry, else None.
  TPermission RunPermission(const TUser* iUser) const;
  std::string PermissionReadWriteName(const TUser* iUser) const;
  std::string PermissionRunName(const TUser* iUser) const;
};

class TRolePermissionList : public TMemberPermissionList<TRole> {
public:
  using TMemberPermissionList::TMemberPermissionList;

  bool FindRole(const TRole* iRole, std::int32_t& oIndex) const { return Find(iRole, oIndex); }
  std::int32_t FindRole(const TRole* iRole) const { return FindIndex(iRole); }
  const TEntry* FindRolePermission(const TRole* iRole) const { return FindPermission(iRole); }
  void DeleteRole(const TRole* iRole) { DeleteMember(iRole); }
  void DeleteRole(const core::TIdentifierArray& iRoles) { DeleteMembers(iRoles); }
  void CopyRole(const TRole* iRole, TRole* iCopy) { CopyMember(iRole, iCopy); }
  void InsertRole(TRole* iRole, TPermission iPermission, std::int32_t iIndex) {
    InsertMember(iRole, iPermission, iIndex);
  }

  void AddRole(std::int32_t iRoleNumber, TPermission iPermission);
  void ReadSection(core::TFileReader& iReader, bool iRun);
  void WriteSection(core::TFileWriter& iWriter) const {
    TMemberPermissionList::WriteSection(iWriter, "RolePermissions");
  }

  // Administrator roles are skipped.
  void SetPermission(const core::TIdentifierArray& iRoles, TPermission iPermission);
  // The entry's Read or Write (None for no role); the administrator option plays no part.
  TPermission ReadWritePermission(const TRole* iRole) const;
  TPermission RunPermission(const TRole* iRole) const;
  // "Write" / "Run" for an administrator role, otherwise the entry's text or "None".
  std::string PermissionReadWriteName(const TRole* iRole) const;
  std::string PermissionRunName(const TRole* iRole) const;
};

// The permission of a user on an owner with these two lists.
bool UserCanRead(const TRolePermissionList& iRoles, const TUserPermissionList& iUsers, const TUser& iUser);
bool UserCanWrite(const TRolePermissionList& iRoles, const TUserPermissionList& iUsers, const TUser& iUser);
bool UserCanRun(const TRolePermissionList& iRoles, const TUserPermissionList& iUsers, const TUser& iUser);
// The permission shown for the user: CombinedReadWriteName / CombinedRunName.
std::string UserReadWriteName(const TRolePermissionList& iRoles, const TUserPermissionList& iUsers, const TUser& iUser);
std::string UserRunName(const TRolePermissionList& iRoles, const TUserPermissionList& iUsers, const TUser& iUser);

}  // namespace zelq::access
