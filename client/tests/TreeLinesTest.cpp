/*
 * Checks the lines a tree view sends and what is made of the rows that come back. The request
 * tests turn a head and columns into lines and compare these along with the field index given to
 * each column; the write tests do the same for a changed item or sum. The remaining tests take
 * reply rows and values and work out parents, node texts, arrows and colours. Each test builds its
 * own input and shares no state with the others.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "zelq/client/TreeLines.h"

namespace zelq::client {
namespace {

using ::testing::ElementsAre;

TTreeColumnLine Column(TFieldKind iKind, std::string iField, std::string iCaption, bool iFixed = false) {
  TTreeColumnLine c;
  c.Fixed = iFixed;
  c.Binding.Kind = iKind;
  c.Binding.Field = std::move(iField);
  c.Binding.Caption = std::move(iCaption);
  return c;
}

TTreeHead SalesAreas() {
  TTreeHead h;
  h.Table = "Sales";
  h.Dimension = "Region";
  h.Tree = "Areas";
  return h;
}

TEST(ClientTreeLines, RequestOfFixedAndSumColumn) {
  const TTreeRequest r =
      TreeRequestLines(SalesAreas(), {Column(fkDimension, "", "Tree", true), Column(fkDouble, "Amount", "Amount")});
  EXPECT_THAT(r.Lines, ElementsAre("CONSOLIDATE TREE", "TABLE=[Sales]", "TREE=[Region].[Areas]", "LEVEL=0",
                                   "NULLS=False", "INVISIBLES=False", "SUMSONLY=False", "GROUPSTOFILTERS=False",
                                   "THREADS=True", "FORMAT=", "SUM=[Amount].[Amount].[Default]"));
  // The fixed column has index 2 and the value columns count from 3. They start at 3 even when
  // there is no fixed column, as the next test shows.
  EXPECT_THAT(r.FieldIndexes, ElementsAre(2, 3));
}

TEST(ClientTreeLines, ColumnLinesAndTheirFields) {
  TTreeColumnLine fixed = Column(fkDimension, "", "Tree", true);
  fixed.Binding.Format = "Caption1";
  TTreeColumnLine count = Column(fkDouble, "Product", "Products");
  count.Binding.Calc = fcCountItems;
  count.Binding.Division = dvThousand;
  TTreeColumnLine grouped = Column(fkString, "Note", "Note");
  grouped.Binding.Calc = fcMax;
  grouped.Binding.DateOffset = -1;
  grouped.Binding.GroupCount = 1;
  // The text is appended to the line as it stands, so it has to bring its own leading comma. With
  // the offset and the group set, MAX becomes GROUPMAX and [-1].[None] goes before the text.
  grouped.Binding.GroupTexts = {",[Product].[Apples]"};
  const TTreeRequest r = TreeRequestLines(
      SalesAreas(), {Column(fkDimension, "Product", "Product"), count, fixed, grouped,
                     Column(fkCalcDouble, "Calculated", "Share"), Column(fkCalcString, "Calculated", "Label")});
  // The dimension column beside the fixed one sends nothing and the others keep counting.
  EXPECT_THAT(r.FieldIndexes, ElementsAre(-1, 3, 2, 4, 5, 6));
  // Skips the nine lines from CONSOLIDATE TREE to THREADS. The rest follows the order of the
  // columns, so FORMAT stands where the fixed column does among those that send a line.
  EXPECT_THAT(std::vector<std::string>(r.Lines.begin() + 9, r.Lines.end()),
              ElementsAre("COUNTITEMS=[Product].[Products].[1000]", "FORMAT=Caption1",
                          "GROUPMAX=[Note].[Note].[Default],[-1].[None],[Product].[Apples]",
                          "CALCDOUBLE=[Calculated].[Share].[Default]", "CALCSTRING=[Calculated].[Label].[Default]"));
  // Without a fixed column there is no FORMAT line.
  EXPECT_THAT(TreeRequestLines(SalesAreas(), {Column(fkDouble, "Amount", "Amount")}).FieldIndexes, ElementsAre(3));
}

TEST(ClientTreeLines, WritesOfItemsAndSums) {
  struct TCase {
    const char* Name;
    bool Sum;
    TSumEditing Mode;
    std::vector<std::string> Lines;
  };
  const std::vector<TCase> cases = {
      {"item", false, seNone, {"SET RECORD", "TABLE=[Sales]", "VALUE=[Amount].[1500]", "ITEM=[Region].[Spain]"}},
      {"sum distribution create",
       true,
       seDistributionCreate,
       {"SET TREE RECORDS", "TABLE=[Sales]", "DISTRIBUTION=[Amount].[1500]", "CREATE=True",
        "ITEM=[Region].[Areas].[Spain]"}},
      {"sum value create",
       true,
       seValueCreate,
       {"SET TREE RECORDS", "TABLE=[Sales]", "VALUE=[Amount].[1500]", "CREATE=True", "ITEM=[Region].[Areas].[Spain]"}},
      {"sum target",
       true,
       seTarget,
       {"SET TREE RECORDS", "TABLE=[Sales]", "TARGET=[Amount].[1500]", "CREATE=False",
        "ITEM=[Region].[Areas].[Spain]"}},
      {"sum not editable", true, seNone, {}},
  };
  for (const TCase& c : cases) {
    TTreeWrite w;
    w.Table = "Sales";
    w.Dimension = "Region";
    w.Tree = "Areas";
    w.Field = "Amount";
    w.Value = "1500";
    w.Node = "Spain";
    w.Sum = c.Sum;
    w.SumEditing = c.Mode;
    // An item goes out as SET RECORD with its dimension and name; a sum needs the tree as well,
    // and its mode picks the keyword and the value of CREATE. A sum with seNone gives no lines, so
    // an empty result means there is nothing to send.
    EXPECT_EQ(TreeWriteLines(w), c.Lines) << c.Name;
  }
  TTreeWrite w;
  w.Table = "Sales";
  w.Subtable = "Plan";
  w.Dimension = "Region";
  w.Tree = "Areas";
  w.Field = "Amount";
  w.Value = "7.5";
  w.Node = "Europe";
  w.Sum = true;
  w.SumEditing = seDistribution;
  w.FilterLines = {"ITEM=[Product].[Apples]"};
  w.GroupLines = {"ITEM=[Year].[2026]"};
  w.DateOffset = -2;
  // Optional lines have fixed places: the subtable after CREATE, then filters, the node itself,
  // groups, and the date offset last. In the cases above, where they are unset, no line stands for
  // them.
  EXPECT_THAT(TreeWriteLines(w), ElementsAre("SET TREE RECORDS", "TABLE=[Sales]", "DISTRIBUTION=[Amount].[7.5]",
                                             "CREATE=False", "SUBTABLE=[Plan]", "ITEM=[Product].[Apples]",
                                             "ITEM=[Region].[Areas].[Europe]", "ITEM=[Year].[2026]", "DATEOFFSET=-2"));
}

TEST(ClientTreeLines, ParentsOfReplyRows) {
  const TTreeRowKind S = trSum, I = trItem, N = trNone;
  // T marks a row at the top level, X a row that gives no node. Neither may equal a row index,
  // since the other parents are indexes into the same list.
  constexpr std::int32_t T = kTreeTop, X = kTreeNoNode;
  struct TCase {
    const char* Name;
    std::vector<std::int32_t> Levels;
    std::vector<TTreeRowKind> Kinds;
    bool Indent, SumsBottom;
    std::vector<std::int32_t> Parents;
  };
  const std::vector<TCase> cases = {
      {"nested", {1, 2, 3, 3, 2, 3}, {S, S, I, I, S, I}, true, false, {T, 0, 1, 1, 0, 4}},
      {"two tops", {1, 2, 1, 2}, {S, I, S, I}, true, false, {T, 0, T, 2}},
      // A row that skips a level hangs under the nearest shallower sum.
      {"skipped level", {1, 3, 2, 3}, {S, I, S, I}, true, false, {T, 0, 0, 2}},
      // A level-2 sum of an earlier branch takes no rows of a later one.
      {"stale sum", {1, 2, 3, 1, 3}, {S, S, I, S, I}, true, false, {T, 0, 1, T, 3}},
      {"no sum above", {2, 3}, {I, I}, true, false, {T, T}},
      {"items take no rows", {1, 2, 3}, {S, I, I}, true, false, {T, 0, 0}},
      {"bad rows", {1, 0, -4, 2, 2}, {S, I, I, N, I}, true, false, {T, X, X, X, 0}},
      {"flat without indent", {1, 2, 3}, {S, S, I}, false, false, {T, T, T}},
      {"flat with sums at the bottom", {3, 3, 2, 1}, {I, I, S, S}, true, true, {T, T, T, T}},
      {"empty", {}, {}, true, false, {}},
  };
  // In the stale sum case row 4 has level 3. Row 1 is a sum of level 2, but row 3 has started a
  // new branch at level 1 since, so row 4 goes under row 3. A row of level 0 or less, or of kind
  // trNone, gets X and does not end the branch: the last of the bad rows still finds row 0.
  for (const TCase& c : cases) EXPECT_EQ(TreeParents(c.Levels, c.Kinds, c.Indent, c.SumsBottom), c.Parents) << c.Name;
}

TEST(ClientTreeLines, NodeTexts) {
  struct TCase {
    const char* Item;
    int Level;
    bool Indent, SumsBottom;
    const char* Text;
  };
  const TCase cases[] = {
      {"Spain=Spanien", 3, true, false, "Spanien"},
      {"Spain", 3, true, true, "      Spain"},
      {"Spain=", 2, true, true, "   "},
      {"Spain", 3, false, true, "Spain"},
      {"A=b=c", 1, true, true, "b=c"},
  };
  // The text after the first = replaces the name, even when it is empty, and later = signs belong
  // to it. Blanks go in front only when both flags are set, three for each level below the first:
  // level 3 gives six.
  for (const TCase& c : cases) EXPECT_EQ(TreeNodeText(c.Item, c.Level, c.Indent, c.SumsBottom), c.Text) << c.Item;
}

TEST(ClientTreeLines, Thresholds) {
  constexpr std::uint32_t D = 0x20000000, Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000, Grey = 0x808080;
  struct TCase {
    const char* Name;
    TThresholds Rule;
    double Value;
    int Arrow;
    std::uint32_t Color;
  };
  TThresholds thousands;
  thousands.Division = dvThousand;
  // The threshold is in full units while the value arrives divided: 1000 stands for 1,000,000 and
  // reaches it, 999 stands for 999,000 and does not.
  thousands.GreaterValue = 1000000;
  thousands.LessValue = -1;
  thousands.GreaterColor = Green;
  TThresholds plain;
  plain.GreaterValue = 100;
  plain.LessValue = 10;
  plain.GreaterColor = Green;
  plain.LessColor = Red;
  plain.TextColor = Blue;
  TThresholds noLessColour = plain;
  noLessColour.LessColor = D;
  TThresholds crossed = plain;
  // Now 50 passes both tests, at least 10 and at most 100, so the arrow shows which one is asked
  // first.
  crossed.GreaterValue = 10;
  crossed.LessValue = 100;
  TThresholds defaults;
  TThresholds nanUpper = plain;
  // Order comparisons with NaN are false, so the upper test has to act as "not less than". A plain
  // "greater or equal" would fail for a NaN on either side and give no upper arrow.
  nanUpper.GreaterValue = std::nan("");
  const std::vector<TCase> cases = {
      {"thousands: shown 1000 reaches 1,000,000", thousands, 1000, 1, Green},
      {"thousands: 999 does not", thousands, 999, 0, Grey},
      {"at the upper threshold", plain, 100, 1, Green},
      {"between", plain, 50, 0, Blue},
      {"at the lower threshold", plain, 10, 2, Red},
      {"below without a lower colour keeps the text colour", noLessColour, 5, 2, Blue},
      {"crossed thresholds: the upper test first", crossed, 50, 1, Green},
      {"defaults: zero is up", defaults, 0, 1, Grey},
      {"defaults: negative is down", defaults, -0.5, 2, Grey},
      {"a value that is no number passes the upper test", plain, std::nan(""), 1, Green},
      {"an upper threshold that is no number takes every value", nanUpper, -1000, 1, Green},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(c.Rule.Arrow(c.Value), c.Arrow) << c.Name;
    // Grey is the caller's fallback. It shows when neither the threshold reached nor the text
    // colour sets a colour, as in the defaults cases.
    EXPECT_EQ(c.Rule.Color(c.Value, Grey), c.Color) << c.Name;
  }
  TThresholds lines = plain;
  lines.SparkLines = true;
  // With SparkLines on, the text colour is used although 5 lies below the lower threshold; with it
  // off, the threshold rule gives red.
  EXPECT_EQ(lines.SparkColor(5, Grey), Blue);
  EXPECT_EQ(plain.SparkColor(5, Grey), Red);
}

}  // namespace
}  // namespace zelq::client
