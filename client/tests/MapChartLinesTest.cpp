/*
 * Follows a map chart from its bindings to the values it shows. MapChartRequestLines writes the
 * request and gives each item its field in the reply, MapChartColumn uses those fields to choose
 * the colouring column, and MapChartReply reads references and values from it. Field 0 is the
 * reference, values start at 1, and -1 means no column. DirectMapChartValue computes one value
 * from a reply table, and two further functions deal with an item list of limited length.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "zelq/client/MapChartLines.h"

namespace zelq::client {
namespace {

using ::testing::ElementsAre;

TBinding Item(TFieldKind iKind, const std::string& iField, const std::string& iCaption,
              TDivision iDivision = dvDefault) {
  TBinding b;
  b.Kind = iKind;
  b.Field = iField;
  b.Caption = iCaption;
  b.Division = iDivision;
  // The caption is built into the format, so a test can tell from which item a format was taken.
  b.Format = "#,##0." + iCaption;
  return b;
}

TCommandTable Reply() {
  TCommandTable t;
  t.AddField({"Region", ftString});
  t.AddField({"Revenue", ftDouble});
  t.AddField({"Cost", ftDouble});
  // The rows cover a name with a different caption, a bare name without a revenue, and a name
  // equal to its caption.
  t.AddRecord({"North=The North", 10.0, 1.0});
  t.AddRecord({"South", TValue(), 2.0});
  t.AddRecord({"East=East", 30.0, 3.0});
  return t;
}

TEST(ClientMapChartLines, ReferenceFirstValuesAfterNoSort) {
  TBinding revenue = Item(fkDouble, "Revenue", "Revenue", dvThousand);
  revenue.Sort = soDesc;  // a map chart never sorts
  TBinding grouped = Item(fkDouble, "Revenue", "YTD");
  grouped.DateCalc = dcYearToDate;
  const TBinding text = Item(fkString, "Name", "Name");
  const TBinding calc = Item(fkCalcDouble, "Calculated", "Margin");
  // The three flags come out as NULLS, GROUPSTOFILTERS and THREADS, in that order.
  TRecordsHead head{"Sales", "Plan", 5000, false, true, false};
  // The text item sends no line and takes no field, so the items after it move up: 1, -1, 2, 3.
  // The date calculation turns the second revenue item into a GROUPSUM, and dvThousand is written
  // as 1000.
  const TMapChartRequest r = MapChartRequestLines(head, "Region", "Name", {revenue, text, grouped, calc});
  EXPECT_THAT(r.Lines,
              ElementsAre("CONSOLIDATE RECORDS", "TABLE=[Sales]", "SUBTABLE=[Plan]", "MAXRECORDS=5000", "NULLS=False",
                          "GROUPSTOFILTERS=True", "THREADS=False", "DIMENSION=[Region].[Region].[Name]",
                          "SUM=[Revenue].[Revenue].[1000]", "GROUPSUM=[Revenue].[YTD].[Default],[0].[YearToDate]",
                          "CALCDOUBLE=[Calculated].[Margin].[Default]"));
  EXPECT_THAT(r.Fields, ElementsAre(1, -1, 2, 3));
  // An empty subtable drops its line, while a record limit of 0 is still sent.
  head.Subtable.clear();
  head.MaxRecords = 0;
  EXPECT_THAT(MapChartRequestLines(head, "Region", "", {}).Lines,
              ElementsAre("CONSOLIDATE RECORDS", "TABLE=[Sales]", "MAXRECORDS=0", "NULLS=False", "GROUPSTOFILTERS=True",
                          "THREADS=False", "DIMENSION=[Region].[Region].[]"));
}

TEST(ClientMapChartLines, ColouringColumn) {
  const std::vector<TBinding> items{Item(fkString, "Name", "Name"), Item(fkDouble, "Revenue", "Revenue", dvThousand),
                                    Item(fkDouble, "Cost", "Cost", dvMillion)};
  // Matches the items by position: the text has no field, Revenue has 1 and Cost has 2.
  const std::vector<int> fields{-1, 1, 2};
  struct TCase {
    const char* Value;
    bool Presenter;
    int Field;
    TDivision Division;
    const char* Format;
  } cases[] = {
      {"", false, -1, dvDefault, "#,##0.Name"},  // the studio's first item, a text: no column
      {"", true, 1, dvDefault, "#,##0.Name"},    // Calverin reads field 1 without a division
      {" cost ", false, 2, dvMillion, "#,##0.Cost"}, {"Revenue", true, 1, dvThousand, "#,##0.Revenue"},
      {"Name", false, -1, dvDefault, "#,##0.Name"},  // a text item colours nothing
      {"Missing", false, -1, dvDefault, ""},         {"Missing", true, -1, dvDefault, ""},
  };
  // Names match without regard to case or outer blanks, so " cost " finds Cost in field 2. An
  // empty value takes the first item's format, even from a text item. An unknown name gets no
  // fallback, whichever flag is passed.
  for (const TCase& c : cases) {
    const TMapChartColumn column = MapChartColumn(c.Value, items, fields, c.Presenter);
    EXPECT_EQ(column.Field, c.Field) << c.Value << c.Presenter;
    EXPECT_EQ(column.Division, c.Division) << c.Value << c.Presenter;
    if (column.Field >= 0) {
      EXPECT_EQ(column.Format, c.Format) << c.Value << c.Presenter;
    }
  }
  // Without items there is no column either, so the presenter's field 1 depends on having at least
  // one item.
  EXPECT_EQ(MapChartColumn("", {}, {}, false).Field, -1);
  EXPECT_EQ(MapChartColumn("", {}, {}, true).Field, -1);
  TBinding bare = Item(fkDouble, "Revenue", "Revenue");
  // An item without a format gets a default one in the studio case, but stays without one in the
  // presenter case.
  bare.Format.clear();
  EXPECT_EQ(MapChartColumn("", {bare}, {1}, false).Format, "#,###0.00");
  EXPECT_EQ(MapChartColumn("", {bare}, {1}, true).Format, "");
}

TEST(ClientMapChartLines, ReplyAndDirectValues) {
  const TCommandTable t = Reply();
  const TMapChartReply r = MapChartReply(&t, 1);
  EXPECT_THAT(r.References, ElementsAre("North=The North", "South", "East=East"));
  ASSERT_EQ(r.Values.size(), 3u);
  EXPECT_EQ(r.Values[0], 10.0);
  // South has no revenue but keeps its row as NaN, so references and values stay paired by index.
  EXPECT_TRUE(std::isnan(r.Values[1]));
  // Field 0 holds the references, 3 lies past the last field, 2, and a null table has no rows;
  // each gives an empty reply.
  EXPECT_TRUE(MapChartReply(&t, 0).References.empty());
  EXPECT_TRUE(MapChartReply(&t, 3).References.empty());
  EXPECT_TRUE(MapChartReply(nullptr, 1).References.empty());

  // Problems come back as text inside the value, so a caller sees them where the number would be.
  EXPECT_EQ(DirectMapChartValue(nullptr, dkSum, "Cost", {}, false).AsString(), "#Inactive");
  EXPECT_EQ(DirectMapChartValue(&t, dkSum, "Profit", {}, false).AsString(), "#FieldNotFound: Profit");
  // The sum runs over all rows, 1 + 2 + 3 = 6. Counting needs no field name.
  EXPECT_EQ(DirectMapChartValue(&t, dkSum, "Cost", {}, false).AsDouble(), 6.0);
  EXPECT_EQ(DirectMapChartValue(&t, dkCount, "", {}, false).AsDouble(), 3.0);
  // Only the first line counts, and its name part is not read.
  EXPECT_EQ(DirectMapChartValue(&t, dkSum, "Cost", {"Anything=East", "Region=North"}, true).AsDouble(), 3.0);
  EXPECT_EQ(DirectMapChartValue(&t, dkValue, "Cost", {"X=North"}, true).AsDouble(), 1.0);
}

TEST(ClientMapChartLines, EditorItems) {
  EXPECT_THAT(MapChartItemsLines("Region"), ElementsAre("SHOW ITEMS", "DIMENSION=[Region]", "MAXRECORDS=10000"));
  // The limit matches the MAXRECORDS of the request: 9999 items prove that nothing was cut off,
  // 10000 do not. A failed request is incomplete whatever its count.
  EXPECT_TRUE(ItemsAreComplete(true, 0));
  EXPECT_TRUE(ItemsAreComplete(true, 9999));
  EXPECT_FALSE(ItemsAreComplete(true, 10000));  // a full list may have left items out
  EXPECT_FALSE(ItemsAreComplete(false, 3));
}

}  // namespace
}  // namespace zelq::client
