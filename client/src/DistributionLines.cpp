/*
 * Covers the path of a distribution from table data to a saved item list. DistributionRequest asks
 * for sums per dimension item, DistributionRows turns the reply into rows of item, caption and
 * factor, the move and scale functions edit those rows in place, and DistributionSaveRequest
 * writes them out in their current order.
 */
#include "zelq/client/DistributionLines.h"

#include <algorithm>
#include <utility>

#include "zelq/base/NumberText.h"

namespace zelq::client {

namespace {
std::string Bracket(std::string_view iName) { return "[" + std::string(iName) + "]"; }
}  // namespace

// The caller's filter lines go in unchanged, between the dimension line and one SUM line per
// field.
TLines DistributionRequest(std::string_view iTable, std::string_view iDimension, const TLines& iFilterLines,
                           const std::vector<std::string>& iFields) {
  TLines lines{"CONSOLIDATE RECORDS", "TABLE=" + Bracket(iTable),
               "DIMENSION=" + Bracket(iDimension) + "." + Bracket(iDimension) + ".[Caption1]"};
  lines.insert(lines.end(), iFilterLines.begin(), iFilterLines.end());
  for (const std::string& field : iFields) lines.push_back("SUM=" + Bracket(field));
  return lines;
}

// Both fields must exist, the dimension as text and the value as a double, since DistributionRows
// reads them with Text and Number. Use the two indexes only when the result is true.
bool DistributionFields(const TCommandTable& iReply, std::string_view iDimension, std::string_view iField,
                        int& oDimension, int& oField) {
  if (!iReply.FindIndex(iDimension, oDimension) || !iReply.FindIndex(iField, oField)) return false;
  return iReply.Fields()[std::size_t(oDimension)].FieldType == ftString &&
         iReply.Fields()[std::size_t(oField)].FieldType == ftDouble;
}

// A reply without fitting fields gives an empty list, the same as a reply without records.
std::vector<TDistributionRow> DistributionRows(const TCommandTable& iReply, std::string_view iDimension,
                                               std::string_view iField) {
  std::vector<TDistributionRow> rows;
  int dimension = -1, field = -1;
  if (!DistributionFields(iReply, iDimension, iField, dimension, field)) return rows;
  rows.reserve(std::size_t(iReply.RecordCount()));
  for (int r = 0; r < iReply.RecordCount(); ++r) {
    const std::string_view value = iReply.Text(r, dimension);
    const std::size_t equal = value.find('=');
    TDistributionRow row;
    // "N=North" gives item N and caption North. Without '=' the whole text is the item and the
    // caption stays empty.
    row.Item = std::string(value.substr(0, equal));
    if (equal != std::string_view::npos) row.Caption = std::string(value.substr(equal + 1));
    // A null sum becomes factor 0, so the item keeps its row.
    row.Factor = iReply.IsNull(r, field) ? 0 : iReply.Number(r, field);
    rows.push_back(std::move(row));
  }
  return rows;
}

// Positions out of range are ignored, and a position given twice counts once because the selection
// is held as flags.
void MoveDistributionRows(std::vector<TDistributionRow>& ioRows, const std::vector<int>& iSelection, bool iUp) {
  const int count = int(ioRows.size());
  std::vector<bool> selected(std::size_t(count), false);
  for (int row : iSelection)
    if (row >= 0 && row < count) selected[std::size_t(row)] = true;
  // Rows nearest the edge first: a selected row stays where its neighbour in the direction is
  // the edge or a selected row that stayed, so a block moves as one and never turns over.
  const int step = iUp ? -1 : 1;
  // Rows A B C D with 0, 1 and 3 selected, moved up: A is at the edge, B stays behind it, and D
  // passes C, which gives A B D C.
  for (int i = 0; i < count; ++i) {
    const int row = iUp ? i : count - 1 - i;
    const int other = row + step;
    if (!selected[std::size_t(row)] || other < 0 || other >= count || selected[std::size_t(other)]) continue;
    std::swap(ioRows[std::size_t(row)], ioRows[std::size_t(other)]);
    // The flag travels with its row, which frees the old place for the next selected row. With 1
    // and 2 selected in A B C D, B moves up, then C finds place 1 free: B C A D.
    selected[std::size_t(row)] = false;
    selected[std::size_t(other)] = true;
  }
}

double DistributionSum(const std::vector<TDistributionRow>& iRows) {
  double sum = 0;
  for (const TDistributionRow& row : iRows) sum += row.Factor;
  return sum;
}

// Keeps the proportions: factors 1 and 3 scaled to 8 become 2 and 6. False means nothing was
// changed, which includes a sum that already equals iNumber. A sum of 0 would divide by zero, and
// a target of 0 would wipe out the proportions for good.
bool ScaleDistribution(std::vector<TDistributionRow>& ioRows, double iNumber) {
  const double sum = DistributionSum(ioRows);
  if (sum == 0 || iNumber == 0 || iNumber == sum) return false;
  const double factor = iNumber / sum;
  for (TDistributionRow& row : ioRows) row.Factor *= factor;
  return true;
}

// Rows with factor 0 are written too, and a new order made by MoveDistributionRows reaches the
// request as the order of its ITEM lines.
TLines DistributionSaveRequest(std::string_view iDimension, std::string_view iDistribution, int iDateOffset,
                               const std::vector<TDistributionRow>& iRows) {
  TLines lines{"SET DISTRIBUTION ITEMS", "CREATE=True", "DATEOFFSET=" + std::to_string(iDateOffset),
               "DIMENSION=" + Bracket(iDimension), "DISTRIBUTION=" + Bracket(iDistribution)};
  for (const TDistributionRow& row : iRows) lines.push_back("ITEM=" + row.Item + "\t" + base::FloatToText(row.Factor));
  return lines;
}

}  // namespace zelq::client
