/*
 * Runs client commands and raw sends against a fake server on the loopback and checks both ends:
 * the result, error and tables the client reports, and the exact bytes or lines the server
 * received. Most tests start a server with a fixed answer, point a connection at it with Local and
 * run a TCommand on it. The command reads its connection anew at each run and a log-on writes the
 * session id back into it, so tests change the connection between runs and look at it afterwards.
 * Two parameterised suites cover log-on replies and failing replies.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>

#include "FakeServer.h"
#include "zelq/client/Client.h"

namespace zelq::client {
namespace {

using namespace std::chrono_literals;
using test::Reply;
using test::TBytes;
using test::TFakeAnswer;
using test::TFakeRequest;
using test::TFakeServer;
using test::TReplyBuilder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A complete good reply: the field count with name and type pairs, the record count with the
// values row by row, then output, statistic and the end mark. Row 0 is "a", 1 and row 1 is "b", 2,
// which the table checks rely on.
TBytes OkReply() {
  return TReplyBuilder()
      .String("Fields").Integer(2).String("Name").String("String").String("Count").String("Integer")
      .String("Records").Integer(2).String("a").Integer(1).String("b").Integer(2)
      .Output({"OK"})
      .Statistic({"Server Milliseconds=3", "Rows=2"})
      .End()
      .Bytes();
}

// The port comes from the running server, so the server must exist before its connection. Five
// seconds is just an upper bound that turns a hang into a failure.
TConnection Local(const TFakeServer& iServer) {
  TConnection c;
  c.Host = "127.0.0.1";
  c.Port = iServer.Port();
  c.Timeout = 5s;
  return c;
}

TEST(ClientSend, RoundTrip) {
  TFakeServer server([](const TFakeRequest&) { return Reply(OkReply()); });
  TConnection conn = Local(server);
  TCommand cmd(conn);
  cmd.Add("PING");
  ASSERT_TRUE(cmd.Run()) << cmd.Error();
  EXPECT_EQ(cmd.Result(), srOK);
  EXPECT_TRUE(cmd.Error().empty());
  EXPECT_TRUE(cmd.Success());
  EXPECT_THAT(cmd.Output(), ElementsAre("OK"));
  // The server sent two lines and the client adds its own time as a third. It goes right behind
  // the server's time, at index 1, and moves "Rows=2" to the end.
  ASSERT_EQ(cmd.Statistic().size(), 3u);
  EXPECT_EQ(cmd.Statistic()[0], "Server Milliseconds=3");
  EXPECT_THAT(cmd.Statistic()[1], HasSubstr("Client Milliseconds="));
  EXPECT_EQ(cmd.Table().FieldCount(), 2);
  // Rows count from 0 and field names match in any case, so "name" finds the field "Name" and row
  // 1 holds "b".
  EXPECT_EQ(cmd.Table().Value(1, "name").AsString(), "b");
  EXPECT_EQ(cmd.Table().Value(0, "Count").AsInteger(), 1);

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // The wire format of a request: four bytes with the number of lines, high byte first, then each
  // line ended by CR LF.
  EXPECT_EQ(requests[0].Raw, (TBytes{0, 0, 0, 1, 'P', 'I', 'N', 'G', '\r', '\n'}));

  // A second run reuses the command, with nothing left of the first.
  ASSERT_TRUE(cmd.Run({"PING", "X=1"})) << cmd.Error();
  EXPECT_EQ(cmd.Table().RecordCount(), 2);
  EXPECT_EQ(cmd.Statistic().size(), 3u);
  EXPECT_THAT(server.Requests().at(1).Lines, ElementsAre("PING", "X=1"));
}

TEST(ClientSend, ClientMillisecondsGoLastWithoutAServerLine) {
  TFakeServer server([](const TFakeRequest&) {
    return Reply(TReplyBuilder().Output({"OK"}).Statistic({"Rows=0"}).End().Bytes());
  });
  TConnection conn = Local(server);
  TCommand cmd(conn);
  ASSERT_TRUE(cmd.Run("PING")) << cmd.Error();
  // There is no server time to stand behind, so the client's line follows "Rows=0" at the end.
  ASSERT_EQ(cmd.Statistic().size(), 2u);
  EXPECT_THAT(cmd.Statistic()[1], HasSubstr("Client Milliseconds="));
}

TEST(ClientSend, SessionLineGoesOnlyOnTheWire) {
  TFakeServer server([](const TFakeRequest&) { return Reply(OkReply()); });
  TConnection conn = Local(server);
  conn.UID = "s-123";
  // The second argument asks for the session line, which the command adds as the last line when it
  // sends.
  TCommand cmd(conn, true);
  cmd.Add("SHOW TABLES").Add("DATABASE=Demo");
  ASSERT_TRUE(cmd.Run()) << cmd.Error();
  // The input stays as the caller gave it; the session id appears in what the server got, not in
  // the command's own lines.
  EXPECT_THAT(cmd.Input(), ElementsAre("SHOW TABLES", "DATABASE=Demo"));
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_THAT(server.Requests()[0].Lines, ElementsAre("SHOW TABLES", "DATABASE=Demo", "UID=s-123"));

  TCommand plain(conn);  // without the session line
  ASSERT_TRUE(plain.Run("PING")) << plain.Error();
  EXPECT_THAT(server.Requests()[1].Lines, ElementsAre("PING"));
}

TEST(ClientSend, RefusalsSendNothing) {
  TFakeServer server([](const TFakeRequest&) { return Reply(OkReply()); });
  TConnection conn = Local(server);
  TCommand empty(conn);
  EXPECT_FALSE(empty.Run());
  EXPECT_EQ(empty.Result(), srEmptyCommand);
  EXPECT_EQ(empty.Error(), "Empty command.");

  // The connection has no session id, so a command that needs one is refused before the server is
  // contacted.
  TCommand session(conn, true);
  EXPECT_FALSE(session.Run("SHOW TABLES"));
  EXPECT_EQ(session.Result(), srNotConnected);
  EXPECT_EQ(session.Error(), "Not connected.");

  TCommand broken(conn);
  broken.Add("SET").Add("TEXT=a\nUID=other");
  EXPECT_FALSE(broken.Run());
  EXPECT_EQ(broken.Result(), srTransport);
  EXPECT_THAT(broken.Error(), HasSubstr("Line 2"));
  // Checked at the end, so it holds for all three refusals at once.
  EXPECT_TRUE(server.Requests().empty());
}

struct TLogOnCase {
  const char* Name;
  TBytes Stream;
  bool Ok;
  const char* UID;  // afterwards, starting from "old"
  // GoogleTest finds this by the argument's type and prints the case name in a failure, not the
  // bytes of the object.
  friend void PrintTo(const TLogOnCase& iCase, std::ostream* oStream) { *oStream << iCase.Name; }
};

class ClientSendLogOn : public ::testing::TestWithParam<TLogOnCase> {};

TEST_P(ClientSendLogOn, TakesTheSessionOnlyFromASuccessfulLogOn) {
  // The server's handler refers to this copy, so it is declared before the server and outlives it.
  const TBytes stream = GetParam().Stream;
  TFakeServer server([&](const TFakeRequest&) { return Reply(stream); });
  TConnection conn = Local(server);
  conn.UID = "old";
  TCommand cmd(conn);
  // "Connect" is in mixed case on purpose: the command must still be recognised as a log-on, or
  // its reply would not change the session id.
  cmd.Add("Connect").Add("USER=u").Add("PASSWORD=p");
  EXPECT_EQ(cmd.Run(), GetParam().Ok) << cmd.Error();
  // After success the id is what the reply's table holds, and empty when there is no UID field, so
  // an old session never survives a new log-on. A refused log-on leaves "old" in place.
  EXPECT_EQ(conn.UID, GetParam().UID);
  // The error text must not repeat the request line that carries the password.
  EXPECT_THAT(cmd.Error(), ::testing::Not(HasSubstr("PASSWORD")));
}

INSTANTIATE_TEST_SUITE_P(
    , ClientSendLogOn,
    ::testing::Values(
        TLogOnCase{"WithUID",
                   TReplyBuilder().String("Fields").Integer(1).String("UID").String("String").String("Records")
                       .Integer(1).String("new").Output({"OK"}).Statistic({}).End().Bytes(),
                   true, "new"},
        TLogOnCase{"WithoutUIDField", TReplyBuilder().Output({"OK"}).Statistic({}).End().Bytes(), true, ""},
        TLogOnCase{"Refused", TReplyBuilder().Output({"Error: Wrong password."}).Statistic({}).End().Bytes(), false,
                   "old"}),
    [](const auto& iInfo) { return std::string(iInfo.param.Name); });

// Replies that must fail, each with how the failure is told.
struct TFailureCase {
  const char* Name;
  // A function and not ready bytes, so the answer is built when the server gets the request.
  std::function<TFakeAnswer()> Answer;
  TSendResult Result;
  const char* Error;
  // The default is 2147483648 bytes, the number that the "HugeLength" error text names. A case can
  // set a smaller limit to test the boundary with little data.
  std::uint64_t MaxReplySize = 2ull << 30;
  friend void PrintTo(const TFailureCase& iCase, std::ostream* oStream) { *oStream << iCase.Name; }
};

class ClientSendFailure : public ::testing::TestWithParam<TFailureCase> {};

TEST_P(ClientSendFailure, FailsCleanly) {
  const TFailureCase& c = GetParam();
  TFakeServer server([&](const TFakeRequest&) { return c.Answer(); });
  TConnection conn = Local(server);
  // Short because the two stalling cases wait for all of it; their expected texts contain the 300
  // ms, so both must change together.
  conn.Timeout = 300ms;
  conn.MaxReplySize = c.MaxReplySize;
  TCommand cmd(conn);
  EXPECT_FALSE(cmd.Run("PING"));
  EXPECT_EQ(cmd.Result(), c.Result);
  EXPECT_THAT(cmd.Error(), HasSubstr(c.Error));
}

// The false flag closes the connection after the bytes. With true it stays open, which makes the
// client run into its time-out.
TFakeAnswer Bytes(TBytes iBytes) { return TFakeAnswer{std::move(iBytes), false}; }
// Announces a length of its own choice in the eight leading bytes and sends iSend zero bytes after
// it. Announce(100, 10) promises 100 bytes and delivers 10.
TBytes Announce(std::uint64_t iLength, std::size_t iSend) {
  TBytes b = test::BigEndian64(iLength);
  b.resize(b.size() + iSend, 0);
  return b;
}

// The cases fall into three groups: a whole reply whose first output line is not exactly "OK", a
// stream that breaks the format, and a transfer that stops, stalls or announces too much. The
// limit applies to the announced length, so 1001 bytes fail against 1000 although all of them are
// sent. A length with all bits set is read as a huge unsigned number and fails the same way.
const TFailureCase kFailures[] = {
    {"NotOK", [] { return Reply(TReplyBuilder().Output({"Error: Unknown command.", "Command=PING"}).End().Bytes()); },
     srNotOK, "Error: Unknown command.\nCommand=PING"},
    {"OKWithBlank", [] { return Reply(TReplyBuilder().Output({"OK "}).End().Bytes()); }, srNotOK, "OK "},
    {"LowerCaseOk", [] { return Reply(TReplyBuilder().Output({"ok"}).End().Bytes()); }, srNotOK, "ok"},
    {"EmptyOutput", [] { return Reply(TReplyBuilder().Output({}).Statistic({"x"}).End().Bytes()); },
     srEmptyOutput, "No \"OK\""},
    {"MalformedStream", [] { return Reply(TReplyBuilder().Output({"OK"}).String("Bogus").End().Bytes()); },
     srTransport, "Malformed reply: Unknown part \"Bogus\""},
    {"NoReplyAtAll", [] { return Bytes({}); }, srTransport, "closed the connection without a reply"},
    {"ClosesInsideTheLength", [] { return Bytes({0, 0, 0}); }, srTransport, "inside the reply length (3 of 8"},
    {"ClosesInsideTheStream", [] { return Bytes(Announce(100, 10)); }, srTransport,
     "closed the connection after 10 of 100 reply bytes"},
    {"HugeLength", [] { return Bytes(Announce(std::uint64_t{1} << 62, 0)); }, srTransport,
     "announces 4611686018427387904 bytes, more than the limit of 2147483648"},
    {"NegativeLength", [] { return Bytes(Announce(~std::uint64_t{0}, 4)); }, srTransport, "more than the limit"},
    {"JustAboveTheLimit", [] { return Bytes(Announce(1001, 1001)); }, srTransport,
     "announces 1001 bytes, more than the limit of 1000", 1000},
    {"SilentServer", [] { return TFakeAnswer{{}, true}; }, srTransport, "Time-out after 300 ms waiting for the reply"},
    {"StallsInsideTheStream", [] { return TFakeAnswer{Announce(100, 10), true}; }, srTransport,
     "Time-out after 300 ms reading the reply"},
};

// The case names become parts of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(, ClientSendFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& iInfo) { return std::string(iInfo.param.Name); });

TEST(ClientSendLines, ServerWithoutReplyGivesNoBytes) {
  TFakeServer server([](const TFakeRequest&) { return TFakeAnswer{}; });
  const TConnection conn = Local(server);
  // Filled beforehand to show that the call empties the buffer and does not append to it.
  std::vector<std::uint8_t> reply{1, 2};
  std::string error;
  // At this level a server that closes without sending a byte is a success with an empty reply.
  // TCommand turns the same situation into a transport error, as the "NoReplyAtAll" case shows. No
  // lines at all still send the four-byte count, here zero.
  ASSERT_TRUE(conn.SendLines({}, reply, error)) << error;
  EXPECT_TRUE(reply.empty());
  EXPECT_THAT(server.Requests()[0].Raw, ElementsAre(0, 0, 0, 0));
}

TEST(ClientSendLines, LargeReplyArrivesWhole) {
  // Five mebibytes do not arrive in one read, so the client has to go on until the announced
  // length is complete.
  const std::string big(5 << 20, 'z');
  const TBytes stream = TReplyBuilder().Output({"OK", big}).End().Bytes();
  TFakeServer server([&](const TFakeRequest&) { return Reply(stream); });
  const TConnection conn = Local(server);
  std::vector<std::uint8_t> reply;
  std::string error;
  ASSERT_TRUE(conn.SendLines({"PING"}, reply, error)) << error;
  // The reply holds the stream alone; the eight length bytes in front of it are not handed over.
  EXPECT_EQ(reply, stream);
}

TEST(ClientSendLines, RawRequestBytesGoAsTheyStand) {
  TFakeServer server([](const TFakeRequest&) { return Reply(OkReply()); });
  const TConnection conn = Local(server);
  // Ends with a bare LF, which SendLines would not produce, so the comparison below shows that
  // SendBytes neither reformats nor completes a request.
  const TBytes request{0, 0, 0, 1, 'P', 'I', 'N', 'G', '\n'};
  std::vector<std::uint8_t> reply;
  std::string error;
  ASSERT_TRUE(conn.SendBytes(request, reply, error)) << error;
  EXPECT_EQ(reply, OkReply());
  EXPECT_EQ(server.Requests()[0].Raw, request);
}

TEST(ClientSendConnect, RefusedAndInvalidTargetsFailWithTheirReason) {
  // A port that was free a moment ago and has no listener now.
  int port;
  {
    boost::asio::io_context io;
    // Port 0 lets the system choose a free port. The inner block closes the acceptor at its end,
    // before the client tries to connect.
    boost::asio::ip::tcp::acceptor a(io, {boost::asio::ip::address_v4::loopback(), 0});
    port = a.local_endpoint().port();
  }
  TConnection conn;
  conn.Host = "127.0.0.1";
  conn.Port = port;
  conn.Timeout = 2s;
  TCommand cmd(conn);
  EXPECT_FALSE(cmd.Run("PING"));
  EXPECT_EQ(cmd.Result(), srTransport);
  EXPECT_THAT(cmd.Error(), HasSubstr("Cannot connect to 127.0.0.1:" + std::to_string(port)));

  // The same command sees each new port because it reads the connection when it runs. Valid ports
  // lie between 1 and 65535.
  for (int bad : {0, -1, 70000}) {
    conn.Port = bad;
    EXPECT_FALSE(cmd.Run("PING"));
    EXPECT_THAT(cmd.Error(), HasSubstr("Invalid server port"));
  }
  // The valid number goes back in first, so the following failures can come from the host alone.
  conn.Port = port;
  conn.Host = "  ";
  EXPECT_FALSE(cmd.Run("PING"));
  EXPECT_THAT(cmd.Error(), HasSubstr("No server host"));
  // The top-level name "invalid" is reserved and never resolves, so this does not depend on the
  // network.
  conn.Host = "no-such-host.invalid";
  EXPECT_FALSE(cmd.Run("PING"));
  EXPECT_THAT(cmd.Error(), HasSubstr("Cannot resolve \"no-such-host.invalid\""));
}

TEST(ClientSendConnect, IPv6Loopback) {
  TFakeServer server([](const TFakeRequest&) { return Reply(OkReply()); }, true);
  if (!server.Listening()) GTEST_SKIP() << "no IPv6 loopback here";
  TConnection conn;
  conn.Host = "::1";
  conn.Port = server.Port();
  conn.IPv6 = true;
  TCommand cmd(conn);
  ASSERT_TRUE(cmd.Run("PING")) << cmd.Error();

  // The flag decides which address family the host is read as; "::1" then fails as an address,
  // before any connection attempt.
  conn.IPv6 = false;  // an IPv6 address is no IPv4 host
  EXPECT_FALSE(cmd.Run("PING"));
  EXPECT_THAT(cmd.Error(), HasSubstr("as an IPv4 address"));
}

TEST(ClientCommand, SuccessOfAnEmptyOutputSaysSo) {
  TConnection conn;
  TCommand cmd(conn);
  // Asking for success has a side effect here: on an empty output it puts in a line of
  // explanation, which stays until Clear.
  EXPECT_FALSE(cmd.Success());
  EXPECT_THAT(cmd.Output(), ElementsAre("Output is empty."));
  cmd.Clear();
  EXPECT_THAT(cmd.Output(), IsEmpty());
}

}  // namespace
}  // namespace zelq::client
