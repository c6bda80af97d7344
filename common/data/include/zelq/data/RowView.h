#pragma once
// The client-side view of a result table: filters, groups, sums, calculates and sorts the
// records of the last reply and flattens them into rows, without a request and without copying
// the table. A data row is its record number; group rows (and the total row) own the values
// they show: their group keys (as a record number and field of the table), their sums and
// summary calculations. Rebuilding costs one pass over the records with a hash lookup a record
// and level, a counting scatter of the records into their groups and the sorts the columns
// ask for; nothing is inserted into a list per record.
//
// The view shares the table (std::shared_ptr) with the request that read it, its item model and
// direct values, so the table lives as long as one of them shows it. User-interface thread only
// (plain data: any one thread at a time).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/CommandTable.h"

namespace zelq::data {

enum TViewKind { vkText, vkDimension, vkNumber };
enum TViewSort { vsNone, vsAsc, vsDesc };

// What the view needs of the column that shows a field (the column whose FieldIndex it is).
struct TViewColumn {
  TViewKind Kind = vkText;
  bool IsGroup = false;  // dimension and text columns only
  bool IsSum = false;    // number columns that do not group
  TViewSort Sort = vsNone;
  // "Column=" caption, "Calculation=" word, "Column=" caption: the value of group rows.
  std::vector<std::string> SummaryCalc;
};

struct TViewOptions {
  // Column i describes result field i; fields beyond the list are texts that do nothing.
  std::vector<TViewColumn> Columns;
  // Field caption, tab, operator word, tab, value ("Equal", "Not equal", "Less", "Less or
  // equal", "Greater", "Greater or equal", "Contains", "Not contains").
  std::vector<std::string> Filter;
  // The dimension value of group and total rows in dimensions they do not group by.
  std::string AllText = "(All)";
};

// The calculation words of summary calculations: "Addition", "Subtraction",
// "Multiplication", "Division", "Percent", "PercentDeviation" (trimmed, any case); a division
// by 0 and any other word give 0.
double CalcValues(std::string_view iWord, double iA, double iB);

class TRowView {
public:
  // Rebuilds the rows from the table and the options; gives the number of rows.
  int Load(std::shared_ptr<const client::TCommandTable> iTable, const TViewOptions& iOptions);
  // Rows in a given order of records, no grouping (the tree's rows, sums at the bottom).
  int LoadOrder(std::shared_ptr<const client::TCommandTable> iTable, std::vector<std::int32_t> iRecords);
  // Drops the rows and the table.
  void Clear();

  const client::TCommandTable* Table() const { return FTable.get(); }
  const std::shared_ptr<const client::TCommandTable>& SharedTable() const { return FTable; }
  int RowCount() const { return static_cast<int>(FRows.size()); }
  // A group or total row. Out of range: false.
  bool IsGroup(int iRow) const { return InRange(iRow) && FRows[static_cast<std::size_t>(iRow)] < 0; }
  // The record behind a data row; -1 for group rows and rows out of range.
  int Record(int iRow) const {
    return InRange(iRow) && FRows[static_cast<std::size_t>(iRow)] >= 0 ? FRows[static_cast<std::size_t>(iRow)] : -1;
  }
  // 0 for the total row, 1 … for group levels; data rows are one below their group.
  int Level(int iRow) const;
  // The first row that is no group row, -1 when there is none.
  int FirstDataRow() const;

  // A row's value of a field: data rows read the table, group rows their own values (Null
  // where they have none). Out of range: Null.
  client::TValue Value(int iRow, int iField) const;
  // The same as a number (Null 0) or as text (valid until the view or table changes).
  double Number(int iRow, int iField) const;
  std::string_view Text(int iRow, int iField, std::string& iScratch) const;

  int GroupCount() const { return static_cast<int>(FGroupFields.size()); }
  int SumCount() const { return static_cast<int>(FSumFields.size()); }
  int FilterCount() const { return static_cast<int>(FFilters.size()); }
  int SortCount() const { return static_cast<int>(FSorts.size()); }

  // Bytes held beside the table, for the memory checks of the benchmarks.
  std::size_t HeapBytes() const;

private:
  struct TGroup {
    std::int32_t Parent = -1;     // -1 for the root
    std::int32_t Level = 0;       // 0 for the root
    std::int32_t KeyRecord = -1;  // the first record of the group gives its key text
  };
  struct TCondition {
    int Field;
    TViewKind Kind;
    int Operator;
    double Number;
    std::string Text;
  };
  struct TSortKey {
    int Field;
    TViewKind Kind;
    bool Desc;
  };
  bool InRange(int iRow) const { return iRow >= 0 && iRow < RowCount(); }
  bool Passes(int iRecord, std::string& iScratch) const;
  // A group's value of a field as number or text; iIsNull set where the group has none.
  double GroupNumber(int iGroup, int iField) const;
  std::string_view GroupText(int iGroup, int iField, std::string& iScratch, bool& oNull) const;
  int Compare(std::int32_t iA, std::int32_t iB, std::string& iSa, std::string& iSb) const;
  void SortRows(std::int32_t* iBegin, std::int32_t* iEnd) const;

  std::shared_ptr<const client::TCommandTable> FTable;
  std::vector<TViewKind> FKinds;  // a field's kind
  std::vector<int> FGroupFields;  // grouping fields, in field order
  std::vector<int> FGroupLevel;   // a field's grouping level (1 …), 0 when it does not group
  std::vector<int> FSumFields;
  std::vector<int> FSumSlot;   // a field's index among the sums, -1
  std::vector<int> FCalcSlot;  // a field's index among the calculations, -1
  std::vector<TCondition> FFilters;
  std::vector<TSortKey> FSorts;
  std::string FAllText;
  std::vector<TGroup> FGroups;      // [0] is the root
  std::vector<double> FSums;        // group × sum
  std::vector<double> FCalcs;       // group × calculation
  std::vector<std::int32_t> FRows;  // record number, or -(group + 1)
};

// The rows of a tree reply with every sum after the entries below it and the entries of one
// level in their order (the data tree's "sums at the bottom"). iLevels[i] is record i's
// "TreeLevel". Gives the record numbers in their new order; a level below 1 keeps the server's
// order (an empty result). One pass for well-formed levels (a level at most one deeper than the
// one before); otherwise the same order by an ordered map of level runs, O(n log n).
std::vector<std::int32_t> SumsBottomOrder(const std::vector<std::int32_t>& iLevels);
// The same on the field "TreeLevel" of a table; an empty result when the field is missing or a
// level is below 1.
std::vector<std::int32_t> SumsBottomOrder(const client::TCommandTable& iTable);

}  // namespace zelq::data
