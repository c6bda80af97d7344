/*
 * Holds the request lines a vertical table sends to exact text, and follows its row layouts
 * through a TIniStore. Row and Head build plain inputs, on which each case changes what it is
 * about; TableViewRequest turns them into lines and reports which field each row reads.
 * TableViewWriteRequest is checked for writing one value back. A layout is saved under the section
 * name from VerticalRowSection and loaded again, and VerticalLayoutOrder turns saved indexes into
 * a sequence of rows.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "zelq/client/TableLines.h"
#include "zelq/client/VerticalTableLines.h"

namespace zelq::client {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Format, sort, division, date and group settings keep their defaults. The cases count on that:
// such a row ends in [Default] on a SUM line and in [] on a DIMENSION line.
TTableColumnLine Row(TFieldKind iKind, std::string iField, std::string iCaption, bool iActive = true) {
  TTableColumnLine r;
  r.Active = iActive;
  r.Binding.Kind = iKind;
  r.Binding.Field = std::move(iField);
  r.Binding.Caption = std::move(iCaption);
  return r;
}

// The switches keep their defaults, which the expected head shows as NULLS=True,
// GROUPSTOFILTERS=False and THREADS=True. An empty subtable gives no SUBTABLE line.
TRecordsHead Head(std::string iTable, std::string iSubtable = {}) {
  TRecordsHead h;
  h.Table = std::move(iTable);
  h.Subtable = std::move(iSubtable);
  h.MaxRecords = 500000;
  return h;
}

// The vertical table sends the table view's request: a row is what a column is.
TEST(ClientVerticalTableLines, RequestAndFieldsOfRows) {
  struct TCase {
    const char* Name;
    TRecordsHead Head;
    std::vector<TTableColumnLine> Rows;
    std::vector<std::string> Lines;
    // One entry per row: the position of its field among the fields sent, or -1 for a row that
    // sends none. SORT lines do not count, so the row after a sorted one still gets 1.
    std::vector<int> Fields;
  };
  TTableColumnLine region = Row(fkDimension, "Region", "Region");
  region.Binding.Format = "Caption1";
  TTableColumnLine sorted = Row(fkDouble, "Amount", "Sales");
  sorted.Binding.Sort = soDesc;
  TTableColumnLine uncaptioned = Row(fkString, "Note", "");
  uncaptioned.Binding.Sort = soAsc;
  TTableColumnLine calc = Row(fkCalcDouble, "Calculated", "Margin");
  calc.Binding.Division = dvThousand;
  TTableColumnLine grouped = Row(fkDouble, "Amount", "Last year");
  grouped.Binding.DateCalc = dcYear;
  grouped.Binding.DateOffset = -1;
  grouped.Binding.GroupCount = 1;
  // The group text brings its own leading comma, as it is appended straight after the [-1].[Year]
  // part.
  grouped.Binding.GroupTexts = {",[Product].[Apples]"};
  TRecordsHead flags = Head("Sales", "Plan");
  flags.MaxRecords = 0;
  flags.Nulls = false;
  flags.GroupsToFilters = true;
  flags.Threads = false;
  const std::vector<std::string> head{"CONSOLIDATE RECORDS", "TABLE=[Sales]",         "MAXRECORDS=500000",
                                      "NULLS=True",          "GROUPSTOFILTERS=False", "THREADS=True"};
  auto with = [&](std::vector<std::string> iMore) {
    std::vector<std::string> l = head;
    l.insert(l.end(), iMore.begin(), iMore.end());
    return l;
  };
  const TCase cases[] = {
      {"no rows: the head alone", Head("Sales"), {}, head, {}},
      {"dimension row with its item form",
       Head("Sales"),
       {region, Row(fkDouble, "Amount", "Amount")},
       with({"DIMENSION=[Region].[Region].[Caption1]", "SUM=[Amount].[Amount].[Default]"}),
       {0, 1}},
      {"an inactive dimension row sends nothing and reads no field",
       Head("Sales"),
       {Row(fkDimension, "Region", "Region", false), Row(fkDimension, "Product", "Product"),
        Row(fkDouble, "Amount", "Amount")},
       with({"DIMENSION=[Product].[Product].[]", "SUM=[Amount].[Amount].[Default]"}),
       {-1, 0, 1}},
      {"sort lines follow their rows, the field standing for an empty caption",
       Head("Sales"),
       {sorted, uncaptioned},
       with({"SUM=[Amount].[Sales].[Default]", "SORT=[Sales].[Desc]", "SUM=[Note].[].[Default]", "SORT=[Note].[Asc]"}),
       {0, 1}},
      {"calculated and grouped rows",
       Head("Sales"),
       {calc, grouped},
       with({"CALCDOUBLE=[Calculated].[Margin].[1000]",
             "GROUPSUM=[Amount].[Last year].[Default],[-1].[Year],[Product].[Apples]"}),
       {0, 1}},
      {"subtable and switches",
       flags,
       {Row(fkString, "Note", "Note")},
       {"CONSOLIDATE RECORDS", "TABLE=[Sales]", "SUBTABLE=[Plan]", "MAXRECORDS=0", "NULLS=False",
        "GROUPSTOFILTERS=True", "THREADS=False", "SUM=[Note].[Note].[Default]"},
       {0}},
  };
  for (const TCase& c : cases) {
    // The 99 must be gone afterwards: the call replaces the vector's content, even when there are
    // no rows.
    std::vector<int> fields{99};
    EXPECT_THAT(TableViewRequest(c.Head, c.Rows, fields), ElementsAreArray(c.Lines)) << c.Name;
    EXPECT_THAT(fields, ElementsAreArray(c.Fields)) << c.Name;
  }
}

TEST(ClientVerticalTableLines, WriteBack) {
  TCellWrite w;
  w.Table = "Sales";
  w.Field = "Amount";
  w.Value = "1500";
  EXPECT_THAT(TableViewWriteRequest(w), ElementsAre("SET RECORD", "TABLE=[Sales]", "VALUE=[Amount].[1500]"))
      << "no focused record: no item lines";
  // Table, field and value stay from above. The new lines come in a fixed order: subtable,
  // filters, items, groups, date offset. Of an item such as "North=Northern region" the part
  // before the equals sign is sent; "Apples" has none and goes whole.
  w.Subtable = "Plan";
  w.FilterLines = {"ITEM=[Year].[2026]"};
  w.Items = {{"Region", "North=Northern region"}, {"Product", "Apples"}};
  w.GroupLines = {"ITEM=[Channel].[Shop]"};
  w.DateOffset = -1;
  EXPECT_THAT(
      TableViewWriteRequest(w),
      ElementsAre("SET RECORD", "TABLE=[Sales]", "VALUE=[Amount].[1500]", "SUBTABLE=[Plan]", "ITEM=[Year].[2026]",
                  "ITEM=[Region].[North]", "ITEM=[Product].[Apples]", "ITEM=[Channel].[Shop]", "DATEOFFSET=-1"));
}

TEST(ClientVerticalTableLines, LayoutFileInOrderWrittenAndReadBack) {
  TIniStore store;
  const std::string section = VerticalRowSection("VerticalTable1", "Sales", "0123ABCD");
  EXPECT_EQ(section, "VerticalTable_VerticalTable1_Sales_Row_0123ABCD");
  TVerticalRowLayout saved;
  saved.Active = false;
  saved.Index = 2;
  saved.Field = "Amount";
  saved.FieldCaption = "Sales";
  saved.Height = 40;
  saved.Visible = false;
  SaveVerticalRowLayout(store, section, saved);
  EXPECT_EQ(store.Text(),
            "[VerticalTable_VerticalTable1_Sales_Row_0123ABCD]\nActive=0\nIndex=2\nField=Amount\n"
            "FieldCaption=Sales\nHeight=40\nVisible=0\n");
  TVerticalRowLayout read;
  read.Height = 18;
  ASSERT_TRUE(LoadVerticalRowLayout(store, section, read));
  EXPECT_FALSE(read.Active);
  EXPECT_EQ(read.Index, 2);
  EXPECT_EQ(read.FieldCaption, "Sales");
  EXPECT_EQ(read.Height, 40);
  EXPECT_FALSE(read.Visible);

  // A missing section returns false and leaves the caller's layout as it was.
  TVerticalRowLayout missing;
  missing.Field = "Kept";
  EXPECT_FALSE(LoadVerticalRowLayout(store, "VerticalTable_Other_Sales_Row_", missing));
  EXPECT_EQ(missing.Field, "Kept");

  TIniStore broken;
  // The section exists, so loading returns true although neither its height nor its index can be
  // used; each value is judged on its own.
  broken.LoadText("[S]\nHeight=-3\nIndex=x\nActive=maybe\n");
  TVerticalRowLayout current;
  current.Height = 25;
  current.Index = 4;
  ASSERT_TRUE(LoadVerticalRowLayout(broken, "S", current));
  EXPECT_EQ(current.Height, 25) << "a height of 0 or less is not applied";
  EXPECT_EQ(current.Index, 4) << "an index that is no number keeps the current one";
}

TEST(ClientVerticalTableLines, LayoutOrder) {
  struct TCase {
    // Indexes[i] is the saved place of row i, and the result lists row numbers by place. For {3,
    // 0, 1}, row 1 has place 0, row 2 place 1 and row 0 place 3, giving {1, 2, 0}; the gap at 2
    // adds nothing. Rows with ignored indexes are left out, so the result can be shorter than the
    // input.
    std::vector<int> Indexes;
    int Count;
    std::vector<std::size_t> Order;
  };
  const TCase cases[] = {
      {{3, 0, 1}, 4, {1, 2, 0}},
      {{1, 1, 0}, 3, {2, 0, 1}},   // equal indexes keep their order
      {{2, -1, 7, 0}, 3, {3, 0}},  // out of range: ignored
      {{}, 0, {}},
  };
  for (const TCase& c : cases) EXPECT_THAT(VerticalLayoutOrder(c.Indexes, c.Count), ElementsAreArray(c.Order));
}

}  // namespace
}  // namespace zelq::client
