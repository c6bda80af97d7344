/*
 * Keeps the roles of a database: reads them from their file, saves them and answers the commands
 * that create, copy, edit, delete and show them. A command checks its arguments first and returns
 * after an error reply, before it changes anything. Changes to the list or to a role's options
 * happen under an exclusive hold of the user rights lock, because users derive rights from their
 * role. Users hold plain pointers to roles, so these must be cleared before a role is freed.
 */
#include "zelq/access/Role.h"

#include <mutex>

#include "zelq/access/User.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ServerContext.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::access {

using namespace zelq::core;

void TRole::ShowRole(TCommand& iCommand) const {
  try {
    static constexpr TReplySchema kSchema(
        {{"Role", fkString}, {"Admin", fkBoolean}, {"Designer", fkBoolean}, {"Worksheet", fkString}});
    auto records = iCommand.Records(kSchema);
    records.Add(Name(), IsAdmin(), IsDesigner(), FWorksheet);
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowRoleOne);
  }
}

TRoleList::TRoleList(TDatabase& iDatabase) : TOwnedList<TRole>(&iDatabase, "Role", 1024), TDatabasePart(iDatabase) {}

// Collects the roles in a local vector and moves them into the list only once the whole file has
// been read, so a failed load leaves the list as it was.
bool TRoleList::LoadFile(TCommand& iCommand) {
  const std::string path = DatabaseFilePath(Database().Directory(), "Roles", "List.qdat");
  std::vector<std::unique_ptr<TRole>> roles;
  const bool loaded = LoadValueFile(iCommand, path, [&](TFileReader& iReader, const std::string& iSection) {
    if (iSection != "Roles") return false;
    const std::int32_t count = iReader.ReadCount();
    // Starts one below the lowest allowed number, so that the first role may have exactly
    // FirstUserNumber. Numbers must then rise strictly: after n, a second n fails and n + 3
    // passes, which also rules out duplicates.
    std::int32_t last = FirstUserNumber - 1;
    for (std::int32_t i = 0; i < count; ++i) {
      auto role = std::make_unique<TRole>();
      const std::int32_t number = iReader.ReadInteger(FirstUserNumber, INT32_MAX);
      if (number <= last) iReader.Fail("Role numbers out of order.");
      last = number;
      role->SetNumber(number);
      // Each role brings its own count of name=value strings. A name that is not known here is
      // still consumed and ignored, so the reader stays in step for the next role.
      const std::int32_t keys = iReader.ReadCount(1000);
      for (std::int32_t k = 0; k < keys; ++k) {
        std::string name, value;
        SplitNameValue(iReader.ReadString(), name, value);
        const std::string key = UpperTrim(name);
        if (key == "ROLE")
          role->SetName(value);
        else if (key == "WORKSHEET")
          role->SetWorksheet(value);
        else if (key == "ADMIN") {
          if (TextToBool(value)) role->IncludeOption(ioAdmin);
        } else if (key == "DESIGNER") {
          if (TextToBool(value)) role->IncludeOption(ioDesigner);
        }
      }
      if (Trim(role->Name()).empty()) iReader.Fail("Role without name.");
      for (const auto& other : roles)
        if (NameHashKey(other->Name()) == NameHashKey(role->Name())) iReader.Fail("Role name twice: " + role->Name());
      // An administrator role is a designer role as well, whatever an old file says.
      if (role->IsAdmin()) role->IncludeOption(ioDesigner);
      roles.push_back(std::move(role));
    }
    return true;
  });
  if (!loaded) return false;
  // Taken only now, so that rights checks do not wait while the file is read.
  std::unique_lock rights(Database().Context().UserRightsLock());
  for (auto& role : roles) Add(std::move(role));
  return true;
}

bool TRoleList::SaveFile(TCommand& iCommand, TDatabaseSave& iSave) {
  return iSave.WriteValueFile(iCommand, "Roles", "List.qdat", [this](TFileWriter& iWriter) {
    iWriter.WriteString("Roles");
    // Must equal the number of roles the loop writes, which leaves out the fixed ones: LoadFile
    // reads exactly this many entries.
    iWriter.WriteInteger(UnfixedCount());
    for (std::int32_t i = 0; i < Count(); ++i) {
      const TRole* role = Role(i);
      if (role->IsFixed()) continue;
      iWriter.WriteInteger(role->Number());
      // The number of strings that follow for this role. A further key needs a higher count, or
      // LoadFile would take its text for the next role's number.
      iWriter.WriteInteger(std::int32_t{4});
      iWriter.WriteString("Role=" + role->Name());
      iWriter.WriteString("Admin=" + BoolToText(role->IsAdmin()));
      iWriter.WriteString("Designer=" + BoolToText(role->IsDesigner()));
      iWriter.WriteString("Worksheet=" + role->Worksheet());
    }
  });
}

namespace {

// False means that the error reply is already written, so callers just return.
bool CheckNewRoleName(TCommand& iCommand, const TRoleList& iList, const std::string& iName) {
  if (IsInvalidName(iCommand, "Role", iName)) return false;
  if (iList.FindRole(iName)) {
    iCommand.Output().Error(errors::kRoleAlreadyExists);
    iCommand.Output().Value("Role", iName);
    return false;
  }
  return true;
}

}  // namespace

void TRoleList::CreateRole(TCommand& iCommand) {
  try {
    const std::string name = iCommand.Value("ROLE");
    const bool admin = iCommand.BoolValue("ADMIN");
    // An administrator is always a designer: ADMIN true with DESIGNER false still sets both
    // options.
    const bool designer = admin || iCommand.BoolValue("DESIGNER");
    if (!CheckNewRoleName(iCommand, *this, name)) return;
    auto role = std::make_unique<TRole>();
    role->SetName(name);
    role->SetWorksheet(iCommand.Value("WORKSHEET"));
    if (admin) role->IncludeOption(ioAdmin);
    if (designer) role->IncludeOption(ioDesigner);
    TRole* created = role.get();
    {
      std::unique_lock rights(Database().Context().UserRightsLock());
      Insert(std::move(role));
    }
    created->ShowRole(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueCreateRole);
  }
}

void TRoleList::CopyRole(TCommand& iCommand) {
  try {
    const std::string source = iCommand.Value("ROLE");
    const std::string name = iCommand.Value("COPY");
    TRole* from = FindRole(source);
    if (!from) {
      iCommand.Output().Error(errors::kRoleNotFound);
      iCommand.Output().Value("Role", source);
      return;
    }
    if (!CheckNewRoleName(iCommand, *this, name)) return;
    auto role = std::make_unique<TRole>();
    role->SetName(name);
    role->SetWorksheet(from->Worksheet());
    TIdentifierOptions options = from->Options();
    // A copy of a fixed role is an ordinary one. With the option kept, EditRole would refuse it
    // and SaveFile would leave it out.
    options.Exclude(ioFixed);
    role->SetOptions(options);
    TRole* created = role.get();
    {
      std::unique_lock rights(Database().Context().UserRightsLock());
      Insert(std::move(role));
    }
    // Permissions on dimensions, items, tables, calculations and scripts; file
    // permissions are not copied, and no user gets the new role.
    Database().CopyRole(*from, *created);
    created->ShowRole(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueCopyRole);
  }
}

void TRoleList::DeleteRole(TCommand& iCommand) {
  try {
    TIdentifierArray roles;
    if (!ParseIdentifiers(iCommand, true, roles)) return;
    // Every part drops the roles' entries; the user list takes the roles from their users
    // (under the rights lock) before anything is freed.
    Database().DeleteRole(roles);
    {
      // Locked only after the parts are done: TUserList::DeleteRole takes the same lock itself and
      // would block if this thread already held it.
      std::unique_lock rights(Database().Context().UserRightsLock());
      DeleteIdentifiers(roles);
    }
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueDeleteRole);
  }
}

void TRoleList::EditRole(TCommand& iCommand) {
  try {
    const std::string value = iCommand.Value("ROLE");
    TRole* role = FindRole(value);
    if (!role) {
      iCommand.Output().Error(errors::kInvalidRole);
      iCommand.Output().Value("Role", value);
      return;
    }
    if (role->IsFixed()) {
      iCommand.Output().Error(errors::kRoleIsFixed);
      iCommand.Output().Value("Role", value);
      return;
    }
    const core::TArguments arguments(iCommand);
    const std::string worksheet = arguments.Text("WORKSHEET", role->Worksheet());
    const bool wasAdmin = role->IsAdmin();
    const bool admin = arguments.Bool("ADMIN", wasAdmin);
    // Taking ADMIN away leaves DESIGNER on unless the command turns that off as well, because a
    // missing argument falls back to what the role has now.
    const bool designer = admin || arguments.Bool("DESIGNER", role->IsDesigner());
    {
      std::unique_lock rights(Database().Context().UserRightsLock());
      // Changes a copy and stores it in one step, so options not named here stay as they are.
      TIdentifierOptions options = role->Options();
      if (admin)
        options.Include(ioAdmin);
      else
        options.Exclude(ioAdmin);
      if (designer)
        options.Include(ioDesigner);
      else
        options.Exclude(ioDesigner);
      role->SetOptions(options);
      role->SetWorksheet(worksheet);
    }
    // Only a role that has just become administrator loses its entries on dimensions and tables.
    // Taking the right away later does not bring them back.
    if (admin && !wasAdmin) DeleteAdminRolePermissions(Database(), *role);
    role->ShowRole(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueEditRole);
  }
}

void TRoleList::ShowRole(TCommand& iCommand) {
  try {
    TIdentifier* role = nullptr;
    if (!ParseIdentifier(iCommand, false, role)) return;
    static_cast<TRole*>(role)->ShowRole(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowRole);
  }
}

void TRoleList::ShowRoles(TCommand& iCommand) {
  try {
    const core::TListingOptions options = core::ReadListingOptions(iCommand);
    static constexpr TReplySchema kSchema({{"Number", fkInteger},
                                           {"Role", fkString},
                                           {"Admin", fkBoolean},
                                           {"Designer", fkBoolean},
                                           {"Worksheet", fkString}});
    auto records = iCommand.Records(kSchema);
    for (std::int32_t i = 0; i < Count(); ++i) {
      // Counts the records written, not the roles visited: with a limit of 2, roles that the
      // search passes over use up nothing. Zero means no limit.
      if (options.MaxRecords > 0 && records.Records() >= options.MaxRecords) break;
      const TRole* role = Role(i);
      if (!role->CheckFind(options.Find)) continue;
      records.Add(role->Number(), role->Name(), role->IsAdmin(), role->IsDesigner(), role->Worksheet());
    }
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowRoles);
  }
}

// Null when the database has no such part or the part is of another type, so callers test the
// result.
TRoleList* RoleListOf(const TDatabase& iDatabase) { return dynamic_cast<TRoleList*>(iDatabase.Part(dpRoles)); }

}  // namespace zelq::access
