#pragma once
// The typed result table of one reply: fields (name and type) and records of values, stored by
// column: one array of fixed-width values per field, the texts of all text fields in one arena
// (each a 32-bit length and its bytes) addressed by a 64-bit offset a cell. No variant is kept
// per cell, so a table of a million records costs little more than the reply that carried it.
//
// Reading never fails: a missing field or record reads as Null or -1. A cell is Null only when
// its field has no type, or when a field or record was added without a value for it. Writes
// convert the value to the field's type. Owned by its TCommand (and shared from there through
// SharedTable) or by whoever fills it; used by one thread at a time, read by several only while
// nobody writes.
#include <cstdint>
#include <cstring>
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

// What a direct value computes over the matching records.
enum TDirectKind { dkNone, dkValue, dkSum, dkCount };

// One condition of a direct value: the field at Index, as text, equals Text.
struct TFieldFilter {
  int Index = -1;
  std::string Text;
};

class TCommandTable {
public:
  void Clear();

  int AddField(TField iField);
  // Makes the new record the current one. Missing values read as Null, extra ones are dropped.
  int AddRecord(const TValueArray& iRecord);

  const std::vector<TField>& Fields() const { return FFields; }
  int FieldCount() const { return static_cast<int>(FFields.size()); }
  int RecordCount() const { return FRecordCount; }
  int RecordIndex() const { return FRecordIndex; }
  void SetRecordIndex(int iIndex) { FRecordIndex = iIndex; }  // unchecked; reads check

  // Null when either index is out of range.
  TValue Value(int iRecord, int iField) const;
  // The field is found as by FindIndex.
  TValue Value(int iRecord, std::string_view iField) const;
  // Does nothing when an index is out of range or the field has no type.
  void SetValue(int iRecord, int iField, const TValue& iValue);

  // Typed reads without a TValue, for the views and writers. Both indexes must be in range.
  bool IsNull(int iRecord, int iField) const { return CellNull(FColumns[static_cast<std::size_t>(iField)], iRecord); }
  // The cell as a number: texts parsed as by TValue::AsDouble, Null 0.
  double Number(int iRecord, int iField) const {
    const TColumn& c = FColumns[static_cast<std::size_t>(iField)];
    if (c.Type == ftDouble && c.Nulls.empty()) {
      double v;
      std::memcpy(&v, c.Data.data() + static_cast<std::size_t>(iRecord) * 8, 8);
      return v;
    }
    return SlowNumber(iRecord, iField);
  }
  // A text field's text (valid until the table changes); any other type gives "".
  std::string_view Text(int iRecord, int iField) const {
    const TColumn& c = FColumns[static_cast<std::size_t>(iField)];
    if (c.Type != ftString || CellNull(c, iRecord)) return {};
    std::uint64_t offset;
    std::memcpy(&offset, c.Data.data() + static_cast<std::size_t>(iRecord) * 8, 8);
    return TextAt(offset);
  }
  // True when some cell of the field is Null (a field without type always).
  bool HasNulls(int iField) const {
    const TColumn& c = FColumns[static_cast<std::size_t>(iField)];
    return c.Type == ftNone || !c.Nulls.empty();
  }
  // The cell as text, as TValue::AsString would give it; texts without a copy into iScratch.
  std::string_view AsText(int iRecord, int iField, std::string& iScratch) const;
  // Direct column access for tight loops: the doubles of an ftDouble field (null otherwise).
  const double* Doubles(int iField) const;

  // First field whose name equals iField after trimming both, letters compared without case
  // (only a-z, so no locale decides). -1 when there is none.
  int FindIndex(std::string_view iField) const;
  bool FindIndex(std::string_view iField, int& oIndex) const;

  // The named field of the current record; Null when either is missing.
  TValue FieldValue(std::string_view iField) const;
  // False (and an empty array) when the index is out of range.
  bool RecordValue(int iRecord, TValueArray& oValues) const;
  // Replaces all records; the fields stay and the current record is left as it was.
  void AssignValues(const std::vector<TValueArray>& iValues);
  // Reorders the records: record i becomes the old record iOrder[i]. False (nothing changed)
  // unless iOrder is a permutation of the record numbers.
  bool Reorder(const std::vector<std::int32_t>& iOrder);

  // A value computed over the records that match every filter: the first match's value
  // (dkValue, Null without a match), the sum of an ftDouble field (dkSum; "NotNumberField" for
  // any other field; the Integer 0 without a match), the count of matches (dkCount) or 0
  // (dkNone). A record matches when each filter's field, as text, cut to its name part (before
  // the first "=") with iUseName or else to its value part (after it, or the whole text), equals
  // the filter's text, both trimmed, letters without case. A filter whose Index is no field
  // matches nothing.
  TValue DirectValue(TDirectKind iKind, int iFieldIndex, const std::vector<TFieldFilter>& iFilters,
                     bool iUseName) const;

  // Bytes held by the table's arrays (capacity), for the memory checks of the benchmarks.
  std::size_t HeapBytes() const;

  // Gives back the room the arrays hold beyond their records (a table filled row by row whose
  // size was not known before).
  void Compact();

  // The reply reader's bulk path: reserves room for iCount more records.
  void Reserve(std::size_t iRecords, std::size_t iTextBytes);

private:
  friend class TRecordAppender;
  struct TColumn {
    TFieldType Type = ftNone;
    std::vector<std::uint8_t> Data;    // Width() bytes a record; texts: arena offsets
    std::vector<std::uint64_t> Nulls;  // a bit a record, empty while no cell is Null
    std::size_t Width() const;
  };
  bool CellNull(const TColumn& iColumn, int iRecord) const {
    if (iColumn.Type == ftNone) return true;
    const std::size_t word = static_cast<std::size_t>(iRecord) / 64;
    return word < iColumn.Nulls.size() && (iColumn.Nulls[word] >> (iRecord % 64) & 1) != 0;
  }
  std::string_view TextAt(std::uint64_t iOffset) const {
    const auto* p = reinterpret_cast<const std::uint8_t*>(FArena.data() + iOffset);
    const std::uint32_t n = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                            std::uint32_t(p[3]) << 24;
    return {FArena.data() + iOffset + 4, n};
  }
  double SlowNumber(int iRecord, int iField) const;
  void SetNull(TColumn& iColumn, int iRecord, bool iNull);
  void PutValue(TColumn& iColumn, int iRecord, const TValue& iValue);
  std::uint64_t AddText(std::string_view iText);

  std::vector<TField> FFields;
  std::vector<TColumn> FColumns;
  std::vector<char> FArena;
  int FRecordCount = 0;
  int FRecordIndex = -1;
};

// Appends records value by value in field order, without TValues: the reply reader's path.
// Each Add... must match the field's type; End closes the record (and makes it current).
class TRecordAppender {
public:
  explicit TRecordAppender(TCommandTable& iTable) : FTable(iTable) {}
  void Fixed(int iField, const void* iBytes, std::size_t iSize) {
    auto& d = FTable.FColumns[static_cast<std::size_t>(iField)].Data;
    const std::size_t at = d.size();
    d.resize(at + iSize);
    std::memcpy(d.data() + at, iBytes, iSize);
  }
  // A text as the wire holds it: 4 bytes of length (little-endian) and the bytes.
  void WireText(int iField, const char* iLengthAndBytes, std::size_t iSize) {
    const std::uint64_t offset = FTable.FArena.size();
    FTable.FArena.insert(FTable.FArena.end(), iLengthAndBytes, iLengthAndBytes + iSize);
    Fixed(iField, &offset, sizeof offset);
  }
  void Empty(int iField);  // a field without type
  // A text of any length, for sources that do not hold the wire's form.
  void Text(int iField, std::string_view iText) {
    const std::uint64_t offset = FTable.AddText(iText);
    Fixed(iField, &offset, sizeof offset);
  }
  // A Null cell of a typed field.
  void Null(int iField);
  void End() { FTable.FRecordIndex = FTable.FRecordCount++; }

private:
  TCommandTable& FTable;
};

// Trimmed (blanks and control characters), ASCII letters compared without case.
bool SameTrimmedText(std::string_view iA, std::string_view iB);

}  // namespace zelq::client
