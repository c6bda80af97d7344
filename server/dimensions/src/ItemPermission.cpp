/*
 * Keeps, for each member, the items its permission covers: the sums and single items it was set
 * with, and the flat item list worked out from them. Records stay sorted by member number, and
 * lookups, inserts and deletes rest on that order. Set stores the sources and BuildList expands
 * them, so HasItem needs just one search and no tree. When trees change, ChangeTrees must run to
 * bring the expanded lists up to date.
 */
#include "zelq/dimensions/ItemPermission.h"

#include <algorithm>

#include "zelq/core/IdentifierList.h"

namespace zelq::dimensions {

using namespace zelq::core;

bool TItemPermission::HasItem(const TIdentifier* iItem) const {
  return iItem && ContainsIdentifierNumber(iItem->Number(), List);
}

// On a miss oIndex is the slot where the number belongs, which Ensure uses as its insert position.
bool TItemPermissionList::Find(std::int32_t iNumber, std::int32_t& oIndex) const {
  return core::FindSortedNumber(
      FList, iNumber, [](const std::unique_ptr<TItemPermission>& iEntry) { return iEntry->Member->Number(); }, oIndex);
}

TItemPermission* TItemPermissionList::FindPermission(const TIdentifier* iMember) const {
  std::int32_t index;
  if (!iMember || !Find(iMember->Number(), index)) return nullptr;
  auto* record = FList[static_cast<std::size_t>(index)].get();
  // Numbers can match while the objects differ, so a record bound to another object counts as not
  // found; Ensure would rebind it instead.
  return record->Member == iMember ? record : nullptr;
}

TItemPermission& TItemPermissionList::Ensure(TIdentifier* iMember) {
  std::int32_t index;
  if (Find(iMember->Number(), index)) {
    auto& record = *FList[static_cast<std::size_t>(index)];
    record.Member = iMember;
    return record;
  }
  auto record = std::make_unique<TItemPermission>();
  record->Member = iMember;
  return **FList.insert(FList.begin() + index, std::move(record));
}

TItemPermission& TItemPermissionList::Append(TIdentifier* iMember) {
  // Appending in ascending order skips the search. With 1005 last, 1007 goes straight to the end,
  // while 1003 or a second 1005 goes through Ensure, which inserts in place or reuses the record.
  if (!FList.empty() && FList.back()->Member->Number() >= iMember->Number()) return Ensure(iMember);
  auto record = std::make_unique<TItemPermission>();
  record->Member = iMember;
  FList.push_back(std::move(record));
  return *FList.back();
}

void TItemPermissionList::Delete(const TIdentifier* iMember) {
  std::int32_t index;
  if (iMember && Find(iMember->Number(), index)) FList.erase(FList.begin() + index);
}

void TItemPermissionList::Delete(const TIdentifierArray& iMembers) {
  for (const TIdentifier* m : iMembers) Delete(m);
}

void TItemPermissionList::BuildList(TItemPermission& ioRecord, const TSumItems& iSumItems) {
  ioRecord.List.clear();
  TIdentifierArray items;
  for (const auto& sum : ioRecord.SourceSums) {
    items.clear();
    if (iSumItems && iSumItems(sum, items)) ioRecord.List.insert(ioRecord.List.end(), items.begin(), items.end());
  }
  ioRecord.List.insert(ioRecord.List.end(), ioRecord.SourceItems.begin(), ioRecord.SourceItems.end());
  SortIdentifiers(skNumber, ioRecord.List);
  // unique drops only neighbouring equal pointers, so the sort must come first. Sums giving 1001
  // and 1002 plus a single item 1002 end as 1001, 1002.
  ioRecord.List.erase(std::unique(ioRecord.List.begin(), ioRecord.List.end()), ioRecord.List.end());
}

void TItemPermissionList::Set(TIdentifier* iMember, const TSourceTreeSumArray& iSums, const TIdentifierArray& iItems,
                              const TSumItems& iSumItems) {
  // No sources means no record at all, rather than an empty one.
  if (iSums.empty() && iItems.empty()) {
    Delete(iMember);
    return;
  }
  auto& record = Ensure(iMember);
  record.SourceSums = iSums;
  record.SourceItems = iItems;
  SortIdentifiers(skNumber, record.SourceItems);
  BuildList(record, iSumItems);
}

void TItemPermissionList::Copy(const TIdentifier* iMember, TIdentifier* iCopy) {
  const TItemPermission* source = FindPermission(iMember);
  if (!source) {
    Delete(iCopy);
    return;
  }
  const TItemPermission copy = *source;  // Ensure may move the records
  auto& record = Ensure(iCopy);
  record.List = copy.List;
  record.SourceSums = copy.SourceSums;
  record.SourceItems = copy.SourceItems;
}

namespace {

void RemoveSorted(TIdentifierArray& ioArray, const TIdentifierArray& iSortedItems) {
  if (ioArray.empty()) return;
  ioArray.erase(
      std::remove_if(ioArray.begin(), ioArray.end(),
                     [&](const TIdentifier* i) { return ContainsIdentifierNumber(i->Number(), iSortedItems); }),
      ioArray.end());
}

}  // namespace

void TItemPermissionList::DeleteItems(const TIdentifierArray& iSortedItems) {
  for (auto& record : FList) {
    RemoveSorted(record->List, iSortedItems);
    RemoveSorted(record->SourceItems, iSortedItems);
  }
}

void TItemPermissionList::DeleteAllItems() {
  for (auto& record : FList) {
    record->List.clear();
    record->SourceItems.clear();
  }
}

// Asks iSumItems about a surviving sum twice: here to drop those it no longer resolves, then in
// BuildList for the items. Records with no sums are skipped because their List depends on
// SourceItems alone.
void TItemPermissionList::ChangeTrees(const TSumItems& iSumItems) {
  TIdentifierArray items;
  for (auto& record : FList) {
    const auto before = record->SourceSums.size();
    record->SourceSums.erase(std::remove_if(record->SourceSums.begin(), record->SourceSums.end(),
                                            [&](const TSourceTreeSum& s) {
                                              items.clear();
                                              return !iSumItems || !iSumItems(s, items);
                                            }),
                             record->SourceSums.end());
    // Every list that a tree feeds follows the tree, not only those that lost a sum.
    if (before > 0) BuildList(*record, iSumItems);
  }
}

}  // namespace zelq::dimensions
