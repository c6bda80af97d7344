/*
 * Takes table formulas through the visual editor's model. ReadVisualLines turns KEY=value lines
 * into calculations made of boxes, asking FindField and FindCommand what exists, and
 * WriteVisualLines turns them back into lines. Boxes name each other by id in their inputs;
 * LinkItems resolves these ids into wires, which OutputCount and CheckVisualCalculations work on.
 * Other tests cover single boxes, with their number formats, display texts and connector points,
 * as well as the operator families and the lists of lookup conditions.
 */
#include <gtest/gtest.h>

#include "zelq/client/TextHelpers.h"
#include "zelq/client/VisualFormula.h"

namespace zelq::client {
namespace {

using TLines = std::vector<std::string>;

// The catalogue of a table formula as the server gives it, and the table's target fields.
const std::vector<TVisualItemCommand> kCatalogue = {{"Addition", "+", 2, "Operators"},
                                                    {"Percent", "Percent", 2, "Operators"},
                                                    {"Field", "Field", 0, "Fields"},
                                                    {"FieldSum", "Field Sum", 0, "Fields"},
                                                    {"Filter", "Filter", 0, "Fields"},
                                                    {"Case", "Case", 2, "Logic"},
                                                    {"In", "In", 1, "Logic"},
                                                    {"Lookup", "Lookup", 1, "Fields"},
                                                    {"Number", "Number", 0, "Values"},
                                                    {"Text", "Text", 0, "Values"},
                                                    {"Records", "Records", 0, "Fields"},
                                                    {"If", "If", 3, "Logic"},
                                                    {"Sum4", "Sum of four", 4, "Operators"}};

// Both names go through UpperTrim, so case and outer blanks do not matter. The result is the
// catalogue's entry, which gives a box its spelling and its input count; nullopt makes the reader
// drop the box.
std::optional<TVisualItemCommand> FindCommand(std::string_view iName) {
  for (const TVisualItemCommand& c : kCatalogue)
    if (UpperTrim(c.Name) == UpperTrim(iName)) return c;
  return std::nullopt;
}

// An empty result means the field is unknown, and the reader then drops the whole group.
std::string FindField(std::string_view iField) {
  for (const char* f : {"Sales", "Price", "Margin", "Var1"})
    if (UpperTrim(f) == UpperTrim(iField)) return f;
  return {};
}

TLines RoundTrip(const TLines& iLines) { return WriteVisualLines(ReadVisualLines(iLines, FindField, FindCommand)); }

// Formulas as the editor writes them: write(read(f)) gives f back, line for line.
TEST(VisualFormula, GoldenFormulasOfEveryKindRoundTrip) {
  // These lists must already be in the writer's one form, since they are compared line by line.
  // The kind decides the number of ITEMINPUT lines: Addition writes two, If three and Sum4 four
  // even when nothing is wired, Records none. ITEMCOLOR appears only for a colour other than the
  // default. A line is split at its first equals sign, so the text "a=b" survives whole.
  const std::vector<TLines> formulas = {
      // An operator fed by a field and a constant; a description with a line break and a tab.
      {"GROUP=Sales",
       "GROUPINFOS=Price times<LineBreak>quantity<Tab>net",
       "ITEM=Addition",
       "ITEMID={A}",
       "ITEMINPUT={B}",
       "ITEMINPUT={C}",
       "ITEMCOLOR=Blue",
       "ITEMX=48",
       "ITEMY=96",
       "ITEM=Field",
       "ITEMID={B}",
       "ITEMINPUT=Price",
       "ITEMINPUT=Caption1",
       "ITEMX=0",
       "ITEMY=0",
       "ITEM=Number",
       "ITEMID={C}",
       "ITEMINPUT=1.5",
       "ITEMX=144",
       "ITEMY=0"},
      // FILTER's four lines, the other field kinds' one, a Text constant and colours.
      {"GROUP=Price",   "GROUPINFOS=",     "ITEM=Filter",      "ITEMID={F}",
       "ITEMINPUT=",    "ITEMINPUT=",      "ITEMINPUT=",       "ITEMINPUT=FilterRegion",
       "ITEMCOLOR=Red", "ITEMX=0",         "ITEMY=0",          "ITEM=FieldSum",
       "ITEMID={G}",    "ITEMINPUT=Sales", "ITEMCOLOR=Yellow", "ITEMX=24",
       "ITEMY=24",      "ITEM=Text",       "ITEMID={H}",       "ITEMINPUT=a=b",
       "ITEMX=-24",     "ITEMY=5"},
      // LOOKUP's ten lines and lists for CASE and IN (a blank value kept).
      {"GROUP=Margin",
       "GROUPINFOS=",
       "ITEM=Lookup",
       "ITEMID={L}",
       "ITEMINPUT={I}",
       "ITEMINPUT=",
       "ITEMINPUT=",
       "ITEMINPUT=Budget",
       "ITEMINPUT=Value",
       "ITEMINPUT=Max",
       "ITEMINPUT=-2",
       "ITEMINPUT=[Region]",
       "ITEMINPUT=[Product].[P1],[Time].[Years].[All]",
       "ITEMINPUT=[F1]",
       "ITEMX=0",
       "ITEMY=0",
       "ITEM=In",
       "ITEMID={I}",
       "ITEMINPUT={K}",
       "ITEMINPUT=North",
       "ITEMINPUT= ",
       "ITEMX=0",
       "ITEMY=72",
       "ITEM=Case",
       "ITEMID={K}",
       "ITEMINPUT=",
       "ITEMINPUT={I}",
       "ITEMINPUT=1",
       "ITEMINPUT=2",
       "ITEMCOLOR=Magenta",
       "ITEMX=0",
       "ITEMY=144"},
      // Boxes without inputs, with three and with four, and numbers in the general format.
      {"GROUP=Var1", "GROUPINFOS=", "ITEM=Records",  "ITEMID={R}",  "ITEMX=0",        "ITEMY=0",
       "ITEM=If",    "ITEMID={S}",  "ITEMINPUT={R}", "ITEMINPUT=",  "ITEMINPUT={T}",  "ITEMX=0",
       "ITEMY=0",    "ITEM=Sum4",   "ITEMID={U}",    "ITEMINPUT=",  "ITEMINPUT=",     "ITEMINPUT=",
       "ITEMINPUT=", "ITEMX=0",     "ITEMY=0",       "ITEM=Number", "ITEMID={T}",     "ITEMINPUT=-0.000123456789012345",
       "ITEMX=0",    "ITEMY=0",     "ITEM=Number",   "ITEMID={V}",  "ITEMINPUT=1E20", "ITEMX=0",
       "ITEMY=0"},
      // Two calculations one after another.
      {"GROUP=Sales", "GROUPINFOS=", "ITEM=Number", "ITEMID={1}", "ITEMINPUT=0", "ITEMX=0", "ITEMY=0", "GROUP=Price",
       "GROUPINFOS=x", "ITEM=Percent", "ITEMID={2}", "ITEMINPUT=", "ITEMINPUT=", "ITEMCOLOR=Teal", "ITEMX=0",
       "ITEMY=0"},
  };
  for (const TLines& f : formulas) EXPECT_EQ(RoundTrip(f), f) << f[0];
}

// Keys in any case and with blanks are read alike and written in upper case; lines of other
// names, unknown kinds and groups of unknown fields go, and so do the wires to dropped boxes.
TEST(VisualFormula, ReadingIsLenientAndDropsWhatItCannotPlace) {
  // The lines after ITEM=Unknown go with that box up to the next ITEM, so they do not spill into
  // the Field box before it. Addition takes two inputs, which drops "extra". The Number box falls
  // with its group Nowhere, leaving two calculations.
  const TLines in = {" group =sales",   "Junk=1",        "GroupInfos=d",    "Item=field",    "itemid={B}",
                     "ItemInput=Price", "ITEMCOLOR=red", "itemx=abc",       "ITEMY= 7",      "ITEM=Unknown",
                     "ITEMID={X}",      "ITEMINPUT=1",   "ITEMX=5",         "ITEM=Addition", "ITEMID={A}",
                     "ITEMINPUT={B}",   "ITEMINPUT={X}", "ITEMINPUT=extra", "ITEMX=0",       "ITEMY=0",
                     "GROUP=Nowhere",   "ITEM=Number",   "ITEMINPUT=3",     "GROUP=Price",   "ITEM=Text",
                     "ITEMID={T}"};
  const std::vector<TVisualCalculation> calcs = ReadVisualLines(in, FindField, FindCommand);
  ASSERT_EQ(calcs.size(), 2u);
  const TVisualCalculation& c = calcs[0];
  ASSERT_EQ(c.Items.size(), 2u);
  // The group keeps the spelling of its line, while a box name takes the catalogue's.
  EXPECT_EQ(c.Field, "sales");
  EXPECT_EQ(c.Items[0].Name, "Field");  // the catalogue's spelling
  EXPECT_EQ(c.Items[0].Field, "Price");
  EXPECT_EQ(c.Items[0].Format, "");
  EXPECT_EQ(c.Items[0].Color, mcDefault);  // colour names are exact
  EXPECT_EQ(c.Items[0].Left, 0);
  EXPECT_EQ(c.Items[0].Top, 7);
  // The id {X} stays in the inputs and is written out again; it is LinkItems that finds no box for
  // it. The one remaining link, {0, 1, 0}, runs from item 0 to item 1 at its input 0.
  EXPECT_EQ(c.Items[1].Inputs, (std::vector<std::string>{"{B}", "{X}"}));
  // The unknown box is gone: only the Field box feeds the operator.
  EXPECT_EQ(c.LinkItems(), (std::vector<TVisualLink>{{0, 1, 0}}));
  EXPECT_EQ(calcs[1].Items[0].String, "Text");  // a new Text box's default
  // Missing values are written out: the Field box gets an empty second ITEMINPUT for its format,
  // the Text box its default text and zero coordinates.
  EXPECT_EQ(
      WriteVisualLines(calcs),
      (TLines{
          "GROUP=sales", "GROUPINFOS=d",  "ITEM=Field", "ITEMID={B}",    "ITEMINPUT=Price", "ITEMINPUT=", "ITEMX=0",
          "ITEMY=7",     "ITEM=Addition", "ITEMID={A}", "ITEMINPUT={B}", "ITEMINPUT={X}",   "ITEMX=0",    "ITEMY=0",
          "GROUP=Price", "GROUPINFOS=",   "ITEM=Text",  "ITEMID={T}",    "ITEMINPUT=Text",  "ITEMX=0",    "ITEMY=0"}));
  EXPECT_TRUE(ReadVisualLines({}, FindField, FindCommand).empty());
}

TEST(VisualFormula, NumbersAreExchangedWithAPointAndShownWithTheUsersSeparators) {
  struct TCase {
    std::string Input;
    double Value;
    std::string Written;
    std::string Shown;  // decimal comma, thousands point
  };
  // Only a point is read as the decimal sign, so "1,5" becomes 0 like any text that is no number,
  // while outer blanks are accepted. Display rounds where writing does not: 0.123456789 is written
  // in full but shown as 0,12345679.
  const std::vector<TCase> cases = {{"1.5", 1.5, "1.5", "Number:\r\n1,5"},
                                    {"1,5", 0, "0", "Number:\r\n0"},
                                    {" 1234567.125 ", 1234567.125, "1234567.125", "Number:\r\n1.234.567,125"},
                                    {"abc", 0, "0", "Number:\r\n0"},
                                    {"0.123456789", 0.123456789, "0.123456789", "Number:\r\n0,12345679"}};
  for (const TCase& c : cases) {
    TVisualItem item;
    // Init comes before AddInput because the kind decides where an input goes, here into Double.
    item.Init("Number", "Number", 0);
    item.AddInput(c.Input);
    item.AddInput("9");  // later values are ignored
    EXPECT_DOUBLE_EQ(item.Double, c.Value) << c.Input;
    TLines lines;
    item.SaveVisual(lines);
    EXPECT_EQ(lines[2], "ITEMINPUT=" + c.Written) << c.Input;
    EXPECT_EQ(item.DisplayText(U',', U'.'), c.Shown) << c.Input;
  }
}

TEST(VisualFormula, BoxTextsByKind) {
  struct TCase {
    std::string Kind;
    TLines Inputs;
    std::string Text;
  };
  // Inputs before the value list are wires, two for Case and one for In, and are not shown; dots
  // mark a list with more than one value. Filter shows its fourth input. Lookup shows its fifth,
  // or the fourth when the fifth is blank, and Table/Field when it has no inputs.
  const std::vector<TCase> cases = {
      {"Case", {"", "", "a", "b", "c"}, "Case: a..."},
      {"Case", {"", ""}, "Case:"},
      {"In", {"", "x"}, "In: x"},
      {"Field", {"Price"}, "Field:\r\nPrice"},
      {"Filter", {"", "", "", "F1"}, "Filter:\r\nF1"},
      {"Lookup", {}, "Lookup:\r\nTable/Field"},
      {"Lookup", {"", "", "", "", "Value"}, "Lookup:\r\nValue"},
      {"Lookup", {"", "", "", "Budget", ""}, "Lookup:\r\nBudget"},
      {"Text", {}, "Text:\r\nText"},
      {"Addition", {}, "+"},
  };
  for (const TCase& c : cases) {
    // Dereferenced unchecked, so every kind in the cases must be in kCatalogue.
    const std::optional<TVisualItemCommand> cmd = FindCommand(c.Kind);
    TVisualItem item;
    item.Init(cmd->Name, cmd->Caption, cmd->Count);
    for (const std::string& v : c.Inputs) item.AddInput(v);
    EXPECT_EQ(item.DisplayText(), c.Text) << c.Kind;
  }
}

TEST(VisualFormula, ConnectorsSitAtTheirLinkPoints) {
  // The arguments are the number of inputs and the input's index; the result is one of three
  // points. A single input sits in the middle at 2, a pair at 1 and 3, and the fifth of five falls
  // back to 2.
  EXPECT_EQ(VisualInputPoint(1, 0), 2);
  EXPECT_EQ(VisualInputPoint(2, 0), 1);
  EXPECT_EQ(VisualInputPoint(2, 1), 3);
  EXPECT_EQ(VisualInputPoint(3, 2), 3);
  EXPECT_EQ(VisualInputPoint(5, 4), 2);
  TVisualItem item;
  item.Init("Addition", "+", 2);
  // Point 1 at x = 30: click rectangle 16..44 × 1..15; the output at 60, 48: 46..74 × 34..49.
  struct TCase {
    int X, Y, Hit;
  };
  // Left and top edges belong to a rectangle, right and bottom edges do not: (16, 1) hits and (44,
  // 5) misses. At (60, 5) nothing is hit because a box with two inputs has no point 2. The output
  // answers as 10.
  for (const TCase& c : std::vector<TCase>{{30, 5, 1},
                                           {16, 1, 1},
                                           {44, 5, -1},
                                           {90, 14, 3},
                                           {60, 5, -1},
                                           {60, 40, 10},
                                           {46, 48, 10},
                                           {60, 49, -1},
                                           {0, 0, -1}})
    EXPECT_EQ(item.HitIndex(c.X, c.Y), c.Hit) << c.X << "," << c.Y;
  // The output is drawn smaller than it can be clicked: 52..68 × 40..49 inside 46..74 × 34..49.
  const TVisualRect d = VisualConnectorDrawRect(10);
  EXPECT_EQ((std::vector<int>{d.Left, d.Top, d.Right, d.Bottom}), (std::vector<int>{52, 40, 68, 49}));
}

// The check before sending: an unknown field, an empty page, not exactly one unwired output,
// a field read by an earlier calculation (asked), its own field not counting.
TEST(VisualFormula, CheckStopsAtTheFirstFailingCalculation) {
  auto calc = [](std::string iField, std::vector<std::pair<std::string, std::string>> iBoxes) {
    TVisualCalculation c;
    c.Field = iField;
    for (auto& [kind, field] : iBoxes) {
      // The reference holds only until the next emplace_back, so each box is finished within its
      // own pass.
      TVisualItem& item = c.Items.emplace_back();
      const std::optional<TVisualItemCommand> cmd = FindCommand(kind);
      item.Init(cmd->Name, cmd->Caption, cmd->Count);
      item.Field = field;
    }
    return c;
  };
  const TVisualCalculation oneField = calc("Price", {{"Field", "Sales"}});
  const TVisualCalculation ownField = calc("Sales", {{"Field", "sales"}});
  // Two boxes without a wire are two outputs, which makes the calculation invalid.
  const TVisualCalculation two = calc("Sales", {{"Field", "Price"}, {"Number", ""}});
  struct TCase {
    std::vector<TVisualCalculation> Calcs;
    bool Answer;
    TVisualCheck Check;
    int Index;
  };
  // With oneField first, Sales is calculated after Price has read it: the answer false stops at
  // index 1, true lets the check go on to vcOK and -1. In the reverse order nothing is asked,
  // because ownField reads just its own field. The last case shows that "var1" matches Var1.
  const std::vector<TCase> cases = {
      {{oneField, calc("Nope", {{"Number", ""}})}, true, vcInvalidField, 1},
      {{calc("Sales", {})}, true, vcEmpty, 0},
      {{two}, true, vcInvalid, 0},
      {{oneField, ownField}, false, vcUsedBefore, 1},
      {{oneField, ownField}, true, vcOK, -1},
      {{ownField, oneField}, false, vcOK, -1},
      {{calc("var1", {{"Number", ""}})}, false, vcOK, -1},
  };
  for (const TCase& c : cases) {
    std::vector<std::vector<TVisualLink>> links;
    // The check takes the links in step with the calculations, one list for each at the same
    // index.
    for (const TVisualCalculation& k : c.Calcs) links.push_back(k.LinkItems());
    std::vector<std::string> asked;
    const TVisualCheckResult r =
        CheckVisualCalculations(c.Calcs, links, FindField, [&](const std::string& f, const std::string& by) {
          asked.push_back(f + "<" + by);
          return c.Answer;
        });
    EXPECT_EQ(r.Check, c.Check);
    EXPECT_EQ(r.Index, c.Index);
    // The question names the field and the calculation that read it earlier: Sales, read by the
    // one for Price.
    if (c.Check == vcUsedBefore || (c.Check == vcOK && !asked.empty())) {
      EXPECT_EQ(asked, (std::vector<std::string>{"Sales<Price"}));
    }
  }
  // Wires count: the Field box feeding the operator leaves one output.
  TVisualCalculation wired = calc("Sales", {{"Field", "Price"}, {"Addition", ""}});
  // InputIds writes links back as ids: {0, 1, 1} puts the id of box 0 into the second input of box
  // 1 and leaves the first empty.
  wired.InputIds({{0, 1, 1}});
  EXPECT_EQ(wired.Items[1].Inputs, (std::vector<std::string>{"", wired.Items[0].Id}));
  EXPECT_EQ(wired.OutputCount(wired.LinkItems()), 1);
}

TEST(VisualFormula, OperatorFamilies) {
  auto names = [](std::string_view k) {
    std::string s;
    for (const TVisualFunction& f : VisualFamily(k)) s += f.Name + ":" + f.Function + " ";
    return s;
  };
  // Any member returns its whole family in the same order. Unlike the keys of formula lines, the
  // name must match in case, so "division" finds nothing; Lookup belongs to no family.
  EXPECT_EQ(names("PercentDeviation"), "Percent:Percent PercentDeviation:Percent Deviation ");
  EXPECT_EQ(names("Division"), "Addition:+ Subtraction:- Multiplication:* Division:/ ");
  EXPECT_EQ(names("Or"), "And:And Or:Or ");
  EXPECT_EQ(VisualFamily("GreaterEqual").size(), 6u);
  EXPECT_TRUE(VisualFamily("division").empty());
  EXPECT_TRUE(VisualFamily("Lookup").empty());
}

TEST(VisualFormula, LookupConditionsKeepTheirOrder) {
  // The number of parts decides the kind: two make an item, three a tree entry, and other counts
  // in this list are dropped. Two fields, two items and one filter give five rows.
  std::vector<TLookupRow> rows =
      ParseLookupRows("[Region],[Country]", "[Product].[P1],[Time].[Years].[All],[A],[A].[B].[C].[D]", "[F1]");
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[2].Caption(), "Product/P1");
  EXPECT_EQ(rows[3].Caption(), "Time/Years (All)");
  EXPECT_EQ(rows[3].KindText(), "Tree");
  // Same ignores case and outer blanks, but the kind has to agree.
  EXPECT_TRUE(rows[2].Same({lkItem, " product", "p1 ", ""}));
  EXPECT_FALSE(rows[2].Same({lkTree, "Product", "P1", ""}));
  std::string fields, items, filters;
  BuildLookupLists(rows, fields, items, filters);
  EXPECT_EQ(fields, "[Region],[Country]");
  EXPECT_EQ(items, "[Product].[P1],[Time].[Years].[All]");  // the one- and four-part entries are gone
  EXPECT_EQ(filters, "[F1]");
  // Moving Region to the end shows that the lists follow the order of the rows.
  rows.erase(rows.begin());
  rows.push_back({lkField, "Region", "", ""});
  BuildLookupLists(rows, fields, items, filters);
  EXPECT_EQ(fields, "[Country],[Region]");
  // The strings still hold the earlier lists; building from no rows must clear them.
  BuildLookupLists({}, fields, items, filters);
  EXPECT_EQ(fields + items + filters, "");
}

}  // namespace
}  // namespace zelq::client
