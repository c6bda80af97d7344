// Stored scripts through a real server on a loopback port: RUN SCRIPT of a script that does
// nothing beside ALIVE (a session check) through the same road (the difference is what a run costs inside the
// server: a new engine, the library, a compile and the run), and a script that sends 10,000
// commands in-process beside the same script sending none: ALIVE (a session check and
// nothing else), SHOW USERS (the read lock and a table) and SET RECORD (a write into a table
// of 100 × 100 keys, beside a loop that builds the same requests and sends none).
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

// 10,000 SET RECORD requests over 100 × 100 keys; without iSend the same lines are built and
// not sent.
std::vector<std::string> RecordLoop(bool iSend) {
  return {"var c: TCommand; i: Integer;",
          "begin",
          "  c := TCommand.Create;",
          "  for i := 0 to 9999 do begin",
          "    c.Clear;",
          "    c.Add('SET RECORD');",
          "    c.Add('TABLE=Sales');",
          "    c.Add('ITEM=[Region].[R' + IntToStr(i div 100) + '],[Product].[P' + IntToStr(i mod 100) + ']');",
          "    c.Add('VALUE=[Amount].[' + IntToStr(i) + ']');",
          iSend ? "    c.Run;" : "",
          "  end;",
          "end."};
}

std::string Names(const char* iPrefix) {
  std::string names;
  for (int i = 0; i < 100; ++i) names += (i ? "," : "") + std::string(iPrefix) + std::to_string(i);
  return names;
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
  Run(connection, {"CREATE DIMENSION", "DIMENSION=Region"});
  Run(connection, {"CREATE DIMENSION", "DIMENSION=Product"});
  Run(connection, {"CREATE ITEMS", "DIMENSION=Region", "ITEM=" + Names("R")});
  Run(connection, {"CREATE ITEMS", "DIMENSION=Product", "ITEM=" + Names("P")});
  Run(connection, {"CREATE TABLE", "TABLE=Sales", "DIMENSION=Region,Product", "DOUBLE=Amount"});
  Script(connection, "Records", RecordLoop(true));
  Script(connection, "RecordsBuilt", RecordLoop(false));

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
  const double built = Best(5, [&] { Run(connection, {"RUN SCRIPT", "SCRIPT=RecordsBuilt"}); });
  const double records = Best(5, [&] { Run(connection, {"RUN SCRIPT", "SCRIPT=Records"}); });
  const double recordRate = 10000.0 / (std::max(records - built, 1e-3) / 1000.0);
  std::printf(
      "| 10,000 in-process SET RECORD commands | %.0f commands/s | %.1f ms | the loop building them unsent | 200000/s "
      "| %s |\n",
      recordRate, built, recordRate >= 200000 ? "met" : "MISSED");
  // The writes must have happened: a refused SET RECORD is as quick as a stored one.
  client::TCommand shown(connection, true);
  shown.Run({"SHOW RECORDS", "TABLE=Sales"});
  for (const auto& line : shown.Statistic())
    if (line.rfind("Records=", 0) == 0) std::printf("(the table holds %s records)\n", line.c_str() + 8);
  server.Stop();
  return 0;
}
