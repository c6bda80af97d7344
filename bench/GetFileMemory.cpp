// The server's memory for a large GET FILE over TCP and HTTP: for each file and protocol a
// fresh server is started, logged on to, asked for the file once, and its peak resident size
// (VmHWM) read before and after the request. The table gives the growth against the size of
// the reply that was sent: a reply must cost the server a small constant factor of its size.
// A second server binary (an older build, say) is measured in the same run with --before.
//
//   build/release/bench/zelq_bench_getfile_memory [--mib 64] [--before PATH] [--limit-gib 16]
//
// Every server runs under an address-space limit, so that a server that would take more
// than the machine has fails its request instead (shown as "limit").
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <boost/json.hpp>

#include "zelq/client/Client.h"

namespace fs = std::filesystem;

namespace {

int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(s);
  return ntohs(a.sin_port);
}

std::string ReadText(const fs::path& iPath) {
  std::ifstream in(iPath, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A server process on a temporary folder with one database "Demo" holding the file.
class TServer {
public:
  TServer(const std::string& iBinary, const fs::path& iFile, std::uint64_t iLimitBytes) {
    FFolder = fs::temp_directory_path() /
              ("zelq-getfile-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    const fs::path demo = FFolder / "Demo";
    fs::create_directories(demo / "Files");
    std::ofstream(demo / "Control.txt", std::ios::binary) << "Database=Demo\r\nOffsetMonth=1\r\nVersion=11\r\n";
    fs::create_hard_link(iFile, demo / "Files" / "big.txt");
    Port = FreePort();
    JSONPort = FreePort();
    const fs::path control = FFolder / "Control.txt";
    std::ofstream(control, std::ios::binary)
        << "TCPPort=" << Port << "\r\nTCPIP=IPv4:127.0.0.1\r\nJSONEnabled=True\r\nJSONPort=" << JSONPort
        << "\r\nJSONIP=IPv4:127.0.0.1\r\nDirectory=" << demo.string() << "\r\n";
    fs::permissions(control, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path console = FFolder / "console.txt";
    FPid = ::fork();
    if (FPid == 0) {
      const int fd = ::open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      rlimit limit{iLimitBytes, iLimitBytes};
      ::setrlimit(RLIMIT_AS, &limit);
      ::setenv("XDG_DATA_HOME", (FFolder / "data").c_str(), 1);
      ::setenv("HOME", FFolder.c_str(), 1);
      std::string a0 = iBinary, a1 = "/PROCESS", a2 = "/CONTROLFILE=" + control.string();
      char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};
      ::execv(argv[0], argv);
      ::_exit(127);
    }
    for (int i = 0; i < 1500 && ReadText(console).find("Listening on ") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ~TServer() {
    ::kill(FPid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200 && ::waitpid(FPid, &status, WNOHANG) != FPid; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(FPid, SIGKILL);
    ::waitpid(FPid, &status, 0);
    std::error_code ec;
    fs::remove_all(FFolder, ec);
  }
  // The peak resident size so far, in MiB.
  double PeakMiB() const {
    std::ifstream status("/proc/" + std::to_string(FPid) + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
  }
  int Port = 0, JSONPort = 0;

private:
  fs::path FFolder;
  pid_t FPid = -1;
};

// One HTTP request; the reply's size, its first bytes in oStart (all of them if iKeep).
std::uint64_t HttpPost(int iPort, const std::string& iBody, std::string& oStart, bool iKeep = false) {
  const std::string& body = iBody;
  const std::string request = "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(iPort));
  if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return 0;
  ::send(s, request.data(), request.size(), MSG_NOSIGNAL);
  std::uint64_t total = 0;
  std::vector<char> buffer(1 << 20);
  oStart.clear();
  for (ssize_t n; (n = ::recv(s, buffer.data(), buffer.size(), 0)) > 0;) {
    // The bytes of a large reply are dropped as they come.
    if (iKeep || oStart.size() < 300) oStart.append(buffer.data(), static_cast<std::size_t>(n));
    total += static_cast<std::uint64_t>(n);
  }
  ::close(s);
  return total;
}

struct TResult {
  double Idle = 0, Peak = 0, ReplyMiB = 0;
  bool Failed = false;
};

TResult Measure(const std::string& iBinary, const fs::path& iFile, bool iHTTP, std::uint64_t iLimit) {
  TServer server(iBinary, iFile, iLimit);
  zelq::client::TConnection c;
  c.Host = "127.0.0.1";
  c.Port = server.Port;
  c.MaxReplySize = 16ull << 30;
  zelq::client::TCommand logon(c);
  logon.Add("CONNECT").Add("USER=SYS").Add("PASSWORD=mork").Add("DATABASE=Demo");
  TResult r;
  if (!logon.Run()) {
    std::fprintf(stderr, "log-on failed: %s\n", logon.Error().c_str());
    r.Failed = true;
    return r;
  }
  r.Idle = server.PeakMiB();
  if (iHTTP) {
    // A session belongs to the listener it was opened on: log on over HTTP too.
    std::string reply;
    HttpPost(server.JSONPort, "CONNECT\r\nUSER=SYS\r\nPASSWORD=mork\r\nDATABASE=Demo\r\n", reply, true);
    const auto json = boost::json::parse(reply.substr(reply.find("\r\n\r\n") + 4));
    const auto& names = json.at("Fields").at(0).at("Names").as_array();
    std::string uid;
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i].as_string() == "UID") uid = json.at("Data").at(0).at("Record").at(i).as_string().c_str();
    r.Idle = server.PeakMiB();
    const std::uint64_t bytes = HttpPost(server.JSONPort, "GET FILE\r\nFILE=big.txt\r\nUID=" + uid + "\r\n", reply);
    r.ReplyMiB = static_cast<double>(bytes) / (1 << 20);
    r.Failed = bytes < 1000;
    if (r.Failed) std::fprintf(stderr, "HTTP reply: %s\n", reply.c_str());
  } else {
    std::vector<std::uint8_t> reply;
    std::string error;
    r.Failed = !c.SendLines({"GET FILE", "FILE=big.txt", "UID=" + c.UID}, reply, error) || reply.size() < 1000;
    r.ReplyMiB = static_cast<double>(reply.size()) / (1 << 20);
  }
  r.Peak = server.PeakMiB();
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  int mib = 64;
  double limitGiB = 16;
  std::string after = ZELQ_SERVER_PATH, before;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--mib") mib = std::atoi(argv[i + 1]);
    if (a == "--before") before = argv[i + 1];
    if (a == "--after") after = argv[i + 1];
    if (a == "--limit-gib") limitGiB = std::atof(argv[i + 1]);
  }
  const auto limit = static_cast<std::uint64_t>(limitGiB * (1ull << 30));
  const fs::path folder = fs::temp_directory_path() / ("zelq-getfile-data-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::size_t size = static_cast<std::size_t>(mib) << 20;
  {
    // Line feeds only (the worst case: a record per byte), and text of 63-byte lines.
    std::ofstream(folder / "lf.txt", std::ios::binary) << std::string(size, '\n');
    std::string lines;
    lines.reserve(size);
    while (lines.size() + 64 <= size) lines += std::string(63, 'x') + "\n";
    std::ofstream(folder / "text.txt", std::ios::binary) << lines;
  }
  std::printf("| server | file (%d MiB) | protocol | reply MiB | idle MiB | peak MiB | growth / reply |\n", mib);
  std::printf("|---|---|---|---|---|---|---|\n");
  std::vector<std::pair<std::string, std::string>> servers;
  if (!before.empty()) servers.emplace_back("before", before);
  servers.emplace_back("after", after);
  for (const auto& [label, binary] : servers)
    for (const char* file : {"lf.txt", "text.txt"})
      for (const bool http : {false, true}) {
        const TResult r = Measure(binary, folder / file, http, limit);
        if (r.Failed)
          std::printf("| %s | %s | %s | - | %.0f | %.0f (limit %.0f GiB) | - |\n", label.c_str(), file,
                      http ? "HTTP" : "TCP", r.Idle, r.Peak, limitGiB);
        else
          std::printf("| %s | %s | %s | %.0f | %.0f | %.0f | %.2f |\n", label.c_str(), file, http ? "HTTP" : "TCP",
                      r.ReplyMiB, r.Idle, r.Peak, (r.Peak - r.Idle) / r.ReplyMiB);
        std::fflush(stdout);
      }
  std::error_code ec;
  fs::remove_all(folder, ec);
  return 0;
}
