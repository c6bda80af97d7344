#include "zelq/tables/TableImport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>

#include "../src/TableWork.h"
#include "zelq/access/AccessContext.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/dimensions/DimensionList.h"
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

}  // namespace
}  // namespace zelq::tables

namespace zelq::tables {
namespace {

// Runs stored in key order equal the records stored one by one in file order, whether the
// keys pack into a code (narrow item ranges) or not (three dimensions of 30 bits each), into
// an empty store or one that holds records already.
TEST(StoreRunsInKeyOrder, EqualsStoringOneByOneInFileOrder) {
  for (const std::int32_t range : {50, 1 << 30}) {
    for (const bool prefilled : {false, true}) {
      std::mt19937 random(static_cast<unsigned>(range) + prefilled);
      TTableStorage ordered, oneByOne;
      for (TTableStorage* s : {&ordered, &oneByOne}) {
        for (std::int32_t d = 0; d < 3; ++d) s->AddDimension(100 + d);
        s->AddDouble("Set", ruSet);
        s->AddDouble("Sum", ruSum);
        s->AddString("Text", ruSet);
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
          oneByOne.SetTableRecord(key, values, texts);
        }
      std::vector<TRecordRun> runs;
      for (int run = 0; run < 3; ++run)
        runs.push_back(TRecordRun{3000, keys[run].data(), doubles[run].data(), strings[run].data()});
      StoreRunsInKeyOrder(ordered, runs, {0, 1}, {0}, false, 3);
      ASSERT_EQ(ordered.Count(), oneByOne.Count());
      for (std::int32_t c = 0; c < oneByOne.ChunksCount(); ++c)
        for (std::int32_t i = 0; i < oneByOne.Chunk(c).Count; ++i) {
          const std::int32_t* k = oneByOne.Chunk(c).Key(i, 3);
          const TStorageRecord r = ordered.GetRecord(std::span<const std::int32_t>(k, 3));
          ASSERT_TRUE(r);
          EXPECT_EQ(ordered.DoubleValue(r, 0), oneByOne.Chunk(c).Doubles[0][i]);
          EXPECT_EQ(ordered.DoubleValue(r, 1), oneByOne.Chunk(c).Doubles[1][i]);
          EXPECT_EQ(ordered.StringValue(r, 0), oneByOne.Chunk(c).Strings[0][i]);
        }
    }
  }
}

}  // namespace
}  // namespace zelq::tables
