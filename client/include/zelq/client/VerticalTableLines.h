#pragma once
// What the studio's vertical table sends and keeps, without Qt: its CONSOLIDATE RECORDS (one
// field line per active row, each followed by its sort line), the field each active row reads
// in the reply, the SET RECORD that writes a typed cell back (items of the focused record's
// dimension rows), and the per-user layout of its rows in the worksheet's settings file.
// Pure functions of their arguments; any thread.
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/DataLines.h"
#include "zelq/client/IniStore.h"

namespace zelq::client {

// One row as its request line sees it. An inactive row sends nothing and reads no field.
struct TVerticalRow {
  bool Active = true;
  TBinding Binding;
};

// The head (TABLE … THREADS), then per active row in row order its field line and, when it
// sorts, its sort line. oFieldIndex[i] is the field row i reads in the reply: the number of
// active rows before it, -1 for an inactive row. Visual script and filter lines follow.
TLines VerticalTableLines(const TRecordsHead& iHead, const std::vector<TVerticalRow>& iRows,
                          std::vector<int>& oFieldIndex);

// A typed cell of a value row written back. Items are the focused record's values of the
// active dimension rows, each with its row's field ("Region", "North=Northern region").
struct TVerticalWrite {
  std::string Table, Subtable, Field, Value;
  TLines FilterLines;  // the referenced filters' input lines
  std::vector<std::pair<std::string, std::string>> Items;
  TLines GroupLines;  // the written row's groups: their ITEM lines and filter lines
  int DateOffset = 0;
};
// SET RECORD, TABLE, VALUE=[field].[value], SUBTABLE (when set), the filter lines, one
// ITEM=[field].[name] per item (the value's part before "="), the group lines and DATEOFFSET
// (when not 0).
TLines VerticalWriteLines(const TVerticalWrite& iWrite);

// ---- the rows' layout per user ----

// "VerticalTable_" name "_" table "_Row_" uid.
std::string VerticalRowSection(std::string_view iName, std::string_view iTable, std::string_view iUID);

struct TVerticalRowLayout {
  bool Active = true;
  int Index = 0;
  std::string Field, FieldCaption;
  int Height = 0;
  bool Visible = true;
};
// The keys in the order written: Active, Index, Field, FieldCaption, Height, Visible.
void SaveVerticalRowLayout(TIniStore& ioStore, std::string_view iSection, const TVerticalRowLayout& iLayout);
// Each key read with ioLayout's value as default; false (ioLayout unchanged) when the section
// is missing. The file is input: a height of 0 or less keeps the current one.
bool LoadVerticalRowLayout(const TIniStore& iStore, std::string_view iSection, TVerticalRowLayout& ioLayout);

// The order in which rows read from a file take their kept indexes: ascending by the index as
// five-digit zero-padded text, a stable sort. An index outside 0 … iCount - 1 is ignored (its
// row keeps its place). Gives the positions into iIndexes.
std::vector<std::size_t> VerticalLayoutOrder(const std::vector<int>& iIndexes, int iCount);

}  // namespace zelq::client
