#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "zelq/access/AccessContext.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/ValueFile.h"
#include "zelq/core/ValueText.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/formulas/LinkList.h"
#include "zelq/tables/TableList.h"

namespace zelq::formulas {
namespace {

namespace fs = std::filesystem;
using tables::TStorageDouble;
using tables::TTable;

std::string Lines(core::TCommand& iCommand) {
  std::string r;
  for (const auto& l : iCommand.Output().Lines()) r += l + "|";
  return r;
}

// Hooks below a link's destination that fail whenever a change goes on from it: every value
// that reaches the destination through the link makes the link fail.
class TFailingHooks : public tables::TTableStorageHooks {
public:
  std::int32_t SourceLinksCount(const tables::TTableStorage&) const override { return 1; }
  void PushSourceLinks(tables::TTableStorage&, const void*, std::span<const std::int32_t>,
                       const tables::TStorageValues&, int) override {
    throw std::runtime_error("Disk on fire");
  }
};

// A database with the dimension Region of 3000 items and the tables a test makes.
class LinkTest : public ::testing::Test {
protected:
  void SetUp() override {
    dimensions::RegisterDimensionDatabasePart(FServer);
    tables::RegisterTableDatabasePart(FServer);
    RegisterLinkDatabasePart(FServer);
    FDirectory = fs::temp_directory_path() / ("zelq_links_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(FDirectory);
    fs::create_directories(FDirectory);
    FDatabase = NewDatabase();
    auto d = std::make_unique<dimensions::TDimension>(FDatabase.get(), dimensions::dkDefault, 8192);
    d->SetName("Region");
    auto& region = dimensions::DimensionListOf(*FDatabase)->Insert(std::move(d));
    for (int i = 0; i < 3000; ++i) region.Items().NewItem("R" + std::to_string(i));
  }
  void TearDown() override { fs::remove_all(FDirectory); }

  std::shared_ptr<core::TDatabase> NewDatabase() {
    auto database = std::make_shared<core::TDatabase>(FServer);
    database->SetDirectory(FDirectory.string());
    return database;
  }
  dimensions::TDimensionList& Dimensions() { return *dimensions::DimensionListOf(*FDatabase); }
  std::int32_t Item(const char* iDimension, const std::string& iItem) {
    return Dimensions().FindDimension(iDimension)->Items().FindItem(iItem)->Number();
  }
  std::int32_t Region(int i) { return Item("Region", "R" + std::to_string(i)); }

  TTable& Table(const char* iName, std::vector<const char*> iDimensions, std::vector<std::string> iDoubles) {
    auto table = std::make_unique<TTable>(*FDatabase);
    table->SetName(iName);
    TTable& t = tables::TableListOf(*FDatabase)->Insert(std::move(table));
    for (const char* d : iDimensions) t.Storage().AddDimension(Dimensions().FindDimension(d)->Number());
    t.Storage().CreateDoubles(iDoubles);
    return t;
  }
  // CREATE LINK with its lines as the command check leaves them (upper-cased values).
  void Link(std::vector<std::string> iLines) {
    core::TCommand command(core::cfTCP);
    iLines.insert(iLines.begin(), "CREATE LINK");
    command.Input().Assign(iLines);
    ASSERT_NE(LinkListOf(*FDatabase)->CreateLink(command), nullptr) << Lines(command);
  }
  void Set(TTable& iTable, std::vector<std::int32_t> iKey, double iValue) {
    const TStorageDouble doubles[] = {{0, iValue}};
    iTable.Storage().SetTableRecord(iKey, doubles, {});
  }
  double Value(const TTable& iTable, std::vector<std::int32_t> iKey, std::int32_t iField = 0) {
    const auto record = iTable.Storage().GetRecord(iKey);
    return record ? iTable.Storage().DoubleValue(record, iField) : -1.0;
  }
  std::int64_t Count(const TTable& iTable, std::vector<std::int32_t> iKey) {
    const auto record = iTable.Storage().GetRecord(iKey);
    return record ? iTable.Storage().DerivationCount(record) : -1;
  }

  // Sales into Totals by month through the link T, with hooks below the totals that fail
  // whenever a change goes on from them: every sale stored makes T fail.
  void MakeFailingLink() {
    FSales = &Table("Sales", {"Region", "Month"}, {"Amount"});
    TTable& totals = Table("Totals", {"Month"}, {"Amount"});
    Set(totals, {Item("Month", "2024-03")}, 0.0);
    totals.Storage().SetHooks(&FFailing);
    Link({"LINK=T", "SOURCE=SALES", "DESTINATION=TOTALS", "FIELD=[AMOUNT].[AMOUNT]", "SUM=REGION"});
  }
  void StoreSale(int iRegion) { Set(*FSales, {Region(iRegion), Item("Month", "2024-03")}, 1.0); }

  access::TAccessContext FServer;
  TFailingHooks FFailing;
  fs::path FDirectory;
  std::shared_ptr<core::TDatabase> FDatabase;
  TTable* FSales = nullptr;
  const std::string FFailed = "Error: Link failed.|Link=T|Message=Disk on fire|";
};

TEST_F(LinkTest, AMonthReachesItsDaysInEveryChunkAndANewDayPullsItsMonth) {
  TTable& sales = Table("Sales", {"Region", "Day"}, {"Price"});
  TTable& prices = Table("Prices", {"Month"}, {"Price"});
  const std::int32_t days[] = {Item("Day", "2024-03-01"), Item("Day", "2024-03-31"), Item("Day", "2024-04-01")};
  for (int r = 0; r < 3000; ++r)
    for (std::int32_t day : days) Set(sales, {Region(r), day}, 0.0);
  ASSERT_GT(sales.Storage().ChunksCount(), 5);
  Link({"LINK=P", "SOURCE=PRICES", "DESTINATION=SALES", "FIELD=[PRICE].[PRICE]"});
  Set(prices, {Item("Month", "2024-03")}, 2.5);
  double march = 0, april = 0;
  for (int r = 0; r < 3000; ++r) {
    march += Value(sales, {Region(r), days[0]}) + Value(sales, {Region(r), days[1]});
    april += Value(sales, {Region(r), days[2]});
  }
  EXPECT_EQ(march, 2.5 * 6000);
  EXPECT_EQ(april, 0.0);
  // A record new in the destination starts with its month's price.
  const TStorageDouble none[] = {{0, tables::NullDouble}};
  sales.Storage().SetTableRecord(std::vector<std::int32_t>{Region(7), Item("Day", "2024-03-15")}, none, {});
  EXPECT_EQ(Value(sales, {Region(7), Item("Day", "2024-03-15")}), 2.5);
}

TEST_F(LinkTest, ADerivedRecordThatLosesItsLastSourceLeavesTheNextDerivationToo) {
  TTable& days = Table("Days", {"Region", "Day"}, {"Amount"});
  TTable& months = Table("Months", {"Region", "Month"}, {"Amount"});
  TTable& years = Table("Years", {"Region", "Year"}, {"Amount"});
  // The second link of the chain first: a derived table is no source of a new link.
  Link({"LINK=MY", "SOURCE=MONTHS", "DESTINATION=YEARS", "FIELD=[AMOUNT].[AMOUNT]", "DERIVATION=TRUE"});
  Link({"LINK=DM", "SOURCE=DAYS", "DESTINATION=MONTHS", "FIELD=[AMOUNT].[AMOUNT]", "DERIVATION=TRUE"});
  const std::int32_t r = Region(0), march = Item("Month", "2024-03"), april = Item("Month", "2024-04"),
                     year = Item("Year", "2024");
  Set(days, {r, Item("Day", "2024-03-01")}, 1);
  Set(days, {r, Item("Day", "2024-03-02")}, 2);
  Set(days, {r, Item("Day", "2024-04-01")}, 4);
  EXPECT_EQ(Value(months, {r, march}), 3);
  EXPECT_EQ(Count(months, {r, march}), 2);
  EXPECT_EQ(Value(years, {r, year}), 7);
  EXPECT_EQ(Count(years, {r, year}), 2);
  // Storing the same value again changes nothing but still reaches the records.
  Set(days, {r, Item("Day", "2024-03-01")}, 1);
  EXPECT_EQ(Count(months, {r, march}), 2);

  const std::int32_t april1[] = {Item("Day", "2024-04-01")};
  days.Storage().DeleteItems(1, april1);
  EXPECT_EQ(Count(months, {r, april}), -1);
  EXPECT_EQ(Value(years, {r, year}), 3);
  EXPECT_EQ(Count(years, {r, year}), 1);
  const std::int32_t marchDays[] = {Item("Day", "2024-03-01"), Item("Day", "2024-03-02")};
  days.Storage().DeleteItems(1, marchDays);
  EXPECT_EQ(months.Storage().Count(), 0);
  EXPECT_EQ(years.Storage().Count(), 0);
}

TEST_F(LinkTest, CleaningASourceCountsItsEmptyRecordsOutOfTheDerivation) {
  TTable& days = Table("Days", {"Region", "Day"}, {"Amount"});
  TTable& months = Table("Months", {"Region", "Month"}, {"Amount"});
  Link({"LINK=DM", "SOURCE=DAYS", "DESTINATION=MONTHS", "FIELD=[AMOUNT].[AMOUNT]", "DERIVATION=TRUE"});
  const std::int32_t r = Region(3), march = Item("Month", "2024-03");
  Set(days, {r, Item("Day", "2024-03-01")}, 0);
  Set(days, {r, Item("Day", "2024-03-02")}, 5);
  EXPECT_EQ(Count(months, {r, march}), 2);
  EXPECT_EQ(days.Clean(), 1);
  EXPECT_EQ(Count(months, {r, march}), 1);
  EXPECT_EQ(Value(months, {r, march}), 5);
  Set(days, {r, Item("Day", "2024-03-02")}, 0);
  EXPECT_EQ(days.Clean(), 1);
  EXPECT_EQ(months.Storage().Count(), 0);
}

TEST_F(LinkTest, ALoadDropsALinkWithoutItsFileOrItsFixedItemAndKeepsTheOthers) {
  TTable& sales = Table("Sales", {"Region", "Day"}, {"Amount"});
  TTable& totals = Table("Totals", {"Month"}, {"A", "B", "C"});
  Link({"LINK=A", "SOURCE=SALES", "DESTINATION=TOTALS", "FIELD=[AMOUNT].[A]", "FIXED=[REGION].[R1]"});
  Link({"LINK=B", "SOURCE=SALES", "DESTINATION=TOTALS", "FIELD=[AMOUNT].[B]", "SUM=REGION"});
  Link({"LINK=C", "SOURCE=SALES", "DESTINATION=TOTALS", "FIELD=[AMOUNT].[C]", "FIXED=[REGION].[R2]"});
  Set(totals, {Item("Month", "2024-03")}, 0);
  Set(sales, {Region(1), Item("Day", "2024-03-05")}, 5);
  EXPECT_EQ(Value(totals, {Item("Month", "2024-03")}, 0), 5);
  EXPECT_EQ(Value(totals, {Item("Month", "2024-03")}, 1), 5);
  core::TCommand save(core::cfTCP);
  ASSERT_TRUE(FDatabase->SaveFile(save)) << Lines(save);

  // Link A loses its file; link C names a fixed item that is no more.
  fs::remove(FDirectory / "Links" / "1000.qdat");
  {
    std::ofstream file(FDirectory / "Links" / "1002.qdat", std::ios::binary | std::ios::trunc);
    core::TFileWriter w(file);
    w.WriteInteger(11);
    w.WriteString("Tables");
    w.WriteInteger(sales.Number());
    w.WriteInteger(totals.Number());
    w.WriteString("Dimensions");
    w.WriteInteger(2);
    for (auto [kind, fixed, destination] : {std::tuple{"Fixed", 999999, -1}, std::tuple{"Dest", -1, 0}}) {
      w.WriteString(kind);
      w.WriteInteger(fixed);
      w.WriteInteger(destination);
    }
    w.WriteString("Doubles");
    w.WriteInteger(1);
    w.WriteInteger(0);
    w.WriteInteger(2);
    w.WriteString("End");
  }
  auto loaded = NewDatabase();
  core::TCommand load(core::cfTCP);
  ASSERT_TRUE(loaded->LoadFile(load)) << Lines(load);
  const std::string lines = Lines(load);
  EXPECT_NE(lines.find("Error: File not found.|Link=A|"), std::string::npos) << lines;
  EXPECT_NE(lines.find("Error: Number not found.|Link=C|Number=999999|"), std::string::npos) << lines;
  TLinkList& links = *LinkListOf(*loaded);
  ASSERT_EQ(links.Count(), 1);
  EXPECT_EQ(links.Item(0)->Name(), "B");
  // B still carries values, the dropped links do not.
  TTable& salesAgain = *tables::TableListOf(*loaded)->Find("Sales");
  const TTable& totalsAgain = *tables::TableListOf(*loaded)->Find("Totals");
  const std::int32_t key[] = {Region(1), Item("Day", "2024-03-06")};
  const TStorageDouble doubles[] = {{0, 2.0}};
  salesAgain.Storage().SetTableRecord(key, doubles, {});
  const std::int32_t month[] = {Item("Month", "2024-03")};
  const auto record = totalsAgain.Storage().GetRecord(month);
  ASSERT_TRUE(record);
  EXPECT_EQ(totalsAgain.Storage().DoubleValue(record, 0), 5);
  EXPECT_EQ(totalsAgain.Storage().DoubleValue(record, 1), 7);
  EXPECT_EQ(totalsAgain.Storage().DoubleValue(record, 2), 0);
}

// A hand-edited link file that leads back to its own source (or straight into it) would send
// the first stored record round for ever: the load refuses it and says which file.
TEST_F(LinkTest, ALoadRefusesALinkFileThatClosesACircle) {
  TTable& sales = Table("Sales", {"Region", "Month"}, {"Amount"});
  TTable& prices = Table("Prices", {"Region", "Month"}, {"Price"});
  Table("Totals", {"Month"}, {"Amount"});
  Link({"LINK=P", "SOURCE=PRICES", "DESTINATION=SALES", "FIELD=[PRICE].[AMOUNT]"});
  Link({"LINK=T", "SOURCE=SALES", "DESTINATION=TOTALS", "FIELD=[AMOUNT].[AMOUNT]", "SUM=REGION"});
  core::TCommand save(core::cfTCP);
  ASSERT_TRUE(FDatabase->SaveFile(save)) << Lines(save);
  const std::int32_t second = LinkListOf(*FDatabase)->Find("T")->Number();
  for (const TTable* destination : {&prices, &sales}) {
    SCOPED_TRACE(destination->Name());
    {
      std::ofstream file(FDirectory / "Links" / (std::to_string(second) + ".qdat"), std::ios::binary | std::ios::trunc);
      core::TFileWriter w(file);
      w.WriteInteger(11);
      w.WriteString("Tables");
      w.WriteInteger(sales.Number());
      w.WriteInteger(destination->Number());
      w.WriteString("Dimensions");
      w.WriteInteger(2);
      for (std::int32_t d = 0; d < 2; ++d) {
        w.WriteString("Dest");
        w.WriteInteger(-1);
        w.WriteInteger(d);
      }
      w.WriteString("Doubles");
      w.WriteInteger(1);
      w.WriteInteger(0);
      w.WriteInteger(0);
      w.WriteString("End");
    }
    auto loaded = NewDatabase();
    core::TCommand load(core::cfTCP);
    EXPECT_FALSE(loaded->LoadFile(load));
    const std::string lines = Lines(load);
    EXPECT_NE(lines.find("Error: Reading file.|File=" + FDirectory.filename().string() + "\\Links\\" +
                         std::to_string(second) + ".qdat|Message=Link is recursion.|"),
              std::string::npos)
        << lines;
  }
}

// A link's failure goes to the command that stored the record, in front of its output: to
// the innermost sink open on its thread (a script's command inside its caller's), and
// nowhere when the storing command opened none (a later command does not report it as its
// own).
TEST_F(LinkTest, AFailureGoesToTheInnermostSinkOfTheStoringThreadOnly) {
  MakeFailingLink();
  core::TCommand outer(core::cfTCP), inner(core::cfTCP), later(core::cfTCP);
  {
    TLinkFailureSink outerSink(outer);
    outer.Output().OK();
    {
      TLinkFailureSink innerSink(inner);
      inner.Output().OK();
      StoreSale(1);
      innerSink.Report();
    }
    EXPECT_EQ(Lines(inner), FFailed + "OK|");
    StoreSale(2);
    outerSink.Report();
  }
  EXPECT_EQ(Lines(outer), FFailed + "OK|");
  EXPECT_EQ(TLinkFailureSink::Current(), nullptr);
  StoreSale(3);  // no sink open: not reported
  {
    TLinkFailureSink laterSink(later);
    later.Output().OK();
    laterSink.Report();
  }
  EXPECT_EQ(Lines(later), "OK|");
}

// Storing commands of several threads, one after another under the database's lock, each
// report their own failures, all of them.
TEST_F(LinkTest, ParallelCommandsEachReportTheirOwnLinkFailures) {
  MakeFailingLink();
  constexpr int kThreads = 8, kRounds = 200;
  std::vector<std::string> reported(kThreads);
  std::mutex storing;  // the database's write lock of the storing commands
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      core::TCommand command(core::cfTCP);
      TLinkFailureSink sink(command);
      for (int r = 0; r < kRounds; ++r) {
        std::lock_guard lock(storing);
        StoreSale(10 + t);
      }
      sink.Report();
      reported[static_cast<std::size_t>(t)] = Lines(command);
    });
  for (auto& t : threads) t.join();
  std::string expected;
  for (int r = 0; r < kRounds; ++r) expected += FFailed;
  for (const std::string& lines : reported) EXPECT_EQ(lines, expected);
}

// Hooks below a table that write down every change the table passes on, in the order the
// changes come, and that fail while Fail is set.
class TPushLog : public tables::TTableStorageHooks {
public:
  TPushLog(std::string& ioLog, std::string iName) : FLog(ioLog), FName(std::move(iName)) {}
  std::int32_t SourceLinksCount(const tables::TTableStorage&) const override { return 1; }
  void PushSourceLinks(tables::TTableStorage&, const void*, std::span<const std::int32_t> iItems,
                       const tables::TStorageValues& iDifference, int iMode) override {
    FLog += FName + " " + std::to_string(iMode);
    for (std::int32_t item : iItems) FLog += " " + std::to_string(item);
    for (double d : iDifference.Doubles) FLog += " " + core::FloatToText(d);
    FLog += "\n";
    if (Fail) throw std::runtime_error("Boom");
  }
  bool Fail = false;

private:
  std::string& FLog;
  std::string FName;
};

// Sales by day pass their amounts on to a derived month table, to monthly totals and to the
// year three ways (a diamond); a monthly price reaches every day of its month and each of
// them passes its change on. The changes come in the order they always came: each one
// travels all its way through the first link before the next link takes it, and a walk over
// the destination's records passes each record's change on before it takes the next record.
TEST_F(LinkTest, ChangesTravelDepthFirstThroughADiamondInLinkOrder) {
  std::string log;
  TTable& q = Table("Q", {"Month"}, {"Price"});
  TTable& s = Table("S", {"Region", "Day"}, {"Amount", "Price"});
  TTable& m = Table("M", {"Region", "Month"}, {"Amount"});
  TTable& p = Table("P", {"Region", "Month"}, {"Amount"});
  TTable& y = Table("Y", {"Year"}, {"FromM", "FromP", "FromS"});
  std::vector<std::unique_ptr<TPushLog>> hooks;
  for (TTable* t : {&q, &s, &m, &p, &y}) {
    hooks.push_back(std::make_unique<TPushLog>(log, t->Name()));
    t->Storage().SetHooks(hooks.back().get());
  }
  const std::int32_t march = Item("Month", "2024-03"), april = Item("Month", "2024-04");
  for (int r = 0; r < 2; ++r)
    for (std::int32_t month : {march, april}) Set(p, {Region(r), month}, 0);
  Set(y, {Item("Year", "2024")}, 0);
  Link({"LINK=MY", "SOURCE=M", "DESTINATION=Y", "FIELD=[AMOUNT].[FROMM]", "SUM=REGION"});
  Link({"LINK=SM", "SOURCE=S", "DESTINATION=M", "FIELD=[AMOUNT].[AMOUNT]", "DERIVATION=TRUE"});
  Link({"LINK=SP", "SOURCE=S", "DESTINATION=P", "FIELD=[AMOUNT].[AMOUNT]"});
  Link({"LINK=PY", "SOURCE=P", "DESTINATION=Y", "FIELD=[AMOUNT].[FROMP]", "SUM=REGION"});
  Link({"LINK=SY", "SOURCE=S", "DESTINATION=Y", "FIELD=[AMOUNT].[FROMS]", "SUM=REGION"});
  Link({"LINK=QS", "SOURCE=Q", "DESTINATION=S", "FIELD=[PRICE].[PRICE]"});
  log.clear();
  core::TCommand command(core::cfTCP);
  TLinkFailureSink sink(command);
  const auto day = [&](const char* iDay) { return Item("Day", iDay); };
  Set(s, {Region(0), day("2024-03-01")}, 1);
  Set(s, {Region(1), day("2024-03-02")}, 2);
  Set(s, {Region(0), day("2024-04-01")}, 4);
  Set(s, {Region(0), day("2024-03-01")}, 5);
  log += "-- price\n";
  Set(q, {march}, 2.5);
  log += "-- failing\n";
  hooks[3]->Fail = true;  // P
  Set(q, {march}, 3);
  Set(s, {Region(1), day("2024-04-02")}, 8);
  hooks[3]->Fail = false;
  log += "-- delete\n";
  const std::int32_t april1[] = {day("2024-04-01")};
  s.Storage().DeleteItems(1, april1);
  for (std::int32_t f = 0; f < 3; ++f) log += core::FloatToText(Value(y, {Item("Year", "2024")}, f)) + " ";
  log += core::FloatToText(Value(m, {Region(0), march})) + "\n-- clear\n";
  s.Clear();
  sink.Report();
  log += Lines(command);
  const char* const kExpected =
      "Y 0 2024 1 0 0\n"
      "M 1 1000 202403 1\n"
      "Y 0 2024 0 1 0\n"
      "P 0 1000 202403 1\n"
      "Y 0 2024 0 0 1\n"
      "S 1 1000 20240301 1 0\n"
      "Y 0 2024 2 0 0\n"
      "M 1 1001 202403 2\n"
      "Y 0 2024 0 2 0\n"
      "P 0 1001 202403 2\n"
      "Y 0 2024 0 0 2\n"
      "S 1 1001 20240302 2 0\n"
      "Y 0 2024 4 0 0\n"
      "M 1 1000 202404 4\n"
      "Y 0 2024 0 4 0\n"
      "P 0 1000 202404 4\n"
      "Y 0 2024 0 0 4\n"
      "S 1 1000 20240401 4 0\n"
      "Y 0 2024 4 0 0\n"
      "M 0 1000 202403 4\n"
      "Y 0 2024 0 4 0\n"
      "P 0 1000 202403 4\n"
      "Y 0 2024 0 0 4\n"
      "S 0 1000 20240301 4 0\n"
      "-- price\n"
      "Y 0 2024 0 0 0\n"
      "M 0 1000 202403 0\n"
      "Y 0 2024 0 0 0\n"
      "P 0 1000 202403 0\n"
      "Y 0 2024 0 0 0\n"
      "S 0 1000 20240301 0 2.5\n"
      "Y 0 2024 0 0 0\n"
      "M 0 1001 202403 0\n"
      "Y 0 2024 0 0 0\n"
      "P 0 1001 202403 0\n"
      "Y 0 2024 0 0 0\n"
      "S 0 1001 20240302 0 2.5\n"
      "Q 1 202403 2.5\n"
      "-- failing\n"
      "Y 0 2024 0 0 0\n"
      "M 0 1000 202403 0\n"
      "Y 0 2024 0 0 0\n"
      "P 0 1000 202403 0\n"
      "Y 0 2024 0 0 0\n"
      "S 0 1000 20240301 0 0.5\n"
      "Y 0 2024 0 0 0\n"
      "M 0 1001 202403 0\n"
      "Y 0 2024 0 0 0\n"
      "P 0 1001 202403 0\n"
      "Y 0 2024 0 0 0\n"
      "S 0 1001 20240302 0 0.5\n"
      "Q 0 202403 0.5\n"
      "Y 0 2024 8 0 0\n"
      "M 1 1001 202404 8\n"
      "Y 0 2024 0 8 0\n"
      "P 0 1001 202404 8\n"
      "Y 0 2024 0 0 8\n"
      "S 1 1001 20240402 8 0\n"
      "-- delete\n"
      "Y 0 2024 -4 0 0\n"
      "M 0 1000 202404 -4\n"
      "Y 0 2024 0 -4 0\n"
      "P 0 1000 202404 -4\n"
      "Y 0 2024 0 0 -4\n"
      "S -1 1000 20240401 -4 0\n"
      "15 15 15 5\n"
      "-- clear\n"
      "Y 0 2024 -15 0 0\n"
      "Y 0 2024 0 -5 0\n"
      "P 0 1000 202403 -5\n"
      "Y 0 2024 0 0 0\n"
      "P 0 1000 202404 0\n"
      "Y 0 2024 0 -2 0\n"
      "P 0 1001 202403 -2\n"
      "Y 0 2024 0 -8 0\n"
      "P 0 1001 202404 -8\n"
      "Y 0 2024 0 0 -15\n"
      "Error: Link failed.|Link=SP|Message=Boom|Error: Link failed.|Link=SP|Message=Boom|Error: Link "
      "failed.|Link=SP|Message=Boom|";
  EXPECT_EQ(log, kExpected);
}

// Runs iWork on a thread with a stack of 256 KiB.
void OnSmallStack(const std::function<void()>& iWork) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, std::size_t{256} << 10);
  pthread_t thread;
  auto body = [](void* iWork) -> void* {
    (*static_cast<const std::function<void()>*>(iWork))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, body, const_cast<std::function<void()>*>(&iWork)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

// A chain of ten thousand value links passes a change on to its far end on a small stack.
TEST_F(LinkTest, AChangeTravelsALongChainOnASmallStack) {
  constexpr int kTables = 10001;
  std::vector<TTable*> chain;
  for (int t = 0; t < kTables; ++t) {
    const std::string name = "T" + std::to_string(t);
    chain.push_back(&Table(name.c_str(), {"Region"}, {"V"}));
    if (t > 0) Set(*chain.back(), {Region(0)}, 0);
  }
  for (int t = 0; t + 1 < kTables; ++t)
    Link({"LINK=L" + std::to_string(t), "SOURCE=T" + std::to_string(t), "DESTINATION=T" + std::to_string(t + 1),
          "FIELD=[V].[V]"});
  OnSmallStack([&] { Set(*chain.front(), {Region(0)}, 7); });
  EXPECT_EQ(Value(*chain.back(), {Region(0)}), 7);
  EXPECT_EQ(Value(*chain[kTables / 2], {Region(0)}), 7);
  OnSmallStack([&] { chain.front()->Clear(); });
  EXPECT_EQ(Value(*chain.back(), {Region(0)}), 0);
}

// A chain of derivations (made from its far end on) fills, counts and empties on a small stack.
TEST_F(LinkTest, ADerivationChainFillsAndEmptiesOnASmallStack) {
  constexpr int kTables = 1001;
  std::vector<TTable*> chain;
  for (int t = 0; t < kTables; ++t) chain.push_back(&Table(("D" + std::to_string(t)).c_str(), {"Region"}, {"V"}));
  for (int t = kTables - 1; t > 0; --t)
    Link({"LINK=L" + std::to_string(t), "SOURCE=D" + std::to_string(t - 1), "DESTINATION=D" + std::to_string(t),
          "FIELD=[V].[V]", "DERIVATION=TRUE"});
  OnSmallStack([&] {
    Set(*chain.front(), {Region(0)}, 2);
    Set(*chain.front(), {Region(1)}, 3);
  });
  EXPECT_EQ(Value(*chain.back(), {Region(1)}), 3);
  EXPECT_EQ(Count(*chain.back(), {Region(0)}), 1);
  OnSmallStack([&] { chain.front()->Clear(); });
  EXPECT_EQ(chain.back()->Storage().Count(), 0);
}

}  // namespace
}  // namespace zelq::formulas
