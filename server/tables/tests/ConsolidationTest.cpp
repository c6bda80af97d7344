#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <thread>
#include <tuple>

#include "zelq/access/AccessContext.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/MemoryPool.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/tables/Consolidation.h"
#include "zelq/tables/FieldsFilter.h"
#include "zelq/tables/ItemsFilter.h"
#include "zelq/tables/StorageSelect.h"

namespace zelq::tables {
namespace {

std::string Lines(core::TCommand& iCommand) {
  std::string r;
  for (const auto& l : iCommand.Output().Lines()) r += l + "|";
  return r;
}

using TLines = std::vector<std::pair<std::string, std::string>>;

struct TResult {
  std::int64_t Count = 0;
  std::vector<const dimensions::TItem*> Items;
  std::vector<double> Doubles;
  std::vector<std::string> Strings;
  bool Threads = false, Pieces = false;
  bool Refused = false;   // for lack of query memory
  bool ServerRefused = false;  // for lack of room in the server's pool
  std::int64_t Peak = 0;  // of the query memory
};

// How a query runs beside its lines: its stop after so many groups, its memory limit.
struct TRunOptions {
  std::int64_t StopAfter = 0;
  std::int64_t MemoryLimit = 0;
  core::TMemoryPool* Pool = nullptr;
};

// One query on a store: its column lines and filter lines as a command would read them.
TResult RunQuery(const TStorage& iStorage, dimensions::TDimensionList& iList,
                 const std::vector<dimensions::TDimension*>& iDimensions, const TLines& iLines, std::int32_t iThreads,
                 const TRunOptions& iOptions = {}) {
  core::TCommand command(core::cfTCP);
  TStorageItemsFilter items(command, iList, iDimensions);
  TStorageFieldsFilter fields(command, iStorage, iDimensions);
  TStorageSelect select(command, iStorage, iDimensions, iList, &items);
  for (const auto& [name, value] : iLines) {
    bool handled = false;
    if (name == "FILTERFIELD") {
      EXPECT_TRUE(fields.AddField(value)) << Lines(command);
    } else if (name.rfind("FILTER", 0) == 0) {
      EXPECT_TRUE(items.ReadLine(name, value)) << Lines(command);
    } else {
      EXPECT_TRUE(select.ReadLine(name, value, 1, false, false, handled)) << Lines(command);
      EXPECT_TRUE(handled) << name;
    }
  }
  items.CheckAttributeDimensions();
  EXPECT_TRUE(select.CreateDateGroups());
  select.CreateAll(true);
  TConsolidationStorage consolidation(iStorage, iDimensions, iList);
  consolidation.SetThreads({iThreads > 1, iThreads, 1000});
  consolidation.SetStopAfter(iOptions.StopAfter);
  consolidation.SetMemoryLimit(iOptions.MemoryLimit);
  consolidation.SetMemoryPool(iOptions.Pool);
  TResult r;
  try {
    consolidation.ConsolidateRecords(command, items, &fields, select, iThreads > 1);
  } catch (const TQueryMemoryError& e) {
    if (e.Server()) {
      EXPECT_EQ(e.Limit(), iOptions.Pool->Limit());
      r.ServerRefused = true;
    } else {
      EXPECT_EQ(e.Limit(), iOptions.MemoryLimit);
      r.Refused = true;
    }
    return r;
  }
  r.Peak = consolidation.Memory().Peak();
  r.Count = consolidation.Count();
  r.Threads = consolidation.Threads();
  r.Pieces = consolidation.Pieces();
  for (std::int64_t i = 0; i < r.Count; ++i) {
    for (std::int32_t d = 0; d < static_cast<std::int32_t>(consolidation.ResultDimensions().size()); ++d)
      r.Items.push_back(consolidation.ResultItem(i, d));
    for (std::int32_t f = 0; f < consolidation.ResultDoublesCount(); ++f)
      r.Doubles.push_back(consolidation.ResultDouble(i, f));
    for (std::int32_t f = 0; f < consolidation.ResultStringsCount(); ++f)
      r.Strings.push_back(consolidation.ResultString(i, f));
  }
  return r;
}

// The rows of the parallel path equal those of the single path, bit for bit.
void ExpectSameRows(const TResult& iSingle, const TResult& iParallel, const std::string& iWhat) {
  ASSERT_FALSE(iSingle.Threads) << iWhat;
  EXPECT_TRUE(iParallel.Threads) << iWhat;
  ASSERT_EQ(iSingle.Count, iParallel.Count) << iWhat;
  EXPECT_GT(iSingle.Count, 0) << iWhat;
  EXPECT_EQ(iSingle.Items, iParallel.Items) << iWhat;
  ASSERT_EQ(iSingle.Doubles.size(), iParallel.Doubles.size()) << iWhat;
  EXPECT_EQ(std::memcmp(iSingle.Doubles.data(), iParallel.Doubles.data(), iSingle.Doubles.size() * sizeof(double)), 0)
      << iWhat;
  EXPECT_EQ(iSingle.Strings, iParallel.Strings) << iWhat;
}

// A database and a store, made once per suite (the cases only read them); the suite's
// Fill makes the dimensions and the records.
template <class TSuite>
class TStoreSuite : public ::testing::Test {
protected:
  static dimensions::TDimension* NewDimension(const char* iName, int iItems) {
    auto d = std::make_unique<dimensions::TDimension>(FDatabase.get(), dimensions::dkDefault, 4096);
    d->SetName(iName);
    dimensions::TDimension* dimension = &FList->Insert(std::move(d));
    for (int i = 0; i < iItems; ++i) dimension->Items().NewItem(std::string(iName) + std::to_string(i));
    return dimension;
  }

  static void SetUpTestSuite() {
    FServer = new access::TAccessContext;
    FStorage = new TStorage;
    dimensions::RegisterDimensionDatabasePart(*FServer);
    FDatabase = std::make_shared<core::TDatabase>(*FServer);
    FList = dimensions::DimensionListOf(*FDatabase);
    TSuite::Fill();
  }

  static void TearDownTestSuite() {
    FDatabase.reset();
    delete FStorage;
    delete FServer;
  }

  TResult Run(const TLines& iLines, std::int32_t iThreads, const TRunOptions& iOptions = {}) {
    return RunQuery(*FStorage, *FList, FDimensions, iLines, iThreads, iOptions);
  }

  static inline access::TAccessContext* FServer = nullptr;
  static inline std::shared_ptr<core::TDatabase> FDatabase;
  static inline dimensions::TDimensionList* FList = nullptr;
  static inline std::vector<dimensions::TDimension*> FDimensions;
  static inline TStorage* FStorage = nullptr;
};

// A generated table of Region (20 items), Product (2000), Customer (3000) and Day (three
// years), 200,000 records with values that do not add up exactly, so that any change of the
// order of additions shows in the bits.
class ConsolidationTest : public TStoreSuite<ConsolidationTest> {
public:
  static constexpr int kRecords = 200000;

  static void Fill() {
    FDimensions = {NewDimension("Region", 20), NewDimension("Product", 2000), NewDimension("Customer", 3000),
                   FList->DayDimension()};
    for (auto* d : FDimensions) FStorage->AddDimension(d->Number());
    FStorage->AddDouble("Value");
    FStorage->AddDouble("Quantity");
    FStorage->AddString("Note");
    std::mt19937 random(20261231);
    const auto& days = FDimensions[3]->Items();
    const std::int32_t firstDay = days.FindItem("2024-01-01")->Number();
    std::int32_t dayAt = 0;
    for (std::int32_t p = 0; p < days.Count(); ++p)
      if (days.Item(p)->Number() == firstDay) dayAt = p;
    while (FStorage->Count() < kRecords) {
      const std::int32_t key[] = {1000 + static_cast<std::int32_t>(random() % 20),
                                  1000 + static_cast<std::int32_t>(random() % 2000),
                                  1000 + static_cast<std::int32_t>(random() % 3000),
                                  days.Item(dayAt + static_cast<std::int32_t>(random() % 1095))->Number()};
      const TStorageDouble values[] = {{0, (static_cast<double>(random() % 100000) - 30000.0) / 7.0},
                                       {1, 1.0 / static_cast<double>(1 + random() % 97)}};
      const TStorageString texts[] = {{0, random() % 3 ? std::string(1, static_cast<char>('a' + random() % 26)) : ""}};
      FStorage->SetRecord(key, values, texts);
    }
  }
};

TEST_F(ConsolidationTest, ParallelPathGivesTheRowsOfTheSinglePathBitForBit) {
  const std::vector<TLines> queries = {
      // dense keys, a converted calendar level, every rule
      {{"DIMENSION", "[Region],[Month]"},
       {"SUM", "Value,Quantity"},
       {"MAX", "Value.Top"},
       {"MIN", "Quantity.Low"},
       {"COUNT", "Value.N"},
       {"COUNTITEMS", "Customer.Customers"},
       {"MAX", "Note.LastNote"},
       {"SUM", "Note.Notes"},
       {"COUNT", "Note.NoteCount"}},
      // plain sums, the cells of the dense key space
      {{"DIMENSION", "[Region],[Month]"}, {"SUM", "Value,Quantity"}},
      // sparse keys of the first level (Region x Product x Customer): made region by region
      {{"DIMENSION", "[Region],[Product],[Customer]"},
       {"SUM", "Value"},
       {"MIN", "Quantity.Low"},
       {"COUNTITEMS", "Day.Days"},
       {"MAX", "Note.LastNote"},
       {"COUNT", "Note.NoteCount"}},
      // sparse keys (Product x Customer), grouped columns, the last value kept
      {{"DIMENSION", "Product,Customer"},
       {"SUM", "Value"},
       {"GROUPSUM", "Value.North,0,[Region].[Region0],[Region].[Region3]"},
       {"GROUPMAX", "Quantity.Q,0,[Region].[Region5]"}},
      // filters of every level kind and a field condition
      {{"DIMENSION", "[Customer],[Quarter]"},
       {"FILTER", "[Region].[Region1],[Region].[Region2]"},
       {"FILTERRANGE", "[Day].[2024-01-01].[2025-06-30]"},
       {"FILTERFIELD", "[Value].[GR].[0]"},
       {"SUM", "Value,Quantity"}},
      // a year offset group with its widened filter, one result dimension of few items
      {{"DIMENSION", "[Year]"},
       {"FILTER", "[Month].[2025-05]"},
       {"SUM", "Value"},
       {"GROUPSUM", "Value.Before,-12.YEARTODATE"}},
  };
  for (std::size_t q = 0; q < queries.size(); ++q) {
    const TResult single = Run(queries[q], 1);
    for (std::int32_t threads : {2, 5, 8})
      ExpectSameRows(single, Run(queries[q], threads),
                     "query " + std::to_string(q) + " threads " + std::to_string(threads));
  }
}

TEST_F(ConsolidationTest, SumsAreThoseOfTheRecordsInSourceOrder) {
  // The same sums by hand, record by record in store order.
  const TResult result = Run({{"DIMENSION", "[Region]"}, {"SUM", "Value"}, {"COUNT", "Value.N"}}, 1);
  std::vector<double> sums(20, 0.0), counts(20, 0.0);
  for (std::int32_t c = 0; c < FStorage->ChunksCount(); ++c) {
    const TStorageChunk& chunk = FStorage->Chunk(c);
    for (std::int32_t r = 0; r < chunk.Count; ++r) {
      const std::size_t region = static_cast<std::size_t>(chunk.Key(r, 4)[0] - 1000);
      sums[region] += chunk.Doubles[0][static_cast<std::size_t>(r)];
      counts[region] += 1.0;
    }
  }
  ASSERT_EQ(result.Count, 20);
  for (std::size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(result.Items[i]->Name(), "Region" + std::to_string(i));
    EXPECT_EQ(std::memcmp(&result.Doubles[i * 2], &sums[i], sizeof(double)), 0) << i;
    EXPECT_EQ(result.Doubles[i * 2 + 1], counts[i]) << i;
  }
}

TEST_F(ConsolidationTest, GroupsOfTheFirstLevelAreMadeItemByItemAndStopWhenEnoughAreComplete) {
  // The sums and counts by hand, record by record in store order.
  const TLines lines = {{"DIMENSION", "[Region],[Product],[Customer]"}, {"SUM", "Value"}, {"COUNT", "Value.N"}};
  const TResult result = Run(lines, 1);
  std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, std::pair<double, double>> sums;
  for (std::int32_t c = 0; c < FStorage->ChunksCount(); ++c) {
    const TStorageChunk& chunk = FStorage->Chunk(c);
    for (std::int32_t r = 0; r < chunk.Count; ++r) {
      const std::int32_t* key = chunk.Key(r, 4);
      auto& sum = sums[{key[0], key[1], key[2]}];
      sum.first += chunk.Doubles[0][static_cast<std::size_t>(r)];
      sum.second += 1.0;
    }
  }
  ASSERT_EQ(result.Count, static_cast<std::int64_t>(sums.size()));
  std::size_t row = 0;
  for (const auto& [key, sum] : sums) {
    EXPECT_EQ(result.Items[row * 3]->Number(), std::get<0>(key));
    EXPECT_EQ(result.Items[row * 3 + 2]->Number(), std::get<2>(key));
    EXPECT_EQ(std::memcmp(&result.Doubles[row * 2], &sum.first, sizeof(double)), 0) << row;
    EXPECT_EQ(result.Doubles[row * 2 + 1], sum.second) << row;
    ++row;
  }
  // Stopped after 1000 groups, on one thread and on several: at least those, the first of
  // the whole result, and far fewer than all.
  for (std::int32_t threads : {1, 4}) {
    const TResult first = Run(lines, threads, {.StopAfter = 1000});
    ASSERT_GE(first.Count, 1000) << threads;
    EXPECT_LT(first.Count, result.Count / 4) << threads;
    EXPECT_TRUE(std::equal(first.Items.begin(), first.Items.end(), result.Items.begin())) << threads;
    EXPECT_EQ(std::memcmp(first.Doubles.data(), result.Doubles.data(), first.Doubles.size() * sizeof(double)), 0);
  }
}

TEST_F(ConsolidationTest, AQueryThatWouldHoldMoreThanItsMemoryIsRefused) {
  struct TCase {
    TLines Lines;
    std::int64_t Limit;
    bool Refused;
  };
  const std::vector<TCase> cases = {
      // some 199,000 groups in a hash table: their result alone passes 1 MiB, not 64 MiB
      {{{"DIMENSION", "[Region],[Product],[Customer]"}, {"SUM", "Value"}}, 1 << 20, true},
      {{{"DIMENSION", "[Region],[Product],[Customer]"}, {"SUM", "Value"}}, 64 << 20, false},
      {{{"DIMENSION", "Product,Customer"}, {"SUM", "Value"}, {"MAX", "Note.N"}}, 1 << 20, true},
      {{{"DIMENSION", "Product,Customer"}, {"SUM", "Value"}, {"MAX", "Note.N"}}, 128 << 20, false},
      // counted items: their pairs are counted too
      {{{"DIMENSION", "[Region]"}, {"COUNTITEMS", "Day.Days"}}, 1 << 20, true},
      {{{"DIMENSION", "[Region]"}, {"COUNTITEMS", "Day.Days"}}, 64 << 20, false},
      // a dense key space of 21 x 37 months
      {{{"DIMENSION", "[Region],[Month]"}, {"SUM", "Value"}}, 1 << 20, false},
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    for (std::int32_t threads : {1, 5}) {
      const TResult result = Run(cases[c].Lines, threads, {.MemoryLimit = cases[c].Limit});
      EXPECT_EQ(result.Refused, cases[c].Refused) << "case " << c << " threads " << threads;
      if (!result.Refused) {
        EXPECT_GT(result.Count, 0) << c;
        EXPECT_GT(result.Peak, 0) << c;
        EXPECT_LE(result.Peak, cases[c].Limit) << c;
      }
    }
  }
  // Where the threads' own cells would pass the limit, one thread answers within it.
  const TLines lines = {{"DIMENSION", "[Region],[Month]"}, {"SUM", "Value"}};
  const TResult single = Run(lines, 1);
  const TResult bounded = Run(lines, 8, {.MemoryLimit = single.Peak + 4096});
  ASSERT_FALSE(bounded.Refused);
  EXPECT_FALSE(bounded.Threads);
  EXPECT_EQ(bounded.Items, single.Items);
  EXPECT_EQ(bounded.Doubles, single.Doubles);
}

TEST_F(ConsolidationTest, FiltersThatSeekSkipOrScanPassTheSameRecords) {
  // Three quarters of the products (their runs walked and the others passed over), a
  // range of days (scanned) and two regions (sought), checked against every record.
  std::string products;
  for (int p = 0; p < 1500; ++p)
    products += (p ? ",[Product].[Product" : "[Product].[Product") + std::to_string(p) + "]";
  const TResult result = Run({{"DIMENSION", "[Product]"},
                              {"FILTER", products},
                              {"FILTER", "[Region].[Region4],[Region].[Region11]"},
                              {"FILTERRANGE", "[Day].[2024-03-01].[2025-02-28]"},
                              {"SUM", "Value"}},
                             1);
  const std::int32_t low = 20240301, high = 20250228;
  std::vector<double> sums(2000, 0.0);
  std::vector<char> seen(2000, 0);
  for (std::int32_t c = 0; c < FStorage->ChunksCount(); ++c) {
    const TStorageChunk& chunk = FStorage->Chunk(c);
    for (std::int32_t r = 0; r < chunk.Count; ++r) {
      const std::int32_t* key = chunk.Key(r, 4);
      const std::int32_t product = key[1] - 1000;
      if (product >= 1500 || (key[0] != 1004 && key[0] != 1011) || key[3] < low || key[3] > high) continue;
      sums[static_cast<std::size_t>(product)] += chunk.Doubles[0][static_cast<std::size_t>(r)];
      seen[static_cast<std::size_t>(product)] = 1;
    }
  }
  std::size_t row = 0;
  for (std::size_t p = 0; p < 2000; ++p) {
    if (!seen[p]) continue;
    ASSERT_LT(row, static_cast<std::size_t>(result.Count));
    EXPECT_EQ(result.Items[row]->Name(), "Product" + std::to_string(p));
    EXPECT_EQ(std::memcmp(&result.Doubles[row], &sums[p], sizeof(double)), 0) << p;
    ++row;
  }
  EXPECT_EQ(row, static_cast<std::size_t>(result.Count));
}

TEST_F(ConsolidationTest, OneItemPerLevelIsSoughtNotScanned) {
  // The first stored record, asked for by its four items: exactly its values come back.
  const TStorageChunk& chunk = FStorage->Chunk(0);
  const std::int32_t* key = chunk.Key(0, 4);
  std::string filter;
  for (std::size_t d = 0; d < 4; ++d) {
    const dimensions::TItem* item = FDimensions[d]->Items().FindItemNumber(key[d]);
    filter += (d ? "," : "") + std::string("[") + FDimensions[d]->Name() + "].[" + item->Name() + "]";
  }
  const TResult result = Run({{"FILTER", filter}, {"SUM", "Value"}}, 1);
  ASSERT_EQ(result.Count, 1);
  EXPECT_EQ(result.Items.size(), 0u) << "no dimension column: the one cell";
  EXPECT_EQ(result.Doubles[0], chunk.Doubles[0][0]);
}

// A table of months stored as such (Region, Product, Month) whose fields hold exact values
// (quarters, whole numbers) beside values that round (tenths), values too large to add up
// exactly, and quarters of which only the very last stored record holds a tenth.
class ExactSumsTest : public TStoreSuite<ExactSumsTest> {
public:
  static void Fill() {
    FDimensions = {NewDimension("Region", 20), NewDimension("Product", 300),
                   FList->FixedDimension(dimensions::dkMonth)};
    for (auto* d : FDimensions) FStorage->AddDimension(d->Number());
    for (const char* field : {"Quarters", "Whole", "Tenths", "Huge", "LastTenth"}) FStorage->AddDouble(field);
    std::mt19937 random(20261231);
    while (FStorage->Count() < 150000) {
      const std::int32_t month =
          202401 + static_cast<std::int32_t>(random() % 3) * 100 + static_cast<std::int32_t>(random() % 12);
      const std::int32_t key[] = {1000 + static_cast<std::int32_t>(random() % 20),
                                  1000 + static_cast<std::int32_t>(random() % 300), month};
      const double quarters = (static_cast<double>(random() % 400000) - 100000.0) / 4.0;
      const TStorageDouble values[] = {{0, quarters},
                                       {1, static_cast<double>(random() % 1000000)},
                                       {2, static_cast<double>(random() % 100000) / 10.0},
                                       {3, std::ldexp(static_cast<double>(1 + random() % 1000), 45)},
                                       {4, quarters}};
      FStorage->SetRecord(key, values, {});
    }
    const TStorageChunk& last = FStorage->Chunk(FStorage->ChunksCount() - 1);
    const_cast<TStorageChunk&>(last).Doubles[4][static_cast<std::size_t>(last.Count - 1)] = 0.1;
  }
};

TEST_F(ExactSumsTest, PiecesAddExactSumsAndEveryOtherSumTakesTheOrderedPath) {
  struct TCase {
    TLines Lines;
    bool Pieces;
  };
  const std::vector<TCase> cases = {
      // the month level coded as its items are met, behind another result level
      {{{"DIMENSION", "[Region],[Month]"}, {"SUM", "Quarters,Whole"}}, true},
      // months alone
      {{{"DIMENSION", "[Month]"}, {"SUM", "Quarters"}}, true},
      // months shown as quarters, within a range of months
      {{{"DIMENSION", "[Product],[Quarter]"}, {"FILTERRANGE", "[Month].[2024-05].[2025-10]"}, {"SUM", "Quarters"}},
       true},
      // a filter on months that no result reads
      {{{"DIMENSION", "[Region]"}, {"FILTER", "[Month].[2025-02],[Month].[2026-07]"}, {"SUM", "Whole"}}, true},
      // sums that round, sums too large, and a tenth only in the very last record
      {{{"DIMENSION", "[Region],[Month]"}, {"SUM", "Tenths"}}, false},
      {{{"DIMENSION", "[Region],[Month]"}, {"SUM", "Huge"}}, false},
      {{{"DIMENSION", "[Region],[Month]"}, {"SUM", "Quarters,LastTenth"}}, false},
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const TResult single = Run(cases[c].Lines, 1);
    for (std::int32_t threads : {2, 7}) {
      const TResult parallel = Run(cases[c].Lines, threads);
      const std::string what = "case " + std::to_string(c) + " threads " + std::to_string(threads);
      ExpectSameRows(single, parallel, what);
      EXPECT_EQ(parallel.Pieces, cases[c].Pieces) << what;
    }
  }
}

TEST_F(ExactSumsTest, MonthsMetDuringTheScanComeOutInItemOrder) {
  // The sums by hand, record by record in store order, per region and month.
  const TResult result = Run({{"DIMENSION", "[Region],[Month]"}, {"SUM", "Tenths"}}, 1);
  std::map<std::pair<std::int32_t, std::int32_t>, double> sums;
  for (std::int32_t c = 0; c < FStorage->ChunksCount(); ++c) {
    const TStorageChunk& chunk = FStorage->Chunk(c);
    for (std::int32_t r = 0; r < chunk.Count; ++r) {
      const std::int32_t* key = chunk.Key(r, 3);
      sums[{key[0], key[2]}] += chunk.Doubles[2][static_cast<std::size_t>(r)];
    }
  }
  ASSERT_EQ(result.Count, static_cast<std::int64_t>(sums.size()));
  std::size_t row = 0;
  for (const auto& [key, sum] : sums) {
    EXPECT_EQ(result.Items[row * 2]->Number(), key.first);
    EXPECT_EQ(result.Items[row * 2 + 1]->Number(), key.second);
    EXPECT_EQ(std::memcmp(&result.Doubles[row], &sum, sizeof(double)), 0) << row;
    ++row;
  }
}

// 10,000 records, each with a text of its own of 2 KB: 20 MB of texts that a query copies
// into its groups.
class LongTextsTest : public TStoreSuite<LongTextsTest> {
public:
  static constexpr int kTextBytes = 2048;

  static void Fill() {
    FDimensions = {NewDimension("Group", 100), NewDimension("Line", 100)};
    for (auto* d : FDimensions) FStorage->AddDimension(d->Number());
    FStorage->AddDouble("Value");
    FStorage->AddString("Note");
    for (std::int32_t g = 0; g < 100; ++g)
      for (std::int32_t l = 0; l < 100; ++l) {
        const std::int32_t key[] = {1000 + g, 1000 + l};
        const TStorageDouble values[] = {{0, 1.0}};
        std::string text(kTextBytes, static_cast<char>('a' + (g + l) % 26));
        text.replace(0, 8, std::to_string(10000000 + g * 100 + l));
        const TStorageString texts[] = {{0, text}};
        FStorage->SetRecord(key, values, texts);
      }
  }
};

// Texts copied into the groups count with their characters, not as their handles: 20 MB of
// them pass a bound of 8 MiB (before, the query was answered holding them all).
TEST_F(LongTextsTest, TextsCopiedIntoGroupsCountWithTheirLength) {
  const std::vector<TLines> queries = {
      {{"DIMENSION", "[Group],[Line]"}, {"MAX", "Note.N"}},
      {{"DIMENSION", "[Line],[Group]"}, {"MIN", "Note.N"}, {"SUM", "Value"}},
      {{"DIMENSION", "[Group],[Line]"}, {"SUM", "Note.N"}},
  };
  for (std::size_t q = 0; q < queries.size(); ++q)
    for (std::int32_t threads : {1, 4}) {
      const std::string what = "query " + std::to_string(q) + " threads " + std::to_string(threads);
      EXPECT_TRUE(Run(queries[q], threads, {.MemoryLimit = 8 << 20}).Refused) << what;
      const TResult answered = Run(queries[q], threads, {.MemoryLimit = 128 << 20});
      ASSERT_FALSE(answered.Refused) << what;
      EXPECT_EQ(answered.Count, 10000) << what;
      EXPECT_GE(answered.Peak, 10000 * kTextBytes) << what;
      EXPECT_LE(answered.Peak, 128 << 20) << what;
    }
}

// The pool bounds queries together: each fits its own bound, the pool refuses what would
// pass it, and every query gives back all it drew.
TEST_F(LongTextsTest, QueriesDrawFromTheServersPoolAndGiveItAllBack) {
  const TLines query = {{"DIMENSION", "[Group],[Line]"}, {"MAX", "Note.N"}};
  {
    core::TMemoryPool small(8 << 20);
    const TResult r = Run(query, 1, {.MemoryLimit = 128 << 20, .Pool = &small});
    EXPECT_TRUE(r.ServerRefused);
    EXPECT_FALSE(r.Refused);
    EXPECT_EQ(small.Held(), 0);
    EXPECT_LE(small.Peak(), 8 << 20);
  }
  // Four at once, room for about two: some are answered, the rest refused, none passes the
  // pool and none is left holding.
  core::TMemoryPool pool(56 << 20);
  std::vector<TResult> results(4);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < results.size(); ++t)
    threads.emplace_back([&, t] { results[t] = Run(query, t % 2 ? 2 : 1, {.MemoryLimit = 128 << 20, .Pool = &pool}); });
  for (auto& t : threads) t.join();
  int answered = 0;
  for (const TResult& r : results) {
    EXPECT_FALSE(r.Refused);
    if (!r.ServerRefused) {
      ++answered;
      EXPECT_EQ(r.Count, 10000);
    }
  }
  EXPECT_GE(answered, 1);
  EXPECT_EQ(pool.Held(), 0);
  EXPECT_LE(pool.Peak(), 56 << 20);
}

}  // namespace
}  // namespace zelq::tables
