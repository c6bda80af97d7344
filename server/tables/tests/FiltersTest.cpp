/*
 * Checks how item filters decide which numbers pass and how field values are compared. The fixture
 * builds a database with one small dimension, and its tests fill filters with items of that
 * dimension or of the calendar ones. In the filter list tests the items go in first, then a
 * subtable may narrow them, then Optimize picks a compact form, and CheckNumber is asked last. The
 * compare test needs no database: a word becomes a TCompare, which then drives one text and one
 * number comparison.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "zelq/access/AccessContext.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/dimensions/Item.h"
#include "zelq/tables/FieldsFilter.h"
#include "zelq/tables/ItemsFilter.h"
#include "zelq/tables/Subtable.h"

namespace zelq::tables {
namespace {

// A dimension of ten items numbered 1000 to 1009.
class FilterTest : public ::testing::Test {
protected:
  // The dimension part is registered on FServer before the database is built from it, and the list
  // is fetched only after that. Insert takes over the dimension, so FTen is kept from the
  // reference it returns.
  void SetUp() override {
    dimensions::RegisterDimensionDatabasePart(FServer);
    FDatabase = std::make_shared<core::TDatabase>(FServer);
    FList = dimensions::DimensionListOf(*FDatabase);
    auto d = std::make_unique<dimensions::TDimension>(FDatabase.get(), dimensions::dkDefault, 8192);
    d->SetName("Ten");
    FTen = &FList->Insert(std::move(d));
    for (int i = 0; i < 10; ++i) FTen->Items().NewItem("i" + std::to_string(i));
  }
  // Declared ahead of FDatabase, so it is destroyed after the fixture's hold on the database that
  // was built with it.
  access::TAccessContext FServer;
  std::shared_ptr<core::TDatabase> FDatabase;
  dimensions::TDimensionList* FList = nullptr;
  dimensions::TDimension* FTen = nullptr;
};

// Three or five items of ten are stored as they are. Six would be more than half, so the filter is
// inverted and holds the four others. All ten restrict nothing, so the filter is dropped from the
// list.
TEST_F(FilterTest, OptimizedFiltersPassExactlyTheirItems) {
  struct Row {
    int Count;
    bool Inverted;
    bool Dropped;
  };
  for (const Row& r : {Row{3, false, false}, Row{5, false, false}, Row{6, true, false}, Row{10, false, true}}) {
    TFilterList list(FList, FTen);
    for (int i = 0; i < r.Count; ++i) list.AddItem(FTen->Items().Item(i));
    list.Optimize();
    if (r.Dropped) {
      EXPECT_TRUE(list.Empty()) << r.Count;
    } else {
      ASSERT_EQ(list.Filters().size(), 1u);
      EXPECT_EQ(list.Filters()[0]->Invert, r.Inverted) << r.Count;
      EXPECT_LE(list.Filters()[0]->Count(), 5) << "the hash holds at most half the items";
    }
    // With six items the inverted filter holds 1006 to 1009, so 1002 passes because it is not
    // found there and 1007 fails because it is.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(list.CheckNumber(1000 + i), i < r.Count) << r.Count << " item " << i;
    // Outside the range only an unrestricted list passes.
    EXPECT_EQ(list.CheckNumber(999), r.Dropped) << r.Count;
    EXPECT_EQ(list.CheckNumber(1010), r.Dropped) << r.Count;
  }
}

// The offset counts months and crosses years: 202401 with -1 gives 202312. A month of the year has
// no year to carry into, so 3 stays 3, and an item of Ten keeps its number too.
TEST_F(FilterTest, ADateOffsetMovesTheItemsOfMainCalendarDimensionsOnly) {
  dimensions::TDimension* month = FList->FixedDimension(dimensions::dkMonth);
  dimensions::TDimension* monthOfYear = FList->FixedDimension(dimensions::dkMonthOfYear);
  ASSERT_TRUE(month && monthOfYear);
  struct {
    const char* Text;
    std::int32_t Offset;
    const dimensions::TDimension* Filed;  // the filter that holds the item
    std::int32_t Number;
  } cases[] = {
      {"[Month].[2024-03]", 0, month, 202403},   {"[Month].[2024-03]", -1, month, 202402},
      {"[Month].[2024-01]", -1, month, 202312},  {"[Month].[2024-03]", 12, month, 202503},
      {"[MonthOfYear].[03]", 1, monthOfYear, 3}, {"[Ten].[i2]", 5, FTen, 1002},
  };
  for (const auto& c : cases) {
    core::TCommand command(core::cfTCP);
    TStorageItemsFilter items(command, *FList, {FTen, month});
    ASSERT_TRUE(items.AddItem(c.Text, c.Offset)) << c.Text;
    // List takes the position in the dimensions given to the constructor. The MonthOfYear item is
    // therefore looked up in list 1, that of month, where it has a filter under its own dimension.
    const TFilter* filter = items.List(c.Filed == FTen ? 0 : 1).FindFilter(c.Filed);
    ASSERT_TRUE(filter) << c.Text;
    EXPECT_EQ(filter->Numbers, std::vector<std::int32_t>{c.Number}) << c.Text << " " << c.Offset;
  }
  // A given item is moved the same way; the query parameters pass no offset.
  core::TCommand command(core::cfTCP);
  TStorageItemsFilter items(command, *FList, {FTen, month});
  ASSERT_TRUE(items.AddItem(month->Items().FindItemNumber(202403), -3));
  EXPECT_EQ(items.List(1).FindFilter(month)->Numbers, std::vector<std::int32_t>{202312});
  ASSERT_TRUE(items.ReadLine("FILTER", "[Month].[2024-05]"));
  EXPECT_EQ(items.List(1).FindFilter(month)->Numbers, (std::vector<std::int32_t>{202312, 202405}));
}

// An intersection without items must stay a restriction that refuses everything. If it turned into
// an empty list, it would count as unrestricted and let every number pass.
TEST_F(FilterTest, SubtableIntersectionsEmptyIsNothingNotAPlaceholder) {
  TSubtableFilter subtable(FTen);
  subtable.Insert(1000);  // A
  subtable.Insert(1001);  // B
  struct Row {
    std::vector<int> Query;
    std::vector<bool> Passing;
  };
  const Row rows[] = {
      {{1001, 1002}, {false, true, false, false}},  // {B, C} -> {B}
      {{1002}, {false, false, false, false}},       // {C} -> nothing at all
      {{}, {true, true, false, false}},             // none -> {A, B}
  };
  for (const Row& r : rows) {
    TFilterList list(FList, FTen);
    for (int n : r.Query) list.AddItem(FTen->Items().FindItemNumber(n));
    list.Subtable(subtable);
    list.Optimize();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(list.CheckNumber(1000 + i), r.Passing[i]) << i;
    EXPECT_FALSE(list.CheckNumber(1)) << "no placeholder number passes";
  }
}

// Text compares ignore case, and EN fails for "yz" against "XYZ" because the value is longer than
// the text. For numbers, the words about parts of a text still give true in these rows, as CO does
// for 1 against 2.
TEST(FieldCompare, TextAndNumberCompares) {
  struct Row {
    const char* Word;
    const char* Text;
    const char* Value;
    bool Text_;
    double Number, With;
    bool Number_;
  };
  const Row rows[] = {
      {"CO", "Apple", "PP", true, 1, 2, true},  {"contains", "Apple", "x", false, 1, 2, true},
      {"EN", "yz", "XYZ", false, 1, 1, true},   {"Ends", "xyz", "YZ", true, 1, 1, true},
      {"EQ", "abc", "ABC", true, 2, 2, true},   {"GR", "b", "A", true, 3, 2, true},
      {"GE", "a", "A", true, 2, 2, true},       {"LS", "a", "B", true, 1, 2, true},
      {"LE", "b", "A", false, 3, 2, false},     {"NC", "abc", "D", true, 1, 2, true},
      {"ST", "Apple", "AP", true, 1, 2, true},  {"NotEqual", "a", "A", false, 1, 2, true},
      {"NE", "a", "B", true, 2, 2, false},      {"UE", "a", "B", true, std::nan(""), 2, true},
      {"Unequal", "a", "B", true, 1, 1, false},
  };
  for (const Row& r : rows) {
    TCompare compare{};
    ASSERT_TRUE(TextToCompare(r.Word, compare)) << r.Word;
    EXPECT_EQ(CompareText(r.Text, compare, r.Value), r.Text_) << r.Word << " " << r.Text;
    EXPECT_EQ(CompareDouble(r.Number, compare, r.With), r.Number_) << r.Word << " " << r.Number;
  }
  TCompare compare{};
  EXPECT_FALSE(TextToCompare("About", compare));
  // Spaces around the word and its case do not matter, while a word outside the known set is
  // refused.
  EXPECT_TRUE(TextToCompare("  ge ", compare));
  EXPECT_FALSE(CompareDouble(std::nan(""), cpEqual, 1)) << "NaN meets only Unequal";
}

}  // namespace
}  // namespace zelq::tables
