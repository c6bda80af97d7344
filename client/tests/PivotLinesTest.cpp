// The pivot grid's request lines for every kind of field, its area words and the order in
// which saved area indexes are given back.
#include <gtest/gtest.h>

#include "zelq/client/PivotLines.h"

using namespace zelq::client;

namespace {

TBinding Field(TFieldKind iKind, const std::string& iField, const std::string& iCaption, TFieldCalc iCalc = fcSum) {
  TBinding b;
  b.Kind = iKind;
  b.Field = iField;
  b.Caption = iCaption;
  b.Calc = iCalc;
  return b;
}

TRecordsHead Head(const std::string& iSubtable = {}) {
  TRecordsHead h;
  h.Table = "Sales";
  h.Subtable = iSubtable;
  h.MaxRecords = 500000;
  return h;
}

}  // namespace

TEST(PivotLines, EveryKindInFieldOrderWithoutSort) {
  TBinding region = Field(fkDimension, "Region", "Region");
  region.Format = "Name";
  region.Sort = soDesc;  // the grid sorts: no SORT line
  TBinding grouped = Field(fkDouble, "Amount", "Amount 2026", fcMax);
  grouped.DateCalc = dcYearToDate;
  grouped.DateOffset = -1;
  grouped.Division = dvThousand;
  grouped.GroupCount = 1;
  grouped.GroupTexts = {",[Month].[Jan]"};
  TBinding text = Field(fkString, "Note", "Note", fcCount);
  text.DateOffset = 3;  // a text field never takes the grouped form
  text.GroupCount = 1;
  text.GroupTexts = {",[Month].[Jan]"};
  TRecordsHead head = Head("Plan");
  head.Nulls = false;
  head.GroupsToFilters = true;
  head.Threads = false;
  const TLines expected{"CONSOLIDATE RECORDS",
                        "TABLE=[Sales]",
                        "SUBTABLE=[Plan]",
                        "MAXRECORDS=500000",
                        "NULLS=False",
                        "GROUPSTOFILTERS=True",
                        "THREADS=False",
                        "DIMENSION=[Region].[Region].[Name]",
                        "SUM=[Amount].[Amount].[Default]",
                        "COUNTITEMS=[Customer].[Customers].[Default]",
                        "GROUPMAX=[Amount].[Amount 2026].[1000],[-1].[YearToDate],[Month].[Jan]",
                        "MAX=[Note].[Note].[Default]",
                        "CALCDOUBLE=[Margin].[Margin].[Default]",
                        "CALCSTRING=[Label].[Label].[Default]"};
  EXPECT_EQ(PivotRequest(head, {region, Field(fkDouble, "Amount", "Amount"),
                                Field(fkDouble, "Customer", "Customers", fcCountItems), grouped, text,
                                Field(fkCalcDouble, "Margin", "Margin"), Field(fkCalcString, "Label", "Label")}),
            expected);
  // Without a subtable its line is left out; a pivot without fields is the head alone.
  EXPECT_EQ(PivotRequest(Head(), {}), (TLines{"CONSOLIDATE RECORDS", "TABLE=[Sales]", "MAXRECORDS=500000", "NULLS=True",
                                              "GROUPSTOFILTERS=False", "THREADS=True"}));
}

TEST(PivotLines, AreaTexts) {
  const std::pair<const char*, TPivotFieldArea> read[] = {{" data ", faData}, {"COLUMN", faColumn},
                                                          {"Row", faRow},     {"rows", faFilter},
                                                          {"", faFilter},     {"Filter", faFilter}};
  for (const auto& [text, area] : read) EXPECT_EQ(TextToPivotArea(text), area) << text;
  for (const TPivotFieldArea a : {faColumn, faRow, faFilter, faData}) EXPECT_EQ(TextToPivotArea(PivotAreaToText(a)), a);
  EXPECT_EQ(PivotAreaToText(faFilter), "Filter");
  EXPECT_EQ(PivotAreaToText(TPivotFieldArea(9)), "Filter");
  EXPECT_EQ(PivotFieldSection("Pivot1", "Sales", "{A}"), "Pivot_Pivot1_Sales_Field_{A}");
}

TEST(PivotLines, AreaIndexOrder) {
  // Saved 3, 0, 1: the fields are set in the order of their indexes 0, 1, 3.
  EXPECT_EQ(AreaIndexOrder({3, 0, 1}), (std::vector<std::size_t>{1, 2, 0}));
  // Five digits: 10 after 9; equal indexes keep their order; a negative one comes first.
  EXPECT_EQ(AreaIndexOrder({10, 9, 2, 2, -1}), (std::vector<std::size_t>{4, 2, 3, 1, 0}));
  EXPECT_TRUE(AreaIndexOrder({}).empty());
}
