#pragma once
// Builds reply streams byte by byte, independent of the reader under test.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelq::client::test {

using TBytes = std::vector<std::uint8_t>;

class TReplyBuilder {
public:
  TReplyBuilder& Integer(std::int32_t iValue);
  TReplyBuilder& Int64(std::int64_t iValue);
  TReplyBuilder& Double(double iValue);
  TReplyBuilder& Boolean(std::uint8_t iByte);
  TReplyBuilder& String(std::string_view iValue);
  TReplyBuilder& Raw(std::initializer_list<std::uint8_t> iBytes);
  TReplyBuilder& Lines(std::string_view iTag, const std::vector<std::string>& iLines);
  TReplyBuilder& Output(const std::vector<std::string>& iLines) { return Lines("Output", iLines); }
  TReplyBuilder& Statistic(const std::vector<std::string>& iLines) { return Lines("Statistic", iLines); }
  TReplyBuilder& End() { return String("End"); }
  const TBytes& Bytes() const { return FBytes; }

private:
  TBytes FBytes;
};

// The 64-bit big-endian length and the stream, as the server sends a reply.
TBytes Framed(const TBytes& iStream);
TBytes BigEndian64(std::uint64_t iValue);

}  // namespace zelq::client::test
