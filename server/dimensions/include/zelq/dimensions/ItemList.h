#pragma once
// The items of one dimension, sorted by number and found by name through the list's name
// index, with the item restrictions of roles and users (ItemPermission.h). Carries out the
// item commands that the dimension list hands it after it found the dimension and checked
// the user's right on it, and keeps the item file "Items/<dimension number>.qdat".
// Not locked: used under the lock of the database; SaveFile and LoadFile of different
// dimensions run at once on different threads and touch only their own list.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/unordered/unordered_flat_map.hpp>

#include "zelq/core/IdentifierList.h"
#include "zelq/dimensions/Item.h"
#include "zelq/dimensions/ItemPermission.h"

namespace zelq::core {
class TDatabaseSave;
class TUserBase;
}  // namespace zelq::core

namespace zelq::dimensions {

class TDimension;
class TItemBlock;
class TTree;

// The restriction records of a user: its role's and its own (null when absent).
struct TUserRecords {
  bool All = false;
  const TItemPermission* Role = nullptr;
  const TItemPermission* User = nullptr;
  bool Sees(const core::TIdentifier* iItem) const {
    if (All || (!Role && !User)) return true;
    return (Role && Role->HasItem(iItem)) || (User && User->HasItem(iItem));
  }
};

class TItemList : public core::TOwnedList<TItem> {
public:
  TItemList(TDimension* iDimension, std::int32_t iHashSize);
  ~TItemList() override;

  // The built-in items of the list's fixed dimension, into an empty list: made at once, in
  // number order, in one block the list keeps (no allocation of its own each), and found by
  // name through their numbers, not through the name index.
  void CreateFixedItems();
  // The same in three steps, so that several threads may name the items of one large
  // dimension at once: MakeFixedItems makes and numbers them all; NameFixedItems names the
  // positions first .. last - 1 (disjoint ranges on any threads; the list is not touched);
  // AddFixedItems then adds them all, in number order. The count is FixedItemCount.
  void MakeFixedItems();
  void NameFixedItems(std::int32_t iFirst, std::int32_t iLast);
  void AddFixedItems();

  TDimension* Dimension() const;
  core::TDatabase* Database() const;
  TItem* FindItem(std::string_view iName) const { return Find(iName); }
  // With the name's core::TNameHashList<TIdentifier>::KeyHash made already.
  TItem* FindItem(std::string_view iName, std::uint32_t iHash) const { return Find(iName, iHash); }
  TItem* FindItemNumber(std::int32_t iNumber) const { return FindNumber(iNumber); }
  TItemPermissionList& RolePermissions() { return FRolePermissions; }
  TItemPermissionList& UserPermissions() { return FUserPermissions; }
  const TItemPermissionList& RolePermissions() const { return FRolePermissions; }
  const TItemPermissionList& UserPermissions() const { return FUserPermissions; }

  // A new item by command or import: the lowest free number, handed to the trees that
  // take new items.
  TItem* NewItem(std::string iName, const TTree* iExcept = nullptr);
  // Deletes every item / the given items with everything that refers to them; the count.
  std::int32_t DeleteItems();
  std::int32_t DeleteItems(const core::TIdentifierArray& iItems);
  // Tree hooks (the tree layer calls them after a tree of the dimension changed or went).
  void ChangeTrees();

  bool AttributeItems(const core::TAttribute& iAttribute, core::TIdentifierArray& oItems) const;
  void RangeItems(const TItem* iStart, const TItem* iEnd, core::TIdentifierArray& oItems) const;
  // Whether the user may see the item (restrictions of its role and its own).
  bool CheckPermission(const core::TUserBase* iUser, const core::TIdentifier* iItem) const;
  // The same answer for many items: the user's records found once.
  TUserRecords Visibility(const core::TUserBase* iUser) const;

  TItem* CreateItem(core::TCommand& iCommand);
  void CreateItems(core::TCommand& iCommand);
  void DeleteItem(core::TCommand& iCommand);
  void EditItem(core::TCommand& iCommand);
  void SetAttribute(core::TCommand& iCommand);
  void ShowItem(core::TCommand& iCommand);
  void ShowItems(core::TCommand& iCommand);
  void ShowOffsetItem(core::TCommand& iCommand);
  void ShowTables(core::TCommand& iCommand);
  void SetRolePermission(core::TCommand& iCommand, const core::TIdentifierArray& iRoles);
  void SetUserPermission(core::TCommand& iCommand, const core::TIdentifierArray& iUsers);
  void ShowRolePermissions(core::TCommand& iCommand, const core::TIdentifierArray& iRoles);
  void ShowUserPermissions(core::TCommand& iCommand, const core::TIdentifierArray& iUsers);

  bool LoadFile(core::TCommand& iCommand);
  bool SaveFile(core::TCommand& iCommand, core::TDatabaseSave& iSave);

  // The items of one source sum (the tree layer answers; none without it).
  bool SumItems(const TSourceTreeSum& iSum, core::TIdentifierArray& oItems) const;

protected:
  // Items of the block are destroyed with it, not one by one.
  void Release(core::TIdentifier* iIdentifier) override;
  core::TIdentifier* FindBuiltInName(std::string_view iName) const override;

private:
  bool ParseSourceSums(core::TCommand& iCommand, TSourceTreeSumArray& oSums);
  bool ParseItemLines(core::TCommand& iCommand, bool iRefuseFixed, core::TIdentifierArray& oItems);
  void SetPermission(core::TCommand& iCommand, const core::TIdentifierArray& iMembers, bool iUsers);
  void ShowPermissions(core::TCommand& iCommand, const core::TIdentifierArray& iMembers, bool iUsers);
  TSumItems SumItemsFunction() const;

  TItemPermissionList FRolePermissions;
  TItemPermissionList FUserPermissions;
  std::unique_ptr<TItemBlock> FBlock;
};

// New items of one request (CREATE ITEMS, IMPORT DIMENSION). In a list whose numbers have
// gaps they are found by name here until they join the list together when the request
// ends, however it ends: one by one, each would look for the lowest free number from the
// first item on, a walk over the list for every item. They join in the order made, with the
// numbers one by one would give them, and go to the trees that take new items as NewItem's
// do. In a list without gaps each new number is the next one, and each item joins at once.
class TNewItems {
public:
  explicit TNewItems(TItemList& iList);
  TNewItems(const TNewItems&) = delete;
  TNewItems& operator=(const TNewItems&) = delete;
  // The new item of that name (as the list's name index compares names), or null.
  TItem* Find(std::string_view iName) const;
  TItem* Add(std::string iName);
  std::int64_t Count() const { return static_cast<std::int64_t>(FItems.size()); }
  // Puts them in the list; none are left to join.
  void Join();

private:
  TItemList& FList;
  bool FAtOnce;
  std::vector<std::unique_ptr<TItem>> FItems;
  boost::unordered_flat_map<std::string, TItem*> FNames;
};

}  // namespace zelq::dimensions
