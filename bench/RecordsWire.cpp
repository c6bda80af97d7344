// SET RECORDS over the wire: a real server, a table of five dimensions (one the calendar's
// Month) and two doubles, requests of 10,000 records each, as a client sees them (request
// sent, reply read). Beside it, in the same run, the floor: the same requests to a table
// that does not exist, which the server reads, checks and refuses without storing. Then the
// same requests into a second table from two clients at once, as a loader with two
// connections sends them: one request travels and is checked while the other is stored.
// Then SAVE DATABASE and LOAD DATABASE of what was stored, as a client sees them.
// Usage: zelq_bench_records_wire [records, default 2000000]
//
// With --large N (default 10,000,000): a table of N records stored first (untimed), then
// SAVE DATABASE, a restart of the server that loads it at start, UNLOAD and LOAD DATABASE,
// each as a client sees it, with the server's resident memory after each load; then rounds
// of requests of 10,000 new records into that loaded table, each round beside the same
// requests refused, so that both meet the same load of the machine.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "E2E.h"

using namespace zelq;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point iFrom) { return std::chrono::duration<double, std::milli>(Clock::now() - iFrom).count(); }

// The server's own milliseconds of the requests run (its statistic), summed.
double GServerMs = 0;

// CPU milliseconds a process has used (user and system), from /proc: on a loaded machine the
// wall times above also hold the waits for a core, this does not.
double CpuMs(int iPid) {
  std::ifstream in("/proc/" + std::to_string(iPid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::atof(field.c_str());
    if (i == 15) {
      stime = std::atof(field.c_str());
      break;
    }
  }
  return (utime + stime) * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double SelfCpuMs() {
  std::timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The lines are handed over, as a client that builds a request to send it does.
bool Run(client::TConnection& iConnection, std::vector<std::string> iLines, std::string* oFirst = nullptr,
         double* ioServerMs = &GServerMs) {
  client::TCommand c(iConnection, true);
  const bool ok = c.Run(std::move(iLines));
  if (oFirst) *oFirst = c.Output().empty() ? c.Error() : c.Output()[0];
  for (const auto& l : c.Statistic())
    if (ioServerMs && l.rfind("Server Milliseconds=", 0) == 0) *ioServerMs += std::atof(l.c_str() + 20);
  return ok;
}

std::vector<std::string> Items(const char* iDimension, const char* iPrefix, int iCount) {
  std::vector<std::string> r{"CREATE ITEMS", std::string("DIMENSION=") + iDimension};
  for (int i = 0; i < iCount; ++i) r.push_back(std::string("ITEM=") + iPrefix + std::to_string(i));
  return r;
}

// A request of iCount records of deterministic keys spread over every dimension (one in
// 10^11 repeats); every line names all its items.
std::vector<std::string> Request(std::uint64_t& ioState, const std::string& iTable, int iCount) {
  std::vector<std::string> r{"SET RECORDS", "TABLE=" + iTable};
  r.reserve(static_cast<std::size_t>(iCount) + 2);
  for (int i = 0; i < iCount; ++i) {
    ioState = ioState * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto x = ioState >> 20;
    const int month = 2020 + static_cast<int>(x % 7);
    char line[200];
    std::snprintf(line, sizeof line,
                  "RECORD=I.[Product].[P%d],I.[Region].[R%d],I.[Customer].[C%d],I.[Version].[V%d],"
                  "I.[Month].[%d-%02d],V.[Value].[%d.25],V.[Quantity].[%d]",
                  static_cast<int>(x % 10000), static_cast<int>((x >> 14) % 100), static_cast<int>((x >> 21) % 1000),
                  static_cast<int>((x >> 31) % 10), month, 1 + static_cast<int>((x >> 35) % 12),
                  static_cast<int>((x >> 40) % 1000), static_cast<int>((x >> 50) % 50));
    r.emplace_back(line);
  }
  return r;
}

// Sends every request, each answered "OK".
bool StoreAll(client::TConnection& iConnection, std::vector<std::vector<std::string>>& ioRequests) {
  std::string first;
  for (auto& r : ioRequests) {
    Run(iConnection, std::move(r), &first);
    if (first != "OK") {
      std::fprintf(stderr, "SET RECORDS answered %s\n", first.c_str());
      return false;
    }
  }
  return true;
}

// The server's resident memory, in bytes.
double ResidentBytes(int iPid) {
  std::ifstream in("/proc/" + std::to_string(iPid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) * 1024.0;
  return 0;
}

double LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double load = 0;
  in >> load;
  return load;
}

bool Define(e2e::TServerProcess& iServer, client::TConnection& iConnection) {
  Run(iConnection, {"CREATE DIMENSIONS", "DIMENSION=Product,Region,Customer,Version"});
  Run(iConnection, Items("Product", "P", 10000));
  Run(iConnection, Items("Region", "R", 100));
  Run(iConnection, Items("Customer", "C", 1000));
  Run(iConnection, Items("Version", "V", 10));
  std::string first;
  Run(iConnection,
      {"CREATE TABLE", "TABLE=Sales", "DIMENSION=Product,Region,Customer,Version,Month", "DOUBLE=Value,Quantity"},
      &first);
  if (first != "OK") std::fprintf(stderr, "CREATE TABLE answered %s\n%s\n", first.c_str(), iServer.Console().c_str());
  return first == "OK";
}

// The large table: stored, saved, loaded twice, then batches into it beside the floor.
int RunLarge(long iRecords, int iRounds, int iPerRound) {
  constexpr int kBatch = 10000;
  e2e::TServerOptions options;
  options.Databases = {"Bench", "Spare"};
  e2e::TServerProcess server(options);
  client::TConnection connection = server.Connection();
  std::string error, first;
  if (!server.Connect(connection, "SYS", e2e::kSysPassword, "Bench", &error) || !Define(server, connection)) {
    std::fprintf(stderr, "set-up failed: %s\n", error.c_str());
    return 1;
  }
  std::uint64_t state = 20261231;
  for (long done = 0; done < iRecords; done += kBatch) {
    Run(connection, Request(state, "Sales", static_cast<int>(std::min<long>(kBatch, iRecords - done))), &first);
    if (first != "OK") {
      std::fprintf(stderr, "SET RECORDS answered %s\n", first.c_str());
      return 1;
    }
  }
  std::printf("| what | ms | records/s | server resident bytes a record | load average |\n|---|---|---|---|---|\n");
  auto t = Clock::now();
  Run(connection, {"SAVE DATABASE"}, &first);
  double ms = Ms(t);
  std::printf("| SAVE DATABASE, %ld records | %.0f | %.0f | | %.1f |\n", iRecords, ms, iRecords / (ms / 1000),
              LoadAverage());
  t = Clock::now();
  server.Restart();
  ms = Ms(t);
  std::printf("| restart of the server, loading them at start | %.0f | %.0f | %.1f | %.1f |\n", ms,
              iRecords / (ms / 1000), ResidentBytes(server.Pid()) / static_cast<double>(iRecords), LoadAverage());
  connection = server.Connection();
  if (!server.Connect(connection, "SYS", e2e::kSysPassword, "Bench", &error)) {
    std::fprintf(stderr, "log-on failed: %s\n", error.c_str());
    return 1;
  }
  Run(connection, {"UNLOAD DATABASE", "SAVE=FALSE"}, &first);
  if (!server.Connect(connection, "SYS", e2e::kSysPassword, "Spare", &error)) {
    std::fprintf(stderr, "log-on failed: %s\n", error.c_str());
    return 1;
  }
  const double before = ResidentBytes(server.Pid());
  t = Clock::now();
  Run(connection, {"LOAD DATABASE", "DIRECTORY=" + server.DatabaseFolder("Bench").string()}, &first);
  ms = Ms(t);
  std::printf("| LOAD DATABASE, %ld records (%s) | %.0f | %.0f | %.1f (%.1f before) | %.1f |\n", iRecords,
              first.c_str(), ms, iRecords / (ms / 1000), ResidentBytes(server.Pid()) / static_cast<double>(iRecords),
              before / static_cast<double>(iRecords), LoadAverage());
  if (!server.Connect(connection, "SYS", e2e::kSysPassword, "Bench", &error)) {
    std::fprintf(stderr, "log-on failed: %s\n", error.c_str());
    return 1;
  }
  if (iRounds <= 0) return 0;
  // Rounds: the requests refused, then the same requests stored, into the table as it grows.
  std::printf(
      "\n| round | table holds | stored ms | refused ms | rate ratio (refused ms / stored ms) | target | "
      "inside the commands stored / refused ms | server CPU stored / refused | load average |\n"
      "|---|---|---|---|---|---|---|---|---|\n");
  double storedSum = 0, refusedSum = 0;
  long held = iRecords;
  for (int round = 0; round < iRounds; ++round) {
    std::vector<std::vector<std::string>> requests;
    for (int i = 0; i < iPerRound; ++i) requests.push_back(Request(state, "Sales", kBatch));
    auto refused = requests;
    for (auto& r : refused) r[1] = "TABLE=Nowhere";
    double cpu = CpuMs(server.Pid());
    GServerMs = 0;
    t = Clock::now();
    for (auto& r : refused) Run(connection, std::move(r));
    const double refusedMs = Ms(t), refusedCpu = CpuMs(server.Pid()) - cpu, refusedInside = GServerMs;
    cpu = CpuMs(server.Pid());
    GServerMs = 0;
    t = Clock::now();
    if (!StoreAll(connection, requests)) return 1;
    const double storedMs = Ms(t), storedCpu = CpuMs(server.Pid()) - cpu, storedInside = GServerMs;
    storedSum += storedMs;
    refusedSum += refusedMs;
    std::printf("| %d | %ld | %.0f | %.0f | %.2f | 0.80 | %.0f / %.0f | %.1f | %.1f |\n", round + 1, held, storedMs,
                refusedMs, refusedMs / storedMs, storedInside, refusedInside, storedCpu / refusedCpu, LoadAverage());
    held += static_cast<long>(iPerRound) * kBatch;
  }
  std::printf("| all | | %.0f | %.0f | %.2f | 0.80 | %s | | |\n", storedSum, refusedSum, refusedSum / storedSum,
              refusedSum / storedSum >= 0.8 ? "met" : "MISSED");
  server.Stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // rows show as they are measured
  if (argc > 1 && std::string(argv[1]) == "--large")
    return RunLarge(argc > 2 ? std::atol(argv[2]) : 10000000, argc > 3 ? std::atoi(argv[3]) : 4,
                    argc > 4 ? std::atoi(argv[4]) : 30);
  const long records = argc > 1 ? std::atol(argv[1]) : 2000000;
  constexpr int kBatch = 10000;
  e2e::TServerOptions options;
  options.Databases = {"Bench", "Spare"};
  e2e::TServerProcess server(options);
  client::TConnection connection = server.Connection();
  std::string error;
  if (!server.Connect(connection, "SYS", e2e::kSysPassword, "Bench", &error)) {
    std::fprintf(stderr, "log-on failed: %s\n", error.c_str());
    return 1;
  }
  if (!Define(server, connection)) return 1;
  std::string first;
  Run(connection,
      {"CREATE TABLE", "TABLE=Pairs", "DIMENSION=Product,Region,Customer,Version,Month", "DOUBLE=Value,Quantity"});
  std::vector<std::vector<std::string>> requests;
  std::uint64_t state = 20261231;
  for (long done = 0; done < records; done += kBatch) requests.push_back(Request(state, "Sales", kBatch));
  auto floor = requests;
  for (auto& r : floor) r[1] = "TABLE=Nowhere";
  auto pairs = requests;
  for (auto& r : pairs) r[1] = "TABLE=Pairs";
  GServerMs = 0;
  double serverCpu = CpuMs(server.Pid()), clientCpu = SelfCpuMs();
  auto t = Clock::now();
  for (auto& r : floor) Run(connection, std::move(r));
  const double floorMs = Ms(t), floorServerMs = GServerMs;
  const double floorServerCpu = CpuMs(server.Pid()) - serverCpu, floorClientCpu = SelfCpuMs() - clientCpu;
  GServerMs = 0;
  serverCpu = CpuMs(server.Pid());
  clientCpu = SelfCpuMs();
  t = Clock::now();
  if (!StoreAll(connection, requests)) return 1;
  const double setMs = Ms(t), setServerMs = GServerMs;
  const double setServerCpu = CpuMs(server.Pid()) - serverCpu, setClientCpu = SelfCpuMs() - clientCpu;
  client::TConnection second = server.Connection();
  if (!server.Connect(second, "SYS", e2e::kSysPassword, "Bench", &error)) {
    std::fprintf(stderr, "log-on failed: %s\n", error.c_str());
    return 1;
  }
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  auto sendPairs = [&](client::TConnection& iConnection) {
    std::string answer;
    for (std::size_t i; !failed && (i = next.fetch_add(1)) < pairs.size();)
      if (!Run(iConnection, std::move(pairs[i]), &answer, nullptr)) {
        std::fprintf(stderr, "SET RECORDS from two clients answered %s\n", answer.c_str());
        failed = true;
      }
  };
  t = Clock::now();
  std::thread other([&] { sendPairs(second); });
  sendPairs(connection);
  other.join();
  const double pairMs = Ms(t);
  if (failed) return 1;
  const double total = static_cast<double>(requests.size()) * kBatch;
  const double rate = total / (setMs / 1000.0), floorRate = total / (floorMs / 1000.0);
  std::printf(
      "| what | time | records/s | floor (refused table) | ratio | target | |\n|---|---|---|---|---|---|---|\n");
  std::printf(
      "| SET RECORDS, %.0f records in requests of %d | %.0f ms | %.0f | %.0f /s (%.0f ms) | %.2f | 2,000,000/s | %s "
      "|\n",
      total, kBatch, setMs, rate, floorRate, floorMs, setMs / floorMs, rate >= 2000000 ? "met" : "MISSED");
  std::printf("| ... of which inside the server's commands | %.0f ms | %.0f | %.0f ms | | | |\n", setServerMs,
              total / (setServerMs / 1000.0), floorServerMs);
  std::printf("| ... CPU of the server process | %.0f ms | %.0f | %.0f ms | %.2f | | |\n", setServerCpu,
              total / (setServerCpu / 1000.0), floorServerCpu, setServerCpu / floorServerCpu);
  std::printf("| ... CPU of the client (this program) | %.0f ms | %.0f | %.0f ms | %.2f | | |\n", setClientCpu,
              total / (setClientCpu / 1000.0), floorClientCpu, setClientCpu / floorClientCpu);
  std::printf(
      "| SET RECORDS from two clients at once, the same requests | %.0f ms | %.0f | | %.2f | 2,000,000/s | %s |\n",
      pairMs, total / (pairMs / 1000.0), pairMs / floorMs, total / (pairMs / 1000.0) >= 2000000 ? "met" : "MISSED");
  t = Clock::now();
  Run(connection, {"SAVE DATABASE"}, &first);
  const double saveMs = Ms(t);
  std::printf("| SAVE DATABASE with %.0f records | %.0f ms | %.0f | | | | %s |\n", 2 * total, saveMs,
              2 * total / (saveMs / 1000.0), first.c_str());
  Run(connection, {"UNLOAD DATABASE", "SAVE=FALSE"}, &first);
  // The session went with its database: the server's user logs on to the other one.
  if (!server.Connect(connection, "SYS", e2e::kSysPassword, "Spare", &error)) {
    std::fprintf(stderr, "log-on failed: %s\n", error.c_str());
    return 1;
  }
  t = Clock::now();
  Run(connection, {"LOAD DATABASE", "DIRECTORY=" + server.DatabaseFolder("Bench").string()}, &first);
  const double loadMs = Ms(t);
  std::printf("| LOAD DATABASE with %.0f records | %.0f ms | %.0f | | | | %s |\n", 2 * total, loadMs,
              2 * total / (loadMs / 1000.0), first.c_str());
  server.Stop();
  return 0;
}
