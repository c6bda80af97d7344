#pragma once
// Users of a database. A user logs on with a password that is kept only as its hash
// (PasswordHash.h), or, when it has a domain, through the domain (PamLogon.h). Every user
// list holds the built-in user "Sys" (number 100), the server's administrator, whose
// password is the server's Sys password and which is never saved, edited or deleted.
// The user list is a part of every database and carries out the user commands.
//
// Ownership: the list holds its users through shared pointers; sessions and running
// commands share a user, so a deleted user stays alive until the last of them ends. A
// user's role is borrowed from the role list of the same database.
//
// Threads: users are read and changed under the database's lock. The log-on and the
// session check read the list, passwords and rights without that lock; they take
// the server's user-rights lock (core::TServerContext::UserRightsLock()) for reading, and every change of what they
// read (members, password, domain, options, role, a role's options) is made under it for writing.
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

#include "zelq/core/CommandServices.h"
#include "zelq/core/DatabasePart.h"
#include "zelq/core/IdentifierList.h"
#include "zelq/core/UnexpectedErrors.h"

namespace zelq::core {
class TServerContext;
}

namespace zelq::access {

class TRole;
class TRoleList;

struct THistory {
  std::string Date;    // "YYYY-MM-DD HH:NN:SS"
  std::string Action;  // "Create", "Active", "Inactive"
};
using THistoryArray = std::vector<THistory>;

inline constexpr std::int32_t SysUserNumber = 100;

class TUser : public core::TIdentifier, public core::TUserBase {
public:
  // The user-rights lock of the user's server, which its rights are read under.
  explicit TUser(std::shared_mutex& iRights) : FRights(&iRights) {}

  // The password hash: 128 lower-case hexadecimal digits.
  const std::string& Password() const { return FPassword; }
  void SetPassword(std::string iHash) { FPassword = std::move(iHash); }
  const std::string& Domain() const { return FDomain; }
  void SetDomain(std::string iDomain) { FDomain = std::move(iDomain); }
  TRole* Role() const { return FRole; }
  void SetRole(TRole* iRole) { FRole = iRole; }
  const std::string& Worksheet() const { return FWorksheet; }
  void SetWorksheet(std::string iWorksheet) { FWorksheet = std::move(iWorksheet); }
  THistoryArray History;
  std::int32_t HistoryCount() const { return static_cast<std::int32_t>(History.size()); }
  void AddHistory(std::string iAction);

  // Rights by the user's own options or its role. Callers under the database's lock may
  // use these directly; the session check goes through TUserBase, which locks.
  bool SysRight() const { return Options().Has(core::ioSys); }
  bool AdminRight() const;
  bool DesignerRight() const;
  bool InactiveRight() const { return Options().Has(core::ioInactive); }
  bool IsInactive() const;
  bool IsSysAdmin() const;
  // The user's start worksheet, or its role's when it has none.
  std::string CheckWorksheet() const;

  std::string UserName() const override { return Name(); }
  bool IsSys() const override;
  bool IsAdmin() const override;
  bool IsDesigner() const override;

  // The user record: the reply of SHOW, CREATE, COPY and EDIT USER.
  void ShowUser(core::TCommand& iCommand) const;
  void ShowUserHistory(core::TCommand& iCommand) const;

private:
  std::string FPassword;
  std::string FDomain;
  std::shared_mutex* FRights;
  TRole* FRole = nullptr;
  std::string FWorksheet;
};

class TUserList : public core::TIdentifierList, public core::TDatabasePart {
public:
  explicit TUserList(core::TDatabase& iDatabase);

  TUser& Sys() const { return *FSys; }
  TUser* User(std::int32_t iIndex) const { return static_cast<TUser*>(Identifier(iIndex)); }
  std::shared_ptr<TUser> SharedUser(const TUser* iUser) const;
  // The user of that name (without regard to case), or null.
  TUser* FindUser(std::string_view iName) const;
  TUser* FindUserNumber(std::int32_t iNumber) const;
  std::int32_t UnfixedActiveCount() const;

  bool LoadFile(core::TCommand& iCommand) override;
  bool SaveFile(core::TCommand& iCommand, core::TDatabaseSave& iSave) override;
  core::TIdentifierList* Identifiers() override { return this; }
  // Roles being deleted: their users lose them.
  void DeleteRole(const core::TIdentifierArray& iRoles) override;

  using core::TDatabasePart::CopyUser;
  using core::TDatabasePart::DeleteUser;
  void CopyUser(core::TCommand& iCommand);
  void CreateUser(core::TCommand& iCommand);
  void DeleteUser(core::TCommand& iCommand);
  void EditUser(core::TCommand& iCommand);
  void EditUserPassword(core::TCommand& iCommand);
  void EditPassword(core::TCommand& iCommand);
  void ShowUser(core::TCommand& iCommand);
  void ShowUserHistory(core::TCommand& iCommand);
  void ShowUsers(core::TCommand& iCommand);

private:
  // The password's hash set under the rights lock that log-ons read it under, its text
  // wiped, the answer OK.
  void StorePassword(core::TCommand& iCommand, TUser& ioUser, std::string& ioPassword);
  // A new user in the list with its password's hash, the text wiped; the user.
  TUser* InsertWithPassword(std::shared_ptr<TUser> iUser, std::string& ioPassword);
  // The one user of USER shown by iShow.
  void ShowOneUser(core::TCommand& iCommand, void (TUser::*iShow)(core::TCommand&) const, core::TUnexpectedID iID);

  std::shared_ptr<TUser> FSys;
};

// The user list of the command's database when the command's user is still one of its
// users; otherwise (deleted while the command waited for the lock) "Not connected." and
// null. Called by the user and role commands after they took the database's lock.
TUserList* SessionUserList(core::TCommand& iCommand);
TRoleList* SessionRoleList(core::TCommand& iCommand);

// Makes every database created afterwards have a role list, a user list and a file
// permission list of this layer; the access context calls it when it is made.
void RegisterUserDatabaseParts(core::TServerContext& iContext);

// The user list of a database, or null when the database has none of this layer.
TUserList* UserListOf(const core::TDatabase& iDatabase);

// A user or role that has just become an administrator loses its entries on dimensions
// (with their items) and tables, where it may now do everything anyway; its entries on
// calculations and scripts stay. Called under the database's write lock.
void DeleteAdminUserPermissions(core::TDatabase& iDatabase, core::TIdentifier& iUser);
void DeleteAdminRolePermissions(core::TDatabase& iDatabase, core::TIdentifier& iRole);

}  // namespace zelq::access
