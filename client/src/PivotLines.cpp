/*
 * Translates pivot areas to and from text, builds the record request behind a pivot, names its
 * field sections and works out the order of fields by area index. The request keeps one line per
 * field, so a field's position in the list is also its position among the field lines.
 */
#include "zelq/client/PivotLines.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "zelq/client/TextHelpers.h"

namespace zelq::client {

const std::vector<std::string>& PivotAreaNames() {
  static const std::vector<std::string> kNames{"faColumn", "faRow", "faFilter", "faData"};
  return kNames;
}

std::string PivotAreaToText(TPivotFieldArea iArea) {
  switch (iArea) {
    case faColumn: return "Column";
    case faRow: return "Row";
    case faData: return "Data";
    default: return "Filter";
  }
}

// Ignores case and outer blanks. Anything unknown becomes faFilter, matching the default branch of
// PivotAreaToText.
TPivotFieldArea TextToPivotArea(std::string_view iText) {
  const std::string t = UpperTrim(iText);
  if (t == "COLUMN") return faColumn;
  if (t == "ROW") return faRow;
  if (t == "DATA") return faData;
  return faFilter;
}

TLines PivotRequest(const TRecordsHead& iHead, const std::vector<TBinding>& iFields) {
  TLines l = ConsolidateRecordsHead(iHead);
  // Taken by value, because string fields are reset to a plain maximum without grouping or date
  // settings, and the caller's binding must keep its own.
  for (TBinding b : iFields) {
    if (b.Kind == fkString) {
      b.Calc = fcMax;
      b.GroupCount = 0;
      b.GroupTexts.clear();
      b.DateCalc = dcNone;
      b.DateOffset = 0;
    }
    // A field of no kind still takes its place, or every later field would read its neighbour.
    const std::string line = BindingLine(b);
    l.push_back(line.empty() ? "DIMENSION=[" + b.Field + "].[" + b.Caption + "].[" + b.Format + "]" : line);
  }
  return l;
}

std::string PivotFieldSection(std::string_view iPivot, std::string_view iTable, std::string_view iUid) {
  return "Pivot_" + std::string(iPivot) + "_" + std::string(iTable) + "_Field_" + std::string(iUid);
}

// Returns positions, not ranks, sorted by text keys. Negatives come first and by growing
// magnitude: {2, -2, 0, -1} gives the order {3, 1, 2, 0}. Equal indexes keep their input order.
std::vector<std::size_t> AreaIndexOrder(const std::vector<int>& iAreaIndexes) {
  std::vector<std::string> keys;
  for (const int i : iAreaIndexes) {
    char text[16];
    std::snprintf(text, sizeof text, i < 0 ? "-%05d" : "%05d", i < 0 ? -i : i);
    keys.emplace_back(text);
  }
  std::vector<std::size_t> order(iAreaIndexes.size());
  std::iota(order.begin(), order.end(), std::size_t(0));
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  return order;
}

}  // namespace zelq::client
