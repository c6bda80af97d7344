// The TCP listener of an in-process server under many clients at once: every I/O thread takes
// connections from the same listening socket, and a request is answered on the thread that
// took it, whether it came whole or in pieces.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "zelq/core/CommandStream.h"
#include "zelq/runtime/MainServer.h"

namespace zelq::runtime {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Frame(const std::string& iLine) {
  Bytes b{0, 0, 0, 1};
  b.insert(b.end(), iLine.begin(), iLine.end());
  b.push_back('\r');
  b.push_back('\n');
  return b;
}

// Sends the request, split at iCut (none when 0), and returns the output lines of the reply;
// empty when there was none.
std::vector<std::string> Ask(int iPort, const Bytes& iRequest, std::size_t iCut) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(iPort));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::vector<std::string> output;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    const std::size_t first = iCut > 0 ? iCut : iRequest.size();
    bool sent = ::send(fd, iRequest.data(), first, MSG_NOSIGNAL) == static_cast<ssize_t>(first);
    if (sent && first < iRequest.size()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      sent = ::send(fd, iRequest.data() + first, iRequest.size() - first, MSG_NOSIGNAL) ==
             static_cast<ssize_t>(iRequest.size() - first);
    }
    Bytes reply;
    std::uint8_t buffer[4096];
    for (ssize_t n; sent && (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
      reply.insert(reply.end(), buffer, buffer + n);
    core::TReplyParts parts;
    std::string error;
    if (reply.size() > 8 && core::ReadReply(Bytes(reply.begin() + 8, reply.end()), parts, error)) output = parts.Output;
  }
  ::close(fd);
  return output;
}

TEST(TCPServerLoad, ManyClientsAtOnceAreEachAnsweredWholeOrInPieces) {
  TMainServer server;
  server.ApplyControlText("TCPPort=0\nTCPIP=IPv4:127.0.0.1\nPassword=x\n");
  std::vector<std::string> log;
  server.Start(log);
  ASSERT_TRUE(server.TCPServer().Active());
  ASSERT_EQ(server.TCPServer().Bindings().size(), 1u);
  const int port = server.TCPServer().Bindings()[0].Port;

  struct TCase {
    const char* Name;
    std::size_t Cut;
  };
  // Whole: read and answered at once; cut in the count or in the line: the rest is waited for.
  const TCase cases[] = {{"whole", 0}, {"the count in two", 2}, {"the line in two", 7}};
  std::atomic<int> wrong{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < 16; ++c)
    clients.emplace_back([&, c] {
      for (int i = 0; i < 40; ++i) {
        const TCase& kase = cases[(c + i) % 3];
        const std::string word = "FOO" + std::to_string(c * 100 + i);
        const auto output = Ask(port, Frame(word), kase.Cut);
        if (output != std::vector<std::string>{"Error: Unknown command.", "Command=" + word}) {
          ++wrong;
          ADD_FAILURE() << kase.Name << ": " << (output.empty() ? "no reply" : output[0]);
        }
      }
    });
  for (auto& t : clients) t.join();
  EXPECT_EQ(wrong, 0);

  std::vector<std::string> stop;
  server.Stop(stop);
  EXPECT_FALSE(server.TCPServer().Active());
}

}  // namespace
}  // namespace zelq::runtime
