/*
 * Pins the wire format of TCommandStream byte by byte and reads it back through ReadReply. Strings
 * travel as a four-byte length, low byte first, followed by their bytes, and a reply is a run of
 * named parts closed by End. A table has to be written in order: the field count, the fields,
 * InitRecords, the values row by row, then WriteRecords with the row count.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "zelq/core/CommandStream.h"

using namespace zelq::core;
using Bytes = std::vector<std::uint8_t>;

TEST(CommandStream, ExactBytes) {
  TCommandStream s;
  s.AddPart("Output", {"OK"});
  s.AddEnd();
  const Bytes expected{6, 0, 0, 0, 'O', 'u', 't', 'p', 'u', 't', 1, 0, 0, 0, 2, 0, 0, 0, 'O', 'K', 3, 0, 0, 0, 'E', 'n', 'd'};
  EXPECT_EQ(s.Bytes(), expected);

  TCommandStream v;
  v.WriteBoolean(true);
  v.WriteInteger(1);
  v.WriteString("");
  // The length counts bytes, not characters: this single letter takes two bytes in UTF-8 and so is
  // written with length 2.
  v.WriteString("\xC3\xA9");
  v.WriteDouble(-INFINITY);
  const Bytes values{1, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0xC3, 0xA9, 0, 0, 0, 0, 0, 0, 0xF0, 0xFF};
  EXPECT_EQ(v.Bytes(), values);
}

TEST(CommandStream, TableRoundTrip) {
  TCommandStream s;
  s.WriteFields(5);
  s.WriteField("B", fkBoolean);
  s.WriteField("D", fkDouble);
  s.WriteField("L", fkInt64);
  s.WriteField("I", fkInteger);
  s.WriteField("S", fkString);
  s.InitRecords();
  for (int i = 0; i < 3; ++i) {
    s.WriteBoolean(i % 2 == 0);
    s.WriteDouble(i + 0.5);
    s.WriteInt64(std::int64_t{1} << (40 + i));
    s.WriteInteger(-i);
    s.WriteString("r" + std::to_string(i));
  }
  s.WriteRecords(3);
  s.AddPart("Output", {"OK"});
  s.AddPart("Statistic", {"Records=3", "Server Milliseconds=0"});
  s.AddEnd();
  TReplyParts parts;
  std::string error;
  ASSERT_TRUE(ReadReply(s.Bytes(), parts, error)) << error;
  ASSERT_EQ(parts.Records.size(), 3u);
  EXPECT_EQ(parts.Fields[4].first, "S");
  // Row i holds 1 shifted by 40 + i, so row 2 gives 1 << 42, a value that would not survive a
  // 32-bit path.
  EXPECT_EQ(parts.Records[2][2].Int, std::int64_t{1} << 42);
  EXPECT_EQ(parts.Records[2][3].Int, -2);
  EXPECT_EQ(parts.Records[1][4].String, "r1");
  EXPECT_EQ(parts.Records[1][1].Text(), "1.5");
  EXPECT_EQ(parts.Output, (std::vector<std::string>{"OK"}));
}

TEST(CommandStream, EmptyTableAndMalformedStreams) {
  TCommandStream s;
  s.WriteFields(1);
  s.WriteField("Name", fkString);
  s.InitRecords();
  s.WriteRecords(0);
  s.AddEnd();
  TReplyParts parts;
  std::string error;
  ASSERT_TRUE(ReadReply(s.Bytes(), parts, error));
  EXPECT_TRUE(parts.Records.empty());
  // Every prefix of a valid reply is refused cleanly.
  for (std::size_t n = 0; n + 1 < s.Size(); ++n) {
    Bytes cut(s.Bytes().begin(), s.Bytes().begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(ReadReply(cut, parts, error)) << n;
  }
  const Bytes huge{6, 0, 0, 0, 'O', 'u', 't', 'p', 'u', 't', 0xFF, 0xFF, 0xFF, 0x7F};
  EXPECT_FALSE(ReadReply(huge, parts, error));
  // Without fields a record takes up no bytes, so running out of input would not stop a reader
  // that relied on the count of 2147483647.
  const Bytes noFields{7, 0, 0, 0, 'R', 'e', 'c', 'o', 'r', 'd', 's', 0xFF, 0xFF, 0xFF, 0x7F, 3, 0, 0, 0, 'E', 'n', 'd'};
  EXPECT_FALSE(ReadReply(noFields, parts, error));
  const Bytes unknown{3, 0, 0, 0, 'F', 'o', 'o'};
  EXPECT_FALSE(ReadReply(unknown, parts, error));
}
