/*
 * Looks up single values, records and counts in a command table. Failures come back through the
 * same TValue as results, as a message text, often with the offending name or number added. The
 * checks run from the table to the field to the filters or record, so the first problem found
 * decides the message and the table is read for a value only after they pass.
 */
#include "zelq/client/DirectValue.h"

namespace zelq::client {

namespace {

TValue Failure(std::string_view iWhat, std::string_view iName) {
  std::string text(iWhat);
  text += iName;
  return TValue(std::move(text));
}

// Without '=', find returns npos and the whole line is the name.
std::string_view NamePart(std::string_view iLine) { return iLine.substr(0, iLine.find('=')); }

// Only the first '=' splits: "Item=A=B" gives "A=B". A line without '=' gives an empty value, not
// an error.
std::string_view ValuePart(std::string_view iLine) {
  const std::size_t eq = iLine.find('=');
  return eq == std::string_view::npos ? std::string_view() : iLine.substr(eq + 1);
}

}  // namespace

TValue DirectTableValue(const TCommandTable* iTable, TDirectKind iKind, std::string_view iField,
                        const std::vector<std::string>& iFilterLines, bool iUseNames) {
  if (!iTable) return TValue(kDirectInactive);
  const int field = iTable->FindIndex(iField);
  // A count needs no field, so for dkCount an unknown field is let through and passed on as a
  // negative index.
  if (iKind != dkCount && field < 0) return Failure(kDirectFieldNotFound, iField);
  std::vector<TFieldFilter> filters;
  for (const std::string& line : iFilterLines) {
    const std::string_view name = NamePart(line);
    const int index = iTable->FindIndex(name);
    if (index < 0) return Failure(kDirectFieldNotFound, name);
    // Filters compare text, so a filter on a field of another type is refused.
    if (iTable->Fields()[static_cast<std::size_t>(index)].FieldType != ftString)
      return Failure(kDirectWrongField, name);
    filters.push_back({index, std::string(ValuePart(line))});
  }
  return iTable->DirectValue(iKind, field, filters, iUseNames);
}

TValue DirectTreeValue(const TCommandTable* iTable, TDirectKind iKind, std::string_view iField,
                       const std::vector<std::string>& iFilterLines, bool iUseNames) {
  if (!iTable) return TValue(kDirectInactive);
  const int field = iTable->FindIndex(iField);
  if (iKind != dkCount && field < 0) return Failure(kDirectFieldNotFound, iField);
  std::vector<TFieldFilter> filters;
  // The name part of the line is not looked at: the filter goes to field index 2, and lines after
  // the first have no effect.
  if (!iFilterLines.empty()) filters.push_back({2, std::string(ValuePart(iFilterLines.front()))});
  return iTable->DirectValue(iKind, field, filters, iUseNames);
}

TValue DirectRecord(const TCommandTable* iTable, int iFieldIndex, std::string_view iCaption, int iRecord,
                    bool iDimension) {
  if (!iTable) return TValue(kDirectInactive);
  if (iFieldIndex < 0) return Failure(kDirectFieldNotFound, iCaption);
  // Records are indexed from 0 but reported from 1: index 5 in a table of 5 records is reported as
  // 6. The widening keeps the + 1 from overflowing at the largest int.
  if (iRecord < 0 || iRecord >= iTable->RecordCount())
    return Failure(kDirectInvalidNumber, std::to_string(static_cast<long long>(iRecord) + 1));
  TValue v = iTable->Value(iRecord, iFieldIndex);
  if (!iDimension) return v;
  // Dimension values can carry a caption: "R1=North" gives "North". Without '=' the whole text is
  // returned.
  const std::string text = v.AsString();
  const std::size_t eq = text.find('=');
  return TValue(eq == std::string::npos ? text : text.substr(eq + 1));
}

TValue DirectRecordCount(const TCommandTable* iTable) {
  if (!iTable) return TValue(kDirectInactive);
  return TValue(std::int32_t(iTable->RecordCount()));
}

}  // namespace zelq::client
