#pragma once
// The cross totals of a pivot grid: the records of one reply grouped by its row fields and by
// its column fields, each in its area's order, and every data field summed for each pair of a
// row group and a column group — subtotals and grand totals too — with no request. The reply
// is shared, never copied; the groups of an axis are kept while its fields stay as they are,
// so a field moved between the column and the filter area regroups the columns alone.
//
// Summing costs one hash look-up a record (of its pair of deepest groups), then one addition a
// pair of such groups for each of their ancestors. Plain data: one thread at a time.
#include <boost/unordered/unordered_flat_map.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zelq/client/CommandTable.h"
#include "zelq/data/GroupTree.h"

namespace zelq::pivot {

enum TPivotArea { paFilter, paRow, paColumn, paData };
// psNone keeps the order the reply names the values in (a dimension's items in the server's
// order); the others compare the shown texts without case, numbers as numbers.
enum TPivotSort { psNone, psAscending, psDescending };

struct TPivotField {
  int Field = -1;  // of the reply
  TPivotArea Area = paFilter;
  int AreaIndex = 0;
  bool Visible = true;
  TPivotSort Sort = psNone;
  data::TViewKind Kind = data::vkDimension;
  // The shown values the field lets through (without case); empty: all of them.
  std::vector<std::string> Shown;
  bool operator==(const TPivotField&) const = default;
};

class TPivotEngine {
public:
  // A hidden field takes part in nothing; a field of no area or of a field the reply lacks is
  // left out too.
  void Load(std::shared_ptr<const client::TCommandTable> iTable, const std::vector<TPivotField>& iFields);
  void Clear();

  const client::TCommandTable* Table() const { return FTable.get(); }
  // The row and the column groups: node 0 is the grand total, the deepest groups hold the
  // records.
  const data::TGroupTree& Rows() const { return FRows; }
  const data::TGroupTree& Columns() const { return FColumns; }
  // The reply's fields of the row, column and data areas, in area order.
  const std::vector<int>& RowFields() const { return FRowFields; }
  const std::vector<int>& ColumnFields() const { return FColumnFields; }
  const std::vector<int>& DataFields() const { return FDataFields; }
  // The records the filters let through.
  int RecordCount() const { return FRows.PassedCount(); }

  // A data field's sum over the records of a row group and a column group; NaN where none of
  // them holds a number.
  double Value(int iRow, int iColumn, int iData) const;
  // The pairs of groups that hold records (totals included).
  std::size_t CellCount() const { return FIndex.size(); }
  std::size_t HeapBytes() const;

private:
  struct TAxis {
    std::vector<int> Fields;
    data::TGroupTreeOptions Options;
  };
  TAxis Axis(const std::vector<TPivotField>& iFields, TPivotArea iArea, const std::vector<data::TValueFilter>& iFilters,
             const std::vector<data::TViewKind>& iKinds) const;
  void Sum();
  static std::uint64_t Key(int iRow, int iColumn) {
    return std::uint64_t(std::uint32_t(iRow)) << 32 | std::uint32_t(iColumn);
  }

  std::shared_ptr<const client::TCommandTable> FTable;
  data::TGroupTree FRows, FColumns;
  TAxis FRowAxis, FColumnAxis;
  bool FRowsLoaded = false, FColumnsLoaded = false;
  std::vector<int> FRowFields, FColumnFields, FDataFields;
  boost::unordered_flat_map<std::uint64_t, std::uint32_t> FIndex;  // a pair of groups → its sums
  std::vector<double> FValues;                                     // data fields a pair
};

}  // namespace zelq::pivot
