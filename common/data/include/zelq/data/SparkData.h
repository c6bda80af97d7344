#pragma once
// The rows of a spark grid: the records of one result table reshaped into one row per
// combination of the text columns' items, each with a value per series and key, the keys
// being the chart column's items. Keys and rows are ordered by their texts (ordinal, the
// letters A to Z without case), a row's id being the name parts of its column values joined by
// a tab; a key is the value part of the chart column's value. A key without a record keeps 0.
//
// Rebuilding reads the shared result table twice: once to hash every record into its row and
// key (no string is made per record), once to put its values into one flat array of rows ×
// series × keys. The table is shared (std::shared_ptr) with the request that read it; a row
// keeps the record that made it, whose texts are its items.
//
// User-interface thread only (plain data: any one thread at a time).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/CommandTable.h"

namespace zelq::data {

class TSparkData {
public:
  // iChart: the chart column's field (-1: none, then rows have no keys); iColumns: the other
  // columns' fields in grid order; iSeries: the value items' fields in order. Fields outside
  // the table read as empty texts and 0. Gives the number of rows.
  int Load(std::shared_ptr<const client::TCommandTable> iTable, int iChart, std::vector<int> iColumns,
           std::vector<int> iSeries);
  void Clear();

  const client::TCommandTable* Table() const { return FTable.get(); }
  int RowCount() const { return static_cast<int>(FRows.size()); }
  int KeyCount() const { return static_cast<int>(FKeys.size()); }
  int ColumnCount() const { return static_cast<int>(FColumns.size()); }
  int SeriesCount() const { return static_cast<int>(FSeries.size()); }
  const std::string& Key(int iKey) const { return FKeys[static_cast<std::size_t>(iKey)]; }
  const std::vector<std::string>& Keys() const { return FKeys; }

  struct TRow {
    std::string Id;
    std::int32_t Record = -1;  // the first record of the row: its column texts are the items
    double Min = 0, Max = 0, StackedMin = 0, StackedMax = 0;
  };
  const TRow& Row(int iRow) const { return FRows[static_cast<std::size_t>(iRow)]; }
  // The full text of a column's value in a row ("" out of range).
  std::string Item(int iRow, int iColumn) const;
  // The value of a series at a key in a row (0 out of range).
  double Value(int iRow, int iSeries, int iKey) const {
    return InRange(iRow, iSeries, iKey)
               ? FValues[(static_cast<std::size_t>(iRow) * FSeries.size() + static_cast<std::size_t>(iSeries)) *
                             FKeys.size() +
                         static_cast<std::size_t>(iKey)]
               : 0;
  }
  // The smallest and largest value a record gave a series in the row (0 when none did).
  double SeriesMin(int iRow, int iSeries) const { return SeriesBound(iRow, iSeries, 0); }
  double SeriesMax(int iRow, int iSeries) const { return SeriesBound(iRow, iSeries, 1); }
  // The row of an id (the same comparison as the order), -1 when none.
  int FindRow(std::string_view iId) const;

  // A row's chart as text: each series' numbers along the keys, "5, 7; 1, 2" ("" without
  // keys or series).
  std::string ChartText(int iRow) const;
  // The rows as a result table of their own, for views that group, sort, filter and find on
  // the client: record i is row i; field c is text column c with the row's whole item
  // ("name=caption"), named iNames[c] (empty past the list); with iChart a last text field
  // named iChartName holds each row's ChartText. Null without data.
  std::shared_ptr<client::TCommandTable> RowsTable(const std::vector<std::string>& iNames, bool iChart = false,
                                                   const std::string& iChartName = {}) const;

  std::size_t HeapBytes() const;

private:
  bool InRange(int iRow, int iSeries, int iKey) const {
    return iRow >= 0 && iRow < RowCount() && iSeries >= 0 && iSeries < SeriesCount() && iKey >= 0 && iKey < KeyCount();
  }
  double SeriesBound(int iRow, int iSeries, int iWhich) const;
  std::shared_ptr<const client::TCommandTable> FTable;
  std::vector<int> FColumns, FSeries;
  std::vector<std::string> FKeys;
  std::vector<TRow> FRows;
  std::vector<double> FValues;  // row × series × key
  std::vector<double> FBounds;  // row × series × {min, max}
};

// The ordinal comparison of keys and row ids: bytes, with the letters a to z as A to Z.
int CompareSparkText(std::string_view iA, std::string_view iB);

}  // namespace zelq::data
