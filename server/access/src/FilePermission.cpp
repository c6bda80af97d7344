/*
 * Restricts single files of a database to chosen users and roles; a file without an entry is open
 * to everybody. The entries are kept sorted by path and the members of each by number, because
 * lookups use binary search and rely on that order. LoadFile turns stored numbers into pointers
 * through the database's user and role lists, so these must be filled before it runs. The entries
 * do not own their members, so DeleteUser and DeleteRole must take out a user or role before the
 * object goes away. SaveFile writes the same layout that LoadFile reads.
 */
#include "zelq/access/FilePermission.h"

#include <algorithm>
#include <filesystem>

#include "zelq/access/Role.h"
#include "zelq/access/User.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::access {

using namespace zelq::core;

// Brings both kinds of slash to one form, so that "a\b" and "a/b" find the same entry. Paths pass
// through here before they are stored or searched.
std::string FilePermissionPath(std::string_view iFile) {
  std::string r(iFile);
  std::replace(r.begin(), r.end(), '\\', '/');
  return r;
}

namespace {

// Puts the member at its place by number: 5 goes between 3 and 7. A null pointer is ignored, which
// lets LoadFile pass on the result of a failed lookup, and a number already present is not added
// twice.
template <typename T>
void InsertByNumber(std::vector<T*>& ioList, T* iMember) {
  if (!iMember) return;
  auto it = std::lower_bound(ioList.begin(), ioList.end(), iMember->Number(),
                             [](const T* m, std::int32_t n) { return m->Number() < n; });
  if (it != ioList.end() && (*it)->Number() == iMember->Number()) return;
  ioList.insert(it, iMember);
}

// Searches by number but then compares the pointers, so a different object with the same number is
// no member. Null, such as the role of a user without one, gives false.
template <typename T>
bool ContainsMember(const std::vector<T*>& iList, const T* iMember) {
  if (!iMember) return false;
  auto it = std::lower_bound(iList.begin(), iList.end(), iMember->Number(),
                             [](const T* m, std::int32_t n) { return m->Number() < n; });
  return it != iList.end() && *it == iMember;
}

// Scans the whole list for the pointer itself and needs no number. If the member is not there,
// nothing changes.
template <typename T>
void EraseMember(std::vector<T*>& ioList, const T* iMember) {
  ioList.erase(std::remove(ioList.begin(), ioList.end(), iMember), ioList.end());
}

}  // namespace

// --- TFilePermission

void TFilePermission::SetFileName(std::string_view iFileName) { FFileName = FilePermissionPath(iFileName); }

// An index outside the list gives null instead of reading past the end.
TUser* TFilePermission::GetUser(std::int32_t iIndex) const {
  return iIndex >= 0 && iIndex < UserCount() ? FUsers[static_cast<std::size_t>(iIndex)] : nullptr;
}

TRole* TFilePermission::GetRole(std::int32_t iIndex) const {
  return iIndex >= 0 && iIndex < RoleCount() ? FRoles[static_cast<std::size_t>(iIndex)] : nullptr;
}

void TFilePermission::InsertUser(TUser* iUser) { InsertByNumber(FUsers, iUser); }
void TFilePermission::InsertRole(TRole* iRole) { InsertByNumber(FRoles, iRole); }
void TFilePermission::DeleteUser(const TUser* iUser) { EraseMember(FUsers, iUser); }
void TFilePermission::DeleteRole(const TRole* iRole) { EraseMember(FRoles, iRole); }
bool TFilePermission::CheckUser(const TUser* iUser) const { return ContainsMember(FUsers, iUser); }
bool TFilePermission::CheckRole(const TRole* iRole) const { return ContainsMember(FRoles, iRole); }

// --- TFilePermissionList

TFilePermissionList::TFilePermissionList(TDatabase& iDatabase) : TDatabasePart(iDatabase) {}

TFilePermissionList::~TFilePermissionList() = default;

// Sets oIndex even when it returns false: it is then the place where the file belongs. With
// entries "a" and "c", a search for "b" gives false and 1. Callers insert at that index to keep
// the order.
bool TFilePermissionList::FindFile(std::string_view iFile, std::int32_t& oIndex) const {
  const std::string file = FilePermissionPath(iFile);
  auto it = std::lower_bound(FList.begin(), FList.end(), file,
                             [](const auto& e, const std::string& f) { return CompareText(e->FileName(), f) < 0; });
  // The equality test must use the same comparison as the search, or an entry could be passed over
  // and inserted a second time.
  oIndex = static_cast<std::int32_t>(it - FList.begin());
  return it != FList.end() && CompareText((*it)->FileName(), file) == 0;
}

// The pointer stays valid until the entry is deleted or replaced; other entries moving within the
// list do not affect it.
TFilePermission* TFilePermissionList::FindFilePermission(std::string_view iFile) const {
  std::int32_t index;
  return FindFile(iFile, index) ? FList[static_cast<std::size_t>(index)].get() : nullptr;
}

// Replaces the members of a file as a whole instead of adding to them. With no users and no roles
// the entry is deleted, which opens the file to everybody.
void TFilePermissionList::InsertFile(std::string_view iFile, const std::vector<TUser*>& iUsers,
                                     const std::vector<TRole*>& iRoles) {
  if (iUsers.empty() && iRoles.empty()) {
    DeleteFile(iFile);
    return;
  }
  std::int32_t index;
  TFilePermission* entry;
  if (FindFile(iFile, index)) {
    entry = FList[static_cast<std::size_t>(index)].get();
    // Members from before that are not named again lose their access here. The entry keeps the
    // path as it was first stored.
    entry->ClearUserRole();
  } else {
    auto created = std::make_unique<TFilePermission>();
    created->SetFileName(iFile);
    // The raw pointer is taken before ownership moves into the list. It stays valid because the
    // list moves the owning pointers, not the entries.
    entry = created.get();
    FList.insert(FList.begin() + index, std::move(created));
  }
  for (TUser* user : iUsers) entry->InsertUser(user);
  for (TRole* role : iRoles) entry->InsertRole(role);
}

// Carries the permissions of a file over to its new path. A file without an entry has nothing to
// carry, and an entry already at the new path is then left alone.
void TFilePermissionList::ChangeFile(std::string_view iOld, std::string_view iNew) {
  const std::string oldPath = FilePermissionPath(iOld), newPath = FilePermissionPath(iNew);
  std::int32_t index;
  // The paths are compared exactly here, so a new spelling that CompareText takes as equal is
  // still stored.
  if (oldPath == newPath || !FindFile(oldPath, index)) return;
  // The entry is taken out before the new path is searched, so the search cannot find the entry
  // itself and the index counts the list without it.
  std::unique_ptr<TFilePermission> entry = std::move(FList[static_cast<std::size_t>(index)]);
  FList.erase(FList.begin() + index);
  // An entry already at the new path gives way to the moved one; their members are not merged.
  if (FindFile(newPath, index)) FList.erase(FList.begin() + index);
  entry->SetFileName(newPath);
  // Called for the index alone: no entry with this path is left, so the result is false and the
  // index is the place to insert.
  FindFile(newPath, index);
  FList.insert(FList.begin() + index, std::move(entry));
}

void TFilePermissionList::DeleteFile(std::string_view iFile) {
  std::int32_t index;
  if (FindFile(iFile, index)) FList.erase(FList.begin() + index);
}

// Decides in steps: the Sys, Admin and Designer rights open every file, a file without an entry is
// open, and otherwise the user or the user's role must be a member. An entry whose members have
// all been deleted therefore keeps other users out.
bool TFilePermissionList::HasPermission(const TUser& iUser, std::string_view iFile) const {
  if (iUser.SysRight() || iUser.AdminRight() || iUser.DesignerRight()) return true;
  const TFilePermission* entry = FindFilePermission(iFile);
  if (!entry) return true;
  return entry->CheckUser(&iUser) || entry->CheckRole(iUser.Role());
}

std::int32_t TFilePermissionList::PermissionCount(std::string_view iFile) const {
  const TFilePermission* entry = FindFilePermission(iFile);
  return entry ? entry->Count() : 0;
}

namespace {

bool FileExists(const std::string& iDirectory, const std::string& iFileName) {
  // With the error code the test does not throw; a path that cannot be examined counts as not
  // there.
  std::error_code ec;
  return std::filesystem::is_regular_file(DatabaseFilePath(iDirectory, "Files", iFileName), ec);
}

}  // namespace

void TFilePermissionList::CheckFiles(const std::string& iDirectory) {
  // Goes from the end to the start, so erasing an entry does not shift those still to be visited.
  // The condition tests before it decrements, so an empty list and index 0 end the loop properly.
  for (std::size_t i = FList.size(); i-- > 0;)
    if (!FileExists(iDirectory, FList[i]->FileName())) FList.erase(FList.begin() + static_cast<std::ptrdiff_t>(i));
}

// Reads the file into entries of its own first and touches the list only when all of it was read,
// so a failed load leaves the list as it was.
bool TFilePermissionList::LoadFile(TCommand& iCommand) {
  const std::string path = DatabaseFilePath(Database().Directory(), "Permissions", "Files.qdat");
  const TUserList* users = UserListOf(Database());
  const TRoleList* roles = RoleListOf(Database());
  std::vector<std::unique_ptr<TFilePermission>> entries;
  const bool loaded = LoadValueFile(iCommand, path, [&](TFileReader& iReader, const std::string& iSection) {
    if (iSection != "Files") return false;
    const std::int32_t count = iReader.ReadCount();
    for (std::int32_t i = 0; i < count; ++i) {
      auto entry = std::make_unique<TFilePermission>();
      entry->SetFileName(iReader.ReadString());
      // Reads the parts of one entry until "End". Users and roles may come in either order, and
      // either may be missing.
      for (;;) {
        const std::string part = iReader.ReadString();
        if (part == "End") break;
        if (part != "Users" && part != "Roles") iReader.Fail("Unknown section: " + part);
        const std::int32_t members = iReader.ReadCount();
        for (std::int32_t m = 0; m < members; ++m) {
          const std::int32_t number = iReader.ReadInteger();
          // Numbers of users and roles deleted since are dropped; the entry itself stays,
          // so the file does not become open to everybody.
          if (part == "Users")
            entry->InsertUser(users ? users->FindUserNumber(number) : nullptr);
          else
            entry->InsertRole(roles ? roles->FindRoleNumber(number) : nullptr);
        }
      }
      entries.push_back(std::move(entry));
    }
    return true;
  });
  if (!loaded) return false;
  // The loaded entries are merged one by one, which restores the order whatever the file held. One
  // with the same path replaces the entry already in the list, so the later of two wins.
  for (auto& entry : entries) {
    std::int32_t index;
    if (FindFile(entry->FileName(), index))
      FList[static_cast<std::size_t>(index)] = std::move(entry);
    else
      FList.insert(FList.begin() + index, std::move(entry));
  }
  CheckFiles(Database().Directory());
  return true;
}

bool TFilePermissionList::SaveFile(TCommand& iCommand, TDatabaseSave& iSave) {
  // Entries of files that vanished are left out of the file, not taken from the list:
  // a save holds only the read lock.
  std::vector<const TFilePermission*> kept;
  // The files are tested before writing starts, because the count goes ahead of the entries and
  // must match their number.
  for (const auto& entry : FList)
    if (FileExists(Database().Directory(), entry->FileName())) kept.push_back(entry.get());
  return iSave.WriteValueFile(iCommand, "Permissions", "Files.qdat", [&](TFileWriter& iWriter) {
    iWriter.WriteString("Files");
    iWriter.WriteInteger(static_cast<std::int32_t>(kept.size()));
    // For a file open to user 5 alone this writes the path, "Users", 1, 5, "Roles", 0, "End".
    for (const TFilePermission* entry : kept) {
      iWriter.WriteString(entry->FileName());
      iWriter.WriteString("Users");
      iWriter.WriteInteger(entry->UserCount());
      for (std::int32_t i = 0; i < entry->UserCount(); ++i) iWriter.WriteInteger(entry->GetUser(i)->Number());
      iWriter.WriteString("Roles");
      iWriter.WriteInteger(entry->RoleCount());
      for (std::int32_t i = 0; i < entry->RoleCount(); ++i) iWriter.WriteInteger(entry->GetRole(i)->Number());
      iWriter.WriteString("End");
    }
  });
}

// Takes the users out of every entry but leaves the entries, even empty ones, so a file does not
// become open because its last member was deleted. The cast is not checked: the array must hold
// users.
void TFilePermissionList::DeleteUser(const TIdentifierArray& iUsers) {
  for (auto& entry : FList)
    for (TIdentifier* user : iUsers) entry->DeleteUser(static_cast<const TUser*>(user));
}

void TFilePermissionList::DeleteRole(const TIdentifierArray& iRoles) {
  for (auto& entry : FList)
    for (TIdentifier* role : iRoles) entry->DeleteRole(static_cast<const TRole*>(role));
}

// A user object that is not a TUser cannot be a member of an entry, so it gets only the files that
// have none.
bool TFilePermissionList::HasFilePermission(const TUserBase& iUser, const std::string& iPath) const {
  const auto* user = dynamic_cast<const TUser*>(&iUser);
  if (!user) return !FindFilePermission(iPath);
  return HasPermission(*user, iPath);
}

std::int32_t TFilePermissionList::FilePermissionCount(const std::string& iPath) const { return PermissionCount(iPath); }

void TFilePermissionList::DeleteFilePermission(const std::string& iPath) { DeleteFile(iPath); }

void TFilePermissionList::MoveFilePermission(const std::string& iOldPath, const std::string& iNewPath) {
  ChangeFile(iOldPath, iNewPath);
}

// Both lists are parsed before anything changes, so a false result leaves the permissions as they
// were. A request that names no users and no roles removes the entry and gives a count of 0.
bool TFilePermissionList::SetFilePermission(TCommand& iCommand, const std::string& iPath, std::int32_t& oCount) {
  oCount = 0;
  TUserList* users = UserListOf(Database());
  TRoleList* roles = RoleListOf(Database());
  TIdentifierArray userArray, roleArray;
  if (roles && !roles->ParseIdentifiers(iCommand, false, roleArray)) return false;
  if (users && !users->ParseIdentifiers(iCommand, false, userArray)) return false;
  std::vector<TUser*> userList;
  std::vector<TRole*> roleList;
  for (TIdentifier* u : userArray) userList.push_back(static_cast<TUser*>(u));
  for (TIdentifier* r : roleArray) roleList.push_back(static_cast<TRole*>(r));
  InsertFile(iPath, userList, roleList);
  oCount = static_cast<std::int32_t>(userList.size() + roleList.size());
  return true;
}

// Lists the users first and then the roles, each in number order. An empty result means either no
// entry or an entry without members.
std::vector<std::pair<std::string, std::string>> TFilePermissionList::FilePermissionEntries(
    const std::string& iPath) const {
  std::vector<std::pair<std::string, std::string>> r;
  const TFilePermission* entry = FindFilePermission(iPath);
  if (!entry) return r;
  for (std::int32_t i = 0; i < entry->UserCount(); ++i) r.emplace_back("User", entry->GetUser(i)->Name());
  for (std::int32_t i = 0; i < entry->RoleCount(); ++i) r.emplace_back("Role", entry->GetRole(i)->Name());
  return r;
}

// Gives null if the database has no such part or the part is of another type, so callers must test
// the result.
TFilePermissionList* FilePermissionListOf(const TDatabase& iDatabase) {
  return dynamic_cast<TFilePermissionList*>(iDatabase.Part(dpFilePermissions));
}

}  // namespace zelq::access
