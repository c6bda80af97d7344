// Trees through a real server on a loopback port, as a client sees it: IMPORT TREE of a
// product tree of 10,000 leaves under 100 groups and 10 categories, SET TREE ITEMS of the
// same nodes in one request, SHOW TREE ITEMS of them, and IMPORT TREE of 1,000,000 leaves;
// in-process, the heap that one placement costs. Each time is printed beside a floor
// measured in the same run (the same bytes through the same road doing no tree work).
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "E2E.h"
#include "zelq/core/Database.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/runtime/RuntimeContext.h"

namespace {

using namespace zelq;
using Clock = std::chrono::steady_clock;

// steady_clock never steps back when the system time is adjusted, so the difference can't come out
// negative. The result keeps fractions of a millisecond.
double Ms(Clock::time_point iStart) { return std::chrono::duration<double, std::milli>(Clock::now() - iStart).count(); }

// Keeps the shortest of iRuns runs, since a run slowed by something else on the machine only ever
// adds time. iWork runs again on whatever state the previous run left, so work that stores
// something meets its own result from the second run on. With iRuns of 0 the start value 1e300
// comes back.
template <typename F>
double Best(int iRuns, F&& iWork) {
  double best = 1e300;
  for (int i = 0; i < iRuns; ++i) {
    const auto start = Clock::now();
    iWork();
    best = std::min(best, Ms(start));
  }
  return best;
}

// The verdict compares iMs with iTargetMs alone; the ratio to the floor is printed but decides
// nothing. A floor of 0 prints a ratio of 0.00 instead of dividing by it.
void Row(const char* iWhat, double iMs, double iFloorMs, const char* iFloor, double iTargetMs) {
  std::printf("| %-40s | %9.1f ms | %9.1f ms | %-30s | %5.2f | %7.0f ms | %s |\n", iWhat, iMs, iFloorMs, iFloor,
              iFloorMs > 0 ? iMs / iFloorMs : 0.0, iTargetMs, iMs <= iTargetMs ? "met" : "MISSED");
}

// oFirst gets the first output line, or the error text when the reply has no output, so callers
// can compare it with "OK" and print whatever else came back. Both out parameters may be null.
bool Run(client::TConnection& iConnection, const std::vector<std::string>& iLines, std::size_t* oRecords = nullptr,
         std::string* oFirst = nullptr) {
  client::TCommand c(iConnection, true);
  const bool ok = c.Run(iLines);
  if (oRecords) *oRecords = c.Table().RecordCount();
  if (oFirst) *oFirst = c.Output().empty() ? c.Error() : c.Output()[0];
  return ok;
}

// Kind, parent, name rows: 10 categories, 100 groups, iLeaves leaves named P<n>.
std::vector<std::string> TreeRows(int iLeaves) {
  // Parents come before their children: categories under <Top>, then groups, then leaves, so a
  // reader going from top to bottom knows a parent before a row names it.
  std::vector<std::string> rows;
  for (int c = 1; c <= 10; ++c) rows.push_back("SUM\t<Top>\tC" + std::to_string(c));
  // Ten consecutive groups share a category: G1 to G10 give (g - 1) / 10 + 1 = 1, G11 gives 2 and
  // G100 gives 10.
  for (int g = 1; g <= 100; ++g)
    rows.push_back("SUM\tC" + std::to_string((g - 1) / 10 + 1) + "\tG" + std::to_string(g));
  // Leaves are dealt out in turn, so neighbouring rows have different parents: i = 0 puts P1000000
  // under G1, i = 1 puts P1000001 under G2, and i = 100 is back at G1. Starting at 1000000 keeps
  // the names seven digits long up to a million leaves.
  for (int i = 0; i < iLeaves; ++i)
    rows.push_back("ITEM\tG" + std::to_string(i % 100 + 1) + "\tP" + std::to_string(1000000 + i));
  return rows;
}

// Rows gather in a buffer that is written once it passes 1 MiB, so a million rows need few writes
// and little memory. Binary mode keeps "\n" as one byte on any platform.
void WriteFile(const std::filesystem::path& iPath, const std::vector<std::string>& iRows) {
  std::ofstream out(iPath, std::ios::binary);
  std::string buffer;
  for (const auto& r : iRows) {
    buffer += r + "\n";
    if (buffer.size() > (1 << 20)) {
      out << buffer;
      buffer.clear();
    }
  }
  out << buffer;
}

// The names must match the leaves of TreeRows for the same count, because the dimension is filled
// from this file before the tree file refers to its items.
void WriteItems(const std::filesystem::path& iPath, int iCount) {
  std::vector<std::string> rows;
  rows.reserve(static_cast<std::size_t>(iCount));
  for (int i = 0; i < iCount; ++i) rows.push_back("P" + std::to_string(1000000 + i));
  WriteFile(iPath, rows);
}

}  // namespace

int main() {
  runtime::TRuntimeContext context;
  dimensions::RegisterDimensionDatabasePart(context);
  std::printf("| what | time | floor | floor is | ratio | target | |\n|---|---|---|---|---|---|---|\n");

  e2e::TServerOptions options;
  options.Databases = {"Bench"};
  e2e::TServerProcess server(options);
  client::TConnection connection = server.Connection();
  std::string error;
  if (!server.Connect(connection, "SYS", e2e::kSysPassword, "Bench", &error)) {
    std::fprintf(stderr, "log-on failed: %s\n", error.c_str());
    return 1;
  }
  // The commands below name their files without a path, so the files are put in the database's own
  // Files folder.
  const auto files = server.DatabaseFolder("Bench") / "Files";
  std::filesystem::create_directories(files);
  WriteItems(files / "items10k.txt", 10000);
  WriteFile(files / "tree10k.txt", TreeRows(10000));
  // The order matters: the tree belongs to the dimension, and its leaves name items that IMPORT
  // DIMENSION creates.
  Run(connection, {"CREATE DIMENSION", "DIMENSION=Product"});
  Run(connection, {"IMPORT DIMENSION", "DIMENSION=Product", "FILE=items10k.txt", "ITEM=COLUMN1"});
  Run(connection, {"CREATE TREE", "DIMENSION=Product", "TREE=Standard"});

  // The columns follow TreeRows: kind, parent, name. The larger import further down replaces
  // entries 1 and 3 by position, so the order of these lines is relied on.
  const std::vector<std::string> import{"IMPORT TREE",  "DIMENSION=Product", "TREE=Standard", "FILE=tree10k.txt",
                                        "KIND=COLUMN1", "PARENT=COLUMN2",    "ITEM=COLUMN3"};
  std::vector<std::string> importFloor = import;
  // No row of TreeRows contains this text, so the whole file is read and no line gets through to
  // the tree.
  importFloor.push_back("CONTAINS=no line holds this");
  std::string first;
  // The floor runs before the first real import, while the tree is still empty.
  const double floorImport = Best(5, [&] { Run(connection, importFloor); });
  const double importMs = Best(5, [&] { Run(connection, import, nullptr, &first); });
  Row("IMPORT TREE of 10,000 leaves", importMs, floorImport, "reading the file, no row built", 50);
  // first holds the answer of the last of the five runs.
  if (first != "OK") std::fprintf(stderr, "IMPORT TREE answered %s\n", first.c_str());

  std::vector<std::string> set{"SET TREE ITEMS", "DIMENSION=Product", "TREE=Standard"};
  for (const auto& r : TreeRows(10000)) {
    const auto kind = r.substr(0, r.find('\t'));
    // Turns a file row into a request line: "SUM\t<Top>\tC1" becomes "SUM=<Top>\tC1", then twelve
    // tabs, "1", a tab and "FALSE". Parent and name are fields 1 and 2, so eleven fields stay
    // empty and the 1 lands in field 14.
    set.push_back(kind + "=" + r.substr(r.find('\t') + 1) + std::string(12, '\t') + "1\tFALSE");
  }
  std::vector<std::string> setFloor = set;
  // "Nowhere" is as long as "Product", so both requests have the same number of bytes; only the
  // dimension lookup ends differently.
  setFloor[1] = "DIMENSION=Nowhere";
  const double floorSet = Best(5, [&] { Run(connection, setFloor); });
  const double setMs = Best(5, [&] { Run(connection, set, nullptr, &first); });
  Row("SET TREE ITEMS of the same nodes", setMs, floorSet, "same request, no dimension", 100);
  if (first != "OK") std::fprintf(stderr, "SET TREE ITEMS answered %s\n", first.c_str());

  std::size_t records = 0;
  const double showFloor = Best(5, [&] { Run(connection, {"SHOW ITEMS", "DIMENSION=Product", "MAXRECORDS=0"}); });
  const double showMs = Best(5, [&] {
    Run(connection, {"SHOW TREE ITEMS", "DIMENSION=Product", "TREE=Standard"}, &records);
  });
  Row("SHOW TREE ITEMS of 10,110 nodes", showMs, showFloor, "SHOW ITEMS of the 10,000 items", 30);
  // 10 categories + 100 groups + 10,000 leaves = 10,110; the top itself is not counted.
  if (records != 10110) std::fprintf(stderr, "SHOW TREE ITEMS answered %zu records\n", records);

  WriteItems(files / "items1m.txt", 1000000);
  WriteFile(files / "tree1m.txt", TreeRows(1000000));
  Run(connection, {"CREATE DIMENSION", "DIMENSION=Big"});
  Run(connection, {"IMPORT DIMENSION", "DIMENSION=Big", "FILE=items1m.txt", "ITEM=COLUMN1"});
  Run(connection, {"CREATE TREE", "DIMENSION=Big", "TREE=Standard"});
  std::vector<std::string> big = import;
  big[1] = "DIMENSION=Big";
  big[3] = "FILE=tree1m.txt";
  std::vector<std::string> bigFloor = big;
  bigFloor.push_back("CONTAINS=no line holds this");
  // A single run each, so the import is timed on a tree that is still empty.
  const double floorBig = Best(1, [&] { Run(connection, bigFloor); });
  const double bigMs = Best(1, [&] { Run(connection, big, nullptr, &first); });
  Row("IMPORT TREE of 1,000,000 leaves", bigMs, floorBig, "reading the file, no row built", 2000);
  if (first != "OK") std::fprintf(stderr, "IMPORT TREE answered %s\n", first.c_str());
  server.Stop();

  // The heap of one placement, in-process: a million tree items under 100 sums.
  auto database = std::make_shared<core::TDatabase>(context);
  dimensions::TDimensionList* list = dimensions::DimensionListOf(*database);
  auto& dimension = list->Insert(std::make_unique<dimensions::TDimension>(database.get(), dimensions::dkDefault, 8192));
  // Items, sums and both vectors exist before the heap is first read, so their own memory stays
  // out of the figure.
  std::vector<dimensions::TItem*> items;
  for (int i = 0; i < 1000000; ++i) items.push_back(dimension.Items().NewItem("P" + std::to_string(i)));
  auto tree = std::make_unique<dimensions::TTree>(&dimension);
  std::vector<dimensions::TTreeSum*> sums;
  for (int g = 0; g < 100; ++g) sums.push_back(tree->AddSum(tree->Top(), "G" + std::to_string(g)));
  malloc_trim(0);
  // uordblks is the number of bytes in use as malloc counts them. The difference therefore covers
  // what AddItem keeps on the heap, including the growth of the sums' own containers, spread over
  // the placements.
  const std::size_t before = mallinfo2().uordblks;
  for (int i = 0; i < 1000000; ++i)
    tree->AddItem(*sums[static_cast<std::size_t>(i % 100)], items[static_cast<std::size_t>(i)]);
  const double perPlacement = static_cast<double>(mallinfo2().uordblks - before) / 1e6;
  std::printf("| heap of one placement | %.1f bytes | | | | 64 bytes | %s |\n", perPlacement,
              perPlacement <= 64 ? "met" : "MISSED");
  return 0;
}
