#pragma once
// The typed result table of one reply: fields (name and type) and records of values. Reading
// never fails: a missing field or record reads as Null or -1. Owned by its TCommand (or by
// whoever fills it) and used by one thread at a time.
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/Value.h"

namespace zelq::client {

struct TField {
  std::string Name;
  TFieldType FieldType = ftNone;
  bool operator==(const TField&) const = default;
};

using TValueArray = std::vector<TValue>;

class TCommandTable {
public:
  void Clear();

  int AddField(TField iField);
  // Makes the new record the current one.
  int AddRecord(TValueArray iRecord);

  const std::vector<TField>& Fields() const { return FFields; }
  const std::vector<TValueArray>& Values() const { return FValues; }
  int FieldCount() const { return static_cast<int>(FFields.size()); }
  int RecordCount() const { return static_cast<int>(FValues.size()); }
  int RecordIndex() const { return FRecordIndex; }
  void SetRecordIndex(int iIndex) { FRecordIndex = iIndex; }  // unchecked; reads check

  // Null when either index is out of range.
  const TValue& Value(int iRecord, int iField) const;
  // The field is found as by FindIndex.
  const TValue& Value(int iRecord, std::string_view iField) const;
  // Does nothing when an index is out of range.
  void SetValue(int iRecord, int iField, TValue iValue);

  // First field whose name equals iField after trimming both, letters compared without case
  // (only a-z, so no locale decides). -1 when there is none.
  int FindIndex(std::string_view iField) const;
  bool FindIndex(std::string_view iField, int& oIndex) const;

  // The named field of the current record; Null when either is missing.
  const TValue& FieldValue(std::string_view iField) const;
  // False (and an empty array) when the index is out of range.
  bool RecordValue(int iRecord, TValueArray& oValues) const;
  // Replaces all records; the fields stay and the current record is left as it was.
  void AssignValues(std::vector<TValueArray> iValues);

private:
  std::vector<TField> FFields;
  std::vector<TValueArray> FValues;
  int FRecordIndex = -1;
};

// Trimmed (blanks and control characters), ASCII letters compared without case.
bool SameTrimmedText(std::string_view iA, std::string_view iB);

}  // namespace zelq::client
