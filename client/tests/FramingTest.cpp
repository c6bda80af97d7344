/*
 * Pins the exact bytes of a client request and a few connection rules, without opening a socket.
 * FrameRequest turns a list of lines into a four-byte big-endian line count followed by the lines,
 * each ended by CR LF, and the parameterised suite compares whole buffers. A separate test covers
 * refused input, where both the error text and the state of the output buffer matter. The rest
 * checks plain decisions of TConnection: log-on, localhost, error text and copying.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ReplyBuilder.h"
#include "zelq/client/Connection.h"

namespace zelq::client {
namespace {

using test::TBytes;
using ::testing::HasSubstr;
using ::testing::Not;

struct TFrameCase {
  const char* Name;
  std::vector<std::string> Lines;
  TBytes Bytes;
  // GoogleTest finds this by argument-dependent lookup, so a failing case is printed by its name
  // instead of as raw bytes.
  friend void PrintTo(const TFrameCase& iCase, std::ostream* oStream) { *oStream << iCase.Name; }
};

class ClientRequestFraming : public ::testing::TestWithParam<TFrameCase> {};

TEST_P(ClientRequestFraming, ExactBytes) {
  TBytes bytes;
  std::string error;
  ASSERT_TRUE(TConnection::FrameRequest(GetParam().Lines, bytes, error)) << error;
  EXPECT_EQ(bytes, GetParam().Bytes);
}

TBytes ManyLines() {
  // 300 is 0x012C, so the two low bytes of the count both carry a value and their order shows.
  TBytes b{0x00, 0x00, 0x01, 0x2C};
  for (int i = 0; i < 300; ++i) b.insert(b.end(), {'x', '\r', '\n'});
  return b;
}

INSTANTIATE_TEST_SUITE_P(
    , ClientRequestFraming,
    ::testing::Values(
        TFrameCase{"Ping", {"PING"}, {0x00, 0x00, 0x00, 0x01, 0x50, 0x49, 0x4E, 0x47, 0x0D, 0x0A}},
        TFrameCase{"NoLine", {}, {0x00, 0x00, 0x00, 0x00}},
        TFrameCase{"EmptyLineAndUtf8", {"", "é"}, {0x00, 0x00, 0x00, 0x02, 0x0D, 0x0A, 0xC3, 0xA9, 0x0D, 0x0A}},
        TFrameCase{"CountIsBigEndian", std::vector<std::string>(300, "x"), ManyLines()}),
    [](const auto& iInfo) { return std::string(iInfo.param.Name); });

TEST(ClientRequestFramingErrors, LineBreaksInsideALineAreRefusedWithoutQuotingIt) {
  for (const char* bad : {"PASSWORD=se\ncret", "PASSWORD=se\rcret", "PASSWORD=secret\r\n"}) {
    // The buffer starts with one byte, so the emptiness check below proves that a refusal clears
    // it.
    TBytes bytes{1};
    std::string error;
    EXPECT_FALSE(TConnection::FrameRequest({"CONNECT", bad}, bytes, error)) << bad;
    EXPECT_THAT(error, HasSubstr("Line 2"));
    EXPECT_THAT(error, Not(HasSubstr("secret")));
    EXPECT_TRUE(bytes.empty());
  }
}

TEST(ClientConnectionRules, LogOnAndLocalhost) {
  // The match is a prefix match without regard to case: "CONNECTX" passes, "CONNEC" is too short.
  EXPECT_TRUE(TConnection::IsLogOn({"connect"}));
  EXPECT_TRUE(TConnection::IsLogOn({"CONNECTX"}));
  EXPECT_FALSE(TConnection::IsLogOn({" CONNECT"}));  // the line is not trimmed
  EXPECT_FALSE(TConnection::IsLogOn({"CONNEC"}));
  EXPECT_FALSE(TConnection::IsLogOn({}));

  TConnection c;
  for (const char* host : {"localhost", " LocalHost ", "127.0.0.1"}) {
    c.Host = host;
    EXPECT_TRUE(c.Localhost()) << host;
  }
  for (const char* host : {"127.0.0.2", "::1", "localhost.example"}) {
    c.Host = host;
    EXPECT_FALSE(c.Localhost()) << host;
  }
}

TEST(ClientConnectionRules, ConnectErrorText) {
  EXPECT_EQ(TConnection::ConnectErrorText(false, "why"), "Unable to connect to server.\r\n\r\nwhy");
  EXPECT_EQ(TConnection::ConnectErrorText(true, "why"),
            "Unable to connect to server. Please check connection parameters.\r\n\r\nwhy");
}

TEST(ClientConnectionRules, AssignConnectionLeavesRightsAndYears) {
  TConnection a, b;
  a.Host = "h";
  a.Port = 1234;
  a.UID = "u";
  a.TLS = true;
  a.Admin = true;
  a.MinYear = 1990;
  b.AssignConnection(a);
  EXPECT_EQ(b.Host, "h");
  EXPECT_EQ(b.Port, 1234);
  EXPECT_EQ(b.UID, "u");
  EXPECT_TRUE(b.TLS);
  // Admin and MinYear were changed in a, so false and 2000 here are what b held before the call.
  EXPECT_FALSE(b.Admin);
  EXPECT_EQ(b.MinYear, 2000);
}

}  // namespace
}  // namespace zelq::client
