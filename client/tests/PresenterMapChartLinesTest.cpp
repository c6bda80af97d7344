#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "zelq/client/PresenterMapChartLines.h"

namespace zelq::client {
namespace {

using ::testing::ElementsAre;

TBinding Item(TFieldKind iKind, const std::string& iField, const std::string& iCaption = {},
              const std::string& iFormat = "#,##0") {
  TBinding b;
  b.Kind = iKind;
  b.Field = iField;
  b.Caption = iCaption.empty() ? iField : iCaption;
  b.Format = iFormat;
  return b;
}

TEST(ClientMapChartLines, ReferenceFirstThenNumbersWithoutSort) {
  TBinding revenue = Item(fkDouble, "Revenue");
  revenue.Division = dvThousand;
  revenue.Sort = soDesc;
  const TBinding text = Item(fkString, "Name");
  const TBinding calc = Item(fkCalcDouble, "Calculated", "Margin");
  TMapChartHead head;
  head.Table = "Sales";
  head.Reference = "Region";
  const TValueRequest r = MapChartRequestLines(head, {revenue, text, calc});
  EXPECT_THAT(r.Lines, ElementsAre("CONSOLIDATE RECORDS", "TABLE=[Sales]", "MAXRECORDS=2000", "NULLS=True",
                                   "GROUPSTOFILTERS=False", "THREADS=True", "DIMENSION=[Region].[Region].[]",
                                   "SUM=[Revenue].[Revenue].[1000]", "CALCDOUBLE=[Calculated].[Margin].[Default]"));
  // The text item takes no field; the next number item still reads its own.
  EXPECT_THAT(r.Fields, ElementsAre(1, -1, 2));

  head.Subtable = "Plan";
  head.ReferenceFormat = "Caption";
  head.MaxRecords = -5;
  head.Nulls = false;
  head.GroupsToFilters = true;
  head.Threads = false;
  EXPECT_THAT(MapChartRequestLines(head, {}).Lines,
              ElementsAre("CONSOLIDATE RECORDS", "TABLE=[Sales]", "SUBTABLE=[Plan]", "MAXRECORDS=0", "NULLS=False",
                          "GROUPSTOFILTERS=True", "THREADS=False", "DIMENSION=[Region].[Region].[Caption]"));
}

TEST(ClientMapChartLines, ColouringColumn) {
  TBinding revenue = Item(fkDouble, "Revenue", "Revenue", "#,##0.0");
  TBinding cost = Item(fkDouble, "Cost", "Costs", "0");
  cost.Division = dvMillion;
  const TBinding text = Item(fkString, "Name");
  const std::vector<TBinding> items{text, revenue, cost};
  const std::vector<int> fields{-1, 1, 2};
  const struct {
    const char* Value;
    int Field;
    const char* Format;
    TDivision Division;
  } cases[] = {
      {"", 1, "#,##0", dvDefault},  // field 1, the first item's format, no division
      {"  ", 1, "#,##0", dvDefault},    {"costs", 2, "0", dvMillion}, {" Revenue ", 1, "#,##0.0", dvDefault},
      {"Name", -1, "#,##0", dvDefault},  // a text item has no field
      {"Nothing", -1, "", dvDefault},
  };
  for (const auto& c : cases) {
    const TMapChartColumn column = MapChartColumn(c.Value, items, fields);
    EXPECT_EQ(column.Field, c.Field) << c.Value;
    EXPECT_EQ(column.Format, c.Format) << c.Value;
    EXPECT_EQ(column.Division, c.Division) << c.Value;
  }
  EXPECT_EQ(MapChartColumn("", {}, {}).Field, -1);
}

}  // namespace
}  // namespace zelq::client
