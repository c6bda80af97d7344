#pragma once
// The request lines of both programs' tables: CONSOLIDATE RECORDS from the table's settings and
// its columns (each active column's line, directly followed by its sort line), the field each
// column takes in the result, and the SET RECORD that writes a typed cell of a record.
// Pure functions; any thread.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zelq/client/DataLines.h"

namespace zelq::client {

struct TTableColumnLine {
  bool Active = true;
  TBinding Binding;
};

// The head of iHead, then one line per active column in order with its sort line. oFieldIndexes
// gets, per column, its field in the result: -1 for an inactive column, else the number of
// active columns before it.
TLines TableViewRequest(const TRecordsHead& iHead, const std::vector<TTableColumnLine>& iColumns,
                        std::vector<int>& oFieldIndexes);

// What the write of one cell carries besides the value: the input lines of the view's filters
// (already chosen), the focused record's items ({dimension, cell text}; the name part of the
// text is sent), the lines of the column's groups and its date offset.
struct TCellWrite {
  std::string Table, Subtable, Field, Value;
  TLines FilterLines;
  std::vector<std::pair<std::string, std::string>> Items;
  TLines GroupLines;
  int DateOffset = 0;
};
// SET RECORD, TABLE, VALUE, SUBTABLE when set, the filter lines, one ITEM line per item, the
// group lines and DATEOFFSET when not 0.
TLines TableViewWriteRequest(const TCellWrite& iWrite);

// A typed number as the exchange text ("." decimal, shortest digits): "," reads as "."; an
// empty or blank entry is 0. False for text that is no finite number.
bool TypedNumber(std::string_view iText, std::string& oValue);

}  // namespace zelq::client
