/*
 * Checks that a table computes its fields through a visual, a graph of items, and keeps that graph
 * in its storage file. SetUp builds a database with one filled table; Set then parses a graph and
 * loads it into the storage, and the tests compare the computed fields with values derived from
 * the record number. That number is the link between the two: SetUp fills X by it, and EachRecord
 * counts the records again in the same order.
 */
#include "zelq/formulas/TableVisual.h"

#include <gtest/gtest.h>

#include <sstream>

#include "zelq/access/AccessContext.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/ValueFile.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/tables/StorageFile.h"
#include "zelq/tables/TableList.h"

namespace zelq::formulas {
namespace {

// A table of two dimensions of 300 items each (90,000 records: enough chunks for the
// recomputation on several threads), doubles X and Y, the text S.
class TableVisualTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Both parts are registered before the database is built from FServer; TableListOf and
    // DimensionListOf then fetch their lists from that database.
    dimensions::RegisterDimensionDatabasePart(FServer);
    tables::RegisterTableDatabasePart(FServer, TableFormulas());
    FDatabase = std::make_shared<core::TDatabase>(FServer);
    auto table = std::make_unique<tables::TTable>(*FDatabase);
    table->SetName("T");
    // Insert takes over the table, so FTable only borrows it from the list.
    FTable = &tables::TableListOf(*FDatabase)->Insert(std::move(table));
    auto& dims = *dimensions::DimensionListOf(*FDatabase);
    for (const char* name : {"A", "B"}) {
      auto d = std::make_unique<dimensions::TDimension>(FDatabase.get(), dimensions::dkDefault, 8192);
      d->SetName(name);
      // The move leaves d empty, so the dimension is used through the returned reference from here
      // on.
      auto& inserted = dims.Insert(std::move(d));
      FNumbers.emplace_back();
      // FNumbers[0][i] becomes the number of item "A" + i and FNumbers[1][i] that of "B" + i, so
      // the tests can build keys from them.
      for (int i = 0; i < 300; ++i)
        FNumbers.back().push_back(inserted.Items().NewItem(std::string(name) + std::to_string(i))->Number());
      Storage().AddDimension(inserted.Number());
    }
    Storage().CreateDoubles({"X", "Y"});
    Storage().CreateStrings({"S"});
    // n numbers the records from 0 with B running fastest: record 301 is A1 with B1. X is 1 in
    // records 0, 3, 6 and so on, and 0 in the others.
    int n = 0;
    for (std::int32_t a : FNumbers[0])
      for (std::int32_t b : FNumbers[1]) {
        const std::int32_t key[] = {a, b};
        Storage().SetDoubleValue(Storage().AppendRecord(key), 0, n++ % 3 == 0 ? 1.0 : 0.0);
      }
  }
  tables::TTableStorage& Storage() { return FTable->Storage(); }
  // Puts the command line before the graph's lines and offers the storage a new visual on each
  // call, so a failed parse does not touch the one in use. Returns whether the load succeeded.
  bool Set(std::vector<std::string> iLines) {
    core::TCommand command(core::cfTCP);
    iLines.insert(iLines.begin(), "SET TABLE VISUAL");
    command.Input().Assign(std::move(iLines));
    return Storage().LoadVisual(command, TableFormulas()->NewTableVisual(*FTable));
  }
  template <class F>
  void EachRecord(F&& iCheck) {
    // Walks the chunks in order and the records within each, passing the running number along with
    // the position.
    int n = 0;
    for (std::int32_t c = 0; c < Storage().ChunksCount(); ++c)
      for (std::int32_t i = 0; i < Storage().Chunk(c).Count; ++i) iCheck(n++, tables::TStorageRecord{c, i});
  }

  // Declared before FDatabase, so it is destroyed after the database built from it.
  access::TAccessContext FServer;
  std::shared_ptr<core::TDatabase> FDatabase;
  tables::TTable* FTable = nullptr;
  std::vector<std::vector<std::int32_t>> FNumbers;
};

TEST_F(TableVisualTest, SettingAGraphRecomputesEveryRecordOnEveryThread) {
  // Y gets Not of X, and S the name of the record's item in B. Not is the result item of its
  // group, and its input x names the Field item with that ID.
  ASSERT_TRUE(Set({"GROUP=Y", "ITEM=Not", "ITEMID=n", "ITEMINPUT=x", "ITEM=Field", "ITEMID=x", "ITEMINPUT=X", "GROUP=S",
                   "ITEM=Field", "ITEMINPUT=b"}));
  // Without this check the test could pass on a single thread and prove nothing about the parallel
  // run.
  ASSERT_TRUE(Storage().Visual()->RunsInParallel());
  int wrong = 0;
  // Mismatches are counted instead of expected one by one, so a broken graph gives one failure and
  // not thousands.
  EachRecord([&](int n, tables::TStorageRecord r) {
    const bool one = n % 3 == 0;
    wrong += Storage().DoubleValue(r, 1) != (one ? 0.0 : 1.0);
    wrong += Storage().StringValue(r, 0) != "B" + std::to_string(n % 300);
  });
  EXPECT_EQ(wrong, 0);
}

TEST_F(TableVisualTest, AGraphWithVariablesRunsTheRecordsInKeyOrder) {
  // Var1 flips on every record; Y shows it.
  ASSERT_TRUE(Set({"GROUP=Var1", "ITEM=Not", "ITEMID=n", "ITEMINPUT=v", "ITEM=Field", "ITEMID=v", "ITEMINPUT=Var1",
                   "GROUP=Y", "ITEM=Field", "ITEMINPUT=var1"}));
  // A variable carries its value from one record to the next, so the records cannot be shared out
  // among threads.
  ASSERT_FALSE(Storage().Visual()->RunsInParallel());
  int wrong = 0;
  // Record 0 shows 0, record 1 shows 1, and so on; a record run out of turn would break the
  // alternation.
  EachRecord([&](int n, tables::TStorageRecord r) { wrong += Storage().DoubleValue(r, 1) != (n % 2 == 0 ? 0 : 1); });
  EXPECT_EQ(wrong, 0);
}

TEST_F(TableVisualTest, AFailedParseKeepsTheFormerGraph) {
  ASSERT_TRUE(Set({"GROUP=Y", "ITEM=Field", "ITEMINPUT=X"}));
  EXPECT_FALSE(Set({"GROUP=Y", "ITEM=Field", "ITEMINPUT=Nope"}));
  // The name is matched without regard to case or outer spaces. X is only read by the graph, so it
  // does not count as computed.
  EXPECT_TRUE(Storage().Visual()->ComputesField(" y "));
  EXPECT_FALSE(Storage().Visual()->ComputesField("X"));
  // A1 with B0 is record 300, where X was 1. Writing 5 to double 0, which is X, must bring 5 into
  // Y, which shows that the former graph still runs on a write.
  const std::int32_t key[] = {FNumbers[0][1], FNumbers[1][0]};
  const std::vector<tables::TStorageDouble> x = {{0, 5.0}};
  Storage().SetTableRecord(key, x, {});
  EXPECT_EQ(Storage().DoubleValue(Storage().GetRecord(key), 1), 5.0);
}

// The storage file through the graph's section: the same graph comes back; a graph naming a
// field the store lacks fails the load.
TEST_F(TableVisualTest, TheStorageFileKeepsTheGraphAndRefusesAReferenceOutside) {
  ASSERT_TRUE(Set({"GROUP=Y", "GROUPINFOS=i", "ITEM=Not", "ITEMID=n", "ITEMINPUT=x", "ITEM=Field", "ITEMID=x",
                   "ITEMINPUT=a", "ITEMINPUT=NAME"}));
  // Ties a visual to the storage file's callbacks. They hold it by reference, so it must outlive
  // the returned struct. Read passes the storage on, so the graph's field references can be
  // checked against it.
  auto visualFile = [](tables::TTableVisual& iVisual) {
    tables::TStorageVisualFile file;
    file.Version = iVisual.FileVersion();
    file.Write = [&iVisual](core::TFileWriter& w) { iVisual.SaveFile(w); };
    file.Read = [&iVisual](core::TFileReader& r, std::int32_t v, const tables::TStorage& s) {
      iVisual.LoadFile(r, v, s);
    };
    return file;
  };
  // The saved bytes of a graph, used to compare two graphs; the flush brings out what the writer
  // still holds before the text is taken.
  auto section = [](const tables::TTableVisual& iVisual) {
    std::ostringstream out;
    core::TFileWriter w(out);
    iVisual.SaveFile(w);
    w.Flush();
    return out.str();
  };
  std::stringstream file;
  tables::WriteStorageFile(file, Storage(), visualFile(*Storage().Visual()));
  // Accepts every dimension and item, so a refused load can only come from the fields.
  struct TKnown : tables::IStorageDimensions {
    bool HasDimension(std::int32_t) const override { return true; }
    std::string DimensionName(std::int32_t) const override { return "D"; }
    bool HasItem(std::int32_t, std::int32_t) const override { return true; }
  } known;
  auto loaded = TableFormulas()->NewTableVisual(*FTable);
  tables::TStorage store;
  tables::ReadStorageFile(file, known, store, visualFile(*loaded));
  EXPECT_EQ(store.Count(), Storage().Count());
  EXPECT_EQ(section(*loaded), section(*Storage().Visual()));

  // The graph written with a store of one double: its target Y (index 1) is outside it.
  std::stringstream shrunk;
  {
    tables::TStorage one;
    // The dimensions stay the same, which leaves the missing fields as the only difference.
    for (std::int32_t d : Storage().Dimensions()) one.AddDimension(d);
    one.AddDouble("X");
    tables::WriteStorageFile(shrunk, one, visualFile(*Storage().Visual()));
  }
  auto refused = TableFormulas()->NewTableVisual(*FTable);
  tables::TStorage target;
  EXPECT_THROW(tables::ReadStorageFile(shrunk, known, target, visualFile(*refused)), core::TValueFileError);
}

}  // namespace
}  // namespace zelq::formulas
