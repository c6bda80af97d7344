/*
 * Checks the way of a chart from its labels and series to request lines, from the reply table to
 * categories and points, and from those to grouped levels. A request carries its lines together
 * with the field place of each label and series, and reading the reply relies on these places, so
 * both must come from the same lists in the same order. Levels are then built from the read
 * points, with one calculation per series. The stored settings are checked on their own through an
 * ini store. Each test builds its own input, so the tests can run in any order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "zelq/client/ChartLines.h"

namespace zelq::client {
namespace {

using ::testing::ElementsAre;
using TPoints = std::vector<std::optional<double>>;

// The caption repeats the field, so an expected line shows the name twice unless a test sets
// another caption afterwards.
TChartLabelLine Label(std::string iField, TSortOrder iSort = soNone, bool iActive = true) {
  TChartLabelLine l;
  l.Field = iField;
  l.Caption = iField;
  l.Sort = iSort;
  l.Active = iActive;
  return l;
}

// Members not set here keep their defaults, which is why an untouched division appears as
// [Default] in the expected lines.
TBinding Series(TFieldKind iKind, std::string iField, TFieldCalc iCalc = fcSum) {
  TBinding b;
  b.Kind = iKind;
  b.Field = iField;
  b.Caption = iField;
  b.Calc = iCalc;
  return b;
}

// No subtable is set, so the head has no SUBTABLE line and is six lines long; the cases that cut
// the head off count on that.
TRecordsHead Sales() {
  TRecordsHead h;
  h.Table = "Sales";
  h.MaxRecords = 5000;
  return h;
}

// The fields come first, labels before series, and the SORT lines after them. dvThousand is
// written as [1000].
TEST(ClientChartLines, RegionAndAmountInOrder) {
  TBinding amount = Series(fkDouble, "Amount");
  amount.Division = dvThousand;
  amount.Sort = soDesc;
  const TChartRequest r = ChartRequestLines(Sales(), {Label("Region")}, {amount});
  EXPECT_THAT(r.Lines, ElementsAre("CONSOLIDATE RECORDS", "TABLE=[Sales]", "MAXRECORDS=5000", "NULLS=True",
                                   "GROUPSTOFILTERS=False", "THREADS=True", "DIMENSION=[Region].[Region].[]",
                                   "SUM=[Amount].[Amount].[1000]", "SORT=[Amount].[Desc]"));
  // A place counts field lines only, from 0 after the head: Region is 0 and Amount 1. SORT lines
  // take no place.
  EXPECT_THAT(r.LabelFields, ElementsAre(0));
  EXPECT_THAT(r.SeriesFields, ElementsAre(1));
}

TEST(ClientChartLines, LinesOfLabelsAndSeries) {
  struct TCase {
    const char* Name;
    std::vector<TChartLabelLine> Labels;
    std::vector<TBinding> Series;
    std::vector<std::string> Lines;  // after the head
    std::vector<int> LabelFields, SeriesFields;
  };
  TBinding offset = Series(fkDouble, "Amount");
  offset.DateOffset = 1;
  // Both date members are set, to show that a calculated number ignores them and keeps its plain
  // line.
  TBinding calcOffset = Series(fkCalcDouble, "Margin");
  calcOffset.DateOffset = 1;
  calcOffset.DateCalc = dcYear;
  TChartLabelLine blank = Label("Year", soAsc);
  // Label() has copied the field into the caption, so it must be emptied again to reach this case.
  blank.Caption = "";
  TChartLabelLine formatted = Label("Country");
  formatted.Caption = "Land";
  formatted.Format = "Caption1";
  TBinding grouped = Series(fkDouble, "Amount", fcMax);
  grouped.GroupCount = 1;
  // The group text brings its own leading comma and is appended as it is, after the [0].[None] of
  // a series without a date offset.
  grouped.GroupTexts = {",[Year].[2019=]"};
  const TCase cases[] = {
      {"a date offset alone takes the grouped form",
       {},
       {offset},
       {"GROUPSUM=[Amount].[Amount].[Default],[1].[None]"},
       {},
       {0}},
      {"a calculated number never does", {}, {calcOffset}, {"CALCDOUBLE=[Margin].[Margin].[Default]"}, {}, {0}},
      {"an empty caption sorts by the field", {blank}, {}, {"DIMENSION=[Year].[].[]", "SORT=[Year].[Asc]"}, {0}, {}},
      {"an inactive label takes no place",
       {Label("Region", soAsc, false), formatted},
       {Series(fkDouble, "Units", fcCount)},
       {"DIMENSION=[Country].[Land].[Caption1]", "COUNT=[Units].[Units].[Default]"},
       {-1, 0},
       {1}},
      {"a text binding is no series",
       {Label("Region")},
       {Series(fkString, "Note"), grouped},
       {"DIMENSION=[Region].[Region].[]", "GROUPMAX=[Amount].[Amount].[Default],[0].[None],[Year].[2019=]"},
       {0},
       {-1, 1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TChartRequest r = ChartRequestLines(Sales(), c.Labels, c.Series);
    // Skips the head, which has exactly six lines for Sales(); a subtable would shift the rest by
    // one.
    const std::vector<std::string> tail(r.Lines.begin() + 6, r.Lines.end());
    EXPECT_EQ(tail, c.Lines);
    // A label or series without a field gets -1 and the next one takes its place: with Region
    // inactive, Country is 0 and Units 1.
    EXPECT_EQ(r.LabelFields, c.LabelFields);
    EXPECT_EQ(r.SeriesFields, c.SeriesFields);
  }
}

// A negative limit is written as 0. The SUBTABLE line stands right after TABLE, and without labels
// and series the request is the head alone.
TEST(ClientChartLines, HeadKeepsMaxRecordsAtZeroOrAbove) {
  TRecordsHead h = Sales();
  h.MaxRecords = -5;
  h.Subtable = "Plan";
  h.Nulls = false;
  EXPECT_THAT(ChartRequestLines(h, {}, {}).Lines,
              ElementsAre("CONSOLIDATE RECORDS", "TABLE=[Sales]", "SUBTABLE=[Plan]", "MAXRECORDS=0", "NULLS=False",
                          "GROUPSTOFILTERS=False", "THREADS=True"));
}

// Region, Year, Amount, Units as a reply of two labels and two series.
TCommandTable Reply() {
  TCommandTable t;
  t.AddField({"Region", ftString});
  t.AddField({"Year", ftString});
  t.AddField({"Amount", ftDouble});
  t.AddField({"Units", ftDouble});
  // The rows hold a zero, a null and a North that returns after Germany, so that gaps and grouping
  // of separated rows can be checked.
  t.AddRecord({TValue("N=North"), TValue("2019"), TValue(10.0), TValue(1.0)});
  t.AddRecord({TValue("N=North"), TValue("2020"), TValue(0.0), TValue(4.0)});
  t.AddRecord({TValue("DE=Germany"), TValue("2019"), TValue(5.0), TValue(2.0)});
  t.AddRecord({TValue("N=North"), TValue("2021"), TValue(7.0), TValue()});
  return t;
}

// The places are 0 and 1 for the labels and 2 and 3 for the series, matching the column order of
// Reply().
TChartRequest TwoLabels() {
  return ChartRequestLines(Sales(), {Label("Region"), Label("Year")},
                           {Series(fkDouble, "Amount"), Series(fkDouble, "Units", fcMax)});
}

TEST(ClientChartLines, ReplyBecomesCategoriesAndPoints) {
  const TCommandTable t = Reply();
  const TChartData withNulls = ReadChartData(t, TwoLabels(), true);
  // A category joins the label texts with a slash, and a value such as "N=North" shows only the
  // part after the equals sign.
  EXPECT_THAT(withNulls.Categories, ElementsAre("North/2019", "North/2020", "Germany/2019", "North/2021"));
  EXPECT_THAT(withNulls.LabelParts[0], ElementsAre("North", "North", "Germany", "North"));
  EXPECT_EQ(withNulls.Points[0], (TPoints{10.0, 0.0, 5.0, 7.0}));
  // A null cell is a gap either way; a 0 only without Nulls.
  EXPECT_EQ(withNulls.Points[1], (TPoints{1.0, 4.0, 2.0, std::nullopt}));
  const TChartData without = ReadChartData(t, TwoLabels(), false);
  EXPECT_EQ(without.Points[0], (TPoints{10.0, std::nullopt, 5.0, 7.0}));

  // No active label: empty categories, still a value a record.
  const TChartRequest none = ChartRequestLines(Sales(), {Label("Region", soNone, false)}, {Series(fkDouble, "X")});
  TCommandTable one;
  one.AddField({"X", ftDouble});
  one.AddRecord({TValue(3.0)});
  one.AddRecord({TValue(4.0)});
  const TChartData d = ReadChartData(one, none, true);
  EXPECT_THAT(d.Categories, ElementsAre("", ""));
  EXPECT_EQ(d.Points[0], (TPoints{3.0, 4.0}));

  // Fields are read by place: a reply shorter than the request (a server that left fields out)
  // reads empty texts and gaps where it ends.
  const TChartData shortReply = ReadChartData(one, TwoLabels(), true);
  // Place 0 holds the number 3, read as the text of Region; place 1 is past the end and gives an
  // empty Year, hence "3/".
  EXPECT_THAT(shortReply.Categories, ElementsAre("3/", "4/"));
  EXPECT_EQ(shortReply.Points[1], (TPoints{std::nullopt, std::nullopt}));
}

TEST(ClientChartLines, DataLevels) {
  // A single label offers no levels. With more, the name for all comes first, so level 1 groups by
  // the first label and level 2 by the second.
  EXPECT_TRUE(ChartLevelNames("All", {"Region"}).empty());
  EXPECT_THAT(ChartLevelNames("All", {"Region", "Year"}), ElementsAre("All", "Region", "Year"));

  // Read without Nulls, so the 0 amount of 2020 is already a gap before any level is built.
  const TChartData d = ReadChartData(Reply(), TwoLabels(), false);
  const std::vector<TFieldCalc> calcs{fcSum, fcMax};
  const TChartLevel all = ChartLevel(d, 0, calcs);
  EXPECT_EQ(all.Categories, d.Categories);
  EXPECT_THAT(all.Records, ElementsAre(0, 1, 2, 3));

  // Regions in first-seen order; amounts summed (the gap left out), units the greatest.
  const TChartLevel region = ChartLevel(d, 1, calcs);
  EXPECT_THAT(region.Categories, ElementsAre("North", "Germany"));
  // Each category keeps the index of its first record: North is record 0, Germany record 2.
  EXPECT_THAT(region.Records, ElementsAre(0, 2));
  // North is 10 + 7 = 17 with the gap skipped. Its units are the greatest of 1 and 4, with the
  // null left out.
  EXPECT_EQ(region.Points[0], (TPoints{17.0, 5.0}));
  EXPECT_EQ(region.Points[1], (TPoints{4.0, 2.0}));

  const TChartLevel year = ChartLevel(d, 2, {fcMin, fcMin});
  EXPECT_THAT(year.Categories, ElementsAre("2019", "2020", "2021"));
  // 2020's only amount was a gap: the level's point is a gap too.
  EXPECT_EQ(year.Points[0], (TPoints{5.0, std::nullopt, 7.0}));
  EXPECT_EQ(year.Points[1], (TPoints{1.0, 4.0, std::nullopt}));

  // A level past the last label gives the ungrouped categories, as level 0 does.
  EXPECT_EQ(ChartLevel(d, 9, calcs).Categories, d.Categories);
}

TEST(ClientChartLines, Settings) {
  EXPECT_EQ(ChartLabelSection("Chart_", "Chart1", "Sales", "AB"), "Chart_Chart1_Sales_Label_AB");
  EXPECT_EQ(ChartSeriesSection("Chart_", "Chart1", "Sales", "CD"), "Chart_Chart1_Sales_Series_CD");
  TIniStore s;
  SaveChartLabel(s, "L", {false, "Region", "Area"});
  SaveChartSeries(s, "S", {"Amount", "Revenue", soDesc, false});
  EXPECT_EQ(s.Text(),
            "[L]\nActive=0\nField=Region\nFieldCaption=Area\n"
            "[S]\nField=Amount\nFieldCaption=Revenue\nSortOrder=Descending\nVisible=0\n");
  // Starts with values unlike the stored ones, so the checks show that loading replaces them.
  TChartLabelSettings l{true, "X", "Y"};
  ASSERT_TRUE(LoadChartLabel(s, "L", l));
  EXPECT_FALSE(l.Active);
  EXPECT_EQ(l.FieldCaption, "Area");
  TChartSeriesSettings v;
  EXPECT_FALSE(LoadChartSeries(s, "Missing", v));
  // An unknown sort word reads as soNone; loading still succeeds and the other values are read.
  s.WriteString("S", "SortOrder", "Sideways");
  ASSERT_TRUE(LoadChartSeries(s, "S", v));
  EXPECT_EQ(v.SortOrder, soNone);
  EXPECT_EQ(v.FieldCaption, "Revenue");
}

}  // namespace
}  // namespace zelq::client
