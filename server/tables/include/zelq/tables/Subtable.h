#pragma once
// Subtables: named, stored selections of the items of one table. A subtable keeps its
// sources (tree sums and single items that SET SUBTABLE ITEMS named) and its filters (the
// expanded item sets, one per item dimension), which queries naming the subtable
// intersect into their own item filter. The filters are rebuilt from the sources when the
// sources or the trees behind them change.
//
// Filters and sources hold dimensions and item numbers, never pointers to items: a
// deleted item or dimension is dropped from both by the reactions below, so nothing
// refers to what is gone.
//
// Owner and threads: the table owns its TSubtableList, the list its subtables; all of it
// is used under the database's lock. Files: "Subtables/<table>_List.qdat" and
// "Subtables/<table>_<subtable>.qdat".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zelq/core/IdentifierList.h"
#include "zelq/core/ReplyWriter.h"

namespace zelq::core {
class TCommand;
class TDatabaseSave;
}  // namespace zelq::core
namespace zelq::dimensions {
class TDimension;
class TDimensionList;
}  // namespace zelq::dimensions

namespace zelq::tables {

class TTable;

// One item dimension of a subtable: item numbers ascending and unique.
class TSubtableFilter {
public:
  explicit TSubtableFilter(dimensions::TDimension* iDimension) : Dimension(iDimension) {}
  dimensions::TDimension* Dimension;
  std::vector<std::int32_t> Numbers;
  std::int32_t Count() const { return static_cast<std::int32_t>(Numbers.size()); }
  bool Has(std::int32_t iNumber) const;
  void Insert(std::int32_t iNumber);
};

class TSubtableFilterList {
public:
  explicit TSubtableFilterList(const TTable& iTable) : FTable(&iTable) {}
  const std::vector<std::unique_ptr<TSubtableFilter>>& Filters() const { return FList; }
  std::int32_t Count() const { return static_cast<std::int32_t>(FList.size()); }
  std::int64_t ItemsCount() const;
  TSubtableFilter* FindFilter(const dimensions::TDimension* iDimension) const;
  TSubtableFilter& FindOrCreateFilter(dimensions::TDimension* iDimension);
  void Assign(const TSubtableFilterList& iList);
  void Clear() { FList.clear(); }
  // Whether the table takes items of the dimension (itself, or one of its calendar or
  // clock family).
  bool Accepts(const dimensions::TDimension* iDimension) const;
  // With a command: a refused item writes "Dimension not in table." and ends the call.
  bool AddItem(core::TCommand* iCommand, dimensions::TDimension* iDimension, std::int32_t iNumber);
  void DeleteDimension(const dimensions::TDimension* iDimension);
  void DeleteItems(const dimensions::TDimension* iDimension, const std::vector<std::int32_t>& iSorted);

private:
  const TTable* FTable;
  std::vector<std::unique_ptr<TSubtableFilter>> FList;  // ascending by dimension number
};

struct TSubtableSourceSum {
  dimensions::TDimension* Dimension = nullptr;
  std::int32_t Tree = -1;
  std::string Sum;
};

struct TSubtableSourceItem {
  dimensions::TDimension* Dimension = nullptr;
  std::int32_t Number = -1;
  auto operator<=>(const TSubtableSourceItem& o) const;
  bool operator==(const TSubtableSourceItem& o) const = default;
};

class TSubtable : public core::TIdentifier {
public:
  explicit TSubtable(TTable& iTable) : FTable(iTable), FFilters(iTable) {}
  TTable& Table() const { return FTable; }
  TSubtableFilterList& Filters() { return FFilters; }
  const TSubtableFilterList& Filters() const { return FFilters; }
  std::vector<TSubtableSourceSum> SourceSums;
  std::vector<TSubtableSourceItem> SourceItems;  // by dimension number, then item number

  void FiltersFromSource();
  void SetSubtableItems(core::TCommand& iCommand);
  void ShowSubtable(core::TCommand& iCommand) const;
  void ShowSubtableItems(core::TCommand& iCommand) const;
  void DeleteDimension(const dimensions::TDimension* iDimension);
  void DeleteItems(const dimensions::TDimension* iDimension, const std::vector<std::int32_t>& iSorted);
  // A tree was replaced: sources of sums it no longer has go, the filters are rebuilt.
  void ChangeTree(const core::TIdentifier& iTree);
  // Trees are deleted: their source sums go.
  void DeleteTrees(const core::TIdentifierArray& iTrees);
  bool LoadFile(core::TCommand& iCommand);
  bool SaveFile(core::TCommand& iCommand, core::TDatabaseSave& iSave) const;

private:
  TTable& FTable;
  TSubtableFilterList FFilters;
};

class TSubtableList : public core::TOwnedList<TSubtable> {
public:
  explicit TSubtableList(TTable& iTable);
  TTable& Table() const { return FTable; }

  TSubtable* CreateSubtable(core::TCommand& iCommand, bool iShow);
  void CopySubtable(core::TCommand& iCommand);
  void EditSubtable(core::TCommand& iCommand);
  void DeleteSubtable(core::TCommand& iCommand);
  void ClearSubtable(core::TCommand& iCommand);
  void SetSubtableItems(core::TCommand& iCommand);
  void ShowSubtable(core::TCommand& iCommand);
  void ShowSubtableItems(core::TCommand& iCommand);
  void ShowSubtables(core::TCommand& iCommand);

  void DeleteDimension(const dimensions::TDimension* iDimension);
  // All items of a dimension are gone (sources and filters of it are dropped).
  void DeleteAllItems(const dimensions::TDimension* iDimension);
  void DeleteItems(const dimensions::TDimension* iDimension, const std::vector<std::int32_t>& iSorted);
  void ChangeTree(const core::TIdentifier& iTree);
  void DeleteTrees(const core::TIdentifierArray& iTrees);

  bool LoadFile(core::TCommand& iCommand);
  bool SaveFile(core::TCommand& iCommand, core::TDatabaseSave& iSave) const;

private:
  TTable& FTable;
};

// 13 fields: Number, Subtable, Caption1..10, Items.
// The records of SHOW SUBTABLE and SHOW SUBTABLES: one subtable a record.
core::TRecordWriter SubtableRecords(core::TCommand& iCommand);

}  // namespace zelq::tables
