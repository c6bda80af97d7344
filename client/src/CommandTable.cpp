/*
 * Holds a table of typed fields column by column. Each column keeps a fixed number of bytes per
 * record and a bitmap of nulls, while texts lie in one shared arena that string columns refer to
 * by offset. Records are appended one after another and read back by record and field number;
 * DirectValue searches and totals on top of that. The record count, the length of each column and
 * the null bits have to stay in step, and a change to one of them must follow in the others.
 */
#include "zelq/client/CommandTable.h"

#include <algorithm>
#include <limits>

#include "TextRules.h"

namespace zelq::client {

bool SameTrimmedText(std::string_view iA, std::string_view iB) {
  return detail::SameTextAscii(detail::TrimView(iA), detail::TrimView(iB));
}

// Bytes per record in Data. A string takes 8 because only its 64-bit arena offset is stored there;
// ftNone takes none.
std::size_t TCommandTable::TColumn::Width() const {
  switch (Type) {
    case ftBoolean: return 1;
    case ftInteger: return 4;
    case ftDouble:
    case ftInt64:
    case ftString: return 8;
    case ftNone: break;
  }
  return 0;
}

void TCommandTable::Clear() {
  FFields.clear();
  FColumns.clear();
  FArena.clear();
  FRecordCount = 0;
  FRecordIndex = -1;
}

// Both amounts come on top of what is already stored. Only existing columns are enlarged, so
// fields have to be added first.
void TCommandTable::Reserve(std::size_t iRecords, std::size_t iTextBytes) {
  for (TColumn& c : FColumns) c.Data.reserve(c.Data.size() + iRecords * c.Width());
  FArena.reserve(FArena.size() + iTextBytes);
}

void TCommandTable::Compact() {
  for (TColumn& c : FColumns) {
    c.Data.shrink_to_fit();
    c.Nulls.shrink_to_fit();
  }
  FArena.shrink_to_fit();
}

int TCommandTable::AddField(TField iField) {
  TColumn c;
  c.Type = iField.FieldType;
  FFields.push_back(std::move(iField));
  // Records read before this field (a second "Fields" part) hold no value of it.
  c.Data.assign(static_cast<std::size_t>(FRecordCount) * c.Width(), 0);
  FColumns.push_back(std::move(c));
  // The zero bytes alone would not do: in a string column they mean offset 0, which is the place
  // of another text.
  for (int r = 0; r < FRecordCount; ++r) SetNull(FColumns.back(), r, true);
  return FieldCount() - 1;
}

// The bitmap is created on the first null, and a missing word means that its records are not null.
// Record 70 is bit 6 of word 1.
void TCommandTable::SetNull(TColumn& iColumn, int iRecord, bool iNull) {
  const std::size_t word = static_cast<std::size_t>(iRecord) / 64;
  if (word >= iColumn.Nulls.size()) {
    if (!iNull) return;
    // The extra word also covers an index equal to FRecordCount, which TRecordAppender::Null
    // passes because the record is not counted yet.
    iColumn.Nulls.resize(static_cast<std::size_t>(FRecordCount) / 64 + 1, 0);
  }
  const std::uint64_t bit = std::uint64_t(1) << (iRecord % 64);
  iColumn.Nulls[word] = iNull ? iColumn.Nulls[word] | bit : iColumn.Nulls[word] & ~bit;
}

// Stores a four-byte length, lowest byte first, and then the text, and returns the offset of the
// length. A text of 300 bytes starts with 2C 01 00 00 and takes 304 bytes. Anything beyond
// 0x7FFFFFFF bytes is cut off.
std::uint64_t TCommandTable::AddText(std::string_view iText) {
  const std::uint64_t offset = FArena.size();
  const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(iText.size(), 0x7FFFFFFF));
  const char length[4] = {char(n & 0xFF), char(n >> 8 & 0xFF), char(n >> 16 & 0xFF), char(n >> 24 & 0xFF)};
  FArena.insert(FArena.end(), length, length + 4);
  FArena.insert(FArena.end(), iText.data(), iText.data() + n);
  return offset;
}

namespace {
// Copies the bytes because a byte vector makes no promise of alignment for T.
template <typename T>
T Load(const std::vector<std::uint8_t>& iData, int iRecord) {
  T v;
  std::memcpy(&v, iData.data() + static_cast<std::size_t>(iRecord) * sizeof(T), sizeof(T));
  return v;
}
template <typename T>
void Store(std::vector<std::uint8_t>& iData, int iRecord, T iValue) {
  std::memcpy(iData.data() + static_cast<std::size_t>(iRecord) * sizeof(T), &iValue, sizeof(T));
}
}  // namespace

void TCommandTable::PutValue(TColumn& c, int iRecord, const TValue& iValue) {
  if (c.Type == ftNone) return;
  SetNull(c, iRecord, iValue.IsNull());
  switch (c.Type) {
    case ftBoolean: c.Data[static_cast<std::size_t>(iRecord)] = iValue.AsBoolean() ? 1 : 0; break;
    case ftInteger: Store<std::int32_t>(c.Data, iRecord, iValue.AsInteger()); break;
    case ftInt64: Store<std::int64_t>(c.Data, iRecord, iValue.AsInt64()); break;
    case ftDouble: Store<double>(c.Data, iRecord, iValue.AsDouble()); break;
    // Each write appends to the arena, even over an existing cell. The old text keeps its space
    // until Clear or AssignValues empties the arena.
    case ftString: {
      const std::uint64_t offset =
          iValue.Type() == ftString ? AddText(std::get<std::string>(iValue.Variant())) : AddText(iValue.AsString());
      Store<std::uint64_t>(c.Data, iRecord, offset);
      break;
    }
    case ftNone: break;
  }
}

// Values missing at the end of iRecord are stored as a default TValue and surplus ones are
// ignored. The new record becomes the current one.
int TCommandTable::AddRecord(const TValueArray& iRecord) {
  const int r = FRecordCount++;
  for (std::size_t f = 0; f < FColumns.size(); ++f) {
    TColumn& c = FColumns[f];
    // The cell must exist before PutValue writes into it.
    c.Data.resize(c.Data.size() + c.Width(), 0);
    PutValue(c, r, f < iRecord.size() ? iRecord[f] : TValue());
  }
  FRecordIndex = r;
  return r;
}

void TRecordAppender::Empty(int) {}

void TRecordAppender::Null(int iField) {
  TCommandTable::TColumn& c = FTable.FColumns[static_cast<std::size_t>(iField)];
  // A null still takes its full width, since a cell is found by multiplying the record number by
  // the width.
  c.Data.resize(c.Data.size() + c.Width(), 0);
  FTable.SetNull(c, FTable.FRecordCount, true);
}

// An index out of range and a null cell both give an empty value. The overload by name relies on
// it, as FindIndex returns -1 for an unknown field.
TValue TCommandTable::Value(int iRecord, int iField) const {
  if (iRecord < 0 || iRecord >= RecordCount() || iField < 0 || iField >= FieldCount()) return {};
  const TColumn& c = FColumns[static_cast<std::size_t>(iField)];
  if (CellNull(c, iRecord)) return {};
  switch (c.Type) {
    case ftBoolean: return TValue(c.Data[static_cast<std::size_t>(iRecord)] != 0);
    case ftInteger: return TValue(Load<std::int32_t>(c.Data, iRecord));
    case ftInt64: return TValue(Load<std::int64_t>(c.Data, iRecord));
    case ftDouble: return TValue(Load<double>(c.Data, iRecord));
    case ftString: return TValue(TextAt(Load<std::uint64_t>(c.Data, iRecord)));
    case ftNone: break;
  }
  return {};
}

TValue TCommandTable::Value(int iRecord, std::string_view iField) const { return Value(iRecord, FindIndex(iField)); }

void TCommandTable::SetValue(int iRecord, int iField, const TValue& iValue) {
  if (iRecord < 0 || iRecord >= RecordCount() || iField < 0 || iField >= FieldCount()) return;
  PutValue(FColumns[static_cast<std::size_t>(iField)], iRecord, iValue);
}

// The indexes are not checked, so they must be valid. Nulls count as 0, and 64-bit integers beyond
// 2^53 may lose their last digits.
double TCommandTable::SlowNumber(int iRecord, int iField) const {
  const TColumn& c = FColumns[static_cast<std::size_t>(iField)];
  if (CellNull(c, iRecord)) return 0;
  switch (c.Type) {
    case ftDouble: return Load<double>(c.Data, iRecord);
    case ftInteger: return Load<std::int32_t>(c.Data, iRecord);
    case ftInt64: return static_cast<double>(Load<std::int64_t>(c.Data, iRecord));
    case ftBoolean: return c.Data[static_cast<std::size_t>(iRecord)] != 0 ? 1 : 0;
    case ftString: return TValue(TextAt(Load<std::uint64_t>(c.Data, iRecord))).AsDouble();
    case ftNone: break;
  }
  return 0;
}

// The view points into the arena or into iScratch, so it holds only until the table changes or
// iScratch is used again. iField must be valid.
std::string_view TCommandTable::AsText(int iRecord, int iField, std::string& iScratch) const {
  const TColumn& c = FColumns[static_cast<std::size_t>(iField)];
  if (c.Type == ftString) return Text(iRecord, iField);
  iScratch = Value(iRecord, iField).AsString();
  return iScratch;
}

// Null for other types and invalid fields. The pointer ends with the next change of the column's
// storage, and null cells have to be checked separately.
const double* TCommandTable::Doubles(int iField) const {
  if (iField < 0 || iField >= FieldCount()) return nullptr;
  const TColumn& c = FColumns[static_cast<std::size_t>(iField)];
  return c.Type == ftDouble ? reinterpret_cast<const double*>(c.Data.data()) : nullptr;
}

// If several fields share a name, the first one is found.
int TCommandTable::FindIndex(std::string_view iField) const {
  for (std::size_t i = 0; i < FFields.size(); ++i)
    if (SameTrimmedText(FFields[i].Name, iField)) return static_cast<int>(i);
  return -1;
}

bool TCommandTable::FindIndex(std::string_view iField, int& oIndex) const {
  oIndex = FindIndex(iField);
  return oIndex >= 0;
}

TValue TCommandTable::FieldValue(std::string_view iField) const { return Value(FRecordIndex, iField); }

bool TCommandTable::RecordValue(int iRecord, TValueArray& oValues) const {
  oValues.clear();
  if (iRecord < 0 || iRecord >= RecordCount()) return false;
  oValues.reserve(FFields.size());
  for (int f = 0; f < FieldCount(); ++f) oValues.push_back(Value(iRecord, f));
  return true;
}

// Replaces the records and keeps the fields.
void TCommandTable::AssignValues(const std::vector<TValueArray>& iValues) {
  for (TColumn& c : FColumns) {
    c.Data.clear();
    c.Nulls.clear();
  }
  FArena.clear();
  const int current = FRecordIndex;
  FRecordCount = 0;
  for (const TValueArray& r : iValues) AddRecord(r);
  // AddRecord moves the current record, so the old position is put back. It may now lie past the
  // end, in which case FieldValue gives an empty value.
  FRecordIndex = current;
}

// iOrder[i] is the old record that moves to place i: records a, b, c with the order 2, 0, 1 become
// c, a, b. Anything but a permutation is refused before the table is touched. Texts stay where
// they are, since only their offsets move, and FRecordIndex keeps its number, not its record.
bool TCommandTable::Reorder(const std::vector<std::int32_t>& iOrder) {
  if (iOrder.size() != static_cast<std::size_t>(FRecordCount)) return false;
  std::vector<bool> seen(iOrder.size(), false);
  for (const std::int32_t r : iOrder) {
    if (r < 0 || r >= FRecordCount || seen[static_cast<std::size_t>(r)]) return false;
    seen[static_cast<std::size_t>(r)] = true;
  }
  for (TColumn& c : FColumns) {
    const std::size_t w = c.Width();
    if (w > 0) {
      std::vector<std::uint8_t> data(c.Data.size());
      for (std::size_t i = 0; i < iOrder.size(); ++i)
        std::memcpy(data.data() + i * w, c.Data.data() + static_cast<std::size_t>(iOrder[i]) * w, w);
      c.Data.swap(data);
    }
    if (!c.Nulls.empty()) {
      std::vector<std::uint64_t> nulls(iOrder.size() / 64 + 1, 0);
      for (std::size_t i = 0; i < iOrder.size(); ++i)
        if (CellNull(c, iOrder[i])) nulls[i / 64] |= std::uint64_t(1) << (i % 64);
      c.Nulls.swap(nulls);
    }
  }
  return true;
}

namespace {

// The name part (before the first "=") or the value part (after it, or the whole text).
std::string_view NameOrValuePart(std::string_view iText, bool iName) {
  const std::size_t eq = iText.find('=');
  if (eq == std::string_view::npos) return iText;
  return iName ? iText.substr(0, eq) : iText.substr(eq + 1);
}

}  // namespace

TValue TCommandTable::DirectValue(TDirectKind iKind, int iFieldIndex, const std::vector<TFieldFilter>& iFilters,
                                  bool iUseName) const {
  const bool validField = iFieldIndex >= 0 && iFieldIndex < FieldCount();
  // Checked before the filters, so a sum over a field that is not ftDouble gives this text
  // whatever the filters are.
  if (iKind == dkSum && (!validField || FFields[static_cast<std::size_t>(iFieldIndex)].FieldType != ftDouble))
    return TValue("NotNumberField");
  // A filter on a field that does not exist matches nothing: the answer is empty for a value and 0
  // for the rest.
  for (const TFieldFilter& f : iFilters)
    if (f.Index < 0 || f.Index >= FieldCount()) return iKind == dkValue ? TValue() : TValue(std::int32_t(0));
  std::string scratch;
  auto matches = [&](int r) {
    // All filters must match. For the cell "N1=North" the text compared is N1 with iUseName and
    // North without it; a cell without "=" is compared whole.
    for (const TFieldFilter& f : iFilters)
      if (!SameTrimmedText(NameOrValuePart(AsText(r, f.Index, scratch), iUseName), f.Text)) return false;
    return true;
  };
  double sum = 0;
  std::int32_t count = 0;
  bool any = false;
  for (int r = 0; r < FRecordCount; ++r) {
    if (!matches(r)) continue;
    switch (iKind) {
      // The first matching record decides, even if its value is null.
      case dkValue: return validField ? Value(r, iFieldIndex) : TValue();
      case dkSum:
        sum += Number(r, iFieldIndex);
        any = true;
        break;
      case dkCount: ++count; break;
      case dkNone: break;
    }
  }
  if (iKind == dkValue) return {};
  // A sum without any matching record is the integer 0, while one with matches is a double even
  // when it comes to zero.
  if (iKind == dkSum) return any ? TValue(sum) : TValue(std::int32_t(0));
  return TValue(iKind == dkCount ? count : 0);
}

// Counts reserved capacity, not just the bytes in use, so Compact can lower the result.
std::size_t TCommandTable::HeapBytes() const {
  std::size_t n = FArena.capacity() + FColumns.capacity() * sizeof(TColumn) + FFields.capacity() * sizeof(TField);
  for (const TColumn& c : FColumns) n += c.Data.capacity() + c.Nulls.capacity() * sizeof(std::uint64_t);
  return n;
}

}  // namespace zelq::client
