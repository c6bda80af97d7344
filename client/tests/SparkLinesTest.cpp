/*
 * Checks how the columns and values of a sparkline view become request lines, and how the indexes
 * returned with them lead from a column or value to its field in the reply and back. In those
 * indexes -1 means that there is no such place. The other tests cover what is remembered between
 * sessions: the settings text written to an ini store, its reading with bad values, and the order
 * of columns after a reload. Column and Value build the inputs, with the caption equal to the
 * field unless a test changes it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "zelq/client/SparkLines.h"

namespace zelq::client {
namespace {

using ::testing::ElementsAre;

// The defaults describe an active text column without sorting, so a test names just what differs.
TSparkColumnLine Column(std::string iField, bool iChart = false, TSortOrder iSort = soNone, bool iActive = true) {
  TSparkColumnLine c;
  c.Field = iField;
  c.Caption = iField;
  c.Chart = iChart;
  c.Sort = iSort;
  c.Active = iActive;
  return c;
}

TSparkValueLine Value(TFieldKind iKind, std::string iField, bool iVisible = true) {
  TSparkValueLine v;
  v.Visible = iVisible;
  v.Binding.Kind = iKind;
  v.Binding.Field = iField;
  v.Binding.Caption = iField;
  return v;
}

TEST(ClientSparkLines, RequestLinesAndReplyPlaces) {
  TRecordsHead head;
  head.Table = "Sales";
  head.Subtable = "Plan";
  // Zero is sent as "MAXRECORDS=0" and not left out.
  head.MaxRecords = 0;
  TSparkColumnLine region = Column("Region", false, soDesc);
  region.Caption = "Area";
  region.Format = "Caption1";
  TSparkValueLine offset = Value(fkDouble, "Amount");
  // Offset and date unit belong together and give "[1].[Year]" behind the divisor 1000 in the
  // GROUPSUM line.
  offset.Binding.DateOffset = 1;
  offset.Binding.DateCalc = dcYear;
  offset.Binding.Division = dvThousand;
  TSparkValueLine count = Value(fkDouble, "Units");
  count.Binding.Calc = fcCount;
  const TSparkRequest r = SparkRequestLines(
      head,
      {region, Column("Month", true, soAsc), Column("Product", false, soNone, false), Column("Channel", false, soAsc)},
      {offset, Value(fkString, "Note"), count, Value(fkDouble, "Hidden", false), Value(fkCalcDouble, "Margin")});
  // Each active column gives a DIMENSION line, with its SORT line directly behind it. The sort
  // line uses the caption, so Region sorts as "Area". Month is the chart column and gets no sort
  // line under the default rules. The inactive Product, the text value Note and the invisible
  // Hidden send nothing.
  EXPECT_THAT(r.Lines,
              ElementsAre("CONSOLIDATE RECORDS", "TABLE=[Sales]", "SUBTABLE=[Plan]", "MAXRECORDS=0", "NULLS=True",
                          "GROUPSTOFILTERS=False", "THREADS=True", "DIMENSION=[Region].[Area].[Caption1]",
                          "SORT=[Area].[Desc]", "DIMENSION=[Month].[Month].[]", "DIMENSION=[Channel].[Channel].[]",
                          "SORT=[Channel].[Asc]", "GROUPSUM=[Amount].[Amount].[1000],[1].[Year]",
                          "COUNT=[Units].[Units].[Default]", "CALCDOUBLE=[Margin].[Margin].[Default]"));
  // One entry per given column with its field in the reply. Product is not requested, so Channel
  // moves up to field 2.
  EXPECT_THAT(r.ColumnFields, ElementsAre(0, 1, -1, 2));
  // The place among the text columns, so the chart column Month is -1 here although it has a
  // field.
  EXPECT_THAT(r.DataIndexes, ElementsAre(0, -1, -1, 1));
  // The value fields follow the three dimensions, so they start at 3. Values that are not sent
  // take no number: Units is 4 and Margin 5.
  EXPECT_THAT(r.ValueFields, ElementsAre(3, -1, 4, -1, 5));
  EXPECT_EQ(r.ChartField, 1);
  EXPECT_EQ(r.ChartColumn, 1);
  // The way back from a text column to its reply field: 0 for Region and 2 for Channel, with the
  // chart's field 1 left out.
  EXPECT_THAT(r.DataFields, ElementsAre(0, 2));
  EXPECT_THAT(r.SeriesFields, ElementsAre(3, 4, 5));
  // These are places in the list of values as given, not in the reply; 0, 2 and 4 are Amount,
  // Units and Margin.
  EXPECT_THAT(r.SeriesValues, ElementsAre(0, 2, 4));
}

TEST(ClientSparkLines, ChartColumnChoice) {
  struct TCase {
    const char* Name;
    std::vector<TSparkColumnLine> Columns;
    int ChartField, ChartColumn;
    std::vector<int> DataFields;
    TSparkRequestRules Rules = {};
    std::vector<int> DataIndexes = {};
  };
  // Both rules are set. The first active chart column then wins, and a later one is treated as a
  // text column. By default the last one wins and the earlier one is no text column either: with
  // Day, Region and Month, the data fields are {1} by default and {1, 2} here.
  const TSparkRequestRules first{true, true};
  const TCase cases[] = {
      {"none: every column a text column", {Column("Region"), Column("Month")}, -1, -1, {0, 1}},
      {"the last of two active ones", {Column("Day", true), Column("Region"), Column("Month", true)}, 2, 2, {1}},
      {"an inactive chart column is none", {Column("Region"), Column("Month", true, soNone, false)}, -1, -1, {0}},
      {"no columns", {}, -1, -1, {}},
      {"first rule: the first of two, the later a text column",
       {Column("Day", true), Column("Region"), Column("Month", true)},
       0,
       0,
       {1, 2},
       first,
       {-1, 0, 1}},
      {"first rule: an inactive one is skipped",
       {Column("Day", true, soNone, false), Column("Region"), Column("Month", true)},
       1,
       2,
       {0},
       first,
       {-1, 0, -1}},
  };
  for (const TCase& c : cases) {
    const TSparkRequest r = SparkRequestLines({}, c.Columns, {}, c.Rules);
    // ChartField counts in the reply and ChartColumn in the given list. They differ when an
    // inactive column stands before the chart: with Day inactive, Month is field 1 but column 2.
    EXPECT_EQ(r.ChartField, c.ChartField) << c.Name;
    EXPECT_EQ(r.ChartColumn, c.ChartColumn) << c.Name;
    EXPECT_EQ(r.DataFields, c.DataFields) << c.Name;
    // An empty list means that the case makes no claim about these indexes.
    if (!c.DataIndexes.empty()) {
      EXPECT_EQ(r.DataIndexes, c.DataIndexes) << c.Name;
    }
  }
}

TEST(ClientSparkLines, ChartSortLineByRule) {
  const std::vector<TSparkColumnLine> columns{Column("Month", true, soAsc), Column("Region", false, soDesc)};
  const TSparkRequest studio = SparkRequestLines({}, columns, {});
  // Counted from the end, because the head lines come before the dimensions.
  EXPECT_THAT(std::vector<std::string>(studio.Lines.end() - 3, studio.Lines.end()),
              ElementsAre("DIMENSION=[Month].[Month].[]", "DIMENSION=[Region].[Region].[]", "SORT=[Region].[Desc]"));
  // With the rules set the chart column sends its sort line as well, so one more line is compared.
  const TSparkRequest presenter = SparkRequestLines({}, columns, {}, {true, true});
  EXPECT_THAT(std::vector<std::string>(presenter.Lines.end() - 4, presenter.Lines.end()),
              ElementsAre("DIMENSION=[Month].[Month].[]", "SORT=[Month].[Asc]", "DIMENSION=[Region].[Region].[]",
                          "SORT=[Region].[Desc]"));
}

TEST(ClientSparkLines, SettingsFileIsGolden) {
  TIniStore store;
  TSparkColumnSettings region;
  region.Field = "Region";
  region.FieldCaption = "Area";
  region.Index = 0;
  region.Group = 0;
  region.SortOrder = soDesc;
  region.Sort = 1;
  region.Width = 120;
  TSparkColumnSettings month;
  month.Chart = true;
  month.Field = month.FieldCaption = "Month";
  month.Index = 1;
  month.Visible = false;
  month.Width = 240;
  SaveSparkColumn(store, SparkColumnSection("SparkView1", "Sales", "A1"), region);
  SaveSparkColumn(store, SparkColumnSection("SparkView1", "Sales", "B2"), month);
  SaveSparkValue(store, SparkValueSection("SparkView1", "Sales", "C3"), {"Amount", "Sum of amount"});
  // The whole text is compared, so the order and spelling of the keys count too. Files already
  // stored depend on the names; Group and Sort are written as -1 when not set.
  EXPECT_EQ(store.Text(),
            "[Spark_SparkView1_Sales_Column_A1]\nActive=1\nChart=0\nField=Region\nFieldCaption=Area\nIndex=0\n"
            "Group=0\nSort=1\nSortOrder=Descending\nVisible=1\nWidth=120\n"
            "[Spark_SparkView1_Sales_Column_B2]\nActive=1\nChart=1\nField=Month\nFieldCaption=Month\nIndex=1\n"
            "Group=-1\nSort=-1\nSortOrder=None\nVisible=0\nWidth=240\n"
            "[Spark_SparkView1_Sales_Value_C3]\nField=Amount\nFieldCaption=Sum of amount\n");
  TIniStore back;
  back.LoadText(store.Text());
  TSparkColumnSettings read;
  // The section is found in lower case too. The 2 is the number of columns, the bound for a stored
  // index.
  ASSERT_TRUE(LoadSparkColumn(back, "spark_sparkview1_sales_column_a1", 2, read));
  EXPECT_EQ(read.FieldCaption, "Area");
  EXPECT_EQ(read.SortOrder, soDesc);
  EXPECT_EQ(read.Width, 120);
  TSparkValueSettings value;
  ASSERT_TRUE(LoadSparkValue(back, SparkValueSection("SparkView1", "Sales", "C3"), value));
  EXPECT_EQ(value.FieldCaption, "Sum of amount");
}

TEST(ClientSparkLines, SettingsFileIsInput) {
  struct TCase {
    const char* Name;
    const char* Text;
    bool Found;
    int Index, Width;
    TSortOrder Sort;
    bool Visible;
  };
  // The column stands at index 1 of 3, 80 wide, ascending, visible.
  const TCase cases[] = {
      {"no section", "[Other]\nWidth=10\n", false, 1, 80, soAsc, true},
      {"values taken", "[S]\nIndex=2\nWidth=50\nSortOrder=descending\nVisible=0\n", true, 2, 50, soDesc, false},
      {"index out of range", "[S]\nIndex=3\n", true, 1, 80, soAsc, true},
      {"negative index", "[S]\nIndex=-1\n", true, 1, 80, soAsc, true},
      {"width zero", "[S]\nWidth=0\n", true, 1, 80, soAsc, true},
      {"width negative", "[S]\nWidth=-40\n", true, 1, 80, soAsc, true},
      {"width no number", "[S]\nWidth=wide\n", true, 1, 80, soAsc, true},
      {"unknown sort order", "[S]\nSortOrder=Sideways\n", true, 1, 80, soNone, true},
  };
  for (const TCase& c : cases) {
    TIniStore store;
    store.LoadText(c.Text);
    TSparkColumnSettings s;
    // The settings start as the column stands now; width 80 and visible come from the type's own
    // defaults. Loading overwrites them just where the file holds a usable value.
    s.Index = 1;
    s.SortOrder = soAsc;
    // The result tells whether the section exists, not whether its values were good. With three
    // columns the index may be 0 to 2, so 3 and -1 leave the 1 in place, and so do widths of zero
    // or less. An unknown sort order differs: it becomes none and does not keep the ascending
    // order.
    EXPECT_EQ(LoadSparkColumn(store, "S", 3, s), c.Found) << c.Name;
    EXPECT_EQ(s.Index, c.Index) << c.Name;
    EXPECT_EQ(s.Width, c.Width) << c.Name;
    EXPECT_EQ(s.SortOrder, c.Sort) << c.Name;
    EXPECT_EQ(s.Visible, c.Visible) << c.Name;
  }
}

TEST(ClientSparkLines, ReloadOrder) {
  struct TCase {
    const char* Name;
    int Count;
    // Pairs of a column and the index it is to have.
    std::vector<std::pair<int, int>> Moves;
    std::vector<int> Order;
  };
  const TCase cases[] = {
      {"nothing remembered", 3, {}, {0, 1, 2}},
      {"reversed", 3, {{0, 2}, {1, 1}, {2, 0}}, {2, 1, 0}},
      // Ascending by index: column 2 goes to 0 first, then column 0 to 1.
      {"ascending order of indexes", 4, {{0, 1}, {2, 0}}, {2, 0, 1, 3}},
      {"equal indexes in the order given", 3, {{2, 0}, {1, 0}}, {1, 2, 0}},
      {"unknown column ignored", 2, {{5, 0}}, {0, 1}},
  };
  // Moves are applied one after another by rising index, because each shifts the columns behind
  // it. For {0, 1} and {2, 0}, column 2 goes first and gives 2, 0, 1, 3, where column 0 is already
  // in place; in the order given the result would be 2, 1, 0, 3. With equal indexes the later move
  // ends in front: 2, 0, 1 becomes 1, 2, 0.
  for (const TCase& c : cases) EXPECT_EQ(SettingsOrder(c.Count, c.Moves), c.Order) << c.Name;
}

}  // namespace
}  // namespace zelq::client
