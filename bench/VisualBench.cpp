// A table's own formula graph (Total = Price x Quantity x (1 - Discount): three Fields, a
// Number, a Subtraction and two Multiplications), measured two ways, each beside its peer
// in the same run:
// - over the wire, as a client sees it: SET RECORDS of 1,000,000 records (requests of 10,000)
//   into a table with the graph, beside the same requests into a table without one
//   (target: at most 1.5 times);
// - in-process on 10,000,000 records: SET TABLE VISUAL, which recomputes every record on
//   all threads (target: at most 1 s), the same recomputation on one thread, and the floor,
//   a hand-written loop over the store's columns.
// Where the math kinds are not built yet the graph is one of the same size made of logic
// kinds (Total = IfThenElse(Greater(Price, Quantity), Price, Discount)); the table says so.
// Usage: zelq_bench_visual [wire records, default 1000000] [in-process records, default 10000000]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "BenchTiming.h"
#include "E2E.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/formulas/TableVisual.h"
#include "zelq/formulas/VisualKinds.h"
#include "zelq/runtime/RuntimeContext.h"
#include "zelq/tables/TableList.h"

using namespace zelq;
using bench::Clock;
using bench::Ms;

namespace {

// A kind counts as built when it has a Factory. The three names must be registered even when they
// are not built, because the lookup result is dereferenced unchecked. The answer is worked out
// once and kept, so the graph, the hand-written formula and the printed label follow the same
// branch.
bool MathBuilt() {
  static const bool built = [] {
    const auto& kinds = formulas::VisualKinds();
    return kinds.FindNormalised("Multiplication")->Factory && kinds.FindNormalised("Subtraction")->Factory &&
           kinds.FindNormalised("Number")->Factory;
  }();
  return built;
}

// Each ITEM line opens an item, ITEMID names it, and the ITEMINPUT lines that follow are its
// inputs in order. An input may name an item defined further down, as r does with pq and rest. For
// a Field the input is a column, for a Number the constant itself. Price 10.5, Quantity 4 and
// Discount 0.5 give pq = 42, rest = 0.5 and r = 21.
std::vector<std::string> VisualLines() {
  if (MathBuilt())
    return {"GROUP=Total",        "ITEM=Multiplication",
            "ITEMID=r",           "ITEMINPUT=pq",
            "ITEMINPUT=rest",     "ITEM=Multiplication",
            "ITEMID=pq",          "ITEMINPUT=p",
            "ITEMINPUT=q",        "ITEM=Field",
            "ITEMID=p",           "ITEMINPUT=Price",
            "ITEM=Field",         "ITEMID=q",
            "ITEMINPUT=Quantity", "ITEM=Subtraction",
            "ITEMID=rest",        "ITEMINPUT=one",
            "ITEMINPUT=d",        "ITEM=Number",
            "ITEMID=one",         "ITEMINPUT=1",
            "ITEM=Field",         "ITEMID=d",
            "ITEMINPUT=Discount"};
  // Price is read by two Field items, p for the result and p2 for the comparison. With Price 10.5,
  // a Quantity of 4 gives 10.5, and a Quantity of 20 gives the Discount.
  return {"GROUP=Total",        "ITEM=IfThenElse", "ITEMID=r",     "ITEMINPUT=c",       "ITEMINPUT=p", "ITEMINPUT=d",
          "ITEM=Greater",       "ITEMID=c",        "ITEMINPUT=p2", "ITEMINPUT=q",       "ITEM=Field",  "ITEMID=p",
          "ITEMINPUT=Price",    "ITEM=Field",      "ITEMID=p2",    "ITEMINPUT=Price",   "ITEM=Field",  "ITEMID=q",
          "ITEMINPUT=Quantity", "ITEM=Field",      "ITEMID=d",     "ITEMINPUT=Discount"};
}

// Has to compute in the same order as the graph, (Price x Quantity) x (1 - Discount), because
// InProcess compares the two results exactly. Another grouping could round differently in the last
// bit and be reported as a wrong record.
double Formula(double iPrice, double iQuantity, double iDiscount) {
  if (MathBuilt()) return iPrice * iQuantity * (1 - iDiscount);
  return iPrice > iQuantity ? iPrice : iDiscount;
}

// oFirst receives the first output line, or the error text when there is no output, so "OK" can be
// told from any other answer.
bool Run(client::TConnection& iConnection, const std::vector<std::string>& iLines, std::string* oFirst = nullptr) {
  client::TCommand c(iConnection, true);
  const bool ok = c.Run(iLines);
  if (oFirst) *oFirst = c.Output().empty() ? c.Error() : c.Output()[0];
  return ok;
}

// Names run from the prefix with 0 to iCount - 1 (P0 to P999), the same range that the generated
// records draw from.
std::vector<std::string> Items(const char* iDimension, const char* iPrefix, int iCount) {
  std::vector<std::string> r{"CREATE ITEMS", std::string("DIMENSION=") + iDimension};
  for (int i = 0; i < iCount; ++i) r.push_back(std::string("ITEM=") + iPrefix + std::to_string(i));
  return r;
}

// A ratio target takes precedence over a time target. With both at 0 the row is for information
// only, and its target and verdict stay blank. For example, 1200 ms beside a peer of 1000 ms is a
// ratio of 1.20 and meets a target of 1.5.
void Row(const char* iWhat, double iMs, double iPeerMs, const char* iPeer, double iTargetRatio, double iTargetMs) {
  const double ratio = iPeerMs > 0 ? iMs / iPeerMs : 0;
  const bool met = iTargetRatio > 0 ? ratio <= iTargetRatio : iMs <= iTargetMs;
  char target[40] = "";
  if (iTargetRatio > 0)
    std::snprintf(target, sizeof target, "<= %.1f x", iTargetRatio);
  else if (iTargetMs > 0)
    std::snprintf(target, sizeof target, "<= %.0f ms", iTargetMs);
  std::printf("| %-52s | %8.0f ms | %8.0f ms | %-34s | %5.2f | %-12s | %s |\n", iWhat, iMs, iPeerMs, iPeer, ratio,
              target,
              target[0] == 0 ? ""
              : met          ? "met"
                             : "MISSED");
}

int Wire(long iRecords) {
  constexpr int kBatch = 10000;
  e2e::TServerOptions options;
  options.Databases = {"Bench"};
  e2e::TServerProcess server(options);
  client::TConnection connection = server.Connection();
  std::string error, first;
  if (!server.Connect(connection, "SYS", e2e::kSysPassword, "Bench", &error)) {
    std::fprintf(stderr, "log-on failed: %s\n", error.c_str());
    return 1;
  }
  Run(connection, {"CREATE DIMENSIONS", "DIMENSION=Product,Region,Customer"});
  Run(connection, Items("Product", "P", 1000));
  Run(connection, Items("Region", "R", 100));
  Run(connection, Items("Customer", "C", 100));
  // Both tables get the same dimensions and columns, and only Computed gets the graph, so the
  // difference between their times is what the graph costs.
  for (const char* table : {"Plain", "Computed"})
    Run(connection, {"CREATE TABLE", std::string("TABLE=") + table, "DIMENSION=Product,Region,Customer",
                     "DOUBLE=Price,Quantity,Discount,Total"});
  std::vector<std::string> set = {"SET TABLE VISUAL", "TABLE=Computed"};
  for (auto& l : VisualLines()) set.push_back(l);
  Run(connection, set, &first);
  // Without the graph the two tables would be alike and the comparison would mean nothing, so the
  // run ends here.
  if (first != "OK") {
    std::fprintf(stderr, "SET TABLE VISUAL answered %s\n", first.c_str());
    return 1;
  }
  std::vector<std::vector<std::string>> requests;
  // A fixed seed makes each run of the bench send the same records.
  std::uint64_t state = 20261231;
  // Sends whole batches only: 25,000 records asked for become three requests of 10,000.
  for (long done = 0; done < iRecords; done += kBatch) {
    std::vector<std::string> r{"SET RECORDS", "TABLE=Plain"};
    r.reserve(kBatch + 2);
    for (int i = 0; i < kBatch; ++i) {
      // A linear congruential generator that relies on unsigned overflow wrapping at 2^64. Its
      // lowest bits repeat after short cycles, so the next line drops 20 of them.
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      const auto x = state >> 20;
      char line[200];
      // Each field takes its own shift of x, and the remainders stay within the items created
      // above: P0 to P999, R0 to R99, C0 to C99. A key may come up more than once. Total is not
      // sent, so that in Computed it is left to the graph. The longest line is about 115
      // characters and fits the buffer.
      std::snprintf(line, sizeof line,
                    "RECORD=I.[Product].[P%d],I.[Region].[R%d],I.[Customer].[C%d],V.[Price].[%d.5],V.[Quantity].[%d],"
                    "V.[Discount].[0.%d]",
                    static_cast<int>(x % 1000), static_cast<int>((x >> 10) % 100), static_cast<int>((x >> 17) % 100),
                    static_cast<int>((x >> 24) % 100), static_cast<int>((x >> 32) % 50),
                    static_cast<int>((x >> 40) % 10));
      r.emplace_back(line);
    }
    requests.push_back(std::move(r));
  }
  auto computed = requests;
  // Entry 1 is the TABLE line, the only difference between the two sets. The copy is made before
  // any clock starts.
  for (auto& r : computed) r[1] = "TABLE=Computed";
  auto send = [&](const std::vector<std::vector<std::string>>& iRequests) {
    const auto t = Clock::now();
    for (const auto& r : iRequests) {
      Run(connection, r, &first);
      // One failed request would make the total time too short to compare, so the program stops at
      // once.
      if (first != "OK") {
        std::fprintf(stderr, "SET RECORDS answered %s\n", first.c_str());
        std::exit(1);
      }
    }
    return Ms(t);
  };
  // Alternating, best of three each: the second and third rounds update what the first stored.
  double plain = 1e300, withVisual = 1e300;
  // Taking turns lets a slow spell of the machine fall on both tables instead of on one.
  for (int round = 0; round < 3; ++round) {
    plain = std::min(plain, send(requests));
    withVisual = std::min(withVisual, send(computed));
  }
  char what[100];
  std::snprintf(what, sizeof what, "SET RECORDS, %ld records, table with the graph", iRecords);
  Row(what, withVisual, plain, "the same into a table without one", 1.5, 0);
  Run(connection, {"SHOW RECORDS", "TABLE=Computed", "MAXRECORDS=1"}, &first);
  server.Stop();
  return 0;
}

int InProcess(long iRecords) {
  runtime::TRuntimeContext context;
  dimensions::RegisterDimensionDatabasePart(context);
  tables::RegisterTableDatabasePart(context, formulas::TableFormulas());
  auto database = std::make_shared<core::TDatabase>(context);
  auto& dims = *dimensions::DimensionListOf(*database);
  // Only the number of products grows with iRecords, as 100 x 100 records belong to each:
  // 10,000,000 gives 1,000 products and 25,000 gives 2, hence 20,000 records. Below 10,000 there
  // is still one product and so 10,000 records.
  const int sizes[] = {static_cast<int>(std::max(1L, iRecords / 10000)), 100, 100};
  std::vector<std::vector<std::int32_t>> numbers(3);
  const char* names[] = {"Product", "Region", "Customer"};
  auto table = std::make_unique<tables::TTable>(*database);
  table->SetName("Sales");
  // The list takes over the table here; from now on it is reached through this reference, as the
  // unique_ptr has been moved from.
  tables::TTable& sales = tables::TableListOf(*database)->Insert(std::move(table));
  for (int d = 0; d < 3; ++d) {
    auto dimension = std::make_unique<dimensions::TDimension>(database.get(), dimensions::dkDefault, 8192);
    dimension->SetName(names[d]);
    auto& inserted = dims.Insert(std::move(dimension));
    for (int i = 0; i < sizes[d]; ++i)
      numbers[d].push_back(inserted.Items().NewItem("I" + std::to_string(i))->Number());
    sales.Storage().AddDimension(inserted.Number());
  }
  // The position in this list is the column index used below: Price 0, Quantity 1, Discount 2,
  // Total 3.
  sales.Storage().CreateDoubles({"Price", "Quantity", "Discount", "Total"});
  tables::TTableStorage& storage = sales.Storage();
  std::uint64_t state = 7;
  for (std::int32_t a : numbers[0])
    for (std::int32_t b : numbers[1])
      for (std::int32_t c : numbers[2]) {
        // The key follows the order of the AddDimension calls. The three loops visit each
        // combination once, so no key is appended twice.
        const std::int32_t key[] = {a, b, c};
        const tables::TStorageRecord r = storage.AppendRecord(key);
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Price lies between 0.5 and 99.5, Quantity between 0 and 49, Discount between 0 and 0.9.
        // Total is not set; LoadVisual has to fill it.
        storage.SetDoubleValue(r, 0, static_cast<double>((state >> 24) % 100) + 0.5);
        storage.SetDoubleValue(r, 1, static_cast<double>((state >> 32) % 50));
        storage.SetDoubleValue(r, 2, static_cast<double>((state >> 40) % 10) / 10);
      }
  const long count = static_cast<long>(storage.Count());
  core::TCommand command(core::cfTCP);
  std::vector<std::string> lines = {"SET TABLE VISUAL", "TABLE=Sales"};
  for (auto& l : VisualLines()) lines.push_back(l);
  // The command carries the same lines a client would send, so LoadVisual reads the graph from its
  // input without a server.
  command.Input().Assign(lines);
  const auto graphs = formulas::TableFormulas();
  // The clock starts once the records and the command's lines are ready, so it covers making the
  // graph, reading it and recomputing the table.
  auto t = Clock::now();
  if (!storage.LoadVisual(command, graphs->NewTableVisual(sales))) {
    std::fprintf(stderr, "SET TABLE VISUAL failed: %s\n", command.Output().Lines().front().c_str());
    return 1;
  }
  const double all = Ms(t);
  // Every record checked against the formula.
  for (std::int32_t c = 0; c < storage.ChunksCount(); ++c) {
    // This check has to come before the floor loop, which writes Formula's own results into column
    // 3 and would hide a wrong Total.
    const auto& chunk = storage.Chunk(c);
    for (std::int32_t i = 0; i < chunk.Count; ++i)
      if (chunk.Doubles[3][i] != Formula(chunk.Doubles[0][i], chunk.Doubles[1][i], chunk.Doubles[2][i])) {
        std::fprintf(stderr, "record %d of chunk %d computed wrongly\n", i, c);
        return 1;
      }
  }
  // Recomputes record by record on the calling thread. The key is passed as a span over the three
  // item numbers of the record, so width must equal the number of dimensions added above.
  const double one = bench::Best(3, [&] {
    const std::size_t width = 3;
    for (std::int32_t c = 0; c < storage.ChunksCount(); ++c) {
      const auto& chunk = storage.Chunk(c);
      for (std::int32_t i = 0; i < chunk.Count; ++i)
        storage.Visual()->Run(storage, std::span<const std::int32_t>(chunk.Key(i, width), width),
                              tables::TStorageRecord{c, i}, false);
    }
  });
  // Gathers one result per chunk and is read in the return statement, so the compiler can't treat
  // the floor loop's work as unused.
  double sink = 0;
  const double floor = bench::Best(3, [&] {
    for (std::int32_t c = 0; c < storage.ChunksCount(); ++c) {
      // Chunk hands out a const reference, while the floor has to write the Total column directly,
      // without a SetDoubleValue call per record.
      auto& chunk = const_cast<tables::TStorageChunk&>(storage.Chunk(c));
      for (std::int32_t i = 0; i < chunk.Count; ++i)
        chunk.Doubles[3][i] = Formula(chunk.Doubles[0][i], chunk.Doubles[1][i], chunk.Doubles[2][i]);
      sink += chunk.Doubles[3][0];
    }
  });
  char what[120];
  std::snprintf(what, sizeof what, "SET TABLE VISUAL, %ld records, %u threads", count,
                std::thread::hardware_concurrency());
  Row(what, all, floor, "hand-written loop, 1 thread", 0, 1000);
  std::snprintf(what, sizeof what, "the same recomputation on 1 thread, %ld records", count);
  // Both targets are 0, so this row shows a time and a ratio without a verdict.
  Row(what, one, floor, "hand-written loop, 1 thread", 0, 0);
  // Neither formula can go below 0 for the values generated above, so the sum isn't negative and
  // the result is 0.
  return sink < 0 ? 2 : 0;
}

}  // namespace

// A count of 0 skips its part, so "0 10000000" runs only the in-process half. atol also gives 0
// for text that is no number.
int main(int argc, char** argv) {
  const long wire = argc > 1 ? std::atol(argv[1]) : 1000000;
  const long inProcess = argc > 2 ? std::atol(argv[2]) : 10000000;
  std::printf("Graph: %s\n\n", MathBuilt()
                                   ? "Total = Price x Quantity x (1 - Discount), 7 items"
                                   : "math kinds not built: IfThenElse(Greater(Price, Quantity), Price, Discount)");
  std::printf("| what | time | peer | peer is | ratio | target | |\n|---|---|---|---|---|---|---|\n");
  // A failed wire part ends the program before the in-process part starts.
  if (wire > 0 && Wire(wire) != 0) return 1;
  if (inProcess > 0) return InProcess(inProcess);
  return 0;
}
