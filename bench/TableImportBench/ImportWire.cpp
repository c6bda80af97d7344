// IMPORT TABLE as a client sees it (request sent, reply read) on a real server, with the
// server's CPU time, beside DuckDB's read_csv of the same bytes (warm) in the same run, round
// after round: the 10M lines of
// the shared benchmark's records.csv as one file, and the same lines as parts of about
// 48 MB read through a file pattern (records-*.csv, each with the header line; cut once
// and kept in $BENCH_TMP). After each import the server's resident memory (VmRSS) is read
// and given per record, once it holds still (the import gives its memory back after it
// answered). Then the imported records are saved, and the resident memory per record read
// again after a restart of the server that loads them at start, and after an UNLOAD and a
// LOAD DATABASE in that process. The machine's load average is printed with every round: the
// machine is shared, so only the ratios of one round compare. Round 1's first import is the
// first of a freshly started server, which finds no heap its threads made before.
//
//   build/release/bench/zelq_bench_import_wire [rounds, default 3]
//
// DATA names the data folder (default /tmp/zelq-bench-data-wide-10000000-20261231);
// ZELQ_BENCH_NODE the folder with node's @duckdb/node-api (default /tmp/zelq-bench-node).
// ZELQ_BENCH_FORMULA=1 gives the table a third double, Twice, that a formula graph computes
// from Value: the import then runs the graph for every line.
// Target: every import at most DuckDB's time, the memory after each at most 48 bytes a record.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../BenchTiming.h"
#include "E2E.h"

using namespace zelq;
namespace fs = std::filesystem;

namespace {

std::string Env(const char* iName, const char* iDefault) {
  const char* v = std::getenv(iName);
  return v && *v ? v : iDefault;
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five;
  in >> one >> five;
  return one + " / " + five;
}

// CPU milliseconds a process has used (user and system), from /proc: on a loaded machine the
// wall time also holds the waits for a core, this does not.
double CpuMs(int iPid) {
  std::ifstream in("/proc/" + std::to_string(iPid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; fields >> field && i <= 15; ++i)
    if (i == 14 || i == 15) ticks += std::atof(field.c_str());
  return ticks * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The process's resident memory in bytes.
double ResidentBytes(int iPid) {
  std::ifstream in("/proc/" + std::to_string(iPid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) * 1024.0;
  return 0;
}

// The resident memory once it holds still: an import gives its memory back on a thread of
// its own after it answered. Read every 20 ms until five readings in a row are within 1 MB
// (at most 5 s); oMs receives how long after the first reading it held still.
double SettledResidentBytes(int iPid, double& oMs) {
  const auto start = bench::Clock::now();
  double last = ResidentBytes(iPid);
  int still = 0;
  double since = 0;
  while (still < 5 && bench::Ms(start) < 5000) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double now = ResidentBytes(iPid);
    if (std::abs(now - last) >= 1e6) {
      still = 0;
      since = bench::Ms(start);
    } else {
      ++still;
    }
    last = now;
  }
  oMs = since;
  return last;
}

// The lines of iSource cut into parts of about iBytes at line ends, each beginning with the
// header line; kept in iFolder so that later runs find them.
std::vector<fs::path> Parts(const fs::path& iSource, const fs::path& iFolder, std::size_t iBytes) {
  std::vector<fs::path> parts;
  if (fs::exists(iFolder / "done")) {
    for (const auto& e : fs::directory_iterator(iFolder))
      if (e.path().extension() == ".csv") parts.push_back(e.path());
    std::sort(parts.begin(), parts.end());
    return parts;
  }
  fs::create_directories(iFolder);
  std::ifstream in(iSource, std::ios::binary);
  std::string header, line;
  std::getline(in, header);
  std::ofstream out;
  std::size_t written = iBytes;
  while (std::getline(in, line)) {
    if (written >= iBytes) {
      if (out.is_open()) out.close();
      char name[32];
      std::snprintf(name, sizeof name, "records-%03zu.csv", parts.size() + 1);
      parts.push_back(iFolder / name);
      out.open(parts.back(), std::ios::binary | std::ios::trunc);
      out << header << '\n';
      written = header.size() + 1;
    }
    out << line << '\n';
    written += line.size() + 1;
  }
  out.close();
  std::ofstream(iFolder / "done") << parts.size() << "\n";
  return parts;
}

void Link(const fs::path& iFrom, const fs::path& iTo) {
  std::error_code ec;
  fs::create_hard_link(iFrom, iTo, ec);
  if (ec) fs::copy_file(iFrom, iTo, fs::copy_options::overwrite_existing);
}

// DuckDB's read of iFiles (a file or a glob) into a table, in ms, warm as the server is: the
// better of two reads in one process; oFirst receives the first read of the fresh process,
// which pays for memory that the server has held since its first import. 0 when not measured.
double DuckDB(const std::string& iFiles, const std::string& iNodeDir, double& oFirst) {
  const std::string command =
      "node " + std::string(ZELQ_BENCH_SOURCE) + "/duckdb_read_csv.mjs '" + iFiles + "' '" + iNodeDir + "' 2";
  double ms = 0;
  oFirst = 0;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[64] = {};
    if (std::fgets(buffer, sizeof buffer, p)) ms = std::atof(buffer);
    if (std::fgets(buffer, sizeof buffer, p)) oFirst = std::atof(buffer);
    ::pclose(p);
  }
  return ms;
}

bool Run(client::TConnection& iConnection, std::vector<std::string> iLines, std::string* oFirst = nullptr) {
  client::TCommand c(iConnection, true);
  const bool ok = c.Run(std::move(iLines));
  if (oFirst) *oFirst = c.Output().empty() ? c.Error() : c.Output()[0];
  if (!ok)
    std::fprintf(stderr, "%s answered %s\n", c.Input().empty() ? "" : c.Input()[0].c_str(),
                 c.Output().empty() ? c.Error().c_str() : c.Output()[0].c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const fs::path data = Env("DATA", "/tmp/zelq-bench-data-wide-10000000-20261231");
  const std::string nodeDir = Env("ZELQ_BENCH_NODE", "/tmp/zelq-bench-node");
  const fs::path records = data / "records.csv";
  if (!fs::exists(records)) {
    std::fprintf(stderr, "no %s (../shared/bench/run.sh makes it)\n", records.c_str());
    return 1;
  }
  long count = 0;  // the records: N of meta.env
  {
    std::ifstream meta(data / "meta.env");
    for (std::string line; std::getline(meta, line);)
      if (line.rfind("N=", 0) == 0) count = std::atol(line.c_str() + 2);
  }
  if (count <= 0) {
    std::fprintf(stderr, "no N in %s\n", (data / "meta.env").c_str());
    return 1;
  }
  const fs::path partsFolder =
      fs::path(Env("BENCH_TMP", "/tmp")) / ("zelq-bench-parts-48-" + std::to_string(fs::file_size(records)));
  const std::vector<fs::path> parts = Parts(records, partsFolder, std::size_t{48} << 20);

  e2e::TServerOptions options;
  options.Databases = {"Bench", "Spare"};
  e2e::TServerProcess server(options);
  client::TConnection connection = server.Connection();
  std::string error;
  if (!server.Connect(connection, "SYS", e2e::kSysPassword, "Bench", &error)) {
    std::fprintf(stderr, "log-on failed: %s\n", error.c_str());
    return 1;
  }
  const fs::path files = server.DatabaseFolder("Bench") / "Files";
  fs::create_directories(files / "Parts");
  Link(records, files / "records.csv");
  for (const auto& p : parts) Link(p, files / "Parts" / p.filename());
  const std::vector<std::string> dimensions{"Product", "Region", "Customer", "Version"};
  if (!Run(connection, {"CREATE DIMENSIONS", "DIMENSION=Product,Region,Customer,Version"})) return 1;
  for (const auto& d : dimensions) {
    Link(data / ("items_" + d + ".csv"), files / ("items_" + d + ".csv"));
    if (!Run(connection, {"IMPORT DIMENSION", "DIMENSION=" + d, "FILE=items_" + d + ".csv", "HEADERS=1",
                          "FIELDSEPARATOR=COMMA", "ITEM=COLUMN2"}))
      return 1;
  }
  const bool formula = Env("ZELQ_BENCH_FORMULA", "") == "1";
  if (!Run(connection, {"CREATE TABLE", "TABLE=Facts", "DIMENSION=Product,Region,Customer,Version,Month",
                        formula ? "DOUBLE=Value,Quantity,Twice" : "DOUBLE=Value,Quantity"}))
    return 1;
  if (formula && !Run(connection, {"SET TABLE VISUAL", "TABLE=Facts", "GROUP=Twice", "ITEM=Multiplication",
                                   "ITEMID=twice", "ITEMINPUT=value", "ITEMINPUT=two", "ITEM=Field", "ITEMID=value",
                                   "ITEMINPUT=Value", "ITEM=Number", "ITEMID=two", "ITEMINPUT=2"}))
    return 1;
  const double empty = ResidentBytes(server.Pid());
  auto import = [&](const std::string& iFile) {
    return std::vector<std::string>{"IMPORT TABLE",
                                    "TABLE=Facts",
                                    "FILE=" + iFile,
                                    "HEADERS=1",
                                    "FIELDSEPARATOR=COMMA",
                                    "CLEAR=TRUE",
                                    "DIMENSION=[PRODUCT].[COLUMN1],[REGION].[COLUMN2],[CUSTOMER].[COLUMN3]",
                                    "DIMENSION=[VERSION].[COLUMN4],[MONTH].[COLUMN5]",
                                    "FIELD=[VALUE].[COLUMN6],[QUANTITY].[COLUMN7]"};
  };
  struct TCase {
    const char* What;
    std::string Zelq, DuckDB;
  };
  const std::vector<TCase> cases{{"one file, records.csv", "records.csv", records.string()},
                                 {"48 MB parts, FILE={Files}/Parts/records-*.csv", "{Files}/Parts/records-*.csv",
                                  (partsFolder / "records-*.csv").string()}};
  std::printf("%ld records, %zu parts%s; server RSS before the first import: %.0f MB\n\n", count, parts.size(),
              formula ? ", a formula graph computing Twice" : "", empty / 1e6);
  std::printf(
      "| round | load (1 / 5 min) | file | Zelq IMPORT TABLE | DuckDB read_csv | ratio | target | "
      "server RSS at the answer | server RSS settled | bytes a record |\n|---|---|---|---|---|---|---|---|---|---|\n");
  std::vector<std::vector<double>> ratios(cases.size());
  double worstBytes = 0;
  for (int r = 1; r <= rounds; ++r)
    for (std::size_t c = 0; c < cases.size(); ++c) {
      const std::string load = LoadAverage();
      double duckFirst = 0;
      const double duck = DuckDB(cases[c].DuckDB, nodeDir, duckFirst);
      std::string first;
      const double cpuBefore = CpuMs(server.Pid());
      const auto start = bench::Clock::now();
      const bool ok = Run(connection, import(cases[c].Zelq), &first);
      const double zelq = bench::Ms(start);
      if (!ok) return 1;
      const double cpu = CpuMs(server.Pid()) - cpuBefore;
      const double answered = ResidentBytes(server.Pid());
      double settle = 0;
      const double rss = SettledResidentBytes(server.Pid(), settle);
      const double bytes = rss / static_cast<double>(count);
      worstBytes = std::max(worstBytes, bytes);
      if (duck > 0) ratios[c].push_back(zelq / duck);
      std::printf(
          "| %d%s | %s | %s | %.0f ms (CPU %.0f ms) | %.0f ms (first of its process %.0f ms) | %.2f | %s | %.0f MB | "
          "%.0f MB, %.0f ms later | %.1f |\n",
          r, r == 1 && c == 0 ? " (the server's first)" : "", load.c_str(), cases[c].What, zelq, cpu, duck, duckFirst,
          duck > 0 ? zelq / duck : 0.0, duck > 0 && zelq <= duck ? "met" : "MISSED", answered / 1e6, rss / 1e6, settle,
          bytes);
      std::fflush(stdout);
    }
  std::printf("\n| file | median ratio | best ratio |\n|---|---|---|\n");
  for (std::size_t c = 0; c < cases.size(); ++c) {
    auto v = ratios[c];
    if (v.empty()) continue;
    std::sort(v.begin(), v.end());
    std::printf("| %s | %.2f | %.2f |\n", cases[c].What, v[v.size() / 2], v.front());
  }
  std::printf("\nserver RSS after an import, the most a record: %.1f bytes (target 48: %s)\n", worstBytes,
              worstBytes <= 48 ? "met" : "MISSED");

  // The imported records saved and loaded again.
  std::printf(
      "\n| after | load (1 / 5 min) | ms | server RSS settled | bytes a record | target "
      "|\n|---|---|---|---|---|---|\n");
  auto memoryLine = [&](const char* iWhat, const std::string& iLoad, double iMs) {
    double settle = 0;
    const double rss = SettledResidentBytes(server.Pid(), settle);
    const double bytes = rss / static_cast<double>(count);
    std::printf("| %s | %s | %.0f | %.0f MB | %.1f | %s |\n", iWhat, iLoad.c_str(), iMs, rss / 1e6, bytes,
                bytes <= 48 ? "met" : "MISSED");
    std::fflush(stdout);
  };
  std::string load = LoadAverage();
  auto start = bench::Clock::now();
  if (!Run(connection, {"SAVE DATABASE"})) return 1;
  memoryLine("SAVE DATABASE", load, bench::Ms(start));
  load = LoadAverage();
  start = bench::Clock::now();
  server.Restart();
  connection = server.Connection();
  if (!server.Connect(connection, "SYS", e2e::kSysPassword, "Bench", &error)) {
    std::fprintf(stderr, "log-on failed: %s\n", error.c_str());
    return 1;
  }
  memoryLine("a restart that loads them at start", load, bench::Ms(start));
  if (!Run(connection, {"UNLOAD DATABASE", "SAVE=FALSE"})) return 1;
  if (!server.Connect(connection, "SYS", e2e::kSysPassword, "Spare", &error)) {
    std::fprintf(stderr, "log-on failed: %s\n", error.c_str());
    return 1;
  }
  load = LoadAverage();
  start = bench::Clock::now();
  if (!Run(connection, {"LOAD DATABASE", "DIRECTORY=" + server.DatabaseFolder("Bench").string()})) return 1;
  memoryLine("UNLOAD DATABASE, then LOAD DATABASE", load, bench::Ms(start));
  server.Stop();
  return 0;
}
