#pragma once
// The hooks of one table storage that links touch: the links reading from the table and
// the links writing into it, in the order they were attached, and the storing sequence's
// link steps (LinkPropagation.cpp). The hooks that were installed before stay behind it
// and are called for everything else.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "zelq/tables/TableStorage.h"

namespace zelq::tables {
class TTable;
}

namespace zelq::formulas {

class TLink;
class TLinkList;

class TStorageLinks : public tables::TTableStorageHooks {
public:
  TStorageLinks(TLinkList& iList, tables::TTable& iTable, tables::TTableStorageHooks& iPrevious)
      : List(iList), Table(iTable), Previous(&iPrevious) {}

  void PullDestinationLinks(tables::TTableStorage& iStorage, const void* iLink, std::span<const std::int32_t> iItems,
                            tables::TStorageRecord iRecord) override;
  std::int32_t SourceLinksCount(const tables::TTableStorage& iStorage) const override {
    return static_cast<std::int32_t>(Sources.size()) + Previous->SourceLinksCount(iStorage);
  }
  void PushSourceLinks(tables::TTableStorage& iStorage, const void* iLink, std::span<const std::int32_t> iItems,
                       const tables::TStorageValues& iDifference, int iMode) override;
  void MoveField(tables::TTableStorage& iStorage, tables::TTableFieldKind iKind, std::int32_t iFrom,
                 std::int32_t iTo) override;
  void DeleteFields(tables::TTableStorage& iStorage, tables::TTableFieldKind iKind,
                    std::span<const std::int32_t> iIndexes) override;
  bool IsLinkedDouble(const tables::TTableStorage& iStorage, std::int32_t iDouble, std::string& oLink) const override;
  std::int32_t DestinationLinksCount(const tables::TTableStorage& iStorage) const override {
    return static_cast<std::int32_t>(Destinations.size()) + Previous->DestinationLinksCount(iStorage);
  }
  bool IsDerived(const tables::TTableStorage& iStorage) const override;
  void Cleared(tables::TTableStorage& iStorage) override;

  TLinkList& List;
  tables::TTable& Table;
  tables::TTableStorageHooks* Previous;
  std::vector<TLink*> Sources;
  std::vector<TLink*> Destinations;
  // Set while a derived record whose last source record went runs its steps: its change
  // goes on as a deletion.
  bool Removing = false;
};

// How values travel (LinkPropagation.cpp).
// One change of a source record through one link (mode 1 new, 0 changed, -1 deleted).
void PushThroughLink(TLinkList& iList, TLink& iLink, std::span<const std::int32_t> iSourceItems,
                     const tables::TStorageValues& iChange, int iMode);
// A new destination record takes the sum of the source records that map onto it.
void PullThroughLink(TLink& iLink, tables::TTableStorage& iDestination, std::span<const std::int32_t> iItems,
                     tables::TStorageRecord iRecord);
// A new link fills its destination (emptied first for a derivation; its fields set to 0
// for a value link).
void FillLink(TLinkList& iList, TLink& iLink);
// The link's destination fields become 0 in every record of its destination.
void ClearDestinationValue(TLinkList& iList, TLink& iLink);

}  // namespace zelq::formulas
