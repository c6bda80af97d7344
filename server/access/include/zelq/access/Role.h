#pragma once
// Roles of a database. A role groups users (a user has at most one), can make them
// administrators or designers, gives a start worksheet and has entries of its own in the
// permission lists. The role list is a part of every database (created, loaded, saved and
// freed with it) and carries out the role commands.
//
// Threads: read and changed under the database's lock. The rights a role gives (ioAdmin,
// ioDesigner) are also read by the session check without that lock, so every change of
// them is made under the server's user-rights lock held exclusively (User.h).
#include <memory>
#include <string>

#include "zelq/core/DatabasePart.h"
#include "zelq/core/IdentifierList.h"

namespace zelq::access {

class TRole : public core::TIdentifier {
public:
  const std::string& Worksheet() const { return FWorksheet; }
  void SetWorksheet(std::string iWorksheet) { FWorksheet = std::move(iWorksheet); }
  bool IsAdmin() const { return Options().Has(core::ioAdmin); }
  bool IsDesigner() const { return IsAdmin() || Options().Has(core::ioDesigner); }
  // The role record: the reply of SHOW, CREATE, COPY and EDIT ROLE.
  void ShowRole(core::TCommand& iCommand) const;

private:
  std::string FWorksheet;
};

// The list alone owns its roles: users borrow theirs (TUser::Role()) and nothing holds a
// role across a lock, since a command re-reads a user's role under the database's lock.
class TRoleList : public core::TOwnedList<TRole>, public core::TDatabasePart {
public:
  explicit TRoleList(core::TDatabase& iDatabase);

  TRole* Role(std::int32_t iIndex) const { return Item(iIndex); }
  // The role of that name (without regard to case), or null.
  TRole* FindRole(std::string_view iName) const { return Find(iName); }
  TRole* FindRoleNumber(std::int32_t iNumber) const { return FindNumber(iNumber); }

  bool LoadFile(core::TCommand& iCommand) override;
  bool SaveFile(core::TCommand& iCommand, core::TDatabaseSave& iSave) override;
  core::TIdentifierListBase* Identifiers() override { return this; }

  using core::TDatabasePart::CopyRole;
  using core::TDatabasePart::DeleteRole;
  void CopyRole(core::TCommand& iCommand);
  void CreateRole(core::TCommand& iCommand);
  void DeleteRole(core::TCommand& iCommand);
  void EditRole(core::TCommand& iCommand);
  void ShowRole(core::TCommand& iCommand);
  void ShowRoles(core::TCommand& iCommand);
};

// The role list of a database, or null when the database has none of this layer.
TRoleList* RoleListOf(const core::TDatabase& iDatabase);

}  // namespace zelq::access
