// ZelqServer: the database server program.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "zelq/commands/Commands.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/runtime/TCPServer.h"

using namespace zelq;

namespace {

struct TArguments {
  std::string ControlFile;
  bool Process = false;
};

// Arguments begin with "/" or "-", or both, or neither; names in any case, values after "=".
TArguments ReadArguments(int argc, char** argv) {
  TArguments a;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    while (!arg.empty() && (arg[0] == '/' || arg[0] == '-')) arg.erase(0, 1);
    const std::string name = core::UpperTrim(core::LineName(arg));
    const std::string value = core::Trim(core::LineValue(arg));
    if (name == "CONTROLFILE")
      a.ControlFile = value;
    else if (name == "PROCESS" || name == "SERVICE")
      a.Process = true;
  }
  return a;
}

void ReadControlFile(const std::string& iFile, runtime::TTCPServer& ioServer) {
  std::ifstream in(iFile, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    const std::string name = core::UpperTrim(core::LineName(line));
    const std::string value = core::Trim(core::LineValue(line));
    if (name == "TCPPORT" || name == "PORT") {
      std::int32_t port;
      ioServer.SetPort(core::TryTextToInt(value, port) ? port : 8700);
    } else if (name == "TCPIP" || name == "IP") {
      const std::string address = runtime::RemoveIPVersion(value);
      ioServer.AddIP(runtime::MakeIP(address.find(':') != std::string::npos ? runtime::ivIPv6 : runtime::ivIPv4, address));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  // Blocked before any thread starts, so that only sigwait below receives them.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  const TArguments arguments = ReadArguments(argc, argv);
  commands::RegisterAllCommands();
  runtime::TTCPServer tcp;
  if (!arguments.ControlFile.empty()) ReadControlFile(arguments.ControlFile, tcp);

  std::vector<std::string> log;
  const bool started = tcp.Start(log);
  for (const auto& l : log) std::cout << l << "\n";
  if (!started) {
    std::cout.flush();
    return 1;
  }
  for (const auto& b : tcp.Bindings()) std::cout << "Listening on " << b.IP.Text << " port " << b.Port << "\n";
  std::cout.flush();

  int received = 0;
  sigwait(&stopSignals, &received);
  log.clear();
  tcp.Stop(log);
  return 0;
}
