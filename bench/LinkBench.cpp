// Links. (1) SET RECORDS of a million records through a real server into a table without a
// link, a table with one value link into a table of one dimension fewer, and a table with a
// derivation link from Day into Month, side by side in one run (requests of 10,000 records,
// as a client sees them, and the server's own milliseconds). (2) In-process: the cost per
// stored record of a value push as the destination grows from 10^5 to 10^7 records, beside
// the same stores without the link. (3) In-process: CREATE LINK of a derivation over the
// 10M-record table of the shared benchmark data, beside a plain loop that sums the same
// records into a hash map (the floor of the work).
// Usage: zelq_bench_links [records, default 1000000] [data folder of the wide 10M data]
//        [parts to run, default 123]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "E2E.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/formulas/LinkList.h"
#include "zelq/runtime/RuntimeContext.h"
#include "zelq/tables/TableList.h"

using namespace zelq;

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point iFrom) { return std::chrono::duration<double, std::milli>(Clock::now() - iFrom).count(); }

// Sum of the server's own times, added to by each Run. A measurement has to set it to 0 first and
// read it before the next request is sent.
double GServerMs = 0;

// Sends one request and adds the time found in its statistic lines to GServerMs; the 20 skipped
// characters are the length of "Server Milliseconds=". A request that fails or is not answered
// with OK is reported on stderr under its first line, and the caller carries on.
bool Run(client::TConnection& iConnection, const std::vector<std::string>& iLines) {
  client::TCommand c(iConnection, true);
  const bool ok = c.Run(iLines);
  for (const auto& l : c.Statistic())
    if (l.rfind("Server Milliseconds=", 0) == 0) GServerMs += std::atof(l.c_str() + 20);
  if (!ok || c.Output().empty() || c.Output()[0] != "OK")
    std::fprintf(stderr, "%s answered %s\n", iLines[0].c_str(),
                 c.Output().empty() ? c.Error().c_str() : c.Output()[0].c_str());
  return ok;
}

// Builds one request that creates all items of a dimension: Items("A", "a", 100) gives two head
// lines and then ITEM=a0 to ITEM=a99. The record lines in WireRatios use the same prefixes and
// ranges, so they must change together.
std::vector<std::string> Items(const char* iDimension, const char* iPrefix, int iCount) {
  std::vector<std::string> r{"CREATE ITEMS", std::string("DIMENSION=") + iDimension};
  for (int i = 0; i < iCount; ++i) r.push_back(std::string("ITEM=") + iPrefix + std::to_string(i));
  return r;
}

// ---- (1) through the server ----

void WireRatios(long iRecords) {
  constexpr int kBatch = 10000;
  e2e::TServerOptions options;
  options.Databases = {"Bench"};
  e2e::TServerProcess server(options);
  client::TConnection connection = server.Connection();
  std::string error;
  if (!server.Connect(connection, "SYS", e2e::kSysPassword, "Bench", &error)) {
    std::fprintf(stderr, "log-on failed: %s\n", error.c_str());
    std::exit(1);
  }
  Run(connection, {"CREATE DIMENSIONS", "DIMENSION=A,B"});
  Run(connection, Items("A", "a", 100));
  Run(connection, Items("B", "b", 100));
  // Four source tables of the same shape, so that only the link differs between the timed runs.
  // Plain and Again both stay without one. Day and Month are not created here, so the database has
  // to bring them along.
  for (const char* t : {"Plain", "Valued", "Derived", "Again"})
    Run(connection, {"CREATE TABLE", std::string("TABLE=") + t, "DIMENSION=A,B,Day", "DOUBLE=X"});
  Run(connection, {"CREATE TABLE", "TABLE=Dest", "DIMENSION=A,B", "DOUBLE=Y"});
  Run(connection, {"CREATE TABLE", "TABLE=Monthly", "DIMENSION=A,B,Month", "DOUBLE=X"});
  // The value link's destination holds every record a source record reaches.
  std::vector<std::string> dest{"SET RECORDS", "TABLE=Dest"};
  for (int a = 0; a < 100; ++a)
    for (int b = 0; b < 100; ++b)
      dest.push_back("RECORD=I.[A].[a" + std::to_string(a) + "],I.[B].[b" + std::to_string(b) + "],V.[Y].[0]");
  Run(connection, dest);
  // Both links are created while their source tables are still empty, so the timed SET RECORDS
  // requests carry the whole cost of keeping the destinations up to date.
  Run(connection, {"CREATE LINK", "LINK=V", "SOURCE=Valued", "DESTINATION=Dest", "FIELD=[X].[Y]", "SUM=Day"});
  Run(connection,
      {"CREATE LINK", "LINK=D", "SOURCE=Derived", "DESTINATION=Monthly", "FIELD=[X].[X]", "DERIVATION=TRUE"});
  // Every (a, b, day) once, in a scattered order: 100 x 100 x 100 days of 2024.
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(iRecords));
  for (long i = 0; i < iRecords; ++i) {
    // 7919 shares no factor with the default 1,000,000, so k takes each value from 0 to 999,999
    // once, in scattered order. For i = 1, k is 7919, which gives a = 19, b = 79, d = 0 and the
    // value 1 + 7919 % 7 = 3, on 2024-01-01.
    const long k = (i * 7919) % iRecords;
    const int a = static_cast<int>(k % 100), b = static_cast<int>((k / 100) % 100), d = static_cast<int>(k / 10000);
    // Months are cut to 28 days so that each date exists in any month: d = 99 becomes month 1 + 3
    // = 4 and day 1 + 15 = 16, that is 2024-04-16.
    const int month = 1 + d / 28, day = 1 + d % 28;
    char line[160];
    std::snprintf(line, sizeof line, "I.[A].[a%d],I.[B].[b%d],I.[Day].[2024-%02d-%02d],V.[X].[%d]", a, b, month, day,
                  1 + static_cast<int>(k % 7));
    lines.emplace_back(line);
  }
  // Sends all prepared lines to one table in batches and returns the client's time, with the
  // server's share in oServer. The last batch may be shorter: 25,000 records go out as 10,000,
  // 10,000 and 5,000. Joining the request strings is part of the client's time but not of the
  // server's, which is one reason the two ratios differ.
  auto timed = [&](const char* iTable, double& oServer) {
    GServerMs = 0;
    const auto start = Clock::now();
    for (long from = 0; from < iRecords; from += kBatch) {
      std::vector<std::string> r{"SET RECORDS", std::string("TABLE=") + iTable};
      for (long i = from; i < from + kBatch && i < iRecords; ++i)
        r.push_back("RECORD=" + lines[static_cast<std::size_t>(i)]);
      Run(connection, r);
    }
    oServer = GServerMs;
    return Ms(start);
  };
  double plainServer = 0, valuedServer = 0, derivedServer = 0, againServer = 0;
  const double plain = timed("Plain", plainServer);
  const double valued = timed("Valued", valuedServer);
  const double derived = timed("Derived", derivedServer);
  const double again = timed("Again", againServer);
  // The table without a link is measured first and last, around the linked ones, and the faster
  // run is the base. A slow first run therefore cannot make the links look cheaper than they are.
  const double base = std::min(plain, again), baseServer = std::min(plainServer, againServer);
  std::printf("\n(1) SET RECORDS of %ld new records in requests of %d, through a real server\n\n", iRecords, kBatch);
  std::printf(
      "| table | client ms | server ms | ratio (client) | ratio (server) | target | "
      "|\n|---|---|---|---|---|---|---|\n");
  std::printf("| no link (best of two runs: %.0f, %.0f ms) | %.0f | %.0f | 1.00 | 1.00 | | |\n", plain, again, base,
              baseServer);
  // The verdict rests on the server ratio; the client ratio is only shown. With a base of 2000 ms,
  // a value link at 3800 ms gives 1.90 and is met.
  std::printf("| value link into (A, B) | %.0f | %.0f | %.2f | %.2f | <= 2 | %s |\n", valued, valuedServer,
              valued / base, valuedServer / baseServer, valuedServer / baseServer <= 2 ? "met" : "MISSED");
  std::printf("| derivation Day -> Month | %.0f | %.0f | %.2f | %.2f | <= 2.5 | %s |\n", derived, derivedServer,
              derived / base, derivedServer / baseServer, derivedServer / baseServer <= 2.5 ? "met" : "MISSED");
  server.Stop();
}

// ---- in-process databases ----

struct TBenchDatabase {
  // Declared before Database because the database is built on this context. Members are destroyed
  // in reverse order, so the struct lets go of the database first.
  runtime::TRuntimeContext Server;
  std::shared_ptr<core::TDatabase> Database;
  TBenchDatabase() {
    // The parts are registered before the database is constructed. The methods below dereference
    // the dimension, table and link lists without a check, so they rely on all three being
    // present.
    dimensions::RegisterDimensionDatabasePart(Server);
    tables::RegisterTableDatabasePart(Server);
    formulas::RegisterLinkDatabasePart(Server);
    Database = std::make_shared<core::TDatabase>(Server);
  }
  dimensions::TDimensionList& Dimensions() { return *dimensions::DimensionListOf(*Database); }
  // A dimension whose items are named by their numbers, from 1000.
  dimensions::TDimension& Dimension(const char* iName, int iItems) {
    // The name is set while the object is still owned here; Insert then takes ownership, and the
    // returned reference is used to add the items. FlatCost builds its keys as 1000 + index, so it
    // relies on the items being numbered in the order they are created.
    auto d = std::make_unique<dimensions::TDimension>(Database.get(), dimensions::dkDefault, 1 << 16);
    d->SetName(iName);
    auto& inserted = Dimensions().Insert(std::move(d));
    for (int i = 0; i < iItems; ++i) inserted.Items().NewItem(std::to_string(1000 + i));
    return inserted;
  }
  tables::TTable& Table(const char* iName, std::vector<const char*> iDimensions, std::vector<std::string> iDoubles) {
    auto table = std::make_unique<tables::TTable>(*Database);
    table->SetName(iName);
    auto& t = tables::TableListOf(*Database)->Insert(std::move(table));
    // Each name must already be a dimension of this database, since the lookup result is
    // dereferenced at once. The order of the names is the order of the values in a record key, and
    // the order of iDoubles gives the column indexes used with SetDoubleValue.
    for (const char* d : iDimensions) t.Storage().AddDimension(Dimensions().FindDimension(d)->Number());
    t.Storage().CreateDoubles(iDoubles);
    return t;
  }
  // Takes the lines without their command word, by value because it is put in front here. On
  // failure the command's output goes to stderr and the callers end the program, as timings
  // without the link would mean nothing.
  bool Link(std::vector<std::string> iLines) {
    core::TCommand command(core::cfTCP);
    iLines.insert(iLines.begin(), "CREATE LINK");
    command.Input().Assign(iLines);
    if (formulas::LinkListOf(*Database)->CreateLink(command)) return true;
    for (const auto& l : command.Output().Lines()) std::fprintf(stderr, "%s\n", l.c_str());
    return false;
  }
};

// ---- (2) the cost per stored record as the destination grows ----

void FlatCost() {
  constexpr int kStores = 300000;
  std::printf("\n(2) one stored record with a value link into a destination of n records, in-process\n\n");
  std::printf(
      "| destination records | ns per record, no link | ns, value link | ns, floor: find and add in the destination "
      "by hand | ns, the link's own rest | ratio |\n|---|---|---|---|---|---|\n");
  for (const long n : {100000L, 1000000L, 10000000L}) {
    TBenchDatabase db;
    // n / 1000 items in A times 1000 in B make exactly n pairs, so n has to be a multiple of 1000.
    db.Dimension("A", static_cast<int>(n / 1000));
    db.Dimension("B", 1000);
    db.Dimension("C", 10);
    auto& dest = db.Table("Dest", {"A", "B"}, {"Y"});
    auto& linked = db.Table("Linked", {"A", "B", "C"}, {"X"});
    auto& plain = db.Table("Plain", {"A", "B", "C"}, {"X"});
    // Fills the destination with every (A, B) pair once, in ascending key order: k = 12345 gives
    // the key (1012, 1345). Every later push thus meets an existing record, and the destination
    // keeps its size of n while the stores are timed.
    for (long k = 0; k < n; ++k) {
      const std::int32_t key[] = {static_cast<std::int32_t>(1000 + k / 1000),
                                  static_cast<std::int32_t>(1000 + k % 1000)};
      dest.Storage().AppendRecord(key);
    }
    if (!db.Link({"LINK=V", "SOURCE=LINKED", "DESTINATION=DEST", "FIELD=[X].[Y]", "SUM=C"})) std::exit(1);
    // The fixed seed gives the same keys in every run, and both tables get them in the same order.
    // Keys may repeat: for n = 100,000 there are 100 x 1000 x 10 = 1,000,000 possible ones for
    // 300,000 draws.
    std::mt19937 random(7);
    std::vector<std::array<std::int32_t, 3>> keys(kStores);
    for (auto& k : keys)
      k = {static_cast<std::int32_t>(1000 + random() % (n / 1000)), static_cast<std::int32_t>(1000 + random() % 1000),
           static_cast<std::int32_t>(1000 + random() % 10)};
    const tables::TStorageDouble one[] = {{0, 1.0}};
    auto store = [&](tables::TTable& iTable) {
      const auto start = Clock::now();
      for (const auto& k : keys) iTable.Storage().SetTableRecord(k, one, {});
      // Milliseconds for the whole loop into nanoseconds per store: 30 ms is 30,000,000 ns, and
      // over 300,000 stores that makes 100 ns.
      return Ms(start) * 1e6 / kStores;
    };
    // The floor of the push: finding the destination record and adding into it by hand.
    auto& destination = dest.Storage();
    // Uses the first two parts of the same keys, the ones that remain once C is summed away. The
    // lookup needs no check for a missing record because all pairs were appended above. The 1.0
    // added each time stays in the destination, which does not matter as its sums are not read
    // afterwards.
    const auto start = Clock::now();
    for (const auto& k : keys) {
      const std::int32_t key[] = {k[0], k[1]};
      const auto record = destination.GetRecord(key);
      destination.SetDoubleValue(record, 0, destination.DoubleValue(record, 0) + 1.0);
    }
    const double floor = Ms(start) * 1e6 / kStores;
    const double without = store(plain), with = store(linked);
    // The fifth figure is what the link costs beyond the plain store and the push by hand: 500 ns
    // with the link, 200 without and a floor of 150 leave 150. It is a difference of separate
    // timings, so noise can push it below zero.
    std::printf("| %ld | %.0f | %.0f | %.0f | %.0f | %.2f |\n", n, without, with, floor, with - without - floor,
                with / without);
  }
}

// ---- (3) CREATE LINK of a derivation over the 10M-record wide data ----

void DerivationOverWideData(const std::string& iFolder) {
  std::ifstream file(iFolder + "/records.csv");
  if (!file) {
    std::printf("\n(3) skipped: no %s/records.csv\n", iFolder.c_str());
    return;
  }
  TBenchDatabase db;
  db.Dimension("Product", 10000);
  db.Dimension("Region", 200);
  db.Dimension("Customer", 5000);
  db.Dimension("Version", 4);
  // The order of the dimensions fixes the key positions used below: Region is k[1] and Month is
  // k[4]. Value is column 0 and Quantity column 1 in all three tables. Month and Year are looked
  // up without being created here.
  auto& wide = db.Table("Wide", {"Product", "Region", "Customer", "Version", "Month"}, {"Value", "Quantity"});
  auto& years = db.Table("Years", {"Region", "Year"}, {"Value", "Quantity"});
  auto& months = db.Table("Months", {"Version", "Month"}, {"Value", "Quantity"});
  const auto* monthDimension = db.Dimensions().FindDimension("Month");
  struct TRow {
    std::array<std::int32_t, 5> Key;
    double Value, Quantity;
  };
  std::vector<TRow> rows;
  rows.reserve(10000000);
  std::unordered_map<std::string, std::int32_t> monthNumbers;
  std::string line;
  // Drops the first line of the file before the data lines are parsed.
  std::getline(file, line);
  auto start = Clock::now();
  while (std::getline(file, line)) {
    TRow row{};
    const char* p = line.c_str();
    char* end = nullptr;
    // Four integers come first, each followed by one separator, which end + 1 steps over. They go
    // into the key as they are, so they must be item numbers of the dimensions created above. A
    // line "1005,1010,1200,1001,2024-03,12.5,3" leaves p at "2024-03".
    for (int i = 0; i < 4; ++i) {
      row.Key[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(std::strtol(p, &end, 10));
      p = end + 1;
    }
    const std::string month(p, 7);
    // The item lookup runs only when a month text is first seen; later rows take the number from
    // the map. The month has to exist as an item, because the result is dereferenced directly.
    auto [it, added] = monthNumbers.try_emplace(month, 0);
    if (added) it->second = monthDimension->Items().FindItem(month)->Number();
    row.Key[4] = it->second;
    // Seven characters of month and one separator. strtod then stops at the separator after Value,
    // and Quantity starts one character further on.
    p += 8;
    row.Value = std::strtod(p, &end);
    row.Quantity = std::strtod(end + 1, nullptr);
    rows.push_back(row);
  }
  // Arrays compare element by element, so the rows are ordered by Product first and Month last,
  // and AppendRecord receives ascending keys just as in FlatCost. Reading, sorting and storing all
  // fall into loadMs and stay out of the link timings.
  std::sort(rows.begin(), rows.end(), [](const TRow& a, const TRow& b) { return a.Key < b.Key; });
  for (const TRow& r : rows) {
    const auto record = wide.Storage().AppendRecord(r.Key);
    wide.Storage().SetDoubleValue(record, 0, r.Value);
    wide.Storage().SetDoubleValue(record, 1, r.Quantity);
  }
  const double loadMs = Ms(start);
  // The floor: the same sums by (Region, month) in a hash map, straight from the store.
  start = Clock::now();
  std::unordered_map<std::int64_t, std::pair<double, double>> sums;
  const auto& store = wide.Storage();
  for (std::int32_t c = 0; c < store.ChunksCount(); ++c) {
    const auto& chunk = store.Chunk(c);
    for (std::int32_t i = 0; i < chunk.Count; ++i) {
      // The 5 is the number of dimensions of Wide and must change along with it.
      const std::int32_t* k = chunk.Key(i, 5);
      // Packs both numbers into one map key, Region in the upper 32 bits and Month in the lower.
      // Region is widened before the shift so that no bits are lost, and Month goes through an
      // unsigned type so that a sign could not spread into the upper half. A pair seen for the
      // first time starts at 0 and 0.
      auto& s = sums[static_cast<std::int64_t>(k[1]) << 32 | static_cast<std::uint32_t>(k[4])];
      s.first += chunk.Doubles[0][static_cast<std::size_t>(i)];
      s.second += chunk.Doubles[1][static_cast<std::size_t>(i)];
    }
  }
  const double floorMs = Ms(start);
  start = Clock::now();
  // SUM names the source dimensions that the destination lacks. Region and Month remain, and as
  // Years has Year instead of Month, the link has to convert each month to its year. Wide is
  // already full, so the timing covers deriving from all its records.
  if (!db.Link({"LINK=Y", "SOURCE=WIDE", "DESTINATION=YEARS", "FIELD=[VALUE].[VALUE],[QUANTITY].[QUANTITY]",
                "SUM=PRODUCT,CUSTOMER,VERSION", "DERIVATION=TRUE"}))
    std::exit(1);
  const double yearsMs = Ms(start);
  start = Clock::now();
  if (!db.Link({"LINK=M", "SOURCE=WIDE", "DESTINATION=MONTHS", "FIELD=[VALUE].[VALUE],[QUANTITY].[QUANTITY]",
                "SUM=PRODUCT,REGION,CUSTOMER", "DERIVATION=TRUE"}))
    std::exit(1);
  const double monthsMs = Ms(start);
  // Checks the Value column of Years against the parsed rows: summing over dimensions must leave
  // the grand total unchanged.
  double total = 0, derived = 0;
  for (const TRow& r : rows) total += r.Value;
  for (std::int32_t c = 0; c < years.Storage().ChunksCount(); ++c)
    for (std::int32_t i = 0; i < years.Storage().Chunk(c).Count; ++i)
      derived += years.Storage().Chunk(c).Doubles[0][static_cast<std::size_t>(i)];
  std::printf("\n(3) CREATE LINK with DERIVATION over the %zu records of %s (loaded in %.0f ms), in-process\n\n",
              rows.size(), iFolder.c_str(), loadMs);
  std::printf("| what | ms | derived records | target | |\n|---|---|---|---|---|\n");
  std::printf("| floor: sums by (Region, Month) in a hash map | %.0f | %zu | | |\n", floorMs, sums.size());
  std::printf(
      "| CREATE LINK into (Region, Year), Month converted, SUM of 3 dimensions | %.0f | %lld | <= 2000 | %s |\n",
      yearsMs, static_cast<long long>(years.Storage().Count()), yearsMs <= 2000 ? "met" : "MISSED");
  std::printf("| CREATE LINK into (Version, Month), SUM of 3 dimensions | %.0f | %lld | <= 2000 | %s |\n", monthsMs,
              static_cast<long long>(months.Storage().Count()), monthsMs <= 2000 ? "met" : "MISSED");
  // The tolerance is relative because the two totals add the same numbers in different orders and
  // round differently: for a total of 1,000,000 a difference of up to 1 still counts as equal.
  std::printf("| checksum: derived Value %s the source's | | | | |\n",
              std::abs(derived - total) <= 1e-6 * std::abs(total) ? "equals" : "DIFFERS FROM");
}

}  // namespace

// Each part runs if its digit occurs in the third argument, so "13" leaves out the second, and the
// order is fixed whatever the argument's order. The record count matters only to part 1 and the
// folder only to part 3.
int main(int argc, char** argv) {
  const long records = argc > 1 ? std::atol(argv[1]) : 1000000;
  const std::string folder = argc > 2 ? argv[2] : "/tmp/zelq-bench-data-wide-10000000-20261231";
  const std::string parts = argc > 3 ? argv[3] : "123";
  if (parts.find('1') != std::string::npos) WireRatios(records);
  if (parts.find('2') != std::string::npos) FlatCost();
  if (parts.find('3') != std::string::npos) DerivationOverWideData(folder);
  return 0;
}
