/*
 * Checks the command lines that data components send and the number texts they show. Bindings
 * become column and sort lines, and head structures become the opening lines of a command. User
 * input is checked before it goes into a write command, and FormatFloat turns values into display
 * text. Line order and spelling are compared exactly, since the lines are the command itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "zelq/client/DataLines.h"

namespace zelq::client {
namespace {

using ::testing::ElementsAre;

// Sets four members and leaves the rest at their defaults, so a test shows just what matters to
// it: no division, no offset, no groups and no sorting unless set afterwards.
TBinding Make(TFieldKind iKind, std::string iField, std::string iCaption, std::string iFormat = {}) {
  TBinding b;
  b.Kind = iKind;
  b.Field = std::move(iField);
  b.Caption = std::move(iCaption);
  b.Format = std::move(iFormat);
  return b;
}
TBinding Number(std::string iField, std::string iCaption) { return Make(fkDouble, iField, iCaption); }

TEST(ClientDataLines, BindingLinesByKind) {
  struct TCase {
    const char* Name;
    TBinding Binding;
    const char* Line;
    const char* Sort;
  };
  TBinding dimension = Make(fkDimension, "Region", "Region", "Caption1");
  TBinding grouped = Number("Amount", "Amount");
  grouped.Division = dvThousand;
  // An offset, a date calculation or group texts switch the line from SUM to GROUPSUM, which
  // carries the extra pair [-1].[Year].
  grouped.DateOffset = -1;
  grouped.DateCalc = dcYear;
  grouped.GroupCount = 1;
  // Group texts bring their own leading comma and are appended as they are, which is why an empty
  // one leaves no trace.
  grouped.GroupTexts = {",[Region].[North]"};
  TBinding offsetOnly = Number("Amount", "Amount");
  // The offset is enough to make a group line, even with GroupCount at its default.
  offsetOnly.DateOffset = -1;
  TBinding twoGroups = Number("Amount", "A");
  twoGroups.GroupCount = 3;  // the third names a missing filter: it adds nothing
  twoGroups.GroupTexts = {",[Region].[Areas].[Europe]", ",[Product].[Apples]", ""};
  // The calculation chooses the word after GROUP. Offset and date calculation are unset here but
  // still written, as [0].[None], so that the groups keep their place in the line.
  twoGroups.Calc = fcMax;
  TBinding text = Make(fkString, "Channel", "Channel");
  text.Calc = fcCount;
  TBinding calc = Make(fkCalcDouble, "Calculated", "Margin");
  calc.Division = dvMillion;
  TBinding calcText = Make(fkCalcString, "Calculated", "Note");
  TBinding sorted = Number("Amount", "");
  sorted.Sort = soDesc;
  // With a caption the sort line names the caption, Total; the binding above has none and is
  // sorted by its field, Amount.
  TBinding sortedCaption = Number("Amount", "Total");
  sortedCaption.Sort = soAsc;
  const TCase cases[] = {
      {"dimension", dimension, "DIMENSION=[Region].[Region].[Caption1]", ""},
      {"sum", Number("Amount", "Amount"), "SUM=[Amount].[Amount].[Default]", ""},
      {"grouped", grouped, "GROUPSUM=[Amount].[Amount].[1000],[-1].[Year],[Region].[North]", ""},
      {"offset alone groups", offsetOnly, "GROUPSUM=[Amount].[Amount].[Default],[-1].[None]", ""},
      {"two groups", twoGroups,
       "GROUPMAX=[Amount].[A].[Default],[0].[None],[Region].[Areas].[Europe],[Product].[Apples]", ""},
      {"text", text, "COUNT=[Channel].[Channel].[Default]", ""},
      {"calculated", calc, "CALCDOUBLE=[Calculated].[Margin].[1000000]", ""},
      {"calculated text", calcText, "CALCSTRING=[Calculated].[Note].[Default]", ""},
      {"none", TBinding{}, "", ""},
      {"sort by field", sorted, "SUM=[Amount].[].[Default]", "SORT=[Amount].[Desc]"},
      {"sort by caption", sortedCaption, "SUM=[Amount].[Total].[Default]", "SORT=[Total].[Asc]"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(BindingLine(c.Binding), c.Line) << c.Name;
    EXPECT_EQ(SortLine(c.Binding), c.Sort) << c.Name;
  }
}

TEST(ClientDataLines, TheExamplesHeads) {
  // Untouched members show the defaults: 10000 records at most and Nulls True. The tree head
  // further down starts with Nulls False.
  TRecordsHead table;
  table.Table = "Sales";
  EXPECT_THAT(ConsolidateRecordsHead(table), ElementsAre("CONSOLIDATE RECORDS", "TABLE=[Sales]", "MAXRECORDS=10000",
                                                         "NULLS=True", "GROUPSTOFILTERS=False", "THREADS=True"));
  table.Subtable = "North";
  // Zero is written as MAXRECORDS=0, not left out, while an empty Subtable gives no line at all.
  table.MaxRecords = 0;
  table.Nulls = false;
  EXPECT_THAT(ConsolidateRecordsHead(table),
              ElementsAre("CONSOLIDATE RECORDS", "TABLE=[Sales]", "SUBTABLE=[North]", "MAXRECORDS=0", "NULLS=False",
                          "GROUPSTOFILTERS=False", "THREADS=True"));
  TTreeHead tree;
  tree.Table = "Sales";
  tree.Dimension = "Region";
  tree.Tree = "Areas";
  EXPECT_THAT(ConsolidateTreeHead(tree),
              ElementsAre("CONSOLIDATE TREE", "TABLE=[Sales]", "TREE=[Region].[Areas]", "LEVEL=0", "NULLS=False",
                          "INVISIBLES=False", "SUMSONLY=False", "GROUPSTOFILTERS=False", "THREADS=True"));
  // The two subtree lines go between TREE and LEVEL, which moves LEVEL from index 3 to 5. Without
  // a subtree neither line appears.
  tree.Subtree = "Top";
  tree.SubtreeExpand = true;
  tree.Level = 2;
  const TLines l = ConsolidateTreeHead(tree);
  EXPECT_EQ(l[3], "SUBTREE=[Top]");
  EXPECT_EQ(l[4], "SUBTREEEXPAND=True");
  EXPECT_EQ(l[5], "LEVEL=2");
}

TEST(ClientDataLines, TreeReferenceProblems) {
  EXPECT_EQ(TreeReferenceProblem(" ", "Region=Areas"), "No table.");
  // The reference has the form dimension=tree. A side that is empty or blank counts as missing,
  // and the texts tell the two sides apart.
  EXPECT_EQ(TreeReferenceProblem("Sales", "=Areas"), "No dimension.");
  EXPECT_EQ(TreeReferenceProblem("Sales", "Region"), "No tree.");
  EXPECT_EQ(TreeReferenceProblem("Sales", "Region= "), "No tree.");
  // A second equals sign is no problem here; an empty text means that the reference can be used.
  EXPECT_EQ(TreeReferenceProblem("Sales", "Region=Areas=x"), "");
}

TEST(ClientDataLines, Words) {
  EXPECT_EQ(FieldCalcToText(fcCountItems), "COUNTITEMS");
  EXPECT_EQ(FieldCalcToText(fcMin, true), "GROUPMIN");
  // Commands use the short words Asc and Desc, read trimmed and in any case. The long word
  // Descending is not accepted here.
  EXPECT_EQ(CommandTextToSortOrder("  desc "), soDesc);
  EXPECT_EQ(CommandTextToSortOrder("Descending"), soNone);
  EXPECT_EQ(DateCalcToText(TDateCalc(17)), "None");
  EXPECT_EQ(DivisionToText(dvBillion), "1000000000");
  EXPECT_EQ(TextToDivision("10000"), dvTenThousand);
  EXPECT_EQ(TextToDivision(" 1000"), dvDefault);
  EXPECT_DOUBLE_EQ(ApplyDivision(dvThousand, 2500), 2.5);
  EXPECT_EQ(NameIndex(FieldKindNames(), "fkCalcString", -1), 5);
  EXPECT_EQ(NameIndex(FieldKindNames(), "fkcalcstring", -1), -1);
  // The create variant shares its key with plain editing; whether something is created is asked
  // separately, through SumEditingCreates.
  EXPECT_EQ(SumEditingKey(seDistributionCreate), "DISTRIBUTION");
  EXPECT_TRUE(SumEditingCreates(seValueCreate));
  EXPECT_EQ(SumEditingKey(seNone), "");
}

TEST(ClientDataLines, InputValues) {
  struct TCase {
    bool Double;
    const char* In;
    bool Ok;
    const char* Out;
  } cases[] = {
      {true, "1,5", true, "1.5"},
      {true, "abc", false, "abc"},
      {true, " 2e3 ", true, " 2e3 "},
      {true, "1\r\n2", true, "12"},
      {true, "", false, ""},
      {true, "1.5.2", false, "1.5.2"},
      {false, "North\r\nSouth\tEast\nWest\r", true, "NorthSouthEastWest"},
      {false, "", true, ""},
  };
  for (const TCase& c : cases) {
    // CheckInputValue rewrites its argument in place, so each case needs its own string, and the
    // text is compared after failures too.
    std::string v = c.In;
    // Line breaks and tabs are removed, so 1, a line break and 2 become 12. For numbers a decimal
    // comma becomes a point, while blanks around 2e3 stay. An empty entry is fine as text but not
    // as a number.
    EXPECT_EQ(CheckInputValue(c.Double, v), c.Ok) << c.In;
    EXPECT_EQ(v, c.Out) << c.In;
  }
  EXPECT_DOUBLE_EQ(InputNumber("1.5"), 1.5);
  // Text that is no number gives 0, so a caller who must tell it from a real 0 has to check the
  // input first.
  EXPECT_DOUBLE_EQ(InputNumber("x"), 0);
}

TEST(ClientDataLines, WriteLines) {
  // A blank subtable counts as none and gives no SUBTABLE line; a real one goes last.
  EXPECT_THAT(SetRecordHead("Sales", "Quantity", "1.5", " "),
              ElementsAre("SET RECORD", "TABLE=[Sales]", "VALUE=[Quantity].[1.5]"));
  EXPECT_THAT(SetRecordHead("Sales", "Quantity", "1.5", "North"),
              ElementsAre("SET RECORD", "TABLE=[Sales]", "VALUE=[Quantity].[1.5]", "SUBTABLE=[North]"));
  // The kind of editing sets two things: the key of the value line (VALUE or TARGET) and the
  // CREATE line, True for the create kinds.
  EXPECT_THAT(SetTreeRecordsHead("Sales", seValueCreate, "Quantity", "7", ""),
              ElementsAre("SET TREE RECORDS", "TABLE=[Sales]", "VALUE=[Quantity].[7]", "CREATE=True"));
  EXPECT_THAT(
      SetTreeRecordsHead("Sales", seTarget, "Quantity", "7", "S"),
      ElementsAre("SET TREE RECORDS", "TABLE=[Sales]", "TARGET=[Quantity].[7]", "CREATE=False", "SUBTABLE=[S]"));
  // Without a kind of editing there is no command, and the caller gets no lines at all.
  EXPECT_TRUE(SetTreeRecordsHead("Sales", seNone, "Quantity", "7", "").empty());
  EXPECT_EQ(ItemLine("Region", "North"), "ITEM=[Region].[North]");
  EXPECT_EQ(TreeItemLine("Region", "Areas", "Europe"), "ITEM=[Region].[Areas].[Europe]");
  // No offset gives an empty text and not DATEOFFSET=0.
  EXPECT_EQ(DateOffsetLine(0), "");
  EXPECT_EQ(DateOffsetLine(-2), "DATEOFFSET=-2");
}

TEST(ClientDataLines, NumberFormats) {
  struct TCase {
    const char* Pattern;
    double Value;
    const char* Text;
  } cases[] = {
      {"#,##0", 1234567.5, "1,234,568"},
      {"#,##0", -1234.4, "-1,234"},
      {"#,##0", -0.4, "0"},
      {"#,##0.00", 1.005e3, "1,005.00"},
      {"#,##0.0", 0.25, "0.3"},
      {"0.###", 2.5, "2.5"},
      {"#,##0 %", 12.34, "12 %"},
      {"0.00E+00", 12345, "1.23E+04"},
      {"#,##0;(#,##0);-", -5, "(5)"},
      {"#,##0;(#,##0);-", 0, "-"},
      {"'EUR' #,##0", 12, "EUR 12"},
      {"", 1.5, "1.5"},
      {"#", 0, "0"},
  };
  // Halves round away from zero: 0.25 gives 0.3, though rounding to even would give 0.2. A value
  // that rounds to zero loses its minus, so -0.4 is 0. The percent sign is plain text, with no
  // multiplying by 100. Sections stand for positive, negative and zero; the negative one brings
  // its own sign, so -5 becomes (5).
  for (const TCase& c : cases) EXPECT_EQ(FormatFloat(c.Pattern, c.Value), c.Text) << c.Pattern << " " << c.Value;
  // The pattern keeps comma and point as its own signs whatever the output uses; the arguments are
  // the decimal sign first, then the thousands sign.
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, U',', U'.'), "1.234,50");
  EXPECT_EQ(FormatFloat("", 1.5, U','), "1,5");
  // The separator is a code point and not a byte: the no-break space takes two bytes in UTF-8.
  EXPECT_EQ(FormatFloat("#,##0", 1234, U',', U'\u00A0'), "1\u00A0234");
}

}  // namespace
}  // namespace zelq::client
