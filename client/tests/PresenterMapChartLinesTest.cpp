/*
 * Checks that a map chart request asks for the reference dimension first and then for its number
 * items, and that the noted fields lead back from an item to its reply column.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "zelq/client/MapChartLines.h"

namespace zelq::client {
namespace {

using ::testing::ElementsAre;

// An empty caption falls back to the field name. The number format set here never shows up in the
// expected lines: the third bracket of a number holds its division or Default.
TBinding Item(TFieldKind iKind, const std::string& iField, const std::string& iCaption = {},
              const std::string& iFormat = "#,##0") {
  TBinding b;
  b.Kind = iKind;
  b.Field = iField;
  b.Caption = iCaption.empty() ? iField : iCaption;
  b.Format = iFormat;
  return b;
}

// Calverin's map chart asks for at most 2000 records by default.
TEST(PresenterMapChartLines, ReferenceFirstThenNumbersWithoutSort) {
  TBinding revenue = Item(fkDouble, "Revenue");
  revenue.Division = dvThousand;
  // Set so that the expected lines prove it is ignored; the chart request for the same kind of
  // binding would add a SORT line.
  revenue.Sort = soDesc;
  const TBinding text = Item(fkString, "Name");
  const TBinding calc = Item(fkCalcDouble, "Calculated", "Margin");
  TRecordsHead head;
  head.Table = "Sales";
  head.MaxRecords = 2000;
  // The reference takes column 0, so the first number item starts at 1.
  const TMapChartRequest r = MapChartRequestLines(head, "Region", "", {revenue, text, calc});
  EXPECT_THAT(r.Lines, ElementsAre("CONSOLIDATE RECORDS", "TABLE=[Sales]", "MAXRECORDS=2000", "NULLS=True",
                                   "GROUPSTOFILTERS=False", "THREADS=True", "DIMENSION=[Region].[Region].[]",
                                   "SUM=[Revenue].[Revenue].[1000]", "CALCDOUBLE=[Calculated].[Margin].[Default]"));
  // The text item takes no field; the next number item still reads its own.
  EXPECT_THAT(r.Fields, ElementsAre(1, -1, 2));

  head.Subtable = "Plan";
  head.MaxRecords = 0;
  head.Nulls = false;
  head.GroupsToFilters = true;
  head.Threads = false;
  // The fourth bracket-free case: no items leave the head and the reference alone, and the format
  // argument lands in the third bracket.
  EXPECT_THAT(MapChartRequestLines(head, "Region", "Caption", {}).Lines,
              ElementsAre("CONSOLIDATE RECORDS", "TABLE=[Sales]", "SUBTABLE=[Plan]", "MAXRECORDS=0", "NULLS=False",
                          "GROUPSTOFILTERS=True", "THREADS=False", "DIMENSION=[Region].[Region].[Caption]"));
}

}  // namespace
}  // namespace zelq::client
