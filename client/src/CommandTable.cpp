#include "zelq/client/CommandTable.h"

#include "TextRules.h"

namespace zelq::client {

namespace {
const TValue kNull;
}

bool SameTrimmedText(std::string_view iA, std::string_view iB) {
  return detail::SameTextAscii(detail::TrimView(iA), detail::TrimView(iB));
}

void TCommandTable::Clear() {
  FFields.clear();
  FValues.clear();
  FRecordIndex = -1;
}

int TCommandTable::AddField(TField iField) {
  FFields.push_back(std::move(iField));
  return FieldCount() - 1;
}

int TCommandTable::AddRecord(TValueArray iRecord) {
  FValues.push_back(std::move(iRecord));
  FRecordIndex = RecordCount() - 1;
  return FRecordIndex;
}

const TValue& TCommandTable::Value(int iRecord, int iField) const {
  if (iRecord < 0 || iRecord >= RecordCount() || iField < 0 || iField >= FieldCount()) return kNull;
  // A second "Fields" part can leave earlier records shorter than the field list.
  const TValueArray& r = FValues[static_cast<std::size_t>(iRecord)];
  if (static_cast<std::size_t>(iField) >= r.size()) return kNull;
  return r[static_cast<std::size_t>(iField)];
}

const TValue& TCommandTable::Value(int iRecord, std::string_view iField) const {
  return Value(iRecord, FindIndex(iField));
}

void TCommandTable::SetValue(int iRecord, int iField, TValue iValue) {
  if (iRecord < 0 || iRecord >= RecordCount() || iField < 0 || iField >= FieldCount()) return;
  TValueArray& r = FValues[static_cast<std::size_t>(iRecord)];
  if (static_cast<std::size_t>(iField) >= r.size()) r.resize(FFields.size());
  r[static_cast<std::size_t>(iField)] = std::move(iValue);
}

int TCommandTable::FindIndex(std::string_view iField) const {
  for (std::size_t i = 0; i < FFields.size(); ++i)
    if (SameTrimmedText(FFields[i].Name, iField)) return static_cast<int>(i);
  return -1;
}

bool TCommandTable::FindIndex(std::string_view iField, int& oIndex) const {
  oIndex = FindIndex(iField);
  return oIndex >= 0;
}

const TValue& TCommandTable::FieldValue(std::string_view iField) const { return Value(FRecordIndex, iField); }

bool TCommandTable::RecordValue(int iRecord, TValueArray& oValues) const {
  oValues.clear();
  if (iRecord < 0 || iRecord >= RecordCount()) return false;
  oValues = FValues[static_cast<std::size_t>(iRecord)];
  return true;
}

void TCommandTable::AssignValues(std::vector<TValueArray> iValues) { FValues = std::move(iValues); }

}  // namespace zelq::client
