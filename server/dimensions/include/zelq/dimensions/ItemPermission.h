#pragma once
// Item restrictions: per role and per user of a dimension, the items that role or user may
// see, built from source tree sums and single source items. A record restricts; a role
// or user without one sees every item. A record whose sources all went away (items or
// trees deleted) stays and then shows no item at all, so that a restriction never widens
// by itself; only setting the restriction anew (or without sources, which lifts it) changes
// it. The item list owns one list for roles and one for users (ItemList.h).
// Not locked: read and changed under the lock of the database.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zelq/core/Identifier.h"

namespace zelq::dimensions {

struct TSourceTreeSum {
  std::int32_t Tree = -1;
  std::string Sum;
};
using TSourceTreeSumArray = std::vector<TSourceTreeSum>;

struct TItemPermission {
  core::TIdentifier* Member = nullptr;  // the role or user
  core::TIdentifierArray List;          // the items it may see, ascending by number
  TSourceTreeSumArray SourceSums;
  core::TIdentifierArray SourceItems;  // ascending by number
  std::int32_t SourceCount() const { return static_cast<std::int32_t>(SourceSums.size() + SourceItems.size()); }
  bool HasItem(const core::TIdentifier* iItem) const;
};

// The items under one source sum; false when its tree or sum is gone.
using TSumItems = std::function<bool(const TSourceTreeSum&, core::TIdentifierArray&)>;

class TItemPermissionList {
public:
  std::int32_t Count() const { return static_cast<std::int32_t>(FList.size()); }
  TItemPermission& Record(std::int32_t iIndex) const { return *FList[static_cast<std::size_t>(iIndex)]; }
  // By the member's number; on a miss oIndex is where its record would go.
  bool Find(std::int32_t iNumber, std::int32_t& oIndex) const;
  TItemPermission* FindPermission(const core::TIdentifier* iMember) const;

  // The member's record (created at its place when missing).
  TItemPermission& Ensure(core::TIdentifier* iMember);
  // Appends the record of a member whose number is above every other (the loader).
  TItemPermission& Append(core::TIdentifier* iMember);
  void Delete(const core::TIdentifier* iMember);
  void Delete(const core::TIdentifierArray& iMembers);
  // Sets the restriction; no sources lifts it (the record goes).
  void Set(core::TIdentifier* iMember, const TSourceTreeSumArray& iSums, const core::TIdentifierArray& iItems,
           const TSumItems& iSumItems);
  // iCopy gets iMember's restriction, or loses its own when iMember has none.
  void Copy(const core::TIdentifier* iMember, core::TIdentifier* iCopy);
  // Takes the items out of every record; records that become empty stay (they show nothing).
  void DeleteItems(const core::TIdentifierArray& iSortedItems);
  // Every item went (the dimension was cleared): every record shows nothing.
  void DeleteAllItems();
  // A tree changed or went: sums no longer found are dropped and the lists rebuilt.
  void ChangeTrees(const TSumItems& iSumItems);

  static void BuildList(TItemPermission& ioRecord, const TSumItems& iSumItems);

private:
  std::vector<std::unique_ptr<TItemPermission>> FList;
};

}  // namespace zelq::dimensions
