// The typed value file reader under every file the server loads: any bytes read as a
// sequence of values or fail with the reader's error, never beyond the data. The input's
// length picks a small buffer size, so that values straddle refills (and the fixtures are
// seeds as they stand); the values read through it
// must be those read through the default buffer, and written back they must read the same.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "zelq/core/ValueFile.h"

namespace {

using namespace zelq::core;
using TValue = std::variant<std::int64_t, double, bool, std::string>;

struct TRead {
  std::vector<TValue> Values;
  bool Failed = false;
  bool operator==(const TRead& iOther) const {
    if (Failed != iOther.Failed || Values.size() != iOther.Values.size()) return false;
    for (std::size_t i = 0; i < Values.size(); ++i) {
      const auto* a = std::get_if<double>(&Values[i]);
      const auto* b = std::get_if<double>(&iOther.Values[i]);
      if (a && b) {
        if (std::memcmp(a, b, sizeof *a) != 0) return false;
      } else if (!(Values[i] == iOther.Values[i])) {
        return false;
      }
    }
    return true;
  }
};

TRead ReadAll(const std::string& iBytes, std::size_t iBufferSize) {
  std::istringstream in(iBytes);
  TFileReader reader(in, iBufferSize);
  TRead r;
  try {
    r.Values.emplace_back(std::int64_t{reader.ReadVersion()});
    while (!reader.AtEnd()) {
      switch (reader.NextValue()) {
        case vtInt8:
        case vtInt16:
        case vtInt32:
        case vtInt64: r.Values.emplace_back(reader.ReadInt64()); break;
        case vtDouble: r.Values.emplace_back(reader.ReadDouble()); break;
        case vtFalse:
        case vtTrue: r.Values.emplace_back(reader.ReadBoolean()); break;
        case vtString:
        case vtLString:
        case vtWString:
        case vtUTF8String: r.Values.emplace_back(reader.ReadString()); break;
        default: reader.ReadInteger(); std::abort();  // an unknown tag must throw
      }
    }
  } catch (const TValueFileError&) {
    r.Failed = true;
  }
  return r;
}

std::string WriteAll(const std::vector<TValue>& iValues) {
  std::ostringstream out;
  TFileWriter writer(out);
  for (const TValue& v : iValues) {
    if (const auto* n = std::get_if<std::int64_t>(&v))
      writer.WriteInteger(*n);
    else if (const auto* d = std::get_if<double>(&v))
      writer.WriteDouble(*d);
    else if (const auto* b = std::get_if<bool>(&v))
      writer.WriteBoolean(*b);
    else
      writer.WriteString(std::get<std::string>(v));
  }
  writer.Flush();
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* iData, std::size_t iSize) {
  const std::size_t small = 1 + iSize % 31;
  const std::string bytes(reinterpret_cast<const char*>(iData), iSize);
  const TRead whole = ReadAll(bytes, ValueFileBufferSize);
  if (!(ReadAll(bytes, small) == whole)) std::abort();
  if (whole.Failed) return 0;
  // Every value read can be written, and reads back as it was.
  const TRead again = ReadAll(WriteAll(whole.Values), small);
  if (!(again == whole)) std::abort();
  return 0;
}
