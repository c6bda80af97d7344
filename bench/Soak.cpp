// The load soak: a real server on a loopback port with a database of two dimensions, a tree
// and a table of records, held under many clients at once for a while. Each client sends one
// request after the other, each on a new TCP connection (the protocol's rule), drawn from a
// mix of reads (SHOW RECORDS, SHOW DIMENSIONS, SHOW ITEMS, SHOW TREE ITEMS), record writes
// (SET RECORD, SET RECORDS), log-ons with their log-offs and CONSOLIDATE RECORDS; one
// client more sends SAVE DATABASE every few seconds. The server's resident memory is
// sampled every 5 s.
//
// Reports requests and rates per kind, latencies, errors (transport failures and replies
// other than the expected ones, with the first few shown) and the memory curve; then stops
// the server and reports how it ended and any sanitizer report in its console (the same
// program built with ThreadSanitizer starts the ThreadSanitizer server). Exits 1 when an
// error was seen.
//
// CONSOLIDATE RECORDS is expected to answer "OK" with its table whole: the columns Region and
// Amount, one row per region (every region has records from the start and none goes).
//
// Then the floor: the same clients send only PING for a few seconds, and the report sets the
// mix's rate beside it.
//
// Usage: zelq_bench_soak [--clients N (1000)] [--seconds S (60)] [--save-every S (5)]
//                        [--floor-seconds S (10)] [--only WORD]
// With --only, every request of the mix is the one kind whose name starts with WORD (CONNECT
// for log-ons with their log-offs): to find which kind a memory curve's growth comes from.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "E2E.h"

using namespace zelq;

namespace {

using Clock = std::chrono::steady_clock;

enum TKind {
  kShowRecords,
  kShowDimensions,
  kShowItems,
  kShowTreeItems,
  kSetRecord,
  kSetRecords,
  kLogOn,
  kLogOff,
  kConsolidate,
  kSave,
  kPing,
  kKindCount
};
const char* const kKindNames[kKindCount] = {"SHOW RECORDS",        "SHOW DIMENSIONS", "SHOW ITEMS",  "SHOW TREE ITEMS",
                                            "SET RECORD",          "SET RECORDS",     "CONNECT",     "DISCONNECT",
                                            "CONSOLIDATE RECORDS", "SAVE DATABASE",   "PING (floor)"};

constexpr int kProducts = 200, kRegions = 20, kMonths = 12;

struct TStats {
  std::atomic<std::int64_t> Count[kKindCount]{};
  std::atomic<std::int64_t> Errors[kKindCount]{};
  std::mutex Mutex;
  std::vector<std::string> FirstErrors;              // the first few, for the report
  std::vector<std::uint32_t> Latencies[kKindCount];  // microseconds, under Mutex
};

std::int64_t ResidentKB(int iPid) {
  std::ifstream in("/proc/" + std::to_string(iPid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6);
  return -1;
}

std::string Month(int iMonth) { return std::string(iMonth < 9 ? "2024-0" : "2024-") + std::to_string(iMonth + 1); }

// A random key of the table, each item written as iPrefix[Dimension].[Item].
std::string RecordItems(std::mt19937& ioRandom, const std::string& iPrefix) {
  return iPrefix + "[Product].[P" + std::to_string(ioRandom() % kProducts) + "]," + iPrefix + "[Region].[R" +
         std::to_string(ioRandom() % kRegions) + "]," + iPrefix + "[Month].[" +
         Month(static_cast<int>(ioRandom() % kMonths)) + "]";
}

std::vector<std::string> Request(TKind iKind, std::mt19937& ioRandom) {
  switch (iKind) {
    case kShowRecords:
      return {"SHOW RECORDS", "TABLE=Sales", "FILTER=[Region].[R" + std::to_string(ioRandom() % kRegions) + "]",
              "MAXRECORDS=200"};
    case kShowDimensions: return {"SHOW DIMENSIONS"};
    case kShowItems: return {"SHOW ITEMS", "DIMENSION=Region"};
    case kShowTreeItems: return {"SHOW TREE ITEMS", "DIMENSION=Product", "TREE=Groups"};
    case kSetRecord:
      return {"SET RECORD", "TABLE=Sales", "ITEM=" + RecordItems(ioRandom, ""),
              "VALUE=[Amount].[" + std::to_string(ioRandom() % 1000) + "]"};
    case kSetRecords: {
      std::vector<std::string> r{"SET RECORDS", "TABLE=Sales"};
      for (int i = 0; i < 20; ++i)
        r.push_back("RECORD=" + RecordItems(ioRandom, "I.") + ",V.[Amount].[" + std::to_string(ioRandom() % 100) +
                    "],V.[Price].[1.5]");
      return r;
    }
    case kConsolidate: return {"CONSOLIDATE RECORDS", "TABLE=Sales", "DIMENSION=[Region]", "SUM=[Amount]"};
    case kSave: return {"SAVE DATABASE"};
    case kPing: return {"PING"};
    default: return {};
  }
}

// The mix of a client's requests, in parts of 100.
int gOnly = -1;  // --only: the one kind of the mix

TKind Draw(std::mt19937& ioRandom) {
  if (gOnly >= 0) return static_cast<TKind>(gOnly);
  const unsigned r = ioRandom() % 100;
  if (r < 25) return kShowRecords;
  if (r < 35) return kShowDimensions;
  if (r < 45) return kShowItems;
  if (r < 55) return kShowTreeItems;
  if (r < 75) return kSetRecord;
  if (r < 85) return kSetRecords;
  if (r < 95) return kLogOn;  // and its log-off
  return kConsolidate;
}

// The answer of the mix's CONSOLIDATE RECORDS (by Region, summing Amount).
bool WholeConsolidation(const client::TCommandTable& iTable) {
  return iTable.FieldCount() == 2 && iTable.FindIndex("Region") == 0 && iTable.FindIndex("Amount") == 1 &&
         iTable.RecordCount() == kRegions;
}

class TSoak {
public:
  explicit TSoak(client::TConnection iSession) : FSession(std::move(iSession)) {}

  // One exchange, counted; false for an error.
  bool Send(client::TConnection& ioConnection, TKind iKind, const std::vector<std::string>& iInput, bool iNeedUID) {
    std::vector<std::string> output, statistic;
    client::TCommandTable table;
    std::string error;
    client::TSendResult result = client::srOK;
    const auto start = Clock::now();
    const bool ok = ioConnection.Send(iInput, output, statistic, table, iNeedUID, error, &result);
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    ++FStats.Count[iKind];
    bool expected = ok;
    std::string wrong;
    if (ok && iKind == kConsolidate && !WholeConsolidation(table)) {
      expected = false;
      wrong = "OK with " + std::to_string(table.FieldCount()) + " columns and " + std::to_string(table.RecordCount()) +
              " rows";
    }
    std::lock_guard lock(FStats.Mutex);
    FStats.Latencies[iKind].push_back(static_cast<std::uint32_t>(us));
    if (!expected) {
      ++FStats.Errors[iKind];
      if (FStats.FirstErrors.size() < 10)
        FStats.FirstErrors.push_back(std::string(kKindNames[iKind]) + ": " +
                                     (!wrong.empty()   ? wrong
                                      : output.empty() ? error
                                                       : output[0]) +
                                     (wrong.empty() && output.size() > 1 ? " | " + output[1] : std::string()));
    }
    return expected;
  }

  // With iFloor the client sends only PING: the cheapest request, the floor of the mix.
  void Client(unsigned iSeed, Clock::time_point iUntil, bool iFloor) {
    std::mt19937 random(iSeed);
    client::TConnection session = FSession;
    while (Clock::now() < iUntil) {
      const TKind kind = iFloor ? kPing : Draw(random);
      if (kind == kLogOn) {
        client::TConnection own = FSession;
        own.UID.clear();
        if (Send(own, kLogOn, {"CONNECT", "USER=SYS", "PASSWORD=" + std::string(e2e::kSysPassword), "DATABASE=Soak"},
                 false))
          Send(own, kLogOff, {"DISCONNECT"}, true);
        continue;
      }
      Send(session, kind, Request(kind, random), true);
    }
  }

  void Saver(std::chrono::seconds iEvery, Clock::time_point iUntil) {
    client::TConnection session = FSession;
    std::mt19937 random(1);
    while (Clock::now() + iEvery < iUntil) {
      std::this_thread::sleep_for(iEvery);
      Send(session, kSave, Request(kSave, random), true);
    }
  }

  TStats& Stats() { return FStats; }

private:
  client::TConnection FSession;
  TStats FStats;
};

bool Setup(client::TConnection& ioSession) {
  std::vector<std::vector<std::string>> requests{{"CREATE DIMENSIONS", "DIMENSION=Product,Region"},
                                                 {"CREATE TREE", "DIMENSION=Product", "TREE=Groups"}};
  std::vector<std::string> products{"CREATE ITEMS", "DIMENSION=Product"}, regions{"CREATE ITEMS", "DIMENSION=Region"};
  for (int i = 0; i < kProducts; ++i) products.push_back("ITEM=P" + std::to_string(i));
  for (int i = 0; i < kRegions; ++i) regions.push_back("ITEM=R" + std::to_string(i));
  requests.insert(requests.begin() + 1, {products, regions});
  std::vector<std::string> tree{"SET TREE ITEMS", "DIMENSION=Product", "TREE=Groups"};
  for (int g = 0; g < 10; ++g) tree.push_back("SUM=<Top>\tG" + std::to_string(g) + "\t\t\t\t\t\t\t\t\t\t\t\t1\t");
  for (int i = 0; i < kProducts; ++i)
    tree.push_back("ITEM=G" + std::to_string(i % 10) + "\tP" + std::to_string(i) + "\t\t\t\t\t\t\t\t\t\t\t\t1");
  requests.push_back(tree);
  requests.push_back({"CREATE TABLE", "TABLE=Sales", "DIMENSION=Product,Region,Month", "DOUBLE=Amount,Price"});
  for (int p = 0; p < kProducts; p += 20) {
    std::vector<std::string> records{"SET RECORDS", "TABLE=Sales"};
    for (int q = p; q < p + 20; ++q)
      for (int r = 0; r < kRegions; ++r)
        for (int m = 0; m < kMonths; m += 3)
          records.push_back("RECORD=I.[Product].[P" + std::to_string(q) + "],I.[Region].[R" + std::to_string(r) +
                            "],I.[Month].[" + Month(m) + "],V.[Amount].[" + std::to_string(q + r + m) + "]");
    requests.push_back(std::move(records));
  }
  for (const auto& r : requests) {
    std::vector<std::string> output, statistic;
    client::TCommandTable table;
    std::string error;
    if (!ioSession.Send(r, output, statistic, table, true, error)) {
      std::fprintf(stderr, "setting up: %s answered %s\n", r[0].c_str(), error.c_str());
      return false;
    }
  }
  return true;
}

std::uint32_t Percentile(std::vector<std::uint32_t>& ioValues, double iShare) {
  if (ioValues.empty()) return 0;
  const auto at = static_cast<std::size_t>(iShare * static_cast<double>(ioValues.size() - 1));
  std::nth_element(ioValues.begin(), ioValues.begin() + static_cast<std::ptrdiff_t>(at), ioValues.end());
  return ioValues[at];
}

}  // namespace

int main(int argc, char** argv) {
  int clients = 1000, seconds = 60, saveEvery = 5, floorSeconds = 10;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--only") {
      for (int k = 0; k < kKindCount; ++k)
        if (std::string(kKindNames[k]).rfind(argv[i + 1], 0) == 0 && k != kLogOff) gOnly = k;
      if (gOnly < 0) {
        std::fprintf(stderr, "--only %s: no such request\n", argv[i + 1]);
        return 2;
      }
      continue;
    }
    const int value = std::atoi(argv[i + 1]);
    if (name == "--clients")
      clients = value;
    else if (name == "--seconds")
      seconds = value;
    else if (name == "--save-every")
      saveEvery = value;
    else if (name == "--floor-seconds")
      floorSeconds = value;
  }
  // Every client thread holds a socket at a time, the server one more for each.
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
  }
  e2e::TServerOptions options;
  options.Databases = {"Soak"};
  e2e::TServerProcess server(options);
  client::TConnection session = server.Connection();
  std::string error;
  if (!server.Connect(session, "SYS", e2e::kSysPassword, "Soak", &error)) {
    std::fprintf(stderr, "log-on failed: %s\n", error.c_str());
    return 1;
  }
  if (!Setup(session)) return 1;

  TSoak soak(session);
  std::vector<std::pair<int, std::int64_t>> memory{{0, ResidentKB(server.Pid())}};
  const auto start = Clock::now();
  const auto until = start + std::chrono::seconds(seconds);
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(clients) + 1);
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&soak, c, until] { soak.Client(20261231u + static_cast<unsigned>(c), until, false); });
  threads.emplace_back([&soak, saveEvery, until] { soak.Saver(std::chrono::seconds(saveEvery), until); });
  for (int t = 5; t <= seconds; t += 5) {
    std::this_thread::sleep_until(start + std::chrono::seconds(t));
    memory.emplace_back(t, ResidentKB(server.Pid()));
  }
  for (auto& t : threads) t.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  threads.clear();
  const auto floorStart = Clock::now();
  const auto floorUntil = floorStart + std::chrono::seconds(floorSeconds);
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&soak, c, floorUntil] { soak.Client(static_cast<unsigned>(c), floorUntil, true); });
  for (auto& t : threads) t.join();
  const double floorElapsed = std::chrono::duration<double>(Clock::now() - floorStart).count();
  // The server must still answer after the load.
  std::vector<std::string> output, statistic;
  client::TCommandTable table;
  const bool alive =
      session.Send({"SHOW RECORDS", "TABLE=Sales", "MAXRECORDS=1"}, output, statistic, table, true, error);
  // Every log-on of the load logged off again: the sessions left are the soak's own.
  client::TCommandTable connections;
  session.Send({"SHOW CONNECTIONS"}, output, statistic, connections, true, error);
  memory.emplace_back(static_cast<int>(elapsed + 0.5), ResidentKB(server.Pid()));
  const int exit = server.Stop();
  const std::string console = server.Console();

  TStats& stats = soak.Stats();
  std::int64_t total = 0, errors = 0;
  std::printf("Soak: %d clients for %d s (%.1f s run), a new connection per request, SAVE DATABASE every %d s\n\n",
              clients, seconds, elapsed, saveEvery);
  std::printf("| request | count | per s | errors | p50 ms | p99 ms | max ms |\n|---|---|---|---|---|---|---|\n");
  for (int k = 0; k < kKindCount; ++k) {
    auto& l = stats.Latencies[k];
    const double seconds = k == kPing ? floorElapsed : elapsed;
    const std::uint32_t max = l.empty() ? 0 : *std::max_element(l.begin(), l.end());
    const std::uint32_t p50 = Percentile(l, 0.5), p99 = Percentile(l, 0.99);
    std::printf("| %s | %lld | %.0f | %lld | %.1f | %.1f | %.1f |\n", kKindNames[k],
                static_cast<long long>(stats.Count[k].load()), static_cast<double>(stats.Count[k]) / seconds,
                static_cast<long long>(stats.Errors[k].load()), p50 / 1000.0, p99 / 1000.0, max / 1000.0);
    if (k != kPing) total += stats.Count[k];
    errors += stats.Errors[k];
  }
  const double rate = static_cast<double>(total) / elapsed;
  const double floorRate = static_cast<double>(stats.Count[kPing]) / floorElapsed;
  std::printf("| the mix | %lld | %.0f | %lld | | | |\n\n", static_cast<long long>(total), rate,
              static_cast<long long>(errors - stats.Errors[kPing]));
  std::printf("the mix's rate / the PING floor's (%d s, same clients): %.2f\n", floorSeconds,
              floorRate > 0 ? rate / floorRate : 0.0);
  for (const auto& e : stats.FirstErrors) std::printf("error: %s\n", e.c_str());
  std::printf("\n| s | server RSS MB |\n|---|---|\n");
  for (const auto& [t, kb] : memory) std::printf("| %d | %.1f |\n", t, static_cast<double>(kb) / 1024.0);
  const bool sanitizer = console.find("Sanitizer") != std::string::npos;
  std::printf("\nserver answered after the load: %s; sessions left: %d; exit code at stop: %d; sanitizer report: %s\n",
              alive ? "yes" : "NO", connections.RecordCount(), exit, sanitizer ? "YES" : "none");
  if (sanitizer) {
    const auto at = console.find("WARNING: ");
    std::printf("%s\n", console.substr(at == std::string::npos ? 0 : at, 6000).c_str());
  }
  return errors == 0 && alive && connections.RecordCount() == 1 && exit == 0 && !sanitizer ? 0 : 1;
}
