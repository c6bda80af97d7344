#pragma once
// TStorageSelect: the output columns of one query over a table's store. A column (TSelect)
// is a dimension (the record's item at a store level, converted into another calendar or
// clock dimension when asked), a stored double or text field combined over records by a
// rule, a counter of distinct items of a dimension (COUNTITEMS), or a calculated column the
// query's visual fills. Value columns may be restricted to groups of items (GROUP… lines,
// and the calendar groups that CreateDateGroups derives from the date filter): a record
// then counts for that column only when its items match every group.
//
// The command reads its lines in order and hands the column lines to ReadLine (or to the
// Add… operations); columns appear in the output in that order. Consolidation reads the
// list, sets NewActive / NewStorageIndex, and CopyToNewStorage then points every column at
// the result (StorageIndex := NewStorageIndex, no conversion any more).
//
// Owner and threads: made and owned by one command. Once filled it is only read, so the
// threads of a parallel consolidation may read it at once. Dimensions and items are the
// dimension list's; the store and the item filter outlive the select.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/core/Identifier.h"
#include "zelq/dimensions/DateInfo.h"
#include "zelq/tables/Storage.h"

namespace zelq::core {
class TCommand;
}
namespace zelq::dimensions {
class TDimension;
class TDimensionList;
class TItem;
}  // namespace zelq::dimensions

namespace zelq::tables {

class TStorageItemsFilter;
class TStorageSelect;

enum TSelectKind : std::uint8_t { skDimension, skDouble, skString };

// The items of one dimension that a grouped column accepts.
struct TSelectGroup {
  std::int32_t Index = -1;  // the store level whose item is tested
  bool Convert = false;     // that item is first converted into Dimension
  dimensions::TDimension* Dimension = nullptr;
  std::vector<const dimensions::TItem*> Items;  // ascending by number, unique

  std::int32_t Count() const { return static_cast<std::int32_t>(Items.size()); }
  // By number; oIndex is the insert position when absent.
  bool FindItem(std::int32_t iNumber, std::int32_t& oIndex) const;
  bool HasNumber(std::int32_t iNumber) const {
    std::int32_t at = 0;
    return FindItem(iNumber, at);
  }
  void AddItem(const dimensions::TItem* iItem);
};

// One output column.
struct TSelect {
  TStorageSelect* StorageSelect = nullptr;
  TSelectKind Kind = skDimension;
  std::int32_t Index = 0;          // position in the list
  std::int32_t KindIndex = 0;      // position among the columns of its kind (row arrays)
  std::int32_t StorageIndex = -1;  // store level (dimensions, counters) or field index; -1 calculated
  std::int32_t CounterIndex = -1;  // the distinct-item counter of a COUNTITEMS column
  std::string Name;                // of the dimension or field, as stored
  std::string Caption;             // the output column's name
  std::string Format;              // of the items of a dimension column (TIdentifier::Format)
  double Division = 1.0;           // applied when a number is written
  TRule Rule = ruSet;
  bool NewActive = false;                     // this column makes its dimension or field in the result
  std::int32_t NewStorageIndex = -1;          // its dimension or field in the result
  dimensions::TDimension* Convert = nullptr;  // null: the stored dimension itself
  std::int32_t DateOffset = 0;
  dimensions::TDateCalc DateCalc = dimensions::dcNone;
  std::vector<TSelectGroup> Groups;  // ascending by dimension number
  bool IsGroup = false;
  bool SumAfterVisual = false;

  bool IsCalc() const { return Rule == ruScript; }
  bool IsCounter() const { return CounterIndex >= 0; }
  std::int32_t Count() const { return static_cast<std::int32_t>(Groups.size()); }
  // Some group of a main calendar dimension has items.
  bool HasDateGroup() const;
  bool FindDimension(const dimensions::TDimension* iDimension, std::int32_t& oIndex) const;
  // The group of that dimension, made when missing (-1 when the store lacks the dimension).
  std::int32_t AddDimension(dimensions::TDimension* iDimension);
  void AddItem(const dimensions::TItem* iItem);
  // AddItem, and the item into the query's item filter (false after its error).
  bool AddItemWithFilter(const dimensions::TItem* iItem);
  // Whether a record (one item number per store level) matches every group.
  bool MatchGroups(const std::int32_t* iKey) const;
};

class TStorageSelect {
public:
  // iDimensions: the store's dimensions in store order; iItemsFilter may be null (no
  // GROUPSTOFILTERS, no date groups then).
  TStorageSelect(core::TCommand& iCommand, const TStorage& iStorage, std::vector<dimensions::TDimension*> iDimensions,
                 dimensions::TDimensionList& iDimensionList, TStorageItemsFilter* iItemsFilter);
  ~TStorageSelect();
  TStorageSelect(const TStorageSelect&) = delete;
  TStorageSelect& operator=(const TStorageSelect&) = delete;

  core::TCommand& Command() const { return FCommand; }
  const TStorage& Storage() const { return FStorage; }
  const std::vector<dimensions::TDimension*>& Dimensions() const { return FDimensions; }
  dimensions::TDimensionList& DimensionList() const { return FDimensionList; }
  TStorageItemsFilter* ItemsFilter() const { return FItemsFilter; }
  const std::vector<std::unique_ptr<TSelect>>& List() const { return FList; }
  TSelect& operator[](std::int32_t iIndex) const { return *FList[static_cast<std::size_t>(iIndex)]; }
  dimensions::TDimension* LastDimension() const { return FLastDimension; }
  std::int32_t Count() const { return static_cast<std::int32_t>(FList.size()); }
  std::int32_t DimensionsCount() const { return FDimensionsCount; }
  std::int32_t DoublesCount() const { return FDoublesCount; }
  std::int32_t StringsCount() const { return FStringsCount; }
  std::int32_t CountersCount() const { return FCountersCount; }

  // One column (Index and KindIndex follow from the list); iConvert is dropped when it is
  // the stored dimension of iStorageIndex.
  TSelect& AddSelect(TSelectKind iKind, std::int32_t iStorageIndex, std::int32_t iCounterIndex, std::string iName,
                     std::string iCaption, std::string iFormat, double iDivision, TRule iRule,
                     dimensions::TDimension* iConvert, std::int32_t iDateOffset, dimensions::TDateCalc iDateCalc,
                     const core::TIdentifierArray& iGroupItems);

  // ---- the parameter values; false after writing the error ----
  // DIMENSION: [name].[caption].[format], comma separated.
  bool AddDimension(std::string_view iText);
  // One column of a dimension with its name as caption (tree axes).
  bool AddDimension(dimensions::TDimension* iDimension, std::string_view iFormat);
  bool AddDimension(const core::TIdentifierOutputArray& iDimensions);
  // FIELD, COUNT, COUNTITEMS, MAX, MIN, SUM: [name].[caption].[division], comma separated.
  bool AddField(std::string_view iText, TRule iRule);
  // GROUP…: a field, date infos [offset].[calc], then item paths.
  bool AddGroup(std::string_view iText, TRule iRule, std::int32_t iOffsetMonth, bool iGroupsToFilters);
  // CALCDOUBLE, CALCSTRING: [name].[caption].[division].
  bool AddCalc(std::string_view iText, bool iDouble);
  // A column line by its name (upper case): DIMENSION, FIELD (iRecords only), COUNT,
  // COUNTITEMS, MAX, MIN, SUM, GROUP…, CALCDOUBLE, CALCSTRING. oHandled tells whether the
  // name was one of them; false after writing the error.
  bool ReadLine(const std::string& iName, const std::string& iValue, std::int32_t iOffsetMonth, bool iGroupsToFilters,
                bool iRecords, bool& oHandled);

  // ---- default columns ----
  // Only when empty: every dimension, every double (summed when iConsolidation), every
  // text (minimum when iConsolidation).
  void CreateAll(bool iConsolidation);
  void CreateAllDimensions();
  void CreateAllDoubles();
  // Once after the lines: when some column asks for an offset or a calc, every value
  // column without a calendar group of its own gets the widened date filter as groups.
  bool CreateDateGroups();

  // ---- lookups ----
  bool HasDimension(std::int32_t iLevel) const;
  TSelect* FindNoConvertDimension(std::int32_t iLevel) const;
  bool HasCalc() const;
  // First double or text column of that stored name / first column of that caption
  // (trimmed, any case).
  bool FindField(std::string_view iName, TSelect*& oSelect) const;
  bool FindCaption(std::string_view iCaption, TSelect*& oSelect) const;
  // The store level of a dimension (a calendar or clock dimension the table does not store
  // maps onto its calendar or clock dimension); -1 after "Dimension not in table.".
  std::int32_t ParseDimension(dimensions::TDimension* iDimension) const;

  // ---- after consolidation ----
  void CopyToNewStorage();
  // Copies of the columns of iSelect that make a result field (NewActive, not calculated).
  void AssignAndPack(const TStorageSelect& iSelect);

private:
  // One field as a request names it: [name].[caption].[division].
  bool AddFieldPath(const core::TStringArray& iPath, TRule iRule, std::int32_t iDateOffset,
                    dimensions::TDateCalc iDateCalc, const core::TIdentifierArray& iGroupItems);

  core::TCommand& FCommand;
  const TStorage& FStorage;
  std::vector<dimensions::TDimension*> FDimensions;
  dimensions::TDimensionList& FDimensionList;
  TStorageItemsFilter* FItemsFilter;
  std::vector<std::unique_ptr<TSelect>> FList;
  dimensions::TDimension* FLastDimension = nullptr;
  std::int32_t FDimensionsCount = 0;
  std::int32_t FDoublesCount = 0;
  std::int32_t FStringsCount = 0;
  std::int32_t FCountersCount = 0;
};

// The items widened by the column's DateOffset and DateCalc, each added to the column with
// the item filter; the column becomes grouped when items were added. False when the item
// filter refused one.
bool AddSelectDateItems(TSelect& ioSelect, const core::TIdentifierArray& iItems);

}  // namespace zelq::tables
