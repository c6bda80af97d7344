// Stored scripts through a real server on a loopback port: RUN SCRIPT of a script that does
// nothing beside ALIVE (a session check) through the same road (the difference is what a run costs inside the
// server: a new engine, the library, a compile and the run), and a script that sends 10,000
// commands in-process beside the same script sending none. SET RECORD is not in this server
// yet; ALIVE (a session check and nothing else) and SHOW USERS (the read lock and a table)
// stand in for it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "E2E.h"

namespace {

using namespace zelq;
using bench::Best;
using bench::Clock;
using bench::Ms;

bool Run(client::TConnection& iConnection, const std::vector<std::string>& iLines) {
  client::TCommand c(iConnection, true);
  const bool ok = c.Run(iLines);
  if (!ok)
    std::fprintf(stderr, "%s: %s\n", iLines[0].c_str(), c.Output().empty() ? c.Error().c_str() : c.Output()[0].c_str());
  return ok;
}

void Script(client::TConnection& iConnection, const std::string& iName, const std::vector<std::string>& iText) {
  Run(iConnection, {"CREATE SCRIPT", "SCRIPT=" + iName, "LANGUAGE=PASCAL"});
  std::vector<std::string> set{"SET SCRIPT", "SCRIPT=" + iName};
  for (const auto& line : iText) set.push_back("TEXT=" + line);
  Run(iConnection, set);
}

std::vector<std::string> Loop(const std::string& iCommand) {
  return {"var c: TCommand; i: Integer;", "begin", "  c := TCommand.Create;",
          "  for i := 1 to 10000 do " + (iCommand.empty() ? std::string("c.Clear;") : "c.Run('" + iCommand + "');"),
          "end."};
}

}  // namespace

int main() {
  e2e::TServerOptions options;
  options.Databases = {"Bench"};
  e2e::TServerProcess server(options);
  client::TConnection connection = server.Connection();
  std::string error;
  if (!server.Connect(connection, "SYS", e2e::kSysPassword, "Bench", &error)) {
    std::fprintf(stderr, "log-on failed: %s\n", error.c_str());
    return 1;
  }
  Script(connection, "Trivial", {"begin", "end."});
  Script(connection, "Alive", Loop("ALIVE"));
  Script(connection, "Users", Loop("SHOW USERS"));
  Script(connection, "Empty", Loop(""));

  const double ping = Best(200, [&] { Run(connection, {"ALIVE"}); });
  const double trivial = Best(200, [&] { Run(connection, {"RUN SCRIPT", "SCRIPT=Trivial"}); });
  const double inside = std::max(0.0, trivial - ping);
  std::printf("| what | value | floor | floor is | target | |\n|---|---|---|---|---|---|\n");
  std::printf("| RUN SCRIPT of a trivial script, round trip | %.3f ms | %.3f ms | ALIVE round trip | | |\n", trivial,
              ping);
  std::printf("| ... inside the server (round trip - ALIVE) | %.3f ms | | | 0.2 ms | %s |\n", inside,
              inside <= 0.2 ? "met" : "MISSED");
  const double empty = Best(5, [&] { Run(connection, {"RUN SCRIPT", "SCRIPT=Empty"}); });
  for (const char* name : {"Alive", "Users"}) {
    const double ms = Best(5, [&] { Run(connection, {"RUN SCRIPT", std::string("SCRIPT=") + name}); });
    const double rate = 10000.0 / (std::max(ms - empty, 1e-3) / 1000.0);
    std::printf(
        "| 10,000 in-process %s commands | %.0f commands/s | %.1f ms | the loop without commands | 200000/s | %s |\n",
        name[0] == 'A' ? "ALIVE" : "SHOW USERS", rate, empty, rate >= 200000 ? "met" : "MISSED");
  }
  server.Stop();
  return 0;
}
