/*
 * Writes and reads the binary reply stream, and writes table records as JSON text. In the stream
 * numbers are raw little-endian bytes and a string is a 32-bit length followed by its bytes. A
 * table is written through WriteFields, WriteField, InitRecords, the values row by row, and
 * WriteRecords, which fills in the row count. TJSONRecords takes fields and values in the same
 * order and finds the row ends by counting values. ReadReply parses a stream back into parts until
 * it meets the "End" tag.
 */
#include "zelq/core/CommandStream.h"

#include <bit>
#include <charconv>
#include <cstring>

#include <boost/json/serialize.hpp>
#include <boost/json/string.hpp>

namespace zelq::core {

// Numbers are copied byte for byte from memory, so a big-endian host would write another format.
static_assert(std::endian::native == std::endian::little, "the reply stream is written little-endian");

const char* FieldKindToTypeName(TFieldKind iKind) {
  switch (iKind) {
    case fkBoolean: return "Boolean";
    case fkDouble: return "Double";
    case fkInt64: return "Int64";
    case fkInteger: return "Integer";
    case fkString: return "String";
    case fkNone: break;
  }
  return "";
}

// The reverse of FieldKindToTypeName, by exact case. An unknown name, the empty one included,
// gives fkNone, which ReadReply refuses.
TFieldKind TypeNameToFieldKind(std::string_view iName) {
  for (TFieldKind k : {fkBoolean, fkDouble, fkInt64, fkInteger, fkString})
    if (iName == FieldKindToTypeName(k)) return k;
  return fkNone;
}

void TCommandStream::Append(const void* iData, std::size_t iSize) {
  // The last argument tells Grow whether a record part is open, that is, whether the call falls
  // between InitRecords and WriteRecords.
  if (FBytes.size() + iSize > FBytes.capacity())
    FBytes.reserve(FRoom.Grow(FBytes.capacity(), FBytes.size() + iSize, FPosition >= 0));
  const auto* p = static_cast<const std::uint8_t*>(iData);
  FBytes.insert(FBytes.end(), p, p + iSize);
}

void TCommandStream::WriteFields(std::int32_t iCount) {
  // DiscardTable cuts the stream back to this offset, so it is taken before the tag is written.
  FTableStart = static_cast<std::int64_t>(FBytes.size());
  WriteString("Fields");
  WriteInteger(iCount);
}

void TCommandStream::WriteField(std::string_view iName, TFieldKind iKind) {
  WriteString(iName);
  WriteString(FieldKindToTypeName(iKind));
}

void TCommandStream::InitRecords() {
  // A table without a fields part begins at its "Records" tag.
  if (FTableStart < 0) FTableStart = static_cast<std::int64_t>(FBytes.size());
  WriteString("Records");
  // The count is known only after the last row, so four zero bytes hold its place. An offset is
  // kept rather than a pointer because the buffer may move as rows are added.
  FPosition = static_cast<std::int64_t>(FBytes.size());
  WriteInteger(0);
}

void TCommandStream::WriteRecords(std::int32_t iCount) {
  // With no record part open there is no place to patch. Both marks are reset below, so a second
  // call does nothing and DiscardTable can no longer remove the finished table.
  if (FPosition < 0) return;
  std::memcpy(FBytes.data() + FPosition, &iCount, sizeof iCount);
  FPosition = -1;
  FTableStart = -1;
}

// Drops the table being written, head and rows alike, and keeps the parts written before it.
void TCommandStream::DiscardTable() {
  if (FTableStart >= 0) FBytes.resize(static_cast<std::size_t>(FTableStart));
  FTableStart = -1;
  FPosition = -1;
}

void TCommandStream::WriteBoolean(bool iValue) {
  const std::uint8_t b = iValue ? 1 : 0;
  Append(&b, 1);
}
void TCommandStream::WriteDouble(double iValue) { Append(&iValue, 8); }
void TCommandStream::WriteInt64(std::int64_t iValue) { Append(&iValue, 8); }
void TCommandStream::WriteInteger(std::int32_t iValue) { Append(&iValue, 4); }
void TCommandStream::WriteString(std::string_view iValue) {
  // The length counts bytes, not characters: a two-byte UTF-8 letter is written with length 2.
  WriteInteger(static_cast<std::int32_t>(iValue.size()));
  Append(iValue.data(), iValue.size());
}

// Tag, line count, then each line as a string; readLines in ReadReply depends on this layout.
void TCommandStream::AddPart(std::string_view iTag, const std::vector<std::string>& iLines) {
  WriteString(iTag);
  WriteInteger(static_cast<std::int32_t>(iLines.size()));
  for (const auto& l : iLines) WriteString(l);
}

void TCommandStream::AddEnd() { WriteString("End"); }

void TCommandStream::Clear() {
  FBytes.clear();
  FPosition = -1;
  FTableStart = -1;
  FReadPosition = 0;
}

// The read position moves only when all the bytes are there.
bool TCommandStream::Take(void* oData, std::size_t iSize) {
  // The first test keeps the unsigned subtraction from wrapping, and subtracting instead of adding
  // iSize keeps a huge size from overflowing.
  if (FReadPosition > FBytes.size() || FBytes.size() - FReadPosition < iSize) return false;
  std::memcpy(oData, FBytes.data() + FReadPosition, iSize);
  FReadPosition += iSize;
  return true;
}

bool TCommandStream::ReadBoolean(bool& oValue) {
  std::uint8_t b;
  if (!Take(&b, 1)) return false;
  oValue = b != 0;
  return true;
}
bool TCommandStream::ReadDouble(double& oValue) { return Take(&oValue, 8); }
bool TCommandStream::ReadInt64(std::int64_t& oValue) { return Take(&oValue, 8); }
bool TCommandStream::ReadInteger(std::int32_t& oValue) { return Take(&oValue, 4); }
bool TCommandStream::ReadString(std::string& oValue) {
  std::int32_t n;
  // The length is held against the bytes that remain before any text is allocated, so a length of
  // a million in a short stream fails at once. The four bytes of the length are consumed by then.
  if (!ReadInteger(n) || n < 0 || static_cast<std::size_t>(n) > FBytes.size() - FReadPosition) return false;
  oValue.assign(reinterpret_cast<const char*>(FBytes.data() + FReadPosition), static_cast<std::size_t>(n));
  FReadPosition += static_cast<std::size_t>(n);
  return true;
}

// One pass decides whether the text can be copied as it is. Control bytes, quotes and backslashes
// need escapes; bytes from 0x80 up need only be valid UTF-8. Leaving the loop early may leave wide
// unset, which does not matter once plain is false.
void AppendJSONString(std::string& ioText, std::string_view iText) {
  bool plain = true, wide = false;
  for (const char c : iText) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || c == '"' || c == '\\') {
      plain = false;
      break;
    }
    wide = wide || b >= 0x80;
  }
  if (plain && (!wide || IsValidUTF8(iText))) {
    ioText += '"';
    ioText += iText;
    ioText += '"';
    return;
  }
  // The rare value that needs escapes or repairs takes the library's road.
  ioText += boost::json::serialize(boost::json::string(SanitiseUTF8(iText)));
}

// Starts a new table and drops any text not yet fetched with TakeText.
void TJSONRecords::WriteFields(std::int32_t iCount) {
  FCount = iCount;
  FIndex = 0;
  FRecordStart = 0;
  FFields.clear();
  FKinds.clear();
  FText.clear();
}

void TJSONRecords::WriteField(std::string_view iName, TFieldKind iKind) {
  FFields.emplace_back(iName);
  FKinds.emplace_back(FieldKindToTypeName(iKind));
}

void TJSONRecords::Reserve(std::size_t iMore) {
  if (FText.size() + iMore > FText.capacity()) FText.reserve(FRoom.Grow(FText.capacity(), FText.size() + iMore, true));
}

// FIndex is the column of the next value. Column 0 opens a record and notes where it starts, so
// that DiscardTable can cut it off.
void TJSONRecords::BeginValue() {
  if (FIndex == 0) {
    FRecordStart = FText.size();
    FText += "  {\r\n  \"Record\":[\r\n";
  }
  FText += "    ";
}

// With two fields the first value ends in a comma and moves FIndex to 1; the second closes the
// record and sets it back to 0. Each record ends in a comma, the last one too.
void TJSONRecords::EndValue() {
  if (FIndex == FCount - 1) {
    FText += "\r\n    ]\r\n  },\r\n";
    FIndex = 0;
  } else {
    FText += ",\r\n";
    ++FIndex;
  }
}

// Booleans and numbers all become quoted JSON strings here, not bare literals.
void TJSONRecords::WriteBoolean(bool iValue) { WriteString(BoolToText(iValue)); }

void TJSONRecords::WriteDouble(double iValue) { WriteString(FloatToText(iValue)); }

void TJSONRecords::WriteInt64(std::int64_t iValue) {
  if (FIndex < 0 || FIndex >= FCount) return;
  // The longest 64-bit value has 20 characters with its sign, so to_chars cannot run out of room.
  // Digits need no escaping, which is why this skips WriteString.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, iValue).ptr;
  BeginValue();
  FText += '"';
  FText.append(digits, end);
  FText += '"';
  EndValue();
}

void TJSONRecords::WriteInteger(std::int32_t iValue) { WriteInt64(iValue); }

void TJSONRecords::WriteString(std::string_view iValue) {
  // Values before the head or beyond a table without fields have no place in the text.
  if (FIndex < 0 || FIndex >= FCount) return;
  // A value escaped takes at most six characters for one, besides its frame.
  Reserve(iValue.size() * 6 + 32);
  BeginValue();
  AppendJSONString(FText, iValue);
  EndValue();
}

// Only the record in progress is removed; complete records stay, unlike in
// TCommandStream::DiscardTable. At column 0 nothing is half written.
void TJSONRecords::DiscardTable() {
  if (FIndex <= 0) return;
  FText.resize(FRecordStart);
  FIndex = 0;
}

std::string TJSONRecords::TakeText() {
  std::string r = std::move(FText);
  // A moved-from string has no defined content, so it is emptied for the next records.
  FText.clear();
  return r;
}

std::string TReplyParts::TValue::Text() const {
  switch (Kind) {
    case fkBoolean: return BoolToText(Boolean);
    case fkDouble: return FloatToText(Double);
    case fkInt64:
    case fkInteger: return std::to_string(Int);
    case fkString: return String;
    case fkNone: break;
  }
  return {};
}

// Returns true only on the "End" tag, and bytes after it are not looked at. On failure oError says
// why and oParts keeps what was read up to that point.
bool ReadReply(const std::vector<std::uint8_t>& iBytes, TReplyParts& oParts, std::string& oError) {
  TCommandStream s;
  s.AssignBytes(iBytes);
  oParts = {};
  auto fail = [&](const char* iWhy) {
    oError = iWhy;
    return false;
  };
  auto readLines = [&](std::vector<std::string>& oLines) {
    std::int32_t n;
    if (!s.ReadInteger(n) || n < 0) return false;
    // Nothing is reserved from the count, so a false one fails at the first missing string instead
    // of taking memory up front.
    for (std::int32_t i = 0; i < n; ++i) {
      std::string l;
      if (!s.ReadString(l)) return false;
      oLines.push_back(std::move(l));
    }
    return true;
  };
  for (;;) {
    std::string tag;
    if (!s.ReadString(tag)) return fail("Reply ends before its end mark.");
    if (tag == "End") return true;
    if (tag == "Output") {
      if (!readLines(oParts.Output)) return fail("Output part is cut short.");
    } else if (tag == "Statistic") {
      if (!readLines(oParts.Statistic)) return fail("Statistic part is cut short.");
    } else if (tag == "Fields") {
      std::int32_t n;
      if (!s.ReadInteger(n) || n < 0) return fail("Fields part is cut short.");
      oParts.Fields.clear();
      for (std::int32_t i = 0; i < n; ++i) {
        std::string name, type;
        if (!s.ReadString(name) || !s.ReadString(type)) return fail("Fields part is cut short.");
        const TFieldKind k = TypeNameToFieldKind(type);
        if (k == fkNone) return fail("Unknown field type.");
        oParts.Fields.emplace_back(std::move(name), k);
      }
    } else if (tag == "Records") {
      std::int32_t n;
      if (!s.ReadInteger(n) || n < 0) return fail("Records part is cut short.");
      // Records without fields take no bytes: a count alone must not make us build millions.
      if (n > 0 && oParts.Fields.empty()) return fail("Records without fields.");
      for (std::int32_t r = 0; r < n; ++r) {
        std::vector<TReplyParts::TValue> rec;
        for (const auto& f : oParts.Fields) {
          TReplyParts::TValue v;
          v.Kind = f.second;
          bool ok = false;
          switch (f.second) {
            case fkBoolean: ok = s.ReadBoolean(v.Boolean); break;
            case fkDouble: ok = s.ReadDouble(v.Double); break;
            case fkInt64: ok = s.ReadInt64(v.Int); break;
            // An Integer takes four bytes in the stream while v.Int has 64 bits, so it is read
            // into a variable of its own width and then widened with its sign.
            case fkInteger: {
              std::int32_t i = 0;
              ok = s.ReadInteger(i);
              v.Int = i;
              break;
            }
            case fkString: ok = s.ReadString(v.String); break;
            case fkNone: break;
          }
          if (!ok) return fail("Records part is cut short.");
          rec.push_back(std::move(v));
        }
        oParts.Records.push_back(std::move(rec));
      }
    } else {
      return fail("Unknown part.");
    }
  }
}

}  // namespace zelq::core
