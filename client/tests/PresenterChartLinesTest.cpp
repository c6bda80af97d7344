/*
 * Checks a chart's way from bindings to plotted points in two halves. ChartRequestLines turns a
 * head, labels and series into request lines and notes at which reply column each label and series
 * will arrive. ChartPoints then reads a reply table through those columns and gives categories and
 * values. The column lists in TChartRequest are all that ties the halves together; the reading
 * tests fill them by hand and share the table made by Reply().
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "zelq/client/PresenterChartLines.h"

namespace zelq::client {
namespace {

using ::testing::ElementsAre;

TChartLabelLine Label(std::string iField, TSortOrder iSort = soNone) {
  TChartLabelLine l;
  l.Field = iField;
  l.Caption = iField;
  l.Sort = iSort;
  return l;
}

TBinding Series(TFieldKind iKind, std::string iField, TFieldCalc iCalc = fcSum) {
  TBinding b;
  b.Kind = iKind;
  b.Field = iField;
  b.Caption = iField;
  b.Calc = iCalc;
  return b;
}

TEST(ClientPresenterChartLines, HeadLabelsAndSeriesInOrder) {
  TRecordsHead head;
  head.Table = "Sales";
  head.MaxRecords = 2000;
  TBinding amount = Series(fkDouble, "Amount");
  // The division ends up in the third bracket as 1000, and the sort becomes a line of its own
  // right after the field it belongs to.
  amount.Division = dvThousand;
  amount.Sort = soDesc;
  const TChartRequest r = ChartRequestLines(head, {Label("Region")}, {amount});
  EXPECT_THAT(r.Lines, ElementsAre("CONSOLIDATE RECORDS", "TABLE=[Sales]", "MAXRECORDS=2000", "NULLS=True",
                                   "GROUPSTOFILTERS=False", "THREADS=True", "DIMENSION=[Region].[Region].[]",
                                   "SUM=[Amount].[Amount].[1000]", "SORT=[Amount].[Desc]"));
  EXPECT_THAT(r.LabelFields, ElementsAre(0));
  EXPECT_THAT(r.SeriesFields, ElementsAre(1));
}

// Sort lines between the fields move no place: three labels take 0 to 2, the series 3 and 4,
// and a series of a kind that sends no number takes none and shifts nobody.
TEST(ClientPresenterChartLines, FieldPlacesIgnoreSortLinesAndOtherKinds) {
  TRecordsHead head;
  head.Table = "Sales";
  head.Subtable = "Plan";
  head.MaxRecords = 0;
  head.Nulls = false;
  // A date offset alone is enough for the grouped form: MAX becomes GROUPMAX and ends in the
  // offset 1 and the date calculation None.
  TBinding offset = Series(fkDouble, "Amount", fcMax);
  offset.DateOffset = 1;
  const TChartRequest r = ChartRequestLines(
      head, {Label("Region", soAsc), Label("Year"), Label("Product", soDesc)},
      {Series(fkString, "Name"), offset, Series(fkCalcDouble, "Calculated"), Series(fkDimension, "Region")});
  EXPECT_THAT(r.LabelFields, ElementsAre(0, 1, 2));
  EXPECT_THAT(r.SeriesFields, ElementsAre(-1, 3, 4, -1));
  EXPECT_THAT(
      r.Lines,
      ElementsAre("CONSOLIDATE RECORDS", "TABLE=[Sales]", "SUBTABLE=[Plan]", "MAXRECORDS=0", "NULLS=False",
                  "GROUPSTOFILTERS=False", "THREADS=True", "DIMENSION=[Region].[Region].[]", "SORT=[Region].[Asc]",
                  "DIMENSION=[Year].[Year].[]", "DIMENSION=[Product].[Product].[]", "SORT=[Product].[Desc]",
                  "GROUPMAX=[Amount].[Amount].[Default],[1].[None]", "CALCDOUBLE=[Calculated].[Calculated].[Default]"));
}

// Columns 0 and 1 are texts, 2 and 3 numbers. The records cover the odd inputs: a caption that
// itself holds "=", an empty year, a zero in both number columns and a count without a value.
TCommandTable Reply() {
  TCommandTable t;
  t.AddField({"Region", ftString});
  t.AddField({"Year", ftString});
  t.AddField({"Amount", ftDouble});
  t.AddField({"Count", ftInteger});
  t.AddRecord({TValue("N1=North"), TValue("2024"), TValue(1.5), TValue(std::int32_t(0))});
  t.AddRecord({TValue("DE=Germany=Central"), TValue("2019"), TValue(0.0), TValue(std::int32_t(3))});
  t.AddRecord({TValue("S"), TValue(""), TValue(-2.0), TValue()});
  return t;
}

TEST(ClientPresenterChartLines, CategoriesJoinCaptionParts) {
  TChartRequest r;
  r.LabelFields = {0, 1};
  const TChartPoints p = ChartPoints(Reply(), r, true);
  // The caption is what follows the first "=", so "DE=Germany=Central" gives "Germany=Central"; a
  // text without "=" is taken whole. An empty part still gets its slash, as in "S/".
  EXPECT_THAT(p.Categories, ElementsAre("North/2024", "Germany=Central/2019", "S/"));
  r.LabelFields = {};
  // Without labels there is still one category a record, so categories and values keep the same
  // length.
  EXPECT_THAT(ChartPoints(Reply(), r, true).Categories, ElementsAre("", "", ""));
}

TEST(ClientPresenterChartLines, ZeroIsAGapOnlyWithoutNulls) {
  TChartRequest r;
  r.LabelFields = {0};
  // Columns 2 and 3 exist, -1 is a series that was not sent and 9 lies beyond the four columns.
  // The last two must give full rows of gaps, not be dropped or read out of range.
  r.SeriesFields = {2, 3, -1, 9};
  struct TCase {
    bool Nulls;
    std::vector<std::vector<bool>> Gaps;  // per series, per record
  };
  // With nulls on, even the count without a value is no gap; with nulls off, the counts 0, 3 and
  // no value give gap, number, gap.
  for (const TCase& c :
       {TCase{true, {{false, false, false}, {false, false, false}, {true, true, true}, {true, true, true}}},
        TCase{false, {{false, true, false}, {true, false, true}, {true, true, true}, {true, true, true}}}}) {
    SCOPED_TRACE(c.Nulls);
    const TChartPoints p = ChartPoints(Reply(), r, c.Nulls);
    ASSERT_EQ(p.Values.size(), 4u);
    for (std::size_t s = 0; s < 4; ++s) {
      ASSERT_EQ(p.Values[s].size(), 3u);
      for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(std::isnan(p.Values[s][i]), c.Gaps[s][i]) << s << " " << i;
    }
    EXPECT_EQ(p.Values[0][0], 1.5);
    EXPECT_EQ(p.Values[0][2], -2.0);
    EXPECT_EQ(p.Values[1][1], 3.0);
  }
}

}  // namespace
}  // namespace zelq::client
