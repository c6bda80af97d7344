/*
 * Computes the summary cells of a vertical view. UpdateSummary first sums the table field of the
 * active summary rows, then turns the rows into cells; SummaryCalcValue lets a row show a
 * calculation on two rows found by their captions. The two passes are needed because a calculation
 * may name a row further down.
 */
#include "zelq/data/VerticalSummary.h"

#include "zelq/client/TextHelpers.h"
#include "zelq/data/RowView.h"

namespace zelq::data {

namespace {

bool SameTrimmed(std::string_view iA, std::string_view iB) { return client::UpperTrim(iA) == client::UpperTrim(iB); }

// The line's value after "=" when its name is iName (trimmed, any case).
bool LineValue(const std::string& iLine, std::string_view iName, std::string& oValue) {
  const std::size_t eq = iLine.find('=');
  if (eq == std::string::npos || !SameTrimmed(std::string_view(iLine).substr(0, eq), iName)) return false;
  oValue = iLine.substr(eq + 1);
  return true;
}

// Taken from the first row with the caption; a line of another form or an unknown caption counts
// as 0.
double Operand(const std::string& iLine, const std::vector<TSummaryRow>& iRows) {
  std::string caption;
  if (!LineValue(iLine, "Row", caption)) return 0;
  for (const TSummaryRow& r : iRows)
    if (SameTrimmed(r.Caption, caption)) return r.SummaryValue;
  return 0;
}

}  // namespace

double SummaryCalcValue(const std::vector<std::string>& iLines, double iValue, const std::vector<TSummaryRow>& iRows) {
  // Three lines are needed: operand, calculation, operand. With fewer, the row's own sum stands.
  if (iLines.size() <= 2) return iValue;
  std::string kind;
  if (!LineValue(iLines[1], "Calculation", kind)) return 0;
  return CalcValues(client::Trim(kind), Operand(iLines[0], iRows), Operand(iLines[2], iRows));
}

std::vector<client::TValue> UpdateSummary(const client::TCommandTable& iTable, std::vector<TSummaryRow>& ioRows,
                                          std::string_view iCaption) {
  const int records = iTable.RecordCount(), fields = iTable.FieldCount();
  for (TSummaryRow& r : ioRows) {
    if (!r.Active || !r.Summary) continue;
    r.SummaryValue = 0;
    if (r.FieldIndex < 0 || r.FieldIndex >= fields) continue;
    double sum = 0;
    for (int i = 0; i < records; ++i) sum += iTable.Number(i, r.FieldIndex);
    r.SummaryValue = sum;
  }
  std::vector<client::TValue> cells(ioRows.size());
  bool captioned = false;
  for (std::size_t i = 0; i < ioRows.size(); ++i) {
    const TSummaryRow& r = ioRows[i];
    if (!r.Active || r.FieldIndex < 0) continue;
    if (r.Summary) {
      // The calculated result is not written back, so a row that names this one gets its plain
      // sum.
      cells[i] = client::TValue(SummaryCalcValue(r.SummaryCalc, r.SummaryValue, ioRows));
    } else if (!captioned && r.Dimension && r.Visible) {
      cells[i] = client::TValue(std::string(iCaption));
      captioned = true;
    }
  }
  return cells;
}

}  // namespace zelq::data
