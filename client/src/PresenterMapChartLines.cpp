/*
 * Builds the request for a map chart and later finds the reply field, format and division for a
 * chosen value. The Fields list made by MapChartRequestLines is what MapChartColumn expects as
 * iFields.
 */
#include "zelq/client/PresenterMapChartLines.h"

namespace zelq::client {

namespace {

std::string Bool(bool iValue) { return iValue ? "True" : "False"; }

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace

TValueRequest MapChartRequestLines(const TMapChartHead& iHead, const std::vector<TBinding>& iItems) {
  TValueRequest r;
  r.Lines = {"CONSOLIDATE RECORDS", "TABLE=[" + iHead.Table + "]"};
  if (!iHead.Subtable.empty()) r.Lines.push_back("SUBTABLE=[" + iHead.Subtable + "]");
  r.Lines.push_back("MAXRECORDS=" + std::to_string(iHead.MaxRecords < 0 ? 0 : iHead.MaxRecords));
  r.Lines.push_back("NULLS=" + Bool(iHead.Nulls));
  r.Lines.push_back("GROUPSTOFILTERS=" + Bool(iHead.GroupsToFilters));
  r.Lines.push_back("THREADS=" + Bool(iHead.Threads));
  r.Lines.push_back("DIMENSION=[" + iHead.Reference + "].[" + iHead.Reference + "].[" + iHead.ReferenceFormat + "]");
  // Starts at 1 because the reference dimension takes field 0. Items that aren't of a double kind
  // get -1 and no line, which keeps Fields parallel to iItems.
  int field = 1;
  for (const TBinding& b : iItems) {
    if (!IsDoubleKind(b.Kind)) {
      r.Fields.push_back(-1);
      continue;
    }
    r.Lines.push_back(BindingLine(b));
    r.Fields.push_back(field++);
  }
  return r;
}

TMapChartColumn MapChartColumn(const std::string& iValue, const std::vector<TBinding>& iItems,
                               const std::vector<int>& iFields) {
  TMapChartColumn c;
  if (iItems.empty()) return c;
  const std::string value = Trim(iValue);
  // A blank value means the first value field, with the first item's format; Division keeps its
  // default.
  if (value.empty()) {
    c.Field = 1;
    c.Format = iItems.front().Format;
    return c;
  }
  const int i = FindValueCaption(iItems, value);
  // An unknown caption returns the column as constructed, while a known one beyond the end of
  // iFields gets -1.
  if (i < 0) return c;
  c.Field = i < int(iFields.size()) ? iFields[std::size_t(i)] : -1;
  c.Format = iItems[std::size_t(i)].Format;
  c.Division = iItems[std::size_t(i)].Division;
  return c;
}

}  // namespace zelq::client
