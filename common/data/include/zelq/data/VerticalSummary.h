#pragma once
// The vertical table's summary record: the sums of its Summary rows over the records of the
// last reply, each combined by its summary calculation (three lines "Row=" caption,
// "Calculation=" kind, "Row=" caption) with the sums of other rows, and the caption "Summary"
// in the first visible dimension row. Plain data; any one thread at a time.
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/CommandTable.h"

namespace zelq::data {

// What the summary needs of a row.
struct TSummaryRow {
  std::string Caption;  // FieldCaption
  bool Active = true;
  int FieldIndex = -1;  // its field in the reply, -1 when it took no part
  bool Summary = false;
  bool Dimension = false;  // kind fkDimension
  bool Visible = true;
  std::vector<std::string> SummaryCalc;
  double SummaryValue = 0;  // the sum, kept from one update to the next
};

// The value of a row's summary: iValue itself with two lines or fewer; else the calculation
// of line 2 ("Calculation=" kind, the name trimmed and in any case; anything else gives 0)
// over the SummaryValue of the rows named by lines 1 and 3 ("Row=" caption, trimmed and in any
// case; another name or an unknown caption gives 0).
double SummaryCalcValue(const std::vector<std::string>& iLines, double iValue, const std::vector<TSummaryRow>& iRows);

// The cells of the summary record, one a row (Null where it shows nothing). First every active
// Summary row's SummaryValue is summed afresh over the table's records (its field as a number,
// Null and text that is none counting 0); then each active row with a field gets its cell: a
// Summary row its SummaryCalcValue, the rows before the caption Null, the first visible
// dimension row iCaption.
std::vector<client::TValue> UpdateSummary(const client::TCommandTable& iTable, std::vector<TSummaryRow>& ioRows,
                                          std::string_view iCaption);

}  // namespace zelq::data
