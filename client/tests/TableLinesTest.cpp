// The table view's request lines: the head, the column lines with their sort lines and the
// fields they take, the cell write, and typed numbers.
#include <gtest/gtest.h>

#include "zelq/client/TableLines.h"

using namespace zelq::client;

namespace {

// Sets just the members that most cases share and leaves the rest of the binding at its defaults;
// a case then changes what it wants to test, such as Sort or Calc.
TTableColumnLine Column(TFieldKind iKind, const std::string& iField, const std::string& iCaption, bool iActive = true) {
  TTableColumnLine c;
  c.Active = iActive;
  c.Binding.Kind = iKind;
  c.Binding.Field = iField;
  c.Binding.Caption = iCaption;
  return c;
}

}  // namespace

struct TRequestCase {
  const char* Name;
  TRecordsHead Head;
  std::vector<TTableColumnLine> Columns;
  TLines Lines;
  // One entry per column in column order: the index of the reply field the column takes, or -1 if
  // it takes none.
  std::vector<int> Fields;
};

class TableViewRequestTest : public testing::TestWithParam<TRequestCase> {};

// Lines and field indexes come from the same call and are checked together, because a column line
// added or dropped without its index would shift the values of the columns behind it.
TEST_P(TableViewRequestTest, LinesAndFields) {
  std::vector<int> fields;
  EXPECT_EQ(TableViewRequest(GetParam().Head, GetParam().Columns, fields), GetParam().Lines);
  EXPECT_EQ(fields, GetParam().Fields);
}

// The limit is written even when it is 0: the case with Head("Plan", 0) expects MAXRECORDS=0. An
// empty subtable, however, gives no SUBTABLE line.
static TRecordsHead Head(const std::string& iSubtable = {}, int iMax = 500000) {
  TRecordsHead h;
  h.Table = "Sales";
  h.Subtable = iSubtable;
  h.MaxRecords = iMax;
  return h;
}

static std::vector<TRequestCase> RequestCases() {
  std::vector<TRequestCase> cases;
  {
    auto amount = Column(fkDouble, "Amount", "Amount");
    // The SORT line follows the line of its own column and takes no reply field, so the two
    // columns still get 0 and 1.
    amount.Binding.Sort = soDesc;
    cases.push_back(
        {"Example",
         Head(),
         {Column(fkDimension, "Region", "Region"), amount},
         {"CONSOLIDATE RECORDS", "TABLE=[Sales]", "MAXRECORDS=500000", "NULLS=True", "GROUPSTOFILTERS=False",
          "THREADS=True", "DIMENSION=[Region].[Region].[]", "SUM=[Amount].[Amount].[Default]", "SORT=[Amount].[Desc]"},
         {0, 1}});
  }
  {
    // An inactive dimension takes no field; the next active column takes the next one.
    auto count = Column(fkDouble, "Amount", "Count");
    // The calculation replaces the word SUM, and the division fills the third bracket, where a
    // column without one has Default.
    count.Binding.Calc = fcCountItems;
    count.Binding.Division = dvThousand;
    cases.push_back({"InactiveColumn",
                     Head("Plan", 0),
                     {Column(fkDimension, "Region", "Region", false), Column(fkDimension, "Product", "Product"), count},
                     {"CONSOLIDATE RECORDS", "TABLE=[Sales]", "SUBTABLE=[Plan]", "MAXRECORDS=0", "NULLS=True",
                      "GROUPSTOFILTERS=False", "THREADS=True", "DIMENSION=[Product].[Product].[]",
                      "COUNTITEMS=[Amount].[Count].[1000]"},
                     {-1, 0, 1}});
  }
  {
    // A caption-less sort sorts by its field; a date offset alone makes the grouped word.
    auto sorted = Column(fkString, "Note", "");
    sorted.Binding.Sort = soAsc;
    sorted.Binding.Calc = fcMax;
    auto offset = Column(fkDouble, "Amount", "Last Year");
    // Nothing but the offset is set, yet the line becomes GROUPSUM with [2].[None] behind it: the
    // offset first, then the date calculation, which is None here.
    offset.Binding.DateOffset = 2;
    auto grouped = Column(fkDouble, "Amount", "North");
    grouped.Binding.GroupCount = 1;
    // The group text brings its own leading comma and is appended as it stands, after the offset
    // and the date calculation: [0].[YearToDate],[Region].[North].
    grouped.Binding.GroupTexts = {",[Region].[North]"};
    grouped.Binding.DateCalc = dcYearToDate;
    auto dimension = Column(fkDimension, "Region", "Region");
    // A dimension's format goes into the third bracket, which stays empty in the cases that set
    // none.
    dimension.Binding.Format = "Caption1";
    cases.push_back(
        {"KindsAndGroups",
         Head(),
         {dimension, sorted, offset, grouped, Column(fkCalcDouble, "Calculated", "Share"),
          Column(fkCalcString, "Calculated", "Label")},
         {"CONSOLIDATE RECORDS", "TABLE=[Sales]", "MAXRECORDS=500000", "NULLS=True", "GROUPSTOFILTERS=False",
          "THREADS=True", "DIMENSION=[Region].[Region].[Caption1]", "MAX=[Note].[].[Default]", "SORT=[Note].[Asc]",
          "GROUPSUM=[Amount].[Last Year].[Default],[2].[None]",
          "GROUPSUM=[Amount].[North].[Default],[0].[YearToDate],[Region].[North]",
          "CALCDOUBLE=[Calculated].[Share].[Default]", "CALCSTRING=[Calculated].[Label].[Default]"},
         {0, 1, 2, 3, 4, 5}});
  }
  // With no columns the head alone is still a complete list of lines, and the index list is empty.
  cases.push_back({"NoColumns",
                   Head(),
                   {},
                   {"CONSOLIDATE RECORDS", "TABLE=[Sales]", "MAXRECORDS=500000", "NULLS=True", "GROUPSTOFILTERS=False",
                    "THREADS=True"},
                   {}});
  return cases;
}

// GoogleTest puts this name into the test's full name, so each case's Name must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TableViewRequestTest, testing::ValuesIn(RequestCases()),
                         [](const testing::TestParamInfo<TRequestCase>& i) { return std::string(i.param.Name); });

TEST(TableViewWriteRequest, CarriesFiltersItemsGroupsAndOffset) {
  TCellWrite w;
  w.Table = "Sales";
  w.Field = "Amount";
  w.Value = "1500";
  // The optional parts are still at their defaults and leave no trace: neither an empty SUBTABLE
  // nor a DATEOFFSET=0 is written.
  EXPECT_EQ(TableViewWriteRequest(w), (TLines{"SET RECORD", "TABLE=[Sales]", "VALUE=[Amount].[1500]"}));
  w.Subtable = "Plan";
  w.FilterLines = {"ITEM=[Year].[2026]"};
  // An item may carry its caption behind "=". The request sends the part before it, so
  // "North=Northern Region" becomes North, while Tea has no "=" and goes whole.
  w.Items = {{"Region", "North=Northern Region"}, {"Product", "Tea"}};
  w.GroupLines = {"ITEM=[Month].[Jan]"};
  w.DateOffset = -1;
  // The order is fixed: subtable, filter lines, items, group lines, and the offset last. Setting
  // the members in another order does not change it.
  EXPECT_EQ(TableViewWriteRequest(w),
            (TLines{"SET RECORD", "TABLE=[Sales]", "VALUE=[Amount].[1500]", "SUBTABLE=[Plan]", "ITEM=[Year].[2026]",
                    "ITEM=[Region].[North]", "ITEM=[Product].[Tea]", "ITEM=[Month].[Jan]", "DATEOFFSET=-1"}));
}

TEST(TypedNumber, ReadsCommaAsPointAndEmptyAsZero) {
  // Blanks around the number are dropped and the result is written anew as a number, so 1e3 comes
  // back as 1000. Text of blanks alone counts as empty and gives 0.
  const std::vector<std::pair<std::string, std::string>> good{
      {"1500", "1500"}, {"12,5", "12.5"}, {" 3.25 ", "3.25"}, {"", "0"}, {"   ", "0"}, {"-7", "-7"}, {"1e3", "1000"}};
  for (const auto& [text, value] : good) {
    std::string out;
    EXPECT_TRUE(TypedNumber(text, out)) << text;
    EXPECT_EQ(out, value) << text;
  }
  // "nan" and "inf" are refused although C's number parsing accepts them, and "1,2,3" because a
  // number has one decimal mark at most.
  for (const char* text : {"abc", "12a", "1,2,3", "nan", "inf", "--1"}) {
    // The preset text proves that a refused input leaves the output alone, so a caller keeps its
    // former value.
    std::string out = "unchanged";
    EXPECT_FALSE(TypedNumber(text, out)) << text;
    EXPECT_EQ(out, "unchanged") << text;
  }
}
