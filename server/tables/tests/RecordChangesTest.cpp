/*
 * Runs table commands against a small table and checks both the stored records and what the
 * storage passes on to its links. LinkHooks logs each push as text, can claim Amount for a link,
 * and counts graph runs so that FailingVisual can throw on a chosen one. A test prepares the
 * hooks, sends command lines through Run, and then compares the joined output, the values read by
 * Amount or the logged pushes. The hooks and the visual are attached before the records are
 * stored, so both are in place from the first record on.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "TestVisual.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/runtime/RuntimeContext.h"
#include "zelq/runtime/User.h"
#include "zelq/tables/TableList.h"

namespace zelq::tables {
namespace {

// Ends each output line with a bar, the last one too, so a plain success reads "OK|" and one
// search text can span two lines.
std::string Lines(core::TCommand& iCommand) {
  std::string r;
  for (const auto& l : iCommand.Output().Lines()) r += l + "|";
  return r;
}

// What links would see, a link that owns Amount when asked to, and a formula graph that
// fails on a chosen run.
struct LinkHooks : TTableStorageHooks {
  // One entry per push: the mode, then each double cut to a whole number. "0 0 -15" is mode 0 with
  // Amount unchanged and Price lowered by 15.
  std::vector<std::string> Pushes;
  bool AmountLinked = false;
  // Runs is raised before it is compared, so the first run is 1 and the default of -1 never
  // matches.
  int FailOnRun = -1;
  int Runs = 0;
  std::int32_t SourceLinksCount(const TTableStorage&) const override { return 1; }
  void PushSourceLinks(TTableStorage&, const void*, std::span<const std::int32_t>, const TStorageValues& d,
                       int iMode) override {
    std::string call = std::to_string(iMode);
    for (double v : d.Doubles) call += " " + std::to_string(static_cast<int>(v));
    Pushes.push_back(call);
  }
  // The link name is filled in even when the answer is false. Only field 0, which is Amount, can
  // be linked.
  bool IsLinkedDouble(const TTableStorage&, std::int32_t iDouble, std::string& oLink) const override {
    oLink = "Feed";
    return AmountLinked && iDouble == 0;
  }
};

// The table's formula graph, failing on the run the hooks name.
struct FailingVisual : TTestVisual {
  // The graph function keeps a reference to the hooks, not a copy, so a test can set FailOnRun
  // after the visual is installed. The hooks must outlive any run of the graph.
  explicit FailingVisual(LinkHooks& iHooks)
      : TTestVisual([&iHooks](TTableStorage&, TStorageRecord, bool) {
          if (++iHooks.Runs == iHooks.FailOnRun) throw std::runtime_error("graph failed");
        }) {}
};

// A table Sales (Region, Product of 5 items each; Amount, Price) with the hooks above.
class RecordChangesTest : public ::testing::Test {
protected:
  void SetUp() override {
    dimensions::RegisterDimensionDatabasePart(FServer);
    RegisterTableDatabasePart(FServer);
    FDatabase = std::make_shared<core::TDatabase>(FServer);
    auto& dims = *dimensions::DimensionListOf(*FDatabase);
    for (const char* name : {"Region", "Product"}) {
      auto d = std::make_unique<dimensions::TDimension>(FDatabase.get(), dimensions::dkDefault, 64);
      d->SetName(name);
      auto& inserted = dims.Insert(std::move(d));
      for (int i = 0; i < 5; ++i) inserted.Items().NewItem(std::string(name) + std::to_string(i));
    }
    auto table = std::make_unique<TTable>(*FDatabase);
    table->SetName("Sales");
    FTable = &TableListOf(*FDatabase)->Insert(std::move(table));
    // Region is added before Product, and Key lists its numbers in the same order. Changing one
    // without the other would address the wrong records.
    for (const char* name : {"Region", "Product"}) FTable->Storage().AddDimension(dims.FindDimension(name)->Number());
    FTable->Storage().CreateDoubles({"Amount", "Price"});
    FTable->Storage().SetHooks(&FHooks);
    FTable->Storage().SetVisual(std::make_unique<FailingVisual>(FHooks));
    // Region0 holds Amount 1 .. 5 and Price 10 .. 50 on the five products.
    for (int p = 0; p < 5; ++p) {
      const TStorageDouble values[] = {{0, p + 1.0}, {1, 10.0 * (p + 1)}};
      FTable->Storage().SetRecord(Key(0, p), values, {});
    }
  }

  // Takes positions from 0 to 4 and turns them into the item numbers that the storage uses.
  std::vector<std::int32_t> Key(int iRegion, int iProduct) const {
    auto& dims = *dimensions::DimensionListOf(*FDatabase);
    return {dims.FindDimension("Region")->Items().Item(iRegion)->Number(),
            dims.FindDimension("Product")->Items().Item(iProduct)->Number()};
  }
  // Returns -1 when there is no record, which differs from the 0 of a record whose field is empty.
  // Pass 1 as iField to read Price.
  double Amount(int iRegion, int iProduct, int iField = 0) const {
    const TStorageRecord r = FTable->Storage().GetRecord(Key(iRegion, iProduct));
    return r ? FTable->Storage().DoubleValue(r, iField) : -1.0;
  }
  // Calls the command method directly as the system user, with iLines as the whole input, and
  // returns the output joined by Lines.
  std::string Run(void (TTable::*iOperation)(core::TCommand&), std::vector<std::string> iLines) {
    core::TCommand command(core::cfTCP);
    auto* users = runtime::UserListOf(*FDatabase);
    command.SetUser(users->SharedUser(&users->Sys()));
    command.SetDatabase(FDatabase);
    for (auto& l : iLines) command.Input().Add(std::move(l));
    (FTable->*iOperation)(command);
    return Lines(command);
  }

  runtime::TRuntimeContext FServer;
  std::shared_ptr<core::TDatabase> FDatabase;
  TTable* FTable = nullptr;
  LinkHooks FHooks;
};

// Runs 1 and 2 store products 4 and 3, and run 3 throws on product 2, which is already in its new
// place. The records taken out but not yet stored must return to Region0, so the count stays at 5.
TEST_F(RecordChangesTest, ChangeRecordsLosesNoRecordWhenStoringFailsHalfWay) {
  // The records go back last to first; the third one stored makes the graph fail.
  FHooks.FailOnRun = 3;
  const std::string out =
      Run(&TTable::ChangeRecords, {"CHANGE RECORDS", "TABLE=Sales", "CHANGE=[Region].[Region0].[Region1]"});
  EXPECT_NE(out.find("[ID]|  1186|"), std::string::npos) << out;
  EXPECT_EQ(FTable->Storage().Count(), 5);
  // Products 4, 3 and 2 reached Region1 (2 when the graph failed on it); 1 and 0 went back.
  for (int p = 0; p < 5; ++p) {
    const bool moved = p >= 2;
    EXPECT_EQ(Amount(moved ? 1 : 0, p), p + 1.0) << p;
    // The other region must have no record at all, which shows that nothing was stored twice.
    EXPECT_EQ(Amount(moved ? 0 : 1, p), -1.0) << p;
  }
}

// Each of the five commands tries to write Amount in its own way and must give the same refusal,
// leaving the stored value at 1.
TEST_F(RecordChangesTest, LinkedFieldsAreNeverWrittenByACommand) {
  FHooks.AmountLinked = true;
  const std::string refused = "Error: Link is active.|Double=Amount|Link=Feed|";
  EXPECT_EQ(Run(&TTable::UpdateRecords, {"UPDATE RECORDS", "TABLE=Sales", "FACTOR=[Amount].[2]"}), refused);
  EXPECT_EQ(Run(&TTable::UpdateRecords, {"UPDATE RECORDS", "TABLE=Sales", "COPY=[Amount].[Price]"}), refused);
  EXPECT_EQ(Run(&TTable::CreateRecords, {"CREATE RECORDS", "TABLE=Sales", "DISTRIBUTION=[Amount].[9]"}), refused);
  EXPECT_EQ(Run(&TTable::SetTreeRecords, {"SET TREE RECORDS", "TABLE=Sales",
                                          "ITEM=[Region].[Region0],[Product].[Product0]", "TARGET=[Amount].[9]"}),
            refused);
  EXPECT_EQ(Run(&TTable::ChangeRecords,
                {"CHANGE RECORDS", "TABLE=Sales", "CHANGE=[Region].[Region0].[Region1]", "VALUE=[Amount].[1]"}),
            refused);
  EXPECT_EQ(Amount(0, 0), 1.0);
  // A move carries the fields of its own and leaves the linked one to the links.
  EXPECT_EQ(Run(&TTable::ChangeRecords, {"CHANGE RECORDS", "TABLE=Sales", "CHANGE=[Region].[Region0].[Region1]"}),
            "OK|");
  // Product 3 held 4 and 40. The 0 shows that the record arrived without its Amount, since a
  // missing record would read -1.
  EXPECT_EQ(Amount(1, 3), 0.0);
  EXPECT_EQ(Amount(1, 3, 1), 40.0);
}

TEST_F(RecordChangesTest, LinksSeeEveryChangeDeletionAndRefresh) {
  // The log is emptied before each command, so that every comparison sees the pushes of that
  // command alone.
  FHooks.Pushes.clear();
  EXPECT_EQ(Run(&TTable::UpdateRecords, {"UPDATE RECORDS", "TABLE=Sales",
                                         "FILTER=[Product].[Product1],[Product].[Product2]", "VALUE=[Price].[5]"}),
            "OK|");
  // A change pushes differences: Price goes from 20 to 5 and from 30 to 5, which gives -15 and
  // -25.
  EXPECT_EQ(FHooks.Pushes, (std::vector<std::string>{"0 0 -15", "0 0 -25"}));
  FHooks.Pushes.clear();
  EXPECT_EQ(Run(&TTable::DeleteRecords, {"DELETE RECORDS", "TABLE=Sales", "FILTER=[Product].[Product4]"}), "OK|");
  EXPECT_EQ(FHooks.Pushes, (std::vector<std::string>{"-1 -5 -50"}));
  FHooks.Pushes.clear();
  EXPECT_EQ(Run(&TTable::RefreshRecords, {"REFRESH RECORDS", "TABLE=Sales", "FILTER=[Product].[Product0]"}), "OK|");
  // A refresh changes nothing in the record, yet it pushes the full values 1 and 10 in mode 0.
  EXPECT_EQ(FHooks.Pushes, (std::vector<std::string>{"0 1 10"}));
  FHooks.Pushes.clear();
  EXPECT_EQ(Run(&TTable::CreateRecords, {"CREATE RECORDS", "TABLE=Sales", "FILTER=[Region].[Region2]",
                                         "FILTER=[Product].[Product0]", "VALUE=[Amount].[7]"}),
            "OK|");
  EXPECT_EQ(FHooks.Pushes, (std::vector<std::string>{"1 7 0"}));
  FHooks.Pushes.clear();
  // A move is a deletion, then a new record.
  EXPECT_EQ(Run(&TTable::ChangeRecords,
                {"CHANGE RECORDS", "TABLE=Sales", "CHANGE=[Region].[Region2].[Region3]", "FACTOR=[Amount].[2]"}),
            "OK|");
  EXPECT_EQ(FHooks.Pushes, (std::vector<std::string>{"-1 -7 0", "1 14 0"}));
  FHooks.Pushes.clear();
  // A record that meets another passes on only what it changed there.
  EXPECT_EQ(
      Run(&TTable::ChangeRecords, {"CHANGE RECORDS", "TABLE=Sales", "CHANGE=[Region].[Region3].[Region0]", "ADD=TRUE"}),
      "OK|");
  EXPECT_EQ(FHooks.Pushes, (std::vector<std::string>{"-1 -14 0", "0 14 0"}));
  // Region0 already held 1 for this product, and ADD brings the 14 from Region3 on top. The link
  // gets the 14 and not the sum.
  EXPECT_EQ(Amount(0, 0), 15.0);
}

}  // namespace
}  // namespace zelq::tables
