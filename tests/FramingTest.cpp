// The TCP framing of requests, byte by byte, against a real server.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "E2E.h"
#include "zelq/core/CommandStream.h"

using namespace zelq;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes Frame(std::int32_t iCount, const std::string& iBody) {
  Bytes b{static_cast<std::uint8_t>(iCount >> 24), static_cast<std::uint8_t>(iCount >> 16),
          static_cast<std::uint8_t>(iCount >> 8), static_cast<std::uint8_t>(iCount)};
  b.insert(b.end(), iBody.begin(), iBody.end());
  return b;
}

class Framing : public ::testing::Test {
protected:
  static void SetUpTestSuite() { Server = new e2e::TServerProcess(); }
  static void TearDownTestSuite() {
    delete Server;
    Server = nullptr;
  }
  // The reply stream after its length, read back; empty parts when the server sent nothing.
  bool Send(const Bytes& iRequest, core::TReplyParts& oParts, bool& oAnswered) {
    auto c = Server->Connection();
    c.Timeout = std::chrono::milliseconds(1500);
    Bytes reply;
    std::string error;
    // A request the server is still waiting to complete gets no answer: the client gives up.
    oAnswered = c.SendBytes(iRequest, reply, error) && !reply.empty();
    if (!oAnswered) return true;
    return core::ReadReply(reply, oParts, error);
  }
  static e2e::TServerProcess* Server;
};

e2e::TServerProcess* Framing::Server = nullptr;

}  // namespace

TEST_F(Framing, PingTakesAboutATenthOfASecond) {
  core::TReplyParts parts;
  bool answered = false;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(Send(Frame(1, "PING\r\n"), parts, answered));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(answered);
  EXPECT_EQ(parts.Output, std::vector<std::string>{"OK"});
  EXPECT_GE(elapsed, std::chrono::milliseconds(95));
  ASSERT_EQ(parts.Statistic.size(), 1u);
  EXPECT_EQ(parts.Statistic[0].rfind("Server Milliseconds=", 0), 0u);
}

TEST_F(Framing, RequestsAnsweredAndNot) {
  struct TCase {
    const char* Name;
    Bytes Request;
    bool Answered;
    std::vector<std::string> Output;
  };
  const TCase cases[] = {
      {"LF alone ends a line", Frame(1, "PING\n"), true, {"OK"}},
      {"count 0", Frame(0, ""), false, {}},
      {"negative count", Frame(-3, "PING\r\n"), false, {}},
      {"only comments and blanks", Frame(3, "// a\r\n   \r\n  // b\r\n"), false, {}},
      {"a command with // later keeps it", Frame(1, "FOO // x\r\n"), true, {"Error: Unknown command.", "Command=FOO // x"}},
      {"invalid UTF-8 is read, not fatal", Frame(1, "\xFF\xFE\r\n"), true,
       {"Error: Unknown command.", "Command=\xEF\xBF\xBD\xEF\xBF\xBD"}},
      {"short count: lines past it are ignored", Frame(1, "PING\r\nFOO\r\n"), true, {"OK"}},
      {"truncated line closes without reply", Frame(1, "PIN"), false, {}},
      {"huge announced count, then close", Frame(0x7FFFFFFF, "PING\r\n"), false, {}},
      {"escapes in a line that is not TEXT", Frame(2, "FOO\r\nA=x<crlf>y\r\n"), true,
       {"Error: Unknown command.", "Command=FOO"}},
  };
  for (const auto& c : cases) {
    core::TReplyParts parts;
    bool answered = false;
    ASSERT_TRUE(Send(c.Request, parts, answered)) << c.Name;
    EXPECT_EQ(answered, c.Answered) << c.Name;
    EXPECT_EQ(parts.Output, c.Output) << c.Name;
  }
}

TEST_F(Framing, LineBreakEscapes) {
  // PING declares no parameter, so the wrong-parameter answer shows each line as the check saw it.
  struct TCase {
    const char* Line;
    const char* Parameter;
  };
  const TCase cases[] = {
      {"FOO=a<CRLF>b<newline>c", "Parameter=FOO=a\r\nb\r\nc"},
      {"TEXT=a<CRLF>b<NewLine>c", "Parameter=TEXT=a<CRLF>b<NewLine>c"},
      {"text=a<crlf>b", "Parameter=TEXT=a<crlf>b"},
  };
  for (const auto& c : cases) {
    core::TReplyParts parts;
    bool answered = false;
    ASSERT_TRUE(Send(Frame(2, std::string("PING\r\n") + c.Line + "\r\n"), parts, answered)) << c.Line;
    ASSERT_TRUE(answered) << c.Line;
    EXPECT_EQ(parts.Output, (std::vector<std::string>{"Error: Wrong parameter.", c.Parameter})) << c.Line;
  }
}

TEST_F(Framing, ServerKeepsServingAfterAbuse) {
  // Clients that stall or vanish mid-request hold nothing that others need.
  std::vector<std::thread> clients;
  for (int i = 0; i < 20; ++i)
    clients.emplace_back([] {
      auto c = Server->Connection();
      c.Timeout = std::chrono::milliseconds(200);
      Bytes reply;
      std::string error;
      c.SendBytes(Frame(5, "PING\r\nHALF"), reply, error);
    });
  for (auto& t : clients) t.join();
  std::vector<std::thread> pings;
  std::atomic<int> ok{0};
  for (int i = 0; i < 30; ++i)
    pings.emplace_back([&] {
      auto c = Server->Connection();
      client::TCommand p(c);
      if (p.Run("PING")) ++ok;
    });
  for (auto& t : pings) t.join();
  EXPECT_EQ(ok, 30);
  EXPECT_TRUE(Server->Running());
}

TEST(FramingLimits, AFloodOfEmptyLinesIsCutOffAtTheRequestLimit) {
  // Each line costs memory beyond its one byte; the limit counts that too, so the server
  // closes at once instead of storing millions of empty lines and waiting for more.
  e2e::TServerOptions options;
  options.ControlLines = {"MaxRequestSize=1"};
  e2e::TServerProcess server(options);
  auto c = server.Connection();
  c.Timeout = std::chrono::milliseconds(5000);
  Bytes request = Frame(0x7FFFFFFF, std::string(300000, '\n'));
  Bytes reply;
  std::string error;
  const auto start = std::chrono::steady_clock::now();
  c.SendBytes(request, reply, error);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3000));
  EXPECT_TRUE(reply.empty());
  client::TCommand ping(c);
  EXPECT_TRUE(ping.Run("PING")) << ping.Error();
}
