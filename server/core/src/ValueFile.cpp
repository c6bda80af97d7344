/*
 * Writes and reads a stream of values, each a tag byte followed by its data, through a buffer on
 * either side. The writer picks the narrowest fitting form among those it uses; the reader accepts
 * more forms than that, so a wider read also takes narrower values. Nothing in the data names the
 * order of the values, so the caller must read in the order of writing. The reader counts consumed
 * bytes in FPosition, and failures surface as TValueFileError, mostly with a byte position.
 */
#include "zelq/core/ValueFile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "zelq/core/TextHelpers.h"

namespace zelq::core {

namespace {

// Numbers and UTF-16 units are copied to and from the buffer as they lie in memory, without
// swapping bytes.
static_assert(std::endian::native == std::endian::little, "value files are written little-endian");

using base::AppendUTF8;

}  // namespace

// ---- writer ----

TFileWriter::TFileWriter(std::ostream& iStream, std::size_t iBufferSize)
    : FStream(iStream), FBuffer(std::max<std::size_t>(iBufferSize, 16)) {}

// An exception leaving a destructor would end the program, so a failed last write is swallowed
// here. Callers who must know that the data arrived call Flush themselves first.
TFileWriter::~TFileWriter() {
  try {
    Flush();
  } catch (...) {
  }
}

void TFileWriter::Flush() {
  if (FUsed > 0) {
    FStream.write(FBuffer.data(), static_cast<std::streamsize>(FUsed));
    FUsed = 0;
  }
  FStream.flush();
  if (!FStream) throw TValueFileError("Stream write error");
}

// The buffer is emptied only when another byte needs room, and a value may be split across two
// buffers. Bytes reach the stream when the buffer overflows or at Flush.
void TFileWriter::Put(const void* iData, std::size_t iSize) {
  const char* p = static_cast<const char*>(iData);
  while (iSize > 0) {
    if (FUsed == FBuffer.size()) {
      FStream.write(FBuffer.data(), static_cast<std::streamsize>(FUsed));
      FUsed = 0;
      if (!FStream) throw TValueFileError("Stream write error");
    }
    const std::size_t n = std::min(iSize, FBuffer.size() - FUsed);
    std::memcpy(FBuffer.data() + FUsed, p, n);
    FUsed += n;
    p += n;
    iSize -= n;
  }
}

void TFileWriter::WriteInteger(std::int64_t iValue) {
  // What fits 32 bits takes the shorter form, so a reader of such a field must use the 64-bit
  // read, which accepts both.
  if (iValue >= std::numeric_limits<std::int32_t>::min() && iValue <= std::numeric_limits<std::int32_t>::max()) {
    WriteInteger(static_cast<std::int32_t>(iValue));
    return;
  }
  PutByte(vtInt64);
  Put(&iValue, 8);
}

void TFileWriter::WriteBoolean(bool iValue) { PutByte(iValue ? vtTrue : vtFalse); }

// Picks the form by size, comparing the UTF-8 bytes with two bytes per UTF-16 unit. "abc" (3
// against 6) goes out as vtString, "né" (3 against 4) as vtUTF8String, and "€" (3 against 2) as
// vtWString. An empty text is not below 0 either and becomes a vtWString of count 0.
void TFileWriter::WriteString(std::string_view iValue) {
  // Texts that are not valid UTF-8 are stored with U+FFFD, as they would be shown.
  std::string sanitised;
  if (!IsValidUTF8(iValue)) {
    sanitised = SanitiseUTF8(iValue);
    iValue = sanitised;
  }
  const std::size_t units = UTF16Length(iValue);
  if (iValue.size() < 2 * units) {
    // The two plain forms are read back as Latin-1, one character per byte, so only pure ASCII may
    // use them.
    const bool ascii = std::all_of(iValue.begin(), iValue.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
    const auto length = static_cast<std::int32_t>(iValue.size());
    if (!ascii) {
      PutByte(vtUTF8String);
      Put(&length, 4);
    } else if (iValue.size() <= 255) {
      PutByte(vtString);
      PutByte(static_cast<std::uint8_t>(iValue.size()));
    } else {
      PutByte(vtLString);
      Put(&length, 4);
    }
    Put(iValue.data(), iValue.size());
    return;
  }
  const std::u16string wide = UTF8ToUTF16(iValue);
  const auto count = static_cast<std::int32_t>(wide.size());
  PutByte(vtWString);
  Put(&count, 4);
  Put(wide.data(), wide.size() * 2);
}

// The name goes first and no count is stored. ReadCaptions reads only the texts, so its caller
// must already have consumed the name, and both sides must agree on the number of captions.
void TFileWriter::WriteCaptions(const TCaptionArray& iCaptions) {
  WriteString("Captions");
  for (const auto& c : iCaptions) WriteString(c);
}

void TFileWriter::WriteCaptionTexts(const TCaptionTextArray& iCaptionTexts) {
  WriteString("CaptionTexts");
  for (const auto& c : iCaptionTexts) WriteString(c);
}

void TFileWriter::WriteCaptions(const TIdentifier& iIdentifier) {
  WriteString("Captions");
  for (int i = 0; i < CaptionCount; ++i) WriteString(iIdentifier.Caption(i));
}

void TFileWriter::WriteCaptionTexts(const TIdentifier& iIdentifier) {
  WriteString("CaptionTexts");
  for (int i = 0; i < CaptionCount; ++i) WriteString(iIdentifier.CaptionText(i));
}

// ---- reader ----

TFileReader::TFileReader(std::istream& iStream, std::size_t iBufferSize)
    : FStream(iStream), FBuffer(std::max<std::size_t>(iBufferSize, 16)) {}

// Makes sure an unread byte is in the buffer and returns false only at the end of the data or on a
// failed stream. A short last read puts the stream in a failed state, yet the bytes it delivered
// are still handed out; the next refill then reports the end.
bool TFileReader::Fill() {
  if (FStart < FEnd) return true;
  FStart = FEnd = 0;
  if (!FStream) return false;
  FStream.read(FBuffer.data(), static_cast<std::streamsize>(FBuffer.size()));
  FEnd = static_cast<std::size_t>(FStream.gcount());
  return FEnd > 0;
}

std::uint8_t TFileReader::GetByte() {
  if (!Fill()) throw TValueFileError("Stream read error at byte " + std::to_string(FPosition));
  ++FPosition;
  return static_cast<std::uint8_t>(FBuffer[FStart++]);
}

void TFileReader::Get(void* oData, std::size_t iSize) {
  char* p = static_cast<char*>(oData);
  while (iSize > 0) {
    if (!Fill()) throw TValueFileError("Stream read error at byte " + std::to_string(FPosition));
    const std::size_t n = std::min(iSize, FEnd - FStart);
    std::memcpy(p, FBuffer.data() + FStart, n);
    FStart += n;
    FPosition += n;
    p += n;
    iSize -= n;
  }
}

// Looks at the tag without consuming it, so the caller can still choose which read to use;
// FPosition stays as it is.
TValueTag TFileReader::NextValue() {
  if (!Fill()) throw TValueFileError("Stream read error at byte " + std::to_string(FPosition));
  return static_cast<TValueTag>(static_cast<std::uint8_t>(FBuffer[FStart]));
}

bool TFileReader::AtEnd() { return !Fill(); }

void TFileReader::Fail(const std::string& iMessage) {
  throw TValueFileError(iMessage + " (byte " + std::to_string(FPosition) + ")");
}

std::int32_t TFileReader::ReadIntegerChecked() {
  // Taken before the tag is consumed, so the error names the byte where the value starts.
  const std::uint64_t at = FPosition;
  switch (GetByte()) {
    case vtInt8: {
      std::int8_t v;
      Get(&v, 1);
      return v;
    }
    case vtInt16: {
      std::int16_t v;
      Get(&v, 2);
      return v;
    }
    case vtInt32: {
      std::int32_t v;
      Get(&v, 4);
      return v;
    }
    default:
      throw TValueFileError("Invalid property value at byte " + std::to_string(at));
  }
}

std::int64_t TFileReader::ReadInt64Checked() {
  if (NextValue() == vtInt64) {
    GetByte();
    std::int64_t v;
    Get(&v, 8);
    return v;
  }
  // Any other tag is left unread for the 32-bit read, which widens the smaller integers and
  // refuses what is not an integer.
  return ReadInteger();
}

double TFileReader::ReadDoubleChecked() {
  if (NextValue() == vtDouble) {
    GetByte();
    double v;
    Get(&v, 8);
    return v;
  }
  // Whole numbers are accepted where a double is expected; beyond 2^53 in size they may be
  // rounded.
  return static_cast<double>(ReadInt64());
}

bool TFileReader::ReadBoolean() {
  const std::uint64_t at = FPosition;
  const std::uint8_t tag = GetByte();
  if (tag == vtTrue) return true;
  if (tag == vtFalse) return false;
  throw TValueFileError("Invalid property value at byte " + std::to_string(at));
}

std::string TFileReader::ReadString() {
  const std::uint64_t at = FPosition;
  const std::uint8_t tag = GetByte();
  auto length = [&](std::size_t iUnit) {
    std::int32_t n;
    Get(&n, 4);
    // A length beyond what a stream can hold is corruption, not a request for memory.
    if (n < 0 || static_cast<std::uint64_t>(n) * iUnit > (std::uint64_t{1} << 31))
      throw TValueFileError("Invalid text length at byte " + std::to_string(at));
    return static_cast<std::size_t>(n);
  };
  // The bytes of a text, taken as they arrive: a corrupt length must run into the end of
  // the data, not make the reader ask for gigabytes up front.
  auto bytesOf = [&](std::size_t iCount) {
    constexpr std::size_t chunk = 1 << 20;
    std::string bytes;
    while (bytes.size() < iCount) {
      const std::size_t done = bytes.size(), n = std::min(chunk, iCount - done);
      bytes.resize(done + n);
      Get(bytes.data() + done, n);
    }
    return bytes;
  };
  switch (tag) {
    case vtString:
    case vtLString: {
      // The short form has a single length byte, so at most 255 characters; the others carry four.
      const std::size_t n = tag == vtString ? GetByte() : length(1);
      const std::string bytes = bytesOf(n);
      std::string result;
      for (char c : bytes) AppendUTF8(result, static_cast<unsigned char>(c));  // Latin-1
      return result;
    }
    case vtUTF8String: {
      const std::string bytes = bytesOf(length(1));
      return IsValidUTF8(bytes) ? bytes : SanitiseUTF8(bytes);
    }
    case vtWString: {
      // The stored length counts UTF-16 units, hence twice as many bytes.
      const std::string bytes = bytesOf(length(2) * 2);
      std::u16string wide(bytes.size() / 2, u'\0');
      std::memcpy(wide.data(), bytes.data(), bytes.size());
      return UTF16ToUTF8(wide);
    }
    default:
      throw TValueFileError("Invalid property value at byte " + std::to_string(at));
  }
}

std::int32_t TFileReader::ReadCount(std::int32_t iMax) { return ReadInteger(0, iMax); }

std::int32_t TFileReader::ReadInteger(std::int32_t iMin, std::int32_t iMax) {
  // Remembered before reading, so a value out of range is reported where it starts, not where it
  // ends.
  const std::uint64_t at = FPosition;
  const std::int32_t v = ReadInteger();
  if (v < iMin || v > iMax)
    throw TValueFileError("Value " + std::to_string(v) + " out of range at byte " + std::to_string(at));
  return v;
}

void TFileReader::ReadCaptions(TCaptionArray& oCaptions) {
  for (auto& c : oCaptions) c = ReadString();
}

void TFileReader::ReadCaptionTexts(TCaptionTextArray& oCaptionTexts) {
  for (auto& c : oCaptionTexts) c = ReadString();
}

void TFileReader::ReadCaptions(TIdentifier& ioIdentifier) {
  for (int i = 0; i < CaptionCount; ++i) ioIdentifier.SetCaption(i, ReadString());
}

void TFileReader::ReadCaptionTexts(TIdentifier& ioIdentifier) {
  for (int i = 0; i < CaptionCount; ++i) ioIdentifier.SetCaptionText(i, ReadString());
}

std::int32_t TFileReader::ReadVersion(std::int32_t iNewest) {
  const std::int32_t v = ReadInteger();
  if (v < 1 || v > iNewest) throw TValueFileError("Unknown file version " + std::to_string(v));
  // Set only once the version is accepted; a refused one leaves the earlier value in place.
  FVersion = v;
  return v;
}

}  // namespace zelq::core
