/*
 * Appends values to a byte vector in the layout of a reply stream; the calls can be chained, and
 * Framed puts the length in front of the finished stream.
 */
#include "ReplyBuilder.h"

#include <bit>

namespace zelq::client::test {

namespace {
// Lowest byte first: 258 in four bytes gives 2, 1, 0, 0.
void PutLE(TBytes& ioBytes, std::uint64_t iValue, int iSize) {
  for (int i = 0; i < iSize; ++i) ioBytes.push_back(static_cast<std::uint8_t>(iValue >> (8 * i)));
}
}  // namespace

TReplyBuilder& TReplyBuilder::Integer(std::int32_t iValue) {
  // Goes through the unsigned type of the same width, so -1 becomes four bytes of 255.
  PutLE(FBytes, static_cast<std::uint32_t>(iValue), 4);
  return *this;
}
TReplyBuilder& TReplyBuilder::Int64(std::int64_t iValue) {
  PutLE(FBytes, static_cast<std::uint64_t>(iValue), 8);
  return *this;
}
TReplyBuilder& TReplyBuilder::Double(double iValue) {
  PutLE(FBytes, std::bit_cast<std::uint64_t>(iValue), 8);
  return *this;
}
// Takes a byte, not a bool, so a test can also send values other than 0 and 1.
TReplyBuilder& TReplyBuilder::Boolean(std::uint8_t iByte) {
  FBytes.push_back(iByte);
  return *this;
}
TReplyBuilder& TReplyBuilder::String(std::string_view iValue) {
  // The length counts bytes, not characters.
  Integer(static_cast<std::int32_t>(iValue.size()));
  FBytes.insert(FBytes.end(), iValue.begin(), iValue.end());
  return *this;
}
TReplyBuilder& TReplyBuilder::Raw(std::initializer_list<std::uint8_t> iBytes) {
  FBytes.insert(FBytes.end(), iBytes);
  return *this;
}
TReplyBuilder& TReplyBuilder::Lines(std::string_view iTag, const std::vector<std::string>& iLines) {
  String(iTag);
  Integer(static_cast<std::int32_t>(iLines.size()));
  for (const std::string& l : iLines) String(l);
  return *this;
}

// Highest byte first, the reverse of the numbers inside the stream.
TBytes BigEndian64(std::uint64_t iValue) {
  TBytes b;
  for (int shift = 56; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(iValue >> shift));
  return b;
}

TBytes Framed(const TBytes& iStream) {
  // The length leaves out its own eight bytes.
  TBytes b = BigEndian64(iStream.size());
  b.insert(b.end(), iStream.begin(), iStream.end());
  return b;
}

}  // namespace zelq::client::test
