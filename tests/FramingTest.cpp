// The TCP framing of requests, byte by byte, against a real server.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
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

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A raw socket, for what the client library would not do: drip, vanish, hold a socket open.
struct TRawSocket {
  int Fd = -1;
  // A receive buffer given keeps the server's reply from flowing while nobody reads.
  explicit TRawSocket(int iPort, int iReceiveBuffer = 0) {
    Fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (iReceiveBuffer > 0) ::setsockopt(Fd, SOL_SOCKET, SO_RCVBUF, &iReceiveBuffer, sizeof iReceiveBuffer);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(iPort));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(Fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(Fd);
      Fd = -1;
    }
  }
  ~TRawSocket() {
    if (Fd >= 0) ::close(Fd);
  }
  TRawSocket(const TRawSocket&) = delete;
  TRawSocket& operator=(const TRawSocket&) = delete;
  bool Write(const Bytes& iBytes) const {
    std::size_t done = 0;
    while (done < iBytes.size()) {
      const ssize_t n = ::send(Fd, iBytes.data() + done, iBytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }
  // Everything until the server closes, or false when it has not closed within iWait.
  bool ReadToEnd(milliseconds iWait, Bytes& oBytes) const {
    const auto until = Clock::now() + iWait;
    std::uint8_t buffer[65536];
    for (;;) {
      const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p{Fd, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      const ssize_t n = ::recv(Fd, buffer, sizeof buffer, 0);
      if (n <= 0) return true;
      oBytes.insert(oBytes.end(), buffer, buffer + n);
    }
  }
};

Bytes Request(const std::vector<std::string>& iLines) {
  std::string body;
  for (const auto& l : iLines) body += l + "\r\n";
  return Frame(static_cast<std::int32_t>(iLines.size()), body);
}

// The output lines of a whole reply read from a raw socket; empty when there was none.
std::vector<std::string> Output(const Bytes& iReply) {
  if (iReply.size() < 8) return {};
  core::TReplyParts parts;
  std::string error;
  if (!core::ReadReply(Bytes(iReply.begin() + 8, iReply.end()), parts, error)) return {};
  return parts.Output;
}

int ServerThreads(int iPid) {
  std::ifstream status("/proc/" + std::to_string(iPid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Threads:", 0) == 0) return std::atoi(line.c_str() + 8);
  return -1;
}

void RaiseOwnDescriptorLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
}

// I/O threads of one listener: one a core, from 2 to 16.
int IOThreads() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 16u)); }

}  // namespace

TEST(RequestRoad, AFloodOfPingHoldsNoThreadAndOrdinaryRequestsStayQuick) {
  // PING's pause is a timer: a thousand of them at once hold neither I/O threads nor workers.
  // The bound of two workers also shows that work beyond the threads queues instead of
  // asking for threads the system may refuse.
  RaiseOwnDescriptorLimit();
  e2e::TServerOptions options;
  options.ControlLines = {"MaxThreads=2"};
  options.Databases = {"Demo"};
  e2e::TServerProcess server(options);
  const int bound = IOThreads() + 2 + 8;  // I/O threads, workers, main and helpers
  std::atomic<bool> stop{false};
  std::atomic<int> pings{0};
  std::atomic<int> threads{0};
  std::thread flood([&] {
    while (!stop) {
      std::vector<std::unique_ptr<TRawSocket>> sockets;
      for (int i = 0; i < 1000; ++i) {
        auto s = std::make_unique<TRawSocket>(server.Port());
        if (s->Fd >= 0 && s->Write(Frame(1, "PING\r\n"))) sockets.push_back(std::move(s));
      }
      threads = std::max(threads.load(), ServerThreads(server.Pid()));
      for (auto& s : sockets) {
        Bytes reply;
        if (s->ReadToEnd(milliseconds(10000), reply) && Output(reply) == std::vector<std::string>{"OK"}) ++pings;
      }
    }
  });
  std::this_thread::sleep_for(milliseconds(300));
  std::vector<Clock::duration> took;
  for (int i = 0; i < 30; ++i) {
    std::this_thread::sleep_for(milliseconds(30));
    auto c = server.Connection();
    const auto start = Clock::now();
    client::TCommand test(c);
    test.Add("TEST").Add("DO=1");
    test.Run();
    took.push_back(Clock::now() - start);
    EXPECT_EQ(test.Output(), (std::vector<std::string>{"Error: No UID."}));
    threads = std::max(threads.load(), ServerThreads(server.Pid()));
  }
  // Work that may wait goes to the two workers and is answered too.
  client::TConnection session = server.Connection();
  std::string error;
  EXPECT_TRUE(server.Connect(session, "Sys", e2e::kSysPassword, "Demo", &error)) << error;
  stop = true;
  flood.join();
  std::sort(took.begin(), took.end());
  EXPECT_LT(took[took.size() / 2], milliseconds(50)) << "a request beside the flood waits for the PINGs";
  EXPECT_GE(pings.load(), 1000);
  EXPECT_GT(threads.load(), 0);
  EXPECT_LE(threads.load(), bound);
  EXPECT_TRUE(server.Running());
}

TEST(RequestRoad, ServerWideCapsAndTheRequestDeadline) {
  e2e::TServerOptions options;
  options.ControlLines = {"MaxConnections=20", "ReadTimeout=2", "MaxBufferedRequests=1"};
  e2e::TServerProcess server(options);
  {
    // Past the connection cap a new connection is closed at once, unanswered.
    std::vector<std::unique_ptr<TRawSocket>> held;
    for (int i = 0; i < 20; ++i) held.push_back(std::make_unique<TRawSocket>(server.Port()));
    std::this_thread::sleep_for(milliseconds(300));
    TRawSocket extra(server.Port());
    ASSERT_TRUE(extra.Write(Frame(1, "PING\r\n")));
    Bytes reply;
    EXPECT_TRUE(extra.ReadToEnd(milliseconds(1500), reply)) << "the connection past the cap stays open";
    EXPECT_TRUE(reply.empty());
  }
  std::this_thread::sleep_for(milliseconds(300));
  {
    // Requests being read hold at most the server-wide cap together.
    TRawSocket big(server.Port());
    (void)big.Write(Frame(2, "PING\r\nA=" + std::string(2 << 20, 'x')));  // cut off midway
    Bytes reply;
    EXPECT_TRUE(big.ReadToEnd(milliseconds(1500), reply)) << "a request past the buffered cap is kept";
    EXPECT_TRUE(reply.empty());
  }
  {
    // The read time-out is a deadline for the whole request: dripping a byte every 300 ms,
    // far within the time-out, does not keep the socket past it.
    TRawSocket drip(server.Port());
    ASSERT_TRUE(drip.Write(Frame(2, "PING\r\nA=")));
    const auto start = Clock::now();
    std::atomic<bool> done{false};
    std::thread dripper([&] {
      while (!done && Clock::now() - start < std::chrono::seconds(8)) {
        drip.Write(Bytes{'x'});
        std::this_thread::sleep_for(milliseconds(300));
      }
    });
    Bytes reply;
    const bool closed = drip.ReadToEnd(milliseconds(6000), reply);
    const auto after = Clock::now() - start;
    done = true;
    dripper.join();
    EXPECT_TRUE(closed) << "the dripping client kept its socket";
    EXPECT_LT(after, milliseconds(4500));
    EXPECT_GE(after, milliseconds(1500));
  }
  // After all of it the server serves as before.
  TRawSocket ping(server.Port());
  ASSERT_TRUE(ping.Write(Frame(1, "PING\r\n")));
  Bytes reply;
  ASSERT_TRUE(ping.ReadToEnd(milliseconds(5000), reply));
  EXPECT_EQ(Output(reply), std::vector<std::string>{"OK"});
}

TEST(RequestRoad, TheHTTPDeadlineCoversTheWholeRequest) {
  e2e::TServerOptions options;
  options.ControlLines = {"ReadTimeout=2", "JSONEnabled=True", "JSONPort=0", "JSONIP=IPv4:127.0.0.1"};
  e2e::TServerProcess server(options);
  const std::string console = server.Console();
  const auto at = console.find("HTTP listening on ");
  ASSERT_NE(at, std::string::npos) << console;
  const int port = std::atoi(console.c_str() + console.find(" port ", at) + 6);
  const auto bytes = [](const std::string& iText) { return Bytes(iText.begin(), iText.end()); };
  {
    TRawSocket drip(port);
    ASSERT_TRUE(drip.Write(bytes("GET /?PING HTTP/1.1\r\nHost: x\r\nX-Slow: ")));
    const auto start = Clock::now();
    std::atomic<bool> done{false};
    std::thread dripper([&] {
      while (!done && Clock::now() - start < std::chrono::seconds(8)) {
        drip.Write(Bytes{'a'});
        std::this_thread::sleep_for(milliseconds(300));
      }
    });
    Bytes reply;
    const bool closed = drip.ReadToEnd(milliseconds(6000), reply);
    const auto after = Clock::now() - start;
    done = true;
    dripper.join();
    EXPECT_TRUE(closed) << "the dripping client kept its socket";
    EXPECT_LT(after, milliseconds(4500));
  }
  TRawSocket ping(port);
  ASSERT_TRUE(ping.Write(bytes("GET /?PING HTTP/1.1\r\nHost: x\r\n\r\n")));
  Bytes reply;
  ASSERT_TRUE(ping.ReadToEnd(milliseconds(5000), reply));
  EXPECT_EQ(std::string(reply.begin(), reply.end()).rfind("HTTP/1.1 200", 0), 0u);
}

TEST(RequestRoad, ALostReplyEndsItsSession) {
  // A client that never reads its reply: the write runs into the deadline and fails, and the
  // session it used is ended, for its client cannot know whether it still holds it.
  e2e::TServerOptions options;
  options.Databases = {"Demo"};
  options.ControlLines = {"ReadTimeout=2"};
  e2e::TServerProcess server(options);
  std::ofstream(server.DatabaseFolder("Demo") / "Files" / "big.txt", std::ios::binary) << std::string(16 << 20, 'x');
  client::TConnection session = server.Connection();
  std::string error;
  ASSERT_TRUE(server.Connect(session, "Sys", e2e::kSysPassword, "Demo", &error)) << error;
  TRawSocket reader(server.Port(), 4096);
  ASSERT_TRUE(reader.Write(Request({"GET FILE", "FILE=big.txt", "UID=" + session.UID})));
  // The reply is made first (long for a big file under a busy machine), then its write gets
  // the deadline.
  std::vector<std::string> output;
  const auto until = Clock::now() + std::chrono::seconds(30);
  while (Clock::now() < until && output != std::vector<std::string>{"Error: Not connected."}) {
    std::this_thread::sleep_for(milliseconds(500));
    client::TCommand alive(session, true);
    alive.Add("ALIVE");
    alive.Run();
    output = alive.Output();
  }
  EXPECT_EQ(output, std::vector<std::string>{"Error: Not connected."});
}

TEST(RequestRoad, RequestsInPiecesAndRepliesLargerThanTheSocketTakes) {
  // Most requests are there whole when their connection is taken and are answered at once;
  // these are not, or their reply does not fit the socket, and must come out the same.
  e2e::TServerProcess server;
  const std::string big(3 << 20, 'x');
  struct TCase {
    const char* Name;
    Bytes Request;
    std::vector<std::size_t> Cuts;  // where the request is split, with a pause between
    int ReceiveBuffer;              // small: the reply waits for the client to read
    std::string Command;            // as the unknown-command answer shows it
  };
  const Bytes foo = Frame(2, "FOO\r\nA=1\r\n");
  std::vector<std::size_t> everyByte;
  for (std::size_t i = 1; i < foo.size(); ++i) everyByte.push_back(i);
  const TCase cases[] = {
      {"whole", foo, {}, 0, "FOO"},
      {"the count in two", foo, {2}, 0, "FOO"},
      {"the count, then the lines", foo, {4}, 0, "FOO"},
      {"a line in pieces", foo, {6, 9}, 0, "FOO"},
      {"every byte alone", foo, everyByte, 0, "FOO"},
      {"a reply of megabytes read late", Frame(1, "FOO " + big + "\r\n"), {}, 4096, "FOO " + big},
  };
  for (const auto& c : cases) {
    TRawSocket s(server.Port(), c.ReceiveBuffer);
    std::size_t from = 0;
    for (std::size_t cut : c.Cuts) {
      ASSERT_TRUE(s.Write(Bytes(c.Request.begin() + static_cast<std::ptrdiff_t>(from),
                                c.Request.begin() + static_cast<std::ptrdiff_t>(cut))))
          << c.Name;
      from = cut;
      std::this_thread::sleep_for(milliseconds(c.Cuts.size() > 3 ? 5 : 60));
    }
    ASSERT_TRUE(s.Write(Bytes(c.Request.begin() + static_cast<std::ptrdiff_t>(from), c.Request.end()))) << c.Name;
    if (c.ReceiveBuffer > 0) std::this_thread::sleep_for(milliseconds(300));
    Bytes reply;
    ASSERT_TRUE(s.ReadToEnd(milliseconds(20000), reply)) << c.Name;
    EXPECT_EQ(Output(reply), (std::vector<std::string>{"Error: Unknown command.", "Command=" + c.Command})) << c.Name;
  }
}

// A request of megabytes and tens of thousands of lines, in no key order, read through the
// growing buffer and stored in parts on several threads: every record arrives as it was sent.
TEST(RequestRoad, ARequestOfMegabytesOfRecordsStoresEveryLine) {
  e2e::TServerOptions options;
  options.Databases = {"Big"};
  e2e::TServerProcess server(options);
  client::TConnection connection = server.Connection();
  std::string error;
  ASSERT_TRUE(server.Connect(connection, "SYS", e2e::kSysPassword, "Big", &error)) << error;
  auto run = [&](std::vector<std::string> iLines) {
    client::TCommand c(connection, true);
    EXPECT_TRUE(c.Run(std::move(iLines))) << c.Error();
    return c;
  };
  constexpr int kSide = 200;
  run({"CREATE DIMENSIONS", "DIMENSION=A,B"});
  for (const char* d : {"A", "B"}) {
    std::string items = "ITEM=";
    for (int i = 0; i < kSide; ++i) items += (i ? "," : "") + std::string(d) + std::to_string(i);
    run({"CREATE ITEMS", std::string("DIMENSION=") + d, items});
  }
  run({"CREATE TABLE", "TABLE=T", "DIMENSION=A,B", "DOUBLE=V"});
  std::vector<int> order(kSide * kSide);
  for (int i = 0; i < kSide * kSide; ++i) order[static_cast<std::size_t>(i)] = (i * 7919) % (kSide * kSide);
  std::vector<std::string> request{"SET RECORDS", "TABLE=T"};
  for (int k : order)
    request.push_back("RECORD=I.[A].[A" + std::to_string(k / kSide) + "],I.[B].[B" + std::to_string(k % kSide) +
                      "],V.[V].[" + std::to_string(k) + ".5]");
  client::TCommand set = run(std::move(request));
  EXPECT_NE(std::find(set.Statistic().begin(), set.Statistic().end(), "New=40000"), set.Statistic().end());
  client::TCommand show = run({"SHOW RECORDS", "TABLE=T"});
  ASSERT_EQ(show.Table().RecordCount(), kSide * kSide);
  for (int r = 0; r < kSide * kSide; ++r) {
    ASSERT_EQ(show.Table().Value(r, "A").AsString(), "A" + std::to_string(r / kSide)) << r;
    ASSERT_EQ(show.Table().Value(r, "B").AsString(), "B" + std::to_string(r % kSide)) << r;
    ASSERT_EQ(show.Table().Value(r, "V").AsDouble(), r + 0.5) << r;
  }
}

TEST(RequestRoad, TheLineLimitLeavesOutTheCROfCRLF) {
  // A line of exactly the limit is one line, whether it ends in LF or in CR LF; one byte more
  // is refused either way.
  e2e::TServerProcess server;
  const std::size_t limit = 64ull << 20;
  const std::string prefix = "DO=";
  struct TCase {
    std::size_t Text;
    const char* Ending;
    bool Answered;
  } cases[] = {{limit, "\r\n", true}, {limit, "\n", true}, {limit + 1, "\r\n", false}};
  for (const auto& c : cases) {
    std::string body = "TEST\r\n" + prefix + std::string(c.Text - prefix.size(), 'x') + c.Ending;
    TRawSocket s(server.Port());
    s.Write(Frame(2, body));
    body.clear();
    body.shrink_to_fit();
    Bytes reply;
    ASSERT_TRUE(s.ReadToEnd(milliseconds(60000), reply)) << c.Text << c.Ending;
    if (c.Answered)
      EXPECT_EQ(Output(reply), std::vector<std::string>{"Error: No UID."}) << c.Text;
    else
      EXPECT_TRUE(reply.empty()) << c.Text;
  }
}

TEST(RequestRoad, RefusedLogOnsWaitLongerPerUserAndAddress) {
  e2e::TServerOptions options;
  options.Databases = {"Demo"};
  e2e::TServerProcess server(options);
  // The time a log-on takes, and its output.
  const auto logon = [&](const std::string& iUser, const std::string& iPassword, std::string& oOutput) {
    client::TConnection c = server.Connection();
    c.Timeout = std::chrono::milliseconds(60000);
    const auto start = Clock::now();
    oOutput.clear();
    server.Connect(c, iUser, iPassword, "Demo", &oOutput);
    return Clock::now() - start;
  };
  const std::string refused = "Error: User or password wrong.";
  // Five failures from many connections at once cost the first pause each.
  std::vector<std::thread> first;
  std::atomic<int> quick{0};
  for (int i = 0; i < 5; ++i)
    first.emplace_back([&] {
      std::string output;
      const auto took = logon("GHOST", "guess", output);
      if (took >= milliseconds(450) && took < milliseconds(950) && output.find(refused) != std::string::npos) ++quick;
    });
  for (auto& t : first) t.join();
  EXPECT_EQ(quick.load(), 5);
  std::string output;
  // The sixth from this address waits twice as long, for a known user with a wrong password
  // as for the unknown one; the answer is the same.
  auto took = logon("Sys", "guess", output);
  EXPECT_GE(took, milliseconds(950));
  EXPECT_NE(output.find(refused), std::string::npos) << output;
  // A success resets the address and Sys; the unknown name keeps its own count.
  took = logon("Sys", e2e::kSysPassword, output);
  EXPECT_LT(took, milliseconds(450)) << output;
  took = logon("GHOST", "guess", output);
  EXPECT_GE(took, milliseconds(950));
  EXPECT_NE(output.find(refused), std::string::npos) << output;
  took = logon("Sys", "guess", output);
  EXPECT_GE(took, milliseconds(450));
  EXPECT_LT(took, milliseconds(950));
}
