// IMPORT TABLE, EXPORT TABLE and COPY RECORDS of the 10M records of the shared benchmark data
// (records.csv of /tmp/zelq-bench-data-wide-10000000-20261231, or $DATA), in-process on a
// database in a temporary folder, beside DuckDB's read_csv of the same file in the same run
// (node and the @duckdb/node-api that ../shared/bench/run.sh installs in /tmp/zelq-bench-node,
// or $ZELQ_BENCH_NODE). Targets: the import at most DuckDB's time, the same import into the
// table that holds its records (each record meeting its stored one, on several threads) at most three
// times that, the export at most twice the import's,
// COPY RECORDS of the 10M records into a table without Customer within 1 s.
// Prints one table; a target missed says MISSED.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../BenchTiming.h"
#include "zelq/access/AccessContext.h"
#include "zelq/access/User.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/runtime/ServiceMode.h"
#include "zelq/tables/TableList.h"

namespace {

using namespace zelq;
namespace fs = std::filesystem;

std::string Env(const char* iName, const char* iDefault) {
  const char* v = std::getenv(iName);
  return v && *v ? v : iDefault;
}

// A bare command on the database with the given lines; its first output line.
std::shared_ptr<access::TUser> Sys;

std::string Run(const std::shared_ptr<core::TDatabase>& iDatabase, const std::vector<std::string>& iLines,
                void (*iWork)(tables::TTableList&, core::TCommand&), std::string* oStatistic = nullptr) {
  core::TCommand command(core::cfTCP);
  command.SetDatabase(iDatabase);
  command.SetUser(Sys);
  for (const auto& l : iLines) command.Input().Add(l);
  iWork(*tables::TableListOf(*iDatabase), command);
  if (oStatistic)
    for (const auto& l : command.Statistic().Lines()) *oStatistic += l + " ";
  return command.Output().Count() ? command.Output()[0] : std::string();
}

// The items of one dimension from items_<name>.csv (Number, Name, Caption1).
void LoadItems(dimensions::TDimension& ioDimension, const fs::path& iFile) {
  std::ifstream in(iFile);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    const auto a = line.find(','), b = line.find(',', a + 1);
    ioDimension.Items().NewItem(line.substr(a + 1, b - a - 1));
  }
  ioDimension.Items().UpdateNameHash();
}

void Row(const char* iWhat, double iMs, const char* iPeer, double iPeerMs, double iTargetMs, const std::string& iNote) {
  std::printf("| %-40s | %8.0f ms | %-32s | %8.0f ms | %5.2f | %8.0f ms | %-6s | %s\n", iWhat, iMs, iPeer, iPeerMs,
              iPeerMs > 0 ? iMs / iPeerMs : 0.0, iTargetMs, iMs <= iTargetMs ? "met" : "MISSED", iNote.c_str());
}

}  // namespace

int main() {
  // The heap as the server keeps it, so that an import after CLEAR finds the room of the
  // records it replaces as it does there.
  runtime::KeepFreedHeap();
  const fs::path data = Env("DATA", "/tmp/zelq-bench-data-wide-10000000-20261231");
  const std::string nodeDir = Env("ZELQ_BENCH_NODE", "/tmp/zelq-bench-node");
  const int runs = std::atoi(Env("RUNS", "3").c_str());
  if (!fs::exists(data / "records.csv")) {
    std::fprintf(stderr, "no %s\n", (data / "records.csv").c_str());
    return 1;
  }

  // DuckDB first, so both read a file the page cache holds.
  double duckdb = 0;
  {
    const std::string command = "node " + std::string(ZELQ_BENCH_SOURCE) + "/duckdb_read_csv.mjs '" +
                                (data / "records.csv").string() + "' '" + nodeDir + "' " + std::to_string(runs);
    if (FILE* p = ::popen(command.c_str(), "r")) {
      char buffer[64] = {};
      if (std::fgets(buffer, sizeof buffer, p)) duckdb = std::atof(buffer);
      ::pclose(p);
    }
    if (duckdb <= 0) std::fprintf(stderr, "DuckDB was not measured (node or @duckdb/node-api missing)\n");
  }

  access::TAccessContext context;
  dimensions::RegisterDimensionDatabasePart(context);
  tables::RegisterTableDatabasePart(context);
  Sys = std::make_shared<access::TUser>(context.UserRightsLock());
  Sys->IncludeOption(core::ioSys);
  const fs::path folder = fs::temp_directory_path() / ("zelq_import_bench_" + std::to_string(::getpid()));
  fs::create_directories(folder / "Files");
  // The records as a file of the database (a hard link where the file system allows one).
  std::error_code ec;
  fs::create_hard_link(data / "records.csv", folder / "Files" / "records.csv", ec);
  if (ec) fs::copy_file(data / "records.csv", folder / "Files" / "records.csv");
  auto database = std::make_shared<core::TDatabase>(context);
  database->SetDirectory(folder.string());
  auto& dims = *dimensions::DimensionListOf(*database);
  for (const char* name : {"Product", "Region", "Customer", "Version"}) {
    auto d = std::make_unique<dimensions::TDimension>(database.get(), dimensions::dkDefault, 8192);
    d->SetName(name);
    LoadItems(dims.Insert(std::move(d)), data / ("items_" + std::string(name) + ".csv"));
  }
  auto& list = *tables::TableListOf(*database);
  for (const char* name : {"Facts", "Less"}) {
    auto table = std::make_unique<tables::TTable>(*database);
    table->SetName(name);
    auto& t = list.Insert(std::move(table));
    for (const char* d : {"Product", "Region", "Customer", "Version", "Month"})
      if (std::string(name) == "Facts" || std::string(d) != "Customer")
        t.Storage().AddDimension(dims.FindDimension(d)->Number());
    t.Storage().CreateDoubles({"Value", "Quantity"});
  }

  const std::vector<std::string> import{"IMPORT TABLE",
                                        "TABLE=FACTS",
                                        "FILE=records.csv",
                                        "HEADERS=1",
                                        "FIELDSEPARATOR=COMMA",
                                        "CLEAR=TRUE",
                                        "DIMENSION=[PRODUCT].[COLUMN1],[REGION].[COLUMN2],[CUSTOMER].[COLUMN3]",
                                        "DIMENSION=[VERSION].[COLUMN4],[MONTH].[COLUMN5]",
                                        "FIELD=[VALUE].[COLUMN6],[QUANTITY].[COLUMN7]"};
  std::string first, statistic;
  const double importMs = bench::Best(runs, [&] {
    statistic.clear();
    first = Run(
        database, import, [](tables::TTableList& l, core::TCommand& c) { l.ImportTable(c); }, &statistic);
  });
  const std::int64_t records = list.Find("Facts")->Storage().Count();
  std::printf("| what | time | peer | peer time | ratio | target | | note\n|---|---|---|---|---|---|---|---|\n");
  Row("IMPORT TABLE of records.csv (empty table)", importMs, "DuckDB read_csv, all threads", duckdb,
      duckdb > 0 ? duckdb : 0, first + ", " + std::to_string(records) + " records, " + statistic);

  // The same lines into the table that holds them: every record meets its stored one.
  std::vector<std::string> again = import;
  std::erase(again, std::string("CLEAR=TRUE"));
  const double againMs = bench::Best(runs, [&] {
    statistic.clear();
    first = Run(
        database, again, [](tables::TTableList& l, core::TCommand& c) { l.ImportTable(c); }, &statistic);
  });
  Row("IMPORT TABLE of records.csv into them", againMs, "IMPORT TABLE into the empty table", importMs, 3 * importMs,
      first + ", " + statistic);

  // IMPORT_ONLY=1 stops here (to profile the import alone).
  if (std::getenv("IMPORT_ONLY")) {
    fs::remove_all(folder);
    return 0;
  }
  const std::vector<std::string> exportLines{"EXPORT TABLE", "TABLE=FACTS", "FILE=export.txt"};
  const double exportMs = bench::Best(runs, [&] {
    statistic.clear();
    first = Run(
        database, exportLines, [](tables::TTableList& l, core::TCommand& c) { l.ExportTable(c); }, &statistic);
  });
  Row("EXPORT TABLE of the records", exportMs, "IMPORT TABLE of them", importMs, 2 * importMs,
      first + ", " + statistic);

  const std::vector<std::string> copy{"COPY RECORDS", "SOURCE=FACTS", "DESTINATION=LESS", "SUM=[Value].[Value]",
                                      "SUM=[Quantity].[Quantity]"};
  const double copyMs = bench::Best(runs, [&] {
    list.Find("Less")->Storage().Clear();
    statistic.clear();
    first = Run(
        database, copy, [](tables::TTableList& l, core::TCommand& c) { l.CopyRecords(c); }, &statistic);
  });
  Row("COPY RECORDS into one dimension fewer", copyMs, "IMPORT TABLE of the source", importMs, 1000,
      first + ", " + statistic + std::to_string(list.Find("Less")->Storage().Count()) + " records stored");
  fs::remove_all(folder);
  return 0;
}
