/*
 * Runs a real server as a child process in its own temporary folder, so that tests talk to it over
 * TCP. The constructor writes the control file and any databases, forks the server with its output
 * going to a file, and polls that file for the port it reports. FPid and FExit carry the state:
 * FExit stays -1 until the child has been reaped, and from then on the pid must not be signalled
 * or waited for again. Stop, Kill and Restart all build on that rule.
 */
#include "E2E.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#ifndef ZELQ_SERVER_PATH
#error "ZELQ_SERVER_PATH must name the server program"
#endif

namespace zelq::e2e {

namespace fs = std::filesystem;

int TServerProcess::FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose; getsockname then reads the choice back. The socket is closed
  // before returning, so nothing reserves the port afterwards.
  a.sin_port = 0;
  socklen_t n = sizeof a;
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
    ::close(s);
    throw std::runtime_error("no free port");
  }
  const int port = ntohs(a.sin_port);
  ::close(s);
  return port;
}

TServerProcess::TServerProcess(TServerOptions iOptions) {
  std::random_device rd;
  // Process id and random number together keep test programs and servers running side by side in
  // separate folders.
  FFolder = fs::temp_directory_path() / ("zelq-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  fs::create_directories(FFolder);
  FControlFile = FFolder / "Control.txt";
  FConsole = FFolder / "console.txt";
  // The server picks its own port and prints it: no other process can take it in between.
  FPort = iOptions.WritePortLines ? 0 : FreePort();
  {
    // The enclosing block closes the stream, so the file is fully written before the server is
    // launched.
    std::ofstream c(FControlFile, std::ios::binary);
    if (iOptions.WritePortLines) {
      c << "TCPPort=0\r\n";
      for (const auto& a : iOptions.Addresses) c << "TCPIP=" << a << "\r\n";
    }
    for (const auto& name : iOptions.Databases) {
      MakeEmptyDatabase(DatabaseFolder(name), name);
      c << "Directory=" << DatabaseFolder(name).string() << "\r\n";
    }
    for (const auto& l : iOptions.ControlLines) c << l << "\r\n";
  }
  fs::permissions(FControlFile, fs::perms::owner_read | fs::perms::owner_write);
  std::vector<std::string> args{ZELQ_SERVER_PATH, "/PROCESS", "/CONTROLFILE=" + FControlFile.string()};
  for (const auto& a : iOptions.Arguments) args.push_back(a);
  FArguments = std::move(args);
  Launch();
  // Without port lines the constructor returns right after the launch: the server may still be
  // starting or may already have ended.
  if (iOptions.WritePortLines && !WaitReady()) {
    const std::string console = Console();
    // A constructor that throws gets no destructor call, so the child has to be ended here.
    Stop();
    throw std::runtime_error("server did not start:\n" + console);
  }
}

void TServerProcess::Launch() {
  // execv wants writable char pointers, so a copy is used; FArguments stays as it is for the next
  // launch.
  auto args = FArguments;
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // The child creates this file, so Console may run before it exists and then returns an empty
    // string.
    const int fd = ::open(FConsole.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
      ::dup2(fd, 1);
      ::dup2(fd, 2);
    }
    ::setenv("XDG_DATA_HOME", (FFolder / "data").c_str(), 1);
    ::setenv("HOME", FFolder.c_str(), 1);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // execv returns only on failure; the child then ends with 127, which WaitReady stores in
    // FExit.
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  FPid = pid;
}

void TServerProcess::MakeEmptyDatabase(const fs::path& iFolder, const std::string& iName) {
  fs::create_directories(iFolder / "Files");
  std::ofstream(iFolder / "Control.txt", std::ios::binary) << "Database=" << iName << "\r\nOffsetMonth=1\r\nVersion=11\r\n";
}

TServerProcess::~TServerProcess() {
  Stop();
  std::error_code ec;
  // Runs after Stop, so the server no longer writes here. The error code overload keeps a failed
  // removal from throwing out of the destructor.
  if (!std::getenv("ZELQ_KEEP_TEST_FOLDERS")) fs::remove_all(FFolder, ec);
}

bool TServerProcess::Running() {
  if (FPid <= 0 || FExit >= 0) return false;
  int status = 0;
  if (::waitpid(FPid, &status, WNOHANG) != FPid) return true;
  // A signal death maps above 128, as in a shell: SIGKILL (9) gives 137.
  FExit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

bool TServerProcess::WaitReady() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < until) {
    int status;
    if (::waitpid(FPid, &status, WNOHANG) == FPid) {
      FExit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return false;
    }
    // The addresses are printed once the start is over, configured databases loaded
    // included; an open port alone would let a test log on before its database is there.
    const std::string console = Console();
    const auto at = console.find("Listening on ");
    // The line counts only once its newline is there, or a half-written port number could be read.
    const auto line = at == std::string::npos ? std::string::npos : console.find('\n', at);
    if (line != std::string::npos) {
      const auto port = console.rfind(" port ", line);
      // Searching back from the newline finds the last " port " before it, and port > at rejects
      // one from an earlier line. In "Listening on X port 4711" the 6 skips " port ", and atoi
      // stops at the line end.
      if (port != std::string::npos && port > at) FPort = std::atoi(console.c_str() + port + 6);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

int TServerProcess::Stop() {
  if (FPid <= 0) return FExit;
  if (FExit < 0) {
    ::kill(FPid, SIGTERM);
    int status = 0;
    // 600 rounds of 50 ms give the server about 30 seconds to end before SIGKILL.
    for (int i = 0; i < 600; ++i) {
      if (::waitpid(FPid, &status, WNOHANG) == FPid) {
        FExit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (FExit < 0) {
      ::kill(FPid, SIGKILL);
      ::waitpid(FPid, &status, 0);
      FExit = 128 + SIGKILL;
    }
  }
  // Makes later calls return the kept exit code at once.
  FPid = -1;
  return FExit;
}

int TServerProcess::Kill() {
  if (FPid > 0 && FExit < 0) {
    ::kill(FPid, SIGKILL);
    int status = 0;
    ::waitpid(FPid, &status, 0);
    FExit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // With FExit set, Stop sends no signal and only clears FPid.
  return Stop();
}

int TServerProcess::Restart() {
  const int code = Stop();
  // Left at the old code, Running and Stop would take the new process for one already reaped.
  FExit = -1;
  // The old console says "Listening on " too; the new one must not be read before it is there.
  std::error_code ec;
  fs::remove(FConsole, ec);
  Launch();
  if (!WaitReady()) {
    const std::string console = Console();
    Stop();
    throw std::runtime_error("server did not start again:\n" + console);
  }
  return code;
}

std::string TServerProcess::Console() const {
  std::ifstream in(FConsole, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

client::TConnection TServerProcess::Connection(const std::string& iHost) const {
  client::TConnection c;
  c.Host = iHost;
  // The port is copied: after a Restart the server may listen on another one, so take a new
  // connection.
  c.Port = FPort;
  c.Timeout = std::chrono::milliseconds(30000);
  return c;
}

bool TServerProcess::Connect(client::TConnection& ioConnection, const std::string& iUser, const std::string& iPassword,
                             const std::string& iDatabase, std::string* oError) const {
  client::TCommand c(ioConnection);
  c.Add("CONNECT").Add("USER=" + iUser).Add("PASSWORD=" + iPassword).Add("DATABASE=" + iDatabase);
  const bool ok = c.Run();
  // On success oError is left untouched.
  if (!ok && oError) {
    *oError = c.Error();
    for (const auto& l : c.Output()) *oError += "\n" + l;
  }
  return ok;
}

}  // namespace zelq::e2e
