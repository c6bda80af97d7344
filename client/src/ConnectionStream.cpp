/*
 * Decodes a server reply into output lines, statistic lines and a table. The reply is a sequence
 * of parts, each led by a tag string, and Load reads tag after tag and hands the reader to the
 * function for that part until "End". Fields must come before Records, since the field types alone
 * tell how a record's bytes are cut up. Every length and count is checked against the bytes left
 * before it is used, and the first failure stops the load with its byte position.
 */
#include "zelq/client/ConnectionStream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <string_view>

namespace zelq::client {

namespace {

// Reads little-endian values from a byte range and never past its end; the first failure
// stays, so a caller can chain reads and test once.
class TReader {
public:
  // Keeps a reference, so the bytes must outlive the reader's reads. The error text is the
  // reader's own and stays valid after the bytes are cleared.
  explicit TReader(const std::vector<std::uint8_t>& iBytes) : FBytes(iBytes) {}

  std::size_t Position() const { return FPos; }
  std::size_t Remaining() const { return FBytes.size() - FPos; }

  // The position is FFailPos, where the value being read began, and not where reading stopped.
  bool Fail(std::string iWhy) {
    if (FError.empty()) FError = std::move(iWhy) + " at byte " + std::to_string(FFailPos) + ".";
    return false;
  }
  const std::string& Error() const { return FError; }
  const std::uint8_t* Data() const { return FBytes.data(); }
  std::size_t Size() const { return FBytes.size(); }
  void Seek(std::size_t iPos) { FPos = iPos; }
  // For ReadRecords, which walks the bytes with its own position and must name that one in the
  // error.
  bool FailAt(std::size_t iPos, std::string iWhy) {
    FFailPos = iPos;
    return Fail(std::move(iWhy));
  }

  // The four bytes are taken as two's complement, so FF FF FF FF gives -1. That is why String and
  // Count test for negative numbers.
  bool Integer(std::int32_t& oValue, const char* iWhat) {
    std::uint32_t u;
    if (!Unsigned(u, 4, iWhat)) return false;
    oValue = static_cast<std::int32_t>(u);
    return true;
  }
  bool Int64(std::int64_t& oValue, const char* iWhat) {
    std::uint64_t u;
    if (!Unsigned(u, 8, iWhat)) return false;
    oValue = static_cast<std::int64_t>(u);
    return true;
  }
  bool Double(double& oValue, const char* iWhat) {
    std::uint64_t u;
    if (!Unsigned(u, 8, iWhat)) return false;
    oValue = std::bit_cast<double>(u);
    return true;
  }
  bool Boolean(bool& oValue, const char* iWhat) {
    std::uint64_t u;
    if (!Unsigned(u, 1, iWhat)) return false;
    oValue = u != 0;
    return true;
  }
  // A 32-bit length, then that many bytes, with no terminator. The length is compared with what is
  // left after the length itself, so assign cannot run past the end.
  bool String(std::string& oValue, const char* iWhat) {
    FFailPos = FPos;
    std::int32_t n;
    if (!Integer(n, iWhat)) return false;
    if (n < 0) return Fail(std::string("Negative length ") + std::to_string(n) + " of " + iWhat);
    if (static_cast<std::size_t>(n) > Remaining())
      return Fail(std::string("Length ") + std::to_string(n) + " of " + iWhat + " exceeds the " +
                  std::to_string(Remaining()) + " bytes left");
    oValue.assign(reinterpret_cast<const char*>(FBytes.data() + FPos), static_cast<std::size_t>(n));
    FPos += static_cast<std::size_t>(n);
    return true;
  }
  // A count that the remaining bytes can hold, with at least iMinBytes bytes an item.
  bool Count(std::int32_t& oCount, std::size_t iMinBytes, const char* iWhat) {
    const std::size_t at = FPos;
    if (!Integer(oCount, iWhat)) return false;
    FFailPos = at;
    if (oCount < 0) return Fail(std::string("Negative ") + iWhat + " " + std::to_string(oCount));
    // Dividing the bytes left avoids an overflow that multiplying the count could cause. With 100
    // bytes left and 4 bytes an item, 25 passes and 26 fails. A minimum of 0 skips the test, and
    // with it a division by zero.
    if (iMinBytes > 0 && static_cast<std::size_t>(oCount) > Remaining() / iMinBytes)
      return Fail(std::string(iWhat) + " " + std::to_string(oCount) + " exceeds what the " +
                  std::to_string(Remaining()) + " bytes left can hold");
    return true;
  }

private:
  bool Unsigned(std::uint64_t& oValue, std::size_t iSize, const char* iWhat) {
    FFailPos = FPos;
    if (Remaining() < iSize) return Fail(std::string("The reply ends inside ") + iWhat);
    oValue = 0;
    // The lowest byte comes first: 01 02 00 00 gives 1 + 2 * 256 = 513.
    for (std::size_t i = 0; i < iSize; ++i) oValue |= std::uint64_t(FBytes[FPos + i]) << (8 * i);
    FPos += iSize;
    return true;
  }
  bool Unsigned(std::uint32_t& oValue, std::size_t iSize, const char* iWhat) {
    std::uint64_t u;
    if (!Unsigned(u, iSize, iWhat)) return false;
    oValue = static_cast<std::uint32_t>(u);
    return true;
  }

  const std::vector<std::uint8_t>& FBytes;
  std::size_t FPos = 0;
  std::size_t FFailPos = 0;
  std::string FError;
};

// The fewest bytes a value can take in a record. A string counts 4, for the length that even an
// empty text carries.
std::size_t MinValueBytes(TFieldType iType) {
  switch (iType) {
    case ftBoolean: return 1;
    case ftInteger: return 4;
    case ftString: return 4;
    case ftDouble:
    case ftInt64: return 8;
    case ftNone: break;
  }
  return 0;
}

bool ReadLines(TReader& r, std::vector<std::string>& oLines, const char* iPart) {
  std::int32_t n;
  const std::string what = std::string("line count of ") + iPart;
  if (!r.Count(n, 4, what.c_str())) return false;
  // Count has already bounded n by the bytes left, so a false count cannot ask for a huge reserve.
  // The lines are added to those present, so a repeated part extends its list.
  oLines.reserve(oLines.size() + static_cast<std::size_t>(n));
  const std::string line = std::string("line of ") + iPart;
  for (std::int32_t i = 0; i < n; ++i) {
    std::string s;
    if (!r.String(s, line.c_str())) return false;
    oLines.push_back(std::move(s));
  }
  return true;
}

bool ReadFields(TReader& r, TCommandTable& oTable) {
  std::int32_t n;
  // A field is two strings, the name and the type, so it takes at least two 4-byte lengths.
  if (!r.Count(n, 8, "field count")) return false;
  for (std::int32_t i = 0; i < n; ++i) {
    TField f;
    std::string type;
    if (!r.String(f.Name, "field name") || !r.String(type, "field type")) return false;
    if (!TryFieldTypeFromName(type, f.FieldType)) {
      // A type this reader does not know has no known size, so nothing after it can be read.
      std::string shown = type.substr(0, 40);
      for (char& c : shown)
        if (static_cast<unsigned char>(c) < ' ') c = '?';
      return r.Fail("Unknown type \"" + shown + "\" of field \"" + f.Name.substr(0, 80) + "\"");
    }
    oTable.AddField(std::move(f));
  }
  return true;
}

// Reads row by row, with the values in field order. It works on local copies of the position and
// the types, and moves the reader only after the last record; a failure leaves the reader where
// the records began.
bool ReadRecords(TReader& r, TCommandTable& oTable) {
  std::size_t minRecord = 0, fixedRecord = 0;
  for (const TField& f : oTable.Fields()) {
    minRecord += MinValueBytes(f.FieldType);
    if (f.FieldType != ftString) fixedRecord += MinValueBytes(f.FieldType);
  }
  std::int32_t n;
  if (!r.Count(n, minRecord, "record count")) return false;
  // Records of no field carry no bytes, so nothing bounds their count: refuse them.
  if (n > 0 && oTable.FieldCount() == 0) return r.Fail("Records without fields");
  if (n == 0) return true;
  // The texts of these records, with their lengths, fit in what the fixed values leave over.
  const std::size_t count = static_cast<std::size_t>(n);
  // With an Integer and a String field, minRecord is 8 and fixedRecord 4. Ten records in 200 bytes
  // leave 200 - 40 = 160 bytes for texts and their lengths. The min keeps the unsigned subtraction
  // from wrapping.
  oTable.Reserve(count, r.Remaining() - std::min(r.Remaining(), count * fixedRecord));
  std::vector<TFieldType> types;
  for (const TField& f : oTable.Fields()) types.push_back(f.FieldType);
  TRecordAppender append(oTable);
  const std::uint8_t* const base = r.Data();
  const std::size_t size = r.Size();
  std::size_t pos = r.Position();
  const int fields = static_cast<int>(types.size());
  for (std::int32_t i = 0; i < n; ++i) {
    for (int f = 0; f < fields; ++f) {
      const TFieldType t = types[static_cast<std::size_t>(f)];
      std::size_t w;
      switch (t) {
        case ftBoolean: {
          // pos never exceeds size, so size - pos cannot wrap, whereas pos plus a length from the
          // wire might.
          if (size - pos < 1) return r.FailAt(pos, "The reply ends inside a Boolean value");
          // Any nonzero byte is stored as 1.
          const std::uint8_t b = base[pos] != 0;
          append.Fixed(f, &b, 1);
          ++pos;
          continue;
        }
        case ftInteger: w = 4; break;
        case ftDouble:
        case ftInt64: w = 8; break;
        case ftString: {
          if (size - pos < 4) return r.FailAt(pos, "The reply ends inside a String value");
          const std::uint32_t len = std::uint32_t(base[pos]) | std::uint32_t(base[pos + 1]) << 8 |
                                    std::uint32_t(base[pos + 2]) << 16 | std::uint32_t(base[pos + 3]) << 24;
          // Unsigned here, so a negative length shows up as a value above the largest Int32:
          // 0xFFFFFFFF is reported as -1.
          if (len > 0x7FFFFFFF)
            return r.FailAt(pos, "Negative length " + std::to_string(std::int32_t(len)) + " of a String value");
          if (len > size - pos - 4)
            return r.FailAt(pos, "Length " + std::to_string(len) + " of a String value exceeds the " +
                                     std::to_string(size - pos - 4) + " bytes left");
          // The length goes along with the text, hence the 4 extra bytes in both the size and the
          // step.
          append.WireText(f, reinterpret_cast<const char*>(base + pos), 4 + std::size_t(len));
          pos += 4 + std::size_t(len);
          continue;
        }
        case ftNone: append.Empty(f); continue;
      }
      if (size - pos < w)
        return r.FailAt(pos, std::string("The reply ends inside ") + (t == ftInteger  ? "an Integer value"
                                                                      : t == ftDouble ? "a Double value"
                                                                                      : "an Int64 value"));
      // The wire is little-endian, as the columns are on the machines this runs on.
      static_assert(std::endian::native == std::endian::little);
      append.Fixed(f, base + pos, w);
      pos += w;
    }
    append.End();
  }
  r.Seek(pos);
  return true;
}

}  // namespace

// Empties the outputs first, but lines read before a failure stay in them, so they count only when
// this returns true. The bytes are released at the end either way; a second call finds an empty
// reply and fails.
bool TConnectionStream::Load(std::vector<std::string>& oOutput, std::vector<std::string>& oStatistic,
                             TCommandTable& oTable, std::string& oError) {
  oOutput.clear();
  oStatistic.clear();
  oTable.Clear();
  oError.clear();
  TReader r(FBytes);
  bool ok = true;
  for (;;) {
    if (r.Remaining() == 0) {
      ok = r.Fail("The reply ends before its \"End\" part");
      break;
    }
    std::string tag;
    if (!r.String(tag, "a part's tag")) {
      ok = false;
      break;
    }
    // The only way out with success. Bytes after this tag are not looked at.
    if (tag == "End") break;
    if (tag == "Output")
      ok = ReadLines(r, oOutput, "\"Output\"");
    else if (tag == "Statistic")
      ok = ReadLines(r, oStatistic, "\"Statistic\"");
    else if (tag == "Fields")
      ok = ReadFields(r, oTable);
    else if (tag == "Records")
      ok = ReadRecords(r, oTable);
    else {
      // An unknown tag may be long or binary, so it is cut to 40 bytes and its control characters
      // are masked before it goes into the message.
      std::string shown = tag.substr(0, 40);
      for (char& c : shown)
        if (static_cast<unsigned char>(c) < ' ') c = '?';
      ok = r.Fail("Unknown part \"" + shown + "\"");
    }
    if (!ok) break;
  }
  FBytes.clear();
  FBytes.shrink_to_fit();
  if (!ok) oError = "Malformed reply: " + r.Error();
  return ok;
}

}  // namespace zelq::client
