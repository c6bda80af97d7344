/*
 * Builds the request for a map chart and reads its reply. MapChartRequestLines records which reply
 * column each item gets, MapChartColumn uses that list to choose the column to show, and
 * MapChartReply takes that column out of the result. Column 0 holds the reference, so value
 * columns count from 1 and -1 marks an item without one.
 */
#include "zelq/client/MapChartLines.h"

#include <limits>

#include "zelq/client/DirectValue.h"
#include "zelq/client/ValueLines.h"

namespace zelq::client {

TMapChartRequest MapChartRequestLines(const TRecordsHead& iHead, std::string_view iReference,
                                      std::string_view iReferenceFormat, const std::vector<TBinding>& iItems) {
  TMapChartRequest r;
  r.Lines = ConsolidateRecordsHead(iHead);
  const std::string reference(iReference);
  r.Lines.push_back("DIMENSION=[" + reference + "].[" + reference + "].[" + std::string(iReferenceFormat) + "]");
  int field = 1;
  for (const TBinding& b : iItems) {
    if (!IsDoubleKind(b.Kind)) {
      // Fields keeps one entry per item, so it can be indexed like iItems: double, text, double
      // gives 1, -1, 2.
      r.Fields.push_back(-1);
      continue;
    }
    r.Lines.push_back(BindingLine(b));
    r.Fields.push_back(field++);
  }
  return r;
}

TMapChartColumn MapChartColumn(std::string_view iValue, const std::vector<TBinding>& iItems,
                               const std::vector<int>& iFields, bool iPresenter) {
  TMapChartColumn c;
  if (iItems.empty()) return c;
  // iFields may be shorter than iItems; an item beyond its end counts as having no column.
  const auto fieldOf = [&](std::size_t i) { return i < iFields.size() ? iFields[i] : -1; };
  std::string_view value = iValue;
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  // No value named means the first item. For the presenter the column is 1 whatever iFields says,
  // and Division keeps its default.
  if (value.empty()) {
    c.Format = iItems.front().Format;
    if (iPresenter) {
      c.Field = 1;
    } else {
      c.Field = fieldOf(0);
      c.Division = iItems.front().Division;
    }
  } else {
    const int i = FindValueCaption(iItems, value);
    // An unknown caption returns the column as constructed, without the fallback format below.
    if (i < 0) return c;
    c.Field = fieldOf(std::size_t(i));
    c.Division = iItems[std::size_t(i)].Division;
    c.Format = iItems[std::size_t(i)].Format;
  }
  if (!iPresenter && c.Format.empty()) c.Format = "#,###0.00";
  return c;
}

TMapChartReply MapChartReply(const TCommandTable* iResult, int iField) {
  TMapChartReply r;
  // This also turns away the -1 of an item without a column, and the reference column 0.
  if (iResult == nullptr || iField <= 0 || iField >= iResult->FieldCount()) return r;
  const int count = iResult->RecordCount();
  r.References.reserve(std::size_t(count));
  r.Values.reserve(std::size_t(count));
  for (int i = 0; i < count; ++i) {
    r.References.push_back(iResult->Value(i, 0).AsString());
    // A null becomes NaN instead of being left out, so References and Values stay the same length
    // and match by index.
    r.Values.push_back(iResult->IsNull(i, iField) ? std::numeric_limits<double>::quiet_NaN()
                                                  : iResult->Number(i, iField));
  }
  return r;
}

TValue DirectMapChartValue(const TCommandTable* iResult, TDirectKind iKind, std::string_view iField,
                           const std::vector<std::string>& iFilterLines, bool iUseNames) {
  std::vector<std::string> filters;
  if (iResult != nullptr && !iFilterLines.empty() && iResult->FieldCount() > 0) {
    const std::string& first = iFilterLines.front();
    const std::size_t eq = first.find('=');
    // Only the first filter line is used, and its name is replaced by that of the first result
    // column: with a column "Region", both "Country=CH" and plain "CH" become "Region=CH".
    filters.push_back(iResult->Fields().front().Name + "=" + (eq == std::string::npos ? first : first.substr(eq + 1)));
  }
  return DirectTableValue(iResult, iKind, iField, filters, iUseNames);
}

TLines MapChartItemsLines(std::string_view iReference) {
  return {"SHOW ITEMS", "DIMENSION=[" + std::string(iReference) + "]",
          "MAXRECORDS=" + std::to_string(kMapChartItemsLimit)};
}

}  // namespace zelq::client
