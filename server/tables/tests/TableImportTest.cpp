#include "zelq/tables/TableImport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>
#include <tuple>

#include "../src/TableWork.h"
#include "TestVisual.h"
#include "zelq/access/AccessContext.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/tables/TableExport.h"
#include "zelq/tables/TableList.h"

namespace zelq::tables {
namespace {

namespace fs = std::filesystem;

std::string Lines(core::TCommand& iCommand) {
  std::string r;
  for (const auto& l : iCommand.Output().Lines()) r += l + "|";
  return r;
}

// A database with the dimensions Region and Product (100 items each) and two tables of
// Region, Product and Month: one the import fills, one the test fills line by line.
class TableImportTest : public ::testing::Test {
protected:
  void SetUp() override {
    dimensions::RegisterDimensionDatabasePart(FServer);
    RegisterTableDatabasePart(FServer);
    FDirectory = fs::temp_directory_path() / ("zelq_import_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(FDirectory);
    fs::create_directories(FDirectory / "Files");
    FDatabase = std::make_shared<core::TDatabase>(FServer);
    FDatabase->SetDirectory(FDirectory.string());
    auto& dims = *dimensions::DimensionListOf(*FDatabase);
    for (const char* name : {"Region", "Product"}) {
      auto d = std::make_unique<dimensions::TDimension>(FDatabase.get(), dimensions::dkDefault, 8192);
      d->SetName(name);
      auto& inserted = dims.Insert(std::move(d));
      for (int i = 0; i < 100; ++i) inserted.Items().NewItem(std::string(name) + std::to_string(i));
    }
    FImported = NewTable("Imported");
    FExpected = NewTable("Expected");
    FCommand.SetDatabase(FDatabase);
  }
  void TearDown() override { fs::remove_all(FDirectory); }

  TTable* NewTable(const char* iName) {
    auto& dims = *dimensions::DimensionListOf(*FDatabase);
    auto table = std::make_unique<TTable>(*FDatabase);
    table->SetName(iName);
    TTable* t = &TableListOf(*FDatabase)->Insert(std::move(table));
    for (const char* name : {"Region", "Product", "Month"})
      t->Storage().AddDimension(dims.FindDimension(name)->Number());
    t->Storage().AddDouble("Amount", ruSet);
    t->Storage().AddDouble("Total", ruSum);
    t->Storage().AddString("Note", ruSet);
    return t;
  }

  dimensions::TDimension& Dimension(const char* iName) {
    return *dimensions::DimensionListOf(*FDatabase)->FindDimension(iName);
  }

  // What a line-by-line import stores: each line in file order, items created on first use.
  void StoreExpected(const std::vector<std::vector<std::string>>& iLines) {
    for (const auto& parts : iLines) {
      std::vector<std::int32_t> key;
      for (const char* d : {"Region", "Product", "Month"}) {
        auto& items = Dimension(d).Items();
        const std::string& name = parts[key.size()];
        auto* item = items.FindItem(name);
        if (!item) item = items.NewItem(name);
        key.push_back(item->Number());
      }
      const double value = std::stod(parts[3]);
      const std::vector<TStorageDouble> doubles{{0, value}, {1, value}};
      const std::vector<TStorageString> strings{{0, parts[4]}};
      FExpected->Storage().SetTableRecord(key, doubles, strings);
    }
  }

  void ExpectSameStores() {
    const TStorage& a = FImported->Storage();
    const TStorage& b = FExpected->Storage();
    ASSERT_EQ(a.Count(), b.Count());
    std::vector<std::tuple<std::vector<std::int32_t>, double, double, std::string>> ra, rb;
    for (const TStorage* s : {&a, &b})
      for (std::int32_t c = 0; c < s->ChunksCount(); ++c)
        for (std::int32_t i = 0; i < s->Chunk(c).Count; ++i) {
          const auto* k = s->Chunk(c).Key(i, 3);
          (s == &a ? ra : rb)
              .emplace_back(std::vector<std::int32_t>(k, k + 3), s->Chunk(c).Doubles[0][i], s->Chunk(c).Doubles[1][i],
                            s->Chunk(c).Strings[0][i]);
        }
    EXPECT_TRUE(ra == rb);
  }

  TTableImport& Import(std::int32_t iThreads) {
    FImport = std::make_unique<TTableImport>(*FImported);
    FImport->Threads = iThreads;
    FImport->MinBlockBytes = 1;
    FImport->CreateItems = true;
    EXPECT_TRUE(FImport->AddDimension(FCommand, "f", "DIMENSION",
                                      "[Region].[COLUMN1],[Product].[COLUMN2],[Month].[COLUMN3]", true, true));
    EXPECT_TRUE(FImport->AddField(FCommand, "f", "[Amount].[COLUMN4],[Total].[COLUMN4],[Note].[COLUMN5]"));
    return *FImport;
  }

  std::string Write(const std::vector<std::vector<std::string>>& iLines, const std::string& iBad = {},
                    std::size_t iBadAt = 0) {
    const fs::path path = FDirectory / "Files" / "lines.txt";
    std::ofstream out(path, std::ios::binary);
    for (std::size_t l = 0; l < iLines.size(); ++l) {
      if (l == iBadAt && !iBad.empty()) out << iBad << "\r\n";
      const auto& p = iLines[l];
      out << p[0] << '\t' << p[1] << '\t' << p[2] << '\t' << p[3] << '\t' << p[4] << (l % 3 ? "\n" : "\r\n");
    }
    return path.string();
  }

  // Lines of random keys that repeat, some naming products that do not exist yet.
  static std::vector<std::vector<std::string>> RandomLines(std::size_t iCount) {
    std::mt19937 random(11);
    std::vector<std::vector<std::string>> lines;
    for (std::size_t i = 0; i < iCount; ++i) {
      const int product = static_cast<int>(random() % 130);
      lines.push_back({"Region" + std::to_string(random() % 20),
                       product < 100 ? "Product" + std::to_string(product) : "New" + std::to_string(product),
                       "2024-0" + std::to_string(1 + random() % 9), std::to_string(random() % 1000) + ".25",
                       "n" + std::to_string(i)});
    }
    return lines;
  }

  access::TAccessContext FServer;
  fs::path FDirectory;
  std::shared_ptr<core::TDatabase> FDatabase;
  TTable* FImported = nullptr;
  TTable* FExpected = nullptr;
  core::TCommand FCommand{core::cfTCP};
  std::unique_ptr<TTableImport> FImport;
};

TEST_F(TableImportTest, BlocksOnManyThreadsStoreWhatOneLineAfterTheOtherStores) {
  const auto lines = RandomLines(20000);
  const std::string path = Write(lines);
  for (const std::int32_t threads : {1, 7}) {
    FImported->Storage().Clear();
    ASSERT_TRUE(Import(threads).ImportFile(FCommand, path, true)) << Lines(FCommand);
    EXPECT_EQ(FImport->Records(), 20000);
    EXPECT_EQ(FImport->NewRecords(), FImported->Storage().Count());
  }
  StoreExpected(lines);
  ExpectSameStores();
  // Every new product was created once, in the order of its first line.
  std::vector<std::string> created;
  for (const auto& p : lines)
    if (p[1].rfind("New", 0) == 0 && std::find(created.begin(), created.end(), p[1]) == created.end())
      created.push_back(p[1]);
  auto& items = Dimension("Product").Items();
  ASSERT_EQ(items.Count(), 100 + static_cast<std::int32_t>(created.size()));
  for (std::size_t i = 0; i < created.size(); ++i) EXPECT_EQ(items.Item(100 + static_cast<int>(i))->Name(), created[i]);
}

TEST_F(TableImportTest, ABadLineInALaterBlockKeepsTheLinesBeforeItAndNoneAfter) {
  const auto lines = RandomLines(5000);
  const std::string path = Write(lines, "Region1\tProduct1\t2024-01\tnot a number\tx", 3000);
  ASSERT_FALSE(Import(5).ImportFile(FCommand, path, true));
  EXPECT_EQ(Lines(FCommand),
            "Error: Invalid number.|File=lines.txt|Number=not a number|Line=3001||"
            "Region1->Product1->2024-01->not a number->x|");
  // Products first named after the bad line were not created.
  StoreExpected(std::vector<std::vector<std::string>>(lines.begin(), lines.begin() + 3000));
  ExpectSameStores();
  for (std::size_t l = 3000; l < lines.size(); ++l) {
    const bool earlier =
        std::any_of(lines.begin(), lines.begin() + 3000, [&](const auto& p) { return p[1] == lines[l][1]; });
    if (!earlier) {
      EXPECT_EQ(Dimension("Product").Items().FindItem(lines[l][1]), nullptr) << lines[l][1];
    }
  }
}

TEST_F(TableImportTest, RecordsBeyondTheStoredOnesAreAppendedAndOthersPlaced) {
  // A store that holds keys in the middle of the file's: the file's records land around them.
  const auto lines = RandomLines(3000);
  StoreExpected(std::vector<std::vector<std::string>>(lines.begin() + 1000, lines.begin() + 1100));
  {
    const std::string path = Write(std::vector<std::vector<std::string>>(lines.begin() + 1000, lines.begin() + 1100));
    ASSERT_TRUE(Import(3).ImportFile(FCommand, path, true)) << Lines(FCommand);
  }
  ExpectSameStores();
  const std::string path = Write(lines);
  ASSERT_TRUE(Import(3).ImportFile(FCommand, path, true)) << Lines(FCommand);
  StoreExpected(lines);
  ExpectSameStores();
}

// An export of many records is formatted and written in parts on several threads: the file
// holds every record once, in key order, whatever the parts, and MAXRECORDS and STARTRECORD
// cut it where one part ends and the next begins as anywhere else.
TEST_F(TableImportTest, AnExportInPartsWritesTheRecordsInKeyOrderAndCutsThemAnywhere) {
  std::vector<std::vector<std::string>> lines;
  for (int m = 1; m <= 9; ++m)
    for (int p = 99; p >= 0; --p)
      for (int r = 0; r < 100; ++r)
        lines.push_back({"Region" + std::to_string(r), "Product" + std::to_string(p), "2024-0" + std::to_string(m),
                         std::to_string(r * p) + ".25", m % 4 ? "" : "note" + std::to_string(r)});
  StoreExpected(lines);
  const TStorage& stored = FExpected->Storage();
  ASSERT_EQ(stored.Count(), 90000);
  auto exported = [&](std::int32_t iThreads, std::int64_t iStart, std::int64_t iMax) {
    TTableExport exporter(FCommand, *FExpected);
    exporter.Threads = iThreads;
    exporter.StartRecord = iStart;
    exporter.MaxRecords = iMax;
    const std::string path = (FDirectory / "Files" / "export.txt").string();
    exporter.ExportFile(FCommand, path);
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> r;
    for (std::string line; std::getline(in, line);) r.push_back(line);
    return std::make_pair(exporter.Records(), r);
  };
  const auto [records, all] = exported(5, 0, 0);
  ASSERT_EQ(records, 90000);
  ASSERT_EQ(all.size(), 90001U);
  EXPECT_EQ(all[0], "\xEF\xBB\xBF[Region]\t[Product]\t[Month]\t[Amount]\t[Total]\t[Note]\r");
  // Line by line the records of a scan of the store, in its order.
  std::size_t at = 1;
  for (std::int32_t c = 0; c < stored.ChunksCount(); ++c)
    for (std::int32_t i = 0; i < stored.Chunk(c).Count; ++i, ++at) {
      const std::int32_t* key = stored.Chunk(c).Key(i, 3);
      const std::string want = "[" + Dimension("Region").Items().FindItemNumber(key[0])->Name() + "]\t[" +
                               Dimension("Product").Items().FindItemNumber(key[1])->Name() + "]\t";
      ASSERT_EQ(all[at].substr(0, want.size()), want) << at;
      ASSERT_EQ(all[at].back(), '\r');
    }
  EXPECT_EQ(exported(16, 0, 0).second, all);
  for (const auto& [start, max] :
       std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 50001}, {30000, 100}, {89990, 50}, {2, 1}, {90001, 5}}) {
    const auto [cut, part] = exported(7, start, max);
    const std::size_t from = static_cast<std::size_t>(std::max<std::int64_t>(start, 1));
    const std::size_t to = std::min<std::size_t>(all.size(), from + static_cast<std::size_t>(max));
    std::vector<std::string> want{all[0]};
    if (from < to)
      want.insert(want.end(), all.begin() + static_cast<std::ptrdiff_t>(from),
                  all.begin() + static_cast<std::ptrdiff_t>(to));
    EXPECT_EQ(cut, static_cast<std::int64_t>(want.size() - 1)) << start << " " << max;
    EXPECT_EQ(part, want) << start << " " << max;
  }
}

// Links reading from a table, as the storing sequence tells them: every change, in order;
// or (Reading false) only links writing into it, which fill a new record's Total from its key
// and note the keys.
struct TRecordingLinks : TTableStorageHooks {
  bool Reading = true;
  std::vector<std::tuple<std::vector<std::int32_t>, std::vector<double>, int>> Pushed;
  std::multiset<std::vector<std::int32_t>> Pulled;
  std::int32_t SourceLinksCount(const TTableStorage&) const override { return Reading ? 1 : 0; }
  void PullDestinationLinks(TTableStorage& iStorage, const void*, std::span<const std::int32_t> iItems,
                            TStorageRecord iRecord) override {
    if (Reading) return;
    Pulled.emplace(iItems.begin(), iItems.end());
    iStorage.SetDoubleValue(iRecord, 1, iItems[0] * 1000.0 + iItems[2]);
  }
  void PushSourceLinks(TTableStorage&, const void*, std::span<const std::int32_t> iItems,
                       const TStorageValues& iDifference, int iMode) override {
    Pushed.emplace_back(std::vector<std::int32_t>(iItems.begin(), iItems.end()), iDifference.Doubles, iMode);
  }
};

// A table with a formula graph or links ends as storing its lines one by one in file order
// leaves it: a graph that reads what it wrote runs for every line of a record, whether it
// says it reads nothing but the record (the records are then stored in key order) or not
// (then, as with links that read from the table, every line goes through the storing
// sequence in file order), the links that read see every change in the same order and those
// that write into the table fill the same new records; into an empty table and one that
// holds records, on one thread and on many, from one file and from three.
TEST_F(TableImportTest, AGraphAndLinksSeeEveryLineAsOneByOne) {
  const auto lines = RandomLines(6000);
  const std::string path = Write(lines);
  const std::string first = (FDirectory / "Files" / "first.txt").string();
  fs::copy_file(path, first);
  enum { kOwnRecord, kMore, kLinks, kLinksInto };
  for (const int kind : {kOwnRecord, kMore, kLinks, kLinksInto})
    for (const bool prefilled : {false, true})
      for (const std::int32_t threads : {1, 7}) {
        FImported->Storage().Clear();
        FExpected->Storage().Clear();
        const std::vector<std::vector<std::string>> before(lines.begin() + 2000, lines.begin() + 2300);
        if (prefilled) {
          const std::string part = Write(before);
          ASSERT_TRUE(Import(threads).ImportFile(FCommand, part, true)) << Lines(FCommand);
          StoreExpected(before);
        }
        ASSERT_EQ(Write(lines), path);
        TRecordingLinks importedLinks, expectedLinks;
        for (auto [table, recording] : {std::pair{FImported, &importedLinks}, {FExpected, &expectedLinks}}) {
          // Total becomes half of itself and the Amount of the line: another value for every
          // line that names the record again.
          auto visual = std::make_unique<TTestVisual>([](TTableStorage& ioStore, TStorageRecord iRecord, bool) {
            ioStore.SetDoubleValue(iRecord, 1, ioStore.DoubleValue(iRecord, 1) / 2 + ioStore.DoubleValue(iRecord, 0));
          });
          visual->Parallel = kind != kMore;
          table->Storage().SetVisual(std::move(visual));
          recording->Reading = kind == kLinks;
          if (kind == kLinks || kind == kLinksInto) table->Storage().SetHooks(recording);
        }
        const std::vector<std::string> paths =
            threads == 1 ? std::vector<std::string>{path} : std::vector<std::string>{first, path, path};
        core::TCommand command(core::cfTCP);
        command.SetDatabase(FDatabase);
        ASSERT_TRUE(Import(threads).ImportFiles(command, paths, true)) << Lines(command);
        std::int64_t created = 0;
        for (std::size_t f = 0; f < paths.size(); ++f) {
          const std::int64_t count = FExpected->Storage().Count();
          StoreExpected(lines);
          created += FExpected->Storage().Count() - count;
        }
        std::int64_t counted = 0;
        for (const auto& line : command.Statistic().Lines())
          if (const auto at = line.find(": New="); at != std::string::npos) counted += std::stoll(line.substr(at + 6));
        EXPECT_EQ(counted, created);
        ExpectSameStores();
        EXPECT_TRUE(importedLinks.Pushed == expectedLinks.Pushed);
        EXPECT_TRUE(importedLinks.Pulled == expectedLinks.Pulled);
        EXPECT_EQ(importedLinks.Pulled.size(), kind == kLinksInto ? static_cast<std::size_t>(created) : 0);
        EXPECT_EQ(importedLinks.Pushed.size(), kind == kLinks ? lines.size() * paths.size() : 0);
        for (TTable* table : {FImported, FExpected}) {
          table->Storage().SetHooks(nullptr);
          table->Storage().SetVisual(nullptr);
        }
      }
}

// Names made of digits are items like any other: "7", "07" and "007" are three items, and
// numbers past what a worker keeps in its array of numbered names, or longer ones, find
// theirs as well, whether the item existed or the import makes it.
TEST_F(TableImportTest, NamesOfDigitsFindTheirOwnItems) {
  const std::vector<std::string> regions{"7",      "07",     "007",    "0",       "00", "131071",
                                         "131072", "999999", "999998", "1234567", "70"};
  for (const char* existing : {"7", "007", "131072", "1234567"}) Dimension("Region").Items().NewItem(existing);
  std::mt19937 random(5);
  std::vector<std::vector<std::string>> lines;
  for (std::size_t i = 0; i < 4000; ++i)
    lines.push_back({regions[random() % regions.size()], std::to_string(random() % 40), "2024-03",
                     std::to_string(random() % 100), "n"});
  for (const std::int32_t threads : {1, 6}) {
    FImported->Storage().Clear();
    ASSERT_TRUE(Import(threads).ImportFile(FCommand, Write(lines), true)) << Lines(FCommand);
  }
  StoreExpected(lines);
  ExpectSameStores();
  for (const char* name : {"07", "0", "00", "999999", "70"})
    EXPECT_NE(Dimension("Region").Items().FindItem(name), nullptr) << name;
}

// Files read together answer as one after the other would: the statistic lines and "OK" of
// the files before the failing one, its error in front of them, its detail lines after; a
// file that cannot be found ends the import after the files before it.
TEST_F(TableImportTest, FilesReadTogetherAnswerAsOneAfterTheOther) {
  const auto lines = RandomLines(300);
  const fs::path files = FDirectory / "Files";
  auto write = [&](const char* iName, std::size_t iFrom, std::size_t iTo, const std::string& iBad) {
    std::ofstream out(files / iName, std::ios::binary);
    for (std::size_t l = iFrom; l < iTo; ++l)
      out << lines[l][0] << '\t' << lines[l][1] << '\t' << lines[l][2] << '\t' << lines[l][3] << '\t' << lines[l][4]
          << '\n';
    out << iBad;
    return (files / iName).string();
  };
  const std::string a = write("a.txt", 0, 100, ""), b = write("b.txt", 100, 200, "Region1\tProduct1\t2024-01\tx\tn\n");
  const std::string c = write("c.txt", 200, 300, "");
  ASSERT_FALSE(Import(4).ImportFiles(FCommand, {a, b, c}, true));
  EXPECT_EQ(Lines(FCommand),
            "Error: Invalid number.|OK|File=b.txt|Number=x|Line=101||Region1->Product1->2024-01->x->n|");
  ASSERT_EQ(FCommand.Statistic().Lines().size(), 3u);
  EXPECT_EQ(FCommand.Statistic().Lines()[1], "a.txt: Records=100");
  StoreExpected(std::vector<std::vector<std::string>>(lines.begin(), lines.begin() + 200));
  ExpectSameStores();

  core::TCommand missing(core::cfTCP);
  missing.SetDatabase(FDatabase);
  FImported->Storage().Clear();
  ASSERT_FALSE(Import(4).ImportFiles(missing, {a, (files / "gone.txt").string(), c}, true));
  EXPECT_EQ(Lines(missing), "Error: File not found.|OK|File=gone.txt|");
  EXPECT_EQ(missing.Statistic().Lines().size(), 3u);
}

// An import draws its records' room from the server's pool before it parses a line: with too
// small a pool it is refused and stores nothing; with room it gives all it drew back.
TEST_F(TableImportTest, AnImportThatFindsNoRoomInTheServersPoolIsRefusedWhole) {
  const std::string path = Write(RandomLines(40000));  // some 40,000 x 52 bytes of records
  core::TCommand command(core::cfTCP);
  command.SetDatabase(FDatabase);
  command.SetContext(&FServer);
  FServer.MemoryPool().SetLimit(std::int64_t{1} << 20);
  FImported->Storage().Clear();
  ASSERT_FALSE(Import(4).ImportFile(command, path, true));
  EXPECT_EQ(Lines(command), "Error: Not enough server memory.|MaxServerMemory=1|");
  EXPECT_EQ(FImported->Storage().Count(), 0);
  EXPECT_EQ(FServer.MemoryPool().Held(), 0);
  FServer.MemoryPool().SetLimit(std::int64_t{64} << 20);
  core::TCommand fits(core::cfTCP);
  fits.SetDatabase(FDatabase);
  fits.SetContext(&FServer);
  ASSERT_TRUE(Import(4).ImportFile(fits, path, true)) << Lines(fits);
  EXPECT_EQ(FImport->Records(), 40000);
  WaitForReleases();
  EXPECT_EQ(FServer.MemoryPool().Held(), 0);
  EXPECT_GE(FServer.MemoryPool().Peak(), 40000 * 52);
  FServer.MemoryPool().SetLimit(0);
}

// A line longer than any an import reads is refused with its number by the table import
// (which maps the file) and the dimension import (whose reader never holds more of it than
// the longest line and a byte), and the lines before it stay.
TEST_F(TableImportTest, ALineLongerThanAnyAnImportReadsIsRefusedWithItsNumber) {
  const fs::path path = FDirectory / "Files" / "long.txt";
  {
    std::ofstream out(path, std::ios::binary);
    out << "Region1\tProduct1\t2024-01\t1\tn\r" << std::string(dimensions::MaxImportLineBytes + 10, 'x')
        << "\nRegion2\tProduct2\t2024-01\t2\tm\n";
  }
  ASSERT_FALSE(Import(3).ImportFile(FCommand, path.string(), true));
  EXPECT_EQ(Lines(FCommand), "Error: Line too long.|File=long.txt|Line=2||" + std::string(200, 'x') + "|");
  EXPECT_EQ(FImported->Storage().Count(), 1);

  core::TCommand dimension(core::cfTCP);
  dimension.SetDatabase(FDatabase);
  for (const char* line : {"IMPORT DIMENSION", "DIMENSION=REGION", "FILE=long.txt", "ITEM=COLUMN1"})
    dimension.Input().Add(line);
  Dimension("Region").ImportDimension(dimension);
  EXPECT_EQ(Lines(dimension), "Error: Line too long.|File=long.txt|Line=2||" + std::string(200, 'x') + "|");
}

// The bytes this process has read through read() so far.
std::int64_t BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string name;
  std::int64_t value = 0;
  while (io >> name >> value)
    if (name == "rchar:") return value;
  return 0;
}

// An import through a file pattern closes each file once it is read: more files than the
// process may hold open at once are imported together.
TEST_F(TableImportTest, APatternOverMoreFilesThanMayBeOpenAtOnceIsImported) {
  const fs::path folder = FDirectory / "Files" / "many";
  fs::create_directories(folder);
  constexpr int kFiles = 300;
  for (int f = 0; f < kFiles; ++f)
    std::ofstream(folder / ("f" + std::to_string(f) + ".txt"))
        << "Region" << f % 100 << "\tProduct" << f / 100 << "\t2024-01\t1\tn\n";
  core::TCommand command(core::cfTCP);
  command.SetDatabase(FDatabase);
  for (const char* line :
       {"IMPORT TABLE", "TABLE=IMPORTED", "FILE=many/*.txt",
        "DIMENSION=[REGION].[COLUMN1],[PRODUCT].[COLUMN2],[MONTH].[COLUMN3]", "FIELD=[AMOUNT].[COLUMN4]"})
    command.Input().Add(line);
  const auto open = std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  rlimit lowered = limit;
  lowered.rlim_cur = static_cast<rlim_t>(open + 50);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
  FImported->ImportTable(command);
  ::setrlimit(RLIMIT_NOFILE, &limit);
  EXPECT_EQ(Lines(command), "OK|");
  EXPECT_EQ(FImported->Storage().Count(), kFiles);
}

// A sparse file of gigabytes without a line end after its first line: in every coding the
// import refuses its second line as too long after reading a few megabytes of it (the bytes
// read and the pages of the file in memory afterwards tell) and keeps the first line; where
// MAXRECORDS ends the lines read first, the import ends before it; a header line too long
// (passed over before, with every line after it) ends the import before any line is kept.
TEST_F(TableImportTest, ASparseFileWithoutLineEndsIsRefusedWithoutReadingItWhole) {
  const fs::path path = FDirectory / "Files" / "sparse.txt";
  const std::string first = "Region1\tProduct1\t2024-01\t1\tn\n";
  std::ofstream(path, std::ios::binary) << first;
  constexpr off_t kBytes = off_t{3} << 30;
  ASSERT_EQ(::truncate(path.c_str(), kBytes), 0);
  const std::string tooLong = "Error: Line too long.|File=sparse.txt|Line=2|||";
  struct TCase {
    std::int32_t Headers, MaxRecords;
    dimensions::TTextCoding Coding;
    bool Imported;
    std::string Answer;
    std::int64_t Records;
  } cases[] = {
      {0, 0, dimensions::tcNone, false, tooLong, 1}, {0, 1, dimensions::tcNone, true, "OK|", 1},
      {1, 0, dimensions::tcNone, false, tooLong, 0}, {2, 0, dimensions::tcNone, false, tooLong, 0},
      {0, 0, dimensions::tcANSI, false, tooLong, 1}, {2, 0, dimensions::tcANSI, false, tooLong, 0},
      {0, 1, dimensions::tcANSI, true, "OK|", 1},    {0, 0, dimensions::tcUnicode, false, tooLong, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Headers * 100 + c.MaxRecords * 10 + c.Coding);
    // A two-byte file: the same line after its byte order mark, the rest of the file zeros.
    std::string bytes = c.Coding == dimensions::tcUnicode ? "\xFF\xFE" : "";
    for (char ch : first) bytes += c.Coding == dimensions::tcUnicode ? std::string{ch, '\0'} : std::string(1, ch);
    {
      std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    FImported->Storage().Clear();
    core::TCommand command(core::cfTCP);
    command.SetDatabase(FDatabase);
    TTableImport& import = Import(3);
    import.Headers = c.Headers;
    import.MaxRecords = c.MaxRecords;
    import.Coding = c.Coding;
    const std::int64_t before = BytesRead();
    EXPECT_EQ(import.ImportFile(command, path.string(), true), c.Imported);
    // What other codings read through read() (the mapped bytes are counted below).
    EXPECT_LT(BytesRead() - before, std::int64_t{128} << 20);
    EXPECT_EQ(Lines(command), c.Answer);
    EXPECT_EQ(FImported->Storage().Count(), c.Records);
  }
  FImport.reset();
  WaitForReleases();
  const int file = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(file, 0);
  void* map = ::mmap(nullptr, static_cast<std::size_t>(kBytes), PROT_READ, MAP_PRIVATE, file, 0);
  ::close(file);
  ASSERT_NE(map, MAP_FAILED);
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> resident(static_cast<std::size_t>(kBytes) / page);
  ASSERT_EQ(::mincore(map, static_cast<std::size_t>(kBytes), resident.data()), 0);
  ::munmap(map, static_cast<std::size_t>(kBytes));
  const auto pages = std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return (r & 1) != 0; });
  EXPECT_LT(static_cast<std::size_t>(pages) * page, std::size_t{128} << 20);
}

// ---- many threads against one line after the other ----

// One file of a differential case: its lines and the line end each is written with.
struct TCaseFile {
  std::vector<std::string> Lines;
  std::vector<std::string> Ends;
};

// What one line after the other, file after file, leaves: the first failing line's file,
// number and error sentence; per file imported whole its records, new records and sum; the
// records in the order they were stored (names of Region, Product, Month; value; note); the
// items made, in order.
struct TLineByLine {
  std::size_t FailedFile = SIZE_MAX;
  std::int64_t FailedLine = 0;
  std::string Error;
  std::vector<std::int64_t> Records, New;
  std::vector<double> Sums;
  std::vector<std::tuple<std::string, std::string, std::string, double, std::string>> Stored;
  std::vector<std::string> Made;
};

class ParallelImportTest : public TableImportTest {
protected:
  // The import of the test (Region, Product, Month; Amount and Total from the fourth
  // column, Note the fifth), read line by line as the import's rules say, on the table and
  // items as they are (nothing is changed: items made and keys stored are kept aside).
  TLineByLine Expect(const std::vector<TCaseFile>& iFiles, bool iCreate, std::int32_t iHeaders,
                     std::int32_t iMaxRecords) {
    TLineByLine r;
    std::set<std::string> made;
    std::set<std::tuple<std::string, std::string, std::string>> keys;
    for (std::size_t f = 0; f < iFiles.size(); ++f) {
      std::int64_t records = 0, created = 0;
      double sum = 0;
      const auto& lines = iFiles[f].Lines;
      for (std::size_t l = 0; l < lines.size(); ++l) {
        const auto number = static_cast<std::int64_t>(l + 1);
        if (number <= iHeaders) continue;
        if (iMaxRecords > 0 && number > iHeaders + iMaxRecords) break;
        const std::string& line = lines[l];
        if (line.empty()) continue;
        auto fail = [&](const std::string& iError) {
          r.FailedFile = f;
          r.FailedLine = number;
          r.Error = "Error: " + iError;
          return r;
        };
        if (line.find('\0') != std::string::npos) return fail("Invalid character.");
        // Parts trimmed of blanks (code 32 and below), control characters dropped.
        std::vector<std::string> parts;
        for (std::size_t start = 0;;) {
          const auto tab = line.find('\t', start);
          std::string part = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
          while (!part.empty() && static_cast<unsigned char>(part.back()) <= 32) part.pop_back();
          while (!part.empty() && static_cast<unsigned char>(part.front()) <= 32) part.erase(0, 1);
          std::erase_if(part, [](char c) { return static_cast<unsigned char>(c) < 32; });
          parts.push_back(part);
          if (tab == std::string::npos) break;
          start = tab + 1;
        }
        if (parts.size() < 5) return fail("Columns are missing.");
        std::vector<std::string> names;
        for (const char* d : {"Region", "Product", "Month"}) {
          const std::string& name = parts[names.size()];
          if (name.size() > core::MaxNameBytes) return fail("Name too long.");
          if (!Dimension(d).Items().FindItem(name) && !made.count(name)) {
            if (!iCreate) return fail("Item not found.");
            made.insert(name);
            r.Made.push_back(name);
          }
          names.push_back(name);
        }
        char* end = nullptr;
        const double value = std::strtod(parts[3].c_str(), &end);
        if (parts[3].empty() || *end != '\0') return fail("Invalid number.");
        if (keys.insert({names[0], names[1], names[2]}).second) ++created;
        r.Stored.emplace_back(names[0], names[1], names[2], value, parts[4]);
        ++records;
        sum += value;
        sum += value;
      }
      r.Records.push_back(records);
      r.New.push_back(created);
      r.Sums.push_back(sum);
    }
    return r;
  }

  // The expected records stored one by one in the order they came.
  void StoreLineByLine(const TLineByLine& iExpected) {
    for (const auto& [region, product, month, value, note] : iExpected.Stored) {
      std::vector<std::int32_t> key;
      for (const auto& [d, name] :
           {std::pair<const char*, const std::string&>{"Region", region}, {"Product", product}, {"Month", month}}) {
        const auto* item = Dimension(d).Items().FindItem(name);
        ASSERT_NE(item, nullptr) << name;
        key.push_back(item->Number());
      }
      const std::vector<TStorageDouble> doubles{{0, value}, {1, value}};
      const std::vector<TStorageString> strings{{0, note}};
      FExpected->Storage().SetTableRecord(key, doubles, strings);
    }
  }

  std::vector<std::string> WriteFiles(const std::vector<TCaseFile>& iFiles) {
    std::vector<std::string> paths;
    for (std::size_t f = 0; f < iFiles.size(); ++f) {
      paths.push_back((FDirectory / "Files" / ("part" + std::to_string(f) + ".txt")).string());
      std::ofstream out(paths.back(), std::ios::binary);
      for (std::size_t l = 0; l < iFiles[f].Lines.size(); ++l) out << iFiles[f].Lines[l] << iFiles[f].Ends[l];
    }
    return paths;
  }
};

// Files of random lines, ending in LF, CR LF or a CR alone, with empty lines and lines that
// fail in every way the import knows, at random places: imported on one thread and on many,
// in blocks of a few lines, one file or three at once, with items made or not, HEADERS and
// MAXRECORDS, each case stores what one line after the other stores, makes the same items in
// the same order, fails at the same line with the same error, and counts the same.
TEST_F(ParallelImportTest, ManyThreadsStoreAndFailAsOneLineAfterTheOther) {
  std::mt19937 random(20261231);
  // Products of every size a name's cache tells apart.
  const std::vector<std::string> shortNames{"P", "Pq", "Pqr", "Pqrs", "Pqrstuv", "Pqrstuvw"};
  for (const auto& name : shortNames) Dimension("Product").Items().NewItem(name);
  Dimension("Product").Items().UpdateNameHash();
  const std::vector<std::string> ends{"\n", "\r\n", "\r"};
  const std::vector<std::string> bad{"Region1\tProduct1\t2024-01\tnot a number\tx", "Region1\tProduct1",
                                     std::string("Region1\tProd\0uct1\t2024-01\t1\tx", 29),
                                     "Region1\t" + std::string(5000, 'p') + "\t2024-01\t1\tx",
                                     "Region1\tNowhere\t2024-01\t1\tx"};
  for (int round = 0; round < 24; ++round) {
    const bool create = round % 2 == 0;
    const std::int32_t threads = round % 3 == 0 ? 1 : 7;
    const std::size_t fileCount = 1 + static_cast<std::size_t>(round % 3);
    const std::int32_t headers = round % 4 == 1 ? 2 : 0;
    const std::int32_t maxRecords = round % 5 == 2 ? 300 : 0;
    std::vector<TCaseFile> files(fileCount);
    for (auto& file : files) {
      const auto lines = RandomLines(200 + random() % 600);
      for (const auto& p : lines) {
        // Some parts with blanks around them or a control character inside, some numbers in
        // other forms.
        static const std::vector<std::string> numbers{"-0",  "1.",     ".5",  "12345678901234567.5",  "0.1",
                                                      "1e3", "-7.125", "007", "123456789012345678901"};
        const std::string number = random() % 9 == 0 ? numbers[random() % numbers.size()] : p[3];
        const std::string region = random() % 7 == 0 ? "  " + p[0] + " " : p[0];
        const std::string product = random() % 6 == 0 ? shortNames[random() % shortNames.size()] : p[1];
        const std::string note = random() % 5 == 0 ? "n\x01" + p[4] + " \x02" : p[4];
        file.Lines.push_back(random() % 50 == 0 ? std::string()
                                                : region + "\t" + product + "\t" + p[2] + "\t" + number + "\t" + note);
        file.Ends.push_back(ends[random() % ends.size()]);
        // An empty line after a CR alone ends with a CR as well: CR and LF would be one end.
        if (file.Lines.back().empty() && file.Ends.size() > 1 && file.Ends[file.Ends.size() - 2] == "\r")
          file.Ends.back() = "\r";
      }
    }
    // Half the rounds fail somewhere (a name never made fails only where items are not made).
    if (round % 4 != 3) {
      auto& file = files[random() % files.size()];
      const std::size_t at = random() % file.Lines.size();
      file.Lines[at] = bad[random() % bad.size()];
    }
    const auto paths = WriteFiles(files);
    FImported->Storage().Clear();
    FExpected->Storage().Clear();
    const TLineByLine expected = Expect(files, create, headers, maxRecords);
    const std::int32_t products = Dimension("Product").Items().Count();
    core::TCommand command(core::cfTCP);
    command.SetDatabase(FDatabase);
    TTableImport& import = Import(threads);
    import.CreateItems = create;
    import.Headers = headers;
    import.MaxRecords = maxRecords;
    const bool ok = import.ImportFiles(command, paths, true);
    const std::string what =
        "round " + std::to_string(round) + " (line " + std::to_string(expected.FailedLine) + "): " + Lines(command);
    ASSERT_EQ(ok, expected.FailedFile == SIZE_MAX) << what;
    std::vector<std::string> statistic;
    for (std::size_t f = 0; f < files.size() && f < expected.Records.size(); ++f) {
      if (f == expected.FailedFile) break;
      const std::string name = "part" + std::to_string(f) + ".txt";
      statistic.push_back(name + ": New=" + std::to_string(expected.New[f]));
      statistic.push_back(name + ": Records=" + std::to_string(expected.Records[f]));
      statistic.push_back(name + ": Double=" + core::FloatToText(expected.Sums[f]));
    }
    EXPECT_EQ(command.Statistic().Lines(), statistic) << what;
    if (!ok) {
      ASSERT_FALSE(command.Output().Lines().empty());
      EXPECT_EQ(command.Output()[0], expected.Error) << what;
      const auto& out = command.Output().Lines();
      EXPECT_NE(std::find(out.begin(), out.end(), "Line=" + std::to_string(expected.FailedLine)), out.end()) << what;
      EXPECT_NE(std::find(out.begin(), out.end(), "File=part" + std::to_string(expected.FailedFile) + ".txt"),
                out.end())
          << what;
    }
    StoreLineByLine(expected);
    ExpectSameStores();
    // Regions are never made; products in the order of the lines that first named them.
    std::vector<std::string> made;
    for (std::int32_t i = products; i < Dimension("Product").Items().Count(); ++i)
      made.push_back(Dimension("Product").Items().Item(i)->Name());
    EXPECT_EQ(made, expected.Made) << what;
  }
}

}  // namespace
}  // namespace zelq::tables

namespace zelq::tables {
namespace {

// Every record of iOneByOne is in iOrdered with the same values, and no other.
void ExpectSameRecords(const TTableStorage& iOrdered, const TTableStorage& iOneByOne) {
  ASSERT_EQ(iOrdered.Count(), iOneByOne.Count());
  const auto width = static_cast<std::size_t>(iOneByOne.DimensionsCount());
  for (std::int32_t c = 0; c < iOneByOne.ChunksCount(); ++c)
    for (std::int32_t i = 0; i < iOneByOne.Chunk(c).Count; ++i) {
      const std::int32_t* k = iOneByOne.Chunk(c).Key(i, width);
      const TStorageRecord r = iOrdered.GetRecord(std::span<const std::int32_t>(k, width));
      ASSERT_TRUE(r);
      for (std::int32_t f = 0; f < iOneByOne.DoublesCount(); ++f)
        ASSERT_EQ(iOrdered.DoubleValue(r, f), iOneByOne.Chunk(c).Doubles[static_cast<std::size_t>(f)][i]);
      for (std::int32_t f = 0; f < iOneByOne.StringsCount(); ++f)
        ASSERT_EQ(iOrdered.StringValue(r, f), iOneByOne.Chunk(c).Strings[static_cast<std::size_t>(f)][i]);
    }
}

// Three dimensions, the double fields given and, with iText, a text field of the rule Set.
void Shape(TTableStorage& ioStore, std::initializer_list<std::pair<const char*, TRule>> iDoubles, bool iText) {
  for (std::int32_t d = 0; d < 3; ++d) ioStore.AddDimension(100 + d);
  for (const auto& [name, rule] : iDoubles) ioStore.AddDouble(name, rule);
  if (iText) ioStore.AddString("Text", ruSet);
}

// Runs stored in key order equal the records stored one by one in file order, whether the
// keys pack into a code (narrow item ranges) or not (three dimensions of 30 bits each), into
// an empty store or one that holds records already, with a formula graph (no links) or
// without one; each run counts the records it made new.
TEST(StoreRunsInKeyOrder, EqualsStoringOneByOneInFileOrder) {
  for (const std::int32_t range : {50, 1 << 30})
    for (const bool graph : {false, true}) {
      for (const bool prefilled : {false, true}) {
        std::mt19937 random(static_cast<unsigned>(range) + prefilled);
        TTableStorage ordered, oneByOne;
        for (TTableStorage* s : {&ordered, &oneByOne}) {
          Shape(*s, {{"Set", ruSet}, {"Sum", ruSum}}, true);
          if (graph)
            s->SetVisual(std::make_unique<TTestVisual>([](TTableStorage& ioStore, TStorageRecord iRecord, bool) {
              ioStore.SetDoubleValue(iRecord, 1, ioStore.DoubleValue(iRecord, 0) * 2);
            }));
        }
        auto draw = [&] { return static_cast<std::int32_t>(random() % static_cast<unsigned>(range)); };
        if (prefilled)
          for (int i = 0; i < 500; ++i) {
            const std::vector<std::int32_t> key{draw(), draw(), draw()};
            const std::vector<TStorageDouble> values{{0, 1.0}, {1, 1.0}};
            for (TTableStorage* s : {&ordered, &oneByOne}) s->SetTableRecord(key, values, {});
          }
        std::vector<std::vector<std::int32_t>> keys(3);
        std::vector<std::vector<double>> doubles(3);
        std::vector<std::vector<std::string>> strings(3);
        std::vector<std::int64_t> newPerRun(3, 0);
        for (int run = 0; run < 3; ++run)
          for (int i = 0; i < 3000; ++i) {
            // Few distinct keys, so that many repeat within and across runs.
            const std::vector<std::int32_t> key{draw() % 7 * (range / 8), draw(), draw() % 5 * (range / 8)};
            keys[run].insert(keys[run].end(), key.begin(), key.end());
            doubles[run].push_back(run * 10000 + i);
            doubles[run].push_back(1.0);
            strings[run].push_back("t" + std::to_string(run * 10000 + i));
            const std::vector<TStorageDouble> values{{0, doubles[run][doubles[run].size() - 2]}, {1, 1.0}};
            const std::vector<TStorageString> texts{{0, strings[run].back()}};
            if (oneByOne.SetTableRecord(key, values, texts)) ++newPerRun[static_cast<std::size_t>(run)];
          }
        std::vector<TRecordRun> runs;
        for (int run = 0; run < 3; ++run)
          runs.push_back(TRecordRun{3000, keys[run].data(), doubles[run].data(), strings[run].data()});
        std::vector<std::int64_t> counted;
        StoreRunsInKeyOrder(ordered, runs, {0, 1}, {0}, false, 3, &counted);
        EXPECT_EQ(counted, newPerRun);
        ExpectSameRecords(ordered, oneByOne);
      }
    }
}

// Many records a bucket of the sort (keys spread over 36 bits, 400,000 records of 50,000
// keys in four runs): the buckets are sorted digit by digit, and equal keys still meet the
// rules in file order, whether the store sorts the runs where they lie or apart.
TEST(StoreRunsInKeyOrder, FullBucketsKeepFileOrderAmongEqualKeys) {
  std::mt19937 random(7);
  std::vector<std::vector<std::int32_t>> pool;
  for (int i = 0; i < 50000; ++i)
    pool.push_back({static_cast<std::int32_t>(random() % 4096), static_cast<std::int32_t>(random() % 4096),
                    static_cast<std::int32_t>(random() % 4096)});
  for (const bool writable : {false, true})
    for (const bool prefilled : {false, true}) {
      TTableStorage ordered, oneByOne;
      for (TTableStorage* s : {&ordered, &oneByOne}) {
        Shape(*s, {{"Set", ruSet}, {"Sum", ruSum}}, false);
        if (prefilled)
          for (int i = 0; i < 1000; ++i) {
            const std::vector<TStorageDouble> values{{0, -1.0}, {1, 1.0}};
            s->SetTableRecord(pool[static_cast<std::size_t>(i) * 7], values, {});
          }
      }
      std::vector<std::vector<std::int32_t>> keys(4);
      std::vector<std::vector<double>> doubles(4);
      std::vector<std::int64_t> newPerRun(4, 0);
      for (int run = 0; run < 4; ++run)
        for (int i = 0; i < 100000; ++i) {
          const auto& key = pool[random() % pool.size()];
          keys[static_cast<std::size_t>(run)].insert(keys[static_cast<std::size_t>(run)].end(), key.begin(), key.end());
          const double value = run * 100000 + i;
          doubles[static_cast<std::size_t>(run)].insert(doubles[static_cast<std::size_t>(run)].end(), {value, 1.0});
          const std::vector<TStorageDouble> values{{0, value}, {1, 1.0}};
          if (oneByOne.SetTableRecord(key, values, {})) ++newPerRun[static_cast<std::size_t>(run)];
        }
      std::vector<TRecordRun> runs;
      for (int run = 0; run < 4; ++run) {
        TRecordRun& r = runs.emplace_back();
        r.Count = 100000;
        r.Keys = keys[static_cast<std::size_t>(run)].data();
        r.Doubles = doubles[static_cast<std::size_t>(run)].data();
        r.Writable = writable;
      }
      std::vector<std::int64_t> counted;
      StoreRunsInKeyOrder(ordered, runs, {0, 1}, {}, false, 4, &counted);
      EXPECT_EQ(counted, newPerRun);
      ExpectSameRecords(ordered, oneByOne);
    }
}

// Into a store that holds most of the keys (many chunks, parts of the sort on several
// threads): the records of stored keys take their values where they lie, the others are
// made, and every rule (and an ADD) meets the values in file order as one by one would;
// keys before the first and past the last stored one included.
TEST(StoreRunsInKeyOrder, IntoAStoreHoldingTheKeysEqualsStoringOneByOne) {
  for (const bool add : {false, true}) {
    std::mt19937 random(add ? 5 : 3);
    TTableStorage ordered, oneByOne;
    for (TTableStorage* s : {&ordered, &oneByOne}) {
      Shape(*s, {{"Set", ruSet}, {"Sum", ruSum}, {"Max", ruMax}, {"Min", ruMin}}, true);
      for (std::int32_t a = 10; a < 90; ++a)
        for (std::int32_t b = 0; b < 50; b += 2)
          for (std::int32_t c = 0; c < 100; ++c) {
            const std::vector<std::int32_t> key{a, b, c};
            const std::vector<TStorageDouble> values{{0, 1.0}, {1, 1.0}, {2, 50.0}, {3, 50.0}};
            const std::vector<TStorageString> texts{{0, "old"}};
            s->SetTableRecord(key, values, texts);
          }
    }
    constexpr int kRuns = 4, kEach = 60000;
    std::vector<std::vector<std::int32_t>> keys(kRuns);
    std::vector<std::vector<double>> doubles(kRuns);
    std::vector<std::vector<std::string>> strings(kRuns);
    std::vector<std::int64_t> newPerRun(kRuns, 0);
    for (std::size_t run = 0; run < kRuns; ++run)
      for (int i = 0; i < kEach; ++i) {
        // Mostly stored keys (even b), some new ones between them (odd b) and beyond them (a).
        const std::vector<std::int32_t> key{static_cast<std::int32_t>(random() % 100),
                                            static_cast<std::int32_t>(random() % 50),
                                            static_cast<std::int32_t>(random() % 100)};
        const double value = static_cast<double>(random() % 100);
        keys[run].insert(keys[run].end(), key.begin(), key.end());
        doubles[run].insert(doubles[run].end(), {value, value, value, value});
        strings[run].push_back(i % 3 ? "t" + std::to_string(i) : std::string());
        const std::vector<TStorageDouble> values{{0, value}, {1, value}, {2, value}, {3, value}};
        const std::vector<TStorageString> texts{{0, strings[run].back()}};
        if (oneByOne.SetTableRecord(key, values, texts, add)) ++newPerRun[run];
      }
    std::vector<TRecordRun> runs;
    for (std::size_t run = 0; run < kRuns; ++run)
      runs.push_back(TRecordRun{kEach, keys[run].data(), doubles[run].data(), strings[run].data()});
    std::vector<std::int64_t> counted;
    const std::int64_t made = StoreRunsInKeyOrder(ordered, runs, {0, 1, 2, 3}, {0}, add, 6, &counted);
    EXPECT_EQ(counted, newPerRun) << add;
    EXPECT_EQ(made, std::accumulate(newPerRun.begin(), newPerRun.end(), std::int64_t{0})) << add;
    ExpectSameRecords(ordered, oneByOne);
  }
}

}  // namespace
}  // namespace zelq::tables
