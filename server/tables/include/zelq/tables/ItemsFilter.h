#pragma once
// The item restrictions of one query or record command on one table: for every dimension
// of the table a filter list (TFilterList), holding one filter (TFilter) per source
// dimension whose items were named for it. Items of one filter are alternatives; the
// filters of one list and the lists of the dimensions must all pass. A list without
// filters passes everything.
//
// The parameters FILTER, FILTERRANGE, FILTERTREE and FILTERATTRIBUTE feed it in the order
// of their lines; a subtable and the user's item permissions then cut it down
// (LoadAndOptimize), after which it only answers CheckItem. An intersection that leaves
// nothing is an explicit empty set (Nothing): it passes no item, never an item that
// happens to carry a placeholder's number.
//
// Owner and threads: made and owned by one command; once prepared it is only read, so
// several threads may test it at once. Dimensions and items are the dimension list's.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/core/Identifier.h"

namespace zelq::core {
class TCommand;
}
namespace zelq::dimensions {
class TDimension;
class TDimensionList;
class TItem;
}  // namespace zelq::dimensions

namespace zelq::tables {

class TSubtable;
class TSubtableFilter;

// One source dimension's items restricting one store dimension.
class TFilter {
public:
  explicit TFilter(dimensions::TDimension* iDimension) : Dimension(iDimension) {}
  dimensions::TDimension* Dimension;
  // Item numbers, ascending and unique (the passing set, or with Invert the complement).
  std::vector<std::int32_t> Numbers;
  bool Invert = false;
  // The intersection with a subtable or with permissions left no item.
  bool Nothing = false;
  std::int32_t Min = -1;
  std::int32_t Max = -1;

  std::int32_t Count() const { return static_cast<std::int32_t>(Numbers.size()); }
  bool Has(std::int32_t iNumber) const;
  void Insert(std::int32_t iNumber);
  // Keeps only the numbers in iKeep (ascending); nothing left is an empty set.
  void Intersect(const std::vector<std::int32_t>& iKeep);
  void UpdateMinMax();
  // Drops a filter of every item (returns false: remove me), inverts a filter of more than
  // half the items, and computes the range.
  bool Optimize();
  // iNumber is an item of the list's store dimension; iConverted its number in this
  // filter's dimension (-1 when it falls into none).
  bool Check(std::int32_t iConverted) const {
    if (Nothing) return false;
    if (iConverted < Min || iConverted > Max || iConverted < 0) return false;
    return Has(iConverted) != Invert;
  }
};

class TFilterList {
public:
  TFilterList(const dimensions::TDimensionList* iDimensions, dimensions::TDimension* iDimension)
      : FDimensions(iDimensions), FDimension(iDimension) {}
  dimensions::TDimension* Dimension() const { return FDimension; }
  const std::vector<std::unique_ptr<TFilter>>& Filters() const { return FList; }
  std::int64_t ItemsCount() const;
  TFilter& FindOrCreateFilter(dimensions::TDimension* iDimension);
  TFilter* FindFilter(const dimensions::TDimension* iDimension) const;
  void AddItem(const dimensions::TItem* iItem);
  // Whether an item number of the store dimension passes (prepared lists only).
  bool CheckNumber(std::int32_t iNumber) const;
  bool Empty() const { return FList.empty(); }
  bool Nothing() const;
  void Subtable(const TSubtableFilter& iFilter);
  void Permissions(core::TCommand& iCommand);
  void Optimize();

private:
  const dimensions::TDimensionList* FDimensions;
  dimensions::TDimension* FDimension;
  std::vector<std::unique_ptr<TFilter>> FList;  // ascending by dimension number
};

class TStorageItemsFilter {
public:
  // iDimensions: the store's dimensions in store order.
  TStorageItemsFilter(core::TCommand& iCommand, dimensions::TDimensionList& iList,
                      const std::vector<dimensions::TDimension*>& iDimensions);
  ~TStorageItemsFilter();

  void SetSubtable(const TSubtable* iSubtable) { FSubtable = iSubtable; }
  // A query's own filter lines (AddItem, AddRange, AddTree, AddAttribute) record the main
  // calendar items they name, for the query's formula graph; items added as given
  // (AddItems: groups widening the filter, record commands) never count.
  void SetFromFilter(bool iFromFilter) { FFromFilter = iFromFilter; }
  // The names of those items, in the order first named, each once (any case).
  const std::vector<std::string>& FilterDates() const { return FFilterDates; }
  bool Valid() const { return FValid; }
  std::int32_t Count() const { return static_cast<std::int32_t>(FList.size()); }
  const TFilterList& List(std::int32_t iLevel) const { return *FList[static_cast<std::size_t>(iLevel)]; }

  // The parameter values; false after writing the error. A date offset moves every item
  // of a main calendar dimension that many of its periods (a month item of -1 becomes the
  // month before); the query parameters pass none.
  bool AddItem(std::string_view iText, std::int32_t iDateOffset = 0);
  bool AddItem(const dimensions::TItem* iItem, std::int32_t iDateOffset = 0);
  bool AddRange(std::string_view iText);
  bool AddTree(std::string_view iText);
  bool AddAttribute(std::string_view iText);
  bool AddItems(const core::TIdentifierArray& iItems, std::int32_t iDateOffset = 0);
  // Reads FILTER, FILTERRANGE, FILTERTREE, FILTERATTRIBUTE and SUBTABLE lines (the last
  // against iSubtables' names); false after the first failing line.
  bool ReadLine(const std::string& iName, const std::string& iValue);
  void CheckAttributeDimensions();
  void LoadAndOptimize();
  // Whether some level selects nothing at all (after LoadAndOptimize).
  bool SelectsNothing() const;
  // The store level of a dimension (for calendar and clock items: the store's dimension
  // of that family), -1 when the store lacks it.
  std::int32_t FindLevel(const dimensions::TDimension* iDimension) const;

private:
  bool Place(const dimensions::TItem* iItem, bool iFromFilter, std::int32_t iDateOffset = 0);
  bool PlaceAll(const core::TIdentifierArray& iItems, bool iFromFilter, std::int32_t iDateOffset = 0);
  bool CheckDateTime(const dimensions::TDimension* iDimension);

  core::TCommand& FCommand;
  dimensions::TDimensionList& FDimensionList;
  std::vector<dimensions::TDimension*> FDimensions;
  std::vector<std::unique_ptr<TFilterList>> FList;
  const TSubtable* FSubtable = nullptr;
  const dimensions::TDimension* FDateDimension = nullptr;
  const dimensions::TDimension* FTimeDimension = nullptr;
  std::vector<dimensions::TDimension*> FAttributeDimensions;
  bool FValid = true;
  bool FFromFilter = false;
  std::vector<std::string> FFilterDates;
};

// The store level of a dimension among iDimensions: the dimension itself, or for a
// calendar (clock) dimension the store's calendar (clock) dimension; -1 when absent.
std::int32_t FindDimensionAndDateTime(const std::vector<dimensions::TDimension*>& iDimensions,
                                      const dimensions::TDimension* iDimension);

}  // namespace zelq::tables
