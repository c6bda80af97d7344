/*
 * Checks how a selection turns request texts into columns over a small store, and how those
 * columns then group, match and copy records. The fixture builds a database, a two-level store, a
 * date-capable filter and a selection, which share one command, so error texts from a failed call
 * can be read back from that command's output. Tests add columns by text or by request line, then
 * inspect the resulting entries by position. Date groups depend on order: the filter gets its
 * items first, then the columns are added, and the groups are created last.
 */
#include <gtest/gtest.h>

#include "zelq/access/AccessContext.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/tables/ItemsFilter.h"
#include "zelq/tables/StorageSelect.h"

namespace zelq::tables {
namespace {

// Ends every output line with a bar, so a two-line error reads as "a|b|" and one string comparison
// checks both the texts and the number of lines.
std::string Lines(core::TCommand& iCommand) {
  std::string r;
  for (const auto& l : iCommand.Output().Lines()) r += l + "|";
  return r;
}

// A store of Region (items 1000 North, 1001 South) and Day, with the double Value and the
// text Note.
class StorageSelectTest : public ::testing::Test {
protected:
  void SetUp() override {
    dimensions::RegisterDimensionDatabasePart(FServer);
    FDatabase = std::make_shared<core::TDatabase>(FServer);
    FList = dimensions::DimensionListOf(*FDatabase);
    auto d = std::make_unique<dimensions::TDimension>(FDatabase.get(), dimensions::dkDefault, 64);
    d->SetName("Region");
    FRegion = &FList->Insert(std::move(d));
    FRegion->Items().NewItem("North");
    FRegion->Items().NewItem("South");
    FDimensions = {FRegion, FList->DayDimension()};
    // The store's levels are added in the order of FDimensions, so level 0 is Region and level 1
    // is Day. The StorageIndex values and record keys in the tests rely on this.
    for (auto* dim : FDimensions) FStorage.AddDimension(dim->Number());
    FStorage.AddDouble("Value");
    FStorage.AddString("Note");
    FFilter = std::make_unique<TStorageItemsFilter>(FCommand, *FList, FDimensions);
    FSelect = std::make_unique<TStorageSelect>(FCommand, FStorage, FDimensions, *FList, FFilter.get());
  }
  // Month is not a level of the store; columns and groups on it are derived from the Day level.
  dimensions::TDimension* Month() const { return FList->FixedDimension(dimensions::dkMonth); }

  access::TAccessContext FServer;
  std::shared_ptr<core::TDatabase> FDatabase;
  dimensions::TDimensionList* FList = nullptr;
  dimensions::TDimension* FRegion = nullptr;
  std::vector<dimensions::TDimension*> FDimensions;
  TStorage FStorage;
  core::TCommand FCommand{core::cfTCP};
  // Declared before FSelect, which is given its raw pointer: members are destroyed in reverse
  // order, so the selection goes first.
  std::unique_ptr<TStorageItemsFilter> FFilter;
  std::unique_ptr<TStorageSelect> FSelect;
};

TEST_F(StorageSelectTest, ColumnsTakeTheirKindLevelAndConversion) {
  ASSERT_TRUE(FSelect->AddDimension("[Region],[Month].[M].[NAME]")) << Lines(FCommand);
  // The parts are stored name, caption and division, and a comma starts another column. The same
  // field may appear twice, here at positions 2 and 3.
  ASSERT_TRUE(FSelect->AddField("Value.V.1000,Value", ruSum));
  ASSERT_TRUE(FSelect->AddField("[Region]", ruCountItems));
  ASSERT_TRUE(FSelect->AddField("Note", ruMax));
  ASSERT_TRUE(FSelect->AddCalc("X", true));
  ASSERT_EQ(FSelect->Count(), 7);
  const TSelect& region = (*FSelect)[0];
  EXPECT_EQ(region.Kind, skDimension);
  EXPECT_EQ(region.StorageIndex, 0);
  EXPECT_EQ(region.Convert, nullptr) << "the stored dimension itself converts nothing";
  const TSelect& month = (*FSelect)[1];
  EXPECT_EQ(month.StorageIndex, 1);
  EXPECT_EQ(month.Convert, Month());
  EXPECT_EQ(month.Caption, "M");
  EXPECT_EQ(month.Format, "NAME");
  // KindIndex counts within a kind: Month is the second dimension column, hence 1.
  EXPECT_EQ(month.KindIndex, 1);
  EXPECT_EQ(FSelect->LastDimension(), Month());
  const TSelect& value = (*FSelect)[2];
  EXPECT_EQ(value.Caption, "V");
  EXPECT_EQ(value.Division, 1000.0);
  EXPECT_EQ((*FSelect)[3].Caption, "Value") << "the caption defaults to the stored name";
  const TSelect& counter = (*FSelect)[4];
  // Counting items yields a number, so the column is a double although it reads a dimension; its
  // StorageIndex 0 is therefore the Region level, not the field Value.
  EXPECT_EQ(counter.Kind, skDouble);
  EXPECT_EQ(counter.CounterIndex, 0);
  EXPECT_EQ(counter.StorageIndex, 0);
  EXPECT_EQ((*FSelect)[5].Kind, skString);
  EXPECT_EQ((*FSelect)[6].Caption, "") << "a calculated column has no default caption";
  EXPECT_TRUE((*FSelect)[6].IsCalc());
  EXPECT_EQ(FSelect->DimensionsCount(), 2);
  // The two Value columns, the item counter and the calculated X.
  EXPECT_EQ(FSelect->DoublesCount(), 4);
  EXPECT_EQ(FSelect->StringsCount(), 1);
  EXPECT_EQ(FSelect->CountersCount(), 1);
  TSelect* found = nullptr;
  // Captions are found regardless of case and surrounding blanks. The field search below goes by
  // stored name and returns the first of the two Value columns.
  EXPECT_TRUE(FSelect->FindCaption(" v ", found));
  EXPECT_EQ(found, &(*FSelect)[2]);
  EXPECT_TRUE(FSelect->FindField("value", found));
  EXPECT_EQ(found, &(*FSelect)[2]);
  EXPECT_TRUE(FSelect->HasDimension(1));
  // Day is selected through Month alone, so level 1 is in use but has no column that shows it
  // unconverted.
  EXPECT_EQ(FSelect->FindNoConvertDimension(1), nullptr);
}

TEST_F(StorageSelectTest, BadFieldTextsGiveTheirErrors) {
  struct Case {
    const char* Line;
    const char* Value;
    const char* Expected;
  };
  const Case cases[] = {
      {"SUM", "a.b.c.d", "Error: Invalid name.|"},
      {"SUM", "Value.V.x", "Error: Invalid division.|Division=X|"},
      {"SUM", "Nothing", "Error: Field not in table.|Field=Nothing|"},
      {"COUNTITEMS", "Value", "Error: Field not in table.|Field=Value|"},
      {"DIMENSION", "[Hour]", "Error: Dimension not in table.|Dimension=Hour|"},
      {"GROUPSUM", "", "Error: No fields.|"},
      {"GROUPSUM", "Value", "Error: No date Infos.|"},
      {"GROUPSUM", "Value,1.2.3", "Error: Invalid date infos.|"},
      {"GROUPSUM", "Value,x", "Error: Invalid date infos.|Offset=x|"},
      {"GROUPSUM", "Value,0.Later", "Error: Invalid date infos.|Calc=Later|"},
      {"GROUPSUM", "Value,0,[Region]", "Error: Invalid item.|"},
      {"CALCDOUBLE", ".Caption", "Error: Name is empty.|"},
  };
  for (const Case& c : cases) {
    FCommand.Output().Clear();
    // A new selection for each case, together with the cleared output, keeps one failure from
    // affecting the next.
    TStorageSelect select(FCommand, FStorage, FDimensions, *FList, FFilter.get());
    bool handled = false;
    EXPECT_FALSE(select.ReadLine(c.Line, c.Value, 1, false, false, handled)) << c.Line << "=" << c.Value;
    // A recognized line counts as handled even when its value is refused; the return value alone
    // tells of the error.
    EXPECT_TRUE(handled);
    EXPECT_EQ(Lines(FCommand), c.Expected) << c.Line << "=" << c.Value;
  }
  // Starts as true so that the check below proves ReadLine resets it. An unrecognized line is not
  // an error: it returns true and leaves the output to others.
  bool handled = true;
  EXPECT_TRUE(FSelect->ReadLine("FIELD", "Value", 1, false, false, handled));
  EXPECT_FALSE(handled) << "FIELD is a column only of record output";
}

TEST_F(StorageSelectTest, GroupsWidenAndMatchRecords) {
  // The year 2019 of a month item shifted back twelve months.
  ASSERT_TRUE(FSelect->AddGroup("Value,-12.YEAR,[Month].[2020-05],[Region].[North]", ruSum, 1, false))
      << Lines(FCommand);
  const TSelect& s = (*FSelect)[0];
  ASSERT_TRUE(s.IsGroup);
  ASSERT_EQ(s.Count(), 2);
  std::int32_t at = 0;
  // Looks up the position of the Month group instead of assuming that groups keep the order of the
  // text.
  ASSERT_TRUE(s.FindDimension(Month(), at));
  EXPECT_EQ(s.Groups[at].Count(), 12);
  EXPECT_TRUE(s.Groups[at].Convert);
  // The group is on Month but tests level 1 of the key, so each day has to be converted to its
  // month first.
  EXPECT_EQ(s.Groups[at].Index, 1);
  EXPECT_TRUE(s.HasDateGroup());
  // Keys follow the store's levels: the Region item, then the day as year, month and day digits. A
  // record must satisfy both groups: the second key fails on Region, the third on the year.
  const std::int32_t north[] = {1000, 20190315};
  const std::int32_t south[] = {1001, 20190315};
  const std::int32_t later[] = {1000, 20200315};
  EXPECT_TRUE(s.MatchGroups(north));
  EXPECT_FALSE(s.MatchGroups(south));
  EXPECT_FALSE(s.MatchGroups(later));
}

TEST_F(StorageSelectTest, DateGroupsFollowTheDateFilterOnceAnOffsetIsAsked) {
  ASSERT_TRUE(FFilter->AddItem("[Month].[2020-05]"));
  ASSERT_TRUE(FSelect->AddField("Value", ruSum));
  // No month is named here, so offset 0 starts from the filter's May 2020 and YEARTODATE widens it
  // to five months.
  ASSERT_TRUE(FSelect->AddGroup("Value.Before,0.YEARTODATE", ruSum, 1, false));
  ASSERT_TRUE(FSelect->CreateDateGroups()) << Lines(FCommand);
  const TSelect& plain = (*FSelect)[0];
  const TSelect& toDate = (*FSelect)[1];
  ASSERT_TRUE(plain.IsGroup) << "every value column takes the date filter's items";
  EXPECT_EQ(plain.Groups[0].Count(), 1);
  EXPECT_EQ(toDate.Groups[0].Count(), 5) << "January to May";
  const std::int32_t march[] = {1000, 20200301};
  EXPECT_FALSE(plain.MatchGroups(march));
  EXPECT_TRUE(toDate.MatchGroups(march));
  // The filter is widened to the union.
  FFilter->LoadAndOptimize();
  const std::int32_t level = 1;
  // March was not in the filter's own item, yet it must now pass, or the year-to-date column would
  // never receive its records.
  EXPECT_TRUE(FFilter->List(level).CheckNumber(20200301));
}

TEST_F(StorageSelectTest, DefaultColumnsAndCopyToTheResult) {
  FSelect->CreateAll(true);
  // Region, Day, Value and Note, in that order; with grouping asked, numbers are summed and texts
  // take the minimum.
  ASSERT_EQ(FSelect->Count(), 4);
  EXPECT_EQ((*FSelect)[2].Rule, ruSum);
  EXPECT_EQ((*FSelect)[3].Rule, ruMin);
  TStorageSelect plain(FCommand, FStorage, FDimensions, *FList, nullptr);
  plain.CreateAll(false);
  EXPECT_EQ(plain[2].Rule, ruSet);
  (*FSelect)[0].NewActive = true;
  (*FSelect)[0].NewStorageIndex = 0;
  (*FSelect)[2].NewActive = true;
  (*FSelect)[2].NewStorageIndex = 0;
  TStorageSelect packed(FCommand, FStorage, FDimensions, *FList, nullptr);
  // Copies just the columns marked NewActive, closing the gaps: Value moves from position 2 to 1
  // but stays the first double, so its KindIndex is 0.
  packed.AssignAndPack(*FSelect);
  ASSERT_EQ(packed.Count(), 2);
  EXPECT_EQ(packed[1].KindIndex, 0);
  FSelect->CopyToNewStorage();
  // Day was not marked active, so it has no place in the new storage and its index becomes -1.
  EXPECT_EQ((*FSelect)[1].StorageIndex, -1);
}

}  // namespace
}  // namespace zelq::tables
