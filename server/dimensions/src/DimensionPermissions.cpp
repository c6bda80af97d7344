/*
 * Sets and lists the permissions that roles and users hold on dimensions and on the items of a
 * dimension, carries those permissions along when a role or user is copied or deleted, and writes
 * the dimension branch of the database tree. Commands that exist for both kinds of member share
 * one body with the flag iUsers, and thin wrappers pass false for roles and true for users. Item
 * commands first find the dimension, then resolve the member names, and then leave the work to the
 * item list of that dimension. Each dimension has two separate stores, one for its own permissions
 * and one for those of its items, so the copy and delete hooks have to visit both.
 */
#include "zelq/dimensions/DimensionList.h"

#include "DimensionCommon.h"
#include "zelq/access/PermissionCommands.h"
#include "zelq/access/Role.h"
#include "zelq/core/Database.h"
#include "zelq/core/ParseHelpers.h"

namespace zelq::dimensions {

using namespace zelq::core;

// True gives the list of users, false the list of roles. Callers test the result for null before
// they parse names with it.
TIdentifierListBase* TDimensionList::MemberList(bool iUsers) const { return access::MemberListOf(Database(), iUsers); }

void TDimensionList::SetDimensionPermission(TCommand& iCommand, bool iUsers) {
  try {
    access::TPermission permission = access::pmNone;
    // The value is read before any dimension is looked up, so a permission that cannot be read
    // ends the command with nothing changed.
    if (!access::ReadPermissionValue(iCommand, access::plReadWrite, permission)) return;
    access::SetObjectPermissions<TDimension>(iCommand, *this, Database(), iUsers, permission);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(),
                             iUsers ? core::ueSetDimensionUserPermission : core::ueSetDimensionRolePermission);
  }
}

void TDimensionList::SetDimensionRolePermission(TCommand& iCommand) { SetDimensionPermission(iCommand, false); }
void TDimensionList::SetDimensionUserPermission(TCommand& iCommand) { SetDimensionPermission(iCommand, true); }

void TDimensionList::SetItemRolePermission(TCommand& iCommand) {
  TDimension* d = RouteDimension(iCommand, true, ckNoCheck, core::ueSetItemRolePermission);
  TIdentifierArray roles;
  TIdentifierListBase* list = MemberList(false);
  // The tests run from left to right: without a dimension or a member list no names are parsed,
  // and no permission is set unless the whole list of names could be resolved.
  if (d && list && list->ParseIdentifiers(iCommand, false, roles)) d->Items().SetRolePermission(iCommand, roles);
}

void TDimensionList::SetItemUserPermission(TCommand& iCommand) {
  TDimension* d = RouteDimension(iCommand, true, ckNoCheck, core::ueSetItemUserPermission);
  TIdentifierArray users;
  TIdentifierListBase* list = MemberList(true);
  if (d && list && list->ParseIdentifiers(iCommand, false, users)) d->Items().SetUserPermission(iCommand, users);
}

void TDimensionList::ShowItemRolePermissions(TCommand& iCommand) {
  TDimension* d = RouteDimension(iCommand, false, ckNoCheck, core::ueShowItemRolePermissions);
  TIdentifierArray roles;
  TIdentifierListBase* list = MemberList(false);
  // Showing follows the same order as setting: dimension, member list, names, and only then the
  // item list, which writes the reply.
  if (d && list && list->ParseIdentifiers(iCommand, false, roles)) d->Items().ShowRolePermissions(iCommand, roles);
}

void TDimensionList::ShowItemUserPermissions(TCommand& iCommand) {
  TDimension* d = RouteDimension(iCommand, false, ckNoCheck, core::ueShowItemUserPermissions);
  TIdentifierArray users;
  TIdentifierListBase* list = MemberList(true);
  if (d && list && list->ParseIdentifiers(iCommand, false, users)) d->Items().ShowUserPermissions(iCommand, users);
}

void TDimensionList::ShowDimensionPermissions(TCommand& iCommand, bool iUsers) {
  try {
    TIdentifierArray members;
    TIdentifierListBase* list = MemberList(iUsers);
    // Leaves before the reply table is begun, so a wrong name does not produce a table header.
    if (!list || !list->ParseIdentifiers(iCommand, false, members)) return;
    // The order of the columns has to match the order of the values in records.Add below. The
    // caption columns are filled by the single argument TCaptionValues.
    static constexpr auto kFields =
        TReplySchema({{"Dimension", fkString}}) + kCaptionFields +
        TReplySchema({{"Fixed", fkBoolean}, {"Items", fkInteger}, {"Permission", fkString}});
    // Only the leading column differs between the two replies, and it takes the member's name in
    // both.
    static constexpr auto kUsers = kUserField + kFields, kRoles = kRoleField + kFields;
    auto records = iCommand.Records(iUsers ? kUsers : kRoles);
    for (TIdentifier* member : members) {
      // Each member is paired with each dimension, whether or not a permission was set: 2 users
      // and 3 dimensions give 6 rows.
      for (std::int32_t i = 0; i < Count(); ++i) {
        const TDimension* d = Dimension(i);
        // This record belongs to the items, not to the dimension. It is null for a member without
        // item permissions, and the Items column then shows 0, while the Permission column is
        // worked out from the dimension itself.
        const TItemPermission* record = iUsers ? d->Items().UserPermissions().FindPermission(member)
                                               : d->Items().RolePermissions().FindPermission(member);
        records.Add(member->Name(), d->Name(), TCaptionValues{*d}, d->IsFixed(), record ? record->SourceCount() : 0,
                    access::MemberPermissionName(*d, *member, iUsers, access::plReadWrite));
      }
    }
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(),
                             iUsers ? core::ueShowDimensionUserPermissions : core::ueShowDimensionRolePermissions);
  }
}

void TDimensionList::ShowDimensionRolePermissions(TCommand& iCommand) { ShowDimensionPermissions(iCommand, false); }
void TDimensionList::ShowDimensionUserPermissions(TCommand& iCommand) { ShowDimensionPermissions(iCommand, true); }

// ---- hooks of roles and users ----

void TDimensionList::CopyUser(const TIdentifier& iUser, const TIdentifier& iCopy) {
  // The hook receives the base type, and static_cast checks nothing at run time, so the caller
  // must pass real users here and real roles in CopyRole.
  auto* user = static_cast<const access::TUser*>(&iUser);
  // The source stays const, but the copy is handed on as a non-const pointer, hence the
  // const_cast.
  auto* copy = const_cast<access::TUser*>(static_cast<const access::TUser*>(&iCopy));
  for (std::int32_t i = 0; i < Count(); ++i) {
    Dimension(i)->UserPermissions().CopyUser(user, copy);
    // The item permissions are a second store. Without this step the copy would get the rights on
    // the dimension but not those on its items.
    Dimension(i)->Items().UserPermissions().Copy(&iUser, copy);
  }
}

void TDimensionList::CopyRole(const TIdentifier& iRole, const TIdentifier& iCopy) {
  auto* role = static_cast<const access::TRole*>(&iRole);
  auto* copy = const_cast<access::TRole*>(static_cast<const access::TRole*>(&iCopy));
  for (std::int32_t i = 0; i < Count(); ++i) {
    Dimension(i)->RolePermissions().CopyRole(role, copy);
    Dimension(i)->Items().RolePermissions().Copy(&iRole, copy);
  }
}

void TDimensionList::DeleteUser(const TIdentifierArray& iUsers) {
  for (std::int32_t i = 0; i < Count(); ++i) {
    Dimension(i)->UserPermissions().DeleteUser(iUsers);
    // As in the copy hooks, the item store is handled apart from the dimension's own store, so
    // that neither keeps entries for a member that is being deleted.
    Dimension(i)->Items().UserPermissions().Delete(iUsers);
  }
}

void TDimensionList::DeleteRole(const TIdentifierArray& iRoles) {
  for (std::int32_t i = 0; i < Count(); ++i) {
    Dimension(i)->RolePermissions().DeleteRole(iRoles);
    Dimension(i)->Items().RolePermissions().Delete(iRoles);
  }
}

// Appends a flat list in which nesting is told by the leading level and the order alone: 1 for the
// top header, 2 for Custom or Fixed, 3 for a dimension, 4 for a tree or distribution and 5 for a
// subtree. A parent therefore has to be pushed directly before its children. Headers carry the
// number -1.
void TDimensionList::DatabaseTree(std::vector<TDatabaseTreeRecord>& ioRecords) const {
  ioRecords.push_back({1, "HeaderDimensions", -1, "Dimensions", false});
  // Sorted once and walked twice, first for the custom and then for the fixed dimensions, so both
  // groups come out by name.
  const TIdentifierArray byName = IdentifiersByName(*this);
  // A dimension, then its trees each with its subtrees below, then its distributions.
  auto dimension = [&](const TIdentifier* iDimension) {
    const auto& d = static_cast<const TDimension&>(*iDimension);
    ioRecords.push_back({3, "Dimension", d.Number(), d.Name(), d.IsFixed()});
    for (const TIdentifier* t : IdentifiersByName(d.Trees())) {
      ioRecords.push_back({4, "Tree", t->Number(), t->Name(), false});
      for (const TIdentifier* s : IdentifiersByName(static_cast<const TTree*>(t)->Subtrees()))
        ioRecords.push_back({5, "Subtree", s->Number(), s->Name(), false});
    }
    for (const TIdentifier* s : IdentifiersByName(d.Distributions()))
      ioRecords.push_back({4, "Distribution", s->Number(), s->Name(), false});
  };
  // The Custom header is left out when it would have nothing below it, whereas the Fixed header is
  // written in any case.
  if (UnfixedCount() > 0) {
    ioRecords.push_back({2, "HeaderDimensionsCustom", -1, "Custom", false});
    for (const TIdentifier* d : byName)
      if (!d->IsFixed()) dimension(d);
  }
  ioRecords.push_back({2, "HeaderDimensionsFixed", -1, "Fixed", false});
  for (const TIdentifier* d : byName)
    if (d->IsFixed()) dimension(d);
}

}  // namespace zelq::dimensions
