/*
 * Exercises table storage end to end through a database in a temporary directory: saving and
 * loading, SET RECORDS, COPY RECORDS, and the deletion of items and dimensions. The fixture builds
 * the dimensions and one table. The threaded and fast-path tests then run the same data by two
 * routes, a request and a simpler walk or smaller requests, and compare answers and stored records
 * exactly. Random data comes from fixed seeds, so a failure repeats. Stores are compared by equal
 * counts plus a lookup of each key, or by walking their chunks side by side.
 */
#include "zelq/tables/TableList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "TestVisual.h"
#include "zelq/access/AccessContext.h"
#include "zelq/access/User.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/ValueFile.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/tables/StorageFile.h"

namespace zelq::tables {
namespace {

namespace fs = std::filesystem;

// Joins the output lines with a bar after each, the last included, so a bare success reads "OK|"
// and an error with one detail line reads like "Error: Not found.|Item=Nowhere|". The expected
// answers below are written in that form.
std::string Lines(core::TCommand& iCommand) {
  std::string r;
  for (const auto& l : iCommand.Output().Lines()) r += l + "|";
  return r;
}

// A database directory with the dimensions Region and Product of 1000 items each and a
// table Sales (Region, Product, Month; two doubles, one string) filled by the test.
class TableListTest : public ::testing::Test {
protected:
  // The database parts are registered on the server context before NewDatabase builds a database
  // on it. Month is not created here, yet FindDimension must find it, so it has to come with the
  // new database, while Region and Product are the test's own.
  void SetUp() override {
    dimensions::RegisterDimensionDatabasePart(FServer);
    RegisterTableDatabasePart(FServer);
    // Process id and test name together keep test processes running at the same time out of each
    // other's directories. A directory left by an earlier run under the same name is emptied
    // first, so no stale file can be loaded.
    FDirectory = fs::temp_directory_path() / ("zelq_tables_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(FDirectory);
    fs::create_directories(FDirectory);
    FDatabase = NewDatabase();
    auto& dims = *dimensions::DimensionListOf(*FDatabase);
    for (const char* name : {"Region", "Product"}) {
      auto d = std::make_unique<dimensions::TDimension>(FDatabase.get(), dimensions::dkDefault, 8192);
      d->SetName(name);
      auto& inserted = dims.Insert(std::move(d));
      for (int i = 0; i < 1000; ++i) inserted.Items().NewItem(std::string(name) + std::to_string(i));
    }
    auto table = std::make_unique<TTable>(*FDatabase);
    table->SetName("Sales");
    // Insert takes over the table and returns a reference to it, so FTable only points into the
    // list and is usable as long as the table stays there. The order of AddDimension calls below
    // fixes the order of a key: region, product, month.
    FTable = &TableListOf(*FDatabase)->Insert(std::move(table));
    for (const char* name : {"Region", "Product", "Month"})
      FTable->Storage().AddDimension(dims.FindDimension(name)->Number());
    // The tests address values by their index in these lists: double 0 is Amount, double 1 is
    // Price and string 0 is Note.
    FTable->Storage().CreateDoubles({"Amount", "Price"});
    FTable->Storage().CreateStrings({"Note"});
  }
  void TearDown() override { fs::remove_all(FDirectory); }

  // Each call gives a separate database object on the same directory and server, so a second one
  // can load what the first has saved without sharing its memory.
  std::shared_ptr<core::TDatabase> NewDatabase() {
    auto database = std::make_shared<core::TDatabase>(FServer);
    database->SetDirectory(FDirectory.string());
    return database;
  }

  // Item numbers of the n-th record: every region and product, 2024's months in turn.
  std::vector<std::int32_t> Key(const core::TDatabase& iDatabase, std::int32_t iRegion, std::int32_t iProduct) {
    // The month follows from the other two indexes, so a pair of region and product has just one
    // possible record. Region 4 and product 7 give 11 % 9 = 2, hence 2024-03. The remainder keeps
    // the month at one digit, which the fixed "2024-0" needs. Indexes must be from 0 to 999, since
    // lookups are dereferenced without a check.
    auto& dims = *dimensions::DimensionListOf(iDatabase);
    return {dims.FindDimension("Region")->Items().Item(iRegion)->Number(),
            dims.FindDimension("Product")->Items().Item(iProduct)->Number(),
            dims.FindDimension("Month")
                ->Items()
                .FindItem("2024-0" + std::to_string(1 + (iRegion + iProduct) % 9))
                ->Number()};
  }

  // Members are destroyed in reverse order, so the server context, declared first, outlives the
  // database built on it.
  access::TAccessContext FServer;
  fs::path FDirectory;
  std::shared_ptr<core::TDatabase> FDatabase;
  TTable* FTable = nullptr;
};

TEST_F(TableListTest, MillionRecordsComeBackFromASavedDatabase) {
  std::mt19937 random(7);
  // Only the first key is looked up by name; the loop derives the others by adding offsets, which
  // saves a million name searches. This relies on consecutive numbers for the regions, the
  // products and the nine months from 2024-01.
  const std::vector<std::int32_t> first = Key(*FDatabase, 0, 0);
  std::vector<std::int32_t> key(3);
  std::vector<TStorageString> strings;
  for (std::int32_t r = 0; r < 1000; ++r)
    for (std::int32_t p = 0; p < 1000; ++p) {
      // Amounts are whole eighths and prices whole halves, some of them negative, so a double
      // holds them exactly and the comparison after loading needs no tolerance.
      const TStorageDouble doubles[] = {{0, static_cast<double>(random() % 100000) / 8}, {1, r * 0.5 - p}};
      strings.clear();
      // Products 0, 97, 194 and so on up to 970 get a note, 11 per region. The other records have
      // none, so the file must carry filled and empty strings mixed.
      if (p % 97 == 0) strings.push_back({0, "note " + std::to_string(r)});
      // Items of a user dimension are numbered from 1000 in creation order.
      key = {first[0] + r, first[1] + p, first[2] + (r + p) % 9};
      FTable->Storage().SetTableRecord(key, doubles, strings);
    }
  // A million stored records also proves that no two derived keys were the same, as these would
  // have met in one record.
  ASSERT_EQ(FTable->Storage().Count(), 1000000);
  core::TCommand save(core::cfTCP);
  ASSERT_TRUE(FDatabase->SaveFile(save)) << Lines(save);

  auto loaded = NewDatabase();
  core::TCommand load(core::cfTCP);
  ASSERT_TRUE(loaded->LoadFile(load)) << Lines(load);
  const TTable* table = TableListOf(*loaded)->Find("Sales");
  ASSERT_NE(table, nullptr);
  const TStorage& a = FTable->Storage();
  const TStorage& b = table->Storage();
  // The walk below depends on this: with equal counts the position in the first store cannot run
  // past its last chunk.
  ASSERT_EQ(b.Count(), a.Count());
  ASSERT_EQ(b.Dimensions(), a.Dimensions());
  ASSERT_EQ(b.DoublesCount(), 2);
  ASSERT_EQ(b.StringsCount(), 1);
  // Walk both stores side by side: same keys, same values, same order.
  std::int32_t ca = 0, ra = 0;
  std::int64_t seen = 0;
  // The two stores may divide their records into chunks differently, so the first keeps a position
  // of its own, ca and ra. If it had chunks of 3 and 2 records and the loaded one a single chunk
  // of 5, then at rb = 3 ra is 3 as well, and the inner loop moves on to chunk 1, record 0. It is
  // a loop rather than a test so that an empty chunk would be stepped over too.
  for (std::int32_t cb = 0; cb < b.ChunksCount(); ++cb) {
    const TStorageChunk& chunk = b.Chunk(cb);
    for (std::int32_t rb = 0; rb < chunk.Count; ++rb, ++seen) {
      while (ra >= a.Chunk(ca).Count) ++ca, ra = 0;
      const TStorageChunk& other = a.Chunk(ca);
      ASSERT_TRUE(std::equal(chunk.Key(rb, 3), chunk.Key(rb, 3) + 3, other.Key(ra, 3))) << seen;
      for (int f = 0; f < 2; ++f) ASSERT_EQ(chunk.Doubles[f][rb], other.Doubles[f][ra]) << seen;
      ASSERT_EQ(chunk.Strings[0][rb], other.Strings[0][ra]) << seen;
      ++ra;
    }
  }
  EXPECT_EQ(seen, 1000000);
}

// A request of many RECORD lines is read in parts on several threads (where the machine has
// them): it must leave the table as reading its lines one by one would, records of one key
// meeting in the order of their lines, and with errors in several parts answer the first and
// keep exactly what came before it.
TEST_F(TableListTest, ParallelSetRecordsStoreWhatReadingLineByLineWould) {
  std::mt19937 random(11);
  std::vector<std::string> lines;
  // There are 50 * 40 * 9 = 18000 possible keys for 6000 lines, so many lines meet in one record.
  // Amounts end in .5 and add up exactly in whatever order, so a wrong order would not show in
  // them; the note differs in every line and tells which line a record got it from.
  for (int i = 0; i < 6000; ++i)
    lines.push_back("RECORD=I.[Region].[Region" + std::to_string(random() % 50) + "],I.[Product].[Product" +
                    std::to_string(random() % 40) + "],I.[Month].[2024-0" + std::to_string(1 + random() % 9) +
                    "],V.[Amount].[" + std::to_string(random() % 100) + ".5],V.[Note].[n" + std::to_string(i) + "]");
  struct Case {
    const char* Name;
    // Indexes count from 0 among the RECORD lines, without the three lines that run puts before
    // them, and the new text replaces the line.
    std::vector<std::pair<std::size_t, std::string>> Damaged;  // line index and its new text
    std::string Answer;                                        // of the whole request
  };
  // Error answers count records from 1, so damage at index 10 is reported as Record=11. In that
  // case the ten lines before it must still be stored, and in the case before it the first 4000.
  const std::vector<Case> cases{
      {"no error", {}, "OK|"},
      {"errors in two late parts: the first counts",
       {{4000, "RECORD=I.[Region].[Nowhere]"}, {5500, "RECORD=X.[Region].[Region1]"}},
       "Error: Not found.|Item=Nowhere|"},
      {"errors early and late",
       {{10, "RECORD=I.[Region].[Region1],V.[Amount].[abc]"}, {3000, "RECORD=I.[Region]"}},
       "Error: Value is not a number.|Number=abc|Record=11|"},
  };
  auto& list = *TableListOf(*FDatabase);
  auto& dims = *dimensions::DimensionListOf(*FDatabase);
  for (std::size_t c = 0; c < cases.size(); ++c) {
    std::vector<std::string> request = lines;
    for (const auto& [at, text] : cases[c].Damaged) request[at] = text;
    // Table 0 receives the request as a whole, table 1 the same lines in small requests; both
    // start empty and with the same layout.
    TTable* tables[2];
    for (int t = 0; t < 2; ++t) {
      auto table = std::make_unique<TTable>(*FDatabase);
      table->SetName("Case" + std::to_string(c) + "_" + std::to_string(t));
      tables[t] = &list.Insert(std::move(table));
      for (const char* name : {"Region", "Product", "Month"})
        tables[t]->Storage().AddDimension(dims.FindDimension(name)->Number());
      tables[t]->Storage().CreateDoubles({"Amount"});
      tables[t]->Storage().CreateStrings({"Note"});
    }
    // Sends the lines from iFrom up to but not including iTo as one request and returns its
    // answer. ADD=TRUE has to be repeated in each request, because otherwise the small requests
    // would not be asked to add to the records left by those before them.
    auto run = [&](TTable& iTable, std::size_t iFrom, std::size_t iTo) {
      core::TCommand command(core::cfTCP);
      auto* users = access::UserListOf(*FDatabase);
      command.SetUser(users->SharedUser(&users->Sys()));
      std::vector<std::string> input{"SET RECORDS", "TABLE=" + iTable.Name(), "ADD=TRUE"};
      input.insert(input.end(), request.begin() + static_cast<std::ptrdiff_t>(iFrom),
                   request.begin() + static_cast<std::ptrdiff_t>(iTo));
      command.Input().Assign(std::move(input));
      iTable.SetRecords(command);
      return Lines(command);
    };
    EXPECT_EQ(run(*tables[0], 0, request.size()), cases[c].Answer) << cases[c].Name;
    // Requests of 50 lines are read on one thread; the one with the first error stops it all.
    for (std::size_t from = 0; from < request.size(); from += 50)
      if (run(*tables[1], from, std::min(request.size(), from + 50)) != "OK|") break;
    // Without damage 120 small requests are made. With the first error at index 4000, the 80
    // requests before it succeed and the next one fails on its first line, which ends the loop;
    // going on would store records that the whole request never reaches.
    const TStorage& a = tables[0]->Storage();
    const TStorage& b = tables[1]->Storage();
    // Equal counts together with finding each key of one store in the other prove that both hold
    // the same set of keys, so the second store need not be walked as well.
    ASSERT_EQ(a.Count(), b.Count()) << cases[c].Name;
    ASSERT_GT(a.Count(), 0) << cases[c].Name;
    for (std::int32_t k = 0; k < a.ChunksCount(); ++k)
      for (std::int32_t r = 0; r < a.Chunk(k).Count; ++r) {
        const std::int32_t* key = a.Chunk(k).Key(r, 3);
        const TStorageRecord other = b.GetRecord(std::span<const std::int32_t>(key, 3));
        ASSERT_TRUE(other) << cases[c].Name;
        EXPECT_EQ(a.Chunk(k).Doubles[0][r], b.DoubleValue(other, 0)) << cases[c].Name;
        EXPECT_EQ(a.Chunk(k).Strings[0][r], b.StringValue(other, 0)) << cases[c].Name;
      }
  }
}

// The lines of SET RECORDS in their usual form are split by a pass of their own; with a blank
// before them they take the general one. Both must read every line alike: the same answer
// and the same records, for lines in the usual form and for those that only look like it.
TEST_F(TableListTest, RecordLinesReadAsTheGeneralSplitReadsThem) {
  // The list mixes well-formed lines with near misses: brackets and blanks inside names, stray
  // commas, an empty name or value, text after a bracket, a missing dimension and names without
  // brackets. No expected result is written down for a line, as only the agreement of the two
  // readings counts.
  const std::vector<std::string> lines{
      "I.[Region].[Region1],I.[Product].[Product2],I.[Month].[2024-01],V.[Amount].[1.5],V.[Note].[n]",
      "ITEM.[Region].[Region1],i.[Product].[Product3],Item.[Month].[2024-02],VALUE.[Price].[2],v.[Note].[a.b,c]",
      "I.[Region].[Region2],I.[Product].[Product2],I.[Month].[2024-01],V.[Note].[x [y]",
      "I.[Region].[Region3],I.[Product].[Product2],I.[Month].[2024-01],V.[Note].[ x]",
      "I.[Region].[Region3],I.[Product].[Product4],I.[Month].[2024-01],V.[Amount].[3],",
      "I.[Region].[Region3],,I.[Product].[Product5],I.[Month].[2024-01],V.[Amount].[4]",
      "I.[Region].[Region4],I.[Product].[Product5],I.[Month].[2024-01],V.[Amount].[]",
      "I.[Region].[],I.[Product].[Product5],I.[Month].[2024-01]",
      "I2.[Region].[Region1],I.[Product].[Product5],I.[Month].[2024-01]",
      "I.[Region].[Region1].[x],I.[Product].[Product5],I.[Month].[2024-01]",
      "I.[Region]x.[Region1],I.[Product].[Product5],I.[Month].[2024-01]",
      "I.[Region].[Region1],I.[Product].[Product5]",
      "I.Region.Region5,I.[Product].[Product6],I.[Month].[2024-03],V.[Amount].[5]",
      "I.[Region].[Region6],I.[Product].[Product6],I.[Month].[2024-03],V.[Amount].[6]]",
  };
  auto& list = *TableListOf(*FDatabase);
  auto& dims = *dimensions::DimensionListOf(*FDatabase);
  int made = 0;
  // The answer to the line alone and the records then stored, in key order.
  auto run = [&](const std::string& iLine) {
    // Every run gets a fresh table, so a record can only come from the line under test. The two
    // runs of a line use different table names, so their results can be equal only while the name
    // stays out of the answer.
    auto table = std::make_unique<TTable>(*FDatabase);
    table->SetName("Spelling" + std::to_string(made++));
    TTable& t = list.Insert(std::move(table));
    for (const char* name : {"Region", "Product", "Month"})
      t.Storage().AddDimension(dims.FindDimension(name)->Number());
    t.Storage().CreateDoubles({"Amount", "Price"});
    t.Storage().CreateStrings({"Note"});
    core::TCommand command(core::cfTCP);
    auto* users = access::UserListOf(*FDatabase);
    command.SetUser(users->SharedUser(&users->Sys()));
    command.Input().Assign({"SET RECORDS", "TABLE=" + t.Name(), "RECORD=" + iLine});
    t.SetRecords(command);
    std::string r = Lines(command);
    const TStorage& s = t.Storage();
    for (std::int32_t k = 0; k < s.ChunksCount(); ++k)
      for (std::int32_t i = 0; i < s.Chunk(k).Count; ++i) {
        // Keys are added as item numbers, which are comparable because all the tables share one
        // database. Both doubles and the note follow, so a value put into the wrong field shows up
        // as well.
        for (int d = 0; d < 3; ++d) r += std::to_string(s.Chunk(k).Key(i, 3)[d]) + " ";
        r += std::to_string(s.Chunk(k).Doubles[0][i]) + " " + std::to_string(s.Chunk(k).Doubles[1][i]) + " [" +
             s.Chunk(k).Strings[0][i] + "]|";
      }
    return r;
  };
  // The blank lands right after "RECORD=", which is all that differs between the two requests.
  for (const auto& line : lines) EXPECT_EQ(run(line), run(" " + line)) << line;
}

// The RECORD lines of a request are its records however their name is written, in their
// order among the other lines (ADD, SUBTABLE) and whether the request is read on one thread
// or on several; a record's number in an error counts RECORD lines only.
TEST_F(TableListTest, RecordLinesOfEveryNameSpellingAreTheRequestsRecords) {
  auto& list = *TableListOf(*FDatabase);
  auto& dims = *dimensions::DimensionListOf(*FDatabase);
  int made = 0;
  // Returns the answer followed by the stored amounts in store order. to_string writes six
  // decimals, so a sum of 7 appears as "7.000000 " in the expected texts.
  auto run = [&](const std::vector<std::string>& iLines) {
    auto table = std::make_unique<TTable>(*FDatabase);
    table->SetName("Names" + std::to_string(made++));
    TTable& t = list.Insert(std::move(table));
    for (const char* name : {"Region", "Product", "Month"})
      t.Storage().AddDimension(dims.FindDimension(name)->Number());
    t.Storage().CreateDoubles({"Amount"});
    core::TCommand command(core::cfTCP);
    auto* users = access::UserListOf(*FDatabase);
    command.SetUser(users->SharedUser(&users->Sys()));
    std::vector<std::string> input{"SET RECORDS", "TABLE=" + t.Name()};
    input.insert(input.end(), iLines.begin(), iLines.end());
    command.Input().Assign(std::move(input));
    t.SetRecords(command);
    std::string r = Lines(command);
    const TStorage& s = t.Storage();
    for (std::int32_t k = 0; k < s.ChunksCount(); ++k)
      for (std::int32_t i = 0; i < s.Chunk(k).Count; ++i) r += std::to_string(s.Chunk(k).Doubles[0][i]) + " ";
    return r;
  };
  // Both are unfinished lines that a case completes with a number and the closing bracket: a +
  // "1]" adds 1 to the record of Region1. They differ only in the region, so a request touches at
  // most two records.
  const std::string a = "I.[Region].[Region1],I.[Product].[Product1],I.[Month].[2024-01],V.[Amount].[",
                    b = "I.[Region].[Region2],I.[Product].[Product1],I.[Month].[2024-01],V.[Amount].[";
  struct Case {
    const char* Name;
    std::vector<std::string> Lines;
    std::string Answer;
  };
  // In the first case Region1 gets 1 + 2 + 4 = 7 and Region2 gets 3, although ADD=TRUE stands
  // after three of the lines. In the last case the faulty line is the fourth one given but the
  // second record, hence Record=2, and the amount 1 of the first record stays stored.
  std::vector<Case> cases{
      {"names as the check leaves them and as typed (the last ADD counts for every line)",
       {"RECORD=" + a + "1]", "record=" + a + "2]", " Record =" + b + "3]", "ADD=TRUE", "RECORD=" + a + "4]"},
       "OK|7.000000 3.000000 "},
      {"a line that only starts like one is no record", {"RECORDS=" + a + "1]", "RECORD=" + b + "2]"}, "OK|2.000000 "},
      {"the record number counts RECORD lines only",
       {"ADD=TRUE", "RECORD=" + a + "1]", "ADD=FALSE", "record=" + a + "x]"},
       "Error: Value is not a number.|Number=x|Record=2|1.000000 "},
  };
  // Enough lines to be read on several threads, the error in the last of them.
  Case many{"many lines", {}, "Error: Value is not a number.|Number=y|Record=3001|"};
  // All 3000 lines name one record and add 1 each, so it must end at exactly 3000; a line lost or
  // read twice at a border between parts would change the sum.
  for (int i = 0; i < 3000; ++i) many.Lines.push_back((i % 2 ? "record=" : "RECORD=") + a + "1]");
  many.Lines.push_back("Record=" + b + "y]");
  many.Answer += "3000.000000 ";
  // Put in front last, this line shifts the position of every other line by one, yet the faulty
  // one is still record 3001. Its Region2 record must not appear in the expected amounts.
  many.Lines.insert(many.Lines.begin(), "ADD=TRUE");
  cases.push_back(many);
  for (const Case& c : cases) EXPECT_EQ(run(c.Lines), c.Answer) << c.Name;
}

// COPY RECORDS of a source large enough to be grouped and made on several threads stores
// the sums and maxima a plain walk over the source gives (in source order), whether the
// destination keeps the source's leading dimensions in place (grouped block by block) or
// orders them anew (sorted as a whole); and with shifted months what the same copy on one
// thread (THREADS=FALSE) stores.
TEST_F(TableListTest, ParallelCopyRecordsStoreWhatAPlainWalkGives) {
  std::mt19937 random(5);
  // Pairs drawn twice meet in one record, so the source ends up with fewer than 150000 records.
  // The two random() calls in the key may be evaluated in either order, which does no harm,
  // because the expected results are computed from the source as stored. Amounts are quarters, so
  // their sums are exact.
  for (std::int32_t i = 0; i < 150000; ++i) {
    const TStorageDouble doubles[] = {{0, static_cast<double>(random() % 1000) / 4}, {1, 1.0 + i % 7}};
    FTable->Storage().SetTableRecord(
        Key(*FDatabase, static_cast<std::int32_t>(random() % 1000), static_cast<std::int32_t>(random() % 1000)),
        doubles, {});
  }
  auto& list = *TableListOf(*FDatabase);
  auto& dims = *dimensions::DimensionListOf(*FDatabase);
  const TTableStorage& source = FTable->Storage();
  // Creates the destination with its dimensions in the given order, runs the copy and returns its
  // storage, which the list owns. The answer is checked with EXPECT because the ASSERT macros
  // return without a value and so cannot stand in a function that returns one.
  auto copy = [&](const std::string& iName, const std::vector<std::string>& iDimensions,
                  std::vector<std::string> iLines) {
    auto table = std::make_unique<TTable>(*FDatabase);
    table->SetName(iName);
    TTable& destination = list.Insert(std::move(table));
    for (const auto& name : iDimensions) destination.Storage().AddDimension(dims.FindDimension(name)->Number());
    destination.Storage().CreateDoubles({"Amount", "Price"});
    core::TCommand command(core::cfTCP);
    auto* users = access::UserListOf(*FDatabase);
    command.SetUser(users->SharedUser(&users->Sys()));
    std::vector<std::string> input{"COPY RECORDS", "SOURCE=Sales", "DESTINATION=" + iName};
    input.insert(input.end(), iLines.begin(), iLines.end());
    command.Input().Assign(std::move(input));
    list.CopyRecords(command);
    EXPECT_EQ(Lines(command), "OK|") << iName;
    return &destination.Storage();
  };
  // A failed ASSERT leaves only this lambda, not the test around it. It is void for that reason.
  auto same = [](const TTableStorage& iExpected, const TTableStorage& iActual, const std::string& iCase) {
    ASSERT_EQ(iActual.Count(), iExpected.Count()) << iCase;
    const std::size_t width = iExpected.Dimensions().size();
    for (std::int32_t k = 0; k < iExpected.ChunksCount(); ++k)
      for (std::int32_t r = 0; r < iExpected.Chunk(k).Count; ++r) {
        const TStorageRecord other =
            iActual.GetRecord(std::span<const std::int32_t>(iExpected.Chunk(k).Key(r, width), width));
        ASSERT_TRUE(other) << iCase;
        EXPECT_EQ(iActual.DoubleValue(other, 0), iExpected.Chunk(k).Doubles[0][r]) << iCase;
        EXPECT_EQ(iActual.DoubleValue(other, 1), iExpected.Chunk(k).Doubles[1][r]) << iCase;
      }
  };
  const std::vector<std::string> sumAndMax{"SUM=[Amount].[Amount]", "MAX=[Price].[Price]"};
  // The shapes differ in how much they merge. Region and Month join all products of a region that
  // fall in one month, and Month and Product join regions likewise. The two shapes with both
  // Region and Product merge nothing, since such a pair has a single source record; they test the
  // order and the copying alone.
  const std::vector<std::vector<std::string>> shapes{
      {"Region", "Month"}, {"Region", "Product"}, {"Product", "Region", "Month"}, {"Month", "Product"}};
  // Must list the source's dimensions in the order of its keys, since the positions found here
  // index into them. The shape of Month and Product gives the positions 2 and 1.
  const std::vector<std::string> sourceNames{"Region", "Product", "Month"};
  for (std::size_t c = 0; c < shapes.size(); ++c) {
    const std::string name = "Shape" + std::to_string(c);
    const TTableStorage* copied = copy(name, shapes[c], sumAndMax);
    // The plain walk: each source record's key in the destination's order, summed and
    // maximised in source order.
    std::vector<std::size_t> from;
    for (const auto& d : shapes[c])
      from.push_back(
          static_cast<std::size_t>(std::find(sourceNames.begin(), sourceNames.end(), d) - sourceNames.begin()));
    std::map<std::vector<std::int32_t>, std::pair<double, double>> expected;
    for (std::int32_t k = 0; k < source.ChunksCount(); ++k)
      for (std::int32_t r = 0; r < source.Chunk(k).Count; ++r) {
        std::vector<std::int32_t> key;
        for (std::size_t d : from) key.push_back(source.Chunk(k).Key(r, 3)[d]);
        // Has to be asked before the entry is created by the next line, or no key would ever count
        // as fresh. The sum can start from the zero of a new entry, but a maximum must start from
        // the first price itself.
        const bool fresh = !expected.contains(key);
        auto& [sum, max] = expected[key];
        sum += source.Chunk(k).Doubles[0][r];
        max = fresh ? source.Chunk(k).Doubles[1][r] : std::max(max, source.Chunk(k).Doubles[1][r]);
      }
    ASSERT_EQ(copied->Count(), static_cast<std::int64_t>(expected.size())) << name;
    for (const auto& [key, values] : expected) {
      const TStorageRecord record = copied->GetRecord(key);
      ASSERT_TRUE(record) << name;
      EXPECT_EQ(copied->DoubleValue(record, 0), values.first) << name;
      EXPECT_EQ(copied->DoubleValue(record, 1), values.second) << name;
    }
  }
  // There is no plain walk for shifted months, so the two copies are checked only against each
  // other. The shape's first dimension and its size go into the names to keep the destinations
  // apart.
  for (const auto& shape : std::vector<std::vector<std::string>>{{"Region", "Month"}, {"Product", "Region", "Month"}}) {
    std::vector<std::string> lines{"SUM=[Amount].[Amount]", "DATEOFFSET=2"};
    const TTableStorage* parallel = copy("Shifted" + shape[0] + std::to_string(shape.size()), shape, lines);
    lines.push_back("THREADS=FALSE");
    same(*copy("Single" + shape[0] + std::to_string(shape.size()), shape, lines), *parallel, "shifted " + shape[0]);
  }
}

// Links reading from a table, as the storing sequence tells them: every change, in order.
struct TPushRecorder : TTableStorageHooks {
  // Items are copied out of the span, which only refers to memory of the caller. The vector has no
  // lock, so pushes must arrive one at a time, and their order is part of what is compared.
  std::vector<std::pair<std::vector<std::int32_t>, std::vector<double>>> Pushed;
  std::int32_t SourceLinksCount(const TTableStorage&) const override { return 1; }
  void PushSourceLinks(TTableStorage&, const void*, std::span<const std::int32_t> iItems,
                       const TStorageValues& iDifference, int) override {
    Pushed.emplace_back(std::vector<std::int32_t>(iItems.begin(), iItems.end()), iDifference.Doubles);
  }
};

// COPY RECORDS of a source large enough to be grouped, made and stored on several threads,
// into a table with a formula graph (said to read nothing but its record, or not) or with
// links reading from it, leaves the table, and tells the links, what storing the copied
// records one after the other does: into the empty table, then added to what it holds.
TEST_F(TableListTest, ParallelCopyRecordsIntoAGraphOrLinksStoreAsOneByOne) {
  std::mt19937 random(9);
  for (std::int32_t i = 0; i < 150000; ++i) {
    const TStorageDouble doubles[] = {{0, static_cast<double>(random() % 1000) / 4}};
    FTable->Storage().SetTableRecord(
        Key(*FDatabase, static_cast<std::int32_t>(random() % 1000), static_cast<std::int32_t>(random() % 1000)),
        doubles, {});
  }
  auto& list = *TableListOf(*FDatabase);
  auto& dims = *dimensions::DimensionListOf(*FDatabase);
  auto* users = access::UserListOf(*FDatabase);
  enum { kOwnRecord, kMore, kLinks };
  for (const int kind : {kOwnRecord, kMore, kLinks}) {
    // Stores are indexed as 0 Plain, 1 Copied and 2 Expected. Plain gets neither graph nor links,
    // so of the recorders links[0] belongs to Copied and links[1] to Expected.
    std::vector<TTableStorage*> stores;
    std::vector<std::unique_ptr<TPushRecorder>> links;
    for (const char* name : {"Plain", "Copied", "Expected"}) {
      auto table = std::make_unique<TTable>(*FDatabase);
      table->SetName(name + std::to_string(kind));
      TTableStorage& store = list.Insert(std::move(table)).Storage();
      for (const char* d : {"Region", "Product"}) store.AddDimension(dims.FindDimension(d)->Number());
      store.CreateDoubles({"Amount", "Total", "Runs"});
      stores.push_back(&store);
      if (std::string_view(name) == "Plain") continue;
      // Total becomes half of itself and the Amount; Runs counts the graph's runs.
      auto visual = std::make_unique<TTestVisual>([](TTableStorage& ioStore, TStorageRecord iRecord, bool) {
        // Total depends on its earlier value, so a run too many or in the wrong place changes it:
        // from 0 with Amount 10 it becomes 10, and a second run with Amount 20 makes it 10 / 2 +
        // 20 = 25.
        ioStore.SetDoubleValue(iRecord, 1, ioStore.DoubleValue(iRecord, 1) / 2 + ioStore.DoubleValue(iRecord, 0));
        ioStore.SetDoubleValue(iRecord, 2, ioStore.DoubleValue(iRecord, 2) + 1);
      });
      visual->Parallel = kind != kMore;
      store.SetVisual(std::move(visual));
      // The store gets a bare pointer while the vector owns the recorder. Growth of the vector
      // moves only the owning pointers, so the recorder keeps its address.
      if (kind == kLinks) store.SetHooks(links.emplace_back(std::make_unique<TPushRecorder>()).get());
    }
    auto copy = [&](const std::string& iDestination, bool iAdd) {
      core::TCommand command(core::cfTCP);
      command.SetUser(users->SharedUser(&users->Sys()));
      std::vector<std::string> input{"COPY RECORDS", "SOURCE=Sales", "DESTINATION=" + iDestination,
                                     "SUM=[Amount].[Amount]"};
      if (iAdd) input.push_back("ADD=TRUE");
      command.Input().Assign(std::move(input));
      list.CopyRecords(command);
      EXPECT_EQ(Lines(command), "OK|") << iDestination;
    };
    // Holds the copied amounts untouched by a graph. They are fed to Expected one record at a time
    // below, in the order of Plain's chunks, as the model for what Copied does at once.
    copy("Plain" + std::to_string(kind), false);
    const TTableStorage& plain = *stores[0];
    ASSERT_GT(plain.Count(), 65536);
    for (const bool add : {false, true}) {
      copy("Copied" + std::to_string(kind), add);
      for (std::int32_t c = 0; c < plain.ChunksCount(); ++c)
        for (std::int32_t r = 0; r < plain.Chunk(c).Count; ++r) {
          const TStorageDouble doubles[] = {{0, plain.Chunk(c).Doubles[0][r]}};
          stores[2]->SetTableRecord(std::span<const std::int32_t>(plain.Chunk(c).Key(r, 2), 2), doubles, {}, add);
        }
      const TTableStorage &copied = *stores[1], &expected = *stores[2];
      ASSERT_EQ(copied.Count(), expected.Count()) << kind;
      for (std::int32_t c = 0; c < expected.ChunksCount(); ++c)
        for (std::int32_t r = 0; r < expected.Chunk(c).Count; ++r) {
          const TStorageRecord other = copied.GetRecord(std::span<const std::int32_t>(expected.Chunk(c).Key(r, 2), 2));
          ASSERT_TRUE(other) << kind;
          for (std::int32_t f = 0; f < 3; ++f) {
            ASSERT_EQ(copied.DoubleValue(other, f), expected.Chunk(c).Doubles[static_cast<std::size_t>(f)][r])
                << kind << " " << add << " " << f;
          }
        }
      if (kind == kLinks) {
        // The recorders are not emptied between the two passes, so the second comparison covers
        // the whole sequence of changes, first those into the empty table and then those of
        // adding.
        EXPECT_TRUE(links[0]->Pushed == links[1]->Pushed) << add;
      }
    }
    // The recorders die at the end of this round, while the tables stay in the database, so the
    // pointers to them must be taken back first.
    for (TTableStorage* store : stores) store->SetHooks(nullptr);
  }
}

TEST_F(TableListTest, DamagedStorageFileFailsTheLoadAndFillsNoTable) {
  for (std::int32_t r = 0; r < 50; ++r)
    for (std::int32_t p = 0; p < 50; ++p) {
      const TStorageDouble doubles[] = {{0, 1.0 + r}};
      FTable->Storage().SetTableRecord(Key(*FDatabase, r, p), doubles, {});
    }
  core::TCommand save(core::cfTCP);
  ASSERT_TRUE(FDatabase->SaveFile(save)) << Lines(save);
  const fs::path storage = FDirectory / "Storages" / StorageFileName(FTable->Number());
  ASSERT_TRUE(fs::exists(storage));
  const auto size = fs::file_size(storage);
  // The cuts run from longest to shortest because each one shortens the file left by the one
  // before. A longer size would not bring lost bytes back, as resize_file fills the growth with
  // zeros.
  for (const auto cut : {size - 1, size / 2, std::uintmax_t{12}}) {
    fs::resize_file(storage, cut);
    auto loaded = NewDatabase();
    core::TCommand load(core::cfTCP);
    EXPECT_FALSE(loaded->LoadFile(load)) << cut;
    EXPECT_NE(Lines(load).find("Error: Reading file."), std::string::npos) << Lines(load);
    // The table itself is still there after the failed load; it is only its records that must be
    // missing.
    const TTable* table = TableListOf(*loaded)->Find("Sales");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Storage().Count(), 0) << "a failed load leaves no half of the records";
  }
}

TEST_F(TableListTest, DeletedItemsLeaveRecordsAndSubtables) {
  for (std::int32_t r = 0; r < 3; ++r)
    for (std::int32_t p = 0; p < 3; ++p) {
      const TStorageDouble doubles[] = {{0, 1.0}};
      FTable->Storage().SetTableRecord(Key(*FDatabase, r, p), doubles, {});
    }
  auto& dims = *dimensions::DimensionListOf(*FDatabase);
  dimensions::TDimension* region = dims.FindDimension("Region");
  auto subtable = std::make_unique<TSubtable>(*FTable);
  subtable->SetName("S");
  TSubtable& s = FTable->Subtables().Insert(std::move(subtable));
  for (int i = 0; i < 3; ++i) s.SourceItems.push_back({region, region->Items().Item(i)->Number()});
  // Derives the filters from the three source items just added, so the deletions below have both
  // lists to clean.
  s.FiltersFromSource();
  ASSERT_EQ(s.Filters().ItemsCount(), 3);

  core::TIdentifierArray gone = {region->Items().Item(1)};
  // Deleting goes through the dimension alone, and the table and its subtable must follow by
  // themselves. Of nine records, three for each region, the three of the deleted region go and six
  // remain.
  region->Items().DeleteItems(gone);
  EXPECT_EQ(FTable->Storage().Count(), 6);
  EXPECT_EQ(s.SourceItems.size(), 2u);
  EXPECT_EQ(s.Filters().ItemsCount(), 2);

  region->Items().DeleteItems();
  EXPECT_EQ(FTable->Storage().Count(), 0);
  EXPECT_TRUE(s.SourceItems.empty());
  EXPECT_EQ(s.Filters().ItemsCount(), 0) << "no subtable keeps an item of a cleared dimension";

  auto* list = TableListOf(*FDatabase);
  // Sales uses Region and is the only table, so the list ends up empty. FTable and s refer to what
  // was removed here and must not be used afterwards.
  list->DeleteDimension(*region);
  EXPECT_EQ(list->Count(), 0) << "the table of a deleted dimension goes";
}

TEST_F(TableListTest, SubtableFilesBeforeVersionTenTakeTheirItemsAsSources) {
  auto& dims = *dimensions::DimensionListOf(*FDatabase);
  dimensions::TDimension* region = dims.FindDimension("Region");
  auto subtable = std::make_unique<TSubtable>(*FTable);
  subtable->SetName("S");
  TSubtable& s = FTable->Subtables().Insert(std::move(subtable));
  // The number is part of the subtable's file name. The save that follows writes the whole
  // database, and the loop then replaces just this one file.
  const std::int32_t number = s.Number();
  core::TCommand save(core::cfTCP);
  ASSERT_TRUE(FDatabase->SaveFile(save)) << Lines(save);
  for (const std::int32_t version : {9, 11}) {
    {
      // The file as an older server wrote it: captions and items, no source sections.
      std::ofstream out(
          FDirectory / "Subtables" / (std::to_string(FTable->Number()) + "_" + std::to_string(number) + ".qdat"),
          std::ios::binary | std::ios::trunc);
      // The writer and its stream live in a block of their own, so the file is flushed and closed
      // before the load opens it.
      core::TFileWriter w(out);
      w.WriteInteger(version);
      w.WriteCaptions(core::TCaptionArray{});
      w.WriteString("Items");
      w.WriteInteger(std::int32_t{2});
      // Each item is written as the number of its dimension followed by its own number, two pairs
      // to match the count written before them.
      for (const int i : {4, 2}) {
        w.WriteInteger(region->Number());
        w.WriteInteger(region->Items().Item(i)->Number());
      }
      w.WriteString("End");
      w.Flush();
    }
    auto loaded = NewDatabase();
    core::TCommand load(core::cfTCP);
    ASSERT_TRUE(loaded->LoadFile(load)) << Lines(load);
    const TSubtable* read = TableListOf(*loaded)->Find("Sales")->Subtables().Find("S");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Filters().ItemsCount(), 2) << version;
    // Both versions yield two filters from the same content. Only version 9 also turns them into
    // source items; at 11 a file without source sections means there are none.
    EXPECT_EQ(read->SourceItems.size(), version <= 9 ? 2u : 0u) << version;
  }
}

}  // namespace
}  // namespace zelq::tables
