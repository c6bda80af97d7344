// Many plain readers at once against the server's memory pool: a real server, a table of N
// records (every combination of two dimensions, made by CREATE RECORDS), then R readers on
// connections of their own that send, all at the same moment, a sorted consolidation of
// every record (CONSOLIDATE RECORDS ... SORT=[V].[Desc] MAXRECORDS=1: every group is
// needed for the sort, one row is answered). Each reader's answer (OK or the refusal) and
// time are shown, then the server's peak resident memory (VmHWM) before and after the run
// against the pool, and its resident memory (VmRSS) a moment after the readers are done
// (what it gave back). One query alone is measured first.
//
//   zelq_bench_server_memory [--records N] [--readers R] [--pool MiB] [--query MiB] [--line L]...
//
// Defaults: 2,000,000 records, 12 readers, the pool as the server sizes it (0: a share of the
// machine's memory) and MaxQueryMemory as the server's default.
#include <barrier>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "E2E.h"

using namespace zelq;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point iFrom) { return std::chrono::duration<double, std::milli>(Clock::now() - iFrom).count(); }

// A figure of /proc/PID/status in MiB (VmHWM, VmRSS).
long StatusMiB(int iPid, const std::string& iKey) {
  std::ifstream status("/proc/" + std::to_string(iPid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(iKey + ":", 0) == 0) return std::stol(line.substr(iKey.size() + 1)) / 1024;
  return -1;
}

std::vector<std::string> Send(client::TConnection& ioConnection, const std::vector<std::string>& iLines) {
  std::vector<std::string> output, statistic;
  client::TCommandTable table;
  std::string error;
  ioConnection.Send(iLines, output, statistic, table, true, error);
  if (output.empty()) output.push_back("no answer: " + error);
  return output;
}

std::string Items(const std::string& iPrefix, long iCount) {
  std::string r;
  for (long i = 1; i <= iCount; ++i) r += (i > 1 ? "," : "") + iPrefix + std::to_string(i);
  return r;
}

std::string Joined(const std::vector<std::string>& iLines) {
  std::string r;
  for (const auto& l : iLines) r += (r.empty() ? "" : " / ") + l;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  long records = 2000000;
  int readers = 12, pool = 0, query = 0;
  std::vector<std::string> extra;  // lines added to the query (THREADS=FALSE, say)
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const long value = std::atol(argv[i + 1]);
    if (name == "--records") records = value;
    if (name == "--readers") readers = static_cast<int>(value);
    if (name == "--pool") pool = static_cast<int>(value);
    if (name == "--query") query = static_cast<int>(value);
    if (name == "--line") extra.push_back(argv[i + 1]);
  }
  e2e::TServerOptions options;
  options.Databases = {"Bench"};
  options.ControlLines = {"MaxServerMemory=" + std::to_string(pool), "MaxCreateRecords=100000000"};
  if (query > 0) options.ControlLines.push_back("MaxQueryMemory=" + std::to_string(query));
  e2e::TServerProcess server(options);
  const auto logOn = [&] {
    client::TConnection connection = server.Connection();
    std::string error;
    if (!server.Connect(connection, "SYS", e2e::kSysPassword, "Bench", &error)) {
      std::fprintf(stderr, "log-on failed: %s\n", error.c_str());
      std::exit(1);
    }
    return connection;
  };
  client::TConnection connection = logOn();
  // Two dimensions of about the square root of N items each.
  long a = 1;
  while (a * a < records) ++a;
  const long b = (records + a - 1) / a;
  for (const auto& request :
       std::vector<std::vector<std::string>>{{"CREATE DIMENSIONS", "DIMENSION=A,B"},
                                             {"CREATE ITEMS", "DIMENSION=A", "ITEM=" + Items("a", a)},
                                             {"CREATE ITEMS", "DIMENSION=B", "ITEM=" + Items("b", b)},
                                             {"CREATE TABLE", "TABLE=T", "DIMENSION=A,B", "DOUBLE=V"},
                                             {"CREATE RECORDS", "TABLE=T", "VALUE=[V].[2]"}}) {
    const auto output = Send(connection, request);
    if (output[0] != "OK") {
      std::fprintf(stderr, "%s: %s\n", request[0].c_str(), Joined(output).c_str());
      return 1;
    }
  }
  std::vector<std::string> sorted = {"CONSOLIDATE RECORDS", "TABLE=T",     "DIMENSION=[A],[B]", "SUM=V",
                                     "SORT=[V].[Desc]",     "MAXRECORDS=1"};
  sorted.insert(sorted.end(), extra.begin(), extra.end());
  std::printf("%ld records (%ld x %ld), %d readers, MaxServerMemory=%d, MaxQueryMemory=%s\n", a * b, a, b, readers,
              pool, query > 0 ? std::to_string(query).c_str() : "default");
  const long loaded = StatusMiB(server.Pid(), "VmHWM");
  auto t = Clock::now();
  const std::string alone = Joined(Send(connection, sorted));
  const double aloneMs = Ms(t);
  std::printf("one query alone: %s in %.0f ms; peak resident %ld MiB before, %ld MiB after\n", alone.c_str(), aloneMs,
              loaded, StatusMiB(server.Pid(), "VmHWM"));

  std::vector<client::TConnection> connections;
  for (int i = 0; i < readers; ++i) connections.push_back(logOn());
  std::vector<std::string> answers(static_cast<std::size_t>(readers));
  std::vector<double> times(static_cast<std::size_t>(readers));
  std::barrier start(readers + 1);
  std::vector<std::thread> threads;
  for (int i = 0; i < readers; ++i)
    threads.emplace_back([&, i] {
      const auto at = static_cast<std::size_t>(i);
      start.arrive_and_wait();
      const auto from = Clock::now();
      answers[at] = Joined(Send(connections[at], sorted));
      times[at] = Ms(from);
    });
  const long before = StatusMiB(server.Pid(), "VmHWM");
  start.arrive_and_wait();
  t = Clock::now();
  for (auto& thread : threads) thread.join();
  const double all = Ms(t);
  int refused = 0;
  for (int i = 0; i < readers; ++i) {
    const auto at = static_cast<std::size_t>(i);
    std::printf("  reader %2d: %8.0f ms  %s\n", i, times[at], answers[at].c_str());
    refused += answers[at].rfind("OK", 0) != 0;
  }
  std::printf("%d readers at once: %.0f ms, %d refused, server %s\n", readers, all, refused,
              server.Running() ? "running" : "ENDED");
  std::printf("peak resident: %ld MiB before the readers, %ld MiB after\n", before, StatusMiB(server.Pid(), "VmHWM"));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  std::printf("resident a second after they ended: %ld MiB\n", StatusMiB(server.Pid(), "VmRSS"));
  t = Clock::now();
  const std::string after = Joined(Send(connection, sorted));
  std::printf("one query after: %s in %.0f ms\n", after.c_str(), Ms(t));
  return server.Running() ? 0 : 1;
}
