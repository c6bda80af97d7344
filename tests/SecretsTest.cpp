// Secrets on the wire: passwords and session ids sent twice, where no parameter takes them,
// or as the first line, over TCP and HTTP. The replies name them without their values, and
// no log file of the server holds a value.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "E2E.h"

using namespace zelq;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

// One HTTP exchange on a fresh connection; the whole answer, headers included.
std::string HttpExchange(int iPort, const std::string& iRequest) {
  // The port may not be listening yet, so a refused connection is tried again with a new socket:
  // 250 attempts, 20 ms apart, make about 5 seconds.
  for (int attempt = 0; attempt < 250; ++attempt) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(iPort));
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(s);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    // Limits each single recv to 10 seconds, not the whole exchange. When it runs out, recv
    // returns -1 and what has arrived so far is the answer.
    timeval timeout{10, 0};
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::size_t sent = 0;
    while (sent < iRequest.size()) {
      // send may take only part of the request, hence the loop. MSG_NOSIGNAL turns a connection
      // closed by the server into an error return; without it SIGPIPE would end the test process.
      const ssize_t n = ::send(s, iRequest.data() + sent, iRequest.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    std::string answer;
    char buffer[4096];
    // Reads until the server closes the connection, which is why the requests carry "Connection:
    // close". On a connection kept open, this would wait for the timeout.
    for (ssize_t n; (n = ::recv(s, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
    ::close(s);
    return answer;
  }
  // No connection was made in any attempt; the callers' searches in the empty answer then fail.
  return {};
}

std::string Post(int iPort, const std::string& iBody) {
  return HttpExchange(iPort, "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\nContent-Length: " +
                                 std::to_string(iBody.size()) + "\r\nConnection: close\r\n\r\n" + iBody);
}

// The order of the files is unspecified, so the result is fit for searching only. A folder that
// does not exist throws.
std::string ReadAll(const fs::path& iFolder) {
  std::string all;
  for (const auto& entry : fs::recursive_directory_iterator(iFolder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    all += text.str();
  }
  return all;
}

}  // namespace

// Each made-up value starts with "hush", so a single search covers them all, and the letter after
// it (hushA to hushK) tells which request let it through.
TEST(Secrets, NeverEchoedNorLogged) {
  const int jsonPort = e2e::TServerProcess::FreePort();
  e2e::TServerOptions options;
  options.Databases = {"Demo"};
  // The process id keeps test runs that go on at the same time out of each other's logs.
  const fs::path logs = fs::temp_directory_path() / ("zelq-secrets-" + std::to_string(::getpid()));
  fs::create_directories(logs);
  // The log switches are on because finding no value in the logs means little unless the requests
  // were logged.
  options.ControlLines = {"JSONEnabled=True",
                          "JSONPort=" + std::to_string(jsonPort),
                          "JSONIP=IPv4:127.0.0.1",
                          "LogDirectory=" + logs.string(),
                          "LogConnect=True",
                          "LogFile=True",
                          "LogRead=True",
                          "LogSystem=True",
                          "LogWrite=True"};
  e2e::TServerProcess server(options);
  client::TConnection connection = server.Connection();

  // Over TCP, without a session and with one.
  struct TCase {
    Lines Input;
    bool NeedUID;
    Lines Output;
  };
  // The outputs are compared whole, so an extra line would fail too. In the third case the first
  // line is taken as the command, and only the part before "=" may come back. "UID=<session>" is a
  // placeholder, replaced below by the real id, which is known only after the log-on; that case
  // brings its own UID lines and so does not ask the client for one.
  const TCase cases[] = {
      {{"CONNECT", "USER=SYS", "PASSWORD=mork", "PASSWORD=hushA", "DATABASE=Demo"}, false,
       {"Error: Not unique.", "Parameter=PASSWORD"}},
      {{"PING", "password=hushB"}, false, {"Error: Wrong parameter.", "Parameter=PASSWORD"}},
      {{"PASSWORD=hushC", "PING"}, false, {"Error: Unknown command.", "Command=PASSWORD"}},
      {{"EDIT PASSWORD", "OLD=mork", "NEW=hushD", "NEW=hushE"}, true, {"Error: Not unique.", "Parameter=NEW"}},
      {{"SHOW COMMANDS", "OLD=hushF"}, true, {"Error: Wrong parameter.", "Parameter=OLD"}},
      {{"SHOW COMMANDS", "UID=<session>", "UID=hushG"}, false, {"Error: Not unique.", "Parameter=UID"}},
  };
  std::string error;
  ASSERT_TRUE(server.Connect(connection, "SYS", e2e::kSysPassword, "Demo", &error)) << error;
  // The session id itself is a secret too.
  const std::string session = connection.UID;
  std::string replies;
  for (const auto& c : cases) {
    client::TCommand command(connection, c.NeedUID);
    for (const auto& l : c.Input) command.Add(l == "UID=<session>" ? "UID=" + session : l);
    EXPECT_FALSE(command.Run()) << c.Input[0];
    EXPECT_EQ(command.Output(), c.Output) << c.Input[0];
    for (const auto& l : command.Output()) replies += l + "\n";
  }

  // Over HTTP: the same refusals in the text reply.
  const std::string twice = Post(jsonPort, "CONNECT\r\nUSER=SYS\r\nPASSWORD=mork\r\nPASSWORD=hushH\r\nDATABASE=Demo\r\n");
  // The closing quote is part of the search: it must follow the name directly, so a reply with
  // "=value" after it does not match.
  EXPECT_NE(twice.find("\"Parameter=PASSWORD\""), std::string::npos) << twice;
  const std::string query = HttpExchange(jsonPort, "GET /?PING&PASSWORD=hushI HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_NE(query.find("\"Parameter=PASSWORD\""), std::string::npos) << query;
  // Here the UID line comes first, yet the refusal must name NEW as the command, so the UID is not
  // taken for one.
  const std::string first = Post(jsonPort, "UID=hushJ\r\nNEW=hushK\r\n");
  EXPECT_NE(first.find("\"Command=NEW\""), std::string::npos) << first;
  replies += twice + query + first;

  // Stopped before the logs are read, so that nothing is written to them any more and the console
  // text is complete.
  EXPECT_EQ(server.Stop(), 0);
  const std::string logged = ReadAll(logs) + ReadAll(server.Folder()) + server.Console();
  EXPECT_NE(logged.find("Parameter=PASSWORD"), std::string::npos);  // the records were written
  EXPECT_EQ(replies.find("hush"), std::string::npos) << replies;
  EXPECT_EQ(logged.find("hush"), std::string::npos) << logged;
  EXPECT_EQ(replies.find(session), std::string::npos);
  EXPECT_EQ(logged.find(session), std::string::npos);
  // With an error code, remove_all does not throw, so a failed clean-up does not fail the test.
  std::error_code ec;
  fs::remove_all(logs, ec);
}
