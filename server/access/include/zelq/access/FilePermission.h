#pragma once
// Who may read the files of a database's repository. A file without an entry is open to
// every user; a file with an entry only to the users and roles in it, and always to
// administrators and designers. An entry that loses its last user or role because they
// were deleted keeps the file restricted (to administrators and designers) rather than
// opening it to everybody; only SET FILE PERMISSION without users and roles opens it.
//
// The list is a part of every database (Permissions/Files.qdat). Threads: used under the
// database's lock; the list changes only under the write lock, so a save (which runs
// under the read lock) leaves out entries of vanished files without removing them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/core/DatabasePart.h"

namespace zelq::access {

class TRole;
class TUser;

class TFilePermission {
public:
  const std::string& FileName() const { return FFileName; }
  // "\" becomes "/".
  void SetFileName(std::string_view iFileName);
  std::int32_t Count() const { return UserCount() + RoleCount(); }
  std::int32_t UserCount() const { return static_cast<std::int32_t>(FUsers.size()); }
  std::int32_t RoleCount() const { return static_cast<std::int32_t>(FRoles.size()); }
  // Null outside the range.
  TUser* GetUser(std::int32_t iIndex) const;
  TRole* GetRole(std::int32_t iIndex) const;

  void ClearUserRole() {
    FUsers.clear();
    FRoles.clear();
  }
  // Each at its place by number, once.
  void InsertUser(TUser* iUser);
  void InsertRole(TRole* iRole);
  void DeleteUser(const TUser* iUser);
  void DeleteRole(const TRole* iRole);
  bool CheckUser(const TUser* iUser) const;
  bool CheckRole(const TRole* iRole) const;

private:
  std::string FFileName;
  std::vector<TUser*> FUsers;  // borrowed, by number
  std::vector<TRole*> FRoles;  // borrowed, by number
};

// Paths relative to the Files folder; "\" and "/" are the same, letters compare without case.
class TFilePermissionList : public core::TDatabasePart, public core::IFilePermissions {
public:
  explicit TFilePermissionList(core::TDatabase& iDatabase);
  ~TFilePermissionList() override;

  std::int32_t Count() const { return static_cast<std::int32_t>(FList.size()); }
  const TFilePermission& Entry(std::int32_t iIndex) const { return *FList[static_cast<std::size_t>(iIndex)]; }
  void Clear() { FList.clear(); }
  // On a miss oIndex is where the file's entry would go.
  bool FindFile(std::string_view iFile, std::int32_t& oIndex) const;
  TFilePermission* FindFilePermission(std::string_view iFile) const;
  // The file's whole entry; no users and no roles remove it (the file is open to all).
  void InsertFile(std::string_view iFile, const std::vector<TUser*>& iUsers, const std::vector<TRole*>& iRoles);
  // Moves an entry to a new path, replacing an entry the new path had.
  void ChangeFile(std::string_view iOld, std::string_view iNew);
  void DeleteFile(std::string_view iFile);
  // The read test of GET FILE.
  bool HasPermission(const TUser& iUser, std::string_view iFile) const;
  std::int32_t PermissionCount(std::string_view iFile) const;
  // Removes the entries whose file is no longer in <directory>/Files (needs the write side).
  void CheckFiles(const std::string& iDirectory);

  // Database part.
  bool LoadFile(core::TCommand& iCommand) override;
  bool SaveFile(core::TCommand& iCommand, core::TDatabaseSave& iSave) override;
  void DeleteUser(const core::TIdentifierArray& iUsers) override;
  void DeleteRole(const core::TIdentifierArray& iRoles) override;

  // What the file commands use.
  bool HasFilePermission(const core::TUserBase& iUser, const std::string& iPath) const override;
  std::int32_t FilePermissionCount(const std::string& iPath) const override;
  void DeleteFilePermission(const std::string& iPath) override;
  void MoveFilePermission(const std::string& iOldPath, const std::string& iNewPath) override;
  bool SetFilePermission(core::TCommand& iCommand, const std::string& iPath, std::int32_t& oCount) override;
  std::vector<std::pair<std::string, std::string>> FilePermissionEntries(const std::string& iPath) const override;

private:
  std::vector<std::unique_ptr<TFilePermission>> FList;  // by file name, without case
};

// "\" becomes "/".
std::string FilePermissionPath(std::string_view iFile);

// The file permission list of a database, or null.
TFilePermissionList* FilePermissionListOf(const core::TDatabase& iDatabase);

}  // namespace zelq::access
