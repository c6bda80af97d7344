/*
 * Builds the command lines that list, set and delete dimension records, and checks or formats what
 * goes in and comes back. The request builders share InputFilterLines, which refuses a filter
 * without an item; they then clear their output and return false, so a caller never holds half a
 * request.
 */
#include "zelq/client/InputLines.h"

#include <cmath>

#include "zelq/base/NumberText.h"
#include "zelq/client/FilterLines.h"
#include "zelq/client/PreviewLines.h"

namespace zelq::client {

namespace {

std::string Bracket(std::string_view iName) { return "[" + std::string(iName) + "]"; }

// iKey brings its own "=": "FILTER=", "Region" and "North" give "FILTER=[Region].[North]".
std::string Pair(const char* iKey, std::string_view iDimension, std::string_view iItem) {
  return iKey + Bracket(iDimension) + "." + Bracket(iItem);
}

}  // namespace

bool InputFilterLines(const std::vector<TInputFilter>& iFilters, const char* iKey, TLines& ioLines) {
  // Lines are gathered apart first, so ioLines is unchanged when a later filter turns out to have
  // no item.
  TLines lines;
  for (const TInputFilter& f : iFilters) {
    if (f.Item.empty()) return false;
    lines.push_back(Pair(iKey, f.Dimension, f.Item));
  }
  ioLines.insert(ioLines.end(), lines.begin(), lines.end());
  return true;
}

bool InputRecordsRequest(std::string_view iTable, std::string_view iDimension, std::string_view iFind,
                         std::string_view iMaxRecords, const std::vector<TInputFilter>& iFilters, TLines& oLines) {
  oLines = {"SHOW DIMENSION RECORDS", "TABLE=" + Bracket(iTable), "DIMENSION=" + Bracket(iDimension),
            "FIND=" + std::string(iFind), "MAXRECORDS=" + std::string(iMaxRecords)};
  if (InputFilterLines(iFilters, "FILTER=", oLines)) return true;
  oLines.clear();
  return false;
}

bool InputSetRecord(std::string_view iTable, std::string_view iDimension, std::string_view iItem,
                    const std::vector<TInputFilter>& iFilters, std::string_view iField, std::string_view iValue,
                    TLines& oLines) {
  oLines = {"SET RECORD", "TABLE=" + Bracket(iTable), Pair("ITEM=", iDimension, iItem)};
  // The filters go out as further ITEM lines, after the record's own item and before the VALUE
  // line.
  if (!InputFilterLines(iFilters, "ITEM=", oLines)) {
    oLines.clear();
    return false;
  }
  oLines.push_back(Pair("VALUE=", iField, iValue));
  return true;
}

bool InputDeleteRecords(std::string_view iTable, const std::vector<TInputFilter>& iFilters, std::string_view iDimension,
                        const std::vector<std::string>& iItems, TLines& oLines) {
  oLines = {"DELETE RECORDS", "TABLE=" + Bracket(iTable)};
  if (!InputFilterLines(iFilters, "FILTER=", oLines)) {
    oLines.clear();
    return false;
  }
  for (const std::string& item : iItems) oLines.push_back(Pair("FILTER=", iDimension, item));
  return true;
}

// Expects RecordExists, Item, then the doubles, then the strings. With iDoubles 2 and iStrings 1
// there must be five fields: 2 and 3 double, 4 string. The size test comes first because fields[0]
// and fields[1] are read without a further check.
bool InputReplyFits(const TCommandTable& iReply, std::size_t iDoubles, std::size_t iStrings) {
  const std::vector<TField>& fields = iReply.Fields();
  if (fields.size() != 2 + iDoubles + iStrings) return false;
  if (iReply.FindIndex("RecordExists") != 0 || iReply.FindIndex("Item") != 1) return false;
  if (fields[0].FieldType != ftBoolean || fields[1].FieldType != ftString) return false;
  for (std::size_t f = 2; f < fields.size(); ++f)
    if (fields[f].FieldType != (f < 2 + iDoubles ? ftDouble : ftString)) return false;
  return true;
}

// Empty input counts as zero. On false, for unparsed, infinite or NaN input, oText is left as it
// was.
bool InputNumberText(bool iEmpty, bool iParsed, double iValue, std::string& oText) {
  if (iEmpty) {
    oText = "0";
    return true;
  }
  if (!iParsed || !std::isfinite(iValue)) return false;
  oText = base::FloatToText(iValue);
  return true;
}

// Only the first "=" separates: "A=b=c" passes "b=c" as the caption, and a value without "="
// passes an empty one.
std::string InputItemText(std::string_view iValue) {
  const std::size_t equal = iValue.find('=');
  return ItemDisplayText(ffNameCaption, ItemName(iValue),
                         equal == std::string_view::npos ? std::string_view() : iValue.substr(equal + 1));
}

}  // namespace zelq::client
