/*
 * Keeps the users of a database with their rights, role, password hash and history, and answers
 * the commands on them. What a user may do follows from its own options together with those of its
 * role, both guarded by the server context's user rights lock: readers share it, changes hold it
 * exclusively. Commands check first, then change under the lock, and reply after its release.
 * Users are held by shared pointers, so a running command can outlast the deletion of its user.
 * The functions at the end find the lists for a session and register the parts with the server.
 */
#include "zelq/access/User.h"

#include <algorithm>
#include <ctime>
#include <mutex>

#include "zelq/access/Connection.h"
#include "zelq/access/FilePermission.h"
#include "zelq/access/PasswordHash.h"
#include "zelq/access/Role.h"
#include "zelq/access/Scramble.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ServerContext.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::access {

using namespace zelq::core;

namespace {

// Local time of the server, through localtime_r because several threads may ask at once. The text
// always has the same layout, 19 characters for a four-digit year, and fits the buffer with its
// NUL.
std::string HistoryNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// Reads, changes and stores the whole set, so the other options survive. It takes no lock itself:
// EditUser calls it under the exclusive rights lock, and two unlocked calls at once could lose a
// change.
void SetOption(TIdentifier& ioIdentifier, TIdentifierOption iOption, bool iOn) {
  TIdentifierOptions options = ioIdentifier.Options();
  if (iOn)
    options.Include(iOption);
  else
    options.Exclude(iOption);
  ioIdentifier.SetOptions(options);
}

// SHOW USER answers these fields; SHOW USERS puts the number before them.
constexpr TReplySchema kUserFields({{"User", fkString},
                                    {"Active", fkBoolean},
                                    {"Admin", fkBoolean},
                                    {"Designer", fkBoolean},
                                    {"Domain", fkString},
                                    {"Role", fkString},
                                    {"Fixed", fkBoolean},
                                    {"Worksheet", fkString}});

// Puts exactly the eight values of kUserFields in their order; a new field has to be added in both
// places. Admin and Designer are the user's own options, so a user who is administrator only
// through the role shows false here. Active is the reverse of the stored ioInactive.
void WriteUserValues(TRecordWriter& ioRecords, const TUser& iUser) {
  const TIdentifierOptions options = iUser.Options();
  ioRecords.Put(iUser.Name());
  ioRecords.Put(!options.Has(ioInactive));
  ioRecords.Put(options.Has(ioAdmin));
  ioRecords.Put(options.Has(ioDesigner));
  ioRecords.Put(iUser.Domain());
  ioRecords.Put(iUser.Role() ? iUser.Role()->Name() : std::string());
  ioRecords.Put(options.Has(ioFixed));
  ioRecords.Put(iUser.Worksheet());
}

// A password that nobody knows, for users that log on only through their domain.
std::string UnknownPassword() { return NewGUIDText() + NewUID(); }

}  // namespace

// --- TUser

void TUser::AddHistory(std::string iAction) { History.push_back({HistoryNow(), std::move(iAction)}); }

// The right that counts: the user's own option or that of the role. Takes no lock, so that code
// already holding the rights lock can call it; IsAdmin is the variant that locks.
bool TUser::AdminRight() const { return Options().Has(ioAdmin) || (FRole && FRole->IsAdmin()); }

// Asks AdminRight first, so an administrator passes even without ioDesigner in the user or the
// role.
bool TUser::DesignerRight() const {
  return AdminRight() || Options().Has(ioDesigner) || (FRole && FRole->IsDesigner());
}

bool TUser::IsInactive() const {
  std::shared_lock rights(*FRights);
  return InactiveRight();
}

// Uses the variants without a lock. A caller must hold the rights lock if another thread may
// change the user or its role meanwhile.
bool TUser::IsSysAdmin() const { return SysRight() || AdminRight(); }

// The user's own worksheet wins, and the role's is only the fallback: own "A" with role "B" gives
// "A", own empty gives "B". Without a role the result may be empty.
std::string TUser::CheckWorksheet() const {
  if (!FWorksheet.empty() || !FRole) return FWorksheet;
  return FRole->Worksheet();
}

bool TUser::IsSys() const {
  std::shared_lock rights(*FRights);
  return SysRight();
}

// Locks for itself, as IsInactive, IsSys and IsDesigner do. None of them may be called by a thread
// that already holds the rights lock, since that lock cannot be taken twice by one thread.
bool TUser::IsAdmin() const {
  std::shared_lock rights(*FRights);
  return AdminRight();
}

bool TUser::IsDesigner() const {
  std::shared_lock rights(*FRights);
  return DesignerRight();
}

void TUser::ShowUser(TCommand& iCommand) const {
  try {
    auto records = iCommand.Records(kUserFields);
    WriteUserValues(records, *this);
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowUserOne);
  }
}

// Entries come in the order in which AddHistory appended them, oldest first.
void TUser::ShowUserHistory(TCommand& iCommand) const {
  try {
    static constexpr TReplySchema kSchema({{"Date", fkString}, {"Action", fkString}});
    auto records = iCommand.Records(kSchema);
    for (const auto& entry : History) records.Add(entry.Date, entry.Action);
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowUserHistoryOne);
  }
}

// --- TUserList

TUserList::TUserList(TDatabase& iDatabase)
    : TIdentifierList(&iDatabase, "User", 8192),
      TDatabasePart(iDatabase),
      FSys(std::make_shared<TUser>(Database().Context().UserRightsLock())) {
  // The Sys user is made here and not read from the file. Being fixed, it is left out by SaveFile
  // and refused by the edit and copy commands. It holds administrator and designer rights by its
  // own options, without a role.
  FSys->SetNumber(SysUserNumber);
  FSys->SetName("Sys");
  FSys->SetOptions({ioAdmin, ioDesigner, ioFixed, ioSys});
  AddIdentifier(FSys);
}

// Gives a share in the ownership, not just a pointer, so the holder can go on using the user after
// DeleteUser has taken it off the list.
std::shared_ptr<TUser> TUserList::SharedUser(const TUser* iUser) const {
  return std::static_pointer_cast<TUser>(FindShared(iUser));
}

TUser* TUserList::FindUser(std::string_view iName) const { return static_cast<TUser*>(FindNameHashIdentifier(iName)); }

TUser* TUserList::FindUserNumber(std::int32_t iNumber) const { return static_cast<TUser*>(FindIdentifier(iNumber)); }

// With Sys, two active users and one inactive user the result is 2. It reads the options without
// locking.
std::int32_t TUserList::UnfixedActiveCount() const {
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUser* user = User(i);
    if (!user->IsFixed() && !user->InactiveRight()) ++count;
  }
  return count;
}

// Builds all users in a local vector and adds them only after the whole file was read, so a failed
// load leaves just what the list had before. Roles are looked up by name while reading, so the
// role list must be loaded first; a name it does not know leaves the user without a role.
bool TUserList::LoadFile(TCommand& iCommand) {
  const std::string path = DatabaseFilePath(Database().Directory(), "Users", "List.qdat");
  const TRoleList* roles = RoleListOf(Database());
  std::vector<std::shared_ptr<TUser>> users;
  const bool loaded = LoadValueFile(iCommand, path, [&](TFileReader& iReader, const std::string& iSection) {
    if (iSection != "Users") return false;
    // The version decides the layout: below 4 the passwords are scrambled text, from 4 on they are
    // hashes, and from 8 on each user is followed by its history.
    const std::int32_t version = iReader.Version();
    const std::int32_t count = iReader.ReadCount();
    // Same rule as for roles: numbers rise strictly, so none can occur twice.
    std::int32_t last = FirstUserNumber - 1;
    for (std::int32_t i = 0; i < count; ++i) {
      auto user = std::make_shared<TUser>(Database().Context().UserRightsLock());
      const std::int32_t number = iReader.ReadInteger(FirstUserNumber, INT32_MAX);
      if (number <= last) iReader.Fail("User numbers out of order.");
      last = number;
      // Set before the keys are read, because hashing an old password takes the number as well.
      user->SetNumber(number);
      const std::int32_t keys = iReader.ReadCount(1000);
      for (std::int32_t k = 0; k < keys; ++k) {
        std::string name, value;
        SplitNameValue(iReader.ReadString(), name, value);
        const std::string key = UpperTrim(name);
        if (key == "USER") {
          user->SetName(value);
        } else if (key == "DOMAIN") {
          user->SetDomain(value);
        } else if (key == "WORKSHEET") {
          user->SetWorksheet(value);
        } else if (key == "PASSWORD") {
          // Already a hash, so it is stored as it stands; hashing it again would make every log-on
          // fail.
          if (version >= 4) {
            user->SetPassword(value);
          } else {
            std::string password;
            // An old file with a password this build cannot unscramble leaves the user
            // without a usable password rather than with a guessable one.
            user->SetPassword(TryUnscrambleText(value, password) && !password.empty() ? PasswordHash(password, number)
                                                                                      : std::string());
            // Overwrites the plain text as soon as its hash is stored.
            std::fill(password.begin(), password.end(), '\0');
          }
        } else if (key == "ADMIN") {
          if (TextToBool(value)) user->IncludeOption(ioAdmin);
        } else if (key == "DESIGNER") {
          if (TextToBool(value)) user->IncludeOption(ioDesigner);
        } else if (key == "INACTIVE") {
          if (TextToBool(value)) user->IncludeOption(ioInactive);
        } else if (key == "ROLE") {
          if (!value.empty() && roles) user->SetRole(roles->FindRole(value));
        }
      }
      // The checks on the name wait until all keys are read, since the keys may come in any order.
      if (Trim(user->Name()).empty()) iReader.Fail("User without name.");
      // The constructor has already put Sys on the list, and a second user of that name would make
      // the lookup by name ambiguous.
      if (NameHashKey(user->Name()) == NameHashKey(FSys->Name())) iReader.Fail("User name is reserved: Sys");
      for (const auto& other : users)
        if (NameHashKey(other->Name()) == NameHashKey(user->Name())) iReader.Fail("User name twice: " + user->Name());
      // The options stay as the file has them: the user record shows the own options, and
      // an administrator is a designer by its rights anyway.
      if (version >= 8) {
        // The history has its own count, apart from the key count, and two strings for each entry.
        // Files below version 8 lack it, and reading it there would take the next user's number
        // for a count.
        const std::int32_t entries = iReader.ReadCount();
        for (std::int32_t h = 0; h < entries; ++h) {
          THistory entry;
          entry.Date = iReader.ReadString();
          entry.Action = iReader.ReadString();
          user->History.push_back(std::move(entry));
        }
      }
      users.push_back(std::move(user));
    }
    return true;
  });
  if (!loaded) return false;
  // Held only while the finished users are added, not during the reading and hashing above.
  std::unique_lock rights(Database().Context().UserRightsLock());
  for (auto& user : users) AddIdentifier(std::move(user));
  return true;
}

bool TUserList::SaveFile(TCommand& iCommand, TDatabaseSave& iSave) {
  // The users file holds password hashes: readable by the server's account only.
  return iSave.WriteValueFile(
      iCommand, "Users", "List.qdat",
      [this](TFileWriter& iWriter) {
        iWriter.WriteString("Users");
        // Has to match the users written below, which leave out the fixed ones, because LoadFile
        // reads exactly this many.
        iWriter.WriteInteger(UnfixedCount());
        for (std::int32_t i = 0; i < Count(); ++i) {
          const TUser* user = User(i);
          if (user->IsFixed()) continue;
          // The user's own options, not the combined rights: writing the latter would turn rights
          // lent by a role into permanent ones at the next load.
          const TIdentifierOptions options = user->Options();
          iWriter.WriteInteger(user->Number());
          // The number of strings up to Worksheet, not the file version. Raise it with each added
          // key, or the reader loses its place.
          iWriter.WriteInteger(std::int32_t{8});
          iWriter.WriteString("User=" + user->Name());
          iWriter.WriteString("Password=" + user->Password());
          iWriter.WriteString("Admin=" + BoolToText(options.Has(ioAdmin)));
          iWriter.WriteString("Designer=" + BoolToText(options.Has(ioDesigner)));
          iWriter.WriteString("Domain=" + user->Domain());
          iWriter.WriteString("Inactive=" + BoolToText(options.Has(ioInactive)));
          // The role is saved by name and found again by name in LoadFile; an empty value means no
          // role.
          iWriter.WriteString("Role=" + (user->Role() ? user->Role()->Name() : std::string()));
          iWriter.WriteString("Worksheet=" + user->Worksheet());
          iWriter.WriteInteger(user->HistoryCount());
          for (const auto& entry : user->History) {
            iWriter.WriteString(entry.Date);
            iWriter.WriteString(entry.Action);
          }
        }
      },
      0600);
}

// Called through the database while TRoleList::DeleteRole runs, before the roles are freed; a user
// left out would keep a dangling pointer. It locks by itself, so the caller must not hold the
// rights lock. Affected users lose the role's rights at once and keep their own.
void TUserList::DeleteRole(const TIdentifierArray& iRoles) {
  std::unique_lock rights(Database().Context().UserRightsLock());
  for (std::int32_t i = 0; i < Count(); ++i) {
    TUser* user = User(i);
    if (user->Role() && std::find(iRoles.begin(), iRoles.end(), user->Role()) != iRoles.end()) user->SetRole(nullptr);
  }
}

namespace {

// After a false result the error reply is written and the caller only returns. Sys is on the list
// too, so its name is refused as existing.
bool CheckNewUserName(TCommand& iCommand, const TUserList& iList, const std::string& iName) {
  if (IsInvalidName(iCommand, "User", iName)) return false;
  if (iList.FindUser(iName)) {
    iCommand.Output().Error(errors::kUserAlreadyExists);
    iCommand.Output().Value("User", iName);
    return false;
  }
  return true;
}

// The user of EDIT USER and EDIT USER PASSWORD.
TUser* EditableUser(TCommand& iCommand, const TUserList& iList) {
  // A null result means that the error has been answered. Fixed users such as Sys are found but
  // refused, so neither their rights nor their password can change through these commands.
  const std::string value = iCommand.Value("USER");
  TUser* user = iList.FindUser(value);
  if (!user) {
    iCommand.Output().Error(errors::kInvalidUser);
    iCommand.Output().Value("User", value);
    return nullptr;
  }
  if (user->IsFixed()) {
    iCommand.Output().Error(errors::kUserIsFixed);
    iCommand.Output().Value("User", value);
    return nullptr;
  }
  return user;
}

}  // namespace

void TUserList::CreateUser(TCommand& iCommand) {
  try {
    const std::string name = iCommand.Value("USER");
    std::string password = iCommand.Value("PASSWORD");
    const std::string domain = iCommand.Value("DOMAIN");
    const std::string roleName = iCommand.Value("ROLE");
    const bool admin = iCommand.BoolValue("ADMIN");
    const bool designer = admin || iCommand.BoolValue("DESIGNER");
    // Only the text FALSE makes the user inactive, so a command without ACTIVE creates an active
    // one.
    const bool inactive = iCommand.Value("ACTIVE") == "FALSE";
    if (!CheckNewUserName(iCommand, *this, name)) return;
    // A user needs at least one way to log on. With a domain alone, a random password fills the
    // place, so that the hash is never that of an empty password.
    if (password.empty() && domain.empty()) {
      iCommand.Output().Error(errors::kPasswordAndDomainAreEmpty);
      return;
    }
    if (password.empty()) password = UnknownPassword();
    // The role is settled before the user is built, so an unknown role name ends the command with
    // nothing inserted.
    TRole* role = nullptr;
    if (!roleName.empty()) {
      const TRoleList* roles = RoleListOf(Database());
      role = roles ? roles->FindRole(roleName) : nullptr;
      if (!role) {
        iCommand.Output().Error(errors::kRoleNotFound);
        iCommand.Output().Value("Role", roleName);
        return;
      }
    }
    auto user = std::make_shared<TUser>(Database().Context().UserRightsLock());
    user->SetName(name);
    user->SetDomain(domain);
    user->SetRole(role);
    user->SetWorksheet(iCommand.Value("WORKSHEET"));
    if (admin) user->IncludeOption(ioAdmin);
    if (designer) user->IncludeOption(ioDesigner);
    if (inactive) user->IncludeOption(ioInactive);
    // The list gives the number and the password string is wiped on the way, so neither the moved
    // pointer nor the password may be used after this.
    TUser* created = InsertWithPassword(std::move(user), password);
    created->AddHistory("Create");
    created->ShowUser(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueCreateUser);
  }
}

void TUserList::CopyUser(TCommand& iCommand) {
  try {
    const std::string source = iCommand.Value("USER");
    const std::string name = iCommand.Value("COPY");
    std::string password = iCommand.Value("PASSWORD");
    if (source == "SYS") {
      iCommand.Output().Error(errors::kUserIsNotAllowed);
      iCommand.Output().Value("User", source);
      return;
    }
    TUser* from = FindUser(source);
    // A fixed user is reported as not found, so the copy source is always an ordinary user.
    if (!from || from->IsFixed()) {
      iCommand.Output().Error(errors::kUserNotFound);
      iCommand.Output().Value("User", source);
      return;
    }
    if (!CheckNewUserName(iCommand, *this, name)) return;
    // The copy takes over the domain, so an empty password is accepted only if the source has one.
    // The source's password is never copied: its hash was made with the source's number and would
    // not fit the copy's.
    if (password.empty() && from->Domain().empty()) {
      iCommand.Output().Error(errors::kPasswordAndDomainAreEmpty);
      return;
    }
    if (password.empty()) password = UnknownPassword();
    auto user = std::make_shared<TUser>(Database().Context().UserRightsLock());
    user->SetName(name);
    user->SetDomain(from->Domain());
    user->SetRole(from->Role());
    user->SetWorksheet(from->Worksheet());
    // Takes over administrator, designer and inactive state, so the copy of an inactive user
    // starts inactive. ioFixed has to go, or the copy could not be edited and would not be saved.
    TIdentifierOptions options = from->Options();
    options.Exclude(ioFixed);
    options.Exclude(ioSys);
    user->SetOptions(options);
    TUser* created = InsertWithPassword(std::move(user), password);
    // Permissions on dimensions, items, tables, calculations and scripts; file
    // permissions are not copied.
    Database().CopyUser(*from, *created);
    created->AddHistory("Create");
    created->ShowUser(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueCopyUser);
  }
}

void TUserList::DeleteUser(TCommand& iCommand) {
  try {
    TIdentifierArray users;
    if (!ParseIdentifiers(iCommand, true, users)) return;
    // The user who gives the command. If it is among the users to delete, the whole command is
    // refused before anything has changed, even if the others could be deleted.
    const TUserBase* own = iCommand.User().get();
    std::vector<const TUserBase*> bases;
    for (TIdentifier* identifier : users) {
      const auto* user = static_cast<const TUser*>(identifier);
      if (static_cast<const TUserBase*>(user) == own) {
        iCommand.Output().Error(errors::kActiveUserCannotBeDeleted);
        return;
      }
      bases.push_back(user);
    }
    // Every part drops the users' entries (file permissions included), then their
    // sessions end; commands still running for them keep them alive until they finish.
    Database().DeleteUser(users);
    if (ISessionDirectory* sessions = Database().Context().SessionDirectory())
      sessions->EndUserSessions(Database(), bases);
    {
      // Taken only here, after the parts have dropped their entries: their delete hooks may lock
      // for themselves, as TUserList::DeleteRole does.
      std::unique_lock rights(Database().Context().UserRightsLock());
      // A command still running for a deleted user keeps it alive; it must not keep a role
      // that a later DELETE ROLE frees (that command only takes roles from listed users).
      for (TIdentifier* identifier : users) static_cast<TUser*>(identifier)->SetRole(nullptr);
      DeleteIdentifiers(users);
    }
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueDeleteUser);
  }
}

void TUserList::EditUser(TCommand& iCommand) {
  try {
    TUser* user = EditableUser(iCommand, *this);
    if (!user) return;
    const core::TArguments arguments(iCommand);
    // The present value is the fallback for each argument, so a command changes only what it
    // names.
    const std::string domain = arguments.Text("DOMAIN", user->Domain());
    const std::string worksheet = arguments.Text("WORKSHEET", user->Worksheet());
    TRole* role = user->Role();
    const bool wasAdmin = user->AdminRight();
    const bool admin = arguments.Bool("ADMIN", wasAdmin);
    const bool designer = admin || arguments.Bool("DESIGNER", user->DesignerRight());
    const bool wasInactive = user->InactiveRight();
    // The argument is positive and the stored option negative, hence the two negations: for an
    // inactive user without ACTIVE in the command, the fallback is false and the result stays
    // inactive.
    const bool inactive = !arguments.Bool("ACTIVE", !wasInactive);
    // A missing ROLE keeps the role, while an empty one removes it, so the presence of the
    // argument has to be asked separately.
    if (arguments.Has("ROLE")) {
      const std::string roleName = iCommand.Value("ROLE");
      if (roleName.empty()) {
        role = nullptr;
      } else {
        const TRoleList* roles = RoleListOf(Database());
        role = roles ? roles->FindRole(roleName) : nullptr;
        if (!role) {
          iCommand.Output().Error(errors::kRoleNotFound);
          iCommand.Output().Value("Role", roleName);
          return;
        }
      }
    }
    // Written only on a real change; ACTIVE true for an active user leaves no entry.
    if (inactive != wasInactive) user->AddHistory(inactive ? "Inactive" : "Active");
    {
      // All changes happen under one hold of the lock, so a rights check sees the user either
      // before or after the edit, never with the new role and the old options.
      std::unique_lock rights(Database().Context().UserRightsLock());
      SetOption(*user, ioAdmin, admin);
      SetOption(*user, ioDesigner, designer);
      SetOption(*user, ioInactive, inactive);
      user->SetDomain(domain);
      user->SetRole(role);
      user->SetWorksheet(worksheet);
    }
    // Comes after the lock is released, and only when the user has just become an administrator.
    // The entries are gone for good: taking the right away later does not restore them.
    if (admin && !wasAdmin) DeleteAdminUserPermissions(Database(), *user);
    user->ShowUser(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueEditUser);
  }
}

// Returns a plain pointer that stays valid while the list holds the user. The password is taken by
// reference so that the caller's own string is wiped.
TUser* TUserList::InsertWithPassword(std::shared_ptr<TUser> iUser, std::string& ioPassword) {
  TUser* user = iUser.get();
  {
    // The hash needs the number that the insert gives; the log-on sees both at once.
    std::unique_lock rights(Database().Context().UserRightsLock());
    InsertIdentifier(std::move(iUser));
    user->SetPassword(PasswordHash(ioPassword, user->Number()));
  }
  std::fill(ioPassword.begin(), ioPassword.end(), '\0');
  return user;
}

// Replaces the hash of a listed user, wipes the caller's password string and answers OK, so
// callers write no reply of their own. The hash is bound to the user's number, which must
// therefore never change afterwards.
void TUserList::StorePassword(TCommand& iCommand, TUser& ioUser, std::string& ioPassword) {
  {
    std::unique_lock rights(Database().Context().UserRightsLock());
    ioUser.SetPassword(PasswordHash(ioPassword, ioUser.Number()));
  }
  std::fill(ioPassword.begin(), ioPassword.end(), '\0');
  iCommand.Output().OK();
}

// Sets another user's password without asking for the old one, unlike EditPassword. An empty
// password is refused here even for a user with a domain.
void TUserList::EditUserPassword(TCommand& iCommand) {
  try {
    TUser* user = EditableUser(iCommand, *this);
    if (!user) return;
    std::string password = iCommand.Value("PASSWORD");
    if (password.empty()) {
      iCommand.Output().Error(errors::kPasswordIsEmpty);
      return;
    }
    StorePassword(iCommand, *user, password);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueEditUserPassword);
  }
}

// Changes the password of the user who gives the command, and only after the old one has proved
// right.
void TUserList::EditPassword(TCommand& iCommand) {
  try {
    if (!iCommand.Connection()) {
      iCommand.Output().Error(errors::kNotConnected);
      return;
    }
    // Null if the session's user is not a TUser. The check below compares the object and not just
    // the number, so only the very user on the list passes.
    auto* user = dynamic_cast<TUser*>(iCommand.User().get());
    // A user deleted while this command waited for the lock is no longer one.
    if (!user || FindUserNumber(user->Number()) != user) {
      iCommand.Output().Error(errors::kInvalidUser);
      return;
    }
    if (user->IsFixed()) {
      iCommand.Output().Error(errors::kUserIsFixed);
      return;
    }
    if (SameText(user->Name(), "Demo")) {
      iCommand.Output().Error(errors::kUserDemoCanNotBeChanged);
      return;
    }
    std::string oldPassword = iCommand.Value("OLD");
    std::string newPassword = iCommand.Value("NEW");
    // Needs the number as well, since the hash was made with it. The old password is wiped right
    // after the check, before the result is looked at, so both outcomes are covered.
    const bool right = CheckPassword(oldPassword, user->Number(), user->Password());
    std::fill(oldPassword.begin(), oldPassword.end(), '\0');
    if (!right) {
      iCommand.Output().Error(errors::kOldPasswordWrong);
      return;
    }
    if (newPassword.empty()) {
      iCommand.Output().Error(errors::kNewPasswordIsEmpty);
      return;
    }
    StorePassword(iCommand, *user, newPassword);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueEditPassword);
  }
}

// Shared body of the two commands below: finds the user, then calls the member function handed in.
// iID marks which command an unexpected error belongs to.
void TUserList::ShowOneUser(TCommand& iCommand, void (TUser::*iShow)(TCommand&) const, core::TUnexpectedID iID) {
  try {
    TIdentifier* user = nullptr;
    if (!ParseIdentifier(iCommand, false, user)) return;
    (static_cast<TUser*>(user)->*iShow)(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), iID);
  }
}

void TUserList::ShowUser(TCommand& iCommand) { ShowOneUser(iCommand, &TUser::ShowUser, core::ueShowUser); }

void TUserList::ShowUserHistory(TCommand& iCommand) {
  ShowOneUser(iCommand, &TUser::ShowUserHistory, core::ueShowUserHistory);
}

void TUserList::ShowUsers(TCommand& iCommand) {
  try {
    const core::TListingOptions options = core::ReadListingOptions(iCommand);
    // Number followed by the eight common fields, joined at compile time. The loop must therefore
    // put the number first and let WriteUserValues fill the rest.
    static constexpr auto kSchema = TReplySchema({{"Number", fkInteger}}) + kUserFields;
    auto records = iCommand.Records(kSchema);
    for (std::int32_t i = 0; i < Count(); ++i) {
      // Tested before each user against the records written so far, so users that the search skips
      // do not count. Zero means no limit.
      if (options.MaxRecords > 0 && records.Records() >= options.MaxRecords) break;
      const TUser* user = User(i);
      if (!user->CheckFind(options.Find)) continue;
      records.Put(user->Number());
      WriteUserValues(records, *user);
    }
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowUsers);
  }
}

// Null if the part is missing or of another type, as with RoleListOf.
TUserList* UserListOf(const TDatabase& iDatabase) { return dynamic_cast<TUserList*>(iDatabase.Part(dpUsers)); }

namespace {

// The parts whose permission entries an administrator no longer needs. Their delete hooks
// drop exactly a member's entries (a dimension's with those of its items).
constexpr TDatabasePartKind kAdminPermissionParts[] = {dpDimensions, dpTables};

}  // namespace

// Hands a list with this one user to the delete hooks of the two parts; the user itself stays. A
// part the database lacks is skipped. File permissions remain, because their part is not among the
// kinds above.
void DeleteAdminUserPermissions(TDatabase& iDatabase, TIdentifier& iUser) {
  for (const TDatabasePartKind kind : kAdminPermissionParts)
    if (TDatabasePart* part = iDatabase.Part(kind)) part->DeleteUser(TIdentifierArray{&iUser});
}

// The same for a role. Entries that users with this role hold in their own name are not touched.
void DeleteAdminRolePermissions(TDatabase& iDatabase, TIdentifier& iRole) {
  for (const TDatabasePartKind kind : kAdminPermissionParts)
    if (TDatabasePart* part = iDatabase.Part(kind)) part->DeleteRole(TIdentifierArray{&iRole});
}

// Gives the user list only if the session's user is still the listed one. After a deletion the
// command's own user object lives on, but the lookup by its number no longer leads to it. Null
// means that the error is already answered.
TUserList* SessionUserList(TCommand& iCommand) {
  TUserList* users = iCommand.Database() ? UserListOf(*iCommand.Database()) : nullptr;
  const auto* user = dynamic_cast<const TUser*>(iCommand.User().get());
  if (!users || !user || users->FindUserNumber(user->Number()) != user) {
    iCommand.Output().Error(errors::kNotConnected);
    return nullptr;
  }
  return users;
}

// The first check also proves that the command has a database, which the next line relies on when
// it dereferences the pointer.
TRoleList* SessionRoleList(TCommand& iCommand) {
  if (!SessionUserList(iCommand)) return nullptr;
  TRoleList* roles = RoleListOf(*iCommand.Database());
  if (!roles) iCommand.Output().Error(errors::kNotConnected);
  return roles;
}

// Each kind must stay paired with its class: RoleListOf and UserListOf look a part up by kind and
// return null if the type differs.
void RegisterUserDatabaseParts(TServerContext& iContext) {
  iContext.RegisterDatabasePart(dpRoles, [](TDatabase& iDatabase) { return std::make_unique<TRoleList>(iDatabase); });
  iContext.RegisterDatabasePart(dpUsers, [](TDatabase& iDatabase) { return std::make_unique<TUserList>(iDatabase); });
  iContext.RegisterDatabasePart(dpFilePermissions,
                                [](TDatabase& iDatabase) { return std::make_unique<TFilePermissionList>(iDatabase); });
}

}  // namespace zelq::access
