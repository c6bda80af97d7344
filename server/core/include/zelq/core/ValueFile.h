#pragma once
// Typed value files (".qdat"): a stream of values, each a one-byte tag and its payload,
// little-endian. Every file is framed as: the version (an integer, 11), sections each
// opened by its name as a text, and the text "End". TFileWriter writes values into a
// stream through a buffer; TFileReader reads them back and throws TValueFileError on a
// wrong tag, a value out of range or the end of the data. Texts are UTF-8 in memory.
// A reader or writer belongs to one thread.
#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/base/UTF8.h"
#include "zelq/core/Identifier.h"

namespace zelq::core {

inline constexpr std::int32_t ValueFileVersion = 11;
inline constexpr std::size_t ValueFileBufferSize = 64000;

enum TValueTag : std::uint8_t {
  vtInt8 = 2,
  vtInt16 = 3,
  vtInt32 = 4,
  vtString = 6,
  vtFalse = 8,
  vtTrue = 9,
  vtLString = 12,
  vtWString = 18,
  vtInt64 = 19,
  vtUTF8String = 20,
  vtDouble = 21,
};

// What a reader throws on data it cannot accept; the load procedure turns it into
// "Reading file." with the text as Message.
class TValueFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TFileWriter {
public:
  explicit TFileWriter(std::ostream& iStream, std::size_t iBufferSize = ValueFileBufferSize);
  // Flushes what is left; a failure then is lost, so savers call Flush themselves.
  ~TFileWriter();
  TFileWriter(const TFileWriter&) = delete;
  TFileWriter& operator=(const TFileWriter&) = delete;

  void WriteInteger(std::int32_t iValue) {
    if (iValue >= -128 && iValue <= 127) {
      PutTagged(vtInt8, static_cast<std::int8_t>(iValue));
    } else if (iValue >= -32768 && iValue <= 32767) {
      PutTagged(vtInt16, static_cast<std::int16_t>(iValue));
    } else {
      PutTagged(vtInt32, iValue);
    }
  }
  void WriteInteger(std::int64_t iValue);
  void WriteInt64(std::int64_t iValue) { WriteInteger(iValue); }
  void WriteDouble(double iValue) { PutTagged(vtDouble, iValue); }
  void WriteBoolean(bool iValue);
  void WriteString(std::string_view iValue);
  // The common sections of named objects: "Captions" / "CaptionTexts" and ten texts.
  void WriteCaptions(const TCaptionArray& iCaptions);
  void WriteCaptionTexts(const TCaptionTextArray& iCaptionTexts);
  // The same sections straight from an object (no copy of its texts).
  void WriteCaptions(const TIdentifier& iIdentifier);
  void WriteCaptionTexts(const TIdentifier& iIdentifier);
  // Writes the buffer to the stream; throws TValueFileError when the stream fails.
  void Flush();

private:
  void Put(const void* iData, std::size_t iSize);
  void PutByte(std::uint8_t iByte) { Put(&iByte, 1); }
  // A tag and its payload: straight into the buffer when they fit (the records of a store
  // are written value by value, millions of them).
  template <class T>
  void PutTagged(TValueTag iTag, T iValue) {
    if (FBuffer.size() - FUsed > sizeof(T)) {
      char* at = FBuffer.data() + FUsed;
      *at = static_cast<char>(iTag);
      std::memcpy(at + 1, &iValue, sizeof(T));
      FUsed += 1 + sizeof(T);
      return;
    }
    PutByte(iTag);
    Put(&iValue, sizeof(T));
  }
  std::ostream& FStream;
  std::vector<char> FBuffer;
  std::size_t FUsed = 0;
};

class TFileReader {
public:
  explicit TFileReader(std::istream& iStream, std::size_t iBufferSize = ValueFileBufferSize);
  TFileReader(const TFileReader&) = delete;
  TFileReader& operator=(const TFileReader&) = delete;

  // Tags 2, 3, 4.
  std::int32_t ReadInteger() {
    // The value whole in the buffer is read at once (the records of a store are read value
    // by value, millions of them); anything else takes the checked way.
    if (FEnd - FStart >= 5) {
      const char* at = FBuffer.data() + FStart;
      switch (static_cast<std::uint8_t>(*at)) {
        case vtInt8: return Take<std::int8_t>(at);
        case vtInt16: return Take<std::int16_t>(at);
        case vtInt32: return Take<std::int32_t>(at);
        default: break;
      }
    }
    return ReadIntegerChecked();
  }
  // Tag 19 and the tags of ReadInteger.
  std::int64_t ReadInt64() {
    if (FEnd - FStart >= 9 && static_cast<std::uint8_t>(FBuffer[FStart]) == vtInt64)
      return Take<std::int64_t>(FBuffer.data() + FStart);
    return ReadInt64Checked();
  }
  // Tag 21 and the tags of ReadInt64.
  double ReadDouble() {
    if (FEnd - FStart >= 9 && static_cast<std::uint8_t>(FBuffer[FStart]) == vtDouble)
      return Take<double>(FBuffer.data() + FStart);
    return ReadDoubleChecked();
  }
  bool ReadBoolean();
  // Tags 6, 12 (single-byte code page, read as Latin-1), 18 (UTF-16LE), 20 (UTF-8).
  std::string ReadString();
  // The tag of the next value without reading it.
  TValueTag NextValue();
  bool AtEnd();

  // Checked reads that loaders use so that a corrupt file fails instead of being believed.
  // A count from 0 to iMax.
  std::int32_t ReadCount(std::int32_t iMax = 100000000);
  // An integer from iMin to iMax.
  std::int32_t ReadInteger(std::int32_t iMin, std::int32_t iMax);
  // Ten texts (after the section name "Captions" / "CaptionTexts").
  void ReadCaptions(TCaptionArray& oCaptions);
  void ReadCaptionTexts(TCaptionTextArray& oCaptionTexts);
  // The same into an object (only the texts that are not empty are kept).
  void ReadCaptions(TIdentifier& ioIdentifier);
  void ReadCaptionTexts(TIdentifier& ioIdentifier);
  // Throws the reader's error with that text (unknown section, numbers out of order, ...).
  [[noreturn]] void Fail(const std::string& iMessage);

  // The first value of a framed file: the version, 1 to 11 (to iNewest for a file kind
  // that has newer versions of its own).
  std::int32_t ReadVersion(std::int32_t iNewest = ValueFileVersion);
  std::int32_t Version() const { return FVersion; }
  // Bytes read so far (for messages).
  std::uint64_t Position() const { return FPosition; }

private:
  template <class T>
  T Take(const char* iAt) {
    T value;
    std::memcpy(&value, iAt + 1, sizeof(T));
    FStart += 1 + sizeof(T);
    FPosition += 1 + sizeof(T);
    return value;
  }
  std::int32_t ReadIntegerChecked();
  std::int64_t ReadInt64Checked();
  double ReadDoubleChecked();
  std::uint8_t GetByte();
  void Get(void* oData, std::size_t iSize);
  bool Fill();
  std::istream& FStream;
  std::vector<char> FBuffer;
  std::size_t FStart = 0;
  std::size_t FEnd = 0;
  std::uint64_t FPosition = 0;
  std::int32_t FVersion = 0;
};

// Text in UTF-8 <-> number of UTF-16 code units, and the conversions used by the format.
using base::UTF16Length;
using base::UTF16ToUTF8;
using base::UTF8ToUTF16;

}  // namespace zelq::core
