// Dimensions and items: the cost of a new database with its 21 fixed dimensions (time and
// heap), and, through a real server on a loopback port as a client sees it, CREATE ITEMS of
// 100,000 items in one request (new, existing, and new into a dimension with 100,000 freed
// numbers), DELETE ITEM of every second of 200,000, SHOW ITEMS of them, and IMPORT DIMENSION of 1,000,000 lines.
// Each figure is printed beside a floor measured in the same run (the same bytes through
// the same road doing no work: a request refused at its dimension, or the items' names
// merely formatted), so the ratio says what the model adds on this machine.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "BenchTiming.h"
#include "E2E.h"
#include "zelq/core/Database.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/runtime/RuntimeContext.h"
#include "zelq/runtime/User.h"

namespace {

using namespace zelq;
using bench::Best;
using bench::Clock;
using bench::Ms;

void Row(const char* iWhat, double iMs, double iFloorMs, const char* iFloor, double iTargetMs) {
  std::printf("| %-44s | %9.1f ms | %9.1f ms | %-28s | %5.2f | %7.0f ms | %s |\n", iWhat, iMs, iFloorMs, iFloor,
              iFloorMs > 0 ? iMs / iFloorMs : 0.0, iTargetMs, iMs <= iTargetMs ? "met" : "MISSED");
}

bool Run(client::TConnection& iConnection, const std::vector<std::string>& iLines, std::size_t* oRecords = nullptr,
         std::string* oFirst = nullptr) {
  client::TCommand c(iConnection, true);
  const bool ok = c.Run(iLines);
  if (oRecords) *oRecords = c.Table().RecordCount();
  if (oFirst) *oFirst = c.Output().empty() ? c.Error() : c.Output()[0];
  return ok;
}

}  // namespace

int main() {
  runtime::TRuntimeContext context;
  dimensions::RegisterDimensionDatabasePart(context);
  std::printf("| what | time | floor | floor is | ratio | target | |\n|---|---|---|---|---|---|---|\n");

  // A database with its fixed dimensions, in-process.
  std::shared_ptr<core::TDatabase> keep;
  const double create = Best(5, [&] { keep = std::make_shared<core::TDatabase>(context); });
  keep.reset();
  malloc_trim(0);
  // Blocks above malloc's mmap threshold (the item blocks of the large fixed dimensions)
  // are counted apart from the arenas' chunks: both are the database's heap.
  const auto heapInUse = [] {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
  };
  const std::size_t before = heapInUse();
  keep = std::make_shared<core::TDatabase>(context);
  const double heapMB = static_cast<double>(heapInUse() - before) / (1024.0 * 1024.0);
  const double names = Best(5, [] {
    std::vector<std::string> v;
    v.reserve(140000);
    for (const auto& f : dimensions::FixedDimensions())
      dimensions::ForEachFixedNumber(f.Kind,
                                     [&](std::int32_t n) { v.push_back(dimensions::FixedItemName(f.Kind, n)); });
  });
  Row("new database with 21 fixed dimensions", create, names, "formatting the item names", 50);
  dimensions::TDimensionList* list = dimensions::DimensionListOf(*keep);
  const double links = Best(5, [&] { list->CreateFixedLinks(); });
  Row("... of which linking the calendar items", links, names, "formatting the item names", 50);
  std::printf("| heap of one new database | %.1f MB | | | | 15 MB | %s |\n", heapMB, heapMB <= 15 ? "met" : "MISSED");
  keep.reset();

  // Through a server, as a client sees it.
  e2e::TServerOptions options;
  options.Databases = {"Bench"};
  e2e::TServerProcess server(options);
  client::TConnection connection = server.Connection();
  std::string error;
  if (!server.Connect(connection, "SYS", e2e::kSysPassword, "Bench", &error)) {
    std::fprintf(stderr, "log-on failed: %s\n", error.c_str());
    return 1;
  }
  Run(connection, {"CREATE DIMENSION", "DIMENSION=Product"});
  std::vector<std::string> create100k{"CREATE ITEMS", "DIMENSION=Product"};
  for (int i = 0; i < 100000; ++i)
    create100k.push_back("ITEM=[P" + std::to_string(100000 + i) + "].[Product " + std::to_string(i) + "]");
  std::vector<std::string> refused = create100k;
  refused[1] = "DIMENSION=Nowhere";
  const double floorCreate = Best(3, [&] { Run(connection, refused); });
  std::string first;
  const double createItems = Best(1, [&] { Run(connection, create100k, nullptr, &first); });
  Row("CREATE ITEMS of 100,000 (one request)", createItems, floorCreate, "same request, no dimension", 300);
  const double editItems = Best(3, [&] { Run(connection, create100k); });
  Row("CREATE ITEMS of 100,000 existing (edit)", editItems, floorCreate, "same request, no dimension", 300);
  // The same names into a dimension whose numbers have 100,000 gaps (every second item of
  // 200,000 deleted): each new item takes a freed number.
  const double hashNames = Best(3, [&] {
    std::unordered_set<std::string> names;
    for (std::size_t i = 2; i < create100k.size(); ++i) names.insert(create100k[i].substr(5));
  });
  double gapItems = 1e300, deleteItems = 1e300, floorDelete = 1e300;
  for (int round = 0; round < 3; ++round) {
    Run(connection, {"DELETE DIMENSION", "DIMENSION=Gaps"});
    Run(connection, {"CREATE DIMENSION", "DIMENSION=Gaps"});
    std::vector<std::string> filled{"CREATE ITEMS", "DIMENSION=Gaps"}, holes{"DELETE ITEM", "DIMENSION=Gaps"};
    for (int i = 0; i < 200000; ++i) filled.push_back("ITEM=G" + std::to_string(i));
    for (int i = 0; i < 200000; i += 2) holes.push_back("ITEM=G" + std::to_string(i));
    Run(connection, filled);
    std::vector<std::string> holesRefused = holes;
    holesRefused[1] = "DIMENSION=Nowhere";
    floorDelete = std::min(floorDelete, Best(1, [&] { Run(connection, holesRefused); }));
    deleteItems = std::min(deleteItems, Best(1, [&] { Run(connection, holes, nullptr, &first); }));
    if (first != "OK") std::fprintf(stderr, "DELETE ITEM answered %s\n", first.c_str());
    std::vector<std::string> request = create100k;
    request[1] = "DIMENSION=Gaps";
    gapItems = std::min(gapItems, Best(1, [&] { Run(connection, request, nullptr, &first); }));
    if (first != "OK") std::fprintf(stderr, "CREATE ITEMS into gaps answered %s\n", first.c_str());
  }
  Row("DELETE ITEM of 100,000 of 200,000 (every second)", deleteItems, floorDelete, "same request, no dimension", 300);
  Row("CREATE ITEMS of 100,000 into 100,000 gaps", gapItems, floorCreate, "same request, no dimension", 300);
  Row("... the same", gapItems, hashNames, "std hash insertion of names", 300);

  std::size_t records = 0;
  const double showFloor = Best(5, [&] { Run(connection, {"SHOW ITEMS", "DIMENSION=DayOfWeek"}); });
  const double showItems = Best(5, [&] {
    Run(connection, {"SHOW ITEMS", "DIMENSION=Product", "MAXRECORDS=0"}, &records);
  });
  Row("SHOW ITEMS of 100,000", showItems, showFloor, "SHOW ITEMS of 7 items", 200);
  if (records != 100000) std::fprintf(stderr, "SHOW ITEMS answered %zu records\n", records);

  const auto files = server.DatabaseFolder("Bench") / "Files";
  std::filesystem::create_directories(files);
  {
    std::ofstream out(files / "million.txt", std::ios::binary);
    std::string buffer;
    for (int i = 0; i < 1000000; ++i) {
      buffer += "I" + std::to_string(1000000 + i) + "\tCaption " + std::to_string(i) + "\n";
      if (buffer.size() > (1 << 20)) {
        out << buffer;
        buffer.clear();
      }
    }
    out << buffer;
  }
  Run(connection, {"CREATE DIMENSION", "DIMENSION=Big"});
  const std::vector<std::string> import{"IMPORT DIMENSION", "DIMENSION=Big", "FILE=million.txt", "ITEM=COLUMN1",
                                        "CAPTION1=COLUMN2"};
  std::vector<std::string> importFloor = import;
  importFloor.push_back("CONTAINS=no line holds this");
  const double floorImport = Best(1, [&] { Run(connection, importFloor); });
  const double importMs = Best(1, [&] { Run(connection, import, nullptr, &first); });
  Row("IMPORT DIMENSION of 1,000,000 lines (new)", importMs, floorImport, "reading them, none imported", 2000);
  if (first != "OK") std::fprintf(stderr, "IMPORT answered %s\n", first.c_str());
  const double importAgain = Best(1, [&] { Run(connection, import); });
  Row("IMPORT DIMENSION of 1,000,000 lines (existing)", importAgain, floorImport, "reading them, none imported", 2000);
  // 100,000 new lines into the dimension with 100,000 freed numbers of the CREATE ITEMS above.
  {
    std::ofstream out(files / "hundred.txt", std::ios::binary);
    for (int i = 0; i < 100000; ++i) out << "H" << 1000000 + i << "\tCaption " << i << "\n";
  }
  const std::vector<std::string> importGaps{"IMPORT DIMENSION", "DIMENSION=Gaps", "FILE=hundred.txt", "ITEM=COLUMN1",
                                            "CAPTION1=COLUMN2"};
  std::vector<std::string> gapsFloor = importGaps;
  gapsFloor.push_back("CONTAINS=no line holds this");
  const double floorGaps = Best(3, [&] { Run(connection, gapsFloor); });
  std::vector<std::string> holes{"DELETE ITEM", "DIMENSION=Gaps"};
  for (std::size_t i = 2; i < create100k.size(); ++i) holes.push_back("ITEM=" + create100k[i].substr(6, 7));
  Run(connection, holes, nullptr, &first);
  if (first != "OK") std::fprintf(stderr, "DELETE ITEM answered %s\n", first.c_str());
  const double importGapsMs = Best(1, [&] { Run(connection, importGaps, nullptr, &first); });
  if (first != "OK") std::fprintf(stderr, "IMPORT into gaps answered %s\n", first.c_str());
  Row("IMPORT DIMENSION of 100,000 lines into 100,000 gaps", importGapsMs, floorGaps, "reading them, none imported",
      300);
  server.Stop();
  return 0;
}
